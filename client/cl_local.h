// What the client's files share among themselves: the client's console
// variables and the renderer and sound tables. Not for other modules.
#pragma once

#include "client.h"
#include "ref.h"
#include "sound.h"

#include "qcommon/protocol.h"

#include <string_view>
#include <vector>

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

// The centre print's lines as drawn (cl_screen.cpp): each line break starts a
// line, and a line wider than `columns` breaks at its last space that fits,
// or at `columns` inside a longer word. The views point into `text`.
std::vector<std::string_view> SCR_CentreLines(std::string_view text, int columns);
// Draws the centre print while its time lasts; once a frame.
void SCR_CheckDrawCenterString();

#include "cl_hud.h"  // the HUD layout, inventory and ignore list
