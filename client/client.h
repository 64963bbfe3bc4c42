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

// The client-effects library (cl_fx.cpp).
#include "qcommon/resourcemanager.h"
struct fx_export_s;
struct fx_import_s;
extern fx_export_s       fxe;
extern qboolean          fxlib_active;
extern qboolean          fx_mod_reg;
extern ResourceManager_s cl_FXBufMngr;
qboolean CL_Loadfx(const char *name);
// Takes the library from its entry (CL_Loadfx finds the entry by name).
qboolean CL_LoadfxEntry(fx_export_s (*entry)(fx_import_s imports), const char *name);
void     CL_FreefxLib();
void     CL_SetFXRefImports();
void     RegisterClientEffects();
void    *FX_RegisterModel(const char *name);
qboolean CL_SameEffectsLibrary(const char *server_string);
