// Physics kinds: the per-frame dispatch by `movetype` and the kinds that do
// not need a mover of their own (none, static, noclip, fly, step), with the
// services every mover shares: gravity, the ground test, spin friction,
// trigger touches after a move and the water-entry splash. Trusts the
// entity's own numbers; a kind outside the table is a game error.
#include "game/framework/g_phys.h"
#include "game/framework/g_edict.h"
#include "game/framework/g_message.h"
#include "game/framework/g_records.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>

// Flags of the effect of a body breaking the surface of a liquid.
constexpr int SPLASH_OPTIONS = FXF_OPTION1 | FXF_OPTION2;

static void EntityPhysics_None(edict_s *) {}

static void EntityPhysics_Static(edict_s *) {}

static void AdvanceAngles(edict_s *ent)
{
    VectorMA(ent->entstate.angles, FRAMETIME, ent->angle_velocity, ent->entstate.angles);
}

static void EntityPhysics_Noclip(edict_s *ent)
{
    AdvanceAngles(ent);
    VectorMA(ent->entstate.origin, FRAMETIME, ent->velocity, ent->entstate.origin);
    gi.linkentity(ent);
}

static void FillForm(edict_s *ent, formtrace_s *form)
{
    VectorCopy(ent->box_min, form->box_min);
    VectorCopy(ent->box_max, form->box_max);
    form->passent = ent;
    form->clip_mask = static_cast<int>(ent->clip_mask);
}

static bool ResizeBox(edict_s *ent)
{
    formtrace_s form{};
    VectorCopy(ent->intent_min, form.box_min);
    VectorCopy(ent->intent_max, form.box_max);
    form.start = form.end = ent->entstate.origin;
    form.passent = ent;
    form.clip_mask = static_cast<int>(ent->clip_mask);
    if (!gi.ResizeBoundingForm || !gi.ResizeBoundingForm(ent, &form))
        return false;
    ent->physics_flags &= ~PHF_RESIZE_BOX;
    return true;
}

static void FinishMove(edict_s *ent)
{
    PhysicsCheckWaterTransition(ent);
    gi.linkentity(ent);
    ActivateTriggers(ent);
}

static void EntityPhysics_Fly(edict_s *ent)
{
    if ((ent->physics_flags & PHF_RESIZE_BOX) && !ResizeBox(ent))
        return;  // tried again next frame

    AdvanceAngles(ent);
    if (!BoundVelocity(ent->velocity) && ent->gravity_scale <= 0)
        return;

    if (ent->velocity[2] > 0)
        ent->groundentity = nullptr;
    else if (ent->groundentity)
        return;

    formtrace_s form{};
    FillForm(ent, &form);
    MoveEntity_Bounce(ent, &form);
    FinishMove(ent);
}

static void EntityPhysics_Step(edict_s *ent)
{
    const bool moving = ent->velocity[0] != 0 || ent->velocity[1] != 0 || ent->velocity[2] != 0;

    if (ent->physics_flags & PHF_ROTATIONAL_FRICTION) {
        if (ent->angle_velocity[0] != 0 || ent->angle_velocity[1] != 0 || ent->angle_velocity[2] != 0)
            ApplyRotationalFriction(ent);
    } else {
        AdvanceAngles(ent);
    }

    if (ent->physics_flags & PHF_RESIZE_BOX)
        ResizeBox(ent);  // a failed resize does not hold the move back

    const float g = ent->gravity_scale * sv_gravity->value;
    if (ent->water_depth >= WATER_DEPTH_CARRIES || g <= 0) {
        if (!moving)
            return;  // floating still: nothing to do, not even the links
        formtrace_s form{};
        FillForm(ent, &form);
        MoveEntity_Bounce(ent, &form);
    } else {
        const float f = ent->friction * sv_friction->value;
        if (ent->groundentity && !moving && ent->ground_normal[2] >= GROUND_NORMAL_Z &&
            ent->ground_normal[2] >= g / (g + f))
            return;  // friction holds it on this slope
        MoveEntity_Slide(ent);
    }

    const bool now_moving = BoundVelocity(ent->velocity);
    if (now_moving && !moving)
        QPostMessage(ent, GMSG_MOVEMENT, PRI_PHYSICS, "i", 0);
    else if (!now_moving && moving)
        QPostMessage(ent, GMSG_MOVEMENT, PRI_PHYSICS, "i", 1);

    FinishMove(ent);
}

using physics_t = void (*)(edict_s *ent);

// Indexed by the physics kind; the missile kind is run by the missile mover
// from the frame loop, the table's entry only answers stray calls.
static const physics_t physicsFuncs[] = {
    EntityPhysics_None, EntityPhysics_Static, EntityPhysics_Noclip, EntityPhysics_Fly,           EntityPhysics_Step,
    EntityPhysics_Push, EntityPhysics_Push,   EntityPhysics_Fly,    EntityPhysics_ScriptAngular,
};
static_assert(sizeof(physicsFuncs) / sizeof(physicsFuncs[0]) == PHYSICSTYPE_SCRIPT_ANGULAR + 1,
              "one handler per physics kind");

void EntityPhysics(edict_s *ent)
{
    if (ent->movetype < 0 || ent->movetype > PHYSICSTYPE_SCRIPT_ANGULAR) {
        gi.error("SV_Physics: bad movetype %i", ent->movetype);
        return;
    }
    physicsFuncs[ent->movetype](ent);
}

void ApplyGravity(edict_s *ent, vec3_t delta)
{
    const float g = ent->gravity_scale * sv_gravity->value;
    if (delta)
        delta[2] -= g * 0.005f;  // distance fallen from rest in one frame
    ent->velocity[2] -= g * FRAMETIME;
}

void SetGroundEntFromTrace(edict_s *ent, const trace_s *trace)
{
    ent->groundentity = trace->ent;
    ent->ground_link_count = trace->ent ? trace->ent->link_count : 0;
    VectorCopy(trace->plane.normal, ent->ground_normal);
}

void CheckEntityOn(edict_s *ent)
{
    if (ent->velocity[2] > 100) {
        ent->groundentity = nullptr;
        return;
    }

    vec3_t down;
    VectorCopy(ent->entstate.origin, down);
    down[2] -= 1;
    formtrace_s form{};
    VectorCopy(ent->box_min, form.box_min);
    VectorCopy(ent->box_max, form.box_max);
    form.start = ent->entstate.origin;
    form.end = down;
    form.passent = ent;
    form.clip_mask = MASK_GROUND;
    gi.TraceBoundingForm(&form);
    const trace_s &tr = form.trace;

    if (!tr.ent) {
        ent->groundentity = nullptr;
    } else if (tr.plane.normal[2] >= GROUND_NORMAL_Z || tr.startsolid) {
        if (tr.startsolid)
            return;
        VectorCopy(tr.endpos, ent->entstate.origin);
        SetGroundEntFromTrace(ent, &tr);
    } else {
        ent->groundentity = nullptr;
    }
}

void ApplyRotationalFriction(edict_s *ent)
{
    AdvanceAngles(ent);
    for (float &v : ent->angle_velocity)
        v = v > 0 ? std::max(0.0f, v - 60) : std::min(0.0f, v + 60);
}

void ActivateTriggers(edict_s *ent)
{
    if (ent->dead_state)
        return;

    // Collected first: a touch may move or free what the search walks.
    SinglyLinkedList_s list;
    SLList_DefaultCon(&list);
    gi.FindEntitiesInBounds(ent->abs_min, ent->abs_max, &list, AREA_TRIGGERS);
    while (!SLList_IsEmpty(&list)) {
        auto *trigger = static_cast<edict_s *>(SLList_Pop(&list).t_void_p);
        if (trigger->in_use && trigger->touch)
            trigger->touch(trigger, ent, nullptr, nullptr);
    }
    SLList_Des(&list);
}

void PhysicsCheckWaterTransition(edict_s *ent)
{
    if (deathmatch->value || coop->value)
        return;

    const int old_liquid = ent->water_contents & MASK_LIQUID;
    ent->water_contents = gi.pointcontents(ent->entstate.origin);
    const int new_liquid = ent->water_contents & MASK_LIQUID;

    trace_s tr;
    if (!old_liquid && new_liquid)
        gi.trace(ent->entstate.prev_origin, vec3_origin, vec3_origin, ent->entstate.origin, ent, MASK_LIQUID, &tr);
    else if (old_liquid && !new_liquid)
        gi.trace(ent->entstate.origin, vec3_origin, vec3_origin, ent->entstate.prev_origin, ent, MASK_LIQUID, &tr);
    else
        return;
    if (tr.fraction >= 1.0f)
        return;

    float size = std::ceil(VectorLength(ent->box_size) + VectorLength(ent->velocity) * FRAMETIME);
    int   count = static_cast<int>(std::clamp(size, 10.0f, 255.0f));
    gi.CreateEffect(nullptr, FX_WATER_ENTRY_SPLASH, SPLASH_OPTIONS, tr.endpos, "bd", count, tr.plane.normal);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_phys, G_CALLBACK(AdvanceAngles), G_CALLBACK(EntityPhysics_Noclip), G_CALLBACK(FillForm),
            G_CALLBACK(FinishMove), G_CALLBACK(EntityPhysics_Fly), G_CALLBACK(EntityPhysics_Step),
            G_CALLBACK(EntityPhysics), G_CALLBACK(ApplyGravity), G_CALLBACK(SetGroundEntFromTrace),
            G_CALLBACK(CheckEntityOn), G_CALLBACK(ApplyRotationalFriction), G_CALLBACK(ActivateTriggers),
            G_CALLBACK(PhysicsCheckWaterTransition), G_CALLBACK(EntityPhysics_None), G_CALLBACK(EntityPhysics_Static));
