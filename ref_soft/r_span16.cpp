// The plain-integer span set for 5-5-5 and 5-6-5, its texel fills, the
// 16-bit wrapping fill both sets use, the 32-bit translucent walks both sets
// take without the texel list, span lists, and the choice of set behind the
// seven routine pointers. Colours are spread into one word with gaps between
// the fields so one multiply scales all three; the callers' spans are trusted.
#include "r_span_local.h"
#include "rw_local.h"

#include <emmintrin.h>

#include <array>
#include <cstddef>

// Draws runs of pixels on one screen row by reading texels, testing them against the depth buffer
// and blending them in 5-5-5 or 5-6-5 fields. The palette and 16-bit routines go through
// Span_Walk8, which has texel addresses written into the thread's spantexels list and then
// consumes that list from its end, through an eight-pixel shader and a one-pixel shader that must
// agree to the bit. The translucent 32-bit routines first try Walk32Direct, which reports false
// with nothing drawn when a span is out of its range, and then fall back to the list.
// SetupSpanRoutines must run before the routine pointers are used, since they are null until then;
// it also fills the table behind R_Alpha32Floor.
spanroutine_t psOpaquePal, psConstAlphaPal, psConstAlpha32, psConstAlpha16Wrap, psConstAlphaAddPal,
    psConstAlphaAddPalNoDepth, psOpaque16Wrap, psConstAlpha16;
// A fill starts again at entry 0, so a list must be consumed before the same thread fills another.
constinit thread_local spantexel_s spantexels[MAX_SPAN_TEXELS]{};
// A new thread starts out pointing at the frame's counter, which is a plain int increased without
// a lock. A thread that draws alongside others therefore needs its own tally set here first.
constinit thread_local int        *r_pixels_drawn = &rf.PixelsDrawn;

namespace {

// Four entries a step while S, T and the width fit 15 bits over the whole
// span (every model skin and polygon texture): S + T x width from one
// multiply-add, as in the world's span drawer, the same addresses as the
// stepping below. False, with nothing written, outside that range.
static_assert(sizeof(spantexel_s) == 16 && offsetof(spantexel_s, texel) == 0 && offsetof(spantexel_s, izi) == 8,
              "the fast fill writes whole entries");

// Expects count to be at least 1 and no more than MAX_SPAN_TEXELS, which FillPlain sees to before
// calling. It does not count pixels itself, so the count stays right whether it succeeds or the
// caller steps through the span instead.
template <typename T>
bool FillFast(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
              const T *base, int count)
{
    // Positions change linearly, so if the first and last pixel are in range, those between are
    // too. The ends are worked out in 64 bits because a long span with a large step could wrap in
    // 32 and look valid.
    const int64_t send = s + int64_t(sstep) * (count - 1), tend = t + int64_t(tstep) * (count - 1);
    if (s < 0 || t < 0 || send < 0 || tend < 0 || send > INT32_MAX || tend > INT32_MAX || width < 0 || width > 32767)
        return false;
    // The multiply-add works on signed 16-bit halves, which is why S, T and width may not exceed
    // 32767. Here the upper half of the multiplier is 1 and the lower half is the width.
    const __m128i whole = _mm_set1_epi32(int(0xFFFF0000u)), mul = _mm_set1_epi32(0x10000 | width);
    // Shifting the step up by one, two and three lanes and adding the results gives 0, 1, 2 and 3
    // steps, so the four lanes hold the values of four successive pixels.
    auto          lanes = [&](int32_t v, int32_t step) {
        const __m128i st = _mm_set1_epi32(step);
        return _mm_add_epi32(_mm_set1_epi32(v),
                                      _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(st, 4), _mm_slli_si128(st, 8)),
                                                    _mm_slli_si128(st, 12)));
    };
    __m128i       sv = lanes(s, sstep), tv = lanes(t, tstep), zv = lanes(izi, izistep);
    // Multiplied as unsigned so that a large step wraps instead of overflowing a signed integer.
    const __m128i s4 = _mm_set1_epi32(int(uint32_t(sstep) * 4)), t4 = _mm_set1_epi32(int(uint32_t(tstep) * 4));
    const __m128i z4 = _mm_set1_epi32(int(uint32_t(izistep) * 4));
    const __m128i at = _mm_set1_epi64x(int64_t(reinterpret_cast<intptr_t>(base)));
    // Turns a texel index into a byte offset: a shift of 2 for 32-bit texels, 1 for 16-bit ones
    // and 0 for 8-bit ones.
    constexpr int shift = sizeof(T) == 4 ? 2 : sizeof(T) == 2 ? 1 : 0;
    int           i = 0;
    for (; i + 4 <= count; i += 4) {
        // Puts the whole part of S in the upper half of the lane and that of T in the lower, so
        // the multiply-add yields S x 1 + T x width. With S = 5, T = 3 and width 64 that is 5 +
        // 192 = 197.
        const __m128i idx = _mm_madd_epi16(_mm_or_si128(_mm_and_si128(sv, whole), _mm_srli_epi32(tv, 16)), mul);
        const __m128i zero = _mm_setzero_si128();
        // The largest index, 32767 + 32767 x 32767, is still below 2^31, so widening with zeros to
        // 64 bits is correct and no sign extension is needed.
        const __m128i p01 = _mm_add_epi64(at, _mm_slli_epi64(_mm_unpacklo_epi32(idx, zero), shift));
        const __m128i p23 = _mm_add_epi64(at, _mm_slli_epi64(_mm_unpackhi_epi32(idx, zero), shift));
        // Each depth is doubled to fill the upper eight bytes of an entry: the first copy lands in
        // izi and the second in the padding after it.
        const __m128i z01 = _mm_unpacklo_epi32(zv, zv), z23 = _mm_unpackhi_epi32(zv, zv);
        auto         *out = reinterpret_cast<__m128i *>(spantexels + i);
        _mm_storeu_si128(out, _mm_unpacklo_epi64(p01, z01));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi64(p01, z01));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi64(p23, z23));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi64(p23, z23));
        sv = _mm_add_epi32(sv, s4);
        tv = _mm_add_epi32(tv, t4);
        zv = _mm_add_epi32(zv, z4);
    }
    // Up to three entries are left. Their positions are computed from the start of the span, in 64
    // bits, rather than taken from the lanes.
    for (; i < count; i++) {
        const int32_t si = int32_t(s + int64_t(sstep) * i), ti = int32_t(t + int64_t(tstep) * i);
        spantexels[i] = {base + ((si >> 16) + (ti >> 16) * intptr_t(width)), Span_Advance(izi, izistep, i)};
    }
    return true;
}

// Whole-texel steps chosen by the carry out of t's fraction, and one texel
// more on the carry out of s's, so no multiply is needed per pixel.
template <typename T>
void FillPlain(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
               const T *base, int count)
{
    // Entries past the end of the list are dropped, so a caller with a longer span has to ask for
    // it in pieces, as Span_Walk8 does.
    count = std::min(count, MAX_SPAN_TEXELS);
    if (count <= 0)
        return;
    *r_pixels_drawn += count;
    // The pixels have been counted by this point, so neither way of filling may count them again.
    if (FillFast(s, t, sstep, tstep, width, izi, izistep, base, count))
        return;
    // The right shift rounds towards minus infinity, so the fraction left over is never negative
    // and a carry can only add. A tstep of -0.25 splits into -1 row and a fraction of 0.75: from t
    // = 0.5 the fractions sum to 1.25, the carry picks rowstep, and the walk stays on its row at
    // 0.25.
    const intptr_t step = intptr_t(tstep >> 16) * width + (sstep >> 16);
    const intptr_t rowstep = step + width;
    const uint32_t sfstep = uint32_t(sstep) & 0xFFFF, tfstep = uint32_t(tstep) & 0xFFFF;
    // Depth is kept unsigned so that stepping past the ends of the 32-bit range wraps without
    // undefined behaviour.
    uint32_t       sfrac = uint32_t(s) & 0xFFFF, tfrac = uint32_t(t) & 0xFFFF, z = uint32_t(izi);
    intptr_t       at = intptr_t(s >> 16) + intptr_t(t >> 16) * width;
    for (int i = 0; i < count; i++) {
        spantexels[i] = {base + at, int32_t(z)};
        z += uint32_t(izistep);
        sfrac += sfstep;
        tfrac += tfstep;
        // The carry has to be read before the fractions are masked below, or a crossing into the
        // next row or column would be lost.
        at += (tfrac >> 16) ? rowstep : step;
        at += sfrac >> 16;
        sfrac &= 0xFFFF;
        tfrac &= 0xFFFF;
    }
}

// Red at bit 0, green at 10, blue at 20 (5-5-5) or 21 (5-6-5).
template <bool k565> struct spread_s {
    using layout = spanlayout_s<k565>;
    // Light multiplies a field by up to 31. A 5-bit field then reaches 961 and fits the 10 bits to
    // the next field, but 6-bit green reaches 1953 and needs 11, so blue sits one bit higher in
    // 5-6-5.
    static constexpr int      blu_pos = k565 ? 21 : 20;
    static constexpr uint32_t mask = k565 ? 0x3E0FC1F : 0x1F07C1F;
    static constexpr uint32_t bias = k565 ? 0x4010020 : 0x2008020;  // 32 a field (64 for 6-bit green)
    // The bit just above green and the one just above blue, where a sum of two fields shows that
    // it overflowed. Red's is bit 5 in both layouts.
    static constexpr int      grn_carry = k565 ? 16 : 15, blu_carry = k565 ? 26 : 25;
    // Every field all ones, by which fields overflowed: red 1, green 2, blue 4.
    static constexpr std::array<uint16_t, 8> saturate =
        k565 ? std::array<uint16_t, 8>{0x0000, 0xF800, 0x07E0, 0xFFE0, 0x001F, 0xF81F, 0x07FF, 0xFFFF}
             : std::array<uint16_t, 8>{0x0000, 0x7C00, 0x03E0, 0x7FE0, 0x001F, 0x7C1F, 0x03FF, 0x7FFF};

    // Keeps the top bits of each 8-bit channel. For 0xFF8040 red becomes 31 and blue 8, while
    // green 0x80 becomes 16 with five bits or 32 with six.
    static uint32_t Colour(uint32_t c)
    {
        return (c >> 19 & 0x1F) | (c >> (16 - layout::grn_bits) & layout::grn_max) << 10 | (c >> 3 & 0x1F) << blu_pos;
    }
    static uint32_t Pixel(uint32_t p)
    {
        return (p >> layout::red_pos & 0x1F) | (p >> 5 & layout::grn_max) << 10 | (p & 0x1F) << blu_pos;
    }
    // Masks each field, so fraction bits or a carry above a field do not reach the pixel.
    // AddSaturated depends on that.
    static uint16_t Pack(uint32_t w)
    {
        return uint16_t((w & 0x1F) << layout::red_pos | (w >> 10 & layout::grn_max) << 5 | (w >> blu_pos & 0x1F));
    }
    // The level is cut to 0..31 and divides by 32, so even level 255 scales by 31/32 and turns a
    // field of 31 into 30. That is why several routines switch to an unlit form near full light.
    static uint32_t Lit(uint32_t w, int level) { return (w * uint32_t(level >> 3) >> 5) & mask; }
    // (s a + d (16 - a)) / 16 a field; the bias keeps s - d from borrowing across fields.
    static uint32_t Mix(uint32_t s, uint32_t d, uint32_t a)
    {
        // The a x bias taken off at the end cancels the bias added at the start, leaving s a + d
        // (16 - a) in each field. With s = 31, d = 0 and a = 8 that is 248, and the shift makes it
        // 15. The mask drops the fraction bits that slid down from the field above.
        return (((s - d + bias) * a + 16 * d - a * bias) >> 4) & mask;
    }
    static uint16_t AddSaturated(uint32_t s, uint32_t d)
    {
        // Two reds of 20 add up to 40, which sets bit 5. Pack keeps the low five bits, 8, and the
        // table entry ORs in all ones, giving 31. Fields that did not overflow are left as they
        // were added.
        const uint32_t sum = s + d;
        const uint32_t over = (sum >> 5 & 1) | (sum >> grn_carry & 1) << 1 | (sum >> blu_carry & 1) << 2;
        return Pack(sum) | saturate[over];
    }
};

// Eight pixels at a time: each field of the spread-word formulas in its own
// 16-bit lane. The bits are the same, since in the spread word no field's
// product ever reaches the next field either.
template <bool k565> struct lanes_s {
    using layout = spanlayout_s<k565>;
    // Eight pixels split by channel, a 16-bit lane for each pixel.
    struct rgb_s {
        __m128i r, g, b;
    };
    // Applies one lane operation to the three channels, so that a formula is written once for red,
    // green and blue.
    template <typename F> static rgb_s Each(const rgb_s &x, F &&f) { return {f(x.r), f(x.g), f(x.b)}; }
    template <typename F> static rgb_s Each(const rgb_s &x, const rgb_s &y, F &&f)
    {
        return {f(x.r, y.r), f(x.g, y.g), f(x.b, y.b)};
    }
    // Two sets of four colours: the top bits of each channel.
    static rgb_s Colour(__m128i c0, __m128i c1)
    {
        // Fields are at most 63 here, so the signed saturating pack merely narrows them and puts
        // c0's four pixels before c1's.
        auto field = [&](int shift, int mask) {
            const __m128i m = _mm_set1_epi32(mask);
            return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(c0, shift), m),
                                   _mm_and_si128(_mm_srli_epi32(c1, shift), m));
        };
        return {field(19, 0x1F), field(16 - layout::grn_bits, int(layout::grn_max)), field(3, 0x1F)};
    }
    static rgb_s Pixel(__m128i p)
    {
        return {_mm_and_si128(_mm_srli_epi16(p, layout::red_pos), _mm_set1_epi16(0x1F)),
                _mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16(short(layout::grn_max))),
                _mm_and_si128(p, _mm_set1_epi16(0x1F))};
    }
    // Unlike the one in spread_s this does not mask, so each lane must already fit its field. Lit,
    // Mix and AddSaturated keep to that: they give no value above the field's maximum.
    static __m128i Pack(const rgb_s &v)
    {
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(v.r, layout::red_pos), _mm_slli_epi16(v.g, 5)), v.b);
    }
    static rgb_s Lit(const rgb_s &v, int level)
    {
        const __m128i l = _mm_set1_epi16(short(level >> 3));
        return Each(v, [&](__m128i f) { return _mm_srli_epi16(_mm_mullo_epi16(f, l), 5); });
    }
    // (s a + d (16 - a)) >> 4, a from 0 to 16 a lane.
    static rgb_s Mix(const rgb_s &s, const rgb_s &d, __m128i a)
    {
        // The two weights add up to 16, so a lane holds at most 63 x 16 = 1008 before the shift
        // and a result never exceeds the larger of its inputs.
        const __m128i na = _mm_sub_epi16(_mm_set1_epi16(16), a);
        return Each(s, d, [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(y, na)), 4);
        });
    }
    static rgb_s AddSaturated(const rgb_s &s, const rgb_s &d)
    {
        // Taking the minimum with the field's maximum gives the same result as the carry test and
        // table in spread_s: 20 + 20 becomes 31 either way.
        const __m128i m5 = _mm_set1_epi16(0x1F), mg = _mm_set1_epi16(short(layout::grn_max));
        return {_mm_min_epi16(_mm_add_epi16(s.r, d.r), m5), _mm_min_epi16(_mm_add_epi16(s.g, d.g), mg),
                _mm_min_epi16(_mm_add_epi16(s.b, d.b), m5)};
    }
};

// The 32-bit words of eight list entries' texels: through the palette for
// 8-bit texels, as they are for 32-bit ones.
inline void Gather8(const spantexel_s *e, const uint32_t *pal, __m128i &c0, __m128i &c1)
{
    // The texels lie at unrelated addresses, so they are read one at a time. Lane k comes from
    // entry k, which keeps the colours in line with the destination pixels.
    auto at = [&](int k) { return int(pal[*static_cast<const uint8_t *>(e[k].texel)]); };
    c0 = _mm_setr_epi32(at(0), at(1), at(2), at(3));
    c1 = _mm_setr_epi32(at(4), at(5), at(6), at(7));
}
inline void Gather32(const spantexel_s *e, __m128i &c0, __m128i &c1)
{
    auto at = [&](int k) { return int(*static_cast<const uint32_t *>(e[k].texel)); };
    c0 = _mm_setr_epi32(at(0), at(1), at(2), at(3));
    c1 = _mm_setr_epi32(at(4), at(5), at(6), at(7));
}
inline __m128i Gather16(const spantexel_s *e)
{
    // The cast to short keeps the bits of the pixel. Its sign has no meaning here.
    auto at = [&](int k) { return short(*static_cast<const uint16_t *>(e[k].texel)); };
    return _mm_setr_epi16(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
}

// Span_Walk with eight pixels a step from the end of the list: the depth
// rule as a lane mask, the pixels that fail it written back as they were.
// shade8(entries, destination pixels) gives eight new pixels; the first
// count % 8 pixels go through shade, one at a time.
template <spandepth_e rule, typename Shade8, typename Shade>
void Span_Walk8(drawspan_s *ds, spanfill_e fill, Shade8 &&shade8, Shade &&shade)
{
    // Long spans are drawn in pieces that fit the list: 5000 pixels go as 2048, 2048 and 904. A
    // count of zero or less draws nothing.
    for (int first = 0; first < ds->count; first += MAX_SPAN_TEXELS) {
        const int n = std::min(ds->count - first, MAX_SPAN_TEXELS);
        Span_Fill(ds, fill, first, n);
        uint16_t *dest = ds->dest + first;
        int16_t  *zdest = ds->zdest + first;
        // the entries' depth values, izi + i izistep, made here rather than loaded
        const __m128i zstep = _mm_set1_epi32(ds->izistep), zstep4 = _mm_slli_epi32(zstep, 2);
        // Lanes of 0, 1, 2 and 3 depth steps, added to the depth of a group's first pixel.
        const __m128i zramp = _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(zstep, 4), _mm_slli_si128(zstep, 8)),
                                            _mm_slli_si128(zstep, 12));
        // With 21 pixels the groups start at 13 and 5, and pixels 4 to 0 are left for the single
        // loop. Fewer than eight pixels skip this loop altogether.
        int           i = n - 8;
        for (; i >= 0; i -= 8) {
            const spantexel_s *e = spantexels + i;
            // The mask starts with every lane passing, which is what the two rules without a depth
            // test need.
            __m128i            z = _mm_setzero_si128(), zbuf = z, pass = _mm_set1_epi16(-1);
            if constexpr (rule != SPANDEPTH_NONE_KEEP) {
                // Advances from the start of the whole span, hence first + i and not i alone. The
                // second and later pieces would otherwise restart at the span's first depth.
                const __m128i z0 = _mm_add_epi32(_mm_set1_epi32(Span_Advance(ds->izi, ds->izistep, first + i)), zramp);
                const __m128i z1 = _mm_add_epi32(z0, zstep4);
                // After the arithmetic shift the values already fit 16 signed bits, so this pack
                // cannot saturate and matches the truncation in the single-pixel loop.
                z = _mm_packs_epi32(_mm_srai_epi32(z0, 16), _mm_srai_epi32(z1, 16));
            }
            if constexpr (rule == SPANDEPTH_DRAW_NOT_FARTHER_STORE || rule == SPANDEPTH_DRAW_NEARER_KEEP) {
                zbuf = _mm_loadu_si128(reinterpret_cast<const __m128i *>(zdest + i));
                // Larger is nearer, so the strict rule asks for z > zbuf. The other rule inverts
                // zbuf > z, which lets equal depths pass.
                pass = rule == SPANDEPTH_DRAW_NEARER_KEEP ? _mm_cmpgt_epi16(z, zbuf)
                                                          : _mm_xor_si128(_mm_cmpgt_epi16(zbuf, z), pass);
                // Skips the texel reads and blending for a group that is wholly hidden. With the
                // rules that do not test, this is compiled out.
                if (_mm_movemask_epi8(pass) == 0)
                    continue;
            }
            auto         *out = reinterpret_cast<__m128i *>(dest + i);
            const __m128i d = _mm_loadu_si128(out);
            const __m128i p = shade8(e, d);
            // Takes the new pixel where the mask is set and the old one elsewhere. The eight
            // pixels are written back as a whole, so nothing else may be changing the hidden ones
            // meanwhile.
            _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(pass, p), _mm_andnot_si128(pass, d)));
            if constexpr (rule == SPANDEPTH_DRAW_NOT_FARTHER_STORE)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(zdest + i),
                                 _mm_or_si128(_mm_and_si128(pass, z), _mm_andnot_si128(pass, zbuf)));
            else if constexpr (rule == SPANDEPTH_NONE_STORE)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(zdest + i), z);
        }
        // The loop above leaves i between -8 and -1. Adding 7 gives the last pixel not yet drawn,
        // or -1 when the count was a multiple of eight.
        for (i += 7; i >= 0; i--) {
            const spantexel_s &e = spantexels[i];
            // The upper half of the fixed-point depth, read as signed like the depth buffer.
            const auto         zi = int16_t(uint16_t(uint32_t(e.izi) >> 16));
            if constexpr (rule == SPANDEPTH_DRAW_NOT_FARTHER_STORE) {
                if (zi < zdest[i])
                    continue;
                // Written before the pixel is shaded, which is harmless because shade sees the
                // texel and the old colour but no depth.
                zdest[i] = zi;
            } else if constexpr (rule == SPANDEPTH_DRAW_NEARER_KEEP) {
                if (zi <= zdest[i])
                    continue;
            } else if constexpr (rule == SPANDEPTH_NONE_STORE) {
                zdest[i] = zi;
            }
            dest[i] = shade(e.texel, dest[i]);
        }
    }
}

inline uint8_t  Tex8(const void *t) { return *static_cast<const uint8_t *>(t); }
inline uint32_t Tex32(const void *t) { return *static_cast<const uint32_t *>(t); }
inline uint16_t Tex16(const void *t) { return *static_cast<const uint16_t *>(t); }

// Pixels at equal depth are drawn and depth is stored, so a later surface at the same depth
// replaces this one. Light is applied at every level, with no unlit form for full light.
template <bool k565> void OpaquePal(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t *pal = ds->palette;
    const int       level = ds->light;
    using V = lanes_s<k565>;
    Span_Walk8<SPANDEPTH_DRAW_NOT_FARTHER_STORE>(
        ds, SPANFILL_8_PLAIN,
        [=](const spantexel_s *e, __m128i) {
            __m128i c0, c1;
            Gather8(e, pal, c0, c1);
            return V::Pack(V::Lit(V::Colour(c0, c1), level));
        },
        [=](const void *tx, uint16_t) { return P::Pack(P::Lit(P::Colour(pal[Tex8(tx)]), level)); });
}

// The span alpha is cut to sixteenths, 0 to 15: 128 gives 8, an even mix, and 255 gives 15, which
// still leaves a sixteenth of the destination. Depth is tested but not written, so later
// translucent spans still blend over this one.
template <bool k565, bool lit> void ConstAlphaPal(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t *pal = ds->palette;
    const int       level = ds->light;
    const uint32_t  a = ds->alpha >> 4;
    using V = lanes_s<k565>;
    const __m128i a8 = _mm_set1_epi16(short(a));
    Span_Walk8<SPANDEPTH_DRAW_NEARER_KEEP>(
        ds, SPANFILL_8_PLAIN,
        [=](const spantexel_s *e, __m128i d) {
            __m128i c0, c1;
            Gather8(e, pal, c0, c1);
            typename V::rgb_s s = V::Colour(c0, c1);
            if constexpr (lit)
                s = V::Lit(s, level);
            return V::Pack(V::Mix(s, V::Pixel(d), a8));
        },
        [=](const void *tx, uint16_t d) {
            uint32_t s = P::Colour(pal[Tex8(tx)]);
            if constexpr (lit)
                s = P::Lit(s, level);
            return P::Pack(P::Mix(s, P::Pixel(d), a));
        });
}

// Four lanes of v, v + step, v + 2 step and v + 3 step.
inline __m128i Ramp(int32_t v, int32_t step)
{
    const __m128i st = _mm_set1_epi32(step);
    return _mm_add_epi32(_mm_set1_epi32(v), _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(st, 4), _mm_slli_si128(st, 8)),
                                                          _mm_slli_si128(st, 12)));
}

// A 32-bit translucent walk without the texel list, where FillFast's
// addressing holds over the whole span: each group of eight makes its texel
// addresses and depths in lanes, so the pixels are the list walk's.
// shade(texels 0-3, texels 4-7, destination pixels) gives eight new pixels.
// A group in which nothing is nearer is left alone. The last pixels are a
// group that overlaps the one before it, its pixels already drawn held out;
// a span shorter than a group is drawn in a copy, its spare lanes never
// nearer and reading the first texel.
template <typename Shade> __attribute__((always_inline)) inline bool Walk32Direct(drawspan_s *ds, Shade &&shade)
{
    // Must be at least 1. ConstAlpha32 and R_DrawSpanList turn away smaller counts before they get
    // here.
    const int     count = ds->count;
    const int32_t s = ds->s, t = ds->t, sstep = ds->sstep, tstep = ds->tstep, width = ds->texwidth;
    const int64_t send = s + int64_t(sstep) * (count - 1), tend = t + int64_t(tstep) * (count - 1);
    // The same range test as in FillFast. It comes before any pixel is drawn or counted, so on
    // false the caller can hand the whole span to another routine without counting it twice.
    if (s < 0 || t < 0 || send < 0 || tend < 0 || send > INT32_MAX || tend > INT32_MAX || width < 0 || width > 32767)
        return false;
    *r_pixels_drawn += count;
    const uint32_t *tex = ds->tex32;
    const __m128i   whole = _mm_set1_epi32(int(0xFFFF0000u)), mul = _mm_set1_epi32(0x10000 | width);
    const __m128i   all = _mm_set1_epi32(-1);
    const __m128i   s4 = _mm_set1_epi32(int(uint32_t(sstep) * 4)), t4 = _mm_set1_epi32(int(uint32_t(tstep) * 4));
    const __m128i   z4 = _mm_set1_epi32(int(uint32_t(ds->izistep) * 4));
    const __m128i   lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);

    // Pixels j .. j + 7 into dest and zdest (which start at pixel j) from
    // lanes s0, t0, z0 (pixels j .. j + 3), the lanes `keep` holds; `used`
    // lanes of addresses (all but a short span's spare).
    auto group = [&](__m128i s0, __m128i t0, __m128i z0, uint16_t *dest, const int16_t *zdest, __m128i keep,
                     __m128i used0, __m128i used1) {
        const __m128i s1 = _mm_add_epi32(s0, s4), t1 = _mm_add_epi32(t0, t4), z1 = _mm_add_epi32(z0, z4);
        const __m128i z = _mm_packs_epi32(_mm_srai_epi32(z0, 16), _mm_srai_epi32(z1, 16));
        __m128i       pass = _mm_cmpgt_epi16(z, _mm_loadu_si128(reinterpret_cast<const __m128i *>(zdest)));
        pass = _mm_and_si128(pass, keep);
        // Leaves before the texels are read, so a hidden group costs no more than its depth test.
        if (_mm_movemask_epi8(pass) == 0)
            return;
        alignas(16) int32_t at[8];
        // The address formula of FillFast, with lanes not in use forced to index 0 so that they
        // read the first texel instead of one past the span's walk.
        _mm_store_si128(
            reinterpret_cast<__m128i *>(at),
            _mm_and_si128(used0, _mm_madd_epi16(_mm_or_si128(_mm_and_si128(s0, whole), _mm_srli_epi32(t0, 16)), mul)));
        _mm_store_si128(
            reinterpret_cast<__m128i *>(at + 4),
            _mm_and_si128(used1, _mm_madd_epi16(_mm_or_si128(_mm_and_si128(s1, whole), _mm_srli_epi32(t1, 16)), mul)));
        const __m128i c0 = _mm_setr_epi32(int(tex[at[0]]), int(tex[at[1]]), int(tex[at[2]]), int(tex[at[3]]));
        const __m128i c1 = _mm_setr_epi32(int(tex[at[4]]), int(tex[at[5]]), int(tex[at[6]]), int(tex[at[7]]));
        auto         *out = reinterpret_cast<__m128i *>(dest);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i p = shade(c0, c1, d);
        // Depth is not stored, so the depth test cannot tell a pixel already blended from a fresh
        // one. Lanes that must not be blended twice have to be held out by `keep`.
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(pass, p), _mm_andnot_si128(pass, d)));
    };
    // Recomputes the lanes for any pixel j from the start of the span. The overlapping last group
    // needs this, as it starts before the point the loop has reached.
    auto at = [&](int j, __m128i &s0, __m128i &t0, __m128i &z0) {
        s0 = Ramp(Span_Advance(s, sstep, j), sstep);
        t0 = Ramp(Span_Advance(t, tstep, j), tstep);
        z0 = Ramp(Span_Advance(ds->izi, ds->izistep, j), ds->izistep);
    };

    __m128i s0, t0, z0;
    at(0, s0, t0, z0);
    const __m128i s8 = _mm_add_epi32(s4, s4), t8 = _mm_add_epi32(t4, t4), z8 = _mm_add_epi32(z4, z4);
    int           i = 0;
    for (; i + 8 <= count; i += 8) {
        group(s0, t0, z0, ds->dest + i, ds->zdest + i, all, all, all);
        s0 = _mm_add_epi32(s0, s8), t0 = _mm_add_epi32(t0, t8), z0 = _mm_add_epi32(z0, z8);
    }
    if (i == count)
        return true;
    if (count >= 8) {
        at(count - 8, s0, t0, z0);
        // For 21 pixels the loop stops at i = 16 and this group starts at 13. Lanes above 16 - 13
        // - 1 = 2 are kept, that is lanes 3 to 7, or pixels 16 to 20.
        const __m128i keep = _mm_cmpgt_epi16(lane, _mm_set1_epi16(short(i - (count - 8) - 1)));
        group(s0, t0, z0, ds->dest + count - 8, ds->zdest + count - 8, keep, all, all);
        return true;
    }
    // Working in a copy means that nothing past the end of a short span is read or written in the
    // frame or depth buffer.
    alignas(16) uint16_t dest[8] = {};
    // No 16-bit depth is greater than 32767, so the spare lanes fail the strict test whatever
    // their stepped depth comes to.
    alignas(16) int16_t  zdest[8] = {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
    std::copy(ds->dest, ds->dest + count, dest);
    std::copy(ds->zdest, ds->zdest + count, zdest);
    const __m128i n = _mm_set1_epi32(count), l0 = _mm_setr_epi32(0, 1, 2, 3), l1 = _mm_setr_epi32(4, 5, 6, 7);
    // Lane k holds a real pixel when count > k, so for a count of 3 the first mask covers lanes 0
    // to 2 and the second is empty.
    group(s0, t0, z0, dest, zdest, all, _mm_cmpgt_epi32(n, l0), _mm_cmpgt_epi32(n, l1));
    // Colours alone go back, since the depth values were not changed.
    std::copy(dest, dest + count, ds->dest);
    return true;
}

// The plain set's blend: sixteenths of the span alpha times the texel's.
template <bool k565, bool lit>
__attribute__((always_inline)) inline bool ConstAlpha32Direct(drawspan_s *ds, int level, uint32_t a16)
{
    using V = lanes_s<k565>;
    const __m128i a8 = _mm_set1_epi16(short(a16));
    return Walk32Direct(ds, [&](__m128i c0, __m128i c1, __m128i d) {
        const __m128i     ta = _mm_packs_epi32(_mm_srli_epi32(c0, 24), _mm_srli_epi32(c1, 24));
        // Gives a weight of 0 to 14. Texel alpha 128 with a span alpha of 8 sixteenths is 1024 >>
        // 8 = 4, a quarter; texel alpha 255 with 15 sixteenths gives 14, so some of the
        // destination shows through even at full alpha.
        const __m128i     w = _mm_srli_epi16(_mm_mullo_epi16(ta, a8), 8);
        typename V::rgb_s c = V::Colour(c0, c1);
        if constexpr (lit)
            c = V::Lit(c, level);
        return V::Pack(V::Mix(c, V::Pixel(d), w));
    });
}

// The MMX set's blend at full light, eight pixels a step in the same lane
// arithmetic: each field in 6 bits, D + ((S - D) x a >> 8) with a the
// texel's alpha times the span's in 256ths.
template <bool k565> __attribute__((always_inline)) inline bool ConstAlpha32SixthsDirect(drawspan_s *ds)
{
    using layout = spanlayout_s<k565>;
    // The bits green must gain to reach six: one in 5-5-5, none in 5-6-5. Red and blue gain one in
    // both layouts.
    constexpr int gup = 6 - layout::grn_bits;
    const __m128i alpha = _mm_set1_epi16(short(ds->alpha)), five = _mm_set1_epi16(0x1F);
    const __m128i gmax = _mm_set1_epi16(short(layout::grn_max)), byte = _mm_set1_epi32(0xFF);
    return Walk32Direct(ds, [&](__m128i c0, __m128i c1, __m128i d) {
        // Takes one 8-bit channel from the eight texels and drops its two low bits, leaving 0 to
        // 63.
        auto field = [&](int shift) {
            return _mm_srli_epi16(_mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(c0, shift), byte),
                                                  _mm_and_si128(_mm_srli_epi32(c1, shift), byte)),
                                  2);
        };
        const __m128i ta = _mm_packs_epi32(_mm_srli_epi32(c0, 24), _mm_srli_epi32(c1, 24));
        // The product can reach 65025, which fits 16 bits only as unsigned, so the shift must be
        // the logical one.
        const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(ta, alpha), 8);
        // The difference lies in -63..63 and the weight is at most 254, so the product fits a
        // signed lane. The arithmetic shift keeps its sign: from 62 towards 0 at weight 128, -7936
        // >> 8 is -31, which gives 31.
        auto          mix = [&](__m128i src, __m128i dst) {
            return _mm_add_epi16(dst, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(src, dst), a), 8));
        };
        const __m128i b = mix(field(0), _mm_slli_epi16(_mm_and_si128(d, five), 1));
        const __m128i g = mix(field(8), _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(d, 5), gmax), gup));
        const __m128i r = mix(field(16), _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(d, layout::red_pos), five), 1));
        // Brings the six-bit results back to the layout's field widths. In 5-5-5 the spare top bit
        // of the pixel comes out clear.
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(r, 1), five), layout::red_pos),
                                         _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(g, gup), gmax), 5)),
                            _mm_and_si128(_mm_srli_epi16(b, 1), five));
    });
}

template <bool k565, bool lit> void ConstAlpha32(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const int      level = ds->light;
    const uint32_t a16 = ds->alpha >> 4;
    // The list walk below is reached when the span leaves the direct walk's range. It uses the
    // same weights and formulas, so which one drew a span cannot be seen in the picture.
    if (ConstAlpha32Direct<k565, lit>(ds, level, a16))
        return;
    using V = lanes_s<k565>;
    const __m128i a8 = _mm_set1_epi16(short(a16));
    Span_Walk8<SPANDEPTH_DRAW_NEARER_KEEP>(
        ds, SPANFILL_32_PLAIN,
        [=](const spantexel_s *e, __m128i d) {
            __m128i c0, c1;
            Gather32(e, c0, c1);
            typename V::rgb_s s = V::Colour(c0, c1);
            if constexpr (lit)
                s = V::Lit(s, level);
            const __m128i ta = _mm_packs_epi32(_mm_srli_epi32(c0, 24), _mm_srli_epi32(c1, 24));
            return V::Pack(V::Mix(s, V::Pixel(d), _mm_srli_epi16(_mm_mullo_epi16(ta, a8), 8)));
        },
        [=](const void *tx, uint16_t d) {
            const uint32_t c = Tex32(tx);
            uint32_t       s = P::Colour(c);
            if constexpr (lit)
                s = P::Lit(s, level);
            // The product is taken before the shift, the same order as in the lanes above.
            // Shifting first would turn small weights into 0.
            return P::Pack(P::Mix(s, P::Pixel(d), (c >> 24) * a16 >> 8));
        });
}

// Adds the texel to the destination and clamps each field. The span alpha takes the place of a
// light level in Lit, so 128 adds half of the texel and 1 to 7 add nothing. A scaled span of alpha
// 0 returns before any list is filled.
template <bool k565, bool scaled, spandepth_e rule> void AddPal(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0 || (scaled && ds->alpha == 0))
        return;
    const uint32_t *pal = ds->palette;
    const int       a = ds->alpha;
    using V = lanes_s<k565>;
    Span_Walk8<rule>(
        ds, SPANFILL_8_PLAIN,
        [=](const spantexel_s *e, __m128i d) {
            __m128i c0, c1;
            Gather8(e, pal, c0, c1);
            typename V::rgb_s s = V::Colour(c0, c1);
            if constexpr (scaled)
                s = V::Lit(s, a);
            return V::Pack(V::AddSaturated(s, V::Pixel(d)));
        },
        [=](const void *tx, uint16_t d) {
            uint32_t s = P::Colour(pal[Tex8(tx)]);
            if constexpr (scaled)
                s = P::Lit(s, a);
            return P::AddSaturated(s, P::Pixel(d));
        });
}

// Texels are already in the screen's layout, so they are split by Pixel like the destination and
// take no light. Alpha works in sixteenths, as in ConstAlphaPal.
template <bool k565> void ConstAlpha16Wrap(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t a = ds->alpha >> 4;
    using V = lanes_s<k565>;
    const __m128i a8 = _mm_set1_epi16(short(a));
    Span_Walk8<SPANDEPTH_DRAW_NEARER_KEEP>(
        ds, SPANFILL_16_WRAP,
        [=](const spantexel_s *e, __m128i d) { return V::Pack(V::Mix(V::Pixel(Gather16(e)), V::Pixel(d), a8)); },
        [=](const void *tx, uint16_t d) { return P::Pack(P::Mix(P::Pixel(Tex16(tx)), P::Pixel(d), a)); });
}

// Differs from the wrapping form in its fill alone: rows are texwidth texels apart and positions
// are not masked, so the span must stay inside its block.
template <bool k565> void ConstAlpha16(drawspan_s *ds)
{
    using P = spread_s<k565>;
    if (ds->count <= 0)
        return;
    const uint32_t a = ds->alpha >> 4;
    using V = lanes_s<k565>;
    const __m128i a8 = _mm_set1_epi16(short(a));
    Span_Walk8<SPANDEPTH_DRAW_NEARER_KEEP>(
        ds, SPANFILL_16_PLAIN,
        [=](const spantexel_s *e, __m128i d) { return V::Pack(V::Mix(V::Pixel(Gather16(e)), V::Pixel(d), a8)); },
        [=](const void *tx, uint16_t d) { return P::Pack(P::Mix(P::Pixel(Tex16(tx)), P::Pixel(d), a)); });
}

// The rows of kSpanSets are filled by position and the members share one type, so swapping two
// entries would still compile. Keep the order here and there the same.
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

// The base pointer's type selects the texel size in FillPlain, here one byte. The 32-bit and
// 16-bit fills below differ in that alone.
void GetSpans8NonMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                     const uint8_t *base, int count)
{
    FillPlain(s, t, sstep, tstep, width, izi, izistep, base, count);
}

void GetSpans32NonMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                      const uint32_t *base, int count)
{
    FillPlain(s, t, sstep, tstep, width, izi, izistep, base, count);
}

void GetSpans16NonMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                      const uint16_t *base, int count)
{
    FillPlain(s, t, sstep, tstep, width, izi, izistep, base, count);
}

// The width is ignored because the texture is 128 texels on a side.
void GetSpans16WrapNonMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t, int32_t izi, int32_t izistep,
                          const uint16_t *base, int count)
{
    count = std::min(count, MAX_SPAN_TEXELS);
    if (count <= 0)
        return;
    *r_pixels_drawn += count;
    uint32_t si = uint32_t(s), ti = uint32_t(t), z = uint32_t(izi);
    for (int i = 0; i < count; i++) {
        const int32_t S = int32_t(si) >> 16, T = int32_t(ti) >> 16;
        // Masking with 127 wraps negative positions correctly too. S = 130 and T = -1 become 2 and
        // 127, which is entry 127 x 128 + 2 = 16258.
        spantexels[i] = {base + ((T & 127) << 7 | (S & 127)), int32_t(z)};
        si += uint32_t(sstep);
        ti += uint32_t(tstep);
        z += uint32_t(izistep);
    }
}

void psOpaquePalNonMMX555(drawspan_s *ds) { OpaquePal<false>(ds); }
void psOpaquePalNonMMX565(drawspan_s *ds) { OpaquePal<true>(ds); }

// Lights above 240 are taken as full light.
void psConstAlphaPalNonMMX555(drawspan_s *ds)
{
    // Level 240 scales a field of 31 down to 29, while 241 and up leave it at 31 and save the
    // multiply.
    ds->light > 240 ? psConstAlphaPalNonMMX555NoLight(ds) : ConstAlphaPal<false, true>(ds);
}
void psConstAlphaPalNonMMX565(drawspan_s *ds)
{
    ds->light > 240 ? psConstAlphaPalNonMMX565NoLight(ds) : ConstAlphaPal<true, true>(ds);
}
void psConstAlphaPalNonMMX555NoLight(drawspan_s *ds) { ConstAlphaPal<false, false>(ds); }
void psConstAlphaPalNonMMX565NoLight(drawspan_s *ds) { ConstAlphaPal<true, false>(ds); }

void psConstAlpha32NonMMX555(drawspan_s *ds)
{
    ds->light > 240 ? psConstAlpha32NonMMX555NoLight(ds) : ConstAlpha32<false, true>(ds);
}
void psConstAlpha32NonMMX565(drawspan_s *ds)
{
    ds->light > 240 ? psConstAlpha32NonMMX565NoLight(ds) : ConstAlpha32<true, true>(ds);
}
void psConstAlpha32NonMMX555NoLight(drawspan_s *ds) { ConstAlpha32<false, false>(ds); }
void psConstAlpha32NonMMX565NoLight(drawspan_s *ds) { ConstAlpha32<true, false>(ds); }

// Alphas above 240 add the texel unscaled.
void psConstAlphaAddPalNonMMX555(drawspan_s *ds)
{
    // Here alpha is the scale, so the threshold works as it does for light: 240 adds 30/32 of the
    // texel and 241 adds the whole of it.
    ds->alpha > 240 ? psConstAlphaAddPalNonMMX555NoAlpha(ds) : AddPal<false, true, SPANDEPTH_DRAW_NEARER_KEEP>(ds);
}
void psConstAlphaAddPalNonMMX565(drawspan_s *ds)
{
    ds->alpha > 240 ? psConstAlphaAddPalNonMMX565NoAlpha(ds) : AddPal<true, true, SPANDEPTH_DRAW_NEARER_KEEP>(ds);
}
void psConstAlphaAddPalNonMMX555NoAlpha(drawspan_s *ds) { AddPal<false, false, SPANDEPTH_DRAW_NEARER_KEEP>(ds); }
void psConstAlphaAddPalNonMMX565NoAlpha(drawspan_s *ds) { AddPal<true, false, SPANDEPTH_DRAW_NEARER_KEEP>(ds); }

// With this rule the depth buffer is neither read nor written, so the span draws over nearer
// surfaces as well.
void psConstAlphaAddPalNoDepthNonMMX555(drawspan_s *ds)
{
    ds->alpha > 240 ? psConstAlphaAddPalNoDepthNonMMX555NoAlpha(ds) : AddPal<false, true, SPANDEPTH_NONE_KEEP>(ds);
}
void psConstAlphaAddPalNoDepthNonMMX565(drawspan_s *ds)
{
    ds->alpha > 240 ? psConstAlphaAddPalNoDepthNonMMX565NoAlpha(ds) : AddPal<true, true, SPANDEPTH_NONE_KEEP>(ds);
}
void psConstAlphaAddPalNoDepthNonMMX555NoAlpha(drawspan_s *ds) { AddPal<false, false, SPANDEPTH_NONE_KEEP>(ds); }
void psConstAlphaAddPalNoDepthNonMMX565NoAlpha(drawspan_s *ds) { AddPal<true, false, SPANDEPTH_NONE_KEEP>(ds); }

void psConstAlpha16WrapNonMMX555(drawspan_s *ds) { ConstAlpha16Wrap<false>(ds); }
void psConstAlpha16WrapNonMMX565(drawspan_s *ds) { ConstAlpha16Wrap<true>(ds); }
void psConstAlpha16NonMMX555(drawspan_s *ds) { ConstAlpha16<false>(ds); }
void psConstAlpha16NonMMX565(drawspan_s *ds) { ConstAlpha16<true>(ds); }

// Copies texels unchanged, which is why one routine serves both layouts. Depth is stored without a
// test, so whatever was drawn there before is replaced.
void psOpaque16WrapNonMMX(drawspan_s *ds)
{
    if (ds->count <= 0)
        return;
    Span_Walk8<SPANDEPTH_NONE_STORE>(
        ds, SPANFILL_16_WRAP, [](const spantexel_s *e, __m128i) { return Gather16(e); },
        [](const void *tx, uint16_t) { return Tex16(tx); });
}

// Makes the file's direct walk available by layout. False means that nothing was drawn or counted
// and the caller still has the span to draw.
bool Span_ConstAlpha32Sixths(drawspan_s *ds, bool is565)
{
    return is565 ? ConstAlpha32SixthsDirect<true>(ds) : ConstAlpha32SixthsDirect<false>(ds);
}

void R_DrawSpanList(spanroutine_t routine, drawspan_s *shared, const spanentry_s *list, int n)
{
    drawspan_s &ds = *shared;
    // Overwrites the per-span fields and leaves the shared ones alone. After the call the record
    // still holds the last entry's values.
    auto        take = [&](const spanentry_s &e) {
        ds.dest = e.dest, ds.zdest = e.zdest, ds.s = e.s, ds.t = e.t, ds.sstep = e.sstep, ds.tstep = e.tstep;
        ds.izi = e.izi, ds.count = e.count;
    };
    // the routines psConstAlpha32 leads to at full light, drawn in this loop
    const bool plain = ds.light > 240 && routine == psConstAlpha32NonMMX565;
    // Light and alpha are the same for the whole list, so both choices are made once before the
    // loop. They hold for 5-6-5 alone; spans in the other layout go through the routine.
    const bool sixths = ds.light == 255 && ds.alpha != 0 && routine == psConstAlpha32MMX565;
    for (int k = 0; k < n; k++) {
        take(list[k]);
        if (ds.count <= 0)
            continue;
        // A true result means the span is drawn and counted. On false it falls through to the
        // routine, which can also handle positions outside the direct range.
        if (plain && ConstAlpha32Direct<true, false>(&ds, ds.light, ds.alpha >> 4))
            continue;
        if (sixths && ConstAlpha32SixthsDirect<true>(&ds))
            continue;
        routine(&ds);
    }
}

// The plain set blends in sixteenths of the span alpha, the MMX set in
// 256ths; a blend weight of 0 gives the destination back in 5-6-5. Kept as
// a table for the chosen set, as every translucent polygon asks.
namespace {
// Zero until SetupSpanRoutines runs, which reads as "any texel may change the pixel", so nobody
// would skip a texel on its account.
int16_t alpha32_floor[256];
}

// The mask keeps the index inside the table, so 256 reads the entry for 0.
int R_Alpha32Floor(int alpha) { return alpha32_floor[alpha & 0xFF]; }

void SetupSpanRoutines(bool mmx, bool is565)
{
    for (int alpha = 0; alpha < 256; alpha++) {
        const int scale = mmx ? alpha : alpha >> 4;
        // Divides 256 by the scale, rounding up, to find the least texel alpha whose product
        // reaches 256 and so a weight of 1. For alpha 128 the MMX scale of 128 gives 2 and the
        // plain scale of 8 gives 32. A scale of 1 gives 256, above any texel alpha.
        alpha32_floor[alpha] = int16_t(!is565 ? 0 : scale <= 0 ? 256 : (256 + scale - 1) / scale);
    }
    const spanset_s &set = kSpanSets[mmx ? 1 : 0][is565 ? 1 : 0];
    psOpaquePal = set.opaque_pal;
    psConstAlphaPal = set.const_alpha_pal;
    psConstAlpha32 = set.const_alpha_32;
    psConstAlpha16Wrap = set.const_alpha_16wrap;
    psConstAlphaAddPal = set.add_pal;
    psConstAlphaAddPalNoDepth = set.add_pal_nodepth;
    psOpaque16Wrap = set.opaque_16wrap;
    // Set apart from the table because the choice depends on the layout and not on `mmx`.
    psConstAlpha16 = is565 ? psConstAlpha16NonMMX565 : psConstAlpha16NonMMX555;
}

// The first argument has no effect on the choice.
void R_SelectSpanDrawers(bool, bool mmx, bool is565) { SetupSpanRoutines(mmx, is565); }
