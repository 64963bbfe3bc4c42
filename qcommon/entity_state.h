// What the server tells clients about entities and players: the entity state
// that leads every game entity record, its effect buffer and mesh nodes, and
// the per-client player state kept in each snapshot.
#pragma once

#include "pmove_state.h"
#include "q_shared.h"

constexpr int MAX_CLIENTS = 32;               // one bit per client in the 32-bit masks
constexpr int MAX_NETWORKABLE_EDICTS = 1024;  // entity numbers that can travel
constexpr int MAX_MODELS = 256;
constexpr int MAX_SOUNDS = 768;
constexpr int MAX_IMAGES = 256;
constexpr int MAX_MESH_NODES = 16;

// One mesh node of an entity's model.
constexpr int MESH_NODE_HIDDEN = 0x10;  // flags bit: the node is not drawn
struct meshnode_s {
    int  frame;
    byte color[4];  // red, green, blue, alpha
    byte flags;
    int  skin;  // only the low byte travels
};

// An entity's buffer of pending client-effect messages. On the server the
// data block holds `size` bytes of room, `position` of them written, `count`
// effects; on the client it holds what arrived.
constexpr int ENTITY_FX_BUF_BLOCK_SIZE = 192;
struct effects_buffer_s {
    byte *data;
    int   size;
    int   position;
    int   count;
};

// Entity effect flags the engine and the game framework both test.
constexpr unsigned EF_JOINTED = 0x4;     // the entity carries a skeleton
constexpr unsigned EF_ON_FIRE = 0x1000;  // the entity burns

// An entity's state as the server sends it and the client keeps it.
struct entstate_s {
    short            entity_number;
    short            frame;
    vec3_t           origin;
    vec3_t           angles;       // degrees: pitch, yaw, roll
    vec3_t           prev_origin;  // the origin at the start of the frame
    byte             modelindex;
    short            client_index;
    char             name_area[64];  // never travels
    unsigned         skinnum;
    float            scale;
    unsigned         effect_flags;
    unsigned         render_flags;
    byte             color[4];  // red, green, blue, alpha
    byte             absLight[3];
    short            bbox_packed;  // computed by the engine when the entity is linked
    byte             loop_sound;
    byte             loop_sound_data;  // volume in bits 3-7, attenuation in bits 0-2
    vec3_t           brush_center;
    effects_buffer_s effect_buffer;
    meshnode_s       mesh_nodes[MAX_MESH_NODES];
    short            skeleton_type;  // -1 none; never travels
    short            root_joint;
    short            second_frame;
    byte             reuse_count;  // grows each time the slot is handed out again
};

// The per-client view and movement state of a snapshot: the movement part
// first, then the view, the player's statistics and the animation state the
// client needs for prediction. The game fills it; the server copies it into
// every snapshot and sends what changed.
constexpr int MAX_STATS = 48;
constexpr int MAX_INVENTORY_CHANGES = 256;
constexpr int STAT_FRAGS = 15;    // the frag count the status reply shows
constexpr int STAT_LIFEBAR = 29;  // five values a layout "gbar" draws: the boss life meter

struct playerstate_s {
    // the movement part: move_kind, origin and velocity in eighths, flags,
    // timer, gravity and the angle offsets
    pmove_state_s pmove;

    vec3_t view_angles;
    vec3_t remote_view_origin;  // eighths of a unit
    vec3_t remote_view_angles;
    int    remote_id;  // negative: no remote view
    short  view_height;
    vec3_t extra_angles;
    float  fov;
    int    view_flags;  // only the low byte travels
    int    view_word;   // the aim target's entity number; only the low 16 bits travel
    byte   view_byte;
    float  fog_density;                 // the density the view's fog fades toward; 0 none
    short  view_short_1, view_short_2;  // the two mission objectives (level message numbers)
    byte   cinematic_freeze;
    int    players_in_view;  // bit n: slot n's player is in this player's view

    short stats[MAX_STATS];

    // the player's own entity, filled on the client from its entity delta
    short      own_frame, own_second_frame;
    vec3_t     own_angles;
    unsigned   own_effect_flags;
    int        own_word;
    unsigned   own_render_flags;
    short      own_client_index;
    meshnode_s own_mesh_nodes[MAX_MESH_NODES];

    vec3_t bbox_mins, bbox_maxs;

    byte inventory_change_count;
    byte inventory_change_index[MAX_INVENTORY_CHANGES];
    byte inventory_change_value[MAX_INVENTORY_CHANGES];

    byte   on_ground;
    vec3_t ground_normal;
    byte   ground_reserved[8];
    int    mirror_flags;  // only (value & 0xFC0000) >> 16 travels
    int    ground_reserved2[2];
    int    ground_surface_flags;
    int    reserved;
    int    water_contents, water_depth;
    float  mirror_01, mirror_02, mirror_03, mirror_04, mirror_05, mirror_06, mirror_07, mirror_08;
    int    player_flags;  // low byte travels
    int    entity_flags;
    float  vertical_velocity;
    int    mirror_10, mirror_11;  // low byte travels
    int    upper_frame, lower_frame;
    byte   upper_idle, lower_idle;
    int    upper_sequence, lower_sequence;  // low byte travels
    byte   item_index_1, item_index_2, item_index_3, item_index_4;
    int    weapon_ready_kind, switch_to_ready_kind;  // low byte travels
    byte   item_index_5;
    int    weapon_ammo_index, defence_ammo_index;  // low byte travels
    byte   mirror_16, mirror_17;
    int    armour_kind;  // low byte travels
    byte   bow_kind, staff_level, mirror_21, mirror_22, mirror_23, mirror_24;
    short  mirror_25;
    int    mirror_26, dead_state;
    float  ideal_yaw;
    float  level_time;
    float  mirror_27, mirror_28, mirror_29;
    float  powerup_end_time;
    int    deathmatch_flags;
};
