// Engine start-up and frame, printing, errors and quitting.
#include "common.h"
#include "cmd.h"
#include "cmodel.h"
#include "cvar.h"
#include "files.h"
#include "host.h"
#include "net.h"
#include "sllist.h"
#include "sys.h"
#include "zone.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

// Brings the engine up, runs it frame by frame and carries its text output and error exits.
// Qcommon_Init must finish first, because it fills the cvar pointers below, which the frame
// functions read without a null test. Printing works earlier, and the print functions meet in
// PrintText, which sends text either to a redirect buffer or to the console and log. Com_Error
// ties the parts together: a dropped game is thrown as abortframe_s and caught by Qcommon_Frame,
// which gives up that frame, or by Qcommon_Init, which ends the program.
cvar_s        *developer;
cvar_s        *dedicated;
cvar_s        *logfile_active;
cvar_s        *hideconprint;
cvar_s        *timescale;
cvar_s        *fixedtime;
cvar_s        *showtrace;
cvar_s        *log_stats;
static cvar_s *host_speeds;

FILE *log_stats_file;
void *main_handle;

static int   server_state;
static FILE *logfile;

// PrintText accepts colours 0 to 32 to match these 33 rows; a change in the row count needs the
// same change there.
const byte TextPalette[33][4] = {
    {0, 0, 0, 255},       {255, 0, 0, 255},     {0, 255, 0, 255},     {255, 255, 0, 255},  {0, 0, 255, 255},
    {255, 0, 255, 255},   {0, 255, 255, 255},   {255, 255, 255, 255}, {0, 0, 0, 127},      {127, 0, 0, 127},
    {0, 127, 0, 127},     {127, 127, 0, 127},   {0, 0, 127, 127},     {127, 0, 127, 127},  {0, 127, 127, 127},
    {127, 127, 127, 127}, {196, 196, 196, 255}, {0, 255, 255, 255},   {15, 15, 15, 191},   {153, 0, 0, 255},
    {0, 255, 0, 255},     {196, 196, 196, 255}, {196, 196, 196, 255}, {255, 128, 16, 255}, {0, 0, 255, 255},
    {128, 255, 255, 255}, {255, 255, 255, 255}, {0, 255, 255, 255},   {255, 255, 0, 255},  {63, 207, 255, 255},
    {255, 0, 0, 255},     {200, 200, 200, 200}, {32, 255, 32, 255},
};

// Holds a message's colour only while PrintText runs under print_lock; between messages it is back
// at the default.
int con_text_colour = PRINT_DEFAULT_COLOUR;

// ---------------------------------------------------------------------------
// Printing

// The mixer's audio thread prints too; one caller at a time, from formatting
// to the colour reset. Recursive because a redirect flush may print.
static std::recursive_mutex print_lock;

// A nonzero rd_target marks a redirect as active, and only then are the other three valid. The
// buffer stays the caller's and must live until Com_EndRedirect.
static int        rd_target;
static char      *rd_buffer;
static int        rd_buffersize;
static rd_flush_t rd_flush;

void Com_BeginRedirect(int target, char *buffer, int buffersize, rd_flush_t flush)
{
    // A rejected call changes nothing, so a redirect already running goes on.
    if (!target || !buffer || buffersize <= 0 || !flush)
        return;
    std::lock_guard<std::recursive_mutex> lock(print_lock);
    rd_target = target;
    rd_buffer = buffer;
    rd_buffersize = buffersize;
    rd_flush = flush;
    *rd_buffer = 0;
}

void Com_EndRedirect()
{
    std::lock_guard<std::recursive_mutex> lock(print_lock);
    int                                   target = rd_target;
    char                                 *buffer = rd_buffer;
    rd_flush_t                            flush = rd_flush;
    // Ended before the last flush: what the flush itself prints, or an error
    // it raises, belongs to the console.
    rd_target = 0;
    rd_buffer = nullptr;
    rd_buffersize = 0;
    rd_flush = nullptr;
    // With no redirect active flush is null and nothing happens; otherwise it is called even when
    // the buffer is empty.
    if (flush)
        flush(target, buffer);
}

// Appends to the redirect buffer, flushing first when the text would not fit. With a 10-byte
// buffer room is 9: if 4 characters are waiting and 20 arrive, the 4 are flushed, then two pieces
// of 9, and the last 2 stay in the buffer.
static void RedirectText(const char *text)
{
    size_t room = static_cast<size_t>(rd_buffersize) - 1;
    size_t len = strlen(text);
    size_t cur = strlen(rd_buffer);
    if (len + cur > room) {
        rd_flush(rd_target, rd_buffer);
        *rd_buffer = 0;
        cur = 0;
    }
    // A text longer than the whole buffer goes out in buffer-sized pieces.
    while (len > room) {
        memcpy(rd_buffer, text, room);
        rd_buffer[room] = 0;
        rd_flush(rd_target, rd_buffer);
        *rd_buffer = 0;
        text += room;
        len -= room;
    }
    // The extra byte copies the terminator, which the next call's strlen depends on.
    memcpy(rd_buffer + cur, text, len + 1);
}

static void PrintText(int colour, const char *msg)
{
    con_text_colour = (colour >= 0 && colour < 33) ? colour : PRINT_DEFAULT_COLOUR;

    // The pointer is null until Qcommon_Init creates the cvar, and text printed before that is
    // shown.
    if (!hideconprint || !hideconprint->value) {
        if (rd_target) {
            RedirectText(msg);
        } else {
            Con_Print(msg);
            Sys_ConsoleOutput(msg);
            if (logfile_active && logfile_active->value) {
                // The log is opened by the first message that needs it, replacing an earlier
                // file's contents. If the path is too long or the open fails, logfile stays null
                // and the next message tries again.
                if (!logfile) {
                    char name[MAX_OSPATH];
                    if (snprintf(name, sizeof(name), "%s/vqconsole.log", FS_Userdir()) < static_cast<int>(sizeof(name)))
                        logfile = fopen(name, "w");
                }
                if (logfile) {
                    fputs(msg, logfile);
                    // Values above 1 push each message out at once, so the log is complete up to a
                    // crash, at the cost of a write per message.
                    if (logfile_active->value > 1)
                        fflush(logfile);
                }
            }
        }
    }
    con_text_colour = PRINT_DEFAULT_COLOUR;
}

static void VPrint(int colour, const char *fmt, va_list argptr)
{
    std::lock_guard<std::recursive_mutex> lock(print_lock);
    // On the stack rather than static, so a print nested inside a redirect flush cannot overwrite
    // the outer message. Longer text is cut to MAX_PRINT_MSG - 1 characters.
    char                                  msg[MAX_PRINT_MSG];
    vsnprintf(msg, sizeof(msg), fmt, argptr);
    PrintText(colour, msg);
}

void Com_ColourPrintf(int colour, const char *fmt, ...)
{
    va_list argptr;
    va_start(argptr, fmt);
    VPrint(colour, fmt, argptr);
    va_end(argptr);
}

void Com_Printf(const char *fmt, ...)
{
    va_list argptr;
    va_start(argptr, fmt);
    VPrint(PRINT_DEFAULT_COLOUR, fmt, argptr);
    va_end(argptr);
}

void Com_DPrintf(const char *fmt, ...)
{
    // Before Qcommon_Init fetches the pointer, the value is looked up by name, so a "+set" on the
    // command line can already take effect.
    float dev = developer ? developer->value : Cvar_VariableValue("developer");
    if (!dev)
        return;
    va_list argptr;
    va_start(argptr, fmt);
    VPrint(PRINT_DEV_COLOUR, fmt, argptr);
    va_end(argptr);
}

void Com_CloseLog()
{
    std::lock_guard<std::recursive_mutex> lock(print_lock);
    if (logfile) {
        fclose(logfile);
        logfile = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Errors and quitting

void Com_Error(int code, const char *fmt, ...)
{
    static char msg[MAX_PRINT_MSG];
    static bool recursive;

    // Tested before msg is rewritten, so the report shows the first error, the one whose handling
    // failed.
    if (recursive)
        Sys_Error("recursive error after: %s", msg);
    recursive = true;

    va_list argptr;
    va_start(argptr, fmt);
    vsnprintf(msg, sizeof(msg), fmt, argptr);
    va_end(argptr);

    if (code == ERR_DISCONNECT) {
        // Cleared before the call so that an error raised inside CL_Disconnect_f is handled as a
        // new one. If the call returns, control runs on to the fatal exit below.
        recursive = false;
        CL_Disconnect_f();
    }
    if (code == ERR_DROP) {
        Com_Printf("*********************************\nERROR: %s\n"
                   "*********************************\n",
                   msg);
        SV_Shutdown(va("Server crashed: %s\n", msg), false);
        CL_Drop();
        // Cleared only after both shutdown calls, so an error within them ends the program instead
        // of looping; left set, it would make the next ordinary drop fatal.
        recursive = false;
        throw abortframe_s{ERR_DROP};
    }
    SV_Shutdown(va("Server fatal crashed: %s\n", msg), false);
    CL_Shutdown();
    Com_CloseLog();
    Sys_Error("%s", msg);
}

void Com_Quit()
{
    SV_Shutdown("Server quit\n", false);
    Com_CloseLog();
    Sys_Quit();
}

// The "%s" keeps percent signs in the typed argument from being read as formats.
static void Com_Error_f() { Com_Error(ERR_FATAL, "%s", Cmd_Argv(1)); }

int Com_ServerState() { return server_state; }

void Com_SetServerState(int state) { server_state = state; }

// ---------------------------------------------------------------------------
// Start-up and frame

void Qcommon_Init(int argc, char **argv)
{
    main_handle = Sys_LoadDLL(nullptr);
    Swap_Init();
    InitNodeMngr();

    try {
        Z_Init();

        COM_InitArgv(argc, argv);
        Cbuf_Init();
        Cmd_Init();
        Cvar_Init();
        Key_Init();

        // "+set" first, so that the file system sees basedir and friends
        Cbuf_AddEarlyCommands(false);
        Cbuf_Execute();

        Com_Printf("\n========================== " ENGINE_NAME " ===========================\n\n");

        FS_InitFilesystem();

        Cbuf_AddText("exec default.cfg\n");
        Cbuf_AddText("exec config.cfg\n");
        // Queued again behind both config files, so command line settings win over the values
        // those files set.
        Cbuf_AddEarlyCommands(true);
        Cbuf_Execute();

        Cmd_AddCommand("z_stats", Z_Stats_f);
        Cmd_AddCommand("error", Com_Error_f);

        Cvar_Get("version", va("%s:  %s %s %s", VERSION_STRING, CPUSTRING, BUILD_DATE, BUILDSTRING),
                 CVAR_SERVERINFO | CVAR_NOSET);
        Cvar_Get("player_dll", "player", 0);
        Cvar_Get("cl_fx_dll", "client_effects", 0);
        host_speeds = Cvar_Get("host_speeds", "0", 0);
        log_stats = Cvar_Get("log_stats", "0", 0);
        developer = Cvar_Get("developer", "0", 0);
        logfile_active = Cvar_Get("logfile", "0", 0);
        dedicated = Cvar_Get("dedicated", "0", CVAR_NOSET);
        timescale = Cvar_Get("timescale", "1", 0);
        fixedtime = Cvar_Get("fixedtime", "0", 0);
        showtrace = Cvar_Get("showtrace", "0", 0);
        Cvar_Get("fpu_precision", "1", 0);
        hideconprint = Cvar_Get("hideconprint", "0", 0);
        Cvar_Get("allow_download", "1", CVAR_ARCHIVE);
        Cvar_Get("allow_download_maps", "1", CVAR_ARCHIVE);
        Cvar_Get("allow_download_players", "1", CVAR_ARCHIVE);
        Cvar_Get("allow_download_models", "1", CVAR_ARCHIVE);
        Cvar_Get("allow_download_sounds", "1", CVAR_ARCHIVE);

        if (dedicated->value)
            Cmd_AddCommand("quit", Com_Quit);

        Sys_Init();
        NET_Init();
        Netchan_Init();
        SV_Init();
        SND_Load();
        CL_Init();

        // Commands given at start-up take the place of the default dedicated.cfg or demo loop.
        if (Cbuf_AddLateCommands()) {
            SCR_EndLoadingPlaque();
        } else {
            if (dedicated->value)
                Cbuf_AddText("exec dedicated.cfg\n");
            else
                Cbuf_AddText("demo_loop\n");
            Cbuf_Execute();
        }

        Com_ColourPrintf(PRINT_BANNER_COLOUR, "\n" ENGINE_NAME " fully initialized\n\n");
    } catch (const abortframe_s &) {
        Sys_Error("Error during initialization");
    }
}

static void UpdateStatsLog()
{
    if (!log_stats->modified)
        return;
    // Cleared before the open, so a failed open is not retried until the cvar changes again.
    log_stats->modified = false;
    if (log_stats_file) {
        fclose(log_stats_file);
        log_stats_file = nullptr;
    }
    if (log_stats->value) {
        char name[MAX_OSPATH];
        if (snprintf(name, sizeof(name), "%s/stats.log", FS_Userdir()) < static_cast<int>(sizeof(name)))
            log_stats_file = fopen(name, "w");
        if (log_stats_file)
            fputs("entities,dlights,parts,frame time\n", log_stats_file);
    }
}

// Gives the wait in milliseconds until the server or client next has work, whichever is sooner,
// capped at 100: 30 and 16 give 16, 500 and 400 give 100.
int Qcommon_MsecUntilDue(qboolean *server_packets)
{
    constexpr int LONGEST_WAIT = 100;
    *server_packets = false;
    // Frame times that are not the clock's, a row per frame in the
    // statistics log, or text held for the next frame: every millisecond.
    if (fixedtime->value || timescale->value != 1 || log_stats_file || Cbuf_Pending())
        return 1;
    int server = SV_MsecUntilDue(server_packets);
    int client = CL_MsecUntilDue();
    int due = server < client ? server : client;
    return due < LONGEST_WAIT ? due : LONGEST_WAIT;
}

void Qcommon_Frame(int msec)
{
    try {
        UpdateStatsLog();

        if (fixedtime->value) {
            msec = static_cast<int>(fixedtime->value);
        } else if (timescale->value) {
            // The product is cut to a whole number, then raised to at least 1 so time still
            // advances: 16 at 0.5 gives 8, while 1 at 0.5 gives 0 and becomes 1. A timescale of 0
            // skips this branch and leaves msec unscaled.
            msec = static_cast<int>(msec * timescale->value);
            if (msec < 1)
                msec = 1;
        }

        // Runs ahead of SV_Frame and CL_Frame, so the counts printed come from earlier work, not
        // from this frame.
        if (showtrace->value) {
            Com_Printf("%4i traces  %4i points\n", c_traces, c_pointcontents);
            c_traces = 0;
            c_brush_traces = 0;
            c_pointcontents = 0;
        }

        for (char *s; (s = Sys_ConsoleInput()) != nullptr;) {
            Cbuf_AddText(s);
            // Ends each typed line, so that two lines read in one frame do not run together as one
            // command.
            Cbuf_AddText("\n");
        }
        Cbuf_Execute();

        SV_Frame(msec);
        CL_Frame(msec);
    } catch (const abortframe_s &) {
        // the rest of this frame is abandoned; the next one starts fresh
    }
}
