// Pictures and fonts: .m8 / .m32 files written and read back field by field,
// damaged files refused, PNG input, recipes, FreeType fonts and .fnt tables,
// the forge's picture commands and the demo set's pictures.
#include "support/run_binary.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// Reads four bytes, lowest first, so 40 00 00 00 in hex gives 64. Each byte is widened to uint32_t
// before its shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int. Nothing
// checks the length: at + 3 must lie inside the bytes.
uint32_t Le32(const forge::Bytes &b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// The inverse of Le32, used to damage one header field. It overwrites in place and does not grow
// the buffer, so the four bytes must already be there.
void Put32(forge::Bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Uses EXPECT because an ASSERT can't return from a function that yields a value. A refused recipe
// is recorded as a failure and the test carries on with whatever the image then holds.
forge::Image Recipe(const std::string &name, int w, int h)
{
    forge::Image img;
    std::string  error;
    EXPECT_TRUE(forge::MakeRecipe(name, w, h, img, &error)) << error;
    return img;
}

// Like Recipe, notes a refusal as a failure and still returns, so a caller may get bytes that are
// not a whole picture.
forge::Bytes Write(const forge::PictureFile &pic)
{
    forge::Bytes out;
    std::string  error;
    EXPECT_TRUE(forge::WritePicture(pic, out, &error)) << error;
    return out;
}

// Checks the written header by raw offsets first and reads the file back second. A writer and a
// reader that shared the same wrong layout would pass the second half alone.
TEST(Picture, FilesRoundTripWithTheirLevelTables)
{
    struct Case {
        const char *what;
        bool        eight;
        int         w, h;
        bool        mips;
    };
    const Case cases[] = {
        {"m8 64x64 mips", true, 64, 64, true},   {"m8 24x8 one level", true, 24, 8, false},
        {"m8 5x3 one level", true, 5, 3, false}, {"m32 64x32 mips", false, 64, 32, true},
        {"m32 1x1", false, 1, 1, false},         {"m32 128x8 mips", false, 128, 8, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // MakeRecipe refuses a side as small as 4, so small cases are made at 8 or more and cut
        // down: 5x3 is the top left corner of an 8x8 stone.
        forge::Image img = Recipe("stone", std::max(c.w, 8), std::max(c.h, 8));
        forge::Image cut(c.w, c.h);
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++)
                std::copy_n(img.At(x, y), 4, cut.At(x, y));
        forge::PictureFile pic = c.eight ? forge::MakeM8(cut, c.mips) : forge::MakeM32(cut, c.mips);
        // Any value but zero will do: a zero could not be told from a field left unwritten.
        pic.value = 0x0A;
        forge::Bytes file = Write(pic);
        // An 8-bit texel is one palette index, a 32-bit one four channel bytes. The size enters
        // every offset below.
        int          version = c.eight ? M8_VERSION : M32_VERSION, texel = c.eight ? 1 : 4;
        int          widths = c.eight ? M8_WIDTHS_OFFSET : M32_WIDTHS_OFFSET;
        int          heights = c.eight ? M8_HEIGHTS_OFFSET : M32_HEIGHTS_OFFSET;
        int          offsets = c.eight ? M8_OFFSETS_OFFSET : M32_OFFSETS_OFFSET;
        int          header = c.eight ? M8_HEADER_SIZE : M32_HEADER_SIZE;
        EXPECT_EQ(Le32(file, 0), uint32_t(version));
        EXPECT_EQ(Le32(file, c.eight ? M8_VALUE_OFFSET : M32_VALUE_OFFSET), 0x0Au);
        // The levels lie one after the other from the header's end.
        uint32_t at = uint32_t(header);
        for (int i = 0; i < PIC_MIP_LEVELS; i++) {
            // Level 0 is present in every file and levels 1 to 3 only with mips. The rest of each
            // table must be zero in width, height and offset alike.
            bool held = i == 0 || (c.mips && i < 4);
            EXPECT_EQ(Le32(file, widths + 4 * i), held ? uint32_t(c.w >> i) : 0u) << "level " << i;
            EXPECT_EQ(Le32(file, heights + 4 * i), held ? uint32_t(c.h >> i) : 0u) << "level " << i;
            EXPECT_EQ(Le32(file, offsets + 4 * i), held ? at : 0u) << "level " << i;
            // Each held level moves the next offset on by its own bytes. For 64x64 in 8 bits that
            // is 4096, 1024, 256 and 64, in all 5440.
            if (held)
                at += uint32_t((c.w >> i) * (c.h >> i) * texel);
        }
        // The last level ends the file. For an .m8 this also means that the palette is counted in
        // the header size and does not trail the texels.
        EXPECT_EQ(file.size(), at);
        if (c.mips) {
            // Four levels hold 1 + 1/4 + 1/16 + 1/64 = 85/64 of the top one: 4096 texels become
            // 5440. Mipped sides are multiples of 8, which makes the area a multiple of 64 and the
            // division exact.
            EXPECT_EQ(size_t(at - header), size_t(c.w) * c.h * PIC_MIPPED_TEXELS_NUM / PIC_MIPPED_TEXELS_DEN * texel);
        }

        forge::PictureFile back;
        std::string        error;
        ASSERT_TRUE(forge::ReadPicture(file, back, &error)) << error;
        EXPECT_EQ(back.version, version);
        EXPECT_EQ(back.width, c.w);
        EXPECT_EQ(back.height, c.h);
        EXPECT_EQ(back.mips, c.mips);
        EXPECT_EQ(back.value, 0x0Au);
        EXPECT_EQ(back.texels, pic.texels);
        // Only the 8-bit format has a palette to compare.
        if (c.eight) {
            EXPECT_EQ(back.palette, pic.palette);
        }
    }
}

// Every case starts from a file the writer made and spoils one thing, so the refusal can be laid
// to that one thing.
TEST(Picture, DamagedFilesAreRefusedWithAReason)
{
    // The .m8 has mips, which the case with a side of 12 needs; the .m32 holds a single level of
    // 16 * 16 * 4 = 1024 bytes.
    forge::Bytes m8 = Write(forge::MakeM8(Recipe("wood", 16, 16), true));
    forge::Bytes m32 = Write(forge::MakeM32(Recipe("wood", 16, 16), false));
    // The damage edits a copy of base, and reason is a part of the expected message, not the whole
    // of it.
    struct Case {
        const char                         *what;
        forge::Bytes                        base;
        std::function<void(forge::Bytes &)> damage;
        const char                         *reason;
    };
    // Two values are picked to wrap 32-bit sums. A height of 0x40000000 makes 16 * 2^30 * 4 = 2^36
    // bytes, which is 0 in 32 bits, and offset 0xFFFFFFF0 plus 1024 bytes comes round to 1008. A
    // side of 12 halves to 6, 3 and then 1, so it can't be halved evenly three times.
    const Case cases[] = {
        {"empty file", m8, [](forge::Bytes &b) { b.clear(); }, "not an .m8"},
        {"version 3", m8, [](forge::Bytes &b) { Put32(b, 0, 3); }, "not an .m8"},
        {"header cut short", m32, [](forge::Bytes &b) { b.resize(M32_HEADER_SIZE - 1); }, "cut short"},
        {"zero width", m8, [](forge::Bytes &b) { Put32(b, M8_WIDTHS_OFFSET, 0); }, "size"},
        {"huge height", m32, [](forge::Bytes &b) { Put32(b, M32_HEIGHTS_OFFSET, 0x40000000); }, "out of range"},
        {"mips on a side of 12", m8, [](forge::Bytes &b) { Put32(b, M8_WIDTHS_OFFSET, 12); }, "multiples of 8"},
        {"offset inside the header", m8, [](forge::Bytes &b) { Put32(b, M8_OFFSETS_OFFSET, 100); }, "outside"},
        {"offset past the end", m32, [](forge::Bytes &b) { Put32(b, M32_OFFSETS_OFFSET, 0xFFFFFFF0u); }, "outside"},
        {"texels cut short", m32, [](forge::Bytes &b) { b.pop_back(); }, "outside"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        forge::Bytes file = c.base;
        c.damage(file);
        forge::PictureFile pic;
        std::string        error;
        EXPECT_FALSE(forge::ReadPicture(file, pic, &error));
        // The reason is checked as well as the refusal, or a file turned away for some other fault
        // would pass.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Picture, WriterRefusesSizesTheGameCannotRead)
{
    // A valid picture to begin with, which the steps below alter one field at a time without
    // restoring it.
    forge::PictureFile pic = forge::MakeM32(Recipe("stone", 16, 16), false);
    std::string        error;
    forge::Bytes       out;
    pic.mips = true;  // texels of one level only
    EXPECT_FALSE(forge::WritePicture(pic, out, &error));
    // The texels are 1024 bytes, while four levels of 16x16 need 1024 + 256 + 64 + 16 = 1360. The
    // writer has to compare the two before it copies.
    EXPECT_NE(error.find("texel data"), std::string::npos) << error;
    pic.width = 0;
    EXPECT_FALSE(forge::WritePicture(pic, out, &error));
    pic.version = 3;
    EXPECT_FALSE(forge::WritePicture(pic, out, &error));
}

TEST(Picture, EightBitPalettesLeaveEntryZeroBlackAndUnused)
{
    forge::Image img = Recipe("water", 64, 64);
    // Pure black texels too: they must not map to entry 0, which draws black only by accident.
    for (int x = 0; x < 8; x++)
        std::fill_n(img.At(x, 0), 3, 0);
    // With mips, so the smaller levels are held to the same rule on entry 0 as the top one.
    forge::PictureFile pic = forge::MakeM8(img, true);
    // The OR of the three channels is zero only when each of them is.
    EXPECT_EQ(pic.palette[0] | pic.palette[1] | pic.palette[2], 0);
    for (uint8_t t : pic.texels)
        ASSERT_NE(t, 0);
    // Close to the source colours.
    forge::Image back = forge::PictureImage(pic);
    // Sums the difference of the colour channels and skips alpha, every fourth byte. 64x64 gives
    // 16384 bytes, of which 12288 are colour; their mean error must stay under 6 steps of 255.
    // PictureImage has to give the top level at full size for the indices to match.
    double       err = 0;
    for (size_t i = 0; i < img.rgba.size(); i++)
        if (i % 4 != 3)
            err += std::abs(int(img.rgba[i]) - int(back.rgba[i]));
    EXPECT_LT(err / (img.rgba.size() * 3 / 4), 6.0);
}

TEST(Picture, PngRoundTripsAndGarbageIsRefused)
{
    forge::Image img = Recipe("icon", 32, 32);  // has clear texels
    forge::Bytes png;
    std::string  error;
    ASSERT_TRUE(forge::WritePng(img, png, &error)) << error;
    forge::Image back;
    ASSERT_TRUE(forge::ReadPng(png, back, &error)) << error;
    EXPECT_EQ(back.width, 32);
    EXPECT_EQ(back.height, 32);
    // Compares alpha too, and the colour stored under clear texels, so the writer may not drop or
    // premultiply it.
    EXPECT_EQ(back.rgba, img.rgba);

    // Half a file starts as a proper PNG and then runs out; three bytes are shorter than the
    // eight-byte signature. The two fail at different points of the reader.
    forge::Bytes garbage(png.begin(), png.begin() + png.size() / 2);
    EXPECT_FALSE(forge::ReadPng(garbage, back, &error));
    EXPECT_FALSE(forge::ReadPng(forge::Bytes{1, 2, 3}, back, &error));
}

TEST(Recipes, AreRepeatableAndUnknownOnesRefused)
{
    for (const std::string &name : forge::RecipeNames()) {
        SCOPED_TRACE(name);
        // Made twice with the same arguments in one process: a recipe that drew on the clock or on
        // a generator left running between calls would differ here.
        forge::Image a = Recipe(name, 32, 16), b = Recipe(name, 32, 16);
        EXPECT_EQ(a.rgba, b.rgba);
        std::set<uint32_t> colours;
        // Packs the four channels of a texel into one number, so the set counts distinct texels,
        // alpha included.
        for (size_t i = 0; i < a.rgba.size(); i += 4)
            colours.insert(Le32(a.rgba, i));
        EXPECT_GT(colours.size(), 1u);  // a picture, not a fill
    }
    forge::Image img;
    std::string  error;
    // Both calls must fail, for different causes: a name that is not in the list, then a known
    // name with a width that is too small.
    EXPECT_FALSE(forge::MakeRecipe("marble cake", 64, 64, img, &error));
    EXPECT_NE(error.find("unknown recipe"), std::string::npos);
    EXPECT_FALSE(forge::MakeRecipe("stone", 4, 64, img, &error));
}

std::string DejaVu(const char *file) { return std::string(forge::kDemoFontDir) + "/" + file; }

TEST(Fonts, TablesRoundTripAndMustBeExactlyOneTableLong)
{
    forge::FontTable t{};
    // The coordinates are small multiples of 1/256 and 1/64, which a float holds exactly, so they
    // can be compared with EXPECT_EQ after the round trip. The differing moduli make neighbouring
    // records unlike: glyph 33 gets width 7 and baseline 14, glyph 34 gets 8 and 13.
    for (int g = 0; g < FNT_GLYPHS; g++)
        t[g] = {float(g) / 256.0f, float(g % 7) / 64.0f, g % 13, 18, 14 - g % 3};
    forge::Bytes file = forge::WriteFontTable(t);
    // An ASSERT, since the raw reads that follow would run past a shorter file.
    ASSERT_EQ(file.size(), size_t(FNT_FILE_SIZE));
    // Record 33 ('A') field by field.
    size_t at = 33 * FNT_RECORD_SIZE;
    EXPECT_EQ(Le32(file, at + 16), uint32_t(t[33].width));
    EXPECT_EQ(Le32(file, at + 20), 18u);
    EXPECT_EQ(Le32(file, at + 24), uint32_t(t[33].baseline));
    forge::FontTable back;
    std::string      error;
    ASSERT_TRUE(forge::ReadFontTable(file, back, &error)) << error;
    for (int g = 0; g < FNT_GLYPHS; g++) {
        EXPECT_EQ(back[g].s, t[g].s);
        EXPECT_EQ(back[g].t, t[g].t);
        EXPECT_EQ(back[g].width, t[g].width);
        EXPECT_EQ(back[g].baseline, t[g].baseline);
    }
    // Empty, one byte short and 28 bytes too long: spare bytes at the end are refused just as
    // missing ones are.
    for (size_t len : {size_t(0), size_t(FNT_FILE_SIZE - 1), size_t(FNT_FILE_SIZE + 28)}) {
        forge::Bytes bad(len, 0);
        EXPECT_FALSE(forge::ReadFontTable(bad, back, &error)) << len;
    }
}

TEST(Fonts, BigFontGlyphsLieInsideTheirSheet)
{
    forge::Image     sheet;
    forge::FontTable table;
    std::string      error;
    ASSERT_TRUE(forge::MakeBigFont(DejaVu("DejaVuSans-Bold.ttf"), 16, sheet, table, &error)) << error;
    EXPECT_GT(table[FNT_MISSING_GLYPH].width, 0);     // '.' stands in for missing glyphs
    EXPECT_EQ(table[127 - FNT_FIRST_CHAR].width, 0);  // DEL has none
    // Starts at 1 because glyph 0 is the space, code 32, which has a cell but no ink.
    for (int g = 1; g < FNT_GLYPHS; g++) {
        const forge::FontGlyph &f = table[g];
        // Zero width marks a code without a glyph, so it has no place on the sheet to check.
        if (!f.width)
            continue;
        SCOPED_TRACE("code " + std::to_string(g + FNT_FIRST_CHAR));
        // The table keeps positions as fractions of the sheet; multiplying by its size gives the
        // cell's top left texel.
        int x = int(f.s * sheet.width), y = int(f.t * sheet.height);
        // These two must stop the test when they fail, because the ink count reads every texel of
        // the cell through At.
        ASSERT_LE(x + f.width, sheet.width);
        ASSERT_LE(y + f.height, sheet.height);
        EXPECT_GT(f.baseline, 0);
        EXPECT_LE(f.baseline, f.height);
        // Codes from 127 up are left out: here a glyph there need only fit the sheet, not show
        // ink.
        if (g + FNT_FIRST_CHAR < 127) {  // printable ASCII leaves ink in its cell
            int ink = 0;
            for (int yy = 0; yy < f.height; yy++)
                for (int xx = 0; xx < f.width; xx++)
                    ink += sheet.At(x + xx, y + yy)[3] > 128;
            EXPECT_GT(ink, 0);
        }
    }
    // A font that can't be opened must come back as false, so the caller can report it.
    EXPECT_FALSE(forge::MakeBigFont("/nonexistent/font.ttf", 16, sheet, table, &error));
}

// The sheet is 16 by 16 cells of 8x8 texels with no table beside it: the character code alone
// gives the cell.
TEST(Fonts, ConsoleCharactersFillTheirCells)
{
    forge::Image chars;
    std::string  error;
    ASSERT_TRUE(forge::MakeConsoleChars(DejaVu("DejaVuSansMono-Bold.ttf"), chars, &error)) << error;
    ASSERT_EQ(chars.width, 128);
    ASSERT_EQ(chars.height, 128);
    // Counts the texels of a cell with alpha over 100. The low four bits of the code are the
    // column and the rest the row, so 'A', 65, is column 1 and row 4 and starts at texel (8, 32).
    auto ink = [&](int c) {
        int n = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                n += chars.At((c & 15) * 8 + x, (c >> 4) * 8 + y)[3] > 100;
        return n;
    };
    EXPECT_EQ(ink(' '), 0);
    EXPECT_GT(ink('A'), 6);
    EXPECT_GT(ink('g'), 4);
    // Equal counts stand in for equal pictures; the cells are not compared texel by texel.
    EXPECT_EQ(ink('A' + 128), ink('A'));  // the upper half repeats the lower
    // The menus' slider and text-field frames and the cursor are drawn from
    // control characters; a blank cell there left the frames invisible.
    for (int c : {1, 2, 3, 10, 11, 15, 18, 19, 20, 24, 25, 26}) {
        EXPECT_GT(ink(c), 3) << "control character " << c;
        EXPECT_EQ(ink(c + 128), ink(c)) << "control character " << c;
    }
    EXPECT_EQ(ink(0), 0);

    // Every printable glyph has a solid light face and, round it inside its
    // cell, a dark rim that a tint leaves dark, so light text reads over a
    // light wall.
    for (int c = 33; c < 127; c++) {
        SCOPED_TRACE(std::string("character '") + char(c) + "'");
        // One texel of each kind is enough to pass: the face must be fully opaque white, while the
        // rim must be pure black but may be slightly clear, from alpha 200.
        int face = 0, rim = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const uint8_t *p = chars.At((c & 15) * 8 + x, (c >> 4) * 8 + y);
                face += p[3] == 255 && p[0] == 255 && p[1] == 255 && p[2] == 255;
                rim += p[3] >= 200 && p[0] == 0 && p[1] == 0 && p[2] == 0;
            }
        EXPECT_GT(face, 0);
        EXPECT_GT(rim, 0);
    }
}

// Runs the built forge program as a user would, in a scratch directory made before each test and
// removed after it.
class PictureCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("forge-pic-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT as well, so a broken test leaves no files behind.
    void              TearDown() override { fs::remove_all(dir); }
    std::string       P(const std::string &name) const { return (dir / name).string(); }
    // Gives back the exit status and the output; checking them is left to the caller, since some
    // tests want a failure.
    nvtest::RunResult Forge(std::vector<std::string> words)
    {
        return nvtest::RunCommand(nvtest::BuildDir() + "/forge", words);
    }
    fs::path dir;
};

TEST_F(PictureCommand, WritesPicturesFromPngAndRecipes)
{
    forge::Bytes png;
    ASSERT_TRUE(forge::WritePng(Recipe("lava", 32, 16), png));
    ASSERT_TRUE(forge::WriteFile(P("in.png"), png));
    // The loop relies on the order of args: the source is the second word and the file to read
    // back the third.
    struct Case {
        std::vector<std::string> args;
        int                      version, w, h;
        bool                     mips;
    };
    // A recipe without a size comes out 64x64, and one with a size after a second colon takes
    // that. The outputs a.m8 and c.m8 are used again below, so these cases have to run first.
    const Case cases[] = {
        {{"m8", P("in.png"), P("a.m8")}, M8_VERSION, 32, 16, false},
        {{"m32", P("in.png"), P("b.m32"), "--mips"}, M32_VERSION, 32, 16, true},
        {{"m8", "recipe:stone", P("c.m8"), "--mips"}, M8_VERSION, 64, 64, true},
        {{"m32", "recipe:sky_up:256x128", P("d.m32")}, M32_VERSION, 256, 128, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[1]);
        nvtest::RunResult r = Forge(c.args);
        // A failed command may have written nothing, so the test ends here and shows the program's
        // own output.
        ASSERT_EQ(r.status, 0) << r.out;
        forge::Bytes       file;
        forge::PictureFile pic;
        ASSERT_TRUE(forge::ReadFile(c.args[2], file));
        ASSERT_TRUE(forge::ReadPicture(file, pic));
        EXPECT_EQ(pic.version, c.version);
        EXPECT_EQ(pic.width, c.w);
        EXPECT_EQ(pic.height, c.h);
        EXPECT_EQ(pic.mips, c.mips);
    }
    // And back to a PNG of the same size.
    ASSERT_EQ(Forge({"png", P("c.m8"), P("c.png")}).status, 0);
    forge::Bytes back;
    forge::Image img;
    ASSERT_TRUE(forge::ReadFile(P("c.png"), back));
    ASSERT_TRUE(forge::ReadPng(back, img));
    // c.m8 was written with mips, yet the PNG is 64 wide: it holds the top level only.
    EXPECT_EQ(img.width, 64);

    // The last one is refused for its --mips, as 12 is not a multiple of 8.
    for (std::vector<std::string> bad : {std::vector<std::string>{"m8", "recipe:nothing", P("x.m8")},
                                         {"m32", P("missing.png"), P("x.m32")},
                                         {"m8", P("a.m8"), P("x.m8")},  // not a PNG
                                         {"m8", "recipe:stone:12x12", P("x.m8"), "--mips"}}) {
        nvtest::RunResult r = Forge(bad);
        EXPECT_EQ(r.status, 1) << bad[1] << ": " << r.out;
        // A command that fails must not leave a file that a later step could take for a good
        // picture.
        EXPECT_FALSE(fs::exists(P("x.m8")));
    }
    // A command line with a word missing exits with 2, apart from the 1 of work that was tried and
    // failed.
    EXPECT_EQ(Forge({"m8", P("in.png")}).status, 2);
}

TEST(DemoPictures, CoverStartUpPicturesAndEveryMapTexture)
{
    std::vector<std::pair<std::string, forge::Bytes>> files;
    std::string                                       error;
    ASSERT_TRUE(forge::DemoPictures(forge::kDemoFontDir, files, &error)) << error;
    // Indexed by name for the lookups below. Should a name come twice, the map keeps the first.
    std::map<std::string, forge::Bytes> byname(files.begin(), files.end());
    for (const char *name :
         {"textures/general/notex.m8", "pics/misc/conchars.m32", "pics/misc/font1.m32", "pics/misc/font2.m32",
          "pics/misc/font1.fnt", "pics/misc/font2.fnt", "pics/misc/particle.m32", "pics/misc/aparticle.m8",
          "pics/misc/conback.m8", "pics/skies/desertup.m8", "pics/menu/num_0.m32", "pics/icons/i_health.m8"})
        EXPECT_EQ(byname.count(name), 1u) << name;
    for (auto &[name, data] : byname) {
        SCOPED_TRACE(name);
        EXPECT_LT(name.size(), 64u);
        forge::PictureFile pic;
        forge::FontTable   table;
        // Sprites and books are neither pictures nor font tables, and either reader would refuse
        // them. Here they need only be long enough for a header and one frame.
        if (name.ends_with(".sp2") || name.ends_with(".bk")) {
            EXPECT_GE(data.size(), size_t(SPRITE_HEADER_SIZE + SPRITE_FRAME_SIZE));  // read by the renderer's tests
            continue;
        }
        bool ok = name.ends_with(".fnt") ? forge::ReadFontTable(data, table, &error)
                                         : forge::ReadPicture(data, pic, &error);
        EXPECT_TRUE(ok) << error;
        // The status bar's tinted digits keep the characters' dark rim.
        if (name.starts_with("pics/menu/num_") && ok) {
            // Looks for one nearly opaque texel that is pure black. The bytes add up as int, so
            // the sum is zero only when all three are. Without ok, a picture that failed to read
            // would report a second, misleading failure.
            bool rim = false;
            for (size_t i = 0; i + 3 < pic.texels.size(); i += 4)
                rim = rim || (pic.texels[i + 3] >= 200 && pic.texels[i] + pic.texels[i + 1] + pic.texels[i + 2] == 0);
            EXPECT_TRUE(rim) << "the digit's rim took the tint";
        }
    }
    // Every texture a demo map names has a texture, with mips; warped ones are powers of two.
    std::regex texture(R"(\)\s+([A-Za-z0-9_/]+)\s+-?\d)");
    for (auto &entry : fs::directory_iterator(std::string(NV_SOURCE_DIR) + "/data/maps")) {
        std::ifstream in(entry.path());
        std::string   text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The pattern takes the word between a closing bracket and a number, so ") some/name 0"
        // asks for textures/some/name.m8. The brackets between a plane's points don't match, as
        // another bracket follows them.
        for (std::sregex_iterator m(text.begin(), text.end(), texture), end; m != end; ++m) {
            std::string path = "textures/" + (*m)[1].str() + ".m8";
            // Must stop the test: the [] below would add an empty entry for a missing name.
            ASSERT_EQ(byname.count(path), 1u) << entry.path() << " names " << path;
            forge::PictureFile pic;
            ASSERT_TRUE(forge::ReadPicture(byname[path], pic));
            EXPECT_TRUE(pic.mips) << path;
            // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95
            // is 64. This holds the width of every texture the maps name, warped or not.
            EXPECT_EQ(pic.width & (pic.width - 1), 0) << path;
        }
    }
}

// The renderer draws a particle in its picture's colours alone, so the
// sheets carry them: each picture's centre has the hue of its use, in the
// 32-bit sheet and through the additive sheet's palette alike.
TEST(DemoPictures, ParticlePicturesAreColouredForWhatTheEffectsDrawWithThem)
{
    enum Hue { Grey, Orange, Red, Blue, Green };
    // Each picture number is an index into PARTICLE_SHEET_RECTS, the same for both sheets.
    const struct {
        const char *what;
        int         picture;
        Hue         hue;
    } cases[] = {
        {"flame", 28, Orange},        {"flame", 30, Orange},         {"small flame", 59, Orange},
        {"blood drop", 12, Red},      {"large blood drop", 17, Red}, {"blood splash", 56, Red},
        {"smoke and dust", 26, Grey}, {"blue spark", 31, Blue},      {"red spark", 32, Red},
        {"green spark", 33, Green},   {"green spark", 52, Green},
    };
    const forge::Image       sheet = forge::ParticleSheet();
    const forge::PictureFile additive = forge::ParticleSheet8();
    // The same x and y are used on both sheets below, which is right only while their widths
    // agree.
    ASSERT_EQ(additive.width, sheet.width);
    // The order of the tests matters, for the ranges overlap: (255, 100, 50) meets both the orange
    // and the red rule and counts as orange because that comes first. Nearly equal channels are
    // sorted out as grey before any hue is tried.
    auto hue = [](const uint8_t *c) {
        const int r = c[0], g = c[1], b = c[2];
        if (r - b < 24 && g - b < 24 && b - r < 24)
            return Grey;
        if (r > g && g > b + 40)
            return Orange;
        if (r > 2 * g && r > 2 * b)
            return Red;
        if (b > r && b > g)
            return Blue;
        return g > r && g > b ? Green : Grey;
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.picture));
        // The four numbers are left, top, right and bottom, so the halved sums give the middle of
        // the picture.
        const uint8_t *rect = PARTICLE_SHEET_RECTS[c.picture];
        const int      x = (rect[0] + rect[2]) / 2, y = (rect[1] + rect[3]) / 2;
        const uint8_t *texel = sheet.At(x, y);
        EXPECT_GT(texel[3], 100) << "the blob's centre is strong";
        EXPECT_EQ(hue(texel), c.hue);
        const uint8_t index = additive.texels[size_t(y) * size_t(additive.width) + size_t(x)];
        // The palette has three bytes an entry, so index 5 starts at byte 15. It is compared by
        // hue and not by value, as the palette need not hold the exact colour.
        EXPECT_EQ(hue(&additive.palette[size_t(index) * 3]), hue(texel));
    }
    // Outside every blob the additive sheet adds nothing.
    EXPECT_EQ(additive.palette[size_t(additive.texels[0]) * 3], 0);
}

// Sprites drawn added over everything are paletted: where they show nothing
// their texels must add black, or each draws a faint square round itself.
TEST(DemoPictures, AddedEffectSpritesAddNothingOutsideTheirShape)
{
    std::vector<std::pair<std::string, forge::Bytes>> files;
    std::string                                       error;
    ASSERT_TRUE(forge::DemoEffectFiles(files, &error)) << error;
    int paletted = 0;
    for (auto &[name, data] : files) {
        // Only the paletted files are looked at; the others in the set are passed over.
        if (!name.ends_with(".m8"))
            continue;
        SCOPED_TRACE(name);
        forge::PictureFile pic;
        ASSERT_TRUE(forge::ReadPicture(data, pic, &error)) << error;
        // The first texel, the top left corner, stands for the empty surroundings of the shape.
        const size_t corner = size_t(pic.texels[0]) * 3;
        EXPECT_EQ(pic.palette[corner] | pic.palette[corner + 1] | pic.palette[corner + 2], 0);
        paletted++;
    }
    // Without a count the test would pass on a set with no .m8 files in it at all.
    EXPECT_GE(paletted, 10) << "the halos and flares at least";
}

}  // namespace
