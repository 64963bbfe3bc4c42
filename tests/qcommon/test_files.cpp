// The file system: search order over folders and packs, name folding,
// links, pack limits and damaged packs, listings and the user folder.
#include "support/engine_fixture.h"
#include "support/pack_writer.h"
#include "tools/forge/forge.h"

#include <sys/stat.h>

using nvtest::PackEntry;
using nvtest::WriteFile;
using nvtest::WritePack;

namespace {

// What FS_LoadFile gives for a name, or "<none>".
std::string Load(const char *name)
{
    void *buf = nullptr;
    int   len = FS_LoadFile(name, &buf);
    // A failed load must also leave the pointer null, so that a caller testing either the length
    // or the pointer sees the failure.
    if (len < 0) {
        EXPECT_EQ(buf, nullptr);
        return "<none>";
    }
    // Copying by length rather than up to the terminator keeps zero bytes inside the data, which
    // the binary entry big.bin needs. The buffer is freed once the copy is made.
    std::string s(static_cast<const char *>(buf), len);
    EXPECT_EQ(static_cast<const char *>(buf)[len], 0) << "loaded files end with a terminator";
    FS_FreeFile(buf);
    return s;
}

// Runs one console command and returns what it printed. The capture lives just for this call, so
// output from earlier commands is not mixed in.
std::string Console(const char *command)
{
    nvtest::Capture cap;
    Cmd_ExecuteString(command);
    return cap.Text();
}

// EngineTest supplies the data and home folders and StartEngine. Tests write their packs before
// StartEngine, because the pack directories are read while the engine starts or when the game
// folder changes.
class FilesTest : public nvtest::EngineTest {};

TEST_F(FilesTest, HigherPackBeforeLowerAndLargeEntriesReadWhole)
{
    std::string big(200000, '\0');
    // i * 7 repeats every 256 bytes, so without the second term all 65536-byte stretches would be
    // equal. Adding i / 65536 makes them differ (byte 0 is 0, byte 65536 is 1), so a chunk that is
    // read twice or out of order shows up.
    for (size_t i = 0; i < big.size(); i++)
        big[i] = static_cast<char>(i * 7 + i / 65536);
    WritePack(data / "base/vemro-0.pak", {{"maps/a.txt", "zero"}, {"only0.txt", "only zero"}, {"big.bin", big}});
    // Pack 9 is written before pack 1, yet the log must show 0, 1, 9: the order follows the
    // numbers, not the order of creation. The pack added last is searched first, which is why
    // "nine" wins over "one" and "zero".
    WritePack(data / "base/vemro-9.pak", {{"maps/a.txt", "nine"}, {"b.txt", "nine b"}});
    WritePack(data / "base/vemro-1.pak", {{"maps/a.txt", "one"}, {"b.txt", "one b"}});

    nvtest::Capture cap;
    StartEngine();
    std::string out = cap.Text();
    auto        p0 = out.find("Added packfile " + (data / "base/vemro-0.pak").string() + " (3 files)\n");
    auto        p1 = out.find("Added packfile " + (data / "base/vemro-1.pak").string() + " (2 files)\n");
    auto        p9 = out.find("Added packfile " + (data / "base/vemro-9.pak").string() + " (2 files)\n");
    ASSERT_NE(p0, std::string::npos) << out;
    ASSERT_NE(p1, std::string::npos) << out;
    ASSERT_NE(p9, std::string::npos) << out;
    EXPECT_LT(p0, p1);
    EXPECT_LT(p1, p9);

    EXPECT_EQ(Load("maps/a.txt"), "nine");
    EXPECT_EQ(file_from_pak, 1);
    EXPECT_EQ(Load("b.txt"), "nine b");
    EXPECT_EQ(Load("only0.txt"), "only zero");
    EXPECT_EQ(Load("big.bin"), big);
    EXPECT_EQ(Load("missing.txt"), "<none>");
    // The load before this one came from a pack and set the flag to 1; a failed lookup has to
    // clear it.
    EXPECT_EQ(file_from_pak, 0);

    // the length alone, without loading
    EXPECT_EQ(FS_LoadFile("only0.txt", nullptr), 9);
}

// The parameter tells whether the engine starts with -pakfirst. The same name exists loose and in
// a pack, so the text that is loaded shows which of the two was searched first.
class PakFirstTest : public nvtest::EngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PakFirstTest, LooseFileAgainstPacks)
{
    WritePack(data / "base/vemro-0.pak", {{"maps/a.txt", "pack"}});
    WriteFile(data / "base/maps/a.txt", "loose");
    if (GetParam())
        StartEngine({"-pakfirst"});
    else
        StartEngine();
    EXPECT_EQ(Cvar_VariableValue("pakfirst"), GetParam() ? 1 : 0);
    EXPECT_EQ(Load("maps/a.txt"), GetParam() ? "pack" : "loose");
    EXPECT_EQ(file_from_pak, GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(, PakFirstTest, ::testing::Bool());

TEST_F(FilesTest, ModificationFolderBeforeBase)
{
    WriteFile(data / "base/x.txt", "base x");
    WriteFile(data / "base/z.txt", "base z");
    WriteFile(data / "mymod/x.txt", "mod x");
    WritePack(data / "mymod/vemro-0.pak", {{"y.txt", "mod pack y"}});
    StartEngine();

    // The name is given relative to the data folder. The mod is searched ahead of base but does
    // not replace it, so z.txt, which the mod lacks, still comes from base.
    FS_SetGamedir("mymod");
    EXPECT_EQ(Load("x.txt"), "mod x");
    EXPECT_EQ(Load("y.txt"), "mod pack y");
    EXPECT_EQ(Load("z.txt"), "base z");
    EXPECT_STREQ(Cvar_VariableString("gamedir"), "mymod");
    EXPECT_STREQ(FS_Gamedir(), (data / "mymod").c_str());

    // refused names change nothing
    for (const char *bad : {"..", "up/../mymod", "a/b", "a\\b", "c:"}) {
        // A new capture for each name, so the exact comparison sees one message. The load
        // afterwards proves that the mod is still in place.
        nvtest::Capture cap;
        FS_SetGamedir(bad);
        EXPECT_EQ(cap.Text(), "Gamedir should be a single filename, not a path\n") << bad;
        EXPECT_EQ(Load("x.txt"), "mod x") << bad;
    }

    // "base" drops the modification folder and its packs
    FS_SetGamedir("base");
    EXPECT_EQ(Load("x.txt"), "base x");
    // y.txt exists in the mod's pack alone, so failing to find it shows that the pack left the
    // search path along with the folder.
    EXPECT_EQ(Load("y.txt"), "<none>");
    // Back in base, both cvars are empty; neither holds the text "base".
    EXPECT_STREQ(Cvar_VariableString("gamedir"), "");
    EXPECT_STREQ(Cvar_VariableString("game"), "");
}

TEST_F(FilesTest, GameOnTheCommandLineAndSearchFolders)
{
    WriteFile(data / "base/only_base.txt", "b");
    WriteFile(data / "mymod/x.txt", "mod x");
    WritePack(data / "base/vemro-0.pak", {{"p.txt", "p"}});
    WritePack(data / "mymod/vemro-3.pak", {{"q.txt", "q"}});
    StartEngine({"+set", "game", "mymod"});
    EXPECT_EQ(Load("x.txt"), "mod x");

    std::string base = (data / "base").string(), mod = (data / "mymod").string();
    // The list runs in search order, highest first. Without -pakfirst a folder stands ahead of its
    // own packs, and the dashes separate the mod from base.
    EXPECT_EQ(Console("path"), "Current search path:\n" + mod + "\n" + mod + "/vemro-3.pak (1 files)\n\n" +
                                   "----------\n" + base + "\n" + base + "/vemro-0.pak (1 files)\n\n" + "\nLinks:\n");

    // the game folder, then every folder entry; packs and empty entries are no folders
    std::vector<std::string> seen;
    // Null starts the walk, and the pointer returned last asks for the next entry. The mod folder
    // comes up twice, as the game folder and as a search entry, so a walk that mixed up the two
    // could go round forever; the bound of 10 ends such a loop.
    for (const char *d = FS_NextPath(nullptr); d; d = FS_NextPath(d)) {
        seen.push_back(d);
        ASSERT_LT(seen.size(), 10u);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{mod, mod, base}));
    // The result is the folder that holds the file, without the file name. The null check has to
    // stop the test here, since a std::string cannot be built from null.
    ASSERT_NE(FS_GetPath("only_base.txt"), nullptr);
    EXPECT_EQ(std::string(FS_GetPath("only_base.txt")), base);
    EXPECT_EQ(FS_GetPath("nowhere.txt"), nullptr);
}

TEST_F(FilesTest, CaseAndBackslashFolding)
{
    WritePack(data / "base/vemro-0.pak", {{"maps/lower.txt", "in pack"}});
    // Capitals in the file name are found by a match that ignores case, while those in the folder
    // Textures need the name as written. The TEXTURES row therefore fails only on a disk that
    // tells case apart.
    WriteFile(data / "base/sound/MiXed.WAV", "loose");
    WriteFile(data / "base/Textures/a.txt", "capital folder");
    WriteFile(home / ".tarn/nightveil/mine.cfg", "user");
    StartEngine();

    struct {
        const char *name, *want;
    } cases[] = {
        {"maps/lower.txt", "in pack"},
        {"MAPS\\Lower.TXT", "in pack"},
        {"maps/lower.txt  ", "in pack"},  // trailing blanks
        {"sound/mixed.wav", "loose"},
        {"SOUND\\MIXED.wav", "loose"},
        // only the last component is matched without case: the folded name
        // misses "Textures", the name as written finds it
        {"Textures/a.txt", "capital folder"},
        {"TEXTURES/a.txt", "<none>"},
        {"mine.cfg", "user"},  // the user folder comes last
        {"maps/lower.txtx", "<none>"},
        {"sound", "<none>"},  // a folder is not a file
    };
    for (auto &c : cases)
        EXPECT_EQ(Load(c.name), c.want) << c.name;
}

TEST_F(FilesTest, NamesBeyondTheLimitsAreRefusedNotCut)
{
    // a loose file whose composed path uses all 127 characters
    std::string prefix = (data / "base").string() + "/";
    // With a prefix of 40 characters the name gets 87. The prefix must stay below 127 characters,
    // because the unsigned subtraction would otherwise wrap round to a huge length.
    std::string name = std::string(127 - prefix.size(), 'n');
    WriteFile(data / "base" / name, "fits");
    StartEngine();
    EXPECT_EQ(Load(name.c_str()), "fits");
    // one character more would be cut back to that file
    EXPECT_EQ(Load((name + "x").c_str()), "<none>");
    // Here the name alone is too long, whatever folder it would be joined to.
    EXPECT_EQ(Load(std::string(256, 'a').c_str()), "<none>");
}

// Game names come from maps, scripts, saves and servers. One that climbs out
// of its folder, is absolute, names a drive or has an empty component is
// refused by every lookup, with a developer note, even where the file it
// points at is there.
TEST_F(FilesTest, NamesThatLeaveTheSearchFoldersAreRefusedByEveryLookup)
{
    WriteFile(data / "outside.txt", "outside the game folder");
    // The user folder is .tarn/nightveil below home, so "../above-user.txt" seen from there leads
    // to exactly this file.
    WriteFile(home / ".tarn/above-user.txt", "outside the user folder");
    WriteFile(data / "base/maps/a.txt", "inside");
    WriteFile(data / "base/c:/drive.txt", "a folder named like a drive");
    // The refusal is a developer note, so the cvar must be on for the text to be captured.
    StartEngine({"+set", "developer", "1"});
    const std::string absolute = (data / "outside.txt").string();

    // A row with an empty reason must succeed in the lookups below, and one with a reason must
    // fail in them. The wanted text in the note is the name as the caller wrote it, before blanks
    // are cut or separators folded.
    const struct {
        std::string name;
        const char *why;  // empty: the name is looked up
        const char *want;
    } cases[] = {
        {"maps/a.txt", "", "inside"},
        {"MAPS\\A.txt", "", "inside"},  // a backslash separates as a slash does
        {"../outside.txt", "it has a \"..\" component", "<none>"},
        {"maps/../../outside.txt", "it has a \"..\" component", "<none>"},
        {"MAPS\\..\\..\\Outside.TXT", "it has a \"..\" component", "<none>"},
        {"../above-user.txt", "it has a \"..\" component", "<none>"},  // from the user folder
        {"maps/.. ", "it has a \"..\" component", "<none>"},           // once its blanks are gone
        {absolute, "it is an absolute path", "<none>"},
        {"\\outside.txt", "it is an absolute path", "<none>"},
        {"c:/drive.txt", "it starts with a drive", "<none>"},
        {"C:drive.txt", "it starts with a drive", "<none>"},
        {"maps//a.txt", "it has an empty component", "<none>"},
        {"maps/", "it has an empty component", "<none>"},
        {"", "it is empty", "<none>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("\"" + c.name + "\"");
        nvtest::Capture cap;
        EXPECT_EQ(Load(c.name.c_str()), c.want);
        // Taken before the other lookups run, so this text belongs to the load above alone.
        std::string note = cap.Text();
        if (c.why[0]) {
            EXPECT_NE(note.find("FindFile: refused " + c.name + ": " + c.why + "\n"), std::string::npos) << note;
        } else {
            EXPECT_EQ(note.find("refused"), std::string::npos) << note;
        }

        // The pointer starts as a value that is neither null nor a real file, so the test can tell
        // whether a refused open writes null into it or leaves it untouched. The buffer pointer
        // below uses the same trick.
        FILE *f = reinterpret_cast<FILE *>(1);
        EXPECT_EQ(FS_FOpenFile(c.name.c_str(), &f) >= 0, !c.why[0]);
        EXPECT_EQ(f != nullptr, !c.why[0]);
        FS_FCloseFile(f);

        void    *buf = reinterpret_cast<void *>(1);
        qboolean from_pack = true;
        EXPECT_EQ(FS_LoadGameFile(c.name.c_str(), &buf, &from_pack) >= 0, !c.why[0]);
        EXPECT_EQ(buf != nullptr, !c.why[0]);
        if (buf)
            FS_FreeFile(buf);

        if (c.why[0]) {
            EXPECT_EQ(FS_GetPath(c.name.c_str()), nullptr);
        }
    }
}

TEST_F(FilesTest, LinksRedirectAndHide)
{
    WritePack(data / "base/vemro-0.pak", {{"maps/a.txt", "pack"}, {"other.txt", "other"}});
    WriteFile(data / "elsewhere/a.txt", "linked");
    StartEngine();
    // A link swaps the prefix as text, so the target needs its closing slash: "maps/a.txt" becomes
    // the target followed by "a.txt".
    std::string target = (data / "elsewhere").string() + "/";

    EXPECT_EQ(Console("link maps/"), "USAGE: link <from> <to>\n");

    // a missing target makes the name unreadable, though the pack holds it
    Console("link maps/ nowhere/");
    EXPECT_EQ(Load("maps/a.txt"), "<none>");
    EXPECT_EQ(Load("other.txt"), "other");

    Console(("link maps/ " + target).c_str());
    // Linking the same prefix again replaces the first link; the missing target set above no
    // longer hides the name.
    EXPECT_EQ(Load("maps/a.txt"), "linked");
    EXPECT_EQ(file_from_pak, 0);
    // the prefix is compared exactly, case and separators kept
    EXPECT_EQ(Load("MAPS/a.txt"), "pack");
    EXPECT_NE(Console("path").find("\nLinks:\nmaps/ : " + target + "\n"), std::string::npos);

    Console("link maps/ \"\"");
    EXPECT_EQ(Load("maps/a.txt"), "pack");
    // No line with the " : " separator remains, so the link is gone from the list and has not
    // merely stopped matching.
    EXPECT_EQ(Console("path").find(" : "), std::string::npos);
}

// Builds n entries in which number i is named "f" plus i and holds i as text, so a loaded entry
// tells which slot it was read from.
std::vector<PackEntry> ManyEntries(int n)
{
    std::vector<PackEntry> e;
    for (int i = 0; i < n; i++)
        e.push_back({"f" + std::to_string(i), std::to_string(i)});
    return e;
}

TEST_F(FilesTest, PackOfExactlyTheLimitLoads)
{
    WritePack(data / "base/vemro-0.pak", ManyEntries(MAX_FILES_IN_PACK));
    nvtest::Capture cap;
    StartEngine();
    EXPECT_NE(cap.Text().find("vemro-0.pak (6144 files)\n"), std::string::npos);
    EXPECT_EQ(Load("f0"), "0");
    // The last valid index is 6144 - 1 = 6143. Reading the first, last and a middle entry shows
    // that the whole directory is usable at the limit.
    EXPECT_EQ(Load("f6143"), "6143");
    EXPECT_EQ(Load("f3071"), "3071");
}

using FilesDeathTest = FilesTest;

// StartEngine runs in a child process that has to exit with code 1, so the test process itself
// goes on to the next case. The pack is on disk before the child starts. Googletest runs suites
// whose names end in DeathTest ahead of the others.
TEST_F(FilesDeathTest, DamagedPacksAreFatal)
{
    struct {
        // The message is matched as a regular expression somewhere in the child's error output, so
        // it need not be the whole line. The last row keeps 20 bytes: enough for the header, too
        // few for the directory it points to.
        std::string bytes, message;
    } cases[] = {
        {nvtest::PackBytes(ManyEntries(MAX_FILES_IN_PACK + 1)), "vemro-0.pak has 6145 files"},
        {nvtest::PackBytes({{"a", "a"}}, "KCAP"), "vemro-0.pak is not a packfile"},
        {"PACK\x0c", "vemro-0.pak is not a packfile"},  // the header is cut short
        {nvtest::PackBytes({{"a", "a"}}).substr(0, 20), "vemro-0.pak: its directory lies outside the file"},
    };
    for (auto &c : cases) {
        WriteFile(data / "base/vemro-0.pak", c.bytes);
        EXPECT_EXIT(StartEngine(), ::testing::ExitedWithCode(1), c.message) << c.message;
    }
}

TEST_F(FilesTest, BadDirectoryEntriesAreSkippedWithAWarning)
{
    // The third and fourth fields override the offset and the length stored in the directory;
    // nullopt keeps the true value. Both fields are tried too large and negative, since a check of
    // the upper end alone would let -1 and -5 through.
    WritePack(data / "base/vemro-0.pak", {
                                             {"good.txt", "good"},
                                             {"far.txt", "far", 1000000, std::nullopt},
                                             {"long.txt", "long", std::nullopt, 1000000},
                                             {"neg.txt", "neg", std::nullopt, -1},
                                             {"negpos.txt", "negpos", -5, std::nullopt},
                                         });
    nvtest::Capture cap;
    StartEngine();
    std::string out = cap.Text();
    std::string pak = (data / "base/vemro-0.pak").string();
    // Entries are numbered from 0 and skipped ones keep their number, so far.txt is entry 1. The
    // total in the "Added packfile" line counts what is left, here 1.
    EXPECT_NE(out.find("WARNING: " + pak + ": entry 1 (far.txt) skipped: its data lies outside the file\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("WARNING: " + pak + ": entry 2 (long.txt) skipped"), std::string::npos);
    EXPECT_NE(out.find("WARNING: " + pak + ": entry 3 (neg.txt) skipped"), std::string::npos);
    EXPECT_NE(out.find("WARNING: " + pak + ": entry 4 (negpos.txt) skipped"), std::string::npos);
    EXPECT_NE(out.find("Added packfile " + pak + " (1 files)\n"), std::string::npos);

    EXPECT_EQ(Load("good.txt"), "good");
    for (const char *gone : {"far.txt", "long.txt", "neg.txt", "negpos.txt"})
        EXPECT_EQ(Load(gone), "<none>") << gone;
}

TEST_F(FilesTest, NamesThatFillTheirFieldLoadAndOnlyNamesThatAreNoPathsAreSkipped)
{
    // 56 characters leave no room for a terminator in the field; the forge
    // writes such names and they are valid
    std::string full = "maps/" + std::string(47, 'q') + ".bsp";
    // 5 + 47 + 4 = 56. The .WAL name in the table also has 56 characters: 9 + 43 + 4.
    ASSERT_EQ(full.size(), 56u);
    struct {
        std::string name;
        bool        loads;
    } cases[] = {
        {full, true},
        {"textures/" + std::string(43, 'Q') + ".WAL", true},
        {"plain.txt", true},
        {"", false},
        {"/etc/absolute.txt", false},
        {"folder/", false},
        {"dos\\style.txt", false},
        {"up/../escape.txt", false},
        {"./here.txt", false},
        {"double//slash.txt", false},
        {std::string("ctl\x01.txt"), false},
        {std::string("del\x7f.txt"), false},
    };
    std::vector<PackEntry> entries;
    for (auto &c : cases)
        entries.push_back({c.name, "data of " + c.name});
    WritePack(data / "base/vemro-0.pak", entries);

    nvtest::Capture cap;
    StartEngine();
    std::string out = cap.Text();
    std::string pak = (data / "base/vemro-0.pak").string();
    int         loads = 0;
    // The index doubles as the entry number in the warning, so the entries must be written in the
    // order of the table. A name must either load or be warned about, not both.
    for (size_t i = 0; i < std::size(cases); i++) {
        auto &c = cases[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " \"" + c.name + "\"");
        std::string warning = "WARNING: " + pak + ": entry " + std::to_string(i) +
                              " skipped: its name is not a usable path";
        EXPECT_EQ(out.find(warning) != std::string::npos, !c.loads) << out;
        if (c.loads) {
            loads++;
            EXPECT_EQ(Load(c.name.c_str()), "data of " + c.name);
        }
    }
    EXPECT_NE(out.find("Added packfile " + pak + " (" + std::to_string(loads) + " files)\n"), std::string::npos) << out;
    // the full name is matched whole, not by a prefix
    EXPECT_EQ(Load(full.substr(0, 55).c_str()), "<none>");
}

TEST_F(FilesTest, APackFromTheForgeLoadsWithEveryName)
{
    // 6 + 46 + 4 = 56 characters, the full name field again. Here the forge's own writer makes the
    // pack, so the test checks that the tool and the engine agree on such names.
    std::string       full = "sound/" + std::string(46, 'w') + ".wav";
    forge::PackWriter pack;
    std::string       err;
    ASSERT_TRUE(pack.AddText(full, "full", &err)) << err;
    ASSERT_TRUE(pack.AddText("short.txt", "short", &err)) << err;
    ASSERT_TRUE(pack.Write((data / "base/vemro-0.pak").string(), &err)) << err;

    nvtest::Capture cap;
    StartEngine();
    EXPECT_NE(cap.Text().find("vemro-0.pak (2 files)\n"), std::string::npos) << cap.Text();
    EXPECT_EQ(Load(full.c_str()), "full");
    EXPECT_EQ(Load("short.txt"), "short");
}

// The forge rewrites the packs of a running game. A pack's directory says
// where its entries lie only in the file it was read from: once the pack is
// replaced or rewritten, its entries are refused with a warning, never read
// from the old places in the new bytes, nor taken from a lower pack instead.
// The parameter: replaced by rename (the forge's way), or rewritten in place.
class PackRewriteTest : public nvtest::EngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PackRewriteTest, ItsEntriesAreRefusedNotReadAtTheirOldPlaces)
{
    WritePack(data / "base/vemro-0.pak", {{"maps/m.bsp", "lower copy"}, {"low.txt", "low"}});
    WritePack(data / "base/vemro-1.pak", {{"maps/m.bsp", "the first map"}, {"keep.txt", "kept"}});
    StartEngine();
    // The map must load before the pack changes, or the refusals below would prove nothing.
    ASSERT_EQ(Load("maps/m.bsp"), "the first map");

    // Same names, other bytes and places: read at the old offsets this gives
    // a part of another file.
    const std::vector<PackEntry> next = {{"aaaa.txt", "new bytes where the map was"},
                                         {"maps/m.bsp", "the second map, longer"},
                                         {"keep.txt", "kept, rewritten"}};
    const std::filesystem::path  pak = data / "base/vemro-1.pak";
    // A rename puts a different file under the old path, while writing in place changes the bytes
    // of the same file. Both must be noticed. next.pak is written after the start, so it does not
    // enter the search path itself.
    if (GetParam()) {
        WritePack(data / "base/next.pak", next);
        std::filesystem::rename(data / "base/next.pak", pak);
    } else {
        WritePack(pak, next);
    }

    nvtest::Capture cap;
    EXPECT_EQ(Load("maps/m.bsp"), "<none>");
    EXPECT_EQ(file_from_pak, 0);
    EXPECT_NE(cap.Text().find("WARNING: " + pak.string() +
                              " changed on disk after it was opened; maps/m.bsp is not read"),
              std::string::npos)
        << cap.Text();
    void    *buf = reinterpret_cast<void *>(1);
    qboolean from_pack = true;
    // keep.txt is in the new pack too, but it is refused as well: the check concerns the whole
    // pack, not the single entry. The preset pointer and the true flag show that a failed call
    // resets both.
    EXPECT_EQ(FS_LoadGameFile("keep.txt", &buf, &from_pack), -1);
    EXPECT_EQ(buf, nullptr);
    EXPECT_FALSE(from_pack);
    FILE *f = reinterpret_cast<FILE *>(1);
    EXPECT_EQ(FS_FOpenFile("keep.txt", &f), -1);
    EXPECT_EQ(f, nullptr);
    // The pack left alone still reads.
    EXPECT_EQ(Load("low.txt"), "low");
}

INSTANTIATE_TEST_SUITE_P(, PackRewriteTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "ByRename" : "InPlace"; });

TEST_F(FilesTest, ListFiles)
{
    StartEngine();
    auto dir = data / "list";
    for (const char *n : {"a.cfg", "b.cfg", "c.txt", "ends."})
        WriteFile(dir / n, "x");

    int    count = -1;
    char **list = FS_ListFiles((dir / "*.cfg").c_str(), &count, 0, 0);
    ASSERT_NE(list, nullptr);
    // The count includes the null pointer that closes the list, so two names give 3. FS_FreeList
    // is handed this same count.
    ASSERT_EQ(count, 3);
    std::vector<std::string> got = {list[0], list[1]};
    EXPECT_EQ(list[2], nullptr);
    // Sorted because the order in which a folder yields its names is not fixed.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{(dir / "a.cfg").string(), (dir / "b.cfg").string()}));
    FS_FreeList(list, count);

    // names ending in "." are left out
    list = FS_ListFiles((dir / "*").c_str(), &count, 0, 0);
    ASSERT_NE(list, nullptr);
    // a.cfg, b.cfg and c.txt plus the closing null pointer make 4; "ends." is missing.
    EXPECT_EQ(count, 4);
    for (int i = 0; i < count - 1; i++)
        EXPECT_EQ(std::string(list[i]).find("ends."), std::string::npos);
    FS_FreeList(list, count);

    // Set to -1 so that the 0 below must have been written by the call that found nothing.
    count = -1;
    EXPECT_EQ(FS_ListFiles((dir / "*.none").c_str(), &count, 0, 0), nullptr);
    EXPECT_EQ(count, 0);
    // the search is closed after each listing
    EXPECT_EQ(FS_ListFiles((data / "no-such-folder/*").c_str(), &count, 0, 0), nullptr);
}

TEST_F(FilesTest, CreatePathStaysInsideTheUserFolder)
{
    StartEngine();
    std::string user = FS_Userdir();
    EXPECT_EQ(user, (home / ".tarn/nightveil").string());

    // Folders are made up to the last slash; the final component is taken as a file name and is
    // not created.
    FS_CreatePath((user + "/save/slot1/server.ssv").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(user + "/save/slot1"));
    EXPECT_FALSE(std::filesystem::exists(user + "/save/slot1/server.ssv"));

    // The second path starts with the user folder but climbs out of it. The third shares its text
    // as a prefix yet names a sibling, "nightveilx", so comparing the beginning without the
    // separator would accept it.
    for (std::string bad : {(data / "base/new/file").string(), user + "/../escaped/file", user + "x/file",
                            std::string("relative/file")}) {
        nvtest::Capture cap;
        FS_CreatePath(bad.c_str());
        EXPECT_NE(cap.Text().find("FS_CreatePath: refusing"), std::string::npos) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(data / "base/new"));
    EXPECT_FALSE(std::filesystem::exists(home / ".tarn/escaped"));
    EXPECT_FALSE(std::filesystem::exists(user + "x"));
}

TEST_F(FilesTest, AutoexecOfTheGameFolder)
{
    WriteFile(data / "mymod/autoexec.cfg", "set from_autoexec 1\n");
    StartEngine();
    // This merely queues the script; its lines take effect when Cbuf_Execute runs, so the cvar is
    // checked after both calls.
    FS_ExecAutoexec();
    Cbuf_Execute();
    EXPECT_STREQ(Cvar_VariableString("from_autoexec"), "");  // base has none

    FS_SetGamedir("mymod");
    FS_ExecAutoexec();
    Cbuf_Execute();
    EXPECT_STREQ(Cvar_VariableString("from_autoexec"), "1");
}

}  // namespace
