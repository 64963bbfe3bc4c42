// The engine's side of the sound module.
#include "qcommon/host.h"

void SND_Load() {}

void SND_UnLoad() {}
