// The harpy on a forged room through the real server: its spawns (hovering,
// perched, circling), the working distance it keeps, its dodge of a shot,
// its dive and strike (from right above too), taking off from a perch, the
// head it takes from a weakened victim (and only then), letting go of a dead
// enemy, and its deaths: debris, a fall, and the tumble from the sky when a
// wing is cut.
#include "game/monster/kinds_fixture.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

using nvtest::KindsTest;

// The numbers are compared with anim_id, so they have to match the harpy's own order of moves. The
// perch tests rely on the perch moves lying side by side, from 13 to 21, and check them as a
// range.
enum {
    H_DIE1 = 0,
    H_FLY1 = 1,
    H_FLYBACK1 = 2,
    H_HOVER1 = 3,
    H_HOVERSCREAM = 4,
    H_DIVE_GO = 5,
    H_DIVE_LOOP = 6,
    H_DIVE_END = 7,
    H_DIVE_TRANS = 10,
    H_DIVE_HIT_LOOP = 11,
    H_TUMBLE = 12,
    H_PERCH1 = 13,
    H_PERCH5 = 17,
    H_PERCH9 = 21,
    H_TAKEOFF = 22,
    H_CIRCLE = 23,
};
enum { NODE_WING_LEFT = 14 };

// The owner tells whose head it is, so a head carried by another harpy does not count. Returns
// null when this harpy holds none.
edict_s *CarriedHead(const edict_s *harpy)
{
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (e->in_use && e->classname && !strcmp(e->classname, "harpy_head") && e->owner == harpy)
            return e;
    }
    return nullptr;
}

class HarpyTest : public KindsTest {
protected:
    // A failed spawn is handed back as null without running any frames, so the caller can assert
    // on it. Otherwise two frames let the harpy settle into its first move.
    edict_s *Harpy(const vec3_t at, unsigned flags = 0, float yaw = 0)
    {
        edict_s *h = Kind("monster_harpy", at, yaw, flags);
        if (h)
            Frames(2);
        return h;
    }

    // Runs its hover to its end and answers the move it chose then.
    int HoverDecision(edict_s *h, edict_s *enemy)
    {
        h->enemy = enemy;
        SetAnim(h, H_HOVER1);
        // The wait ends when the harpy changes its move or when the hover reaches frame 7, the
        // case where it goes on hovering. A result of H_HOVER1 therefore means that it chose no
        // other move, or that the 20 frames ran out.
        FramesUntil([&] { return h->anim_id != H_HOVER1 || h->monsterinfo.currframeindex == 7; }, 20);
        return h->anim_id;
    }
};

TEST_F(HarpyTest, AHarpySpawnsHoveringPerchedOrCirclingWithItsHealthAndBox)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        unsigned    flags;
        int         first_min, first_max;
        // Used only as a yes or no: any value but 0 asks for a harpy above its spawn height of
        // 200, and the amount is not compared.
        float       raised;
    } rows[] = {
        {"hovering", 0, H_HOVER1, H_HOVERSCREAM, 0},
        {"perched", 0x4, H_PERCH1, H_PERCH9, 4},
        {"circling", 0x8, H_CIRCLE, H_CIRCLE + 1, 0},
    };
    float y = -300;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, y += 150, 200};
        edict_s     *h = Harpy(at, r.flags);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->health, MonsterHealth(60));
        const float s = h->entstate.scale;
        EXPECT_FLOAT_EQ(s, 1) << "a map that gives no scale leaves it at 1";
        EXPECT_NEAR(h->box_max[0], 16 * s, 0.01f);
        EXPECT_NEAR(h->box_max[2], 12 * s, 0.01f);
        EXPECT_EQ(h->movetype, PHYSICSTYPE_FLY);
        // Without gravity it can hang in the air; its death has to bring the gravity back, which
        // the last test checks.
        EXPECT_FLOAT_EQ(h->gravity_scale, 0);
        EXPECT_GE(h->anim_id, r.first_min);
        EXPECT_LE(h->anim_id, r.first_max);
        if (r.raised) {
            EXPECT_GT(h->entstate.origin[2], 200) << "raised onto its perch";
        }
    }
}

// Nearer than 128 it backs off, or flies in when its back is to a wall; at
// 512 or more it flies in; between, level with its enemy, it backs off.
TEST_F(HarpyTest, AHarpyKeepsItsWorkingDistance)
{
    StartKindsLevel();
    // The harpy flies 40 above the player, so 100 across is about 108 in all, under the limit of
    // 128. The second row is nearer still, at about 98, but the wall behind turns its retreat into
    // an advance. The third is 600 across, and the fourth, at 300, falls between the limits.
    struct row_s {
        const char *what;
        float       harpy_x, player_x;
        int         choice;
    } rows[] = {
        {"too near", -100, 0, H_FLYBACK1},
        {"too near, a wall behind", -470, -380, H_FLY1},
        {"far", -300, 300, H_FLY1},
        {"between, level", -200, 100, H_FLYBACK1},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {r.harpy_x, 0, 100}, player_at = {r.player_x, 0, 60};
        edict_s     *h = Harpy(at);
        ASSERT_NE(h, nullptr);
        edict_s *p = Player(player_at);
        EXPECT_EQ(HoverDecision(h, p), r.choice);
        G_FreeEdict(h);
        Frames(1);
    }
}

TEST_F(HarpyTest, AHarpySideStepsAShotOfItsEnemysComingAtIt)
{
    StartKindsLevel();
    // The shot starts at x 0 and heads for -x at 600, toward the harpy 200 away. It is 80 to one
    // side, so it counts as a threat without being on a direct line.
    const vec3_t at = {-200, 0, 100}, player_at = {150, 0, 60}, shot_at = {0, 80, 100};
    edict_s     *h = Harpy(at);
    ASSERT_NE(h, nullptr);
    edict_s *p = Player(player_at);
    edict_s *shot = Thing(PHYSICSTYPE_NONE, shot_at, 2);
    shot->owner = p;
    VectorSet(shot->velocity, -600, 0, 0);
    HoverDecision(h, p);
    // The speed is read before each frame runs, so the sidestep is caught as it was set, before
    // flight slows it. The harpy may dodge to either side, hence the absolute value, and 240
    // leaves some room below the slowest dodge of 300.
    float side = 0;
    for (int i = 0; i < 3; i++) {
        side = std::max(side, std::fabs(h->velocity[1]));
        G_RunFrame();
    }
    EXPECT_GT(side, 240) << "a sidestep of 300 to 500";

    // The same harpy decides again from the same place, at rest and with the shot gone. This shows
    // that the shot caused the sidestep and not the hover itself.
    G_FreeEdict(shot);
    VectorCopy(at, h->entstate.origin);
    VectorClear(h->velocity);
    gi.linkentity(h);
    HoverDecision(h, p);
    EXPECT_LT(std::fabs(h->velocity[1]), 100) << "nothing to dodge";
}

// Well above its enemy with a clear drop it dives, and the dive strikes.
TEST_F(HarpyTest, AHarpyDivesAtAnEnemyWellBelowItAndStrikes)
{
    StartKindsLevel();
    const vec3_t at = {-200, 0, 300}, player_at = {50, 0, 24};
    edict_s     *h = Harpy(at);
    ASSERT_NE(h, nullptr);
    edict_s *p = Player(player_at);
    p->health = 100;
    // The harpy is 276 above the player and 250 across from him, with nothing between them, so it
    // chooses the dive over keeping its distance.
    EXPECT_EQ(HoverDecision(h, p), H_DIVE_GO);
    bool dived = false;
    FramesUntil(
        [&] {
            // The predicate also keeps a record: the dive loop may be over by the time the blow
            // lands, so having seen it once is remembered.
            dived |= h->anim_id == H_DIVE_LOOP;
            return p->health < 100;
        },
        150);
    EXPECT_TRUE(dived);
    EXPECT_GE(100 - p->health, 10) << "struck for 10 to 20";
    EXPECT_LE(100 - p->health, 20);
    EXPECT_GT(p->health, 0) << "a healthy victim keeps its head";
}

// Right above its enemy, too near to keep its working distance, it dives
// rather than climb away.
TEST_F(HarpyTest, AHarpyRightAboveItsEnemyDivesOnIt)
{
    StartKindsLevel();
    // The offsets stay under 128 across while the height is 276, which covers a harpy straight
    // overhead and two that are a little to the side.
    for (const float aside : {0.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE("aside " + std::to_string(aside));
        const vec3_t at = {-200, 0, 300}, player_at = {-200 + aside, 0, 24};
        edict_s     *h = Harpy(at);
        ASSERT_NE(h, nullptr);
        edict_s *p = Player(player_at);
        p->health = 100;
        EXPECT_EQ(HoverDecision(h, p), H_DIVE_GO);
        float lowest = h->entstate.origin[2];
        // The predicate never ends the wait, so all 20 frames run while the lowest point is kept.
        // The final height alone would miss a harpy that had already struck and climbed again.
        FramesUntil(
            [&] {
                lowest = std::min(lowest, h->entstate.origin[2]);
                return false;
            },
            20);
        EXPECT_LT(lowest, player_at[2] + 100) << "down on him within two seconds";
        FramesUntil([&] { return p->health < 100; }, 150);
        EXPECT_LT(p->health, 100) << "the dive strikes";
        G_FreeEdict(h);
        Frames(1);
    }
}

TEST_F(HarpyTest, APerchedHarpyTakesOffWhenItsEnemyComesNearOrGetsBehindIt)
{
    StartKindsLevel();
    // The first and last rows are both 350 away along x and differ only in the side, so the last
    // takes off because the player is behind it. The near player is in front, so there the
    // distance is the cause.
    struct row_s {
        const char *what;
        float       player_x, player_z;
        bool        takes_off;
    } rows[] = {
        {"far ahead", 350, 24, false},
        {"near", 100, 160, true},
        {"behind", -350, 24, true},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 200}, player_at = {r.player_x, 0, r.player_z};
        edict_s     *h = Harpy(at, 0x4);
        ASSERT_NE(h, nullptr);
        edict_s *p = Player(player_at);
        h->enemy = p;
        // The wait ends at the first sight of the take-off move, which may soon give way to
        // another. A harpy that stays put is watched for all 30 frames.
        bool off = false;
        FramesUntil(
            [&] {
                off |= h->anim_id == H_TAKEOFF;
                return off;
            },
            30);
        EXPECT_EQ(off, r.takes_off);
        if (!r.takes_off) {
            EXPECT_GE(h->anim_id, H_PERCH1);
            EXPECT_LE(h->anim_id, H_PERCH9);
        }
        G_FreeEdict(h);
        Frames(1);
    }
}

// Diving into a weakened victim below it, it takes the head for itself, the
// victim dies, and the hand-over is over with the blow: a part thrown later
// flies as ever. A healthy victim, or one above it, is struck instead.
TEST_F(HarpyTest, ADivingHarpyTakesTheHeadOfAWeakenedVictimAndOnlyThen)
{
    StartKindsLevel();
    // Each row that keeps its head changes one condition: the healthy player has 50 health instead
    // of 15, and the gkrokon above has the same 10 health but hangs at z 300, over the harpy at
    // 150.
    struct row_s {
        const char *what;
        bool        player;
        int         health;
        float       z;
        bool        beheaded;
    } rows[] = {
        {"a weakened player below", true, 15, 24, true},
        {"a weakened gkrokon below", false, 10, 8, true},
        {"a healthy player below", true, 50, 24, false},
        {"a weakened gkrokon above", false, 10, 300, false},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 150}, victim_at = {60, 0, r.z};
        edict_s     *h = Harpy(at);
        ASSERT_NE(h, nullptr);
        edict_s *v = r.player ? Player(victim_at) : Kind("monster_gkrokon", victim_at);
        ASSERT_NE(v, nullptr);
        if (!r.player)
            Frames(1);
        v->health = r.health;
        h->enemy = v;
        SetAnim(h, H_DIVE_LOOP);
        // The collision is made by hand instead of flown, so every row strikes in the same way.
        // The victim is at positive x, so the struck surface faces back along -x toward the harpy.
        trace_s tr{};
        tr.ent = v;
        VectorSet(tr.plane.normal, -1, 0, 0);
        h->isBlocked(h, &tr);
        // The blow may leave messages waiting for the victim, and its state is read just below, so
        // they are handled first.
        ProcessMessages(v);
        // These two globals carry the head from the victim to the harpy. Left set, they would turn
        // the next body part thrown by anything into a harpy's trophy.
        EXPECT_EQ(give_head_to_harpy, nullptr) << "the hand-over is cleared";
        EXPECT_EQ(take_head_from, nullptr);
        edict_s *head = CarriedHead(h);
        if (r.beheaded) {
            ASSERT_NE(head, nullptr) << "it carries the head";
            EXPECT_EQ(head->activator, v);
            EXPECT_LE(v->health, 0) << "the victim dies";
            EXPECT_EQ(h->enemy, nullptr) << "off it flies";
            // The dive it was in finds no enemy to aim at now: it pulls out.
            ProcessMessages(h);
            // Taking the head clears the enemy, so every dive move that steers by one has to cope
            // with null. Each is started by hand and must give way to flying back within one
            // frame.
            for (int dive : {H_DIVE_LOOP, H_DIVE_TRANS, H_DIVE_HIT_LOOP}) {
                SetAnim(h, dive);
                Frames(1);
                EXPECT_EQ(h->anim_id, H_FLYBACK1) << "dive move " << dive;
            }
            SetAnim(h, H_DIVE_END);
            // The closing dive move is given eleven frames, so that the frame which strikes at the
            // enemy is also run with no enemy there.
            Frames(11);  // its strike frame too
            EXPECT_EQ(h->anim_id, H_FLYBACK1);
            if (!r.player) {
                EXPECT_TRUE(v->entstate.mesh_nodes[13].flags & MESH_NODE_HIDDEN) << "its head is gone";
            }
            const vec3_t up = {0, 0, 20};
            // The same victim throws a part after the hand-over. Heads are then counted whoever
            // owns them, so the one already carried has to be the only one.
            ThrowBodyPart(v, up, 0x8, 10, 0);
            int heads = 0;
            for (int i = 0; i < globals.entity_count; i++)
                heads += g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, "harpy_head");
            EXPECT_EQ(heads, 1) << "a later throw is not the harpy's";
            G_FreeEdict(head);
        } else {
            EXPECT_EQ(head, nullptr);
            EXPECT_LT(v->health, r.health) << "struck instead";
            EXPECT_EQ(h->anim_id, H_FLYBACK1);
        }
        G_FreeEdict(h);
        if (!r.player)
            G_FreeEdict(v);
        Frames(1);
    }
}

// An enemy that dies is let go: the harpy stops where it is and hovers,
// watching for another, instead of flying on into the walls.
TEST_F(HarpyTest, AHarpyLetsGoOfADeadEnemyAndHoldsItsPlace)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        bool        rat;
        int         anim;
    } rows[] = {
        {"its player dies while it hovers near him", false, H_HOVER1},
        {"its player dies while it flies back", false, H_FLYBACK1},
        {"the rat it hunts dies beside it", true, H_HOVER1},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {-100, 0, 100}, enemy_at = {0, 0, r.rat ? 8.0f : 60.0f};
        edict_s     *h = Harpy(at);
        ASSERT_NE(h, nullptr);
        edict_s *enemy = r.rat ? Kind("monster_rat", enemy_at) : Player(enemy_at);
        ASSERT_NE(enemy, nullptr);
        if (r.rat) {
            Frames(1);
            // Five more than its health leaves the rat at -5, dead but light enough a blow to keep
            // its body whole.
            Hurt(enemy, enemy->health + 5);
            ASSERT_TRUE(enemy->in_use) << "a corpse, not debris";
        } else {
            // The player's death is written straight into his fields, so no death code runs and
            // nothing tells the harpy: it has to notice for itself.
            enemy->health = -10;
            enemy->dead_state = 2;
        }
        h->enemy = enemy;
        SetAnim(h, r.anim);
        // The harpy is given a drift it must brake. Left alone for the 40 frames, four seconds, it
        // would go 480 back and 240 up, from x -100 to -580 and from z 100 to 340, past both
        // limits checked below.
        h->velocity[0] = -120;
        h->velocity[2] = 60;
        Frames(40);
        EXPECT_EQ(h->enemy, nullptr) << "let go";
        EXPECT_LT(VectorLength(h->velocity), 5) << "at rest";
        // Either move will do, since the hover can pass into its scream and back at any time.
        EXPECT_TRUE(h->anim_id == H_HOVER1 || h->anim_id == H_HOVERSCREAM) << "hovering, not move " << h->anim_id;
        EXPECT_LT(h->entstate.origin[2], 250) << "not up under the ceiling";
        EXPECT_GT(h->entstate.origin[0], -400) << "not off against the wall";
        G_FreeEdict(h);
        if (r.rat)
            G_FreeEdict(enemy);
        Frames(1);
    }
}

TEST_F(HarpyTest, AHarpyDiesBurstsOrTumblesFromTheSkyWhenAWingIsCut)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 250};
    edict_s     *h = Harpy(at);
    ASSERT_NE(h, nullptr);
    // Five more than its health leaves it at -5, which gives the falling death. The next harpy is
    // taken to -45, past the -39 where it bursts.
    Hurt(h, h->health + 5);
    EXPECT_EQ(h->anim_id, H_DIE1);
    EXPECT_FLOAT_EQ(h->gravity_scale, 1) << "it falls";
    FramesUntil([&] { return (h->entstate.effect_flags & EF_CORPSE) != 0; }, 60);
    EXPECT_NE(h->entstate.effect_flags & EF_CORPSE, 0u);

    edict_s *g = Harpy(at);
    ASSERT_NE(g, nullptr);
    Hurt(g, g->health + 45);
    EXPECT_EQ(g->entstate.modelindex, 0) << "debris below -39";

    edict_s *w = Harpy(at);
    ASSERT_NE(w, nullptr);
    // One cut need not take the wing off, so up to 50 are tried and the loop stops at the first
    // that does. The assertion after it separates a wing that never came off from a tumble that
    // went wrong.
    for (int i = 0; i < 50 && !(w->entstate.mesh_nodes[NODE_WING_LEFT].flags & MESH_NODE_HIDDEN); i++)
        w->monsterinfo.dismember(w, 30, hl_ArmUpperLeft | HL_SEVERING);
    ASSERT_TRUE(w->entstate.mesh_nodes[NODE_WING_LEFT].flags & MESH_NODE_HIDDEN) << "the wing is cut";
    EXPECT_EQ(w->anim_id, H_TUMBLE);
    EXPECT_LE(w->health, 0);
    // The cry is to be counted from the tumble onwards, so sounds made while the wing was being
    // cut are dropped.
    played.clear();
    // Twenty frames are two seconds, and two more are allowed for the change of moves. If the
    // tumble never ended, the wait would stop at 40 and fail the check on n.
    const int n = FramesUntil([&] { return w->anim_id == H_DIE1; }, 40);
    EXPECT_LE(n, 22) << "at most two seconds of tumbling";
    EXPECT_LT(w->entstate.origin[2], 250) << "it fell";
    EXPECT_EQ(Played(w, "monsters/harpy/death.wav"), 1);
}

}  // namespace
