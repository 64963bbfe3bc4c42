// Scene characters: every class's scene messages start moves it has, and
// characters in a forged room walk, turn, repeat and hold as their scene
// messages ask, calling the script back at the end.
#include "game/monster/m_character.h"
#include "support/creature_world.h"

#include <cmath>
#include <set>

namespace {

// Spawns scene characters in a forged room, posts them the messages a script would, then runs
// frames and checks where they end up and which move plays. Post queues a message with a distance,
// a turn, a repeat count and, if asked, Callback, whose count tells a test that the move has
// ended. That count is a global cleared in SetUp, and the tests that wait on it in a loop clear it
// again.
int  callbacks;
void Callback(edict_s *) { callbacks++; }

// Reads the class's own table, so the pointer can be compared with what M_MoveByName returns.
const animmove_s *MoveOf(const edict_s *e) { return classStatics[e->class_id].resInfo->animations[e->anim_id]; }

class CharacterTest : public nvtest::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        StartCreatureLevel();
        callbacks = 0;
    }

    edict_s *Character(const char *classname, float x = 0, float y = 0, unsigned spawnflags = 0)
    {
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>(classname);
        // Flags and class name have to be in place before SP_character, which serves many classes
        // and reads them.
        e->spawnflags = spawnflags;
        VectorSet(e->entstate.origin, x, y, 40);
        SP_character(e);
        Frames(3);  // start-up, drop to the floor, the idle
        return e;
    }

    // In the format, iii are the three numbers, g is the callback and e an entity, here none. The
    // message is only queued; the character acts on it as frames run.
    static void Post(edict_s *e, int id, int dist, int turn, int repeat, bool call_back = true)
    {
        QPostMessage(e, id, PRI_DIRECTIVE, "iiige", dist, turn, repeat,
                     call_back ? reinterpret_cast<void *>(Callback) : nullptr, nullptr);
    }
};

TEST_F(CharacterTest, EveryClassOfTheTableAnswersItsSceneMessagesWithMovesItHas)
{
    std::set<int> ids;
    for (const classrow_s &row : G_ClassTable()) {
        if (!row.statics || !row.spawns[0].classname || row.spawns[0].spawn != SP_character)
            continue;
        SCOPED_TRACE(row.spawns[0].classname);
        // Sets up the class's entry in classStatics, which the checks below read.
        row.statics();
        const c_class_s *c = C_FindClass(row.class_id);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->classname, row.spawns[0].classname);
        EXPECT_EQ(c->class_id, row.class_id);
        EXPECT_TRUE(ids.insert(c->class_id).second) << "class id used twice";
        const int moves = classStatics[row.class_id].resInfo->numAnims;
        for (const c_msg_s &msg : c->msgs) {
            EXPECT_GE(msg.id, GMSG_SCRIPT_FIRST);
            EXPECT_LT(msg.id, NUM_MESSAGES);
            // A move is an index into the class's animations, so it must stay below their count.
            EXPECT_LT(msg.move, moves) << "message " << msg.id;
            EXPECT_EQ(classStatics[row.class_id].msgReceivers[msg.id] != nullptr, true);
        }
        EXPECT_LT(c->fallback_move, moves);
    }
    // Without this count, a table whose rows were all skipped would pass.
    EXPECT_EQ(ids.size(), 19u);
}

TEST_F(CharacterTest, AWalkEndsWhenItsDistanceIsWalkedAndCallsTheScriptBack)
{
    // The last step is cut short to land on 100. In the turning row, 40 units bent evenly over a
    // quarter circle would end 40 * 2 * sqrt(2) / pi, about 36, from the start, inside 30 to 39.9.
    struct {
        const char *what;
        int         dist, turn;
        float       low, high;  // how far from the start it ends
    } cases[] = {
        {"100 units on steps of 10 to 17", 100, 0, 99.5f, 100.5f},
        {"a distance against the steps ends at once", -50, 0, 0, 0.5f},
        {"a walk turning 90 on its way bends its path", 40, 90, 30, 39.9f},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        callbacks = 0;
        edict_s *e = Character("character_aldwin1");
        vec3_t   start;
        VectorCopy(e->entstate.origin, start);
        Post(e, SCENE_WALK1, c.dist, c.turn, 0);
        int n = FramesUntil([] { return callbacks > 0; }, 100);
        EXPECT_LT(n, 100) << "the walk never ended";
        vec3_t d;
        VectorSubtract(e->entstate.origin, start, d);
        EXPECT_GE(VectorLength(d), c.low);
        EXPECT_LE(VectorLength(d), c.high);
        // No distance is left to walk. The character starts at yaw 0, so its final yaw equals the
        // turn.
        EXPECT_EQ(e->monsterinfo.c_dist, 0);
        EXPECT_TRUE(EqualAngle(e->entstate.angles[YAW], static_cast<float>(c.turn), 0.1f));
        G_FreeEdict(e);
    }
}

TEST_F(CharacterTest, ARepeatCountPlaysTheMoveThatManyTimes)
{
    for (int repeat : {0, 1, 3}) {
        SCOPED_TRACE(repeat);
        callbacks = 0;
        edict_s *e = Character("character_aldwin1");
        Post(e, SCENE_ACTION1, 0, 0, repeat);  // 4 frames, played again while the count lasts
        int n = FramesUntil([] { return callbacks > 0; }, 100);
        // Counts 0 and 1 both play the 4 frames once and 3 gives 12, with one frame of leeway
        // either way.
        EXPECT_NEAR(n, 4 * std::max(repeat, 1), 1);
        G_FreeEdict(e);
    }
}

TEST_F(CharacterTest, FinishedWithoutACallbackACharacterFallsIntoItsIdle)
{
    edict_s *e = Character("character_aldwin1");
    Post(e, SCENE_ACTION1, 0, 0, 0, false);
    // Eight frames outlast the action's 4, so the idle has had time to start.
    Frames(8);
    EXPECT_EQ(MoveOf(e), M_MoveByName("aldwin_move_c_idle1"));
    int frame = e->entstate.frame;
    EXPECT_GE(frame, 0);
    EXPECT_LE(frame, 22);
}

TEST_F(CharacterTest, CharactersStartInTheirOwnIdle)
{
    edict_s *z = Character("character_zerorad1", 0, 0);
    EXPECT_EQ(z->entstate.frame, 821) << "idle3 holds frame 821";
    EXPECT_EQ(z->entstate.scale, 1.2f);
    edict_s *v = Character("character_ssithra_victim", 200, 0);
    EXPECT_EQ(MoveOf(v), M_MoveByName("victimSsithra_move_c_action1")) << "its first action loops";
    EXPECT_LE(v->entstate.frame, 19);
    edict_s *lord = Character("character_elflord", -200, 0);
    EXPECT_EQ(lord->entstate.scale, 2.0f);
}

TEST_F(CharacterTest, AHiddenCharacterStartsUnseenAndUntouchableWithItsModelKeptToComeBack)
{
    struct {
        const char *classname;
        unsigned    flags;
        bool        hidden;
    } cases[] = {
        {"character_aldwin1", 0, false},
        {"character_aldwin1", CSF_HIDDEN, true},
        {"character_tome", CSF_HIDDEN, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.classname) + (c.hidden ? " hidden" : ""));
        edict_s *e = Character(c.classname, 0, 0, c.flags);
        ASSERT_TRUE(e->in_use);
        // The count field keeps the model index, so it must be set even when the entity's own
        // modelindex is 0.
        EXPECT_NE(e->count, 0) << "the model to show again";
        EXPECT_EQ(e->entstate.modelindex, c.hidden ? 0 : e->count);
        EXPECT_EQ(e->solid, c.hidden ? SOLID_NOT : SOLID_BBOX);
        EXPECT_EQ(e->movetype, c.hidden ? PHYSICSTYPE_NONE : PHYSICSTYPE_STEP);
        G_FreeEdict(e);
    }
}

TEST_F(CharacterTest, TheTeleportingDoubleVanishesAtTheEndOfItsActionAndComesBackWalking)
{
    edict_s *e = Character("character_aldwin3");
    int      model = e->entstate.modelindex;
    ASSERT_NE(model, 0);
    Post(e, SCENE_ACTION16, 0, 0, 0);  // 149 frames
    FramesUntil([] { return callbacks > 0; }, 200);
    EXPECT_EQ(e->entstate.modelindex, 0);
    // A walk of distance 0 is enough to bring the model back within three frames.
    Post(e, SCENE_WALK3, 0, 0, 0);
    Frames(3);
    EXPECT_EQ(e->entstate.modelindex, model);
}

}  // namespace
