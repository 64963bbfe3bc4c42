// What hits do to the spreader's body: damaged skins, a severed head, thrown
// arms, the grenade knocked from its hand, and the burst of its gas tank,
// which sends it up into the sky on a jet of gas, from where it drops back
// through the level and bursts on whatever it lands on.
#include "m_spreader_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>

namespace spreader {

namespace {

// Used for the cloud that rides the flight. Unlike the mist's own flags, these leave out
// DMGF_NO_ARMOR and DMGF_NO_KNOCKBACK.
constexpr int FLIGHT_DFLAGS = DMGF_FLESH_ONLY | DMGF_NO_BLOOD;

// A blow heavy enough for its share of what life is left.
bool Roll(const edict_s *self, float x) { return flrand(0, static_cast<float>(self->health)) < x; }

// A part already marked takes half again as much, cut to a whole number: 15 becomes 22. It reads
// the mark and never sets it, so callers must ask before they mark the node.
int Heavier(const edict_s *self, int node, int damage)
{
    return M_NodeDamaged(self, node) ? static_cast<int>(damage * 1.5f) : damage;
}

// side is the sideways offset of the limb: negative for the left arm, positive for the right.
void ThrowArm(edict_s *self, int node, float side, int damage)
{
    int bits = 0;
    M_ThrowNode(self, node, bits);
    vec3_t offset;
    M_LimbSpot(self, side, offset);
    // The grenade is held in the right hand, so it has to fall when that arm goes.
    if (node == NODE_RARM)
        spreader_dropweapon(self);
    ThrowBodyPart(self, offset, bits, damage, 0);
}

// A blow may cut an arm off, by its weight against the health left, or
// marks it; one already gone takes nothing.
void StrikeArm(edict_s *self, int node, float side, int damage, bool may_cut)
{
    if (!M_NodeShown(self, node))
        return;
    // With 20 damage against 40 health the draw is 15 out of 40, a bit over one in three. At zero
    // health or below, a severing blow with positive damage cuts every time.
    if (may_cut && Roll(self, damage * 0.75f))
        ThrowArm(self, node, side, damage);
    else
        M_MarkNodeDamaged(self, node);
}

// A point 12 units behind the origin, at four fifths of the box's current top: 19.2 up for a top
// of 24. The take-off burst and the jet share it.
void SprayPoint(edict_s *self, vec3_t out)
{
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, -12, forward, out);
    out[2] += 0.8f * self->box_max[2];
}

// The tank goes in one piece; with life left the jet of gas takes the
// spreader with it.
void TankBursts(edict_s *self)
{
    int bits = 0;
    for (int n = NODE_TANK1; n <= NODE_TANK4; n++)
        M_ThrowNode(self, n, bits);
    // No bits means no tank node was left to throw, so a second burst neither throws anything nor
    // starts another flight.
    if (!bits)
        return;
    const vec3_t above = {0, 0, 12};
    ThrowWeapon(self, above, bits, 0, 72);
    if (self->health > 0)
        spreaderTakeOff(self);
}

// Armed after a flight ends against the world. The first touch ends the spin, lets impacts count
// again and disarms both callbacks, so it runs once.
void spreader_stop(edict_s *self, trace_s *)
{
    VectorClear(self->angle_velocity);
    self->isBlocked = nullptr;
    self->bounced = nullptr;
    self->server_flags &= ~SVF_NO_IMPACT;
}

// Rising on its jet: through the sky, bursting on the world or a mover, and
// shoving whatever else it meets.
void spreader_isblocked(edict_s *self, trace_s *trace)
{
    if (!trace)
        return;
    // Velocity is left alone, so the body keeps climbing through the sky brush towards
    // FLIGHT_CEILING. With the callbacks cleared, nothing up there can burst it.
    if (trace->surface && (trace->surface->flags & SURF_SKY)) {
        self->movetype = PHYSICSTYPE_NOCLIP;
        self->solid = SOLID_NOT;
        self->isBlocked = nullptr;
        self->bounced = nullptr;
        gi.linkentity(self);
        return;
    }
    edict_s *other = trace->ent;
    if (!other || other->movetype == PHYSICSTYPE_NONE || other->movetype == PHYSICSTYPE_PUSH) {
        M_HideNode(self, NODE_HEAD);
        vec3_t at;
        VectorCopy(self->entstate.origin, at);
        at[2] += self->box_max[2] - 8;
        SprayDebris(self, at, 8);
        // Down to 1 so that the 10 points dealt next outweigh what life is left, however healthy
        // it was at take-off.
        self->health = 1;
        T_Damage(self, self, self, vec3_origin, self->entstate.origin, vec3_origin, 10, 20, 0, MOD_CREATURE);
        self->isBlocked = G_CB(spreader_stop);
        self->bounced = G_CB(spreader_stop);
        // The damage may already have freed the entity, and a freed one must not be put through
        // its death.
        if (self->in_use)
            spreader_death(self, nullptr);
        self->angle_velocity[YAW] = 0;
        self->elasticity = 1.3f;
        self->friction = 0.8f;
        return;
    }
    // The same victim is shoved at most once in 0.3 seconds. Without the wait, each touch would
    // add the full climbing speed again. Someone new is shoved at once.
    if (other == self->enemy && level.time < ShoveTime(self))
        return;
    self->enemy = other;
    VectorAdd(other->velocity, self->velocity, other->velocity);
    if (other->takedamage) {
        vec3_t dir;
        VectorNormalize2(self->velocity, dir);
        T_Damage(other, self, self, dir, trace->endpos, trace->plane.normal, 10, 20, 0, MOD_CREATURE);
    }
    ShoveTime(self) = level.time + 0.3f;
}

// Falling back into the level, it bursts on the first thing it meets.
void spreaderSplat(edict_s *self, trace_s *trace)
{
    // A touch with no trace or no entity still ends the fall below; it merely hurts nobody.
    edict_s *other = trace ? trace->ent : nullptr;
    if (other && other != self && other->takedamage) {
        vec3_t      dir;
        float       speed = VectorNormalize2(self->velocity, dir);
        const float normal_up[3] = {0, 0, 1};
        if (speed == 0)
            VectorCopy(normal_up, dir);
        // Damage equals the falling speed, so 600 units a second deals 600. A nearly stopped body
        // would do almost nothing, so it gets a random 50 to 200 instead.
        if (speed < 50)
            speed = static_cast<float>(irand(50, 200));
        T_Damage(other, self, self, dir, trace->endpos, dir, static_cast<int>(speed), 0, 0, MOD_CREATURE);
        // Checked after the damage, which may have killed or freed the victim; only a player still
        // alive is knocked down.
        if (other->in_use && other->health > 0 && other->classname && !Q_stricmp(other->classname, "player"))
            KnockDownPlayer(other);
    }
    // Once: both callbacks hear the same touch.
    self->isBlocked = nullptr;
    self->bounced = nullptr;
    self->dead_state = 2;
    self->health = -1000;
    self->mass = 0;
    // The break-up waits for a think of its own instead of running inside the touch callback, and
    // it replaces monster_think, so no further frame runs first.
    self->think = G_CB(BecomeDebris);
    self->think_time = level.time + 0.01f;
}

}  // namespace

// Picks the part from the hit location, then updates what the spreader can still do from the arms
// left. A severed head or a tank hit that passes its rolls returns early and skips that last step.
void spreader_dismember(edict_s *self, int damage, int location)
{
    // The severing flag travels in the same number as the location, so it is split off before the
    // range check and the switch.
    const bool may_cut = location & HL_SEVERING;
    const int  hl = location & ~HL_SEVERING;
    if (hl < hl_Head || hl > HL_LAST)
        return;
    switch (hl) {
    case hl_Head: {
        if (!M_NodeShown(self, NODE_HEAD))
            break;
        damage = Heavier(self, NODE_HEAD, damage);
        // With 20 damage on a marked head, 30 * 0.3 gives 9; against 36 health that is one chance
        // in four.
        if (may_cut && Roll(self, damage * 0.3f)) {
            int bits = 0;
            M_ThrowNode(self, NODE_HEAD, bits);
            M_SeverHead(self, bits, 18, damage);
            return;
        }
        M_MarkNodeDamaged(self, NODE_HEAD);
        break;
    }
    case hl_TorsoFront:
    case hl_TorsoBack: {
        damage = Heavier(self, NODE_TORSO, damage);
        const bool front = hl == hl_TorsoFront;
        // Both rolls must pass, and no severing blow is needed. The back is far likelier to burst:
        // 40 damage weighs 28 against health there but 12 in front, and its second draw is from a
        // shorter range.
        if (Roll(self, damage * (front ? 0.3f : 0.7f)) && irand(0, front ? 9 : 3) == 0) {
            TankBursts(self);
            return;
        }
        M_MarkNodeDamaged(self, NODE_TORSO);
        break;
    }
    case hl_ArmUpperLeft:
    case hl_ArmLowerLeft:
        // The extra weight comes before the cut: on a marked arm 20 becomes 30, and 22.5 is rolled
        // against health.
        StrikeArm(self, NODE_LARM, -10, Heavier(self, NODE_LARM, damage), may_cut);
        break;
    case hl_ArmUpperRight:
    case hl_ArmLowerRight:
        StrikeArm(self, NODE_RARM, 10, damage, may_cut);
        break;
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
        // Legs are only marked, never cut off.
        if (!M_NodeDamaged(self, NODE_LLEG))
            M_MarkNodeDamaged(self, NODE_LLEG);
        break;
    case hl_LegUpperRight:
    case hl_LegLowerRight:
        if (!M_NodeDamaged(self, NODE_RLEG))
            M_MarkNodeDamaged(self, NODE_RLEG);
        break;
    default:
        if (Roll(self, damage * 0.25f))
            spreader_dropweapon(self);
        break;
    }

    // Flags are only added here. AIF_NOMELEE makes spreader_mist do nothing, and AIF_NOMISSILE
    // does the same to spreader_toss_grenade.
    unsigned &ai = self->monsterinfo.aiflags;
    if (!M_NodeShown(self, NODE_LARM) && !M_NodeShown(self, NODE_RARM)) {
        ai |= AIF_COWARD;
        return;
    }
    if (!M_NodeShown(self, NODE_LARM))
        ai |= AIF_NOMELEE;
    if (!M_NodeShown(self, NODE_RARM))
        ai |= AIF_NOMISSILE;
}

// Turns a living spreader into a projectile: new touch callbacks, a gas cloud tied to it, and an
// upward push that spreaderFly then builds on.
void spreaderTakeOff(edict_s *self)
{
    self->msgHandler = G_CB(DeadMsgHandler);
    self->isBlocked = G_CB(spreader_isblocked);
    self->bounced = G_CB(spreader_isblocked);

    vec3_t spray;
    SprayPoint(self, spray);
    const vec3_t offset = {-12, 0, 0.8f * self->box_max[2]};
    // The last argument makes the cloud follow the body, so the offset is used and the origin
    // ignored. It deals 1 point every 0.1 seconds for 4.5 seconds, without shrinking, and ends
    // early if the body is freed.
    edict_s *cloud = RadiusDamageEnt(self, self, 1, 0, 150, 0, FLIGHT_DFLAGS, 4.5f, 0.1f, self->entstate.origin, offset,
                                     1);
    cloud->server_flags |= SVF_ALWAYS_SEND;
    cloud->entstate.effect_flags |= EF_PLAGUE_MIST;
    gi.CreateEffect(cloud, FX_PLAGUE_MIST_EXPLODE, FXF_AT_OWNER, spray, "b", 70);

    PlaySlot(self, SND_PAIN, CHAN_VOICE, ATTN_NORM);
    PlaySlot(self, SND_SPRAYSTART, CHAN_WEAPON, ATTN_NORM);
    PlaySlot(self, SND_BOMB, CHAN_AUTO, ATTN_NORM);
    LoopSoundTime(self) = level.time + flrand(0.4f, 0.8f);

    self->velocity[0] = self->velocity[1] = 0;
    self->velocity[2] += 150;
    self->angle_velocity[YAW] = flrand(-200, -600);
    if (irand(0, 10) < 5)
        self->angle_velocity[YAW] = -self->angle_velocity[YAW];
    // spreaderSolidAgain restores this speed once it is over 500, so an old value must not survive
    // into the new flight.
    VectorClear(FallVelocity(self));
    self->movetype = PHYSICSTYPE_FLY;
    self->server_flags |= SVF_ALWAYS_SEND | SVF_NO_IMPACT;
    spreader_dropweapon(self);
    SetAnim(self, ANIM_FLY);
}

void spreaderFly(edict_s *self)
{
    if (level.time >= LoopSoundTime(self)) {
        PlaySlot(self, SND_SPRAYLOOP, CHAN_BODY, ATTN_NORM);
        LoopSoundTime(self) = level.time + flrand(0.4f, 0.8f);
    }
    // Each call adds 100 up to the cap: from 150 it takes seven calls to reach 800.
    if (self->velocity[2] < 800)
        self->velocity[2] = std::min(self->velocity[2] + 100, 800.0f);

    vec3_t spray;
    SprayPoint(self, spray);
    // The gas is blown down as fast as the body climbs, with some sideways scatter.
    const vec3_t jet = {flrand(-100, 100), flrand(-100, 100), -self->velocity[2]};
    gi.CreateEffect(nullptr, FX_PLAGUE_MIST, 0, spray, "vb", jet, 41);

    if (self->entstate.origin[2] <= FLIGHT_CEILING) {
        if (self->health <= 0)
            VectorClear(self->angle_velocity);
        return;
    }
    // High above the level it hangs a while before it falls.
    VectorClear(self->velocity);
    self->movetype = PHYSICSTYPE_NONE;
    // Replaces the usual think, so no animation frame runs during the wait; spreaderDropDown hands
    // thinking back to monster_think.
    self->think = G_CB(spreaderDropDown);
    self->think_time = level.time + flrand(1.5f, 3);
}

void spreaderFlyLoop(edict_s *self) { SetAnim(self, ANIM_FLYLOOP); }

void spreaderDropDown(edict_s *self)
{
    self->velocity[0] = self->velocity[1] = 0;
    self->velocity[2] = -200;
    // No clipping, so the body can fall through whatever closes the level off from above;
    // spreaderSolidAgain ends this.
    self->movetype = PHYSICSTYPE_NOCLIP;
    self->solid = SOLID_NOT;
    for (int i = 0; i < 3; i++)
        self->angle_velocity[i] = static_cast<float>(irand(-300, 300));
    SetAnim(self, ANIM_FDIE);
    self->think = G_CB(monster_think);
    self->think_time = level.time + 0.1f;
}

// Falling through solid until its top is in the open, then solid again.
void spreaderSolidAgain(edict_s *self)
{
    vec3_t top;
    VectorCopy(self->entstate.origin, top);
    top[2] += self->box_max[2];
    if (!(gi.pointcontents(top) & CONTENTS_SOLID)) {
        // The switch is made once; later calls in the open change nothing and leave the speed to
        // the physics.
        if (self->movetype != PHYSICSTYPE_STEP) {
            self->movetype = PHYSICSTYPE_STEP;
            self->solid = SOLID_BBOX;
            self->isBlocked = G_CB(spreaderSplat);
            self->bounced = G_CB(spreaderSplat);
            // Impacts were off for the flight and must count again, now that spreaderSplat waits
            // for one.
            self->server_flags &= ~(SVF_ALWAYS_SEND | SVF_NO_IMPACT);
            gi.linkentity(self);
        }
        return;
    }
    // Starting at -200, eight calls of 50 reach -600, and from then on the speed is saved. If
    // something slows the body while it is still inside solid, the saved speed is put back.
    float *saved = FallVelocity(self);
    if (self->velocity[2] <= -600)
        VectorCopy(self->velocity, saved);
    else if (VectorLength(saved) > 500)
        VectorCopy(saved, self->velocity);
    else
        self->velocity[2] -= 50;
}

void spreader_go_deadloop(edict_s *self) { SetAnim(self, ANIM_DEAD); }

// Callbacks a saved game may name.
G_CALLBACKS(m_spreader_body, G_CALLBACK(spreader_stop), G_CALLBACK(spreader_isblocked), G_CALLBACK(spreaderSplat),
            G_CALLBACK(spreader_dismember), G_CALLBACK(spreaderTakeOff), G_CALLBACK(spreaderFly),
            G_CALLBACK(spreaderFlyLoop), G_CALLBACK(spreaderDropDown), G_CALLBACK(spreaderSolidAgain),
            G_CALLBACK(spreader_go_deadloop));

}  // namespace spreader
