// The plain-integer span routines the model triangles are drawn with:
// opaque, constant alpha, 32-bit texel alpha and additive, into 5-6-5 or
// 5-5-5 pixels with a 16-bit depth test. The rasteriser hands only spans
// that lie in the frame buffer; texel indexes are held to the skin here,
// because rounding along a span may step a texel past its ends.
#include "r_fm_local.h"

#include <algorithm>

namespace {

// Where red and green sit in a frame pixel and how many bits green has. Red and blue have five
// bits in both layouts and blue starts at bit 0, so neither needs a field.
struct layout_s {
    int rshift, gshift, gbits;
};

layout_s Layout(bool is565) { return is565 ? layout_s{11, 5, 6} : layout_s{10, 5, 5}; }

// The three channels of a palette or 32-bit colour: blue in byte 0.
struct rgb_s {
    int r, g, b;
};

// Keeps the high bits of each channel, so the result already has the frame pixel's ranges: a green
// of 200 becomes 50 with six bits and 25 with five.
rgb_s Top(uint32_t colour, const layout_s &l)
{
    return {int((colour >> 16) & 0xFF) >> 3, int((colour >> 8) & 0xFF) >> (8 - l.gbits), int(colour & 0xFF) >> 3};
}

rgb_s Fields(uint16_t pixel, const layout_s &l)
{
    return {(pixel >> l.rshift) & 0x1F, (pixel >> l.gshift) & ((1 << l.gbits) - 1), pixel & 0x1F};
}

// Nothing is masked here, so each channel must already fit its field; a larger value would spill
// into the neighbouring one.
uint16_t Pack(const rgb_s &c, const layout_s &l) { return uint16_t(c.r << l.rshift | c.g << l.gshift | c.b); }

// Light is cut to 32 steps, and 255 gives k = 31, so a channel of 31 still drops to 30.
rgb_s Lit(const rgb_s &t, int light)
{
    int k = light >> 3;
    return {(t.r * k) >> 5, (t.g * k) >> 5, (t.b * k) >> 5};
}

// Weights are sixteenths and the result stays between s and d: s = 31 over d = 0 with a = 8 gives
// 15.
int Blend(int s, int d, int a) { return (s * a + d * (16 - a)) >> 4; }

// Texel i of the span, held to the skin.
template <typename T> struct texels_s {
    const T *base;
    int32_t  s, t, sstep, tstep, width, lo, hi;

    T At(int i) const
    {
        // Positions are 16.16 fixed point; stepping them unsigned lets a large product wrap
        // instead of being signed overflow.
        int32_t si = int32_t(uint32_t(s) + uint32_t(i) * uint32_t(sstep));
        int32_t ti = int32_t(uint32_t(t) + uint32_t(i) * uint32_t(tstep));
        int64_t at = int64_t(si >> 16) + int64_t(ti >> 16) * width;
        return base[std::clamp<int64_t>(at, lo, hi)];
    }
};

// Larger depths are nearer. The opaque routine lets equal depths pass and stores them; the blended
// ones need a strictly nearer pixel and leave the buffer alone, so later pixels are not hidden by
// them.
bool DepthAt(const drawspan_s &ds, int i, bool equal_passes, bool store)
{
    int64_t z = int64_t(ds.izi) + int64_t(i) * ds.izistep;
    auto    zi = int16_t(std::clamp<int64_t>(z >> 16, -32768, 32767));
    bool    pass = equal_passes ? zi >= ds.zdest[i] : zi > ds.zdest[i];
    if (pass && store)
        ds.zdest[i] = zi;
    return pass;
}

}  // namespace

void FM_SpanOpaquePal(const drawspan_s &ds, bool is565)
{
    if (ds.count <= 0)
        return;
    layout_s          l = Layout(is565);
    texels_s<uint8_t> tx{ds.tex8, ds.s, ds.t, ds.sstep, ds.tstep, ds.texwidth, ds.texmin, ds.texmax};
    for (int i = ds.count - 1; i >= 0; i--) {
        if (!DepthAt(ds, i, true, true))
            continue;
        ds.dest[i] = Pack(Lit(Top(ds.palette[tx.At(i)], l), ds.light), l);
    }
}

void FM_SpanConstAlphaPal(const drawspan_s &ds, bool is565)
{
    if (ds.count <= 0)
        return;
    layout_s          l = Layout(is565);
    texels_s<uint8_t> tx{ds.tex8, ds.s, ds.t, ds.sstep, ds.tstep, ds.texwidth, ds.texmin, ds.texmax};
    int               a = ds.alpha >> 4;
    for (int i = ds.count - 1; i >= 0; i--) {
        if (!DepthAt(ds, i, false, false))
            continue;
        rgb_s s = Top(ds.palette[tx.At(i)], l);
        // Brighter light skips Lit, which would darken the texel slightly even at 255.
        if (ds.light <= 240)
            s = Lit(s, ds.light);
        rgb_s d = Fields(ds.dest[i], l);
        ds.dest[i] = Pack({Blend(s.r, d.r, a), Blend(s.g, d.g, a), Blend(s.b, d.b, a)}, l);
    }
}

void FM_SpanConstAlpha32(const drawspan_s &ds, bool is565)
{
    if (ds.count <= 0)
        return;
    layout_s           l = Layout(is565);
    texels_s<uint32_t> tx{ds.tex32, ds.s, ds.t, ds.sstep, ds.tstep, ds.texwidth, ds.texmin, ds.texmax};
    for (int i = ds.count - 1; i >= 0; i--) {
        if (!DepthAt(ds, i, false, false))
            continue;
        uint32_t texel = tx.At(i);
        // Texel alpha scales the span's alpha, again in sixteenths: 128 with a span alpha of 255
        // gives 128 * 15 >> 8 = 7.
        int      a = int((texel >> 24) * uint32_t(ds.alpha >> 4)) >> 8;
        rgb_s    s = Top(texel, l);
        if (ds.light <= 240)
            s = Lit(s, ds.light);
        rgb_s d = Fields(ds.dest[i], l);
        ds.dest[i] = Pack({Blend(s.r, d.r, a), Blend(s.g, d.g, a), Blend(s.b, d.b, a)}, l);
    }
}

// Adds the texel to the frame, scaled by alpha alone; ds.light is not read.
void FM_SpanConstAlphaAddPal(const drawspan_s &ds, bool is565)
{
    if (ds.count <= 0 || ds.alpha == 0)
        return;
    layout_s          l = Layout(is565);
    texels_s<uint8_t> tx{ds.tex8, ds.s, ds.t, ds.sstep, ds.tstep, ds.texwidth, ds.texmin, ds.texmax};
    const int         gmax = (1 << l.gbits) - 1;
    for (int i = ds.count - 1; i >= 0; i--) {
        if (!DepthAt(ds, i, false, false))
            continue;
        rgb_s s = Top(ds.palette[tx.At(i)], l);
        if (ds.alpha <= 240) {
            int k = ds.alpha >> 3;
            s = {(s.r * k) >> 5, (s.g * k) >> 5, (s.b * k) >> 5};
        }
        rgb_s d = Fields(ds.dest[i], l);
        // Sums stop at the field's maximum, as a carry would change the next channel.
        ds.dest[i] = Pack({std::min(d.r + s.r, 31), std::min(d.g + s.g, gmax), std::min(d.b + s.b, 31)}, l);
    }
}
