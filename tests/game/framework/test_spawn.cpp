// Spawning from the entity string: typed fields, the game-mode and skill
// filters, the world, unknown classes, mover groups and malformed map text.
#include "game/game_fixture.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using nvtest::Capture;
using nvtest::GameTest;
using nvtest::Record;

// The first block of an entity string has to be the world, so Spawn puts this one in front of what
// a test adds.
constexpr const char *WORLD = "{\n\"classname\" \"worldspawn\"\n}\n";

// StartGame has to run before Spawn. Spawn may be called again within one test: each call begins a
// new level in the same game, while cvars keep their values.
class SpawnTest : public GameTest {
protected:
    // The level built from the world block and `rest`.
    void Spawn(const std::string &rest, const char *map = "testmap")
    {
        // Tests that need keys on the world block itself call SpawnEntities directly.
        SpawnEntities(map, (std::string(WORLD) + rest).c_str(), "", false);
    }

    // The in-use entities of a class, in slot order.
    std::vector<edict_s *> OfClass(const char *classname)
    {
        std::vector<edict_s *> found;
        // G_Find goes on after the entity it is given, so starting from null and feeding back each
        // result walks the slots upward until null comes back.
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), classname)) != nullptr;)
            found.push_back(e);
        return found;
    }
};

TEST_F(SpawnTest, MapValuesAreStoredByTheirFieldTypes)
{
    StartGame();
    // The names of keys and members can differ: angle sets only the yaw, pathtargetname is stored
    // in deathtarget, and melee_range and target2 go into monsterinfo. The key with a leading
    // underscore and the unknown one must not disturb those after them.
    Spawn("{\n"
          "\"classname\" \"thing\"\n"
          "\"origin\" \"1234 -5 7.5\"\n"
          "\"frame\" \"3\"\n"
          "\"angle\" \"90\"\n"
          "\"color\" \"255 128 0 64\"\n"
          "\"absLight\" \"10 20 30\"\n"
          "\"spawnflags\" \"5\"\n"
          "\"wait\" \"2.5\"\n"
          "\"TargetName\" \"gate\"\n"
          "\"pathtargetname\" \"route\"\n"
          "\"light\" \"300\"\n"
          "\"_editor\" \"ignored\"\n"
          "\"no_such_key\" \"1\"\n"
          "\"melee_range\" \"48\"\n"
          "\"target2\" \"second\"\n"
          "}\n");
    auto things = OfClass("thing");
    ASSERT_EQ(things.size(), 1u);
    edict_s *e = things[0];
    EXPECT_FLOAT_EQ(e->entstate.origin[0], 1234);
    EXPECT_FLOAT_EQ(e->entstate.origin[1], -5);
    EXPECT_FLOAT_EQ(e->entstate.origin[2], 7.5f);
    EXPECT_EQ(e->entstate.frame, 3);
    EXPECT_FLOAT_EQ(e->entstate.angles[0], 0);
    EXPECT_FLOAT_EQ(e->entstate.angles[1], 90);
    EXPECT_FLOAT_EQ(e->entstate.angles[2], 0);
    // The colour is stored as four bytes and absLight as three, so the bytes are compared
    // directly.
    const byte color[4] = {255, 128, 0, 64};
    EXPECT_EQ(memcmp(e->entstate.color, color, 4), 0);
    const byte light[3] = {10, 20, 30};
    EXPECT_EQ(memcmp(e->entstate.absLight, light, 3), 0);
    EXPECT_EQ(e->spawnflags, 5u);
    EXPECT_FLOAT_EQ(e->wait, 2.5f);
    ASSERT_NE(e->targetname, nullptr);  // the key matched without regard to case
    EXPECT_STREQ(e->targetname, "gate");
    EXPECT_STREQ(e->deathtarget, "route");
    EXPECT_FLOAT_EQ(e->monsterinfo.melee_range, 48);
    EXPECT_STREQ(e->monsterinfo.target2, "second");
    // The value is matched without regard to case too: GATE finds the entity stored as gate.
    EXPECT_EQ(G_Find(nullptr, FOFS(targetname), "GATE"), e);
}

// "nan", "inf" and numbers past the float range are refused where the map
// is read, with a word at developer level; the member keeps its default.
// An integer past what its uses can hold is held at the end of its range.
TEST_F(SpawnTest, AMapNumberThatIsNotFiniteKeepsTheDefault)
{
    StartGame();
    Capture cap;
    // 1e39 is a proper number but past the largest float, about 3.4e38. The good delay comes last
    // to show that parsing goes on after the refused keys.
    Spawn("{\n"
          "\"classname\" \"thing\"\n"
          "\"wait\" \"nan\"\n"
          "\"speed\" \"1e39\"\n"
          "\"angle\" \"-inf\"\n"
          "\"origin\" \"1 INF 3\"\n"
          "\"scale\" \"NaN\"\n"
          "\"health\" \"99999999999\"\n"
          "\"count\" \"-99999999999\"\n"
          "\"delay\" \"2.5\"\n"
          "}\n");
    auto things = OfClass("thing");
    ASSERT_EQ(things.size(), 1u);
    edict_s *e = things[0];
    EXPECT_EQ(e->wait, 0.0f);
    EXPECT_EQ(e->speed, 0.0f);
    EXPECT_EQ(e->entstate.angles[YAW], 0.0f);
    EXPECT_EQ(e->entstate.origin[0], 0.0f) << "a vector with one bad number is refused whole";
    // Only that it is finite is checked here; the test does not depend on what the default scale
    // is.
    EXPECT_TRUE(std::isfinite(e->entstate.scale));
    EXPECT_EQ(e->health, MAP_NUMBER_LIMIT);
    EXPECT_EQ(e->count, -MAP_NUMBER_LIMIT);
    EXPECT_FLOAT_EQ(e->delay, 2.5f);
    const std::string said = cap.Text();
    // Only the five refused keys are looked for. Health and count were held at the limit instead,
    // which the checks above cover.
    for (const char *key : {"wait", "speed", "angle", "origin", "scale"}) {
        SCOPED_TRACE(key);
        EXPECT_NE(said.find("Map key \"" + std::string(key) + "\""), std::string::npos) << said;
    }
}

// A number a map gives is held where all of its uses can still hold it
// (a health times ten, a scale into an eye height, a range into a random
// distance): every number key has its range, a value past it is stored at
// its end, and a usual value exactly as given. Bit masks keep every bit.
TEST_F(SpawnTest, EveryNumberKeyIsHeldToWhatItsUsesCanHold)
{
    StartGame();
    // These keys hold bits and not amounts, so cutting one to a smaller limit would change which
    // bits are set.
    const std::set<std::string> masks = {"spawnflags", "spawnflags2", "offensive", "defensive", "frame"};
    // The member's components as stored, read at the row's type and width.
    auto stored = [](const field_s *f, const edict_s *e) {
        // A row's offset counts from st for a spawn temporary and from the entity otherwise; the
        // wrong base would read unrelated memory.
        const byte         *b = (f->flags & FFL_SPAWNTEMP) ? reinterpret_cast<const byte *>(&st)
                                                           : reinterpret_cast<const byte *>(e);
        const byte         *m = b + f->ofs;
        std::vector<double> out;
        // A short member must be read as 16 bits, since a full int would take in the bytes of its
        // neighbour. For the angle key the row points at a whole vector, of which only the yaw is
        // set.
        if (f->type == F_INT)
            out.push_back((f->flags & FFL_SHORT) ? *reinterpret_cast<const short *>(m)
                                                 : *reinterpret_cast<const int *>(m));
        else if (f->type == F_FLOAT)
            out.push_back(*reinterpret_cast<const float *>(m));
        else if (f->type == F_ANGLEHACK)
            out.push_back(reinterpret_cast<const float *>(m)[YAW]);
        else
            for (int i = 0; i < 3; i++)
                out.push_back(reinterpret_cast<const float *>(m)[i]);
        return out;
    };
    int numbers = 0;
    // The table ends at a row with a null key. Walking the table itself means that a number key
    // added later is tested too, and fails below if it was given no range.
    for (const field_s *f = fields; f->key; f++) {
        if ((f->flags & FFL_NOSPAWN) ||
            (f->type != F_INT && f->type != F_FLOAT && f->type != F_VECTOR && f->type != F_ANGLEHACK))
            continue;
        SCOPED_TRACE(f->key);
        numbers++;
        const keyrange_s *range = ED_KeyRange(f->key);
        ASSERT_NE(range, nullptr) << "a number key without its range";
        const bool mask = masks.contains(f->key);
        if (mask) {
            EXPECT_EQ(range->lo, INT_MIN);
            EXPECT_EQ(range->hi, INT_MAX);
        } else {
            EXPECT_LE(range->hi, MAP_NUMBER_LIMIT);
            EXPECT_GE(range->lo, -MAP_NUMBER_LIMIT);
        }
        const bool vec = f->type == F_VECTOR;
        const bool integer = f->type == F_INT;
        // Every row is tried with a plain value, a fraction, and a value at or past each end. An
        // integer drops the fraction, so 1.5 becomes 1. The vector cases use three different
        // numbers past the end, which must all be stored as the same limit.
        const struct {
            const char *text;
            double      want;  // each component
        } cases[] = {
            {vec ? "12 12 12" : "12", 12},
            {vec ? "1.5 1.5 1.5" : "1.5", integer ? 1 : 1.5},
            {vec       ? "2147483648 1e30 3e38"
             : integer ? "2147483647"
                       : "2147483648",
             range->hi},
            {vec       ? "-2147483649 -1e30 -3e38"
             : integer ? "-2147483648"
                       : "-1e30",
             range->lo},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text);
            edict_s *e = G_Spawn();
            // The temporaries are shared by all entities, so what the previous case left there has
            // to go before the next is read.
            memset(&st, 0, sizeof(st));
            ED_ParseField(f->key, c.text, e);
            double want = c.want;
            // A range end may not fit into 16 bits. A mask held in a short keeps just the low
            // bits: INT_MAX then reads back as -1 and INT_MIN as 0.
            if (f->flags & FFL_SHORT)
                want = static_cast<short>(static_cast<int>(want));  // its 16 bits
            // A float member can hold only the nearest float to the wanted number, so that number
            // is rounded the same way before the exact comparison.
            for (double v : stored(f, e))
                EXPECT_EQ(v, integer ? want : static_cast<float>(want));
            // Four entities are made for each key and more than 40 keys are walked, so without
            // this the loop would use over 160 slots.
            G_FreeEdict(e);
        }
    }
    // Guards the loop itself: if its filter skipped too many rows, the checks inside would not run
    // and the test would still pass.
    EXPECT_GT(numbers, 40) << "every number key of the table was walked";
}

TEST_F(SpawnTest, SpawnTemporariesAndUnsettableFields)
{
    StartGame();
    edict_s *e = G_Spawn();
    // The text begins after the opening brace, which ED_ParseEdict expects to have been read
    // already. The parms are numbered from 1 in the map and from 0 in the array, so parm10 is
    // parms[9].
    ED_ParseEdict("\"lip\" \"8\" \"skyaxis\" \"0 0 1\" \"noise\" \"a.wav\" \"parm10\" \"p\" \"enemy\" \"1\" }", e);
    EXPECT_EQ(st.lip, 8);
    EXPECT_FLOAT_EQ(st.skyaxis[2], 1);
    EXPECT_STREQ(st.noise, "a.wav");
    EXPECT_STREQ(st.parms[9], "p");
    EXPECT_EQ(e->enemy, nullptr);  // entity fields are for saves only

    // The next block starts from cleared temporaries.
    ED_ParseEdict("\"classname\" \"x\" }", e);
    // The same entity is parsed again, and its second block names neither lip nor noise. Values
    // left in st would pass from one map entity to the next.
    EXPECT_EQ(st.lip, 0);
    EXPECT_EQ(st.noise, nullptr);
}

TEST_F(SpawnTest, BackslashesInMapText)
{
    StartGame();
    // A doubled backslash here is a single one in the map text. Backslash and n become one newline
    // character; a backslash at the very end has nothing after it to pair with and must be kept.
    struct {
        const char *text;
        const char *stored;
    } cases[] = {
        {"one\\ntwo", "one\ntwo"}, {"maps\\q", "maps\\q"},  // not an escape: both characters stay
        {"end\\", "end\\"},        {"\\n\\n", "\n\n"},     {"plain", "plain"},
    };
    for (auto c : cases)
        EXPECT_STREQ(ED_NewString(c.text), c.stored) << c.text;
}

TEST_F(SpawnTest, TheWorldComesFirstAndUnknownClassesStayAsParsed)
{
    StartGame();
    Capture cap;
    // The class with the capital W is not the world: it is an ordinary entity of an unknown class,
    // and its targetname lets the test find it later.
    Spawn("{ \"classname\" \"Worldspawn\" \"targetname\" \"odd\" }\n"
          "{ \"classname\" \"obj_no_such_prop\" }\n");
    std::string text = cap.Text();

    // The world from the block that Spawn adds takes slot 0, where other code finds it as
    // g_edicts.
    EXPECT_TRUE(g_edicts[0].in_use);
    EXPECT_STREQ(g_edicts[0].classname, "worldspawn");
    EXPECT_EQ(g_edicts[0].solid, SOLID_BSP);
    EXPECT_EQ(g_edicts[0].entstate.modelindex, 1);

    // Class names match exactly; an unknown class is reported and kept inert.
    EXPECT_NE(text.find("Worldspawn doesn't have a spawn function\n"), std::string::npos) << text;
    EXPECT_NE(text.find("obj_no_such_prop doesn't have a spawn function\n"), std::string::npos) << text;
    edict_s *odd = G_Find(nullptr, FOFS(targetname), "odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->in_use);
    // Without a spawn function the entity is kept but gets no class, so it stays as its keys left
    // it.
    EXPECT_EQ(odd->class_id, 0);

    // The body queue follows the players, then the map's entities.
    EXPECT_EQ(OfClass("bodyque").size(), static_cast<size_t>(BODY_QUEUE_SIZE));
    // Slot 0 is the world, the players follow up to max_clients, and then comes the body queue.
    // The first slot for a map entity is therefore above their sum.
    EXPECT_GT(G_EntityNumber(odd), game.max_clients + BODY_QUEUE_SIZE);
}

TEST_F(SpawnTest, GameModeSkillAndMonsterFilters)
{
    // Read from the cases: 0x100 removes an entity at skill 0, 0x200 at skill 1, 0x400 at skill 3,
    // 0x800 in deathmatch and 0x1000 in coop. With 0x300 it is absent at skills 0 and 1 but kept
    // at 2. The nomonsters cvar removes the monster_ class and leaves the character_ one.
    struct {
        std::vector<std::string> cvars;
        const char              *classname;
        unsigned                 spawnflags;
        bool                     kept;
    } cases[] = {
        {{"skill", "0"}, "monster_rat", 0x100, false},
        {{"skill", "1"}, "monster_rat", 0x100, true},
        {{"skill", "1"}, "monster_rat", 0x200, false},
        {{"skill", "3"}, "monster_rat", 0x400, false},
        {{"skill", "2"}, "monster_rat", 0x300, true},
        {{"coop", "1"}, "thing", 0x1000, false},
        {{"deathmatch", "1"}, "thing", 0x800, false},
        {{"deathmatch", "1", "skill", "0"}, "thing", 0x100 | 0x1000, true},  // only 0x800 counts in deathmatch
        {{"nomonsters", "1"}, "monster_gorgon", 0, false},
        {{"nomonsters", "1"}, "character_vodivo", 0, true},
    };
    StartGame();
    for (auto &c : cases) {
        // Cvars last from one case to the next, so all four are put back to 0 before a case sets
        // its own.
        for (const char *name : {"skill", "coop", "deathmatch", "nomonsters"})
            Cvar_ForceSet(name, "0");
        // The strings come in pairs of name and value.
        for (size_t i = 0; i + 1 < c.cvars.size(); i += 2)
            Cvar_ForceSet(c.cvars[i].c_str(), c.cvars[i + 1].c_str());
        // Bit 0x1 is added as one that is no filter bit. It has to survive while the others are
        // cleared: 0x301 goes in and 0x1 is left.
        Spawn("{ \"classname\" \"" + std::string(c.classname) + "\" \"spawnflags\" \"" +
              std::to_string(c.spawnflags | 0x1) + "\" }\n");
        auto found = OfClass(c.classname);
        ASSERT_EQ(found.size(), c.kept ? 1u : 0u) << c.classname << " flags " << c.spawnflags;
        if (c.kept) {
            EXPECT_EQ(found[0]->spawnflags, 0x1u) << "the mode bits are cleared";
        }
    }
}

TEST_F(SpawnTest, SkillIsRoundedAndClamped)
{
    StartGame();
    // The fraction is dropped, so 2.7 becomes 2, and the result is held between 0 and 3. Starting
    // a level writes it back to the cvar, which is where it is checked.
    struct {
        const char *set;
        float       forced;
    } cases[] = {{"2.7", 2}, {"5", 3}, {"-1", 0}, {"1", 1}};
    for (auto c : cases) {
        Cvar_ForceSet("skill", c.set);
        Spawn("");
        EXPECT_FLOAT_EQ(Cvar_VariableValue("skill"), c.forced) << c.set;
    }
}

TEST_F(SpawnTest, MalformedEntityTextStopsTheLevelWithAnError)
{
    StartGame();
    std::string long_word(200, 'k');
    // The texts follow a complete world block. The first has no opening brace, the next two end
    // too early, the fourth closes where a value is due, and the last two hold a word of 200
    // characters against a limit of 127.
    struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"\"classname\" \"x\" }", "ED_LoadFromFile: found classname when expecting {"},
        {"{ \"classname\" \"x\"", "ED_ParseEntity: EOF without closing brace"},
        {"{ \"classname\" ", "ED_ParseEntity: EOF without closing brace"},
        {"{ \"classname\" }", "ED_ParseEntity: closing brace without data"},
        {"{ \"" + long_word + "\" \"1\" }", "ED_ParseEntity: key longer than 127 characters"},
        {"{ \"message\" \"" + long_word + "\" }", "ED_ParseEntity: value longer than 127 characters"},
    };
    // The fixture turns a game error into an exception. Each case starts another level after the
    // previous one was broken off, so the game also has to recover from a half-read map.
    for (auto &c : cases) {
        try {
            Spawn(c.text);
            // Records the failure and lets the other cases run, where FAIL would leave the test.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const nvtest::GameError &e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
}

TEST_F(SpawnTest, MoreEntitiesThanSlotsIsAnError)
{
    StartGame({"+set", "maxentities", "64"});
    std::string many;
    // The 80 entities are more than the 64 slots on their own, so the result does not depend on
    // how many the world, the players and the body queue take.
    for (int i = 0; i < 80; i++)
        many += "{ \"classname\" \"thing\" }\n";
    try {
        Spawn(many);
        FAIL() << "no error";
    } catch (const nvtest::GameError &e) {
        EXPECT_EQ(std::string(e.what()), "ED_Alloc: Spawning more than 64 edicts");
    }
}

TEST_F(SpawnTest, AnEmptyBlockClearsOnlyAFreeSlot)
{
    StartGame();
    edict_s *used = G_Spawn();
    used->health = 7;
    // A block with no keys must leave a slot in use as it is, with its health and its entity
    // number.
    ED_ParseEdict("}", used);
    EXPECT_TRUE(used->in_use);
    EXPECT_EQ(used->health, 7);
    EXPECT_EQ(used->entstate.entity_number, G_EntityNumber(used));

    edict_s free_slot;
    // The filler makes any byte that is not cleared show up. It would also make in_use true, so
    // that is set to false afterwards.
    memset(&free_slot, 0x5a, sizeof(free_slot));
    free_slot.in_use = false;
    ED_ParseEdict("}", &free_slot);
    edict_s zero;
    memset(&zero, 0, sizeof(zero));
    // The message queue is the one member that is not cleared. Copying it lets the rest be
    // compared byte by byte, and the memset before has made any padding zero as well.
    zero.msg_queue = free_slot.msg_queue;
    EXPECT_EQ(memcmp(&free_slot, &zero, sizeof(zero)), 0);
}

TEST_F(SpawnTest, TeamsLinkInSlotOrder)
{
    StartGame();
    // The lift team is broken up by a member of another team, so the chain must follow the team
    // name and not just the next slot.
    Spawn("{ \"classname\" \"a1\" \"team\" \"lift\" }\n"
          "{ \"classname\" \"b1\" \"team\" \"other\" }\n"
          "{ \"classname\" \"a2\" \"team\" \"lift\" }\n"
          "{ \"classname\" \"a3\" \"team\" \"lift\" }\n"
          "{ \"classname\" \"c1\" \"team\" \"Lift\" }\n");
    edict_s *a1 = OfClass("a1")[0], *a2 = OfClass("a2")[0], *a3 = OfClass("a3")[0];
    edict_s *b1 = OfClass("b1")[0], *c1 = OfClass("c1")[0];
    // The member in the lowest slot is the master, and the chain runs from it through the others
    // to null. Only those after the master carry the slave flag.
    EXPECT_EQ(a1->team_master, a1);
    EXPECT_EQ(a1->team_chain, a2);
    EXPECT_EQ(a2->team_chain, a3);
    EXPECT_EQ(a3->team_chain, nullptr);
    EXPECT_EQ(a3->team_master, a1);
    EXPECT_FALSE(a1->entity_flags & FL_TEAMSLAVE);
    EXPECT_TRUE(a2->entity_flags & FL_TEAMSLAVE);
    // An entity alone in its team is still its own master, so code that goes through team_master
    // finds one here too.
    EXPECT_EQ(b1->team_master, b1);
    EXPECT_EQ(c1->team_master, c1);  // team names match case-sensitively
}

TEST_F(SpawnTest, TheWorldSetsTheLevelWideConfiguration)
{
    StartGame({"+set", "developer", "1"});
    Capture cap;
    // The world block carries the keys under test, so the level is started without Spawn and its
    // fixed world block. Developer is set to 1 for the console lines read further down.
    SpawnEntities("hive1",
                  "{ \"classname\" \"worldspawn\" \"message\" \"2\" \"sounds\" \"7\" \"nextmap\" \"after\" "
                  "\"gravity\" \"500\" \"offensive\" \"3\" }",
                  "", false);
    // A reference, so the checks after the later SpawnEntities calls see the strings of the new
    // level.
    auto &cs = Record().configstrings;
    // A message that is a number picks the level's title: the number goes to CS_LEVEL_NUMBER and
    // the text found for it to both CS_NAME and level_name.
    EXPECT_EQ(cs[CS_LEVEL_NUMBER], "2");
    EXPECT_EQ(cs[CS_NAME], "The second level");
    EXPECT_STREQ(level.level_name, "The second level");
    EXPECT_EQ(cs[CS_SKY], "desert");
    EXPECT_EQ(cs[CS_CDTRACK], "7");
    // No sky keys are given, so the defaults are sent, written as floats with six decimals.
    EXPECT_EQ(cs[CS_SKYROTATE], "0.000000");
    EXPECT_EQ(cs[CS_SKYAXIS], "0.000000 0.000000 0.000000");
    EXPECT_EQ(cs[CS_MAXCLIENTS], std::to_string(game.max_clients));
    EXPECT_EQ(cs[CS_LIGHTS + 0], "m");
    EXPECT_EQ(cs[CS_LIGHTS + 11], "abcdefghijklmnopqrrqponmlkjihgfedcba");
    EXPECT_EQ(cs[CS_LIGHTS + 63], "a");
    EXPECT_STREQ(level.next_map, "after");
    EXPECT_EQ(level.offensive_weapons, 3u);
    EXPECT_STREQ(Cvar_VariableString("sv_gravity"), "500");
    EXPECT_FLOAT_EQ(Cvar_VariableValue("EAX_default"), 1);
    EXPECT_NE(cap.Text().find("Unique Level Index : 2\n"), std::string::npos);

    // An unlisted level takes the world's scale; a title number the table
    // does not hold gives an empty title.
    SpawnEntities("elsewhere", "{ \"classname\" \"worldspawn\" \"scale\" \"2\" \"message\" \"998\" }", "", false);
    EXPECT_FLOAT_EQ(Cvar_VariableValue("EAX_default"), 2);
    // The world's scale key is used up for the sound setting and cleared, so the world itself is
    // not scaled.
    EXPECT_FLOAT_EQ(g_edicts[0].entstate.scale, 0);
    EXPECT_EQ(cs[CS_NAME], "");
    // This level gives no gravity, so the 500 of the level before must not carry over.
    EXPECT_STREQ(Cvar_VariableString("sv_gravity"), "675");

    // Without a message the map name is the level's name.
    SpawnEntities("plain", "{ \"classname\" \"worldspawn\" \"text_msg\" \"Hello\" }", "", false);
    EXPECT_EQ(cs[CS_NAME], "Hello");
    // Here the name shown, taken from text_msg, and level_name, taken from the map, differ; with a
    // numbered title they were the same.
    EXPECT_STREQ(level.level_name, "plain");
    EXPECT_NE(cap.Text().find("Warning : No Unique Level Index\n"), std::string::npos);
}

TEST_F(SpawnTest, ALevelStartGivesBackTheOldLevel)
{
    StartGame();
    Spawn("{ \"classname\" \"thing\" \"targetname\" \"old\" }\n");
    ConstructEntities();
    edict_s *old = G_Find(nullptr, FOFS(targetname), "old");
    ASSERT_NE(old, nullptr);
    old->msgHandler = G_CB(DefaultMsgHandler);
    // A waiting message gives the old level something to clean up; with an empty queue the check
    // below would pass whatever the level start did.
    QPostMessage(old, GMSG_STAND, PRI_DIRECTIVE, nullptr);

    // A new level with nothing but the world, so no map entity takes over the old one's slot.
    Spawn("");
    ConstructEntities();
    EXPECT_EQ(G_Find(nullptr, FOFS(targetname), "old"), nullptr);
    // The pointer still refers to the old slot, whose queue has to be emptied although its entity
    // is gone.
    EXPECT_TRUE(SLList_IsEmpty(&old->msg_queue));
    EXPECT_EQ(level.frame_count, 0);
}

}  // namespace
