// CD audio over a fake drive: which requests reach the drive for each play,
// stop, volume change and console command, and what is printed.
#include "platform/cd_local.h"
#include "support/engine_fixture.h"

#include <cerrno>
#include <string>

namespace {

// A drive with a disc of audio tracks; each request is written to a log.
struct fakedrive_s {
    // While this is false the table of contents reports zero tracks and fails with ENOMEDIUM, as
    // for an empty tray.
    bool        disc = true;
    int         last = 5;
    int         data_track = -1;  // a track that holds data, not music
    int         status = CDSTATUS_PLAYING;
    // The request is logged even when it fails, so a test can tell a refused track (empty log)
    // from a failed one.
    int         fail_play = 0;  // error number PlayTrack answers
    int         open_error = 0;
    std::string log;
} fake;

// Opening leaves no trace in the log, and the device path is ignored.
int  FakeOpen(const char *) { return fake.open_error; }
void FakeClose() { fake.log += "close "; }
int  FakeToc(int *first, int *last)
{
    fake.log += "toc ";
    *first = fake.disc ? 1 : 0;
    *last = fake.disc ? fake.last : 0;
    return fake.disc ? 0 : ENOMEDIUM;
}
// Not logged, so the expected strings never show the data track check that comes before a play.
int FakeEntry(int track, bool *is_data)
{
    *is_data = track == fake.data_track;
    return 0;
}
int FakePlay(int track)
{
    fake.log += "play" + std::to_string(track) + " ";
    return fake.fail_play;
}
int FakeResume()
{
    fake.log += "resume ";
    return 0;
}
int FakePause()
{
    fake.log += "pause ";
    return 0;
}
int FakeStop()
{
    fake.log += "stop ";
    return 0;
}
int FakeStatus(int *status)
{
    fake.log += "status ";
    *status = fake.status;
    return 0;
}
int FakeEject()
{
    fake.log += "eject ";
    return 0;
}
int FakeCloseTray()
{
    fake.log += "closetray ";
    return 0;
}

// The entries are matched by position, so their order must follow the members of cddrive_s.
const cddrive_s fake_drive = {FakeOpen,  FakeClose, FakeToc,    FakeEntry, FakePlay,     FakeResume,
                              FakePause, FakeStop,  FakeStatus, FakeEject, FakeCloseTray};

// Moved by hand, so that tests of the polling interval need not wait.
long fake_seconds = 1000;
long FakeSeconds() { return fake_seconds; }

class CDAudio : public nvtest::EngineTest {
protected:
    // Drive and clock are installed before CDA_Init, which already opens the drive. The log is
    // cleared last, so each test sees only the requests it causes itself.
    void StartCD(std::vector<std::string> extra = {})
    {
        StartEngine(extra);
        CDA_SetDrive(&fake_drive);
        CDA_SetClock(FakeSeconds);
        nvtest::Capture cap;
        init_result = CDA_Init();
        init_printed = cap.Text();
        CDA_Update();  // takes up the volume
        fake.log.clear();
    }

    // The drive requests made by the text, and what it printed.
    std::string Requests(const std::string &text)
    {
        fake.log.clear();
        // The printed text is kept aside because the return value is the log; tests that need both
        // read last_printed afterwards.
        last_printed = Run(text);
        return fake.log;
    }

    int         init_result = 0;
    std::string init_printed, last_printed;
};

TEST_F(CDAudio, WithCdNocdTheCdCommandNeverExists)
{
    StartEngine({"+set", "cd_nocd", "1"});
    CDA_SetDrive(&fake_drive);
    EXPECT_EQ(CDA_Init(), -1);
    EXPECT_FALSE(Cmd_Exists("cd"));
    EXPECT_EQ(Cvar_FindVar("cd_volume"), nullptr);
}

// No fake drive is installed here: the real open fails with errno 2, ENOENT. CDA_Init returns -1
// yet still registers the command, and the direct calls below must do nothing harmful without a
// drive.
TEST_F(CDAudio, WithoutADriveCdInfoSaysThereIsNoCd)
{
    StartEngine({"+set", "cd_dev", "/nonexistent/cdrom"});
    nvtest::Capture cap;
    EXPECT_EQ(CDA_Init(), -1);
    EXPECT_EQ(cap.Text(), "CDA_Init: open of \"/nonexistent/cdrom\" failed (2)\n"
                          "CDA_Init: No CD in player.\n"
                          "CD Audio Initialized\n");
    EXPECT_EQ(Run("cd info\n"), "No CD in player.\n");
    EXPECT_EQ(Run("cd play 2\n"), "No CD in player.\n");
    CDAudio_Play(2, true);
    CDAudio_Update();
    CDAudio_Shutdown();
    // The command outlives the drive.
    EXPECT_EQ(Run("cd close\ncd eject\ncd info\n"), "");
}

TEST_F(CDAudio, PlayingTheSameTrackChangesNothingAndAnotherStopsTheFirst)
{
    StartCD();
    EXPECT_EQ(init_result, 0);
    EXPECT_EQ(init_printed, "CD Audio Initialized\n");
    struct row_s {
        const char *command;
        const char *requests;
    };
    // The rows share one player state, so their order matters. After "cd off" a play is ignored
    // until "cd on", and an eject forgets the disc, which is why the next play reads the table of
    // contents first.
    const row_s rows[] = {
        {"cd play 2\n", "play2 resume "},
        {"cd play 2\n", ""},
        {"cd loop 3\n", "stop play3 resume "},
        {"cd pause\n", "pause "},
        {"cd pause\n", ""},
        {"cd resume\n", "resume "},
        {"cd stop\n", "stop "},
        {"cd resume\n", ""},
        {"cd off\n", ""},
        {"cd play 2\n", ""},
        {"cd on\n", ""},
        {"cd play 2\n", "play2 resume "},
        {"cd eject\n", "stop eject "},
        {"cd play 4\n", "toc play4 resume "},
        {"cd close\n", "closetray "},
        {"cd bogus\n", ""},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(Requests(r.command), r.requests);
    }
    // The last row left the log empty and track 4 playing, so shutdown has to stop it before
    // closing the drive.
    CDA_Shutdown();
    EXPECT_EQ(fake.log, "stop close ");
}

TEST_F(CDAudio, SettingCdVolumeTogglesBetweenPausedAndPlaying)
{
    StartCD();
    CDA_Play(2, false);
    fake.log.clear();
    // The value itself is not kept: any change from 1 pauses and writes back 0.
    Cvar_Set("cd_volume", "0.5");
    CDA_Update();
    EXPECT_EQ(fake.log, "pause ");
    EXPECT_STREQ(Cvar_VariableString("cd_volume"), "0");
    EXPECT_EQ(Run("cd info\n"), "5 tracks\nPaused playing track 2\nVolume is 0.000000\n");

    fake.log.clear();
    // The same 0.5 now differs from 0, so it resumes and becomes 1. The track is playing again, so
    // this update also polls the status.
    Cvar_Set("cd_volume", "0.5");
    CDA_Update();
    EXPECT_EQ(fake.log, "resume status ");
    EXPECT_STREQ(Cvar_VariableString("cd_volume"), "1");
    EXPECT_EQ(Run("cd info\n"), "5 tracks\nCurrently playing track 2\nVolume is 1.000000\n");

    // With the volume at 0 a new track starts paused.
    CDA_Stop();
    Cvar_Set("cd_volume", "0");
    CDA_Update();
    fake.log.clear();
    // The track is started in the usual way and paused straight after, so a later volume change
    // can resume it.
    CDA_Play(3, true);
    EXPECT_EQ(fake.log, "play3 resume pause ");
}

TEST_F(CDAudio, ALoopingRemappedTrackReplaysTheSameDiscTrackWhenItEnds)
{
    StartCD();
    // The list is assigned from track 1 upwards: 1 becomes 3, 2 stays 2 and 3 becomes 1. Only the
    // tracks that differ are listed.
    EXPECT_EQ(Requests("cd remap 3 2 1\n"), "");
    EXPECT_EQ(Run("cd remap\n"), "  1 -> 3\n  3 -> 1\n");
    EXPECT_EQ(Requests("cd loop 1\n"), "play3 resume ");

    struct row_s {
        const char *what;
        long        seconds;
        int         status;
        const char *requests;
    };
    // The seconds count from the last poll: 1002 is one second after 1001, so the drive is not
    // asked and the end goes unnoticed until 1004. The replay must use disc track 3 as it is;
    // remapping it again would play track 1.
    const row_s rows[] = {
        {"still playing", 1001, CDSTATUS_PLAYING, "status "},
        {"polled again within two seconds", 1002, CDSTATUS_OTHER, ""},
        {"ended: the disc's track 3 again", 1004, CDSTATUS_OTHER, "status play3 resume "},
        {"paused counts as playing", 1007, CDSTATUS_PAUSED, "status "},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        fake_seconds = r.seconds;
        fake.status = r.status;
        fake.log.clear();
        CDA_Update();
        EXPECT_EQ(fake.log, r.requests);
    }
    EXPECT_EQ(Run("cd info\n"), "5 tracks\nCurrently looping track 3\nVolume is 1.000000\n");
    EXPECT_EQ(Requests("cd reset\n"), "stop toc ");
    EXPECT_EQ(Run("cd remap\n"), "");
}

TEST_F(CDAudio, TracksOutsideTheDiscAndAbove99AreRefused)
{
    StartCD({"+set", "developer", "1"});
    fake.last = 150;  // a drive may claim more than a disc can hold
    // The track count is held from the last read of the table of contents, so a reset is needed to
    // take up the 150.
    Run("cd reset\n");
    fake.data_track = 4;
    struct row_s {
        const char *what;
        const char *command;
        const char *printed;
    };
    // Track 120 lies within the claimed 150 and is still refused, as the limit is 99. For 612 the
    // low byte is 612 - 512 = 100. The last row first maps 4 back to itself, undoing the earlier
    // 120.
    const row_s rows[] = {
        {"track 0", "cd play 0\n", "CDA: Bad track number 0.\n"},
        {"past the disc's tracks after remapping", "cd remap 1 2 3 120\ncd play 4\n", "CDA: Bad track number 120.\n"},
        {"a number whose low byte is 100", "cd play 612\n", "CDA: Bad track number 100.\n"},
        {"a data track", "cd remap 1 2 3 4\ncd play 4\n", "CDA: track 4 is not audio\n"},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Requests(r.command), "");
        EXPECT_NE(last_printed.find(r.printed), std::string::npos) << last_printed;
    }
    // A server may name any number.
    for (int track : {100, 255, 1000, -1}) {
        SCOPED_TRACE(track);
        fake.log.clear();
        CDAudio_Play(track, true);
        EXPECT_EQ(fake.log, "");
    }
}

TEST_F(CDAudio, AFailingDriveRequestOnlyPrintsItsMessage)
{
    StartCD({"+set", "developer", "1"});
    fake.fail_play = EIO;
    // No resume follows the failed play, and the track does not count as playing, so "cd info"
    // prints no track line.
    EXPECT_EQ(Requests("cd play 2\n"), "play2 ");
    EXPECT_NE(last_printed.find("ioctl cdromplaytrkind failed\n"), std::string::npos);
    EXPECT_EQ(Run("cd info\n"), "5 tracks\nVolume is 1.000000\n");
    fake.disc = false;
    // Nothing is playing, so the eject sends no stop. It does forget the disc, which makes "cd
    // info" read the table of contents again and find none.
    EXPECT_EQ(Requests("cd eject\ncd info\n"), "eject toc ");
    EXPECT_EQ(last_printed.find("No CD in player.\n") != std::string::npos, true) << last_printed;
}

}  // namespace
