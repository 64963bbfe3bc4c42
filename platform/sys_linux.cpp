// The Linux system layer: clock, console, modules, processor information,
// signals, and the two ways the process ends.
#include "qcommon/qcommon.h"
#include "tarn.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Time

static int curtime;

int Sys_Milliseconds()
{
    // monotonic, so that a step of the wall clock cannot stall the main loop
    static time_t secbase;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    if (!secbase) {
        secbase = ts.tv_sec;
        return static_cast<int>(ts.tv_nsec / 1000000);
    }
    curtime = static_cast<int>((ts.tv_sec - secbase) * 1000 + ts.tv_nsec / 1000000);
    return curtime;
}

int Sys_CurrentMilliseconds() { return curtime; }

void Sleep(int msec)
{
    struct timeval tv;
    tv.tv_sec = msec / 1000;
    tv.tv_usec = (msec % 1000) * 1000;
    select(0, nullptr, nullptr, nullptr, &tv);
}

// ---------------------------------------------------------------------------
// Console

static bool stdin_active = true;

char *Sys_ConsoleInput()
{
    static char text[257];

    if (!dedicated || !dedicated->value || !stdin_active)
        return nullptr;

    fd_set fdset;
    FD_ZERO(&fdset);
    FD_SET(0, &fdset);
    struct timeval timeout = {0, 0};
    if (select(1, &fdset, nullptr, nullptr, &timeout) <= 0 || !FD_ISSET(0, &fdset))
        return nullptr;

    ssize_t len = read(0, text, 256);
    if (len == 0) {
        Com_DPrintf("closing standard console input");
        stdin_active = false;
        return nullptr;
    }
    if (len < 0)
        return nullptr;
    if (text[len - 1] == '\n')
        text[len - 1] = 0;
    else
        text[len] = 0;
    return text;
}

void Sys_ConsoleOutput(const char *string)
{
    fputs(string, stdout);
    fflush(stdout);
}

// ---------------------------------------------------------------------------
// Ending the process

void Sys_Quit()
{
    CL_Shutdown();
    fputs("\nThanks for playing " ENGINE_NAME "!\n\n", stdout);
    fflush(stdout);
    fflush(stderr);
    _exit(0);
}

void Sys_Error(const char *error, ...)
{
    char text[MAX_PRINT_MSG];
    va_list argptr;
    va_start(argptr, error);
    vsnprintf(text, sizeof(text), error, argptr);
    va_end(argptr);

    fflush(stdout);
    fputs(text, stderr);
    fputs("\nExiting " ENGINE_NAME "...\n", stderr);
    fflush(stderr);
    CL_Shutdown();
    fflush(stdout);
    _exit(1);
}

// ---------------------------------------------------------------------------
// Start-up helpers

void Sys_Init() { Set_Com_Printf(Com_Printf); }

qboolean Sys_IgnoreCD() { return tarn_getconfig_bool("nocdrom"); }

void Sys_InitSignals() {}

void Sys_Mkdir(const char *path) { mkdir(path, 0777); }

// ---------------------------------------------------------------------------
// Modules

void *Sys_LoadDLL(const char *path)
{
    Com_DPrintf("BEGIN Sys_LoadDLL(%s) ---------------\n", path ? path : "NULL");
    void *handle = dlopen(path, RTLD_NOW);
    if (handle) {
        Com_DPrintf("Loaded DLL %s as 0x%lx\n", path ? path : "NULL", reinterpret_cast<unsigned long>(handle));
        Sys_InitSignals();
    } else {
        Com_Printf("Failed to load DLL %s:\n\t%s\n", path ? path : "NULL", dlerror());
    }
    Com_DPrintf("END Sys_LoadDLL() -------------------\n");
    return handle;
}

int Sys_UnloadDLL(void *handle)
{
    Com_DPrintf("BEGIN SysUnloadDLL(0x%lx)\n", reinterpret_cast<unsigned long>(handle));
    if (handle && dlclose(handle)) {
        Com_DPrintf("Failed to unload DLL 0x%lx:\n\t reference count %d",
                    reinterpret_cast<unsigned long>(handle), 0);
        return 0;
    }
    return 1;
}

void *Sys_GetAddress(void *handle, const char *sym)
{
    if (!handle) {
        Com_DPrintf("NULL DLL handle to load %s from.\n", sym);
        return nullptr;
    }
    dlerror();
    void *p = dlsym(handle, sym);
    if (!p) {
        const char *err = dlerror();
        Com_Printf("Failed to load %s from DLL 0x%lx:\n\t%s\nAborting.\n", sym,
                   reinterpret_cast<unsigned long>(handle), err ? err : "");
    }
    return p;
}

// ---------------------------------------------------------------------------
// Processor information

int Sys_GetCpuInfo(cpuinfo_s *info)
{
    memset(info, 0, sizeof(*info));
    info->maker = info->type = info->speed = -1;
    FILE *f = fopen("/proc/cpuinfo", "r");
    if (!f)
        return info->speed;

    static const struct {
        const char *name;
        unsigned    bit;
    } features[] = {
        {"fpu", 0x1},      {"vme", 0x2},     {"de", 0x4},      {"pse", 0x8},
        {"tsc", 0x10},     {"msr", 0x20},    {"pae", 0x40},    {"mce", 0x80},
        {"cx8", 0x100},    {"apic", 0x200},  {"mtrr", 0x1000}, {"pge", 0x2000},
        {"mca", 0x4000},   {"cmov", 0x8000}, {"mmx", 0x800000}, {"3dnow", 0x80000000u},
    };

    bool have_vendor = false, have_flags = false, have_model = false, have_speed = false;
    char line[1001];
    info->maker = 3;
    info->type = 0;
    info->speed = 0;
    snprintf(info->model, sizeof(info->model), "unknown");
    while (fgets(line, sizeof(line), f)) {
        const char *colon = strstr(line, ": ");
        if (!have_vendor && !strncmp(line, "vendor_id", 9)) {
            have_vendor = true;
            info->maker = strstr(line, "Intel") ? 0 : strstr(line, "AMD") ? 1 : strstr(line, "Cyrix") ? 2 : 3;
        } else if (!have_flags && !strncmp(line, "flags", 5)) {
            have_flags = true;
            for (auto &ft : features)
                if (strstr(line, ft.name))
                    info->features |= static_cast<int>(ft.bit);
        } else if (!have_model && !strncmp(line, "model", 5) && colon) {
            have_model = true;
            snprintf(info->model, sizeof(info->model), "%s", colon + 2);
        } else if (!have_speed && !strncmp(line, "cpu M", 5) && colon) {
            have_speed = true;
            info->speed = atoi(colon + 2);
        }
    }
    fclose(f);
    if (!have_model)
        snprintf(info->model, sizeof(info->model), "unknown\n");
    return info->speed;
}

// ---------------------------------------------------------------------------
// Game disc

const char *Sys_ScanForCD()
{
    static bool scanned;
    if (!scanned) {
        scanned = true;
        if (SDL_WasInit(SDL_INIT_CDROM) || SDL_InitSubSystem(SDL_INIT_CDROM) == 0) {
            int drives = SDL_CDNumDrives();
            for (int i = 0; i < drives; i++) {
                char mount[128];
                if (tarn_getmountpoint(SDL_CDName(i), mount, sizeof(mount)) != 1)
                    continue;
                char probe[128];
                // a mount point too long for the probe path cannot be the disc
                if (snprintf(probe, sizeof(probe), "%s/base/video/bumper.mpg", mount) >=
                    static_cast<int>(sizeof(probe)))
                    continue;
                if (access(probe, R_OK) == 0) {
                    tarn_setcdrompath(mount);
                    break;
                }
            }
        }
    }
    return tarn_hascdrompath() ? tarn_getcdrompath() : nullptr;
}

const char *Sys_GetDeviceForCD() { return nullptr; }
