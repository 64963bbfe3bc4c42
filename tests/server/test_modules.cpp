// The player library and the effects library, found by name in the program.
#include "client/client.h"
#include "client_effects/client_effects.h"
#include "player/player.h"
#include "support/engine_fixture.h"

#include <regex>

namespace {

using nvtest::Capture;
using nvtest::EngineTest;

class ModuleTest : public EngineTest {};

// Starting the engine may already have filled pxe, so it is zeroed before P_Load. A list that is
// not null afterwards can only have come from this load.
TEST_F(ModuleTest, ThePlayerLibraryIsFoundByName)
{
    StartEngine();
    memset(&pxe, 0, sizeof(pxe));
    P_Load("player");
    ASSERT_NE(pxe.p_itemlist, nullptr);
    EXPECT_GE(pxe.p_num_items, 1);
    EXPECT_EQ(pxe.GetItemIndex(pxe.p_itemlist), 0);
    // Indexes run from 0 to p_num_items - 1, so the count itself is the first one past the end.
    EXPECT_EQ(pxe.GetItemByIndex(static_cast<int>(pxe.p_num_items)), nullptr);
    EXPECT_EQ(pxe.FindItem("no such item"), nullptr);
    EXPECT_EQ(pxe.FindItemByClassname(nullptr), nullptr);
}

TEST_F(ModuleTest, TheServerKnowsTheEffectsLibraryVersion)
{
    StartEngine();
    EXPECT_STREQ(server_side_client_string, "Nightveil v1.06");
}

TEST_F(ModuleTest, LoadingTwiceUnloadsOnce)
{
    StartEngine();
    Capture cap;
    EXPECT_TRUE(CL_Loadfx("client_effects"));
    EXPECT_TRUE(CL_Loadfx("client_effects"));
    std::string text = cap.Text();
    size_t      first = text.find("unloading DLL");
    ASSERT_NE(first, std::string::npos);
    // The second search starts one character past the first hit, so together the two checks demand
    // exactly one unload over both loads.
    EXPECT_EQ(text.find("unloading DLL", first + 1), std::string::npos);
    EXPECT_TRUE(fxlib_active);
    EXPECT_NE(cl_FXBufMngr.blocks, nullptr);
    EXPECT_EQ(cl_FXBufMngr.blocks->next, nullptr);  // one allocator, one block
    EXPECT_TRUE(CL_SameEffectsLibrary("NIGHTVEIL V1.06"));
    EXPECT_FALSE(CL_SameEffectsLibrary("Nightveil v1.05"));

    CL_FreefxLib();
    EXPECT_FALSE(fxlib_active);
    EXPECT_EQ(cl_FXBufMngr.blocks, nullptr);
}

TEST_F(ModuleTest, ModelsRegisterOnlyWhileTheLibraryRegistersThem)
{
    StartEngine();
    CL_Loadfx("client_effects");
    RegisterClientEffects();
    EXPECT_FALSE(fx_mod_reg);
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 leaves this test
    // running.
    EXPECT_EXIT(FX_RegisterModel("models/fx/spark.fm"), testing::ExitedWithCode(1), "Client fx model not precached");
}

fx_export_s OldLibrary(fx_import_s)
{
    fx_export_s e{};
    // The callbacks print to stderr because that is the stream EXPECT_EXIT matches its pattern
    // against.
    e.api_version = 2;
    e.Init = [] { fprintf(stderr, "old init\n"); };
    e.ShutDown = [] { fprintf(stderr, "old shutdown\n"); };
    return e;
}

TEST_F(ModuleTest, AnEffectsLibraryOfAnotherVersionEndsTheProgram)
{
    StartEngine();
    // The pattern also fixes the order: Init runs before the version is judged, and ShutDown runs
    // before the program ends with the error.
    EXPECT_EXIT(CL_LoadfxEntry(OldLibrary, "client_effects"), testing::ExitedWithCode(1),
                "old init\nold shutdown\nclient_effects has incompatible api_version");
}

}  // namespace
