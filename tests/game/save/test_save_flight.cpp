// Saves made while a shot is in the air: every weapon and spell of the
// player's item table is fired with the buttons on the demo map, unpowered
// and under the tome, and the level is saved at every frame the shot lives;
// the first save with it in flight is loaded, and the shot is back where it
// was, with its touch and think, and flies on.
#include "game/save/g_callback_list.h"
#include "server/protocol_fixture.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using testclient::Client;

// What an entity is, as far as a load must give it back.
struct shot_s {
    int         slot;
    std::string classname;
    touch_t     touch;
    think_t     think;
    float       think_time;
    vec3_t      origin, velocity;
    int         owner;
};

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

    // What the shot made: every entity in use spawned since `since`.
    static std::vector<shot_s> MadeSince(float since)
    {
        std::vector<shot_s> out;
        for (int i = game.max_clients + 1; i < globals.entity_count; i++) {
            const edict_s *e = &g_edicts[i];
            if (!e->in_use || e->spawn_time < since)
                continue;
            shot_s s{i, e->classname ? e->classname : "", e->touch, e->think, e->think_time, {}, {}, -1};
            VectorCopy(e->entstate.origin, s.origin);
            VectorCopy(e->velocity, s.velocity);
            s.owner = e->owner ? G_EntityNumber(e->owner) : -1;
            out.push_back(s);
        }
        return out;
    }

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
                const std::vector<shot_s> made = MadeSince(fired);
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
                for (const shot_s &s : made) {
                    SCOPED_TRACE(s.classname + " in slot " + std::to_string(s.slot));
                    const edict_s *e = EDICT_NUM(s.slot);
                    ASSERT_TRUE(e->in_use) << "not loaded";
                    EXPECT_EQ(e->classname ? e->classname : "", s.classname);
                    EXPECT_EQ(e->touch, s.touch);
                    EXPECT_EQ(e->think, s.think);
                    EXPECT_FLOAT_EQ(e->think_time, s.think_time);
                    EXPECT_TRUE(VectorCompare(e->entstate.origin, s.origin));
                    EXPECT_TRUE(VectorCompare(e->velocity, s.velocity));
                    EXPECT_EQ(e->owner ? G_EntityNumber(e->owner) : -1, s.owner);
                }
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
