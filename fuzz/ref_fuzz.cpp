// Files a server can name against the software renderer: flexible models
// (NV_REF_KIND 0), pictures (1), sprites and books (2) and films (3). Each
// input is written into the game data under one name, registered afresh and
// used the ways the client uses it: a model drawn at several frames and with
// its mesh nodes, a sprite facing the view and as a line, a book's pages, a
// picture on the screen, stretched, tiled and as a model's skin, a film
// opened and played for a few frames. A damaged file drops (the client's
// frame ends) or is used; it never takes the program down.
#include "client/ref.h"
#include "qcommon/qcommon.h"
#include "qcommon/qfiles.h"
#include "qcommon/ref_api.h"
#include "qcommon/vid_api.h"
#include "ref_soft/ref_soft.h"
#include "support/startup.h"
#include "tools/forge/forge.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef NV_REF_KIND
#define NV_REF_KIND 0
#endif

namespace {

constexpr bool PICTURES = NV_REF_KIND == 1, SPRITES = NV_REF_KIND == 2, FILMS = NV_REF_KIND == 3;

std::string  data_dir;
ref_export_s refresh;
char         redirect_buffer[8192];

void Discard(int, char *) {}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;
    // no window and no sound device unless the caller names a driver
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // the renderer's start-up pictures and the player model come from the
    // demo data
    data_dir = nvtest::PrivateDemoFolders("ref-fuzz", NV_DEMO_DATA) + "/data/base/";
    for (const char *dir : {"models/fuzz", "sprites", "pics", "book", "video"})
        std::filesystem::create_directories(data_dir + dir);
    nvtest::StartProgram({"ref_fuzz", "+set", "dedicated", "1", "+set", "ip", "127.0.0.1", "+set", "port", "0", "+set",
                          "gamespyport", "0", "+set", "hideconprint", "1"});
    static vid_import_s vi;
    vi.Com_Printf = Com_Printf;
    vi.Cvar_Get = Cvar_Get;
    ref_import_s ri = CL_RefImports();
    ri.vidx = GetVidAPI(&vi);
    refresh = RSW_GetRefAPI(ri);
    if (refresh.Init(nullptr, nullptr) != 1) {
        fprintf(stderr, "the renderer did not start\n");
        abort();
    }
}

viewdef_s ScreenView(rentity_s **entities, int count)
{
    viewdef_s v{};
    v.width = 320;
    v.height = 240;
    v.fov_x = v.fov_y = 90;
    v.view_flags = RDF_NO_WORLD;
    v.entities = entities;
    v.entity_count = count;
    return v;
}

rentity_s Figure(model_s **model, int frame)
{
    rentity_s e{};
    e.model = model;
    e.origin[0] = 80;
    e.angles[1] = float(M_PI);
    e.scale = 1;
    e.color[0] = e.color[1] = e.color[2] = e.color[3] = 255;
    e.frame = frame;
    e.prev_frame = frame > 0 ? frame - 1 : 0;
    e.prev_weight = 0.5f;
    e.swap_frame = e.prev_swap_frame = -1;
    e.root_joint = -1;
    e.depth = 80;
    return e;
}

void DrawView(rentity_s **entities, int count)
{
    viewdef_s v = ScreenView(entities, count);
    refresh.BeginFrame(0);
    refresh.RenderFrame(&v);
    refresh.EndFrame();
}

// A model, sprite or book: the frames the input names, and frames past them.
void DrawModel(const char *name)
{
    model_s *m = refresh.RegisterModel(name);
    refresh.EndRegistration();
    if (!m)
        return;
    fmnodeinfo_s nodes[16] = {};
    nodes[1].flags = 0x10;  // a hidden node
    rentity_s figures[4] = {Figure(&m, 0), Figure(&m, 1), Figure(&m, 3), Figure(&m, 1000)};
    figures[1].mesh_nodes = nodes;
    if (SPRITES) {  // the line fields share room with a model's skin fields
        figures[2].root_joint = 3;
        VectorSet(figures[2].prev_origin, 60, -20, -10);
        figures[2].end_x = 90;
        figures[2].prev_weight = 20;
        figures[2].end_z = 10;
        figures[2].end_scale = 2;
        figures[2].tile_count = 3;
    }
    figures[3].color[3] = 128;
    rentity_s *list[] = {&figures[0], &figures[1], &figures[2], &figures[3]};
    DrawView(list, 4);
    refresh.BeginFrame(0);
    refresh.Draw_BookPic(320, 240, name, 1);
    refresh.Draw_BookPic(320, 240, name, 0.3f);
    refresh.EndFrame();
}

void DrawPicture(const char *name)
{
    image_s *pic = refresh.Draw_FindPic(name);
    qboolean found = false;
    image_s *skin = refresh.RegisterSkin(name + 1, &found);
    model_s *player = refresh.RegisterModel("players/male/tris.fm");
    refresh.EndRegistration();
    int w = 0, h = 0;
    refresh.Draw_GetPicSize(&w, &h, name);
    refresh.BeginFrame(0);
    refresh.Draw_Pic(10, 10, name);
    refresh.Draw_Pic(-w / 2, 200, name);
    refresh.Draw_StretchPic(5, 5, 300, 40, name, 0.5f, false);
    refresh.Draw_StretchPic(0, 0, 1, 300, name, 1, true);
    refresh.Draw_TileClear(20, 20, 100, 60, name);
    refresh.EndFrame();
    if (player && skin && pic) {
        rentity_s e = Figure(&player, 0);
        e.skin = skin;
        rentity_s *list[] = {&e};
        DrawView(list, 1);
    }
}

// A film as the client plays one: opened, a few frames pulled, closed.
void PlayFilm(const char *name)
{
    std::string path = data_dir + name;
    refresh.Draw_Cin_Init();
    if (refresh.Draw_Cin_OpenFile(path.c_str())) {
        for (int i = 0; i < 4 && refresh.Draw_Cin_NextFrame(); i++)
            SDL_Delay(5);
    }
    refresh.Draw_Cin_Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StartOnce();
    const char *name;
    if (PICTURES) {
        // the version word picks the kind the name claims, as the data does
        bool m32 = size >= 4 && data[0] == M32_VERSION && !data[1] && !data[2] && !data[3];
        name = m32 ? "/pics/fuzz.m32" : "/pics/fuzz.m8";
    } else if (FILMS) {
        name = "video/fuzz.mpg";
    } else if (SPRITES) {
        name = size >= 4 && !memcmp(data, "BOOK", 4) ? "book/fuzz.bk" : "sprites/fuzz.sp2";
    } else {
        name = "models/fuzz/tris.fm";
    }
    Com_BeginRedirect(1, redirect_buffer, sizeof(redirect_buffer), Discard);
    try {
        // whatever the last input left is freed before this one is read;
        // the player model that carries the pictures stays
        refresh.BeginRegistration("none");
        if (PICTURES)
            refresh.RegisterModel("players/male/tris.fm");
        refresh.EndRegistration();
        if (!forge::WriteFile(data_dir + (name[0] == '/' ? name + 1 : name), forge::Bytes(data, data + size)))
            abort();
        refresh.BeginRegistration("none");
        if (FILMS)
            PlayFilm(name);
        else if (PICTURES)
            DrawPicture(name);
        else
            DrawModel(name);
    } catch (const abortframe_s &) {
        // a drop error ends the registration or the frame, as in the client
    }
    Com_EndRedirect();
    return 0;
}

#ifndef NV_FUZZER
#include "replay.h"

int main(int argc, char **argv)
{
    if (PICTURES)
        return nvfuzz::ReplayMain(
            "picture_fuzz", argc, argv,
            [] {
                return nvfuzz::PackSeeds({".m8", ".m32"}, 6);
            },
            12, 4);
    if (FILMS) {
        // the forged film, and its start cut where the headers end and a
        // little after
        auto seeds = [] {
            nvfuzz::Bytes              film = nvfuzz::ReadBytes(NV_DEMO_DATA "/base/video/demo.mpg");
            std::vector<nvfuzz::Bytes> out;
            for (size_t cut : {size_t(100), size_t(2324), size_t(16 * 2324), film.size()})
                if (cut <= film.size() && !film.empty())
                    out.emplace_back(film.begin(), film.begin() + static_cast<long>(cut));
            return out;
        };
        return nvfuzz::ReplayMain("film_fuzz", argc, argv, seeds, 10, 4);
    }
    if (SPRITES)
        return nvfuzz::ReplayMain(
            "sprite_fuzz", argc, argv,
            [] {
                return nvfuzz::PackSeeds({".sp2", ".bk"}, 8);
            },
            40, 4);
    return nvfuzz::ReplayMain(
        "model_fuzz", argc, argv, [] { return nvfuzz::PackSeeds({".fm"}, 6); }, 25);
}
#endif
