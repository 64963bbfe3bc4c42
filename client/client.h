// What the engine and the tests reach of the client: its two records (laid
// out in cl_records.h), the connection, the frame, configuration, the
// message tables and the key bindings. Everything here runs on the main thread.
#pragma once

#include "cl_records.h"
#include "qcommon/entity_state.h"
#include "qcommon/qcommon.h"
#include "qcommon/ref_api.h"  // the view record and the view lists
#include "qcommon/skeletons.h"

extern client_static_s cls;
extern client_state_s  cl;
extern clentity_s      cl_entities[MAX_NETWORKABLE_EDICTS];
extern entstate_s      cl_parse_entities[MAX_PARSE_ENTITIES];
extern float           SoundEventIdTimeArray[MAX_SOUND_EVENTS];

// The client's joints, moved toward their targets by the skeleton code.
constexpr int          MAX_SKELETAL_JOINTS = 255;
constexpr int          SKELETON_JOINTS = 3;               // the player's: three a player number
constexpr float        JOINT_ANGLE_UNIT = 0.0061842375f;  // radians of one step of a joint byte (pi / 508)
constexpr float        JOINT_TURN_RATE = 0.7853982f;      // radians a second of a turning joint
extern skeletaljoint_s skeletalJoints[MAX_SKELETAL_JOINTS];
extern jointnode_s     jointNodes[MAX_JOINT_NODES];
// The skeleton's root, or -1 when the kind or the joints lie outside the array.
int  CL_CreateSkeletonAtIndex(int kind, int root);
void CL_FreeSkeleton(int root);
void CL_ClearSkeletons();
// A joint block: flag bytes ended by 0, each with a joint index and angles.
void MSG_ReadJoints(msgbuf_s *msg, entstate_s *ent);

// Input buttons and movement commands (cl_input.cpp). A button is held by
// up to two keys; "+name key time" and "-name key time" drive it.
struct input_button_s {
    int      down[2];   // the keys holding it; 0 free, -1 typed at the console
    unsigned downtime;  // sys_frame_time when it went down
    int      msec;      // held since last read, no longer held
    int      state;     // 1 held, 2 went down, 4 went up since last read
};
extern input_button_s in_klook, in_left, in_right, in_forward, in_back, in_lookup, in_lookdown, in_moveleft,
    in_moveright, in_strafe, in_speed, in_up, in_down, in_attack, in_defend, in_action, in_creep, in_autoaim,
    in_lookaround, in_quickturn, in_inventory;
extern short   input_pm_flags;     // the player state's movement and water flags
extern short   input_w_flags;      // the player state's water flags:
constexpr int  SWIM_UNDER = 0x08;  // swimming below the surface
extern float   input_quickturnDurn;
extern float   input_quickturnRate;
extern int     Autoaiming;
extern cvar_s *cl_nodelta;

void KeyDown(input_button_s *b);
void KeyUp(input_button_s *b);
// The part of this input frame the button was down, 0..1; takes its edges.
float     CL_KeyState(input_button_s *b);
usercmd_s CL_CreateCmd();
void      IN_CenterView();
void      CL_InitInput();
// Builds this frame's command and, when active, sends the newest three.
void CL_SendCmd();

// Input glue (in_glue.cpp): the devices' modes through the video context's
// driver, and mouse and joystick motion turned into turning and moves.
struct in_driver_s {
    int (*SetDevice)(const char *device, const char *mode);  // 0: refused
    void (*PumpEvents)();
};
extern in_driver_s in_driver;       // filled by the video context, empty without one
extern unsigned    sys_frame_time;  // the input clock, stamped by IN_GetInput
void               IN_Init();
void               IN_Shutdown();
void               IN_Commands();
void               IN_Frame();
void               IN_GetInput();
void               IN_Move(usercmd_s *cmd);
void               IN_Activate(int state);
bool               IN_AppActive();  // false while the window is minimised
int                IN_SetDevice(const char *device, const char *mode);
void               Motion_Event(int dx, int dy, int a, int b, int c, int d, int e, int f, unsigned time);
void               JoyAxis_Event(int axis, float value, unsigned time);

// The frame and its parts (cl_main.cpp).
float HandleDesired(float frametime);
void  CL_ClearState();
void  CL_ClearMapVariants();
void  CL_SendCommand();

// Commands, variables and configuration files (cl_cmds.cpp).
void CL_InitLocal();
void CL_FixCvarCheats();
void CL_WriteConfiguration();
void CL_SaveNamedCfg(const char *name);

// Connection (cl_connect.cpp).
void              CL_CheckForResend();
void              CL_SendConnectPacket();
void              CL_ReadPackets();
void              CL_Disconnect();
[[noreturn]] void CL_DisconnectCommon();
void              CL_Connect_f();
void              CL_Reconnect_f();
void              CL_Changing_f();
void              CL_Rcon_f();
void              CL_Packet_f();
void              CL_PingServers_f();

// Demo recording (cl_demo.cpp): "record <name>" writes
// <userdir>/demos/<name>.vqd from the next uncompressed snapshot until "stop",
// a disconnect or a map change.
void CL_Record_f();
void CL_Stop_f();
// Appends the server message just parsed (net_message) while recording.
void CL_WriteDemoMessage();
void CL_StartDemo();

// Server messages (cl_parse.cpp).
void CL_ParseServerMessage();
void CL_LoadClientinfo(clientinfo_s *ci, const char *s, int slot);
// Stuffed text: runs only what the protocol needs; returns the lines refused.
int CL_StuffText(const char *text);

// Precache and downloads (cl_download.cpp): the walk over the files the
// level needs, asking the server for the missing ones.
void CL_RequestNextDownload();
// 1 when the file is present or its name is refused, 0 when it is missing
// (and then asked for).
int  CL_CheckOrDownloadFile(const char *name);
void CL_RegisterSounds();

// Message-string tables (cl_strings.cpp). Numbers use their low 13 bits.
void        CL_LoadStrings();
void        CL_FreeMessages();
const char *CL_GetGameString(unsigned n);
const char *CL_GetGameWav(unsigned n);
const char *CL_GetLevelString(unsigned n);
const char *CL_GetLevelWav(unsigned n);
// Fills a table of 1001 entries from a text image ended by a zero byte;
// exposed for the tests.
struct msgstring_s {
    const char *text;
    const char *wav;
};
constexpr int MAX_MESSAGESTRINGS = 1000;
void          SetupStrings(char *image, msgstring_s *table, int size);

// Keys and bindings (keys.cpp).
constexpr int K_MAX_KEYS = 256;
enum {
    K_TAB = 9,
    K_ENTER = 13,
    K_ESCAPE = 27,
    K_SPACE = 32,
    K_BACKSPACE = 127,
    K_UPARROW = 128,
    K_DOWNARROW,
    K_LEFTARROW,
    K_RIGHTARROW,
    K_ALT,
    K_CTRL,
    K_SHIFT,
    K_F1,
    K_F2,
    K_F3,
    K_F4,
    K_F5,
    K_F6,
    K_F7,
    K_F8,
    K_F9,
    K_F10,
    K_F11,
    K_F12,
    K_INS,
    K_DEL,
    K_PGDN,
    K_PGUP,
    K_HOME,
    K_END,
    K_KP_HOME = 160,
    K_KP_UPARROW,
    K_KP_PGUP,
    K_KP_LEFTARROW,
    K_KP_5,
    K_KP_RIGHTARROW,
    K_KP_END,
    K_KP_DOWNARROW,
    K_KP_PGDN,
    K_KP_ENTER,
    K_KP_INS,
    K_KP_DEL,
    K_KP_SLASH,
    K_KP_MINUS,
    K_KP_PLUS,
    K_KP_NUMLOCK,
    K_MOUSE1 = 200,
    K_MOUSE2,
    K_MOUSE3,
    K_MWHEELDOWN = 249,
    K_MWHEELUP = 250,
    K_PAUSE = 255,
};
extern char    *keybindings[K_MAX_KEYS];
extern char    *keybindings_double[K_MAX_KEYS];
extern char    *keybindings_command[K_MAX_KEYS];
extern qboolean keydown[K_MAX_KEYS];
extern int      anykeydown;
extern qboolean cmd_down;  // "+command" is held
extern int      key_waiting;
extern char     key_lines[32][256];
extern int      edit_line;
extern int      key_linepos;
extern char     chat_buffer[256];
extern qboolean chat_team;

void        Key_Event(int key, qboolean down, unsigned time);
void        Key_ClearStates();
int         Key_StringToKeynum(const char *str);
const char *Key_KeynumToString(int keynum);
void        Key_SetBinding(int keynum, const char *binding);
void        Key_SetBinding_Double(int keynum, const char *binding);
void        Key_SetDoubleBinding(int keynum, const char *binding);
void        Key_SetBinding_Command(int keynum, const char *binding);
void        Key_WriteBindings(FILE *f);
void        Key_WriteBindings_Double(FILE *f);

// The screen's centre print and the console and menu entries the client
// calls (cl_screen.cpp).
struct centreprint_s {
    char text[1024];
    int  colour;
    int  mode;   // 0 middle, 1 caption
    int  count;  // centre prints so far
};
extern centreprint_s scr_centre;
void                 SCR_CenterPrint(const char *text, int colour, int mode);
void                 SCR_ObituaryPrint(const char *text, int slot1, int slot2, int colour);
void                 SCR_UpdateScreen();
void                 Con_ToggleConsole_f();
void                 M_Menu_Main_f();
void                 M_Keydown(int key);
void                 M_ForceMenuOff();

// Cinematic levels (cl_cin.cpp): a film the server names, shown full screen.
void SCR_PlayCinematic(const char *name);
void SCR_RunCinematic();
int  SCR_DrawCinematic();  // 1 while a film plays
void SCR_FinishCinematic();
void SCR_StopCinematic();
int  SCR_CinematicStarted();  // real time of the start
// A film name from outside: a bare name of a file in video/.
bool CL_CinematicNameAllowed(const char *name);
void CL_InitCinematics();

// The client-effects library (cl_fx.cpp).
#include "qcommon/resourcemanager.h"
struct fx_export_s;
struct fx_import_s;
extern fx_export_s       fxe;
extern qboolean          fxlib_active;
extern qboolean          fx_mod_reg;
extern ResourceManager_s cl_FXBufMngr;
qboolean                 CL_Loadfx(const char *name);
// Takes the library from its entry (CL_Loadfx finds the entry by name).
qboolean CL_LoadfxEntry(fx_export_s (*entry)(fx_import_s imports), const char *name);
void     CL_FreefxLib();
void     CL_SetFXRefImports();
void     RegisterClientEffects();
void    *FX_RegisterModel(const char *name);
qboolean CL_SameEffectsLibrary(const char *server_string);
// The library's parameter reader: from the message for a null owner or an
// effect with owner bits, else from the owner's buffer (the predicted one
// while cl_effectpredict is set), whose position it moves on.
int CL_ReadEffect(void *owner, int flags, const char *format, ...);

// What prediction hands the effects library about the local player, and the
// predicted effects shown ahead of the server's copies.
extern predictinfo_s    cl_predresults;  // filled by prediction (cl_pred.cpp)
extern float            PlayerAlpha;
extern rentity_s       *PlayerEntPtr;
extern int              cl_effectpredict;
extern float            EffectEventIdTimeArray[MAX_FX_EVENT_IDS];
extern effects_buffer_s clientPredEffects;
