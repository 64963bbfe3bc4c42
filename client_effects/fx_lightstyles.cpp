// Light styles and the world-map table. A style is the letters of its
// configstring, one brightness per letter, stepped ten times a second of
// client time and copied into the view's array every drawn frame. The
// configstring is outside text: its length is held to its slot.
#include "fx_local.h"

#include <array>
#include <cstring>

namespace {

// Turns light style strings into brightness and hands out a constant table of map rows.
// CL_SetLightstyle decodes a configstring into numbers, CL_RunLightStyles picks the current one
// for each style, and CL_AddLightStyles passes the picked values to the view through
// V_AddLightStyle. The decoded styles and the last step taken are shared file state, so a changed
// string shows only after the next step has run. The map table is separate and is reached through
// GetLMI and GetLMIMax.
constexpr int   MAX_STYLE_LETTERS = 64;
constexpr float LETTER_STEP = 0.0833333358f;  // 'm' is normal light, 'z' about double

// Only the first length entries of map are meaningful. value holds the current brightness, the
// same in all three channels, and changes only when a step is run.
struct cl_lightstyle_s {
    int   length;
    float value[3];
    float map[MAX_STYLE_LETTERS];
};

std::array<cl_lightstyle_s, MAX_LIGHTSTYLES> cl_lightstyle;
// The tenth of a second last run; lets frames within the same tenth skip the work.
int                                          lastofs = -1;

// ---------------------------------------------------------------------------
// The world-map table

constexpr const char *WORLD = "book/back/b_worldmap.bk";
constexpr const char *SWAMP = "book/back/b_ssmap.bk";
constexpr const char *ANDORIA = "book/back/b_andmap.bk";
constexpr const char *HIVE = "book/back/b_hivemap.bk";

constexpr int32_t coords_swamp[] = {196, 193, 202, 193, 209, 197, 213, 209, 216, 216, 222, 219};
constexpr int32_t coords_caves[] = {243, 220, 249, 220, 256, 219, 264, 224, 268,
                                    226, 275, 228, 281, 231, 287, 234, 293, 234};
constexpr int32_t coords_canyon[] = {299, 238, 300, 244, 303, 250, 300, 257, 299, 266, 300,
                                     273, 300, 281, 306, 286, 312, 292, 317, 297, 319, 305};
constexpr int32_t coords_mine1[] = {387, 323, 390, 317, 393, 312, 388, 306, 383, 300, 381, 293};
constexpr int32_t coords_mine2[] = {387, 287, 380, 280, 383, 275, 384, 268, 389, 266, 396, 269};

// Counts x, y pairs from the array's own size, so a longer path needs no second edit: the 12
// numbers of coords_swamp give 6.
template <size_t N> constexpr int32_t Pairs(const int32_t (&)[N]) { return int32_t(N / 2); }

// Rows are found by position, so their order matters. A row with a path must take its count and
// its pointer from the same array; the others carry 0 and null.
const levelmap_s LevelMaps[] = {
    {0, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr},
    {0, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr},
    {1, 2, WORLD, SWAMP, 0, 187, 191, 0, nullptr},
    {1, 0, WORLD, SWAMP, 0, 0, 0, 0, nullptr},
    {1, 0, WORLD, SWAMP, 0, 0, 0, 0, nullptr},
    {1, 0, WORLD, SWAMP, 0, 0, 0, 0, nullptr},
    {2, 1, WORLD, nullptr, 315, 0, 0, Pairs(coords_swamp), coords_swamp},
    {3, 2, WORLD, ANDORIA, 0, 232, 218, 0, nullptr},
    {3, 0, WORLD, ANDORIA, 0, 0, 0, 0, nullptr},
    {3, 0, WORLD, ANDORIA, 0, 0, 0, 0, nullptr},
    {3, 0, WORLD, ANDORIA, 0, 0, 0, 0, nullptr},
    {4, 1, WORLD, nullptr, 314, 0, 0, Pairs(coords_caves), coords_caves},
    {4, 1, WORLD, nullptr, 316, 0, 0, Pairs(coords_canyon), coords_canyon},
    {5, 2, WORLD, HIVE, 0, 332, 307, 0, nullptr},
    {5, 0, WORLD, HIVE, 0, 0, 0, 0, nullptr},
    {5, 0, WORLD, HIVE, 0, 0, 0, 0, nullptr},
    {5, 0, WORLD, HIVE, 0, 0, 0, 0, nullptr},
    {5, 0, WORLD, HIVE, 0, 0, 0, 0, nullptr},
    {6, 1, WORLD, nullptr, 317, 0, 0, Pairs(coords_mine1), coords_mine1},
    {6, 1, WORLD, nullptr, 317, 0, 0, Pairs(coords_mine2), coords_mine2},
    {6, 0, WORLD, nullptr, 318, 0, 0, 0, nullptr},
    {7, 2, WORLD, nullptr, 319, 405, 268, 0, nullptr},
    {7, 0, WORLD, nullptr, 319, 0, 0, 0, nullptr},
    {7, 0, WORLD, nullptr, 319, 0, 0, 0, nullptr},
    {7, 0, WORLD, nullptr, 319, 0, 0, 0, nullptr},
    {0, 4, WORLD, nullptr, 0, 0, 0, 0, nullptr},
};
static_assert(std::size(LevelMaps) == 26, "one row per map of the game");

}  // namespace

void CL_ClearLightStyles()
{
    // Every style goes to length 0 and value 0, so the styles are dark until the next step sets
    // empty ones to 1. Resetting lastofs keeps a step equal to the old one from being skipped.
    cl_lightstyle = {};
    lastofs = -1;
}

void CL_SetLightstyle(int index)
{
    if (index < 0 || index >= MAX_LIGHTSTYLES)
        return;
    // A slot without its terminator reads as its full width and is refused.
    const char *s = CL().configstrings[CS_LIGHTS + index];
    const int   length = int(strnlen(s, MAX_CONFIGSTRING_CHARS));
    // The longest accepted style is 63 letters. A refused string leaves the slot's earlier style
    // as it was.
    if (length >= MAX_STYLE_LETTERS) {
        fxi.Com_Error(ERR_DROP, "svc_lightstyle length=%i", length);
        return;
    }
    cl_lightstyle_s &style = cl_lightstyle[size_t(index)];
    style.length = length;
    for (int i = 0; i < length; i++)
        style.map[i] = float(s[i] - 'a') * LETTER_STEP;
}

void CL_RunLightStyles()
{
    const int t = CL().time / 100;
    if (t == lastofs)
        return;
    lastofs = t;
    // Client time can be negative after a bad frame; the step stays in the list.
    const int step = t < 0 ? -t : t;
    for (cl_lightstyle_s &style : cl_lightstyle) {
        // An empty style stays at normal brightness.
        float v = 1.0f;
        if (style.length == 1)
            v = style.map[0];
        else if (style.length > 1)
            v = style.map[step % style.length];
        style.value[0] = style.value[1] = style.value[2] = v;
    }
}

void V_AddLightStyle(int index, float r, float g, float b)
{
    if (index < 0 || index >= MAX_LIGHTSTYLES) {
        fxi.Com_Error(ERR_DROP, "Bad light style %i", index);
        return;
    }
    lightstyle_s &l = CLS().r_lightstyles[index];
    l.rgb[0] = r;
    l.rgb[1] = g;
    l.rgb[2] = b;
    // The sum, not the average: a normal style of 1, 1, 1 gives 3.
    l.white = r + g + b;
}

void CL_AddLightStyles()
{
    // Copies all styles on each call, even when no step was due, so the view's entries don't
    // depend on the step timing.
    for (int i = 0; i < MAX_LIGHTSTYLES; i++) {
        const cl_lightstyle_s &style = cl_lightstyle[size_t(i)];
        V_AddLightStyle(i, style.value[0], style.value[1], style.value[2]);
    }
}

// The cast only fits the untyped interface. The rows are constant, so callers must not write
// through the pointer, and must keep their index below GetLMIMax.
void *GetLMI() { return const_cast<levelmap_s *>(LevelMaps); }

int GetLMIMax() { return int(std::size(LevelMaps)); }
