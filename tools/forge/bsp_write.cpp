// The map compiler's driver and the "IBSP" writer: entities become models,
// each model's tree is built, and the records of every lump are laid out,
// checked against the format's limits and written field by field.
#include "bytes.h"
#include "compile.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace forge {

// Errors come before warnings, each on its own line. A compile that raised neither gives an empty
// string.
std::string MapResult::Log() const
{
    std::string s;
    for (auto &e : errors)
        s += e + "\n";
    for (auto &w : warnings)
        s += w + "\n";
    return s;
}

namespace {

constexpr int kEvenLight = 160;  // every face of a map without lights
constexpr int kLeastLight = 32;  // the darkest corner of a map with lights

// A child of zero or more is a node number. A negative child is a leaf, stored as -1 - leaf, so -1
// is leaf 0 and -6 is leaf 5.
struct NodeRec {
    int plane;
    int children[2];
    int mins[3], maxs[3];
    int firstface, numfaces;
};

struct LeafRec {
    int contents, cluster, area;
    int mins[3], maxs[3];
    int firstleafface, numleaffaces, firstleafbrush, numleafbrushes;
};

// The light pass overwrites styles and lightofs for lit faces. Any other face keeps 255 in all
// four styles and -1 as its offset.
struct FaceRec {
    int     plane, side, firstedge, numedges, texinfo;
    uint8_t styles[4];
    int     lightofs;
};

struct ModelRec {
    Vec3 mins, maxs;
    int  headnode, firstface, numfaces;
};

// The edge runs from v[0] to v[1]. The face that created it walks it that way, and one other face
// may claim it backward.
struct EdgeRec {
    int  v[2];
    bool forward_used = false;
    bool backward_used = false;
};

// Rounds outward, so the whole-number box still holds the volume, then clamps to what a signed
// 16-bit field can store: -0.5 becomes -1, and 40000 becomes 32767.
int Floor16(double v) { return int(std::max(-32768.0, std::min(32767.0, std::floor(v)))); }
int Ceil16(double v) { return int(std::max(-32768.0, std::min(32767.0, std::ceil(v)))); }

// Turns compiled trees into flat records, one call of Tree per model in model order. All models
// share the same arrays, so every index handed out is already a file index, and vertices and edges
// can be reused between models.
class Emitter {
public:
    // Leaf 0 is a solid leaf in no cluster that belongs to no tree node. Its null entry keeps
    // leaf_nodes in step with leaves, and first_leaf_of_tree_ starts at 1 so that FillLeaf is not
    // called for it.
    Emitter(MapSource &map) : map_(map)
    {
        edges.push_back(EdgeRec{{0, 0}});  // edge 0 is never used: its sign could not be read
        leaves.push_back(LeafRec{kContentsSolid, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0});
        leaf_nodes.push_back(nullptr);
    }

    // Works in two passes: Number hands out node, leaf and face numbers, then the leaves are
    // filled. A leaf can mark faces that lie on nodes numbered after it, so its list cannot be
    // written during the first pass.
    void Tree(ModelTree &t)
    {
        ModelRec m;
        m.mins = t.bounds.Empty() ? Vec3{0, 0, 0} : t.bounds.mins;
        m.maxs = t.bounds.Empty() ? Vec3{0, 0, 0} : t.bounds.maxs;
        m.firstface = int(faces.size());
        // Maps this tree's own face numbers to file numbers. It is reset for each tree, and -1
        // stands for a face that was not emitted.
        face_out_.assign(t.faces.size(), -1);
        Number(t.root.get(), t);
        m.headnode = t.root->index;
        m.numfaces = int(faces.size()) - m.firstface;
        models.push_back(m);
        // Leaf records, now that every face of the tree has its number.
        for (size_t i = first_leaf_of_tree_; i < leaf_nodes.size(); i++)
            FillLeaf(leaves[i], leaf_nodes[i]);
        // The next tree's leaves start here, so its fill pass leaves the finished ones alone.
        first_leaf_of_tree_ = leaf_nodes.size();
    }

    std::vector<std::array<float, 3>> vertices;
    std::vector<EdgeRec>              edges;
    std::vector<int>                  surfedges;
    std::vector<FaceRec>              faces;
    std::vector<NodeRec>              nodes;
    std::vector<LeafRec>              leaves;
    // Runs parallel to leaves while trees are being emitted. The pointers are borrowed from the
    // model trees, which must stay alive until Tree returns.
    std::vector<TreeNode *>           leaf_nodes;
    std::vector<int>                  leaf_faces;
    std::vector<int>                  leaf_brushes;
    std::vector<ModelRec>             models;
    // Entry i here belongs to the face numbered lit_face[i], so the two vectors must grow
    // together.
    std::vector<LightFace>            lit;              // the lit faces, for the light pass
    std::vector<int>                  lit_face;         // their numbers in `faces`
    // Set this before calling Tree, because Face copies it into each lit face.
    Vec3                              offset{0, 0, 0};  // where the model being emitted stands
    size_t                            first_leaf_of_tree_ = 1;

private:
    // Returns the file number of a point, merging points that round to the same 1/64 unit. The
    // first point to arrive supplies the stored coordinates, and later matches reuse them.
    int Vertex(const Vec3 &p)
    {
        std::array<long long, 3> key;
        std::array<float, 3>     v;
        for (int k = 0; k < 3; k++) {
            double c = p[k];
            // Coordinates within 0.01 of a whole number snap to it, which removes small clipping
            // errors: 15.995 becomes 16 with key 1024. A value of 10.3 is kept as it is and gets
            // key 659.
            if (std::fabs(c - std::round(c)) < 0.01)
                c = std::round(c);
            v[k] = float(c);
            key[k] = std::llround(c * 64);
        }
        auto it = vertex_map_.find(key);
        if (it != vertex_map_.end())
            return it->second;
        vertices.push_back(v);
        int index = int(vertices.size() - 1);
        vertex_map_.emplace(key, index);
        return index;
    }

    // An edge is shared by at most two faces, walked once each way, so that
    // the renderer's edge cache never sees a third face on one edge.
    int EdgeRef(int a, int b)
    {
        auto back = directed_.find({b, a});
        if (back != directed_.end())
            for (int e : back->second)
                if (!edges[e].backward_used) {
                    // Claiming the edge here is what keeps a third face from sharing it.
                    edges[e].backward_used = true;
                    return -e;
                }
        EdgeRec r;
        r.v[0] = a;
        r.v[1] = b;
        r.forward_used = true;
        edges.push_back(r);
        int e = int(edges.size() - 1);
        // Filed under the direction it was created in, so only a walk in the opposite direction
        // can find it. The list is needed because several edges may join the same two points in
        // the same direction.
        directed_[{a, b}].push_back(e);
        return e;
    }

    // Emits one face and returns its file number, or -1 when merging its points leaves fewer than
    // three corners.
    int Face(const CompiledFace &f)
    {
        std::vector<int> pts;
        for (auto &p : f.w) {
            int v = Vertex(p);
            // Neighbouring points may have merged into one vertex. Keeping both would make an edge
            // of no length.
            if (pts.empty() || pts.back() != v)
                pts.push_back(v);
        }
        // The outline is closed, so the last corner must also differ from the first.
        while (pts.size() > 1 && pts.back() == pts.front())
            pts.pop_back();
        // This test comes before any surface edge is added, so a dropped face leaves no stray
        // entries in surfedges.
        if (pts.size() < 3)
            return -1;
        FaceRec r;
        r.plane = f.plane;
        r.side = f.side;
        r.firstedge = int(surfedges.size());
        r.numedges = int(pts.size());
        r.texinfo = f.texinfo;
        // The modulo joins the last corner back to the first: a face with four corners gives edges
        // 0-1, 1-2, 2-3 and 3-0.
        for (size_t i = 0; i < pts.size(); i++)
            surfedges.push_back(EdgeRef(pts[i], pts[(i + 1) % pts.size()]));
        r.styles[0] = r.styles[1] = r.styles[2] = r.styles[3] = 255;
        r.lightofs = -1;  // the light pass fills in lit faces
        // Sky and warping surfaces get no light map, so they never enter the lit list.
        if (!(map_.texinfos[f.texinfo].flags & (kSurfSky | kSurfWarp))) {
            const MapPlane &pl = map_.planes[f.plane];
            LightFace       l;
            // The light pass gets the merged, snapped points that the file stores, not the
            // original winding.
            for (int v : pts)
                l.points.push_back(vertices[v]);
            // A face on side 1 looks the other way, so normal and distance are both negated:
            // normal (0, 0, 1) at 64 becomes (0, 0, -1) at -64, which is the same plane.
            l.normal = f.side ? -pl.normal : pl.normal;
            l.dist = f.side ? -pl.dist : pl.dist;
            l.texinfo = f.texinfo;
            l.offset = offset;
            lit.push_back(std::move(l));
            // The face has not been pushed yet, so the current size is the number it is about to
            // get.
            lit_face.push_back(int(faces.size()));
        }
        faces.push_back(r);
        return int(faces.size() - 1);
    }

    // An empty volume gives a box of zeros, as its bounds hold no usable numbers.
    void Box(const WorkBrush &volume, int mins[3], int maxs[3])
    {
        Bounds b = volume.Box();
        for (int k = 0; k < 3; k++) {
            mins[k] = b.Empty() ? 0 : Floor16(b.mins[k]);
            maxs[k] = b.Empty() ? 0 : Ceil16(b.maxs[k]);
        }
    }

    // Numbers the tree depth first, each node before its children, so the root gets the model's
    // first node number. Leaves only get an empty record here, which FillLeaf completes later.
    void Number(TreeNode *n, ModelTree &t)
    {
        if (n->IsLeaf()) {
            n->index = int(leaves.size());
            leaves.emplace_back();
            leaf_nodes.push_back(n);
            return;
        }
        n->index = int(nodes.size());
        nodes.emplace_back();
        // The node's own faces are emitted before descending. That keeps them in one unbroken run,
        // which firstface and numfaces can describe.
        int first = int(faces.size());
        for (int fi : n->faces)
            face_out_[fi] = Face(t.faces[fi]);
        int count = int(faces.size()) - first;
        Number(n->child[0].get(), t);
        Number(n->child[1].get(), t);
        // Take this reference only after both recursive calls: they append to nodes, and a
        // reallocation would leave an earlier reference dangling.
        NodeRec &r = nodes[n->index];
        r.plane = n->plane;
        for (int c = 0; c < 2; c++) {
            TreeNode *ch = n->child[c].get();
            r.children[c] = ch->IsLeaf() ? -1 - ch->index : ch->index;
        }
        Box(n->volume, r.mins, r.maxs);
        r.firstface = count ? first : 0;
        r.numfaces = count;
    }

    // Completes a leaf record from its tree node. It relies on face_out_ being full for this tree
    // and on NumberBrushes having set out_index.
    void FillLeaf(LeafRec &r, TreeNode *l)
    {
        r.contents = l->contents;
        r.cluster = l->cluster;
        r.area = l->area;
        Box(l->volume, r.mins, r.maxs);
        std::set<int> seen;
        r.firstleafface = int(leaf_faces.size());
        for (int fi : l->mark_faces) {
            // Faces that collapsed have no file number and are passed over, and a face marked more
            // than once is listed once.
            int out = face_out_[fi];
            if (out >= 0 && seen.insert(out).second)
                leaf_faces.push_back(out);
        }
        r.numleaffaces = int(leaf_faces.size()) - r.firstleafface;
        r.firstleafbrush = int(leaf_brushes.size());
        for (int b : l->brushes)
            leaf_brushes.push_back(map_.brushes[b].out_index);
        r.numleafbrushes = int(leaf_brushes.size()) - r.firstleafbrush;
        // An empty range is stored as starting at 0, the same as Number does for nodes without
        // faces.
        if (!r.numleaffaces)
            r.firstleafface = 0;
        if (!r.numleafbrushes)
            r.firstleafbrush = 0;
    }

    MapSource                                      &map_;
    std::map<std::array<long long, 3>, int>         vertex_map_;
    std::map<std::pair<int, int>, std::vector<int>> directed_;
    std::vector<int>                                face_out_;
};

// Writes the entities back as quoted key and value pairs in braces. The flags in dropped run
// parallel to map.entities, so the two must have the same length.
std::string EntityText(const MapSource &map, const std::vector<bool> &dropped)
{
    std::string s;
    for (size_t i = 0; i < map.entities.size(); i++) {
        if (dropped[i])
            continue;
        s += "{\n";
        for (auto &kv : map.entities[i].keys)
            s += "\"" + kv.first + "\" \"" + kv.second + "\"\n";
        s += "}\n";
    }
    return s;
}

// Only records an error and returns nothing. Callers can run many checks in a row and then look at
// map.errors once. A count equal to the limit still passes.
void CheckCount(MapSource &map, const char *what, size_t count, size_t most, size_t least = 0)
{
    if (count > most)
        map.Error(0, std::string("too many ") + what + ": " + std::to_string(count) + " (the format allows at most " +
                         std::to_string(most) + ")");
    else if (count < least)
        map.Error(0, std::string("no ") + what + " (a map needs at least " + std::to_string(least) + ")");
}

// One compile, phase by phase: the source, its models' trees, and the
// records each lump is written from. A phase that returns false has put
// its errors in the map and ends the compile.
struct MapCompile {
    // Only a reference to the options is kept, so they must outlive this object.
    explicit MapCompile(const MapOptions &o) : options(o) {}
    // The emitter holds a reference to this object's own map. A copied emitter would still point
    // at the first object's map.
    MapCompile(const MapCompile &) = delete;
    MapCompile &operator=(const MapCompile &) = delete;

    const MapOptions &options;
    MapResult         result;
    MapSource         map;

    std::vector<ModelTree> trees;    // model 0 is the world
    std::vector<bool>      dropped;  // entities not written (func_group)

    std::vector<std::array<int, 3>> area_portals;  // portal number, area, area
    int                             areas = 0;     // area 0 included
    int                             clusters = 0;

    // Must be declared after map, since members are built in declaration order and the emitter
    // binds to map.
    Emitter                         em{map};
    std::vector<std::array<int, 3>> brushes;      // first side, side count, contents
    std::vector<std::array<int, 2>> sides;        // plane, texinfo
    std::vector<std::array<int, 2>> area_recs;    // portal count, first portal
    std::vector<std::array<int, 2>> portal_recs;  // portal number, other area
    Bytes                           vis;
    Bytes                           lighting;
    std::string                     entities;
};

bool ParseSource(MapCompile &c, std::string_view source, const std::string &name)
{
    MapSource &map = c.map;
    map.name = name;
    ParseMapSource(source, map);
    ApplyOriginBrushes(map);
    // Checked after both calls, so problems from parsing and from origin brushes are reported
    // together.
    if (!map.errors.empty())
        return false;
    if (map.entities.empty()) {
        map.Error(0, "no entities (the first entity must be the worldspawn)");
        return false;
    }
    const std::string *world_class = map.entities[0].Get("classname");
    if (!world_class || *world_class != "worldspawn") {
        map.Error(map.entities[0].line, "the first entity must have \"classname\" \"worldspawn\"");
        return false;
    }
    return true;
}

// Which brushes make which model.
bool AssignModels(MapCompile &c)
{
    MapSource &map = c.map;
    // The world's tree exists before any entity is looked at, because groups and area portals add
    // their brushes to it.
    c.trees.resize(1);
    c.dropped.assign(map.entities.size(), false);
    int  portal_number = 0;
    bool has_start = false;
    // Negative brush numbers stand for no usable brush and are left out of every model.
    auto valid = [](int b) { return b >= 0; };
    for (int b : map.entities[0].brushes)
        if (valid(b))
            c.trees[0].brushes.push_back(b);
    for (size_t i = 1; i < map.entities.size(); i++) {
        SourceEntity      &e = map.entities[i];
        const std::string *cls = e.Get("classname");
        // A missing classname is only a warning. If the entity has brushes, it still becomes a
        // model below.
        if (!cls)
            map.Warning(e.line, "entity " + std::to_string(i) + " has no classname");
        else if (cls->rfind("info_player_", 0) == 0)
            has_start = true;
        if (e.brushes.empty())
            continue;
        // A group's brushes become plain world brushes. The entity is then marked as dropped so
        // that EntityText leaves it out.
        if (cls && *cls == "func_group") {
            for (int b : e.brushes)
                if (valid(b))
                    c.trees[0].brushes.push_back(b);
            c.dropped[i] = true;
        } else if (cls && *cls == "func_areaportal") {
            // Portals are numbered from 1 in entity order. The same number goes into the brushes
            // and into the entity's style key, which ties the two together.
            portal_number++;
            for (int b : e.brushes)
                if (valid(b)) {
                    map.brushes[b].contents = kContentsAreaPortal;
                    map.brushes[b].areaportal = portal_number;
                    c.trees[0].brushes.push_back(b);
                }
            e.Set("style", std::to_string(portal_number));
        } else {
            // The model number is the index of the tree added just below, so the first such entity
            // gets "*1". EmitModels later finds the entity again through this number.
            e.model = int(c.trees.size());
            e.Set("model", "*" + std::to_string(e.model));
            c.trees.emplace_back();
            for (int b : e.brushes)
                if (valid(b))
                    c.trees.back().brushes.push_back(b);
            // The empty tree stays in the list. Removing it would shift the numbers already
            // written into model keys.
            if (c.trees.back().brushes.empty())
                map.Warning(e.line, "entity " + std::to_string(i) + " (" + (cls ? *cls : std::string("?")) +
                                        ") has no usable brushes; its model is empty");
        }
    }
    if (!has_start)
        map.Warning(0, "the map has no player start (info_player_start)");
    if (c.trees[0].brushes.empty()) {
        map.Error(0, "the world has no usable brushes");
        return false;
    }
    CheckCount(map, "models", c.trees.size(), BspLimits::kModels);
    return map.errors.empty();
}

// Brush numbers in the file: the world's, then each model's in turn.
void NumberBrushes(MapCompile &c)
{
    // ListBrushes walks trees and brushes in this same order, which is what makes out_index match
    // a brush's place in the file. Change both loops together.
    int brush_count = 0;
    for (auto &t : c.trees)
        for (int b : t.brushes)
            c.map.brushes[b].out_index = brush_count++;
    if (c.options.bevels)
        AddBevels(c.map);
}

// Trees, portals, the sealed outside, faces and areas.
bool BuildTrees(MapCompile &c)
{
    MapSource &map = c.map;
    for (size_t i = 0; i < c.trees.size(); i++) {
        ModelTree &t = c.trees[i];
        BuildTree(map, t);
        MakePortals(map, t);
        // Only the world is tested for leaks and filled; the other models go straight from portals
        // to faces.
        if (i == 0 && c.options.fill_outside)
            c.result.stats.sealed = FillOutside(map, t);
        MakeFaces(map, t);
    }
    // Errors are looked at after the loop, so one compile reports the problems of every model.
    if (!map.errors.empty())
        return false;
    c.areas = MakeAreas(map, c.trees[0], c.area_portals);
    return true;
}

// Clusters: every open leaf of the world is its own.
void AssignClusters(MapCompile &c)
{
    // Leaves are counted first, because the spreading below needs the total before the first
    // number is given out.
    std::vector<TreeNode *> world_leaves;
    CollectLeaves(c.trees[0].root.get(), world_leaves);
    int open_leaves = 0;
    for (TreeNode *l : world_leaves)
        if (!(l->contents & kContentsSolid))
            open_leaves++;
    c.clusters = std::min(open_leaves, BspLimits::kClusters);
    int k = 0;
    // Below the limit this gives each leaf its own number. Above it, neighbours in the list share:
    // 10 leaves in 4 clusters get 0 0 0 1 1 2 2 2 3 3. The wide type keeps the product from
    // overflowing.
    for (TreeNode *l : world_leaves)
        if (!(l->contents & kContentsSolid))
            l->cluster = int((long long)(k++) * c.clusters / std::max(open_leaves, 1));
}

// The nodes, leaves and faces of every model, each face lit where its model
// stands.
void EmitModels(MapCompile &c)
{
    Emitter &em = c.em;
    for (size_t i = 0; i < c.trees.size(); i++) {
        // Cleared for each model so that one without an origin does not inherit the previous
        // model's.
        em.offset = {0, 0, 0};
        for (auto &e : c.map.entities)
            if (e.model == int(i) && e.Get("origin"))
                std::sscanf(e.Get("origin")->c_str(), "%lf %lf %lf", &em.offset[0], &em.offset[1], &em.offset[2]);
        // One infinite or undefined component makes the sum non-finite too, so a single test
        // covers all three.
        if (!std::isfinite(em.offset[0] + em.offset[1] + em.offset[2]))
            em.offset = {0, 0, 0};
        em.Tree(c.trees[i]);
    }
    // The collision loader needs an open leaf for its box hull; a world that
    // is all solid or liquid gets a spare one that no node reaches.
    bool has_empty = false;
    // Starts at 1 because leaf 0 is the reserved solid one.
    for (size_t i = 1; i < em.leaves.size(); i++)
        if (em.leaves[i].contents == 0)
            has_empty = true;
    if (!has_empty)
        em.leaves.push_back(LeafRec{0, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0});
}

// Brushes and their sides.
void ListBrushes(MapCompile &c)
{
    for (auto &t : c.trees)
        for (int b : t.brushes) {
            const SourceBrush &sb = c.map.brushes[b];
            int                first = int(c.sides.size());
            for (auto &s : sb.sides)
                c.sides.push_back({s.plane, s.texinfo});
            // A bevel has a plane but no texture of its own, so it borrows the texinfo of the
            // brush's first side.
            for (int p : sb.bevels)
                c.sides.push_back({p, sb.sides[0].texinfo});
            c.brushes.push_back({first, int(c.sides.size()) - first, sb.contents});
        }
}

// Areas and their portals, each portal listed under both of its areas.
void ListAreas(MapCompile &c)
{
    // Area 0 keeps an empty record. For the others, a portal numbered 1 between areas 1 and 2 is
    // listed as {1, 2} under area 1 and as {1, 1} under area 2.
    c.area_recs.assign(c.areas, {0, 0});
    for (int a = 1; a < c.areas; a++) {
        auto &rec = c.area_recs[a];
        rec[1] = int(c.portal_recs.size());
        for (auto &p : c.area_portals) {
            if (p[1] == a)
                c.portal_recs.push_back({p[0], p[2]});
            else if (p[2] == a)
                c.portal_recs.push_back({p[0], p[1]});
        }
        rec[0] = int(c.portal_recs.size()) - rec[1];
        if (!rec[0])
            rec[1] = 0;
    }
}

// Visibility: all clusters see all clusters, every row the same.
void MakeVisibility(MapCompile &c)
{
    // Without clusters or with the option off, vis stays empty and the lump is written with no
    // length.
    if (!c.options.visibility || c.clusters <= 0)
        return;
    ByteWriter w(c.vis);
    // The table holds a count and two offsets per cluster, for sight and for sound. As all rows
    // are equal, every offset points at the one row behind the table: 10 clusters give offset 84,
    // followed by 2 bytes.
    int        header = 4 + 8 * c.clusters;
    w.I32(c.clusters);
    for (int i = 0; i < c.clusters; i++) {
        w.I32(header);
        w.I32(header);
    }
    // One bit per cluster, rounded up to whole bytes. Only zero bytes are run-length coded in this
    // format, so 0xFF can be written as it is.
    for (int i = 0; i < (c.clusters + 7) / 8; i++)
        w.U8(0xFF);
}

void LightMap(MapCompile &c)
{
    int ambient = c.options.ambient;
    // A negative option means not set: the default then depends on whether the map has lights, and
    // the world's _ambient key can replace it. An option of zero or more wins over the key.
    if (ambient < 0) {
        ambient = HasLights(c.map) ? kLeastLight : kEvenLight;
        if (const std::string *a = c.map.entities[0].Get("_ambient"))
            ambient = std::atoi(a->c_str());
    }
    ambient = std::max(0, std::min(255, ambient));
    Emitter &em = c.em;
    // Must run after EmitModels, which fills em.lit. The styles and offsets set on those entries
    // are then copied back to the face records.
    c.lighting = LightFaces(c.map, c.trees[0].root.get(), em.lit, ambient);
    for (size_t i = 0; i < em.lit.size(); i++) {
        FaceRec &f = em.faces[size_t(em.lit_face[i])];
        std::copy(em.lit[i].styles, em.lit[i].styles + kFaceStyles, f.styles);
        f.lightofs = em.lit[i].lightofs;
    }
}

// Every lump against the format's limits.
bool CheckLimits(MapCompile &c)
{
    MapSource     &map = c.map;
    const Emitter &em = c.em;
    // Built this late because AssignModels still adds model and style keys to the entities.
    c.entities = EntityText(map, c.dropped);

    // The extra character is the closing zero that WriteEntities adds.
    CheckCount(map, "entity characters", c.entities.size() + 1, BspLimits::kEntityChars);
    CheckCount(map, "planes", size_t(map.planes.Size()), BspLimits::kPlanes, 1);
    CheckCount(map, "vertices", em.vertices.size(), BspLimits::kVertices);
    CheckCount(map, "visibility bytes", c.vis.size(), BspLimits::kVisibility);
    CheckCount(map, "light map bytes", c.lighting.size(), BspLimits::kLighting);
    CheckCount(map, "nodes", em.nodes.size(), BspLimits::kNodes, 1);
    CheckCount(map, "texture infos", map.texinfos.size(), BspLimits::kTexinfos, 1);
    CheckCount(map, "faces", em.faces.size(), BspLimits::kFaces);
    CheckCount(map, "leaves", em.leaves.size(), BspLimits::kLeaves, 1);
    CheckCount(map, "leaf faces", em.leaf_faces.size(), BspLimits::kLeafFaces);
    CheckCount(map, "leaf brushes", em.leaf_brushes.size(), BspLimits::kLeafBrushes, 1);
    CheckCount(map, "brushes", c.brushes.size(), BspLimits::kBrushes);
    CheckCount(map, "brush sides", c.sides.size(), BspLimits::kBrushSides);
    CheckCount(map, "areas", c.area_recs.size(), BspLimits::kAreas);
    CheckCount(map, "area portals", c.portal_recs.size(), BspLimits::kAreaPortals);
    CheckCount(map, "surface edges", em.surfedges.size(), 0x7FFFFFFF);
    // The edge count of a face is written in 16 bits, and a larger one would wrap. One report is
    // enough, so the loop stops at the first.
    for (auto &f : em.faces)
        if (f.numedges > 65535) {
            map.Error(0, "a face has more than 65535 edges");
            break;
        }
    return map.errors.empty();
}

// ---------------------------------------------------------------------------
// The lumps, each written field by field from the compile's records.

void WriteEntities(const MapCompile &c, ByteWriter &w)
{
    w.Raw(c.entities.data(), c.entities.size());
    w.U8(0);
}

void WritePlanes(const MapCompile &c, ByteWriter &w)
{
    for (int i = 0; i < c.map.planes.Size(); i++) {
        const MapPlane &p = c.map.planes[i];
        for (int k = 0; k < 3; k++)
            w.F32(float(p.normal[k]));
        w.F32(float(p.dist));
        w.I32(p.type);
    }
}

void WriteVertices(const MapCompile &c, ByteWriter &w)
{
    for (auto &v : c.em.vertices)
        for (float k : v)
            w.F32(k);
}

void WriteVisibility(const MapCompile &c, ByteWriter &w) { w.Raw(c.vis.data(), c.vis.size()); }

void WriteNodes(const MapCompile &c, ByteWriter &w)
{
    // Each record takes 28 bytes. Floor16 and Ceil16 have already clamped the boxes, so the 16-bit
    // fields hold them.
    for (auto &n : c.em.nodes) {
        w.I32(n.plane);
        w.I32(n.children[0]);
        w.I32(n.children[1]);
        for (int k = 0; k < 3; k++)
            w.I16(n.mins[k]);
        for (int k = 0; k < 3; k++)
            w.I16(n.maxs[k]);
        w.U16(uint32_t(n.firstface));
        w.U16(uint32_t(n.numfaces));
    }
}

void WriteTexinfos(const MapCompile &c, ByteWriter &w)
{
    for (auto &t : c.map.texinfos) {
        for (int a = 0; a < 2; a++)
            for (int k = 0; k < 4; k++)
                w.F32(t.vecs[a][k]);
        w.I32(t.flags);
        w.I32(t.value);
        w.Fixed(t.name, 32);
        w.I32(-1);  // no animation chain
    }
}

void WriteFaces(const MapCompile &c, ByteWriter &w)
{
    // Each record takes 20 bytes. The order of the fields is the file format, so it must not
    // follow changes to FaceRec.
    for (auto &f : c.em.faces) {
        w.U16(uint32_t(f.plane));
        w.U16(uint32_t(f.side));
        w.I32(f.firstedge);
        w.U16(uint32_t(f.numedges));
        w.U16(uint32_t(f.texinfo));
        for (uint8_t s : f.styles)
            w.U8(s);
        w.I32(f.lightofs);
    }
}

void WriteLighting(const MapCompile &c, ByteWriter &w) { w.Raw(c.lighting.data(), c.lighting.size()); }

void WriteLeaves(const MapCompile &c, ByteWriter &w)
{
    for (auto &l : c.em.leaves) {
        w.I32(l.contents);
        // Written as signed, since leaves outside any cluster carry -1.
        w.I16(l.cluster);
        w.I16(l.area);
        for (int k = 0; k < 3; k++)
            w.I16(l.mins[k]);
        for (int k = 0; k < 3; k++)
            w.I16(l.maxs[k]);
        w.U16(uint32_t(l.firstleafface));
        w.U16(uint32_t(l.numleaffaces));
        w.U16(uint32_t(l.firstleafbrush));
        w.U16(uint32_t(l.numleafbrushes));
    }
}

void WriteLeafFaces(const MapCompile &c, ByteWriter &w)
{
    for (int f : c.em.leaf_faces)
        w.U16(uint32_t(f));
}

void WriteLeafBrushes(const MapCompile &c, ByteWriter &w)
{
    for (int b : c.em.leaf_brushes)
        w.U16(uint32_t(b));
}

void WriteEdges(const MapCompile &c, ByteWriter &w)
{
    // The unused edge 0 is written as well. Leaving it out would shift every edge number in the
    // surface edges.
    for (auto &e : c.em.edges) {
        w.U16(uint32_t(e.v[0]));
        w.U16(uint32_t(e.v[1]));
    }
}

void WriteSurfEdges(const MapCompile &c, ByteWriter &w)
{
    // The sign must survive, as it tells which way the face walks the edge.
    for (int e : c.em.surfedges)
        w.I32(e);
}

void WriteModels(const MapCompile &c, ByteWriter &w)
{
    for (auto &m : c.em.models) {
        for (int k = 0; k < 3; k++)
            w.F32(float(m.mins[k]));
        for (int k = 0; k < 3; k++)
            w.F32(float(m.maxs[k]));
        // The model's position stays in its entity's origin key, so this field is left at zero.
        for (int k = 0; k < 3; k++)
            w.F32(0);  // origin
        w.I32(m.headnode);
        w.I32(m.firstface);
        w.I32(m.numfaces);
    }
}

void WriteBrushes(const MapCompile &c, ByteWriter &w)
{
    for (auto &b : c.brushes) {
        w.I32(b[0]);
        w.I32(b[1]);
        w.I32(b[2]);
    }
}

void WriteBrushSides(const MapCompile &c, ByteWriter &w)
{
    for (auto &s : c.sides) {
        w.U16(uint32_t(s[0]));
        w.I16(s[1]);
    }
}

// This lump has no content, but it still needs a row in the table, because EveryLumpInOrder
// demands one for each lump.
void WriteNothing(const MapCompile &, ByteWriter &) {}

void WriteAreas(const MapCompile &c, ByteWriter &w)
{
    for (auto &a : c.area_recs) {
        w.I32(a[0]);
        w.I32(a[1]);
    }
}

void WriteAreaPortals(const MapCompile &c, ByteWriter &w)
{
    for (auto &p : c.portal_recs) {
        w.I32(p[0]);
        w.I32(p[1]);
    }
}

struct LumpWriter {
    int lump;
    void (*write)(const MapCompile &c, ByteWriter &w);
};

// In file order: the header's directory is filled as the lumps are written.
constexpr LumpWriter kLumpWriters[] = {
    {LUMP_ENTITIES, WriteEntities},
    {LUMP_PLANES, WritePlanes},
    {LUMP_VERTEXES, WriteVertices},
    {LUMP_VISIBILITY, WriteVisibility},
    {LUMP_NODES, WriteNodes},
    {LUMP_TEXINFO, WriteTexinfos},
    {LUMP_FACES, WriteFaces},
    {LUMP_LIGHTING, WriteLighting},
    {LUMP_LEAFS, WriteLeaves},
    {LUMP_LEAFFACES, WriteLeafFaces},
    {LUMP_LEAFBRUSHES, WriteLeafBrushes},
    {LUMP_EDGES, WriteEdges},
    {LUMP_SURFEDGES, WriteSurfEdges},
    {LUMP_MODELS, WriteModels},
    {LUMP_BRUSHES, WriteBrushes},
    {LUMP_BRUSHSIDES, WriteBrushSides},
    {LUMP_POP, WriteNothing},
    {LUMP_AREAS, WriteAreas},
    {LUMP_AREAPORTALS, WriteAreaPortals},
};

// Runs at compile time. Each row's lump number must equal its position, so a missing, doubled or
// swapped row stops the build.
constexpr bool EveryLumpInOrder()
{
    int i = 0;
    for (const LumpWriter &l : kLumpWriters)
        if (l.lump != i++)
            return false;
    return i == HEADER_LUMPS;
}
static_assert(EveryLumpInOrder(), "one writer for every lump, in file order");

// The file: header, then the lumps in order, each on a 4-byte boundary.
void WriteBsp(MapCompile &c)
{
    ByteWriter w(c.result.bsp);
    w.Tag(BSP_IDENT);
    w.I32(BSP_VERSION);
    // Room for an offset and a length per lump, patched in once they are known. With 19 lumps, the
    // header takes 8 + 152 = 160 bytes.
    w.Zeros(HEADER_LUMPS * 8);
    for (const LumpWriter &l : kLumpWriters) {
        // Aligning before the start is noted keeps the padding out of the lump's length.
        w.Align(4);
        size_t start = w.Size();
        l.write(c, w);
        // The directory begins after the 8 bytes of tag and version. Lump 3 has its offset at byte
        // 32 and its length at byte 36.
        w.PatchU32(8 + l.lump * 8, uint32_t(start));
        w.PatchU32(12 + l.lump * 8, uint32_t(w.Size() - start));
    }
}

void FillStats(MapCompile &c)
{
    // The sealed flag was already set by BuildTrees, so the fields are filled in place and not
    // replaced.
    MapStats &st = c.result.stats;
    st.entities = int(c.map.entities.size());
    st.brushes = int(c.brushes.size());
    st.skipped_brushes = c.map.skipped_brushes;
    st.models = int(c.em.models.size());
    st.planes = c.map.planes.Size();
    st.nodes = int(c.em.nodes.size());
    // Includes the reserved leaf 0 and the spare open leaf, if one was added.
    st.leaves = int(c.em.leaves.size());
    st.faces = int(c.em.faces.size());
    st.areas = int(c.area_recs.size());
    // Counts each portal once, while portal_recs lists it under both of its areas.
    st.area_portals = int(c.area_portals.size());
    st.clusters = c.clusters;
}

bool RunPhases(MapCompile &c, std::string_view source, const std::string &name)
{
    // The order matters: brushes need file numbers before leaves list them, clusters must be set
    // before leaf records are filled, and lighting needs the emitted faces.
    if (!ParseSource(c, source, name) || !AssignModels(c))
        return false;
    NumberBrushes(c);
    if (!BuildTrees(c))
        return false;
    AssignClusters(c);
    EmitModels(c);
    ListBrushes(c);
    ListAreas(c);
    MakeVisibility(c);
    LightMap(c);
    return CheckLimits(c);
}

}  // namespace

MapResult CompileMap(std::string_view source, const std::string &name, const MapOptions &options)
{
    MapCompile c(options);
    if (RunPhases(c, source, name)) {
        WriteBsp(c);
        FillStats(c);
    }
    MapResult &result = c.result;
    // Copied on success and on failure alike, so warnings reach the caller either way.
    result.errors = c.map.errors;
    result.warnings = c.map.warnings;
    result.ok = c.map.errors.empty();
    if (!result.ok)
        result.bsp.clear();
    // result is a reference to a member, so returning it plainly would copy the whole file image.
    return std::move(result);
}

MapResult CompileMapFile(const std::string &in_path, const std::string &out_path, const MapOptions &options)
{
    Bytes       text;
    std::string error;
    if (!ReadFile(in_path, text, &error)) {
        MapResult r;
        r.errors.push_back(in_path + ": error: " + error);
        return r;
    }
    // The view points into text, which must stay alive during the call. The input path also serves
    // as the map's name.
    MapResult r = CompileMap(std::string_view(reinterpret_cast<const char *>(text.data()), text.size()), in_path,
                             options);
    // Nothing is written when the compile failed, so an existing output file is left as it was. A
    // failed write clears ok but keeps the compiled bytes in the result.
    if (r.ok && !WriteFile(out_path, r.bsp, &error)) {
        r.ok = false;
        r.errors.push_back(out_path + ": error: " + error);
    }
    return r;
}

}  // namespace forge
