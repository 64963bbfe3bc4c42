// The rat and the giant rat on a forged room through the real server: their
// spawns; waking, running at the player and biting for their damage; being
// crushed from above; pain and flight; the death moves and the gibbing by how
// far below zero the health fell.
#include "game/monster/kinds/m_rat_local.h"
#include "game/monster/kinds_fixture.h"

#include <cmath>
#include <set>

namespace {

using nvtest::KindsTest;
using namespace rat;

TEST_F(KindsTest, RatsSpawnWithTheirHealthBoxAndFirstOrder)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        void (*spawn)(edict_s *);
        const char *classname;
        unsigned    flags;
        float       scale;
        int         health, mass;
        float       want_scale;
        int         first_anim_min, first_anim_max;  // the idle it starts in
    } rows[] = {
        {"rat", nullptr, "monster_rat", 0, 0, 10, 10, 1, ANIM_STAND1, ANIM_STAND8},
        {"eating rat", nullptr, "monster_rat", SF_EATING, 0, 10, 10, 1, ANIM_EAT1, ANIM_EAT3},
        {"giant rat", nullptr, "monster_rat_giant", 0, 1.5f, 40, 20, 2, ANIM_STAND1, ANIM_STAND8},
    };
    float y = -300;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, y += 120, 8};
        edict_s     *e = G_Spawn();
        e->classname = const_cast<char *>(r.classname);
        VectorCopy(at, e->entstate.origin);
        e->spawnflags = r.flags;
        e->entstate.scale = r.scale;
        if (r.spawn) {
            e->class_id = CID_RAT;
            r.spawn(e);
        } else {
            ED_CallSpawn(e);
        }
        ASSERT_TRUE(e->in_use);
        EXPECT_EQ(e->health, MonsterHealth(r.health));
        EXPECT_EQ(e->mass, r.mass);
        EXPECT_FLOAT_EQ(e->entstate.scale, r.want_scale);
        EXPECT_TRUE(VectorCompare(e->box_min, std::array<float, 3>{-8, -8, 0}.data()));
        EXPECT_TRUE(VectorCompare(e->box_max, std::array<float, 3>{8, 8, 16}.data()));
        EXPECT_EQ(e->monsterinfo.misc_index, -1) << "support not yet counted";
        Frames(2);
        EXPECT_GE(e->anim_id, r.first_anim_min);
        EXPECT_LE(e->anim_id, r.first_anim_max);
    }
}

// A lone rat only watches a player farther than 150 units and forgets him;
// nearer, or with two others beside it, it runs at him and bites: a rat for
// 1, a giant rat for 2 to 4.
TEST_F(KindsTest, ARatWakesRunsAtThePlayerAndBitesForItsDamage)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        bool        giant;
        int         pack;
        float       dist;
        int         least, most;  // 0: it does not attack
    } rows[] = {
        {"lone rat, far", false, 1, 250, 0, 0},
        {"lone rat, near", false, 1, 120, 1, 1},
        {"pack of three, far", false, 3, 250, 1, 3},  // bites in one frame add up
        {"giant rat, near", true, 1, 120, 2, 4},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<edict_s *> rats;
        for (int i = 0; i < r.pack; i++) {
            const vec3_t at = {-r.dist, float(i * 24 - (r.pack - 1) * 12), 8};
            rats.push_back(r.giant ? Kind("monster_rat_giant", at, 0) : Kind("monster_rat", at, 0));
            ASSERT_NE(rats.back(), nullptr);
        }
        edict_s *rat = rats[0];
        Frames(3);
        const vec3_t player_at = {0, 0, 24};
        edict_s     *p = Player(player_at);
        p->health = 1000;
        std::set<int> bites;
        int           health = p->health;
        for (int n = 0; n < 300 && bites.size() < 6; n++) {
            G_RunFrame();
            if (p->health != health) {
                bites.insert(health - p->health);
                health = p->health;
            }
        }
        if (!r.least) {
            EXPECT_TRUE(bites.empty()) << "it bit from " << *bites.begin();
            EXPECT_EQ(rat->enemy, nullptr) << "it forgot the player";
        } else {
            ASSERT_FALSE(bites.empty()) << "never bit";
            EXPECT_GE(*bites.begin(), r.least);
            EXPECT_LE(*bites.rbegin(), r.most);
            EXPECT_GT(Played(rat, "monsters/rat/meleehit1.wav"), 0);
        }
        for (edict_s *e : rats)
            G_FreeEdict(e);
        p->in_use = false;
        gi.unlinkentity(p);
        Frames(1);
    }
}

TEST_F(KindsTest, WhatLandsOnARatCrushesItAndWhatWalksIntoItDoesNot)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *rat = Kind("monster_rat", at);
    ASSERT_NE(rat, nullptr);
    Frames(3);
    struct row_s {
        const char *what;
        float       feet;  // the player's box bottom above the rat's top
        bool        hurt;
    } rows[] = {{"lands on it", 0, true}, {"stands above it", 4, true}, {"walks into it", -8, false}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t player_at = {0, 0, rat->entstate.origin[2] + rat->box_max[2] + 24 + r.feet};
        edict_s     *p = Player(player_at);
        VectorSet(p->velocity, 0, 0, -200);
        const int before = rat->health = 100;
        rat->touch(rat, p, nullptr, nullptr);
        if (r.hurt) {
            EXPECT_GE(before - rat->health, 4);
            EXPECT_LE(before - rat->health, 5);
        } else {
            EXPECT_EQ(rat->health, before);
        }
    }
}

TEST_F(KindsTest, AHurtRatSquealsAndSometimesFleesAndAGiantRatNever)
{
    StartKindsLevel();
    int fled = 0, tries = 40;
    for (int i = 0; i < tries; i++) {
        const vec3_t at = {-200.0f + float(i % 8) * 50, -300.0f + float(i / 8) * 100, 8};
        edict_s     *rat = Kind("monster_rat", at);
        ASSERT_NE(rat, nullptr);
        Frames(2);
        rat->health = 1000;
        rat->pain_time = 0;
        Hurt(rat, 1);
        EXPECT_EQ(rat->anim_id, ANIM_PAIN1);
        if (rat->monsterinfo.aiflags & AIF_FLEEING) {
            fled++;
            EXPECT_GE(rat->monsterinfo.flee_until, level.time + 3);
            EXPECT_LE(rat->monsterinfo.flee_until, level.time + 7);
        }
        G_FreeEdict(rat);
    }
    EXPECT_GT(fled, 5) << "about half flee";
    EXPECT_LT(fled, tries - 5);

    const vec3_t at = {0, 0, 8};
    edict_s     *giant = Kind("monster_rat_giant", at, 0);
    Frames(2);
    for (int i = 0; i < 20; i++) {
        giant->health = 1000;
        Hurt(giant, 1);
        EXPECT_FALSE(giant->monsterinfo.aiflags & AIF_FLEEING);
    }
}

// Killed, a rat cries and plays the death by how far its health fell; at
// -40 or below it always bursts, above -20 never.
TEST_F(KindsTest, AKilledRatDiesByHowFarItsHealthFellOrBursts)
{
    StartKindsLevel();
    struct row_s {
        int  health_after;
        int  anim;  // -1 gibbed
        bool cry;
    } rows[] = {{-5, ANIM_DEATH2, true}, {-19, ANIM_DEATH2, true}, {-40, -1, false}, {-90, -1, false}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.health_after);
        const vec3_t at = {0, 0, 8};
        edict_s     *rat = Kind("monster_rat", at);
        ASSERT_NE(rat, nullptr);
        Frames(2);
        played.clear();
        Hurt(rat, rat->health - r.health_after, DMGF_NO_KNOCKBACK | DMGF_NO_BLOOD);
        if (r.anim < 0) {
            EXPECT_GT(Played(rat, "monsters/rat/gib.wav"), 0);
            EXPECT_EQ(rat->entstate.modelindex, 0) << "burst into debris";
            EXPECT_EQ(rat->solid, SOLID_NOT);
            continue;
        }
        EXPECT_EQ(rat->anim_id, r.anim);
        EXPECT_EQ(rat->dead_state, 2);
        Frames(1);
        EXPECT_EQ(Played(rat, "monsters/rat/death1.wav"), 1);
        Frames(12);
        EXPECT_TRUE(rat->in_use) << "the body stays to settle";
        EXPECT_EQ(rat->think, nullptr);
        G_FreeEdict(rat);
    }
}

// The leaping bite comes between 50 and 150 units with the enemy straight
// ahead and the bite timer run out; nearer, the rat runs.
TEST_F(KindsTest, ARatLeapsAtAnEnemyAHundredUnitsAheadAndRunsAtOneCloser)
{
    StartKindsLevel();
    struct row_s {
        float dist;
        int   anim;
    } rows[] = {{100, ANIM_MELEE2}, {40, ANIM_RUN1}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.dist);
        const vec3_t at = {-200, 0, 8}, player_at = {-200 + r.dist, 0, 24};
        edict_s     *rat = Kind("monster_rat", at);
        Frames(2);
        edict_s *p = Player(player_at);
        rat->enemy = p;
        rat->monsterinfo.attack_ready_time = 0;
        QPostMessage(rat, GMSG_RUN, PRI_DIRECTIVE, nullptr);
        ProcessMessages(rat);
        EXPECT_EQ(rat->anim_id, r.anim);
        G_FreeEdict(rat);
    }
}

}  // namespace
