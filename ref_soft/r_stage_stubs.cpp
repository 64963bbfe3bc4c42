// The export table's entries, with cinematic playback standing in as the
// least the lifecycle and frame driver need.
#include "r_surf_local.h"
#include "rw_local.h"

namespace {

void Nothing() {}
void InitCinematic(int, int, const char *, const char *) {}
int  CinOne() { return 1; }
int  CinOpen(const char *) { return 0; }
void CinPause(qboolean) {}
int  CinNextFrame() { return 0; }

}  // namespace

void RSW_R_FillExports(ref_export_s &re)
{
    re.BeginRegistration = RSW_R_BeginRegistration;
    re.RegisterModel = RSW_R_RegisterModel;
    re.RegisterSkin = RSW_R_RegisterSkin;
    re.Draw_FindPic = RSW_Draw_FindPic;
    re.SetSky = RSW_R_SetSky;
    re.EndRegistration = RSW_R_EndRegistration;
    re.GetReferencedID = RSW_GetReferencedID;
    re.Draw_GetPicSize = RSW_Draw_GetPicSize;
    re.Draw_Pic = RSW_Draw_Pic;
    re.Draw_StretchPic = RSW_Draw_StretchPic;
    re.Draw_Char = RSW_Draw_Char;
    re.Draw_TileClear = RSW_Draw_TileClear;
    re.Draw_Fill = RSW_Draw_Fill;
    re.Draw_FadeScreen = RSW_Draw_FadeScreen;
    re.Draw_BigFont = RSW_Draw_BigFont;
    re.BF_Strlen = RSW_BF_Strlen;
    re.Draw_BookPic = RSW_Draw_BookPic;
    re.Draw_InitCinematic = InitCinematic;
    re.Draw_CloseCinematic = Nothing;
    re.Draw_Cinematic = RSW_Draw_Cinematic;
    re.Draw_Name = RSW_Draw_Name;
    re.Draw_Cin_Init = CinOne;
    re.Draw_Cin_OpenFile = CinOpen;
    re.Draw_Cin_Pause = CinPause;
    re.Draw_Cin_NextFrame = CinNextFrame;
    re.Draw_Cin_Close = CinOne;
    re.Draw_Cin_Shutdown = Nothing;
}
