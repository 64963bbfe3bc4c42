// The flexible model writer: a FlexModel's blocks, field by field, in the
// layout the renderer's loader reads (qcommon/qfiles_fm.h). Frames are
// quantised to bytes per frame; joint placements are stored in the same
// byte units so that they blend with the frame's scale and offset.
#include "bytes.h"
#include "forge.h"
#include "qcommon/qfiles_fm.h"

#include <algorithm>
#include <cmath>

namespace forge {

namespace {

// Serialises a FlexModel as a run of named, versioned, length-prefixed blocks. WriteFlexModel
// first has Check vet the whole model, since the later steps index vertices, triangles and joints
// without testing them again. It then fills one scratch buffer a block and hands it to Block,
// which appends it to the output. The scale and offset of each frame are worked out once and
// shared by the frame's vertices and its joint placements, so both stay in the same units.
bool Fail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return false;
}

// The length field is taken from data, so the payload has to be complete before the call.
void Block(ByteWriter &w, const char *name, int version, const Bytes &data)
{
    w.Fixed(name, FM_BLOCK_NAME_SIZE);
    w.I32(version);
    w.I32(int32_t(data.size()));
    w.Raw(data.data(), data.size());
}

// A stored value u stands for u * scale + translate on each axis; Unit is the inverse. With an
// axis running from -10 to 41, scale is 51 / 255 = 0.2 and translate -10, so position 0 becomes
// 50.
struct Quant {
    Vec3f scale, translate;

    float   Unit(float p, int c) const { return (p - translate[size_t(c)]) / scale[size_t(c)]; }
    // The clamp comes before the narrowing, so a result rounded just past either end sticks at 0
    // or 255 instead of wrapping round.
    uint8_t Byte(float p, int c) const { return uint8_t(std::clamp(std::lround(Unit(p, c)), 0L, 255L)); }
};

// Needs at least one vertex, which Check ensures. Reference points are vertices too, so a distant
// one widens the box and coarsens the steps for the whole frame.
Quant FrameQuant(const FmFrame &f)
{
    Vec3f lo = f.verts[0], hi = f.verts[0];
    for (const Vec3f &v : f.verts)
        for (size_t c = 0; c < 3; c++) {
            lo[c] = std::min(lo[c], v[c]);
            hi[c] = std::max(hi[c], v[c]);
        }
    Quant q;
    for (size_t c = 0; c < 3; c++) {
        q.translate[c] = lo[c];
        // The lower limit keeps a flat axis from getting scale 0, by which Unit would divide. A
        // thin axis then uses part of the byte range: an extent of 0.2 reaches only 51.
        q.scale[c] = std::max((hi[c] - lo[c]) / 255.0f, 1.0f / 255.0f);
    }
    return q;
}

// Normal index of every vertex: the area-weighted face normals around it,
// outward for faces wound as the drawer wants them.
std::vector<uint8_t> NormalIndexes(const FlexModel &m, const FmFrame &f)
{
    static float table[FM_NUM_VERTEX_NORMALS][3];
    static bool  built = false;
    if (!built) {
        FM_BuildVertexNormals(table);
        built = true;
    }
    std::vector<Vec3f> sum(f.verts.size(), Vec3f{0, 0, 0});
    for (const FmTriangle &t : m.tris) {
        const Vec3f &a = f.verts[size_t(t.verts[0])], &b = f.verts[size_t(t.verts[1])],
                    &c = f.verts[size_t(t.verts[2])];
        Vec3f e1 = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2 = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Front faces have (b - a) x (c - a) pointing inward.
        Vec3f n = {-(e1[1] * e2[2] - e1[2] * e2[1]), -(e1[2] * e2[0] - e1[0] * e2[2]),
                   -(e1[0] * e2[1] - e1[1] * e2[0])};
        // n is left unnormalised: its length is twice the triangle's area, and that is what gives
        // larger faces more weight in the sum.
        for (int k = 0; k < 3; k++)
            for (size_t c2 = 0; c2 < 3; c2++)
                sum[size_t(t.verts[size_t(k)])][c2] += n[c2];
    }
    std::vector<uint8_t> out(f.verts.size());
    for (size_t i = 0; i < sum.size(); i++) {
        float len = std::sqrt(sum[i][0] * sum[i][0] + sum[i][1] * sum[i][1] + sum[i][2] * sum[i][2]);
        // A vertex in no triangle, such as a reference point, or one whose faces cancel out has no
        // direction; it keeps index 0.
        if (len == 0)
            continue;
        float dir[3] = {sum[i][0] / len, sum[i][1] / len, sum[i][2] / len};
        out[i] = uint8_t(FM_NearestNormal(table, dir));
    }
    return out;
}

// Returns an empty string for a model that can be written, else the reason for the first rule
// broken.
std::string Check(const FlexModel &m)
{
    if (m.frames.empty())
        return "a model needs frames";
    const size_t verts = m.frames[0].verts.size();
    const int    refs = m.reference_kind >= 0 ? 3 * FM_REFERENCE_POINTS[m.reference_kind] : 0;
    if (m.reference_kind >= FM_NUM_REFERENCE_KINDS)
        return "unknown reference kind";
    // At least one vertex must remain besides the reference points, which also keeps verts - refs
    // below from wrapping. A kind with 7 points takes 21 vertices, so such a model needs 22.
    if (verts <= size_t(refs) || verts > size_t(MAX_FM_VERTS))
        return "a model needs 1 to 2048 vertices";
    for (const FmFrame &f : m.frames)
        if (f.verts.size() != verts)
            return "frame " + f.name + " has another vertex count";
    if (m.frames.size() > size_t(MAX_FM_FRAMES))
        return "too many frames";
    if (m.st.empty() || m.st.size() > size_t(MAX_FM_ST))
        return "a model needs 1 to 8192 texture positions";
    if (m.tris.empty() || m.tris.size() > size_t(MAX_FM_TRIANGLES))
        return "a model needs 1 to 4096 triangles";
    // The vertex limit leaves out the reference points at the end of the frame: no triangle may
    // use them.
    for (const FmTriangle &t : m.tris)
        for (int k = 0; k < 3; k++)
            if (t.verts[size_t(k)] < 0 || size_t(t.verts[size_t(k)]) >= verts - size_t(refs) || t.st[size_t(k)] < 0 ||
                size_t(t.st[size_t(k)]) >= m.st.size())
                return "a triangle indexes outside the model";
    if (m.skins.size() > size_t(MAX_FM_SKINS))
        return "too many skins";
    if (m.skin_height > MAX_FM_SKIN_HEIGHT || m.skin_width <= 0 || m.skin_height <= 0)
        return "bad skin size";
    if (m.mesh_nodes.size() > size_t(MAX_FM_MESH_NODES))
        return "too many mesh nodes";
    // The second upper bound is separate from the triangle count, because a node stores its
    // triangles as bits in a mask of fixed size.
    for (const auto &node : m.mesh_nodes)
        for (int t : node)
            if (t < 0 || size_t(t) >= m.tris.size() || t >= MAX_FM_MESH_TRIS)
                return "a mesh node names a triangle outside the model";
    if (m.skeleton_kind >= 0) {
        if (m.skeleton_kind >= FM_NUM_SKELETON_KINDS)
            return "unknown skeleton kind";
        if (m.cluster_verts.size() != size_t(FM_SKELETON_JOINTS[m.skeleton_kind]))
            return "one cluster a joint";
        for (const auto &c : m.cluster_verts)
            for (int v : c)
                if (v < 0 || size_t(v) >= verts - size_t(refs))
                    return "a cluster names a vertex outside the model";
        // One flag in the file covers all frames, and joints[i] is scaled with the quantisation of
        // frame i, so a partial list cannot be expressed.
        if (!m.joints.empty() && m.joints.size() != m.frames.size())
            return "joint placements for every frame or none";
        for (const auto &f : m.joints)
            if (f.size() != m.cluster_verts.size())
                return "one joint placement a cluster";
    }
    return {};
}

}  // namespace

// A refused model leaves out untouched; an accepted one replaces whatever it held.
bool WriteFlexModel(const FlexModel &m, Bytes &out, std::string *error)
{
    std::string why = Check(m);
    if (!why.empty())
        return Fail(error, why);
    const int verts = int(m.frames[0].verts.size());
    const int frames = int(m.frames.size());
    out.clear();
    ByteWriter w(out);
    // Scratch buffer for one block's payload, filled through d. It must be cleared before each
    // further block, or the previous payload would be written again.
    Bytes      b;
    ByteWriter d(b);

    // The frame size is that of the uncompressed layout, even when the model is written
    // compressed.
    for (int v : {m.skin_width, m.skin_height, FM_FRAME_HEADER_SIZE + FM_FRAME_VERT_SIZE * verts, int(m.skins.size()),
                  verts, int(m.st.size()), int(m.tris.size()), 0, frames, int(m.mesh_nodes.size())})
        d.I32(v);
    Block(w, FM_BLOCK_HEADER, FM_HEADER_VERSION, b);

    b.clear();
    for (const std::string &s : m.skins)
        d.Fixed(s, FM_SKIN_NAME_SIZE);
    // Written even without skins, then with a length of 0.
    Block(w, FM_BLOCK_SKIN, FM_SKIN_VERSION, b);

    b.clear();
    for (const auto &st : m.st) {
        d.I16(st[0]);
        d.I16(st[1]);
    }
    Block(w, FM_BLOCK_ST, FM_ST_VERSION, b);

    b.clear();
    for (const FmTriangle &t : m.tris) {
        for (int v : t.verts)
            d.I16(v);
        for (int s : t.st)
            d.I16(s);
    }
    Block(w, FM_BLOCK_TRIS, FM_TRIS_VERSION, b);

    // Computed ahead of the layout choice because both frame layouts and the skeleton block need
    // it.
    std::vector<Quant> quant;
    for (const FmFrame &f : m.frames)
        quant.push_back(FrameQuant(f));

    b.clear();
    if (!m.compressed) {
        for (int fi = 0; fi < frames; fi++) {
            const FmFrame &f = m.frames[size_t(fi)];
            const Quant   &q = quant[size_t(fi)];
            for (float s : q.scale)
                d.F32(s);
            for (float t : q.translate)
                d.F32(t);
            d.Fixed(f.name, FM_FRAME_NAME_SIZE);
            std::vector<uint8_t> normals = NormalIndexes(m, f);
            for (size_t i = 0; i < f.verts.size(); i++) {
                for (int c = 0; c < 3; c++)
                    d.U8(q.Byte(f.verts[i][size_t(c)], c));
                d.U8(normals[i]);
            }
        }
        Block(w, FM_BLOCK_FRAMES, FM_FRAMES_VERSION, b);
    } else {
        // One group a frame without components: each frame is its base shape.
        d.I32(frames);
        // With a group for every frame the list is the identity: 0, 1, 2 for three frames.
        for (int fi = 0; fi < frames; fi++)
            d.I32(fi);
        for (int fi = 0; fi < frames; fi++) {
            const FmFrame &f = m.frames[size_t(fi)];
            const Quant   &q = quant[size_t(fi)];
            d.I32(fi);
            d.I32(1);
            d.I32(0);
            // The true bounds of the frame. On a thin axis hi lies below translate + 255 * scale,
            // so it cannot be derived from those two.
            Vec3f lo = f.verts[0], hi = f.verts[0];
            for (const Vec3f &v : f.verts) {
                for (int c = 0; c < 3; c++) {
                    d.U8(q.Byte(v[size_t(c)], c));
                    lo[size_t(c)] = std::min(lo[size_t(c)], v[size_t(c)]);
                    hi[size_t(c)] = std::max(hi[size_t(c)], v[size_t(c)]);
                }
            }
            // The offset precedes the scale here, the reverse of the uncompressed frame header.
            for (const Vec3f *v : std::initializer_list<const Vec3f *>{&q.translate, &q.scale, &lo, &hi})
                for (float x : *v)
                    d.F32(x);
        }
        Block(w, FM_BLOCK_COMP, FM_COMP_VERSION, b);
        b.clear();
        // This layout holds a single set of normals, taken from the first frame's pose and not
        // recomputed for later ones.
        std::vector<uint8_t> normals = NormalIndexes(m, m.frames[0]);
        d.Raw(normals.data(), normals.size());
        Block(w, FM_BLOCK_NORMALS, FM_NORMAL_VERSION, b);
    }

    if (!m.mesh_nodes.empty()) {
        b.clear();
        for (const auto &node : m.mesh_nodes) {
            uint8_t tmask[FM_MESH_MASK_SIZE] = {}, vmask[FM_MESH_MASK_SIZE] = {};
            for (int t : node) {
                // Bit t & 7 of byte t >> 3: triangle 10 sets the value 4 in byte 1. Vertices
                // shared by several triangles just set the same bit again.
                tmask[t >> 3] |= uint8_t(1 << (t & 7));
                for (int v : m.tris[size_t(t)].verts)
                    vmask[v >> 3] |= uint8_t(1 << (v & 7));
            }
            d.Raw(tmask, sizeof(tmask));
            d.Raw(vmask, sizeof(vmask));
            d.I16(0);
            d.I16(0);
        }
        Block(w, FM_BLOCK_MESH, FM_MESH_VERSION, b);
    }

    // Without a skeleton kind, any clusters and joints in the model are ignored.
    if (m.skeleton_kind >= 0) {
        b.clear();
        const int k = int(m.cluster_verts.size());
        d.I32(m.skeleton_kind);
        d.I32(k);
        // Clusters go out last first: sizes 4, 5, 6 are written as 6, 5, 4. The vertex lists below
        // must keep the same order, since only these counts tell where one list ends.
        for (int c = k - 1; c >= 0; c--)
            d.I32(int(m.cluster_verts[size_t(c)].size()));
        for (int c = k - 1; c >= 0; c--)
            for (int v : m.cluster_verts[size_t(c)])
                d.I32(v);
        d.I32(m.joints.empty() ? 0 : 1);
        for (int fi = 0; fi < int(m.joints.size()); fi++) {
            const Quant &q = quant[size_t(fi)];
            // Placements run in forward cluster order, unlike the lists above. Direction and up
            // are points, not vectors, so the offset applies to them as well.
            for (const FmPlacement &p : m.joints[size_t(fi)])
                for (const Vec3f *v : {&p.origin, &p.direction, &p.up})
                    for (int c = 0; c < 3; c++)
                        d.F32(q.Unit((*v)[size_t(c)], c));
        }
        Block(w, FM_BLOCK_SKELETON, FM_SKELETON_VERSION, b);
    }

    if (m.reference_kind >= 0) {
        b.clear();
        d.I32(m.reference_kind);
        d.I32(0);  // the points are the frames' last vertices
        Block(w, FM_BLOCK_REFERENCES, FM_REFERENCES_VERSION, b);
    }
    return true;
}

}  // namespace forge
