// Key names, the binding tables and their trip through config.cfg, and the
// routing of key events to bindings, double taps and the console line.
#include "client_fixture.h"

#include <fstream>
#include <sstream>

using nvtest::ClientTest;
using ClientKeys = nvtest::ClientTest;

namespace {

std::string probe_log;
// Logs the command's name, a space and its arguments, one line per run. Without arguments the
// space remains, which is why a bare "tapped" is logged as "tapped ".
void        Probe() { probe_log += std::string(Cmd_Argv(0)) + " " + Cmd_Args() + "\n"; }

}  // namespace

TEST_F(ClientKeys, KeyNamesReadBothWays)
{
    Start();
    // Key words are found in any case and written back in one fixed spelling, while single letters
    // keep their case: 'q' and 'Q' are different keys. Characters with a meaning in command text,
    // such as the semicolon, the quote and the dollar sign, are written as words so that a written
    // bind line can be read back.
    struct name_s {
        const char *name;
        int         key;
        const char *written;  // what Key_KeynumToString gives back
    } cases[] = {
        {"q", 'q', "q"},
        {"Q", 'Q', "Q"},
        {"ENTER", K_ENTER, "Enter"},
        {"kp_enter", K_KP_ENTER, "Kp_Enter"},
        {"Semicolon", ';', "Semicolon"},
        {"DoubleQuote", '"', "DoubleQuote"},
        {"Dollar", '$', "Dollar"},
        {"MWheelUp", K_MWHEELUP, "MWheelUp"},
        {"]", ']', "]"},
        {"`", '`', "`"},
    };
    for (const name_s &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Key_StringToKeynum(c.name), c.key);
        EXPECT_STREQ(Key_KeynumToString(c.key), c.written);
    }
    // Empty, null and unknown names all give -1, and Key_KeynumToString in turn accepts -1. A
    // number in range that has no name gets a different text.
    EXPECT_EQ(Key_StringToKeynum(""), -1);
    EXPECT_EQ(Key_StringToKeynum(nullptr), -1);
    EXPECT_EQ(Key_StringToKeynum("NoSuchKey"), -1);
    EXPECT_STREQ(Key_KeynumToString(-1), "<KEY NOT FOUND>");
    EXPECT_STREQ(Key_KeynumToString(1), "<UNKNOWN KEYNUM>");
}

TEST_F(ClientKeys, BindingsComeBackFromConfigCfgAsTheyWere)
{
    Start();
    // The texts hold characters the command reader treats specially: quotes, semicolons,
    // backslashes and the dollar sign. Each must come back as text, neither split, expanded nor
    // run.
    struct binding_s {
        const char *what;
        int         key;
        const char *text;
        bool        double_tap;
    } cases[] = {
        {"a plain command", 'x', "quit", false},
        {"two commands", K_F1, "say hello; echo two", false},
        {"a double quote inside", 'q', "say a\"b", false},
        {"quotes around a command separator", 'j', "say \"x\"; set injected 1; \"", false},
        {"a backslash and a quote", 'k', "echo \\q \\\\ \"", false},
        {"a variable name", 'v', "echo $name", false},
        {"the double-quote key", '"', "echo quote key", false},
        {"the semicolon key", ';', "echo semicolon key", false},
        {"the dollar key", '$', "echo dollar key", false},
        {"a double tap with a quote", 'w', "say \"twice\"", true},
        {"a double tap", K_MOUSE1, "+defend", true},
    };
    for (const binding_s &c : cases)
        (c.double_tap ? Key_SetBinding_Double : Key_SetBinding)(c.key, c.text);
    CL_WriteConfiguration();

    Run("unbindall\n");
    // Both tables must be empty first, or bindings left in memory would pass for ones read from
    // the file.
    for (const binding_s &c : cases)
        EXPECT_FALSE((c.double_tap ? keybindings_double : keybindings)[c.key][0]) << c.what;
    // The binding of 'j' contains "set injected 1". If its quotes ended the string early, that
    // part would run during exec and change this variable, so it starts at 0.
    Cvar_Get("injected", "0", 0);
    std::string out = Run("exec config.cfg\n");

    for (const binding_s &c : cases) {
        SCOPED_TRACE(c.what);
        const char *got = (c.double_tap ? keybindings_double : keybindings)[c.key];
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, c.text) << out;
    }
    EXPECT_EQ(Cvar_VariableValue("injected"), 0) << "a binding's text ran while the file was read";
}

TEST_F(ClientKeys, BindCommandsReportAndChangeBindings)
{
    Start();
    // The steps build on each other. A key never bound is reported as "not bound", but after
    // unbind it holds an empty string and is shown as such. An empty expected text is found in any
    // output, so those steps are run only for their effect.
    struct step_s {
        const char *command;
        const char *printed;
    } steps[] = {
        {"bind\n", "bind <key> [command] : attach a command to a key"},
        {"bind nokey quit\n", "\"nokey\" isn't a valid key"},
        {"bind x\n", "\"x\" is not bound"},
        {"bind x say hello there\n", ""},
        {"bind x\n", "\"x\" = \"say hello there\""},
        {"bindlist\n", "x \"say hello there\""},
        {"unbind x\n", ""},
        {"bind x\n", "\"x\" = \"\""},
        {"unbind\n", "unbind <key> : remove commands from a key"},
        {"bind_double y echo twice\n", ""},
        {"bindlist_double\n", "y \"echo twice\""},
    };
    for (const step_s &s : steps) {
        SCOPED_TRACE(s.command);
        std::string out = Run(s.command);
        EXPECT_NE(out.find(s.printed), std::string::npos) << out;
    }
}

TEST_F(ClientKeys, KeyEventsRunTheBindingAndTheDoubleTapBinding)
{
    Start();
    // A binding that starts with "+" gets the key number and time added, and the release runs the
    // same name with "-". Both halves are registered so that the log shows each one.
    Cmd_AddCommand("+probe", Probe);
    Cmd_AddCommand("-probe", Probe);
    Cmd_AddCommand("tapped", Probe);
    Key_SetBinding(K_F5, "+probe");
    Key_SetBinding_Double(K_F6, "tapped");
    // F6 carries both kinds of binding, so the time since its last release alone decides which one
    // runs.
    Key_SetBinding(K_F6, "+probe");

    struct event_s {
        int         key;
        bool        down;
        unsigned    time;
        // The expected log of this one event, empty if nothing may run. 139 and 140 are the key
        // numbers of F5 and F6. A press is a double tap when less than 100 ms have passed since
        // the release: 2149 - 2050 = 99 is one, 2260 - 2160 = 100 is not.
        const char *queued;
    } events[] = {
        {K_F5, true, 1000, "+probe 139 1000\n"},
        {K_F5, true, 1010, ""},  // auto-repeat is dropped
        {K_F5, false, 1050, "-probe 139 1050\n"},
        {K_F6, true, 2000, "+probe 140 2000\n"},
        {K_F6, false, 2050, "-probe 140 2050\n"},
        {K_F6, true, 2149, "tapped \n"},          // 99 ms after the release
        {K_F6, false, 2160, ""},                  // the double-tap text has no "-" half
        {K_F6, true, 2260, "+probe 140 2260\n"},  // exactly 100 ms: not a tap
        {K_F6, false, 2500, "-probe 140 2500\n"},
    };
    for (const event_s &e : events) {
        SCOPED_TRACE(testing::Message() << "key " << e.key << (e.down ? " down at " : " up at ") << e.time);
        probe_log.clear();
        Key_Event(e.key, e.down, e.time);
        // Key_Event only puts the command text in the buffer; the probe is not called until the
        // buffer is executed.
        Cbuf_Execute();
        EXPECT_EQ(probe_log, e.queued);
    }
}

TEST_F(ClientKeys, ClearingStatesReleasesHeldKeysAtTimeZero)
{
    Start();
    Cmd_AddCommand("+probe", Probe);
    Cmd_AddCommand("-probe", Probe);
    Key_SetBinding(K_F5, "+probe");
    Key_Event(K_F5, true, 500);
    Cbuf_Execute();
    // Drops the line logged by the press, so that what follows comes from Key_ClearStates alone.
    probe_log.clear();
    Key_ClearStates();
    Cbuf_Execute();
    // There is no real event behind this release, so it carries the time 0 and not the 500 of the
    // press.
    EXPECT_EQ(probe_log, "-probe 139 0\n");
    EXPECT_EQ(anykeydown, 0);
}

TEST_F(ClientKeys, TypedConsoleLinesRun)
{
    Start();
    cls.key_dest = key_console;
    // Each letter is let go before the next, because a second press of a key still down counts as
    // auto-repeat, and "e" occurs three times in this line.
    for (char c : std::string("/echo typed line"))
        Key_Event(static_cast<unsigned char>(c), true, 0), Key_Event(static_cast<unsigned char>(c), false, 0);
    // Enter has not been pressed yet; this output is replaced by that of the second Run, the one
    // that is checked.
    std::string out = Run("");
    Key_Event(K_ENTER, true, 0);
    out = Run("");
    EXPECT_NE(out.find("typed line"), std::string::npos) << out;
    // Enter moves on to a new edit line that holds nothing but the prompt.
    EXPECT_STREQ(key_lines[edit_line], ">");
}

TEST_F(ClientKeys, ChatTextIsSaidNotRun)
{
    Start();
    Cvar_Get("chat_marker", "0", 0);
    cls.key_dest = key_message;
    // Placed between quotes in a say command as it stands, this text would close the string after
    // "hi" and run the set command behind it. The marker shows whether that happened.
    for (char c : std::string("hi\"; set chat_marker 1; \""))
        Key_Event(static_cast<unsigned char>(c), true, 0), Key_Event(static_cast<unsigned char>(c), false, 0);
    Key_Event(K_ENTER, true, 0);
    std::string out = Run("");
    EXPECT_EQ(Cvar_VariableValue("chat_marker"), 0) << out;
    // The client has no server here, so this message shows that the line took the way of text
    // meant for the server.
    EXPECT_NE(out.find("Can't \"cmd\", not connected"), std::string::npos) << out;
    // Sending also ends the chat entry: keys go back to the game, and the buffer is empty for the
    // next message.
    EXPECT_EQ(cls.key_dest, key_game);
    EXPECT_STREQ(chat_buffer, "");
}
