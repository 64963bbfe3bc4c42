// Message buffers and the typed readers and writers of packets and demos
// (the typed entity-message lists are message.h). Include it where bytes go
// into or come out of a msgbuf_s; the entity and player deltas build on it.
#pragma once

#include "q_shared.h"

struct msgbuf_s {
    qboolean allow_overflow;
    qboolean overflowed;
    byte    *data;
    int      max_size;
    int      cur_size;
    int      read_pos;
};
typedef msgbuf_s sizebuf_t;

// The writing site, named by an overflow error.
extern const char *sz_filename;
extern int         sz_line;
#define SZ_SETPLACE(file, line) (sz_filename = (file), sz_line = (line))

void  SZ_Init(msgbuf_s *buf, byte *data, int length);
void  SZ_Clear(msgbuf_s *buf);
void *SZ_GetSpace(msgbuf_s *buf, int length);
void  SZ_Write(msgbuf_s *buf, const void *data, int length);
void  SZ_Print(msgbuf_s *buf, const char *data);

// The largest packet or datagram, and so every packet buffer's size.
constexpr int MAX_MSGLEN = 2500;

// Bit arrays of the delta coders: bit n is bit (n & 7) of byte n >> 3.
byte GetB(const byte *bits, int n);
void SetB(byte *bits, int n);
void ClrB(byte *bits, int n);

// The unit normals that a direction byte indexes.
constexpr int       NUMVERTEXNORMALS = 162;
extern const vec3_t bytedirs[NUMVERTEXNORMALS];

// Writers: little-endian, reals truncated toward zero, keeping the low bits.
void MSG_WriteChar(msgbuf_s *sb, int c);
void MSG_WriteByte(msgbuf_s *sb, int c);
void MSG_WriteShort(msgbuf_s *sb, int c);
void MSG_WriteLong(msgbuf_s *sb, int c);
void MSG_WriteFloat(msgbuf_s *sb, float f);
void MSG_WriteString(msgbuf_s *sb, const char *s);
void MSG_WriteCoord(msgbuf_s *sb, float f);
void MSG_WritePos(msgbuf_s *sb, const vec3_t pos);
void MSG_WriteAngle(msgbuf_s *sb, float f);
void MSG_WriteAngle16(msgbuf_s *sb, float f);
void MSG_WriteDir(msgbuf_s *sb, const vec3_t dir);
void MSG_WriteDirMag(msgbuf_s *sb, const vec3_t dir);
void MSG_WriteShortYawPitch(msgbuf_s *sb, const vec3_t dir);
void MSG_WriteYawPitch(msgbuf_s *sb, const vec3_t dir);
void MSG_WriteDeltaUsercmd(msgbuf_s *sb, const usercmd_s *from, const usercmd_s *cmd);

// Readers advance read_pos by their width even past the end, where they
// return -1 (or -1.0, or a cut text); callers test read_pos > cur_size.
void  MSG_BeginReading(msgbuf_s *sb);
int   MSG_ReadChar(msgbuf_s *sb);
int   MSG_ReadByte(msgbuf_s *sb);
int   MSG_ReadShort(msgbuf_s *sb);
int   MSG_ReadLong(msgbuf_s *sb);
float MSG_ReadFloat(msgbuf_s *sb);
// Both string readers return their own 2048-byte buffer, overwritten by the
// reader's next call.
char *MSG_ReadString(msgbuf_s *sb);
char *MSG_ReadStringLine(msgbuf_s *sb);
float MSG_ReadCoord(msgbuf_s *sb);
void  MSG_ReadPos(msgbuf_s *sb, vec3_t pos);
float MSG_ReadAngle(msgbuf_s *sb);
float MSG_ReadAngle16(msgbuf_s *sb);
void  MSG_ReadData(msgbuf_s *sb, void *buffer, int size);
void  MSG_ReadDir(msgbuf_s *sb, vec3_t dir);
void  MSG_ReadDirMag(msgbuf_s *sb, vec3_t dir);
void  MSG_ReadShortYawPitch(msgbuf_s *sb, vec3_t dir);
void  MSG_ReadYawPitch(msgbuf_s *sb, vec3_t dir);
// Returns the light level read.
int MSG_ReadDeltaUsercmd(msgbuf_s *sb, const usercmd_s *from, usercmd_s *move);
