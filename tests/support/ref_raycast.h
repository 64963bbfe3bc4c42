// An independent ray cast for the renderer's tests: every face of the world
// and of brush entities as a polygon in world space (the opaque ones, or the
// translucent ones that the alpha pass draws), nearest hit wins, and the
// camera's ray through a pixel.
#pragma once

#include "ref_soft/r_world_local.h"

#include <cmath>
#include <vector>

namespace nvtest {

// The independent ray cast: every face of the world and of the brush
// entities as a polygon in world space, nearest hit wins.

struct polygon_s {
    const mapface_s    *face;
    std::vector<double> pts;  // x, y, z per corner
    double              n[3], d;
    bool                sky;
};

inline void EntityPoint(const worldentity_s *e, const float *p, double out[3])
{
    if (!e) {
        for (int k = 0; k < 3; k++)
            out[k] = p[k];
        return;
    }
    vec3_t deg = {float(e->angles[0] * 180 / M_PI), float(e->angles[1] * 180 / M_PI), float(e->angles[2] * 180 / M_PI)};
    vec3_t f, r, u;
    AngleVectors(deg, f, r, u);
    for (int k = 0; k < 3; k++)
        out[k] = e->origin[k] + double(f[k]) * p[0] - double(r[k]) * p[1] + double(u[k]) * p[2];
}

inline void AddModel(std::vector<polygon_s> &polys, const model_s *m, const worldentity_s *e, bool translucent = false)
{
    for (int i = 0; i < m->nummodelsurfaces; i++) {
        const mapface_s *f = &m->surfaces[m->firstmodelsurface + i];
        // Translucent faces wait for the alpha pass: the world pass shows what lies behind them.
        const maptexinfo_s *tex = f->texinfo;
        if ((tex->alpha != 255 || !tex->image || !tex->image->palette) != translucent)
            continue;
        polygon_s p{f, {}, {}, 0, (f->texinfo->flags & TEXFLAG_SKY) != 0};
        for (int j = 0; j < f->numedges; j++) {
            int          se = m->surfedges[f->firstedge + j];
            const auto  &me = m->edges[se > 0 ? se : -se];
            const float *v = m->vertexes[se > 0 ? me.v[0] : me.v[1]].position;
            double       w[3];
            EntityPoint(e, v, w);
            p.pts.insert(p.pts.end(), w, w + 3);
        }
        // The plane through the corners, facing where the face is seen from.
        const double *a = &p.pts[0], *b = &p.pts[3], *c = &p.pts[6];
        double        e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        double sign = f->flags & FACE_BACKSIDE ? -1 : 1;
        vec3_t pn;
        VectorCopy(f->plane->normal, pn);
        double pw[3];
        if (e) {
            vec3_t zero = {0, 0, 0};
            double o[3];
            EntityPoint(e, zero, o);
            EntityPoint(e, pn, pw);
            for (int k = 0; k < 3; k++)
                pw[k] -= o[k];
        } else {
            for (int k = 0; k < 3; k++)
                pw[k] = pn[k];
        }
        double dir = (n[0] * pw[0] + n[1] * pw[1] + n[2] * pw[2]) * sign < 0 ? -1 : 1;
        for (int k = 0; k < 3; k++)
            p.n[k] = n[k] / len * dir;
        p.d = p.n[0] * a[0] + p.n[1] * a[1] + p.n[2] * a[2];
        polys.push_back(std::move(p));
    }
}

// The face seen along the ray, or null for the background (and sky), with
// the distance along the ray to it.
inline const mapface_s *RayCast(const std::vector<polygon_s> &polys, const double eye[3], const double dir[3],
                                double *distance = nullptr)
{
    double           best = 1e30;
    const mapface_s *hit = nullptr;
    for (const polygon_s &p : polys) {
        double side = p.n[0] * eye[0] + p.n[1] * eye[1] + p.n[2] * eye[2] - p.d;
        double along = p.n[0] * dir[0] + p.n[1] * dir[1] + p.n[2] * dir[2];
        if (side <= 0.01 || along >= 0)
            continue;
        double t = -side / along;
        if (t <= 0 || t >= best)
            continue;
        double q[3] = {eye[0] + t * dir[0], eye[1] + t * dir[1], eye[2] + t * dir[2]};
        size_t count = p.pts.size() / 3;
        bool   inside = true;
        int    wind = 0;
        for (size_t i = 0; i < count && inside; i++) {
            const double *a = &p.pts[3 * i], *b = &p.pts[3 * ((i + 1) % count)];
            double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, aq[3] = {q[0] - a[0], q[1] - a[1], q[2] - a[2]};
            double c[3] = {ab[1] * aq[2] - ab[2] * aq[1], ab[2] * aq[0] - ab[0] * aq[2], ab[0] * aq[1] - ab[1] * aq[0]};
            double s = c[0] * p.n[0] + c[1] * p.n[1] + c[2] * p.n[2];
            int    w = s > 1e-9 ? 1 : s < -1e-9 ? -1 : 0;
            if (w && wind && w != wind)
                inside = false;
            if (w)
                wind = w;
        }
        if (inside) {
            best = t;
            hit = p.sky ? nullptr : p.face;
        }
    }
    if (distance)
        *distance = best;
    return hit;
}

struct RayCamera {
    double eye[3], fwd[3], right[3], up[3], xc, yc, scale;
    RayCamera(const viewparms_s &v)
    {
        vec3_t f, r, u;
        AngleVectors(v.viewangles, f, r, u);
        for (int k = 0; k < 3; k++)
            eye[k] = v.vieworg[k], fwd[k] = f[k], right[k] = r[k], up[k] = u[k];
        xc = v.x + v.width / 2.0 - 0.5;
        yc = v.y + v.height / 2.0 - 0.5;
        scale = v.width / (2 * std::tan(v.fov_x / 360 * M_PI));
    }
    void Dir(int px, int py, double out[3]) const
    {
        double a = (px - xc) / scale, b = (yc - py) / scale;
        for (int k = 0; k < 3; k++)
            out[k] = fwd[k] + a * right[k] + b * up[k];
    }
};

}  // namespace nvtest
