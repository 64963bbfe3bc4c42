// Process entry and the main loop.
#include "tarn.h"
#include "qcommon/common.h"
#include "qcommon/sys.h"

#include <SDL.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int MAX_PROCESS_ARGS = 128;
// the process's arguments, the appended "-cddir" pair and the terminator
char *nv_argv[MAX_PROCESS_ARGS + 3];
}  // namespace

int main(int argc, char **argv)
{
    if (argc > MAX_PROCESS_ARGS)
        argc = MAX_PROCESS_ARGS;
    for (int i = 0; i < argc; i++)
        nv_argv[i] = argv[i];
    nv_argv[argc] = nullptr;

    for (int i = 0; i < argc; i++) {
        const char *a = nv_argv[i];
        if (!strcmp(a, "--help") || !strcmp(a, "-h")) {
            fprintf(stderr, "Please see the README file for detailed information\n");
            exit(0);
        }
        if (!strcmp(a, "--windowed") || !strcmp(a, "--fullscreen") || !strcmp(a, "-w") || !strcmp(a, "-f")) {
            fprintf(stderr, "The %s option is not supported in this game.\n", a);
            fprintf(stderr, "Please use the vid_fullscreen Cvar to select.\n");
        }
    }

    tarn_setgamename("nightveil");
    tarn_initialize(argc, nv_argv, nullptr);

    if (!Sys_IgnoreCD() && SDL_Init(SDL_INIT_CDROM) < 0) {
        printf("Can't initialize SDL: %s", SDL_GetError());
        fflush(stdout);
        exit(1);
    }

    Sys_InitSignals();

    const char *cddir = Sys_ScanForCD();
    if (cddir && argc <= 124) {
        bool have = false;
        for (int i = 0; i < argc; i++)
            if (!strcasecmp(nv_argv[i], "-cddir"))
                have = true;
        if (!have) {
            nv_argv[argc++] = const_cast<char *>("-cddir");
            nv_argv[argc++] = const_cast<char *>(cddir);
        }
    }
    nv_argv[argc] = nullptr;

    Qcommon_Init(argc, nv_argv);

    // Between frames the loop sleeps until the next moment anything can be
    // due, or a packet or a typed line arrives; the frames themselves run as
    // if it had read the clock every millisecond.
    int oldtime = Sys_Milliseconds();
    for (;;) {
        qboolean server_packets;
        int      due = Qcommon_MsecUntilDue(&server_packets);
        Sys_WaitUntil(oldtime + due, server_packets);
        Sys_CheckSignals();
        int newtime, time;
        do {
            newtime = Sys_Milliseconds();
            time = newtime - oldtime;
        } while (time < 1);
        Qcommon_Frame(time);
        oldtime = newtime;
    }
}
