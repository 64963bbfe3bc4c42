// What is done to the assassin: it ducks, dodges, flips or teleports away
// from what is thrown at it, reacts to pain or teleports instead, dies
// falling or torn into gibs, and loses head, torso, arms and legs to cutting
// blows, living or dead, dropping its daggers.
#include "m_assassin_local.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace assassin {

namespace {

// Hit locations, after the cutting bit is taken off.
constexpr int GIB_HEALTH = -79;  // below it a death tears the body apart

// Chances in percent of each evasion by the predicted hit location.
struct evadechance_s {
    // assassin_evade rolls afresh for each in the order frontflip, backflip, duck, left, right,
    // jump, so a row need not add up to 100 and a later entry gets what the earlier ones leave.
    // For the head, two flips at 20 come before the duck at 95, which is therefore taken about 60
    // times in 100.
    int duck, dodge_left, dodge_right, jump, frontflip, backflip;
};
// Indexed directly by hit location, so the rows must keep the order of the hl_ values. The arm
// rows dodge away from the blow: a hit on the left arm sends it right.
constexpr evadechance_s EvadeChances[hl_LegLowerRight + 1] = {
    {20, 10, 10, 10, 10, 10},  // any other location
    {95, 50, 50, 0, 20, 20},   // head
    {85, 40, 40, 0, 0, 60},    // torso front
    {80, 40, 40, 0, 60, 0},    // torso back
    {75, 0, 90, 0, 20, 20},    // upper left arm
    {75, 0, 80, 30, 20, 20},   // lower left arm
    {60, 90, 0, 0, 20, 20},    // upper right arm
    {20, 80, 0, 30, 20, 20},   // lower right arm
    {0, 0, 60, 50, 30, 30},    // upper left leg
    {0, 0, 30, 80, 40, 40},    // lower left leg
    {0, 60, 0, 50, 30, 30},    // upper right leg
    {0, 30, 0, 80, 40, 40},    // lower right leg
};

bool ClassIs(const edict_s *e, std::initializer_list<const char *> names)
{
    // A missing entity or class name is no match, so callers may pass the projectile or inflictor
    // without checking.
    if (!e || !e->classname)
        return false;
    for (const char *n : names)
        if (!strcmp(e->classname, n))
            return true;
    return false;
}

// Kills through T_Damage, so that death takes its usual course. Health is first set to 1 to make
// sure that 10 damage suffices. A body already dead is left alone, as cutting a corpse must not
// kill it again.
void Finish(edict_s *self)
{
    if (self->health <= 0)
        return;
    self->health = 1;
    T_Damage(self, self, self, vec3_origin, self->entstate.origin, vec3_origin, 10, 20, 0, MOD_CREATURE);
}

// The torso goes with blood and takes the life with it, as the head does.
void ThrowTorso(edict_s *self, int bits, int damage)
{
    const vec3_t offset = {0, 0, 12};
    ThrowBodyPart(self, offset, bits, damage, 1);
    vec3_t at;
    VectorAdd(self->entstate.origin, offset, at);
    SprayDebris(self, at, 12);
    Finish(self);
}

void ThrowLimb(edict_s *self, int bits, int damage, float right)
{
    // Nothing was gathered for throwing, so no empty part is thrown.
    if (!bits)
        return;
    vec3_t offset;
    M_LimbSpot(self, right, offset);
    ThrowBodyPart(self, offset, bits, damage, 0);
}

// Maps the struck location onto a lying corpse, where it no longer matches the standing figure: a
// head hit counts as the chest, a chest hit as one of the thighs, a hit on the back as the head.
int assassin_convert_hitloc_dead(int hl)
{
    switch (hl) {
    case hl_Head:
        return hl_TorsoFront;
    case hl_TorsoFront:
        return irand(0, 1) ? hl_LegUpperLeft : hl_LegUpperRight;
    case hl_TorsoBack:
        return hl_Head;
    default:
        return M_DeadBodyLocation(hl);
    }
}

// A blow to the chest of an arm that throws catches that arm instead.
int ThrowingArm(int hl)
{
    // Moves a chest hit to an arm 4 times in 11, then picks the right forearm 7 times in 11. Other
    // locations come back unchanged.
    if (hl == hl_TorsoFront && irand(0, 10) <= 3)
        return irand(0, 10) <= 6 ? hl_ArmLowerRight : hl_ArmLowerLeft;
    return hl;
}

struct limbcut_s {
    int   location, node;
    bool  heavy;  // a damaged node takes half as much again
    // Share of the damage set against a random part of the health in assassin_dismember. A blow of
    // 40 at 100 health takes off an intact head when a roll from 0 to 100 is under 12, but an arm
    // when it is under 30.
    float factor;
};
constexpr limbcut_s Cuts[] = {
    {hl_Head, NODE_HEAD, true, 0.3f},
    {hl_TorsoFront, NODE_TORSOFRONT, true, 0.3f},
    {hl_TorsoBack, NODE_TORSOBACK, true, 0.3f},
    {hl_ArmUpperLeft, NODE_LUPPERARM, true, 0.75f},
    {hl_ArmLowerLeft, NODE_L4ARM, true, 0.75f},
    {hl_ArmUpperRight, NODE_RUPPERARM, false, 0.75f},
    {hl_ArmLowerRight, NODE_R4ARM, false, 0.75f},
};

// M_ThrowNode gathers the nodes that go into bits, and one body part is then thrown with them. An
// upper arm takes its forearm along, and the dagger of a lost hand is dropped.
void CutOff(edict_s *self, const limbcut_s &c, int damage)
{
    int bits = 0;
    switch (c.location) {
    case hl_Head:
        M_ThrowNode(self, NODE_HEAD, bits);
        M_SeverHead(self, bits, 18, damage);
        break;
    case hl_TorsoFront:
    case hl_TorsoBack:
        for (int n : {NODE_TORSOFRONT, NODE_TORSOBACK, NODE_HEAD, NODE_R4ARM, NODE_L4ARM, NODE_KNIFES, NODE_LUPPERARM,
                      NODE_RUPPERARM})
            M_ThrowNode(self, n, bits);
        // Before ThrowTorso, because that kills a living assassin and the daggers should leave the
        // hands first. The death code asks for the drop too, but finds the knives hidden.
        assassin_dropweapon(self, BIT_LKNIFE | BIT_RKNIFE);
        ThrowTorso(self, bits, damage);
        break;
    case hl_ArmUpperLeft:
        M_ThrowNode(self, NODE_L4ARM, bits);
        M_ThrowNode(self, NODE_LUPPERARM, bits);
        assassin_dropweapon(self, BIT_LKNIFE);
        ThrowLimb(self, bits, damage, -10);
        break;
    case hl_ArmLowerLeft:
        M_ThrowNode(self, NODE_L4ARM, bits);
        assassin_dropweapon(self, BIT_LKNIFE);
        ThrowLimb(self, bits, damage, -10);
        break;
    case hl_ArmUpperRight:
        M_ThrowNode(self, NODE_R4ARM, bits);
        M_ThrowNode(self, NODE_RUPPERARM, bits);
        assassin_dropweapon(self, BIT_RKNIFE);
        ThrowLimb(self, bits, damage, 10);
        break;
    case hl_ArmLowerRight:
        M_ThrowNode(self, NODE_R4ARM, bits);
        assassin_dropweapon(self, BIT_RKNIFE);
        ThrowLimb(self, bits, damage, 10);
        break;
    }
}

// Living legs are just marked as damaged, so the assassin can still stand and run; on a corpse
// they come off, a thigh together with its calf.
void Leg(edict_s *self, int hl, int damage)
{
    struct leg_s {
        int location, node, lower;  // the lower leg goes with a thigh
    };
    static constexpr leg_s legs[] = {
        {hl_LegUpperLeft, NODE_LTHIGH, NODE_LCALF},
        {hl_LegLowerLeft, NODE_LCALF, 0},
        {hl_LegUpperRight, NODE_RTHIGH, NODE_RCALF},
        {hl_LegLowerRight, NODE_RCALF, 0},
    };
    for (const leg_s &l : legs) {
        if (l.location != hl)
            continue;
        if (self->health > 0) {
            if (!M_NodeDamaged(self, l.node))
                M_MarkNodeDamaged(self, l.node);
            return;
        }
        // A leg already gone cannot be thrown again.
        if (!M_NodeShown(self, l.node))
            return;
        int bits = 0;
        if (l.lower)
            M_ThrowNode(self, l.lower, bits);
        M_ThrowNode(self, l.node, bits);
        ThrowLimb(self, bits, damage, -10);
        return;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Evasion

void assassin_evade(edict_s *self, qmessage_s *msg)
{
    // In the air there is nothing to push off from, so a jump under way goes on.
    if (!self->groundentity)
        return;
    const evade_s ev = M_ReadEvade(msg);
    const int     hl = ev.location;
    float         when = ev.when;
    // A time of impact that is negative or not a number would spoil EvadeTime, so it counts as
    // now.
    if (!std::isfinite(when) || when < 0)
        when = 0;
    // Blocks further evade checks until the threat has arrived, for 2 seconds at most.
    EvadeTime(self) = level.time + std::min(when, 2.0f);

    const bool may_teleport = CanTeleportOnSkill(self) && !(self->spawnflags & ASF_NO_TELEPORT);
    // These spells call for leaving altogether. If no spot is found, the bodily evasions below are
    // still tried.
    if (may_teleport &&
        ClassIs(ev.projectile,
                {"Spell_PhoenixArrow", "Spell_FireWall", "Spell_SphereOfAnnihilation", "Spell_Maceball"}) &&
        assassinChooseTeleportDestination(self, TELE_NEAR, true, true))
        return;

    // A location outside the table uses row 0, which also keeps the index within bounds.
    const evadechance_s &c = EvadeChances[hl >= hl_Head && hl <= hl_LegLowerRight ? hl : 0];
    // Up to about 30 times in 100 at skill 3. It does not return, so the assassin may fade while
    // it dodges. A fade already running is not started over.
    if (irand(0, 100) < skill->value * 10 && !Fading(self))
        assassinInitCloak(self);
    // Leaves by teleport on a 9 or 10, 2 times in 11, if a spot is found at the first try.
    if (may_teleport && irand(0, 10) > 8 && assassinCheckTeleport(self, TELE_AWAY))
        return;

    const bool running = PlayingAnim(self, ANIM_RUN);
    if (irand(0, 100) < c.frontflip) {
        SetAnim(self, ANIM_EVADE_FRONTFLIP);
    } else if (irand(0, 100) < c.backflip) {
        // A running assassin mostly keeps its forward motion: it goes backward one time in four
        // and flips ahead otherwise.
        if (!running || irand(0, 3) == 0)
            SetAnim(self, irand(0, 1) ? ANIM_BACKSPRING : ANIM_BACKFLIP);
        else
            SetAnim(self, ANIM_EVADE_FRONTFLIP);
    } else if (irand(0, 100) < c.duck) {
        // Staying down lasts longer on easy skill: with impact in 0.5 seconds, evasion is blocked
        // for 2.5 seconds at skill 0 and 0.5 at skill 2.
        EvadeTime(self) = level.time + when + 2 - skill->value;
        SetAnim(self, ANIM_CROUCH);
    } else if (irand(0, 100) < c.dodge_left) {
        SetAnim(self, ANIM_DODGE_LEFT);
    } else if (irand(0, 100) < c.dodge_right) {
        SetAnim(self, ANIM_DODGE_RIGHT);
    } else if (irand(0, 100) < c.jump) {
        SetAnim(self, !running || irand(0, 4) == 0 ? ANIM_EVADE_JUMP : ANIM_EVADE_FRONTFLIP);
    } else if (!may_teleport || !assassinCheckTeleport(self, TELE_AWAY)) {
        // Nothing was done, so the block set above is lifted and the next check may try again.
        EvadeTime(self) = 0;
    }
}

// ---------------------------------------------------------------------------
// Pain

void assassin_pain(edict_s *self, qmessage_s *msg)
{
    // A flinch would replace the teleport animation halfway through vanishing.
    if (PlayingAnim(self, ANIM_TELEPORT))
        return;
    auto [inflictor, attacker, forced, damage, hl] = M_ReadPain(msg);

    // An inflictor that is also the attacker means a blow struck directly, not by a projectile.
    // Such hits and the two named spells are answered with a teleport, and no pain is shown if one
    // starts.
    if ((inflictor == attacker || ClassIs(inflictor, {"Spell_RedRain", "Spell_Hellbolt"})) &&
        !(self->spawnflags & (ASF_NO_TELEPORT | ASF_FIXED)) && self->groundentity &&
        assassinChooseTeleportDestination(self, TELE_ANY, true, false))
        return;
    // The harder the hit for the health left, the surer the reaction: 20 damage at 80 health gets
    // through one time in four. Forced pain skips the roll.
    if (!forced && static_cast<float>(damage) < flrand(0, static_cast<float>(self->health)))
        return;

    self->monsterinfo.aiflags &= ~AIF_JUMPING;
    // A box top of 0 marks the crouch, which has to be undone before the standing pain animation.
    if (self->box_max[2] == 0)
        assassinUndoCrouched(self);
    PlaySlot(self, irand(0, 1) ? SND_PAIN2 : SND_PAIN1, CHAN_VOICE);
    // Comes after the sound, so the assassin cries out again without flinching again.
    if (!forced && level.time < self->pain_time)
        return;
    // The pause between flinches grows from 2 seconds at skill 0 to 5 at skill 3.
    self->pain_time = level.time + skill->value + 2;
    SetAnim(self, ANIM_PAIN2);
    // Pain breaks the cloak 10 times in 11 at skill 0 and 7 in 11 at skill 3, and it may not
    // return for 3 seconds.
    if (Cloaked(self) && irand(0, 10) > skill->value) {
        CloakTime(self) = level.time + 3;
        assassinInitDeCloak(self);
    }
}

void assassin_post_pain(edict_s *self)
{
    // While burn_time lies ahead it does not teleport but goes on with assassin_pause.
    if (level.time >= self->burn_time && assassinCheckTeleport(self, TELE_ANY))
        return;
    assassin_pause(self);
}

// ---------------------------------------------------------------------------
// Death

void assassin_death(edict_s *self, qmessage_s *)
{
    // A held assassin just plays a death animation here. The message handler and dead_state are
    // left for assassin_dead to set.
    if (self->monsterinfo.aiflags & AIF_HELD) {
        SetAnim(self, irand(0, 10) <= 4 ? ANIM_DEATHB : ANIM_DEATHA);
        return;
    }
    self->msgHandler = G_CB(DeadMsgHandler);
    // Lets the rest run once, so a second death message does not throw parts or play sounds again.
    if (self->dead_state == 2)
        return;
    self->bounced = nullptr;
    self->isBlocked = nullptr;
    self->dead_state = 2;
    // Has to come before the gib branch hides the knife nodes, as hidden knives are not dropped.
    assassin_dropweapon(self, BIT_LKNIFE | BIT_RKNIFE);

    const bool gib = self->health < GIB_HEALTH;
    if (gib) {
        PlaySlot(self, SND_GIB, CHAN_BODY);
        // 6 times in 11 the whole body becomes debris on the next frame. Otherwise the upper body
        // is hidden and the legs play out the death.
        if (irand(0, 10) <= 5) {
            self->think = G_CB(BecomeDebris);
            self->think_time = level.time + FRAMETIME;
            return;
        }
        for (int n : {NODE_TORSOFRONT, NODE_TORSOBACK, NODE_HEAD, NODE_LKNIFE, NODE_RKNIFE, NODE_R4ARM, NODE_L4ARM,
                      NODE_KNIFES, NODE_LUPPERARM, NODE_RUPPERARM})
            M_HideNode(self, n);
        SprayDebris(self, self->entstate.origin, 12);
    } else {
        PlaySlot(self, SND_DIE1, CHAN_VOICE);
        // Replaces the handler set above while an untorn body is still falling.
        self->msgHandler = G_CB(DyingMsgHandler);
    }
    SetAnim(self, gib && irand(0, 10) <= 4 ? ANIM_DEATHA : ANIM_DEATHB);

    // The thinking that cloaks and teleports stops here. The order matters: assassinInitDeCloak
    // below sets a new pre-think to fade the corpse back in, and clearing afterwards would leave
    // it cloaked.
    self->monsterinfo.pre_think_time = -1;
    self->monsterinfo.pre_think = nullptr;
    if (Cloaked(self))
        assassinInitDeCloak(self);
}

void assassin_dead(edict_s *self)
{
    self->msgHandler = G_CB(DeadMsgHandler);
    self->dead_state = 2;
    M_EndDeath(self);
}

// ---------------------------------------------------------------------------
// Dismemberment

void assassin_dismember(edict_s *self, int damage, int location)
{
    // The severing bit travels inside the location and must be taken off before the range check
    // and the comparisons below.
    const bool may_cut = location & HL_SEVERING;
    int        hl = location & ~HL_SEVERING;
    if (hl < hl_Head || hl > HL_LAST)
        return;
    if (self->health <= 0) {
        hl = assassin_convert_hitloc_dead(hl);
    } else {
        // The double throw gets two separate rolls at one in three, here and below. The second has
        // an effect only if the hit is still on the chest.
        if (PlayingAnim(self, ANIM_DAGGERL) || (PlayingAnim(self, ANIM_DAGGERB) && irand(0, 2) == 0))
            hl = ThrowingArm(hl);
        if (PlayingAnim(self, ANIM_DAGGERR) || PlayingAnim(self, ANIM_DAGGERC) ||
            (PlayingAnim(self, ANIM_DAGGERB) && irand(0, 2) == 0))
            hl = ThrowingArm(hl);
        // With the arm gone, a blow to that side reaches the head.
        if ((hl == hl_ArmUpperLeft && !M_NodeShown(self, NODE_LUPPERARM)) ||
            (hl == hl_ArmUpperRight && !M_NodeShown(self, NODE_RUPPERARM)))
            hl = hl_Head;
        if ((hl == hl_TorsoFront || hl == hl_TorsoBack) && !M_NodeShown(self, NODE_LUPPERARM) &&
            !M_NodeShown(self, NODE_RUPPERARM) && irand(0, 10) <= 3)
            hl = hl_Head;
    }

    bool handled = false;
    for (const limbcut_s &c : Cuts) {
        if (c.location != hl)
            continue;
        // Set even if the part is already gone, so a blow to a missing limb does not go on to
        // shake a dagger loose.
        handled = true;
        if (!M_NodeShown(self, c.node))
            break;
        // A damaged part marked heavy takes half again, cut to a whole number: 25 becomes 37.
        const int blow = c.heavy && M_NodeDamaged(self, c.node) ? static_cast<int>(damage * 1.5f) : damage;
        // The less health is left, the likelier the cut. A corpse's roll is not above 0, so a
        // severing blow with damage goes through. A blow that does not cut weakens the part for
        // the next one.
        if (may_cut && flrand(0, static_cast<float>(self->health)) < blow * c.factor)
            CutOff(self, c, blow);
        else
            M_MarkNodeDamaged(self, c.node);
        break;
    }
    if (!handled && hl >= hl_LegUpperLeft && hl <= hl_LegLowerRight) {
        Leg(self, hl, damage);
        handled = true;
    }
    // Elsewhere a heavy blow shakes a dagger loose; which one goes by the
    // damage's own dagger bits, as only those name daggers.
    if (!handled && flrand(0, static_cast<float>(self->health)) < damage * 0.25f)
        assassin_dropweapon(self, damage & (BIT_LKNIFE | BIT_RKNIFE));

    // Without forearms it can neither throw nor slash, so it turns coward. Testing the forearms is
    // enough, since losing an upper arm or the torso takes them too.
    if (!M_NodeShown(self, NODE_R4ARM) && !M_NodeShown(self, NODE_L4ARM))
        self->monsterinfo.aiflags |= AIF_NOMISSILE | AIF_NOMELEE | AIF_COWARD;
}

void assassin_dead_pain(edict_s *self, qmessage_s *msg)
{
    // A gibbed body has nothing left to cut.
    if (self->server_flags & SVF_GIBBED)
        return;
    int damage = 0, location = 0;
    // Both values have to be read; with fewer, the location would be unknown and nothing is cut.
    if (ParseMsgParms(msg, "ii", &damage, &location) == 2)
        assassin_dismember(self, damage, location);
}

// Drops the daggers named in the mask that are still held. Hiding each node after its drop makes
// repeated calls harmless, which matters because cutting and death both call this.
void assassin_dropweapon(edict_s *self, int mask)
{
    vec3_t right;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    if ((mask & BIT_LKNIFE) && M_NodeShown(self, NODE_LKNIFE)) {
        vec3_t offset;
        // Minus 12 along the right vector is the left hand; the right hand below uses plus 12.
        VectorScale(right, -12, offset);
        ThrowWeapon(self, offset, BIT_LKNIFE, 0, 0);
        M_HideNode(self, NODE_LKNIFE);
    }
    if ((mask & BIT_RKNIFE) && M_NodeShown(self, NODE_RKNIFE)) {
        vec3_t offset;
        VectorScale(right, 12, offset);
        ThrowWeapon(self, offset, BIT_RKNIFE, 0, 0);
        M_HideNode(self, NODE_RKNIFE);
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(m_assassin_wounds, G_CALLBACK(assassin_evade), G_CALLBACK(assassin_pain), G_CALLBACK(assassin_post_pain),
            G_CALLBACK(assassin_death), G_CALLBACK(assassin_dead), G_CALLBACK(assassin_dismember),
            G_CALLBACK(assassin_dead_pain));

}  // namespace assassin
