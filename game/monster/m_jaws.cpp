// A victim held in a creature's jaws (the gorgon's and the trial beast's
// snatch): how it hangs turned, how it is tossed up, and the lunge of the
// catch that gores it on the way down. Each kind keeps its own hold and
// release, since what it restores differs.
#include "m_monster.h"

void M_TwistHeld(edict_s *victim)
{
    float *angles = victim->entstate.angles;
    switch (victim->count) {
    case 1:
        angles[PITCH] = anglemod(angles[PITCH] + 90);
        break;
    case 2:
        angles[PITCH] = anglemod(angles[PITCH] - 90);
        break;
    case 3:
        angles[ROLL] = anglemod(angles[ROLL] + 90);
        break;
    case 4:
        angles[ROLL] = anglemod(angles[ROLL] - 90);
        break;
    default:
        break;
    }
}

void M_TossHeld(edict_s *victim)
{
    victim->entity_flags &= ~FL_FLY;
    VectorSet(victim->velocity, 0, 0, 500);
    if (victim->movetype > 9)  // never true: the physics kinds end at 8
        victim->movetype = PHYSICSTYPE_STEP;
    VectorRandomCopy(vec3_origin, victim->angle_velocity, 300);
}

void M_GoreLunge(edict_s *self, float lift)
{
    if (lift == -1) {
        self->count = 0;
        return;
    }
    self->velocity[2] += lift;
    if (!self->groundentity)
        return;
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->velocity, -100, forward, self->velocity);
}
