// Surface drawing: each surface's spans from the edge scan turned into
// pixels and depth by its kind (lit faces from their surface-cache blocks,
// sky-box faces, turbulent faces, the background), with perspective
// corrected every 16 pixels. Spans lie inside the view (the scan clamps
// them); texture positions are held inside the block so no texel outside it
// is read, whatever the gradients.
#include "r_surf_local.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

float           d_ziorigin, d_zistepu, d_zistepv;
float           d_ziorigin_z, d_zistepu_z, d_zistepv_z;
float           d_sdivzorigin, d_sdivzstepu, d_sdivzstepv;
float           d_tdivzorigin, d_tdivzstepu, d_tdivzstepv;
int             sadjust, tadjust, bbextents, bbextentt;
const uint16_t *cacheblock;
int             cachewidth;
vec3_t          transformed_modelorg, world_transformed_modelorg;

namespace {

constexpr int TEXFLAG_FLOWING = 0x40;

struct surfdraw_s {
    bool flash;
    int  drawflat;
    int  clearcolor;
} sd;

int VarInt(const char *name, const char *value) { return int(ri.Cvar_Get(name, value, 0)->value); }

// Float to int32 without leaving the type: out-of-range and NaN values are
// held at the ends (NaN at 0).
inline int32_t Saturate(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
// Rounds to nearest in the processor's mode, as nearbyint does, held to
// int32 (NaN at 0): one conversion instruction in the inner loops, no
// library call. Clamping first to whole ends cannot change the result.
inline int32_t RoundFix(double v)
{
    if (!(v == v))
        return 0;
    v = std::min(std::max(v, -2147483648.0), 2147483647.0);
    return _mm_cvtsd_si32(_mm_set_sd(v));
}

// s or t at a span point: the divide, the block's adjustment, held to the block.
inline int TexCoord(float divz, float z, int adjust, int lo, int hi)
{
    int64_t v = int64_t(RoundFix(double(divz) * z)) + adjust;
    return int(v < lo ? lo : v > hi ? hi : v);
}

// 2^31 / k: the last group's division as a multiply and the high half.
constexpr int32_t kReciprocal[16] = {0,          0,          0x40000000, 0x2AAAAAAA, 0x20000000, 0x19999999,
                                     0x15555555, 0x12492492, 0x10000000, 0x0E38E38E, 0x0CCCCCCC, 0x0BA2E8BA,
                                     0x0AAAAAAA, 0x09D89D89, 0x09249249, 0x08888888};
inline int        StepOver(int diff, int k)
{
    if (k == 1)
        return diff;
    return int((int64_t(diff) * 2 * kReciprocal[k]) >> 32);
}

inline void Advance(float n, float &sdivz, float &tdivz, float &zi)
{
    sdivz += d_sdivzstepu * n;
    tdivz += d_tdivzstepu * n;
    zi += d_zistepu * n;
}

// Rotates the view into a brush entity's frame for one of its surfaces.
void EnterEntity(const scansurf_s *surf)
{
    if (!surf->insubmodel || !surf->entity) {
        currententity = nullptr;
        VectorCopy(world_transformed_modelorg, transformed_modelorg);
        return;
    }
    currententity = surf->entity;
    VectorSubtract(r_origin, surf->entity->origin, modelorg);
    R_RotateBmodel(surf->entity->angles);
    RSW_TransformVector(modelorg, transformed_modelorg);
}

void LeaveEntity(const scansurf_s *surf)
{
    if (!surf->insubmodel || !surf->entity)
        return;
    VectorCopy(world_transformed_modelorg, transformed_modelorg);
    VectorCopy(base_vpn, vpn);
    VectorCopy(base_vup, vup);
    VectorCopy(base_vright, vright);
    VectorCopy(r_origin, modelorg);
    R_TransformFrustum();
    currententity = nullptr;
}

void SurfacePlanes(const scansurf_s *surf)
{
    d_zistepu = d_zistepu_z = surf->d_zistepu;
    d_zistepv = d_zistepv_z = surf->d_zistepv;
    d_ziorigin = d_ziorigin_z = surf->d_ziorigin;
}

void D_SolidSurf(const scansurf_s *surf)
{
    SurfacePlanes(surf);
    if (sd.flash)
        return;
    mapface_s *face = surf->face;
    EnterEntity(surf);
    int            level = D_MipLevelForScale(surf->nearzi * scale_for_mip * face->texinfo->mipadjust);
    const image_s *image = face->texinfo->image;
    if (image && !image->mip1)
        level = 0;  // a texture without smaller levels is drawn from its own
    cachedsurf_s *cache = D_CacheSurface(face, level);
    cacheblock = cache->data();
    cachewidth = cache->width;
    D_CalcGradients(face, level);
    D_DrawSpans16(surf->spans);
    LeaveEntity(surf);
}

void D_SkySurf(const scansurf_s *surf)
{
    if (sd.flash)
        return;
    mapface_s     *face = surf->face;
    const image_s *image = face->texinfo->image;
    // Only a 256 x 256 picture of pixels may be read 256 texels a row.
    if (!image || image->texel_bytes != 2 || image->width != SKY_TEX_SIDE || image->height != SKY_TEX_SIDE ||
        !image->pixels)
        return;
    cacheblock = reinterpret_cast<const uint16_t *>(image->pixels);
    cachewidth = SKY_TEX_SIDE;
    d_zistepu = surf->d_zistepu;
    d_zistepv = surf->d_zistepv;
    d_ziorigin = surf->d_ziorigin;
    VectorCopy(world_transformed_modelorg, transformed_modelorg);
    D_CalcGradients(face, 0);
    d_zistepu_z = d_zistepv_z = d_ziorigin_z = 0;
    D_DrawSpans16(surf->spans);
}

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

void D_TurbulentSurf(const scansurf_s *surf)
{
    SurfacePlanes(surf);
    if (sd.flash)
        return;
    mapface_s *face = surf->face;
    image_s   *image = face->texinfo->image;
    // Turbulent drawing wraps inside a texture of pixels; anything else
    // (a fallback of indexes) is shown flat rather than misread.
    if (!image || image->texel_bytes != 2 || !image->pixels || !PowerOfTwo(image->width) ||
        !PowerOfTwo(image->height)) {
        D_FlatFillSurface(surf, 128);
        return;
    }
    cacheblock = reinterpret_cast<const uint16_t *>(image->pixels);
    cachewidth = image->width;
    image->warp_flags |= 1;
    EnterEntity(surf);
    D_CalcGradients(face, 0);
    Turbulent8(surf->spans, image->height);
    LeaveEntity(surf);
}

void D_BackgroundSurf(const scansurf_s *surf)
{
    d_zistepu = d_zistepv = d_zistepu_z = d_zistepv_z = 0;
    d_ziorigin = d_ziorigin_z = -0.9f;
    D_FlatFillSurface(surf, sd.clearcolor & 0xFF);
}

void D_DrawflatSurface(const scansurf_s *surf)
{
    if (sd.flash)
        return;
    SurfacePlanes(surf);
    D_FlatFillSurface(surf, int(reinterpret_cast<uintptr_t>(surf->face) & 0xFF));
}

}  // namespace

void D_BeginSurfaces()
{
    sd.flash = ri.Is_Screen_Flashing && ri.Is_Screen_Flashing();
    sd.drawflat = VarInt("sw_drawflat", "0");
    sd.clearcolor = VarInt("sw_clearcolor", "2");
    VectorCopy(r_origin, modelorg);
    RSW_TransformVector(modelorg, world_transformed_modelorg);
    VectorCopy(world_transformed_modelorg, transformed_modelorg);
}

void D_EndSurfaces()
{
    currententity = nullptr;
    VectorCopy(r_origin, modelorg);
    R_TransformFrustum();
}

void D_DrawSurface(const scansurf_s *surf)
{
    r_drawnpolycount++;
    if (sd.drawflat) {
        D_DrawflatSurface(surf);
        return;
    }
    const int f = surf->flags;
    if (!(f & (FACE_SKYBOX | FACE_BACKGROUND | FACE_TURBULENT)) && surf->face)
        D_SolidSurf(surf);
    else if (f & FACE_SKYBOX)
        D_SkySurf(surf);
    else if ((f & FACE_BACKGROUND) || !surf->face)
        D_BackgroundSurf(surf);
    else
        D_TurbulentSurf(surf);
}

int D_MipLevelForScale(float scale)
{
    int level = scale >= d_scalemip[0] ? 0 : scale >= d_scalemip[1] ? 1 : scale >= d_scalemip[2] ? 2 : 3;
    return level < d_minmip ? d_minmip : level;
}

void D_CalcGradients(const mapface_s *face, int miplevel)
{
    const maptexinfo_s *tex = face->texinfo;
    const float         m = 1.0f / float(1 << miplevel);
    vec3_t              S, T;
    RSW_TransformVector(tex->vecs[0], S);
    RSW_TransformVector(tex->vecs[1], T);
    d_sdivzstepu = S[0] * xscaleinv * m;
    d_tdivzstepu = T[0] * xscaleinv * m;
    d_sdivzstepv = -S[1] * yscaleinv * m;
    d_tdivzstepv = -T[1] * yscaleinv * m;
    d_sdivzorigin = S[2] * m - xcenter * d_sdivzstepu - ycenter * d_sdivzstepv;
    d_tdivzorigin = T[2] * m - xcenter * d_tdivzstepu - ycenter * d_tdivzstepv;

    vec3_t E;
    VectorScale(transformed_modelorg, m, E);
    const int64_t smin = (int64_t(face->texturemins[0]) * 65536) >> miplevel;
    const int64_t tmin = (int64_t(face->texturemins[1]) * 65536) >> miplevel;
    int64_t       s = int64_t(Saturate(double(DotProduct(E, S)) * 65536 + 0.5)) - smin +
                Saturate(double(tex->vecs[0][3]) * 65536 * m);
    int64_t t = int64_t(Saturate(double(DotProduct(E, T)) * 65536 + 0.5)) - tmin +
                Saturate(double(tex->vecs[1][3]) * 65536 * m);
    if (tex->flags & TEXFLAG_FLOWING) {
        double x = r_newrefdef.time * 0.25;
        s += Saturate(-8388608.0 * (x - std::trunc(x)));
    }
    sadjust = Saturate(double(s));
    tadjust = Saturate(double(t));
    bbextents = int((int64_t(face->extents[0]) * 65536) >> miplevel) - 1;
    bbextentt = int((int64_t(face->extents[1]) * 65536) >> miplevel) - 1;
}

namespace {

// s and t at a span point together, as TexCoord gives them one at a time:
// the products rounded (NaN at 0) and held to int32, then adjusted and held
// to lo .. hi, all exact in doubles.
struct texpoint_s {
    __m128d adjust, hi;
};

inline void TexCoords(float sdivz, float tdivz, float z, const texpoint_s &p, double lo, int &s, int &t)
{
    __m128d v = _mm_mul_pd(_mm_cvtps_pd(_mm_setr_ps(sdivz, tdivz, 0, 0)), _mm_set1_pd(double(z)));
    v = _mm_and_pd(v, _mm_cmpord_pd(v, v));
    v = _mm_min_pd(_mm_max_pd(v, _mm_set1_pd(-2147483648.0)), _mm_set1_pd(2147483647.0));
    v = _mm_add_pd(_mm_cvtepi32_pd(_mm_cvtpd_epi32(v)), p.adjust);
    const __m128i r = _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, _mm_set1_pd(lo)), p.hi));
    s = _mm_cvtsi128_si32(r);
    t = _mm_cvtsi128_si32(_mm_shuffle_epi32(r, 1));
}

// n (at most 16) texels along a straight line through the block. Short
// runs step s and t pixel by pixel; longer ones take the indexes
// (t >> 16) x width + (s >> 16) four at a time from one multiply-add, with
// s's whole part in the upper and t's in the lower half of each lane.
inline void CopyTexels(uint16_t *dest, const uint16_t *block, int width, int s, int t, int sstep, int tstep, int n)
{
    if (n < 8) {
        for (int i = 0; i < n; i++) {
            dest[i] = block[(s >> 16) + (t >> 16) * width];
            s += sstep;
            t += tstep;
        }
        return;
    }
    const __m128i whole = _mm_set1_epi32(int(0xFFFF0000u)), mul = _mm_set1_epi32(0x10000 | width);
    const __m128i ss = _mm_set1_epi32(sstep), ts = _mm_set1_epi32(tstep);
    // 0, 1, 2 and 3 steps, from the step shifted along the lanes
    __m128i sv = _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(ss, 4), _mm_slli_si128(ss, 8)), _mm_slli_si128(ss, 12));
    __m128i tv = _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(ts, 4), _mm_slli_si128(ts, 8)), _mm_slli_si128(ts, 12));
    sv = _mm_add_epi32(sv, _mm_set1_epi32(s));
    tv = _mm_add_epi32(tv, _mm_set1_epi32(t));
    const __m128i s4 = _mm_slli_epi32(ss, 2), t4 = _mm_slli_epi32(ts, 2);
    int           i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i  idx = _mm_madd_epi16(_mm_or_si128(_mm_and_si128(sv, whole), _mm_srli_epi32(tv, 16)), mul);
        const uint64_t lo = uint64_t(_mm_cvtsi128_si64(idx)),
                       hi = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(idx, idx)));
        dest[i] = block[int32_t(uint32_t(lo))];
        dest[i + 1] = block[int32_t(uint32_t(lo >> 32))];
        dest[i + 2] = block[int32_t(uint32_t(hi))];
        dest[i + 3] = block[int32_t(uint32_t(hi >> 32))];
        sv = _mm_add_epi32(sv, s4);
        tv = _mm_add_epi32(tv, t4);
    }
    s = _mm_cvtsi128_si32(sv);
    t = _mm_cvtsi128_si32(tv);
    for (; i < n; i++) {
        dest[i] = block[(s >> 16) + (t >> 16) * width];
        s += sstep;
        t += tstep;
    }
}

}  // namespace

// A span's group points are worked out in batches before any texel is
// copied: each point's divide and conversions depend only on the running
// sums, so the batch's divides overlap instead of each copy waiting on its
// own. The sums advance in the same order as one point at a time.
void D_DrawSpans16_16_ga(const span_s *span)
{
    constexpr int         kBatch = 16;
    const float           sdivz16 = d_sdivzstepu * 16, tdivz16 = d_tdivzstepu * 16, zi16 = d_zistepu * 16;
    const uint16_t *const block = cacheblock;
    const int             width = cachewidth;
    const texpoint_s      tp{_mm_setr_pd(sadjust, tadjust), _mm_setr_pd(bbextents, bbextentt)};
    for (; span; span = span->pnext) {
        if (span->count <= 0)
            continue;
        uint16_t   *dest = d_viewbuffer + d_scantable[span->v] + span->u;
        const float du = float(span->u), dv = float(span->v);
        float       sdivz = d_sdivzorigin + dv * d_sdivzstepv + du * d_sdivzstepu;
        float       tdivz = d_tdivzorigin + dv * d_tdivzstepv + du * d_tdivzstepu;
        float       zi = d_ziorigin + dv * d_zistepv + du * d_zistepu;
        float       z = 65536.0f / zi;
        int         s, t;
        TexCoords(sdivz, tdivz, z, tp, 0, s, t);
        int count = span->count;
        for (;;) {
            // groups of 16 while more than 16 remain, then the last run
            const int groups = std::min((count - 1) >> 4, kBatch);
            int       ps[kBatch + 1], pt[kBatch + 1];
            for (int k = 0; k < groups; k++) {
                sdivz += sdivz16;
                tdivz += tdivz16;
                zi += zi16;
                z = 65536.0f / zi;
                TexCoords(sdivz, tdivz, z, tp, 4096, ps[k], pt[k]);
            }
            const int  rest = count - 16 * groups;
            const bool last = rest <= 16;
            if (last && rest > 1) {
                Advance(float(rest - 1), sdivz, tdivz, zi);
                z = 65536.0f / zi;
                TexCoords(sdivz, tdivz, z, tp, 4096, ps[groups], pt[groups]);
            }
            for (int k = 0; k < groups; k++, dest += 16) {
                CopyTexels(dest, block, width, s, t, (ps[k] - s) >> 4, (pt[k] - t) >> 4, 16);
                s = ps[k];
                t = pt[k];
            }
            count = rest;
            if (!last)
                continue;
            int sstep = 0, tstep = 0;
            if (count > 1) {
                sstep = StepOver(ps[groups] - s, count - 1);
                tstep = StepOver(pt[groups] - t, count - 1);
            }
            CopyTexels(dest, block, width, s, t, sstep, tstep, count);
            break;
        }
    }
}

// A span nearer than depth 2 is written flat at 0x4000; the step of the
// surface stays for the spans after it. Eight entries a store: the upper
// halves of eight running values, which fit int16 once shifted.
void D_DrawZSpans_16_ga(const span_s *span)
{
    if (!d_pzbuffer)
        return;
    const uint32_t izistep = uint32_t(RoundFix(double(d_zistepu_z) * 2147483648.0));
    const __m128i  step4 = _mm_set1_epi32(int(izistep * 4)), step8 = _mm_set1_epi32(int(izistep * 8));
    const __m128i  ramp = _mm_set_epi32(int(izistep * 3), int(izistep * 2), int(izistep), 0);
    for (; span; span = span->pnext) {
        if (span->count <= 0)
            continue;
        short      *dest = d_pzbuffer + span->v * d_zwidth + span->u;
        const float zi = d_ziorigin_z + float(span->v) * d_zistepv_z + float(span->u) * d_zistepu_z;
        if (zi > 0.5f) {
            for (int i = 0; i < span->count; i++)
                dest[i] = 0x4000;
            continue;
        }
        uint32_t izi = uint32_t(RoundFix(double(zi) * 2147483648.0));
        int      i = 0;
        __m128i  lo = _mm_add_epi32(_mm_set1_epi32(int(izi)), ramp);
        for (; i + 8 <= span->count; i += 8) {
            const __m128i hi = _mm_add_epi32(lo, step4);
            const __m128i z = _mm_packs_epi32(_mm_srai_epi32(lo, 16), _mm_srai_epi32(hi, 16));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dest + i), z);
            lo = _mm_add_epi32(lo, step8);
        }
        izi += izistep * uint32_t(i);
        for (; i < span->count; i++) {
            dest[i] = short(izi >> 16);
            izi += izistep;
        }
    }
}

void D_DrawSpans16(const span_s *spans)
{
    D_DrawSpans16_16_ga(spans);
    D_DrawZSpans_16_ga(spans);
    for (const span_s *s = spans; s; s = s->pnext)
        d_spanpixcount += s->count;
}

void D_FlatFillSurface(const scansurf_s *surf, int colour)
{
    const int      c = (colour & 0xFF) >> 3;
    const uint16_t pixel = uint16_t(c | c << 5 | c << 10);
    const uint32_t izistep = uint32_t(Saturate(double(d_zistepu_z) * 2147483648.0));
    for (const span_s *span = surf->spans; span; span = span->pnext) {
        if (span->count <= 0)
            continue;
        uint16_t *dest = d_viewbuffer + d_scantable[span->v] + span->u;
        for (int i = 0; i < span->count; i++)
            dest[i] = pixel;
        d_spanpixcount += span->count;
        if (!d_pzbuffer)
            continue;
        const double zi = double(d_ziorigin_z) + double(span->v) * d_zistepv_z + double(span->u) * d_zistepu_z;
        uint32_t     izi = uint32_t(Saturate(zi * 2147483648.0));
        short       *z = d_pzbuffer + span->v * d_zwidth + span->u;
        for (int i = 0; i < span->count; i++) {
            z[i] = short(int32_t(izi) >> 16);
            izi += izistep;
        }
    }
}

void Turbulent8(const span_s *span, int texheight)
{
    const uint32_t izistep = uint32_t(Saturate(double(d_zistepu_z) * 2147483648.0));
    const int      smask = (cachewidth << 16) - 1, tmask = (texheight << 16) - 1;
    const float    sdivz16 = d_sdivzstepu * 16, tdivz16 = d_tdivzstepu * 16, zi16 = d_zistepu * 16;
    int            sstep = 0, tstep = 0;
    for (; span; span = span->pnext) {
        if (span->count <= 0)
            continue;
        uint16_t    *dest = d_viewbuffer + d_scantable[span->v] + span->u;
        short       *zdest = d_pzbuffer ? d_pzbuffer + span->v * d_zwidth + span->u : nullptr;
        const float  du = float(span->u), dv = float(span->v);
        const double z0 = double(d_ziorigin_z) + double(dv) * d_zistepv_z + double(du) * d_zistepu_z;
        uint32_t     izi = uint32_t(Saturate(z0 * 2147483648.0));
        float        sdivz = d_sdivzorigin + dv * d_sdivzstepv + du * d_sdivzstepu;
        float        tdivz = d_tdivzorigin + dv * d_tdivzstepv + du * d_tdivzstepu;
        float        zi = d_ziorigin + dv * d_zistepv + du * d_zistepu;
        float        z = 65536.0f / zi;
        int          s = TexCoord(sdivz, z, sadjust, 0, bbextents);
        int          t = TexCoord(tdivz, z, tadjust, 0, bbextentt);
        int          count = span->count;
        while (count > 0) {
            const int n = count > 16 ? 16 : count;
            if (n == 16 && count > 16) {
                sdivz += sdivz16;
                tdivz += tdivz16;
                zi += zi16;
            } else {
                Advance(float(n - 1), sdivz, tdivz, zi);
            }
            z = 65536.0f / zi;
            int snext = TexCoord(sdivz, z, sadjust, std::numeric_limits<int>::min(), bbextents);
            int tnext = TexCoord(tdivz, z, tadjust, std::numeric_limits<int>::min(), bbextentt);
            snext = snext <= 15 ? 16 : snext;
            tnext = tnext <= 15 ? 16 : tnext;
            if (count > 16) {
                sstep = (snext - s) >> 4;
                tstep = (tnext - t) >> 4;
            } else if (n > 1) {
                sstep = (snext - s) / (n - 1);
                tstep = (tnext - t) / (n - 1);
            }
            int ws = s, wt = t;
            for (int i = 0; i < n; i++) {
                dest[i] = cacheblock[((ws & smask) >> 16) + ((wt & tmask) >> 16) * cachewidth];
                if (zdest)
                    zdest[i] = short(izi >> 16);
                izi += izistep;
                ws += sstep;
                wt += tstep;
            }
            dest += n;
            if (zdest)
                zdest += n;
            s = snext;
            t = tnext;
            count -= n;
        }
    }
}
