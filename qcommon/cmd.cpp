// The command buffer and the command table: script and console text is
// queued here and executed line by line.
#include "cmd.h"
#include "common.h"
#include "cvar.h"
#include "files.h"
#include "host.h"
#include "msg.h"
#include "sys.h"
#include "zone.h"

#include <cstdlib>
#include <cstring>
#include <string>

// ---------------------------------------------------------------------------
// Command buffer

constexpr int CBUF_SIZE = 8192;
// Limit on alias expansions in one Cbuf_Execute pass. The count is raised before the test, so 15
// aliases expand and the 16th is refused.
constexpr int ALIAS_LOOP_COUNT = 16;
// Scripts that exec themselves would otherwise spin for ever inside one pass.
constexpr int EXEC_LOOP_COUNT = 64;

static msgbuf_s cmd_text;
// Storage behind cmd_text. The add and insert functions keep cur_size below CBUF_SIZE, so one byte
// is left for a terminator when the text is copied to defer_text_buf.
static byte     cmd_text_buf[CBUF_SIZE];
static char     defer_text_buf[CBUF_SIZE];
// Raised by the wait command and taken down by Cbuf_Execute, which then leaves the rest of the
// buffer for its next call.
static qboolean cmd_wait;
static int      alias_count;
static int      exec_count;

void Cbuf_Init()
{
    SZ_Init(&cmd_text, cmd_text_buf, sizeof(cmd_text_buf));
    defer_text_buf[0] = 0;
}

qboolean Cbuf_Pending() { return cmd_text.cur_size > 0; }

// Appends the text as it is, with no newline added. A caller that leaves out the terminator has
// its text run together with whatever is added next. Text that does not fit is dropped whole,
// never cut.
void Cbuf_AddText(const char *text)
{
    int l = static_cast<int>(strlen(text));
    if (cmd_text.cur_size + l >= cmd_text.max_size) {
        Com_Printf("Cbuf_AddText: overflow\n");
        return;
    }
    SZ_SETPLACE("qcommon/cmd", 83);
    SZ_Write(&cmd_text, text, l);
}

// Puts text ahead of everything pending, so that a script or alias runs before the commands that
// followed it. With 8000 bytes pending in the 8192-byte buffer, 190 characters still go in (8000 +
// 190 + 1 = 8191), while 191 are refused.
void Cbuf_InsertText(const char *text)
{
    int textlen = static_cast<int>(strlen(text));
    // The inserted text, its newline and what was pending must all fit;
    // otherwise the insertion is dropped and the pending text kept.
    if (cmd_text.cur_size + textlen + 1 >= cmd_text.max_size) {
        Com_Printf("Cbuf_InsertText: overflow\n");
        return;
    }

    // The pending text is set aside, the buffer emptied, and the pending text written back after
    // the new text. The size test above has already covered all three writes, so none of them can
    // overflow halfway and lose pending commands.
    int   templen = cmd_text.cur_size;
    char *temp = nullptr;
    if (templen) {
        temp = static_cast<char *>(Z_Malloc(templen));
        memcpy(temp, cmd_text.data, templen);
        SZ_Clear(&cmd_text);
    }

    Cbuf_AddText(text);
    Cbuf_AddText("\n");

    if (templen) {
        SZ_SETPLACE("qcommon/cmd", 119);
        SZ_Write(&cmd_text, temp, templen);
        Z_Free(temp);
    }
}

// Moves all pending text aside and leaves the buffer empty. Text deferred earlier is overwritten,
// not added to.
void Cbuf_CopyToDefer()
{
    memcpy(defer_text_buf, cmd_text_buf, cmd_text.cur_size);
    defer_text_buf[cmd_text.cur_size] = 0;
    cmd_text.cur_size = 0;
}

// Deferred text goes in front of what was queued since. With nothing deferred this inserts a lone
// newline, which executes as an empty line.
void Cbuf_InsertFromDefer()
{
    Cbuf_InsertText(defer_text_buf);
    defer_text_buf[0] = 0;
}

void Cbuf_ExecuteText(int exec_when, const char *text)
{
    switch (exec_when) {
    case EXEC_NOW:
        // Runs at once, ahead of all buffered text, and replaces the current command's arguments,
        // so a command that calls this must read its own arguments first.
        Cmd_ExecuteString(text);
        break;
    case EXEC_INSERT:
        Cbuf_InsertText(text);
        break;
    case EXEC_APPEND:
        Cbuf_AddText(text);
        break;
    default:
        Com_Error(ERR_FATAL, "Cbuf_ExecuteText: bad exec_when");
    }
}

void Cbuf_Execute()
{
    char line[MAX_STRING_CHARS];

    // The loop counters start afresh with each pass. An alias that calls itself is therefore
    // stopped within one pass, but one that also waits on each round may go on for ever, a round
    // per pass.
    alias_count = 0;
    exec_count = 0;

    while (cmd_text.cur_size) {
        char *text = reinterpret_cast<char *>(cmd_text.data);
        int   quotes = 0;
        int   i;
        // Finds the end of the first command. A semicolon inside quotes does not end it, but a
        // newline does even when a quote is open, so an unmatched quote cannot swallow the
        // following lines.
        for (i = 0; i < cmd_text.cur_size; i++) {
            if (text[i] == '"')
                quotes++;
            if (!(quotes & 1) && text[i] == ';')
                break;
            if (text[i] == '\n')
                break;
        }

        // A line needs room for its terminator, so one of exactly MAX_STRING_CHARS is already too
        // long. It is still taken out of the buffer below; otherwise the loop would meet it again
        // for ever.
        bool toolong = i >= MAX_STRING_CHARS;
        if (!toolong) {
            memcpy(line, text, i);
            line[i] = 0;
        }

        // take the line and its terminator out; the rest moves up
        if (i == cmd_text.cur_size) {
            cmd_text.cur_size = 0;
        } else {
            // The line must leave the buffer before it is executed, because the command may itself
            // insert text at the front. For "a;b\n", i is 1 and rest is 4 - 2 = 2, so "b\n" moves
            // to the start.
            int rest = cmd_text.cur_size - (i + 1);
            if (rest > 0)
                memmove(text, text + i + 1, static_cast<size_t>(rest));
            cmd_text.cur_size = rest > 0 ? rest : 0;
        }

        if (toolong)
            Com_Printf("Line exceeded %i chars, discarded.\n", MAX_STRING_CHARS);
        else
            Cmd_ExecuteString(line);

        if (cmd_wait) {
            cmd_wait = false;
            break;
        }
    }
}

// Queues each "+set name value" of the command line. With clear set, the three arguments are also
// blanked, so that Cbuf_AddLateCommands does not queue them again as ordinary commands.
void Cbuf_AddEarlyCommands(qboolean clear)
{
    for (int i = 0; i < COM_Argc(); i++) {
        if (strcmp(COM_Argv(i), "+set"))
            continue;
        // The second pass repeats the first; a variable that start-up has
        // write-protected since (the user folder) already holds its value.
        const cvar_s *var = Cvar_FindVar(COM_Argv(i + 1));
        // Only the clearing pass may skip a set, and only when the protected variable already
        // holds exactly the requested string. A different value is still queued and goes through
        // the normal set command.
        bool          taken = clear && var && (var->flags & CVAR_NOSET) && !strcmp(var->string, COM_Argv(i + 2));
        if (!taken)
            Cbuf_AddText(va("set %s %s\n", COM_Argv(i + 1), COM_Argv(i + 2)));
        if (clear) {
            COM_ClearArgv(i);
            COM_ClearArgv(i + 1);
            COM_ClearArgv(i + 2);
        }
        // Together with the loop's own increment this steps over all three arguments, so a value
        // that happens to read "+set" is not taken for a new one.
        i += 2;
    }
}

// Turns the command line into buffer text, one command for each '+'. The arguments "+map", "q1",
// "+echo", "hi" are joined to "+map q1 +echo hi" and become "map q1 \necho hi\n". Returns true
// when at least one '+' was found.
qboolean Cbuf_AddLateCommands()
{
    int    argc = COM_Argc();
    size_t s = 0;
    for (int i = 1; i < argc; i++)
        s += strlen(COM_Argv(i)) + 1;
    if (!s)
        return false;

    char *text = static_cast<char *>(Z_Malloc(static_cast<int>(s + 1)));
    text[0] = 0;
    for (int i = 1; i < argc; i++) {
        strcat(text, COM_Argv(i));
        if (i != argc - 1)
            strcat(text, " ");
    }

    // Each command drops its '+' and gains a newline, so the result is never longer than the
    // joined text and twice its size is ample.
    char *build = static_cast<char *>(Z_Malloc(static_cast<int>(s + 1) * 2));
    build[0] = 0;
    size_t l = strlen(text);
    for (size_t i = 0; i < l; i++) {
        if (text[i] != '+')
            continue;
        i++;
        size_t j = i;
        // A '-' also ends a command; what follows it is passed over until the next '+'.
        while (j < l && text[j] != '+' && text[j] != '-')
            j++;
        strncat(build, text + i, j - i);
        strcat(build, "\n");
        // Steps back one so that the loop's increment lands on the character that ended this
        // command, which may be the next '+'.
        i = j - 1;
    }

    qboolean ret = build[0] != 0;
    if (ret)
        Cbuf_AddText(build);

    Z_Free(text);
    Z_Free(build);
    return ret;
}

// ---------------------------------------------------------------------------
// Scripts

void InsertScriptText(const char *text, int length)
{
    // The file data comes with a length and need not be terminated, while Cbuf_InsertText measures
    // with strlen. A zero byte inside the script therefore ends it there.
    char *f2 = static_cast<char *>(Z_Malloc(length + 1));
    memcpy(f2, text, length);
    f2[length] = 0;
    Cbuf_InsertText(f2);
    Z_Free(f2);
}

qboolean LoadScriptFile(const char *name)
{
    char path[MAX_OSPATH];
    // A name with a colon, a double backslash or a double slash is opened as given; any other is
    // looked for under the user folder first.
    bool direct = strchr(name, ':') || strstr(name, "\\\\") || strstr(name, "//");
    bool fits = true;
    if (direct) {
        fits = strlen(name) < sizeof(path);
        if (fits)
            Q_strncpyz(path, name, sizeof(path));
    } else {
        // snprintf returns the length it wanted to write, so a result of sizeof(path) or more
        // means that the path was cut.
        fits = snprintf(path, sizeof(path), "%s/%s", FS_Userdir(), name) < static_cast<int>(sizeof(path));
    }

    // Counted before the file is opened, so failed attempts count as well. Returning true keeps
    // Cmd_Exec_f from adding its own "Unable to exec" message to the one printed here.
    if (++exec_count > EXEC_LOOP_COUNT) {
        Com_Printf("Exec loop, %s discarded.\n", name);
        return true;
    }

    // An overlong composed path would name a different file: skip it.
    FILE *f = fits ? fopen(path, "rb") : nullptr;
    if (f) {
        Com_Printf("Executing %s\n", path);
        fseek(f, 0, SEEK_END);
        long len = ftell(f);
        fseek(f, 0, SEEK_SET);
        if (len < 0)
            len = 0;
        char  *buf = static_cast<char *>(Z_Malloc(static_cast<int>(len) + 1));
        size_t got = fread(buf, 1, len, f);
        fclose(f);
        // Uses the count actually read, which may be less than the size found by seeking.
        InsertScriptText(buf, static_cast<int>(got));
        Z_Free(buf);
        return true;
    }

    void *data;
    // The fallback searches with the plain name, not the composed user path, so a file in the user
    // folder takes precedence over one of the same name here.
    int   len = FS_LoadFile(name, &data);
    if (len >= 0 && data) {
        Com_Printf("Executing global %s\n", name);
        InsertScriptText(static_cast<const char *>(data), len);
        FS_FreeFile(data);
        return true;
    }
    Com_Printf("Could not find %s\n", fits ? path : name);
    return false;
}

static void Cmd_Exec_f()
{
    if (Cmd_Argc() < 2) {
        Com_Printf("exec <filename> : execute a script file\n");
        return;
    }
    char   name[200];
    size_t used = 0;
    // Joins the arguments again with single spaces, so a file name containing spaces works without
    // quotes: exec my file.cfg looks for "my file.cfg". The size test counts the separator and
    // keeps one byte for the terminator.
    for (int i = 1; i < Cmd_Argc(); i++) {
        const char *a = Cmd_Argv(i);
        size_t      need = strlen(a) + (i > 1 ? 1 : 0);
        if (used + need >= sizeof(name)) {
            Com_Printf("exec: file name too long\n");
            return;
        }
        if (i > 1)
            name[used++] = ' ';
        memcpy(name + used, a, strlen(a));
        used += strlen(a);
    }
    name[used] = 0;

    if (!LoadScriptFile(name))
        Com_Printf("Unable to exec %s\n", Cmd_Argv(1));
}

static void Cmd_Echo_f()
{
    for (int i = 1; i < Cmd_Argc(); i++)
        Com_Printf("%s ", Cmd_Argv(i));
    Com_Printf("\n");
}

// ---------------------------------------------------------------------------
// Aliases

constexpr int MAX_ALIAS_NAME = 32;

// An alias in a list with the newest first. The value is a string of its own, ends in a newline
// and is freed when the alias is redefined.
struct cmdalias_s {
    cmdalias_s *next;
    char        name[MAX_ALIAS_NAME];
    char       *value;
};

static cmdalias_s *cmd_alias;

static void Cmd_Alias_f()
{
    if (Cmd_Argc() == 1) {
        Com_Printf("Current alias commands:\n");
        for (cmdalias_s *a = cmd_alias; a; a = a->next)
            Com_Printf("%s : %s\n", a->name, a->value);
        return;
    }

    const char *s = Cmd_Argv(1);
    if (strlen(s) >= MAX_ALIAS_NAME) {
        Com_Printf("Alias name is too long\n");
        return;
    }

    cmdalias_s *a;
    for (a = cmd_alias; a; a = a->next) {
        if (!strcmp(s, a->name)) {
            // Redefinition keeps the node and its place in the list; only the old value is
            // released, and a new one is stored at the end of the function.
            Z_Free(a->value);
            break;
        }
    }
    if (!a) {
        a = static_cast<cmdalias_s *>(Z_Malloc(sizeof(cmdalias_s)));
        a->next = cmd_alias;
        cmd_alias = a;
    }
    Q_strncpyz(a->name, s, sizeof(a->name));

    char   cmd[MAX_STRING_CHARS];
    size_t used = 0;
    int    c = Cmd_Argc();
    // The words come from the tokenizer, which has removed their quotes, so alias x "a;b" stores
    // a;b and later runs as two commands. The size test leaves room for the newline and
    // terminator; the first word that does not fit ends the value.
    for (int i = 2; i < c; i++) {
        const char *arg = Cmd_Argv(i);
        size_t      l = strlen(arg);
        if (used + l + (i != c - 1 ? 1 : 0) >= sizeof(cmd) - 1)
            break;
        memcpy(cmd + used, arg, l);
        used += l;
        if (i != c - 1)
            cmd[used++] = ' ';
    }
    cmd[used++] = '\n';
    cmd[used] = 0;
    a->value = CopyString(cmd);
}

// ---------------------------------------------------------------------------
// Command table

struct cmd_function_s {
    // Entries keep the name pointer without copying it, so the string must outlive the
    // registration. A null function marks a command that Cmd_ExecuteString forwards to the server.
    cmd_function_s *next;
    const char     *name;
    xcommand_t      function;
};

static cmd_function_s *cmd_functions;

static int         cmd_argc;
// Each word is a separate allocation, freed by the next Tokenize. A pointer obtained from Cmd_Argv
// must not be kept past the next tokenized or executed command.
static char       *cmd_argv[MAX_STRING_TOKENS];
static const char *cmd_null_string = "";
static char        cmd_args[MAX_STRING_CHARS];

int Cmd_Argc() { return cmd_argc; }

// An index out of range gives an empty string rather than null, so commands can read optional
// arguments without checking the count.
const char *Cmd_Argv(int arg)
{
    if (arg < 0 || arg >= cmd_argc)
        return cmd_null_string;
    return cmd_argv[arg];
}

const char *Cmd_Args() { return cmd_args; }

// Replaces each $name outside quotes with the variable's string. The result sits in a static
// buffer that the next call overwrites; null means that the line is to be discarded.
const char *Cmd_MacroExpandString(const char *text)
{
    static char expanded[MAX_STRING_CHARS];
    char        temporary[MAX_STRING_CHARS];

    size_t len = strlen(text);
    if (len >= MAX_STRING_CHARS) {
        Com_Printf("Line exceeded %i chars, discarded.\n", MAX_STRING_CHARS);
        return nullptr;
    }
    // expanded may be the caller's text from a previous call: copy first
    memmove(expanded, text, len + 1);
    char *scan = expanded;

    bool inquote = false;
    int  count = 0;
    for (size_t i = 0; i < len; i++) {
        if (scan[i] == '"')
            inquote = !inquote;
        if (inquote || scan[i] != '$')
            continue;

        const char *data = scan + i + 1;
        const char *token = COM_Parse(&data);
        // Nothing follows the '$', so it stays in the line as an ordinary character.
        if (!data)
            continue;

        const char *value = Cvar_VariableString(token);
        size_t      j = strlen(value);
        size_t      tail = strlen(data);
        // The test adds the value before taking off the "$name" it replaces, so it is stricter
        // than the final length needs, and it bounds the copies below. For "echo $name" with the
        // value "joe", 10 + 3 = 13 is tested, and the result "echo joe" has 8 characters.
        len += j;
        if (len >= MAX_STRING_CHARS) {
            Com_Printf("Expanded line exceeded %i chars, discarded.\n", MAX_STRING_CHARS);
            return nullptr;
        }

        memcpy(temporary, scan, i);
        memcpy(temporary + i, value, j);
        memcpy(temporary + i + j, data, tail + 1);
        memcpy(scan, temporary, i + j + tail + 1);
        len = i + j + tail;

        // Inserted values are expanded in turn, so a variable whose value names itself would never
        // finish without this limit.
        if (++count == 100) {
            Com_Printf("Macro expansion loop, discarded.\n");
            return nullptr;
        }
        // At i = 0 this wraps round, and the loop's increment brings it back to 0, which is well
        // defined for an unsigned type.
        i--;  // rescan from the inserted text
    }

    if (inquote) {
        Com_Printf("Line has unmatched quote, discarded.\n");
        return nullptr;
    }
    return scan;
}

// Unlike IsWordSpace, this leaves out the newline and the terminator, so that Tokenize can stop at
// the end of the line. Both treat bytes of 128 and above as separators, so such characters survive
// only inside quotes.
static inline bool IsTokenSpace(unsigned char c) { return (c >= 1 && c <= ' ' && c != '\n') || c >= 128; }

static inline bool IsWordSpace(unsigned char c) { return c <= ' ' || c >= 128; }

// One word, quoted or bare, as the script syntax has it; `data` is left after
// it, or null at the end of the text. A word of `limit` characters or more
// is refused whole (it comes back empty) rather than cut into another word.
static std::string ParseWord(const char **data_p, size_t limit)
{
    std::string word;
    const auto *data = reinterpret_cast<const unsigned char *>(*data_p);
    for (;;) {
        while (*data && IsWordSpace(*data))
            data++;
        if (!*data) {
            *data_p = nullptr;
            return word;
        }
        if (data[0] == '/' && data[1] == '/') {
            while (*data && *data != '\n')
                data++;
            continue;
        }
        break;
    }
    // A quoted word runs to the closing quote or the end of the text, and may hold spaces,
    // newlines or nothing at all. The quotes themselves are dropped.
    if (*data == '"') {
        data++;
        while (*data && *data != '"')
            word += static_cast<char>(*data++);
        if (*data == '"')
            data++;
    } else {
        while (*data && !IsWordSpace(*data))
            word += static_cast<char>(*data++);
    }
    *data_p = reinterpret_cast<const char *>(data);
    if (word.size() >= limit)
        word.clear();
    return word;
}

// Splits one line into cmd_argv. The previous words are freed and cmd_args emptied before text is
// read, so text must not point into either. Null or discarded text leaves no arguments.
static void Tokenize(const char *text, bool macroExpand, size_t word_limit)
{
    for (int i = 0; i < cmd_argc; i++)
        Z_Free(cmd_argv[i]);
    cmd_argc = 0;
    cmd_args[0] = 0;

    if (macroExpand && text)
        text = Cmd_MacroExpandString(text);
    if (!text)
        return;

    int parsed = 0;
    for (;;) {
        while (*text && IsTokenSpace(static_cast<unsigned char>(*text)))
            text++;
        if (*text == '\n' || !*text)
            return;

        // At the second word the rest of the text is kept unsplit, quotes included, for Cmd_Args.
        // Only trailing blanks are trimmed.
        if (parsed == 1) {
            Q_strncpyz(cmd_args, text, sizeof(cmd_args));
            for (int l = static_cast<int>(strlen(cmd_args)) - 1;
                 l >= 0 && IsTokenSpace(static_cast<unsigned char>(cmd_args[l])); l--)
                cmd_args[l] = 0;
        }

        std::string word = ParseWord(&text, word_limit);
        // Null means that no further word was found, so nothing is added. A word refused for its
        // length comes back empty with text still set, and is stored, which keeps the later
        // arguments at their own indexes.
        if (!text)
            return;
        parsed++;
        if (cmd_argc < MAX_STRING_TOKENS)
            cmd_argv[cmd_argc++] = CopyString(word.c_str());
    }
}

void Cmd_TokenizeString(const char *text, qboolean macroExpand) { Tokenize(text, macroExpand, MAX_TOKEN_CHARS); }

// Splits without macro expansion and with the caller's own word limit. A limit of zero or less is
// passed as 0, which empties every word; a negative number cast directly would become a huge
// limit.
void Cmd_TokenizeLongWords(const char *text, int word_chars)
{
    Tokenize(text, false, word_chars > 0 ? static_cast<size_t>(word_chars) : 0);
}

void Cmd_AddCommand(const char *cmd_name, xcommand_t function)
{
    if (Cvar_VariableString(cmd_name)[0]) {
        Com_Printf("Cmd_AddCommand: %s already defined as a var\n", cmd_name);
        return;
    }
    for (cmd_function_s *cmd = cmd_functions; cmd; cmd = cmd->next) {
        if (!strcmp(cmd_name, cmd->name)) {
            Com_Printf("Cmd_AddCommand: %s already defined\n", cmd_name);
            return;
        }
    }
    auto *cmd = static_cast<cmd_function_s *>(Z_Malloc(sizeof(cmd_function_s)));
    cmd->name = cmd_name;
    cmd->function = function;
    cmd->next = cmd_functions;
    cmd_functions = cmd;
}

void Cmd_RemoveCommand(const char *cmd_name)
{
    // Walks the links rather than the nodes, so removing the first entry needs no special case.
    for (cmd_function_s **back = &cmd_functions; *back; back = &(*back)->next) {
        cmd_function_s *cmd = *back;
        if (!strcmp(cmd_name, cmd->name)) {
            *back = cmd->next;
            Z_Free(cmd);
            return;
        }
    }
    Com_Printf("Cmd_RemoveCommand: %s not added\n", cmd_name);
}

qboolean Cmd_Exists(const char *cmd_name)
{
    for (cmd_function_s *cmd = cmd_functions; cmd; cmd = cmd->next)
        if (!strcmp(cmd_name, cmd->name))
            return true;
    return false;
}

// An exact name beats a prefix, and at each of those stages commands come before aliases. Only the
// commands begin at start; the aliases are searched from their beginning every time. An empty
// partial matches nothing.
static const char *CompleteFrom(const char *partial, const cmd_function_s *start)
{
    size_t len = strlen(partial);
    if (!len)
        return nullptr;
    for (const cmd_function_s *cmd = start; cmd; cmd = cmd->next)
        if (!strcmp(partial, cmd->name))
            return cmd->name;
    for (const cmdalias_s *a = cmd_alias; a; a = a->next)
        if (!strcmp(partial, a->name))
            return a->name;
    for (const cmd_function_s *cmd = start; cmd; cmd = cmd->next)
        if (!strncmp(partial, cmd->name, len))
            return cmd->name;
    for (const cmdalias_s *a = cmd_alias; a; a = a->next)
        if (!strncmp(partial, a->name, len))
            return a->name;
    return nullptr;
}

const char *Cmd_CompleteCommand(const char *partial) { return CompleteFrom(partial, cmd_functions); }

// Resumes after the command named last. If last is not a command, for instance an alias returned
// by the previous call, the result is null and the cycle ends.
const char *Cmd_CompleteCommandNext(const char *partial, const char *last)
{
    for (const cmd_function_s *cmd = cmd_functions; cmd; cmd = cmd->next)
        if (!strcmp(last, cmd->name))
            return CompleteFrom(partial, cmd->next);
    return nullptr;
}

// Looks the first word up as a command, then an alias, then a variable, and sends it to the server
// if none takes it. The earlier kind hides a later one of the same name, and case is ignored for
// commands and aliases.
void Cmd_ExecuteString(const char *text)
{
    Cmd_TokenizeString(text, true);
    if (!Cmd_Argc())
        return;

    for (cmd_function_s *cmd = cmd_functions; cmd; cmd = cmd->next) {
        if (Q_stricmp(cmd_argv[0], cmd->name))
            continue;
        // A command without a function is run again with "cmd" in front. "cmd" itself must be told
        // apart here, or a "cmd" without a function would prefix itself without end.
        if (cmd->function)
            cmd->function();
        else if (Q_stricmp(cmd->name, "cmd"))
            Cmd_ExecuteString(va("cmd %s", text));
        else
            Cmd_ForwardToServer();
        return;
    }

    for (cmdalias_s *a = cmd_alias; a; a = a->next) {
        if (Q_stricmp(cmd_argv[0], a->name))
            continue;
        if (++alias_count >= ALIAS_LOOP_COUNT) {
            Com_Printf("ALIAS_LOOP_COUNT\n");
            return;
        }
        // The alias text is only queued at the front of the buffer; it runs when Cbuf_Execute
        // reaches it, not before this returns.
        Cbuf_InsertText(a->value);
        return;
    }

    if (Cvar_Command())
        return;

    Cmd_ForwardToServer();
}

static void Cmd_List_f()
{
    int i = 0;
    for (cmd_function_s *cmd = cmd_functions; cmd; cmd = cmd->next, i++)
        Com_Printf("%s\n", cmd->name);
    Com_Printf("%i commands\n", i);
}

// Takes effect once the current command has returned to Cbuf_Execute. Raised outside a pass, it
// stops the next pass after its first line.
static void Cmd_Wait_f() { cmd_wait = true; }

static void Cmd_Cpuid_f()
{
    static const char *makers[] = {"Intel", "AMD", "Cyrix", "Unknown"};
    static const char *types[] = {"Original OEM processor", "Intel Overdrive processor", "Dual processor",
                                  "Intel reserved"};
    cpuinfo_s          info = {};
    Sys_GetCpuInfo(&info);
    // Values outside the tables fall back to the last entry, so a maker of 7 prints as "Unknown".
    int maker = info.maker >= 0 && info.maker < 4 ? info.maker : 3;
    int type = info.type >= 0 && info.type < 4 ? info.type : 3;

    Com_ColourPrintf(PRINT_BANNER_COLOUR, "CPU info:\n");
    Com_ColourPrintf(PRINT_BANNER_COLOUR, " Processor : %s %s", makers[maker], info.model);
    Com_ColourPrintf(PRINT_BANNER_COLOUR, " Type      : %s\n", types[type]);
    if (info.speed > 0)
        Com_ColourPrintf(PRINT_BANNER_COLOUR, " Speed     : %d MHz\n", info.speed);
    else
        Com_ColourPrintf(PRINT_BANNER_COLOUR, " Speed     : unknown\n");
    if (info.name[0])
        Com_ColourPrintf(PRINT_BANNER_COLOUR, " Name      : %s\n", info.name);
    // Reset first, so that the variable does not keep an earlier "1" when the feature bit is
    // absent.
    Cvar_Set("cpu_mmx", "0");
    if (info.features & (1 << 23)) {
        Com_ColourPrintf(PRINT_BANNER_COLOUR, "MMX instructions supported\n");
        Cvar_Set("cpu_mmx", "1");
    }
    if (info.features & (1 << 4))
        Com_ColourPrintf(PRINT_BANNER_COLOUR, "RDTSC instruction supported\n");
    Com_ColourPrintf(PRINT_BANNER_COLOUR, "\n");
}

void Cmd_Init()
{
    Cmd_AddCommand("cmdlist", Cmd_List_f);
    Cmd_AddCommand("exec", Cmd_Exec_f);
    Cmd_AddCommand("echo", Cmd_Echo_f);
    Cmd_AddCommand("alias", Cmd_Alias_f);
    Cmd_AddCommand("wait", Cmd_Wait_f);
    Cmd_AddCommand("cpuid", Cmd_Cpuid_f);
}
