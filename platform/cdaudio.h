// CD audio as the client and the file system call it: music from a disc's
// audio tracks. Every call is safe without a drive or a disc.
#pragma once

#include "qcommon/q_shared.h"

int  CDAudio_Init();
void CDAudio_Shutdown();
void CDAudio_Update();
// Tracks are 1 to 99; anything else (a server may name any number) is refused.
void CDAudio_Play(int track, qboolean looping);
void CDAudio_Stop();
void CDAudio_LoopEmulated();
