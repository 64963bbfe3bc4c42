// World traversal: the visible set from the view cluster, the front-to-back
// walk of the node tree with frustum culling, and brush entities drawn in
// their own frame, cut by the world's planes where they straddle nodes. The
// tree was checked at load (one parent each, bounded depth); areas come from
// the map and are range-checked before they index the view's area bits.
#include "r_surf_local.h"

#include "qcommon/cmodel.h"
#include "qcommon/sys.h"

#include <array>
#include <cmath>

// Turns a view into faces for the edge stage: the nodes and leaves visible from the eye's cluster
// are stamped, the world is walked near side first, brush entities follow, and R_ScanEdges runs
// over what both passes submitted. The walk numbers each leaf it reaches with a rising key, and
// entity faces borrow the key of the leaf they lie in, so the world has to go before the entities.
// The passes share globals: modelorg is the eye in the frame of the model being drawn, and the
// entity pass turns it, the view axes and the frustum into each entity's frame and back again.
int                  r_currentkey, r_currentbkey;
int                  insubmodel;
model_s             *currentmodel;
const worldentity_s *currententity;
mapvertex_s         *r_pcurrentvertbase;
vec3_t               r_entorigin;
float                entity_rotation[3][3];
int                  r_clipflags;
// Stamp of the current visible set: a node or leaf belongs to it when its visframe equals this. It
// rises only when the set is rebuilt, unlike r_framecount, which the walk puts on faces.
int                  r_visframecount;
// Counts half seconds of view time: 3.7 gives 7.
int                  r_worldframe;
int                  c_drawnode;
// One bit per area; null means that no area is hidden.
const byte          *r_areabits;
int                  rw_time1, rw_time2, db_time1, db_time2, se_time1;

namespace {

cvar_s *r_novis, *r_nocull, *r_drawworld, *r_drawentities, *r_dspeeds;

// Pools of the brush clipper, one set per face.
constexpr int MAX_BMODEL_VERTS = 500;
constexpr int MAX_BMODEL_EDGES = 1000;

// Working store for one face at a time. Pieces are lists linked by pnext through edges; verts
// holds only the points made by cuts, since the face's own corners stay in the model. Entries are
// not handed back until the next face resets the counts.
struct bclip_s {
    std::array<bmodeledge_s, MAX_BMODEL_EDGES> edges;
    std::array<mapvertex_s, MAX_BMODEL_VERTS>  verts;
    int                                        numedges, numverts;
};

bool AreaVisible(int area)
{
    if (!r_areabits)
        return true;
    // An area outside the table counts as hidden. Area 10 reads byte 1, bit 2.
    if (area < 0 || area >= MAX_MAP_AREAS)
        return false;
    return r_areabits[area >> 3] & (1 << (area & 7));
}

// 1 front, 2 back, 3 both.
int BoxOnMapPlaneSide(const vec3_t mins, const vec3_t maxs, const mapplane_s *p)
{
    // For types below 3 the type is also the axis index, so one coordinate of each corner settles
    // it. A box that merely touches the plane counts as being on one side, not both.
    if (p->type < 3) {
        if (p->dist <= mins[p->type])
            return 1;
        if (p->dist >= maxs[p->type])
            return 2;
        return 3;
    }
    // Picks the two corners lying least and most far along the normal. With normal (0.6, -0.8, 0),
    // far takes the x of maxs and the y of mins. Far reaching the plane sets the front bit, near
    // falling behind it sets the back bit.
    vec3_t near, far;
    for (int k = 0; k < 3; k++) {
        near[k] = p->normal[k] < 0 ? maxs[k] : mins[k];
        far[k] = p->normal[k] < 0 ? mins[k] : maxs[k];
    }
    int sides = 0;
    if (DotProduct(far, p->normal) >= p->dist)
        sides = 1;
    if (DotProduct(near, p->normal) < p->dist)
        sides |= 2;
    return sides;
}

// Signed distance of the eye from the plane, positive in front. An axial plane needs one
// coordinate instead of a dot product.
float EyeSide(const mapplane_s *p, const vec3_t eye)
{
    return (p->type < 3 ? eye[p->type] : DotProduct(eye, p->normal)) - p->dist;
}

// Only faces turned to the eye are drawn; within 0.01 of the plane none.
bool FacesEye(const mapface_s *f, float dot) { return f->flags & FACE_BACKSIDE ? dot < -0.01f : dot > 0.01f; }

int Now() { return r_dspeeds && r_dspeeds->value ? Sys_Milliseconds() : 0; }

}  // namespace

// Must run before the first view: the walk and the entity pass read r_nocull, r_drawworld and
// r_drawentities without a null check. The sw_ variables are only registered; their pointers are
// not kept.
void R_WorldInit()
{
    r_novis = ri.Cvar_Get("r_novis", "0", 0);
    r_nocull = ri.Cvar_Get("r_nocull", "0", 0);
    r_drawworld = ri.Cvar_Get("r_drawworld", "1", 0);
    r_drawentities = ri.Cvar_Get("r_drawentities", "1", 0);
    r_dspeeds = ri.Cvar_Get("r_dspeeds", "0", 0);
    ri.Cvar_Get("sw_draworder", "0", 0);
    ri.Cvar_Get("sw_maxedges", "x", 0);
    ri.Cvar_Get("sw_maxsurfs", "0", 0);
}

// ---------------------------------------------------------------------------
// The visible set

void RSW_R_MarkLeaves()
{
    model_s *w = r_worldmodel;
    if (!w || !w->nodes)
        return;
    bool novis = r_novis && r_novis->value;
    // The set depends on the cluster alone, so it stands while the eye stays in one. Without a
    // cluster (-1), or with r_novis on, it is stamped anew on each call.
    if (r_oldviewcluster == r_viewcluster && !novis && r_viewcluster != -1)
        return;
    // Raising the count makes every older stamp stale at once, so nothing has to be cleared.
    r_visframecount++;
    r_oldviewcluster = r_viewcluster;

    if (novis || r_viewcluster == -1 || !w->visdata) {
        for (int i = 0; i < w->numleafs; i++)
            w->leafs[i].visframe = r_visframecount;
        for (int i = 0; i < w->numnodes; i++)
            w->nodes[i].visframe = r_visframecount;
        return;
    }
    const byte *vis = RSW_Mod_ClusterPVS(r_viewcluster, w);
    for (int i = 0; i < w->numleafs; i++) {
        // Cluster 13 is byte 1, bit 5 of the row. A leaf with cluster -1 has no bit and must be
        // skipped before the shift.
        int c = w->leafs[i].cluster;
        if (c == -1 || !(vis[c >> 3] & (1 << (c & 7))))
            continue;
        // Up to the first ancestor already stamped: the rest of the path is.
        for (auto *n = reinterpret_cast<mapnode_s *>(&w->leafs[i]); n && n->visframe != r_visframecount; n = n->parent)
            n->visframe = r_visframecount;
    }
}

// ---------------------------------------------------------------------------
// The world walk

void RSW_R_RecursiveWorldNode(mapnode_s *node, int clipflags)
{
    // Marking stamps a visible leaf's ancestors too, so an unstamped node has nothing visible
    // below it and the whole subtree can go.
    if (node->contents == CONTENTS_SOLID || node->visframe != r_visframecount)
        return;
    if (clipflags && !r_nocull->value) {
        for (int i = 0; i < 4; i++) {
            // A set bit means that the box may still cross that plane. A cleared bit means an
            // ancestor's box was wholly inside, so its descendants need no test.
            if (!(clipflags & (1 << i)))
                continue;
            const int         *pi = pfrustum_indexes[i];
            const clipplane_s &cp = view_clipplanes[i];
            // The first three indexes pick the corner farthest to the inner side; if even that one
            // is not inside, the box is out. The last three pick the opposite corner; if that is
            // inside, the plane is settled for the subtree: 15 becomes 13 once plane 1 is.
            vec3_t rej = {float(node->minmaxs[pi[0]]), float(node->minmaxs[pi[1]]), float(node->minmaxs[pi[2]])};
            if (DotProduct(rej, cp.normal) - cp.dist <= 0)
                return;
            vec3_t acc = {float(node->minmaxs[pi[3]]), float(node->minmaxs[pi[4]]), float(node->minmaxs[pi[5]])};
            if (DotProduct(acc, cp.normal) - cp.dist >= 0)
                clipflags &= ~(1 << i);
        }
    }
    c_drawnode++;

    // Contents of -1 mark an inner node; anything else is a leaf, reached through the fields both
    // types share. The leaf draws nothing itself: it stamps its faces for this frame, and the
    // nodes that own them draw them later.
    if (node->contents != -1) {
        auto *leaf = reinterpret_cast<mapleaf_s *>(node);
        if (!AreaVisible(leaf->area))
            return;
        for (int i = 0; i < leaf->nummarksurfaces; i++)
            leaf->firstmarksurface[i]->visframe = r_framecount;
        // Near leaves are reached first and so get the lower keys.
        leaf->key = r_currentkey++;
        return;
    }

    // An eye exactly on the plane counts as in front. The near child goes first, both for the
    // order of the keys and because its leaves must stamp this node's faces before the loop below
    // looks for the stamp.
    const float dot = EyeSide(node->plane, modelorg);
    const int   side = dot >= 0 ? 0 : 1;
    RSW_R_RecursiveWorldNode(node->children[side], clipflags);

    if (node->numsurfaces) {
        mapface_s *face = r_worldmodel->surfaces + node->firstsurface;
        for (int i = 0; i < node->numsurfaces; i++, face++)
            if (face->visframe == r_framecount && FacesEye(face, dot))
                R_RenderFace(face, clipflags);
        // One key for the node's faces, drawn or not.
        r_currentkey++;
    }
    RSW_R_RecursiveWorldNode(node->children[!side], clipflags);
}

void R_RenderWorld(const worldview_s &view)
{
    if (!r_drawworld->value || (view.view_flags & RDF_NO_WORLD))
        return;
    c_drawnode = 0;
    r_worldframe = int(view.time * 2);
    VectorCopy(r_origin, modelorg);
    currententity = nullptr;
    currentmodel = r_worldmodel;
    r_pcurrentvertbase = r_worldmodel->vertexes;
    // 15 sets all four plane bits, so the root is tested against the whole frustum.
    RSW_R_RecursiveWorldNode(&r_worldmodel->nodes[r_worldmodel->firstnode], 15);
}

// ---------------------------------------------------------------------------
// Brush entities

void RotatedBBox(const vec3_t mins, const vec3_t maxs, const vec3_t angles, vec3_t outmins, vec3_t outmaxs)
{
    // Without rotation the box is copied exactly, free of rounding.
    if (!angles[0] && !angles[1] && !angles[2]) {
        VectorCopy(mins, outmins);
        VectorCopy(maxs, outmaxs);
        return;
    }
    for (int k = 0; k < 3; k++) {
        outmins[k] = 99999;
        outmaxs[k] = -99999;
    }
    // Entity angles are in radians, while AngleVectors takes degrees.
    vec3_t degrees = {angles[0] * float(180 / M_PI), angles[1] * float(180 / M_PI), angles[2] * float(180 / M_PI)};
    vec3_t forward, right, up;
    AngleVectors(degrees, forward, right, up);
    // The bits of i choose min or max on each axis, giving the eight corners. Right is subtracted
    // because the model's y axis points left. A yaw of 90 degrees turns the box (0,0,0)-(64,16,8)
    // into (-16,0,0)-(0,64,8), up to rounding.
    for (int i = 0; i < 8; i++) {
        float x = i & 1 ? mins[0] : maxs[0], y = i & 2 ? mins[1] : maxs[1], z = i & 4 ? mins[2] : maxs[2];
        for (int k = 0; k < 3; k++) {
            float p = forward[k] * x - right[k] * y + up[k] * z;
            outmins[k] = p < outmins[k] ? p : outmins[k];
            outmaxs[k] = p > outmaxs[k] ? p : outmaxs[k];
        }
    }
}

// Returns BMODEL_FULLY_CLIPPED when the box is outside a plane, otherwise the bits of the planes
// it crosses. 0 means wholly inside, or that culling is off.
int R_BmodelCheckBBox(const float *minmaxs)
{
    if (r_nocull->value)
        return 0;
    int clipflags = 0;
    for (int i = 0; i < 4; i++) {
        const int         *pi = pfrustum_indexes[i];
        const clipplane_s &cp = view_clipplanes[i];
        vec3_t             rej = {minmaxs[pi[0]], minmaxs[pi[1]], minmaxs[pi[2]]};
        if (DotProduct(rej, cp.normal) - cp.dist <= 0)
            return BMODEL_FULLY_CLIPPED;
        vec3_t acc = {minmaxs[pi[3]], minmaxs[pi[4]], minmaxs[pi[5]]};
        if (DotProduct(acc, cp.normal) - cp.dist <= 0)
            clipflags |= 1 << i;
    }
    return clipflags;
}

// Goes down while the box lies on one side, and stops at the first node whose plane it straddles
// or at the single leaf that holds it. Null means that the way led into solid or out of the
// visible set.
mapnode_s *R_FindTopnode(const vec3_t mins, const vec3_t maxs)
{
    mapnode_s *node = &r_worldmodel->nodes[r_worldmodel->firstnode];
    for (;;) {
        if (node->visframe != r_visframecount)
            return nullptr;
        if (node->contents != -1)
            return node->contents == CONTENTS_SOLID ? nullptr : node;
        int sides = BoxOnMapPlaneSide(mins, maxs, node->plane);
        if (sides == 3)
            return node;
        node = node->children[sides == 1 ? 0 : 1];
    }
}

// The rows are the entity's forward, left and up axes, so the matrix takes
// world vectors into the entity's frame and its transpose places the model
// as the rotated box (and the collision code) does for any mix of angles.
void R_RotateBmodel(const vec3_t angles)
{
    const float sy = std::sin(angles[1]), cy = std::cos(angles[1]);
    const float sp = std::sin(angles[0]), cp = std::cos(angles[0]);
    const float sr = std::sin(angles[2]), cr = std::cos(angles[2]);
    const float yaw[3][3] = {{cy, sy, 0}, {-sy, cy, 0}, {0, 0, 1}};
    const float pitch[3][3] = {{cp, 0, -sp}, {0, 1, 0}, {sp, 0, cp}};
    const float roll[3][3] = {{1, 0, 0}, {0, cr, sr}, {0, -sr, cr}};
    auto        mul = [](const float a[3][3], const float b[3][3], float out[3][3]) {
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    };
    float rp[3][3];
    mul(roll, pitch, rp);
    // Roll, pitch, yaw, in that order. With a yaw of 90 degrees alone the rows are (0,1,0),
    // (-1,0,0), (0,0,1), so world (0,1,0) becomes (1,0,0), the entity's forward.
    mul(rp, yaw, entity_rotation);

    // These globals are turned in place, so they must hold world-frame directions on entry, with
    // modelorg already relative to the entity's origin. The frustum is rebuilt last, from the
    // turned axes.
    R_EntityRotate(modelorg);
    R_EntityRotate(vpn);
    R_EntityRotate(vright);
    R_EntityRotate(vup);
    R_TransformFrustum();
}

void R_EntityRotate(vec3_t v)
{
    // The copy is needed because v is overwritten while the later rows still read all three
    // components.
    vec3_t t;
    VectorCopy(v, t);
    for (int i = 0; i < 3; i++)
        v[i] = DotProduct(entity_rotation[i], t);
}

namespace {

void R_DrawSubmodelPolygons(model_s *m, int clipflags, const mapleaf_s *leaf)
{
    mapface_s *face = m->surfaces + m->firstmodelsurface;
    for (int i = 0; i < m->nummodelsurfaces; i++, face++) {
        const mapplane_s *p = face->plane;
        if (!FacesEye(face, DotProduct(modelorg, p->normal) - p->dist))
            continue;
        // The whole model lies in one leaf, so all its faces take that leaf's key and need no
        // cutting.
        r_currentkey = leaf->key;
        R_RenderFace(face, clipflags);
    }
}

// Splits one piece of a face by the node's plane, then sends each part down its own side until it
// reaches a leaf, where it is drawn with that leaf's key. Parts in solid, hidden areas or
// unstamped nodes are dropped. The edges passed in are relinked, so the caller's list is used up.
void R_RecursiveClipBPoly(bclip_s &pool, bmodeledge_s *edges, mapnode_s *node, mapface_s *face)
{
    bmodeledge_s *sides[2] = {nullptr, nullptr};
    mapvertex_s  *enter = nullptr, *exit = nullptr;
    bool          cut = false;

    const mapplane_s *split = node->plane;
    // Brings the world plane into the entity's frame, where the vertices are. For an unrotated
    // entity at x = 80, the plane x = 100 becomes x = 20.
    const float       dist = split->dist - DotProduct(r_entorigin, split->normal);
    vec3_t            normal;
    for (int k = 0; k < 3; k++)
        normal[k] = DotProduct(entity_rotation[k], split->normal);

    for (bmodeledge_s *e = edges, *next; e; e = next) {
        // Read first, because relinking e below overwrites pnext.
        next = e->pnext;
        const float *a = e->v[0]->position, *b = e->v[1]->position;
        const float  da = DotProduct(a, normal) - dist, db = DotProduct(b, normal) - dist;
        // A point on the plane counts as behind. When the sides differ, one distance is above zero
        // and the other is not, so da - db below cannot be zero.
        const int    sa = da > 0 ? 0 : 1, sb = db > 0 ? 0 : 1;
        if (sa == sb) {
            e->pnext = sides[sa];
            sides[sa] = e;
            continue;
        }
        if (pool.numverts >= MAX_BMODEL_VERTS)
            return;
        mapvertex_s *mid = &pool.verts[size_t(pool.numverts++)];
        // With da = 3 and db = -1, f is 0.75 and the cut lies three quarters of the way from a to
        // b.
        const float  f = da / (da - db);
        for (int k = 0; k < 3; k++)
            mid->position[k] = a[k] + f * (b[k] - a[k]);
        if (pool.numedges >= MAX_BMODEL_EDGES - 1) {
            ri.VID_Printf(PRINT_ALL, "Out of edges for bmodel\n");
            return;
        }
        // Both halves keep the edge's direction: start to cut on the first side, cut to end on the
        // other. The cut is called enter when the edge heads to the front and exit when it heads
        // to the back.
        bmodeledge_s *first = &pool.edges[size_t(pool.numedges++)];
        bmodeledge_s *second = &pool.edges[size_t(pool.numedges++)];
        first->v[0] = e->v[0];
        first->v[1] = mid;
        first->pnext = sides[sa];
        sides[sa] = first;
        second->v[0] = mid;
        second->v[1] = e->v[1];
        second->pnext = sides[sb];
        sides[sb] = second;
        (sb == 0 ? enter : exit) = mid;
        cut = true;
    }

    // A piece crossing the plane once only (numerically) is left open
    // rather than closed through a missing point.
    if (cut && enter && exit) {
        if (pool.numedges >= MAX_BMODEL_EDGES - 2) {
            ri.VID_Printf(PRINT_ALL, "Out of edges for bmodel\n");
            return;
        }
        // The cut leaves both parts open along the plane. The front outline left at exit and came
        // back at enter, so its closing edge runs that way; the back gets the same edge reversed.
        bmodeledge_s *front = &pool.edges[size_t(pool.numedges++)];
        bmodeledge_s *back = &pool.edges[size_t(pool.numedges++)];
        front->v[0] = exit;
        front->v[1] = enter;
        front->pnext = sides[0];
        sides[0] = front;
        back->v[0] = enter;
        back->v[1] = exit;
        back->pnext = sides[1];
        sides[1] = back;
    }

    for (int i = 0; i < 2; i++) {
        mapnode_s *child = node->children[i];
        if (!sides[i] || child->visframe != r_visframecount)
            continue;
        if (child->contents == -1) {
            R_RecursiveClipBPoly(pool, sides[i], child, face);
            continue;
        }
        auto *leaf = reinterpret_cast<mapleaf_s *>(child);
        if (leaf->contents == CONTENTS_SOLID || !AreaVisible(leaf->area))
            continue;
        r_currentbkey = leaf->key;
        R_RenderBmodelFace(sides[i], face);
    }
}

void R_DrawSolidClippedSubmodelPolygons(model_s *m, mapnode_s *topnode)
{
    bclip_s    pool;
    mapface_s *face = m->surfaces + m->firstmodelsurface;
    for (int i = 0; i < m->nummodelsurfaces; i++, face++) {
        const mapplane_s *p = face->plane;
        if (!FacesEye(face, DotProduct(modelorg, p->normal) - p->dist))
            continue;
        // Faces have at most MAX_FACE_EDGES edges (checked at load).
        pool.numedges = face->numedges;
        // Only cut points are counted here; the edges above start at the face's own count, so new
        // ones go in after them.
        pool.numverts = 0;
        for (int j = 0; j < face->numedges; j++) {
            int           se = m->surfedges[face->firstedge + j];
            // The sign of a surfedge gives its direction: a negative one walks the shared edge
            // from v[1] to v[0].
            mapedge_s    *me = &m->edges[se > 0 ? se : -se];
            bmodeledge_s &be = pool.edges[size_t(j)];
            be.v[0] = &r_pcurrentvertbase[se > 0 ? me->v[0] : me->v[1]];
            be.v[1] = &r_pcurrentvertbase[se > 0 ? me->v[1] : me->v[0]];
            be.pnext = j + 1 < face->numedges ? &pool.edges[size_t(j + 1)] : nullptr;
        }
        // Translucent faces are sorted later as whole faces.
        if (face->texinfo->flags & (TEXFLAG_TRANS33 | TEXFLAG_TRANS66))
            R_RenderBmodelFace(&pool.edges[0], face);
        else
            R_RecursiveClipBPoly(pool, &pool.edges[0], topnode, face);
    }
}

}  // namespace

void R_DrawBEntitiesOnList(const worldview_s &view)
{
    if (!r_drawentities->value)
        return;
    vec3_t oldorigin;
    VectorCopy(modelorg, oldorigin);
    insubmodel = 1;
    for (const worldentity_s &e : view.entities) {
        model_s *m = e.model;
        // Only brush models that share the world's surface array pass, as their leaves and keys
        // come from the world's tree.
        if (!m || m->type != MODKIND_BRUSH || m->nummodelsurfaces == 0 || m->surfaces != r_worldmodel->surfaces)
            continue;
        // Mins in the first three, maxs in the last three, the layout that pfrustum_indexes
        // addresses.
        float minmaxs[6];
        RotatedBBox(m->mins, m->maxs, e.angles, minmaxs, minmaxs + 3);
        for (int k = 0; k < 3; k++) {
            minmaxs[k] += e.origin[k];
            minmaxs[k + 3] += e.origin[k];
        }
        const int clipflags = R_BmodelCheckBBox(minmaxs);
        if (clipflags == BMODEL_FULLY_CLIPPED)
            continue;
        mapnode_s *topnode = R_FindTopnode(minmaxs, minmaxs + 3);
        if (!topnode)
            continue;

        // Each skip above happens before this point, so an entity that is passed over leaves the
        // shared state as it was.
        currententity = &e;
        currentmodel = m;
        RSW_R_PushDlights(m);
        VectorCopy(e.origin, r_entorigin);
        // The eye relative to the entity's origin, still on world axes; R_RotateBmodel turns it
        // next and so must follow.
        VectorSubtract(r_origin, r_entorigin, modelorg);
        r_pcurrentvertbase = m->vertexes;
        R_RotateBmodel(e.angles);
        // An inner node means that the box straddles its plane and the faces must be cut; a leaf
        // holds the model whole.
        if (topnode->contents == -1) {
            r_clipflags = clipflags;
            R_DrawSolidClippedSubmodelPolygons(m, topnode);
        } else {
            R_DrawSubmodelPolygons(m, clipflags, reinterpret_cast<mapleaf_s *>(topnode));
        }
        // Back to the world's frame before the next entity, or its rotation would be added to this
        // one's. The frustum depends on the axes and comes last.
        VectorCopy(base_vpn, vpn);
        VectorCopy(base_vup, vup);
        VectorCopy(base_vright, vright);
        VectorCopy(oldorigin, modelorg);
        R_TransformFrustum();
    }
    currententity = nullptr;
    insubmodel = 0;
}

// ---------------------------------------------------------------------------
// The edge stage

void R_EdgeDrawing(const worldview_s &view)
{
    if (!R_BeginEdgeDrawing(view))
        return;
    rw_time1 = Now();
    R_RenderWorld(view);
    rw_time2 = db_time1 = Now();
    R_DrawBEntitiesOnList(view);
    db_time2 = se_time1 = Now();
    // Runs once, after world and entities have both submitted their faces.
    R_ScanEdges();
}

void R_DrawWorld(const worldview_s &view)
{
    if (view.view_flags & RDF_NO_WORLD)
        return;
    // Comes first because the walk and R_FindTopnode both rely on the stamps.
    RSW_R_MarkLeaves();
    R_EdgeDrawing(view);
}
