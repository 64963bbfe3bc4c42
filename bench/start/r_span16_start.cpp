// The plain span set as it stood before the speed-up (commit d2bba78), for
// the benchmarks only: the same fills and texel list, the old pixel loops.
// The MMX set is unchanged and is the renderer's own.
#include "bench/start/start_drawers.h"
#include "ref_soft/r_span_local.h"
#include "ref_soft/rw_local.h"

#include <array>

namespace nvstart {

// The old forms, found before the renderer's own of the same names.
void psOpaquePalNonMMX555(drawspan_s *ds);
void psOpaquePalNonMMX565(drawspan_s *ds);
void psConstAlphaPalNonMMX555(drawspan_s *ds);
void psConstAlphaPalNonMMX565(drawspan_s *ds);
void psConstAlphaPalNonMMX555NoLight(drawspan_s *ds);
void psConstAlphaPalNonMMX565NoLight(drawspan_s *ds);
void psConstAlpha32NonMMX555(drawspan_s *ds);
void psConstAlpha32NonMMX565(drawspan_s *ds);
void psConstAlpha32NonMMX555NoLight(drawspan_s *ds);
void psConstAlpha32NonMMX565NoLight(drawspan_s *ds);
void psConstAlphaAddPalNonMMX555(drawspan_s *ds);
void psConstAlphaAddPalNonMMX565(drawspan_s *ds);
void psConstAlphaAddPalNonMMX555NoAlpha(drawspan_s *ds);
void psConstAlphaAddPalNonMMX565NoAlpha(drawspan_s *ds);
void psConstAlphaAddPalNoDepthNonMMX555(drawspan_s *ds);
void psConstAlphaAddPalNoDepthNonMMX565(drawspan_s *ds);
void psConstAlphaAddPalNoDepthNonMMX555NoAlpha(drawspan_s *ds);
void psConstAlphaAddPalNoDepthNonMMX565NoAlpha(drawspan_s *ds);
void psConstAlpha16WrapNonMMX555(drawspan_s *ds);
void psConstAlpha16WrapNonMMX565(drawspan_s *ds);
void psConstAlpha16NonMMX555(drawspan_s *ds);
void psConstAlpha16NonMMX565(drawspan_s *ds);
void psOpaque16WrapNonMMX(drawspan_s *ds);

namespace {

// Whole-texel steps chosen by the carry out of t's fraction, and one texel
// more on the carry out of s's, so no multiply is needed per pixel.
template <typename T>
void FillPlainStart(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                    const T *base, int count)
{
    // Entries go into spantexels from index 0, so the count is capped at what the walker takes per
    // piece; a zero or negative count leaves the list and the pixel counter untouched.
    count = std::min(count, MAX_SPAN_TEXELS);
    if (count <= 0)
        return;
    rf.PixelsDrawn += count;
    // The whole parts of both steps become one texel offset. The shift rounds down, so a step of
    // -0.5 splits into -1 and a fraction of +0.5, and the fractions below only ever carry upwards.
    // With sstep 0x13579, tstep 0x2468 and width 256, step is 1 and rowstep 257.
    const intptr_t step = intptr_t(tstep >> 16) * width + (sstep >> 16);
    const intptr_t rowstep = step + width;
    const uint32_t sfstep = uint32_t(sstep) & 0xFFFF, tfstep = uint32_t(tstep) & 0xFFFF;
    // Each fraction is below 0x10000, so the sum of two is below 0x20000 and the carry in bit 16
    // is 0 or 1. Depth is kept unsigned so that stepping past the range wraps instead of being
    // signed overflow.
    uint32_t       sfrac = uint32_t(s) & 0xFFFF, tfrac = uint32_t(t) & 0xFFFF, z = uint32_t(izi);
    intptr_t       at = intptr_t(s >> 16) + intptr_t(t >> 16) * width;
    for (int i = 0; i < count; i++) {
        spantexels[i] = {base + at, int32_t(z)};
        z += uint32_t(izistep);
        sfrac += sfstep;
        tfrac += tfstep;
        // With s's fraction starting at 0 and stepping by 0x3579, the fifth addition reaches
        // 0x10B5D and carries, so the offsets from the start run 1, 2, 3, 4, 6 while t does not
        // carry.
        at += (tfrac >> 16) ? rowstep : step;
        at += sfrac >> 16;
        // The carry has been spent on the offset; left in place it would be counted again at the
        // next pixel.
        sfrac &= 0xFFFF;
        tfrac &= 0xFFFF;
    }
}

// The old fills behind the old pixel loops (the wrapping fill is unchanged).
inline void SpanFillStart(const drawspan_s *ds, spanfill_e fill, int first, int n)
{
    // Each piece restarts from the span's own start values advanced by first pixels, so ds itself
    // is never stepped and stays as the caller filled it.
    const int32_t s = Span_Advance(ds->s, ds->sstep, first), t = Span_Advance(ds->t, ds->tstep, first);
    const int32_t izi = Span_Advance(ds->izi, ds->izistep, first);
    switch (fill) {
    case SPANFILL_8_PLAIN:
        FillPlainStart(s, t, ds->sstep, ds->tstep, ds->texwidth, izi, ds->izistep, ds->tex8, n);
        break;
    case SPANFILL_32_PLAIN:
        FillPlainStart(s, t, ds->sstep, ds->tstep, ds->texwidth, izi, ds->izistep, ds->tex32, n);
        break;
    case SPANFILL_16_PLAIN:
        FillPlainStart(s, t, ds->sstep, ds->tstep, ds->texwidth, izi, ds->izistep, ds->tex16, n);
        break;
    // The wrapping 16-bit fill, used by the two Wrap routines, comes through here.
    default:
        Span_Fill(ds, fill, first, n);
        break;
    }
}

// shade(texel address, destination pixel) gives the new pixel.
template <spandepth_e rule, typename Shade> void Span_WalkStart(drawspan_s *ds, spanfill_e fill, Shade &&shade)
{
    // A span longer than the texel list is drawn in pieces. The list is shared and refilled from
    // index 0 for each piece, so a piece must be fully drawn before the next fill. A count of zero
    // or less draws nothing.
    for (int first = 0; first < ds->count; first += MAX_SPAN_TEXELS) {
        const int n = std::min(ds->count - first, MAX_SPAN_TEXELS);
        SpanFillStart(ds, fill, first, n);
        uint16_t *dest = ds->dest + first;
        int16_t  *zdest = ds->zdest + first;
        for (int i = n - 1; i >= 0; i--) {
            const spantexel_s &e = spantexels[i];
            // Depth is the upper half of the 32-bit izi, and larger means nearer: 0x7F000000
            // compares as 0x7F00. From 0x80000000 up the value turns negative and counts as far.
            const auto         z = int16_t(uint16_t(uint32_t(e.izi) >> 16));
            // Opaque rule: an equal depth still draws, so a surface can be drawn again over
            // itself, and the new depth is stored.
            if constexpr (rule == SPANDEPTH_DRAW_NOT_FARTHER_STORE) {
                if (z < zdest[i])
                    continue;
                zdest[i] = z;
            } else if constexpr (rule == SPANDEPTH_DRAW_NEARER_KEEP) {
                // Translucent rule: an equal depth is rejected and the stored depth is left alone,
                // so a later surface lying behind this pixel but in front of the stored depth can
                // still draw.
                if (z <= zdest[i])
                    continue;
            } else if constexpr (rule == SPANDEPTH_NONE_STORE) {
                // No test, but the depth is overwritten. SPANDEPTH_NONE_KEEP matches none of these
                // branches, so it neither reads nor writes depth.
                zdest[i] = z;
            }
            dest[i] = shade(e.texel, dest[i]);
        }
    }
}

// Whole-texel steps chosen by the carry out of t's fraction, and one texel
// more on the carry out of s's, so no multiply is needed per pixel.
template <typename T>
void FillPlain(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
               const T *base, int count)
{
    count = std::min(count, MAX_SPAN_TEXELS);
    if (count <= 0)
        return;
    rf.PixelsDrawn += count;
    const intptr_t step = intptr_t(tstep >> 16) * width + (sstep >> 16);
    const intptr_t rowstep = step + width;
    const uint32_t sfstep = uint32_t(sstep) & 0xFFFF, tfstep = uint32_t(tstep) & 0xFFFF;
    uint32_t       sfrac = uint32_t(s) & 0xFFFF, tfrac = uint32_t(t) & 0xFFFF, z = uint32_t(izi);
    intptr_t       at = intptr_t(s >> 16) + intptr_t(t >> 16) * width;
    for (int i = 0; i < count; i++) {
        spantexels[i] = {base + at, int32_t(z)};
        z += uint32_t(izistep);
        sfrac += sfstep;
        tfrac += tfstep;
        at += (tfrac >> 16) ? rowstep : step;
        at += sfrac >> 16;
        sfrac &= 0xFFFF;
        tfrac &= 0xFFFF;
    }
}

// Red at bit 0, green at 10, blue at 20 (5-5-5) or 21 (5-6-5).
template <bool k565> struct spread_s {
    using layout = spanlayout_s<k565>;
    // In 5-6-5 red takes bits 0-4, green 10-15 and blue 21-25. The five empty bits above each
    // field take the growth when all three are multiplied at once by a factor of up to 31.
    static constexpr int      blu_pos = k565 ? 21 : 20;
    static constexpr uint32_t mask = k565 ? 0x3E0FC1F : 0x1F07C1F;
    static constexpr uint32_t bias = k565 ? 0x4010020 : 0x2008020;  // 32 a field (64 for 6-bit green)
    // The bit just above green and the one just above blue, where a sum too large for its field
    // shows up; red's is bit 5.
    static constexpr int      grn_carry = k565 ? 16 : 15, blu_carry = k565 ? 26 : 25;
    // Every field all ones, by which fields overflowed: red 1, green 2, blue 4.
    static constexpr std::array<uint16_t, 8> saturate =
        k565 ? std::array<uint16_t, 8>{0x0000, 0xF800, 0x07E0, 0xFFE0, 0x001F, 0xF81F, 0x07FF, 0xFFFF}
             : std::array<uint16_t, 8>{0x0000, 0x7C00, 0x03E0, 0x7FE0, 0x001F, 0x7C1F, 0x03FF, 0x7FFF};

    // Takes red from bits 16-23, green from 8-15 and blue from 0-7, dropping the low bits of each;
    // the top byte is ignored. In 5-6-5, 0xFF8040 gives red 31, green 32 and blue 8.
    static uint32_t Colour(uint32_t c)
    {
        return (c >> 19 & 0x1F) | (c >> (16 - layout::grn_bits) & layout::grn_max) << 10 | (c >> 3 & 0x1F) << blu_pos;
    }
    // Spreads a 16-bit frame pixel into the same three fields, so that it can be mixed with or
    // added to a spread colour; Pack goes the other way.
    static uint32_t Pixel(uint32_t p)
    {
        return (p >> layout::red_pos & 0x1F) | (p >> 5 & layout::grn_max) << 10 | (p & 0x1F) << blu_pos;
    }
    // Masks each field, so carry bits left in the gaps by AddSaturated do not leak into a
    // neighbour.
    static uint16_t Pack(uint32_t w)
    {
        return uint16_t((w & 0x1F) << layout::red_pos | (w >> 10 & layout::grn_max) << 5 | (w >> blu_pos & 0x1F));
    }
    // The level is cut to 32 steps and divides by 32: level 200 becomes 25, and a field of 31
    // gives 775 >> 5 = 24. Level 255 still gives only 30, which is why there are separate routines
    // without light. The mask clears the fraction bits that the shift drops into the gap below
    // each field.
    static uint32_t Lit(uint32_t w, int level) { return (w * uint32_t(level >> 3) >> 5) & mask; }
    // (s a + d (16 - a)) / 16 a field; the bias keeps s - d from borrowing across fields.
    static uint32_t Mix(uint32_t s, uint32_t d, uint32_t a)
    {
        // With s 31, d 10 and a 8, a red field gives (21 + 32) * 8 + 160 - 256 = 328, and 328 >> 4
        // is 20. For weights 0 to 15 each field's product fits its gap; a weight of 0 gives d back
        // unchanged.
        return (((s - d + bias) * a + 16 * d - a * bias) >> 4) & mask;
    }
    static uint16_t AddSaturated(uint32_t s, uint32_t d)
    {
        // Red 20 + 20 is 40, which sets bit 5 and leaves 8 in the field. The carry selects entry 1
        // of the table, whose full red is ORed over the 8, so the result is 31 rather than a
        // wrapped value.
        const uint32_t sum = s + d;
        const uint32_t over = (sum >> 5 & 1) | (sum >> grn_carry & 1) << 1 | (sum >> blu_carry & 1) << 2;
        return Pack(sum) | saturate[over];
    }
};

// The texel list holds untyped addresses, so each routine must pair its fill with the reader of
// the same width: an 8-bit fill with Tex8, and so on.
inline uint8_t  Tex8(const void *t) { return *static_cast<const uint8_t *>(t); }
inline uint32_t Tex32(const void *t) { return *static_cast<const uint32_t *>(t); }
inline uint16_t Tex16(const void *t) { return *static_cast<const uint16_t *>(t); }

// The only plain routine here that both tests and stores depth. It ignores the old pixel and
// always applies the light, so full light still darkens slightly.
template <bool k565> void OpaquePal(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t *pal = ds->palette;
    const int       level = ds->light;
    Span_WalkStart<SPANDEPTH_DRAW_NOT_FARTHER_STORE>(ds, SPANFILL_8_PLAIN, [=](const void *tx, uint16_t) {
        return P::Pack(P::Lit(P::Colour(pal[Tex8(tx)]), level));
    });
}

// The lit choice is made at compile time, so the unlit form has no light test or multiply per
// pixel.
template <bool k565, bool lit> void ConstAlphaPal(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t *pal = ds->palette;
    const int       level = ds->light;
    // Alpha becomes a weight in sixteenths: 128 gives 8, an even mix, and 255 gives 15, so a trace
    // of the old pixel always remains.
    const uint32_t  a = ds->alpha >> 4;
    Span_WalkStart<SPANDEPTH_DRAW_NEARER_KEEP>(ds, SPANFILL_8_PLAIN, [=](const void *tx, uint16_t d) {
        uint32_t s = P::Colour(pal[Tex8(tx)]);
        if constexpr (lit)
            s = P::Lit(s, level);
        return P::Pack(P::Mix(s, P::Pixel(d), a));
    });
}

template <bool k565, bool lit> void ConstAlpha32(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const int      level = ds->light;
    const uint32_t a16 = ds->alpha >> 4;
    Span_WalkStart<SPANDEPTH_DRAW_NEARER_KEEP>(ds, SPANFILL_32_PLAIN, [=](const void *tx, uint16_t d) {
        const uint32_t c = Tex32(tx);
        uint32_t       s = P::Colour(c);
        if constexpr (lit)
            s = P::Lit(s, level);
        // The texel's own alpha, in the top byte, scales the span's weight. A texel alpha of 255
        // with a span alpha of 128 gives 255 * 8 >> 8 = 7, slightly under half; a texel alpha of 0
        // leaves the pixel as it was.
        return P::Pack(P::Mix(s, P::Pixel(d), (c >> 24) * a16 >> 8));
    });
}

template <bool k565, bool scaled, spandepth_e rule> void AddPal(drawspan_s *ds)
{
    using P = spread_s<k565>;
    // A scaled add with zero alpha would add nothing, so it is skipped before any texel is
    // fetched. The unscaled form does not look at alpha.
    if (ds->count <= 0 || (scaled && ds->alpha == 0))
        return;
    const uint32_t *pal = ds->palette;
    const int       a = ds->alpha;
    Span_WalkStart<rule>(ds, SPANFILL_8_PLAIN, [=](const void *tx, uint16_t d) {
        uint32_t s = P::Colour(pal[Tex8(tx)]);
        // Lit serves here as a plain scale with alpha in place of light, so alpha 128 adds half of
        // the texel.
        if constexpr (scaled)
            s = P::Lit(s, a);
        return P::AddSaturated(s, P::Pixel(d));
    });
}

// The texels are already in the frame's 16-bit layout, so both sides are spread by Pixel, and
// neither palette nor light is used.
template <bool k565> void ConstAlpha16Wrap(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t a = ds->alpha >> 4;
    Span_WalkStart<SPANDEPTH_DRAW_NEARER_KEEP>(ds, SPANFILL_16_WRAP, [=](const void *tx, uint16_t d) {
        return P::Pack(P::Mix(P::Pixel(Tex16(tx)), P::Pixel(d), a));
    });
}

// Differs from the wrapping form only in its fill, which steps through rows of texwidth texels
// without wrapping.
template <bool k565> void ConstAlpha16(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t a = ds->alpha >> 4;
    Span_WalkStart<SPANDEPTH_DRAW_NEARER_KEEP>(ds, SPANFILL_16_PLAIN, [=](const void *tx, uint16_t d) {
        return P::Pack(P::Mix(P::Pixel(Tex16(tx)), P::Pixel(d), a));
    });
}

// The table below fills these members by position, so their order and its rows must change
// together. Its plain names resolve to the forms declared at the top of this namespace, which must
// therefore come before it.
struct spanset_s {
    spanroutine_t opaque_pal, const_alpha_pal, const_alpha_32, const_alpha_16wrap, add_pal, add_pal_nodepth,
        opaque_16wrap;
};

// [mmx][is565]
const spanset_s kSpanSets[2][2] = {
    {{psOpaquePalNonMMX555, psConstAlphaPalNonMMX555, psConstAlpha32NonMMX555, psConstAlpha16WrapNonMMX555,
      psConstAlphaAddPalNonMMX555, psConstAlphaAddPalNoDepthNonMMX555, psOpaque16WrapNonMMX},
     {psOpaquePalNonMMX565, psConstAlphaPalNonMMX565, psConstAlpha32NonMMX565, psConstAlpha16WrapNonMMX565,
      psConstAlphaAddPalNonMMX565, psConstAlphaAddPalNoDepthNonMMX565, psOpaque16WrapNonMMX}},
    {{psOpaquePalMMX555, psConstAlphaPalMMX555, psConstAlpha32MMX555, psConstAlpha16WrapMMX555,
      psConstAlphaAddPalMMX555, psConstAlphaAddPalNoDepthMMX555, psOpaque16WrapMMX},
     {psOpaquePalMMX565, psConstAlphaPalMMX565, psConstAlpha32MMX565, psConstAlpha16WrapMMX565,
      psConstAlphaAddPalMMX565, psConstAlphaAddPalNoDepthMMX565, psOpaque16WrapMMX}},
};

}  // namespace

void psOpaquePalNonMMX555(drawspan_s *ds) { OpaquePal<false>(ds); }
void psOpaquePalNonMMX565(drawspan_s *ds) { OpaquePal<true>(ds); }

// Lights above 240 are taken as full light.
void psConstAlphaPalNonMMX555(drawspan_s *ds)
{
    // The nvstart qualifier is needed: drawspan_s is a global type, so an unqualified call would
    // also find the renderer's function of the same name and be ambiguous.
    ds->light > 240 ? nvstart::psConstAlphaPalNonMMX555NoLight(ds) : ConstAlphaPal<false, true>(ds);
}
void psConstAlphaPalNonMMX565(drawspan_s *ds)
{
    ds->light > 240 ? nvstart::psConstAlphaPalNonMMX565NoLight(ds) : ConstAlphaPal<true, true>(ds);
}
void psConstAlphaPalNonMMX555NoLight(drawspan_s *ds) { ConstAlphaPal<false, false>(ds); }
void psConstAlphaPalNonMMX565NoLight(drawspan_s *ds) { ConstAlphaPal<true, false>(ds); }

void psConstAlpha32NonMMX555(drawspan_s *ds)
{
    ds->light > 240 ? nvstart::psConstAlpha32NonMMX555NoLight(ds) : ConstAlpha32<false, true>(ds);
}
void psConstAlpha32NonMMX565(drawspan_s *ds)
{
    ds->light > 240 ? nvstart::psConstAlpha32NonMMX565NoLight(ds) : ConstAlpha32<true, true>(ds);
}
void psConstAlpha32NonMMX555NoLight(drawspan_s *ds) { ConstAlpha32<false, false>(ds); }
void psConstAlpha32NonMMX565NoLight(drawspan_s *ds) { ConstAlpha32<true, false>(ds); }

// Alphas above 240 add the texel unscaled.
void psConstAlphaAddPalNonMMX555(drawspan_s *ds)
{
    // At alpha 240 a field of 31 adds 29; from 241 it adds the full 31.
    ds->alpha > 240 ? nvstart::psConstAlphaAddPalNonMMX555NoAlpha(ds)
                    : AddPal<false, true, SPANDEPTH_DRAW_NEARER_KEEP>(ds);
}
void psConstAlphaAddPalNonMMX565(drawspan_s *ds)
{
    ds->alpha > 240 ? nvstart::psConstAlphaAddPalNonMMX565NoAlpha(ds)
                    : AddPal<true, true, SPANDEPTH_DRAW_NEARER_KEEP>(ds);
}
void psConstAlphaAddPalNonMMX555NoAlpha(drawspan_s *ds) { AddPal<false, false, SPANDEPTH_DRAW_NEARER_KEEP>(ds); }
void psConstAlphaAddPalNonMMX565NoAlpha(drawspan_s *ds) { AddPal<true, false, SPANDEPTH_DRAW_NEARER_KEEP>(ds); }

void psConstAlphaAddPalNoDepthNonMMX555(drawspan_s *ds)
{
    // The same alpha split as the depth-tested pair, but with a rule that leaves the depth buffer
    // out altogether.
    ds->alpha > 240 ? nvstart::psConstAlphaAddPalNoDepthNonMMX555NoAlpha(ds)
                    : AddPal<false, true, SPANDEPTH_NONE_KEEP>(ds);
}
void psConstAlphaAddPalNoDepthNonMMX565(drawspan_s *ds)
{
    ds->alpha > 240 ? nvstart::psConstAlphaAddPalNoDepthNonMMX565NoAlpha(ds)
                    : AddPal<true, true, SPANDEPTH_NONE_KEEP>(ds);
}
void psConstAlphaAddPalNoDepthNonMMX555NoAlpha(drawspan_s *ds) { AddPal<false, false, SPANDEPTH_NONE_KEEP>(ds); }
void psConstAlphaAddPalNoDepthNonMMX565NoAlpha(drawspan_s *ds) { AddPal<true, false, SPANDEPTH_NONE_KEEP>(ds); }

void psConstAlpha16WrapNonMMX555(drawspan_s *ds) { ConstAlpha16Wrap<false>(ds); }
void psConstAlpha16WrapNonMMX565(drawspan_s *ds) { ConstAlpha16Wrap<true>(ds); }
void psConstAlpha16NonMMX555(drawspan_s *ds) { ConstAlpha16<false>(ds); }
void psConstAlpha16NonMMX565(drawspan_s *ds) { ConstAlpha16<true>(ds); }

// Texels are copied unchanged, so one routine serves both pixel layouts. Depth is written without
// a test, so whatever was there before is covered.
void psOpaque16WrapNonMMX(drawspan_s *ds)
{
    if (ds->count <= 0)
        return;
    Span_WalkStart<SPANDEPTH_NONE_STORE>(ds, SPANFILL_16_WRAP, [](const void *tx, uint16_t) { return Tex16(tx); });
}

// The renderer's setup runs first and sets its own pointers; the plain case then replaces them
// with the old forms. In the other order the renderer's would win. The pointers are global, so the
// last setup called decides what is drawn.
void SetupSpanRoutines(bool mmx, bool is565)
{
    ::SetupSpanRoutines(mmx, is565);
    if (mmx)
        return;
    const spanset_s &set = kSpanSets[0][is565 ? 1 : 0];
    psOpaquePal = set.opaque_pal;
    psConstAlphaPal = set.const_alpha_pal;
    psConstAlpha32 = set.const_alpha_32;
    psConstAlpha16Wrap = set.const_alpha_16wrap;
    psConstAlphaAddPal = set.add_pal;
    psConstAlphaAddPalNoDepth = set.add_pal_nodepth;
    psOpaque16Wrap = set.opaque_16wrap;
    // This pointer has no member in spanset_s and is chosen on its own.
    psConstAlpha16 = is565 ? nvstart::psConstAlpha16NonMMX565 : nvstart::psConstAlpha16NonMMX555;
}

}  // namespace nvstart
