// Events in time order, time waits and signal waits, and what happens to
// events and signals whose entity is freed before they come.
#include "script_fixture.h"

#include <unistd.h>

namespace {

using nvtest::ScriptTest;

class ScriptWaits : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        level.time = 10.0f;
    }

    // A script in the game's list, as a runner's is: signals reach it.
    CScript *Listed(const std::string &source)
    {
        forge::Bytes bytes = Compile(source);
        nvtest::WriteFile(data / "base" / "ds" / "listed.os", std::string(bytes.begin(), bytes.end()));
        CScript *s = new CScript("ds/listed.os", G_Entity(0));
        Scripts.push_back(s);
        return s;
    }

    static void Use(CScript *s, edict_s *other = nullptr)
    {
        s->AddEvent(new ExecuteEvent(level.time, other, nullptr));
        s->Think();
    }

    // A freed slot handed out again: the same address, another entity.
    static edict_s *Reuse(edict_s *e)
    {
        G_FreeEdict(e);
        level.time += 3.0f;
        edict_s *again = G_Spawn();
        EXPECT_EQ(again, e);
        return again;
    }
};

TEST_F(ScriptWaits, ATimeWaitEndsOnTheTenthItRoundsTo)
{
    struct {
        const char *seconds;
        int         frames;  // frames after the wait's own until the script goes on; -1: at once
        size_t      events;  // events queued by the wait
    } cases[] = {{"0.04", 0, 1}, {"0.06", 1, 1}, {"0.5", 5, 1}, {"0", -1, 0}, {"-1", -1, 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        level.time = 10.0f;
        CScript *s = LoadSource(std::string("push float ") + c.seconds + "\nwait_time\npush int 1\nstop\npop\n");
        s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
        s->Think();
        for (int f = 0; f < c.frames; f++) {
            EXPECT_EQ(s->GetRunState(), SCRIPT_WAITING_TIME);
            level.time += 0.1f;
            s->Think();
        }
        EXPECT_EQ(s->GetRunState(), SCRIPT_READY);
        EXPECT_EQ(s->StackSize(), 1u);
        EXPECT_EQ(s->EventCount(), 0u);
    }
}

TEST_F(ScriptWaits, EventsOfOneTenthRunInTheOrderQueued)
{
    CScript *s = LoadSource("push builtin other\nstop\npush builtin other\nstop\npush builtin other\nstop\npop\n");
    edict_s *first = G_Spawn(), *second = G_Spawn(), *third = G_Spawn();
    s->AddEvent(new ExecuteEvent(10.2f, third, nullptr));
    s->AddEvent(new ExecuteEvent(10.0f, first, nullptr));
    s->AddEvent(new ExecuteEvent(10.04f, second, nullptr));
    s->Think();
    EXPECT_EQ(s->EventCount(), 1u);
    level.time = 10.2f;
    s->Think();
    for (edict_s *e : {third, second, first})
        EXPECT_EQ(Top(s), "entity " + std::to_string(G_EntityNumber(e)));
}

TEST_F(ScriptWaits, AUseWhileWaitingForTimeIsConsumed)
{
    CScript *s = LoadSource("push float 1\nwait_time\npush int 1\nstop\npop\n");
    Use(s);
    ASSERT_EQ(s->GetRunState(), SCRIPT_WAITING_TIME);
    Use(s);
    EXPECT_EQ(s->GetRunState(), SCRIPT_WAITING_TIME);
    EXPECT_EQ(s->EventCount(), 1u);  // the wait's own
    EXPECT_EQ(s->StackSize(), 0u);
}

TEST_F(ScriptWaits, ASignalWaitEndsWhenItsVariablesAreSet)
{
    edict_s *mover = G_Spawn();
    CScript *s = Listed("local int moved\nlocal int turned\npush var moved\npush var turned\nstop\n"
                        "push var moved\npush var turned\nwait_all 2 clear\npush var moved\npush var turned\npush "
                        "builtin other\nstop\npop\n");
    Use(s);
    s->AddSignaler(mover, s->PopStack(), SIGNAL_ROTATE);
    s->AddSignaler(mover, s->PopStack(), SIGNAL_MOVE);
    Use(s);
    EXPECT_EQ(s->GetRunState(), SCRIPT_WAITING_ALL);

    animate_signaler(mover);  // of another kind: nothing
    move_signaler(mover);
    EXPECT_EQ(s->GetRunState(), SCRIPT_WAITING_ALL);
    EXPECT_EQ(s->SignalerCount(), 1u);
    rotate_signaler(mover);
    EXPECT_EQ(s->GetRunState(), SCRIPT_READY);
    EXPECT_EQ(s->SignalerCount(), 0u);
    // the signalling entity became the other, and the wait cleared its variables
    EXPECT_EQ(Top(s), "entity " + std::to_string(G_EntityNumber(mover)));
    EXPECT_EQ(Top(s), "int 0");
    EXPECT_EQ(Top(s), "int 0");
}

TEST_F(ScriptWaits, AWaitForExactlyOneNeedsJustOneSet)
{
    struct {
        const char *what;
        const char *source;
        int         state;
    } cases[] = {
        {"all of none", "wait_all 0", SCRIPT_READY},
        {"one of none", "wait_one 0", SCRIPT_WAITING_ONE},
        {"one of one set and one clear", "push var a\npush var b\nwait_one 2", SCRIPT_READY},
        {"one of two set", "push var a\npush var c\nwait_one 2", SCRIPT_WAITING_ONE},
        {"all of one set and one clear", "push var a\npush var b\nwait_all 2", SCRIPT_WAITING_ALL},
        {"all of two set", "push var a\npush var c\nwait_all 2", SCRIPT_READY},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        CScript *s = LoadSource(std::string("local int a = 1\nlocal int b\nlocal int c = 2\n") + c.source +
                                "\nstop\npop\n");
        ASSERT_EQ(Run(s), "");
        EXPECT_EQ(s->GetRunState(), c.state);
    }
}

TEST_F(ScriptWaits, ASignalBeforeItsWaitIsSeenAtOnce)
{
    edict_s *mover = G_Spawn();
    CScript *s = Listed(
        "local int moved\npush var moved\nstop\npush var moved\nwait_all 1\npush var moved\nstop\npop\n");
    Use(s);
    s->AddSignaler(mover, s->PopStack(), SIGNAL_MOVE);
    move_signaler(mover);
    Use(s);
    EXPECT_EQ(s->GetRunState(), SCRIPT_READY);
    EXPECT_EQ(Top(s), "int 1");  // no clear asked
}

TEST_F(ScriptWaits, SignalsAndEventsOfAFreedEntityAreDropped)
{
    edict_s *mover = G_Spawn();
    CScript *s = Listed(
        "local int moved\npush var moved\nstop\npush var moved\nwait_all 1\npush builtin other\nstop\npop\n");
    Use(s);
    s->AddSignaler(mover, s->PopStack(), SIGNAL_MOVE);
    Use(s);
    ASSERT_EQ(s->GetRunState(), SCRIPT_WAITING_ALL);

    edict_s *newcomer = Reuse(mover);
    move_signaler(newcomer);
    EXPECT_EQ(s->GetRunState(), SCRIPT_WAITING_ALL);
    EXPECT_EQ(s->SignalerCount(), 0u);

    // a move finished by an entity freed before its event is due
    edict_s *door = G_Spawn();
    CScript *t = Listed("local int moved\npush var moved\nstop\npush var moved\nwait_all 1\nstop\npop\n");
    Use(t);
    t->AddSignaler(door, t->PopStack(), SIGNAL_MOVE);
    t->AddEvent(new MoveDoneEvent(level.time + 0.5f, door));
    Use(t);
    edict_s *other = Reuse(door);
    t->AddSignaler(other, std::make_unique<IntVar>("spare"), SIGNAL_MOVE);
    t->Think();
    EXPECT_EQ(t->EventCount(), 0u);
    EXPECT_EQ(t->GetRunState(), SCRIPT_WAITING_ALL);

    // a use whose other has gone runs the script with none
    edict_s *user = G_Spawn();
    CScript *u = LoadSource("push builtin other\nstop\npop\n");
    u->AddEvent(new ExecuteEvent(level.time + 0.1f, user, nullptr));
    Reuse(user);
    u->Think();
    EXPECT_EQ(Top(u), "entity -1");
}

TEST_F(ScriptWaits, AMoveDoneEventSignalsItsEntity)
{
    edict_s *door = G_Spawn();
    CScript *s = Listed("local int moved\npush var moved\nstop\npush var moved\nwait_all 1\npush int 5\nstop\npop\n");
    Use(s);
    s->AddSignaler(door, s->PopStack(), SIGNAL_MOVE);
    s->AddEvent(new MoveDoneEvent(level.time + 0.2f, door));
    Use(s);
    level.time += 0.1f;
    s->Think();
    EXPECT_EQ(s->GetRunState(), SCRIPT_WAITING_ALL);
    level.time += 0.1f;
    s->Think();
    EXPECT_EQ(s->GetRunState(), SCRIPT_READY);
    EXPECT_EQ(Top(s), "int 5");
}

// A wait that ends in the frame it began in resumes the script in that
// frame; a loop through such waits used to spin the frame for ever (and,
// pushing before each wait, fill memory). The runs that go on in their own
// frame count on toward the runaway limit.
TEST_F(ScriptWaits, ALoopThroughWaitsThatEndInTheirOwnFrameMeetsTheRunawayLimit)
{
    edict_s          *mover = G_Spawn();
    const std::string self = "push entity " + std::to_string(G_EntityNumber(mover)) + "\n";
    struct {
        const char *what;
        std::string source;
    } cases[] = {
        {"a wait shorter than a frame", "top:\npush float 0.04\nwait_time\ngoto top\n"},
        {"a value pushed before each wait", "top:\npush int 1\npush float 0.04\nwait_time\ngoto top\n"},
        {"a move of no distance", "local int arrived\ntop:\n" + self +
                                      "push vector 0 0 0\npush float 50\npush var arrived\nmove speed signal\n"
                                      "push var arrived\nwait_all 1 clear\ngoto top\n"},
        {"a use of its own runner", "top:\npush string \"loop\"\npush builtin find_targetname\nuse\nstop\ngoto top\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        nvtest::WriteFile(data / "base" / "ds" / "loop.os", [&] {
            forge::Bytes b = Compile(c.source);
            return std::string(b.begin(), b.end());
        }());
        memset(&st, 0, sizeof(st));
        st.script = const_cast<char *>("loop");
        edict_s *runner = G_Spawn();
        runner->targetname = const_cast<char *>("loop");
        SP_script_runner(runner);
        CScript *s = runner->Script;
        ASSERT_NE(s, nullptr);

        alarm(20);  // before the mend the frame never ended
        s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
        std::string error;
        try {
            s->Think();
        } catch (const nvtest::GameError &e) {
            error = e.what();
        }
        alarm(0);
        EXPECT_EQ(error, "Runaway loop for script");
        EXPECT_LE(s->StackSize(), size_t(MAX_RUN_STATEMENTS));
        ShutdownScripts(false);
        G_FreeEdict(runner);
    }
}

// The count starts afresh for each use due when the frame's events are
// processed, and in every frame: only what goes on in a wait's own frame
// adds up.
TEST_F(ScriptWaits, TheRunawayCountStartsAfreshForEachUseAndEachFrame)
{
    std::string block;
    for (int i = 0; i < 200; i++)
        block += "push int 1\npop\n";  // 400 statements
    struct {
        const char *what;
        std::string source;
        int         uses, frames;
        const char *error;
        int         state;  // after the frames
    } cases[] = {
        {"two uses of 401 statements in one frame", block + "stop\n" + block + "stop\n", 2, 1, "", SCRIPT_FINISHED},
        {"403 statements each frame through a frame's wait", "top:\n" + block + "push float 0.1\nwait_time\ngoto top\n",
         1, 5, "", SCRIPT_WAITING_TIME},
        {"a wait that ends in its own frame between them", block + "push float 0.04\nwait_time\n" + block + "stop\n", 1,
         1, "Runaway loop for script", SCRIPT_READY},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        level.time = 10.0f;
        CScript *s = LoadSource(c.source);
        for (int u = 0; u < c.uses; u++)
            s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
        std::string error;
        try {
            for (int f = 0; f < c.frames; f++, level.time += 0.1f)
                s->Think();
        } catch (const nvtest::GameError &e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s->GetRunState(), c.state);
        EXPECT_EQ(s->StackSize(), 0u);
    }
}

}  // namespace
