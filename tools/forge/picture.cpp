// Pictures: the .m8 and .m32 writers and their reader, palettes made by
// median cut, and levels averaged down. The reader trusts nothing in a file:
// every size, offset and texel run is checked against the file's length.
#include "bytes.h"

#include <algorithm>
#include <cstdlib>

namespace forge {

namespace {

// The number of levels stored when a picture has mips, the full size included. The header's tables
// have PIC_MIP_LEVELS slots, and WritePicture fills those past this count with zeros.
constexpr int kLevels = 4;

// Where the fields that the two formats place differently begin, in bytes, with the length of the
// name. It lets one writer and one reader serve both versions.
struct Layout {
    int header, widths, heights, offsets, value, name_size;
};
constexpr Layout kM8 = {M8_HEADER_SIZE,    M8_WIDTHS_OFFSET, M8_HEIGHTS_OFFSET,
                        M8_OFFSETS_OFFSET, M8_VALUE_OFFSET,  PIC_NAME_SIZE};
constexpr Layout kM32 = {M32_HEADER_SIZE,    M32_WIDTHS_OFFSET, M32_HEIGHTS_OFFSET,
                         M32_OFFSETS_OFFSET, M32_VALUE_OFFSET,  M32_NAME_SIZE};

// Any version other than M8 gets the M32 layout, so callers check the version first, as both the
// writer and the reader do.
const Layout &LayoutOf(int version) { return version == M8_VERSION ? kM8 : kM32; }

// Returns an empty string when the size is fine, otherwise the message to report.
std::string SizeProblem(int width, int height, bool mips)
{
    if (width < 1 || height < 1 || width > PIC_MAX_SIDE || height > PIC_MAX_SIDE)
        return "size " + std::to_string(width) + " x " + std::to_string(height) + " (sides 1 to " +
               std::to_string(PIC_MAX_SIDE) + ")";
    // Three halvings must come out whole: a side of 8 goes to 4, 2 and 1, while 12 would reach 3
    // and lose a column at the next step.
    if (mips && (width % 8 || height % 8))
        return "a picture with mip levels needs sides that are multiples of 8";
    return {};
}

size_t Texels(int width, int height, bool mips)
{
    size_t n = size_t(width) * height;
    // The fraction has to equal 1 + 1/4 + 1/16 + 1/64, the sum of the four levels, or mipped
    // pictures built from Levels fail the size check in WritePicture. A 64 x 64 picture has 4096 +
    // 1024 + 256 + 64 = 5440 texels.
    return mips ? n * PIC_MIPPED_TEXELS_NUM / PIC_MIPPED_TEXELS_DEN : n;
}

// ---------------------------------------------------------------------------
// Median cut: boxes of colours split at the median of their widest channel.

struct Colour {
    uint8_t  c[3];
    uint32_t count;
};

struct Box {
    // Half open: first is inside and last is not. MakePalette never makes an empty box, so Widest
    // always has a colour to measure.
    size_t first, last;  // range in the colour list
    int    Widest(const std::vector<Colour> &cs, int *spread) const
    {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (size_t i = first; i < last; i++)
            for (int k = 0; k < 3; k++) {
                lo[k] = std::min<int>(lo[k], cs[i].c[k]);
                hi[k] = std::max<int>(hi[k], cs[i].c[k]);
            }
        int best = 0;
        for (int k = 1; k < 3; k++)
            if (hi[k] - lo[k] > hi[best] - lo[best])
                best = k;
        *spread = hi[best] - lo[best];
        return best;
    }
};

Palette MakePalette(const Image &image)
{
    // Distinct colours at 5 bits a channel keep the list short.
    std::vector<uint32_t> counts(1 << 15, 0);
    // Packs the top five bits of red, green and blue into a 15-bit index and counts the texels
    // there. Alpha plays no part, so clear texels weigh as much as solid ones.
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        counts[(image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | image.rgba[i + 2] >> 3]++;
    std::vector<Colour> cs;
    // Each used index becomes the middle of its range of eight values: a channel of 200 is stored
    // as 25 and comes back as 25 * 8 + 4 = 204.
    for (uint32_t k = 0; k < counts.size(); k++)
        if (counts[k])
            cs.push_back({{uint8_t((k >> 10) << 3 | 4), uint8_t(((k >> 5) & 31) << 3 | 4), uint8_t((k & 31) << 3 | 4)},
                          counts[k]});
    std::vector<Box> boxes;
    if (!cs.empty())
        boxes.push_back({0, cs.size()});
    // One entry fewer than the palette holds, because entry 0 is kept out of use and box b fills
    // entry b + 1.
    while (boxes.size() < PIC_PALETTE_LEN - 1) {
        int pick = -1, pick_spread = 0, axis = 0;
        for (size_t b = 0; b < boxes.size(); b++) {
            int spread = 0;
            int a = boxes[b].Widest(cs, &spread);
            // The box with the widest channel is split next, whatever its texel count. A box of
            // one colour cannot be split, and when no other kind is left pick stays -1 and the
            // loop ends early.
            if (boxes[b].last - boxes[b].first > 1 && spread > pick_spread) {
                pick = int(b);
                pick_spread = spread;
                axis = a;
            }
        }
        if (pick < 0)
            break;
        Box box = boxes[pick];
        // Sorts this box's own range and nothing else, so the index ranges of the other boxes stay
        // valid.
        std::sort(cs.begin() + box.first, cs.begin() + box.last,
                  [axis](const Colour &a, const Colour &b) { return a.c[axis] < b.c[axis]; });
        uint64_t total = 0, half = 0;
        for (size_t i = box.first; i < box.last; i++)
            total += cs[i].count;
        size_t cut = box.first + 1;
        // Cuts where half the texels, not half the colours, have been passed. Counts 5, 1, 1, 1
        // cut after the first colour; counts 1, 1, 1, 5 run to the end and cut before the last.
        // Stopping short of the last colour keeps both halves filled.
        for (size_t i = box.first; i < box.last - 1; i++) {
            half += cs[i].count;
            cut = i + 1;
            if (half * 2 >= total)
                break;
        }
        boxes[pick] = {box.first, cut};
        boxes.push_back({cut, box.last});
    }
    Palette pal{};
    for (size_t b = 0; b < boxes.size(); b++) {
        // The entry is the mean weighted by texel count: three texels at 204 and one at 196 give
        // 202. Every listed colour has a count above zero, so n is never zero.
        uint64_t sum[3] = {0, 0, 0}, n = 0;
        for (size_t i = boxes[b].first; i < boxes[b].last; i++) {
            for (int k = 0; k < 3; k++)
                sum[k] += uint64_t(cs[i].c[k]) * cs[i].count;
            n += cs[i].count;
        }
        for (int k = 0; k < 3; k++)
            pal[(b + 1) * 3 + k] = uint8_t(sum[k] / n);
    }
    // Unused entries repeat the first colour, so no texel ever maps to black entry 0.
    for (size_t e = boxes.size() + 1; e < PIC_PALETTE_LEN; e++)
        for (int k = 0; k < 3; k++)
            pal[e * 3 + k] = pal[3 + k];
    return pal;
}

// Nearest palette entry (1..255), cached per 5-bit colour.
class Matcher {
public:
    // Keeps a reference, so the palette must outlive the matcher. A zero in the cache means not
    // looked up yet, which works because Nearest never returns entry 0.
    explicit Matcher(const Palette &pal) : pal_(pal), cache_(1 << 15, 0) {}
    uint8_t Nearest(const uint8_t *rgb)
    {
        // Colours that share their top five bits share one answer, worked out from whichever of
        // them came first.
        uint32_t key = (rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3;
        if (!cache_[key]) {
            int best = 1, best_d = 1 << 30;
            for (int e = 1; e < PIC_PALETTE_LEN; e++) {
                int d = 0;
                for (int k = 0; k < 3; k++) {
                    int v = int(rgb[k]) - pal_[e * 3 + k];
                    d += v * v;
                }
                // A tie keeps the lower index, so the padding entries that MakePalette copies from
                // entry 1 lose to entry 1 itself.
                if (d < best_d) {
                    best_d = d;
                    best = e;
                }
            }
            cache_[key] = uint8_t(best);
        }
        return cache_[key];
    }

private:
    const Palette &pal_;
    Bytes          cache_;
};

Image HalfSize(const Image &in)
{
    Image out(in.width / 2, in.height / 2);
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++)
            for (int k = 0; k < 4; k++) {
                int s = in.At(2 * x, 2 * y)[k] + in.At(2 * x + 1, 2 * y)[k] + in.At(2 * x, 2 * y + 1)[k] +
                        in.At(2 * x + 1, 2 * y + 1)[k];
                // Adding 2 rounds to nearest instead of down: 10, 10, 11, 11 sum to 42 and give
                // 11, not 10. Without it each level would come out a little darker than the last.
                out.At(x, y)[k] = uint8_t((s + 2) / 4);
            }
    return out;
}

// The first level is the picture itself and each further one is halved from the one before. Sides
// are not checked here; WritePicture refuses unsuitable ones later.
std::vector<Image> Levels(const Image &image, bool mips)
{
    std::vector<Image> levels{image};
    if (mips)
        while (levels.size() < kLevels)
            levels.push_back(HalfSize(levels.back()));
    return levels;
}

}  // namespace

size_t PictureFile::TexelCount() const { return Texels(width, height, mips); }

// All checks come before out is cleared, so a refused picture leaves the caller's buffer as it
// was.
bool WritePicture(const PictureFile &pic, Bytes &out, std::string *error)
{
    if (pic.version != M8_VERSION && pic.version != M32_VERSION) {
        SetError(error, "picture version " + std::to_string(pic.version) + " (2 for .m8, 4 for .m32)");
        return false;
    }
    std::string problem = SizeProblem(pic.width, pic.height, pic.mips);
    if (!problem.empty()) {
        SetError(error, problem);
        return false;
    }
    size_t bytes = pic.TexelCount() * (pic.version == M8_VERSION ? 1 : 4);
    if (pic.texels.size() != bytes) {
        SetError(error, "texel data is " + std::to_string(pic.texels.size()) + " bytes, the size needs " +
                            std::to_string(bytes));
        return false;
    }
    const Layout &l = LayoutOf(pic.version);
    out.clear();
    ByteWriter w(out);
    w.U32(uint32_t(pic.version));
    w.Fixed(pic.name, l.name_size);
    // Zero fill carries the writer to each field's fixed offset. The fields must be written in
    // rising order, since the gap is an unsigned subtraction that would wrap if the writer had
    // already passed the offset.
    w.Zeros(size_t(l.widths) - w.Size());
    int    levels = pic.mips ? kLevels : 1;
    size_t texel = pic.version == M8_VERSION ? 1 : 4;
    size_t offset = size_t(l.header);
    for (int i = 0; i < PIC_MIP_LEVELS; i++)
        w.U32(i < levels ? uint32_t(pic.LevelWidth(i)) : 0);
    for (int i = 0; i < PIC_MIP_LEVELS; i++)
        w.U32(i < levels ? uint32_t(pic.LevelHeight(i)) : 0);
    // Levels lie back to back after the header. A 64 x 64 .m8 has its second level 4096 bytes past
    // the first and its third 1024 bytes past that.
    for (int i = 0; i < PIC_MIP_LEVELS; i++) {
        w.U32(i < levels ? uint32_t(offset) : 0);
        if (i < levels)
            offset += size_t(pic.LevelWidth(i)) * pic.LevelHeight(i) * texel;
    }
    if (pic.version == M8_VERSION) {
        w.Zeros(size_t(M8_PALETTE_OFFSET) - w.Size());  // the animation name stays empty
        w.Raw(pic.palette.data(), pic.palette.size());
    }
    w.Zeros(size_t(l.value) - w.Size());  // flags and contents
    w.U32(pic.value);
    w.Zeros(size_t(l.header) - w.Size());
    w.Raw(pic.texels.data(), pic.texels.size());
    return true;
}

bool ReadPicture(const Bytes &image, PictureFile &out, std::string *error)
{
    ByteReader r(image);
    int        version = r.I32();
    if (!r.Ok() || (version != M8_VERSION && version != M32_VERSION)) {
        SetError(error, "not an .m8 (version 2) or .m32 (version 4) picture");
        return false;
    }
    const Layout &l = LayoutOf(version);
    // With the whole header known to be present, the field reads below stay inside the file. From
    // the next step on out is overwritten, so a later failure leaves it partly filled.
    if (image.size() < size_t(l.header)) {
        SetError(error, "the picture header is cut short");
        return false;
    }
    out = PictureFile{};
    out.version = version;
    r.Seek(4);
    out.name = std::string(r.Fixed(size_t(l.name_size)));
    r.Seek(size_t(l.widths));
    uint32_t widths[PIC_MIP_LEVELS], heights[PIC_MIP_LEVELS], offsets[PIC_MIP_LEVELS];
    for (auto &v : widths)
        v = r.U32();
    for (auto &v : heights)
        v = r.U32();
    for (auto &v : offsets)
        v = r.U32();
    // Compared while still unsigned, so a huge value is refused before it is narrowed to int.
    if (widths[0] > PIC_MAX_SIDE || heights[0] > PIC_MAX_SIDE) {
        SetError(error, "picture size out of range");
        return false;
    }
    out.width = int(widths[0]);
    out.height = int(heights[0]);
    // A second width other than zero is what marks a picture as mipped. The remaining widths,
    // heights and offsets are read but not used: the levels are taken as one run starting at the
    // first offset.
    out.mips = widths[1] != 0;
    std::string problem = SizeProblem(out.width, out.height, out.mips);
    if (!problem.empty()) {
        SetError(error, problem);
        return false;
    }
    if (version == M8_VERSION) {
        r.Seek(M8_PALETTE_OFFSET);
        auto p = r.Bytes(out.palette.size());
        std::copy(p.begin(), p.end(), out.palette.begin());
    }
    r.Seek(size_t(l.value));
    out.value = r.U32();
    size_t bytes = out.TexelCount() * (version == M8_VERSION ? 1 : 4);
    // The order of the tests matters: the offset is known to be within the file before it is
    // subtracted from the file size, so the subtraction cannot wrap.
    if (offsets[0] < uint32_t(l.header) || offsets[0] > image.size() || image.size() - offsets[0] < bytes) {
        SetError(error, "the texels lie outside the file");
        return false;
    }
    out.texels.assign(image.begin() + offsets[0], image.begin() + offsets[0] + bytes);
    return r.Ok();
}

// Without a palette from the caller, one is made from the full-size picture, and the smaller
// levels are matched to that same palette. Alpha is dropped, as an .m8 texel is only an index.
PictureFile MakeM8(const Image &image, bool mips, const Palette *palette)
{
    PictureFile pic;
    pic.version = M8_VERSION;
    pic.width = image.width;
    pic.height = image.height;
    pic.mips = mips;
    pic.palette = palette ? *palette : MakePalette(image);
    Matcher match(pic.palette);
    for (const Image &level : Levels(image, mips))
        for (size_t i = 0; i + 3 < level.rgba.size(); i += 4)
            pic.texels.push_back(match.Nearest(&level.rgba[i]));
    return pic;
}

PictureFile MakeM32(const Image &image, bool mips)
{
    PictureFile pic;
    pic.version = M32_VERSION;
    pic.width = image.width;
    pic.height = image.height;
    pic.mips = mips;
    for (const Image &level : Levels(image, mips))
        pic.texels.insert(pic.texels.end(), level.rgba.begin(), level.rgba.end());
    return pic;
}

// Unpacks the full-size level only; texels of smaller levels are left alone. An .m8 comes out
// fully opaque, while an .m32 keeps its alpha. The loop also stops at the end of the texel data if
// that is shorter than the size asks for.
Image PictureImage(const PictureFile &pic)
{
    Image  img(pic.width, pic.height);
    size_t n = size_t(pic.width) * pic.height;
    for (size_t i = 0; i < n && i < pic.texels.size() / (pic.version == M8_VERSION ? 1 : 4); i++) {
        uint8_t *d = &img.rgba[i * 4];
        if (pic.version == M8_VERSION) {
            const uint8_t *c = &pic.palette[size_t(pic.texels[i]) * 3];
            d[0] = c[0], d[1] = c[1], d[2] = c[2], d[3] = 255;
        } else {
            std::copy_n(&pic.texels[i * 4], 4, d);
        }
    }
    return img;
}

}  // namespace forge
