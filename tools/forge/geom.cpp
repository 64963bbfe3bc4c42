// Planes and windings of the map compiler.
#include "compile.h"

namespace forge {

namespace {

// Holds the geometry under the map compiler: a table that gives planes shared indices, and convex
// polygons (windings) that are made huge on a plane and then cut down by others. Find merges
// nearly equal planes and stores each new one next to its opposite. BaseWinding makes the starting
// square, and SplitWinding, also used by ChopWinding, does the cutting with a tolerance. Normals
// are expected to have unit length throughout.
constexpr double kNormalEpsilon = 0.00001;
constexpr double kAxialEpsilon = 0.000001;
constexpr double kDistEpsilon = 0.01;

// Types 0 to 2 need a component of exactly 1.0, which is why Find snaps normals first. The rest
// get 3 plus the largest axis, so (0,0,-1) and (0.6,0,0.8) are both 5.
int PlaneType(const Vec3 &n)
{
    for (int i = 0; i < 3; i++)
        if (n[i] == 1.0)
            return i;
    return 3 + LargestAxis(n);
}

// The pair's first plane has its largest component positive (the first of
// equal ones decides).
bool IsPositive(const Vec3 &n)
{
    int    axis = 0;
    double best = std::fabs(n[0]);
    // The small margin keeps rounding noise from choosing between equal components. For (-0.7071,
    // 0.7071, 0) axis 0 stays the choice, so the answer is false.
    for (int i = 1; i < 3; i++)
        if (std::fabs(n[i]) > best + 1e-12) {
            best = std::fabs(n[i]);
            axis = i;
        }
    return n[axis] > 0;
}

long long DistKey(double d) { return (long long)std::floor(d); }

}  // namespace

int PlaneTable::Find(Vec3 normal, double dist)
{
    // Snap nearly axial normals and nearly whole distances, so that planes
    // from different brushes that are meant to be one plane become one.
    // Only a normal whose other components are all but zero is axial: a
    // component near 1 alone still leaves a tilt that moves the plane by
    // units at the far end of the world.
    for (int i = 0; i < 3; i++) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        if (std::fabs(normal[j]) < kAxialEpsilon && std::fabs(normal[k]) < kAxialEpsilon) {
            double sign = normal[i] < 0 ? -1 : 1;
            normal = {0, 0, 0};
            normal[i] = sign;
            break;
        }
    }
    for (double &c : normal)
        if (c == 0)
            c = 0;  // no negative zero
    if (std::fabs(dist - std::round(dist)) < kDistEpsilon)
        dist = std::round(dist);

    long long key = DistKey(dist);
    // Distances that match differ by less than 0.01, so their floors differ by at most 1 and three
    // buckets cover every candidate.
    for (long long k = key - 1; k <= key + 1; k++) {
        auto range = hash_.equal_range(k);
        for (auto it = range.first; it != range.second; ++it) {
            const MapPlane &p = planes_[it->second];
            if (std::fabs(p.dist - dist) < kDistEpsilon && std::fabs(p.normal[0] - normal[0]) < kNormalEpsilon &&
                std::fabs(p.normal[1] - normal[1]) < kNormalEpsilon &&
                std::fabs(p.normal[2] - normal[2]) < kNormalEpsilon)
                return it->second;
        }
    }

    MapPlane a{normal, dist, PlaneType(normal)};
    Vec3     flipped = -normal;
    // Negating the normal turned its zeros into negative zeros, so they are cleaned again.
    for (double &c : flipped)
        if (c == 0)
            c = 0;
    MapPlane b{flipped, -dist, PlaneType(flipped)};
    // The two directions sit side by side, the positive one first, and the index returned is that
    // of the direction asked for. Normal (0,0,-1) with distance -64 stores (0,0,1) with 64 at
    // first and returns first + 1.
    bool     positive = IsPositive(normal);
    int      first = int(planes_.size());
    planes_.push_back(positive ? a : b);
    planes_.push_back(positive ? b : a);
    hash_.emplace(DistKey(planes_[first].dist), first);
    hash_.emplace(DistKey(planes_[first + 1].dist), first + 1);
    return positive ? first : first + 1;
}

int LargestAxis(const Vec3 &v)
{
    int    axis = 0;
    double best = std::fabs(v[0]);
    for (int i = 1; i < 3; i++)
        if (std::fabs(v[i]) > best) {
            best = std::fabs(v[i]);
            axis = i;
        }
    return axis;
}

void PlaneAxes(const Vec3 &normal, Vec3 &up, Vec3 &right)
{
    // The start vector is never the normal's largest axis, so a good part of it is left after the
    // projection is removed and the division below cannot be by zero.
    up = LargestAxis(normal) == 2 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    up = up - normal * Dot(up, normal);
    up = up * (1.0 / Length(up));
    right = Cross(up, normal);
}

Winding BaseWinding(const Vec3 &normal, double dist, double size)
{
    Vec3 up, right;
    PlaneAxes(normal, up, right);
    Vec3 org = normal * dist;
    up = up * size;
    right = right * size;
    // The size is half an edge. The points run clockwise when seen from the side the normal points
    // to.
    return {org - right + up, org + right + up, org + right - up, org - right - up};
}

void SplitWinding(const Winding &in, const Vec3 &normal, double dist, double eps, Winding &front, Winding &back)
{
    // The outputs are cleared before the input is read, so neither may be the same object as in.
    front.clear();
    back.clear();
    size_t              n = in.size();
    std::vector<double> d(n);
    std::vector<int>    side(n);
    int                 counts[3] = {0, 0, 0};
    for (size_t i = 0; i < n; i++) {
        d[i] = Dot(in[i], normal) - dist;
        side[i] = d[i] > eps ? 0 : d[i] < -eps ? 1 : 2;
        counts[side[i]]++;
    }
    // A winding that lies wholly within eps of the plane has no front points either, so it goes to
    // back and front stays empty.
    if (!counts[0]) {
        back = in;
        return;
    }
    if (!counts[1]) {
        front = in;
        return;
    }
    for (size_t i = 0; i < n; i++) {
        const Vec3 &p = in[i];
        if (side[i] == 2) {
            front.push_back(p);
            back.push_back(p);
            continue;
        }
        (side[i] == 0 ? front : back).push_back(p);
        size_t j = (i + 1) % n;
        if (side[j] == 2 || side[j] == side[i])
            continue;
        // The two distances have opposite signs here, so the divisor is not zero. With 6 and -2, t
        // is 6 / 8 = 0.75, three quarters of the way to the next point.
        double t = d[i] / (d[i] - d[j]);
        Vec3   mid = p + (in[j] - p) * t;
        // Exact values on axial planes keep shared points identical.
        for (int k = 0; k < 3; k++) {
            if (normal[k] == 1)
                mid[k] = dist;
            else if (normal[k] == -1)
                mid[k] = -dist;
        }
        front.push_back(mid);
        back.push_back(mid);
    }
}

// Keeps the part in front of the plane. The result is empty when nothing lies further than eps in
// front, which includes a winding on the plane itself.
Winding ChopWinding(const Winding &in, const Vec3 &normal, double dist, double eps)
{
    Winding f, b;
    SplitWinding(in, normal, dist, eps, f, b);
    return f;
}

double WindingArea(const Winding &w)
{
    double area = 0;
    // Adds up a fan of triangles around point 0, which is right for convex windings; fewer than
    // three points give 0.
    for (size_t i = 2; i < w.size(); i++)
        area += 0.5 * Length(Cross(w[i - 1] - w[0], w[i] - w[0]));
    return area;
}

bool WindingIsTiny(const Winding &w)
{
    int edges = 0;
    for (size_t i = 0; i < w.size(); i++) {
        // Three edges longer than 0.2 are needed to count as a real face. A strip of 64 by 0.1 has
        // only two and is tiny, as is an empty winding.
        if (Length(w[(i + 1) % w.size()] - w[i]) > 0.2 && ++edges == 3)
            return false;
    }
    return true;
}

Winding Reversed(const Winding &w) { return Winding(w.rbegin(), w.rend()); }

Bounds WorkBrush::Box() const
{
    Bounds b;
    // Uses the sides' windings, not their planes, so they must be built first; a side with an
    // empty winding adds nothing.
    for (auto &s : sides)
        for (auto &p : s.w)
            b.Add(p);
    return b;
}

}  // namespace forge
