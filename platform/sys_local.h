// Pieces of the Linux system layer that its tests reach directly.
#pragma once

#include "qcommon/sys.h"

// One row of the signal table.
struct sigrow_s {
    int         number;
    const char *name;
    const char *description;
    void (*handler)(int);
    int flags;  // SIGF_*
};

constexpr int SIGF_DEFAULT = 1;  // reset to the system's default action
constexpr int SIGF_LEAVE = 2;    // leave the system's action alone
constexpr int SIGF_IGNORE = 4;   // ignored (a broken pipe is seen as EPIPE instead)

// The table, ending with a row whose number is -1.
extern const sigrow_s sys_signals[];

// The row of a signal, or row 0 ("<bogus>") when the table has none.
const sigrow_s *Sys_SignalRow(int number);

// Processor information read from a text in the form of "/proc/cpuinfo".
int Sys_ReadCpuInfo(const char *path, cpuinfo_s *info);

// Shell wildcard match, with case.
bool Sys_WildcardMatch(const char *pattern, const char *name);

// Holds the millisecond clock where it stands, so that a test driving the
// frames itself steps the engine's time with them instead of the machine's;
// let go, the clock runs on from where it was held.
void Sys_HoldClock(bool hold);
void Sys_StepClock(int msec);
