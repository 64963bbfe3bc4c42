// Face emission: each edge of a face clipped by the frustum planes still in
// play, projected and filed under the scan line where it starts, shared
// world edges projected once a frame through the cache word of the map
// edge, and one surface record with its 1/z gradients per face. A face is
// emitted whole or not at all: the pools are checked for its edges first.
#include "r_surf_local.h"

#include <cmath>

mapface_s *r_alpha_surfaces;

namespace {

constexpr float NEAR_CLIP = 0.01f;
// Steps past this many pixels a line only occur on edges one line tall,
// whose step is never used; the bound keeps the fixed-point form in range.
constexpr float MAX_U_STEP = 2047.0f;

mapedge_s *r_pedge;
uint32_t   cacheoffset;
bool       r_lastvertvalid;
float      r_u1, r_v1, r_lzi1;
int        r_ceilv1;
float      r_nearzi;
bool       r_emitted, r_nearzionly;
bool       r_leftclipped, r_rightclipped;
vec3_t     r_leftenter, r_leftexit, r_rightenter, r_rightexit;
mapedge_s  tedge;  // owner of edges that are never cached

int SurfaceIndex() { return int(surface_p - surfaces); }

void Project(const float *world, float *u, float *v, float *lzi)
{
    vec3_t local, view;
    VectorSubtract(world, modelorg, local);
    RSW_TransformVector(local, view);
    if (view[2] < NEAR_CLIP)
        view[2] = NEAR_CLIP;
    *lzi = 1.0f / view[2];
    float scale = xscale * *lzi;
    float x = xcenter + scale * view[0];
    x = x < r_refdef.fvrectx_adj ? r_refdef.fvrectx_adj : x;
    *u = x > r_refdef.fvrectright_adj ? r_refdef.fvrectright_adj : x;
    scale = yscale * *lzi;
    float y = ycenter - scale * view[1];
    y = y < r_refdef.fvrecty_adj ? r_refdef.fvrecty_adj : y;
    *v = y > r_refdef.fvrectbottom_adj ? r_refdef.fvrectbottom_adj : y;
}

void R_EmitEdge(const float *pv0, const float *pv1)
{
    float u0, v0, lzi0;
    int   ceilv0;
    if (r_lastvertvalid) {
        u0 = r_u1;
        v0 = r_v1;
        lzi0 = r_lzi1;
        ceilv0 = r_ceilv1;
    } else {
        Project(pv0, &u0, &v0, &lzi0);
        ceilv0 = int(std::ceil(v0));
    }
    Project(pv1, &r_u1, &r_v1, &r_lzi1);

    const float nearzi = lzi0 > r_lzi1 ? lzi0 : r_lzi1;
    if (nearzi > r_nearzi)
        r_nearzi = nearzi;
    if (r_nearzionly)
        return;
    r_emitted = true;
    r_ceilv1 = int(std::ceil(r_v1));

    if (ceilv0 == r_ceilv1) {
        if (cacheoffset != EDGE_CACHE_NEVER)
            cacheoffset = EDGE_CACHE_CLIPPED | uint32_t(r_framecount & 0x7FFFFFFF);
        return;
    }

    scanedge_s *edge = edge_p++;
    edge->owner = r_pedge;
    edge->nearzi = nearzi;
    int            v, v2;
    float          u, u_step;
    const uint16_t surf = uint16_t(SurfaceIndex());
    if (ceilv0 < r_ceilv1) {
        edge->surfs[0] = surf;
        edge->surfs[1] = 0;
        v = ceilv0;
        v2 = r_ceilv1 - 1;
        u_step = (r_u1 - u0) / (r_v1 - v0);
        u = u0 + (float(v) - v0) * u_step;
    } else {
        edge->surfs[0] = 0;
        edge->surfs[1] = surf;
        v = r_ceilv1;
        v2 = ceilv0 - 1;
        u_step = (u0 - r_u1) / (v0 - r_v1);
        u = r_u1 + (float(v) - r_v1) * u_step;
    }
    u_step = u_step > MAX_U_STEP ? MAX_U_STEP : u_step < -MAX_U_STEP ? -MAX_U_STEP : u_step;
    u = u < r_refdef.fvrectx_adj ? r_refdef.fvrectx_adj : u > r_refdef.fvrectright_adj ? r_refdef.fvrectright_adj : u;
    edge->u_step = int(u_step * 0x100000);
    edge->u = int(u * 0x100000 + 0xFFFFF);
    if (edge->u < r_refdef.vrect_x_adj_shift20)
        edge->u = r_refdef.vrect_x_adj_shift20;
    if (edge->u > r_refdef.vrectright_adj_shift20)
        edge->u = r_refdef.vrectright_adj_shift20;

    // Sorted by u; at equal u leading edges come first.
    const int u_check = edge->surfs[0] ? edge->u + 1 : edge->u;
    if (!newedges[v] || newedges[v]->u >= u_check) {
        edge->next = newedges[v];
        newedges[v] = edge;
    } else {
        scanedge_s *check = newedges[v];
        while (check->next && check->next->u < u_check)
            check = check->next;
        edge->next = check->next;
        check->next = edge;
    }
    edge->nextremove = removeedges[v2];
    removeedges[v2] = edge;
}

void R_ClipEdge(const float *pv0, const float *pv1, clipplane_s *clip)
{
    vec3_t cut0, cut1;
    for (; clip; clip = clip->next) {
        const float d0 = DotProduct(pv0, clip->normal) - clip->dist;
        const float d1 = DotProduct(pv1, clip->normal) - clip->dist;
        if (d0 >= 0 && d1 >= 0)
            continue;
        if (d0 < 0 && d1 < 0) {
            if (!r_leftclipped)
                cacheoffset = EDGE_CACHE_CLIPPED | uint32_t(r_framecount & 0x7FFFFFFF);
            return;
        }
        cacheoffset = EDGE_CACHE_NEVER;
        const float f = d0 / (d0 - d1);
        if (d0 >= 0) {
            for (int k = 0; k < 3; k++)
                cut1[k] = pv0[k] + f * (pv1[k] - pv0[k]);
            if (clip->leftedge) {
                r_leftclipped = true;
                VectorCopy(cut1, r_leftexit);
            } else if (clip->rightedge) {
                r_rightclipped = true;
                VectorCopy(cut1, r_rightexit);
            }
            pv1 = cut1;
        } else {
            r_lastvertvalid = false;
            for (int k = 0; k < 3; k++)
                cut0[k] = pv0[k] + f * (pv1[k] - pv0[k]);
            if (clip->leftedge) {
                r_leftclipped = true;
                VectorCopy(cut0, r_leftenter);
            } else if (clip->rightedge) {
                r_rightclipped = true;
                VectorCopy(cut0, r_rightenter);
            }
            pv0 = cut0;
        }
    }
    R_EmitEdge(pv0, pv1);
}

// A shared edge emitted earlier in the frame takes this face in its free
// slot. Both slots taken (a third face on one edge) means a fresh edge, so
// every face keeps its own leading and trailing edges.
bool R_EmitCachedEdge()
{
    scanedge_s    *edge = &r_edges[r_pedge->cachededgeoffset];
    const uint16_t surf = uint16_t(SurfaceIndex());
    if (!edge->surfs[0])
        edge->surfs[0] = surf;
    else if (!edge->surfs[1])
        edge->surfs[1] = surf;
    else
        return false;
    if (edge->nearzi > r_nearzi)
        r_nearzi = edge->nearzi;
    r_emitted = true;
    return true;
}

// Faces the edge scan cannot draw wait on the alpha list; a face of a model
// two entities share is listed once.
bool SetAside(mapface_s *face)
{
    const maptexinfo_s *tex = face->texinfo;
    if (tex->alpha == 255 && tex->image && tex->image->palette)
        return false;
    if (face->alphaframe != r_framecount) {
        face->alphaframe = r_framecount;
        face->nextalphasurface = r_alpha_surfaces;
        r_alpha_surfaces = face;
    }
    return true;
}

bool RoomFor(int edges)
{
    if (surface_p >= surf_max) {
        r_outofsurfaces++;
        return false;
    }
    if (int(edge_p - r_edges) + edges + 4 >= r_numallocatededges) {
        r_outofedges += edges;
        return false;
    }
    return true;
}

clipplane_s *ClipChain(int clipflags)
{
    clipplane_s *chain = nullptr;
    for (int i = 3; i >= 0; i--)
        if (clipflags & (1 << i)) {
            view_clipplanes[i].next = chain;
            chain = &view_clipplanes[i];
        }
    return chain;
}

void StartFace()
{
    r_nearzi = 0;
    r_emitted = r_nearzionly = false;
    r_lastvertvalid = false;
}

// The closing edges along the side planes where the outline left the view:
// the left one is drawn, the right one only lends its 1/z.
void CloseSides(bool left, bool right, clipplane_s *chain)
{
    if (left && chain) {
        r_pedge = &tedge;
        r_lastvertvalid = false;
        R_ClipEdge(r_leftexit, r_leftenter, chain->next);
    }
    if (right) {
        r_pedge = &tedge;
        r_lastvertvalid = false;
        r_nearzionly = true;
        R_ClipEdge(r_rightexit, r_rightenter, view_clipplanes[1].next);
    }
}

void FinishSurface(mapface_s *face, int key, int submodel)
{
    r_polycount++;
    scansurf_s *s = surface_p;
    s->nearzi = r_nearzi;
    s->face = face;
    s->flags = face->flags;
    s->insubmodel = submodel;
    s->entity = currententity;
    s->spanstate = 0;
    s->key = key;
    s->spans = nullptr;

    const mapplane_s *p = face->plane;
    vec3_t            n;
    RSW_TransformVector(p->normal, n);
    const float distinv = 1.0f / (p->dist - DotProduct(modelorg, p->normal));
    s->d_zistepu = n[0] * xscaleinv * distinv;
    s->d_zistepv = -n[1] * yscaleinv * distinv;
    s->d_ziorigin = n[2] * distinv - xcenter * s->d_zistepu - ycenter * s->d_zistepv;
    surface_p++;
}

}  // namespace

void R_RenderFace(mapface_s *face, int clipflags)
{
    if (SetAside(face))
        return;
    if (face->texinfo->flags & TEXFLAG_SKY) {
        R_EmitSkyBox();
        return;
    }
    if (!RoomFor(face->numedges))
        return;
    c_faceclip++;
    clipplane_s *chain = ClipChain(clipflags);
    StartFace();
    bool makeleft = false, makeright = false;

    const mapvertex_s *verts = r_pcurrentvertbase;
    for (int i = 0; i < face->numedges; i++) {
        const int        se = currentmodel->surfedges[face->firstedge + i];
        mapedge_s *const me = &currentmodel->edges[se > 0 ? se : -se];
        const float     *p0 = verts[se > 0 ? me->v[0] : me->v[1]].position;
        const float     *p1 = verts[se > 0 ? me->v[1] : me->v[0]].position;
        r_pedge = me;

        if (!insubmodel) {
            const uint32_t c = me->cachededgeoffset;
            if (c & EDGE_CACHE_CLIPPED) {
                if ((c & 0x7FFFFFFF) == uint32_t(r_framecount & 0x7FFFFFFF)) {
                    r_lastvertvalid = false;
                    continue;
                }
            } else if (c < uint32_t(edge_p - r_edges) && r_edges[c].owner == me && R_EmitCachedEdge()) {
                r_lastvertvalid = false;
                continue;
            }
        }
        cacheoffset = uint32_t(edge_p - r_edges);
        r_leftclipped = r_rightclipped = false;
        R_ClipEdge(p0, p1, chain);
        if (!insubmodel)
            me->cachededgeoffset = cacheoffset;
        makeleft |= r_leftclipped;
        makeright |= r_rightclipped;
        r_lastvertvalid = true;
    }
    CloseSides(makeleft, makeright, chain);
    if (!r_emitted)
        return;
    FinishSurface(face, r_currentkey++, insubmodel);
}

void R_RenderBmodelFace(bmodeledge_s *edges, mapface_s *face)
{
    if (SetAside(face))
        return;
    // A cut piece may have more edges than its face.
    int count = 0;
    for (const bmodeledge_s *e = edges; e; e = e->pnext)
        count++;
    if (!RoomFor(count))
        return;
    c_faceclip++;
    clipplane_s *chain = ClipChain(r_clipflags);
    StartFace();
    bool makeleft = false, makeright = false;
    r_pedge = &tedge;
    for (const bmodeledge_s *e = edges; e; e = e->pnext) {
        r_leftclipped = r_rightclipped = false;
        R_ClipEdge(e->v[0]->position, e->v[1]->position, chain);
        makeleft |= r_leftclipped;
        makeright |= r_rightclipped;
    }
    CloseSides(makeleft, makeright, chain);
    if (!r_emitted)
        return;
    FinishSurface(face, r_currentbkey, 1);
}
