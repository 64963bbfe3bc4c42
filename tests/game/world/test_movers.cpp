// Movers and triggers on a forged map, through the real server's world: a
// door opened by touch and by a button, held for its wait, closing, turning
// back when blocked and taking its area portal with it; a platform lifting a
// player; a train keeping its corners' timing; a rotator; triggers firing
// once and late; a level exit and a hurting field.
#include "game/world/g_world.h"
#include "qcommon/cmodel.h"
#include "support/world_fixture.h"

#include <cmath>

namespace {

using forge::BoxBrush;
using forge::Entity;

// A wall at x -8..8 parts the room in two; its doorway (y -64..64, z 0..128)
// is an area portal with the door "gate" in it. Everything else stands in
// the east half.
class MoverTest : public nvtest::WorldGameTest {
protected:
    std::string WorldBrushes() const override
    {
        return BoxBrush({-8, -512, 0}, {8, -64, 384}) + BoxBrush({-8, 64, 0}, {8, 512, 384}) +
               BoxBrush({-8, -64, 128}, {8, 64, 384});
    }

    std::string OtherEntities() const override
    {
        std::string e;
        e += Entity({{"classname", "func_areaportal"}, {"targetname", "gate"}},
                    BoxBrush({-8, -64, 0}, {8, 64, 128}, "demo/portal", 0, forge::kSurfNoDraw));
        e += Entity({{"classname", "func_door"}, {"angle", "-1"}, {"target", "gate"}, {"wait", "3"}},
                    BoxBrush({-4, -64, 0}, {4, 64, 128}, "demo/door"));
        // A door only its button opens.
        e += Entity({{"classname", "func_door"}, {"angle", "-1"}, {"targetname", "door2"}},
                    BoxBrush({200, 300, 0}, {216, 400, 128}, "demo/door"));
        e += Entity({{"classname", "func_button"}, {"angle", "0"}, {"target", "door2"}},
                    BoxBrush({400, -40, 40}, {416, -24, 56}, "demo/door"));
        e += Entity({{"classname", "func_plat"}}, BoxBrush({200, -300, 0}, {264, -236, 128}, "demo/stone"));
        e += Entity({{"classname", "func_train"}, {"target", "t1"}, {"targetname", "ride"}, {"speed", "100"}},
                    BoxBrush({100, 150, 200}, {132, 182, 216}, "demo/stone"));
        e += Entity({{"classname", "path_corner"}, {"targetname", "t1"}, {"target", "t2"}, {"origin", "100 150 200"}});
        e += Entity({{"classname", "path_corner"},
                     {"targetname", "t2"},
                     {"target", "t1"},
                     {"wait", "1"},
                     {"origin", "350 150 200"}});
        e += Entity({{"classname", "func_rotating"}, {"spawnflags", "1"}, {"speed", "90"}},
                    BoxBrush({300, -100, 300}, {364, -92, 308}, "demo/door") +
                        BoxBrush({328, -100, 300}, {336, -92, 308}, "demo/stone", forge::kContentsOrigin));
        e += Entity({{"classname", "trigger_once"}, {"target", "counted"}},
                    BoxBrush({300, 300, 0}, {340, 340, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        e += Entity({{"classname", "trigger_multiple"}, {"target", "late"}, {"delay", "1"}, {"wait", "0.5"}},
                    BoxBrush({300, 200, 0}, {340, 240, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        e += Entity({{"classname", "trigger_once"}, {"target", "exit"}},
                    BoxBrush({420, 300, 0}, {460, 340, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        e += Entity({{"classname", "target_changelevel"}, {"targetname", "exit"}, {"map", "nextlevel"}});
        e += Entity({{"classname", "trigger_Damage"}, {"dmg", "5"}},
                    BoxBrush({300, -400, 0}, {400, -300, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        return e;
    }

    // Game frames; a player that is given touches its triggers after each,
    // as its own movement would.
    void Step(int n, edict_s *toucher = nullptr)
    {
        for (int i = 0; i < n; i++) {
            G_RunFrame();
            if (toucher)
                G_TouchTriggers(toucher);
        }
    }

    int  Area(const vec3_t p) { return CM_LeafArea(CM_PointLeafnum(p)); }
    bool HalvesJoined()
    {
        const vec3_t west = {-200, 0, 40}, east = {200, 0, 40};
        return CM_AreasConnected(Area(west), Area(east));
    }

    // Frames until the mover reaches the state (at most `limit`).
    int FramesUntil(edict_s *mover, int state, int limit, edict_s *toucher = nullptr)
    {
        for (int n = 1; n <= limit; n++) {
            Step(1, toucher);
            if (mover->mover.state == state)
                return n;
        }
        return -1;
    }
};

int   uses;
float last_use_time;
void  CountUse(edict_s *, edict_s *, edict_s *)
{
    uses++;
    last_use_time = level.time;
}

TEST_F(MoverTest, ADoorOpensOnTouchStaysOpenForItsWaitAndClosesWithItsPortal)
{
    StartLevel();
    edict_s *door = Named("func_door");
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(HalvesJoined());
    Step(2);  // the door spawns its trigger

    const vec3_t beside = {-60, 0, 0};
    edict_s     *player = Player(beside);
    Step(1, player);
    EXPECT_EQ(door->mover.state, MOVER_GOING_UP);
    EXPECT_TRUE(HalvesJoined()) << "the portal opens as the door starts";

    // 122 units (the model's box is a unit wider than the brush on every
    // side: 130 tall, less the lip of 8) at 100 units a second.
    player->solid = SOLID_NOT;  // out of the way from now on
    gi.linkentity(player);
    int frames = FramesUntil(door, MOVER_AT_TOP, 40);
    EXPECT_EQ(frames, 14);  // 12 frames of 10, a final frame of 2, then the arrival
    EXPECT_NEAR(door->entstate.origin[2], 122, 0.01f);

    Step(29);
    EXPECT_EQ(door->mover.state, MOVER_AT_TOP) << "closed before its wait of 3 s";
    Step(1);
    EXPECT_EQ(door->mover.state, MOVER_GOING_DOWN);
    EXPECT_TRUE(HalvesJoined()) << "closed before the door was down";
    EXPECT_GT(FramesUntil(door, MOVER_AT_BOTTOM, 40), 0);
    EXPECT_NEAR(door->entstate.origin[2], 0, 0.01f);
    EXPECT_FALSE(HalvesJoined());
}

TEST_F(MoverTest, AClosingDoorBlockedByAThingHurtsItAndOpensAgain)
{
    StartLevel();
    edict_s *door = Named("func_door");
    Step(2);
    door->use(door, nullptr, nullptr);
    ASSERT_GT(FramesUntil(door, MOVER_AT_TOP, 40), 0);

    const vec3_t under = {0, 0, 8};
    edict_s     *crate = Thing(PHYSICSTYPE_STEP, under);
    crate->takedamage = 1;
    crate->health = 100;
    ASSERT_GT(FramesUntil(door, MOVER_GOING_DOWN, 40), 0);
    ASSERT_GT(FramesUntil(door, MOVER_GOING_UP, 40), 0) << "the door did not turn back";
    EXPECT_EQ(crate->health, 98);
    EXPECT_GT(door->entstate.origin[2], 16 - 0.01f) << "the door went into the crate";
    EXPECT_GT(FramesUntil(door, MOVER_AT_TOP, 40), 0);
}

TEST_F(MoverTest, AButtonStruckByAPlayerOpensItsDoor)
{
    StartLevel();
    edict_s *door = Named("func_door", 1);
    edict_s *button = Named("func_button");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_STREQ(door->targetname, "door2");
    Step(2);
    ASSERT_NE(button->struck_by, nullptr);

    const vec3_t near = {360, -32, 0};
    edict_s     *player = Player(near);
    trace_s      tr{};
    tr.ent = player;
    button->struck_by(button, &tr);
    EXPECT_EQ(button->mover.state, MOVER_GOING_UP);

    // 14 units (18 wide less the lip of 4) at 40 a second: three frames of
    // 4, a final one of 2, then the arrival.
    EXPECT_EQ(FramesUntil(button, MOVER_AT_TOP, 20), 5);
    EXPECT_NEAR(button->entstate.origin[0], 14, 0.01f);
    EXPECT_EQ(button->entstate.frame, 1);
    EXPECT_EQ(door->mover.state, MOVER_GOING_UP);
    EXPECT_GT(FramesUntil(door, MOVER_AT_TOP, 40), 0);

    // Struck again while pressed: nothing; it comes back after its wait.
    button->struck_by(button, &tr);
    EXPECT_EQ(button->mover.state, MOVER_AT_TOP);
    EXPECT_GT(FramesUntil(button, MOVER_AT_BOTTOM, 60), 0);
    EXPECT_NEAR(button->entstate.origin[0], 0, 0.01f);
    EXPECT_EQ(button->entstate.frame, 0);
}

TEST_F(MoverTest, APlatformLiftsAStandingPlayerAndWaitsWhileStoodOn)
{
    StartLevel();
    edict_s *plat = Named("func_plat");
    ASSERT_NE(plat, nullptr);
    EXPECT_EQ(plat->mover.state, MOVER_AT_BOTTOM);
    EXPECT_NEAR(plat->entstate.origin[2], -122, 0.01f) << "130 tall with a lip of 8";

    // A quarter above the top, where a player's movement leaves it.
    const vec3_t on_top = {232, -268, 6.25f};
    edict_s     *player = Player(on_top);
    Step(1, player);
    EXPECT_EQ(plat->mover.state, MOVER_GOING_UP);
    ASSERT_GT(FramesUntil(plat, MOVER_AT_TOP, 100, player), 0);
    EXPECT_NEAR(plat->entstate.origin[2], 0, 0.01f);
    // in the middle of the eighth the server sent, where it and the client go on from
    EXPECT_NEAR(player->entstate.origin[2], 128.3125f, 0.01f) << "the player was not carried";

    Step(50, player);
    EXPECT_EQ(plat->mover.state, MOVER_AT_TOP) << "it left while stood on";
    player->solid = SOLID_NOT;
    gi.linkentity(player);
    EXPECT_GT(FramesUntil(plat, MOVER_GOING_DOWN, 40), 0);
    EXPECT_GT(FramesUntil(plat, MOVER_AT_BOTTOM, 100), 0);
    EXPECT_NEAR(plat->entstate.origin[2], -122, 0.01f);
}

TEST_F(MoverTest, ATrainKeepsTheTimingOfItsCorners)
{
    StartLevel();
    edict_s *train = Named("func_train");
    ASSERT_NE(train, nullptr);
    Step(1);
    // Its box's corner (a unit outside the brush) sits on the first corner.
    EXPECT_NEAR(train->entstate.origin[0], 1, 0.01f);
    EXPECT_NEAR(train->entstate.origin[2], 1, 0.01f);
    EXPECT_TRUE(VectorCompare(train->velocity, vec3_origin)) << "a named train waits for its use";

    // 250 units at 100: 25 frames of 10 units, a final frame of nothing,
    // the arrival a frame later, then a wait of 1 s before the way back.
    train->use(train, nullptr, nullptr);
    std::vector<float> xs;
    for (int i = 0; i < 40; i++) {
        Step(1);
        xs.push_back(train->entstate.origin[0] - 1);
    }
    for (int i = 0; i < 25; i++)
        EXPECT_NEAR(xs[i], 10.0f * (i + 1), 0.01f) << "frame " << i;
    for (int i = 25; i < 36; i++)
        EXPECT_NEAR(xs[i], 250, 0.01f) << "frame " << i;
    EXPECT_NEAR(xs[36], 240, 0.01f) << "the way back starts after the wait";
    ASSERT_NE(train->target_entity, nullptr);
    EXPECT_STREQ(train->target_entity->targetname, "t1");
}

TEST_F(MoverTest, ARotatorTurnsAboutItsOriginBrush)
{
    StartLevel();
    edict_s *rotor = Named("func_rotating");
    ASSERT_NE(rotor, nullptr);
    EXPECT_NEAR(rotor->entstate.origin[0], 332, 0.01f);
    EXPECT_NEAR(rotor->entstate.origin[2], 304, 0.01f);
    EXPECT_NEAR(rotor->angle_velocity[1], 90, 0.01f);
    const float start = rotor->entstate.angles[1];
    Step(10);
    EXPECT_NEAR(rotor->entstate.angles[1], start + 90, 0.01f);
    rotor->use(rotor, nullptr, nullptr);
    Step(5);
    EXPECT_NEAR(rotor->entstate.angles[1], start + 90, 0.01f) << "it did not stop when used";
}

TEST_F(MoverTest, TriggersFireTheirTargetsOnceOrLate)
{
    StartLevel();
    uses = 0;
    edict_s *counted = G_Spawn();
    counted->targetname = const_cast<char *>("counted");
    counted->use = G_CB(CountUse);
    edict_s *once = Named("trigger_once");

    const vec3_t in_once = {320, 320, 0};
    edict_s     *player = Player(in_once);
    Step(10, player);
    EXPECT_EQ(uses, 1);
    EXPECT_FALSE(once->in_use) << "a trigger_once stays";

    uses = 0;
    edict_s *late = G_Spawn();
    late->targetname = const_cast<char *>("late");
    late->use = G_CB(CountUse);
    const vec3_t in_late = {320, 220, 0};
    VectorCopy(in_late, player->entstate.origin);
    gi.linkentity(player);
    Step(1, player);
    const float touched = level.time;
    EXPECT_EQ(uses, 0) << "fired before its delay";
    Step(10);
    EXPECT_EQ(uses, 1);
    EXPECT_NEAR(last_use_time, touched + 1, 0.05f);
}

TEST_F(MoverTest, ALevelExitQueuesTheChangeOrKillsWhenLeavingIsBarred)
{
    StartLevel();
    const vec3_t in_exit = {440, 320, 0};
    edict_s     *player = Player(in_exit);
    edict_s     *exit = G_Find(nullptr, FOFS(targetname), "exit");
    ASSERT_NE(exit, nullptr);

    struct Case {
        const char *what;
        const char *deathmatch, *coop, *dmflags;
        bool        leaves;
    } cases[] = {
        {"deathmatch that does not allow leaving", "1", "0", "0", false},
        {"deathmatch that allows leaving", "1", "0", "1024", true},
        {"cooperative", "0", "1", "0", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_ForceSet("deathmatch", c.deathmatch);
        Cvar_ForceSet("coop", c.coop);
        Cvar_ForceSet("dmflags", c.dmflags);
        level.intermission_time = 0;
        level.change_map = nullptr;
        player->health = 100;
        player->dead_state = 0;
        player->takedamage = 1;
        exit->use(exit, player, player);
        if (c.leaves) {
            EXPECT_GT(level.intermission_time, 0);
            ASSERT_NE(level.change_map, nullptr);
            EXPECT_STREQ(level.change_map, "nextlevel");
            EXPECT_EQ(player->health, 100);
        } else {
            EXPECT_EQ(level.intermission_time, 0);
            EXPECT_LE(player->health, 0) << "a barred exit kills instead";
        }
    }

    // The trigger in front of it queues the change by touch, for a player
    // standing there afresh (the barred exit's death left a corpse).
    level.intermission_time = 0;
    level.change_map = nullptr;
    player = Player(in_exit);
    Step(1, player);
    EXPECT_GT(level.intermission_time, 0);
    EXPECT_STREQ(level.change_map, "nextlevel");
}

TEST_F(MoverTest, AnExitToABadLevelNameIsRefusedAtSpawn)
{
    StartLevel();
    for (const char *bad : {"a;quit", "b\"", "c\nquit"}) {
        SCOPED_TRACE(bad);
        edict_s *t = G_Spawn();
        t->classname = const_cast<char *>("target_changelevel");
        t->map = const_cast<char *>(bad);
        ED_CallSpawn(t);
        EXPECT_FALSE(t->in_use);
    }
    edict_s *good = G_Spawn();
    good->classname = const_cast<char *>("target_changelevel");
    good->map = const_cast<char *>("unit2*start");
    ED_CallSpawn(good);
    EXPECT_TRUE(good->in_use);
    EXPECT_NE(good->use, nullptr);
}

TEST_F(MoverTest, AHurtingFieldDamagesWhatStandsInItEveryFrame)
{
    StartLevel({"+set", "coop", "1"});  // no deathmatch scaling of the damage
    const vec3_t in_field = {350, -350, 0};
    edict_s     *player = Player(in_field);
    Step(4, player);
    EXPECT_EQ(player->health, 80);
    const vec3_t outside = {100, -350, 0};
    VectorCopy(outside, player->entstate.origin);
    gi.linkentity(player);
    Step(4, player);
    EXPECT_EQ(player->health, 80);
}

}  // namespace
