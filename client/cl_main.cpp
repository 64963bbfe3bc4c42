// The spine of the client: its two records, start-up, the frame in its fixed
// order with the rate gates, the particle detail scale, shut-down and the drop
// after an error. It trusts the engine's frame time and nothing from outside.
#include "cl_local.h"
#include "cl_view.h"
#include "console.h"
#include "menu.h"
#include "platform/cdaudio.h"
#include "qcommon/fx_api.h"
#include "qcommon/player_api.h"
#include "qcommon/references.h"

#include <cstring>

client_static_s cls;
client_state_s  cl;
clentity_s      cl_entities[MAX_NETWORKABLE_EDICTS];
float           SoundEventIdTimeArray[MAX_SOUND_EVENTS];

qboolean cl_loaded_player_library;  // set by the server data when the client loaded it

namespace {

byte net_message_buffer[MAX_MSGLEN];
int  extratime;
bool cl_started;  // CL_Init ran, on a dedicated server too

// One line per engine frame: what the view held and the frame's time.
void WriteStatsLog(int msec)
{
    if (log_stats_file)
        fprintf(log_stats_file, "%i,%i,%i,%i\n", 0, 0, 0, msec);
}

// The connection state as it changes, for developers.
void NoteState()
{
    static const char *const names[] = {"uninitialised", "disconnected", "connecting", "connected", "active"};
    static connstate_t       last = ca_uninitialized;
    if (cls.state == last)
        return;
    last = cls.state;
    Com_DPrintf("client state: %s\n", names[cls.state]);
}

}  // namespace

void CL_ClearMapVariants()
{
    S_StopAllSounds();
    if (fxe.Clear)
        fxe.Clear();
    for (clentity_s &ent : cl_entities) {
        if (ent.reference_info)
            LERPedReferences_delete(static_cast<LERPedReferences_s *>(ent.reference_info));
        memset(&ent, 0, sizeof(ent));
        ent.baseline = ent.current = ent.prev = CL_BlankEntityState();
    }
}

void CL_ClearState()
{
    CL_ClearMapVariants();
    memset(&cl, 0, sizeof(cl));
    SZ_Clear(&cls.netchan.message);
}

float HandleDesired(float frametime)
{
    static float    ring[16];
    static unsigned counter;
    ring[counter & 15] = frametime;
    counter++;

    float sum = 0;
    for (float f : ring)
        sum += f;
    float s = sum * 0.0625f * sc_framerate->value;
    if (!(s > 0))
        return 1.0f;
    float r = 1.0f / s;
    if (r < 0.25f)
        return 0.25f;
    if (r <= 1.0f)
        return r;
    r = 1.0f + 0.25f * r;
    return r < 2.0f ? r : 2.0f;
}

void CL_SendCommand()
{
    IN_GetInput();
    IN_Commands();
    Cbuf_Execute();
    CL_FixCvarCheats();
    CL_SendCmd();
    CL_CheckForResend();
}

bool CL_Started() { return cl_started; }

void CL_Init()
{
    cl_started = true;
    if (dedicated && dedicated->value)
        return;  // a dedicated server has no client

    InitReferenceMngr();
    VID_Init();
    M_Init();  // before the console, which asks for the main menu
    Con_Init();
    S_Init();
    CDAudio_Init();
    SZ_Init(&net_message, net_message_buffer, sizeof(net_message_buffer));
    CL_InitLocal();
    V_Init();
    SCR_Init();
    CL_InitCinematics();
    CL_ClearState();  // the entity records start blank, without skeletons
    CL_InitInput();
    IN_Init();
    FS_ExecAutoexec();
    Cbuf_Execute();
    Cbuf_AddText("exec menus.cfg\n");
    Cbuf_AddText("exec user.cfg\n");
    Cbuf_Execute();
    CL_LoadStrings();
}

// The gates CL_Frame opens on, as a wait: the least accumulated time that
// passes both.
int CL_MsecUntilDue()
{
    if (dedicated && dedicated->value)
        return 0x7fffffff;
    if (timedemo->value)
        return 1;
    float gate = 1000.0f / cl_maxfps->value;
    if (!(gate < 100000.0f))
        return 0x7fffffff;  // no frame rate: the gate never opens
    int due = static_cast<int>(gate);
    while (static_cast<float>(due) < gate)
        due++;
    if (cls.state == ca_connected && cl.cinematictime <= 0 && due < 100)
        due = 100;
    return due - extratime > 1 ? due - extratime : 1;
}

void CL_Frame(int msec)
{
    if (dedicated && dedicated->value)
        return;

    WriteStatsLog(msec);
    extratime += msec;
    if (!timedemo->value) {
        // the handshake needs no more than ten frames a second; a film does
        if (cls.state == ca_connected && cl.cinematictime <= 0 && extratime < 100)
            return;
        if (static_cast<float>(extratime) < 1000.0f / cl_maxfps->value)
            return;
    }

    IN_Frame();
    cls.frametime = static_cast<float>(extratime) * 0.001f;
    cls.desired_detail = HandleDesired(cls.frametime);
    if (cl_frametime->value && !paused->value)
        Com_Printf("Framerate = %f.\n", 1.0f / cls.frametime);

    // The camera's blend runs on the time this frame adds to the client's,
    // engine frames held back by the gates included.
    cl.time += extratime;
    CameraFocusTime += extratime;
    cls.realtime = Sys_Milliseconds();
    extratime = 0;

    if (cl_minfps->value > 0 && cls.frametime > 1.0f / cl_minfps->value)
        cls.frametime = 1.0f / cl_minfps->value;

    // A level load stalls the frame; that silence is not the server's.
    if (msec > 5000)
        cls.netchan.last_received_time = Sys_Milliseconds();

    CL_ReadPackets();
    if (cl_predict->value)
        CL_UpdateInventory(CL_CurrentPlayerState());
    NoteState();
    CL_SendCommand();
    NoteState();
    CL_DoPrediction();
    if (cl_predict->value)
        CL_UpdatePredictionResults();
    VID_CheckChanges();
    // A minimised window prepares nothing: the level's pictures wait until it is shown.
    if (!cl.refresh_prepared && cls.state == ca_active && IN_AppActive() && cl.configstrings[CS_MODELS + 1][0])
        CL_PrepRefresh();
    SCR_UpdateScreen();
    SCR_RunCinematic();
    if (cls.state == ca_active && cl.refresh_prepared) {
        S_Update(cl.refdef.view_origin, cl.v_forward, cl.v_right, cl.v_up);
    } else {
        // no view yet: the listener stands at the origin, looking along +x
        static const vec3_t forward = {1, 0, 0}, right = {0, -1, 0}, up = {0, 0, 1};
        S_Update(vec3_origin, forward, right, up);
    }
    CDAudio_Update();
    // effects and joints move on after the frame that showed them
    if (cl.frame.valid && !paused->value && !freezeworldset->value) {
        if (fxe.UpdateEffects)
            fxe.UpdateEffects();
        UpdateSkeletons(cls.frametime);
    }
    cls.framecount++;
}

void CL_Drop()
{
    if (cls.state == ca_uninitialized || cls.state == ca_disconnected)
        return;
    CL_Disconnect();
    // a loading plaque raised for no level is the local server's to lower
    if (cls.disable_servercount != -1)
        SCR_EndLoadingPlaque();
}

void CL_Shutdown()
{
    static bool isdown;
    if (isdown) {
        printf("recursive shutdown\n");
        fflush(stdout);
        return;
    }
    isdown = true;

    CL_WriteConfiguration();
    if (cls.state != ca_uninitialized) {  // a dedicated server started no client
        Cvar_Set("win_ignore_destroy", "1");
        ReleaseReferenceMngr();
        if (fxlib_active)
            CL_FreefxLib();
        if (cl_loaded_player_library) {
            P_Freelib();
            cl_loaded_player_library = false;
        }
        CL_FreeMessages();
        CDAudio_Shutdown();
        S_Shutdown();
        IN_Shutdown();
        VID_Shutdown();
    }
    SND_UnLoad();
    NET_TotalShutdown();
}
