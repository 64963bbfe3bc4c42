// Builders of map source text.
#include "compile.h"

#include <cstdio>

namespace forge {

namespace {

// Whole values print without a decimal point; others get six decimals with the trailing zeros cut,
// so 0.5 goes from "0.500000" to "0.5". The 1e15 bound keeps the cast to long long in range.
std::string Number(double v)
{
    char buf[64];
    if (v == std::round(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof(buf), "%lld", (long long)v);
    else {
        std::snprintf(buf, sizeof(buf), "%.6f", v);
        std::string s = buf;
        while (s.back() == '0')
            s.pop_back();
        // A value that rounds to a whole number, such as 2.0000001, is down to "2." by now and
        // must lose the point too.
        if (s.back() == '.')
            s.pop_back();
        return s;
    }
    return buf;
}

std::string PlaneLine(const Vec3 &p0, const Vec3 &p1, const Vec3 &p2, const std::string &texture, int contents,
                      int flags, int value)
{
    std::string s;
    for (const Vec3 *p : {&p0, &p1, &p2})
        s += "( " + VecText(*p) + " ) ";
    s += texture + " 0 0 0 1 1";
    // The three numbers are told apart only by position, so one non-zero value brings out all of
    // them: flags 4 alone gives " 0 4 0".
    if (contents || flags || value)
        s += " " + std::to_string(contents) + " " + std::to_string(flags) + " " + std::to_string(value);
    return s + "\n";
}

// Three points on the plane whose normal (p0 - p1) x (p2 - p1) is `normal`.
void PlanePoints(const Vec3 &normal, double dist, double size, Vec3 &p0, Vec3 &p1, Vec3 &p2)
{
    Vec3 up, right;
    PlaneAxes(normal, up, right);
    p1 = normal * dist;
    p0 = p1 + right * size;
    p2 = p1 + up * size;
}

}  // namespace

std::string VecText(const Vec3 &v) { return Number(v[0]) + " " + Number(v[1]) + " " + Number(v[2]); }

std::string Entity(const KeyValues &keys, const std::string &brushes)
{
    std::string s = "{\n";
    for (auto &kv : keys)
        s += "\"" + kv.first + "\" \"" + kv.second + "\"\n";
    s += brushes;
    s += "}\n";
    return s;
}

std::string PlaneBrush(const std::vector<std::pair<Vec3, double>> &planes, const std::string &texture, int contents,
                       int flags, int value)
{
    std::string s = "{\n";
    for (auto &[n, d] : planes) {
        Vec3 unit = n * (1.0 / Length(n));
        Vec3 p0, p1, p2;
        // Number rounds coordinates to six decimals, so widely spaced points keep the written
        // plane close to the wanted direction. Only the normal was scaled to unit length: {0, 0,
        // 2} with distance 64 means z = 64, not 32.
        PlanePoints(unit, d, 1024, p0, p1, p2);
        s += PlaneLine(p0, p1, p2, texture, contents, flags, value);
    }
    return s + "}\n";
}

std::string BoxBrush(const Vec3 &mins, const Vec3 &maxs, const std::string &texture, int contents, int flags, int value)
{
    std::vector<std::pair<Vec3, double>> planes;
    for (int axis = 0; axis < 3; axis++) {
        Vec3 n{0, 0, 0};
        n[axis] = 1;
        planes.push_back({n, maxs[axis]});
        n[axis] = -1;
        // The low side faces the other way, so its distance changes sign: mins of -64 gives normal
        // -1 and distance 64, which is again the point -64.
        planes.push_back({n, -mins[axis]});
    }
    return PlaneBrush(planes, texture, contents, flags, value);
}

// The box from mins to maxs stays open, and six slabs of thickness t surround it. For 0 to 128
// with t = 8, the floor spans -8 to 136 in x and y.
std::string HollowRoom(const Vec3 &mins, const Vec3 &maxs, double t, const std::string &texture)
{
    const Vec3 &a = mins, &b = maxs;
    std::string s;
    s += BoxBrush({a[0] - t, a[1] - t, a[2] - t}, {b[0] + t, b[1] + t, a[2]}, texture);  // floor
    s += BoxBrush({a[0] - t, a[1] - t, b[2]}, {b[0] + t, b[1] + t, b[2] + t}, texture);  // ceiling
    s += BoxBrush({a[0] - t, a[1] - t, a[2]}, {a[0], b[1] + t, b[2]}, texture);
    s += BoxBrush({b[0], a[1] - t, a[2]}, {b[0] + t, b[1] + t, b[2]}, texture);
    // These two walls stop at the room's own x range because the previous pair already fills the
    // corners; the slabs meet without overlapping.
    s += BoxBrush({a[0], a[1] - t, a[2]}, {b[0], a[1], b[2]}, texture);
    s += BoxBrush({a[0], b[1], a[2]}, {b[0], b[1] + t, b[2]}, texture);
    return s;
}

}  // namespace forge
