// The flexible model loader: walks a ".fm" file's blocks and fills an
// fmodel_s. The file comes from outside: every count is held to the model
// limits, every size to its count, every index to what it indexes and every
// float to a finite range, so the interpolation and drawing that follow can
// trust the model.
#include "r_fm_local.h"
#include "r_local.h"  // the import table the loader prints through

#include "qcommon/bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <strings.h>

namespace {

// Coordinates beyond this are damage, not models; it also keeps every later
// float-to-integer step in range.
constexpr float kMaxCoord = 65536.0f;

// State the block loaders of one load share: the model being filled, the error text and the last
// known skin picture size. Loaders run in file order, so each sees only what earlier blocks left
// here.
struct fmload_s {
    const char   *name;
    fmodel_s     &m;
    std::string  &error;
    fmskinsize_fn skin_size;
    void         *context;
    int           pic_width = 0;  // the last skin's picture, 0 when unknown
    int           pic_height = 0;
    bool          have_header = false;
};

// Stores the message and returns false, so a loader can refuse the file in one return statement.
// Text beyond the buffer is cut off.
bool Fail(fmload_s &l, const char *fmt, ...) PRINTF_LIKE(2, 3);
bool Fail(fmload_s &l, const char *fmt, ...)
{
    char    text[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    l.error = text;
    return false;
}

bool BadSize(fmload_s &l, const char *block, int size, long want)
{
    return Fail(l, "model %s has a %s block of %d bytes where %ld belong", l.name, block, size, want);
}

// Refuses NaN, infinities and magnitudes from 65536 upwards; 65536 itself fails.
bool Finite(float f) { return std::isfinite(f) && std::fabs(f) < kMaxCoord; }

// All three floats are read even after a bad one, so the reader moves on by a whole vector
// whatever the result.
bool ReadVec(ByteReader &r, vec3_t v)
{
    bool ok = true;
    for (int i = 0; i < 3; i++) {
        v[i] = r.F32();
        ok = ok && Finite(v[i]);
    }
    return ok;
}

// Fills in the counts that later loaders size their blocks by, and bounds them before anything is
// allocated from them. A failure part way leaves a half-filled model, which FM_LoadModel clears.
bool LoadHeader(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_HEADER_VERSION)
        return Fail(l, "invalid HEADER version for block %s: %d != %d\n", FM_BLOCK_HEADER, FM_HEADER_VERSION, version);
    if (l.have_header)
        return Fail(l, "model %s has a second header", l.name);
    if (size != FM_HEADER_SIZE)
        return BadSize(l, FM_BLOCK_HEADER, size, FM_HEADER_SIZE);
    // The order here is the order of the integers in the file; moving an entry would put counts
    // into the wrong fields.
    int *fields[] = {&m.skinwidth, &m.skinheight, &m.framesize,  &m.num_skins,  &m.num_xyz,
                     &m.num_st,    &m.num_tris,   &m.num_glcmds, &m.num_frames, &m.num_mesh_nodes};
    for (int *f : fields)
        *f = r.I32();
    l.have_header = true;
    if (m.skinheight > MAX_FM_SKIN_HEIGHT)
        return Fail(l, "model %s has a skin taller than %d", l.name, MAX_FM_SKIN_HEIGHT);
    if (m.skinwidth < 0 || m.skinheight < 0)
        return Fail(l, "model %s has a skin of negative size", l.name);
    if (m.num_xyz <= 0)
        return Fail(l, "model %s has no vertices", l.name);
    if (m.num_xyz > MAX_FM_VERTS)
        return Fail(l, "model %s has too many vertices", l.name);
    if (m.num_st <= 0)
        return Fail(l, "model %s has no st vertices", l.name);
    if (m.num_st > MAX_FM_ST)
        return Fail(l, "model %s has too many st vertices", l.name);
    if (m.num_tris <= 0)
        return Fail(l, "model %s has no triangles", l.name);
    if (m.num_tris > MAX_FM_TRIANGLES)
        return Fail(l, "model %s has too many triangles", l.name);
    if (m.num_frames <= 0)
        return Fail(l, "model %s has no frames", l.name);
    if (m.num_frames > MAX_FM_FRAMES)
        return Fail(l, "model %s has too many frames", l.name);
    if (m.num_skins < 0 || m.num_skins > MAX_FM_SKINS)
        return Fail(l, "model %s has %d skins (at most %d)", l.name, m.num_skins, MAX_FM_SKINS);
    if (m.num_mesh_nodes < 0 || m.num_mesh_nodes > MAX_FM_MESH_NODES)
        return Fail(l, "model %s has %d mesh nodes (at most %d)", l.name, m.num_mesh_nodes, MAX_FM_MESH_NODES);
    // LoadFrames checks its block by framesize but reads by vertex count, so the two must agree
    // exactly.
    if (m.framesize != FM_FRAME_HEADER_SIZE + FM_FRAME_VERT_SIZE * m.num_xyz)
        return Fail(l, "model %s has a frame size of %d for %d vertices", l.name, m.framesize, m.num_xyz);
    // The stride stays at the stored vertices per frame, while LoadReferences may lower num_xyz to
    // the drawn ones. Loaders that may run on either side of that block therefore check against
    // the stride.
    m.frame_stride = m.num_xyz;
    return true;
}

// A block of the wrong size is reported and passed over rather than refused; the model then loads
// without these names, and CheckComplete brings num_skins into line.
bool LoadSkin(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_SKIN_VERSION)
        return Fail(l, "invalid SKIN version for block %s: %d != %d\n", FM_BLOCK_SKIN, FM_SKIN_VERSION, version);
    if (size != m.num_skins * FM_SKIN_NAME_SIZE) {
        ri.VID_Printf(PRINT_ALL, "skin sizes do not match: %d != %d\n", size, m.num_skins * FM_SKIN_NAME_SIZE);
        return true;
    }
    m.skin_names.clear();
    for (int i = 0; i < m.num_skins; i++) {
        m.skin_names.emplace_back(r.Fixed(FM_SKIN_NAME_SIZE));
        int w = 0, h = 0;
        // The callback is optional, and a failed lookup keeps the size found before it, so the
        // last skin with a usable picture decides the scale for LoadST.
        if (l.skin_size && l.skin_size(m.skin_names.back().c_str(), &w, &h, l.context) && w > 0 && h > 0) {
            l.pic_width = w;
            l.pic_height = h;
        }
    }
    return true;
}

// Rescales texture positions from the header's skin size to the real picture's. The picture size
// comes from LoadSkin, so this happens only when the skin block stands before this one.
bool LoadST(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_ST_VERSION)
        return Fail(l, "invalid ST version for block %s: %d != %d\n", FM_BLOCK_ST, FM_ST_VERSION, version);
    if (size != m.num_st * FM_ST_SIZE)
        return BadSize(l, FM_BLOCK_ST, size, long(m.num_st) * FM_ST_SIZE);
    // A header skin of zero size gives no scale to rescale by: positions stay as stored.
    bool rescale = l.pic_width > 0 && m.skinwidth > 0 && m.skinheight > 0;
    m.st.resize(size_t(m.num_st));
    for (auto &st : m.st) {
        int s = r.I16(), t = r.I16();
        if (rescale) {
            // Multiplying before dividing keeps the precision: s = 100 on a header width of 256
            // with a picture 128 wide gives 12800 / 256 = 50.
            s = s * l.pic_width / m.skinwidth;
            t = t * l.pic_height / m.skinheight;
        }
        // A picture larger than the header's skin can push a position beyond a short: 20000
        // doubled to 40000 is held at 32767 instead of wrapping negative.
        st.s = short(std::clamp(s, -32768, 32767));
        st.t = short(std::clamp(t, -32768, 32767));
    }
    return true;
}

bool LoadTris(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_TRIS_VERSION)
        return Fail(l, "invalid TRIS version for block %s: %d != %d\n", FM_BLOCK_TRIS, FM_TRIS_VERSION, version);
    if (size != m.num_tris * FM_TRIANGLE_SIZE)
        return BadSize(l, FM_BLOCK_TRIS, size, long(m.num_tris) * FM_TRIANGLE_SIZE);
    m.tris.resize(size_t(m.num_tris));
    for (int t = 0; t < m.num_tris; t++) {
        fmtriangle_s &tri = m.tris[size_t(t)];
        for (short &v : tri.verts)
            v = short(r.I16());
        for (short &s : tri.st)
            s = short(r.I16());
        for (int k = 0; k < 3; k++) {
            // Vertex indexes are held to the drawn count once every block is in.
            if (tri.verts[k] < 0 || tri.verts[k] >= m.frame_stride)
                return Fail(l, "model %s has triangle %d with vertex %d", l.name, t, tri.verts[k]);
            // The st count does not change after the header, so this check is final, unlike the
            // vertex one.
            if (tri.st[k] < 0 || tri.st[k] >= m.num_st)
                return Fail(l, "model %s has triangle %d with st vertex %d", l.name, t, tri.st[k]);
        }
    }
    return true;
}

// Vertices of all frames go into one flat array, frame f starting at f * frame_stride, reference
// vertices included.
bool LoadFrames(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_FRAMES_VERSION)
        return Fail(l, "invalid FRAMES version for block %s: %d != %d\n", FM_BLOCK_FRAMES, FM_FRAMES_VERSION, version);
    if (long(size) != long(m.num_frames) * m.framesize)
        return BadSize(l, FM_BLOCK_FRAMES, size, long(m.num_frames) * m.framesize);
    m.frames.resize(size_t(m.num_frames));
    m.frame_verts.resize(size_t(m.num_frames) * size_t(m.frame_stride));
    // Runs on through all frames without being reset, which works because each frame holds exactly
    // frame_stride vertices.
    fmvert_s *v = m.frame_verts.data();
    for (int f = 0; f < m.num_frames; f++) {
        fmframe_s &fr = m.frames[size_t(f)];
        if (!ReadVec(r, fr.scale) || !ReadVec(r, fr.translate))
            return Fail(l, "model %s has frame %d out of range", l.name, f);
        std::string_view name = r.Fixed(FM_FRAME_NAME_SIZE);
        // Copying from a string_view writes no terminator, so the next line adds it at the name's
        // length.
        name.copy(fr.name, FM_FRAME_NAME_SIZE);
        fr.name[name.size()] = 0;
        for (int i = 0; i < m.frame_stride; i++, v++) {
            for (auto &c : v->v)
                c = uint8_t(r.U8());
            v->normal = uint8_t(r.U8());
        }
    }
    return true;
}

// Accepts the block without reading it. Its table entry keeps LoadBlocks from reporting it as
// unknown.
bool LoadGLCmds(fmload_s &, int, int, ByteReader) { return true; }

// Turns each node's triangle bit mask into a list of triangle indexes and keeps its vertex mask as
// stored. Bits past num_tris are ignored, so the lists name only triangles the header counts.
bool LoadMeshNodes(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_MESH_VERSION)
        return Fail(l, "invalid MESH version for block %s: %d != %d\n", FM_BLOCK_MESH, FM_MESH_VERSION, version);
    if (size != m.num_mesh_nodes * FM_MESH_NODE_SIZE)
        return BadSize(l, FM_BLOCK_MESH, size, long(m.num_mesh_nodes) * FM_MESH_NODE_SIZE);
    m.mesh_nodes.resize(size_t(m.num_mesh_nodes));
    for (auto &node : m.mesh_nodes) {
        std::span<const uint8_t> tris = r.Bytes(FM_MESH_MASK_SIZE);
        std::span<const uint8_t> verts = r.Bytes(FM_MESH_MASK_SIZE);
        node.tris.clear();
        // Bit t & 7 of byte t >> 3 stands for triangle t: triangle 10 is bit 2 of byte 1.
        for (int t = 0; t < m.num_tris && t < MAX_FM_MESH_TRIS; t++)
            if (tris[size_t(t >> 3)] & (1 << (t & 7)))
                node.tris.push_back(short(t));
        std::copy(verts.begin(), verts.end(), node.vert_mask);
        node.first_glcmd = short(r.I16());
        node.num_glcmds = short(r.I16());
    }
    return true;
}

// Keeps the raw bytes and drops any full frames loaded so far. Unless compressed groups or a later
// frames block supply frame data, CheckComplete then refuses the model.
bool LoadShortFrames(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_SHORTFRAMES_VERSION)
        return Fail(l, "invalid SHORTFRAMES version for block %s: %d != %d\n", FM_BLOCK_SHORTFRAMES,
                    FM_SHORTFRAMES_VERSION, version);
    if (size != m.num_frames * FM_SHORT_FRAME_SIZE)
        return BadSize(l, FM_BLOCK_SHORTFRAMES, size, long(m.num_frames) * FM_SHORT_FRAME_SIZE);
    std::span<const uint8_t> b = r.Bytes(size_t(size));
    m.short_frames.assign(b.begin(), b.end());
    m.frames.clear();
    m.frame_verts.clear();
    return true;
}

// One byte for each stored vertex, shared by all frames. The size is compared with the stride
// because a references block may already have lowered num_xyz.
bool LoadNormals(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_NORMAL_VERSION)
        return Fail(l, "invalid NORMAL version for block %s: %d != %d\n", FM_BLOCK_NORMALS, FM_NORMAL_VERSION, version);
    if (size != m.frame_stride)
        return BadSize(l, FM_BLOCK_NORMALS, size, m.frame_stride);
    std::span<const uint8_t> b = r.Bytes(size_t(size));
    m.normals.assign(b.begin(), b.end());
    return true;
}

// Reads a group number for each frame, then the groups themselves: components, weights, base and
// the ranges that scale them. The size argument is not used; the reader's own end bounds each
// step.
bool LoadComp(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_COMP_VERSION)
        return Fail(l, "invalid COMP version for block %s: %d != %d\n", FM_BLOCK_COMP, FM_COMP_VERSION, version);
    int groups = r.I32();
    if (!r.Ok() || groups <= 0 || groups > m.num_frames)
        return Fail(l, "model %s has %d compressed frame groups", l.name, groups);
    m.frame_groups.resize(size_t(m.num_frames));
    for (int &g : m.frame_groups) {
        g = r.I32();
        if (g < 0 || g >= groups)
            return Fail(l, "model %s puts a frame in compressed group %d of %d", l.name, g, groups);
    }
    const int points = m.frame_stride;
    m.comp_groups.resize(size_t(groups));
    for (int gi = 0; gi < groups; gi++) {
        fmcompgroup_s &g = m.comp_groups[size_t(gi)];
        g.first_frame = r.I32();
        g.num_frames = r.I32();
        g.num_components = r.I32();
        g.num_points = points;
        // The frame count is compared with what is left after first_frame, not added to it, so a
        // huge value cannot overflow. Of 200 frames, a group starting at 150 may hold at most 50.
        // The bound also keeps the sum in the final loop in range.
        if (!r.Ok() || g.first_frame < 0 || g.num_frames <= 0 || g.first_frame >= m.num_frames ||
            g.num_frames > m.num_frames - g.first_frame || g.num_components < 0 || g.num_components > MAX_FM_COMPONENTS)
            return Fail(l, "model %s has a bad compressed group %d", l.name, gi);
        const size_t c = size_t(g.num_components);
        // Adds up the rest of the group before anything is allocated: component bytes, weights,
        // base, three floats per component and four vectors. With 2 components, 100 points and 10
        // frames that is 600 + 20 + 300 + 24 + 48 = 992 bytes.
        if (r.Left() < c * 3 * size_t(points) + size_t(g.num_frames) * c + size_t(points) * 3 + c * 12 + 48)
            return Fail(l, "model %s has compressed group %d running past its block", l.name, gi);
        auto comps = r.Bytes(c * 3 * size_t(points));
        g.components.assign(comps.begin(), comps.end());
        auto weights = r.Bytes(size_t(g.num_frames) * c);
        g.weights.assign(weights.begin(), weights.end());
        auto base = r.Bytes(size_t(points) * 3);
        g.base.assign(base.begin(), base.end());
        g.weight_scale.resize(c);
        g.weight_offset.resize(c);
        // Working room of one float per component, not data from the file.
        g.scratch.assign(c, 0.0f);
        bool ok = true;
        // The read stands before the && so that it still happens after a bad value; otherwise the
        // reader would fall out of step with the fields behind it.
        for (float &f : g.weight_scale)
            ok = Finite(f = r.F32()) && ok;
        for (float &f : g.weight_offset)
            ok = Finite(f = r.F32()) && ok;
        // Passes over the third float per component, which is counted in the size check but not
        // kept.
        r.Skip(c * 4);
        ok = ReadVec(r, g.translate) && ok;
        ok = ReadVec(r, g.scale) && ok;
        ok = ReadVec(r, g.bmin) && ok;
        ok = ReadVec(r, g.bmax) && ok;
        if (!ok)
            return Fail(l, "model %s has compressed group %d out of range", l.name, gi);
    }
    // A group has weights only for its own run of frames, so a frame must lie inside the group it
    // names: one starting at 10 with 5 frames takes frames 10 to 14. This waits until all groups
    // are read, because the frame table comes before them.
    for (int f = 0; f < m.num_frames; f++) {
        const fmcompgroup_s &g = m.comp_groups[size_t(m.frame_groups[size_t(f)])];
        if (f < g.first_frame || f >= g.first_frame + g.num_frames)
            return Fail(l, "model %s puts frame %d in a compressed group that does not hold it", l.name, f);
    }
    return true;
}

// Reads the cluster sizes, the vertex list and optional joint placements, and claims the shared
// clusters last. A refusal before that point has none to give back, and none can follow it. An
// unfamiliar version only costs the model its skeleton.
bool LoadSkeleton(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_SKELETON_VERSION) {
        ri.VID_Printf(PRINT_ALL, "invalid SKELETON version for block %s: %d != %d\n", FM_BLOCK_SKELETON,
                      FM_SKELETON_VERSION, version);
        return true;
    }
    // A second skeleton would overwrite root_cluster, and the first one's clusters could no longer
    // be released.
    if (m.skeleton_kind != -1)
        return Fail(l, "model %s has a second skeleton", l.name);
    int kind = r.I32();
    int k = r.I32();
    if (!r.Ok() || kind < 0 || kind >= FM_NUM_SKELETON_KINDS)
        return Fail(l, "model %s has an unknown skeleton kind %d", l.name, kind);
    // The kind was bounded just above because it indexes this table. Matching it also fixes k,
    // which sizes every loop below.
    if (k != FM_SKELETON_JOINTS[kind])
        return Fail(l, "model %s has %d clusters for a skeleton of %d joints", l.name, k, FM_SKELETON_JOINTS[kind]);
    int adds[MAX_FM_JOINTS] = {};
    int total = 0;
    // The file stores the last cluster first, and each number is only what that cluster adds to
    // the ones after it.
    for (int c = k - 1; c >= 0; c--) {
        adds[c] = r.I32();
        if (adds[c] < 0 || adds[c] > m.frame_stride)
            return Fail(l, "model %s has cluster %d of %d vertices", l.name, c, adds[c]);
        total += adds[c];
    }
    if (!r.Ok() || size_t(total) * 4 > r.Left())
        return Fail(l, "model %s has cluster vertices running past the skeleton block", l.name);
    m.cluster_verts.resize(size_t(total));
    for (int &v : m.cluster_verts) {
        v = r.I32();
        if (v < 0 || v >= m.frame_stride)
            return Fail(l, "model %s has cluster vertex %d", l.name, v);
    }
    // Cluster c lists what clusters k-1 .. c add: a prefix of the list.
    int counts[MAX_FM_JOINTS] = {};
    // If clusters 0, 1 and 2 add 2, 3 and 5 vertices, their counts become 10, 8 and 5, so cluster
    // 0 covers the whole list.
    for (int c = k - 1, sum = 0; c >= 0; c--)
        counts[c] = sum += adds[c];
    // Repeated vertices are reported, not refused. The marks start afresh for each cluster, so a
    // repeat inside a short prefix is reported again for every longer one.
    for (int c = 0; c < k; c++) {
        std::vector<bool> seen(size_t(m.frame_stride));
        for (int i = 0; i < counts[c]; i++) {
            int v = m.cluster_verts[size_t(i)];
            if (seen[size_t(v)])
                ri.VID_Printf(PRINT_ALL, "Warning duplicate vertex:  %d\n", v);
            seen[size_t(v)] = true;
        }
    }
    int flag = r.I32();
    if (!r.Ok())
        return Fail(l, "model %s has a skeleton block cut short", l.name);
    // A nonzero flag means that placements for every joint of every frame follow.
    if (flag) {
        if (r.Left() < size_t(m.num_frames) * size_t(k) * FM_PLACEMENT_FLOATS * 4)
            return Fail(l, "model %s has joint placements running past the skeleton block", l.name);
        // Both stores get their full size before the frames take pointers into them; growing
        // either one later would leave those pointers dangling. With k = 3, frame 2 starts at
        // entry 6.
        m.joint_store.assign(size_t(m.num_frames) * size_t(k), fmjoint_s{});
        m.node_store.assign(size_t(m.num_frames) * size_t(k), jointnode_s{});
        m.frame_joints.resize(size_t(m.num_frames));
        for (int f = 0; f < m.num_frames; f++) {
            fmskeleton_s &s = m.frame_joints[size_t(f)];
            s.joints = &m.joint_store[size_t(f) * size_t(k)];
            s.nodes = &m.node_store[size_t(f) * size_t(k)];
            CreateSkeletonInPlace(kind, &s);
            for (int j = 0; j < k; j++) {
                fmjoint_s &joint = s.joints[j];
                if (!ReadVec(r, joint.origin) || !ReadVec(r, joint.direction) || !ReadVec(r, joint.up))
                    return Fail(l, "model %s has a joint placement out of range", l.name);
                VectorCopy(joint.origin, joint.current_origin);
                VectorCopy(joint.direction, joint.direction_point);
                VectorCopy(joint.up, joint.up_point);
            }
        }
    }
    int first = CreateSkeleton(kind);
    // frame_joints is emptied and skeleton_kind stays -1, so FM_FreeModel will not try to release
    // clusters this model never got.
    if (first < 0) {
        // Out of clusters: the model draws without bending.
        ri.VID_Printf(PRINT_ALL, "model %s: no free skeletal clusters\n", l.name);
        m.frame_joints.clear();
        return true;
    }
    m.skeleton_kind = kind;
    m.root_cluster = first;
    // The clusters share one list and differ only in how much of it they count. They point into
    // the model's own vector, which must therefore stay unchanged until they are released.
    for (int c = 0; c < k; c++) {
        SkeletalClusters[first + c].num_verts = counts[c];
        SkeletalClusters[first + c].verts = m.cluster_verts.data();
    }
    return true;
}

// Reference points come in two forms: with a zero flag they are taken from the last vertices of
// each frame, otherwise they are floats in this block. Only the first form lowers num_xyz.
bool LoadReferences(fmload_s &l, int version, int size, ByteReader r)
{
    fmodel_s &m = l.m;
    if (version != FM_REFERENCES_VERSION) {
        ri.VID_Printf(PRINT_ALL, "invalid REFERENCES version for block %s: %d != %d\n", FM_BLOCK_REFERENCES,
                      FM_REFERENCES_VERSION, version);
        return true;
    }
    // A second block could take vertices away from num_xyz twice.
    if (m.reference_kind != -1)
        return Fail(l, "model %s has a second references block", l.name);
    int kind = r.I32();
    int flag = r.I32();
    if (!r.Ok() || kind < 0 || kind >= FM_NUM_REFERENCE_KINDS)
        return Fail(l, "model %s has an unknown reference kind %d", l.name, kind);
    const int points = FM_REFERENCE_POINTS[kind];
    m.references.assign(size_t(m.num_frames) * size_t(points), refpoint_s{});
    if (!flag) {
        // Each point uses three vertices, for origin, direction and up, and at least one must
        // remain to draw. With 106 vertices and 2 points, 100 stay drawn and 100 to 105 hold the
        // points.
        if (m.num_xyz <= 3 * points)
            return Fail(l, "model %s has too few vertices for its reference points", l.name);
        m.num_xyz -= 3 * points;
        // The points are the frame's last vertices, kept in its byte units.
        if (!m.frames.empty()) {
            // FrameVerts(f) + num_xyz, already lowered, is the first reference vertex. If no full
            // frames are held when this block is read, the loop does not run and the points keep
            // the values assigned above.
            for (int f = 0; f < m.num_frames; f++) {
                const fmvert_s *v = m.FrameVerts(f) + m.num_xyz;
                for (int p = 0; p < points; p++, v += 3) {
                    refpoint_s &rp = m.references[size_t(f) * size_t(points) + size_t(p)];
                    for (int i = 0; i < 3; i++) {
                        rp.origin[i] = v[0].v[i];
                        rp.direction[i] = v[1].v[i];
                        rp.up[i] = v[2].v[i];
                    }
                }
            }
        }
    } else {
        if (r.Left() < m.references.size() * FM_PLACEMENT_FLOATS * 4)
            return Fail(l, "model %s has reference points running past their block", l.name);
        for (auto &rp : m.references)
            if (!ReadVec(r, rp.origin) || !ReadVec(r, rp.direction) || !ReadVec(r, rp.up))
                return Fail(l, "model %s has a reference point out of range", l.name);
    }
    m.reference_kind = kind;
    return true;
}

using fmloader_fn = bool (*)(fmload_s &, int version, int size, ByteReader data);

// Ties a block name to its loader; a null name ends the table.
struct fmblock_s {
    const char *name;
    fmloader_fn load;
};

const fmblock_s RSW_fmblocks[] = {
    {FM_BLOCK_HEADER, LoadHeader},
    {FM_BLOCK_SKIN, LoadSkin},
    {FM_BLOCK_ST, LoadST},
    {FM_BLOCK_TRIS, LoadTris},
    {FM_BLOCK_FRAMES, LoadFrames},
    {FM_BLOCK_GLCMDS, LoadGLCmds},
    {FM_BLOCK_MESH, LoadMeshNodes},
    {FM_BLOCK_SHORTFRAMES, LoadShortFrames},
    {FM_BLOCK_NORMALS, LoadNormals},
    {FM_BLOCK_COMP, LoadComp},
    {FM_BLOCK_SKELETON, LoadSkeleton},
    {FM_BLOCK_REFERENCES, LoadReferences},
    {nullptr, nullptr},
};

// What no single block can tell: the blocks the drawing needs, and indexes
// against the drawn vertex count once references have taken theirs.
bool CheckComplete(fmload_s &l)
{
    fmodel_s &m = l.m;
    if (m.st.empty())
        return Fail(l, "model %s has no st coord block", l.name);
    if (m.tris.empty())
        return Fail(l, "model %s has no tris block", l.name);
    // Either kind of frame data will do. Short frames alone do not count, since that loader clears
    // the full frames.
    if (m.frames.empty() && m.comp_groups.empty())
        return Fail(l, "model %s has no frame data", l.name);
    // LoadTris checked against the stride only: with 106 stored and 100 drawn vertices, index 103
    // passed there and is refused here. Negative indexes were already refused.
    for (const fmtriangle_s &t : m.tris)
        for (short v : t.verts)
            if (v >= m.num_xyz)
                return Fail(l, "model %s has a triangle on reference vertex %d", l.name, v);
    for (int v : m.cluster_verts)
        if (v >= m.num_xyz)
            return Fail(l, "model %s has a cluster on reference vertex %d", l.name, v);
    // The header's counts give way to what was really loaded, as either block may be absent and a
    // skin block of the wrong size is passed over.
    m.num_skins = int(m.skin_names.size());
    m.num_mesh_nodes = int(m.mesh_nodes.size());
    return true;
}

// Walks the file block by block: name, version, size, data. Each loader gets a reader over its own
// data only, and the outer reader has already moved past the block, so whatever a loader leaves
// unread does not shift the next one.
bool LoadBlocks(fmload_s &l, std::span<const uint8_t> file)
{
    ByteReader r(file);
    while (r.Left() > 0) {
        if (r.Left() < FM_BLOCK_HEADER_SIZE)
            return Fail(l, "model %s ends inside a block header", l.name);
        std::string name(r.Fixed(FM_BLOCK_NAME_SIZE));
        int         version = r.I32();
        int         size = r.I32();
        // The sign is tested first, because a negative size cast to size_t would become huge.
        if (size < 0 || size_t(size) > r.Left())
            return Fail(l, "model %s has block %s running past the end of the file", l.name, name.c_str());
        ByteReader data(file.subspan(r.Pos(), size_t(size)));
        r.Skip(size_t(size));
        const fmblock_s *b = RSW_fmblocks;
        while (b->name && strcasecmp(b->name, name.c_str()) != 0)
            b++;
        if (!b->name) {
            // An unknown block is reported and skipped, even in front of the header.
            ri.VID_Printf(PRINT_ALL, "unknown block %s\n", name.c_str());
            continue;
        }
        // The other loaders take their expected sizes and index limits from the header's counts,
        // so it has to come before them.
        if (!l.have_header && b->load != LoadHeader)
            return Fail(l, "model %s does not begin with a header", l.name);
        if (!b->load(l, version, size, data))
            return false;
    }
    // Reached by a file with no bytes or with nothing but unknown blocks.
    if (!l.have_header)
        return Fail(l, "model %s is empty", l.name);
    return CheckComplete(l);
}

}  // namespace

// Clears the model, fills it from the file, and on failure leaves it empty with the reason in
// error. An exception from skin_size passes straight through with the model partly filled, so a
// caller whose callback can throw must call FM_FreeModel itself.
bool FM_LoadModel(const char *name, std::span<const uint8_t> file, fmodel_s &model, std::string &error,
                  fmskinsize_fn skin_size, void *context)
{
    FM_FreeModel(model);
    model.name = name;
    fmload_s l{name, model, error, skin_size, context};
    if (LoadBlocks(l, file))
        return true;
    // A version error names the block rather than the file; say which file.
    if (l.error.find(name) == std::string::npos) {
        // The version messages end in a newline, which is removed before the text becomes part of
        // the longer message.
        while (!l.error.empty() && l.error.back() == '\n')
            l.error.pop_back();
        l.error = std::string("model ") + name + ": " + l.error;
    }
    FM_FreeModel(model);
    return false;
}

// Gives the shared clusters back while the vertex list they point to still exists, then resets
// every field. The reset also returns skeleton_kind to -1, so a second call releases nothing
// twice.
void FM_FreeModel(fmodel_s &model)
{
    if (model.skeleton_kind != -1)
        FreeSkeletalClusters(model.root_cluster, model.skeleton_kind);
    model = fmodel_s{};
}

// The same load for callers that want a failure raised as an error instead of returned. The model
// is already empty by then, and the message goes through "%s" because names from the file may
// contain percent signs.
void RSW_Mod_LoadFlexModel(const char *name, std::span<const uint8_t> file, fmodel_s &model, fmskinsize_fn skin_size,
                           void *context)
{
    std::string error;
    if (!FM_LoadModel(name, file, model, error, skin_size, context))
        ri.VID_Error(ERR_DROP, "%s", error.c_str());
}
