// What the effects library's files share: the client entity and its parts,
// the effect table, the lists and the view passes. The client's records
// arrive through the import table; the library trusts their layout, not the
// numbers the server put in them.
#pragma once

#include "client_effects.h"
#include "client/cl_records.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"
#include "qcommon/ref_api.h"
#include "qcommon/resourcemanager.h"
#include "qcommon/sllist.h"

struct LERPedReferences_s;
struct trace_s;

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern fx_import_s fxi;

constexpr int NUM_FX = NUM_EFFECT_TYPES;  // effect ids 0..143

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
constexpr uint32_t CEF_OWNER_PASSING = 0x10000000;  // goes once its passing owner is gone (FX_OWNER_PASSING)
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
constexpr int MAX_CE_MESSAGE_PARMS = 15;
struct ce_message_s {
    int                id;
    SinglyLinkedList_s parms;
    char               format[MAX_CE_MESSAGE_PARMS + 1];  // the letters the poster packed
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

// How an effect stands to its owner. One that follows its owner is never
// started without one: the stream reads its parameters and drops it (a
// server may send any effect without owner bits). The owner of a missile's
// or a storm's effects passes: what such an effect puts on the owner's list
// goes once the owner has been in no frame for FX_OWNER_GONE_MS, for a
// server tells a client that an entity it showed is gone, but not one it
// never showed. Other owners (a creature, a player, an item, the holder of
// an ambient sound) may stay out of every frame as long as they like and
// keep their effects until the server removes them.
enum fx_owner_e {
    FX_OWNER_OPTIONAL,          // with or without one
    FX_OWNER_NEEDED,            // never without one
    FX_OWNER_PASSING,           // never without one, which passes
    FX_OWNER_OPTIONAL_PASSING,  // with or without one, which passes
};
constexpr int  FX_OWNER_GONE_MS = 5000;  // of server frames without the owner
constexpr bool FX_NeedsOwner(fx_owner_e rule) { return rule == FX_OWNER_NEEDED || rule == FX_OWNER_PASSING; }
constexpr bool FX_OwnerPasses(fx_owner_e rule) { return rule == FX_OWNER_PASSING || rule == FX_OWNER_OPTIONAL_PASSING; }

// One kind of a dispatcher's effect: a byte of the parameters picks the row,
// and the vector is the kind's one parameter.
typedef void (*fx_kind_t)(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
struct fx_kind_row_s {
    fx_kind_t   spawn;  // null: shows nothing
    fx_owner_e  owner;
    const char *name;
};

// A kinds' table is written as rows that name their kind byte, in any order;
// each is placed at its byte when compiled, and a byte out of range or named
// twice stops the build. A byte no row names shows nothing.
struct fx_kind_at_s {
    int           kind;
    fx_kind_row_s row;
};
constexpr fx_kind_at_s FX_Kind(int kind, fx_kind_t spawn, fx_owner_e owner, const char *name)
{
    return {kind, {spawn, owner, name}};
}
template <int N, std::size_t M> consteval std::array<fx_kind_row_s, N> FX_KindsById(const fx_kind_at_s (&rows)[M])
{
    std::array<fx_kind_row_s, N> table{};
    std::array<bool, N>          named{};
    for (const fx_kind_at_s &r : rows) {
        if (r.kind < 0 || r.kind >= N || named[r.kind])
            throw "a kind byte out of range or named twice";
        named[r.kind] = true;
        table[r.kind] = r.row;
    }
    return table;
}

// One row of the effect table, at index `id`. The format is the stream's
// own (msg_effects.h), null for none; `name` is the spawner's, for messages.
// A dispatcher's row names its kinds, which have their own owner rules.
typedef void (*fx_spawner_t)(clentity_s *owner, int type, int flags, const vec3_t origin);
struct fx_spawner_row_s {
    fx_spawner_t spawn;
    void (*precache)();
    const char          *format;
    const char          *name;
    int                  id;
    fx_owner_e           owner;
    const fx_kind_row_s *kinds;  // by the kind byte; null for a row without kinds
    int                  num_kinds;
};
extern const std::array<fx_spawner_row_s, NUM_FX> clientEffectSpawners;

// The dispatchers' kinds, in their families' files.
extern const std::array<fx_kind_row_s, NUM_HP_MISSILE_EFFECTS> HPMissileSubtypes;
extern const std::array<fx_kind_row_s, NUM_I_EFFECTS>          InsectSubtypes;
extern const std::array<fx_kind_row_s, NUM_M_EFFECTS>          MEffectsSubtypes;
extern const std::array<fx_kind_row_s, NUM_TB_EFFECTS>         TBSubtypes;
extern const std::array<fx_kind_row_s, NUM_SA_EFFECTS>         SsithraArrowSubtypes;
extern const std::array<fx_kind_row_s, NUM_PE_EFFECTS>         PESpellSubtypes;
extern const std::array<fx_kind_row_s, NUM_CW_EFFECTS>         CWSubtypes;
// Starts kind `kind` (in range) of dispatcher row `row` under the kind's
// owner rule; false, with a developer line, when it needs an owner it lacks.
bool FX_StartKind(const fx_spawner_row_s &row, int kind, clentity_s *owner, int flags, const vec3_t origin,
                  const vec3_t vec);

// Passing owners (fx_server_ents.cpp): when each entity was last in a
// frame, in server time. Starting a passing effect on an owner starts its
// clock too, for an owner that has never been in one.
void FX_OwnerSeen(const clentity_s *owner);
bool FX_OwnerGone(const clentity_s *owner);
void FX_ForgetOwners();
// Around the start of an effect: with an owner that passes, the owner's
// clock starts and every client entity made meanwhile is marked
// CEF_OWNER_PASSING.
struct fx_passing_scope_s {
    uint32_t previous;
    fx_passing_scope_s(const clentity_s *owner, fx_owner_e rule);
    ~fx_passing_scope_s();
};
// Deletes the entities of `owner`'s list marked CEF_OWNER_PASSING.
void RemovePassingEffects(clentity_s *owner);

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
// The entity an effect names by number: null for the world (0) and for any
// number outside the client's table. Every number from the stream goes here.
clentity_s *FX_EntityByNumber(int number);
// Reads and drops the parameters of effect `type`.
int DummyEffectParams(clentity_s *owner, int flags, int type);
// Effects started per id since Init, for diagnostics and tests.
int  FX_SpawnCount(int type);
void FX_ResetSpawnCounts();

// Client entities, lists, messages and lights (fx_entity.cpp)

extern ResourceManager_s EntityMngr, DLightMngr, ParticleMngr, FMNodeInfoMngr, MsgMngr;
extern client_entity_s  *clientEnts;

// The pools of client entities, particles and lights are bounded, so that no
// stream can make the client keep more than they hold: a full pool gives null
// (ClientEntity_new, ClientParticle_new, CE_DLight_new) and its maker goes
// without, and the stream starts no new effect while a pool has less than
// 1/FX_POOL_RESERVE of it free, leaving that to the effects already running.
// A message or a node-info block belongs to one entity. AddEffect and
// AddParticleToList take null and drop it.
enum fx_pool_e { FX_POOL_ENTITIES, FX_POOL_PARTICLES, FX_POOL_LIGHTS, NUM_FX_POOLS };
constexpr int FX_POOL_SIZE[NUM_FX_POOLS] = {8192, 32768, 1024};
constexpr int FX_POOL_RESERVE = 8;  // an eighth of each pool is kept for running effects
int           FX_PoolUsed(fx_pool_e pool);
bool          FX_PoolsTakeNewEffects();
// For the particle code: takes or gives back one record of a pool.
bool FX_PoolTake(fx_pool_e pool);
void FX_PoolGive(fx_pool_e pool);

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

// Receivers by class and message id, filled by the class initialisers.
constexpr int NUM_CE_CLASSES = 1;
typedef void (*ce_receiver_t)(client_entity_s *self, ce_message_s *msg);
extern ce_receiver_t ce_classStatics[NUM_CE_CLASSES][NUM_CE_MESSAGES];

ce_dlight_s *CE_DLight_new(const byte color[4], float intensity, float d_intensity);
void         CE_DLight_delete(ce_dlight_s *light);

// Particles (fx_particle.cpp). The type word: the picture in its low 7
// bits, then the motion mode and the flags below; the renderer gets it whole.

constexpr uint32_t PFL_MOVE_MASK = 0x0f000000;
constexpr uint32_t PFL_MOVE_NORM = 0;
constexpr uint32_t PFL_MOVE_CYL_X = 0x01000000;
constexpr uint32_t PFL_MOVE_CYL_Y = 0x02000000;
constexpr uint32_t PFL_MOVE_CYL_Z = 0x04000000;
constexpr uint32_t PFL_MOVE_SPHERE = 0x08000000;
constexpr uint32_t PFL_PULSE_ALPHA = 0x10000000;
constexpr uint32_t PFL_ADDITIVE = 0x40000000;
constexpr uint32_t PFL_NEARFAR_CULL = 0x80000000;

// Cleared, falling at 80 units/s/s, fading to nothing over 80 to 100
// percent of its duration.
client_particle_s *ClientParticle_new(uint32_t type, const byte color[4], int duration);
void               AddParticleToList(client_entity_s *ent, client_particle_s *p);
void               RemoveParticleList(client_particle_s **list);
void               FreeParticles(client_entity_s *ent);
// Starts it ms later along the same path.
void AdvanceParticle(client_particle_s *p, int ms);
int  UpdateParticles(client_entity_s *ent);
int  AddParticlesToView(client_entity_s *ent);

// Shared callbacks, physics and measures (fx_utils.cpp)

int  KeepSelfAI(client_entity_s *self, clentity_s *owner);
int  AttemptRemoveSelf(client_entity_s *self, clentity_s *owner);
void LinkedEntityUpdatePlacement(client_entity_s *self, clentity_s *owner);
void OffsetLinkedEntityUpdatePlacement(client_entity_s *self, clentity_s *owner);
// One update's move of a colliding entity; 1 when it posted a collision
// message carrying `trace`, which then belongs to the message.
int   Physics_MoveEnt(client_entity_s *self, float dt, float h, trace_s *trace);
void  BecomeStatic(client_entity_s *self);
void  FizzleEffect(client_entity_s *self, const vec3_t point, const vec3_t normal);
float GetGravity();
int   GetSolidDist(const vec3_t origin, float s, float distance, float *out);
int   GetFallTime(const vec3_t origin, float vz, float az, float s, float time, trace_s *trace);
int   GetWaterNormal(const vec3_t origin, float s, float depth, vec3_t normal, float *distance);
int   GetScaledCount(int count);
int   RefPointsValid(const clentity_s *owner);
// The hands' effects (fire, red rain, spell hands) end at the time their
// duration in tenths of a second gave, or, with none (0 or less), once the
// owner's burning-hands bit clears; an ended one lingers 500 ms for its
// particles. The end lives in word 0 of effect_data.
void HandEffectSetEnd(client_entity_s *self, int tenths);
bool HandEffectEnded(client_entity_s *self, const clentity_s *owner);
int  ReferencesInitialized(const clentity_s *owner);
void EnableRefPoints(LERPedReferences_s *refs, int mask);
void DisableRefPoints(LERPedReferences_s *refs, int mask);
// The decal ring: sized by detail at every Clear; a deleted entity leaves it.
void FX_ClearCircularList(float detail);
void InsertInCircularList(client_entity_s *self);
void FX_ForgetDecal(const client_entity_s *self);

// What the effect families share (fx_utils.cpp): sounds by name (a "%c" in
// a pattern drawn between two characters), a trace that reports nothing hit
// when the client has no world, colour words (red in the low byte) and float
// values kept in the words of effect_data.
void FX_PlaySound(const char *name, const vec3_t at, float volume = 1.0f, int attenuation = 3, int entnum = -1,
                  chan_t channel = CHAN_AUTO);
void FX_PlayOneOf(const char *pattern, char first, char last, const vec3_t at, float volume = 1.0f, int attenuation = 3,
                  int entnum = -1, chan_t channel = CHAN_AUTO);
void FX_Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, int mask, int flags,
              trace_s *out);
// A message shown only with "developer" set, for refused effects.
void FX_DevPrintf(const char *fmt, ...);
// Registers an effect model or sprite; a name the data lacks is counted.
model_s    *FX_Model(const char *name);
int         FX_MissingModels();
void        FX_ResetMissingModels();
inline void FX_Colour(uint32_t word, byte out[4])
{
    for (int i = 0; i < 4; i++)
        out[i] = byte(word >> (8 * i));
}
inline float WordF(const client_entity_s *e, int i)
{
    float f;
    std::memcpy(&f, &e->effect_data[i], sizeof(f));
    return f;
}
inline void SetWordF(client_entity_s *e, int i, float f)
{
    e->effect_data[i] = 0;
    std::memcpy(&e->effect_data[i], &f, sizeof(f));
}
inline float Distance(const vec3_t a, const vec3_t b)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    return VectorLength(d);
}
// The client entity of a server entity's current state, or null.
inline int OwnerNumber(const clentity_s *owner) { return owner ? owner->current.entity_number : -1; }

constexpr int CONTENTS_MEASURE = 0x3b;  // solid, window and the three liquids
constexpr int TRACE_WORLD_ONLY = 0x08000000;
constexpr int TRACE_WITH_ENTITIES = 0x10000000;

// Water (fx_water.cpp)

void FXDoWaterEntrySplash(clentity_s *owner, int type, int flags, const vec3_t origin, int size, const vec3_t dir);
void FXWaterRipples(clentity_s *owner, int type, int flags, vec3_t point);
void FXBubble(clentity_s *owner, int type, int flags, const vec3_t origin);
void DoWaterSplash(client_entity_s *ent, uint32_t colour, int count);
void MakeBubble(const vec3_t point, client_entity_s *ent);

// The view's small effects (fx_screen.cpp)

void FXPlayerShadow(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXCrosshair(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXClientScorchmark(vec3_t point, vec3_t dir);

// Blood (fx_blood.cpp)

client_entity_s *DoBloodSplash(const vec3_t origin, int count, bool insect);
void             DoBloodTrail(client_entity_s *ent, int count);
void             ThrowBlood(const vec3_t origin, const vec3_t normal, bool dark, bool insect, bool no_trace);

// Debris and body parts (fx_debris.cpp)

int              FXDebris_Remove(client_entity_s *self, clentity_s *owner);
int              FXDebris_Vanish(client_entity_s *self, clentity_s *owner);
void             FXDebris_Collision(client_entity_s *self, ce_message_s *msg);
void             InitDebrisStatics();
client_entity_s *FXDebris_Throw(const vec3_t origin, int material, const vec3_t dir, float energy, float scale,
                                int flags, bool skin_variant);
void FXDebris_SpawnChunks(int flags, const vec3_t origin, int count, int material, const vec3_t dir, float energy,
                          const vec3_t box, float scale, bool skin_variant);
// Chunks of flesh or insect shell, each with its splash of blood.
void FXDebris_SpawnFleshChunks(int flags, const vec3_t origin, int count, int material, const vec3_t dir,
                               const vec3_t box, float scale, bool skin_variant);
// A body part of `source`'s model showing the mesh nodes `mask` names:
// thrown free, or riding on `owner`.
client_entity_s *FXBodyPart_Spawn(clentity_s *source, int mask, const vec3_t origin, float energy, int frame, int type,
                                  int model, int flags, clentity_s *owner);

// Fire, smoke and dust (fx_fire.cpp)

void FXSmoke(const vec3_t origin, float scale, float range);
void FXDarkSmoke(const vec3_t origin, float scale, float range);
void CreateSinglePuff(const vec3_t origin, float scale);

// World emitters (fx_emitters.cpp)

void GenericSparks(clentity_s *owner, int type, int flags, vec3_t origin, const vec3_t dir);
void FireSparks(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t dir);

// Underwater motes and trails (fx_trails.cpp)

void FXWaterParticles(clentity_s *owner, int type, int flags, const vec3_t origin);
// The shared table of hit-puff models: slots 0 to 5.
extern model_s *genfx_models[8];
void            PreCacheGenericModels();

// Fireballs (fx_emitters.cpp)

int              FXPhoenixExplosionBallThink(client_entity_s *self, clentity_s *owner);
client_entity_s *CreatePhoenixSmallExplosion(const vec3_t origin);

// A jet of rising flames along `direction` until the time in word 0 (fx_fire.cpp).
int FXFlamethrower_trail(client_entity_s *self, clentity_s *owner);

// Shared by several creatures' families: the celestial watcher's star on
// its owner (fx_mcreatures.cpp) and the high priestess's warp flash
// (fx_hpmissile.cpp).
void FXCWStars(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHPMissileCreateWarp(clentity_s *owner, int type, int flags, const vec3_t origin);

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
