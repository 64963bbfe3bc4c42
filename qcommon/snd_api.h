// The sound module's two tables: what the engine hands it (sound_import_s)
// and what it hands back (sound_export_s), plus the records of client state
// it reads through the import table. The client owns those records and keeps
// them current; the module only reads them.
#pragma once

#include "qcommon/entity_state.h"
#include "qcommon/q_shared.h"
#include "qcommon/snd_channels.h"

#include <cstdio>

struct sfx_s;  // a known sound; callers hold it as an opaque handle

constexpr int SND_CONFIGSTRING_CHARS = 64;
constexpr int SND_CS_PLAYERSKINS = 1824;  // one per client: "name\model/skin"
constexpr int SND_PARSE_ENTITIES = 1024;  // the client's ring of parsed entity states

// The parts of the client state the module reads (import slot 0).
struct snd_clstate_s {
    int           playernum;         // the listener's entity is this plus 1
    int           frame_servertime;  // ms
    int           frame_num_entities;
    int           frame_parse_entities;  // first index of the frame in the ring
    qboolean      sound_prepped;
    sfx_s *const *sound_precache;                         // MAX_SOUNDS handles, or none
    const char (*configstrings)[SND_CONFIGSTRING_CHARS];  // or none
};

// The parts of the client's static state the module reads (import slot 1).
struct snd_clstatic_s {
    int   state;           // 4: active
    float disable_screen;  // non-zero while the loading plaque is up
};

constexpr int SND_CA_ACTIVE = 4;

struct sound_import_s {
    const snd_clstate_s  *cl;
    const snd_clstatic_s *cls;
    // Where the client keeps its arrays (it may move them): the current
    // state of each entity by number (MAX_NETWORKABLE_EDICTS), and the ring
    // of parsed entity states (SND_PARSE_ENTITIES). Either may hold none.
    const entstate_s *const *cl_entities;
    const entstate_s *const *cl_parse_entities;
    void (*CL_GetEntitySoundOrigin)(int ent, vec3_t origin);
    void (*Cmd_AddCommand)(const char *name, void (*function)());
    void (*Cmd_RemoveCommand)(const char *name);
    int (*Cmd_Argc)();
    const char *(*Cmd_Argv)(int arg);
    void (*Com_Error)(int code, const char *fmt, ...) PRINTF_LIKE(2, 3);
    void (*Com_Printf)(const char *fmt, ...) PRINTF_LIKE(1, 2);
    void (*Com_DPrintf)(const char *fmt, ...) PRINTF_LIKE(1, 2);
    void (*Com_sprintf)(char *dest, int size, const char *fmt, ...) PRINTF_LIKE(3, 4);
    cvar_s *(*Cvar_Get)(const char *name, const char *value, int flags);
    void (*FS_FreeFile)(void *buffer);
    void (*FS_CreatePath)(const char *path);
    void (*FS_FCloseFile)(FILE *f);
    int (*FS_LoadFile)(const char *path, void **buffer);
    int (*FS_FOpenFile)(const char *name, FILE **file);
    void (*Com_PageInMemory)(const byte *buffer, int size);
    void *(*Z_Malloc)(int size);
    void (*Z_Free)(void *ptr);
};

struct sound_export_s {
    void (*Init)();
    void (*Shutdown)();
    int (*StartSound)(const vec3_t origin, int entnum, int entchannel, sfx_s *sfx, float fvol, float attenuation,
                      float timeofs);
    void (*StopAllSounds_Sounding)();
    void (*StartLocalSound)(const char *name);
    void (*StopAllSounds)();
    void (*Update)(const vec3_t origin, const vec3_t forward, const vec3_t right, const vec3_t up);
    void (*Activate)(qboolean active);
    void (*BeginRegistration)();
    sfx_s *(*RegisterSound)(const char *name);
    void (*EndRegistration)();
    sfx_s *(*FindName)(const char *name, qboolean create);
    void (*SetEnvironmentGeom)(void *data);
    void (*SetEnvironment)(int preset);
    void (*SetEnvironmentLevel)(int level);
    // Streamed sound (a film's) into the mixer's raw-sample ring.
    void (*RawSamples)(int frames, int rate, int width, int channels, const byte *data);
};

// The module's entry: keeps a copy of the imports, returns its exports.
sound_export_s GetSfxAPI(sound_import_s imports);
