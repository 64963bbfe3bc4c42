// The drawing lumps of a compiled map ("IBSP" 38): planes, vertices, edges,
// faces with their extents and light samples, texture infos with animation
// chains, the node tree, leaves, visibility and inline models. The file is
// outside data: every lump lies inside it, every count and index is checked
// before use, the tree must be a forest of bounded depth, and any fault drops
// the load with the map's name.
#include "r_surf_local.h"

#include "qcommon/bytes.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Deeper trees than this are refused: the world walk recurses once per level.
constexpr int MAX_TREE_DEPTH = 4096;

// Offset from the start of the file and length, both in bytes. RSW_Mod_LoadBrushModel has checked
// that each lump lies inside the file before a loader reads one.
struct lump_s {
    int ofs, len;
};

// First byte of the file being loaded. RSW_Mod_ForName frees that file when the load ends, so the
// model must keep copies and never a pointer derived from this.
const byte *mod_base;
lump_s      lumps[HEADER_LUMPS];

// Gives a reader confined to one lump and the number of whole records in it. With 4-byte edges, 40
// bytes make 10 records and 42 bytes drop the load.
ByteReader Records(int lump, int size, int *count)
{
    const lump_s &l = lumps[lump];
    if (l.len % size)
        Mod_LoadError("MOD_LoadBmodel: funny lump size in %s", loadmodel->name);
    *count = l.len / size;
    return ByteReader(mod_base + l.ofs, size_t(l.len));
}

// Takes memory from the model's open hunk, so nothing is freed singly. SetParents counts on fresh
// nodes and leaves having a null parent, which no loader writes before it.
template <typename T> T *Alloc(int count) { return static_cast<T *>(Mod_Alloc(int(sizeof(T)) * count)); }

// Infinities and NaN are refused at load time because a NaN fails every comparison and would slip
// through later range checks such as those on the extents.
bool Finite(const float *v, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

void LoadVertexes()
{
    int        count;
    ByteReader r = Records(LUMP_VERTEXES, BSP_VERTEX_SIZE, &count);
    // Room for SKY_EXTRA_VERTS more records follows the map's own, but numvertexes leaves them
    // out, so indices from the file cannot reach them. The other lumps with spare records work the
    // same way.
    auto      *out = Alloc<mapvertex_s>(count + SKY_EXTRA_VERTS);
    for (int i = 0; i < count; i++) {
        for (float &f : out[i].position)
            f = r.F32();
        if (!Finite(out[i].position, 3))
            Mod_LoadError("Mod_LoadVertexes: vertex %d of %s is not a number", i, loadmodel->name);
    }
    loadmodel->vertexes = out;
    loadmodel->numvertexes = count;
}

void LoadEdges()
{
    int        count;
    ByteReader r = Records(LUMP_EDGES, 4, &count);
    auto      *out = Alloc<mapedge_s>(count + SKY_EXTRA_EDGES);
    for (int i = 0; i < count; i++) {
        out[i].v[0] = uint16_t(r.U16());
        out[i].v[1] = uint16_t(r.U16());
        // Needs numvertexes, so LoadVertexes must have run. The indices are unsigned 16-bit
        // values, which leaves only the upper bound to test.
        if (out[i].v[0] >= loadmodel->numvertexes || out[i].v[1] >= loadmodel->numvertexes)
            Mod_LoadError("Mod_LoadEdges: edge %d of %s has a bad vertex", i, loadmodel->name);
    }
    loadmodel->edges = out;
    loadmodel->numedges = count;
}

void LoadSurfedges()
{
    int        count;
    ByteReader r = Records(LUMP_SURFEDGES, 4, &count);
    auto      *out = Alloc<int>(count + SKY_EXTRA_SURFEDGES);
    for (int i = 0; i < count; i++) {
        int e = r.I32();
        // The sign gives the direction: a negative number walks the edge from its second vertex to
        // its first. With 100 edges the range is -99 to 99, and with no edges even 0 is refused.
        if (e <= -loadmodel->numedges || e >= loadmodel->numedges)
            Mod_LoadError("Mod_LoadSurfedges: bad edge number %d in %s", e, loadmodel->name);
        out[i] = e;
    }
    loadmodel->surfedges = out;
    loadmodel->numsurfedges = count;
}

// One byte per sample, the brightest of its three.
void LoadLighting()
{
    int        count;
    ByteReader r = Records(LUMP_LIGHTING, 3, &count);
    // A map without light data keeps a null pointer, and LoadFaces then gives its faces null
    // samples.
    if (!count) {
        loadmodel->lightdata = nullptr;
        loadmodel->lightsize = 0;
        return;
    }
    auto *out = Alloc<byte>(count);
    for (int i = 0; i < count; i++) {
        uint32_t red = r.U8(), green = r.U8(), blue = r.U8();
        // A sample of 10, 200, 30 is stored as 200. The data shrinks to a third, which is why
        // LoadFaces divides the file's light offsets by 3.
        uint32_t m = red > green ? red : green;
        out[i] = byte(m > blue ? m : blue);
    }
    loadmodel->lightdata = out;
    loadmodel->lightsize = count;
}

void LoadPlanes()
{
    int        count;
    ByteReader r = Records(LUMP_PLANES, BSP_PLANE_SIZE, &count);
    auto      *out = Alloc<mapplane_s>(count + SKY_EXTRA_PLANES);
    for (int i = 0; i < count; i++) {
        byte bits = 0;
        for (int k = 0; k < 3; k++) {
            out[i].normal[k] = r.F32();
            // One bit per negative component: a normal of (-0.6, 0, -0.8) sets bits 0 and 2,
            // giving 5.
            if (out[i].normal[k] < 0)
                bits |= byte(1 << k);
        }
        out[i].dist = r.F32();
        out[i].type = byte(r.I32());
        out[i].signbits = bits;
        if (!Finite(out[i].normal, 3) || !std::isfinite(out[i].dist))
            Mod_LoadError("Mod_LoadPlanes: plane %d of %s is not a number", i, loadmodel->name);
    }
    loadmodel->planes = out;
    loadmodel->numplanes = count;
}

void LoadTexinfo()
{
    int              count;
    ByteReader       r = Records(LUMP_TEXINFO, BSP_TEXINFO_SIZE, &count);
    auto            *out = Alloc<maptexinfo_s>(count + SKY_EXTRA_TEXINFO);
    // Frame links are kept as plain numbers until all records are read, since a link may name an
    // info further on in the lump.
    std::vector<int> next(size_t(count), 0);
    for (int i = 0; i < count; i++) {
        maptexinfo_s *t = &out[i];
        for (auto &row : t->vecs)
            for (float &f : row)
                f = r.F32();
        if (!Finite(&t->vecs[0][0], 8))
            Mod_LoadError("Mod_LoadTexinfo: texture info %d of %s is not a number", i, loadmodel->name);
        t->flags = r.I32();
        r.I32();  // value
        // The name field need not end in a zero: it is read within its 32 bytes.
        std::string_view texture = r.Fixed(BSP_TEXNAME_SIZE);
        next[size_t(i)] = r.I32();
        float len1 = std::sqrt(t->vecs[0][0] * t->vecs[0][0] + t->vecs[0][1] * t->vecs[0][1] +
                               t->vecs[0][2] * t->vecs[0][2]);
        float len2 = std::sqrt(t->vecs[1][0] * t->vecs[1][0] + t->vecs[1][1] * t->vecs[1][1] +
                               t->vecs[1][2] * t->vecs[1][2]);
        float mean = (len1 + len2) / 2;
        // The mean length of the two axes is texels per world unit. A texture at its natural scale
        // has mean 1 and gets 1; one stretched to twice its size has 0.5 and gets 2; at four
        // times, 0.25 gives 4.
        t->mipadjust = mean < 0.32f ? 4.0f : mean < 0.49f ? 3.0f : mean < 0.99f ? 2.0f : 1.0f;
        // TRANS33 is tested first, so a face carrying both flags gets 115.
        t->alpha = t->flags & TEXFLAG_TRANS33 ? 115 : t->flags & TEXFLAG_TRANS66 ? 168 : 255;

        char name[MAX_QPATH];
        Com_sprintf(name, sizeof(name), "textures/%.*s.m8", int(texture.size()), texture.data());
        int kind = t->flags & TEXFLAG_WARP ? IMGKIND_WARP : IMGKIND_WALL;
        t->image = R_FindImage(name, kind);
        // Warp drawing reads 16-bit texels; the fallback must have them too.
        if (kind == IMGKIND_WARP && t->image == r_notexture_mip)
            t->image = R_FindImage("textures/general/notex.m8", IMGKIND_WARP);
    }
    for (int i = 0; i < count; i++) {
        int n = next[size_t(i)];
        // Only the upper bound drops the load. Zero and negative numbers end the chain below, so
        // info 0 can never be another info's next frame.
        if (n >= count)
            Mod_LoadError("Mod_LoadTexinfo: texture info %d of %s names frame %d", i, loadmodel->name, n);
        out[i].next = n > 0 ? &out[n] : nullptr;
    }
    // Frames of each chain: the infos reached before one repeats. A chain
    // that cycles without coming back to its start still ends.
    std::vector<int> seen(size_t(count), -1);
    // Stamping with the start index i saves clearing the array for each start. For links 3 to 4, 4
    // to 5 and 5 back to 4, the walk from 3 counts 3 frames and the walk from 4 counts 2.
    for (int i = 0; i < count; i++) {
        int frames = 1;
        seen[size_t(i)] = i;
        for (maptexinfo_s *s = out[i].next; s && seen[size_t(s - out)] != i; s = s->next) {
            seen[size_t(s - out)] = i;
            frames++;
        }
        out[i].numframes = frames;
    }
    loadmodel->texinfo = out;
    loadmodel->numtexinfo = count;
}

// Texture extents of a face over its vertices; warp faces get the fixed
// turbulent extents. Non-turbulent faces must fit the light blocks.
void CalcSurfaceExtents(mapface_s *s, int index)
{
    // Starts inverted so that the first vertex replaces both bounds. LoadFaces has already refused
    // faces with fewer than three edges, so there is always a vertex to do so.
    double              mins[2] = {999999, 999999}, maxs[2] = {-99999, -99999};
    const maptexinfo_s *tex = s->texinfo;
    for (int i = 0; i < s->numedges; i++) {
        int                e = loadmodel->surfedges[s->firstedge + i];
        // Each edge contributes only its starting vertex: v[0] when walked forwards, v[1] when the
        // number is negative. Around a closed face that visits every corner once.
        const mapvertex_s *v = e >= 0 ? &loadmodel->vertexes[loadmodel->edges[e].v[0]]
                                      : &loadmodel->vertexes[loadmodel->edges[-e].v[1]];
        for (int j = 0; j < 2; j++) {
            double val = double(v->position[0]) * tex->vecs[j][0] + double(v->position[1]) * tex->vecs[j][1] +
                         double(v->position[2]) * tex->vecs[j][2] + tex->vecs[j][3];
            mins[j] = val < mins[j] ? val : mins[j];
            maxs[j] = val > maxs[j] ? val : maxs[j];
        }
    }
    for (int i = 0; i < 2; i++) {
        // Bounds are widened to whole steps of 16 texels. Coordinates from 5 to 70 give lo 0 and
        // hi 5, so the minimum is 0 and the extent 80.
        double lo = std::floor(mins[i] / 16), hi = std::ceil(maxs[i] / 16);
        // Tested while the values are still double, because converting an out-of-range double to
        // an integer is undefined. A span above 32767 would not fit the short extents.
        if (!std::isfinite(lo) || !std::isfinite(hi) || lo * 16 < -32768 || (hi - lo) * 16 > 32767)
            Mod_LoadError("Mod_LoadFaces: face %d of %s has bad surface extents", index, loadmodel->name);
        s->texturemins[i] = short(lo * 16);
        int extent = int(hi - lo) * 16;
        // A face whose coordinates all equal one multiple of 16 has lo equal to hi; with 32 both
        // are 2. Its extent of 0 becomes 16, so no face has an empty side.
        s->extents[i] = short(extent <= 0 ? 16 : extent);
        if (!(tex->flags & (TEXFLAG_WARP | TEXFLAG_SKY)) && s->extents[i] > MAX_LIGHT_EXTENT)
            Mod_LoadError("Mod_LoadFaces: face %d of %s has bad surface extents", index, loadmodel->name);
    }
    // Placed after the loop, so a warp face still goes through the range test on its real
    // coordinates before the fixed values replace them.
    if (tex->flags & TEXFLAG_WARP)
        for (int i = 0; i < 2; i++) {
            s->texturemins[i] = -8192;
            s->extents[i] = 16384;
        }
}

void LoadFaces()
{
    int        count;
    ByteReader r = Records(LUMP_FACES, 20, &count);
    auto      *out = Alloc<mapface_s>(count + SKY_EXTRA_FACES);
    for (int i = 0; i < count; i++) {
        mapface_s *s = &out[i];
        uint32_t   planenum = r.U16(), side = r.U16();
        s->firstedge = r.I32();
        s->numedges = int(r.U16());
        uint32_t ti = r.U16();
        for (byte &st : s->styles)
            st = byte(r.U8());
        int lightofs = r.I32();
        // The edge count and range are checked before CalcSurfaceExtents walks the edges, as it
        // does no checks of its own.
        if (s->numedges <= 2)
            Mod_LoadError("Mod_LoadFaces: face %d of %s has %d edges", i, loadmodel->name, s->numedges);
        if (s->numedges > MAX_FACE_EDGES)
            Mod_LoadError("Mod_LoadFaces: face %d of %s has %d edges (at most %d)", i, loadmodel->name, s->numedges,
                          MAX_FACE_EDGES);
        // Written as a subtraction because firstedge + numedges could overflow. If the face has
        // more edges than the whole map, the right side is negative and any firstedge is refused.
        if (s->firstedge < 0 || s->firstedge > loadmodel->numsurfedges - s->numedges)
            Mod_LoadError("Mod_LoadFaces: face %d of %s has bad surface edges", i, loadmodel->name);
        if (planenum >= uint32_t(loadmodel->numplanes))
            Mod_LoadError("Mod_LoadFaces: face %d of %s has a bad plane", i, loadmodel->name);
        if (ti >= uint32_t(loadmodel->numtexinfo))
            Mod_LoadError("Mod_LoadFaces: face %d of %s has a bad texture info", i, loadmodel->name);
        s->plane = &loadmodel->planes[planenum];
        s->texinfo = &loadmodel->texinfo[ti];
        s->flags = side ? FACE_BACKSIDE : 0;
        int tf = s->texinfo->flags;
        // Sky wins: a face flagged both sky and warp is marked FACE_SKY only, while its extents
        // are still the fixed warp ones.
        if (tf & TEXFLAG_SKY)
            s->flags |= FACE_SKY;
        else if (tf & TEXFLAG_WARP)
            s->flags |= FACE_TURBULENT | (tf & TEXFLAG_FLOW ? FACE_FLOW : 0);
        // Needs texinfo, firstedge and numedges set and checked; the sample size below needs the
        // extents it stores.
        CalcSurfaceExtents(s, i);

        // The samples of every style must lie in the light lump.
        if (lightofs == -1) {
            s->samples = nullptr;
        } else {
            int styles = 0;
            // The style list ends at the first 255 or when the array is full. A face whose first
            // style is 255 has no samples, and its size comes to 0.
            while (styles < MAX_LIGHTSTYLES_FACE && s->styles[styles] != 255)
                styles++;
            // One sample at each 16-texel step, both ends included, for each style. Extents of 80
            // by 48 with two styles need 6 * 4 * 2 = 48 bytes.
            int64_t size = int64_t((s->extents[0] >> 4) + 1) * ((s->extents[1] >> 4) + 1) * styles;
            if (s->flags & (FACE_TURBULENT | FACE_SKY))
                size = 0;  // never lit from the map's samples
            // The file's offset counts three bytes per sample and lightdata has one, so 300
            // becomes index 100. The size is compared with what remains after the offset, which
            // avoids adding the two.
            if (lightofs < 0 || lightofs / 3 > loadmodel->lightsize || size > loadmodel->lightsize - lightofs / 3)
                Mod_LoadError("Mod_LoadFaces: face %d of %s has light samples outside the lump", i, loadmodel->name);
            s->samples = loadmodel->lightdata ? loadmodel->lightdata + lightofs / 3 : nullptr;
        }
    }
    loadmodel->surfaces = out;
    loadmodel->numsurfaces = count;
}

void LoadMarksurfaces()
{
    int        count;
    ByteReader r = Records(LUMP_LEAFFACES, 2, &count);
    // File indices become pointers into surfaces, so LoadFaces must have run and that array must
    // never move.
    auto      *out = Alloc<mapface_s *>(count);
    for (int i = 0; i < count; i++) {
        uint32_t j = r.U16();
        if (j >= uint32_t(loadmodel->numsurfaces))
            Mod_LoadError("Mod_ParseMarksurfaces: bad surface number in %s", loadmodel->name);
        out[i] = &loadmodel->surfaces[j];
    }
    loadmodel->marksurfaces = out;
    loadmodel->nummarksurfaces = count;
}

void LoadVisibility()
{
    const lump_s &l = lumps[LUMP_VISIBILITY];
    // Reset first, so a map with an empty lump ends with no clusters and null visdata, for which
    // RSW_Mod_ClusterPVS returns the all-visible set.
    loadmodel->numclusters = 0;
    loadmodel->visdata = nullptr;
    loadmodel->vissize = 0;
    if (!l.len)
        return;
    ByteReader r(mod_base + l.ofs, size_t(l.len));
    int        clusters = r.I32();
    // The lump opens with the count and two 4-byte offsets per cluster: 100 clusters need at least
    // 804 bytes. The upper limit also keeps a decompressed row within the static buffer of
    // DecompressVis.
    if (!r.Ok() || clusters < 0 || clusters > MAX_MAP_CLUSTER_BYTES * 8 || int64_t(clusters) * 8 > l.len - 4)
        Mod_LoadError("Mod_LoadVisibility: bad cluster count in %s", loadmodel->name);
    auto *offsets = Alloc<int>(clusters * 2);
    for (int i = 0; i < clusters * 2; i++) {
        offsets[i] = r.I32();
        // Offsets count from the start of the lump, header included. This proves only that a set
        // starts inside; DecompressVis guards its end.
        if (offsets[i] < 0 || offsets[i] >= l.len)
            Mod_LoadError("Mod_LoadVisibility: cluster %d of %s has its set outside the lump", i / 2, loadmodel->name);
    }
    // The whole lump is copied, header too, so that the offsets stay valid as they are once the
    // file is freed.
    loadmodel->visdata = Alloc<byte>(l.len);
    std::memcpy(loadmodel->visdata, mod_base + l.ofs, size_t(l.len));
    loadmodel->vissize = l.len;
    loadmodel->vis_offsets = offsets;
    loadmodel->numclusters = clusters;
}

void LoadLeafs()
{
    int        count;
    ByteReader r = Records(LUMP_LEAFS, BSP_LEAF_SIZE, &count);
    auto      *out = Alloc<mapleaf_s>(count);
    for (int i = 0; i < count; i++) {
        mapleaf_s *l = &out[i];
        l->contents = r.I32();
        l->cluster = r.I16();
        l->area = r.I16();
        for (short &m : l->minmaxs)
            m = short(r.I16());
        uint32_t first = r.U16(), num = r.U16();
        r.U16(), r.U16();  // leaf brushes: collision only
        // Both are 16-bit values held in 32 bits, so the sum cannot wrap. It needs nummarksurfaces
        // from LoadMarksurfaces.
        if (first + num > uint32_t(loadmodel->nummarksurfaces))
            Mod_LoadError("Mod_LoadLeafs: leaf %d of %s has bad faces", i, loadmodel->name);
        // -1 is accepted as no cluster. Without visibility data there is no count to compare with,
        // and RSW_Mod_ClusterPVS then never uses the number as an index.
        if (l->cluster < -1 || (loadmodel->visdata && l->cluster >= loadmodel->numclusters))
            Mod_LoadError("Mod_LoadLeafs: leaf %d of %s has a bad cluster", i, loadmodel->name);
        l->firstmarksurface = loadmodel->marksurfaces + first;
        l->nummarksurfaces = int(num);
    }
    loadmodel->leafs = out;
    loadmodel->numleafs = count;
}

// Numbers from 0 up are nodes and negative ones leaves: -1 is leaf 0 and -5 is leaf 4. Leaves are
// handed out as mapnode_s, so both types must keep contents and parent in the same place.
mapnode_s *Child(int c)
{
    return c >= 0 ? &loadmodel->nodes[c] : reinterpret_cast<mapnode_s *>(&loadmodel->leafs[-1 - c]);
}

// Every node and leaf gets its parent; a second parent, a cycle or a tree
// deeper than the walks can recurse drops the load.
void SetParents()
{
    const int n = loadmodel->numnodes;
    for (int i = 0; i < n; i++)
        for (mapnode_s *c : loadmodel->nodes[i].children) {
            // A parent already set means a second reference, which also catches a node naming the
            // same child twice.
            if (c->parent)
                Mod_LoadError("Mod_LoadNodes: %s has a node or leaf with two parents", loadmodel->name);
            c->parent = &loadmodel->nodes[i];
        }
    // Depth by walking up: with one parent each, a walk longer than the
    // node count is a cycle.
    std::vector<int> depth(size_t(n), 0);
    for (int i = 0; i < n; i++) {
        int        d = 0;
        mapnode_s *p = loadmodel->nodes[i].parent;
        for (; p && d <= MAX_TREE_DEPTH; p = p->parent) {
            int k = int(p - loadmodel->nodes);
            // A known ancestor ends the walk early. If node 0 is a root its entry is 1; its child
            // node 1 then gets d = 1 and entry 2, and a child of node 1 gets entry 3 after a
            // single step.
            if (depth[size_t(k)]) {
                d += depth[size_t(k)];
                break;
            }
            d++;
        }
        // A node in a cycle never meets a null parent or a known level, so its count runs past the
        // limit and ends here.
        if (d > MAX_TREE_DEPTH)
            Mod_LoadError("Mod_LoadNodes: %s has a node tree deeper than %d or a cycle", loadmodel->name,
                          MAX_TREE_DEPTH);
        depth[size_t(i)] = d + 1;
    }
}

void LoadNodes()
{
    int        count;
    ByteReader r = Records(LUMP_NODES, BSP_NODE_SIZE, &count);
    auto      *out = Alloc<mapnode_s>(count);
    // Published before the loop because Child takes addresses in this array, including those of
    // nodes not yet read.
    loadmodel->nodes = out;
    loadmodel->numnodes = count;
    for (int i = 0; i < count; i++) {
        mapnode_s *node = &out[i];
        int        p = r.I32();
        // A braced list is evaluated left to right, so the two reads keep the file's order;
        // function arguments would not promise that.
        int        c[2] = {r.I32(), r.I32()};
        for (short &m : node->minmaxs)
            m = short(r.I16());
        uint32_t first = r.U16(), num = r.U16();
        if (p < 0 || p >= loadmodel->numplanes)
            Mod_LoadError("Mod_LoadNodes: node %d of %s has a bad plane", i, loadmodel->name);
        if (first + num > uint32_t(loadmodel->numsurfaces))
            Mod_LoadError("Mod_LoadNodes: node %d of %s has bad faces", i, loadmodel->name);
        // With 10 leaves, -1 to -10 are valid. A node naming itself is refused here, and longer
        // loops are left to SetParents.
        for (int k = 0; k < 2; k++)
            if (c[k] >= count || (c[k] < 0 && -1 - c[k] >= loadmodel->numleafs) || c[k] == i)
                Mod_LoadError("Mod_LoadNodes: node %d of %s has a bad child", i, loadmodel->name);
        // Marks the record as a node: RSW_Mod_PointInLeaf keeps descending while contents is -1.
        node->contents = -1;
        node->plane = &loadmodel->planes[p];
        node->firstsurface = uint16_t(first);
        node->numsurfaces = uint16_t(num);
        node->children[0] = Child(c[0]);
        node->children[1] = Child(c[1]);
    }
    SetParents();
}

void LoadSubmodels()
{
    int        count;
    ByteReader r = Records(LUMP_MODELS, BSP_MODEL_SIZE, &count);
    // At least one is required because model 0 describes the world itself; the upper limit is the
    // size of mod_inline.
    if (count < 1 || count > MAX_MAP_MODELS)
        Mod_LoadError("Mod_LoadSubmodels: %s has %d models", loadmodel->name, count);
    auto *out = Alloc<mapmodel_s>(count);
    for (int i = 0; i < count; i++) {
        mapmodel_s *m = &out[i];
        for (int k = 0; k < 3; k++)
            m->mins[k] = r.F32() - 1;
        for (int k = 0; k < 3; k++)
            m->maxs[k] = r.F32() + 1;
        for (int k = 0; k < 3; k++)
            m->origin[k] = r.F32();
        m->headnode = r.I32();
        m->firstface = r.I32();
        m->numfaces = r.I32();
        if (!Finite(m->mins, 3) || !Finite(m->maxs, 3) || !Finite(m->origin, 3))
            Mod_LoadError("Mod_LoadSubmodels: model %d of %s is not a number", i, loadmodel->name);
        // The root must be a real node, so a negative leaf number is refused, and so is every map
        // without nodes.
        if (m->headnode < 0 || m->headnode >= loadmodel->numnodes)
            Mod_LoadError("Inline model %i has bad firstnode", i);
        if (m->firstface < 0 || m->numfaces < 0 || m->firstface > loadmodel->numsurfaces - m->numfaces)
            Mod_LoadError("Mod_LoadSubmodels: model %d of %s has bad faces", i, loadmodel->name);
    }
    loadmodel->submodels = out;
    loadmodel->numsubmodels = count;
}

}  // namespace

void RSW_Mod_LoadBrushModel(model_s *mod, const byte *buffer, int length)
{
    mod->type = MODKIND_BRUSH;
    // The world is always slot 0, and mod_inline holds the inline models of a single map.
    // RSW_R_BeginRegistration frees slot 0 before it registers a different map.
    if (mod != &mod_known[0])
        Mod_LoadError("Loaded a brush model after the world");
    ByteReader h(buffer, size_t(length));
    // The four identifying bytes were already matched by RSW_Mod_ForName.
    h.Skip(4);
    int version = h.I32();
    for (lump_s &l : lumps) {
        l.ofs = h.I32();
        l.len = h.I32();
    }
    // One test after the whole header covers all reads above, and must pass before the version or
    // a lump is used.
    if (!h.Ok())
        Mod_LoadError("Mod_LoadBrushModel: %s is too short for its header", mod->name);
    if (version != BSP_VERSION)
        Mod_LoadError("Mod_LoadBrushModel: %s has wrong version number (%i should be %i)", mod->name, version,
                      BSP_VERSION);
    // The subtraction cannot overflow since len is not negative. In a file of 1000 bytes, a lump
    // of 200 may start at 800 at the latest.
    for (int i = 0; i < HEADER_LUMPS; i++)
        if (lumps[i].ofs < 0 || lumps[i].len < 0 || lumps[i].ofs > length - lumps[i].len)
            Mod_LoadError("Mod_LoadBrushModel: lump %d of %s lies outside the file", i, mod->name);
    mod_base = buffer;

    // The order is fixed by what each loader checks against: edges need vertices, faces need
    // surfedges, light, planes and texture infos, leaf faces need faces, leaves need leaf faces
    // and clusters, nodes need leaves, and submodels need nodes.
    LoadVertexes();
    LoadEdges();
    LoadSurfedges();
    LoadLighting();
    LoadPlanes();
    LoadTexinfo();
    LoadFaces();
    LoadMarksurfaces();
    LoadVisibility();
    LoadLeafs();
    LoadNodes();
    LoadSubmodels();
    // Runs once the map's own arrays are complete, and before the copies below, so that they carry
    // whatever it sets in the model.
    R_InitSkyBox(mod);

    // Each inline model is a shallow copy sharing the world's arrays, with its own faces, root
    // node and bounds. The hunk still belongs to mod_known[0]: freeing that slot leaves these
    // copies pointing at released memory.
    for (int i = 0; i < mod->numsubmodels; i++) {
        const mapmodel_s *bm = &mod->submodels[i];
        model_s          *m = &mod_inline[i];
        *m = *mod;
        m->firstmodelsurface = bm->firstface;
        m->nummodelsurfaces = bm->numfaces;
        m->firstnode = bm->headnode;
        for (int k = 0; k < 3; k++) {
            m->mins[k] = bm->mins[k];
            m->maxs[k] = bm->maxs[k];
        }
        // Model 0 is the world, so its root, faces and bounds go back into the slot that
        // RSW_Mod_ForName returns.
        if (i == 0)
            *mod = *m;
    }
}

mapleaf_s *RSW_Mod_PointInLeaf(const vec3_t p, model_s *model)
{
    if (!model || !model->nodes)
        R_Error(ERR_DROP, "Mod_PointInLeaf: bad model");
    // Starts at the model's own root, so an inline model is searched in its own part of the tree.
    mapnode_s *node = &model->nodes[model->firstnode];
    while (node->contents == -1) {
        const mapplane_s *plane = node->plane;
        float             d = DotProduct(p, plane->normal) - plane->dist;
        // A point exactly on the plane goes to the second child. For a plane facing up at 64, a
        // height of 65 gives d = 1 and the first child, while 64 gives 0 and the second.
        node = d > 0 ? node->children[0] : node->children[1];
    }
    return reinterpret_cast<mapleaf_s *>(node);
}

// A zero byte and its count stand for that many zero bytes; runs are cut
// at the row's end, and input that ends early leaves the rest visible.
static byte *DecompressVis(const byte *in, const byte *end, const model_s *model)
{
    // One buffer serves all calls: the next call overwrites the result, so a caller that needs two
    // rows must copy the first.
    static byte decompressed[MAX_MAP_CLUSTER_BYTES];
    // One bit per cluster, rounded up to whole bytes: 100 clusters take 13.
    int         row = (model->numclusters + 7) >> 3;
    byte       *out = decompressed;
    if (!in) {
        std::memset(out, 0xFF, size_t(row));
        return decompressed;
    }
    while (out < decompressed + row) {
        // Guards a damaged set, whose start alone was checked at load. Showing too much is
        // preferred to hiding parts of the world.
        if (in >= end) {
            std::memset(out, 0xFF, size_t(decompressed + row - out));
            break;
        }
        if (*in) {
            *out++ = *in++;
            continue;
        }
        // The bytes 5, 0, 3, 7 unpack to 5, 0, 0, 0, 7. A zero as the very last byte has no count
        // and is taken as 0; the input then lies past its end and the test above fills the rest.
        int c = in + 1 < end ? in[1] : 0;
        in += 2;
        if (c > decompressed + row - out)
            c = int(decompressed + row - out);
        std::memset(out, 0, size_t(c));
        out += c;
    }
    return decompressed;
}

byte *RSW_Mod_DecompressVis(const byte *in, model_s *model)
{
    // Without visibility data the end equals the start, so no input byte is read.
    return DecompressVis(in, model->visdata ? model->visdata + model->vissize : in, model);
}

byte *RSW_Mod_ClusterPVS(int cluster, model_s *model)
{
    // Also covers cluster -1, as stored for leaves without one. Either result is shared static
    // memory, which the caller must neither free nor change.
    if (cluster < 0 || cluster >= model->numclusters || !model->visdata)
        return R_NoVis();
    return RSW_Mod_DecompressVis(model->visdata + model->vis_offsets[cluster * 2], model);
}
