// The player's moves on the demo map's climbing course, beam and pool, run
// by the server and predicted by the client at once: the sequence each
// situation leads to, where the player ends up, how far the prediction
// strays from the server on the way, and that a sound the client predicted
// is not played again when the server's copy of it arrives.
#include "client_fixture.h"
#include "client/cl_view.h"
#include "client/sound.h"
#include "qcommon/player_api.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace nvtest {

void PlacePlayer(int slot, const float *origin);

namespace {

constexpr int SEQ_STAND = 64, SEQ_JUMPFWD = 96, SEQ_ROLLDIVEF_W = 104, SEQ_FALLWALK_GO = 112, SEQ_VAULT_LOW = 116,
              SEQ_PULLUP_WALL = 118;

class PlayerMovesTest : public ClientTest {
protected:
    void Enter()
    {
        Start();
        // The swimmer's bob reads the clock, on the server and again in the
        // prediction a frame apart: as on a machine that runs the frames back
        // to back, a millisecond a frame, both read the same bob.
        HoldClock(1);
        // The map's creatures would push and strike the player between the
        // moves measured.
        Run("set nomonsters 1\n");
        ASSERT_TRUE(PlayMap("tworooms"));
        Run("set cl_predict 1\n");
        Frames(5);
    }

    static const float *Origin() { return EDICT_NUM(1)->entstate.origin; }

    // The player on the spot, still, facing `yaw`, every key up.
    void Place(float x, float y, float z, float yaw)
    {
        for (const char *key : {"forward", "back", "moveup", "movedown", "action", "moveleft", "moveright"})
            Run(std::string("-") + key + " 128 0\n");
        Frames(3);  // the commands that still walk reach the server first
        const float at[3] = {x, y, z};
        PlacePlayer(0, at);
        cl.viewangles[YAW] = cl.aimangles[YAW] = yaw;
        Frames(8);
        FramesUntil([] { return cl.frame.playerstate.lower_sequence == SEQ_STAND; }, 30);
    }

    struct trail_s {
        std::vector<int> server, predicted;  // each lower sequence seen, once in a row
        float            worst = 0;          // the largest prediction error
        bool             Saw(int seq) const
        {
            return std::count(server.begin(), server.end(), seq) && std::count(predicted.begin(), predicted.end(), seq);
        }
    };

    static void Note(std::vector<int> &list, int seq)
    {
        if (list.empty() || list.back() != seq)
            list.push_back(seq);
    }

    // Holds the keys for the frames, or until `done` holds.
    trail_s Hold(const std::vector<std::string> &keys, int frames, const std::function<bool()> &done = nullptr)
    {
        for (const std::string &k : keys)
            Run("+" + k + " 128 0\n");
        trail_s t;
        for (int i = 0; i < frames; i++) {
            Frames(1);
            Note(t.server, cl.frame.playerstate.lower_sequence);
            Note(t.predicted, cl_predictinfo.lower_seq);
            t.worst = std::max(t.worst, VectorLength(cl_prediction_error));
            if (done && done())
                break;
        }
        for (const std::string &k : keys)
            Run("-" + k + " 128 0\n");
        return t;
    }
};

std::string Listed(const std::vector<int> &s)
{
    std::string out;
    for (int v : s)
        out += std::to_string(v) + " ";
    return out;
}

TEST_F(PlayerMovesTest, EachSituationLeadsToItsSequenceAndPlaceAndThePredictionKeepsUp)
{
    Enter();
    struct case_s {
        const char                        *what;
        float                              x, y, z, yaw;
        std::vector<std::string>           keys;
        int                                frames;
        int                                seq;  // the library chooses it on both sides
        std::function<bool(const float *)> ends;
        const char                        *where;
        bool                               stop = false;  // let go of the keys once it ends there
    };
    // Each walks until it ends where it should; the pool comes last, since
    // walking on from its shore leads out of the level.
    const case_s cases[] = {
        {"run into a ledge",
         -512,
         40,
         34,
         90,
         {"forward"},
         25,
         SEQ_VAULT_LOW,
         [](const float *o) { return o[2] > 89 && o[1] > 96; },
         "on the low ledge"},
        {"jump at a wall",
         -560,
         -40,
         34,
         180,
         {"moveup", "forward"},
         20,
         SEQ_JUMPFWD,
         [](const float *o) { return o[0] > -627 && o[2] >= 33; },
         "bounced off the wall, still in the room"},
        {"walk off an edge",
         -512,
         110,
         92,
         270,
         {"forward"},
         16,
         SEQ_FALLWALK_GO,
         [](const float *o) { return o[2] < 35 && o[1] < 90; },
         "down on the floor before the ledge"},
        {"crouch under a beam",
         -540,
         -180,
         34,
         180,
         {"movedown", "forward"},
         25,
         SEQ_ROLLDIVEF_W,
         [](const float *o) { return o[0] < -610; },
         "rolled past the beam"},
        {"swim to a shore",
         416,
         0,
         30,
         0,
         {"forward"},
         30,
         SEQ_VAULT_LOW,
         [](const float *o) { return o[0] > 495 && o[2] > 97; },
         "out on the pool's east side",
         true},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Place(c.x, c.y, c.z, c.yaw);
        trail_s t = Hold(c.keys, c.frames, [&] { return c.stop && c.ends(Origin()); });
        EXPECT_TRUE(t.Saw(c.seq)) << "server " << Listed(t.server) << "| predicted " << Listed(t.predicted);
        EXPECT_TRUE(c.ends(Origin())) << c.where << ": at " << Origin()[0] << " " << Origin()[1] << " " << Origin()[2];
        EXPECT_LE(t.worst, 0.125f);
    }
}

TEST_F(PlayerMovesTest, AJumpForTheHighLedgeGrabsItAndPullsUpOntoIt)
{
    Enter();
    Place(-512, 112, 92, 90);  // on the low ledge, at the high one's wall
    trail_s t = Hold({"action"}, 30);
    EXPECT_TRUE(t.Saw(SEQ_PULLUP_WALL)) << "server " << Listed(t.server) << "| predicted " << Listed(t.predicted);
    const float *o = Origin();
    EXPECT_NEAR(o[2], 136 + 34, 1) << "standing on the high ledge's top";
    EXPECT_GE(o[1], 128) << "over its edge";
    EXPECT_LE(t.worst, 0.125f);
}

// Counts the sounds started on the player's footstep and landing channels.
struct heard_s {
    int steps = 0, landings = 0;
};
heard_s heard;

int CountSound(const vec3_t, int entnum, int channel, sfx_s *, float, float, float)
{

    if (entnum != cl.playernum + 1)
        return 0;
    if (channel == 5 || channel == 6)
        heard.steps++;
    else if (channel == 2)
        heard.landings++;
    return 0;
}

TEST_F(PlayerMovesTest, APredictedFootstepOrLandingPlaysOnceAndTheServersCopyIsDropped)
{
    Enter();
    auto real = snd_export.StartSound;
    snd_export.StartSound = CountSound;
    heard_s walked[2];
    for (int predict = 0; predict < 2; predict++) {
        Run(predict ? "set cl_predict 1\n" : "set cl_predict 0\n");
        Place(-400, -40, 34, 180);
        heard = heard_s{};
        Hold({"forward"}, 20);
        walked[predict] = heard;
    }
    Place(-512, 110, 92, 270);
    heard = heard_s{};
    Hold({"forward"}, 12);
    snd_export.StartSound = real;

    EXPECT_GT(walked[0].steps, 2) << "the server's footsteps are heard";
    EXPECT_NEAR(walked[1].steps, walked[0].steps, 1) << "as many footsteps with prediction as without";
    EXPECT_EQ(heard.landings, 1) << "one landing off the ledge";
}

// The turn from b to a in degrees, -180 to 180.
float AngleDelta(float a, float b) { return std::remainder(a - b, 360.0f); }

// A game saved after a turn loads with the player facing the same way: a turn
// made standing still leaves the view behind the aim until the player moves,
// and the load must not swap the two.
TEST_F(PlayerMovesTest, ALoadedGameFacesWhereThePlayerFacedWhenItWasSaved)
{
    Enter();
    const float start[3] = {Origin()[0], Origin()[1], Origin()[2]};
    const struct {
        const char              *what;
        std::vector<std::string> keys;
        int                      frames;
    } cases[] = {
        {"turned standing still", {"right"}, 3},
        {"turned to the left while walking", {"forward", "left"}, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Place(start[0], start[1], start[2], 0);
        const float before_turn = cl.frame.playerstate.view_angles[YAW];
        Hold(c.keys, c.frames);
        Frames(10);
        const float facing = cl.frame.playerstate.view_angles[YAW];
        ASSERT_GT(std::fabs(AngleDelta(facing, before_turn)), 10) << "the keys turned the player";
        Run("save facing\n");
        Frames(3);
        Run("load facing\n");
        ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active; }, 200));
        Frames(10);
        EXPECT_NEAR(AngleDelta(cl.frame.playerstate.view_angles[YAW], facing), 0, 1)
            << "saved facing " << facing << ", loaded " << cl.frame.playerstate.view_angles[YAW];
    }
}

}  // namespace
}  // namespace nvtest
