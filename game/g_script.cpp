// What the frame needs of the scripted scenes; no scripts run until the
// script system arrives.
#include "g_local.h"

void ProcessScripts() {}

void ShutdownScripts(qboolean complete) {}
