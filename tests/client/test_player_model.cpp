// The player's model on screen: client and server in one process on the demo
// map with the built-in renderer, the player's skin colours found in the
// memory frame buffer in front of the camera, and its frames and silhouette
// changing as it walks.
#include "client_fixture.h"
#include "client/cl_view.h"
#include "ref_soft/rw_local.h"
#include "support/skin_pixels.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

using namespace nvtest;

namespace {

// The node colours of the player's skin: palette entries 1..16.
std::vector<int> NodeEntries()
{
    std::vector<int> e(16);
    std::iota(e.begin(), e.end(), 1);
    return e;
}

std::vector<uint16_t> ViewPixels()
{
    std::vector<uint16_t> out;
    for (int y = 0; y < vid.height; y++)
        out.insert(out.end(), vid.buffer + size_t(y) * vid.rowpixels,
                   vid.buffer + size_t(y) * vid.rowpixels + vid.width);
    return out;
}

// The screen, and the same screen with the player's model taken for a kind
// the renderer skips.
std::vector<uint16_t> Screen(model_s *player, bool with_player)
{
    const int kind = player->type;
    if (!with_player)
        player->type = MODKIND_BAD;
    SCR_UpdateScreen();
    player->type = kind;
    return ViewPixels();
}

// What the player's model adds to the view: the pixels it changed, and how
// many of those are its skin colours under one light.
struct drawn_s {
    std::vector<bool> mask;
    int               changed;
    skinpixels_s      skin;
};

class PlayerModelTest : public ClientTest {
protected:
    void Enter()
    {
        Start();
        // A camera without lag stands where the player puts it, however often the screen is drawn.
        Cvar_Set("cl_camera_dampfactor", "1");
        ASSERT_TRUE(PlayMap("tworooms"));
        Frames(10);
        rentity_s *p = CL_PlayerEntity();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->model && *p->model) << "the player has a model";
        ASSERT_EQ((*p->model)->type, MODKIND_FLEX);
        ASSERT_NE(p->skin, nullptr) << "the player has a skin";
        ASSERT_EQ(p->skin->texel_bytes, 1) << "an 8-bit skin with a palette";
        skin = p->skin;
    }

    drawn_s Look()
    {
        model_s              *model = *CL_PlayerEntity()->model;
        std::vector<uint16_t> bare = Screen(model, false), full = Screen(model, true);
        std::vector<int>      entries = NodeEntries();
        drawn_s               d;
        d.mask = Differing(full, bare);
        d.changed = Count(d.mask);
        d.skin = FindSkinPixels(full, d.mask, skin->palette, entries, pixfmt.is565);
        return d;
    }

    image_s *skin = nullptr;
};

TEST_F(PlayerModelTest, TheStandingPlayerIsDrawnInItsSkinColoursInFrontOfTheCamera)
{
    Enter();
    drawn_s d = Look();
    EXPECT_GT(d.changed, 1000) << "the figure covers part of the view";
    EXPECT_GE(d.skin.pixels, d.changed * 9 / 10) << "what the entities drew is the player's skin, lit evenly";
    EXPECT_GE(d.skin.entries.size(), 6u) << "the mesh nodes show their own colours";
    // in front of the camera: the figure's pixels lie around the middle of the screen
    long long sx = 0;
    for (size_t i = 0; i < d.mask.size(); i++)
        if (d.mask[i])
            sx += long(i % size_t(vid.width));
    EXPECT_NEAR(double(sx) / d.changed, vid.width / 2.0, vid.width / 6.0);
}

TEST_F(PlayerModelTest, WalkingChangesTheFramesAndTheSilhouette)
{
    Enter();
    std::set<int>                  frames;
    std::vector<std::vector<bool>> masks;
    Run("+forward\n");
    for (int i = 0; i < 12; i++) {
        Frames(1);
        drawn_s d = Look();
        EXPECT_GE(d.skin.pixels, d.changed * 9 / 10) << "step " << i;
        frames.insert(CL_PlayerEntity()->frame);
        masks.push_back(d.mask);
    }
    Run("-forward\n");
    EXPECT_GE(frames.size(), 4u) << "the walk animates";
    int changed = 0;
    for (size_t i = 1; i < masks.size(); i++)
        changed += masks[i] != masks[i - 1];
    EXPECT_GE(changed, 6) << "the drawn figure moves";
}

}  // namespace
