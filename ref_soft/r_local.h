// The software renderer's internals, shared by its files: the engine services
// it reaches through its import table, the 16-bit frame buffer it draws into,
// images, the model cache with the brush map's drawing records, the view
// set-up and the 2D drawing. The engine's services are trusted; the bytes of
// every file (pictures, fonts, maps) are not.
#pragma once

#include "qcommon/q_shared.h"  // with the vector math
#include "qcommon/qfiles.h"
#include "qcommon/ref_api.h"

#include <cstdint>

// The edge scan's surfaces and edges that fit without a heap block; a map
// may raise both through sw_maxsurfs and sw_maxedges.
constexpr int NUMSTACKSURFACES = 1000;
constexpr int NUMSTACKEDGES = 2000;

// ---------------------------------------------------------------------------
// Engine services: the import table (qcommon/ref_api.h), copied whole into
// `ri` when the renderer is loaded.

constexpr int PRINT_ALL = 0;
constexpr int PRINT_DEVELOPER = 1;  // shown only with "developer" set
constexpr int PRINT_ALERT = 2;

extern ref_import_s ri;

// Raises an error through the import table; never returns.
[[noreturn]] void R_Error(int kind, const char *fmt, ...) PRINTF_LIKE(2, 3);

// ---------------------------------------------------------------------------
// The frame buffer: 16-bit pixels, 5-6-5 or 5-5-5, rows `rowpixels` apart.
// The video layer points it at its surface; tests point it at memory.

struct viddef_s {
    uint16_t *buffer;
    int       width;
    int       height;
    int       rowpixels;
};
extern viddef_s vid;

// Shifts and masks of the output pixel format.
struct pixelformat_s {
    bool     is565;
    int      red_dwn, grn_dwn, blu_dwn;     // left, left, right shifts of 8-bit components into place
    int      red_pdwn, grn_pdwn, blu_pdwn;  // right shifts of a 0x00RRGGBB word into place
    int      red_pup, grn_pup, blu_pup;     // shifts widening the fields back to 8 bits
    uint32_t red_mask, grn_mask, blu_mask;
    int      rb_swap;  // distance between the red and blue fields
};
extern pixelformat_s pixfmt;

void R_SetPixelFormat(bool is565);
void R_SetFrameBuffer(uint16_t *pixels, int width, int height, int rowpixels, bool is565);

// 8-bit components to a pixel, dropping the low bits of each.
inline uint16_t R_PackRGB(int r, int g, int b)
{
    return uint16_t(((uint32_t(r) << pixfmt.red_dwn) & pixfmt.red_mask) |
                    ((uint32_t(g) << pixfmt.grn_dwn) & pixfmt.grn_mask) |
                    ((uint32_t(b) >> pixfmt.blu_dwn) & pixfmt.blu_mask));
}
// A colour word 0x00RRGGBB (or 0xAARRGGBB; alpha ignored) to a pixel.
inline uint16_t R_PackWord(uint32_t c)
{
    return uint16_t(((c >> pixfmt.red_pdwn) & pixfmt.red_mask) | ((c >> pixfmt.grn_pdwn) & pixfmt.grn_mask) |
                    ((c >> pixfmt.blu_pdwn) & pixfmt.blu_mask));
}
// Each field (fg x weight >> 8) + (bg x (255 - weight) >> 8), masked to the field.
inline uint16_t R_Blend(uint32_t fg, uint32_t bg, uint32_t weight)
{
    const uint32_t rm = pixfmt.red_mask, gm = pixfmt.grn_mask, bm = pixfmt.blu_mask, inv = 255 - weight;
    uint32_t       r = ((((fg & rm) * weight) >> 8) + (((bg & rm) * inv) >> 8)) & rm;
    uint32_t       g = ((((fg & gm) * weight) >> 8) + (((bg & gm) * inv) >> 8)) & gm;
    uint32_t       b = ((((fg & bm) * weight) >> 8) + (((bg & bm) * inv) >> 8)) & bm;
    return uint16_t(r | g | b);
}

// ---------------------------------------------------------------------------
// Images

enum imagetype_t {
    IMGKIND_SKIN = 0,
    IMGKIND_SPRITE = 1,
    IMGKIND_WARP = 2,
    IMGKIND_WALL = 3,
    IMGKIND_PIC = 5,
    IMGKIND_SKY = 6,
};

constexpr int MAX_RIMAGES = 2048;
constexpr int MAX_WARP_TEX = 20;
constexpr int IMAGE_HASH = 256;
constexpr int IMAGE_MIN_NAME = 8;  // shorter names cannot be hashed
constexpr int SKY_TEX_SIDE = 256;  // sky faces are drawn from 256 x 256 texels

struct image_s {
    image_s  *next;  // hash chain
    char      name[MAX_QPATH];
    int       type;
    int       width, height;
    int       synthetic;
    uint32_t *palette;       // .m8 images: 0x00RRGGBB after gamma, entry 0 always 0
    int       registration;  // 0 free, -1 permanent
    byte     *pixels;        // level 0; the block holds every level
    byte     *mip1, *mip2, *mip3;
    int       texel_bytes;  // 1 (indexes), 2 (pixels) or 4 (0xAARRGGBB)
    uint16_t *warp_source;
    uint16_t *alpha_hull;  // 32-bit pictures, made when first drawn translucent (r_poly.cpp)
    uint32_t  warp_flags;  // bit 0: drawn this frame, animate next
    byte      anim_rate;
};

extern image_s  r_images[MAX_RIMAGES];
extern int      numr_images;
extern int      registration_sequence;
extern image_s *r_notexture_mip;
extern image_s *warp_tex[MAX_WARP_TEX];
extern int      num_of_warp_tex;
extern byte     GammaTable[256];

void     R_InitImages();
void     R_ShutdownImages();
image_s *R_FindImage(const char *name, int type);
image_s *RSW_R_RegisterSkin(const char *name, qboolean *found);
image_s *R_FindFreeImage();
void     R_FreeImage(image_s *image);
void     R_FreeImageNoHash(image_s *image);
void     R_FreeUnusedImages();
void     R_RefreshImage(image_s *image);
void     RSW_InitGammaTable();
void     R_GammaAffect();
void     R_ImageList_f();
void     R_DisplayHashTable();

// ---------------------------------------------------------------------------
// The brush map's drawing records

constexpr int FACE_BACKSIDE = 0x2;
constexpr int FACE_SKY = 0x4;
constexpr int FACE_TURBULENT = 0x10;
constexpr int FACE_FLOW = 0x2000;
constexpr int TEXFLAG_SKY = 0x4;
constexpr int TEXFLAG_WARP = 0x8;
constexpr int TEXFLAG_TRANS33 = 0x10;
constexpr int TEXFLAG_TRANS66 = 0x20;
constexpr int TEXFLAG_FLOW = 0x2000;

// Faces are clipped against four planes into a buffer of this many
// vertices, so a face may have four edges fewer.
constexpr int R_CLIP_VERTS = 68;
constexpr int MAX_FACE_EDGES = R_CLIP_VERTS - 4;
// Light blocks are at most this many texels across (the surface cache's limit).
constexpr int MAX_LIGHT_EXTENT = 256;
constexpr int MAX_LIGHTSTYLES_FACE = 4;

// Room kept after some arrays for the sky box's geometry.
constexpr int SKY_EXTRA_PLANES = 6, SKY_EXTRA_VERTS = 8, SKY_EXTRA_EDGES = 13, SKY_EXTRA_SURFEDGES = 24,
              SKY_EXTRA_TEXINFO = 6, SKY_EXTRA_FACES = 6;

constexpr int MAX_MAP_CLUSTER_BYTES = 8192;  // one visibility row: 65536 clusters

struct mapplane_s {
    vec3_t normal;
    float  dist;
    byte   type;
    byte   signbits;
};

struct mapvertex_s {
    vec3_t position;
};

struct mapedge_s {
    uint16_t v[2];
    uint32_t cachededgeoffset;
};

struct maptexinfo_s {
    float         vecs[2][4];
    float         mipadjust;
    image_s      *image;
    int           flags;
    int           alpha;
    int           numframes;
    maptexinfo_s *next;
};

struct mapface_s {
    mapplane_s          *plane;
    int                  flags;
    int                  firstedge;
    int                  numedges;
    short                texturemins[2];
    short                extents[2];
    maptexinfo_s        *texinfo;
    byte                 styles[MAX_LIGHTSTYLES_FACE];
    byte                *samples;
    int                  visframe;          // r_framecount when a visible leaf listed it
    int                  alphaframe;        // r_framecount when put on the alpha list
    mapface_s           *nextalphasurface;  // the alpha list of the frame
    int                  dlightframe;       // r_dlightframecount when a dynamic light last marked it
    int                  dlightbits;        // bit i: light i of the view reaches it (valid in that frame only)
    struct cachedsurf_s *cachespots[4];     // its lit blocks in the surface cache, one per mip level
};

// Nodes and leaves share their first fields, so the tree walk can tell them
// apart by `contents` (-1 for nodes); `visframe` is the visible-set stamp.
struct mapnode_s {
    int         contents;
    int         visframe;
    mapnode_s  *parent;
    short       minmaxs[6];
    mapplane_s *plane;
    mapnode_s  *children[2];
    uint16_t    firstsurface;
    uint16_t    numsurfaces;
};

struct mapleaf_s {
    int         contents;
    int         visframe;
    mapnode_s  *parent;
    short       minmaxs[6];
    int         cluster;
    int         area;
    mapface_s **firstmarksurface;
    int         nummarksurfaces;
    int         key;  // draw order of the leaf's contents this frame
};

struct mapmodel_s {
    vec3_t mins, maxs, origin;
    int    headnode;
    int    firstface, numfaces;
};

// ---------------------------------------------------------------------------
// Models

enum modtype_t { MODKIND_BAD = 0, MODKIND_BRUSH = 1, MODKIND_SPRITE = 2, MODKIND_FLEX = 5, MODKIND_BOOK = 6 };

// Every effect registers its models at each map's load, on top of the map's
// own: 256 slots no longer hold a full map with every effect.
constexpr int MAX_MOD_KNOWN = 512;

struct fmodel_s;
constexpr int MAX_MD2SKINS = 64;

struct model_s {
    char   name[MAX_QPATH];
    int    registration;
    int    type;
    vec3_t mins, maxs;
    int    firstmodelsurface, nummodelsurfaces;

    int           numsubmodels;
    mapmodel_s   *submodels;
    int           numplanes;
    mapplane_s   *planes;
    int           numleafs;
    mapleaf_s    *leafs;
    int           numvertexes;
    mapvertex_s  *vertexes;
    int           numedges;
    mapedge_s    *edges;
    int           numnodes;
    int           firstnode;
    mapnode_s    *nodes;
    int           numtexinfo;
    maptexinfo_s *texinfo;
    int           numsurfaces;
    mapface_s    *surfaces;
    int           numsurfedges;
    int          *surfedges;
    int           nummarksurfaces;
    mapface_s   **marksurfaces;
    int           numclusters;
    int          *vis_offsets;  // visible-set offset of each cluster, from the lump's start
    byte         *visdata;      // the whole lump as loaded
    int           vissize;
    int           lightsize;
    byte         *lightdata;

    image_s  *skins[MAX_MD2SKINS];
    void     *extradata;   // the model's hunk
    void     *spritedata;  // sprites and books: their frames, in the hunk
    int       extradatasize;
    int       is_flexible;
    fmodel_s *fmodel;  // flexible models: the loaded model (the slot owns it)
};

extern model_s  mod_known[MAX_MOD_KNOWN];
extern int      mod_numknown;
extern model_s  mod_inline[MAX_MAP_MODELS];
extern model_s *r_worldmodel;
extern model_s *loadmodel;
extern int      r_viewcluster, r_oldviewcluster;

void     RSW_Mod_Init();
model_s *RSW_Mod_ForName(const char *name, qboolean must_exist);
void     RSW_Mod_Free(model_s *mod);
void     RSW_Mod_FreeAll();
void     RSW_Mod_Modellist_f();
// Ends with R_NewMap (the lifecycle's per-map edge limits).
void     RSW_R_BeginRegistration(const char *map);
void     R_NewMap();
model_s *RSW_R_RegisterModel(const char *name);
void     RSW_R_EndRegistration();
int      RSW_GetReferencedID(model_s *model);
// Reserves room in the model being loaded; a load that would pass the model
// kind's reservation drops with the model's name.
void *Mod_Alloc(int size);
// Abandons the load in progress (hunk, file, slot) and drops with the text.
[[noreturn]] void Mod_LoadError(const char *fmt, ...) PRINTF_LIKE(1, 2);
byte             *R_NoVis();  // the all-visible row
void              RSW_Mod_LoadBrushModel(model_s *mod, const byte *buffer, int length);
mapleaf_s        *RSW_Mod_PointInLeaf(const vec3_t p, model_s *model);
byte             *RSW_Mod_ClusterPVS(int cluster, model_s *model);
byte             *RSW_Mod_DecompressVis(const byte *in, model_s *model);

// Flexible models in the cache (r_fm_model.cpp). The loader fills the slot
// being loaded or drops naming the file.
void            RSW_Mod_LoadFlexModel(model_s *mod, const byte *buffer, int length);
void            RSW_Mod_RegisterFlexModel(model_s *mod);  // its skins into `skins`, current sequence
const fmodel_s *R_FlexModelOf(const model_s *mod);        // null unless a loaded flexible model
int             R_FlexModelBytes(const model_s *mod);
int             R_FlexReferenceKind(const model_s *mod);  // -1 without reference points
void            R_FreeFlexModel(model_s *mod);            // before its hunk goes

// ---------------------------------------------------------------------------
// View set-up and frustum

struct vrect_s {
    int      x, y, width, height;
    vrect_s *pnext;
};

struct oldrefdef_s {
    vrect_s vrect;
    vrect_s aliasvrect;
    int     vrectright, vrectbottom;
    int     aliasvrectright, aliasvrectbottom;
    float   vrectrightedge;
    float   fvrectx, fvrecty;
    float   fvrectx_adj, fvrecty_adj;
    int     vrect_x_adj_shift20;
    int     vrectright_adj_shift20;
    float   fvrectright_adj, fvrectbottom_adj;
    float   fvrectright;
    float   fvrectbottom;
    float   horizontalFieldOfView;
    float   xOrigin, yOrigin;
    vec3_t  vieworg;
    vec3_t  viewangles;
};

struct clipplane_s {
    vec3_t       normal;
    float        dist;
    clipplane_s *next;
    byte         leftedge;
    byte         rightedge;
};

// What the view set-up reads of the client's view.
struct viewparms_s {
    int    x, y, width, height;
    float  fov_x, fov_y;
    vec3_t vieworg;
    vec3_t viewangles;
    float  time;
    int    rdflags;
};

extern oldrefdef_s r_refdef;
extern viewparms_s r_newrefdef;
extern vec3_t      vpn, vright, vup, base_vpn, base_vright, base_vup;
extern vec3_t      r_origin, modelorg;
extern float       xcenter, ycenter, xscale, yscale, xscaleinv, yscaleinv, xscaleshrink, yscaleshrink;
extern float       aliasxscale, aliasyscale, aliasxcenter, aliasycenter, verticalFieldOfView;
extern float       r_aliasuvscale;
extern clipplane_s view_clipplanes[4];
extern mapplane_s  screenedge[4];
extern int         r_frustum_indexes[4 * 6];
extern int        *pfrustum_indexes[4];
extern int         r_framecount;
extern float       scale_for_mip;
extern int         d_minmip;
extern float       d_scalemip[3];
extern int         d_pix_min, d_pix_max, d_pix_shift, d_vrectx, d_vrecty, d_vrectright_particle, d_vrectbottom_particle;
extern int         c_faceclip, d_spanpixcount, r_polycount, r_drawnpolycount, r_wholepolycount, r_amodels_drawn,
    r_outofsurfaces, r_outofedges, d_aflatcolor;
extern int       intsintable[1280];
constexpr int    MAXHEIGHT = 1200;
extern int       d_scantable[MAXHEIGHT];  // pixel offset of each frame-buffer row
extern short    *zspantable[MAXHEIGHT];   // each depth-buffer row
extern uint16_t *d_viewbuffer;
// The depth buffer, width x height, and its row table.
extern short *d_pzbuffer;
extern int    d_zwidth, d_zrowbytes;

void R_ViewInit();
void R_InitTurb();
void R_SetDepthBuffer(short *buffer);
void RSW_R_SetupFrame(const viewparms_s &view);
void R_ViewChanged(const vrect_s &vr);
void D_ViewChanged();
void R_TransformFrustum();
void R_SetUpFrustumIndexes();
// A world vector into the view's axes; inline, as particles call it by the thousand.
inline void RSW_TransformVector(const vec3_t in, vec3_t out)
{
    out[0] = DotProduct(in, vright);
    out[1] = DotProduct(in, vup);
    out[2] = DotProduct(in, vpn);
}
void R_TransformPlane(const mapplane_s *p, float *normal, float *dist);
void R_warp_tex();

// ---------------------------------------------------------------------------
// Two-dimensional drawing

extern image_s *draw_chars;
extern image_s *r_font1, *r_font2;
extern image_s *particle_image, *particle_image_a;
extern byte    *RSW_font1, *RSW_font2;
constexpr int   MAX_PARTICLE_PICS = PARTICLE_SHEET_PICS;
extern image_s *particles_i[MAX_PARTICLE_PICS];  // from the 32-bit sheet
extern image_s *particles_a[MAX_PARTICLE_PICS];  // from the 8-bit sheet, drawn with its palette
extern float    particle_scale;
extern int      particle_pixel;  // point size code 0, 1 or 2

// Cuts both sheets into their particle pictures (start-up, gamma changes).
void R_LoadParticles();
// The picture of a textured particle's type; null for indexes past the
// table or a sheet that did not load, so the particle is skipped.
image_s *R_ParticlePicture(int type, bool additive);

void     RSW_Draw_InitLocal();
void     RSW_InitFonts();
void     RSW_ShutdownFonts();
image_s *RSW_Draw_FindPic(const char *name);
void     RSW_Draw_GetPicSize(int *w, int *h, const char *name);
void     RSW_Draw_Pic(int x, int y, const char *name);
void     RSW_Draw_StretchPic(int x, int y, int w, int h, const char *name, float unused, qboolean virtual_screen);
void     Draw_StretchPicImplementation(int x, int y, int w, int h, const image_s *pic);
void     RSW_Draw_Char(int x, int y, int c, uint32_t colour);
void     RSW_Draw_TileClear(int x, int y, int w, int h, const char *name);
void     RSW_Draw_Fill(int x, int y, int w, int h, int c1, int c2, int c3);
void     RSW_Draw_FadeScreen();
void     RSW_Draw_BigFont(int x, int y, const char *text, float alpha);
int      RSW_BF_Strlen(const char *text);
void     RSW_Draw_Name(const vec3_t point, const char *text, uint32_t colour);
void     RSW_Draw_Cinematic(int columns, int rows, const byte *frame, const byte *palette, float intensity);
// Film playback (r_cin.cpp).
int  RSW_Draw_Cin_Init();
int  RSW_Draw_Cin_OpenFile(const char *path);
void RSW_Draw_Cin_Pause(qboolean on);
int  RSW_Draw_Cin_NextFrame();
int  RSW_Draw_Cin_Close();
void RSW_Draw_Cin_Shutdown();
void RSW_Draw_Cin_ClearScreen();
