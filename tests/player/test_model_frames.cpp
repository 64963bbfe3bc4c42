// The player library's frame numbers against the forged player model: for a
// table of sequences, the frame the library puts in the entity state is a
// frame of the model, named for the sequence's move, holding that move's pose.
#include "player/p_local.h"
#include "ref_soft/r_fm_local.h"
#include "support/fm_fixture.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace {

// Checks that the frame numbers in the player library's move tables select the right poses in a
// model forged in memory. The suite forges the model once, turns it into model file bytes and
// loads those, so the tests share both forms, while each test starts from a freshly initialised
// player record. ShowsPose compares a loaded frame with its forged counterpart, and both tests end
// in it: one plays chosen sequences for a single update, the other walks the whole sequence table.
class PlayerModelFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        forge_model = new forge::FlexModel(forge::DemoPlayerModel());
        model = new fmodel_s;
        std::string error;
        loaded = FM_LoadModel("players/male/tris.fm", nvtest::FmFile(*forge_model).Bytes(), *model, error);
        EXPECT_TRUE(loaded) << error;
    }
    static void TearDownTestSuite()
    {
        FM_FreeModel(*model);
        delete model;
        delete forge_model;
    }
    void SetUp() override
    {
        ASSERT_TRUE(loaded);
        memset(&pi, 0, sizeof(pi));
        InitItems();
        pi.on_client = 1;
        PlayerInit(&pi, 1);
        pi.ground_ent = reinterpret_cast<edict_s *>(&pi);  // anything: on the ground
    }

    // The model's frame `f` is pose `index` of `move`: its name and its vertices.
    static ::testing::AssertionResult ShowsPose(int f, const std::string &move, int index)
    {
        if (f < 0 || f >= model->num_frames)
            return ::testing::AssertionFailure() << "frame " << f << " is not in the model";
        // Frame names keep at most 12 characters of the move's name and count from 1, so
        // staffatkstand1 at index 0 is looked up as staffatkstan1.
        std::string want = move.substr(0, 12) + std::to_string(index + 1);
        if (model->frames[size_t(f)].name != want)
            return ::testing::AssertionFailure()
                   << "frame " << f << " is " << model->frames[size_t(f)].name << ", not " << want;
        const fmframe_s &fr = model->frames[size_t(f)];
        const auto      &pose = forge_model->frames[size_t(f)].verts;
        for (int v = 0; v < model->num_xyz; v++)
            for (int c = 0; c < 3; c++) {
                float got = model->FrameVerts(f)[v].v[c] * fr.scale[c] + fr.translate[c];
                // Loaded coordinates are stored in steps of scale, so a value may differ from the
                // forged float by up to one step on its axis.
                if (std::fabs(got - pose[size_t(v)][size_t(c)]) > fr.scale[c])
                    return ::testing::AssertionFailure() << "vertex " << v << " of frame " << f << " is off its pose";
            }
        return ::testing::AssertionSuccess();
    }

    static inline forge::FlexModel *forge_model;
    static inline fmodel_s         *model;
    // Stays false when the load fails; SetUp then fails each test before it can use the model.
    static inline bool              loaded;
    playerinfo_s                    pi;
};

TEST_F(PlayerModelFrames, TheFrameASequenceSendsIsItsMovesPoseInTheModel)
{
    struct case_s {
        int                seq;
        const panimmove_s *move;
        const char        *name;
        int                pace;  // the command flag that keeps the move going, or 0
    };
    const case_s cases[] = {
        {ASEQ_STAND, &player_move_stand, "stand", 0},
        {ASEQ_WALKF, &player_move_walk, "walk", CMD_WALK_F},
        {ASEQ_RUNF, &player_move_run, "run", CMD_RUN_F},
        {ASEQ_JUMPFWD, &player_move_jumpfwd, "jumpfwd", 0},
        {ASEQ_DEATH_A, &player_move_death1, "death1", 0},
        {ASEQ_WSWORD_STD1, &player_move_staffatkstand1, "staffatkstand1", 0},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the sequence and command flags left by the previous case, since gtest itself
        // calls SetUp only once per test.
        SetUp();
        if (c.pace)
            pi.cmd_flags[CMD_FWD] = pi.cmd_flags[c.pace] = 1;
        ASSERT_EQ(PlayerSeqData[c.seq].move, c.move);
        PlayerAnimSetLowerSeq(&pi, c.seq);
        AnimUpdateFrame(&pi);
        ASSERT_EQ(pi.lower_move, c.move) << "the sequence is still playing";
        EXPECT_TRUE(ShowsPose(pi.frame, c.name, 0)) << "the frame the state carries";
        // Every later frame of the move, as the library would step to it.
        for (int i = 0; i < c.move->numframes; i++)
            EXPECT_TRUE(ShowsPose(c.move->frame[i].framenum, c.name, i));
    }
}

TEST_F(PlayerModelFrames, EverySequencesMoveIsOneWholeMoveOfTheModel)
{
    // Keyed by the move's first frame in the model, which is the sum of the lengths before it:
    // moves of 3 and 5 frames would start at 0 and 3.
    std::map<int, forge::FmMove> by_start;
    int                          first = 0;
    for (const forge::FmMove &m : forge::DemoPlayerMoves()) {
        by_start.emplace(first, m);
        first += m.frames;
    }
    for (int seq = 0; seq < NUM_PLAYER_SEQS; seq++) {
        const panimmove_s *move = PlayerSeqData[seq].move;
        if (!move)
            continue;
        SCOPED_TRACE(std::to_string(seq) + " " + SeqName[seq]);
        auto it = by_start.find(move->frame[0].framenum);
        // This has to be fatal, because the lines below dereference the iterator.
        ASSERT_NE(it, by_start.end()) << "the move starts where a model move starts";
        EXPECT_EQ(it->second.frames, move->numframes);
        for (int i = 0; i < move->numframes; i++)
            EXPECT_TRUE(ShowsPose(move->frame[i].framenum, it->second.name, i));
    }
}

}  // namespace
