// Saves made while a shot is in the air: every weapon and spell of the
// player's item table is fired with the buttons on the demo map, unpowered
// and under the tome, and the level is saved at every frame the shot lives;
// the first save with it in flight is loaded, and the shot is back where it
// was, with its touch and think, and flies on.
#include "game/save/g_callback_list.h"
#include "server/protocol_fixture.h"
#include "support/shots_in_flight.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using testclient::Client;

using nvtest::shot_s;

class FlightSaveTest : public nvtest::ProtocolTest {
protected:
    Client c{2460};

    void StartTwoRooms()
    {
        StartServer();
        Cvar_ForceSet("deathmatch", "0");  // only a single game saves
        SV_SpawnServer("tworooms", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        Q_strncpyz(svs.map_cmd, "tworooms", sizeof(svs.map_cmd));
        FS_CreatePath(SV_SavePath("current", "x").data());
    }

    static edict_s *Player() { return EDICT_NUM(1); }

    // Loaded as "load" loads it: the game file, then the level started
    // again from its file.
    static void Load()
    {
        ASSERT_TRUE(ge->ReadGame(SV_SavePath("current", "game.ssv").c_str()));
        SV_SpawnServer("tworooms", "", ss_game, false, true);
    }

    // The client comes back into the loaded game.
    void Rejoin()
    {
        SV_BroadcastCommand("reconnect\n");
        for (int i = 0; i < 100 && c.state == testclient::state_e::spawned; i++)
            Frames(1, {&c});
        for (int i = 0; i < 100 && c.state != testclient::state_e::spawned; i++)
            Frames(1, {&c});
        ASSERT_EQ(c.state, testclient::state_e::spawned) << "the player did not come back after the load";
    }
};

TEST_F(FlightSaveTest, EveryWeaponAndSpellOfThePlayerSavesAndLoadsWithItsShotInFlight)
{
    StartTwoRooms();
    ASSERT_TRUE(Join(c)) << c.error;
    const std::string scratch = SV_SavePath("current", "scratch.sav");
    std::set<int>     flew;  // rows that had something in flight
    for (const bool powered : {false, true}) {
        for (int row = 1; row < game.num_items; row++) {
            const item_s *item = pe->GetItemByIndex(row);
            if (!item || !(item->flags & (IT_WEAPON | IT_DEFENSE)) || (item->flags & IT_AMMO))
                continue;
            SCOPED_TRACE(std::string(item->pickup_name) + (powered ? ", powered" : ""));
            edict_s      *p = Player();
            playerinfo_s &pi = p->client->playerinfo;
            pi.persistent.inventory[row] = 1;
            if (item->ammo)
                pi.persistent.inventory[pe->GetItemIndex(pe->FindItem(item->ammo))] = 100;
            p->health = 100;
            c.Command(std::string("use ") + item->pickup_name);
            Frames(12, {&c});
            pi.powerup_end = powered ? level.time + 60 : 0;

            const float fired = level.time;
            c.cmd.buttons = static_cast<short>(item->flags & IT_DEFENSE ? BUTTON_DEFEND : BUTTON_ATTACK);
            bool loaded = false;
            for (int frame = 0; frame < 30; frame++) {
                if (frame == 2)
                    c.cmd.buttons = 0;
                Frames(1, {&c});
                Player()->health = 100;
                const std::vector<shot_s> made = nvtest::ShotsMadeSince(fired);
                {
                    nvtest::Capture cap;
                    ASSERT_TRUE(ge->WriteLevel(scratch.c_str())) << "frame " << frame << ": " << cap.Text();
                }
                if (made.empty() || loaded)
                    continue;
                flew.insert(row);
                loaded = true;
                ASSERT_TRUE(SV_WriteLevelFile() && SV_WriteServerFile(false)) << "frame " << frame;
                Load();
                nvtest::ExpectShotsBack(made);
                ge->RunFrame();
                for (const shot_s &s : made) {
                    const edict_s *e = EDICT_NUM(s.slot);
                    if (e->in_use && e->movetype == PHYSICSTYPE_MISSILE && VectorLength(s.velocity) > 0) {
                        EXPECT_FALSE(VectorCompare(e->entstate.origin, s.origin)) << s.classname << " stood still";
                    }
                }
                Rejoin();
            }
            Frames(30, {&c});  // what is left plays out
        }
    }
    for (int row = 1; row < game.num_items; row++) {
        const item_s *item = pe->GetItemByIndex(row);
        if (item && (item->flags & IT_OFFENSIVE) && (item->flags & IT_WEAPON)) {
            EXPECT_TRUE(flew.count(row)) << item->pickup_name << " never had a shot in flight";
        }
    }
}

}  // namespace
