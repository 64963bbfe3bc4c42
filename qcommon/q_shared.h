// Definitions shared by every module: basic types, limits, console variable
// records, and the string, parsing, info-string, byte-order and number helpers.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

typedef unsigned char byte;
typedef int           qboolean;

typedef float vec_t;
typedef vec_t vec3_t[3];

#define PRINTF_LIKE(fmt, first) __attribute__((format(printf, fmt, first)))

// Limits every module relies on.
constexpr int MAX_STRING_CHARS = 1024;  // longest command line, plus terminator
constexpr int MAX_STRING_TOKENS = 80;   // arguments per command
constexpr int MAX_TOKEN_CHARS = 128;    // one token, with terminator
constexpr int MAX_PRINT_MSG = 4096;     // formatted print, with terminator
constexpr int MAX_QPATH = 64;
constexpr int MAX_OSPATH = 128;  // composed paths, with terminator
constexpr int MAX_INFO_KEY = 64;
constexpr int MAX_INFO_VALUE = 64;
constexpr int MAX_INFO_STRING = 512;

// Error kinds of Com_Error.
enum { ERR_FATAL = 0, ERR_DROP = 1, ERR_DISCONNECT = 2 };

// Console variable flags.
constexpr int CVAR_ARCHIVE = 1;
constexpr int CVAR_USERINFO = 2;
constexpr int CVAR_SERVERINFO = 4;
constexpr int CVAR_NOSET = 8;
constexpr int CVAR_LATCH = 16;

struct cvar_s {
    char   *name;
    char   *string;
    char   *latched_string;
    int     flags;
    int     modified;
    float   value;
    cvar_s *next;
};
typedef cvar_s cvar_t;

// A plane of the collision model; the geometry helpers here read it.
struct plane_s {
    vec3_t normal;
    float  dist;
    byte   type;      // 0..2 axial along x, y or z; anything else general
    byte   signbits;  // bit i set when normal[i] < 0
    byte   pad[2];
};
constexpr int PLANE_X = 0, PLANE_Y = 1, PLANE_Z = 2, PLANE_ANYZ = 5;

// A 16-bit angle in degrees.
constexpr float SHORT2DEG = 360.0f / 65536.0f;

// One client frame of player input, sent delta-coded (angles in 65536ths of
// a turn, the camera origin in eighths of a unit).
struct usercmd_s {
    byte  msec;
    short buttons;
    short angles[3];
    short aim_angles[3];
    short camera_origin[3];
    short camera_angles[3];
    short forward_move;
    short side_move;
    short up_move;
    byte  predicting;  // client prediction on; never sent
    byte  light_level;
};

#include "q_math.h"

// ---------------------------------------------------------------------------
// Parsing and formatting

extern char com_token[MAX_TOKEN_CHARS];

// Next token from *data; at the end returns "" and sets *data to nullptr.
char      *COM_Parse(const char **data);
char      *COM_Parse(char **data);
char      *va(const char *format, ...) PRINTF_LIKE(1, 2);
void       Com_sprintf(char *dest, int size, const char *fmt, ...) PRINTF_LIKE(3, 4);
void       Com_PageInMemory(const byte *buffer, int size);
extern int paged_total;

// Case-insensitive comparisons that every module uses.
int Q_stricmp(const char *s1, const char *s2);
int Q_strncasecmp(const char *s1, const char *s2, int n);
// Bounded copy that always terminates the destination.
void Q_strncpyz(char *dest, const char *src, int destsize);

// ---------------------------------------------------------------------------
// Info strings: "\key\value\key\value"

char    *Info_ValueForKey(const char *s, const char *key);
void     Info_RemoveKey(char *s, const char *key);
void     Info_SetValueForKey(char *s, const char *key, const char *value);
qboolean Info_Validate(const char *s);
void     Info_Print(const char *s);

// ---------------------------------------------------------------------------
// Byte order

extern int bigendien;
void       Swap_Init();
short      BigShort(short l);
short      LittleShort(short l);
int        BigLong(int l);
int        LittleLong(int l);
float      BigFloat(float l);
float      LittleFloat(float l);
short      ShortSwap(short l);
short      ShortNoSwap(short l);
int        LongSwap(int l);
int        LongNoSwap(int l);
float      FloatSwap(float f);
float      FloatNoSwap(float f);

// ---------------------------------------------------------------------------
// Geometry and numbers

int   BoxOnPlaneSide(const vec3_t emins, const vec3_t emaxs, const plane_s *p);
int   BoxOnPlaneSide2(const vec3_t emins, const vec3_t emaxs, const plane_s *p);
void  ClearBounds(vec3_t mins, vec3_t maxs);
void  AddPointToBounds(const vec3_t v, vec3_t mins, vec3_t maxs);
float LerpAngle(float a1, float a2, float frac);
float anglemod(float a);
float anglemod_old(float a);
float Clamp(float value, float min, float max);
int   ClampI(int value, int min, int max);
float Approach(float curr, float dest, float rate);
int   Q_log2(int val);

// Numbers from outside (map keys, saved settings, script values) are taken
// only when a float holds them finitely: "nan", "inf" and numbers beyond the
// float range are refused. A text is taken only when it is one number,
// blanks around it allowed ("", "word" and "2x" are refused); a vector's
// numbers are up to three leading ones, the missing ones 0.
bool Q_ParseFinite(const char *text, float *out);
bool Q_ParseFiniteVector(const char *text, float out[3]);
bool Q_FiniteText(const char *text);
bool Q_Finite(float f);
// Integers from outside and sums of them are held at the ends of the range
// (a number that is not one is 0).
int Q_SaturatedAdd(int a, int b);
int Q_SaturatedInt(double v);
int Q_ParseSaturatedInt(const char *text);  // the leading integer, as atoi reads it

// The game's random numbers: one fixed-seed generator for the whole process.
extern uint32_t holdrand;
float           flrand(float min, float max);
int             irand(int min, int max);

// ---------------------------------------------------------------------------
// Path names

const char *COM_SkipPath(const char *pathname);
void        COM_StripExtension(const char *in, char *out);
const char *COM_FileExtension(const char *in);
void        COM_FileBase(const char *in, char *out);
void        COM_FilePath(const char *in, char *out);
void        COM_DefaultExtension(char *path, const char *extension);

// ---------------------------------------------------------------------------
// The print function the helpers above use; the engine sets it at start-up.

typedef void (*printfunc_t)(const char *fmt, ...);
extern printfunc_t _Com_Printf;
void               Set_Com_Printf(printfunc_t func);
