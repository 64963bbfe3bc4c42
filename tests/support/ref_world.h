// The world pass brought up on a forged map: the demo pictures, a map
// compiled from its source (data/maps) or from generated text and loaded
// through the brush loader, a view at a camera spot, and a recorder on the
// span output. Tests and benchmarks share it; it trusts the renderer only
// for what it is asked to draw.
#pragma once

#include "ref_import.h"  // the import table of tests and benchmarks
#include "ref_soft/r_world_local.h"

#include <fstream>
#include <string>
#include <vector>

namespace nvtest {

inline std::string DemoMapSource(const std::string &name)
{
    std::ifstream in(std::string(NV_SOURCE_DIR) + "/data/maps/" + name + ".map");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixed copies of the demo maps that frames are checked and timed on:
// edits to the demo maps leave the captures and the figures standing.
inline std::string FrameMapSource(const std::string &name)
{
    std::ifstream in(std::string(NV_SOURCE_DIR) + "/tests/ref_soft/data/frame_maps/" + name + ".map");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts the renderer's data side with the demo pictures and loads the map
// as the world; false (with the reason) when it does not compile or load.
inline bool LoadWorldMap(const std::string &name, const std::string &source, std::string *why)
{
    StartRefData();
    std::vector<std::pair<std::string, forge::Bytes>> pics;
    if (!forge::DemoPictures(forge::kDemoFontDir, pics, why))
        return false;
    for (auto &[file, data] : pics)
        RefFiles::Files()[file] = data;
    forge::MapResult m = forge::CompileMap(source, name);
    if (!m.ok) {
        *why = m.Log();
        return false;
    }
    RefFiles::Files()["maps/" + name + ".bsp"] = m.bsp;
    try {
        RSW_R_BeginRegistration(name.c_str());
        RSW_R_EndRegistration();
    } catch (const RefError &e) {
        *why = e.text;
        return false;
    }
    R_WorldInit();
    R_WorldNewMap();
    return r_worldmodel != nullptr;
}

struct camera_s {
    const char *what;
    vec3_t      origin;
    vec3_t      angles;  // degrees: pitch, yaw, roll
};

inline viewparms_s ViewAt(const camera_s &c, int x, int y, int w, int h, float fov_x = 90)
{
    viewparms_s v{};
    v.x = x, v.y = y, v.width = w, v.height = h;
    v.fov_x = fov_x;
    v.fov_y = float(2 * std::atan(std::tan(fov_x / 360 * M_PI) * h / w) * 180 / M_PI);
    VectorCopy(c.origin, v.vieworg);
    VectorCopy(c.angles, v.viewangles);
    return v;
}

// Every span the scan hands to surface drawing, with its surface's face
// and entity; the surfaces are then drawn by the drawer in place before.
struct recordedspan_s {
    int                  u, v, count;
    const mapface_s     *face;
    const worldentity_s *entity;
};

struct SpanRecorder {
    static std::vector<recordedspan_s> &Spans()
    {
        static std::vector<recordedspan_s> spans;
        return spans;
    }
    static void Record(const scansurf_s *surf)
    {
        for (const span_s *s = surf->spans; s; s = s->pnext)
            Spans().push_back({s->u, s->v, s->count, surf->face, surf->entity});
        Next()(surf);
    }
    static surfacedrawer_t &Next()
    {
        static surfacedrawer_t next = D_DrawFlatSurface;
        return next;
    }
    SpanRecorder() : previous(d_drawsurface)
    {
        Spans().clear();
        Next() = previous == Record ? D_DrawFlatSurface : previous;
        d_drawsurface = Record;
    }
    ~SpanRecorder() { d_drawsurface = previous; }
    surfacedrawer_t previous;
};

// The whole world pass for one view.
inline void DrawWorldView(const viewparms_s &v, std::span<const worldentity_s> entities = {},
                          const byte *area_bits = nullptr)
{
    RSW_R_SetupFrame(v);
    worldview_s wv{area_bits, v.time, v.rdflags, entities};
    R_DrawWorld(wv);
}

}  // namespace nvtest
