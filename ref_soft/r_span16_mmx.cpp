// The MMX span set for 5-5-5 and 5-6-5 and its two-pixels-a-step texel
// fills. A texel's bytes become four 16-bit lanes (blue, green, red, spare);
// light, alpha and additive sums are lane arithmetic; the pixel is packed
// from the lanes. Every routine leaves the MMX state with _mm_empty, since
// its callers go on with float code. The callers' spans are trusted.
#include "r_span_local.h"
#include "rw_local.h"

#include <mmintrin.h>

namespace {

// Blue, green and red bytes as lanes 0..2; lane 3 is 0.
inline __m64    Rgb(uint32_t c) { return _mm_unpacklo_pi8(_mm_cvtsi32_si64(int(c & 0xFFFFFF)), _mm_setzero_si64()); }
inline uint64_t Bits(__m64 v) { return uint64_t(_mm_cvtm64_si64(v)); }
inline __m64    Lanes(uint32_t b, uint32_t g, uint32_t r)
{
    // Each value must fit 16 bits or it would spill into the next lane; lane 3 stays 0.
    return _mm_cvtsi64_m64(int64_t(uint64_t(b) | uint64_t(g) << 16 | uint64_t(r) << 32));
}

// Converts between packed pixels and lanes for one layout. Blends work on a 6-bit scale and
// additive sums on an 8-bit one, so each DestN must be paired with the pack routine of the same
// scale.
template <bool k565> struct lanes_s {
    using layout = spanlayout_s<k565>;
    static constexpr int gbits = layout::grn_bits;

    // The destination's fields widened to 6 bits.
    static __m64 Dest6(uint32_t p)
    {
        // A 5-bit 31 becomes 62. In 5-6-5 green already has six bits and is not shifted.
        return Lanes((p & 0x1F) << 1, (p >> 5 & layout::grn_max) << (6 - gbits), (p >> layout::red_pos & 0x1F) << 1);
    }
    static uint16_t Pack6(__m64 v)
    {
        const uint64_t x = Bits(v);
        // Red starts at bit 32, so a shift of 33 also drops the lowest of its six bits. Green
        // loses that bit only in 5-5-5, where the shift is 17 instead of 16. The masks cut but do
        // not clamp, so lanes must already lie in 0..63.
        return uint16_t((x >> 33 & 0x1F) << layout::red_pos | (x >> (16 + 6 - gbits) & layout::grn_max) << 5 |
                        (x >> 1 & 0x1F));
    }
    // The destination's fields widened to 8 bits.
    static __m64 Dest8(uint32_t p)
    {
        return Lanes((p & 0x1F) << 3, (p >> 5 & layout::grn_max) << (8 - gbits), (p >> layout::red_pos & 0x1F) << 3);
    }
    // Lanes saturated to bytes, then each byte cut to its field.
    static uint16_t PackSaturated8(__m64 v)
    {
        // The pack reads signed words and clamps to 0..255, so 200 + 248 = 448 becomes 255 instead
        // of wrapping. The largest sum, 255 + 252 = 507, is far from the sign bit.
        const auto x = uint32_t(_mm_cvtsi64_si32(_mm_packs_pu16(v, _mm_setzero_si64())));
        return uint16_t((x >> 19 & 0x1F) << layout::red_pos | (x >> (16 - gbits) & layout::grn_max) << 5 |
                        (x >> 3 & 0x1F));
    }
};

inline uint8_t  Tex8(const void *t) { return *static_cast<const uint8_t *>(t); }
inline uint32_t Tex32(const void *t) { return *static_cast<const uint32_t *>(t); }

// (ch x light) >> 10 a lane: 6-bit values.
inline __m64 Tint6(__m64 c, __m64 light) { return _mm_srli_pi16(_mm_mullo_pi16(c, light), 10); }
// D + ((S - D) x a >> 8), the shift keeping the sign.
inline __m64 Mix6(__m64 s, __m64 d, __m64 a)
{
    // With a up to 255 the product stays within 63 x 255 = 16065 either way, so the signed low
    // word is exact. S = 0, D = 62, a = 128 gives -7936 >> 8 = -31, hence 31.
    return _mm_add_pi16(d, _mm_srai_pi16(_mm_mullo_pi16(_mm_sub_pi16(s, d), a), 8));
}

// Two pixels a step: S in the low and T in the high word of each lane, then
// one multiply-add gives S + T x width for both.
template <typename T>
void FillMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
             const T *base, int count)
{
    count = std::min(count, MAX_SPAN_TEXELS);
    // Leaves before the pixel counter or the MMX state is touched.
    if (count <= 0)
        return;
    *r_pixels_drawn += count;
    // The low half holds pixel i and the high half pixel i + 1. Span_Advance wraps in unsigned
    // arithmetic, matching the wrapping lane adds below.
    __m64       sv = _mm_set_pi32(Span_Advance(s, sstep, 1), s);
    __m64       tv = _mm_set_pi32(Span_Advance(t, tstep, 1), t);
    __m64       zv = _mm_set_pi32(Span_Advance(izi, izistep, 1), izi);
    const __m64 s2 = _mm_set1_pi32(Span_Advance(0, sstep, 2));
    const __m64 t2 = _mm_set1_pi32(Span_Advance(0, tstep, 2));
    const __m64 z2 = _mm_set1_pi32(Span_Advance(0, izistep, 2));
    // Lane 0 multiplies S by 1 and lane 1 multiplies T by width. The multiply-add is signed, so
    // width must fit a signed 16-bit word.
    const __m64 rowmul = _mm_set_pi16(short(width), 1, short(width), 1);
    const __m64 low = _mm_set1_pi32(0xFFFF);
    for (int i = 0; i < count; i += 2) {
        // S is masked because a negative S is sign-extended and its upper ones would overwrite T
        // in the or.
        const __m64 st = _mm_or_si64(_mm_and_si64(_mm_srai_pi32(sv, 16), low),
                                     _mm_slli_pi32(_mm_srai_pi32(tv, 16), 16));
        // With S = 3, T = 2 and width = 64 the low half is 3 + 2 x 64 = 131. The offset counts
        // texels, so the pointer type of base does the scaling to bytes.
        const __m64 off = _mm_madd_pi16(st, rowmul);
        spantexels[i] = {base + _mm_cvtsi64_si32(off), _mm_cvtsi64_si32(zv)};
        // With an odd count the last step has one live pixel; count 5 ends at entry 4, and entry 5
        // must not be written.
        if (i + 1 < count)
            spantexels[i + 1] = {base + _mm_cvtsi64_si32(_mm_srli_si64(off, 32)),
                                 _mm_cvtsi64_si32(_mm_srli_si64(zv, 32))};
        sv = _mm_add_pi32(sv, s2);
        tv = _mm_add_pi32(tv, t2);
        zv = _mm_add_pi32(zv, z2);
    }
    _mm_empty();
}

template <bool k565> void OpaquePalTint(drawspan_s *ds)
{
    using L = lanes_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t *pal = ds->palette;
    const __m64     light = Rgb(ds->lightrgb);
    Span_Walk<SPANDEPTH_DRAW_NOT_FARTHER_STORE>(ds, SPANFILL_8_MMX, [=](const void *tx, uint16_t) {
        // The destination is ignored, as the texel replaces it. A channel of 200 under light 255
        // gives 51000 >> 10 = 49; the product, at most 65025, fits an unsigned word, which is why
        // Tint6 shifts logically.
        return L::Pack6(Tint6(Rgb(pal[Tex8(tx)]), light));
    });
    _mm_empty();
}

template <bool k565, bool tint> void ConstAlphaPal(drawspan_s *ds)
{
    using L = lanes_s<k565>;
    // Alpha 0 would write back the same pixel, and this depth rule stores no depth, so the whole
    // span can be skipped.
    if (ds->count <= 0 || ds->alpha == 0)
        return;
    const uint32_t *pal = ds->palette;
    const __m64     light = Rgb(ds->lightrgb), a = _mm_set1_pi16(short(ds->alpha));
    Span_Walk<SPANDEPTH_DRAW_NEARER_KEEP>(ds, SPANFILL_8_MMX, [=](const void *tx, uint16_t d) {
        const __m64 c = Rgb(pal[Tex8(tx)]);
        // Without tint the shift by 2 brings 0..255 to 0..63, the scale of Dest6, which Mix6 needs
        // on both sides.
        return L::Pack6(Mix6(tint ? Tint6(c, light) : _mm_srli_pi16(c, 2), L::Dest6(d), a));
    });
    _mm_empty();
}

template <bool k565, bool tint> void ConstAlpha32(drawspan_s *ds)
{
    using L = lanes_s<k565>;
    if (ds->count <= 0 || ds->alpha == 0)
        return;
    // Tried before any MMX value is set up. True means the span is finished; false means nothing
    // was drawn and the walk below must do it.
    if (!tint && Span_ConstAlpha32Sixths(ds, k565))
        return;
    const uint32_t alpha = ds->alpha;
    const __m64    light = Rgb(ds->lightrgb);
    Span_Walk<SPANDEPTH_DRAW_NEARER_KEEP>(ds, SPANFILL_32_MMX, [=](const void *tx, uint16_t d) {
        const uint32_t texel = Tex32(tx);
        const __m64    c = Rgb(texel);
        // The texel's own alpha scales the span's: 128 with 255 gives 32640 >> 8 = 127. Rgb masks
        // that top byte off, so it never reaches the colour lanes.
        const __m64    a = _mm_set1_pi16(short((texel >> 24) * alpha >> 8));
        return L::Pack6(Mix6(tint ? Tint6(c, light) : _mm_srli_pi16(c, 2), L::Dest6(d), a));
    });
    _mm_empty();
}

template <bool k565, bool scaled, spandepth_e rule> void AddPal(drawspan_s *ds)
{
    using L = lanes_s<k565>;
    // Only the scaled form may skip on alpha 0, since the unscaled one does not use alpha.
    if (ds->count <= 0 || (scaled && ds->alpha == 0))
        return;
    const uint32_t *pal = ds->palette;
    const __m64     a = _mm_set1_pi16(short(ds->alpha));
    Span_Walk<rule>(ds, SPANFILL_8_MMX, [=](const void *tx, uint16_t d) {
        __m64 s = Rgb(pal[Tex8(tx)]);
        // The product can pass 32767, as 255 x 250 = 63750 does, so the shift must be logical; the
        // result here is 249.
        if constexpr (scaled)
            s = _mm_srli_pi16(_mm_mullo_pi16(s, a), 8);
        return L::PackSaturated8(_mm_add_pi16(s, L::Dest8(d)));
    });
    _mm_empty();
}

// The light byte in each of the three channel bytes.
inline void SpreadLight(drawspan_s *ds) { ds->lightrgb = uint32_t(ds->light) * 0x010101u; }

}  // namespace

void GetSpans8MMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                  const uint8_t *base, int count)
{
    FillMMX(s, t, sstep, tstep, width, izi, izistep, base, count);
}

void GetSpans32MMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                   const uint32_t *base, int count)
{
    FillMMX(s, t, sstep, tstep, width, izi, izistep, base, count);
}

void psOpaquePalMMX555(drawspan_s *ds)
{
    if (ds->count <= 0)
        return;
    // Overwrites lightrgb in the caller's span, and must come first because the tint routine reads
    // its light from there. Light 0x80 becomes 0x808080.
    SpreadLight(ds);
    psOpaquePalTintMMX555(ds);
}
void psOpaquePalMMX565(drawspan_s *ds)
{
    if (ds->count <= 0)
        return;
    SpreadLight(ds);
    psOpaquePalTintMMX565(ds);
}
void psOpaquePalTintMMX555(drawspan_s *ds) { OpaquePalTint<false>(ds); }
void psOpaquePalTintMMX565(drawspan_s *ds) { OpaquePalTint<true>(ds); }

// Only full light skips the multiply.
void psConstAlphaPalMMX555(drawspan_s *ds)
{
    if (ds->count <= 0)
        return;
    // Multiplying by 255 is not neutral: a channel of 8 gives 2040 >> 10 = 1, while the unlit path
    // gives 8 >> 2 = 2.
    if (ds->light == 255)
        return psConstAlphaPalMMX555NoLight(ds);
    SpreadLight(ds);
    psConstAlphaPalTintMMX555(ds);
}
void psConstAlphaPalMMX565(drawspan_s *ds)
{
    if (ds->count <= 0)
        return;
    if (ds->light == 255)
        return psConstAlphaPalMMX565NoLight(ds);
    SpreadLight(ds);
    psConstAlphaPalTintMMX565(ds);
}
void psConstAlphaPalMMX555NoLight(drawspan_s *ds) { ConstAlphaPal<false, false>(ds); }
void psConstAlphaPalMMX565NoLight(drawspan_s *ds) { ConstAlphaPal<true, false>(ds); }
void psConstAlphaPalTintMMX555(drawspan_s *ds) { ConstAlphaPal<false, true>(ds); }
void psConstAlphaPalTintMMX565(drawspan_s *ds) { ConstAlphaPal<true, true>(ds); }

void psConstAlpha32MMX555(drawspan_s *ds)
{
    if (ds->count <= 0)
        return;
    // Full light also leads to the untinted form, the one that can use the eight-pixel path.
    if (ds->light == 255)
        return psConstAlpha32MMX555NoLight(ds);
    SpreadLight(ds);
    psConstAlpha32TintMMX555(ds);
}
void psConstAlpha32MMX565(drawspan_s *ds)
{
    if (ds->count <= 0)
        return;
    if (ds->light == 255)
        return psConstAlpha32MMX565NoLight(ds);
    SpreadLight(ds);
    psConstAlpha32TintMMX565(ds);
}
void psConstAlpha32MMX555NoLight(drawspan_s *ds) { ConstAlpha32<false, false>(ds); }
void psConstAlpha32MMX565NoLight(drawspan_s *ds) { ConstAlpha32<true, false>(ds); }
void psConstAlpha32TintMMX555(drawspan_s *ds) { ConstAlpha32<false, true>(ds); }
void psConstAlpha32TintMMX565(drawspan_s *ds) { ConstAlpha32<true, true>(ds); }

// Alphas above 250 add the texel unscaled.
void psConstAlphaAddPalMMX555(drawspan_s *ds)
{
    // Neither branch needs a count test here, as AddPal makes its own. Even alpha 255 would dim if
    // scaled: 255 x 255 >> 8 = 254.
    ds->alpha > 250 ? psConstAlphaAddPalMMX555NoAlpha(ds) : AddPal<false, true, SPANDEPTH_DRAW_NEARER_KEEP>(ds);
}
void psConstAlphaAddPalMMX565(drawspan_s *ds)
{
    ds->alpha > 250 ? psConstAlphaAddPalMMX565NoAlpha(ds) : AddPal<true, true, SPANDEPTH_DRAW_NEARER_KEEP>(ds);
}
// Called directly, it adds the full texel whatever ds->alpha holds, even 0.
void psConstAlphaAddPalMMX555NoAlpha(drawspan_s *ds) { AddPal<false, false, SPANDEPTH_DRAW_NEARER_KEEP>(ds); }
void psConstAlphaAddPalMMX565NoAlpha(drawspan_s *ds) { AddPal<true, false, SPANDEPTH_DRAW_NEARER_KEEP>(ds); }

void psConstAlphaAddPalNoDepthMMX555(drawspan_s *ds)
{
    // This depth rule neither reads nor writes the depth buffer, so each pixel of the span is
    // drawn.
    ds->alpha > 250 ? psConstAlphaAddPalNoDepthMMX555NoAlpha(ds) : AddPal<false, true, SPANDEPTH_NONE_KEEP>(ds);
}
void psConstAlphaAddPalNoDepthMMX565(drawspan_s *ds)
{
    ds->alpha > 250 ? psConstAlphaAddPalNoDepthMMX565NoAlpha(ds) : AddPal<true, true, SPANDEPTH_NONE_KEEP>(ds);
}
void psConstAlphaAddPalNoDepthMMX555NoAlpha(drawspan_s *ds) { AddPal<false, false, SPANDEPTH_NONE_KEEP>(ds); }
void psConstAlphaAddPalNoDepthMMX565NoAlpha(drawspan_s *ds) { AddPal<true, false, SPANDEPTH_NONE_KEEP>(ds); }

// The 16-bit routines have no MMX form worth its set-up.
void psConstAlpha16WrapMMX555(drawspan_s *ds) { psConstAlpha16WrapNonMMX555(ds); }
void psConstAlpha16WrapMMX565(drawspan_s *ds) { psConstAlpha16WrapNonMMX565(ds); }
// The span is handed on as it is, with no count test or light spreading here.
void psOpaque16WrapMMX(drawspan_s *ds) { psOpaque16WrapNonMMX(ds); }
