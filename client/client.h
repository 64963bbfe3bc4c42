// The client's state as the engine and other modules see it.
#pragma once

#include "qcommon/qcommon.h"

enum connstate_t {
    ca_uninitialized,
    ca_disconnected,
    ca_connecting,
    ca_connected,
    ca_active
};

struct client_static_s {
    connstate_t state;
    float       disable_screen;  // non-zero while the loading plaque is up
    int         disable_servercount;
    int         framecount;
};

extern client_static_s cls;

// Key binding table
constexpr int K_MAX_KEYS = 256;
extern char *keybindings[K_MAX_KEYS];
void Key_WriteBindings(FILE *f);
