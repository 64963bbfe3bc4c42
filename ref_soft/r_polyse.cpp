// Model triangles: clipping against the near limit and the model view
// rectangle, and the affine rasteriser that walks a triangle's left edges
// into one span record a scan line and its right edges into span lengths.
// Vertices reaching the rasteriser lie inside the rectangle, which lies
// inside the frame buffer; accumulations that could pass 32 bits are kept in
// 64, and texel offsets are integers so nothing points outside the skin.
#include "r_fm_local.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kMaxSpanLines = 1200;
constexpr int kSpanEnd = -999999;
constexpr int kClipVerts = 8;

// u, v, s, t, light, depth of one triangle corner.
struct polyvert_s {
    int64_t u, v, s, t, l, zi;
};

struct trispan_s {
    int64_t pdest;  // pixel offset in the frame buffer
    int64_t pz;     // entry offset in the depth buffer
    int64_t count;
    int64_t ptex;  // texel offset in the skin
    int64_t sfrac, tfrac, light, zi;
};

struct triedgetable_s {
    int isflattop;
    int numleftedges;
    int left[3];  // indexes into r_p, -1 none
    int numrightedges;
    int right[3];
};

const triedgetable_s edgetables[12] = {
    {0, 1, {0, 2, -1}, 2, {0, 1, 2}},  {0, 2, {1, 0, 2}, 1, {1, 2, -1}},  {1, 1, {0, 2, -1}, 1, {1, 2, -1}},
    {0, 1, {1, 0, -1}, 2, {1, 2, 0}},  {0, 2, {0, 2, 1}, 1, {0, 1, -1}},  {0, 1, {2, 1, -1}, 1, {2, 0, -1}},
    {0, 1, {2, 1, -1}, 2, {2, 0, 1}},  {0, 2, {2, 1, 0}, 1, {2, 0, -1}},  {0, 1, {1, 0, -1}, 1, {1, 2, -1}},
    {1, 1, {2, 1, -1}, 1, {0, 1, -1}}, {1, 1, {1, 0, -1}, 1, {2, 0, -1}}, {0, 1, {0, 2, -1}, 1, {0, 1, -1}},
};

struct adivtab_s {
    int quotient, remainder;
};

// Floor quotient and remainder of n / d for n, d in -15..16.
const std::array<adivtab_s, 32 * 32> &DivTable()
{
    static const auto table = [] {
        std::array<adivtab_s, 32 * 32> t{};
        for (int n = -15; n <= 16; n++) {
            for (int d = -15; d <= 16; d++) {
                adivtab_s &e = t[size_t((n + 15) * 32 + d + 15)];
                if (d == 0)
                    continue;
                int q = int(std::floor(double(n) / d));
                e.quotient = q;
                e.remainder = n - q * d;
            }
        }
        return t;
    }();
    return table;
}

// 0 for entries up to 149, then rising to 255 at 255.
const std::array<uint8_t, 256> &LitTable()
{
    static const auto table = [] {
        std::array<uint8_t, 256> t{};
        float                    r = 255.0f / 105.0f, acc = 0;
        for (int i = 150; i < 256; i++) {
            t[size_t(i)] = uint8_t(std::min(255, int(acc)));
            acc += r;
        }
        t[255] = 255;
        return t;
    }();
    return table;
}

int64_t Clamp32(double v) { return int64_t(std::clamp(v, -2147483647.0, 2147483647.0)); }

// One entry a scan line and the end marker; rewritten for every triangle.
std::array<trispan_s, kMaxSpanLines + 1> a_spans;

// The state of one triangle's rasterisation.
struct raster_s {
    fmpolyset_s          &ps;
    polyvert_s            p[3];
    const triedgetable_s *pedgetable = nullptr;
    double                d_xdenom = 0;

    int64_t r_sstepx = 0, r_sstepy = 0, r_tstepx = 0, r_tstepy = 0, r_lstepx = 0, r_lstepy = 0, r_zistepx = 0,
            r_zistepy = 0;

    int64_t d_aspancount = 0, d_countextrastep = 0, ubasestep = 0, errorterm = 0, erroradjustup = 0,
            erroradjustdown = 0;
    int64_t d_pdest = 0, d_pz = 0, d_ptex = 0, d_sfrac = 0, d_tfrac = 0, d_light = 0, d_zi = 0;
    int64_t d_pdestbasestep = 0, d_pdestextrastep = 0, d_pzbasestep = 0, d_pzextrastep = 0, d_ptexbasestep = 0,
            d_ptexextrastep = 0, d_sfracbasestep = 0, d_sfracextrastep = 0, d_tfracbasestep = 0, d_tfracextrastep = 0,
            d_lightbasestep = 0, d_lightextrastep = 0, d_zibasestep = 0, d_ziextrastep = 0;

    std::array<trispan_s, kMaxSpanLines + 1> &spans = a_spans;
    trispan_s                                *d_pedgespanpackage = nullptr;

    explicit raster_s(fmpolyset_s &polyset) : ps(polyset) {}

    int SkinWidth() const { return ps.skin->width; }

    void R_PolysetSetEdgeTable()
    {
        int64_t ra = p[0].v, rb = p[1].v, rc = p[2].v;
        int     e;
        if (ra == rb) {
            e = ra < rc ? 2 : 5;
        } else {
            int k = ra > rb ? 1 : 0;
            if (ra == rc)
                e = k ? 8 : 9;
            else if (rb == rc)
                e = k ? 10 : 11;
            else
                e = k + (ra > rc ? 2 : 0) + (rb > rc ? 4 : 0);
        }
        pedgetable = &edgetables[e];
    }

    void R_PolysetCalcGradients()
    {
        const polyvert_s &P = p[0], &Q = p[1], &R = p[2];
        double dxP = double(P.u - R.u), dyP = double(P.v - R.v), dxQ = double(Q.u - R.u), dyQ = double(Q.v - R.v);
        double k = 1.0 / d_xdenom;
        auto   grad = [&](int64_t a, int64_t b, int64_t c, bool ceiling, int64_t &x, int64_t &y) {
            double tP = double(a - c), tQ = double(b - c);
            double gx = (tQ * dyP - tP * dyQ) * k;
            double gy = (tQ * dxP - tP * dxQ) * -k;
            x = Clamp32(ceiling ? std::ceil(gx) : std::trunc(gx));
            y = Clamp32(ceiling ? std::ceil(gy) : std::trunc(gy));
        };
        // The ceiling keeps d_light from stepping below zero.
        grad(P.l, Q.l, R.l, true, r_lstepx, r_lstepy);
        grad(P.s, Q.s, R.s, false, r_sstepx, r_sstepy);
        grad(P.t, Q.t, R.t, false, r_tstepx, r_tstepy);
        grad(P.zi, Q.zi, R.zi, false, r_zistepx, r_zistepy);
    }

    static void FloorDivMod(double numer, double denom, int64_t &q, int64_t &r)
    {
        if (denom <= 0) {  // edges run downward; nothing else reaches here
            q = r = 0;
            return;
        }
        double fq = std::floor(numer / denom);
        q = int64_t(fq);
        r = int64_t(numer - fq * denom);
    }

    void R_PolysetSetUpForLineScan(int64_t startu, int64_t startv, int64_t endu, int64_t endv)
    {
        errorterm = -1;
        int64_t du = endu - startu, dv = endv - startv;
        if (du >= -15 && du <= 16 && dv >= -15 && dv <= 16) {
            const adivtab_s &e = DivTable()[size_t((du + 15) * 32 + dv + 15)];
            ubasestep = e.quotient;
            erroradjustup = e.remainder;
        } else {
            FloorDivMod(double(du), double(dv), ubasestep, erroradjustup);
        }
        erroradjustdown = dv;
    }

    void WriteSpan() { *d_pedgespanpackage++ = {d_pdest, d_pz, d_aspancount, d_ptex, d_sfrac, d_tfrac, d_light, d_zi}; }

    void StartEdge(const polyvert_s &top, const polyvert_s &righttop, bool keep_fractions)
    {
        d_aspancount = top.u - righttop.u;
        d_ptex = (top.s >> 16) + (top.t >> 16) * SkinWidth();
        d_sfrac = keep_fractions ? top.s & 0xFFFF : 0;
        d_tfrac = keep_fractions ? top.t & 0xFFFF : 0;
        d_light = top.l;
        d_zi = top.zi;
        d_pdest = top.v * ps.fb.pitch + top.u;
        d_pz = top.v * ps.zb.pitch + top.u;
    }

    void R_PolysetScanLeftEdge_C(int64_t height)
    {
        do {
            WriteSpan();
            errorterm += erroradjustup;
            bool extra = errorterm >= 0;
            if (extra)
                errorterm -= erroradjustdown;
            d_pdest += extra ? d_pdestextrastep : d_pdestbasestep;
            d_pz += extra ? d_pzextrastep : d_pzbasestep;
            d_aspancount += extra ? d_countextrastep : ubasestep;
            d_ptex += extra ? d_ptexextrastep : d_ptexbasestep;
            d_sfrac += extra ? d_sfracextrastep : d_sfracbasestep;
            d_ptex += d_sfrac >> 16;
            d_sfrac &= 0xFFFF;
            d_tfrac += extra ? d_tfracextrastep : d_tfracbasestep;
            if (d_tfrac & 0x10000) {
                d_ptex += SkinWidth();
                d_tfrac &= 0xFFFF;
            }
            d_light += extra ? d_lightextrastep : d_lightbasestep;
            d_zi += extra ? d_ziextrastep : d_zibasestep;
        } while (--height);
    }

    void WalkLeftEdge(const polyvert_s &top, const polyvert_s &bottom)
    {
        int64_t height = bottom.v - top.v;
        if (height <= 0)
            return;
        if (height == 1) {
            WriteSpan();
            return;
        }
        R_PolysetSetUpForLineScan(top.u, top.v, bottom.u, bottom.v);
        const int64_t w = SkinWidth();
        d_pdestbasestep = ps.fb.pitch + ubasestep;
        d_pdestextrastep = d_pdestbasestep + 1;
        d_pzbasestep = ps.zb.pitch + ubasestep;
        d_pzextrastep = d_pzbasestep + 1;
        int64_t lstep = ubasestep < 0 ? r_lstepx - 1 : r_lstepx;
        d_countextrastep = ubasestep + 1;
        auto steps = [&](int64_t n, int64_t &ptexstep, int64_t &sstep, int64_t &tstep) {
            int64_t s = r_sstepy + r_sstepx * n, t = r_tstepy + r_tstepx * n;
            ptexstep = (s >> 16) + (t >> 16) * w;
            sstep = s & 0xFFFF;
            tstep = t & 0xFFFF;
        };
        steps(ubasestep, d_ptexbasestep, d_sfracbasestep, d_tfracbasestep);
        steps(ubasestep + 1, d_ptexextrastep, d_sfracextrastep, d_tfracextrastep);
        d_lightbasestep = r_lstepy + lstep * ubasestep;
        d_lightextrastep = d_lightbasestep + lstep;
        d_zibasestep = r_zistepy + r_zistepx * ubasestep;
        d_ziextrastep = d_zibasestep + r_zistepx;
        R_PolysetScanLeftEdge_C(height);
    }

    // The span routine of the model's drawing kind; none before the graphics start.
    spanroutine_t Routine() const
    {
        switch (ps.spans) {
        case FMSPANS_OPAQUE:
            return psOpaquePal;
        case FMSPANS_MULT:
            return psConstAlphaPal;
        case FMSPANS_MULT_MAP:
            return psConstAlpha32;
        case FMSPANS_ADDED:
            return psConstAlphaAddPal;
        }
        return nullptr;
    }

    // Every texel the span routine will read lies in the skin. s and t move
    // linearly, so their whole-texel parts are bounded by the ends of the
    // span (taken one pixel past it); both ends in the skin is not enough
    // when s and t move in opposite directions, so the corners are tested.
    bool InsideSkin(const trispan_s &span, int64_t length, int64_t texels) const
    {
        const int64_t send = span.sfrac + r_sstepx * length, tend = span.tfrac + r_tstepx * length;
        // The routines step s and t in 32 bits.
        if (send < INT32_MIN || send > INT32_MAX || tend < INT32_MIN || tend > INT32_MAX)
            return false;
        const int64_t slo = std::min<int64_t>(0, send >> 16), shi = std::max<int64_t>(0, send >> 16);
        const int64_t tlo = std::min<int64_t>(0, tend >> 16), thi = std::max<int64_t>(0, tend >> 16);
        // The MMX fills take whole-texel positions and the width in 16 bits.
        if (slo < -32768 || shi > 32767 || tlo < -32768 || thi > 32767 || SkinWidth() > 32767)
            return false;
        const int64_t lo = span.ptex + slo + tlo * SkinWidth(), hi = span.ptex + shi + thi * SkinWidth();
        return lo >= 0 && hi < texels;
    }

    void DrawSpans(trispan_s *span, int lightbyte)
    {
        const fmskin_s     &skin = *ps.skin;
        const int64_t       texels = int64_t(skin.width) * skin.height;
        const int64_t       pixels = int64_t(ps.fb.pitch) * ps.fb.height;
        const spanroutine_t routine = Routine();
        if (!routine)
            return;
        for (; span->count != kSpanEnd; span++) {
            int64_t lcount = d_aspancount - span->count;
            errorterm += erroradjustup;
            if (errorterm >= 0) {
                d_aspancount += d_countextrastep;
                errorterm -= erroradjustdown;
            } else {
                d_aspancount += ubasestep;
            }
            if (lcount <= 0 || !InsideSkin(*span, lcount, texels))
                continue;
            // The rectangle keeps spans in the buffer; a span that is not is refused, not drawn.
            int64_t row = span->pdest / ps.fb.pitch, col = span->pdest % ps.fb.pitch;
            if (span->pdest < 0 || span->pdest + lcount > pixels || col + lcount > ps.fb.width || row >= ps.fb.height)
                continue;
            const int64_t first = span->ptex;
            drawspan_s    ds{};
            ds.dest = ps.fb.pixels + span->pdest;
            ds.zdest = ps.zb.z + (row * ps.zb.pitch + col);
            ds.s = int32_t(span->sfrac);
            ds.t = int32_t(span->tfrac);
            ds.sstep = int32_t(r_sstepx);
            ds.tstep = int32_t(r_tstepx);
            ds.izi = int32_t(std::clamp<int64_t>(span->zi, INT32_MIN, INT32_MAX));
            ds.izistep = int32_t(r_zistepx);
            ds.count = int32_t(lcount);
            ds.texwidth = skin.width;
            ds.light = uint8_t(lightbyte);
            if (ps.spans == FMSPANS_MULT_MAP) {
                ds.tex32 = reinterpret_cast<const uint32_t *>(skin.pixels) + first;
            } else {
                ds.tex8 = skin.pixels + first;
                ds.palette = skin.palette;
            }
            ds.alpha = ps.spans == FMSPANS_ADDED ? 255 : uint8_t(ps.alpha);
            ps.pixels_drawn += ds.count;
            routine(&ds);
        }
    }

    void R_RasterizeAliasPolySmooth()
    {
        const triedgetable_s &e = *pedgetable;
        const polyvert_s     &l0 = p[e.left[0]], &l1 = p[e.left[1]];
        const polyvert_s     &r0 = p[e.right[0]], &r1 = p[e.right[1]];
        int64_t               rightheight = r1.v - r0.v;

        R_PolysetCalcGradients();
        d_pedgespanpackage = spans.data();
        StartEdge(l0, r0, true);
        WalkLeftEdge(l0, l1);
        if (e.numleftedges == 2) {
            const polyvert_s &l2 = p[e.left[2]];
            StartEdge(l1, r0, false);
            WalkLeftEdge(l1, l2);
        }

        int64_t total = d_pedgespanpackage - spans.data();
        if (rightheight < 0 || rightheight > total)
            return;
        int lightbyte = 255 - LitTable()[size_t((spans[0].light >> 6) & 0xFF)];

        R_PolysetSetUpForLineScan(r0.u, r0.v, r1.u, r1.v);
        d_aspancount = 0;
        d_countextrastep = ubasestep + 1;
        int64_t saved = spans[size_t(rightheight)].count;
        spans[size_t(rightheight)].count = kSpanEnd;
        DrawSpans(spans.data(), lightbyte);
        if (e.numrightedges == 2) {
            const polyvert_s &r2 = p[e.right[2]];
            int64_t           height = r2.v - r1.v;
            if (rightheight + height > total)
                return;
            trispan_s *start = &spans[size_t(rightheight)];
            start->count = saved;
            d_aspancount = r1.u - r0.u;
            R_PolysetSetUpForLineScan(r1.u, r1.v, r2.u, r2.v);
            d_countextrastep = ubasestep + 1;
            spans[size_t(rightheight + height)].count = kSpanEnd;
            DrawSpans(start, lightbyte);
        }
    }
};

polyvert_s ToPoly(const modelvert_s &m) { return {m.u, m.v, m.s, m.t, m.light, m.zi}; }

int RectFlags(const fmpolyset_s &ps, const modelvert_s &v)
{
    int f = 0;
    if (v.u < ps.left)
        f |= ALIAS_LEFT_CLIP;
    if (v.v < ps.top)
        f |= ALIAS_TOP_CLIP;
    if (v.u > ps.right)
        f |= ALIAS_RIGHT_CLIP;
    if (v.v > ps.bottom)
        f |= ALIAS_BOTTOM_CLIP;
    return f;
}

int Round(double v) { return int(Clamp32(std::trunc(v + 0.5))); }

void R_Alias_clip_z(const fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, modelvert_s &out)
{
    double scale = (ALIAS_Z_CLIP_PLANE - a.view[2]) / (b.view[2] - a.view[2]);
    out.view[0] = float(a.view[0] + (b.view[0] - a.view[0]) * scale);
    out.view[1] = float(a.view[1] + (b.view[1] - a.view[1]) * scale);
    out.view[2] = ALIAS_Z_CLIP_PLANE;
    out.s = int(Clamp32(std::trunc(a.s + (double(b.s) - a.s) * scale)));
    out.t = int(Clamp32(std::trunc(a.t + (double(b.t) - a.t) * scale)));
    out.light = int(Clamp32(std::trunc(a.light + (double(b.light) - a.light) * scale)));
    R_FMProjectVert(ps, ps.depth_scale, out);
}

// From the vertex lower on screen, so both triangles of a shared edge cut it alike.
void ClipEdge(const modelvert_s &a, const modelvert_s &b, modelvert_s &out, bool along_u, int boundary)
{
    const modelvert_s &s = a.v >= b.v ? a : b;
    const modelvert_s &o = a.v >= b.v ? b : a;
    double             from = along_u ? s.u : s.v, to = along_u ? o.u : o.v;
    double             scale = (boundary - from) / (to - from);
    out.u = Round(s.u + (double(o.u) - s.u) * scale);
    out.v = Round(s.v + (double(o.v) - s.v) * scale);
    out.s = Round(s.s + (double(o.s) - s.s) * scale);
    out.t = Round(s.t + (double(o.t) - s.t) * scale);
    out.light = Round(s.light + (double(o.light) - s.light) * scale);
    out.zi = Round(s.zi + (double(o.zi) - s.zi) * scale);
}

enum clipper_e { CLIP_Z, CLIP_LEFT, CLIP_RIGHT, CLIP_TOP, CLIP_BOTTOM };

int R_AliasClip(const fmpolyset_s &ps, const modelvert_s *in, modelvert_s *out, int flag, int count, clipper_e clip)
{
    int k = 0;
    for (int i = 0, j = count - 1; i < count; j = i, i++) {
        int oldflags = in[j].flags & flag;
        int flags = in[i].flags & flag;
        if (flags && oldflags)
            continue;
        if (oldflags ^ flags) {
            if (k >= kClipVerts)
                return 0;
            modelvert_s &v = out[k];
            v = in[j];
            switch (clip) {
            case CLIP_Z:
                R_Alias_clip_z(ps, in[j], in[i], v);
                break;
            case CLIP_LEFT:
                ClipEdge(in[j], in[i], v, true, ps.left);
                break;
            case CLIP_RIGHT:
                ClipEdge(in[j], in[i], v, true, ps.right);
                break;
            case CLIP_TOP:
                ClipEdge(in[j], in[i], v, false, ps.top);
                break;
            case CLIP_BOTTOM:
                ClipEdge(in[j], in[i], v, false, ps.bottom);
                break;
            }
            v.flags = RectFlags(ps, v);
            k++;
        }
        if (!flags) {
            if (k >= kClipVerts)
                return 0;
            out[k++] = in[i];
        }
    }
    return k;
}

}  // namespace

void R_FMProjectVert(const fmpolyset_s &ps, float depth_scale, modelvert_s &v)
{
    double zi = 1.0 / v.view[2];
    v.zi = int(Clamp32(std::trunc(zi * depth_scale)));
    // Far outside the view a vertex keeps a position that still fits the rasteriser's arithmetic.
    v.u = int(std::clamp(std::trunc(zi * v.view[0] * ps.xscale + ps.xcenter), -1e7, 1e7));
    v.v = int(std::clamp(std::trunc(zi * v.view[1] * ps.yscale + ps.ycenter), -1e7, 1e7));
    v.flags = RectFlags(ps, v);
}

void R_DrawTriangle(fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, const modelvert_s &c)
{
    if ((a.u == b.u && a.v == b.v) || (a.u == c.u && a.v == c.v))
        return;
    double xdenom = double(a.u - c.u) * (a.v - b.v) - double(a.u - b.u) * (a.v - c.v);
    if (xdenom >= 0)
        return;
    if (!ps.skin || !ps.skin->pixels || ps.skin->width <= 0 || ps.skin->height <= 0 || ps.fb.height > kMaxSpanLines)
        return;
    // The palette kinds read indexes through a palette, the 32-bit kind texels:
    // an additive model with a 32-bit skin has neither and is not drawn.
    const bool wants32 = ps.spans == FMSPANS_MULT_MAP;
    if (wants32 != ps.skin->is32 || (!wants32 && !ps.skin->palette))
        return;
    raster_s r(ps);
    r.p[0] = ToPoly(a);
    r.p[1] = ToPoly(b);
    r.p[2] = ToPoly(c);
    r.d_xdenom = xdenom;
    r.R_PolysetSetEdgeTable();
    r.R_RasterizeAliasPolySmooth();
}

void R_AliasClipTriangle(fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, const modelvert_s &c)
{
    modelvert_s fv[2][kClipVerts];
    fv[0][0] = a;
    fv[0][1] = b;
    fv[0][2] = c;
    int pingpong = 0, k = 3;

    if ((a.flags | b.flags | c.flags) & ALIAS_Z_CLIP) {
        k = R_AliasClip(ps, fv[0], fv[1], ALIAS_Z_CLIP, 3, CLIP_Z);
        if (k == 0)
            return;
        pingpong = 1;
    }
    static const struct {
        int       flag;
        clipper_e clip;
    } order[] = {{ALIAS_LEFT_CLIP, CLIP_LEFT},
                 {ALIAS_RIGHT_CLIP, CLIP_RIGHT},
                 {ALIAS_BOTTOM_CLIP, CLIP_BOTTOM},
                 {ALIAS_TOP_CLIP, CLIP_TOP}};
    for (const auto &o : order) {
        int all = 0;
        for (int i = 0; i < k; i++)
            all |= fv[pingpong][i].flags;
        if (!(all & o.flag))
            continue;
        k = R_AliasClip(ps, fv[pingpong], fv[pingpong ^ 1], o.flag, k, o.clip);
        if (k == 0)
            return;
        pingpong ^= 1;
    }
    for (int i = 0; i < k; i++) {
        modelvert_s &v = fv[pingpong][i];
        v.u = std::clamp(v.u, ps.left, ps.right);
        v.v = std::clamp(v.v, ps.top, ps.bottom);
        v.flags = 0;
    }
    for (int i = 1; i < k - 1; i++)
        R_DrawTriangle(ps, fv[pingpong][0], fv[pingpong][i], fv[pingpong][i + 1]);
}
