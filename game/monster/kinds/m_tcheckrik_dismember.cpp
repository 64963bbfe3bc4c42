// How blows change a tcheckrik's body: damaged skins on the parts hit, a
// severed head, arms thrown off a male and legs off a corpse, and weapons
// knocked out of its hands, which takes its attacks with them.
#include "m_tcheckrik_local.h"
#include "game/g_save.h"

namespace tcheckrik {

namespace {

constexpr int LOC_MELEE = 0x10;  // the blow may cut
constexpr int LOC_LAST = 17;

int Bit(int node) { return node > 0 ? 1 << (node - 1) : 0; }

bool Damaged(const edict_s *self, int node) { return self->entstate.mesh_nodes[node].flags & MESH_NODE_OWN_SKIN; }

void MarkDamaged(edict_s *self, int node)
{
    self->entstate.mesh_nodes[node].flags |= MESH_NODE_OWN_SKIN;
    self->entstate.mesh_nodes[node].skin = static_cast<int>(self->entstate.skinnum) + 1;
}

// Hides the node and adds its bit, unless it is gone already.
bool canthrownode_tc(edict_s *self, int node, int *mask)
{
    if (NodeHidden(self, node))
        return false;
    HideNode(self, node);
    *mask |= Bit(node);
    return true;
}

// An offset from the origin given along the insect's own axes.
void Offset(const edict_s *self, float forward, float right, float up, vec3_t out)
{
    vec3_t f, r, u;
    AngleVectors(self->entstate.angles, f, r, u);
    VectorScale(f, forward, out);
    VectorMA(out, right, r, out);
    VectorMA(out, up, u, out);
}

// A limb's spot: a third of the way up, beside the body.
void LimbOffset(const edict_s *self, vec3_t out)
{
    vec3_t r;
    AngleVectors(self->entstate.angles, nullptr, r, nullptr);
    VectorScale(r, -10, out);
    out[2] += self->box_max[2] * 0.3f;
}

void ThrowLimb(edict_s *self, int node, int damage)
{
    int mask = 0;
    if (!canthrownode_tc(self, node, &mask))
        return;
    vec3_t offset;
    LimbOffset(self, offset);
    ThrowBodyPart(self, offset, mask, damage, 0);
}

struct weapon_s {
    int   bit, node;
    float forward, right, up;
    int   also_hidden;  // -1 none
};
constexpr weapon_s Weapons[] = {
    {WEAPON_STAFF, NODE_STAFF, 8, 5, 12, NODE_STAFF_TOP},
    {WEAPON_SPEAR, NODE_SPEAR, 6, 4, 0, -1},
    {WEAPON_BLADE, NODE_BLADE, 6, -6, -6, -1},
};

void Sever(edict_s *self, int damage)
{
    int mask = 0;
    for (int n : {NODE_HEAD, NODE_CROWN, NODE_MASK, NODE_MANDIBLES})
        canthrownode_tc(self, n, &mask);
    const vec3_t offset = {0, 0, 24};
    ThrowBodyPart(self, offset, mask, damage, 0);
    vec3_t at;
    VectorAdd(self->entstate.origin, offset, at);
    SprayDebris(self, at, 8);
    if (self->health > 0) {
        self->health = 1;
        T_Damage(self, self, self, vec3_origin, self->entstate.origin, vec3_origin, 10, 20, 0, MOD_CREATURE);
    }
}

// A male's lower arm: thrown off by a cutting blow, else marked, and the
// spear goes with the second arm.
template <class Roll> bool LowerArm(edict_s *self, int node, int other_arm, int damage, bool melee, Roll roll)
{
    if (NodeHidden(self, node))
        return false;
    if (Damaged(self, node))
        damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
    if (melee && roll(static_cast<float>(damage) * 0.75f)) {
        ThrowLimb(self, node, damage);
        if (NodeHidden(self, other_arm) && !NodeHidden(self, NODE_SPEAR))
            insect_dropweapon(self, WEAPON_SPEAR);
        return true;
    }
    if (roll(static_cast<float>(damage) * 0.4f))
        insect_dropweapon(self, WEAPON_SPEAR);
    MarkDamaged(self, node);
    return false;
}

}  // namespace

void insect_dropweapon(edict_s *self, int which)
{
    for (const weapon_s &w : Weapons) {
        if (which != WEAPON_ANY && which != w.bit)
            continue;
        if (NodeHidden(self, w.node))
            continue;
        vec3_t offset;
        Offset(self, w.forward, w.right, w.up, offset);
        ThrowWeapon(self, offset, w.bit, 0, 0);
        HideNode(self, w.node);
        if (w.also_hidden >= 0)
            HideNode(self, w.also_hidden);
        return;
    }
}

void insect_dismember(edict_s *self, int damage, int location)
{
    const bool melee = location & LOC_MELEE;
    location &= ~LOC_MELEE;
    if (location < hl_Head || location > LOC_LAST)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    mi.aiflags &= ~AI_JUMPING;
    const bool male = Male(self);
    auto       roll = [self](float x) { return flrand(0, static_cast<float>(self->health)) < x; };
    auto       scaled = [&](float x) { return static_cast<float>(damage) * x; };
    bool       thrown = false;

    switch (location) {
    case hl_Head:
        if (NodeHidden(self, NODE_HEAD))
            break;
        if (Damaged(self, NODE_HEAD))
            damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
        if (roll(scaled(0.25f)))
            insect_dropweapon(self, WEAPON_ANY);
        if (melee && roll(scaled(0.3f))) {
            Sever(self, damage);
            return;
        }
        if (irand(0, 1) == 0 && !Damaged(self, NODE_HEAD))
            MarkDamaged(self, NODE_HEAD);
        else if (!male)
            MarkDamaged(self, NODE_CROWN);
        else if (irand(0, 1) == 0 && !Damaged(self, NODE_MANDIBLES))
            MarkDamaged(self, NODE_MANDIBLES);
        else
            MarkDamaged(self, NODE_MASK);
        break;
    case hl_TorsoFront:
    case hl_TorsoBack:
        if (!Damaged(self, NODE_TORSO)) {
            if (roll(scaled(0.5f)))
                insect_dropweapon(self, WEAPON_ANY);
            MarkDamaged(self, NODE_TORSO);
        }
        break;
    case hl_ArmUpperLeft:
    case hl_ArmLowerLeft:
        if (!male) {
            if (!Damaged(self, NODE_TORSO))
                MarkDamaged(self, NODE_TORSO);
            return;
        }
        if (location == hl_ArmLowerLeft) {
            thrown = LowerArm(self, NODE_LEFT_ARM, NODE_RIGHT_ARM, damage, melee, roll);
            break;
        }
        if (Damaged(self, NODE_LEFT_ARM))
            damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
        if (roll(scaled(0.4f)))
            insect_dropweapon(self, WEAPON_BLADE);
        MarkDamaged(self, NODE_LEFT_ARM);
        break;
    case hl_ArmUpperRight:
    case hl_ArmLowerRight:
        if (male && location == hl_ArmLowerRight) {
            thrown = LowerArm(self, NODE_RIGHT_ARM, NODE_LEFT_ARM, damage, melee, roll);
            break;
        }
        if (male) {
            if (!Damaged(self, NODE_TORSO))
                MarkDamaged(self, NODE_TORSO);
            return;
        }
        if (!Damaged(self, NODE_TORSO))
            MarkDamaged(self, NODE_TORSO);
        else
            damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
        if (roll(scaled(0.4f)))
            insect_dropweapon(self, WEAPON_STAFF);
        break;
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
    case hl_LegUpperRight:
    case hl_LegLowerRight: {
        const int leg = location <= hl_LegLowerLeft ? NODE_LEFT_LEG : NODE_RIGHT_LEG;
        if (self->health > 0) {
            if (!Damaged(self, leg))
                MarkDamaged(self, leg);
        } else if (!NodeHidden(self, leg)) {
            ThrowLimb(self, leg, damage);
            thrown = true;
        }
        break;
    }
    default:
        if (roll(scaled(0.25f)))
            insect_dropweapon(self, WEAPON_ANY);
        break;
    }

    if (thrown)
        self->pain_time = 0;
    if (male) {
        if (NodeHidden(self, NODE_BLADE))
            mi.aiflags |= AI_NO_MELEE;
        if (NodeHidden(self, NODE_SPEAR))
            mi.aiflags |= AI_NO_MISSILE;
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(m_tcheckrik_dismember, G_CALLBACK(insect_dismember));

}  // namespace tcheckrik
