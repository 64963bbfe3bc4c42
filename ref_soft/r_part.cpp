// Particles of the view's two lists: points as small squares tested against
// the depth left by the world and models, and textured squares cut from the
// particle sheets through the polygon path. Types and positions come from
// the effects; picture indexes past the table are skipped. With helper
// threads ("sw_threads"), a long list is set up in pieces on every thread
// and then blended in bands of screen rows, each band walking the whole
// list in order, so every pixel meets the same writes in the same order as
// on one thread. Nothing a particle draws writes depth, so each band may
// read any row's.
#include "r_poly_local.h"
#include "r_workers.h"
#include "rw_local.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <thread>

namespace {

// A point's square on the screen: its top left corner, depth and colour.
struct point_s {
    int      x, y;
    int16_t  izi;
    uint16_t colour;
};

bool PlacePoint(const polyview_s &view, const rparticle_s &p, point_s &out)
{
    vec3_t local, v;
    VectorSubtract(p.origin, view.origin, local);
    v[0] = DotProduct(local, view.right);
    v[1] = DotProduct(local, view.up);
    v[2] = DotProduct(local, view.forward);
    if (!(v[2] >= 0.01f))
        return false;
    const float z = 1 / v[2];
    const float fx = z * xscale * v[0] + xcenter, fy = ycenter - z * yscale * v[1];
    if (!(std::fabs(fx) < 1e6f) || !(std::fabs(fy) < 1e6f))
        return false;
    const int x = int(fx), y = int(fy);
    if (x < d_vrectx + 3 || x > d_vrectright_particle - particle_pixel - 4 || y < d_vrecty + 1 ||
        y > d_vrectbottom_particle - particle_pixel - 2)
        return false;
    // 1/z near the eye passes 32 bits; the depth word saturates instead.
    int64_t depth = int64_t(double(z) * 2147483648.0) >> 16;
    out = {x, y, int16_t(depth > 32767 ? 32767 : depth), R_PackRGB(p.color[0], p.color[1], p.color[2])};
    return true;
}

// The square's rows from `top` up to `bottom`, tested at its corner.
void FillPoint(const point_s &pt, int top, int bottom)
{
    if (pt.izi < zspantable[pt.y][pt.x])
        return;
    const int size = particle_pixel + 1;
    top = std::max(top, pt.y);
    bottom = std::min(bottom, pt.y + size);
    for (int y = top; y < bottom; y++) {
        uint16_t *row = d_viewbuffer + d_scantable[y] + pt.x;
        for (int dx = 0; dx < size; dx++)
            row[dx] = pt.colour;
    }
}

void DrawPoint(const polyview_s &view, const rparticle_s &p)
{
    point_s pt;
    if (PlacePoint(view, p, pt))
        FillPoint(pt, pt.y, pt.y + particle_pixel + 1);
}

enum class view_e { outside, inside, across };

// A square whose centre lies outside a view plane by more than its corners
// reach (and far more than float steps can stray) is clipped away whole,
// so it is left out before its corners are made; one whose centre lies as
// far inside every plane has every corner inside, and the clip passes it
// unchanged.
view_e SquareInView(const polyview_s &view, const vec3_t origin, float A)
{
    const float size = std::fabs(origin[0]) + std::fabs(origin[1]) + std::fabs(origin[2]) + A;
    bool        inside = true;
    for (const clipplane_s &plane : view.planes) {
        const float slack = 1.5f * A + 1e-3f * (size + std::fabs(plane.dist)) + 1;
        const float dist = DotProduct(origin, plane.normal) - plane.dist;
        if (dist < -slack)
            return view_e::outside;
        inside = inside && dist > slack;
    }
    return inside ? view_e::inside : view_e::across;
}

// Drawn through `c`, or kept in its record. A helper reads the hulls made
// before the job, never making one itself.
void DrawTextured(polyctx_s &c, const rparticle_s &p, bool additive)
{
    image_s *image = R_ParticlePicture(int(p.type), additive);
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    if (additive && !(particle_image_a && particle_image_a->palette))
        return;
    const float A = p.scale / particle_scale;
    if (!(A > 0) || !std::isfinite(A))
        return;
    const view_e where = SquareInView(c.view, p.origin, A);
    if (where == view_e::outside)
        return;
    const float w = float(image->width), h = float(image->height);
    polydesc_s &d = c.desc;
    d.texture = image->pixels;
    d.texwidth = image->width;
    d.texheight = image->height;
    d.alpha_hull = additive ? nullptr : c.record ? image->alpha_hull : R_AlphaHull(image);
    d.inside_view = where == view_e::inside;
    c.pal = additive ? particle_image_a->palette : nullptr;
    c.scaleS = c.scaleT = 2 * A / w;

    vec3_t corner_at;
    auto   corner = [&](int i, float r, float u, float s, float t) {
        VectorMA(p.origin, r * A, c.view.right, corner_at);
        VectorMA(corner_at, u * A, c.view.up, corner_at);
        float *v = c.clip_verts[0][i];
        v[0] = corner_at[0], v[1] = corner_at[1], v[2] = corner_at[2], v[3] = s, v[4] = t;
    };
    corner(0, -1, 1, 0, 0);
    corner(1, 1, 1, w, 0);
    corner(2, 1, -1, w, h);
    corner(3, -1, -1, 0, h);
    d.numverts = 4;
    d.dist = DotProduct(d.normal, c.clip_verts[0][0]);
    const uint32_t colour = uint32_t(p.color[3]) << 24 | uint32_t(p.color[2]) << 16 | uint32_t(p.color[1]) << 8 |
                            p.color[0];
    R_ClipAndDrawPoly(c, 0x400000 | (additive ? RF_BLEND_ADD : 0), colour, additive ? 0 : 1, 0);
}

// The view and the description every particle square starts from.
void StartParticles(polyctx_s &c, const polyview_s &view)
{
    c.view = view;
    c.desc = polydesc_s{};
    VectorCopy(view.right, c.desc.saxis);
    VectorNegate(view.up, c.desc.taxis);
    VectorCopy(view.forward, c.desc.normal);
    VectorCopy(view.origin, c.desc.eye);
}

// Particles first .. end - 1 on this thread, drawn at once.
void DrawAtOnce(const rparticle_s *particles, int first, int end, bool additive)
{
    StartParticles(r_poly, R_CurrentPolyView());
    for (int i = first; i < end; i++) {
        if (particles[i].type & PARTICLE_POINT)
            DrawPoint(r_poly.view, particles[i]);
        else
            DrawTextured(r_poly, particles[i], additive);
    }
    s_scaleS = s_scaleT = 1;
}

// ---------------------------------------------------------------------------
// Helper threads. A pass sets up to CHUNKS pieces of the list, one piece a
// claim; a piece keeps its items in order and its spans in a record of its
// own, and stops before a particle whose spans no longer fit. Once they are
// set up the bands are blended, each from the pieces in order up to the
// first that stopped; that piece's rest is then set up again in its place
// (one particle too large for an empty record is drawn at once) while the
// pieces after it wait as they are, and so on to the pass's end.

constexpr int CHUNK = 256;          // particles a piece
constexpr int CHUNKS = 16;          // pieces a pass
constexpr int CHUNK_SPANS = 16384;  // spans a piece keeps
constexpr int BANDS_EACH = 2;       // bands a drawing thread: cut by their work, few suffice
constexpr int MAX_BANDS = 64;
constexpr int SHORT_LIST = CHUNK;  // a list this short is drawn at once
// The set-up lists its items by strips of a few rows and weighs each strip's
// work; the bands are then cut from whole strips so that each holds about
// the same work, as blood gathers in a few rows of the screen.
constexpr int MAX_STRIPS = 128;
constexpr int ITEM_WORDS = CHUNK / 64;
constexpr int SPAN_COST = 24;   // a span's own cost, in pixels
constexpr int POINT_COST = 16;  // a point's

// One point or textured square of a piece, with the rows it touches.
struct item_s {
    int     top, bottom;  // bottom included
    int     poly;         // the record's polygon, or -1 for a point
    point_s point;
};

struct chunk_s {
    int                            first, end, stop;  // particles; stop = end when every one was kept
    int                            pixels;            // counted while setting up
    int                            items;
    item_s                         item[CHUNK];
    int                            cost[MAX_STRIPS];                     // the blend's work in each strip
    uint64_t                       strip_items[MAX_STRIPS][ITEM_WORDS];  // the items touching each strip
    spanrecord_s                   record;
    std::unique_ptr<spanentry_s[]> spans{new spanentry_s[CHUNK_SPANS]};
    std::unique_ptr<int[]>         rows{new int[CHUNK_SPANS]};
    keptpoly_s                     polys[CHUNK];
};

struct job_s {
    const rparticle_s *particles;
    int                count;
    bool               additive;
    polyview_s         view;
    uint16_t          *frame;  // the buffers the kept spans point into
    int16_t           *depth;
    int                chunks, strips, strip_rows;
    int                bands, band_strip[MAX_BANDS + 1];  // band b: strips band_strip[b] .. band_strip[b + 1] - 1
    int                band_order[MAX_BANDS];             // the order they are taken in
    int                todo[CHUNKS], todos;               // the pieces the round sets up
    int                from, upto;                        // the pieces the round blends
    std::atomic<int>   next_chunk, chunks_done, next_band, bands_done, pixels;
    std::atomic<bool>  dropped;  // a started list the frame let go: no more pieces are set up
};

// What the helpers work with, made when their number is set: a polygon
// context for each drawing thread and the pieces of one pass.
struct threads_s {
    int                          helpers = -1;  // not yet set
    std::unique_ptr<polyctx_s[]> ctx;
    std::unique_ptr<chunk_s[]>   chunk;
    job_s                        job;
    bool                         early = false;  // the first pass's set-up is open, started early
};
threads_s threads;

template <typename Ready> void SpinUntil(Ready &&ready)
{
    for (int i = 0; !ready(); i++)
        i < 4000 ? _mm_pause() : std::this_thread::yield();
}

void SetUpChunk(const job_s &j, chunk_s &ch, polyctx_s &c)
{
    spanrecord_s &r = ch.record;
    r = {ch.spans.get(), ch.rows.get(), CHUNK_SPANS, 0, ch.polys, CHUNK, 0, false};
    ch.stop = ch.end;
    ch.pixels = ch.items = 0;
    std::fill_n(ch.cost, j.strips, 0);
    std::fill_n(&ch.strip_items[0][0], j.strips * ITEM_WORDS, 0);
    // Lists the item just kept in the strips it touches, adding `cost` to
    // each; a strip without work is passed over by the blend.
    auto kept = [&](item_s &it, int cost) {
        const int      last = std::min(it.bottom / j.strip_rows, j.strips - 1);
        const uint64_t bit = uint64_t(1) << (ch.items & 63);
        for (int b = std::max(it.top, 0) / j.strip_rows; b <= last; b++) {
            ch.strip_items[b][ch.items >> 6] |= bit;
            ch.cost[b] += cost;
        }
        ch.items++;
    };
    c.record = &r;
    StartParticles(c, j.view);
    const int size = particle_pixel + 1;
    for (int i = ch.first; i < ch.end; i++) {
        const rparticle_s &p = j.particles[i];
        item_s            &it = ch.item[ch.items];
        if (p.type & PARTICLE_POINT) {
            if (PlacePoint(j.view, p, it.point)) {
                it.top = it.point.y, it.bottom = it.point.y + size - 1, it.poly = -1;
                kept(it, POINT_COST);
            }
            continue;
        }
        const int spans = r.span_count, polys = r.poly_count;
        int       pending = 0;
        r_pixels_drawn = &pending;
        DrawTextured(c, p, j.additive);
        if (r.full) {
            r.span_count = spans, r.poly_count = polys;
            ch.stop = i;
            break;
        }
        ch.pixels += pending;
        if (r.poly_count > polys) {
            const keptpoly_s &kept_poly = r.polys[polys];
            it.top = kept_poly.top, it.bottom = kept_poly.bottom, it.poly = polys;
            for (int k = spans; k < r.span_count; k++)
                ch.cost[std::min(std::max(r.rows[k], 0) / j.strip_rows, j.strips - 1)] += r.spans[k].count + SPAN_COST;
            kept(it, 1);
        }
    }
    r_pixels_drawn = &rf.PixelsDrawn;
    c.record = nullptr;
}

// The first of entries `rows` .. `rows` + n - 1 on row `row` or below; at
// most `within` on, when the rows are known to climb by at least one an entry.
int FirstFrom(const int *rows, int n, int row, int within)
{
    const int g = std::min(n, within);
    if (g <= 0 || rows[g - 1] < row)
        return std::max(g, 0);
    return int(std::lower_bound(rows, rows + g, row) - rows);
}

// A group of a polygon's entries runs down the screen: the band's part of
// it is one run. The whole spans hold one entry a row at most, so the
// run's ends are found where the rows put them, read rather than searched.
void DrawRun(const keptpoly_s &p, const spanrecord_s &r, drawspan_s &ds, int first, int n, bool one_a_row, int top,
             int bottom)
{
    const int *rows = r.rows + first;
    const int  lo = p.top >= top ? 0 : FirstFrom(rows, n, top, one_a_row ? top - p.top : n);
    const int  hi = p.bottom < bottom ? n : lo + FirstFrom(rows + lo, n - lo, bottom, one_a_row ? bottom - top : n);
    if (hi > lo)
        R_DrawSpanList(p.routine, &ds, r.spans + first + lo, hi - lo);
}

// Where the whole spans of a polygon meet row `top`, at most.
int WholesFrom(const keptpoly_s &p, int top)
{
    return p.first + p.segments + std::max(0, std::min(p.wholes - 1, top - p.top));
}

void DrawBand(const job_s &j, int band)
{
    const int sa = j.band_strip[band], sb = j.band_strip[band + 1];
    const int top = sa * j.strip_rows, bottom = sb * j.strip_rows;
    for (int k = j.from; k < j.upto; k++) {
        const chunk_s &ch = threads.chunk[k];
        uint64_t       items[ITEM_WORDS] = {};
        for (int s = sa; s < sb; s++)
            if (ch.cost[s])
                for (int w = 0; w < ITEM_WORDS; w++)
                    items[w] |= ch.strip_items[s][w];
        uint16_t list[CHUNK];
        int      n = 0;
        for (int w = 0; w < ITEM_WORDS; w++)
            for (uint64_t bits = items[w]; bits; bits &= bits - 1)
                list[n++] = uint16_t(w * 64 + __builtin_ctzll(bits));
        // The pieces were set up on other processors and the pixels drawn
        // on the main one, so what each item reads is asked for a few items
        // ahead: the item, then its polygon or pixels, then its spans.
        auto ahead = [&](int i) {
            if (i + 4 < n)
                _mm_prefetch(reinterpret_cast<const char *>(&ch.item[list[i + 4]]), _MM_HINT_T0);
            if (i + 2 < n) {
                const item_s &it = ch.item[list[i + 2]];
                if (it.poly < 0) {
                    _mm_prefetch(reinterpret_cast<const char *>(zspantable[it.point.y] + it.point.x), _MM_HINT_T0);
                    _mm_prefetch(reinterpret_cast<const char *>(d_viewbuffer + d_scantable[std::max(top, it.point.y)] +
                                                                it.point.x),
                                 _MM_HINT_T0);
                } else {
                    const char *at = reinterpret_cast<const char *>(&ch.record.polys[it.poly]);
                    _mm_prefetch(at, _MM_HINT_T0);
                    _mm_prefetch(at + 64, _MM_HINT_T0);
                }
            }
            if (i + 1 < n) {
                const item_s &it = ch.item[list[i + 1]];
                if (it.poly >= 0) {
                    const int e = WholesFrom(ch.record.polys[it.poly], top);
                    _mm_prefetch(reinterpret_cast<const char *>(ch.record.spans + e), _MM_HINT_T0);
                    _mm_prefetch(reinterpret_cast<const char *>(ch.record.spans + e) + 64, _MM_HINT_T0);
                    _mm_prefetch(reinterpret_cast<const char *>(ch.record.rows + e), _MM_HINT_T0);
                }
            }
        };
        for (int i = 0; i < n; i++) {
            ahead(i);
            const item_s &it = ch.item[list[i]];
            if (it.poly < 0) {
                FillPoint(it.point, top, bottom);
                continue;
            }
            const keptpoly_s &p = ch.record.polys[it.poly];
            drawspan_s        ds = p.shared;
            DrawRun(p, ch.record, ds, p.first, p.segments, false, top, bottom);
            DrawRun(p, ch.record, ds, p.first + p.segments, p.wholes, true, top, bottom);
        }
    }
}

// Cuts the strips into bands of about equal work, from what the round's
// pieces weighed.
void CutBands(job_s &j)
{
    int64_t cost[MAX_STRIPS] = {}, total = 0;
    for (int k = j.from; k < j.upto; k++)
        for (int s = 0; s < j.strips; s++)
            cost[s] += threads.chunk[k].cost[s];
    for (int s = 0; s < j.strips; s++)
        total += cost[s];
    const int wanted = std::min({(threads.helpers + 1) * BANDS_EACH, MAX_BANDS, j.strips});
    int64_t   band_cost[MAX_BANDS], reached = 0, start = 0;
    j.bands = 0;
    j.band_strip[0] = 0;
    for (int s = 0; s < j.strips; s++) {
        reached += cost[s];
        // a band ends where it holds its share of the work left, or with the strips
        const int left = wanted - j.bands;
        if (s + 1 == j.strips || (left > 1 && (reached - start) * left >= total - start)) {
            band_cost[j.bands] = reached - start;
            j.band_strip[++j.bands] = s + 1;
            start = reached;
        }
    }
    // the heaviest first, so that none is left to the end alone
    std::iota(j.band_order, j.band_order + j.bands, 0);
    std::stable_sort(j.band_order, j.band_order + j.bands, [&](int a, int b) { return band_cost[a] > band_cost[b]; });
}

// Helpers stay awake after setting up for about as long as a world takes
// to draw, as the blend follows; after the blend, only briefly.
constexpr int LINGER_SET_UP_US = 2000, LINGER_BLEND_US = 50;

void SetUpJob(void *arg, int worker)
{
    job_s &j = *static_cast<job_s *>(arg);
    for (int k; !j.dropped.load(std::memory_order_relaxed) &&
                (k = j.next_chunk.fetch_add(1, std::memory_order_relaxed)) < j.todos;) {
        SetUpChunk(j, threads.chunk[j.todo[k]], threads.ctx[worker]);
        j.chunks_done.fetch_add(1, std::memory_order_release);
    }
    if (worker == 0)
        SpinUntil([&] { return j.chunks_done.load(std::memory_order_acquire) == j.todos; });
}

void BlendJob(void *arg, int worker)
{
    job_s &j = *static_cast<job_s *>(arg);
    for (int b; (b = j.next_band.fetch_add(1, std::memory_order_relaxed)) < j.bands;) {
        int tally = 0;
        r_pixels_drawn = &tally;
        DrawBand(j, j.band_order[b]);
        r_pixels_drawn = &rf.PixelsDrawn;
        j.pixels.fetch_add(tally, std::memory_order_relaxed);
        j.bands_done.fetch_add(1, std::memory_order_release);
    }
    if (worker == 0)
        SpinUntil([&] { return j.bands_done.load(std::memory_order_acquire) == j.bands; });
}

// A quarter of the machine's cores, at most three; none below four cores.
const char *DefaultHelpers()
{
    static const std::string helpers = std::to_string(std::min(3u, std::thread::hardware_concurrency() / 4));
    return helpers.c_str();
}

// Helpers per the variable, changed only between frames.
int Helpers()
{
    const cvar_s *sw_threads = ri.Cvar_Get("sw_threads", DefaultHelpers(), 0);
    const int     wanted = std::clamp(int(sw_threads->value), 0, 15);
    if (wanted != threads.helpers) {
        R_SetWorkers(wanted);
        threads.helpers = wanted;
        threads.ctx.reset(wanted ? new polyctx_s[size_t(wanted) + 1] : nullptr);
        threads.chunk.reset(wanted ? new chunk_s[CHUNKS] : nullptr);
    }
    return wanted;
}

// The list, the view and the buffers as they stand, and the pass from
// particle `start`; no helper may be in a job.
void OpenPass(const rparticle_s *particles, int count, bool additive, int start)
{
    job_s &j = threads.job;
    if (start == 0) {
        // hulls are made here, so no helper writes one
        for (int i = 0; i < MAX_PARTICLE_PICS && !additive; i++)
            if (image_s *image = R_ParticlePicture(i, false))
                R_AlphaHull(image);
        j.particles = particles;
        j.count = count;
        j.additive = additive;
        j.view = R_CurrentPolyView();
        j.frame = d_viewbuffer;
        j.depth = d_pzbuffer;
        const int height = std::max(vid.height, 1);
        j.strip_rows = (height + MAX_STRIPS - 1) / MAX_STRIPS;
        j.strips = (height + j.strip_rows - 1) / j.strip_rows;
    }
    j.chunks = std::min(CHUNKS, (count - start + CHUNK - 1) / CHUNK);
    for (int k = 0; k < j.chunks; k++) {
        chunk_s &ch = threads.chunk[k];
        ch.first = start + k * CHUNK;
        ch.end = std::min(count, ch.first + CHUNK);
        j.todo[k] = k;
    }
    j.todos = j.chunks;
    j.from = 0;
    j.next_chunk = j.chunks_done = 0;
    j.dropped = false;
}

// Blends the pieces from the first not yet drawn, in order up to the first
// that stopped early, and leaves that piece's rest to be set up again in
// its place; false once the pass is drawn.
bool BlendRound()
{
    job_s &j = threads.job;
    j.todos = 0;
    j.upto = j.from;
    while (j.upto < j.chunks) {
        const chunk_s &ch = threads.chunk[j.upto++];
        if (ch.stop < ch.end)
            break;
    }
    CutBands(j);
    j.next_band = j.bands_done = j.pixels = 0;
    R_RunWorkers(BlendJob, &j, LINGER_BLEND_US);
    rf.PixelsDrawn += j.pixels;
    for (int k = j.from; k < j.upto; k++)
        rf.PixelsDrawn += threads.chunk[k].pixels;
    chunk_s &last = threads.chunk[j.upto - 1];
    j.from = j.upto;
    if (last.stop < last.end && last.stop == last.first) {
        DrawAtOnce(j.particles, last.stop, last.stop + 1, j.additive);  // larger than a whole record
        last.stop++;
    }
    if (last.stop == last.end)
        return j.from < j.chunks;
    last.first = last.stop;
    j.from = j.upto - 1;
    j.todo[0] = j.from;
    j.todos = 1;
    j.next_chunk = j.chunks_done = 0;
    return true;
}

// The rest of a list whose first round is set up, on every thread.
void FinishOnThreads()
{
    job_s &j = threads.job;
    for (;;) {
        while (BlendRound())
            if (j.todos > 0)
                R_RunWorkers(SetUpJob, &j, LINGER_SET_UP_US);
        const int next = threads.chunk[j.chunks - 1].end;
        if (next >= j.count)
            return;
        OpenPass(j.particles, j.count, j.additive, next);
        R_RunWorkers(SetUpJob, &j, LINGER_SET_UP_US);
    }
}

void DrawOnThreads(const rparticle_s *particles, int count, bool additive)
{
    OpenPass(particles, count, additive, 0);
    R_RunWorkers(SetUpJob, &threads.job, LINGER_SET_UP_US);
    FinishOnThreads();
}

// Ends a pass opened early that the frame did not blend.
void DropEarly()
{
    if (!threads.early)
        return;
    threads.job.dropped = true;
    R_CloseWork();
    threads.early = false;
}

// Blends the pass opened early, when it was opened for this list and
// nothing it was set up from has moved since.
bool DrawEarly(const rparticle_s *particles, int count, bool additive)
{
    if (!threads.early)
        return false;
    job_s &j = threads.job;
    if (j.particles != particles || j.count != count || j.additive != additive || j.frame != d_viewbuffer ||
        j.depth != d_pzbuffer || !R_SamePolyView(j.view, R_CurrentPolyView())) {
        DropEarly();
        return false;
    }
    SetUpJob(&j, 0);
    R_CloseWork();
    threads.early = false;
    FinishOnThreads();
    return true;
}

}  // namespace

void R_StartParticles(int count, const rparticle_s *particles, bool additive)
{
    DropEarly();
    if (!particles || count <= SHORT_LIST || !d_viewbuffer || !d_pzbuffer || Helpers() == 0)
        return;
    OpenPass(particles, count, additive, 0);
    R_OpenWork(SetUpJob, &threads.job, LINGER_SET_UP_US);
    threads.early = true;
}

void R_DropStartedParticles() { DropEarly(); }

int R_ParticleHelpers()
{
    DropEarly();  // the count may change under a started list
    return Helpers();
}

void R_DrawParticles(int count, const rparticle_s *particles, bool additive)
{
    if (!particles || count <= 0 || !d_viewbuffer || !d_pzbuffer || DrawEarly(particles, count, additive))
        return;
    if (Helpers() > 0 && count > SHORT_LIST)
        DrawOnThreads(particles, count, additive);
    else
        DrawAtOnce(particles, 0, count, additive);
}

void R_StopParticleThreads()
{
    DropEarly();
    R_SetWorkers(0);
    threads.helpers = -1;
    threads.ctx.reset();
    threads.chunk.reset();
}
