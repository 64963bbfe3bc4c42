// The gkrokon: a beetle that spits globs of corrosive spoo from range, bites
// up close, scuttles backwards from its enemy and loses legs and shell to
// heavy blows. It walks with the common start, the generic moods and the
// buoys; its receivers and one end-of-move function take every decision.
// Its spit is an entity of its own that bursts on what it meets.
#include "m_gkrokon.h"
#include "m_gkrokon_local.h"
#include "game/framework/g_combat.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>

using namespace gkrokon;

namespace {

// Runs one beetle kind from its spawn to its corpse. GkrokonStaticsInit must come first, since it
// fills gk_resources, which the spawn function and the sound helpers read. An order reaches a
// receiver, the receiver picks an animation, and the frames of that move turn, step, bite or spit.
// When a move runs out, GkrokonPause lets the mood send the next order, so control circles between
// receivers and moves until the death move ends in GkrokonDead. The receivers share timers in
// monsterinfo, above all misc_timer for the next spit and flee_until for holding back.
enum GkrokonSound {
    SND_PAIN1,
    SND_PAIN2,
    SND_DIE,
    SND_GIB,
    SND_SPOO,
    SND_IDLE1,
    SND_IDLE2,
    SND_SIGHT,
    SND_WALK1,
    SND_WALK2,
    SND_FLEE,
    SND_ANGRY,
    SND_EATING,
    SND_BITEHIT1,
    SND_BITEHIT2,
    SND_BITEMISS1,
    SND_BITEMISS2,
    NUM_SOUNDS
};

constexpr const char *GKROKON_MODEL = "models/monsters/gkrokon/tris.fm";
// Indexed by GkrokonSound, so the paths must stay in the order of the enum. A sound added to one
// and not the other shifts the rest or leaves a null path at the end.
constexpr const char *GkrokonSoundNames[NUM_SOUNDS] = {
    "monsters/beetle/pain1.wav",      "monsters/beetle/pain2.wav",      "monsters/beetle/death.wav",
    "monsters/insect/gib.wav",        "monsters/beetle/spoo.wav",       "monsters/beetle/idle1.wav",
    "monsters/beetle/idle2.wav",      "monsters/beetle/sight.wav",      "monsters/beetle/walk1.wav",
    "monsters/beetle/walk2.wav",      "monsters/beetle/flee.wav",       "monsters/beetle/angry.wav",
    "monsters/beetle/eating.wav",     "monsters/beetle/meleehit1.wav",  "monsters/beetle/meleehit2.wav",
    "monsters/beetle/meleemiss1.wav", "monsters/beetle/meleemiss2.wav",
};
// Not part of the class's sound table, so the burst looks up its index by path when it plays.
constexpr const char *SPOO_BURST_SOUND = "monsters/rat/gib.wav";

constexpr int   MASK_SPOO = MASK_MELEE_LINE;
constexpr int   DMGF_SPOO_SPLASH = DMGF_NO_KNOCKBACK | DMGF_SPARE_ATTACKER;
// How often one thrown glob may be turned back. Each reflection hands on one less, and at 0 the
// glob bursts even on something that reflects.
constexpr int   SPOO_REFLECTIONS = 8;
constexpr float SPOO_SPEED = 450, SPOO_REFLECT_SPEED = 225;

// Null until GkrokonStaticsInit has run, and shared by all beetles. The sound helpers and the
// spawn function use it without a check.
classresource_s *gk_resources;

void GkSound(edict_s *self, int which, chan_t channel, float attenuation = ATTN_NORM)
{
    gi.sound(self, channel, gk_resources->sounds[which], 1, attenuation, 0);
}

// A fixed beetle holds its place: the receivers that ask this give it ANIM_DELAY where another
// would skitter off or close in.
bool Stationary(const edict_s *self) { return self->spawnflags & MSF_FIXED; }

// ---------------------------------------------------------------------------
// Sounds of frames

void gkrokonSound(edict_s *self, float channel, float which, float attenuation)
{
    // Frame arguments travel as floats, so the slot is turned back into an integer here and
    // checked before it indexes the table. A slot out of range plays nothing.
    const int slot = static_cast<int>(which);
    if (slot >= 0 && slot < NUM_SOUNDS)
        gi.sound(self, static_cast<chan_t>(channel), gk_resources->sounds[slot], 1, attenuation, 0);
}

void gkrokonRandomWalkSound(edict_s *self)
{
    // irand includes both ends, so a step is heard one time in four, with either sound equally
    // likely.
    if (irand(0, 3) == 0)
        GkSound(self, irand(0, 1) ? SND_WALK2 : SND_WALK1, CHAN_BODY);
}

void beetle_idle_sound(edict_s *self)
{
    // Of the 21 possible draws, 0 and 1 each play their own sound and the other 19 are silent.
    const int r = irand(0, 20);
    if (r <= 1)
        GkSound(self, r == 0 ? SND_IDLE1 : SND_IDLE2, CHAN_BODY);
}

// ---------------------------------------------------------------------------
// The end of a move: the mood decides, the receivers act

// Nothing of this class answers a walk: the move plays again.
constexpr moodorders_s kMoodOrders{
    .attack = MoodOrder(GMSG_MISSILE),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrder(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .wander = MoodOrder(GMSG_WALK),
    .jump = MoodAnim(ANIM_FORCED_JUMP, ANIM_DELAY),
    .flee = MoodOrder(GMSG_RUN),
    .backup = MoodOrder(GMSG_FALLBACK),
    .walk = MoodOrder(GMSG_WALK),
    .eat = MoodOrder(GMSG_EAT),
};

void GkrokonPause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // The delay move calls this on each of its frames, so a fixed beetle keeps turning towards its
    // enemy while it waits instead of once per move.
    if (Stationary(self) && self->anim_id == ANIM_DELAY && self->enemy) {
        mi.ai_mood_flags &= ~MOODF_NAVIGATE;
        MG_FaceGoal(self, true);
    }
    // The mood is thought out before it is followed, so the order sent below answers the mood just
    // chosen and not the one before it.
    if (mi.mood_think)
        mi.mood_think(self);
    // Only a jump has a still step: it waits there unless it can jump.
    if (!M_FollowMood(self, kMoodOrders, Stationary(self) || mi.jump_chance < 1)) {
        // The mood led to no order or animation. Standing gives the beetle a move to play, and the
        // wander mood is what the next pause starts from.
        M_Order(self, GMSG_STAND);
        mi.ai_mood = MOOD_WANDER;
    }
}

void beetle_to_stand(edict_s *self)
{
    // The animation is set before the pause, so the pause sees ANIM_STAND3 as the current one and
    // may still replace it at once. A fixed beetle goes round this way: ANIM_STAND3, ANIM_CROUCH3
    // down, ANIM_CROUCH1, ANIM_CROUCH2 up, and ANIM_STAND3 again.
    SetAnim(self, ANIM_STAND3);
    GkrokonPause(self);
}

void beetle_to_crouch(edict_s *self)
{
    // beetle_missile looks for ANIM_CROUCH1 before it lets a fixed beetle rise, so the lowering
    // move has to end in this animation.
    SetAnim(self, ANIM_CROUCH1);
    GkrokonPause(self);
}

void GkrokonDead(edict_s *self) { M_EndDeath(self); }

// ---------------------------------------------------------------------------
// Frame actions

void beetle_ai_stand(edict_s *self, float)
{
    // The distance a frame passes is ignored: this action only turns the beetle, and only while
    // its enemy is still a valid target.
    if (M_ValidTarget(self, self->enemy))
        MG_FaceGoal(self, true);
}

void GkrokonBite(edict_s *self, float side)
{
    const int    damage = irand(5, 10);
    const vec3_t box_min = {-2, -2, -2}, box_max = {2, 2, 2};
    // Each bite sweeps a small box along a line beside the head. Side 0 goes from -24 to 32 across
    // the body, side 1 comes back from 48 to 16, and the two melee moves pass the side that fits
    // their frames.
    const vec3_t starts[2] = {{32, -24, 32}, {32, 48, 32}};
    const vec3_t ends[2] = {{24, 32, 24}, {32, 16, 24}};
    const int    s = side != 0 ? 1 : 0;
    trace_s      tr;
    vec3_t       dir;
    edict_s     *hit = M_CheckMeleeLineHit(self, starts[s], ends[s], box_min, box_max, &tr, dir);
    // A line that meets the beetle itself counts as a miss, so it cannot bite itself.
    if (!hit || hit == self) {
        GkSound(self, irand(0, 1) ? SND_BITEMISS1 : SND_BITEMISS2, CHAN_WEAPON);
        return;
    }
    vec3_t normal;
    // The damage call wants a surface normal, and the bite supplies one that points straight back
    // along the blow.
    VectorScale(dir, -1, normal);
    T_Damage(hit, self, self, dir, tr.endpos, normal, damage, damage, 0, MOD_CREATURE);
    GkSound(self, irand(0, 1) ? SND_BITEHIT2 : SND_BITEHIT1, CHAN_WEAPON);
}

// ---------------------------------------------------------------------------
// The spit

void GkrokonSpooTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surface);
void GkrokonSpooTouch2(edict_s *self, trace_s *trace);

// Sets what a thrown glob and a reflected one have in common. The caller still has to give it
// owner, enemy, origin, velocity, move_dir and reflections_left, and then link it. The damage of 1
// stands until the glob strikes something that takes damage, where the real figure is drawn.
edict_s *create_gkrokon_spoo(edict_s *spit)
{
    spit->classname = const_cast<char *>("Gkrokon_Spoo");
    spit->movetype = PHYSICSTYPE_FLY;
    spit->solid = SOLID_BBOX;
    spit->touch = G_CB(GkrokonSpooTouch);
    spit->isBlocked = G_CB(GkrokonSpooTouch2);
    spit->dmg = 1;
    spit->clip_mask = MASK_SPOO;
    VectorSet(spit->box_min, -1, -1, -1);
    VectorSet(spit->box_max, 1, 1, 1);
    spit->entstate.effect_flags |= EF_CREATURE;
    spit->think_time = level.time + 0.1f;
    return spit;
}

// A reflection replaces the glob with a new one instead of turning the old one round. The
// reflector becomes the owner, and so gets the credit for the damage, while the former owner
// becomes the enemy. Size, damage and ring_repel_time carry over.
void GkrokonSpooReflect(edict_s *self, edict_s *reflector, const vec3_t velocity)
{
    edict_s *spit = create_gkrokon_spoo(G_Spawn());
    spit->enemy = self->owner;
    spit->owner = reflector;
    spit->entstate.scale = self->entstate.scale;
    spit->dmg = self->dmg;
    VectorCopy(self->entstate.origin, spit->entstate.origin);
    VectorCopy(velocity, spit->velocity);
    // move_dir must be a unit vector: the touch function uses it as the direction of the blow and
    // as the line along which it backs off a wall.
    VectorNormalize2(velocity, spit->move_dir);
    vectoangles(spit->move_dir, spit->entstate.angles);
    gi.linkentity(spit);
    gi.CreateEffect(spit, FX_SPOO, FXF_AT_OWNER, nullptr, "");
    // A thrown glob starts at 8, so its first reflection holds 7 and the eighth holds 0, which can
    // only burst.
    spit->reflections_left = self->reflections_left - 1;
    spit->ring_repel_time = self->ring_repel_time;
    G_SetToFree(self);
}

void GkrokonSpooTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surface)
{
    // Both touch and isBlocked lead here, so one collision may arrive twice. A glob already marked
    // for freeing must not deal its damage or show its splash again.
    if (!self->in_use || self->think == G_FreeEdict)
        return;  // burst already
    // Against the sky the glob vanishes at once, with no splash, mark or sound.
    if (surface && (surface->flags & SURF_SKY)) {
        G_FreeEdict(self);
        return;
    }
    // Tested before any damage is dealt, so a reflector takes nothing from a glob it turns back.
    // The new glob leaves at 225, half the speed of a throw.
    if (EntReflecting(other, true, true) && self->reflections_left > 0) {
        vec3_t v;
        Create_rand_relect_vect(self->velocity, v);
        VectorScale(v, SPOO_REFLECT_SPEED, v);
        GkrokonSpooReflect(self, other, v);
        return;
    }
    // A blocked move may come without a plane. The zero vector then stands in, so that the damage
    // call and the decal test still get something to read.
    const float *normal = plane ? plane->normal : vec3_origin;
    if (!other || !other->takedamage) {
        // Steps back 16 units along the flight, so that the radius damage, the mark and the splash
        // start in front of the wall and not in it.
        VectorMA(self->entstate.origin, -16, self->move_dir, self->entstate.origin);
    } else {
        // Kept in dmg and not in a local, because the radius damage below is worked out from the
        // same figure.
        self->dmg = irand(4, 8);
        T_Damage(other, self, self->owner, self->move_dir, other->entstate.origin, normal, self->dmg, self->dmg, 0,
                 MOD_CREATURE);
    }
    // The second figure is an integer division: a strike of 4 to 7 gives 1 and a strike of 8 gives
    // 2. Against a wall dmg is still 1, which gives 0.
    T_DamageRadius(self, self->owner, self, 5, static_cast<float>(self->dmg), static_cast<float>(self->dmg / 4),
                   DMGF_SPOO_SPLASH, MOD_CREATURE);

    gi.RemoveEffects(self, 0);
    // Each of the three branches below must leave a direction here, as the splash reads it
    // whichever was taken: from the decal test, from the plane, or back along the flight when
    // there is neither.
    vec3_t splat;
    if (IsDecalApplicable(self, other, self->entstate.origin, surface, normal, splat))
        gi.CreateEffect(nullptr, FX_SCORCHMARK, 0, self->entstate.origin, "d", splat);
    else if (plane)
        VectorCopy(plane->normal, splat);  // no mark: the splash still rises off what it met
    else
        VectorScale(self->move_dir, -1, splat);
    gi.CreateEffect(nullptr, FX_SPOO_SPLAT, 0, self->entstate.origin, "d", splat);
    gi.sound(self, CHAN_WEAPON, gi.soundindex(SPOO_BURST_SOUND), 1, ATTN_NORM, 0);
    // Freed later rather than here, as the code that reported the collision may still hold the
    // entity. Until then the check at the top of this function keeps it from bursting again.
    G_SetToFree(self);
}

// Adapts the blocked-move callback, which brings a trace, to the touch function, so that both ways
// of meeting something end in the same burst.
void GkrokonSpooTouch2(edict_s *self, trace_s *trace)
{
    if (trace)
        GkrokonSpooTouch(self, trace->ent, &trace->plane, trace->surface);
}

void GkrokonSpoo(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    vec3_t forward, dir;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, dir);
    const float dist = VectorNormalize(dir);
    // A cosine of 0.5 is 60 degrees, so no glob is thrown at an enemy further than that from
    // straight ahead. An enemy at the very same origin gives a zero direction and fails here too.
    // Leaving now does not set misc_timer, so the beetle may try again without waiting.
    if (DotProduct(dir, forward) < 0.5f)
        return;

    edict_s *spit = create_gkrokon_spoo(G_Spawn());
    spit->entstate.scale = 0.5f;
    spit->reflections_left = SPOO_REFLECTIONS;
    spit->enemy = enemy;
    spit->owner = self;
    // The glob starts 16 units behind the beetle's origin and 12 above it, so it passes over its
    // thrower. Owner is set before the link so that the two are already tied when the glob enters
    // the world.
    VectorMA(self->entstate.origin, -16, forward, spit->entstate.origin);
    spit->entstate.origin[2] += 12;
    VectorScale(dir, SPOO_SPEED, spit->velocity);
    // At 256 units the lift is 150, at 500 it is 394, and at 100 it is -6, which throws slightly
    // downwards. The lift comes on top of the 450 along the aim, so the glob leaves faster than
    // SPOO_SPEED on a long throw.
    spit->velocity[2] += 150 + (dist - 256);  // a lob that rises with the distance
    // It strikes, and backs off a wall, along the way it was thrown.
    VectorNormalize2(spit->velocity, spit->move_dir);
    vectoangles(spit->velocity, spit->entstate.angles);
    gi.linkentity(spit);
    gi.sound(spit, CHAN_WEAPON, gk_resources->sounds[SND_SPOO], 1, ATTN_NORM, 0);
    gi.CreateEffect(spit, FX_SPOO, FXF_AT_OWNER, nullptr, "");
    // Half a second to three seconds must pass before beetle_missile will choose another attack,
    // bites included.
    self->monsterinfo.misc_timer = level.time + flrand(0.5f, 3.0f);
}

// ---------------------------------------------------------------------------
// Moves: model frame numbers, with what each frame does

constexpr animframe_s Stand(int frame, think_t think = nullptr) { return F(frame, beetle_ai_stand, 0, think); }
constexpr animframe_s Run(int frame, float dist, think_t think = nullptr) { return F(frame, ai_run, dist, think); }
// Packs a channel and a sound slot into the float arguments of gkrokonSound, which turns them
// back. The action and its value still run on the same frame, so a frame can sound and move at
// once, as the first frame of the retreat does.
constexpr animframe_s Sound(int frame, chan_t channel, int which, frameaction_t action = nullptr, float value = 0,
                            think_t think = nullptr)
{
    return FM(frame, gkrokonSound, static_cast<float>(channel), static_cast<float>(which), ATTN_NORM, action, value,
              think);
}

// FrameRun counts up from the frame it is given, so this is 12 to 15, then 16 with the chance of
// an idle sound, then 17 to 25: 14 frames in all.
constexpr auto gk_frames_stand1 = Frames(FrameRun<4>(Stand(12)), Stand(16, beetle_idle_sound), FrameRun<9>(Stand(17)));
const animframe_s gk_frames_stand2[] = {
    Stand(0), Stand(1),  Stand(2),  Stand(3), Stand(4), Stand(5), Stand(6), Stand(7), Stand(8, beetle_idle_sound),
    Stand(9), Stand(10), Stand(11),
};
const animframe_s gk_frames_stand3[] = {
    Stand(85), Stand(86), Stand(87), Stand(88, beetle_idle_sound), Stand(89), Stand(90), Stand(91), Stand(92),
};
const animframe_s gk_frames_stand4[] = {Stand(4), Stand(3), Stand(2), Stand(1, beetle_idle_sound), Stand(0)};
constexpr auto    gk_frames_crouch1 = FrameRun<14>(Stand(12));
// The way up from the crouch, frames 0 to 3. gk_frames_crouch3 plays the same frames backwards for
// the way down. Neither has an action, so the beetle does not turn meanwhile.
constexpr auto    gk_frames_crouch2 = FrameRun<4>(F(0));
const animframe_s gk_frames_crouch3[] = {F(3), F(2), F(1), F(0)};
const animframe_s gk_frames_walk1[] = {
    F(93, beetle_ai_stand, 6), F(94, beetle_ai_stand, 7),  F(95, beetle_ai_stand, 5),
    F(96, beetle_ai_stand, 8), F(97, beetle_ai_stand, 7),  F(98, beetle_ai_stand, 6, gkrokonRandomWalkSound),
    F(99, beetle_ai_stand, 5), F(100, beetle_ai_stand, 8),
};
const animframe_s gk_frames_run1[] = {
    Run(39, 16), Run(40, 24), Run(41, 22), Run(42, 18, gkrokonRandomWalkSound), Run(43, 16), Run(44, 24),
};
const animframe_s gk_frames_run2[] = {Run(76, 12), Run(77, 12), Run(78, 12, gkrokonRandomWalkSound), Run(79, 12)};
const animframe_s gk_frames_jump1[] = {
    Sound(45, CHAN_VOICE, SND_ANGRY), F(46), F(48), F(50), F(54), F(56), F(58), F(60), F(62), F(64), F(66), F(67),
};
const animframe_s gk_frames_forced_jump[] = {
    F(45), F(46), F(48), F(50), F(54), F(56), F(58), F(60), F(62), F(64), F(66), F(67),
};
// The bite falls on the seventh of eight frames. An enemy that leaves the line before then is
// missed, since the hit is tested on that frame and not when the move is chosen.
const animframe_s gk_frames_melee1[] = {
    F(101), F(102), F(103), F(104), F(105), F(106), F(107, GkrokonBite, 0), F(108),
};
const animframe_s gk_frames_melee2[] = {
    F(109), F(110), F(111), F(112), F(113), F(114), F(115, GkrokonBite, 1), F(116),
};
// The glob leaves on the last frame, after four frames of ai_charge. gk_frames_missile2 shows the
// same five model frames without the throw.
const animframe_s gk_frames_missile1[] = {
    F(80, ai_charge), F(81, ai_charge), F(82, ai_charge), F(83, ai_charge), F(84, ai_charge, 0, GkrokonSpoo),
};
constexpr auto    gk_frames_missile2 = FrameRun<5>(F(80, ai_charge));
constexpr auto    gk_frames_eat1 = FrameRun<4>(F(30, ai_eat));
constexpr auto    gk_frames_eat2 = FrameRun<5>(F(34, ai_eat));
constexpr auto    gk_frames_eat3 = FrameRun<4>(F(26, ai_eat));
constexpr auto    gk_frames_pain1 = FrameRun<8>(F(68, ai_charge, -1));
// Frames 117 to 131 have no action. The last 11, 132 to 142, each move the body by 2, or 22 units
// together.
constexpr auto    gk_frames_death1 = Frames(FrameRun<15>(F(117)), FrameRun<11>(F(132, ai_move, 2)));
const animframe_s gk_frames_hop1[] = {
    F(4), F(3), F(4), F(5), F(6), F(7), F(8), F(9, nullptr, 0, gkrokonRandomWalkSound), F(10), F(11),
};
// The frames of the second run played backwards with negative distances, so the beetle faces its
// enemy while it retreats. One round is 14 + 16 + 14 + 12 = 56 units, and the move makes two, 112
// in all.
const animframe_s gk_frames_runaway[] = {
    Sound(79, CHAN_VOICE, SND_FLEE, ai_run, -14),
    Run(78, -16),
    Run(77, -14, gkrokonRandomWalkSound),
    Run(76, -12),
    Run(79, -14),
    Run(78, -16),
    Run(77, -14, gkrokonRandomWalkSound),
    Run(76, -12),
};
// The frames of the first stand, but each one calls GkrokonPause. The beetle can therefore leave
// this move on any frame, where the other moves have to run to their end.
constexpr auto gk_frames_delay = Frames(FrameRun<4>(F(12, nullptr, 0, GkrokonPause)),
                                        Sound(16, CHAN_VOICE, SND_IDLE1, nullptr, 0, GkrokonPause),
                                        FrameRun<9>(F(17, nullptr, 0, GkrokonPause)));

const animmove_s GkrokonMoveStand1 = Move(gk_frames_stand1, GkrokonPause);
const animmove_s GkrokonMoveStand2 = Move(gk_frames_stand2, GkrokonPause);
const animmove_s GkrokonMoveStand3 = Move(gk_frames_stand3, GkrokonPause);
const animmove_s GkrokonMoveStand4 = Move(gk_frames_stand4, GkrokonPause);
const animmove_s GkrokonMoveCrouch1 = Move(gk_frames_crouch1, GkrokonPause);
const animmove_s GkrokonMoveCrouch2 = Move(gk_frames_crouch2, beetle_to_stand);
const animmove_s GkrokonMoveCrouch3 = Move(gk_frames_crouch3, beetle_to_crouch);
const animmove_s GkrokonMoveWalk1 = Move(gk_frames_walk1, GkrokonPause);
const animmove_s GkrokonMoveRun1 = Move(gk_frames_run1, GkrokonPause);
const animmove_s GkrokonMoveRun2 = Move(gk_frames_run2, GkrokonPause);
const animmove_s GkrokonMoveJump1 = Move(gk_frames_jump1, GkrokonPause);
const animmove_s GkrokonMoveForcedJump = Move(gk_frames_forced_jump, GkrokonPause);
const animmove_s GkrokonMoveMeleeAttack1 = Move(gk_frames_melee1, GkrokonPause);
const animmove_s GkrokonMoveMeleeAttack2 = Move(gk_frames_melee2, GkrokonPause);
const animmove_s GkrokonMoveMissileAttack1 = Move(gk_frames_missile1, GkrokonPause);
const animmove_s GkrokonMoveEat1 = Move(gk_frames_eat1, GkrokonPause);
const animmove_s GkrokonMoveEat2 = Move(gk_frames_eat2, GkrokonPause);
const animmove_s GkrokonMoveEat3 = Move(gk_frames_eat3, GkrokonPause);
const animmove_s GkrokonMovePain1 = Move(gk_frames_pain1, GkrokonPause);
const animmove_s GkrokonMoveDeath1 = Move(gk_frames_death1, GkrokonDead);
const animmove_s GkrokonMoveHop1 = Move(gk_frames_hop1, GkrokonPause);
const animmove_s GkrokonMoveRunAway = Move(gk_frames_runaway, GkrokonPause);
const animmove_s GkrokonMoveMissileAttack2 = Move(gk_frames_missile2, GkrokonPause);
const animmove_s GkrokonMoveDelay = Move(gk_frames_delay, GkrokonPause);

const MoveName gkrokon_moves[NUM_ANIMS] = {
    {"GkrokonMoveStand1", &GkrokonMoveStand1},
    {"GkrokonMoveStand2", &GkrokonMoveStand2},
    {"GkrokonMoveStand3", &GkrokonMoveStand3},
    {"GkrokonMoveStand4", &GkrokonMoveStand4},
    {"GkrokonMoveCrouch1", &GkrokonMoveCrouch1},
    {"GkrokonMoveCrouch2", &GkrokonMoveCrouch2},
    {"GkrokonMoveCrouch3", &GkrokonMoveCrouch3},
    {"GkrokonMoveWalk1", &GkrokonMoveWalk1},
    {"GkrokonMoveRun1", &GkrokonMoveRun1},
    {"GkrokonMoveRun2", &GkrokonMoveRun2},
    {"GkrokonMoveJump1", &GkrokonMoveJump1},
    {"GkrokonMoveForcedJump", &GkrokonMoveForcedJump},
    {"GkrokonMoveMeleeAttack1", &GkrokonMoveMeleeAttack1},
    {"GkrokonMoveMeleeAttack2", &GkrokonMoveMeleeAttack2},
    {"GkrokonMoveMissileAttack1", &GkrokonMoveMissileAttack1},
    {"GkrokonMoveEat1", &GkrokonMoveEat1},
    {"GkrokonMoveEat2", &GkrokonMoveEat2},
    {"GkrokonMoveEat3", &GkrokonMoveEat3},
    {"GkrokonMovePain1", &GkrokonMovePain1},
    {"GkrokonMoveDeath1", &GkrokonMoveDeath1},
    {"GkrokonMoveHop1", &GkrokonMoveHop1},
    {"GkrokonMoveRunAway", &GkrokonMoveRunAway},
    {"GkrokonMoveMissileAttack2", &GkrokonMoveMissileAttack2},
    {"GkrokonMoveDelay", &GkrokonMoveDelay},
};
const classfiles_s gkrokon_files(GKROKON_MODEL, gkrokon_moves, GkrokonSoundNames);

// ---------------------------------------------------------------------------
// Dismemberment

// Off it flies from beside the body; the mask gathers what this blow cut.
bool ThrowNode(edict_s *self, int node, int *mask, int damage, float side = -10)
{
    // False means that nothing came off, for instance because the part had already gone. Callers
    // rely on this to act only on the blow that really cuts.
    if (!M_ThrowNode(self, node, *mask))
        return false;
    vec3_t right, up, offset;
    AngleVectors(self->entstate.angles, nullptr, right, up);
    // Side is measured along the right vector, so the default of -10 throws from the left and 10
    // from the right. The height is three tenths of the top of the box.
    VectorScale(right, side, offset);
    VectorMA(offset, 0.3f * self->box_max[2], up, offset);
    ThrowBodyPart(self, offset, *mask, damage, 0);
    return true;
}

// Damages or cuts the part that a blow landed on. A part goes through stages: shown, marked as
// damaged, and then off, with the rules for the last step differing by part. The death receiver
// calls this several times over with random places, so it must cope with parts that are already
// gone and with a beetle below zero health.
void beetle_dismember(edict_s *self, int damage, int location)
{
    const bool severing = location & HL_SEVERING;
    // The severing flag shares the integer with the location, so it has to be read and stripped
    // before the range check and the switch.
    location &= ~HL_SEVERING;
    if (location < hl_Head || location > hl_LegLowerRight)
        return;
    int mask = 0;
    switch (location) {
    case hl_Head:
        if (M_NodeShown(self, NODE_HEAD))
            M_MarkNodeDamaged(self, NODE_HEAD);
        break;
    case hl_TorsoFront:
        // Each blow to the front works through all six nodes. An undamaged one is marked four
        // times in five, and one marked by an earlier blow is thrown, so no part here can be
        // marked and lost in the same blow.
        for (int node : {int(NODE_MANDIBLE), int(NODE_JAWS), 4, 6, 5, 7}) {
            if (!M_NodeDamaged(self, node)) {
                if (irand(0, 4) < 4)
                    M_MarkNodeDamaged(self, node);
            } else if (ThrowNode(self, node, &mask, damage) && node == NODE_MANDIBLE) {
                // Never null: a beetle without an enemy deals the blow itself.
                edict_s *by = self->enemy ? self->enemy : self;
                // Losing the mandible kills: 9999 is far beyond the health it can have. The
                // function returns at once, as this call can run the whole death and the remaining
                // nodes and the jaw test should not follow it.
                T_Damage(self, by, by, vec3_origin, nullptr, vec3_origin, 9999, 200, 0, MOD_CREATURE);
                return;
            }
        }
        break;
    case hl_TorsoBack:
        if (M_NodeShown(self, NODE_SHELL))
            M_MarkNodeDamaged(self, NODE_SHELL);
        break;
    case hl_ArmUpperLeft:
    case hl_ArmLowerLeft:
        if (!M_NodeShown(self, NODE_ARM_LEFT))
            break;
        // An arm already damaged comes off more easily. With 60 health and a blow of 20, a fresh
        // arm goes when 15 beats a draw from 0 to 60, about 25 per cent. A damaged one counts the
        // blow as 30, so 22.5 has to win, about 37 per cent.
        if (M_NodeDamaged(self, NODE_ARM_LEFT))
            damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
        // Below zero health the draw cannot exceed zero, so any severing blow with positive damage
        // takes the arm from a corpse.
        if (severing && 0.75f * static_cast<float>(damage) > flrand(0, static_cast<float>(self->health)))
            ThrowNode(self, NODE_ARM_LEFT, &mask, damage);
        else
            M_MarkNodeDamaged(self, NODE_ARM_LEFT);
        break;
    case hl_ArmUpperRight:
    case hl_ArmLowerRight:
        if (!M_NodeShown(self, NODE_ARM_RIGHT))
            break;
        // The 10 makes the right arm fly from the right side, opposite to the default.
        if (severing && 0.75f * static_cast<float>(damage) > flrand(0, static_cast<float>(self->health)))
            ThrowNode(self, NODE_ARM_RIGHT, &mask, damage, 10);
        else
            M_MarkNodeDamaged(self, NODE_ARM_RIGHT);
        break;
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
        // A living beetle only has its leg marked, however hard the blow. The leg comes off once
        // health is at zero or below, and then the severing flag is not asked for.
        if (self->health > 0) {
            if (!M_NodeDamaged(self, NODE_LEG_LEFT))
                M_MarkNodeDamaged(self, NODE_LEG_LEFT);
        } else {
            ThrowNode(self, NODE_LEG_LEFT, &mask, damage);
        }
        break;
    default:  // the right legs
        if (self->health < 1)
            ThrowNode(self, NODE_LEG_RIGHT, &mask, damage);
        else if (!M_NodeDamaged(self, NODE_LEG_RIGHT))
            M_MarkNodeDamaged(self, NODE_LEG_RIGHT);
        break;
    }
    // The jaws serve both attacks, so without them the beetle may neither spit nor bite and turns
    // coward. This is tested after each blow that gets this far, and setting the flags again
    // changes nothing.
    if (!M_NodeShown(self, NODE_JAWS))
        self->monsterinfo.aiflags |= AIF_NOMISSILE | AIF_NOMELEE | AIF_COWARD;
}

// ---------------------------------------------------------------------------
// Message receivers

void SkitterAway(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // Two draws in 11 feign a spit, but at most once in five seconds by attack_finished. Otherwise
    // the beetle backs away.
    if (irand(0, 10) < 2 && level.time > mi.attack_finished) {
        mi.attack_finished = level.time + 5;
        SetAnim(self, ANIM_MISSILE2);  // the pose of a spit, and no spit
    } else {
        SetAnim(self, ANIM_RUNAWAY);
    }
}

void beetle_stand(edict_s *self, qmessage_s *)
{
    // Only a beetle placed with SF_STAND1 rests in the first stand. beetle_run takes it out
    // through ANIM_STAND2.
    SetAnim(self, (self->spawnflags & SF_STAND1) ? ANIM_STAND1 : ANIM_STAND3);
}

void beetle_run(edict_s *self, qmessage_s *)
{
    // Fleeing comes first and needs no enemy, so it must be settled before the target test below.
    if (self->monsterinfo.ai_mood == MOOD_FLEE) {
        SetAnim(self, irand(0, 1) ? ANIM_RUN2 : ANIM_RUN1);
        return;
    }
    if (self->anim_id == ANIM_STAND1) {
        SetAnim(self, ANIM_STAND2);  // getting up
        return;
    }
    // Has to stay ahead of the distance, which is measured to the enemy: a beetle with no target
    // stops here.
    if (M_StandWithoutTarget(self))
        return;
    const float d = M_DistanceToTarget(self, self->enemy);
    // Of 101 draws, 0 to 4 stand still, 5 to 19 take the slower run and the rest the faster one.
    // From 300 units outwards it is always the faster one.
    const int   r = irand(0, 100);
    if (d < 300 && r <= 4)
        SetAnim(self, ANIM_STAND3);
    else if (d < 300 && r <= 19)
        SetAnim(self, ANIM_RUN2);
    else
        SetAnim(self, ANIM_RUN1);
}

// Answers both the melee and the missile order, so distance and chance decide between bite and
// spit, not the order that arrived.
void beetle_missile(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    const int      r = irand(0, 100);
    if (!self->enemy) {
        M_Order(self, GMSG_STAND);
        return;
    }
    // The wait after a spit. Six draws in 11 go on running, and the rest wait in place or skitter,
    // depending on whether the beetle is fixed.
    if (level.time <= mi.misc_timer) {
        if (irand(0, 10) <= 5)
            M_Order(self, GMSG_RUN);
        else if (Stationary(self))
            SetAnim(self, ANIM_DELAY);
        else
            SkitterAway(self);
        return;
    }
    const float d = M_DistanceToTarget(self, self->enemy);
    // A fixed beetle never bites or runs from here. Within missile_range it spits. Beyond it, a
    // crouching one rises one time in three, a standing one crouches one time in 11, and otherwise
    // it waits in the delay move.
    if (Stationary(self)) {
        if (d < mi.missile_range)
            SetAnim(self, ANIM_MISSILE1);
        else if (self->anim_id == ANIM_CROUCH1 && irand(0, 2) == 0)
            SetAnim(self, ANIM_CROUCH2);
        else if (self->anim_id == ANIM_STAND3 && irand(0, 10) == 0)
            SetAnim(self, ANIM_CROUCH3);
        else
            SetAnim(self, ANIM_DELAY);
        return;
    }
    if (d < 64) {
        // Close up, 10 draws in 101 spit, 20 back off and the other 71 bite.
        if (r <= 9) {
            SetAnim(self, ANIM_MISSILE1);
        } else if (r <= 29) {
            SetAnim(self, ANIM_RUNAWAY);
            // For the next second the middle band below stands its ground instead of running in,
            // so a beetle that has just backed off does not close again at once.
            mi.flee_until = level.time + 1;
        } else {
            SetAnim(self, irand(0, 1) ? ANIM_MELEE2 : ANIM_MELEE1);
        }
    } else if (d < 200) {
        if (r <= 39)
            SetAnim(self, ANIM_MISSILE1);
        else if (level.time <= mi.flee_until || d <= 100)
            SetAnim(self, ANIM_STAND3);
        else
            SetAnim(self, ANIM_RUN2);
    } else if (d >= 300) {
        SetAnim(self, ANIM_RUN1);
    } else {
        // From 200 up to 300 units the draw is split as in beetle_run: 5 stand, 15 take the slower
        // run and 81 the faster.
        SetAnim(self, r <= 4 ? ANIM_STAND3 : r <= 19 ? ANIM_RUN2 : ANIM_RUN1);
    }
}

// Counts on the three eating animations having consecutive ids from ANIM_EAT1 on.
void beetle_eat(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_EAT1 + irand(0, 2)); }

void beetle_skitter(edict_s *self, qmessage_s *)
{
    if (Stationary(self))
        SetAnim(self, ANIM_DELAY);
    else
        SkitterAway(self);
}

void beetle_check_mood(edict_s *self, qmessage_s *msg)
{
    // The mood in the message is written first and followed at once, without waiting for the
    // current move to end. GkrokonPause calls mood_think in between, which may change it again.
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    GkrokonPause(self);
}

void beetle_pain(edict_s *self, qmessage_s *msg)
{
    auto [target, attacker, force, damage, location] = M_ReadPain(msg);
    monsterinfo_s &mi = self->monsterinfo;
    // The weaker the beetle, the likelier it flinches. With a health_max of 75 the draw runs to
    // 125: at 75 health it wins 40 per cent of the time, at 25 health 80 per cent, and two thirds
    // of those flinch, about 27 and 53 per cent. A forced pain skips both draws.
    const bool     react = force ||
                       (flrand(0, static_cast<float>(self->health_max + 50)) > static_cast<float>(self->health) &&
                        irand(0, 2) != 0);
    if (react) {
        GkSound(self, irand(0, 1) ? SND_PAIN2 : SND_PAIN1, CHAN_WEAPON);
        SetAnim(self, ANIM_PAIN1);
    }
    // Drawn apart from the flinch, so a beetle that showed no pain may still begin to flee.
    if (irand(0, 2) == 0) {
        mi.aiflags |= AIF_FLEEING;
        mi.flee_until = level.time + 15;
    }
}

void beetle_death(edict_s *self, qmessage_s *)
{
    M_StartDeath(self);
    // Three grades of death: below -80 the body bursts and no death move plays, from -80 to -11 it
    // loses parts and is flung, and from -10 up it simply falls.
    if (self->health < -80) {
        BecomeDebris(self);
        return;
    }
    if (self->health < -10) {
        // Three to ten blows at random places. The entity is checked before each one, because a
        // blow that takes the mandible deals damage of its own and can end the body within the
        // loop.
        for (int n = irand(3, 10); n > 0 && (self->server_flags & SVF_MONSTER) && self->in_use; n--) {
            const int damage = static_cast<int>(flrand(80, 160));  // drawn before the part
            beetle_dismember(self, damage, irand(1, 11) | HL_SEVERING);
        }
        // The loop may have stopped because the entity is gone, and then its velocity and
        // animation must not be touched.
        if (!self->in_use)
            return;
        vec3_t forward;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        VectorMA(self->velocity, -400, forward, self->velocity);
        self->velocity[2] += 150;  // flung backwards
    }
    SetAnim(self, ANIM_DEATH1);
    GkSound(self, SND_DIE, CHAN_BODY);
}

void beetle_dead_pain(edict_s *self, qmessage_s *msg)
{
    // The corpse goes to debris on its next think, a tenth of a second on, so it still exists when
    // this call returns. beetle_death bursts a body at once instead.
    if (self->health < -79) {
        GkSound(self, SND_GIB, CHAN_BODY);
        self->think = G_CB(BecomeDebris);
        self->think_time = level.time + 0.1f;
        return;
    }
    // An empty format means that the message carries no parameters to read, and a body already
    // gibbed has nothing left to cut.
    if (msg && msg->format[0] && !(self->server_flags & SVF_GIBBED))
        MG_parse_dismember_msg(self, msg);
}

// The messages it answers.
const msgreceiver_s gkrokon_receivers[] = {
    {GMSG_STAND, beetle_stand},
    {GMSG_RUN, beetle_run},
    {GMSG_MELEE, beetle_missile},
    {GMSG_MISSILE, beetle_missile},
    {GMSG_EAT, beetle_eat},
    {GMSG_PAIN, beetle_pain},
    {GMSG_DEATH, beetle_death},
    {GMSG_FALLBACK, beetle_skitter},
    {GMSG_CHECK_MOOD, beetle_check_mood},
    {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_DEATH_PAIN, beetle_dead_pain},
};

}  // namespace

// Must run before the first beetle spawns, since the spawn function reads the model index from the
// resources returned here.
void GkrokonStaticsInit()
{
    classStatics[CID_GKROKON].hooks.head_node = NODE_HEAD;
    gk_resources = M_ClassStatics(CID_GKROKON, gkrokon_receivers, gkrokon_files);
}

void SP_monster_gkrokon(edict_s *self)
{
    // When the common start refuses the entity, nothing more may be set on it.
    if (!walkmonster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_GKROKON;
    M_StartHealth(self, 75);
    self->yaw_speed = 20;
    VectorClear(self->added_velocity);
    self->materialtype = MAT_INSECT;
    self->mass = 60;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    // Gives the dismember message its handler: MG_parse_dismember_msg stands in the receiver
    // table, and the rules for this body are in beetle_dismember.
    mi.dismember = G_CB(beetle_dismember);
    self->entstate.render_flags |= RF_MONSTER;
    self->touch = G_CB(M_Touch);
    VectorCopy(STDMinsForClass[CID_GKROKON], self->box_min);
    VectorCopy(STDMaxsForClass[CID_GKROKON], self->box_max);
    // Level time and not zero, so the feigned spit in SkitterAway is open as soon as the clock
    // moves on.
    mi.attack_finished = level.time;
    self->entstate.modelindex = static_cast<byte>(gk_resources->modelindex);
    self->entstate.skinnum = irand(0, 1) ? 2 : 0;
    mi.rival_classname = nullptr;
    mi.ai_mood_flags &= ~MOODF_NAVIGATE;
    MG_InitMoods(self);
    // The first order comes last, once box, model and moods are set, because the receiver it leads
    // to picks the first animation.
    if (self->spawnflags & SF_EATING) {
        mi.aiflags |= AIF_EATING;
        M_Order(self, GMSG_EAT);
    } else {
        M_Order(self, GMSG_STAND);
    }
    self->count = 0;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_gkrokon, G_CALLBACK(gkrokonSound), G_CALLBACK(gkrokonRandomWalkSound), G_CALLBACK(beetle_idle_sound),
            G_CALLBACK(GkrokonPause), G_CALLBACK(beetle_to_stand), G_CALLBACK(beetle_to_crouch),
            G_CALLBACK(GkrokonDead), G_CALLBACK(beetle_ai_stand), G_CALLBACK(GkrokonBite), G_CALLBACK(GkrokonSpooTouch),
            G_CALLBACK(GkrokonSpooTouch2), G_CALLBACK(GkrokonSpoo), G_CALLBACK(beetle_dismember),
            G_CALLBACK(beetle_stand), G_CALLBACK(beetle_run), G_CALLBACK(beetle_missile), G_CALLBACK(beetle_eat),
            G_CALLBACK(beetle_skitter), G_CALLBACK(beetle_check_mood), G_CALLBACK(beetle_pain),
            G_CALLBACK(beetle_death), G_CALLBACK(beetle_dead_pain), G_CALLBACK(SP_monster_gkrokon));
