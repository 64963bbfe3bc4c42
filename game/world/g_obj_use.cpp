// The props that do more than stand: the explosive barrel, the chest, the
// cog, the dying elf, the season globe, levers, cacti, the hive idol, the
// statues that move, the spell book, the iron maiden, the bio tank, the
// hanging figures, the larva and the shrine ball. Every animation steps
// `frame` from a think every tenth of a second.
#include "g_obj.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_message.h"
#include "game/framework/g_utils.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>
#include <cstring>

namespace {

void Sound(edict_s *self, chan_t channel, const char *name, float attenuation = ATTN_NORM)
{
    gi.sound(self, channel, gi.soundindex(name), 1.0f, attenuation, 0);
}

// Sets the callback and its time together. An entity has a single think slot, so a call here
// replaces whatever was pending: the dying elf's reach ends its idle loop this way, and an
// animation keeps running by naming itself again.
void Think(edict_s *self, thinkcb_t think, float delay = FRAMETIME)
{
    self->think = think;
    self->think_time = level.time + delay;
}

// False for a null entity, so callers can pass an attacker or toucher straight through.
bool PlayerOrCreature(const edict_s *e) { return e && (e->client || (e->server_flags & SVF_MONSTER)); }

// ---------------------------------------------------------------------------
// Explosive barrel

void barrel_explode_think(edict_s *self)
{
    AlertMonsters(self, self->owner, 3.0f, false);
    self->burn_time = level.time + 1.0f;
    self->server_flags |= SVF_BURNING;
    // The place is copied before BecomeDebris, so the blast and the effect happen where the barrel
    // stood, whatever that call does to the entity.
    vec3_t spot;
    VectorCopy(self->entstate.origin, spot);
    BecomeDebris(self);
    // The owner here is the attacker that barrel_die stored, so the blast is credited to whoever
    // destroyed the barrel and not to the barrel.
    T_DamageRadiusFromLoc(spot, self->owner, self->owner, nullptr, 128.0f, 100.0f, 10.0f,
                          DMGF_FIRE | DMGF_HEAVY_KNOCKBACK, MOD_BARREL);
    gi.CreateEffect(nullptr, FX_BARREL_EXPLODE, FXF_TO_ALL, spot, "");
    G_SetToFree(self);
}

// The explosion waits for the next think instead of running inside the damage call. A barrel
// killed by another barrel's blast therefore goes off a step later, and a row of them does not
// nest one radius damage in the next.
void barrel_die(edict_s *self, edict_s *, edict_s *attacker, int, vec3_t)
{
    self->owner = attacker;
    Think(self, G_CB(barrel_explode_think));
    // Until the think runs the barrel must be inert: it takes no damage, so it cannot die twice,
    // and it has no touch or block callbacks. The relink makes the change to SOLID_NOT take effect
    // in the world.
    self->takedamage = 0;
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_NOT;
    self->touch = nullptr;
    self->blocked = nullptr;
    self->isBlocked = nullptr;
    self->struck_by = nullptr;
    self->bounced = nullptr;
    gi.linkentity(self);
}

// ---------------------------------------------------------------------------
// Chest and cog

void chest1_anim(edict_s *self)
{
    // The test comes before the step, so the lid goes from frame 0 to 10 and the following think
    // stops it. Nothing here lowers the frame again, so the chest stays open.
    if (self->entstate.frame > 9) {
        self->think = nullptr;
        return;
    }
    self->entstate.frame++;
    Think(self, G_CB(chest1_anim));
}

void chest1_use(edict_s *self, edict_s *, edict_s *)
{
    Sound(self, CHAN_VOICE, "objects/chest.wav");
    Think(self, G_CB(chest1_anim));
}

void cog1_anim(edict_s *self)
{
    // touch_time holds the moment the turning ends, set by cog1_use. The null sound goes out on
    // the same channel as the turning sound, to take its place.
    if (level.time >= self->touch_time) {
        Sound(self, CHAN_VOICE, "misc/null.wav");
        self->think = nullptr;
        return;
    }
    // The frames run in a ring from 1 to 11: 11 is followed by 1, and frame 0 is shown only before
    // the first use.
    self->entstate.frame = self->entstate.frame >= 11 ? 1 : self->entstate.frame + 1;
    Think(self, G_CB(cog1_anim), 0.2f);
}

void cog1_use(edict_s *self, edict_s *, edict_s *)
{
    Sound(self, CHAN_VOICE, "items/cogsturn.wav");
    self->entstate.frame = 1;
    // A use while the cog still turns starts it over, with frame 1 and a full three seconds. At
    // 0.2 seconds a step that is about fifteen thinks.
    self->touch_time = level.time + 3.0f;
    Think(self, G_CB(cog1_anim), 0.2f);
}

// ---------------------------------------------------------------------------
// The dying elf

enum { ELF_PAIN, ELF_MOAN, ELF_PLEA };

void dying_elf_idle(edict_s *self)
{
    // The idle loop is frames 367 to 392. irand includes both ends, so the moan has one chance in
    // 51 at each step, or about one in five seconds.
    self->entstate.frame = self->entstate.frame >= 392 ? 367 : self->entstate.frame + 1;
    if (irand(0, 50) == 0)
        dying_elf_sounds(self, ELF_MOAN);
    Think(self, G_CB(dying_elf_idle));
}

void dying_elf_reach_anim(edict_s *self)
{
    // touch_time tells the first step from the later ones. Once it has passed, the reach starts at
    // frame 393 and the time moves six seconds on, so later steps only advance. Frame 431 comes 38
    // steps after the start, about 3.8 seconds, well inside the six, and hands back to the idle
    // loop at 367. The rest of the six seconds keeps dying_elf_touch quiet.
    if (level.time > self->touch_time) {
        self->entstate.frame = 393;
        self->touch_time = level.time + 6.0f;
    } else {
        self->entstate.frame++;
    }
    if (self->entstate.frame > 430) {
        self->entstate.frame = 367;
        Think(self, G_CB(dying_elf_idle));
        return;
    }
    Think(self, G_CB(dying_elf_reach_anim));
}

void dying_elf_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (level.time <= self->touch_time)
        return;
    // A touch_time of -1, from dying_elf_setup, means the elf has not reached yet, so the first
    // touch always succeeds. After that one touch in three does, and a failed roll blocks further
    // touches for two seconds.
    if (irand(1, 3) == 1 || self->touch_time == -1) {
        self->enemy = other;
        Think(self, G_CB(dying_elf_reach_anim));
        // Whatever touches the elf can start the reach, but the plea is kept for players and
        // monsters.
        if (PlayerOrCreature(other))
            dying_elf_sounds(self, ELF_PLEA);
    } else {
        self->touch_time = level.time + 2.0f;
    }
}

// Unlike a touch, pain needs no roll and does not look at touch_time. The attacker may be null:
// the cry is then skipped.
void dying_elf_pain(edict_s *self, edict_s *attacker, float, int)
{
    self->enemy = attacker;
    Think(self, G_CB(dying_elf_reach_anim));
    if (PlayerOrCreature(attacker))
        dying_elf_sounds(self, ELF_PAIN);
}

void dying_elf_die(edict_s *self, edict_s *, edict_s *, int, vec3_t)
{
    Sound(self, CHAN_VOICE, va("monsters/plagueElf/death%d.wav", irand(1, 3)));
    BecomeDebris(self);
}

// ---------------------------------------------------------------------------
// The season globe: two halves that turn to their places on use; the one
// that settles last with both in place fires their targets.

constexpr float GLOBE_BOTTOM_GOAL = 225, GLOBE_TOP_GOAL = 45;

// The cast drops the fraction, so less than one degree off on either side counts as there: for a
// goal of 225, both 224.1 and 225.9 pass and 226 does not.
bool AtYaw(const edict_s *e, float yaw) { return static_cast<int>(anglemod(e->entstate.angles[YAW]) - yaw) == 0; }

// The target name tells which half this is and so which goal it has. The busy test keeps out a
// half that is merely passing its goal on the way elsewhere.
bool GlobeHalfInPlace(const edict_s *half)
{
    const bool top = half->targetname && !strcmp(half->targetname, "globetop");
    return !half->monsterinfo.object_busy && AtYaw(half, top ? GLOBE_TOP_GOAL : GLOBE_BOTTOM_GOAL);
}

// Shared by both halves: it turns one step towards ideal_yaw at each think until less than a
// degree is left, then snaps to the goal. GlobeHalf sets the step in yaw_speed.
void globe_turn(edict_s *self)
{
    M_ChangeYaw(self);
    const float yaw = anglemod(self->entstate.angles[YAW]);
    if (yaw != self->ideal_yaw && static_cast<int>(yaw - self->ideal_yaw) != 0) {
        Think(self, G_CB(globe_turn));
        return;
    }
    self->entstate.angles[YAW] = std::ceil(self->ideal_yaw);
    const bool top = self->targetname && !strcmp(self->targetname, "globetop");
    // The top turns in two legs. From its starting yaw of 120 it goes to 270 first, and only then
    // to 45, instead of the 75 degrees straight back. The value 270 is what marks the first leg,
    // so it must match the one in globetop_use. The half stays busy between the legs.
    if (top && self->ideal_yaw == 270) {
        self->ideal_yaw = GLOBE_TOP_GOAL;
        Think(self, G_CB(globe_turn));
        return;
    }
    // This has to be cleared before the test below, since GlobeHalfInPlace refuses a busy half.
    self->monsterinfo.object_busy = false;
    self->think = nullptr;
    gi.linkentity(self);
    // enemy is the other half, linked both ways by seasonglobe_setup. The half that settles first
    // finds the other out of place and fires nothing. Once both are in place, a further use of
    // either fires the targets again when it settles.
    if (GlobeHalfInPlace(self) && self->enemy && GlobeHalfInPlace(self->enemy))
        G_UseTargets(self, self);
}

void globebottom_use(edict_s *self, edict_s *, edict_s *)
{
    // A use during a turn is dropped, so the goal cannot change halfway.
    if (self->monsterinfo.object_busy)
        return;
    Sound(self, CHAN_BODY, "objects/globebottomstart.wav");
    self->monsterinfo.object_busy = true;
    self->ideal_yaw = GLOBE_BOTTOM_GOAL;
    Think(self, G_CB(globe_turn));
}

void globetop_use(edict_s *self, edict_s *, edict_s *)
{
    if (self->monsterinfo.object_busy)
        return;
    Sound(self, CHAN_BODY, "objects/globetop.wav");
    self->monsterinfo.object_busy = true;
    // The first leg; globe_turn recognises this value and goes on to GLOBE_TOP_GOAL.
    self->ideal_yaw = 270;
    Think(self, G_CB(globe_turn));
}

void GlobeHalf(edict_s *half, const char *model, const vec3_t maxs, const char *name, usecb_t use, float yaw)
{
    half->entstate.modelindex = static_cast<byte>(gi.modelindex(model));
    VectorSet(half->box_min, -80, -80, 0);
    VectorCopy(maxs, half->box_max);
    half->movetype = PHYSICSTYPE_NONE;
    half->solid = SOLID_BBOX;
    half->spawnflags |= 8;
    half->entstate.scale = 1.75f;
    half->entstate.frame = 1;
    half->yaw_speed = 2.5f;
    // The name is fixed and replaces one from the map, because GlobeHalfInPlace and globe_turn
    // compare against it. It points at a string literal, so it must not be written to.
    half->targetname = const_cast<char *>(name);
    half->use = use;
    // The scale is set before this call and the yaw after it, so the box is worked out with the
    // angles the entity had until now, not with the half's starting yaw.
    BboxYawAndScale(half);
    VectorSet(half->entstate.angles, 0, yaw, 0);
    gi.linkentity(half);
}

// ---------------------------------------------------------------------------
// Levers: a use at either end throws the lever the other way; every use
// fires the targets.

void lever_down(edict_s *self)
{
    // The end is noticed one think after the last frame is shown. A lever with count 4 reaches
    // frame 4 after 0.4 seconds and clears its think at 0.5; until then lever_use will not throw
    // it back.
    if (self->entstate.frame >= self->count) {
        self->think = nullptr;
        return;
    }
    self->entstate.frame++;
    Think(self, G_CB(lever_down));
}

void lever_up(edict_s *self)
{
    if (self->entstate.frame <= 0) {
        self->think = nullptr;
        return;
    }
    self->entstate.frame--;
    Think(self, G_CB(lever_up));
}

void lever_use(edict_s *self, edict_s *, edict_s *activator)
{
    // A null think means the lever is at rest. During a throw a use neither reverses it nor
    // repeats the sound, but the targets below still fire.
    if (!self->think) {
        const char *sound = va("objects/lever%d.wav", self->style);
        if (self->entstate.frame <= 0) {
            Sound(self, CHAN_BODY, sound);
            Think(self, G_CB(lever_down));
        } else if (self->entstate.frame >= self->count) {
            Sound(self, CHAN_BODY, sound);
            Think(self, G_CB(lever_up));
        }
    }
    G_UseTargets(self, activator);
}

// A message receiver, not a use callback: LeverStaticsInit registers it for GMSG_DEATH on the
// lever class. It takes the entity in enemy as the activator and ignores the message itself.
void lever_used(edict_s *self, qmessage_s *) { self->activator = self->enemy; }

// ---------------------------------------------------------------------------
// Cacti

void cactus_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other->client || level.time < self->touch_time)
        return;
    // The wait belongs to the cactus, not to the player: after one player is pricked, a second one
    // touching it within five seconds is unhurt too.
    self->touch_time = level.time + 5.0f;
    T_Damage(other, self, self, vec3_origin, other->entstate.origin, vec3_origin, 1, 0, DMGF_NO_ARMOR, MOD_OBJECT);
}

void cactus_open(edict_s *self)
{
    // Opening takes four steps, 4, 8, 12 and 16, while closing goes back one frame at a time and
    // takes sixteen. Both thinks keep running at their end frame until a use swaps them.
    self->entstate.frame = static_cast<short>(self->entstate.frame > 15 ? 16 : self->entstate.frame + 4);
    if (self->entstate.frame > 16)
        self->entstate.frame = 16;
    Think(self, G_CB(cactus_open));
}

void cactus_close(edict_s *self)
{
    if (self->entstate.frame > 0)
        self->entstate.frame--;
    Think(self, G_CB(cactus_close));
}

void cactus4_use(edict_s *self, edict_s *, edict_s *)
{
    if (self->entstate.frame == 0) {
        Sound(self, CHAN_BODY, "objects/lever1.wav");
        Think(self, G_CB(cactus_open));
    } else if (self->entstate.frame == 16) {
        Sound(self, CHAN_BODY, "objects/lever1.wav");
        Think(self, G_CB(cactus_close));
    } else {
        // Between the two ends the current think is kept, so a moving cactus finishes its way
        // before it can be sent back.
        self->think_time = level.time + FRAMETIME;
    }
}

// ---------------------------------------------------------------------------
// The hive idol appears when used and drops to the floor.

void symbolthink(edict_s *self)
{
    // touch_time is the end of the fall, five seconds after the use. Until then the drop is tried
    // again at each step.
    if (level.time > self->touch_time) {
        self->think = nullptr;
        self->think_time = -1;
        return;
    }
    M_droptofloor(self);
    Think(self, G_CB(symbolthink));
}

void hivepriestesssymbol_use(edict_s *self, edict_s *, edict_s *)
{
    // Undoes what hivepriestesssymbol_setup hid. The model and the box are in place before
    // ObjectInit runs, and the think is set after it so that symbolthink is the one left pending.
    self->entstate.modelindex = static_cast<byte>(gi.modelindex("models/items/puzzles/hiveidol/tris.fm"));
    VectorSet(self->box_min, -4, -4, -13);
    VectorSet(self->box_max, 4, 4, 13);
    self->spawnflags |= 1;
    ObjectInit(self, 75, 125, MAT_STONE, SOLID_BBOX);
    self->velocity[2] = -1;
    self->touch_time = level.time + 5.0f;
    Think(self, G_CB(symbolthink));
}

// ---------------------------------------------------------------------------
// Statues and the spell book

void tomb_use(edict_s *self, edict_s *, edict_s *)
{
    // Swaps between two frames: 1 becomes 0, and 0 becomes -1, which is turned into 1.
    self->entstate.frame--;
    if (self->entstate.frame < 0)
        self->entstate.frame = 1;
}

void tcheckrik_use(edict_s *self, edict_s *, edict_s *)
{
    // Each use takes one frame off and the statue stays at 0, so the starting frame decides how
    // many uses have an effect.
    if (self->entstate.frame > 0)
        self->entstate.frame--;
}

void statue_tchecktrik_bust_use(edict_s *self, edict_s *, edict_s *)
{
    self->entstate.frame = self->entstate.frame ? 0 : 1;
}

void spellbook_anim(edict_s *self)
{
    // The book closes by counting down from the frame it was given, and the closing sound marks
    // the end.
    self->entstate.frame--;
    if (self->entstate.frame < 1) {
        Sound(self, CHAN_BODY, "misc/spbkcls.wav");
        self->think = nullptr;
        return;
    }
    Think(self, G_CB(spellbook_anim));
}

void spellbook_use(edict_s *self, edict_s *, edict_s *)
{
    Think(self, G_CB(spellbook_anim));
    // The first use removes the attached entity. Clearing the pointer keeps a later use from
    // freeing it a second time.
    if (self->target_entity) {
        G_FreeEdict(self->target_entity);
        self->target_entity = nullptr;
    }
    Sound(self, CHAN_BODY, "misc/spbook.wav");
}

void statue_sithraguard_think(edict_s *self)
{
    if (self->entstate.frame >= 20) {
        self->think = nullptr;
        return;
    }
    self->entstate.frame++;
    Think(self, G_CB(statue_sithraguard_think));
}

// Spawns a fixed extra piece with the angles, scale and current box of `self`. It is linked as not
// solid, so a caller that changes its solidity or box must link it again. Nothing in `self` points
// to it unless the caller stores the result.
edict_s *Fixture(edict_s *self, const char *model, const vec3_t origin)
{
    edict_s *e = G_Spawn();
    VectorCopy(origin, e->entstate.origin);
    VectorCopy(self->entstate.angles, e->entstate.angles);
    e->entstate.scale = self->entstate.scale;
    e->entstate.modelindex = static_cast<byte>(gi.modelindex(model));
    e->spawnflags = 1 | 8;
    e->movetype = PHYSICSTYPE_NONE;
    e->solid = SOLID_NOT;
    VectorCopy(self->box_min, e->box_min);
    VectorCopy(self->box_max, e->box_max);
    gi.linkentity(e);
    return e;
}

void statue_sithraguard_use(edict_s *self, edict_s *, edict_s *)
{
    Think(self, G_CB(statue_sithraguard_think));
    Sound(self, CHAN_BODY, "items/statuearm.wav");
    Fixture(self, "models/objects/statue/sithshield/tris.fm", self->entstate.origin);
}

// ---------------------------------------------------------------------------
// The iron maiden closes on whoever stands in front of it and opens again
// three seconds later, with the box it had before it closed.

void ironmaiden_touch(edict_s *self, edict_s *other, plane_s *, surface_s *);

void ironmaiden_open(edict_s *self)
{
    // Closing leaves the frame at 10, so the first opening step goes to 9 without a sound and the
    // second one, finding 9, plays it.
    if (self->entstate.frame == 9)
        Sound(self, CHAN_BODY, "items/ironmaiden.wav");
    self->entstate.frame--;
    if (self->entstate.frame < 1) {
        self->entstate.frame = 0;
        self->think = nullptr;
        // Touch comes back only when the maiden is fully open, together with the box saved by
        // ironmaiden_setup. The relink makes the restored box count in the world.
        self->touch = G_CB(ironmaiden_touch);
        VectorCopy(self->mover.position1, self->box_min);
        VectorCopy(self->mover.position2, self->box_max);
        gi.linkentity(self);
        return;
    }
    Think(self, G_CB(ironmaiden_open));
}

void ironmaiden_close(edict_s *self)
{
    // The first step is called straight from ironmaiden_use, so frame 10 is reached after about
    // 0.9 seconds. Opening starts three seconds later and ends at about 4.8, just before the
    // five-second wait of a touch runs out.
    self->entstate.frame++;
    if (self->entstate.frame > 9) {
        Think(self, G_CB(ironmaiden_open), 3.0f);
        return;
    }
    Think(self, G_CB(ironmaiden_close));
}

void ironmaiden_use(edict_s *self, edict_s *, edict_s *)
{
    VectorSet(self->box_min, -18, -18, -49);
    VectorSet(self->box_max, 18, 18, 49);
    gi.linkentity(self);
    // Without this, a player pressed against the closing maiden would set it off again.
    self->touch = nullptr;
    Sound(self, CHAN_BODY, "items/ironmaiden.wav");
    ironmaiden_close(self);
}

void ironmaiden_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other->client || level.time < self->touch_time)
        return;
    self->touch_time = level.time + 5.0f;
    vec3_t forward, right, up, end;
    AngleVectors(self->entstate.angles, forward, right, up);
    VectorMA(self->entstate.origin, 44, forward, end);
    trace_s tr;
    // Sweeps the maiden's own box 44 units forward, and only a toucher that the sweep meets is
    // hurt. A player touching it from the side or back still makes it close, but without damage.
    // The sweep needs the open box, so it comes before ironmaiden_use replaces it.
    gi.trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_PLAYER_SOLID, &tr);
    if (tr.ent == other)
        T_Damage(other, self, self, vec3_origin, other->entstate.origin, vec3_origin, 5, 0, DMGF_NO_ARMOR, MOD_OBJECT);
    ironmaiden_use(self, other, other);
}

// ---------------------------------------------------------------------------
// The bio tank: glass panes round a creature that swims, bobs and turns to
// face whoever touches the tank.

void fish_anim(edict_s *self)
{
    M_ChangeYaw(self);
    const float previous = self->mover.frame_speed;
    // frame_speed serves as the phase of the bobbing, in radians. 0.17453292 is ten degrees, so a
    // full bob takes 36 steps or 3.6 seconds. Adding a tenth of the cosine each time moves the
    // creature about half a unit above and below its start, and the sum returns to zero over a
    // full turn.
    self->mover.frame_speed += 0.17453292f;
    self->entstate.origin[2] += std::cos(previous) * 0.1f;
    self->entstate.frame = self->entstate.frame >= self->count ? 0 : self->entstate.frame + 1;
    gi.linkentity(self);
    Think(self, G_CB(fish_anim));
}

void biotank_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    // The new heading is opposite to the way the toucher looks, not worked out from where it
    // stands: a player looking along yaw 90 makes the creature turn to 270. fish_anim does the
    // turning. The pointer is null in a tank without a creature.
    if (self->target_entity)
        self->target_entity->ideal_yaw = anglemod(other->entstate.angles[YAW] + 180);
}

// ---------------------------------------------------------------------------
// The hanging ogle moans now and then.

void ogle_moan(edict_s *self)
{
    Sound(self, CHAN_VOICE, irand(0, 1) ? "monsters/ogle/oglemoan2.wav" : "monsters/ogle/oglemoan1.wav", ATTN_IDLE);
    Think(self, G_CB(ogle_moan), static_cast<float>(irand(3, 10)));
}

// ---------------------------------------------------------------------------
// The larva wriggles and breaks under a player's foot.

void larva_anim(edict_s *self)
{
    if (self->entstate.frame < self->count)
        self->entstate.frame = static_cast<short>(self->entstate.frame + ((self->spawnflags & 16) ? 2 : 1));
    else
        self->entstate.frame = 0;
    Think(self, G_CB(larva_anim));
}

void larva_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other->client)
        return;
    // Here the larva is the target and the player the attacker, the reverse of the cactus.
    T_Damage(self, other, other, vec3_origin, self->entstate.origin, vec3_origin, 10, 0, DMGF_NO_ARMOR, MOD_OBJECT);
}

}  // namespace

// Also the plague elves' pleading cry.
void dying_elf_sounds(edict_s *self, int kind)
{
    // The names are paths below monsters/plagueElf, which is why the moans need no folder. irand
    // includes its upper end, so each bound below must stay one less than the length of its list.
    static const char *const pains[] = {"voices/getawayb.wav", "voices/leavemeb.wav", "voices/mercyp.wav",
                                        "voices/nomrj.wav"};
    static const char *const moans[] = {"pelfgasp.wav", "pelfpant.wav", "pelfshiv.wav", "pelfsigh.wav"};
    static const char *const pleas[] = {"voices/helpe.wav",    "voices/helpk.wav",    "voices/helpm.wav",
                                        "voices/getawayb.wav", "voices/leavemeb.wav", "voices/mercyp.wav",
                                        "voices/nomrj.wav"};
    const char              *name;
    float                    attenuation = ATTN_NORM;
    switch (kind) {
    case ELF_PAIN:
        name = pains[irand(0, 3)];
        break;
    case ELF_MOAN:
        name = moans[irand(0, 3)];
        attenuation = ATTN_IDLE;
        break;
    // A kind that is neither pain nor moan gets a plea, so `name` is set on each path.
    default:
        name = pleas[irand(0, 6)];
        break;
    }
    Sound(self, CHAN_VOICE, va("monsters/plagueElf/%s", name), attenuation);
}

// ---------------------------------------------------------------------------
// The classes' set-ups, run after the common part

void barrel_setup(edict_s *self)
{
    // Spawn flag 4 makes the barrel explosive. Without it the barrel stays as the common part left
    // it.
    if (!(self->spawnflags & 4))
        return;
    self->entstate.skinnum = 1;
    self->class_id = CID_NONE;
    self->die = G_CB(barrel_die);
}

void chest1_setup(edict_s *self) { self->use = G_CB(chest1_use); }

void cog1_setup(edict_s *self) { self->use = G_CB(cog1_use); }

void dying_elf_setup(edict_s *self)
{
    // Marks an elf nobody has touched; dying_elf_touch tests for exactly this value.
    self->touch_time = -1;
    self->touch = G_CB(dying_elf_touch);
    self->pain = G_CB(dying_elf_pain);
    self->die = G_CB(dying_elf_die);
    Think(self, G_CB(dying_elf_idle));
}

// The map's single entity becomes the bottom half and the top is spawned 36 units above it. Both
// carry the same target, so it does not matter which settles last, and each finds the other
// through enemy.
void seasonglobe_setup(edict_s *self)
{
    const vec3_t bottom_max = {80, 80, 320}, top_max = {80, 80, 100};
    GlobeHalf(self, "models/objects/globe/globebottom/tris.fm", bottom_max, "globebottom", G_CB(globebottom_use), 90);
    edict_s *top = G_Spawn();
    top->classname = self->classname;
    VectorCopy(self->entstate.origin, top->entstate.origin);
    top->entstate.origin[2] += 36;
    top->target = self->target;
    GlobeHalf(top, "models/objects/globe/globetop/tris.fm", top_max, "globetop", G_CB(globetop_use), 120);
    self->enemy = top;
    top->enemy = self;
}

// The tenth character of the class name must be a digit, as it picks both the sound and the
// travel: a 2 there gives objects/lever2.wav and a last frame of 4.
void lever_setup(edict_s *self)
{
    // Lever 2 travels frames 0 to 4; the others 0 to 5.
    self->style = self->classname[9] - '0';
    self->count = self->style == 2 ? 4 : 5;
    self->use = G_CB(lever_use);
}

void LeverStaticsInit() { classStatics[CID_LEVER].msgReceivers[GMSG_DEATH] = lever_used; }

void cactus_setup(edict_s *self) { self->touch = G_CB(cactus_touch); }

void cactus4_setup(edict_s *self)
{
    self->touch = G_CB(cactus_touch);
    self->use = G_CB(cactus4_use);
}

void hivepriestesssymbol_setup(edict_s *self)
{
    // The idol waits without a model and not solid, with any think from the common part dropped,
    // until hivepriestesssymbol_use brings it out.
    self->entstate.modelindex = 0;
    self->solid = SOLID_NOT;
    self->use = G_CB(hivepriestesssymbol_use);
    self->think = nullptr;
    gi.linkentity(self);
}

void tomb_setup(edict_s *self) { self->use = G_CB(tomb_use); }

void tcheckrik_setup(edict_s *self) { self->use = G_CB(tcheckrik_use); }

void spellbook_setup(edict_s *self)
{
    const vec3_t above = {0, 0, 2};
    edict_s     *beam = SpawnCompanion(self, "models/objects/spellbook/beam/tris.fm", above);
    // The companion comes with the book's full angles. Only the yaw is kept, so the beam stays
    // upright when the book is tilted.
    VectorClear(beam->entstate.angles);
    beam->entstate.angles[YAW] = self->entstate.angles[YAW];
    self->use = G_CB(spellbook_use);
}

void statue_tchecktrik_bust_setup(edict_s *self) { self->use = G_CB(statue_tchecktrik_bust_use); }

void statue_sithraguard_setup(edict_s *self) { self->use = G_CB(statue_sithraguard_use); }

void ironmaiden_setup(edict_s *self)
{
    // Saved after the common part has made the open box and before a use can shrink it;
    // ironmaiden_open restores it from here.
    VectorCopy(self->box_min, self->mover.position1);
    VectorCopy(self->box_max, self->mover.position2);
    self->use = G_CB(ironmaiden_use);
    self->touch = G_CB(ironmaiden_touch);
}

void biotank_setup(edict_s *self)
{
    // A scale of 0 counts as 1 for the distances, or the four panes would all land on the origin.
    const float s = self->entstate.scale != 0 ? self->entstate.scale : 1.0f;
    const float yaw = self->entstate.angles[YAW];
    vec3_t      forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    // Each row is a distance to the right, a distance forward and a turn added to the tank's yaw.
    // The panes stand 17 units from a middle that lies 9 to the right of the origin: -8 and 26 on
    // one axis, -17 and 17 on the other. At scale 2 the second pane stands 52 to the right.
    const struct {
        float r, f, turn;
    } panes[4] = {{-8, 0, 90}, {26, 0, 270}, {9, -17, 0}, {9, 17, 180}};
    for (const auto &p : panes) {
        edict_s *pane = G_Spawn();
        pane->classname = self->classname;
        VectorMA(self->entstate.origin, p.r * s, right, pane->entstate.origin);
        VectorMA(pane->entstate.origin, p.f * s, forward, pane->entstate.origin);
        VectorCopy(self->entstate.angles, pane->entstate.angles);
        pane->entstate.angles[YAW] = anglemod(yaw + p.turn);
        pane->entstate.scale = self->entstate.scale;
        pane->entstate.modelindex = static_cast<byte>(gi.modelindex("models/objects/labs/bioglass2/tris.fm"));
        pane->entstate.render_flags |= RF_TRANS_ADD;
        pane->spawnflags = 1 | 8;
        VectorSet(pane->box_min, -1, -1, -1);
        VectorSet(pane->box_max, 1, 1, 1);
        ObjectInit(pane, 250, 200, MAT_GLASS, SOLID_NOT);
    }
    // Style 0 is an empty tank: panes only, with no creature, sound or touch.
    if (!self->style)
        return;

    edict_s *fish = G_Spawn();
    fish->classname = self->classname;
    VectorCopy(self->entstate.origin, fish->entstate.origin);
    fish->entstate.origin[2] -= 8;
    // The same 9 units to the right as the middle of the panes in the table above.
    VectorMA(fish->entstate.origin, 9, right, fish->entstate.origin);
    fish->gravity_scale = 0;
    fish->movetype = PHYSICSTYPE_FLY;
    fish->solid = SOLID_NOT;
    fish->yaw_speed = 4.0f;
    // Heading and goal start equal, so the creature does not turn until the tank is touched.
    fish->ideal_yaw = fish->entstate.angles[YAW] = yaw;
    // These are the defaults, and a style changes only what differs: 2 keeps the 60 frames but
    // bubbles slowly, 3 keeps the fast bubbles but has 100 frames. Other styles keep the bee, at
    // twice the size.
    const char *model = "models/monsters/bee/tris.fm";
    const char *bubbles = "objects/fastbubbles.wav";
    fish->count = 60;
    switch (self->style) {
    case 1:
        model = "models/objects/labs/labfish/tris.fm", fish->count = 30, bubbles = "objects/slowbubbles.wav";
        break;
    case 2:
        model = "models/objects/labs/labfish2/tris.fm", bubbles = "objects/slowbubbles.wav";
        break;
    case 3:
        model = "models/objects/labs/labfish3/tris.fm", fish->count = 100;
        break;
    default:
        fish->entstate.scale = 2.0f;
        break;
    }
    fish->entstate.modelindex = static_cast<byte>(gi.modelindex(model));
    // The bubbles come from the tank, not from the creature.
    self->entstate.loop_sound = static_cast<byte>(gi.soundindex(bubbles));
    self->entstate.loop_sound_data = LOOP_FULL_ATTN3;
    BboxYawAndScale(fish);
    gi.linkentity(fish);
    Think(fish, G_CB(fish_anim));
    self->target_entity = fish;
    self->touch = G_CB(biotank_touch);
}

void hangingdude_setup(edict_s *self)
{
    self->entstate.modelindex = static_cast<byte>(gi.modelindex("models/objects/torture/guy1/tris.fm"));
    VectorSet(self->box_min, -3, -20, -55);
    VectorSet(self->box_max, 3, 20, 55);
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_BBOX;
    self->spawnflags |= 8;
    self->entstate.frame = 0;
    self->targetname = const_cast<char *>("guy1");
    BboxYawAndScale(self);
    gi.linkentity(self);
    // Spawned after BboxYawAndScale, so the plaque copies the finished box. It turns solid only
    // after Fixture has linked it, hence the second link.
    edict_s *plaque = Fixture(self, "models/objects/torture/plaque/tris.fm", self->entstate.origin);
    plaque->solid = SOLID_BBOX;
    gi.linkentity(plaque);
}

void hanging_ogle_setup(edict_s *self)
{
    SpawnClientAnim(self, 11, nullptr);
    vec3_t forward, right, up, spot;
    AngleVectors(self->entstate.angles, forward, right, up);
    // The plaque hangs 9 units behind the ogle and 27 above its origin.
    VectorMA(self->entstate.origin, -9, forward, spot);
    spot[2] += 27;
    edict_s *plaque = Fixture(self, "models/objects/torture/plaque2/tris.fm", spot);
    BboxYawAndScale(plaque);
    gi.linkentity(plaque);
    self->target_entity = plaque;
    Think(self, G_CB(ogle_moan), static_cast<float>(irand(3, 10)));
}

void larva_setup(edict_s *self)
{
    self->movetype = PHYSICSTYPE_STEP;
    self->count = 19;
    self->entstate.loop_sound = static_cast<byte>(gi.soundindex("misc/larva.wav"));
    self->entstate.loop_sound_data = LOOP_FULL_ATTN3;
    // Assigned, not added, so server flags set earlier are replaced.
    self->server_flags = SVF_ALLOW_AUTO_TARGET;
    if (irand(0, 1))
        self->spawnflags |= 16;
    self->touch = G_CB(larva_touch);
    // The first step comes 0.2 to 0.7 seconds from now, so larvae spawned together do not move in
    // step.
    Think(self, G_CB(larva_anim), 0.1f + flrand(1, 6) * 0.1f);
}

void shrine_setup(edict_s *self)
{
    const int flags = static_cast<int>(dmflags->value);
    // The removals come first, so a style 11 shrine barred by no_runshrine goes even where the
    // next test would have turned it into style 7.
    if ((deathmatch->value && (flags & 0x2)) || (self->style == 11 && gi.cvar_variablevalue("no_runshrine"))) {
        G_SetToFree(self);
        return;
    }
    if (deathmatch->value && (flags & 0x20))
        self->style = 7;
    if (self->style < 0 || self->style > 12) {
        gi.dprintf("obj_shrine at %s: style %d is not a shrine, using 0\n", vtos(self->entstate.origin), self->style);
        self->style = 0;
    }
    // The effect gets the number counted from 0, while the entity keeps it counted from 1: style 7
    // sends ball 7 and stays as 8. The range check above keeps the ball within 0 to 12.
    const int ball = self->style;
    self->style = ball + 1;
    vec3_t forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    self->entstate.effect_flags |= EF_PERSISTENT;
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_SHRINE_BALL, FXF_TO_ALL, self->entstate.origin, "db",
                                                    forward, ball);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_obj_use, G_CALLBACK(Sound), G_CALLBACK(Think), G_CALLBACK(barrel_explode_think), G_CALLBACK(barrel_die),
            G_CALLBACK(chest1_anim), G_CALLBACK(chest1_use), G_CALLBACK(cog1_anim), G_CALLBACK(cog1_use),
            G_CALLBACK(dying_elf_sounds), G_CALLBACK(dying_elf_idle), G_CALLBACK(dying_elf_reach_anim),
            G_CALLBACK(dying_elf_touch), G_CALLBACK(dying_elf_pain), G_CALLBACK(dying_elf_die), G_CALLBACK(globe_turn),
            G_CALLBACK(globebottom_use), G_CALLBACK(globetop_use), G_CALLBACK(GlobeHalf), G_CALLBACK(lever_down),
            G_CALLBACK(lever_up), G_CALLBACK(lever_use), G_CALLBACK(cactus_touch), G_CALLBACK(cactus_open),
            G_CALLBACK(cactus_close), G_CALLBACK(cactus4_use), G_CALLBACK(symbolthink),
            G_CALLBACK(hivepriestesssymbol_use), G_CALLBACK(tomb_use), G_CALLBACK(tcheckrik_use),
            G_CALLBACK(statue_tchecktrik_bust_use), G_CALLBACK(spellbook_anim), G_CALLBACK(spellbook_use),
            G_CALLBACK(statue_sithraguard_think), G_CALLBACK(statue_sithraguard_use), G_CALLBACK(ironmaiden_open),
            G_CALLBACK(ironmaiden_close), G_CALLBACK(ironmaiden_use), G_CALLBACK(fish_anim), G_CALLBACK(biotank_touch),
            G_CALLBACK(ogle_moan), G_CALLBACK(larva_anim), G_CALLBACK(larva_touch), G_CALLBACK(barrel_setup),
            G_CALLBACK(dying_elf_setup), G_CALLBACK(seasonglobe_setup), G_CALLBACK(lever_setup),
            G_CALLBACK(cactus4_setup), G_CALLBACK(hivepriestesssymbol_setup), G_CALLBACK(spellbook_setup),
            G_CALLBACK(ironmaiden_setup), G_CALLBACK(biotank_setup), G_CALLBACK(hangingdude_setup),
            G_CALLBACK(hanging_ogle_setup), G_CALLBACK(larva_setup), G_CALLBACK(shrine_setup), G_CALLBACK(lever_used),
            G_CALLBACK(chest1_setup), G_CALLBACK(cog1_setup), G_CALLBACK(cactus_setup), G_CALLBACK(tomb_setup),
            G_CALLBACK(tcheckrik_setup), G_CALLBACK(statue_tchecktrik_bust_setup), G_CALLBACK(statue_sithraguard_setup),
            G_CALLBACK(ironmaiden_touch));
