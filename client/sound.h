// The engine's sound calls. Each goes through the sound module's export
// table and does nothing while the table is empty (sound off, or the module
// incomplete), so callers never test for a module. The client keeps the
// snd_cl* records below current; the module reads them and nothing else of it.
#pragma once

#include "qcommon/snd_api.h"

// Filled by the client: its frame, precache list and configstrings.
extern snd_clstate_s  snd_cl;
extern snd_clstatic_s snd_cls;
// The client's current entity states by number, and its parsed-entity ring;
// none until the client sets them.
extern const entstate_s *snd_cl_entities;
extern const entstate_s *snd_cl_parse_entities;
// Where an entity's sound comes from; none: its current state's origin.
extern void (*snd_cl_entity_origin)(int ent, vec3_t origin);

// The module's table as the engine keeps it; all empty until SND_Load.
extern sound_export_s snd_export;

void SND_Load();
// Takes the module from its entry (SND_Load uses the built-in one).
void SND_LoadEntry(sound_export_s (*entry)(sound_import_s imports));
void SND_UnLoad();
void SND_Freelib();

void   S_Init();
void   S_Shutdown();
int    S_StartSound(const vec3_t origin, int entnum, int entchannel, sfx_s *sfx, float fvol, int attenuation,
                    float timeofs);
void   S_StopAllSounds_Sounding();
void   S_StartLocalSound(const char *name);
void   S_StopAllSounds();
void   S_Update(const vec3_t origin, const vec3_t forward, const vec3_t right, const vec3_t up);
void   S_Activate(qboolean active);
void   S_BeginRegistration();
sfx_s *S_RegisterSound(const char *name);
void   S_EndRegistration();
sfx_s *S_FindName(const char *name, qboolean create);
void   S_A3D_ExportRenderGeom(void *data);
void   SNDEAX_SetEnvironment(int preset);
void   SNDEAX_SetEnvironmentLevel(int level);
void   S_RawSamples(int frames, int rate, int width, int channels, const byte *data);
