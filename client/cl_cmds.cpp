// The client's console variables and commands, the forwarding of unknown
// words to the server, the cheat variables kept safe in network games, and
// the configuration files: config.cfg, named configurations and the launch
// files of the query tools, whose words are checked before they run.
#include "cl_local.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

// Sets up the client's console at start-up and carries out its local commands. CL_InitLocal walks
// three tables, creating the variables, filling these shared pointers and registering the command
// words, so it must run before code that reads the pointers. Text bound for the server ends in
// CL_AddReliableCommand, whether typed after "cmd" or passed on as a forwarded word.
// Configurations share one writer, WriteConfigFile, and names that become file names or console
// text go through CL_BareName first. CL_FixCvarCheats stands apart and puts its listed variables
// back to fixed values when the server allows more than one player.
cvar_s *cl_maxfps, *cl_minfps, *cl_frametime, *cl_timeout, *cl_shownet, *cl_predict, *cl_predict_local,
    *cl_predict_remote, *cl_noskins, *cl_showcaptions, *no_middle_text, *timedemo, *paused, *freezeworldset,
    *sc_framerate, *rcon_client_password, *rcon_address, *doubletap_speed, *colour_obituary, *colour_chat,
    *colour_teamchat, *colour_level, *colour_game;

namespace {

// One row of the variable table. Where var is set it is the address of one of the pointers above,
// and CL_InitLocal stores the result of Cvar_Get through it; rows with nullptr are reached by name
// only.
struct cvardef_s {
    const char *name;
    const char *value;
    int         flags;
    cvar_s    **var;  // where the client keeps it, or none
};

// A | U marks a variable that is both saved with the configuration and sent to the server in the
// user info.
constexpr int A = CVAR_ARCHIVE, U = CVAR_USERINFO;

// In registration order.
const cvardef_s client_cvars[] = {
    {"adr0", "", A, nullptr},
    {"adr1", "", A, nullptr},
    {"adr2", "", A, nullptr},
    {"adr3", "", A, nullptr},
    {"adr4", "", A, nullptr},
    {"adr5", "", A, nullptr},
    {"adr6", "", A, nullptr},
    {"adr7", "", A, nullptr},
    {"adr8", "", A, nullptr},
    {"cl_stereo_separation", "0.4", A, nullptr},
    {"cl_stereo", "0", 0, nullptr},
    {"cl_blend", "1", 0, nullptr},
    {"cl_lights", "1", 0, nullptr},
    {"cl_particles", "1", 0, nullptr},
    {"cl_entities", "1", 0, nullptr},
    {"cl_footsteps", "1", 0, nullptr},
    {"cl_noskins", "0", 0, &cl_noskins},
    {"cl_autoskins", "0", 0, nullptr},
    {"cl_predict", "0", 0, &cl_predict},
    {"cl_predict_local", "0", 0, &cl_predict_local},
    {"cl_predict_remote", "1", 0, &cl_predict_remote},
    {"cl_predict_lag", "0.0", 0, nullptr},
    {"cl_minfps", "5", 0, &cl_minfps},
    {"cl_maxfps", "30.0", 0, &cl_maxfps},
    {"cl_frametime", "0.0", 0, &cl_frametime},
    {"cl_yawspeed", "70", A, nullptr},
    {"cl_pitchspeed", "150", 0, nullptr},
    {"cl_anglespeedkey", "1.5", 0, nullptr},
    {"cl_run", "0", A, nullptr},
    {"freelook", "0", A, nullptr},
    {"lookspring", "0", A, nullptr},
    {"lookstrafe", "0", A, nullptr},
    {"mouse_sensitivity_x", "4", A, nullptr},
    {"mouse_sensitivity_y", "4", A, nullptr},
    {"doubletap_speed", "100", A, &doubletap_speed},
    {"m_pitch", "0.022", A, nullptr},
    {"m_yaw", "0.022", 0, nullptr},
    {"m_forward", "1", 0, nullptr},
    {"m_side", "1", 0, nullptr},
    {"cl_shownet", "0", 0, &cl_shownet},
    {"cl_showmiss", "0", 0, nullptr},
    {"showclamp", "0", 0, nullptr},
    {"cl_timeout", "120", 0, &cl_timeout},
    {"paused", "0", 0, &paused},
    {"freezeworldset", "0", 0, &freezeworldset},
    {"timedemo", "0", 0, &timedemo},
    {"no_middle_text", "0", A, &no_middle_text},
    // never archived: the remote-console password stays out of config.cfg
    {"rcon_password", "", 0, &rcon_client_password},
    {"rcon_address", "", 0, &rcon_address},
    {"r_lightlevel", "0", 0, nullptr},
    {"shownames", "0", A, nullptr},
    {"r_detail", "2.0", A, nullptr},
    {"compass", "0", A, nullptr},
    {"downloadable_game", "0", 0, nullptr},
    {"cl_showcaptions", "1", 0, &cl_showcaptions},
    {"cl_doautoaim", "0.0", A, nullptr},
    {"cl_camera_combat", "0.0", 0, nullptr},
    {"cl_camera_clipdamp", "1.0", 0, nullptr},
    {"cl_camera_dampfactor", "0.2", A, nullptr},
    {"cl_camera_fpoffs", "0.0", 0, nullptr},
    {"cl_camera_freeze", "0.0", 0, nullptr},
    {"cl_camera_under_surface", "0.0", 0, nullptr},
    {"cl_camera_viewdist", "126.0", 0, nullptr},
    {"cl_camera_viewmin", "70.0", 0, nullptr},
    {"cl_camera_viewmax", "200.0", 0, nullptr},
    {"cl_camera_fpmode", "0", A, nullptr},
    {"cl_camera_fptrans", "0.3", A, nullptr},
    {"cl_camera_fpdist", "16.0", A, nullptr},
    {"cl_camera_fpheight", "0.0", A, nullptr},
    {"cl_playertrans", "1.0", A, nullptr},
    {"EAX_preset", "0", 0, nullptr},
    {"EAX_default", "0", 0, nullptr},
    {"quake_amount", "0.0", 0, nullptr},
    {"cl_cinematicfreeze", "0", 0, nullptr},
    {"sc_framerate", "20.0", A, &sc_framerate},
    {"password", "", U, nullptr},
    {"name", "Aldwin", A | U, nullptr},
    {"skin", "Aldwin", A | U, nullptr},
    {"skindir", "players", A, nullptr},
    {"playerdir", "players", A, nullptr},
    {"rate", "2800", A | U, nullptr},
    {"msg", "1", A | U, nullptr},
    {"fov", "75.0", A | U, nullptr},
    {"autoweapon", "1", A | U, nullptr},
    {"colour_obituary", "20", A, &colour_obituary},
    {"colour_chat", "22", A, &colour_chat},
    {"colour_names", "7", A, nullptr},
    {"colour_teamchat", "23", A, &colour_teamchat},
    {"colour_level", "16", A, &colour_level},
    {"colour_game", "17", A, &colour_game},
    {"game_downloadable_type", "0", 0, nullptr},
    {"cl_maxdownload", "64", A, nullptr},  // megabytes one download may fill
};

// The value is the text the variable is held to in a network game. The var pointer starts null and
// is looked up once, on the first enforcing pass of CL_FixCvarCheats.
struct cheatvar_s {
    const char *name;
    const char *value;
    cvar_s     *var;
};

// Not const, unlike the other tables, because the looked-up pointers are cached in the rows.
cheatvar_s cheatvars[] = {
    {"timescale", "1", nullptr},     {"timedemo", "0", nullptr},       {"r_drawworld", "1", nullptr},
    {"cl_testlights", "0", nullptr}, {"r_fullbright", "0", nullptr},   {"r_drawflat", "0", nullptr},
    {"paused", "0", nullptr},        {"freezeworldset", "0", nullptr}, {"fixedtime", "0", nullptr},
};

// Sends the arguments without the word itself: "cmd say hi" queues "say hi", and a lone "cmd"
// queues nothing. It works in the connected state too, whereas Cmd_ForwardToServer demands an
// active one.
void CL_ForwardToServer_f()
{
    if (cls.state != ca_connected && cls.state != ca_active) {
        Com_Printf("Can't \"%s\", not connected\n", Cmd_Argv(0));
        return;
    }
    if (Cmd_Argc() > 1)
        CL_AddReliableCommand(Cmd_Args());
}

// Toggles a variable in a single-player game with a local server; anywhere
// else it stays off.
void ToggleLocal(const char *name)
{
    // Outside a local single-player game the variable is written as 0, not merely left alone, so a
    // value set earlier is cleared as well.
    if (Cvar_VariableValue("maxclients") > 1 || !Com_ServerState()) {
        Cvar_SetValue(name, 0);
        return;
    }
    // Any nonzero value counts as on: 0 becomes 1, while 1 or 0.5 becomes 0.
    Cvar_SetValue(name, Cvar_VariableValue(name) ? 0.0f : 1.0f);
}

void CL_Pause_f() { ToggleLocal("paused"); }

void CL_FreezeWorld_f() { ToggleLocal("freezeworldset"); }

void CL_Quit_f()
{
    // Disconnecting comes first, so the server is told, a running demo is closed and an open
    // download file is shut before the program ends.
    CL_Disconnect();
    Com_Quit();
}

void CL_Userinfo_f()
{
    // the join password is the user's, not the console's
    char info[MAX_INFO_STRING];
    // The key is removed from a local copy; the user info that goes to the server must keep its
    // password.
    Q_strncpyz(info, Cvar_Userinfo(), sizeof(info));
    Info_RemoveKey(info, "password");
    Com_Printf("User info settings:\n");
    Info_Print(info);
}

void CL_Snd_Restart_f()
{
    // The order matters: the sound system stops before its module is unloaded, and the module is
    // loaded again before the system starts.
    S_Shutdown();
    SND_UnLoad();
    SND_Load();
    S_Init();
}

void CL_SaveCfg_f()
{
    const char *name = Cvar_VariableString("name");
    // The player name becomes a file name here, so it must pass CL_BareName. "Aldwin" gives
    // Aldwin.cfg; an empty name, or one with a space such as "Big Al", falls back to config.cfg.
    if (name[0] && CL_BareName(name)) {
        Com_Printf("Saving as %s.cfg\n", name);
        CL_SaveNamedCfg(name);
    } else {
        Com_Printf("No player name set, saving as config.cfg\n");
        CL_SaveNamedCfg("config");
    }
}

void CL_Setenv_f()
{
    int argc = Cmd_Argc();
    if (argc < 2)
        return;
    // With a name alone the command only shows the variable; a third word or more turns it into an
    // assignment.
    if (argc == 2) {
        const char *env = getenv(Cmd_Argv(1));
        if (env)
            Com_Printf("%s=%s\n", Cmd_Argv(1), env);
        else
            Com_Printf("%s undefined\n", Cmd_Argv(1));
        return;
    }
    // Words are joined with a space after each, the last included: "setenv X a b" stores "a b "
    // with four characters.
    std::string value;
    for (int i = 2; i < argc; i++) {
        value += Cmd_Argv(i);
        value += ' ';
    }
    constexpr size_t SETENV_ROOM = 1000;
    // Counts the name, one character for an equals sign, and the value. A name of 4 with a value
    // of 994 makes 999 and passes; a value of 995 reaches 1000 and is refused.
    if (strlen(Cmd_Argv(1)) + 1 + value.size() >= SETENV_ROOM) {
        Com_Printf("setenv: text too long\n");
        return;
    }
    setenv(Cmd_Argv(1), value.c_str(), 1);
}

// A server address as a launch file may give it: a host name or number and
// a port, nothing else.
bool AddressWord(const char *s)
{
    // Empty text is refused, which also catches a launch line that has "connect" and no second
    // word.
    if (!s[0] || strlen(s) >= MAX_SERVERNAME)
        return false;
    // Spaces, quotes and semicolons fail here, so the word cannot end its console command and
    // begin another. The colon passes, unlike in CL_BareName, because a port follows it. The cast
    // is needed since isalnum is undefined for negative char values.
    for (const char *p = s; *p; p++)
        if (!isalnum(static_cast<unsigned char>(*p)) && !strchr(".:-_", *p))
            return false;
    return true;
}

// A command word that a launch file may use, with the check its single argument must pass before
// the two become console text.
struct launchword_s {
    const char *word;
    bool        insert;  // at the front of the buffer, else at its end
    bool (*valid)(const char *);
};

// Since "connect" goes to the end of the buffer and the others to the front, name, skin and
// userdir take effect before the connection starts, wherever they stand in the file. Front
// insertion also reverses their order: a "name" line followed by a "skin" line runs skin first.
const launchword_s launch_words[] = {
    {"name", true, CL_BareName},    {"exec", true, CL_BareName},     {"skin", true, CL_BareName},
    {"userdir", true, CL_BareName}, {"connect", false, AddressWord},
};

void CL_GameSpyConfig_f()
{
    if (Cmd_Argc() != 2) {
        Com_Printf("config <GameSpy file>\n");
        return;
    }
    Com_Printf("Executing GameSpy File %s\n", Cmd_Argv(1));
    FILE *f = fopen(Cmd_Argv(1), "r");
    if (!f) {
        Com_Printf("   Could not open file!\n");
        return;
    }
    char line[1024];
    // A line longer than the buffer arrives in pieces of at most 1023 characters, and each piece
    // is then parsed as a line of its own.
    while (fgets(line, sizeof(line), f)) {
        const char *p = line;
        // Copied into a string at once, because COM_Parse returns a shared token buffer that the
        // second call overwrites. It sets p to null when the text runs out, hence the test before
        // that call.
        std::string first = COM_Parse(&p);
        std::string second = p ? COM_Parse(&p) : "";
        // A line whose first word is not in the table matches nothing and is skipped silently.
        for (const launchword_s &w : launch_words) {
            if (Q_stricmp(first.c_str(), w.word))
                continue;
            if (!w.valid(second.c_str())) {
                Com_Printf("   refused: %s needs a plain name\n", w.word);
                break;
            }
            // Built from the table's own word and the checked argument alone, so the rest of the
            // line is dropped: "connect somehost extra" becomes "connect somehost".
            std::string text = std::string(w.word) + " " + second + "\n";
            if (w.insert)
                Cbuf_InsertText(text.c_str());
            else
                Cbuf_AddText(text.c_str());
            break;
        }
    }
    fclose(f);
}

// Pairs a console word with its handler; two words may share one, as quit and exit do.
struct cmddef_s {
    const char *name;
    xcommand_t  function;
};

const cmddef_s client_commands[] = {
    {"cmd", CL_ForwardToServer_f},
    {"pause", CL_Pause_f},
    {"freezeworld", CL_FreezeWorld_f},
    {"pingservers", CL_PingServers_f},
    {"userinfo", CL_Userinfo_f},
    {"snd_restart", CL_Snd_Restart_f},
    {"changing", CL_Changing_f},
    {"disconnect", CL_Disconnect_f},
    {"quit", CL_Quit_f},
    {"exit", CL_Quit_f},
    {"connect", CL_Connect_f},
    {"reconnect", CL_Reconnect_f},
    {"rcon", CL_Rcon_f},
    {"packet", CL_Packet_f},
    {"savecfg", CL_SaveCfg_f},
    {"setenv", CL_Setenv_f},
    {"precache", CL_Precache_f},
    {"config", CL_GameSpyConfig_f},
    {"record", CL_Record_f},
    {"stop", CL_Stop_f},
    {"ignore", CL_ignore_add_f},
    {"unignore", CL_ignore_remove_f},
    {"listignore", CL_ignore_list_f},
};

// Known to the console and answered by the server's game.
const char *const server_words[] = {
    "kill",          "use",           "say",
    "say_team",      "info",          "weapnext",
    "weapprev",      "spawn",         "nextmonsterframe",
    "crazymonsters", "angermonsters", "showcoords",
    "grimfollow",    "lorn",          "ambley",
    "hollowmere",    "sunpetal",      "brickfern",
};

// The head, the bindings, the tail and the archived variables, written whole;
// the secrets lose any archive flag a user gave them. A failure has printed
// its message.
bool WriteConfigFile(const char *path, const char *head, const char *tail, bool unbind)
{
    // Must come before Cvar_WriteVariables below, which picks variables by this flag. Only the
    // archive bit is cleared; a variable that does not exist yet is passed over.
    for (const char *secret : {"rcon_password", "password"})
        if (cvar_s *v = Cvar_FindVar(secret))
            v->flags &= ~CVAR_ARCHIVE;
    // Nothing is written if the open fails. The result of FS_SafeCommit is the result of the whole
    // save, so callers report success only after it.
    safefile_s out;
    if (!FS_SafeOpen(&out, path))
        return false;
    fputs(head, out.file);
    // Placed ahead of the bindings so that running the file first clears keys it does not mention,
    // leaving exactly the saved set.
    if (unbind)
        fputs("unbindall\n\n", out.file);
    Key_WriteBindings(out.file);
    Key_WriteBindings_Double(out.file);
    fputs(tail, out.file);
    Cvar_WriteVariables(out.file);
    return FS_SafeCommit(&out);
}

}  // namespace

// Tells whether a word can serve both as a file name without a folder and as an unquoted console
// argument. Null and empty text are refused, as are MAX_QPATH characters or more. A single dot is
// allowed, two in a row are not.
bool CL_BareName(const char *s)
{
    if (!s || !s[0] || strlen(s) >= MAX_QPATH || strstr(s, ".."))
        return false;
    for (const char *p = s; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        // Keeps the printable characters 33 to 126 except those listed. "a;quit" fails at the
        // semicolon, which would otherwise start a second command, and "a/b" fails at the slash.
        if (c <= ' ' || c >= 127 || strchr(";\"/\\:$'", c))
            return false;
    }
    return true;
}

// Queues a console line for the server in the channel's reliable message buffer. The channel must
// have been set up first; the text goes out with a later transmission, not from here.
void CL_AddReliableCommand(const char *text)
{
    SZ_SETPLACE("client/cl_cmds", __LINE__);
    MSG_WriteByte(&cls.netchan.message, clc_stringcmd);
    MSG_WriteString(&cls.netchan.message, text);
}

void Cmd_ForwardToServer()
{
    const char *cmd = Cmd_Argv(0);
    // Words starting with + or - are key press and release commands, which mean nothing to the
    // server as text, so they are reported as unknown even in a running game.
    if (cls.state != ca_active || *cmd == '-' || *cmd == '+') {
        Com_Printf("Unknown command \"%s\"\n", cmd);
        return;
    }
    // Cmd_Args leaves out the first word, so it is put back in front: "say hello" is sent whole.
    std::string line = cmd;
    if (Cmd_Argc() > 1) {
        line += ' ';
        line += Cmd_Args();
    }
    CL_AddReliableCommand(line.c_str());
}

void CL_InitLocal()
{
    cls.state = ca_disconnected;
    cls.realtime = Sys_Milliseconds();
    CL_clear_ignore_array();

    for (const cvardef_s &d : client_cvars) {
        // Cvar_Get keeps the value of a variable that already exists, so the default here applies
        // only to one not yet created.
        cvar_s *v = Cvar_Get(d.name, d.value, d.flags);
        if (d.var)
            *d.var = v;
    }
    for (const cmddef_s &c : client_commands)
        Cmd_AddCommand(c.name, c.function);
    // Registered without a function: the console knows the word but has no local handler for it,
    // so it is forwarded.
    for (const char *w : server_words)
        Cmd_AddCommand(w, nullptr);
}

// Enforces the table only when the server's maxclients string is neither empty nor "1"; with "8",
// for example, every row is checked.
void CL_FixCvarCheats()
{
    const char *maxclients = cl.configstrings[CS_MAXCLIENTS];
    if (!strcmp(maxclients, "1") || !maxclients[0])
        return;  // single player, or no server yet
    for (cheatvar_s &c : cheatvars) {
        if (!c.var)
            c.var = Cvar_Get(c.name, c.value, 0);
        // Compares text, not numbers: a timescale of "1.0" differs from "1" and is rewritten,
        // while an unchanged variable is not set again.
        if (strcmp(c.var->string, c.value))
            Cvar_Set(c.name, c.value);
    }
}

void CL_WriteConfiguration()
{
    if (!CL_Started())
        return;  // start-up never finished: keep the user's file as it is
    char path[MAX_OSPATH];
    // snprintf returns the length the full path needs, so a result of the buffer size or more
    // means it was cut. Giving up then avoids writing to some other, shortened path.
    if (snprintf(path, sizeof(path), "%s/config.cfg", FS_Userdir()) >= static_cast<int>(sizeof(path))) {
        Com_Printf("Couldn't write config.cfg.\n");
        return;
    }
    FS_CreatePath(path);
    // Unlike a named configuration, this file carries no unbindall, so running it leaves keys it
    // does not list as they are.
    WriteConfigFile(path, "// Generated by " ENGINE_NAME ", do not modify\n", "", false);
}

void CL_SaveNamedCfg(const char *name)
{
    if (cls.state == ca_uninitialized)
        return;
    // Menus and other callers reach this without passing CL_SaveCfg_f, so the name is checked here
    // again. A null name is refused too, and printed as empty text.
    if (!CL_BareName(name)) {
        Com_Printf("Couldn't write %s.cfg: not a plain name.\n", name ? name : "");
        return;
    }
    char        path[MAX_OSPATH];
    // A folder set in the userdir variable wins; when that is empty the file goes to the normal
    // user folder.
    const char *folder = Cvar_VariableString("userdir");
    if (snprintf(path, sizeof(path), "%s/%s.cfg", folder[0] ? folder : FS_Userdir(), name) >=
        static_cast<int>(sizeof(path))) {
        Com_Printf("Couldn't write %s.\n", name);
        return;
    }
    if (!WriteConfigFile(path,
                         "// Custom saved config from " ENGINE_NAME "\n\n"
                         "echo Executing custom saved config from " ENGINE_NAME "\n\n",
                         "\necho ** Done **\n", true))
        return;
    Com_Printf("Saved personal config file to %s ok.\n", path);
}

// The menus' configuration and sound pages run these as their commands do.
void M_SaveCfg() { CL_SaveCfg_f(); }
void M_SndRestart() { CL_Snd_Restart_f(); }
