// The player-animation library's header for the game and the server. Its
// import and export tables are the engine's (qcommon/player_api.h), since
// the engine loads the library; what only the library needs stays here.
#pragma once

#include "qcommon/player_api.h"
