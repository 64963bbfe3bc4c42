// Flexible models inside the renderer: the loaded model, the skeleton
// library's records, and the frame-buffer, view and entity records that the
// model drawer works on. The loader trusts nothing in a file; everything past
// it trusts the loaded model's counts and indexes, which the loader checked.
// The drawer writes only into the frame and depth buffers it is handed.
#pragma once

#include "qcommon/q_shared.h"
#include "qcommon/qfiles_fm.h"
#include "qcommon/ref_api.h"  // node records and entity flags shared with the client
#include "qcommon/references.h"
#include "qcommon/skeletons.h"
#include "ref_soft/r_span.h"  // the span routines the triangles are drawn with

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Skeleton library records

constexpr int MAX_SKELETAL_CLUSTERS = 255;
constexpr int MAX_FM_JOINTS = 8;  // the fixed skeleton buffers of the interpolation
constexpr int NUM_CLIENT_JOINTS = 255;
// Blended points: the vertices, then three a reference point, then three a joint.
constexpr int FM_BLEND_POINTS = MAX_FM_VERTS + 3 * MAX_REFPOINTS + 3 * MAX_FM_JOINTS;

// One joint of a renderer skeleton.
struct fmjoint_s {
    int       children;  // first node of the child list, -1 none
    vec3_t    origin;
    vec3_t    direction;  // a point along the direction when stored, a unit vector once interpolated
    vec3_t    up;         // likewise
    vec3_t    current_origin;
    vec3_t    direction_point;
    vec3_t    up_point;
    matrix3_t rotation;
    int       rotated;
};

struct fmskeleton_s {
    fmjoint_s   *joints;
    jointnode_s *nodes;
};

// A group of vertices bent by one joint: its own and those of every cluster
// below it in the tree.
struct fmcluster_s {
    int        children;  // first node in ClusterNodes, -1 none
    int        num_verts;
    const int *verts;
    int        in_use;
};

extern fmcluster_s SkeletalClusters[MAX_SKELETAL_CLUSTERS];
extern jointnode_s ClusterNodes[MAX_JOINT_NODES];

// The client's joints as the renderer receives them. Indexes into both
// tables are checked before use: they come from entity state.
struct fmclientjoints_s {
    const skeletaljoint_s *joints;  // NUM_CLIENT_JOINTS of them
    const jointnode_s     *nodes;   // MAX_JOINT_NODES of them
};

// First of `kind`'s clusters, marked in use; -1 when no free run is long enough.
int  CreateSkeleton(int kind);
void FreeSkeletalClusters(int first, int kind);
// Arrays of FM_SKELETON_JOINTS[kind] joints and at least that many nodes,
// cleared and linked by the kind's builder.
void CreateSkeletonInPlace(int kind, fmskeleton_s *skeleton);
void ClearSkeleton(fmskeleton_s *skeleton, int joint);
// out = move + a x front + b x back, per coordinate, children first.
void LinearllyInterpolateJoints(const fmskeleton_s *a, int ja, const fmskeleton_s *b, int jb, fmskeleton_s *out,
                                int jout, const vec3_t move, const vec3_t front, const vec3_t back);
// Takes 3 points per joint (origin, direction point, up point) from
// `placements`, children first; returns the points used.
int  SetupCompressedJoints(fmskeleton_s *skeleton, int joint, const vec3_t *placements);
void SetupJointRotations(fmskeleton_s *skeleton, int joint, const fmclientjoints_s &client, int client_joint);
void FinishJointRotations(fmskeleton_s *skeleton, int joint);
void RotateModelSegments(fmskeleton_s *skeleton, int joint, int cluster, const fmclientjoints_s &client,
                         int client_joint, vec3_t *vertices);
// The rotation of a joint in model space for client angles (radians).
void FM_JointRotation(const fmjoint_s &joint, const vec3_t angles, matrix3_t out);

// ---------------------------------------------------------------------------
// The loaded model

struct fmstvert_s {
    short s, t;
};

struct fmtriangle_s {
    short verts[3];
    short st[3];
};

struct fmvert_s {
    uint8_t v[3];
    uint8_t normal;
};

struct fmframe_s {
    vec3_t scale;
    vec3_t translate;
    char   name[FM_FRAME_NAME_SIZE + 1];
};

struct fmmeshnode_s {
    std::vector<short> tris;  // increasing triangle indexes
    uint8_t            vert_mask[FM_MESH_MASK_SIZE];
    short              first_glcmd;
    short              num_glcmds;
};

struct fmcompgroup_s {
    int                  first_frame;
    int                  num_frames;
    int                  num_components;
    int                  num_points;     // points each frame of the group decodes to
    std::vector<int8_t>  components;     // num_points x 3 x num_components
    std::vector<int8_t>  weights;        // num_frames x num_components
    std::vector<uint8_t> base;           // num_points x 3
    std::vector<float>   weight_scale;   // num_components
    std::vector<float>   weight_offset;  // num_components
    vec3_t               translate;
    vec3_t               scale;
    vec3_t               bmin, bmax;  // the six further words, as stored
    std::vector<float>   scratch;     // num_components, the current weights
};

struct refpoint_s {
    vec3_t origin;
    vec3_t direction;
    vec3_t up;
};

struct fmodel_s {
    fmodel_s() = default;
    // The cluster table points into a model's arrays: moves keep them, copies would not.
    fmodel_s(const fmodel_s &) = delete;
    fmodel_s &operator=(const fmodel_s &) = delete;
    fmodel_s(fmodel_s &&) = default;
    fmodel_s &operator=(fmodel_s &&) = default;

    std::string name;

    // The header's counts; num_xyz loses the reference points that are stored as vertices.
    int skinwidth = 0, skinheight = 0, framesize = 0, num_skins = 0, num_xyz = 0, num_st = 0, num_tris = 0,
        num_glcmds = 0, num_frames = 0, num_mesh_nodes = 0;
    int frame_stride = 0;  // vertices stored per frame: the header's vertex count

    std::vector<fmstvert_s>    st;
    std::vector<fmtriangle_s>  tris;
    std::vector<fmframe_s>     frames;       // empty without plain frames
    std::vector<fmvert_s>      frame_verts;  // num_frames x frame_stride
    std::vector<std::string>   skin_names;
    std::vector<fmmeshnode_s>  mesh_nodes;
    std::vector<fmcompgroup_s> comp_groups;
    std::vector<int>           frame_groups;  // group of each frame
    std::vector<uint8_t>       short_frames;
    std::vector<uint8_t>       normals;

    int                       skeleton_kind = -1;
    int                       root_cluster = -1;
    std::vector<int>          cluster_verts;  // cluster k's list is the first count(k) entries
    std::vector<fmskeleton_s> frame_joints;   // per frame, empty without stored placements
    std::vector<fmjoint_s>    joint_store;
    std::vector<jointnode_s>  node_store;

    int                     reference_kind = -1;
    std::vector<refpoint_s> references;  // num_frames x points, in the frame's byte units for plain frames

    vec3_t mins = {-32, -32, -32};
    vec3_t maxs = {32, 32, 32};

    const fmvert_s *FrameVerts(int frame) const { return &frame_verts[size_t(frame) * size_t(frame_stride)]; }
};

// Picture size of a skin, for rescaling texture positions; false when the
// picture cannot be found.
using fmskinsize_fn = bool (*)(const char *skin, int *width, int *height, void *context);

// Reads `file` into `model`. A damaged model returns false with `error`
// naming the file and what is wrong; the model is then emptied.
bool FM_LoadModel(const char *name, std::span<const uint8_t> file, fmodel_s &model, std::string &error,
                  fmskinsize_fn skin_size = nullptr, void *context = nullptr);
// Gives back the model's skeletal clusters and empties it.
void FM_FreeModel(fmodel_s &model);
// FM_LoadModel that raises a drop error for a damaged model.
void RSW_Mod_LoadFlexModel(const char *name, std::span<const uint8_t> file, fmodel_s &model,
                           fmskinsize_fn skin_size = nullptr, void *context = nullptr);

// ---------------------------------------------------------------------------
// What the drawer draws into and from

// A 16-bit frame buffer: 5-6-5, or 5-5-5 with bit 15 clear.
struct fmframebuf_s {
    uint16_t *pixels;
    int       width, height;
    int       pitch;  // pixels per row
    bool      is565;
};

// Depth entries: 1/z x 32768, signed, larger nearer.
struct fmdepthbuf_s {
    int16_t *z;
    int      pitch;  // entries per row
};

// A skin picture: 8-bit indexes with a palette (blue, green, red bytes), or
// 32-bit texels (blue, green, red, alpha) without one.
struct fmskin_s {
    const uint8_t  *pixels;
    const uint32_t *palette;
    int             width, height;
    bool            is32;
};

// The flexible-model words of a render entity, named as the view records name them.
struct fmentity_s {
    vec3_t                 angles = {0, 0, 0};  // radians
    vec3_t                 origin = {0, 0, 0};
    int                    frame = 0;
    float                  scale = 1.0f;
    float                  bbox_scale = 0;
    uint8_t                color[4] = {255, 255, 255, 255};
    uint32_t               flags = 0;
    int                    root_joint = -1;
    vec3_t                 prev_origin = {0, 0, 0};
    int                    prev_frame = 0;
    float                  prev_weight = 0;
    int                    skin_index = 0;
    const fmskin_s        *skin = nullptr;
    const fmskin_s *const *skin_table = nullptr;
    uint8_t                fixed_light[3] = {0, 0, 0};
    uint8_t                light_level = 0;
    const fmnodeinfo_s    *mesh_nodes = nullptr;  // MAX_FM_MESH_NODES of them
    int                    swap_cluster = 0;
    int                    swap_frame = -1;
    int                    prev_swap_frame = -1;
    LERPedReferences_s    *references = nullptr;
    int                    references_on = 0;
};

// One view as the model drawer needs it.
struct fmview_s {
    vec3_t           origin;
    vec3_t           vpn, vright, vup;
    float            xscale, yscale, xcenter, ycenter;  // the model projection
    int              left, top, right, bottom;          // model view rectangle, inclusive
    plane_s          frustum[4];
    float            time = 0;  // seconds
    bool             lerpmodels = true;
    bool             fullbright = false;
    fmclientjoints_s joints = {nullptr, nullptr};
    // World light at a point (0..1 per channel); null lights everything fully.
    void (*light_point)(const vec3_t point, vec3_t color, void *context) = nullptr;
    void *light_context = nullptr;
};

// Fills the projection, rectangle and frustum of a view looking from
// `origin` along `angles` (degrees) with a horizontal field of view.
void FM_SetupView(fmview_s &view, const vec3_t origin, const vec3_t angles, float fov_x, int width, int height);

// The model's skins as pictures, indexed like its skin names; null where missing.
struct fmskinset_s {
    const fmskin_s *const *skins;
    int                    count;
};

struct fmdrawstats_s {
    int models_drawn = 0;
    int pixels_drawn = 0;
    int light_level = -1;  // the sampled light for RF_LIGHT_SAMPLE
};

// Draws one flexible-model entity. False when it is skipped (alpha 0, culled, no skin).
bool RSW_R_DrawFlexModel(const fmframebuf_s &fb, const fmdepthbuf_s &zb, const fmview_s &view, const fmodel_s &model,
                         const fmskinset_s &skins, fmentity_s &entity, fmdrawstats_s *stats = nullptr);

// ---------------------------------------------------------------------------
// Frame interpolation

struct fmlerp_s {
    float               front_weight;
    float               back_weight;
    int                 num_verts;
    vec3_t             *verts;
    const fmcluster_s  *swap_cluster;
    LERPedReferences_s *references;
};

// Blended model-space points of the entity's frames; `verts` of the result
// holds num_verts of them. The entity's swap_cluster and references may be written.
const fmlerp_s &RSW_FrameLerp(const fmodel_s &model, fmentity_s &entity, const fmview_s &view, float back_weight);

// Frame numbers outside the model count as frame 0.
inline int FM_ClampFrame(const fmodel_s &model, int frame)
{
    return frame < 0 || frame >= model.num_frames ? 0 : frame;
}

// ---------------------------------------------------------------------------
// Triangles

struct modelvert_s {
    int   u, v;
    int   s, t;   // 16.16
    int   light;  // 0 full light, larger darker
    int   zi;
    int   flags;
    float view[3];
};

constexpr int   ALIAS_LEFT_CLIP = 0x1;
constexpr int   ALIAS_TOP_CLIP = 0x2;
constexpr int   ALIAS_RIGHT_CLIP = 0x4;
constexpr int   ALIAS_BOTTOM_CLIP = 0x8;
constexpr int   ALIAS_Z_CLIP = 0x10;
constexpr float ALIAS_Z_CLIP_PLANE = 4.0f;

// The skin the triangles are textured from.
struct tridesc_s {
    const uint8_t  *pskin;    // indexes, or 32-bit texels
    const uint32_t *palette;  // null for a 32-bit skin
    int             skinwidth, skinheight;
    int             skin32;  // 1 without a palette
};

// The three corners of the next triangle to rasterise.
struct aliastriangleparms_s {
    const modelvert_s *a, *b, *c;
};

// The rasteriser's state and its span list, private to it.
struct polyraster_s;
struct trispan_s;
// Draws a run of spans ended by the end marker, with one blending kind.
using polysetdrawspans_t = void (*)(polyraster_s &r, trispan_s *span);
void R_PolysetDrawSpans8_Opaque_16(polyraster_s &r, trispan_s *span);
void R_PolysetDrawSpans8_mult_16(polyraster_s &r, trispan_s *span);
void R_PolysetDrawSpans8_mult_map_16(polyraster_s &r, trispan_s *span);
void R_PolysetDrawSpans8_added_16(polyraster_s &r, trispan_s *span);

// Everything one model's triangles are drawn with.
struct fmpolyset_s {
    fmframebuf_s         fb;
    fmdepthbuf_s         zb;
    tridesc_s            r_affinetridesc;
    int                  skinwidth;  // kept by R_PolysetUpdateTables
    polysetdrawspans_t   d_pdrawspans;
    int                  alpha_mult_plus;  // 0..255
    aliastriangleparms_s aliastriangleparms;
    int                  left, top, right, bottom;
    float                xscale, yscale, xcenter, ycenter;
    float                depth_scale;  // 2^31, or three times that for models drawn over the world
    int                  pixels_drawn;
};

// Takes the skin's width for the span walk after a change of skin.
void R_PolysetUpdateTables(fmpolyset_s &ps);
// Textures the following triangles with `skin`.
inline void R_PolysetSetSkin(fmpolyset_s &ps, const fmskin_s &skin)
{
    ps.r_affinetridesc = {skin.pixels, skin.palette, skin.width, skin.height, skin.is32 ? 1 : 0};
    R_PolysetUpdateTables(ps);
}

// Rasterises ps.aliastriangleparms, whose corners are all inside the view rectangle.
void        R_DrawTriangle(fmpolyset_s &ps);
inline void R_DrawTriangle(fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, const modelvert_s &c)
{
    ps.aliastriangleparms = {&a, &b, &c};
    R_DrawTriangle(ps);
}
// Clips a triangle against the near limit and the rectangle, then draws it.
void R_AliasClipTriangle(fmpolyset_s &ps, const modelvert_s &a, const modelvert_s &b, const modelvert_s &c);

// Which sides of the model view rectangle a screen position lies beyond.
inline int R_AliasClipFlags(const fmpolyset_s &ps, const modelvert_s &v)
{
    int f = 0;
    if (v.u < ps.left)
        f |= ALIAS_LEFT_CLIP;
    if (v.v < ps.top)
        f |= ALIAS_TOP_CLIP;
    if (v.u > ps.right)
        f |= ALIAS_RIGHT_CLIP;
    if (v.v > ps.bottom)
        f |= ALIAS_BOTTOM_CLIP;
    return f;
}
// The projection of one view-space vertex in front of the near limit, with its clip flags.
void R_FMProjectAndClipTestFinalVert(const fmpolyset_s &ps, modelvert_s &v);

// The light-normal directions that the normal index bytes of model files name.
extern const float (*const RSW_r_avertexnormals)[3];
