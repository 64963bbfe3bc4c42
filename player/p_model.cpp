// The player model's look from the equipment: which of its 16 mesh nodes
// show, which wear their own (damaged) skin, and the whole-model skin and
// render flags; and the one glowing hand effect at a time.
#include "p_local.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

namespace {

// Clears just the hidden bit, so an own-skin bit on the same node survives. The ~ works on an int,
// and the cast brings the mask back to a byte.
void Show(playerinfo_s *pi, int node) { pi->mesh_nodes[node].flags &= static_cast<byte>(~MESH_NODE_HIDDEN); }
void Hide(playerinfo_s *pi, int node) { pi->mesh_nodes[node].flags |= MESH_NODE_HIDDEN; }

// Bit n of damaged_parts belongs to mesh node n, as the skin loop in PlayerUpdateModelAttributes
// reads it, so 0x8 | 0x1000 marks nodes 3 and 12 together.
void Parts(playerinfo_s *pi, int bits, bool set)
{
    int &parts = pi->persistent.damaged_parts;
    parts = set ? (parts | bits) : (parts & ~bits);
}

// One row per hand-effect kind: what PlayerSetHandFX starts.
struct handfx_s {
    int  kind;
    byte event;
    int  type;
    int  flags;
    int  default_param;  // -1: always 255
    bool sets_hand_bit;
};

// Kinds 10 to 12 are handled before this table is searched. A kind with no row, such as 0 or 4,
// starts no effect.
constexpr handfx_s kHandFX[] = {
    {1, 16, FX_SPELL_HANDS, FXF_AT_OWNER, 4, false},
    {2, 17, FX_SPELL_HANDS, FXF_AT_OWNER | FXF_OPTION3, 6, false},
    {3, 18, FX_SPELL_HANDS, FXF_AT_OWNER | FXF_OPTION1 | FXF_OPTION2, -1, true},
    {5, 19, FX_FIRE_HANDS, FXF_AT_OWNER | FXF_OPTION1, 11, false},
    {6, 21, FX_RED_RAIN_GLOW, FXF_AT_OWNER, -1, true},
    {7, 22, FX_RED_RAIN_GLOW, FXF_AT_OWNER | FXF_OPTION1, -1, true},
    {8, 23, FX_FIRE_HANDS, FXF_AT_OWNER, -1, true},
    {9, 24, FX_FIRE_HANDS, FXF_AT_OWNER, -1, true},
};

}  // namespace

void PlayerSetHandFX(playerinfo_s *pi, int kind, int param)
{
    // Stored before any lookup, since TurnOffPlayerEffects picks the effect to remove from this
    // field.
    pi->persistent.hand_fx_kind = static_cast<byte>(kind);
    // Cleared first so that the bit from an earlier kind does not outlive it; rows with
    // sets_hand_bit put it back.
    pi->effects &= ~EF_HANDS_BURN;
    if (kind >= 10 && kind <= 12) {
        // A running powerup lifts the level by one, capped at 3: level 2 becomes 3, and level 3
        // stays 3.
        int level = pi->persistent.staff_level + (pi->level_time < pi->powerup_end ? 1 : 0);
        if (level > 3)
            level = 3;
        pi->effects &= ~EF_STAFF_BLOOD;
        PlayerEffect(pi, true, 20, FX_STAFF, FXF_AT_OWNER, pi->origin, "bb", level, param);
        return;
    }
    for (const handfx_s &row : kHandFX) {
        if (row.kind != kind)
            continue;
        // For kind 5, param 7 sends 7 and param 0 sends the default 11; kind 3 sends 255 whatever
        // param is.
        int value = row.default_param < 0 ? 255 : param ? param : row.default_param;
        if (row.sets_hand_bit)
            pi->effects |= EF_HANDS_BURN;
        PlayerEffect(pi, true, row.event, row.type, row.flags, pi->origin, "b", value);
        return;
    }
}

// Maps the stored kind back to its effect type, with 5, 8 and 9 falling to the last branch. The
// kind is zeroed even when no removal is sent.
void TurnOffPlayerEffects(playerinfo_s *pi)
{
    int kind = pi->persistent.hand_fx_kind;
    if (pi->effects && kind) {
        if (kind >= 1 && kind <= 4) {
            PlayerRemoveEffects(pi, 26, FX_SPELL_HANDS);
        } else if (kind == 6 || kind == 7) {
            PlayerRemoveEffects(pi, 27, FX_RED_RAIN_GLOW);
        } else if (kind >= 10 && kind <= 12) {
            PlayerRemoveEffects(pi, 29, FX_STAFF);
            pi->effects &= ~EF_STAFF_BLOOD;
        } else {
            PlayerRemoveEffects(pi, 28, FX_FIRE_HANDS);
        }
    }
    pi->persistent.hand_fx_kind = 0;
}

void PlayerClearEffects(playerinfo_s *pi) { PlayerRemoveEffects(pi, 30, 0); }

// Weapon nodes are first set as if nothing were in hand, and the switch at the end then shows the
// ready weapon. The order matters: a Hide moved below the switch would undo it.
void PlayerUpdateModelAttributes(playerinfo_s *pi)
{
    if (IsChicken(pi))
        return;
    clientpers_s &p = pi->persistent;
    const int     no_larm = pi->player_flags & PLAYER_FLAG_NO_LARM, no_rarm = pi->player_flags & PLAYER_FLAG_NO_RARM;

    Hide(pi, 11);
    Hide(pi, 12);
    if (p.bow_kind == 1 || p.bow_kind == 2) {
        Show(pi, 3);
        Parts(pi, 0x8 | 0x1000, p.bow_kind == 2);
    } else {
        Hide(pi, 3);
    }
    for (int n : {6, 7, 8})
        Hide(pi, n);
    if (!no_larm)
        Show(pi, 2);
    Parts(pi, 0x4 | 0x80 | 0x100, p.staff_level == 2 || p.staff_level == 3);
    Hide(pi, 9);
    // With any other kind the node 9 damage bit keeps its old value.
    if (p.hellstaff_kind == 1 || p.hellstaff_kind == 2)
        Parts(pi, 0x200, p.hellstaff_kind == 2);
    pi->render_flags = pi->level_time < pi->ghost_end ? (pi->render_flags | RF_GHOST) : (pi->render_flags & ~RF_GHOST);

    if (p.armour_kind == 1) {
        Show(pi, 4);
        Parts(pi, 0x10, false);
    } else if (p.armour_kind == 2) {
        Show(pi, 4);
        pi->mesh_nodes[4].flags |= MESH_NODE_OWN_SKIN;
        Parts(pi, 0x10, true);
        pi->mesh_nodes[4].skin = pi->skinnum | 1;
    } else {
        Hide(pi, 4);
    }

    // During reflection skin 2 must cover the whole model, so nodes from 1 up lose their own skin.
    // Once it ends, the other branch rebuilds them from damaged_parts.
    if (pi->level_time < pi->reflect_end) {
        pi->skinnum = 2;
        pi->render_flags |= RF_REFLECTION;
        for (int k = 1; k < MAX_MESH_NODES; k++)
            pi->mesh_nodes[k].flags &= static_cast<byte>(~MESH_NODE_OWN_SKIN);
    } else {
        pi->render_flags &= ~RF_REFLECTION;
        pi->skinnum = p.damaged_parts & 1;
        pi->mesh_nodes[0].skin = pi->skinnum;
        for (int k = 1; k < MAX_MESH_NODES; k++) {
            bool        damaged = (p.damaged_parts >> k) & 1;
            meshnode_s &node = pi->mesh_nodes[k];
            // A node needs its own skin only where it differs from the body. With damaged_parts
            // 0x8 the body uses skin 0 and node 3 its own skin 1; with 0x1 the body uses 1 and
            // node 3 its own 0.
            if (damaged != (pi->skinnum != 0))
                node.flags |= MESH_NODE_OWN_SKIN;
            else
                node.flags &= static_cast<byte>(~MESH_NODE_OWN_SKIN);
            node.skin = damaged ? 1 : 0;
        }
    }

    // The null test comes first because the tag is read through the weapon pointer. Returning here
    // leaves the in-hand weapon nodes hidden.
    if (!p.weapon || !BranchCheckDismemberAction(pi, p.weapon->tag))
        return;
    switch (p.ready_kind) {
    case WEAPON_READY_STAFFSTUB:
    case WEAPON_READY_SWORDSTAFF:
    case WEAPON_READY_HELLSTAFF:
        if (!no_rarm) {
            Hide(pi, 2);
            Show(pi, 7);
            if (p.ready_kind == WEAPON_READY_SWORDSTAFF)
                Show(pi, 8);
            else if (p.ready_kind == WEAPON_READY_HELLSTAFF)
                Show(pi, 9);
        }
        if (!no_larm)
            Show(pi, 11);
        break;
    case WEAPON_READY_BOW:
        if (!no_rarm)
            Show(pi, 6);
        if (!no_larm) {
            // The bow moves from node 3 to node 12, so it is not drawn twice.
            Hide(pi, 3);
            Show(pi, 12);
        }
        break;
    default:
        if (!no_rarm)
            Show(pi, 6);
        if (!no_larm)
            Show(pi, 11);
        break;
    }
}
