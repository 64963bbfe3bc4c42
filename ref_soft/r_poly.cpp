// The translucent polygon path: routine choice, clipping to the view planes,
// projection, perspective gradients, the two edge walks and the segmented
// span drawing. Spans are kept inside the view rectangle and texels inside
// the texture (warped textures wrap in their own 128 x 128 block), because
// the span routines trust what they are given.
#include "r_poly_local.h"
#include "r_surf_local.h"
#include "rw_local.h"

#include <algorithm>
#include <cmath>
#include <cstring>

polydesc_s      r_polydesc;
float           r_clip_verts[2][MAX_POLY_VERTS][5];
const uint32_t *pal;
float           s_scaleS = 1, s_scaleT = 1;

namespace {

constexpr int WARP_SIDE = 128;  // the wrapping routine's texture

// What one polygon's stages share.
struct polystate_s {
    int           clip_current;  // the buffer holding the polygon
    polyvert_s    projected[MAX_POLY_VERTS + 1];
    float         sdivzstepu, sdivzstepv, sdivzorigin;
    float         tdivzstepu, tdivzstepv, tdivzorigin;
    float         zistepu, zistepv, ziorigin;
    int           sadjust, tadjust, bbextents, bbextentt;
    int           alpha;
    spanroutine_t spanner;
    bool          wrap;
    int           top, bottom;  // vertex indexes
};
polystate_s ps;

struct polyspan_s {
    int u, v, count;
};

float reciprocal[2049];
bool  reciprocal_ready;

int Trunc(double v)
{
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (!(v < 2147483647.0))
        return INT32_MAX;
    return int(v);
}

void CalculateGradients()
{
    polydesc_s &d = r_polydesc;
    vec3_t      n, s, t;
    RSW_TransformVector(d.normal, n);
    RSW_TransformVector(d.saxis, s);
    RSW_TransformVector(d.taxis, t);
    const float ss = 1 / s_scaleS, ts = 1 / s_scaleT;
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
void ScanLeftEdge(polyspan_s *spans, int &n)
{
    const polydesc_s &d = r_polydesc;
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
void ScanRightEdge(polyspan_s *spans, int n)
{
    const polydesc_s &d = r_polydesc;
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

void DrawSpans(polyspan_s *spans, int n)
{
    if (!reciprocal_ready) {
        for (int i = 1; i <= 2048; i++)
            reciprocal[i] = 1.0f / float(i);
        reciprocal_ready = true;
    }
    const polydesc_s &d = r_polydesc;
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
    ds.palette = pal;
    ds.light = 255;
    ds.alpha = uint8_t(ps.alpha);
    ds.lightrgb = 0xFFFFFF;
    ds.izistep = izistep;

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
            ps.spanner(&ds);
            ds.dest += seg;
            ds.zdest += seg;
            ds.izi = int32_t(uint32_t(ds.izi) + uint32_t(seg) * uint32_t(izistep));
            s = snext;
            t = tnext;
        }
    }
}

void ScanAndDraw()
{
    polydesc_s &d = r_polydesc;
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
    CalculateGradients();
    static polyspan_s spans[MAX_POLY_ROWS + 1];
    int               n = 0;
    ScanLeftEdge(spans, n);
    ScanRightEdge(spans, n);
    DrawSpans(spans, n);
}

}  // namespace

spanroutine_t R_PolySpanRoutine(uint32_t flags, int alpha, int is32, int iswarp, int is16)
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

int R_ClipPolyFace(int count, const clipplane_s *plane)
{
    float(*in)[5] = r_clip_verts[ps.clip_current];
    float(*out)[5] = r_clip_verts[ps.clip_current ^ 1];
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

void R_ClipAndDrawPoly(uint32_t flags, uint32_t colour, int is32, int iswarp)
{
    polydesc_s &d = r_polydesc;
    ps.alpha = int(colour >> 24);
    ps.spanner = R_PolySpanRoutine(flags, ps.alpha, is32, iswarp, d.is16);
    if (!ps.spanner || !d.texture || d.texwidth <= 0 || d.texheight <= 0 || !d_viewbuffer || !d_pzbuffer)
        return;
    ps.wrap = iswarp && d.is16;
    if (ps.wrap && (d.texwidth != WARP_SIDE || d.texheight != WARP_SIDE))
        return;  // the wrapping routine reads a 128 x 128 block
    if (d.numverts < 3 || d.numverts > MAX_POLY_CLIPPED)
        return;

    ps.clip_current = 0;
    int n = d.numverts;
    for (int i = 0; i < 4; i++) {
        n = R_ClipPolyFace(n, &view_clipplanes[i]);
        if (n < 3)
            return;
        if (n > MAX_POLY_CLIPPED)
            R_Error(ERR_DROP, "R_ClipAndDrawPoly: too many points: %d", n);
    }

    const float(*v)[5] = r_clip_verts[ps.clip_current];
    for (int i = 0; i < n; i++) {
        vec3_t local, view;
        VectorSubtract(v[i], r_origin, local);
        RSW_TransformVector(local, view);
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
    ScanAndDraw();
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
