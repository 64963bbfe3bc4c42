// Internals of the map compiler: geometry, the parsed map source, the brush
// tree and the compiled records. Not part of the forge's public interface.
#pragma once

#include "forge.h"

#include <cmath>
#include <memory>
#include <unordered_map>

namespace forge {

// ---------------------------------------------------------------------------
// Vector helpers.

inline Vec3   operator+(const Vec3 &a, const Vec3 &b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3   operator-(const Vec3 &a, const Vec3 &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3   operator*(const Vec3 &a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline Vec3   operator-(const Vec3 &a) { return {-a[0], -a[1], -a[2]}; }
inline double Dot(const Vec3 &a, const Vec3 &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3   Cross(const Vec3 &a, const Vec3 &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Length(const Vec3 &a) { return std::sqrt(Dot(a, a)); }

// A box that starts empty and grows.
struct Bounds {
    Vec3 mins{1e30, 1e30, 1e30};
    Vec3 maxs{-1e30, -1e30, -1e30};
    void Add(const Vec3 &p)
    {
        for (int i = 0; i < 3; i++) {
            mins[i] = std::fmin(mins[i], p[i]);
            maxs[i] = std::fmax(maxs[i], p[i]);
        }
    }
    void Add(const Bounds &b)
    {
        if (b.Empty())
            return;
        Add(b.mins);
        Add(b.maxs);
    }
    bool Empty() const { return mins[0] > maxs[0]; }
};

// ---------------------------------------------------------------------------
// Planes, kept in pairs: an even index holds the plane whose largest normal
// component is positive, the next odd index the same plane facing the other way.

struct MapPlane {
    Vec3   normal;
    double dist;
    int    type;  // 0..2 normal along +x, +y, +z; 3..5 otherwise, by the largest component
};

class PlaneTable {
public:
    // Index of the plane (normal, dist), adding the pair when new. The normal
    // must be of unit length.
    int             Find(Vec3 normal, double dist);
    const MapPlane &operator[](int i) const { return planes_[i]; }
    int             Size() const { return int(planes_.size()); }

private:
    std::vector<MapPlane>                   planes_;
    std::unordered_multimap<long long, int> hash_;
};

// ---------------------------------------------------------------------------
// Windings: convex polygons whose points run clockwise seen from the front of
// their plane, so that (p0 - p1) x (p2 - p1) points along its normal.

using Winding = std::vector<Vec3>;

constexpr double kOnEpsilon = 0.1;

// The index of the component largest in size (the first of equal ones).
int LargestAxis(const Vec3 &v);
// Unit axes across the plane of the unit `normal`, with up x normal = right.
void PlaneAxes(const Vec3 &normal, Vec3 &up, Vec3 &right);
// A square on the plane reaching `size` from the point nearest the origin.
constexpr double kBaseWindingSize = 65536;
Winding          BaseWinding(const Vec3 &normal, double dist, double size = kBaseWindingSize);
// Cuts the winding by the plane: points within eps count as on it. All on
// the plane, or nothing in front, puts the whole winding behind.
void SplitWinding(const Winding &in, const Vec3 &normal, double dist, double eps, Winding &front, Winding &back);
// The part in front of the plane (empty when none).
Winding ChopWinding(const Winding &in, const Vec3 &normal, double dist, double eps);
double  WindingArea(const Winding &w);
bool    WindingIsTiny(const Winding &w);
Winding Reversed(const Winding &w);

// ---------------------------------------------------------------------------
// The parsed map source.

struct TexInfo {
    float       vecs[2][4];
    int         flags = 0;
    int         value = 0;
    std::string name;
};

struct SourceSide {
    int     plane;
    int     texinfo;
    Winding w;
};

struct SourceBrush {
    int                     entity;
    int                     line;
    int                     contents;
    std::vector<SourceSide> sides;   // sides that touch the brush
    std::vector<int>        bevels;  // extra planes for box traces
    Bounds                  bounds;
    int                     areaportal = 0;  // portal number of a func_areaportal brush
    int                     out_index = -1;
};

struct SourceEntity {
    KeyValues        keys;
    int              line;
    std::vector<int> brushes;     // indices into the map's brushes
    int              model = -1;  // model number when it becomes an inline model

    const std::string *Get(const std::string &key) const;
    void               Set(const std::string &key, const std::string &value);
};

struct MapSource {
    std::string                          name;
    std::vector<SourceEntity>            entities;
    std::vector<SourceBrush>             brushes;
    PlaneTable                           planes;
    std::vector<TexInfo>                 texinfos;
    std::unordered_map<std::string, int> texinfo_index;
    std::vector<std::string>             errors, warnings;
    int                                  skipped_brushes = 0;
    size_t                               face_pieces = 0;  // faces made so far, every model

    void Error(int line, const std::string &text);
    void Warning(int line, const std::string &text);
    int  AddTexinfo(const TexInfo &t);
};

// Parses the source into entities and brushes (with their windings).
// Errors stop the compile; bad brushes are warned about and left out.
void ParseMapSource(std::string_view text, MapSource &map);
// Origin brushes (contents kContentsOrigin, or every side textured
// "origin") give their entity its "origin" key, their centre; the entity's
// other brushes are moved so that the model is built round it, and the
// origin brush itself is left out.
void ApplyOriginBrushes(MapSource &map);
// Adds the bevel planes of every brush.
void AddBevels(MapSource &map);

// ---------------------------------------------------------------------------
// The brush tree of one model.

// A convex piece of a brush, or the region of a tree node.
struct WorkSide {
    int     plane;
    int     texinfo = -1;
    bool    original = false;  // a side of the map's brush (not a cut)
    bool    outer = false;     // a side of the tree's outer box
    Winding w;
};

struct WorkBrush {
    std::vector<WorkSide> sides;
    int                   source = -1;  // index of the map brush
    Bounds                Box() const;
};

struct TreeNode;

struct Portal {
    TreeNode *node;     // the node whose plane the portal lies on
    Winding   w;        // oriented along the node's plane
    TreeNode *leaf[2];  // in front of and behind the plane
};

struct CompiledFace {
    int       plane;  // the node's plane
    int       side;   // 1 when the face looks along the negative plane normal
    int       texinfo;
    Winding   w;     // clockwise seen from where the face looks
    TreeNode *leaf;  // the leaf the face looks into
};

struct TreeNode {
    int                       plane = -1;  // -1 for a leaf
    std::unique_ptr<TreeNode> child[2];
    WorkBrush                 volume;
    // Leaves:
    std::vector<WorkBrush> frags;
    int                    contents = 0;
    std::vector<int>       brushes;  // map brush indices
    bool                   touches_outside = false;
    bool                   filled = false;  // outside space made solid
    int                    cluster = -1;
    int                    area = 0;
    std::vector<int>       portals;
    std::vector<int>       mark_faces;
    // Nodes:
    std::vector<int> faces;
    int              index = -1;  // number in the node or leaf lump

    bool IsLeaf() const { return plane < 0; }
};

struct ModelTree {
    std::unique_ptr<TreeNode> root;
    std::vector<Portal>       portals;
    std::vector<CompiledFace> faces;  // indices used by TreeNode::faces and mark_faces
    Bounds                    bounds;
    std::vector<int>          brushes;
};

// Builds the tree of the given map brushes.
void BuildTree(MapSource &map, ModelTree &tree);
// Portals between the leaves of the tree.
void      MakePortals(MapSource &map, ModelTree &tree);
TreeNode *PointLeaf(TreeNode *root, const MapSource &map, const Vec3 &p);
// The leaves below n in tree order (child 0 first).
void CollectLeaves(TreeNode *n, std::vector<TreeNode *> &out);
// Turns the space that leaks to the outside of a sealed map solid. Returns
// whether the map was sealed; otherwise names the leaking entity.
bool FillOutside(MapSource &map, ModelTree &tree);
// Faces where solid meets open space, cut to the renderer's size limits.
void MakeFaces(MapSource &map, ModelTree &tree);
// Areas of the world and the portals between them; returns the area count
// (area 0 included) and fills the portal pairs (number, area, area).
int MakeAreas(MapSource &map, ModelTree &tree, std::vector<std::array<int, 3>> &portals);

int ContentsRank(int contents);

// ---------------------------------------------------------------------------
// Light maps.

constexpr int kFaceStyles = 4;

// A lit face as it is written: its points (as stored), the way it looks, its
// texture and where its model stands in the world. The light pass fills the
// last two fields.
struct LightFace {
    std::vector<std::array<float, 3>> points;
    Vec3                              normal;  // the way the face looks
    double                            dist;
    int                               texinfo;
    Vec3                              offset{0, 0, 0};  // the model's origin
    uint8_t                           styles[kFaceStyles] = {255, 255, 255, 255};
    int                               lightofs = -1;
};

// Lights every face from the map's "light" entities, tracing through the
// world's tree; every sample gets at least `ambient`. Returns the lighting
// lump, the faces' samples one block per style after another.
Bytes LightFaces(MapSource &map, const TreeNode *world, std::vector<LightFace> &faces, int ambient);
// Whether the map has a "light" entity (a map without one is lit evenly).
bool HasLights(const MapSource &map);

}  // namespace forge
