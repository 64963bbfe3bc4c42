// The game's entity record, shared by the game and the server: the entity
// state sent to clients, then the part the server reads, then the game's own
// fields, the mover record and the creature part last.
#pragma once

#include "g_callback.h"
#include "qcommon/entity_state.h"
#include "qcommon/q_shared.h"
#include "qcommon/sllist.h"

struct edict_s;
struct trace_s;
struct surface_s;
struct item_s;
struct gameclient_s;
struct animmove_s;
struct qmessage_s;
struct alertent_s;
class CScript;

// Solid kinds.
enum { SOLID_NOT = 0, SOLID_TRIGGER = 1, SOLID_BBOX = 2, SOLID_BSP = 3 };

// Server flags (`server_flags`).
constexpr unsigned SVF_NOCLIENT = 0x1;               // never sent to clients
constexpr unsigned SVF_DEADMONSTER = 0x2;            // dead body box
constexpr unsigned SVF_MONSTER = 0x4;                // creature
constexpr unsigned SVF_ALWAYS_SEND = 0x10;           // sent wherever the client is; a gibbed player's remains
constexpr unsigned SVF_NO_AUTOTARGET = 0x20;         // spells do not aim at it (a fading guard)
constexpr unsigned SVF_REFLECTS = 0x40;              // a creature that turns spells back
constexpr unsigned SVF_NO_IMPACT = 0x80;             // impact damage neither hurts it nor comes from it
constexpr unsigned SVF_BOSS = 0x100;                 // no knock-back, no fire, no teleport, no reward
constexpr unsigned SVF_RAMMED = 0x200;               // already struck in the trial beast's contact pass
constexpr unsigned SVF_NO_IMPACT_DAMAGE = 0x400;     // its own impacts hurt nothing (small or light things)
constexpr unsigned SVF_NO_PLAYER_DAMAGE = 0x800;     // players do not hurt it
constexpr unsigned SVF_GIBBED = 0x1000;              // already torn apart: no more dismembering
constexpr unsigned SVF_KEEP_BOX = 0x2000;            // its corpse keeps its box
constexpr unsigned SVF_BURNING = 0x4000;             // a burning prop or fire fuel
constexpr unsigned SVF_STEP_OFF_EDGES = 0x20000;     // steps off edges without a ground test
constexpr unsigned SVF_ALLOW_AUTO_TARGET = 0x40000;  // spells aim at it though it is no creature (a larva)

// The entity flags (FL_) are in qcommon/entity_state.h: the player library and
// client prediction read them too.

typedef void (*think_t)(edict_s *self);
typedef void (*touch_t)(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);
typedef void (*use_t)(edict_s *self, edict_s *other, edict_s *activator);
typedef void (*pain_t)(edict_s *self, edict_s *other, float kick, int damage);
typedef void (*die_t)(edict_s *self, edict_s *inflictor, edict_s *attacker, int damage, vec3_t point);
typedef void (*blocked_t)(edict_s *self, edict_s *other);
typedef void (*collision_t)(edict_s *self, trace_s *trace);
typedef void (*msghandler_t)(edict_s *self, qmessage_s *msg);

// The slots that hold them in an entity, its mover and creature parts: each
// filled through G_CB(function), so a saved game can name what it holds.
template <typename P> using callback_slot_t = G_Callback<std::remove_pointer_t<P>>;
using thinkcb_t = callback_slot_t<think_t>;
using touchcb_t = callback_slot_t<touch_t>;
using usecb_t = callback_slot_t<use_t>;
using paincb_t = callback_slot_t<pain_t>;
using diecb_t = callback_slot_t<die_t>;
using blockedcb_t = callback_slot_t<blocked_t>;
using collisioncb_t = callback_slot_t<collision_t>;
using msghandlercb_t = callback_slot_t<msghandler_t>;

// Mover states.
enum { MOVER_AT_TOP = 0, MOVER_AT_BOTTOM = 1, MOVER_GOING_UP = 2, MOVER_GOING_DOWN = 3 };

struct moverinfo_s {
    vec3_t    position1, position2;
    vec3_t    start_origin, start_angles;
    vec3_t    end_origin, end_angles;
    int       start_sound, travel_sound, stop_sound;
    float     accel_rate, top_speed, decel_rate;
    float     distance;
    float     wait_time;
    int       state;
    vec3_t    travel_dir;
    float     frame_speed, peak_speed, next_frame_speed;
    float     remaining, brake_distance;
    thinkcb_t endfunc;
};

// The creature part. Function members are saved by name, the current move
// through the move registry; `last_alert` is never saved.
typedef qboolean (*alert_t)(edict_s *self, alertent_s *alert, edict_s *enemy);
typedef void (*dismember_t)(edict_s *self, int damage, int hit_location);
typedef void (*cantattack_t)(edict_s *self, float distance, qboolean visible, qboolean infront);
typedef qboolean (*checkattack_t)(edict_s *self);
using alertcb_t = callback_slot_t<alert_t>;
using dismembercb_t = callback_slot_t<dismember_t>;
using cantattackcb_t = callback_slot_t<cantattack_t>;
using checkattackcb_t = callback_slot_t<checkattack_t>;

struct monsterinfo_s {
    thinkcb_t         endfunc;
    char             *rival_classname;  // the kind the creature hunts on its own
    const animmove_s *currentmove;
    unsigned          aiflags;
    int               currframeindex, nextframeindex;  // frame of the current move; next -1 none
    float             thinkinc;
    float             base_scale;
    thinkcb_t         idle, search, dodge, attack, sight;
    dismembercb_t     dismember;
    alertcb_t         alert;
    checkattackcb_t   checkattack;
    float             pausetime;  // -1 wander, 100000000 stand until woken
    float             attack_finished, flee_until, rival_search_time;
    float             misc_timer2, misc_timer;
    vec3_t            last_sighting;
    int               misc_state, misc_phase;
    float             next_idle_time;
    int               buoy_mode;
    vec3_t            nav_goal;
    float             jump_time;
    int               misc_count, misc_flags, misc_index;
    float             voice_time, voice_response_time;
    int               voice_response;
    int               c_dist, c_repeat;
    thinkcb_t         c_callback;
    int               c_flags;
    int               c_mode;  // a scene character keeps running while the world is frozen
    edict_s          *c_target;
    qboolean          awake;
    int               misc_flag;
    float             last_seen_time, coop_check_time;
    vec3_t            facing_offset;
    int               ai_mood, ai_mood_flags;
    int               mintel;
    char             *target2;
    float             min_melee_range, melee_range, missile_range, min_missile_range;
    int               bypass_missile_chance;
    cantattackcb_t    cant_attack_think;
    int               jump_chance;
    float             wakeup_distance;
    float             misc_float;
    float             oldenemy_time;
    float             yaw_offset;
    float             mood_time;
    thinkcb_t         mood_think;
    float             pre_think_time;
    thinkcb_t         pre_think;
    float             post_think_time;
    thinkcb_t         post_think;
    int               forced_buoy;
    float             navigate_time;
    edict_s          *buoy_markers[2];  // buoy entities marked for the current and the end buoy
    float             death_height;     // half the box height at death
    char             *wakeup_target;
    char             *pain_target;
    char             *homebuoy;
    float             alert_time;
    alertent_s       *last_alert;
    edict_s          *misc_entity;
    float             impact_time;
    int               misc_value;
    edict_s          *burner;  // who set the entity on fire
    float             drown_debounce_time, liquid_debounce_time;
    edict_s          *teleport_dest;
    float             reflect_time;
    float             player_attention_time;  // level time until which a player attacker holds its eye
    float             grudge_time;
    unsigned          buoy_flags;
    qboolean          object_busy;           // a prop busy with a move of its own
    float             move_scale;            // every step is scaled by it when not 0
    float             dir_change_time;       // detour: -1 turn first, 0 none, else when it ends
    float             best_move_yaw;         // the detour's yaw
    int               current_buoy;          // buoy headed for, -1 none
    int               last_buoy;             // buoy left last, -1 none
    vec3_t            jump_velocity;         // a decided jump, released by the jump frame
    edict_s          *route_enemy;           // the enemy the last route was planned for
    float             buoy_time;             // when current_buoy was assigned
    float             attack_debounce_time;  // earliest time the mood may choose another attack
    float             attack_ready_time;     // earliest time of the next attack, set by the attacks themselves
};

// AI flags (`aiflags`), one name a bit, for the framework, the world's
// entities and every creature kind alike.
constexpr unsigned AIF_HOLD_POSITION = 0x1;
constexpr unsigned AIF_NOKILLCOUNT = 0x100;  // outside the kill count; fights only creatures without it
constexpr unsigned AIF_BRUTAL = 0x200;       // a boss's mark; nothing reads it
constexpr unsigned AIF_NOSTEP = 0x400;       // step height 1 (pushed props too)
constexpr unsigned AIF_NOPAIN = 0x800;       // no pain message
constexpr unsigned AIF_COMBATPOINT = 0x1000;
constexpr unsigned AIF_EATING = 0x2000;
// Running from its enemy until flee_until; a grudge against one of its own
// kind sets it too, with grudge_time.
constexpr unsigned AIF_FLEEING = 0x8000;
constexpr unsigned AIF_COWARD = 0x20000;
constexpr unsigned AIF_NOKINGRUDGE = 0x40000;  // bears its own kind no grudge (a boss)
constexpr unsigned AIF_STRAFE = 0x80000;       // a boss's mark; nothing reads it
constexpr unsigned AIF_HELD = 0x100000;
constexpr unsigned AIF_NODROWN = 0x200000;  // never runs out of air, and may jump into liquid
constexpr unsigned AIF_JUMPING = 0x400000;
constexpr unsigned AIF_NOMELEE = 0x800000;
constexpr unsigned AIF_NOMISSILE = 0x1000000;
constexpr unsigned AIF_USEBUOYS = 0x2000000;
constexpr unsigned AIF_HUNT_DIRECT = 0x4000000;  // straight for the enemy, no buoys; a kill ends it
constexpr unsigned AIF_NIGHTEYE = 0x8000000;
constexpr unsigned AIF_NOALERT = 0x10000000;

// An entity's element in an area node's list (circular, with a sentinel head).
struct link_s {
    link_s *prev, *next;
};

struct edict_s {
    entstate_s entstate;

    // -- read and written by the server
    gameclient_s *client;  // the player's record, null for non-players
    qboolean      in_use;
    int           just_freed;       // 2 once freed, until every client has heard of it
    unsigned      sent_to_clients;  // bit n: the entity went into client n's snapshot
    int           link_count;       // grows on every link
    link_s        area_link;        // both null when unlinked
    int           cluster_count;    // -1 when the entity touches too many
    int           clusters[16];
    int           head_node;  // used when cluster_count is -1
    int           area1, area2;
    unsigned      server_flags;
    edict_s      *groundentity;
    int           ground_link_count;  // the ground's link_count when it became the ground
    vec3_t        ground_normal;
    vec3_t        intent_min, intent_max;  // the box a bounding-form resize tries to reach
    int           solid;
    unsigned      clip_mask;
    edict_s      *owner;             // an entity never collides with its owner
    vec3_t        box_min, box_max;  // relative to the origin
    vec3_t        abs_min, abs_max;  // world box, computed by linking
    vec3_t        box_size;

    // -- the game's own part
    collisioncb_t      struck_by;
    SinglyLinkedList_s msg_queue;   // queued qmessage_s pointers, newest first
    msghandlercb_t     msgHandler;  // without one nothing can be posted
    int                class_id;
    thinkcb_t          think;
    thinkcb_t          ai;
    unsigned           entity_flags;
    float              reuse_time;  // a freed slot is not handed out before this level time
    char              *classname;
    unsigned           spawnflags;
    int                movetype;
    unsigned           physics_flags;
    edict_s           *blocker;
    int                blocker_link_count;
    vec3_t             blocker_normal;
    collisioncb_t      bounced;
    collisioncb_t      isBlocked;
    float              friction;
    float              elasticity;
    touchcb_t          touch;
    char              *team;
    edict_s           *team_chain;
    edict_s           *team_master;
    float              think_time;  // level time when think is due
    char              *model;
    char              *message;
    char              *text_msg;
    char              *target, *targetname, *scripttarget, *killtarget, *pathtarget, *deathtarget, *jumptarget;
    edict_s           *target_entity;
    vec3_t             move_dir;
    float              air_until;
    edict_s           *goalentity, *movetarget;
    float              yaw_speed, ideal_yaw, pitch_goal, step_yaw, accel, decel, touch_damage_time;
    usecb_t            use;
    int                health, health_max;
    float              bob;
    int                dead_state;  // 0 alive
    int                hostile_until;
    usecb_t            TriggerActivated;
    char              *map;
    int                eye_height;
    float              spawn_time;  // level time when the slot was initialised
    int                takedamage;
    int                dmg;
    float              damage_radius;
    int                sounds;
    int                count;
    int                creature_word;
    int                buoy_index;  // -1 none
    edict_s           *chain, *enemy, *oldenemy, *activator, *mynoise, *mynoise2, *forced_buoy;
    int                use_sound;
    float              volume, attenuation, wait, delay, random, time;
    int                seen_light;
    int                style;
    item_s            *item_record;
    int                materialtype;
    int                persistent_fx;  // persistent client effect, 0 none
    int                leader_fx;
    int                standing_fx;  // a player's shadows, crosshair and motes as a stored effect; 0 none
    vec3_t             velocity, angle_velocity, added_velocity;
    float              speed;
    int                water_contents;  // 8 = lava
    int                water_depth;     // 0 dry .. 3 submerged
    int                mass;
    float              gravity_scale;
    thinkcb_t          prethink;
    blockedcb_t        blocked;
    int                anim_id, prev_anim_id;
    paincb_t           pain;
    diecb_t            die;
    thinkcb_t          oldthink;
    float              touch_time, pain_time, hurt_time, mood_time;
    int                reflect_count;
    float              impact_time;
    float              jump_time;  // no fall damage until this level time
    float              burn_time;  // level time when burning stops, 0 not burning
    float              spell_time;
    touchcb_t          oldtouch;
    int                shrine_type;  // also the morph's word: a chicken player's end second, a fade's steps left
    int                buoy_words[2];
    edict_s           *usable_ent;         // the trigger or object a player can use now
    vec3_t             misc_vector;        // a spell's or a bleeder's own vector
    int                reflections_left;   // a spell projectile's bounces still allowed
    float              ring_repel_time;    // the ring of repulsion leaves the shot alone until then
    float              damage_stamp;       // the newest spell burst that has struck it, by its level time
    float              caster_spawn_time;  // the caster's spawn time when cast: a reused slot will not match
    int                red_rain_count;     // red-rain storms this caster has made and that still burn
    edict_s           *morph_original;     // a morphed creature's chicken: the creature, kept out of the world
    CScript           *Script;             // a script runner's script, owned by the script list

    moverinfo_s   mover;
    monsterinfo_s monsterinfo;
};
