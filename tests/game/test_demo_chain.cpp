// The demo's episode as a cooperative player walks it over the network: from
// the two rooms through each level's change-level target to the final
// arena. Every level spawns with no class left without code, has starts for
// a cooperative game clear of the walls, gives its own goal as the player's
// objective, takes a save, loads the save made on the level before; a boss's
// arena lets the player out only once the boss is dead, when a ring lights
// to show the way, and the final arena's way out ends the game with the film
// and then the credits.
#include "game/framework/g_spawn.h"
#include "game/g_local.h"
#include "game/player/p_player.h"
#include "server/protocol_fixture.h"

#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using testclient::Client;

struct level_s {
    const char *map;
    short       objective;       // its goal, a level message number
    const char *boss = nullptr;  // whose death opens the way out
};

// The episode in the order New Game plays it.
const level_s chain[] = {
    {"tworooms", 13},
    {"gallery", 8},
    {"arena", 14},
    {"lair", 15},
    {"maze", 16},
    {"lakeside", 17},
    {"marsh", 18},
    {"fen", 27},
    {"assassins", 19},
    {"mines", 20},
    {"gaspit", 21},
    {"hive", 28, "monster_tcheckrik_mothers"},
    {"den", 22, "monster_mssithra"},
    {"temple", 23, "monster_high_priestess"},
    {"beastarena", 24, "monster_trial_beast"},
    {"elfarena", 25, "monster_elflord"},
    {"finale", 26},
};

class DemoChainTest : public nvtest::ProtocolTest {
protected:
    // Server frames, with the command buffer the level changes go through,
    // until the client is back in the game on `map`.
    bool ArriveAt(const char *map)
    {
        for (int i = 0; i < 300; i++) {
            Frames(1, {client.get()});
            Cbuf_Execute();
            if (!strcmp(sv.name, map) && sv.state == ss_game && client->state == testclient::state_e::spawned &&
                svs.clients[0].state == cs_spawned) {
                Frames(3, {client.get()});
                me = EDICT_NUM(client->player_num + 1);
                me->entity_flags |= FL_NO_DAMAGE;
                return true;
            }
        }
        return false;
    }

    // A load starts the server afresh, as a new game does: the player joins
    // it again, each time from an address of its own on the loopback range
    // (the server allows an address only a few joins a second).
    bool Load(const std::string &slot, const char *map)
    {
        std::string text = Run("load " + slot);
        port = NET_SocketPort(NS_SERVER);
        client = std::make_unique<Client>(++qport);
        client->cmd.msec = 100;
        const std::string ip = "127.0.0." + std::to_string(qport - 3400);
        bool              in = client->Open(port, ip.c_str());
        if (in) {
            client->Connect("\\name\\tester");
            in = ArriveAt(map);
        }
        if (!in)
            ADD_FAILURE() << "the save " << slot << " did not take the player to " << map << " (on " << sv.name << ", "
                          << client->error << ")\n"
                          << text;
        return in;
    }

    // The player's feet at `at`, as the server moves him.
    void Place(const vec3_t at)
    {
        VectorCopy(at, me->entstate.origin);
        VectorCopy(at, me->client->playerinfo.origin);
        VectorClear(me->velocity);
        VectorClear(me->client->playerinfo.velocity);
        for (int i = 0; i < 3; i++)
            me->client->ps.pmove.origin[i] = static_cast<short>(at[i] * 8);
        gi.linkentity(me);
    }

    // The player stands in the way out of a boss's arena: it stays shut
    // while the boss lives, and his death opens it under the player's feet.
    void LeaveOverTheBoss(const level_s &lv, edict_s *way_out, const char *next)
    {
        std::vector<edict_s *> bosses = All(lv.boss);
        ASSERT_EQ(bosses.size(), 1u) << lv.boss;
        edict_s *boss = bosses[0];
        EXPECT_NE(way_out->solid, SOLID_TRIGGER) << "open while the boss lives";
        vec3_t inside;
        for (int i = 0; i < 3; i++)
            inside[i] = (way_out->abs_min[i] + way_out->abs_max[i]) * 0.5f;
        inside[2] = way_out->abs_min[2] + 32;
        Place(inside);
        for (int i = 0; i < 20; i++) {
            Frames(1, {client.get()});
            Cbuf_Execute();
        }
        ASSERT_STREQ(sv.name, lv.map) << "left before the boss died";

        // A ring marks the way out, dark while the boss lives.
        std::vector<edict_s *> rings;
        for (edict_s *p : All("misc_magic_portal"))
            if (p->targetname && !strcmp(p->targetname, way_out->targetname))
                rings.push_back(p);
        ASSERT_FALSE(rings.empty()) << "nothing shows the way out";
        for (const edict_s *p : rings)
            EXPECT_TRUE(p->solid != SOLID_TRIGGER && !p->persistent_fx) << "lit while the boss lives";

        for (int blow = 0; blow < 20 && boss->in_use && boss->health > 0; blow++)
            T_Damage(boss, me, me, vec3_origin, boss->entstate.origin, vec3_origin, 5000, 0, DMGF_NO_KNOCKBACK, 0);
        EXPECT_LE(boss->health, 0) << "the boss outlived the blows";
        // Away from the exit, the ring lights once the boss is dead (some
        // deaths fire their targets a little later) and leads on as well.
        const edict_s *start = All("info_player_start").at(0);
        Place(start->entstate.origin);
        bool lit = false;
        for (int i = 0; i < 30 && !lit; i++) {
            Frames(1, {client.get()});
            Cbuf_Execute();
            lit = rings[0]->persistent_fx != 0;
        }
        ASSERT_TRUE(lit) << "the ring stays dark after the boss's death";
        EXPECT_EQ(rings[0]->solid, SOLID_TRIGGER);
        EXPECT_STREQ(rings[0]->target, way_out->target);
        ASSERT_STREQ(sv.name, lv.map);
        Place(inside);
        ASSERT_TRUE(ArriveAt(next)) << "the boss's death did not open the way from " << lv.map;
    }

    std::vector<edict_s *> All(const char *classname)
    {
        std::vector<edict_s *> out;
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), classname));)
            out.push_back(e);
        return out;
    }

    std::unique_ptr<Client> client;
    edict_s                *me = nullptr;
    int                     qport = 3501;
};

TEST_F(DemoChainTest, NewGameWalksEveryLevelToTheFinalArenaAndItsEnd)
{
    StartServer();
    Cvar_ForceSet("deathmatch", "0");
    Cvar_ForceSet("coop", "1");
    std::optional<nvtest::Capture> cap;
    cap.emplace();
    Run("map tworooms");
    client = std::make_unique<Client>(qport);
    client->cmd.msec = 100;
    port = NET_SocketPort(NS_SERVER);
    ASSERT_TRUE(Join(*client)) << client->error;
    ASSERT_TRUE(ArriveAt("tworooms"));

    std::set<std::string> met;  // every class placed on the way
    const size_t          n = std::size(chain);
    for (size_t i = 0; i < n; i++) {
        const level_s &lv = chain[i];
        SCOPED_TRACE(lv.map);
        const std::string spawned = cap->Text();
        EXPECT_EQ(spawned.find("doesn't have a spawn function"), std::string::npos) << spawned;
        EXPECT_EQ(spawned.find("Unknown command"), std::string::npos) << spawned;
        EXPECT_EQ(spawned.find("No Unique Level Index"), std::string::npos) << "the level has no name";

        for (int e = 1; e < ge->entity_count; e++)
            if (EDICT_NUM(e)->in_use && EDICT_NUM(e)->classname)
                met.insert(EDICT_NUM(e)->classname);

        const std::vector<edict_s *> coop = All("info_player_coop");
        EXPECT_GE(coop.size(), 2u) << "cooperative starts";
        for (edict_s *s : coop)
            EXPECT_EQ(gi.pointcontents(s->entstate.origin) & CONTENTS_SOLID, 0) << vtos(s->entstate.origin);

        // The goal replaces the last level's, on the server and as sent.
        Frames(3, {client.get()});
        EXPECT_EQ(game.clients[0].ps.view_short_1, lv.objective);
        EXPECT_EQ(game.clients[0].ps.view_short_2, 0);
        ASSERT_TRUE(client->current);
        EXPECT_EQ(client->current->ps.view_short_1, lv.objective);

        const std::string slot = std::string("chain_") + lv.map;
        std::string       text = Run("save " + slot);
        ASSERT_NE(text.find("Done."), std::string::npos) << text;
        if (i > 0) {
            const char *before = chain[i - 1].map;
            ASSERT_TRUE(Load(std::string("chain_") + before, before));
            EXPECT_EQ(game.clients[0].ps.view_short_1, chain[i - 1].objective) << "the goal kept in the save";
            ASSERT_TRUE(Load(slot, lv.map));
        }
        if (i + 1 == n)
            break;

        const char *next = chain[i + 1].map;
        edict_s    *exit = nullptr;
        for (edict_s *t : All("target_changelevel"))
            if (t->map && !strcmp(t->map, next))
                exit = t;
        ASSERT_NE(exit, nullptr) << "no way on to " << next;
        // The exit is reached by a trigger the player can walk into.
        std::vector<edict_s *> ways;
        for (edict_s *t = nullptr; (t = G_Find(t, FOFS(target), exit->targetname));)
            if (t->touch)
                ways.push_back(t);
        ASSERT_FALSE(ways.empty()) << "nothing the player walks into leads to " << next;
        cap.emplace();
        if (lv.boss) {
            ASSERT_EQ(ways.size(), 1u) << "one way out of a boss's arena";
            LeaveOverTheBoss(lv, ways[0], next);
            continue;
        }
        bool open = false;
        for (const edict_s *t : ways)
            open = open || t->solid == SOLID_TRIGGER;
        EXPECT_TRUE(open);
        exit->use(exit, me, me);
        ASSERT_TRUE(ArriveAt(next)) << "from " << lv.map;
    }

    // Every weapon, every spell and every kind of world object is met on the way.
    for (const spawn_s &s : G_SpawnTable())
        for (const char *kind : {"item_weapon_", "item_defense_", "obj_"})
            if (!strncmp(s.classname, kind, strlen(kind))) {
                EXPECT_TRUE(met.count(s.classname)) << s.classname << " is nowhere on the way";
            }

    // Beyond the barrier: the film, with the credits page after it.
    const std::vector<edict_s *> ends = All("trigger_endgame");
    ASSERT_EQ(ends.size(), 1u);
    cap.emplace();
    ends[0]->touch(ends[0], me, nullptr, nullptr);
    Cbuf_Execute();
    EXPECT_EQ(cap->Text().find("Unknown command"), std::string::npos) << cap->Text();
    EXPECT_EQ(sv.state, ss_cinematic);
    EXPECT_STREQ(sv.name, "demo.mpg");
    EXPECT_STREQ(Cvar_VariableString("nextserver"), "disconnect;menu_credits");

    // A looping cooperative game sees the film and starts over.
    Run("newcoopgame");
    EXPECT_STREQ(sv.name, "demo.mpg");
    EXPECT_STREQ(Cvar_VariableString("nextserver"), "gamemap \"tworooms\"");
}

}  // namespace

// A game with a local player saves on entering each level: the save holds
// the player in its game file alone, and loading it brings them back with
// what they carried in, not with a new player's staff and fireball.
TEST_F(DemoChainTest, TheSaveMadeOnEnteringALevelKeepsWhatThePlayerCarriedIn)
{
    StartServer();
    Cvar_ForceSet("deathmatch", "0");
    Cvar_ForceSet("coop", "1");
    Run("map tworooms");
    client = std::make_unique<Client>(qport);
    client->cmd.msec = 100;
    port = NET_SocketPort(NS_SERVER);
    ASSERT_TRUE(Join(*client)) << client->error;
    ASSERT_TRUE(ArriveAt("tworooms"));

    item_s *hellstaff = pe->FindItem("hell");
    ASSERT_NE(hellstaff, nullptr);
    clientpers_s &carried = game.clients[0].playerinfo.persistent;
    carried.inventory[pe->GetItemIndex(hellstaff)] = 1;
    carried.inventory[pe->GetItemIndex(pe->FindItem("Hell-staff-ammo"))] = 77;
    carried.weapon = hellstaff;

    Run("gamemap gallery");
    ASSERT_TRUE(ArriveAt("gallery"));
    // as the level change makes it where the player is not a dedicated server's
    ASSERT_TRUE(SV_WriteServerFile(true));
    ASSERT_TRUE(SV_CopySaveGame("current", "save0"));

    ASSERT_TRUE(Load("save0", "gallery"));
    const clientpers_s &back = game.clients[0].playerinfo.persistent;
    EXPECT_EQ(back.inventory[pe->GetItemIndex(hellstaff)], 1);
    EXPECT_EQ(back.inventory[pe->GetItemIndex(pe->FindItem("Hell-staff-ammo"))], 77);
    EXPECT_EQ(back.weapon, hellstaff);

    // A player who left gives nothing to the next one in the slot.
    ClientDisconnect(me);
    char userinfo[MAX_INFO_STRING] = "\\name\\next";
    ASSERT_TRUE(ClientConnect(me, userinfo));
    EXPECT_EQ(game.clients[0].playerinfo.persistent.inventory[pe->GetItemIndex(hellstaff)], 0);
}
