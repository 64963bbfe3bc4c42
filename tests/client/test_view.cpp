// The view the client builds: its draw order, field of view, environment
// presets and the camera behind the player, with client and server in one
// process on the demo map.
#include "client_fixture.h"
#include "draw_recorder.h"
#include "client/cl_local.h"
#include "client/cl_view.h"
#include "client/console.h"
#include "client/ref.h"
#include "qcommon/fx_api.h"
#include "qcommon/player_api.h"
#include "qcommon/pmove.h"
#include "qcommon/screen_fx.h"
#include "ref_soft/rw_local.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace nvtest;
using ClientView = nvtest::ClientTest;

namespace nvtest {
// Declared by hand instead of through a header, so this line must be kept in step with the
// definition. The last test calls it to turn the player on the server's side.
void TurnPlayerOffsetYaw(int slot, float by);
}

TEST(ViewOrder, EntitiesCloserThanOneUnitStillSortStrictly)
{
    std::vector<rentity_s>   ents(6);
    // Cut to whole units, 10.9, 10.2 and 10.5 would all be 10 and count as equal; 300 and 299.5
    // differ by half a unit at the far end.
    const float              depths[] = {10.9f, 10.2f, 300, 10.5f, 0.1f, 299.5f};
    std::vector<rentity_s *> list;
    for (size_t i = 0; i < ents.size(); i++) {
        ents[i].depth = depths[i];
        list.push_back(&ents[i]);
    }
    EXPECT_TRUE(EntityNearer(&ents[1], &ents[0])) << "10.2 is nearer than 10.9";
    // std::sort needs a strict order. A comparison that calls an element nearer than itself breaks
    // that precondition, and the sort may then run outside its range.
    EXPECT_FALSE(EntityNearer(&ents[0], &ents[0])) << "irreflexive";
    std::sort(list.begin(), list.end(), EntityNearer);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](auto *a, auto *b) { return a->depth < b->depth; }));
    std::sort(list.begin(), list.end(), EntityFarther);
    EXPECT_EQ(list.front()->depth, 300);
}

TEST(ViewFov, NinetyDegreesOnASquareScreenIsNinetyAndBadFovsDrop)
{
    // With equal sides the angle stays as it is. At 640 by 480 the vertical angle is 2 x atan(480
    // / 640), about 73.7 degrees, hence below 90.
    EXPECT_NEAR(CalcFov(90, 480, 480), 90, 0.01);
    EXPECT_LT(CalcFov(90, 640, 480), 90);
    EXPECT_THROW(CalcFov(0.5f, 640, 480), abortframe_s);
    // At 180 the half angle is 90 degrees, where the tangent has no finite value, so the frame is
    // dropped by an exception instead.
    EXPECT_THROW(CalcFov(180, 640, 480), abortframe_s);
}

TEST(ViewSound, LevelKindsOutsideTheTableUseTheOpenRow)
{
    EXPECT_EQ(CL_EaxPreset(1, 2), 13);
    EXPECT_EQ(CL_EaxPreset(6, 0), 25);
    // These two compare with row 0 instead of a number, so they test the fallback and not the
    // row's contents. Kind 6 above still has its own row; 7 is the first past it, and the negative
    // kind guards the lower end.
    EXPECT_EQ(CL_EaxPreset(7, 1), CL_EaxPreset(0, 1));
    EXPECT_EQ(CL_EaxPreset(-100000, 3), CL_EaxPreset(0, 3));
}

TEST(ViewCamera, DirectionsTurnIntoPitchAndYaw)
{
    vec3_t a, side = {0, 1, 0}, down = {0, 0, -1};
    CL_VecToAngles(side, a);
    EXPECT_NEAR(a[1], 90, 1e-4);
    EXPECT_NEAR(a[0], 0, 1e-4);
    CL_VecToAngles(down, a);
    // Straight down comes out as -270, which is the same direction as 90. The exact form is pinned
    // here, so code that compares pitches without wrapping them sees the same number.
    EXPECT_NEAR(a[0], -270, 1e-4);
}

TEST_F(ClientView, TheCameraFollowsBehindThePlayerWithinItsGreatestDistance)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(30);
    const float *o = CL_PlayerEntity()->origin;
    // The player state carries origins in eighths of a unit: a stored 804 stands for 100.5.
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(o[k], cl.frame.playerstate.pmove.origin[k] * 0.125f, 0.01) << "axis " << k;
    vec3_t d;
    // The difference runs from the player to the camera. That is why a camera looking at the
    // player has a forward axis whose product with it is negative.
    VectorSubtract(cl.refdef.view_origin, o, d);
    float dist = VectorLength(d);
    EXPECT_GT(dist, 1) << "the camera stands off the player";
    // The limit has 40 units of slack, as the distance is taken from the player's origin.
    EXPECT_LE(dist, Cvar_VariableValue("cl_camera_viewmax") + 40);
    // looking at the player: the view's forward axis points toward it
    VectorNormalize(d);
    EXPECT_LT(DotProduct(d, cl.v_forward), 0);
}

// Walks the player forward across room A's flat floor with prediction on and
// keeps the largest prediction error seen.
struct walk_s {
    // The largest error seen while the player was on room A's floor; samples from elsewhere are
    // left out.
    float flat_error = 0;
    float path = 0;  // units walked, whichever way the animation took the player
};

TEST_F(ClientView, PredictionMatchesTheServerToTheWiresEighthOnFlatGround)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Run("set cl_predict 1\n");
    Frames(5);

    walk_s w;
    // The starting position in whole units, so that the first step of the path is measured from
    // where the player stood and not from 0.
    float  last_x = cl.frame.playerstate.pmove.origin[0] * 0.125f;
    Run("+forward 128 0\n");
    for (int i = 0; i < 60; i++) {
        Frames(1);
        float x = cl.frame.playerstate.pmove.origin[0] * 0.125f;
        float e = VectorLength(cl_prediction_error);
        // Adding the size of each step lets movement in either direction count, where the
        // difference of the end points could cancel out.
        w.path += std::fabs(x - last_x);
        last_x = x;
        // Leaves out the room's edges, where touching something else could add errors that this
        // test is not about.
        if (x > -600 && x < -200)  // room A's floor
            w.flat_error = std::max(w.flat_error, e);
    }
    Run("-forward 128 0\n");
    EXPECT_GT(w.path, 16) << "the player moved";
    // the snapshot carries eighths of a unit; the server keeps finer origins
    EXPECT_LE(w.flat_error, 0.125f) << "flat ground";
    // the view follows the predicted player
    vec3_t d;
    VectorSubtract(CL_PlayerEntity()->origin, cl.predicted_origin, d);
    // The drawn entity is compared with the predicted origin, not with the snapshot's, so this
    // fails if the view falls back to the server's position while prediction is on.
    EXPECT_LT(VectorLength(d), 0.01f);
}

// Holds forward from room A's start through the doorway (its door opens in
// front of the player), down the corridor, up the four steps and into room
// B, at two client frame lengths.
TEST_F(ClientView, PredictionStaysCloseThroughTheDoorAndUpTheSteps)
{
    Start();
    struct rate_case_s {
        int msec;
    } cases[] = {{100}, {50}};
    for (const rate_case_s &c : cases) {
        SCOPED_TRACE("frames of " + std::to_string(c.msec) + " ms");
        // Both rounds play the same map, so its name cannot tell the new level from the old. A
        // changed servercount can, and the wait below depends on it.
        const int level = cl.servercount;
        ASSERT_TRUE(PlayMap("tworooms", {.also = [&] { return cl.servercount != level; }, .what = "a new level"}));
        Run("set cl_predict 1\n");
        Frames(5);
        // what the renderer drew into the memory frame buffer at the start
        auto picture = [] {
            uint64_t h = 1469598103934665603ull;
            // Folds every pixel into one number, padding at the row ends included. Without a
            // buffer the loop does not run, both pictures get the same number and the comparison
            // at the end fails, so a missing frame buffer cannot pass.
            for (size_t i = 0; vid.buffer && i < static_cast<size_t>(vid.rowpixels) * vid.height; i++)
                h = (h ^ vid.buffer[i]) * 1099511628211ull;
            return h;
        };
        const uint64_t first_picture = picture();
        Run("+forward 128 0\n");
        // The two maxima start far below any place on the map, so the first sample replaces them
        // even at negative coordinates.
        float flat = 0, steps = 0, steps_x = 0, highest = -1e9f, far_x = -1e9f;
        int   off_run = 0, longest_off_run = 0;  // frames in a row more than 2 units off
        bool  door_sent = false;
        float last_view_x = CL_PlayerEntity()->origin[0], back = 0, leap = 0;
        // the walk's pace follows the animation, so give it time enough
        for (int i = 0; i < 30000 / c.msec && far_x < 250; i++) {
            // the buttons count real milliseconds: a frame shorter than one
            // would read the held key as up
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // At most 30000 / 100 = 300 frames in the first round and 600 in the second: half a
            // minute of game time in both, cut short once the player is past x 250.
            Qcommon_Frame(c.msec);
            const short *o = cl.frame.playerstate.pmove.origin;
            float        x = o[0] * 0.125f, e = VectorLength(cl_prediction_error);
            // The errors are kept apart because the two stretches have different limits: an eighth
            // of a unit before the steps, a step's height from there on.
            if (x < -50) {  // room A, the doorway and the corridor before the first step
                flat = std::max(flat, e);
            } else if (e > steps) {
                steps = e;
                // Remembers where the worst error happened, for the failure message.
                steps_x = x;
            }
            // Counts bad frames in a row: errors of 0, 3, 1 give runs of 0, 1, 0 and pass, while 3
            // followed by 3 gives a run of 2 and fails.
            off_run = e > 2 ? off_run + 1 : 0;
            longest_off_run = std::max(longest_off_run, off_run);
            for (int k = 0; k < cl.frame.num_entities; k++) {
                // The entities of a snapshot lie in a ring shared by several snapshots. The mask
                // wraps the index at the end and works as long as MAX_PARSE_ENTITIES is a power of
                // two.
                const entstate_s &ent = cl_parse_entities[(cl.frame.parse_entities + k) & (MAX_PARSE_ENTITIES - 1)];
                // "*1" names the first brush model inside the map, here the door. One sighting is
                // enough, so the flag stays set once it is true.
                door_sent = door_sent || !strcmp(cl.configstrings[CS_MODELS + ent.modelindex], "*1");
            }
            highest = std::max(highest, o[2] * 0.125f);
            far_x = std::max(far_x, x);
            float view_x = CL_PlayerEntity()->origin[0];
            // The walk goes toward larger x, so a positive difference here is a step backwards on
            // the screen and one the other way is a step ahead.
            back = std::max(back, last_view_x - view_x);
            leap = std::max(leap, view_x - last_view_x);
            last_view_x = view_x;
        }
        Run("-forward 128 0\n");
        EXPECT_NE(picture(), first_picture) << "the view drawn from room B is not room A's";
        EXPECT_TRUE(door_sent) << "the doorway's door reaches the client, or prediction walks through it";
        EXPECT_GE(far_x, 250) << "the player reached room B";
        EXPECT_GE(highest, 64 + 34) << "up the steps";
        // The snapshot carries eighths; the server keeps finer origins. On
        // the floor that is all the error there is; at a step's edge the
        // lost fraction can decide whether the box steps up this frame, and
        // the next snapshot puts that right.
        EXPECT_LE(flat, 0.125f) << "on the floor and through the door";
        EXPECT_LE(steps, PM_STEPHEIGHT) << "worst at x " << steps_x;
        EXPECT_LE(longest_off_run, 1) << "a miss lasts one frame";
        // the view walks on: no snap back, no leap past a frame's walk
        EXPECT_LT(back, 1.0f);
        // The allowance grows with the frame: 400 x 0.1 + 10 = 50 units at 100 ms, and 30 at 50
        // ms.
        EXPECT_LT(leap, 400.0f * c.msec / 1000 + 10);
    }
}

TEST_F(ClientView, ObituariesNameOnlyPlayersThatExist)
{
    Start();
    snprintf(cl.clientinfo[0].name, sizeof(cl.clientinfo[0].name), "Corvus");
    snprintf(cl.clientinfo[4].name, sizeof(cl.clientinfo[4].name), "Kiera");
    // Markers count players from 1, so 1 names slot 0 and 5 names slot 4; 0 stands for no player.
    // The printer adds a line break of its own, hence two where the format already ends in one.
    // "%n" and "%s" have to come out as typed, since handing the format to printf would make them
    // read arguments that were not passed.
    struct obit_case_s {
        const char *what, *format;
        int         a, b;
        const char *want;
    } cases[] = {
        {"no markers", "The world wins\n", 0, 0, "The world wins\n\n"},
        {"first player", "%1 fell", 1, 0, "Corvus fell\n"},
        {"second before first", "%2 was slain by %1", 1, 5, "Kiera was slain by Corvus\n"},
        {"client 0 names no one", "%1 fell", 0, 0, "Invalid obituary\n\n"},
        {"past the last slot", "%1 fell", MAX_CLIENTS + 1, 0, "Invalid obituary\n\n"},
        {"a hostile slot byte", "%2 met %1", 1, 255, "Invalid obituary\n\n"},
        {"negative", "%1 fell", -7, 0, "Invalid obituary\n\n"},
        {"other conversions print as text", "%1 %n %s %x 100%", 1, 0, "Corvus %n %s %x 100%\n"},
    };
    for (const obit_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each round, so the comparison sees this case's text alone.
        Capture cap;
        SCR_ObituaryPrint(c.format, c.a, c.b, 0);
        EXPECT_EQ(cap.Text(), c.want);
    }
}

TEST_F(ClientView, CentrePrintsLastLongerForLinesAndLongText)
{
    Start();
    std::string text = "0123456789\n" + std::string(19, 'x');  // 30 characters, a break at 11
    SCR_CenterPrint(text.c_str(), 0, 0);
    // Adds up to 4.3 for this text of 10 digits, a line break and 19 letters.
    EXPECT_NEAR(SCR_CentreTimeLeft(), 2.5f + 0.8f + 0.2f * 5, 1e-4);
    // A null text must also leave the message already shown in place, which the next line checks.
    SCR_CenterPrint(nullptr, 0, 0);  // nothing, and no crash
    EXPECT_STREQ(scr_centre.text, text.c_str());
}

// A line wider than the screen's columns (at most 60) goes on below from its
// last space that fits, each line centred, so nothing is cut at the edge.
TEST_F(ClientView, ACentrePrintTooWideWrapsIntoCentredLinesAndLosesNothing)
{
    Start();
    // A fixed, short frame time, so that the length of the last real frame has no say in the draws
    // below.
    cls.frametime = 0.01f;
    const std::string caption = "A stranger bows: Welcome, traveller. The pool is cold, the rooms are yours.";
    // Characters are 8 pixels wide: 320 pixels give 40 columns, exactly filled by the caption up
    // to "The". 640 would give 80, which the cap brings down to 60; the caption then breaks after
    // 58 characters, because " rooms" would make it 64.
    struct wrap_case_s {
        const char              *what;
        int                      width, height, mode;
        std::string              text;
        std::vector<std::string> lines;
    } cases[] = {
        {"the scene's caption at 640 x 480",
         640,
         480,
         1,
         caption,
         {"A stranger bows: Welcome, traveller. The pool is cold, the", "rooms are yours."}},
        {"the caption on a 320 wide screen",
         320,
         240,
         1,
         caption,
         {"A stranger bows: Welcome, traveller. The", "pool is cold, the rooms are yours."}},
        {"a short line as it was", 640, 480, 0, "Two Rooms and the Pool", {"Two Rooms and the Pool"}},
        {"line breaks kept, the long line wrapped",
         640,
         480,
         0,
         "Level 2\n" + caption + "\nEnd",
         {"Level 2", "A stranger bows: Welcome, traveller. The pool is cold, the", "rooms are yours.", "End"}},
        {"a word longer than a line is cut at the columns",
         640,
         480,
         0,
         std::string(70, 'x') + " y",
         {std::string(60, 'x'), std::string(10, 'x') + " y"}},
    };
    for (const wrap_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder takes the case's screen size, so it has to be made before the text is laid
        // out.
        DrawRecorder rec(c.width, c.height);
        SCR_CenterPrint(c.text.c_str(), 21, c.mode);
        SCR_CheckDrawCenterString();
        const int  count = static_cast<int>(c.lines.size());
        // The block is raised by 8 pixels for every two whole lines. Two lines in mode 1 on 480
        // rows start at 432 - 8 = 424, four lines in mode 0 at 192 - 16 = 176, and a single line
        // is not raised at all.
        const int  top = static_cast<int>(c.height * (c.mode == 1 ? 0.9f : 0.4f) - static_cast<float>(count / 2 * 8));
        const auto rows = rec.Texts();
        EXPECT_EQ(rows.size(), c.lines.size());
        for (int i = 0; i < count; i++) {
            const std::string &want = c.lines[static_cast<size_t>(i)];
            // Finds the drawn text by its row, 8 pixels per line, so lines drawn in the wrong
            // order fail even though their number is right.
            auto               row = rows.find(top + 8 * i);
            ASSERT_NE(row, rows.end()) << "line " << i << " not drawn";
            ASSERT_EQ(row->second.size(), 1u);
            EXPECT_EQ(row->second[0].text, want);
            // A line of 58 characters is 464 pixels wide and starts at (640 - 464) / 2 = 88.
            EXPECT_EQ(row->second[0].x, (c.width - 8 * static_cast<int>(want.size())) / 2) << want;
            EXPECT_GE(row->second[0].x, 0);
        }
    }
}

TEST(CentreLines, EdgesOfTheWrap)
{
    using lines = std::vector<std::string_view>;
    // The space at a break is dropped: "ab cd" at two columns has it right behind the last column
    // and gives "ab" and "cd". A leading space is no place to break, as it would yield an empty
    // line, so " abcde" is cut at three characters. With 0 columns one character is still taken
    // each time, or the loop would not end.
    struct lines_case_s {
        const char *what;
        const char *text;
        int         columns;
        lines       want;
    } cases[] = {
        {"nothing", "", 60, {""}},
        {"a line break at the end", "ab\n", 60, {"ab", ""}},
        {"breaks at the last space that fits", "ab cd ef", 5, {"ab cd", "ef"}},
        {"a space right at the columns", "ab cd", 2, {"ab", "cd"}},
        {"only a leading space", " abcde", 3, {" ab", "cde"}},
        {"no room at all still moves on", "abc", 0, {"a", "b", "c"}},
    };
    for (const lines_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SCR_CentreLines(c.text, c.columns), c.want);
    }
}

TEST_F(ClientView, TheViewSizeStaysBetweenThirtyAndAHundredPercent)
{
    Start();
    struct size_case_s {
        const char *set;
        float       want;
    } cases[] = {{"25", 30}, {"120", 100}, {"50", 50}};
    for (const size_case_s &c : cases) {
        SCOPED_TRACE(c.set);
        Cvar_Set("viewsize", c.set);
        int x, y, w, h;
        // The setting is read after this call and must then hold the limited number itself: "25"
        // has become 30, not just a view drawn as if it were.
        SCR_ViewRect(&x, &y, &w, &h);
        EXPECT_EQ(Cvar_VariableValue("viewsize"), c.want);
        // Clearing the low three bits rounds the width down to a multiple of 8. On a 640 wide
        // window, 30 percent gives 192, which is already one, and the view starts at (640 - 192) /
        // 2 = 224.
        EXPECT_EQ(w, (viddef.width * static_cast<int>(c.want) / 100) & ~7);
        EXPECT_EQ(x, (viddef.width - w) / 2);
    }
}

TEST_F(ClientView, TheLoadingPlaqueIsUpWhileTheMapLoadsAndDownOnceItPlays)
{
    Start();
    bool seen = false;
    // The watch function looks while PlayMap is still running. The plaque is down again by the
    // time it returns, so a check made afterwards could not tell whether it had been up.
    ASSERT_TRUE(PlayMap("tworooms", {.watch = [&] { seen = seen || SCR_LoadingShown(); }}));
    EXPECT_TRUE(seen) << "the plaque went up";
    Frames(2);
    EXPECT_FALSE(SCR_LoadingShown());
    EXPECT_EQ(cls.disable_screen, 0);
    EXPECT_EQ(scr_loading_step, 5) << "the level preparation ran every step";
}

TEST_F(ClientView, TheScreenUpdateDrawsIntoTheRenderersFrameBuffer)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    ASSERT_NE(vid.buffer, nullptr);
    // Blackens the buffer first, so a pixel that is not 0 afterwards was drawn by this one update.
    std::fill(vid.buffer, vid.buffer + static_cast<size_t>(vid.rowpixels) * vid.height, uint16_t{0});
    // a white flash fills the view, which a view size of 50 puts mid-screen
    Cvar_Set("viewsize", "50");
    Activate_Screen_Flash(0xffffff);
    SCR_UpdateScreen();
    // Rows are rowpixels apart, which may be more than the visible width, so the width must not be
    // used for the step.
    auto pixel = [](int x, int y) { return vid.buffer[static_cast<size_t>(y) * vid.rowpixels + x]; };
    int  x, y, w, h;
    SCR_ViewRect(&x, &y, &w, &h);
    // the flash fills the view only; the border around it is the back tile
    const int flash = pixel(x + w / 2, y + h / 2);
    EXPECT_NE(flash, 0) << "inside the view";
    // The view's first pixel is still inside, while x - 1 and y + h are the first ones outside.
    // Together they catch a view that is off by a single pixel.
    EXPECT_EQ(pixel(x, y), flash);
    EXPECT_NE(pixel(x - 1, y + h / 2), flash) << "left of the view";
    EXPECT_NE(pixel(x + w / 2, y + h), flash) << "below the view";
}

TEST_F(ClientView, TheCameraLagsBehindAsItsDampingSaysAndSnapsWithoutIt)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(20);

    struct damp_case_s {
        const char *factor;
        bool        lags;
    } cases[] = {{"1", false}, {"0.2", true}};
    for (const damp_case_s &c : cases) {
        SCOPED_TRACE(c.factor);
        Cvar_Set("cl_camera_dampfactor", c.factor);
        // Lets the camera come to rest under the new factor; otherwise the movement left over from
        // the previous case would be measured too.
        Frames(20);
        vec3_t settled;
        VectorCopy(cl_camera.last_origin, settled);
        // the player is moved 40 units sideways: one camera step follows it
        CL_PlayerEntity()->origin[1] += 40;
        rentity_s *p = CL_PlayerEntity();
        float      vh = cl.frame.playerstate.view_height;
        vec3_t     before;
        VectorCopy(p->origin, before);
        // Called directly rather than through a frame, as a frame could set the entity back to its
        // own position before the camera looks at it.
        CL_CalcCameraView(vh, 0);
        // The player moved along y alone, so that axis shows how much of the 40 units one step
        // made up: all of them at factor 1, a part at 0.2.
        float moved = cl_camera.last_origin[1] - settled[1];
        if (c.lags) {
            EXPECT_GT(moved, 1);
            EXPECT_LT(moved, 39);
        } else {
            EXPECT_NEAR(moved, 40, 0.5);
        }
        // Takes the sideways move back, so the next case settles from the true position.
        CL_PlayerEntity()->origin[1] -= 40;
    }
}

TEST(ClientSkeletons, TargetsTakeTheirSignFromTheOldTargetAndJointsStopOnThem)
{
    CL_ClearSkeletons();
    // The return value tells whether the target changed. The joint goes from an old target of 0 to
    // 1, so its speed is positive; the second call brings the same target and its speed of 5 is
    // ignored.
    EXPECT_EQ(SetJointAngVel(7, 0, 1.0f, 2.0f), 1);
    EXPECT_EQ(SetJointAngVel(7, 0, 1.0f, 5.0f), 0) << "the same target changes nothing";
    EXPECT_EQ(skeletalJoints[7].angular_velocity[0], 2.0f);
    UpdateSkeletons(0);
    EXPECT_EQ(skeletalJoints[7].angles[0], 0) << "a paused clock moves nothing";
    UpdateSkeletons(0.25f);
    // A speed of 2 for a quarter of a second gives 0.5. Another whole second would lead to 2.5, so
    // the joint has to stop at its target of 1.
    EXPECT_NEAR(skeletalJoints[7].angles[0], 0.5f, 1e-6);
    UpdateSkeletons(1.0f);
    EXPECT_EQ(skeletalJoints[7].angles[0], 1.0f) << "held at the target";
    // The new target of -1 lies below the old one of 1, so the speed of 2 is stored as -2. The
    // caller passes a size and leaves the direction to the function.
    EXPECT_EQ(SetJointAngVel(7, 0, -1.0f, 2.0f), 1);
    EXPECT_EQ(skeletalJoints[7].angular_velocity[0], -2.0f);
    // The values just outside each range: a joint before the first, one after the last, and a
    // fourth axis where there are three.
    EXPECT_EQ(SetJointAngVel(-1, 0, 1, 1), 0);
    EXPECT_EQ(SetJointAngVel(MAX_SKELETAL_JOINTS, 0, 1, 1), 0);
    EXPECT_EQ(SetJointAngVel(3, 3, 1, 1), 0);
    // The joints are global, so they are emptied again for the tests that follow.
    CL_ClearSkeletons();
}

// The renderer bends models with the client's own joint array, so the
// skeleton is built once per root and freed whole, nodes included.
TEST(ClientSkeletons, ASkeletonIsBuiltOnceFreedWholeAndHandedToTheRenderer)
{
    CL_ClearSkeletons();
    // The return value is the root's own index. This skeleton takes three joints in a row, 3 to 5;
    // the root alone is marked as created, and joint 6 stays free.
    ASSERT_EQ(CL_CreateSkeletonAtIndex(SKEL_CORVUS, 3), 3);
    for (int j = 3; j < 6; j++)
        EXPECT_EQ(skeletalJoints[j].in_use, 1) << j;
    EXPECT_EQ(skeletalJoints[3].created, 1);
    EXPECT_EQ(skeletalJoints[6].in_use, 0);
    // A mark that a rebuilt skeleton would lose, so the repeated create below shows whether it
    // starts over.
    skeletalJoints[4].angles[0] = 0.25f;
    EXPECT_EQ(CL_CreateSkeletonAtIndex(SKEL_CORVUS, 3), 3);
    EXPECT_EQ(skeletalJoints[4].angles[0], 0.25f) << "a second create leaves the skeleton as it is";
    int used = 0;
    for (const jointnode_s &n : jointNodes)
        used += n.in_use;
    EXPECT_GT(used, 0);
    // Three joints from MAX_SKELETAL_JOINTS - 2 would need one slot past the end, so the call
    // fails with -1 as a whole.
    EXPECT_EQ(CL_CreateSkeletonAtIndex(SKEL_CORVUS, MAX_SKELETAL_JOINTS - 2), -1) << "runs past the table";
    EXPECT_EQ(CL_CreateSkeletonAtIndex(NUM_SKELETONS, 9), -1);

    CL_FreeSkeleton(3);
    for (int j = 3; j < 6; j++) {
        EXPECT_EQ(skeletalJoints[j].in_use, 0) << j;
        // -1 is the empty child list. An index left here would lead into nodes that have been
        // handed back.
        EXPECT_EQ(skeletalJoints[j].children, -1) << j;
    }
    EXPECT_EQ(skeletalJoints[3].created, 0);
    for (const jointnode_s &n : jointNodes)
        EXPECT_EQ(n.in_use, 0);
    // Roots outside the table must be ignored, as the release has no return value to report them
    // with.
    CL_FreeSkeleton(-1);
    CL_FreeSkeleton(MAX_SKELETAL_JOINTS);

    const ref_import_s ri = CL_RefImports();
    // Compares addresses, not contents: the renderer has to read the client's live arrays, because
    // a copy would miss later joint movements.
    EXPECT_EQ(ri.skeletalJoints, static_cast<void *>(skeletalJoints));
    EXPECT_EQ(ri.jointNodes, static_cast<void *>(jointNodes));
    CL_ClearSkeletons();
}

TEST_F(ClientView, TheLerpFractionFollowsTheClientTimeInsideTheFrame)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    struct lerp_case_s {
        int   time;
        float want;
    } cases[] = {{50, 0.5f}, {100, 1.0f}, {0, 0.0f}, {-50, 0.0f}, {150, 1.0f}};
    // The frame covers the 100 ms up to its server time, so 50 ms after this base is a fraction of
    // 0.5. Times outside, such as -50 and 150, are held to 0 and 1.
    int base = cl.frame.servertime - 100;
    for (const lerp_case_s &c : cases) {
        SCOPED_TRACE(c.time);
        cl.time = base + c.time;
        CL_AddEntities();
        EXPECT_NEAR(cl.lerpfrac, c.want, 1e-5);
    }
    Cvar_Set("timedemo", "1");
    // At this time the ordinary fraction would be 0, so the 1 below can only come from the timed
    // demo.
    cl.time = base;
    CL_AddEntities();
    EXPECT_EQ(cl.lerpfrac, 1.0f) << "a timed demo draws the newest state";
    Cvar_Set("timedemo", "0");
    EXPECT_THROW(
        {
            vec3_t o;
            CL_GetEntitySoundOrigin(MAX_NETWORKABLE_EDICTS, o);
        },
        abortframe_s);
}

TEST_F(ClientView, TheCrosshairIsDrawnOnlyWhenAskedForAndAfterTheFirstSecond)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(12);
    rentity_s  player{};
    // The pointer is aimed at a local entity for this test and has to be put back at the end,
    // since that entity is gone when the function returns.
    rentity_s *saved = PlayerEntPtr;
    VectorCopy(CL_PlayerEntity()->origin, player.origin);
    PlayerEntPtr = &player;
    vec3_t p;
    // A value the call does not give here, so the 0 checked later proves that the kind was
    // written.
    byte   kind = 99;
    Cvar_Set("crosshair", "0");
    EXPECT_FALSE(Get_Crosshair(p, &kind));
    Cvar_Set("crosshair", "1");
    int time = cl.time;
    cl.time = 900;
    EXPECT_FALSE(Get_Crosshair(p, &kind)) << "before 1000 ms";
    // Moves past the first second even if the level's own clock has not got there yet.
    cl.time = std::max(time, 1001);
    EXPECT_TRUE(Get_Crosshair(p, &kind));
    EXPECT_EQ(kind, 0);
    vec3_t d;
    VectorSubtract(p, player.origin, d);
    EXPECT_LE(VectorLength(d), 256 + 40) << "at most 256 units along the aim";
    PlayerEntPtr = saved;
}

TEST_F(ClientView, AMinimisedWindowPreparesTheLevelOnlyOnceItIsShownAgain)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    // An inactive client runs its frames without preparing the level, so the flag stays false for
    // all ten. Preparation has to come from the return to the window, within 20 frames.
    IN_Activate(0);
    cl.refresh_prepared = false;  // as a video restart leaves it
    Frames(10);
    EXPECT_FALSE(cl.refresh_prepared);
    IN_Activate(1);
    EXPECT_TRUE(FramesUntil([] { return cl.refresh_prepared; }, 20));
}

TEST_F(ClientView, PredictedEffectsStayInsideTheirBlock)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    ASSERT_NE(cl_FXBufMngr.blocks, nullptr);
    // Fills in the prediction's function words, among them the cl_create_effect that is called
    // below, so it must come first.
    CL_InitPrediction();
    playerinfo_s &pi = cl_predictinfo;
    // The shared player code expects the server's entity type. On the client the same pointer
    // carries a client entity, so it must not be read as an edict_s.
    pi.self_ent = reinterpret_cast<edict_s *>(&cl_entities[1]);
    vec3_t at = {1, 2, 3};
    int    last_position = 0;
    for (int i = 0; i < 40; i++) {
        // Forty effects are more than the block holds. The position may stand still when one is
        // dropped, but it must not go back or pass the block's size.
        pi.cl_create_effect(1, pi.self_ent, 5, 0, at, "ss", 1, 2);
        EXPECT_LE(clientPredEffects.position, ENTITY_FX_BUF_BLOCK_SIZE);
        EXPECT_GE(clientPredEffects.position, last_position);
        last_position = clientPredEffects.position;
    }
    EXPECT_GT(clientPredEffects.count, 0);
    EXPECT_LT(clientPredEffects.count, 40) << "the ones that did not fit were dropped";
    int count = clientPredEffects.count;
    // While commands are replayed, the same step runs again; queueing its effects a second time
    // would show them twice.
    pi.repredicting = 1;
    pi.cl_create_effect(1, pi.self_ent, 5, 0x1, nullptr, nullptr);
    EXPECT_EQ(clientPredEffects.count, count) << "a replayed step queues nothing";
    pi.repredicting = 0;
    // Hands the block back to its pool and then clears the record, so nothing keeps a pointer to
    // memory that has been returned.
    ResMngr_DeallocateResource(&cl_FXBufMngr, clientPredEffects.data, ENTITY_FX_BUF_BLOCK_SIZE);
    clientPredEffects = effects_buffer_s{};
}

TEST(ClientPrediction, TheRandomDrawIsTheGamesAndAnEmptyRangeIsItsBound)
{
    CL_InitPrediction();
    cl_predictinfo.level_time = 12.3f;
    EXPECT_EQ(CL_PredictRandom(3, 3), 3);
    // A reversed range gives its first bound, as an equal one does, and so avoids a remainder by
    // zero or by a negative number.
    EXPECT_EQ(CL_PredictRandom(5, 2), 5);
    // t is 123 here. Shifts bind tighter than ^, so this is (123 >> 7) ^ (123 >> 10) ^ (123 >> 5)
    // = 0 ^ 0 ^ 3, and 3 % 10 is 3. The draw depends on the level time alone, which lets client
    // and server reach the same number without sending it.
    int t = static_cast<int>(12.3f * 10);
    EXPECT_EQ(CL_PredictRandom(0, 9), (t >> 7 ^ t >> 10 ^ t >> 5) % 10);
}

TEST(ClientPrediction, PredictedAttacksAreLeftToTheServer)
{
    CL_InitPrediction();
    playerinfo_s &pi = cl_predictinfo;
    // Values other than the defaults, so that an attack that writes to the player's state is
    // noticed below.
    pi.level_time = 4.5f;
    pi.origin[0] = 7;
    int charging = 1;
    // A null word would crash the library's attack frames on the client.
    struct {
        const char *what;
        bool        set;
    } words[] = {
        {"sword", pi.act_sword_attack != nullptr},   {"fireball", pi.act_fireball != nullptr},
        {"blast", pi.act_blast != nullptr},          {"array", pi.act_array != nullptr},
        {"sphere", pi.act_sphere_create != nullptr}, {"firewall", pi.act_firewall != nullptr},
        {"big ball", pi.act_big_ball != nullptr},    {"red rain", pi.act_red_rain_bow != nullptr},
        {"phoenix", pi.act_phoenix_bow != nullptr},  {"hellstaff", pi.act_hellstaff != nullptr},
        {"defensive", pi.act_defensive != nullptr},
    };
    // All words are checked before the first is called, as calling a null one would end the whole
    // test program and not just this test.
    for (const auto &w : words)
        ASSERT_TRUE(w.set) << w.what;
    pi.act_sword_attack(&pi, 2);
    pi.act_fireball(&pi, 1);
    pi.act_blast(&pi, 1);
    pi.act_array(&pi, 3);
    // This one gets a pointer to the charging flag and could clear it; it must still be 1
    // afterwards.
    pi.act_sphere_create(&pi, &charging);
    pi.act_firewall(&pi, 1);
    pi.act_big_ball(&pi, 1);
    pi.act_red_rain_bow(&pi, 1);
    pi.act_phoenix_bow(&pi, 1);
    pi.act_hellstaff(&pi, 1);
    pi.act_defensive(&pi);
    EXPECT_EQ(charging, 1);
    EXPECT_FLOAT_EQ(pi.level_time, 4.5f);
    EXPECT_FLOAT_EQ(pi.origin[0], 7.0f);
    EXPECT_EQ(clientPredEffects.count, 0) << "no predicted effect is queued for an attack";
}

TEST_F(ClientView, TheDebugGraphDrawsItsNewestSampleAtTheRightEdge)
{
    Start();
    DrawRecorder rec;
    Cvar_Set("scr_debuggraph", "1");
    // The sample is stored as 250, and the bar is 250 x 0.2 = 50 pixels high. Colours have red in
    // their lowest byte, so 0x0000ff is red and not blue.
    SCR_DebugGraph(-250, 0x0000ff);  // stored as its size; red
    SCR_UpdateScreen();
    Cvar_Set("scr_debuggraph", "0");
    const auto &calls = DrawRecorder::Calls();
    // The graph is 256 wide and centred: it starts at x 192 and stands on y 472, 8 pixels above
    // the bottom. Its newest sample is in the last column, 192 + 255 = 447.
    int         x = (640 - 256) / 2, y = 480 - 8;
    auto        has = [&](int cx, int cy, int w, int h, uint32_t colour) {
        return std::any_of(calls.begin(), calls.end(), [&](const drawcall_s &c) {
            return c.kind == "fill" && c.x == cx && c.y == cy && c.w == w && c.h == h && c.colour == colour;
        });
    };
    EXPECT_TRUE(has(x, y - 112, 256, 112, 0x404040)) << "the grey backing";
    EXPECT_TRUE(has(x + 255, y - 50, 1, 50, 0x0000ff)) << "250 x 0.2 high, in red";
    EXPECT_TRUE(has(x, y - 20, 256, 1, 0x00ff00)) << "the green guide at 100";
}

TEST_F(ClientView, TheFogFadesTowardThePlayersDensityAndGoesOffAtOnce)
{
    Start();
    cvar_s *density = Cvar_Get("r_fog_density", "0", 0), *on = Cvar_Get("r_fog", "0", 0);
    // The cases build on each other: each starts from the density and the clock the one before it
    // left behind, so their order must not change. In a tenth of a second 8 percent of the gap
    // closes: 0.08 x 0.5 = 0.04, then 0.08 x 0.46 more, about 0.0768. After 58.8 seconds that
    // share would be far above 1 and has to be limited.
    struct fog_case_s {
        const char *what;
        float       target;
        int         now;
        float       want_density, want_on;
    } cases[] = {
        {"no fog", 0, 1000, 0, 0},
        {"a tenth of a second toward 0.5", 0.5f, 1100, 0.04f, 1},
        {"the next tenth closes 8% of what is left", 0.5f, 1200, 0.04f + 0.08f * 0.46f, 1},
        {"a long stall lands on the target, not past it", 0.5f, 60000, 0.5f, 1},
        {"a clock that ran back moves nothing", 0.5f, 59000, 0.5f, 1},
        {"a target of 0 is off at once", 0, 59010, 0, 0},
        {"no number from the wire is no fog", std::nanf(""), 59020, 0, 0},
        {"an endless one neither", INFINITY, 59030, 0, 0},
    };
    for (const fog_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        CL_FadeFog(c.target, c.now);
        EXPECT_NEAR(density->value, c.want_density, 1e-5);
        EXPECT_EQ(on->value, c.want_on);
    }
    EXPECT_STREQ(on->string, "0") << "values change, not the texts";

    // the screen update takes its target from the current player state
    ASSERT_TRUE(PlayMap("tworooms"));
    // The cases used made-up times up to 60000. Setting the real time here, with no fog, keeps the
    // next update from measuring its step against them.
    CL_FadeFog(0, Sys_Milliseconds());  // back on the real clock
    cl.frame.playerstate.fog_density = 0.3f;
    SCR_UpdateScreen();
    EXPECT_EQ(on->value, 1);
    // The update may fall in the same millisecond as the call above, so a density of 0 is still
    // right; the switch must be on nevertheless.
    EXPECT_GE(density->value, 0);
    EXPECT_LE(density->value, 0.3f);
    cl.frame.playerstate.fog_density = 0;
    SCR_UpdateScreen();
    EXPECT_EQ(on->value, 0);
}

TEST_F(ClientView, NamesAreDrawnOverSeenPlayersOnlyAndColouredByTeam)
{
    Start();
    DrawRecorder rec;
    auto         name_calls = [&] { return rec.Of("name"); };
    Cvar_Set("shownames", "1");
    Cvar_Set("colour_names", "7");
    cl.playernum = 0;
    struct slot_s {
        int         slot;
        const char *name, *model, *skin;
        float       x;
    } slots[] = {{0, "Me", "male", "Aldwin", 10},
                 {3, "Kiera", "male", "Kiera", 30},
                 {31, "Last", "female", "Aldwin", 50}};
    for (const slot_s &s : slots) {
        // The model and skin go both into the configstring and into the client's parsed record
        // below, so the two agree whichever one is read.
        snprintf(cl.configstrings[CS_PLAYERSKINS + s.slot], MAX_CONFIGSTRING_CHARS, "%s\\%s/%s", s.name, s.model,
                 s.skin);
        clientinfo_s &ci = cl.clientinfo[s.slot];
        Q_strncpyz(ci.name, s.name, sizeof(ci.name));
        Q_strncpyz(ci.model_name, s.model, sizeof(ci.model_name));
        Q_strncpyz(ci.skin_name, s.skin, sizeof(ci.skin_name));
        VectorSet(ci.origin, s.x, 0, 100);
    }
    playerstate_s ps{};
    ps.players_in_view = -1;  // every bit: the slots still have to exist and be in the view
    // Slot 5 is marked present but has no name or place, so it must not be drawn, and slot 0 is
    // the player himself. The shift uses 1u because moving a signed 1 into bit 31 overflows.
    cl.player_present = (1u << 3) | (1u << 31) | (1u << 5);

    // With teams by model, Kiera shares "male" with the player and gets colour 2, while "female"
    // gets 1. By skin it turns round, as Last wears the player's "Aldwin". Without teams the
    // colour_names value 7 holds. A limit of 4 covers slots 0 to 3 and so drops slot 31.
    struct name_case_s {
        const char                                   *what, *limit;
        int                                           dmflags;
        std::vector<std::pair<std::string, uint32_t>> want;
    } cases[] = {
        {"a hostile player limit is held to the slots",
         "100000",
         0,
         {{"Kiera", Con_PaletteColour(7)}, {"Last", Con_PaletteColour(7)}}},
        {"a negative limit names no one", "-5", 0, {}},
        {"teams by model", "32", 0x200, {{"Kiera", Con_PaletteColour(2)}, {"Last", Con_PaletteColour(1)}}},
        {"teams by skin", "32", 0x100, {{"Kiera", Con_PaletteColour(1)}, {"Last", Con_PaletteColour(2)}}},
        {"a limit below the last slot", "4", 0, {{"Kiera", Con_PaletteColour(7)}}},
    };
    for (const name_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Q_strncpyz(cl.configstrings[CS_MAXCLIENTS], c.limit, MAX_CONFIGSTRING_CHARS);
        ps.deathmatch_flags = c.dmflags;
        rec.Clear();
        SCR_DrawNames(ps);
        auto got = name_calls();
        // Must stop the test on a mismatch, because the loop reads both lists by the same index.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].name, c.want[i].first);
            EXPECT_EQ(got[i].colour, c.want[i].second);
            // The recorder keeps the label's height in w: 100 + 64 - 32 x 1 = 132.
            EXPECT_EQ(got[i].w, 100 + 32) << "raised by 64 - 32 x shownames";
        }
    }
    // All slots are still present, but the view mask now holds bit 3 alone.
    ps.players_in_view = 1 << 3;
    Q_strncpyz(cl.configstrings[CS_MAXCLIENTS], "32", MAX_CONFIGSTRING_CHARS);
    rec.Clear();
    SCR_DrawNames(ps);
    ASSERT_EQ(name_calls().size(), 1u) << "only whom the server says this player sees";
    Cvar_Set("shownames", "0");
    rec.Clear();
    SCR_DrawNames(ps);
    EXPECT_TRUE(name_calls().empty());
}

TEST_F(ClientView, TimerefreshRendersAFullTurnInOneFrameOrInOneFrameEach)
{
    Start();
    EXPECT_EQ(Run("timerefresh\n").find("SCR_TimeRefresh"), std::string::npos) << "nothing before a level plays";

    ASSERT_TRUE(PlayMap("tworooms"));
    // The replacement functions are plain function pointers, so their lambdas cannot capture
    // anything; statics are the way to get the counts out.
    static int                begins, ends;
    static std::vector<float> yaws;
    // The whole table is copied before three of its entries are replaced, and put back at the end.
    ref_export_s              saved = re;
    re.BeginFrame = [](float) { begins++; };
    re.EndFrame = [] { ends++; };
    re.RenderFrame = [](viewdef_s *v) {
        yaws.push_back(v->view_angles[YAW]);
        return 77;
    };
    struct timing_case_s {
        const char *command;
        int         frames;
    } cases[] = {{"timerefresh\n", 128}, {"timerefresh 1\n", 1}};
    // Both forms render 128 views at 360 / 128 = 2.8125 degrees apart, ending at 357.1875 and not
    // at a second 0. They differ in the frames around them: one for each view, or one for the
    // whole turn with an argument.
    for (const timing_case_s &c : cases) {
        SCOPED_TRACE(c.command);
        // The statics keep their values between rounds and have to be emptied for each.
        begins = ends = 0;
        yaws.clear();
        std::string printed = Run(c.command);
        EXPECT_EQ(begins, c.frames);
        EXPECT_EQ(ends, c.frames);
        ASSERT_EQ(yaws.size(), 128u);
        EXPECT_EQ(yaws[0], 0);
        EXPECT_FLOAT_EQ(yaws[127], 127 * 2.8125f);
        EXPECT_NE(printed.find("SCR_TimeRefresh: 77 pixels"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("inf"), std::string::npos) << "a rate even when no time passed";
    }
    re = saved;
}

TEST_F(ClientView, TheLoadingScreenShowsTheWorldMapTheBannerAndTheBarWhileTheMapLoads)
{
    Start();
    DrawRecorder rec;
    static int   presented_loading;
    // A static's initialiser runs once per program, so the count is set here for each run of the
    // test.
    presented_loading = 0;
    auto end_frame = re.EndFrame;
    static void (*real_end)() = end_frame;
    // Counts the frames presented while the plaque is up and then passes on to the function that
    // was there before.
    re.EndFrame = [] {
        presented_loading += SCR_LoadingShown() ? 1 : 0;
        real_end();
    };
    ASSERT_TRUE(PlayMap("tworooms"));
    re.EndFrame = end_frame;
    EXPECT_GT(presented_loading, 1) << "the plaque's own frame and the level preparation's";

    auto books = rec.Of("book");
    ASSERT_FALSE(books.empty());
    EXPECT_EQ(books.front().name, "book/back/b_worldmap.bk");
    EXPECT_EQ(books.front().alpha, 1.0f) << "at full zoom";
    EXPECT_EQ(cls.menu_alpha, 0);
    EXPECT_EQ(cls.menu_zoom, 0);
    // The bar grows during the load, so its greatest width is the last step's: 64 x 5 / 6 is 53 in
    // whole numbers. -1 remains if no bar was drawn.
    int bar = -1;
    for (const drawcall_s &d : rec.Of("stretch"))
        if (d.name == "icons/breath.m8")
            bar = std::max(bar, d.w);
    EXPECT_EQ(bar, 64 * 5 / 6) << "the bar at the preparation's last step";
}

namespace {

// A world-map table of four rows, its third with a page of its own and its
// fourth with none.
const levelmap_s kFourRows[] = {{},
                                {},
                                {1, 2, "book/test/two.bk", nullptr, 0, 0, 0, 0, nullptr},
                                {1, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr}};
// The cast fits the table to the untyped, non-const pointer that GetLMI returns; the rows
// themselves are const and must not be written through it.
void            *FourRows() { return const_cast<levelmap_s *>(kFourRows); }
// Has to match the number of rows in kFourRows, since it is the bound the row lookup is held to.
int              FourRowsMax() { return 4; }

}  // namespace

TEST_F(ClientView, TheLoadingScreenTakesItsPageFromTheLevelsRowOfTheWorldMapTable)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    ASSERT_TRUE(fxlib_active);
    const fx_export_s library = fxe;
    // The table and its row count are replaced together, because a count from one and rows from
    // the other could lead past the end.
    fxe.GetLMI = FourRows;
    fxe.GetLMIMax = FourRowsMax;

    constexpr const char *kGeneric = "book/back/b_worldmap.bk";
    // Levels count rows from 0, so "2" is the third row and "4" is already one past the end. A
    // valid row with no page draws no book at all, whereas a number that leads to no map row gets
    // the general page.
    struct Case {
        const char *what;
        const char *level;
        bool        library_loaded;
        const char *book;  // null: no page
    } cases[] = {
        {"a row with its page", "2", true, "book/test/two.bk"},
        {"a row without a page", "3", true, nullptr},
        {"rows 0 and 1 carry no map", "1", true, kGeneric},
        {"the row count itself", "4", true, kGeneric},
        {"far beyond the table", "2000000000", true, kGeneric},
        {"below the table", "-3", true, kGeneric},
        {"not a number", "two", true, kGeneric},
        {"without the library", "2", false, kGeneric},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Q_strncpyz(cl.configstrings[CS_LEVEL_NUMBER], c.level, MAX_CONFIGSTRING_CHARS);
        fxlib_active = c.library_loaded;
        // A fresh recorder for each case, so the books counted below belong to this level alone.
        DrawRecorder rec;
        SCR_BeginLoadingPlaque();
        // Takes the plaque down again, so the next case can put it up and draw its own page.
        SCR_EndLoadingPlaque();
        auto books = rec.Of("book");
        if (c.book) {
            ASSERT_EQ(books.size(), 1u);
            EXPECT_EQ(books.front().name, c.book);
        } else {
            EXPECT_TRUE(books.empty());
        }
    }
    // The library is marked as loaded again before its functions return, since the last case had
    // switched it off.
    fxlib_active = true;
    fxe = library;
}

// The status bar names its pictures every frame: each one is in the demo
// data, on every demo map.
TEST_F(ClientView, EveryPictureTheScreenDrawsInPlayIsInTheDemoData)
{
    // A missing picture is known here by its printed message alone, so developer messages are
    // turned on as well.
    Start({"+set", "developer", "1"});
    for (const char *map : {"tworooms", "room", "arena"}) {
        SCOPED_TRACE(map);
        const int level = cl.servercount;
        Capture   cap;
        Cbuf_AddText(va("map %s\n", map));
        Cbuf_Execute();
        ASSERT_TRUE(FramesUntilPlaying({.also = [&] { return cl.servercount != level; }, .what = "a new level"}));
        Frames(10);
        std::string              text = cap.Text();
        std::vector<std::string> missing;
        // The first letter is left out, so "Can't" and "can't" both match.
        const std::string        lead = "an't load ";  // either kind's wording
        // Each hit yields the name from behind the lead up to the end of its line. The search goes
        // on one character further, so several missing pictures are listed together.
        for (size_t at = text.find(lead + "pics/"); at != std::string::npos; at = text.find(lead + "pics/", at + 1))
            missing.push_back(text.substr(at + lead.size(), text.find('\n', at) - at - lead.size()));
        EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    }
}

// Holding forward and a turn, or the turn alone, on a clean loopback: the
// replayed commands move and turn the player exactly as the server does, so
// no frame shows a miss.
TEST_F(ClientView, TurningWhileRunningOrStandingPredictsWithoutAMissOverACleanLink)
{
    Start();
    // The frame lengths include 33 and 16 ms, which do not divide the 100 ms between snapshots
    // evenly, so commands and snapshots meet at changing points.
    struct rate_case_s {
        const char *keys;
        int         msec;
        bool        runs;
    } cases[] = {
        {"forward", 100, true}, {"forward", 33, true}, {"forward", 16, true}, {"", 100, false}, {"", 33, false},
    };
    for (const rate_case_s &c : cases) {
        SCOPED_TRACE(std::string(c.runs ? "running" : "standing") + ", frames of " + std::to_string(c.msec) + " ms");
        const int level = cl.servercount;
        ASSERT_TRUE(PlayMap("tworooms", {.also = [&] { return cl.servercount != level; }, .what = "a new level"}));
        // cl_showmiss makes the client print each miss, and those lines are what is counted below.
        Run("set cl_predict 1\nset cl_showmiss 1\n");
        Frames(5);
        Capture cap;
        Cbuf_AddText(c.runs ? "+forward 128 0\n+left 129 0\n" : "+left 129 0\n");
        float moved = 0;
        float last_x = cl.frame.playerstate.pmove.origin[0], last_y = cl.frame.playerstate.pmove.origin[1];
        float first_yaw = cl.viewangles[YAW];
        // About three seconds of game time at any frame length: 30 frames of 100 ms or 187 of 16
        // ms.
        for (int i = 0; i < 3000 / c.msec; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Qcommon_Frame(c.msec);
            float x = cl.frame.playerstate.pmove.origin[0], y = cl.frame.playerstate.pmove.origin[1];
            // Positions are in eighths of a unit, so each step is scaled by 0.125. The steps are
            // added up because a turning player runs in a curve and may end near the start.
            moved += std::hypot(x - last_x, y - last_y) * 0.125f;
            last_x = x, last_y = y;
        }
        float turned = std::fabs(cl.viewangles[YAW] - first_yaw);
        Cbuf_AddText("-forward 128 0\n-left 129 0\n");
        // Lets the released keys take effect and the last answers arrive while the capture is
        // still open, so a late miss is counted too.
        Frames(2);
        std::string text = cap.Text();
        int         misses = 0;
        for (size_t at = text.find("prediction miss"); at != std::string::npos;
             at = text.find("prediction miss", at + 1))
            misses++;
        // The standing cases hold the turn key alone, so no distance is asked of them.
        if (c.runs) {
            EXPECT_GT(moved, 100) << "the player ran";
        }
        EXPECT_GT(turned, 30) << "and turned";
        EXPECT_EQ(misses, 0) << text.substr(0, 2000);
    }
}

// A turn of the remote-camera angles reaches the view once. With prediction
// the view takes only what the predicting library added beyond the server's
// angles, so a turn the server made alone, which the replay agrees with,
// turns nothing twice.
TEST_F(ClientView, RemoteCameraTurnsReachTheViewOnceWithoutPredictionAndOnlyFromTheLibraryWithIt)
{
    Start();
    const int level = cl.servercount;
    ASSERT_TRUE(PlayMap("tworooms", {.also = [&] { return cl.servercount != level; }, .what = "a new level"}));
    // The server turns the player by 25 degrees in both rounds. Without prediction the view must
    // follow by exactly 25, not 50; with it the replay adds nothing of its own, so the view stays
    // where it was.
    struct {
        const char *predict;
        float       turned;
    } cases[] = {{"0", 25}, {"1", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("cl_predict ") + c.predict);
        Run(std::string("set cl_predict ") + c.predict + "\n");
        Frames(5);
        // Read after the setting has been in force for five frames, so a change caused by the
        // switch itself is not taken for the turn.
        float before = cl.viewangles[YAW];
        TurnPlayerOffsetYaw(0, 25);
        // Ten frames give the turn time to reach the client and would also show it being added
        // again with each new snapshot.
        Frames(10);
        EXPECT_NEAR(cl.viewangles[YAW] - before, c.turned, 0.01f);
        EXPECT_EQ(cl.PlayerStateFlags, 0);
    }
}
