// The game's global records: the state that lasts across levels and the
// level's own (its buoys and alerts among it), the level-message table, the
// console variables the game reads and the level clock.
#pragma once

#include "game/game.h"
#include "qcommon/dmflags.h"
#include "qcommon/player_api.h"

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
    short       mission_msg[2];  // the level's objectives as its mission triggers left them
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
