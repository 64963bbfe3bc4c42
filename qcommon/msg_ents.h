// Entity-state delta coding: the 40 header bits, the order and width of the
// fields, mesh-node blocks, effect buffers and skeletal joint angles. One
// table of the fields is walked by the server's writer and the client's
// reader, so the two cannot drift apart.
#pragma once

#include "entity_state.h"
#include "msg.h"

#include <span>

struct gamejoint_s;
struct jointnode_s;

// Header bits of an entity delta (a 40-bit array, five bytes).
enum {
    U_FRAME8 = 0,
    U_FRAME16 = 1,
    U_ORIGIN12 = 2,
    U_ORIGIN3 = 3,
    U_ANGLE1 = 4,
    U_ANGLE2 = 5,
    U_ANGLE3 = 6,
    U_SECONDFRAME = 7,
    U_EFFECTS8 = 8,
    U_EFFECTS16 = 9,
    U_RENDERFX8 = 10,
    U_RENDERFX16 = 11,
    U_CLIENT_EFFECTS = 12,
    U_FM_INFO = 13,
    U_REMOVE = 14,
    U_ENT_FREED = 15,
    U_COLOR_R = 16,
    U_COLOR_G = 17,
    U_COLOR_B = 18,
    U_COLOR_A = 19,
    U_SKIN8 = 20,
    U_SKIN16 = 21,
    U_MODEL = 22,
    U_SCALE = 23,
    U_SOUND = 24,
    U_SOLID = 25,
    U_JOINTED = 26,
    U_ABSLIGHT = 27,
    U_OLDORIGIN = 28,
    U_USAGE_COUNT = 29,
    U_NUMBER16 = 30,
    U_BMODEL = 31,
    U_CLIENTNUM = 32,
};
constexpr int ENTITY_HEADER_BYTES = 5;

// Effect flags the writer tests.

// Mesh-node block flags.
enum {
    MNF_FRAME = 0x1,
    MNF_FRAME16 = 0x2,
    MNF_COLOR_R = 0x4,
    MNF_COLOR_G = 0x8,
    MNF_COLOR_B = 0x10,
    MNF_COLOR_A = 0x20,
    MNF_FLAGS = 0x40,
    MNF_SKIN = 0x80,
};

// The joints and child lists the writer reads for jointed entities; the
// server points it at the game's arrays. Without them no joint is written.
void MSG_SetJoints(const gamejoint_s *joints, int joint_count, const jointnode_s *nodes, int node_count);

// A member's width in entstate_s.
enum es_memory_t : byte { ESM_BYTE, ESM_SHORT, ESM_UINT, ESM_FLOAT };

// How a field travels.
enum es_wire_t : byte {
    ESW_BYTE,           // the low byte
    ESW_SHORT,          // the low 16 bits
    ESW_BYTE_OR_SHORT,  // bit: a byte; else bit2: a short
    ESW_SIZED,          // bit: a byte; bit2: a short; both: a long
    ESW_COORD,          // eighths of a unit in a short
    ESW_ANGLE,          // a byte fraction of a turn
    ESW_HUNDREDTHS,     // hundredths in a byte
    ESW_MESH_NODES,     // the node mask, then each changed node's flags and values
    ESW_EFFECTS,        // the effect buffer
    ESW_JOINTS,         // the changed joints, ended by a zero byte
};

// When a field's bit is set.
enum es_rule_t : byte {
    ESR_CHANGED,           // any element differs from the reference
    ESR_EACH,              // element i has its own bit, bit + i
    ESR_RIDES,             // never: travels under the bit of the field before it
    ESR_FROM_BASELINE,     // in every delta from a baseline
    ESR_BASELINE_NONZERO,  // from a baseline, when not all zero
    ESR_EFFECT_FLAG,       // when the new state carries effect flag `arg`
    ESR_SENDS_EFFECTS,     // when the effect buffer holds effects
    ESR_NODES_DIFFER,      // when a mesh node past the first changed
};

struct esfield_s {
    const char *name;
    int         offset;  // in entstate_s
    short       bit;
    short       bit2;    // -1 unless the wire form has a second bit
    byte        memory;  // es_memory_t
    byte        wire;    // es_wire_t
    byte        count;   // consecutive elements
    byte        rule;    // es_rule_t
    unsigned    arg;     // ESW_SIZED: the largest value a short carries; ESR_EFFECT_FLAG: the flag
};

// The fields in the order they travel.
std::span<const esfield_s> MSG_EntityFields();

// The blocks whose bytes the reader hands to its caller: the effect buffer
// (of entity `number`) and the joint angles.
struct entity_blocks_s {
    void (*effects)(msgbuf_s *msg, int number, void *context);
    void (*joints)(msgbuf_s *msg, entstate_s *to, void *context);
    void *context;
};

void MSG_WriteEntityHeaderBits(msgbuf_s *msg, const byte bits[ENTITY_HEADER_BYTES]);
// Writes `to` against `from`; nothing when not from a baseline and nothing
// changed.
void MSG_WriteDeltaEntity(const entstate_s *from, const entstate_s *to, msgbuf_s *msg, qboolean from_baseline);
// True when `s` against a reference equal to it byte for byte writes
// nothing: it carries nothing that travels every time.
bool MSG_DeltaEntityIsQuiet(const entstate_s *s);
// True when writing `to` reads more than the two states: the joints or the
// effect bytes, which live elsewhere.
bool MSG_DeltaEntityReadsMore(const entstate_s *to);
// The presence byte and header bytes, then the entity number; -1 when the
// message has ended.
int MSG_ReadEntityHeaderBits(msgbuf_s *msg, byte bits[ENTITY_HEADER_BYTES]);
// Rebuilds `to` from `from` and the fields the header bits name; the effect
// buffer starts empty.
void MSG_ReadDeltaEntity(msgbuf_s *msg, const entstate_s *from, entstate_s *to, int number,
                         const byte bits[ENTITY_HEADER_BYTES], const entity_blocks_s &blocks);
void MSG_WriteJoints(msgbuf_s *msg, int joint);
// An entity's effect buffer: count (bit 7 for a 16-bit length), length, bytes.
void MSG_WriteEffects(msgbuf_s *msg, const effects_buffer_s *fx);
// A joint angle in radians as the byte the wire carries.
int MSG_JointAngleByte(float radians);
