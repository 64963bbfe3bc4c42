// Fonts from a TrueType file through FreeType: the console characters in
// 8 x 8 cells and the big fonts with their .fnt tables. Glyph texels are
// white; their alpha is FreeType's coverage, so drawing can tint them.
#include "bytes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace forge {

namespace {

struct FontFace {
    FT_Library lib = nullptr;
    FT_Face    face = nullptr;
    ~FontFace()
    {
        if (face)
            FT_Done_Face(face);
        if (lib)
            FT_Done_FreeType(lib);
    }
    bool Open(const std::string &file, int pixels, std::string *error)
    {
        if (FT_Init_FreeType(&lib)) {
            SetError(error, "cannot start FreeType");
            return false;
        }
        if (FT_New_Face(lib, file.c_str(), 0, &face)) {
            SetError(error, "cannot open the font " + file);
            return false;
        }
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels))) {
            SetError(error, file + ": no " + std::to_string(pixels) + "-pixel size");
            return false;
        }
        return true;
    }
    // Renders a character; false when the font has no glyph for it.
    bool Render(uint32_t code)
    {
        FT_UInt index = FT_Get_Char_Index(face, code);
        return index && !FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL);
    }
    int Advance() const { return int((face->glyph->advance.x + 32) >> 6); }
    int Ascender() const { return int((face->size->metrics.ascender + 32) >> 6); }
    int LineHeight() const { return int((face->size->metrics.ascender - face->size->metrics.descender + 32) >> 6); }

    // Copies the rendered glyph into the image with its origin (pen, baseline)
    // at (x, y), keeping inside the clip rectangle.
    void Blit(Image &img, int x, int y, int clip_x, int clip_y, int clip_w, int clip_h) const
    {
        const FT_Bitmap &bm = face->glyph->bitmap;
        int              left = x + face->glyph->bitmap_left, top = y - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; row++)
            for (unsigned col = 0; col < bm.width; col++) {
                int px = left + int(col), py = top + int(row);
                if (px < clip_x || py < clip_y || px >= clip_x + clip_w || py >= clip_y + clip_h)
                    continue;
                uint8_t  a = bm.buffer[int(row) * bm.pitch + int(col)];
                uint8_t *p = img.At(px, py);
                p[0] = p[1] = p[2] = 255;
                p[3] = std::max(p[3], a);
            }
    }
};

// The characters the fonts carry: ASCII, and Latin-1 above 159.
bool Drawn(uint32_t code) { return (code >= 33 && code <= 126) || code >= 160; }

}  // namespace

Bytes WriteFontTable(const FontTable &table)
{
    Bytes      out;
    ByteWriter w(out);
    for (const FontGlyph &g : table) {
        w.F32(g.s);
        w.F32(g.t);
        w.Zeros(8);
        w.I32(g.width);
        w.I32(g.height);
        w.I32(g.baseline);
    }
    return out;
}

bool ReadFontTable(const Bytes &file, FontTable &out, std::string *error)
{
    if (file.size() != size_t(FNT_FILE_SIZE)) {
        SetError(error,
                 "a font table is " + std::to_string(FNT_FILE_SIZE) + " bytes, not " + std::to_string(file.size()));
        return false;
    }
    ByteReader r(file);
    for (FontGlyph &g : out) {
        g.s = r.F32();
        g.t = r.F32();
        r.Skip(8);
        g.width = r.I32();
        g.height = r.I32();
        g.baseline = r.I32();
    }
    return r.Ok();
}

namespace {

// The menus and the console draw their frames from the control characters:
// the slider's ends, track and thumb, the text field's frame, the cursor.
// The font has no glyphs there, so they are drawn as pixel art.
void DrawControlGlyph(Image &img, int code, int cx, int cy)
{
    auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                uint8_t *p = img.At(cx + x, cy + y);
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    };
    switch (code) {
    case 15:  // slider, left end
        fill(5, 1, 6, 6), fill(6, 3, 7, 4);
        break;
    case 1:  // slider track
        fill(0, 3, 7, 4);
        break;
    case 2:  // slider, right end
        fill(0, 3, 1, 4), fill(1, 1, 2, 6);
        break;
    case 3:  // slider thumb
        fill(2, 0, 5, 7), fill(1, 1, 6, 6);
        break;
    case 10:  // cursor, dim phase
        fill(0, 6, 7, 7);
        break;
    case 11:  // cursor, bright phase
        fill(0, 0, 7, 7);
        break;
    case 18:  // field frame: top left, top, top right
        fill(3, 2, 7, 2), fill(3, 2, 3, 7);
        break;
    case 19:
        fill(0, 2, 7, 2);
        break;
    case 20:
        fill(0, 2, 4, 2), fill(4, 2, 4, 7);
        break;
    case 24:  // field frame: bottom left, bottom, bottom right
        fill(3, 5, 7, 5), fill(3, 0, 3, 5);
        break;
    case 25:
        fill(0, 5, 7, 5);
        break;
    case 26:
        fill(0, 5, 4, 5), fill(4, 0, 4, 5);
        break;
    default:
        break;
    }
}

constexpr int kFace = 128;  // the coverage a glyph's face has at least

bool HasFace(const Image &img, int cx, int cy)
{
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            if (img.At(cx + x, cy + y)[3] >= kFace)
                return true;
    return false;
}

// Text is drawn in a tint of its glyphs over the level, and the centre print's
// light grey vanishes over grey stone: the glyph's face becomes solid and the
// cell's pixels around it a dark rim, which the tint leaves dark.
void DarkEdge(Image &img, int cx, int cy)
{
    constexpr int kRim = 224;
    bool          face[8][8];
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            face[y][x] = img.At(cx + x, cy + y)[3] >= kFace;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t *p = img.At(cx + x, cy + y);
            if (face[y][x]) {
                p[3] = 255;
                continue;
            }
            bool beside = false;
            for (int dy = -1; dy <= 1 && !beside; dy++)
                for (int dx = -1; dx <= 1 && !beside; dx++) {
                    int nx = x + dx, ny = y + dy;
                    beside = nx >= 0 && ny >= 0 && nx < 8 && ny < 8 && face[ny][nx];
                }
            if (beside)
                p[0] = p[1] = p[2] = 0, p[3] = kRim;
        }
}

}  // namespace

bool MakeConsoleChars(const std::string &font_file, Image &out, std::string *error)
{
    FontFace f;
    if (!f.Open(font_file, 9, error))
        return false;
    Image img(128, 128);
    for (uint32_t c = 0; c < 256; c++) {
        uint32_t code = c & 127;  // the upper half repeats the lower, for tinted text
        int      cx = int(c & 15) * 8, cy = int(c >> 4) * 8;
        if (code < 32) {
            DrawControlGlyph(img, int(code), cx, cy);
            continue;
        }
        if (code > 126 || !f.Render(code))
            continue;
        // A glyph wholly under the cell's bottom ('_') is lifted into it.
        int pen = cx + (8 - f.Advance()) / 2;
        for (int base = cy + 7; base >= cy + 4 && !HasFace(img, cx, cy); base--)
            f.Blit(img, pen, base, cx, cy, 8, 8);
        DarkEdge(img, cx, cy);
    }
    out = std::move(img);
    return true;
}

bool MakeBigFont(const std::string &font_file, int pixels, Image &sheet, FontTable &table, std::string *error)
{
    FontFace f;
    if (!f.Open(font_file, pixels, error))
        return false;
    int line = f.LineHeight(), ascender = f.Ascender();
    table = FontTable{};
    // Place the cells in rows; the sheet doubles until they fit.
    for (int side = 128; side <= 1024; side *= 2) {
        Image img(side, side);
        int   x = 1, y = 1;
        bool  fits = true;
        for (int g = 0; g < FNT_GLYPHS && fits; g++) {
            uint32_t code = uint32_t(g + FNT_FIRST_CHAR);
            table[g] = FontGlyph{};
            if (code == 32 && f.Render(code)) {
                table[g].width = f.Advance();  // measured as 8 by the game, kept for other readers
                continue;
            }
            if (!Drawn(code) || !f.Render(code))
                continue;
            int w = std::max(1, f.Advance());
            if (x + w + 1 > side) {
                x = 1;
                y += line + 1;
            }
            if (y + line + 1 > side) {
                fits = false;
                break;
            }
            f.Blit(img, x, y + ascender, x, y, w, line);
            table[g] = {float(x) / float(side), float(y) / float(side), w, line, ascender};
            x += w + 1;
        }
        if (fits) {
            if (table[FNT_MISSING_GLYPH].width == 0) {
                SetError(error, font_file + " has no glyph for '.'");
                return false;
            }
            sheet = std::move(img);
            return true;
        }
    }
    SetError(error, font_file + ": the glyphs do not fit a 1024 x 1024 sheet");
    return false;
}

}  // namespace forge
