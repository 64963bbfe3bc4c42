/*
 * Low-level helpers for text, info strings, byte order, plane and angle math, random draws and
 * path names. They mostly work on the caller's own memory, but the token parser, the formatters,
 * the info lookup and the extension lookup use static buffers that later calls overwrite, so a
 * result must be used or copied in time. Messages go through a replaceable print pointer that
 * starts out discarding them. The random functions share one generator state, so the order of
 * calls decides what each of them gets. The byte-order wrappers give little-endian host results
 * both before and after their set-up call.
 */
#include "q_shared.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void NullPrintf(const char *, ...) {}
}  // namespace

// Starts on the discarding function, and a null passed to the setter puts that back, so the
// helpers below call the pointer without testing it.
printfunc_t _Com_Printf = NullPrintf;

void Set_Com_Printf(printfunc_t func) { _Com_Printf = func ? func : NullPrintf; }

// ---------------------------------------------------------------------------
// Parsing

char com_token[MAX_TOKEN_CHARS];

// Takes an unsigned char because bytes from 128 up count as blanks; as a signed char they would be
// negative and the second test could never hold.
static inline bool IsParseSpace(unsigned char c) { return c <= ' ' || c >= 128; }

// Skips blanks and // comments, then copies one word or quoted text into the shared com_token. An
// empty result alone does not mean the end: "" in quotes and an overlong token also return empty
// text, but leave *data_p non-null. The pointer becomes null only when a call finds nothing more
// to read, so the call that returns the last token still leaves it on the terminator.
char *COM_Parse(const char **data_p)
{
    com_token[0] = 0;
    if (!data_p || !*data_p) {
        if (data_p)
            *data_p = nullptr;
        return com_token;
    }
    const unsigned char *data = reinterpret_cast<const unsigned char *>(*data_p);

    for (;;) {
        while (*data && IsParseSpace(*data))
            data++;
        if (!*data) {
            *data_p = nullptr;
            return com_token;
        }
        // Comments are recognised only where a token would begin, so a//b stays one token. The
        // loop then restarts because blanks or another comment may follow.
        if (data[0] == '/' && data[1] == '/') {
            while (*data && *data != '\n')
                data++;
            continue;
        }
        break;
    }

    int  len = 0;
    bool toolong = false;
    if (*data == '"') {
        data++;
        // Inside quotes, blanks and // are ordinary characters and there is no escape for a quote.
        // A missing closing quote lets the token run to the end of the text.
        while (*data && *data != '"') {
            if (len < MAX_TOKEN_CHARS - 1)
                com_token[len] = static_cast<char>(*data);
            else
                toolong = true;
            // Counting goes on past the limit so that the whole token is consumed and the next
            // call starts after it. The longest token kept has 127 characters.
            len++;
            data++;
        }
        if (*data == '"')
            data++;
    } else {
        while (*data && !IsParseSpace(*data)) {
            if (len < MAX_TOKEN_CHARS - 1)
                com_token[len] = static_cast<char>(*data);
            else
                toolong = true;
            len++;
            data++;
        }
    }
    // An overlong token is refused whole rather than cut into another word.
    com_token[toolong ? 0 : len] = 0;
    *data_p = reinterpret_cast<const char *>(data);
    return com_token;
}

// Overload for writable text. It works on a const copy of the pointer and writes the advance back;
// data_p itself must not be null here.
char *COM_Parse(char **data_p)
{
    const char *p = *data_p;
    char       *tok = COM_Parse(&p);
    *data_p = const_cast<char *>(p);
    return tok;
}

// Formats into one static buffer that the next call overwrites, so two results cannot be held at
// once. Text beyond 1023 characters is cut.
char *va(const char *format, ...)
{
    static char string[1024];
    va_list     argptr;
    va_start(argptr, format);
    vsnprintf(string, sizeof(string), format, argptr);
    va_end(argptr);
    return string;
}

// Formats into a large static buffer first, so an overflow can be reported with the text that did
// not fit, and an argument may point into dest, which is written only at the end.
void Com_sprintf(char *dest, int size, const char *fmt, ...)
{
    static char bigbuffer[0x10000];
    va_list     argptr;
    va_start(argptr, fmt);
    int len = vsnprintf(bigbuffer, sizeof(bigbuffer), fmt, argptr);
    va_end(argptr);
    if (len < 0)
        len = 0;
    // vsnprintf returns the length the full text would have had, which can exceed what the buffer
    // holds.
    if (len > static_cast<int>(sizeof(bigbuffer)) - 1)
        len = sizeof(bigbuffer) - 1;
    if (size <= 0 || !dest)
        return;
    // Equality counts as overflow because the terminator needs a byte: size 8 holds 7 characters.
    if (len >= size) {
        fprintf(stderr, "Com_sprintf: overflow of %i in %i\n", len, size);
        fprintf(stderr, " on string \"%s\"\n", bigbuffer);
        _Com_Printf("Com_sprintf: overflow of %i in %i\n", len, size);
        _Com_Printf(" on string \"%s\"\n", bigbuffer);
        len = size - 1;
    }
    memcpy(dest, bigbuffer, len);
    dest[len] = 0;
}

int paged_total;

// Reads one byte in every 4096, from the last one down. Adding them to a global gives the reads a
// visible result, so the compiler cannot drop them.
void Com_PageInMemory(const byte *buffer, int size)
{
    for (int i = size - 1; i > 0; i -= 4096)
        paged_total += buffer[i];
}

int Q_stricmp(const char *s1, const char *s2) { return strcasecmp(s1, s2); }

int Q_strncasecmp(const char *s1, const char *s2, int n) { return strncasecmp(s1, s2, n); }

void Q_strncpyz(char *dest, const char *src, int destsize)
{
    if (destsize <= 0)
        return;
    // strnlen stops at destsize - 1, so src may lack a terminator within that range, and n plus
    // the terminator fits. Unlike strncpy, the rest of dest is not zero-filled.
    size_t n = strnlen(src, destsize - 1);
    memcpy(dest, src, n);
    dest[n] = 0;
}

// ---------------------------------------------------------------------------
// Info strings

char *Info_ValueForKey(const char *s, const char *key)
{
    static char value[2][MAX_INFO_STRING];
    static int  valueindex;
    char        pkey[MAX_INFO_STRING];

    // Two buffers take turns, so the results of two successive calls can be compared; a third call
    // overwrites the first result.
    valueindex ^= 1;
    char *out = value[valueindex];
    if (*s == '\\')
        s++;
    for (;;) {
        char *o = pkey;
        while (*s != '\\') {
            if (!*s) {
                out[0] = 0;
                return out;
            }
            if (o - pkey < MAX_INFO_STRING - 1)
                *o++ = *s;
            s++;
        }
        *o = 0;
        s++;

        o = out;
        while (*s != '\\' && *s) {
            if (o - out < MAX_INFO_STRING - 1)
                *o++ = *s;
            s++;
        }
        *o = 0;

        if (!strcmp(key, pkey))
            return out;
        if (!*s) {
            out[0] = 0;
            return out;
        }
        s++;
    }
}

// Cuts out the first pair with this key, in place, and leaves the string alone when there is none.
void Info_RemoveKey(char *s, const char *key)
{
    char pkey[MAX_INFO_STRING];
    char value[MAX_INFO_STRING];

    // Backslash separates the fields, so no parsed key can contain one and no match is possible.
    if (strchr(key, '\\'))
        return;

    for (;;) {
        // Marks the pair's leading backslash, so that the removal takes the separator along with
        // the key and value.
        char *start = s;
        if (*s == '\\')
            s++;
        char *o = pkey;
        while (*s != '\\') {
            if (!*s)
                return;
            if (o - pkey < MAX_INFO_STRING - 1)
                *o++ = *s;
            s++;
        }
        *o = 0;
        s++;

        o = value;
        while (*s != '\\' && *s) {
            if (o - value < MAX_INFO_STRING - 1)
                *o++ = *s;
            s++;
        }
        *o = 0;

        if (!strcmp(key, pkey)) {
            // The tail moves down over the pair, terminator included. Source and destination
            // overlap, which memmove allows and memcpy does not.
            memmove(start, s, strlen(s) + 1);
            return;
        }
        if (!*s)
            return;
    }
}

qboolean Info_Validate(const char *s) { return !strchr(s, '"') && !strchr(s, ';'); }

// Replaces a pair by removing the old one and appending the new one at the end, so a changed key
// moves to the back. An empty value only removes. The buffer at s must have room for
// MAX_INFO_STRING bytes.
void Info_SetValueForKey(char *s, const char *key, const char *value)
{
    if (strchr(key, '\\') || strchr(value, '\\')) {
        _Com_Printf("Can't use keys or values with a \\\n");
        return;
    }
    if (strchr(key, ';')) {
        _Com_Printf("Can't use keys or values with a semicolon\n");
        return;
    }
    if (strchr(key, '"') || strchr(value, '"')) {
        _Com_Printf("Can't use keys or values with a \"\n");
        return;
    }
    if (strlen(key) > MAX_INFO_KEY - 1 || strlen(value) > MAX_INFO_KEY - 1) {
        _Com_Printf("Keys and values must be < 64 characters.\n");
        return;
    }
    Info_RemoveKey(s, key);
    if (!value[0])
        return;

    // Key and value have at most 63 characters each here, so the new pair takes at most 128 with
    // its two backslashes and always fits.
    char newi[MAX_INFO_STRING];
    Com_sprintf(newi, sizeof(newi), "\\%s\\%s", key, value);
    if (strlen(newi) + strlen(s) > MAX_INFO_STRING - 1) {
        _Com_Printf("Info string length exceeded\n");
        return;
    }

    s += strlen(s);
    for (const char *v = newi; *v; v++) {
        unsigned char c = static_cast<unsigned char>(*v);
        // Control characters are dropped while appending. The unsigned type keeps bytes from 128
        // up, which would be negative as signed chars and fail the test.
        if (c >= 32)
            *s++ = static_cast<char>(c);
    }
    *s = 0;
}

void Info_Print(const char *s)
{
    char key[MAX_INFO_STRING];
    char value[MAX_INFO_STRING];

    if (*s == '\\')
        s++;
    while (*s) {
        char *o = key;
        while (*s && *s != '\\') {
            if (o - key < MAX_INFO_STRING - 1)
                *o++ = *s;
            s++;
        }
        int l = static_cast<int>(o - key);
        // Pads short keys to 20 columns: a 4-character key gets 16 spaces and its terminator at
        // index 20. Longer keys are printed in full, with no gap before the value.
        if (l < 20) {
            memset(o, ' ', 20 - l);
            key[20] = 0;
        } else {
            *o = 0;
        }
        _Com_Printf("%s", key);

        if (!*s) {
            _Com_Printf("MISSING VALUE\n");
            return;
        }
        o = value;
        s++;
        while (*s && *s != '\\') {
            if (o - value < MAX_INFO_STRING - 1)
                *o++ = *s;
            s++;
        }
        *o = 0;
        if (*s)
            s++;
        _Com_Printf("%s\n", value);
    }
}

// ---------------------------------------------------------------------------
// Byte order

int bigendien;

static short (*_BigShort)(short);
static short (*_LittleShort)(short);
static int (*_BigLong)(int);
static int (*_LittleLong)(int);
static float (*_BigFloat)(float);
static float (*_LittleFloat)(float);

// Until Swap_Init fills the pointers, these wrappers fall back to the same little-endian host
// behaviour it would select.
short BigShort(short l) { return _BigShort ? _BigShort(l) : ShortSwap(l); }
short LittleShort(short l) { return _LittleShort ? _LittleShort(l) : l; }
int   BigLong(int l) { return _BigLong ? _BigLong(l) : LongSwap(l); }
int   LittleLong(int l) { return _LittleLong ? _LittleLong(l) : l; }
float BigFloat(float l) { return _BigFloat ? _BigFloat(l) : FloatSwap(l); }
float LittleFloat(float l) { return _LittleFloat ? _LittleFloat(l) : FloatNoSwap(l); }

short ShortSwap(short l)
{
    uint16_t u = static_cast<uint16_t>(l);
    return static_cast<short>(static_cast<uint16_t>((u << 8) | (u >> 8)));
}

short ShortNoSwap(short l) { return l; }

int LongSwap(int l) { return static_cast<int>(__builtin_bswap32(static_cast<uint32_t>(l))); }

int LongNoSwap(int l) { return l; }

float FloatSwap(float f)
{
    uint32_t u;
    // The bytes are swapped as an integer, since a half-swapped pattern held in a float could be
    // altered in transit. A result that is not a number becomes 0, so it cannot spread through
    // later arithmetic.
    memcpy(&u, &f, 4);
    u = __builtin_bswap32(u);
    float r;
    memcpy(&r, &u, 4);
    return std::isnan(r) ? 0.0f : r;
}

float FloatNoSwap(float f) { return std::isnan(f) ? 0.0f : f; }

void Swap_Init()
{
    bigendien = 0;
    _BigShort = ShortSwap;
    _LittleShort = ShortNoSwap;
    _BigLong = LongSwap;
    _LittleLong = LongNoSwap;
    _BigFloat = FloatSwap;
    _LittleFloat = FloatNoSwap;
}

// ---------------------------------------------------------------------------
// Geometry

int BoxOnPlaneSide(const vec3_t emins, const vec3_t emaxs, const plane_s *p)
{
    if (p->type < 3) {
        if (p->dist <= emins[p->type])
            return 1;
        if (p->dist < emaxs[p->type])
            return 3;
        return 2;
    }

    const float *n = p->normal;
    float        dist1, dist2;
    // signbits picks the corner farthest along the normal for dist1 and the opposite one for
    // dist2. For normal (0.6, -0.8, 0) signbits is 2; a box from 0 to 10 on every axis gives dist1
    // = 6 and dist2 = -8, so a plane with dist 0 returns 3.
    switch (p->signbits) {
    case 0:
        dist1 = n[0] * emaxs[0] + n[1] * emaxs[1] + n[2] * emaxs[2];
        dist2 = n[0] * emins[0] + n[1] * emins[1] + n[2] * emins[2];
        break;
    case 1:
        dist1 = n[0] * emins[0] + n[1] * emaxs[1] + n[2] * emaxs[2];
        dist2 = n[0] * emaxs[0] + n[1] * emins[1] + n[2] * emins[2];
        break;
    case 2:
        dist1 = n[0] * emaxs[0] + n[1] * emins[1] + n[2] * emaxs[2];
        dist2 = n[0] * emins[0] + n[1] * emaxs[1] + n[2] * emins[2];
        break;
    case 3:
        dist1 = n[0] * emins[0] + n[1] * emins[1] + n[2] * emaxs[2];
        dist2 = n[0] * emaxs[0] + n[1] * emaxs[1] + n[2] * emins[2];
        break;
    case 4:
        dist1 = n[0] * emaxs[0] + n[1] * emaxs[1] + n[2] * emins[2];
        dist2 = n[0] * emins[0] + n[1] * emins[1] + n[2] * emaxs[2];
        break;
    case 5:
        dist1 = n[0] * emins[0] + n[1] * emaxs[1] + n[2] * emins[2];
        dist2 = n[0] * emaxs[0] + n[1] * emins[1] + n[2] * emaxs[2];
        break;
    case 6:
        dist1 = n[0] * emaxs[0] + n[1] * emins[1] + n[2] * emins[2];
        dist2 = n[0] * emins[0] + n[1] * emaxs[1] + n[2] * emaxs[2];
        break;
    case 7:
        dist1 = n[0] * emins[0] + n[1] * emins[1] + n[2] * emins[2];
        dist2 = n[0] * emaxs[0] + n[1] * emaxs[1] + n[2] * emaxs[2];
        break;
    default:
        dist1 = dist2 = 0;
        break;
    }

    int sides = 0;
    if (dist1 >= p->dist)
        sides = 1;
    if (dist2 < p->dist)
        sides |= 2;
    return sides;
}

// Same test for general planes, but it reads the signs from the normal itself and uses neither
// type nor signbits.
int BoxOnPlaneSide2(const vec3_t emins, const vec3_t emaxs, const plane_s *p)
{
    vec3_t corners[2];
    for (int i = 0; i < 3; i++) {
        if (p->normal[i] < 0) {
            corners[0][i] = emins[i];
            corners[1][i] = emaxs[i];
        } else {
            corners[1][i] = emins[i];
            corners[0][i] = emaxs[i];
        }
    }
    float dist1 = p->normal[0] * corners[0][0] + p->normal[1] * corners[0][1] + p->normal[2] * corners[0][2] - p->dist;
    float dist2 = p->normal[0] * corners[1][0] + p->normal[1] * corners[1][1] + p->normal[2] * corners[1][2] - p->dist;
    int   sides = 0;
    if (dist1 >= 0)
        sides = 1;
    if (dist2 < 0)
        sides |= 2;
    return sides;
}

void ClearBounds(vec3_t mins, vec3_t maxs)
{
    // An inside-out box, so that the first point added becomes both minimum and maximum. This
    // holds for coordinates within 99999 of the origin.
    mins[0] = mins[1] = mins[2] = 99999;
    maxs[0] = maxs[1] = maxs[2] = -99999;
}

void AddPointToBounds(const vec3_t v, vec3_t mins, vec3_t maxs)
{
    for (int i = 0; i < 3; i++) {
        // Two separate tests, not an else: the first point after ClearBounds has to set both ends.
        if (v[i] < mins[i])
            mins[i] = v[i];
        if (v[i] > maxs[i])
            maxs[i] = v[i];
    }
}

float LerpAngle(float from, float to, float frac)
{
    // Takes the shorter way round. From 350 to 10 the difference is -340, so the target becomes
    // 370 and halfway is 360; the result is not wrapped back. One turn is added or removed at
    // most, so the inputs should be less than 540 degrees apart.
    if (to - from > 180)
        to -= 360;
    if (to - from < -180)
        to += 360;
    return from + frac * (to - from);
}

// Angles reach here from the clock and from servers: one past the integer
// range is wrapped first, one that is not finite counts as 0.
float anglemod(float a)
{
    float x = a * (65536 / 360.0f);
    // Written as a negated comparison so that NaN, which fails every comparison, also enters this
    // branch.
    if (!(std::fabs(x) < 2147483648.0f))
        x = std::isfinite(x) ? std::fmod(x, 65536.0f) : 0;
    // The mask wraps negative values too: -90 becomes -16384, masked 49152, which is 270. The
    // result is a multiple of 360/65536, from 0 to just below 360.
    return (360.0f / 65536) * (static_cast<int>(x) & 65535);
}

float anglemod_old(float a)
{
    if (a >= 0)
        a -= 360 * static_cast<int>(a / 360);
    else
        a += 360 * (1 + static_cast<int>(-a / 360));
    return a;
}

bool Q_Finite(float f) { return std::isfinite(f); }

// On refusal *out keeps its old value, so a caller can preset a default.
bool Q_ParseFinite(const char *text, float *out)
{
    char  *end;
    double v = strtod(text, &end);
    if (end == text)
        return false;  // no digits: as 0 it would pass for a setting
    while (*end && isspace(static_cast<unsigned char>(*end)))
        end++;
    if (*end || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return false;
    *out = static_cast<float>(v);
    return true;
}

bool Q_FiniteText(const char *text)
{
    float v;
    return Q_ParseFinite(text, &v);
}

// Stops quietly at the first thing that is not a number: "1 2" gives 1 2 0, and "" gives three
// zeros and still succeeds. The values are gathered in a local array, so a refused number leaves
// out untouched.
bool Q_ParseFiniteVector(const char *text, float out[3])
{
    float       v[3] = {0, 0, 0};
    const char *p = text;
    for (int i = 0; i < 3; i++) {
        char  *end;
        double d = strtod(p, &end);
        if (end == p)
            break;
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            return false;
        v[i] = static_cast<float>(d);
        p = end;
    }
    for (int i = 0; i < 3; i++)
        out[i] = v[i];
    return true;
}

int Q_SaturatedAdd(int a, int b)
{
    long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

int Q_SaturatedInt(double v)
{
    if (std::isnan(v))
        return 0;
    // The limits are tested before the cast, because converting an out-of-range double to int is
    // undefined. In-range values lose their fraction toward zero.
    return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
}

int Q_ParseSaturatedInt(const char *text)
{
    // strtoll itself stops at the long long limits, so even longer digit strings still end up at
    // the right int limit.
    long long v = strtoll(text, nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

float Clamp(float value, float min, float max)
{
    // The lower bound is applied last, so min wins when the bounds are crossed. A NaN value fails
    // the comparison and is replaced by max.
    float v = value < max ? value : max;
    return v > min ? v : min;
}

int ClampI(int value, int min, int max)
{
    int v = value < max ? value : max;
    return v > min ? v : min;
}

float Approach(float curr, float dest, float rate)
{
    float diff = dest - curr;
    if (rate >= std::fabs(diff))
        return curr;
    return diff > 0 ? curr + rate : curr - rate;
}

// Rounds down: 1 gives 0, 8 and 15 both give 3. 0 also gives 0, and a negative value is read as
// unsigned and gives 31.
int Q_log2(int val)
{
    unsigned u = static_cast<unsigned>(val);
    int      answer = 0;
    while (u > 1) {
        u >>= 1;
        answer++;
    }
    return answer;
}

// ---------------------------------------------------------------------------
// Random numbers

uint32_t holdrand = 0x89ABCDEFu;

static int RandDraw()
{
    holdrand = holdrand * 214013u + 2531011u;
    // Keeps the upper 15 bits, a draw from 0 to 32767; the low bits of such a generator repeat
    // with short periods.
    return static_cast<int>(holdrand >> 17);
}

float flrand(float min, float max)
{
    int r = RandDraw();
    return min + static_cast<float>(r) * (max - min) / 32768.0f;
}

int irand(int min, int max)
{
    int     r = RandDraw();
    int64_t span = static_cast<int64_t>(max) - min + 1;
    // Both ends are included. irand(1, 6) has span 6: a draw of 32767 gives 196602 >> 15 = 5,
    // hence 6, and a draw of 0 gives 1. The 64-bit product cannot overflow for wide ranges.
    return min + static_cast<int>((static_cast<int64_t>(r) * span) >> 15);
}

// ---------------------------------------------------------------------------
// Path names

const char *COM_SkipPath(const char *pathname)
{
    const char *last = pathname;
    for (; *pathname; pathname++)
        if (*pathname == '/')
            last = pathname + 1;
    return last;
}

void COM_StripExtension(const char *in, char *out)
{
    while (*in && *in != '.')
        *out++ = *in++;
    *out = 0;
}

// Starts after the first dot, so "a.tar.gz" gives "tar.gz". At most 7 characters are kept, in a
// static buffer that the next call may overwrite.
const char *COM_FileExtension(const char *in)
{
    static char exten[8];
    while (*in && *in != '.')
        in++;
    if (!*in)
        return "";
    in++;
    int i;
    for (i = 0; i < 7 && *in; i++, in++)
        exten[i] = *in;
    exten[i] = 0;
    return exten;
}

// "maps/base1.bsp" gives "base1"; a name with no dot gives an empty result. The caller provides
// room for the text and terminator.
void COM_FileBase(const char *in, char *out)
{
    const char *dot = strrchr(in, '.');
    if (!dot) {
        out[0] = 0;
        return;
    }
    const char *s = dot;
    while (s != in && *s != '/')
        s--;
    if (*s == '/')
        s++;
    size_t n = dot - s;
    memcpy(out, s, n);
    out[n] = 0;
}

// Drops the last slash as well: "maps/base1.bsp" gives "maps". Without a slash the result is
// empty.
void COM_FilePath(const char *in, char *out)
{
    const char *slash = strrchr(in, '/');
    if (!slash) {
        out[0] = 0;
        return;
    }
    size_t n = slash - in;
    memcpy(out, in, n);
    out[n] = 0;
}

void COM_DefaultExtension(char *path, const char *extension)
{
    // Only the part after the last slash is searched, so a dot in a folder name does not count as
    // an extension. The extension is appended as given, so it must bring its own dot, and path
    // must have room for it.
    const char *slash = strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    if (strchr(base, '.'))
        return;
    strcat(path, extension);
}
