// Two-dimensional drawing into the 16-bit frame buffer: pictures at their
// size or stretched, console characters, fills, tiles, the fade and labels.
// Positions come from the client, the HUD layout and servers: everything is
// clipped to the frame buffer, and pictures of an unexpected texel form or
// size are skipped rather than read past their texels.
#include "r_local.h"

#include <cstring>

image_s *draw_chars;
image_s *r_font1, *r_font2;
image_s *particle_image, *particle_image_a;

namespace {

uint16_t *Row(int y) { return vid.buffer + ptrdiff_t(y) * vid.rowpixels; }

// One texel of a picture as it lands on a pixel: 8-bit through the palette
// (index 0 black), 16-bit as stored, 32-bit mixed by its alpha.
struct texelwriter_s {
    const image_s *pic;
    uint16_t       pal[PIC_PALETTE_LEN];

    explicit texelwriter_s(const image_s *p) : pic(p)
    {
        if (p->texel_bytes == 1)
            for (int i = 0; i < PIC_PALETTE_LEN; i++)
                pal[i] = p->palette ? R_PackWord(p->palette[i]) : 0;
    }
    void Put(uint16_t *dest, size_t texel) const
    {
        switch (pic->texel_bytes) {
        case 1:
            *dest = pal[pic->pixels[texel]];
            break;
        case 2:
            *dest = reinterpret_cast<const uint16_t *>(pic->pixels)[texel];
            break;
        default: {
            uint32_t t = reinterpret_cast<const uint32_t *>(pic->pixels)[texel];
            uint32_t a = t >> 24;
            if (a == 255)
                *dest = R_PackWord(t);
            else if (a)
                *dest = R_Blend(R_PackWord(t), *dest, a);
        }
        }
    }
};

bool Drawable(const image_s *pic) { return pic && pic->pixels && pic->width > 0 && pic->height > 0; }

}  // namespace

image_s *RSW_Draw_FindPic(const char *name)
{
    if (!name)
        return R_FindImage(name, IMGKIND_PIC);
    if (name[0] == '/' || name[0] == '\\')
        return R_FindImage(name + 1, IMGKIND_PIC);
    // A cut name could find another picture: a long one is refused whole.
    if (std::strlen(name) + 5 >= size_t(MAX_QPATH)) {
        ri.VID_Printf(PRINT_DEVELOPER, "Draw_FindPic : \"pics/%s\" is too long\n", name);
        return r_notexture_mip;
    }
    char full[MAX_QPATH];
    Com_sprintf(full, sizeof(full), "pics/%s", name);
    return R_FindImage(full, IMGKIND_PIC);
}

void RSW_Draw_InitLocal()
{
    r_notexture_mip = nullptr;
    r_notexture_mip = R_FindImage("textures/general/notex.m8", IMGKIND_WALL);
    if (!r_notexture_mip)
        R_Error(ERR_DROP, "Draw_InitLocal : Could not find textures/general/notex.m8");
    draw_chars = RSW_Draw_FindPic("misc/conchars.m32");
    r_font1 = RSW_Draw_FindPic("misc/font1.m32");
    r_font2 = RSW_Draw_FindPic("misc/font2.m32");
    RSW_InitFonts();
    particle_image = R_FindImage("pics/misc/particle.m32", IMGKIND_SPRITE);
    particle_image_a = R_FindImage("pics/misc/aparticle.m8", IMGKIND_SPRITE);
    R_LoadParticles();
}

void RSW_Draw_GetPicSize(int *w, int *h, const char *name)
{
    const image_s *pic = R_FindImage(name, IMGKIND_PIC);
    bool           none = !pic || pic == r_notexture_mip;
    *w = none ? 0 : pic->width;
    *h = none ? 0 : pic->height;
}

// Clipped on every side: a picture reaching past an edge loses what lies
// beyond it and keeps the rest where it would have been.
void Draw_StretchPicImplementation(int x, int y, int w, int h, const image_s *pic)
{
    if (!Drawable(pic) || w <= 0 || h <= 0 || !vid.buffer)
        return;
    int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int64_t x1 = int64_t(x) + w < vid.width ? int64_t(x) + w : vid.width;
    int64_t y1 = int64_t(y) + h < vid.height ? int64_t(y) + h : vid.height;
    if (x0 >= x1 || y0 >= y1)
        return;
    texelwriter_s out(pic);
    int64_t       step = int64_t(pic->width) * 65536 / w;
    for (int64_t dy = y0; dy < y1; dy++) {
        int64_t   sy = (dy - y) * pic->height / h;
        uint16_t *dest = Row(int(dy));
        size_t    base = size_t(sy) * size_t(pic->width);
        for (int64_t dx = x0; dx < x1; dx++) {
            int64_t sx = ((dx - x) * step) >> 16;
            out.Put(dest + dx, base + size_t(sx));
        }
    }
}

void RSW_Draw_StretchPic(int x, int y, int w, int h, const char *name, float unused, qboolean virtual_screen)
{
    const image_s *pic = RSW_Draw_FindPic(name);
    if (virtual_screen) {
        int64_t W = vid.width, H = vid.height;
        int64_t vx = x * W / 640, vy = y * H / 480;
        int64_t vw = W * (int64_t(x) + w) / 640 - vx, vh = (int64_t(y) + h) * H / 480 - vy;
        if (vw > INT32_MAX || vh > INT32_MAX || vw < INT32_MIN || vh < INT32_MIN)
            return;
        x = int(vx), y = int(vy), w = int(vw), h = int(vh);
    }
    Draw_StretchPicImplementation(x, y, w, h, pic);
}

// At its own size; a picture reaching past the left, right or bottom edge is
// not drawn at all, one above the top loses its upper rows.
static void Draw_ClipPic(int x, int y, const image_s *pic)
{
    if (!Drawable(pic) || !vid.buffer)
        return;
    int w = pic->width, h = pic->height;
    if (x < 0 || int64_t(x) + w > vid.width || int64_t(y) + h > vid.height || int64_t(y) + h <= 0)
        return;
    int           first = y < 0 ? -y : 0;
    texelwriter_s out(pic);
    for (int r = first; r < h; r++) {
        uint16_t *dest = Row(y + r) + x;
        size_t    base = size_t(r) * size_t(w);
        for (int c = 0; c < w; c++)
            out.Put(dest + c, base + size_t(c));
    }
}

void RSW_Draw_Pic(int x, int y, const char *name) { Draw_ClipPic(x, y, RSW_Draw_FindPic(name)); }

void RSW_Draw_Char(int x, int y, int c, uint32_t colour)
{
    c &= 255;
    if (c == 32 || c == 160 || y <= -8 || y + 8 >= vid.height || !vid.buffer)
        return;
    // The sheet must be the 32-bit 16 x 16 grid of 8 x 8 cells.
    if (!Drawable(draw_chars) || draw_chars->texel_bytes != 4 || draw_chars->width < 128 || draw_chars->height < 128)
        return;
    uint32_t a = colour >> 24;
    uint32_t col = a << 24 | (colour & 0xFF) << 16 | (colour >> 8 & 0xFF) << 8 | (colour >> 16 & 0xFF);
    auto    *texels = reinterpret_cast<const uint32_t *>(draw_chars->pixels);
    int      sx = (c & 15) * 8, sy = (c >> 4) * 8;
    for (int r = y < 0 ? -y : 0; r < 8; r++) {
        uint16_t       *dest = Row(y + r);
        const uint32_t *src = texels + size_t(sy + r) * size_t(draw_chars->width) + sx;
        for (int k = 0; k < 8; k++) {
            int px = x + k;
            if (px < 0 || px >= vid.width)
                continue;
            uint32_t m = src[k] & col;
            uint32_t t = ((m >> 24) * a) >> 8;
            if (t)
                dest[px] = R_Blend(R_PackWord(m), dest[px], t);
        }
    }
}

// The rectangle cut to the screen; false when nothing is left.
static bool ClipRect(int &x, int &y, int &w, int &h)
{
    if (!vid.buffer)
        return false;
    int64_t x0 = x, y0 = y, x1 = int64_t(x) + w, y1 = int64_t(y) + h;
    x0 = x0 < 0 ? 0 : x0;
    y0 = y0 < 0 ? 0 : y0;
    x1 = x1 > vid.width ? vid.width : x1;
    y1 = y1 > vid.height ? vid.height : y1;
    if (x0 >= x1 || y0 >= y1)
        return false;
    x = int(x0), y = int(y0), w = int(x1 - x0), h = int(y1 - y0);
    return true;
}

void RSW_Draw_Fill(int x, int y, int w, int h, int c1, int c2, int c3)
{
    if (!ClipRect(x, y, w, h))
        return;
    uint16_t pixel = R_PackRGB(c3 & 0xFF, c2 & 0xFF, c1 & 0xFF);
    for (int r = 0; r < h; r++) {
        uint16_t *dest = Row(y + r) + x;
        for (int c = 0; c < w; c++)
            dest[c] = pixel;
    }
}

void RSW_Draw_TileClear(int x, int y, int w, int h, const char *name)
{
    const image_s *pic = RSW_Draw_FindPic(name);
    if (!Drawable(pic) || pic->texel_bytes != 1 || pic->width < 128 || pic->height < 128 || !ClipRect(x, y, w, h))
        return;
    texelwriter_s out(pic);
    for (int r = 0; r < h; r++) {
        uint16_t *dest = Row(y + r);
        size_t    base = size_t((y + r) & 127) * size_t(pic->width);
        for (int c = x; c < x + w; c++)
            out.Put(dest + c, base + size_t(c & 127));
    }
}

void RSW_Draw_FadeScreen()
{
    if (!vid.buffer)
        return;
    for (int r = 0; r < vid.height; r++) {
        uint16_t *dest = Row(r);
        int       keep = (r & 1) * 2;
        for (int c = 0; c < vid.width; c++)
            if ((c & 3) != keep)
                dest[c] = 0;
    }
}

// A label over a point of the world, in console characters, drawn only when
// the whole of it fits the view.
void RSW_Draw_Name(const vec3_t point, const char *text, uint32_t colour)
{
    if (!text || !text[0])
        return;
    vec3_t rel, local;
    VectorSubtract(point, r_newrefdef.vieworg, rel);
    RSW_TransformVector(rel, local);
    if (!(local[2] >= 0.01f))
        return;
    float  scale = xcenter / local[2] * 1.28f;
    double len = double(std::strlen(text));
    double sx = double(xcenter) + double(scale) * local[0] - 4 * len;
    double sy = double(ycenter) - double(scale) * local[1];
    if (!(sx >= 0) || !(sy >= 0) || r_newrefdef.width < sx + 8 * len || r_newrefdef.height < sy + 8)
        return;
    int x = int(sx), y = int(sy);
    for (const char *p = text; *p; p++, x += 8)
        RSW_Draw_Char(x, y, static_cast<unsigned char>(*p), colour);
}

// A paletted movie frame across the screen's width, centred in its height
// on black; the palette is scaled by the intensity.
void RSW_Draw_Cinematic(int columns, int rows, const byte *frame, const byte *palette, float intensity)
{
    RSW_Draw_Fill(0, 0, vid.width, vid.height, 0, 0, 0);
    if (columns <= 0 || rows <= 0 || columns > PIC_MAX_SIDE || rows > PIC_MAX_SIDE || !frame || !palette)
        return;
    intensity = intensity < 0 ? 0 : intensity > 1 ? 1 : intensity;
    int      k = int(intensity * 255);
    uint32_t words[PIC_PALETTE_LEN];
    for (int i = 0; i < PIC_PALETTE_LEN; i++) {
        const byte *c = palette + 3 * i;
        words[i] = uint32_t(c[0] * k >> 8) << 16 | uint32_t(c[1] * k >> 8) << 8 | uint32_t(c[2] * k >> 8);
    }
    image_s pic{};
    pic.width = columns;
    pic.height = rows;
    pic.texel_bytes = 1;
    pic.palette = words;
    pic.pixels = const_cast<byte *>(frame);
    int64_t h = int64_t(rows) * vid.width / columns;
    Draw_StretchPicImplementation(0, int((vid.height - h) / 2), vid.width, int(h), &pic);
}
