// The mutant ssithra on a forged room through the real server: its spawn,
// the fan of three exploding arrows and their bursts, the claw and the
// knock-down, the life meter that fills and then follows its health, that
// it never walks toward its enemy, a reflected arrow still its own, and its
// death.
#include "game/monster/kinds/m_mssithra_local.h"
#include "game/monster/kinds_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using nvtest::KindsTest;
using enum mssithra::Anim;

std::vector<edict_s *> Arrows()
{
    std::vector<edict_s *> out;
    for (int i = 0; i < globals.entity_count; i++)
        if (g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, "mssithra_Arrow"))
            out.push_back(&g_edicts[i]);
    return out;
}

const short *Meter() { return game.clients[0].ps.stats + STAT_LIFEBAR; }

class MssithraTest : public KindsTest {
protected:
    edict_s *Mutant(const vec3_t at, float yaw = 180)
    {
        StartKindsLevel({"+set", "skill", "1"});
        return Kind("monster_mssithra", at, yaw);
    }
};

TEST_F(MssithraTest, SpawnsAsABossWithItsHealthSizeAndLifeMeter)
{
    const vec3_t at = {300, 0, 8};
    edict_s     *m = Mutant(at);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->class_id, CID_MSSITHRA);
    EXPECT_EQ(m->health, MonsterHealth(2250));
    EXPECT_EQ(m->health_max, m->health);
    EXPECT_EQ(m->mass, 2000);
    EXPECT_EQ(m->eye_height, 88);
    EXPECT_TRUE(m->server_flags & SVF_BOSS);
    EXPECT_FLOAT_EQ(m->entstate.scale, 1.25f);
    EXPECT_TRUE(m->entstate.mesh_nodes[2].flags & MESH_NODE_HIDDEN);
    EXPECT_EQ(m->monsterinfo.post_think != nullptr, true);
    Frames(3);
    EXPECT_EQ(Meter()[0], 0) << "no meter without an enemy";
}

// At range it only ever shoots: fans of three arrows from one launch point,
// spread about one aim, which burst on the player.
TEST_F(MssithraTest, AtRangeItFiresFansOfThreeExplodingArrowsAndNeverWalks)
{
    const vec3_t at = {300, 0, 8};
    edict_s     *m = Mutant(at);
    ASSERT_NE(m, nullptr);
    Frames(2);
    const vec3_t player_at = {-300, 0, 24};
    edict_s     *p = Player(player_at);
    const vec3_t start = {m->entstate.origin[0], m->entstate.origin[1], 0};
    int          fans = 0, health = p->health, bursts = 0;
    for (int f = 0; f < 150; f++) {
        p->health = std::max(p->health, 50);
        health = std::max(health, 50);
        const std::vector<edict_s *> before = Arrows();
        G_RunFrame();
        std::vector<edict_s *> fan;
        for (edict_s *a : Arrows())
            if (std::find(before.begin(), before.end(), a) == before.end())
                fan.push_back(a);
        if (!fan.empty()) {
            ASSERT_EQ(fan.size(), 3u) << "a volley is three arrows";
            fans++;
            // They may have flown a step already: traced back by the same
            // time, they meet at one launch point.
            vec3_t dv, dp;
            VectorSubtract(fan[0]->velocity, fan[2]->velocity, dv);
            VectorSubtract(fan[0]->entstate.origin, fan[2]->entstate.origin, dp);
            const float t = VectorLength(dp) / std::max(VectorLength(dv), 1.0f);
            vec3_t      launch[3];
            for (int i = 0; i < 3; i++)
                VectorMA(fan[i]->entstate.origin, -t, fan[i]->velocity, launch[i]);
            for (int i = 1; i < 3; i++) {
                vec3_t gap;
                VectorSubtract(launch[i], launch[0], gap);
                EXPECT_LT(VectorLength(gap), 0.5f) << "one launch point";
            }
            for (edict_s *a : fan) {
                EXPECT_NEAR(VectorLength(a->velocity), 600, 1);
                EXPECT_EQ(a->owner, m);
                EXPECT_EQ(a->reflections_left, 8);
            }
            vec3_t l, r;
            VectorNormalize2(fan[0]->velocity, l);
            VectorNormalize2(fan[2]->velocity, r);
            EXPECT_LT(DotProduct(l, r), 0.999f) << "the fan spreads";
        }
        bursts += p->health < health;
        health = p->health;
    }
    EXPECT_GT(fans, 1) << "volleys";
    EXPECT_GT(bursts, 0) << "an arrow burst on the player";
    EXPECT_NE(m->anim_id, ANIM_RUN1) << "never the run move";
    const vec3_t end = {m->entstate.origin[0], m->entstate.origin[1], 0};
    vec3_t       d;
    VectorSubtract(end, start, d);
    EXPECT_LT(VectorLength(d), 1) << "it fought from where it stood";
}

// A player in reach is clawed for 40 and, now and then, knocked down.
TEST_F(MssithraTest, ItClawsAPlayerInReachAndSometimesKnocksHimDown)
{
    const vec3_t at = {0, 0, 8};
    edict_s     *m = Mutant(at, 180);
    ASSERT_NE(m, nullptr);
    Frames(2);
    const vec3_t player_at = {-80, 0, 24};
    edict_s     *p = Player(player_at);
    m->enemy = p;
    int claws = 0, knocked = 0;
    for (int i = 0; i < 60; i++) {
        p->health = 100;
        p->client->playerinfo.player_flags &= ~PLAYER_FLAG_KNOCKDOWN;
        QPostMessage(m, GMSG_MELEE, PRI_DIRECTIVE, nullptr);
        ProcessMessages(m);
        ASSERT_EQ(m->anim_id, ANIM_CLAW1);
        for (int f = 0; f < 6 && p->health == 100; f++)
            M_MoveFrame(m);
        EXPECT_EQ(p->health, 60);
        claws += p->health == 60;
        knocked += (p->client->playerinfo.player_flags & PLAYER_FLAG_KNOCKDOWN) != 0;
        m->monsterinfo.currframeindex = 0;
    }
    EXPECT_EQ(claws, 60);
    if (pe && pe->KnockDownPlayer) {
        EXPECT_GT(knocked, 0) << "one claw in six knocks down";
        EXPECT_LT(knocked, 40);
    }

    // Out of reach a melee order changes nothing.
    const vec3_t far = {-400, 0, 24};
    VectorCopy(far, p->entstate.origin);
    gi.linkentity(p);
    SetAnim(m, ANIM_IDLE1);
    QPostMessage(m, GMSG_MELEE, PRI_DIRECTIVE, nullptr);
    ProcessMessages(m);
    EXPECT_EQ(m->anim_id, ANIM_IDLE1);
}

// With an enemy the meter grows by 50 a post-think up to the full health,
// then shows the health left; death takes it down.
TEST_F(MssithraTest, TheLifeMeterFillsShowsTheHealthAndGoesAtDeath)
{
    const vec3_t at = {300, 0, 8};
    edict_s     *m = Mutant(at);
    ASSERT_NE(m, nullptr);
    Frames(2);
    const vec3_t player_at = {-300, 0, 24};
    edict_s     *p = Player(player_at);
    m->enemy = p;
    int last = 0;
    for (int f = 0; f < 10; f++) {
        G_RunFrame();
        EXPECT_GE(Meter()[0], last) << "it grows";
        last = Meter()[0];
        if (last > 0) {  // the first fill shows nothing of nothing
            EXPECT_EQ(Meter()[4], 100) << "filling, it shows full";
        }
    }
    FramesUntil([&] { return m->dmg >= m->health_max; }, 100);
    m->health = m->health_max / 2;
    Frames(2);
    EXPECT_EQ(Meter()[0], m->health_max / 16);
    EXPECT_EQ(Meter()[4], 50);

    Hurt(m, m->health + 10);
    EXPECT_EQ(m->anim_id, ANIM_DEATH1);
    EXPECT_EQ(m->dead_state, 2);
    EXPECT_EQ(Meter()[0], 0) << "taken down";
    EXPECT_EQ(m->monsterinfo.post_think, nullptr);
    FramesUntil([&] { return (m->entity_flags & FL_CORPSE) != 0; }, 60);
    EXPECT_TRUE(m->entity_flags & FL_CORPSE) << "the death move ends in the corpse";
    const int anim = m->anim_id;
    Hurt(m, 10);
    EXPECT_EQ(m->anim_id, anim) << "no second death";
}

// An arrow turned back by a reflecting creature is a new arrow that still
// belongs to the mutant, with one reflection less.
TEST_F(MssithraTest, AReflectedArrowIsStillItsOwn)
{
    const vec3_t at = {300, 0, 8};
    edict_s     *m = Mutant(at);
    ASSERT_NE(m, nullptr);
    Frames(2);
    const vec3_t player_at = {-300, 0, 24}, shield_at = {0, 0, 110};
    edict_s     *p = Player(player_at);
    edict_s     *shield = Thing(PHYSICSTYPE_NONE, shield_at, 60);
    shield->server_flags |= SVF_MONSTER | SVF_REFLECTS;
    shield->takedamage = 1;
    m->enemy = p;
    edict_s *reflected = nullptr;
    FramesUntil(
        [&] {
            for (edict_s *a : Arrows())
                if (a->reflections_left == 7)
                    reflected = a;
            return reflected != nullptr;
        },
        150);
    ASSERT_NE(reflected, nullptr) << "no arrow was turned back";
    EXPECT_EQ(reflected->owner, m);
}

}  // namespace
