// The two big fonts: their .fnt glyph tables and text drawn with them on the
// 640 x 480 virtual screen. A table file must be exactly one table long and
// every glyph must lie inside its sheet, or it is not drawn; glyphs that
// would reach past an edge of the frame buffer are skipped.
#include "r_local.h"

#include "qcommon/bytes.h"

#include <cmath>

byte *RSW_font1, *RSW_font2;

namespace {

struct fontglyph_s {
    float s, t;
    int   width, height, baseline;
};

struct bigfont_s {
    fontglyph_s glyphs[FNT_GLYPHS];
};
bigfont_s fonts[2];

byte *LoadTable(const char *path, bigfont_s *font)
{
    void *buf = nullptr;
    int   len = ri.FS_LoadFile(path, &buf);
    if (!buf)
        return nullptr;
    if (len != FNT_FILE_SIZE) {
        ri.VID_Printf(PRINT_ALL, "RSW_InitFonts : %s is %d bytes, not %d\n", path, len, FNT_FILE_SIZE);
        ri.FS_FreeFile(buf);
        return nullptr;
    }
    ByteReader r(buf, size_t(len));
    for (fontglyph_s &g : font->glyphs) {
        g.s = r.F32();
        g.t = r.F32();
        r.Skip(8);
        g.width = r.I32();
        g.height = r.I32();
        g.baseline = r.I32();
        // A glyph that could not be placed on the virtual screen is missing.
        bool ok = std::isfinite(g.s) && std::isfinite(g.t) && g.s >= 0 && g.s <= 1 && g.t >= 0 && g.t <= 1 &&
                  g.width >= 0 && g.width <= 640 && g.height >= 0 && g.height <= 480 && g.baseline >= -480 &&
                  g.baseline <= 480;
        if (!ok)
            g = fontglyph_s{};
    }
    return static_cast<byte *>(buf);
}

const fontglyph_s &Glyph(const bigfont_s &font, int code)
{
    const fontglyph_s &g = font.glyphs[code - FNT_FIRST_CHAR];
    return g.width ? g : font.glyphs[FNT_MISSING_GLYPH];
}

void DrawGlyph(const fontglyph_s &g, const image_s *pic, int left, int top, int right, int bottom, int weight)
{
    if (right <= left || bottom <= top || !pic || !pic->pixels || pic->texel_bytes != 4)
        return;
    int64_t sx0 = int64_t(g.s * pic->width), ty0 = int64_t(g.t * pic->height);
    if (sx0 + g.width > pic->width || ty0 + g.height > pic->height)
        return;
    int64_t xstep = int64_t(g.width) * 65536 / (right - left), ystep = int64_t(g.height) * 65536 / (bottom - top);
    auto   *texels = reinterpret_cast<const uint32_t *>(pic->pixels);
    for (int y = top; y < bottom; y++) {
        uint16_t       *dest = vid.buffer + ptrdiff_t(y) * vid.rowpixels;
        const uint32_t *src = texels + size_t(ty0 + (((y - top) * ystep) >> 16)) * size_t(pic->width) + sx0;
        for (int x = left; x < right; x++) {
            uint32_t t = src[((x - left) * xstep) >> 16];
            uint32_t a = t >> 24;
            if (a)
                dest[x] = R_Blend(R_PackWord(t), dest[x], uint32_t(weight) * a >> 8);
        }
    }
}

}  // namespace

void RSW_InitFonts()
{
    RSW_ShutdownFonts();
    RSW_font1 = LoadTable("pics/misc/font1.fnt", &fonts[0]);
    RSW_font2 = LoadTable("pics/misc/font2.fnt", &fonts[1]);
}

void RSW_ShutdownFonts()
{
    for (byte **f : {&RSW_font1, &RSW_font2}) {
        if (*f)
            ri.FS_FreeFile(*f);
        *f = nullptr;
    }
}

int RSW_BF_Strlen(const char *text)
{
    if (!RSW_font1 || !RSW_font2 || !text)
        return 0;
    const bigfont_s *font = &fonts[0];
    int              len = 0;
    for (auto *p = reinterpret_cast<const unsigned char *>(text);; p++) {
        int c = *p;
        if (c == 0 || c == 1 || c == 9 || c == 10)
            return len;
        if (c == 2)
            font = &fonts[0];
        else if (c == 3)
            font = &fonts[1];
        else if (c == 32)
            len += 8;
        else if (c > 32)
            len += Glyph(*font, c).width;
    }
}

// The centring byte measures the rest of the line from font 1, as the
// measure does everywhere; the font drawn with stays the one in force, its
// table and its sheet together.
void RSW_Draw_BigFont(int x, int y, const char *text, float alpha)
{
    if (!RSW_font1 || !RSW_font2 || !text || !vid.buffer)
        return;
    alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    int              w8 = int(alpha * 256) > 255 ? 256 : int(alpha * 256);
    const bigfont_s *font = &fonts[0];
    const image_s   *pic = r_font1;
    const int64_t    W = vid.width, H = vid.height;
    int              penx = x, peny = y;
    for (auto *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        int c = *p;
        switch (c) {
        case 1:
            penx = (640 - RSW_BF_Strlen(reinterpret_cast<const char *>(p + 1))) / 2;
            continue;
        case 2:
            font = &fonts[0], pic = r_font1;
            continue;
        case 3:
            font = &fonts[1], pic = r_font2;
            continue;
        case 9:
            penx = (penx + 63) & ~63;
            continue;
        case 10:
            penx = x;
            peny += 18;
            continue;
        case 32:
            penx += 8;
            continue;
        default:
            break;
        }
        if (c < 33)
            continue;
        const fontglyph_s &g = Glyph(*font, c);
        int64_t            left = W * penx / 640, right = W * (int64_t(penx) + g.width) / 640;
        int64_t            top = H * (int64_t(peny) - g.baseline) / 480;
        int64_t            bottom = H * (int64_t(peny) - g.baseline + g.height) / 480;
        if (left < 0 || top < 0 || right >= W || bottom >= H)
            continue;
        DrawGlyph(g, pic, int(left), int(top), int(right), int(bottom), w8);
        penx += g.width;
    }
}
