// Flexible models inside the model cache and the frame: loading a ".fm" into
// its slot's hunk, registering its skins, and drawing a view entity through
// the model drawer with the frame's buffers, view and images. The loaded
// model is trusted (its loader checked it); the entity's frames, skins and
// node records come from the network and are held to the model by the drawer.
#include "r_fm_local.h"
#include "r_surf_local.h"  // the world's light at a point
#include "rw_local.h"

#include <cstring>

namespace {

// The skin pictures of one drawing, as the drawer reads them.
struct skinviews_s {
    fmskin_s        model[MAX_MD2SKINS];
    const fmskin_s *model_ptrs[MAX_MD2SKINS];
    fmskin_s        entity;
    fmskin_s        table[MAX_FM_SKINS];
    const fmskin_s *table_ptrs[MAX_FM_SKINS];
};
skinviews_s views;

// Images kept as 16-bit pixels cannot be a model's skin.
const fmskin_s *SkinOf(const image_s *image, fmskin_s &out)
{
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0)
        return nullptr;
    if (image->texel_bytes == 1 && image->palette)
        out = {image->pixels, image->palette, image->width, image->height, false};
    else if (image->texel_bytes == 4)
        out = {image->pixels, nullptr, image->width, image->height, true};
    else
        return nullptr;
    return &out;
}

bool SkinSize(const char *skin, int *width, int *height, void *)
{
    image_s *image = R_FindImage(skin, IMGKIND_SKIN);
    if (!image || image == r_notexture_mip)
        return false;
    *width = image->width;
    *height = image->height;
    return true;
}

// Heap bytes a loaded model holds beside its record, for the model list.
int HeldBytes(const fmodel_s &m)
{
    size_t n = sizeof(fmodel_s) + m.st.size() * sizeof(fmstvert_s) + m.tris.size() * sizeof(fmtriangle_s) +
               m.frames.size() * sizeof(fmframe_s) + m.frame_verts.size() * sizeof(fmvert_s) + m.normals.size() +
               m.short_frames.size() + m.cluster_verts.size() * sizeof(int) + m.joint_store.size() * sizeof(fmjoint_s) +
               m.node_store.size() * sizeof(jointnode_s) + m.references.size() * sizeof(refpoint_s);
    for (const fmmeshnode_s &node : m.mesh_nodes)
        n += sizeof(node) + node.tris.size() * sizeof(short);
    for (const fmcompgroup_s &g : m.comp_groups)
        n += sizeof(g) + g.components.size() + g.weights.size() + g.base.size() +
             (g.weight_scale.size() + g.weight_offset.size() + g.scratch.size()) * sizeof(float);
    return n > size_t(1 << 30) ? 1 << 30 : int(n);
}

void CopyEntity(const rentity_s &r, fmentity_s &e)
{
    VectorCopy(r.angles, e.angles);
    VectorCopy(r.origin, e.origin);
    e.frame = r.frame;
    e.scale = r.scale;
    e.bbox_scale = r.bbox_scale;
    std::memcpy(e.color, r.color, sizeof(e.color));
    e.flags = r.flags;
    e.root_joint = r.root_joint;
    VectorCopy(r.prev_origin, e.prev_origin);
    e.prev_frame = r.prev_frame;
    e.prev_weight = r.prev_weight;
    e.skin_index = r.skin_index;
    e.skin = SkinOf(r.skin, views.entity);
    e.skin_table = nullptr;
    if (r.skin_table && r.mesh_nodes) {
        // Only the entries the nodes' own skins name are read: the client's
        // table need not be as long as the model's skin list.
        for (const fmskin_s *&t : views.table_ptrs)
            t = nullptr;
        for (int n = 0; n < MAX_FM_MESH_NODES; n++) {
            const fmnodeinfo_s &node = r.mesh_nodes[n];
            if ((node.flags & FMNODE_OWN_SKIN) && node.skin >= 0 && node.skin < MAX_FM_SKINS)
                views.table_ptrs[node.skin] = SkinOf(r.skin_table[node.skin], views.table[node.skin]);
        }
        e.skin_table = views.table_ptrs;
    }
    std::memcpy(e.fixed_light, r.fixed_light, sizeof(e.fixed_light));
    e.light_level = r.light_level;
    e.mesh_nodes = r.mesh_nodes;
    e.swap_cluster = r.swap_cluster;
    e.swap_frame = r.swap_frame;
    e.prev_swap_frame = r.prev_swap_frame;
    e.references = r.references;
    e.references_on = r.references_on;
}

void SetupView(fmview_s &v)
{
    VectorCopy(r_origin, v.origin);
    VectorCopy(vpn, v.vpn);
    VectorCopy(vright, v.vright);
    VectorCopy(vup, v.vup);
    v.xscale = aliasxscale;
    v.yscale = aliasyscale;
    v.xcenter = aliasxcenter;
    v.ycenter = aliasycenter;
    v.left = r_refdef.aliasvrect.x;
    v.top = r_refdef.aliasvrect.y;
    v.right = r_refdef.aliasvrectright - 1;
    v.bottom = r_refdef.aliasvrectbottom - 1;
    for (int i = 0; i < 4; i++) {
        VectorCopy(view_clipplanes[i].normal, v.frustum[i].normal);
        v.frustum[i].dist = view_clipplanes[i].dist;
    }
    v.time = rf.r_newrefdef.time;
    v.lerpmodels = !r_lerpmodels || r_lerpmodels->value != 0;
    v.fullbright = r_fullbright && r_fullbright->value != 0;
    v.joints = {static_cast<const skeletaljoint_s *>(ri.skeletalJoints),
                static_cast<const jointnode_s *>(ri.jointNodes)};
    // Models stand in the world's light, dynamic lights measured to their
    // origin; a view without the world has no light to give them.
    v.light_point = nullptr;
    if (!(rf.r_newrefdef.view_flags & RDF_NO_WORLD))
        v.light_point = [](const vec3_t point, vec3_t colour, void *) { RSW_R_LightPoint(point, colour); };
    v.light_context = nullptr;
}

}  // namespace

const fmodel_s *R_FlexModelOf(const model_s *mod) { return mod && mod->type == MODKIND_FLEX ? mod->fmodel : nullptr; }

void RSW_Mod_LoadFlexModel(model_s *mod, const byte *buffer, int length)
{
    auto *fm = new fmodel_s;
    mod->fmodel = fm;
    mod->type = MODKIND_FLEX;
    mod->is_flexible = 1;
    std::string error;
    bool        loaded = false;
    try {
        loaded = FM_LoadModel(mod->name, std::span<const uint8_t>(buffer, size_t(length)), *fm, error, SkinSize,
                              nullptr);
    } catch (...) {
        // A skin lookup can raise an error (the image table full): the record goes with it.
        FM_FreeModel(*fm);
        delete fm;
        mod->fmodel = nullptr;
        mod->type = MODKIND_BAD;
        throw;
    }
    if (!loaded) {
        delete fm;
        mod->fmodel = nullptr;
        mod->type = MODKIND_BAD;
        Mod_LoadError("%s", error.c_str());
    }
    VectorCopy(fm->mins, mod->mins);
    VectorCopy(fm->maxs, mod->maxs);
}

int R_FlexModelBytes(const model_s *mod)
{
    const fmodel_s *fm = R_FlexModelOf(mod);
    return fm ? HeldBytes(*fm) : 0;
}

void R_FreeFlexModel(model_s *mod)
{
    fmodel_s *fm = mod && mod->type == MODKIND_FLEX ? mod->fmodel : nullptr;
    if (!fm)
        return;
    FM_FreeModel(*fm);
    delete fm;
    mod->fmodel = nullptr;
}

void RSW_Mod_RegisterFlexModel(model_s *mod)
{
    const fmodel_s *fm = R_FlexModelOf(mod);
    if (!fm)
        return;
    for (int i = 0; i < MAX_MD2SKINS; i++)
        mod->skins[i] = i < int(fm->skin_names.size()) ? R_FindImage(fm->skin_names[size_t(i)].c_str(), IMGKIND_SKIN)
                                                       : nullptr;
}

int R_FlexReferenceKind(const model_s *mod)
{
    const fmodel_s *fm = R_FlexModelOf(mod);
    return fm ? fm->reference_kind : -1;
}

void RSW_R_DrawFlexModel()
{
    rentity_s      *r = rf.currententity;
    const fmodel_s *fm = R_FlexModelOf(rf.currentmodel);
    // Without a depth buffer the triangles have nothing to test against.
    if (!r || !fm || !vid.buffer || !d_pzbuffer || vid.width <= 0 || vid.height <= 0)
        return;

    int count = 0;
    for (int i = 0; i < MAX_MD2SKINS; i++) {
        const image_s *image = rf.currentmodel->skins[i];
        // A skin the image cache no longer holds is not drawn from.
        if (image && (!image->registration || image == r_notexture_mip))
            image = nullptr;
        views.model_ptrs[i] = SkinOf(image, views.model[i]);
        if (views.model_ptrs[i])
            count = i + 1;
    }
    fmskinset_s skins{views.model_ptrs, count};

    fmentity_s e;
    CopyEntity(*r, e);
    fmview_s view;
    SetupView(view);
    const fmframebuf_s fb{vid.buffer, vid.width, vid.height, vid.rowpixels, pixfmt.is565};
    const fmdepthbuf_s zb{d_pzbuffer, d_zwidth > 0 ? d_zwidth : vid.width};
    fmdrawstats_s      stats;
    RSW_R_DrawFlexModel(fb, zb, view, *fm, skins, e, &stats);

    r->light_level = e.light_level;
    r->prev_weight = e.prev_weight;
    r->swap_cluster = e.swap_cluster;
    r_amodels_drawn += stats.models_drawn;
    rf.PixelsDrawn += stats.pixels_drawn;
    if (stats.light_level >= 0 && r_lightlevel)
        ri.Cvar_SetValue("r_lightlevel", float(stats.light_level));
}
