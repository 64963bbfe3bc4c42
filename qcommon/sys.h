// The system layer as the engine calls it (platform/): clock, console,
// errors, program symbols, folders, processor and CD. Include it for any of
// these; platform/sys_local.h holds the pieces only its tests reach.
#pragma once

#include "q_shared.h"

struct cpuinfo_s {
    int  maker;     // index into "Intel", "AMD", "Cyrix", "Unknown"
    int  type;      // index into the processor type names
    int  speed;     // MHz, 0 or less when unknown
    int  features;  // the feature bits of the processor identification
    char model[48];
    char name[48];
};

void Sys_Init();
int  Sys_Milliseconds();
int  Sys_CurrentMilliseconds();
// Sleeps until the millisecond clock reads `msec`, or sooner when standard
// input of a dedicated server, or (when asked) a server socket, has data.
void              Sys_WaitUntil(int msec, qboolean server_packets);
void              Sleep(int msec);
char             *Sys_ConsoleInput();
void              Sys_ConsoleOutput(const char *string);
[[noreturn]] void Sys_Error(const char *error, ...) PRINTF_LIKE(1, 2);
[[noreturn]] void Sys_Quit();
void              Sys_InitSignals();
// Quits when a termination signal has arrived; the main loop calls it.
void        Sys_CheckSignals();
qboolean    Sys_IgnoreCD();
const char *Sys_ScanForCD();
const char *Sys_GetDeviceForCD();
void       *Sys_LoadDLL(const char *path);
int         Sys_UnloadDLL(void *handle);
void       *Sys_GetAddress(void *handle, const char *sym);
int         Sys_GetCpuInfo(cpuinfo_s *info);
void        Sys_Mkdir(const char *path);
// Wildcard folder listing, one search at a time; the attributes are ignored.
const char *Sys_FindFirst(const char *path, unsigned musthave, unsigned canthave);
const char *Sys_FindNext(unsigned musthave, unsigned canthave);
void        Sys_FindClose();
void        Sys_LoadGameDll(const char *name, void **handle);
void        Sys_UnloadGameDll(const char *name, void **handle);
char       *Sys_GetClipboardData();
void        Sys_AppActivate();
unsigned    timeGetTime();
void        TIMING_ResetCount();
int         TIMING_GetTime();

// CD audio
void CDAudio_Stop();
