// Command buffer, tokeniser, macro expansion, aliases, exec and the
// command-line passes.
#include "support/engine_fixture.h"

#include <string>

using nvtest::Capture;

namespace {

// Drives the command system through its text interface and compares what it prints. Most tests
// hand script text to Run, which executes one pass of the command buffer and returns the output;
// the others fill the buffer themselves and read the output through a Capture. The engine is
// started anew for each test, so commands, aliases and variables made in one test are not expected
// in another. Command-line handling has a fixture of its own at the end.
class CmdTest : public nvtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartEngine();
    }
};

TEST_F(CmdTest, LinesAndSemicolons)
{
    struct Case {
        std::string text, output;
    };
    // Echo puts a space after every argument, hence the blank before each newline. Quotes protect
    // both semicolons and $ references, an unknown variable expands to nothing, and the byte 0xc2
    // separates words like a space. The space after $nosuchvar ends the variable's name, so the
    // bracket is not taken as part of it.
    const Case cases[] = {
        {"echo one;echo two\n", "one \ntwo \n"},
        {"echo \"one;two\"\n", "one;two \n"},
        {"echo a\necho b", "a \nb \n"},
        {"echo \"$dedicated\" $dedicated\n", "$dedicated 1 \n"},
        {"echo [$nosuchvar ]\n", "[ ] \n"},
        {"echo \"unmatched\n", "Line has unmatched quote, discarded.\n"},
        {"echo x\xc2y\n", "x y \n"},
        {"nosuchcommand arg\n", "Unknown command \"nosuchcommand\"\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Run(c.text), c.output) << c.text;
}

TEST_F(CmdTest, WaitLeavesTheRestForTheNextPass)
{
    EXPECT_EQ(Run("echo a;wait;echo b\n"), "a \n");
    // An empty Run adds no text, so the b can only come from what the wait left in the buffer.
    EXPECT_EQ(Run(""), "b \n");
}

TEST_F(CmdTest, LongLinesAreDiscarded)
{
    std::string line = "echo " + std::string(1100, 'x') + "\n";
    EXPECT_EQ(Run(line), "Line exceeded 1024 chars, discarded.\n");

    // expansion that grows past the limit
    Cvar_Set("big", std::string(600, 'b').c_str());
    // The line is short as typed and one copy of the variable would fit; two make 5 + 600 + 1 +
    // 600 = 1206 characters, past the limit.
    EXPECT_EQ(Run("echo $big $big\n"), "Expanded line exceeded 1024 chars, discarded.\n");

    // a variable that expands to its own reference loops
    Cvar_Set("loop", "$loop");
    // Each expansion yields the same text, so the line never grows and the length limit cannot
    // stop it; a separate loop check has to.
    EXPECT_EQ(Run("echo $loop\n"), "Macro expansion loop, discarded.\n");
}

TEST_F(CmdTest, TokeniserLimits)
{
    std::string line = "cmd";
    for (int i = 0; i < 90; i++)
        line += " a" + std::to_string(i);
    Cmd_TokenizeString(line.c_str(), false);
    // The line has 91 words and the first 80 are kept. The command is word 0 and a0 is word 1, so
    // the last one kept, word 79, is a78.
    EXPECT_EQ(Cmd_Argc(), 80);
    EXPECT_STREQ(Cmd_Argv(79), "a78");
    EXPECT_STREQ(Cmd_Argv(80), "");
    EXPECT_STREQ(Cmd_Argv(-1), "");

    Cmd_TokenizeString("say  hello   \"big world\"  \t", false);
    EXPECT_EQ(Cmd_Argc(), 3);
    // Cmd_Args gives the text after the command as typed, with inner spaces and quotes but without
    // the trailing blanks, while Cmd_Argv strips the quotes.
    EXPECT_STREQ(Cmd_Args(), "hello   \"big world\"");
    EXPECT_STREQ(Cmd_Argv(2), "big world");

    // a newline ends the line
    Cmd_TokenizeString("one two\nthree", false);
    EXPECT_EQ(Cmd_Argc(), 2);
}

TEST_F(CmdTest, LongWordsHaveTheirOwnBoundAndOrdinaryWordsKeepTheirs)
{
    const struct {
        const char *what;
        bool        long_words;
        size_t      length;
        bool        kept;
    } cases[] = {
        {"ordinary word of 127", false, 127, true}, {"ordinary word of 128", false, 128, false},
        {"long word of 128", true, 128, true},      {"long word of 511", true, 511, true},
        {"long word of 512", true, 512, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string word(c.length, 'w');
        std::string line = "connect 51 \"" + word + "\" tail";
        if (c.long_words)
            Cmd_TokenizeLongWords(line.c_str(), MAX_INFO_STRING);
        else
            Cmd_TokenizeString(line.c_str(), false);
        ASSERT_EQ(Cmd_Argc(), 4);
        // A word that is too long becomes an empty argument instead of being dropped, so the words
        // after it keep their positions and tail is still argument 3.
        EXPECT_EQ(Cmd_Argv(2), c.kept ? word : std::string());
        EXPECT_STREQ(Cmd_Argv(3), "tail");
    }
}

TEST_F(CmdTest, Aliases)
{
    EXPECT_EQ(Run("alias greet \"echo hi\"\ngreet\n"), "hi \n");
    // Defining an alias again replaces its text, and unquoted words are joined into one command.
    EXPECT_EQ(Run("alias greet echo bye\ngreet\n"), "bye \n");
    EXPECT_EQ(Run("alias " + std::string(32, 'n') + " echo\n"), "Alias name is too long\n");

    std::string out = Run("alias self self\nself\n");
    EXPECT_EQ(out, "ALIAS_LOOP_COUNT\n");

    // two self references: every further expansion of the pass refuses
    out = Run("alias twice \"twice;twice\"\ntwice\n");
    // Only the presence of the message is checked, because the doubling alias can make it appear
    // more than once.
    EXPECT_NE(out.find("ALIAS_LOOP_COUNT\n"), std::string::npos);

    out = Run("alias\n");
    EXPECT_NE(out.find("Current alias commands:\n"), std::string::npos);
    EXPECT_NE(out.find("greet : echo bye\n"), std::string::npos);
}

TEST_F(CmdTest, BufferOverflowIsReportedNotFatal)
{
    // Static so that the lambda can count without a capture.
    static int lines;
    Cmd_AddCommand("count_line", [] { lines++; });
    const std::string line = "count_line\n";  // 11 bytes
    int               queued = 0;
    // Stops after 741 lines, or 8151 bytes, which leaves about 40 bytes of the 8192. The 100 and
    // 60 blanks below are then too long, but one more 11-byte line still fits.
    while ((queued + 1) * static_cast<int>(line.size()) < 8192 - 40) {
        Cbuf_AddText(line.c_str());
        queued++;
    }
    {
        Capture cap;
        Cbuf_AddText(std::string(100, ' ').c_str());
        EXPECT_EQ(cap.Text(), "Cbuf_AddText: overflow\n");
    }
    {
        // a long exec while text is pending: refused, the pending text kept
        Capture cap;
        Cbuf_InsertText(std::string(60, ' ').c_str());
        EXPECT_EQ(cap.Text(), "Cbuf_InsertText: overflow\n");
    }
    Cbuf_InsertText("count_line");
    Cbuf_Execute();
    // The queued lines plus the inserted one all ran, so neither refused call damaged the pending
    // text.
    EXPECT_EQ(lines, queued + 1);
}

TEST_F(CmdTest, ExecFindsUserAndGlobalScripts)
{
    nvtest::WriteFile(home / ".tarn/nightveil/mine.cfg", "echo from user\n");
    nvtest::WriteFile(data / "base/global.cfg", "echo from data");
    std::string out = Run("exec mine.cfg\n");
    // A user script is announced by its full path, a script from the data directory by the word
    // global and its bare name.
    EXPECT_NE(out.find("Executing " + (home / ".tarn/nightveil/mine.cfg").string() + "\n"), std::string::npos);
    EXPECT_NE(out.find("from user \n"), std::string::npos);

    out = Run("exec global.cfg;echo after\n");
    EXPECT_NE(out.find("Executing global global.cfg\n"), std::string::npos);
    // the script runs before the rest of the line
    EXPECT_LT(out.find("from data"), out.find("after"));

    out = Run("exec nothere.cfg\n");
    EXPECT_NE(out.find("Could not find"), std::string::npos);
    EXPECT_NE(out.find("Unable to exec nothere.cfg\n"), std::string::npos);

    EXPECT_EQ(Run("exec\n"), "exec <filename> : execute a script file\n");
}

TEST_F(CmdTest, SelfExecutingScriptEnds)
{
    // Each run puts the same exec back into the buffer, so without a limit the pass would never
    // end.
    nvtest::WriteFile(home / ".tarn/nightveil/loop.cfg", "exec loop.cfg\n");
    std::string out = Run("exec loop.cfg\n");
    EXPECT_NE(out.find("Exec loop, loop.cfg discarded.\n"), std::string::npos);
}

TEST_F(CmdTest, Registration)
{
    static int calls;
    Cmd_AddCommand("mycmd", [] { calls++; });
    EXPECT_TRUE(Cmd_Exists("mycmd"));
    EXPECT_FALSE(Cmd_Exists("MYCMD"));
    Run("MyCmd\n");  // execution ignores case
    EXPECT_EQ(calls, 1);

    Capture cap;
    Cmd_AddCommand("mycmd", [] {});
    Cmd_AddCommand("dedicated", [] {});
    Cmd_RemoveCommand("neverthere");
    // A second definition is refused, as is a command named like an existing variable. Removing an
    // unknown name only prints a message.
    EXPECT_EQ(cap.Text(), "Cmd_AddCommand: mycmd already defined\n"
                          "Cmd_AddCommand: dedicated already defined as a var\n"
                          "Cmd_RemoveCommand: neverthere not added\n");
    Cmd_RemoveCommand("mycmd");
    EXPECT_FALSE(Cmd_Exists("mycmd"));
}

TEST_F(CmdTest, Completion)
{
    Cmd_AddCommand("zzfirst", [] {});
    Cmd_AddCommand("zzsecond", [] {});
    Run("alias zzalias echo\n");
    EXPECT_EQ(Cmd_CompleteCommand(""), nullptr);
    EXPECT_STREQ(Cmd_CompleteCommand("zzfirst"), "zzfirst");
    EXPECT_STREQ(Cmd_CompleteCommand("zzalias"), "zzalias");
    EXPECT_STREQ(Cmd_CompleteCommand("zz"), "zzsecond");  // newest first
    // The search resumes after the name given. Commands come first, newest to oldest, then
    // aliases; a name that is not in the list ends it with null.
    EXPECT_STREQ(Cmd_CompleteCommandNext("zz", "zzsecond"), "zzfirst");
    EXPECT_STREQ(Cmd_CompleteCommandNext("zz", "zzfirst"), "zzalias");
    EXPECT_EQ(Cmd_CompleteCommandNext("zz", "nosuch"), nullptr);
}

TEST_F(CmdTest, ExecuteTextModes)
{
    Capture cap;
    Cbuf_AddText("echo second\n");
    Cbuf_ExecuteText(EXEC_INSERT, "echo first");
    Cbuf_ExecuteText(EXEC_APPEND, "echo third\n");
    Cbuf_ExecuteText(EXEC_NOW, "echo now");
    Cbuf_Execute();
    // EXEC_NOW runs inside the call, ahead of everything queued. The inserted text has no newline
    // of its own, yet it stays a separate line from the one it was put before.
    EXPECT_EQ(cap.Text(), "now \nfirst \nsecond \nthird \n");
}

TEST_F(CmdTest, DeferBuffer)
{
    Capture cap;
    Cbuf_AddText("echo later\n");
    // Takes the pending text out of the buffer, so the first Execute finds nothing to run until
    // the text is put back.
    Cbuf_CopyToDefer();
    Cbuf_Execute();
    EXPECT_EQ(cap.Text(), "");
    Cbuf_InsertFromDefer();
    Cbuf_Execute();
    EXPECT_EQ(cap.Text(), "later \n");
}

// Does not start the engine in SetUp, because the test has to pass its own command line.
class CmdLineTest : public nvtest::EngineTest {};

TEST_F(CmdLineTest, EarlyAndLateCommands)
{
    StartEngine({"+set", "zzvar", "42", "+echo", "late", "one", "+echo", "x-y"});
    // Read before the buffer is executed, so the value must have been set during startup.
    EXPECT_EQ(Cvar_VariableValue("zzvar"), 42);
    // "+set" pairs were taken out; the late pass queued the other commands,
    // and a "-" ends a command
    Capture cap;
    Cbuf_Execute();
    EXPECT_EQ(cap.Text(), "late one \nx \n");
}

}  // namespace
