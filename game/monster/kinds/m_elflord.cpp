// The elf lord: a flying boss drawn at twice its model's size. It wakes with
// a slow rise while its life meter fills, hovers 100 units above its enemy,
// fires fans of three glowing bolts, casts the sphere of annihilation,
// sweeps a beam across the arena and glides between path corners; its mix
// of attacks changes as its health falls, and below a third it retreats
// once to its final corner. It is gone the frame after it dies.
#include "m_elflord.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Drives a flying boss through its animations: frames call the functions that move it and attack,
// and most moves end in elfLordCheckAttack, which picks the next move from the health left. Three
// fields steer that choice: count holds it in the wake-up until the meter is full, dmg records the
// single retreat, and enemy must be valid or it falls back to idle. The beam lives as a separate
// entity in misc_entity, created, swung and released by frames of one move, and also released on
// death. ElflordStaticsInit must run before a spawn, and the ids here must keep the order of
// elflord_moves.
enum Anim {
    ANIM_IDLE,
    ANIM_RUN,
    ANIM_CHARGE,
    ANIM_CHARGE_TRANS,
    ANIM_FLOATBACK,
    ANIM_DODGERIGHT,
    ANIM_DODGELEFT,
    ANIM_SOA_BEGIN,
    ANIM_SOA_LOOP,
    ANIM_SOA_END,
    ANIM_LS,
    ANIM_PAIN,
    ANIM_DEATH_BTRANS,
    ANIM_DEATH_LOOP,
    ANIM_SHIELD,
    ANIM_ATTACK,
    ANIM_MOVE,
    ANIM_WAIT,
    ANIM_COME_TO_LIFE,
    NUM_ANIMS
};

// The values index SoundNames and must keep its order. The function Sound declared further down
// hides this enum's name, so slots are passed as plain int.
enum Sound { SND_PAIN1, SND_PAIN2, SND_DIE, SND_SPHERE_GROW, SND_SPHERE_FIRE, SND_SPHERE_IMPACT, SND_SHOOT, SND_BEAM };

constexpr const char *SoundNames[] = {
    "monsters/elflord/pain1.wav", "monsters/elflord/pain2.wav", "monsters/elflord/death1.wav",
    "weapons/SphereGrow.wav",     "weapons/SphereFire.wav",     "weapons/SphereImpact.wav",
    "monsters/elflord/shoot.wav", "monsters/elflord/beam.wav",
};

// Compared as text in elflord_projectile_blocked, which is how the bolts of a fan know one
// another.
constexpr const char *PROJECTILE_CLASS = "elflord_projectile";
constexpr int         MASK_SHOT = MASK_MELEE_LINE;
constexpr float       HOVER = 100;  // above the enemy's origin, to its box bottom
constexpr float       REACH = 640;  // of the beam and of the path corner search

// The fields the elf lord gives a meaning of its own:
//   count                   the life meter's fill during the wake-up
//   dmg                     set once it went to its final corner
//   monsterinfo.misc_flag   1 while a cast sphere keeps growing (the sphere reads it)
//   monsterinfo.misc_entity the beam entity
//   misc_vector             the beam's direction; move_dir its start

classresource_s *resources;

void Sound(edict_s *self, int slot, chan_t channel, float volume = 1, float attenuation = ATTN_NORM)
{
    gi.sound(self, channel, resources->sounds[slot], volume, attenuation, 0);
}

// Asked again in each step that reads the enemy's position, since the enemy can be lost between
// two frames of the same move.
bool Valid(edict_s *self) { return M_ValidTarget(self, self->enemy); }

// ---------------------------------------------------------------------------
// Movement

void elflord_decell(edict_s *self, float factor)
{
    float *v = self->velocity;
    if (!v[0] && !v[1] && !v[2])
        return;
    // Each axis shrinks by itself and drops to zero once it is under 1, so the slowing comes to an
    // end: 1.2 times 0.8 is 0.96, which becomes 0.
    for (int i = 0; i < 3; i++) {
        v[i] *= factor;
        if (static_cast<int>(std::fabs(v[i])) < 1)
            v[i] = 0;
    }
}

// Starts a glide at twice the distance per second and leaves the slowing to the frames of the move
// that follows. A corner 200 units away gives 400, then 320, then 256. The vertical speed is
// zeroed, so the height is kept whatever the corner's own.
void GlideTo(edict_s *self, const edict_s *corner)
{
    self->velocity[0] = 2 * (corner->entstate.origin[0] - self->entstate.origin[0]);
    self->velocity[1] = 2 * (corner->entstate.origin[1] - self->entstate.origin[1]);
    self->velocity[2] = 0;
}

// A corner without a targetname passes for any name, so it can serve as a wandering stop and as
// the final corner alike.
bool NamedCorner(const edict_s *e, const char *name)
{
    return e->classname && !strcmp(e->classname, "path_corner") &&
           (!e->targetname || !e->targetname[0] || !strcmp(e->targetname, name));
}

// Gathers everything within REACH, not just corners; the callers sort them out with NamedCorner.
std::vector<edict_s *> CornersNear(edict_s *self)
{
    std::vector<edict_s *> near;
    for (edict_s *e = oldfindradius(nullptr, self->entstate.origin, REACH); e;
         e = oldfindradius(e, self->entstate.origin, REACH))
        near.push_back(e);
    return near;
}

// A corner farther than 64 units across, taken at once with even chance or
// the last one seen.
void elflord_FindMoveTarget(edict_s *self)
{
    edict_s *chosen = nullptr;
    for (edict_s *e : CornersNear(self)) {
        if (!NamedCorner(e, "elflord"))
            continue;
        // Only the flat distance counts, because the glide keeps its height. Corners within 64
        // units are skipped, as the move would hardly show.
        if (std::hypot(e->entstate.origin[0] - self->entstate.origin[0],
                       e->entstate.origin[1] - self->entstate.origin[1]) <= 64)
            continue;
        // With three fitting corners the first is taken half the time, and the second and third a
        // quarter each. With none the velocity is left alone.
        chosen = e;
        if (irand(0, 1))
            break;
    }
    if (chosen)
        GlideTo(self, chosen);
}

// Takes the first fitting corner in search order. If there is none nothing changes, yet the caller
// still marks the retreat as done.
void elflord_MoveToFinalPosition(edict_s *self)
{
    for (edict_s *e : CornersNear(self))
        if (NamedCorner(e, "elflord_final")) {
            GlideTo(self, e);
            return;
        }
}

void elflord_face(edict_s *self)
{
    if (Valid(self))
        ai_charge2(self, 0);
}

// ---------------------------------------------------------------------------
// The attack choice, at the end of most moves and every flying step

void elfLordCheckAttack(edict_s *self)
{
    // Idle has no end function, so from there a message has to start the boss again.
    if (!Valid(self)) {
        SetAnim(self, ANIM_IDLE);
        return;
    }
    // This runs on each flying step too, so it is also the drag of the flight: a steady push of 7
    // per step settles near a speed of 28, where the fifth lost equals the gain.
    elflord_decell(self, 0.8f);
    // An unfilled meter sends it into the wake-up move, which ends here again, so the rise repeats
    // until count reaches health_max.
    if (self->count < self->health_max) {
        VectorClear(self->velocity);
        SetAnim(self, ANIM_COME_TO_LIFE);
        return;
    }
    irand(0, 100);
    int bolts, beam, sphere;
    // With a health_max of 2250 the bands meet at 1500 and 750. The three numbers are limits for
    // separate draws made in turn, not shares of one draw.
    if (static_cast<float>(self->health) >= self->health_max * 2.0f / 3.0f) {
        bolts = 90, beam = 0, sphere = 0;
    } else if (self->health >= self->health_max / 3) {
        bolts = 25, beam = 0, sphere = 75;
    } else if (!self->dmg) {
        // The first choice made below a third always goes to the retreat. Setting dmg ends that
        // for good and also stops the random glides further down.
        elflord_MoveToFinalPosition(self);
        SetAnim(self, ANIM_MOVE);
        self->dmg = 1;
        return;
    } else if (!coop->value) {
        bolts = 5, beam = 90, sphere = 5;
    } else {
        bolts = 50, beam = 0, sphere = 50;
    }
    // Each test draws anew from 0 to 100. In the middle band bolts come up about 25% of the time,
    // the sphere 75 in 101 of the remainder, about 56%, and a glide takes the last 19%. A limit of
    // 0 can never pass.
    if (irand(0, 100) < bolts) {
        SetAnim(self, ANIM_ATTACK);
    } else if (irand(0, 100) < beam) {
        SetAnim(self, ANIM_LS);
    } else if (irand(0, 100) < sphere) {
        SetAnim(self, ANIM_SOA_BEGIN);
    } else if (!self->dmg) {
        elflord_FindMoveTarget(self);
        SetAnim(self, ANIM_MOVE);
    }
}

void elfLordPause(edict_s *self) { elfLordCheckAttack(self); }

// Links the two-frame transition to the charge itself.
void elfLordGoCharge(edict_s *self) { SetAnim(self, ANIM_CHARGE); }

// One flying step: turn toward the enemy, add dist to the velocity along the new heading, correct
// the height, then let elfLordCheckAttack choose. An attack may therefore cut a flying move short
// at any of its frames.
void elflord_flymove(edict_s *self, float dist)
{
    if (!Valid(self))
        return;
    vec3_t d, forward;
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, d);
    self->ideal_yaw = vectoyaw(d);
    M_ChangeYaw(self);
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->velocity, dist, forward, self->velocity);
    // The vertical speed equals the remaining gap, so it fades as the height is reached. With the
    // enemy at 0 and box_min at -64, an origin at 164 puts the box bottom at 100 and the speed at
    // 0.
    self->velocity[2] = self->enemy->entstate.origin[2] + HOVER - (self->entstate.origin[2] + self->box_min[2]);
    elfLordCheckAttack(self);
    MG_CheckEvade(self);
}

// Does nothing, but the run frames and the callback list name it, so it cannot be removed alone.
void elflordRandomRushSound(edict_s *) {}

void elflord_ai_stand(edict_s *self, float dist) { ai_stand(self, dist); }

// ---------------------------------------------------------------------------
// The fan of three bolts

void elflord_projectile_blocked(edict_s *self, trace_s *trace)
{
    edict_s *hit = trace->ent;
    // The three bolts start at one point with overlapping boxes, so a touch between them must not
    // spend them; nor may a touch of the boss that fired them.
    if (hit && (hit == self->owner || (hit->classname && !strcmp(hit->classname, PROJECTILE_CLASS))))
        return;
    // The hit may be null or something that takes no damage; the bolt then still shows its impact
    // and ends.
    if (hit && hit->takedamage) {
        vec3_t dir;
        VectorNormalize2(self->velocity, dir);
        T_Damage(hit, self->owner, self->owner, dir, trace->endpos, trace->plane.normal, irand(8, 12), 0, 0,
                 MOD_CREATURE);
    }
    gi.CreateEffect(nullptr, FX_CWATCHER_EFFECTS, 0, trace->endpos, "bv", FX_CW_IMPACT, trace->plane.normal);
    // spent: it strikes once, then goes
    VectorClear(self->velocity);
    // Both callbacks are cleared so the bolt cannot strike again in the 0.1 seconds before it is
    // freed. Freeing waits for a later think because this runs inside the bolt's own collision.
    self->bounced = self->isBlocked = nullptr;
    self->solid = SOLID_NOT;
    self->movetype = PHYSICSTYPE_NONE;
    self->think = G_CB(G_FreeEdict);
    self->think_time = level.time + 0.1f;
    gi.linkentity(self);
}

// Fires from a point 48 units ahead, 16 to the right and 8 up, aimed from there and not from the
// centre, so the middle bolt runs true to the aim point.
void elford_Attack(edict_s *self)
{
    if (!Valid(self))
        return;
    edict_s *enemy = self->enemy;
    vec3_t   forward, right, start, aim, dir, angles;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorMA(self->entstate.origin, 48, forward, start);
    VectorMA(start, 16, right, start);
    start[2] += 8;
    // The lead grows with the skill and is nothing at skill 0. The eye height is added afterwards,
    // so the bolts go for the head and not the origin.
    M_PredictTargetPosition(enemy, enemy->velocity, 2 * skill->value, aim);
    aim[2] += static_cast<float>(enemy->eye_height);
    VectorSubtract(aim, start, dir);
    vectoangles(dir, angles);
    const float speed = 600 + 100 * skill->value;
    // The speed is the same for all three, 800 at skill 2; only the yaw differs, by 20 degrees to
    // either side.
    for (float offset : {-20.0f, 0.0f, 20.0f}) {
        edict_s *bolt = G_Spawn();
        bolt->classname = const_cast<char *>(PROJECTILE_CLASS);
        bolt->solid = SOLID_BBOX;
        bolt->movetype = PHYSICSTYPE_FLY;
        bolt->clip_mask = MASK_SHOT;
        VectorSet(bolt->box_min, -2, -2, -2);
        VectorSet(bolt->box_max, 2, 2, 2);
        bolt->owner = self;
        bolt->server_flags |= SVF_ALWAYS_SEND;
        bolt->gravity_scale = 0;
        VectorCopy(start, bolt->entstate.origin);
        // The pitch changes sign between vectoangles and AngleVectors; without the minus the bolts
        // would climb when the enemy is below.
        vec3_t a = {-angles[PITCH], angles[YAW] + offset, 0}, f;
        AngleVectors(a, f, nullptr, nullptr);
        VectorScale(f, speed, bolt->velocity);
        bolt->bounced = bolt->isBlocked = G_CB(elflord_projectile_blocked);
        gi.linkentity(bolt);
        gi.CreateEffect(bolt, FX_CWATCHER_EFFECTS, FXF_AT_OWNER, bolt->entstate.origin, "bv", FX_CW_GLOW,
                        self->entstate.origin);
    }
    Sound(self, SND_SHOOT, CHAN_WEAPON);
}

// ---------------------------------------------------------------------------
// The sphere of annihilation

void CastSphere(edict_s *self) { SpellCastCreatureSphere(self, self->entstate.origin, self->entstate.angles); }

// Answers GMSG_MISSILE with a sphere that grows during the move. When elfLordCheckAttack picks the
// same move it sets the animation directly, so no sphere is cast before elflord_soa_go.
void elflord_soa_start(edict_s *self, qmessage_s *)
{
    if (!Valid(self))
        return;
    Sound(self, SND_SPHERE_GROW, CHAN_VOICE);
    // Set before the cast, because the sphere reads this flag to know whether it should grow.
    self->monsterinfo.misc_flag = 1;
    CastSphere(self);
    SetAnim(self, ANIM_SOA_BEGIN);
}

void elflord_soa_charge(edict_s *self) { Sound(self, SND_SPHERE_GROW, CHAN_VOICE); }

// The growing sphere flies; a second, cast with the flag already clear,
// flies at once at its smallest.
void elflord_soa_go(edict_s *self)
{
    Sound(self, SND_SPHERE_FIRE, CHAN_VOICE);
    self->monsterinfo.misc_flag = 0;
    CastSphere(self);
}

// Runs at the end of the loop move: clearing the flag ends the growth, and the end move then leads
// back to the attack choice.
void elflord_soa_end(edict_s *self)
{
    self->monsterinfo.misc_flag = 0;
    Sound(self, SND_SPHERE_FIRE, CHAN_WEAPON);
    SetAnim(self, ANIM_SOA_END);
}

// ---------------------------------------------------------------------------
// The beam

void FreeBeam(edict_s *self)
{
    edict_s *beam = self->monsterinfo.misc_entity;
    // The pointer is dropped at once while the entity frees itself a little later, so nobody moves
    // a beam that is about to go.
    self->monsterinfo.misc_entity = nullptr;
    if (!beam || !beam->in_use)
        return;
    beam->think = G_CB(G_FreeEdict);
    beam->think_time = level.time + 0.1f;
}

// Finds where a beam 4 units thick ends, up to REACH from the boss's origin, passing through the
// boss itself.
void BeamTrace(edict_s *self, const vec3_t dir, trace_s &tr)
{
    static const vec3_t mins = {-2, -2, -2}, maxs = {2, 2, 2};
    vec3_t              end;
    VectorMA(self->entstate.origin, REACH, dir, end);
    gi.trace(self->entstate.origin, mins, maxs, end, self, MASK_SHOT, &tr);
}

void elflord_StartBeam(edict_s *self)
{
    if (!Valid(self))
        return;
    // The pitch is negated here too, since elflord_track stores the angles as vectoangles gives
    // them.
    vec3_t angles = {-self->entstate.angles[PITCH], self->entstate.angles[YAW], self->entstate.angles[ROLL]};
    AngleVectors(angles, self->misc_vector, nullptr, nullptr);
    // The drawn start is 32 units along the beam and 32 down. It is set here only and stays put
    // for the whole sweep, while the far end moves.
    VectorMA(self->entstate.origin, 32, self->misc_vector, self->move_dir);
    self->move_dir[2] -= 32;
    trace_s tr;
    BeamTrace(self, self->misc_vector, tr);
    // Any earlier beam is released first, or the pointer to it would be overwritten and the entity
    // left behind.
    FreeBeam(self);
    edict_s *beam = G_Spawn();
    beam->classname = const_cast<char *>("elflord_Beam");
    beam->solid = SOLID_NOT;
    beam->movetype = PHYSICSTYPE_NONE;
    beam->owner = self;
    beam->server_flags |= SVF_ALWAYS_SEND;
    // The entity sits at the far end of the beam; the effect is given the near end separately.
    VectorCopy(tr.endpos, beam->entstate.origin);
    gi.linkentity(beam);
    self->monsterinfo.misc_entity = beam;
    gi.CreateEffect(beam, FX_CWATCHER_EFFECTS, FXF_AT_OWNER, beam->entstate.origin, "bv", FX_CW_BEAM, self->move_dir);
    Sound(self, SND_BEAM, CHAN_VOICE, 0.5f, ATTN_NONE);
}

// The beam swings toward the enemy, the quicker the higher the skill.
void elflord_track(edict_s *self)
{
    edict_s *beam = self->monsterinfo.misc_entity;
    // An enemy lost in mid sweep ends the beam here, because going idle skips the frame that would
    // have released it.
    if (!Valid(self)) {
        FreeBeam(self);
        SetAnim(self, ANIM_IDLE);
        return;
    }
    // This is the weight of the old direction against 1 for the new. At skill 0 the beam turns a
    // quarter of the way each frame, at skill 2 a third.
    const float f = 3 - 0.5f * skill->value;
    vec3_t      to, dir;
    VectorSubtract(self->enemy->entstate.origin, self->move_dir, to);
    VectorNormalize(to);
    for (int i = 0; i < 3; i++)
        dir[i] = (self->misc_vector[i] * f + to[i]) / (f + 1);
    VectorNormalize(dir);
    trace_s tr;
    BeamTrace(self, dir, tr);
    // Whatever the beam meets is hurt, not just the enemy. Over the 30 tracking frames a target
    // held throughout takes between 120 and 240 before any adjustment.
    if (tr.ent && tr.ent->takedamage)
        T_Damage(tr.ent, self, self, dir, tr.endpos, tr.plane.normal, irand(4, 8), 0, 0, MOD_CREATURE);
    if (beam && beam->in_use) {
        VectorCopy(tr.endpos, beam->entstate.origin);
        gi.linkentity(beam);
    }
    // The whole body tilts along the beam, which is why elflord_FixAngles has to level the pitch
    // afterwards.
    vectoangles(dir, self->entstate.angles);
    ai_charge2(self, 0);
    // Kept for the next frame, which blends from this direction.
    VectorCopy(dir, self->misc_vector);
}

void elflord_FixAngles(edict_s *self) { self->entstate.angles[PITCH] = 0; }
void elflord_EndBeam(edict_s *self) { FreeBeam(self); }

// ---------------------------------------------------------------------------
// Waking, the meter and dying

void elflord_SlideMeter(edict_s *self)
{
    self->velocity[2] = 32;
    if (self->count >= self->health_max)
        return;
    M_ShowLifeMeter(self, self->count, self->count);
    // With 2250 the step is 112. Starting from 1, twenty steps reach 2241 and the 21st reaches
    // 2353, so the meter needs all the held frames.
    self->count += std::max(1, self->health_max / 20);  // a small health would never fill
}

void elflord_PreThink(edict_s *self)
{
    // During the wake-up elflord_SlideMeter draws the meter, so this waits until count is full and
    // the two never compete.
    if (self->enemy && self->count >= self->health_max)
        M_ShowLifeMeter(self, self->health, self->health_max);
    self->monsterinfo.pre_think_time = level.time + FRAMETIME / 2;  // due again next frame
}

void elflord_finish_death(edict_s *self) { SetAnim(self, ANIM_DEATH_LOOP); }

// ---------------------------------------------------------------------------
// Message receivers

void elflord_stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_IDLE); }
void elflord_run(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_RUN); }
void elfLordWakeUp(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_COME_TO_LIFE); }

// Only a sound, one hit in ten; no animation is set, so being hurt does not break off an attack.
void elflord_pain(edict_s *self, qmessage_s *)
{
    if (irand(0, 9) == 0)
        Sound(self, irand(0, 1) ? SND_PAIN1 : SND_PAIN2, CHAN_VOICE);
}

void elflord_death_start(edict_s *self, qmessage_s *)
{
    FreeBeam(self);
    self->health = self->health_max = 0;
    M_ShowLifeMeter(self, 0, 0);
    self->think = G_CB(G_FreeEdict);
    self->think_time = level.time + 0.1f;
}

// ---------------------------------------------------------------------------
// Moves: model frame numbers, with the deed of each frame

constexpr auto    elflord_frames_idle = FrameRun<24>(F(101, elflord_ai_stand));
// The numbers are speed added per frame, not distance moved. Each frame may also switch to an
// attack, so the run needs no end function.
const animframe_s elflord_frames_run[] = {
    F(90, elflord_flymove, 7),
    F(91, elflord_flymove, 7, elflordRandomRushSound),
    F(92, elflord_flymove, 7),
    F(93, elflord_flymove, 8),
    F(94, elflord_flymove, 8, elflordRandomRushSound),
    F(95, elflord_flymove, 8),
    F(96, elflord_flymove, 8),
    F(97, elflord_flymove, 7, elflordRandomRushSound),
    F(98, elflord_flymove, 7),
    F(99, elflord_flymove, 7, elflordRandomRushSound),
    F(100, elflord_flymove, 7),
};
constexpr auto    elflord_frames_charge = FrameRun<11>(F(37, elflord_flymove, 12));
constexpr auto    elflord_frames_charge_trans = FrameRun<2>(F(35, elflord_flymove, 8));
// Negative pushes that swell to -24 and fade again drift it backwards while it still faces the
// enemy.
const animframe_s elflord_frames_floatback[] = {
    F(79, elflord_flymove, -1),  F(80, elflord_flymove, -2),  F(81, elflord_flymove, -4),  F(82, elflord_flymove, -8),
    F(83, elflord_flymove, -16), F(84, elflord_flymove, -24), F(85, elflord_flymove, -16), F(86, elflord_flymove, -8),
    F(87, elflord_flymove, -4),  F(88, elflord_flymove, -2),  F(89, elflord_flymove, -1),
};
constexpr auto    elflord_frames_dodgeright = FrameRun<7>(F(72, ai_charge2));
constexpr auto    elflord_frames_dodgeleft = FrameRun<7>(F(65, ai_charge2));
// The growing sound comes on frame 18 and the cast on frame 27, the thirteenth of twenty; the rest
// only play the model.
const animframe_s elflord_frames_soa_begin[] = {
    F(15), F(16), F(17), F(18, nullptr, 0, elflord_soa_charge), F(19), F(20), F(21), F(22), F(23),
    F(24), F(25), F(26), F(27, nullptr, 0, elflord_soa_go),     F(28), F(29), F(30), F(31), F(32),
    F(33), F(34),
};
const animframe_s elflord_frames_soa_loop[] = {
    F(0),
};
const animframe_s elflord_frames_soa_end[] = {
    F(0),
};
// The beam holds one frame while it swings.
constexpr auto    elflord_frames_ls = Frames(FrameRun<15>(F(15)), F(30, nullptr, 0, elflord_StartBeam),
                                             FrameRun<30>(F(30, nullptr, 0, elflord_track), 0),
                                             F(31, nullptr, 0, elflord_FixAngles), F(32, nullptr, 0, elflord_FixAngles),
                                             F(33, nullptr, 0, elflord_EndBeam), F(34));
constexpr auto    elflord_frames_pain = FrameRun<7>(F(125));
const animframe_s elflord_frames_death_btrans[] = {
    F(49), F(50), F(51), F(52), F(53), F(54, nullptr, 0, elflord_finish_death),
};
constexpr auto elflord_frames_death_loop = FrameRun<10>(F(55));
constexpr auto elflord_frames_shield = FrameRun<23>(F(133));
// Eleven frames of wind-up, the fan on frame 167, then four to recover.
constexpr auto elflord_frames_attack = Frames(FrameRun<11>(F(156, ai_charge2)), F(167, ai_charge2, 0, elford_Attack),
                                              FrameRun<4>(F(168, ai_charge2)));
// The 0.8 takes the place of a distance and reaches elflord_decell as its factor. After 24 frames
// even the fastest glide, 1280 on an axis, is down to about 6.
constexpr auto elflord_frames_move = FrameRun<24>(F(101, elflord_decell, 0.8, elflord_face));
constexpr auto elflord_frames_wait = FrameRun<24>(F(101));
// The rise holds one frame while the meter fills.
constexpr auto elflord_frames_come_to_life =
    Frames(FrameRun<11>(F(0)), FrameRun<21>(F(11, nullptr, 0, elflord_SlideMeter), 0), FrameRun<3>(F(12)));

const animmove_s elflord_move_idle = Move(elflord_frames_idle, nullptr);
const animmove_s elflord_move_run = Move(elflord_frames_run, nullptr);
const animmove_s elflord_move_charge = Move(elflord_frames_charge, elfLordPause);
const animmove_s elflord_move_charge_trans = Move(elflord_frames_charge_trans, elfLordGoCharge);
const animmove_s elflord_move_floatback = Move(elflord_frames_floatback, elfLordPause);
const animmove_s elflord_move_dodgeright = Move(elflord_frames_dodgeright, elfLordPause);
const animmove_s elflord_move_dodgeleft = Move(elflord_frames_dodgeleft, elfLordPause);
const animmove_s elflord_move_soa_begin = Move(elflord_frames_soa_begin, elfLordPause);
const animmove_s elflord_move_soa_loop = Move(elflord_frames_soa_loop, elflord_soa_end);
const animmove_s elflord_move_soa_end = Move(elflord_frames_soa_end, elfLordPause);
const animmove_s elflord_move_ls = Move(elflord_frames_ls, elfLordPause);
const animmove_s elflord_move_pain = Move(elflord_frames_pain, elfLordPause);
const animmove_s elflord_move_death_btrans = Move(elflord_frames_death_btrans, nullptr);
const animmove_s elflord_move_death_loop = Move(elflord_frames_death_loop, M_EndDeath);
const animmove_s elflord_move_shield = Move(elflord_frames_shield, elfLordPause);
const animmove_s elflord_move_attack = Move(elflord_frames_attack, elfLordPause);
const animmove_s elflord_move_move = Move(elflord_frames_move, elfLordPause);
const animmove_s elflord_move_wait = Move(elflord_frames_wait, elfLordCheckAttack);
const animmove_s elflord_move_come_to_life = Move(elflord_frames_come_to_life, elfLordCheckAttack);

// Indexed by the Anim ids. A missing entry would still compile and leave a null move at the end,
// so keep the count and the order in step.
const MoveName elflord_moves[NUM_ANIMS] = {
    {"elflord_move_idle", &elflord_move_idle},
    {"elflord_move_run", &elflord_move_run},
    {"elflord_move_charge", &elflord_move_charge},
    {"elflord_move_charge_trans", &elflord_move_charge_trans},
    {"elflord_move_floatback", &elflord_move_floatback},
    {"elflord_move_dodgeright", &elflord_move_dodgeright},
    {"elflord_move_dodgeleft", &elflord_move_dodgeleft},
    {"elflord_move_soa_begin", &elflord_move_soa_begin},
    {"elflord_move_soa_loop", &elflord_move_soa_loop},
    {"elflord_move_soa_end", &elflord_move_soa_end},
    {"elflord_move_ls", &elflord_move_ls},
    {"elflord_move_pain", &elflord_move_pain},
    {"elflord_move_death_btrans", &elflord_move_death_btrans},
    {"elflord_move_death_loop", &elflord_move_death_loop},
    {"elflord_move_shield", &elflord_move_shield},
    {"elflord_move_attack", &elflord_move_attack},
    {"elflord_move_move", &elflord_move_move},
    {"elflord_move_wait", &elflord_move_wait},
    {"elflord_move_come_to_life", &elflord_move_come_to_life},
};

const classfiles_s elflord_files("models/monsters/elflord/tris.fm", elflord_moves, SoundNames);

}  // namespace

// The messages it answers.
const msgreceiver_s elflord_receivers[] = {
    {GMSG_STAND, elflord_stand},  {GMSG_RUN, elflord_run},           {GMSG_MISSILE, elflord_soa_start},
    {GMSG_PAIN, elflord_pain},    {GMSG_DEATH, elflord_death_start}, {GMSG_FLY, elflord_run},
    {GMSG_WAKEUP, elfLordWakeUp},
};

// Must come before any spawn, which reads the model index through this pointer.
void ElflordStaticsInit() { resources = M_ClassStatics(CID_ELFLORD, elflord_receivers, elflord_files); }

void SP_monster_elflord(edict_s *self)
{
    if (!flymonster_start(self))
        return;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_ELFLORD;
    M_StartHealth(self, 2250);
    self->yaw_speed = 20;
    self->gravity_scale = 0;
    // The box reaches 64 below the origin but only 16 above it; elflord_flymove measures the hover
    // height from that lower edge.
    VectorSet(self->box_min, -24, -24, -64);
    VectorSet(self->box_max, 24, 24, 16);
    VectorClear(self->velocity);
    self->mass = 2500;
    self->movetype = PHYSICSTYPE_STEP;
    self->entity_flags |= FL_FLY;
    self->clip_mask = MASK_MONSTERSOLID;
    self->server_flags |= SVF_BOSS | SVF_NO_IMPACT | SVF_ALWAYS_SEND;
    self->materialtype = MAT_FLESH;
    self->solid = SOLID_BBOX;
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    // Must start at 0, or the retreat would count as already made.
    self->dmg = 0;
    self->monsterinfo.pre_think = G_CB(elflord_PreThink);
    self->monsterinfo.pre_think_time = level.time + FRAMETIME / 2;
    self->entstate.skinnum = 0;
    self->monsterinfo.base_scale = self->entstate.scale = 2;
    // A count of 1 is below health_max, so the first attack choice leads into the wake-up instead
    // of a fight.
    self->count = 1;
    self->monsterinfo.rival_classname = const_cast<char *>("player");
    self->entstate.render_flags |= RF_LIGHT_PULSE;
    // Given after the handler is set; elflord_stand answers by setting the idle animation.
    M_Order(self, GMSG_STAND);
    gi.linkentity(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_elflord, G_CALLBACK(elflord_decell), G_CALLBACK(elflord_face), G_CALLBACK(elfLordCheckAttack),
            G_CALLBACK(elfLordPause), G_CALLBACK(elfLordGoCharge), G_CALLBACK(elflord_flymove),
            G_CALLBACK(elflordRandomRushSound), G_CALLBACK(elflord_ai_stand), G_CALLBACK(elflord_projectile_blocked),
            G_CALLBACK(elford_Attack), G_CALLBACK(elflord_soa_start), G_CALLBACK(elflord_soa_charge),
            G_CALLBACK(elflord_soa_go), G_CALLBACK(elflord_soa_end), G_CALLBACK(elflord_StartBeam),
            G_CALLBACK(elflord_track), G_CALLBACK(elflord_FixAngles), G_CALLBACK(elflord_EndBeam),
            G_CALLBACK(elflord_SlideMeter), G_CALLBACK(elflord_PreThink), G_CALLBACK(elflord_finish_death),
            G_CALLBACK(elflord_stand), G_CALLBACK(elflord_run), G_CALLBACK(elfLordWakeUp), G_CALLBACK(elflord_pain),
            G_CALLBACK(elflord_death_start), G_CALLBACK(SP_monster_elflord));
