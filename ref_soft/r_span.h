// The span-drawer family: the record a caller fills for one run of pixels on
// a screen row, the seven routine pointers the polygon path, the model
// rasteriser and the turbulent drawer call, and the four sets (plain integer
// or MMX, each for 5-5-5 or 5-6-5) SetupSpanRoutines fills them from. The
// routines trust their caller: every texel of the span lies in its texture
// and every pixel in the frame and depth buffers.
#pragma once

#include <cstdint>

// One span. A caller fills dest, zdest, s to count and what its routine reads.
struct drawspan_s {
    uint16_t       *dest;
    int16_t        *zdest;  // compared as signed; larger is nearer
    int32_t         s, t;   // 16.16 texel position at the first pixel
    int32_t         sstep, tstep;
    int32_t         izi;  // 1/z fixed point; its upper 16 bits meet the depth buffer
    int32_t         izistep;
    int32_t         count;     // 0 draws nothing
    int32_t         texwidth;  // texels per row of tex8 and tex32
    const uint8_t  *tex8;
    const uint32_t *palette;   // blue, green, red in bytes 0..2
    const uint16_t *tex16;     // 128 x 128 output pixels, wrapping both ways
    const uint32_t *tex32;     // blue, green, red, alpha
    uint8_t         light;     // 255 full light
    uint8_t         alpha;     // 255 opaque
    uint32_t        lightrgb;  // per-channel light; the MMX routines write it from `light`
};

using spanroutine_t = void (*)(drawspan_s *ds);

extern spanroutine_t psOpaquePal, psConstAlphaPal, psConstAlpha32, psConstAlpha16Wrap, psConstAlphaAddPal,
    psConstAlphaAddPalNoDepth, psOpaque16Wrap;
// Screen-pixel texels `texwidth` wide, not wrapping: a translucent face's lit
// block. Both sets share it.
extern spanroutine_t psConstAlpha16;

// Fills the seven pointers from the plain or the MMX set for one layout.
void SetupSpanRoutines(bool mmx, bool is565);

// Many spans of one routine: each entry its own place, texel walk and
// count, the record the rest (textures, palette, light, alpha, izistep).
// The plain set's translucent 32-bit routine draws a list in one pass; any
// other routine is given the spans one by one.
struct spanentry_s {
    uint16_t *dest;
    int16_t  *zdest;
    int32_t   s, t, sstep, tstep, izi, count;
};
void R_DrawSpanList(spanroutine_t routine, drawspan_s *shared, const spanentry_s *list, int n);

// The least texel alpha with which psConstAlpha32 of the chosen set changes
// a pixel at this span alpha: 256 when none does, 0 when any texel may (the
// 5-5-5 routines clear the spare bit of every pixel they pass). The two sets
// scale alpha differently, so only the set can say.
int R_Alpha32Floor(int alpha);

// The texel list a fill writes for the pixel loop that follows it.
struct spantexel_s {
    const void *texel;
    int32_t     izi;
};
constexpr int                             MAX_SPAN_TEXELS = 2048;
extern constinit thread_local spantexel_s spantexels[MAX_SPAN_TEXELS];  // each drawing thread its own

// Where the drawers count the pixels they are given: the frame's PixelsDrawn,
// or a tally of the thread's own that its caller adds in.
extern constinit thread_local int *r_pixels_drawn;

// Entries 0 .. count - 1 (at most MAX_SPAN_TEXELS), counted into
// *r_pixels_drawn. The MMX fills need S, T and the width to fit in 16 bits.
void GetSpans8NonMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                     const uint8_t *base, int count);
void GetSpans8MMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                  const uint8_t *base, int count);
void GetSpans32NonMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                      const uint32_t *base, int count);
void GetSpans32MMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                   const uint32_t *base, int count);
void GetSpans16NonMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi, int32_t izistep,
                      const uint16_t *base, int count);
void GetSpans16WrapNonMMX(int32_t s, int32_t t, int32_t sstep, int32_t tstep, int32_t width, int32_t izi,
                          int32_t izistep, const uint16_t *base, int count);

// ---------------------------------------------------------------------------
// The members. NoLight and NoAlpha forms draw unlit or unscaled; Tint forms
// light each channel by its byte of lightrgb.

// plain integer, 5-5-5
void psOpaquePalNonMMX555(drawspan_s *ds);
void psConstAlphaPalNonMMX555(drawspan_s *ds);
void psConstAlphaPalNonMMX555NoLight(drawspan_s *ds);
void psConstAlpha32NonMMX555(drawspan_s *ds);
void psConstAlpha32NonMMX555NoLight(drawspan_s *ds);
void psConstAlphaAddPalNonMMX555(drawspan_s *ds);
void psConstAlphaAddPalNonMMX555NoAlpha(drawspan_s *ds);
void psConstAlphaAddPalNoDepthNonMMX555(drawspan_s *ds);
void psConstAlphaAddPalNoDepthNonMMX555NoAlpha(drawspan_s *ds);
void psConstAlpha16WrapNonMMX555(drawspan_s *ds);
void psConstAlpha16NonMMX555(drawspan_s *ds);

// plain integer, 5-6-5
void psOpaquePalNonMMX565(drawspan_s *ds);
void psConstAlphaPalNonMMX565(drawspan_s *ds);
void psConstAlphaPalNonMMX565NoLight(drawspan_s *ds);
void psConstAlpha32NonMMX565(drawspan_s *ds);
void psConstAlpha32NonMMX565NoLight(drawspan_s *ds);
void psConstAlphaAddPalNonMMX565(drawspan_s *ds);
void psConstAlphaAddPalNonMMX565NoAlpha(drawspan_s *ds);
void psConstAlphaAddPalNoDepthNonMMX565(drawspan_s *ds);
void psConstAlphaAddPalNoDepthNonMMX565NoAlpha(drawspan_s *ds);
void psConstAlpha16WrapNonMMX565(drawspan_s *ds);
void psConstAlpha16NonMMX565(drawspan_s *ds);

// plain integer, either layout
void psOpaque16WrapNonMMX(drawspan_s *ds);

// MMX, 5-5-5
void psOpaquePalMMX555(drawspan_s *ds);
void psOpaquePalTintMMX555(drawspan_s *ds);
void psConstAlphaPalMMX555(drawspan_s *ds);
void psConstAlphaPalMMX555NoLight(drawspan_s *ds);
void psConstAlphaPalTintMMX555(drawspan_s *ds);
void psConstAlpha32MMX555(drawspan_s *ds);
void psConstAlpha32MMX555NoLight(drawspan_s *ds);
void psConstAlpha32TintMMX555(drawspan_s *ds);
void psConstAlphaAddPalMMX555(drawspan_s *ds);
void psConstAlphaAddPalMMX555NoAlpha(drawspan_s *ds);
void psConstAlphaAddPalNoDepthMMX555(drawspan_s *ds);
void psConstAlphaAddPalNoDepthMMX555NoAlpha(drawspan_s *ds);
void psConstAlpha16WrapMMX555(drawspan_s *ds);

// MMX, 5-6-5
void psOpaquePalMMX565(drawspan_s *ds);
void psOpaquePalTintMMX565(drawspan_s *ds);
void psConstAlphaPalMMX565(drawspan_s *ds);
void psConstAlphaPalMMX565NoLight(drawspan_s *ds);
void psConstAlphaPalTintMMX565(drawspan_s *ds);
void psConstAlpha32MMX565(drawspan_s *ds);
void psConstAlpha32MMX565NoLight(drawspan_s *ds);
void psConstAlpha32TintMMX565(drawspan_s *ds);
void psConstAlphaAddPalMMX565(drawspan_s *ds);
void psConstAlphaAddPalMMX565NoAlpha(drawspan_s *ds);
void psConstAlphaAddPalNoDepthMMX565(drawspan_s *ds);
void psConstAlphaAddPalNoDepthMMX565NoAlpha(drawspan_s *ds);
void psConstAlpha16WrapMMX565(drawspan_s *ds);

// MMX, either layout
void psOpaque16WrapMMX(drawspan_s *ds);
