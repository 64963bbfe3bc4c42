// Box and point traces through the loaded map's node tree and brushes, and
// through the box hull; traces against moved and turned inline models.
//
// The tree and brushes were checked at load. A trace's own state lives in a
// record on the caller's stack; only the brush stamps (checkcount) are kept
// in the map record between traces.
#include "cm_local.h"

#include <cmath>
#include <cstring>

int c_traces, c_brush_traces;

static bool cm_plainboxhull;  // never take the box hull's early out

namespace {

constexpr float DIST_EPSILON = 0.03125f;

// One trace: what it sweeps and the result it fills.
struct tracework_s {
    vec3_t   start, end;
    vec3_t   mins, maxs;
    vec3_t   extents;
    trace_s *trace;
    int      contents;
    bool     ispoint;
};

// A side's plane pushed out by the mover's box. One function for the sweep,
// the position test and the box hull's early out, so all three agree to
// the last bit.
inline float SideDist(const plane_s *plane, const vec3_t mins, const vec3_t maxs, bool ispoint)
{
    if (ispoint)
        return plane->dist;
    vec3_t ofs;
    for (int j = 0; j < 3; j++)
        ofs[j] = plane->normal[j] < 0 ? maxs[j] : mins[j];
    return plane->dist - DotProduct(ofs, plane->normal);
}

void ClipBoxToBrush(const tracework_s &tw, const vec3_t mins, const vec3_t maxs, const vec3_t p1, const vec3_t p2,
                    trace_s *trace, const mapbrush_s *brush)
{
    if (!brush->numsides)
        return;
    c_brush_traces++;

    float                 enterfrac = -1, leavefrac = 1;
    const plane_s        *clipplane = nullptr;
    const mapbrushside_s *leadside = nullptr;
    bool                  getout = false, startout = false;

    for (int i = 0; i < brush->numsides; i++) {
        const mapbrushside_s *side = &cm.brushsides[brush->firstbrushside + i];
        const plane_s        *plane = side->plane;

        float dist = SideDist(plane, mins, maxs, tw.ispoint);
        float d1 = DotProduct(p1, plane->normal) - dist;
        float d2 = DotProduct(p2, plane->normal) - dist;

        if (d2 > 0)
            getout = true;
        if (d1 > 0)
            startout = true;
        if (d1 > 0 && d2 >= d1)
            return;  // entirely in front of this side
        if (d1 <= 0 && d2 <= 0)
            continue;

        if (d1 > d2) {
            float f = (d1 - DIST_EPSILON) / (d1 - d2);
            if (f > enterfrac) {
                enterfrac = f;
                clipplane = plane;
                leadside = side;
            }
        } else {
            float f = (d1 + DIST_EPSILON) / (d1 - d2);
            if (f < leavefrac)
                leavefrac = f;
        }
    }

    if (!startout) {
        trace->startsolid = 1;
        if (!getout)
            trace->allsolid = 1;
        return;
    }
    if (enterfrac < leavefrac && enterfrac > -1 && enterfrac < trace->fraction) {
        if (enterfrac < 0)
            enterfrac = 0;
        trace->fraction = enterfrac;
        trace->plane = *clipplane;
        trace->surface = leadside->surface;
        trace->contents = brush->contents;
    }
}

void TestBoxInBrush(const vec3_t mins, const vec3_t maxs, const vec3_t p1, trace_s *trace, const mapbrush_s *brush)
{
    if (!brush->numsides)
        return;
    for (int i = 0; i < brush->numsides; i++) {
        const plane_s *plane = cm.brushsides[brush->firstbrushside + i].plane;
        if (DotProduct(p1, plane->normal) - SideDist(plane, mins, maxs, false) > 0)
            return;
    }
    trace->startsolid = trace->allsolid = 1;
    trace->fraction = 0;
    trace->contents = brush->contents;
}

// The brushes of a leaf that this trace should look at, each once.
template <typename Visit> void ForLeafBrushes(const tracework_s &tw, int leafnum, Visit visit)
{
    const mapleaf_s *leaf = &cm.leafs[leafnum];
    bool             camera = (tw.contents & CONTENTS_CAMERA_SOLID) != 0;
    if (!(leaf->contents & tw.contents))
        return;
    if (camera && ((leaf->contents & CONTENTS_CAMERA_PASS) || !leaf->numleafbrushes))
        return;
    for (int k = 0; k < leaf->numleafbrushes; k++) {
        mapbrush_s *b = &cm.brushes[cm.leafbrushes[leaf->firstleafbrush + k]];
        if (b->checkcount == cm.checkcount)
            continue;
        b->checkcount = cm.checkcount;
        if (!(b->contents & tw.contents))
            continue;
        if (camera && (b->contents & CONTENTS_CAMERA_PASS))
            continue;
        visit(b);
        if (!tw.trace->fraction)
            return;
    }
}

void TraceToLeaf(const tracework_s &tw, int leafnum)
{
    ForLeafBrushes(tw, leafnum,
                   [&tw](const mapbrush_s *b) { ClipBoxToBrush(tw, tw.mins, tw.maxs, tw.start, tw.end, tw.trace, b); });
}

void TestInLeaf(const tracework_s &tw, int leafnum)
{
    ForLeafBrushes(tw, leafnum,
                   [&tw](const mapbrush_s *b) { TestBoxInBrush(tw.mins, tw.maxs, tw.start, tw.trace, b); });
}

// True when the box hull's one brush would leave the trace as it is: the
// mover starts in front of a side and does not close on it, which makes
// ClipBoxToBrush (or the position test) return before touching the result.
// The walk down the hull's six nodes can then be skipped, whether or not it
// would have reached the brush.
bool PassesBoxBrush(const tracework_s &tw, bool position)
{
    const float *v[4] = {tw.start, tw.end, tw.mins, tw.maxs};
    bool         finite = true;
    for (const float *p : v)
        finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    if (finite) {
        // The sides' normals are unit axes: the products with their zero
        // components add nothing but the sign of a zero, which no test
        // below can see. The hull's planes come in fours an axis: +, -
        // (of the box's max), +, - (of its min).
        for (int a = 0; a < 3; a++) {
            const float up = cm.box_planes[4 * a].dist - tw.mins[a];
            if (tw.start[a] - up > 0 && tw.end[a] - up >= tw.start[a] - up)
                return true;
            const float down = cm.box_planes[4 * a + 3].dist + tw.maxs[a];
            if (-tw.start[a] - down > 0 && -tw.end[a] - down >= -tw.start[a] - down)
                return true;
        }
        return false;
    }
    const mapbrush_s *brush = &cm.brushes[cm.box_brush];
    for (int i = 0; i < brush->numsides; i++) {
        const plane_s *plane = cm.brushsides[brush->firstbrushside + i].plane;
        if (position) {
            if (DotProduct(tw.start, plane->normal) - SideDist(plane, tw.mins, tw.maxs, false) > 0)
                return true;
            continue;
        }
        float dist = SideDist(plane, tw.mins, tw.maxs, tw.ispoint);
        float d1 = DotProduct(tw.start, plane->normal) - dist;
        float d2 = DotProduct(tw.end, plane->normal) - dist;
        if (d1 > 0 && d2 >= d1)
            return true;
    }
    return false;
}

void RecursiveHullCheck(const tracework_s &tw, int num, float p1f, float p2f, const vec3_t p1_in, const vec3_t p2_in)
{
    vec3_t p1, p2;
    VectorCopy(p1_in, p1);
    VectorCopy(p2_in, p2);

    for (;;) {
        if (tw.trace->fraction <= p1f)
            return;  // already hit something nearer
        if (num < 0) {
            TraceToLeaf(tw, -1 - num);
            return;
        }

        const mapnode_s *node = &cm.nodes[num];
        const plane_s   *plane = node->plane;
        float            t1, t2, offset;
        if (plane->type < 3) {
            t1 = p1[plane->type] - plane->dist;
            t2 = p2[plane->type] - plane->dist;
            offset = tw.extents[plane->type];
        } else {
            t1 = DotProduct(plane->normal, p1) - plane->dist;
            t2 = DotProduct(plane->normal, p2) - plane->dist;
            if (tw.ispoint)
                offset = 0;
            else
                offset = std::fabs(tw.extents[0] * plane->normal[0]) + std::fabs(tw.extents[1] * plane->normal[1]) +
                         std::fabs(tw.extents[2] * plane->normal[2]);
        }

        if (t1 >= offset && t2 >= offset) {
            num = node->children[0];
            continue;
        }
        if (t1 < -offset && t2 < -offset) {
            num = node->children[1];
            continue;
        }

        // split, putting the crossing point on the near side
        int   side;
        float frac, frac2;
        if (t1 < t2) {
            float idist = 1.0f / (t1 - t2);
            side = 1;
            frac2 = (t1 + offset + DIST_EPSILON) * idist;
            frac = (t1 - offset + DIST_EPSILON) * idist;
        } else if (t1 > t2) {
            float idist = 1.0f / (t1 - t2);
            side = 0;
            frac2 = (t1 - offset - DIST_EPSILON) * idist;
            frac = (t1 + offset + DIST_EPSILON) * idist;
        } else {
            side = 0;
            frac = 1;
            frac2 = 0;
        }

        if (frac < 0)
            frac = 0;
        if (frac > 1)
            frac = 1;
        float  midf = p1f + (p2f - p1f) * frac;
        vec3_t mid;
        for (int i = 0; i < 3; i++)
            mid[i] = p1[i] + frac * (p2[i] - p1[i]);
        RecursiveHullCheck(tw, node->children[side], p1f, midf, p1, mid);

        if (frac2 < 0)
            frac2 = 0;
        if (frac2 > 1)
            frac2 = 1;
        midf = p1f + (p2f - p1f) * frac2;
        for (int i = 0; i < 3; i++)
            mid[i] = p1[i] + frac2 * (p2[i] - p1[i]);
        num = node->children[side ^ 1];
        p1f = midf;
        VectorCopy(mid, p1);
    }
}

// Solves M·x = b by LU decomposition with implicit scaled partial pivoting;
// false when M is singular.
bool SolveLinear3(double M[3][3], const double b[3], double x[3])
{
    constexpr double TINY = 1e-15;
    int              index[3];
    double           scale[3];
    for (int i = 0; i < 3; i++) {
        double big = 0;
        for (int j = 0; j < 3; j++)
            if (std::fabs(M[i][j]) > big)
                big = std::fabs(M[i][j]);
        if (big < TINY)
            return false;
        scale[i] = 1.0 / big;
    }
    for (int j = 0; j < 3; j++) {
        for (int i = 0; i < j; i++) {
            double sum = M[i][j];
            for (int k = 0; k < i; k++)
                sum -= M[i][k] * M[k][j];
            M[i][j] = sum;
        }
        double big = 0;
        int    imax = j;
        for (int i = j; i < 3; i++) {
            double sum = M[i][j];
            for (int k = 0; k < j; k++)
                sum -= M[i][k] * M[k][j];
            M[i][j] = sum;
            double dum = scale[i] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (int k = 0; k < 3; k++) {
                double t = M[imax][k];
                M[imax][k] = M[j][k];
                M[j][k] = t;
            }
            scale[imax] = scale[j];
        }
        index[j] = imax;
        if (std::fabs(M[j][j]) < TINY)
            return false;
        if (j != 2) {
            double inv = 1.0 / M[j][j];
            for (int i = j + 1; i < 3; i++)
                M[i][j] *= inv;
        }
    }
    for (int i = 0; i < 3; i++)
        x[i] = b[i];
    for (int i = 0; i < 3; i++) {
        int    ip = index[i];
        double sum = x[ip];
        x[ip] = x[i];
        for (int j = 0; j < i; j++)
            sum -= M[i][j] * x[j];
        x[i] = sum;
    }
    for (int i = 2; i >= 0; i--) {
        double sum = x[i];
        for (int j = i + 1; j < 3; j++)
            sum -= M[i][j] * x[j];
        x[i] = sum / M[i][i];
    }
    return true;
}

}  // namespace

void CM_BoxTrace(const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs, int headnode,
                 int brushmask, trace_s *result)
{
    cm.checkcount++;
    c_traces++;

    memset(result, 0, sizeof(*result));
    result->fraction = 1;
    result->surface = &nullsurface;

    if (!cm.numnodes)
        return;  // no map: nothing can be hit

    tracework_s tw = {};
    tw.trace = result;
    tw.contents = brushmask;
    VectorCopy(start, tw.start);
    VectorCopy(end, tw.end);
    VectorCopy(mins, tw.mins);
    VectorCopy(maxs, tw.maxs);

    if (start[0] == end[0] && start[1] == end[1] && start[2] == end[2]) {
        // position test
        int    leafs[1024];
        vec3_t c1, c2;
        for (int i = 0; i < 3; i++) {
            c1[i] = start[i] + mins[i] - 1;
            c2[i] = start[i] + maxs[i] + 1;
        }
        if (headnode == cm.box_headnode && !cm_plainboxhull && PassesBoxBrush(tw, true)) {
            VectorCopy(start, result->endpos);
            return;
        }
        int topnode;
        int n = CM_BoxLeafnums_headnode(c1, c2, leafs, 1024, headnode, &topnode);
        for (int i = 0; i < n; i++) {
            TestInLeaf(tw, leafs[i]);
            if (result->allsolid)
                break;
        }
        VectorCopy(start, result->endpos);
        return;
    }

    if (!mins[0] && !mins[1] && !mins[2] && !maxs[0] && !maxs[1] && !maxs[2]) {
        tw.ispoint = true;
        VectorClear(tw.extents);
    } else {
        tw.ispoint = false;
        for (int i = 0; i < 3; i++)
            tw.extents[i] = -mins[i] > maxs[i] ? -mins[i] : maxs[i];
    }

    if (headnode == cm.box_headnode && !cm_plainboxhull && PassesBoxBrush(tw, false)) {
        VectorCopy(end, result->endpos);
        return;
    }
    RecursiveHullCheck(tw, headnode, 0, 1, start, end);

    if (result->fraction == 1) {
        VectorCopy(end, result->endpos);
    } else {
        for (int i = 0; i < 3; i++)
            result->endpos[i] = start[i] + result->fraction * (end[i] - start[i]);
    }
}

void CM_UsePlainBoxHullTrace(bool plain) { cm_plainboxhull = plain; }

void CM_TransformedBoxTrace(const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs, int headnode,
                            int brushmask, const vec3_t origin, const vec3_t angles, trace_s *result)
{
    vec3_t start_l, end_l;
    VectorSubtract(start, origin, start_l);
    VectorSubtract(end, origin, end_l);

    bool rotated = headnode != cm.box_headnode && (angles[0] || angles[1] || angles[2]);
    if (!rotated) {
        CM_BoxTrace(start_l, end_l, mins, maxs, headnode, brushmask, result);
    } else {
        vec3_t forward, right, up;
        AngleVectors(angles, forward, right, up);
        auto toLocal = [&](const vec3_t v, vec3_t out) {
            vec3_t t;
            VectorCopy(v, t);
            out[0] = DotProduct(t, forward);
            out[1] = -DotProduct(t, right);
            out[2] = DotProduct(t, up);
        };
        toLocal(start_l, start_l);
        toLocal(end_l, end_l);

        vec3_t lmins, lmaxs;
        for (int k = 0; k < 8; k++) {
            vec3_t corner = {(k & 1) ? mins[0] : maxs[0], (k & 2) ? mins[1] : maxs[1], (k & 4) ? mins[2] : maxs[2]};
            vec3_t c;
            toLocal(corner, c);
            for (int j = 0; j < 3; j++) {
                if (!k || c[j] < lmins[j])
                    lmins[j] = c[j];
                if (!k || c[j] > lmaxs[j])
                    lmaxs[j] = c[j];
            }
        }
        CM_BoxTrace(start_l, end_l, lmins, lmaxs, headnode, brushmask, result);

        // the hit normal back to world space
        double M[3][3], b[3], n[3];
        for (int j = 0; j < 3; j++) {
            M[0][j] = forward[j];
            M[1][j] = -right[j];
            M[2][j] = up[j];
            b[j] = result->plane.normal[j];
        }
        if (SolveLinear3(M, b, n)) {
            for (int j = 0; j < 3; j++)
                result->plane.normal[j] = static_cast<float>(n[j]);
        } else {
            VectorClear(result->plane.normal);
        }
        if (result->fraction != 1)
            result->fraction *= 0.99f;
    }

    for (int i = 0; i < 3; i++)
        result->endpos[i] = start[i] + result->fraction * (end[i] - start[i]);
}
