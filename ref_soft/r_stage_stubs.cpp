// Stand-ins for the renderer stages that later work fills in: registration,
// images, 2D drawing, the view set-up, the world and model passes and
// cinematics. Each does the least the lifecycle and frame driver need (a
// view without a world is cleared; fills work) and is replaced by its stage.
#include "rw_local.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// View set-up: a view without a world is cleared to "sw_clearcolor" and its
// depth set to farther than anything.

void RSW_R_SetupFrame()
{
    const viewdef_s &v = rf.r_newrefdef;
    if (!(v.view_flags & RDF_NO_WORLD))
        return;
    if (sw.d_pzbuffer && vid.width > 0) {
        int x0 = std::max(v.x, 0), y0 = std::max(v.y, 0);
        int x1 = std::min(v.x + v.width, vid.width), y1 = std::min(v.y + v.height, vid.height);
        for (int y = y0; y < y1; y++)
            std::fill(sw.d_pzbuffer + static_cast<size_t>(y) * vid.width + x0,
                      sw.d_pzbuffer + static_cast<size_t>(y) * vid.width + std::max(x0, x1), int16_t{-1});
    }
    int c = static_cast<int>(sw_clearcolor->value) & 0xFF;
    RSW_Draw_Fill(v.x, v.y, v.width, v.height, c, c, c);
}

void RSW_R_MarkLeaves() {}
void R_warp_tex() {}
void RSW_R_PushDlights(model_s *) {}
void R_EdgeDrawing() {}
void R_DrawSprite() {}
void RSW_R_DrawFlexModel() {}
void sort_draw_surf_and_entities() {}
void R_DrawParticles(int, const rparticle_s *, bool) {}

void RSW_R_SetLightLevel()
{
    // a view without a world reports the fixed level
    if ((rf.r_newrefdef.view_flags & RDF_NO_WORLD) && r_lightlevel)
        ri.Cvar_SetValue("r_lightlevel", 150);
}

void R_DisplayHashTable() {}
void R_BuildGammaTable() {}
void R_InitImages() {}
void R_ShutdownImages() {}
void RSW_Mod_Init() {}
void RSW_Mod_FreeAll() {}
void RSW_Draw_InitLocal() {}
void RSW_ShutdownFonts() {}
void D_InitCaches(int, int) {}
void D_FlushCaches() {}
void D_FreeCaches() {}
void R_SelectSpanDrawers(bool, bool, bool) {}
void RSW_Mod_Modellist_f() {}
void R_ImageList_f() {}

// ---------------------------------------------------------------------------
// 2D drawing

void RSW_Draw_Fill(int x, int y, int w, int h, int blue, int green, int red)
{
    if (!vid.buffer)
        return;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, vid.width), y1 = std::min(y + h, vid.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    uint16_t p = R_PackColour(red & 0xFF, green & 0xFF, blue & 0xFF);
    for (int row = y0; row < y1; row++) {
        byte *d = vid.buffer + static_cast<size_t>(row) * vid.rowbytes + static_cast<size_t>(x0) * 2;
        for (int col = x0; col < x1; col++, d += 2) {
            d[0] = static_cast<byte>(p & 0xFF);
            d[1] = static_cast<byte>(p >> 8);
        }
    }
}

namespace {

void     BeginRegistration(const char *) {}
model_s *RegisterModel(const char *) { return nullptr; }
image_s *RegisterSkin(const char *, qboolean *found)
{
    if (found)
        *found = false;
    return nullptr;
}
image_s *FindPic(const char *) { return nullptr; }
void     SetSky(const char *, float, const vec3_t) {}
void     Nothing() {}
int      ReferencedID(model_s *) { return -1; }
void     GetPicSize(int *w, int *h, const char *)
{
    *w = 0;
    *h = 0;
}
void DrawPic(int, int, const char *) {}
void StretchPic(int, int, int, int, const char *, float, qboolean) {}
void DrawChar(int, int, int, uint32_t) {}
void TileClear(int, int, int, int, const char *) {}
void BigFont(int, int, const char *, float) {}
int  BF_Strlen(const char *) { return 0; }
void BookPic(int, int, const char *, float) {}
void InitCinematic(int, int, const char *, const char *) {}
void Cinematic(int, int, const byte *, const byte *, float) {}
void DrawName(const vec3_t, const char *, uint32_t) {}
int  CinOne() { return 1; }
int  CinOpen(const char *) { return 0; }
void CinPause(qboolean) {}
int  CinNextFrame() { return 0; }

}  // namespace

void RSW_R_FillExports(ref_export_s &re)
{
    re.BeginRegistration = BeginRegistration;
    re.RegisterModel = RegisterModel;
    re.RegisterSkin = RegisterSkin;
    re.Draw_FindPic = FindPic;
    re.SetSky = SetSky;
    re.EndRegistration = Nothing;
    re.GetReferencedID = ReferencedID;
    re.Draw_GetPicSize = GetPicSize;
    re.Draw_Pic = DrawPic;
    re.Draw_StretchPic = StretchPic;
    re.Draw_Char = DrawChar;
    re.Draw_TileClear = TileClear;
    re.Draw_Fill = RSW_Draw_Fill;
    re.Draw_FadeScreen = Nothing;
    re.Draw_BigFont = BigFont;
    re.BF_Strlen = BF_Strlen;
    re.Draw_BookPic = BookPic;
    re.Draw_InitCinematic = InitCinematic;
    re.Draw_CloseCinematic = Nothing;
    re.Draw_Cinematic = Cinematic;
    re.Draw_Name = DrawName;
    re.Draw_Cin_Init = CinOne;
    re.Draw_Cin_OpenFile = CinOpen;
    re.Draw_Cin_Pause = CinPause;
    re.Draw_Cin_NextFrame = CinNextFrame;
    re.Draw_Cin_Close = CinOne;
    re.Draw_Cin_Shutdown = Nothing;
}
