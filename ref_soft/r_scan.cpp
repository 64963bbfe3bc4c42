// The edge scan: the pools of edges and surfaces, the active edge list of
// each scan line, the surface stack ordered by draw key and the spans of the
// surface on top, flushed to the surface drawer in batches. Edges come from
// face emission and lie inside the view; the pools and the span buffer are
// sized so that no map and no view can write past them.
#include "r_surf_local.h"

#include <vector>

scanedge_s     *r_edges, *edge_p, *edge_max;
int             r_numallocatededges;
scansurf_s     *surfaces, *surface_p, *surf_max;
int             r_cnumsurfs;
scanedge_s     *newedges[MAXHEIGHT];
scanedge_s     *removeedges[MAXHEIGHT];
surfacedrawer_t d_drawsurface = D_DrawSurface;

namespace {

cvar_s *sw_draworder, *sw_maxedges, *sw_maxsurfs;

// The default pools; bigger ones come from the variables at a new map.
alignas(32) scanedge_s stack_edges[NUMSTACKEDGES];
alignas(32) scansurf_s stack_surfaces[NUMSTACKSURFACES + 1];  // index 0 is "no surface"
std::vector<scanedge_s> aux_edges;
std::vector<scansurf_s> aux_surfaces;

// One line makes at most one span per column, so the buffer holds a full
// line past the flush threshold at any view width.
std::vector<span_s> span_buffer;
span_s             *span_p, *max_span_p;

scanedge_s edge_head, edge_tail, edge_aftertail, edge_sentinel;
int        edge_head_u_shift20, edge_tail_u_shift20;
int        current_iv;
float      fv;

void (*generate_spans)();

inline scansurf_s *Background() { return &surfaces[1]; }

inline void AddSpan(scansurf_s *surf, int u, int iu)
{
    span_s *span = span_p++;
    span->u = u;
    span->count = iu - u;
    span->v = current_iv;
    span->pnext = surf->spans;
    surf->spans = span;
}

void R_InsertNewEdges(scanedge_s *edgestoadd, scanedge_s *edgelist)
{
    do {
        scanedge_s *next = edgestoadd->next;
        while (edgelist->u < edgestoadd->u)
            edgelist = edgelist->next;
        edgestoadd->next = edgelist;
        edgestoadd->prev = edgelist->prev;
        edgelist->prev->next = edgestoadd;
        edgelist->prev = edgestoadd;
        edgestoadd = next;
    } while (edgestoadd);
}

void R_RemoveEdges(scanedge_s *edge)
{
    do {
        edge->next->prev = edge->prev;
        edge->prev->next = edge->next;
    } while ((edge = edge->nextremove) != nullptr);
}

void R_StepActiveU(scanedge_s *edge)
{
    for (;;) {
        edge->u += edge->u_step;
        if (edge->u >= edge->prev->u) {
            edge = edge->next;
            continue;
        }
        if (edge == &edge_aftertail)
            return;
        // Out of order: move it back to where it now belongs.
        scanedge_s *next = edge->next;
        next->prev = edge->prev;
        edge->prev->next = next;
        scanedge_s *before = edge->prev->prev;
        while (before != &edge_head && before->u > edge->u)
            before = before->prev;
        edge->next = before->next;
        edge->prev = before;
        edge->next->prev = edge;
        before->next = edge;
        edge = next;
    }
}

// Pops a surface whose last edge on the line is crossed; the counts make
// a trailing edge met before its leading one (edges crossed by rounding)
// cancel it instead of unlinking a surface that is not on the stack.
void R_TrailingEdge(scansurf_s *surf, const scanedge_s *edge)
{
    if (--surf->spanstate != 0)
        return;
    if (surf == Background()->next) {
        const int iu = edge->u >> 20;
        if (iu > surf->last_u)
            AddSpan(surf, surf->last_u, iu);
        surf->next->last_u = iu;
    }
    surf->prev->next = surf->next;
    surf->next->prev = surf->prev;
}

inline void Link(scansurf_s *surf, scansurf_s *before)
{
    surf->next = before;
    surf->prev = before->prev;
    before->prev->next = surf;
    before->prev = surf;
}

inline void NewTop(scansurf_s *surf, scansurf_s *top, const scanedge_s *edge)
{
    const int iu = edge->u >> 20;
    if (iu > top->last_u)
        AddSpan(top, top->last_u, iu);
    surf->last_u = iu;
    Link(surf, top);
}

// Brush faces sharing a leaf's key are ordered by their depth at the edge.
bool InFront(const scansurf_s *n, const scansurf_s *s, const scanedge_s *edge)
{
    const float fu = float(edge->u - 0xFFFFF) * (1.0f / 0x100000);
    const float newzi = n->d_ziorigin + fv * n->d_zistepv + fu * n->d_zistepu;
    const float testzi = s->d_ziorigin + fv * s->d_zistepv + fu * s->d_zistepu;
    if (newzi * 0.999f >= testzi)
        return true;
    return newzi * 1.001f >= testzi && n->d_zistepu >= s->d_zistepu;
}

void R_LeadingEdge(const scanedge_s *edge)
{
    scansurf_s *surf = &surfaces[edge->surfs[1]];
    if (++surf->spanstate != 1)
        return;
    scansurf_s *top = Background()->next;
    if (surf->key < top->key || (surf->insubmodel && surf->key == top->key && InFront(surf, top, edge))) {
        NewTop(surf, top, edge);
        return;
    }
    // The background's key is above every face's, so the walk ends there.
    scansurf_s *s = top;
    for (;;) {
        do
            s = s->next;
        while (surf->key > s->key);
        if (surf->key != s->key || (surf->insubmodel && InFront(surf, s, edge)))
            break;
    }
    Link(surf, s);
}

void R_LeadingEdgeBackwards(const scanedge_s *edge)
{
    scansurf_s *surf = &surfaces[edge->surfs[1]];
    if (++surf->spanstate != 1)
        return;
    scansurf_s *top = Background()->next;
    if (surf->key > top->key || (surf->insubmodel && surf->key == top->key)) {
        NewTop(surf, top, edge);
        return;
    }
    // The background's key of 0 is below every face's.
    scansurf_s *s = top;
    do
        s = s->next;
    while (surf->key < s->key || (!surf->insubmodel && surf->key == s->key));
    Link(surf, s);
}

void R_CleanupSpan()
{
    scansurf_s *bg = Background();
    scansurf_s *top = bg->next;
    if (edge_tail_u_shift20 > top->last_u)
        AddSpan(top, top->last_u, edge_tail_u_shift20);
    for (scansurf_s *s = bg->next; s != bg; s = s->next)
        s->spanstate = 0;
}

template <void (*Leading)(const scanedge_s *)> void GenerateSpans()
{
    scansurf_s *bg = Background();
    bg->next = bg->prev = bg;
    bg->last_u = edge_head_u_shift20;
    for (scanedge_s *edge = edge_head.next; edge != &edge_tail; edge = edge->next) {
        if (edge->surfs[0])
            R_TrailingEdge(&surfaces[edge->surfs[0]], edge);
        if (edge->surfs[1])
            Leading(edge);
    }
    R_CleanupSpan();
}

void ResetSpans()
{
    for (scansurf_s *s = &surfaces[1]; s < surface_p; s++)
        s->spans = nullptr;
    span_p = span_buffer.data();
}

int VarInt(const cvar_s *v) { return v ? int(v->value) : 0; }

}  // namespace

void R_GenerateSpans() { GenerateSpans<R_LeadingEdge>(); }
void R_GenerateSpansBackward() { GenerateSpans<R_LeadingEdgeBackwards>(); }

void R_SurfacePatch()
{
    // The generator finds the background as index 1 of the current array.
}

void R_WorldNewMap()
{
    R_WorldInit();
    sw_draworder = ri.Cvar_Get("sw_draworder", "0", 0);
    sw_maxedges = ri.Cvar_Get("sw_maxedges", "x", 0);
    sw_maxsurfs = ri.Cvar_Get("sw_maxsurfs", "0", 0);
    r_viewcluster = r_oldviewcluster = -1;

    int nsurfs = VarInt(sw_maxsurfs);
    nsurfs = nsurfs > MAX_SCAN_SURFACES ? MAX_SCAN_SURFACES : nsurfs;
    if (nsurfs > NUMSTACKSURFACES) {
        aux_surfaces.assign(size_t(nsurfs) + 1, scansurf_s{});
        surfaces = aux_surfaces.data();
        r_cnumsurfs = nsurfs;
    } else {
        aux_surfaces = {};
        surfaces = stack_surfaces;
        r_cnumsurfs = NUMSTACKSURFACES;
    }
    surf_max = surfaces + r_cnumsurfs + 1;

    int nedges = VarInt(sw_maxedges);
    nedges = nedges > MAX_SCAN_EDGES ? MAX_SCAN_EDGES : nedges;
    if (nedges > NUMSTACKEDGES) {
        aux_edges.assign(size_t(nedges), scanedge_s{});
        r_edges = aux_edges.data();
        r_numallocatededges = nedges;
    } else {
        aux_edges = {};
        r_edges = stack_edges;
        r_numallocatededges = NUMSTACKEDGES;
    }
    R_SurfacePatch();
}

void R_WorldShutdown()
{
    aux_edges = {};
    aux_surfaces = {};
    span_buffer = {};
    r_edges = nullptr;
    surfaces = nullptr;
}

bool R_BeginEdgeDrawing(const worldview_s &view)
{
    if ((view.view_flags & RDF_NO_WORLD) || !r_worldmodel || !r_worldmodel->nodes)
        return false;
    if (!surfaces || !r_edges)
        R_WorldNewMap();
    // Views taller than the line tables, or not inside the frame buffer,
    // are not drawn.
    const vrect_s &vr = r_refdef.vrect;
    if (vr.width <= 0 || vr.height <= 0 || vr.x < 0 || vr.y < 0 || vr.x + vr.width > vid.width ||
        vr.y + vr.height > vid.height || vr.y + vr.height > MAXHEIGHT)
        return false;
    r_areabits = view.area_bits;
    r_alpha_surfaces = nullptr;
    R_BeginEdgeFrame();
    return true;
}

void R_BeginEdgeFrame()
{
    edge_p = r_edges;
    edge_max = r_edges + r_numallocatededges;
    surface_p = &surfaces[2];
    scansurf_s *bg = Background();
    *bg = scansurf_s{};
    bg->flags = FACE_BACKGROUND;
    if (sw_draworder && sw_draworder->value) {
        generate_spans = R_GenerateSpansBackward;
        bg->key = 0;
        r_currentkey = 1;
    } else {
        generate_spans = R_GenerateSpans;
        bg->key = 0x7FFFFFFF;
        r_currentkey = 0;
    }
    for (int v = r_refdef.vrect.y; v < r_refdef.vrectbottom; v++) {
        newedges[v] = nullptr;
        removeedges[v] = nullptr;
    }
}

void R_ScanEdges()
{
    const int    width = r_refdef.vrect.width;
    const size_t want = size_t(width) * 2 > MAXSPANS ? size_t(width) * 2 : MAXSPANS;
    if (span_buffer.size() < want)
        span_buffer.resize(want);
    span_p = span_buffer.data();
    max_span_p = span_buffer.data() + span_buffer.size() - width;

    edge_head_u_shift20 = r_refdef.vrect.x;
    edge_tail_u_shift20 = r_refdef.vrectright;
    edge_head.u = r_refdef.vrect.x << 20;
    edge_head.u_step = 0;
    edge_head.prev = nullptr;
    edge_head.next = &edge_tail;
    edge_head.surfs[0] = 0;
    edge_head.surfs[1] = 1;
    edge_tail.u = (r_refdef.vrectright << 20) + 0xFFFFF;
    edge_tail.u_step = 0;
    edge_tail.prev = &edge_head;
    edge_tail.next = &edge_aftertail;
    edge_tail.surfs[0] = 1;
    edge_tail.surfs[1] = 0;
    edge_aftertail.u = -1;
    edge_aftertail.u_step = 0;
    edge_aftertail.prev = &edge_tail;
    edge_aftertail.next = &edge_sentinel;
    // Nothing sorts past the sentinel.
    edge_sentinel.u = 0x7FFFFFFF;
    edge_sentinel.prev = &edge_aftertail;
    edge_sentinel.next = nullptr;

    const int bottom = r_refdef.vrectbottom;
    int       iv = r_refdef.vrect.y;
    for (; iv < bottom - 1; iv++) {
        current_iv = iv;
        fv = float(iv);
        Background()->spanstate = 1;
        if (newedges[iv])
            R_InsertNewEdges(newedges[iv], edge_head.next);
        generate_spans();
        if (span_p > max_span_p) {
            D_DrawSurfaces();
            ResetSpans();
        }
        if (removeedges[iv])
            R_RemoveEdges(removeedges[iv]);
        if (edge_head.next != &edge_tail)
            R_StepActiveU(edge_head.next);
    }
    current_iv = iv;
    fv = float(iv);
    Background()->spanstate = 1;
    if (newedges[iv])
        R_InsertNewEdges(newedges[iv], edge_head.next);
    generate_spans();
    D_DrawSurfaces();
}

void D_DrawSurfaces()
{
    D_BeginSurfaces();
    for (scansurf_s *s = &surfaces[1]; s < surface_p; s++)
        if (s->spans)
            d_drawsurface(s);
    D_EndSurfaces();
}

// A colour per face (and one for the background) that neighbours rarely
// share, bright enough to tell walls apart in a picture.
uint16_t D_FlatColour(const scansurf_s *surf)
{
    if (!surf->face)
        return R_PackRGB(24, 24, 32);
    uint32_t h = uint32_t(surf->face - r_worldmodel->surfaces) * 2654435761u;
    h ^= h >> 15;
    return R_PackRGB(int(64 + (h & 0xBF)), int(64 + ((h >> 8) & 0xBF)), int(64 + ((h >> 16) & 0xBF)));
}

void D_DrawFlatSurface(const scansurf_s *surf)
{
    const uint16_t pixel = D_FlatColour(surf);
    for (const span_s *span = surf->spans; span; span = span->pnext) {
        if (span->v < 0 || span->v >= vid.height || span->u < 0 || span->count <= 0 ||
            span->u + span->count > vid.width)
            continue;
        uint16_t *dest = d_viewbuffer + d_scantable[span->v] + span->u;
        for (int i = 0; i < span->count; i++)
            dest[i] = pixel;
        d_spanpixcount += span->count;
    }
}
