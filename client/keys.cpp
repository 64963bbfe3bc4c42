// Keys: their names, the three binding tables, routing of every key event to
// the console line, the chat line, the menus or the bindings, the console
// line editor with history and completion, and the bind lines of the
// configuration, written so that reading them back gives the same bindings.
#include "cl_local.h"
#include "console.h"

#include <cstring>
#include <string>

// Takes key presses and releases and turns them into typed text, menu input or command text.
// Key_Event is the centre: it filters repeats, handles the console and Escape keys itself, then
// sends a press to Key_Console, Key_Message, M_Keydown or the bindings, depending on cls.key_dest.
// Releases skip that choice and go to the bindings, so that a "+" command gets its "-" even if a
// menu opened in between. Three parallel tables hold the plain, double-tap and command-key
// bindings, and marks per key remember which one a press used. Key_Init must run first, as it sets
// the prompts and the shift and routing tables.
char    *keybindings[K_MAX_KEYS];
char    *keybindings_double[K_MAX_KEYS];
char    *keybindings_command[K_MAX_KEYS];
// Indexed by the unshifted key number. The console key and Escape are never marked here, because
// Key_Event returns before it gets that far.
qboolean keydown[K_MAX_KEYS];
// Keys held at the moment; repeats of a held key are not counted again.
int      anykeydown;
qboolean cmd_down;
// Set to -1 to catch a key: the next press is stored here instead of being routed.
int      key_waiting;
// The edit line and its history in one ring of 32. Character 0 of each line is the prompt, so a
// line is empty when its character 1 is zero.
char     key_lines[32][256];
int      edit_line;
// Where the next character goes, 1 to 255. It is also the end of the text, as there is no editing
// in the middle.
int      key_linepos;
char     chat_buffer[256];
qboolean chat_team;

namespace {

// Presses since the last release; 1 means a fresh press.
int      key_repeats[K_MAX_KEYS];
// Keys the console line takes; others run their bindings even while the console is open.
qboolean consolekeys[K_MAX_KEYS];
// Keys that run their bindings even while a menu is open.
qboolean menubound[K_MAX_KEYS];
int      keyshift[K_MAX_KEYS];
// Time of the last release, from which a double tap is measured.
unsigned key_time[K_MAX_KEYS];
// The press came as a double tap, so the release has to use the same table even if it comes late.
qboolean key_tapstate[K_MAX_KEYS];
// The press ran its command-key binding; the release must do so too, whether or not the command
// key is still down.
qboolean key_cmdstate[K_MAX_KEYS];
qboolean shift_down;
// The line last recalled; equal to edit_line when not browsing.
int      history_line;
int      chat_bufferlen;
// What was typed before the first Tab. The line itself is replaced by each match, so later Tabs
// need this copy to search with.
char     keymatch_part[256];
char     keymatch_last[256];
qboolean key_wastab;
qboolean keymatch_wascmd;

// The last of the 256 bytes is left for the terminator.
constexpr int MAX_LINE = 255;
constexpr int MAX_CHAT = 254;
constexpr int MAX_BINDING = 1023;

struct keyname_s {
    const char *name;
    int         keynum;
};

// "Semicolon", "DoubleQuote" and "Dollar" name the keys whose character would
// split, quote or expand a configuration line.
const keyname_s keynames[] = {
    {"Tab", K_TAB},
    {"Enter", K_ENTER},
    {"Escape", K_ESCAPE},
    {"Space", K_SPACE},
    {"Backspace", K_BACKSPACE},
    {"UpArrow", K_UPARROW},
    {"DownArrow", K_DOWNARROW},
    {"LeftArrow", K_LEFTARROW},
    {"RightArrow", K_RIGHTARROW},
    {"Alt", K_ALT},
    {"Ctrl", K_CTRL},
    {"Shift", K_SHIFT},
    {"F1", K_F1},
    {"F2", K_F2},
    {"F3", K_F3},
    {"F4", K_F4},
    {"F5", K_F5},
    {"F6", K_F6},
    {"F7", K_F7},
    {"F8", K_F8},
    {"F9", K_F9},
    {"F10", K_F10},
    {"F11", K_F11},
    {"F12", K_F12},
    {"Ins", K_INS},
    {"Del", K_DEL},
    {"PgDn", K_PGDN},
    {"PgUp", K_PGUP},
    {"Home", K_HOME},
    {"End", K_END},
    {"Mouse1", K_MOUSE1},
    {"Mouse2", K_MOUSE2},
    {"Mouse3", K_MOUSE3},
    {"Joy1", 203},
    {"Joy2", 204},
    {"Joy3", 205},
    {"Joy4", 206},
    {"Joy5", 207},
    {"Joy6", 208},
    {"Joy7", 209},
    {"Joy8", 210},
    {"Joy9", 211},
    {"Joy10", 212},
    {"Hat_Up", 213},
    {"Hat_Right", 214},
    {"Hat_Down", 215},
    {"Hat_Left", 216},
    {"Aux1", 217},
    {"Aux2", 218},
    {"Aux3", 219},
    {"Aux4", 220},
    {"Aux5", 221},
    {"Aux6", 222},
    {"Aux7", 223},
    {"Aux8", 224},
    {"Aux9", 225},
    {"Aux10", 226},
    {"Aux11", 227},
    {"Aux12", 228},
    {"Aux13", 229},
    {"Aux14", 230},
    {"Aux15", 231},
    {"Aux16", 232},
    {"Aux17", 233},
    {"Aux18", 234},
    {"Aux19", 235},
    {"Aux20", 236},
    {"Aux21", 237},
    {"Aux22", 238},
    {"Aux23", 239},
    {"Aux24", 240},
    {"Aux25", 241},
    {"Aux26", 242},
    {"Aux27", 243},
    {"Aux28", 244},
    {"Aux29", 245},
    {"Aux30", 246},
    {"Aux31", 247},
    {"Aux32", 248},
    {"Kp_Home", K_KP_HOME},
    {"Kp_Up", K_KP_UPARROW},
    {"Kp_PgUp", K_KP_PGUP},
    {"Kp_Left", K_KP_LEFTARROW},
    {"Kp_5", K_KP_5},
    {"Kp_Right", K_KP_RIGHTARROW},
    {"Kp_End", K_KP_END},
    {"Kp_Down", K_KP_DOWNARROW},
    {"Kp_PgDn", K_KP_PGDN},
    {"Kp_Enter", K_KP_ENTER},
    {"Kp_Ins", K_KP_INS},
    {"Kp_Del", K_KP_DEL},
    {"Kp_Slash", K_KP_SLASH},
    {"Kp_Minus", K_KP_MINUS},
    {"Kp_Plus", K_KP_PLUS},
    {"Kp_NumLock", K_KP_NUMLOCK},
    {"MWheelUp", K_MWHEELUP},
    {"MWheelDown", K_MWHEELDOWN},
    {"Pause", K_PAUSE},
    {"Semicolon", ';'},
    {"DoubleQuote", '"'},
    {"Dollar", '$'},
};

// Null means never set and "" means unbound again; both count as no binding.
bool Bound(const char *b) { return b && b[0]; }

// The table owns its strings. The old one is freed before the new one is copied, so binding must
// not point at the entry being replaced. A null binding is stored as an empty string.
void SetInTable(char **table, int keynum, const char *binding)
{
    if (keynum < 0 || keynum >= K_MAX_KEYS)
        return;
    if (table[keynum])
        Z_Free(table[keynum]);
    table[keynum] = CopyString(binding ? binding : "");
}

// ---------------------------------------------------------------------------
// The binding commands, one table row per binding table

// A binding with a double quote travels in configuration files as an
// escaped text: \q for the quote and \\ for a backslash, since nothing in a
// command line can quote a quote.
std::string Escape(const char *s)
{
    // For example, say "hi" becomes say \qhi\q. Backslashes are doubled so that a \q in the
    // original text is not taken for a quote on the way back.
    std::string out;
    for (; *s; s++) {
        if (*s == '"')
            out += "\\q";
        else if (*s == '\\')
            out += "\\\\";
        else
            out += *s;
    }
    return out;
}

std::string Unescape(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        // Pairs are used up from left to right, which is why i skips the second character: \\q
        // gives \q, not a backslash and a quote. A backslash before anything else, or at the end,
        // stays as it is.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'q' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'q' ? '"' : '\\';
            i++;
        } else {
            out += s[i];
        }
    }
    return out;
}

struct bindtable_s {
    char      **table;
    const char *bind_usage;
    const char *unbind_usage;
    // WriteTable needs a word here, so it must not be given a row without one.
    const char *config_word;  // written to configuration files, or none
};

// The command handlers below pick rows by number, so the order is fixed: plain, double tap,
// command key.
const bindtable_s bind_tables[] = {
    {keybindings, "bind <key> [command] : attach a command to a key\n", "unbind <key> : remove commands from a key\n",
     "bind"},
    {keybindings_double, "bind_double <key> [command] : attach a command to a double tapped key\n",
     "unbind_double <key> : remove commands from a double tapped key\n", "bind_double"},
    {keybindings_command, "bind_command <key> [command] : attach a command to a command altered key\n",
     "unbind_command <key> : remove commands from a command altered key\n", nullptr},
};

void Bind(const bindtable_s &t, bool escaped)
{
    int c = Cmd_Argc();
    if (c < 2) {
        Com_Printf("%s", t.bind_usage);
        return;
    }
    int b = Key_StringToKeynum(Cmd_Argv(1));
    if (b == -1) {
        Com_Printf("\"%s\" isn't a valid key\n", Cmd_Argv(1));
        return;
    }
    // With the key alone the binding is shown. A key that was bound and then unbound shows an
    // empty text, as only a null entry counts as not bound here.
    if (c == 2) {
        if (t.table[b])
            Com_Printf("\"%s\" = \"%s\"\n", Cmd_Argv(1), t.table[b]);
        else
            Com_Printf("\"%s\" is not bound\n", Cmd_Argv(1));
        return;
    }
    std::string cmd;
    // The words are joined again with single spaces, so extra spaces between unquoted words are
    // lost.
    for (int i = 2; i < c; i++) {
        if (i > 2)
            cmd += ' ';
        cmd += Cmd_Argv(i);
    }
    if (escaped)
        cmd = Unescape(cmd);
    if (cmd.size() > MAX_BINDING)
        cmd.resize(MAX_BINDING);
    SetInTable(t.table, b, cmd.c_str());
}

void Unbind(const bindtable_s &t)
{
    if (Cmd_Argc() != 2) {
        Com_Printf("%s", t.unbind_usage);
        return;
    }
    int b = Key_StringToKeynum(Cmd_Argv(1));
    if (b == -1) {
        Com_Printf("\"%s\" isn't a valid key\n", Cmd_Argv(1));
        return;
    }
    SetInTable(t.table, b, "");
}

void UnbindAll(char **table)
{
    // Entries never set stay null, which saves an allocation for each unused key.
    for (int i = 0; i < K_MAX_KEYS; i++)
        if (table[i])
            SetInTable(table, i, "");
}

void BindList(char **table)
{
    for (int i = 0; i < K_MAX_KEYS; i++)
        if (Bound(table[i]))
            Com_Printf("%s \"%s\"\n", Key_KeynumToString(i), table[i]);
}

void WriteTable(FILE *f, const bindtable_s &t)
{
    for (int i = 0; i < K_MAX_KEYS; i++) {
        const char *b = t.table[i];
        if (!Bound(b))
            continue;
        const char *name = Key_KeynumToString(i);
        // A key is written only if its name reads back as the same number, which leaves out keys
        // without a name. A line break in the binding would split the configuration line and run
        // the rest as a command.
        if (Key_StringToKeynum(name) != i || strpbrk(b, "\r\n")) {
            Com_Printf("Binding of key %i cannot be written, left out.\n", i);
            continue;
        }
        // Only a binding with a quote takes the escaped form. One with just backslashes is written
        // as it stands and read by the plain command, which does not unescape.
        if (strchr(b, '"'))
            fprintf(f, "%s_escaped %s \"%s\"\n", t.config_word, name, Escape(b).c_str());
        else
            fprintf(f, "%s %s \"%s\"\n", t.config_word, name, b);
    }
}

void Key_Bind_f() { Bind(bind_tables[0], false); }
void Key_Unbind_f() { Unbind(bind_tables[0]); }
// The command-key table is left alone; unbindall_command clears that one.
void Key_Unbindall_f()
{
    UnbindAll(keybindings);
    UnbindAll(keybindings_double);
}
void Key_Bindlist_f() { BindList(keybindings); }
void Key_Bind_Double_f() { Bind(bind_tables[1], false); }
void Key_Unbind_Double_f() { Unbind(bind_tables[1]); }
void Key_Bindlist_Double_f() { BindList(keybindings_double); }
void Key_Bind_Command_f() { Bind(bind_tables[2], false); }
void Key_Unbind_Command_f() { Unbind(bind_tables[2]); }
void Key_Unbindall_Command_f() { UnbindAll(keybindings_command); }
void Key_Bindlist_Command_f() { BindList(keybindings_command); }
void Key_Bind_Escaped_f() { Bind(bind_tables[0], true); }
void Key_Bind_Double_Escaped_f() { Bind(bind_tables[1], true); }

// ---------------------------------------------------------------------------
// Line editors

bool CanRepeat(int key)
{
    // Holding any other key acts once per press. Left and right repeat only in menus.
    switch (key) {
    case K_BACKSPACE:
    case K_PAUSE:
    case K_PGUP:
    case K_PGDN:
    case K_KP_PGUP:
    case K_KP_PGDN:
        return true;
    case K_LEFTARROW:
    case K_RIGHTARROW:
    case K_KP_LEFTARROW:
    case K_KP_RIGHTARROW:
        return cls.key_dest == key_menu;
    default:
        return false;
    }
}

void CompleteCommand()
{
    // Skips the prompt and one slash, so that "/ma" and "ma" complete alike.
    const char *s = key_lines[edit_line] + 1;
    if (*s == '\\' || *s == '/')
        s++;
    const char *match = nullptr;
    // The first Tab looks among the commands, then among the cvars. It also fixes the text that
    // all following Tabs search for.
    if (!key_wastab) {
        Q_strncpyz(keymatch_part, s, sizeof(keymatch_part));
        match = Cmd_CompleteCommand(keymatch_part);
        keymatch_wascmd = true;
        if (!match) {
            match = Cvar_CompleteVariable(keymatch_part);
            keymatch_wascmd = false;
        }
    } else if (keymatch_wascmd) {
        // Further Tabs go on after the last match. When the commands run out the cvars follow from
        // their start, and if there are none the commands begin again.
        match = Cmd_CompleteCommandNext(keymatch_part, keymatch_last);
        if (!match) {
            match = Cvar_CompleteVariableNext(keymatch_part, nullptr);
            keymatch_wascmd = false;
        }
        if (!match) {
            match = Cmd_CompleteCommand(keymatch_part);
            keymatch_wascmd = true;
        }
    } else {
        // After the last cvar the round starts again with the commands, or with the cvars if no
        // command matches.
        match = Cvar_CompleteVariableNext(keymatch_part, keymatch_last);
        if (!match) {
            match = Cmd_CompleteCommand(keymatch_part);
            keymatch_wascmd = true;
        }
        if (!match) {
            match = Cvar_CompleteVariable(keymatch_part);
            keymatch_wascmd = false;
        }
    }
    if (!match)
        return;
    // The slash marks the line as a command and the space lets the player go on with arguments.
    // The full line is rebuilt, so anything typed after the matched word is replaced.
    std::string line = std::string(">/") + match + " ";
    Q_strncpyz(key_lines[edit_line], line.c_str(), sizeof(key_lines[edit_line]));
    key_linepos = static_cast<int>(strlen(key_lines[edit_line]));
    Q_strncpyz(keymatch_last, match, sizeof(keymatch_last));
    key_wastab = true;
}

void RecallLine(int line)
{
    // A copy, so editing a recalled line leaves the history as it was. The line must not be
    // edit_line itself, as memcpy does not allow overlap; the callers see to that.
    memcpy(key_lines[edit_line], key_lines[line], sizeof(key_lines[edit_line]));
    key_linepos = static_cast<int>(strlen(key_lines[edit_line]));
}

void Key_Console(int key)
{
    static const struct {
        int  key;
        char c;
    } keypad[] = {
        {K_KP_SLASH, '/'},     {K_KP_MINUS, '-'},     {K_KP_PLUS, '+'}, {K_KP_HOME, '7'},       {K_KP_UPARROW, '8'},
        {K_KP_PGUP, '9'},      {K_KP_LEFTARROW, '4'}, {K_KP_5, '5'},    {K_KP_RIGHTARROW, '6'}, {K_KP_END, '1'},
        {K_KP_DOWNARROW, '2'}, {K_KP_PGDN, '3'},      {K_KP_INS, '0'},  {K_KP_DEL, '.'},
    };
    // The keypad types its digits and signs here, so Kp_PgUp gives a 9 and does not scroll.
    for (const auto &k : keypad)
        if (key == k.key)
            key = k.c;
    if (key == K_KP_ENTER)
        key = K_ENTER;

    bool ctrl = keydown[K_CTRL];
    if ((ctrl && (key == 'v' || key == 'V')) || (keydown[K_SHIFT] && key == K_INS)) {
        if (char *clip = Sys_GetClipboardData()) {
            // Only the text up to the first line break or backspace is pasted, so a paste cannot
            // enter a command by itself.
            size_t n = strcspn(clip, "\n\r\b");
            // At position 250 there is room for 5 characters; the rest of the clipboard text is
            // dropped.
            int    room = MAX_LINE - key_linepos;
            if (static_cast<int>(n) > room)
                n = room > 0 ? room : 0;
            memcpy(key_lines[edit_line] + key_linepos, clip, n);
            key_linepos += static_cast<int>(n);
            key_lines[edit_line][key_linepos] = 0;
            free(clip);
        }
        return;
    }
    if (ctrl && key == 'l') {
        Cbuf_AddText("clear\n");
        return;
    }
    if (key == K_ENTER) {
        // Skips the prompt and one leading slash; the slash is optional in the console.
        const char *text = key_lines[edit_line] + 1;
        if (*text == '\\' || *text == '/')
            text++;
        Cbuf_AddText(text);
        Cbuf_AddText("\n");
        Com_Printf("%s\n", key_lines[edit_line]);
        // The entered line stays behind as history. After 32 entries the ring comes round and the
        // oldest line is overwritten.
        edit_line = (edit_line + 1) & 31;
        history_line = edit_line;
        key_lines[edit_line][0] = '>';
        key_lines[edit_line][1] = 0;
        key_linepos = 1;
        // Redraws at once without a connection, so the entered line is seen before its command has
        // had its turn.
        if (cls.state == ca_disconnected)
            SCR_UpdateScreen();
        return;
    }
    if (key == K_TAB) {
        CompleteCommand();
        return;
    }
    // Any key that gets this far ends the round of completions, and the next Tab starts from the
    // line as it then is.
    key_wastab = false;

    // The left arrow deletes just like Backspace. At position 1 only the prompt is left, and it
    // stays.
    if (key == K_BACKSPACE || key == K_LEFTARROW || (ctrl && key == 'h')) {
        if (key_linepos > 1)
            key_linepos--;
        key_lines[edit_line][key_linepos] = 0;
        return;
    }
    if (key == K_UPARROW || (ctrl && key == 'p')) {
        // Walks back over empty lines. Coming round to edit_line means there is nothing older, and
        // then the slot after it, the oldest in the ring, is used.
        do {
            history_line = (history_line - 1) & 31;
        } while (history_line != edit_line && !key_lines[history_line][1]);
        if (history_line == edit_line)
            history_line = (edit_line + 1) & 31;
        RecallLine(history_line);
        return;
    }
    if (key == K_DOWNARROW || (ctrl && key == 'n')) {
        if (history_line == edit_line)
            return;
        do {
            history_line = (history_line + 1) & 31;
        } while (history_line != edit_line && !key_lines[history_line][1]);
        // Going past the newest entry gives an empty line to type in.
        if (history_line == edit_line) {
            key_lines[edit_line][0] = '>';
            key_lines[edit_line][1] = 0;
            key_linepos = 1;
        } else {
            RecallLine(history_line);
        }
        return;
    }
    // Has to come before the range test below, which would drop the scroll keys.
    if (Con_ScrollKey(key))
        return;
    // Only printable ASCII is typed; all other keys end here without effect.
    if (key < 32 || key > 126)
        return;
    if (key_linepos < MAX_LINE) {
        key_lines[edit_line][key_linepos++] = static_cast<char>(key);
        key_lines[edit_line][key_linepos] = 0;
    }
}

void Key_Message(int key)
{
    if (key == K_ENTER || key == K_KP_ENTER) {
        // a double quote would end the quoted text and let the rest run here
        std::string text = chat_buffer;
        for (char &c : text)
            if (c == '"')
                c = '\'';
        Cbuf_AddText(chat_team ? "say_team \"" : "say \"");
        Cbuf_AddText(text.c_str());
        Cbuf_AddText("\"\n");
    }
    // Enter and Escape both leave the chat and empty it; only Enter has sent the text above.
    if (key == K_ENTER || key == K_KP_ENTER || key == K_ESCAPE) {
        cls.key_dest = key_game;
        chat_bufferlen = 0;
        chat_buffer[0] = 0;
        return;
    }
    if (key == K_BACKSPACE) {
        if (chat_bufferlen)
            chat_buffer[--chat_bufferlen] = 0;
        return;
    }
    // Stops at 254 characters, so the terminator always fits in the 256 bytes.
    if (key < 32 || key > 126 || chat_bufferlen >= MAX_CHAT)
        return;
    chat_buffer[chat_bufferlen++] = static_cast<char>(key);
    chat_buffer[chat_bufferlen] = 0;
}

// The text a key's release runs, by its marks.
const char *ReleaseBinding(int key, bool tap)
{
    // The mark is taken off as it is read, so one press gives one release from this table. If the
    // command-key binding was removed meanwhile, the plain one is used.
    if (key_cmdstate[key]) {
        key_cmdstate[key] = false;
        return Bound(keybindings_command[key]) ? keybindings_command[key] : keybindings[key];
    }
    if (tap && Bound(keybindings_double[key]))
        return keybindings_double[key];
    return keybindings[key];
}

void QueueRelease(const char *text, int key, unsigned time)
{
    // Only "+" bindings have a release: "+forward" on key 119 at time 5000 queues "-forward 119
    // 5000". The key number lets the command tell apart two keys bound to the same action.
    if (text && text[0] == '+')
        Cbuf_AddText(va("-%s %i %u\n", text + 1, key, time));
}

}  // namespace

int Key_StringToKeynum(const char *str)
{
    if (!str || !str[0])
        return -1;
    // A single character is its own key number, with case kept: "a" is 97 and "A" is 65. Only the
    // longer names ignore case.
    if (!str[1])
        return static_cast<unsigned char>(str[0]);
    for (const keyname_s &k : keynames)
        if (!Q_stricmp(str, k.name))
            return k.keynum;
    return -1;
}

const char *Key_KeynumToString(int keynum)
{
    // Overwritten by the next call for a printable key, so the result must be used or copied
    // first.
    static char tinystr[2];
    if (keynum == -1)
        return "<KEY NOT FOUND>";
    // The three excluded characters get their names from the table instead: 59 gives "Semicolon",
    // which Key_StringToKeynum turns back into 59. Space is left out too and is written as
    // "Space".
    if (keynum > 32 && keynum < 127 && keynum != ';' && keynum != '"' && keynum != '$') {
        tinystr[0] = static_cast<char>(keynum);
        tinystr[1] = 0;
        return tinystr;
    }
    for (const keyname_s &k : keynames)
        if (keynum == k.keynum)
            return k.name;
    return "<UNKNOWN KEYNUM>";
}

void Key_SetBinding(int keynum, const char *binding) { SetInTable(keybindings, keynum, binding); }
void Key_SetBinding_Double(int keynum, const char *binding) { SetInTable(keybindings_double, keynum, binding); }
void Key_SetDoubleBinding(int keynum, const char *binding) { Key_SetBinding_Double(keynum, binding); }
void Key_SetBinding_Command(int keynum, const char *binding) { SetInTable(keybindings_command, keynum, binding); }

void Key_WriteBindings(FILE *f) { WriteTable(f, bind_tables[0]); }
void Key_WriteBindings_Double(FILE *f) { WriteTable(f, bind_tables[1]); }

void Key_Init()
{
    for (auto &line : key_lines) {
        line[0] = '>';
        line[1] = 0;
    }
    key_linepos = 1;

    for (int i = 32; i < 128; i++)
        consolekeys[i] = true;
    // Shift is in the list so that typing a capital in the console does not also run Shift's
    // binding.
    for (int k : {K_ENTER,   K_KP_ENTER,   K_TAB,       K_LEFTARROW,    K_KP_LEFTARROW, K_RIGHTARROW, K_KP_RIGHTARROW,
                  K_UPARROW, K_KP_UPARROW, K_DOWNARROW, K_KP_DOWNARROW, K_BACKSPACE,    K_HOME,       K_KP_HOME,
                  K_END,     K_KP_END,     K_PGUP,      K_KP_PGUP,      K_PGDN,         K_KP_PGDN,    K_SHIFT,
                  K_INS,     K_KP_INS,     K_KP_DEL,    K_KP_SLASH,     K_KP_PLUS,      K_KP_MINUS,   K_KP_5})
        consolekeys[k] = true;

    // Every key first shifts to itself; the letters and the US layout's signs then replace their
    // entries, so the order matters.
    for (int i = 0; i < K_MAX_KEYS; i++)
        keyshift[i] = i;
    for (int i = 'a'; i <= 'z'; i++)
        keyshift[i] = i - 'a' + 'A';
    static const char shifted[][2] = {{'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'}, {'5', '%'},  {'6', '^'},
                                      {'7', '&'}, {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'},  {'=', '+'},
                                      {',', '<'}, {'.', '>'}, {'/', '?'}, {';', ':'}, {'\'', '"'}, {'[', '{'},
                                      {']', '}'}, {'`', '~'}, {'\\', '|'}};
    for (const auto &s : shifted)
        keyshift[static_cast<unsigned char>(s[0])] = static_cast<unsigned char>(s[1]);

    // The function keys keep their bindings in menus. Escape is handled in Key_Event before this
    // table is looked at.
    menubound[K_ESCAPE] = true;
    for (int i = 0; i < 12; i++)
        menubound[K_F1 + i] = true;

    static const struct {
        const char *name;
        xcommand_t  function;
    } commands[] = {
        {"bind", Key_Bind_f},
        {"unbind", Key_Unbind_f},
        {"unbindall", Key_Unbindall_f},
        {"bindlist", Key_Bindlist_f},
        {"bind_double", Key_Bind_Double_f},
        {"unbind_double", Key_Unbind_Double_f},
        {"bindlist_double", Key_Bindlist_Double_f},
        {"bind_command", Key_Bind_Command_f},
        {"unbind_command", Key_Unbind_Command_f},
        {"unbindall_command", Key_Unbindall_Command_f},
        {"bindlist_command", Key_Bindlist_Command_f},
        {"bind_escaped", Key_Bind_Escaped_f},
        {"bind_double_escaped", Key_Bind_Double_Escaped_f},
    };
    for (const auto &c : commands)
        Cmd_AddCommand(c.name, c.function);
}

void Key_Event(int key, qboolean down, unsigned time)
{
    if (key < 0 || key >= K_MAX_KEYS)
        return;

    bool tap = false;
    // Measured from the key's last release, and not done in menus. The mark stays until the key
    // goes up, so the "+" and "-" texts come from the same table.
    if (cls.key_dest != key_menu && doubletap_speed &&
        static_cast<float>(time - key_time[key]) < doubletap_speed->value) {
        key_tapstate[key] = true;
        tap = true;
    }

    // While a key is being waited for nothing else happens: a press is stored and a release is
    // dropped.
    if (key_waiting == -1) {
        if (down)
            key_waiting = key;
        return;
    }

    if (down) {
        key_repeats[key]++;
        // Repeats end here for most keys, so a held key does not queue its "+" text again and
        // again.
        if (!CanRepeat(key) && key_repeats[key] > 1)
            return;
        if (key >= 200 && !keybindings[key])
            Com_Printf("Key_Event: %s is unbound.\n", Key_KeynumToString(key));
    } else {
        key_repeats[key] = 0;
    }

    // Recorded before any routing, so the editors see the right state wherever the press goes.
    if (key == K_SHIFT)
        shift_down = down;

    // Always the console key: it can neither be typed nor run a binding, and its release is
    // swallowed.
    if (key == '`' || key == '~') {
        if (down)
            Con_ToggleConsole_f();
        return;
    }

    // During the attract loop any key acts as Escape, and so brings up the menu.
    if (cl.attractloop && cls.key_dest != key_menu)
        key = K_ESCAPE;

    // Escape never reaches a binding, so the player can always get to the menu.
    if (key == K_ESCAPE) {
        if (!down)
            return;
        switch (cls.key_dest) {
        case key_message:
            Key_Message(K_ESCAPE);
            break;
        case key_game:
        case key_console:
            M_Menu_Main_f();
            break;
        case key_menu:
            M_Keydown(K_ESCAPE);
            break;
        default:
            Com_Error(ERR_FATAL, "Bad cls.key_dest");
        }
        return;
    }

    keydown[key] = down;
    if (down) {
        // Only a fresh press counts, or the count would never get back to 0 after a repeating key.
        if (key_repeats[key] == 1)
            anykeydown++;
    } else if (anykeydown > 0) {
        anykeydown--;
    }

    if (!down) {
        if (key_tapstate[key]) {
            tap = true;
            key_tapstate[key] = false;
        }
        key_time[key] = time;
        // Lets go of the command key's effect; keys pressed with it keep their own marks.
        if (cmd_down && keybindings[key] && !Q_stricmp(keybindings[key], "+command"))
            cmd_down = false;
        QueueRelease(ReleaseBinding(key, tap), key, time);
        // The shifted twin is released as well, under the number of the key really pressed, so a
        // "+" binding on that character does not stay active.
        int shifted = keyshift[key];
        if (shifted != key)
            QueueRelease(ReleaseBinding(shifted, tap), key, time);
        return;
    }

    // Without an active game the console line takes the typing even though cls.key_dest says
    // key_game, which matches what Con_DrawInput shows. The chat line takes every key.
    bool to_editor = (cls.key_dest == key_menu && !menubound[key]) ||
                     (cls.key_dest == key_console && consolekeys[key]) || cls.key_dest == key_message ||
                     (cls.key_dest == key_game && cls.state != ca_active && consolekeys[key]);
    if (to_editor) {
        // Only typed text is shifted; bindings below go by the unshifted key.
        if (shift_down)
            key = keyshift[key];
        switch (cls.key_dest) {
        case key_message:
            Key_Message(key);
            break;
        case key_game:
        case key_console:
            Key_Console(key);
            break;
        case key_menu:
            M_Keydown(key);
            break;
        default:
            Com_Error(ERR_FATAL, "Bad cls.key_dest");
        }
        return;
    }

    const char *kb;
    // With the command key held its own binding wins, and the mark tells the release which table
    // to use. Without one the plain binding runs as usual.
    if (cmd_down && !key_cmdstate[key]) {
        if (Bound(keybindings_command[key])) {
            kb = keybindings_command[key];
            key_cmdstate[key] = true;
        } else {
            kb = keybindings[key];
        }
    } else {
        kb = tap && Bound(keybindings_double[key]) ? keybindings_double[key] : keybindings[key];
    }
    if (!Bound(kb))
        return;
    // A "+" command gets key and time for matching with its release: "+attack" on key 200 at 1500
    // queues "+attack 200 1500". Other bindings run as plain text.
    if (kb[0] == '+')
        Cbuf_AddText(va("%s %i %u\n", kb, key, time));
    else
        Cbuf_AddText(va("%s\n", kb));
}

void Key_ClearStates()
{
    anykeydown = 0;
    for (int i = 0; i < K_MAX_KEYS; i++) {
        // Sends a release for each held key, so that "+" commands end. The time of 0 also clears
        // the double-tap measure.
        if (keydown[i] || key_repeats[i])
            Key_Event(i, false, 0);
        // Cleared here as well, because Key_Event returns early for some keys and leaves their
        // state standing.
        keydown[i] = false;
        key_repeats[i] = 0;
    }
}
