// The particle pictures: 62 sub-pictures cut from each particle sheet, kept
// permanently and cut again after a gamma change, and the particle size for
// the video mode. A sheet that did not load as the form expected gives empty
// pictures, and a particle type past the table has no picture at all.
#include "r_local.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

image_s *particles_i[MAX_PARTICLE_PICS];
image_s *particles_a[MAX_PARTICLE_PICS];
float    particle_scale = 4;
int      particle_pixel;

namespace {

// One picture cut from a sheet whose texels are `bytes` wide; empty when
// the sheet is not of that form.
image_s *Cut(const image_s *sheet, int bytes, int i, const char *name)
{
    image_s *image = R_FindFreeImage();
    Q_strncpyz(image->name, name, sizeof(image->name));
    image->type = IMGKIND_SPRITE;
    image->synthetic = 1;
    image->registration = -1;
    image->texel_bytes = bytes;
    if (!sheet || !sheet->pixels || sheet->texel_bytes != bytes)
        return image;
    const int   W = sheet->width, H = sheet->height;
    const byte *r = PARTICLE_SHEET_RECTS[i];
    int         x0 = int(std::floor(W * r[0] / 256.0)), x1 = int(std::ceil(W * r[2] / 256.0));
    int         y0 = int(std::floor(H * r[1] / 256.0)), y1 = int(std::ceil(H * r[3] / 256.0));
    x1 = x1 > W ? W : x1;
    y1 = y1 > H ? H : y1;
    if (x1 <= x0 || y1 <= y0)
        return image;
    image->width = x1 - x0;
    image->height = y1 - y0;
    image->pixels = static_cast<byte *>(std::malloc(size_t(image->width) * image->height * bytes));
    for (int y = 0; y < image->height; y++)
        std::memcpy(image->pixels + size_t(y) * image->width * bytes, sheet->pixels + (size_t(y0 + y) * W + x0) * bytes,
                    size_t(image->width) * bytes);
    return image;
}

}  // namespace

void R_LoadParticles()
{
    for (int i = 0; i < MAX_PARTICLE_PICS; i++) {
        for (image_s **p : {&particles_i[i], &particles_a[i]})
            if (*p && (*p)->registration == -1)
                R_FreeImageNoHash(*p);
        char name[MAX_QPATH];
        Com_sprintf(name, sizeof(name), "pics/misc/particle_%d.m8", i);
        particles_i[i] = Cut(particle_image, 4, i, name);
        Com_sprintf(name, sizeof(name), "pics/misc/particle_%d.m32", i);
        particles_a[i] = Cut(particle_image_a, 1, i, name);
    }
    int mode = int(ri.Cvar_Get("vid_mode", "3", 1)->value);
    if (mode >= 1 && mode <= 4)
        particle_scale = 1.6f, particle_pixel = 1;
    else if (mode >= 5 && mode <= 9)
        particle_scale = 0.8f, particle_pixel = 2;
    else
        particle_scale = 4.0f, particle_pixel = 0;
    particle_scale *= 0.8f;
}

image_s *R_ParticlePicture(int type, bool additive)
{
    int index = type & 127;
    if (index >= MAX_PARTICLE_PICS)
        return nullptr;
    image_s *image = additive ? particles_a[index] : particles_i[index];
    return image && image->pixels ? image : nullptr;
}
