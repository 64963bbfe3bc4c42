// Console variables.
#include "cvar.h"
#include "cmd.h"
#include "common.h"
#include "files.h"
#include "zone.h"
#include "platform/tarn.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Keeps the console variables in one linked list, looked up by exact, case-sensitive name, and
// gives the console its commands to set and list them. Plain and forced sets meet in Cvar_Set2,
// which applies write protection and latching; Cvar_FullSet goes round both. A latched value waits
// beside the current one until Cvar_GetLatchedVars moves it in. Each variable owns its strings,
// copied on the way in and freed on replacement, and its number is reparsed whenever the text
// changes. Variables are never unlinked here, so a cvar_s pointer outlives changes to its value.
cvar_s  *cvar_vars;
// Raised by StoreValue when a CVAR_USERINFO variable is stored; nothing here lowers it again.
qboolean userinfo_modified;

// A backslash separates keys and values in an info string, so a name holding one would split into
// false pairs.
static bool Cvar_InfoValidate(const char *s) { return !strchr(s, '\\') && !strchr(s, '"') && !strchr(s, ';'); }

cvar_s *Cvar_FindVar(const char *var_name)
{
    for (cvar_s *var = cvar_vars; var; var = var->next)
        if (!strcmp(var_name, var->name))
            return var;
    return nullptr;
}

// Parses the text afresh. A missing variable and text without a leading number both give 0;
// "12abc" gives 12.
float Cvar_VariableValue(const char *var_name)
{
    cvar_s *var = Cvar_FindVar(var_name);
    return var ? static_cast<float>(atof(var->string)) : 0;
}

// The result is the variable's own string, which the next change frees: copy it to keep it across
// a set.
const char *Cvar_VariableString(const char *var_name)
{
    cvar_s *var = Cvar_FindVar(var_name);
    return var ? var->string : "";
}

// Two passes, so that an exact name wins over a longer one that stands earlier in the list. Empty
// input is turned away because a zero-length prefix would match every name.
static const char *CompleteVariableFrom(const char *partial, cvar_s *start)
{
    size_t len = strlen(partial);
    if (!len)
        return nullptr;
    for (cvar_s *cvar = start; cvar; cvar = cvar->next)
        if (!strcmp(partial, cvar->name))
            return cvar->name;
    for (cvar_s *cvar = start; cvar; cvar = cvar->next)
        if (!strncmp(partial, cvar->name, len))
            return cvar->name;
    return nullptr;
}

const char *Cvar_CompleteVariable(const char *partial) { return CompleteVariableFrom(partial, cvar_vars); }

// Resumes just past the last match, so repeated calls step through the candidates in list order
// and end with null; there is no wrap to the front.
const char *Cvar_CompleteVariableNext(const char *partial, const char *last)
{
    cvar_s *var = Cvar_FindVar(last);
    return var ? CompleteVariableFrom(partial, var->next) : nullptr;
}

// For an existing variable the value is only a default and is ignored, while the flags are added
// to those it has. A null value makes this a lookup that creates nothing.
cvar_s *Cvar_Get(const char *var_name, const char *var_value, int flags)
{
    if ((flags & (CVAR_USERINFO | CVAR_SERVERINFO)) && !Cvar_InfoValidate(var_name)) {
        Com_Printf("invalid info cvar name\n");
        return nullptr;
    }

    cvar_s *var = Cvar_FindVar(var_name);
    if (var) {
        var->flags |= flags;
        return var;
    }
    if (!var_value)
        return nullptr;

    var = static_cast<cvar_s *>(Z_Malloc(sizeof(cvar_s)));
    var->name = CopyString(var_name);
    var->string = CopyString(var_value);
    var->modified = true;
    var->value = static_cast<float>(atof(var->string));
    var->flags = flags;
    // New variables go to the front, so listing, completion and saving run from newest to oldest.
    var->next = cvar_vars;
    cvar_vars = var;
    return var;
}

static void SwitchGameFolder(const char *name)
{
    FS_SetGamedir(name);
    FS_ExecAutoexec();
}

// Gives the variable its new value at once, marked as changed. The copy is
// made first: the value may be the variable's own string.
static void StoreValue(cvar_s *var, const char *value)
{
    var->modified = true;
    if (var->flags & CVAR_USERINFO)
        userinfo_modified = true;
    char *copy = CopyString(value);
    Z_Free(var->string);
    var->string = copy;
    var->value = static_cast<float>(atof(var->string));
}

// Creates a missing variable without flags. The result can be the unchanged variable, so a
// non-null return does not mean the value was taken.
static cvar_s *Cvar_Set2(const char *var_name, const char *value, bool force)
{
    cvar_s *var = Cvar_FindVar(var_name);
    if (!var)
        return Cvar_Get(var_name, value, 0);

    if ((var->flags & (CVAR_USERINFO | CVAR_SERVERINFO)) && !Cvar_InfoValidate(var_name)) {
        Com_Printf("invalid info cvar name\n");
        return nullptr;
    }

    if (!force) {
        if (var->flags & CVAR_NOSET) {
            Com_Printf("%s is write protected.\n", var_name);
            return var;
        }
        if (var->flags & CVAR_LATCH) {
            // Repeating the waiting value is silent; a different one replaces it. With "1" current
            // and "2" waiting, setting "3" leaves "1" in force and "3" waiting.
            if (var->latched_string) {
                if (!strcmp(value, var->latched_string))
                    return var;
                Z_Free(var->latched_string);
                var->latched_string = nullptr;
            } else if (!strcmp(value, var->string)) {
                return var;
            }

            if (Com_ServerState()) {
                Com_Printf("%s will be changed for next game.\n", var_name);
                var->latched_string = CopyString(value);
            } else {
                Z_Free(var->string);
                var->string = CopyString(value);
                var->value = static_cast<float>(atof(var->string));
                if (!strcmp(var->name, "game"))
                    SwitchGameFolder(var->string);
            }
            return var;
        }
    } else if (var->latched_string) {
        // A forced value drops the waiting one, which Cvar_GetLatchedVars would otherwise put over
        // it later.
        Z_Free(var->latched_string);
        var->latched_string = nullptr;
    }

    // Equal text leaves the changed marks alone. The comparison is by text, so "1" to "1.0" counts
    // as a change.
    if (!strcmp(value, var->string))
        return var;

    StoreValue(var, value);
    return var;
}

cvar_s *Cvar_ForceSet(const char *var_name, const char *value) { return Cvar_Set2(var_name, value, true); }

cvar_s *Cvar_Set(const char *var_name, const char *value) { return Cvar_Set2(var_name, value, false); }

// Replaces the flags outright, where Cvar_Get adds to them, and checks neither CVAR_NOSET nor
// CVAR_LATCH; a caller acting for the user must check first, as Cvar_Set_f does.
cvar_s *Cvar_FullSet(const char *var_name, const char *value, int flags)
{
    cvar_s *var = Cvar_FindVar(var_name);
    if (!var)
        return Cvar_Get(var_name, value, flags);

    StoreValue(var, value);
    var->flags = flags;
    return var;
}

void Cvar_SetValue(const char *var_name, float value)
{
    char val[32];
    // Whole numbers are written without decimals: 3 becomes "3", while 0.5 becomes "0.500000".
    if (value == static_cast<float>(static_cast<int>(value)))
        Com_sprintf(val, sizeof(val), "%i", static_cast<int>(value));
    else
        Com_sprintf(val, sizeof(val), "%f", value);
    Cvar_Set(var_name, val);
}

void Cvar_GetLatchedVars()
{
    for (cvar_s *var = cvar_vars; var; var = var->next) {
        if (!var->latched_string)
            continue;
        Z_Free(var->string);
        // Ownership of the waiting string passes over without a copy, so the latch pointer must be
        // cleared or the same memory would be freed twice.
        var->string = var->latched_string;
        var->latched_string = nullptr;
        var->value = static_cast<float>(atof(var->string));
        if (!strcmp(var->name, "game"))
            SwitchGameFolder(var->string);
    }
}

// Returns true when the first word names a variable, telling the caller the line is dealt with.
// The name alone prints the value; with more words only the second is used.
qboolean Cvar_Command()
{
    cvar_s *v = Cvar_FindVar(Cmd_Argv(0));
    if (!v)
        return false;
    if (Cmd_Argc() == 1) {
        Com_Printf("\"%s\" is \"%s\"\n", v->name, v->string);
        return true;
    }
    Cvar_Set(v->name, Cmd_Argv(1));
    return true;
}

static void Cvar_Set_f()
{
    int c = Cmd_Argc();
    if (c != 3 && c != 4) {
        Com_Printf("usage: set <variable> <value> [u / s]\n");
        return;
    }
    if (c == 4) {
        int flags;
        if (!strcmp(Cmd_Argv(3), "u")) {
            flags = CVAR_USERINFO;
        } else if (!strcmp(Cmd_Argv(3), "s")) {
            flags = CVAR_SERVERINFO;
        } else {
            Com_Printf("flags can only be 'u' or 's'\n");
            return;
        }
        // Replacing the flags must not lift write protection.
        cvar_s *var = Cvar_FindVar(Cmd_Argv(1));
        if (var && (var->flags & CVAR_NOSET)) {
            Com_Printf("%s is write protected.\n", Cmd_Argv(1));
            return;
        }
        Cvar_FullSet(Cmd_Argv(1), Cmd_Argv(2), flags);
    } else {
        Cvar_Set(Cmd_Argv(1), Cmd_Argv(2));
    }
}

// A name that reads back as one bare word of a "set" line.
static bool PlainName(const char *name)
{
    // Two leading slashes would read back as a comment.
    if (!name[0] || strlen(name) >= MAX_TOKEN_CHARS || (name[0] == '/' && name[1] == '/'))
        return false;
    for (const char *p = name; *p; p++) {
        auto c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c >= 128 || c == '"' || c == ';')
            return false;
    }
    return true;
}

// Characters a quoted word cannot carry: a quote would end it, a line break
// would end the command, and what follows would run as commands of its own.
static bool Uncarried(char c) { return c == '"' || c == '\n' || c == '\r'; }

void Cvar_WriteVariables(const char *path)
{
    // Append mode keeps the lines already in the file.
    FILE *f = fopen(path, "a");
    if (!f)
        return;
    Cvar_WriteVariables(f);
    fclose(f);
}

void Cvar_WriteVariables(FILE *f)
{
    for (cvar_s *var = cvar_vars; var; var = var->next) {
        if (!(var->flags & CVAR_ARCHIVE))
            continue;
        if (!PlainName(var->name)) {
            Com_Printf("WARNING: variable %s not saved: its name is not one word\n", var->name);
            continue;
        }
        std::string value;
        for (const char *p = var->string; *p; p++)
            if (!Uncarried(*p))
                value += *p;
        // Measured after stripping, since only the kept characters are written. The limit includes
        // the terminator, so the longest value saved is MAX_TOKEN_CHARS - 1 characters.
        if (value.size() >= MAX_TOKEN_CHARS) {
            Com_Printf("WARNING: variable %s not saved: its value is too long to read back\n", var->name);
            continue;
        }
        if (value.size() != strlen(var->string))
            Com_Printf("WARNING: variable %s saved without its quotes and line breaks\n", var->name);
        fprintf(f, "set %s \"%s\"\n", var->name, value.c_str());
    }
}

static void Cvar_List_f()
{
    int i = 0;
    for (cvar_s *var = cvar_vars; var; var = var->next, i++) {
        Com_Printf("%c", (var->flags & CVAR_ARCHIVE) ? '*' : ' ');
        Com_Printf("%c", (var->flags & CVAR_USERINFO) ? 'U' : ' ');
        Com_Printf("%c", (var->flags & CVAR_SERVERINFO) ? 'S' : ' ');
        // One column serves both marks, and write protection hides a latch.
        if (var->flags & CVAR_NOSET)
            Com_Printf("-");
        else if (var->flags & CVAR_LATCH)
            Com_Printf("L");
        else
            Com_Printf(" ");
        Com_Printf(" \"%s\"  \"%s\"\n", var->name, var->string);
    }
    Com_Printf("%i cvars\n", i);
}

static char *Cvar_BitInfo(int bit)
{
    // One buffer serves both Cvar_Userinfo and Cvar_Serverinfo: each call overwrites the previous
    // result, so use or copy it before the next.
    static char info[MAX_INFO_STRING];
    info[0] = 0;
    for (cvar_s *var = cvar_vars; var; var = var->next)
        if (var->flags & bit)
            Info_SetValueForKey(info, var->name, var->string);
    return info;
}

char *Cvar_Userinfo() { return Cvar_BitInfo(CVAR_USERINFO); }

char *Cvar_Serverinfo() { return Cvar_BitInfo(CVAR_SERVERINFO); }

// Both bounds are inclusive, and min must not exceed max. With bounds 0 and 1, 1.5 gives 1.
float ClampCvar(float min, float max, float value)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

void Cvar_Init()
{
    Cmd_AddCommand("set", Cvar_Set_f);
    Cmd_AddCommand("cvarlist", Cvar_List_f);

    // Setting a variable that does not exist yet creates it, and a later Cvar_Get then keeps this
    // "1" over its own default and just adds its flags.
    if (tarn_getconfig_bool("nosound"))
        Cvar_Set("nosound", "1");
    if (tarn_getconfig_bool("nocdrom")) {
        Cvar_Set("nocdaudio", "1");
        Cvar_Set("cd_nocd", "1");
    }
}
