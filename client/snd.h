// The sound module as the client reaches it: one table of entries, empty
// until a sound module loads, so that every call is safe without one.
#pragma once

#include "qcommon/q_shared.h"

struct snd_export_s {
    void *(*RegisterSound)(const char *name);
    void (*StartSound)(const vec3_t origin, int entnum, int entchannel, void *sfx, float volume, float attenuation,
                       float timeofs);
    void (*StartLocalSound)(const char *name);
    void (*StopAllSounds)();
};

extern snd_export_s se;

void *S_RegisterSound(const char *name);
void  S_StartSound(const vec3_t origin, int entnum, int entchannel, void *sfx, float volume, float attenuation,
                   float timeofs);
void  S_StartLocalSound(const char *name);
void  S_StopAllSounds();
