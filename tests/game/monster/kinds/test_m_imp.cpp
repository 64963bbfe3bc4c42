// The imp on a forged room through the real server: its spawn and flight,
// perching until its enemy is near or behind it, keeping its distance,
// throwing fireballs (their hit, their reflection and their fizzle in
// water), dodging its enemy's shots, diving and striking, the impacts that
// spare it, and its pain and death.
#include "game/monster/kinds_fixture.h"

#include <cmath>
#include <string>

namespace {

using nvtest::KindsTest;

enum {
    IMP_DIE1,
    IMP_FLY1,
    IMP_FLYBACK,
    IMP_HOVER1,
    IMP_FIREBALL,
    IMP_DIVE_GO,
    IMP_DIVE_LOOP,
    IMP_DIVE_END,
    IMP_DIVE_OUT,
    IMP_PAIN1,
    IMP_TUMBLE,
    IMP_PERCH,
    IMP_TAKEOFF,
    IMP_DUP,
    IMP_DDOWN,
};

const animmove_s *ImpMove(int anim) { return classStatics[CID_IMP].resInfo->animations[anim]; }

class ImpTest : public KindsTest {
protected:
    edict_s *Imp(const vec3_t at, float yaw = 0, unsigned flags = 0)
    {
        edict_s *imp = Kind("monster_imp", at, yaw, flags);
        EXPECT_NE(imp, nullptr);
        return imp;
    }

    // A player hanging in the air at `at`, with health to spare.
    edict_s *Target(const vec3_t at)
    {
        edict_s *p = Player(at);
        p->health = p->health_max = 1000;
        return p;
    }

    // The hover decision, taken where the imp is now.
    static void Decide(edict_s *imp)
    {
        SetAnim(imp, IMP_HOVER1);
        ImpMove(IMP_HOVER1)->endfunc(imp);
    }

    static edict_s *Fireball(const edict_s *owner)
    {
        for (int i = 1; i < globals.entity_count; i++) {
            edict_s *e = &g_edicts[i];
            if (e->in_use && e->classname && !strcmp(e->classname, "imp fireball") && e->owner == owner &&
                e->think != G_FreeEdict)
                return e;
        }
        return nullptr;
    }
};

TEST_F(ImpTest, AnImpSpawnsFlyingWithItsHealthRangesAndFirstMove)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 100};
    edict_s     *imp = Imp(at);
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->health, MonsterHealth(200));
    EXPECT_EQ(imp->movetype, PHYSICSTYPE_FLY);
    EXPECT_TRUE(imp->entity_flags & FL_FLY);
    EXPECT_EQ(imp->gravity_scale, 0);
    EXPECT_EQ(imp->mass, 75);
    EXPECT_FLOAT_EQ(imp->yaw_speed, 14);
    EXPECT_FLOAT_EQ(imp->monsterinfo.melee_range, -64) << "no melee: it backs off inside 64";
    EXPECT_FLOAT_EQ(imp->monsterinfo.missile_range, 1024);
    EXPECT_FLOAT_EQ(imp->monsterinfo.min_missile_range, 32);
    EXPECT_EQ(imp->monsterinfo.bypass_missile_chance, 20);
    EXPECT_FLOAT_EQ(imp->monsterinfo.wakeup_distance, DEFAULT_WAKEUP_DISTANCE);
    Frames(2);
    EXPECT_EQ(imp->anim_id, IMP_HOVER1);

    const vec3_t perch_at = {200, 0, 100};
    edict_s     *percher = Imp(perch_at, 0, 4);
    Frames(2);
    EXPECT_EQ(percher->anim_id, IMP_PERCH);
    QPostMessage(percher, GMSG_STAND, PRI_DIRECTIVE, nullptr);
    ProcessMessages(percher);
    EXPECT_EQ(percher->anim_id, IMP_PERCH) << "a percher ignores the stand order";
}

// A perched imp stays put while its enemy is far and in front of it, and
// takes off when the enemy comes near or gets behind it.
TEST_F(ImpTest, APerchedImpTakesOffWhenItsEnemyIsNearOrBehindIt)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        float       player_x;
        bool        known;  // the imp already has the player as its enemy
        bool        takes_off;
    } rows[] = {
        {"far in front, unnoticed", 400, false, false},
        {"far in front", 400, true, false},
        {"near in front", 100, true, true},
        {"far behind", -400, true, true},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 100}, player_at = {r.player_x, 0, 100};
        edict_s     *imp = Imp(at, 0, 4);
        Frames(1);
        edict_s *p = Target(player_at);
        if (r.known)
            imp->enemy = p;
        Frames(10);
        EXPECT_EQ(imp->anim_id == IMP_TAKEOFF, r.takes_off) << "anim " << imp->anim_id;
        if (!r.known) {
            EXPECT_EQ(imp->enemy, p) << "it noticed the player";
        }
        G_FreeEdict(imp);
        Frames(1);
    }
}

// At each hover's end the imp weighs up where its enemy is: too near it
// backs away (forward when its back is to a wall), far off it closes in,
// at middle distance it throws a fireball, or dives at an enemy well below.
TEST_F(ImpTest, AtEachHoversEndTheImpKeepsItsDistanceThrowsOrDives)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        vec3_t      imp_at, player_at;
        bool        may_throw;
        int         anim;
    } rows[] = {
        {"near, open behind", {0, 0, 100}, {100, 0, 100}, true, IMP_FLYBACK},
        {"near, wall behind", {-480, 0, 100}, {-380, 0, 100}, true, IMP_FLY1},
        {"far", {-400, 0, 100}, {300, 0, 100}, true, IMP_FLY1},
        {"middle distance", {0, 0, 100}, {300, 0, 100}, true, IMP_FIREBALL},
        {"well below", {0, 0, 330}, {250, 0, 60}, false, IMP_DIVE_GO},
        {"level, no throw", {0, 0, 100}, {300, 0, 100}, false, IMP_FLYBACK},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        edict_s *imp = Imp(r.imp_at);
        Frames(1);
        edict_s *p = Target(r.player_at);
        imp->enemy = p;
        imp->monsterinfo.bypass_missile_chance = -1;  // never holds its fire
        if (!r.may_throw)
            imp->monsterinfo.missile_range = 1;
        Decide(imp);
        EXPECT_EQ(imp->anim_id, r.anim);
        if (r.anim == IMP_DIVE_GO) {
            EXPECT_FLOAT_EQ(imp->monsterinfo.jump_time, 2) << "the dive's speed factor";
        }
        G_FreeEdict(imp);
        Frames(1);
    }
}

// A fireball flies at 666 and hits for 2 to 5 above its own 10 to 20; a
// reflecting target sends it back at the imp at the same speed, until its
// reflections run out; in water it fizzles without harm.
TEST_F(ImpTest, AnImpsFireballHitsForItsDamageBouncesOffAReflectorAndFizzlesInWater)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 100}, player_at = {300, 0, 100};
    edict_s     *imp = Imp(at);
    Frames(1);
    edict_s *p = Target(player_at);
    imp->enemy = p;
    const think_t throw_it = ImpMove(IMP_FIREBALL)->frame[15].thinkfunc;
    ASSERT_NE(throw_it, nullptr);

    auto launch = [&]() {
        throw_it(imp);
        edict_s *ball = Fireball(imp);
        EXPECT_NE(ball, nullptr);
        if (!ball)
            return ball;
        EXPECT_NEAR(VectorLength(ball->velocity), 666, 1);
        EXPECT_FLOAT_EQ(ball->ideal_yaw, 666);
        EXPECT_EQ(ball->reflections_left, 8);
        EXPECT_GE(ball->dmg, 10);
        EXPECT_LE(ball->dmg, 20);
        vec3_t dir;  // straight at the player, whatever the aim's scatter
        VectorSubtract(p->entstate.origin, ball->entstate.origin, dir);
        VectorNormalize(dir);
        VectorScale(dir, 666, ball->velocity);
        return ball;
    };

    edict_s  *ball = launch();
    const int dmg = ball->dmg, before = p->health;
    EXPECT_GT(Played(ball, "monsters/imp/fireball.wav"), 0);
    FramesUntil([&] { return p->health != before; }, 20);
    EXPECT_GE(before - p->health, dmg + 2);
    EXPECT_LE(before - p->health, dmg + 5);

    p->client->playerinfo.reflect_end = level.time + 100;
    ball = launch();
    int health = p->health;
    FramesUntil([&] { return Fireball(p) != nullptr; }, 20);
    edict_s *back = Fireball(p);
    ASSERT_NE(back, nullptr) << "reflected";
    EXPECT_EQ(p->health, health);
    EXPECT_EQ(back->enemy, imp);
    EXPECT_EQ(back->reflections_left, 7);
    EXPECT_NEAR(VectorLength(back->velocity), 666, 1);
    G_FreeEdict(back);

    ball = launch();
    ball->reflections_left = 0;
    FramesUntil([&] { return p->health != health; }, 20);
    EXPECT_LT(p->health, health) << "no reflections left: it bursts on the reflector";
    p->client->playerinfo.reflect_end = 0;

    ball = launch();
    trace_s tr{};
    tr.ent = p;
    tr.contents = CONTENTS_WATER;
    tr.fraction = 0.5f;
    health = p->health;
    ball->isBlocked(ball, &tr);
    EXPECT_EQ(p->health, health) << "it fizzles";
    EXPECT_GT(Played(ball, "monsters/imp/fout.wav"), 0);
    EXPECT_EQ(ball->think, G_FreeEdict);
}

// A shot of its enemy's heading at a hovering imp makes it slide sideways
// at 300 to 500; a straighter one may make it climb or drop out of the way,
// not again before its dodge has rested.
TEST_F(ImpTest, AnImpDodgesItsEnemysShotsSidewaysUpOrDown)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 150}, player_at = {300, 0, 150};
    edict_s     *imp = Imp(at);
    Frames(1);
    edict_s *p = Target(player_at);
    imp->enemy = p;
    const vec3_t shot_at = {200, 0, 150};
    edict_s     *shot = Thing(PHYSICSTYPE_NONE, shot_at, 2);
    shot->owner = p;
    VectorSet(shot->velocity, -500, 0, 0);

    Decide(imp);
    vec3_t forward, right;
    AngleVectors(imp->entstate.angles, forward, right, nullptr);
    const float side = std::fabs(DotProduct(imp->velocity, right));
    EXPECT_GE(side, 300);
    EXPECT_LE(side, 500);
    EXPECT_NEAR(DotProduct(imp->velocity, forward), 0, 1);
    EXPECT_EQ(imp->anim_id, IMP_HOVER1) << "a slide, no move of its own";

    const think_t check = ImpMove(IMP_HOVER1)->frame[1].thinkfunc;
    ASSERT_NE(check, nullptr);
    int tries = 0;
    imp->monsterinfo.misc_timer = 0;
    do {
        VectorClear(imp->velocity);
        check(imp);
    } while (VectorCompare(imp->velocity, vec3_origin) && ++tries < 50);
    const float speed = VectorLength(imp->velocity);
    EXPECT_GE(speed, 300);
    EXPECT_LE(speed, 500);
    EXPECT_GT(imp->monsterinfo.misc_timer, level.time + 1.9f);
    if (imp->velocity[2] > 0.1f * speed) {
        EXPECT_EQ(imp->anim_id, IMP_DUP);
    } else if (imp->velocity[2] < -0.1f * speed) {
        EXPECT_EQ(imp->anim_id, IMP_DDOWN);
    }
    VectorClear(imp->velocity);
    for (int i = 0; i < 20; i++)
        check(imp);
    EXPECT_TRUE(VectorCompare(imp->velocity, vec3_origin)) << "the dodge rests";
}

// A diving imp strikes its enemy for 10 to 20 and climbs away.
TEST_F(ImpTest, ADivingImpStrikesItsEnemyAndClimbsAway)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 330}, player_at = {250, 0, 60};
    edict_s     *imp = Imp(at);
    Frames(1);
    edict_s *p = Target(player_at);
    imp->enemy = p;
    imp->monsterinfo.missile_range = 1;
    Decide(imp);
    ASSERT_EQ(imp->anim_id, IMP_DIVE_GO);
    const int before = p->health;
    const int n = FramesUntil([&] { return p->health != before; }, 60);
    ASSERT_LT(n, 60) << "never struck";
    EXPECT_GE(before - p->health, 10);
    EXPECT_LE(before - p->health, 20);
    EXPECT_EQ(imp->anim_id, IMP_DIVE_END);
    EXPECT_GT(Played(imp, "monsters/imp/swoophit.wav"), 0);
    FramesUntil([&] { return imp->anim_id != IMP_DIVE_END; }, 30);
    EXPECT_EQ(imp->anim_id, IMP_FLYBACK);
}

// An imp diving into a wall before the last loop frame strikes itself; on
// the last it pulls out unharmed.
TEST_F(ImpTest, AnImpDivingIntoAWallHurtsItselfUnlessItPullsOutOnTheLastFrame)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        int         frame;
        bool        hurt;
        int         anim;
    } rows[] = {{"first loop frame", 0, true, IMP_DIVE_END}, {"last loop frame", 23, false, IMP_DIVE_OUT}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {-440, 0, 100};
        edict_s     *imp = Imp(at, 180);
        Frames(1);
        SetAnim(imp, IMP_DIVE_LOOP);
        VectorSet(imp->velocity, -300, 0, 0);
        const animframe_s &f = ImpMove(IMP_DIVE_LOOP)->frame[r.frame];
        const int          before = imp->health;
        f.actionfunc(imp, f.var4);
        if (r.hurt) {
            EXPECT_GE(before - imp->health, 10);
            EXPECT_LE(before - imp->health, 20);
        } else {
            EXPECT_EQ(imp->health, before);
        }
        EXPECT_EQ(imp->anim_id, r.anim);
        G_FreeEdict(imp);
        Frames(1);
    }
}

// The impact code spares the imp both ways: a body flung into it and its own
// flight into a wall at speed hurt it nothing, though both hurt a creature
// without its flag.
TEST_F(ImpTest, ImpactsNeitherHurtAnImpNorComeBackOnItFromAWall)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        bool        flung;  // a body flung into it, else its own flight into the wall
    } rows[] = {{"a body flung into it", true}, {"its own flight into a wall", false}};
    for (const row_s &r : rows) {
        for (const bool imp : {true, false}) {
            SCOPED_TRACE(std::string(r.what) + (imp ? ", an imp" : ", another creature"));
            const vec3_t at = {0, 0, 100};
            edict_s     *c = imp ? Imp(at) : nvtest::creature::Spawn(at);
            ASSERT_NE(c, nullptr);
            Frames(1);
            const int before = c->health;
            trace_s   tr{};
            VectorCopy(c->entstate.origin, tr.endpos);
            if (r.flung) {
                const vec3_t from = {-40, 0, 100};
                edict_s     *body = Thing(PHYSICSTYPE_STEP, from);
                body->mass = 100;
                body->health = 100;
                body->velocity[0] = 900;
                tr.ent = c;
                VectorSet(tr.plane.normal, -1, 0, 0);
                DoImpactDamage(body, &tr);
                G_FreeEdict(body);
            } else {
                c->impact_time = c->jump_time = 0;
                c->velocity[0] = 900;
                tr.ent = g_edicts;
                VectorSet(tr.plane.normal, -1, 0, 0);
                DoImpactDamage(c, &tr);
            }
            if (imp) {
                EXPECT_EQ(c->health, before);
            } else {
                EXPECT_LT(c->health, before) << "the blow is hard enough to hurt";
            }
            G_FreeEdict(c);
            Frames(1);
        }
    }
}

TEST_F(ImpTest, AHurtPercherTakesOffAndAnImpBurstsWhenKilledHardEnough)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 100};
    edict_s     *percher = Imp(at, 0, 4);
    Frames(2);
    Hurt(percher, 5);
    EXPECT_EQ(percher->anim_id, IMP_TAKEOFF);

    struct row_s {
        const char *what;
        int         left;  // health after the blow
        bool        debris;
    } rows[] = {{"killed", -10, false}, {"torn apart", -50, true}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t where = {200, 0, 100};
        edict_s     *imp = Imp(where);
        Frames(1);
        Hurt(imp, imp->health - r.left);
        if (r.debris) {
            EXPECT_EQ(imp->entstate.modelindex, 0) << "broken into debris";
            EXPECT_EQ(imp->solid, SOLID_NOT);
            continue;
        }
        EXPECT_EQ(imp->anim_id, IMP_DIE1);
        EXPECT_EQ(imp->movetype, PHYSICSTYPE_STEP);
        EXPECT_EQ(imp->gravity_scale, 1) << "it falls";
        FramesUntil([&] { return imp->think != monster_think; }, 40);
        EXPECT_FLOAT_EQ(imp->box_max[2], 16);
    }
}

}  // namespace
