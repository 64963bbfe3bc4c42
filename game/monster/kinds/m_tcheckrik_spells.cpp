// The tcheckrik's projectiles: the female's staff bolt, plain or powered,
// and her charging globe, which never hurts; the male's spear, thrown
// straight, in a fan or homing. Bolts and spears are turned back by what
// reflects, vanish into the sky and leave their bursts where they hit.
#include "m_tcheckrik_local.h"
#include "game/framework/g_combat.h"
#include "game/save/g_callback_list.h"

#include <cmath>

namespace tcheckrik {

namespace {

constexpr int MASK_GLOBE = MASK_MONSTERSOLID;
constexpr int MASK_SPEAR = MASK_MELEE_LINE;
constexpr int MASK_AIM = MASK_MONSTERSOLID;
// Used for the test, made in place, of whether a new spear starts inside something.
constexpr int MASK_INSIDE = CONTENTS_SOLID | CONTENTS_WINDOW | CONTENTS_PLAYER_CLIP | CONTENTS_ENTITY;

// A bolt leaves the staff at the launch speed and holds it until its first think, which sets the
// full speed.
constexpr float BOLT_LAUNCH_SPEED = 100, BOLT_SPEED = 750;
// Up to SPEAR_NEAR units from the enemy, the fan kinds of spear are thrown straight as well.
constexpr float SPEAR_SPEED = 600, SPEAR_REFLECT_SPEED = 300, SPEAR_NEAR = 128;
// Starting values for a homing spear, stored in its ideal_yaw, random and delay fields. Veer
// climbs by 10 a think from 30, reaching VEER_MOST after seven.
constexpr float HOMING_SPEED = 300, HOMING_VEER = 30, HOMING_WEIGHT = 1.5f, VEER_MOST = 100;
constexpr float BOLT_REFLECT_SPEED = 100;

const char *const FIREBALL_HIT_SOUND = "monsters/imp/fbfire.wav";

// A touch may come without a surface, which counts as no sky.
bool Sky(const surface_s *surface) { return surface && (surface->flags & SURF_SKY); }

// Gives the effect flag that goes with a decal, or 0 when there is no plane or the surface takes
// none. The direction IsDecalApplicable fills in is not used.
int DecalFlag(edict_s *shot, edict_s *other, surface_s *surface, plane_s *plane)
{
    vec3_t plane_dir;
    return plane && IsDecalApplicable(shot, other, shot->entstate.origin, surface, plane->normal, plane_dir)
               ? FXF_OPTION1
               : 0;
}

const float *NormalOf(const plane_s *plane) { return plane ? plane->normal : vec3_origin; }

// ---------------------------------------------------------------------------
// The staff bolt

void InsectStaffTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surface);

// A tenth of a second out of the staff the bolt grows and turns on the enemy.
void InsectStaffThink(edict_s *self)
{
    // Cast bolts start at a scale of 0.1 and reach full size here.
    self->entstate.scale = 1;
    vec3_t   dir;
    edict_s *enemy = self->enemy;
    // The enemy may have been freed since the cast, so in_use is checked before its position is
    // read.
    if (enemy && enemy->in_use) {
        vec3_t centre;
        GetEdictCenter(enemy, centre);
        VectorSubtract(centre, self->entstate.origin, dir);
        VectorNormalize(dir);
    } else {
        // Without an enemy the bolt follows its own angles. A reflected bolt takes this path, its
        // enemy being null.
        AngleVectors(self->entstate.angles, dir, nullptr, nullptr);
    }
    // Replaces the launch velocity outright, so plain and powered bolts both fly at 750 from here
    // on.
    VectorScale(dir, BOLT_SPEED, self->velocity);
    // The bolt aims once; with no further think it does not follow an enemy that moves.
    self->think = nullptr;
}

// Sets what cast and reflected bolts have in common. Owner, enemy, origin, velocity and scale are
// left to the caller.
void create_insect_staff_bolt(edict_s *bolt)
{
    bolt->classname = const_cast<char *>("Spell_InsectStaff");
    bolt->movetype = PHYSICSTYPE_MISSILE;
    bolt->solid = SOLID_BBOX;
    VectorClear(bolt->box_min);
    VectorClear(bolt->box_max);
    bolt->clip_mask = MASK_BLOW;
    bolt->entstate.effect_flags = EF_INSECT_BOLT;
    const int r = irand(3, 8);
    // A third of the roll, times skill plus one: skill 0 gives 1 to 2, skill 1 gives 2 to 5 and
    // skill 2 gives 3 to 8.
    bolt->dmg = static_cast<int>((static_cast<float>(r) + static_cast<float>(r) * skill->value) * 0.33333334f);
    bolt->touch = G_CB(InsectStaffTouch);
    bolt->think = G_CB(InsectStaffThink);
    bolt->think_time = level.time + FRAMETIME;
}

// Sky is tested first, so a bolt that reaches it leaves no burst. Next comes reflection, and what
// remains is a real hit that ends in damage or a burst on the surface.
void InsectStaffTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surface)
{
    if (Sky(surface)) {
        SkyFly(self);
        return;
    }
    // Reflection builds a new bolt and frees this one. The new bolt rolls its damage afresh,
    // without the doubling of a powered cast, and the original caster stays its owner.
    if (other && EntReflecting(other, true, true)) {
        edict_s *bolt = G_Spawn();
        create_insect_staff_bolt(bolt);
        bolt->owner = self->owner;
        bolt->enemy = nullptr;
        bolt->entstate.scale = self->entstate.scale;
        VectorCopy(self->entstate.origin, bolt->entstate.origin);
        Create_rand_relect_vect(self->velocity, bolt->move_dir);
        VectorScale(bolt->move_dir, BOLT_REFLECT_SPEED, bolt->velocity);
        // The angles must match the new velocity, because InsectStaffThink steers by them when
        // there is no enemy: the bolt drifts at 100 until that think, then speeds off at 750 the
        // same way.
        vectoangles(bolt->velocity, bolt->entstate.angles);
        G_LinkMissile(bolt);
        gi.CreateEffect(bolt, FX_I_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_I_SP_MSL_HIT, bolt->move_dir);
        G_SetToFree(self);
        return;
    }
    if (other && other->takedamage)
        T_Damage(other, self, self->owner, self->move_dir, self->entstate.origin, NormalOf(plane), self->dmg, 0,
                 DMGF_SPELL, MOD_CREATURE);
    else
        VectorMA(self->entstate.origin, -8, self->move_dir, self->entstate.origin);
    // SpellCastInsectStaff sets count to 1 on a powered bolt, which picks the fireball's sound and
    // explosion over the plain burst.
    if (!self->count) {
        gi.CreateEffect(nullptr, FX_I_EFFECTS, DecalFlag(self, other, surface, plane), self->entstate.origin, "bv",
                        FX_I_ST_MSL_HIT, self->move_dir);
    } else {
        gi.sound(self, CHAN_BODY, gi.soundindex(FIREBALL_HIT_SOUND), 1, ATTN_NORM, 0);
        gi.CreateEffect(self, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_IMP_FIREBALL_EXPLODE, vec3_origin);
    }
    G_SetToFree(self);
}

// ---------------------------------------------------------------------------
// The globe

void GlobeThink(edict_s *self)
{
    edict_s *caster = M_ShotCaster(self);
    // The globe lasts no longer than its caster, and EF_NO_GLOBE on her ends it early.
    if (!caster || (caster->entstate.effect_flags & EF_NO_GLOBE)) {
        gi.RemoveEffects(self, 0);
        G_FreeEdict(self);
        return;
    }
    // The release word belongs to the caster, not the globe: her side sets it to let go, and the
    // globe answers by freeing itself.
    if (GlobeRelease(caster) != 0) {
        GlobeRelease(caster) = 1.0f;
        G_FreeEdict(self);
        return;
    }
    // Count paces the swelling. Up to 10 the size holds, from 11 to 20 it gains 0.1 a think, and
    // from 21 it loses 0.01. Past 25 the mask wraps it, 26 to 2 and 27 to 3, and the cycle repeats
    // until the scale reaches about 1.8, where it stays.
    self->count += irand(1, 2);
    if (self->count > 10 && self->entstate.scale < 1.8f) {
        self->entstate.scale += self->count < 21 ? 0.1f : -0.01f;
        if (self->count > 25)
            self->count &= 3;
    }
    // Held in front of her, a little above her hands.
    vec3_t forward, up;
    // A player's aim is in the view angles; a monster's is in the entity's own.
    AngleVectors(caster->client ? caster->client->v_angle : caster->entstate.angles, forward, nullptr, up);
    const float *at = caster->entstate.origin, *g = self->entstate.origin;
    // The globe is steered by velocity, not placed. Eight times the gap closes four fifths of it
    // in a tenth of a second, so it trails her smoothly, and the random 2 units make it tremble.
    self->velocity[0] = (at[0] + 22 * forward[0] + flrand(-2, 2) - g[0]) * 8;
    self->velocity[1] = (at[1] + 22 * forward[1] + flrand(-2, 2) - g[1]) * 8;
    self->velocity[2] = (at[2] + 10 * up[2] - g[2]) * 8;
    self->think_time = level.time + FRAMETIME;
}

// ---------------------------------------------------------------------------
// The spear

void SpearProjTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surface);

// Sets what thrown and reflected spears share. It also resets reflections_left to 8, so a caller
// that wants another count must set it after this call.
void create_spearproj(edict_s *spear)
{
    spear->classname = const_cast<char *>("Spell_SpearProj");
    spear->movetype = PHYSICSTYPE_MISSILE;
    spear->solid = SOLID_BBOX;
    VectorClear(spear->box_min);
    VectorClear(spear->box_max);
    spear->clip_mask = MASK_SPEAR;
    spear->entstate.effect_flags |= EF_INSECT_SPEAR;
    spear->server_flags |= SVF_ALWAYS_SEND;
    // Damage is 1 on skill 0, 1 to 3 on skill 1, and 3 on other settings.
    spear->dmg = skill->value == 0 ? 1 : skill->value == 1 ? irand(1, 3) : 3;
    spear->reflections_left = 8;
    spear->touch = G_CB(SpearProjTouch);
}

// Steers a homing spear. It stops for good once the enemy is null or gone, and the spear then
// keeps its last velocity.
void yellowjacket_proj_think(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy || !enemy->in_use) {
        self->think = nullptr;
        return;
    }
    vec3_t v, to;
    VectorNormalize2(self->velocity, v);
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, to);
    VectorNormalize(to);
    int &steps = self->monsterinfo.misc_count;
    // Homes only while the enemy is ahead and the step count is under a fresh roll of 2 to 24.
    // Steps 0 and 1 pass that roll, step 12 passes 12 times in 23, and from step 24 on none does,
    // so the spear gradually loses its grip.
    if (DotProduct(v, to) > 0 && steps < irand(2, 24))
        projectile_homethink(self);
    // Counted even on thinks that did not steer, so the homing runs out with time in flight.
    steps++;
    if (self->random < VEER_MOST)
        self->random += 10;
    self->think_time = level.time + FRAMETIME;
}

void SpearProjTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surface)
{
    if (Sky(surface)) {
        SkyFly(self);
        return;
    }
    // A spear with no reflections left is treated as an ordinary hit even by something that
    // reflects, which ends an endless exchange.
    if (self->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(self->velocity, v);
        VectorScale(v, SPEAR_REFLECT_SPEED, v);
        SpearProjReflect(self, other, v);
        return;
    }
    // Scenery takes no damage; the spear backs off 4 units so its burst shows in front of the
    // surface.
    if (other && !other->takedamage) {
        VectorMA(self->entstate.origin, -4, self->move_dir, self->entstate.origin);
    } else if (other) {
        bool harmless = false;
        // While the trial beast is present, a spear that strikes it turns it on the thrower and
        // still hurts it, but breakables are spared and get just the burst.
        if (level.beast_present) {
            if (other->class_id == CID_TRIAL_BEAST) {
                other->enemy = self->owner;
            } else if (other->class_id == CID_BREAKABLE) {
                VectorMA(self->entstate.origin, -4, self->move_dir, self->entstate.origin);
                harmless = true;
            }
        }
        if (!harmless && self->dmg)
            T_Damage(other, self, self->owner, self->move_dir, self->entstate.origin, NormalOf(plane), self->dmg, 0,
                     DMGF_SPELL, MOD_SPEAR);
    }
    // Count is 1 on a homing spear, which has its own burst.
    gi.CreateEffect(self, FX_I_EFFECTS, DecalFlag(self, other, surface, plane), self->entstate.origin, "bv",
                    self->count ? FX_I_SP_MSL_HIT2 : FX_I_SP_MSL_HIT, self->move_dir);
    G_SetToFree(self);
}

// Health serves as the homing mark here: 1 picks the homing trail. SpearProjReflect copies it, so
// a turned spear keeps its look.
void SpearFlightEffect(edict_s *spear)
{
    if (spear->health == 1)
        gi.CreateEffect(spear, FX_I_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_I_SPEAR2, vec3_origin);
    else
        gi.CreateEffect(spear, FX_I_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_I_SPEAR, spear->velocity);
}

}  // namespace

// ---------------------------------------------------------------------------
// Casting

void SpellCastInsectStaff(edict_s *caster, const vec3_t start, const vec3_t angles, const vec3_t direction,
                          bool powered)
{
    edict_s *bolt = G_Spawn();
    VectorCopy(start, bolt->entstate.origin);
    VectorCopy(angles, bolt->entstate.angles);
    VectorScale(direction, BOLT_LAUNCH_SPEED, bolt->velocity);
    AngleVectors(angles, bolt->move_dir, nullptr, nullptr);
    create_insect_staff_bolt(bolt);
    bolt->entstate.scale = 0.1f;
    bolt->owner = caster;
    bolt->enemy = caster->enemy;
    G_LinkMissile(bolt);
    if (!powered) {
        bolt->count = 0;
        gi.CreateEffect(bolt, FX_I_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_I_STAFF, vec3_origin);
        return;
    }
    // Doubling the velocity affects just the launch, 200 instead of 100. The damage must be
    // doubled after create_insect_staff_bolt has rolled it: 3 to 8 on skill 2 becomes 6 to 16.
    VectorScale(bolt->velocity, 2, bolt->velocity);
    bolt->dmg *= 2;
    bolt->count = 1;
    gi.CreateEffect(bolt, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_IMP_FIREBALL, bolt->velocity);
}

// The start point passed in is not used: the globe appears 20 units ahead of the caster and 5
// below her eyes. GlobeThink then carries it along and removes it.
void SpellCastGlobeOfOuchiness(edict_s *caster, const vec3_t, const vec3_t angles, const vec3_t forward)
{
    edict_s *globe = G_Spawn();
    globe->entstate.origin[0] = caster->entstate.origin[0] + 20 * forward[0];
    globe->entstate.origin[1] = caster->entstate.origin[1] + 20 * forward[1];
    globe->entstate.origin[2] = caster->entstate.origin[2] + static_cast<float>(caster->eye_height) - 5;
    VectorCopy(angles, globe->entstate.angles);
    globe->classname = const_cast<char *>("Spell_GlobeOfOuchiness");
    globe->movetype = PHYSICSTYPE_FLY;
    // Not solid and without a touch function, so it passes through whatever it meets.
    globe->solid = SOLID_NOT;
    globe->clip_mask = MASK_GLOBE;
    globe->entstate.scale = 1;
    globe->server_flags |= SVF_ALWAYS_SEND;
    globe->entstate.effect_flags |= EF_INSECT_GLOBE;
    VectorSet(globe->angle_velocity, 0, 100, 100);
    globe->dmg = 0;
    M_HoldShot(globe, caster);
    globe->count = 0;
    globe->think = G_CB(GlobeThink);
    globe->think_time = level.time + FRAMETIME;
    G_LinkMissile(globe);
    // The effect's format is a byte and a vector, so the caster's entity number travels as the
    // vector's first component.
    const vec3_t who = {static_cast<float>(caster->entstate.entity_number), 0, 0};
    gi.CreateEffect(globe, FX_I_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_I_GLOBE, who);
    gi.CreateEffect(globe, FX_I_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_I_GLOW, who);
}

// Kind 0 flies straight, 1 to the right, 2 to the left and other kinds upward. Without an enemy
// nothing is thrown, as both the range test and the aim need one.
void SpellCastInsectSpear(edict_s *caster, const vec3_t start, const vec3_t angles, int kind)
{
    edict_s *enemy = caster->enemy;
    if (!enemy)
        return;
    edict_s *spear = G_Spawn();
    VectorCopy(start, spear->entstate.origin);
    vec3_t to;
    VectorSubtract(enemy->entstate.origin, start, to);
    vec3_t forward, right, up;
    AngleVectors(angles, forward, right, up);

    if (kind == 0 || VectorLength(to) <= SPEAR_NEAR) {
        vec3_t end;
        VectorMA(start, 600, forward, end);
        trace_s tr;
        gi.trace(start, vec3_origin, vec3_origin, end, caster, MASK_AIM, &tr);
        // When the line of facing already meets a fit target within 600 units, the spear follows
        // the facing; otherwise the throw is aimed at the enemy.
        if (tr.ent && ok_to_autotarget(caster, tr.ent))
            VectorScale(forward, SPEAR_SPEED, spear->velocity);
        else
            GetAimVelocity(enemy, start, SPEAR_SPEED, angles, spear->velocity);
    } else {
        // A fan: half right, half left and half up of the facing.
        vec3_t side;
        if (kind == 1)
            VectorCopy(right, side);
        else if (kind == 2)
            VectorScale(right, -1, side);
        else
            VectorCopy(up, side);
        // Facing (1,0,0) with right (0,-1,0) gives (300,-300,0): 45 degrees off and about 424
        // units a second, slower than the straight throw's 600.
        for (int i = 0; i < 3; i++)
            spear->velocity[i] = SPEAR_SPEED * (forward[i] + side[i]) * 0.5f;
    }
    spear->owner = caster;
    // Must be set before the test below, since SpearProjTouch uses move_dir for damage and for
    // backing off.
    VectorNormalize2(spear->velocity, spear->move_dir);
    create_spearproj(spear);
    spear->reflections_left = 8;
    G_LinkMissile(spear);

    trace_s tr;
    // A trace of no length asks whether the spear starts inside something. If it does, the hit is
    // dealt with at once, and the return matters because the touch may already have given the
    // spear up to be freed.
    gi.trace(spear->entstate.origin, vec3_origin, vec3_origin, spear->entstate.origin, caster, MASK_INSIDE, &tr);
    if (tr.startsolid) {
        SpearProjTouch(spear, tr.ent, &tr.plane, tr.surface);
        return;
    }
    if (!(caster->spawnflags & TSF_SPECIAL)) {
        spear->count = 0;
        SpearFlightEffect(spear);
        return;
    }
    // From here on the spear is a homing one, given to casters with TSF_SPECIAL whatever the kind.
    spear->think = G_CB(yellowjacket_proj_think);
    spear->think_time = level.time + FRAMETIME;
    spear->enemy = enemy;
    // Halves the throw to suit the homing speed: 600 becomes 300, while a fan spear's 424 becomes
    // 212.
    VectorScale(spear->velocity, 0.5f, spear->velocity);
    // Two marks for homing: count picks the burst in SpearProjTouch, health the trail in
    // SpearFlightEffect.
    spear->count = 1;
    spear->health = 1;
    spear->ideal_yaw = HOMING_SPEED;
    spear->random = HOMING_VEER;
    spear->delay = HOMING_WEIGHT;
    SpearFlightEffect(spear);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_tcheckrik_spells, G_CALLBACK(InsectStaffThink), G_CALLBACK(InsectStaffTouch), G_CALLBACK(GlobeThink),
            G_CALLBACK(SpearProjTouch), G_CALLBACK(yellowjacket_proj_think));

// The old spear is given up here, so callers must go on with the returned one. Its damage is
// rolled anew by create_spearproj.
edict_s *SpearProjReflect(edict_s *spear, edict_s *reflector, const vec3_t velocity)
{
    edict_s *copy = G_Spawn();
    VectorCopy(spear->entstate.origin, copy->entstate.origin);
    VectorCopy(velocity, copy->velocity);
    create_spearproj(copy);
    VectorNormalize2(velocity, copy->move_dir);
    vectoangles(copy->move_dir, copy->entstate.angles);
    // Must follow create_spearproj, which puts 8 back. A spear thrown with 8 can thus be turned
    // eight times before it strikes a reflector like anything else.
    copy->reflections_left = spear->reflections_left - 1;
    copy->monsterinfo.reflect_time = spear->monsterinfo.reflect_time;
    copy->ring_repel_time = spear->ring_repel_time;
    copy->health = spear->health;
    // The homing think and its settings are carried over, but with the enemy cleared below the
    // first think ends the homing and the spear flies straight.
    copy->think = spear->think;
    copy->think_time = spear->think_time;
    copy->ideal_yaw = spear->ideal_yaw;
    copy->random = spear->random;
    copy->delay = spear->delay;
    copy->count = spear->count;
    // The reflector now counts as the thrower, so later damage is dealt in its name.
    copy->owner = reflector;
    copy->enemy = nullptr;
    G_LinkMissile(copy);
    SpearFlightEffect(copy);
    G_SetToFree(spear);
    return copy;
}

namespace {
// A ring of repulsion turns spears back as they turn themselves.
const projectilereflect_s spear_reflect("Spell_SpearProj", SpearProjReflect);
}  // namespace

}  // namespace tcheckrik
