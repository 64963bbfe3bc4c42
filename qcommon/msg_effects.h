// Client-effect messages: the argument letters both the server's writers and
// the client's reader use, an entity's received effect blocks, and the flag
// bits of an effect. Write with ParseEffectToSizeBuf; read a block with
// MSG_ReadEffects, then the arguments with MSG_ReadEffectArgs.
#pragma once

#include "entity_state.h"
#include "qcommon.h"

#include <cstdarg>

// Bits of an effect's flag byte.
constexpr int FXF_AT_OWNER = 0x01;     // no position: the effect sits on its owner
constexpr int FXF_TO_ALL = 0x02;       // every client, reliably
constexpr int FXF_OWNER_SHORT = 0x04;  // the owner number is 16-bit
constexpr int FXF_WITH_OWNER = 0x08;
constexpr int FXF_FREE_MOVE = 0x10;  // an owned client entity still moves by its own velocity
constexpr int FXF_OPTION1 = 0x20;
constexpr int FXF_OPTION2 = 0x40;
constexpr int FXF_OPTION3 = 0x80;

constexpr int FX_WORD_FLAGS = 0x8000;  // a flag byte follows the effect word
constexpr int FX_WORD_EVENT = 0xC000;  // an event byte and a flag byte follow
constexpr int FX_REMOVE = 0;           // the effect id that removes an entity's effects

// Writes the arguments by the format's letters: b byte, s short, i long,
// f float (taken as a double), p and v position, d direction byte, u
// direction and magnitude, t 16-bit yaw and pitch, x byte yaw and pitch (the
// vector letters take a pointer). Other letters are skipped.
void ParseEffectToSizeBuf(msgbuf_s *msg, const char *format, va_list args);
void ParseEffectToSizeBufArgs(msgbuf_s *msg, const char *format, ...);

// Appends a received effect block to a client-side buffer whose block holds
// `capacity` bytes; a bad block drops the connection.
void MSG_ReadEffects(msgbuf_s *msg, effects_buffer_s *fx, int capacity = ENTITY_FX_BUF_BLOCK_SIZE);

// Reads arguments into the pointers that follow the format (byte*, short*,
// int*, float*, float[3]); returns the letters read, 0 at a letter outside
// the table.
int MSG_ReadEffectArgs(msgbuf_s *msg, const char *format, va_list outputs);
// The same from an entity's received buffer, whose read position advances.
int FX_ReadBufferArgs(effects_buffer_s *fx, const char *format, ...);

// The effect ids a message may carry, and the argument letters each one's
// reader takes ("" for none; null for an id outside the table). Both the
// effects library and a reader without it measure effects by this table.
constexpr int NUM_EFFECT_TYPES = 144;
const char   *MSG_EffectFormat(int type);
// Reads past the arguments of a format; returns the letters passed, 0 at a
// letter outside the table.
int MSG_SkipEffectArgs(msgbuf_s *msg, const char *format);
