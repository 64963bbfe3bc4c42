// Game-side client commands: the table's replies, chat cutting and flood
// control, suicide spacing, the cheats' gate in every multiplayer game, and
// the scoreboard layout and intermission that the score command and the
// level's end show.
#include "game/play_fixture.h"

#include <climits>
#include <fstream>

namespace {

using nvtest::PlayTest;
using nvtest::Record;

// One chat line as one recipient got it; a line heard by two players makes two of these.
struct Said {
    int         to;  // entity number
    int         colour;
    std::string text;
};

// The hooks put into gi are plain function pointers that cannot capture a fixture, so what they
// catch goes into function-local statics. These outlive a test, which is why Start empties them.
std::vector<std::string> &Printed()
{
    static std::vector<std::string> p;
    return p;
}
std::vector<Said> &Chat()
{
    static std::vector<Said> c;
    return c;
}
// Message number and value of each numbered message. The kind sent without a value is stored with
// 0, so the two kinds look alike here.
std::vector<std::pair<int, int>> &Numbers()
{
    static std::vector<std::pair<int, int>> n;
    return n;
}
// Bytes and strings are appended in the order they are written, so a leading byte is at index 0
// and the layout text starts at index 1.
std::string &Written()
{
    static std::string w;
    return w;
}

// The recipient and print level are dropped, so Printed holds lines for whoever they were meant.
void Cprintf(edict_s *, int, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Printed().push_back(nvtest::Format(fmt, args));
    va_end(args);
}

void Clprintf(edict_s *ent, edict_s *, int colour, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Chat().push_back({G_EntityNumber(ent), colour, nvtest::Format(fmt, args)});
    va_end(args);
}

// Runs a typed line through the real command code and reads the replies from the captured lists.
// Start must come before Named and Run, since it brings up the game and puts the hooks in.
class CommandTest : public PlayTest {
protected:
    void Start(std::vector<std::string> extra = {})
    {
        extra.insert(extra.end(), {"+set", "maxclients", "4"});
        StartPlay(std::move(extra));
        // A test may call Start several times, so what an earlier game left in the statics is
        // dropped here.
        Printed().clear();
        Chat().clear();
        Numbers().clear();
        Written().clear();
        gi.cprintf = Cprintf;
        gi.clprintf = Clprintf;
        gi.msgvar_centerprintf = [](edict_s *, short msg, int v) { Numbers().push_back({msg, v}); };
        gi.gamemsg_centerprintf = [](edict_s *, short msg) { Numbers().push_back({msg, 0}); };
        gi.WriteByte = [](int c) { Written() += static_cast<char>(c); };
        gi.WriteString = [](const char *s) { Written() += s; };
        // Sending does nothing, so the message stays in Written for the test to read.
        gi.unicast = [](edict_s *, qboolean) {};
        gi.FS_Userdir = [] { return UserDir().c_str(); };
        gi.FS_CreatePath = [](const char *) {};
        UserDir() = home.string();
    }

    // Static for two reasons: the lambda for FS_Userdir cannot capture the fixture, and the
    // pointer it returns must stay valid after it returns.
    static std::string &UserDir()
    {
        static std::string d;
        return d;
    }

    // The name is cut to 15 characters and a terminator. The score goes both into the respawn
    // record and into the frags stat, so a reader of either sees the same number; the stat is a
    // short, so keep scores within its range.
    edict_s *Named(int slot, const char *name, int score = 0)
    {
        edict_s *p = Player(slot);
        p->in_use = true;
        Q_strncpyz(p->client->playerinfo.persistent.player_name, name, 16);
        p->client->playerinfo.persistent.connected = 1;
        p->client->resp.score = score;
        p->client->ps.stats[STAT_FRAGS] = static_cast<short>(score);
        return p;
    }

    // ClientCommand takes no text of its own: it reads the words that the tokenizer has just
    // stored, so the two calls must stay together and in this order.
    void Run(edict_s *ent, const char *line)
    {
        Cmd_TokenizeString(line, false);
        ClientCommand(ent);
    }
};

// The list runs from the lowest score up, 1 before 3, with the score padded to three columns. The
// upper-case PLAYERS shows that the command's case does not matter.
TEST_F(CommandTest, GameversionAndPlayersReply)
{
    Start();
    edict_s *a = Named(0, "alder", 3);
    Named(1, "birch", 1);
    Run(a, "gameversion");
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0], "NightveilDmo : Apr  7 2000\n");
    Run(a, "PLAYERS");
    ASSERT_EQ(Printed().size(), 2u);
    EXPECT_EQ(Printed()[1], "  1 birch\n  3 alder\n\n2 players\n");
}

TEST_F(CommandTest, ChatIsCutQuotesDroppedAndControlCharactersBlanked)
{
    // On a dedicated server the line is also printed to the console with the speaker's name in
    // front, which is how Printed comes to hold it.
    Start({"+set", "dedicated", "1"});
    edict_s *a = Named(0, "alder");
    Named(1, "birch");
    Run(a, "say");
    EXPECT_TRUE(Chat().empty()) << "nothing to say";

    Run(a, "say \"hello there\"");
    ASSERT_EQ(Chat().size(), 2u) << "the sender hears itself";
    EXPECT_EQ(Chat()[0].text, "hello there\n");
    EXPECT_EQ(Printed().back(), "alder: hello there\n");

    Chat().clear();
    std::string longline = "say " + std::string(200, 'x');
    Run(a, longline.c_str());
    ASSERT_FALSE(Chat().empty());
    EXPECT_EQ(Chat()[0].text, std::string(150, 'x') + "\n");
    // 150 characters and the newline. The printed copy starts with "alder: ", seven characters
    // that count towards the limit, so 143 of the x's are left in it, against 150 in the chat
    // text.
    EXPECT_EQ(Printed().back().size(), 151u);

    Chat().clear();
    // Moves the clock on so that flood control does not swallow the lines still to come.
    level.time += 10;
    Run(a, "say a\x01\x1b[2Jb");
    ASSERT_FALSE(Chat().empty());
    EXPECT_EQ(Chat()[0].text.find_first_of("\x01\x1b"), std::string::npos);

    Chat().clear();
    level.time += 10;
    Run(a, "wave hello");
    ASSERT_FALSE(Chat().empty());
    EXPECT_EQ(Chat()[0].text, "wave hello\n") << "an unknown word is said with the line";
}

// The fifth line at time 20 is refused and locks the player for 10 seconds, until 30. Trying again
// at 25 reports the 5 seconds left, so a refused try does not lengthen the lock. With one player
// in the game, each line that gets through adds one chat entry.
TEST_F(CommandTest, TheFifthLineWithinTheFloodWindowLocksThePlayer)
{
    Start();
    edict_s *a = Named(0, "alder");
    level.time = 20;
    for (int i = 0; i < 4; i++)
        Run(a, "say hi");
    EXPECT_EQ(Chat().size(), 4u);
    Run(a, "say hi");
    EXPECT_EQ(Chat().size(), 4u);
    ASSERT_FALSE(Numbers().empty());
    EXPECT_EQ(Numbers().back(), std::make_pair(307, 10));
    level.time = 25;
    Run(a, "say hi");
    EXPECT_EQ(Chat().size(), 4u);
    EXPECT_EQ(Numbers().back(), std::make_pair(307, 5));
}

TEST_F(CommandTest, FovIsHeldWithinItsRange)
{
    Start();
    edict_s *a = Named(0, "alder");
    struct {
        const char *line;
        // Zero, and text that is no number, give the default of 90 rather than a lower limit,
        // while 200 is brought down to 160.
        float       fov;
    } cases[] = {{"fov 0", 90}, {"fov 200", 160}, {"fov 120", 120}, {"fov junk", 90}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        Run(a, c.line);
        EXPECT_FLOAT_EQ(a->client->ps.fov, c.fov);
    }
}

TEST_F(CommandTest, CheatsAreRefusedInEveryMultiplayerGameWithoutCheats)
{
    struct {
        const char              *name;
        std::vector<std::string> set;
        bool                     refused;
    } games[] = {
        {"single player", {}, false},
        {"coop", {"+set", "coop", "1"}, true},
        {"deathmatch", {"+set", "deathmatch", "1"}, true},
        {"deathmatch with cheats", {"+set", "deathmatch", "1", "+set", "cheats", "1"}, false},
    };
    for (auto &g : games) {
        SCOPED_TRACE(g.name);
        // Each row needs a game of its own, because the mode is set when it starts. The running
        // game is shut down and the flag cleared before Start is called again.
        if (started)
            ShutdownGame();
        started = false;
        Start(g.set);
        edict_s *a = Named(0, "alder");
        // Copied before the cheats run, because Inventory gives access to the live count and the
        // later check needs the old one.
        int      mana = Inventory(a, "Off-mana");
        for (const char *cheat : {"grimfollow", "ambley", "lorn", "sunpetal", "hollowmere mana", "brickfern",
                                  "angermonsters", "crazymonsters", "nextmonsterframe", "testfx"})
            Run(a, cheat);
        // Ten cheats are sent and each refusal sends message 112 once, so a count below 10 means
        // that one got past the gate. The checks after it look at the player itself, in case a
        // cheat is refused in words and still acts.
        int refusals = static_cast<int>(std::count(Numbers().begin(), Numbers().end(), std::make_pair(112, 0)));
        EXPECT_EQ(refusals, g.refused ? 10 : 0);
        EXPECT_EQ((a->entity_flags & FL_NO_DAMAGE) != 0, !g.refused);
        EXPECT_EQ(a->movetype == PHYSICSTYPE_NOCLIP, !g.refused);
        EXPECT_EQ(Inventory(a, "Off-mana") > mana, !g.refused);
    }
}

// The death at time 5 sets the next allowed one to 15. Health is put back to 100 so that a second
// death would show. The refusal reports 11, one more than the 10 seconds left.
TEST_F(CommandTest, KillRunsTheDeathAndASecondOneTooSoonIsRefused)
{
    Start();
    edict_s *a = Named(0, "alder");
    level.time = 5;
    Run(a, "kill");
    EXPECT_EQ(a->client->means_of_death, 34);
    EXPECT_FLOAT_EQ(a->client->kill_time, 15);
    a->health = 100;
    Run(a, "kill");
    EXPECT_EQ(a->health, 100);
    ASSERT_FALSE(Numbers().empty());
    EXPECT_EQ(Numbers().back(), std::make_pair(309, 11));
}

TEST_F(CommandTest, OnlyChatAndScoresActDuringTheIntermission)
{
    Start();
    edict_s *a = Named(0, "alder");
    level.intermission_time = 1;
    Run(a, "fov 120");
    // Outside an intermission this word would be said as chat, so the empty list shows that it was
    // dropped.
    Run(a, "wave");
    EXPECT_NE(a->client->ps.fov, 120);
    EXPECT_TRUE(Chat().empty());
    Run(a, "say still here");
    EXPECT_EQ(Chat().size(), 1u);
}

// After the byte 1, each entry holds two position numbers, the client slot and the score. Birch in
// slot 1 leads with 7; alder and cedar tie at 2 and keep their slot order. Rows are 32 apart, from
// 32 to 96. Asking for the score again hides the board.
TEST_F(CommandTest, TheScoreboardListsThePlayersByScore)
{
    Start({"+set", "deathmatch", "1"});
    edict_s *a = Named(0, "alder", 2);
    Named(1, "birch", 7);
    Named(2, "cedar", 2);
    Run(a, "score");
    EXPECT_TRUE(a->client->playerinfo.show_scores);
    ASSERT_FALSE(Written().empty());
    EXPECT_EQ(Written()[0], 1);
    EXPECT_EQ(Written().substr(1), "client 0 32 1 7 0 0 client 0 64 0 2 0 0 client 0 96 2 2 0 0 ");
    Run(a, "score");
    EXPECT_FALSE(a->client->playerinfo.show_scores);
}

// With dmflags 256 the team is named by the part of the skin after the slash. Layout words are
// separated by spaces, so a space left in the name would let "picn" stand as a word of its own;
// underscores keep it one word.
TEST_F(CommandTest, TeamNamesFromSkinsCannotAddLayoutWords)
{
    Start({"+set", "deathmatch", "1", "+set", "dmflags", "256"});
    edict_s *a = Named(0, "alder", 1);
    Q_strncpyz(a->client->playerinfo.persistent.user_info, "\\skin\\m/red picn evil", 512);
    DeathmatchScoreboardMessage(a, nullptr, false);
    EXPECT_EQ(Written().substr(1), "tm 0 32 1 red_picn_evil client 0 48 0 1 0 0 ");
}

TEST_F(CommandTest, TheIntermissionLogIsWrittenWhenTheFirstSlotIsEmpty)
{
    Start({"+set", "deathmatch", "1", "+set", "log_file_name", "end.log"});
    // Slot 0 is left without a player, so a log that stopped at the first empty slot would miss
    // birch. Entity 0 is the world, which puts slot 1 at g_edicts[2]. The control character at the
    // end of the name comes out as a blank in the log.
    Named(1, "birch\x07", 4);
    edict_s *target = G_Spawn();
    target->map = const_cast<char *>("arena");
    BeginIntermission(target);
    EXPECT_TRUE(g_edicts[2].client->playerinfo.show_scores);
    std::ifstream in(home / "end.log");
    ASSERT_TRUE(in.good());
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Game type : Death Match"), std::string::npos);
    EXPECT_NE(log.find("Client birch \n"), std::string::npos);
}

// The rows cover a climb out of the folder, a subfolder and an absolute path. Each needs its own
// start because the name is given on the command line.
TEST_F(CommandTest, AnEndGameLogNameThatIsAPathOrTooLongIsRefused)
{
    for (const char *name : {"../escape.log", "sub/end.log", "/tmp/abs.log"}) {
        SCOPED_TRACE(name);
        if (started)
            ShutdownGame();
        started = false;
        Start({"+set", "deathmatch", "1", "+set", "log_file_name", name});
        edict_s *a = Named(0, "alder");
        DeathmatchScoreboardMessage(a, nullptr, true);
        EXPECT_FALSE(std::filesystem::exists(home / "escape.log"));
        EXPECT_FALSE(std::filesystem::exists(home / "sub"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/abs.log"));
    }
    if (started)
        ShutdownGame();
    started = false;
    std::string long_name(80, 'n');
    Start({"+set", "deathmatch", "1", "+set", "log_file_name", long_name});
    DeathmatchScoreboardMessage(Named(0, "alder"), nullptr, true);
    // Looks for a file under a shortened name too: an overlong name has to be refused, not cut to
    // fit.
    EXPECT_FALSE(std::filesystem::exists(home / long_name.substr(0, 40)));
    EXPECT_NE(std::find(Printed().begin(), Printed().end(), "ERROR: end game log path too long.\n"), Printed().end());
}

int &Casts()
{
    static int n;
    return n;
}

std::vector<std::string> &Sounds()
{
    static std::vector<std::string> names;
    // Puts a counting function in place of the meteor's cast, so these tests see whether the
    // command reaches a cast without running the spell. The player owns both defences and has the
    // ring selected, which lets a cast of the meteor be told apart from a change of selection.
    return names;
}

// A defence row with a cast of the test's own for as long as the test runs.
class QuickCastTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        Start();
        meteor = pe->FindItem("meteor");
        ring = pe->FindItem("ring");
        ASSERT_TRUE(meteor && ring);
        // Kept before the swap, because the item entry is the game's own and has to be given back
        // in TearDown.
        saved_cast = meteor->think;
        meteor->think = [](edict_s *, const char *args) {
            EXPECT_STREQ(args, "");
            Casts()++;
        };
        Casts() = 0;
        Sounds().clear();
        // Records each name asked for and answers with index 1, so a sound can be recognised by
        // its file name.
        gi.soundindex = [](const char *name) {
            Sounds().push_back(name);
            return 1;
        };
        player = Named(0, "alder");
        Q_strncpyz(player->client->playerinfo.persistent.sound_folder, "player/male", 64);
        Inventory(player, "meteor") = 1;
        Inventory(player, "ring") = 1;
        player->client->playerinfo.persistent.defence = ring;
    }

    void TearDown() override
    {
        // Put back before the base class ends the game, while the item pointer still refers to it.
        meteor->think = saved_cast;
        CommandTest::TearDown();
    }

    // Sets the level's clock and the player's own copy together, so that the cool-down is judged
    // by the same time whichever is read.
    void CastAt(float t)
    {
        level.time = t;
        player->client->playerinfo.level_time = t;
        Run(player, "use *meteor");
    }

    item_s  *meteor = nullptr, *ring = nullptr;
    edict_s *player = nullptr;
    void (*saved_cast)(edict_s *, const char *) = nullptr;
};

TEST_F(QuickCastTest, AStarredDefenceIsCastOnceAndTheSelectedDefenceStays)
{
    Inventory(player, "Def-mana") = 100;
    playerinfo_s &pi = player->client->playerinfo;
    CastAt(4);
    EXPECT_EQ(Casts(), 1);
    EXPECT_EQ(pi.persistent.defence, ring) << "the selection is left as it was";
    EXPECT_EQ(pi.persistent.last_defence, meteor);
    EXPECT_EQ(pi.defence_ammo_index, pe->GetItemIndex(pe->FindItem("Def-mana")));
    EXPECT_FLOAT_EQ(pi.defence_cooldown_end, 4.5f);

    CastAt(4.3f);
    EXPECT_EQ(Casts(), 1) << "inside the cool-down";
    CastAt(4.6f);
    EXPECT_EQ(Casts(), 2);

    Run(player, "use meteor");
    EXPECT_EQ(Casts(), 2) << "without the star the defence is only selected";
    EXPECT_EQ(pi.persistent.defence, meteor);
}

TEST_F(QuickCastTest, WithoutManaThePlayerHearsItAndNothingIsCast)
{
    Inventory(player, "Def-mana") = 0;
    CastAt(4);
    EXPECT_EQ(Casts(), 0);
    EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), "player/male/nomana.wav"), Sounds().end());
    EXPECT_EQ(player->client->playerinfo.persistent.defence, ring);
}

// The mana is ample and no earlier cast has begun a cool-down, so the dead state alone can stop
// the cast. It is kept both on the entity and in the player record, and the two are set to agree.
TEST_F(QuickCastTest, TheDyingAndTheDeadCannotCast)
{
    Inventory(player, "Def-mana") = 100;
    struct {
        const char *what;
        int         entity_state, record_state;
    } cases[] = {{"dying", 1, 1}, {"dead", 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        player->dead_state = c.entity_state;
        player->client->playerinfo.dead_state = c.record_state;
        CastAt(10);
        EXPECT_EQ(Casts(), 0);
    }
}

// Red has 3 + 4 = 7 and comes before blue with 5 + 0 = 5. A team's heading at 32 puts its first
// member at 48 and the next at 80, and the next heading follows 40 lower, at 120. With dmflags 512
// the part of the skin before the slash names the team.
TEST_F(CommandTest, TheTeamScoreboardListsBothTeamsWithTheirPlayers)
{
    Start({"+set", "deathmatch", "1", "+set", "dmflags", "512"});
    struct {
        const char *name, *skin;
        int         score;
    } players[] = {{"alder", "red/a", 3}, {"birch", "blue/b", 5}, {"cedar", "red/c", 4}, {"dogwood", "blue/d", 0}};
    edict_s *first = nullptr;
    for (int i = 0; i < 4; i++) {
        edict_s *p = Named(i, players[i].name, players[i].score);
        Q_strncpyz(p->client->playerinfo.persistent.user_info, (std::string("\\skin\\") + players[i].skin).c_str(),
                   512);
        first = first ? first : p;
    }
    DeathmatchScoreboardMessage(first, nullptr, false);
    ASSERT_FALSE(Written().empty());
    // Teams by total, members by score; the model names the team.
    EXPECT_EQ(Written().substr(1), "tm 0 32 7 red client 0 48 2 4 0 0 client 0 80 0 3 0 0 "
                                   "tm 0 120 5 blue client 0 136 1 5 0 0 client 0 168 3 0 0 0 ");
}

}  // namespace

// The level goes 0, 1, 2 and back to 0. The skin string is rebuilt at each step: P1, then P2, then
// no suffix at all.
TEST_F(CommandTest, GivingPlagueStepsItsLevelRoundAndTheSkinFollows)
{
    Start();
    edict_s *a = Named(0, "alder");
    Q_strncpyz(a->client->playerinfo.persistent.user_info, "\\name\\alder\\skin\\male/Aldwin",
               sizeof(a->client->playerinfo.persistent.user_info));
    a->client->playerinfo.plague_level = 0;
    const char *skins[] = {"alder\\male/AldwinP1", "alder\\male/AldwinP2", "alder\\male/Aldwin"};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        // Made anew for each step, so the message found belongs to this step's command.
        nvtest::Capture cap;
        Run(a, "hollowmere plague");
        EXPECT_EQ(a->client->playerinfo.plague_level, (i + 1) % 3);
        EXPECT_NE(cap.Text().find("Setting plague level to " + std::to_string((i + 1) % 3) + "\n"), std::string::npos)
            << cap.Text();
        EXPECT_EQ(Record().configstrings[CS_PLAYERSKINS], skins[i]);
    }
}

// The give cheat's numbers come from the console: health and arrows are
// held at the ends of the integer range, never wrapped round.
TEST_F(CommandTest, GivenHealthAndArrowsHoldAtTheEndsOfTheirRange)
{
    Start();
    edict_s *a = Named(0, "alder");
    a->health = 100;
    Run(a, "hollowmere health 2147483647");
    Run(a, "hollowmere health 99999999999");
    EXPECT_EQ(a->health, INT_MAX);
    Run(a, "hollowmere health -99999999999");
    Run(a, "hollowmere health -2147483648");
    EXPECT_EQ(a->health, INT_MIN);

    item_s *arrows = pe->FindItem("Red-Rain-Arrows");
    ASSERT_NE(arrows, nullptr);
    // A reference into the inventory, so later reads see what the commands and Add_AmmoToInventory
    // have changed.
    int &held = a->client->playerinfo.persistent.inventory[pe->GetItemIndex(arrows)];
    held = 0;
    Run(a, "hollowmere Red-Rain-Arrows 2147483000");
    // The first gift leaves 647 free below the largest integer, so the second must be cut to that
    // rather than added whole.
    Run(a, "hollowmere Red-Rain-Arrows 2147483000");
    EXPECT_EQ(held, INT_MAX);
    EXPECT_EQ(Add_AmmoToInventory(a, arrows, 1000, INT_MAX), 0) << "a full slot takes no more";
    // Five places are free, so five of the 1000 are taken. The result is 1 because something was
    // taken, and the full slot above gives 0.
    held = INT_MAX - 5;
    EXPECT_EQ(Add_AmmoToInventory(a, arrows, 1000, INT_MAX), 1);
    EXPECT_EQ(held, INT_MAX);
}
