// The built-in software renderer: its one entry. The client calls it when
// "vid_ref" names "soft" and then reaches everything through the export table.
#pragma once

#include "qcommon/ref_api.h"

#include <cstdint>
#include <span>

ref_export_s RSW_GetRefAPI(ref_import_s imports);

// Where a playing film's sound goes (the mixer's stream): frames, rate, bytes
// per sample, channels, the samples. None: the sound is taken and dropped.
using cinematic_sound_f = void (*)(int frames, int rate, int width, int channels, const byte *data);
void RSW_SetCinematicSound(cinematic_sound_f sound);

// Whether a film's MPEG-1 system stream is whole enough to hand to the MPEG
// library; when not, `why` (if given) names what is wrong.
bool RSW_CheckFilm(std::span<const uint8_t> film, const char **why);
