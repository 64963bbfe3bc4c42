// What the view, the camera, the client traces and prediction offer one
// another inside the client: the view of each drawn frame, the camera step
// and the client's picture of the world (the map plus the snapshot's
// solid entities). Not for other modules.
#pragma once

#include "client.h"
#include "qcommon/fx_api.h"  // the trace flags

// Entity marker the client traces put in trace_s::ent for the world.
inline edict_s *const CL_WORLD_HIT = reinterpret_cast<edict_s *>(static_cast<intptr_t>(-1));

// cl_trace.cpp: traces and contents against the map and the current frame.
extern int CL_PlayermoveHack, CL_CameraMonsterHack, CL_CameraWaterHack;
void     CL_Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, int brushmask, int flags,
                  trace_s *t);
void     CL_ClipMoveToEntities(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *tr);
int      CL_PMpointcontents(const vec3_t point);
void     CL_PMTrace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *t);
qboolean CL_InCameraPVS(const vec3_t point);

// cl_view.cpp: the view of one drawn frame.
extern rentity_s *PlayerEntPtr;  // the effects library's player entity, or the client's own
extern int        pixelsdrawn;
extern cvar_s    *crosshair;
// The player's drawable entity: the library's when it set one.
rentity_s *CL_PlayerEntity();
void       V_Init();
void       V_ClearScene();
void       V_RenderView(float separation);
void       CL_CalcViewValues();
void       CL_PrepRefresh();
// Where the crosshair falls and its kind; false when none is drawn.
qboolean Get_Crosshair(vec3_t origin, byte *type);
void     CL_AddEntities();
void     CL_GetEntitySoundOrigin(int ent, vec3_t org);
float    CalcFov(float fov_x, float width, float height);
// Sort orders of the view lists: nearest first, farthest first.
bool EntityNearer(const rentity_s *a, const rentity_s *b);
bool EntityFarther(const rentity_s *a, const rentity_s *b);
// The environment preset of a probe classification, for any level kind.
int  CL_EaxPreset(int level_kind, int column);
void Grab_EAX_Environment_type();
// The fog fade: "r_fog_density" moves toward the player state's density, a
// share of the gap for every millisecond since the last step.
void CL_HandleFog();
void CL_FadeFog(float target, int now_msec);

// cl_camera.cpp: the third-person camera.
struct camera_s {
    vec3_t angles, prev_angles;
    vec3_t last_origin, last_angles;
    int    water_mode;
    int    transition;  // a water-mode change is being smoothed
    vec3_t start_eye, start_pivot, last_eye, last_pivot;
};
constexpr int   CAMERA_TRANSITION_MSEC = 500;
extern camera_s cl_camera;
extern int      CameraFocusTime;
extern float    PlayerAlpha;
void            CL_CalcCameraView(float view_height, int snap);
void            CL_VecToAngles(const vec3_t dir, vec3_t angles);

// cl_screen.cpp: the view rectangle, the loading bar's steps, the
// dirty marks and the obituary texts.
struct screenrect_s {
    int x, y, width, height;
};
extern screenrect_s scr_vrect;
extern int          scr_loading_step;  // the loading bar's last step, 1..6
void                SCR_Init();
void                SCR_ViewRect(int *x, int *y, int *width, int *height);
void                UpdateLoading(int step);
void                SCR_AddDirtyPoint(int x, int y);
void                SCR_DirtyScreen();
bool                SCR_LoadingShown();
void                SCR_DrawNames(const playerstate_s &ps);  // over the players this player sees
bool                SCR_Loading();                           // a level is loading, drawn or not
float               SCR_CentreTimeLeft();
void                SCR_DrawDebugGraph();  // cl_fx.cpp, beside the graph's ring
// Client numbers count from 1; 0 or a number past the slots names no one
// and leaves the output as it was.
void CreateObituary(char *out, size_t size, char *format, int a, int b);

// cl_pred.cpp: the predicted angles and, with "cl_predict", the player's
// unacknowledged moves replayed.
void CL_DoPrediction();
void CL_InitPrediction();
void CL_UpdatePredictionResults();
void CL_CheckPredictionError();
int  CL_PredictRandom(int low, int high);  // the library's random draw at the record's time
// cl_predictinfo from a snapshot's player state, where prediction starts.
void                       CL_LoadPredictRecord(const playerstate_s &ps);
extern struct playerinfo_s cl_predictinfo;
extern vec3_t              cl_prediction_error;
extern short               cl_predicted_origins[CMD_BACKUP][3];
extern float               EffectEventIdTimeArray[MAX_SOUND_EVENTS];
extern effects_buffer_s    clientPredEffects;
// What the effects library reads to draw the predicted player.

// cl_skel.cpp: the joints' targets and their motion toward them.
// 1 when the target changed.
int  SetJointAngVel(int joint, int axis, float target, float speed);
void UpdateSkeletons(float frametime);
