// Drawing one flexible-model entity: transforms, culling by the frame
// boxes, skin choice, one light for the whole model, projection, and the
// mesh nodes' triangles handed to the rasteriser or the clipper. The model is
// trusted (the loader checked it); the entity's numbers come from the
// network: skin numbers and node skins are held to their tables here.
#include "r_fm_local.h"
#include "r_local.h"  // the import table the drawer prints through

#include <algorithm>
#include <cmath>

namespace {

// The value is a bit apart from the answers 0 (wholly inside) and 1 (crossing), so R_FMCheckBBox
// can OR two results and mask this one out again.
constexpr int kBoxOutside = 8;

// State of the one entity being drawn, overwritten by each RSW_R_DrawFlexModel call.
// R_FMSetupFrames and R_FMSetUpTransform fill it before culling, lighting and projection read it,
// so those two calls must stay first.
struct fmdraw_s {
    matrix34_t      aliastransform;  // model to view
    vec3_t          forward, right, up;
    const fmskin_s *entity_skin;
    int             frame, prev_frame;  // held to the model's frames
};

fmdraw_s    d;
matrix34_t  aliasworldtransform;     // model to world at origin
matrix34_t  aliasoldworldtransform;  // the same at prev_origin
int         r_ambientlight;          // inverted
float       r_shadelight;
// World direction -x expressed in the model's own axes, so it can be dotted with unrotated model
// normals.
vec3_t      r_plightvec;
modelvert_s finalverts[MAX_FM_VERTS];

void R_FMTransformVector(const vec3_t in, vec3_t out, const matrix34_t m)
{
    for (int i = 0; i < 3; i++)
        out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3];
}

void R_FMSetUpTransform(const fmview_s &view, const fmentity_s &e)
{
    // Pitch is negated before the axes are built. A NaN or infinite angle becomes 0, since it
    // would otherwise spread through the axes into the transformed points.
    vec3_t angles = {-e.angles[0], e.angles[1], e.angles[2]};
    for (float &a : angles)
        if (!std::isfinite(a))
            a = 0;
    RealAngleVectors(angles, d.forward, d.right, d.up);
    // The columns are the model's x, y and z axes in world space; y points left, hence the negated
    // right vector. Translation is relative to the eye for now, which lets the view matrix below
    // be a pure rotation.
    for (int i = 0; i < 3; i++) {
        aliasworldtransform[i][0] = aliasoldworldtransform[i][0] = d.forward[i];
        aliasworldtransform[i][1] = aliasoldworldtransform[i][1] = -d.right[i];
        aliasworldtransform[i][2] = aliasoldworldtransform[i][2] = d.up[i];
        aliasworldtransform[i][3] = e.origin[i] - view.origin[i];
        aliasoldworldtransform[i][3] = e.prev_origin[i] - view.origin[i];
    }
    matrix34_t viewmatrix;
    // These rows make view x run right, y run down the screen and z run forward, so view[2] is the
    // depth that projection divides by.
    for (int i = 0; i < 3; i++) {
        viewmatrix[0][i] = view.vright[i];
        viewmatrix[1][i] = -view.vup[i];
        viewmatrix[2][i] = view.vpn[i];
    }
    viewmatrix[0][3] = viewmatrix[1][3] = viewmatrix[2][3] = 0;
    R_ConcatTransforms(viewmatrix, aliasworldtransform, d.aliastransform);
    // The frustum planes lie in world space, so the box test needs true world positions in place
    // of the eye-relative ones.
    for (int i = 0; i < 3; i++) {
        aliasworldtransform[i][3] = e.origin[i];
        aliasoldworldtransform[i][3] = e.prev_origin[i];
    }
}

// Answers 0 when the frame's box is inside all four frustum planes, 1 when it crosses, kBoxOutside
// when it can be culled. The frame must already be clamped: m.frames is indexed without a check.
int R_FMCheckFrameBBox(const fmodel_s &m, const fmview_s &view, const fmentity_s &e, int frame,
                       const matrix34_t transform)
{
    vec3_t mins, maxs;
    if (!m.frames.empty()) {
        const fmframe_s &f = m.frames[size_t(frame)];
        for (int i = 0; i < 3; i++) {
            // Plain vertices are bytes, so the box spans byte 0 to byte 255 on each axis:
            // translate -20 with scale 0.2 gives -20 to 31.
            mins[i] = f.translate[i];
            maxs[i] = f.translate[i] + f.scale[i] * 255;
        }
    } else if (frame < 0 || size_t(frame) >= m.frame_groups.size()) {
        ri.VID_Printf(PRINT_ALL, "no frame to group mapping for alias frame\n");
        VectorClear(mins);
        VectorClear(maxs);
    } else {
        const fmcompgroup_s &g = m.comp_groups[size_t(m.frame_groups[size_t(frame)])];
        VectorCopy(g.bmin, mins);
        VectorCopy(g.bmax, maxs);
    }
    // A bbox_scale of 0 means the box is used as stored.
    if (e.bbox_scale != 0 && std::isfinite(e.bbox_scale)) {
        VectorScale(mins, e.bbox_scale, mins);
        VectorScale(maxs, e.bbox_scale, maxs);
    }
    vec3_t a, b;
    R_FMTransformVector(mins, a, d.aliastransform);
    R_FMTransformVector(maxs, b, d.aliastransform);
    if (a[2] < ALIAS_Z_CLIP_PLANE && b[2] < ALIAS_Z_CLIP_PLANE)
        return kBoxOutside;

    // `all` keeps the planes that every corner is behind, `any` those that some corner is behind.
    // If four corners give 1 and four give 2, all is 0 and any is 3: no single plane rejects the
    // box, so it counts as crossing.
    int all = ~0, any = 0;
    for (int corner = 0; corner < 8; corner++) {
        // Each bit of the corner number picks min or max on one axis: corner 5 takes mins[0],
        // maxs[1], mins[2].
        vec3_t p = {(corner & 1) ? mins[0] : maxs[0], (corner & 2) ? mins[1] : maxs[1],
                    (corner & 4) ? mins[2] : maxs[2]};
        vec3_t w;
        R_FMTransformVector(p, w, transform);
        int flags = 0;
        // The plane normals point into the view, so a negative distance means outside.
        for (int i = 0; i < 4; i++)
            if (DotProduct(w, view.frustum[i].normal) - view.frustum[i].dist < 0)
                flags |= 1 << i;
        all &= flags;
        any |= flags;
    }
    if (all)
        return kBoxOutside;
    return any ? 1 : 0;
}

void R_FMSetupFrames(const fmodel_s &m, const fmentity_s &e)
{
    d.frame = FM_ClampFrame(m, e.frame);
    d.prev_frame = FM_ClampFrame(m, e.prev_frame);
}

int R_FMCheckBBox(const fmodel_s &m, const fmview_s &view, const fmentity_s &e)
{
    int a = R_FMCheckFrameBBox(m, view, e, d.frame, aliasworldtransform);
    // With no weight the previous frame adds nothing to the picture, so its box is not tested.
    if (e.prev_weight == 0)
        return a == 0 ? 0 : a == kBoxOutside ? kBoxOutside : 1;
    int b = R_FMCheckFrameBBox(m, view, e, d.prev_frame, aliasoldworldtransform);
    if (a == 0 && b == 0)
        return 0;
    if (a == kBoxOutside && b == kBoxOutside)
        return kBoxOutside;
    // The model is culled only when both boxes are outside. Outside (8) with crossing (1) gives 9,
    // masked to 1. The caller compares only with kBoxOutside, so 0 and 1 both lead to drawing.
    return (a | b) & ~kBoxOutside;
}

// A number out of range and a missing picture both fall back to skin 0. That one may be null too,
// so callers must test the result.
const fmskin_s *ModelSkin(const fmskinset_s &skins, int n)
{
    if (!skins.skins || skins.count <= 0)
        return nullptr;
    if (n < 0 || n >= skins.count)
        n = 0;
    return skins.skins[n] ? skins.skins[n] : skins.skins[0];
}

const fmskin_s *R_FMSelectSkin(const fmskinset_s &skins, const fmentity_s &e)
{
    return e.skin ? e.skin : ModelSkin(skins, e.skin_index);
}

// The entity's skin table holds MAX_FM_SKINS entries.
const fmskin_s *R_FMSelectNodeSkin(const fmskinset_s &skins, const fmentity_s &e, int node_skin)
{
    // The entity's table counts only together with its own skin, which also stands in for a bad
    // number or an empty entry. Otherwise the node's number indexes the model's skins.
    if (e.skin && e.skin_table) {
        const fmskin_s *s = node_skin >= 0 && node_skin < MAX_FM_SKINS ? e.skin_table[node_skin] : nullptr;
        return s ? s : e.skin;
    }
    return ModelSkin(skins, node_skin);
}

// Needs the axes in d from R_FMSetUpTransform. Full light, a fullbright view or a missing
// light_point leave the starting value of 1 per channel.
void R_FMSetupLighting(const fmview_s &view, fmentity_s &e, fmdrawstats_s *stats)
{
    vec3_t light = {1, 1, 1};
    if (!(e.flags & RF_LIGHT_FULL) && !view.fullbright) {
        // The brightest fixed channel becomes a grey light; all zero means no fixed light, and the
        // world is sampled instead.
        int fixed = std::max({e.fixed_light[0], e.fixed_light[1], e.fixed_light[2]});
        if (fixed)
            light[0] = light[1] = light[2] = fixed / 255.0f;
        else if (view.light_point)
            view.light_point(e.origin, light, view.light_context);
    }
    for (float &c : light)
        if (!std::isfinite(c))
            c = 0;
    // The sample is taken from the first channel before the floor and the pulse change it: light
    // 1.0 reports 150.
    if ((e.flags & RF_LIGHT_SAMPLE) && stats)
        stats->light_level = int(std::clamp(light[0] * 150.0f, 0.0f, 255.0f));
    // Written back to the entity, since RF_ALPHA_FROM_LIGHT later derives the alpha from it.
    // Clamping before the conversion keeps the float within int range.
    e.light_level = uint8_t(std::clamp(int(std::clamp(light[0], 0.0f, 2.0f) * 255), 0, 255));
    if (e.flags & RF_LIGHT_FLOOR)
        for (float &c : light)
            c = std::max(c, 0.1f);
    // The pulse replaces whatever light was found, swinging between 0.4 and 1.0 about once every
    // 0.9 seconds.
    if (e.flags & RF_LIGHT_PULSE)
        light[0] = light[1] = light[2] = std::sin(view.time * 7) * 0.3f + 0.7f;

    // White light gives j = 254. Ambient is then capped at 128 and shade cut to 64, so that
    // together they stay within 192. With 0.3 per channel j is 76, and both parts keep 76.
    int j = int(std::clamp((light[0] + light[1] + light[2]) * 84.9915f, -1e6f, 1e6f));
    int ambient = std::min(j, 128);
    int shade = j;
    if (ambient + shade > 192)
        shade = 192 - ambient;
    ambient = std::max(ambient, 5);
    // Larger means darker from here on, in steps of 64: ambient 128 becomes 127 * 64 = 8128, and
    // the least ambient, 5, becomes 16000.
    r_ambientlight = std::max((255 - ambient) * 64, 5);
    r_shadelight = float(std::max(shade, 0) * 64);
    VectorSet(r_plightvec, -d.forward[0], d.right[0], -d.up[0]);
}

// One light for every vertex, from the first vertex's normal. Compressed
// frames carry no per-frame normals: their first vertex's normal comes from
// the "normals" block when there is one, else the model is lit by ambient alone.
int ModelLight(const fmodel_s &m, int frame)
{
    // Stays -1 when the model has no normal, which leaves the ambient light unchanged.
    int normal = -1;
    if (!m.frames.empty())
        normal = m.FrameVerts(frame)[0].normal;
    else if (!m.normals.empty())
        normal = m.normals[0];
    int l = r_ambientlight;
    if (normal >= 0) {
        if (normal >= FM_NUM_VERTEX_NORMALS)
            normal = 0;
        float c = DotProduct(RSW_r_avertexnormals[normal], r_plightvec);
        // A negative dot product means the normal faces the light, so the value drops, which is
        // brighter: 8128 with c = -0.5 and shade 4096 gives 6080. Normals facing away stay at
        // ambient.
        if (c < 0)
            l = std::max(l + int(c * r_shadelight), 0);
    }
    return l;
}

// The order of the tests is the precedence: additive blending wins over any skin type, and a
// 32-bit skin uses its own routine even at alpha 255. Only 8-bit skins can take the opaque
// routine.
polysetdrawspans_t RSW_HandleTrans(const fmentity_s &e, const tridesc_s &skin, int alpha)
{
    if (e.flags & RF_BLEND_ADD)
        return R_PolysetDrawSpans8_added_16;
    if (skin.skin32)
        return R_PolysetDrawSpans8_mult_map_16;
    return alpha == 255 ? R_PolysetDrawSpans8_Opaque_16 : R_PolysetDrawSpans8_mult_16;
}

void DrawTriangles(fmpolyset_s &ps, const fmodel_s &m, const std::vector<short> &tris)
{
    for (short ti : tris) {
        const fmtriangle_s &tri = m.tris[size_t(ti)];
        modelvert_s         v[3];
        for (int k = 0; k < 3; k++) {
            // The corner is copied because texture positions belong to the triangle: one vertex
            // may carry different s and t in neighbouring triangles. Multiplying by 65536 makes
            // them 16.16, and any short still fits an int.
            v[k] = finalverts[tri.verts[k]];
            v[k].s = m.st[size_t(tri.st[k])].s * 65536;
            v[k].t = m.st[size_t(tri.st[k])].t * 65536;
        }
        // A shared flag means all three corners lie beyond the same side, so nothing can show. Any
        // remaining flag sends the triangle to the clipper, because R_DrawTriangle requires
        // corners inside the rectangle.
        if (v[0].flags & v[1].flags & v[2].flags)
            continue;
        if (v[0].flags | v[1].flags | v[2].flags)
            R_AliasClipTriangle(ps, v[0], v[1], v[2]);
        else
            R_DrawTriangle(ps, v[0], v[1], v[2]);
    }
}

std::vector<short> AllTriangles(const fmodel_s &m)
{
    std::vector<short> all(size_t(m.num_tris));
    for (int i = 0; i < m.num_tris; i++)
        all[size_t(i)] = short(i);
    return all;
}

}  // namespace

namespace {

// The constructor fills the table during static initialisation, so static constructors in other
// source files must not rely on its contents.
struct normaltable_s {
    float v[FM_NUM_VERTEX_NORMALS][3];
    normaltable_s() { FM_BuildVertexNormals(v); }
};
const normaltable_s normaltable;

}  // namespace

const float (*const RSW_r_avertexnormals)[3] = normaltable.v;

// The caller must keep view[2] at or beyond the near limit, as the division has no guard. At depth
// 4 even the tripled depth scale gives 1610612736, which fits an int.
void R_FMProjectAndClipTestFinalVert(const fmpolyset_s &ps, modelvert_s &v)
{
    double zi = 1.0 / v.view[2];
    v.zi = int(std::clamp(std::trunc(zi * ps.depth_scale), -2147483647.0, 2147483647.0));
    // Far outside the view a vertex keeps a position that still fits the rasteriser's arithmetic.
    v.u = int(std::clamp(std::trunc(zi * v.view[0] * ps.xscale + ps.xcenter), -1e7, 1e7));
    v.v = int(std::clamp(std::trunc(zi * v.view[1] * ps.yscale + ps.ycenter), -1e7, 1e7));
    v.flags = R_AliasClipFlags(ps, v);
}

namespace {

// Every vertex gets the model's one light; those nearer than the near
// limit are left for the clipper to project.
void R_FMTransformFinalVerts(const fmpolyset_s &ps, const fmodel_s &m, int count, modelvert_s *out, const vec3_t *in)
{
    const int light = ModelLight(m, d.frame);
    for (int i = 0; i < count; i++) {
        modelvert_s &v = out[i];
        float        view[3];
        R_FMTransformVector(in[i], view, d.aliastransform);
        // A NaN would compare false with the near limit and reach the projection. As 0 it is
        // flagged for near clipping instead.
        for (int c = 0; c < 3; c++)
            v.view[c] = std::isfinite(view[c]) ? view[c] : 0;
        v.light = light;
        v.flags = 0;
        // Only the flag and the view position are valid for such a vertex; u, v and zi keep old
        // contents.
        if (v.view[2] < ALIAS_Z_CLIP_PLANE)
            v.flags = ALIAS_Z_CLIP;
        else
            R_FMProjectAndClipTestFinalVert(ps, v);
    }
}

// The span routine depends on the skin's format, so the skin must be set first and the two always
// change together.
void R_FMUseSkin(fmpolyset_s &ps, const fmentity_s &e, const fmskin_s &skin)
{
    R_PolysetSetSkin(ps, skin);
    ps.d_pdrawspans = RSW_HandleTrans(e, ps.r_affinetridesc, ps.alpha_mult_plus);
}

// Blends, transforms and projects the vertices, then draws the mesh
// nodes' triangles. False when the view rectangle is empty.
bool R_FMPreparePoints(fmpolyset_s &ps, const fmodel_s &m, const fmskinset_s &skins, fmentity_s &e,
                       const fmview_s &view)
{
    // Blending runs before the rectangle test, so the entity's reference points are updated even
    // when nothing can be drawn.
    const fmlerp_s &fl = RSW_FrameLerp(m, e, view, e.prev_weight);
    if (ps.right < ps.left || ps.bottom < ps.top)
        return false;
    R_FMTransformFinalVerts(ps, m, fl.num_verts, finalverts, fl.verts);

    R_FMUseSkin(ps, e, *d.entity_skin);
    if (m.mesh_nodes.empty()) {
        DrawTriangles(ps, m, AllTriangles(m));
        return true;
    }
    for (size_t n = 0; n < m.mesh_nodes.size(); n++) {
        // Without node records every mesh node is shown with the entity's skin.
        const fmnodeinfo_s *info = e.mesh_nodes ? &e.mesh_nodes[n] : nullptr;
        int                 flags = info ? info->flags & 0xFF : 0;
        if (flags & FMNODE_HIDDEN)
            continue;
        const bool own = (flags & FMNODE_OWN_SKIN) != 0;
        if (own) {
            const fmskin_s *skin = R_FMSelectNodeSkin(skins, e, info->skin);
            if (!skin)
                continue;
            R_FMUseSkin(ps, e, *skin);
        }
        DrawTriangles(ps, m, m.mesh_nodes[n].tris);
        // Put the entity's skin back, or the next node without its own skin would inherit this
        // one.
        if (own)
            R_FMUseSkin(ps, e, *d.entity_skin);
    }
    return true;
}

}  // namespace

void FM_SetupView(fmview_s &view, const vec3_t origin, const vec3_t angles, float fov_x, int width, int height)
{
    VectorCopy(origin, view.origin);
    AngleVectors(angles, view.vpn, view.vright, view.vup);
    // For a 90 degree view 640 wide, half is 1, xscale 320 and xcenter 319.5. The field of view
    // must lie strictly between 0 and 180 degrees.
    float half = std::tan(fov_x * 0.5f * DEG_TO_RAD);
    view.xscale = width * 0.5f / half;
    view.yscale = view.xscale;
    view.xcenter = width * 0.5f - 0.5f;
    view.ycenter = height * 0.5f - 0.5f;
    view.left = 0;
    view.top = 0;
    view.right = width - 1;
    view.bottom = height - 1;
    float h = std::atan(width * 0.5f / view.xscale), v = std::atan(height * 0.5f / view.yscale);
    // The planes are the left, right, top and bottom edges in that order. Each normal leans
    // inward: at 45 degrees the left one is 0.707 right plus 0.707 forward.
    struct {
        const float *side;
        float        sign, angle;
    } planes[4] = {{view.vright, 1, h}, {view.vright, -1, h}, {view.vup, -1, v}, {view.vup, 1, v}};
    for (int i = 0; i < 4; i++) {
        plane_s &p = view.frustum[i];
        for (int c = 0; c < 3; c++)
            p.normal[c] = planes[i].side[c] * planes[i].sign * std::cos(planes[i].angle) +
                          view.vpn[c] * std::sin(planes[i].angle);
        // Puts the plane through the eye, in world space.
        p.dist = DotProduct(p.normal, origin);
    }
}

bool RSW_R_DrawFlexModel(const fmframebuf_s &fb, const fmdepthbuf_s &zb, const fmview_s &view, const fmodel_s &m,
                         const fmskinset_s &skins, fmentity_s &e, fmdrawstats_s *stats)
{
    // Alpha 0 skips the entity even if RF_ALPHA_FROM_LIGHT would later replace the value.
    int alpha_mult_plus = e.color[3];
    if (alpha_mult_plus == 0 || m.num_frames <= 0)
        return false;
    // This changes the caller's entity: with weight 0 the current frame is shown alone.
    if (!view.lerpmodels)
        e.prev_weight = 0;
    if (!std::isfinite(e.prev_weight))
        e.prev_weight = 0;
    R_FMSetupFrames(m, e);

    R_FMSetUpTransform(view, e);
    if (R_FMCheckBBox(m, view, e) == kBoxOutside)
        return false;
    d.entity_skin = R_FMSelectSkin(skins, e);
    if (!d.entity_skin) {
        ri.VID_Printf(PRINT_DEVELOPER, "R_FMDrawModel - NULL skin found\n");
        return false;
    }
    if (stats)
        stats->models_drawn++;
    R_FMSetupLighting(view, e, stats);
    // Halving keeps the alpha at 127 or less, so such a model is never drawn opaque by the 8-bit
    // routine.
    if (e.flags & RF_ALPHA_FROM_LIGHT)
        alpha_mult_plus = e.light_level / 2;

    fmpolyset_s ps{};
    ps.fb = fb;
    ps.zb = zb;
    ps.alpha_mult_plus = alpha_mult_plus;
    // The view rectangle never reaches past the buffers drawn into.
    ps.left = std::max(view.left, 0);
    ps.top = std::max(view.top, 0);
    // Right and bottom are inclusive, hence the -1. A view wholly off the buffer leaves right
    // below left, which R_FMPreparePoints turns into false.
    ps.right = std::min(view.right, fb.width - 1);
    ps.bottom = std::min(view.bottom, fb.height - 1);
    ps.xscale = view.xscale;
    ps.yscale = view.yscale;
    ps.xcenter = view.xcenter;
    ps.ycenter = view.ycenter;
    // Larger depth values are nearer, so the tripled scale lets the model win against world
    // surfaces up to three times closer.
    ps.depth_scale = (e.flags & RF_NEAR_DEPTH) ? 3.0f * 2147483648.0f : 2147483648.0f;
    if (!R_FMPreparePoints(ps, m, skins, e, view))
        return false;
    if (stats)
        stats->pixels_drawn += ps.pixels_drawn;
    return true;
}
