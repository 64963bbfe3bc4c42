// The porting utility library: options, preferences, paths, disc, signals.
#pragma once

#include <cstddef>

// Declares the set-up, preference, path and disc functions that the system layer and main share.
// tarn_initialize is the way in: it runs the signal and path set-up, loads the preference files
// and then parses the command line. Flags given there become preferences, which callers such as
// Sys_IgnoreCD read back by key through the tarn_getconfig functions.
extern const char *game_version;

// Start-up
void        tarn_initialize(int argc, char **argv, const char *extra_usage);
void        tarn_setgamename(const char *name);
const char *tarn_getgamename();
// Call it before tarn_initialize, which parses the arguments: an option not yet registered by then
// ends the process with the usage text.
void        tarn_registeroption(const char *long_name, char short_letter, const char *help);
void        tarn_printusage(const char *program, const char *extra);
void        tarn_parseargs(int argc, char **argv, const char *extra);
void        tarn_initconfig();
void        tarn_initpaths(const char *argv0);

// Preferences
const char *tarn_getconfig_str(const char *key);
bool        tarn_getconfig_bool(const char *key);
int         tarn_getconfig_int(const char *key);
float       tarn_getconfig_float(const char *key);
void        tarn_insertconfig(const char *key, const char *value);
void        tarn_configdefault(const char *value);
void        tarn_readconfigfile(const char *path);
void        tarn_clearconfig();

// Paths
const char *tarn_gethomedir();
const char *tarn_getprefpath();
const char *tarn_getdatapath();
const char *tarn_getcdrompath();
bool        tarn_hascdrompath();
void        tarn_setcdrompath(const char *path);
void        tarn_getdatafile(const char *name, char *buffer, size_t size);
void        tarn_promptdatafile(const char *name, char *buffer, size_t size);
void        tarn_getpreffile(const char *name, char *buffer, size_t size);
void        tarn_getcdromfile(const char *name, char *buffer, size_t size);
void        tarn_cdpromptfunction(int (*prompt)(const char *name));
// Sys_ScanForCD skips the drive unless this returns exactly 1, and only then reads the path from
// buffer.
int         tarn_getmountpoint(const char *device, char *buffer, size_t size);
long        tarn_getavailablespace(const char *path);

// Rights and signals
void tarn_acquireroot();
void tarn_releaseroot();
void tarn_initsignals();
void tarn_signalcleanup(void (*cleanup)());
void tarn_breakdebugger();
