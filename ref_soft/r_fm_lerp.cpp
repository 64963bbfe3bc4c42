// Frame interpolation of flexible models: blends an entity's two frames
// (plain or compressed), its swap frames on the swap cluster, its skeleton
// and its reference points into model-space points. The model was checked
// by the loader; the entity's frame numbers, swap cluster and joint index
// come from the network and are held to the model here.
#include "r_fm_local.h"

#include <cmath>
#include <cstring>

namespace {

// One half of the blend buffer: the entity's frames, or its swap frames.
struct fmlerphalf_s {
    vec3_t       offset;
    // For plain frames the second half holds a full set of blended swap vertices. Compressed swap
    // vertices are decoded straight into the first half.
    vec3_t       verts[FM_BLEND_POINTS];
    // Storage behind `skeleton`, whose pointers RSW_FrameLerp sets to these arrays on each call.
    fmjoint_s    joints[MAX_FM_JOINTS];
    jointnode_s  nodes[MAX_FM_JOINTS];
    fmskeleton_s skeleton;
};

// The scales already include the blend weights, so a blended coordinate is offset + current *
// frontscale + previous * backscale.
struct fmstdlerp_s {
    vec3_t          frontscale;
    vec3_t          backscale;
    const fmvert_s *current;
    const fmvert_s *previous;
};

// The group and the blended component weights that DecodePoint reads; CompressedWeights must fill
// them for the same half first.
struct fmcomplerp_s {
    const fmcompgroup_s *group;
    float                weights[MAX_FM_COMPONENTS];
};

// The result handed to the caller by reference; the next RSW_FrameLerp call overwrites it.
fmlerp_s     fl;
// In all three arrays index 0 is the entity's own frames and index 1 its swap frames.
fmlerphalf_s qfl[2];
fmstdlerp_s  sfl[2];
fmcomplerp_s cfl[2];

// This entity's numbers, held to the model.
struct fmlerpent_s {
    int  frame, prev_frame, swap_frame, prev_swap_frame;
    int  root_joint;  // -1 none
    bool swap;
    int  joints;      // joints decoded with compressed frames
    int  refs;        // reference points decoded with compressed frames
    bool created[2];  // skeletons built this call, the only ones to clear
};
fmlerpent_s le;

void RSW_LerpVerts(int count, const fmvert_s *current, const fmvert_s *previous, vec3_t *out, const vec3_t offset,
                   const vec3_t frontscale, const vec3_t backscale)
{
    for (int i = 0; i < count; i++)
        for (int c = 0; c < 3; c++)
            out[i][c] = offset[c] + current[i].v[c] * frontscale[c] + previous[i].v[c] * backscale[c];
}

// The vertex formula for points stored as floats in the frame's byte units, such as the reference
// points of plain frames.
void RSW_GL_LerpVert(const vec3_t current, const vec3_t previous, vec3_t out, const vec3_t offset,
                     const vec3_t frontscale, const vec3_t backscale)
{
    for (int c = 0; c < 3; c++)
        out[c] = offset[c] + current[c] * frontscale[c] + previous[c] * backscale[c];
}

// Folds weights and scales together once per frame rather than per vertex. With weights 0.75 and
// 0.25, translates 4 and 8 and scales 0.2 and 0.4, the offset is 5 and the scales are 0.15 and
// 0.1. Byte 100 in both frames then lands at 5 + 15 + 10 = 30. The weights in fl must be set
// beforehand.
void StandardHalf(const fmodel_s &m, int half, int frame, int prev, float scale)
{
    const fmframe_s &cur = m.frames[size_t(frame)];
    const fmframe_s &old = m.frames[size_t(prev)];
    for (int c = 0; c < 3; c++) {
        qfl[half].offset[c] = (fl.back_weight * old.translate[c] + fl.front_weight * cur.translate[c]) * scale;
        sfl[half].frontscale[c] = fl.front_weight * cur.scale[c] * scale;
        sfl[half].backscale[c] = fl.back_weight * old.scale[c] * scale;
    }
    sfl[half].current = m.FrameVerts(frame);
    sfl[half].previous = m.FrameVerts(prev);
}

// A previous frame outside the current frame's group has no weights there:
// it counts as the current frame.
void CompressedWeights(const fmodel_s &m, int half, int frame, int prev)
{
    const fmcompgroup_s &g = m.comp_groups[size_t(m.frame_groups[size_t(frame)])];
    cfl[half].group = &g;
    // Weights are stored in rows by frame within the group: frame 12 of a group starting at 10 is
    // row 2, and with 4 components its weights begin at entry 8.
    int rel = frame - g.first_frame;
    int prel = prev - g.first_frame;
    if (prel < 0 || prel >= g.num_frames)
        prel = rel;
    // A group without components has no weights at all: data() is not indexed then.
    const int8_t *wc = g.weights.data() + size_t(rel) * size_t(g.num_components);
    const int8_t *wp = g.weights.data() + size_t(prel) * size_t(g.num_components);
    // The bytes are blended before scaling. Since the two blend weights add up to 1, the offset is
    // added just once: 20 and 40 at 0.75 and 0.25 make 25, and scale 0.1 with offset 1 gives 3.5.
    for (int k = 0; k < g.num_components; k++)
        cfl[half].weights[k] = (wc[k] * fl.front_weight + wp[k] * fl.back_weight) * g.weight_scale[size_t(k)] +
                               g.weight_offset[size_t(k)];
    VectorCopy(g.translate, qfl[half].offset);
}

// A coordinate is its base byte scaled and moved, plus each component's coefficient times its
// weight. Base 100, scale 0.5 and offset -20 give 30; one coefficient 2 with weight 3.5 raises it
// to 37.
void DecodePoint(int half, int point, vec3_t out)
{
    const fmcompgroup_s &g = *cfl[half].group;
    const int            n = g.num_components;
    for (int c = 0; c < 3; c++) {
        // Coefficients run by point, then axis, then component: point 2, axis 1 is coordinate 7,
        // which with 4 components starts at entry 28.
        size_t        at = size_t(point) * 3 + size_t(c);
        const int8_t *coef = n ? &g.components[at * size_t(n)] : nullptr;
        float         v = g.base[at] * g.scale[c] + qfl[half].offset[c];
        for (int k = 0; k < n; k++)
            v += coef[k] * cfl[half].weights[k];
        out[c] = v;
    }
}

bool HaveRoot() { return le.root_joint != -1; }

// Turns the blended vertices in qfl[0] by the client's joints. Both skeletons and the swapped
// vertices must be in place first; without a root joint or client joints the vertices stay as
// blended.
void DoSkeletalRotations(const fmodel_s &m, const fmview_s &view)
{
    if (!HaveRoot() || !view.joints.joints)
        return;
    if (!le.swap) {
        RotateModelSegments(&qfl[0].skeleton, 0, m.root_cluster, view.joints, le.root_joint, qfl[0].verts);
        return;
    }
    // With a swap the joints come from the swap frames, so the rotation uses their skeleton
    // although the vertices lie in the first half.
    RotateModelSegments(&qfl[1].skeleton, 0, m.root_cluster, view.joints, le.root_joint, qfl[0].verts);
    vec3_t move;
    // The swap frames may hold the root joint elsewhere, so the swapped vertices are shifted to
    // meet the rest of the body: roots at height 10 and 7 move them up by 3.
    VectorSubtract(qfl[0].skeleton.joints[0].origin, qfl[1].skeleton.joints[0].origin, move);
    for (int i = 0; i < fl.swap_cluster->num_verts; i++)
        VectorAdd(qfl[0].verts[fl.swap_cluster->verts[i]], move, qfl[0].verts[fl.swap_cluster->verts[i]]);
}

void RSW_LerpStandardSkeleton(const fmodel_s &m, fmentity_s &e, const fmview_s &view)
{
    const bool stored = !m.frame_joints.empty();
    if (le.swap) {
        CreateSkeletonInPlace(m.skeleton_kind, &qfl[1].skeleton);
        le.created[1] = true;
        // fl.swap_cluster was picked before this write, so the copy below still uses the entity's
        // cluster. RSW_LerpReferences reads the new value and counts each joint from 0 up as
        // swapped.
        e.swap_cluster = 0;
        StandardHalf(m, 1, le.swap_frame, le.prev_swap_frame, 1.0f);
        // All vertices are blended, but only those of the swap cluster replace the ones in the
        // first half.
        RSW_LerpVerts(fl.num_verts, sfl[1].current, sfl[1].previous, qfl[1].verts, qfl[1].offset, sfl[1].frontscale,
                      sfl[1].backscale);
        for (int i = 0; i < fl.swap_cluster->num_verts; i++)
            VectorCopy(qfl[1].verts[fl.swap_cluster->verts[i]], qfl[0].verts[fl.swap_cluster->verts[i]]);
        // Stored joints use the same units as the frame's vertices, so they share this half's
        // offset and scales.
        if (stored)
            LinearllyInterpolateJoints(&m.frame_joints[size_t(le.swap_frame)], 0,
                                       &m.frame_joints[size_t(le.prev_swap_frame)], 0, &qfl[1].skeleton, 0,
                                       qfl[1].offset, sfl[1].frontscale, sfl[1].backscale);
    }
    // A swap needs this skeleton even without a root joint, because its joint 0 is the target of
    // the root shift.
    if (HaveRoot() || le.swap) {
        CreateSkeletonInPlace(m.skeleton_kind, &qfl[0].skeleton);
        le.created[0] = true;
        if (stored)
            LinearllyInterpolateJoints(&m.frame_joints[size_t(le.frame)], 0, &m.frame_joints[size_t(le.prev_frame)], 0,
                                       &qfl[0].skeleton, 0, qfl[0].offset, sfl[0].frontscale, sfl[0].backscale);
    }
    DoSkeletalRotations(m, view);
}

// Expects the first half's points to be decoded already: RSW_CompressedFrameLerp leaves its joint
// points in qfl[0].verts behind the vertices and reference points.
void RSW_LerpCompressedSkeleton(const fmodel_s &m, const fmview_s &view)
{
    const int joints = FM_SKELETON_JOINTS[m.skeleton_kind];
    if (le.swap) {
        CreateSkeletonInPlace(m.skeleton_kind, &qfl[1].skeleton);
        le.created[1] = true;
        CompressedWeights(m, 1, le.swap_frame, le.prev_swap_frame);
        // Decoded with the swap weights directly over the entity's own vertices.
        for (int i = 0; i < fl.swap_cluster->num_verts; i++)
            DecodePoint(1, fl.swap_cluster->verts[i], qfl[0].verts[fl.swap_cluster->verts[i]]);
        if (le.joints) {
            // A separate buffer, since the same places in qfl[0].verts hold the entity frames'
            // joint points that are still needed below. With 500 vertices and 2 reference points
            // the joints start at point 506.
            vec3_t points[3 * MAX_FM_JOINTS];
            for (int p = 0; p < 3 * joints; p++)
                DecodePoint(1, fl.num_verts + 3 * le.refs + p, points[p]);
            SetupCompressedJoints(&qfl[1].skeleton, 0, points);
        }
    }
    if ((HaveRoot() || le.swap) && le.joints) {
        CreateSkeletonInPlace(m.skeleton_kind, &qfl[0].skeleton);
        le.created[0] = true;
        SetupCompressedJoints(&qfl[0].skeleton, 0, &qfl[0].verts[fl.num_verts + 3 * le.refs]);
    }
    if (le.joints)
        DoSkeletalRotations(m, view);
}

// Direction and up are stored as points rather than vectors, so they take the same rotation about
// the joint, and the same root shift, as the origin. The joint's rotation must have been finished
// beforehand.
void RSW_ApplySkeletonToRef(placement_s &p, int joint, bool swapped)
{
    const fmjoint_s &j = qfl[swapped ? 1 : 0].skeleton.joints[joint];
    TransformPoint(j.rotation, j.origin, j.current_origin, p.origin);
    TransformPoint(j.rotation, j.origin, j.current_origin, p.direction);
    TransformPoint(j.rotation, j.origin, j.current_origin, p.up);
    if (swapped) {
        vec3_t move;
        VectorSubtract(qfl[0].skeleton.joints[0].origin, qfl[1].skeleton.joints[0].origin, move);
        VectorAdd(p.origin, move, p.origin);
        VectorAdd(p.direction, move, p.direction);
        VectorAdd(p.up, move, p.up);
    }
}

void RSW_LerpReferences(const fmodel_s &m, const fmentity_s &e, const fmview_s &view, bool compressed)
{
    LERPedReferences_s *rec = fl.references;
    const int           points = FM_REFERENCE_POINTS[m.reference_kind];
    // After a gap of more than a second the saved placements are too old to blend from. Last
    // update 10.0 and time 10.5 keep the previous placement as the old one; time 12.0 makes old
    // and current equal.
    const bool          stale = view.time - rec->last_update > 1.0f;
    rec->last_update = view.time;

    const bool skeleton = m.skeleton_kind != -1 && HaveRoot() && view.joints.joints && (!compressed || le.joints);
    // Prepares the joint rotations that RSW_ApplySkeletonToRef reads, for both skeletons when
    // swapping, as each reference may follow either one.
    if (skeleton) {
        SetupJointRotations(&qfl[0].skeleton, 0, view.joints, le.root_joint);
        FinishJointRotations(&qfl[0].skeleton, 0);
        if (le.swap) {
            SetupJointRotations(&qfl[1].skeleton, 0, view.joints, le.root_joint);
            FinishJointRotations(&qfl[1].skeleton, 0);
        }
    }
    const int joints = m.skeleton_kind != -1 ? FM_SKELETON_JOINTS[m.skeleton_kind] : 0;
    for (int i = 0; i < points; i++) {
        placement_s &cur = rec->references[i];
        // Must happen before `cur` is overwritten below.
        if (!stale)
            rec->oldReferences[i] = cur;
        int  joint = rec->joint_id ? rec->joint_id[i] : -1;
        // References on joints numbered from the swap cluster up follow the swap frames, the
        // others the entity's own frames.
        bool swapped = le.swap && joint >= e.swap_cluster;
        if (!compressed) {
            int               h = swapped ? 1 : 0;
            // Stored frame by frame: with 6 points a frame, point 2 of frame 3 is entry 20.
            const refpoint_s *a =
                &m.references[size_t(swapped ? le.swap_frame : le.frame) * size_t(points) + size_t(i)];
            const refpoint_s *b =
                &m.references[size_t(swapped ? le.prev_swap_frame : le.prev_frame) * size_t(points) + size_t(i)];
            RSW_GL_LerpVert(a->origin, b->origin, cur.origin, qfl[h].offset, sfl[h].frontscale, sfl[h].backscale);
            RSW_GL_LerpVert(a->direction, b->direction, cur.direction, qfl[h].offset, sfl[h].frontscale,
                            sfl[h].backscale);
            RSW_GL_LerpVert(a->up, b->up, cur.up, qfl[h].offset, sfl[h].frontscale, sfl[h].backscale);
        } else if (i < le.refs) {
            int first = fl.num_verts + 3 * i;
            if (swapped && cfl[1].group) {
                DecodePoint(1, first, cur.origin);
                DecodePoint(1, first + 1, cur.direction);
                DecodePoint(1, first + 2, cur.up);
            } else {
                VectorCopy(qfl[0].verts[first], cur.origin);
                VectorCopy(qfl[0].verts[first + 1], cur.direction);
                VectorCopy(qfl[0].verts[first + 2], cur.up);
            }
        }
        // The joint number indexes a fixed array, so it is held to the skeleton's joint count.
        if (skeleton && joint >= 0 && joint < joints)
            RSW_ApplySkeletonToRef(cur, joint, swapped);
        // Copied last, so the old placement includes the joint rotation and swap shift.
        if (stale)
            rec->oldReferences[i] = cur;
    }
}

void RSW_StandardFrameLerp(const fmodel_s &m, fmentity_s &e, const fmview_s &view)
{
    // A NaN or infinite scale counts as 1.
    float scale = std::isfinite(e.scale) ? e.scale : 1.0f;
    // The order matters: this sets the scales for the vertices, the skeleton step then swaps and
    // bends them, and the references reuse both scales and joints.
    StandardHalf(m, 0, le.frame, le.prev_frame, scale);
    RSW_LerpVerts(fl.num_verts, sfl[0].current, sfl[0].previous, qfl[0].verts, qfl[0].offset, sfl[0].frontscale,
                  sfl[0].backscale);
    if (m.skeleton_kind != -1)
        RSW_LerpStandardSkeleton(m, e, view);
    if (fl.references && !(e.flags & RF_REFERENCES_OFF))
        RSW_LerpReferences(m, e, view, false);
}

void RSW_CompressedFrameLerp(const fmodel_s &m, fmentity_s &e, const fmview_s &view)
{
    int joints = m.skeleton_kind != -1 && (HaveRoot() || le.swap) ? FM_SKELETON_JOINTS[m.skeleton_kind] : 0;
    // Joint points lie behind the reference points, so decoding joints needs the reference points
    // counted too, even if the entity wants none.
    int refs = m.reference_kind != -1 && (joints > 0 || (e.references && e.references_on))
                   ? FM_REFERENCE_POINTS[m.reference_kind]
                   : 0;
    CompressedWeights(m, 0, le.frame, le.prev_frame);
    // Clears the previous call's group; null tells RSW_LerpReferences that there are no swap
    // weights.
    cfl[1].group = nullptr;
    // Joint and reference points the groups do not hold are left out.
    const int held = cfl[0].group->num_points;
    // Joints are dropped first because they come last. With 500 vertices, 2 reference points and 3
    // joints the need is 515; a group of 506 loses the joints but keeps the references.
    if (fl.num_verts + 3 * refs + 3 * joints > held)
        joints = 0;
    if (fl.num_verts + 3 * refs > held)
        refs = 0;
    le.joints = joints;
    le.refs = refs;
    const int count = fl.num_verts + 3 * refs + 3 * joints;
    for (int p = 0; p < count; p++)
        DecodePoint(0, p, qfl[0].verts[p]);
    if (m.skeleton_kind != -1)
        RSW_LerpCompressedSkeleton(m, view);
    if (fl.references)
        RSW_LerpReferences(m, e, view, true);
}

// Turns -1 into frame 0 too, so whether to swap must be decided from the entity's raw value.
int ClampSwapFrame(const fmodel_s &m, int frame) { return frame < 0 || frame >= m.num_frames ? 0 : frame; }

// The previous frame weighs `back_weight`, the current one the rest.
void R_FMSetUpLerpData(const fmodel_s &m, float back_weight)
{
    fl.num_verts = m.num_xyz;
    fl.back_weight = std::isfinite(back_weight) ? back_weight : 0.0f;
    // The weights always add up to 1, which the single offset in the compressed blend relies on.
    fl.front_weight = 1.0f - fl.back_weight;
}

}  // namespace

// Clamps the entity's numbers into `le`, picks the swap cluster and references, then blends plain
// or compressed frames. The returned points live in a shared buffer and hold good only until the
// next call.
const fmlerp_s &RSW_FrameLerp(const fmodel_s &m, fmentity_s &e, const fmview_s &view, float back_weight)
{
    for (auto &h : qfl)
        h.skeleton = {h.joints, h.nodes};

    le.frame = FM_ClampFrame(m, e.frame);
    le.prev_frame = FM_ClampFrame(m, e.prev_frame);
    // Only -1 turns the swap off: a swap frame past the model's last still swaps, using frame 0.
    le.swap = m.skeleton_kind != -1 && e.swap_frame != -1;
    le.swap_frame = ClampSwapFrame(m, e.swap_frame);
    le.prev_swap_frame = ClampSwapFrame(m, e.prev_swap_frame);
    le.root_joint = m.skeleton_kind != -1 && e.root_joint >= 0 && e.root_joint < NUM_CLIENT_JOINTS ? e.root_joint : -1;
    le.joints = le.refs = 0;
    le.created[0] = le.created[1] = false;

    fl.swap_cluster = nullptr;
    if (m.skeleton_kind != -1) {
        int k = e.swap_cluster;
        if (k < 0 || k >= FM_SKELETON_JOINTS[m.skeleton_kind])
            k = 0;
        // A model's clusters sit in one run of the shared table, in joint order from root_cluster.
        fl.swap_cluster = &SkeletalClusters[m.root_cluster + k];
    }
    fl.references = m.reference_kind != -1 ? e.references : nullptr;
    // Both blending paths read the weights and the vertex count, so this must come before them.
    R_FMSetUpLerpData(m, back_weight);

    if (!m.frames.empty())
        RSW_StandardFrameLerp(m, e, view);
    else
        RSW_CompressedFrameLerp(m, e, view);

    // Clearing is limited to a skeleton built in this call, because the buffers may still hold
    // links from an earlier model.
    if (le.swap && le.created[1])
        ClearSkeleton(&qfl[1].skeleton, 0);
    if (le.root_joint != -1 && le.created[0])
        ClearSkeleton(&qfl[0].skeleton, 0);
    fl.verts = qfl[0].verts;
    return fl;
}
