// The brush tree of one model: brushes are cut by their own planes until
// every leaf lies wholly inside or outside each brush; portals join the
// leaves; faces are made where solid space meets open space.
#include "compile.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <set>

namespace forge {

// Turns a model's brushes into a tree of convex leaves and derives portals, faces and areas from
// it. BuildTree comes first; MakePortals then links leaves that touch and marks those on the outer
// edge. FillOutside floods from the marked leaves and turns what it reaches solid, so it has to
// run before MakeFaces if faces towards the void are to be left out, and before MakeAreas if the
// void is to get no area. The rank returned here settles which of two neighbouring leaves owns the
// surface between them.
int ContentsRank(int contents)
{
    if (contents & kContentsSolid)
        return 5;
    if (contents & kContentsWindow)
        return 4;
    if (contents & kContentsLava)
        return 3;
    if (contents & kContentsSlime)
        return 2;
    if (contents & kContentsWater)
        return 1;
    return 0;
}

namespace {

// Equals the rank of solid contents; a surface of lower rank gets a face on both sides.
constexpr int    kOpaqueRank = 5;
// Empty space kept around the brushes, so that there are open leaves at the edge for FillOutside
// to start from.
constexpr double kTreeMargin = 32;

// Furthest reach of a brush in front of a plane (dmax) and behind it (dmin, negative). Both start
// at 0, so a brush lying 3 to 10 units in front gives dmax 10 and dmin 0.
struct Side {
    double dmax = 0, dmin = 0;
};

Side Measure(const WorkBrush &b, const MapPlane &pl)
{
    Side s;
    for (auto &side : b.sides)
        for (auto &p : side.w) {
            double d = Dot(p, pl.normal) - pl.dist;
            s.dmax = std::fmax(s.dmax, d);
            s.dmin = std::fmin(s.dmin, d);
        }
    return s;
}

// Adds up the pyramids from one corner to each side, area times height over 3. The corner lies
// behind the outward-facing planes, hence the minus sign. For a cube of edge 2, the three sides
// through the corner add 0 and the other three add 4 * 2 / 3 each, 8 in all.
double BrushVolume(const WorkBrush &b, const PlaneTable &planes)
{
    const Vec3 *corner = nullptr;
    for (auto &s : b.sides)
        if (!s.w.empty()) {
            corner = &s.w[0];
            break;
        }
    if (!corner)
        return 0;
    double v = 0;
    for (auto &s : b.sides) {
        if (s.w.size() < 3)
            continue;
        const MapPlane &pl = planes[s.plane];
        v += WindingArea(s.w) * -(Dot(*corner, pl.normal) - pl.dist) / 3;
    }
    return v;
}

// Cuts a brush piece (or a node's region) in two by a plane. A cut that
// would leave a sliver keeps the piece whole on its larger side.
void SplitBrush(const PlaneTable &planes, const WorkBrush &in, int pnum, bool keep_small,
                std::optional<WorkBrush> &front, std::optional<WorkBrush> &back)
{
    front.reset();
    back.reset();
    const MapPlane &pl = planes[pnum];
    Side            m = Measure(in, pl);
    // A piece within the epsilon on both sides counts as behind because this test comes first.
    // PieceIndex::Count has to keep the same order.
    if (m.dmax < kOnEpsilon) {
        back = in;
        return;
    }
    if (m.dmin > -kOnEpsilon) {
        front = in;
        return;
    }
    // The cross-section of the cut: a huge polygon on the plane, trimmed by each side. The planes
    // are negated because the inside of a brush lies behind its sides.
    Winding mid = BaseWinding(pl.normal, pl.dist);
    for (auto &s : in.sides) {
        const MapPlane &o = planes[s.plane];
        mid = ChopWinding(mid, -o.normal, -o.dist, 0);
        if (mid.empty())
            break;
    }
    // With next to no cross-section there is nothing to cut, so the piece goes whole to the side
    // it reaches further into.
    if (mid.size() < 3 || WindingIsTiny(mid)) {
        if (m.dmax > -m.dmin)
            front = in;
        else
            back = in;
        return;
    }
    WorkBrush f, b;
    // Both halves remember the brush they came from; Build looks up contents through it.
    f.source = b.source = in.source;
    for (auto &s : in.sides) {
        Winding fw, bw;
        SplitWinding(s.w, pl.normal, pl.dist, 0, fw, bw);
        if (fw.size() >= 3) {
            WorkSide c = s;
            c.w = std::move(fw);
            f.sides.push_back(std::move(c));
        }
        if (bw.size() >= 3) {
            WorkSide c = s;
            c.w = std::move(bw);
            b.sides.push_back(std::move(c));
        }
    }
    // Both halves are closed with the cross-section. Sides face outwards, so the front half gets
    // the opposite plane of the pair (pnum ^ 1) with the points reversed, the back half the plane
    // itself.
    WorkSide fs;
    fs.plane = pnum ^ 1;
    fs.w = Reversed(mid);
    f.sides.push_back(std::move(fs));
    WorkSide bs;
    bs.plane = pnum;
    bs.w = std::move(mid);
    b.sides.push_back(std::move(bs));

    // Fewer than 4 sides cannot enclose a volume. Pieces under 1 cubic unit are refused too unless
    // keep_small is set, as it is for node regions.
    bool f_ok = f.sides.size() >= 4 && (keep_small || BrushVolume(f, planes) >= 1.0);
    bool b_ok = b.sides.size() >= 4 && (keep_small || BrushVolume(b, planes) >= 1.0);
    if (f_ok && b_ok) {
        front = std::move(f);
        back = std::move(b);
    } else if (f_ok) {
        // The uncut piece is handed on, not the good half, so the volume of the refused half is
        // not lost.
        front = in;
    } else if (b_ok) {
        back = in;
    } else if (m.dmax > -m.dmin) {
        front = in;
    } else {
        back = in;
    }
}

// Where the pieces of one node lie, kept so that rating a plane does not
// walk every point of every piece: an axial plane is rated by binary
// searches along its axis, any other plane by the pieces' boxes, falling
// back to the points only for a piece whose box the plane crosses. The
// ratings are exactly those a walk over all points gives.
class PieceIndex {
public:
    // Holds a reference to the pieces, so the vector must outlive the index and stay unchanged
    // while it is in use.
    PieceIndex(const std::vector<WorkBrush> &frags) : frags_(frags), boxes_(frags.size())
    {
        for (size_t i = 0; i < frags.size(); i++)
            boxes_[i] = frags[i].Box();
        for (int axis = 0; axis < 3; axis++) {
            auto &a = axes_[axis];
            for (size_t i = 0; i < frags.size(); i++) {
                const Bounds &b = boxes_[i];
                a.mins.push_back(b.mins[axis]);
                a.maxs.push_back(b.maxs[axis]);
                // Only a piece this thin can be within the epsilon of a
                // plane on both sides at once.
                if (b.maxs[axis] - b.mins[axis] < 2 * kOnEpsilon + 0.05)
                    a.thin.push_back(i);
            }
            std::sort(a.mins.begin(), a.mins.end());
            std::sort(a.maxs.begin(), a.maxs.end());
        }
    }

    // Pieces wholly behind, wholly in front of and cut by the plane, with
    // the tests of SplitBrush.
    void Count(const MapPlane &pl, int &front, int &back, int &split) const
    {
        int total = int(frags_.size());
        // For an axial plane the coordinate itself serves as the distance, so the normal must
        // point along the positive axis. Candidates passes the even plane of each pair.
        if (pl.type < 3) {
            const Axis &a = axes_[pl.type];
            double      d = pl.dist;
            // Pieces whose far end is not in front are behind. With boxes 0-8, 8-16 and 16-32 and
            // a plane at 16, two upper ends pass, so back is 2; two lower ends lie behind, so
            // front is 3 - 2 = 1 and split is 0.
            back = int(
                std::partition_point(a.maxs.begin(), a.maxs.end(), [&](double x) { return x - d < kOnEpsilon; }) -
                a.maxs.begin());
            int not_behind_start = int(
                std::partition_point(a.mins.begin(), a.mins.end(), [&](double x) { return !(x - d > -kOnEpsilon); }) -
                a.mins.begin());
            front = total - not_behind_start;
            // A thin piece lying on the plane was counted by both searches. SplitBrush would put
            // it behind, so it is taken off the front.
            for (size_t i : a.thin)
                if (boxes_[i].maxs[pl.type] - d < kOnEpsilon && boxes_[i].mins[pl.type] - d > -kOnEpsilon)
                    front--;  // counted behind
            split = total - back - front;
            return;
        }
        front = back = split = 0;
        constexpr double kMargin = 1e-6;  // far above the rounding of a box's reach
        for (size_t i = 0; i < frags_.size(); i++) {
            const Bounds &b = boxes_[i];
            // Projects the box onto the normal: its centre plus or minus its reach bounds the
            // distance of every point in the piece.
            double        centre = 0, reach = 0;
            for (int k = 0; k < 3; k++) {
                centre += (b.mins[k] + b.maxs[k]) * 0.5 * pl.normal[k];
                reach += (b.maxs[k] - b.mins[k]) * 0.5 * std::fabs(pl.normal[k]);
            }
            double hi = centre + reach - pl.dist, lo = centre - reach - pl.dist;
            if (hi < kOnEpsilon - kMargin) {
                back++;
            } else if (lo > -kOnEpsilon + kMargin) {
                // The box proves that nothing lies behind, but not that a point gets past the
                // epsilon in front. A piece flat on the plane belongs behind, so the points
                // decide.
                if (ReachesFront(frags_[i], pl))
                    front++;
                else
                    back++;
            } else {
                // The plane crosses the box but may still miss the piece, so measure it exactly.
                Side m = Measure(frags_[i], pl);
                if (m.dmax < kOnEpsilon)
                    back++;
                else if (m.dmin > -kOnEpsilon)
                    front++;
                else
                    split++;
            }
        }
    }

private:
    // The two lists are sorted separately, so equal positions in them need not belong to the same
    // piece; thin holds piece numbers.
    struct Axis {
        std::vector<double> mins, maxs;
        std::vector<size_t> thin;
    };

    static bool ReachesFront(const WorkBrush &b, const MapPlane &pl)
    {
        for (auto &side : b.sides)
            for (auto &p : side.w)
                if (Dot(p, pl.normal) - pl.dist >= kOnEpsilon)
                    return true;
        return false;
    }

    const std::vector<WorkBrush> &frags_;
    std::vector<Bounds>           boxes_;
    std::array<Axis, 3>           axes_;
};

class TreeBuilder {
public:
    // The work arrays have one slot for each plane pair, sized here once. A plane added to the
    // table later would have no slot.
    explicit TreeBuilder(MapSource &map)
        : map_(map), stamp_(map.planes.Size() / 2 + 1, 0), onpath_(stamp_.size(), 0), on_(stamp_.size(), 0)
    {
    }

    // Takes over the pieces and the region they lie in. The recursion ends in a leaf when no
    // candidate plane cuts the region into two usable halves.
    std::unique_ptr<TreeNode> Build(std::vector<WorkBrush> frags, WorkBrush volume)
    {
        auto node = std::make_unique<TreeNode>();
        node->volume = std::move(volume);

        // Planes best first; one whose cut of the node's region would leave
        // a sliver gives way to the next.
        for (int best : Candidates(frags, node->volume)) {
            std::optional<WorkBrush> vf, vb;
            // The region is cut before the pieces, so a rejected plane leaves frags and volume as
            // they were for the next candidate.
            SplitBrush(map_.planes, node->volume, best, true, vf, vb);
            if (!vf || !vb)
                continue;
            std::vector<WorkBrush> front, back;
            for (auto &f : frags) {
                std::optional<WorkBrush> a, b;
                SplitBrush(map_.planes, f, best, false, a, b);
                if (a)
                    front.push_back(std::move(*a));
                if (b)
                    back.push_back(std::move(*b));
            }
            // Frees the pieces before going deeper; otherwise each level of the recursion would
            // keep its own copy alive.
            frags.clear();
            frags.shrink_to_fit();
            node->plane = best;
            // Bars this plane pair from the whole subtree, which also bounds the depth. It is
            // cleared afterwards because other branches may use the same plane.
            onpath_[best >> 1] = 1;
            node->child[0] = Build(std::move(front), std::move(*vf));
            node->child[1] = Build(std::move(back), std::move(*vb));
            onpath_[best >> 1] = 0;
            return node;
        }

        // Every piece left fills the leaf.
        std::set<int> seen;
        // The leaf gets the contents of all brushes in it combined. One brush may have left
        // several pieces here but is listed once, and sorting makes the list independent of the
        // order of cuts.
        for (auto &f : frags) {
            node->contents |= map_.brushes[f.source].contents;
            if (seen.insert(f.source).second)
                node->brushes.push_back(f.source);
        }
        std::sort(node->brushes.begin(), node->brushes.end());
        node->frags = std::move(frags);
        return node;
    }

private:
    // The planes that may cut the node, best first (of equal ones, the first
    // met among the pieces' sides): sides of the map's brushes that cross
    // the node's region and are not already a plane on the way to it.
    std::vector<int> Candidates(const std::vector<WorkBrush> &frags, const WorkBrush &volume)
    {
        // Raising the stamp makes every pair count as unseen again without clearing the array.
        stamp_value_++;
        std::vector<int> pairs;
        for (auto &f : frags)
            for (auto &s : f.sides) {
                if (!s.original)
                    continue;
                int pair = s.plane >> 1;
                // Counts all original sides on the pair, including those skipped below, since the
                // count goes into the score. touched_ remembers which counters to reset.
                if (on_[pair]++ == 0)
                    touched_.push_back(pair);
                if (s.w.empty() || onpath_[pair] || stamp_[pair] == stamp_value_)
                    continue;
                stamp_[pair] = stamp_value_;
                pairs.push_back(pair);
            }

        PieceIndex                          index(frags);
        std::vector<std::pair<double, int>> rated;  // score, order met
        for (size_t i = 0; i < pairs.size(); i++) {
            const MapPlane &pl = map_.planes[pairs[i] * 2];
            Side            vm = Measure(volume, pl);
            // A plane that does not reach past the epsilon on both sides of the region cannot
            // divide it.
            if (vm.dmax < kOnEpsilon || vm.dmin > -kOnEpsilon)
                continue;
            int front, back, split;
            index.Count(pl, front, back, split);
            // Splits cost most, then imbalance; sides lying on the plane and axial planes earn a
            // bonus. An axial plane with 2 splits, 6 pieces in front, 4 behind and 3 sides on it
            // scores -10 - 2 + 6 + 5 = -1.
            double score = -5.0 * split - std::abs(front - back) + 2.0 * on_[pairs[i]] + (pl.type < 3 ? 5 : 0);
            rated.emplace_back(score, int(i));
        }
        for (int pair : touched_)
            on_[pair] = 0;
        touched_.clear();

        // The stable sort keeps equal scores in the order met, so the same map gives the same
        // tree.
        std::stable_sort(rated.begin(), rated.end(), [](auto &a, auto &b) { return a.first > b.first; });
        std::vector<int> out;
        for (auto &r : rated)
            out.push_back(pairs[r.second] * 2);
        return out;
    }

    MapSource        &map_;
    std::vector<int>  stamp_;
    std::vector<char> onpath_;
    std::vector<int>  on_;  // original sides on each plane pair among the node's pieces
    std::vector<int>  touched_;
    int               stamp_value_ = 0;
};

WorkBrush BoxVolume(PlaneTable &planes, const Bounds &b)
{
    WorkBrush v;
    for (int axis = 0; axis < 3; axis++)
        for (int dir = -1; dir <= 1; dir += 2) {
            Vec3 n{0, 0, 0};
            n[axis] = dir;
            WorkSide s;
            // The normal points out of the box, so the distance changes sign on the low side: a
            // minimum of -32 on x becomes normal (-1, 0, 0) with distance 32.
            s.plane = planes.Find(n, dir > 0 ? b.maxs[axis] : -b.mins[axis]);
            // SplitBrush copies this flag with the side, so a leaf's region still shows where it
            // borders the outer box. MakePortals relies on that.
            s.outer = true;
            v.sides.push_back(s);
        }
    // A second pass, because each side is trimmed by the other five and their planes must all be
    // known.
    for (auto &s : v.sides) {
        const MapPlane &pl = planes[s.plane];
        Winding         w = BaseWinding(pl.normal, pl.dist);
        for (auto &o : v.sides)
            if (&o != &s)
                w = ChopWinding(w, -planes[o.plane].normal, -planes[o.plane].dist, 0);
        s.w = std::move(w);
    }
    return v;
}

// Sends a polygon down the tree, cutting it at each node, and collects the parts with the leaves
// they end in. Parts too small to matter are dropped on the way.
void Distribute(const PlaneTable &planes, TreeNode *n, Winding w, std::vector<std::pair<TreeNode *, Winding>> &out)
{
    if (w.size() < 3 || WindingIsTiny(w))
        return;
    if (n->IsLeaf()) {
        out.emplace_back(n, std::move(w));
        return;
    }
    const MapPlane &pl = planes[n->plane];
    Winding         f, b;
    SplitWinding(w, pl.normal, pl.dist, kOnEpsilon, f, b);
    if (!f.empty())
        Distribute(planes, n->child[0].get(), std::move(f), out);
    if (!b.empty())
        Distribute(planes, n->child[1].get(), std::move(b), out);
}

// Takes the part of the node's plane inside its region, spreads it over the leaves in front, then
// spreads each part over the leaves behind. Every portal so joins one leaf on each side: a wall
// with two leaves in front and one behind gives two portals.
void PortalNode(MapSource &map, ModelTree &tree, TreeNode *n)
{
    if (n->IsLeaf())
        return;
    const MapPlane &pl = map.planes[n->plane];
    Winding         w = BaseWinding(pl.normal, pl.dist);
    for (auto &s : n->volume.sides) {
        const MapPlane &o = map.planes[s.plane];
        w = ChopWinding(w, -o.normal, -o.dist, 0);
        if (w.empty())
            break;
    }
    std::vector<std::pair<TreeNode *, Winding>> fronts;
    Distribute(map.planes, n->child[0].get(), std::move(w), fronts);
    for (auto &fw : fronts) {
        std::vector<std::pair<TreeNode *, Winding>> backs;
        Distribute(map.planes, n->child[1].get(), fw.second, backs);
        for (auto &bw : backs) {
            Portal p;
            p.node = n;
            p.w = std::move(bw.second);
            // leaf[0] is in front of the node's plane and leaf[1] behind it; MakeFaces works out
            // the facing from this.
            p.leaf[0] = fw.first;
            p.leaf[1] = bw.first;
            int index = int(tree.portals.size());
            tree.portals.push_back(std::move(p));
            // Leaves keep indexes and not pointers, since the portal list moves in memory as it
            // grows.
            fw.first->portals.push_back(index);
            bw.first->portals.push_back(index);
        }
    }
    PortalNode(map, tree, n->child[0].get());
    PortalNode(map, tree, n->child[1].get());
}

TreeNode *Other(const Portal &p, const TreeNode *leaf) { return p.leaf[0] == leaf ? p.leaf[1] : p.leaf[0]; }

// Texture of the surface of a brush in `leaf` that lies on `plane` (facing
// out of the brush), among the brushes that give the leaf its look.
int SurfaceTexinfo(const MapSource &map, const TreeNode *leaf, int plane)
{
    // Only brushes of the leaf's strongest contents count. An exact match of plane and facing
    // wins, then the first side on the opposite plane, then any original side; -1 means no side
    // was found.
    int rank = ContentsRank(leaf->contents);
    int fallback = -1;
    for (auto &f : leaf->frags) {
        if (ContentsRank(map.brushes[f.source].contents) != rank)
            continue;
        for (auto &s : f.sides) {
            if (!s.original)
                continue;
            if (s.plane == plane)
                return s.texinfo;
            if (fallback < 0 && (s.plane >> 1) == (plane >> 1))
                fallback = s.texinfo;
        }
    }
    if (fallback >= 0)
        return fallback;
    for (auto &f : leaf->frags)
        if (ContentsRank(map.brushes[f.source].contents) == rank)
            for (auto &s : f.sides)
                if (s.original)
                    return s.texinfo;
    return -1;
}

// Extent in texels along one texture axis, as the renderer computes it.
double TexelExtent(const TexInfo &t, int axis, const Winding &w, double &lo)
{
    double mn = 1e30, mx = -1e30;
    for (auto &p : w) {
        // Points are rounded to float first, so the extent matches what the renderer gets from its
        // float coordinates.
        float  x[3] = {float(p[0]), float(p[1]), float(p[2])};
        double s = double(x[0]) * t.vecs[axis][0] + double(x[1]) * t.vecs[axis][1] + double(x[2]) * t.vecs[axis][2] +
                   t.vecs[axis][3];
        mn = std::fmin(mn, s);
        mx = std::fmax(mx, s);
    }
    lo = mn;
    // Rounds outwards to blocks of 16: coordinates from 5 to 100 give 7 * 16 - 0 = 112. lo returns
    // the unrounded minimum.
    return (std::ceil(mx / 16) - std::floor(mn / 16)) * 16;
}

// Lit faces are cut so that no face spans more than 224 texels on either
// texture axis: the renderer's surface blocks are at most 256 wide, and the
// margin absorbs rounding of the block edges.
constexpr int kMaxExtent = 224;
// 208, one block of 16 below the limit.
constexpr int kCutStep = kMaxExtent - 16;  // texels left behind each cut

// Cuts a lit face to the size limit. Each cut leaves a piece within the
// limit behind it and a remainder that starts further on, so the work runs
// out; a piece no cut can shorten is kept for the caller to refuse.
void Subdivide(const TexInfo &t, Winding w, std::vector<Winding> &out)
{
    // Coordinates from 5 to 500 extend over 512 texels. Cuts at 208 and 416 leave pieces of 208,
    // 208 and 96.
    std::vector<Winding> work;
    work.push_back(std::move(w));
    while (!work.empty()) {
        Winding piece = std::move(work.back());
        work.pop_back();
        bool cut = false;
        for (int axis = 0; axis < 2 && !cut; axis++) {
            double lo;
            if (TexelExtent(t, axis, piece, lo) <= kMaxExtent)
                continue;
            Vec3   v{t.vecs[axis][0], t.vecs[axis][1], t.vecs[axis][2]};
            double len = Length(v);
            // A texture axis of no length has no direction to cut along.
            if (len < 1e-9)
                continue;
            double  at = std::floor(lo / 16) * 16 + kCutStep;
            Vec3    n = v * (1 / len);
            // Turns the texture coordinate into a distance in map units: with 2 texels a unit, an
            // offset of 10 and a cut at 208, the plane lies at (208 - 10) / 2 = 99.
            double  d = (at - t.vecs[axis][3]) / len;
            Winding f, b;
            SplitWinding(piece, n, d, 0.001, f, b);
            if (f.size() < 3 || b.size() < 3)
                continue;
            work.push_back(std::move(f));
            work.push_back(std::move(b));  // the near piece comes out first
            cut = true;
        }
        if (!cut)
            out.push_back(std::move(piece));
    }
}

std::string PointText(const Winding &w)
{
    Bounds b;
    for (auto &p : w)
        b.Add(p);
    Vec3 mid = (b.mins + b.maxs) * 0.5;
    return "(" + VecText({std::round(mid[0]), std::round(mid[1]), std::round(mid[2])}) + ")";
}

void AddFace(MapSource &map, ModelTree &tree, TreeNode *node, const Winding &w, int side, int texinfo, TreeNode *leaf,
             std::vector<bool> &refused)
{
    const TexInfo &t = map.texinfos[texinfo];
    if (t.flags & (kSurfNoDraw | kSurfSkip | kSurfHint))
        return;
    // Side 1 looks against the plane's normal, so the points run the other way round.
    Winding              oriented = side ? Reversed(w) : w;
    std::vector<Winding> pieces;
    if (t.flags & (kSurfSky | kSurfWarp)) {
        pieces.push_back(std::move(oriented));
    } else {
        // A texture scaled far down would need more pieces than a map may
        // have faces; refuse it before cutting.
        double lo, span[2];
        for (int axis = 0; axis < 2; axis++)
            span[axis] = TexelExtent(t, axis, oriented, lo);
        // Estimates the pieces from above, with one spare on each axis: 512 x 224 texels give
        // about 3.46 * 2.08 = 7.2.
        double need = (span[0] / kCutStep + 1) * (span[1] / kCutStep + 1);
        bool   fits = need <= BspLimits::kFaces;
        if (fits && map.face_pieces + need > BspLimits::kFaces) {
            if (map.face_pieces <= size_t(BspLimits::kFaces))
                map.Error(0, "too many faces (the format allows at most " + std::to_string(BspLimits::kFaces) + ")");
            // Puts the count past the limit, so later lit faces stop here without repeating the
            // message.
            map.face_pieces = BspLimits::kFaces + 1;
            return;
        }
        if (fits)
            Subdivide(t, std::move(oriented), pieces);
        // Subdivide hands back pieces it could not shorten, so the limit is checked again on the
        // result.
        for (auto &p : pieces)
            for (int axis = 0; axis < 2 && fits; axis++)
                fits = TexelExtent(t, axis, p, lo) <= kMaxExtent;
        if (!fits) {
            // The spans are capped at 1e15 because converting a double beyond the range of int64_t
            // is undefined.
            if (!refused[texinfo])
                map.Error(0, "a lit face of texture \"" + t.name + "\" near " + PointText(w) + " spans " +
                                 std::to_string(int64_t(std::fmin(span[0], 1e15))) + " x " +
                                 std::to_string(int64_t(std::fmin(span[1], 1e15))) +
                                 " texels; it cannot be cut into pieces of at most " + std::to_string(kMaxExtent) +
                                 " within the map's " + std::to_string(BspLimits::kFaces) +
                                 " faces (its texture scale is too small)");
            refused[texinfo] = true;
            return;
        }
    }
    map.face_pieces += pieces.size();
    for (auto &p : pieces) {
        CompiledFace f;
        f.plane = node->plane;
        f.side = side;
        f.texinfo = texinfo;
        f.w = std::move(p);
        f.leaf = leaf;
        int index = int(tree.faces.size());
        tree.faces.push_back(std::move(f));
        // Both lists refer to one face by its index: the node on whose plane it lies and the leaf
        // it is seen from.
        node->faces.push_back(index);
        leaf->mark_faces.push_back(index);
    }
}

}  // namespace

// Lists the leaves front child first. The order is fixed by the tree alone, and MakeAreas numbers
// its areas by it.
void CollectLeaves(TreeNode *n, std::vector<TreeNode *> &out)
{
    if (n->IsLeaf()) {
        out.push_back(n);
        return;
    }
    CollectLeaves(n->child[0].get(), out);
    CollectLeaves(n->child[1].get(), out);
}

void BuildTree(MapSource &map, ModelTree &tree)
{
    std::vector<WorkBrush> frags;
    Bounds                 box;
    for (int bi : tree.brushes) {
        const SourceBrush &sb = map.brushes[bi];
        WorkBrush          w;
        w.source = bi;
        for (auto &s : sb.sides) {
            WorkSide ws;
            ws.plane = s.plane;
            ws.texinfo = s.texinfo;
            ws.original = true;
            ws.w = s.w;
            w.sides.push_back(std::move(ws));
        }
        box.Add(sb.bounds);
        frags.push_back(std::move(w));
    }
    // Stored before the margin is added; for a model without brushes these bounds stay empty.
    tree.bounds = box;
    if (box.Empty())
        box.Add(Vec3{0, 0, 0});
    Bounds outer = box;
    for (int k = 0; k < 3; k++) {
        // Rounds outwards to whole units before adding the margin: -10.5 becomes -11 - 32 = -43.
        outer.mins[k] = std::floor(outer.mins[k]) - kTreeMargin;
        outer.maxs[k] = std::ceil(outer.maxs[k]) + kTreeMargin;
    }
    WorkBrush volume = BoxVolume(map.planes, outer);
    if (frags.empty()) {
        // A model whose brushes were all left out still needs a node: one
        // plane through its middle with open space on both sides.
        auto root = std::make_unique<TreeNode>();
        root->plane = map.planes.Find({0, 0, 1}, 0);
        std::optional<WorkBrush> f, b;
        SplitBrush(map.planes, volume, root->plane, true, f, b);
        root->volume = volume;
        root->child[0] = std::make_unique<TreeNode>();
        root->child[1] = std::make_unique<TreeNode>();
        // Should the cut leave one half out, that child takes the whole region, so neither is
        // without one.
        root->child[0]->volume = f ? *f : volume;
        root->child[1]->volume = b ? *b : volume;
        tree.root = std::move(root);
        return;
    }
    // Created only after BoxVolume has looked up its planes, because the builder sizes its arrays
    // from the plane table.
    TreeBuilder builder(map);
    tree.root = builder.Build(std::move(frags), std::move(volume));
}

// Appends to the portal lists of tree and leaves, so it is meant to run once on a newly built
// tree. A leaf touches the outside when its region still has a usable side of the outer box.
void MakePortals(MapSource &map, ModelTree &tree)
{
    PortalNode(map, tree, tree.root.get());
    std::vector<TreeNode *> leaves;
    CollectLeaves(tree.root.get(), leaves);
    for (TreeNode *l : leaves)
        for (auto &s : l->volume.sides)
            if (s.outer && s.w.size() >= 3 && !WindingIsTiny(s.w))
                l->touches_outside = true;
}

TreeNode *PointLeaf(TreeNode *n, const MapSource &map, const Vec3 &p)
{
    while (!n->IsLeaf()) {
        const MapPlane &pl = map.planes[n->plane];
        // A point exactly on the plane goes to the front child.
        n = Dot(p, pl.normal) - pl.dist >= 0 ? n->child[0].get() : n->child[1].get();
    }
    return n;
}

// Returns true only if at least one point entity stands in open space and none of them can be
// reached from outside. In all other cases the leaves are left unchanged.
bool FillOutside(MapSource &map, ModelTree &tree)
{
    std::vector<TreeNode *> leaves;
    CollectLeaves(tree.root.get(), leaves);
    std::set<TreeNode *>   reached;
    std::deque<TreeNode *> queue;
    for (TreeNode *l : leaves)
        if (l->touches_outside && !(l->contents & kContentsSolid) && reached.insert(l).second)
            queue.push_back(l);
    while (!queue.empty()) {
        TreeNode *l = queue.front();
        queue.pop_front();
        for (int pi : l->portals) {
            TreeNode *o = Other(tree.portals[pi], l);
            if (!(o->contents & kContentsSolid) && reached.insert(o).second)
                queue.push_back(o);
        }
    }

    bool inside = false;
    // Starts at 1 to pass over the world entity. Entities with brushes, without an origin or with
    // fewer than three readable numbers are no test of the inside.
    for (size_t i = 1; i < map.entities.size(); i++) {
        const SourceEntity &e = map.entities[i];
        const std::string  *o = e.Get("origin");
        if (!o || !e.brushes.empty())
            continue;
        Vec3 p{0, 0, 0};
        if (std::sscanf(o->c_str(), "%lf %lf %lf", &p[0], &p[1], &p[2]) != 3)
            continue;
        TreeNode *l = PointLeaf(tree.root.get(), map, p);
        // An entity stuck in solid space says nothing about whether the map is closed.
        if (l->contents & kContentsSolid)
            continue;
        if (reached.count(l)) {
            const std::string *cls = e.Get("classname");
            map.Warning(e.line, "the map leaks: " + (cls ? *cls : std::string("an entity")) + " at (" + *o +
                                    ") can reach the outside; the outside is left open");
            return false;
        }
        inside = true;
    }
    // With no entity in open space, nothing shows which side is the inside, so nothing is filled.
    if (!inside)
        return false;
    // Brushes that reach into the outside keep their contents there.
    for (TreeNode *l : reached) {
        // The added solid bit lifts the leaf to the rank of the walls around it, so MakeFaces
        // finds equal ranks there and makes no faces. filled keeps the leaf out of the areas.
        l->contents |= kContentsSolid;
        l->filled = true;
    }
    return true;
}

void MakeFaces(MapSource &map, ModelTree &tree)
{
    std::vector<bool> refused(map.texinfos.size(), false);  // one message a texture
    for (size_t pi = 0; pi < tree.portals.size(); pi++) {
        Portal &p = tree.portals[pi];
        int     r0 = ContentsRank(p.leaf[0]->contents);
        int     r1 = ContentsRank(p.leaf[1]->contents);
        // No surface shows between equals, such as two leaves of the same water.
        if (r0 == r1)
            continue;
        TreeNode *strong = r0 > r1 ? p.leaf[0] : p.leaf[1];
        TreeNode *weak = r0 > r1 ? p.leaf[1] : p.leaf[0];
        // The surface looks into the weaker leaf: along -normal when the
        // stronger leaf is in front of the plane.
        int side = strong == p.leaf[0] ? 1 : 0;
        // A brush's side faces out of the brush. With the stronger leaf in front, its surface
        // faces back and lies on the opposite plane of the pair.
        int texinfo = SurfaceTexinfo(map, strong, side ? (p.node->plane ^ 1) : p.node->plane);
        if (texinfo < 0)
            continue;
        Winding w = p.w;
        // The face is listed in the weaker leaf, from which it is seen.
        AddFace(map, tree, p.node, w, side, texinfo, weak, refused);
        // Liquids and windows are seen from inside too.
        if (ContentsRank(strong->contents) < kOpaqueRank)
            AddFace(map, tree, p.node, w, side ^ 1, texinfo, strong, refused);
    }
}

int MakeAreas(MapSource &map, ModelTree &tree, std::vector<std::array<int, 3>> &portals)
{
    std::vector<TreeNode *> leaves;
    CollectLeaves(tree.root.get(), leaves);
    // Area portals stop the flood just as walls do; this is what parts the rooms on either side of
    // them.
    auto open = [](const TreeNode *l) { return !(l->contents & (kContentsSolid | kContentsAreaPortal)) && !l->filled; };
    int  areas = 1;
    for (TreeNode *start : leaves) {
        if (!open(start) || start->area)
            continue;
        if (areas >= 65536) {
            map.Error(0, "too many areas");
            return areas;
        }
        int a = areas++;
        // Set when the leaf is queued, not when it is taken out, so no leaf is queued twice.
        // Numbers start at 1, and 0 means no area.
        start->area = a;
        std::deque<TreeNode *> queue{start};
        while (!queue.empty()) {
            TreeNode *l = queue.front();
            queue.pop_front();
            for (int pi : l->portals) {
                TreeNode *o = Other(tree.portals[pi], l);
                if (open(o) && !o->area) {
                    o->area = a;
                    queue.push_back(o);
                }
            }
        }
    }

    // Keyed by portal number, so several leaves of one area portal pool the areas they touch.
    std::map<int, std::set<int>>            touching;
    std::map<int, int>                      line_of;
    std::vector<std::pair<TreeNode *, int>> portal_leaf_areas;
    for (TreeNode *l : leaves) {
        if ((l->contents & kContentsSolid) || !(l->contents & kContentsAreaPortal) || l->filled)
            continue;
        int number = 0;
        for (auto &f : l->frags)
            if (map.brushes[f.source].areaportal) {
                number = map.brushes[f.source].areaportal;
                line_of[number] = map.brushes[f.source].line;
                break;
            }
        if (!number)
            continue;
        auto &set = touching[number];
        // The lowest area number beside this leaf, or 0 if it touches none.
        int   nearest = 0;
        for (int pi : l->portals) {
            TreeNode *o = Other(tree.portals[pi], l);
            if (o->area) {
                set.insert(o->area);
                nearest = nearest ? std::min(nearest, o->area) : o->area;
            }
        }
        // Only noted here: an area set now would be taken for a room by the next portal leaf
        // beside this one and spoil its count.
        portal_leaf_areas.emplace_back(l, nearest);
    }
    // A portal's own leaves belong to a room beside it: in area 0 the walls
    // and floor inside the portal would be hidden from every view.
    for (auto &[leaf, area] : portal_leaf_areas)
        leaf->area = area;
    for (auto &[number, set] : touching) {
        // The set is sorted, so the lower area comes first: portal 3 between areas 5 and 2 is
        // stored as 3, 2, 5.
        if (set.size() == 2) {
            portals.push_back({number, *set.begin(), *set.rbegin()});
        } else {
            map.Warning(line_of[number], "func_areaportal " + std::to_string(number) + " touches " +
                                             std::to_string(set.size()) +
                                             " areas (it must part exactly two); it parts nothing");
        }
    }
    // The count includes area 0, so two rooms give 3.
    return areas;
}

}  // namespace forge
