// Model triangles: clipping against the near limit and the model view
// rectangle, and the affine rasteriser that walks a triangle's left edges
// into one span record a scan line and its right edges into span lengths.
// Vertices reaching the rasteriser lie inside the rectangle, which lies
// inside the frame buffer; accumulations that could pass 32 bits are kept in
// 64, and texel offsets are integers so nothing points outside the skin.
#include "r_fm_local.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Lines one triangle may cover. R_DrawTriangle refuses a frame buffer taller than this, and
// a_spans holds one entry more so the end marker fits after a triangle of full height.
constexpr int kMaxSpanLines = 1200;
// Stored in a span's count to stop the drawers. Real counts are differences of screen columns, so
// the marker has to lie far below any of those.
constexpr int kSpanEnd = -999999;
// A triangle has 3 corners and cutting a convex polygon by a plane adds at most one. The near
// limit and the four screen sides make 3 + 5 = 8.
constexpr int kClipVerts = 8;

// u, v, s, t, light, depth of one triangle corner.
struct polyvert_s {
    // u and v are whole pixels, s and t are 16.16 fixed point. They are widened to 64 bits so that
    // products such as v times the pitch cannot overflow.
    int64_t u, v, s, t, l, zi;
};

// The corners of the triangle being rasterised; one triangle at a time.
polyvert_s r_p0, r_p1, r_p2;

// How a triangle splits into a left and a right chain. Each chain lists its corners from top to
// bottom, so it holds one corner more than its edge count: one edge uses two entries, two edges
// use three.
struct triedgetable_s {
    int               isflattop;
    int               numleftedges;
    const polyvert_s *left[3];  // null none
    int               numrightedges;
    const polyvert_s *right[3];
};

// The table points at the corner variables themselves, so it can stay constant while
// R_DrawTriangle loads new corners. This is also why two triangles cannot be rasterised at once.
constexpr const polyvert_s *P0 = &r_p0, *P1 = &r_p1, *P2 = &r_p2;
// Indexed by R_PolysetSetEdgeTable. The split into left and right holds for one winding, the one
// R_DrawTriangle lets through (negative xdenom); the other winding would swap the chains.
const triedgetable_s        edgetables[12] = {
           {0, 1, {P0, P2, nullptr}, 2, {P0, P1, P2}},      {0, 2, {P1, P0, P2}, 1, {P1, P2, nullptr}},
           {1, 1, {P0, P2, nullptr}, 1, {P1, P2, nullptr}}, {0, 1, {P1, P0, nullptr}, 2, {P1, P2, P0}},
           {0, 2, {P0, P2, P1}, 1, {P0, P1, nullptr}},      {0, 1, {P2, P1, nullptr}, 1, {P2, P0, nullptr}},
           {0, 1, {P2, P1, nullptr}, 2, {P2, P0, P1}},      {0, 2, {P2, P1, P0}, 1, {P2, P0, nullptr}},
           {0, 1, {P1, P0, nullptr}, 1, {P1, P2, nullptr}}, {1, 1, {P2, P1, nullptr}, 1, {P0, P1, nullptr}},
           {1, 1, {P1, P0, nullptr}, 1, {P2, P0, nullptr}}, {0, 1, {P0, P2, nullptr}, 1, {P0, P1, nullptr}},
};

struct adivtab_s {
    int quotient, remainder;
};

// Floor quotient and remainder of n / d for n, d in -15..16.
const std::array<adivtab_s, 32 * 32> &DivTable()
{
    // Built on the first call and constant from then on.
    static const auto table = [] {
        std::array<adivtab_s, 32 * 32> t{};
        for (int n = -15; n <= 16; n++) {
            for (int d = -15; d <= 16; d++) {
                // Row n + 15, column d + 15. For n = -7, d = 3 that is entry 8 * 32 + 18 = 274,
                // holding quotient -3 and remainder 2: the floor keeps the remainder in 0 .. d - 1
                // for a positive d, which the error stepping relies on.
                adivtab_s &e = t[size_t((n + 15) * 32 + d + 15)];
                // Entries for d = 0 stay 0 and 0, so a level edge steps nowhere.
                if (d == 0)
                    continue;
                int q = int(std::floor(double(n) / d));
                e.quotient = q;
                e.remainder = n - q * d;
            }
        }
        return t;
    }();
    return table;
}

// 0 for entries up to 149, then rising to 255 at 255.
const std::array<uint8_t, 256> &LitTable()
{
    static const auto table = [] {
        std::array<uint8_t, 256> t{};
        float                    r = 255.0f / 105.0f, acc = 0;
        for (int i = 150; i < 256; i++) {
            t[size_t(i)] = uint8_t(std::min(255, int(acc)));
            acc += r;
        }
        // Set outright, because the accumulated float sum may end just under 255 and be cut to
        // 254.
        t[255] = 255;
        return t;
    }();
    return table;
}

// Converting a double outside the integer's range is undefined, so the value is bounded first.
// Gradients made through this fit the 32-bit steps the span routines take.
int64_t Clamp32(double v) { return int64_t(std::clamp(v, -2147483647.0, 2147483647.0)); }

}  // namespace

// One scan line of the triangle, written by the left edge walk and read by the drawers. Its count
// is not a length but the left edge's column less the column of the first right corner. With the
// left edge at 100 and that corner at 120 it is -20; the drawer subtracts it from the right edge's
// own offset, here 0, to get 20 pixels.
struct trispan_s {
    int64_t pdest;  // pixel offset in the frame buffer
    int64_t pz;     // entry offset in the depth buffer
    int64_t count;
    int64_t ptex;  // texel offset in the skin
    int64_t sfrac, tfrac, light, zi;
};

namespace {

// One entry a scan line and the end marker; rewritten for every triangle.
std::array<trispan_s, kMaxSpanLines + 1> a_spans;

}  // namespace

// The state of one triangle's rasterisation.
struct polyraster_s {
    // The edge stepping fields (ubasestep, errorterm and the two adjustments, d_countextrastep)
    // serve the left edges first and then the right ones, so the left chain must be walked to its
    // end before the right one is set up.
    fmpolyset_s          &ps;
    const triedgetable_s *pedgetable = nullptr;
    double                d_xdenom = 0;
    const int64_t         r_screenwidth;  // frame-buffer pixels a row
    const uint32_t       *pal = nullptr;  // the skin's palette, for the drawers
    int                   lightbyte = 0;

    int64_t r_sstepx = 0, r_sstepy = 0, r_tstepx = 0, r_tstepy = 0, r_lstepx = 0, r_lstepy = 0, r_zistepx = 0,
            r_zistepy = 0;

    int64_t d_aspancount = 0, d_countextrastep = 0, ubasestep = 0, errorterm = 0, erroradjustup = 0,
            erroradjustdown = 0;
    int64_t d_pdest = 0, d_pz = 0, d_ptex = 0, d_sfrac = 0, d_tfrac = 0, d_light = 0, d_zi = 0;
    int64_t d_pdestbasestep = 0, d_pdestextrastep = 0, d_pzbasestep = 0, d_pzextrastep = 0, d_ptexbasestep = 0,
            d_ptexextrastep = 0, d_sfracbasestep = 0, d_sfracextrastep = 0, d_tfracbasestep = 0, d_tfracextrastep = 0,
            d_lightbasestep = 0, d_lightextrastep = 0, d_zibasestep = 0, d_ziextrastep = 0;

    std::array<trispan_s, kMaxSpanLines + 1> &spans = a_spans;
    trispan_s                                *d_pedgespanpackage = nullptr;

    explicit polyraster_s(fmpolyset_s &polyset) : ps(polyset), r_screenwidth(polyset.fb.pitch) {}

    int SkinWidth() const { return ps.skinwidth; }

    // Picks the table row from the vertical order of the corners. With no two level, the three
    // comparisons add 1, 2 and 4. For v = 30, 10, 20 that is 1 + 2 + 0 = 3: the second corner on
    // top, the first at the bottom. Sums 2 and 5 would need a contradictory order, so those rows
    // serve the triangles whose first two corners are level.
    void R_PolysetSetEdgeTable()
    {
        int64_t ra = r_p0.v, rb = r_p1.v, rc = r_p2.v;
        int     e;
        if (ra == rb) {
            e = ra < rc ? 2 : 5;
        } else {
            int k = ra > rb ? 1 : 0;
            if (ra == rc)
                e = k ? 8 : 9;
            else if (rb == rc)
                e = k ? 10 : 11;
            else
                e = k + (ra > rc ? 2 : 0) + (rb > rc ? 4 : 0);
        }
        pedgetable = &edgetables[e];
    }

    // Solves the plane through the three corners for the change of each value per pixel right (x)
    // and per line down (y), relative to the third corner. With corners (0,0), (10,0), (0,10) and
    // s = 0, 50, 0, d_xdenom is -100 and the x step is (50 * -10) / -100 = 5. Must run before
    // WalkLeftEdge, which builds its steps from the results.
    void R_PolysetCalcGradients()
    {
        const polyvert_s &P = r_p0, &Q = r_p1, &R = r_p2;
        double dxP = double(P.u - R.u), dyP = double(P.v - R.v), dxQ = double(Q.u - R.u), dyQ = double(Q.v - R.v);
        double k = 1.0 / d_xdenom;
        auto   grad = [&](int64_t a, int64_t b, int64_t c, bool ceiling, int64_t &x, int64_t &y) {
            double tP = double(a - c), tQ = double(b - c);
            double gx = (tQ * dyP - tP * dyQ) * k;
            double gy = (tQ * dxP - tP * dxQ) * -k;
            x = Clamp32(ceiling ? std::ceil(gx) : std::trunc(gx));
            y = Clamp32(ceiling ? std::ceil(gy) : std::trunc(gy));
        };
        // The ceiling keeps d_light from stepping below zero.
        grad(P.l, Q.l, R.l, true, r_lstepx, r_lstepy);
        grad(P.s, Q.s, R.s, false, r_sstepx, r_sstepy);
        grad(P.t, Q.t, R.t, false, r_tstepx, r_tstepy);
        grad(P.zi, Q.zi, R.zi, false, r_zistepx, r_zistepy);
    }

    // Floor division also for edges running left: -20 over 40 gives quotient -1 and remainder 20,
    // where truncation would give 0 and a negative remainder that the error term could not use.
    static void FloorDivMod(double numer, double denom, int64_t &q, int64_t &r)
    {
        if (denom <= 0) {  // edges run downward; nothing else reaches here
            q = r = 0;
            return;
        }
        double fq = std::floor(numer / denom);
        q = int64_t(fq);
        r = int64_t(numer - fq * denom);
    }

    // Prepares an edge walk in whole columns: each line moves ubasestep, plus one more when
    // errorterm reaches 0. Starting at -1 rounds the column up. For du = 5, dv = 3 the quotient is
    // 1 and the remainder 2, and the moves are 2, 2, 1, giving columns 2, 4, 5. Left and right
    // edges round alike, so triangles sharing an edge neither overlap nor leave a gap along it.
    void R_PolysetSetUpForLineScan(int64_t startu, int64_t startv, int64_t endu, int64_t endv)
    {
        errorterm = -1;
        int64_t du = endu - startu, dv = endv - startv;
        // Short edges take their quotient from the table instead of dividing; for a positive dv
        // both ways give the same result.
        if (du >= -15 && du <= 16 && dv >= -15 && dv <= 16) {
            const adivtab_s &e = DivTable()[size_t((du + 15) * 32 + dv + 15)];
            ubasestep = e.quotient;
            erroradjustup = e.remainder;
        } else {
            FloorDivMod(double(du), double(dv), ubasestep, erroradjustup);
        }
        erroradjustdown = dv;
    }

    void WriteSpan() { *d_pedgespanpackage++ = {d_pdest, d_pz, d_aspancount, d_ptex, d_sfrac, d_tfrac, d_light, d_zi}; }

    // Loads the walk with a left edge's top corner. righttop is the first right corner for both
    // left edges, since all counts of a triangle are measured from that one column.
    void StartEdge(const polyvert_s &top, const polyvert_s &righttop, bool keep_fractions)
    {
        d_aspancount = top.u - righttop.u;
        // The shift rounds down for negative values too, matching the non-negative fraction kept
        // by the mask. s = 2.5 and t = 1 in a skin 64 wide give texel 2 + 64 = 66 and an s
        // fraction of 0x8000.
        d_ptex = (top.s >> 16) + (top.t >> 16) * SkinWidth();
        d_sfrac = keep_fractions ? top.s & 0xFFFF : 0;
        d_tfrac = keep_fractions ? top.t & 0xFFFF : 0;
        d_light = top.l;
        d_zi = top.zi;
        d_pdest = top.v * r_screenwidth + top.u;
        d_pz = top.v * ps.zb.pitch + top.u;
    }

    // Writes one span a line, then steps to the next. The height must be at least 1, because the
    // loop tests it after counting down; WalkLeftEdge sends 2 or more.
    void R_PolysetScanLeftEdge_C(int64_t height)
    {
        do {
            WriteSpan();
            errorterm += erroradjustup;
            bool extra = errorterm >= 0;
            if (extra)
                errorterm -= erroradjustdown;
            d_pdest += extra ? d_pdestextrastep : d_pdestbasestep;
            d_pz += extra ? d_pzextrastep : d_pzbasestep;
            d_aspancount += extra ? d_countextrastep : ubasestep;
            d_ptex += extra ? d_ptexextrastep : d_ptexbasestep;
            d_sfrac += extra ? d_sfracextrastep : d_sfracbasestep;
            // Fraction and step are each below 0x10000, so their sum carries one texel at most.
            // For t, below, the same carry is a single bit and moves a whole skin row.
            d_ptex += d_sfrac >> 16;
            d_sfrac &= 0xFFFF;
            d_tfrac += extra ? d_tfracextrastep : d_tfracbasestep;
            if (d_tfrac & 0x10000) {
                d_ptex += SkinWidth();
                d_tfrac &= 0xFFFF;
            }
            d_light += extra ? d_lightextrastep : d_lightbasestep;
            d_zi += extra ? d_ziextrastep : d_zibasestep;
        } while (--height);
    }

    // Appends one span for each line from the top corner's row up to, but not including, the
    // bottom corner's. The next edge, or the triangle below, owns that last row.
    void WalkLeftEdge(const polyvert_s &top, const polyvert_s &bottom)
    {
        int64_t height = bottom.v - top.v;
        if (height <= 0)
            return;
        // A single line needs no steps, so the division and step setup are skipped.
        if (height == 1) {
            WriteSpan();
            return;
        }
        R_PolysetSetUpForLineScan(top.u, top.v, bottom.u, bottom.v);
        const int64_t w = SkinWidth();
        // One line down plus the whole column step; the extra variants below move one column
        // further, for lines where the error term carries.
        d_pdestbasestep = r_screenwidth + ubasestep;
        d_pdestextrastep = d_pdestbasestep + 1;
        d_pzbasestep = ps.zb.pitch + ubasestep;
        d_pzextrastep = d_pzbasestep + 1;
        // r_lstepx was rounded up, so moving left by it would take away too much light. With a
        // true slope of 2.5 it is 3, and two pixels left would subtract 6 instead of 5; using 2
        // subtracts 4 and keeps the light from falling under its true value.
        int64_t lstep = ubasestep < 0 ? r_lstepx - 1 : r_lstepx;
        d_countextrastep = ubasestep + 1;
        // The texel move for one line down and n pixels across, split into whole texels and a
        // fraction of 0 .. 0xFFFF. A move of -0.5 becomes -1 texel and a fraction of 0x8000, so
        // the walk's carries only ever go upward.
        auto steps = [&](int64_t n, int64_t &ptexstep, int64_t &sstep, int64_t &tstep) {
            int64_t s = r_sstepy + r_sstepx * n, t = r_tstepy + r_tstepx * n;
            ptexstep = (s >> 16) + (t >> 16) * w;
            sstep = s & 0xFFFF;
            tstep = t & 0xFFFF;
        };
        steps(ubasestep, d_ptexbasestep, d_sfracbasestep, d_tfracbasestep);
        steps(ubasestep + 1, d_ptexextrastep, d_sfracextrastep, d_tfracextrastep);
        d_lightbasestep = r_lstepy + lstep * ubasestep;
        d_lightextrastep = d_lightbasestep + lstep;
        d_zibasestep = r_zistepy + r_zistepx * ubasestep;
        d_ziextrastep = d_zibasestep + r_zistepx;
        R_PolysetScanLeftEdge_C(height);
    }

    // Every texel the span routine will read lies in the skin. s and t move
    // linearly, so their whole-texel parts are bounded by the ends of the
    // span (taken one pixel past it); both ends in the skin is not enough
    // when s and t move in opposite directions, so the corners are tested.
    bool InsideSkin(const trispan_s &span, int64_t length, int64_t texels) const
    {
        // Steps are bounded to 32 bits and the start fraction is below one texel, so these 64-bit
        // ends are exact and can be compared with the 32-bit range.
        const int64_t send = span.sfrac + r_sstepx * length, tend = span.tfrac + r_tstepx * length;
        // The routines step s and t in 32 bits.
        if (send < INT32_MIN || send > INT32_MAX || tend < INT32_MIN || tend > INT32_MAX)
            return false;
        const int64_t slo = std::min<int64_t>(0, send >> 16), shi = std::max<int64_t>(0, send >> 16);
        const int64_t tlo = std::min<int64_t>(0, tend >> 16), thi = std::max<int64_t>(0, tend >> 16);
        // The MMX fills take whole-texel positions and the width in 16 bits.
        if (slo < -32768 || shi > 32767 || tlo < -32768 || thi > 32767 || SkinWidth() > 32767)
            return false;
        // Lowest and highest offset over the box the walk spans. From texel 130 in a skin 64 wide,
        // moving 3 right and 1 up gives 130 - 64 = 66 and 130 + 3 = 133.
        const int64_t lo = span.ptex + slo + tlo * SkinWidth(), hi = span.ptex + shi + thi * SkinWidth();
        return lo >= 0 && hi < texels;
    }

    // Fills the spans from the whole left chain, then walks the right chain over them, drawing the
    // upper and lower right edge in separate passes with an end marker planted after each.
    void R_RasterizeAliasPolySmooth()
    {
        const triedgetable_s &e = *pedgetable;
        const polyvert_s     &l0 = *e.left[0], &l1 = *e.left[1];
        const polyvert_s     &r0 = *e.right[0], &r1 = *e.right[1];
        int64_t               rightheight = r1.v - r0.v;

        R_PolysetCalcGradients();
        d_pedgespanpackage = spans.data();
        StartEdge(l0, r0, true);
        WalkLeftEdge(l0, l1);
        // The first edge stopped short of the middle corner's row, so the second continues in the
        // next entry without a gap.
        if (e.numleftedges == 2) {
            const polyvert_s &l2 = *e.left[2];
            StartEdge(l1, r0, false);
            WalkLeftEdge(l1, l2);
        }

        // Lines actually written. A right edge reaching past them would plant the marker beyond
        // this triangle's entries and draw what an earlier one left there.
        int64_t total = d_pedgespanpackage - spans.data();
        if (rightheight < 0 || rightheight > total)
            return;
        // The whole triangle is lit by its first span. A light of 12800 gives index 200, table
        // value 121 and lightbyte 134.
        lightbyte = 255 - LitTable()[size_t((spans[0].light >> 6) & 0xFF)];

        R_PolysetSetUpForLineScan(r0.u, r0.v, r1.u, r1.v);
        // The right edge begins at the column the counts are measured from, hence 0.
        d_aspancount = 0;
        d_countextrastep = ubasestep + 1;
        // The marker lands on the first line of the lower part, whose count is needed again when a
        // second right edge follows.
        int64_t saved = spans[size_t(rightheight)].count;
        spans[size_t(rightheight)].count = kSpanEnd;
        pal = ps.r_affinetridesc.palette;
        // The drawer advances errorterm and d_aspancount as it goes, so both must be set afresh
        // before the next pass.
        ps.d_pdrawspans(*this, spans.data());
        if (e.numrightedges == 2) {
            const polyvert_s &r2 = *e.right[2];
            int64_t           height = r2.v - r1.v;
            if (rightheight + height > total)
                return;
            trispan_s *start = &spans[size_t(rightheight)];
            start->count = saved;
            // The lower right edge starts at its true corner, not where the upper walk stopped,
            // still measured from the first right corner.
            d_aspancount = r1.u - r0.u;
            R_PolysetSetUpForLineScan(r1.u, r1.v, r2.u, r2.v);
            d_countextrastep = ubasestep + 1;
            // When the right chain ends on the last line this is the entry after the written ones,
            // which the array's spare element allows for.
            spans[size_t(rightheight + height)].count = kSpanEnd;
            ps.d_pdrawspans(*this, start);
        }
    }
};

namespace {

enum class spankind_e { opaque, mult, mult_map, added };

// The drawers share one walk; each fixes its span routine and texel form.
template <spankind_e kind> void DrawSpans(polyraster_s &r, trispan_s *span)
{
    const spanroutine_t routine = kind == spankind_e::opaque     ? psOpaquePal
                                  : kind == spankind_e::mult     ? psConstAlphaPal
                                  : kind == spankind_e::mult_map ? psConstAlpha32
                                                                 : psConstAlphaAddPal;
    if (!routine)  // none before the graphics start
        return;
    const fmpolyset_s &ps = r.ps;
    const tridesc_s   &skin = ps.r_affinetridesc;
    const int64_t      texels = int64_t(skin.skinwidth) * skin.skinheight;
    const int64_t      pixels = int64_t(ps.fb.pitch) * ps.fb.height;
    for (; span->count != kSpanEnd; span++) {
        // Right offset less left offset on this line, taken before the right edge moves on.
        int64_t lcount = r.d_aspancount - span->count;
        // The right edge steps before any test can skip the span; otherwise every later line would
        // be measured against the wrong column.
        r.errorterm += r.erroradjustup;
        if (r.errorterm >= 0) {
            r.d_aspancount += r.d_countextrastep;
            r.errorterm -= r.erroradjustdown;
        } else {
            r.d_aspancount += r.ubasestep;
        }
        if (lcount <= 0 || !r.InsideSkin(*span, lcount, texels))
            continue;
        // The rectangle keeps spans in the buffer; a span that is not is refused, not drawn.
        int64_t row = span->pdest / ps.fb.pitch, col = span->pdest % ps.fb.pitch;
        if (span->pdest < 0 || span->pdest + lcount > pixels || col + lcount > ps.fb.width || row >= ps.fb.height)
            continue;
        const int64_t first = span->ptex;
        drawspan_s    ds{};
        ds.dest = ps.fb.pixels + span->pdest;
        // The depth buffer has a pitch of its own, so the position is rebuilt from row and column.
        // With a frame pitch of 640, offset 1290 is row 2, column 10; with a depth pitch of 656
        // that is entry 1322.
        ds.zdest = ps.zb.z + (row * ps.zb.pitch + col);
        ds.s = int32_t(span->sfrac);
        ds.t = int32_t(span->tfrac);
        ds.sstep = int32_t(r.r_sstepx);
        ds.tstep = int32_t(r.r_tstepx);
        // Stepping down the edge with truncated gradients can carry the depth past 32 bits, where
        // a plain cast would wrap it to the opposite extreme.
        ds.izi = int32_t(std::clamp<int64_t>(span->zi, INT32_MIN, INT32_MAX));
        ds.izistep = int32_t(r.r_zistepx);
        ds.count = int32_t(lcount);
        ds.texwidth = r.SkinWidth();
        ds.light = uint8_t(r.lightbyte);
        if constexpr (kind == spankind_e::mult_map) {
            // The cast comes before the addition, so the offset counts 4-byte texels and not
            // bytes.
            ds.tex32 = reinterpret_cast<const uint32_t *>(skin.pskin) + first;
        } else {
            ds.tex8 = skin.pskin + first;
            ds.palette = r.pal;
        }
        ds.alpha = kind == spankind_e::added ? 255 : uint8_t(ps.alpha_mult_plus);
        // Counts the span's full length, whatever the routine then does with each pixel.
        r.ps.pixels_drawn += ds.count;
        routine(&ds);
    }
}

polyvert_s ToPoly(const modelvert_s &m) { return {m.u, m.v, m.s, m.t, m.light, m.zi}; }

int Round(double v) { return int(Clamp32(std::trunc(v + 0.5))); }

void R_AliasProjectAndClipTestFinalVert(const fmpolyset_s &ps, modelvert_s &v)
{
    R_FMProjectAndClipTestFinalVert(ps, v);
}

// Finds where an edge meets the near limit, interpolating in view space. The ends lie on different
// sides, as R_AliasClip calls this just for such edges, so the depths differ and the division
// holds.
void R_Alias_clip_z(const fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, modelvert_s &out)
{
    double scale = (ALIAS_Z_CLIP_PLANE - a.view[2]) / (b.view[2] - a.view[2]);
    out.view[0] = float(a.view[0] + (b.view[0] - a.view[0]) * scale);
    out.view[1] = float(a.view[1] + (b.view[1] - a.view[1]) * scale);
    // Set exactly rather than interpolated, so rounding cannot leave the point a little in front
    // of the limit.
    out.view[2] = ALIAS_Z_CLIP_PLANE;
    out.s = int(Clamp32(std::trunc(a.s + (double(b.s) - a.s) * scale)));
    out.t = int(Clamp32(std::trunc(a.t + (double(b.t) - a.t) * scale)));
    out.light = int(Clamp32(std::trunc(a.light + (double(b.light) - a.light) * scale)));
    // The new point has moved in view space, so its screen position has to be worked out again
    // before the screen sides are tested.
    R_AliasProjectAndClipTestFinalVert(ps, out);
}

// The point where a screen boundary cuts the edge, interpolated from the
// vertex lower on screen, so both triangles of a shared edge cut it alike.
void CutAtBoundary(const modelvert_s &a, const modelvert_s &b, modelvert_s &out, bool along_u, int boundary)
{
    const modelvert_s &s = a.v >= b.v ? a : b;
    const modelvert_s &o = a.v >= b.v ? b : a;
    double             from = along_u ? s.u : s.v, to = along_u ? o.u : o.v;
    // The fraction of the way from s to o. From 10 to 50 with the boundary at 20 it is 0.25, so
    // light running from 100 to 200 becomes 125.
    double             scale = (boundary - from) / (to - from);
    out.u = Round(s.u + (double(o.u) - s.u) * scale);
    out.v = Round(s.v + (double(o.v) - s.v) * scale);
    out.s = Round(s.s + (double(o.s) - s.s) * scale);
    out.t = Round(s.t + (double(o.t) - s.t) * scale);
    out.light = Round(s.light + (double(o.light) - s.light) * scale);
    out.zi = Round(s.zi + (double(o.zi) - s.zi) * scale);
}

void R_Alias_clip_left(const fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, modelvert_s &out)
{
    CutAtBoundary(a, b, out, true, ps.left);
}

void R_Alias_clip_right(const fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, modelvert_s &out)
{
    CutAtBoundary(a, b, out, true, ps.right);
}

void R_Alias_clip_top(const fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, modelvert_s &out)
{
    CutAtBoundary(a, b, out, false, ps.top);
}

void R_Alias_clip_bottom(const fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, modelvert_s &out)
{
    CutAtBoundary(a, b, out, false, ps.bottom);
}

using aliasclipper_t = void (*)(const fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, modelvert_s &out);

// Clips a polygon against one plane, named by its flag bit, walking the edges from the last corner
// round to the first. A corner inside is kept and an edge with one end outside adds a cut point: a
// triangle with one corner outside comes out with 4. Returns 0 both when nothing is inside and
// when the result would not fit.
int R_AliasClip(const fmpolyset_s &ps, const modelvert_s *in, modelvert_s *out, int flag, int count,
                aliasclipper_t clip)
{
    int k = 0;
    for (int i = 0, j = count - 1; i < count; j = i, i++) {
        int oldflags = in[j].flags & flag;
        int flags = in[i].flags & flag;
        if (flags && oldflags)
            continue;
        if (oldflags ^ flags) {
            if (k >= kClipVerts)
                return 0;
            modelvert_s &v = out[k];
            // Starts as a copy, so that fields the clipper leaves alone still hold values.
            v = in[j];
            clip(ps, in[j], in[i], v);
            // A cut point may lie outside another side, and the later passes choose their work by
            // these flags.
            v.flags = R_AliasClipFlags(ps, v);
            k++;
        }
        if (!flags) {
            if (k >= kClipVerts)
                return 0;
            out[k++] = in[i];
        }
    }
    return k;
}

}  // namespace

// These plain functions are what d_pdrawspans can point to. R_DrawTriangle compares that pointer
// with the 32-bit one to tell which skin form is wanted.
void R_PolysetDrawSpans8_Opaque_16(polyraster_s &r, trispan_s *span) { DrawSpans<spankind_e::opaque>(r, span); }
void R_PolysetDrawSpans8_mult_16(polyraster_s &r, trispan_s *span) { DrawSpans<spankind_e::mult>(r, span); }
void R_PolysetDrawSpans8_mult_map_16(polyraster_s &r, trispan_s *span) { DrawSpans<spankind_e::mult_map>(r, span); }
void R_PolysetDrawSpans8_added_16(polyraster_s &r, trispan_s *span) { DrawSpans<spankind_e::added>(r, span); }

// Has to follow a change of skin: the rasteriser computes texel offsets with this copied width,
// while the drawers take the skin's size from r_affinetridesc.
void R_PolysetUpdateTables(fmpolyset_s &ps) { ps.skinwidth = ps.r_affinetridesc.skinwidth; }

// Checks one triangle already inside the rectangle and rasterises it.
void R_DrawTriangle(fmpolyset_s &ps)
{
    const modelvert_s &a = *ps.aliastriangleparms.a, &b = *ps.aliastriangleparms.b, &c = *ps.aliastriangleparms.c;
    if ((a.u == b.u && a.v == b.v) || (a.u == c.u && a.v == c.v))
        return;
    // Twice the signed area. Corners (0,0), (10,0), (0,10) give -100 and are drawn; the reverse
    // order gives 100 and is dropped, as is a flat triangle with 0. The edge table and the
    // gradients' division both depend on this.
    double xdenom = double(a.u - c.u) * (a.v - b.v) - double(a.u - b.u) * (a.v - c.v);
    if (xdenom >= 0)
        return;
    const tridesc_s &skin = ps.r_affinetridesc;
    // The height test keeps the span array large enough for any triangle in the frame.
    if (!ps.d_pdrawspans || !skin.pskin || skin.skinwidth <= 0 || skin.skinheight <= 0 || ps.fb.height > kMaxSpanLines)
        return;
    // The palette kinds read indexes through a palette, the 32-bit kind texels:
    // an additive model with a 32-bit skin has neither and is not drawn.
    const bool wants32 = ps.d_pdrawspans == R_PolysetDrawSpans8_mult_map_16;
    if (wants32 != (skin.skin32 != 0) || (!wants32 && !skin.palette))
        return;
    polyraster_s r(ps);
    r_p0 = ToPoly(a);
    r_p1 = ToPoly(b);
    r_p2 = ToPoly(c);
    r.d_xdenom = xdenom;
    r.R_PolysetSetEdgeTable();
    r.R_RasterizeAliasPolySmooth();
}

// Clips a triangle against the near limit and then the sides its corners cross, swapping between
// two buffers, and draws what is left as a fan.
void R_AliasClipTriangle(fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, const modelvert_s &c)
{
    modelvert_s fv[2][kClipVerts];
    fv[0][0] = a;
    fv[0][1] = b;
    fv[0][2] = c;
    int pingpong = 0, k = 3;

    // The near limit comes first because its cut points get new screen positions, which the side
    // clips then work from.
    if ((a.flags | b.flags | c.flags) & ALIAS_Z_CLIP) {
        k = R_AliasClip(ps, fv[0], fv[1], ALIAS_Z_CLIP, 3, R_Alias_clip_z);
        if (k == 0)
            return;
        pingpong = 1;
    }
    static const struct {
        int            flag;
        aliasclipper_t clip;
    } order[] = {{ALIAS_LEFT_CLIP, R_Alias_clip_left},
                 {ALIAS_RIGHT_CLIP, R_Alias_clip_right},
                 {ALIAS_BOTTOM_CLIP, R_Alias_clip_bottom},
                 {ALIAS_TOP_CLIP, R_Alias_clip_top}};
    // The flags are gathered anew for each side, since an earlier cut may have removed the corners
    // outside it or added others. A side no corner crosses costs no copy.
    for (const auto &o : order) {
        int all = 0;
        for (int i = 0; i < k; i++)
            all |= fv[pingpong][i].flags;
        if (!(all & o.flag))
            continue;
        k = R_AliasClip(ps, fv[pingpong], fv[pingpong ^ 1], o.flag, k, o.clip);
        if (k == 0)
            return;
        pingpong ^= 1;
    }
    // Rounding in the cuts can leave a corner just outside the rectangle; the clamp restores what
    // the rasteriser relies on.
    for (int i = 0; i < k; i++) {
        modelvert_s &v = fv[pingpong][i];
        v.u = std::clamp(v.u, ps.left, ps.right);
        v.v = std::clamp(v.v, ps.top, ps.bottom);
        v.flags = 0;
    }
    // The clipped polygon is convex, so a fan from corner 0 covers it: 5 corners give 3 triangles,
    // fewer than 3 give none.
    for (int i = 1; i < k - 1; i++)
        R_DrawTriangle(ps, fv[pingpong][0], fv[pingpong][i], fv[pingpong][i + 1]);
}
