// The framework's test creature on a forged map through the real server:
// it stands, wakes when it sees a player, turns, runs at the player and
// strikes in reach; alerts wake it within its range only; a wall stops it;
// killed, it plays its death and stays as a corpse; its frames advance at
// the level's 10 frames a second.
#include "support/creature_world.h"

#include <cmath>
#include <filesystem>

namespace {

namespace tc = nvtest::creature;
using nvtest::CreatureTest;

// A wall across the room, lower than the eyes (sight passes over it) and
// higher than a step: there is no way round it.
class CreatureWallTest : public CreatureTest {
protected:
    std::string WorldBrushes() const override { return forge::BoxBrush({-100, -512, 0}, {-84, 512, 40}); }
};

// Two ledges ending at x = 0: 18 units high on the left, 19 on the right;
// and a 10-unit step further right.
class CreatureLedgeTest : public CreatureTest {
protected:
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-400, -64, 0}, {0, -40, 18}) + forge::BoxBrush({-400, 40, 0}, {0, 64, 19}) +
               forge::BoxBrush({-400, 200, 0}, {0, 300, 10});
    }
};

TEST_F(CreatureTest, StandsWakesOnSightTurnsRunsAtThePlayerAndStrikesInReach)
{
    StartCreatureLevel();
    const vec3_t at = {-300, 0, 24}, player_at = {100, 60, 24};
    edict_s     *c = tc::Spawn(at, 30);  // the player lies 8.5 degrees to its right, within its cone
    ASSERT_NE(c, nullptr);

    Frames(3);
    EXPECT_EQ(Anim(c), tc::ANIM_STAND) << "nobody to see: it stands";
    EXPECT_FALSE(c->monsterinfo.awake);
    EXPECT_EQ(c->groundentity, g_edicts) << "dropped to the floor";

    edict_s *p = Player(player_at);
    int      n = FramesUntil([&] { return c->monsterinfo.awake; }, 20);
    EXPECT_LT(n, 20) << "never saw the player in front of it";
    EXPECT_EQ(c->enemy, p);

    const float start_dist = M_DistanceToTarget(c, p);
    Frames(5);
    EXPECT_EQ(Anim(c), tc::ANIM_RUN);
    const float to_player = vectoyaw(std::array<float, 3>{p->entstate.origin[0] - c->entstate.origin[0],
                                                          p->entstate.origin[1] - c->entstate.origin[1], 0}
                                         .data());
    EXPECT_TRUE(EqualAngle(c->entstate.angles[YAW], to_player, 2)) << "yaw " << c->entstate.angles[YAW];
    EXPECT_LT(M_DistanceToTarget(c, p), start_dist - 30) << "it walks toward the player";

    n = FramesUntil([&] { return p->health < 100; }, 100);
    EXPECT_LT(n, 100) << "never struck; distance " << M_DistanceToTarget(c, p);
    EXPECT_LE(M_DistanceToTarget(c, p), c->box_max[0] + p->box_max[0] + tc::REACH + 8);
    EXPECT_EQ(p->health, 100 - tc::STRIKE_DAMAGE) << "one strike, once";
}

TEST_F(CreatureTest, APlayerBehindItOrInTheDarkIsNotSeen)
{
    StartCreatureLevel();
    const vec3_t at = {0, 0, 24}, player_at = {-300, 0, 24};
    edict_s     *behind = tc::Spawn(at, 0);
    edict_s     *p = Player(player_at);
    Frames(30);
    EXPECT_FALSE(behind->monsterinfo.awake) << "a lit player behind it";

    // In front of this one, but too dark to see at any skill.
    p->seen_light = 5;
    const vec3_t facing_at = {0, 200, 24};
    edict_s     *facing = tc::Spawn(facing_at, 180);
    Frames(30);
    EXPECT_FALSE(facing->monsterinfo.awake) << "a player in darkness in front of it";
    p->seen_light = 6;
    Cvar_ForceSet("skill", "2");  // from skill 2 on, any light above 5 will do
    Frames(5);
    EXPECT_TRUE(facing->monsterinfo.awake);
    EXPECT_FALSE(behind->monsterinfo.awake);
}

TEST_F(CreatureTest, AlertsWakeCreaturesWithinTheirRangeAndNotBeyond)
{
    StartCreatureLevel();
    const vec3_t near_at = {-200, 0, 24}, far_at = {-200, 400, 24}, player_at = {200, 0, 24};
    // Both face away from the player, so only the noise can wake them.
    edict_s *near = tc::Spawn(near_at, 180), *far = tc::Spawn(far_at, 180);
    near->monsterinfo.wakeup_distance = far->monsterinfo.wakeup_distance = 500;
    edict_s *p = Player(player_at);
    Frames(5);
    ASSERT_FALSE(near->monsterinfo.awake);
    ASSERT_FALSE(far->monsterinfo.awake);

    AlertMonsters(p, p, 5, true);
    FramesUntil([&] { return near->monsterinfo.awake; }, 40);
    EXPECT_TRUE(near->monsterinfo.awake) << "400 units from the noise, within 500";
    EXPECT_EQ(near->enemy, p);
    Frames(10);
    EXPECT_FALSE(far->monsterinfo.awake) << "566 units from the noise, beyond 500";
}

TEST_F(CreatureWallTest, AWallInTheWayStopsIt)
{
    StartCreatureLevel();
    const vec3_t at = {-300, 0, 24}, player_at = {100, 0, 24};
    edict_s     *c = tc::Spawn(at, 0);
    Player(player_at);
    FramesUntil([&] { return c->monsterinfo.awake; }, 20);
    ASSERT_TRUE(c->monsterinfo.awake);

    Frames(40);
    const float x = c->entstate.origin[0];
    EXPECT_LE(x + c->box_max[0], -100.0f + 0.5f) << "it went through the wall";
    EXPECT_GT(x, -140) << "it stopped short of the wall";
    Frames(10);
    EXPECT_NEAR(c->entstate.origin[0], x, 1) << "it keeps pushing through";
}

// The hooks a kind fills in from its statics: each is asked where the
// framework would apply its common rule, and only for its own class.
int      finder_calls, blocked_calls, bottom_calls;
qboolean OwnFinder(edict_s *) { return finder_calls++, false; }
void     OwnBlocked(edict_s *) { blocked_calls++; }
qboolean OwnBottom(edict_s *) { return bottom_calls++, true; }

TEST_F(CreatureWallTest, AKindsHooksStandInForTheCommonRules)
{
    StartCreatureLevel();
    const vec3_t at = {-300, 0, 24}, player_at = {100, 0, 24};
    edict_s     *c = tc::Spawn(at, 0);
    Player(player_at);
    classhooks_s &h = classStatics[tc::CID_TEST].hooks;

    h.find_target = OwnFinder;
    Frames(10);
    EXPECT_GT(finder_calls, 0);
    EXPECT_FALSE(c->monsterinfo.awake) << "its own finder saw nobody, so the player in view is not taken";
    h.find_target = nullptr;
    FramesUntil([&] { return c->monsterinfo.awake; }, 20);
    ASSERT_TRUE(c->monsterinfo.awake) << "the common search finds the player";

    h.run_blocked = OwnBlocked;
    h.check_bottom = OwnBottom;
    Frames(40);  // it runs into the wall
    EXPECT_GT(blocked_calls, 0) << "a step toward the goal that failed";
    EXPECT_GT(bottom_calls, 0) << "the steps asked its own ground test";
    h = classhooks_s{};
}

TEST_F(CreatureTest, AClientSeesACreatureInItsViewAndNotBehindIt)
{
    StartCreatureLevel();
    const vec3_t at = {0, 0, 24}, player_at = {-200, 0, 24};
    edict_s     *c = tc::Spawn(at, 0);
    EXPECT_FALSE(visible_to_client(c)) << "no player at all";
    edict_s *p = Player(player_at);
    p->entstate.angles[YAW] = 0;
    EXPECT_TRUE(visible_to_client(c)) << "straight ahead of the player";
    p->entstate.angles[YAW] = 180;
    EXPECT_FALSE(visible_to_client(c)) << "behind the player";
}

TEST_F(CreatureLedgeTest, ACornerOverAStepDropIsAcceptedAndOneOverMoreIsRefused)
{
    // The creature stands at the ledge's edge and steps so that its centre
    // stays on the ledge and its front corners hang over the floor.
    struct Case {
        const char *what;
        float       height;
        bool        steps_off;
    } cases[] = {{"18-unit drop", 18, true}, {"19-unit drop", 19, false}};
    StartCreatureLevel();
    const float lanes[2] = {-52, 52};
    for (int i = 0; i < 2; i++) {
        const Case &k = cases[i];
        SCOPED_TRACE(k.what);
        // Narrow enough to fit the ledge: the box is 16 wide.
        edict_s *c = tc::Spawn(std::array<float, 3>{-10, lanes[i], k.height + 24}.data(), 0);
        VectorSet(c->box_min, -8, -8, -24);
        VectorSet(c->box_max, 8, 8, 32);
        gi.linkentity(c);
        Frames(2);
        ASSERT_EQ(c->groundentity, g_edicts);
        const float x = c->entstate.origin[0];
        EXPECT_EQ(bool(M_walkmove(c, 0, 6)), k.steps_off);
        EXPECT_EQ(c->entstate.origin[0] > x, k.steps_off);
    }
}

TEST_F(CreatureLedgeTest, AStepIsClimbedUnlessTheCreatureMayNotStep)
{
    StartCreatureLevel();
    struct Case {
        const char *what;
        unsigned    aiflags;
        bool        climbs;
    } cases[] = {{"a walker", 0, true}, {"one that may not step", AIF_NOSTEP, false}};
    const float lanes[2] = {220, 280};
    for (int i = 0; i < 2; i++) {
        const Case &k = cases[i];
        SCOPED_TRACE(k.what);
        edict_s *c = tc::Spawn(std::array<float, 3>{30, lanes[i], 26}.data(), 180);
        VectorSet(c->box_min, -8, -8, -24);
        VectorSet(c->box_max, 8, 8, 32);
        gi.linkentity(c);
        Frames(2);
        c->monsterinfo.aiflags |= k.aiflags;
        ASSERT_EQ(c->groundentity, g_edicts);
        EXPECT_EQ(bool(M_walkmove(c, 180, 30)), k.climbs);
        EXPECT_NEAR(c->entstate.origin[2] + c->box_min[2], k.climbs ? 10 : 0, 0.2f);
    }
}

TEST_F(CreatureTest, KilledItPlaysItsDeathAndLeavesACorpse)
{
    StartCreatureLevel();
    const vec3_t at = {0, 0, 24};
    edict_s     *c = tc::Spawn(at, 0);
    Frames(3);
    T_Damage(c, g_edicts, g_edicts, vec3_origin, c->entstate.origin, vec3_origin, c->health + 10, 0, DMGF_NO_KNOCKBACK,
             0);
    ProcessMessages(c);  // the death message, as the next frame would
    EXPECT_EQ(Anim(c), tc::ANIM_DEATH);
    EXPECT_EQ(c->dead_state, 2);
    EXPECT_EQ(c->msgHandler, DeadMsgHandler);

    Frames(8);
    EXPECT_TRUE(c->in_use) << "a corpse stays";
    EXPECT_EQ(c->monsterinfo.currframeindex, tc::move_death.numframes - 1) << "on the death move's last frame";
    EXPECT_EQ(c->think, nullptr) << "a corpse no longer thinks";
    EXPECT_FLOAT_EQ(c->box_max[2] - c->box_min[2], 16);
    EXPECT_TRUE(c->server_flags & SVF_DEADMONSTER);

    // Only the death-pain message still reaches a corpse.
    QPostMessage(c, GMSG_RUN, PRI_DIRECTIVE, nullptr);
    ProcessMessages(c);
    EXPECT_EQ(Anim(c), tc::ANIM_DEATH);
}

TEST_F(CreatureTest, FramesAdvanceOneEachServerFrameAndTheEndRunsOnEnteringTheLast)
{
    StartCreatureLevel();
    const vec3_t at = {0, 0, 24};
    edict_s     *c = tc::Spawn(at, 0);
    Frames(2);  // the start-up think, then the first frame of the stand
    ASSERT_EQ(c->think, monster_think);

    // The melee move from its first frame: 10 frames a second, one model
    // frame a server frame; its end (back to the run) fires as the last
    // frame is entered.
    SetAnim(c, tc::ANIM_MELEE);
    std::vector<int> seen;
    for (int i = 0; i < 5; i++) {
        const float before = level.time;
        G_RunFrame();
        EXPECT_NEAR(level.time - before, 0.1f, 1e-4f);
        EXPECT_NEAR(c->think_time - level.time, 0.099f, 1e-4f) << "next think within this frame's tenth";
        seen.push_back(c->entstate.frame);
    }
    EXPECT_EQ(seen, (std::vector<int>{tc::FIRST_MELEE, tc::FIRST_MELEE + 1, tc::FIRST_MELEE + 2, tc::FIRST_MELEE + 3,
                                      tc::FIRST_RUN}));
}

TEST_F(CreatureTest, FrozenCreaturesHoldTheirFramesUntilAdvancedOne)
{
    StartCreatureLevel({"+set", "freezemonsters", "1"});
    const vec3_t at = {0, 0, 24};
    edict_s     *c = tc::Spawn(at, 0);
    Frames(4);
    const int held = c->monsterinfo.currframeindex;
    Frames(3);
    EXPECT_EQ(c->monsterinfo.currframeindex, held);
    MonsterAdvanceFrame = 1;
    G_RunFrame();
    EXPECT_EQ(c->monsterinfo.currframeindex, (held + 1) % tc::move_stand.numframes);
    G_RunFrame();
    EXPECT_EQ(c->monsterinfo.currframeindex, (held + 1) % tc::move_stand.numframes) << "one frame per command";
}

TEST_F(CreatureTest, TheMovesNameFramesOfTheForgedModel)
{
    forge::FlexModel m = forge::TestCreatureModel();
    for (const MoveName &mv : tc::move_names) {
        const char *kind = strrchr(mv.name, '_') + 1;
        for (int i = 0; i < mv.move->numframes; i++) {
            const int f = mv.move->frame[i].framenum;
            ASSERT_LT(f, static_cast<int>(m.frames.size())) << mv.name;
            EXPECT_EQ(m.frames[size_t(f)].name, kind + std::to_string(i + 1)) << mv.name;
        }
    }
}

}  // namespace
