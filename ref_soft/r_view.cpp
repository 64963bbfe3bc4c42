// View set-up: the view axes, projection, frustum planes with their box
// corners, the frame buffer's and depth buffer's row tables, mip settings and
// per-view counters, and the animation of warp textures. Everything is
// rebuilt from the client's view each time; nothing here reads file data.
#include "r_surf_local.h"

#include <cmath>
#include <cstring>

oldrefdef_s r_refdef;
viewparms_s r_newrefdef;
vec3_t      vpn, vright, vup, base_vpn, base_vright, base_vup;
vec3_t      r_origin, modelorg;
float       xcenter, ycenter, xscale, yscale, xscaleinv, yscaleinv, xscaleshrink, yscaleshrink;
float       aliasxscale, aliasyscale, aliasxcenter, aliasycenter, verticalFieldOfView;
float       r_aliasuvscale = 1.0f;
clipplane_s view_clipplanes[4];
mapplane_s  screenedge[4];
// Six box indexes for each of the four frustum planes, refilled for every view by
// R_SetUpFrustumIndexes; pfrustum_indexes points at each group of six.
int         r_frustum_indexes[4 * 6];
int        *pfrustum_indexes[4];
int         r_framecount = 1;
float       scale_for_mip;
int         d_minmip;
float       d_scalemip[3];
int         d_pix_min, d_pix_max, d_pix_shift, d_vrectx, d_vrecty, d_vrectright_particle, d_vrectbottom_particle;
int c_faceclip, d_spanpixcount, r_polycount, r_drawnpolycount, r_wholepolycount, r_amodels_drawn, r_outofsurfaces,
    r_outofedges, d_aflatcolor;
int       intsintable[1280];
int       d_scantable[MAXHEIGHT];
short    *zspantable[MAXHEIGHT];
uint16_t *d_viewbuffer;
short    *d_pzbuffer;
int       d_zwidth, d_zrowbytes;

namespace {

cvar_s *sw_mipcap, *sw_mipscale, *sw_clearcolor, *r_fullbright;

constexpr float kBaseMipScale[3] = {1.0f, 0.4f, 0.2f};

}  // namespace

// Must run before the first R_ViewChanged, which divides by xOrigin, yOrigin and their complements
// to 1, so neither may be 0 or 1. The edge flags mark plane 0 as the left side and plane 1 as the
// right, matching the order of the normals built there; later set-up leaves them alone.
void R_ViewInit()
{
    sw_mipcap = ri.Cvar_Get("sw_mipcap", "0", 0);
    sw_mipscale = ri.Cvar_Get("sw_mipscale", "1", 0);
    sw_clearcolor = ri.Cvar_Get("sw_clearcolor", "2", 0);
    r_fullbright = ri.Cvar_Get("r_fullbright", "0", 0);
    r_refdef.xOrigin = 0.5f;
    r_refdef.yOrigin = 0.5f;
    view_clipplanes[0].leftedge = 1;
    view_clipplanes[1].rightedge = 1;
    view_clipplanes[1].leftedge = view_clipplanes[2].leftedge = view_clipplanes[3].leftedge = 0;
    view_clipplanes[0].rightedge = view_clipplanes[2].rightedge = view_clipplanes[3].rightedge = 0;
}

void R_InitTurb()
{
    // Truncation gives whole offsets from 0 to 4 that repeat every 32 entries: entry 0 is 2, entry
    // 8 is 4, entry 24 is 0. R_warp_tex reads up to entry 1023 + 6, so the table must stay longer
    // than 1024.
    for (int i = 0; i < 1280; i++)
        intsintable[i] = int(std::sin(i * 2 * M_PI / 32) * 2 + 2);
}

// Only stores the pointer. The row pointers in zspantable still refer to the old buffer until
// D_ViewChanged runs, which also expects room for vid.width * vid.height shorts.
void R_SetDepthBuffer(short *buffer) { d_pzbuffer = buffer; }

// Makes the plane relative to the eye: with the eye 30 units along the normal, a plane at distance
// 100 comes out at 70. The distance needs the world-space normal, so it is taken from p and not
// from the transformed result.
void R_TransformPlane(const mapplane_s *p, float *normal, float *dist)
{
    *dist = p->dist - DotProduct(r_origin, p->normal);
    RSW_TransformVector(p->normal, normal);
}

void R_ViewChanged(const vrect_s &vr)
{
    r_refdef.vrect = vr;
    // Dividing by 360 instead of 180 halves the angle, so this is the view's width at depth 1: 90
    // degrees gives 2, and a 640 pixel wide view then gets an xscale of 320.
    r_refdef.horizontalFieldOfView = float(2 * std::tan(r_newrefdef.fov_x / 360 * M_PI));
    verticalFieldOfView = float(2 * std::tan(r_newrefdef.fov_y / 360 * M_PI));

    r_refdef.fvrectx = float(vr.x);
    r_refdef.fvrectx_adj = vr.x - 0.5f;
    // Fixed point with 20 fraction bits, biased by just under half a pixel.
    r_refdef.vrect_x_adj_shift20 = (vr.x << 20) + (1 << 19) - 1;
    r_refdef.fvrecty = float(vr.y);
    r_refdef.fvrecty_adj = vr.y - 0.5f;
    r_refdef.vrectright = vr.x + vr.width;
    r_refdef.vrectright_adj_shift20 = (r_refdef.vrectright << 20) + (1 << 19) - 1;
    r_refdef.fvrectright = float(r_refdef.vrectright);
    r_refdef.fvrectright_adj = r_refdef.vrectright - 0.5f;
    r_refdef.vrectrightedge = r_refdef.vrectright - 0.99f;
    r_refdef.vrectbottom = vr.y + vr.height;
    r_refdef.fvrectbottom = float(r_refdef.vrectbottom);
    r_refdef.fvrectbottom_adj = r_refdef.vrectbottom - 0.5f;

    r_refdef.aliasvrect.x = int(vr.x * r_aliasuvscale);
    r_refdef.aliasvrect.y = int(vr.y * r_aliasuvscale);
    r_refdef.aliasvrect.width = int(vr.width * r_aliasuvscale);
    r_refdef.aliasvrect.height = int(vr.height * r_aliasuvscale);
    r_refdef.aliasvrectright = r_refdef.aliasvrect.x + r_refdef.aliasvrect.width;
    r_refdef.aliasvrectbottom = r_refdef.aliasvrect.y + r_refdef.aliasvrect.height;

    // The half pixel puts the centre in pixel-centre coordinates: 319.5 for a 640 wide view at x
    // 0.
    xcenter = vr.width * r_refdef.xOrigin + vr.x - 0.5f;
    ycenter = vr.height * r_refdef.yOrigin + vr.y - 0.5f;
    aliasxcenter = xcenter * r_aliasuvscale;
    aliasycenter = ycenter * r_aliasuvscale;

    // Square pixels: the vertical field of view only shapes the top and bottom planes.
    xscale = vr.width / r_refdef.horizontalFieldOfView;
    aliasxscale = xscale * r_aliasuvscale;
    xscaleinv = 1.0f / xscale;
    yscale = xscale;
    aliasyscale = yscale * r_aliasuvscale;
    yscaleinv = 1.0f / yscale;
    xscaleshrink = (vr.width - 6) / r_refdef.horizontalFieldOfView;
    yscaleshrink = xscaleshrink;

    const float hfov = r_refdef.horizontalFieldOfView, xo = r_refdef.xOrigin, yo = r_refdef.yOrigin;
    // Left, right, top and bottom, in view space with z forward. R_TransformFrustum negates the x
    // part, so all four normals end up pointing into the view.
    const float normals[4][3] = {{-1 / (hfov * xo), 0, 1},
                                 {1 / (hfov * (1 - xo)), 0, 1},
                                 {0, -1 / (verticalFieldOfView * yo), 1},
                                 {0, 1 / (verticalFieldOfView * (1 - yo)), 1}};
    for (int i = 0; i < 4; i++) {
        VectorCopy(normals[i], screenedge[i].normal);
        screenedge[i].type = 5;
        VectorNormalize(screenedge[i].normal);
    }
    // Comes last because it reads the scales and the rectangle edges set above.
    D_ViewChanged();
}

void D_ViewChanged()
{
    scale_for_mip = xscale > yscale ? xscale : yscale;
    d_zwidth = vid.width;
    d_zrowbytes = vid.width * 2;
    for (int i = 0; i < vid.height && i < MAXHEIGHT; i++) {
        // Counted in pixels, not bytes, and by the buffer's row pitch, which may differ from the
        // width; depth rows are exactly vid.width apart.
        d_scantable[i] = i * vid.rowpixels;
        zspantable[i] = d_pzbuffer ? d_pzbuffer + i * vid.width : nullptr;
    }
    const vrect_s &vr = r_refdef.vrect;
    // Particle sizes grow with the view: at 640 wide the minimum is 2, the maximum 8 and the shift
    // 6.
    d_pix_min = vr.width / 320 < 1 ? 1 : vr.width / 320;
    d_pix_max = int(vr.width * 0.0125f + 0.5f);
    d_pix_max = d_pix_max < 1 ? 1 : d_pix_max;
    d_pix_shift = 8 - int(vr.width * 0.003125f + 0.5f);
    d_vrectx = vr.x;
    d_vrecty = vr.y;
    // A particle of the largest size that starts at this limit still ends inside the view.
    d_vrectright_particle = r_refdef.vrectright - d_pix_max;
    d_vrectbottom_particle = r_refdef.vrectbottom - d_pix_max;

    if (r_newrefdef.rdflags & RDF_NO_WORLD) {
        // Every short becomes -1, below any positive 1/z. The whole buffer is cleared, not just
        // the view rectangle.
        if (d_pzbuffer)
            std::memset(d_pzbuffer, 0xFF, size_t(vid.width) * vid.height * sizeof(short));
        int c = sw_clearcolor ? int(sw_clearcolor->value) : 2;
        RSW_Draw_Fill(vr.x, vr.y, vr.width, vr.height, c, c, c);
    }
}

// Turns the view-space edges into world planes through modelorg. Needs screenedge from
// R_ViewChanged and the current axes.
void R_TransformFrustum()
{
    for (int i = 0; i < 4; i++) {
        const float *e = screenedge[i].normal;
        vec3_t       v;
        for (int k = 0; k < 3; k++)
            v[k] = -e[0] * vright[k] + e[1] * vup[k] + e[2] * vpn[k];
        VectorCopy(v, view_clipplanes[i].normal);
        view_clipplanes[i].dist = DotProduct(modelorg, v);
    }
}

// Indexes 0 to 2 pick a box's minimums and 3 to 5 its maximums. The first three of each group name
// the corner farthest along the normal: if that is behind the plane, the whole box is outside. The
// last three name the opposite corner: if that is in front, the box is entirely inside. A normal
// of (0.7, -0.7, 0) gives 3, 1, 5 and 0, 4, 2.
void R_SetUpFrustumIndexes()
{
    int *p = r_frustum_indexes;
    for (int i = 0; i < 4; i++, p += 6) {
        for (int a = 0; a < 3; a++) {
            if (view_clipplanes[i].normal[a] < 0) {
                p[a] = a;
                p[a + 3] = a + 3;
            } else {
                p[a] = a + 3;
                p[a + 3] = a;
            }
        }
        pfrustum_indexes[i] = p;
    }
}

void RSW_R_SetupFrame(const viewparms_s &view)
{
    r_newrefdef = view;
    if (r_fullbright && r_fullbright->modified) {
        r_fullbright->modified = false;
        D_FlushCaches();  // every block was lit the other way
    }
    VectorCopy(view.vieworg, r_refdef.vieworg);
    VectorCopy(view.viewangles, r_refdef.viewangles);
    VectorCopy(view.vieworg, modelorg);
    VectorCopy(view.vieworg, r_origin);
    // D_CacheSurface compares a face's dlightframe with this count, so marks from earlier views
    // lapse here.
    r_framecount++;
    AngleVectors(view.viewangles, vpn, vright, vup);

    // Views without a world skip the leaf lookup and keep both cluster values.
    if (!(view.rdflags & RDF_NO_WORLD)) {
        r_oldviewcluster = r_viewcluster;
        r_viewcluster = RSW_Mod_PointInLeaf(r_origin, r_worldmodel)->cluster;
    }

    d_viewbuffer = vid.buffer;
    vrect_s vr = {view.x, view.y, view.width, view.height, nullptr};
    // The order matters: the edges are built first, then turned by the axes, then their signs
    // choose the box corners.
    R_ViewChanged(vr);
    R_TransformFrustum();
    R_SetUpFrustumIndexes();
    VectorCopy(vpn, base_vpn);
    VectorCopy(vright, base_vright);
    VectorCopy(vup, base_vup);

    c_faceclip = d_spanpixcount = r_polycount = r_drawnpolycount = r_wholepolycount = r_amodels_drawn = 0;
    r_outofsurfaces = r_outofedges = 0;
    int cap = sw_mipcap ? int(sw_mipcap->value) : 0;
    // Held to the four mip levels, 0 to 3.
    d_minmip = cap < 0 ? 0 : cap > 3 ? 3 : cap;
    for (int i = 0; i < 3; i++)
        d_scalemip[i] = kBaseMipScale[i] * (sw_mipscale ? sw_mipscale->value : 1.0f);
    d_aflatcolor = 0;
}

// The wobble only moves texels within the texture: widths and heights are
// powers of two, so the masks keep every read inside its level 0.
void R_warp_tex()
{
    // Twenty steps a second. Wrapping at 128 causes no jump, as the table repeats every 32
    // entries.
    int t = int(r_newrefdef.time * 20) & 127;
    for (int i = 0; i < num_of_warp_tex; i++) {
        image_s *image = warp_tex[i];
        if (!(image->warp_flags & 1) || !image->warp_source)
            continue;
        const int w = image->width, h = image->height;
        auto     *dest = reinterpret_cast<uint16_t *>(image->pixels);
        for (int j = 0; j < h; j++) {
            // c shifts the columns of this row and e, six entries further on, picks the source
            // row. With t + j = 8 they are 4 and 2, so row 8 at t = 0 copies row 10 starting from
            // column 4.
            int c = intsintable[(t + j) & 1023], e = intsintable[((t + j) & 1023) + 6];
            for (int k = 0; k < w; k++)
                dest[j * w + k] = image->warp_source[(((c + k) & (w - 1)) + (j + e) * w) & (w * h - 1)];
        }
        // The image is not warped again until bit 0 is set once more.
        image->warp_flags &= ~1u;
    }
}
