// The assassins' hall from the demo data over the network: the gallery a
// new game reaches has a portal on to it, its four assassins stand, leap,
// wait cloaked or walk as the map has them, and a lit player walking in is
// found and has daggers thrown at him.
#include "game/g_local.h"
#include "server/demo_level_fixture.h"

#include <cstring>
#include <vector>

namespace {

using testclient::Client;

class AssassinsHallTest : public nvtest::DemoLevelTest {
protected:
    static std::vector<edict_s *> All(const char *classname) { return Find(classname); }
};

TEST_F(AssassinsHallTest, TheGallerysPortalLeadsToAHallWhoseAssassinsFindAndAttackThePlayer)
{
    StartServer({"+set", "coop", "1"});
    Cvar_ForceSet("deathmatch", "0");
    SV_SpawnServer("gallery", "", ss_game, false, false);
    bool way_on = false;
    for (edict_s *portal : All("misc_magic_portal")) {
        edict_s *exit = portal->target ? G_Find(nullptr, FOFS(targetname), portal->target) : nullptr;
        way_on = way_on || (exit && exit->map && !strcmp(exit->map, "assassins") && portal->solid == SOLID_TRIGGER);
    }
    EXPECT_TRUE(way_on) << "no open portal on to the assassins' hall";
    EXPECT_GT(FS_LoadFile("maps/assassins.bsp", nullptr), 0);

    nvtest::Capture cap;
    SV_SpawnServer("assassins", "", ss_game, false, false);
    port = NET_SocketPort(NS_SERVER);
    EXPECT_EQ(cap.Text().find("doesn't have a spawn function"), std::string::npos) << cap.Text();
    const std::vector<edict_s *> assassins = All("monster_assassin");
    ASSERT_EQ(assassins.size(), 4u);
    int cloaked = 0, walking = 0;
    for (const edict_s *a : assassins) {
        cloaked += (a->entstate.render_flags & RF_CLOAKED) != 0;
        walking += (a->spawnflags & 0x2000) != 0;
    }
    EXPECT_EQ(cloaked, 1) << "one waits cloaked";
    EXPECT_EQ(walking, 1) << "one walks its round";

    Client c(3401);
    c.cmd.msec = 100;
    c.cmd.light_level = 120;
    ASSERT_TRUE(Join(c)) << c.error;
    edict_s *me = EDICT_NUM(c.player_num + 1);
    me->entity_flags |= FL_NO_DAMAGE;
    c.cmd.forward_move = 200;
    bool found = false, dagger = false;
    for (int i = 0; i < 300 && !(found && dagger); i++) {
        Frames(1, {&c});
        if (i == 10)
            c.cmd.forward_move = 0;
        for (const edict_s *a : assassins)
            found = found || a->enemy == me;
        dagger = dagger || !All("Assassin_Dagger").empty();
    }
    EXPECT_TRUE(found) << "no assassin found the player";
    EXPECT_TRUE(dagger) << "no dagger was thrown";
}

}  // namespace
