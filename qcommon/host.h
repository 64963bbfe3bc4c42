// What the engine's start-up and frame call in the modules above it: the
// server, the client with its console and screen, and the sound module.
// Each module defines its own; include this only to call them from below.
#pragma once

#include "q_shared.h"

// Server
void SV_Init();
void SV_Frame(int msec);
// Milliseconds of frame time until the server has work, at least 1; sets
// `reads_sockets` when a packet on its sockets would be read at once.
int  SV_MsecUntilDue(qboolean *reads_sockets);
void SV_Shutdown(const char *finalmsg, qboolean reconnect);
// Removes a save slot's files; the client's load page wipes a slot it finds broken.
void SV_WipeSavegame(const char *savename);

// Sound module interface
void SND_Load();
void SND_UnLoad();

// Client, console and menus
void Key_Init();
void CL_Init();
void CL_Frame(int msec);
// Milliseconds of frame time until the client's frame gates can open, at least 1.
int               CL_MsecUntilDue();
void              CL_Drop();
void              CL_Shutdown();
[[noreturn]] void CL_Disconnect_f();
void              Con_Print(const char *text);
void              SCR_BeginLoadingPlaque();
void              SCR_EndLoadingPlaque();
void              Cmd_ForwardToServer();
// Adds a value to the client's debug graph.
void SCR_DebugGraph(float value, int color);
