// The tables through which the server and the game module meet: the 79-word
// import table the server fills and the 25-word export table the game
// answers with, and the constants both sides and the client share (print
// levels, multicast kinds, the configstring table).
#pragma once

#include "cmodel.h"
#include "player_api.h"
#include "skeletons.h"
#include "snd_channels.h"

#include <cstdio>

struct edict_s;
struct cvar_s;
struct pmove_s;
struct usercmd_s;
struct player_export_s;
struct SinglyLinkedList_s;

constexpr int GAME_API_VERSION = 3;

// The server keeps these and the game saves them with its levels.
constexpr int MAX_PERSISTANT_EFFECTS = 512;

// A persistent client effect, kept until every client has had it.
struct persistent_effect_s {
    byte     data[ENTITY_FX_BUF_BLOCK_SIZE];
    int      size;
    int      reserved;
    qboolean in_use;
    unsigned sent_mask;
    unsigned demo_mask;
    int      fx_type;
};

// Print levels.
enum { PRINT_LOW = 0, PRINT_MEDIUM = 1, PRINT_HIGH = 2, PRINT_CHAT = 3 };

// Multicast kinds.
enum {
    MULTICAST_ALL = 0,
    MULTICAST_PHS = 1,
    MULTICAST_PVS = 2,
    MULTICAST_ALL_R = 3,
    MULTICAST_PHS_R = 4,
    MULTICAST_PVS_R = 5
};

// The configstring table every client mirrors: 1860 slots of 64 bytes. A
// value longer than a slot runs on into the following ones.
constexpr int MAX_CONFIGSTRINGS = 1860;
constexpr int MAX_CONFIGSTRING_CHARS = 64;
constexpr int CS_NAME = 0;  // level title
constexpr int CS_CDTRACK = 1;
constexpr int CS_SKY = 2;
constexpr int CS_SKYAXIS = 3;
constexpr int CS_SKYROTATE = 4;
constexpr int CS_LEVEL_NUMBER = 5;  // the world's message value: the title's level-message number
constexpr int CS_STATUSBAR = 6;     // a long value: slots 6 to 10
constexpr int CS_MAXCLIENTS = 30;
constexpr int CS_MAPCHECKSUM = 31;
constexpr int CS_MODELS = 32;  // 33 the world map, 34 on the brush models
constexpr int CS_SOUNDS = 288;
constexpr int CS_IMAGES = 1056;
constexpr int CS_LIGHTS = 1312;
constexpr int CS_ITEMS = 1568;
constexpr int CS_PLAYERSKINS = 1824;
constexpr int MAX_ITEMS = 256;  // item-name slots
constexpr int CS_WELCOME = 1856;

// Kinds of the box queries.
enum { AREA_SOLID = 1, AREA_TRIGGERS = 2 };

// A bounding-form trace: the game fills the box, the ends, the entity to
// ignore and the mask; the server fills the result.
struct formtrace_s {
    vec3_t       box_min;
    vec3_t       box_max;
    const float *start;
    const float *end;
    edict_s     *passent;
    int          clip_mask;
    trace_s      trace;
};

// The game's arrays of joints (gamejoint_s) and their child-list nodes.
constexpr int MAX_ARRAYED_SKELETAL_JOINTS = 255;
constexpr int MAX_ARRAYED_JOINT_NODES = MAX_JOINT_NODES;

struct game_import_s {
    void (*bprintf)(int printlevel, const char *fmt, ...);
    void (*bcaption)(int printlevel, short stringid);
    void (*Obituary)(int printlevel, short stringid, short client1, short client2);
    void (*dprintf)(const char *fmt, ...);
    void (*cprintf)(edict_s *ent, int printlevel, const char *fmt, ...);
    void (*clprintf)(edict_s *ent, edict_s *from, int color, const char *fmt, ...);
    void (*centerprintf)(edict_s *ent, const char *fmt, ...);
    void (*gamemsg_centerprintf)(edict_s *ent, short msg);
    void (*levelmsg_centerprintf)(edict_s *ent, short msg);
    void (*msgvar_centerprintf)(edict_s *ent, short msg, int vari);
    void (*msgdual_centerprintf)(edict_s *ent, short msg1, short msg2);
    void (*captionprintf)(edict_s *ent, short msg);
    void (*sound)(edict_s *ent, chan_t channel, int soundindex, float volume, float attenuation, float timeofs);
    void (*soundevent)(byte EventId, float leveltime, edict_s *ent, chan_t channel, int soundindex, float volume,
                       float attenuation, float timeofs);
    void (*positioned_sound)(const vec3_t origin, edict_s *ent, chan_t channel, int soundindex, float volume,
                             float attenuation, float timeofs);
    void (*configstring)(int num, const char *string);
    void (*error)(const char *fmt, ...);  // a drop: it never returns
    void (*changeCDtrack)(edict_s *ent, int track, int loop);
    void (*cleanlevel)();
    int (*modelindex)(const char *name);
    void (*modelremove)(const char *name);
    int (*soundindex)(const char *name);
    void (*soundremove)(const char *name);
    int (*imageindex)(const char *name);
    void (*setmodel)(edict_s *ent, const char *name);
    void (*trace)(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, edict_s *passent,
                  int contentmask, trace_s *tr);
    int (*pointcontents)(const vec3_t point);
    qboolean (*inPVS)(const vec3_t p1, const vec3_t p2);
    qboolean (*inPHS)(const vec3_t p1, const vec3_t p2);
    void (*SetAreaPortalState)(int portalnum, qboolean open);
    qboolean (*AreasConnected)(int area1, int area2);
    void (*linkentity)(edict_s *ent);
    void (*unlinkentity)(edict_s *ent);
    int (*BoxEdicts)(const vec3_t mins, const vec3_t maxs, edict_s **list, int maxcount, int areatype);
    void (*Pmove)(pmove_s *pmove, qboolean server);
    int (*FindEntitiesInBounds)(const vec3_t mins, const vec3_t maxs, SinglyLinkedList_s *list, int areatype);
    void (*TraceBoundingForm)(formtrace_s *formtrace);
    qboolean (*ResizeBoundingForm)(edict_s *self, formtrace_s *formtrace);
    int (*GetContentsAtPoint)(const vec3_t point);
    qboolean (*CheckDistances)(const vec3_t origin, float dist);
    void (*multicast)(const vec3_t origin, int to);
    void (*unicast)(edict_s *ent, qboolean reliable);
    void (*WriteChar)(int c);
    void (*WriteByte)(int c);
    void (*WriteShort)(int c);
    void (*WriteLong)(int c);
    void (*WriteFloat)(float f);
    void (*WriteString)(const char *s);
    void (*WritePosition)(const vec3_t pos);
    void (*WriteDir)(const vec3_t pos);
    void (*WriteAngle)(float f);
    int (*CreateEffect)(edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...);
    void (*RemoveEffects)(edict_s *ent, int type);
    int (*CreateEffectEvent)(byte EventId, edict_s *ent, int type, int flags, const vec3_t origin, const char *format,
                             ...);
    void (*RemoveEffectsEvent)(byte EventId, edict_s *ent, int type);
    int (*CreatePersistantEffect)(edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...);
    qboolean (*RemovePersistantEffect)(int toRemove, int call_from);
    void *(*TagMalloc)(int size, int tag);
    void (*TagFree)(void *block);
    void (*FreeTags)(int tag);
    cvar_s *(*cvar)(const char *var_name, const char *value, int flags);
    cvar_s *(*cvar_set)(const char *var_name, const char *value);
    void (*cvar_setvalue)(const char *var_name, float value);
    cvar_s *(*cvar_forceset)(const char *var_name, const char *value);
    float (*cvar_variablevalue)(const char *var_name);
    int (*argc)();
    const char *(*argv)(int n);
    const char *(*args)();
    void (*AddCommandString)(const char *text);
    void (*DebugGraph)(float value, int color);
    int (*FS_LoadFile)(const char *name, void **buf);
    void (*FS_FreeFile)(void *buf);
    const char *(*FS_Userdir)();
    void (*FS_CreatePath)(const char *path);
    void (*FS_FCloseFile)(FILE *f);
    int (*FS_FOpenFile)(const char *name, FILE **file);
    void (*ClearPersistantEffects)();
    persistent_effect_s *Persistant_Effects_Array;
    player_export_s     *pxe;
};
static_assert(sizeof(game_import_s) == 79 * sizeof(void *), "the import table has 79 words");

struct game_export_s {
    int          api_version;
    int          max_joints;
    gamejoint_s *skeletal_joints;
    jointnode_s *joint_nodes;

    void (*Init)();
    void (*Shutdown)();
    void (*SpawnEntities)(const char *mapname, const char *entstring, const char *spawnpoint, qboolean loadgame);
    void (*ConstructEntities)();
    void (*CheckCoopTimeout)(qboolean been_here_before);
    // The save entries answer 0 when nothing was written or read; a refused
    // file leaves the running game as it was.
    qboolean (*WriteGame)(const char *filename, qboolean autosave);
    qboolean (*ReadGame)(const char *filename);
    qboolean (*WriteLevel)(const char *filename);
    qboolean (*ReadLevel)(const char *filename);
    qboolean (*ClientConnect)(edict_s *ent, char *userinfo);
    void (*ClientBegin)(edict_s *ent);
    void (*ClientUserinfoChanged)(edict_s *ent, char *userinfo);
    void (*ClientDisconnect)(edict_s *ent);
    void (*ClientCommand)(edict_s *ent);
    void (*ClientThink)(edict_s *ent, usercmd_s *cmd);
    void (*RunFrame)();
    void (*ServerCommand)();
    // Reads a saved game's files through without keeping anything: 1 when
    // loading them would work. The level path may be null; its file must be
    // a level of the map named.
    qboolean (*CheckSavedGame)(const char *game_path, const char *level_path, const char *map);

    edict_s *entities;
    int      entity_size;
    int      entity_count;  // one past the highest slot handed out
    int      entity_limit;
};

// The module's entry, found by name in the program's own symbol table.
extern "C" game_export_s *GetGameAPI(game_import_s *imports);
typedef game_export_s *(*GetGameAPI_t)(game_import_s *imports);
