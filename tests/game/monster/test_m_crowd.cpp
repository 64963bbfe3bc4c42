// Crowds of real creature kinds hunting a player on a forged room with
// stairs, pillars and a pool: every frame of a few hundred is hashed (each
// creature's place, facing, frame and AI state, and the random draws), and
// the hash is kept here. Work that only makes the steering cheaper must play
// the crowd out exactly as before; a change that alters what a creature does
// changes the hash, and the new one is kept only when that change is meant.
// Every compiler's build must give the same hash.
#include "game/monster/kinds_fixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using nvtest::KindsTest;

// Three 16-unit stairs up to a landing east of the middle, four pillars, and
// a pool of water in the south-west corner deep enough to swim in.
class CrowdTest : public KindsTest {
protected:
    std::string WorldBrushes() const override
    {
        std::string s;
        for (int i = 0; i < 3; i++)
            s += forge::BoxBrush({150.0 + 32 * i, -120, 0}, {450, 120, 16.0 * (i + 1)});
        for (auto [x, y] : {std::pair{-150.0, -150.0}, {-150.0, 150.0}, {0.0, -320.0}, {0.0, 320.0}})
            s += forge::BoxBrush({x - 16, y - 16, 0}, {x + 16, y + 16, 200});
        return s + forge::BoxBrush({-500, -500, 0}, {-250, -250, 72}, "demo/water", CONTENTS_WATER);
    }

    struct hash_s {
        uint64_t h = 1469598103934665603ull;
        void     Bytes(const void *p, size_t n)
        {
            for (size_t i = 0; i < n; i++) {
                h ^= static_cast<const unsigned char *>(p)[i];
                h *= 1099511628211ull;
            }
        }
        template <class T> void Put(const T &v) { Bytes(&v, sizeof(v)); }
        void                    Vec(const vec3_t v) { Bytes(v, sizeof(float) * 3); }
        void                    Ent(const edict_s *e) { Put(e ? static_cast<int>(e - g_edicts) : -1); }
    };

    static void HashCreature(hash_s &h, const edict_s *c)
    {
        const monsterinfo_s &mi = c->monsterinfo;
        h.Put(c->in_use);
        h.Vec(c->entstate.origin);
        h.Vec(c->entstate.angles);
        h.Vec(c->velocity);
        h.Put(c->entstate.frame);
        h.Put(c->anim_id);
        h.Put(mi.currframeindex);
        h.Put(c->health);
        h.Put(c->ideal_yaw);
        h.Put(mi.best_move_yaw);
        h.Put(mi.dir_change_time);
        h.Put(mi.ai_mood);
        h.Put(mi.ai_mood_flags);
        h.Put(mi.aiflags);
        h.Put(c->entity_flags);
        h.Put(c->water_depth);
        h.Put(c->think_time);
        h.Ent(c->groundentity);
        h.Ent(c->enemy);
        h.Ent(c->goalentity);
    }

    // A ring of creatures round (cx, cy), each facing the middle, spread by a
    // generator of our own so every library places them alike.
    std::vector<edict_s *> Crowd(const std::vector<std::pair<const char *, int>> &kinds, float cx, float cy)
    {
        uint32_t seed = 76;
        auto     next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        std::vector<edict_s *> out;
        for (auto [classname, count] : kinds)
            for (int n = 0, tries = 0; n < count && tries < 50 * count; tries++) {
                const float  a = next() * 2 * static_cast<float>(M_PI), d = 120 + next() * 300;
                const vec3_t at = {cx + d * std::cos(a), cy + d * std::sin(a), 40};
                if (std::fabs(at[0]) > 480 || std::fabs(at[1]) > 480)
                    continue;
                edict_s *c = Kind(classname, at, a * 180 / static_cast<float>(M_PI) + 180);
                if (!c)
                    continue;
                trace_s tr;
                gi.trace(c->entstate.origin, c->box_min, c->box_max, c->entstate.origin, c, MASK_MONSTERSOLID, &tr);
                if (tr.startsolid) {
                    G_FreeEdict(c);
                    continue;
                }
                c->takedamage = 0;  // stray hits between them leave the crowd whole
                out.push_back(c);
                n++;
            }
        return out;
    }

    uint64_t Play(const std::vector<std::pair<const char *, int>> &kinds, int chase, int stand);
};

// Runs the crowd at a player who walks a circle for `chase` frames and then
// stands among them for `stand` more; the hash of every frame.
uint64_t CrowdTest::Play(const std::vector<std::pair<const char *, int>> &kinds, int chase, int stand)
{
    StartKindsLevel();
    gi.cvar_set("deactivate_buoys", "1");  // the room has none
    holdrand = 0x5eed;
    const vec3_t at = {60, 0, 24};
    edict_s     *p = Player(at);
    p->groundentity = g_edicts;
    std::vector<edict_s *> crowd = Crowd(kinds, at[0], at[1]);
    int                    wanted = 0;
    for (auto [_, n] : kinds)
        wanted += n;
    EXPECT_EQ(static_cast<int>(crowd.size()), wanted);
    auto frame = [] {
        G_RunFrame();
        SV_ClearWorldEffects();  // as a server frame would once they are sent
    };
    for (int i = 0; i < 3; i++)
        frame();
    for (edict_s *c : crowd) {
        c->enemy = p;
        FoundTarget(c, false);
    }

    hash_s h;
    int    moved = 0;
    for (int f = 0; f < chase + stand; f++) {
        const float a = 0.03f * static_cast<float>(std::min(f, chase));
        VectorSet(p->entstate.origin, at[0] - 100 + 100 * std::cos(a), at[1] + 100 * std::sin(a), 24);
        gi.linkentity(p);
        p->health = 100000;
        std::vector<float> before;
        for (const edict_s *c : crowd)
            before.insert(before.end(), c->entstate.origin, c->entstate.origin + 3);
        frame();
        for (size_t i = 0; i < crowd.size(); i++) {
            HashCreature(h, crowd[i]);
            moved += std::memcmp(&before[3 * i], crowd[i]->entstate.origin, sizeof(vec3_t)) != 0;
        }
        h.Put(holdrand);
    }
    // The crowd really ran (once round the player, most only turn and bite).
    EXPECT_GT(moved, static_cast<int>(crowd.size()) * (chase + stand) / 8);
    return h.h;
}

TEST_F(CrowdTest, ACrowdOfRatsPlaysOutFrameByFrameAsItAlwaysHas)
{
    const uint64_t got = Play({{"monster_rat", 100}}, 60, 240);
    EXPECT_EQ(got, 0xeea9f2f017ea306eull) << std::hex << "0x" << got;
}

TEST_F(CrowdTest, AMixedCrowdPlaysOutFrameByFrameAsItAlwaysHas)
{
    const uint64_t got = Play({{"monster_rat", 40},
                               {"monster_plagueElf", 30},
                               {"monster_assassin", 10},
                               {"monster_imp", 10},
                               {"monster_plague_ssithra", 10}},
                              150, 150);
    EXPECT_EQ(got, 0xde429a13cc6aa14aull) << std::hex << "0x" << got;
}

}  // namespace
