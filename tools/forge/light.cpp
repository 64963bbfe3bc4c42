// The light pass: every lit face gets a grid of samples 16 texels apart over
// its texture extent (the grid the renderer reads), lit directly by the map's
// "light" entities where the world's own tree gives line of sight. Light
// entities come from the map source: bad keys are warned about and defaulted.
#include "compile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace forge {

namespace {

constexpr double kSampleLift = 1.0;  // samples sit this far off the plane, so the face itself never shadows them
constexpr double kDefaultLight = 300;
constexpr double kDefaultCone = 10;       // degrees of a spotlight's half-angle
constexpr size_t kEvenSamples = 17 * 17;  // a shared even block covers the largest face the renderer takes

struct Light {
    Vec3   origin;
    double intensity;
    Vec3   color;  // largest component 1
    int    style;
    bool   spot = false;
    Vec3   dir{0, 0, 0};  // where a spotlight points
    double cone_cos = -1;
};

bool ParseVec(const std::string *text, Vec3 &v)
{
    return text && std::sscanf(text->c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]) == 3 && std::isfinite(v[0]) &&
           std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool ParseNumber(const std::string *text, double &v)
{
    if (!text)
        return false;
    char  *end = nullptr;
    double d = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || !std::isfinite(d))
        return false;
    v = d;
    return true;
}

bool InSolid(const TreeNode *root, const MapSource &map, const Vec3 &p)
{
    const TreeNode *n = root;
    while (!n->IsLeaf()) {
        const MapPlane &pl = map.planes[n->plane];
        n = Dot(p, pl.normal) - pl.dist >= 0 ? n->child[0].get() : n->child[1].get();
    }
    return n->contents & kContentsSolid;
}

// Whether the segment a-b crosses a solid leaf of the tree.
bool Blocked(const TreeNode *n, const MapSource &map, const Vec3 &a, const Vec3 &b)
{
    while (!n->IsLeaf()) {
        const MapPlane &pl = map.planes[n->plane];
        double          da = Dot(a, pl.normal) - pl.dist, db = Dot(b, pl.normal) - pl.dist;
        if (da >= 0 && db >= 0) {
            n = n->child[0].get();
            continue;
        }
        if (da < 0 && db < 0) {
            n = n->child[1].get();
            continue;
        }
        Vec3 mid = a + (b - a) * (da / (da - db));
        int  near = da < 0;
        return Blocked(n->child[near].get(), map, a, mid) || Blocked(n->child[!near].get(), map, mid, b);
    }
    return n->contents & kContentsSolid;
}

std::vector<Light> FindLights(MapSource &map, const TreeNode *world)
{
    std::vector<Light> lights;
    for (const SourceEntity &e : map.entities) {
        const std::string *cls = e.Get("classname");
        if (!cls || *cls != "light")
            continue;
        Light l;
        if (!ParseVec(e.Get("origin"), l.origin)) {
            map.Warning(e.line, "light without a usable \"origin\"; left out");
            continue;
        }
        l.intensity = kDefaultLight;
        if (e.Get("light") && !ParseNumber(e.Get("light"), l.intensity))
            map.Warning(e.line, "light \"light\" is not a number; 300 is used");
        if (l.intensity <= 0)
            continue;
        l.color = {1, 1, 1};
        if (const std::string *c = e.Get("_color")) {
            Vec3   v;
            double top = 0;
            if (ParseVec(c, v))
                top = std::max({v[0], v[1], v[2]});
            if (top > 0 && v[0] >= 0 && v[1] >= 0 && v[2] >= 0)
                l.color = v * (1 / top);
            else
                map.Warning(e.line, "light \"_color\" is not three non-negative numbers; white is used");
        }
        double style = 0;
        if (e.Get("style") &&
            (!ParseNumber(e.Get("style"), style) || style < 0 || style > 254 || style != std::floor(style))) {
            map.Warning(e.line, "light \"style\" must be a whole number 0..254; 0 is used");
            style = 0;
        }
        l.style = int(style);
        if (const std::string *target = e.Get("target")) {
            Vec3 at;
            bool found = false;
            for (const SourceEntity &t : map.entities) {
                const std::string *name = t.Get("targetname");
                if (name && *name == *target && ParseVec(t.Get("origin"), at)) {
                    found = true;
                    break;
                }
            }
            double cone = kDefaultCone;
            if (e.Get("_cone") && !ParseNumber(e.Get("_cone"), cone))
                map.Warning(e.line, "light \"_cone\" is not a number; 10 is used");
            cone = std::clamp(cone, 0.0, 180.0);
            if (found && Length(at - l.origin) > 0) {
                l.spot = true;
                l.dir = (at - l.origin) * (1 / Length(at - l.origin));
                l.cone_cos = std::cos(cone * M_PI / 180);
            } else {
                map.Warning(e.line, "light targets \"" + *target + "\", which has no origin; it shines all round");
            }
        }
        if (InSolid(world, map, l.origin))
            map.Warning(e.line, "light at (" + VecText(l.origin) + ") is inside a solid brush and lights nothing");
        lights.push_back(l);
    }
    return lights;
}

// The face's texture extent, as the renderer works it out from the stored
// points: minima and sizes in texels, multiples of 16.
void Extents(const LightFace &f, const TexInfo &t, int mins[2], int extents[2])
{
    for (int a = 0; a < 2; a++) {
        double lo = 999999, hi = -99999;
        for (auto &p : f.points) {
            double v = double(p[0]) * t.vecs[a][0] + double(p[1]) * t.vecs[a][1] + double(p[2]) * t.vecs[a][2] +
                       t.vecs[a][3];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        double flo = std::floor(lo / 16), fhi = std::ceil(hi / 16);
        mins[a] = int(flo * 16);
        extents[a] = std::max(16, int(fhi - flo) * 16);
    }
}

// Turns texture positions into points on the face's plane: the rows of
// [s axis; t axis; normal] inverted once per face.
struct TexToWorld {
    double m[3][3];
    double off[3];
    bool   ok = false;

    TexToWorld(const TexInfo &t, const Vec3 &n, double dist)
    {
        double a[3][3] = {{t.vecs[0][0], t.vecs[0][1], t.vecs[0][2]},
                          {t.vecs[1][0], t.vecs[1][1], t.vecs[1][2]},
                          {n[0], n[1], n[2]}};
        off[0] = t.vecs[0][3];
        off[1] = t.vecs[1][3];
        off[2] = -dist;
        double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        if (std::fabs(det) < 1e-9)
            return;  // texture axes along the plane's normal: no grid to place
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++) {
                int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                m[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
            }
        ok = true;
    }
    Vec3 At(double s, double t) const
    {
        double v[3] = {s - off[0], t - off[1], -off[2]};
        return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
                m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
    }
};

}  // namespace

bool HasLights(const MapSource &map)
{
    for (const SourceEntity &e : map.entities) {
        const std::string *cls = e.Get("classname");
        if (cls && *cls == "light")
            return true;
    }
    return false;
}

Bytes LightFaces(MapSource &map, const TreeNode *world, std::vector<LightFace> &faces, int ambient)
{
    std::vector<Light>                    lights = FindLights(map, world);
    Bytes                                 lump;
    bool                                  warned_styles = false;
    std::vector<int>                      styles;
    std::vector<std::vector<Vec3>>        light;  // per style slot, per sample
    std::map<std::array<uint8_t, 3>, int> even;   // offsets of the shared blocks of one level
    for (LightFace &f : faces) {
        const TexInfo &t = map.texinfos[f.texinfo];
        int            mins[2], extents[2];
        Extents(f, t, mins, extents);
        int        smax = (extents[0] >> 4) + 1, tmax = (extents[1] >> 4) + 1;
        size_t     size = size_t(smax) * size_t(tmax);
        TexToWorld to_world(t, f.normal, f.dist);

        Vec3 centre{0, 0, 0};
        for (auto &p : f.points)
            centre = centre + Vec3{p[0], p[1], p[2]};
        centre = centre * (1.0 / double(std::max<size_t>(f.points.size(), 1))) + f.offset + f.normal * kSampleLift;

        // Where each sample is lit from: on the plane, lifted off it, and
        // pulled towards the face's centre when the grid corner lies in a wall.
        std::vector<Vec3> at(size, centre);
        if (to_world.ok && !lights.empty())
            for (int tt = 0; tt < tmax; tt++)
                for (int ss = 0; ss < smax; ss++) {
                    Vec3 p = to_world.At(mins[0] + 16.0 * ss, mins[1] + 16.0 * tt) + f.offset + f.normal * kSampleLift;
                    for (int k = 0; k < 4 && InSolid(world, map, p); k++)
                        p = p + (centre - p) * (1.0 / (4 - k));
                    at[size_t(tt) * size_t(smax) + size_t(ss)] = p;
                }

        styles.assign(1, 0);
        light.assign(1, std::vector<Vec3>(size, Vec3{double(ambient), double(ambient), double(ambient)}));
        for (const Light &l : lights) {
            double plane_d = Dot(l.origin, f.normal) - (f.dist + Dot(f.offset, f.normal));
            if (plane_d <= 0 || plane_d >= l.intensity)
                continue;  // behind the face, or too far from its plane to reach it
            std::vector<Vec3> *slot = nullptr;
            for (size_t i = 0; i < styles.size(); i++)
                if (styles[i] == l.style)
                    slot = &light[i];
            bool              lit = false;
            std::vector<Vec3> added(size, Vec3{0, 0, 0});
            for (size_t i = 0; i < size; i++) {
                Vec3   d = l.origin - at[i];
                double dist = Length(d);
                if (dist >= l.intensity || dist <= 0)
                    continue;
                double cosine = Dot(d, f.normal) / dist;
                if (cosine <= 0)
                    continue;
                if (l.spot && Dot(d, l.dir) / -dist < l.cone_cos)
                    continue;
                if (Blocked(world, map, l.origin, at[i]))
                    continue;
                added[i] = l.color * ((l.intensity - dist) * cosine);
                lit = lit || (l.intensity - dist) * cosine >= 0.5;  // a style whose block stays 0 is not kept
            }
            if (!lit)
                continue;
            if (!slot) {
                if (styles.size() == kFaceStyles) {
                    if (!warned_styles)
                        map.Warning(0, "a face is lit by more than four light styles; the later ones are left out");
                    warned_styles = true;
                    continue;
                }
                styles.push_back(l.style);
                light.emplace_back(size, Vec3{0, 0, 0});
                slot = &light.back();
            }
            for (size_t i = 0; i < size; i++)
                (*slot)[i] = (*slot)[i] + added[i];
        }

        for (int i = 0; i < kFaceStyles; i++)
            f.styles[i] = i < int(styles.size()) ? uint8_t(styles[i]) : 255;
        Bytes bytes;
        for (auto &block : light)
            for (const Vec3 &c : block)
                for (int k = 0; k < 3; k++)
                    bytes.push_back(uint8_t(std::clamp(c[k] + 0.5, 0.0, 255.0)));
        // Faces lit evenly (all of a map without lights, most far from any)
        // share one block per level, so that big maps stay within the lump.
        bool flat = styles.size() == 1 && size <= kEvenSamples;
        for (size_t i = 3; flat && i < bytes.size(); i++)
            flat = bytes[i] == bytes[i % 3];
        if (flat) {
            std::array<uint8_t, 3> level{bytes[0], bytes[1], bytes[2]};
            auto                   it = even.find(level);
            if (it == even.end()) {
                it = even.emplace(level, int(lump.size())).first;
                for (size_t i = 0; i < kEvenSamples; i++)
                    lump.insert(lump.end(), level.begin(), level.end());
            }
            f.lightofs = it->second;
            continue;
        }
        f.lightofs = int(lump.size());
        lump.insert(lump.end(), bytes.begin(), bytes.end());
    }
    return lump;
}

}  // namespace forge
