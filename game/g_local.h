// The game module's own declarations: its global records, console
// variables, entity messages and class statics, and the helpers every part
// of the game calls.
#pragma once

#include "game.h"
#include "player/player.h"
#include "qcommon/message.h"

constexpr const char *GAMEVERSION = "NightveilDmo";

constexpr float FRAMETIME = 0.1f;

// Memory tags of the game: for the whole game and for one level.
constexpr int TAG_GAME_MEM  = 765;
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

struct qmessage_s {
    int                id;
    int                priority;  // given by the poster; nothing orders by it
    SinglyLinkedList_s parameters;
};

constexpr int NUM_CLASSIDS = 55;

struct classresource_s {
    int          numAnims;
    animmove_s **animations;
    int          modelindex;
    int          numSounds;
    int         *sounds;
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
int  ParseMsgParms(qmessage_s *msg, const char *format, ...);
void ProcessMessages(edict_s *ent);
void ClearMessageQueue(edict_s *ent);
void ClearMessageQueues();
void DefaultMsgHandler(edict_s *self, qmessage_s *msg);
void DefaultReceiver_Repulse(edict_s *self, qmessage_s *msg);
void DefaultReceiver_SetAnim(edict_s *self, qmessage_s *msg);
void DefaultReceiver_RemoveSelf(edict_s *self, qmessage_s *msg);
void DefaultReceiver_Suspend(edict_s *self, qmessage_s *msg);
void DefaultReceiver_Unsuspend(edict_s *self, qmessage_s *msg);

// ---------------------------------------------------------------------------
// Global records

struct buoy_s {
    vec3_t origin;
    int    number;
    char  *name;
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

extern game_import_s   gi;
extern game_export_s   globals;
extern player_export_s *pe;
extern gamestate_s     game;
extern levelstate_s    level;
extern edict_s        *g_edicts;
extern trig_message_s  message_text[MAX_MESSAGESTRINGS];

extern gamejoint_s g_skeletalJoints[MAX_ARRAYED_SKELETAL_JOINTS];
extern jointnode_s g_jointNodes[MAX_ARRAYED_JOINT_NODES];

// Console variables the game reads.
extern cvar_s *maxentities, *maxclients, *deathmatch, *coop, *skill, *dmflags, *fraglimit, *timelimit;
extern cvar_s *sv_gravity, *sv_friction, *sv_maxvelocity, *cinematicfreeze, *jumpcinematic;
extern cvar_s *sv_maplist, *nomonsters, *freezemonsters, *cheats, *blood_level, *impact_damage, *checkanim;

// Entity numbers and pointers.
inline int       G_EntityNumber(const edict_s *ent) { return static_cast<int>(ent - g_edicts); }
inline edict_s  *G_Entity(int n) { return g_edicts + n; }

// ---------------------------------------------------------------------------
// The module's frame and entry

void InitGame();
void ShutdownGame();
void G_RunFrame();
void ClientEndServerFrames();
void CheckDMRules();
void EndDMLevel();
edict_s *CreateTargetChangeLevel(const char *map);
void ExitLevel();
void Load_Strings();
void CheckContinuousAutomaticEffects(edict_s *self);

// Entity allocation.
void     G_InitEdict(edict_s *e);
edict_s *G_Spawn();
void     G_FreeEdict(edict_s *e);
void     G_SetToFree(edict_s *e);
void     ConstructEntities();
edict_s *G_Find(edict_s *from, const char *classname);

// Resource managers and skeletons.
void G_InitResourceManagers();
void G_ReleaseResourceManagers();
int  G_CreateSkeleton(int type);
void G_FreeSkeleton(int root);
void G_UpdateSkeletons();

// Spawning, physics, damage and saving: the least the frame calls until their
// own code arrives.
void SpawnEntities(const char *mapname, const char *entities, const char *spawnpoint, qboolean loadgame);
void CheckCoopTimeout(qboolean been_here_before);
void SP_target_changelevel(edict_s *ent);
void EntityPhysics(edict_s *ent);
void G_RunEntity(edict_s *ent);
void CheckEntityOn(edict_s *ent);
void T_Damage(edict_s *targ, edict_s *inflictor, edict_s *attacker, const vec3_t dir, const vec3_t point,
              const vec3_t normal, int damage, int knockback, int dflags, int mod);
void SetAnim(edict_s *self, int anim);
void G_UseTargets(edict_s *ent, edict_s *activator);
void WriteGame(const char *filename, qboolean autosave);
qboolean ReadGame(const char *filename);
void WriteLevel(const char *filename);
void ReadLevel(const char *filename);
void ClientCommand(edict_s *ent);
void ServerCommand();

// Services of the creatures, scripted scenes and the player the frame calls.
extern int MonsterAdvanceFrame;
void AI_SetSightClient();
void ProcessScripts();
void ShutdownScripts(qboolean complete);
void ClientBeginServerFrame(edict_s *ent);
void ClientEndServerFrame(edict_s *ent);
void BeginIntermission(edict_s *targ);
void InitBodyQue();
qboolean ClientConnect(edict_s *ent, char *userinfo);
void ClientBegin(edict_s *ent);
void ClientUserinfoChanged(edict_s *ent, char *userinfo);
void ClientDisconnect(edict_s *ent);
void g_ClientThink(edict_s *ent, usercmd_s *cmd);
