// Riruravave and his arena barrier on a forged room through the real server:
// his opening taunts in their order with teleports between, the post-think
// that goes on after a teleport and after a fall, the fall and the rise with
// a meter that refills from empty, the lying times and the barrier that
// drops meanwhile, his long-range choices, the damage of each of his shots,
// and the reflected shots that fly on at their own speed.
#include "game/monster/kinds/m_riruravave_local.h"
#include "game/monster/kinds_fixture.h"
#include "qcommon/fx_ids.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

using nvtest::KindsTest;
using enum riruravave::Anim;
using riruravave::Phase;
using riruravave::PHASE_BIG_SHOT;
using riruravave::PHASE_FALLEN;
using riruravave::PHASE_RISEN;
using riruravave::PHASE_TAUNT1;
using riruravave::PHASE_TAUNT5;

const animmove_s *Move(int anim) { return classStatics[CID_RIRURAVAVE].resInfo->animations[anim]; }

std::map<int, int> effects;  // the effects sent by id, while counted

int CountEffect(edict_s *, int type, int, const float *, const char *, ...)
{
    effects[type]++;
    return 0;
}

class RiruravaveTest : public KindsTest {
protected:
    // The room with a barrier across its east end, its origin beyond it.
    std::string OtherEntities() const override
    {
        return forge::Entity({{"classname", "obj_riruravave_barrier"}, {"targetname", "barrier"}},
                             forge::BoxBrush({440, -64, 0}, {456, 64, 128}, "demo/portal") +
                                 forge::BoxBrush({480, -8, 56}, {496, 8, 72}, "demo/origin"));
    }

    edict_s *Boss(const vec3_t at = nullptr)
    {
        const vec3_t here = {0, 0, 10};
        edict_s     *r = Kind("monster_riruravave", at ? at : here);
        EXPECT_NE(r, nullptr);
        return r;
    }

    edict_s *Target(const vec3_t at)
    {
        edict_s *p = Player(at);
        p->health = p->health_max = 100000;
        return p;
    }

    edict_s *Barrier() { return Named("obj_riruravave_barrier"); }

    // Kills him once more, whatever he is doing.
    void Fell(edict_s *r)
    {
        r->takedamage = 1;
        r->msgHandler = G_CB(DefaultMsgHandler);
        Hurt(r, r->health + 5);
    }

    // The newest shot in flight that he owns, other than `but`.
    edict_s *Shot(const edict_s *r, const edict_s *but = nullptr)
    {
        for (int i = globals.entity_count - 1; i > 0; i--) {
            edict_s *e = &g_edicts[i];
            if (e != but && e->in_use && e->owner == r && e->solid == SOLID_BBOX && e->think != G_FreeEdict)
                return e;
        }
        return nullptr;
    }
};

// Engaged, he fades out and taunts in a fixed order, teleporting round his
// enemy for a taunt shot between the taunts.
TEST_F(RiruravaveTest, HeTauntsInHisFixedOrderAndTeleportsRoundHisEnemyBetween)
{
    StartKindsLevel();
    edict_s *r = Boss();
    Frames(2);
    const vec3_t player_at = {400, 0, 24};
    edict_s     *p = Target(player_at);
    FramesUntil([&] { return Phase(r) == PHASE_TAUNT1; }, 40);
    ASSERT_EQ(Phase(r), PHASE_TAUNT1) << "never engaged";
    EXPECT_EQ(r->solid, SOLID_NOT) << "fading out";

    std::vector<std::string> taunts;
    int                      teleports = 0;
    size_t                   seen = 0;
    for (int n = 0; n < 500 && Phase(r) < PHASE_TAUNT5; n++) {
        const int anim = r->anim_id;
        G_RunFrame();
        if (r->anim_id == ANIM_ATTACK2 && anim != ANIM_ATTACK2) {
            teleports++;
            EXPECT_GE(vhlen(r->entstate.origin, p->entstate.origin), 128) << "teleport " << teleports;
            EXPECT_EQ(r->solid, SOLID_BBOX);
        }
        for (; seen < played.size(); seen++) {
            const std::string &name = played[seen].second;
            if (played[seen].first == r && name.rfind("monsters/mork/", 0) == 0 &&
                (name.find("laugh") != std::string::npos || name.find("belly") != std::string::npos ||
                 name.find("digest") != std::string::npos))
                taunts.push_back(name.substr(14));
        }
    }
    const std::vector<std::string> order = {"laugh1.wav", "belly.wav", "belly2.wav", "digest.wav"};
    EXPECT_EQ(taunts, order);
    EXPECT_EQ(teleports, 3) << "one after each of the first three";
    EXPECT_LT(p->health, p->health_max) << "the taunt shots hurt";
}

// An order that cuts a teleport attack of his opening short (a run when an
// imp's hit makes it his enemy, a stand, a quake) leaves him taunting and
// teleporting on, not floating unseen and untouchable for good.
TEST_F(RiruravaveTest, AnOrderThatCutsAnOpeningTeleportShortLeavesHimTauntingOn)
{
    const struct {
        const char *what;
        int         order;
    } cases[] = {{"run", GMSG_RUN}, {"stand", GMSG_STAND}, {"melee", GMSG_MELEE}};
    StartKindsLevel();
    G_FreeEdict(Barrier());
    const vec3_t player_at = {400, 0, 24};
    edict_s     *p = Target(player_at);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const vec3_t here = {0, 0, 10};
        edict_s     *r = Kind("monster_riruravave", here);
        ASSERT_NE(r, nullptr);
        r->enemy = p;
        Phase(r) = PHASE_TAUNT5;
        r->monsterinfo.jump_time = level.time;  // the teleport is due
        FramesUntil([&] { return r->anim_id == ANIM_ATTACK2; }, 10);
        ASSERT_EQ(r->anim_id, ANIM_ATTACK2) << "the teleport attack";
        Frames(3);
        QPostMessage(r, c.order, PRI_DIRECTIVE, nullptr);
        FramesUntil([&] { return r->anim_id != ANIM_ATTACK2; }, 10);
        ASSERT_NE(r->anim_id, ANIM_ATTACK2) << "the order cut the attack short";

        const int n = FramesUntil([&] { return r->anim_id == ANIM_ATTACK2 && r->solid == SOLID_BBOX; }, 100);
        EXPECT_LT(n, 100) << "he teleports again, seen and solid (alpha " << int(r->entstate.color[3]) << ", taunt at "
                          << r->monsterinfo.voice_response_time << ", teleport at " << r->monsterinfo.jump_time << ")";
        G_FreeEdict(r);
    }
}

// A teleport attack and a fall without a barrier both leave his post-think
// running, so his taunts, his later teleports and his meter go on.
TEST_F(RiruravaveTest, HisPostThinkGoesOnAfterATeleportAndAfterAFallWithoutABarrier)
{
    StartKindsLevel();
    G_FreeEdict(Barrier());
    edict_s *r = Boss();
    Frames(2);
    const vec3_t player_at = {400, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;
    const think_t postthink = r->monsterinfo.post_think;
    ASSERT_NE(postthink, nullptr);

    Phase(r) = PHASE_TAUNT1 + 1;
    r->monsterinfo.jump_time = level.time;  // the teleport is due
    postthink(r);
    EXPECT_EQ(r->anim_id, ANIM_ATTACK2) << "the teleport attack";
    EXPECT_EQ(r->monsterinfo.post_think, postthink);
    EXPECT_GT(r->monsterinfo.post_think_time, level.time) << "rescheduled";
    const int n = FramesUntil([&] { return Phase(r) == PHASE_TAUNT1 + 2; }, 100);
    EXPECT_LT(n, 100) << "the next taunt came";
    EXPECT_GT(Played(r, "monsters/mork/belly.wav"), 0);

    Fell(r);
    EXPECT_EQ(Phase(r), PHASE_FALLEN);
    FramesUntil([&] { return Phase(r) == PHASE_RISEN; }, 60);
    EXPECT_EQ(Phase(r), PHASE_RISEN) << "he lies down without a barrier";
    EXPECT_GT(r->monsterinfo.post_think_time, level.time);
    const int rise = FramesUntil([&] { return r->anim_id == ANIM_GETUP; }, 100);
    EXPECT_LT(rise, 100) << "and rises";
}

// Outliving another enemy (an imp in his arena) he laughs and fights on: his
// post-think comes back, his meter follows his health, and his next fall
// still ends in a rise with the barrier down while he lies.
TEST_F(RiruravaveTest, AKillLaughLeavesHimFightingAndRisingFromHisNextFall)
{
    StartKindsLevel();
    edict_s *b = Barrier();
    ASSERT_NE(b, nullptr);
    edict_s *r = Boss();
    Frames(2);
    const vec3_t player_at = {420, 0, 24}, imp_at = {-200, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;
    b->use(b, p, p);
    const think_t postthink = r->monsterinfo.post_think;
    Fell(r);
    FramesUntil([&] { return Phase(r) == PHASE_RISEN && r->dmg >= r->health_max; }, 200);
    ASSERT_GE(r->dmg, r->health_max) << "risen with his meter full";

    edict_s *imp = Kind("monster_imp", imp_at);
    ASSERT_NE(imp, nullptr);
    Hurt(imp, imp->health + 5);
    ASSERT_LE(imp->health, 0);
    r->enemy = imp;
    r->oldenemy = p;
    const int laughs = Played(r, "monsters/mork/laugh.wav");
    FramesUntil([&] { return Played(r, "monsters/mork/laugh.wav") > laughs; }, 60);
    EXPECT_GT(Played(r, "monsters/mork/laugh.wav"), laughs) << "he laughs over the imp";
    Frames(2);
    EXPECT_EQ(r->monsterinfo.post_think, postthink) << "and his post-think goes on";
    EXPECT_EQ(r->enemy, p) << "back to the player";

    r->takedamage = 1;
    Hurt(r, 100);
    Frames(2);
    const short *meter = game.clients[0].ps.stats + STAT_LIFEBAR;
    EXPECT_EQ(meter[4], r->health * 100 / r->health_max) << "the meter follows his health";

    Fell(r);
    FramesUntil([&] { return Phase(r) == PHASE_RISEN; }, 60);
    EXPECT_EQ(Phase(r), PHASE_RISEN) << "he lies his time";
    Frames(2);
    EXPECT_EQ(b->count, 0) << "with the barrier down";
    EXPECT_LT(FramesUntil([&] { return r->anim_id == ANIM_GETUP; }, 120), 120) << "and rises";
}

// Each time his health runs out he falls, lies helpless, and rises with a
// full health that his meter climbs to by 50 a think from empty.
TEST_F(RiruravaveTest, HeFallsLiesAndRisesWithALifeMeterRefilledFromEmpty)
{
    StartKindsLevel();
    edict_s *r = Boss();
    Frames(2);
    const vec3_t player_at = {400, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;
    Phase(r) = PHASE_RISEN;
    Fell(r);
    const int full = MonsterHealth(2500);
    EXPECT_EQ(r->health, full);
    EXPECT_EQ(r->health_max, full);
    EXPECT_EQ(r->anim_id, ANIM_FALL);
    EXPECT_EQ(r->takedamage, 0) << "helpless";
    EXPECT_EQ(r->monsterinfo.misc_count, 1);
    EXPECT_GT(Played(r, "monsters/mork/fall.wav"), 0);

    const short     *meter = game.clients[0].ps.stats + STAT_LIFEBAR;
    std::vector<int> fills;
    for (int i = 0; i < 200 && r->dmg < full; i++) {
        G_RunFrame();
        fills.push_back(r->dmg);
        if (r->dmg < full) {
            EXPECT_EQ(meter[4], 100) << "the filling meter shows full of itself";
            EXPECT_EQ(meter[0], (r->dmg - 50) / 16);
        }
    }
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0], 51) << "from empty";
    for (size_t i = 1; i < fills.size(); i++)
        EXPECT_EQ(fills[i] - fills[i - 1], 50);
    Frames(1);
    EXPECT_EQ(meter[0], full / 16) << "then his true health";
    EXPECT_EQ(meter[4], r->health * 100 / full);

    std::vector<int> anims = {r->anim_id};
    for (int i = 0; i < 200 && anims.back() != ANIM_WALK; i++) {
        G_RunFrame();
        if (r->anim_id != anims.back())
            anims.push_back(r->anim_id);
    }
    EXPECT_EQ(anims, (std::vector<int>{ANIM_HURTIDLE, ANIM_GETUP, ANIM_RETORT, ANIM_WALK}));
    EXPECT_GT(Played(r, "monsters/mork/revive.wav"), 0);
    EXPECT_EQ(r->msgHandler, DefaultMsgHandler);
}

// He lies 2 s the first time with the barrier up, then 2, 4 and 8 s with the
// barrier down as long; the barrier stings only once used and while up.
TEST_F(RiruravaveTest, TheBarrierStingsOnlyOnceUsedAndDropsWhileHeLiesFromHisSecondFall)
{
    StartKindsLevel();
    edict_s *b = Barrier();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->count, 0) << "harmless until used";
    EXPECT_TRUE(b->server_flags & SVF_NOCLIENT) << "unseen until used";
    edict_s *r = Boss();
    Frames(2);
    const vec3_t player_at = {420, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;

    int health = p->health;
    b->touch(b, p, nullptr, nullptr);
    EXPECT_EQ(p->health, health);
    EXPECT_TRUE(VectorCompare(p->velocity, vec3_origin));

    b->use(b, p, p);
    Frames(1);
    EXPECT_EQ(b->count, 1);
    EXPECT_FALSE(b->server_flags & SVF_NOCLIENT);
    EXPECT_EQ(b->owner, r) << "linked to him";
    EXPECT_EQ(r->target_entity, b);

    effects.clear();
    const auto create = gi.CreateEffect;
    gi.CreateEffect = CountEffect;
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        VectorClear(p->velocity);
        health = p->health;
        b->touch(b, p, nullptr, nullptr);
        EXPECT_GE(health - p->health, 5);
        EXPECT_LE(health - p->health, 10);
        vec3_t d, flat = {p->velocity[0], p->velocity[1], 0};
        VectorSubtract(p->entstate.origin, b->entstate.origin, d);
        VectorNormalize(d);
        EXPECT_NEAR(VectorLength(flat), 512 * std::sqrt(d[0] * d[0] + d[1] * d[1]), 1);
        EXPECT_LT(p->velocity[0], 0) << "thrown back into the arena";
        EXPECT_FLOAT_EQ(p->velocity[2], 128);
        EXPECT_TRUE(p->client->playerinfo.player_flags & PLAYER_FLAG_ANIMVEL);
    }
    gi.CreateEffect = create;
    EXPECT_EQ(effects[FX_STAFF_STRIKE], 1) << "one spark in half a second";

    struct fall_s {
        float lies;
        bool  barrier_down;
    } falls[] = {{2, false}, {2, true}, {4, true}, {8, true}};
    for (const fall_s &f : falls) {
        SCOPED_TRACE(testing::Message() << "lying " << f.lies);
        Fell(r);
        FramesUntil([&] { return Phase(r) == PHASE_RISEN; }, 60);
        ASSERT_EQ(Phase(r), PHASE_RISEN);
        EXPECT_NEAR(r->monsterinfo.attack_finished - level.time, f.lies, 0.15f);
        Frames(2);
        EXPECT_EQ(b->count == 0, f.barrier_down);
        if (f.barrier_down) {
            health = p->health;
            b->touch(b, p, nullptr, nullptr);
            EXPECT_EQ(p->health, health) << "down: no sting";
        }
        FramesUntil([&] { return r->monsterinfo.attack_finished < 0; }, 120);
        Frames(2);
        EXPECT_EQ(b->count, 1) << "up again as he rises";
    }
}

// The barrier is a trigger that no trace of his sees, yet he never ends up in
// it or behind it: not by a teleport round a player who stands before it,
// not by the slide of a fall, and not when he is found standing in it,
// whether it is up or down. Behind it the player could not reach him.
TEST_F(RiruravaveTest, HeNeverEndsInOrBehindTheBarrier)
{
    StartKindsLevel();
    edict_s *b = Barrier();
    ASSERT_NE(b, nullptr);
    const vec3_t here = {-300, 0, 10};
    edict_s     *r = Boss(here);
    Frames(10);
    const float  height = r->entstate.origin[2];
    const vec3_t player_at = {300, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;
    b->use(b, p, p);
    Frames(1);
    ASSERT_EQ(r->target_entity, b);
    // In its box, or east of it where it spans the room's middle.
    const auto in_or_behind = [&] {
        return r->abs_max[0] > b->abs_min[0] && std::fabs(r->entstate.origin[1]) < b->abs_max[1] - r->box_min[1];
    };

    const think_t postthink = r->monsterinfo.post_think;
    int           east = 0;  // teleports toward the barrier
    for (int i = 0; i < 300; i++) {
        Phase(r) = PHASE_TAUNT1 + 1;
        r->monsterinfo.jump_time = level.time;
        postthink(r);
        ASSERT_FALSE(in_or_behind()) << "teleport " << i << " to " << vtos(r->entstate.origin);
        east += r->entstate.origin[0] > player_at[0];
    }
    EXPECT_GT(east, 0) << "he still teleports to the barrier's side of the player";
    Phase(r) = PHASE_RISEN;
    r->monsterinfo.pre_think = nullptr;
    VectorSet(p->entstate.origin, 0, 0, 24);
    gi.linkentity(p);

    struct case_s {
        const char *what;
        float       x;     // where he stands
        bool        fall;  // falls facing the player, sliding back
        bool        up;
    } cases[] = {
        {"a fall slides him back toward it", 360, true, true},
        {"found standing in it while it is up", 448, false, true},
        {"found standing in it while it is down", 448, false, false},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        b->monsterinfo.attack_finished = c.up ? 0 : level.time + 100;
        VectorSet(r->entstate.origin, c.x, 0, height);
        r->entstate.angles[YAW] = r->ideal_yaw = 180;
        VectorClear(r->velocity);
        gi.linkentity(r);
        if (c.fall)
            Fell(r);
        Frames(30);
        EXPECT_EQ(b->count != 0, c.up);
        EXPECT_FALSE(in_or_behind()) << "at " << vtos(r->entstate.origin);
        EXPECT_LT(r->entstate.origin[0], b->abs_min[0]) << "on the arena side";
    }
}

// The same long-range attack never twice in a row; the lightning balls only
// after he has risen twice.
TEST_F(RiruravaveTest, HisLongRangeAttacksNeverRepeatAndTheBallsWaitForHisSecondRise)
{
    StartKindsLevel();
    edict_s *r = Boss();
    Frames(1);
    const msghandler_t missile = classStatics[CID_RIRURAVAVE].msgReceivers[GMSG_MISSILE];
    for (int rises : {1, 2}) {
        SCOPED_TRACE(testing::Message() << rises << " rises");
        r->monsterinfo.misc_count = rises;
        std::vector<int> chosen;
        for (int i = 0; i < 400; i++) {
            SetAnim(r, ANIM_FLOAT);
            Phase(r) = PHASE_RISEN;
            missile(r, nullptr);
            const int kind = Phase(r) == PHASE_BIG_SHOT            ? 0
                             : r->anim_id == ANIM_TRACKING_ATTACK1 ? 1
                             : r->anim_id == ANIM_ATTACK2B         ? 2
                             : r->anim_id == ANIM_ATTACK3          ? 3
                             : r->anim_id == ANIM_ATTACK4          ? 4
                                                                   : -1;
            if (kind >= 0)
                chosen.push_back(kind);
        }
        for (size_t i = 1; i < chosen.size(); i++)
            EXPECT_NE(chosen[i], chosen[i - 1]) << "at " << i;
        const bool balls = std::count(chosen.begin(), chosen.end(), 4) > 0;
        EXPECT_EQ(balls, rises >= 2);
        EXPECT_GT(std::count(chosen.begin(), chosen.end(), 0), 0) << "the fade-out attack";
    }
}

// What each of his shots does to what it strikes.
TEST_F(RiruravaveTest, EachOfHisShotsStrikesForItsDamage)
{
    StartKindsLevel();
    edict_s *r = Boss();
    Frames(1);
    const vec3_t player_at = {300, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;
    struct row_s {
        const char *what;
        int         anim, frame;
        int         least, most;  // above the shot's own dmg when `plus_dmg`
        bool        plus_dmg;
    } rows[] = {
        {"lightning ball", ANIM_ATTACK4, 8, 3, 5, false},
        {"held missile", ANIM_ATTACK3, 2, 40, 40, false},
        {"tracking missile", ANIM_TRACKING_ATTACK1, 3, 4, 8, false},
        {"taunt shot", ANIM_ATTACK2, 12, 4, 8, false},
        {"beam", ANIM_ATTACK2B, 7, 2, 5, true},
        {"low beam", ANIM_GROUND_ATTACK, 7, 2, 5, true},
    };
    for (const row_s &row : rows) {
        SCOPED_TRACE(row.what);
        const animframe_s &f = Move(row.anim)->frame[row.frame];
        if (f.movefunc)
            f.movefunc(r, f.var1, f.var2, f.var3);
        else
            f.thinkfunc(r);
        edict_s *shot = Shot(r);
        ASSERT_NE(shot, nullptr);
        trace_s tr{};
        tr.ent = p;
        tr.fraction = 0.5f;
        VectorSet(tr.plane.normal, -1, 0, 0);
        const int health = p->health, dmg = shot->dmg;
        ASSERT_NE(shot->isBlocked, nullptr);
        shot->isBlocked(shot, &tr);
        const int took = health - p->health;
        EXPECT_GE(took, row.least + (row.plus_dmg ? dmg : 0));
        EXPECT_LE(took, row.most + (row.plus_dmg ? dmg : 0));
        EXPECT_EQ(shot->think, G_FreeEdict) << "spent";
        tr.ent = r;
        Frames(1);
    }
}

// A lightning ball zaps the player within 72 for 2 each tenth; a released
// held missile zaps within 150, and speeds up to 800 after a zap at skill 0.
TEST_F(RiruravaveTest, HisLightningBallsAndMissilesZapWhatPassesNearThem)
{
    StartKindsLevel();
    edict_s *r = Boss();
    Frames(1);
    const vec3_t player_at = {300, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;
    struct row_s {
        const char *what;
        int         anim, frame;
        float       away;
        int         least, most;
        int         skill;
    } rows[] = {
        {"ball at 60", ANIM_ATTACK4, 8, 60, 2, 2, 1},          {"ball at 80", ANIM_ATTACK4, 8, 80, 0, 0, 1},
        {"missile at 140", ANIM_ATTACK3, 2, 140, 2, 4, 1},     {"missile at 160", ANIM_ATTACK3, 2, 160, 0, 0, 1},
        {"missile at skill 0", ANIM_ATTACK3, 2, 140, 1, 2, 0},  // a player takes half at skill 0
    };
    for (const row_s &row : rows) {
        SCOPED_TRACE(row.what);
        Cvar_ForceSet("skill", row.skill ? "1" : "0");
        Move(row.anim)->frame[row.frame].thinkfunc(r);
        edict_s *shot = Shot(r);
        ASSERT_NE(shot, nullptr);
        if (row.anim == ANIM_ATTACK3) {  // let go as he would at the throw
            r->entstate.frame = 44;
            shot->think(shot);
            r->entstate.frame = 0;
        }
        shot->movetype = PHYSICSTYPE_NONE;  // held beside the player
        VectorSet(shot->entstate.origin, p->entstate.origin[0], p->entstate.origin[1] + row.away,
                  p->entstate.origin[2]);
        VectorSet(shot->velocity, 300, 0, 0);
        gi.linkentity(shot);
        const int health = p->health;
        shot->think(shot);
        const int took = health - p->health;
        EXPECT_GE(took, row.least);
        EXPECT_LE(took, row.most);
        if (row.anim == ANIM_ATTACK3) {
            EXPECT_NEAR(VectorLength(shot->velocity), row.skill ? 300 : 800, 1) << "faster at skill 0";
        }
        G_FreeEdict(shot);
    }
}

// Struck by a reflecting player, a ball flies back at 600 and a held
// missile at 400; a tracking missile whose target is dead flies straight.
TEST_F(RiruravaveTest, ReflectedBallsAndMissilesFlyOnAtTheirSpeed)
{
    StartKindsLevel();
    edict_s *r = Boss();
    Frames(1);
    const vec3_t player_at = {300, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;
    p->client->playerinfo.reflect_end = level.time + 100;
    struct row_s {
        const char *what;
        int         anim, frame;
        float       speed;
    } rows[] = {{"lightning ball", ANIM_ATTACK4, 8, 600}, {"held missile", ANIM_ATTACK3, 2, 400}};
    for (const row_s &row : rows) {
        SCOPED_TRACE(row.what);
        Move(row.anim)->frame[row.frame].thinkfunc(r);
        edict_s *shot = Shot(r);
        ASSERT_NE(shot, nullptr);
        if (row.anim == ANIM_ATTACK3) {
            r->entstate.frame = 44;
            shot->think(shot);
        }
        trace_s tr{};
        tr.ent = p;
        tr.fraction = 0.5f;
        const int health = p->health;
        shot->isBlocked(shot, &tr);
        EXPECT_EQ(p->health, health);
        edict_s *copy = Shot(r, shot);
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(VectorLength(copy->velocity), row.speed, 1);
        Frames(1);
        EXPECT_GT(VectorLength(copy->velocity), row.speed * 0.9f) << "it does not stop dead";
        G_FreeEdict(copy);
    }
    p->client->playerinfo.reflect_end = 0;

    const animframe_s &f = Move(ANIM_TRACKING_ATTACK1)->frame[3];
    f.movefunc(r, f.var1, f.var2, f.var3);
    edict_s *missile = Shot(r);
    ASSERT_NE(missile, nullptr);
    p->health = 0;
    vec3_t before;
    VectorCopy(missile->velocity, before);
    missile->think(missile);
    EXPECT_EQ(missile->think, nullptr) << "no one to track";
    EXPECT_TRUE(VectorCompare(missile->velocity, before));
}

// The projectile he holds as he falls is thrown as a ball, but never one
// whose slot has been freed and taken by something else.
TEST_F(RiruravaveTest, AFallThrowsHisHeldMissileButNeverASlotSinceReused)
{
    StartKindsLevel();
    edict_s *r = Boss();
    Frames(1);
    const vec3_t player_at = {300, 0, 24};
    edict_s     *p = Target(player_at);
    r->enemy = p;
    Move(ANIM_ATTACK3)->frame[2].thinkfunc(r);
    edict_s *held = Shot(r);
    ASSERT_NE(held, nullptr);
    Fell(r);
    EXPECT_NEAR(VectorLength(held->velocity), 400, 1) << "thrown";

    Phase(r) = PHASE_RISEN;
    Move(ANIM_ATTACK3)->frame[2].thinkfunc(r);
    held = Shot(r, held);
    ASSERT_NE(held, nullptr);
    G_FreeEdict(held);
    G_InitEdict(held);  // the slot taken by something else
    held->spawn_time = level.time + 1;
    held->owner = r;
    Fell(r);
    EXPECT_TRUE(VectorCompare(held->velocity, vec3_origin)) << "left alone";
}

}  // namespace
