// The view of each drawn frame: the level's registration with the renderer,
// the view values between two snapshots, the view lists the effects library
// fills, their draw order and the hand-over to the renderer. Snapshot values
// are trusted only after the frame parser's checks; configstrings are text.
#include "cl_view.h"
#include "cl_local.h"
#include "console.h"
#include "platform/cdaudio.h"
#include "qcommon/cmodel.h"
#include "qcommon/fx_api.h"
#include "qcommon/player_api.h"
#include "qcommon/screen_fx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Builds the view of each drawn frame from server snapshots and hands it to the renderer, once the
// level's models, images and sky are registered. CL_PrepRefresh does that registration and then
// sets cl.refresh_prepared, without which V_RenderView returns at once. For each frame
// V_RenderView calls CL_AddEntities, which sets cl.lerpfrac, lets the effects library fill the
// lists in cls and has CL_CalcViewValues write cl.refdef. The lists are then sorted, drawn and
// emptied for the next frame. The steps share cl and cls, so their order matters.
rentity_s *PlayerEntPtr;
int        pixelsdrawn;
cvar_s    *crosshair;

namespace {

cvar_s *cl_stats;
// Holds the fraction of a step left over from earlier frames, so the camera's pace does not depend
// on the drawing rate.
double  camera_steps;  // fixed-step accumulator of the camera
// The angle change last applied by CL_CalcViewValues; an equal change on the same axis is not
// added a second time.
vec3_t  remote_change;

struct fog_s {
    float density;  // applied last
    int   time;     // of the last step, ms
} fog;
constexpr float FOG_SHARE_PER_MSEC = 0.0008f;

// The player's drawable entity while the effects library has none of its own,
// so that the camera always has a position to follow.
rentity_s own_player_ent;

constexpr int EAX_UNDER_WATER = 22;
// Rows are level kinds. The column adds 2 when the upward probe is stopped and 1 when the side
// distances are short, as Grab_EAX_Environment_type works out.
constexpr int eax_world_types[7][4] = {
    {0, 2, 12, 14},  {18, 8, 13, 14}, {9, 4, 12, 14},   {16, 2, 21, 14},
    {16, 5, 13, 14}, {15, 2, 12, 14}, {25, 25, 25, 25},
};

// A full turn is 65536 steps and the short is signed: 16384 gives 90 degrees, -16384 gives -90.
float Short2Angle(short s) { return static_cast<float>(s) * (360.0f / 65536.0f); }

// The snapshot before the current one, or the current one when it is not
// exactly one server frame older.
const clframe_s &PreviousFrame()
{
    // The frames form a ring, so this slot may still hold a much older snapshot; hence the check
    // of both its valid mark and its number.
    const clframe_s &old = cl.frames[(cl.frame.serverframe - 1) & CL_UPDATE_MASK];
    if (old.valid && old.serverframe == cl.frame.serverframe - 1)
        return old;
    return cl.frame;
}

// A jump of more than 256 units on any axis, either way, is a teleport.
bool Teleported(const playerstate_s &ops, const playerstate_s &ps)
{
    // Origins are stored in eighths of a unit, so the limit is 2048 raw steps; a move of exactly
    // 2048 still counts as motion.
    for (int i = 0; i < 3; i++)
        if (std::abs(ops.pmove.origin[i] - ps.pmove.origin[i]) > 256 * 8)
            return true;
    return false;
}

// The cvar cl_camera_under_surface remembers the last call's answer. It is read before it is
// rewritten below; the other way round, entering the water would never be noticed.
void ProbeSoundEnvironment()
{
    bool    in_water = (CL_PMpointcontents(cl.camera_vieworigin) & CONTENTS_WATER) != 0;
    cvar_s *snd_dll = Cvar_Get("snd_dll", "", 0);
    if (!Q_stricmp(snd_dll->string, "eaxsnd") && static_cast<int>(Cvar_VariableValue("menus_active")) == 0) {
        if (in_water) {
            // The under-water preset is sent only on the step into the water, while above water
            // the environment is probed and set on each call.
            if (Cvar_VariableValue("cl_camera_under_surface") != 1) {
                Cvar_SetValue("EAX_preset", EAX_UNDER_WATER);
                SNDEAX_SetEnvironment(EAX_UNDER_WATER);
            }
        } else {
            Grab_EAX_Environment_type();
            SNDEAX_SetEnvironment(static_cast<int>(Cvar_VariableValue("EAX_preset")));
        }
    }
    // the value alone changes: the text stays what the user set
    cvar_s *under = Cvar_Get("cl_camera_under_surface", "0", 0);
    under->value = in_water ? 1.0f : 0.0f;
}

// Overwrites the previous progress text with spaces and returns to the line's start, so a shorter
// text leaves no tail behind.
void PrintBlank() { Com_Printf("                                     \r"); }

}  // namespace

rentity_s *CL_PlayerEntity() { return PlayerEntPtr ? PlayerEntPtr : &own_player_ent; }

void V_Init()
{
    cl_stats = Cvar_Get("cl_stats", "0", 0);
    crosshair = Cvar_Get("crosshair", "0", CVAR_ARCHIVE);
}

// Only the counts are reset; the arrays keep their old contents, which are overwritten as the
// lists fill again.
void V_ClearScene()
{
    cls.r_numentities = 0;
    cls.r_num_alpha_entities = 0;
    cls.r_numdlights = 0;
    cls.r_numparticles = 0;
    cls.r_num_alpha_particles = 0;
}

float CalcFov(float fov_x, float width, float height)
{
    if (fov_x < 1 || fov_x > 179)
        Com_Error(ERR_DROP, "Bad fov: %f", fov_x);
    // This is the distance to a projection plane as wide as the view. For a fov_x of 90 at 640 by
    // 480, x is 640 and the result is about 73.7 degrees.
    float x = width / std::tan(fov_x / 360.0f * static_cast<float>(M_PI));
    return std::atan2(height / x, 1.0f) * 360.0f / static_cast<float>(M_PI);
}

// The depths compare as floats: truncating their difference to an integer
// would make nearby entities equal to both neighbours without being equal
// to each other, which a sort may not be given.
bool EntityNearer(const rentity_s *a, const rentity_s *b) { return a->depth < b->depth; }
// The comparison is strict: two equal depths give false both ways round, as std::sort requires.
bool EntityFarther(const rentity_s *a, const rentity_s *b) { return a->depth > b->depth; }

int CL_EaxPreset(int level_kind, int column)
{
    // the game sets only rows of its table; anything else is an open level
    if (level_kind < 0 || level_kind >= static_cast<int>(std::size(eax_world_types)))
        level_kind = 0;
    // The mask keeps any column within 0 to 3. Kind 1 with column 2 gives 13; kind 9 falls back to
    // row 0 and gives 12 for the same column.
    return eax_world_types[level_kind][column & 3];
}

// Traces one ray a call to spread the cost, so refreshing all five distances takes five calls.
// Each call picks the preset from the new distance and the four kept from before.
void Grab_EAX_Environment_type()
{
    static const vec3_t ends[5] = {{0, 0, 800}, {800, 0, 100}, {0, -800, 100}, {0, 800, 100}, {-800, 0, 100}};
    int                 index = cl.eax_probe_index;
    if (index >= 1 && index <= 5) {
        const float *o = CL_PlayerEntity()->origin;
        vec3_t       end;
        VectorAdd(o, ends[index - 1], end);
        trace_s tr;
        CL_Trace(o, nullptr, nullptr, end, 0x82010003, CL_TRACE_WORLD, &tr);
        vec3_t d;
        VectorSubtract(tr.endpos, o, d);
        cl.eax_probe_dist[index - 1] = VectorLength(d);

        const float *dist = cl.eax_probe_dist;
        // The upward ray is 800 units long, so a length of 790 or less means that something
        // stopped it. Covered but not narrow gives column 2.
        bool         covered = dist[0] <= 790;
        bool         narrow = dist[1] + dist[3] < 250 || dist[2] + dist[4] < 250;
        int          column = (covered ? 2 : 0) + (narrow ? 1 : 0);
        Cvar_SetValue("EAX_preset",
                      static_cast<float>(CL_EaxPreset(static_cast<int>(Cvar_VariableValue("EAX_default")), column)));
    }
    // Cycles through 1 to 5. An index of 0 traces nothing on its first call and moves on to 1.
    cl.eax_probe_index = index % 5 + 1;
}

void CL_CalcViewValues()
{
    const playerstate_s &ps = cl.frame.playerstate;
    const clframe_s     &old = PreviousFrame();
    const playerstate_s *ops = &old.playerstate;
    bool                 snap = false;
    // After a teleport both ends of every blend below are the new state, so nothing slides across
    // the gap and the camera is snapped.
    if (Teleported(*ops, ps)) {
        ops = &ps;
        snap = true;
    }
    float      f = cl.lerpfrac;
    rentity_s *player = CL_PlayerEntity();
    bool       predicting = cl_predict->value != 0;

    if (ps.remote_id < 0 && ps.pmove.move_kind <= 4) {
        for (int i = 0; i < 3; i++) {
            // Without prediction the position lies between the snapshots: raw 800 and 880 at f 0.5
            // give 100 + 5 = 105 units.
            float o = predicting ? cl.predicted_origin[i]
                                 : 0.125f * ops->pmove.origin[i] +
                                       0.125f * f * static_cast<float>(ps.pmove.origin[i] - ops->pmove.origin[i]);
            player->origin[i] = player->prev_origin[i] = o;
        }
    }

    // The flags ask for one pass over the angle change and are cleared after it, so later frames
    // drawn from the same snapshot do not turn the view again.
    if (cl.PlayerStateFlags) {
        for (int i = 0; i < 3; i++) {
            float change = predicting ? cl_predictinfo.offset_angles[i] - ps.extra_angles[i]
                                      : ps.extra_angles[i] - ops->extra_angles[i];
            if (change != remote_change[i]) {
                cl.viewangles[i] += change;
                cl.aimangles[i] += change;
            }
            remote_change[i] = change;
        }
        cl.PlayerStateFlags = 0;
    }

    // Kinds up to 3 take their angles from local input, kind 4 blends the snapshots' angles, and
    // higher kinds use the snapshot's view as it stands.
    int kind = ps.pmove.move_kind;
    if (kind <= 3) {
        // The old angles must be saved before either branch below overwrites them.
        VectorCopy(cl_camera.angles, cl_camera.prev_angles);
        if (in_lookaround.state & 1)
            for (int i = 0; i < 3; i++)
                cl_camera.angles[i] = cl.lookangles[i] + Short2Angle(ps.pmove.angle_offsets[i]);
        else
            VectorCopy(cl.predicted_angles, cl_camera.angles);
    } else if (kind == 4) {
        for (int i = 0; i < 3; i++)
            cl.predicted_angles[i] = cl_camera.angles[i] = LerpAngle(ops->view_angles[i], ps.view_angles[i], f);
    }

    if (kind <= 4) {
        if (ps.remote_id < 0) {
            float vh = ops->view_height + f * static_cast<float>(ps.view_height - ops->view_height);
            if (snap) {
                CL_CalcCameraView(vh, 1);
            } else {
                // With a frametime of 0.025 and cl_maxfps at 60 this adds 1.5: one step runs now
                // and 0.5 waits for the next frame. A fast frame may run no step at all.
                camera_steps += cls.frametime * cl_maxfps->value;
                // bounded so that a stalled frame does not step the camera for ever
                camera_steps = std::min(camera_steps, 100.0);
                while (camera_steps >= 1) {
                    CL_CalcCameraView(vh, 0);
                    camera_steps -= 1;
                }
            }
        } else {
            playerstate_s *mutable_ops = const_cast<playerstate_s *>(ops);
            // When the remote view changes to another id, the old snapshot's copy takes the new
            // view, so the blend stands still instead of sweeping from one viewpoint to the other.
            // The write stays in the stored frame, so it is not repeated for the same pair.
            if (ops->remote_id != ps.remote_id && ops != &ps) {
                mutable_ops->remote_id = ps.remote_id;
                VectorCopy(ps.remote_view_origin, mutable_ops->remote_view_origin);
                VectorCopy(ps.remote_view_angles, mutable_ops->remote_view_angles);
            }
            for (int i = 0; i < 3; i++) {
                cl.refdef.view_origin[i] = 0.125f * ops->remote_view_origin[i] +
                                           0.125f * f * (ps.remote_view_origin[i] - ops->remote_view_origin[i]);
                cl.refdef.view_angles[i] = LerpAngle(ops->remote_view_angles[i], ps.remote_view_angles[i], f);
            }
        }
    } else {
        for (int i = 0; i < 3; i++)
            cl.refdef.view_origin[i] = ps.pmove.origin[i] * 0.125f;
        VectorCopy(ps.view_angles, cl.refdef.view_angles);
    }

    AngleVectors(cl.refdef.view_angles, cl.v_forward, cl.v_right, cl.v_up);
    // The camera copies are taken before the shake is added, so the water test in
    // ProbeSoundEnvironment, which reads them, is not disturbed by it.
    VectorCopy(cl.refdef.view_angles, cl.camera_viewangles);
    VectorCopy(cl.refdef.view_origin, cl.camera_vieworigin);

    ProbeSoundEnvironment();

    vec3_t shake;
    Perform_Screen_Shake(shake, static_cast<float>(cl.time));
    VectorAdd(cl.refdef.view_origin, shake, cl.refdef.view_origin);

    // After a teleport ops is the new state, so the field of view also changes at once.
    cl.refdef.fov_x = ops->fov + (ps.fov - ops->fov) * f;
}

void CL_AddEntities()
{
    if (cls.state != ca_active)
        return;
    // Snapshots are taken to be 100 ms apart. With servertime 1000 and time 960 the fraction is 1
    // - 40 * 0.01 = 0.6; outside that window it is held at 0 or 1, so positions are never
    // extrapolated.
    if (cl.time > cl.frame.servertime)
        cl.lerpfrac = 1.0f;
    else if (cl.time < cl.frame.servertime - 100)
        cl.lerpfrac = 0.0f;
    else
        cl.lerpfrac = 1.0f - static_cast<float>(cl.frame.servertime - cl.time) * 0.01f;
    if (timedemo->value)
        cl.lerpfrac = 1.0f;

    // While the library fills the lists, cl.refdef still holds the last frame's view, but
    // cl.lerpfrac is already this frame's.
    if (fxe.AddPacketEntities)
        fxe.AddPacketEntities(&cl.frame);
    if (fxe.AddEffects)
        fxe.AddEffects(freezeworldset->value != 0);
    CL_CalcViewValues();
}

void CL_GetEntitySoundOrigin(int ent, vec3_t org)
{
    // The number is checked before it indexes cl_entities; a bad one drops the game rather than
    // reading outside the array.
    if (ent < 0 || ent >= MAX_NETWORKABLE_EDICTS)
        Com_Error(ERR_DROP, "CL_GetEntitySoundOrigin: bad ent");
    VectorCopy(cl_entities[ent].lerp_origin, org);
}

// A long gap between steps (a stalled frame, the first step after a load)
// would carry the density past the target, and beyond 1250 ms swing it
// further out each step; the share is held at the whole gap.
void CL_FadeFog(float target, int now_msec)
{
    cvar_s *density = Cvar_Get("r_fog_density", "0", 0);
    cvar_s *on = Cvar_Get("r_fog", "0", 0);
    // A NaN must be caught here: it is not equal to 0, and once stored it would spoil each later
    // density computed from it.
    if (!std::isfinite(target))
        target = 0;  // from the wire: no number is no fog
    int elapsed = now_msec - fog.time;
    // The time is stamped even when there is no fog, so fog that starts later does not count the
    // clear period as elapsed.
    fog.time = now_msec;
    // Fog that ends is switched off at once, without a fade.
    if (target == 0) {
        density->value = on->value = 0;
        fog.density = 0;
        return;
    }
    // A step of 100 ms closes 0.08 of the gap, and 1250 ms or more closes all of it. The lower
    // bound covers a clock value earlier than the last.
    float share = std::clamp(static_cast<float>(elapsed) * FOG_SHARE_PER_MSEC, 0.0f, 1.0f);
    fog.density = density->value + share * (target - fog.density);
    density->value = fog.density;
    on->value = 1;
}

void CL_HandleFog() { CL_FadeFog(CL_CurrentPlayerState().fog_density, Sys_Milliseconds()); }

void V_RenderView(float separation)
{
    if (cls.state != ca_active || !cl.refresh_prepared)
        return;
    if (timedemo->value) {
        if (!cl.timedemo_start)
            cl.timedemo_start = Sys_Milliseconds();
        cl.timedemo_frames++;
    }
    cl.force_refdef = false;

    // This must come before the steps below: it computes cl.v_right and the view origin that the
    // separation shifts.
    CL_AddEntities();

    viewdef_s &v = cl.refdef;
    if (separation != 0)
        VectorMA(v.view_origin, separation, cl.v_right, v.view_origin);
    SCR_ViewRect(&v.x, &v.y, &v.width, &v.height);
    // Snapshot positions are multiples of 1/8, so adding 1/16 moves a view origin taken straight
    // from one off any plane lying on that grid.
    for (float &c : v.view_origin)
        c += 0.0625f;
    // The range matches the check in CalcFov, which would otherwise drop the game over such a
    // value.
    if (v.fov_x < 1 || v.fov_x > 179)
        v.fov_x = 90;  // a snapshot before the game sets the field of view
    v.fov_y = CalcFov(v.fov_x, static_cast<float>(v.width), static_cast<float>(v.height));
    // While paused the last time is kept, so whatever the renderer animates by it stands still.
    if (!paused->value)
        v.time = static_cast<float>(cl.time) * 0.001f;
    v.area_bits = cl.frame.areabits;

    // These switches clear counts after the library has filled the lists and before the counts are
    // copied into the view, so they must stay between the two.
    if (!Cvar_VariableValue("cl_entities"))
        cls.r_numentities = cls.r_num_alpha_entities = 0;
    if (!Cvar_VariableValue("cl_particles"))
        cls.r_numparticles = 0;
    if (!Cvar_VariableValue("cl_lights"))
        cls.r_numdlights = 0;
    if (!Cvar_VariableValue("cl_blend"))
        v.blend[0] = v.blend[1] = v.blend[2] = 0;

    // The view borrows the arrays in cls rather than copying them, so the sorts below reorder
    // those arrays in place.
    v.entity_count = cls.r_numentities;
    v.entities = cls.r_entities;
    v.alpha_entity_count = cls.r_num_alpha_entities;
    v.alpha_entities = cls.r_alpha_entities;
    v.dlight_count = cls.r_numdlights;
    v.dlights = cls.r_dlights;
    v.particle_count = cls.r_numparticles;
    v.particles = cls.r_particles;
    v.alpha_particle_count = cls.r_num_alpha_particles;
    v.alpha_particles = cls.r_alpha_particles;
    v.light_styles = cls.r_lightstyles;
    // The flags are copied afresh each frame, so a RDF_NO_WORLD added below does not outlast the
    // frame.
    v.view_flags = cl.frame.playerstate.view_flags;
    // a renderer that registered no world for the map is not asked to draw one
    if (!cl.model_draw[1])
        v.view_flags |= RDF_NO_WORLD;

    // Solid entities go nearest first, so that hidden pixels can be rejected by depth; translucent
    // ones go farthest first, because blending depends on what is already drawn behind them.
    std::sort(v.entities, v.entities + v.entity_count, EntityNearer);
    std::sort(v.alpha_entities, v.alpha_entities + v.alpha_entity_count, EntityFarther);

    pixelsdrawn = re.RenderFrame ? re.RenderFrame(&v) : 0;

    if (cl_stats && cl_stats->value)
        Com_Printf("ent:%i  lt:%i  part:%i  ", v.entity_count, v.dlight_count, v.particle_count);
    if (log_stats && log_stats->value && log_stats_file)
        fprintf(log_stats_file, "%i,%i,%i,", v.entity_count, v.dlight_count, v.particle_count);

    // The two marks are opposite corners of the view rectangle; the -1 makes the second its last
    // pixel, not one past it.
    SCR_AddDirtyPoint(v.x, v.y);
    SCR_AddDirtyPoint(v.x + v.width - 1, v.y + v.height - 1);
    // Emptying comes last, because the renderer reads the lists through the view. Without it the
    // next frame would add to this one's entries.
    V_ClearScene();
}

// Traces from the weapon's muzzle along the aim and reports where the ray ends. On false, origin
// and type are left unwritten. The library's own entity is required here; the stand-by one from
// CL_PlayerEntity is not used.
qboolean Get_Crosshair(vec3_t origin, byte *type)
{
    rentity_s *player = PlayerEntPtr;
    if (!crosshair || !crosshair->value || cl.time <= 1000 || !player || Cvar_VariableValue("cl_cinematicfreeze"))
        return false;
    const playerstate_s &ps = cl.frame.playerstate;

    // raise above the view height and sideways offset of each weapon's muzzle
    struct muzzle_s {
        float raise, side;
    };
    static const muzzle_s muzzles[] = {{18, 0}, {18, 0}, {20, 12}, {14, 4}, {18, -4},
                                       {22, 4}, {18, 0}, {22, 4},  {18, 0}, {21, -2}};
    int                   weapon = ps.item_index_1;
    // A weapon past the ten rows uses row 0. Weapon 2, for example, starts 20 above the view
    // height and 12 to the right; a negative side is to the left.
    const muzzle_s       &m = weapon < static_cast<int>(std::size(muzzles)) ? muzzles[weapon] : muzzles[0];

    vec3_t angles, forward, right;
    for (int i = 0; i < 3; i++)
        angles[i] = cl.aimangles[i] + Short2Angle(ps.pmove.angle_offsets[i]);
    AngleVectors(angles, forward, right, nullptr);
    vec3_t start;
    VectorCopy(player->origin, start);
    start[2] += cl_predictinfo.viewheight + m.raise;
    VectorMA(start, m.side, right, start);

    vec3_t dir;
    VectorCopy(forward, dir);
    float dist = 256;
    // Only the low 16 bits name the target, read as signed: 0xFFFF becomes -1 and so means no
    // target.
    int   target = static_cast<short>(ps.view_word);
    if (Autoaiming && target >= 1 && target < MAX_NETWORKABLE_EDICTS && weapon != 4 && weapon != 6 && weapon != 9) {
        VectorSubtract(cl_entities[target].lerp_origin, start, dir);
        // VectorNormalize returns the old length, so the ray reaches exactly as far as the
        // target's origin instead of the usual 256 units.
        dist = VectorNormalize(dir);
    }
    vec3_t end;
    VectorMA(start, dist, dir, end);
    trace_s tr;
    // The flag is global, so it must go back to 0 right after the trace or it would stay set for
    // traces made elsewhere.
    CL_PlayermoveHack = 1;
    CL_Trace(start, nullptr, nullptr, end, 0x26000007, CL_TRACE_BOTH, &tr);
    CL_PlayermoveHack = 0;
    VectorCopy(tr.endpos, origin);
    *type = static_cast<byte>(static_cast<int>(crosshair->value - 1));
    return true;
}

void CL_PrepRefresh()
{
    Com_DPrintf("BEGIN: CL_PrepRefresh ----------------\n");
    // Model slot 1 names the map. Without it nothing is registered and refresh_prepared is not
    // set.
    const char *map = cl.configstrings[CS_MODELS + 1];
    if (!map[0])
        return;

    cls.disable_screen = 0;
    SCR_AddDirtyPoint(0, 0);
    SCR_AddDirtyPoint(viddef.width - 1, viddef.height - 1);
    UpdateLoading(1);

    char   mapname[MAX_QPATH];
    size_t len = strlen(map);
    if (len > 9) {
        // Drops five characters in front and four at the end: "maps/e1m1.bsp" has 13, so 4 are
        // copied and "e1m1" remains. The bound leaves room for the closing zero.
        size_t n = std::min(len - 9, sizeof(mapname) - 1);
        memcpy(mapname, map + 5, n);
        mapname[n] = 0;
    } else {
        Q_strncpyz(mapname, map, sizeof(mapname));
    }
    Com_Printf("Map: %s\r", mapname);
    if (re.BeginRegistration)
        re.BeginRegistration(mapname);
    PrintBlank();
    Com_Printf("pics\r");
    UpdateLoading(2);
    PrintBlank();

    RegisterClientEffects();
    // The level's styles may have arrived before the library was loaded or
    // cleared; the library rebuilds them all from the configstrings.
    for (int i = 0; fxe.SetLightstyle && i < CS_ITEMS - CS_LIGHTS; i++)
        fxe.SetLightstyle(i);
    UpdateLoading(3);

    // The list ends at the first empty name. Slot 1, the map itself, is registered here too, and
    // V_RenderView later tests its handle before asking for a world.
    for (int i = 1; i < MAX_MODELS && cl.configstrings[CS_MODELS + i][0]; i++) {
        const char *name = cl.configstrings[CS_MODELS + i];
        bool        inline_model = name[0] == '*';
        if (!inline_model) {
            Com_Printf("%.37s\r", name);
            // Loading takes long, so the screen and the input are served between files.
            SCR_UpdateScreen();
            IN_GetInput();
        }
        cl.model_draw[i] = re.RegisterModel ? re.RegisterModel(name) : nullptr;
        // Names such as "*1" are parts of the map and get a collision model; other slots are set
        // to null, which also clears a value from an earlier level.
        cl.model_clip[i] = inline_model ? CM_InlineModel(name) : nullptr;
        if (!inline_model)
            PrintBlank();
    }

    Com_Printf("images\r");
    UpdateLoading(4);
    for (int i = 1; i < MAX_IMAGES && cl.configstrings[CS_IMAGES + i][0]; i++) {
        // Slots 1, 3 and 5 are passed over, but their names must still be non-empty or the walk
        // would stop there.
        if (i != 1 && i != 3 && i != 5 && re.Draw_FindPic)
            cl.image_precache[i] = re.Draw_FindPic(cl.configstrings[CS_IMAGES + i]);
        IN_GetInput();
    }
    UpdateLoading(5);
    PrintBlank();

    for (int i = 0; i < MAX_CLIENTS; i++) {
        // Unlike the model and image lists, the skins may have gaps, so an empty slot is skipped
        // and does not end the loop.
        if (!cl.configstrings[CS_PLAYERSKINS + i][0])
            continue;
        Com_Printf("client %i\r", i);
        SCR_UpdateScreen();
        IN_GetInput();
        CL_LoadClientinfo(&cl.clientinfo[i], cl.configstrings[CS_PLAYERSKINS + i], i);
        PrintBlank();
    }
    SCR_UpdateScreen();
    CL_LoadClientinfo(&cl.baseclientinfo, "unnamed\\male/Aldwin", -1);

    Com_Printf("sky\r");
    SCR_UpdateScreen();
    float  rotate = static_cast<float>(atof(cl.configstrings[CS_SKYROTATE]));
    vec3_t axis = {0, 0, 0};
    // A short or broken text may have filled some components already, so the whole axis is cleared
    // unless all three were read.
    if (sscanf(cl.configstrings[CS_SKYAXIS], "%f %f %f", &axis[0], &axis[1], &axis[2]) != 3)
        VectorClear(axis);
    if (re.SetSky)
        re.SetSky(cl.configstrings[CS_SKY], rotate, axis);
    PrintBlank();

    Com_DPrintf("CL_PrepRefresh:  re.EndRegistration\n");
    // Ends the bracket opened by BeginRegistration, so anything the level needs from the renderer
    // must be registered above this line.
    if (re.EndRegistration)
        re.EndRegistration();
    Con_ClearNotify();
    Com_DPrintf("CL_PrepRefresh:  SCR_UpdateScreen\n");
    SCR_UpdateScreen();

    // Set only after the tables are filled, because V_RenderView starts drawing from them as soon
    // as it is true.
    cl.refresh_prepared = true;
    cl.force_refdef = true;
    Key_ClearStates();
    // A video restart prepares the view again under open menus: they keep
    // the keys (and the pause that goes with them). A console the level was
    // started from closes here, and its pause ends with it.
    if (cls.key_dest == key_console)
        Cvar_Set("paused", "0");
    if (cls.key_dest != key_menu)
        cls.key_dest = key_game;

    Com_DPrintf("CL_PrepRefresh: CDAudio_Play\n");
    // An empty or non-numeric track text gives track 0.
    CDAudio_Play(atoi(cl.configstrings[CS_CDTRACK]), true);
    Com_DPrintf("END: CL_PrepRefresh ----------------\n");
}
