// The engine's side of the sound module: its table and the calls that go
// through it. No sound module exists yet, so the table stays empty.
#include "qcommon/qcommon.h"
#include "snd.h"

snd_export_s se;

void SND_Load() {}

void SND_UnLoad() { se = snd_export_s{}; }

void *S_RegisterSound(const char *name) { return se.RegisterSound ? se.RegisterSound(name) : nullptr; }

void S_StartSound(const vec3_t origin, int entnum, int entchannel, void *sfx, float volume, float attenuation,
                  float timeofs)
{
    if (se.StartSound)
        se.StartSound(origin, entnum, entchannel, sfx, volume, attenuation, timeofs);
}

void S_StartLocalSound(const char *name)
{
    if (se.StartLocalSound)
        se.StartLocalSound(name);
}

void S_StopAllSounds()
{
    if (se.StopAllSounds)
        se.StopAllSounds();
}
