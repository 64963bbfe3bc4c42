// An independent reader of compiled maps for the forge's tests: reads every
// lump field by field and lists every record that points outside its table,
// breaks a limit of the loaders, or does not fit the tree it belongs to.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bspcheck {

using Bytes = std::vector<uint8_t>;
using V3 = std::array<double, 3>;

inline double Dot(const V3 &a, const V3 &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A point p lies on the plane when Dot(p, n) equals d, and in front of it when the product is
// larger. Types 0 to 2 name the axis the normal runs along, which lets PointLeaf read one
// coordinate and leave the normal alone.
struct Plane {
    V3     n;
    double d;
    int    type;
};
// A child of 0 or more is a node index, and a negative child c stands for leaf -1 - c, so -1 is
// leaf 0 and -3 is leaf 2. children[0] is the side in front of the plane.
struct Node {
    int plane, children[2], mins[3], maxs[3], firstface, numfaces;
};
// The two first/num pairs are slices of leaf_faces and leaf_brushes, whose entries are in turn
// indexes into faces and brushes. A cluster of -1 is allowed and means the leaf belongs to none.
struct Leaf {
    int contents, cluster, area, mins[3], maxs[3], firstleafface, numleaffaces, firstleafbrush, numleafbrushes;
};
// The outline is a slice of surfedges, not of edges. Side 0 looks along the plane's normal and
// side 1 against it. A negative lightofs means the face has no light samples, and the list of
// styles ends at the first 255.
struct Face {
    int plane, side, firstedge, numedges, texinfo, styles[4], lightofs;
};
// Each row of vecs gives one texture coordinate of a point: the dot product with the first three
// numbers, plus the fourth.
struct Texinfo {
    float       vecs[2][4];
    int         flags, value, next;
    std::string name;
};
struct Model {
    V3  mins, maxs, origin;
    int headnode, firstface, numfaces;
};
struct Brush {
    int firstside, numsides, contents;
};
struct Side {
    int plane, texinfo;
};

// A cursor over memory it does not own, so the bytes must outlive it. A read that would pass the
// end returns 0, leaves the position where it was and clears ok, which no later read sets again.
class Reader {
public:
    Reader(const uint8_t *p, size_t n) : p_(p), n_(n) {}
    bool     ok = true;
    // Takes 1 to 4 bytes, lowest byte first whatever the byte order of the host: the bytes 01 02
    // give 0x0201, which is 513.
    uint32_t U(int bytes)
    {
        if (pos_ + bytes > n_) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < bytes; i++)
            v |= uint32_t(p_[pos_ + i]) << (8 * i);
        pos_ += bytes;
        return v;
    }
    int   I32() { return int32_t(U(4)); }
    // The cast brings the sign back: the bytes ff ff are 65535 from U(2) and -1 here, while U16
    // keeps 65535. A field read with the wrong one of the two shows up as a false range error, or
    // hides a real one.
    int   I16() { return int16_t(U(2)); }
    int   U16() { return int(U(2)); }
    int   U8() { return int(U(1)); }
    float F()
    {
        uint32_t v = U(4);
        float    f;
        // Copying the bits reinterprets them as a float without breaking the aliasing rules, as a
        // pointer cast would.
        std::memcpy(&f, &v, 4);
        return f;
    }
    size_t pos_ = 0;

private:
    const uint8_t *p_;
    size_t         n_;
};

struct Map {
    std::string                       entities;
    std::vector<Plane>                planes;
    std::vector<std::array<float, 3>> vertices;
    Bytes                             vis, lighting;
    std::vector<Node>                 nodes;
    std::vector<Texinfo>              texinfos;
    std::vector<Face>                 faces;
    std::vector<Leaf>                 leaves;
    std::vector<int>                  leaf_faces, leaf_brushes, surfedges;
    std::vector<std::array<int, 2>>   edges, areas, area_portals;
    std::vector<Model>                models;
    std::vector<Brush>                brushes;
    std::vector<Side>                 sides;
    // Byte offset and length of each lump by lump number, as they stand in the file's header.
    int                               lump_ofs[19], lump_len[19];
    std::vector<std::string>          problems;

    // Only the first 50 messages are kept, so a badly broken map cannot flood the test output. The
    // first one recorded stays at index 0, where the tests look for it.
    void Problem(const std::string &s)
    {
        if (problems.size() < 50)
            problems.push_back(s);
    }

    // Returns false only when the header or the lump table cannot be used. Milder faults go to the
    // problems list and reading goes on, so a caller has to look at both. The tables are appended
    // to and not cleared first, so use a fresh Map for each file.
    bool Load(const Bytes &file)
    {
        Reader h(file.data(), file.size());
        // 160 bytes are the 4 of the magic, the 4 of the version and 19 lump entries of 8 bytes
        // each. Testing the size first keeps memcmp inside a very short file and means the header
        // reads below cannot run out.
        if (file.size() < 160 || std::memcmp(file.data(), "IBSP", 4) != 0) {
            Problem("no IBSP header");
            return false;
        }
        h.U(4);
        int version = h.I32();
        if (version != 38)
            Problem("version " + std::to_string(version));
        for (int i = 0; i < 19; i++) {
            lump_ofs[i] = h.I32();
            lump_len[i] = h.I32();
            // The signs are tested before the casts, since a negative int would turn into a huge
            // size_t. Adding as size_t keeps two large values from overflowing an int. Everything
            // after this loop indexes the file with these numbers, so a bad entry ends the load.
            if (lump_ofs[i] < 0 || lump_len[i] < 0 || size_t(lump_ofs[i]) + size_t(lump_len[i]) > file.size()) {
                Problem("lump " + std::to_string(i) + " outside the file");
                return false;
            }
        }
        // Bytes in one record of each lump, with 1 for plain byte data. They must match the field
        // reads below: a plane is four floats and an int, 20 bytes, and a texinfo is 8 floats, two
        // ints, a 32-byte name and an int, 76 bytes.
        static const int kSize[19] = {1, 20, 12, 1, 28, 76, 20, 1, 28, 2, 2, 4, 4, 48, 12, 4, 1, 8, 8};
        for (int i = 0; i < 19; i++)
            if (lump_len[i] % kSize[i])
                Problem("lump " + std::to_string(i) + " is not a whole number of records");
        // Each lump gets a reader that ends where the lump ends, so a read too many gives 0
        // instead of bytes of the next lump.
        auto lump = [&](int i) { return Reader(file.data() + lump_ofs[i], size_t(lump_len[i])); };
        // Rounds down, so the odd bytes at the end of an uneven lump are reported above but not
        // read as a record.
        auto count = [&](int i) { return lump_len[i] / kSize[i]; };

        // The length is passed on, so NUL bytes are copied too; Check looks for the one at the
        // end.
        entities.assign(reinterpret_cast<const char *>(file.data()) + lump_ofs[0], size_t(lump_len[0]));
        {
            Reader r = lump(1);
            for (int i = 0; i < count(1); i++) {
                Plane p;
                for (double &c : p.n)
                    c = r.F();
                p.d = r.F();
                p.type = r.I32();
                planes.push_back(p);
            }
        }
        {
            Reader r = lump(2);
            // Inside braces the reads happen from left to right, which is what puts x, y and z in
            // their places. Ordinary function arguments have no such order, so keep the braces
            // here and in the similar lines below.
            for (int i = 0; i < count(2); i++)
                vertices.push_back({r.F(), r.F(), r.F()});
        }
        vis.assign(file.begin() + lump_ofs[3], file.begin() + lump_ofs[3] + lump_len[3]);
        {
            Reader r = lump(4);
            for (int i = 0; i < count(4); i++) {
                Node n;
                n.plane = r.I32();
                n.children[0] = r.I32();
                n.children[1] = r.I32();
                for (int &c : n.mins)
                    c = r.I16();
                for (int &c : n.maxs)
                    c = r.I16();
                n.firstface = r.U16();
                n.numfaces = r.U16();
                nodes.push_back(n);
            }
        }
        {
            Reader r = lump(5);
            for (int i = 0; i < count(5); i++) {
                Texinfo t;
                for (auto &v : t.vecs)
                    for (float &c : v)
                        c = r.F();
                t.flags = r.I32();
                t.value = r.I32();
                // One byte more than the field and filled with zeros, so a name that uses all 32
                // bytes still ends.
                char name[33] = {0};
                for (int k = 0; k < 32; k++)
                    name[k] = char(r.U8());
                t.name = name;
                t.next = r.I32();
                texinfos.push_back(t);
            }
        }
        {
            Reader r = lump(6);
            for (int i = 0; i < count(6); i++) {
                Face f;
                f.plane = r.U16();
                f.side = r.U16();
                f.firstedge = r.I32();
                f.numedges = r.U16();
                f.texinfo = r.U16();
                for (int &s : f.styles)
                    s = r.U8();
                f.lightofs = r.I32();
                faces.push_back(f);
            }
        }
        lighting.assign(file.begin() + lump_ofs[7], file.begin() + lump_ofs[7] + lump_len[7]);
        {
            Reader r = lump(8);
            for (int i = 0; i < count(8); i++) {
                Leaf l;
                l.contents = r.I32();
                l.cluster = r.I16();
                l.area = r.I16();
                for (int &c : l.mins)
                    c = r.I16();
                for (int &c : l.maxs)
                    c = r.I16();
                l.firstleafface = r.U16();
                l.numleaffaces = r.U16();
                l.firstleafbrush = r.U16();
                l.numleafbrushes = r.U16();
                leaves.push_back(l);
            }
        }
        {
            Reader r = lump(9);
            for (int i = 0; i < count(9); i++)
                leaf_faces.push_back(r.U16());
            Reader b = lump(10);
            for (int i = 0; i < count(10); i++)
                leaf_brushes.push_back(b.U16());
            Reader e = lump(11);
            for (int i = 0; i < count(11); i++)
                edges.push_back({e.U16(), e.U16()});
            Reader s = lump(12);
            for (int i = 0; i < count(12); i++)
                surfedges.push_back(s.I32());
        }
        {
            Reader r = lump(13);
            for (int i = 0; i < count(13); i++) {
                Model m;
                for (double &c : m.mins)
                    c = r.F();
                for (double &c : m.maxs)
                    c = r.F();
                for (double &c : m.origin)
                    c = r.F();
                m.headnode = r.I32();
                m.firstface = r.I32();
                m.numfaces = r.I32();
                models.push_back(m);
            }
        }
        {
            Reader r = lump(14);
            for (int i = 0; i < count(14); i++)
                brushes.push_back({r.I32(), r.I32(), r.I32()});
            Reader s = lump(15);
            for (int i = 0; i < count(15); i++) {
                int p = s.U16();
                // The plane is unsigned and the texinfo signed, so a stored ff ff becomes -1 and
                // Check can refuse it as negative.
                sides.push_back({p, s.I16()});
            }
            Reader a = lump(17);
            for (int i = 0; i < count(17); i++)
                areas.push_back({a.I32(), a.I32()});
            Reader ap = lump(18);
            for (int i = 0; i < count(18); i++)
                area_portals.push_back({ap.I32(), ap.I32()});
        }
        return true;
    }

    // The visibility data starts with its cluster count, lowest byte first. Fewer than 4 bytes, as
    // in a map without visibility, count as 0 clusters.
    int NumClusters() const
    {
        if (vis.size() < 4)
            return 0;
        return int(vis[0] | vis[1] << 8 | vis[2] << 16 | vis[3] << 24);
    }

    V3 Vertex(int i) const { return {vertices[i][0], vertices[i][1], vertices[i][2]}; }

    // The vertices of a face in winding order.
    std::vector<V3> FacePoints(const Face &f) const
    {
        // Only the start of each edge is taken, since its end is the start of the next one.
        // Nothing is range checked here: the face's slice of surfedges and the edges and vertices
        // it names must be valid.
        std::vector<V3> pts;
        for (int i = 0; i < f.numedges; i++) {
            int e = surfedges[f.firstedge + i];
            // The sign tells which way the edge is walked. With edge 5 holding vertices 2 and 7,
            // the entry 5 starts at vertex 2 and the entry -5 at vertex 7.
            int v = e > 0 ? edges[e][0] : edges[-e][1];
            pts.push_back(Vertex(v));
        }
        return pts;
    }

    // Every index in range, every count within the loaders' limits, the tree
    // well formed, faces on their node's planes.
    void Check()
    {
        // Both bounds are inclusive, and a count outside them is only recorded, so the checks
        // below still run.
        auto limit = [&](const char *what, size_t n, size_t lo, size_t hi) {
            if (n < lo || n > hi)
                Problem(std::string(what) + " count " + std::to_string(n) + " outside " + std::to_string(lo) + ".." +
                        std::to_string(hi));
        };
        // Room for the loader's box hull is part of each limit.
        limit("plane", planes.size(), 1, 65536 - 12);
        limit("node", nodes.size(), 1, 65536 - 6);
        limit("leaf", leaves.size(), 1, 65536 - 1);
        limit("leaf brush", leaf_brushes.size(), 1, 65536 - 1);
        limit("brush", brushes.size(), 0, 10240 - 1);
        limit("brush side", sides.size(), 0, 65536 - 6);
        limit("texinfo", texinfos.size(), 1, 8192);
        limit("model", models.size(), 1, 1024);
        limit("area", areas.size(), 0, 256);
        limit("area portal", area_portals.size(), 0, 256);
        limit("visibility byte", vis.size(), 0, 1572864);
        limit("entity byte", entities.size(), 0, 262144);

        // The test for empty text comes first because back() must not be called on an empty
        // string.
        if (entities.empty() || entities.back() != '\0')
            Problem("entity text does not end in a NUL byte");

        for (size_t i = 0; i < planes.size(); i++) {
            const Plane &p = planes[i];
            double       len = std::sqrt(Dot(p.n, p.n));
            // The normal was stored as floats, so its length is rarely exactly 1 and needs a small
            // tolerance.
            if (std::fabs(len - 1) > 1e-4)
                Problem("plane " + std::to_string(i) + " normal not of unit length");
            // This one is compared exactly, because PointLeaf trusts the type and skips the
            // normal. A normal of -1 on the axis would swap the front and back of the plane there.
            // Types 3 to 5 carry no such promise and pass with any unit normal.
            if (p.type >= 0 && p.type < 3 && p.n[p.type] != 1.0)
                Problem("plane " + std::to_string(i) + " marked axial but its normal is not +axis");
            if (p.type < 0 || p.type > 5)
                Problem("plane " + std::to_string(i) + " type " + std::to_string(p.type));
        }

        int clusters = NumClusters();
        if (!leaves.empty() && leaves[0].contents != 1)
            Problem("leaf 0 is not solid");
        bool empty_leaf = false;
        for (size_t i = 1; i < leaves.size(); i++)
            if (leaves[i].contents == 0)
                empty_leaf = true;
        if (!empty_leaf)
            Problem("no empty leaf");
        // Starting at -1 makes a map whose leaves all lack a cluster expect a count of 0.
        int max_cluster = -1;
        for (size_t i = 0; i < leaves.size(); i++) {
            const Leaf &l = leaves[i];
            std::string n = "leaf " + std::to_string(i);
            if (l.firstleafface + l.numleaffaces > int(leaf_faces.size()))
                Problem(n + " leaf faces out of range");
            if (l.firstleafbrush + l.numleafbrushes > int(leaf_brushes.size()))
                Problem(n + " leaf brushes out of range");
            // Without visibility data the count is 0 and says nothing about the leaves, so the
            // upper bound is tested only when there is some.
            if (l.cluster < -1 || (!vis.empty() && l.cluster >= clusters))
                Problem(n + " cluster out of range");
            // A map with no area records is treated as having one area, so its leaves must all be
            // in area 0.
            if (l.area < 0 || l.area >= int(std::max<size_t>(areas.size(), 1)))
                Problem(n + " area out of range");
            max_cluster = std::max(max_cluster, l.cluster);
        }
        // Clusters are numbered from 0: when the highest one used is 4, the visibility data must
        // speak of 5.
        if (!vis.empty() && clusters != max_cluster + 1)
            Problem("visibility covers " + std::to_string(clusters) + " clusters, leaves use " +
                    std::to_string(max_cluster + 1));
        if (!vis.empty()) {
            Reader r(vis.data(), vis.size());
            r.I32();
            for (int c = 0; c < clusters; c++)
                for (int k = 0; k < 2; k++) {
                    int ofs = r.I32();
                    // Offsets count from the start of the visibility data and must lie behind its
                    // table, which is the count and two ints per cluster. With 10 clusters the
                    // first free byte is 84, and (10 + 7) / 8 = 2 bytes, one bit per cluster, must
                    // fit from the offset on.
                    if (ofs < 4 + 8 * clusters || size_t(ofs) + (clusters + 7) / 8 > vis.size())
                        Problem("visibility offset out of range");
                }
        }
        for (int f : leaf_faces)
            if (f < 0 || f >= int(faces.size()))
                Problem("leaf face " + std::to_string(f) + " out of range");
        for (int b : leaf_brushes)
            if (b < 0 || b >= int(brushes.size()))
                Problem("leaf brush " + std::to_string(b) + " out of range");
        for (auto &e : edges)
            if (e[0] >= int(vertices.size()) || e[1] >= int(vertices.size()))
                Problem("edge vertex out of range");
        // Entry 0 is refused because the sign carries the direction and 0 has none. Edge 0 can
        // therefore not be part of any face.
        for (int e : surfedges)
            if (e == 0 || std::abs(e) >= int(edges.size()))
                Problem("surface edge " + std::to_string(e) + " out of range");
        // For each edge, how many faces walk it forwards and how many backwards. Faces that meet
        // at an edge and wind the same way round walk it in opposite directions, so more than one
        // use in a direction is an error.
        std::map<int, std::array<int, 2>> use;
        for (size_t i = 0; i < faces.size(); i++) {
            const Face &f = faces[i];
            std::string n = "face " + std::to_string(i);
            // The steps below index with these numbers, so a face that fails is left out of them.
            // Fewer than 3 edges enclose no area.
            if (f.plane >= int(planes.size()) || f.texinfo >= int(texinfos.size()) || f.numedges < 3 ||
                f.firstedge < 0 || f.firstedge + f.numedges > int(surfedges.size())) {
                Problem(n + " index out of range");
                continue;
            }
            // Bad entries were already reported by the loop over surfedges, so the face is passed
            // over without a second message.
            bool bad = false;
            for (int k = 0; k < f.numedges; k++) {
                int e = surfedges[f.firstedge + k];
                if (e == 0 || std::abs(e) >= int(edges.size()))
                    bad = true;
            }
            if (bad)
                continue;
            for (int k = 0; k < f.numedges; k++) {
                // The remainder brings the last edge back to the first, so the outline has to
                // close. If edge 5 is {1, 2} and edge 6 is {3, 2}, the entries 5 and -6 join: the
                // first ends at vertex 2 and the second, walked backwards, starts there.
                int a = surfedges[f.firstedge + k], b = surfedges[f.firstedge + (k + 1) % f.numedges];
                int end = a > 0 ? edges[a][1] : edges[-a][0];
                int start = b > 0 ? edges[b][0] : edges[-b][1];
                if (end != start)
                    Problem(n + " edges do not join");
                use[std::abs(a)][a > 0 ? 0 : 1]++;
            }
            const Texinfo &t = texinfos[f.texinfo];
            if (f.lightofs >= 0) {
                auto pts = FacePoints(f);
                int  ext[2];
                for (int a = 0; a < 2; a++) {
                    double lo = 1e30, hi = -1e30;
                    for (auto &p : pts) {
                        double s = p[0] * t.vecs[a][0] + p[1] * t.vecs[a][1] + p[2] * t.vecs[a][2] + t.vecs[a][3];
                        lo = std::min(lo, s);
                        hi = std::max(hi, s);
                    }
                    // The range is widened to multiples of 16 at both ends. Coordinates from 5 to
                    // 70 give ceil(4.375) = 5 and floor(0.3125) = 0, so the extent is 80 and not
                    // 65.
                    ext[a] = int((std::ceil(hi / 16) - std::floor(lo / 16)) * 16);
                    if (ext[a] > 256)
                        Problem(n + " extent " + std::to_string(ext[a]) + " too large for the surface cache");
                }
                int styles = 0;
                while (styles < 4 && f.styles[styles] != 255)
                    styles++;
                // Samples sit at both ends of every 16-unit step, hence the + 1: extents of 80 and
                // 32 need 6 * 3 = 18 samples.
                size_t samples = size_t((ext[0] >> 4) + 1) * size_t((ext[1] >> 4) + 1);
                // A sample takes 3 bytes and each style in use has a full set, so 18 samples in 2
                // styles fill 108 bytes. The offset must be a multiple of 3 to start on a whole
                // sample.
                if (f.lightofs % 3 || size_t(f.lightofs) + samples * 3 * styles > lighting.size())
                    Problem(n + " light samples out of range");
            }
        }
        for (auto &[e, counts] : use)
            if (counts[0] > 1 || counts[1] > 1)
                Problem("edge " + std::to_string(e) + " used by more than one face the same way");

        // Only the upper end is tested: a negative next is accepted as pointing nowhere.
        for (size_t i = 0; i < texinfos.size(); i++)
            if (texinfos[i].next >= int(texinfos.size()))
                Problem("texinfo next out of range");

        for (size_t i = 0; i < brushes.size(); i++) {
            const Brush &b = brushes[i];
            if (b.firstside < 0 || b.numsides < 0 || b.firstside + b.numsides > int(sides.size()))
                Problem("brush " + std::to_string(i) + " sides out of range");
        }
        for (auto &s : sides)
            if (s.plane >= int(planes.size()) || s.texinfo < 0 || s.texinfo >= int(texinfos.size()))
                Problem("brush side index out of range");
        for (size_t i = 0; i < areas.size(); i++)
            if (areas[i][0] < 0 || areas[i][1] < 0 || areas[i][0] + areas[i][1] > int(area_portals.size()))
                Problem("area portals out of range");
        // The two numbers have different upper bounds: the first may equal the number of portal
        // records, while the second indexes areas and has to stay below their count.
        for (auto &p : area_portals)
            if (p[0] < 0 || p[0] > int(area_portals.size()) || p[1] < 0 || p[1] >= int(areas.size()))
                Problem("area portal record out of range");

        // The tree: every node and leaf reached once from the model heads,
        // children numbered after their parents (so there are no loops).
        std::vector<int> node_seen(nodes.size()), leaf_seen(leaves.size());
        // The counters are shared by all models, so a node or leaf that hangs below two head nodes
        // is caught as well as one reached twice in a single tree.
        for (size_t m = 0; m < models.size(); m++) {
            const Model &md = models[m];
            // Walk indexes with the head node at once, so a bad one must not get that far.
            if (md.headnode < 0 || md.headnode >= int(nodes.size())) {
                Problem("model " + std::to_string(m) + " head node out of range");
                continue;
            }
            if (md.firstface < 0 || md.numfaces < 0 || md.firstface + md.numfaces > int(faces.size()))
                Problem("model " + std::to_string(m) + " faces out of range");
            Walk(md.headnode, node_seen, leaf_seen);
        }
        // A count of 0 is wrong too: it is a node that no model leads to.
        for (size_t i = 0; i < nodes.size(); i++)
            if (node_seen[i] != 1)
                Problem("node " + std::to_string(i) + " reached " + std::to_string(node_seen[i]) + " times");
        // A leaf that is not reached passes here. Leaf 0 is left out because it is the solid leaf,
        // which many nodes may share as a child.
        for (size_t i = 1; i < leaves.size(); i++)
            if (leaf_seen[i] > 1)
                Problem("leaf " + std::to_string(i) + " reached more than once");

        // Faces lie on their node's plane and look the way their side says.
        for (size_t i = 0; i < nodes.size(); i++) {
            const Node &n = nodes[i];
            if (n.plane < 0 || n.plane >= int(planes.size()) || n.firstface + n.numfaces > int(faces.size()))
                continue;
            const Plane &p = planes[n.plane];
            for (int k = n.firstface; k < n.firstface + n.numfaces; k++) {
                const Face &f = faces[k];
                // The plane numbers have to be equal. A face that looks the other way says so with
                // its side and does not name an opposite plane.
                if (f.plane != n.plane) {
                    Problem("face " + std::to_string(k) + " is not on its node's plane");
                    continue;
                }
                if (f.firstedge + f.numedges > int(surfedges.size()))
                    continue;
                auto pts = FacePoints(f);
                for (auto &v : pts)
                    if (std::fabs(Dot(v, p.n) - p.d) > 0.05)
                        Problem("face " + std::to_string(k) + " has a vertex off its plane");
                V3 normal{0, 0, 0};  // Newell's normal of the clockwise winding, negated
                // Summing over all edges gives a usable normal even when the first few points lie
                // on one line. Its length grows with the area and is not scaled to 1, as only the
                // sign is needed.
                for (size_t a = 0; a < pts.size(); a++) {
                    const V3 &u = pts[a], &w = pts[(a + 1) % pts.size()];
                    normal[0] += (u[1] - w[1]) * (u[2] + w[2]);
                    normal[1] += (u[2] - w[2]) * (u[0] + w[0]);
                    normal[2] += (u[0] - w[0]) * (u[1] + w[1]);
                }
                // Take the square (0,0), (0,1), (1,1), (1,0) at height 0, clockwise from above, on
                // a plane with normal +z. Only the second edge adds anything, (0 - 1) * (1 + 1) =
                // -2, so facing is 2 and the face belongs on side 0. A face without area gives 0
                // and fails on both sides.
                double facing = -Dot(normal, p.n);
                if ((f.side == 0 && facing <= 0) || (f.side == 1 && facing >= 0))
                    Problem("face " + std::to_string(k) + " winds against its side");
            }
        }
    }

    // Counts the visits to every node and leaf below `node`, which must be a valid index.
    void Walk(int node, std::vector<int> &node_seen, std::vector<int> &leaf_seen)
    {
        // A second visit is counted but goes no deeper, so one wrong link is reported at the node
        // it hits and not at everything below it.
        if (node_seen[node]++)
            return;
        const Node &n = nodes[node];
        if (n.plane < 0 || n.plane >= int(planes.size()))
            Problem("node " + std::to_string(node) + " plane out of range");
        for (int c : n.children) {
            if (c >= 0) {
                // Going only to higher numbers guarantees that the recursion ends, even in a
                // damaged file.
                if (c >= int(nodes.size()) || c <= node)
                    Problem("node " + std::to_string(node) + " child " + std::to_string(c) + " out of order");
                else
                    Walk(c, node_seen, leaf_seen);
            } else {
                int leaf = -1 - c;
                if (leaf >= int(leaves.size()))
                    Problem("node " + std::to_string(node) + " leaf child out of range");
                else
                    leaf_seen[leaf]++;
            }
        }
    }

    // Leaf of a point below a head node (front side when on the plane).
    int PointLeaf(int head, const V3 &p) const
    {
        // Follows children without range checks, so the tree should have passed Check. A negative
        // head already names a leaf and is answered at once.
        int n = head;
        while (n >= 0) {
            const Node  &node = nodes[n];
            const Plane &pl = planes[node.plane];
            // For an axial plane the dot product is just one coordinate. With x = 64 as the plane,
            // a point at x = 70 gives 6 and one at x = 64 gives 0, and both go to the front child.
            double       d = pl.type < 3 ? p[pl.type] - pl.d : Dot(p, pl.n) - pl.d;
            n = d >= 0 ? node.children[0] : node.children[1];
        }
        return -1 - n;
    }

    // Distance of a point outside brush b (negative inside).
    double BrushDistance(int b, const V3 &p) const
    {
        // The normals point out of the brush, so the largest of the signed distances decides. For
        // a cube from 0 to 10, (13, 5, 5) gives 3 and the centre gives -5. Past an edge the result
        // is less than the true distance: (13, 14, 5) gives 4, not 5. A brush without sides
        // returns -1e30.
        double most = -1e30;
        for (int s = 0; s < brushes[b].numsides; s++) {
            const Plane &pl = planes[sides[brushes[b].firstside + s].plane];
            most = std::max(most, Dot(p, pl.n) - pl.d);
        }
        return most;
    }

    // Brushes below a head node.
    std::set<int> ModelBrushes(int head) const
    {
        // A brush that reaches into several leaves is listed in each, and the set keeps it once.
        // The head must be a node, not a leaf, and the tree free of loops, or the stack would
        // never empty.
        std::set<int>    out;
        std::vector<int> stack{head};
        while (!stack.empty()) {
            int n = stack.back();
            stack.pop_back();
            for (int c : nodes[n].children) {
                if (c >= 0)
                    stack.push_back(c);
                else {
                    const Leaf &l = leaves[-1 - c];
                    for (int k = 0; k < l.numleafbrushes; k++)
                        out.insert(leaf_brushes[l.firstleafbrush + k]);
                }
            }
        }
        return out;
    }

    // Entities of the entity text, as key/value lists.
    std::vector<std::map<std::string, std::string>> Entities() const
    {
        // Text that does not follow the pattern, such as a key without a value or anything but a
        // brace between entities, gives an empty list instead of the entities read so far.
        std::vector<std::map<std::string, std::string>> out;
        size_t                                          i = 0;
        auto                                            token = [&](std::string &t) {
            // Blanks and control characters are skipped, but a NUL ends the text. The cast keeps
            // bytes above 127 from turning negative and being skipped as blanks.
            while (i < entities.size() && (unsigned char)entities[i] <= ' ' && entities[i])
                i++;
            if (i >= entities.size() || !entities[i])
                return false;
            if (entities[i] == '"') {
                size_t e = entities.find('"', i + 1);
                if (e == std::string::npos)
                    return false;
                // The quotes are dropped and there are no escapes: a quoted string runs to the
                // next quote.
                t = entities.substr(i + 1, e - i - 1);
                i = e + 1;
            } else {
                // Outside quotes every character is a token of its own, which is enough for the
                // braces.
                t = entities.substr(i, 1);
                i++;
            }
            return true;
        };
        std::string t;
        while (token(t)) {
            if (t != "{")
                return {};
            std::map<std::string, std::string> e;
            std::string                        k, v;
            while (token(k) && k != "}") {
                if (!token(v))
                    return {};
                // When a key appears twice in an entity, the later value wins.
                e[k] = v;
            }
            out.push_back(e);
        }
        return out;
    }
};

}  // namespace bspcheck
