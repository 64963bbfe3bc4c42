// The renderer's drawers as they stood before the speed-up, for benchmarks
// that show the old figure beside the new one in one run.
#pragma once

#include "ref_soft/r_world_local.h"

namespace nvstart {

// A surface drawer for `d_drawsurface`, with the old span and depth drawers.
void D_DrawSurface(const scansurf_s *surf);

// The seven span pointers from the old plain set (the MMX set is today's).
void SetupSpanRoutines(bool mmx, bool is565);

}  // namespace nvstart
