// Every hunter on every demo level reaches the player: a single game on the
// level over the network, one test client in god mode standing where the
// creature sees him, and the creature, left alone on the level but for a
// pack's own kind, given him as its enemy as sight or a roar would. Within
// the time a player waits for a creature that has seen him, it comes within
// its melee range of him or shoots at him, whatever water or gap lies
// between. Each level lists every creature it places: the hunters with where
// the player stands, the others with why they stay where they are. On the fen
// the whole level is played as well: the watcher's roar and its pack.
#include "game/g_local.h"
#include "game/monster/m_monster.h"
#include "server/demo_level_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// How long a player in plain view waits for a hunter to come at him.
constexpr int REACH_SECONDS = 20;
constexpr int REACH_FRAMES = REACH_SECONDS * 10;
// Each hunter runs with these draws of the random numbers, so that no lucky
// draw hides a creature that only sometimes finds its way.
constexpr uint32_t DRAWS[] = {0x1234567u, 0x2468aceu, 0x369d035u};

using spot_s = std::array<float, 3>;

struct hunter_s {
    const char         *classname;
    int                 nth;           // which of the kind, in the map's order; -1 every one
    std::vector<spot_s> spots;         // where the player stands, in its view
    bool                pack = false;  // hunts with its own kind about it
    float               near = 0;      // how near counts, for a kind that bites past its melee range
};

struct stayer_s {
    const char *classname;
    int         nth;  // -1 every one
    const char *why;
};

struct demo_level_s {
    const char           *map;
    std::vector<hunter_s> hunters;
    std::vector<stayer_s> stay;
};

const char *const PERCHED = "perched until its enemy comes near or behind it";

// Fen: the start across the pool from the pack, the south bank and the far
// corner of the near bank.
const std::vector<spot_s> FEN_SPOTS = {{-544, 0, 32}, {32, -380, 32}, {-600, 400, 32}};
// The marsh: the start across the pool from the far bank, and its north bank.
const std::vector<spot_s> MARSH_SPOTS = {{-544, 0, 32}, {0, 380, 32}};

const demo_level_s levels[] = {
    {"tworooms",
     {{"monster_rat", -1, {{600, -200, 96}}, true}, {"monster_plagueElf", -1, {{160, 0, 96}, {250, -150, 96}}}},
     {{"character_aldwin1", -1, "a scene's character, acting only in its scene"}}},
    {"gallery", {}, {}},
    {"arena", {}, {{"monster_chicken", -1, "harmless: it pecks only at what attacks it"}}},
    {"lair",
     {{"monster_rat", 0, {{-560, 0, 32}}, true},
      {"monster_rat", 1, {{-560, 0, 32}}, true},
      {"monster_rat", 2, {{-560, 0, 32}}, true},
      {"monster_rat", 3, {{-560, 0, 32}}, true},
      {"monster_rat", 4, {{-560, -300, 32}}, true},
      {"monster_rat_giant", -1, {{-560, 0, 32}}, true},
      {"monster_plagueElf", 0, {{-560, 0, 32}}},
      {"monster_plagueElf", 1, {{-560, 0, 32}}},
      {"monster_plagueElf", 2, {{-560, 0, 32}}},
      {"monster_plagueElf", 3, {{-560, 0, 32}}},
      {"monster_plagueElf", 4, {{200, 100, 32}}},
      {"monster_palace_plague_guard", -1, {{-560, 300, 32}}},
      {"monster_palace_plague_guard_invisible", -1, {{-560, -300, 32}}}},
     {}},
    {"maze", {{"monster_plagueElf", -1, {{300, -340, 24}}}}, {}},
    {"lakeside",
     // A fish circles its prey as often as it bites; within this it keeps after him.
     {{"monster_fish", -1, {{-640, 0, -150}}, false, 120},
      {"monster_gkrokon", 0, {{800, 0, 24}, {-992, 200, 24}}},
      {"monster_gkrokon", 1, {{800, 0, 24}}},
      {"monster_gkrokon", 2, {{600, -200, 24}}},
      {"monster_harpy", 4, {{800, 0, 24}}}},
     {{"monster_harpy", 0, PERCHED},
      {"monster_harpy", 1, PERCHED},
      {"monster_harpy", 2, PERCHED},
      {"monster_harpy", 3, "circling until it is hurt"}}},
    {"marsh",
     {{"monster_plague_ssithra", 0, {{-320, 0, 32}, {0, 380, 32}}},
      {"monster_plague_ssithra", 1, {{-320, 0, 32}, {0, 380, 32}}},
      {"monster_plague_ssithra", 2, MARSH_SPOTS},
      {"monster_plague_ssithra", 3, MARSH_SPOTS},
      {"monster_ssithra", -1, MARSH_SPOTS}},
     {}},
    {"fen",
     {{"monster_gorgon", 0, FEN_SPOTS},
      {"monster_gorgon", 1, FEN_SPOTS},
      {"monster_gorgon", 2, FEN_SPOTS},
      {"monster_gorgon", 3, FEN_SPOTS},
      {"monster_gorgon", 5, FEN_SPOTS},
      {"monster_rat", -1, {{-544, 0, 32}}, true}},
     {{"monster_gorgon", 4, "a small gorgon: a coward that keeps away from what it has seen"}}},
    {"assassins",
     {{"monster_assassin", 0, {{-680, 0, 32}}},
      {"monster_assassin", 1, {{-680, -300, 32}}},
      {"monster_assassin", 2, {{-680, 300, 32}}},
      {"monster_assassin", 3, {{-680, 0, 32}}}},
     {}},
    {"mines",
     {{"monster_seraph_overlord", -1, {{-700, 480, 32}}},
      {"monster_seraph_guard", 0, {{-700, 480, 32}}},
      {"monster_seraph_guard", 1, {{-700, 480, 32}}}},
     {{"monster_ogle", -1, "a slave worker that never keeps a player as its enemy"},
      {"monster_seraph_guard", 2, "the golem: it waits in its alcove until the player steps before it"}}},
    {"gaspit",
     {{"monster_spreader", 0, {{-560, 0, 32}}},
      {"monster_spreader", 1, {{-560, 0, 32}}},
      {"monster_spreader", 2, {{200, 200, 32}}}},
     {}},
    {"hive",
     {{"monster_tcheckrik_male", -1, {{-560, 0, 32}}}, {"monster_tcheckrik_female", -1, {{-560, 0, 32}}}},
     {{"monster_tcheckrik_mothers", -1, "immobile, and never attacks"}}},
    {"den", {{"monster_mssithra", -1, {{-300, 0, 32}}}}, {}},
    {"temple", {{"monster_high_priestess", -1, {{-680, 0, 32}}}}, {}},
    {"beastarena", {{"monster_trial_beast", -1, {{-700, 0, 40}}}}, {}},
    {"elfarena", {{"monster_elflord", -1, {{0, -640, 40}}}}, {}},
    {"finale",
     {{"monster_riruravave", -1, {{0, -400, 24}}},
      {"monster_imp", 4, {{0, -400, 24}}},
      {"monster_imp", 5, {{0, -400, 24}}}},
     {{"monster_imp", 0, PERCHED},
      {"monster_imp", 1, PERCHED},
      {"monster_imp", 2, PERCHED},
      {"monster_imp", 3, PERCHED}}},
};

bool Names(const char *classname, int nth, const char *cls, int n)
{
    return !strcmp(classname, cls) && (nth < 0 || nth == n);
}

class DemoReachFixture : public nvtest::DemoLevelTest {
protected:
    // The level spawned afresh and the player joined to it; each join comes
    // from an address of its own, as the server allows an address only a few
    // joins a second.
    void StartOn(const char *map)
    {
        if (!port) {
            StartServer({"+set", "coop", "1", "+set", "maxclients", "8"});
            Cvar_ForceSet("deathmatch", "0");
        }
        if (client) {  // the last player leaves, and his slot is free again before the level restarts
            client->Command("disconnect");
            Frames(2, {client.get()});
            client.reset();
            for (int i = 0; i < 50 && svs.clients[0].state != cs_free; i++)
                Frames(1, {});
        }
        SV_SpawnServer(map, "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        joins++;
        client = std::make_unique<testclient::Client>(3700 + joins);
        client->cmd.msec = 100;
        client->cmd.light_level = 120;
        const std::string ip = "127.0." + std::to_string(1 + joins / 200) + "." + std::to_string(2 + joins % 200);
        ASSERT_TRUE(client->Open(port, ip.c_str()));
        client->Connect("\\name\\tester");
        for (int i = 0; i < 100 && client->state != testclient::state_e::spawned; i++)
            Frames(1, {client.get()});
        Frames(2, {client.get()});
        ASSERT_EQ(client->state, testclient::state_e::spawned) << client->error;
        me = EDICT_NUM(client->player_num + 1);
        me->entity_flags |= FL_NO_DAMAGE;
    }

    // The creatures of the level, each with its place among its kind.
    struct placed_s {
        edict_s *e;
        int      nth;
    };
    static std::vector<placed_s> Creatures()
    {
        std::vector<placed_s> out;
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (!e->in_use || e->client || !(e->server_flags & SVF_MONSTER) || !e->classname)
                continue;
            int n = 0;
            for (const placed_s &p : out)
                n += !strcmp(p.e->classname, e->classname);
            out.push_back({e, n});
        }
        return out;
    }

    // Whether `c` has a projectile of its own in flight.
    static bool Shooting(const edict_s *c)
    {
        for (int i = 1; i < ge->entity_count; i++) {
            const edict_s *e = EDICT_NUM(i);
            if (e->in_use && e != c && e->owner == c && !(e->server_flags & SVF_MONSTER) &&
                VectorLength(e->velocity) > 0)
                return true;
        }
        return false;
    }

    // As the creatures' moods measure it: height counts only beyond a step,
    // and the player's girth is taken off.
    float MoodDistance(const edict_s *c) const
    {
        vec3_t d;
        VectorSubtract(c->entstate.origin, me->entstate.origin, d);
        if (std::fabs(d[2]) <= 40)
            d[2] = 0;
        return VectorLength(d) - me->box_max[0];
    }

    // One hunter from one spot with one draw: the frame it reached the
    // player, or -1, with its track for the failure message.
    int Hunt(const char *map, const char *classname, int nth, const float *spot, const hunter_s &h, uint32_t draw,
             std::string &track)
    {
        StartOn(map);
        if (HasFatalFailure()) {
            track = "the player could not join";
            return -1;
        }
        edict_s *c = nullptr;
        for (const placed_s &p : Creatures())
            if (!strcmp(p.e->classname, classname) && p.nth == nth)
                c = p.e;
        if (!c) {
            track = "not on the level";
            return -1;
        }
        // A pack keeps its own kind about it (a rat alone only watches an
        // enemy that keeps his distance); any other hunter is left alone.
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e != c && e->in_use && (e->server_flags & SVF_MONSTER) && !e->client &&
                !(h.pack && e->class_id == c->class_id))
                G_FreeEdict(e);
        }
        Place(me, spot[0], spot[1], spot[2], 0);
        Frames(2, {client.get()});
        if (!visible(c, me)) {
            track = "the player's spot is out of its view";
            return -1;
        }
        holdrand = draw;
        c->enemy = me;
        FoundTarget(c, true);

        const float        reach = h.near ? h.near - me->box_max[0]
                                          : std::max(c->monsterinfo.melee_range, 0.0f) + c->box_max[0] + 48;
        std::ostringstream out;
        for (int f = 0; f < REACH_FRAMES; f++) {
            Frames(1, {client.get()});
            if (!c->in_use || c->health <= 0) {
                out << " died at frame " << f;
                break;
            }
            if (MoodDistance(c) <= reach || Shooting(c))
                return f;
            if (f % 20 == 0)
                out << "\n  " << f / 10 << " s: at " << vtos(c->entstate.origin) << " anim " << c->anim_id << " mood "
                    << c->monsterinfo.ai_mood << " buoy " << c->monsterinfo.current_buoy << " water " << c->water_depth
                    << (c->enemy == me ? "" : " (not after him)") << ", the player at " << vtos(me->entstate.origin);
        }
        track = out.str();
        return -1;
    }

    int joins = 0;
};

class DemoReachTest : public DemoReachFixture, public ::testing::WithParamInterface<demo_level_s> {};

TEST_P(DemoReachTest, EveryHunterReachesAPlayerInItsView)
{
    const demo_level_s &lv = GetParam();

    // The tables name every creature the level places, and nothing else.
    StartOn(lv.map);
    const std::vector<placed_s> placed = Creatures();
    for (const placed_s &p : placed) {
        int listed = 0;
        for (const hunter_s &h : lv.hunters)
            listed += Names(h.classname, h.nth, p.e->classname, p.nth);
        for (const stayer_s &s : lv.stay)
            listed += Names(s.classname, s.nth, p.e->classname, p.nth);
        EXPECT_EQ(listed, 1) << p.e->classname << " #" << p.nth << " at " << vtos(p.e->entstate.origin)
                             << (listed ? " is named twice" : " is named by no row");
    }
    for (const hunter_s &h : lv.hunters) {
        int found = 0;
        for (const placed_s &p : placed)
            found += Names(h.classname, h.nth, p.e->classname, p.nth);
        EXPECT_GT(found, 0) << "no " << h.classname << " #" << h.nth << " on the level";
    }

    struct hunt_s {
        std::string     classname;
        int             nth;
        const hunter_s *h;
        spot_s          spot;
    };
    std::vector<hunt_s> hunts;
    for (const hunter_s &h : lv.hunters)
        for (const placed_s &p : placed)
            if (Names(h.classname, h.nth, p.e->classname, p.nth))
                for (const spot_s &spot : h.spots)
                    hunts.push_back({p.e->classname, p.nth, &h, spot});
    for (const hunt_s &t : hunts)
        for (uint32_t draw : DRAWS) {
            std::string track;
            const int   f = Hunt(lv.map, t.classname.c_str(), t.nth, t.spot.data(), *t.h, draw, track);
            EXPECT_GE(f, 0) << t.classname << " #" << t.nth << " never reached the player at " << t.spot[0] << " "
                            << t.spot[1] << " " << t.spot[2] << " (draw " << std::hex << draw << std::dec
                            << "):" << track;
        }
}

// The fen as it is played: the gorgon that watches the hall sees the player
// come in across the pool and, with its roar's chance, wakes the pack that
// faces the far wall. The watcher and every gorgon it wakes come round the
// water to him within the time a pack takes: the ways round are crowded, and
// the watcher stops to roar first.
constexpr int PACK_SECONDS = 30;

class FenPackTest : public DemoReachFixture {};

TEST_F(FenPackTest, TheWatcherAndThePackItWakesComeRoundThePoolToThePlayer)
{
    int roars = 0;
    for (uint32_t draw : DRAWS) {
        SCOPED_TRACE(draw);
        StartOn("fen");
        ASSERT_FALSE(HasFatalFailure());
        Place(me, -544, 0, 32, 0);
        holdrand = draw;
        std::vector<edict_s *> pack;  // the watcher first
        for (const placed_s &p : Creatures())
            if (!strcmp(p.e->classname, "monster_gorgon") && p.nth <= 3)
                pack.push_back(p.e);
        ASSERT_EQ(pack.size(), 4u);
        std::vector<bool> woke(pack.size()), came(pack.size());
        for (int f = 0; f < PACK_SECONDS * 10; f++) {
            Frames(1, {client.get()});
            for (size_t i = 0; i < pack.size(); i++) {
                edict_s *g = pack[i];
                woke[i] = woke[i] || g->enemy == me;
                came[i] = came[i] || (woke[i] && MoodDistance(g) <= g->monsterinfo.melee_range + g->box_max[0] + 48);
            }
        }
        EXPECT_TRUE(woke[0]) << "the watcher never saw the player";
        roars += woke[1] || woke[2] || woke[3];
        for (size_t i = 0; i < pack.size(); i++) {
            if (woke[i]) {
                EXPECT_TRUE(came[i]) << "gorgon " << i << " never came to him, at " << vtos(pack[i]->entstate.origin);
            }
        }
    }
    EXPECT_GT(roars, 0) << "the pack never woke";
}

void PrintTo(const demo_level_s &lv, std::ostream *os) { *os << lv.map; }

std::string LevelName(const ::testing::TestParamInfo<demo_level_s> &info) { return info.param.map; }

INSTANTIATE_TEST_SUITE_P(DemoLevels, DemoReachTest, ::testing::ValuesIn(levels), LevelName);

}  // namespace
