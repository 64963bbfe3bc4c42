// Modules found by name in the program: the player-animation library and the
// effects library's identification (their tables are player_api.h, fx_api.h).
// Include it to load the player library (P_Load) and reach its exports (pxe).
#pragma once

struct player_export_s;
extern player_export_s pxe;                             // empty until P_Load
extern char            server_side_client_string[200];  // the effects library's version text

void P_Load(const char *name);
void P_Freelib();
void GetCFXCheckSum();
