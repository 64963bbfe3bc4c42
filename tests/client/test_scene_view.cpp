// The demo map's scene as the player sees it: the world stands still while
// the script turns the player's view, so the view the client draws must
// follow the script's angles though no movement runs, and play must go on
// facing where the scene left the view.
#include "client_fixture.h"
#include "client/cl_view.h"

#include <cmath>
#include <string>
#include <vector>

namespace nvtest {

void PlacePlayer(int slot, const float *origin);

namespace {

std::string Listed(const std::vector<float> &yaws)
{
    std::string out;
    for (float y : yaws)
        out += std::to_string(static_cast<int>(std::lround(y))) + " ";
    return out;
}

class SceneViewTest : public ClientTest {
protected:
    static bool Frozen() { return cl.frame.playerstate.cinematic_freeze != 0; }

    // The drawn view's yaw, 0 to 360.
    static float ViewYaw()
    {
        float y = std::fmod(cl.refdef.view_angles[YAW], 360.0f);
        return y < 0 ? y + 360 : y;
    }

    static float Apart(float a, float b)
    {
        float d = std::fmod(std::fabs(a - b), 360.0f);
        return d > 180 ? 360 - d : d;
    }

    void Play(bool predict, float facing);
};

// The scene's view turns: over the room (yaw 60), to the stranger due north
// (90), back over the room (60); then play goes on facing the last turn.
void SceneViewTest::Play(bool predict, float facing)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Run(predict ? "set cl_predict 1\n" : "set cl_predict 0\n");
    cl.viewangles[YAW] = cl.aimangles[YAW] = facing;
    Frames(5);

    const float corner[3] = {-200, -160, 34};  // inside the south-east corner's trigger
    PlacePlayer(0, corner);
    ASSERT_TRUE(FramesUntil(Frozen, 10)) << "the corner did not start the scene";

    std::vector<float> seen;
    const float        turns[] = {60, 90, 60};
    size_t             reached = 0;
    for (int n = 0; Frozen() && n < 300; n++) {
        Frames(1);
        seen.push_back(ViewYaw());
        if (reached < std::size(turns) && Apart(ViewYaw(), turns[reached]) < 2)
            reached++;
    }
    ASSERT_FALSE(Frozen()) << "the scene never ended";
    EXPECT_EQ(reached, std::size(turns)) << "view yaws: " << Listed(seen);

    Frames(10);
    EXPECT_LT(Apart(ViewYaw(), 60), 2) << "play goes on with the view at " << ViewYaw();
    EXPECT_LT(Apart(cl.predicted_angles[YAW], 60), 2) << "play goes on facing " << cl.predicted_angles[YAW];
}

TEST_F(SceneViewTest, TheViewTurnsAsTheSceneSaysForAPlayerWhoNeverTurned) { Play(false, 0); }

TEST_F(SceneViewTest, TheViewTurnsAsTheSceneSaysForAPredictedPlayerWhoTurnedFirst) { Play(true, 225); }

}  // namespace
}  // namespace nvtest
