// The client's records as the effects library reads them through its import
// table: the static and per-connection state, the entity and frame records
// and what prediction hands on about the local player. Layouts only; the
// client's code and the rest of what it offers are in client.h.
#pragma once

#include "qcommon/entity_state.h"
#include "qcommon/game_api.h"  // configstring ranges and print levels, shared with the server
#include "qcommon/qcommon.h"
#include "qcommon/ref_api.h"  // the view record and the view lists

enum connstate_t {
    ca_uninitialized,
    ca_disconnected,
    ca_connecting,
    ca_connected,  // handshake and precache under way
    ca_active      // the first valid snapshot arrived
};

enum keydest_t { key_game, key_console, key_message, key_menu };

constexpr int CL_PROTOCOL_VERSION = 51;
constexpr int CL_DEFAULT_PORT = 28910;
constexpr int CL_RESEND_MSEC = 3000;
constexpr int CL_TIMEOUT_FRAMES = 5;  // late frames tolerated before the time-out
constexpr int CL_QUERY_MSEC = 5000;   // how long replies to a query are awaited
constexpr int MAX_SERVERNAME = 128;
constexpr int MAX_LAYOUT = 1024;
constexpr int MAX_SOUND_EVENTS = 127;

// Survives connections; one for the whole run.
struct client_static_s {
    connstate_t state;
    keydest_t   key_dest;
    int         framecount;
    int         realtime;
    float       frametime;
    float       desired_detail;  // the particle detail scale, read by the effects library

    float disable_screen;  // 1.0 while the loading plaque is up
    int   disable_servercount;
    float menu_alpha, menu_zoom;  // how far the menu pages are faded in and zoomed, 0..1

    char      servername[MAX_SERVERNAME];
    float     connect_time;  // -99999 asks for a request at once
    netchan_s netchan;
    int       quake_port;
    int       server_protocol;
    int       challenge;

    FILE    *download;                      // the file a download is being written to, or none
    char     downloadtempname[MAX_OSPATH];  // both in the user folder
    char     downloadname[MAX_OSPATH];
    int      downloadpercent;  // the last tenth shown
    qboolean demowaiting;      // a recording waits for an uncompressed frame
    qboolean cinematic_skip;   // asked for while a scene freezes the world

    // "info" and "print" replies are taken only until this real time, set by
    // the commands that ask a server something.
    int query_until;

    // Demo recording (cl_demo.cpp). While waiting, nothing is written until
    // a snapshot that is not a delta arrives; moves should ask for one.
    qboolean demorecording;
    qboolean demo_write_ok;  // every write so far succeeded
    FILE    *demofile;

    // The view lists the effects library fills each drawn frame; cleared
    // after the draw.
    int          r_numentities;
    rentity_s   *r_entities[MAX_VIEW_ENTITIES];
    int          r_num_alpha_entities;
    rentity_s   *r_alpha_entities[MAX_VIEW_ALPHA_ENTITIES];
    int          r_numdlights;
    rdlight_s    r_dlights[MAX_VIEW_DLIGHTS];
    lightstyle_s r_lightstyles[256];
    int          r_numparticles;
    rparticle_s  r_particles[MAX_VIEW_PARTICLES];
    int          r_num_alpha_particles;
    rparticle_s  r_alpha_particles[MAX_VIEW_PARTICLES];
};

// One player slot's name, model and skins.
struct clientinfo_s {
    char             name[MAX_QPATH];
    struct image_s  *skin;
    struct image_s  *damaged_skin;
    struct image_s  *reflection_skin;
    struct model_s **model;  // the slot's cell in client_state_s::player_models
    char             skin_name[MAX_QPATH];
    char             model_name[MAX_QPATH];
    vec3_t           origin;
};

// The client's record of one entity number.
constexpr int CENTF_VALID = 0x1;    // seen and set up
constexpr int CENTF_REMOVED = 0x2;  // not in the current frame
struct clentity_s {
    entstate_s baseline;
    entstate_s current;
    entstate_s prev;
    int        flags;
    int        serverframe;  // the frame it was last updated in; -99 breaks interpolation
    vec3_t     lerp_origin;
    vec3_t     predicted_origin;
    void      *reference_info;  // LERPedReferences_s, freed with the level

    // Kept by the effects library while it adds the entity to the view.
    entstate_s             *s;  // this frame's state
    vec3_t                  prev_lerp_origin;
    vec3_t                  lerp_angles;  // radians
    rentity_s              *entity;       // this frame's render entity
    struct client_entity_s *effects;      // the client entities it owns
    int                     prev_swap_frame;
};

// One received snapshot.
constexpr int CL_UPDATE_BACKUP = 16;  // frames kept for delta references
constexpr int CL_UPDATE_MASK = CL_UPDATE_BACKUP - 1;
constexpr int MAX_PARSE_ENTITIES = 1024;
constexpr int MAX_AREA_BYTES = 32;
struct clframe_s {
    qboolean      valid;
    int           serverframe;
    int           servertime;  // serverframe x 100
    int           deltaframe;  // below 1: sent whole
    byte          areabits[MAX_AREA_BYTES];
    playerstate_s playerstate;
    int           num_entities;
    int           parse_entities;  // the first entity in cl_parse_entities
};

// The angles, moves and commands the input code keeps in the client state.
constexpr int CMD_BACKUP = 64;  // commands kept, by outgoing sequence

// Zeroed at every server data message and every disconnect.
struct client_state_s {
    int      timeoutcount;
    int      timedemo_frames;
    int      timedemo_start;
    qboolean refresh_prepared;
    qboolean sound_prepared;
    qboolean map_loaded;  // the precache loaded the level's map: snapshots may make the client active
    qboolean force_refdef;
    int      parse_entities;  // running count into cl_parse_entities

    clframe_s frame;  // the one just read
    clframe_s frames[CL_UPDATE_BACKUP];
    int       PlayerStateFlags;  // the remote-camera angles came with the frame

    usercmd_s cmd;  // the last one built
    usercmd_s cmds[CMD_BACKUP];
    int       cmd_time[CMD_BACKUP];  // real time it was sent

    // degrees: where the character faces and moves, this frame's turning,
    // where the player aims, the free look, and the camera the view set
    vec3_t viewangles;
    vec3_t delta_angles;
    vec3_t prev_delta_angles;
    vec3_t aimangles;
    vec3_t lookangles;
    vec3_t camera_vieworigin;
    vec3_t camera_viewangles;
    vec3_t predicted_origin;
    vec3_t predicted_angles;

    int   serverframe;  // the last frame read, and its time
    int   servertime;
    int   frames_read;  // frames read in full since the server data
    int   time;
    float lerpfrac;
    char  layout[MAX_LAYOUT];
    int   inventory[MAX_ITEMS];  // count per item, read by prediction
    float cinematictime;

    qboolean attractloop;
    int      servercount;
    char     gamedir[MAX_QPATH];
    int      playernum;          // -1: the level is a cinematic
    qboolean server_deathmatch;  // the byte after the game folder in the server data
    char     configstrings[MAX_CONFIGSTRINGS][MAX_CONFIGSTRING_CHARS];

    struct model_s *model_draw[MAX_MODELS];
    inlinemodel_s  *model_clip[MAX_MODELS];
    struct sfx_s   *sound_precache[MAX_SOUNDS];
    struct image_s *image_precache[MAX_IMAGES];
    clientinfo_s    clientinfo[MAX_CLIENTS];
    clientinfo_s    baseclientinfo;
    struct model_s *player_models[MAX_CLIENTS];

    // The view of this drawn frame and the axes of its angles.
    viewdef_s refdef;
    vec3_t    v_forward, v_right, v_up;
    float     eax_probe_dist[5];  // up, +x, -y, +y, -x
    int       eax_probe_index;    // 1..5, 0 after a clear
    unsigned  player_present;     // bit n-1: player entity n was in the frame the view shows
};

// What the client's prediction hands the effects library about the local
// player, and the predicted effects shown ahead of the server's copies.
constexpr int MAX_FX_EVENT_IDS = 127;
struct predictinfo_s {
    int        prev_frame, curr_frame;
    int        prev_swap_frame, swap_frame;
    vec3_t     prev_angles, curr_angles;  // degrees
    float      lerp_frac;
    unsigned   effects;
    unsigned   render_flags;
    unsigned   skinnum;
    int        client_index;
    meshnode_s mesh_nodes[MAX_MESH_NODES];
    int        flags;
};
