// The span-drawer family pixel for pixel: each of the seven routines of the
// plain and the MMX set in both pixel layouts against per-channel references
// written here from the drawing rules, named cases with literal pixels, the
// texel fills, the depth rules against world, background and sky depths,
// and the member table.
#include "ref_soft/r_span.h"
#include "ref_soft/rw_local.h"
#include "support/ref_data_fixture.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nvtest::GuardedBuffer;

// ---------------------------------------------------------------------------
// References

struct Layout {
    // Blue is five bits at bit 0 and green starts at bit 5 in both layouts, so red's position and
    // green's width are all that has to be stored.
    const char *name;
    bool        is565;
    int         red_pos, grn_bits;
};
constexpr Layout kLayouts[] = {{"5-5-5", false, 10, 5}, {"5-6-5", true, 11, 6}};

// Channels 0 blue, 1 green, 2 red.
int Width(const Layout &f, int c) { return c == 1 ? f.grn_bits : 5; }
int Pos(const Layout &f, int c) { return c == 0 ? 0 : c == 1 ? 5 : f.red_pos; }
// Shifts the channel down and masks it to its width: red of 0xF800 in 5-6-5 is 0xF800 >> 11 = 31.
int Field(const Layout &f, uint32_t pixel, int c) { return int(pixel >> Pos(f, c)) & ((1 << Width(f, c)) - 1); }
// Channel 0 is the lowest byte, so 0x802810 has blue 0x10, green 0x28 and red 0x80. The top byte,
// a 32-bit texel's alpha, is read separately in Expected.
int Byte(uint32_t colour, int c) { return int(colour >> (8 * c)) & 255; }
// Calls fn with each channel and its width and joins the results. Nothing is masked here, so fn
// must return a value that fits its width; a larger one would spill into the channel above.
template <typename Fn> uint16_t EachField(const Layout &f, Fn fn)
{
    uint32_t p = 0;
    for (int c = 0; c < 3; c++)
        p |= uint32_t(fn(c, Width(f, c))) << Pos(f, c);
    return uint16_t(p);
}
// Keeps the top bits of each byte and ignores the alpha byte, without rounding: 0x808080 becomes
// 0x4210 in 5-5-5 and 0x8410 in 5-6-5.
uint16_t Pack(const Layout &f, uint32_t colour)
{
    return EachField(f, [&](int c, int n) { return Byte(colour, c) >> (8 - n); });
}

// The values index kDrawers, and the loops cast an index back to a Drawer, so the order here, in
// kDrawers and in the expected lists of the setup test must stay the same.
enum Drawer {
    OPAQUE_PAL,
    CONST_ALPHA_PAL,
    CONST_ALPHA_32,
    CONST_ALPHA_16WRAP,
    ADD_PAL,
    ADD_PAL_NODEPTH,
    OPAQUE_16WRAP
};
struct DrawerInfo {
    const char    *name;
    // The address of the global pointer, not the routine itself, so the table follows each
    // SetupSpanRoutines call without being rebuilt.
    spanroutine_t *pointer;
    // Tells Row::SetTexel which texture to fill; 8 means an index looked up in the palette.
    int            texel_bits;
};
const DrawerInfo kDrawers[] = {
    {"psOpaquePal", &psOpaquePal, 8},
    {"psConstAlphaPal", &psConstAlphaPal, 8},
    {"psConstAlpha32", &psConstAlpha32, 32},
    {"psConstAlpha16Wrap", &psConstAlpha16Wrap, 16},
    {"psConstAlphaAddPal", &psConstAlphaAddPal, 8},
    {"psConstAlphaAddPalNoDepth", &psConstAlphaAddPalNoDepth, 8},
    {"psOpaque16Wrap", &psOpaque16Wrap, 16},
};

// Blends in sixteenths. Callers pass at most 15 (255 >> 4), so the source never fully covers the
// destination: 31 over 0 at 15 gives 465 >> 4 = 29. At 0 the destination comes back unchanged.
int Blend16(int s, int d, int a) { return (s * a + d * (16 - a)) >> 4; }
// Light is cut to 0..31 and divided by 32, so full light still darkens: 31 x 31 >> 5 = 30, and a
// six-bit 63 becomes 61. Light below 8 gives black.
int PlainLit(int top, int light) { return (top * (light >> 3)) >> 5; }
// D + ((S - D) x A >> 8) on 6-bit values, back to n bits.
int MmxMix(int S, int d, int n, int a)
{
    // A five-bit 31 widens to 62, not 63. S - D may be negative, and the right shift then rounds
    // down, so even a tiny alpha can darken: S 0 over a five-bit 1 at alpha 1 gives 2 + (-2 >> 8)
    // = 1, which is 0 back in five bits.
    int D = d << (6 - n);
    return (D + (((S - D) * a) >> 8)) >> (6 - n);
}

// The new pixel; `texel` is a palette colour, a 32-bit texel or (16-bit
// drawers) a pixel of the layout.
uint16_t Expected(Drawer dr, bool mmx, const Layout &f, uint32_t texel, uint16_t dest, int L, int A)
{
    const int ta = int(texel >> 24);
    switch (dr) {
    case OPAQUE_PAL:
        // The two sets round at different points. MMX multiplies the full bytes and shifts once,
        // so 255 at light 255 gives 65025 >> 11 = 31. The plain set cuts the channel to n bits
        // first and then lights it, which gives 30.
        return EachField(f, [&](int c, int n) {
            int ch = Byte(texel, c);
            return mmx ? (ch * L) >> (16 - n) : PlainLit(ch >> (8 - n), L);
        });
    case CONST_ALPHA_PAL:
    case CONST_ALPHA_32:
        // The mix would leave every field as it was anyway; returning early also keeps the top bit
        // of a 5-5-5 pixel, which EachField would drop.
        if (mmx && A == 0)
            return dest;
        return EachField(f, [&](int c, int n) {
            int ch = Byte(texel, c), d = Field(f, dest, c);
            if (mmx) {
                // S has six bits for every channel, whatever the layout. Light 255 skips the
                // multiplication, so 0x80 gives 32 there but 128 x 254 >> 10 = 31 at light 254.
                int S = L == 255 ? ch >> 2 : (ch * L) >> 10;
                return MmxMix(S, d, n, dr == CONST_ALPHA_32 ? (ta * A) >> 8 : A);
            }
            // The plain set stops lighting above 240, where the MMX set does so only at 255; the
            // light and alpha lists hold values on both sides of such limits.
            int s = L > 240 ? ch >> (8 - n) : PlainLit(ch >> (8 - n), L);
            // The texel's own alpha scales the sixteenths and rounds down: an opaque texel at
            // alpha 255 gives 255 x 15 >> 8 = 14, one less than the palette drawer's 15.
            int a = dr == CONST_ALPHA_32 ? (ta * (A >> 4)) >> 8 : A >> 4;
            return Blend16(s, d, a);
        });
    case CONST_ALPHA_16WRAP:
        // No light is applied and both sets share this rule. The texel is already in the frame's
        // layout, so its fields are blended as they are.
        return EachField(f, [&](int c, int) { return Blend16(Field(f, texel, c), Field(f, dest, c), A >> 4); });
    case ADD_PAL:
    case ADD_PAL_NODEPTH:
        if (A == 0)
            return dest;
        // Here A scales the source as light does elsewhere, and L is not used. MMX scales and
        // clamps in eight bits, the plain set in the channel's own width. They differ at small A:
        // a green of 255 at A 7 adds 1 in 5-6-5 with MMX, but 0 in the plain set, where 7 >> 3 is
        // already 0.
        return EachField(f, [&](int c, int n) {
            int ch = Byte(texel, c), d = Field(f, dest, c), max = (1 << n) - 1;
            if (mmx) {
                int s8 = A > 250 ? ch : (ch * A) >> 8;
                return std::min(s8 + (d << (8 - n)), 255) >> (8 - n);
            }
            int s = A > 240 ? ch >> (8 - n) : PlainLit(ch >> (8 - n), A);
            return std::min(d + s, max);
        });
    case OPAQUE_16WRAP:
        return uint16_t(texel);
    }
    return dest;
}

// ---------------------------------------------------------------------------
// A row of pixels with its depth entries, inside guard bands, and the
// textures a span reads: texel i of the row is case i.

struct Row {
    // Fills the eight entries kept on each side of the row's depths, so a drawer that writes a
    // little too far to the left or right is noticed.
    static constexpr int16_t kGuardDepth = 0x5A5A;
    GuardedBuffer            frame;
    std::vector<int16_t>     depth;
    std::vector<uint8_t>     tex8;
    std::vector<uint32_t>    palette, tex32;
    // One 128 x 128 picture, whose columns wrap at 128. A row that gives each pixel its own 16-bit
    // texel must therefore be no wider than that.
    std::vector<uint16_t>    tex16;

    // Every depth entry starts as a guard, and the loop then clears the ones that belong to the
    // row. tex8 holds its own index, so pixel i looks up palette entry i; beyond 255 the index
    // wraps, and wider rows must fill tex8 themselves.
    Row(int width, bool is565)
        : frame(width, 1, is565), depth(size_t(width) + 16, kGuardDepth), tex8(size_t(width)), palette(256),
          tex32(size_t(width)), tex16(128 * 128)
    {
        for (int i = 0; i < width; i++) {
            tex8[size_t(i)] = uint8_t(i);
            Depth(i) = 0;
        }
    }
    // x counts from the first real entry; the offset of 8 steps over the left guard.
    int16_t &Depth(int x) { return depth[size_t(x) + 8]; }
    bool     DepthGuardsIntact() const
    {
        for (size_t i = 0; i < depth.size(); i++)
            if ((i < 8 || i >= depth.size() - 8) && depth[i] != kGuardDepth)
                return false;
        return true;
    }
    // Texel i holds `texel` in the texture the drawer reads.
    void SetTexel(int bits, int i, uint32_t texel)
    {
        // The palette entry is changed and not tex8, because tex8[i] already names entry i. Index
        // i must stay below 256.
        if (bits == 8)
            palette[size_t(i)] = texel;
        else if (bits == 32)
            tex32[size_t(i)] = texel;
        else
            tex16[size_t(i)] = uint16_t(texel);
    }
    // Describes a span over the start of the row, one texel a pixel along s (1 << 16 is 1.0) with
    // t fixed. The depth is the upper half of izi, so 0x10000000 stands at 0x1000. Light and alpha
    // stay 0 until the caller sets them. The span points into this Row's vectors, so it must not
    // outlive the Row or be kept across a resize.
    drawspan_s Span(int count, int32_t izi, int32_t izistep = 0)
    {
        drawspan_s ds{};
        ds.dest = &frame.At(0, 0);
        ds.zdest = &Depth(0);
        ds.s = 0;
        ds.t = 0;
        ds.sstep = 1 << 16;
        ds.izi = izi;
        ds.izistep = izistep;
        ds.count = count;
        ds.texwidth = frame.Width();
        ds.tex8 = tex8.data();
        ds.palette = palette.data();
        ds.tex16 = tex16.data();
        ds.tex32 = tex32.data();
        return ds;
    }
};

// The top byte matters only to the 32-bit drawer, so it varies too, with values at and beside 0,
// the middle and 255.
const uint32_t kColours[] = {0x00000000, 0xFFFFFFFF, 0xFF808080, 0x80123456, 0x01FEDCBA, 0xFFFF00FF,
                             0x7F00FF00, 0xFE0000FF, 0x40C0C0C0, 0xC0070707, 0xFFF8FCF8, 0x10FFFFFF};
const uint32_t kDests[] = {0x000000, 0xFFFFFF, 0x808080, 0x102030, 0xF0E0D0,
                           0x00FF00, 0xFF0000, 0x0000FF, 0x7F7F7F, 0x0C0C0C};
// Holds neighbours on each side of the limits in Expected: 240 and 241 for the plain set, 254 and
// 255 for MMX.
const int      kLights[] = {0, 1, 8, 100, 128, 240, 241, 250, 254, 255};
// Holds both sides of each step the rules take: 15 and 16 for the first sixteenth, 7 and 8 for the
// first step of plain additive scaling, 240 and 241, and 250 and 251 for unscaled additive
// drawing.
const int      kAlphas[] = {0, 1, 7, 8, 15, 16, 17, 100, 128, 200, 240, 241, 250, 251, 254, 255};
// 12 colours times 10 destinations give 120, which fits both the 256 palette entries and the 128
// columns of the 16-bit texture. Longer lists must keep the product within 128.
constexpr int  kPairs = int(std::size(kColours) * std::size(kDests));

const char *SetName(bool mmx) { return mmx ? "MMX" : "plain"; }

// ---------------------------------------------------------------------------

TEST(SpanDrawers, EveryDrawerOfBothSetsMatchesItsReferenceForEveryTexelDestinationLightAndAlpha)
{
    for (const Layout &f : kLayouts)
        for (bool mmx : {false, true}) {
            SetupSpanRoutines(mmx, f.is565);
            for (int d = 0; d < int(std::size(kDrawers)); d++) {
                const DrawerInfo &info = kDrawers[d];
                int               failures = 0;
                for (int L : kLights)
                    for (int A : kAlphas) {
                        // A new row for each light and alpha, since the drawers change the pixels
                        // and some of them the depths.
                        Row                   row(kPairs, f.is565);
                        std::vector<uint32_t> texel(kPairs);
                        std::vector<uint16_t> dest(kPairs);
                        for (int i = 0; i < kPairs; i++) {
                            // Quotient and remainder walk through every pair once: pixel 37 takes
                            // colour 3 (0x80123456) over destination 7 (0x0000FF).
                            uint32_t c = kColours[size_t(i) / std::size(kDests)];
                            // Both the texture and the reference get the same packed pixel,
                            // because the 16-bit drawers read texels that are already in the
                            // frame's layout.
                            texel[size_t(i)] = info.texel_bits == 16 ? Pack(f, c) : c;
                            dest[size_t(i)] = Pack(f, kDests[size_t(i) % std::size(kDests)]);
                            row.SetTexel(info.texel_bits, i, texel[size_t(i)]);
                            row.frame.At(i, 0) = dest[size_t(i)];
                            row.Depth(i) = int16_t(0x8CCC);  // the background: everything passes
                        }
                        drawspan_s ds = row.Span(kPairs, 0x10000000);
                        ds.light = uint8_t(L);
                        ds.alpha = uint8_t(A);
                        (*info.pointer)(&ds);
                        for (int i = 0; i < kPairs; i++) {
                            uint16_t want = Expected(Drawer(d), mmx, f, texel[size_t(i)], dest[size_t(i)], L, A);
                            uint16_t got = row.frame.At(i, 0);
                            // The count rises only on a mismatch, and only the first eight are
                            // printed; the check after the loops still reports the full number.
                            if (want != got && ++failures <= 8)
                                ADD_FAILURE()
                                    << f.name << " " << SetName(mmx) << " " << info.name << " texel 0x" << std::hex
                                    << texel[size_t(i)] << " dest 0x" << dest[size_t(i)] << std::dec << " light " << L
                                    << " alpha " << A << ": want 0x" << std::hex << want << " got 0x" << got;
                        }
                        EXPECT_TRUE(row.frame.GuardsIntact()) << info.name;
                        EXPECT_TRUE(row.DepthGuardsIntact()) << info.name;
                    }
                EXPECT_EQ(failures, 0) << f.name << " " << SetName(mmx) << " " << info.name;
            }
        }
}

TEST(SpanDrawers, TheSixteenBitDrawersGiveTheSamePixelsInBothSets)
{
    for (const Layout &f : kLayouts)
        for (Drawer d : {CONST_ALPHA_16WRAP, OPAQUE_16WRAP})
            for (int A : kAlphas) {
                std::vector<uint16_t> out[2];
                for (bool mmx : {false, true}) {
                    SetupSpanRoutines(mmx, f.is565);
                    Row row(kPairs, f.is565);
                    for (int i = 0; i < kPairs; i++) {
                        row.SetTexel(16, i, Pack(f, kColours[size_t(i) % std::size(kColours)]));
                        row.frame.At(i, 0) = Pack(f, kDests[size_t(i) % std::size(kDests)]);
                    }
                    // The row's depths are still 0 from the constructor, so a span at 0x1000
                    // passes the strict test of the blended drawer as well.
                    drawspan_s ds = row.Span(kPairs, 0x10000000);
                    ds.alpha = uint8_t(A);
                    (*kDrawers[d].pointer)(&ds);
                    // The bool picks the slot: 0 holds the plain set's pixels and 1 the MMX set's.
                    // The whole rows are then compared with each other, without the references.
                    out[mmx] = row.frame.Pixels();
                }
                EXPECT_EQ(out[0], out[1]) << f.name << " " << kDrawers[d].name << " alpha " << A;
            }
}

// Literal pixels, so the references above cannot drift from the rules.
TEST(SpanDrawers, NamedCasesGiveTheirExactPixels)
{
    struct Case {
        const char *what;
        bool        mmx, is565;
        Drawer      drawer;
        uint32_t    texel;
        uint16_t    dest;
        int         light, alpha;
        uint16_t    want;
    };
    // The light limit, traced for white over black at alpha 255 in 5-6-5: at 241 red stays 31 and
    // blends to 31 x 15 >> 4 = 29, giving 0xEF7D. At 240 it is first lit to 31 x 30 >> 5 = 29 and
    // then blends to 27, giving 0xDEFB.
    const Case cases[] = {
        {"plain opaque white at full light stops short of white, 5-6-5", false, true, OPAQUE_PAL, 0xFFFFFF, 0, 255, 255,
         0xF7BE},
        {"plain opaque white at full light, 5-5-5", false, false, OPAQUE_PAL, 0xFFFFFF, 0, 255, 255, 0x7BDE},
        {"MMX opaque white at full light is white, 5-6-5", true, true, OPAQUE_PAL, 0xFFFFFF, 0, 255, 255, 0xFFFF},
        {"MMX opaque white at full light is white, 5-5-5", true, false, OPAQUE_PAL, 0xFFFFFF, 0, 255, 255, 0x7FFF},
        {"plain constant alpha at light 241 draws unlit", false, true, CONST_ALPHA_PAL, 0xFFFFFF, 0, 241, 255, 0xEF7D},
        {"plain constant alpha at light 240 is lit", false, true, CONST_ALPHA_PAL, 0xFFFFFF, 0, 240, 255, 0xDEFB},
        {"MMX constant alpha applies light 254", true, true, CONST_ALPHA_PAL, 0x808080, 0, 254, 255, 0x7BCF},
        {"MMX constant alpha at light 255 draws unlit", true, true, CONST_ALPHA_PAL, 0x808080, 0, 255, 255, 0x7BEF},
        {"plain constant alpha below 16 leaves the destination", false, false, CONST_ALPHA_PAL, 0xFFFFFF, 0x1234, 255,
         15, 0x1234},
        {"MMX constant alpha 0 draws nothing", true, false, CONST_ALPHA_PAL, 0xFFFFFF, 0x1234, 255, 0, 0x1234},
        {"plain 32-bit texel alpha 0 leaves the destination", false, true, CONST_ALPHA_32, 0x00FFFFFF, 0x4321, 255, 255,
         0x4321},
        {"MMX 32-bit texel alpha 0 leaves the destination", true, true, CONST_ALPHA_32, 0x00FFFFFF, 0x4321, 255, 255,
         0x4321},
        {"additive onto white stays white, plain 5-5-5", false, false, ADD_PAL, 0x808080, 0x7FFF, 255, 255, 0x7FFF},
        {"additive onto white stays white, MMX 5-5-5", true, false, ADD_PAL, 0x808080, 0x7FFF, 255, 128, 0x7FFF},
        {"additive onto white stays white, plain 5-6-5", false, true, ADD_PAL_NODEPTH, 0x808080, 0xFFFF, 255, 100,
         0xFFFF},
        {"additive onto white stays white, MMX 5-6-5", true, true, ADD_PAL_NODEPTH, 0x808080, 0xFFFF, 255, 255, 0xFFFF},
        // red 20 + 16 overflows, green 3 + 5 and blue 1 + 2 keep their sums
        {"an overflowing channel saturates alone, plain", false, false, ADD_PAL, 0x802810, 20 << 10 | 3 << 5 | 1, 255,
         255, 0x7D03},
        {"an overflowing channel saturates alone, MMX", true, false, ADD_PAL, 0x802810, 20 << 10 | 3 << 5 | 1, 255, 255,
         0x7D03},
        {"green saturates alone in 5-6-5", false, true, ADD_PAL, 0x00FC00, 40 << 5, 255, 255, 0x07E0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The layout changes from case to case, so the set must be chosen again before the row is
        // built and drawn.
        SetupSpanRoutines(c.mmx, c.is565);
        Row row(1, c.is565);
        row.SetTexel(kDrawers[c.drawer].texel_bits, 0, c.texel);
        row.frame.At(0, 0) = c.dest;
        row.Depth(0) = 0;
        // Depth 1 over a stored 0 is the smallest step that passes the strict test, so each drawer
        // that tests depth still draws.
        drawspan_s ds = row.Span(1, 0x10000);
        ds.light = uint8_t(c.light);
        ds.alpha = uint8_t(c.alpha);
        (*kDrawers[c.drawer].pointer)(&ds);
        EXPECT_EQ(row.frame.At(0, 0), c.want) << std::hex << row.frame.At(0, 0);
    }
}

// ---------------------------------------------------------------------------
// Depth

TEST(SpanDrawers, DepthRulesDrawNearerPixelsAndKeepFartherOnes)
{
    struct Case {
        const char *what;
        // Depths as the buffer keeps them: signed, with larger values nearer. The background's
        // 0x8CCC is negative and so lies behind every span depth used here.
        int16_t     buffer, span;
    };
    const Case cases[] = {
        {"nearer", 0x1000, 0x2000},
        {"equal", 0x1000, 0x1000},
        {"farther", 0x2000, 0x1000},
        {"over the background", int16_t(0x8CCC), 0x0001},
        {"the nearest world depth over the background", int16_t(0x8CCC), 0x7FFF},
        {"over the sky", 0, 0x0001},
        {"at sky depth over the sky", 0, 0},
        {"over a view without a world", -1, 0},
        {"at sky depth behind the farthest world", 0x0001, 0},
    };
    for (const Layout &f : kLayouts)
        for (bool mmx : {false, true}) {
            SetupSpanRoutines(mmx, f.is565);
            for (int d = 0; d < int(std::size(kDrawers)); d++)
                for (const Case &c : cases) {
                    SCOPED_TRACE(std::string(f.name) + " " + SetName(mmx) + " " + kDrawers[d].name + ": " + c.what);
                    Row row(4, f.is565);
                    for (int i = 0; i < 4; i++) {
                        row.SetTexel(kDrawers[d].texel_bits, i, kDrawers[d].texel_bits == 16 ? 0x7FFF : 0xFFFFFFFF);
                        row.Depth(i) = c.buffer;
                    }
                    // Going through uint16_t keeps a negative depth from spreading its sign before
                    // the shift. The added 0x8000 is half a depth unit, which must be dropped and
                    // not rounded up: 0x7FFF becomes 0x7FFF8000 and is still stored as 0x7FFF.
                    drawspan_s ds = row.Span(4, int32_t(uint32_t(uint16_t(c.span)) << 16 | 0x8000));
                    ds.light = 255;
                    ds.alpha = 255;
                    (*kDrawers[d].pointer)(&ds);
                    // Two drawers ignore the stored depth and therefore draw even when farther
                    // away.
                    bool test = d != ADD_PAL_NODEPTH && d != OPAQUE_16WRAP;
                    // Only the opaque drawers replace the depth; blended ones leave it, so what is
                    // drawn later is still tested against the surface behind them.
                    bool store = d == OPAQUE_PAL || d == OPAQUE_16WRAP;
                    // At equal depth the opaque palette drawer draws, while the blended ones need
                    // to be strictly nearer. With buffer and span both 0x1000, psOpaquePal passes
                    // and psConstAlpha32 does not.
                    bool pass = !test || (d == OPAQUE_PAL ? c.span >= c.buffer : c.span > c.buffer);
                    for (int i = 0; i < 4; i++) {
                        // The row starts black and the texels are bright at full light and alpha,
                        // so any pixel other than 0 was drawn.
                        EXPECT_EQ(row.frame.At(i, 0) != 0, pass) << "pixel " << i;
                        EXPECT_EQ(row.Depth(i), pass && store ? c.span : c.buffer) << "pixel " << i;
                    }
                }
        }
}

TEST(SpanDrawers, StoredDepthFollowsTheStepAcrossTheWholeSpan)
{
    struct Case {
        const char *what;
        int32_t     izi, izistep;
        int         count;
    };
    // The steps are fractions of a depth unit or whole units, so carries count. In the rising case
    // pixel 14 still stores 16 and pixel 15 the first 17. The last case passes 2048 pixels, the
    // full list of the fill test below, so the depth must carry on across the refill.
    const Case cases[] = {
        {"rising", 0x00100000, 0x1234, 300},
        {"falling", 0x70000000, -0x20000, 900},
        {"longer than the texel list", 0x01000000, 0x800, 3000},
    };
    for (bool mmx : {false, true}) {
        SetupSpanRoutines(mmx, true);
        for (Drawer d : {OPAQUE_PAL, OPAQUE_16WRAP})
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(SetName(mmx)) + " " + kDrawers[d].name + ": " + c.what);
                Row row(c.count, true);
                // Every texel is made white, so a pixel left at 0 was skipped, whichever texel was
                // read. The vectors keep their sizes, and this comes before Span takes their
                // addresses.
                row.palette.assign(256, 0xFFFFFF);
                row.tex16.assign(row.tex16.size(), 0xFFFF);
                row.tex8.assign(row.tex8.size(), 7);
                for (int i = 0; i < c.count; i++)
                    row.Depth(i) = int16_t(0x8000);
                drawspan_s ds = row.Span(c.count, c.izi, c.izistep);
                ds.sstep = 0;  // one texel: the long span's texture is one row of the 16-bit one
                ds.light = 255;
                (*kDrawers[d].pointer)(&ds);
                int wrong = 0;
                for (int i = 0; i < c.count; i++) {
                    // The product and sum are unsigned, so negative steps wrap in a defined way.
                    // Working from i instead of adding up shows any error the drawer gathers along
                    // the span.
                    auto want = int16_t(uint16_t((uint32_t(c.izi) + uint32_t(i) * uint32_t(c.izistep)) >> 16));
                    wrong += row.Depth(i) != want || row.frame.At(i, 0) == 0;
                }
                EXPECT_EQ(wrong, 0);
                EXPECT_TRUE(row.frame.GuardsIntact());
                EXPECT_TRUE(row.DepthGuardsIntact());
            }
    }
}

// ---------------------------------------------------------------------------
// Fills, counts and the choice of set

TEST(SpanFills, BothSetsFillTheSameTexelAddressesAndDepths)
{
    struct Case {
        const char *what;
        int32_t     s, t, sstep, tstep, width;
        int         count;
    };
    // Positions are 16.16 fixed point. In the second case s runs 0.5, 2.0, 3.5, 5.0 while t
    // carries at other pixels. In the fourth, s -1 lies just below zero and must land in column
    // -1, so with t at row 3 the first address is base + 3 x 64 - 1.
    const Case cases[] = {
        {"whole steps", 0, 0, 1 << 16, 0, 64, 64},
        {"fractions carrying in both", 0x8000, 0xC000, 0x18000, 0x4321, 64, 101},
        {"falling s and t", 60 << 16, 60 << 16, -0x9876, -0x5555, 64, 99},
        {"s below zero rounds down", -1, 3 << 16, 0x3000, 0x1000, 64, 7},
        {"one pixel", 0x12345, 0x23456, 0, 0, 32, 1},
        {"a full list", 0x10000, 0x10000, 0x0100, 0x0300, 128, 2048},
    };
    std::vector<uint32_t> texture(1 << 16);
    // Both bases name the same place in the middle of the block (32768 words, 131072 bytes), which
    // leaves room for addresses on either side.
    const uint32_t       *base32 = texture.data() + (1 << 15);
    const auto           *base8 = reinterpret_cast<const uint8_t *>(texture.data()) + (1 << 17);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t            izi = 0x01234567, izistep = -0x1111;
        std::vector<spantexel_s> fills[4];
        // The fills all write to the shared spantexels, so each result has to be copied before the
        // next call replaces it.
        auto                     take = [&](int k) { fills[k].assign(spantexels, spantexels + c.count); };
        GetSpans8NonMMX(c.s, c.t, c.sstep, c.tstep, c.width, izi, izistep, base8, c.count);
        take(0);
        GetSpans8MMX(c.s, c.t, c.sstep, c.tstep, c.width, izi, izistep, base8, c.count);
        take(1);
        GetSpans32NonMMX(c.s, c.t, c.sstep, c.tstep, c.width, izi, izistep, base32, c.count);
        take(2);
        GetSpans32MMX(c.s, c.t, c.sstep, c.tstep, c.width, izi, izistep, base32, c.count);
        take(3);
        int wrong = 0;
        for (int i = 0; i < c.count; i++) {
            int32_t si = int32_t(uint32_t(c.s) + uint32_t(i) * uint32_t(c.sstep));
            int32_t ti = int32_t(uint32_t(c.t) + uint32_t(i) * uint32_t(c.tstep));
            int32_t zi = int32_t(uint32_t(izi) + uint32_t(i) * uint32_t(izistep));
            // The shift rounds towards minus infinity, so -1 >> 16 is -1. Division would give 0
            // and the wrong column.
            int64_t at = int64_t(si >> 16) + int64_t(ti >> 16) * c.width;
            for (int k = 0; k < 4; k++) {
                // Fills 0 and 1 are the 8-bit ones and 2 and 3 the 32-bit ones. The same texel
                // offset is scaled by the type of its base, and only addresses are compared, never
                // the texels behind them.
                const void *want = k < 2 ? static_cast<const void *>(base8 + at) : base32 + at;
                wrong += fills[k][size_t(i)].texel != want || fills[k][size_t(i)].izi != zi;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SpanFills, TheSixteenBitTextureWrapsEveryHundredAndTwentyEightTexels)
{
    struct Case {
        const char *what;
        int32_t     s, t;
        int         column, row;
    };
    // The whole part is taken modulo 128 after rounding down: 130 becomes 2 and 129.5 becomes row
    // 1, while -0.25 rounds to -1 and so becomes row 127.
    const Case cases[] = {
        {"s 130.0 reads column 2", 130 << 16, 0, 2, 0},
        {"s -1.0 reads column 127", -(1 << 16), 0, 127, 0},
        {"t 129.5 reads row 1", 5 << 16, 129 << 16 | 0x8000, 5, 1},
        {"t -0.25 reads row 127", 0, -0x4000, 0, 127},
    };
    std::vector<uint16_t> tex(128 * 128);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The width of 999 is there to be ignored: the expected address uses rows of 128. The
        // steps are 0 because a single texel is read.
        GetSpans16WrapNonMMX(c.s, c.t, 0, 0, 999, 0, 0, tex.data(), 1);
        EXPECT_EQ(spantexels[0].texel, tex.data() + c.row * 128 + c.column);
    }
}

TEST(SpanDrawers, ASpanOfNoPixelsChangesNothingAndEveryPixelIsCounted)
{
    for (const Layout &f : kLayouts)
        for (bool mmx : {false, true}) {
            SetupSpanRoutines(mmx, f.is565);
            for (const DrawerInfo &info : kDrawers) {
                SCOPED_TRACE(std::string(f.name) + " " + SetName(mmx) + " " + info.name);
                Row row(8, f.is565);
                row.palette.assign(256, 0xFFFFFF);
                row.tex32.assign(row.tex32.size(), 0xFFFFFFFF);
                row.tex16.assign(row.tex16.size(), 0x7FFF);
                drawspan_s ds = row.Span(0, 0x10000000);
                ds.light = 255;
                ds.alpha = 255;
                // Starts at 5 and not 0, so a drawer that sets the count instead of adding to it
                // is caught: an empty span must leave 5, and eight pixels must make it 13.
                rf.PixelsDrawn = 5;
                (*info.pointer)(&ds);
                EXPECT_EQ(rf.PixelsDrawn, 5);
                // Texels, light and alpha are all set so that a drawn pixel would show; the black
                // row and zero depths therefore prove that the empty span wrote nothing.
                for (int i = 0; i < 8; i++) {
                    EXPECT_EQ(row.frame.At(i, 0), 0);
                    EXPECT_EQ(row.Depth(i), 0);
                }
                ds.count = 8;
                (*info.pointer)(&ds);
                EXPECT_EQ(rf.PixelsDrawn, 13);
                EXPECT_TRUE(row.frame.GuardsIntact());
            }
        }
}

TEST(SpanDrawers, SetupFillsTheSevenPointersFromTheChosenSet)
{
    struct Case {
        bool          mmx, is565;
        // In the order of Drawer, as the loop below matches entry d with kDrawers[d].
        spanroutine_t want[7];
    };
    const Case cases[] = {
        {false,
         false,
         {psOpaquePalNonMMX555, psConstAlphaPalNonMMX555, psConstAlpha32NonMMX555, psConstAlpha16WrapNonMMX555,
          psConstAlphaAddPalNonMMX555, psConstAlphaAddPalNoDepthNonMMX555, psOpaque16WrapNonMMX}},
        {false,
         true,
         {psOpaquePalNonMMX565, psConstAlphaPalNonMMX565, psConstAlpha32NonMMX565, psConstAlpha16WrapNonMMX565,
          psConstAlphaAddPalNonMMX565, psConstAlphaAddPalNoDepthNonMMX565, psOpaque16WrapNonMMX}},
        {true,
         false,
         {psOpaquePalMMX555, psConstAlphaPalMMX555, psConstAlpha32MMX555, psConstAlpha16WrapMMX555,
          psConstAlphaAddPalMMX555, psConstAlphaAddPalNoDepthMMX555, psOpaque16WrapMMX}},
        {true,
         true,
         {psOpaquePalMMX565, psConstAlphaPalMMX565, psConstAlpha32MMX565, psConstAlpha16WrapMMX565,
          psConstAlphaAddPalMMX565, psConstAlphaAddPalNoDepthMMX565, psOpaque16WrapMMX}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(SetName(c.mmx)) + (c.is565 ? " 5-6-5" : " 5-5-5"));
        // Starts from the opposite set and layout, so a pointer that the selection forgets still
        // holds the wrong routine. The 16-bit opaque routine is shared by both layouts and differs
        // only between the sets.
        SetupSpanRoutines(!c.mmx, !c.is565);
        R_SelectSpanDrawers(true, c.mmx, c.is565);
        for (int d = 0; d < 7; d++)
            EXPECT_EQ(*kDrawers[d].pointer, c.want[d]) << kDrawers[d].name;
    }
}

TEST(SpanDrawers, TheCpuMmxVariableChoosesTheSetAtTheNextFrameStart)
{
    // The test data comes first, since the variable calls after it go through ri.
    nvtest::StartRefData();
    ri.Cvar_Get("cpu_mmx", "0", 0);
    R_SetPixelFormat(true);
    ri.Cvar_SetValue("cpu_mmx", 1);
    SetupMMX();
    EXPECT_TRUE(sw.MMXActive);
    EXPECT_EQ(psOpaquePal, psOpaquePalMMX565);
    // Layout and variable change together, and SetupMMX must then take both into account: the
    // pointer checked last belongs to the plain set and to 5-5-5.
    R_SetPixelFormat(false);
    ri.Cvar_SetValue("cpu_mmx", 0);
    SetupMMX();
    EXPECT_FALSE(sw.MMXActive);
    EXPECT_EQ(psConstAlphaAddPal, psConstAlphaAddPalNonMMX555);
}

TEST(SpanDrawers, TheMmxRoutinesSpreadTheLightIntoEachChannelAndTintPerChannel)
{
    // All cases share this row. The opaque one stores depth 1, so the blended spans that follow at
    // depth 1 may draw nothing; only lightrgb is checked for them. The tint span at the end uses
    // depth 2 and is nearer.
    Row row(1, true);
    row.SetTexel(8, 0, 0xFFFFFF);
    struct Case {
        const char   *what;
        spanroutine_t routine;
        int           light;
        uint32_t      lightrgb_after;
    };
    const Case cases[] = {
        {"opaque at full light", psOpaquePalMMX565, 255, 0xFFFFFF},
        {"opaque at 100", psOpaquePalMMX555, 100, 0x646464},
        {"constant alpha below full light", psConstAlphaPalMMX565, 200, 0xC8C8C8},
        {"constant alpha at full light leaves it", psConstAlphaPalMMX565, 255, 0xDEAD},
        {"32-bit constant alpha below full light", psConstAlpha32MMX555, 7, 0x070707},
        {"plain opaque leaves it", psOpaquePalNonMMX565, 100, 0xDEAD},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drawspan_s ds = row.Span(1, 0x10000);
        ds.light = uint8_t(c.light);
        ds.alpha = 255;
        // A marker that none of the lights could produce, so an untouched field can be told from a
        // written one. Light 100 is 0x64 and spreads to 0x646464.
        ds.lightrgb = 0xDEAD;
        c.routine(&ds);
        EXPECT_EQ(ds.lightrgb, c.lightrgb_after) << std::hex << ds.lightrgb;
    }
    // Blue full, green half, red none.
    drawspan_s ds = row.Span(1, 0x20000);
    ds.lightrgb = 0x0080FF;
    // This routine takes its light from lightrgb, one byte a channel, and not from the single
    // light value.
    psOpaquePalTintMMX565(&ds);
    // Six bits of green give 255 x 128 >> 10 = 31 and five bits of blue 255 x 255 >> 11 = 31, with
    // red 0, so the pixel is 0x03FF.
    EXPECT_EQ(row.frame.At(0, 0), (255 * 128 >> 10) << 5 | (255 * 255 >> 11));
}

TEST(SpanDrawers, FloatingPointWorksAfterAnMmxRoutine)
{
    SetupSpanRoutines(true, true);
    Row row(4, true);
    row.palette.assign(256, 0x808080);
    // The check runs after each routine and not once at the end, so the message names the one that
    // left the registers in MMX state.
    for (const DrawerInfo &info : kDrawers) {
        drawspan_s ds = row.Span(4, 0x10000000);
        ds.light = 200;
        ds.alpha = 100;
        (*info.pointer)(&ds);
        // x87 arithmetic shares the MMX registers: left in MMX state it gives NaN
        // (where the compiler keeps MMX values in MMX registers, as clang does).
        volatile long double x = 1.5L;
        // x is volatile, so the product is worked out at run time and not folded by the compiler.
        // 1.5 and 4.5 are exact in binary, which allows an exact comparison.
        EXPECT_EQ(static_cast<double>(x * 3), 4.5) << info.name;
    }
}

}  // namespace
