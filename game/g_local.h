// The game module's own declarations: its global records, console
// variables, entity messages and class statics, and the helpers every part
// of the game calls.
#pragma once

#include "game.h"
#include "qcommon/message.h"
#include "qcommon/player_api.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr const char *GAMEVERSION = "NightveilDmo";

constexpr float FRAMETIME = 0.1f;

// Memory tags of the game: for the whole game and for one level.
constexpr int TAG_GAME_MEM = 765;
constexpr int TAG_LEVEL_MEM = 766;

constexpr int BODY_QUEUE_SIZE = 8;

// Physics kinds.
enum {
    PHYSICSTYPE_NONE = 0,
    PHYSICSTYPE_STATIC,
    PHYSICSTYPE_NOCLIP,
    PHYSICSTYPE_FLY,
    PHYSICSTYPE_STEP,
    PHYSICSTYPE_PUSH,
    PHYSICSTYPE_PUSH_OBJECT,
    PHYSICSTYPE_MISSILE,  // the older projectile mover, which thinks for itself
    PHYSICSTYPE_SCRIPT_ANGULAR,
};

// Sound channels and attenuations.
constexpr int   CHAN_AUTO = 0;
constexpr float ATTN_NORM = 1.0f;

// Render flags.
constexpr unsigned RF_GHOST = 0x10000;  // a player hidden by the ghost blessing

// Deathmatch flags read by the frame.
constexpr int DF_SAME_LEVEL = 0x40;

// ---------------------------------------------------------------------------
// Entity messages

enum G_MsgID_t {
    GMSG_STAND = 0,
    GMSG_WALK = 5,
    GMSG_RUN = 6,
    GMSG_JUMP = 7,
    GMSG_MELEE = 8,
    GMSG_MISSILE = 9,
    GMSG_WATCH = 10,
    GMSG_EAT = 11,
    GMSG_PAIN = 12,
    GMSG_DEATH = 13,
    GMSG_FLY = 14,
    GMSG_REPULSE = 19,
    GMSG_FALLBACK = 22,
    GMSG_WAKEUP = 26,
    GMSG_BLOCKED = 30,
    GMSG_KNOCKBACK = 31,
    GMSG_MOVEMENT = 32,
    GMSG_SETANIM = 33,
    GMSG_REMOVESELF = 34,
    GMSG_SUSPEND = 35,
    GMSG_UNSUSPEND = 36,
    GMSG_SIGHT = 37,
    GMSG_VOICE_RESPONSE = 38,
    GMSG_ECHO = 39,
    GMSG_CHECK_MOOD = 40,
    GMSG_DISMEMBER = 41,
    GMSG_EVADE = 42,
    GMSG_DEATH_PAIN = 43,
    GMSG_SCRIPT_FIRST = 44,  // the script system's animation command n posts 44 + n
    GMSG_SCRIPT_LAST = 106,
    NUM_MESSAGES = 108,
};

// Message priorities the framework posts with.
enum { PRI_SYSTEM = 0, PRI_ORDER = 1, PRI_DIRECTIVE = 2, PRI_PHYSICS = 3 };

constexpr int MAX_MESSAGE_PARMS = 15;

struct qmessage_s {
    int                id;
    int                priority;  // given by the poster; nothing orders by it
    SinglyLinkedList_s parameters;
    char               format[MAX_MESSAGE_PARMS + 1];  // the letters the poster packed
};

constexpr int NUM_CLASSIDS = 55;

struct classresource_s {
    int                      numAnims;
    const animmove_s *const *animations;  // indexed by the kind's animation id
    int                      modelindex;
    int                      numSounds;
    int                     *sounds;
};

struct classstatics_s {
    msghandler_t     msgReceivers[NUM_MESSAGES];
    void            *unused;
    classresource_s *resInfo;
    void            *reserved[7];
};

extern classstatics_s classStatics[NUM_CLASSIDS];
extern int            Cid_init[NUM_CLASSIDS];
extern void (*G_classStaticsInits[NUM_CLASSIDS])();

void G_InitMsgMngr();
void G_ReleaseMsgMngr();
void QPostMessage(edict_s *ent, int id, int priority, const char *format, ...);
void PostGameMessage(edict_s *ent, int id, int priority, const char *format, ...);
// Unpacks the parameters as `format` asks; a letter the poster did not pack,
// or packed as another kind, reads as 0 or null. Returns the letters that
// matched what was packed.
int  ParseMsgParms(qmessage_s *msg, const char *format, ...);
void ProcessMessages(edict_s *ent);
void ClearMessageQueue(edict_s *ent);
void ClearMessageQueues();
void DefaultMsgHandler(edict_s *self, qmessage_s *msg);
// A queued message as a saved level holds it: the parameters are the raw
// values, which the save turns into numbers.
struct queuedmsg_s {
    int                                 id, priority;
    std::string                         format;
    std::vector<SinglyLinkedListType_t> parms;
};
std::vector<queuedmsg_s> G_QueuedMessages(const edict_s *ent);  // the next to be handled first
void                     G_RequeueMessages(edict_s *ent, const std::vector<queuedmsg_s> &msgs);
bool                     G_ValidMessageFormat(const char *format);
void                     DefaultReceiver_Repulse(edict_s *self, qmessage_s *msg);
void                     DefaultReceiver_SetAnim(edict_s *self, qmessage_s *msg);
void                     DefaultReceiver_RemoveSelf(edict_s *self, qmessage_s *msg);
void                     DefaultReceiver_Suspend(edict_s *self, qmessage_s *msg);
void                     DefaultReceiver_Unsuspend(edict_s *self, qmessage_s *msg);

// ---------------------------------------------------------------------------
// Global records

// A row of the level's buoy network; links and the jump target are row
// indexes, -1 for none.
struct buoy_s {
    int    next[3];
    int    spawnflags;  // BUOY_JUMP, BUOY_ACTIVATE, BUOY_ONEWAY as spawned
    int    opflags;     // BUOY_BROKEN, BUOY_VISITED
    vec3_t origin;
    int    contents;
    int    id;
    char  *pathtarget;
    float  wait, delay;
    float  creature_dist, goal_dist;  // scratch of route planning
    float  jump_fspeed, jump_yaw, jump_uspeed;
    int    jump_target_id;
    char  *target, *targetname, *jumptarget;
    float  print_time;  // next time the developer listing may show it
};

struct alertent_s {
    alertent_s *next_alert, *prev_alert;
    edict_s    *enemy;
    vec3_t      origin;
    float       lifetime;
    qboolean    inuse;
    unsigned    alert_svflags;
};

constexpr int MAX_MAP_BUOYS = 256;
constexpr int MAX_ALERT_ENTS = 1024;

// What lasts across levels.
struct gamestate_s {
    char          help_message1[512];
    char          help_message2[512];
    int           help_changed;
    gameclient_s *clients;
    char          spawn_point[512];  // target name of the spawn spot on the next level
    int           max_clients;
    int           max_entities;
    int           dm_player_count;
    int           help_state;
    int           num_items;
    int           autosaved;
    int           entities_constructed;
};

// One level; zeroed at every level start.
struct levelstate_s {
    int         frame_count;
    float       time;  // frame_count x 0.1
    char        level_name[64];
    char        map_name[64];
    char        next_map[64];
    float       intermission_time;  // 0 = none
    char       *change_map;
    int         exit_intermission;
    vec3_t      intermission_origin;
    vec3_t      intermission_angle;
    edict_s    *watched_client;  // the client creatures look for this frame
    edict_s    *noticed_entity;
    int         noticed_frame;
    int         creature_total;
    int         creature_kills;
    float       far_clip, fog, fog_density;
    edict_s    *current_entity;  // the entity the frame loop is running
    int         body_queue;
    byte        cinematic_script[16];
    int         cinematic_script_active;
    buoy_s      buoys[MAX_MAP_BUOYS];
    int         buoy_count, bad_buoys, fixed_buoys;
    int         client_buoy[MAX_CLIENTS];  // -1 none
    int         client_last_buoy[MAX_CLIENTS];
    unsigned    offensive_weapons, defensive_weapons;
    alertent_s  alerts[MAX_ALERT_ENTS];
    int         alert_count;
    alertent_s *alert_head, *alert_tail;
    int         beast_present;
};

// One entry of the level-message table.
struct trig_message_s {
    char *text;
    char *sound;  // may be null
};
constexpr int MAX_MESSAGESTRINGS = 1000;  // entry 0 is never filled

extern game_import_s    gi;
extern game_export_s    globals;
extern player_export_s *pe;
extern gamestate_s      game;
extern levelstate_s     level;
extern edict_s         *g_edicts;
extern trig_message_s   message_text[MAX_MESSAGESTRINGS];

extern gamejoint_s g_skeletalJoints[MAX_ARRAYED_SKELETAL_JOINTS];
extern jointnode_s g_jointNodes[MAX_ARRAYED_JOINT_NODES];

// Console variables the game reads.
extern cvar_s *maxentities, *maxclients, *deathmatch, *coop, *skill, *dmflags, *fraglimit, *timelimit;
extern cvar_s *sv_gravity, *sv_friction, *sv_maxvelocity, *cinematicfreeze, *jumpcinematic;
extern cvar_s *sv_maplist, *nomonsters, *freezemonsters, *cheats, *blood_level, *impact_damage, *checkanim;
extern cvar_s *showbuoys, *deactivate_buoys, *cheating_monsters;

// Level times are floats of whole frames of 0.1 s, so a deadline set a frame
// ahead can land a rounding step after the frame it names, more often the
// longer the level runs. Deadlines are compared with a slack far below a frame.
constexpr float LEVEL_TIME_SLACK = 0.01f;
// level.time >= when
inline bool LevelTimeReached(float when) { return level.time + LEVEL_TIME_SLACK >= when; }
// level.time > when
inline bool LevelTimePassed(float when) { return level.time > when + LEVEL_TIME_SLACK; }

// Entity numbers and pointers.
inline int      G_EntityNumber(const edict_s *ent) { return static_cast<int>(ent - g_edicts); }
inline edict_s *G_Entity(int n) { return g_edicts + n; }

// ---------------------------------------------------------------------------
// The module's frame and entry

void     InitGame();
void     ShutdownGame();
void     G_RunFrame();
void     ClientEndServerFrames();
void     CheckDMRules();
void     EndDMLevel();
edict_s *CreateTargetChangeLevel(const char *map);
void     ExitLevel();
// False for a level name that could end its quoted argument or start
// another command.
bool G_LevelNameSafe(const char *name);
void Load_Strings();
void CheckContinuousAutomaticEffects(edict_s *self);

// Entity allocation.
void     G_InitEdict(edict_s *e);
edict_s *G_Spawn();
void     G_FreeEdict(edict_s *e);
void     G_SetToFree(edict_s *e);
void     ConstructEntities();

// Resource managers and skeletons.
extern const int numJointsInSkeleton[NUM_SKELETONS];
void             G_InitResourceManagers();
void             G_ReleaseResourceManagers();
int              G_CreateSkeleton(int type);
void             G_FreeSkeleton(int root);
qboolean         G_SetJointAngVel(int joint, int axis, float angle, float speed);
float            G_GetJointAngle(int joint, int axis);
void             G_UpdateSkeletons();

// ---------------------------------------------------------------------------
// Entity fields and spawning

// Field types: how a map value is parsed, and what a saved member holds.
enum fieldtype_t {
    F_INT = 0,
    F_FLOAT = 1,
    F_LSTRING = 2,  // copied for the level
    F_GSTRING = 3,  // saves only
    F_VECTOR = 4,
    F_ANGLEHACK = 5,  // one value, stored as the yaw of a vector
    F_EDICT = 6,      // saves only
    F_ITEM = 7,       // saves only
    F_CLIENT = 8,     // saves only
    F_RGBA = 9,
    F_RGB = 10,
    F_FUNCTION = 11,  // saves only
    F_MMOVE = 12,     // saves only
    F_IGNORE = 13,
};

// Field flags.
constexpr int FFL_SPAWNTEMP = 1;  // the member lives in `st`
constexpr int FFL_NOSPAWN = 2;    // not settable from a map
constexpr int FFL_SHORT = 4;      // a 16-bit integer member

struct field_s {
    const char *key;   // null ends a table
    int         ofs;   // offset of the member in edict_s, or in spawntemp_s with FFL_SPAWNTEMP
    int         type;  // fieldtype_t
    int         flags;
};

// Map keys that are not entity fields; cleared before each block and read by
// spawn functions while their entity is being spawned.
struct spawntemp_s {
    char  *sky;
    float  skyrotate;
    vec3_t skyaxis;
    char  *nextmap;
    int    lip, distance, height;
    char  *noise;
    float  pausetime;
    char  *item;
    char  *gravity;
    float  minyaw, maxyaw, minpitch, maxpitch;
    int    rotate;
    float  zangle;
    char  *file;
    int    radius, offensive, defensive, spawnflags2, cooptimeout;
    char  *script;
    char  *parms[10];
    byte   unused[24];
};

typedef void (*spawn_t)(edict_s *ent);

struct spawn_s {
    const char *classname;
    spawn_t     spawn;     // null until the class's code exists: the class is unknown
    int         class_id;  // -1: no class statics
};

#define FOFS(member) static_cast<int>(offsetof(edict_s, member))
#define STOFS(member) static_cast<int>(offsetof(spawntemp_s, member))

extern spawntemp_s   st;
extern const field_s fields[];
extern const spawn_s spawns[];

// True for a class of the spawn table that is a creature with code.
bool G_IsCreatureClass(const char *classname);
// Copies every key a map can set (but the class name, origin and angles).
void G_CopyMapKeys(const edict_s *from, edict_s *to);
// The chicken (monster/m_chicken.cpp).
void SP_monster_chicken(edict_s *self);
void ChickenStaticsInit();
// The morph (spl_morph.cpp): a player's change, the creatures' fades, and the
// creature a morphed chicken turns back into.
void     MorphPlayerToChicken(edict_s *player);
void     MorphFadeOut(edict_s *self);
void     MorphFadeIn(edict_s *self);
void     MorphKeepOriginal(edict_s *creature, edict_s *chicken);
edict_s *MorphSpawnOriginal(edict_s *chicken);

void        SpawnEntities(const char *mapname, const char *entities, const char *spawnpoint, qboolean loadgame);
const char *ED_ParseEdict(const char *data, edict_s *ent);
void        ED_ParseField(const char *key, const char *value, edict_s *ent);
char       *ED_NewString(const char *text);
void        ED_CallSpawn(edict_s *ent);
void        G_FindTeams();
void        SP_worldspawn(edict_s *ent);
void        CheckCoopTimeout(qboolean been_here_before);

// Items in the world (g_items.cpp).
void     G_InitItems();
item_s  *IsItem(edict_s *ent);
void     SpawnItem(edict_s *ent, item_s *item);
void     SetItemNames();
void     PrecacheItem(item_s *item);
qboolean ValidItem(item_s *item);
void     SpawnItemEffect(edict_s *ent, item_s *item);
void     itemsdroptofloor(edict_s *ent);
void     Touch_Item(edict_s *ent, edict_s *other, plane_s *plane, surface_s *surf);
int      Pickup_Weapon(edict_s *ent, edict_s *player);
int      Pickup_Defense(edict_s *ent, edict_s *player);
int      Pickup_Mana(edict_s *ent, edict_s *player);
int      Pickup_Ammo(edict_s *ent, edict_s *player);
int      Pickup_Health(edict_s *ent, edict_s *player);
int      Pickup_Puzzle(edict_s *ent, edict_s *player);
int      AddWeaponToInventory(item_s *item, edict_s *player);
int      AddDefenseToInventory(item_s *item, edict_s *player);
int      Add_Ammo(edict_s *player, item_s *item, int count);
int      Add_AmmoToInventory(edict_s *player, item_s *item, int count, int limit);
edict_s *Drop_Item(edict_s *ent, item_s *item);
void     SetRespawn(edict_s *ent);

// ---------------------------------------------------------------------------
// Entity search and target utilities

edict_s    *G_Find(edict_s *from, int fieldofs, const char *match);
edict_s    *findinbounds(edict_s *from, const vec3_t mins, const vec3_t maxs);
edict_s    *findradius(edict_s *from, const vec3_t org, float rad);
edict_s    *oldfindradius(edict_s *from, const vec3_t org, float rad);
edict_s    *findinblocking(edict_s *from, edict_s *checkent);
edict_s    *G_PickTarget(const char *targetname);
void        G_UseTargets(edict_s *ent, edict_s *activator);
void        Think_Delay(edict_s *ent);
qboolean    PossessCorrectItem(edict_s *ent, item_s *item);
void        G_SetMovedir(vec3_t angles, vec3_t movedir);
float       vectoyaw(const vec3_t vec);
const char *vtos(const vec3_t v);
void        G_ProjectSource(const vec3_t point, const vec3_t distance, const vec3_t forward, const vec3_t right,
                            vec3_t result);
void        G_TouchTriggers(edict_s *ent);
qboolean    KillBox(edict_s *ent);
void        G_LinkMissile(edict_s *ent);

// Means of death of the spawn-spot clearing.
constexpr int MOD_TELEFRAG = 28;

// ---------------------------------------------------------------------------
// Aim, view and animation utilities; hit locations; decals

enum HitLocation_t {
    hl_NonSpecific = 0,
    hl_Head,
    hl_TorsoFront,
    hl_TorsoBack,
    hl_ArmUpperLeft,
    hl_ArmLowerLeft,
    hl_ArmUpperRight,
    hl_ArmLowerRight,
    hl_LegUpperLeft,
    hl_LegLowerLeft,
    hl_LegUpperRight,
    hl_LegLowerRight,
    hl_BipedPoints,
    hl_WingedPoints,
    hl_extra14,
    hl_extra15,
    hl_MeleeHit,
};
extern const char *const HitLocName[17];

void     GetEdictCenter(const edict_s *ent, vec3_t out);
void     SetAnim(edict_s *self, int anim);
qboolean ThinkTime(const edict_s *ent);
qboolean ok_to_autotarget(edict_s *shooter, edict_s *target);
edict_s *FindNearestVisibleActorInFrustum(edict_s *finder, const vec3_t angles, float nearDist, float farDist,
                                          float h_fov, float v_fov, int flags, const vec3_t LOSStartPos,
                                          const vec3_t bbMin, const vec3_t bbMax);
edict_s *FindSpellTargetInRadius(edict_s *searchent, float radius, const vec3_t searchpos, const vec3_t mins,
                                 const vec3_t maxs);
void     CalculatePIV(edict_s *player);
void     CalculateKnockBack(const vec3_t dir, float knockback, int flags, int mass, vec3_t vel);
void     PostKnockBack(edict_s *target, const vec3_t dir, float knockback, int flags);
void     GetAimVelocity(edict_s *enemy, const vec3_t org, float speed, const vec3_t AimAngles, vec3_t out);
qboolean IsDecalApplicable(edict_s *owner, edict_s *target, const vec3_t origin, surface_s *surface,
                           const vec3_t normal, vec3_t planeDir);
int      T_GetHitLocation(edict_s *target, edict_s *inflictor, const vec3_t point);
int      MG_GetHitLocation(edict_s *target, edict_s *inflictor, const vec3_t point, const vec3_t dir);
float    NormalizeAngle(float angle);
float    AddNormalizedAngles(float a, float b);

// Knock-back flag: doubled, and lifted a quarter more.
constexpr int KNOCKBACK_HEAVY = 0x8;

// ---------------------------------------------------------------------------
// Physics kinds, movers and pushers (g_phys.cpp, g_move.cpp, g_pushers.cpp,
// g_missile.cpp)

// Physics option bits.
constexpr unsigned PHF_ROTATIONAL_FRICTION = 0x1;
constexpr unsigned PHF_RESIZE_BOX = 0x2;
constexpr unsigned PHF_FORCEFUL_COLLISION = 0x4;

// Collision flags of HandleCollision.
constexpr int CH_ISBLOCKED = 0x1;  // the mover was stopped
constexpr int CH_STRUCK = 0x2;     // the struck entity is told
constexpr int CH_BOUNCED = 0x4;    // the mover bounced

constexpr float GROUND_NORMAL_Z = 0.7f;  // a surface at least this flat is ground
constexpr int   MASK_GROUND = CONTENTS_SOLID | 0x2 | 0x20000 | CONTENTS_ENTITY;

void SP_target_changelevel(edict_s *ent);
void EntityPhysics(edict_s *ent);
void G_RunEntity(edict_s *ent);
void CheckEntityOn(edict_s *ent);
void SetGroundEntFromTrace(edict_s *ent, const trace_s *trace);
void ApplyGravity(edict_s *ent, vec3_t delta);
void ApplyRotationalFriction(edict_s *ent);
void ActivateTriggers(edict_s *ent);
void PhysicsCheckWaterTransition(edict_s *ent);

void MoveEntity_Bounce(edict_s *ent, formtrace_s *form);
void MoveEntity_Slide(edict_s *ent);
void HandleCollision(edict_s *ent, trace_s *trace, const vec3_t delta, int forceful, int flags);
void HandleForcefulCollision(edict_s *ent, edict_s *other, const vec3_t delta, int forceful);
void DoImpactDamage(edict_s *ent, trace_s *trace);
// The velocity along the crease of two planes, keeping the way it was going.
void SlideCreaseVelocity(const vec3_t plane0, const vec3_t plane1, const vec3_t velocity, vec3_t out);

void            EntityPhysics_Push(edict_s *ent);
void            EntityPhysics_ScriptAngular(edict_s *ent);
qboolean        PushEntities(edict_s *pusher, const vec3_t move, const vec3_t amove);
edict_s        *TestEntityPosition(edict_s *ent);
extern edict_s *mobstacle;

void    SV_Physics_Toss(edict_s *ent);
trace_s SV_PushEntity(edict_s *ent, const vec3_t push);
void    SV_Impact(edict_s *ent, trace_s *trace);
void    ClipVelocity(const vec3_t in, const vec3_t normal, vec3_t out, float overbounce);
void    SV_CheckVelocity(edict_s *ent);
void    SV_RunThink(edict_s *ent);

// ---------------------------------------------------------------------------
// Damage, radius damage, death and rewards (g_combat.cpp, g_death.cpp)

constexpr int DMGF_RADIUS = 0x1;
constexpr int DMGF_NO_KNOCKBACK = 0x2;
constexpr int DMGF_NO_HEALTH_LOSS = 0x4;
constexpr int DMGF_HEAVY_KNOCKBACK = 0x8;
constexpr int DMGF_NO_PROTECTION = 0x10;
constexpr int DMGF_NO_BLOOD = 0x20;
constexpr int DMGF_SPELL = 0x80;
constexpr int DMGF_MELEE = 0x100;
constexpr int DMGF_SPARE_ATTACKER = 0x200;
constexpr int DMGF_NO_SELF_DAMAGE = 0x400;
constexpr int DMGF_DROWN = 0x1000;
constexpr int DMGF_FIRE = 0x2000;
constexpr int DMGF_FLESH_ONLY = 0x4000;
constexpr int DMGF_BYPASS_ARMOR = 0x8000;
constexpr int DMGF_NO_ARMOR = 0x10000;
constexpr int DMGF_DOUBLE_DISMEMBER = 0x20000;
constexpr int DMGF_HURT_FRIENDS = 0x40000;
constexpr int DMGF_REDUCED_SELF_DAMAGE = 0x80000;
constexpr int DMGF_HOT_FIRE = 0x100000;
constexpr int DMGF_DIRECT_HIT = 0x200000;
constexpr int DMGF_BURNING = 0x400000;
constexpr int DMGF_SHORT_BURN = 0x800000;
constexpr int DMGF_NO_DISMEMBER_MASK = 0x19022;  // also what corpses ignore
constexpr int DMGF_RUNNING_FIRE = 0x412022;      // a fire's own damage

// Means of death the framework deals itself.
constexpr int MOD_IMPACT = 32;
constexpr int MOD_FALLING = 33;
constexpr int MOD_SELF_BLAST = 41;
constexpr int MOD_TORNADO = 43;
constexpr int MOD_FRIENDLY = 0x8000000;  // added when a team mate is hurt on purpose
constexpr int DAMAGE_NO_KICK = 12345;    // a death that gives no kick

// Armour kinds: amount, share of normal and of spell damage that gets through.
struct gitem_armor_s {
    float amount, normal_protection, spell_protection;
};
extern const gitem_armor_s silver_armor_info, gold_armor_info;
enum { ARMOR_NONE = 0, ARMOR_SILVER = 1, ARMOR_GOLD = 2 };

void     T_Damage(edict_s *targ, edict_s *inflictor, edict_s *attacker, const vec3_t dir, const vec3_t point,
                  const vec3_t normal, int damage, int knockback, int dflags, int mod);
qboolean flammable(const edict_s *ent);
qboolean CheckTeamDamage(edict_s *target, edict_s *attacker);
qboolean CanDamage(edict_s *target, edict_s *inflictor);
qboolean CanDamageFromLoc(edict_s *target, edict_s *inflictor, const vec3_t origin);
void     T_DamageRadius(edict_s *inflictor, edict_s *attacker, edict_s *ignore, float radius, float maxdamage,
                        float mindamage, int dflags, int mod);
void T_DamageRadiusFromLoc(const vec3_t origin, edict_s *inflictor, edict_s *attacker, edict_s *ignore, float radius,
                           float maxdamage, float mindamage, int dflags, int mod);
void Killed(edict_s *targ, edict_s *inflictor, edict_s *attacker, int damage, const vec3_t point, int mod);
void SpawnReward(edict_s *creature, edict_s *attacker);
void M_ReactToDamage(edict_s *creature, edict_s *attacker);
// True when the entity's class handles the message itself.
qboolean ClassReceives(const edict_s *ent, int msg_id);

qboolean WriteGame(const char *filename, qboolean autosave);
qboolean ReadGame(const char *filename);
qboolean WriteLevel(const char *filename);
qboolean ReadLevel(const char *filename);
qboolean CheckSavedGame(const char *game_path, const char *level_path);
void     ClientCommand(edict_s *ent);
// g_cmds.cpp: chat, inventory use and weapon cycling (also the library's callbacks).
void     Cmd_Say_f(edict_s *ent, bool team, bool whole_line);
qboolean CheckFlood(edict_s *ent);
void     Cmd_Use_f(edict_s *ent, const char *name);
void     Cmd_WeapPrev_f(edict_s *ent);
// p_hud.cpp: the scoreboard and the intermission.
void DeathmatchScoreboardMessage(edict_s *ent, edict_s *killer, bool write_log);
void DeathmatchScoreboard(edict_s *ent);
void Cmd_Score_f(edict_s *ent);
void MoveClientToIntermission(edict_s *ent, bool write_log);
void ServerCommand();
// True when an address text ("a.b.c.d:port") may not connect (g_svcmds.cpp).
qboolean SV_FilterPacket(const char *from);
void     SV_ClearIPFilters();

// Services of the creatures, scripted scenes, debris and the player that
// damage and death call; the creature and player code replace the defaults.
void          player_die(edict_s *self, edict_s *inflictor, edict_s *attacker, int damage, const vec3_t point);
void          player_dismember(edict_s *self, edict_s *other, int damage, int hl);
void          player_repair_skin(edict_s *self);
void          ResetPlayerBaseNodes(edict_s *self);
void          KnockDownPlayer(edict_s *self);
void          FoundTarget(edict_s *self, qboolean setsightent);
void          AlertMonsters(edict_s *self, edict_s *enemy, float lifetime, qboolean ignore_shadows);
void          monster_death_use(edict_s *self);
void          MG_RemoveBuoyEffects(edict_s *self);
void          MG_PostDeathThink(edict_s *self);
void          pitch_roll_for_slope(edict_s *self, const vec3_t slope);
constexpr int MASK_OBJECT_DROP = 0x2020003;

// Debris and the material table (g_debris.cpp).
enum {
    MAT_NONE = 0,
    MAT_STONE,
    MAT_CLOTH,
    MAT_METAL,
    MAT_FLESH,
    MAT_POTTERY,
    MAT_GLASS,
    MAT_LEAF,
    MAT_WOOD,
    MAT_GREYSTONE,
    MAT_BUSH,
    MAT_INSECT,
    NUM_MAT
};
extern const char *const DebrisSound[NUM_MAT];
// The map's material, or `fallback` (with a message) for one outside the table.
int  CheckedMaterial(const edict_s *self, int fallback);
void BecomeDebris(edict_s *self);
void SpawnDebris(edict_s *self, float size, const vec3_t spot);
// g_debris.cpp: blood and chips from a wound, a severed part or a dropped
// weapon thrown off the entity's model (offsets from its origin).
void SprayDebris(edict_s *self, const vec3_t spot, int count);
void ThrowBodyPart(edict_s *self, const vec3_t offset, int node_mask, int damage, int frame);
// The harpy waiting for a victim's head, and its victim (both null when none
// waits); the thrown head then goes to the harpy (monster/m_harpy_head.cpp).
extern edict_s *give_head_to_harpy, *take_head_from;
void            harpy_take_head(edict_s *harpy, edict_s *victim, int node_mask, int frame, int effect_flags);
void            ThrowWeapon(edict_s *self, const vec3_t offset, int node_mask, int damage, int frame);
void            KillBrush(edict_s *targ, edict_s *inflictor, edict_s *attacker, int damage);
void            KillBrushUse(edict_s *brush, edict_s *other, edict_s *activator);

// World objects (g_obj.cpp, g_obj_use.cpp), breakable brushes and
// environment emitters (g_breakable.cpp).
void ObjectInit(edict_s *self, int health, int mass, int material, int solid);
// Turns the box by the entity's angles, as its model is turned, and scales it.
void     BboxYawAndScale(edict_s *self);
void     SpawnClientAnim(edict_s *self, byte kind, const char *sound);
void     DefaultObjectDieHandler(edict_s *self, qmessage_s *msg);
void     ObjectStaticsInit();
void     LeverStaticsInit();
void     BBrushStaticsInit();
void     SP_object(edict_s *self);  // every class of the object table
void     SP_breakable_brush(edict_s *self);
void     SP_env_dust(edict_s *self);
void     SP_env_muck(edict_s *self);
void     SP_env_smoke(edict_s *self);
qboolean EntReflecting(edict_s *ent, qboolean checkmonster, qboolean checkplayer);

// Lights, fixtures and fires (g_light.cpp).
void SP_light(edict_s *self);
void SP_light_fixture(edict_s *self);  // every light_* class with a model or a client animation
void SP_env_fire(edict_s *self);
void SP_env_sun1(edict_s *self);
void LightStaticsInit();
// A flame at a point, with the touch entity that burns players standing in it.
void     SpawnFlame(edict_s *self, const vec3_t point);
edict_s *create_fire_touch(edict_s *fire, const vec3_t point);

// Shrines (g_shrine.cpp): every shrine_* class, and the player's side of
// their blessings: the kneeling animation's action, the random shrine's look,
// and the lasting looks put out at death and lit again at a respawn.
void SP_shrine(edict_s *self);
void PlayerRandomShrineEffect(edict_s *player, int kind);
void PlayerKillShrineFX(edict_s *player);
void PlayerRestartShrineFX(edict_s *player);

// Teleporters, their destinations and the magic portal (g_teleport.cpp).
void SP_misc_teleporter(edict_s *self);
void SP_misc_teleporter_dest(edict_s *self);
void SP_misc_magic_portal(edict_s *self);
void TeleporterStaticsInit();
void teleporter_touch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);

// Ambient sounds, the remote camera and the fire sparker (g_ambient.cpp).
void SP_sound_ambient_silverspring(edict_s *self);
void SP_sound_ambient_swampcanyon(edict_s *self);
void SP_sound_ambient_andoria(edict_s *self);
void SP_sound_ambient_hive(edict_s *self);
void SP_sound_ambient_mine(edict_s *self);
void SP_sound_ambient_cloudfortress(edict_s *self);
void SP_misc_remote_camera(edict_s *self);
void SP_misc_fire_sparker(edict_s *self);

// Water and environment objects and the flag (g_water.cpp).
void SP_env_water_drip(edict_s *self);
void SP_env_water_fountain(edict_s *self);
void SP_env_waterfall_base(edict_s *self);
void SP_env_mist(edict_s *self);
void SP_env_bubbler(edict_s *self);
void SP_misc_flag(edict_s *self);

// Ropes and the hanging chicken (g_rope.cpp); the player's hold on a rope
// is p_rope.cpp's.
void SP_obj_rope(edict_s *self);
bool IsPlainRope(const edict_s *rope);  // a rope a player can take

// Plain map entities (g_misc.cpp).
void SP_info_null(edict_s *self);  // also func_group
void SP_info_notnull(edict_s *self);
void SP_point_combat(edict_s *self);
void SP_func_wall(edict_s *self);
void SP_func_object(edict_s *self);
void SP_item_spitter(edict_s *self);
void misc_update_spawner(edict_s *self);
void path_corner_touch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);

// Creature AI flags and class ids the damage rules test.
constexpr unsigned AI_NO_PAIN = 0x800;
constexpr unsigned AI_GRUDGE = 0x8000;
constexpr unsigned AI_NO_KILL_COUNT = 0x100;
constexpr int      CID_BREAKABLE = 12;
constexpr int      CID_ASSASSIN = 22;
constexpr int      CID_RIRURAVAVE = 29;
constexpr int      CID_OGLE = 19;

// Services of the creatures, scripted scenes and the player the frame calls.
extern int MonsterAdvanceFrame;
void       AI_SetSightClient();
void       ProcessScripts();
void       ShutdownScripts(qboolean complete);
void       SP_script_runner(edict_s *self);
// The level outside a scene leaves the stage while a cinematic runs and
// comes back after it (g_cinematic.cpp); a scene character takes on a
// player's looks.
void     remove_non_cinematic_entites(edict_s *owner);
void     reinstate_non_cinematic_entites(edict_s *owner);
void     c_swapplayer(edict_s *player, edict_s *character);
void     SP_character(edict_s *self);  // every scene-character class
void     G_RegisterCharacterStatics();
void     Use_Multi(edict_s *self, edict_s *other, edict_s *activator);  // a trigger's use: it fires
void     ClientBeginServerFrame(edict_s *ent);
void     ClientEndServerFrame(edict_s *ent);
void     BeginIntermission(edict_s *targ);
void     InitBodyQue();
qboolean ClientConnect(edict_s *ent, char *userinfo);
void     ClientBegin(edict_s *ent);
void     ClientUserinfoChanged(edict_s *ent, char *userinfo);
void     ClientDisconnect(edict_s *ent);
void     g_ClientThink(edict_s *ent, usercmd_s *cmd);
void     SaveClientData();
qboolean OnSameTeam(edict_s *ent1, edict_s *ent2);
// The player's spawn points.
void               SP_info_player_start(edict_s *ent);
void               SP_info_player_deathmatch(edict_s *ent);
void               SP_info_player_coop(edict_s *ent);
void               SP_info_player_intermission(edict_s *ent);
extern const char *single_statusbar;
extern const char *dm_statusbar;
