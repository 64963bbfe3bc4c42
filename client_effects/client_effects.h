// The client-effects library's header for the client. Its import and export
// tables are the engine's (qcommon/fx_api.h), since the engine reads the
// library's version text; what only the library needs stays here.
#pragma once

#include "qcommon/fx_api.h"
