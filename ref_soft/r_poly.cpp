// The translucent polygon path: routine choice, clipping to the view planes,
// projection, perspective gradients, the two edge walks and the segmented
// span drawing. Spans are kept inside the view rectangle and texels inside
// the texture (warped textures wrap in their own 128 x 128 block), because
// the span routines trust what they are given. Over a 32-bit picture, what
// its weak texels cannot change is left out (r_poly_hull.cpp) with every
// pixel and the drawn count as they would be.
#include "r_poly_local.h"
#include "r_surf_local.h"
#include "rw_local.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

polyctx_s   r_poly;
polydesc_s &r_polydesc = r_poly.desc;
float (&r_clip_verts)[2][MAX_POLY_VERTS][5] = r_poly.clip_verts;
const uint32_t *&pal = r_poly.pal;
float           &s_scaleS = r_poly.scaleS, &s_scaleT = r_poly.scaleT;

namespace {

constexpr int WARP_SIDE = 128;  // the wrapping routine's texture

const std::array<float, 2049> reciprocal = [] {
    std::array<float, 2049> r{};
    for (int i = 1; i <= 2048; i++)
        r[size_t(i)] = 1.0f / float(i);
    return r;
}();

// RSW_TransformVector through the copy.
inline void Transform(const polyview_s &v, const vec3_t in, vec3_t out)
{
    out[0] = DotProduct(in, v.right);
    out[1] = DotProduct(in, v.up);
    out[2] = DotProduct(in, v.forward);
}

int Trunc(double v)
{
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (!(v < 2147483647.0))
        return INT32_MAX;
    return int(v);
}

void CalculateGradients(polyctx_s &ps)
{
    polydesc_s &d = ps.desc;
    vec3_t      n, s, t;
    Transform(ps.view, d.normal, n);
    Transform(ps.view, d.saxis, s);
    Transform(ps.view, d.taxis, t);
    const float ss = 1 / ps.scaleS, ts = 1 / ps.scaleT;
    const float denom = d.dist - DotProduct(d.eye, d.normal);
    const float k = denom != 0 ? 1 / denom : 0;

    ps.sdivzstepu = s[0] * xscaleinv * ss;
    ps.sdivzstepv = -s[1] * yscaleinv * ss;
    ps.sdivzorigin = s[2] * ss - xcenter * ps.sdivzstepu - ycenter * ps.sdivzstepv;
    ps.tdivzstepu = t[0] * xscaleinv * ts;
    ps.tdivzstepv = -t[1] * yscaleinv * ts;
    ps.tdivzorigin = t[2] * ts - xcenter * ps.tdivzstepu - ycenter * ps.tdivzstepv;
    ps.zistepu = n[0] * xscaleinv * k;
    ps.zistepv = -n[1] * yscaleinv * k;
    ps.ziorigin = n[2] * k - xcenter * ps.zistepu - ycenter * ps.zistepv;

    if (d.st_from_axes) {
        ps.sadjust = Trunc((DotProduct(d.eye, d.saxis) * ss + d.soffset) * 65536.0);
        ps.tadjust = Trunc((DotProduct(d.eye, d.taxis) * ts + d.toffset) * 65536.0);
    } else {
        const polyvert_s &f = d.verts[0];
        const float       zi = ps.ziorigin + ps.zistepu * f.u + ps.zistepv * f.v;
        const float       fz = zi != 0 ? 1 / zi : 0;
        ps.sadjust = Trunc((f.s - fz * (ps.sdivzorigin + ps.sdivzstepu * f.u + ps.sdivzstepv * f.v)) * 65536.0);
        ps.tadjust = Trunc((f.t - fz * (ps.tdivzorigin + ps.tdivzstepu * f.u + ps.tdivzstepv * f.v)) * 65536.0);
    }
    ps.bbextents = (d.texwidth - 1) << 16;
    ps.bbextentt = (d.texheight - 1) << 16;
}

// The left ends, walking from the top vertex down through lower indexes.
void ScanLeftEdge(polyctx_s &ps, polyspan_s *spans, int &n)
{
    const polydesc_s &d = ps.desc;
    int               i = ps.top;
    n = 0;
    while (i != ps.bottom) {
        const int         next = i == 0 ? d.numverts - 1 : i - 1;
        const polyvert_s &a = d.verts[i], &b = d.verts[next];
        const int         ya = int(std::ceil(a.v)), yb = int(std::ceil(b.v));
        if (ya < yb) {
            const double slope = (b.u - a.u) / (b.v - a.v);
            int64_t      u = int64_t((a.u + slope * (ya - a.v)) * 65536.0) + 0xFFFF;
            const auto   step = int64_t(slope * 65536.0);
            for (int y = ya; y < yb && n < MAX_POLY_ROWS; y++, u += step)
                spans[n++] = {int(u >> 16), y, 0};
        }
        i = next;
    }
}

// The right ends, walking from the top vertex down through higher indexes,
// with the vertices held to the view rectangle.
void ScanRightEdge(polyctx_s &ps, polyspan_s *spans, int n)
{
    const polydesc_s &d = ps.desc;
    auto              clampu = [](float u) { return std::clamp(u, r_refdef.fvrectx, r_refdef.fvrectright); };
    auto              clampv = [](float v) { return std::clamp(v, r_refdef.fvrecty, r_refdef.fvrectbottom); };
    int               i = ps.top;
    while (i != ps.bottom) {
        const int   next = i + 1 == d.numverts ? 0 : i + 1;
        const float au = clampu(d.verts[i].u), av = clampv(d.verts[i].v);
        const float bu = clampu(d.verts[next].u), bv = clampv(d.verts[next].v);
        const int   ya = int(std::ceil(av)), yb = int(std::ceil(bv));
        if (ya < yb) {
            const double slope = (bu - au) / (bv - av);
            int64_t      u = int64_t((au + slope * (ya - av)) * 65536.0) + 0xFFFF;
            const auto   step = int64_t(slope * 65536.0);
            for (int y = ya; y < yb; y++, u += step)
                if (n > 0 && y - spans[0].v >= 0 && y - spans[0].v < n)
                    spans[y - spans[0].v].count = int(u >> 16) - spans[y - spans[0].v].u;
        }
        i = next;
    }
}

int ClampS(int s, int lo, int hi) { return s < lo ? lo : s > hi ? hi : s; }

// Which spans lie wholly above or below the texel rows that can change a
// pixel, told before their texels are worked out. A span's t is the
// polygon's t/z over its 1/z, so "t below T" is the sign of a function
// linear across the screen; the rows are widened by a margin far beyond
// what the float steps can stray, so a span left out is one the hull would
// have cut away whole.
struct rowcull_s {
    bool   above = false, below = false;  // the tests in use
    double a_lo, b_lo, c_lo;              // t - (first row - margin), times 1/z
    double a_hi, b_hi, c_hi;              // t - (past the last row + margin), times 1/z

    bool Skips(int u, int v, int count) const
    {
        if (above) {
            const double f = a_lo + b_lo * u + c_lo * v;
            if (f < 0 && f + b_lo * (count - 1) < 0)
                return true;
        }
        if (below) {
            const double f = a_hi + b_hi * u + c_hi * v;
            if (f > 0 && f + b_hi * (count - 1) > 0)
                return true;
        }
        return false;
    }
};

// Worked out for polygons of some height only: below it the spans' own cuts
// cost less than the tests' set-up.
rowcull_s RowCull(const polyctx_s &ps, int rows)
{
    rowcull_s         c;
    const polydesc_s &d = ps.desc;
    int               first = 0, last = 0;
    if (ps.hull_level < 0 || ps.hull_level >= ALPHA_HULL_LEVELS || ps.wrap || rows < 8)
        return c;
    R_HullRows(d.alpha_hull, ps.hull_level, &first, &last);
    if (first > last) {
        c.above = true;  // no row: every span left out
        c.a_lo = -1, c.b_lo = c.c_lo = 0;
        return c;
    }
    if (first == 0 && last == d.texheight - 1)
        return c;
    const double TO = ps.tdivzorigin, TU = ps.tdivzstepu, TV = ps.tdivzstepv;
    const double ZO = ps.ziorigin, ZU = ps.zistepu, ZV = ps.zistepv;
    const double umax = std::max(std::abs(r_refdef.vrect.x), std::abs(r_refdef.vrectright)) + 2.0;
    const double vmax = std::max(std::abs(r_refdef.vrect.y), std::abs(r_refdef.vrectbottom)) + 2.0;
    // 1/z at the corners of the polygon's box, a little widened: its least
    float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
    for (int i = 0; i < d.numverts; i++) {
        u0 = std::min(u0, d.verts[i].u), u1 = std::max(u1, d.verts[i].u);
        v0 = std::min(v0, d.verts[i].v), v1 = std::max(v1, d.verts[i].v);
    }
    double zmin = 1e300;
    for (double u : {double(u0) - 2, double(u1) + 2})
        for (double v : {double(v0) - 2, double(v1) + 2})
            zmin = std::min(zmin, ZO + ZU * u + ZV * v);
    // float steps: a few roundings a term, one more a segment
    const double rounds = 4 + umax / 16, eps = 0x1p-23;
    const double St = std::abs(TO) + umax * std::abs(TU) + vmax * std::abs(TV);
    const double Sz = std::abs(ZO) + umax * std::abs(ZU) + vmax * std::abs(ZV);
    const double Et = rounds * eps * St, Ez = rounds * eps * Sz;
    if (!(zmin > 0) || !(Ez < zmin * 0x1p-8) || !std::isfinite(St))
        return c;
    const double tmax = 65536 * St / zmin;
    const double stray = 65536 * Et / zmin + tmax * (2 * Ez / zmin + 4 * eps) + 4;
    // plus what the steps' rounding can carry a span's end past its texel
    const double margin = 4 * stray + 8.0 * d.texheight + 8192;
    if (!(margin < 0x1p40))
        return c;
    const double adjust = ps.tadjust;
    auto         line = [&](double T, double &a, double &b, double &k) {
        a = 65536 * TO + (adjust - T) * ZO;
        b = 65536 * TU + (adjust - T) * ZU;
        k = 65536 * TV + (adjust - T) * ZV;
    };
    c.above = first > 0;
    c.below = last < d.texheight - 1;
    line(double(first) * 65536 - margin, c.a_lo, c.b_lo, c.c_lo);
    line(double(last + 1) * 65536 + margin, c.a_hi, c.b_hi, c.c_hi);
    return c;
}

// Keeps one span of row `row` in the record, or marks it full.
void Keep(spanrecord_s &r, const spanentry_s &e, int row)
{
    if (r.span_count >= r.span_room) {
        r.full = true;
        return;
    }
    r.spans[r.span_count] = e;
    r.rows[r.span_count++] = row;
}

// Hands one segment to the routine, cut to the hull where there is one.
void DrawSegment(polyctx_s &ps, const drawspan_s &ds, int row)
{
    drawspan_s cut = ds;
    if (ps.hull_level >= 0 && !R_TrimToHull(ps.desc.alpha_hull, ps.hull_level, ps.desc.texheight, cut))
        return;
    if (ps.record)
        Keep(*ps.record, {cut.dest, cut.zdest, cut.s, cut.t, cut.sstep, cut.tstep, cut.izi, cut.count}, row);
    else
        ps.spanner(&cut);
}

// Trunc in lanes: NaN and below the range to its least, above to its most.
inline __m128i TruncLanes(__m128d lo, __m128d hi)
{
    const __m128d least = _mm_set1_pd(-2147483648.0), most = _mm_set1_pd(2147483647.0);
    lo = _mm_min_pd(_mm_max_pd(lo, least), most);  // a NaN takes the second operand
    hi = _mm_min_pd(_mm_max_pd(hi, least), most);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
}

// Trunc(double(a) x double(b)) for four float lanes.
inline __m128i TruncProduct(__m128 a, __m128 b)
{
    return TruncLanes(_mm_mul_pd(_mm_cvtps_pd(a), _mm_cvtps_pd(b)),
                      _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), _mm_cvtps_pd(_mm_movehl_ps(b, b))));
}

inline __m128i Clamp(__m128i x, __m128i lo, __m128i hi)
{
    const __m128i below = _mm_cmplt_epi32(x, lo);
    x = _mm_or_si128(_mm_and_si128(below, lo), _mm_andnot_si128(below, x));
    const __m128i above = _mm_cmpgt_epi32(x, hi);
    return _mm_or_si128(_mm_and_si128(above, hi), _mm_andnot_si128(above, x));
}

// The one-segment spans' texel walks, four spans a step in lanes: the
// same float and double operations in the same order as the span loop
// below, so the same values. A span of one pixel gets steps of 0, which it
// never takes. Clamping holds the ends in the texture as the loop does.
void WorkOutWholeSpans(const polyctx_s &ps, wholespan_s *w, int n, int length)
{
    const __m128  so = _mm_set1_ps(ps.sdivzorigin), su = _mm_set1_ps(ps.sdivzstepu), sv = _mm_set1_ps(ps.sdivzstepv);
    const __m128  to = _mm_set1_ps(ps.tdivzorigin), tu = _mm_set1_ps(ps.tdivzstepu), tv = _mm_set1_ps(ps.tdivzstepv);
    const __m128  zo = _mm_set1_ps(ps.ziorigin), zu = _mm_set1_ps(ps.zistepu), zv = _mm_set1_ps(ps.zistepv);
    const __m128  tiny = _mm_set1_ps(1e-6f), k65536 = _mm_set1_ps(65536.0f), zero = _mm_setzero_ps();
    const __m128i sadj = _mm_set1_epi32(ps.sadjust), tadj = _mm_set1_epi32(ps.tadjust);
    const __m128i ext_s = _mm_set1_epi32(ps.bbextents), ext_t = _mm_set1_epi32(ps.bbextentt);
    const __m128i nil = _mm_setzero_si128(), floor = _mm_set1_epi32(length), one = _mm_set1_epi32(1);
    const __m128d ext_sd = _mm_set1_pd(ps.bbextents), ext_td = _mm_set1_pd(ps.bbextentt), zerod = _mm_setzero_pd();
    for (int k = 0; k < n; k += 4) {
        alignas(16) int32_t U[4], V[4], C[4];
        alignas(16) float   R[4];
        for (int j = 0; j < 4; j++) {
            const wholespan_s &x = w[std::min(k + j, n - 1)];
            U[j] = x.u, V[j] = x.v, C[j] = x.count;
            R[j] = reciprocal[std::max(x.count - 1, 1)];
        }
        const __m128  du = _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i *>(U)));
        const __m128  dv = _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i *>(V)));
        const __m128i count = _mm_load_si128(reinterpret_cast<const __m128i *>(C));
        __m128        sdivz = _mm_add_ps(_mm_add_ps(so, _mm_mul_ps(dv, sv)), _mm_mul_ps(du, su));
        __m128        tdivz = _mm_add_ps(_mm_add_ps(to, _mm_mul_ps(dv, tv)), _mm_mul_ps(du, tu));
        __m128        zi = _mm_add_ps(_mm_add_ps(zo, _mm_mul_ps(dv, zv)), _mm_mul_ps(du, zu));
        auto          positive = [&](__m128 x) {
            const __m128 bad = _mm_cmple_ps(x, zero);
            return _mm_or_ps(_mm_and_ps(bad, tiny), _mm_andnot_ps(bad, x));
        };
        zi = positive(zi);
        __m128        z = _mm_div_ps(k65536, zi);
        const __m128i s = Clamp(_mm_add_epi32(TruncProduct(sdivz, z), sadj), nil, ext_s);
        const __m128i t = Clamp(_mm_add_epi32(TruncProduct(tdivz, z), tadj), nil, ext_t);
        const __m128i izi = TruncProduct(zi, _mm_set1_ps(2147483648.0f));
        const __m128  steps = _mm_cvtepi32_ps(_mm_sub_epi32(count, one));
        sdivz = _mm_add_ps(sdivz, _mm_mul_ps(su, steps));
        tdivz = _mm_add_ps(tdivz, _mm_mul_ps(tu, steps));
        zi = positive(_mm_add_ps(zi, _mm_mul_ps(zu, steps)));
        z = _mm_div_ps(k65536, zi);
        const __m128i snext = Clamp(_mm_add_epi32(TruncProduct(sdivz, z), sadj), floor, ext_s);
        const __m128i tnext = Clamp(_mm_add_epi32(TruncProduct(tdivz, z), tadj), floor, ext_t);
        // (double(next) - start) x reciprocal[count - 1], truncated; held
        // to 0 where the walk's far end would leave the texture
        const __m128  r = _mm_load_ps(R);
        const __m128d r_lo = _mm_cvtps_pd(r), r_hi = _mm_cvtps_pd(_mm_movehl_ps(r, r));
        const __m128d n_lo = _mm_cvtepi32_pd(_mm_sub_epi32(count, one));
        const __m128d n_hi = _mm_cvtepi32_pd(_mm_srli_si128(_mm_sub_epi32(count, one), 8));
        auto          step = [&](__m128i start, __m128i next, __m128d ext) {
            const __m128d a_lo = _mm_cvtepi32_pd(start), a_hi = _mm_cvtepi32_pd(_mm_srli_si128(start, 8));
            const __m128d b_lo = _mm_cvtepi32_pd(next), b_hi = _mm_cvtepi32_pd(_mm_srli_si128(next, 8));
            __m128i st = TruncLanes(_mm_mul_pd(_mm_sub_pd(b_lo, a_lo), r_lo), _mm_mul_pd(_mm_sub_pd(b_hi, a_hi), r_hi));
            const __m128d e_lo = _mm_add_pd(a_lo, _mm_mul_pd(_mm_cvtepi32_pd(st), n_lo));
            const __m128d e_hi = _mm_add_pd(a_hi, _mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(st, 8)), n_hi));
            const __m128d out_lo = _mm_or_pd(_mm_cmplt_pd(e_lo, zerod), _mm_cmpgt_pd(e_lo, ext));
            const __m128d out_hi = _mm_or_pd(_mm_cmplt_pd(e_hi, zerod), _mm_cmpgt_pd(e_hi, ext));
            const __m128i out = _mm_unpacklo_epi64(_mm_shuffle_epi32(_mm_castpd_si128(out_lo), 0x08),
                                                            _mm_shuffle_epi32(_mm_castpd_si128(out_hi), 0x08));
            const __m128i single = _mm_cmpeq_epi32(count, one);
            return _mm_andnot_si128(_mm_or_si128(out, single), st);
        };
        alignas(16) int32_t S[4], T[4], SS[4], TS[4], Z[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(S), s);
        _mm_store_si128(reinterpret_cast<__m128i *>(T), t);
        _mm_store_si128(reinterpret_cast<__m128i *>(SS), step(s, snext, ext_sd));
        _mm_store_si128(reinterpret_cast<__m128i *>(TS), step(t, tnext, ext_td));
        _mm_store_si128(reinterpret_cast<__m128i *>(Z), izi);
        for (int j = 0; j < 4 && k + j < n; j++) {
            wholespan_s &x = w[k + j];
            x.s = S[j], x.t = T[j], x.sstep = SS[j], x.tstep = TS[j], x.izi = Z[j];
        }
    }
}

// A span whose first segment is its whole length is worked out in one pass
// over the polygon and drawn in a second, so the divides of neighbouring
// spans overlap; longer spans are drawn segment by segment as they come.
// Spans of one polygon never share a pixel, so the order is free.
void DrawSpans(polyctx_s &ps, const polyspan_s *spans, int n)
{
    const polydesc_s &d = ps.desc;
    const int         izistep = Trunc(ps.zistepu * 2147483648.0);
    const bool        wide = izistep > -256 && izistep < 256;
    const int         shift = wide ? 11 : 4, length = 1 << shift;
    const int         left = r_refdef.vrect.x, right = r_refdef.vrectright;
    const int         top = r_refdef.vrect.y, bottom = r_refdef.vrectbottom;
    int               sstep = 0, tstep = 0;

    drawspan_s ds{};
    ds.texwidth = d.texwidth;
    ds.tex8 = static_cast<const uint8_t *>(d.texture);
    ds.tex16 = static_cast<const uint16_t *>(d.texture);
    ds.tex32 = static_cast<const uint32_t *>(d.texture);
    ds.palette = ps.pal;
    ds.light = 255;
    ds.alpha = uint8_t(ps.alpha);
    ds.lightrgb = 0xFFFFFF;
    ds.izistep = izistep;

    wholespan_s    *whole = ps.whole;
    int             wholes = 0;
    const rowcull_s cull = RowCull(ps, n);
    spanrecord_s   *record = ps.record;
    const int       kept = record ? record->span_count : 0;

    int culled = 0;
    for (int k = 0; k < n; k++) {
        polyspan_s sp = spans[k];
        if (sp.v < top || sp.v >= bottom)
            continue;
        if (sp.u < left) {
            sp.count -= left - sp.u;
            sp.u = left;
        }
        if (sp.u + sp.count > right)
            sp.count = right - sp.u;
        if (sp.count <= 0)
            continue;
        if (ps.hull_level >= ALPHA_HULL_LEVELS || cull.Skips(sp.u, sp.v, sp.count)) {
            culled += sp.count;  // nothing it meets changes a pixel
            continue;
        }
        if (!ps.wrap && sp.count <= length) {
            whole[wholes++] = {sp.u, sp.v, sp.count, 0, 0, 0, 0, 0};
            continue;
        }

        const float du = float(sp.u), dv = float(sp.v);
        float       sdivz = ps.sdivzorigin + dv * ps.sdivzstepv + du * ps.sdivzstepu;
        float       tdivz = ps.tdivzorigin + dv * ps.tdivzstepv + du * ps.tdivzstepu;
        float       zi = ps.ziorigin + dv * ps.zistepv + du * ps.zistepu;
        if (zi <= 0)
            zi = 1e-6f;
        float z = 65536.0f / zi;
        int   s = Trunc(double(sdivz) * z) + ps.sadjust, t = Trunc(double(tdivz) * z) + ps.tadjust;
        if (!ps.wrap) {
            s = ClampS(s, 0, ps.bbextents);
            t = ClampS(t, 0, ps.bbextentt);
        }
        ds.dest = d_viewbuffer + d_scantable[sp.v] + sp.u;
        ds.zdest = zspantable[sp.v] + sp.u;
        ds.izi = Trunc(double(zi) * 2147483648.0);

        int remaining = sp.count;
        while (remaining > 0) {
            const int seg = std::min(remaining, length);
            remaining -= seg;
            const float steps = remaining > 0 ? float(length) : float(seg - 1);
            sdivz += ps.sdivzstepu * steps;
            tdivz += ps.tdivzstepu * steps;
            zi += ps.zistepu * steps;
            if (zi <= 0)
                zi = 1e-6f;
            z = 65536.0f / zi;
            int snext = Trunc(double(sdivz) * z) + ps.sadjust, tnext = Trunc(double(tdivz) * z) + ps.tadjust;
            if (!ps.wrap) {
                snext = ClampS(snext, length, ps.bbextents);
                tnext = ClampS(tnext, length, ps.bbextentt);
                // A texture narrower than one segment's clamp floor.
                snext = std::min(snext, ps.bbextents);
                tnext = std::min(tnext, ps.bbextentt);
            }
            if (remaining > 0) {
                sstep = (snext - s) >> shift;
                tstep = (tnext - t) >> shift;
            } else if (seg > 1) {
                sstep = Trunc((double(snext) - s) * reciprocal[seg - 1]);
                tstep = Trunc((double(tnext) - t) * reciprocal[seg - 1]);
            }
            ds.s = ps.wrap ? (s & 0x7FFFFF) : s;
            ds.t = ps.wrap ? (t & 0x7FFFFF) : t;
            ds.sstep = sstep;
            ds.tstep = tstep;
            ds.count = seg;
            if (!ps.wrap && seg > 1) {
                // The steps' truncation never walks past the clamped end,
                // but a one-pixel tail kept from before might.
                const int64_t send = int64_t(ds.s) + int64_t(sstep) * (seg - 1);
                const int64_t tend = int64_t(ds.t) + int64_t(tstep) * (seg - 1);
                if (send < 0 || send > ps.bbextents)
                    ds.sstep = 0;
                if (tend < 0 || tend > ps.bbextentt)
                    ds.tstep = 0;
            }
            DrawSegment(ps, ds, sp.v);
            ds.dest += seg;
            ds.zdest += seg;
            ds.izi = int32_t(uint32_t(ds.izi) + uint32_t(seg) * uint32_t(izistep));
            s = snext;
            t = tnext;
        }
    }
    *r_pixels_drawn += culled;
    WorkOutWholeSpans(ps, whole, wholes, length);
    spanentry_s *list = ps.list;
    for (int k = 0; k < wholes; k++) {
        const wholespan_s &w = whole[k];
        list[k] = {
            d_viewbuffer + d_scantable[w.v] + w.u, zspantable[w.v] + w.u, w.s, w.t, w.sstep, w.tstep, w.izi, w.count};
    }
    int *rows = record ? ps.list_rows : nullptr;
    for (int k = 0; rows && k < wholes; k++)
        rows[k] = whole[k].v;
    int listed = wholes;
    if (ps.hull_level >= 0)
        listed = R_TrimSpansToHull(d.alpha_hull, ps.hull_level, d.texheight, izistep, list, wholes, rows);
    if (!record) {
        R_DrawSpanList(ps.spanner, &ds, list, listed);
        return;
    }
    const int segments = record->span_count - kept;
    for (int k = 0; k < listed; k++)
        Keep(*record, list[k], rows[k]);
    if (record->full || record->span_count == kept)
        return;
    if (record->poly_count >= record->poly_room) {
        record->full = true;
        return;
    }
    keptpoly_s &p = record->polys[record->poly_count++];
    p = {ps.spanner, ds, kept, segments, record->span_count - kept - segments, INT32_MAX, INT32_MIN};
    for (int k = kept; k < record->span_count; k++) {
        p.top = std::min(p.top, record->rows[k]);
        p.bottom = std::max(p.bottom, record->rows[k]);
    }
}

// Where a polygon stands to a view plane, told the way R_ClipPolyFace
// tells it: inside (or on) it passes the clip unchanged, wholly outside it
// leaves nothing; only a polygon across the plane needs the clip.
enum class side_e { inside, outside, across };

side_e Side(const polyctx_s &ps, int count, const clipplane_s &plane)
{
    const float(*in)[5] = ps.clip_verts[ps.clip_current];
    int inside = 0, outside = 0;
    for (int i = 0; i < count; i++) {
        const float dist = DotProduct(in[i], plane.normal) - plane.dist;
        inside += dist >= 0;
        outside += dist < 0;
    }
    return inside == count ? side_e::inside : outside == count ? side_e::outside : side_e::across;
}

void ScanAndDraw(polyctx_s &ps)
{
    polydesc_s &d = ps.desc;
    float       ymin = 999999.875f, ymax = -999999.875f;
    ps.top = ps.bottom = 0;
    for (int i = 0; i < d.numverts; i++) {
        if (d.verts[i].v < ymin) {
            ymin = d.verts[i].v;
            ps.top = i;
        }
        if (d.verts[i].v > ymax) {
            ymax = d.verts[i].v;
            ps.bottom = i;
        }
    }
    const int rows = int(std::ceil(ymax)) - int(std::ceil(ymin));
    if (rows <= 0 || rows > MAX_POLY_ROWS)
        return;
    d.verts[d.numverts] = d.verts[0];
    CalculateGradients(ps);
    int n = 0;
    ScanLeftEdge(ps, ps.spans, n);
    ScanRightEdge(ps, ps.spans, n);
    DrawSpans(ps, ps.spans, n);
}

}  // namespace

namespace {

spanroutine_t SpanRoutine(uint32_t flags, int alpha, int is32, int iswarp, int is16, const uint32_t *pal)
{
    if (alpha == 0)
        return nullptr;
    // Screen-pixel texels never meet a routine that reads palette indexes.
    if (is16)
        return iswarp ? psConstAlpha16Wrap : psConstAlpha16;
    spanroutine_t routine;
    bool          needs_pal = true;
    if ((flags & RF_BLEND_ADD) && (flags & RF_DEPTH_OFF))
        routine = psConstAlphaAddPalNoDepth;
    else if ((flags & RF_BLEND_ADD) && is32)
        routine = psConstAlpha32, needs_pal = false;
    else if (flags & RF_BLEND_ADD)
        routine = psConstAlphaAddPal;
    else if (is32)
        routine = psConstAlpha32, needs_pal = false;
    else if (alpha == 255)
        routine = psOpaquePal;
    else if (iswarp)
        return nullptr;  // a warped texture is always screen pixels
    else
        routine = psConstAlphaPal;
    if (needs_pal && !pal)
        return nullptr;
    return routine;
}

int ClipPolyFace(polyctx_s &ps, int count, const clipplane_s *plane)
{
    float(*in)[5] = ps.clip_verts[ps.clip_current];
    float(*out)[5] = ps.clip_verts[ps.clip_current ^ 1];
    ps.clip_current ^= 1;
    float dists[MAX_POLY_VERTS + 1];
    for (int i = 0; i < count; i++)
        dists[i] = DotProduct(in[i], plane->normal) - plane->dist;
    dists[count] = dists[0];
    std::memcpy(in[count], in[0], sizeof(in[0]));
    int n = 0;
    for (int i = 0; i < count; i++) {
        if (dists[i] >= 0 && n < MAX_POLY_VERTS)
            std::memcpy(out[n++], in[i], sizeof(in[0]));
        if (dists[i] == 0 || dists[i + 1] == 0)
            continue;
        if ((dists[i] > 0) != (dists[i + 1] > 0) && n < MAX_POLY_VERTS) {
            const float f = dists[i] / (dists[i] - dists[i + 1]);
            for (int k = 0; k < 5; k++)
                out[n][k] = in[i][k] + f * (in[i + 1][k] - in[i][k]);
            n++;
        }
    }
    return n;
}

}  // namespace

int R_ClipPolyFace(int count, const clipplane_s *plane) { return ClipPolyFace(r_poly, count, plane); }

polyview_s R_CurrentPolyView()
{
    polyview_s v;
    VectorCopy(r_origin, v.origin);
    VectorCopy(vright, v.right);
    VectorCopy(vup, v.up);
    VectorCopy(vpn, v.forward);
    std::copy(std::begin(view_clipplanes), std::end(view_clipplanes), v.planes);
    return v;
}

bool R_SamePolyView(const polyview_s &a, const polyview_s &b)
{
    auto same = [](const float *x, const float *y, int n) { return std::memcmp(x, y, sizeof(float) * size_t(n)) == 0; };
    bool planes = true;
    for (int i = 0; i < 4; i++)
        planes = planes && same(a.planes[i].normal, b.planes[i].normal, 3) &&
                 same(&a.planes[i].dist, &b.planes[i].dist, 1);
    return planes && same(a.origin, b.origin, 3) && same(a.right, b.right, 3) && same(a.up, b.up, 3) &&
           same(a.forward, b.forward, 3);
}

void R_ClipAndDrawPoly(uint32_t flags, uint32_t colour, int is32, int iswarp)
{
    r_poly.view = R_CurrentPolyView();
    R_ClipAndDrawPoly(r_poly, flags, colour, is32, iswarp);
}

void R_ClipAndDrawPoly(polyctx_s &ps, uint32_t flags, uint32_t colour, int is32, int iswarp)
{
    polydesc_s &d = ps.desc;
    ps.alpha = int(colour >> 24);
    ps.spanner = SpanRoutine(flags, ps.alpha, is32, iswarp, d.is16, ps.pal);
    if (!ps.spanner || !d.texture || d.texwidth <= 0 || d.texheight <= 0 || !d_viewbuffer || !d_pzbuffer)
        return;
    ps.wrap = iswarp && d.is16;
    if (ps.wrap && (d.texwidth != WARP_SIDE || d.texheight != WARP_SIDE))
        return;  // the wrapping routine reads a 128 x 128 block
    if (d.numverts < 3 || d.numverts > MAX_POLY_CLIPPED)
        return;
    ps.hull_level = -1;
    if (d.alpha_hull && ps.spanner == psConstAlpha32 && is32 && !d.is16)
        ps.hull_level = R_HullLevel(R_Alpha32Floor(ps.alpha));

    // A plane the polygon lies inside of is passed by without the copy its
    // clip would make; the vertices are read from wherever they end.
    ps.clip_current = 0;
    int  n = d.numverts;
    bool copied = false;
    for (int i = 0; i < 4 && !d.inside_view; i++) {
        if (!copied) {
            const side_e side = Side(ps, n, ps.view.planes[i]);
            if (side == side_e::outside)
                return;
            if (side == side_e::inside)
                continue;
            copied = true;
        }
        n = ClipPolyFace(ps, n, &ps.view.planes[i]);
        if (n < 3)
            return;
        if (n > MAX_POLY_CLIPPED)
            R_Error(ERR_DROP, "R_ClipAndDrawPoly: too many points: %d", n);
    }

    const float(*v)[5] = ps.clip_verts[ps.clip_current];
    for (int i = 0; i < n; i++) {
        vec3_t local, view;
        VectorSubtract(v[i], ps.view.origin, local);
        Transform(ps.view, local, view);
        if (view[2] < 0.01f)
            view[2] = 0.01f;
        polyvert_s &p = ps.projected[i];
        p.zi = 1 / view[2];
        p.u = p.zi * xscale * view[0] + xcenter;
        p.v = ycenter - p.zi * yscale * view[1];
        p.s = v[i][3];
        p.t = v[i][4];
    }
    d.verts = ps.projected;
    d.numverts = n;
    ScanAndDraw(ps);
}

void R_BuildPolygonFromSurface(mapface_s *face)
{
    polydesc_s &d = r_polydesc;
    d = polydesc_s{};
    const model_s *world = r_worldmodel;
    const int      count = std::min(face->numedges, MAX_POLY_VERTS - 1);
    for (int i = 0; i < count; i++) {
        const int        e = world->surfedges[face->firstedge + i];
        const mapedge_s &edge = world->edges[e >= 0 ? e : -e];
        const float     *p = world->vertexes[e > 0 ? edge.v[0] : edge.v[1]].position;
        r_clip_verts[0][i][0] = p[0];
        r_clip_verts[0][i][1] = p[1];
        r_clip_verts[0][i][2] = p[2];
        r_clip_verts[0][i][3] = r_clip_verts[0][i][4] = 0;
    }
    const maptexinfo_s *tex = face->texinfo;
    VectorCopy(tex->vecs[0], d.saxis);
    VectorCopy(tex->vecs[1], d.taxis);
    VectorCopy(face->plane->normal, d.normal);
    if (face->flags & FACE_BACKSIDE)
        VectorNegate(d.normal, d.normal);
    VectorCopy(r_origin, d.eye);
    d.st_from_axes = true;

    image_s *image = RSW_R_TextureAnimation(tex, r_worldframe);
    float    smin = 0, tmin = 0;
    if (tex->flags & TEXFLAG_WARP) {
        if (image && image->texel_bytes == 2) {
            d.texture = image->pixels;
            d.texwidth = image->width;
            d.texheight = image->height;
            d.is16 = 1;
            image->warp_flags |= 1;
        }
    } else if (image && !image->palette && image->texel_bytes == 4) {
        // 32-bit faces keep their own texels and per-texel alpha.
        d.texture = image->pixels;
        d.texwidth = image->width;
        d.texheight = image->height;
        d.is32 = 1;
        d.alpha_hull = R_AlphaHull(image);
    } else {
        // Paletted faces draw their lit block, which holds screen pixels.
        const cachedsurf_s *block = D_CacheSurface(face, 0);
        if (block && block->width > 0 && block->height > 0) {
            d.texture = const_cast<cachedsurf_s *>(block)->data();
            d.texwidth = block->width;
            d.texheight = block->height;
            d.is16 = 1;
        }
        smin = face->texturemins[0];
        tmin = face->texturemins[1];
    }
    d.dist = DotProduct(d.normal, r_clip_verts[0][0]);
    d.soffset = tex->vecs[0][3] - smin;
    d.toffset = tex->vecs[1][3] - tmin;
    if (tex->flags & TEXFLAG_FLOW) {
        const float x = r_newrefdef.time * 0.25f;
        d.soffset += -128 * (x - std::trunc(x));
    }
    d.numverts = count;
}
