// What the frame needs of the scripted scenes; here no scripts run.
#include "g_local.h"

void ProcessScripts() {}

void ShutdownScripts(qboolean complete) {}
