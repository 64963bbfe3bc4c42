// The sky box: six faces of a cube of half-size 128 around the eye, appended
// to the world model at load and emitted in place of the map's sky faces,
// textured with the current sky's six pictures. A picture that is missing or
// not 256 x 256 pixels is replaced by a built-in one of that format, so sky
// drawing never reads a texture of another size or texel width.
#include "r_surf_local.h"

#include <array>
#include <cstring>

namespace {

struct skyface_s {
    int   axis;
    float sign;   // of the plane's offset from the eye
    int   flags;  // before FACE_SKYBOX
    float s[3], t[3];
};

const skyface_s kFaces[6] = {
    {2, -1, 0x00, {0, -1, 0}, {-1, 0, 0}}, {0, -1, 0x00, {0, 1, 0}, {0, 0, -1}}, {2, 1, 0x02, {0, -1, 0}, {1, 0, 0}},
    {1, 1, 0x02, {1, 0, 0}, {0, 0, -1}},   {0, 1, 0x02, {0, -1, 0}, {0, 0, -1}}, {1, -1, 0x00, {-1, 0, 0}, {0, 0, -1}},
};
// The last two corners are in the order the edge table walks them: each
// face is then a square wound clockwise as seen from the eye inside.
const float       kCorners[8][3] = {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1},
                                    {-1, -1, 1},  {-1, 1, 1},  {1, -1, 1}, {1, 1, 1}};
const int         kEdges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {5, 6},
                                   {6, 2}, {7, 8}, {8, 6}, {5, 7}, {8, 3}, {7, 4}};
const int         kSurfedges[6][4] = {{1, 2, 3, 4},     {-1, 5, 6, 7},     {8, 9, -6, 10},
                                      {-2, -7, -9, 11}, {12, -3, -11, -8}, {-12, -10, -5, -4}};
const char *const kSuffix[6] = {"rt", "bk", "lf", "ft", "up", "dn"};
const int         kSideImage[6] = {5, 2, 4, 1, 0, 3};

struct sky_s {
    mapface_s                  *faces;  // the six appended to the world
    mapvertex_s                *verts;
    model_s                    *world;
    int                         frame = -1;
    char                        name[64];
    float                       rotate;
    vec3_t                      axis;
    std::array<mapplane_s, 6>   planes;
    std::array<maptexinfo_s, 6> texinfo;
} sky;

// The stand-in picture: a plain gradient of pixels, sky side sized, with a
// palette so the scan treats it as opaque.
struct fallback_s {
    image_s                                           image;
    std::array<uint16_t, SKY_TEX_SIDE * SKY_TEX_SIDE> pixels;
    std::array<uint32_t, 256>                         palette;
} fallback;

image_s *Fallback()
{
    image_s &i = fallback.image;
    i = image_s{};
    Q_strncpyz(i.name, "*sky", sizeof(i.name));
    i.type = IMGKIND_SKY;
    i.width = i.height = SKY_TEX_SIDE;
    i.synthetic = 1;
    i.registration = -1;
    i.texel_bytes = 2;
    i.palette = fallback.palette.data();
    for (int y = 0; y < SKY_TEX_SIDE; y++)
        for (int x = 0; x < SKY_TEX_SIDE; x++)
            fallback.pixels[size_t(y) * SKY_TEX_SIDE + x] = R_PackRGB(96 + y / 4, 112 + y / 4, 160 + y / 8);
    i.pixels = reinterpret_cast<byte *>(fallback.pixels.data());
    return &i;
}

bool IsSkyPicture(const image_s *i)
{
    return i && i != r_notexture_mip && i->texel_bytes == 2 && i->width == SKY_TEX_SIDE && i->height == SKY_TEX_SIDE &&
           i->pixels && i->palette;
}

}  // namespace

void R_InitSkyBox(model_s *m)
{
    // Edge 0 cannot be named with a sign; an empty edge list keeps it unused.
    if (m->numedges == 0)
        m->numedges = 1;
    if (m->numsurfaces + 6 > 65536 || m->numvertexes + 8 > 65536 || m->numedges + 12 > 128000)
        Mod_LoadError("InitSkyBox: map overflow");
    sky.world = m;
    sky.faces = m->surfaces + m->numsurfaces;
    sky.verts = m->vertexes + m->numvertexes;
    const int firstvert = m->numvertexes, firstedge = m->numedges, firstsurfedge = m->numsurfedges;
    m->numsurfaces += 6;
    m->numvertexes += 8;
    m->numedges += 12;
    m->numsurfedges += 24;
    sky.frame = -1;

    image_s *stand_in = Fallback();
    for (int i = 0; i < 6; i++) {
        mapplane_s &p = sky.planes[size_t(i)];
        p = mapplane_s{};
        p.normal[kFaces[i].axis] = 1;
        p.dist = 128 * kFaces[i].sign;
        p.type = byte(kFaces[i].axis);
        maptexinfo_s &t = sky.texinfo[size_t(i)];
        t = maptexinfo_s{};
        for (int k = 0; k < 3; k++) {
            t.vecs[0][k] = kFaces[i].s[k];
            t.vecs[1][k] = kFaces[i].t[k];
        }
        t.mipadjust = 1;
        t.numframes = 1;
        t.alpha = 255;
        // Pictures of an earlier map may be freed: the client names them again.
        t.image = stand_in;

        mapface_s &f = sky.faces[i];
        f = mapface_s{};
        f.plane = &p;
        f.texinfo = &t;
        f.numedges = 4;
        f.firstedge = firstsurfedge + 4 * i;
        f.flags = kFaces[i].flags | FACE_SKYBOX;
        f.texturemins[0] = f.texturemins[1] = -128;
        f.extents[0] = f.extents[1] = 256;
        for (byte &s : f.styles)
            s = 255;
        for (int k = 0; k < 4; k++) {
            const int e = kSurfedges[i][k];
            m->surfedges[firstsurfedge + 4 * i + k] = e > 0 ? firstedge + e - 1 : -(firstedge - e - 1);
        }
    }
    for (int i = 0; i < 12; i++) {
        mapedge_s &e = m->edges[firstedge + i];
        e.v[0] = uint16_t(firstvert + kEdges[i][0] - 1);
        e.v[1] = uint16_t(firstvert + kEdges[i][1] - 1);
        e.cachededgeoffset = 0;
    }
    for (int i = 0; i < 8; i++)
        VectorClear(sky.verts[i].position);
}

void RSW_R_SetSky(const char *name, float rotate, const vec3_t axis)
{
    Q_strncpyz(sky.name, name ? name : "", sizeof(sky.name));
    sky.rotate = rotate;
    if (axis)
        VectorCopy(axis, sky.axis);
    image_s *stand_in = nullptr;
    for (int i = 0; i < 6; i++) {
        char path[MAX_QPATH];
        Com_sprintf(path, sizeof(path), "pics/skies/%s%s.m8", sky.name, kSuffix[kSideImage[i]]);
        image_s *image = R_FindImage(path, IMGKIND_SKY);
        if (!IsSkyPicture(image)) {
            ri.VID_Printf(PRINT_DEVELOPER, "R_SetSky: no sky picture %s, using a plain one\n", path);
            image = stand_in ? stand_in : (stand_in = Fallback());
        }
        sky.texinfo[size_t(i)].image = image;
        sky.texinfo[size_t(i)].alpha = 255;
    }
}

void R_EmitSkyBox()
{
    if (insubmodel || sky.frame == r_framecount)
        return;
    model_s *w = r_worldmodel;
    // The cube belongs to the world it was appended to.
    if (!w || sky.world != w || !sky.faces || sky.faces + 6 != w->surfaces + w->numsurfaces)
        return;
    sky.frame = r_framecount;
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 3; k++)
            sky.verts[i].position[k] = r_origin[k] + 128 * kCorners[i][k];
    for (int i = 0; i < 6; i++) {
        sky.planes[size_t(i)].dist = r_origin[kFaces[i].axis] + 128 * kFaces[i].sign;
        maptexinfo_s &t = sky.texinfo[size_t(i)];
        t.vecs[0][3] = -DotProduct(r_origin, t.vecs[0]);
        t.vecs[1][3] = -DotProduct(r_origin, t.vecs[1]);
    }
    const int key = r_currentkey;
    r_currentkey = 0x7FFFFFF0;
    for (int i = 0; i < 6; i++)
        R_RenderFace(&sky.faces[i], 15);
    r_currentkey = key;
}
