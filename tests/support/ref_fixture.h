// The software renderer started in a test process on an engine (a dedicated
// one, so no client loads a renderer of its own), with the import table
// filled from the engine's entries and a video driver of the test's choice:
// the real SDL driver, or a test driver that opens an SDL surface of a given
// depth. Tests run under the SDL dummy video driver.
#pragma once

#include "client/ref.h"
#include "qcommon/ref_api.h"
#include "qcommon/screen_fx.h"
#include "qcommon/vid_api.h"
#include "ref_soft/ref_soft.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"

#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace nvtest {

// The user folder the renderer is told about; empty means the engine's.
inline std::string &TestUserdir()
{
    static std::string dir;
    return dir;
}

[[noreturn]] inline void TestVidError(int kind, const char *fmt, ...)
{
    char    text[MAX_PRINT_MSG];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    Com_Error(kind, "%s", text);
}

inline void TestVidPrintf(int level, const char *fmt, ...)
{
    char    text[MAX_PRINT_MSG];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    Com_Printf("%s", text);
}

inline const char *TestFSUserdir() { return TestUserdir().empty() ? FS_Userdir() : TestUserdir().c_str(); }

// The client's import table, with the test's error, print and user folder.
inline ref_import_s EngineRefImports(vid_export_s *driver)
{
    ref_import_s ri = CL_RefImports();
    ri.VID_Error = TestVidError;
    ri.VID_Printf = TestVidPrintf;
    ri.FS_Userdir = TestFSUserdir;
    ri.vidx = driver;
    return ri;
}

// A driver of the test's own, on the dummy video driver: with Depth() 15 its
// frame buffer is an SDL surface of 5-5-5 masks (the dummy driver's own
// 15-bit screen is allocated a byte per pixel short), else the screen.
struct DepthDriver {
    static SDL_Surface *&Own()
    {
        static SDL_Surface *own;
        return own;
    }
    static SDL_Surface *Frame() { return Own() ? Own() : SDL_GetVideoSurface(); }
    static int         &Depth()
    {
        static int depth = 16;
        return depth;
    }
    static int &Swaps()
    {
        static int swaps;
        return swaps;
    }
    static int InitContext(int, int w, int h, int, int)
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
            return 0;
        if (!SDL_SetVideoMode(w, h, 16, SDL_SWSURFACE))
            return 0;
        if (Depth() == 15)
            Own() = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0x7C00, 0x3E0, 0x1F, 0);
        return 1;
    }
    static int GetLFB(int *w, int *h, void **pixels, int *pitch, int *bytes, int *bits, unsigned *r, unsigned *g,
                      unsigned *b)
    {
        SDL_Surface *s = Frame();
        if (!s)
            return 0;
        *w = s->w;
        *h = s->h;
        *pixels = s->pixels;
        *pitch = s->pitch;
        *bytes = s->format->BytesPerPixel;
        *bits = s->format->BitsPerPixel;
        *r = s->format->Rmask;
        *g = s->format->Gmask;
        *b = s->format->Bmask;
        return 1;
    }
    static void Shutdown()
    {
        if (Own())
            SDL_FreeSurface(Own());
        Own() = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    static void Swap()
    {
        Swaps()++;
        if (Own())
            SDL_BlitSurface(Own(), nullptr, SDL_GetVideoSurface(), nullptr);
        SDL_Flip(SDL_GetVideoSurface());
    }
    static int NoDisplay(int, int, int, int, int) { return 0; }

    static vid_export_s Table(bool opens = true)
    {
        vid_import_s vi{};
        vi.Com_Printf = Com_Printf;
        vi.Cvar_Get = Cvar_Get;
        vid_export_s t{};
        t.GetContext = GetVidAPI(&vi)->GetContext;  // the real mode table
        t.InitContext = opens ? InitContext : NoDisplay;
        t.GetLFB = GetLFB;
        t.ShutdownContext = Shutdown;
        t.SwapBuffers = Swap;
        return t;
    }
};

class RefTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // the renderer's start-up pictures come from the demo data
        UseDemoData();
        StartEngine();
        TestUserdir().clear();
    }

    void TearDown() override
    {
        if (running && re.Shutdown)
            re.Shutdown();
        running = false;
        EngineTest::TearDown();
    }

    // The real SDL driver.
    vid_export_s *SdlDriver()
    {
        static vid_import_s vi;
        vi = vid_import_s{};
        vi.Com_Printf = Com_Printf;
        vi.Cvar_Get = Cvar_Get;
        return GetVidAPI(&vi);
    }

    // Starts the renderer on the driver; returns what its initialisation did.
    int StartRenderer(vid_export_s *driver)
    {
        re = RSW_GetRefAPI(EngineRefImports(driver));
        int r = re.Init(nullptr, nullptr);
        running = true;
        return r;
    }

    // A whole-screen view without a world.
    viewdef_s ScreenView()
    {
        SDL_Surface *s = SDL_GetVideoSurface();
        viewdef_s    v{};
        v.width = s ? s->w : 0;
        v.height = s ? s->h : 0;
        v.fov_x = v.fov_y = 90;
        v.view_flags = RDF_NO_WORLD;
        return v;
    }

    // Runs one frame of the given view: begin, render, present.
    int Frame(viewdef_s v)
    {
        re.BeginFrame(0);
        int coverage = re.RenderFrame(&v);
        re.EndFrame();
        return coverage;
    }

    static uint16_t SurfacePixel(int x, int y)
    {
        SDL_Surface *s = DepthDriver::Frame();
        const byte  *row = static_cast<const byte *>(s->pixels) + y * s->pitch;
        return static_cast<uint16_t>(row[x * 2] | (row[x * 2 + 1] << 8));
    }

    static void SetSurfacePixel(int x, int y, uint16_t p)
    {
        SDL_Surface *s = DepthDriver::Frame();
        byte        *row = static_cast<byte *>(s->pixels) + y * s->pitch;
        row[x * 2] = static_cast<byte>(p & 0xFF);
        row[x * 2 + 1] = static_cast<byte>(p >> 8);
    }

    ref_export_s re{};
    bool         running = false;
};

// A TGA file as read back by the tests, independently of the renderer.
struct tga_s {
    std::vector<byte> bytes;
    int               width = 0, height = 0;

    bool Read(const std::filesystem::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.size() < 18)
            return false;
        width = bytes[12] | (bytes[13] << 8);
        height = bytes[14] | (bytes[15] << 8);
        return true;
    }
    // Pixel (x, y) counted from the top of the screen; rows are stored bottom first.
    uint16_t Pixel(int x, int y) const
    {
        size_t at = 18 + (static_cast<size_t>(height - 1 - y) * width + x) * 2;
        return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
};

}  // namespace nvtest
