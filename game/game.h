// The game's records the server reads as well: the entity record
// (g_edict.h) and the head of a player's game-client record. The tables the
// two meet through are the engine's (qcommon/game_api.h).
#pragma once

#include "game/framework/g_edict.h"
#include "qcommon/game_api.h"

// The respawn block: kept across respawns and, in coop, across levels.
struct clientresp_s {
    clientpers_s coop_respawn;  // the persistent block when this was set up
    int          enterframe;
    int          score;
    vec3_t       cmd_angles;  // degrees: the angles of the latest command
};

// Bits of the game-client record's power flags.
constexpr int POWER_TOME = 0x4, POWER_SPEED = 0x8;

// A player's game-client record: the player state leads and the ping
// follows it, which the server fills in; the playerinfo record is last.
struct gameclient_s {
    playerstate_s ps;
    int           ping;
    clientresp_s  resp;
    pmove_state_s old_pmove;  // the movement state last handed to the movement code

    int    damage_gas;  // 1 when the last damage came from plague gas
    int    damage_total, damage_knockback;
    vec3_t damage_point;

    usercmd_s pcmd;  // the latest movement command
    short     oldcmdangles[3];
    vec3_t    aimangles;  // degrees
    vec3_t    oldviewangles;
    vec3_t    v_angle;  // degrees, from the movement

    float bob_time;
    float bob_step;  // kept per player: the airborne step is the one before
    int   bob_cycle;
    float next_drown_time;
    int   old_waterlevel;
    float respawn_time;
    int   complete_reset;  // the persistent block is this connection's own

    int camera_count;  // looking through a remote camera: no damage
    int camera_ent;

    int map_percentage;  // how much of the map the player has done, 0..100

    float  tele_fade[3];  // teleport and morph fade
    vec3_t tele_dest;
    int    tele_count;
    vec3_t teleport_angles;     // where the teleport turns the player
    int    teleport_fx_option;  // 1 for the spell, 0 for a map teleporter
    float  teleport_far_clip;   // the far clip to put back when the fade ends, 0 none

    edict_s *staff_last_hit;
    vec3_t   staff_blade_point;
    float    staff_blade_time;
    edict_s *meteor_slots[4];
    int      power_flags;  // POWER_TOME, POWER_SPEED: set again as a scene gives the powers back

    float invincible_frame;
    float protect_until;   // no damage before this level time
    int   means_of_death;  // for the obituary

    float    flood_locktill;
    float    flood_when[10];
    int      flood_whenhead;
    float    kill_time;
    unsigned players_in_view;  // bit n: the player of slot n + 1 is in view
    char     address[48];      // the address the server recorded at connection

    playerinfo_s playerinfo;
};
