// The client-effects library as the engine reaches it: one entry found by
// name in the program, a 46-word import table given by value and a 15-word
// export table whose first word is the interface version. The client fills
// the import table; GetCFXCheckSum (modules.h) reads only the version text.
#pragma once

#include "q_shared.h"

#include <cstdint>

constexpr int FX_API_VERSION = 3;

struct cvar_s;
struct msgbuf_s;
struct trace_s;
struct ResourceManager_s;
struct effects_buffer_s;
struct client_static_s;

// What a client trace stops at, in the flags of the effects' Trace and the
// client's own: the world, the snapshot's solid entities, or both.
constexpr int CL_TRACE_WORLD = 0x8000000;
constexpr int CL_TRACE_ENTITIES = 0x10000000;
constexpr int CL_TRACE_BOTH = CL_TRACE_WORLD | CL_TRACE_ENTITIES;

// Client data the library reads are handed over as plain pointers; their
// records belong to the client.
struct fx_import_s {
    void              *cl;
    client_static_s   *cls;
    void              *cl_entities;
    void              *cl_parse_entities;
    msgbuf_s          *net_message;
    float             *PlayerAlpha;
    ResourceManager_s *FXBufMngr;
    void             **PlayerEntPtr;
    cvar_s            *cl_predict;
    int               *cl_effectpredict;
    void              *predictinfo;
    float             *leveltime;
    float             *EffectEventIdTimeArray_leveltime;  // the prediction's level time
    float             *EffectEventIdTimeArray;
    effects_buffer_s  *clientPredEffects;
    void (*Sys_Error)(int err_level, const char *str, ...);
    void (*Com_Error)(int code, const char *fmt, ...);
    void (*Com_Printf)(const char *fmt, ...);
    int (*MSG_ReadByte)(msgbuf_s *msg);
    int (*MSG_ReadShort)(msgbuf_s *msg);
    int (*MSG_ReadLong)(msgbuf_s *msg);
    float (*MSG_ReadFloat)(msgbuf_s *msg);
    void (*MSG_ReadPos)(msgbuf_s *msg, vec3_t pos);
    void (*MSG_ReadDirMag)(msgbuf_s *msg, vec3_t dir);
    void (*MSG_ReadDir)(msgbuf_s *msg, vec3_t dir);
    void (*MSG_ReadYawPitch)(msgbuf_s *msg, vec3_t dir);
    void (*MSG_ReadShortYawPitch)(msgbuf_s *msg, vec3_t dir);
    cvar_s *(*Cvar_Get)(const char *name, const char *value, int flags);
    cvar_s *(*Cvar_Set)(const char *name, const char *value);
    void (*Cvar_SetValue)(const char *name, float value);
    float (*Cvar_VariableValue)(const char *name);
    const char *(*Cvar_VariableString)(const char *name);
    void (*Activate_Screen_Flash)(int color);
    void (*Activate_Screen_Shake)(float intensity, float duration, float current_time, int flags);
    qboolean (*Get_Crosshair)(vec3_t origin, byte *type);
    void (*S_StartSound)(const vec3_t origin, int entnum, int entchannel, void *sfx, float fvol, int attenuation,
                         float timeofs);
    void *(*S_RegisterSound)(const char *name);
    void *(*RegisterModel)(const char *name);
    int (*GetEffect)(void *ce, int flags, const char *format, ...);
    void *(*TagMalloc)(int size, int tag);
    void (*TagFree)(void *block);
    void (*FreeTags)(int tag);
    void (*Trace)(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, int brushmask, int flags,
                  trace_s *t);
    qboolean (*InCameraPVS)(const vec3_t point);
    int (*GetReferencedID)(void *model);
    int (*FindSurface)(const vec3_t start, const vec3_t end, void *surface);
};
static_assert(sizeof(fx_import_s) == 46 * sizeof(void *), "the import table has 46 words");

// One map's row of the library's world-map table, which the menus and the
// loading screen read through GetLMI; GetLMIMax gives the row count.
struct levelmap_s {
    int32_t        region;       // 1..7; 0 for rows without a place in the world
    int32_t        kind;         // 0, 1, 2 or 4
    const char    *world_book;   // the world-map page, or null
    const char    *region_book;  // the region (city) page, or null
    int32_t        objective;    // game text of the map's objective; 0 none
    int32_t        x, y;         // a position on the world map
    int32_t        point_count;  // pairs in `points`
    const int32_t *points;       // x, y pairs on the world map, or null
};

struct fx_export_s {
    intptr_t api_version;
    void (*Init)();
    void (*ShutDown)();
    void (*Clear)();
    void (*RegisterSounds)();
    void (*RegisterModels)();
    void (*ParseClientEffects)(void *cent);
    void (*RemoveClientEffects)(void *cent);
    void (*AddPacketEntities)(void *frame);
    void (*AddEffects)(qboolean freeze);
    void (*UpdateEffects)();
    void (*SetLightstyle)(int i);
    void *(*GetLMI)();
    int (*GetLMIMax)();
    const char *client_string;  // the version text client and server compare
};
static_assert(sizeof(fx_export_s) == 15 * sizeof(void *), "the export table has 15 words");

extern "C" fx_export_s GetfxAPI(fx_import_s imports);
typedef fx_export_s (*GetfxAPI_t)(fx_import_s imports);
