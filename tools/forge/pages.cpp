// The map pages the menus open: the world map, which the loading screen
// shows too, and the region pages of the City Map. Each is a book of a
// parchment with its roads and compass, and of labels lettered in the
// forged big fonts, a picture each, so that every name stands crisp at the
// page's own scale and a test can read it back.
#include "forge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace forge {

namespace {

using Out = std::vector<std::pair<std::string, Bytes>>;

// The parchment, the book and the background frame share this size, so one change moves all three.
// The columns, compass and road height in WorldPage and RegionPage are plain pixel numbers laid
// out for it and do not follow.
constexpr int PAGE_W = 640, PAGE_H = 480;

// The levels of the demo in the order the episode walks them.
constexpr const char *SILVERSPRING = "book/back/b_ssmap.bk";
constexpr const char *ANDORIA = "book/back/b_andmap.bk";
// The order sets the course of the road in WorldPage. A place with a null region book is drawn on
// the world page alone; the others are also drawn on the region page whose book path has the same
// text.
constexpr MapPlace    kPlaces[] = {
       {"tworooms", 2, "Two Rooms and the Pool", SILVERSPRING},
       {"gallery", 7, "The Gallery of Things", ANDORIA},
       {"arena", 3, "The Arena", SILVERSPRING},
       {"lair", 29, "The Lair", nullptr},
       {"maze", 30, "The Maze", nullptr},
       {"lakeside", 31, "The Lakeside", nullptr},
       {"marsh", 32, "The Marsh", nullptr},
       {"fen", 33, "The Fen", nullptr},
       {"assassins", 11, "The Assassins' Hall", nullptr},
       {"mines", 34, "The Mines", nullptr},
       {"gaspit", 12, "The Gas Pit", nullptr},
       {"hive", 35, "The Hive", nullptr},
       {"den", 36, "The Den", nullptr},
       {"temple", 37, "The Temple", nullptr},
       {"beastarena", 38, "The Trial Beast's Arena", nullptr},
       {"elfarena", 39, "The Elf Lord's Hall", nullptr},
       {"finale", 40, "The Final Arena", nullptr},
};

// A region's position sets its parchment seed in DemoMapPages, so inserting one in the middle
// redraws the paper of those after it. Each path needs a slash, a two-letter prefix such as b_ and
// a three-letter ending, because RegionPage cuts its picture names out of it. No place points at
// the Hive book, so that page carries the uncharted note.
constexpr MapRegion kRegions[] = {
    {SILVERSPRING, "Silverspring"},
    {ANDORIA, "Andoria"},
    {"book/back/b_hivemap.bk", "The Hive"},
};

constexpr uint8_t kInk[3] = {64, 36, 20}, kRoad[3] = {128, 90, 52}, kMark[3] = {150, 38, 28};

// A line of text in a forged font: the glyph cells side by side, their
// coverage the alpha of the ink.
Image Letter(const ForgedFont &font, const std::string &text, const uint8_t ink[3])
{
    // Height starts at 1 and the width is raised to at least 1 below, so empty text still gives a
    // picture that WritePicture accepts.
    int width = 0, height = 1;
    for (unsigned char c : text) {
        // Read as unsigned, bytes above 127 stay positive and index forward. Codes below the first
        // character take the missing glyph instead of a negative index. The drawing loop must
        // choose glyphs the same way, or the measured width no longer fits.
        const FontGlyph &g = font.table[c >= FNT_FIRST_CHAR ? c - FNT_FIRST_CHAR : FNT_MISSING_GLYPH];
        width += g.width;
        height = std::max(height, g.height);
    }
    Image out(std::max(width, 1), height);
    int   pen = 0;
    for (unsigned char c : text) {
        const FontGlyph &g = font.table[c >= FNT_FIRST_CHAR ? c - FNT_FIRST_CHAR : FNT_MISSING_GLYPH];
        // Scaling by the sheet size turns the glyph's stored fractions back into texels. Rounding
        // matters because a product such as 36.9999 would otherwise truncate to the texel before.
        const int        sx = int(std::lround(g.s * font.sheet.width)), sy = int(std::lround(g.t * font.sheet.height));
        for (int y = 0; y < g.height; y++)
            for (int x = 0; x < g.width; x++) {
                uint8_t *d = out.At(pen + x, y);
                // The ink colour is written even where coverage is zero, so a filtered edge fades
                // in the ink's own colour and only the alpha varies.
                d[0] = ink[0], d[1] = ink[1], d[2] = ink[2];
                d[3] = font.sheet.At(sx + x, sy + y)[3];
            }
        pen += g.width;
    }
    return out;
}

// Lays the lettering over a picture, for marks drawn into the parchment.
void Stamp(Image &img, const Image &letters, int x0, int y0)
{
    for (int y = 0; y < letters.height; y++)
        for (int x = 0; x < letters.width; x++) {
            // Texels falling off the picture are skipped one by one, so lettering may overhang any
            // edge.
            int px = x0 + x, py = y0 + y;
            if (px < 0 || py < 0 || px >= img.width || py >= img.height)
                continue;
            const uint8_t *s = letters.At(x, y);
            uint8_t       *d = img.At(px, py);
            // Blends by the letter's alpha and leaves the alpha underneath alone. Ink 64 over
            // paper 206 at alpha 128 gives (64 * 128 + 206 * 127) / 255 = 134.
            for (int k = 0; k < 3; k++)
                d[k] = uint8_t((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
        }
}

void Disc(Image &img, double cx, double cy, double r, const uint8_t colour[3])
{
    // The box is a pixel wider than the disc on each side to take in the soft rim; the distance
    // test drops the corners.
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; y++)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; x++) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height)
                continue;
            double d = std::hypot(x - cx, y - cy);
            if (d > r + 0.5)
                continue;
            // Coverage falls from 1 to 0 over the one-pixel band around the radius. With r = 6, a
            // pixel at distance 5.75 gets 0.75 and one at 6.25 gets 0.25.
            double   a = d > r - 0.5 ? r + 0.5 - d : 1;
            uint8_t *p = img.At(x, y);
            for (int k = 0; k < 3; k++)
                p[k] = uint8_t(colour[k] * a + p[k] * (1 - a));
        }
}

// A road of round dabs from one point to the next.
void Road(Image &img, double x0, double y0, double x1, double y1, double width, const uint8_t colour[3])
{
    // The two ends must differ, since each step divides by the distance between them. Dabs fall
    // one pixel apart and overlap, which fills the line and rounds its ends.
    double len = std::hypot(x1 - x0, y1 - y0);
    for (double t = 0; t <= len; t += 1)
        Disc(img, x0 + (x1 - x0) * t / len, y0 + (y1 - y0) * t / len, width / 2, colour);
}

// Each side starts where the last one ended, so the round dabs close the corners. The coordinates
// are the middle of a line two pixels wide.
void Frame(Image &img, int x0, int y0, int x1, int y1, const uint8_t colour[3])
{
    Road(img, x0, y0, x1, y0, 2, colour);
    Road(img, x1, y0, x1, y1, 2, colour);
    Road(img, x1, y1, x0, y1, 2, colour);
    Road(img, x0, y1, x0, y0, 2, colour);
}

// A compass rose with its north lettered above it.
void Compass(Image &img, const ForgedFont &font, double cx, double cy, double r)
{
    // The four points go clockwise from north: i = 0 gives the direction (0, -1), which is up
    // because y grows downward. Each is a run of discs narrowing from 0.22 r at the hub to nothing
    // at the tip.
    for (int i = 0; i < 4; i++) {
        double a = i * M_PI / 2, ax = std::sin(a), ay = -std::cos(a);
        for (double t = 0; t < r; t += 0.5) {
            double half = (r - t) * 0.22;
            Disc(img, cx + ax * t, cy + ay * t, half, i == 0 ? kMark : kInk);
        }
    }
    Disc(img, cx, cy, r * 0.12, kInk);
    Image n = Letter(font, "N", kInk);
    // The bottom of the N rests on the north tip, so the caller must leave the letter's height
    // free above cy - r.
    Stamp(img, n, int(cx) - n.width / 2, int(cy - r) - n.height);
}

// A page under construction. Roads, marks and the compass are painted into the parchment, while
// names stay separate pictures; Label adds to frames and labels together, so the two lists run in
// step until Write.
struct Page {
    Image                                      parchment;
    std::vector<SpriteFrame>                   frames;
    std::vector<std::pair<std::string, Image>> labels;
};

void Label(Page &page, const std::string &picture, const Image &letters, int x, int y)
{
    page.frames.push_back({x, y, letters.width, letters.height, picture});
    page.labels.emplace_back(picture, letters);
}

// Encodes the finished page into out: the parchment, then each label, then the book that names
// them. All painting must be done before this call. On failure, entries already added stay in out.
bool Write(Page &page, const std::string &background, const char *book, Out &out, std::string *error)
{
    // One buffer serves every file: WritePicture clears it before writing, and each emplace_back
    // copies it except the last, which moves it.
    Bytes file;
    if (!WritePicture(MakeM8(page.parchment, false), file, error))
        return false;
    out.emplace_back("book/" + background, file);
    for (const auto &[picture, letters] : page.labels) {
        if (!WritePicture(MakeM32(letters, false), file, error))
            return false;
        out.emplace_back("book/" + picture, file);
    }
    // The background goes in front of the labels, making it the book's first frame. Frame names
    // lack the "book/" prefix that the output paths above carry.
    page.frames.insert(page.frames.begin(), SpriteFrame{0, 0, PAGE_W, PAGE_H, background});
    if (!WriteBook(PAGE_W, PAGE_H, page.frames, file, error))
        return false;
    out.emplace_back(book, std::move(file));
    return true;
}

// Must come before any drawing, because MakeRecipe replaces the whole picture. The border runs
// from 12 to 627 across and 12 to 467 down, the same margin on all sides.
bool Parchment(Page &page, uint32_t seed, std::string *error)
{
    if (!MakeRecipe("parchment", PAGE_W, PAGE_H, page.parchment, error, seed))
        return false;
    Frame(page.parchment, 12, 12, PAGE_W - 13, PAGE_H - 13, kRoad);
    return true;
}

void Title(Page &page, const ForgedFont &font, const char *name, const std::string &picture)
{
    Image t = Letter(font, name, kInk);
    Label(page, picture, t, (PAGE_W - t.width) / 2, 14);
}

// The world: the episode's road down the left of the page and back up the
// right, a mark and a name for each level.
bool WorldPage(const ForgedFont fonts[2], Out &out, std::string *error)
{
    Page page;
    if (!Parchment(page, 77, error))
        return false;
    Title(page, fonts[1], "Vethmoor", "back/title_vethmoor.m32");
    // With 17 places, down is 9: places 0 to 8 go down the left at y = 96 to 416, and places 9 to
    // 16 climb the right from 416 to 136. From 19 places on, the left column reaches y = 456 and
    // the joining road at 488 falls off the page.
    constexpr int n = int(std::size(kPlaces)), down = (n + 1) / 2;
    auto          spot = [&](int i, double &x, double &y) {
        if (i < down) {
            x = 64, y = 96 + 40 * i;
        } else {
            x = 352, y = 96 + 40 * (down - 1) - 40 * (i - down);
        }
    };
    for (int i = 0; i + 1 < n; i++) {
        double x0, y0, x1, y1;
        spot(i, x0, y0);
        spot(i + 1, x1, y1);
        if (i + 1 == down) {
            // The columns join below their last names: straight across, the
            // road would run through the left one's letters.
            const double below = y0 + 32;
            Road(page.parchment, x0, y0, x0, below, 3, kRoad);
            Road(page.parchment, x0, below, x1, below, 3, kRoad);
            Road(page.parchment, x1, below, x1, y1, 3, kRoad);
            continue;
        }
        Road(page.parchment, x0, y0, x1, y1, 3, kRoad);
    }
    // Marks come after all the roads so that they cover the road ends. The smaller disc over the
    // larger leaves a dark ring two pixels wide.
    for (int i = 0; i < n; i++) {
        double x, y;
        spot(i, x, y);
        Disc(page.parchment, x, y, 6, kInk);
        Disc(page.parchment, x, y, 4, kMark);
        Image name = Letter(fonts[0], kPlaces[i].title, kInk);
        Label(page, MapLabelPicture(kPlaces[i]), name, int(x) + 14, int(y) - name.height / 2);
    }
    Compass(page.parchment, fonts[0], 580, 70, 26);
    return Write(page, "back/worldmap.m8", "book/back/b_worldmap.bk", out, error);
}

// A region: its levels as walled places along one road through it.
bool RegionPage(const MapRegion &region, uint32_t seed, const ForgedFont fonts[2], Out &out, std::string *error)
{
    Page page;
    if (!Parchment(page, seed, error))
        return false;
    std::string stem = std::strrchr(region.book, '/') + 3;  // "b_ssmap.bk" -> "ssmap.bk"
    // Dropping ".bk" leaves "ssmap", from which the title "back/title_ssmap.m32" and the
    // background "back/ssmap.m8" are named, so regions with different stems do not share pictures.
    stem = stem.substr(0, stem.size() - 3);
    Title(page, fonts[1], region.name, "back/title_" + stem + ".m32");

    std::vector<const MapPlace *> here;
    for (const MapPlace &p : kPlaces)
        if (p.region_book && !std::strcmp(p.region_book, region.book))
            here.push_back(&p);
    constexpr int road_y = 240;
    if (here.empty()) {
        Image note = Letter(fonts[0], "No road of this region is charted", kInk);
        Label(page, "back/note_" + stem + ".m32", note, (PAGE_W - note.width) / 2, road_y - note.height / 2);
    } else {
        Road(page.parchment, 24, road_y, PAGE_W - 25, road_y, 5, kRoad);
    }
    const int count = int(here.size());
    for (int i = 0; i < count; i++) {
        // Spreads the places evenly: two sit at x = 213 and 426, three at 160, 320 and 480. Each
        // box is 141 pixels wide, so three stand clear of one another, while four would be 128
        // apart and overlap.
        const int cx = PAGE_W * (i + 1) / (count + 1);
        for (int y = road_y - 50; y <= road_y + 50; y++)
            for (int x = cx - 70; x <= cx + 70; x++) {
                // Darkens the paper by 15 percent with the road already on it, so the road still
                // shows through. The frame and mark follow and keep their full colour.
                uint8_t *p = page.parchment.At(x, y);
                for (int k = 0; k < 3; k++)
                    p[k] = uint8_t(p[k] * 0.85);
            }
        Frame(page.parchment, cx - 70, road_y - 50, cx + 70, road_y + 50, kInk);
        Disc(page.parchment, cx, road_y, 6, kMark);
        Image name = Letter(fonts[0], here[size_t(i)]->title, kInk);
        // WorldPage writes the same picture name for this place, so out holds it twice. Both pages
        // must letter it with the same font, text and ink for the two to stay equal.
        Label(page, MapLabelPicture(*here[size_t(i)]), name, cx - name.width / 2, road_y + 60);
    }
    Compass(page.parchment, fonts[0], 580, 70, 26);
    return Write(page, "back/" + stem + ".m8", region.book, out, error);
}

}  // namespace

std::span<const MapPlace> DemoMapPlaces() { return kPlaces; }
std::string MapLabelPicture(const MapPlace &place) { return std::string("back/label_") + place.map + ".m32"; }
std::span<const MapRegion> DemoMapRegions() { return kRegions; }

bool DemoMapPages(const ForgedFont fonts[2], Out &out, std::string *error)
{
    if (!WorldPage(fonts, out, error))
        return false;
    // The seed grows before each call, so the regions get 113, 125 and 137, apart from the world
    // page's 77, and each parchment has its own blotches.
    uint32_t seed = 101;
    for (const MapRegion &r : kRegions)
        if (!RegionPage(r, seed += 12, fonts, out, error))
            return false;
    return true;
}

}  // namespace forge
