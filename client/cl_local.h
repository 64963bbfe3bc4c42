// What the client's files share among themselves: the wire opcodes as the
// client reads them, the client's console variables and the renderer and
// sound tables. Not for other modules.
#pragma once

#include "client.h"
#include "ref.h"
#include "sound.h"

// Server-to-client opcodes.
enum {
    svc_bad = 0,
    svc_layout,
    svc_inventory,
    svc_client_effect,
    svc_nop,
    svc_disconnect,
    svc_reconnect,
    svc_sound,
    svc_print,
    svc_gamemsg_print,
    svc_stufftext,
    svc_serverdata,
    svc_configstring,
    svc_spawnbaseline,
    svc_centerprint,
    svc_gamemsg_centerprint,
    svc_gamemsgvar_centerprint,
    svc_levelmsg_centerprint,
    svc_captionprint,
    svc_obituary,
    svc_download,
    svc_playerinfo,
    svc_packetentities,
    svc_deltapacketentities,
    svc_frame,
    svc_removeentities,
    svc_changeCDtrack,
    svc_framenum,
    svc_demo_client_effect,
    svc_special_client_effect,
    svc_gamemsgdual_centerprint,
    svc_nameprint,
    svc_count
};

// Client-to-server opcodes.
enum { clc_bad = 0, clc_nop = 1, clc_move = 2, clc_userinfo = 3, clc_stringcmd = 4, clc_reset_persistent = 5 };

extern cvar_s *cl_maxfps, *cl_minfps, *cl_frametime, *cl_timeout, *cl_shownet, *cl_predict, *cl_predict_local,
    *cl_predict_remote, *cl_noskins, *cl_showcaptions, *no_middle_text, *timedemo, *paused, *freezeworldset,
    *sc_framerate, *rcon_client_password, *rcon_address, *doubletap_speed, *colour_obituary, *colour_chat,
    *colour_teamchat, *colour_level, *colour_game;

// Whether start-up reached the client, on a dedicated server too; until then
// the user's configuration stays as it is.
bool CL_Started();

// Queues a string command for the server on the reliable channel.
void CL_AddReliableCommand(const char *text);
// The server named by cls.servername, with the default port applied.
bool CL_ServerAddress(netaddr_s *adr);

// Snapshots (cl_frame.cpp): the handler of the frame opcode.
void CL_ParseFrame();
// Entity deltas (cl_ents.cpp): the header bits and number, then the fields.
int  CL_ParseEntityBits(byte bits[5]);
void CL_ParseDelta(const entstate_s *from, entstate_s *to, int number, const byte bits[5]);
// A blank entity state: zero, with no skeleton.
entstate_s CL_BlankEntityState();

// "precache" from the server, and the download blocks (cl_download.cpp).
void CL_Precache_f();
void CL_ParseDownload();

// Whether the text is a bare folder or file name: no separators, no climbing,
// nothing the command line would split or quote.
bool CL_BareName(const char *s);

#include "cl_hud.h"  // the HUD layout, inventory and ignore list
