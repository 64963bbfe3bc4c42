// The assassin on a forged room through the real server: its spawn by the
// map's flags, its daggers from afar and its slash up close for their
// damage, its evasion by the table, its teleports (onto ground, clear of
// its enemy, never into something solid) also for the buoy navigation, the
// cloak's fade and return, pain, both deaths, and the parts and daggers it
// loses. The creature's own animation ids and nodes come from its header.
#include "game/monster/kinds/m_assassin_local.h"
#include "game/monster/kinds_fixture.h"
#include "qcommon/fx_ids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

using namespace assassin;
using nvtest::KindsTest;

// Each test steers a live assassin through server calls and reads the outcome from its animation
// id, mesh node flags, spawn flags, colour and origin. StartAt has to come first: it starts the
// level at a skill and hooks gi.CreateEffect, so that Sent can count what goes into the shared
// effects list. Assassin then spawns and settles a creature, and Meet gives it an enemy where the
// case needs one. From there a test either posts a message and calls ProcessMessages for an answer
// at once, or steps frames up to a limit. Where the outcome is drawn by chance, it repeats the
// case and resets the state between rounds.
constexpr unsigned QUIET = ASF_NO_CLOAK | ASF_NO_TELEPORT;  // neither cloaks nor teleports

bool Hidden(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN; }
// Hidden and damaged are separate bits of the same flags, so a part can be damaged and still
// shown; the living leg in the cutting test is checked for just that.
bool DamagedNode(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & 0x04; }

// Kept at file scope because the hook below is a plain function with no object to hold it. It
// outlives a single test, so StartAt empties it.
std::vector<int> effects;  // the effect ids sent since the last clear
int              LogEffect(edict_s *, int type, int, const vec3_t, const char *, ...)
{
    // Only the id is kept. The other arguments are dropped and the call is not passed on to the
    // function it replaced.
    effects.push_back(type);
    return 0;
}
// Counts an id whoever sent it, so a test that wants the effects of one action clears the list
// just before that action.
int Sent(int type) { return static_cast<int>(std::count(effects.begin(), effects.end(), type)); }

class AssassinTest : public KindsTest {
protected:
    void StartAt(int skill_level)
    {
        StartKindsLevel({"+set", "skill", std::to_string(skill_level)});
        // Emptied after the level start, so nothing logged by an earlier test or while the level
        // loads is counted.
        effects.clear();
        gi.CreateEffect = LogEffect;
    }

    // Gives null, and runs no frames, when the spawn fails. The default flags keep cloaking and
    // teleporting out of tests about something else; tests of those two abilities pass their own
    // flags.
    edict_s *Assassin(const vec3_t at, unsigned flags = QUIET, float yaw = 0)
    {
        edict_s *a = Kind("monster_assassin", at, yaw, flags);
        if (a)
            Frames(2);
        return a;
    }

    // The assassin faces its enemy, which it has seen.
    static void Meet(edict_s *a, edict_s *p)
    {
        a->enemy = p;
        a->monsterinfo.awake = true;
        vec3_t d;
        VectorSubtract(p->entstate.origin, a->entstate.origin, d);
        // Both the present and the wanted yaw are set, so no turn is left to finish. From (0, 0)
        // to a player at (-400, 0) the difference is (-400, 0) and the yaw 180. It is worked out
        // once and does not follow later movement.
        a->entstate.angles[YAW] = a->ideal_yaw = vectoyaw(d);
    }

    static bool InSolid(edict_s *a)
    {
        trace_s tr;
        // A trace that ends where it starts tests the box in place. The creature is passed as the
        // entity to ignore, or it would find itself.
        gi.trace(a->entstate.origin, a->box_min, a->box_max, a->entstate.origin, a, MASK_MONSTERSOLID, &tr);
        return tr.startsolid || tr.allsolid;
    }

    static bool GroundBelow(edict_s *a, float within)
    {
        vec3_t down;
        VectorCopy(a->entstate.origin, down);
        down[2] -= within;
        trace_s tr;
        // Sweeps the whole box down, so a ledge under one corner counts as ground. It does not
        // tell whether the starting place is free, which is why the teleport test asks InSolid as
        // well.
        gi.trace(a->entstate.origin, a->box_min, a->box_max, down, a, MASK_MONSTERSOLID, &tr);
        return tr.fraction < 1;
    }

    static float Flat(const edict_s *a, const edict_s *b)
    {
        // Height is left out: a player's origin at 24 and an assassin's at 40 would otherwise add
        // to the distance.
        return std::hypot(a->entstate.origin[0] - b->entstate.origin[0], a->entstate.origin[1] - b->entstate.origin[1]);
    }
};

// ---------------------------------------------------------------------------
// Spawning

TEST_F(AssassinTest, SpawnsWithItsHealthByTheSkillItsBoxAndItsMapFlags)
{
    StartAt(1);
    // Health by skill: 83, 166, 250, 333; the easiest skill halves it.
    const int by_skill[4] = {41, 166, 250, 333};
    for (int s = 0; s < 4; s++) {
        SCOPED_TRACE(s);
        // Set before the spawn, since the health is fixed there. On skill 0 the halving drops the
        // fraction: 83 / 2 gives 41. The four stand 150 apart, from x -300 to 150, so their 32
        // wide boxes do not touch.
        gi.cvar_forceset("skill", std::to_string(s).c_str());
        const vec3_t at = {-300.0f + 150 * s, -300, 40};
        edict_s     *a = Kind("monster_assassin", at);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->health, by_skill[s]);
        EXPECT_EQ(a->mass, 180);
        EXPECT_EQ(a->eye_height, 40);
        // The temporary array lives until the whole expression ends, so the pointer into it holds
        // for the compare.
        EXPECT_TRUE(VectorCompare(a->box_min, std::array<float, 3>{-16, -16, -32}.data()));
        EXPECT_TRUE(VectorCompare(a->box_max, std::array<float, 3>{16, 16, 48}.data()));
        EXPECT_TRUE(Hidden(a, NODE_KNIFES)) << "the spare knives are only thrown with the upper body";
        EXPECT_TRUE(a->server_flags & SVF_KEEP_BOX);
        EXPECT_TRUE(a->monsterinfo.aiflags & AIF_NIGHTEYE);
        EXPECT_NE(a->monsterinfo.cant_attack_think, nullptr);
        EXPECT_STREQ(a->monsterinfo.rival_classname, "monster_rat");
        EXPECT_FLOAT_EQ(a->monsterinfo.missile_range, 1024);
    }
    // The loop leaves the skill at 3; the rows below are meant to spawn at the skill the test
    // began with.
    gi.cvar_forceset("skill", "1");

    // Every bit in set must be on and every bit in cleared must be off after the spawn; a bit in
    // neither goes unchecked. The walking row trades ASF_WALK_MAP for ASF_WALK, while the jump
    // ambush keeps its own flag beside MSF_AMBUSH, because its first run still has to find it.
    struct row_s {
        const char *what;
        unsigned    given, set, cleared;
        bool        cloaked;
    } rows[] = {
        {"walks", ASF_WALK_MAP, ASF_WALK, ASF_WALK_MAP, false},
        {"jump ambush", ASF_JUMP_AMBUSH, MSF_AMBUSH | ASF_JUMP_AMBUSH, 0, false},
        {"side-jump ambush", ASF_SIDE_JUMP_AMBUSH, MSF_AMBUSH, 0, false},
        {"starts cloaked", ASF_START_CLOAKED, MSF_AMBUSH, 0, true},
        {"teleports in", ASF_TELEPORT_IN, MSF_TRIGGERED, 0, false},
    };
    float y = -300;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        // The step happens inside the initialiser, so the rows stand at y -180, -60, 60, 180 and
        // 300, clear of one another.
        const vec3_t at = {200, y += 120, 40};
        edict_s     *a = Kind("monster_assassin", at, 0, r.given);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->spawnflags & r.set, r.set);
        EXPECT_EQ(a->spawnflags & r.cleared, 0u);
        EXPECT_EQ(bool(a->entstate.render_flags & RF_CLOAKED), r.cloaked);
    }
}

// ---------------------------------------------------------------------------
// Attacks

TEST_F(AssassinTest, ThrowsDaggersFromAfarAndSlashesUpCloseForTheirDamage)
{
    StartAt(1);
    struct row_s {
        const char *what;
        float       distance;
        bool        dagger;
        const char *sound;
    } rows[] = {
        {"from afar", 300, true, "monsters/assassin/throw"},
        {"up close", 60, false, "monsters/assassin/slash1.wav"},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {-200, 0, 40}, player_at = {-200 + r.distance, 0, 24};
        // Meet is not called here: the assassin has to notice the player and choose its attack by
        // itself within the 300 frames below.
        edict_s     *a = Assassin(at);
        ASSERT_NE(a, nullptr);
        edict_s *p = Player(player_at);
        played.clear();
        bool dagger_seen = false;
        int  health = p->health, hits = 0;
        for (int n = 0; n < 300 && hits < 3; n++) {
            G_RunFrame();
            // Looked for after each frame and remembered, because a dagger is gone again once it
            // has hit. For the slash this also proves that none was seen in any of the frames.
            dagger_seen = dagger_seen || G_Find(nullptr, FOFS(classname), "Assassin_Dagger");
            // A change of health is taken as one hit. Putting the health back to 100 keeps the
            // player alive for three hits and lets each loss be measured alone: 100 down to 91 is
            // a blow of 9, within 7 to 13.
            if (p->health != health) {
                EXPECT_GE(health - p->health, 7);
                EXPECT_LE(health - p->health, 13);
                health = p->health = 100;
                hits++;
            }
        }
        EXPECT_EQ(hits, 3) << "it hurt the player " << hits << " times";
        EXPECT_EQ(dagger_seen, r.dagger);
        EXPECT_GT(Played(a, r.sound), 0);
        G_FreeEdict(a);
        // Daggers still in flight must go, or the close row would see one in its first frame and
        // fail. The search resumes from the entity just freed, so one pass finds them all.
        for (edict_s *d = nullptr; (d = G_Find(d, FOFS(classname), "Assassin_Dagger"));)
            G_FreeEdict(d);
    }
}

// On hard skill a slash from behind takes what is left of a weak player.
TEST_F(AssassinTest, OnHardSkillASlashFromBehindFinishesAWeakPlayer)
{
    StartAt(2);
    const vec3_t at = {0, 0, 40}, player_at = {60, 0, 24};
    edict_s     *a = Assassin(at);
    edict_s     *p = Player(player_at);
    Meet(a, p);
    p->entstate.angles[YAW] = 0;  // looking away from the assassin
    // 13 is the most a single blow may do in the skill 1 test above, so a low roll of an ordinary
    // slash would leave this player alive.
    p->health = 13;
    M_ShowNode(a, NODE_RKNIFE);
    // Called directly, without waiting for an attack animation. At 60 units the same call that
    // throws from afar slashes instead, so no dagger entity may appear.
    assassindagger(a, BIT_RKNIFE, 0, 0);
    EXPECT_LE(p->health, 0);
    EXPECT_EQ(G_Find(nullptr, FOFS(classname), "Assassin_Dagger"), nullptr) << "too close to throw";
}

TEST_F(AssassinTest, AThrowCountsItsHandsForTheSoundEvenWithADaggerAlreadyGone)
{
    StartAt(1);
    const vec3_t at = {-200, 0, 40}, player_at = {200, 0, 24};
    edict_s     *a = Assassin(at);
    edict_s     *p = Player(player_at);
    Meet(a, p);
    M_ShowNode(a, NODE_RKNIFE);
    // One hand is emptied while both are asked for below. The thrown dagger depends on the knife
    // node being shown, but the sound depends on the bits passed in, so the two counts come apart.
    M_HideNode(a, NODE_LKNIFE);
    played.clear();
    effects.clear();
    assassindagger(a, BIT_LKNIFE | BIT_RKNIFE, 0, 0);
    int daggers = 0;
    for (edict_s *d = nullptr; (d = G_Find(d, FOFS(classname), "Assassin_Dagger"));)
        daggers++;
    EXPECT_EQ(daggers, 1) << "only the hand holding a dagger throws";
    EXPECT_EQ(Played(a, "monsters/assassin/throw2.wav"), 1) << "both hands count toward the sound";
    EXPECT_EQ(Sent(FX_M_EFFECTS), 1) << "the spinning dagger";
}

// ---------------------------------------------------------------------------
// The dagger in flight

TEST_F(AssassinTest, ADaggerPassesItsThrowerTurnsBackFromAReflectorAndHitsOnceItsBouncesAreSpent)
{
    StartAt(1);
    const vec3_t at = {-200, 0, 40}, player_at = {200, 0, 24};
    edict_s     *a = Assassin(at);
    edict_s     *p = Player(player_at);
    Meet(a, p);
    // The knife is shown again before each throw, since a hand throws only while its knife node is
    // shown. The search returns the first dagger in the entity list, so older ones must be gone
    // for it to be the new one.
    auto Throw = [&] {
        M_ShowNode(a, NODE_RKNIFE);
        assassindagger(a, BIT_RKNIFE, 0, 0);
        return G_Find(nullptr, FOFS(classname), "Assassin_Dagger");
    };

    edict_s *d = Throw();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->reflections_left, 8);
    EXPECT_NEAR(VectorLength(d->velocity), 500, 1);
    EXPECT_TRUE(std::isfinite(d->angle_velocity[PITCH]));
    // Touch is called by hand, with no plane or surface, so contact is tested without waiting for
    // the flight. The first two contacts, with the thrower and with something the thrower owns,
    // must leave the dagger in use.
    d->touch(d, a, nullptr, nullptr);
    EXPECT_TRUE(d->in_use) << "its thrower";
    edict_s *other = G_Spawn();
    other->owner = a;
    d->touch(d, other, nullptr, nullptr);
    EXPECT_TRUE(d->in_use) << "another missile of its thrower";

    // A player whose reflection is up sends back a copy he owns.
    p->client->playerinfo.reflect_end = level.time + 10;
    // The reflection lasts 10 seconds past the present level time, so it is surely up for this
    // contact.
    d->touch(d, p, nullptr, nullptr);
    edict_s *back = nullptr;
    // Picked by owner and not by class name alone, as the dagger thrown first carries the same
    // name.
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "Assassin_Dagger"));)
        if (e->owner == p)
            back = e;
    ASSERT_NE(back, nullptr);
    // The copy is sent against the thrower with one reflection fewer, 8 - 1 = 7, and half the
    // speed, 500 / 2 = 250. The player who turned it back loses no health.
    EXPECT_EQ(back->enemy, a);
    EXPECT_EQ(back->reflections_left, 7);
    EXPECT_NEAR(VectorLength(back->velocity), 250, 1);
    EXPECT_EQ(p->health, 100);

    // Spent: it hits the reflector after all.
    back->reflections_left = 0;
    // The copy belongs to the player now, so the assassin is no longer the owner it passes
    // through. With no reflections left it does damage and is removed.
    back->touch(back, a, nullptr, nullptr);
    EXPECT_LT(a->health, a->health_max);
    EXPECT_FALSE(back->in_use);

    // The ring of repulsion finds the dagger's turning back, and a copy
    // given no speed or a speed that is no number still flies.
    projreflect_t ring = M_ProjectileReflect("Assassin_Dagger");
    ASSERT_NE(ring, nullptr);
    const vec3_t zero = {0, 0, 0}, not_a_number = {std::nanf(""), 0, 0};
    // Both arrays decay to pointers, so the loop hands over first a zero velocity and then one
    // whose x is not a number. Scaling either to a length would divide by zero or spread the NaN,
    // and the copy needs a usable speed in both cases.
    for (const float *v : {zero, not_a_number}) {
        edict_s *d2 = Throw();
        ASSERT_NE(d2, nullptr);
        edict_s *copy = ring(d2, p, v);
        ASSERT_NE(copy, nullptr);
        const float speed = VectorLength(copy->velocity);
        EXPECT_TRUE(std::isfinite(speed));
        EXPECT_GT(speed, 100);
        // Takes away the original and the copy, so that Throw in the next round finds its own new
        // dagger.
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "Assassin_Dagger"));)
            G_FreeEdict(e);
    }
}

// On hard skill a dagger arriving blade first hurts more, but never more
// than a few blows' worth however near the edge its spin brings it.
TEST_F(AssassinTest, OnHardSkillABladeFirstDaggerHurtsMoreWithinBounds)
{
    StartAt(2);
    const vec3_t at = {-200, 0, 40}, player_at = {200, 0, 24};
    edict_s     *a = Assassin(at);
    edict_s     *p = Player(player_at);
    Meet(a, p);
    // Measured against the 7 to 13 of the dagger that points away, point on is 10 higher at both
    // ends, 17 to 23. Just short of 45 degrees the bonus may be larger, but the ceiling of 43
    // keeps it to 30 above the plain maximum.
    struct row_s {
        const char *what;
        float       pitch;
        int         least, most;
    } rows[] = {
        {"point on", 0, 17, 23},
        {"at the edge", 44.99f, 17, 43},
        {"point away", 80, 7, 13},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        M_ShowNode(a, NODE_RKNIFE);
        assassindagger(a, BIT_RKNIFE, 0, 0);
        edict_s *d = G_Find(nullptr, FOFS(classname), "Assassin_Dagger");
        ASSERT_NE(d, nullptr);
        // Overwritten right before the touch, so the angle of the row decides the damage and not
        // the spin the throw gave it.
        d->entstate.angles[PITCH] = r.pitch;
        p->health = 100;
        d->touch(d, p, nullptr, nullptr);
        EXPECT_GE(100 - p->health, r.least);
        EXPECT_LE(100 - p->health, r.most);
    }
}

// ---------------------------------------------------------------------------
// Evasion

TEST_F(AssassinTest, ItDodgesAFlyingFistAndAnswersEachHitLocationByTheEvadeTable)
{
    StartAt(1);
    const vec3_t at = {0, 0, 40}, player_at = {-400, 0, 24};
    edict_s     *a = Assassin(at, QUIET, 180);
    edict_s     *p = Player(player_at);
    Meet(a, p);

    // A fist flying at it is seen by its watch and ducked, dodged or leapt.
    edict_s *fist = Thing(PHYSICSTYPE_MISSILE, std::array<float, 3>{-200, 0, 60}.data(), 4);
    fist->classname = const_cast<char *>("Spell_FlyingFist");
    fist->owner = p;
    // From x -200 toward the assassin at 0, a speed of 300 covers the way in about two thirds of a
    // second, which leaves the watch a few frames to notice it.
    VectorSet(fist->velocity, 300, 0, 0);
    fist->clip_mask = MASK_MONSTERSOLID;
    const std::set<int> evasions = {ANIM_EVADE_FRONTFLIP, ANIM_BACKFLIP,    ANIM_BACKSPRING, ANIM_CROUCH,
                                    ANIM_DODGE_LEFT,      ANIM_DODGE_RIGHT, ANIM_EVADE_JUMP};
    // The result is the number of frames waited, so reaching the limit of 10 means that no evasion
    // was seen.
    const int           n = FramesUntil([&] { return evasions.count(a->anim_id) > 0; }, 10);
    EXPECT_LT(n, 10) << "no evasion; playing " << a->anim_id;
    G_FreeEdict(fist);

    // Each predicted location never gets an answer its row gives no chance.
    struct row_s {
        // The head row, for instance, must never be answered with the evading jump and must be
        // answered most often by crouching. A row with -1 checks only the forbidden answers.
        const char   *what;
        int           location;
        std::set<int> never;
        int           common;  // the answer it gives most often, -1 none by far
    } rows[] = {
        {"head", 1, {ANIM_EVADE_JUMP}, ANIM_CROUCH},
        {"torso front", 2, {ANIM_EVADE_FRONTFLIP, ANIM_EVADE_JUMP}, -1},
        {"upper left arm", 4, {ANIM_DODGE_LEFT, ANIM_EVADE_JUMP}, ANIM_CROUCH},
        {"lower left leg", 9, {ANIM_CROUCH, ANIM_DODGE_LEFT}, ANIM_EVADE_FRONTFLIP},
        {"lower right leg", 11, {ANIM_CROUCH, ANIM_DODGE_RIGHT}, ANIM_EVADE_FRONTFLIP},
    };
    // It never flies: the message only needs an entity with a spell's class name.
    edict_s *shot = G_Spawn();
    shot->classname = const_cast<char *>("Spell_FlyingFist");
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        std::map<int, int> answers;
        for (int i = 0; i < 300; i++) {
            // Each round starts from the same state. Standing replaces the last evasion, a zero
            // EvadeTime keeps that evasion from holding back the next, and the world as ground
            // entity makes the creature count as standing on something.
            SetAnim(a, ANIM_STAND);
            EvadeTime(a) = 0;
            a->groundentity = g_edicts;
            QPostMessage(a, GMSG_EVADE, PRI_DIRECTIVE, "eif", shot, r.location, 0.5f);
            ProcessMessages(a);
            answers[a->anim_id]++;
        }
        for (const auto &[anim, count] : answers) {
            EXPECT_FALSE(r.never.count(anim)) << "answered with " << anim << " " << count << " times";
            // Still standing is allowed, because a round may end with no evasion at all.
            EXPECT_TRUE(anim == ANIM_STAND || evasions.count(anim)) << anim;
        }
        if (r.common < 0)
            continue;
        // Starts from standing, so a row answered mostly by doing nothing fails. Indexing may add
        // an entry with count zero during the walk, which is harmless because inserting into a
        // std::map leaves its iterators valid.
        int best = ANIM_STAND;
        for (const auto &[anim, count] : answers)
            if (count > answers[best])
                best = anim;
        EXPECT_EQ(best, r.common);
    }
}

TEST_F(AssassinTest, OnTheEasiestSkillSpellsSendItAwayOnlyWhenTheMapAllows)
{
    StartAt(0);
    const vec3_t player_at = {-300, 0, 24};
    edict_s     *p = Player(player_at);
    edict_s     *mace = G_Spawn();
    mace->classname = const_cast<char *>("Spell_Maceball");
    for (unsigned flags : {0u, ASF_EASY_TELEPORTS}) {
        SCOPED_TRACE(flags);
        const vec3_t at = {100, 0, 40};
        edict_s     *a = Assassin(at, flags | ASF_NO_CLOAK);
        Meet(a, p);
        bool teleported = false;
        // The answer is drawn by chance, so the allowed case gets up to 20 tries and stops at the
        // first teleport. The forbidden case must get through all 20 without one.
        for (int i = 0; i < 20 && !teleported; i++) {
            SetAnim(a, ANIM_STAND);
            a->groundentity = g_edicts;
            QPostMessage(a, GMSG_EVADE, PRI_DIRECTIVE, "eif", mace, 2, 0.5f);
            ProcessMessages(a);
            teleported = a->anim_id == ANIM_TELEPORT;
        }
        EXPECT_EQ(teleported, flags != 0);
        G_FreeEdict(a);
    }
}

// ---------------------------------------------------------------------------
// Teleports

TEST_F(AssassinTest, ItsTeleportSearchLandsOnGroundClearOfItsEnemyAndMostlyBehindIt)
{
    StartAt(2);  // instant teleports
    const vec3_t player_at = {0, 0, 24};
    edict_s     *p = Player(player_at);
    p->entstate.angles[YAW] = 0;
    // The assassin stays active during the frames below; a player who takes no damage outlasts all
    // three kinds of search.
    p->takedamage = 0;
    for (int kind : {TELE_NEAR, TELE_ANY, TELE_AWAY}) {
        SCOPED_TRACE(kind);
        const vec3_t at = {300, 200, 40};
        edict_s     *a = Assassin(at, ASF_NO_CLOAK);
        Meet(a, p);
        int gone = 0, behind = 0;
        for (int i = 0; i < 60; i++) {
            // Each try begins from the same place. Linking tells the collision world about the
            // move, or later traces would meet the box where it stood before.
            VectorCopy(at, a->entstate.origin);
            gi.linkentity(a);
            Frames(1);
            // At this skill the creature has already moved when the call succeeds, so the checks
            // read its new origin directly. A failed search is skipped here and only lowers the
            // count, which must still pass 50 of 60.
            if (!assassinChooseTeleportDestination(a, kind, true, true))
                continue;
            gone++;
            EXPECT_FALSE(InSolid(a)) << "at " << vtos(a->entstate.origin);
            EXPECT_TRUE(GroundBelow(a, 64)) << "at " << vtos(a->entstate.origin);
            EXPECT_GE(Flat(a, p), a->monsterinfo.min_missile_range) << "at " << vtos(a->entstate.origin);
            // The player stands at x 0 with yaw 0, so a smaller x is behind him. Only the near
            // search has to favour that side: with 55 successes, more than 27 must land there.
            behind += a->entstate.origin[0] < p->entstate.origin[0];
        }
        EXPECT_GT(gone, 50);
        if (kind == TELE_NEAR) {
            EXPECT_GT(behind, gone / 2) << "behind the player, who faces +x";
        }
        G_FreeEdict(a);
    }
}

TEST_F(AssassinTest, HurtByTheBlowOfItsEnemyItVanishesInSmokeAndReappearsFacingIt)
{
    StartAt(1);
    const vec3_t at = {200, 0, 40}, player_at = {-100, 0, 24};
    edict_s     *a = Assassin(at, ASF_NO_CLOAK);
    edict_s     *p = Player(player_at);
    Meet(a, p);
    effects.clear();
    int tries = 0;
    while (a->anim_id != ANIM_TELEPORT && tries++ < 20) {
        // A blow sends it away only by chance, so up to 20 are dealt. Restoring the health keeps
        // them from adding up, and clearing pain_time lets the next one be felt at once.
        a->health = a->health_max;
        a->pain_time = 0;
        Hurt(a, 1, DMGF_NO_KNOCKBACK, p);
    }
    ASSERT_EQ(a->anim_id, ANIM_TELEPORT) << "a blow from its enemy's own hand sends it away";
    ASSERT_NE(a->monsterinfo.misc_entity, nullptr) << "a placeholder holds the spot";
    vec3_t spot;
    // Copied before the frames run, so the arrival is compared with the place chosen at the start.
    VectorCopy(TeleportDest(a), spot);
    const int n = FramesUntil([&] { return a->anim_id != ANIM_TELEPORT; }, 15);
    EXPECT_LT(n, 15);
    EXPECT_TRUE(VectorCompare(a->entstate.origin, spot));
    EXPECT_EQ(Sent(FX_TPORTSMOKE), 2) << "smoke where it went and where it came";
    // Either a cleared pointer or an entity no longer in use will do; what matters is that no
    // placeholder stays behind at the spot.
    EXPECT_FALSE(a->monsterinfo.misc_entity && a->monsterinfo.misc_entity->in_use);
    EXPECT_FALSE(a->server_flags & SVF_NO_AUTOTARGET);
    EXPECT_GT(TeleportTime(a), level.time);
    vec3_t to;
    VectorSubtract(p->entstate.origin, a->entstate.origin, to);
    // Adding 180 before anglemod moves the comparison away from the wrap at 0 and 360. Yaws of
    // 359.8 and 0 differ by 359.8, which becomes 539.8 and then 179.8, so they count as close.
    EXPECT_NEAR(anglemod(a->entstate.angles[YAW] - vectoyaw(to) + 180), 180, 1) << "facing its enemy";

    // While the teleport plays, pain changes nothing.
    SetAnim(a, ANIM_TELEPORT);
    a->pain_time = 0;
    Hurt(a, 500, DMGF_NO_KNOCKBACK, p);
    EXPECT_EQ(a->anim_id, ANIM_TELEPORT);
}

// A spot it cannot stand on when it vanishes keeps it where it is: one
// taken meanwhile, one outside the world, one that is no place at all.
TEST_F(AssassinTest, ASpotItCannotStandOnKeepsItWhereItIs)
{
    StartAt(1);
    const vec3_t at = {200, 0, 40};
    struct row_s {
        const char *what;
        vec3_t      spot;
        bool        crate;
    } rows[] = {
        {"taken by a crate", {-200, 100, 32}, true},       {"beyond the walls", {900, 0, 40}, false},
        {"past the world's limits", {5000, 0, 40}, false}, {"beyond any map", {1e9f, 0, 40}, false},
        {"no number", {std::nanf(""), 0, 40}, false},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        edict_s *a = Assassin(at);
        // The vanishing begins even for an impossible spot, as the assertion below shows. The
        // refusal therefore has to come when it would be placed, which also covers a spot taken in
        // between.
        assassinPrepareTeleportDest(a, r.spot, false);
        ASSERT_EQ(a->anim_id, ANIM_TELEPORT);
        edict_s *crate = nullptr;
        if (r.crate) {  // the placeholder itself goes first
            crate = Thing(PHYSICSTYPE_NONE, r.spot, 24);
            crate->clip_mask = MASK_MONSTERSOLID;
        }
        FramesUntil([&] { return a->anim_id != ANIM_TELEPORT; }, 15);
        // An origin that has turned into NaN fails here too, because no comparison with NaN holds.
        EXPECT_NEAR(a->entstate.origin[0], at[0], 1) << "still where it was";
        EXPECT_NEAR(a->entstate.origin[1], at[1], 1);
        EXPECT_FALSE(InSolid(a));
        G_FreeEdict(a);
        if (crate)
            G_FreeEdict(crate);
    }
}

TEST_F(AssassinTest, TheBuoyNavigationsTeleportGoesThroughItsOwnVanishing)
{
    StartAt(1);
    const vec3_t at = {200, 0, 40}, spot = {-300, -200, 40};
    edict_s     *a = Assassin(at);
    // The call reports success although nothing has moved yet. The default flags include
    // ASF_NO_TELEPORT, so that flag does not stop a teleport the navigation asks for.
    ASSERT_TRUE(MG_MonsterAttemptTeleport(a, spot, true));
    EXPECT_EQ(a->anim_id, ANIM_TELEPORT) << "not placed at once";
    EXPECT_NEAR(a->entstate.origin[0], at[0], 1);
    FramesUntil([&] { return a->anim_id != ANIM_TELEPORT; }, 15);
    EXPECT_NEAR(a->entstate.origin[0], spot[0], 1);
    EXPECT_NEAR(a->entstate.origin[1], spot[1], 1);
    EXPECT_FALSE(InSolid(a));
}

// ---------------------------------------------------------------------------
// The cloak

TEST_F(AssassinTest, ItFadesIntoItsCloakAndComesBackWhenItsEnemyComesClose)
{
    StartAt(1);
    const vec3_t at = {0, 0, 40};
    edict_s     *a = Assassin(at, ASF_START_CLOAKED | ASF_NO_TELEPORT);
    EXPECT_TRUE(a->entstate.render_flags & RF_CLOAKED);
    EXPECT_TRUE(a->server_flags & SVF_NO_AUTOTARGET) << "spells do not aim at it";
    Frames(40);
    // Points into the entity, so the checks after the decloak read the colour of that moment and
    // not a copy of the faded one.
    const byte *c = a->entstate.color;
    EXPECT_LE(c[0], 50);
    EXPECT_LE(c[3], 150);
    EXPECT_GT(c[3], 100) << "a dark, half-seen shape";
    EXPECT_EQ(a->monsterinfo.pre_think, assassinCloakThink) << "faded, and watching";
    EXPECT_TRUE(a->entstate.render_flags & RF_CLOAKED) << "no enemy: it stays cloaked";

    const vec3_t player_at = {80, 0, 24};
    edict_s     *p = Player(player_at);
    Meet(a, p);
    played.clear();
    // The player is 80 units away on the ground and 16 lower, about 82 in all, which is within the
    // 100.
    const int n = FramesUntil([&] { return !(a->entstate.render_flags & RF_CLOAKED); }, 60);
    EXPECT_LT(n, 60) << "an enemy within 100 units brings it back";
    EXPECT_EQ(Played(a, "monsters/assassin/decloak.wav"), 1);
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[3], 255);
    EXPECT_FALSE(a->server_flags & SVF_NO_AUTOTARGET);
}

// One that starts cloaked is cloaked once: its first run, which takes the
// map's flag back, leaves its fade where it is.
TEST_F(AssassinTest, OneThatStartsCloakedKeepsItsFadeAtItsFirstRun)
{
    StartAt(1);
    // Two frames have already run inside Assassin, so the first case meets the run 5 frames after
    // the spawn and the second after 42.
    for (const int frames : {3, 40}) {
        SCOPED_TRACE(frames < 20 ? "still fading" : "faded");
        const vec3_t at = {0, 0, 40}, player_at = {-400, 0, 24};
        // Cleared before the spawn because the cloak sounds there; the count of 1 at the end then
        // covers the spawn and the run together.
        played.clear();
        edict_s *a = Assassin(at, ASF_START_CLOAKED | ASF_NO_TELEPORT);
        Frames(frames);
        std::array<byte, 4> before;
        std::copy(a->entstate.color, a->entstate.color + 4, before.begin());
        ASSERT_LT(before[3], 255) << "fading";
        const auto think = a->monsterinfo.pre_think;
        edict_s   *p = Player(player_at);
        Meet(a, p);
        QPostMessage(a, GMSG_RUN, PRI_DIRECTIVE, nullptr);
        // The message is handled without running a frame, so the fade cannot advance by itself. A
        // changed colour or think function could only come from the run.
        ProcessMessages(a);
        EXPECT_FALSE(a->spawnflags & ASF_START_CLOAKED) << "the map's flag is spent";
        EXPECT_TRUE(a->entstate.render_flags & RF_CLOAKED);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(a->entstate.color[i], before[i]) << "colour " << i << " as it was";
        EXPECT_EQ(a->monsterinfo.pre_think, think);
        EXPECT_EQ(Played(a, "monsters/assassin/cloak.wav"), 1) << "one cloak";
        G_FreeEdict(a);
        Frames(1);
    }
}

TEST_F(AssassinTest, AnAwakeAssassinCloaksByChanceUnlessItsMapForbids)
{
    StartAt(3);
    for (unsigned flags : {ASF_NO_TELEPORT, ASF_NO_TELEPORT | ASF_NO_CLOAK}) {
        SCOPED_TRACE(flags);
        const vec3_t at = {0, 0, 40}, player_at = {-400, 0, 24};
        // ASF_FIXED holds it 400 units from the player, so it does not wander close enough to give
        // up the cloak, and only ASF_NO_CLOAK differs between the two rounds.
        edict_s     *a = Assassin(at, flags | ASF_FIXED);
        edict_s     *p = Player(player_at);
        Meet(a, p);
        played.clear();
        const int n = FramesUntil([&] { return bool(a->entstate.render_flags & RF_CLOAKED); }, 150);
        EXPECT_EQ(n < 150, !(flags & ASF_NO_CLOAK));
        EXPECT_EQ(Played(a, "monsters/assassin/cloak.wav") > 0, !(flags & ASF_NO_CLOAK));
        G_FreeEdict(a);
    }
}

// ---------------------------------------------------------------------------
// Pain and death

TEST_F(AssassinTest, PainWithoutForceNeedsABlowAboveAFreshDrawOfItsHealth)
{
    StartAt(1);
    const vec3_t at = {0, 0, 40};
    edict_s     *a = Assassin(at);
    a->health = 100;
    int pained = 0;
    for (int i = 0; i < 200; i++) {
        SetAnim(a, ANIM_STAND);
        a->pain_time = 0;
        // After the two entities come the force flag and then the damage. Only the message is
        // sent, so the health stays 100 and the odds are the same in each round: 25 of 100 makes
        // about 50 of 200, and the bounds leave wide room for chance.
        QPostMessage(a, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", g_edicts, g_edicts + 1, 0, 25, 0);
        ProcessMessages(a);
        pained += a->anim_id == ANIM_PAIN2;
    }
    EXPECT_GT(pained, 20) << "a quarter of its health passes a quarter of the draws";
    EXPECT_LT(pained, 90);
    SetAnim(a, ANIM_STAND);
    a->pain_time = 0;
    // One point of damage would hardly ever pass the draw against 100 health, so the pain seen
    // here comes from the force flag.
    QPostMessage(a, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", g_edicts, g_edicts + 1, 1, 1, 0);
    ProcessMessages(a);
    EXPECT_EQ(a->anim_id, ANIM_PAIN2) << "forced";
    EXPECT_GT(a->pain_time, level.time);
}

TEST_F(AssassinTest, ItDiesFallingAtMinus79AndIsTornApartBelowIt)
{
    StartAt(1);
    struct row_s {
        const char *what;
        int         health_after;
        bool        gib;
    } rows[] = {
        {"killed at -79", -79, false},
        {"killed at -80", -80, true},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        // The torn death may end as debris or as a corpse, so it is repeated to meet both; the
        // plain death has one outcome to check.
        for (int i = 0; i < (r.gib ? 12 : 1); i++) {
            const vec3_t at = {0, 0, 40};
            edict_s     *a = Assassin(at);
            M_ShowNode(a, NODE_LKNIFE);
            M_ShowNode(a, NODE_RKNIFE);
            played.clear();
            // The damage is worked back from the health wanted afterwards. With 166 health, 166 +
            // 79 = 245 leaves exactly -79, and one point more leaves -80.
            Hurt(a, a->health - r.health_after, DMGF_NO_KNOCKBACK | DMGF_NO_BLOOD);
            EXPECT_TRUE(Hidden(a, NODE_LKNIFE) && Hidden(a, NODE_RKNIFE)) << "both daggers dropped";
            if (!r.gib) {
                EXPECT_EQ(a->monsterinfo.pre_think, nullptr) << "no more watching";
                EXPECT_EQ(a->anim_id, ANIM_DEATHB);
                EXPECT_EQ(a->msgHandler, DyingMsgHandler);
                EXPECT_EQ(Played(a, "monsters/assassin/death1.wav"), 1);
                Frames(16);
                EXPECT_EQ(a->msgHandler, DeadMsgHandler);
                EXPECT_EQ(a->think, nullptr) << "a corpse";
            } else {
                EXPECT_EQ(Played(a, "monsters/assassin/gib.wav"), 1);
                const bool burst = a->think == BecomeDebris;
                EXPECT_TRUE(burst || Hidden(a, NODE_TORSOFRONT)) << "debris, or a corpse without its upper body";
                if (!burst) {
                    EXPECT_TRUE(a->anim_id == ANIM_DEATHA || a->anim_id == ANIM_DEATHB);
                }
                Frames(2);
            }
            // A body that burst may already have been freed during the two frames above.
            if (a->in_use)
                G_FreeEdict(a);
        }
    }
}

// Cutting: a blow that may cut and certainly passes its test (damage far
// above the health) takes the part off with the daggers its arm held.
TEST_F(AssassinTest, CuttingBlowsTakeOffItsPartsAndTheDaggersTheyHold)
{
    StartAt(1);
    // Shares one number with the hit location: 4 | 0x10 is 20. The locations used here go no
    // higher than 12, so they never reach this bit.
    constexpr int CUT = 0x10;
    // Nodes in none of the three lists go unchecked. For location 12 the bits of the damage number
    // choose what is dropped: 24 is 8 + 16 and loses both knives, while 7 is 1 + 2 + 4 and loses
    // neither.
    struct row_s {
        const char      *what;
        int              location, damage;
        bool             dead;
        std::vector<int> hidden, damaged, kept;
        bool             kills;
    } rows[] = {
        {"head", 1 | CUT, 5000, false, {NODE_HEAD}, {}, {NODE_TORSOFRONT}, true},
        {"head, not cutting", 1, 5000, false, {}, {NODE_HEAD}, {NODE_HEAD}, false},
        {"torso",
         3 | CUT,
         5000,
         false,
         {NODE_TORSOFRONT, NODE_TORSOBACK, NODE_HEAD, NODE_LKNIFE, NODE_RKNIFE},
         {},
         {},
         true},
        {"upper left arm", 4 | CUT, 5000, false, {NODE_LUPPERARM, NODE_L4ARM, NODE_LKNIFE}, {}, {NODE_RKNIFE}, false},
        {"lower right arm", 7 | CUT, 5000, false, {NODE_R4ARM, NODE_RKNIFE}, {}, {NODE_LKNIFE, NODE_RUPPERARM}, false},
        {"leg of the living", 8 | CUT, 5000, false, {}, {NODE_LTHIGH}, {NODE_LTHIGH}, false},
        {"leg of the dead", 9 | CUT, 5000, true, {NODE_LTHIGH, NODE_LCALF}, {}, {}, false},
        {"head of the dead: its chest", 1 | CUT, 5000, true, {NODE_TORSOFRONT}, {}, {}, false},
        {"elsewhere, both dagger bits", 12, 24, false, {NODE_LKNIFE, NODE_RKNIFE}, {}, {}, false},
        {"elsewhere, no dagger bit", 12, 7, false, {}, {}, {NODE_LKNIFE, NODE_RKNIFE}, false},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 40};
        edict_s     *a = Assassin(at);
        SetAnim(a, ANIM_STAND);
        M_ShowNode(a, NODE_LKNIFE);
        M_ShowNode(a, NODE_RKNIFE);
        a->health = r.dead ? -5 : 5;
        // Called directly, so the damage is only weighed against the health and not taken from it.
        // That is why the arm rows survive 5000 with 5 health, and why a death here comes from the
        // part lost.
        a->monsterinfo.dismember(a, r.damage, r.location);
        ProcessMessages(a);
        for (int node : r.hidden)
            EXPECT_TRUE(Hidden(a, node)) << "node " << node;
        for (int node : r.damaged)
            EXPECT_TRUE(DamagedNode(a, node)) << "node " << node;
        for (int node : r.kept)
            EXPECT_FALSE(Hidden(a, node)) << "node " << node;
        // A dead row starts at -5, so its health could not show whether the cut killed.
        if (!r.dead) {
            EXPECT_EQ(a->health <= 0, r.kills);
        }
        G_FreeEdict(a);
    }

    // Both forearms gone, it can attack no more and runs.
    const vec3_t at = {0, 0, 40};
    edict_s     *a = Assassin(at);
    a->health = 5;
    a->monsterinfo.dismember(a, 5000, 5 | CUT);
    a->monsterinfo.dismember(a, 5000, 7 | CUT);
    const unsigned gone = AIF_NOMISSILE | AIF_NOMELEE | AIF_COWARD;
    // All three bits must be set; a test for any one of them would pass after a single arm.
    EXPECT_EQ(a->monsterinfo.aiflags & gone, gone);
    assassin_random_attack(a);
    EXPECT_EQ(a->anim_id, ANIM_RUN);
}

// ---------------------------------------------------------------------------
// Moves

TEST_F(AssassinTest, HoldingItsPlaceItDelaysWhereItWouldRunOrWalk)
{
    StartAt(1);
    const vec3_t at = {0, 0, 40}, player_at = {-400, 0, 24};
    edict_s     *a = Assassin(at, QUIET | ASF_FIXED);
    edict_s     *p = Player(player_at);
    Meet(a, p);
    for (int msg : {GMSG_RUN, GMSG_WALK}) {
        SCOPED_TRACE(msg);
        int ran = 0;
        for (int i = 0; i < 40; i++) {
            SetAnim(a, ANIM_STAND);
            QPostMessage(a, msg, PRI_DIRECTIVE, nullptr);
            ProcessMessages(a);
            // The answer may vary from round to round, so each message is sent 40 times and none
            // may start a run or a walk. The 60 frames below then check its own decisions in the
            // same way.
            ran += a->anim_id == ANIM_RUN || a->anim_id == ANIM_WALK || a->anim_id == ANIM_WALK_LOOP;
        }
        EXPECT_EQ(ran, 0);
    }
    const float x = a->entstate.origin[0];
    Frames(60);
    EXPECT_NEAR(a->entstate.origin[0], x, 1) << "it never left its place";
}

TEST_F(AssassinTest, AJumpAmbushLeapsAtItsEnemyAtTheFirstRun)
{
    StartAt(1);
    const vec3_t at = {0, 0, 40}, player_at = {-300, 0, 24};
    edict_s     *a = Assassin(at, QUIET | ASF_JUMP_AMBUSH, 180);
    edict_s     *p = Player(player_at);
    Meet(a, p);
    QPostMessage(a, GMSG_RUN, PRI_DIRECTIVE, nullptr);
    ProcessMessages(a);
    EXPECT_TRUE(a->anim_id == ANIM_FRONTFLIP || a->anim_id == ANIM_JUMP) << a->anim_id;
    EXPECT_FALSE(a->spawnflags & ASF_JUMP_AMBUSH) << "once";
    // The leap does not lift it at once, so the upward speed is waited for. The landing wait
    // accepts two animations, since either leap may have been chosen.
    const int n = FramesUntil([&] { return a->velocity[2] > 0; }, 12);
    EXPECT_LT(n, 12) << "it leaves the ground";
    FramesUntil([&] { return a->anim_id == ANIM_LAND || a->anim_id == ANIM_FFLAND; }, 40);
    // The player is at x -300, so toward him means a falling x; 40 units is more than a slide or a
    // step in place would give.
    EXPECT_LT(a->entstate.origin[0], at[0] - 40) << "toward its enemy";
}

}  // namespace
