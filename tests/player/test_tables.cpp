// The library's tables as data: every sequence, move, frame and item they
// name lies in range, and the lookups and command flags behave at their
// edges. The record is a bare one; no world is needed.
#include "player/p_local.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

bool InRange(int seq) { return seq >= 0 && seq < NUM_PLAYER_SEQS; }

TEST(PlayerTables, EverySequenceRowNamesSequencesAndMovesThatExist)
{
    for (int i = 0; i < NUM_PLAYER_SEQS; i++) {
        SCOPED_TRACE(std::to_string(i) + " " + SeqName[i]);
        for (const seqctrl_s *ctrl : {&SeqCtrl[i], &ChickenCtrl[i]}) {
            EXPECT_TRUE(ctrl->cmd_flag >= 0 && ctrl->cmd_flag < NUM_CMD_FLAGS);
            EXPECT_TRUE(InRange(ctrl->seq_set));
            EXPECT_TRUE(InRange(ctrl->seq_clear));
        }
        EXPECT_TRUE(PlayerSeqData2[i].wall_seq == 0 || InRange(PlayerSeqData2[i].wall_seq));
        EXPECT_TRUE(PlayerSeqData2[i].water_seq == 0 || InRange(PlayerSeqData2[i].water_seq));
        EXPECT_EQ(PlayerSeqData[i].move == nullptr, i == ASEQ_LOWER_BASE);
        EXPECT_NE(PlayerChickenData[i].move, nullptr);
        for (const playerseqdata_s *row : {&PlayerSeqData[i], &PlayerChickenData[i]}) {
            if (!row->move)
                continue;
            EXPECT_GT(row->move->numframes, 0);
            EXPECT_NE(row->move->frame, nullptr);
        }
    }
    EXPECT_STREQ(SeqName[64], "STAND");
    EXPECT_STREQ(SeqName[251], "QUICK_SWIM");
    for (int seq : PlayerAnimWeaponSwitchSeq)
        EXPECT_TRUE(seq == 0 || (seq >= ASEQ_HAND2HAND && seq <= ASEQ_BOW2BOW)) << seq;
}

TEST(PlayerTables, EveryItemRowIsWhole)
{
    InitItems();
    ASSERT_EQ(num_items, 48);
    EXPECT_EQ(GetItemByIndex(0), nullptr);
    EXPECT_EQ(GetItemByIndex(48), nullptr);
    EXPECT_EQ(GetItemByIndex(-1), nullptr);
    EXPECT_STREQ(GetItemByIndex(47)->pickup_name, "tornado");
    EXPECT_EQ(GetItemIndex(FindItem("off-MANA")), 16);
    for (int i = 1; i < num_items; i++) {
        const item_s *item = GetItemByIndex(i);
        SCOPED_TRACE(item->classname);
        EXPECT_EQ(GetItemIndex(item), i);
        EXPECT_EQ(FindItemByClassname(item->classname), item);
        EXPECT_NE(item->pickup_name, nullptr);
        if (item->ammo) {
            EXPECT_GT(GetItemIndex(FindItem(item->ammo)), 0) << item->ammo;
        }
        for (int seq : {item->player_sequence, item->alt_player_sequence})
            EXPECT_TRUE(seq >= 0 && seq < ASEQ_LOWER_BASE) << seq;
        if (item->flags & IT_WEAPON) {
            EXPECT_TRUE(item->tag >= 0 && item->tag <= 8);
        }
    }
}

class PlayerRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        memset(&pi, 0, sizeof(pi));
        InitItems();
        pi.on_client = 1;  // no server hooks: the library must not reach for them
        PlayerInit(&pi, 1);
    }
    playerinfo_s pi;
};

TEST_F(PlayerRecord, CommandFlagsHaveTheirEdges)
{
    const struct {
        const char *what;
        short       fwd, side;
        int         buttons, flag;
        bool        set;
    } cases[] = {
        {"forward 10 is not forward", 10, 0, 0, CMD_FWD, false},
        {"forward 11 walks", 11, 0, 0, CMD_WALK_F, true},
        {"creep wins over run", 50, 0, BUTTON_CREEP | BUTTON_RUN, CMD_CREEP_F, true},
        {"run with the run button", 50, 0, BUTTON_RUN, CMD_RUN_F, true},
        {"side 2 is no strafe", 0, 2, 0, CMD_STRAFE_R, false},
        {"side -3 strafes left", 0, -3, 0, CMD_STRAFE_L, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pi.last_cmd.forward_move = c.fwd;
        pi.last_cmd.side_move = c.side;
        pi.last_cmd.buttons = static_cast<short>(c.buttons);
        PlayerUpdateCmdFlags(&pi);
        EXPECT_EQ(pi.cmd_flags[c.flag] != 0, c.set);
    }
}

TEST_F(PlayerRecord, WalkingStartsFromStandAndAsksForTheWalkSpeed)
{
    pi.ground_ent = reinterpret_cast<edict_s *>(&pi);  // anything: on the ground
    pi.last_cmd.forward_move = 200;
    for (int frame = 0; frame < 4; frame++) {
        PlayerUpdateCmdFlags(&pi);
        AnimUpdateFrame(&pi);
    }
    EXPECT_EQ(pi.lower_seq, ASEQ_WALKF);
    EXPECT_GE(pi.move_fwd, 217);
    EXPECT_LE(pi.move_fwd, 238);
}

// A flat floor 2 units below wherever a trace starts.
void FloorTrace(const vec3_t start, const vec3_t, const vec3_t, const vec3_t end, int, int, trace_s *out)
{
    memset(out, 0, sizeof(*out));
    float depth = start[2] - end[2];
    out->fraction = depth > 2 ? 2 / depth : 1;
    for (int i = 0; i < 3; i++)
        out->endpos[i] = start[i] + out->fraction * (end[i] - start[i]);
    out->plane.normal[2] = 1;
}

// The fidgets a body falls into after standing a while: a step taken in the
// middle of one starts at the next frame, and one left alone plays to its
// end. Ignoring the keys until the end rooted a player who had stood
// through a scene: the ready stance loops, and only a key held at its last
// frame got out.
TEST_F(PlayerRecord, AStandingFidgetGivesWayToAStepAtOnceAndOtherwisePlaysToItsEnd)
{
    const int fidgets[] = {149, 150, 151, 152, 153, 156, 157, 243, 244, 245};
    for (int seq : fidgets) {
        SCOPED_TRACE(std::to_string(seq) + " " + SeqName[seq]);
        SetUp();
        pi.cl_trace = FloorTrace;
        VectorCopy(PLAYER_BOX_MIN, pi.mins);
        pi.ground_ent = reinterpret_cast<edict_s *>(&pi);
        pi.level_time = 100;
        pi.idle_time = 99;  // the fidget came a moment ago
        PlayerAnimSetLowerSeq(&pi, seq);
        for (int frame = 0; frame < 2; frame++) {
            pi.level_time += 0.1f;
            PlayerUpdateCmdFlags(&pi);
            AnimUpdateFrame(&pi);
        }
        ASSERT_EQ(pi.lower_seq, seq) << "a fidget left alone is not cut short";

        pi.last_cmd.forward_move = -200;
        pi.level_time += 0.1f;
        PlayerUpdateCmdFlags(&pi);
        AnimUpdateFrame(&pi);
        EXPECT_EQ(pi.lower_seq, ASEQ_WALKB);
    }

    // The look to the left runs its 22 frames, then the ready stance holds
    // until the body has stood 15 s more.
    SetUp();
    pi.cl_trace = FloorTrace;
    VectorCopy(PLAYER_BOX_MIN, pi.mins);
    pi.ground_ent = reinterpret_cast<edict_s *>(&pi);
    pi.level_time = 100;
    PlayerAnimSetLowerSeq(&pi, 152);
    int frames = 0;
    for (; pi.lower_seq == ASEQ_IDLE_LOOKL && frames < 100; frames++) {
        pi.level_time += 0.1f;
        PlayerUpdateCmdFlags(&pi);
        AnimUpdateFrame(&pi);
    }
    EXPECT_EQ(frames, 23) << "22 frames and the one that ends it";
    EXPECT_EQ(pi.lower_seq, ASEQ_IDLE_READY);
    const float ready = pi.level_time;
    for (; pi.lower_seq == ASEQ_IDLE_READY && frames < 400; frames++) {
        pi.level_time += 0.1f;
        PlayerUpdateCmdFlags(&pi);
        AnimUpdateFrame(&pi);
    }
    EXPECT_NEAR(pi.level_time - ready, 15, 0.25f) << "the stance gives way to the next fidget after 15 s";
}

TEST_F(PlayerRecord, SequencesAndFramesFromOutsideAreRangeChecked)
{
    PlayerAnimSetLowerSeq(&pi, 252);
    PlayerAnimSetUpperSeq(&pi, -1);
    EXPECT_EQ(pi.lower_seq, ASEQ_STAND);
    EXPECT_EQ(pi.upper_seq, ASEQ_NONE);
    pi.lower_frame = 9999;
    pi.lower_frame_ptr = reinterpret_cast<const panimframe_s *>(&pi);
    pi.persistent.ready_kind = 77;
    AnimUpdateFrame(&pi);                 // must neither crash nor index past the tables
    pi.lower_seq = NUM_PLAYER_SEQS + 48;  // past every table
    AnimUpdateFrame(&pi);
    SUCCEED();
}

}  // namespace
