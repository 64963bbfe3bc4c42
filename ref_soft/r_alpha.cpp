// The translucent things of a view, far to near: the world's translucent
// faces gathered by the world walk, sorted here by depth, merged with the
// alpha entities, which keep the client's order. Both lists are bounded;
// what does not fit is dropped for the view.
#include "r_poly_local.h"
#include "r_surf_local.h"
#include "rw_local.h"

#include <cstdlib>

namespace {

// Collects a view's alpha entities and translucent world faces into two depth-tagged arrays, sorts
// the faces alone, then merges the two so that the farther head is drawn at each step. Each array
// has a spare slot for an end marker, so the merge can look past the last real item. The face list
// is used up and emptied here.
constexpr int   MAX_ALPHA_FACES = 511;
constexpr float END_DEPTH = -100000.0f;

struct alphaitem_s {
    void *item;  // a face or an entity
    float depth;
};

// The farthest corner decides: corners at 40, 90 and 65 give 90. The start of -10000 lies above
// END_DEPTH, so even a face behind the eye outranks the end marker.
float FaceDepth(const mapface_s *face)
{
    const model_s *world = r_worldmodel;
    float          depth = -10000.0f;
    for (int i = 0; i < face->numedges; i++) {
        const int        e = world->surfedges[face->firstedge + i];
        const mapedge_s &edge = world->edges[e >= 0 ? e : -e];
        vec3_t           local, v;
        VectorSubtract(world->vertexes[e > 0 ? edge.v[0] : edge.v[1]].position, r_origin, local);
        RSW_TransformVector(local, v);
        if (v[2] > depth)
            depth = v[2];
    }
    return depth;
}

void DrawFace(mapface_s *face)
{
    rf.currentmodel = r_worldmodel;
    currententity = nullptr;  // world faces animate by the world's frame
    R_BuildPolygonFromSurface(face);
    const maptexinfo_s *tex = face->texinfo;
    const image_s      *image = tex->image;
    const int           is32 = image && !image->palette ? 1 : 0;
    // The alpha byte moves to the top of the word: 0x55 becomes 0x55000000.
    R_ClipAndDrawPoly(0, uint32_t(tex->alpha & 0xFF) << 24, is32, tex->flags & TEXFLAG_WARP ? 1 : 0);
}

void DrawAlphaEntity(rentity_s *ent)
{
    if (!ent)
        return;
    if (!ent->model) {
        ri.VID_Printf(PRINT_DEVELOPER, "Attempt to draw NULL alpha model\n");
        rf.currententity = ent;
        RSW_R_DrawNullModel();
        return;
    }
    R_DrawEntity(ent);
}

}  // namespace

// Positive when y is farther, so far faces come first: 100 against 250 gives 150000. Depths less
// than 0.001 apart compare equal and end up in no set order.
int RSW_AlphaSurfComp(const void *a, const void *b)
{
    const auto *x = static_cast<const alphaitem_s *>(a), *y = static_cast<const alphaitem_s *>(b);
    return int((y->depth - x->depth) * 1000.0f);
}

void sort_draw_surf_and_entities()
{
    const viewdef_s   &v = rf.r_newrefdef;
    static alphaitem_s ents[MAX_VIEW_ALPHA_ENTITIES + 1];
    static alphaitem_s faces[MAX_ALPHA_FACES + 1];
    int                nents = 0, nfaces = 0;
    for (int i = 0; v.alpha_entities && i < v.alpha_entity_count && nents < MAX_VIEW_ALPHA_ENTITIES; i++)
        ents[nents++] = {v.alpha_entities[i], v.alpha_entities[i] ? v.alpha_entities[i]->depth : END_DEPTH};
    ents[nents] = {nullptr, END_DEPTH};

    VectorNegate(r_origin, modelorg);
    rf.currentmodel = r_worldmodel;
    if (r_worldmodel) {
        for (mapface_s *f = r_alpha_surfaces; f; f = f->nextalphasurface) {
            if (nfaces == MAX_ALPHA_FACES) {
                ri.VID_Printf(PRINT_DEVELOPER, "Warning : Attempting to draw too many alpha surfaces.\n");
                break;
            }
            faces[nfaces++] = {f, FaceDepth(f)};
        }
    }
    faces[nfaces] = {nullptr, END_DEPTH};
    std::qsort(faces, size_t(nfaces), sizeof(alphaitem_s), RSW_AlphaSurfComp);

    int e = 0, f = 0;
    // Entities at 300 and 50 with a face at 200 draw as 300, 200, 50, the last one against the
    // face marker. A null entity carries END_DEPTH and draws nothing.
    for (int step = 0; step < nents + nfaces; step++) {
        if (ents[e].depth >= faces[f].depth && e < nents)
            DrawAlphaEntity(static_cast<rentity_s *>(ents[e++].item));
        else if (f < nfaces)
            DrawFace(static_cast<mapface_s *>(faces[f++].item));
        else
            DrawAlphaEntity(static_cast<rentity_s *>(ents[e++].item));
    }
    // Emptied even when there is no world or faces were dropped, so none carries over to the next
    // view.
    r_alpha_surfaces = nullptr;
}
