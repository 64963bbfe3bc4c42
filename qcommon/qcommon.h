// The engine core's services, shared by the engine, the server and the client.
#pragma once

#include "q_shared.h"

#include <cstdio>

#define ENGINE_NAME    "Nightveil"
#define VERSION_STRING "1.06a.01.0504.01"
#define CPUSTRING      "x86"
#define BUILDSTRING    "RELEASE"
#define BUILD_DATE     "Apr  7 2000"

// ---------------------------------------------------------------------------
// Error recovery: drop and disconnect errors unwind to the top of the current
// engine frame (or end start-up) as this exception.

struct abortframe_s {
    int kind;  // ERR_DROP or ERR_DISCONNECT
};

// ---------------------------------------------------------------------------
// Message buffers

struct msgbuf_s {
    qboolean allow_overflow;
    qboolean overflowed;
    byte    *data;
    int      max_size;
    int      cur_size;
    int      read_pos;
};
typedef msgbuf_s sizebuf_t;

// The writing site, named by an overflow error.
extern const char *sz_filename;
extern int         sz_line;
#define SZ_SETPLACE(file, line) (sz_filename = (file), sz_line = (line))

void  SZ_Init(msgbuf_s *buf, byte *data, int length);
void  SZ_Clear(msgbuf_s *buf);
void *SZ_GetSpace(msgbuf_s *buf, int length);
void  SZ_Write(msgbuf_s *buf, const void *data, int length);
void  SZ_Print(msgbuf_s *buf, const char *data);

// ---------------------------------------------------------------------------
// Command buffer and commands

enum { EXEC_NOW = 0, EXEC_INSERT = 1, EXEC_APPEND = 2 };

void     Cbuf_Init();
void     Cbuf_AddText(const char *text);
void     Cbuf_InsertText(const char *text);
void     Cbuf_ExecuteText(int exec_when, const char *text);
void     Cbuf_AddEarlyCommands(qboolean clear);
qboolean Cbuf_AddLateCommands();
void     Cbuf_Execute();
void     Cbuf_CopyToDefer();
void     Cbuf_InsertFromDefer();

typedef void (*xcommand_t)();

void        Cmd_Init();
void        Cmd_AddCommand(const char *cmd_name, xcommand_t function);
void        Cmd_RemoveCommand(const char *cmd_name);
qboolean    Cmd_Exists(const char *cmd_name);
const char *Cmd_CompleteCommand(const char *partial);
const char *Cmd_CompleteCommandNext(const char *partial, const char *last);
int         Cmd_Argc();
const char *Cmd_Argv(int arg);
const char *Cmd_Args();
void        Cmd_TokenizeString(const char *text, qboolean macroExpand);
const char *Cmd_MacroExpandString(const char *text);
void        Cmd_ExecuteString(const char *text);
void        InsertScriptText(const char *text, int length);
qboolean    LoadScriptFile(const char *name);

// ---------------------------------------------------------------------------
// Console variables

extern cvar_s  *cvar_vars;
extern qboolean userinfo_modified;

cvar_s     *Cvar_Get(const char *var_name, const char *value, int flags);
cvar_s     *Cvar_Set(const char *var_name, const char *value);
cvar_s     *Cvar_ForceSet(const char *var_name, const char *value);
cvar_s     *Cvar_FullSet(const char *var_name, const char *value, int flags);
void        Cvar_SetValue(const char *var_name, float value);
float       Cvar_VariableValue(const char *var_name);
const char *Cvar_VariableString(const char *var_name);
cvar_s     *Cvar_FindVar(const char *var_name);
const char *Cvar_CompleteVariable(const char *partial);
const char *Cvar_CompleteVariableNext(const char *partial, const char *last);
void        Cvar_GetLatchedVars();
qboolean    Cvar_Command();
void        Cvar_WriteVariables(const char *path);
void        Cvar_Init();
char       *Cvar_Userinfo();
char       *Cvar_Serverinfo();
float       ClampCvar(float min, float max, float value);

// ---------------------------------------------------------------------------
// Printing, errors, quitting

extern const byte TextPalette[33][4];
constexpr int PRINT_DEFAULT_COLOUR = 7;
constexpr int PRINT_DEV_COLOUR     = 3;
constexpr int PRINT_BANNER_COLOUR  = 29;

typedef void (*rd_flush_t)(int target, char *buffer);

void Com_BeginRedirect(int target, char *buffer, int buffersize, rd_flush_t flush);
void Com_EndRedirect();
void Com_ColourPrintf(int colour, const char *fmt, ...) PRINTF_LIKE(2, 3);
void Com_Printf(const char *fmt, ...) PRINTF_LIKE(1, 2);
void Com_DPrintf(const char *fmt, ...) PRINTF_LIKE(1, 2);
[[noreturn]] void Com_Error(int code, const char *fmt, ...) PRINTF_LIKE(2, 3);
[[noreturn]] void Com_Quit();
void Com_CloseLog();

int  Com_ServerState();
void Com_SetServerState(int state);

// The palette colour the client console paints the next text with.
extern int con_text_colour;

// ---------------------------------------------------------------------------
// Zone, hunk, arguments

constexpr int TAG_ENGINE = 0;
constexpr int TAG_GAME   = 765;
constexpr int TAG_LEVEL  = 766;

extern int z_count, z_bytes;

void  Z_Init();
void *Z_TagMalloc(int size, int tag);
void *Z_Malloc(int size);
void  Z_Free(void *ptr);
void  Z_FreeTags(int tag);
void  Z_Stats_f();
char *CopyString(const char *in);
int   memsearch(const byte *start, int count, int search);

void *Hunk_Begin(int maxsize);
void *Hunk_Alloc(int size);
int   Hunk_End();
void  Hunk_Free(void *base);

constexpr int MAX_NUM_ARGVS = 50;

void        COM_InitArgv(int argc, char **argv);
int         COM_Argc();
const char *COM_Argv(int arg);
void        COM_ClearArgv(int arg);
void        COM_AddParm(const char *parm);
int         COM_CheckParm(const char *parm);

void     Com_MD4(const void *buffer, int length, uint32_t digest[4]);
unsigned Com_BlockChecksum(const void *buffer, int length);
byte     COM_BlockSequenceCheckByte(const byte *base, int length, int sequence);

// ---------------------------------------------------------------------------
// Engine start and frame

extern cvar_s *developer;
extern cvar_s *dedicated;
extern cvar_s *logfile_active;
extern cvar_s *hideconprint;
extern cvar_s *timescale;
extern cvar_s *fixedtime;
extern cvar_s *showtrace;
extern cvar_s *log_stats;
extern FILE   *log_stats_file;
extern void   *main_handle;

void Qcommon_Init(int argc, char **argv);
void Qcommon_Frame(int msec);

// Collision counters printed by "showtrace".
extern int c_traces, c_brush_traces, c_pointcontents;

// ---------------------------------------------------------------------------
// File system

void        FS_InitFilesystem();
void        FS_SetGamedir(const char *dir);
const char *FS_Gamedir();
const char *FS_Userdir();
const char *FS_NextPath(const char *prevpath);
void        FS_ExecAutoexec();
int         FS_FOpenFile(const char *filename, FILE **file);
void        FS_FCloseFile(FILE *f);
void        FS_Read(void *buffer, int len, FILE *f);
int         FS_LoadFile(const char *path, void **buffer);
void        FS_FreeFile(void *buffer);
int         FS_filelength(FILE *f);
void        FS_CreatePath(const char *path);

// ---------------------------------------------------------------------------
// Network (sockets and channel)

void NET_Init();
void NET_Shutdown();
void Netchan_Init();

// ---------------------------------------------------------------------------
// System layer (platform/)

struct cpuinfo_s {
    int  maker;    // index into "Intel", "AMD", "Cyrix", "Unknown"
    int  type;     // index into the processor type names
    int  speed;    // MHz, 0 or less when unknown
    int  features; // the feature bits of the processor identification
    char model[64];
    char name[64];
};

void        Sys_Init();
int         Sys_Milliseconds();
int         Sys_CurrentMilliseconds();
void        Sleep(int msec);
char       *Sys_ConsoleInput();
void        Sys_ConsoleOutput(const char *string);
[[noreturn]] void Sys_Error(const char *error, ...) PRINTF_LIKE(1, 2);
[[noreturn]] void Sys_Quit();
void        Sys_InitSignals();
qboolean    Sys_IgnoreCD();
const char *Sys_ScanForCD();
const char *Sys_GetDeviceForCD();
void       *Sys_LoadDLL(const char *path);
int         Sys_UnloadDLL(void *handle);
void       *Sys_GetAddress(void *handle, const char *sym);
int         Sys_GetCpuInfo(cpuinfo_s *info);
void        Sys_Mkdir(const char *path);

// ---------------------------------------------------------------------------
// Server

void SV_Init();
void SV_Frame(int msec);
void SV_Shutdown(const char *finalmsg, qboolean reconnect);

// ---------------------------------------------------------------------------
// Sound module interface

void SND_Load();
void SND_UnLoad();

// ---------------------------------------------------------------------------
// Client, console and menus

void Key_Init();
void CL_Init();
void CL_Frame(int msec);
void CL_Drop();
void CL_Shutdown();
[[noreturn]] void CL_Disconnect_f();
void Con_Print(const char *text);
void SCR_BeginLoadingPlaque();
void SCR_EndLoadingPlaque();
void Cmd_ForwardToServer();
