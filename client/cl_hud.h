// What the screen, the parser and the tests call of the HUD layout language,
// the inventory and the chat-ignore list. The layout texts and inventory
// come from the server; these entries check them before use.
#pragma once

#include "client.h"

// The player state the HUD, the console and the inventory read: the current
// frame's once snapshots are kept (cl_screen.cpp until then).
const playerstate_s &CL_CurrentPlayerState();

// Screen (cl_screen.cpp): this frame's dirty rectangle widened to the point.
void SCR_AddDirtyPoint(int x, int y);

// The HUD layout language (cl_layout.cpp): the status-bar program and the
// server's layout, drawn from the player's statistics.
void SCR_DrawStats(const playerstate_s &ps);
void SCR_DrawLayout(const playerstate_s &ps);
void SCR_ExecuteLayoutString(const char *text, const playerstate_s &ps);

// Inventory and chat-ignore list (cl_inven.cpp).
void CL_ParseInventory();
void CL_UpdateInventory(const playerstate_s &ps);
void CL_clear_ignore_array();
void CL_ignore(const char *text, bool flag);
bool CL_IsIgnored(int slot);
// A player-skin configstring changed: a slot left empty frees its flag, so
// that the next player to take it starts unignored.
void CL_IgnoreSlotChanged(int slot);
void CL_ignore_add_f();
void CL_ignore_remove_f();
void CL_ignore_list_f();
