// The CD drive layer: the Linux CD-ROM control requests on an open device,
// and a stand-in for machines without a drive that reports no disc. Neither
// decides anything; the music code in cd_linux.cpp reads their answers.
#include "cd_local.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int cd_fd = -1;

int Request(unsigned long request, void *arg)
{
    // Before opening, after closing or after a failed open, requests end here with ENODEV.
    if (cd_fd < 0)
        return ENODEV;
    return ioctl(cd_fd, request, arg) < 0 ? errno : 0;
}

int LinuxOpen(const char *device)
{
    // O_NONBLOCK lets the device open even when no disc is in it.
    cd_fd = open(device, O_RDONLY | O_NONBLOCK);
    return cd_fd < 0 ? errno : 0;
}

void LinuxClose()
{
    if (cd_fd >= 0)
        close(cd_fd);
    // Resetting the descriptor makes a second close harmless.
    cd_fd = -1;
}

int LinuxReadTocHeader(int *first, int *last)
{
    // Zeroed so that a request refused before reaching the drive reports tracks 0 to 0.
    cdrom_tochdr hdr{};
    int          err = Request(CDROMREADTOCHDR, &hdr);
    *first = hdr.cdth_trk0;
    *last = hdr.cdth_trk1;
    return err;
}

int LinuxReadTocEntry(int track, bool *is_data)
{
    cdrom_tocentry entry{};
    entry.cdte_track = static_cast<unsigned char>(track);
    entry.cdte_format = CDROM_MSF;
    int err = Request(CDROMREADTOCENTRY, &entry);
    *is_data = (entry.cdte_ctrl & CDROM_DATA_TRACK) != 0;
    return err;
}

int LinuxPlayTrack(int track)
{
    // Start and end name the same track, and indexes 1 to 99 cover all of it, so play stops at its
    // end.
    cdrom_ti ti{};
    ti.cdti_trk0 = static_cast<unsigned char>(track);
    ti.cdti_ind0 = 1;
    ti.cdti_trk1 = static_cast<unsigned char>(track);
    ti.cdti_ind1 = 99;
    return Request(CDROMPLAYTRKIND, &ti);
}

int LinuxResume() { return Request(CDROMRESUME, nullptr); }
int LinuxPause() { return Request(CDROMPAUSE, nullptr); }
int LinuxStop() { return Request(CDROMSTOP, nullptr); }
int LinuxEject() { return Request(CDROMEJECT, nullptr); }
int LinuxCloseTray() { return Request(CDROMCLOSETRAY, nullptr); }

int LinuxAudioStatus(int *status)
{
    // Every state other than playing or paused, including finished and failed, is reported as
    // CDSTATUS_OTHER.
    cdrom_subchnl sub{};
    sub.cdsc_format = CDROM_MSF;
    int err = Request(CDROMSUBCHNL, &sub);
    if (sub.cdsc_audiostatus == CDROM_AUDIO_PLAY)
        *status = CDSTATUS_PLAYING;
    else if (sub.cdsc_audiostatus == CDROM_AUDIO_PAUSED)
        *status = CDSTATUS_PAUSED;
    else
        *status = CDSTATUS_OTHER;
    return err;
}

// No drive: it opens, and every request about a disc fails.
int  NoOpen(const char *) { return 0; }
void NoClose() {}
int  NoTocHeader(int *first, int *last)
{
    *first = *last = 0;
    return ENOMEDIUM;
}
int NoTocEntry(int, bool *is_data)
{
    *is_data = false;
    return ENOMEDIUM;
}
int NoPlay(int) { return ENOMEDIUM; }
int NoRequest() { return ENOMEDIUM; }
int NoStatus(int *status)
{
    *status = CDSTATUS_OTHER;
    return ENOMEDIUM;
}

}  // namespace

// Entries are matched by position, so their order must follow the fields of cddrive_s.
const cddrive_s cd_linux_drive = {LinuxOpen,        LinuxClose,  LinuxReadTocHeader, LinuxReadTocEntry,
                                  LinuxPlayTrack,   LinuxResume, LinuxPause,         LinuxStop,
                                  LinuxAudioStatus, LinuxEject,  LinuxCloseTray};

const cddrive_s cd_no_drive = {NoOpen,    NoClose,   NoTocHeader, NoTocEntry, NoPlay,   NoRequest,
                               NoRequest, NoRequest, NoStatus,    NoRequest,  NoRequest};
