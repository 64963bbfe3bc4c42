// The sky box: six faces of a cube of half-size 128 around the eye, appended
// to the world model at load and emitted in place of the map's sky faces,
// textured with the current sky's six pictures. A picture that is missing or
// not 256 x 256 pixels is replaced by a built-in one of that format, so sky
// drawing never reads a texture of another size or texel width.
#include "r_surf_local.h"

#include <array>
#include <cstring>

namespace {

// Per face: the axis of its plane and the sign of the plane's offset from the eye.
struct skyboxplane_s {
    int   axis;
    float sign;
};

const skyboxplane_s skybox_planes[6] = {{2, -1}, {0, -1}, {2, 1}, {1, 1}, {0, 1}, {1, -1}};
const int           box_faces[6] = {0x00, 0x00, 0x02, 0x02, 0x02, 0x00};  // before FACE_SKYBOX
const float         box_vecs[6][2][3] = {
            {{0, -1, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}},
            {{1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 0, -1}},
};
// The last two corners are in the order the edge table walks them: each
// face is then a square wound clockwise as seen from the eye inside.
const float       box_verts[8][3] = {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1},
                                     {-1, -1, 1},  {-1, 1, 1},  {1, -1, 1}, {1, 1, 1}};
const int         box_edges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {5, 6},
                                      {6, 2}, {7, 8}, {8, 6}, {5, 7}, {8, 3}, {7, 4}};
const int         box_surfedges[6][4] = {{1, 2, 3, 4},     {-1, 5, 6, 7},     {8, 9, -6, 10},
                                         {-2, -7, -9, 11}, {12, -3, -11, -8}, {-12, -10, -5, -4}};
const char *const RSW_suf[6] = {"rt", "bk", "lf", "ft", "up", "dn"};
const int         r_skysideimage[6] = {5, 2, 4, 1, 0, 3};

mapface_s                  *r_skyfaces;  // the six appended to the world
mapvertex_s                *r_skyverts;
mapedge_s                  *r_skyedges;
int                        *r_skysurfedges;
model_s                    *r_skyworld;  // the model the cube was appended to
int                         r_skyframe = -1;
char                        skyname[64];
float                       skyrotate;
vec3_t                      skyaxis;
std::array<mapplane_s, 6>   r_skyplanes;
std::array<maptexinfo_s, 6> r_skytexinfo;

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
    r_skyworld = m;
    r_skyfaces = m->surfaces + m->numsurfaces;
    r_skyverts = m->vertexes + m->numvertexes;
    const int firstvert = m->numvertexes, firstedge = m->numedges, firstsurfedge = m->numsurfedges;
    m->numsurfaces += 6;
    m->numvertexes += 8;
    m->numedges += 12;
    m->numsurfedges += 24;
    r_skyedges = m->edges + firstedge;
    r_skysurfedges = m->surfedges + firstsurfedge;
    r_skyframe = -1;

    image_s *stand_in = Fallback();
    for (int i = 0; i < 6; i++) {
        mapplane_s &p = r_skyplanes[size_t(i)];
        p = mapplane_s{};
        p.normal[skybox_planes[i].axis] = 1;
        p.dist = 128 * skybox_planes[i].sign;
        p.type = byte(skybox_planes[i].axis);
        maptexinfo_s &t = r_skytexinfo[size_t(i)];
        t = maptexinfo_s{};
        for (int k = 0; k < 3; k++) {
            t.vecs[0][k] = box_vecs[i][0][k];
            t.vecs[1][k] = box_vecs[i][1][k];
        }
        t.mipadjust = 1;
        t.numframes = 1;
        t.alpha = 255;
        // Pictures of an earlier map may be freed: the client names them again.
        t.image = stand_in;

        mapface_s &f = r_skyfaces[i];
        f = mapface_s{};
        f.plane = &p;
        f.texinfo = &t;
        f.numedges = 4;
        f.firstedge = firstsurfedge + 4 * i;
        f.flags = box_faces[i] | FACE_SKYBOX;
        f.texturemins[0] = f.texturemins[1] = -128;
        f.extents[0] = f.extents[1] = 256;
        for (byte &s : f.styles)
            s = 255;
        for (int k = 0; k < 4; k++) {
            const int e = box_surfedges[i][k];
            r_skysurfedges[4 * i + k] = e > 0 ? firstedge + e - 1 : -(firstedge - e - 1);
        }
    }
    for (int i = 0; i < 12; i++) {
        mapedge_s &e = r_skyedges[i];
        e.v[0] = uint16_t(firstvert + box_edges[i][0] - 1);
        e.v[1] = uint16_t(firstvert + box_edges[i][1] - 1);
        e.cachededgeoffset = 0;
    }
    for (int i = 0; i < 8; i++)
        VectorClear(r_skyverts[i].position);
}

void RSW_R_SetSky(const char *name, float rotate, const vec3_t axis)
{
    Q_strncpyz(skyname, name ? name : "", sizeof(skyname));
    skyrotate = rotate;
    if (axis)
        VectorCopy(axis, skyaxis);
    image_s *stand_in = nullptr;
    for (int i = 0; i < 6; i++) {
        char path[MAX_QPATH];
        Com_sprintf(path, sizeof(path), "pics/skies/%s%s.m8", skyname, RSW_suf[r_skysideimage[i]]);
        image_s *image = R_FindImage(path, IMGKIND_SKY);
        if (!IsSkyPicture(image)) {
            ri.VID_Printf(PRINT_DEVELOPER, "R_SetSky: no sky picture %s, using a plain one\n", path);
            image = stand_in ? stand_in : (stand_in = Fallback());
        }
        r_skytexinfo[size_t(i)].image = image;
        r_skytexinfo[size_t(i)].alpha = 255;
    }
}

void R_EmitSkyBox()
{
    if (insubmodel || r_skyframe == r_framecount)
        return;
    model_s *w = r_worldmodel;
    // The cube belongs to the world it was appended to.
    if (!w || r_skyworld != w || !r_skyfaces || r_skyfaces + 6 != w->surfaces + w->numsurfaces)
        return;
    r_skyframe = r_framecount;
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 3; k++)
            r_skyverts[i].position[k] = r_origin[k] + 128 * box_verts[i][k];
    for (int i = 0; i < 6; i++) {
        r_skyplanes[size_t(i)].dist = r_origin[skybox_planes[i].axis] + 128 * skybox_planes[i].sign;
        maptexinfo_s &t = r_skytexinfo[size_t(i)];
        t.vecs[0][3] = -DotProduct(r_origin, t.vecs[0]);
        t.vecs[1][3] = -DotProduct(r_origin, t.vecs[1]);
    }
    const int key = r_currentkey;
    r_currentkey = 0x7FFFFFF0;
    for (int i = 0; i < 6; i++)
        R_RenderFace(&r_skyfaces[i], 15);
    r_currentkey = key;
}
