// Entity messages: order of handling, class statics and default receivers,
// freed entities, and bad ids, classes and formats.
#include "game/game_fixture.h"

#include <cstring>

namespace {

using nvtest::GameTest;

// Posts messages with QPostMessage and lets ProcessMessages deliver them, checking their order,
// what a receiver can read and what happens to waiting messages when an entity is freed. An entity
// needs a msgHandler and a class_id, which NewEntity sets; the default handler then finds the
// receiver for the message id in the class's entry of classStatics. Most receivers here write what
// they got into the shared list handled. SetUp empties that list and registers the receivers again
// before each test.
constexpr int TEST_CLASS = 6;

struct Handled {
    int      id;
    int      priority;
    edict_s *who;
    int      number;
    float    value;
};
std::vector<Handled> handled;

// Only a walk message has its parameters read, as an entity, an integer and a float. For other ids
// the last three fields stay null or zero.
void Receive(edict_s *self, qmessage_s *msg)
{
    Handled h{msg->id, msg->priority, nullptr, 0, 0};
    if (msg->id == GMSG_WALK)
        ParseMsgParms(msg, "eif", &h.who, &h.number, &h.value);
    handled.push_back(h);
}

// Copies the id and priority before freeing the entity, so nothing is read from the message
// afterwards.
void FreeSelf(edict_s *self, qmessage_s *msg)
{
    handled.push_back({msg->id, msg->priority, nullptr, 0, 0});
    G_FreeEdict(self);
}

int  uses;
void CountUse(edict_s *, edict_s *, edict_s *) { uses++; }

class MessageTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        StartGame();
        handled.clear();
        uses = 0;
        // Only these ids are logged by default. Tests that use death or jump messages register
        // their own receivers.
        for (int id : {GMSG_STAND, GMSG_WALK, GMSG_RUN, GMSG_PAIN, GMSG_EVADE})
            classStatics[TEST_CLASS].msgReceivers[id] = Receive;
        ent = NewEntity();
    }

    edict_s *NewEntity()
    {
        edict_s *e = G_Spawn();
        e->msgHandler = G_CB(DefaultMsgHandler);
        e->class_id = TEST_CLASS;
        return e;
    }

    edict_s *ent = nullptr;
};

TEST_F(MessageTest, NewestIsHandledFirstThroughTheClassStatics)
{
    edict_s *other = NewEntity();
    // The 1.5 travels through the variable arguments as a double, and the receiver gets it back as
    // a float.
    QPostMessage(ent, GMSG_WALK, 2, "eif", other, 42, 1.5);
    QPostMessage(ent, GMSG_RUN, 3, nullptr);
    ProcessMessages(ent);

    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0].id, GMSG_RUN);
    EXPECT_EQ(handled[0].priority, 3);
    EXPECT_EQ(handled[1].id, GMSG_WALK);
    EXPECT_EQ(handled[1].who, other);
    EXPECT_EQ(handled[1].number, 42);
    EXPECT_FLOAT_EQ(handled[1].value, 1.5f);
    EXPECT_TRUE(SLList_IsEmpty(&ent->msg_queue));
}

TEST_F(MessageTest, SuspendThenUnsuspendInOneFrameEndsSuspended)
{
    ent->entity_flags |= FL_SUSPENDED;
    // The newest message is handled first, so the unsuspend runs before the suspend and the entity
    // ends suspended, against the order of posting.
    QPostMessage(ent, GMSG_SUSPEND, 1, "f", 0.0);
    QPostMessage(ent, GMSG_UNSUSPEND, 1, "f", 0.0);
    ProcessMessages(ent);
    EXPECT_TRUE(ent->entity_flags & FL_SUSPENDED);

    // Any message wakes a suspended entity.
    QPostMessage(ent, GMSG_STAND, 1, nullptr);
    ProcessMessages(ent);
    EXPECT_FALSE(ent->entity_flags & FL_SUSPENDED);
}

TEST_F(MessageTest, PainTargetFiresOnceOnTheFirstPain)
{
    edict_s *relay = G_Spawn();
    relay->targetname = const_cast<char *>("relay");
    relay->use = G_CB(CountUse);
    ent->monsterinfo.pain_target = const_cast<char *>("relay");
    // Set to another name to show that firing the pain target leaves the entity's ordinary target
    // as it was.
    ent->target = const_cast<char *>("door");

    edict_s *attacker = NewEntity();
    // The first pain fires the relay and clears pain_target, so the second finds nothing to fire
    // and uses stays at 1.
    for (int i = 0; i < 2; i++) {
        QPostMessage(ent, GMSG_PAIN, 2, "eeiii", ent, attacker, 0, 10, 1);
        ProcessMessages(ent);
    }
    EXPECT_EQ(uses, 1);
    EXPECT_STREQ(ent->target, "door");
    EXPECT_EQ(ent->monsterinfo.pain_target, nullptr);
    EXPECT_EQ(handled.size(), 2u);  // the class still hears both
}

TEST_F(MessageTest, SetAnimationNeedsPriorityAboveOne)
{
    // The two addresses are made up and only compared, so nothing may follow them. The data is
    // static because classStatics still points to it after the test returns.
    static animmove_s     *moves[2] = {reinterpret_cast<animmove_s *>(0x10), reinterpret_cast<animmove_s *>(0x20)};
    static classresource_s res = {2, moves, 0, 0, nullptr};
    classStatics[TEST_CLASS].resInfo = &res;

    // Index 1 names the second move, but priority 1 is too low and currentmove stays null. The
    // same message with priority 2 sets it.
    QPostMessage(ent, GMSG_SETANIM, 1, "i", 1);
    ProcessMessages(ent);
    EXPECT_EQ(ent->monsterinfo.currentmove, nullptr);

    QPostMessage(ent, GMSG_SETANIM, 2, "i", 1);
    ProcessMessages(ent);
    EXPECT_EQ(ent->monsterinfo.currentmove, moves[1]);
}

TEST_F(MessageTest, AnEntityWithoutAHandlerGetsNothing)
{
    ent->msgHandler = nullptr;
    QPostMessage(ent, GMSG_STAND, 1, nullptr);
    // The queue is empty without ProcessMessages having run, so the message was already turned
    // away when it was posted.
    EXPECT_TRUE(SLList_IsEmpty(&ent->msg_queue));
}

TEST_F(MessageTest, MessagesOfAFreedEntityNeverReachTheNextOwner)
{
    // Freed by its own handler: the rest of the queue is discarded.
    classStatics[TEST_CLASS].msgReceivers[GMSG_DEATH] = FreeSelf;
    // Posted first and so handled last: the death message frees the entity while this one is still
    // waiting, and it must never be delivered.
    QPostMessage(ent, GMSG_STAND, 1, nullptr);
    QPostMessage(ent, GMSG_DEATH, 1, nullptr);
    ProcessMessages(ent);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].id, GMSG_DEATH);
    EXPECT_FALSE(ent->in_use);

    // Freed from outside with messages waiting.
    edict_s *other = NewEntity();
    QPostMessage(other, GMSG_RUN, 1, nullptr);
    G_FreeEdict(other);

    // A freed slot rests for two seconds. After that the next two spawns get the same two slots
    // back, which is what makes a leftover message visible.
    level.time += 2.0f;
    handled.clear();
    for (edict_s *slot : {ent, other}) {
        edict_s *next = NewEntity();
        EXPECT_EQ(next, slot);
        ProcessMessages(next);
    }
    EXPECT_TRUE(handled.empty());
}

TEST_F(MessageTest, RemoveSelfReallyFreesTheEntity)
{
    G_RunFrame();
    // The test registers no receiver for this id. The frame that follows both delivers the message
    // and frees the entity.
    QPostMessage(ent, GMSG_REMOVESELF, 1, nullptr);
    G_RunFrame();
    EXPECT_FALSE(ent->in_use);
    EXPECT_STREQ(ent->classname, "freed");
}

TEST_F(MessageTest, BadIdsFormatsAndClassesAreDropErrors)
{
    // Each bad value lies just outside its range: message ids end at 107 and class ids at 54, so
    // 108 and 55 are the first refused. The expected text need only be part of the error.
    struct Case {
        const char *what;
        void (*run)(edict_s *);
        const char *message;
    } cases[] = {
        {"id too large", [](edict_s *e) { QPostMessage(e, NUM_MESSAGES, 1, nullptr); }, "bad message id 108"},
        {"negative id", [](edict_s *e) { QPostMessage(e, -1, 1, nullptr); }, "bad message id -1"},
        {"bad letter", [](edict_s *e) { QPostMessage(e, GMSG_STAND, 1, "ix", 1, 2); }, "bad parameter format"},
        {"bad class",
         [](edict_s *e) {
             e->class_id = NUM_CLASSIDS;
             QPostMessage(e, GMSG_STAND, 1, nullptr);
             ProcessMessages(e);
         },
         "bad class id 55"},
        {"not an entity", [](edict_s *) { QPostMessage(nullptr, GMSG_STAND, 1, nullptr); }, "not an entity"},
    };
    for (const Case &c : cases) {
        // Each case gets its own entity, because one that failed may keep a bad class id or a
        // waiting message.
        edict_s *e = NewEntity();
        try {
            c.run(e);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const nvtest::GameError &err) {
            EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos) << c.what << ": " << err.what();
        }
    }
}

TEST_F(MessageTest, AReceiverReadsOnlyWhatThePosterPackedAndAsItsKind)
{
    struct Read {
        edict_s *who;
        int      number;
        float    value;
        int      matched;
    };
    // A lambda used as a plain function pointer can capture nothing, so the result has to be
    // static to be reached from inside it.
    static Read got;
    classStatics[TEST_CLASS].msgReceivers[GMSG_JUMP] = [](edict_s *, qmessage_s *m) {
        // Filled with values that no case expects, so an output that ParseMsgParms leaves
        // untouched shows up as a mismatch.
        got = {reinterpret_cast<edict_s *>(1), -1, -1, 0};
        got.matched = ParseMsgParms(m, "eif", &got.who, &got.number, &got.value);
    };
    // Reading stops at the first value that is missing or of another kind, and the outputs from
    // there on become null or zero. With "ei" packed, the entity and the 7 are read, the float is
    // 0 and the result is 2. With "iif" the first kind already differs, so even the 7 is not read
    // and the result is 0.
    struct Case {
        const char *what;
        void (*post)(edict_s *);
        bool  same_entity;
        int   number;
        float value;
        int   matched;
    } cases[] = {
        {"as packed", [](edict_s *e) { QPostMessage(e, GMSG_JUMP, 2, "eif", e, 7, 2.5); }, true, 7, 2.5f, 3},
        {"a number where an entity is asked for",
         [](edict_s *e) { QPostMessage(e, GMSG_JUMP, 2, "iif", 12345, 7, 2.5); }, false, 0, 0, 0},
        {"fewer values than asked for", [](edict_s *e) { QPostMessage(e, GMSG_JUMP, 2, "ei", e, 7); }, true, 7, 0, 2},
        {"nothing packed", [](edict_s *e) { QPostMessage(e, GMSG_JUMP, 2, nullptr); }, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.post(ent);
        ProcessMessages(ent);
        EXPECT_EQ(got.who, c.same_entity ? ent : nullptr) << "an entity the poster did not pack is read";
        EXPECT_EQ(got.number, c.number);
        EXPECT_FLOAT_EQ(got.value, c.value);
        EXPECT_EQ(got.matched, c.matched);
    }
}

}  // namespace
