// The frame driver: one view drawn through its stages in a fixed order, the
// screen flash that replaces a view, the opaque entity pass, the statistics
// printed on request and the coverage figure. The view and its lists belong
// to the client; nothing here keeps a pointer into them past the frame.
#include "r_world_local.h"
#include "rw_local.h"
#include "qcommon/sys.h"

#include <cstring>

// The world pass reads the view's brush entities only: the entities whose
// model slot holds a brush model, with their place.
static void DrawWorld(const viewdef_s &v)
{
    static worldentity_s brushes[MAX_VIEW_ENTITIES + MAX_VIEW_ALPHA_ENTITIES];
    int                  count = 0;
    auto                 take = [&](rentity_s *const *list, int n) {
        for (int i = 0; list && i < n && count < static_cast<int>(std::size(brushes)); i++) {
            const rentity_s *e = list[i];
            if (!e || !e->model || !*e->model || (*e->model)->type != MODKIND_BRUSH)
                continue;
            worldentity_s &w = brushes[count++];
            w.model = *e->model;
            VectorCopy(e->origin, w.origin);
            VectorCopy(e->angles, w.angles);
            w.frame = e->frame;
        }
    };
    take(v.entities, v.entity_count);
    take(v.alpha_entities, v.alpha_entity_count);
    worldview_s view{v.area_bits, v.time, v.view_flags, std::span<const worldentity_s>(brushes, count)};
    R_EdgeDrawing(view);
}

// Models test their depth against what the world left; a view whose world
// spans do not all write depth must not keep the last frame's values.
static void ClearViewDepth(const viewdef_s &v)
{
    if (!d_pzbuffer || v.x < 0 || v.y < 0 || v.width <= 0 || v.x + v.width > vid.width || v.y + v.height > vid.height)
        return;
    for (int y = v.y; y < v.y + v.height; y++)
        std::memset(d_pzbuffer + size_t(y) * size_t(vid.width) + size_t(v.x), 0, size_t(v.width) * sizeof(short));
}

framestate_s rf;

namespace {

float Now() { return static_cast<float>(Sys_Milliseconds()); }

void R_PrintTimes()
{
    int ms = static_cast<int>(Now() - rf.r_time1);
    ri.VID_Printf(0, "%5i ms %3i/%3i/%3i poly %3i surf\n", ms, c_faceclip, r_polycount, r_drawnpolycount, rf.c_surf);
    rf.c_surf = 0;
}

void R_PrintDSpeeds()
{
    auto span = [](float a, float b) { return static_cast<int>(b - a); };
    ri.VID_Printf(0, "%3i %2ip %2iw %2ib %2is %2ie %2ia\n", static_cast<int>(Now() - rf.r_time1),
                  span(rf.dp_time1, rf.dp_time2), span(rf.rw_time1, rf.rw_time2), span(rf.db_time1, rf.db_time2),
                  span(rf.se_time1, rf.se_time2), span(rf.de_time1, rf.de_time2), span(rf.da_time1, rf.da_time2));
}

void R_PrintAliasStats() { ri.VID_Printf(0, "%3i polygon model drawn\n", r_amodels_drawn); }

void PrintStatistics()
{
    if (sw_polymodelstats->value)
        R_PrintAliasStats();
    if (r_speeds->value)
        R_PrintTimes();
    if (r_dspeeds->value)
        R_PrintDSpeeds();
    if (sw_reportsurfout->value && r_outofsurfaces)
        ri.VID_Printf(0, "Short %d surfaces\n", r_outofsurfaces);
    if (sw_reportedgeout->value && r_outofedges)
        ri.VID_Printf(0, "Short roughly %d edges\n", r_outofedges * 2 / 3);
    if (sw_reporthash->value)
        R_DisplayHashTable();
}

}  // namespace

void RSW_R_DrawNullModel() {}

// One entity by its model's kind; brush entities were drawn with the world.
void R_DrawEntity(rentity_s *ent)
{
    rf.currententity = ent;
    rf.currentmodel = ent->model ? *ent->model : nullptr;
    if (!rf.currentmodel) {
        RSW_R_DrawNullModel();
        return;
    }
    for (int k = 0; k < 3; k++) {
        rf.r_entorigin[k] = ent->origin[k];
        rf.modelorg[k] = rf.vieworg[k] - ent->origin[k];
    }
    switch (rf.currentmodel->type) {
    case MODKIND_SPRITE:
        R_DrawSprite();
        break;
    case MODKIND_FLEX:
        RSW_R_DrawFlexModel();
        break;
    default:
        break;
    }
}

void RSW_R_DrawEntitiesOnList()
{
    if (!r_drawentities->value || !rf.r_newrefdef.entities)
        return;
    for (int i = 0; i < rf.r_newrefdef.entity_count; i++)
        if (rf.r_newrefdef.entities[i])
            R_DrawEntity(rf.r_newrefdef.entities[i]);
}

int RSW_R_RenderFrame(viewdef_s *view)
{
    rf.flash = ri.Is_Screen_Flashing ? ri.Is_Screen_Flashing() : 0;
    rf.r_newrefdef = *view;
    SetupMMX();
    rf.PixelsDrawn = 0;

    if (!r_worldmodel && !(rf.r_newrefdef.view_flags & RDF_NO_WORLD))
        ri.VID_Error(ERR_DROP, "R_RenderView: NULL worldmodel");  // a server named no usable map

    memcpy(rf.vieworg, rf.r_newrefdef.view_origin, sizeof(vec3_t));
    memcpy(rf.viewangles, rf.r_newrefdef.view_angles, sizeof(vec3_t));
    rf.r_newrefdef.area = rf.r_newrefdef.width * rf.r_newrefdef.height;

    if (r_speeds->value || r_dspeeds->value)
        rf.r_time1 = Now();

    const viewdef_s &v = rf.r_newrefdef;
    viewparms_s      parms{v.x, v.y, v.width, v.height, v.fov_x, v.fov_y, {}, {}, v.time, v.view_flags};
    VectorCopy(v.view_origin, parms.vieworg);
    VectorCopy(v.view_angles, parms.viewangles);
    RSW_R_SetupFrame(parms);
    RSW_R_MarkLeaves();

    // The particles are set up on the helpers while the world is drawn; a
    // frame that ends without drawing them (a flash, a dropped game) lets
    // them go.
    struct started_s {
        ~started_s() { R_DropStartedParticles(); }
    } started;
    if (!rf.flash)
        R_StartParticles(rf.r_newrefdef.particle_count, rf.r_newrefdef.particles, false);

    if (rf.flash) {
        const viewdef_s &v = rf.r_newrefdef;
        RSW_Draw_Fill(v.x, v.y, v.width, v.height, (rf.flash >> 16) & 0xFF, (rf.flash >> 8) & 0xFF, rf.flash & 0xFF);
        if (ri.Deactivate_Screen_Flash)
            ri.Deactivate_Screen_Flash();
    } else {
        R_warp_tex();
        RSW_R_PushDlights(r_worldmodel);
        if (!(rf.r_newrefdef.view_flags & RDF_NO_WORLD))
            ClearViewDepth(rf.r_newrefdef);
        DrawWorld(rf.r_newrefdef);
    }

    if (r_dspeeds->value)
        rf.se_time2 = rf.de_time1 = Now();
    if (!rf.flash)
        RSW_R_DrawEntitiesOnList();
    if (r_dspeeds->value) {
        rf.de_time2 = Now();
        rf.dp_time1 = rf.dp_time2 = Now();
    }
    if (!rf.flash) {
        sort_draw_surf_and_entities();
        R_DrawParticles(rf.r_newrefdef.particle_count, rf.r_newrefdef.particles, false);
        R_DrawParticles(rf.r_newrefdef.alpha_particle_count, rf.r_newrefdef.alpha_particles, true);
        RSW_R_SetLightLevel();
    }
    if (r_dspeeds->value)
        rf.da_time1 = rf.da_time2 = Now();

    PrintStatistics();

    long long area = static_cast<long long>(vid.width) * vid.height;
    return area > 0 ? static_cast<int>(static_cast<long long>(rf.PixelsDrawn) * 256 / area) : 0;
}
