// CD audio over a drive layer: a table of the drive requests the music code
// makes, one backed by the Linux CD-ROM ioctls and one for "no drive" that
// reports no disc. Tests put a drive of their own in.
#pragma once

#include "cdaudio.h"

enum { CDSTATUS_PLAYING = 0, CDSTATUS_PAUSED = 1, CDSTATUS_OTHER = 2 };

// Each request returns 0 on success, else a system error number.
struct cddrive_s {
    int (*Open)(const char *device);
    void (*Close)();
    int (*ReadTocHeader)(int *first_track, int *last_track);
    int (*ReadTocEntry)(int track, bool *is_data);
    int (*PlayTrack)(int track);  // index 1 to 99 of that one track
    int (*Resume)();
    int (*Pause)();
    int (*Stop)();
    int (*AudioStatus)(int *status);  // CDSTATUS_*
    int (*Eject)();
    int (*CloseTray)();
};

extern const cddrive_s cd_linux_drive;
extern const cddrive_s cd_no_drive;

// The drive CDA_Init tries first (the Linux one unless a test set another),
// and the clock in whole seconds that paces the status polls.
void CDA_SetDrive(const cddrive_s *drive);
void CDA_SetClock(long (*seconds)());

int  CDA_Init();
void CDA_Shutdown();
void CDA_Update();
void CDA_Play(int track, qboolean looping);
void CDA_Stop();
void CDA_Pause();
void CDA_Resume();
void CDA_Activate(qboolean active);
