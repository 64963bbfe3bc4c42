// The statements that act on the level: moves and turns over whole tenths,
// uses and triggers, printing, sounds under a cinematic, scene animations
// posted as messages, and the player's view.
#include "script_fixture.h"

#include <string>
#include <vector>

namespace {

using nvtest::ScriptTest;

// What the game sent out through the `gi` hooks and the test entity's message handler, flattened
// to strings so that a test can compare a whole vector at once; a stray extra line then fails as
// surely as a missing one. `messages` and `parms` grow together, so an index means the same
// message in both.
struct Heard {
    std::vector<std::string> prints;    // "b<level> text", "c<entity> text"
    std::vector<std::string> captions;  // "all <n>", "<entity> <n>"
    std::vector<std::string> sounds;    // "<entity> ch<channel> att<attenuation>"
    std::vector<int>         messages;  // ids handled by the test entity
    std::vector<std::string> parms;     // the parameters of each, "a b c callback target"
};
// The hooks below are plain function pointers and can carry no state of their own, so they all
// write to this one object. It outlives each test: SetUp empties it, and tests with several cases
// or phases assign a new Heard between them.
Heard &Log()
{
    static Heard h;
    return h;
}

// The parameters start at zero and null, and a missing target is written as -1, so a message that
// carries nothing reads "0 0 0 none -1". The callback is logged only as present or not, since its
// address would differ from build to build.
void Receiver(edict_s *self, qmessage_s *msg)
{
    int      a = 0, b = 0, c = 0;
    void    *callback = nullptr;
    edict_s *target = nullptr;
    ParseMsgParms(msg, "iiige", &a, &b, &c, &callback, &target);
    Log().messages.push_back(msg->id);
    Log().parms.push_back(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                          (callback ? "callback" : "none") + " " +
                          std::to_string(target ? G_EntityNumber(target) : -1));
}

// Logs the text after formatting, which lets a test see whether a script's own percent signs were
// taken for format directives.
void Bprintf(int lvl, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Log().prints.push_back("b" + std::to_string(lvl) + " " + nvtest::Format(fmt, args));
    va_end(args);
}

// The arguments are consumed before the entity is looked at; a print to a null entity then leaves
// no line in the log.
void Cprintf(edict_s *e, int, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = nvtest::Format(fmt, args);
    va_end(args);
    if (e)
        Log().prints.push_back("c" + std::to_string(G_EntityNumber(e)) + " " + text);
}

class ScriptWorld : public ScriptTest {
protected:
    // The base fixture goes first, so the hooks and settings made here are the ones in force
    // during the test.
    void SetUp() override
    {
        ScriptTest::SetUp();
        Log() = Heard{};
        level.time = 10.0f;
        gi.bprintf = Bprintf;
        gi.cprintf = Cprintf;
        gi.bcaption = [](int, short n) { Log().captions.push_back("all " + std::to_string(n)); };
        gi.captionprintf = [](edict_s *e, short n) {
            Log().captions.push_back(std::to_string(G_EntityNumber(e)) + " " + std::to_string(n));
        };
        // Every sound name gets the same index, so the log tells sounds apart by entity, channel
        // and attenuation only.
        gi.soundindex = [](const char *) { return 1; };
        gi.sound = [](edict_s *e, chan_t ch, int, float, float att, float) {
            char text[64];
            // %g drops trailing zeros: an attenuation of 1.0 is logged as "att1", one of 0 as
            // "att0".
            snprintf(text, sizeof(text), "%d ch%d att%g", G_EntityNumber(e), static_cast<int>(ch), att);
            Log().sounds.push_back(text);
        };
        // The cinematic test turns these on through scripts; each test has to begin outside a
        // scene, as sounds and prints behave differently within one.
        Cvar_Set("sv_cinematicfreeze", "0");
        Cvar_Set("sv_jumpcinematic", "0");
    }

    // The compiled file must be on disk before the CScript is made, because the constructor is
    // given only its name. A second call overwrites the same file. The pointer also goes into
    // `Scripts`, which is how a finished move's signal finds the script.
    CScript *Listed(const std::string &source)
    {
        forge::Bytes bytes = Compile(source);
        nvtest::WriteFile(data / "base" / "ds" / "listed.os", std::string(bytes.begin(), bytes.end()));
        CScript *s = new CScript("ds/listed.os", G_Entity(0));
        Scripts.push_back(s);
        return s;
    }

    // The number is written into the source text, so the entity has to be spawned before the
    // source is put together. The closing newline lets statements follow directly.
    static std::string Ent(edict_s *e) { return "push entity " + std::to_string(G_EntityNumber(e)) + "\n"; }

    // Runs the script once, then steps tenths of a second until its events
    // are gone or `limit` tenths have passed; the tenths stepped.
    static int RunToRest(CScript *s, int limit = 100)
    {
        s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
        s->Think();
        int tenths = 0;
        // An event due at once is already handled by the Think above, which gives 0. The limit
        // keeps a script that always queues another event from hanging the test; a result equal to
        // it can mean that events are still left.
        while (s->EventCount() && tenths < limit) {
            level.time += 0.1f;
            s->Think();
            tenths++;
        }
        return tenths;
    }
};

// A timed move lasts its duration in tenths plus one, and its velocity is the distance spread over
// that longer time. For 100 units at speed 100, one second is 10 tenths, so 11 are expected and
// the velocity is 100 / 11 * 10, about 90.9. With both flags the vector gives the direction and
// the distance is speed times duration: 20 * 1 = 20 units, not 100.
TEST_F(ScriptWorld, AMoveTakesWholeTenthsAndEndsAtItsDestination)
{
    struct {
        const char *what;
        std::string operands;  // pushed after the entity
        const char *flags;
        float       speed;   // the velocity's x while moving
        int         tenths;  // until the done event
        float       end_x;
    } cases[] = {
        {"100 units at speed 100", "push vector 100 0 0\npush float 100\n", "speed", 100.0f / 11 * 10, 11, 100},
        {"to its own origin", "push vector 0 0 0\npush float 50\n", "speed", 0, 0, 0},
        {"speed 0 over a distance ends at once", "push vector 40 0 0\npush float 0\n", "speed", 0, 0, 40},
        {"40 units in 2 seconds", "push vector 40 0 0\npush float 2\n", "duration", 40.0f / 21 * 10, 21, 40},
        {"to an absolute place", "push vector 30 0 0\npush float 300\n", "speed to", 30.0f / 2 * 10, 2, 30},
        {"speed and duration go that far", "push vector 100 0 0\npush float 1\npush float 20\n", "duration speed",
         20.0f / 11 * 10, 11, 20},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        level.time = 10.0f;
        edict_s *e = G_Spawn();
        CScript *s = LoadSource(Ent(e) + c.operands + "move " + c.flags + "\nstop\n");
        s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
        s->Think();
        // Read before time advances, while a timed move is still under way; the cases that end at
        // once have already stopped here.
        EXPECT_NEAR(e->velocity[0], c.speed, 0.01f);
        int tenths = 0;
        while (s->EventCount() && tenths < 1000) {
            level.time += 0.1f;
            s->Think();
            tenths++;
        }
        EXPECT_EQ(tenths, c.tenths);  // a done event due at once goes in the run's own frame
        // Compared exactly, unlike the velocity: nothing but the script's Think runs between the
        // tenths, so the done event itself must put the entity on its destination, with no
        // rounding left over from the velocity.
        EXPECT_EQ(e->entstate.origin[0], c.end_x);
        EXPECT_EQ(e->velocity[0], 0);
        G_FreeEdict(e);
    }
}

TEST_F(ScriptWorld, AnInstantMoveOrTurnTakesTheChainAlongAndSignalsNothing)
{
    edict_s *e = G_Spawn(), *chained = G_Spawn();
    e->chain = chained;
    CScript *s = LoadSource(Ent(e) + "push vector 8 0 0\nmove\n" + Ent(e) + "push vector 0 90 0\nrotate\nstop\n");
    // Executed directly and not through a queued event, so the zero event count below shows that
    // neither statement queued a done event.
    s->Execute(nullptr, nullptr);
    EXPECT_EQ(e->entstate.origin[0], 8);
    EXPECT_EQ(chained->entstate.origin[0], 8);
    EXPECT_EQ(e->entstate.angles[1], 90);
    EXPECT_EQ(chained->entstate.angles[1], 90);
    EXPECT_EQ(s->EventCount(), 0u);
    EXPECT_EQ(s->SignalerCount(), 0u);
}

TEST_F(ScriptWorld, AScriptWaitingOnAMoveGoesOnWhenItArrives)
{
    edict_s *e = G_Spawn();
    // `signal` ties the variable to the move's end and `wait_all 1` holds the script until it is
    // set, so the print can come only after the arrival. The last Think both delivers the done
    // event and runs the script to its final stop.
    CScript *s = Listed("local int arrived\n" + Ent(e) +
                        "push vector 0 20 0\npush float 100\npush var arrived\nmove speed signal\n"
                        "push var arrived\nwait_all 1\npush string \"there\"\nprint\nstop\n");
    EXPECT_EQ(RunToRest(s), 3);  // 20 units at 100: two tenths and one more
    EXPECT_EQ(e->entstate.origin[1], 20);
    EXPECT_EQ(s->GetRunState(), SCRIPT_FINISHED);
    ASSERT_EQ(Log().prints.size(), 1u);
    EXPECT_EQ(Log().prints[0], "b2 there");
}

TEST_F(ScriptWorld, ATurnAtSpeed0IsDoneAtOnce)
{
    edict_s *e = G_Spawn();
    CScript *s = LoadSource(Ent(e) + "push vector 0 45 0\npush float 0\nrotate speed\nstop\n");
    // Zero tenths means the done event was queued for the current time and handled in the same
    // Think that ran the statement.
    EXPECT_EQ(RunToRest(s), 0);
    EXPECT_EQ(e->angle_velocity[1], 0);
    EXPECT_EQ(e->mover.end_angles[1], 45);
}

TEST_F(ScriptWorld, PrintsGoWhereTheirFlagsSay)
{
    edict_s *e = G_Spawn();
    // A number is looked up as a level message when printed but sent as it is when captioned; a
    // text has no number to send, so captioning it gives nothing. The "100%s done" case would come
    // out changed if the script's text were used as the format and not as an argument.
    struct {
        const char *what;
        std::string source;
        std::string print, caption;  // the one line expected, or empty
    } cases[] = {
        {"a text to everyone", "push string \"100%s done\"\nprint\n", "b2 100%s done", ""},
        {"a text at a level", "push int 1\npush string \"low\"\nprint level\n", "b1 low", ""},
        {"a text to one entity", Ent(e) + "push string \"you\"\nprint entity\n",
         "c" + std::to_string(G_EntityNumber(e)) + " you", ""},
        {"a message as a caption to all", "push int 5\nprint caption\n", "", "all 5"},
        {"a message as a caption to one", Ent(e) + "push int 7\nprint entity caption\n", "",
         std::to_string(G_EntityNumber(e)) + " 7"},
        {"a level message printed", "push int 1\nprint\n", "b2 The first level", ""},
        {"a message past the table prints nothing", "push int 5000\nprint\n", "", ""},
        {"a text as a caption is nothing", "push string \"x\"\nprint caption\n", "", ""},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Log() = Heard{};
        const std::string &want_print = c.print, &want_caption = c.caption;
        EXPECT_EQ(Run(LoadSource(c.source + "stop\n")), "");
        // The empty string needs its own branch: a vector built from it would hold one empty line,
        // not be empty.
        EXPECT_EQ(Log().prints, want_print.empty() ? std::vector<std::string>{} : std::vector{want_print});
        EXPECT_EQ(Log().captions, want_caption.empty() ? std::vector<std::string>{} : std::vector{want_caption});
    }
}

// The three scripts share state through the cvars and the remembered sounds, so their order
// matters: the last one never turns the cinematic on but relies on the second having left it on.
TEST_F(ScriptWorld, ACinematicFreezesTheWorldAndASkipSilencesItsSounds)
{
    edict_s    *e = G_Spawn();
    std::string play = Ent(e) + "push int 3\npush string \"misc/gong.wav\"\nsound entity channel\n";

    // Outside a cinematic a sound plays as asked.
    EXPECT_EQ(Run(LoadSource(play + "stop\n")), "");
    ASSERT_EQ(Log().sounds.size(), 1u);
    EXPECT_EQ(Log().sounds[0], std::to_string(G_EntityNumber(e)) + " ch3 att1");

    // Under it the sound carries everywhere and is remembered.
    Log() = Heard{};
    CScript *s = LoadSource("feature on cinematic\n" + play + "stop\n");
    EXPECT_EQ(Run(s), "");
    EXPECT_EQ(Cvar_VariableValue("sv_cinematicfreeze"), 1.0f);
    ASSERT_EQ(Log().sounds.size(), 1u);
    // The same statement that gave att1 outside the scene now gives att0, which is no falloff with
    // distance.
    EXPECT_EQ(Log().sounds[0], std::to_string(G_EntityNumber(e)) + " ch3 att0");

    // A skip starts nothing, and the end of the scene silences what it left.
    Log() = Heard{};
    Cvar_Set("sv_jumpcinematic", "2");
    EXPECT_EQ(Run(LoadSource(play + "push string \"x\"\nprint\nfeature off cinematic\nstop\n")), "");
    EXPECT_EQ(Log().prints.size(), 0u);
    EXPECT_EQ(Log().captions, std::vector<std::string>{"all 270"});
    // The silencing goes through the same sound hook and is logged like any other. A sound started
    // under the scene would read att0, as above, so these two att1 lines are the ones sent to
    // silence the channel.
    EXPECT_EQ(Log().sounds, std::vector<std::string>(2, std::to_string(G_EntityNumber(e)) + " ch3 att1"));
    EXPECT_EQ(Cvar_VariableValue("sv_cinematicfreeze"), 0.0f);
    EXPECT_EQ(Cvar_VariableValue("sv_jumpcinematic"), 0.0f);
}

TEST_F(ScriptWorld, AnimationsArePostedAsSceneMessagesWithTheirParameters)
{
    edict_s *e = G_Spawn();
    e->msgHandler = G_CB(Receiver);
    edict_s *who = G_Spawn();
    // In the accepted cases the id is the animation number plus 44: 3 gives 47, 29 gives 73, 56
    // gives 100. Number 70 gives id 0. In the walk the x of the `first` vector becomes the first
    // parameter, the x of `second` the second, and the count the third: "64 90 3".
    struct {
        const char *what;
        std::string source;
        int         id;
        const char *parms;
    } cases[] = {
        {"a plain animation", Ent(e) + "push int 3\nanimate\n", 47, "0 0 0 none -1"},
        {"a walk of 64 turning 90 three times",
         Ent(e) + "push int 56\npush int 3\npush vector 90 0 0\npush vector 64 0 0\nanimate count second first\n", 100,
         "64 90 3 none -1"},
        {"number 70 is past the scene messages", Ent(e) + "push int 70\nanimate\n", 0, "0 0 0 none -1"},
        {"a signal asks to be called back",
         "local int done\n" + Ent(e) + "push int 29\npush var done\nanimate signal\n", 73, "0 0 0 callback -1"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Log() = Heard{};
        EXPECT_EQ(Run(LoadSource(c.source + "stop\n"), nullptr, who), "");
        // `animate` only posts the message; the handler runs here, so the log is empty until this
        // call.
        ProcessMessages(e);
        // Stops the test on a mismatch, since the lines below read `parms[0]`.
        ASSERT_EQ(Log().messages, std::vector<int>{c.id});
        std::string want = c.parms;
        if (want.back() == '1' && want.find("-1") == std::string::npos)
            want = want.substr(0, want.size() - 2) + std::to_string(G_EntityNumber(who));
        // The last word, the target, is split off at the final space and checked separately
        // against `who`, whose number is known only at run time.
        EXPECT_EQ(Log().parms[0].substr(0, Log().parms[0].rfind(' ')), want.substr(0, want.rfind(' ')));
        EXPECT_EQ(Log().parms[0].substr(Log().parms[0].rfind(' ') + 1), std::to_string(G_EntityNumber(who)))
            << "the target is the script's activator";
    }
}

// Who last used the entity of a script.
edict_s *used_by;
void     NoteUse(edict_s *, edict_s *o, edict_s *) { used_by = o; }

TEST_F(ScriptWorld, UsesTriggersAndTheViewActOnTheirEntity)
{
    edict_s *e = G_Spawn(), *other = G_Spawn();
    e->use = G_CB(NoteUse);
    used_by = nullptr;
    // The second argument of Run is the script's other, and the `use` statement hands it on to the
    // entity it uses.
    EXPECT_EQ(Run(LoadSource(Ent(e) + "use\nstop\n"), other), "");
    EXPECT_EQ(used_by, other);

    edict_s *t = G_Spawn();
    EXPECT_EQ(Run(LoadSource(Ent(t) + "feature on trigger\nstop\n")), "");
    EXPECT_EQ(t->solid, SOLID_TRIGGER);
    EXPECT_NE(t->use, nullptr);
    // A second, separate script undoes the first, so what it needs to do so must be found on the
    // entity.
    EXPECT_EQ(Run(LoadSource(Ent(t) + "feature off trigger\nstop\n")), "");
    EXPECT_EQ(t->solid, SOLID_NOT);
    EXPECT_EQ(t->use, nullptr);

    // Entity 0 is the world, so client 0 belongs to entity 1.
    edict_s *p = G_Entity(1);
    G_InitEdict(p);
    p->client = &game.clients[0];
    p->client->resp.cmd_angles[YAW] = 30;
    EXPECT_EQ(Run(LoadSource(Ent(p) + "push vector 10 120 5\nview_angles\nstop\n")), "");
    // The offset is what must be added to the player's own command angle to face the wanted way:
    // 120 - 30 = 90 degrees, at 65536 / 360 units a degree, is 16384, which fits a short. Only the
    // yaw is taken; the 10 and 5 of the vector leave no trace.
    EXPECT_EQ(p->client->ps.pmove.angle_offsets[YAW], static_cast<short>(90 * 182.04445f));
    EXPECT_EQ(p->client->ps.pmove.angle_offsets[PITCH], 0);
    EXPECT_EQ(p->entstate.angles[YAW], 120);
    EXPECT_EQ(p->entstate.angles[PITCH], 0);
    // An entity that is no player is left alone.
    EXPECT_EQ(Run(LoadSource(Ent(t) + "push vector 0 120 0\nview_angles\nstop\n")), "");
    EXPECT_EQ(t->entstate.angles[YAW], 0);
}

// A map's runner names its script below ds/. A name that climbs out of the
// data folder loads nothing, though a loose ds/ folder lets the system
// resolve it and a compiled script waits where it points: the runner is
// spawned, its uses run nothing, and the level goes on.
TEST_F(ScriptWorld, ARunnerWhoseScriptNameClimbsOutOfTheDataFolderRunsNothing)
{
    // Both scripts are valid and print, so a silent case cannot be put down to a broken file, and
    // the "good" case proves that the path from spawn to print works.
    forge::Bytes good = Compile("push string \"good ran\"\nprint\nstop\n");
    forge::Bytes evil = Compile("push string \"evil ran\"\nprint\nstop\n");
    nvtest::WriteFile(data / "base/ds/good.os", std::string(good.begin(), good.end()));
    nvtest::WriteFile(data / "elsewhere/evil.os", std::string(evil.begin(), evil.end()));
    std::string from_root;  // up from ds/ to the root, then down to the script
    // One "../" for each folder between the root and ds/: for /a/b/base/ds that makes four. An
    // empty part, as a trailing separator yields, adds none.
    for (const auto &part : (data / "base/ds").relative_path())
        from_root += part.empty() ? "" : "../";
    from_root += (data / "elsewhere/evil").relative_path().string();

    const struct {
        const char *what;
        std::string script;
        const char *ran;  // printed by a use, or empty
    } cases[] = {
        {"a name in ds/", "good", "b2 good ran"},
        {"up two folders", "../../elsewhere/evil", ""},
        {"up two folders with backslashes", "..\\..\\elsewhere\\evil", ""},
        {"up to the root and down", from_root, ""},
    };
    Cvar_Set("developer", "1");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Log() = Heard{};
        nvtest::Capture cap;
        std::string     entities = "{ \"classname\" \"worldspawn\" }\n{ \"classname\" \"script_runner\" \"targetname\" "
                                   "\"runner\" \"script\" \"" +
                               c.script + "\" }\n";
        // Each case spawns the level anew from this text, so the runner has to be looked up by its
        // targetname every time.
        SpawnEntities("testmap", entities.c_str(), "", false);
        edict_s *runner = G_Find(nullptr, FOFS(targetname), "runner");
        ASSERT_NE(runner, nullptr);
        // A refused name still leaves the runner with a script object and a use function; the call
        // below depends on both.
        ASSERT_NE(runner->Script, nullptr);
        ASSERT_NE(runner->use, nullptr);
        runner->use(runner, nullptr, nullptr);
        // The use only queues the run; these frames give it time to happen, or to show that it
        // doesn't.
        RunUntil(level.time + 0.3f);

        std::vector<std::string> want;
        if (c.ran[0])
            want = {c.ran};
        EXPECT_EQ(Log().prints, want);
        EXPECT_TRUE(nvtest::Record().errors.empty());
        std::string text = cap.Text();
        if (!c.ran[0]) {
            // A script that could not be loaded counts as finished, so a use finds nothing to run
            // and raises no error.
            EXPECT_EQ(runner->Script->GetRunState(), SCRIPT_FINISHED);
            // The refusal quotes the name as the map gave it, backslashes included, with ds/ and
            // .os added.
            EXPECT_NE(text.find("FindFile: refused ds/" + c.script + ".os: it has a \"..\" component\n"),
                      std::string::npos)
                << text;
        }
    }
}

}  // namespace
