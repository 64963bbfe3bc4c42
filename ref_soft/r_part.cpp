// Particles of the view's two lists: points as small squares tested against
// the depth left by the world and models, and textured squares cut from the
// particle sheets through the polygon path. Types and positions come from
// the effects; picture indexes past the table are skipped.
#include "r_poly_local.h"
#include "rw_local.h"

#include <cmath>

namespace {

void DrawPoint(const rparticle_s &p)
{
    vec3_t local, v;
    VectorSubtract(p.origin, r_origin, local);
    RSW_TransformVector(local, v);
    if (!(v[2] >= 0.01f))
        return;
    const float z = 1 / v[2];
    const float fx = z * xscale * v[0] + xcenter, fy = ycenter - z * yscale * v[1];
    if (!(std::fabs(fx) < 1e6f) || !(std::fabs(fy) < 1e6f))
        return;
    const int x = int(fx), y = int(fy);
    const int size = particle_pixel + 1;
    if (x < d_vrectx + 3 || x > d_vrectright_particle - particle_pixel - 4 || y < d_vrecty + 1 ||
        y > d_vrectbottom_particle - particle_pixel - 2)
        return;
    // 1/z near the eye passes 32 bits; the depth word saturates instead.
    int64_t    depth = int64_t(double(z) * 2147483648.0) >> 16;
    const auto izi = int16_t(depth > 32767 ? 32767 : depth);
    if (izi < zspantable[y][x])
        return;
    const uint16_t colour = R_PackRGB(p.color[0], p.color[1], p.color[2]);
    for (int dy = 0; dy < size; dy++) {
        uint16_t *row = d_viewbuffer + d_scantable[y + dy] + x;
        for (int dx = 0; dx < size; dx++)
            row[dx] = colour;
    }
}

enum class view_e { outside, inside, across };

// A square whose centre lies outside a view plane by more than its corners
// reach (and far more than float steps can stray) is clipped away whole,
// so it is left out before its corners are made; one whose centre lies as
// far inside every plane has every corner inside, and the clip passes it
// unchanged.
view_e SquareInView(const vec3_t origin, float A)
{
    const float size = std::fabs(origin[0]) + std::fabs(origin[1]) + std::fabs(origin[2]) + A;
    bool        inside = true;
    for (const clipplane_s &plane : view_clipplanes) {
        const float slack = 1.5f * A + 1e-3f * (size + std::fabs(plane.dist)) + 1;
        const float dist = DotProduct(origin, plane.normal) - plane.dist;
        if (dist < -slack)
            return view_e::outside;
        inside = inside && dist > slack;
    }
    return inside ? view_e::inside : view_e::across;
}

void DrawTextured(const rparticle_s &p, bool additive)
{
    image_s *image = R_ParticlePicture(int(p.type), additive);
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    if (additive && !(particle_image_a && particle_image_a->palette))
        return;
    const float A = p.scale / particle_scale;
    if (!(A > 0) || !std::isfinite(A))
        return;
    const view_e where = SquareInView(p.origin, A);
    if (where == view_e::outside)
        return;
    const float w = float(image->width), h = float(image->height);
    r_polydesc.texture = image->pixels;
    r_polydesc.texwidth = image->width;
    r_polydesc.texheight = image->height;
    r_polydesc.alpha_hull = additive ? nullptr : R_AlphaHull(image);
    r_polydesc.inside_view = where == view_e::inside;
    pal = additive ? particle_image_a->palette : nullptr;
    s_scaleS = s_scaleT = 2 * A / w;

    vec3_t c;
    auto   corner = [&](int i, float r, float u, float s, float t) {
        VectorMA(p.origin, r * A, vright, c);
        VectorMA(c, u * A, vup, c);
        r_clip_verts[0][i][0] = c[0];
        r_clip_verts[0][i][1] = c[1];
        r_clip_verts[0][i][2] = c[2];
        r_clip_verts[0][i][3] = s;
        r_clip_verts[0][i][4] = t;
    };
    corner(0, -1, 1, 0, 0);
    corner(1, 1, 1, w, 0);
    corner(2, 1, -1, w, h);
    corner(3, -1, -1, 0, h);
    r_polydesc.numverts = 4;
    r_polydesc.dist = DotProduct(r_polydesc.normal, r_clip_verts[0][0]);
    const uint32_t colour = uint32_t(p.color[3]) << 24 | uint32_t(p.color[2]) << 16 | uint32_t(p.color[1]) << 8 |
                            p.color[0];
    R_ClipAndDrawPoly(0x400000 | (additive ? RF_BLEND_ADD : 0), colour, additive ? 0 : 1, 0);
}

}  // namespace

void R_DrawParticles(int count, const rparticle_s *particles, bool additive)
{
    if (!particles || count <= 0 || !d_viewbuffer || !d_pzbuffer)
        return;
    r_polydesc = polydesc_s{};
    VectorCopy(vright, r_polydesc.saxis);
    VectorNegate(vup, r_polydesc.taxis);
    VectorCopy(vpn, r_polydesc.normal);
    VectorCopy(r_origin, r_polydesc.eye);
    for (int i = 0; i < count; i++) {
        if (particles[i].type & PARTICLE_POINT)
            DrawPoint(particles[i]);
        else
            DrawTextured(particles[i], additive);
    }
    s_scaleS = s_scaleT = 1;
}
