// CD audio: music from a disc's audio tracks, driven through the drive layer
// of cd_drive.cpp. Track numbers come from servers and the console, so every
// one is checked against the remapping table and the disc before use.
#include "cd_local.h"

#include "tarn.h"
#include "qcommon/qcommon.h"

#include <cstdlib>
#include <ctime>

namespace {

// Keeps one record of the drive, the disc's track range and the play state, and turns play, pause
// and volume requests into calls on a replaceable drive table. CDA_Init must come first, since it
// picks the drive and fills the remapping table; until then, and after CDA_Shutdown, requests find
// no drive and return. A request goes from CDA_Play or the cd command through the remapping table
// to PlayDiscTrack, which starts the drive and marks the track as playing. CDA_Update has to be
// called regularly: it applies volume changes, notices that a track has ended and restarts a
// looping one.
constexpr int CD_MAX_TRACKS = 100;  // remapping entries 0 to 99

struct cdstate_s {
    const cddrive_s *drive;  // the open drive, or none
    // valid means the disc's table of contents was read and cd.maxtrack can be relied on. It stays
    // set until an eject or a new read, so a successful read serves all later plays.
    bool             initialized, enabled, valid;
    // playing and wasplaying drive the state changes: CDA_Pause moves the first into the second,
    // and CDA_Resume does nothing unless wasplaying is set.
    bool             playing, wasplaying, looping;
    // playtrack is the number on the disc, after remapping, so it must not go through the
    // remapping table a second time.
    int              playtrack, maxtrack;
    int              remap[CD_MAX_TRACKS];
    float            cdvolume;  // the last applied volume
    long             lastchk;   // whole seconds of the next status poll
};

cdstate_s        cd;
// Kept outside cd because CDA_Init clears that whole record, and a drive chosen beforehand has to
// survive this.
const cddrive_s *cd_first_drive = &cd_linux_drive;
cvar_s          *cd_volume;
cvar_s          *cd_dev;

long SystemSeconds() { return long(time(nullptr)); }
long (*cd_seconds)() = SystemSeconds;

// CDA_Play, CDA_Stop, CDA_Pause, CDA_Resume and CDA_Update all test this first, so a null drive is
// not dereferenced there and "cd off" silences them together.
bool Usable() { return cd.drive && cd.enabled; }

void IdentityRemap()
{
    for (int i = 0; i < CD_MAX_TRACKS; i++)
        cd.remap[i] = i;
}

void ReadToc()
{
    // Cleared before asking the drive, so a failure on either path below leaves the disc marked as
    // absent instead of keeping the previous disc's range.
    cd.valid = false;
    int first = 0, last = 0;
    if (cd.drive->ReadTocHeader(&first, &last)) {
        Com_DPrintf("ioctl cdromreadtochdr failed\n");
        return;
    }
    if (first == 0) {
        Com_DPrintf("CDA: no music tracks\n");
        return;
    }
    cd.valid = true;
    // Limits the range to 99, the highest index of the remapping table, whatever the drive
    // reports.
    cd.maxtrack = last < CD_MAX_TRACKS - 1 ? last : CD_MAX_TRACKS - 1;
}

// Plays a track of the disc itself (already remapped).
void PlayDiscTrack(int track, bool looping)
{
    // The remapping table can hold any number typed at the console, so its result is checked here
    // again. With 12 tracks on the disc, a remap of 3 to 40 is accepted by the table and refused
    // at this point.
    if (track < 1 || track > cd.maxtrack) {
        Com_DPrintf("CDA: Bad track number %u.\n", unsigned(track));
        return;
    }
    bool is_data = false;
    if (cd.drive->ReadTocEntry(track, &is_data)) {
        Com_DPrintf("ioctl cdromreadtocentry failed\n");
        return;
    }
    if (is_data) {
        Com_Printf("CDA: track %i is not audio\n", track);
        return;
    }
    // A request for the track already playing returns without restarting it, and also leaves the
    // looping flag as it was. A different track stops the current one first.
    if (cd.playing) {
        if (cd.playtrack == track)
            return;
        CDA_Stop();
    }
    if (cd.drive->PlayTrack(track)) {
        Com_DPrintf("ioctl cdromplaytrkind failed\n");
        return;
    }
    if (cd.drive->Resume())
        Com_DPrintf("ioctl cdromresume failed\n");
    cd.looping = looping;
    cd.playtrack = track;
    cd.playing = true;
    // At volume 0 the track is started and paused at once. This sets wasplaying, so raising the
    // volume later lets CDA_Resume continue it.
    if (cd_volume && cd_volume->value == 0)
        CDA_Pause();
}

void CD_f()
{
    // The drive test matters because CDA_Shutdown clears cd.drive but does not remove the command.
    if (Cmd_Argc() < 2 || !cd.drive)
        return;
    const char *command = Cmd_Argv(1);

    if (!Q_stricmp(command, "on")) {
        cd.enabled = true;
        return;
    }
    if (!Q_stricmp(command, "off")) {
        // The stop must come before enabled is cleared: CDA_Stop returns early when disabled, and
        // the disc would play on.
        if (cd.playing)
            CDA_Stop();
        cd.enabled = false;
        return;
    }
    if (!Q_stricmp(command, "reset")) {
        // Enabling comes first for the same reason in reverse, so that CDA_Stop reaches the drive
        // even after "cd off".
        cd.enabled = true;
        if (cd.playing)
            CDA_Stop();
        IdentityRemap();
        ReadToc();
        return;
    }
    if (!Q_stricmp(command, "remap")) {
        int given = Cmd_Argc() - 2;
        if (given <= 0) {
            for (int n = 1; n < CD_MAX_TRACKS; n++)
                if (cd.remap[n] != n)
                    Com_Printf("  %u -> %u\n", unsigned(n), unsigned(cd.remap[n]));
            return;
        }
        // The arguments fill the table from track 1 upward. "cd remap 5 6" has four arguments, so
        // given is 2, entry 1 becomes 5 and entry 2 becomes 6; the others keep their values.
        // Arguments beyond entry 99 are ignored.
        for (int n = 1; n <= given && n < CD_MAX_TRACKS; n++)
            cd.remap[n] = atoi(Cmd_Argv(n + 1));
        return;
    }
    if (!Q_stricmp(command, "close")) {
        if (cd.drive->CloseTray())
            Com_DPrintf("ioctl cdromclosetray failed\n");
        return;
    }

    // The words above work with an empty drive; those below need a disc, so the table of contents
    // is tried once more in case one was put in since the last read.
    if (!cd.valid) {
        ReadToc();
        if (!cd.valid) {
            Com_Printf("No CD in player.\n");
            return;
        }
    }
    if (!Q_stricmp(command, "play")) {
        // The mask keeps the low eight bits, so 300 becomes 44 and is played as 44, while -1
        // becomes 255 and CDA_Play refuses it.
        CDA_Play(atoi(Cmd_Argv(2)) & 0xFF, false);
    } else if (!Q_stricmp(command, "loop")) {
        CDA_Play(atoi(Cmd_Argv(2)) & 0xFF, true);
    } else if (!Q_stricmp(command, "stop")) {
        CDA_Stop();
    } else if (!Q_stricmp(command, "pause")) {
        CDA_Pause();
    } else if (!Q_stricmp(command, "resume")) {
        CDA_Resume();
    } else if (!Q_stricmp(command, "eject")) {
        if (cd.playing)
            CDA_Stop();
        if (cd.drive->Eject())
            Com_DPrintf("ioctl cdromeject failed\n");
        // Forces a fresh read before the next play, since another disc may be in the tray by then.
        cd.valid = false;
    } else if (!Q_stricmp(command, "info")) {
        Com_Printf("%u tracks\n", unsigned(cd.maxtrack));
        if (cd.playing)
            Com_Printf("Currently %s track %u\n", cd.looping ? "looping" : "playing", unsigned(cd.playtrack));
        else if (cd.wasplaying)
            Com_Printf("Paused %s track %u\n", cd.looping ? "looping" : "playing", unsigned(cd.playtrack));
        Com_Printf("Volume is %f\n", cd.cdvolume);
    }
}

}  // namespace

// Takes effect at the next CDA_Init; a drive already open stays in use. Null brings back the Linux
// drive.
void CDA_SetDrive(const cddrive_s *drive) { cd_first_drive = drive ? drive : &cd_linux_drive; }
void CDA_SetClock(long (*seconds)()) { cd_seconds = seconds ? seconds : SystemSeconds; }

int CDA_Init()
{
    // Leaving here registers no command and leaves initialized as it was. On a first call cd.drive
    // is still null, so later play requests are ignored.
    if (Sys_IgnoreCD() || Cvar_Get("nocdaudio", "0", CVAR_NOSET)->value ||
        Cvar_Get("cd_nocd", "0", CVAR_ARCHIVE)->value)
        return -1;

    cd_volume = Cvar_Get("cd_volume", "1", CVAR_ARCHIVE);
    const char *device = Sys_GetDeviceForCD();
    cd_dev = Cvar_Get("cd_dev", device && device[0] ? device : "/dev/cdrom", CVAR_ARCHIVE);

    // The cleared record has cdvolume 0, so with a non-zero cd_volume the first CDA_Update sees a
    // difference and applies it.
    cd = cdstate_s{};
    int err = cd_first_drive->Open(cd_dev->string);
    tarn_releaseroot();
    int result = 0;
    if (err) {
        Com_Printf("CDA_Init: open of \"%s\" failed (%i)\n", cd_dev->string, err);
        // Without a drive the music code still answers, with "no disc".
        cd_no_drive.Open(cd_dev->string);
        cd.drive = &cd_no_drive;
        // The return value tells of the failed open, yet setup continues: the record is marked
        // initialized and the cd command is registered.
        result = -1;
    } else {
        cd.drive = cd_first_drive;
    }

    IdentityRemap();
    cd.initialized = true;
    cd.enabled = true;
    ReadToc();
    if (!cd.valid)
        Com_Printf("CDA_Init: No CD in player.\n");

    Cmd_AddCommand("cd", CD_f);
    Com_Printf("CD Audio Initialized\n");
    return result;
}

void CDA_Shutdown()
{
    if (!cd.initialized)
        return;
    // Stopping needs the drive, so it comes before the close. The pointer is cleared afterwards,
    // which makes Usable false for any later request.
    CDA_Stop();
    cd.drive->Close();
    cd.drive = nullptr;
    cd.initialized = false;
}

void CDA_Play(int track, qboolean looping)
{
    if (!Usable())
        return;
    if (!cd.valid) {
        ReadToc();
        if (!cd.valid)
            return;
    }
    // The remapping table has entries 0 to 99 only.
    if (track < 1 || track >= CD_MAX_TRACKS) {
        // Entry 0 of the table exists but is never played, because tracks start at 1.
        Com_DPrintf("CDA: Bad track number %u.\n", unsigned(track));
        return;
    }
    PlayDiscTrack(cd.remap[track], looping);
}

void CDA_Stop()
{
    if (!Usable() || !cd.playing)
        return;
    if (int err = cd.drive->Stop())
        Com_DPrintf("ioctl cdromstop failed (%d)\n", err);
    cd.wasplaying = false;
    cd.playing = false;
}

void CDA_Pause()
{
    if (!Usable() || !cd.playing)
        return;
    if (cd.drive->Pause())
        Com_DPrintf("ioctl cdrompause failed\n");
    cd.wasplaying = cd.playing;
    cd.playing = false;
}

void CDA_Resume()
{
    // A paused track can be resumed only while the disc is still valid, so an eject in between
    // cancels it.
    if (!Usable() || !cd.valid || !cd.wasplaying)
        return;
    if (cd.drive->Resume())
        Com_DPrintf("ioctl cdromresume failed\n");
    cd.playing = true;
}

void CDA_Activate(qboolean active)
{
    if (active)
        CDA_Resume();
    else
        CDA_Pause();
}

void CDA_Update()
{
    if (!Usable())
        return;
    // The volume has two states, 0 and 1. Any difference from the applied value flips the state
    // and writes the result back: going from 1 to 0.5 stores 0 and pauses, and a change away from
    // 0 stores 1 and resumes.
    if (cd_volume && cd_volume->value != cd.cdvolume) {
        if (cd.cdvolume == 0) {
            Cvar_SetValue("cd_volume", 1);
            cd.cdvolume = 1;
            CDA_Resume();
        } else {
            Cvar_SetValue("cd_volume", 0);
            cd.cdvolume = 0;
            CDA_Pause();
        }
    }
    long now = cd_seconds();
    // The comparison is strict: after a poll at second 10, lastchk is 12 and the next poll happens
    // at second 13 or later.
    if (!cd.playing || now <= cd.lastchk)
        return;
    cd.lastchk = now + 2;
    int status = CDSTATUS_OTHER;
    if (cd.drive->AudioStatus(&status)) {
        Com_DPrintf("ioctl cdromsubchnl failed\n");
        cd.playing = false;
        return;
    }
    if (status == CDSTATUS_PLAYING || status == CDSTATUS_PAUSED)
        return;
    // playing must be cleared before the restart, or PlayDiscTrack would take the same track as
    // still playing and return. It is called directly, not through CDA_Play, because playtrack has
    // already been remapped.
    cd.playing = false;
    if (cd.looping)
        PlayDiscTrack(cd.playtrack, true);
}

int  CDAudio_Init() { return CDA_Init(); }
void CDAudio_Shutdown() { CDA_Shutdown(); }
void CDAudio_Update() { CDA_Update(); }
void CDAudio_Play(int track, qboolean looping) { CDA_Play(track, looping); }
void CDAudio_Stop() { CDA_Stop(); }
void CDAudio_LoopEmulated() {}
