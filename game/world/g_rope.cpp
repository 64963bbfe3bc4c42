// Ropes hanging from the ceiling: the grip where a player holds on and the
// free end swing as two linked pendulums, and the holding player rides on
// the grip. A rope with spawn flag 8 carries a chicken hung by its feet that
// knocks players over and answers the right blows in the right order.
#include "g_obj.h"
#include "g_rope_messages.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/player/p_game_local.h"
#include "qcommon/fx_ids.h"
#include "qcommon/materials.h"

#include "game/save/g_callback_list.h"
#include "qcommon/msg_effects.h"
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned ROPE_CHICKEN = 0x8;
constexpr int      CHICKEN_HANG_FRAME = 169, CHICKEN_FLAP_FRAME = 20;
using namespace rope_messages;

float chicken_sound_time;

int RopeKind(unsigned flags)
{
    if (flags & 2)
        return 1;
    if (flags & 1)
        return 2;
    if (flags & 4)
        return 3;
    return 0;
}

float RopeLength(const edict_s *rope) { return std::fabs(rope->box_max[2] - rope->box_min[2]); }

void Top(const edict_s *rope, vec3_t top)
{
    VectorCopy(rope->entstate.origin, top);
    top[2] += rope->box_max[2];
}

// A bob hangs from a pivot, pulled toward the rest point `depth` below the
// hanging axis and kept at length `length` from the pivot.
void Pendulum(edict_s *bob, const vec3_t pivot, const vec3_t axis, float depth, float length, float gain, float damp)
{
    vec3_t rest = {axis[0], axis[1], axis[2] - depth}, u, next, d;
    VectorSubtract(rest, bob->entstate.origin, u);
    VectorNormalize(u);
    const float h = std::hypot(pivot[0] - bob->entstate.origin[0], pivot[1] - bob->entstate.origin[1]);
    for (int i = 0; i < 3; i++)
        bob->velocity[i] = (bob->velocity[i] + u[i] * h * gain) * damp;
    VectorMA(bob->entstate.origin, 0.1f, bob->velocity, next);
    VectorSubtract(next, pivot, d);
    VectorNormalize(d);
    VectorMA(pivot, length, d, bob->entstate.origin);
}

edict_s *RopePart(edict_s *rope, float z)
{
    edict_s *e = G_Spawn();
    e->classname = const_cast<char *>("rope_part");
    VectorSet(e->entstate.origin, rope->entstate.origin[0], rope->entstate.origin[1], z);
    e->movetype = PHYSICSTYPE_NONE;
    e->solid = SOLID_NOT;
    e->server_flags |= SVF_ALWAYS_SEND;
    gi.linkentity(e);
    return e;
}

void rope_end_think(edict_s *rope)
{
    edict_s    *grip = rope->team_chain, *end = rope->target_entity;
    const float l = RopeLength(rope) - static_cast<float>(grip->eye_height);
    Pendulum(end, grip->entstate.origin, grip->entstate.origin, l, l, 1.0f, 0.95f);
}

void rope_think(edict_s *rope)
{
    edict_s *grip = rope->team_chain, *player = rope->enemy;
    if (!player)
        return;
    if (player->team_chain != rope)
        rope->enemy = player = nullptr;
    const bool holding = player && player->client &&
                         (player->client->playerinfo.player_flags & (PLAYER_FLAG_RELEASEROPE | PLAYER_FLAG_ONROPE)) ==
                             PLAYER_FLAG_ONROPE;
    if (!holding) {
        rope->count = 0;
        grip->entstate.effect_flags &= ~EF_ROPE_HELD;
        return;
    }
    edict_s *end = rope->target_entity;
    vec3_t   top;
    Top(rope, top);
    if (!rope->count) {
        rope->count = 1;
        grip->entstate.effect_flags |= EF_ROPE_HELD;
        gi.CreateEffect(player, FX_ROPE, FXF_AT_OWNER | FXF_TO_ALL | FXF_OPTION1, top, "ssbvvv", G_EntityNumber(grip),
                        G_EntityNumber(end), static_cast<int>(rope->bob), top, grip->entstate.origin,
                        end->entstate.origin);
    }
    trace_s tr;
    gi.trace(grip->entstate.origin, vec3_origin, vec3_origin, rope->entstate.origin, player, 0x3, &tr);
    bool clear = tr.fraction == 1.0f && !tr.allsolid && !tr.startsolid;
    if (clear) {
        gi.trace(player->entstate.origin, player->box_min, player->box_max, grip->entstate.origin, player,
                 MASK_PLAYER_SOLID, &tr);
        clear = tr.fraction == 1.0f && !tr.allsolid && !tr.startsolid;
    }
    if (!clear) {
        // The grip would carry him into a wall: it bounces back to him.
        VectorScale(grip->velocity, -0.5f, grip->velocity);
        VectorCopy(player->entstate.origin, grip->entstate.origin);
        return;
    }
    VectorCopy(grip->entstate.origin, player->entstate.origin);
    VectorCopy(grip->entstate.origin, player->client->playerinfo.origin);
    VectorClear(player->velocity);
    VectorClear(player->client->playerinfo.velocity);
    gi.linkentity(player);
}

void rope_sway(edict_s *rope)
{
    edict_s *grip = rope->team_chain, *end = rope->target_entity;
    vec3_t   top;
    Top(rope, top);
    if (std::fabs(grip->velocity[0]) >= 0.13f || std::fabs(grip->velocity[1]) >= 0.13f) {
        vec3_t d;
        VectorSubtract(top, grip->entstate.origin, d);
        Pendulum(grip, top, rope->entstate.origin, VectorLength(d), static_cast<float>(grip->eye_height), 1.0f, 0.95f);
        VectorCopy(grip->entstate.origin, rope->mover.position1);
        rope_end_think(rope);
    } else {
        // At rest the end draws a small ellipse, a turn every pi seconds.
        const float t = level.time;
        vec3_t      e = {rope->entstate.origin[0] + std::sin(2 * t) * 1.25f,
                         rope->entstate.origin[1] + std::cos(2 * t) * 1.75f, rope->entstate.origin[2] + rope->box_min[2]};
        VectorCopy(e, rope->mover.position1);
        VectorCopy(e, end->entstate.origin);
        vec3_t d;
        VectorSubtract(e, top, d);
        VectorNormalize(d);
        VectorMA(top, static_cast<float>(grip->eye_height), d, grip->entstate.origin);
    }
    gi.linkentity(grip);
    gi.linkentity(end);
    rope_think(rope);
    rope->think_time = level.time + 0.1f;
}

void rope_touch(edict_s *rope, edict_s *other, plane_s *, surface_s *)
{
    if (!other->classname || Q_stricmp(other->classname, "player") || !other->client)
        return;
    if (other->team_chain && (other->client->playerinfo.player_flags & PLAYER_FLAG_ONROPE))
        return;
    if (rope->enemy && rope->enemy != other)
        return;
    rope->enemy = other;
    rope->eye_height = static_cast<int>(other->entstate.origin[2]);
    other->team_chain = rope;
}

// ---------------------------------------------------------------------------
// The chicken on a rope

void rope_end_think2(edict_s *rope)
{
    const float l = RopeLength(rope);
    Pendulum(rope->target_entity, rope->entstate.origin, rope->entstate.origin, l, l, 0.75f, 0.99f);
    gi.linkentity(rope->target_entity);
    rope->think_time = level.time + 0.1f;
}

bool UsedRightAttack(int stage, edict_s *attacker, edict_s *inflictor)
{
    const playerinfo_s &pi = attacker->client->playerinfo;
    const int           s = pi.upper_seq ? pi.upper_seq : pi.lower_seq;
    switch (stage) {
    case 0:
        return s >= 1 && s <= 4;
    case 1:
        return s == 132 || s == 133;
    case 2:
        return s == 109;
    case 3:
        return inflictor && inflictor->classname && !Q_stricmp(inflictor->classname, "Spell_FlyingFist");
    default:
        return false;
    }
}

void JokeMessage(edict_s *player, int msg) { gi.gamemsg_centerprintf(player, static_cast<short>(msg)); }

void JokeMessages(edict_s *player, int a, int b)
{
    gi.msgdual_centerprintf(player, static_cast<short>(a), static_cast<short>(b));
}

void sir_quor_of_the_embarassingly_shortshanks_pain(edict_s *chicken, edict_s *attacker, float, int damage)
{
    VectorClear(chicken->velocity);
    chicken->health = 10000;
    edict_s *rope = chicken->enemy;
    if ((rope && rope->use) || !attacker || !attacker->client)
        return;
    const int stage = chicken->count;
    if (stage < STAGES) {
        if (!UsedRightAttack(stage, attacker, chicken->activator)) {
            JokeMessages(attacker, MSG_WRONG, MSG_STAGE + stage);
        } else if (LevelTimeReached(chicken->hurt_time)) {
            chicken->count = stage + 1;
            if (chicken->count == STAGES) {
                JokeMessage(attacker, MSG_DONE);
            } else {
                JokeMessages(attacker, MSG_RIGHT, MSG_STAGE + chicken->count);
                chicken->hurt_time = level.time + 1.0f;
            }
        }
    } else if (stage == STAGES) {
        JokeMessage(attacker, MSG_AFTER);
        chicken->count = 5;
    } else {
        gi.msgvar_centerprintf(attacker, static_cast<short>(MSG_TAUNT + irand(TAUNT_LOW, TAUNT_HIGH)), damage);
    }
}

void hanging_chicken_pain(edict_s *chicken, edict_s *attacker, float knockback, int damage)
{
    chicken->health = 10000;
    edict_s *end = chicken->team_chain;
    VectorCopy(end->entstate.origin, chicken->entstate.origin);
    chicken->velocity[2] = 0;
    VectorCopy(chicken->velocity, end->velocity);
    VectorClear(chicken->velocity);
    VectorClear(chicken->added_velocity);
    chicken->server_flags &= ~SVF_BURNING;
    sir_quor_of_the_embarassingly_shortshanks_pain(chicken, attacker, knockback, damage);
    gi.CreateEffect(chicken, FX_CHICKEN_EXPLODE, damage < 100 ? FXF_AT_OWNER | FXF_OPTION1 : FXF_AT_OWNER, nullptr, "");
    gi.sound(chicken, CHAN_AUTO,
             gi.soundindex(irand(0, 1) ? "monsters/chicken/pain1.wav" : "monsters/chicken/pain2.wav"), 1, ATTN_NORM, 0);
}

bool InFront(const edict_s *self, const edict_s *other)
{
    vec3_t forward, d;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(other->entstate.origin, self->entstate.origin, d);
    VectorNormalize(d);
    return DotProduct(d, forward) > 0.3f;
}

// What the chicken does to what it swings into.
void ChickenBump(edict_s *chicken, edict_s *end, edict_s *struck, const trace_s &tr)
{
    vec3_t d;
    VectorSubtract(end->entstate.origin, chicken->entstate.origin, d);
    const float n = VectorNormalize(d);
    const float size = VectorLength(struck->box_size);
    float       m = size > 0 ? n * 600 / (size * 3) : 0;
    if (struck->client)
        m *= struck->groundentity ? 4.0f : 0.25f;
    if (m > 512)
        m = 512;
    vec3_t kick;
    VectorScale(d, m, kick);
    const float cap = struck->client ? 30.0f : 120.0f;
    if ((d[2] > -0.5f || struck->groundentity) && kick[2] < cap && m > 30)
        kick[2] = m < cap ? m : cap;
    VectorAdd(struck->velocity, kick, struck->velocity);

    if (gameclient_s *cl = struck->client) {
        playerinfo_s &pi = cl->playerinfo;
        pi.player_flags |= PLAYER_FLAG_ANIMVEL;
        float until;
        if (m >= 200 && !struck->dead_state && pi.lower_seq != ASEQ_KNOCK_DOWN && InFront(chicken, struck)) {
            if (level.time - chicken_sound_time >= 3.0f || level.time < chicken_sound_time) {
                gi.sound(struck, CHAN_BODY, gi.soundindex("monsters/pssithra/land.wav"), 1, ATTN_NORM, 0);
                chicken_sound_time = level.time;
            }
            if (pe && pe->PlayerAnimSetLowerSeq && pe->PlayerAnimSetUpperSeq) {
                pe->PlayerAnimSetLowerSeq(&pi, ASEQ_KNOCK_DOWN);
                pe->PlayerAnimSetUpperSeq(&pi, 0);
            }
            if (pe && pe->TurnOffPlayerEffects)
                pe->TurnOffPlayerEffects(&pi);
            VectorMA(struck->velocity, 3, kick, struck->velocity);
            until = level.time + 3.0f;
        } else {
            until = m >= 500 ? level.time + 1.25f : level.time + m * 0.0025f;
        }
        if (until > pi.knockback_end)
            pi.knockback_end = until;
        VectorCopy(struck->velocity, pi.velocity);
    }

    if (m < 100) {
        VectorScale(end->velocity, -0.5f, end->velocity);
    } else {
        VectorMA(tr.endpos, -0.2f * m, d, end->entstate.origin);
        VectorScale(end->velocity, -0.00125f * m, end->velocity);
    }
}

void hanging_chicken_think(edict_s *chicken)
{
    edict_s  *end = chicken->team_chain, *rope = chicken->enemy;
    const int speed = static_cast<int>(std::hypot(end->velocity[0], end->velocity[1]));
    if (speed < 101) {
        chicken->dmg = (chicken->dmg + 1) % 6;
        chicken->entstate.frame = static_cast<short>(CHICKEN_HANG_FRAME + chicken->dmg);
    } else {
        chicken->dmg = (chicken->dmg + 1) % 4;
        chicken->entstate.frame = static_cast<short>(CHICKEN_FLAP_FRAME + chicken->dmg);
    }

    trace_s tr;
    gi.trace(chicken->entstate.origin, chicken->box_min, chicken->box_max, end->entstate.origin, chicken,
             chicken->clip_mask, &tr);
    if (tr.ent && tr.ent != g_edicts && tr.ent->movetype != PHYSICSTYPE_NONE && tr.ent->movetype != PHYSICSTYPE_PUSH)
        ChickenBump(chicken, end, tr.ent, tr);

    VectorCopy(end->entstate.origin, chicken->entstate.origin);
    vec3_t d, a;
    VectorSubtract(rope->entstate.origin, chicken->entstate.origin, d);
    vectoangles(d, a);
    const float diff = a[YAW] - chicken->entstate.angles[YAW];
    if (diff != 0)
        chicken->entstate.angles[YAW] = std::fabs(diff) > 8 ? chicken->entstate.angles[YAW] + (diff > 0 ? -8.0f : 8.0f)
                                                            : a[YAW];

    if (irand(0, 100) == 0)
        gi.sound(chicken, CHAN_AUTO,
                 gi.soundindex(irand(0, 1) ? "monsters/chicken/cluck1.wav" : "monsters/chicken/cluck2.wav"), 1,
                 ATTN_NORM, 0);
    VectorClear(chicken->velocity);
    gi.linkentity(chicken);
    chicken->think_time = level.time + 0.1f;
}

void sir_quor_of_the_embarassingly_shortshanks_use(edict_s *rope, edict_s *, edict_s *activator)
{
    if (!activator || !activator->client)
        return;
    JokeMessage(activator, MSG_JOKE_USE + static_cast<int>(rope->damage_radius));
    rope->damage_radius += 1;
    if (rope->damage_radius >= JOKE_USES)
        rope->use = nullptr;
}

void rope_use(edict_s *rope, edict_s *other, edict_s *activator)
{
    sir_quor_of_the_embarassingly_shortshanks_use(rope, other, activator);
}

void spawn_hanging_chicken(edict_s *rope)
{
    gi.setmodel(rope, rope->model);
    rope->box_min[0] = rope->box_min[1] = -32;
    rope->box_max[0] = rope->box_max[1] = 32;
    VectorClear(rope->velocity);
    rope->movetype = PHYSICSTYPE_NONE;
    rope->solid = SOLID_NOT;
    rope->server_flags = SVF_NOCLIENT;

    edict_s *end = RopePart(rope, rope->entstate.origin[2] + rope->box_min[2]);
    end->owner = rope;
    end->bob = rope->bob = 0;
    rope->target_entity = end;
    gi.CreatePersistantEffect(rope, FX_ROPE, FXF_TO_ALL, rope->entstate.origin, "ssbvvv", G_EntityNumber(end),
                              G_EntityNumber(end), 0, end->entstate.origin, end->entstate.origin, end->entstate.origin);
    rope->think = G_CB(rope_end_think2);
    rope->think_time = level.time + 0.1f;

    edict_s *chicken = G_Spawn();
    chicken->classname = const_cast<char *>("QUOR");
    chicken->entstate.modelindex = static_cast<byte>(gi.modelindex("models/monsters/chicken2/tris.fm"));
    VectorSet(chicken->box_min, -16, -16, -8);
    VectorSet(chicken->box_max, 16, 16, 16);
    chicken->gravity_scale = 0;
    chicken->enemy = rope;
    chicken->pain = G_CB(hanging_chicken_pain);
    chicken->class_id = CID_NONE;
    chicken->client = nullptr;
    chicken->health = 10000;
    chicken->movetype = PHYSICSTYPE_STEP;
    chicken->solid = SOLID_BBOX;
    chicken->takedamage = 1;
    chicken->clip_mask = MASK_MONSTERSOLID;
    chicken->server_flags = SVF_ALLOW_AUTO_TARGET | SVF_NO_IMPACT_DAMAGE;
    chicken->entstate.effect_flags = EF_NODRAW_SHADOW;
    chicken->entstate.angles[PITCH] += 180;  // head down
    VectorCopy(end->entstate.origin, chicken->entstate.origin);
    chicken->team_chain = end;
    chicken->entstate.scale = 1.0f;
    chicken->materialtype = MAT_FLESH;
    chicken->think = G_CB(hanging_chicken_think);
    chicken->think_time = level.time + 0.1f;
    rope->team_chain = chicken;
    gi.linkentity(chicken);
}

}  // namespace

void SP_obj_rope(edict_s *rope)
{
    if (rope->spawnflags & ROPE_CHICKEN) {
        if (!rope->targetname)
            gi.dprintf("Chicken on a Rope with no targetname...\n");
        else
            rope->use = G_CB(rope_use);
        spawn_hanging_chicken(rope);
        return;
    }
    gi.setmodel(rope, rope->model);
    rope->box_min[0] = rope->box_min[1] = -32;
    rope->box_max[0] = rope->box_max[1] = 32;
    VectorClear(rope->velocity);
    rope->movetype = PHYSICSTYPE_NONE;
    rope->solid = SOLID_TRIGGER;
    rope->touch = G_CB(rope_touch);
    rope->server_flags |= SVF_NOCLIENT;

    edict_s *end = RopePart(rope, rope->entstate.origin[2] + rope->box_min[2]);
    edict_s *grip = RopePart(rope, rope->entstate.origin[2] + rope->box_max[2] + 4);
    rope->target_entity = end;
    rope->team_chain = grip;
    rope->bob = end->bob = grip->bob = static_cast<float>(RopeKind(rope->spawnflags));

    rope_sway(rope);
    gi.CreatePersistantEffect(rope, FX_ROPE, FXF_TO_ALL, rope->entstate.origin, "ssbvvv", G_EntityNumber(grip),
                              G_EntityNumber(end), static_cast<int>(rope->bob), rope->entstate.origin,
                              grip->entstate.origin, end->entstate.origin);
    rope->think = G_CB(rope_sway);
    rope->think_time = level.time + 1.0f;
    gi.linkentity(rope);
}

bool IsPlainRope(const edict_s *rope) { return rope && rope->touch == rope_touch && rope->team_chain; }

G_CALLBACKS(g_rope, G_CALLBACK(Pendulum), G_CALLBACK(rope_end_think), G_CALLBACK(rope_think), G_CALLBACK(rope_sway),
            G_CALLBACK(rope_touch), G_CALLBACK(rope_end_think2), G_CALLBACK(hanging_chicken_pain),
            G_CALLBACK(hanging_chicken_think), G_CALLBACK(sir_quor_of_the_embarassingly_shortshanks_use),
            G_CALLBACK(sir_quor_of_the_embarassingly_shortshanks_pain), G_CALLBACK(rope_use),
            G_CALLBACK(spawn_hanging_chicken), G_CALLBACK(SP_obj_rope));
