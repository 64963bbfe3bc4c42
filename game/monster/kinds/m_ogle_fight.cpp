// The ogle's fights: finding an overseer grown weak or a brother's foe, the
// strike of its tool, throwing the tools away and dancing once the fight is
// won, and the wounds and severed arms a fight leaves.
#include "m_ogle_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <span>

namespace ogle {

namespace {

constexpr float FIND_RADIUS = 1024;
constexpr int   OVERSEER_TOO_HURT = 125;  // below this its ogles fall on it

bool Alive(const edict_s *e) { return e && e->in_use && e->health > 0; }

// Throws the listed nodes still shown as one part, from beside the body.
void ThrowParts(edict_s *self, std::span<const int> nodes, float right, int damage)
{
    int mask = 0;
    for (int n : nodes)
        M_ThrowNode(self, n, mask);
    if (!mask)
        return;
    vec3_t offset;
    M_LimbSpot(self, right, offset);
    ThrowBodyPart(self, offset, mask, damage, 0);
}

// Each dance move and the chances of the next, by a draw of 0..100: the
// next move is the first whose bound the draw does not pass.
struct dancestep_s {
    int bound, next;
};
struct dance_s {
    int         anim;
    dancestep_s steps[5];
};
constexpr dance_s Dances[] = {
    {ANIM_CELEBRATE1, {{69, ANIM_CELEBRATE1}, {79, ANIM_CELEBRATE5_TRANS}, {100, ANIM_CELEBRATE2}}},
    {ANIM_CELEBRATE2,
     {{4, ANIM_CELEBRATE4_TRANS},
      {9, ANIM_CELEBRATE3_TRANS},
      {49, ANIM_CELEBRATE1},
      {79, ANIM_CELEBRATE5_TRANS},
      {100, ANIM_CELEBRATE2}}},
    {ANIM_CELEBRATE3_TRANS, {{100, ANIM_CELEBRATE3}}},
    {ANIM_CELEBRATE3, {{49, ANIM_CELEBRATE4}, {59, ANIM_CELEBRATE2}, {100, ANIM_CELEBRATE3}}},
    {ANIM_CELEBRATE4_TRANS, {{100, ANIM_CELEBRATE4}}},
    {ANIM_CELEBRATE4, {{49, ANIM_CELEBRATE3}, {59, ANIM_CELEBRATE2}, {100, ANIM_CELEBRATE4}}},
    {ANIM_CELEBRATE5_TRANS, {{100, ANIM_CELEBRATE5}}},
    {ANIM_CELEBRATE5, {{89, ANIM_CELEBRATE5}, {94, ANIM_CELEBRATE1}, {100, ANIM_CELEBRATE2}}},
};

}  // namespace

qboolean ogle_findtarget(edict_s *self)
{
    edict_s *found = nullptr;
    for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, FIND_RADIUS));)
        if (e->class_id == CID_SERAPH_OVERLORD && (e->server_flags & SVF_MONSTER) && Alive(e) &&
            (e->health < OVERSEER_TOO_HURT || e->monsterinfo.ai_mood == MOOD_FLEE)) {
            found = e;
            break;
        }
    if (!found) {
        for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, FIND_RADIUS));) {
            if (e == self || e->class_id != CID_OGLE || !Alive(e) || !Alive(e->enemy))
                continue;
            if (e->enemy->client) {
                e->enemy = nullptr;  // no ogle keeps a player as its foe
                continue;
            }
            found = e->enemy;
            break;
        }
    }
    if (!found || found == self)
        return false;
    self->enemy = found;
    FoundTarget(self, false);
    return true;
}

void ogle_strike(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    const int      damage = static_cast<int>(flrand(5, 8));
    const vec3_t   start = {0, 16, 8}, end = {mi.melee_range, 2, 8};
    const vec3_t   mins = {-4, -4, -4}, maxs = {4, 4, 4};
    vec3_t         normal = {-mi.melee_range, 14, 0}, dir;
    VectorNormalize(normal);
    trace_s  tr;
    edict_s *hit = M_CheckMeleeLineHit(self, start, end, mins, maxs, &tr, dir);
    if (!hit)
        return;
    if (hit == self) {
        gi.CreateEffect(nullptr, FX_WALL_SPARKS, FXF_OPTION1, tr.endpos, "d", normal);
        return;
    }
    Play(self, M_NodeShown(self, NODE_HAMMER) ? SND_HAMMERFLESH : SND_PICKFLESH, CHAN_WEAPON);
    T_Damage(hit, self, self, dir, tr.endpos, normal, damage, damage * 2, 0, MOD_CREATURE);
}

void ogle_cast_off_tools_of_oppression(edict_s *self)
{
    const vec3_t at = {0, 0, 0};
    if (M_NodeShown(self, NODE_SPIKE)) {
        M_HideNode(self, NODE_SPIKE);
        ThrowWeapon(self, at, M_NodeBit(NODE_SPIKE), 0, 0);
        M_HideNode(self, NODE_HAMMER);
        ThrowWeapon(self, at, M_NodeBit(NODE_SPIKE) | M_NodeBit(NODE_HAMMER) | M_NodeBit(NODE_TOOLPART), 0, 0);
        M_HideNode(self, NODE_TOOLPART);
    } else if (M_NodeShown(self, NODE_PICK)) {
        M_HideNode(self, NODE_PICK);
        ThrowWeapon(self, at, M_NodeBit(NODE_PICK) | M_NodeBit(NODE_TOOLPART), 0, 0);
        M_HideNode(self, NODE_TOOLPART);
    } else if (M_NodeShown(self, NODE_HAMMER)) {
        M_HideNode(self, NODE_HAMMER);
        ThrowWeapon(self, at, M_NodeBit(NODE_HAMMER) | M_NodeBit(NODE_TOOLPART), 0, 0);
        M_HideNode(self, NODE_TOOLPART);
    }
    self->monsterinfo.aiflags |= AIF_NOMELEE;
}

void ogle_start_celebrating(edict_s *self, int r)
{
    static constexpr int first[] = {ANIM_CELEBRATE1, ANIM_CELEBRATE2, ANIM_CELEBRATE3, ANIM_CELEBRATE4,
                                    ANIM_CELEBRATE5};
    SetAnim(self, first[r >= 0 && r <= 4 ? r : 0]);
}

void ogle_celebrate(edict_s *self)
{
    const int r = irand(0, 100);
    if (irand(0, 10) == 0)
        Play(self, r <= 32 ? SND_CHEER1 : r <= 65 ? SND_CHEER2 : SND_CHEER3, CHAN_VOICE, 1, ATTN_IDLE);
    for (const dance_s &d : Dances) {
        if (d.anim != self->anim_id)
            continue;
        for (const dancestep_s &s : d.steps)
            if (r <= s.bound) {
                if (s.next != self->anim_id)
                    SetAnim(self, s.next);
                return;
            }
        return;
    }
}

// Each arm from the shoulder down, with what it holds.
constexpr int SpikeArm[] = {NODE_SPIKEARM_UPPER, NODE_SPIKEARM_LOWER, NODE_SPIKE};
constexpr int ToolArm[] = {NODE_TOOLARM_UPPER, NODE_TOOLARM_LOWER, NODE_HAMMER, NODE_TOOLPART, NODE_PICK};

// A blow above or below an arm's elbow marks the piece it strikes, or cuts it
// off with all below it. Returns whether it came off.
bool StrikeArm(edict_s *self, std::span<const int> arm, bool upper, float right, int damage, bool may_cut)
{
    const std::span<const int> from = arm.subspan(upper ? 0 : 1);
    if (!M_NodeShown(self, from[0]))
        return false;
    if (!may_cut) {
        M_MarkNodeDamaged(self, from[0]);
        return false;
    }
    ThrowParts(self, from, right, damage);
    return true;
}

void ogle_dismember(edict_s *self, int damage, int location)
{
    const bool may_cut = location & HL_SEVERING;
    location &= ~HL_SEVERING;
    if (location < hl_Head || location > HL_LAST)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    switch (location) {
    case hl_Head:
    case hl_TorsoFront:
    case hl_TorsoBack:
        M_MarkNodeDamaged(self, NODE_BODY);
        break;
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
        M_MarkNodeDamaged(self, NODE_LEG_LEFT);
        break;
    case hl_LegUpperRight:
    case hl_LegLowerRight:
        M_MarkNodeDamaged(self, NODE_LEG_RIGHT);
        break;
    case hl_ArmUpperLeft:
    case hl_ArmLowerLeft:
        StrikeArm(self, SpikeArm, location == hl_ArmUpperLeft, -8, damage, may_cut);
        break;
    case hl_ArmUpperRight:
    case hl_ArmLowerRight:
        if (StrikeArm(self, ToolArm, location == hl_ArmUpperRight, 8, damage, may_cut))
            mi.aiflags |= AIF_COWARD | AIF_NOMELEE;
        break;
    default:
        break;
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(m_ogle_fight, G_CALLBACK(ogle_findtarget), G_CALLBACK(ogle_strike),
            G_CALLBACK(ogle_cast_off_tools_of_oppression), G_CALLBACK(ogle_start_celebrating),
            G_CALLBACK(ogle_celebrate), G_CALLBACK(ogle_dismember));

}  // namespace ogle
