// The surface cache: lit texture blocks of visible faces, one per face and
// mip level, in one pool handed out by a rover that evicts what it runs
// over. A block is the face's texture tiled over its extent, multiplied by
// its light samples and packed into output pixels. Extents were checked at
// load (lit faces at most 256 texels); texture reads wrap inside the level.
#include "r_surf_local.h"
#include "rw_local.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

surfcachestats_s sc_stats;

namespace {

constexpr int kHeader = (int(sizeof(cachedsurf_s)) + 15) & ~15;
static_assert(sizeof(cachedsurf_s) <= size_t(kHeader));
// The largest block: 256 x 256 pixels of 2 bytes. A smaller pool could not
// hold one face, so a smaller size asked for is raised to this.
constexpr int kMaxBlockBytes = 0x40000;
constexpr int kMinPool = ((kHeader + MAX_LIGHT_EXTENT * MAX_LIGHT_EXTENT * 2) + 8191) & ~8191;

byte         *sc_base;
int           sc_size;
cachedsurf_s *sc_rover;

cachedsurf_s *Block(int offset) { return reinterpret_cast<cachedsurf_s *>(sc_base + offset); }
int           Offset(const cachedsurf_s *b) { return int(reinterpret_cast<const byte *>(b) - sc_base); }

void Reset()
{
    cachedsurf_s *b = Block(0);
    *b = cachedsurf_s{};
    b->size = sc_size;
    sc_rover = b;
}

// A face slot of the current world. The range alone cannot tell a freed
// map's slot from the next map's face laid over it, so the blocks are let
// go before a world is freed (RSW_Mod_Free); this only keeps other slots
// from being written.
bool OwnerIsLive(cachedsurf_s **owner)
{
    const model_s *w = r_worldmodel;
    if (!owner || !w || !w->surfaces)
        return false;
    auto *first = reinterpret_cast<const byte *>(w->surfaces);
    auto *end = reinterpret_cast<const byte *>(w->surfaces + w->numsurfaces);
    auto *p = reinterpret_cast<const byte *>(owner);
    return p >= first && p < end;
}

void Disown(cachedsurf_s *b)
{
    if (b->owner) {
        if (OwnerIsLive(b->owner))
            *b->owner = nullptr;
        sc_stats.evicted++;
    }
    b->owner = nullptr;
}

// ---------------------------------------------------------------------------
// Block builders

enum class lightform_e { inverted, plain, mmx };

// Rows of a block and the shift that divides by them, by mip level.
constexpr int mip_count[4] = {16, 8, 4, 2};
constexpr int mip_shuffle[4] = {4, 3, 2, 1};

// One column of blocks as its builder reads it.
struct build_s {
    const byte     *r_source;     // the column's first texel
    int             sourcetstep;  // texels from one texture row to the next
    int             r_sourcemax;  // offset of the row past the texture's last
    int             r_stepback;   // the texture's size, to wrap back to its top
    const uint32_t *palette;
    uint16_t       *dest;
    int             surfrowbytes;
    int             level;
    int             r_lightwidth;
    bool            is565;
    bool            unlit;  // inverted form with sw_nolightmaps
};

template <bool is565, lightform_e form> inline uint16_t Light(uint32_t c, int light, bool unlit)
{
    const uint32_t     r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    constexpr uint32_t gmax = is565 ? 0x3F : 0x1F;
    uint32_t           ro, go, bo;
    if constexpr (form == lightform_e::mmx) {
        const uint32_t l = uint32_t(light);
        ro = ((r * l) >> 16) >> 2;
        go = ((g * l) >> 16) >> (is565 ? 1 : 2);
        bo = ((b * l) >> 16) >> 2;
    } else {
        ro = r >> 3, go = g >> (is565 ? 2 : 3), bo = b >> 3;
        if (!(form == lightform_e::inverted && unlit)) {
            const uint32_t f = form == lightform_e::inverted ? uint32_t(33 - (light >> 10)) : uint32_t(light >> 10);
            ro = (ro * f) >> 5;
            go = (go * f) >> 5;
            bo = (bo * f) >> 5;
        }
    }
    // The brightest inverted light is a hair above full: held at the top.
    ro = ro > 0x1F ? 0x1F : ro;
    go = go > gmax ? gmax : go;
    bo = bo > 0x1F ? 0x1F : bo;
    if constexpr (is565)
        return uint16_t(ro << 11 | go << 5 | bo);
    return uint16_t(ro << 10 | go << 5 | bo);
}

// Fills one column of blocks: light is stepped down both edges of each
// block and across each row from its right end; rows wrap at the
// texture's bottom.
template <bool is565, lightform_e form> void BuildColumn(const build_s &b, int col, int startrow, int blocks)
{
    const int  loop_count = mip_count[b.level], shuffle = mip_shuffle[b.level];
    const int *r_lightptr = blocklights + col;
    uint16_t  *prowdestbase = b.dest + col * loop_count;
    int        source = startrow * b.sourcetstep;
    for (int v = 0; v < blocks; v++) {
        int        lightleft = r_lightptr[0], lightright = r_lightptr[1];
        const int *below = r_lightptr + b.r_lightwidth;
        const int  lightleftstep = (below[0] - lightleft) >> shuffle,
                  lightrightstep = (below[1] - lightright) >> shuffle;
        r_lightptr = below;
        for (int i = 0; i < loop_count; i++) {
            const byte *pbasesource = b.r_source + source;
            const int   step = (lightleft - lightright) >> shuffle;
            int         light = lightright;
            for (int k = loop_count - 1; k >= 0; k--) {
                prowdestbase[k] = Light<is565, form>(b.palette[pbasesource[k]], light, b.unlit);
                light += step;
            }
            prowdestbase += b.surfrowbytes;
            lightleft += lightleftstep;
            lightright += lightrightstep;
            // Wrapped every row, not every block: a texture may be shorter than a block.
            source += b.sourcetstep;
            if (source >= b.r_sourcemax)
                source -= b.r_stepback;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------

void R_InitCaches(int width, int height)
{
    D_FreeCaches();
    // Four times 3 MB, and 3 bytes a pixel beyond 64000: room for every block
    // a full turn on the demo maps shows, so turning rebuilds nothing.
    const cvar_s *over = ri.Cvar_Get("sw_surfcacheoverride", "0", 0);
    const int64_t pixels = int64_t(width) * height;
    int64_t size = over->value > 0 ? int64_t(over->value) : 4 * (pixels <= 64000 ? 0x300000 : pixels * 3 + 2953728);
    if (size < kMinPool) {
        ri.VID_Printf(PRINT_ALL, "surface cache of %d bytes raised to %d, the largest face's block\n", int(size),
                      kMinPool);
        size = kMinPool;
    }
    if (size > 0x40000000)
        size = 0x40000000;
    size = (size + 8191) & ~int64_t(8191);
    ri.VID_Printf(PRINT_ALL, "%ik surface cache\n", int(size / 1024));
    sc_base = static_cast<byte *>(std::calloc(size_t(size), 1));
    if (!sc_base)
        R_Error(ERR_FATAL, "R_InitCaches: no memory for a surface cache of %d bytes", int(size));
    sc_size = int(size);
    sc_stats.pool_bytes = sc_size;
    Reset();
}

void D_FlushCaches()
{
    if (!sc_base)
        return;
    for (cachedsurf_s *b = Block(0); b; b = b->next)
        if (b->owner && OwnerIsLive(b->owner))
            *b->owner = nullptr;
    Reset();
}

void D_FreeCaches()
{
    D_FlushCaches();
    std::free(sc_base);
    sc_base = nullptr;
    sc_size = 0;
    sc_rover = nullptr;
    sc_stats.pool_bytes = 0;
}

cachedsurf_s *D_SCAlloc(int width, int size)
{
    if (width < 0 || width > 256)
        R_Error(ERR_FATAL, "D_SCAlloc: bad cache width %d\n", width);
    if (size <= 0 || size > kMaxBlockBytes)
        R_Error(ERR_FATAL, "D_SCAlloc: bad cache size %d\n", size);
    if (!sc_base)
        R_InitCaches(vid.width, vid.height);
    const int need = (size + kHeader + 15) & ~15;
    if (need > sc_size)
        R_Error(ERR_FATAL, "D_SCAlloc: %i > cache size of %i", need, sc_size);

    if (!sc_rover || Offset(sc_rover) > sc_size - need)
        sc_rover = Block(0);
    cachedsurf_s *b = sc_rover;
    Disown(b);
    while (b->size < need) {
        cachedsurf_s *next = b->next;
        if (!next)
            R_Error(ERR_FATAL, "D_SCAlloc: hit the end of memory");
        Disown(next);
        b->size += next->size;
        b->next = next->next;
    }
    if (b->size - need > 256) {
        cachedsurf_s *rest = Block(Offset(b) + need);
        *rest = cachedsurf_s{};
        rest->size = b->size - need;
        rest->next = b->next;
        b->next = rest;
        b->size = need;
        sc_rover = rest;
    } else {
        sc_rover = b->next;
    }
    b->width = width;
    b->height = width ? size / (2 * width) : 0;
    b->owner = nullptr;
    return b;
}

int R_LightAdjust(int style)
{
    const lightstyle_s *styles = rf.r_newrefdef.light_styles;
    // A view without styles lights them all at normal brightness.
    const float white = styles ? styles[style & 0xFF].white : 3.0f;
    if (!(white > 0))
        return 0;
    return white > 8192 ? 8192 * 128 : int(white * 128);
}

image_s *RSW_R_TextureAnimation(const maptexinfo_s *tex, int frame)
{
    if (!tex->next || tex->numframes <= 0)
        return tex->image;
    const image_s *image = tex->image;
    if ((tex->flags & 0x1000) && image && image->anim_rate)
        frame = int(image->anim_rate * r_newrefdef.time);
    int steps = frame % tex->numframes;
    steps = steps < 0 ? steps + tex->numframes : steps;
    while (steps-- > 0 && tex->next)
        tex = tex->next;
    return tex->image;
}

namespace {

// Grey blocks for a face whose texture cannot be read as indexes.
void FillGrey(uint16_t *dest, int count) { std::fill(dest, dest + count, R_PackRGB(128, 128, 128)); }

const byte *Level(const image_s *image, int level)
{
    const byte *levels[4] = {image->pixels, image->mip1, image->mip2, image->mip3};
    return levels[level];
}

// The six block builders: output layout by light form.
constexpr auto R_DrawSurfaceBlock8_mip_16_vak_C555 = BuildColumn<false, lightform_e::inverted>;
constexpr auto R_DrawSurfaceBlock8_mip_16_vak_C565 = BuildColumn<true, lightform_e::inverted>;
constexpr auto R_DrawSurfaceBlock8_mip_16_vak_nommx555 = BuildColumn<false, lightform_e::plain>;
constexpr auto R_DrawSurfaceBlock8_mip_16_vak_nommx565 = BuildColumn<true, lightform_e::plain>;
constexpr auto R_DrawSurfaceBlock8_mip_16_vak_mmx555 = BuildColumn<false, lightform_e::mmx>;
constexpr auto R_DrawSurfaceBlock8_mip_16_vak_mmx565 = BuildColumn<true, lightform_e::mmx>;

template <bool is565> void BuildAll(lightform_e form, const build_s &b, int col, int row, int blocks)
{
    switch (form) {
    case lightform_e::inverted:
        (is565 ? R_DrawSurfaceBlock8_mip_16_vak_C565 : R_DrawSurfaceBlock8_mip_16_vak_C555)(b, col, row, blocks);
        break;
    case lightform_e::plain:
        (is565 ? R_DrawSurfaceBlock8_mip_16_vak_nommx565 : R_DrawSurfaceBlock8_mip_16_vak_nommx555)(b, col, row,
                                                                                                    blocks);
        break;
    case lightform_e::mmx:
        (is565 ? R_DrawSurfaceBlock8_mip_16_vak_mmx565 : R_DrawSurfaceBlock8_mip_16_vak_mmx555)(b, col, row, blocks);
        break;
    }
}

// The block being built.
struct drawsurf_s {
    uint16_t        *surfdat;   // the block's texels
    int              rowbytes;  // texels a row
    const mapface_s *surf;
    int              lightadj[MAX_LIGHTSTYLES_FACE];
    const image_s   *image;
    int              surfmip;
    int              surfwidth, surfheight;
};
drawsurf_s r_drawsurf;

// Texels of the block: the level's texture tiled from the face's minimum.
void R_DrawSurface()
{
    const mapface_s *face = r_drawsurf.surf;
    const image_s   *image = r_drawsurf.image;
    const int        level = r_drawsurf.surfmip, w = r_drawsurf.surfwidth, h = r_drawsurf.surfheight;
    if (!image || image->texel_bytes != 1 || !image->palette || !Level(image, level) || (image->width >> level) < 1 ||
        (image->height >> level) < 1) {
        FillGrey(r_drawsurf.surfdat, w * h);
        return;
    }
    const int tw = image->width >> level, th = image->height >> level;
    build_s   b{};
    b.sourcetstep = tw;
    b.r_source = Level(image, level);
    b.palette = image->palette;
    b.dest = r_drawsurf.surfdat;
    b.surfrowbytes = r_drawsurf.rowbytes;
    b.level = level;
    b.r_lightwidth = (face->extents[0] >> 4) + 1;
    b.is565 = pixfmt.is565;
    const bool direct = R_DirectLight();
    b.unlit = !direct && ri.Cvar_Get("sw_nolightmaps", "0", 0)->value != 0;
    const lightform_e form = !direct ? lightform_e::inverted : sw.MMXActive ? lightform_e::mmx : lightform_e::plain;

    const int blockdivshift = 4 - level, blocksize = 16 >> level;
    const int r_numhblocks = w >> blockdivshift, r_numvblocks = h >> blockdivshift;
    const int startcol = int(((face->texturemins[0] >> level) + int64_t(tw) * 65536) % tw);
    const int startrow = int(((face->texturemins[1] >> level) + int64_t(th) * 65536) % th);

    // Each block column reads blocksize texels from its source column; a
    // column that would run past the texture's right edge is built from a
    // row copy that wraps.
    std::vector<byte> wrapped;
    int               texcol = startcol;
    for (int u = 0; u < r_numhblocks; u++) {
        build_s col = b;
        if (texcol + blocksize <= tw) {
            col.r_source = b.r_source + texcol;
        } else {
            wrapped.resize(size_t(th) * blocksize);
            for (int y = 0; y < th; y++)
                for (int k = 0; k < blocksize; k++)
                    wrapped[size_t(y) * blocksize + k] = b.r_source[size_t(y) * tw + (texcol + k) % tw];
            col.r_source = wrapped.data();
            col.sourcetstep = blocksize;
        }
        col.r_sourcemax = col.r_stepback = th * col.sourcetstep;
        if (b.is565)
            BuildAll<true>(form, col, u, startrow, r_numvblocks);
        else
            BuildAll<false>(form, col, u, startrow, r_numvblocks);
        texcol = (texcol + blocksize) % tw;
    }
}

}  // namespace

cachedsurf_s *D_CacheSurface(mapface_s *face, int miplevel)
{
    const int frame = currententity ? currententity->frame : r_worldframe;
    image_s  *image = RSW_R_TextureAnimation(face->texinfo, frame);
    int       lightadj[MAX_LIGHTSTYLES_FACE];
    for (int i = 0; i < MAX_LIGHTSTYLES_FACE; i++)
        lightadj[i] = R_LightAdjust(face->styles[i]);

    cachedsurf_s *cache = face->cachespots[miplevel];
    const bool    lit_now = face->dlightframe == r_framecount;
    if (cache && !cache->dlight && !lit_now && cache->image == image &&
        std::memcmp(cache->lightadj, lightadj, sizeof(lightadj)) == 0)
        return cache;

    const int   width = face->extents[0] >> miplevel, height = face->extents[1] >> miplevel;
    const float surfscale = 1.0f / float(1 << miplevel);
    if (!cache) {
        cache = D_SCAlloc(width, width * height * 2);
        face->cachespots[miplevel] = cache;
        cache->owner = &face->cachespots[miplevel];
        cache->mipscale = surfscale;
    }
    cache->dlight = lit_now;
    cache->image = image;
    std::memcpy(cache->lightadj, lightadj, sizeof(lightadj));

    r_drawsurf.surfdat = cache->data();
    r_drawsurf.rowbytes = width;
    r_drawsurf.surf = face;
    std::memcpy(r_drawsurf.lightadj, lightadj, sizeof(lightadj));
    r_drawsurf.image = image;
    r_drawsurf.surfmip = miplevel;
    r_drawsurf.surfwidth = width;
    r_drawsurf.surfheight = height;
    sc_stats.built++;
    rf.c_surf++;
    RSW_R_BuildLightMap(face, r_drawsurf.lightadj);
    R_DrawSurface();
    return cache;
}
