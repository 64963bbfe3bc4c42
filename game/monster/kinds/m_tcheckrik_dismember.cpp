// How blows change a tcheckrik's body: damaged skins on the parts hit, a
// severed head, arms thrown off a male and legs off a corpse, and weapons
// knocked out of its hands, which takes its attacks with them.
#include "m_tcheckrik_local.h"
#include "game/save/g_callback_list.h"

namespace tcheckrik {

namespace {

// Does nothing when M_ThrowNode reports that the node could not be thrown. Otherwise the mask it
// filled in tells ThrowBodyPart which mesh nodes the flying part shows.
void ThrowLimb(edict_s *self, int node, int damage)
{
    int mask = 0;
    if (!M_ThrowNode(self, node, mask))
        return;
    vec3_t offset;
    M_LimbSpot(self, -10, offset);
    ThrowBodyPart(self, offset, mask, damage, 0);
}

// One row per weapon: its bit, the node that shows it, and the offset along the body's own axes
// where the thrown copy appears.
struct weapon_s {
    int   bit, node;
    float forward, right, up;
    int   also_hidden;  // -1 none
};
// Row order matters: WEAPON_ANY takes the first row whose node is still shown, so the staff goes
// before the spear and the spear before the blade.
constexpr weapon_s Weapons[] = {
    {WEAPON_STAFF, NODE_STAFF, 8, 5, 12, NODE_STAFF_TOP},
    {WEAPON_SPEAR, NODE_SPEAR, 6, 4, 0, -1},
    {WEAPON_BLADE, NODE_BLADE, 6, -6, -6, -1},
};

// The head goes with the crown, mask and mandibles as one piece: the four calls share one mask,
// which M_SeverHead then receives.
void Sever(edict_s *self, int damage)
{
    int mask = 0;
    for (int n : {NODE_HEAD, NODE_CROWN, NODE_MASK, NODE_MANDIBLES})
        M_ThrowNode(self, n, mask);
    M_SeverHead(self, mask, 24, damage);
}

// A male's lower arm: thrown off by a cutting blow, else marked, and the
// spear goes with the second arm.
template <class Roll> bool LowerArm(edict_s *self, int node, int other_arm, int damage, bool melee, Roll roll)
{
    // An arm already gone leaves nothing to throw or mark, and the blow knocks no weapon loose
    // here.
    if (!M_NodeShown(self, node))
        return false;
    // A marked arm comes off more easily: a blow of 20 counts as 30, so the cutting roll below
    // gets 22.5 instead of 15.
    if (M_NodeDamaged(self, node))
        damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
    if (melee && roll(static_cast<float>(damage) * 0.75f)) {
        ThrowLimb(self, node, damage);
        // The spear outlasts the loss of one lower arm; with the other arm already hidden, nothing
        // is left to hold it.
        if (!M_NodeShown(self, other_arm) && M_NodeShown(self, NODE_SPEAR))
            insect_dropweapon(self, WEAPON_SPEAR);
        return true;
    }
    if (roll(static_cast<float>(damage) * 0.4f))
        insect_dropweapon(self, WEAPON_SPEAR);
    M_MarkNodeDamaged(self, node);
    return false;
}

}  // namespace

// Throws at most one weapon per call. A weapon whose node is hidden is passed over, so asking for
// one already lost does nothing and callers need not check first.
void insect_dropweapon(edict_s *self, int which)
{
    for (const weapon_s &w : Weapons) {
        if (which != WEAPON_ANY && which != w.bit)
            continue;
        if (!M_NodeShown(self, w.node))
            continue;
        vec3_t offset;
        M_AlongOwnAxes(self, w.forward, w.right, w.up, offset);
        ThrowWeapon(self, offset, w.bit, 0, 0);
        M_HideNode(self, w.node);
        // The staff is drawn as two nodes, so its top must be hidden along with it.
        if (w.also_hidden >= 0)
            M_HideNode(self, w.also_hidden);
        return;
    }
}

void insect_dismember(edict_s *self, int damage, int location)
{
    const bool melee = location & HL_SEVERING;
    // The severing bit must come off before the range check and the switch, which both expect a
    // bare location.
    location &= ~HL_SEVERING;
    if (location < hl_Head || location > HL_LAST)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    mi.aiflags &= ~AIF_JUMPING;
    const bool male = Male(self);
    // The chance is about x out of the current health: a blow of 20 scaled by 0.25 gives 5, or 5%
    // at 100 health and 20% at 25.
    auto       roll = [self](float x) { return flrand(0, static_cast<float>(self->health)) < x; };
    // Reads damage by reference, so raising it by half for a part already marked also raises the
    // rolls made afterwards.
    auto       scaled = [&](float x) { return static_cast<float>(damage) * x; };
    bool       thrown = false;

    switch (location) {
    case hl_Head:
        if (!M_NodeShown(self, NODE_HEAD))
            break;
        if (M_NodeDamaged(self, NODE_HEAD))
            damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
        if (roll(scaled(0.25f)))
            insect_dropweapon(self, WEAPON_ANY);
        if (melee && roll(scaled(0.3f))) {
            Sever(self, damage);
            return;
        }
        // With no marks yet, a male's head is marked half the time, the mandibles a quarter and
        // the mask a quarter. Once head and mandibles are both marked, further hits go to the
        // mask.
        if (irand(0, 1) == 0 && !M_NodeDamaged(self, NODE_HEAD))
            M_MarkNodeDamaged(self, NODE_HEAD);
        else if (!male)
            M_MarkNodeDamaged(self, NODE_CROWN);
        else if (irand(0, 1) == 0 && !M_NodeDamaged(self, NODE_MANDIBLES))
            M_MarkNodeDamaged(self, NODE_MANDIBLES);
        else
            M_MarkNodeDamaged(self, NODE_MASK);
        break;
    case hl_TorsoFront:
    case hl_TorsoBack:
        // The torso's mark also limits the drop: once it is set, torso hits roll for no weapon.
        if (!M_NodeDamaged(self, NODE_TORSO)) {
            if (roll(scaled(0.5f)))
                insect_dropweapon(self, WEAPON_ANY);
            M_MarkNodeDamaged(self, NODE_TORSO);
        }
        break;
    case hl_ArmUpperLeft:
    case hl_ArmLowerLeft:
        if (!male) {
            M_WoundNode(self, NODE_TORSO);
            return;
        }
        if (location == hl_ArmLowerLeft) {
            thrown = LowerArm(self, NODE_LEFT_ARM, NODE_RIGHT_ARM, damage, melee, roll);
            break;
        }
        if (M_NodeDamaged(self, NODE_LEFT_ARM))
            damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
        if (roll(scaled(0.4f)))
            insect_dropweapon(self, WEAPON_BLADE);
        M_MarkNodeDamaged(self, NODE_LEFT_ARM);
        break;
    case hl_ArmUpperRight:
    case hl_ArmLowerRight:
        if (male && location == hl_ArmLowerRight) {
            thrown = LowerArm(self, NODE_RIGHT_ARM, NODE_LEFT_ARM, damage, melee, roll);
            break;
        }
        if (male) {
            M_WoundNode(self, NODE_TORSO);
            return;
        }
        // The torso carries the mark for a female's right arm. The first hit sets it, and later
        // ones weigh half as much again in the staff roll.
        if (!M_NodeDamaged(self, NODE_TORSO))
            M_MarkNodeDamaged(self, NODE_TORSO);
        else
            damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
        if (roll(scaled(0.4f)))
            insect_dropweapon(self, WEAPON_STAFF);
        break;
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
    case hl_LegUpperRight:
    case hl_LegLowerRight: {
        // Relies on the left leg's locations coming before the right leg's in the enum.
        const int leg = location <= hl_LegLowerLeft ? NODE_LEFT_LEG : NODE_RIGHT_LEG;
        // A living tcheckrik's legs are wounded but stay on; a corpse loses a leg if that leg is
        // still shown.
        if (self->health > 0) {
            M_WoundNode(self, leg);
        } else if (M_NodeShown(self, leg)) {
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

    // Set by a lost arm or leg; a severed head has returned before this point.
    if (thrown)
        self->pain_time = 0;
    // Judged from the nodes still shown, so it holds whichever case above dropped the weapon.
    if (male) {
        if (!M_NodeShown(self, NODE_BLADE))
            mi.aiflags |= AIF_NOMELEE;
        if (!M_NodeShown(self, NODE_SPEAR))
            mi.aiflags |= AIF_NOMISSILE;
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(m_tcheckrik_dismember, G_CALLBACK(insect_dismember));

}  // namespace tcheckrik
