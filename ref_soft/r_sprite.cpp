// Sprites and books: the two small model formats, read from outside files
// field by field with every length checked against the frame count, their
// frame pictures as the model's skins, the sprite drawer (view-facing,
// oriented and line sprites through the polygon path) and the book pages
// of the 2D layer.
#include "r_poly_local.h"
#include "rw_local.h"

#include "qcommon/bytes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// The model's hunk holds the header and frames as read.
struct spriteframe_s {
    int  a, b, c, d;  // sprite: width, height, origin x, origin y; book: x, y, width, height
    // The extra byte holds the terminator when a name fills its whole field in the file.
    char name[SPRITE_NAME_SIZE + 1];
};
// The array has a fixed length, so numframes may not pass MAX_SPRITE_FRAMES. An index into frames
// is also the index of that frame's picture in the model's skins.
struct spritemodel_s {
    int           numframes;
    int           page_width, page_height;  // books only
    spriteframe_s frames[MAX_SPRITE_FRAMES];
};

// The kind is tested before the cast, so spritedata is read as this struct only for models
// LoadFrames has marked. Any other model gives null.
const spritemodel_s *SpriteOf(const model_s *mod)
{
    if (!mod || (mod->type != MODKIND_SPRITE && mod->type != MODKIND_BOOK))
        return nullptr;
    return static_cast<const spritemodel_s *>(mod->spritedata);
}

// Checks the header and total length before allocating, then copies the frames one by one. The
// code after each check counts on Mod_LoadError not returning.
void LoadFrames(model_s *mod, const byte *buffer, int length, bool book)
{
    const int  header = book ? BOOK_HEADER_SIZE : SPRITE_HEADER_SIZE;
    // A negative length becomes zero here, since as a size_t it would turn into a huge one.
    ByteReader r(buffer, size_t(length > 0 ? length : 0));
    r.Skip(4);
    const int version = r.I32();
    const int count = r.I32();
    const int page_w = book ? r.I32() : 0, page_h = book ? r.I32() : 0;
    if (!r.Ok())
        Mod_LoadError("%s is too short for its header (%i bytes)", mod->name, length);
    if (version != SPRITE_VERSION)
        Mod_LoadError("%s has wrong version number (%i should be %i)", mod->name, version, SPRITE_VERSION);
    if (count > MAX_SPRITE_FRAMES)
        Mod_LoadError("%s has too many frames (%i > %i)", mod->name, count, MAX_SPRITE_FRAMES);
    if (count < 0)
        Mod_LoadError("%s has a negative frame count (%i)", mod->name, count);
    // By now count lies between 0 and MAX_SPRITE_FRAMES, and the sum is taken in 64 bits so it
    // cannot wrap. Bytes after the last frame are accepted.
    if (int64_t(length) < int64_t(header) + int64_t(SPRITE_FRAME_SIZE) * count)
        Mod_LoadError("%s is too short for %i frames (%i bytes)", mod->name, count, length);

    auto *s = static_cast<spritemodel_s *>(Mod_Alloc(int(sizeof(spritemodel_s))));
    std::memset(s, 0, sizeof(*s));
    s->numframes = count;
    s->page_width = page_w;
    s->page_height = page_h;
    for (int i = 0; i < count; i++) {
        spriteframe_s &f = s->frames[i];
        // The four numbers are read in file order. The limit below is on magnitude, so negative
        // values pass it; R_DrawSprite refuses a frame whose width or height is not positive.
        f.a = r.I32();
        f.b = r.I32();
        f.c = r.I32();
        f.d = r.I32();
        std::string_view name = r.Fixed(SPRITE_NAME_SIZE);
        std::memcpy(f.name, name.data(), name.size());
        f.name[name.size()] = 0;
        // A frame is a picture: a size or a place past the largest picture
        // would only overflow the polygon's texture steps or the page's
        // screen positions.
        if (std::abs(int64_t(f.a)) > PIC_MAX_SIDE || std::abs(int64_t(f.b)) > PIC_MAX_SIDE ||
            std::abs(int64_t(f.c)) > PIC_MAX_SIDE || std::abs(int64_t(f.d)) > PIC_MAX_SIDE)
            Mod_LoadError("%s frame %i holds %i %i %i %i, past the largest picture", mod->name, i, f.a, f.b, f.c, f.d);
    }
    // Kind and data must both be set before the pictures are registered, because
    // RSW_Mod_RegisterSpriteModel reaches the frames through SpriteOf.
    mod->type = book ? MODKIND_BOOK : MODKIND_SPRITE;
    mod->spritedata = s;
    RSW_Mod_RegisterSpriteModel(mod);
}

}  // namespace

void RSW_Mod_LoadSpriteModel(model_s *mod, const byte *buffer, int length) { LoadFrames(mod, buffer, length, false); }

// A bad book drops like a bad sprite: the file comes from outside.
void RSW_Mod_LoadBookModel(model_s *mod, const byte *buffer, int length) { LoadFrames(mod, buffer, length, true); }

// Looks up each frame's picture by name and stores it under the frame's own index, which is how
// R_DrawSprite finds it. A model of another kind is left untouched.
void RSW_Mod_RegisterSpriteModel(model_s *mod)
{
    const spritemodel_s *s = SpriteOf(mod);
    if (!s)
        return;
    const bool book = mod->type == MODKIND_BOOK;
    for (int i = 0; i < s->numframes; i++) {
        char name[MAX_QPATH * 2];
        Com_sprintf(name, sizeof(name), "%s%s", book ? "Book/" : "Sprites/", s->frames[i].name);
        mod->skins[i] = R_FindImage(name, book ? IMGKIND_PIC : IMGKIND_SPRITE);
    }
}

namespace {

// Packs the bytes with c[0] lowest: 10 20 30 80 in hex becomes 0x80302010. Widening before the
// shift keeps c[3] out of a sign bit.
uint32_t ColourWord(const byte c[4])
{
    return uint32_t(c[3]) << 24 | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
}

// Writes one corner as x, y, z, s, t, with s and t in texels. The callers set numverts themselves.
void SetVert(int i, const vec3_t p, float s, float t)
{
    r_clip_verts[0][i][0] = p[0];
    r_clip_verts[0][i][1] = p[1];
    r_clip_verts[0][i][2] = p[2];
    r_clip_verts[0][i][3] = s;
    r_clip_verts[0][i][4] = t;
}

// Draws a strip from prev_origin to the end point as n quads laid end to end, each showing the
// whole frame once. Every quad goes from half-width a to half-width b.
void DrawLineSprite(const rentity_s &e, float fw, float fh)
{
    const vec3_t start = {e.prev_origin[0], e.prev_origin[1], e.prev_origin[2]};
    // The end point's y is carried in prev_weight.
    const vec3_t end = {e.end_x, e.prev_weight, e.end_z};
    vec3_t       d, side, dir;
    VectorSubtract(end, start, d);
    const float length = VectorLength(d);
    // The side vector is square to both the line and the view direction, which turns the strip's
    // width towards the viewer. It vanishes when the line runs along the view, and then nothing is
    // drawn.
    CrossProduct(d, vpn, side);
    if (VectorNormalize(side) == 0 || length == 0)
        return;
    VectorScale(d, 1 / length, dir);
    // Rounded up and held to 1 .. 256 before the conversion to int: 2.3 gives 3, 1000 gives 256,
    // and a value that is not finite gives 1.
    const float tiles = std::isfinite(e.tile_count) ? std::ceil(e.tile_count) : 1;
    const int   n = tiles < 1 ? 1 : tiles > 256 ? 256 : int(tiles);
    const float a = e.scale / 2, b = e.end_scale / 2;
    s_scaleS = e.scale / fw;
    s_scaleT = (length / n) / fh;
    // Written as a negated test so that NaN is refused along with zero and negative scales.
    if (!(s_scaleS > 0) || !(s_scaleT > 0))
        return;
    VectorCopy(side, r_polydesc.saxis);
    VectorCopy(dir, r_polydesc.taxis);
    CrossProduct(dir, side, r_polydesc.normal);
    for (int k = 0; k < n; k++) {
        vec3_t P, Q, c;
        VectorMA(start, float(k) / n, d, P);
        VectorMA(P, 1.0f / n, d, Q);
        VectorMA(P, -a, side, c);
        SetVert(0, c, 0, 0);
        VectorMA(P, a, side, c);
        SetVert(1, c, fw, 0);
        VectorMA(Q, b, side, c);
        SetVert(2, c, fw, fh);
        VectorMA(Q, -b, side, c);
        SetVert(3, c, 0, fh);
        r_polydesc.numverts = 4;
        r_polydesc.dist = DotProduct(r_polydesc.normal, r_clip_verts[0][0]);
        R_ClipAndDrawPoly(e.flags, ColourWord(e.color), r_polydesc.is32, 0);
    }
}

// Builds one quad around the entity's origin from a right and an up vector: the entity's own for
// an oriented sprite, otherwise the view's.
void DrawFacingSprite(const rentity_s &e, const spriteframe_s &f)
{
    vec3_t right, up, forward;
    float  bias = 0;
    if (e.flags & RF_SPRITE_ORIENTED) {
        // The angles go to sin and cos unconverted, so they are radians. With all three zero,
        // right is (0, 1, 0), up is (0, 0, 1) and forward is (-1, 0, 0).
        const float sp = std::sin(e.angles[0]), cp = std::cos(e.angles[0]);
        const float sy = std::sin(e.angles[1]), cy = std::cos(e.angles[1]);
        const float sr = std::sin(e.angles[2]), cr = std::cos(e.angles[2]);
        VectorSet(right, sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp);
        VectorSet(up, -sr * sy - cr * sp * cy, sr * cy - cr * sp * sy, cr * cp);
        VectorSet(forward, -cp * cy, -cp * sy, -sp);
        const float dist = VectorLength(rf.modelorg);
        // The bias is at most -0.2, so it moves the quad against vpn: at distance 200 it is (0.5 -
        // 1) * 40 = -20, while at 100 or less it stays -0.2.
        bias = dist > 0 ? std::fmin((100 / dist - 1) * 40, -0.2f) : -0.2f;
    } else {
        VectorCopy(vright, right);
        VectorCopy(vup, up);
        VectorCopy(vpn, forward);
    }
    const float s = e.scale * 0.8f;
    const float w = float(f.a), h = float(f.b), ox = float(f.c), oy = float(f.d);
    if (!(s > 0))
        return;
    // The bias draws a decal a little nearer than the wall it lies on.
    vec3_t origin;
    VectorMA(rf.r_entorigin, bias, vpn, origin);
    vec3_t top, bottom, c;
    // The frame's origin is counted from its left and bottom edges. With s = 1, a 64 x 32 frame
    // and origin 32, 8, the quad reaches 24 up, 8 down and 32 to either side.
    VectorMA(origin, s * (h - oy), up, top);
    VectorMA(origin, -s * oy, up, bottom);
    VectorMA(top, -s * ox, right, c);
    SetVert(0, c, 0, 0);
    VectorMA(top, s * (w - ox), right, c);
    SetVert(1, c, w, 0);
    VectorMA(bottom, s * (w - ox), right, c);
    SetVert(2, c, w, h);
    VectorMA(bottom, -s * ox, right, c);
    SetVert(3, c, 0, h);
    s_scaleS = s_scaleT = s;
    VectorCopy(right, r_polydesc.saxis);
    // t grows down the picture, from 0 at the top corners to h at the bottom ones, so its axis is
    // the reverse of up.
    VectorNegate(up, r_polydesc.taxis);
    VectorCopy(forward, r_polydesc.normal);
    r_polydesc.numverts = 4;
    r_polydesc.dist = DotProduct(r_polydesc.normal, r_clip_verts[0][0]);
    R_ClipAndDrawPoly(e.flags, ColourWord(e.color), r_polydesc.is32, 0);
}

}  // namespace

// Checks the current entity and model, describes the frame's picture in r_polydesc, then leaves
// the corners, axes and plane to one of the two drawers.
void R_DrawSprite()
{
    rentity_s           *e = rf.currententity;
    const spritemodel_s *s = SpriteOf(rf.currentmodel);
    if (!e || !s || rf.currentmodel->type != MODKIND_SPRITE || s->numframes <= 0)
        return;
    // Frame numbers come from the server: held to the frames, never negative.
    e->frame = ((e->frame % s->numframes) + s->numframes) % s->numframes;
    // The wrapped number is stored back in the entity: with 4 frames, 5 becomes 1 and -1 becomes
    // 3.
    const spriteframe_s &f = s->frames[e->frame];
    image_s             *skin = rf.currentmodel->skins[e->frame];
    if (!skin || !skin->pixels || skin->width <= 0 || skin->height <= 0 || f.a <= 0 || f.b <= 0)
        return;

    // Cleared whole, so no field set for an earlier polygon carries over.
    r_polydesc = polydesc_s{};
    r_polydesc.texture = skin->pixels;
    // The texels are addressed by the picture's own size, whatever the frame says.
    r_polydesc.texwidth = skin->width;
    r_polydesc.texheight = skin->height;
    r_polydesc.is32 = skin->palette ? 0 : 1;
    // A picture with a palette must hold one byte a texel and one without must hold four; any
    // other pairing would be read at the wrong stride.
    if (skin->texel_bytes != (skin->palette ? 1 : 4))
        return;
    r_polydesc.alpha_hull = R_AlphaHull(skin);
    VectorCopy(r_origin, r_polydesc.eye);
    pal = skin->palette;

    if (e->root_joint == 3)
        DrawLineSprite(*e, float(f.a), float(f.b));
    else
        DrawFacingSprite(*e, f);
    // Reset even when a drawer returned early, so this sprite's scales do not reach later
    // polygons.
    s_scaleS = s_scaleT = 1;
}

// Lays the book's pictures over the whole screen, scaled from page units and zoomed about the
// page's centre. The two integer arguments are ignored.
void RSW_Draw_BookPic(int, int, const char *name, float zoom)
{
    model_s             *mod = name ? RSW_R_RegisterModel(name) : nullptr;
    const spritemodel_s *book = mod && mod->type == MODKIND_BOOK ? SpriteOf(mod) : nullptr;
    if (!book) {
        // Drawn every frame: each missing book is told of once.
        static std::set<std::string> reported;
        std::string                  missing = name ? name : "";
        // After 256 different names the set stops growing and further missing books go unreported.
        if (reported.size() < 256 && reported.insert(missing).second)
            ri.VID_Printf(PRINT_ALL, "Can't find book: %s\n", missing.c_str());
        return;
    }
    const float BW = float(book->page_width), BH = float(book->page_height);
    if (!(BW > 0) || !(BH > 0) || !std::isfinite(zoom))
        return;
    const float W = float(vid.width), H = float(vid.height);
    // The margin that keeps the zoomed page centred: a page 640 wide at zoom 0.5 gives ox = 160,
    // which is x0 = 320 on a screen 1280 wide.
    const int   ox = int((BW - zoom * BW) * 0.5f), oy = int((BH - zoom * BH) * 0.5f);
    const int   x0 = int(W / BW * ox), y0 = int(H / BH * oy);
    for (int i = 0; i < book->numframes; i++) {
        const spriteframe_s &f = book->frames[i];
        char                 pic[MAX_QPATH * 2];
        Com_sprintf(pic, sizeof(pic), "book/%s", f.name);
        // Positions round down and sizes round up, so pictures that touch on the page leave no gap
        // on screen.
        const double x = x0 + std::floor(zoom * W * f.a / BW), y = y0 + std::floor(zoom * H * f.b / BH);
        const double w = std::ceil(zoom * W * f.c / BW), h = std::ceil(zoom * H * f.d / BH);
        // Keeps the conversions to int below in range; only the picture concerned is skipped.
        if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6 || std::fabs(w) > 1e6 || std::fabs(h) > 1e6)
            continue;
        Draw_StretchPicImplementation(int(x), int(y), int(w), int(h), R_FindImage(pic, IMGKIND_PIC));
    }
}
