// What the kinds' wound code shares when a blow cuts a part away: where on
// the body a part flies from, taking a node off the model, and a severed head.
#include "m_monster.h"

void M_AlongOwnAxes(const edict_s *self, float forward, float right, float up, vec3_t out)
{
    vec3_t f, r, u;
    AngleVectors(self->entstate.angles, f, r, u);
    VectorScale(f, forward, out);
    VectorMA(out, right, r, out);
    VectorMA(out, up, u, out);
}

void M_LimbSpot(const edict_s *self, float right, vec3_t out)
{
    vec3_t r;
    AngleVectors(self->entstate.angles, nullptr, r, nullptr);
    VectorScale(r, right, out);
    out[2] += self->box_max[2] * 0.3f;
}

bool M_ThrowNode(edict_s *self, int node, int &mask)
{
    if (!M_NodeShown(self, node))
        return false;
    M_HideNode(self, node);
    mask |= M_NodeBit(node);
    return true;
}

void M_SeverHead(edict_s *self, int mask, float height, int damage)
{
    const vec3_t offset = {0, 0, height};
    ThrowBodyPart(self, offset, mask, damage, 0);
    vec3_t spot;
    VectorAdd(self->entstate.origin, offset, spot);
    SprayDebris(self, spot, 8);
    // A body still standing dies of it, by a blow of its own.
    if (self->health > 0) {
        self->health = 1;
        T_Damage(self, self, self, vec3_origin, self->entstate.origin, vec3_origin, 10, 20, 0, MOD_CREATURE);
    }
}
