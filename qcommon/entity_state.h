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
constexpr int MESH_NODE_OWN_SKIN = 0x4;  // flags bit: the node has its own skin
constexpr int MESH_NODE_HIDDEN = 0x10;   // flags bit: the node is not drawn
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

// Entity effect flags (`effect_flags`), set by the game and read by the
// client and its effects. Some bits mean one thing on one kind of entity and
// another on another; each meaning has its own name here.
constexpr unsigned EF_SPIN = 0x1;                                   // an item turns in place
constexpr unsigned EF_JOINTED = 0x4;                                // the entity carries a skeleton
constexpr unsigned EF_SECOND_FRAME = 0x8;                           // second_frame travels
constexpr unsigned EF_RESPAWNING = 0x10;                            // an item waiting to come back
constexpr unsigned EF_PLAYER_MODEL = 0x20;                          // drawn as a player
constexpr unsigned EF_ALWAYS_ADDTOVIEW = 0x40;                      // seen from afar without a model
constexpr unsigned EF_SMOKE = 0x40;                                 // a broken brush smokes
constexpr unsigned EF_BURN_OUT = 0x80;                              // a player's power-up is running out
constexpr unsigned EF_FLOATING_EMBERS = 0x80;                       // an emitter's embers rise
constexpr unsigned EF_FIREBALL = 0x80;                              // an imp's fireball
constexpr unsigned EF_ARROW_STUCK = 0x80;                           // a ssithra's heavy arrow has stuck and will burst
constexpr unsigned EF_PLAGUE_MIST = 0x80;                           // a spreader's mist cloud carries its gas
constexpr unsigned EF_INSECT_GLOW = 0x80;                           // an insect's globe draws its sparks
constexpr unsigned EF_SPHERE_CHARGING = 0x80;                       // a sphere still grows in its caster's hands
constexpr unsigned EF_NODRAW_SHADOW = 0x100;                        // a prop casts no shadow
constexpr unsigned EF_CREATURE = 0x100;                             // a creature: the camera passes it
constexpr unsigned EF_ROPE_HELD = 0x400;                            // a rope a player holds
constexpr unsigned EF_STOPPED = 0x400;                              // a fire-wall missile the game has blocked
constexpr unsigned EF_MARROW_STUCK = 0x400;                         // a mutant ssithra's arrow has stuck and will burst
constexpr unsigned EF_PERSISTENT = 0x800;                           // a prop's effects last
constexpr unsigned EF_TAKEABLE = 0x800;                             // an item may be picked up
constexpr unsigned EF_OWNED_EFFECTS = 0x800;                        // the client draws the effects the entity owns
constexpr unsigned EF_WORLD_EFFECTS = 0x800;                        // effects of an entity without a model
constexpr unsigned EF_ON_FIRE = 0x1000;                             // the entity burns
constexpr unsigned EF_HANDS_BURN = 0x2000;                          // a player's hand effect without an end is on
constexpr unsigned EF_STAFF_BLOOD = 0x4000;                         // the player's staff is bloodied
constexpr unsigned EF_CORPSE = 0x8000;                              // a creature's corpse: its flames burn low
constexpr unsigned EF_PORTAL_CLOSED = 0x8000;                       // a magic portal is shut
constexpr unsigned EF_FLARE_GONE = 0x8000;                          // a light's flares go out
constexpr unsigned EF_RAIN_STOPS = 0x8000;                          // a red-rain storm is about to go
constexpr unsigned EF_NO_GLOBE = 0x8000;                            // an insect is hurt or done casting: its globe goes
constexpr unsigned EF_TUMBLE = 0x10000;                             // a thrown model tumbles
constexpr unsigned EF_DEAD_PLAYER = 0x20000;                        // a dead player
constexpr unsigned EF_HIDDEN = 0x20000;                             // an entity that leaves no trail
constexpr unsigned EF_POWERUP = 0x40000;                            // the tome of power is on the player
constexpr unsigned EF_SPEED = 0x80000;                              // a quick player leaves a trail at its feet
constexpr unsigned EF_TORNADO = 0x80000;                            // a tornado whirls
constexpr unsigned EF_TORNADO_LIFT = 0x100000;                      // an entity a tornado has lifted
constexpr unsigned EF_TORNADO_FADE = 0x100000;                      // a tornado fades
constexpr unsigned EF_LIGHT = 0x200000;                             // a player carries the light blessing's torch
constexpr unsigned EF_CHICKEN = 0x400000;                           // a player in the chicken form
constexpr unsigned EF_AIM_ONLY = 0x400000;                          // the local player faces where it aims
constexpr unsigned EF_FRAME_SECONDS = 0x800000;                     // the frame is the level's seconds
constexpr unsigned EF_FRAME_TENTHS = 0x1000000;                     // the frame is the level's tenths
constexpr unsigned EF_PLAYER_PARTS = EF_JOINTED | EF_SECOND_FRAME;  // a player's own form
constexpr unsigned EF_GIBBED = 0x840;                               // a gibbed player's remains
constexpr unsigned EF_PAD = 0x840;                                  // a teleporter pad
constexpr unsigned EF_SPELL_BALL = 0x180;                           // the plague elf's spell ball
constexpr unsigned EF_INSECT_BOLT = 0x140;                          // an insect's staff bolt
constexpr unsigned EF_INSECT_SPEAR = 0x900;                         // an insect's spear: drawn by its effects
constexpr unsigned EF_INSECT_GLOBE = 0x980;                         // an insect's charging globe and its sparks
constexpr unsigned EF_OWNED_FX_LATER = EF_RESPAWNING | EF_OWNED_EFFECTS;  // owned effects not drawn with it

// Render flags (`render_flags`): the renderer's entity flags, which the game
// sets on its entities and the client passes on.
constexpr uint32_t RF_LIGHT_FLOOR = 0x1, RF_LIGHT_SAMPLE = 0x4, RF_LIGHT_FULL = 0x8, RF_NEAR_DEPTH = 0x10,
                   RF_ALPHA = 0x20, RF_LIGHT_PULSE = 0x100, RF_SPRITE_ORIENTED = 0x2000, RF_BLEND_ADD = 0x4000,
                   RF_BLEND_EXTRA = 0x8000, RF_ALPHA_FROM_LIGHT = 0x10000, RF_TEXTURE_ALPHA = 0x20000,
                   RF_DEPTH_OFF = 0x80000, RF_REFERENCES_OFF = 0x100000;
// Flags that put an entity in the alpha list (besides an alpha byte below 255).
constexpr uint32_t RF_ALPHA_LIST = RF_ALPHA | RF_BLEND_ADD | RF_ALPHA_FROM_LIGHT;
// The game's names for the bits it sets.
constexpr uint32_t RF_REFLECTION = 0x2;              // shows a reflection; the software renderer draws none
constexpr uint32_t RF_MONSTER = 0x40;                // a creature
constexpr uint32_t RF_FRAME_LERP = RF_MONSTER;       // a creature's frames blend (off through a gorgon's roll)
constexpr uint32_t RF_TRANS_ADD = RF_ALPHA;          // a prop drawn see-through
constexpr uint32_t RF_FADING = RF_ALPHA;             // a player fading out of a morph
constexpr uint32_t RF_ITEM = RF_LIGHT_PULSE;         // an item in the world glows
constexpr uint32_t RF_BUOY_MARKER = RF_LIGHT_PULSE;  // a shown buoy glows
constexpr uint32_t RF_GHOST = RF_ALPHA_FROM_LIGHT;   // a player hidden by the ghost blessing
constexpr uint32_t RF_CHICKEN = RF_REFERENCES_OFF;   // a player in the chicken form has no hands
constexpr uint32_t RF_CLOAKED = RF_TEXTURE_ALPHA;    // a cloaked assassin, drawn by its faded colour

// Entity flags (`entity_flags`): the game's, which the player state carries
// to the player library and client prediction.
constexpr unsigned FL_FLY = 0x1;
constexpr unsigned FL_SWIM = 0x2;
constexpr unsigned FL_SUSPENDED = 0x4;
constexpr unsigned FL_INWATER = 0x8;
constexpr unsigned FL_NO_DAMAGE = 0x10;  // god mode
constexpr unsigned FL_NOTARGET = 0x20;
constexpr unsigned FL_FLOOR_BOUNCE = 0x20;  // a mace ball bounces off the floor
constexpr unsigned FL_IMMUNE_SLIME = 0x40;
constexpr unsigned FL_IMMUNE_LAVA = 0x80;
constexpr unsigned FL_PARTIALGROUND = 0x100;  // no ground found under all of it
constexpr unsigned FL_INLAVA = 0x200;
constexpr unsigned FL_TEAMSLAVE = 0x400;
constexpr unsigned FL_NO_KNOCKBACK = 0x800;
constexpr unsigned FL_WEAK_SHOT = 0x800;  // a spell cast with less mana than it costs
constexpr unsigned FL_INSLIME = 0x1000;
constexpr unsigned FL_FROZEN = 0x2000;       // held still: a morph's fade, a vault
constexpr unsigned FL_TELEPORTING = 0x2000;  // held still through a teleport
constexpr unsigned FL_CORPSE = 0x4000;       // a creature's finished corpse
constexpr unsigned FL_CHICKEN = 0x8000;
constexpr unsigned FL_AMPHIBIAN = 0x10000;  // wades: may step into liquid
constexpr unsigned FL_SUPER_CHICKEN = 0x20000;
constexpr unsigned FL_MORPHED = FL_CHICKEN | FL_SUPER_CHICKEN;
constexpr unsigned FL_RESPAWN = 0x80000000u;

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
