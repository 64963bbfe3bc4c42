// Level starts: the level string and its next server, refused level
// strings, configstrings and name tokens, the client-slot rules of the game
// kinds, a forged map spawned through the server, and the operator commands.
#include "room_fixture.h"
#include "game/g_local.h"
#include "server/server.h"
#include "support/run_binary.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using nvtest::Capture;

class LevelStartTest : public nvtest::RoomTest {
protected:
    // A room with a player start, a lift brush named "lift" (inline model *1)
    // and a thing of a class that has no spawn code.
    std::string RoomSource() const override
    {
        // The message key holds a number, not a text. The spawn test below expects it to come out
        // as the level name "A room".
        std::string src = forge::Entity({{"classname", "worldspawn"}, {"message", "1"}, {"sounds", "4"}},
                                        forge::HollowRoom({-256, -256, -64}, {256, 256, 192}, 16));
        src += forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 0"}});
        src += forge::Entity({{"classname", "func_plat"}, {"targetname", "lift"}, {"speed", "150"}},
                             forge::BoxBrush({64, 64, -64}, {128, 128, 0}));
        // The keys cover a vector, a single yaw angle and an integer, so one entity shows how each
        // kind is parsed.
        src += forge::Entity({{"classname", "thing"}, {"origin", "10 20 30"}, {"angle", "45"}, {"count", "3"}});
        return src;
    }

    // Returns only what this one command printed: the capture begins just before it and ends on
    // return. The command runs at once and isn't queued, so its effects can be checked on the next
    // line.
    std::string Run(const std::string &command)
    {
        Capture cap;
        Cmd_ExecuteString(command.c_str());
        return cap.Text();
    }

    // The folder that holds the files of the game being played, as opposed to the named slots a
    // player saves to.
    std::filesystem::path WorkSlot() const { return home / ".tarn/nightveil/save/current"; }
};

// ---------------------------------------------------------------------------
// Level strings

TEST_F(LevelStartTest, LevelStringFormsAndTheirNextServer)
{
    Start();
    // A '+' parts the level to start now from the one that follows, which becomes a gamemap
    // command. An '@' part becomes a menu command after a disconnect. A demo names itself as its
    // successor and so loops. In coop and deathmatch the intro and outro films are skipped and the
    // level behind them starts directly, but another film such as other.mpg still plays.
    struct {
        const char *levelstring;
        const char *mode;   // "", "coop" or "deathmatch"
        const char *level;  // what is left to start
        const char *nextserver;
    } cases[] = {
        {"map1", "", "map1", ""},
        {"~loop.vqd", "", "~loop.vqd", "demomap \"~loop.vqd\""},
        {"intro.mpg+map1", "", "intro.mpg", "gamemap \"map1\""},
        {"intro.mpg+map1", "coop", "map1", ""},
        {"outro.mpg+map1", "deathmatch", "map1", ""},
        {"other.mpg+map1", "coop", "other.mpg", "gamemap \"map1\""},
        {"map1+map2$start", "", "map1", "gamemap \"map2$start\""},
        {"map1@menu_main", "", "map1", "disconnect;menu_main"},
    };
    for (auto c : cases) {
        // strcmp gives 0 on a match, so a variable is set to 1 only when the row names its mode.
        // Both are written in each round, since a value left by the row before would change the
        // result.
        Cvar_ForceSet("coop", strcmp(c.mode, "coop") ? "0" : "1");
        Cvar_ForceSet("deathmatch", strcmp(c.mode, "deathmatch") ? "0" : "1");
        char level[MAX_OSPATH];
        // SetNextserver cuts the string in place, so it needs a writable copy and not the literal.
        Q_strncpyz(level, c.levelstring, sizeof(level));
        SetNextserver(level);
        EXPECT_STREQ(level, c.level) << c.levelstring << " " << c.mode;
        EXPECT_STREQ(Cvar_VariableString("nextserver"), c.nextserver) << c.levelstring << " " << c.mode;
    }
}

TEST_F(LevelStartTest, LevelStringsThatCouldEscapeAreRefused)
{
    Start();
    // The next level ends up inside a quoted console command, so a quote, a ';' or a line break
    // would let the rest of the string run as a command of its own. Paths are checked after
    // leading '*' and '~' marks, with backslashes counted as separators, and in the part after a
    // '+' as well.
    struct {
        const char *levelstring;
        const char *message;  // empty: accepted
    } cases[] = {
        {"map1", ""},
        {"*map1$spot", ""},
        {"sub/map1", ""},
        {"intro.mpg+map2", ""},
        {"map1@disconnect", ""},
        {"map1\"", "it holds a double quote, a ';' or a line break"},
        {"map1;quit", "it holds a double quote, a ';' or a line break"},
        {"map1\nquit", "it holds a double quote, a ';' or a line break"},
        {"map1@echo a;quit", "it holds a double quote, a ';' or a line break"},
        {"../../etc/passwd", "names a file outside the data folders"},
        {"/etc/passwd", "names a file outside the data folders"},
        {"*~..\\x.vqd", "names a file outside the data folders"},
        {"map1+../x", "names a file outside the data folders"},
    };
    for (auto c : cases) {
        Capture cap;
        EXPECT_EQ(SV_LevelStringRefused(c.levelstring), c.message[0] != 0) << c.levelstring;
        std::string text = cap.Text();
        if (c.message[0]) {
            EXPECT_NE(text.find("Level string refused: "), std::string::npos) << c.levelstring;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        } else {
            // An accepted string must print nothing at all.
            EXPECT_EQ(text, "");
        }
    }
}

// ---------------------------------------------------------------------------
// Configstrings

class ConfigstringTest : public LevelStartTest {
protected:
    void SetUp() override
    {
        LevelStartTest::SetUp();
        Start();
        // Clears the names left by an earlier test, so that indices start from 1 again. It has to
        // come after Start and before the state is set, which it would otherwise wipe.
        memset(&sv, 0, sizeof(sv));
        sv.state = ss_loading;  // stored without messages
    }
    // Copies up to the first zero byte. A value that runs over several slots therefore comes back
    // whole when read from its first slot.
    static std::string Slot(int index) { return sv.configstrings[index]; }
};

TEST_F(ConfigstringTest, NamesAreStoredWithTheirTokens)
{
    // One byte replaces a known folder at the front and another a known ending. The same byte can
    // mean different things by place and kind: 0xFE is "ambient/" before a sound, "models/" before
    // a model, and ".wav" or "/tris.fm" at the end. An unknown folder stays as text, and image
    // names aren't shortened. The literals are split after each escape because a hex escape would
    // swallow a following letter such as the 'e' of "elflord".
    struct {
        int (*index)(const char *);
        int         kind;
        const char *name;
        std::string stored;
    } cases[] = {
        {SV_SoundIndex, CS_SOUNDS, "monsters/elflord/death1.wav",
         "\xFA"
         "elflord/death1\xFE"},
        {SV_SoundIndex, CS_SOUNDS, "ambient/wind.wav",
         "\xFE"
         "wind\xFE"},
        {SV_SoundIndex, CS_SOUNDS, "items/pickup.wav",
         "\xF7"
         "pickup\xFE"},
        {SV_SoundIndex, CS_SOUNDS, "weird/x.wav", "weird/x\xFE"},
        {SV_SoundIndex, CS_SOUNDS, "miscellaneous/a.wav", "miscellaneous/a\xFE"},
        {SV_ModelIndex, CS_MODELS, "models/monsters/plaguelf/tris.fm",
         "\xFD"
         "plaguelf\xFE"},
        {SV_ModelIndex, CS_MODELS, "models/objects/barrel/tris.fm",
         "\xFC"
         "barrel\xFE"},
        {SV_ModelIndex, CS_MODELS, "models/items/key/tris.fm",
         "\xFE"
         "items/key\xFE"},
        {SV_ModelIndex, CS_MODELS, "models/objects/skin.m8",
         "\xFC"
         "skin.m8"},
        {SV_ImageIndex, CS_IMAGES, "models/objects/icon.m8", "models/objects/icon.m8"},
    };
    for (auto &c : cases) {
        int n = c.index(c.name);
        ASSERT_GT(n, 0) << c.name;
        EXPECT_EQ(Slot(c.kind + n), c.stored) << c.name;
        // A second registration must find the stored short form from the full name, or each call
        // would use up another slot.
        EXPECT_EQ(c.index(c.name), n) << "registered again: " << c.name;
    }
    // The empty name isn't stored, and the two kinds answer it differently: -1 for a sound, 0 for
    // a model.
    EXPECT_EQ(SV_SoundIndex(""), -1);
    EXPECT_EQ(SV_ModelIndex(""), 0);
    // Each kind counts from 1 in its own range, so three different names can all have index 1.
    EXPECT_EQ(SV_SoundIndex("monsters/elflord/death1.wav"), 1);
    EXPECT_EQ(SV_ModelIndex("models/monsters/plaguelf/tris.fm"), 1);
    EXPECT_EQ(SV_ImageIndex("models/objects/icon.m8"), 1);
}

TEST_F(ConfigstringTest, ARemovedNameLeavesAHoleTheNextNameTakes)
{
    EXPECT_EQ(SV_SoundIndex("misc/a.wav"), 1);
    EXPECT_EQ(SV_SoundIndex("misc/b.wav"), 2);
    EXPECT_EQ(SV_SoundIndex("misc/c.wav"), 3);
    SV_SoundRemove("misc/b.wav");
    EXPECT_EQ(Slot(CS_SOUNDS + 2), "");
    // The search stops at the first empty slot. It reaches the hole at 2 before the old entry at
    // 3, so the same name now stands in both slots.
    EXPECT_EQ(SV_SoundIndex("misc/c.wav"), 2);  // not found past the hole: registered again
    SV_SoundRemove("");
}

TEST_F(ConfigstringTest, AFullRangeIsADropError)
{
    // Index 0 isn't handed out, so a range of MAX_MODELS slots takes one name fewer.
    for (int i = 1; i < MAX_MODELS; i++)
        ASSERT_EQ(SV_ModelIndex(va("m%i", i)), i);
    Capture cap;
    EXPECT_THROW(SV_ModelIndex("one_more"), abortframe_s);
    EXPECT_NE(cap.Text().find("*Index: overflow (CS_MODELS)"), std::string::npos);
}

TEST_F(ConfigstringTest, LongValuesStayInTheirRoom)
{
    std::string skin(100, 's');
    PF_Configstring(CS_PLAYERSKINS + 3, skin.c_str());
    // A slot is 64 bytes including the terminator, so 63 characters remain. The check of the next
    // slot shows that the cut value didn't spill over.
    EXPECT_EQ(Slot(CS_PLAYERSKINS + 3), skin.substr(0, 63));
    EXPECT_EQ(Slot(CS_PLAYERSKINS + 4), "");

    std::string layout(200, 'l');
    PF_Configstring(CS_STATUSBAR, layout.c_str());
    // The status bar may spill on purpose: 200 characters and a terminator are 201 bytes, which
    // take four slots of 64.
    EXPECT_EQ(std::string(sv.configstrings[CS_STATUSBAR]), layout);  // runs on into slots 7..9

    PF_Configstring(MAX_CONFIGSTRINGS - 1, layout.c_str());
    // The last slot has nothing behind it to run into, so even a long layout is held to 63
    // characters there.
    EXPECT_EQ(Slot(MAX_CONFIGSTRINGS - 1), layout.substr(0, 63));

    Capture cap;
    // The first index past the end is refused by an error, before anything is written.
    EXPECT_THROW(PF_Configstring(MAX_CONFIGSTRINGS, "x"), abortframe_s);
    EXPECT_NE(cap.Text().find("configstring: bad index 1860"), std::string::npos);
}

TEST_F(ConfigstringTest, ALevelChangeKeepsOnlyThePlayersOwnSounds)
{
    // The four sounds take slots 1 to 4. The order matters, because the checks below look at slot
    // numbers.
    SV_SoundIndex("player/jump.wav");
    SV_SoundIndex("monsters/rat/bite.wav");
    SV_SoundIndex("weapons/fire.wav");
    SV_SoundIndex("misc/late.wav");
    SV_ModelIndex("maps/room.bsp");
    SV_Cleanup_Level();
    EXPECT_EQ(Slot(CS_SOUNDS + 1), "\xF8"
                                   "jump\xFE");
    EXPECT_EQ(Slot(CS_SOUNDS + 2), "");
    // The kept sound stays at 3 and isn't moved down into the gap, so an index already held for it
    // remains right.
    EXPECT_EQ(Slot(CS_SOUNDS + 3), "\xF9"
                                   "fire\xFE");
    EXPECT_EQ(Slot(CS_SOUNDS + 4), "");
    EXPECT_EQ(Slot(CS_MODELS + 1), "");
}

// ---------------------------------------------------------------------------
// The game start

TEST_F(LevelStartTest, ClientSlotsByGameKind)
{
    Start();
    // Deathmatch takes 8 slots when maxclients is 1 and at most 32. Coop takes at most 4, and 4
    // when it is 0. A game that isn't dedicated and has neither mode gets a single slot. With both
    // modes set, deathmatch wins.
    struct {
        bool        dedicated;
        const char *deathmatch, *coop, *maxclients;
        int         slots;
        const char *deathmatch_after, *coop_after;
    } cases[] = {
        {true, "1", "0", "1", 8, "1", "0"},   {true, "1", "0", "40", 32, "1", "0"}, {true, "1", "0", "5", 5, "1", "0"},
        {true, "0", "0", "1", 8, "1", "0"},  // a dedicated server plays deathmatch
        {true, "0", "1", "0", 4, "0", "1"},   {true, "0", "1", "6", 4, "0", "1"},   {true, "0", "1", "3", 3, "0", "1"},
        {true, "1", "1", "2", 2, "1", "0"},   {false, "0", "0", "4", 1, "0", "0"},  {false, "0", "1", "2", 2, "0", "1"},
        {true, "1", "0", "nan", 8, "1", "0"}, {true, "0", "1", "nan", 1, "0", "1"},  // a number that is none
    };
    for (auto c : cases) {
        // Forced, since a plain set may be refused for a variable that is normally fixed at
        // startup.
        Cvar_ForceSet("dedicated", c.dedicated ? "1" : "0");
        Cvar_Set("deathmatch", c.deathmatch);
        Cvar_Set("coop", c.coop);
        Cvar_Set("maxclients", c.maxclients);
        Capture cap;
        SV_InitGame();
        std::string label = std::string(c.dedicated ? "dedicated " : "") + "dm " + c.deathmatch + " coop " + c.coop +
                            " max " + c.maxclients;
        EXPECT_EQ(static_cast<int>(sv_maxclients->value), c.slots) << label;
        EXPECT_STREQ(Cvar_VariableString("deathmatch"), c.deathmatch_after) << label;
        EXPECT_STREQ(Cvar_VariableString("coop"), c.coop_after) << label;
        // Entity 0 is the world, so client slot i owns entity i + 1. With 8 slots, the last is
        // clients[7] and entity 8. Checking the last one shows that the array reaches the full
        // count.
        EXPECT_EQ(svs.clients[c.slots - 1].edict, EDICT_NUM(c.slots)) << label;
        EXPECT_EQ(EDICT_NUM(c.slots)->entstate.entity_number, c.slots);
        if (!strcmp(c.deathmatch, "1") && !strcmp(c.coop, "1")) {
            EXPECT_NE(cap.Text().find("Deathmatch and Coop both set, disabling Coop\n"), std::string::npos);
        }
        // Ends the game, so that the next row's settings are applied to a fresh start.
        SV_Shutdown("next\n", false);
    }
}

TEST_F(LevelStartTest, AForgedMapIsSpawnedInOrder)
{
    Start({"+set", "developer", "1"});
    Capture cap;
    SV_InitGame();
    SV_SpawnServer("room", "", ss_game, false, false);
    std::string text = cap.Text();

    // The positions in the captured text show the order of events: the unknown class must be
    // reported while the level is being built, between the start and end messages.
    size_t init = text.find("Initializing server... \n");
    size_t unknown = text.find("thing doesn't have a spawn function\n");
    size_t done = text.find("Server initialized.\n");
    ASSERT_NE(init, std::string::npos);
    ASSERT_NE(unknown, std::string::npos) << text;
    ASSERT_NE(done, std::string::npos);
    EXPECT_LT(init, unknown);
    EXPECT_LT(unknown, done);
    EXPECT_EQ(text.find("func_plat doesn't have a spawn function\n"), std::string::npos);
    EXPECT_NE(text.find("Unique Level Index : 1\n"), std::string::npos);

    EXPECT_EQ(sv.state, ss_game);
    // The map file is model 1 and its brush models follow, so the lift's "*1" is model 2. The
    // baseline check on the lift depends on this.
    EXPECT_STREQ(sv.configstrings[CS_MODELS + 1], "maps/room.bsp");
    EXPECT_STREQ(sv.configstrings[CS_MODELS + 2], "*1");
    EXPECT_STREQ(sv.configstrings[CS_NAME], "A room");
    EXPECT_STREQ(sv.configstrings[CS_CDTRACK], "4");
    EXPECT_STREQ(sv.configstrings[CS_MAXCLIENTS], "8");
    EXPECT_STREQ(sv.configstrings[CS_LIGHTS], "m");
    EXPECT_STREQ(Cvar_VariableString("mapname"), "room");

    // The world first, then the map's entities, found by their names.
    EXPECT_STREQ(EDICT_NUM(0)->classname, "worldspawn");
    edict_s *lift = G_Find(nullptr, FOFS(targetname), "lift");
    ASSERT_NE(lift, nullptr);
    EXPECT_STREQ(lift->classname, "func_plat");
    EXPECT_STREQ(lift->model, "*1");
    // The map gives 150 units a second; at ten frames a second that is 15 a frame.
    EXPECT_FLOAT_EQ(lift->speed, 15) << "a platform's speed is per frame";
    EXPECT_FLOAT_EQ(lift->mover.top_speed, 15);
    edict_s *thing = G_Find(nullptr, FOFS(classname), "thing");
    ASSERT_NE(thing, nullptr);
    // Both pointers lie in the one entity array, so the comparison shows that entities are created
    // in the order in which the map lists them.
    EXPECT_GT(thing, lift);
    EXPECT_FLOAT_EQ(thing->entstate.origin[1], 20);
    EXPECT_FLOAT_EQ(thing->entstate.angles[1], 45);
    EXPECT_EQ(thing->count, 3);

    // Baselines: entities that show something.
    thing->entstate.modelindex = 2;
    // Baselines are taken again because the thing had no model when the level was spawned and got
    // one only on the line above.
    SV_CreateBaseline();
    int n = NUM_FOR_EDICT(thing);
    EXPECT_EQ(sv.baselines[n].modelindex, 2);
    EXPECT_EQ(sv.baselines[n].entity_number, n);
    // The previous position is filled from the current one, so the entity doesn't appear to have
    // moved from the map's centre.
    EXPECT_FLOAT_EQ(sv.baselines[n].prev_origin[0], 10);
    EXPECT_EQ(sv.baselines[NUM_FOR_EDICT(lift)].modelindex, 2) << "the lift shows its brush model";
    // The platform creates this trigger itself; it isn't in the map source. It has no model, so
    // its baseline stays zero.
    edict_s *inside = G_Find(nullptr, FOFS(classname), "plat_trigger");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(sv.baselines[NUM_FOR_EDICT(inside)].modelindex, 0) << "its trigger shows nothing";
}

// ---------------------------------------------------------------------------
// Operator commands

TEST_F(LevelStartTest, MapStartsANewGameAndWipesTheWorkSlot)
{
    Start();
    // Three leftovers of an earlier game and one foreign file. Only the first three may go: a new
    // game must not find levels from the old one, but the wipe isn't meant to empty the folder.
    nvtest::WriteFile(WorkSlot() / "server.ssv", "x");
    nvtest::WriteFile(WorkSlot() / "town.sav", "x");
    nvtest::WriteFile(WorkSlot() / "town.sv2", "x");
    nvtest::WriteFile(WorkSlot() / "notes.txt", "kept");

    std::string text = Run("map room");
    EXPECT_NE(text.find("Initializing server... \n"), std::string::npos) << text;
    EXPECT_EQ(sv.state, ss_game);
    EXPECT_STREQ(svs.map_cmd, "room");
    EXPECT_FALSE(std::filesystem::exists(WorkSlot() / "server.ssv"));
    EXPECT_FALSE(std::filesystem::exists(WorkSlot() / "town.sav"));
    EXPECT_FALSE(std::filesystem::exists(WorkSlot() / "town.sv2"));
    EXPECT_TRUE(std::filesystem::exists(WorkSlot() / "notes.txt"));
    EXPECT_EQ(level.frame_count, 2);  // the settling frames

    EXPECT_EQ(Run("map"), "USAGE: map <map>\n");
    EXPECT_EQ(Run("gamemap"), "USAGE: gamemap <map>\n");
}

TEST_F(LevelStartTest, ARefusedLevelStringLeavesTheLevelRunning)
{
    Start();
    Run("map room");
    // The spawn count changes with each level start, so an equal count later shows that no start
    // was even begun.
    int spawn_count = svs.spawn_count;
    // A command executed directly isn't split at ';', so the character reaches the level-string
    // check even without quotes.
    for (const char *command :
         {"map \"room;quit\"", "gamemap \"room\nquit\"", "map ../maps/room", "demoloop x;quit", "demomap /tmp/x"}) {
        std::string text = Run(command);
        EXPECT_NE(text.find("Level string refused"), std::string::npos) << command << ": " << text;
        EXPECT_EQ(sv.state, ss_game) << command;
        EXPECT_EQ(svs.spawn_count, spawn_count) << command;
    }
}

// A typo must not end the running level, and with it a dedicated server and
// its remote console.
TEST_F(LevelStartTest, AMissingLevelIsRefusedBeforeTheRunningOneIsLeft)
{
    Start();
    Run("map room");
    int spawn_count = svs.spawn_count;
    // The name is looked up as a file only after '*' and '$start' are taken off, and both halves
    // of a '+' string are checked. The demo commands add ".vqd" when it is absent and don't double
    // it, and demoloop without an argument falls back to "loop.vqd".
    const struct {
        const char *command;
        const char *missing;
    } cases[] = {
        {"map nosuchmap", "nosuchmap"},
        {"gamemap nosuchmap", "nosuchmap"},
        {"gamemap room+nosuchmap", "nosuchmap"},
        {"gamemap nosuch.vqd", "nosuch.vqd"},
        {"gamemap *nosuchmap$start", "nosuchmap"},
        {"demomap nosuch", "nosuch.vqd"},
        {"demomap nosuch.vqd", "nosuch.vqd"},
        {"demoloop nosuch", "nosuch.vqd"},
        {"demoloop", "loop.vqd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        std::string text = Run(c.command);
        EXPECT_NE(text.find(std::string("Trying to load Map/File (") + c.missing + ") which doesn`t exist."),
                  std::string::npos)
            << text;
        EXPECT_TRUE(svs.initialized);
        EXPECT_EQ(sv.state, ss_game);
        EXPECT_EQ(svs.spawn_count, spawn_count);
        EXPECT_STREQ(sv.name, "room");
    }
    // The counterpart to the refusals: without it, a check that turned every level away would
    // pass.
    Run("gamemap room");
    EXPECT_NE(svs.spawn_count, spawn_count) << "a level that is there still starts";
}

TEST_F(LevelStartTest, StatusListsTheClientSlots)
{
    Start();
    EXPECT_EQ(Run("status"), "No server running.\n");
    Run("map room");
    // Fixes the clock that the lastmsg column is measured from: 5000 - 4000 gives 1000 for the
    // first client and 5000 - 3000 gives 2000 for the zombie.
    svs.real_time = 5000;

    svclient_s *bob = &svs.clients[0];
    bob->state = cs_connected;
    Q_strncpyz(bob->name, "bob", sizeof(bob->name));
    bob->last_message = 4000;
    bob->rate = 5000;
    bob->netchan.qport = 7;
    bob->netchan.remote_address.kind = NA_LOOPBACK;

    svclient_s *alice = &svs.clients[2];
    alice->state = cs_spawned;
    Q_strncpyz(alice->name, "alice_the_long_name", sizeof(alice->name));
    // Above the four digits of the column, so the listing shows 9999.
    alice->ping = 12345;
    alice->last_message = 5000;
    alice->rate = 15000;
    alice->netchan.qport = 40000;
    NET_StringToAdr("127.0.0.1:28901", &alice->netchan.remote_address);
    // The score comes from the player's stats in the game entity, not from the server's client
    // record.
    alice->edict->client->ps.stats[STAT_FRAGS] = 12;

    svclient_s *gone = &svs.clients[5];
    gone->state = cs_zombie;
    gone->last_message = 3000;

    // Free slots are left out, so the numbers jump from 0 to 2 to 5. CNCT and ZMBI replace the
    // ping of clients not in play. A name longer than its column isn't cut: 19 characters in a
    // width of 16 push the rest of the row three places to the right. The zombie's address was
    // left zeroed, which prints as loopback.
    EXPECT_EQ(Run("status"), "map              : room\n\n"
                             "num score ping name            lastmsg address               qport  rate \n"
                             "--- ----- ---- --------------- ------- --------------------- ------ -----\n"
                             "  0     0 CNCT bob                1000 loopback                  7   5000\n"
                             "  2    12 9999 alice_the_long_name      0 127.0.0.1:28901       40000  15000\n"
                             "  5     0 ZMBI                    2000 loopback                  0      0\n"
                             "\n");
}

TEST_F(LevelStartTest, ListingsNeverShowAPassword)
{
    Start();
    Run("map room");
    // Carries both info flags, so it belongs to the server info by its flags and has to be left
    // out by its name.
    Cvar_FullSet("password", "hunter2", CVAR_SERVERINFO | CVAR_USERINFO);

    std::string info = Run("serverinfo");
    // Searching backwards from position 0 can match only there, so this tests that the text starts
    // with the heading.
    EXPECT_EQ(info.rfind("Server info settings:\n", 0), 0u);
    EXPECT_NE(info.find("mapname             room\n"), std::string::npos) << info;
    EXPECT_EQ(info.find("hunter2"), std::string::npos) << info;
    EXPECT_EQ(info.find("password"), std::string::npos) << info;

    svclient_s *bob = &svs.clients[1];
    bob->state = cs_spawned;
    Q_strncpyz(bob->name, "bob", sizeof(bob->name));
    // The password key appears twice, in the middle and at the end. Dropping only the first would
    // still print "again".
    Q_strncpyz(bob->userinfo, "\\name\\bob\\password\\hunter2\\skin\\male/bob\\password\\again", sizeof(bob->userinfo));
    // A client can be named by slot number or by name, and the name is compared without regard to
    // case.
    for (const char *command : {"dumpuser bob", "dumpuser 1", "dumpuser BOB"}) {
        std::string text = Run(command);
        EXPECT_EQ(text.rfind("userinfo\n--------\n", 0), 0u) << command << ": " << text;
        EXPECT_NE(text.find("skin                male/bob\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
        EXPECT_EQ(text.find("again"), std::string::npos) << text;
        EXPECT_EQ(text.find("password"), std::string::npos) << text;
    }

    EXPECT_EQ(Run("dumpuser"), "Usage: info <userid>\n");
    // An argument made of digits is taken as a slot. Slot 3 exists but is free, while 99 is out of
    // range, and the two get different answers.
    EXPECT_EQ(Run("dumpuser 3"), "Client 3 is not active\n");
    EXPECT_EQ(Run("dumpuser 99"), "Bad client slot: 99\n");
    EXPECT_EQ(Run("dumpuser nobody"), "Userid nobody is not on the server\n");
    EXPECT_EQ(Run("kick 3"), "Client 3 is not active\n");
    EXPECT_EQ(Run("kick"), "Usage: kick <userid>\n");
}

TEST_F(LevelStartTest, KickAndSayReachTheClients)
{
    Start();
    Run("map room");
    svclient_s *bob = &svs.clients[1];
    netaddr_s   adr{};
    adr.kind = NA_LOOPBACK;
    // Sets up the client's channel, so that say and kick have a message buffer to write into.
    Netchan_Setup(NS_SERVER, &bob->netchan, adr, 1);
    bob->state = cs_spawned;
    Q_strncpyz(bob->name, "bob", sizeof(bob->name));

    Run("say \"hello there\"");
    const char *said = "console: hello there\n";
    // The buffer holds binary messages with text in between, so it is searched by length and not
    // as a C string, which would end at the first zero byte.
    EXPECT_NE(memmem(bob->netchan.message.data, bob->netchan.message.cur_size, said, strlen(said)), nullptr);

    Run("kick bob");
    EXPECT_EQ(bob->state, cs_zombie);
    EXPECT_EQ(bob->last_message, svs.real_time);
    // The disconnect is the last byte queued, so the client reads whatever the kick printed before
    // it is told to leave.
    EXPECT_EQ(bob->netchan.message.data[bob->netchan.message.cur_size - 1], svc_disconnect);
}

// A zombie has been dropped but still holds its slot and name. Finding it either way must fail,
// since kicking it again would queue messages for a client that has gone.
TEST_F(LevelStartTest, SlotCommandsActOnlyOnActiveClients)
{
    Start();
    Run("map room");
    svclient_s *ghost = &svs.clients[1];
    ghost->state = cs_zombie;
    Q_strncpyz(ghost->name, "ghost", sizeof(ghost->name));
    Q_strncpyz(ghost->userinfo, "\\name\\ghost", sizeof(ghost->userinfo));

    const struct {
        const char *command, *reply;
    } cases[] = {
        {"kick 1", "Client 1 is not active\n"},
        {"kick ghost", "Userid ghost is not on the server\n"},
        {"dumpuser 1", "Client 1 is not active\n"},
        {"dumpuser ghost", "Userid ghost is not on the server\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Run(c.command), c.reply);
        EXPECT_EQ(ghost->state, cs_zombie);
        EXPECT_EQ(ghost->netchan.message.cur_size, 0);
    }
}

TEST_F(LevelStartTest, EachGameStartDrawsAFreshSpawnCount)
{
    Start();
    std::set<int> counts;
    for (int i = 0; i < 3; i++) {
        // Puts the generator back to the same state before each start. A count drawn from it alone
        // would be the same three times, and the set would hold one value instead of three.
        srand(1);  // the C generator as every fresh process has it
        SV_InitGame();
        counts.insert(svs.spawn_count);
    }
    EXPECT_EQ(counts.size(), 3u);
}

TEST_F(LevelStartTest, DeathmatchFlagCommands)
{
    Start();
    Cvar_Set("dmflags", "0");
    // Flags are numbered from 1 to 16, so 0 and 17 are passed over and don't stop the command.
    // Flag 2 is bit 1, which gives the value 2.
    std::string text = Run("set_dmflags 0 17 2");
    EXPECT_FLOAT_EQ(Cvar_VariableValue("dmflags"), 2);
    // The variable is stored as a whole number, with no decimals in its text.
    EXPECT_STREQ(Cvar_VariableString("dmflags"), "2");
    EXPECT_EQ(text.rfind("\nDeath Match Flags are :\nDF    Flag      current   definition of flag\nNum   name       "
                         "value\n1)  Weapons stay  off : on = Weapons remain after being picked up\n"
                         "2)  No Shrines    on  : on = No shrines active in the level\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("16) Dismemberment off : on = Dismemberment\n\n"), std::string::npos) << text;

    Run("unset_dmflags 2");
    EXPECT_FLOAT_EQ(Cvar_VariableValue("dmflags"), 0);
    EXPECT_EQ(Run("set_dmflags"),
              "Usage :\nset_df_flags x y z where x, y and zare numbers of deathmatch flags to be set\n");
    EXPECT_EQ(Run("unset_dmflags"),
              "Usage :\nunset_df_flags x y z where x, y and zare numbers of deathmatch flags to be cleared\n");
}

TEST_F(LevelStartTest, SaveAndLoadCheckTheirArgumentsAndASaveLoadsBack)
{
    Start();
    // Without a running game the refusal comes before the name is looked at.
    EXPECT_EQ(Run("save slot1"), "You must be in a game to save.\n");
    EXPECT_EQ(Run("load"), "USAGE: load <directory>\n");
    EXPECT_EQ(Run("load ../up"), "Loading game...\nBad savedir.\n");
    EXPECT_NE(Run("load slot1").find("No such savegame: "), std::string::npos);

    Run("map room");
    EXPECT_EQ(Run("save"), "USAGE: save <directory>\n");
    EXPECT_EQ(Run("save slot1"), "Can't savegame in a deathmatch\n");
    // Forced while the game is running, so that the same level can go from refusing a save to
    // allowing it.
    Cvar_ForceSet("deathmatch", "0");
    // "current" is the work slot itself, so a save there would copy the folder onto itself.
    EXPECT_EQ(Run("save current"), "Can't save to 'current'\n");
    EXPECT_EQ(Run("save a/b"), "Bad savedir.\n");
    std::string text = Run("save slot1");
    EXPECT_NE(text.find("Done.\n"), std::string::npos) << text;
    const std::filesystem::path slot = home / ".tarn/nightveil/save/slot1";
    // Two files describe the whole game and two belong to each level: the .sav with its entities
    // and the .sv2 with its configstrings.
    for (const char *file : {"server.ssv", "game.ssv", "room.sav", "room.sv2"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(std::filesystem::exists(slot / file));
    }

    // A damaged slot is refused and the running level goes on.
    const std::filesystem::path kept = home / "kept";
    // An untouched copy, from which the slot is rebuilt for each kind of damage. Without it the
    // damage of one row would carry over into the next.
    std::filesystem::copy(slot, kept);
    const struct {
        const char *what, *file;
        bool        remove;  // else cut to 10 bytes
    } damaged[] = {
        {"a cut game file", "game.ssv", false},
        {"a level's entities without its configstrings", "room.sv2", true},
        {"a cut configstrings file", "room.sv2", false},
        {"a level's configstrings without its entities", "room.sav", true},
        {"no level file at all in a save made in play", "room.*", true},
    };
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.what);
        std::filesystem::remove_all(slot);
        std::filesystem::copy(kept, slot);
        // "room.*" is only a marker for removing both level files. It isn't expanded as a
        // wildcard.
        if (!strcmp(d.file, "room.*")) {
            std::filesystem::remove(slot / "room.sav");
            std::filesystem::remove(slot / "room.sv2");
        } else if (d.remove) {
            std::filesystem::remove(slot / d.file);
        } else {
            std::filesystem::resize_file(slot / d.file, 10);
        }
        const int spawn_count = svs.spawn_count;
        text = Run("load slot1");
        // The damage must be found before the running game is ended; the unchanged spawn count and
        // state show that it goes on.
        EXPECT_NE(text.find("can't be loaded"), std::string::npos) << text;
        EXPECT_EQ(svs.spawn_count, spawn_count);
        EXPECT_EQ(sv.state, ss_game);
    }
}

// A slot name is one plain folder under the save folder: anything else once
// saved into the save folder itself and said "Done.".
TEST_F(LevelStartTest, BadSaveNamesAreRefusedBySaveAndLoad)
{
    Start();
    Run("map room");
    Cvar_ForceSet("deathmatch", "0");
    const std::filesystem::path saves = home / ".tarn/nightveil/save";
    // A name of MAX_SAVE_NAME characters is refused, because one place is needed for the
    // terminator. The longest that passes is one shorter, checked below.
    const std::string           names[] = {
                  "", ".", "..", ".hidden", "a/b", "a\\b", "up/../x", std::string(MAX_SAVE_NAME, 'n'), std::string(200, 'n')};
    for (const std::string &name : names) {
        SCOPED_TRACE("\"" + name + "\"");
        // The quotes make the empty name a real argument. Without them the command would answer
        // with its usage line instead.
        EXPECT_EQ(Run("save \"" + name + "\""), "Bad savedir.\n");
        EXPECT_EQ(Run("load \"" + name + "\""), "Loading game...\nBad savedir.\n");
        // An empty name or "." would resolve to the save folder itself, which is where this file
        // would then appear.
        EXPECT_FALSE(std::filesystem::exists(saves / "server.ssv"));
    }
    std::string longest(MAX_SAVE_NAME - 1, 'n');
    EXPECT_FALSE(SV_BadSaveName(longest.c_str()));
    EXPECT_FALSE(SV_BadSaveName("slot1"));
}

// A slot's files are listed however long its path: with a long slot name
// the system layer's wildcard search found no level, and the load started
// the level afresh.
TEST_F(LevelStartTest, ALoadCopiesEveryLevelOfASlotWithALongName)
{
    Start({"+set", "dedicated", "1", "+set", "coop", "1", "+set", "maxclients", "2"});
    Run("map room");
    std::string saved = Run("save slot1");
    ASSERT_NE(saved.find("Done.\n"), std::string::npos) << saved;
    const std::filesystem::path saves = home / ".tarn/nightveil/save";
    // Subtracting the remainder makes the length of path plus name leave the same remainder by 8
    // whatever the home folder is called. With a path of 45 characters, 5 are taken off. The name
    // stays within seven characters of the longest one allowed.
    const std::string           name(MAX_SAVE_NAME - 1 - (saves.string().size() % 8), 'L');
    // The slot is saved under a short name and then renamed, so only the load has to deal with the
    // long path.
    std::filesystem::rename(saves / "slot1", saves / name);
    // With the work slot gone, level files found there afterwards can only have been copied by the
    // load.
    std::filesystem::remove_all(saves / "current");
    std::string text = Run("load " + name);
    EXPECT_EQ(text.find("can't be loaded"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(saves / "current/room.sav")) << text;
    EXPECT_TRUE(std::filesystem::exists(saves / "current/room.sv2"));
}

// A save made on entering a level holds no level file for it: loading it
// starts that level afresh with the saved players.
TEST_F(LevelStartTest, AnAutomaticSaveWithoutALevelFileLoads)
{
    Start({"+set", "deathmatch", "0", "+set", "coop", "1"});
    Run("map room");
    // as a level start in a single game makes it
    ASSERT_TRUE(SV_WriteServerFile(true));
    // Only the server file was written, so the copied slot has no level files. A save made in play
    // is refused in that state, but this one was written as an automatic save.
    ASSERT_TRUE(SV_CopySaveGame("current", "save0"));
    const std::filesystem::path slot = home / ".tarn/nightveil/save/save0";
    ASSERT_TRUE(std::filesystem::exists(slot / "server.ssv"));
    ASSERT_FALSE(std::filesystem::exists(slot / "room.sav"));
    const int   spawn_count = svs.spawn_count;
    std::string text = Run("load save0");
    EXPECT_EQ(text.find("can't be loaded"), std::string::npos) << text;
    EXPECT_NE(svs.spawn_count, spawn_count) << "the level started again";
    EXPECT_EQ(sv.state, ss_game);
}

// The saved "maxclients" is set once, after the running server has ended
// on its own client slots and before the game builds new ones on it; the
// coop rules then hold it to four, and a number that is not finite is not
// taken. Set while four slots still ran, eight once sent past their end.
TEST_F(LevelStartTest, ASavedMaxclientsIsSetBeforeTheClientSlotsAreBuiltOnIt)
{
    Start({"+set", "dedicated", "1", "+set", "coop", "1", "+set", "maxclients", "4"});
    Run("map room");
    ASSERT_NE(Run("save coop").find("Done.\n"), std::string::npos);
    const std::filesystem::path ssv = home / ".tarn/nightveil/save/coop/server.ssv";
    std::ifstream               in(ssv, std::ios::binary);
    std::string                 bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // The terminator is part of the search, so a longer variable name that begins the same way
    // isn't matched.
    size_t at = bytes.find(std::string("maxclients") + '\0');
    ASSERT_NE(at, std::string::npos);
    // 8 and 100000 are numbers that the coop limit brings down to 4. "nan" isn't finite, and 1e40
    // is too large for a float and becomes infinite, so neither is taken.
    for (const char *saved : {"8", "100000", "nan", "1e40"}) {
        SCOPED_TRACE(saved);
        std::string edited = bytes;
        // In the file the value stands 128 bytes after the start of the name and has 128 bytes of
        // room. All of it is zeroed first, so that no digits of the old value remain behind a
        // shorter one.
        std::fill(edited.begin() + long(at) + 128, edited.begin() + long(at) + 256, '\0');
        memcpy(edited.data() + at + 128, saved, strlen(saved));
        nvtest::WriteFile(ssv, edited);
        std::string text = Run("load coop");
        ASSERT_EQ(sv.state, ss_game) << text;
        EXPECT_EQ(sv_maxclients->value, 4.0f) << text;
        // The entity storage is sized from the slot count. A mismatch here would mean that the
        // slots were built on one value and maxclients now says another.
        EXPECT_EQ(svs.num_client_entities, 4 * ENTITIES_PER_CLIENT) << "the client slots match maxclients";
    }
}

// A load starts the game the save was made in: a save for four players is
// checked against four, not against the two slots that run when it is asked
// for, and the other way round.
TEST_F(LevelStartTest, ASaveLoadsIntoARunningGameOfAnotherSize)
{
    Start({"+set", "dedicated", "1", "+set", "coop", "1"});
    // Makes one save for each size by starting a new game with that many slots: "size4" and
    // "size2".
    for (const char *slots : {"4", "2"}) {
        Cvar_ForceSet("maxclients", slots);
        Run("map room");
        ASSERT_NE(Run(std::string("save size") + slots).find("Done.\n"), std::string::npos);
    }
    // The rows load a larger save into a smaller game, a smaller one into a larger, and a
    // four-player save into a game started with maxclients at 1. The saved size has to win each
    // time.
    const struct {
        const char *running, *slot;
        float       loaded;
    } cases[] = {{"2", "size4", 4}, {"4", "size2", 2}, {"1", "size4", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " on " + c.running);
        Cvar_ForceSet("maxclients", c.running);
        Run("map room");
        std::string text = Run(std::string("load ") + c.slot);
        EXPECT_EQ(text.find("can't be loaded"), std::string::npos) << text;
        EXPECT_EQ(sv_maxclients->value, c.loaded) << text;
        EXPECT_EQ(sv.state, ss_game);
    }
}

TEST_F(LevelStartTest, GameCommandsAndKillserver)
{
    Start();
    EXPECT_EQ(Run("sv test"), "No game loaded.\n");
    Run("map room");
    EXPECT_EQ(Run("sv test"), "Svcmd_Test_f()\n");
    Run("killserver");
    EXPECT_FALSE(svs.initialized);
    EXPECT_EQ(ge, nullptr);
    EXPECT_EQ(Run("status"), "No server running.\n");
    // Ending a server that isn't running does nothing and prints nothing.
    EXPECT_EQ(Run("killserver"), "");
}

// ---------------------------------------------------------------------------
// The program

TEST_F(LevelStartTest, ADedicatedServerRunsAForgedMap)
{
    std::string env = nvtest::FolderEnv(home, data);
    // Runs the real program as its own process. The map and the first status come from the command
    // line, the remaining commands from its standard input.
    auto r = nvtest::RunProgram({"+set", "dedicated", "1", "+set", "port", "0", "+set", "gamespyport", "0", "+map",
                                 "room", "+status"},
                                "serverinfo\nkillserver\nstatus\nmap nosuchmap\necho still running\nquit\n", env);
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> in_order = {
        "Initializing server... \n",
        "Server initialized.\n",
        "map              : room\n\n"
        "num score ping name            lastmsg address               qport  rate \n"
        "--- ----- ---- --------------- ------- --------------------- ------ -----\n\n",
        "Server info settings:\n",
        "mapname             room\n",
        "No server running.\n",
        "Trying to load Map/File (nosuchmap) which doesn`t exist.",
        "still running",
    };
    // Each search starts behind the previous match, so the texts must appear in this order and one
    // piece of output can't serve two entries. The "still running" line after the missing map
    // shows that the mistake didn't end the program.
    size_t at = 0;
    for (auto &s : in_order) {
        size_t found = r.out.find(s, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << s << "\n" << r.out;
        at = found + s.size();
    }
}

}  // namespace
