// The image table: pictures and textures loaded from .m8 and .m32 files,
// found by name through a 256-way hash, converted at load time into the form
// their drawers read, gamma-corrected, and freed when a map stops using them.
// Picture files come from outside: every size and offset is checked against
// the file before a texel is read, and a bad file gives the fallback texture.
#include "r_surf_local.h"

#include "qcommon/bytes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

image_s  r_images[MAX_RIMAGES];
int      numr_images;
int      registration_sequence;
image_s *r_notexture_mip;
image_s *warp_tex[MAX_WARP_TEX];
int      num_of_warp_tex;
byte     GammaTable[256];

namespace {

image_s *HashTable[IMAGE_HASH];

// Names that did not load in this registration round, by kind. The HUD asks
// for its pictures every frame: a missing one is searched for once a round,
// and looked for again after the next map's registration. Bounded, as the
// names may come from a server.
struct missingimages_s {
    int                                   sequence = -1;
    std::set<std::pair<int, std::string>> names;
};
missingimages_s  missing;
constexpr size_t MAX_MISSING_IMAGES = 1024;

bool KnownMissing(const char *name, int type)
{
    if (missing.sequence != registration_sequence) {
        missing.names.clear();
        missing.sequence = registration_sequence;
    }
    return missing.names.count({type, name}) != 0;
}

void NoteMissing(const char *name, int type)
{
    if (missing.names.size() < MAX_MISSING_IMAGES)
        missing.names.emplace(type, name);
}

// What a picture file's header says, once checked.
struct picheader_s {
    int         width, height;
    bool        mips;
    size_t      texels;   // of every level held
    const byte *data;     // level 0's first texel
    const byte *palette;  // .m8: 256 x r, g, b
    byte        anim_rate;
};

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

constexpr const char *BAD_VERSION = "Invalid version";

// Empty when the file can be read as a picture of this kind, else why not.
const char *CheckPicture(const byte *buf, int length, int type, int version, picheader_s *h)
{
    const bool m8 = version == M8_VERSION;
    const int  header = m8 ? M8_HEADER_SIZE : M32_HEADER_SIZE;
    if (length < header)
        return "file too short";
    ByteReader r(buf, size_t(length));
    if (r.I32() != version)
        return BAD_VERSION;
    r.Seek(m8 ? M8_WIDTHS_OFFSET : M32_WIDTHS_OFFSET);
    uint32_t width = r.U32(), width1 = r.U32();
    r.Seek(m8 ? M8_HEIGHTS_OFFSET : M32_HEIGHTS_OFFSET);
    uint32_t height = r.U32();
    r.Seek(m8 ? M8_OFFSETS_OFFSET : M32_OFFSETS_OFFSET);
    uint32_t offset = r.U32();
    r.Seek(m8 ? M8_VALUE_OFFSET : M32_VALUE_OFFSET);
    uint32_t value = r.U32();
    if (!r.Ok())
        return "file too short";
    if (width < 1 || height < 1 || width > PIC_MAX_SIDE || height > PIC_MAX_SIDE)
        return "bad size";
    h->width = int(width);
    h->height = int(height);
    h->mips = width1 != 0;
    // Four levels only divide evenly down to an eighth.
    if (h->mips && (width % 8 || height % 8))
        return "mip levels on a size that is not a multiple of 8";
    if (type == IMGKIND_WARP && (!PowerOfTwo(h->width) || !PowerOfTwo(h->height)))
        return "warp texture whose size is not a power of two";
    if (type == IMGKIND_SKY && (h->width != SKY_TEX_SIDE || h->height != SKY_TEX_SIDE))
        return "sky face that is not 256 x 256";
    h->texels = size_t(width) * height;
    if (h->mips)
        h->texels = h->texels * PIC_MIPPED_TEXELS_NUM / PIC_MIPPED_TEXELS_DEN;
    size_t bytes = h->texels * (m8 ? 1 : 4);
    if (offset < uint32_t(header) || offset > uint32_t(length) || size_t(length) - offset < bytes)
        return "texels outside the file";
    h->data = buf + offset;
    h->palette = m8 ? buf + M8_PALETTE_OFFSET : nullptr;
    h->anim_rate = byte(value & 0xFF);
    return nullptr;
}

int HashOf(const char *name, size_t n)
{
    auto c = reinterpret_cast<const unsigned char *>(name);
    return (c[n - 5] * c[n - 6] + c[n - 7]) & (IMAGE_HASH - 1);
}

}  // namespace

image_s *R_FindFreeImage()
{
    image_s *image = nullptr;
    for (int i = 0; i < numr_images; i++)
        if (r_images[i].registration == 0) {
            image = &r_images[i];
            break;
        }
    if (!image) {
        if (numr_images == MAX_RIMAGES)
            R_Error(ERR_DISCONNECT, "R_FindFreeImage : No image_t slots free.\n");
        image = &r_images[numr_images++];
    }
    *image = image_s{};
    return image;
}

namespace {

void FreeTexels(image_s *image)
{
    std::free(image->pixels);
    std::free(image->palette);
    std::free(image->warp_source);
    std::free(image->alpha_hull);
    image->pixels = image->mip1 = image->mip2 = image->mip3 = nullptr;
    image->palette = nullptr;
    image->warp_source = nullptr;
    image->alpha_hull = nullptr;
}

void LeaveWarpList(image_s *image)
{
    for (int i = 0; i < num_of_warp_tex; i++)
        if (warp_tex[i] == image) {
            for (int j = i; j < num_of_warp_tex - 1; j++)
                warp_tex[j] = warp_tex[j + 1];
            warp_tex[--num_of_warp_tex] = nullptr;
            return;
        }
}

void Unhash(image_s *image)
{
    size_t len = std::strlen(image->name);
    if (len < size_t(IMAGE_MIN_NAME))
        return;
    for (image_s **link = &HashTable[HashOf(image->name, len)]; *link; link = &(*link)->next)
        if (*link == image) {
            *link = image->next;
            break;
        }
    image->next = nullptr;
}

// Fills the record's texels from a checked header: palette words through the
// gamma table, then the stored form of the image's kind.
void R_SetupImage(const picheader_s &h, image_s *image, int version)
{
    image->synthetic = 0;
    image->warp_source = nullptr;
    image->warp_flags = 0;
    image->width = h.width;
    image->height = h.height;
    image->anim_rate = h.anim_rate;

    const size_t n = h.texels;
    if (version == M8_VERSION) {
        image->palette = static_cast<uint32_t *>(std::calloc(PIC_PALETTE_LEN, sizeof(uint32_t)));
        for (int i = 1; i < PIC_PALETTE_LEN; i++) {
            const byte *c = h.palette + 3 * i;
            image->palette[i] = uint32_t(GammaTable[c[0]]) << 16 | uint32_t(GammaTable[c[1]]) << 8 | GammaTable[c[2]];
        }
        if (image->type == IMGKIND_WARP || image->type == IMGKIND_SKY) {
            image->texel_bytes = 2;
            auto *px = static_cast<uint16_t *>(std::malloc(n * 2));
            for (size_t i = 0; i < n; i++)
                px[i] = R_PackWord(image->palette[h.data[i]]);
            image->pixels = reinterpret_cast<byte *>(px);
        } else {
            image->texel_bytes = 1;
            image->pixels = static_cast<byte *>(std::malloc(n));
            std::memcpy(image->pixels, h.data, n);
        }
    } else {
        image->texel_bytes = 4;
        auto *px = static_cast<uint32_t *>(std::malloc(n * 4));
        for (size_t i = 0; i < n; i++) {
            const byte *t = h.data + 4 * i;
            px[i] = uint32_t(t[3]) << 24 | uint32_t(GammaTable[t[0]]) << 16 | uint32_t(GammaTable[t[1]]) << 8 |
                    GammaTable[t[2]];
        }
        image->pixels = reinterpret_cast<byte *>(px);
    }
    if (h.mips) {
        size_t l0 = size_t(h.width) * h.height * image->texel_bytes;
        image->mip1 = image->pixels + l0;
        image->mip2 = image->mip1 + l0 / 4;
        image->mip3 = image->mip2 + l0 / 16;
    }
    if (image->type == IMGKIND_WARP) {
        size_t bytes = size_t(h.width) * h.height * 2;
        image->warp_source = static_cast<uint16_t *>(std::malloc(bytes));
        std::memcpy(image->warp_source, image->pixels, bytes);
    }
}

const char *Extension(int version) { return version == M8_VERSION ? "R_LoadWal" : "R_LoadWal32"; }

// The two loaders word their missing-file and version messages each its own way.
void PrintUnloadable(int version, const char *why, const char *name)
{
    const bool m8 = version == M8_VERSION;
    if (!why)
        ri.VID_Printf(PRINT_DEVELOPER, "%s %s\n", m8 ? "R_LoadWal : Can't load" : "R_LoadWal32: can't load", name);
    else if (!std::strcmp(why, BAD_VERSION))
        ri.VID_Printf(PRINT_DEVELOPER, "%s for %s\n",
                      m8 ? "R_LoadWal : Invalid version" : "R_LoadWal32: invalid version", name);
    else
        ri.VID_Printf(PRINT_DEVELOPER, "%s : %s for %s\n", Extension(version), why, name);
}

// Loads one file into a new record; null (with a developer message) when the
// file is missing or cannot be read as this kind of picture.
image_s *R_LoadPicture(const char *name, int type, int version)
{
    void *buf = nullptr;
    int   len = ri.FS_LoadFile(name, &buf);
    if (!buf) {
        PrintUnloadable(version, nullptr, name);
        return nullptr;
    }
    picheader_s h{};
    const char *why = CheckPicture(static_cast<const byte *>(buf), len, type, version, &h);
    if (why) {
        PrintUnloadable(version, why, name);
        ri.FS_FreeFile(buf);
        return nullptr;
    }
    image_s *image = R_FindFreeImage();
    Q_strncpyz(image->name, name, sizeof(image->name));
    image->type = type;
    image->registration = registration_sequence;
    R_SetupImage(h, image, version);
    ri.FS_FreeFile(buf);
    if (type == IMGKIND_WARP) {
        if (num_of_warp_tex == MAX_WARP_TEX)
            ri.VID_Printf(PRINT_DEVELOPER, "R_LoadWal : Too many warp textures - increase array in code\n");
        else
            warp_tex[num_of_warp_tex++] = image;
    }
    return image;
}

bool EndsWith(const char *name, size_t len, const char *ext)
{
    size_t n = std::strlen(ext);
    return len >= n && !std::strcmp(name + len - n, ext);
}

}  // namespace

void R_InitImages()
{
    registration_sequence = 1;
    missing = missingimages_s{};
    num_of_warp_tex = 0;
    for (auto &w : warp_tex)
        w = nullptr;
}

image_s *R_FindImage(const char *name, int type)
{
    if (!name) {
        ri.VID_Printf(PRINT_DEVELOPER, "R_FindImage : Invalid null name\n");
        return r_notexture_mip;
    }
    size_t len = std::strlen(name);
    if (len < size_t(IMAGE_MIN_NAME)) {
        ri.VID_Printf(PRINT_DEVELOPER, "R_FindImage : Name too short\n");
        return r_notexture_mip;
    }
    // A cut name could find another picture: a long one is refused whole.
    if (len >= size_t(MAX_QPATH)) {
        ri.VID_Printf(PRINT_DEVELOPER, "R_FindImage : \"%s\" is too long\n", name);
        return r_notexture_mip;
    }
    int bucket = HashOf(name, len);
    for (image_s *image = HashTable[bucket]; image; image = image->next)
        if (image->type == type && !std::strcmp(image->name, name)) {
            image->registration = registration_sequence;
            return image;
        }
    if (KnownMissing(name, type))
        return r_notexture_mip;
    image_s *image = nullptr;
    if (EndsWith(name, len, ".m8"))
        image = R_LoadPicture(name, type, M8_VERSION);
    else if (EndsWith(name, len, ".m32"))
        image = R_LoadPicture(name, type, M32_VERSION);
    else
        ri.VID_Printf(PRINT_DEVELOPER, "R_FindImage : Extension not recognised in %s\n", name);
    if (!image) {
        NoteMissing(name, type);
        return r_notexture_mip;
    }
    image->next = HashTable[bucket];
    HashTable[bucket] = image;
    return image;
}

image_s *RSW_R_RegisterSkin(const char *name, qboolean *found)
{
    image_s *image = R_FindImage(name, IMGKIND_SKIN);
    if (found)
        *found = image != r_notexture_mip;
    return image;
}

void R_FreeImage(image_s *image)
{
    LeaveWarpList(image);
    FreeTexels(image);
    Unhash(image);
    image->registration = 0;
}

void R_FreeImageNoHash(image_s *image)
{
    LeaveWarpList(image);
    FreeTexels(image);
    image->registration = 0;
}

void R_FreeUnusedImages()
{
    ri.VID_Printf(PRINT_DEVELOPER, "R_FreeUnusedImages : Freeing unused textures\n");
    for (image_s *keep : {r_notexture_mip, draw_chars, r_font1, r_font2, particle_image, particle_image_a})
        if (keep && keep->registration > 0)
            keep->registration = registration_sequence;
    for (int i = 0; i < numr_images; i++) {
        image_s *image = &r_images[i];
        if (!image->registration)
            continue;
        if (image->registration == registration_sequence || image->registration == -1) {
            if (image->pixels)
                Com_PageInMemory(image->pixels, image->width * image->height * image->texel_bytes);
            continue;
        }
        if (image->type != IMGKIND_PIC)
            R_FreeImage(image);
    }
}

void R_RefreshImage(image_s *image)
{
    int   version = EndsWith(image->name, std::strlen(image->name), ".m8") ? M8_VERSION : M32_VERSION;
    void *buf = nullptr;
    int   len = ri.FS_LoadFile(image->name, &buf);
    if (!buf) {
        PrintUnloadable(version, nullptr, image->name);
        return;
    }
    picheader_s h{};
    // The file may have changed under the record; a bad one leaves the old texels.
    const char *why = CheckPicture(static_cast<const byte *>(buf), len, image->type, version, &h);
    if (why) {
        PrintUnloadable(version, why, image->name);
    } else {
        uint32_t flags = image->warp_flags;
        FreeTexels(image);
        R_SetupImage(h, image, version);
        image->warp_flags = flags;
    }
    ri.FS_FreeFile(buf);
}

void R_ShutdownImages()
{
    for (int i = 0; i < numr_images; i++) {
        if (r_images[i].registration > 0)
            R_FreeImage(&r_images[i]);
        else if (r_images[i].registration == -1)
            R_FreeImageNoHash(&r_images[i]);
    }
    for (auto &h : HashTable)
        h = nullptr;
    R_InitImages();
    // The start-up pictures went with the table.
    r_notexture_mip = draw_chars = r_font1 = r_font2 = particle_image = particle_image_a = nullptr;
    for (int i = 0; i < MAX_PARTICLE_PICS; i++)
        particles_i[i] = particles_a[i] = nullptr;
}

void RSW_InitGammaTable()
{
    float g = ri.Cvar_Get("vid_gamma", "0.5", 0)->value;
    float b = ri.Cvar_Get("vid_brightness", "0.5", 0)->value;
    float c = ri.Cvar_Get("vid_contrast", "0.5", 0)->value;
    float k = 1.0f - c;
    float e = k <= 0.5f ? std::pow(k + 0.5f, 0.5f) : (k + 0.5f) * (k + 0.5f) * (k + 0.5f);
    GammaTable[0] = 0;
    for (int i = 1; i < 256; i++) {
        float f = (i + 0.5f) / 255.5f;
        float v = float(std::pow(f, g) * 255.0 + 0.5);
        float d = std::fabs(v - 128.0f) / 128.0f;
        float r = d == 0 ? 0.0f : std::pow(d, e);
        float out = b * 160.0f - 80.0f + (r * 128.0f * (v >= 128.0f ? 1.0f : -1.0f) + 128.0f);
        out = out < 0 ? 0 : out > 255 ? 255 : out;
        GammaTable[i] = byte(out);
    }
}

// Every image is reloaded through the new table, world textures included,
// also while the menus are open: the menus are where gamma is changed, and a
// world left at the old table would show it as soon as they close.
void R_GammaAffect()
{
    R_FreeUnusedImages();
    for (int i = 0; i < numr_images; i++) {
        image_s *image = &r_images[i];
        if (image->registration > 0 && !image->synthetic)
            R_RefreshImage(image);
    }
    // The particle pictures are cut again from the reloaded sheets.
    R_LoadParticles();
    D_FlushCaches();  // lit blocks hold the old table's colours
}

void R_ImageList_f()
{
    struct total_s {
        int count, texels;
    } skin{}, world{}, sky{}, sprite{}, pic{};
    ri.VID_Printf(PRINT_DEVELOPER, "---------------------------\n");
    for (int i = 0; i < numr_images; i++) {
        const image_s *image = &r_images[i];
        if (!image->registration)
            continue;
        int texels = image->width * image->height;
        switch (image->type) {
        case IMGKIND_SKIN:
            ri.VID_Printf(PRINT_DEVELOPER, "M");
            skin.count++, skin.texels += texels;
            break;
        case IMGKIND_SPRITE:
            ri.VID_Printf(PRINT_DEVELOPER, "S");
            sprite.count++, sprite.texels += texels;
            break;
        case IMGKIND_WALL:
            ri.VID_Printf(PRINT_DEVELOPER, "W");
            world.count++, world.texels += texels * 4 / 3;
            break;
        case IMGKIND_PIC:
            ri.VID_Printf(PRINT_DEVELOPER, "P");
            pic.count++, pic.texels += texels;
            break;
        case IMGKIND_SKY:
            ri.VID_Printf(PRINT_DEVELOPER, "P");
            sky.count++, sky.texels += texels;
            break;
        default:
            break;
        }
        ri.VID_Printf(PRINT_DEVELOPER, " %3i %3i %s %s\n", image->width, image->height, image->palette ? "PAL" : "RGB",
                      image->name);
    }
    ri.VID_Printf(PRINT_DEVELOPER, "-------------------------------\n");
    ri.VID_Printf(PRINT_DEVELOPER, "Total skin   : %i (%i texels)\n", skin.count, skin.texels);
    ri.VID_Printf(PRINT_DEVELOPER, "Total world  : %i (%i texels)\n", world.count, world.texels);
    ri.VID_Printf(PRINT_DEVELOPER, "Total sky    : %i (%i texels)\n", sky.count, sky.texels);
    ri.VID_Printf(PRINT_DEVELOPER, "Total sprite : %i (%i texels)\n", sprite.count, sprite.texels);
    ri.VID_Printf(PRINT_DEVELOPER, "Total pic    : %i (%i texels)\n", pic.count, pic.texels);
    ri.VID_Printf(PRINT_DEVELOPER, "-------------------------------\n");
}

void R_DisplayHashTable()
{
    int chains = 0, images = 0;
    for (image_s *head : HashTable) {
        if (head)
            chains++;
        for (image_s *i = head; i; i = i->next)
            images++;
    }
    ri.VID_Printf(PRINT_DEVELOPER, "Hash entries : %d, Total images %d\n", chains, images);
}
