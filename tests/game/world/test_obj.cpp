// World objects on a forged map through the real server's world: the box of
// a turned prop against its model, map keys outside their tables, the iron
// maiden opening with its old box, a lever used while it moves, a chest used
// twice and a prop pushed along the floor.
#include "game/world/g_obj.h"
#include "support/engine_fixture.h"
#include "support/world_fixture.h"

#include <cmath>
#include <tuple>

namespace {

using forge::Entity;

// Where the model's corner (x, y) is drawn at a yaw: x turns to forward and
// y to the left, as the renderer turns a model.
void ModelCorner(float yaw, float x, float y, float &out_x, float &out_y)
{
    // The angle is in degrees and counts counter-clockwise. At yaw 90 the corner (30, 20) lands on
    // (-20, 30): forward has become +y and left has become -x.
    const double a = yaw * M_PI / 180;
    out_x = static_cast<float>(x * std::cos(a) - y * std::sin(a));
    out_y = static_cast<float>(x * std::sin(a) + y * std::cos(a));
}

// The tests look props up by classname, and the second argument of Named counts from 0 among
// entities of that class. The order in OtherEntities is therefore part of the tests: a new shrine,
// barrel or firepot put before the existing ones would shift the indices they rely on.
class ObjectTest : public nvtest::WorldGameTest {
protected:
    std::string OtherEntities() const override
    {
        std::string e;
        // Both keys are out of range on purpose: 99 is no material and the model has two skins, so
        // 7 does not exist. One chair serves two rows of the map key test.
        e += Entity({{"classname", "obj_chair1"},
                     {"origin", "-300 -300 30"},
                     {"materialtype", "99"},
                     {"skinnum", "7"},
                     {"spawnflags", "8"}});
        e += Entity({{"classname", "obj_shrine"}, {"origin", "-300 0 40"}, {"style", "40"}});
        e += Entity({{"classname", "obj_corpse1"}, {"origin", "-300 300 4"}, {"style", "-3"}});
        // The second shrine, index 1, carries a style that is in range, as the counterpart to the
        // style 40 above.
        e += Entity({{"classname", "obj_shrine"}, {"origin", "-100 0 40"}, {"style", "3"}});
        e += Entity({{"classname", "obj_torture_ironmaiden"}, {"origin", "300 300 50"}, {"angle", "90"}});
        // The lever's target is the tomb's targetname. The tomb's frame then shows how many uses
        // got through to it.
        e += Entity({{"classname", "obj_lever1"}, {"origin", "300 -300 18"}, {"target", "tomb"}});
        e += Entity({{"classname", "obj_statue_techeckriktomb"}, {"origin", "300 -100 15"}, {"targetname", "tomb"}});
        e += Entity({{"classname", "obj_chest1"}, {"origin", "0 -300 20"}, {"spawnflags", "8"}});
        // Without spawn flags this barrel, index 0, is the pushable one. The explosive one further
        // down has index 1.
        e += Entity({{"classname", "obj_barrel"}, {"origin", "100 100 30"}});
        // The lit pot has to come before the cold one, since the firepot test takes index 0 as lit
        // and index 1 as cold.
        e += Entity({{"classname", "obj_firepot"}, {"origin", "-200 -200 12"}, {"spawnflags", "2"}});
        e += Entity({{"classname", "obj_firepot"}, {"origin", "-100 -200 12"}});
        e += Entity({{"classname", "obj_dying_elf"}, {"origin", "200 -200 4"}});
        // an explosive barrel in a corner, and sturdy metal barrels (they do
        // not catch fire) in a row from it
        e += Entity({{"classname", "obj_barrel"}, {"origin", "-450 450 19"}, {"spawnflags", "12"}});
        // Measured from the explosive barrel at x -450 these stand 30, 110 and 140 units away:
        // inside the reach of the staves, inside the blast only, and outside both. With 1000
        // health they outlive the blast, so the health lost can be read off afterwards.
        for (const char *x : {"-420", "-340", "-310"})
            e += Entity({{"classname", "obj_barrel_metal"},
                         {"origin", std::string(x) + " 450 19"},
                         {"spawnflags", "8"},
                         {"health", "1000"}});
        return e;
    }
};

// Turns the four floor corners by hand and takes their extremes, then expects BboxYawAndScale to
// give the same box. At yaw 90 and scale 1 the box becomes -20 to 5 in x and -10 to 30 in y. At 45
// degrees it grows to about -21.2 to 24.7 and -10.6 to 35.4, which a mere swap of the axes would
// not give.
TEST(ObjectBox, ATurnedBoxIsTheBoxAroundTheTurnedModel)
{
    // An asymmetric box: 10 back, 30 forward, 5 right, 20 left.
    const vec3_t mins = {-10, -5, -4}, maxs = {30, 20, 12};
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f}) {
        // Scale 0 stands for an entity whose scale was not set, and must act like 1 instead of
        // shrinking the box to a point.
        for (float scale : {1.0f, 2.0f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << ", scale " << scale);
            // A new zeroed entity for each pair, because BboxYawAndScale overwrites the box in
            // place and a second call would turn the result of the first.
            edict_s e{};
            VectorCopy(mins, e.box_min);
            VectorCopy(maxs, e.box_max);
            e.entstate.angles[YAW] = yaw;
            e.entstate.scale = scale;
            BboxYawAndScale(&e);

            // The limits start inside out, so the first corner replaces both of them whatever its
            // sign.
            float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
            for (int c = 0; c < 4; c++) {
                float p[2];
                // Bit 0 of c picks the x side and bit 1 the y side, so 0 to 3 visit the four
                // corners once. Corner 1, for instance, is (30, -5).
                ModelCorner(yaw, (c & 1) ? maxs[0] : mins[0], (c & 2) ? maxs[1] : mins[1], p[0], p[1]);
                for (int k = 0; k < 2; k++)
                    lo[k] = std::fmin(lo[k], p[k]), hi[k] = std::fmax(hi[k], p[k]);
            }
            const float s = scale ? scale : 1;
            for (int k = 0; k < 2; k++) {
                EXPECT_NEAR(e.box_min[k], lo[k] * s, 0.01f) << "axis " << k;
                EXPECT_NEAR(e.box_max[k], hi[k] * s, 0.01f) << "axis " << k;
            }
            // Yaw turns about the vertical axis, so the height is only scaled: at scale 2 it runs
            // from -8 to 24.
            EXPECT_NEAR(e.box_min[2], mins[2] * s, 0.01f);
            EXPECT_NEAR(e.box_max[2], maxs[2] * s, 0.01f);
        }
    }
}

// One expected row of the prop table. A negative number in health, mass, material or solid means
// that value is not compared, and a negative set_flags skips both flag words.
struct object_row_s {
    const char *classname, *model;
    vec3_t      mins, maxs;
    int         set_flags, clear_flags, health, mass, material, solid;
};

// The rows are filled in by position, so the entries in the .inc must keep the field order of
// object_row_s.
const object_row_s documented_rows[] = {
#include "object_rows.inc"
};

TEST(ObjectTable, EveryPropHasItsDocumentedModelBoxFlagsAndNumbers)
{
    for (const object_row_s &want : documented_rows) {
        SCOPED_TRACE(want.classname);
        const objectclass_s *row = FindObjectClass(want.classname);
        // A class missing from the table ends the whole test here, as the comparisons below read
        // through the pointer. The mismatches further down are EXPECTs, so one run can report
        // several of them.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->model, want.model);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(row->mins[i], want.mins[i]) << "box min " << i;
            EXPECT_EQ(row->maxs[i], want.maxs[i]) << "box max " << i;
        }
        // set_flags decides for both words. A clear_flags of -1 next to a set_flags of 0 or more
        // would be compared as a huge unsigned number.
        if (want.set_flags >= 0) {
            EXPECT_EQ(row->set_flags, static_cast<unsigned>(want.set_flags));
            EXPECT_EQ(row->clear_flags, static_cast<unsigned>(want.clear_flags));
        }
        for (auto [what, have, documented] :
             {std::tuple{"health", row->health, want.health}, std::tuple{"mass", row->mass, want.mass},
              std::tuple{"material", row->material, want.material}, std::tuple{"solid", row->solid, want.solid}})
            if (documented >= 0) {
                EXPECT_EQ(have, documented) << what;
            }
    }
}

// Wrong keys must not stop a prop from spawning. It falls back to a default, such as wood for the
// chair's material, and the log names the value that was refused.
TEST_F(ObjectTest, MapKeysOutsideTheirTablesGetAMessageAndTheRowsDefault)
{
    // The capture has to exist before the level starts, because the messages are printed while the
    // entities spawn.
    nvtest::Capture cap;
    StartLevel({"+set", "developer", "1"});
    const std::string log = cap.Text();

    struct Case {
        // A null message means that only the value is compared, as for the shrine whose style is
        // good.
        const char *what, *message;
        edict_s    *ent;
        // The value is read when the table is built, straight after the level start. The spawned
        // shrine holds its map style plus one, so 3 is stored as 4 and the refused 40 ends as 1.
        int         value, expected;
    } cases[] = {
        {"a material outside the table", "material 99 is not a material", Named("obj_chair1"),
         Named("obj_chair1")->materialtype, MAT_WOOD},
        {"a skin the model lacks", "skin 7 is not one of its 2", Named("obj_chair1"),
         static_cast<int>(Named("obj_chair1")->entstate.skinnum), 0},
        {"a shrine style past the last", "style 40 is not a shrine", Named("obj_shrine"), Named("obj_shrine")->style,
         1},
        {"a corpse pose below the first", "style -3 is not a pose", Named("obj_corpse1"),
         Named("obj_corpse1")->entstate.frame, 337},
        {"a good shrine style is kept, plus one", nullptr, Named("obj_shrine", 1), Named("obj_shrine", 1)->style, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.ent, nullptr);
        EXPECT_EQ(c.value, c.expected);
        if (c.message) {
            EXPECT_NE(log.find(c.message), std::string::npos) << log;
        }
    }
}

// Closing narrows the box and opening has to bring the old one back. The maiden is turned by 90
// degrees, so going back to an unturned box would show as swapped x and y sides.
TEST_F(ObjectTest, TheIronMaidenOpensAgainWithTheBoxItHadBeforeClosing)
{
    StartLevel();
    edict_s *maiden = Named("obj_torture_ironmaiden");
    ASSERT_NE(maiden, nullptr);
    // Turned by 90 degrees: its long side (y, 48) now runs along x.
    EXPECT_NEAR(maiden->box_max[0], 48, 0.01f);
    EXPECT_NEAR(maiden->box_max[1], 28, 0.01f);
    vec3_t mins, maxs;
    // Copies are needed because the use below changes the entity's own box.
    VectorCopy(maiden->box_min, mins);
    VectorCopy(maiden->box_max, maxs);

    maiden->use(maiden, nullptr, nullptr);
    EXPECT_EQ(maiden->touch, nullptr) << "shut to touches while it moves";
    // The box narrows from 48 to 18 within the call to use, before a frame has run.
    EXPECT_NEAR(maiden->box_max[0], 18, 0.01f);
    // At ten frames a second, 1.2 s is enough to reach the closed frame 10, and the 4.5 s that
    // follow cover the wait and the opening.
    Frames(12);
    EXPECT_EQ(maiden->entstate.frame, 10) << "closed";
    Frames(45);
    EXPECT_EQ(maiden->entstate.frame, 0) << "open again";
    EXPECT_NE(maiden->touch, nullptr);
    for (int k = 0; k < 3; k++) {
        // Compared exactly and not with a tolerance: the box must be the same to the bit, so that
        // repeated use cannot make it drift.
        EXPECT_EQ(maiden->box_min[k], mins[k]) << "axis " << k;
        EXPECT_EQ(maiden->box_max[k], maxs[k]) << "axis " << k;
    }
}

// A use does two separate things: it fires the targets whatever the lever is doing, and it starts
// a throw only when the lever rests at an end. The second use comes two frames into the throw to
// tell these apart.
TEST_F(ObjectTest, ALeverUsedWhileMovingFiresItsTargetsButKeepsGoing)
{
    StartLevel();
    edict_s *lever = Named("obj_lever1");
    edict_s *tomb = Named("obj_statue_techeckriktomb");
    ASSERT_TRUE(lever && tomb);
    EXPECT_EQ(tomb->entstate.frame, 1);
    lever->use(lever, lever, lever);
    Frames(2);
    lever->use(lever, lever, lever);
    EXPECT_EQ(tomb->entstate.frame, 1) << "both uses reached the tomb (1, 0, 1)";
    // Ten frames have now passed since the first use. Had the second one reversed the lever, it
    // would be on its way back to 0 instead of resting at 5.
    Frames(8);
    EXPECT_EQ(lever->entstate.frame, 5) << "thrown to its end, not turned back";
    lever->use(lever, lever, lever);
    Frames(8);
    EXPECT_EQ(lever->entstate.frame, 0) << "a use at the end throws it back";

    // The chest's lid stays open on a second use.
    edict_s *chest = Named("obj_chest1");
    chest->use(chest, chest, chest);
    Frames(15);
    EXPECT_EQ(chest->entstate.frame, 10);
    chest->use(chest, chest, chest);
    Frames(5);
    EXPECT_EQ(chest->entstate.frame, 10);
}

// The map places the barrel above the floor, so it has to fall first. The touches are then called
// by hand, which makes the distance depend on the masses alone and not on the pusher's movement.
TEST_F(ObjectTest, APushableBarrelDropsToTheFloorAndIsWalkedAlongByWhatTouchesIt)
{
    StartLevel();
    edict_s *barrel = Named("obj_barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->movetype, PHYSICSTYPE_PUSH_OBJECT);
    Frames(4);
    // The origin plus the lower side of the box is the barrel's underside, and the room's floor is
    // at height 0.
    EXPECT_NEAR(barrel->entstate.origin[2] + barrel->box_min[2], 0, 0.2f) << "it stands on the floor";

    // The pusher stands 40 units from the barrel on its -x side, so the push goes towards +x.
    const vec3_t at = {60, 100, 30};
    edict_s     *pusher = Thing(PHYSICSTYPE_STEP, at, 16);
    pusher->mass = 120;
    pusher->groundentity = g_edicts;  // standing on the world
    // Read after the fall and kept for both checks. The second one expects the same total of 4, so
    // a touch from the air must add nothing.
    const float x = barrel->entstate.origin[0];
    barrel->touch(barrel, pusher, nullptr, nullptr);
    EXPECT_NEAR(barrel->entstate.origin[0] - x, 2.0f * 120 / 60, 0.01f) << "2 x its mass over the barrel's";
    pusher->groundentity = nullptr;
    barrel->touch(barrel, pusher, nullptr, nullptr);
    EXPECT_NEAR(barrel->entstate.origin[0] - x, 4.0f, 0.01f) << "one in the air pushes nothing";
}

// Calls die directly, so the blast does not depend on how the barrel was hurt, and measures it by
// the health that three sturdy barrels lose.
TEST_F(ObjectTest, AnExplosiveBarrelBlastsAHundredAtItsHeartFallingToTenAt128)
{
    StartLevel();
    edict_s *barrel = Named("obj_barrel", 1);
    ASSERT_NE(barrel, nullptr);
    // Makes sure index 1 really is the barrel with the explosive flag: its spawn flags are 12,
    // which is 8 + 4.
    ASSERT_EQ(barrel->spawnflags & 4, 4);
    ASSERT_NE(barrel->die, nullptr);
    edict_s *row[3];
    for (int i = 0; i < 3; i++)
        ASSERT_NE(row[i] = Named("obj_barrel_metal", i), nullptr);
    vec3_t point = {0, 0, 0};
    barrel->die(barrel, g_edicts, g_edicts, 10, point);
    Frames(2);
    EXPECT_FALSE(barrel->in_use && barrel->die) << "it has gone up";

    // The blast falls from 100 to 10 over 128 units; within 60 units its
    // flying staves add their own 10 falling to 5.
    struct {
        // The two parts are cut to whole numbers separately. At 30 units the blast gives 78.9, cut
        // to 78, and the staves 7.5, cut to 7, so 85 in all. At 110 units 22.7 becomes 22, and 140
        // lies beyond the 128 units.
        int distance, damage;
    } cases[] = {
        {30, static_cast<int>(100 - 90 * 30 / 128.0f) + static_cast<int>(10 - 5 * 30 / 60.0f)},
        {110, static_cast<int>(100 - 90 * 110 / 128.0f)},
        {140, 0},
    };
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(testing::Message() << cases[i].distance << " units away");
        EXPECT_EQ(1000 - row[i]->health, cases[i].damage);
    }
}

TEST_F(ObjectTest, AFirepotWithSpawnFlag2BurnsAFlame30UnitsAboveIt)
{
    StartLevel();
    edict_s *lit = Named("obj_firepot");
    edict_s *cold = Named("obj_firepot", 1);
    ASSERT_TRUE(lit && cold);
    // The pot's enemy field holds the flame entity, which is why the cold pot is expected to have
    // none.
    ASSERT_NE(lit->enemy, nullptr) << "the flame's touch";
    EXPECT_FLOAT_EQ(lit->enemy->entstate.origin[2], 12 + 30);
    EXPECT_NE(lit->persistent_fx, 0);
    EXPECT_NE(lit->entstate.loop_sound, 0);
    EXPECT_EQ(cold->enemy, nullptr);
    EXPECT_EQ(cold->persistent_fx, 0);
}

// Kept outside the test because gi.sound is a plain function pointer, and a lambda with captures
// could not be stored in it.
std::vector<int> g_sounds;

TEST_F(ObjectTest, TheDyingElfCriesOutAsItDiesAndBreaks)
{
    StartLevel();
    edict_s *elf = Named("obj_dying_elf");
    ASSERT_NE(elf, nullptr);
    g_sounds.clear();
    gi.sound = [](edict_s *, chan_t, int index, float, float, float) { g_sounds.push_back(index); };
    const vec3_t up = {0, 0, 1};
    // The 1000 points are meant to kill in one blow, so the death sound and the breaking can be
    // checked after a single frame.
    T_Damage(elf, g_edicts, g_edicts, up, elf->entstate.origin, up, 1000, 0, 0, 0);
    Frames(1);
    bool cried = false;
    // One of the three death cries is enough, whichever is played. The hook records sound indices,
    // so the names are turned into indices for the comparison.
    for (int n = 1; n <= 3; n++)
        for (int s : g_sounds)
            cried = cried || s == gi.soundindex(va("monsters/plagueElf/death%d.wav", n));
    EXPECT_TRUE(cried) << "its own death comes before its class's";
    // Broken means either that the entity is gone or that it no longer blocks. A freed slot is not
    // asked for its solidity.
    EXPECT_FALSE(elf->in_use && elf->solid != SOLID_NOT) << "broken";
}

}  // namespace
