// Where a 32-bit picture's texels are strong enough to show: for each of a
// ladder of alpha floors, the rows that hold a texel reaching it and, row by
// row, the first and last such column. A translucent span blends each texel
// by its alpha scaled down, and a texel below the routine's floor leaves its
// pixel as it was, so the polygon path can leave out what lies outside the
// hull without a pixel changing. Made from the texels when first asked for
// and kept with them (freed with the texels).
#include "r_poly_local.h"
#include "rw_local.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The floors: every one the plain set's sixteenths give (256 / k rounded up,
// k = 2 .. 15), and powers of two below them for the MMX set's finer steps.
constexpr uint16_t kFloors[ALPHA_HULL_LEVELS] = {1,  2,  4,  8,  16, 18, 19, 20, 22, 24,
                                                 26, 29, 32, 37, 43, 52, 64, 86, 128};

// Layout: for each level its first and last row, then for row r and level j
// the first and last column at kHead + 2 (r ALPHA_HULL_LEVELS + j). An empty
// range has its first past its last.
constexpr int kHead = 2 * ALPHA_HULL_LEVELS;

// The least i with i x step >= gap, for a positive gap and step: gap over
// step rounded up (their sum stays below 2^34).
int64_t FirstReaching(int64_t gap, int64_t step) { return (gap + step - 1) / step; }

int32_t Advance(int32_t v, int32_t step, int n) { return int32_t(uint32_t(v) + uint32_t(step) * uint32_t(n)); }

// R_TrimToHull on a list entry, the pixels cut away counted into `cut`.
inline bool Trim(const uint16_t *hull, int level, int texheight, int32_t izistep, spanentry_s &e, int &cut)
{
    const int n = e.count;
    if (level >= ALPHA_HULL_LEVELS) {
        cut += n;
        return false;
    }
    const int64_t   s0 = e.s, t0 = e.t;
    const int64_t   t1 = t0 + int64_t(e.tstep) * (n - 1);
    const int       r0 = std::clamp(int(std::min(t0, t1) >> 16), 0, texheight - 1);
    const int       r1 = std::clamp(int(std::max(t0, t1) >> 16), 0, texheight - 1);
    const uint16_t *row = hull + kHead + 2 * (r0 * ALPHA_HULL_LEVELS + level);
    int             lo = row[0], hi = row[1];
    for (int r = r0 + 1; r <= r1; r++) {
        row += 2 * ALPHA_HULL_LEVELS;
        lo = std::min(lo, int(row[0]));
        hi = std::max(hi, int(row[1]));
    }
    // pixel i reads column (s0 + i sstep) >> 16, which must lie in [lo, hi]
    const int64_t L = int64_t(lo) << 16, H = (int64_t(hi + 1) << 16) - 1, step = e.sstep;
    const int64_t s1 = s0 + step * (n - 1);
    if (lo > hi) {
        cut += n;
        return false;
    }
    if (s0 >= L && s0 <= H && s1 >= L && s1 <= H)
        return true;  // both ends inside, so every pixel between
    int64_t first = 0, last = n - 1;
    if (step == 0) {
        first = n;  // one column, and it is outside
    } else {
        const int64_t m = step > 0 ? step : -step;
        if (step > 0) {
            first = s0 >= L ? 0 : FirstReaching(L - s0, m);
            last = s0 > H ? -1 : std::min(last, FirstReaching(H - s0 + 1, m) - 1);
        } else {
            first = s0 <= H ? 0 : FirstReaching(s0 - H, m);
            last = s0 < L ? -1 : std::min(last, FirstReaching(s0 - L + 1, m) - 1);
        }
    }
    if (first > last) {
        cut += n;
        return false;
    }
    const int skip = int(first), count = int(last - first + 1);
    cut += n - count;
    e.dest += skip;
    e.zdest += skip;
    e.s = Advance(e.s, e.sstep, skip);
    e.t = Advance(e.t, e.tstep, skip);
    e.izi = Advance(e.izi, izistep, skip);
    e.count = count;
    return true;
}

}  // namespace

const uint16_t *R_AlphaHull(image_s *image)
{
    if (!image || !image->pixels || image->palette || image->texel_bytes != 4 || image->width <= 0 ||
        image->height <= 0 || image->width >= 0xFFFF || image->height >= 0xFFFF)
        return nullptr;
    if (image->alpha_hull)
        return image->alpha_hull;
    const int W = image->width, H = image->height;
    auto *hull = static_cast<uint16_t *>(std::malloc(sizeof(uint16_t) * (kHead + 2 * ALPHA_HULL_LEVELS * size_t(H))));
    if (!hull)
        return nullptr;
    for (int j = 0; j < ALPHA_HULL_LEVELS; j++)
        hull[2 * j] = 0xFFFF, hull[2 * j + 1] = 0;
    const auto *texels = reinterpret_cast<const uint32_t *>(image->pixels);
    for (int y = 0; y < H; y++)
        for (int j = 0; j < ALPHA_HULL_LEVELS; j++) {
            int lo = 0xFFFF, hi = 0;
            for (int x = 0; x < W; x++)
                if (texels[size_t(y) * W + x] >> 24 >= kFloors[j]) {
                    lo = std::min(lo, x);
                    hi = x;
                }
            hull[kHead + 2 * (y * ALPHA_HULL_LEVELS + j)] = uint16_t(lo);
            hull[kHead + 2 * (y * ALPHA_HULL_LEVELS + j) + 1] = uint16_t(hi);
            if (lo <= hi) {
                hull[2 * j] = uint16_t(std::min(int(hull[2 * j]), y));
                hull[2 * j + 1] = uint16_t(y);
            }
        }
    image->alpha_hull = hull;
    return hull;
}

int R_HullLevel(int floor)
{
    if (floor <= 0)
        return -1;
    if (floor >= 256)
        return ALPHA_HULL_LEVELS;
    static const auto levels = [] {
        std::array<int8_t, 256> t{};
        for (int f = 1, level = 0; f < 256; f++) {
            while (level + 1 < ALPHA_HULL_LEVELS && kFloors[level + 1] <= f)
                level++;
            t[size_t(f)] = int8_t(level);
        }
        return t;
    }();
    return levels[size_t(floor)];
}

void R_HullRows(const uint16_t *hull, int level, int *first, int *last)
{
    *first = hull[2 * level];
    *last = hull[2 * level + 1];
}

int R_TrimSpansToHull(const uint16_t *hull, int level, int texheight, int32_t izistep, spanentry_s *list, int n,
                      int *rows)
{
    int kept = 0, cut = 0;
    for (int k = 0; k < n; k++) {
        spanentry_s e = list[k];
        if (!Trim(hull, level, texheight, izistep, e, cut))
            continue;
        if (rows)
            rows[kept] = rows[k];
        list[kept++] = e;
    }
    *r_pixels_drawn += cut;
    return kept;
}

bool R_TrimToHull(const uint16_t *hull, int level, int texheight, drawspan_s &ds)
{
    spanentry_s e{ds.dest, ds.zdest, ds.s, ds.t, ds.sstep, ds.tstep, ds.izi, ds.count};
    int         cut = 0;
    const bool  left = Trim(hull, level, texheight, ds.izistep, e, cut);
    *r_pixels_drawn += cut;
    if (!left)
        return false;
    ds.dest = e.dest, ds.zdest = e.zdest, ds.s = e.s, ds.t = e.t, ds.izi = e.izi, ds.count = e.count;
    return true;
}
