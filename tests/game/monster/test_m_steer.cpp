// The test creature finding its way on forged maps through the real server:
// it climbs stairs and keeps off a ledge too high to survive, steers round
// pillars to a moving player, shut in a closet refuses every detour it
// tries, jumps a gap within its reach and not a wider one, is warned of a
// projectile, and its corpse slides off a ledge and lies down on a slope;
// sight passes a window but not a wall.
#include "support/creature_world.h"

#include <cmath>

namespace {

namespace tc = nvtest::creature;
using nvtest::CreatureTest;

float HorizontalDistance(const edict_s *a, const edict_s *b)
{
    return std::hypot(a->entstate.origin[0] - b->entstate.origin[0], a->entstate.origin[1] - b->entstate.origin[1]);
}

// Four 16-unit stairs up to a landing at x 64..400, and west of the room's
// middle a 200-unit high shelf whose edge drops to the floor.
class StairsAndShelfTest : public CreatureTest {
protected:
    std::string WorldBrushes() const override
    {
        std::string s;
        for (int i = 0; i < 4; i++)
            s += forge::BoxBrush({-64.0 + 32 * i, 100, 0}, {400, 300, 16.0 * (i + 1)});
        return s + forge::BoxBrush({-500, -300, 0}, {-200, -100, 200});
    }
};

TEST_F(StairsAndShelfTest, ItClimbsStairsToThePlayerAndWillNotWalkOffAHighShelf)
{
    StartCreatureLevel();
    edict_s *climber = tc::Spawn(std::array<float, 3>{-200, 200, 24}.data(), 0);
    edict_s *p = Player(std::array<float, 3>{300, 200, 64 + 24}.data());
    p->groundentity = g_edicts;
    Frames(2);
    climber->enemy = p;  // the landing hides the player from the floor
    FoundTarget(climber, false);
    int n = FramesUntil([&] { return p->health < 100; }, 200);
    EXPECT_LT(n, 200) << "never reached the player on the landing; at " << climber->entstate.origin[0] << " "
                      << climber->entstate.origin[2];
    EXPECT_NEAR(climber->entstate.origin[2] + climber->box_min[2], 64, 1) << "it stands on the landing";

    // On the shelf, with the player below and in sight: it stays up.
    p->health = 100;
    VectorSet(p->entstate.origin, 0, -200, 24);
    gi.linkentity(p);
    G_FreeEdict(climber);
    edict_s *shelf = tc::Spawn(std::array<float, 3>{-300, -200, 224}.data(), 0);
    Frames(2);
    shelf->enemy = p;
    FoundTarget(shelf, false);
    Frames(60);
    EXPECT_TRUE(shelf->monsterinfo.awake);
    EXPECT_NEAR(shelf->entstate.origin[2] + shelf->box_min[2], 200, 1) << "it walked off the shelf";
    EXPECT_LE(shelf->entstate.origin[0], -200 + 1);
    EXPECT_EQ(p->health, 100);
}

// Pillars between the creature's start and the player's path.
class PillarsTest : public CreatureTest {
protected:
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-40, -60, 0}, {40, 60, 200}) + forge::BoxBrush({200, 150, 0}, {260, 260, 200}) +
               forge::BoxBrush({-260, 150, 0}, {-200, 260, 200});
    }
};

TEST_F(PillarsTest, ItChasesAPlayerRoundThePillarsWithoutGettingStuck)
{
    StartCreatureLevel();
    edict_s *c = tc::Spawn(std::array<float, 3>{-300, 0, 24}.data(), 0);
    edict_s *p = Player(std::array<float, 3>{300, -150, 24}.data());
    p->groundentity = g_edicts;
    FramesUntil([&] { return c->monsterinfo.awake; }, 20);
    ASSERT_TRUE(c->monsterinfo.awake) << "it sees the player past the pillar's side";

    // The player runs from one pillar's far side to the next; each time the
    // creature must come round to strike.
    const float hides[][2] = {{100, 0}, {330, 200}, {-330, 290}, {0, -300}};
    for (const auto &h : hides) {
        SCOPED_TRACE(::testing::Message() << "player at " << h[0] << " " << h[1]);
        VectorSet(p->entstate.origin, h[0], h[1], 24);
        gi.linkentity(p);
        p->health = 100;
        c->enemy = p;
        const int n = FramesUntil([&] { return p->health < 100; }, 300);
        EXPECT_LT(n, 300) << "stuck at " << c->entstate.origin[0] << " " << c->entstate.origin[1];
        EXPECT_LT(HorizontalDistance(c, p), c->box_max[0] + p->box_max[0] + tc::REACH + 8);
    }
}

// A closet 40 units wide round the room's middle: the creature standing in
// it has 4 units to each wall, too little for any step.
class ClosetTest : public CreatureTest {
protected:
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-40, -40, 0}, {-20, 40, 200}) + forge::BoxBrush({20, -40, 0}, {40, 40, 200}) +
               forge::BoxBrush({-20, -40, 0}, {20, -20, 200}) + forge::BoxBrush({-20, 20, 0}, {20, 40, 200});
    }
};

TEST_F(ClosetTest, AShutInCreatureRefusesEveryDetourItTriesAndStaysPut)
{
    StartCreatureLevel();
    edict_s *c = tc::Spawn(std::array<float, 3>{0, 0, 24}.data(), 0);
    Frames(2);
    edict_s *goal = Thing(PHYSICSTYPE_NONE, std::array<float, 3>{300, 300, 24}.data());
    c->enemy = goal;
    c->goalentity = nullptr;
    c->ideal_yaw = c->entstate.angles[YAW] = 0;
    c->monsterinfo.best_move_yaw = 77;
    const std::array<float, 3> at = {c->entstate.origin[0], c->entstate.origin[1], c->entstate.origin[2]};
    ClearMessageQueue(c);

    MG_NewDir(c, 16);
    // Goal north-east, facing east: the diagonal 45, then 0 and 90, the old
    // direction 0, the sweep of all eight but the turnaround 180 (which
    // comes back to 0, 45 and 90), then 180: twelve tries, each refused
    // with its own blocked message.
    int blocked = 0;
    for (SinglyLinkedListNode_s *n = c->msg_queue.front; n && n != c->msg_queue.rearSentinel; n = n->next)
        blocked += static_cast<qmessage_s *>(n->value.t_void_p)->id == GMSG_BLOCKED;
    EXPECT_EQ(blocked, 12);
    EXPECT_EQ(c->entstate.origin[0], at[0]);
    EXPECT_EQ(c->entstate.origin[1], at[1]);
    EXPECT_EQ(c->entstate.origin[2], at[2]);
    EXPECT_EQ(c->monsterinfo.best_move_yaw, 77) << "no direction was taken";
    ClearMessageQueue(c);
}

// A pit across the room at x -40..40 below the floor's level, which is a
// platform 64 high on both sides.
class GapTest : public CreatureTest {
protected:
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-512, -512, 0}, {-40, 512, 64}) + forge::BoxBrush({40, -512, 0}, {512, 512, 64});
    }
};

TEST_F(GapTest, ItJumpsAGapWithinItsReachAndNotAWiderOne)
{
    struct Case {
        const char *what;
        float       target_x;
        bool        jumps;
    } cases[] = {
        {"a target 210 away across the pit", 150, true},
        {"a target 310 away, past the gap's reach", 250, false},
        {"a target 100 away, too close to leap", 40, false},
    };
    StartCreatureLevel();
    edict_s *c = tc::Spawn(std::array<float, 3>{-60, 0, 64 + 24}.data(), 0);
    edict_s *p = Player(std::array<float, 3>{150, 0, 64 + 24}.data());
    Frames(2);
    ASSERT_EQ(c->groundentity, g_edicts);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        VectorSet(p->entstate.origin, k.target_x, 0, 64 + 24);
        gi.linkentity(p);
        p->groundentity = g_edicts;
        c->goalentity = p;
        c->monsterinfo.jump_chance = 100;
        c->monsterinfo.jump_time = 0;
        VectorClear(c->velocity);
        EXPECT_EQ(bool(MG_CheckJump(c)), k.jumps);
        if (k.jumps) {
            EXPECT_NEAR(c->velocity[0], 288, 0.5f);
            EXPECT_NEAR(c->velocity[2], 224, 0.5f);
        } else {
            EXPECT_TRUE(VectorCompare(c->velocity, vec3_origin)) << "a refused jump changes nothing";
        }
    }

    // Let it go: the leap lands it on the far side.
    VectorSet(p->entstate.origin, 150, 0, 64 + 24);
    gi.linkentity(p);
    c->monsterinfo.jump_time = 0;
    VectorClear(c->velocity);
    ASSERT_TRUE(MG_CheckJump(c));
    c->groundentity = nullptr;
    Frames(15);
    EXPECT_GT(c->entstate.origin[0], 40 + 8) << "it fell short";
    EXPECT_NEAR(c->entstate.origin[2] + c->box_min[2], 64, 1);
}

edict_s *evaded_from;
int      evade_location;
float    evade_time;

void RecordEvade(edict_s *, qmessage_s *msg) { ParseMsgParms(msg, "eif", &evaded_from, &evade_location, &evade_time); }

TEST_F(CreatureTest, ItIsWarnedOfAProjectileFlyingAtItButNotOfItsOwnOrAtSkillZero)
{
    StartCreatureLevel();
    edict_s     *c = tc::Spawn(std::array<float, 3>{0, 0, 24}.data(), 0);
    edict_s     *p = Player(std::array<float, 3>{300, 300, 24}.data());
    msghandler_t saved = classStatics[tc::CID_TEST].msgReceivers[GMSG_EVADE];
    classStatics[tc::CID_TEST].msgReceivers[GMSG_EVADE] = RecordEvade;
    Frames(2);

    struct Case {
        const char *what;
        bool        own, skill0, warned;
    } cases[] = {
        {"a player's shot", false, false, true},
        {"its own shot", true, false, false},
        {"a player's shot at skill 0", false, true, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Cvar_ForceSet("skill", k.skill0 ? "0" : "1");
        edict_s *shot = Thing(PHYSICSTYPE_MISSILE, std::array<float, 3>{300, 0, 24}.data(), 4);
        shot->owner = k.own ? c : p;
        VectorSet(shot->velocity, -500, 0, 0);
        evaded_from = nullptr;
        MG_CheckEvade(c);
        ProcessMessages(c);
        EXPECT_EQ(evaded_from == shot, k.warned);
        if (k.warned) {
            EXPECT_NEAR(evade_time, (300 - 4 - 16) / 500.0f, 0.02f);
            EXPECT_GE(evade_location, 0);
            EXPECT_LE(evade_location, 16);
        }
        G_FreeEdict(shot);
    }
    classStatics[tc::CID_TEST].msgReceivers[GMSG_EVADE] = saved;
}

// A ledge 64 high west of x 0, and a 15-degree slope rising east of x 100.
class CorpseTest : public CreatureTest {
protected:
    std::string WorldBrushes() const override
    {
        const double s = std::sin(15 * M_PI / 180), k = std::cos(15 * M_PI / 180);
        return forge::BoxBrush({-300, -100, 0}, {0, 100, 64}) + forge::PlaneBrush({{{-s, 0, k}, 30 * k - 100 * s},
                                                                                   {{0, 0, -1}, 0},
                                                                                   {{1, 0, 0}, 500},
                                                                                   {{-1, 0, 0}, -100},
                                                                                   {{0, 1, 0}, 100},
                                                                                   {{0, -1, 0}, 100}});
    }

    void Kill(edict_s *c)
    {
        T_Damage(c, g_edicts, g_edicts, vec3_origin, c->entstate.origin, vec3_origin, c->health + 10, 0,
                 DMGF_NO_KNOCKBACK, 0);
    }
};

TEST_F(CorpseTest, ABodyOverALedgeSlidesOffAndOneOnASlopeLiesDownAlongIt)
{
    StartCreatureLevel();
    edict_s *over = tc::Spawn(std::array<float, 3>{-6, 0, 64 + 24}.data(), 0);
    edict_s *sloped = tc::Spawn(std::array<float, 3>{300, 0, 200}.data(), 0);
    Frames(5);
    ASSERT_EQ(over->groundentity, g_edicts);
    ASSERT_EQ(sloped->groundentity, g_edicts);
    Kill(over);
    Kill(sloped);
    Frames(40);

    EXPECT_GT(over->entstate.origin[0], 0) << "it slid off toward the drop";
    EXPECT_LT(over->entstate.origin[2] + over->box_min[2], 64 - 32) << "and fell to the floor";
    EXPECT_EQ(over->monsterinfo.post_think, body_phase_out);

    EXPECT_EQ(sloped->monsterinfo.post_think, body_phase_out) << "it settled where it lay";
    EXPECT_GT(std::fabs(sloped->entstate.angles[PITCH]) + std::fabs(sloped->entstate.angles[ROLL]), 10)
        << "tilted to the slope";

    // It fades out and is freed.
    const int frames = FramesUntil([&] { return !sloped->in_use; }, 400);
    EXPECT_LT(frames, 400);
}

// A solid wall and, beside it, a window, both between the creature and two
// players.
class SightTest : public CreatureTest {
protected:
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-8, -300, 0}, {8, -100, 200}) +
               forge::BoxBrush({-8, 100, 0}, {8, 300, 200}, "demo/wall", CONTENTS_WINDOW);
    }
};

TEST_F(SightTest, AWallBlocksSightAndAWindowDoesNot)
{
    StartCreatureLevel();
    edict_s *c = tc::Spawn(std::array<float, 3>{-200, 0, 24}.data(), 0);
    Frames(2);
    struct Case {
        const char *what;
        float       y;
        bool        seen;   // by the eyes' sight test
        bool        clear;  // by the line of sight that windows stop
    } cases[] = {{"behind the wall", -200, false, false},
                 {"behind the window", 200, true, false},
                 {"in the open", 0, true, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const vec3_t spot = {200, k.y * 2, 40};
        const vec3_t eyes = {c->entstate.origin[0], c->entstate.origin[1], c->entstate.origin[2] + c->eye_height};
        EXPECT_EQ(bool(visible_pos(c, spot)), k.seen);
        EXPECT_EQ(bool(LOS(c, eyes, spot)), k.clear);
        EXPECT_EQ(bool(clear_visible_pos(c, spot)), k.clear);
    }
}

TEST(CreatureSteeringTest, AnglesCompareAcrossTheTurnAndTheFacingConesHoldTheirBounds)
{
    EXPECT_TRUE(EqualAngle(179, -179, 5));
    EXPECT_FALSE(EqualAngle(10, 20, 5));
    edict_s self{}, other{};
    VectorSet(other.entstate.origin, 100, 0, 0);
    EXPECT_TRUE(ahead(&self, &other));
    VectorSet(other.entstate.origin, 100 * std::cos(0.7f), 100 * std::sin(0.7f), 0);  // 40 degrees off
    EXPECT_FALSE(ahead(&self, &other));
    const vec3_t at70 = {100 * std::cos(1.22f), 100 * std::sin(1.22f), 0},
                 at75 = {100 * std::cos(1.31f), 100 * std::sin(1.31f), 0};
    EXPECT_TRUE(infront_pos(&self, at70));
    EXPECT_FALSE(infront_pos(&self, at75));
}

}  // namespace
