// Loading compiled scripts and running them: the file checks, the run loop
// and its limit, declarations, jumps and the built-in functions; and a table
// of damaged files, each with the script error it ends in.
#include "script_fixture.h"

#include <cstring>

namespace {

using nvtest::Capture;
using nvtest::ScriptTest;

// A compiled file written byte by byte, for files the forge would not make.
struct Os {
    // The bytes as built so far. The chained calls return a reference to the same object, so
    // reading b at the end of a chain copies the bytes out before the temporary Os is gone.
    forge::Bytes b;
    // Starts the file with the version, 3, in bytes 0 to 3. The first statement therefore lies at
    // offset 4, which the jump targets and the offsets in the expected errors rely on.
    Os() { I32(3); }
    // Takes an int and keeps its low eight bits, so opcodes, kinds and counts can be given as
    // plain numbers.
    Os &U8(int v)
    {
        b.push_back(uint8_t(v));
        return *this;
    }
    Os &I32(int32_t v)
    {
        // Low byte first: 5000, which is 0x1388, goes in as 88 13 00 00. The value is made
        // unsigned before the shift, so a negative one such as -2 gives its two's complement
        // bytes, FE FF FF FF.
        for (int i = 0; i < 4; i++)
            b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    // With terminated false the closing zero is left out. When nothing follows, the file then ends
    // inside the text, and the reader has to notice that.
    Os &Str(const char *s, bool terminated = true)
    {
        b.insert(b.end(), s, s + strlen(s));
        if (terminated)
            b.push_back(0);
        return *this;
    }
    // A declaration is the opcode, the name with its zero, a type byte and a four-byte slot
    // number: eight bytes for a one-letter name. Opcode 3 also reads a starting value, which the
    // caller has to append. For a first declaration with a one-letter name, that value starts at 4
    // + 8 = 12.
    Os &Decl(int op, const char *name, int type, int slot) { return U8(op).Str(name).U8(type).I32(slot); }
};

struct damaged_s {
    const char  *what;
    forge::Bytes file;
    // Compared with the whole text of the script error, so offsets, punctuation and the newline
    // that ends some messages all count.
    const char  *error;
};

// The statements are given as raw numbers. Opcode 17 pushes, and the byte after it picks the kind:
// 0 an integer, 3 an entity, 4 a string, 5 a variable slot, 6 a field, 7 a built-in. The type byte
// of a declaration uses 0 for an integer, 2 for a vector and 3 for an entity.
TEST_F(ScriptTest, ADamagedFileEndsInItsScriptError)
{
    // An offset in an error is where the piece that could not be used begins, not where the file
    // ends. In the first case the opcode is at 4, the kind at 5 and the cut integer at 6. Jump
    // errors give the offset of the jump statement itself. The conditional jump to -1 runs on an
    // empty stack, yet the target is reported, so the target is checked before the operands; with
    // the valid target 4 the same statement reports the stack.
    const damaged_s cases[] = {
        {"a push whose integer is cut short", Os().U8(17).U8(0).U8(1).U8(2).b,
         "Script ds/test.os ends inside a statement at 6"},
        {"a declaration cut inside its slot number", Os().U8(2).Str("v").U8(0).U8(1).b,
         "Script ds/test.os ends inside a statement at 8"},
        {"an unterminated final string", Os().U8(34).Str("the end", false).b,
         "Unterminated string in script ds/test.os at 5"},
        {"a name without its zero", Os().U8(6).Str("origin", false).b, "Unterminated string in script ds/test.os at 5"},
        {"an entity number past the entity array", Os().U8(17).U8(3).I32(5000).b,
         "Bad entity number 5000 in script ds/test.os at 6"},
        {"an entity number below -1", Os().U8(17).U8(3).I32(-2).b, "Bad entity number -2 in script ds/test.os at 6"},
        {"an entity literal as a declared value", Os().Decl(3, "e", 3, 0).I32(1 << 30).b,
         "Bad entity number 1073741824 in script ds/test.os at 12"},
        {"a declaration of type 5", Os().Decl(2, "v", 5, 0).b, "Bad type 5 in the declaration of v"},
        {"a declaration slot of 100", Os().Decl(2, "v", 0, 100).b, "Index out of range: 100 > 100"},
        {"a declaration slot below 0", Os().Decl(0, "v", 0, -1).b, "Index out of range: -1 > 100"},
        {"a field slot of 100", Os().U8(6).Str("origin").U8(2).I32(100).b, "Index for field out of range: 100 > 100\n"},
        {"a reference to an empty slot", Os().U8(17).U8(5).I32(7).b, "Reference to the empty variable slot 7"},
        {"a reference to slot 200", Os().U8(17).U8(5).I32(200).b, "Index out of range: 200 > 100"},
        {"a field of an empty field slot", Os().Decl(2, "e", 3, 0).U8(17).U8(6).I32(0).I32(3).b,
         "Reference to the empty field slot 3"},
        {"a field slot past the slots in a push", Os().Decl(2, "e", 3, 0).U8(17).U8(6).I32(0).I32(-4).b,
         "Index for field out of range: -4 > 100\n"},
        {"a jump before the start", Os().U8(16).I32(-5).b, "Jump to -5 before the start of script ds/test.os at 4"},
        {"a conditional jump before the start", Os().U8(19).U8(0).I32(-1).b,
         "Jump to -1 before the start of script ds/test.os at 4"},
        {"a jump to itself", Os().U8(16).I32(4).b, "Runaway loop for script"},
        {"an addition with one value", Os().U8(17).U8(0).I32(1).U8(8).b, "Invalid stack for Add"},
        {"an assignment with one value", Os().U8(17).U8(0).I32(1).U8(7).b, "Invalid stack for Add"},
        {"a subtraction of nothing", Os().U8(9).b, "Invalid stack for Subtract"},
        {"a multiplication of nothing", Os().U8(10).b, "Invalid stack for Multiply"},
        {"a division of nothing", Os().U8(11).b, "Invalid stack for Divide"},
        {"an added assignment of nothing", Os().U8(12).b, "Invalid stack for AddAssignment"},
        {"a subtracted assignment of nothing", Os().U8(13).b, "Invalid stack for SubtractAssignment"},
        {"a multiplied assignment of nothing", Os().U8(14).b, "Invalid stack for MultiplyAssignment"},
        {"a divided assignment of nothing", Os().U8(15).b, "Invalid stack for DivideAssignment"},
        {"a comparison of nothing", Os().U8(19).U8(0).I32(4).b, "Invalid stack for If"},
        {"a time wait for nothing", Os().U8(22).b, "Invalid stack for Time Wait"},
        {"a wait on two of one value", Os().U8(17).U8(0).I32(1).U8(23).U8(2).b, "Invalid stack for HandleWait"},
        {"a sine of nothing", Os().U8(17).U8(7).U8(1).b, "Invalid stack for HandleBuiltinFunction"},
        {"a search for no name", Os().U8(17).U8(7).U8(0).b, "Invalid stack for HandleBuiltinFunction"},
        {"a spawn short of its pairs", Os().U8(17).U8(4).Str("classname").U8(17).U8(7).U8(4).U8(1).b,
         "Invalid stack for HandleSpawn()"},
        {"a parameter with no value given", Os().Decl(4, "p", 0, 0).b, "Missing Parameter"},
        {"a local declared again with another type", Os().Decl(2, "v", 0, 0).Decl(2, "v", 1, 1).b,
         "Variable v of script ds/test.os is declared again with another type"},
        {"a use with nothing on the stack", Os().U8(27).b, "Invalid stack for Use"},
        {"a print with nothing on the stack", Os().U8(29).U8(0).b, "Invalid stack for Print"},
        {"a sound without its entity", Os().U8(17).U8(4).Str("a.wav").U8(30).U8(1).b, "Invalid stack for PlaySound"},
        {"an animation past the table", Os().U8(17).U8(3).I32(-1).U8(17).U8(0).I32(108).U8(33).U8(0).b,
         "Animation 108 of script ds/test.os is outside 0 to 107"},
        {"a move cut before its flags", Os().U8(25).b, "Script ds/test.os ends inside a statement at 5"},
    };
    for (const damaged_s &c : cases) {
        SCOPED_TRACE(c.what);
        CScript *s = Load(c.file);
        // Loading checks no statements, so even a damaged file is ready to start. The error has to
        // come from the run.
        ASSERT_EQ(s->GetRunState(), SCRIPT_READY);
        EXPECT_EQ(Run(s), c.error);
    }
}

// A file refused at load gives a printed message and a finished script, not a script error. Later
// starts must return at once without reading any statement.
TEST_F(ScriptTest, AFileThatCannotRunStaysFinished)
{
    struct {
        const char  *what;
        forge::Bytes file;
        const char  *message;
    } cases[] = {
        {"version 2", forge::Bytes{2, 0, 0, 0, 20}, "Bad script version for ds/test.os: found 2, expecting 3\n"},
        {"version 4", forge::Bytes{4, 0, 0, 0}, "Bad script version for ds/test.os: found 4, expecting 3\n"},
        {"two bytes", forge::Bytes{3, 0}, "Script ds/test.os is too short to hold a version (2 bytes)\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Has to exist before Load, because the message is printed during loading. A new one for
        // each case keeps the texts apart.
        Capture     cap;
        CScript    *s = Load(c.file);
        std::string text = cap.Text();
        // A search and not a comparison, since the output also holds a line of asterisks, looked
        // for next.
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find("***********************************************\n"), std::string::npos);
        EXPECT_EQ(s->GetRunState(), SCRIPT_FINISHED);
        EXPECT_EQ(s->Execute(nullptr, nullptr), SCRIPT_FINISHED);
    }

    Capture cap;
    // Built directly with a name for which there is no file. The object must still be usable: it
    // reports the problem and then behaves as finished.
    CScript missing("ds/nowhere.os", G_Entity(0));
    EXPECT_NE(cap.Text().find("Could not open script ds/nowhere.os\n"), std::string::npos);
    EXPECT_EQ(missing.Execute(nullptr, nullptr), SCRIPT_FINISHED);
}

// Tells apart the two ways a run can end without an error. A ready script keeps its position and
// its stack and goes on from there at the next start; a finished one never runs again.
TEST_F(ScriptTest, RunsEndWhereTheFileOrAStatementSays)
{
    // the version alone: the first run ends at once, finished
    CScript *empty = Load(Os().b);
    EXPECT_EQ(empty->Execute(nullptr, nullptr), SCRIPT_FINISHED);

    // opcode 39 ends the run only; the next continues after it
    CScript *paused = Load(Os().U8(39).U8(17).U8(0).I32(5).U8(200).U8(17).U8(0).I32(6).U8(21).U8(18).b);
    EXPECT_EQ(paused->Execute(nullptr, nullptr), SCRIPT_READY);
    // Nothing has been pushed yet: opcode 39 came first and ended the run.
    EXPECT_EQ(paused->StackSize(), 0u);
    EXPECT_EQ(paused->Execute(nullptr, nullptr), SCRIPT_READY);
    // This run pushed 5 and was then ended by opcode 200, which takes no operand bytes: the next
    // run goes straight on with the push of 6.
    EXPECT_EQ(paused->StackSize(), 1u);
    EXPECT_EQ(paused->Execute(nullptr, nullptr), SCRIPT_READY);
    // The 5 from the run before is still there, below the 6. Statement 21, the stop, ended this
    // run.
    EXPECT_EQ(paused->StackSize(), 2u);
    EXPECT_EQ(paused->Execute(nullptr, nullptr), SCRIPT_FINISHED);  // the pop reaches the end
    EXPECT_EQ(paused->StackSize(), 1u);

    // statement 20 finishes, and a finished script ignores every start
    CScript *ended = LoadSource("end\npush int 1\n");
    EXPECT_EQ(ended->Execute(nullptr, nullptr), SCRIPT_FINISHED);
    EXPECT_EQ(ended->Execute(nullptr, nullptr), SCRIPT_FINISHED);
    EXPECT_EQ(ended->StackSize(), 0u);

    // push kind 8 pushes nothing and takes only its kind byte
    CScript *kind8 = Load(Os().U8(17).U8(8).U8(17).U8(0).I32(9).U8(21).b);
    EXPECT_EQ(Run(kind8), "");
    // Had kind 8 taken more than its own byte, the following push would have been read from the
    // wrong place and 9 would not be on top.
    EXPECT_EQ(Top(kind8), "int 9");

    // a jump to offset 4 starts again; a jump to the length ends the script
    CScript *again = Load(Os().U8(17).U8(0).I32(1).U8(21).U8(16).I32(4).b);
    EXPECT_EQ(again->Execute(nullptr, nullptr), SCRIPT_READY);
    EXPECT_EQ(again->Execute(nullptr, nullptr), SCRIPT_READY);
    // The push of 1 takes bytes 4 to 9, the stop byte 10, and the jump starts at 11. The second
    // run begins with that jump, goes back to 4 and pushes another 1.
    EXPECT_EQ(again->StackSize(), 2u);
    CScript *out = Load(Os().U8(16).I32(15).U8(17).U8(0).I32(1).b);  // 15: the length
    // The jump takes bytes 4 to 8 and the push 9 to 14, so 15 is the first offset past the file.
    // The push is skipped and the stack stays empty.
    EXPECT_EQ(out->Execute(nullptr, nullptr), SCRIPT_FINISHED);
    EXPECT_EQ(out->StackSize(), 0u);
    CScript *past = Load(Os().U8(16).I32(1000).U8(21).b);
    // A target far past the end finishes the script just as the exact length does. Only targets
    // before the start are errors.
    EXPECT_EQ(past->Execute(nullptr, nullptr), SCRIPT_FINISHED);

    // condition code 6 is never true: it always jumps
    CScript *six = LoadSource("push int 1\npush int 1\nif 6 else skip\npush int 2\nskip:\npush int 3\nstop\n");
    EXPECT_EQ(Run(six), "");
    EXPECT_EQ(Top(six), "int 3");
    // Top takes the value off the stack. An empty stack here shows that the comparison used up
    // both of its operands and that the push of 2 was skipped.
    EXPECT_EQ(six->StackSize(), 0u);
}

TEST_F(ScriptTest, ARunTakesAtMost500Statements)
{
    // Holds 499 pops in spite of its name; the stop added below is the 500th statement. The pops
    // run on an empty stack, which is not an error.
    std::string five_hundred;
    for (int i = 0; i < 499; i++)
        five_hundred += "pop\n";
    // 499 pops and the stop make exactly 500 statements, which is still allowed. The pop after the
    // stop is not reached.
    CScript *fits = LoadSource(five_hundred + "stop\npop\n");
    EXPECT_EQ(Run(fits), "");
    // One pop more makes the stop statement number 501, so the limit ends the run before the stop
    // can.
    CScript *over = LoadSource(five_hundred + "pop\nstop\npop\n");
    EXPECT_EQ(Run(over), "Runaway loop for script");
}

TEST_F(ScriptTest, GlobalsAreSharedAndTheFirstDeclarationGivesTheirValue)
{
    // The first script declares count as 5 and adds 1, leaving 6. The second one's starting value
    // of 9 must not replace that.
    CScript *a = Load(Compile("global int count = 5\npush int 1\npush var count\nadd_assign\n"), "a");
    CScript *b = Load(Compile("global int count = 9\npush var count\n"), "b");
    EXPECT_EQ(Run(a), "");
    EXPECT_EQ(Run(b), "");
    EXPECT_EQ(Top(b), "int 6");
    // Both declarations share one entry. An exact count also means that no global from elsewhere
    // may be in the list at this point.
    EXPECT_EQ(GlobalVariables.size(), 1u);
}

// Each parameter declaration takes the next text and converts it to its own type: numbers are read
// as far as they go, a vector component with no text becomes 0, and an entity is looked up by its
// name. A given text replaces the default of an integer, but a string parameter keeps its own.
TEST_F(ScriptTest, ParametersTakeTheRunnersTextsInTurn)
{
    CScript *s = LoadSource(
        "param int n = 7\nparam float f\nparam vector v\nparam entity e\nparam entity w\nparam string t = \"kept\"\n"
        "push var n\npush var f\npush var v\npush var e\npush var w\npush var t\n");
    // The texts must be given before the run and in the order of the declarations, because nothing
    // ties a text to a parameter's name.
    for (const char *text : {"12 apples", "2.5x", "1 2", "nobody", "", "text"})
        s->SetParameter(text);
    // Named only after SetParameter has been called, and still found, so the lookup happens when
    // the declaration runs and not when the text is given.
    G_Entity(0)->targetname = const_cast<char *>("NOBODY");
    ASSERT_EQ(Run(s), "");
    // The values were pushed in the order of declaration, so they come off in reverse, from t back
    // to n.
    EXPECT_EQ(Top(s), "string kept");
    EXPECT_EQ(Top(s), "entity -1");  // the empty text names nothing
    EXPECT_EQ(Top(s), "entity 0");   // names match without regard to case
    EXPECT_EQ(Top(s), "vector 1 2 0");
    EXPECT_EQ(Top(s), "float 2.5");
    EXPECT_EQ(Top(s), "int 12");
}

TEST_F(ScriptTest, ADeclarationReadAgainKeepsOneVariableForItsName)
{
    // the loop declares its counter afresh each time round: the slot and the
    // list hold the one variable, which the declaration sets again
    CScript *s = LoadSource("local int runs\nagain:\nlocal int beat = 3\npush int 1\npush var beat\nadd_assign\n"
                            "push int 1\npush var runs\nadd_assign\npush var beat\nstop\ngoto again\n");
    // The first run falls into the loop; the later two start at the goto after the stop. If beat
    // were not set to 3 again each time, they would give 5 and 6.
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(Run(s), "");
        EXPECT_EQ(Top(s), "int 4");
    }
    // Three passes over the declaration of beat still leave just two locals, runs and beat.
    EXPECT_EQ(s->LocalCount(), 2u);

    // the same name in a second slot reaches the same variable
    Os twice;
    // The second declaration sets the shared variable to 8, replacing the 5. Adding 1 through slot
    // 1 makes 9, and reading slot 0 must then show 9 as well.
    twice.Decl(3, "v", 0, 0).I32(5).Decl(3, "v", 0, 1).I32(8);
    twice.U8(17).U8(0).I32(1).U8(17).U8(5).I32(1).U8(12);  // slot 1 += 1
    twice.U8(17).U8(5).I32(0).U8(21);
    CScript *t = Load(twice.b);
    ASSERT_EQ(Run(t), "");
    EXPECT_EQ(Top(t), "int 9");
    EXPECT_EQ(t->LocalCount(), 1u);

    // a parameter declared again takes no second value
    CScript *p = LoadSource("param int n\nparam int n\npush var n\n");
    p->SetParameter("4");
    ASSERT_EQ(Run(p), "");
    // The first declaration used up the only text, 4. The second one asks for no text, so there is
    // no missing parameter error, and it leaves the variable at 0.
    EXPECT_EQ(Top(p), "int 0");
}

// One script in two runs: the first has no other or activator, the second has both and goes on
// after the stop. Spawn takes its pairs from the stack, with the value pushed before its key, so a
// count of 5 uses ten values.
TEST_F(ScriptTest, BuiltInsFindSpawnAndName)
{
    // Keys match without regard to case, as TargetName shows, and the unknown key no_such_key is
    // passed over without an error. The name search ignores case too, since SPOT finds spot.
    CScript *s = LoadSource("push builtin other\npush builtin activator\nstop\n"
                            "push vector 8 0 0\npush string \"origin\"\npush int 70000\npush string \"frame\"\n"
                            "push string \"spot\"\npush string \"TargetName\"\npush string \"path_corner\"\n"
                            "push string \"classname\"\npush int 1\npush string \"no_such_key\"\n"
                            "push builtin spawn 5\n"
                            "push string \"SPOT\"\npush builtin find_targetname\n"
                            "push string \"spot\"\npush builtin find_scripttarget\n"
                            "push float 30\npush builtin sin\npush float 60\npush builtin cos\nstop\n");
    ASSERT_EQ(Run(s), "");
    EXPECT_EQ(Top(s), "entity -1");  // never used by an entity: no activator
    EXPECT_EQ(Top(s), "entity -1");

    ASSERT_EQ(Run(s, G_Entity(1), G_Entity(2)), "");
    // Results come off last first: the cosine of 60, then the sine of 30. Both are 0.5 because the
    // angles are in degrees.
    EXPECT_EQ(Top(s), "float 0.5");
    EXPECT_EQ(Top(s), "float 0.5");
    // The search by script target finds nothing, since spot was given to the entity only as its
    // targetname.
    EXPECT_EQ(Top(s), "entity -1");
    // Taken as variables and not through Top, because the checks need the entity itself and not
    // its description.
    VarPtr found = s->PopStack();
    VarPtr spawned = s->PopStack();
    ASSERT_NE(spawned->GetEdictValue(), nullptr);
    edict_s *e = spawned->GetEdictValue();
    EXPECT_EQ(found->GetEdictValue(), e);
    EXPECT_STREQ(e->classname, "path_corner");
    EXPECT_EQ(e->entstate.origin[0], 8.0f);
    // 70000 does not fit in 16 bits; the low 16 bits are kept, 70000 - 65536 = 4464.
    EXPECT_EQ(e->entstate.frame, static_cast<short>(70000));  // a 16-bit member written as one

    // the other and activator of the latest start are kept for the next
    CScript *kept = LoadSource("stop\npush builtin other\npush builtin activator\n");
    ASSERT_EQ(Run(kept, G_Entity(1), G_Entity(2)), "");
    ASSERT_EQ(Run(kept), "");
    EXPECT_EQ(Top(kept), "entity 2");
    EXPECT_EQ(Top(kept), "entity 1");
}

// A script's number can overflow on the way (3e38 times itself): such a
// number is not stored in the spawned entity, which keeps its default.
TEST_F(ScriptTest, ASpawnedEntityKeepsTheDefaultOfANumberThatIsNotFinite)
{
    // The largest float is about 3.4e38, so the first product is infinity and the second, with one
    // negative factor, minus infinity. Each product lies below its key on the stack, as a spawn
    // value must.
    CScript *s = LoadSource("push float 3e38\npush float 3e38\nmultiply\npush string \"wait\"\n"
                            "push float 3e38\npush float -3e38\nmultiply\npush string \"angle\"\n"
                            "push vector 1 2 3\npush string \"origin\"\n"
                            "push string \"spot\"\npush string \"targetname\"\n"
                            "push string \"path_corner\"\npush string \"classname\"\n"
                            "push builtin spawn 5\nstop\n");
    Capture  cap;
    ASSERT_EQ(Run(s), "");
    VarPtr   spawned = s->PopStack();
    // If the spawn left nothing on the stack, e becomes null and the assertion below stops the
    // test before e is used.
    edict_s *e = spawned ? spawned->GetEdictValue() : nullptr;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->wait, 0.0f);
    EXPECT_EQ(e->entstate.angles[YAW], 0.0f);
    EXPECT_EQ(e->entstate.origin[0], 1.0f) << "the finite values are stored";
    const std::string said = cap.Text();
    EXPECT_NE(said.find("\"wait\" is not a finite number"), std::string::npos) << said;
}

TEST_F(ScriptTest, DebugStatementsPrintTheVariablesAndTexts)
{
    CScript *s = LoadSource("global float g = 2\nparam int p\nlocal vector v = 1 2 3\nlocal entity e = none\n"
                            "local string t = \"x\"\nsay \"hello there\"\ndebug 0\ndebug 11\ndebug 2\n");
    s->SetParameter("5");
    Capture cap;
    ASSERT_EQ(Run(s), "");
    // The 81 is the offset of the statement debug 11: 4 bytes of version, then 12, 8, 20, 12 and
    // 10 for the declarations, 13 for the say and 2 for debug 0. The whole output is compared, so
    // only one block may come from the three debug statements. Variables are listed by group and
    // not in the order declared, and a string shows its name alone.
    EXPECT_EQ(cap.Text(), "hello there\n"
                          "-------------------------------\n"
                          "Script: ds/test.os\n"
                          "   DEBUG at 81\n"
                          "   Parameters:\n"
                          "   Name: p\n"
                          "      Integer Value: 5\n"
                          "   Global Variables:\n"
                          "   Name: g\n"
                          "      Float Value: 2\n"
                          "   Local Variables:\n"
                          "   Name: v\n"
                          "      Vector Value: [1, 2, 3]\n"
                          "   Name: e\n"
                          "      Entity Value: -1\n"
                          "   Name: t\n"
                          "-------------------------------\n");
    // The flags outlast the run and match the last debug statement, not the 11 set before it.
    EXPECT_EQ(s->GetDebugFlags(), DEBUG_TIME);
}

// A field is pushed as a reference and resolved when it is used, so the same name can reach an
// entity's member or a vector's component. A field that leads nowhere reads as zero and drops what
// is written to it, but cannot be the called side of an addition.
TEST_F(ScriptTest, FieldsReachIntoEntitiesAndVectorComponents)
{
    edict_s *ent = G_Spawn();
    VectorSet(ent->entstate.origin, 1, 2, 3);
    ent->movetype = PHYSICSTYPE_PUSH;
    ent->count = 4;
    ent->entstate.modelindex = 7;
    // A recognisable value, checked again further down to show that a write to modelindex leaves
    // this member alone.
    ent->entstate.client_index = 0x1234;
    int         n = G_EntityNumber(ent);
    // Put in front of each case and built after the spawn, since the entity's number is known only
    // then. The fields origin and Origin differ only in case: the first reaches the member, the
    // second nothing.
    std::string head = "field x float\nfield origin vector\nfield Origin vector\nfield movetype int\n"
                       "field count int\nfield modelindex int\nfield delta_angles vector\nfield p_origin vector\n"
                       "local vector v = 1.9 2 3\nlocal entity e = " +
                       std::to_string(n) + "\nlocal entity none = none\nlocal float f\nlocal int i\n";
    // All cases share the one entity and none of them changes it: the writes go to the script's
    // own variables or to fields that lead nowhere. For an assignment the value is pushed first
    // and the target last. An integer field read into a float gives 0, while adding 2.5 to the
    // count of 4 cuts it to 2 and gives 6.
    struct {
        const char *source;
        const char *top;
    } cases[] = {
        {"push field v x", "reference"},
        {"push field v x\npush var i\nassign\npush var i", "int 1"},
        {"push field v x\npush var f\nassign\npush var f", "float 1.9"},
        {"push int 5\npush field v x\nassign\npush var v", "vector 5 2 3"},
        {"push field e x\npush var f\nassign\npush var f", "float 0"},
        {"push field e origin\npush var v\nassign\npush var v", "vector 1 2 3"},
        {"push field none origin\npush var v\nassign\npush var v", "vector 0 0 0"},
        {"push vector 9 9 9\npush field none origin\nassign\npush var none", "entity -1"},
        {"push field e movetype\npush var f\nassign\npush var f", "float 0"},
        {"push field e movetype\npush var i\nassign\npush var i", "int 5"},
        {"push float 2.5\npush field e count\nadd", "int 6"},
        {"push field e Origin\npush var i\nassign\npush var i", "int 0"},
        {"push int 3\npush field e Origin\nassign\npush var e", "entity -1"},
        {"push field e delta_angles\npush var v\nassign\npush var v", "vector 0 0 0"},
        {"push vector 1 2 3\npush field e p_origin\nassign\npush field e origin\npush var v\nassign\npush var v",
         "vector 1 2 3"},
        {"push field e origin\npush field v x\nadd", "float 1.9"},
        {"push int 1\npush field e Origin\nadd", "Illegal push"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.source);
        CScript    *s = LoadSource(head + c.source + "\n");
        std::string error = Run(s);
        // After an error the stack is not looked at; the error text itself is the result compared.
        EXPECT_EQ(error.empty() ? Top(s) : error, c.top);
    }

    // an integer member narrower than an int is written at its width
    CScript *narrow = LoadSource(head + "push int 300\npush field e modelindex\nassign\n");
    ASSERT_EQ(Run(narrow), "");
    // Only the low byte is stored: 300 - 256 = 44.
    EXPECT_EQ(ent->entstate.modelindex, 300 % 256);
    EXPECT_EQ(ent->entstate.client_index, 0x1234);

    // the client's delta angles and origin, through an entity with a client
    ent->client = &game.clients[0];
    CScript *client = LoadSource(head + "push vector 90 -90 0\npush field e delta_angles\nassign\n"
                                        "push vector 1 2 3\npush field e p_origin\nassign\n"
                                        "push field e delta_angles\npush var v\nassign\npush var v\n");
    ASSERT_EQ(Run(client), "");
    EXPECT_EQ(Top(client), "vector 90 -90 0");
    // The client holds angles as 16-bit fractions of a full turn of 65536, so 90 degrees is 65536
    // / 4 = 16384. Reading the field turns it back into degrees.
    EXPECT_EQ(game.clients[0].ps.pmove.angle_offsets[0], 16384);
    EXPECT_EQ(game.clients[0].ps.pmove.angle_offsets[1], -16384);
    EXPECT_EQ(game.clients[0].playerinfo.origin[2], 3.0f);
    // Detached again, so that later use of this entity does not reach the client. The cases above
    // depend on its having no client at all.
    ent->client = nullptr;
}

}  // namespace
