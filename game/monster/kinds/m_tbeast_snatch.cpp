// The trial beast's own mechanics. Its body is a trigger, so nothing stops
// against it: the contact pass here steps on what is underfoot, rams what is
// in its path and throws off riders. It snatches a victim in its jaws,
// shakes it, throws it up and gores it as it falls; the victim is held by a
// checked handle and let go whatever ends the hold. Also the tilt to the
// ground, its ground and jump tests and the weapons' line test.
#include "m_tbeast_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace tbeast {

namespace {

constexpr float    METER_SCALE = 3500;  // the meter's width in health points
// The size of the array of pointers that tbeast_fake_touch keeps on the stack, and the most
// entities one contact pass can look at.
constexpr int      MAX_CONTACTS = 1024;
constexpr int      INSECT_BLOOD = FXF_OPTION3;
constexpr int      INSECT_GORE = FXF_OPTION2 | FXF_OPTION3;
// The flag sits above the low byte because misc_state holds the old movetype in that byte;
// ReleaseVictim masks with 0xff to get it back.
constexpr unsigned HELD_FLEW = 0x100;  // misc_state: the victim flew before the hold
constexpr int      MASK_BODY = MASK_MONSTERSOLID;
constexpr float    NEXT_FRAME = FRAMETIME / 2;  // a post-think runs once its time has passed: again next frame

// The box for sweeps along the body, 100 units square and 131 high. It stands apart from the
// entity's own box, whose bottom FitBoxToTilt moves.
const vec3_t body_mins = {-50, -50, -61}, body_maxs = {50, 50, 70};

// The result is from -180 to 180, with both ends possible. After fmod the value is less than a
// full turn from zero, so one correction is enough: 270 becomes -90 and -190 becomes 170.
float Wrap180(float a)
{
    a = std::fmod(a, 360.0f);
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    return a;
}

// A player's movement state has its own copy of origin and velocity, so code that moves or pushes
// an entity calls this afterwards; otherwise the two would disagree. It does nothing for an entity
// without a client, which lets callers pass whatever they hit.
void PlayerFollowsEntity(edict_s *player)
{
    if (!player->client)
        return;
    VectorCopy(player->entstate.origin, player->client->playerinfo.origin);
    VectorCopy(player->velocity, player->client->playerinfo.velocity);
}

// Looks at the phase alone and not at the handle, so the callers that go on to use the victim ask
// Victim as well.
bool InJaws(const edict_s *self) { return self->monsterinfo.misc_phase == HOLD_JAWS; }

// The animations that make sense only while a snatch is under way. tbeast_loaded uses the list to
// tell whether a loaded beast has to be taken out of one. The last test needs the ids of the three
// held bites to be consecutive.
bool HoldMove(int anim)
{
    return anim == ANIM_SNATCH || anim == ANIM_READY_CATCH || anim == ANIM_CATCH || anim == ANIM_GINAIR ||
           anim == ANIM_GLAND || (anim >= ANIM_BITEUP_SFIN && anim <= ANIM_BITEUP2_SFIN);
}

void Hold(edict_s *self, edict_s *victim)
{
    monsterinfo_s &mi = self->monsterinfo;
    // The spawn time goes with the pointer so that Victim can tell when the slot has been given to
    // another entity.
    mi.misc_entity = victim;
    mi.misc_timer = victim->spawn_time;
    // This has to come before the flag and the movetype are overwritten below, as ReleaseVictim
    // restores both from it. A walking victim that did not fly leaves the bare movetype; one that
    // flew has 0x100 added.
    mi.misc_state = victim->movetype | ((victim->entity_flags & FL_FLY) ? HELD_FLEW : 0);
    mi.misc_phase = HOLD_JAWS;
    // Flying with no speed keeps the victim where tbeast_toy_ofs puts it, without gravity pulling
    // it out of the jaws between frames.
    victim->entity_flags |= FL_FLY;
    victim->movetype = PHYSICSTYPE_FLY;
    VectorClear(victim->velocity);
    VectorClear(victim->angle_velocity);
    if (victim->client) {
        // The player's own think is put off by ten seconds; ReleaseVictim sets it back to the
        // present. Monsters are marked with AIF_HELD for the same span.
        victim->think_time = level.time + 10;
        PlayerFollowsEntity(victim);
    } else {
        victim->monsterinfo.aiflags |= AIF_HELD;
    }
}

// Exact equality is meant: a beast that has moved by the least bit sideways counts as moved, one
// that only rose or fell does not.
bool SameHorizontalSpot(const vec3_t a, const vec3_t b) { return a[0] == b[0] && a[1] == b[1]; }

float HorizontalDistance(const vec3_t a, const vec3_t b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// ---------------------------------------------------------------------------
// Contact

bool boxes_overlap(const vec3_t mins1, const vec3_t maxs1, const vec3_t mins2, const vec3_t maxs2)
{
    // The comparisons are strict, so boxes that just touch count as overlapping.
    for (int i = 0; i < 3; i++)
        if (mins1[i] > maxs2[i] || mins2[i] > maxs1[i])
            return false;
    return true;
}

bool Moving(const edict_s *self) { return self->velocity[0] || self->velocity[1] || self->velocity[2]; }

bool IsPillar(const edict_s *e) { return e->targetname && !strcmp(e->targetname, "pillar"); }

// The pillar count: from the second seen, nothing can touch the beast.
void CountPillar(edict_s *self)
{
    // The first pillar brings the count to 1 and changes nothing; at 2 the beast is neither solid
    // nor open to damage.
    if (++self->monsterinfo.misc_value >= 2) {
        self->solid = SOLID_NOT;
        self->takedamage = 0;
    }
}

// Does to one entity what a solid body would have done by running into it: lifts a rider onto the
// back, pushes what can move, brings pillars down, calls the entity's callbacks and deals the
// damage. `crush` is set for contacts under a foot. SVF_RAMMED keeps an entity from being hit
// twice in one pass, and `marked` lists those to clear afterwards.
void tbeast_fake_impact(edict_s *self, trace_s *trace, bool crush, std::vector<edict_s *> &marked)
{
    edict_s *e = trace->ent;
    // The world, the victim in the jaws, doors and things that cannot move by their movetype are
    // left out, along with what this pass has already rammed.
    if (!e || e == g_edicts || !e->in_use || (e->server_flags & SVF_RAMMED) || e == self->monsterinfo.misc_entity ||
        e->class_id == CID_FUNC_DOOR || e->class_id == CID_TCHECKRIK || e->movetype == PHYSICSTYPE_NONE)
        return;
    const bool player = e->client != nullptr;

    bool standing = false;
    // An origin higher than ten units below the beast's top means the entity is on the back and
    // not in the way. It is set down there and spared both the push and the damage.
    if ((player || (e->server_flags & SVF_MONSTER)) && e->entstate.origin[2] > self->abs_max[2] - 10) {
        e->entstate.origin[2] = self->abs_max[2] - e->box_min[2];  // its feet on the back
        e->velocity[2] = 0;
        e->groundentity = self;
        e->ground_link_count = self->link_count;
        PlayerFollowsEntity(e);
        gi.linkentity(e);
        standing = true;
    }

    // The push starts from the bottom of the beast's box, so it points outward and mostly somewhat
    // up, away from the feet.
    vec3_t push = {self->entstate.origin[0], self->entstate.origin[1], self->abs_min[2]};
    VectorSubtract(e->entstate.origin, push, push);
    VectorNormalize(push);

    const bool moving = Moving(self);
    // What can be neither moved nor hurt is scenery, and just a pillar matters: the beast must be
    // moving, facing it, and have met it within the first 70 percent of the sweep.
    if (!movable(e) && !e->takedamage) {
        if (moving && trace->fraction < 0.7f && infront(self, e) && IsPillar(e)) {
            if (visible_to_client(self)) {
                // The targets are fired before the entity's names are replaced, since they are
                // found through those names.
                G_UseTargets(e, self);
                e->targetname = const_cast<char *>("");
                e->target = const_cast<char *>("stop");
                self->monsterinfo.attack_finished = level.time + 3;
                self->velocity[0] = self->velocity[1] = 0;
                self->sounds++;
                CountPillar(self);
            }
            // The quake and the chance of a stun do not depend on a client seeing the beast,
            // unlike the fall of the pillar and its count.
            gi.CreateEffect(self, FX_QUAKE, 0, nullptr, "bbb", 4, 3, 7);
            // No stun follows when the count in `sounds` stands at 2.
            if (self->sounds != 2 && irand(0, 1) && !self->dead_state)
                SetAnim(self, ANIM_STUN);
        }
    } else if (!standing) {
        // The velocity is replaced and not added to, so repeated contacts do not build up speed.
        VectorScale(push, 200, e->velocity);
        PlayerFollowsEntity(e);
    }

    if (e->touch && e->solid)
        e->touch(e, self, &trace->plane, trace->surface);
    // The touch callback may have freed the entity, hence the second look at in_use. The trace is
    // copied with the beast as its entity, because to the one being blocked the beast is the
    // obstacle.
    if (e->in_use && e->isBlocked && e->solid) {
        trace_s seen = *trace;
        seen.ent = self;
        e->isBlocked(e, &seen);
    }
    if (!e->in_use)
        return;
    // Marked before the damage, so that whatever the damage sets off in this pass finds the flag
    // already there.
    e->server_flags |= SVF_RAMMED;
    marked.push_back(e);

    if (e->takedamage && !standing) {
        // A moving beast rams: monsters take the impact damage, while a player at 30 health or
        // less is spared it and just knocked down.
        if (moving) {
            if (!player || e->health > 30)
                DoImpactDamage(self, trace);
            if (player && e->in_use && e->groundentity && e->health > 0 && !KnockedDown(e))
                KnockDownPlayer(e);
        } else if (!player) {
            // A beast that stands still deals 1000 to whatever is not a player. A player gets a
            // random 10 to 100: under a foot in any case, elsewhere only with more than 30 health
            // and a skill above 0. One already knocked down is left alone.
            T_Damage(e, self, self, push, trace->endpos, vec3_origin, 1000, 250, 0, MOD_CREATURE);
        } else if (!KnockedDown(e)) {
            if (crush ? irand(0, 5) == 0 : irand(0, 1) == 0)
                KnockDownPlayer(e);
            if (crush || !(e->health <= 30 || skill->value == 0))
                T_Damage(e, self, self, push, e->entstate.origin, vec3_origin, static_cast<int>(flrand(10, 100)), 150,
                         0, MOD_CREATURE);
        }
    } else if (player && e->groundentity && e->health > 0 && !KnockedDown(e)) {
        // Reached by a player riding on the back or one that takes no damage: it can still lose
        // its footing, though not its health.
        KnockDownPlayer(e);
    }
}

// Sweeps the body box from 120 units behind the origin to 86 ahead along the facing, pitch
// included. `height` lifts the box: on a level beast 93 covers 32 to 163 above the origin, and 67
// covers 6 to 137.
void BodyTrace(const edict_s *self, float height, trace_s &tr)
{
    vec3_t forward, start, end;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, -120, forward, start);
    VectorMA(self->entstate.origin, 86, forward, end);
    start[2] += height;
    end[2] += height;
    gi.trace(start, body_mins, body_maxs, end, const_cast<edict_s *>(self), MASK_BODY, &tr);
}

// Finds what the beast runs into or stands on without a box query: one sweep of the body, then
// traces down at the feet. The body sweep reports a single entity, the first in its way.
void tbeast_check_impacts(edict_s *self, std::vector<edict_s *> &marked)
{
    trace_s tr;
    BodyTrace(self, 93, tr);
    tbeast_fake_impact(self, &tr, false, marked);

    const int foot = FootIndex(self);
    // With no foot points for the current frame, one trace 64 units square under the middle stands
    // in for both feet, and it does not count as crushing.
    if (foot < 0) {
        static const vec3_t mins = {-32, -32, 0}, maxs = {32, 32, 1};
        vec3_t              start, end;
        VectorCopy(self->entstate.origin, end);
        end[2] += self->box_min[2];
        VectorCopy(end, start);
        start[2] += 63;
        gi.trace(start, mins, maxs, end, self, MASK_BODY, &tr);
        tbeast_fake_impact(self, &tr, false, marked);
        return;
    }
    static const vec3_t mins = {-8, -8, 0}, maxs = {8, 8, 1};
    vec3_t              feet[2];
    FootPoints(self, foot, feet[0], feet[1]);
    for (const vec3_t &point : feet) {
        vec3_t start;
        // The trace starts 63 units above the foot and comes down on it, so it meets a body lying
        // or standing at that spot.
        VectorCopy(point, start);
        start[2] += 63;
        gi.trace(start, mins, maxs, point, self, MASK_BODY, &tr);
        tbeast_fake_impact(self, &tr, true, marked);
    }
}

// Whether the beast's body, swept along its length, meets `e`: the entity
// is made solid for the sweep if it was not.
bool BodyMeets(edict_s *self, edict_s *e, trace_s &tr)
{
    const int      solid = e->solid;
    const unsigned clip = e->clip_mask;
    vec3_t         mins, maxs;
    VectorCopy(e->box_min, mins);
    VectorCopy(e->box_max, maxs);
    const bool zero = VectorCompare(mins, vec3_origin) && VectorCompare(maxs, vec3_origin);
    // An entity that is not solid, or has no size, would be missed by the trace. It gets a solid
    // type and a full clip mask for the sweep, and an empty box becomes a cube two units wide.
    const bool change = (solid != SOLID_BBOX && solid != SOLID_BSP) || zero;
    if (change) {
        if (solid != SOLID_BSP)
            e->solid = SOLID_BBOX;
        e->clip_mask = 0xffffffffu;
        if (zero) {
            VectorSet(e->box_min, -1, -1, -1);
            VectorSet(e->box_max, 1, 1, 1);
        }
        // The link has to be renewed after the change so that the trace sees it, and again after
        // the old values are put back; without the second the world would keep the borrowed box.
        gi.linkentity(e);
    }
    BodyTrace(self, 67, tr);
    if (change) {
        e->solid = solid;
        e->clip_mask = clip;
        VectorCopy(mins, e->box_min);
        VectorCopy(maxs, e->box_max);
        gi.linkentity(e);
    }
    // False also when something else stands in front of `e`, since the sweep ends at the first
    // thing it meets. The caller still gets that trace in `tr`.
    return tr.ent == e;
}

// ---------------------------------------------------------------------------
// The tilt of the body to the ground under its feet

float LerpAngleChange(float from, float to, float divisor)
{
    from = Wrap180(from);
    to = Wrap180(to);
    // Wrapping the difference makes the turn go the short way round. From 350 to 10 with a divisor
    // of 8, the angles become -10 and 10, the difference 20 and the result -7.5, not a long swing
    // back through 180.
    const float diff = Wrap180(to - from);
    if (diff == 0)
        return from;
    return Wrap180(from + diff / divisor);
}

bool Ground(const edict_s *self, const vec3_t point, vec3_t hit)
{
    vec3_t end;
    VectorCopy(point, end);
    // Looks down as far as twice the height of the box. `hit` is written even when no ground is
    // found, so callers must go by the return value.
    end[2] -= 2 * (self->box_max[2] - self->box_min[2]);
    trace_s tr;
    gi.trace(point, vec3_origin, vec3_origin, end, const_cast<edict_s *>(self), MASK_OPAQUE, &tr);
    VectorCopy(tr.endpos, hit);
    return tr.fraction < 1;
}

float SlopePitch(const vec3_t from, const vec3_t to)
{
    vec3_t d, angles;
    VectorSubtract(to, from, d);
    vectoangles(d, angles);
    return angles[PITCH];
}

void LevelToGround(edict_s *self)
{
    // Without foot points the tilt stays as it was.
    const int index = FootIndex(self);
    if (index < 0)
        return;
    vec3_t first_table, second_table, a, b;
    FootPoints(self, index, first_table, second_table);
    const float *p1 = SecondTable(index) ? second_table : first_table;
    const float *p2 = SecondTable(index) ? first_table : second_table;

    // Either angle stays at zero when one of its feet has no ground under it, so over an edge the
    // body eases back to level.
    float pitch = 0, roll = 0;
    if (Ground(self, p1, a) && Ground(self, p2, b))
        pitch = SlopePitch(b, a);
    if (Ground(self, second_table, b) && Ground(self, first_table, a))
        roll = SlopePitch(a, b);
    // One eighth of the remaining angle per call, so the body settles smoothly instead of snapping
    // to each bump.
    self->entstate.angles[PITCH] = LerpAngleChange(self->entstate.angles[PITCH], pitch, 8);
    self->entstate.angles[ROLL] = LerpAngleChange(self->entstate.angles[ROLL], roll, 8);
}

// A tilted body stands lower: its box bottom follows the tilt, and the
// origin keeps the feet where they were.
void FitBoxToTilt(edict_s *self)
{
    // A level beast has its bottom at -38, and each degree of pitch or roll raises it by 1.6: with
    // 10 of pitch and 5 of roll it is 24 higher, at -14. The wanted origin is then 24 lower.
    const float bottom =
        (std::fabs(Wrap180(self->entstate.angles[PITCH])) + std::fabs(Wrap180(self->entstate.angles[ROLL]))) * 1.6f -
        38;
    const float change = bottom - self->box_min[2];
    if (change == 0)
        return;
    vec3_t end;
    VectorCopy(self->entstate.origin, end);
    end[2] -= change;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_OPAQUE, &tr);
    // If the sweep is stuck in solid ground the origin stays put, but the new bottom is stored all
    // the same.
    if (!tr.allsolid)
        VectorCopy(tr.endpos, self->entstate.origin);
    self->box_min[2] = bottom;
}

// The victim let go without a word when the handle no longer names it, and
// for real when it dies in the jaws.
void CheckHold(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (!mi.misc_entity && mi.misc_phase == HOLD_NONE)
        return;
    edict_s *victim = Victim(self);
    // Just the beast's own fields are cleared here: the slot may already belong to another entity,
    // which must not be touched.
    if (!victim) {
        mi.misc_entity = nullptr;
        mi.misc_phase = HOLD_NONE;
    } else if (InJaws(self) && victim->health <= 0) {
        ReleaseVictim(self);
    }
}

// The life meter fills over a second once the beast is awake, then follows
// its health.
void ShowMeter(edict_s *self)
{
    if (!self->monsterinfo.awake || self->health <= 0 || self->dead_state || self->health_max <= 0)
        return;
    const float max = static_cast<float>(self->health_max);
    // `volume` counts up from zero by a tenth of the full health per call. With 3000 health the
    // steps are 300 and the meter shows 0, 350, 700 and so on; after ten calls the real health
    // takes over, and 1500 left shows as 1750.
    if (self->volume < max) {
        const int shown = static_cast<int>(self->volume / max * METER_SCALE);
        M_ShowLifeMeter(self, shown, shown);
        self->volume += static_cast<float>(self->health_max / 10);
        return;
    }
    M_ShowLifeMeter(self, static_cast<int>(std::lround(self->health / max * METER_SCALE)),
                    static_cast<int>(METER_SCALE));
}

// True if the whole box can go straight up by `rise` and from there 64 units ahead. Both sweeps
// must run to their end, so a low ceiling rules the jump out as much as a wall too high for it.
bool LedgeClear(edict_s *self, float rise)
{
    vec3_t up, forward, ahead;
    VectorCopy(self->entstate.origin, up);
    up[2] += rise;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, up, self, MASK_OPAQUE, &tr);
    if (tr.fraction < 1 || tr.startsolid || tr.allsolid)
        return false;
    YawVectors(self, forward, nullptr, nullptr);
    VectorMA(up, 64, forward, ahead);
    gi.trace(up, self->box_min, self->box_max, ahead, self, MASK_OPAQUE, &tr);
    return tr.fraction >= 1 && !tr.startsolid && !tr.allsolid;
}

}  // namespace

// ---------------------------------------------------------------------------
// The hold

edict_s *Victim(const edict_s *self)
{
    // The checked handle: the pointer counts only while the entity is in use and still has the
    // spawn time noted by Hold. Code that wants the victim should ask here and not read
    // misc_entity.
    edict_s *v = self->monsterinfo.misc_entity;
    if (!v || !v->in_use || v->spawn_time != self->monsterinfo.misc_timer)
        return nullptr;
    return v;
}

void ReleaseVictim(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Calling this with no victim, or twice, does no more than clear the handle.
    if (edict_s *v = Victim(self)) {
        v->monsterinfo.aiflags &= ~AIF_HELD;
        if (!(mi.misc_state & HELD_FLEW))
            v->entity_flags &= ~FL_FLY;
        // The old movetype returns only if the victim still flies as Hold left it. One that has
        // been given another movetype since, say by the throw, keeps that.
        if (v->movetype == PHYSICSTYPE_FLY)
            v->movetype = mi.misc_state & 0xff;
        if (v->client) {
            v->think_time = level.time;
            PlayerFollowsEntity(v);
        }
    }
    // Cleared last, because Victim and the restoring above read these fields.
    mi.misc_entity = nullptr;
    mi.misc_phase = HOLD_NONE;
}

// Called from the bite frames with the mouth's offset. It takes the enemy if it can, else the
// first living thing near the mouth, and starts the matching held bite. Dead bodies met before
// that are bitten through with 2000 damage.
void tbeast_check_snatch(edict_s *self, float f, float r, float u)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    vec3_t mouth;
    BodyPoint(self, f, r, u, mouth);
    edict_s *victim = nullptr;
    // The random bar is at most 50, so an enemy with 50 health or more is taken whenever it is in
    // reach. A weaker one may fail the test, yet it can still be picked up by the search below.
    if (VectorSeparation(enemy->entstate.origin, mouth) < 64 && enemy->health >= flrand(0, 50)) {
        victim = enemy;
    } else {
        // The list is gathered before anything is hurt, as the damage could free an entity while
        // findradius was still walking from it. That is also why in_use is tested again in the
        // loop.
        std::vector<edict_s *> near;
        for (edict_s *e = findradius(nullptr, mouth, 64); e; e = findradius(e, mouth, 64))
            near.push_back(e);
        for (edict_s *e : near) {
            if (e == self || e == g_edicts || !e->in_use || !e->takedamage || !movable(e))
                continue;
            if (e->health > 0) {
                victim = e;
                break;
            }
            vec3_t dir;
            VectorSubtract(enemy->entstate.origin, mouth, dir);
            VectorNormalize(dir);
            T_Damage(e, self, self, dir, e->entstate.origin, vec3_origin, 2000, 300, DMGF_BITE, MOD_CREATURE);
        }
    }
    if (!victim) {
        self->msgHandler = G_CB(DefaultMsgHandler);
        return;
    }
    // During the hold the beast does not react to messages, so pain cannot break it off.
    // tbeast_done_gore brings the default handler back, and tbeast_post_think sees to a death in
    // between.
    self->msgHandler = G_CB(DeadMsgHandler);
    // The height from the frame table tells which bite is running: 236 and 108 are the two upward
    // ones, and other values mean the low bite.
    SetAnim(self, u == 236 ? ANIM_BITEUP2_SFIN : u == 108 ? ANIM_BITEUP_SFIN : ANIM_BITELOW_SFIN);
    Hold(self, victim);
    if (victim->client && victim->health > 0 && !KnockedDown(victim)) {
        KnockDownPlayer(victim);
        Sound(victim, irand(SND_BDEATH1, SND_BDEATH3), CHAN_VOICE);
    }
}

// Places the victim for one frame of the hold. The offsets turn with the full angles of the beast,
// so the victim follows its tilt as well as its heading.
void tbeast_toy_ofs(edict_s *self, float f, float r, float u)
{
    edict_s *victim = Victim(self);
    if (!self->enemy || !victim || !InJaws(self))
        return;
    vec3_t forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    // The numbers in the tables are 96 too far ahead and 32 too high for the origin: 164, -16, 94
    // puts the victim 68 ahead, 16 to the left and 62 up.
    VectorMA(self->entstate.origin, f - 96, forward, victim->entstate.origin);
    VectorMA(victim->entstate.origin, r, right, victim->entstate.origin);
    VectorMA(victim->entstate.origin, u - 32, up, victim->entstate.origin);

    vec3_t to_beast;
    VectorSubtract(self->entstate.origin, victim->entstate.origin, to_beast);
    // The victim faces the beast; a tenth of the height difference keeps it from being pitched
    // steeply when it hangs far above.
    to_beast[2] *= 0.1f;
    vectoangles(to_beast, victim->entstate.angles);
    M_TwistHeld(victim);
    VectorClear(victim->velocity);
    VectorClear(victim->angle_velocity);
    PlayerFollowsEntity(victim);
    gi.linkentity(victim);
    if (irand(0, 1)) {
        vec3_t off;
        VectorSubtract(victim->entstate.origin, self->entstate.origin, off);
        VectorNormalize(off);
        gi.CreateEffect(victim, FX_BLOOD, victim->materialtype == MAT_INSECT ? INSECT_BLOOD : 0,
                        victim->entstate.origin, "ub", off, 200);
    }
}

void tbeast_go_snatch(edict_s *self) { SetAnim(self, ANIM_SNATCH); }

void tbeast_anger_sound(edict_s *self)
{
    // Six bands of the roll make a sound, and from 60 up there is silence. tbeast_gibs calls this
    // too while eating, when there is no victim and the part below does nothing.
    const int r = irand(0, 100);
    if (r <= 9)
        Sound(self, SND_SNORT1, CHAN_WEAPON);
    else if (r <= 19)
        Sound(self, SND_SNORT2, CHAN_WEAPON);
    else if (r <= 29)
        Sound(self, SND_TEAR1, CHAN_ITEM);
    else if (r <= 39)
        Sound(self, SND_TEAR2, CHAN_ITEM);
    else if (r <= 49)
        Sound(self, SND_CHOMP, CHAN_WEAPON);
    else if (r <= 59)
        tbeast_growl(self);

    edict_s *victim = Victim(self);
    if (!victim || !InJaws(self))
        return;
    SprayDebris(victim, victim->entstate.origin, irand(1, 3));
    if (victim->client)
        return;
    // Monsters lose pieces and feel pain with each of these sounds; players just shed debris.
    QPostMessage(victim, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", victim->health / 2, irand(1, 13));
    QPostMessage(victim, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", self, self, 1, 200, 0);
}

void tbeast_throw_toy(edict_s *self)
{
    edict_s *victim = Victim(self);
    if (!victim || !InJaws(self))
        return;
    // The phase changes but the handle stays: tbeast_toy_ofs stops placing the victim, while the
    // catch can still find it.
    M_TossHeld(victim);
    self->monsterinfo.misc_phase = HOLD_THROWN;
    PlayerFollowsEntity(victim);
    if (victim->classname && strcmp(victim->classname, "player") != 0)
        QPostMessage(victim, GMSG_DEATH, PRI_DIRECTIVE, nullptr);
    else
        Sound(victim, SND_FALLDEATH, CHAN_VOICE);
}

// The jaws wait for the thrown victim to come down low and fast. A victim
// gone meanwhile ends the sequence, and one that came to rest on the ground
// is caught where it lies: the beast would otherwise wait, deaf, for ever.
void tbeast_ready_catch(edict_s *self)
{
    edict_s *victim = Victim(self);
    if (!victim) {
        tbeast_done_gore(self);
        return;
    }
    // Measured from the victim's feet to the beast's origin. With a box top of 100 the beast waits
    // until the feet are at 228 or lower and the fall is at 60 or faster. A victim still going up
    // is not taken, however low it is.
    const float above = victim->entstate.origin[2] + victim->box_min[2] - self->entstate.origin[2];
    const bool  resting = victim->groundentity && victim->velocity[2] <= 0;
    if (!resting && (above > self->box_max[2] + 128 || victim->velocity[2] > -60))
        SetAnim(self, ANIM_READY_CATCH);
    else
        SetAnim(self, ANIM_CATCH);
}

void tbeast_gore_toy(edict_s *self, float lift)
{
    // The lunge comes first and happens on each call, even when there is nothing left to gore.
    M_GoreLunge(self, lift);
    edict_s *victim = Victim(self);
    // `count` marks that the gore is done, so the frames that follow do not gore again;
    // tbeast_done_gore resets it.
    if (!victim || victim->health < 0 || self->count)
        return;
    const float above = victim->entstate.origin[2] + victim->box_min[2] - self->entstate.origin[2];
    if (lift != -1 && above > self->box_max[2] + 128)
        return;
    // Kept for tbeast_gibs, which runs later, when the victim may be gone.
    self->wait = static_cast<float>(victim->materialtype);
    Sound(self, SND_SNATCH, CHAN_WEAPON);
    if (lift != -1)
        self->count = 1;
    // A quarter of the victim's health, at most 15: 40 health gives 10 pieces, 60 and above give
    // 15.
    SprayDebris(victim, victim->entstate.origin, std::min(victim->health / 4, 15));
    // Noted before the damage and the debris, after which the entity should not be relied on. The
    // victim is also released first, so that it meets its end with its own movetype and without
    // the hold.
    const bool was_enemy = victim == self->enemy;
    ReleaseVictim(self);
    if (victim->client) {
        victim->think_time = level.time;
        T_Damage(victim, self, self, self->velocity, victim->entstate.origin, vec3_origin, 2000, 300,
                 DMGF_BITE | DMGF_NO_PROTECTION, MOD_CREATURE);
    } else {
        Sound(self, SND_CATCH, CHAN_WEAPON);
        BecomeDebris(victim);
    }
    if (was_enemy)
        self->enemy = nullptr;
}

// The common end of a snatch: the gore's landing, a victim lost during the wait and a loaded game
// all come here. Without it the beast would keep the handler that hears nothing and a `count` that
// blocks the next gore.
void tbeast_done_gore(edict_s *self)
{
    ReleaseVictim(self);
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->count = 0;
    M_ValidTarget(self, self->enemy);
    self->monsterinfo.aiflags |= AIF_EATING;
    SetAnim(self, ANIM_EATDOWN);
}

void tbeast_gibs(edict_s *self)
{
    // Zero means there is no material to draw; otherwise the value selects the insect version of
    // the effect.
    if (self->wait == 0)
        return;
    vec3_t forward, at;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, 56, forward, at);
    at[2] -= 8;
    gi.CreateEffect(nullptr, FX_FLESH_DEBRIS, static_cast<int>(self->wait) == MAT_INSECT ? INSECT_GORE : 0, at, "bdb",
                    irand(3, 7), self->box_min, 16);
    tbeast_anger_sound(self);
}

// ---------------------------------------------------------------------------
// The contact pass

void tbeast_fake_touch(edict_s *self)
{
    // The contact pass of one frame. It first looks for something to bite near the mouth, then
    // tells the entities that the body or feet meet, shakes off riders and ends with the impacts.
    // `marked` lives for one pass.
    std::vector<edict_s *> marked;
    edict_s               *list[MAX_CONTACTS];
    const int              n = gi.BoxEdicts(self->abs_min, self->abs_max, list, MAX_CONTACTS, AREA_SOLID);

    vec3_t mouth, feet[2], foot_mins[2], foot_maxs[2];
    MouthPoint(self, mouth);
    const int foot = FootIndex(self);
    if (foot >= 0) {
        FootPoints(self, foot, feet[0], feet[1]);
        for (int k = 0; k < 2; k++) {
            VectorCopy(feet[k], foot_mins[k]);
            VectorCopy(feet[k], foot_maxs[k]);
            foot_mins[k][0] -= 8;
            foot_mins[k][1] -= 8;
            foot_maxs[k][0] += 8;
            foot_maxs[k][1] += 8;
            foot_maxs[k][2] += 64;
        }
    }
    const bool charging = Charging(self);
    bool       stopped = false;

    for (int i = 0; i < n && !stopped; i++) {
        edict_s *e = list[i];
        // Tested on each round, because callbacks run for one entry may free an entity further
        // down the list.
        if (!e->in_use || e == self || e == g_edicts || e == self->monsterinfo.misc_entity)
            continue;
        // Something to eat within 100 units of the mouth, height ignored, becomes the enemy and
        // gets a melee order. That ends the pass without impacts, so the beast does not knock away
        // what it is about to bite. A charging beast skips this and runs on.
        if (!charging && foot >= 0 && e->takedamage && movable(e) &&
            HorizontalDistance(e->entstate.origin, mouth) < 100) {
            if (self->enemy != e) {
                self->oldenemy = self->enemy;
                self->enemy = e;
            }
            M_Order(self, GMSG_MELEE);
            stopped = true;
            break;
        }
        // Placed after the mouth test: these can be bitten but are not trampled.
        if (IsTcheckrik(e))
            continue;

        trace_s    tr;
        const bool met = BodyMeets(self, e, tr);
        // What is neither met by the body nor below the back must be on top of it, which is the
        // branch at the end.
        if (met || e->abs_min[2] <= self->abs_max[2] - 10) {
            const bool touched = met ||
                                 (foot >= 0 && (boxes_overlap(e->abs_min, e->abs_max, foot_mins[0], foot_maxs[0]) ||
                                                boxes_overlap(e->abs_min, e->abs_max, foot_mins[1], foot_maxs[1])));
            if (!touched)
                continue;
            trace_s seen;
            // This trace is made for its plane and surface; the beast is written in as the entity
            // whatever it hit.
            gi.trace(e->entstate.origin, vec3_origin, vec3_origin, self->entstate.origin, e, MASK_BODY, &seen);
            seen.ent = self;
            bool told = false;
            if (e->isBlocked && e->solid) {
                e->isBlocked(e, &seen);
                told = true;
            }
            if (e->in_use && e->touch && e->solid) {
                e->touch(e, self, &seen.plane, seen.surface);
                told = true;
            }
            // An entity with callbacks of its own has now dealt with the contact. The impact is
            // for the silent ones, and only when the body met them; a touch by the feet alone is
            // left to tbeast_check_impacts.
            if (!told && met)
                tbeast_fake_impact(self, &tr, false, marked);
        } else if (irand(0, 10) == 0) {
            // a rider on its back is shaken off
            SetAnim(self, ANIM_JUMP);
            vec3_t away;
            VectorSubtract(e->entstate.origin, self->entstate.origin, away);
            VectorNormalize(away);
            VectorScale(away, 500, e->velocity);
            e->groundentity = nullptr;
            PlayerFollowsEntity(e);
        }
    }
    if (!stopped)
        tbeast_check_impacts(self, marked);
    // The flag must not outlast the pass, or tbeast_fake_impact would pass over the entity from
    // then on.
    for (edict_s *e : marked)
        e->server_flags &= ~SVF_RAMMED;
}

void tbeast_touch(edict_s *self, edict_s *, plane_s *, surface_s *) { tbeast_fake_touch(self); }

// Runs after the beast's movement each frame: first the hold, a missed death and the meter, then
// the tilt and the box, then the contacts at the final position.
void tbeast_post_think(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    CheckHold(self);
    // A death while the snatch's handler heard nothing still comes.
    if (self->health <= 0 && !self->dead_state && self->msgHandler == DeadMsgHandler) {
        // DeadMsgHandler would swallow the message, so the default one is put back for it to be
        // heard.
        QPostMessage(self, GMSG_DEATH, PRI_DIRECTIVE, nullptr);
        self->msgHandler = G_CB(DefaultMsgHandler);
    }
    ShowMeter(self);

    const bool moved = !VectorCompare(self->entstate.origin, self->misc_vector);
    // misc_vector holds the origin at the end of the last run. A beast that just rises or falls
    // keeps its tilt.
    if (!SameHorizontalSpot(self->entstate.origin, self->misc_vector))
        LevelToGround(self);
    bool tipped = std::fabs(Wrap180(self->entstate.angles[PITCH])) > 45 ||
                  std::fabs(Wrap180(self->entstate.angles[ROLL])) > 45;
    if (!tipped && moved) {
        FitBoxToTilt(self);
        gi.linkentity(self);
    }
    // Saved after the box was fitted, which may shift the origin; otherwise that shift would count
    // as movement in the next frame.
    VectorCopy(self->entstate.origin, self->misc_vector);

    const int anim = self->anim_id;
    // Now and then a walking beast feels for ground 64 units below its middle. If there is none it
    // is handled like one tilted by more than 45 degrees, and a jump is tried to get it free.
    if (!tipped && (anim == ANIM_WALK || anim == ANIM_WALKLEFT || anim == ANIM_WALKRT || anim == ANIM_WALKATK) &&
        irand(0, 10) == 0) {
        static const vec3_t mins = {-8, -8, 0}, maxs = {8, 8, 2};
        vec3_t              down;
        VectorCopy(self->entstate.origin, down);
        down[2] -= 64;
        trace_s tr;
        gi.trace(self->entstate.origin, mins, maxs, down, self, MASK_OPAQUE, &tr);
        tipped = tr.fraction >= 1;
    }
    if (tipped)
        TB_CheckJump(self);
    // The jump or a callback may have removed the beast or given it another post-think; then it
    // must neither touch things nor book another run.
    if (self->in_use && mi.post_think == tbeast_post_think) {
        tbeast_fake_touch(self);
        mi.post_think_time = level.time + NEXT_FRAME;
    }
}

// A game loaded in the middle of a snatch lets the victim go.
void tbeast_loaded(edict_s *self)
{
    // Read before the release, which clears both fields. A beast saved outside the hold's
    // animations keeps its current move.
    const bool held = self->monsterinfo.misc_entity || self->monsterinfo.misc_phase != HOLD_NONE;
    ReleaseVictim(self);
    if (held && !self->dead_state && HoldMove(self->anim_id))
        tbeast_done_gore(self);
}

// ---------------------------------------------------------------------------
// Ground and jump tests

qboolean TB_CheckBottom(edict_s *self)
{
    vec3_t end;
    VectorCopy(self->entstate.origin, end);
    end[2] -= 1;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_ALL, &tr);
    // Looks one unit down. Being stuck in something counts as standing on it. When nothing is
    // found the old ground entity is left in place, so callers should use the return value.
    if (tr.fraction >= 1 && !tr.startsolid)
        return false;
    self->groundentity = tr.ent;
    self->ground_link_count = tr.ent ? tr.ent->link_count : 0;
    return true;
}

// Tries to bite a near enemy at the right height, or to jump up a ledge. True means that an
// animation was started. An enemy that is not ahead rules out both.
qboolean TB_CheckJump(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    edict_s       *enemy = self->enemy;
    bool           started = false, low = true;
    if (enemy) {
        if (!ahead(self, enemy))
            return false;
        if (HorizontalDistance(self->entstate.origin, enemy->entstate.origin) < 200) {
            // Measured from 76 above the origin. An enemy 44 to 108 above the origin gets the
            // upward bite, one beyond 204 the high one. Between 108 and 204 no bite fits, and the
            // low jump is ruled out too.
            const float d = self->entstate.origin[2] + 76 - enemy->entstate.origin[2];
            if (d < -128) {
                SetAnim(self, ANIM_BITEUP2);
                started = true;
            } else if (std::fabs(d) <= 32) {
                SetAnim(self, ANIM_BITEUP);
                started = true;
            } else if (d < -32) {
                low = false;
            }
        }
        if (self->entstate.origin[2] > enemy->entstate.origin[2])
            return started;
    }
    // Jumps are at least seven seconds apart. Past this point a jump replaces a bite started
    // above.
    if (!LevelTimeReached(mi.jump_time))
        return started;
    vec3_t forward;
    YawVectors(self, forward, nullptr, nullptr);
    const float height = self->box_max[2] - self->box_min[2];
    // The lower jump needs room for one box height above, the higher one for two. move_dir has to
    // be set before the animation, whose frame 147 applies it.
    if (low && LedgeClear(self, height)) {
        VectorScale(forward, 250, self->move_dir);
        self->move_dir[2] = 400;
    } else if (LedgeClear(self, 2 * height)) {
        VectorScale(forward, 300, self->move_dir);
        self->move_dir[2] = 600;
    } else {
        return started;
    }
    mi.jump_time = level.time + 7;
    SetAnim(self, ANIM_FORCED_JUMP);
    return true;
}

void tbeast_run_think(edict_s *self, float dist)
{
    if (M_StandWithoutTarget(self))
        return;
    // Called for what it stores: the ground entity is fresh before the move is tried.
    TB_CheckBottom(self);
    if (self->monsterinfo.aiflags & AIF_USEBUOYS)
        MG_Pathfind(self, false);
    if (MG_MoveToGoal(self, dist))
        return;
    vec3_t forward, end, mins;
    YawVectors(self, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, 128, forward, end);
    VectorCopy(self->box_min, mins);
    // Raising the bottom by 54 lets the probe pass over low steps, so that they do not set off a
    // jump. The test on the normal then leaves out surfaces flatter than about 45 degrees, which
    // can be walked.
    mins[2] += 54;
    trace_s tr;
    gi.trace(self->entstate.origin, mins, self->box_max, end, self, MASK_OPAQUE, &tr);
    const bool wall = tr.fraction >= 1 || (tr.ent && !movable(tr.ent) && tr.ent->solid == SOLID_BSP);
    if (wall && !VectorCompare(tr.plane.normal, vec3_origin) && tr.plane.normal[2] < 0.7f)
        TB_CheckJump(self);
}

}  // namespace tbeast

using namespace tbeast;

// ---------------------------------------------------------------------------
// The weapons' line test

edict_s *check_hit_beast(const vec3_t start, vec3_t end)
{
    // Finds a beast on the line by stepping along it, since traces pass through a trigger. `end`
    // is moved to the hit point on success and left alone otherwise, and a line of 16 units or
    // less finds nothing.
    vec3_t dir;
    VectorSubtract(end, start, dir);
    const float length = VectorNormalize(dir);
    if (length <= 16)
        return nullptr;
    for (edict_s *beast = G_Find(nullptr, FOFS(classname), BEAST_CLASS); beast;
         beast = G_Find(beast, FOFS(classname), BEAST_CLASS)) {
        // Skips a beast that even the full length of the line could not bring within 128 units.
        if (VectorSeparation(start, beast->entstate.origin) - 128 > length)
            continue;
        // Steps of 16 units: a line of 50 is tested at 16, 32 and 48. 16384 is 128 squared, so the
        // beast counts as a ball of that radius around its origin. With several beasts the first
        // one found wins, which need not be the nearest.
        for (int k = 1; 16.0f * static_cast<float>(k) < length; k++) {
            vec3_t point, d;
            VectorMA(start, 16.0f * static_cast<float>(k), dir, point);
            VectorSubtract(point, beast->entstate.origin, d);
            if (DotProduct(d, d) < 16384) {
                VectorCopy(point, end);
                return beast;
            }
        }
    }
    return nullptr;
}

void HitBeastOnLine(const vec3_t from, const vec3_t start, const vec3_t end, const edict_s *ignore, trace_s &tr)
{
    if (!level.beast_present)
        return;
    vec3_t stop;
    // The search ends where the shot's own trace did, so a wall or body in front of the beast
    // still shields it.
    VectorCopy(tr.endpos, stop);
    edict_s *beast = check_hit_beast(from, stop);
    if (!beast || beast == ignore)
        return;
    const float whole = VectorSeparation(start, end);
    tr.ent = beast;
    VectorCopy(stop, tr.endpos);
    // The fraction is worked out for the full line from `start` to `end`, as a trace would give
    // it: a hit 250 units along a line of 1000 gives 0.25. It is capped at 1, and a line of no
    // length gives 0.
    tr.fraction = whole > 0 ? std::min(1.0f, VectorSeparation(start, stop) / whole) : 0;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_tbeast_snatch, G_CALLBACK(tbeast_check_snatch), G_CALLBACK(tbeast_toy_ofs), G_CALLBACK(tbeast_go_snatch),
            G_CALLBACK(tbeast_anger_sound), G_CALLBACK(tbeast_throw_toy), G_CALLBACK(tbeast_ready_catch),
            G_CALLBACK(tbeast_gore_toy), G_CALLBACK(tbeast_done_gore), G_CALLBACK(tbeast_gibs),
            G_CALLBACK(tbeast_touch), G_CALLBACK(tbeast_post_think), G_CALLBACK(tbeast_loaded),
            G_CALLBACK(TB_CheckBottom), G_CALLBACK(TB_CheckJump), G_CALLBACK(tbeast_run_think));
