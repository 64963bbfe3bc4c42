// Cinematic levels: the server names a film instead of a player, the
// renderer's film player shows it full screen, and when it ends or is
// skipped the server is asked for the next level. The film's name comes from
// the server, so only a bare name inside video/ is opened.
#include "cl_local.h"
#include "menu.h"
#include "sound.h"
#include "ref_soft/ref_soft.h"

#include <cstring>

#include <unistd.h>

namespace {

struct cinematic_s {
    int  opened;  // what the film player's open returned
    int  framecount;
    int  started;       // real time of the start, for the skip's grace second
    bool switched_ref;  // the software renderer was forced in for the film
} cin;

int CIN_Init()
{
    Com_Printf("Initializing MPEG video playback subsystem\n");
    if (re.Draw_Cin_Init)
        return re.Draw_Cin_Init();
    Com_Printf("Bummer. Inconsistency in calling cinematics w/o refresh\n");
    return 0;
}

// A renderer without the open entry cannot have started a film: that is a
// failure, never an opened film.
int CIN_OpenFile(const char *path)
{
    Com_Printf("Loading MPEG video file %s\n", path);
    if (re.Draw_Cin_OpenFile)
        return re.Draw_Cin_OpenFile(path);
    Com_Printf("Bummer. Can't open MPEG file %s\n", path);
    return 0;
}

int CIN_NextFrame()
{
    if (re.Draw_Cin_NextFrame)
        return re.Draw_Cin_NextFrame();
    Com_DPrintf("Bummer. No cinematics/refresh running for next frame\n");
    return 0;
}

void CIN_Close()
{
    if (!re.Draw_Cin_Close) {
        Com_Printf("Bummer. No cinematics/refresh running to close\n");
        return;
    }
    re.Draw_Cin_Close();
    if (!cin.switched_ref)
        return;
    VID_Shutdown();
    Cvar_Set("vid_ref", Cvar_Get("old_ref", "glx", 0)->string);
    cin.switched_ref = false;
    VID_Init();
}

void SendSamples(int frames, int rate, int width, int channels, const byte *data)
{
    S_RawSamples(frames, rate, width, channels, data);
}

void CL_Cinematic_f()
{
    if (Cmd_Argc() != 2) {
        Com_Printf("USAGE: cinematic <film>\n");
        return;
    }
    const char *film = Cmd_Argv(1);
    size_t      n = strlen(film);
    bool        bare = n >= 4 && !Q_stricmp(film + n - 4, ".mpg");
    char        name[MAX_QPATH];
    if (snprintf(name, sizeof(name), "%s%s", film, bare ? "" : ".mpg") >= static_cast<int>(sizeof(name))) {
        Com_Printf("Film name too long: %s\n", film);
        return;
    }
    SCR_PlayCinematic(name);
}

}  // namespace

bool CL_CinematicNameAllowed(const char *name)
{
    size_t n = strlen(name);
    return n && n < MAX_QPATH - 7 && !strchr(name, '/') && !strchr(name, '\\') && !strchr(name, ':') &&
           !strstr(name, "..");
}

int SCR_CinematicStarted() { return cin.started; }

void SCR_StopCinematic()
{
    cl.cinematictime = 0;
    CIN_Close();
}

// A film started at the console with no server asks nobody.
void SCR_FinishCinematic()
{
    if (cls.state < ca_connected) {
        SCR_StopCinematic();
        return;
    }
    SZ_SETPLACE("client/cl_cin", 196);
    MSG_WriteByte(&cls.netchan.message, clc_stringcmd);
    SZ_Print(&cls.netchan.message, va("nextserver %i\n", cl.servercount));
    SCR_StopCinematic();
}

void SCR_PlayCinematic(const char *name)
{
    Com_Printf("Playing MPEG cinematic %s\n", name);
    SCR_BeginLoadingPlaque();
    Cvar_Get("cin_rate", "15.0", 0);
    CDAudio_Stop();
    // The film's sound streams through the mixer, so the mixer stays up;
    // only what it was playing stops.
    S_StopAllSounds();

    if (Cvar_Get("soft_movies", "0", 0)->value == 1) {
        cvar_s *ref = Cvar_Get("vid_ref", "glx", 0);
        cin.switched_ref = true;
        VID_Shutdown();
        Cvar_Set("old_ref", ref->string);
        Cvar_Set("vid_ref", "soft");
        VID_Init();
    }
    if (!CIN_Init()) {
        Com_Printf("Unable to initialize video playback subsystem\n");
        SCR_FinishCinematic();
        return;
    }
    cl.cinematictime = 1;
    cin.started = cls.realtime;

    if (!CL_CinematicNameAllowed(name)) {
        Com_Printf("Refused film name \"%s\": a bare name in video/\n", name);
        SCR_FinishCinematic();
        return;
    }
    char relative[MAX_QPATH];
    Com_sprintf(relative, sizeof(relative), "video/%s", name);
    // The game folders first, then the user folder, as files are opened.
    const char *dir = FS_GetPath(relative);
    char        user_path[MAX_OSPATH];
    if (!dir &&
        snprintf(user_path, sizeof(user_path), "%s/%s", FS_Userdir(), relative) < static_cast<int>(sizeof(user_path)) &&
        access(user_path, F_OK) == 0)
        dir = FS_Userdir();
    if (!dir) {
        Com_Printf("Unable to find file: \"%s\"\n", relative);
        SCR_FinishCinematic();
        return;
    }
    char full[MAX_OSPATH];
    if (snprintf(full, sizeof(full), "%s/video/%s", dir, name) >= static_cast<int>(sizeof(full))) {
        Com_Printf("Unable to find file: \"%s\"\n", relative);
        SCR_FinishCinematic();
        return;
    }
    Com_Printf("Opening cinematic file : %s.....\n", full);
    cin.opened = CIN_OpenFile(full);
    if (cin.opened <= 0) {
        Com_Printf("Unable to replay file %s\n", full);
        SCR_FinishCinematic();
        return;
    }
    cin.framecount = 1;
    Cvar_Set("paused", "0");
    if (cls.state > ca_connected)
        cls.state = ca_connected;
    Key_ClearStates();
    cls.key_dest = key_game;
}

void SCR_RunCinematic()
{
    if (cl.cinematictime <= 0)
        return;
    if (CIN_NextFrame()) {
        SCR_EndLoadingPlaque();
        cin.framecount++;
    } else {
        SCR_FinishCinematic();
    }
}

int SCR_DrawCinematic() { return cl.cinematictime > 0; }

void CL_InitCinematics()
{
    RSW_SetCinematicSound(SendSamples);
    Cmd_AddCommand("cinematic", CL_Cinematic_f);
}
