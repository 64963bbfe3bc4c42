// The ripper, the unpowered cast of the mace item: an instant strike along
// the aim that bursts into eight balls flying flat in a star. The balls cut
// through creatures on the path they flew since their last think and vanish
// at the first wall; reflecting targets only go unhurt.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"

namespace {

// Fires an instant strike, then leaves eight flying balls to do the rest. SpellCastRipper traces
// from the caster to the start point and on along the aim, and hands what it found to Burst, which
// hurts the direct target and spawns the balls. From then on the balls run by their callbacks:
// RipperBallThink sweeps the stretch flown since the last think, with misc_vector as the
// remembered position, and RipperBallTouch frees the ball.
constexpr int   RIPPER_BALLS = 8, MAX_CUTS = 6;
constexpr float RIPPER_RANGE = 2000, BALL_SPEED = 500;

void RipperBallTouch(edict_s *ball, edict_s *, plane_s *, surface_s *) { G_SetToFree(ball); }

// The sweep runs backwards, from the present origin to misc_vector, so the victim nearest the ball
// is cut first. At 500 units a second and 0.1 second between thinks the stretch is about 50 units.
// An entity that goes unhurt still uses up one of the MAX_CUTS.
void RipperBallThink(edict_s *ball)
{
    static const vec3_t mins = {-8, -8, -8}, maxs = {8, 8, 8};
    vec3_t              from;
    VectorCopy(ball->entstate.origin, from);
    edict_s *skip = ball;
    trace_s  tr;
    gi.trace(from, mins, maxs, ball->misc_vector, skip, 0x6000003, &tr);
    for (int cuts = 0; cuts < MAX_CUTS && tr.ent && tr.ent != g_edicts && tr.ent->takedamage && tr.fraction < 0.99f;
         cuts++) {
        edict_s *e = tr.ent;
        // Past the first entity the trace no longer skips the ball's
        // owner, so a caster standing on the segment is passed here.
        if (e != ball->owner && !EntReflecting(e, true, true)) {
            T_Damage(e, ball, ball->owner, ball->move_dir, tr.endpos, vec3_origin, 20, 0, DMGF_MARKED | DMGF_SPELL,
                     MOD_RIPPER);
            if (e->server_flags & SVF_MONSTER) {
                vec3_t spray;
                VectorScale(ball->move_dir, 125, spray);
                gi.CreateEffect(nullptr, FX_BLOOD, e->materialtype == MAT_INSECT ? FXF_OPTION3 : 0, ball->misc_vector,
                                "ub", spray, 20);
            }
            SpellSound(ball, CHAN_WEAPON, "weapons/RipperDamage.wav");
        }
        if (tr.contents & 0x3)
            break;
        vec3_t left;
        VectorSubtract(ball->misc_vector, tr.endpos, left);
        float remaining = VectorNormalize(left);
        VectorCopy(tr.endpos, from);
        // Steps past the victim: with 50 units left, the next trace covers the last 34. With 16 or
        // fewer left the step would reach or overshoot misc_vector, so the trace starts at the hit
        // itself.
        if (remaining > 16)
            VectorMA(from, 16, left, from);
        skip = e;
        gi.trace(from, mins, maxs, ball->misc_vector, skip, 0x6000003, &tr);
    }
    // Must follow the loop, which still needs the old position; the next sweep ends here.
    VectorCopy(ball->entstate.origin, ball->misc_vector);
    ball->server_flags |= SVF_NOCLIENT;
    ball->think_time = level.time + 0.1f;
}

void Burst(edict_s *caster, edict_s *hit, const vec3_t start, const vec3_t at, const vec3_t aim_angles)
{
    AlertMonsters(caster, caster, 2.0f, false);
    vec3_t forward, from;
    AngleVectors(aim_angles, forward, nullptr, nullptr);
    // A direct hit starts the balls at the point of impact, with knockback twice the damage (45
    // gives 90). Otherwise they start 8 units back along the aim.
    if (hit && hit != g_edicts && hit->takedamage) {
        int d = irand(40, 50);
        T_Damage(hit, caster, caster, forward, at, forward, d, 2 * d, DMGF_SPELL, MOD_RIPPER);
        VectorCopy(at, from);
    } else {
        VectorMA(at, -8, forward, from);
    }
    // Aim yaw plus 22.5 degrees, in 256ths of a circle: yaw 10 gives 23.1, cut to 23, which is
    // 32.3 degrees. The offset puts the aim between two balls, and the mask wraps negative yaws
    // into 0 to 255. The balls' angle is rebuilt from this number, so they fly by the same rounded
    // angle the effect is sent.
    int   yaw = static_cast<int>((aim_angles[YAW] * 0.017453292f + 0.39269908169872414f) * 40.74366543152521f) & 0xff;
    float a = static_cast<float>(yaw) * 0.02454369260617026f;
    short numbers[RIPPER_BALLS];
    edict_s *ball = nullptr;
    for (int i = 0; i < RIPPER_BALLS; i++, a += 0.7853981633974483f) {
        ball = G_Spawn();
        ball->classname = const_cast<char *>("Spell_Ripper");
        VectorSet(ball->box_min, -8, -8, -8);
        VectorSet(ball->box_max, 8, 8, 8);
        ball->movetype = PHYSICSTYPE_MISSILE;
        ball->solid = SOLID_BBOX;
        ball->clip_mask = 0x3;
        ball->entstate.effect_flags |= EF_OWNED_EFFECTS;
        ball->server_flags |= SVF_ALWAYS_SEND;
        ball->dmg = 20;
        ball->owner = caster;
        VectorSet(ball->move_dir, std::cos(a), std::sin(a), 0);
        VectorScale(ball->move_dir, BALL_SPEED, ball->velocity);
        VectorCopy(from, ball->entstate.origin);
        VectorCopy(from, ball->misc_vector);
        ball->touch = G_CB(RipperBallTouch);
        ball->think = G_CB(RipperBallThink);
        ball->think_time = level.time + 0.1f;
        G_LinkMissile(ball);
        numbers[i] = static_cast<short>(G_EntityNumber(ball));
    }
    SpellSound(ball, CHAN_WEAPON, "weapons/RipperImpact.wav");
    // The format has room for exactly eight entity numbers, so RIPPER_BALLS can't change without
    // this call.
    gi.CreateEffect(ball, FX_RIPPER_EXPLODE, FXF_AT_OWNER, nullptr, "vbssssssss", start, yaw, numbers[0], numbers[1],
                    numbers[2], numbers[3], numbers[4], numbers[5], numbers[6], numbers[7]);
}

}  // namespace

void SpellCastRipper(edict_s *caster, const vec3_t start, const vec3_t aim_angles)
{
    static const vec3_t mins = {-12, -12, -12}, maxs = {12, 12, 12};
    SpellSound(caster, CHAN_WEAPON, "weapons/RipperFire.wav");
    trace_s tr;
    gi.trace(caster->entstate.origin, mins, maxs, start, caster, MASK_PLAYER_SOLID, &tr);
    // Something stands between the caster and the start point: burst there, so the strike doesn't
    // begin beyond it.
    if (tr.startsolid || tr.fraction < 0.99f) {
        Burst(caster, tr.ent, caster->entstate.origin, tr.endpos, aim_angles);
        return;
    }
    vec3_t forward, end;
    AngleVectors(aim_angles, forward, nullptr, nullptr);
    VectorMA(start, RIPPER_RANGE, forward, end);
    gi.trace(start, mins, maxs, end, caster, 0x6000003, &tr);
    HitBeastOnLine(start, start, end, caster, tr);
    Burst(caster, tr.ent, start, tr.endpos, aim_angles);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_ripper, G_CALLBACK(RipperBallTouch), G_CALLBACK(RipperBallThink), G_CALLBACK(SpellCastRipper));
