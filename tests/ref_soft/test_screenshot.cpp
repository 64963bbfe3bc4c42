// "screenshot" read back by the test's own TGA reader: the header, the size,
// pixels at known places in both output formats, the numbering, and files
// that are never written through or over; a frame of 2D drawing saved as
// the memory frame buffer draws it.
#include "qcommon/cmd.h"
#include "qcommon/files.h"
#include "ref_soft/rw_local.h"
#include "support/ref_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using nvtest::Capture;
using nvtest::DepthDriver;
using nvtest::RefTest;
using nvtest::tga_s;

namespace {

// The helpers build their paths afresh on each call from the test's user folder, so nothing is
// cached between one step of a test and the next.
class ScreenshotTest : public RefTest {
protected:
    fs::path Folder() { return fs::path(nvtest::TestFSUserdir()) / "scrnshot"; }
    // Two digits with a leading zero: 3 gives Vemro-03.tga. A two-digit name takes 13 bytes with
    // its terminator, so it fits the 16.
    fs::path Shot(int n)
    {
        char name[16];
        snprintf(name, sizeof(name), "Vemro-%02d.tga", n);
        return Folder() / name;
    }
    // The capture must exist before the command runs; what it returns is the text the tests search
    // for success or error messages.
    std::string Screenshot()
    {
        Capture cap;
        Cmd_ExecuteString("screenshot");
        return cap.Text();
    }
    // Leaves a three-byte file, so a later size of 3 proves nobody wrote to it. The temporary
    // stream closes at the end of its statement. Opening truncates, so calling this on a real shot
    // would destroy it.
    void Touch(int n)
    {
        fs::create_directories(Folder());
        std::ofstream(Shot(n)) << "old";
    }
};

}  // namespace

TEST_F(ScreenshotTest, AFiveSixFiveFrameIsWrittenAsFiveFiveFiveBottomRowFirst)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    ASSERT_TRUE(pixfmt.is565);
    SetSurfacePixel(0, 0, 0x07E0);      // full green loses its lowest bit
    SetSurfacePixel(3, 5, 0xFFFF);      // white
    SetSurfacePixel(639, 479, 0xF800);  // full red
    // Green here is 2, since its bit 0 is lost on the way to five bits; 2 becomes 1, and the saved
    // pixel 0x0421 holds a 1 in all three fields.
    SetSurfacePixel(100, 200, 0x0841);  // the lowest bit of each field

    std::string text = Screenshot();
    EXPECT_NE(text.find("Wrote " + Shot(0).string()), std::string::npos) << text;
    tga_s tga;
    ASSERT_TRUE(tga.Read(Shot(0)));
    // An 18-byte header and two bytes a pixel, 614418 in all; the exact size also rules out
    // anything after the pixels.
    ASSERT_EQ(tga.bytes.size(), 18u + 640u * 480u * 2u);
    const byte header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0xE0, 0x01, 16, 0};
    EXPECT_TRUE(std::equal(header, header + 18, tga.bytes.begin()));
    EXPECT_EQ(tga.Pixel(0, 0), 0x03E0);
    EXPECT_EQ(tga.Pixel(3, 5), 0x7FFF);
    EXPECT_EQ(tga.Pixel(639, 479), 0x7C00);
    EXPECT_EQ(tga.Pixel(100, 200), 0x0421);
    // the bottom screen row is the first stored
    EXPECT_EQ(tga.bytes[18 + 639 * 2 + 1], 0x7C);
}

TEST_F(ScreenshotTest, AFiveFiveFiveFrameIsCopiedAsItIs)
{
    DepthDriver::Depth() = 15;
    static vid_export_s driver;
    // Assigned apart from the static declaration, because a static initialiser would run only once
    // even if the test is repeated. Being static, the table outlives the test body.
    driver = DepthDriver::Table();
    ASSERT_EQ(StartRenderer(&driver), 1);
    ASSERT_FALSE(pixfmt.is565);
    SetSurfacePixel(7, 9, 0x7FFF);
    // A value that would show a wrong conversion: treated as 5-6-5 it would be saved as 0x0914.
    SetSurfacePixel(8, 9, 0x1234);
    Screenshot();
    tga_s tga;
    ASSERT_TRUE(tga.Read(Shot(0)));
    EXPECT_EQ(tga.width, 640);
    EXPECT_EQ(tga.height, 480);
    EXPECT_EQ(tga.Pixel(7, 9), 0x7FFF);
    EXPECT_EQ(tga.Pixel(8, 9), 0x1234);
}

TEST_F(ScreenshotTest, TakesTheFirstFreeNumberAndGivesUpAfterNinetyNine)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    Touch(0);
    Touch(1);
    Screenshot();
    EXPECT_TRUE(fs::exists(Shot(2)));
    Touch(4);
    Screenshot();
    EXPECT_TRUE(fs::exists(Shot(3))) << "a gap is filled first";
    EXPECT_EQ(fs::file_size(Shot(4)), 3u) << "an old shot is never overwritten";

    // Only the free numbers are touched, and with 0 to 99 all taken the command has to report
    // failure.
    for (int n = 0; n < 100; n++)
        if (!fs::exists(Shot(n)))
            Touch(n);
    EXPECT_NE(Screenshot().find("SCR_ScreenShot_f: Couldn't create a file\n"), std::string::npos);
}

TEST_F(ScreenshotTest, APlantedLinkIsNeverWrittenThrough)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    fs::path victim = home / "victim.txt";
    std::ofstream(victim) << "keep";
    fs::create_directories(Folder());
    // Number 0 links to a file that exists. The dangling link at 1 is the harder case, because an
    // existence test follows the link and calls the name free; creating the file would then make
    // missing.txt.
    fs::create_symlink(victim, Shot(0));
    fs::create_symlink(home / "missing.txt", Shot(1));  // a dangling link is refused as well

    Screenshot();
    EXPECT_TRUE(fs::exists(Shot(2)));
    EXPECT_EQ(fs::file_size(victim), 4u);
    EXPECT_FALSE(fs::exists(home / "missing.txt"));
}

TEST_F(ScreenshotTest, AFolderThatIsALinkIsRefused)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    fs::path elsewhere = home / "elsewhere";
    fs::create_directories(elsewhere);
    // Only the parent is made as a real folder, so that the last part of the path can be the link
    // itself.
    fs::create_directories(Folder().parent_path());
    fs::create_symlink(elsewhere, Folder());
    std::string text = Screenshot();
    EXPECT_NE(text.find("cannot open the folder"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(ScreenshotTest, AUserFolderTooLongForThePathIsReportedNotCut)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    nvtest::TestUserdir() = (home / std::string(120, 'u')).string();
    std::string text = Screenshot();
    EXPECT_NE(text.find("too long"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(nvtest::TestUserdir()));
    // Cutting the path at 100 characters would have made a folder under this shorter name, so both
    // names must be absent.
    EXPECT_FALSE(fs::exists(fs::path(nvtest::TestUserdir().substr(0, 100))));
}

TEST_F(ScreenshotTest, AFrameOfConsoleCharactersAndABigFontLineIsSavedAsTheMemoryBufferDrawsIt)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    ASSERT_TRUE(pixfmt.is565);
    ASSERT_NE(draw_chars, nullptr);
    ASSERT_NE(draw_chars, r_notexture_mip) << "the console characters come from the demo data";
    ASSERT_NE(RSW_font1, nullptr);
    const char line[] = "Nightveil console: 0123456789 !?";
    // One lambda draws both times, so any difference comes from the buffer or the saving and not
    // from the calls.
    auto       draw = [&] {
        for (int i = 0; line[i]; i++)
            re.Draw_Char(8 + 8 * i, 16, static_cast<unsigned char>(line[i]), 0xFFFFFFFF);
        re.Draw_BigFont(24, 64, "A big font line", 1.0f);
    };
    re.BeginFrame(0);
    draw();
    re.EndFrame();
    Screenshot();
    tga_s tga;
    ASSERT_TRUE(tga.Read(Shot(0)));
    ASSERT_EQ(tga.bytes.size(), 18u + 640u * 480u * 2u);

    // the same drawing into memory, then the renderer's own buffer again
    viddef_s              screen = vid;
    std::vector<uint16_t> memory(640 * 480, 0);
    R_SetFrameBuffer(memory.data(), 640, 480, 640, true);
    draw();
    // The copy of vid taken before the switch gives back the buffer, sizes and row length; this
    // must happen before `memory` goes away at the end of the test.
    R_SetFrameBuffer(screen.buffer, screen.width, screen.height, screen.rowpixels, true);

    // Blue stays in place, while green's upper five bits and red move down by one. 0xFFFF becomes
    // 0x7FFF, and 0x0020, green's lowest bit alone, becomes 0.
    auto to555 = [](uint16_t p) {
        return static_cast<uint16_t>((p & 0x1F) | ((p & 0x7C0) >> 1) | ((p & 0xF800) >> 1));
    };
    int lit = 0, differ = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            uint16_t want = to555(memory[static_cast<size_t>(y) * 640 + x]);
            // Counts pixels that are not black, since two empty frames would also agree.
            lit += want != 0;
            if (tga.Pixel(x, y) != want && differ++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << tga.Pixel(x, y) << " saved, " << want
                              << " drawn in memory";
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(lit, 500) << "both lines were drawn";
}
