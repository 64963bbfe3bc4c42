// The assassin's tricks: the spinning thrown dagger (which spells and shields
// turn back) and the close slash; the teleport, a search for a standing spot
// behind or around the enemy that a placeholder holds until the assassin
// vanishes in smoke and reappears there; and the cloak, a fade driven by a
// pre-think that also watches for danger and decides when to reappear.
// Every spot the assassin moves to is checked for room at the moment it goes.
#include "m_assassin_local.h"
#include "game/framework/g_combat.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"
#include "qcommon/qfiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assassin {

namespace {

// Drives the assassin's tricks from assassinCloakThink, which re-arms itself as the pre-think and
// picks between fading, reappearing, fleeing water and dodging danger. Cloak states pass control
// by swapping the pre_think pointer, so that pointer is also the record of which state is running.
// A teleport runs in a fixed order: a destination is chosen, assassinPrepareTeleportDest stores it
// and puts a placeholder there, assassinReadyTeleport makes the smoke, and assassinGone checks the
// spot again and moves. Thrown and turned-back daggers are built by the same constructor and
// finished by LaunchDagger, and their touch function ends them or replaces them with a reflected
// copy.
constexpr const char *DAGGER_CLASS = "Assassin_Dagger";
constexpr const char *SPOT_CLASS = "assassin_spot";
constexpr float       DAGGER_SPEED = 500, DAGGER_REFLECT_SPEED = 250, DAGGER_LIFE = 3;
constexpr int         DAGGER_REFLECTIONS = 8;
constexpr int         MASK_DAGGER = MASK_MELEE_LINE;
constexpr float       SPOT_LIFE = 2;
// Levels at which the fade counts as done. assassinCloak lowers a channel only while it is above
// its level, so the final values lie somewhat below these.
constexpr float       CLOAK_RGB = 50, CLOAK_ALPHA = 150;

// The close slash turns toward the enemy's remaining health on hard skill:
// a blow from behind may finish it.
void Slash(edict_s *self, edict_s *enemy)
{
    PlaySlot(self, SND_SLASH1, CHAN_WEAPON);
    const vec3_t offset = {35, 0, 32};
    vec3_t       at, dir, angles;
    VectorGetOffsetOrigin(offset, self->entstate.origin, self->entstate.angles[YAW], at);
    VectorCopy(self->entstate.angles, angles);
    // The direction handed to T_Damage is a quarter turn from where the assassin faces, so it
    // points sideways along the swing and not at the enemy.
    angles[YAW] += 90;
    AngleVectors(angles, dir, nullptr, nullptr);
    int damage = irand(7, 13);
    // With the assassin outside the enemy's view, damage follows the enemy's health: at 100 health
    // a roll of -20 gives 80, and a roll of 0 or more asks for the whole 100 or beyond. The floor
    // of 13 keeps a nearly dead enemy from getting a tiny or negative blow.
    if (skill->value >= 2 && !infront(enemy, self))
        damage = std::max(13, irand(-20, 10) + enemy->health);
    T_Damage(enemy, self, self, dir, at, vec3_origin, damage, 0, 0, MOD_CREATURE);
}

// Builds the part that thrown and reflected daggers share. The caller still has to set origin,
// velocity, owner and think_time, then call LaunchDagger, which puts in the touch function and
// links the entity.
edict_s *create_assassin_dagger()
{
    edict_s *dagger = G_Spawn();
    dagger->classname = const_cast<char *>(DAGGER_CLASS);
    dagger->entstate.scale = 0.5f;
    VectorSet(dagger->box_min, -1, -1, -1);
    VectorSet(dagger->box_max, 1, 1, 1);
    dagger->solid = SOLID_BBOX;
    dagger->movetype = PHYSICSTYPE_MISSILE;
    dagger->gravity_scale = 0;
    dagger->clip_mask = MASK_DAGGER;
    dagger->touch = nullptr;  // set by the thrower, below
    // Ends a dagger that hits nothing, once the caller's think_time comes.
    dagger->think = G_CB(G_FreeEdict);
    dagger->entstate.effect_flags |= EF_NODRAW_SHADOW;
    dagger->server_flags |= SVF_ALWAYS_SEND;
    return dagger;
}

void assassinDaggerTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);

// Must come after velocity and angle_velocity are filled in, since the client effect is sent with
// both of them and later changes would not be part of that message.
void LaunchDagger(edict_s *dagger)
{
    dagger->touch = G_CB(assassinDaggerTouch);
    gi.CreateEffect(dagger, FX_M_EFFECTS, 0, dagger->angle_velocity, "bv", FX_M_ASS_DAGGER, dagger->velocity);
    G_LinkMissile(dagger);
}

// A turned-back copy flies at the given velocity unless that is no speed a
// dagger can fly at; then it goes straight back the way it came.
void ReflectVelocity(const edict_s *dagger, const vec3_t given, vec3_t out)
{
    // Accepts speeds from 1 to 2000. The touch function passes 250, which is kept; a zero or
    // non-finite vector is replaced, so a dagger flying at (500, 0, 0) returns at (-250, 0, 0).
    const float speed = VectorLength(given);
    if (std::isfinite(speed) && speed >= 1 && speed <= 4 * DAGGER_SPEED) {
        VectorCopy(given, out);
        return;
    }
    vec3_t back;
    VectorScale(dagger->velocity, -1, back);
    // A dagger with no speed has no way back, so it is sent straight up to keep the result from
    // being a zero vector.
    if (VectorNormalize(back) == 0)
        VectorSet(back, 0, 0, 1);
    VectorScale(back, DAGGER_REFLECT_SPEED, out);
}

// Replaces the dagger with a copy owned by whoever turned it back, and makes the former owner its
// enemy. The change of owner matters: the touch function ignores the dagger's owner, so the
// thrower can now be hit by the copy while the reflector cannot.
edict_s *AssassinArrowReflect(edict_s *self, edict_s *other, const vec3_t velocity)
{
    edict_s *dagger = create_assassin_dagger();
    dagger->entstate.modelindex = self->entstate.modelindex;
    VectorCopy(self->entstate.origin, dagger->entstate.origin);
    dagger->owner = other;
    dagger->enemy = self->owner;
    // The copy inherits the remaining life, so being turned back does not keep a dagger in the air
    // longer.
    dagger->think_time = self->think_time;
    VectorScale(self->angle_velocity, -0.5f, dagger->angle_velocity);
    ReflectVelocity(self, velocity, dagger->velocity);
    VectorCopy(dagger->velocity, dagger->move_dir);
    VectorNormalize(dagger->move_dir);
    vectoangles(dagger->move_dir, dagger->entstate.angles);
    // Counts down across copies. A fresh dagger starts with 8, so after eight turns the count is 0
    // and the next reflecting target is struck like any other.
    dagger->reflections_left = std::max(0, self->reflections_left - 1);
    dagger->monsterinfo.reflect_time = self->monsterinfo.reflect_time;
    LaunchDagger(dagger);
    // Comes after the last read of the old dagger's fields.
    G_SetToFree(self);
    gi.CreateEffect(dagger, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", dagger->velocity);
    return dagger;
}

const projectilereflect_s dagger_reflect(DAGGER_CLASS, AssassinArrowReflect);

void assassinDaggerTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf)
{
    // Passes over the thrower and whatever the thrower owns, such as the second dagger of a double
    // throw or the teleport placeholder. The inner test for an owner keeps an ownerless dagger
    // from matching ownerless things, as null would equal null.
    if (other && (other == self->owner || (self->owner && other->owner == self->owner)))
        return;
    // Tested before damage, so a reflecting target takes no harm while turns remain.
    if (other && EntReflecting(other, true, true) && self->reflections_left) {
        vec3_t in, v;
        VectorCopy(self->velocity, in);
        Create_rand_relect_vect(in, v);
        VectorScale(v, DAGGER_REFLECT_SPEED, v);
        AssassinArrowReflect(self, other, v);
        return;
    }
    // A dagger that meets the sky goes to SkyFly without sparks or sound.
    if (surf && (surf->flags & SURF_SKY)) {
        SkyFly(self);
        return;
    }
    vec3_t normal = {0, 0, 1};
    if (plane)
        VectorCopy(plane->normal, normal);
    if (other && other->takedamage) {
        PlaySlot(self, other->materialtype == MAT_FLESH || other->client ? SND_DAGHITF : SND_DAGHITW);
        float damage = flrand(7, 13);
        // Blade first hurts more on hard skill; held to three times the
        // least bonus, since the sum grows without end toward 45 degrees.
        const float pitch = std::fabs(self->entstate.angles[PITCH]);
        // The bonus is 450 divided by the angle left to 45 degrees, with at least 15 as divisor.
        // Flat at pitch 0 it is 450 / 45 = 10; at 30 it is 450 / 15 = 30, and it stays 30 from
        // there up to 45.
        if (skill->value >= 2 && pitch < 45)
            damage += 10 * 45 / std::max(15.0f, 45 - pitch);
        // Credits the owner with the hit and pushes along the launch direction in move_dir, not
        // the velocity at impact.
        T_Damage(other, self, self->owner, self->move_dir, self->entstate.origin, normal, static_cast<int>(damage), 0,
                 0, MOD_CREATURE);
    } else {
        // A plane may come with a zero normal, which would give the sparks no direction, so up is
        // used.
        if (VectorCompare(normal, vec3_origin))
            VectorSet(normal, 0, 0, 1);
        gi.CreateEffect(nullptr, FX_GENERIC_SPARKS, 0, self->entstate.origin, "d", normal);
        PlaySlot(self, SND_DAGHITW);
    }
    G_FreeEdict(self);
}

// ---------------------------------------------------------------------------
// The teleport

// The placeholder holding the spot, while it is still the one this assassin made.
edict_s *Placeholder(edict_s *self)
{
    // The stored pointer can outlive its entity, because the placeholder frees itself after
    // SPOT_LIFE and the slot may be used again. Checking use, owner and class name keeps
    // FreePlaceholder from freeing a stranger.
    edict_s *spot = self->monsterinfo.misc_entity;
    if (!spot || !spot->in_use || spot->owner != self || !spot->classname || strcmp(spot->classname, SPOT_CLASS))
        return nullptr;
    return spot;
}

void FreePlaceholder(edict_s *self)
{
    if (edict_s *spot = Placeholder(self))
        G_FreeEdict(spot);
    // Cleared even when nothing was freed, so a stale pointer is not kept.
    self->monsterinfo.misc_entity = nullptr;
}

// Room for the assassin's box at `spot`, inside the world. Traces pass
// through the sealed outside, whose contents alone say it is solid.
bool RoomAt(edict_s *self, const vec3_t spot)
{
    // Comes first so that a non-finite or far-off coordinate does not reach the contents check or
    // the trace.
    for (int i = 0; i < 3; i++)
        if (!std::isfinite(spot[i]) || std::fabs(spot[i]) > MAX_WORLD_COORD)
            return false;
    if (gi.pointcontents(spot) & CONTENTS_SOLID)
        return false;
    trace_s tr;
    // Start and end are the same point, so this tests the box standing still; only the two solid
    // flags matter and the fraction does not.
    gi.trace(spot, self->box_min, self->box_max, spot, self, MASK_MONSTERSOLID, &tr);
    return !tr.startsolid && !tr.allsolid;
}

void assassinSmoke(edict_s *self)
{
    // Smoke starts at the feet, found by adding the box's lower edge to the origin.
    const vec3_t bottom = {self->entstate.origin[0], self->entstate.origin[1],
                           self->entstate.origin[2] + self->box_min[2]};
    gi.CreateEffect(nullptr, FX_TPORTSMOKE, 0, bottom, "");
}

bool PlayerSequenceIsAttack(int seq)
{
    switch (seq) {
    case ASEQ_WSWORD_STEP2:
    case ASEQ_WSWORD_STEP:
    case ASEQ_POLEVAULT1_W:
    case ASEQ_POLEVAULT1_R:
    case ASEQ_POLEVAULT2:
    case ASEQ_WSWORD_SPIN:
    case ASEQ_WSWORD_SPIN2:
        return true;
    default:
        return false;
    }
}

// A drowning assassin takes itself back to where it started, or to its last
// buoy out of the water.
bool DrowningEscape(edict_s *self)
{
    // Needs full submersion and the air to have run out.
    if (self->water_depth < 3 || level.time <= self->air_until)
        return false;
    vec3_t from;
    VectorCopy(SpawnPosition(self), from);
    const monsterinfo_s &mi = self->monsterinfo;
    // The last buoy replaces the spawn point only if it is valid and lies outside liquid;
    // otherwise the escape would lead back into water.
    if (ValidBuoy(mi.last_buoy) && !(gi.pointcontents(level.buoys[mi.last_buoy].origin) & MASK_LIQUID))
        VectorCopy(level.buoys[mi.last_buoy].origin, from);
    const float  height = self->box_max[2] - self->box_min[2];
    // A slab one unit high with the assassin's footprint. It is swept down by the body's height to
    // look for a floor, then up by the same height to prove that the whole body fits.
    const vec3_t mins = {self->box_min[0], self->box_min[1], 0}, maxs = {self->box_max[0], self->box_max[1], 1};
    vec3_t       down = {from[0], from[1], from[2] - height};
    trace_s      tr;
    gi.trace(from, mins, maxs, down, self, MASK_MONSTERSOLID, &tr);
    if (tr.startsolid || tr.allsolid)
        return false;
    vec3_t  floor, up;
    trace_s room;
    VectorCopy(tr.endpos, floor);
    VectorCopy(floor, up);
    up[2] += height;
    gi.trace(floor, mins, maxs, up, self, MASK_MONSTERSOLID, &room);
    // A fraction under 1 means something hangs lower than the assassin is tall.
    if (room.fraction < 1 || room.startsolid)
        return false;
    // The trace found the feet; the origin stands above them.
    floor[2] -= self->box_min[2];
    assassinPrepareTeleportDest(self, floor, false);
    return true;
}

// Sets instant and kind only when it returns true. A mace ball asks for an immediate jump near the
// enemy; the four other spells accept a spot anywhere and the slower animated way.
bool SpellDanger(const edict_s *e, bool &instant, int &kind)
{
    if (!e->classname)
        return false;
    if (!strcmp(e->classname, "Spell_Maceball")) {
        kind = TELE_NEAR;
        instant = true;
        return true;
    }
    for (const char *name : {"Spell_RedRain", "Spell_PhoenixArrow", "Spell_FireWall", "Spell_SphereOfAnnihilation"})
        if (!strcmp(e->classname, name)) {
            kind = TELE_ANY;
            instant = false;
            return true;
        }
    return false;
}

// Spells flying about and a player swinging at it close by send it away.
bool DangerScan(edict_s *self)
{
    // The radius grows with skill: 200 at skill 0, 350 at skill 3.
    for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, skill->value * 50 + 200)) != nullptr;) {
        bool instant = false;
        int  kind = 0;
        if (SpellDanger(e, instant, kind)) {
            // The destination search gives up without an enemy, so an idle assassin first takes
            // the caster as its enemy. Otherwise it could not dodge a spell that came before it
            // saw anyone.
            if (!self->enemy && e->owner) {
                self->enemy = e->owner;
                FoundTarget(self, true);
            }
            if (assassinChooseTeleportDestination(self, kind, true, instant))
                return true;
            // No spot was found for this spell, but another entity in the radius may still trigger
            // a teleport.
            continue;
        }
        if (e != self->enemy || !e->client || OriginDistance(self, e) >= 128)
            continue;
        const playerinfo_s &pi = e->client->playerinfo;
        // The swing counts only if the assassin is in the player's view. Upper and lower body
        // sequences are both tried, as either may hold the attack.
        if (infront(e, self))
            for (int seq : {pi.upper_seq, pi.lower_seq})
                if (PlayerSequenceIsAttack(seq) && assassinChooseTeleportDestination(self, TELE_ANY, true, true))
                    return true;
        // A raised shield sends it away whichever way the player faces.
        if (level.time < pi.shield_end && assassinChooseTeleportDestination(self, TELE_NEAR, true, true))
            return true;
    }
    return false;
}

// Decides whether to cloak now. Fleeing is enough by itself; otherwise it needs an enemy and a
// roll of 0. At skill 0 outside the enemy's view that is 1 in 11, at skill 3 within view 1 in 5,
// rolled again on each call.
bool assassinCheckCloak(edict_s *self)
{
    const monsterinfo_s &mi = self->monsterinfo;
    if (!mi.awake || level.time < CloakTime(self) || (self->spawnflags & ASF_NO_CLOAK))
        return false;
    if (mi.ai_mood == MOOD_FLEE)
        return true;
    if (!self->enemy)
        return false;
    const int facing = infront(self->enemy, self) ? 3 : 0;
    return irand(0, 10 - static_cast<int>(skill->value) - facing) <= 0;
}

// Decides whether to reappear. Within 100 units of the enemy it does so at once. Farther off,
// being in view makes it less likely: at skill 3 in view the range is 0 to 16, so 1 in 17, while
// at skill 0 out of view it is 1 in 8.
bool assassinCheckDeCloak(edict_s *self)
{
    if (!self->monsterinfo.awake || level.time < CloakTime(self))
        return false;
    if (!self->enemy)
        return !(self->spawnflags & ASF_START_CLOAKED);
    if (M_DistanceToTarget(self, self->enemy) < 100)
        return true;
    const int away = infront(self->enemy, self) ? 0 : 3;
    return irand(0, static_cast<int>(skill->value) * 2 + 10 - away) <= 0;
}

void EvadeCheck(edict_s *self)
{
    // EvadeTime is pushed ahead by assassin_evade, so a dodge under way is not interrupted by a
    // new check.
    if (level.time > EvadeTime(self))
        MG_CheckEvade(self);
}

void assassinCloak(edict_s *self);
void assassinDeCloak(edict_s *self);

}  // namespace

// ---------------------------------------------------------------------------
// Throws and the slash

void assassindagger(edict_s *self, float mask, float, float)
{
    // The mask says which hands throw at this moment of the animation. An enemy within reach is
    // slashed instead, so the same animation serves both ranges.
    edict_s *enemy = self->enemy;
    if (!enemy || enemy->health < 0) {
        M_Order(self, GMSG_STAND);
        return;
    }
    const int bits = static_cast<int>(mask);
    // Reach is both half-widths plus 56: with boxes reaching 16 out, anything beyond 88 units gets
    // a dagger.
    if (OriginDistance(self, enemy) > self->box_max[0] + enemy->box_max[0] + 56) {
        // A hand throws only while its knife is shown, and hiding the knife first keeps the same
        // dagger from being thrown twice.
        if ((bits & BIT_RKNIFE) && M_NodeShown(self, NODE_RKNIFE)) {
            M_HideNode(self, NODE_RKNIFE);
            assassinThrowDagger(self, 12);
        }
        if ((bits & BIT_LKNIFE) && M_NodeShown(self, NODE_LKNIFE)) {
            M_HideNode(self, NODE_LKNIFE);
            assassinThrowDagger(self, -12);
        }
        const bool both = (bits & BIT_RKNIFE) && (bits & BIT_LKNIFE);
        PlaySlot(self, both ? SND_THROW2 : SND_THROW1, CHAN_WEAPON);
        return;
    }
    if (infront(self, enemy))
        Slash(self, enemy);
}

void assassinThrowDagger(edict_s *self, float side)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    // Holds off the next attack for 0.4 seconds.
    self->monsterinfo.attack_finished = level.time + 0.4f;
    edict_s *dagger = create_assassin_dagger();

    vec3_t aim, forward, right, start, dir;
    VectorCopy(enemy->entstate.origin, aim);
    aim[2] += static_cast<float>(enemy->eye_height);
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorCopy(self->entstate.origin, start);
    start[2] += 8;
    VectorMA(start, 8, forward, start);
    VectorMA(start, side, right, start);

    // Asks for a lead on a moving enemy. A zero vector means there is none, and the throw goes
    // straight at the eyes, or straight ahead if they lie more than about 72 degrees off the
    // facing, where the cosine drops to 0.3.
    extrapolateFiredir(self, start, DAGGER_SPEED, enemy, 0.3f, dir);
    if (VectorCompare(dir, vec3_origin)) {
        VectorSubtract(aim, start, dir);
        VectorNormalize(dir);
        if (DotProduct(dir, forward) <= 0.3f)
            VectorCopy(forward, dir);
    }
    VectorCopy(start, dagger->entstate.origin);
    dagger->owner = self;
    dagger->enemy = enemy;
    dagger->reflections_left = DAGGER_REFLECTIONS;
    dagger->think_time = level.time + DAGGER_LIFE;
    VectorScale(dir, DAGGER_SPEED, dagger->velocity);
    VectorCopy(dir, dagger->move_dir);
    vectoangles(dagger->velocity, dagger->entstate.angles);
    dagger->entstate.angles[PITCH] = -90;
    // About three turns on the way to the target, however far it stands.
    const float to_aim = std::max(16.0f, VectorSeparation(start, aim));
    // The factor 0.002 is one over DAGGER_SPEED, so the divisor is the flight time. At 500 units
    // that is 1 second and 1110 degrees per second; at 250 it is half a second and 2220. Both give
    // about 1110 degrees, and the minimum of 16 above avoids dividing by nothing.
    dagger->angle_velocity[PITCH] = -(1110 + flrand(-10, 10)) / (0.002f * to_aim);
    LaunchDagger(dagger);
}

// ---------------------------------------------------------------------------
// Teleports

qboolean assassinCheckTeleport(edict_s *self, int kind)
{
    // The voluntary teleport: it respects the map flags, needs footing and a valid enemy, and gets
    // a single try at a spot.
    if (self->spawnflags & (ASF_NO_TELEPORT | ASF_FIXED))
        return false;
    if (!self->groundentity || !M_ValidTarget(self, self->enemy))
        return false;
    return assassinChooseTeleportDestination(self, kind, false, false);
}

// Searches for a standing spot by random tries and, on success, starts the teleport itself. On
// false nothing has been changed, so callers can go on to another reaction.
qboolean assassinChooseTeleportDestination(edict_s *self, int kind, qboolean imperative, qboolean instant)
{
    edict_s *enemy = self->enemy;
    if (!enemy || (self->spawnflags & ASF_FIXED))
        return false;
    const monsterinfo_s &mi = self->monsterinfo;
    // Urgent calls try 10 times at skill 0 and 40 times at skill 3.
    const int            tries = imperative ? static_cast<int>(skill->value * 10 + 10) : 1;
    const int            min_range = static_cast<int>(mi.min_missile_range);
    for (int t = 0; t < tries; t++) {
        // The roll picks the centre of the search: 0 to 32 behind the enemy, 33 to 65 around it,
        // above that around the assassin. TELE_NEAR therefore almost always searches by the enemy,
        // and TELE_AWAY leaves out the part behind it.
        const int r = kind == TELE_NEAR ? irand(0, 66) : kind == TELE_AWAY ? irand(33, 100) : irand(0, 100);
        vec3_t    start;
        float     yaw, dist;
        edict_s  *ignore;
        if (r <= 65) {
            // The trace below runs against this yaw, so a yaw near the enemy's own leads to a spot
            // behind its back.
            yaw = anglemod(r <= 32 ? enemy->entstate.angles[YAW] + flrand(-90, 90) : flrand(0, 360));
            VectorCopy(enemy->entstate.origin, start);
            // Brings the assassin's feet level with the enemy's. If the enemy's box starts at -24
            // and the assassin's at -32, the start is raised by 8.
            start[2] += enemy->box_min[2] - self->box_min[2];
            dist = static_cast<float>(irand(min_range, static_cast<int>(mi.missile_range)));
            // The trace starts inside this entity and would report a solid start if it were not
            // ignored.
            ignore = enemy;
        } else {
            yaw = anglemod(flrand(0, 360));
            VectorCopy(self->entstate.origin, start);
            dist = static_cast<float>(irand(min_range, static_cast<int>(mi.missile_range * 0.5f)));
            ignore = self;
        }
        const vec3_t angles = {0, yaw, 0};
        vec3_t       forward, end;
        AngleVectors(angles, forward, nullptr, nullptr);
        VectorMA(start, -dist, forward, end);
        trace_s tr;
        gi.trace(start, self->box_min, self->box_max, end, ignore, MASK_MONSTERSOLID, &tr);
        // Measures the way really covered: 300 units stopped at a fraction of 0.3 is 90, which is
        // too short.
        if (tr.fraction * dist < 100 || tr.startsolid || tr.allsolid)
            continue;
        const float dx = tr.endpos[0] - enemy->entstate.origin[0], dy = tr.endpos[1] - enemy->entstate.origin[1];
        // Needed mostly for searches around the assassin, which may end close to the enemy.
        if (std::hypot(dx, dy) < mi.min_missile_range)
            continue;
        vec3_t below;
        VectorCopy(tr.endpos, below);
        below[2] -= 64;
        trace_s ground;
        gi.trace(tr.endpos, self->box_min, self->box_max, below, ignore, MASK_MONSTERSOLID, &ground);
        // There has to be ground within 64 units below. This trace is just a test; the spot passed
        // on is where the first trace ended.
        if (ground.fraction >= 1 || ground.startsolid || ground.allsolid)
            continue;
        assassinPrepareTeleportDest(self, tr.endpos, instant);
        return true;
    }
    return false;
}

// Common entry for chosen, drowning and ordered teleports. It does not test the spot itself;
// assassinGone does so when the move happens.
void assassinPrepareTeleportDest(edict_s *self, const vec3_t spot, qboolean instant)
{
    // A cloaked assassin starts to reappear, and the 3 seconds keep it from cloaking again at
    // once. One already reappearing is left alone, so its sound does not start twice.
    if (Cloaked(self) && !Decloaking(self)) {
        assassinInitDeCloak(self);
        CloakTime(self) = level.time + 3;
    }
    VectorCopy(spot, TeleportDest(self));
    // Gives up an earlier spot first, as misc_entity can track just one.
    FreePlaceholder(self);
    edict_s *hold = G_Spawn();
    hold->classname = const_cast<char *>(SPOT_CLASS);
    hold->owner = self;
    // Solid so that it takes up the room, and hidden from clients by the flag below. It goes by
    // itself after 2 seconds, in case the teleport is broken off.
    hold->solid = SOLID_BBOX;
    VectorCopy(self->box_min, hold->box_min);
    VectorCopy(self->box_max, hold->box_max);
    VectorCopy(spot, hold->entstate.origin);
    hold->server_flags |= SVF_NOCLIENT;
    hold->think = G_CB(G_FreeEdict);
    hold->think_time = level.time + SPOT_LIFE;
    gi.linkentity(hold);
    self->monsterinfo.misc_entity = hold;

    // Even an instant request plays the animation at skill 1 and below, which leaves the player
    // time to react.
    if (instant && skill->value > 1) {
        assassinReadyTeleport(self);
        assassinGone(self);
        return;
    }
    SetAnim(self, ANIM_TELEPORT);
}

void assassinReadyTeleport(edict_s *self)
{
    assassinSmoke(self);
    // Stays set until assassinGone clears it.
    self->server_flags |= SVF_NO_AUTOTARGET;
}

void assassinGone(edict_s *self)
{
    // The placeholder goes before the room check, so the check looks at the spot without it.
    FreePlaceholder(self);
    vec3_t dest;
    VectorCopy(TeleportDest(self), dest);
    self->monsterinfo.aiflags &= ~AIF_JUMPING;
    // Something took the spot while the assassin was vanishing: it stays.
    if (!RoomAt(self, dest)) {
        // The cloak uses the same flag, so it is cleared here only if the assassin is visible.
        if (!Cloaked(self))
            self->server_flags &= ~SVF_NO_AUTOTARGET;
        SetAnim(self, ANIM_UNCROUCH);
        return;
    }
    VectorCopy(dest, self->entstate.origin);
    if (self->enemy) {
        vec3_t to;
        VectorSubtract(self->enemy->entstate.origin, dest, to);
        self->entstate.angles[YAW] = anglemod(vectoyaw(to));
        // Set to the new facing so that it does not turn back toward an old heading on arrival.
        self->ideal_yaw = self->entstate.angles[YAW];
    }
    assassinSmoke(self);
    const vec3_t above = {dest[0], dest[1], dest[2] + 100};
    // The flip needs open space 100 units up and then comes one time in four.
    SetAnim(self, gi.pointcontents(above) || irand(0, 3) ? ANIM_UNCROUCH : ANIM_FRONTFLIP);
    self->server_flags &= ~SVF_NO_AUTOTARGET;
    // The wait is 10 seconds at skill 0 and 1 second at skill 3. assassinCloakThink consults it at
    // skill 0.
    TeleportTime(self) = level.time + 10 - 3 * skill->value;
    // The origin was changed by hand, so the entity must be linked again for traces to find it at
    // the new place.
    gi.linkentity(self);
}

void assassinSkipFrameSkillCheck(edict_s *self)
{
    // Skips a frame to speed up the animation: not at skill 0, one time in four at skill 1, three
    // in four at skill 3.
    if (irand(0, 3) < skill->value)
        self->entstate.frame++;
}

void assassinTeleportTo(edict_s *self, const vec3_t spot) { assassinPrepareTeleportDest(self, spot, false); }

void assassinCheckDefense(edict_s *self, float distance, qboolean visible, qboolean in_front)
{
    if (visible) {
        // In sight, it escapes only from an enemy in melee range that is not in front of it.
        if (!in_front && distance < self->monsterinfo.melee_range)
            assassinCheckTeleport(self, TELE_AWAY);
        return;
    }
    // An enemy unseen for 6 seconds less the skill may be followed. The roll succeeds 3 times in
    // 11 at skill 0, 9 in 11 at skill 2, and cannot fail at skill 3.
    if (level.time - self->monsterinfo.last_seen_time > 6 - skill->value &&
        irand(0, 10) > 7 - 3 * static_cast<int>(skill->value))
        assassinCheckTeleport(self, TELE_NEAR);
}

// ---------------------------------------------------------------------------
// The cloak

void assassinInitCloak(edict_s *self)
{
    self->entstate.render_flags |= RF_CLOAKED;
    self->server_flags |= SVF_NO_AUTOTARGET;
    PlaySlot(self, SND_CLOAK);
    // Full colour and alpha are the starting point from which assassinCloak counts down.
    memset(self->entstate.color, 255, sizeof(self->entstate.color));
    self->monsterinfo.pre_think = G_CB(assassinCloak);
    self->monsterinfo.pre_think_time = level.time + FRAMETIME;
}

// Changes just the sound and the pre-think. The cloak flags stay until assassinDeCloak has brought
// the colour all the way back.
void assassinInitDeCloak(edict_s *self)
{
    PlaySlot(self, SND_DECLOAK);
    self->monsterinfo.pre_think = G_CB(assassinDeCloak);
    self->monsterinfo.pre_think_time = level.time + FRAMETIME;
}

// The pre-think pointer is the state itself, so replacing it from elsewhere also ends the fade.
bool Fading(const edict_s *self) { return self->monsterinfo.pre_think == assassinCloak; }
bool Decloaking(const edict_s *self) { return self->monsterinfo.pre_think == assassinDeCloak; }

namespace {

void assassinCloak(edict_s *self)
{
    byte *c = self->entstate.color;
    bool  fading = false;
    for (int i = 0; i < 3; i++) {
        // A step takes off at most 45 from a value of at least 51, leaving 6 or more, so the byte
        // cannot wrap. The alpha step below works alike: 151 less 15 is 136.
        if (c[i] > CLOAK_RGB)
            c[i] = static_cast<byte>(c[i] + irand(-45, 0));
        fading |= c[i] > CLOAK_RGB;
    }
    if (c[3] > CLOAK_ALPHA)
        c[3] = static_cast<byte>(c[3] + irand(-15, 0));
    fading |= c[3] > CLOAK_ALPHA;
    // Goes on until all four channels are down, then returns to the ordinary think with RF_CLOAKED
    // still set.
    self->monsterinfo.pre_think = fading ? G_CB(assassinCloak) : G_CB(assassinCloakThink);
    self->monsterinfo.pre_think_time = level.time + FRAMETIME;
    EvadeCheck(self);
}

void assassinDeCloak(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // With the cloak flag already gone there is nothing to fade: the living go back to thinking,
    // the dead stop.
    if (!Cloaked(self)) {
        mi.pre_think = self->health > 0 ? G_CB(assassinCloakThink) : nullptr;
        mi.pre_think_time = self->health > 0 ? level.time + FRAMETIME : -1;
        return;
    }
    byte *c = self->entstate.color;
    // The limits prevent a byte from wrapping: 244 becomes 254 and then 255, while 245 and above
    // go to 255 directly. Alpha climbs by 5, so from 150 it takes 21 steps.
    for (int i = 0; i < 3; i++)
        c[i] = c[i] > 244 ? 255 : static_cast<byte>(c[i] + 10);
    c[3] = c[3] >= 250 ? 255 : static_cast<byte>(c[3] + 5);
    if (c[0] == 255 && c[1] == 255 && c[2] == 255 && c[3] == 255) {
        self->server_flags &= ~SVF_NO_AUTOTARGET;
        self->entstate.render_flags &= ~RF_CLOAKED;
        // assassin_death starts this fade on a corpse, which must end without going back to the
        // thinking that cloaks and teleports.
        if (self->health <= 0) {
            mi.pre_think_time = -1;
            mi.pre_think = nullptr;
        } else {
            mi.pre_think = G_CB(assassinCloakThink);
            mi.pre_think_time = level.time + FRAMETIME;
        }
    } else {
        mi.pre_think = G_CB(assassinDeCloak);
        mi.pre_think_time = level.time + FRAMETIME;
    }
    EvadeCheck(self);
}

}  // namespace

void assassinCloakThink(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Re-armed before the decisions, because assassinInitCloak and assassinInitDeCloak put in
    // their own pre-think and this would otherwise overwrite it.
    mi.pre_think = G_CB(assassinCloakThink);
    mi.pre_think_time = level.time + FRAMETIME;
    if (Cloaked(self)) {
        if (assassinCheckDeCloak(self))
            assassinInitDeCloak(self);
    } else if (assassinCheckCloak(self)) {
        // Keeps assassinCheckDeCloak from ending the cloak for 7 seconds.
        CloakTime(self) = level.time + 7;
        assassinInitCloak(self);
    }
    // On the easiest skill, the time after a teleport allows no drowning escape, danger scan or
    // evasion.
    if (skill->value == 0 && level.time < TeleportTime(self))
        return;
    if (DrowningEscape(self))
        return;
    // The roll passes 1 time in 5 at skill 0 and 1 in 2 at skill 3. DangerScan stands last because
    // it may start a teleport or take a new enemy, so the cheaper refusals must come first.
    if (CanTeleportOnSkill(self) && !(self->spawnflags & (ASF_NO_TELEPORT | ASF_FIXED)) && self->groundentity &&
        irand(0, 4 - static_cast<int>(skill->value)) <= 0 && DangerScan(self))
        return;
    EvadeCheck(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_assassin_tricks, G_CALLBACK(assassindagger), G_CALLBACK(assassinThrowDagger),
            G_CALLBACK(assassinDaggerTouch), G_CALLBACK(assassinReadyTeleport), G_CALLBACK(assassinGone),
            G_CALLBACK(assassinSkipFrameSkillCheck), G_CALLBACK(assassinInitCloak), G_CALLBACK(assassinCloak),
            G_CALLBACK(assassinCloakThink), G_CALLBACK(assassinInitDeCloak), G_CALLBACK(assassinDeCloak),
            G_CALLBACK(assassinCheckDefense), G_CALLBACK(assassinTeleportTo));

}  // namespace assassin
