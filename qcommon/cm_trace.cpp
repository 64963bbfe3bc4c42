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

static bool cm_plainboxhull;  // walk the box hull as any other tree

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

// The sweep of a box past a brush's sides, given each side's distances at
// the start and the end (d1, d2) by `dists(plane, d1, d2)`.
template <class Dists> void ClipSides(trace_s *trace, const mapbrush_s *brush, Dists dists)
{
    float                 enterfrac = -1, leavefrac = 1;
    const plane_s        *clipplane = nullptr;
    const mapbrushside_s *leadside = nullptr;
    bool                  getout = false, startout = false;

    for (int i = 0; i < brush->numsides; i++) {
        const mapbrushside_s *side = &cm.brushsides[brush->firstbrushside + i];
        const plane_s        *plane = side->plane;
        float                 d1, d2;
        dists(plane, d1, d2);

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

void ClipBoxToBrush(const tracework_s &tw, const vec3_t mins, const vec3_t maxs, const vec3_t p1, const vec3_t p2,
                    trace_s *trace, const mapbrush_s *brush)
{
    if (!brush->numsides)
        return;
    c_brush_traces++;
    ClipSides(trace, brush, [&](const plane_s *plane, float &d1, float &d2) {
        float dist;
        if (!tw.ispoint) {
            vec3_t ofs;
            for (int j = 0; j < 3; j++)
                ofs[j] = plane->normal[j] < 0 ? maxs[j] : mins[j];
            dist = plane->dist - DotProduct(ofs, plane->normal);
        } else {
            dist = plane->dist;
        }
        d1 = DotProduct(p1, plane->normal) - dist;
        d2 = DotProduct(p2, plane->normal) - dist;
    });
}

// ClipBoxToBrush for the box hull's brush, whose sides are axial planes:
// with every number finite, a product with a zero normal part is a zero
// and adding it changes nothing but the sign of a zero, which no test or
// quotient can see, so the sides' distances come out the same without
// the dot products.
void ClipBoxToAxialBrush(const tracework_s &tw, trace_s *trace, const mapbrush_s *brush)
{
    if (!brush->numsides)
        return;
    ClipSides(trace, brush, [&tw](const plane_s *plane, float &d1, float &d2) {
        const bool facing = plane->type < 3;  // the normal is +1 on its axis, else -1
        const int  a = facing ? plane->type : plane->type - 3;

        float dist = plane->dist;
        if (!tw.ispoint)
            dist = facing ? dist - tw.mins[a] : dist - -tw.maxs[a];
        d1 = (facing ? tw.start[a] : -tw.start[a]) - dist;
        d2 = (facing ? tw.end[a] : -tw.end[a]) - dist;
    });
}

void TestBoxInBrush(const vec3_t mins, const vec3_t maxs, const vec3_t p1, trace_s *trace, const mapbrush_s *brush)
{
    if (!brush->numsides)
        return;
    for (int i = 0; i < brush->numsides; i++) {
        const plane_s *plane = cm.brushsides[brush->firstbrushside + i].plane;
        vec3_t         ofs;
        for (int j = 0; j < 3; j++)
            ofs[j] = plane->normal[j] < 0 ? maxs[j] : mins[j];
        float dist = plane->dist - DotProduct(ofs, plane->normal);
        if (DotProduct(p1, plane->normal) - dist > 0)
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

bool Finite(const vec3_t v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

void TraceToBoxLeaf(const tracework_s &tw)
{
    if (!Finite(tw.start) || !Finite(tw.end) || !Finite(tw.mins) || !Finite(tw.maxs)) {
        TraceToLeaf(tw, cm.box_leaf);
        return;
    }
    ForLeafBrushes(tw, cm.box_leaf, [&tw](const mapbrush_s *b) {
        c_brush_traces += b->numsides != 0;
        ClipBoxToAxialBrush(tw, tw.trace, b);
    });
}

void TestInLeaf(const tracework_s &tw, int leafnum)
{
    ForLeafBrushes(tw, leafnum,
                   [&tw](const mapbrush_s *b) { TestBoxInBrush(tw.mins, tw.maxs, tw.start, tw.trace, b); });
}

// Where a move crosses a node's plane, pushed out by the mover's extent:
// the near part runs to frac on the near side, the far part from frac2 on.
// Shared by both walks so that they cut a move at the very same points.
struct split_s {
    int   side;  // the near side
    float frac, frac2;
};

inline split_s SplitAt(float t1, float t2, float offset)
{
    split_s s;
    if (t1 < t2) {
        float idist = 1.0f / (t1 - t2);
        s.side = 1;
        s.frac2 = (t1 + offset + DIST_EPSILON) * idist;
        s.frac = (t1 - offset + DIST_EPSILON) * idist;
    } else if (t1 > t2) {
        float idist = 1.0f / (t1 - t2);
        s.side = 0;
        s.frac2 = (t1 - offset - DIST_EPSILON) * idist;
        s.frac = (t1 + offset + DIST_EPSILON) * idist;
    } else {
        s.side = 0;
        s.frac = 1;
        s.frac2 = 0;
    }
    return s;
}

// The point frac (held to 0..1) of the way along p1..p2, and its fraction
// of the whole move.
inline float SplitPoint(float p1f, float p2f, const vec3_t p1, const vec3_t p2, float frac, vec3_t mid)
{
    if (frac < 0)
        frac = 0;
    if (frac > 1)
        frac = 1;
    for (int i = 0; i < 3; i++)
        mid[i] = p1[i] + frac * (p2[i] - p1[i]);
    return p1f + (p2f - p1f) * frac;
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
        const split_s split = SplitAt(t1, t2, offset);
        const int     side = split.side;
        vec3_t        mid;
        float         midf = SplitPoint(p1f, p2f, p1, p2, split.frac, mid);
        RecursiveHullCheck(tw, node->children[side], p1f, midf, p1, mid);

        p1f = SplitPoint(p1f, p2f, p1, p2, split.frac2, mid);
        num = node->children[side ^ 1];
        VectorCopy(mid, p1);
    }
}

// RecursiveHullCheck cut down for the box hull. Its six nodes make a chain:
// each has the empty leaf on one side and the next node (at last the box's
// leaf) on the other. So only the part of the move that goes on down the
// chain is followed, with the very same sums; as one part of a split always
// lies on the empty side, that is one part, and the walk is a loop. It ends
// where the box's leaf is first reached: whatever the full walk does after
// that changes nothing, as the leaf's one brush is clipped once a trace.
bool BoxHullWalk(const tracework_s &tw, float p1f, float p2f, const vec3_t p1_in, const vec3_t p2_in)
{
    vec3_t p1, p2;
    VectorCopy(p1_in, p1);
    VectorCopy(p2_in, p2);
    for (int i = 0;; i++) {
        if (tw.trace->fraction <= p1f)
            return false;
        if (i == 6) {
            TraceToBoxLeaf(tw);
            return true;
        }
        const plane_s *plane = cm.nodes[cm.box_headnode + i].plane;  // axial
        const float    t1 = p1[plane->type] - plane->dist;
        const float    t2 = p2[plane->type] - plane->dist;
        const float    offset = tw.extents[plane->type];
        const int      on = (i & 1) ^ 1;  // the side the chain goes on

        if (t1 >= offset && t2 >= offset) {
            if (on != 0)
                return false;
            continue;
        }
        if (t1 < -offset && t2 < -offset) {
            if (on != 1)
                return false;
            continue;
        }

        const split_s split = SplitAt(t1, t2, offset);
        vec3_t        mid;
        if (split.side == on) {
            // The near part goes on; the far part is in the empty leaf.
            p2f = SplitPoint(p1f, p2f, p1, p2, split.frac, mid);
            VectorCopy(mid, p2);
        } else {
            p1f = SplitPoint(p1f, p2f, p1, p2, split.frac2, mid);
            VectorCopy(mid, p1);
        }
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

    if (headnode == cm.box_headnode && !cm_plainboxhull)
        BoxHullWalk(tw, 0, 1, start, end);
    else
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
