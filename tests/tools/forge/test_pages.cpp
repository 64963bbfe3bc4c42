// The map pages of the demo pack as the menus and the loading screen load
// them: the world map names every level of the demo under its title from
// the level messages, lettered in the forged font the pack carries, and no
// label of a page lies over another or off the page.
#include "support/run_binary.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct frame_s {
    int         x, y, w, h;
    std::string picture;
};

int32_t Le32(const forge::Bytes &b, size_t at)
{
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

class MapPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<forge::PackEntry> entries;
        std::string                   error;
        ASSERT_TRUE(forge::ReadPackFile(nvtest::BuildDir() + "/data/base/vemro-0.pak", entries, &error)) << error;
        for (auto &e : entries)
            files[e.name] = e.data;
        ASSERT_TRUE(Picture("pics/misc/font1.m32", font.sheet));
        ASSERT_TRUE(forge::ReadFontTable(files["pics/misc/font1.fnt"], font.table, &error)) << error;
    }

    bool Picture(const std::string &name, forge::Image &out)
    {
        forge::PictureFile pic;
        std::string        error;
        if (!files.count(name) || !forge::ReadPicture(files[name], pic, &error)) {
            ADD_FAILURE() << name << " " << error;
            return false;
        }
        out = forge::PictureImage(pic);
        if (pic.version == M32_VERSION)  // the alpha of a 32-bit picture is its own
            for (size_t i = 0; i < pic.texels.size() / 4 && i < out.rgba.size() / 4; i++)
                out.rgba[i * 4 + 3] = pic.texels[i * 4 + 3];
        return true;
    }

    // A book's frames, after its header: identifier, version, count, page size.
    std::vector<frame_s> Book(const std::string &name)
    {
        std::vector<frame_s> out;
        const forge::Bytes  &b = files[name];
        if (b.size() < 20 || std::string(b.begin(), b.begin() + 4) != "BOOK") {
            ADD_FAILURE() << name << " is not a book";
            return out;
        }
        const int n = Le32(b, 8);
        EXPECT_EQ(Le32(b, 12), 640);
        EXPECT_EQ(Le32(b, 16), 480);
        for (int i = 0; i < n && 20 + 80 * size_t(i + 1) <= b.size(); i++) {
            size_t at = 20 + 80 * size_t(i);
            out.push_back({Le32(b, at), Le32(b, at + 4), Le32(b, at + 8), Le32(b, at + 12),
                           std::string(reinterpret_cast<const char *>(&b[at + 16]))});
        }
        return out;
    }

    // The picture of a book's first frame, the parchment under its labels.
    forge::Image Background(const std::vector<frame_s> &frames)
    {
        forge::Image back;
        if (!frames.empty())
            Picture("book/" + frames[0].picture, back);
        return back;
    }

    // The coverage of a line of text in the font, glyph cells side by side.
    std::vector<uint8_t> Lettered(const std::string &text, int &width, int &height)
    {
        width = 0, height = 0;
        for (unsigned char c : text) {
            const forge::FontGlyph &g = font.table[size_t(c - FNT_FIRST_CHAR)];
            width += g.width;
            height = std::max(height, g.height);
        }
        std::vector<uint8_t> a(size_t(width) * height);
        int                  pen = 0;
        for (unsigned char c : text) {
            const forge::FontGlyph &g = font.table[size_t(c - FNT_FIRST_CHAR)];
            int sx = int(std::lround(g.s * font.sheet.width)), sy = int(std::lround(g.t * font.sheet.height));
            for (int y = 0; y < g.height; y++)
                for (int x = 0; x < g.width; x++)
                    a[size_t(y) * width + pen + x] = font.sheet.At(sx + x, sy + y)[3];
            pen += g.width;
        }
        return a;
    }

    std::map<std::string, forge::Bytes> files;
    struct {
        forge::Image     sheet;
        forge::FontTable table;
    } font;
};

// The demo's levels: every map whose world names a level message past the
// first (the closed room, message 1, is the tests' own), with that message.
std::map<std::string, std::string> DemoLevels(const std::map<std::string, forge::Bytes> &files)
{
    std::vector<std::string> messages;
    const forge::Bytes      &table = files.at("levelmsg.txt");
    std::string              text(table.begin(), table.end()), line;
    std::istringstream       lines(text);
    while (std::getline(lines, line))
        messages.push_back(line.substr(0, line.find_first_of("\r#")));
    std::map<std::string, std::string> levels;
    const std::regex                   world_message("\"message\"\\s+\"([0-9]+)\"");
    for (const auto &e : fs::directory_iterator(fs::path(NV_SOURCE_DIR) / "data/maps")) {
        std::ifstream in(e.path());
        std::string   source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string   world = source.substr(0, source.find("\n}"));
        std::smatch   m;
        if (!std::regex_search(world, m, world_message))
            continue;
        size_t number = std::stoul(m[1]);
        if (number > 1 && number <= messages.size())
            levels[e.path().stem().string()] = messages[number - 1];
    }
    return levels;
}

bool Overlap(const frame_s &a, const frame_s &b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Labels inside the page, none over another, and each on bare parchment:
// a road or a mark drawn under a label runs through its letters.
void ExpectLaidOut(const std::vector<frame_s> &frames, const forge::Image &parchment, const std::string &book)
{
    SCOPED_TRACE(book);
    ASSERT_GE(frames.size(), 2u) << "a background and at least a title";
    EXPECT_EQ(frames[0].x, 0);
    EXPECT_EQ(frames[0].w, 640) << "the parchment covers the page";
    ASSERT_EQ(parchment.width, 640);
    ASSERT_EQ(parchment.height, 480);
    for (size_t i = 1; i < frames.size(); i++) {
        const frame_s &f = frames[i];
        EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= 640 && f.y + f.h <= 480) << f.picture << " off the page";
        for (size_t j = 1; j < i; j++)
            EXPECT_FALSE(Overlap(f, frames[j])) << f.picture << " over " << frames[j].picture;
        int drawn = 0;  // the bare paper is lighter than this wherever a label stands
        for (int y = std::max(f.y, 0); y < std::min(f.y + f.h, 480); y++)
            for (int x = std::max(f.x, 0); x < std::min(f.x + f.w, 640); x++)
                drawn += parchment.At(x, y)[0] < 170;
        EXPECT_EQ(drawn, 0) << f.picture << " stands over a road or a mark";
    }
}

}  // namespace

TEST_F(MapPages, TheWorldMapNamesEveryLevelOfTheDemoInTheForgedFont)
{
    const std::map<std::string, std::string> levels = DemoLevels(files);
    ASSERT_GE(levels.size(), 17u);
    const std::vector<frame_s> frames = Book("book/back/b_worldmap.bk");
    ExpectLaidOut(frames, Background(frames), "book/back/b_worldmap.bk");
    for (const auto &[map, title] : levels) {
        SCOPED_TRACE(map + ": " + title);
        const std::string picture = "back/label_" + map + ".m32";
        const frame_s    *label = nullptr;
        for (const frame_s &f : frames)
            if (f.picture == picture)
                label = &f;
        ASSERT_NE(label, nullptr) << "no label for the level";
        forge::Image pic;
        ASSERT_TRUE(Picture("book/" + picture, pic));
        int                  w, h;
        std::vector<uint8_t> expect = Lettered(title, w, h);
        ASSERT_EQ(pic.width, w) << "the title's width in the font";
        ASSERT_EQ(pic.height, h);
        EXPECT_EQ(label->w, w) << "drawn at the page's own scale";
        EXPECT_EQ(label->h, h);
        int differ = 0, inked = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                differ += pic.At(x, y)[3] != expect[size_t(y) * w + x];
                inked += pic.At(x, y)[3] > 128 && pic.At(x, y)[0] < 128;
            }
        EXPECT_EQ(differ, 0) << "texels unlike the title lettered in the font";
        EXPECT_GT(inked, w) << "dark ink";
    }
}

// A City Map page: the region's name and the labels of levels of the demo.
TEST_F(MapPages, EachRegionPageIsTitledAndNamesOnlyLevelsOfTheDemo)
{
    const std::map<std::string, std::string> levels = DemoLevels(files);
    for (const char *book : {"book/back/b_ssmap.bk", "book/back/b_andmap.bk", "book/back/b_hivemap.bk"}) {
        SCOPED_TRACE(book);
        const std::vector<frame_s> frames = Book(book);
        ExpectLaidOut(frames, Background(frames), book);
        int titles = 0;
        for (size_t i = 1; i < frames.size(); i++) {
            const std::string &p = frames[i].picture;
            forge::Image       pic;
            ASSERT_TRUE(Picture("book/" + p, pic));
            if (p.rfind("back/title_", 0) == 0 || p.rfind("back/note_", 0) == 0) {
                titles++;
                continue;
            }
            ASSERT_EQ(p.rfind("back/label_", 0), 0u) << p;
            std::string map = p.substr(11, p.size() - 15);
            EXPECT_EQ(levels.count(map), 1u) << map << " is no level of the demo";
        }
        EXPECT_GE(titles, 1) << "the region's name";
    }
}
