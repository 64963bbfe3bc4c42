// What the plain and the MMX span sets share: the depth rules and the walk
// that fills the texel list and shades its pixels last to first. Spans
// longer than the list are taken a list at a time, so no caller can write
// past it. Only r_span16.cpp and r_span16_mmx.cpp include this.
#pragma once

#include "r_span.h"

#include <algorithm>

enum spandepth_e {
    SPANDEPTH_DRAW_NOT_FARTHER_STORE,  // depth >= buffer passes and is stored
    SPANDEPTH_DRAW_NEARER_KEEP,        // depth > buffer passes; buffer unchanged
    SPANDEPTH_NONE_KEEP,
    SPANDEPTH_NONE_STORE,
};

// The texture a fill reads, and which fill.
enum spanfill_e {
    SPANFILL_8_PLAIN,
    SPANFILL_8_MMX,
    SPANFILL_32_PLAIN,
    SPANFILL_32_MMX,
    SPANFILL_16_WRAP,
    SPANFILL_16_PLAIN
};

inline int32_t Span_Advance(int32_t v, int32_t step, int n)
{
    return int32_t(uint32_t(v) + uint32_t(step) * uint32_t(n));
}

inline void Span_Fill(const drawspan_s *ds, spanfill_e fill, int first, int n)
{
    const int32_t s = Span_Advance(ds->s, ds->sstep, first), t = Span_Advance(ds->t, ds->tstep, first);
    const int32_t izi = Span_Advance(ds->izi, ds->izistep, first);
    switch (fill) {
    case SPANFILL_8_PLAIN:
        GetSpans8NonMMX(s, t, ds->sstep, ds->tstep, ds->texwidth, izi, ds->izistep, ds->tex8, n);
        break;
    case SPANFILL_8_MMX:
        GetSpans8MMX(s, t, ds->sstep, ds->tstep, ds->texwidth, izi, ds->izistep, ds->tex8, n);
        break;
    case SPANFILL_32_PLAIN:
        GetSpans32NonMMX(s, t, ds->sstep, ds->tstep, ds->texwidth, izi, ds->izistep, ds->tex32, n);
        break;
    case SPANFILL_32_MMX:
        GetSpans32MMX(s, t, ds->sstep, ds->tstep, ds->texwidth, izi, ds->izistep, ds->tex32, n);
        break;
    case SPANFILL_16_PLAIN:
        GetSpans16NonMMX(s, t, ds->sstep, ds->tstep, ds->texwidth, izi, ds->izistep, ds->tex16, n);
        break;
    case SPANFILL_16_WRAP:
        GetSpans16WrapNonMMX(s, t, ds->sstep, ds->tstep, 0, izi, ds->izistep, ds->tex16, n);
        break;
    }
}

// The MMX set's 32-bit translucent blend at full light over a span whose
// texel walk stays in 16 bits, eight pixels a step (r_span16.cpp); false,
// with nothing drawn, for any other span.
bool Span_ConstAlpha32Sixths(drawspan_s *ds, bool is565);

// shade(texel address, destination pixel) gives the new pixel.
template <spandepth_e rule, typename Shade> void Span_Walk(drawspan_s *ds, spanfill_e fill, Shade &&shade)
{
    for (int first = 0; first < ds->count; first += MAX_SPAN_TEXELS) {
        const int n = std::min(ds->count - first, MAX_SPAN_TEXELS);
        Span_Fill(ds, fill, first, n);
        uint16_t *dest = ds->dest + first;
        int16_t  *zdest = ds->zdest + first;
        for (int i = n - 1; i >= 0; i--) {
            const spantexel_s &e = spantexels[i];
            const auto         z = int16_t(uint16_t(uint32_t(e.izi) >> 16));
            if constexpr (rule == SPANDEPTH_DRAW_NOT_FARTHER_STORE) {
                if (z < zdest[i])
                    continue;
                zdest[i] = z;
            } else if constexpr (rule == SPANDEPTH_DRAW_NEARER_KEEP) {
                if (z <= zdest[i])
                    continue;
            } else if constexpr (rule == SPANDEPTH_NONE_STORE) {
                zdest[i] = z;
            }
            dest[i] = shade(e.texel, dest[i]);
        }
    }
}

// Field positions of the two layouts.
template <bool k565> struct spanlayout_s {
    static constexpr int      red_pos = k565 ? 11 : 10;
    static constexpr int      grn_bits = k565 ? 6 : 5;
    static constexpr uint32_t grn_max = (1u << grn_bits) - 1;
};
