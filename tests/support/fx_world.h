// A world for effect tests made of a few planes the test lays down (a
// floor, a water surface, a wall), answered through the library's trace
// import: a point trace meets the first plane it crosses whose contents the
// mask asks for.
#pragma once

#include "client_effects/fx_local.h"
#include "qcommon/cmodel.h"

#include <vector>

namespace nvtest {

struct fx_plane_s {
    vec3_t point;
    vec3_t normal;  // faces the side a trace comes from
    int    contents = CONTENTS_SOLID;
    int    surface_flags = 0;
};

inline std::vector<fx_plane_s> &FxPlanes()
{
    static std::vector<fx_plane_s> planes;
    return planes;
}

inline void FxPlaneTrace(const vec3_t start, const vec3_t, const vec3_t, const vec3_t end, int mask, int, trace_s *t)
{
    static surface_s surface;
    *t = trace_s{};
    t->fraction = 1;
    VectorCopy(end, t->endpos);
    for (const fx_plane_s &p : FxPlanes()) {
        if (mask && !(mask & p.contents))
            continue;
        vec3_t a, b;
        VectorSubtract(start, p.point, a);
        VectorSubtract(end, p.point, b);
        const float da = DotProduct(a, p.normal), db = DotProduct(b, p.normal);
        if (da < 0 || db >= 0)
            continue;
        const float f = da / (da - db);
        if (f >= t->fraction)
            continue;
        t->fraction = f;
        for (int i = 0; i < 3; i++)
            t->endpos[i] = start[i] + f * (end[i] - start[i]);
        VectorCopy(p.normal, t->plane.normal);
        t->contents = p.contents;
        surface.flags = p.surface_flags;
        t->surface = &surface;
        t->ent = reinterpret_cast<edict_s *>(intptr_t(-1));
    }
}

// Installs the planes' trace for the life of the object.
struct FxWorld {
    FxWorld() : saved(fxi.Trace)
    {
        FxPlanes().clear();
        fxi.Trace = FxPlaneTrace;
    }
    ~FxWorld()
    {
        fxi.Trace = saved;
        FxPlanes().clear();
    }
    FxWorld &Plane(float x, float y, float z, float nx, float ny, float nz, int contents = CONTENTS_SOLID)
    {
        fx_plane_s p;
        VectorSet(p.point, x, y, z);
        VectorSet(p.normal, nx, ny, nz);
        p.contents = contents;
        FxPlanes().push_back(p);
        return *this;
    }
    decltype(fxi.Trace) saved;
};

// Counts of what a list holds.
inline int CountParticles(const client_entity_s *list)
{
    int n = 0;
    for (; list; list = list->next)
        for (const client_particle_s *p = list->particles; p; p = p->next)
            n++;
    return n;
}

// The particles of one entity alone.
inline int OwnParticles(const client_entity_s *e)
{
    int n = 0;
    for (const client_particle_s *p = e ? e->particles : nullptr; p; p = p->next)
        n++;
    return n;
}

// Runs the update pass `ms` later, in steps of `step` ms.
inline void RunEffects(int ms, int step = 20)
{
    for (int t = 0; t < ms; t += step) {
        cl.time += step;
        cls.frametime = float(step) * 0.001f;
        fxe.UpdateEffects();
    }
}

}  // namespace nvtest
