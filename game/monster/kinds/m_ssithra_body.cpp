// What happens to the plague ssithra when it is hurt: pain, the cutting off
// of its head, arms, legs and upper body by hit location, the split of one
// cut through the middle into a sliding upper half and a collapsing lower
// half, the headless run that shoots blindly, and its deaths on land and in
// water. The two halves of a split hold each other by a checked handle, the
// other's entity and the spawn time it had, so neither acts on a freed or
// reused slot.
#include "m_ssithra_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

namespace ssithra {

namespace {

// Turns damage into animation, lost mesh nodes and changed behaviour. The pain and death handlers
// pick a sequence, while ssithra_dismember routes a hit location to the helper that marks, throws
// or hides the nodes there. ssithraCollapse and ssithraKillSelf kill the body through ordinary
// damage from 1 health, then write one of the two marker healths below, which ssithra_death
// compares to choose the matching fall. A split freezes the lower half until the upper half has
// settled or gone, and then Resume starts its collapse.
constexpr int         HEALTH_AFTER_HEADLESS = -33, HEALTH_AFTER_SLICED = -69;
constexpr float       HALF_SLIDE_SPEED = 100, HALF_SINK_STEP = 6;
// A think time so far ahead that it does not come due in play; Resume ends the freeze by setting
// think_time back to the present.
constexpr float       FROZEN = 1e9f;
constexpr const char *UPPER_HALF_CLASS = "ssithra_upper_half";  // the lower half waits for the upper to slide off

// The other half of a split, or null once it has been freed or its slot
// handed to something else.
edict_s *OtherHalf(edict_s *link, float stamp)
{
    // The stored pointer alone proves nothing, since a slot can be reused by a new entity. The new
    // one has another spawn_time, so the exact comparison with the copy taken at the split rejects
    // it.
    return link && link->in_use && link->spawn_time == stamp ? link : nullptr;
}

// Hurts the ssithra in its own name, at a point height units above its origin. Each caller sets
// health to 1 beforehand so that the 10 points are more than it has left.
void SelfDamage(edict_s *self, float height)
{
    vec3_t at;
    VectorCopy(self->entstate.origin, at);
    at[2] += height;
    T_Damage(self, self, self, vec3_origin, at, vec3_origin, 10, 20, 0, MOD_CREATURE);
}

void Spray(edict_s *self, const vec3_t offset, int count)
{
    vec3_t at;
    VectorAdd(self->entstate.origin, offset, at);
    SprayDebris(self, at, count);
}

// A lying body is struck in different places from a standing one, so a hit location is remapped by
// how it fell. After ANIM_DEATH_A1 a head hit counts as the front of the torso, a front hit as a
// random upper leg and a back hit as the head. After other deaths front and back change roles. The
// remaining locations go to the common M_DeadBodyLocation.
int ssithra_convert_hitloc_dead(edict_s *self, int hitloc)
{
    const bool front = self->anim_id == ANIM_DEATH_A1;
    auto       leg = [] { return irand(0, 1) == 1 ? hl_LegUpperLeft : hl_LegUpperRight; };
    switch (hitloc) {
    case hl_Head:
        return front ? hl_TorsoFront : hl_TorsoBack;
    case hl_TorsoFront:
        return front ? leg() : hl_Head;
    case hl_TorsoBack:
        return front ? hl_Head : leg();
    default:
        return M_DeadBodyLocation(hitloc);
    }
}

void ssithraSlideFall(edict_s *self);

// The lower half plays its collapse once the upper half is off.
void Resume(edict_s *lower)
{
    // The watch must end here, or ssithraWaitForUpper would go on running and restart the collapse
    // each time it found the upper half gone.
    lower->monsterinfo.post_think = nullptr;
    lower->monsterinfo.post_think_time = -1;
    SetAnim(lower, ANIM_SLICED);
    lower->msgHandler = G_CB(DyingMsgHandler);
    // Undoes FROZEN, so the animation just chosen starts to play.
    lower->think_time = level.time;
}

// Runs once, a second after the split: it pushes the upper half to its right and hands over to
// ssithraSlideFall for the following frames.
void ssithraSlideOff(edict_s *self)
{
    vec3_t right;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    VectorScale(right, HALF_SLIDE_SPEED, self->velocity);
    self->think = G_CB(ssithraSlideFall);
    self->think_time = level.time + FRAMETIME;
}

// The upper half sinks to the ground as it slides, then lies as a corpse.
void ssithraSlideFall(edict_s *self)
{
    if (self->box_min[2] < 0) {
        // Raises the bottom of the box by 6 a frame and stops exactly at 0. From -10 it goes to -4
        // and then to 0, because -4 is nearer than one whole step. The entity is linked again
        // since its box has changed.
        self->box_min[2] = self->box_min[2] > -HALF_SINK_STEP ? 0 : self->box_min[2] + HALF_SINK_STEP;
        gi.linkentity(self);
        self->think_time = level.time + FRAMETIME;
        return;
    }
    // The split gave it a friction of 0.1 so that it would slide; full friction now brings it to
    // rest.
    self->friction = 1;
    self->think = nullptr;
    self->think_time = -1;
    // The lower half may have been destroyed during the slide, so the link is checked before it is
    // woken.
    if (edict_s *lower = OtherHalf(self->owner, self->caster_spawn_time))
        Resume(lower);
    // Settled like any creature's body, it fades in time.
    self->monsterinfo.death_height = (self->box_max[2] - self->box_min[2]) * 0.5f;
    // Called last because the death height must be set first: with the bottom at 0 and the top at
    // 16 it is 8.
    MG_PostDeathThink(self);
}

// The frozen lower half looks after its upper half: when that went before
// settling, nothing else would wake it.
void ssithraWaitForUpper(edict_s *self)
{
    if (!OtherHalf(self->monsterinfo.misc_entity, self->monsterinfo.misc_float)) {
        Resume(self);
        return;
    }
    // Look again in half a second. This check runs from post_think, so it goes on while the
    // ordinary think is frozen.
    self->monsterinfo.post_think_time = level.time + 0.5f;
}

// Makes a second entity for the upper body and shares the mesh nodes out between the two. The mask
// holds the nodes CutMiddle has just taken off, and these go to the upper half; the original
// entity stays as the lower half.
void ssithraSplit(edict_s *self, int mask)
{
    vec3_t right, up, from, to, dir;
    AngleVectors(self->entstate.angles, nullptr, right, up);
    // The cut runs slantwise across the body, from 10 right and 6 up to 10 left and 6 down. Blood
    // is thrown along that line at speed 40 and debris comes out at its lower end.
    VectorMA(self->entstate.origin, 10, right, from);
    VectorMA(from, 6, up, from);
    VectorMA(self->entstate.origin, -10, right, to);
    VectorMA(to, -6, up, to);
    VectorSubtract(to, from, dir);
    VectorNormalize(dir);
    VectorScale(dir, 40, dir);
    gi.CreateEffect(self, FX_BLOOD, 0, from, "ub", dir, 20);
    SprayDebris(self, to, 6);

    edict_s *upper = G_Spawn();
    upper->classname = const_cast<char *>(UPPER_HALF_CLASS);
    upper->think = G_CB(ssithraSlideOff);
    // The upper half rests in place for one second before it slides off.
    upper->think_time = level.time + 1;
    upper->server_flags |= SVF_MONSTER | SVF_DEADMONSTER;
    upper->entstate.render_flags |= RF_MONSTER;
    upper->entstate.effect_flags |= EF_CREATURE;
    upper->takedamage = 2;
    upper->health = upper->health_max = 25;
    upper->clip_mask = MASK_MONSTERSOLID;
    upper->monsterinfo.thinkinc = 0.099f;
    upper->friction = 0.1f;
    upper->entstate.skinnum = self->entstate.skinnum;
    upper->entstate.scale = self->entstate.scale;
    upper->dead_state = 2;
    // Keeps the upper half in the pose copied below, with no next frame to advance to.
    upper->monsterinfo.nextframeindex = -1;
    VectorCopy(self->entstate.origin, upper->entstate.origin);
    upper->entstate.origin[2] += 10;
    VectorCopy(self->entstate.prev_origin, upper->entstate.prev_origin);
    VectorCopy(self->entstate.angles, upper->entstate.angles);
    // It takes the pose of the moment of the cut; frame 0 is replaced by 348.
    upper->entstate.frame = self->entstate.frame ? self->entstate.frame : 348;
    upper->materialtype = MAT_FLESH;
    upper->mass = self->mass = 300;
    upper->movetype = PHYSICSTYPE_STEP;
    upper->solid = SOLID_BBOX;
    // The bottom of the box starts level with that of the standing body; ssithraSlideFall raises
    // it later. The top is 16, as the legs are no longer beneath it in the mesh.
    VectorSet(upper->box_min, -16, -16, self->box_min[2]);
    VectorSet(upper->box_max, 16, 16, 16);
    upper->entstate.modelindex = self->entstate.modelindex;
    upper->monsterinfo.rival_classname = const_cast<char *>("obj_barrel");
    // The link back to the lower half: the entity together with its spawn time, as OtherHalf
    // expects them. ssithraSlideFall reads this pair.
    upper->owner = self;
    upper->caster_spawn_time = self->spawn_time;

    self->box_max[2] = 0;
    VectorClear(self->added_velocity);
    VectorClear(self->velocity);
    // The lower half stands still from here on. The forward link and the half-second watch set
    // below make sure that it wakes even if the upper half is freed before it settles.
    self->think_time = FROZEN;
    self->monsterinfo.misc_entity = upper;
    self->monsterinfo.misc_float = upper->spawn_time;
    self->monsterinfo.post_think = G_CB(ssithraWaitForUpper);
    self->monsterinfo.post_think_time = level.time + 0.5f;

    // Each node from 1 up ends on one half: those in the mask are copied with their state, shown
    // above and hidden below, and the others are hidden above. Node 0 is left alone on both.
    for (int node = 1; node < MAX_MESH_NODES; node++) {
        if (mask & M_NodeBit(node)) {
            upper->entstate.mesh_nodes[node] = self->entstate.mesh_nodes[node];
            M_ShowNode(upper, node);
            M_HideNode(self, node);
        } else {
            M_HideNode(upper, node);
        }
    }
    // The caps close the two cut faces. They are shown after the loop so that its hiding cannot
    // undo them.
    M_ShowNode(upper, NODE_UPPER_CAP);
    M_ShowNode(self, NODE_LOWER_CAP);
    M_HideNode(self, NODE_CREST4);
    gi.linkentity(upper);
    gi.linkentity(self);
}

// The left and right arms: which node, and which side it is thrown from.
struct arm_s {
    int   node;
    float side;
};

// Severs an arm or just marks it damaged. An earlier wound raises damage by half, and the arm
// comes off if three quarters of the damage beats a random draw up to the current health. At 100
// health, 40 damage counts as 30, about a 30 percent chance; on a damaged arm it is 60, counted as
// 45. Without a severing hit the arm is marked at most.
void CutArm(edict_s *self, const arm_s &arm, int damage, bool sever, int *mask)
{
    if (!M_NodeShown(self, arm.node))
        return;
    if (M_NodeDamaged(self, arm.node))
        damage = static_cast<int>(damage * 1.5f);
    if (!sever || damage * 0.75f <= flrand(0, static_cast<float>(self->health))) {
        M_MarkNodeDamaged(self, arm.node);
        return;
    }
    M_ThrowNode(self, arm.node, *mask);
    vec3_t offset;
    M_LimbSpot(self, arm.side, offset);
    ThrowBodyPart(self, offset, M_NodeBit(arm.node), damage, 0);
}

void CutHead(edict_s *self, int damage, bool sever, int *mask)
{
    if (!M_NodeShown(self, NODE_HEAD))
        return;
    // As with the arms, a second wound to the same part weighs half as much again.
    if (M_NodeDamaged(self, NODE_HEAD))
        damage = static_cast<int>(damage * 1.5f);
    const vec3_t offset = {0, 0, 18};
    if (sever && damage * 0.3f > flrand(0, static_cast<float>(self->health))) {
        // Takes the head and its crests together, so the node numbers from NODE_HEAD to
        // NODE_CREST4 must stay consecutive. The stump is shown once they are gone.
        for (int node = NODE_HEAD; node <= NODE_CREST4; node++)
            M_ThrowNode(self, node, *mask);
        M_ShowNode(self, NODE_NECK_STUMP);
        ThrowBodyPart(self, offset, *mask, damage, 0);
        Spray(self, offset, 8);
        // A body already dead is not killed again.
        if (self->health <= 0)
            return;
        // A draw of 0, 1 or 2 lets it run on headless, provided it still has the bow arm to shoot
        // with. Otherwise it is killed on the spot by its own damage.
        if (irand(0, 10) < 3 && M_NodeShown(self, NODE_RIGHT_ARM)) {
            SetAnim(self, ANIM_HEADLESS);
            self->msgHandler = G_CB(DyingMsgHandler);
        } else {
            self->health = 1;
            SelfDamage(self, 18);
        }
        return;
    }
    M_MarkNodeDamaged(self, NODE_HEAD);
    // A hit that left the head on may still knock off crests. At 100 health the draw goes up to
    // 25, so 10 damage passes about 40 percent of the time; each crest then has its own chance.
    if (damage <= flrand(0, static_cast<float>(self->health / 4)))
        return;
    for (int node : {NODE_CREST1, NODE_CREST3, NODE_CREST4, NODE_CREST2})
        if (irand(0, 10) < 3 && M_ThrowNode(self, node, *mask))
            ThrowBodyPart(self, offset, *mask, damage, 0);
}

void CutMiddle(edict_s *self, int damage, bool sever, int *mask)
{
    if (!M_NodeShown(self, NODE_UPPER_TORSO))
        return;
    if (M_NodeDamaged(self, NODE_UPPER_TORSO))
        damage = static_cast<int>(damage * 1.5f);
    if (!sever || damage * 0.3f <= flrand(0, static_cast<float>(self->health))) {
        M_MarkNodeDamaged(self, NODE_UPPER_TORSO);
        return;
    }
    const vec3_t offset = {0, 0, 12};
    // Both caps are shown before the nodes are taken, so the upper cap is there to leave with the
    // rest of the upper body while the lower one stays to cover the cut.
    M_ShowNode(self, NODE_LOWER_CAP);
    M_ShowNode(self, NODE_UPPER_CAP);
    for (int node : {NODE_UPPER_TORSO, NODE_UPPER_CAP, NODE_NECK_STUMP, NODE_LEFT_ARM, NODE_RIGHT_ARM, NODE_HEAD,
                     NODE_CREST1, NODE_CREST2, NODE_CREST3, NODE_CREST4})
        M_ThrowNode(self, node, *mask);
    // A dead body throws its upper half as one part and collapses at once. A living one does so on
    // a draw above 2, and on 0, 1 or 2 it is split into two entities instead.
    if (self->health <= 0 || irand(0, 10) > 2) {
        ThrowBodyPart(self, offset, *mask, damage, 1);
        Spray(self, offset, 12);
        SetAnim(self, ANIM_SLICED);
    } else {
        ssithraSplit(self, *mask);
    }
    // Either way it is dying now; after a split the collapse itself waits for Resume.
    self->msgHandler = G_CB(DyingMsgHandler);
}

}  // namespace

// ---------------------------------------------------------------------------
// Pain

void ssithra_pain(edict_s *self, qmessage_s *msg)
{
    const bool forced = M_ReadPain(msg).forced;
    if (self->dead_state == 2 || self->health <= 0)
        return;
    if (!forced) {
        // A pain_time of 0 lets the pain through without a draw. Otherwise it needs a draw above 4
        // and ground underfoot, and in both cases the time set by the last pain must have come.
        // Forced pain skips all of this.
        const bool may = self->pain_time == 0 || (irand(0, 10) > 4 && self->groundentity);
        if (!may || !LevelTimeReached(self->pain_time))
            return;
    }
    // Pain may strike while it ducks, so the full box and eye height are restored before the
    // crouch is broken off.
    ssithraUnCrouch(self);
    self->pain_time = level.time + 2;
    Sound(self, irand(0, 10) >= 5 ? SND_PAIN2 : SND_PAIN1, CHAN_VOICE);
    if (!ssithraCheckInWater(self))
        SetAnim(self, ANIM_PAIN_A1);
    else
        SetAnim(self, self->anim_id == ANIM_SWIMFORWARD1 ? ANIM_WATER_PAIN_B1 : ANIM_WATER_PAIN_A1);
}

void ssithra_pain_react(edict_s *self)
{
    edict_s *enemy = self->enemy;
    // Goes on with the fight if the enemy is still alive and can be hurt; otherwise the enemy is
    // dropped before standing, so that no stale target is kept.
    if (enemy && enemy != self && enemy->health > 0 && enemy->takedamage) {
        ssithra_decide_gallop(self);
        return;
    }
    self->enemy = nullptr;
    ssithra_decide_stand(self);
}

// ---------------------------------------------------------------------------
// Dismemberment

void ssithra_dismember(edict_s *self, int damage, int hitloc)
{
    // The severing flag travels in the same integer as the location, so it is read first and then
    // stripped, before any comparison with a location.
    const bool sever = hitloc & HL_SEVERING;
    hitloc &= ~HL_SEVERING;
    if (hitloc < hl_Head || hitloc > hl_LegLowerRight)
        return;  // 12 to 17 name no part of it

    const bool torso = hitloc == hl_TorsoFront || hitloc == hl_TorsoBack;
    if (self->health < 1) {
        hitloc = ssithra_convert_hitloc_dead(self, hitloc);
    } else {
        const int  anim = self->anim_id;
        const bool shooting = anim == ANIM_DUCKSHOOT1 || anim == ANIM_SHOOT1 || anim == ANIM_WATER_SHOOT1 ||
                              anim == ANIM_HEADLESS || anim == ANIM_HEADLESSLOOP;
        const bool swiping = anim == ANIM_MELEE1 || anim == ANIM_MELEEST;
        // The arm in use is held before the chest, so a draw of 0 to 3 moves a front hit to it:
        // the bow arm when shooting, the claw arm when swiping.
        if (hitloc == hl_TorsoFront && (shooting || swiping) && irand(0, 10) < 4)
            hitloc = shooting ? hl_ArmLowerRight : hl_ArmLowerLeft;
        const bool left_gone = !M_NodeShown(self, NODE_LEFT_ARM), right_gone = !M_NodeShown(self, NODE_RIGHT_ARM);
        // A hit on a missing upper arm, or on the torso with both arms gone, may count as a head
        // hit instead. The torso flag was taken before the redirection above, so it still speaks
        // of the place first struck.
        if (((hitloc == hl_ArmUpperLeft && left_gone) || (hitloc == hl_ArmUpperRight && right_gone) ||
             (torso && left_gone && right_gone)) &&
            irand(0, 10) < 4)
            hitloc = hl_Head;
    }

    int mask = 0;
    switch (hitloc) {
    case hl_Head:
        CutHead(self, damage, sever, &mask);
        break;
    case hl_TorsoFront:
    case hl_TorsoBack:
        CutMiddle(self, damage, sever, &mask);
        break;
    case hl_ArmUpperLeft:
    case hl_ArmLowerLeft:
        CutArm(self, {NODE_LEFT_ARM, -10}, damage, sever, &mask);
        break;
    case hl_ArmUpperRight:
    case hl_ArmLowerRight:
        CutArm(self, {NODE_RIGHT_ARM, 10}, damage, sever, &mask);
        break;
    default: {
        const int node = hitloc <= hl_LegLowerLeft ? NODE_LEG_LEFT : NODE_LEG_RIGHT;
        // Legs are marked on a living body but not cut off; they come away from a dead one.
        if (self->health > 0) {
            if (!M_NodeDamaged(self, node))
                M_MarkNodeDamaged(self, node);
        } else if (M_ThrowNode(self, node, mask)) {
            vec3_t offset;
            M_LimbSpot(self, -10, offset);
            ThrowBodyPart(self, offset, M_NodeBit(node), damage, 0);
        }
        break;
    }
    }
    // Something came off, so the next pain is taken without waiting out pain_time.
    if (mask)
        self->pain_time = 0;

    monsterinfo_s &mi = self->monsterinfo;
    // Behaviour follows the arms still shown after the cut. Without the left it has no claw and
    // gives up melee, without the right it has no bow and gives up missiles, and without either it
    // turns coward. Losing the bow also frees a fixed one to move.
    const bool     left = M_NodeShown(self, NODE_LEFT_ARM), right = M_NodeShown(self, NODE_RIGHT_ARM);
    if (!left && right) {
        mi.aiflags |= AIF_NOMELEE;
        mi.ai_mood_flags &= ~MOODF_AMBUSH;
    } else if (!right && left) {
        mi.aiflags |= AIF_NOMISSILE;
        mi.ai_mood_flags &= ~MOODF_AMBUSH;
        self->spawnflags &= ~SSF_FIXED;
    } else if (!right && !left) {
        mi.aiflags |= AIF_COWARD;
        mi.ai_mood_flags &= ~MOODF_AMBUSH;
        self->spawnflags &= ~SSF_FIXED;
    }
}

void ssithra_dead_pain(edict_s *self, qmessage_s *msg)
{
    // A corpse answers pain just by losing parts, and then only when the message carries
    // parameters and the body is not already gibbed.
    if (msg && msg->format[0] && !(self->server_flags & SVF_GIBBED))
        MG_parse_dismember_msg(self, msg);
}

// ---------------------------------------------------------------------------
// Deaths

void ssithraCollapse(edict_s *self)
{
    // A draw of 0 to 4 keeps the headless body going for another loop; any other ends it.
    if (irand(0, 10) < 5) {
        SetAnim(self, ANIM_HEADLESSLOOP);
        self->msgHandler = G_CB(DyingMsgHandler);
        return;
    }
    // It must count as a living creature with the ordinary handler again for the blow to kill it.
    // The marker health is written after the damage, which would otherwise change it, and leads
    // ssithra_death to ANIM_DEATH_C.
    self->server_flags &= ~SVF_DEADMONSTER;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->health = 1;
    SelfDamage(self, 0.75f * self->box_max[2]);
    self->health = HEALTH_AFTER_HEADLESS;
}

namespace {

// The lying corpse of a ssithra cut through the middle.
void LieSliced(edict_s *self)
{
    self->dead_state = 2;
    gi.linkentity(self);
    self->entity_flags |= FL_CORPSE;
    self->msgHandler = G_CB(DeadMsgHandler);
    self->server_flags |= SVF_DEADMONSTER;
    SetAnim(self, ANIM_DEAD_B);
}

}  // namespace

void ssithraKillSelf(edict_s *self)
{
    // A body cut through while it fell is dead already: a second kill would
    // count it and reward its killer twice.
    if (self->health <= 0 && self->dead_state == 2) {
        self->health = HEALTH_AFTER_SLICED;
        LieSliced(self);
        return;
    }
    self->msgHandler = G_CB(DefaultMsgHandler);
    // ssithra_death returns early on a dead_state of 2, so this is cleared to let the kill run its
    // course. The marker written last makes it end in LieSliced.
    self->dead_state = 0;
    self->server_flags &= ~SVF_DEADMONSTER;
    self->health = 1;
    SelfDamage(self, 12);
    self->health = HEALTH_AFTER_SLICED;
}

void ssithra_death(edict_s *self, qmessage_s *)
{
    // While held it just cries out and plays a fall; dead_state and the handler are left as they
    // are.
    if (self->monsterinfo.aiflags & AIF_HELD) {
        Sound(self, SND_DIE, CHAN_BODY);
        SetAnim(self, irand(0, 10) > 4 ? ANIM_DEATH_A1 : ANIM_DEATH_B1);
        return;
    }
    self->msgHandler = G_CB(DyingMsgHandler);
    // The death is entered once; later messages stop here.
    if (self->dead_state == 2)
        return;
    self->dead_state = 2;

    // Past -79 the body bursts: one to three parts fly off at random locations from 1 to 11 and
    // the rest becomes debris next frame. The marker healths -33 and -69 must stay above this
    // limit, or they would be taken for a gib.
    if (self->health < -79) {
        for (int i = irand(1, 3); i > 0; i--) {
            const int damage = static_cast<int>(flrand(80, 160));  // drawn before the part
            ssithra_dismember(self, damage, irand(1, 11) | HL_SEVERING);
        }
        Sound(self, SND_GIB, CHAN_BODY);
        self->think = G_CB(BecomeDebris);
        self->think_time = level.time + FRAMETIME;
        return;
    }
    ssithraUnCrouch(self);
    // Water is tested first, so a body in water floats up whichever marker it carries.
    if (ssithraCheckInWater(self)) {
        SetAnim(self, ANIM_WATER_DEATH1);
    } else if (self->health == HEALTH_AFTER_SLICED) {
        LieSliced(self);
    } else if (self->health == HEALTH_AFTER_HEADLESS) {
        SetAnim(self, ANIM_DEATH_C);
    } else {
        // ANIM_DEATH_A1 needs both a draw above 3 and health below -9. The choice matters later,
        // as ssithra_convert_hitloc_dead reads it to tell how the corpse lies.
        SetAnim(self, irand(0, 10) > 3 && self->health < -9 ? ANIM_DEATH_A1 : ANIM_DEATH_B1);
    }
}

void ssithra_dead(edict_s *self)
{
    self->msgHandler = G_CB(DeadMsgHandler);
    self->dead_state = 2;
    self->server_flags |= SVF_DEADMONSTER;
    self->entity_flags |= FL_CORPSE;
    M_EndDeath(self);
}

// Hands the body to fish_deadfloat from the next frame on instead of ending through M_EndDeath as
// on land; it can still be damaged.
void ssithraWaterDead(edict_s *self)
{
    self->dead_state = 2;
    self->takedamage = 1;
    self->think = G_CB(fish_deadfloat);
    self->think_time = level.time + FRAMETIME;
    gi.linkentity(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_ssithra_body, G_CALLBACK(ssithraSlideOff), G_CALLBACK(ssithraSlideFall), G_CALLBACK(ssithraWaitForUpper),
            G_CALLBACK(ssithra_pain_react), G_CALLBACK(ssithraCollapse), G_CALLBACK(ssithraKillSelf),
            G_CALLBACK(ssithra_dead), G_CALLBACK(ssithraWaterDead), G_CALLBACK(ssithra_dismember));

}  // namespace ssithra
