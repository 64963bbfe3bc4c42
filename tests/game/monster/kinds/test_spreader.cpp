// The plague spreader on a forged room through the real server: its spawn,
// the mist clouds ticking, shrinking and weakening (drifting or riding an
// entity), the grenade's bounce, burst and gas, the duck, every part a hit
// takes off, the deaths, and the burst tank's flight up through the sky and
// its fall onto what lies below.
#include "game/monster/kinds/m_spreader_local.h"
#include "game/monster/kinds_fixture.h"

#include <cmath>
#include <vector>

namespace {

using nvtest::KindsTest;
using namespace spreader;

bool Hidden(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN; }
bool DamagedNode(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & MESH_NODE_OWN_SKIN; }

int Count(const char *classname)
{
    int n = 0;
    for (int i = 0; i < globals.entity_count; i++)
        n += g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, classname);
    return n;
}

class SpreaderTest : public KindsTest {
protected:
    // A living target of flesh standing with its centre at `centre`.
    edict_s *Victim(const vec3_t centre)
    {
        const vec3_t feet = {centre[0], centre[1], centre[2] - 4};
        edict_s     *p = Player(feet);
        p->materialtype = MAT_FLESH;
        return p;
    }

    edict_s *Spreader(const vec3_t at, float yaw = 0, unsigned flags = 0)
    {
        edict_s *s = Kind("monster_spreader", at, yaw, flags);
        EXPECT_NE(s, nullptr);
        return s;
    }
};

TEST_F(SpreaderTest, ASpreaderSpawnsRaisedWithItsBoxHealthAndNoGrenadeInHand)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->class_id, CID_SPREADER);
    EXPECT_EQ(s->health, MonsterHealth(200));
    EXPECT_EQ(s->health_max, s->health);
    EXPECT_EQ(s->mass, 275);
    EXPECT_EQ(s->materialtype, MAT_FLESH);
    EXPECT_FLOAT_EQ(s->entstate.origin[2], at[2] + 40);
    EXPECT_FLOAT_EQ(s->box_min[2], -40);
    EXPECT_FLOAT_EQ(s->box_max[2], 24);
    EXPECT_EQ(s->eye_height, 36);
    EXPECT_TRUE(Hidden(s, NODE_GRENADE));
    EXPECT_FALSE(Hidden(s, NODE_TANK1));
    EXPECT_TRUE(s->monsterinfo.ai_mood_flags & MOODF_PREDICT);
    EXPECT_FLOAT_EQ(s->monsterinfo.min_melee_range, 24);
    Frames(2);
    EXPECT_EQ(s->anim_id, ANIM_IDLE1);

    // The map's walking flag becomes the framework's wander flag.
    const vec3_t at2 = {200, 0, 8};
    edict_s     *w = Spreader(at2, 0, 4);
    EXPECT_EQ(w->spawnflags & (4 | MSF_WANDER), MSF_WANDER);
    Frames(1);
    EXPECT_EQ(w->anim_id, ANIM_WALK1);
}

// Each tick hurts living flesh in reach by the damage, less towards the
// edge; the cloud then shrinks and weakens and is gone when either runs out
// or its time is up.
TEST_F(SpreaderTest, AMistHurtsEachTickShrinkingAndWeakeningUntilItVanishes)
{
    StartKindsLevel();
    struct row_s {
        const char      *what;
        int              damage;
        float            damage_decrease, radius, radius_decrease, lifetime, distance;
        std::vector<int> per_tick;  // then gone
    } rows[] = {
        {"weakening by one", 3, 1, 100, 0, 10, 25, {2, 1, 1}},
        {"less towards the edge as it shrinks", 10, 0, 100, 25, 10, 40, {6, 5, 2, 0}},
        {"one point at the edge whatever the reach", 1, 0, 60, 20, 10, 30, {1, 1, 0}},
        {"radius one is spent in one tick", 1, 0, 1, 1, 10, 0, {1}},
        {"its time runs out first", 1, 0, 60, 1, 0.35f, 0, {1, 1, 1, 0}},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t centre = {0, 0, 100}, at = {r.distance, 0, 100};
        edict_s     *p = Victim(at);
        const vec3_t still = {0, 0, 0};
        edict_s *mist = RadiusDamageEnt(g_edicts, g_edicts, r.damage, r.damage_decrease, r.radius, r.radius_decrease,
                                        0x4020, r.lifetime, 0.1f, centre, still, 0);
        EXPECT_STREQ(mist->classname, "plague_mist");
        // A tick is seen by what it did: hurt, shrank, weakened or ended.
        std::vector<int> seen;
        for (int n = 0; n < 40 && mist->in_use && mist->think == GenericRadiusDamageEntThink; n++) {
            const int   before = p->health, dmg = mist->dmg;
            const float radius = mist->damage_radius;
            G_RunFrame();
            if (mist->think != GenericRadiusDamageEntThink || mist->dmg != dmg || mist->damage_radius != radius)
                seen.push_back(before - p->health);
        }
        Frames(2);
        EXPECT_EQ(seen, r.per_tick);
        EXPECT_FALSE(mist->in_use) << "the cloud is gone";
    }
}

TEST_F(SpreaderTest, AMistSparesItsOwnerCreaturesNotOfFleshAndTheDead)
{
    StartKindsLevel();
    const vec3_t centre = {0, 0, 100}, still = {0, 0, 0};
    const vec3_t at_owner = {-40, 0, 100}, at_stone = {40, 0, 100}, at_dead = {0, 40, 100};
    edict_s     *owner = Thing(PHYSICSTYPE_NONE, at_owner, 16);
    edict_s     *stone = Thing(PHYSICSTYPE_NONE, at_stone, 16);
    edict_s     *dead = Thing(PHYSICSTYPE_NONE, at_dead, 16);
    for (edict_s *e : {owner, stone, dead}) {
        e->takedamage = 1;
        e->health = 50;
        e->materialtype = MAT_FLESH;
    }
    stone->materialtype = MAT_STONE;
    dead->health = -5;
    RadiusDamageEnt(owner, owner, 5, 0, 100, 0, 0x4020, 1, 0.1f, centre, still, 0);
    Frames(8);
    EXPECT_EQ(owner->health, 50);
    EXPECT_EQ(stone->health, 50);
    EXPECT_EQ(dead->health, -5);
}

// The frame's offset is turned to the spreader's facing, and the cloud
// drifts on the way it faces; a spreader without its left arm sprays only
// as it charges.
TEST_F(SpreaderTest, ASprayLeavesACloudAtItsHandDriftingTheWayItFaces)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at, 90);
    Frames(2);
    s->entstate.angles[YAW] = 90;
    spreader_mist(s, 14.59f, -0.96f, 16);
    edict_s *m = Named("plague_mist");
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->entstate.origin[0], s->entstate.origin[0] + 0.96f, 0.01f);
    EXPECT_NEAR(m->entstate.origin[1], s->entstate.origin[1] + 14.59f, 0.01f);
    EXPECT_NEAR(m->entstate.origin[2], s->entstate.origin[2] + 16, 0.01f);
    EXPECT_NEAR(m->velocity[0], 0, 0.01f);
    EXPECT_NEAR(m->velocity[1], 200, 0.01f);
    EXPECT_GT(s->monsterinfo.attack_ready_time, level.time);
    const float y = m->entstate.origin[1];
    Frames(3);
    EXPECT_NEAR(m->entstate.origin[1], y + 60, 1) << "drifts at 200 units a second";

    s->monsterinfo.aiflags |= AIF_NOMELEE;
    const int clouds = Count("plague_mist");
    spreader_mist(s, 14.59f, -0.96f, 16);
    EXPECT_EQ(Count("plague_mist"), clouds);
    spreader_mist_fast(s, 76, 5, 16);
    EXPECT_EQ(Count("plague_mist"), clouds + 1);
}

// A cloud riding an entity keeps its offset along the entity's facing, stays
// put while the entity sits at the world's origin, and ends with it: a freed
// slot, even one handed out again, is never followed.
TEST_F(SpreaderTest, ARidingMistFollowsItsEntityAndEndsWhenItIsFreed)
{
    StartKindsLevel();
    const vec3_t at = {100, 0, 100}, offset = {-12, 0, 20};
    edict_s     *ride = Thing(PHYSICSTYPE_NONE, at);
    ride->entstate.angles[YAW] = 90;
    edict_s *mist = RadiusDamageEnt(ride, ride, 1, 0, 50, 0, 0x4020, 10, 0.1f, at, offset, 1);
    EXPECT_NEAR(mist->entstate.origin[0], 100, 0.01f);
    EXPECT_NEAR(mist->entstate.origin[1], -12, 0.01f) << "behind it, facing +y";
    EXPECT_NEAR(mist->entstate.origin[2], 120, 0.01f);

    ride->entstate.origin[0] = 200;
    gi.linkentity(ride);
    Frames(1);
    EXPECT_NEAR(mist->entstate.origin[0], 200, 0.01f);

    VectorClear(ride->entstate.origin);
    gi.linkentity(ride);
    Frames(1);
    EXPECT_NEAR(mist->entstate.origin[0], 200, 0.01f) << "an entity at the world's origin is not followed";

    // Freed, and its slot given to another entity at once.
    G_FreeEdict(ride);
    G_InitEdict(ride);
    ride->classname = const_cast<char *>("test_thing");
    VectorSet(ride->entstate.origin, -300, -300, 50);
    gi.linkentity(ride);
    Frames(1);
    EXPECT_NEAR(mist->entstate.origin[0], 200, 0.01f) << "the new entity in the slot is not followed";
    EXPECT_NE(mist->think, GenericRadiusDamageEntThink) << "the cloud ended with its rider";
    Frames(2);
    EXPECT_FALSE(mist->in_use);
}

// A thrown grenade bounces off walls, bursts on the floor and then gasses
// everything near it in sight for 2.9 s, one point a tenth of a second,
// sparing spreaders; then it is gone.
TEST_F(SpreaderTest, AGrenadeBouncesOffAWallBurstsOnTheFloorAndGassesAllButSpreaders)
{
    StartKindsLevel();
    const vec3_t at = {-200, 0, 8};
    edict_s     *s = Spreader(at);
    Frames(2);
    const vec3_t player_at = {150, 0, 28};
    edict_s     *p = Victim(player_at);
    s->enemy = p;
    spreader_toss_grenade(s);
    edict_s *g = Named("spreader_grenade");
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(s->delay, 5);
    EXPECT_EQ(g->owner, s);
    EXPECT_GT(g->velocity[0], 0) << "thrown toward the player";
    EXPECT_GT(g->velocity[2], 0);
    // The thrower gone, its gas still works; nobody else hunts the player.
    G_FreeEdict(s);
    p->entity_flags |= FL_NOTARGET;

    // Sent straight at a wall first: it bounces on, still a grenade.
    VectorSet(g->entstate.origin, 450, 0, 200);
    VectorSet(g->velocity, 600, 0, 0);
    gi.linkentity(g);
    for (int n = 0; n < 2; n++)
        G_RunFrame();
    EXPECT_EQ(g->dmg, 40) << "a wall does not burst it";
    EXPECT_NE(g->entstate.modelindex, 0);

    // Then onto the floor by the player, where it bursts.
    VectorSet(g->entstate.origin, 150, 40, 60);
    VectorSet(g->velocity, 0, 0, -300);
    gi.linkentity(g);
    const vec3_t other_at = {110, 20, 8};
    edict_s     *other = Spreader(other_at);
    Frames(1);
    const int other_health = other->health;
    played.clear();
    EXPECT_LT(FramesUntil([&] { return g->dmg == 1; }, 20), 20) << "never burst";
    EXPECT_EQ(g->entstate.modelindex, 0);
    Frames(1);
    EXPECT_EQ(Played(g, "monsters/spreader/gasbomb.wav"), 1);

    p->health = 100;
    int ticks = 0;
    for (int n = 0; n < 40 && g->in_use; n++) {
        const int before = p->health;
        G_RunFrame();
        if (p->health < before) {
            EXPECT_EQ(before - p->health, 1);
            ticks++;
        }
    }
    EXPECT_GE(ticks, 25);
    EXPECT_LE(ticks, 30);
    EXPECT_EQ(other->health, other_health) << "spreaders stand in gas unharmed";
    Frames(2);
    EXPECT_FALSE(g->in_use && g->classname && !strcmp(g->classname, "spreader_grenade")) << "gone after its gas";
}

TEST_F(SpreaderTest, AGrenadeLeftWithoutATargetIsNotThrown)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at);
    Frames(2);
    s->enemy = nullptr;
    spreader_toss_grenade(s);
    EXPECT_EQ(Count("spreader_grenade"), 0);
}

// Under a shot at the head it always may duck; the legs it never ducks for.
TEST_F(SpreaderTest, ASpreaderDucksUnderAShotAtItsHeadButNotAtItsLegs)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at);
    Frames(2);
    for (int n = 0; n < 60; n++) {
        QPostMessage(s, GMSG_EVADE, PRI_DIRECTIVE, "eif", g_edicts, 8, 0.5f);
        ProcessMessages(s);
    }
    EXPECT_FLOAT_EQ(s->box_max[2], 24) << "never for the legs";

    bool ducked = false;
    for (int n = 0; n < 60 && !ducked; n++) {
        QPostMessage(s, GMSG_EVADE, PRI_DIRECTIVE, "eif", g_edicts, 1, 0.5f);
        ProcessMessages(s);
        ducked = s->anim_id == ANIM_DUCKDOWN;
    }
    ASSERT_TRUE(ducked);
    EXPECT_FLOAT_EQ(s->box_max[2], 0);
    EXPECT_EQ(s->eye_height, 0);
    EXPECT_NEAR(DuckUntil(s), level.time + 0.5f, 0.01f);

    // It stands up again once the shot has passed, with room above it.
    EXPECT_LT(FramesUntil([&] { return s->box_max[2] > 0; }, 60), 60);
    EXPECT_FLOAT_EQ(s->box_max[2], 24);
    EXPECT_EQ(s->eye_height, 16);
}

// Blows far above what life is left pass every roll: a cutting blow takes
// the part, a plain one marks it.
TEST_F(SpreaderTest, HitsTakeOffHeadAndArmsAndMarkTheRest)
{
    StartKindsLevel();
    constexpr int CUT = 0x10;
    struct row_s {
        const char *what;
        int         location, node;
        bool        hidden, damaged, dies;
        unsigned    flags;  // AI flags set afterwards
    } rows[] = {
        {"head, cutting", hl_Head | CUT, NODE_HEAD, true, false, true, 0},
        {"head, plain", hl_Head, NODE_HEAD, false, true, false, 0},
        {"left arm, cutting", hl_ArmUpperLeft | CUT, NODE_LARM, true, false, false, AIF_NOMELEE},
        {"left arm, plain", hl_ArmLowerLeft, NODE_LARM, false, true, false, 0},
        {"right arm, cutting", hl_ArmLowerRight | CUT, NODE_RARM, true, false, false, AIF_NOMISSILE},
        {"left leg", hl_LegUpperLeft | CUT, NODE_LLEG, false, true, false, 0},
        {"right leg", hl_LegLowerRight, NODE_RLEG, false, true, false, 0},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 8};
        edict_s     *s = Spreader(at);
        Frames(2);
        s->health = 40;
        M_ShowNode(s, NODE_GRENADE);
        s->monsterinfo.dismember(s, 5000, r.location);
        ProcessMessages(s);
        EXPECT_EQ(Hidden(s, r.node), r.hidden);
        EXPECT_EQ(DamagedNode(s, r.node), r.damaged);
        if (r.damaged) {
            EXPECT_EQ(s->entstate.mesh_nodes[r.node].skin, int(s->entstate.skinnum) + 1);
        }
        EXPECT_EQ(s->health <= 0, r.dies);
        EXPECT_EQ(s->monsterinfo.aiflags & (AIF_NOMELEE | AIF_NOMISSILE | AIF_COWARD), r.flags);
        EXPECT_EQ(Hidden(s, NODE_GRENADE), r.dies || (r.node == NODE_RARM && r.hidden))
            << "the grenade goes with its hand, or is put away as it dies";
        G_FreeEdict(s);
    }

    // Both arms gone leaves it a coward and nothing else.
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at);
    Frames(2);
    s->health = 40;
    s->monsterinfo.dismember(s, 5000, hl_ArmUpperLeft | CUT);
    s->monsterinfo.dismember(s, 5000, hl_ArmUpperRight | CUT);
    EXPECT_EQ(s->monsterinfo.aiflags & (AIF_NOMELEE | AIF_NOMISSILE | AIF_COWARD), AIF_NOMELEE | AIF_COWARD);

    // Outside the body nothing happens.
    const unsigned flags = s->monsterinfo.aiflags;
    s->monsterinfo.dismember(s, 5000, 18 | CUT);
    s->monsterinfo.dismember(s, 5000, 0);
    EXPECT_EQ(s->monsterinfo.aiflags, flags);
}

// The tank bursts one time in four from the back; with no life left it is
// only thrown off.
TEST_F(SpreaderTest, ABurstTankTakesALivingSpreaderUpAndOnlyFallsOffACorpse)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at);
    Frames(2);
    s->health = 40;
    for (int n = 0; n < 200 && !Hidden(s, NODE_TANK1); n++)
        s->monsterinfo.dismember(s, 5000, hl_TorsoBack);
    ASSERT_TRUE(Hidden(s, NODE_TANK1)) << "never burst";
    for (int node = NODE_TANK1; node <= NODE_TANK4; node++)
        EXPECT_TRUE(Hidden(s, node)) << node;
    EXPECT_EQ(s->movetype, PHYSICSTYPE_FLY);
    EXPECT_EQ(s->anim_id, ANIM_FLY);
    EXPECT_EQ(s->msgHandler, DeadMsgHandler);
    EXPECT_GE(s->velocity[2], 150);
    EXPECT_TRUE(s->server_flags & SVF_ALWAYS_SEND);
    EXPECT_GE(std::fabs(s->angle_velocity[YAW]), 200);
    EXPECT_EQ(Count("plague_mist"), 1) << "a cloud rides the jet";

    const vec3_t at2 = {200, 0, 8};
    edict_s     *corpse = Spreader(at2);
    Frames(2);
    corpse->health = -5;
    for (int n = 0; n < 200 && !Hidden(corpse, NODE_TANK1); n++)
        corpse->monsterinfo.dismember(corpse, 5000, hl_TorsoBack);
    ASSERT_TRUE(Hidden(corpse, NODE_TANK1));
    EXPECT_EQ(corpse->movetype, PHYSICSTYPE_STEP) << "no take-off";
    EXPECT_NE(corpse->anim_id, ANIM_FLY);
}

TEST_F(SpreaderTest, ASpreaderDiesInPlaceOrIsHurledByHowFarItsHealthFell)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        int         health_after, anim;  // -1 none
        bool        bursts;
    } rows[] = {
        {"killed plainly", -5, ANIM_DEATH2, false},
        {"killed at -11", -11, ANIM_DEATH1_GO, false},
        {"killed at -80: hurled, and bursts", -80, ANIM_DEATH1_GO, true},
        {"killed at -81", -81, -1, true},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 8};
        edict_s     *s = Spreader(at);
        Frames(2);
        const int anim_before = s->anim_id;
        played.clear();
        Hurt(s, s->health - r.health_after, DMGF_NO_KNOCKBACK | DMGF_NO_BLOOD);
        EXPECT_EQ(s->dead_state, 2);
        EXPECT_EQ(s->msgHandler, DeadMsgHandler);
        EXPECT_EQ(s->think == BecomeDebris, r.bursts);
        EXPECT_EQ(s->anim_id, r.anim < 0 ? anim_before : r.anim);
        EXPECT_EQ(Played(s, "monsters/spreader/death.wav"), r.anim < 0 ? 0 : 1);
        if (r.anim == ANIM_DEATH1_GO) {
            EXPECT_GE(s->velocity[2], 150);
            EXPECT_LE(s->velocity[2], 250);
        }
        if (!r.bursts) {
            EXPECT_LT(FramesUntil([&] { return s->think == nullptr; }, 100), 100) << "never came to rest";
            EXPECT_TRUE(s->entstate.effect_flags & EF_CORPSE);
        }
        G_FreeEdict(s);
    }
}

// Killed by its own crash the spreader's death has no message, and so no
// killer to be thrown away from: it flies on along its own way.
TEST_F(SpreaderTest, ADeathWithoutAMessageHurlsItAlongItsOwnWay)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at);
    Frames(2);
    s->health = -30;
    VectorSet(s->velocity, 0, 100, 0);
    spreader_death(s, nullptr);
    EXPECT_EQ(s->anim_id, ANIM_DEATH1_GO);
    EXPECT_NEAR(s->velocity[1], 300, 0.01f);
    EXPECT_NEAR(s->velocity[0], 0, 0.01f);
    EXPECT_GE(s->velocity[2], 150);
    EXPECT_NEAR(s->ideal_yaw, 270, 0.01f) << "facing back the way it came";
}

// Under a closed ceiling the jet dashes it against the stone.
TEST_F(SpreaderTest, ARisingSpreaderThatHitsTheCeilingBurstsItsHeadAndDies)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at);
    Frames(2);
    spreaderTakeOff(s);
    EXPECT_LT(FramesUntil([&] { return s->health <= 0; }, 60), 60) << "never struck the ceiling";
    EXPECT_TRUE(Hidden(s, NODE_HEAD));
    EXPECT_EQ(s->dead_state, 2);
    EXPECT_TRUE(s->anim_id == ANIM_DEATH2 || s->anim_id == ANIM_DEATH1_GO) << s->anim_id;
    EXPECT_LT(FramesUntil([&] { return s->think == nullptr; }, 200), 200) << "a corpse";
}

// A room open to the sky.
class SpreaderSkyTest : public SpreaderTest {
protected:
    std::string RoomSource() const override
    {
        std::string walls = forge::BoxBrush({-528, -528, -16}, {528, 528, 0}, "demo/floor") +
                            forge::BoxBrush({-528, -528, 0}, {-512, 528, 384}) +
                            forge::BoxBrush({512, -528, 0}, {528, 528, 384}) +
                            forge::BoxBrush({-512, -528, 0}, {512, -512, 384}) +
                            forge::BoxBrush({-512, 512, 0}, {512, 528, 384}) +
                            forge::BoxBrush({-528, -528, 384}, {528, 528, 400}, "demo/sky", 0, SURF_SKY);
        return forge::Entity({{"classname", "worldspawn"}}, walls) +
               forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 16"}});
    }
};

// Up through the sky to its height, a pause there, the fall back through
// the void until it is in the open, and a burst on what it lands on.
TEST_F(SpreaderSkyTest, ABurstTankFliesUpThroughTheSkyThenFallsBackAndBurstsOnWhatItHits)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *s = Spreader(at);
    Frames(2);
    const vec3_t below = {0, 0, 0};
    edict_s     *p = Victim(below);
    p->entstate.origin[2] = 0;
    p->health = 1000;
    gi.linkentity(p);
    VectorSet(s->entstate.origin, 0, 0, 200);
    gi.linkentity(s);
    spreaderTakeOff(s);

    EXPECT_LT(FramesUntil([&] { return s->movetype == PHYSICSTYPE_NOCLIP; }, 60), 60) << "never passed the sky";
    EXPECT_GT(s->entstate.origin[2], 300);
    EXPECT_GT(s->health, 0) << "the sky does not hurt it";

    EXPECT_LT(FramesUntil([&] { return s->movetype == PHYSICSTYPE_NONE; }, 200), 200) << "never stopped";
    EXPECT_GT(s->entstate.origin[2], FLIGHT_CEILING);
    const float top = s->entstate.origin[2];
    Frames(10);
    EXPECT_FLOAT_EQ(s->entstate.origin[2], top) << "hangs still";

    EXPECT_LT(FramesUntil([&] { return s->movetype == PHYSICSTYPE_NOCLIP; }, 40), 40) << "never dropped";
    EXPECT_EQ(s->anim_id, ANIM_FDIE);
    EXPECT_LE(s->velocity[2], -200);

    EXPECT_LT(FramesUntil([&] { return s->movetype == PHYSICSTYPE_STEP; }, 300), 300) << "never back in the open";
    EXPECT_LT(s->entstate.origin[2] + s->box_max[2], 384);
    EXPECT_EQ(s->solid, SOLID_BBOX);

    const int health = p->health;
    EXPECT_LT(FramesUntil([&] { return s->think == BecomeDebris || !s->in_use; }, 100), 100) << "never burst";
    EXPECT_LT(p->health, health) << "the body bursts on what it lands on";
    Frames(3);
    EXPECT_FALSE(s->in_use && s->class_id == CID_SPREADER && s->health > -1000);
}

}  // namespace
