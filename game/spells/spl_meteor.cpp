// The meteor barrier: up to four meteors spiral out from the caster and
// circle him, each now and then looking for a target within 800 units to
// home in on. Each costs its mana as it is made. The caster's slots and the
// bits of his record say which meteors still circle; a meteor whose caster
// died or left bursts at its next think.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"
#include "qcommon/snd_channels.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Moves each meteor through a chain of thinks: SpiralThink widens its circle, OrbitThink holds it
// there and looks for targets, and SeekThink flies it at one. Contact arrives through
// MeteorBlocked in MeteorImpact, which reflects the meteor or ends it in Burst. A meteor's health
// holds its slot number, which ties it to the caster's meteor_slots, meteor_bits and numbered
// effect. The bit is cleared when it leaves the orbit, but the slot stays taken until it bursts,
// so a new cast cannot reuse the number while it flies.
constexpr int   METEORS = 4, REMOVE_METEORS = 2;
constexpr float ORBIT_RADIUS = 30, SPIRAL_STEP = 6, SEEK_RANGE = 800, SEEK_SPEED = 600;
const vec3_t    BBMin = {-5, -5, -5}, BBMax = {5, 5, 5};

void MeteorImpact(edict_s *meteor, trace_s *trace);
void MeteorBlocked(edict_s *meteor, trace_s *trace) { MeteorImpact(meteor, trace); }

bool CasterHere(const edict_s *meteor)
{
    const edict_s *c = meteor->owner;
    // The thinks read the owner's origin, so this must hold before they place the meteor.
    return c && c->in_use && c->client && c->health > 0;
}

void SetMeteorSound(edict_s *caster)
{
    if (!caster || !caster->client)
        return;
    // Has to be called after a change to meteor_bits: the loop plays while one bit is left and
    // stops with the last.
    if (caster->client->playerinfo.meteor_bits) {
        caster->entstate.loop_sound = static_cast<byte>(gi.soundindex("weapons/MeteorBarrierAmbient.wav"));
        caster->entstate.loop_sound_data = 249;
    } else {
        caster->entstate.loop_sound = 0;
    }
}

void LeaveOrbit(edict_s *meteor)
{
    edict_s *caster = meteor->owner;
    int      index = meteor->health;
    // Zero means no effect is held. Zeroing it after removal lets Burst call this again for a
    // meteor that already left to seek.
    if (meteor->persistent_fx) {
        gi.RemovePersistantEffect(meteor->persistent_fx, REMOVE_METEORS);
        meteor->persistent_fx = 0;
        if (caster)
            gi.RemoveEffects(caster, FX_METEOR_BARRIER + index);
    }
    if (caster && caster->client && index >= 0 && index < METEORS) {
        // Clears this meteor's bit alone: for slot 2, bits 1111 become 1011.
        caster->client->playerinfo.meteor_bits &= static_cast<byte>(~(1 << index));
        SetMeteorSound(caster);
    }
}

// flag 1 shows the burst, flag 2 marks it as a hit.
void Burst(edict_s *meteor, int flags)
{
    if (flags & 1) {
        vec3_t back;
        VectorScale(meteor->move_dir, -1, back);
        gi.CreateEffect(nullptr, FX_METEOR_EXPLODE, FXF_TO_ALL | ((flags & 2) ? FXF_OPTION1 : 0),
                        meteor->entstate.origin, "d", back);
        gi.sound(meteor, CHAN_BODY, gi.soundindex("weapons/MeteorBarrierImpact.wav"), 2, ATTN_NORM, 0);
    }
    // Needs the owner and slot number, so it comes before the meteor is freed.
    LeaveOrbit(meteor);
    edict_s *caster = meteor->owner;
    int      index = meteor->health;
    // The slot is emptied only if it still points at this meteor, so one that a reflected copy
    // took over is left alone.
    if (caster && caster->client && index >= 0 && index < METEORS && caster->client->meteor_slots[index] == meteor)
        caster->client->meteor_slots[index] = nullptr;
    G_SetToFree(meteor);
}

void BurstThink(edict_s *meteor) { Burst(meteor, 1); }

float OrbitAngle(const edict_s *meteor)
{
    // 150 degrees a second, one turn in 2.4 s, with 90 degrees between slots. At time 2, slot 1
    // stands at 300 + 90 = 390, which is 30 degrees. Taking the angle from the level clock keeps
    // the spacing even when meteors were cast at different times.
    return static_cast<float>((150.0 * level.time + 90.0 * meteor->health) * 0.017453292);
}

void SeekThink(edict_s *meteor);

void OrbitThink(edict_s *meteor)
{
    // A search is made only when the draw is 0, so most thinks just move the meteor on.
    if (irand(0, 12) == 0) {
        if (edict_s *target = FindSpellTargetInRadius(meteor, SEEK_RANGE, meteor->entstate.origin, BBMin, BBMax)) {
            meteor->enemy = target;
            meteor->solid = SOLID_BBOX;
            VectorCopy(BBMin, meteor->box_min);
            VectorCopy(BBMax, meteor->box_max);
            meteor->accel = 0;
            meteor->think = G_CB(SeekThink);
            meteor->movetype = PHYSICSTYPE_FLY;
            // Replaces the whole set of flags and so drops SVF_NOCLIENT from the cast: the meteor
            // is now sent to clients itself, no longer shown through the effect on the caster.
            meteor->server_flags = SVF_ALWAYS_SEND;
            meteor->entstate.effect_flags |= EF_ALWAYS_ADDTOVIEW | EF_OWNED_EFFECTS;
            meteor->think_time = level.time + 0.1f;
            // Keeps the target's class, so SeekThink can tell when the entity has since been
            // reused for something else.
            meteor->targetname = target->classname;
            gi.linkentity(meteor);
            trace_s tr;
            gi.trace(meteor->entstate.origin, meteor->box_min, meteor->box_max, meteor->entstate.origin, meteor,
                     MASK_MONSTERSOLID, &tr);
            // It was not solid in orbit and may already overlap something. The impact frees it and
            // leaves the orbit through Burst, hence the return before LeaveOrbit.
            if (tr.startsolid) {
                MeteorImpact(meteor, &tr);
                return;
            }
            gi.sound(meteor, CHAN_BODY, gi.soundindex("weapons/MeteorBarrierSeek.wav"), 1, ATTN_NORM, 0);
            gi.CreateEffect(meteor, FX_METEOR_TRAVEL, FXF_AT_OWNER | FXF_TO_ALL, nullptr, "");
            LeaveOrbit(meteor);
            return;
        }
    }
    // Age in steps of 20 a think. Slot 0 counts from 0 to 5000 in 250 thinks, about 25 s; slot 3
    // runs from 270 to 5600, about 26.7 s, so a full set does not burst all at once.
    meteor->random += 20;
    if (!CasterHere(meteor) || meteor->random >= 5000 + 200 * meteor->health) {
        Burst(meteor, 1);
        return;
    }
    float    a = OrbitAngle(meteor);
    edict_s *c = meteor->owner;
    meteor->entstate.origin[0] = c->entstate.origin[0] + ORBIT_RADIUS * std::cos(a);
    meteor->entstate.origin[1] = c->entstate.origin[1] + ORBIT_RADIUS * std::sin(a);
    // Bobs up to 10 units above and below the caster's origin, at a different rate from the
    // circling.
    meteor->entstate.origin[2] = c->entstate.origin[2] + 10 * std::cos(a * 1.5915494309189535f);
    gi.linkentity(meteor);
    meteor->think_time = level.time + 0.1f;
}

void SpiralThink(edict_s *meteor)
{
    if (!CasterHere(meteor)) {
        Burst(meteor, 1);
        return;
    }
    float    a = OrbitAngle(meteor);
    edict_s *c = meteor->owner;
    // The radius runs 0, 6, 12 and so on up to 36 over seven thinks, then OrbitThink takes over at
    // 30. No targets are sought during the spiral.
    float    r = SPIRAL_STEP * static_cast<float>(meteor->count);
    meteor->entstate.origin[0] = c->entstate.origin[0] + r * std::cos(a);
    meteor->entstate.origin[1] = c->entstate.origin[1] + r * std::sin(a);
    meteor->entstate.origin[2] = c->entstate.origin[2] + 10 * std::cos(a * 1.5915494309189535f);
    gi.linkentity(meteor);
    if (meteor->count++ > 5) {
        meteor->think = G_CB(OrbitThink);
        // The age starts here, so the time spent spiralling does not count against the orbit.
        meteor->random = static_cast<float>(meteor->health * 90);
    }
    meteor->think_time = level.time + 0.1f;
}

void SeekThink(edict_s *meteor)
{
    // accel is 0 on the first pass and 1 afterwards. In deathmatch the meteor therefore steers
    // once, then flies straight and bursts two seconds later if it hits nothing; elsewhere it
    // steers again every 0.1 s.
    if (deathmatch->value != 0 && meteor->accel != 0) {
        meteor->think = G_CB(BurstThink);
        meteor->think_time = level.time + 2.0f;
        return;
    }
    edict_s *t = meteor->enemy;
    if (!t || !t->in_use || t->health < 1 || !meteor->targetname || !t->classname ||
        strcmp(t->classname, meteor->targetname)) {
        Burst(meteor, 1);
        return;
    }
    vec3_t aim, diff;
    for (int i = 0; i < 3; i++)
        aim[i] = t->entstate.origin[i] + 0.5f * (t->box_min[i] + t->box_max[i]);
    VectorSubtract(aim, meteor->entstate.origin, diff);
    // Ten times the distance covers the gap in one think: at 40 units the speed is 400. Beyond 60
    // units the fixed 600 below takes over, the same value as 60 times 10.
    VectorScale(diff, 10, meteor->velocity);
    float d = VectorLength(diff);
    if (d < 5) {
        trace_s tr;
        // Close enough to count as a hit: a trace in place finds what the box overlaps and gives
        // the impact its entity and plane.
        gi.trace(meteor->entstate.origin, meteor->box_min, meteor->box_max, meteor->entstate.origin, meteor,
                 MASK_MONSTERSOLID, &tr);
        MeteorImpact(meteor, &tr);
        return;
    }
    VectorNormalize2(diff, meteor->move_dir);
    if (d > 60)
        VectorScale(meteor->move_dir, SEEK_SPEED, meteor->velocity);
    meteor->accel = 1.0f;
    meteor->think_time = level.time + 0.1f;
}

void ReflectedThink(edict_s *meteor)
{
    meteor->random += 20;
    // A reflected meteor does not steer. It lasts while its enemy lives and its age, carried over
    // from the original, is under the limit; without an enemy it bursts at its first think.
    if (meteor->enemy && meteor->enemy->in_use && meteor->enemy->health > 0 &&
        meteor->random < 5000 + 200 * meteor->health) {
        meteor->think_time = level.time + 0.1f;
        return;
    }
    Burst(meteor, 1);
}

void MeteorImpact(edict_s *meteor, trace_s *trace)
{
    edict_s *hit = trace ? trace->ent : nullptr;
    if (meteor->reflections_left && hit && EntReflecting(hit, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(meteor->velocity, v);
        VectorScale(v, 300, v);
        // The copy replaces this meteor, which is freed inside the call. Once the count of
        // reflections is used up, a reflecting target is hit like any other.
        MeteorBarrierReflect(meteor, hit, v);
        return;
    }
    if (trace && trace->surface && (trace->surface->flags & SURF_SKY)) {
        // Shows the burst without the hit mark, and neither alerts monsters nor does damage.
        Burst(meteor, 1);
        return;
    }
    AlertMonsters(meteor, meteor->owner, 1.0f, false);
    if (hit && hit != g_edicts && hit->takedamage)
        T_Damage(hit, meteor, meteor->owner, meteor->move_dir, meteor->entstate.origin,
                 trace ? trace->plane.normal : vec3_origin, meteor->dmg, 0, DMGF_SPELL, MOD_METEOR);
    else
        VectorMA(meteor->entstate.origin, -8, meteor->move_dir, meteor->entstate.origin);
    Burst(meteor, 3);
}

void create_meteor(edict_s *meteor)
{
    meteor->movetype = PHYSICSTYPE_NOCLIP;
    meteor->classname = const_cast<char *>("Spell_MeteorBarrier");
    meteor->isBlocked = G_CB(MeteorBlocked);
    meteor->struck_by = G_CB(MeteorBlocked);
    meteor->dmg = irand(35, 40);
    if (deathmatch->value != 0)
        meteor->dmg /= 2;
    VectorSet(meteor->box_min, -4, -4, -4);
    VectorSet(meteor->box_max, 4, 4, 4);
    meteor->clip_mask = 0x6000003;
    meteor->gravity_scale = 0;
    meteor->takedamage = 0;
    // Sets a time but no think function, so both callers have to choose one themselves.
    meteor->think_time = level.time + 0.1f;
}

}  // namespace

// The copy keeps the caster as its owner: a turned-back meteor still burns
// for the one who cast it, only away from the reflector.
edict_s *MeteorBarrierReflect(edict_s *meteor, edict_s *, const vec3_t velocity)
{
    edict_s *copy = G_Spawn();
    VectorCopy(meteor->entstate.origin, copy->entstate.origin);
    // Comes first because it sets the noclip movement and the smaller box, which the lines below
    // overwrite for free flight.
    create_meteor(copy);
    VectorCopy(velocity, copy->velocity);
    copy->owner = meteor->owner;
    copy->enemy = meteor->enemy;
    copy->health = meteor->health;
    copy->count = meteor->count;
    // The age is carried over, so being reflected does not lengthen a meteor's life.
    copy->random = meteor->random;
    copy->solid = meteor->solid;
    copy->ring_repel_time = meteor->ring_repel_time;
    VectorCopy(BBMin, copy->box_min);
    VectorCopy(BBMax, copy->box_max);
    copy->movetype = PHYSICSTYPE_FLY;
    copy->think = G_CB(ReflectedThink);
    copy->reflections_left = meteor->reflections_left - 1;
    copy->entstate.effect_flags |= EF_ALWAYS_ADDTOVIEW | EF_OWNED_EFFECTS;
    copy->server_flags = SVF_ALWAYS_SEND;
    gi.linkentity(copy);
    // Clears the original's effect and bit before the copy takes the slot, so the slot stays
    // occupied until the copy bursts.
    LeaveOrbit(meteor);
    edict_s *caster = meteor->owner;
    if (caster && caster->client && copy->health >= 0 && copy->health < METEORS)
        caster->client->meteor_slots[copy->health] = copy;
    gi.CreateEffect(copy, FX_METEOR_TRAVEL, FXF_AT_OWNER | FXF_TO_ALL, nullptr, "");
    G_SetToFree(meteor);
    gi.CreateEffect(copy, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", copy->velocity);
    return copy;
}

void SpellCastMeteorBarrier(edict_s *caster, const vec3_t start)
{
    gameclient_s *cl = caster ? caster->client : nullptr;
    if (!cl)
        return;
    playerinfo_s &pi = cl->playerinfo;
    const item_s *def = pi.persistent.defence;
    int           idx = pi.defence_ammo_index;
    int           cost = def ? def->quantity : 0;
    int           made = 0;
    for (int index = 0; index < METEORS; index++) {
        // A recast fills only the empty slots, so meteors already out are kept and not paid for
        // again.
        if (cl->meteor_slots[index])
            continue;
        // Stops at the first meteor the caster cannot pay for and keeps those made. With 25 mana
        // at a cost of 10, two are made and 5 is left. Infinite mana skips the charge below, but
        // not this test.
        if (idx <= 0 || idx >= MAX_PLAYER_INVENTORY || pi.persistent.inventory[idx] < cost)
            break;
        if (!InfiniteMana())
            pi.persistent.inventory[idx] -= cost;
        edict_s *meteor = G_Spawn();
        // The meteor itself is not sent to clients while it circles; the persistent effect on the
        // caster shows it.
        meteor->server_flags = SVF_NOCLIENT;
        cl->meteor_slots[index] = meteor;
        VectorCopy(start, meteor->entstate.origin);
        create_meteor(meteor);
        meteor->random = 0;
        meteor->reflections_left = 8;
        // Later code takes the slot number from health, not hit points, so changing it would break
        // the angle, the age limit and the cleanup.
        meteor->health = index;
        meteor->think = G_CB(SpiralThink);
        meteor->count = 0;
        meteor->solid = SOLID_NOT;
        meteor->owner = caster;
        pi.meteor_bits |= static_cast<byte>(1 << index);
        gi.linkentity(meteor);
        // A full effect table hands back no number; the meteor then has none.
        meteor->persistent_fx = std::max(0, gi.CreatePersistantEffect(caster, FX_METEOR_BARRIER + index,
                                                                      FXF_AT_OWNER | FXF_TO_ALL | (index << 5), nullptr,
                                                                      ""));
        made++;
    }
    // With the slots full or no mana the cast ends silently and charges nothing.
    if (!made)
        return;
    SpellSound(caster, CHAN_WEAPON, "weapons/MeteorBarrierCast.wav");
    SetMeteorSound(caster);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_meteor, G_CALLBACK(MeteorBlocked), G_CALLBACK(BurstThink), G_CALLBACK(OrbitThink),
            G_CALLBACK(SpiralThink), G_CALLBACK(SeekThink), G_CALLBACK(ReflectedThink), G_CALLBACK(MeteorImpact),
            G_CALLBACK(create_meteor), G_CALLBACK(SpellCastMeteorBarrier));
