// Lighting: the light samples of a face for its surface block from the map's
// light maps (up to four styles) and the view's dynamic lights, the marking
// of faces a dynamic light reaches, the light at a point, and the player's
// light level. Sample offsets and sizes were checked against the lighting
// lump at load; the view's lights come from the client and are clamped.
#include "r_surf_local.h"
#include "rw_local.h"

#include <cmath>

// Sums stored light samples and the view's dynamic lights into brightness, for whole faces and for
// single points. RSW_R_PushDlights stamps the frame and walks the node tree, giving faces near a
// light one bit per light. RSW_R_BuildLightMap then adds up a face's styles and marked lights in
// the shared blocklights and converts the sums for drawing. Marking must come first in a frame,
// because the build ignores faces whose stamp is not r_framecount. Points take a separate path: a
// line traced down the tree leaves a colour in pointcolor, to which RSW_R_LightPoint adds nearby
// lights.
int   blocklights[MAX_BLOCKLIGHTS];
int   r_dlightframecount;
float pointcolor[3];

namespace {

vec3_t            lightspot;
const mapplane_s *lightplane;

int LightCount()
{
    const int n = rf.r_newrefdef.dlights ? rf.r_newrefdef.dlight_count : 0;
    return n < 0 ? 0 : n > MAX_VIEW_DLIGHTS ? MAX_VIEW_DLIGHTS : n;
}

// A light from the client: a radius that is not a finite number reaches
// nothing.
float Radius(const rdlight_s &l)
{
    // The cap keeps the later fixed-point step in range: 65536 * 256 is 2^24, well inside an int.
    // Negative radii pass through, and the callers' own comparisons drop them.
    const float r = l.intensity;
    if (!std::isfinite(r) || !std::isfinite(l.origin[0]) || !std::isfinite(l.origin[1]) || !std::isfinite(l.origin[2]))
        return 0;
    return r > 65536 ? 65536 : r;
}

// Loops down one child while the light's sphere lies wholly on one side of the plane, and recurses
// only where it straddles. With radius 200 and d 250, only children[0] can be reached.
void RSW_R_MarkLights(const rdlight_s &light, float radius, uint32_t bit, const mapnode_s *node)
{
    while (node->contents == -1) {
        const mapplane_s *p = node->plane;
        const float       d = DotProduct(light.origin, p->normal) - p->dist;
        if (d > radius) {
            node = node->children[0];
            continue;
        }
        if (d < -radius) {
            node = node->children[1];
            continue;
        }
        mapface_s *face = r_worldmodel->surfaces + node->firstsurface;
        for (int i = 0; i < node->numsurfaces; i++, face++) {
            // The first light to reach a face this frame clears the bits left from an older one;
            // later lights add theirs. Lights 0 and 3 together give 1 | 8 = 9.
            if (face->dlightframe != r_dlightframecount) {
                face->dlightbits = 0;
                face->dlightframe = r_dlightframecount;
            }
            face->dlightbits = int(uint32_t(face->dlightbits) | bit);
        }
        RSW_R_MarkLights(light, radius, bit, node->children[0]);
        node = node->children[1];
    }
}

void RSW_R_AddDynamicLights(const mapface_s *face)
{
    // Samples lie 16 texels apart with one at both ends, so an extent of 32 has 3.
    const int           smax = (face->extents[0] >> 4) + 1, tmax = (face->extents[1] >> 4) + 1;
    const maptexinfo_s *tex = face->texinfo;
    const mapplane_s   *p = face->plane;
    for (int i = 0; i < LightCount(); i++) {
        if (!(uint32_t(face->dlightbits) & (1u << i)))
            continue;
        const rdlight_s &l = rf.r_newrefdef.dlights[i];
        const float      d = DotProduct(l.origin, p->normal) - p->dist;
        // What remains of the radius at the face's plane. A light of radius 200 standing 40 away
        // leaves 160, so samples nearer than 128 are lit, and one at distance 100 gains (160 -
        // 100) * 256 = 15360.
        const float      rad = Radius(l) - std::fabs(d);
        if (rad < 32)
            continue;
        const float minlight = rad - 32;
        vec3_t      impact;
        for (int k = 0; k < 3; k++)
            impact[k] = l.origin[k] - p->normal[k] * d;
        const float local_s = DotProduct(impact, tex->vecs[0]) + tex->vecs[0][3] - face->texturemins[0];
        const float local_t = DotProduct(impact, tex->vecs[1]) + tex->vecs[1][3] - face->texturemins[1];
        if (!std::isfinite(local_s) || !std::isfinite(local_t))
            continue;
        for (int t = 0; t < tmax; t++) {
            // Clamped before the cast, since converting a float beyond int's range is undefined.
            int td = int(std::fabs(std::trunc(std::fmax(std::fmin(local_t - float(t * 16), 1e6f), -1e6f))));
            for (int s = 0; s < smax; s++) {
                int       sd = int(std::fabs(std::trunc(std::fmax(std::fmin(local_s - float(s * 16), 1e6f), -1e6f))));
                // Approximates the distance without a square root, as the longer side plus half
                // the shorter: 40 and 30 give 55, where the true length is 50.
                const int dist = sd > td ? sd + (td >> 1) : td + (sd >> 1);
                if (float(dist) < minlight)
                    blocklights[t * smax + s] += int((rad - float(dist)) * 256);
            }
        }
    }
}

// Red, green and blue of a light style of the view; normal light without styles.
void StyleColour(int style, float out[3])
{
    const lightstyle_s *styles = rf.r_newrefdef.light_styles;
    for (int k = 0; k < 3; k++)
        out[k] = styles ? styles[style & 0xFF].rgb[k] : 1.0f;
}

// Returns -1 when the line meets no usable face, 0 when the face met has no samples, and 1 once
// pointcolor is filled.
int RSW_RecursiveLightPoint(const mapnode_s *node, const vec3_t start, const vec3_t end)
{
    if (node->contents != -1)
        return -1;
    const mapplane_s *plane = node->plane;
    const float       front = DotProduct(start, plane->normal) - plane->dist;
    const float       back = DotProduct(end, plane->normal) - plane->dist;
    const int         side = front < 0;
    if ((back < 0) == bool(side))
        return RSW_RecursiveLightPoint(node->children[side], start, end);

    // The ends lie on different sides here, so the divisor cannot be zero. Distances of 30 and -10
    // give 0.75.
    const float frac = front / (front - back);
    vec3_t      mid;
    for (int k = 0; k < 3; k++)
        mid[k] = start[k] + (end[k] - start[k]) * frac;
    // On an axial plane the crossing coordinate is known exactly, so rounding error is removed.
    if (plane->type < 3)
        mid[plane->type] = plane->dist;
    // The half nearer the start is searched first, so the first face along the line wins.
    const int r = RSW_RecursiveLightPoint(node->children[side], start, mid);
    if (r >= 0)
        return r;

    VectorCopy(mid, lightspot);
    lightplane = plane;
    const mapface_s *face = r_worldmodel->surfaces + node->firstsurface;
    for (int i = 0; i < node->numsurfaces; i++, face++) {
        if (face->flags & (FACE_TURBULENT | FACE_SKY))
            continue;
        const maptexinfo_s *tex = face->texinfo;
        const float         fs = DotProduct(mid, tex->vecs[0]) + tex->vecs[0][3];
        const float         ft = DotProduct(mid, tex->vecs[1]) + tex->vecs[1][3];
        // Written as negated comparisons so that NaN is rejected too, before the casts to int.
        if (!(std::fabs(fs) < 1e9f) || !(std::fabs(ft) < 1e9f))
            continue;
        const int s = int(fs), t = int(ft);
        if (s < face->texturemins[0] || t < face->texturemins[1])
            continue;
        const int ds = s - face->texturemins[0], dt = t - face->texturemins[1];
        if (ds > face->extents[0] || dt > face->extents[1])
            continue;
        if (!face->samples)
            return 0;
        const int   smax = (face->extents[0] >> 4) + 1, tmax = (face->extents[1] >> 4) + 1;
        // Picks one sample without interpolation. With smax 5, ds 37 and dt 20 give 1 * 5 + 2 = 7.
        const byte *lightmap = face->samples + (dt >> 4) * smax + (ds >> 4);
        VectorClear(pointcolor);
        // Style 255 ends the list; each style before it has its own full block of smax * tmax
        // samples.
        for (int maps = 0; maps < MAX_LIGHTSTYLES_FACE && face->styles[maps] != 255; maps++) {
            float rgb[3];
            StyleColour(face->styles[maps], rgb);
            for (int k = 0; k < 3; k++)
                pointcolor[k] += float(*lightmap) / 255.0f * rgb[k];
            lightmap += smax * tmax;
        }
        return 1;
    }
    return RSW_RecursiveLightPoint(node->children[!side], mid, end);
}

}  // namespace

bool R_DirectLight() { return ri.Cvar_Get("asm_light", "1", 0)->value != 0; }

void RSW_R_PushDlights(model_s *model)
{
    // Stamped before the early return, so marks from earlier frames go stale even when nothing is
    // marked now.
    r_dlightframecount = r_framecount;
    // Brush entities share the world's nodes and faces.
    if (!model || !r_worldmodel || !model->nodes || model->nodes != r_worldmodel->nodes)
        return;
    for (int i = 0; i < LightCount(); i++) {
        const rdlight_s &l = rf.r_newrefdef.dlights[i];
        const float      radius = Radius(l);
        if (radius > 0)
            RSW_R_MarkLights(l, radius, 1u << i, &model->nodes[model->firstnode]);
    }
}

void RSW_R_BuildLightMap(const mapface_s *face, const int lightadj[MAX_LIGHTSTYLES_FACE])
{
    const int  smax = (face->extents[0] >> 4) + 1, tmax = (face->extents[1] >> 4) + 1;
    // Bounds the clearing, style and conversion loops to the buffer.
    const int  size = smax * tmax > MAX_BLOCKLIGHTS ? MAX_BLOCKLIGHTS : smax * tmax;
    const bool direct = R_DirectLight();
    const bool fullbright = ri.Cvar_Get("r_fullbright", "0", 0)->value != 0;
    if (fullbright || !r_worldmodel || !r_worldmodel->lightdata) {
        // The two output forms run opposite ways: 32767 is brightest in the direct form, while in
        // the other a smaller value is brighter.
        for (int i = 0; i < size; i++)
            blocklights[i] = direct ? 32767 : 0;
        return;
    }
    for (int i = 0; i < size; i++)
        blocklights[i] = 0;
    if (face->samples) {
        const byte *lightmap = face->samples;
        for (int maps = 0; maps < MAX_LIGHTSTYLES_FACE && face->styles[maps] != 255; maps++) {
            const int scale = lightadj[maps];
            for (int i = 0; i < size; i++)
                blocklights[i] += lightmap[i] * scale;
            lightmap += size;
        }
    }
    // An older stamp means dlightbits refers to another frame's lights.
    if (face->dlightframe == r_framecount)
        RSW_R_AddDynamicLights(face);
    for (int i = 0; i < size; i++) {
        int t = blocklights[i];
        if (!direct) {
            t = t < 0 ? 0 : t;
            // Inverts the sum: 0 becomes 16320, 32640 becomes 8160, and 65280 or more ends at the
            // floor of 64.
            t = (65280 - t) >> 2;
            blocklights[i] = t < 64 ? 64 : t;
        } else {
            // Tests before adding, so a large sum cannot overflow. A sum of 10000 becomes 12048,
            // and anything above 30719 becomes 32767.
            t = t > 32767 - 2048 ? 32767 : t + 2048;
            blocklights[i] = t < 1024 ? 1024 : t;
        }
    }
}

void RSW_R_LightPoint(const vec3_t point, vec3_t colour)
{
    if (!r_worldmodel || !r_worldmodel->lightdata || !r_worldmodel->nodes) {
        VectorSet(colour, 1, 1, 1);
        return;
    }
    // Looks for a lit face up to 2048 units straight below the point.
    vec3_t end = {point[0], point[1], point[2] - 2048};
    int    r = RSW_RecursiveLightPoint(&r_worldmodel->nodes[r_worldmodel->firstnode], point, end);
    if (r == -1)
        VectorClear(colour);
    else
        VectorCopy(pointcolor, colour);
    // Each light counts by its distance to the point lit.
    for (int i = 0; i < LightCount(); i++) {
        const rdlight_s &l = rf.r_newrefdef.dlights[i];
        vec3_t           d;
        VectorSubtract(point, l.origin, d);
        // Uses distance alone, not the face marks, so it does not depend on RSW_R_PushDlights. A
        // radius of 300 at distance 44 adds 1.0 of the light's colour; the total is not capped.
        const float add = (Radius(l) - VectorLength(d)) / 256;
        if (add > 0)
            for (int k = 0; k < 3; k++)
                colour[k] += add * (l.color[k] / 255.0f);
    }
}

namespace {

// The client reads the level by value and by text alike.
void StoreLevel(cvar_s *level, float value)
{
    if (ri.Cvar_SetValue)
        ri.Cvar_SetValue("r_lightlevel", value);
    else
        level->value = value;
}

}  // namespace

// Stores 150 when there is no usable world view or point, which equals full light on the scale
// used below.
void RSW_R_SetLightLevel()
{
    cvar_s      *level = ri.Cvar_Get("r_lightlevel", "0", 0);
    cvar_s      *entities = ri.Cvar_Get("r_drawentities", "1", 0);
    const float *p = rf.r_newrefdef.light_point;
    if ((rf.r_newrefdef.view_flags & RDF_NO_WORLD) || !entities->value || !rf.currententity || !r_worldmodel ||
        !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
        StoreLevel(level, 150);
        return;
    }
    vec3_t c;
    RSW_R_LightPoint(p, c);
    // Only red is read, so a red of 0.5 is stored as 75.
    StoreLevel(level, c[0] * 150);
}
