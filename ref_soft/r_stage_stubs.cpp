// The export table's entries beyond the lifecycle and the frame driver.
#include "r_surf_local.h"
#include "rw_local.h"

namespace {

// A callable target for an entry with no work to do, so calling through the table needs no null
// test.
void Nothing() {}
void InitCinematic(int, int, const char *, const char *) {}

}  // namespace

// Only the members named here are assigned; any others in the table keep what the caller had in
// them.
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
    // Opening and closing through this pair has no effect and the arguments are dropped, while
    // Draw_Cinematic and the Draw_Cin entries below lead to functions of their own.
    re.Draw_InitCinematic = InitCinematic;
    re.Draw_CloseCinematic = Nothing;
    re.Draw_Cinematic = RSW_Draw_Cinematic;
    re.Draw_Name = RSW_Draw_Name;
    re.Draw_Cin_Init = RSW_Draw_Cin_Init;
    re.Draw_Cin_OpenFile = RSW_Draw_Cin_OpenFile;
    re.Draw_Cin_Pause = RSW_Draw_Cin_Pause;
    re.Draw_Cin_NextFrame = RSW_Draw_Cin_NextFrame;
    re.Draw_Cin_Close = RSW_Draw_Cin_Close;
    re.Draw_Cin_Shutdown = RSW_Draw_Cin_Shutdown;
}
