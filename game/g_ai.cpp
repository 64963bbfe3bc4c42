// What the frame and the world's props need of the creatures: the watched
// client, the single-step switch, turning, dropping to the floor and short
// walks along the ground.
#include "g_local.h"

#include <cmath>

int MonsterAdvanceFrame;

void AI_SetSightClient()
{
    int start = level.watched_client ? G_EntityNumber(level.watched_client) : 0;
    if (start < 0 || start > game.max_clients)
        start = 0;
    int check = start;
    for (int n = 0; n < game.max_clients; n++) {
        check = check % game.max_clients + 1;
        edict_s *ent = &g_edicts[check];
        if (ent->in_use && ent->health > 0 && !(ent->entity_flags & FL_NOTARGET)) {
            level.watched_client = ent;
            return;
        }
    }
    level.watched_client = nullptr;
}

// The creature services damage and death call. The creature code replaces
// them; until then a creature has no buoys, moods or alerts to update.
void FoundTarget(edict_s *self, qboolean) { self->monsterinfo.awake = true; }

void AlertMonsters(edict_s *, edict_s *, float, qboolean) {}

void monster_death_use(edict_s *self)
{
    if (self->deathtarget) {
        self->target = self->deathtarget;
        G_UseTargets(self, self->enemy);
    }
}

void MG_RemoveBuoyEffects(edict_s *) {}

void MG_PostDeathThink(edict_s *) {}

void pitch_roll_for_slope(edict_s *, const vec3_t) {}

// ---------------------------------------------------------------------------
// The creature movement the props use: turning toward an ideal yaw, dropping
// onto the floor and walking a short way along the ground.

void M_ChangeYaw(edict_s *self)
{
    float current = anglemod(self->entstate.angles[YAW]);
    float ideal = self->ideal_yaw;
    if (current == ideal)
        return;
    float move = ideal - current;
    if (ideal > current) {
        if (move >= 180)
            move -= 360;
    } else if (move <= -180) {
        move += 360;
    }
    const float speed = self->yaw_speed;
    if (move > speed)
        move = speed;
    else if (move < -speed)
        move = -speed;
    self->entstate.angles[YAW] = anglemod(current + move);
}

void M_droptofloor(edict_s *self)
{
    self->think = nullptr;
    if (VectorCompare(self->box_min, vec3_origin) && VectorCompare(self->box_max, vec3_origin)) {
        gi.dprintf("ERROR : %s at %s called drop to floor before having size set\n", self->classname,
                   vtos(self->entstate.origin));
        return;
    }
    self->entstate.origin[2] += 1;
    vec3_t end;
    VectorCopy(self->entstate.origin, end);
    end[2] -= 256;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_OBJECT_DROP, &tr);
    if (tr.startsolid || tr.allsolid) {
        gi.dprintf("ERROR : Object (%s) started in solid\n", self->classname);
        gi.linkentity(self);
        return;
    }
    if (tr.fraction == 1.0f) {
        gi.dprintf("ERROR : Object (%s) more than 256 off ground, waiting to fall\n", self->classname);
        self->think = M_droptofloor;
        self->think_time = level.time + 0.1f;
        return;
    }
    VectorCopy(tr.endpos, self->entstate.origin);
    SetGroundEntFromTrace(self, &tr);
    gi.linkentity(self);
}

// A step move: up by the step height, across, and back down onto the floor.
// Nothing moves unless the entity stands on ground, swims or flies.
static bool StepMove(edict_s *self, const vec3_t move)
{
    const float step = (self->monsterinfo.aiflags & AI_NO_STEP) ? 1.0f : 18.0f;
    vec3_t      start, up, across, down;
    VectorCopy(self->entstate.origin, start);
    VectorCopy(start, up);
    up[2] += step;
    trace_s tr;
    gi.trace(start, self->box_min, self->box_max, up, self, MASK_OBJECT_DROP, &tr);
    if (tr.allsolid)
        return false;
    VectorCopy(tr.endpos, up);
    VectorAdd(up, move, across);
    gi.trace(up, self->box_min, self->box_max, across, self, MASK_OBJECT_DROP, &tr);
    if (tr.allsolid || tr.startsolid || tr.fraction < 1.0f)
        return false;
    VectorCopy(across, down);
    down[2] -= step * 2;
    gi.trace(across, self->box_min, self->box_max, down, self, MASK_OBJECT_DROP, &tr);
    if (tr.allsolid || tr.startsolid || tr.fraction == 1.0f)
        return false;  // no floor within a step: it would fall off the edge
    VectorCopy(tr.endpos, self->entstate.origin);
    SetGroundEntFromTrace(self, &tr);
    gi.linkentity(self);
    G_TouchTriggers(self);
    return true;
}

qboolean M_walkmove(edict_s *self, float yaw, float dist)
{
    if (!self->groundentity && !(self->entity_flags & (FL_FLY | FL_SWIM)))
        return false;
    const float a = yaw * static_cast<float>(M_PI) * 2 / 360;
    vec3_t      move = {std::cos(a) * dist, std::sin(a) * dist, 0};
    return StepMove(self, move);
}

// What is left of an entity turned to debris hears only its death pains.
void DeadMsgHandler(edict_s *self, qmessage_s *msg)
{
    if (msg->id == GMSG_DEATH_PAIN && classStatics[self->class_id].msgReceivers[GMSG_DEATH_PAIN])
        classStatics[self->class_id].msgReceivers[GMSG_DEATH_PAIN](self, msg);
}
