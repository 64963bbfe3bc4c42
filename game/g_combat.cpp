// Damage: until the damage code arrives, health simply drops and a target
// at zero health dies.
#include "g_local.h"

void T_Damage(edict_s *targ, edict_s *inflictor, edict_s *attacker, const vec3_t dir, const vec3_t point,
              const vec3_t normal, int damage, int knockback, int dflags, int mod)
{
    if (!targ->takedamage || damage <= 0)
        return;
    targ->health -= damage;
    if (targ->health <= 0 && targ->die) {
        vec3_t where;
        VectorCopy(point, where);
        targ->die(targ, inflictor, attacker, damage, where);
    }
}
