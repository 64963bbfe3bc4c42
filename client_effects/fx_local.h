// What the effects library's files share: the client entity and its parts,
// the effect table, the lists and the view passes. The client's records
// arrive through the import table; the library trusts their layout, not the
// numbers the server put in them.
#pragma once

#include "client_effects.h"
#include "client/cl_records.h"
#include "qcommon/msg_effects.h"
#include "qcommon/ref_api.h"
#include "qcommon/resourcemanager.h"
#include "qcommon/sllist.h"

#include <cstdint>

extern fx_import_s fxi;

constexpr int NUM_FX = 144;          // effect ids 0..143
constexpr int FX_CROSSHAIR = 143;    // made by the client itself; never on the wire
constexpr int FXF_FREE_MOVE = 0x10;  // an owned entity still moves by its own velocity

// Client-entity flags above the effect's own flag byte.
constexpr uint32_t CEF_THINK_IN_VIEW = 0x00020000;
constexpr uint32_t CEF_END_MOVES = 0x00040000;
constexpr uint32_t CEF_END_SCALES = 0x00080000;
constexpr uint32_t CEF_LINE_MIDPOINT = 0x00100000;
constexpr uint32_t CEF_PULSE_ALPHA = 0x00200000;
constexpr uint32_t CEF_ABSOLUTE_PARTS = 0x00400000;
constexpr uint32_t CEF_ADDITIVE_PARTS = 0x00800000;
constexpr uint32_t CEF_NOT_LISTED = 0x01000000;
constexpr uint32_t CEF_NO_MOTION = 0x02000000;
constexpr uint32_t CEF_CULLED = 0x04000000;
constexpr uint32_t CEF_COLLIDES = 0x08000000;
constexpr uint32_t CEF_DISAPPEARED = 0x20000000;
constexpr uint32_t CEF_NEEDS_OWNER = 0x40000000;
constexpr uint32_t CEF_NO_DRAW = 0x80000000;

constexpr int SPRITE_LINE = 3;  // r.root_joint of a line sprite

// ---------------------------------------------------------------------------
// Records

struct ce_dlight_s {
    byte  color[4];
    float intensity;  // radius; 0 or less is not shown
    float d_intensity;
};

constexpr int MSG_COLLISION = 0;
constexpr int NUM_CE_MESSAGES = 1;
struct ce_message_s {
    int                id;
    SinglyLinkedList_s parms;
};

// A particle as the library keeps it; its origin is relative to its entity
// unless the entity has CEF_ABSOLUTE_PARTS.
struct client_particle_s {
    client_particle_s *next;
    vec3_t             origin;
    vec3_t             velocity;
    vec3_t             acceleration;
    byte               color[4];
    float              d_alpha;  // alpha bytes per second
    float              scale;
    float              d_scale;
    uint32_t           type;
    int                start_time;
    int                duration;  // ms
};

struct client_entity_s;
typedef int (*ce_update_t)(client_entity_s *self, clentity_s *owner);
typedef void (*ce_add_to_view_t)(client_entity_s *self, clentity_s *owner);
typedef void (*ce_msg_handler_t)(client_entity_s *self, ce_message_s *msg);

struct client_entity_s {
    SinglyLinkedList_s msg_queue;
    ce_msg_handler_t   msg_handler;
    int                class_id;
    rentity_s          r;
    client_entity_s   *next;
    vec3_t             origin;
    vec3_t             velocity;
    vec3_t             acceleration;
    vec3_t             direction;
    vec3_t             aux_a;
    vec3_t             up;
    vec3_t             aux_b;
    vec3_t             aux_c;
    float              radius;
    float              d_scale;
    float              alpha;
    float              d_alpha;
    int                effect_id;
    uint32_t           flags;
    int                start_time;
    int                next_think_time;
    int                update_period;
    ce_update_t        update;
    ce_add_to_view_t   add_to_view;
    ce_dlight_s       *dlight;
    byte               color[4];
    client_particle_s *particles;
    short              ref_mask;
    short              ref_point;
    intptr_t           effect_data[13];
    float              d_scale2;
    vec3_t             velocity2;
    vec3_t             acceleration2;
    intptr_t           extra;
    fmnodeinfo_s      *node_info;  // its own mesh-node block, or null
};

// One row of the effect table. `name` is the spawner's name, for messages.
typedef void (*fx_spawner_t)(clentity_s *owner, int type, int flags, const vec3_t origin);
struct fx_spawner_row_s {
    fx_spawner_t spawn;
    void (*precache)();
    const char *format;
    const char *name;
};
extern const fx_spawner_row_s clientEffectSpawners[NUM_FX];

// ---------------------------------------------------------------------------
// The client's records, as the import table hands them over

inline client_state_s  &CL() { return *static_cast<client_state_s *>(fxi.cl); }
inline client_static_s &CLS() { return *fxi.cls; }
inline clentity_s      *CL_Ents() { return static_cast<clentity_s *>(fxi.cl_entities); }
inline entstate_s      *CL_ParseEnts() { return static_cast<entstate_s *>(fxi.cl_parse_entities); }

struct fx_cvars_s {
    cvar_s *camera_under_surface, *farclipdist, *nearclipdist, *detail, *numinview, *numactive, *gravity, *timedemo,
        *compass, *lerpdist2, *vid_ref, *crosshair;
};
extern fx_cvars_s fxcv;

// ---------------------------------------------------------------------------
// Effect stream (fx_stream.cpp)

void ParseEffects(clentity_s *owner);
// The source of the effect being parsed, as the client's reader names it:
// the buffer's entity with no owner bits, or no owner for the message.
// False, after a drop error, when nothing is being parsed.
struct fx_carrier_s {
    clentity_s *owner;
    int         flags;
};
bool FX_ActiveCarrier(fx_carrier_s *out);
// Reads the parameters of the effect being parsed through the client's
// reader, from the source its header came from, whatever the flags say (a
// rope asks for the message even when it sits in a buffer); returns the
// letters read.
template <typename... Outputs> int FX_GetEffect(clentity_s *, int, const char *format, Outputs... outputs)
{
    fx_carrier_s c;
    if (!FX_ActiveCarrier(&c))
        return 0;
    return fxi.GetEffect(c.owner, c.flags, format, outputs...);
}
// Reads and drops the parameters of effect `type`.
int DummyEffectParams(clentity_s *owner, int flags, int type);
// Effects started per id since Init, for diagnostics and tests.
int  FX_SpawnCount(int type);
void FX_ResetSpawnCounts();

// Client entities, lists, messages and lights (fx_entity.cpp)

extern ResourceManager_s EntityMngr, DLightMngr, ParticleMngr, FMNodeInfoMngr, MsgMngr;
extern client_entity_s  *clientEnts;

void             CE_InitManagers();
void             CE_ReleaseManagers();
client_entity_s *ClientEntity_new(int type, uint32_t flags, const vec3_t origin, const vec3_t direction,
                                  int update_period);
void             ClientEntity_delete(client_entity_s *ent, clentity_s *owner);
fmnodeinfo_s    *FMNodeInfo_new();
void             AddEffect(clentity_s *owner, client_entity_s *ent);
void             AddEffectToList(client_entity_s **list, client_entity_s *ent);
void             RemoveEffectFromList(client_entity_s **list, clentity_s *owner);
void             RemoveEffectList(client_entity_s **list);
void             RemoveOwnedEffectList(clentity_s *owner);
void             RemoveEffectTypeList(client_entity_s **list, int type, clentity_s *owner);
int              RemoveSelfAI(client_entity_s *self, clentity_s *owner);
int              CountEffects(const client_entity_s *list);

void CE_QPostMessage(client_entity_s *ent, int id, const char *format, ...);
int  CE_ParseMsgParms(ce_message_s *msg, const char *format, ...);
void CE_ProcessMessages(client_entity_s *ent);
void CE_ClearMessageQueue(client_entity_s *ent);
void CE_DefaultMsgHandler(client_entity_s *ent, ce_message_s *msg);
void CE_InitClassStatics();

ce_dlight_s *CE_DLight_new(const byte color[4], float intensity, float d_intensity);
void         CE_DLight_delete(ce_dlight_s *light);

// Particles, as far as the view passes need them (fx_particle.cpp)

client_particle_s *ClientParticle_new(uint32_t type, const byte color[4], int duration);
void               AddParticleToList(client_entity_s *ent, client_particle_s *p);
void               FreeParticles(client_entity_s *ent);
int                UpdateParticles(client_entity_s *ent);
int                AddParticlesToView(client_entity_s *ent);

// Server entities in the view (fx_server_ents.cpp)

void AddServerEntities(void *frame);

// Update and view lists (fx_view.cpp)

extern int  numprocessedparticles, numrenderedparticles, owned_in_view;
extern int  ParticleUpdateTime;
extern bool fx_FreezeWorld;

void AddEffects(qboolean freeze);
void PostRenderUpdate();
void PrepAddEffectsToView();
int  AddEffectsToView(client_entity_s **list, clentity_s *owner);
int  UpdateEffects(client_entity_s **list, clentity_s *owner);
int  AddEntityToView(rentity_s *ent);
// The colour alpha byte of an opacity, clamped to 0..255.
byte AlphaByte(float alpha);

// Lifecycle (fx_main.cpp)

// The size of the decal ring that "r_detail" chose at the last Clear.
int FX_DecalRingSize();
// Whether the software renderer is the one in use, as the last frame saw it.
bool FX_RefSoft();

// The last effect started: its id, flags, owner and start, for diagnostics.
struct fx_spawn_record_s {
    int         type;
    int         flags;
    clentity_s *owner;
    vec3_t      origin;
};
const fx_spawn_record_s &FX_LastSpawn();

// Light styles and the world-map table (fx_lightstyles.cpp)

constexpr int MAX_LIGHTSTYLES = CS_ITEMS - CS_LIGHTS;
static_assert(MAX_LIGHTSTYLES == sizeof(client_static_s::r_lightstyles) / sizeof(lightstyle_s),
              "one view entry per style");

void  CL_SetLightstyle(int index);
void  CL_ClearLightStyles();
void  CL_RunLightStyles();
void  CL_AddLightStyles();
void  V_AddLightStyle(int index, float r, float g, float b);
void *GetLMI();
int   GetLMIMax();
