// What the server tells clients about entities and players: the entity state
// that leads every game entity record, its effect buffer and mesh nodes, and
// the per-client player state kept in each snapshot.
#pragma once

#include "q_shared.h"

constexpr int MAX_CLIENTS            = 32;    // one bit per client in the 32-bit masks
constexpr int MAX_NETWORKABLE_EDICTS = 1024;  // entity numbers that can travel
constexpr int MAX_MODELS             = 256;
constexpr int MAX_SOUNDS             = 768;
constexpr int MAX_IMAGES             = 256;
constexpr int MAX_MESH_NODES         = 16;

// One mesh node of an entity's model.
constexpr int MESH_NODE_HIDDEN = 0x10;  // flags bit: the node is not drawn
struct meshnode_s {
    int  frame;
    byte color[4];  // red, green, blue, alpha
    byte flags;
    int  skin;      // only the low byte travels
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
    vec3_t           angles;      // degrees: pitch, yaw, roll
    vec3_t           prev_origin; // the origin at the start of the frame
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

// The per-client view and movement state of a snapshot. The snapshot code
// owns its members; until it exists only the room is reserved.
struct playerstate_s {
    byte reserved[1280];
};
