// Whole-file writes: a file is replaced only by a complete new one; a full
// disk leaves the old file and no stray temporary file, and says so.
#include "support/engine_fixture.h"
#include "support/full_disk.h"

#include "qcommon/files.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using nvtest::Capture;

namespace {

// Drives the whole-file writer and the open and abandon calls beneath it against real files. A
// test gives a path and a text, then compares the result, the text on disk, the printed message
// and the number of files in the folder. That number is how a temporary file shows itself: 2 while
// a safe write is open over an old file, 1 again once it is abandoned. SetUp starts the engine,
// asks it for the user folder and gives each test an empty folder below it.
class SafeWriteTest : public nvtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartEngine();
        folder = std::filesystem::path(FS_Userdir()) / "written";
        // Files left by an earlier test would upset FilesInFolder, so the folder is emptied and
        // made anew; remove_all accepts a folder that does not exist yet.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    static std::string ReadText(const std::filesystem::path &p)
    {
        std::ifstream     in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    size_t FilesInFolder() const
    {
        // A default-made directory_iterator is the end mark, so the distance is the number of
        // entries directly in the folder; it does not look into subfolders.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    std::filesystem::path folder;
};

TEST_F(SafeWriteTest, AFileIsReplacedOnlyWhenTheWholeNewTextWasWritten)
{
    const std::string big(20000, 'x');
    const struct {
        const char *what;
        std::string text;
        rlim_t      disk;  // bytes a file may grow to; 0 for no limit
        bool        written;
    } cases[] = {
        {"a short text on a roomy disk", "short\n", 0, true},
        {"an empty text", "", 0, true},
        {"a long text on a roomy disk", big, 0, true},
        {"a text the full disk cuts", big, 4096, false},
        {"a text that fits on the nearly full disk", "fits\n", 4096, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto path = folder / "file.cfg";
        // Every case starts from the same old text, so a result cannot come from the case before.
        nvtest::WriteFile(path, "the old text\n");
        bool    ok;
        Capture cap;
        if (c.disk) {
            // The limit object lives only in this block and is gone before the checks below run.
            nvtest::FullDisk full(c.disk);
            ok = FS_WriteWholeFile(path.c_str(), c.text);
        } else {
            ok = FS_WriteWholeFile(path.c_str(), c.text);
        }
        EXPECT_EQ(ok, c.written);
        EXPECT_EQ(ReadText(path), c.written ? c.text : "the old text\n");
        EXPECT_EQ(cap.Text(), c.written ? "" : "Couldn't write " + path.string() + ".\n");
        EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left behind";
    }
}

TEST_F(SafeWriteTest, TheFinishedFileHasTheUsualRightsAndAMissingFolderFails)
{
    auto path = folder / "new.cfg";
    ASSERT_TRUE(FS_WriteWholeFile(path.c_str(), "text\n"));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the expected rights are 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    Capture cap;
    auto    missing = folder / "no/such/folder.cfg";
    EXPECT_FALSE(FS_WriteWholeFile(missing.c_str(), "text\n"));
    EXPECT_EQ(cap.Text(), "Couldn't write " + missing.string() + ".\n");
}

TEST_F(SafeWriteTest, AnAbandonedWriteLeavesTheOldFile)
{
    auto path = folder / "kept.cfg";
    nvtest::WriteFile(path, "old\n");
    safefile_s sf;
    ASSERT_TRUE(FS_SafeOpen(&sf, path.c_str()));
    // The text goes to a second file beside the old one, which is why the count is 2 until the
    // abandon.
    fputs("half of the new", sf.file);
    EXPECT_EQ(FilesInFolder(), 2u);
    FS_SafeAbandon(&sf);
    EXPECT_EQ(ReadText(path), "old\n");
    EXPECT_EQ(FilesInFolder(), 1u);
}

// The program builds every path it writes from its own folder and a name;
// a name that steps up with ".." must not move the file anywhere else,
// whoever forgot to check it.
TEST_F(SafeWriteTest, APathThatStepsUpIsRefusedAndNothingIsWritten)
{
    const struct {
        std::string path;
        bool        written;
    } cases[] = {
        {(folder / "plain.cfg").string(), true},
        {(folder / "..name.cfg").string(), true},  // dots in a name are no step
        {(folder / "../../escaped.cfg").string(), false},
        {(folder / "sub/../../escaped.cfg").string(), false},
        {folder.string() + "/..", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        Capture cap;
        EXPECT_EQ(FS_WriteWholeFile(c.path.c_str(), "text\n"), c.written);
        if (c.written) {
            EXPECT_EQ(ReadText(c.path), "text\n");
            EXPECT_EQ(cap.Text(), "");
        } else {
            EXPECT_EQ(cap.Text(), "Couldn't write " + c.path + ": the path has a \"..\" component.\n");
        }
        // sf is not initialised, so a refused open must itself set the file pointer to null. The
        // abandon below runs for both results and must accept a safefile whose open failed.
        safefile_s sf;
        EXPECT_EQ(FS_SafeOpen(&sf, c.path.c_str()), c.written);
        EXPECT_EQ(sf.file != nullptr, c.written);
        FS_SafeAbandon(&sf);
    }
    // The first refused path would have landed here, two folders up.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path().parent_path() / "escaped.cfg"));
    // The two files are the accepted names; opening them again and abandoning adds none.
    EXPECT_EQ(FilesInFolder(), 2u);
}

}  // namespace
