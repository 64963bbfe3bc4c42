// Effect arguments on the wire and received effect blocks. The blocks come
// from the network: their counts and lengths are checked against the block
// before a byte is copied.
#include "msg_effects.h"

// Converts effect arguments to and from bytes under the control of a format string, one letter per
// argument, and collects received blocks of them. The writers pack a variable argument list into a
// message. On receipt, MSG_ReadEffects appends a block to an effects_buffer_s, and
// FX_ReadBufferArgs then takes arguments out of it, resuming at its position. The bytes hold no
// letters, so writing, reading and skipping must use the same format.
void ParseEffectToSizeBuf(msgbuf_s *msg, const char *format, va_list args)
{
    if (!format)
        return;
    for (const char *c = format; *c; c++) {
        switch (*c) {
        case 'b':
            // Bytes and shorts are promoted to int when passed through "...", so int is the type
            // to fetch.
            MSG_WriteByte(msg, va_arg(args, int));
            break;
        case 's':
            MSG_WriteShort(msg, va_arg(args, int));
            break;
        case 'i':
            MSG_WriteLong(msg, va_arg(args, int));
            break;
        case 'f':
            // A float is passed as a double for the same reason.
            MSG_WriteFloat(msg, static_cast<float>(va_arg(args, double)));
            break;
        case 'p':
        case 'v':
            MSG_WritePos(msg, va_arg(args, const float *));
            break;
        case 'd':
            MSG_WriteDir(msg, va_arg(args, const float *));
            break;
        case 'u':
            MSG_WriteDirMag(msg, va_arg(args, const float *));
            break;
        case 't':
            MSG_WriteShortYawPitch(msg, va_arg(args, const float *));
            break;
        case 'x':
            MSG_WriteYawPitch(msg, va_arg(args, const float *));
            break;
        default:
            break;  // takes no argument
        }
    }
}

void ParseEffectToSizeBufArgs(msgbuf_s *msg, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    ParseEffectToSizeBuf(msg, format, args);
    va_end(args);
}

// The first byte holds the effect count in its low 7 bits; the high bit says that the length after
// it takes two bytes. So 83 2C 01 announces 3 effects in 300 bytes. Count and size add to what fx
// already holds.
void MSG_ReadEffects(msgbuf_s *msg, effects_buffer_s *fx, int capacity)
{
    int count_byte = MSG_ReadByte(msg);
    if (count_byte < 0)
        Com_Error(ERR_DROP, "MSG_ReadEffects: block cut short");
    fx->count += count_byte & 0x7f;
    if (fx->count < 0)
        Com_Error(ERR_DROP, "MSG_ReadEffects: number of effects < 0");
    // With no effects, no length follows the count.
    if (fx->count == 0)
        return;

    // A two-byte length above 32767 reads as negative and is refused by the next test, as is the
    // -1 of an ended message.
    int length = (count_byte & 0x80) ? MSG_ReadShort(msg) : MSG_ReadByte(msg);
    // The count says there are effects, so the block must carry their bytes.
    if (length <= 0)
        Com_Error(ERR_DROP, "MSG_ReadEffects: bufSize not > 0");
    if (!fx->data || fx->size < 0 || fx->size + length > capacity)
        Com_Error(ERR_DROP, "MSG_ReadEffects: %i bytes do not fit the %i-byte block", fx->size + length, capacity);
    // Checked first because MSG_ReadData would fill the missing bytes with 0xFF.
    if (msg->read_pos + length > msg->cur_size)
        Com_Error(ERR_DROP, "MSG_ReadEffects: block cut short");
    MSG_ReadData(msg, fx->data + fx->size, length);
    fx->size += length;
}

// Each letter takes one output pointer: a single value, or three floats for positions and
// directions. Returns the number of letters read.
int MSG_ReadEffectArgs(msgbuf_s *msg, const char *format, va_list outputs)
{
    if (!format)
        Com_Error(ERR_DROP, "CL_ReadEffect: null format string");
    int letters = 0;
    for (const char *c = format; *c; c++, letters++) {
        switch (*c) {
        case 'b':
            *va_arg(outputs, byte *) = static_cast<byte>(MSG_ReadByte(msg));
            break;
        case 's':
            *va_arg(outputs, short *) = static_cast<short>(MSG_ReadShort(msg));
            break;
        case 'i':
            *va_arg(outputs, int *) = MSG_ReadLong(msg);
            break;
        case 'f':
            *va_arg(outputs, float *) = MSG_ReadFloat(msg);
            break;
        case 'p':
        case 'v':
            MSG_ReadPos(msg, va_arg(outputs, float *));
            break;
        case 'd':
            MSG_ReadDir(msg, va_arg(outputs, float *));
            break;
        case 'u':
            MSG_ReadDirMag(msg, va_arg(outputs, float *));
            break;
        case 't':
            MSG_ReadShortYawPitch(msg, va_arg(outputs, float *));
            break;
        case 'x':
            MSG_ReadYawPitch(msg, va_arg(outputs, float *));
            break;
        default:
            // The type of the matching output is unknown, so the list cannot be followed further.
            // Outputs before this letter are already written.
            return 0;
        }
    }
    return letters;
}

int FX_ReadBufferArgs(effects_buffer_s *fx, const char *format, ...)
{
    // A temporary message over the buffer's own bytes lets the message readers work on it without
    // a copy. With no data its size is 0, so every read counts as past the end.
    msgbuf_s view{};
    view.data = fx->data;
    view.max_size = view.cur_size = fx->data ? fx->size : 0;
    view.read_pos = fx->position;
    va_list outputs;
    va_start(outputs, format);
    int letters = MSG_ReadEffectArgs(&view, format, outputs);
    va_end(outputs);
    // Saved so that the next call continues after these arguments.
    fx->position = view.read_pos;
    return letters;
}

// Steps over arguments without decoding them. The widths must match the writers: "bsv" moves
// read_pos by 1 + 2 + 6 = 9 bytes. The end is not checked here, so read_pos may pass cur_size.
int MSG_SkipEffectArgs(msgbuf_s *msg, const char *format)
{
    int letters = 0;
    for (const char *c = format; *c; c++, letters++) {
        int bytes = 0;
        switch (*c) {
        case 'b':
        case 'd':
            bytes = 1;
            break;
        case 's':
        case 'u':
        case 'x':
            bytes = 2;
            break;
        case 'i':
        case 'f':
        case 't':
            bytes = 4;
            break;
        case 'p':
        case 'v':
            bytes = 6;
            break;
        default:
            return 0;
        }
        msg->read_pos += bytes;
    }
    return letters;
}
