// The server's operator commands, registered at start-up; they arrive with
// the operator-command code.
#include "server.h"

void SV_InitOperatorCommands() {}
