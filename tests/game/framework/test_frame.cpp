// The game frame: think rules, burning, the deathmatch rules and level exit,
// and the level-message table.
#include "game/game_fixture.h"
#include "game/world/g_world.h"

#include <cstring>

namespace {

using nvtest::Capture;
using nvtest::GameTest;
using nvtest::Record;

// Drives the game through G_RunFrame and checks which thinks come due, when burning stops and how
// a level ends, then how the level-message file is read into message_text. Calls are counted in an
// entity's own count field or in prethinks, which SetUp clears because it outlives a single test.
// The level-end tests either run frames up to the time limit or call EndDMLevel themselves, then
// read level.change_map or the recorded commands. Message tests must change levelmsg.txt before
// the load, which happens inside StartGame or through a direct call to Load_Strings.
int  prethinks;
void CountPreThink(edict_s *) { prethinks++; }

class GameFrame : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        prethinks = 0;
    }
};

// Leaves think_time as it is, so an entity that has come due stays due in the frames that follow.
void MarkThink(edict_s *self) { self->count++; }

TEST_F(GameFrame, ThinkRuleTable)
{
    StartGame();
    RunUntil(1.0f);

    // A think is due when its time is no later than the level time plus 0.01. In the third frame
    // that limit is 1.31, so 1.3 is called and 1.32 is not.
    struct {
        float think_time;
        int   calls;  // over the next three frames (level times 1.1, 1.2, 1.3)
    } cases[] = {
        {0.0f, 0},   // never
        {0.01f, 0},  // never
        {1.11f, 3},  // level time + 0.01: due in the first frame, then every frame (never rescheduled)
        {1.3f, 1},   // due in the third frame only
        {1.32f, 0},  // beyond the third frame
    };
    std::vector<edict_s *> ents;
    for (auto c : cases) {
        edict_s *e = G_Spawn();
        e->think = G_CB(MarkThink);
        e->think_time = c.think_time;
        ents.push_back(e);
    }
    for (int frame = 0; frame < 3; frame++)
        G_RunFrame();
    for (size_t i = 0; i < ents.size(); i++)
        EXPECT_EQ(ents[i]->count, cases[i].calls) << "think time " << cases[i].think_time;
}

TEST_F(GameFrame, PreThinkAtTheLevelTimeWaitsAFrame)
{
    StartGame();
    RunUntil(1.0f);
    edict_s *e = G_Spawn();
    e->monsterinfo.pre_think = G_CB(CountPreThink);
    // A pre-think must be earlier than the level time, not equal to it. The frame at 1.1 therefore
    // skips it and the frame at 1.2 runs it, unlike an ordinary think, which would run at 1.1.
    e->monsterinfo.pre_think_time = 1.1f;  // the next frame's level time
    G_RunFrame();
    EXPECT_EQ(prethinks, 0);
    G_RunFrame();
    EXPECT_EQ(prethinks, 1);
}

void ThinkEveryFrame(edict_s *self)
{
    self->count++;
    // Sets the next deadline from the current level time, so a single missed frame would leave the
    // final count short.
    self->think_time = level.time + FRAMETIME;
}

// Level times far into a level hold rounding steps of their own: a deadline
// one frame ahead must still come due at that frame.
TEST_F(GameFrame, TimersSetAFrameAheadComeDueAtTheNextFrameHoweverLongTheLevelHasRun)
{
    StartGame();
    // Any sound looked up while the field is set up or hurts gets index 1, and playing it does
    // nothing.
    gi.soundindex = [](const char *) { return 1; };
    gi.sound = [](edict_s *, chan_t, int, float, float, float) {};
    constexpr int FRAMES = 200;
    // The starts reach from 1 second to 36000 seconds. Near 36000 neighbouring float values lie
    // about 0.004 apart, which is a noticeable part of a 0.1 second frame.
    for (int start_frame : {10, 80, 1000, 36000, 360000}) {
        SCOPED_TRACE("level time " + std::to_string(start_frame / 10) + " s");
        // Frame count and level time are moved together, because the time is the count times
        // FRAMETIME: frame 36000 is 3600 seconds.
        level.frame_count = start_frame;
        level.time = start_frame * FRAMETIME;

        edict_s *thinker = G_Spawn();
        thinker->think = G_CB(ThinkEveryFrame);
        thinker->think_time = level.time + FRAMETIME;

        edict_s *field = G_Spawn();
        field->dmg = 1;
        field->spawnflags = 4;  // silent
        SP_trigger_Damage(field);
        edict_s *victim = G_Spawn();
        victim->takedamage = 1;
        victim->health = 100000;

        for (int f = 0; f < FRAMES; f++) {
            G_RunFrame();
            // The touch is called by hand once after each frame, so the field gets exactly one
            // chance per frame to hurt the victim.
            field->touch(field, victim, nullptr, nullptr);
        }
        EXPECT_EQ(thinker->count, FRAMES);
        // With a damage of 1, the health lost equals the number of hits. A field not yet ready
        // again at the next frame would lose some of the 200.
        EXPECT_EQ(100000 - victim->health, FRAMES) << "the field hurts once a frame";
        G_FreeEdict(thinker);
        G_FreeEdict(field);
        G_FreeEdict(victim);
    }
}

TEST_F(GameFrame, SuspendedEntitiesDoNotThink)
{
    StartGame();
    edict_s *e = G_Spawn();
    e->think = G_CB(MarkThink);
    // Due in the very first frame, so only the suspended flag can hold the call back.
    e->think_time = 0.1f;
    e->entity_flags |= FL_SUSPENDED;
    G_RunFrame();
    EXPECT_EQ(e->count, 0);
}

TEST_F(GameFrame, ABurningCreatureInWaterIsDoused)
{
    StartGame({"+set", "developer", "1"});
    edict_s *e = G_Spawn();
    e->classname = const_cast<char *>("monster_rat");
    // Far later than the one frame run here, so the fire cannot have ended by its own time.
    e->burn_time = 5.0f;
    e->entstate.effect_flags |= EF_ON_FIRE;
    e->health = 10;

    Record().point_contents = CONTENTS_WATER;
    Capture cap;
    G_RunFrame();
    EXPECT_EQ(e->burn_time, 0.0f);
    EXPECT_FALSE(e->entstate.effect_flags & EF_ON_FIRE);
    EXPECT_NE(cap.Text().find("monster_rat fire doused\n"), std::string::npos);
    ASSERT_EQ(Record().effects.size(), 1u);
    EXPECT_EQ(Record().effects[0], 84);
}

TEST_F(GameFrame, BurningEndsWhenItsTimeHasPassed)
{
    StartGame();
    edict_s *e = G_Spawn();
    // This lies between two frame times, so the fire goes out at the first frame past it and not
    // at an exact match.
    e->burn_time = 0.15f;
    e->entstate.effect_flags |= EF_ON_FIRE;
    G_RunFrame();  // 0.1: burning
    EXPECT_TRUE(e->entstate.effect_flags & EF_ON_FIRE);
    G_RunFrame();  // 0.2: over
    EXPECT_EQ(e->burn_time, 0.0f);
    EXPECT_FALSE(e->entstate.effect_flags & EF_ON_FIRE);
}

TEST_F(GameFrame, TimelimitEndsTheLevelAtFrame600)
{
    StartGame({"+set", "deathmatch", "1", "+set", "timelimit", "1"});
    // A limit of one minute is 600 frames of 0.1 seconds. Stopping at 599 shows that the level
    // does not end a frame early.
    while (level.frame_count < 599)
        G_RunFrame();
    EXPECT_EQ(level.intermission_time, 0.0f);
    G_RunFrame();
    EXPECT_FLOAT_EQ(level.intermission_time, 60.0f);
    ASSERT_EQ(Record().obituaries.size(), 1u);
    EXPECT_EQ(Record().obituaries[0], 133);
}

TEST_F(GameFrame, MapRotation)
{
    StartGame();
    // The map after the current one is taken, with the first following the last. Names may be
    // parted by spaces, commas or line ends and match whatever their case, as "b" finds "B". A
    // current map missing from the list leaves the choice to next_map, and with neither the same
    // map is played again. The same-level flag beats the list.
    struct {
        const char *maplist;
        const char *current;
        const char *next_map;  // level.next_map, or ""
        bool        same_level;
        const char *expect;
    } cases[] = {
        {"a b c", "c", "", false, "a"},
        {"a,b,c", "a", "", false, "b"},
        {"a\r\nB\nc", "b", "", false, "c"},
        {"c", "c", "", false, "c"},
        {"a b", "x", "nextone", false, "nextone"},
        {"", "x", "", false, "x"},
        {"a b c", "b", "", true, "b"},
    };
    for (auto c : cases) {
        // A non-zero intermission time marks a level that is already ending, so the mark left by
        // the previous case is taken away first.
        level.intermission_time = 0;
        Q_strncpyz(level.map_name, c.current, sizeof(level.map_name));
        Q_strncpyz(level.next_map, c.next_map, sizeof(level.next_map));
        Cvar_Set("sv_maplist", c.maplist);
        Cvar_Set("dmflags", c.same_level ? "64" : "0");
        EndDMLevel();
        ASSERT_NE(level.change_map, nullptr) << c.maplist;
        EXPECT_STREQ(level.change_map, c.expect) << "list \"" << c.maplist << "\" at " << c.current;
        // A target_changelevel left over from this case could decide the next map of a later one,
        // as the following test shows.
        for (edict_s *t = nullptr; (t = G_Find(t, FOFS(classname), "target_changelevel")) != nullptr;)
            G_FreeEdict(t);
    }
}

TEST_F(GameFrame, AChangeLevelEntityOfTheMapDecidesWhenNothingElseDoes)
{
    StartGame();
    edict_s *target = G_Spawn();
    target->classname = const_cast<char *>("target_changelevel");
    target->map = const_cast<char *>("fromtheentity");
    Q_strncpyz(level.map_name, "here", sizeof(level.map_name));
    EndDMLevel();
    EXPECT_STREQ(level.change_map, "fromtheentity");
}

TEST_F(GameFrame, ExitLevelSendsOnlyWellFormedLevelNames)
{
    StartGame();
    // A quote, a semicolon or a line break could end the quoted name and begin another console
    // command, so a name holding one of them is not sent at all.
    struct {
        const char *map;
        bool        sent;
    } cases[] = {{"arena2", true}, {"a\" ; quit", false}, {"b;quit", false}, {"c\nquit", false}};
    for (auto c : cases) {
        Record().commands.clear();
        level.change_map = const_cast<char *>(c.map);
        level.exit_intermission = 1;
        G_RunFrame();
        // The request to leave is cleared even when the name was refused, so it is not tried again
        // in each frame.
        EXPECT_EQ(level.exit_intermission, 0);
        if (c.sent) {
            ASSERT_EQ(Record().commands.size(), 1u);
            EXPECT_EQ(Record().commands[0], std::string("gamemap \"") + c.map + "\"\n");
        } else {
            EXPECT_TRUE(Record().commands.empty()) << c.map;
        }
    }
}

TEST_F(GameFrame, InitAndShutdownAnnounceThemselves)
{
    Capture cap;
    StartGame({"+set", "developer", "1"});
    EXPECT_NE(cap.Text().find("==== InitGame ====\n"), std::string::npos);
    EXPECT_STREQ(game.help_message1, "No help message1");
    ShutdownGame();
    // The game has been shut down by the test itself, so the fixture's flag must no longer say
    // that one is running.
    started = false;
    EXPECT_NE(cap.Text().find("==== ShutdownGame ====\n"), std::string::npos);
    EXPECT_FALSE(game.entities_constructed);
}

// ---------------------------------------------------------------------------
// Level messages

class LevelMessageTest : public GameTest {};

TEST_F(LevelMessageTest, LinesAreReadWhateverTheirEnds)
{
    StartGame();
    // Entries are numbered by line, so an empty line keeps its number and "three" is entry 3. The
    // last line needs no line end, and an @ becomes a line break inside the text.
    struct {
        const char               *file;
        std::vector<const char *> texts;  // entries 1, 2, ...
    } cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},     {"one\ntwo\n", {"one", "two"}}, {"one\r\ntwo", {"one", "two"}},
        {"one\n\nthree", {"one", "", "three"}}, {"a@b\r\n", {"a\nb"}},
    };
    for (auto &c : cases) {
        nvtest::WriteFile(data / "base" / "levelmsg.txt", c.file);
        Load_Strings();
        for (size_t i = 0; i < c.texts.size(); i++) {
            ASSERT_NE(message_text[i + 1].text, nullptr) << c.file;
            EXPECT_STREQ(message_text[i + 1].text, c.texts[i]) << "entry " << i + 1;
        }
        // The entry after the last must be null. This also shows that nothing stays from a longer
        // file loaded before: "a@b" has one entry and follows a file with three.
        EXPECT_EQ(message_text[c.texts.size() + 1].text, nullptr) << c.file;
    }
}

TEST_F(LevelMessageTest, AHashStartsTheSoundName)
{
    StartGame();
    EXPECT_STREQ(message_text[1].text, "The first level");
    // An entry without a sound has a null pointer here and not an empty string, so code that plays
    // it must check first.
    EXPECT_EQ(message_text[1].sound, nullptr);
    EXPECT_STREQ(message_text[2].text, "The second level");
    EXPECT_STREQ(message_text[2].sound, "misc/gong.wav");
}

TEST_F(LevelMessageTest, AtMost999EntriesAreTaken)
{
    std::string file;
    // Entry numbers start at 1, so 999 is the last one kept. The other 201 lines are dropped with
    // a console message, and the game still starts.
    for (int i = 1; i <= 1200; i++)
        file += "line " + std::to_string(i) + "\r\n";
    nvtest::WriteFile(data / "base" / "levelmsg.txt", file);
    Capture cap;
    StartGame();
    EXPECT_STREQ(message_text[999].text, "line 999");
    EXPECT_NE(cap.Text().find("Load_Strings: too many message strings\n"), std::string::npos);
}

TEST_F(LevelMessageTest, TheGameCannotStartWithoutThem)
{
    std::filesystem::remove(data / "base" / "levelmsg.txt");
    try {
        StartGame();
        FAIL() << "started";
    } catch (const nvtest::GameError &e) {
        started = true;  // InitGame ran up to the messages
        EXPECT_STREQ(e.what(), "G_LoadTextFile: Unable to load levelmsg.txt");
    }
}

}  // namespace
