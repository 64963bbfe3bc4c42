// The engine's own services: printing, errors and quitting, the command-line
// arguments, checksums, and the engine's start and frame with its cvars.
// Include it wherever code prints, fails with Com_Error or reads the
// arguments; it needs nothing beyond q_shared.h.
#pragma once

#include "q_shared.h"

#include <cstdio>

#define ENGINE_NAME "Nightveil"
#define VERSION_STRING "1.06a.01.0504.01"
#define CPUSTRING "x86"
#define BUILDSTRING "RELEASE"
#define BUILD_DATE "Apr  7 2000"

// ---------------------------------------------------------------------------
// Error recovery: drop and disconnect errors unwind to the top of the current
// engine frame (or end start-up) as this exception.

struct abortframe_s {
    int kind;  // ERR_DROP or ERR_DISCONNECT
};

// ---------------------------------------------------------------------------
// Printing, errors, quitting

extern const byte TextPalette[33][4];
constexpr int     PRINT_DEFAULT_COLOUR = 7;
constexpr int     PRINT_DEV_COLOUR = 3;
constexpr int     PRINT_BANNER_COLOUR = 29;

typedef void (*rd_flush_t)(int target, char *buffer);

void              Com_BeginRedirect(int target, char *buffer, int buffersize, rd_flush_t flush);
void              Com_EndRedirect();
void              Com_ColourPrintf(int colour, const char *fmt, ...) PRINTF_LIKE(2, 3);
void              Com_Printf(const char *fmt, ...) PRINTF_LIKE(1, 2);
void              Com_DPrintf(const char *fmt, ...) PRINTF_LIKE(1, 2);
[[noreturn]] void Com_Error(int code, const char *fmt, ...) PRINTF_LIKE(2, 3);
[[noreturn]] void Com_Quit();
void              Com_CloseLog();

int  Com_ServerState();
void Com_SetServerState(int state);

// The palette colour the client console paints the next text with.
extern int con_text_colour;

// ---------------------------------------------------------------------------
// Arguments and checksums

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
// How long the main loop may wait before the next engine frame: the
// milliseconds of frame time until the server or the client can have work
// (1: the next millisecond, as every frame ran before), at most a tenth of
// a second; `server_packets` is set when a packet for the server should end
// the wait early.
int Qcommon_MsecUntilDue(qboolean *server_packets);
