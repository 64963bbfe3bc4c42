// The plague spreader: a walker with a gas tank on its back that sprays
// plague mist in front of it while it stands, backs off, ducks or runs, lobs
// gas grenades from range and ducks under what is thrown at it. This file
// holds the creature: its moves, spawn, receivers, choice of attack, ducking,
// pain and its deaths; the mist and grenades and its body (wounds, the
// bursting tank and the flight it sends it on) have files of their own.
#include "m_spreader.h"
#include "m_spreader_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace spreader {

// SpreaderStaticsInit fills this, and PlaySlot and the spawn function read it. PlaySlot stays
// silent while it is null, but SP_monster_spreader takes the model index straight from it, so the
// statics must be set up before the first spreader spawns.
classresource_s *resources;

namespace {

constexpr const char *MODEL = "models/monsters/spreader/tris.fm";

// PlaySlot picks a sound by its SND_ id, so the order of the names has to agree with the order of
// those ids.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/spreader/spraystart.wav", "monsters/spreader/sprayloop.wav", "monsters/spreader/pain1.wav",
    "monsters/spreader/voice1.wav",     "monsters/spreader/voice2.wav",    "monsters/spreader/throw.wav",
    "monsters/spreader/death.wav",      "monsters/spreader/gasbomb.wav",
};

// Used at spawn. After a duck the eye height is worked out anew from the top of the box, in
// spreader_check_uncrouch.
constexpr float STANDING_EYES = 36;
// The bound belongs to the far side: at exactly 64 both spreader_melee and spreader_missile go to
// FarChoice.
constexpr float CLOSE = 64;  // nearer than this it backs off or sprays as it goes

// Shared by every spreader: paces the idle voice so that it always speaks
// on the first call after each fifty.
int idle_voices;

bool Fixed(const edict_s *self) { return self->spawnflags & MSF_FIXED; }

// A scale of zero or less counts as 1, so the heights multiplied by it cannot shrink to nothing or
// turn over.
float Scale(const edict_s *self) { return self->entstate.scale > 0 ? self->entstate.scale : 1; }

// ---------------------------------------------------------------------------
// Deeds of frames

void spreader_miststartsound(edict_s *self)
{
    // The flag is tested here as well because a spray move can be started without looking at it:
    // spreader_duckpause, for one, picks ANIM_DKATCK1 whatever the flags say.
    if (!(self->monsterinfo.aiflags & AIF_NOMELEE))
        PlaySlot(self, SND_SPRAYSTART, CHAN_WEAPON, ATTN_IDLE);
}

// Empty, yet the last mist frames of the spray moves and the list of callbacks both name it, so it
// cannot be dropped alone.
void spreader_miststopsound(edict_s *) {}

void spreader_showgrenade(edict_s *self)
{
    // The grenade shows from frame 5 of the throw until spreader_hidegrenade on frame 11, one
    // frame before the toss. In between spreader_dropweapon can knock it away.
    if (!(self->monsterinfo.aiflags & AIF_NOMISSILE))
        M_ShowNode(self, NODE_GRENADE);
}

void spreader_idlenoise(edict_s *self)
{
    const int r = irand(0, 9);
    // The count is of voices spoken, not of calls, since a silent call returns before the
    // increment. After the fiftieth voice the next call turns 50 back to 0.
    if (idle_voices > 49)
        idle_voices = 0;
    // irand includes both ends, so 0 to 6 is seven rolls in ten that stay silent; only a count of
    // 0 speaks whatever the roll.
    if (r < 7 && idle_voices != 0)
        return;
    idle_voices++;
    PlaySlot(self, irand(0, 9) < 5 ? SND_VOICE1 : SND_VOICE2, CHAN_AUTO, ATTN_IDLE);
}

void spreader_pain_sound(edict_s *self) { PlaySlot(self, SND_PAIN, CHAN_WEAPON, ATTN_NORM); }

void spreaderApplyJump(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // The copy has to come before the normalising, which leaves only the direction in
    // jump_velocity. The launch speed is then kept in velocity alone, so running this twice for
    // one jump would launch at unit speed.
    VectorCopy(mi.jump_velocity, self->velocity);
    VectorNormalize(mi.jump_velocity);
    mi.impact_time = level.time + 0.5f;
}

// Reached when the jump's frames run out before a landing was found; the one frame of that move
// then repeats, checking for ground each time.
void spreader_go_inair(edict_s *self) { SetAnim(self, ANIM_INAIR); }

void spreader_land(edict_s *self)
{
    // This sound is not among the class's SoundNames, so it is looked up by name and not through
    // PlaySlot.
    gi.sound(self, CHAN_BODY, gi.soundindex("misc/land.wav"), 1, ATTN_NORM, 0);
    gi.CreateEffect(self, FX_DUST_PUFF_ON_GROUND, FXF_AT_OWNER, self->entstate.origin, "");
}

// Its box back to standing height when there is room above it.
bool spreader_check_uncrouch(edict_s *self)
{
    const float  s = Scale(self);
    // A slab of the creature's full width but only one unit high, swept from the origin up to the
    // standing height. Starting at the origin keeps the floor under its feet out of the test.
    const vec3_t mins = {self->box_min[0], self->box_min[1], 0}, maxs = {self->box_max[0], self->box_max[1], 1};
    vec3_t       top;
    VectorCopy(self->entstate.origin, top);
    top[2] += STDMaxsForClass[CID_SPREADER][2] * s;
    trace_s tr;
    gi.trace(self->entstate.origin, mins, maxs, top, self, MASK_MONSTERSOLID, &tr);
    // Anything in the way leaves box and eyes as they were, so callers may simply try again later.
    if (tr.fraction < 1 || tr.startsolid || tr.allsolid)
        return false;
    self->box_max[2] = STDMaxsForClass[CID_SPREADER][2] * s;
    // Eyes sit 8 scaled units under the top, 16 at a scale of 2, and the cast drops any fraction.
    self->eye_height = static_cast<int>(self->box_max[2] - 8 * s);
    // The engine keeps an entity's bounds in the world from its last linking, so a changed box
    // counts only after this call.
    gi.linkentity(self);
    return true;
}

void spreader_crouch(edict_s *self)
{
    // The top of the box comes down to the height of the origin while its bottom stays. This low
    // top is also how spreader_pause later knows that the creature still has to be stood up.
    self->box_max[2] = 0;
    self->eye_height = 0;
    gi.linkentity(self);
    SetAnim(self, ANIM_DUCKDOWN);
}

void spreader_duckpause(edict_s *self)
{
    // Runs at the end of both the duck-down and the duck-still move, so a long duck is weighed
    // again after each round of ANIM_DUCKSTILL.
    edict_s *enemy = self->enemy;
    if (M_ValidTarget(self, enemy)) {
        if (M_DistanceToTarget(self, enemy) < 128) {
            // The box stays low through this spray; spreader_pause, which ends the move, raises it
            // again.
            SetAnim(self, ANIM_DKATCK1);
            return;
        }
        // The order of the tests matters: spreader_check_uncrouch changes the box when it
        // succeeds, so it must run last, only once the one chance in eleven and the time to stay
        // down have both let it rise. Asked earlier, it could leave a standing box on a ducked
        // creature.
        const bool stay = irand(0, 10) == 0 || level.time < DuckUntil(self) || !spreader_check_uncrouch(self);
        SetAnim(self, stay ? ANIM_DUCKSTILL : ANIM_DUCKUP);
        return;
    }
    // Without a target DuckUntil is not heeded: it gets up as soon as there is room.
    SetAnim(self, spreader_check_uncrouch(self) ? ANIM_DUCKUP : ANIM_DUCKSTILL);
}

// ---------------------------------------------------------------------------
// The hurled death: flying back until the ground is under it

void spreader_flyback_loop(edict_s *self) { SetAnim(self, ANIM_DEATH1_LOOP); }

// Over open ground it leaves a trail of blood.
void spreader_flyback_move(edict_s *self)
{
    trace_s tr;
    if (!M_HurledLanding(self, ANIM_DEATH1_GO, ANIM_DEATH1_END, 1.1f, &tr) || tr.startsolid)
        return;
    vec3_t at;
    VectorCopy(tr.endpos, at);
    // Up to 4 units of scatter either way keeps the marks of successive frames from falling in a
    // neat line. Adding box_min[2] then moves the mark from the level of the origin to that of the
    // bottom of the box.
    at[0] += flrand(-4, 4);
    at[1] += flrand(-4, 4);
    at[2] += self->box_min[2];
    gi.CreateEffect(nullptr, FX_BLOOD_TRAIL, irand(0, 1) == 1 ? FXF_OPTION1 : 0, at, "d", tr.plane.normal);
}

// The corpse; one thrown back may leak a cloud from its tank.
void spreader_dead(edict_s *self)
{
    // Half of the corpses that were hurled leak; those that fell by ANIM_DEATH2 do not, for they
    // fail the second test.
    if (irand(0, 1) == 1 && PlayingAnim(self, ANIM_DEATH1_END)) {
        const vec3_t below = {0, 0, -24};
        edict_s     *cloud = RadiusDamageEnt(self, self, 1, 0, 30, 1, DMGF_FLESH_ONLY | DMGF_NO_BLOOD, 4.5f, 0.2f,
                                             self->entstate.origin, below, 1);
        // The mist effect below is tied to the cloud as its owner, so the cloud itself has to
        // reach the clients.
        cloud->server_flags |= SVF_ALWAYS_SEND;
        cloud->entstate.effect_flags |= EF_PLAGUE_MIST;
        // At most 10 sideways but 10 to 100 upwards, so the gas rises more than it spreads.
        const vec3_t drift = {flrand(-10, 10), flrand(-10, 10), flrand(10, 100)};
        gi.CreateEffect(cloud, FX_PLAGUE_MIST, FXF_AT_OWNER, below, "vb", drift, 100);
    }
    M_EndDeath(self);
}

// ---------------------------------------------------------------------------
// Moves: model frames, with the deeds of each frame

const animframe_s spreader_frames_attack1[] = {
    F(0, ai_charge2),
    F(1, ai_charge2),
    F(2, ai_charge2),
    F(3, ai_charge2),
    F(4, ai_charge2),
    F(5, ai_charge2, 0, spreader_showgrenade),
    F(6, ai_charge2),
    F(7, ai_charge2),
    F(8, ai_charge2),
    F(9, ai_charge2),
    F(10, ai_charge2),
    F(11, ai_charge2, 0, spreader_hidegrenade),
    F(12, ai_charge2, 0, spreader_toss_grenade),
    F(13, ai_charge2),
    F(14, ai_charge2),
    F(15, ai_charge2),
};
// FM frames name a mist function and three numbers of their own before the usual step, distance
// and deed. The numbers differ from frame to frame, so they must stay with their model frame when
// frames are moved about.
const animframe_s spreader_frames_attack2[] = {
    F(16, ai_charge2),
    F(17, ai_charge2),
    F(18, ai_charge2),
    FM(19, spreader_mist, 14.59f, -0.96f, 16, ai_charge2, 0, spreader_miststartsound),
    FM(20, spreader_mist, 12.49f, -5.98f, 16, ai_charge2),
    FM(21, spreader_mist, 10.35f, -13.15f, 16, ai_charge2),
    FM(22, spreader_mist, 6.14f, -17.95f, 16, ai_charge2),
    FM(23, spreader_mist, 2.4f, -18.06f, 16, ai_charge2),
    FM(24, spreader_mist, 6.23f, -14.4f, 16, ai_charge2),
    FM(25, spreader_mist, 12.85f, -4.18f, 16, ai_charge2),
    FM(26, spreader_mist, 13.88f, 10.8f, 16.36f, ai_charge2),
    FM(27, spreader_mist, 7.11f, 23.19f, 16.81f, ai_charge2, 0, spreader_miststopsound),
    F(28, ai_charge2),
    F(29, ai_charge2),
};
// A negative distance with ai_run takes it backwards, 5 units a frame. The pauses on frames 34 and
// 39 let it change its mind before the move is over.
const animframe_s spreader_frames_backup1[] = {
    F(30, ai_run, -5), F(31, ai_run, -5), F(32, ai_run, -5), F(33, ai_run, -5), F(34, ai_run, -5, spreader_pause),
    F(35, ai_run, -5), F(36, ai_run, -5), F(37, ai_run, -5), F(38, ai_run, -5), F(39, ai_run, -5, spreader_pause),
    F(40, ai_run, -5), F(41, ai_run, -5), F(42, ai_run, -5),
};
// The same backward pace as the plain retreat, but with no pause among the frames, so the mood
// does not cut the spray short.
const animframe_s spreader_frames_backattack1[] = {
    FM(43, spreader_mist, 14.4f, 10.24f, 16, ai_run, -5, spreader_miststartsound),
    FM(44, spreader_mist, 14.22f, 10.03f, 16, ai_run, -5),
    FM(45, spreader_mist, 13.79f, 9.79f, 16, ai_run, -5),
    FM(46, spreader_mist, 13.62f, 9.63f, 16, ai_run, -5),
    FM(47, spreader_mist, 13.84f, 9.64f, 16, ai_run, -5),
    FM(48, spreader_mist, 14.23f, 9.75f, 16, ai_run, -5),
    FM(49, spreader_mist, 14.59f, 9.85f, 16, ai_run, -5),
    FM(50, spreader_mist, 14.15f, 9.75f, 16, ai_run, -5),
    FM(51, spreader_mist, 13.83f, 9.66f, 16, ai_run, -5),
    FM(52, spreader_mist, 13.58f, 9.65f, 16, ai_run, -5),
    FM(53, spreader_mist, 13.82f, 9.82f, 16, ai_run, -5),
    FM(54, spreader_mist, 14.2f, 10.06f, 16, ai_run, -5),
    FM(55, spreader_mist, 14.47f, 10.38f, 16, ai_run, -5, spreader_miststopsound),
};
const animframe_s spreader_frames_death1_go[] = {F(56, nullptr, 0, spreader_flyback_move)};
// This move has no end function, so it repeats. The way on to ANIM_DEATH1_END is through
// M_HurledLanding, which spreader_flyback_move gives that id.
const animframe_s spreader_frames_death1_loop[] = {F(57, nullptr, 0, spreader_flyback_move)};
// The body slides on and slows: three frames each at 4, 3 and 2 units and two at 1 make 29 units,
// then it lies still until the last frame makes it a corpse.
const animframe_s spreader_frames_death1_end[] = {
    F(58, ai_move, -4, spreader_flyback_move), F(59, ai_move, -4, spreader_flyback_move),
    F(60, ai_move, -4, spreader_flyback_move), F(61, ai_move, -3, spreader_flyback_move),
    F(62, ai_move, -3, spreader_flyback_move), F(63, ai_move, -3, spreader_flyback_move),
    F(64, ai_move, -2, spreader_flyback_move), F(65, ai_move, -2, spreader_flyback_move),
    F(66, ai_move, -2, spreader_flyback_move), F(67, ai_move, -1, spreader_flyback_move),
    F(68, ai_move, -1, spreader_flyback_move), F(69, ai_move, 0, spreader_flyback_move),
    F(70, ai_move, 0, spreader_flyback_move),  F(71, ai_move, 0, spreader_flyback_move),
    F(72, ai_move, 0, spreader_dead),
};
// FrameRun gives consecutive model frames the same step and deed: seven from 80 are 80 to 86.
// Ducking down takes the first four of these and getting up the last four, so the two meet on
// frame 83.
constexpr auto    spreader_frames_duck1 = FrameRun<7>(F(80, ai_charge2));
// The third mist number is -16 here, against 16 or a little more in the other sprays, to suit the
// lowered pose.
const animframe_s spreader_frames_dkatck1[] = {
    FM(74, spreader_mist, 21.39f, 11.26f, -16, ai_move, 0, spreader_miststartsound),
    FM(75, spreader_mist, 12.08f, 24.16f, -16, ai_move),
    FM(76, spreader_mist, 26.14f, 1.26f, -16, ai_move),
    FM(77, spreader_mist, 26.65f, -0.43f, -16, ai_move, 0, spreader_miststopsound),
    F(78, ai_move),
    F(79, ai_move),
};
constexpr auto    spreader_frames_duckdown = FrameRun<4>(F(80, ai_charge2));
constexpr auto    spreader_frames_duckstill = FrameRun<12>(F(144));
constexpr auto    spreader_frames_duckup = FrameRun<4>(F(83, ai_charge2));
// ai_stand runs on the odd frames only, so it looks about on every other frame while idle.
const animframe_s spreader_frames_idle1[] = {
    F(87, ai_stand), F(88),           F(89, ai_stand, 0, spreader_idlenoise),
    F(90),           F(91, ai_stand), F(92),
    F(93, ai_stand), F(94),           F(95, ai_stand),
    F(96),           F(97, ai_stand),
};
const animframe_s spreader_frames_pain1[] = {
    F(98, ai_move, 0, spreader_pain_sound),
    F(99, ai_move),
    F(100, ai_move),
    F(101, ai_move),
    F(102, ai_move),
    F(103, ai_move),
    F(104, ai_move),
};
constexpr auto    spreader_frames_pvtlt1 = FrameRun<5>(F(105, ai_charge2));
constexpr auto    spreader_frames_pvtrt1 = FrameRun<5>(F(110, ai_charge2));
// Covers ground just as ANIM_RUN1 does, 144 units in eight frames, so charging with the spray is
// no slower than running.
const animframe_s spreader_frames_rnatck1[] = {
    FM(115, spreader_mist_fast, 76, 5, 16, ai_run, 20, spreader_miststartsound),
    FM(116, spreader_mist_fast, 78.54f, 5, 16, ai_run, 18),
    FM(117, spreader_mist_fast, 74.86f, 5, 16, ai_run, 16),
    FM(118, spreader_mist_fast, 73.36f, 5, 16, ai_run, 18, spreader_pause),
    FM(119, spreader_mist_fast, 74.04f, 5, 16, ai_run, 20),
    FM(120, spreader_mist_fast, 72.82f, 5, 16, ai_run, 18),
    FM(121, spreader_mist_fast, 71.38f, 5, 16, ai_run, 16, spreader_pause),
    FM(122, spreader_mist_fast, 71.36f, 5, 16, ai_run, 18, spreader_pause),
};
// spreader_melee compares the model frame with 124, the second one here; renumbering these frames
// means changing that test too.
const animframe_s spreader_frames_run1[] = {
    F(123, ai_run, 20, spreader_pause),
    F(124, ai_run, 18),
    F(125, ai_run, 16),
    F(126, ai_run, 18, spreader_pause),
    F(127, ai_run, 20),
    F(128, ai_run, 18),
    F(129, ai_run, 16),
    F(130, ai_run, 18),
};
const animframe_s spreader_frames_land[] = {
    F(189, nullptr, 0, spreader_land), F(190), F(191), F(192), F(193), F(194), F(195),
};
// MG_CheckLanded is given the animation to play on landing in the place where other steps take a
// distance.
const animframe_s spreader_frames_inair[] = {F(188, MG_CheckLanded, ANIM_LAND)};
// Six frames of gathering, then the launch on frame 179. The ground is not looked for until frame
// 182, so that the jump does not end on the floor it is just leaving.
const animframe_s spreader_frames_fjump[] = {
    F(173),
    F(174),
    F(175),
    F(176),
    F(177),
    F(178),
    F(179, nullptr, 0, spreaderApplyJump),
    F(180),
    F(181),
    F(182, MG_CheckLanded, ANIM_LAND),
    F(183, MG_CheckLanded, ANIM_LAND),
    F(184, MG_CheckLanded, ANIM_LAND),
    F(185, MG_CheckLanded, ANIM_LAND),
    F(186, MG_CheckLanded, ANIM_LAND),
    F(187, MG_CheckLanded, ANIM_LAND),
};
// The first frame stands apart so that the idle voice is tried once in a cycle of 13 frames, or
// 104 units, and not at each step.
constexpr auto spreader_frames_walk1 = Frames(F(131, ai_walk, 8, spreader_idlenoise), FrameRun<12>(F(132, ai_walk, 8)));
constexpr auto spreader_frames_walk2 = FrameRun<13>(F(131, ai_run, 6, spreader_pause));
// Model frames 160, 163 and 170 are left out, which is why the list is written out and is not a
// FrameRun.
const animframe_s spreader_frames_death2[] = {
    F(156, ai_move), F(157, ai_move),
    F(158, ai_move), F(159, ai_move),
    F(161, ai_move), F(162, ai_move),
    F(164, ai_move), F(165, ai_move),
    F(166, ai_move), F(167, ai_move),
    F(168, ai_move), F(169, ai_move),
    F(171, ai_move), F(172, ai_move, 0, spreader_dead),
};
// Shows the first frames of the pain move while spreaderFly carries it; the fly loop then holds
// frame 102.
constexpr auto    spreader_frames_fly = FrameRun<4>(F(98, nullptr, 0, spreaderFly));
const animframe_s spreader_frames_flyloop[] = {F(102, nullptr, 0, spreaderFly)};
// The same poses as ANIM_DEATH2 but without ai_move; spreaderSolidAgain is called on each frame
// instead, and goes on being called in the one-frame move that follows.
const animframe_s spreader_frames_fdie[] = {
    F(156, nullptr, 0, spreaderSolidAgain), F(157, nullptr, 0, spreaderSolidAgain),
    F(158, nullptr, 0, spreaderSolidAgain), F(159, nullptr, 0, spreaderSolidAgain),
    F(161, nullptr, 0, spreaderSolidAgain), F(162, nullptr, 0, spreaderSolidAgain),
    F(164, nullptr, 0, spreaderSolidAgain), F(165, nullptr, 0, spreaderSolidAgain),
    F(166, nullptr, 0, spreaderSolidAgain), F(167, nullptr, 0, spreaderSolidAgain),
    F(168, nullptr, 0, spreaderSolidAgain), F(169, nullptr, 0, spreaderSolidAgain),
    F(171, nullptr, 0, spreaderSolidAgain), F(172, nullptr, 0, spreaderSolidAgain),
};
const animframe_s spreader_frames_dead[] = {F(172, nullptr, 0, spreaderSolidAgain)};
// The idle poses without ai_stand. All frames but 89 call spreader_pause, so a spreader held in
// place thinks again almost at once when something changes.
const animframe_s spreader_frames_delay[] = {
    F(87, nullptr, 0, spreader_pause), F(88, nullptr, 0, spreader_pause), F(89, nullptr, 0, spreader_idlenoise),
    F(90, nullptr, 0, spreader_pause), F(91, nullptr, 0, spreader_pause), F(92, nullptr, 0, spreader_pause),
    F(93, nullptr, 0, spreader_pause), F(94, nullptr, 0, spreader_pause), F(95, nullptr, 0, spreader_pause),
    F(96, nullptr, 0, spreader_pause), F(97, nullptr, 0, spreader_pause),
};

// The second argument runs when the frames are used up. Most moves name spreader_pause, which
// picks the next move from the mood; a move with nullptr goes on until one of its frames, or a
// message, sets another.
const animmove_s spreader_move_attack1 = Move(spreader_frames_attack1, spreader_pause);
const animmove_s spreader_move_attack2 = Move(spreader_frames_attack2, spreader_pause);
const animmove_s spreader_move_backup1 = Move(spreader_frames_backup1, spreader_pause);
const animmove_s spreader_move_backattack1 = Move(spreader_frames_backattack1, spreader_pause);
const animmove_s spreader_move_death1_go = Move(spreader_frames_death1_go, spreader_flyback_loop);
const animmove_s spreader_move_death1_loop = Move(spreader_frames_death1_loop, nullptr);
const animmove_s spreader_move_death1_end = Move(spreader_frames_death1_end, nullptr);
const animmove_s spreader_move_duck1 = Move(spreader_frames_duck1, spreader_pause);
const animmove_s spreader_move_dkatck1 = Move(spreader_frames_dkatck1, spreader_pause);
const animmove_s spreader_move_duckdown = Move(spreader_frames_duckdown, spreader_duckpause);
const animmove_s spreader_move_duckstill = Move(spreader_frames_duckstill, spreader_duckpause);
const animmove_s spreader_move_duckup = Move(spreader_frames_duckup, spreader_pause);
const animmove_s spreader_move_idle1 = Move(spreader_frames_idle1, spreader_pause);
const animmove_s spreader_move_pain1 = Move(spreader_frames_pain1, spreader_pause);
const animmove_s spreader_move_pvtlt1 = Move(spreader_frames_pvtlt1, spreader_pause);
const animmove_s spreader_move_pvtrt1 = Move(spreader_frames_pvtrt1, spreader_pause);
const animmove_s spreader_move_rnatck1 = Move(spreader_frames_rnatck1, spreader_pause);
const animmove_s spreader_move_run1 = Move(spreader_frames_run1, spreader_pause);
const animmove_s spreader_move_land = Move(spreader_frames_land, spreader_pause);
const animmove_s spreader_move_inair = Move(spreader_frames_inair, nullptr);
const animmove_s spreader_move_fjump = Move(spreader_frames_fjump, spreader_go_inair);
const animmove_s spreader_move_walk1 = Move(spreader_frames_walk1, spreader_pause);
const animmove_s spreader_move_walk2 = Move(spreader_frames_walk2, spreader_pause);
const animmove_s spreader_move_death2 = Move(spreader_frames_death2, nullptr);
const animmove_s spreader_move_fly = Move(spreader_frames_fly, spreaderFlyLoop);
const animmove_s spreader_move_flyloop = Move(spreader_frames_flyloop, nullptr);
const animmove_s spreader_move_fdie = Move(spreader_frames_fdie, spreader_go_deadloop);
const animmove_s spreader_move_dead = Move(spreader_frames_dead, nullptr);
const animmove_s spreader_move_delay = Move(spreader_frames_delay, spreader_pause);

// The moves by animation id, each saved under its name.
const MoveName spreader_moves[NUM_ANIMS] = {
    {"spreader_move_attack1", &spreader_move_attack1},
    {"spreader_move_attack2", &spreader_move_attack2},
    {"spreader_move_backup1", &spreader_move_backup1},
    {"spreader_move_backattack1", &spreader_move_backattack1},
    {"spreader_move_death1_go", &spreader_move_death1_go},
    {"spreader_move_death1_loop", &spreader_move_death1_loop},
    {"spreader_move_death1_end", &spreader_move_death1_end},
    {"spreader_move_duck1", &spreader_move_duck1},
    {"spreader_move_dkatck1", &spreader_move_dkatck1},
    {"spreader_move_duckdown", &spreader_move_duckdown},
    {"spreader_move_duckstill", &spreader_move_duckstill},
    {"spreader_move_duckup", &spreader_move_duckup},
    {"spreader_move_idle1", &spreader_move_idle1},
    {"spreader_move_pain1", &spreader_move_pain1},
    {"spreader_move_pvtlt1", &spreader_move_pvtlt1},
    {"spreader_move_pvtrt1", &spreader_move_pvtrt1},
    {"spreader_move_rnatck1", &spreader_move_rnatck1},
    {"spreader_move_run1", &spreader_move_run1},
    {"spreader_move_land", &spreader_move_land},
    {"spreader_move_inair", &spreader_move_inair},
    {"spreader_move_fjump", &spreader_move_fjump},
    {"spreader_move_walk1", &spreader_move_walk1},
    {"spreader_move_walk2", &spreader_move_walk2},
    {"spreader_move_death2", &spreader_move_death2},
    {"spreader_move_fly", &spreader_move_fly},
    {"spreader_move_flyloop", &spreader_move_flyloop},
    {"spreader_move_fdie", &spreader_move_fdie},
    {"spreader_move_dead", &spreader_move_dead},
    {"spreader_move_delay", &spreader_move_delay},
};

const classfiles_s spreader_files(MODEL, spreader_moves, SoundNames);

// ---------------------------------------------------------------------------
// Choices of attack

// Backing off, ducking, running in or spraying, from a middle distance.
void FarChoice(edict_s *self, int r)
{
    // r runs from 0 to 100, so of 101 rolls 20 back off, 20 duck, 20 run in and 41 spray. With
    // AIF_NOMELEE the last two join and 61 run in.
    if (r < 20)
        SetAnim(self, ANIM_BACKUP1);
    else if (r < 40)
        SetAnim(self, ANIM_DUCKDOWN);
    else if (r < 60 || (self->monsterinfo.aiflags & AIF_NOMELEE))
        SetAnim(self, ANIM_RUN1);
    else
        SetAnim(self, ANIM_ATTACK2);
}

bool KnockedDown(const edict_s *player)
{
    // Only players have a client, so another monster as enemy counts as not knocked down and its
    // missing client is not touched.
    return player->client && player->client->playerinfo.lower_seq == ASEQ_KNOCK_DOWN;
}

// ---------------------------------------------------------------------------
// Message receivers

void spreader_stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_IDLE1); }

void spreader_walk(edict_s *self, qmessage_s *) { SetAnim(self, Fixed(self) ? ANIM_DELAY : ANIM_WALK1); }

void spreader_run(edict_s *self, qmessage_s *)
{
    // When this returns true the matter of having no target has been dealt with, and a run set
    // after it would undo that.
    if (M_StandWithoutTarget(self))
        return;
    SetAnim(self, Fixed(self) ? ANIM_DELAY : ANIM_RUN1);
}

void spreader_jump(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_FJUMP); }

// The tests go from the strongest bar to the weakest: no target, held in place, too far, already
// charging or running, and only then a plain close meeting. One roll, r, is shared by the
// branches, of which only one is taken.
void spreader_melee(edict_s *self, qmessage_s *)
{
    const int r = irand(0, 100);
    edict_s  *enemy = self->enemy;
    if (!M_ValidTarget(self, enemy)) {
        SetAnim(self, ANIM_IDLE1);
        return;
    }
    if (Fixed(self)) {
        SetAnim(self, r >= 50 ? ANIM_DELAY : ANIM_DUCKDOWN);
        return;
    }
    // The order may come with the enemy still out of reach, so the distance is measured here and
    // not taken for granted.
    if (M_DistanceToTarget(self, enemy) >= CLOSE) {
        FarChoice(self, r);
        return;
    }
    // Besides the roll of one in three, the player must be alive, still on his feet and have the
    // spreader in front of him to be bowled over.
    if (PlayingAnim(self, ANIM_RNATCK1)) {
        // Charging in with the spray it may bowl over the player it meets.
        if (enemy->client && enemy->health > 0 && irand(0, 2) == 0 && !KnockedDown(enemy) && infront(enemy, self))
            KnockDownPlayer(enemy);
        SetAnim(self, r < 40 ? ANIM_DUCKDOWN : ANIM_ATTACK2);
        return;
    }
    // The run starts on frame 123, so from 124 on it is truly under way and may duck or spray; on
    // the very first frame it still backs off like one that was standing.
    if (PlayingAnim(self, ANIM_RUN1) && self->entstate.frame >= 124) {
        SetAnim(self, r < 40 ? ANIM_DUCKDOWN : ANIM_ATTACK2);
        return;
    }
    if (irand(0, 1) != 0 && !(self->monsterinfo.aiflags & AIF_NOMELEE))
        SetAnim(self, ANIM_BACKATTACK1);
    else
        SetAnim(self, ANIM_BACKUP1);
}

void spreader_missile(edict_s *self, qmessage_s *)
{
    const int      r = irand(0, 100);
    edict_s       *enemy = self->enemy;
    monsterinfo_s &mi = self->monsterinfo;
    if (!M_ValidTarget(self, enemy)) {
        SetAnim(self, ANIM_IDLE1);
        return;
    }
    const float d = M_DistanceToTarget(self, enemy);
    if (d < CLOSE) {
        // Five times in six it sprays as it backs away, unless AIF_NOMELEE forbids it.
        SetAnim(self, !(mi.aiflags & AIF_NOMELEE) && irand(0, 5) != 0 ? ANIM_BACKATTACK1 : ANIM_BACKUP1);
        return;
    }
    if (d < 128) {
        FarChoice(self, r);
        return;
    }
    // From 128 units outwards the charge is tried first, and the grenade is what remains when any
    // of its conditions fails.
    if (!(mi.aiflags & AIF_NOMELEE)) {
        vec3_t forward, own;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        // It is not running yet, so the prediction is given the motion it would have: 200 along
        // its facing.
        VectorScale(forward, 200, own);
        trace_s tr;
        // All three must hold: the predicted meeting, a clear reach of 200 to this very enemy, and
        // r of 24 or less, which is 25 rolls in 101.
        if (M_PredictTargetEvasion(self, enemy, own, enemy->velocity, 150, 5) &&
            M_CheckMeleeHit(self, 200, &tr) == enemy && r <= 24) {
            SetAnim(self, ANIM_RNATCK1);
            return;
        }
    }
    // Barred from throwing, it closes in instead, to where its other attacks can serve.
    SetAnim(self, (mi.aiflags & AIF_NOMISSILE) ? ANIM_RUN1 : ANIM_ATTACK1);
}

void spreader_fallback(edict_s *self, qmessage_s *)
{
    if (Fixed(self))
        SetAnim(self, ANIM_DELAY);
    else
        SetAnim(self, (self->monsterinfo.aiflags & AIF_NOMELEE) ? ANIM_BACKUP1 : ANIM_BACKATTACK1);
}

void spreader_check_mood(edict_s *self, qmessage_s *msg)
{
    // The mood from the message is stored first because spreader_pause works from it; calling that
    // directly acts now and does not wait for the current move to end.
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    spreader_pause(self);
}

// Chances in percent of ducking by the predicted hit location.
constexpr int DuckChance[] = {10, 100, 75, 75, 75, 35, 75, 35, 0, 0, 0, 0};

void spreader_evade(edict_s *self, qmessage_s *msg)
{
    // A second shot during a duck is ignored, so it does not push back the time set by the first.
    if (PlayingAnim(self, ANIM_DUCKDOWN) || PlayingAnim(self, ANIM_DUCKSTILL) || PlayingAnim(self, ANIM_DUCKUP))
        return;
    edict_s *projectile = nullptr;
    int      hl = 0;
    float    when = 0;
    ParseMsgParms(msg, "eif", &projectile, &hl, &when);
    // This halves the chances of the table: an entry of 75 passes 75 rolls in 101 afterwards,
    // about 37 percent in all.
    if (irand(0, 1) == 0)
        return;
    // A location outside the table gets 10, the same as location 0. An entry of 0 turns down any
    // roll, so those hits are not ducked.
    const int chance = hl >= 0 && hl < static_cast<int>(std::size(DuckChance)) ? DuckChance[hl] : 10;
    if (irand(0, 100) >= chance)
        return;
    // A time that is not finite or not above zero becomes no wait at all, and a long one is cut to
    // 10 seconds, so that no message can keep it down for good.
    DuckUntil(self) = level.time + (std::isfinite(when) && when > 0 ? std::min(when, 10.0f) : 0);
    spreader_crouch(self);
}

void spreader_pain(edict_s *self, qmessage_s *msg)
{
    if (!M_ReadPain(msg).forced) {
        // The weaker it is, the likelier it flinches. With health_max 200 the roll goes up to 250:
        // at full health a fifth of the rolls lie above 200, at health 100 three fifths do. The
        // next test then drops a third of those.
        if (flrand(0, static_cast<float>(self->health_max + 50)) <= static_cast<float>(self->health))
            return;
        if (irand(0, 2) == 0)
            return;
    }
    PlaySlot(self, SND_PAIN, CHAN_BODY, ATTN_NORM);
    SetAnim(self, ANIM_PAIN1);
}

void spreader_dead_pain(edict_s *self, qmessage_s *msg)
{
    // The corpse goes on losing parts until it is gibbed; after that there is nothing left to cut.
    if (msg && !(self->server_flags & SVF_GIBBED))
        MG_parse_dismember_msg(self, msg);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared by the spreader's files

// It stands only without an enemy; held in place, it waits where it would
// jump.
constexpr moodorders_s kMoodOrders{
    .attack = MoodOrder(GMSG_MISSILE),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrderAlone(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .delay = MoodAnim(ANIM_DELAY),
    .wander = MoodOrder(GMSG_WALK),
    .jump = MoodAnim(ANIM_FJUMP, ANIM_DELAY),
    .flee = MoodOrder(GMSG_RUN),
    .backup = MoodOrder(GMSG_FALLBACK),
    .walk = MoodOrder(GMSG_WALK),
};

void spreader_pause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // A duck that ended in a spray is stood up from here, not left crouched.
    if (self->box_max[2] < STDMaxsForClass[CID_SPREADER][2] * Scale(self) && !PlayingAnim(self, ANIM_DUCKDOWN) &&
        !PlayingAnim(self, ANIM_DUCKSTILL))
        spreader_check_uncrouch(self);
    // Read once and used twice: for the thinking, where being held counts only during ANIM_DELAY,
    // and for following the mood, where it counts throughout.
    const bool fixed = Fixed(self);
    M_ThinkMood(self, fixed && PlayingAnim(self, ANIM_DELAY));
    // A mood that could not be followed is replaced by standing, so the next pass does not start
    // from it again.
    if (!M_FollowMood(self, kMoodOrders, fixed))
        mi.ai_mood = MOOD_STAND;
}

void spreader_hidegrenade(edict_s *self)
{
    // The throwing sound comes with the hiding. Where only the hiding is wanted, as in
    // spreader_dropweapon, M_HideNode is called directly.
    M_HideNode(self, NODE_GRENADE);
    PlaySlot(self, SND_THROW, CHAN_AUTO, ATTN_IDLE);
}

// Only a grenade in its hand can be knocked away; between throws there is none.
void spreader_dropweapon(edict_s *self)
{
    if (!M_NodeShown(self, NODE_GRENADE))
        return;
    vec3_t right, offset;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    // The offset is negative along the right vector, so the grenade leaves from 12 units to the
    // left.
    VectorScale(right, -12, offset);
    ThrowWeapon(self, offset, M_NodeBit(NODE_GRENADE), 0, 0);
    // With the node hidden, a second call stops at the first test and cannot throw the same
    // grenade again.
    M_HideNode(self, NODE_GRENADE);
}

// `msg` is null when the crash of a burst tank's flight kills it.
void spreader_death(edict_s *self, qmessage_s *msg)
{
    edict_s *inflictor = nullptr;
    if (msg)
        inflictor = M_ReadDeath(msg).inflictor;
    spreader_hidegrenade(self);
    M_StartDeath(self);
    // Health sorts the deaths: at -81 it ends here with no move or cry, at -11 to -80 the body is
    // hurled, and at -10 or above it falls where it stands.
    if (self->health < -80)
        return;
    if (self->health < -10) {
        SetAnim(self, ANIM_DEATH1_GO);
        // Cleared first so that pushes gathered before death do not add to the throw.
        VectorClear(self->added_velocity);
        // Thrown away from what killed it; without one (the crash), along
        // its own way.
        M_HurlBack(self, inflictor ? inflictor->velocity : self->velocity, 16, 300, 150, 250);
    } else {
        SetAnim(self, ANIM_DEATH2);
    }
    PlaySlot(self, SND_DEATH, CHAN_BODY, ATTN_NORM);
}

void PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation)
{
    // A bad slot, or a sound with index 0, is passed over in silence, so callers need not check
    // anything themselves.
    if (!resources || slot < 0 || slot >= NUM_SOUNDS || !resources->sounds[slot])
        return;
    gi.sound(self, channel, resources->sounds[slot], 1, attenuation, 0);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_spreader, G_CALLBACK(spreader_miststartsound), G_CALLBACK(spreader_miststopsound),
            G_CALLBACK(spreader_showgrenade), G_CALLBACK(spreader_idlenoise), G_CALLBACK(spreader_pain_sound),
            G_CALLBACK(spreaderApplyJump), G_CALLBACK(spreader_go_inair), G_CALLBACK(spreader_land),
            G_CALLBACK(spreader_duckpause), G_CALLBACK(spreader_flyback_loop), G_CALLBACK(spreader_flyback_move),
            G_CALLBACK(spreader_dead), G_CALLBACK(spreader_stand), G_CALLBACK(spreader_walk), G_CALLBACK(spreader_run),
            G_CALLBACK(spreader_jump), G_CALLBACK(spreader_melee), G_CALLBACK(spreader_missile),
            G_CALLBACK(spreader_fallback), G_CALLBACK(spreader_check_mood), G_CALLBACK(spreader_evade),
            G_CALLBACK(spreader_pain), G_CALLBACK(spreader_dead_pain), G_CALLBACK(spreader_pause),
            G_CALLBACK(spreader_hidegrenade), G_CALLBACK(spreader_death), G_CALLBACK(spreader_crouch));

}  // namespace spreader

using namespace spreader;

namespace {

// M_ClassStatics takes this table for the class. spreader_death is also called directly with a
// null message, so a change to it must suit both ways in.
const msgreceiver_s spreader_receivers[] = {
    {GMSG_STAND, spreader_stand},
    {GMSG_WALK, spreader_walk},
    {GMSG_RUN, spreader_run},
    {GMSG_JUMP, spreader_jump},
    {GMSG_MELEE, spreader_melee},
    {GMSG_MISSILE, spreader_missile},
    {GMSG_PAIN, spreader_pain},
    {GMSG_DEATH, spreader_death},
    {GMSG_FALLBACK, spreader_fallback},
    {GMSG_CHECK_MOOD, spreader_check_mood},
    {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_EVADE, spreader_evade},
    {GMSG_DEATH_PAIN, spreader_dead_pain},
};

}  // namespace

void SpreaderStaticsInit()
{
    resources = M_ClassStatics(CID_SPREADER, spreader_receivers, spreader_files);
    // Neither the grenade model nor the landing sound belongs to spreader_files. The returned
    // indices are dropped: asking for them now registers both before they are needed in play.
    gi.modelindex(GRENADE_MODEL);
    gi.soundindex("misc/land.wav");
}

void SP_monster_spreader(edict_s *self)
{
    M_TakeMapWander(self, SSF_WALK_MAP);
    self->class_id = CID_SPREADER;
    if (!walkmonster_start(self))
        return;

    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    mi.dismember = G_CB(spreader_dismember);
    self->touch = G_CB(M_Touch);
    M_StartHealth(self, 200);
    self->yaw_speed = 20;
    self->mass = 275;
    self->materialtype = MAT_FLESH;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    self->entstate.origin[2] += 40;
    VectorCopy(STDMinsForClass[CID_SPREADER], self->box_min);
    VectorCopy(STDMaxsForClass[CID_SPREADER], self->box_max);
    self->eye_height = static_cast<int>(STANDING_EYES);
    // The index is kept in a byte, so it has to stay below 256 or its upper bits are lost.
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = 0;
    // A scale set on the entity beforehand is kept; only an unset one becomes 1.
    if (!self->entstate.scale)
        self->entstate.scale = 1;
    mi.base_scale = 1;
    // The hand starts empty; the node is shown only during the throw.
    M_HideNode(self, NODE_GRENADE);
    mi.ai_mood_flags |= MOODF_PREDICT;
    // The cast hides a string literal, so the name must not be written to through this pointer.
    mi.rival_classname = const_cast<char *>("monster_box");
    // Clears AIF_NOMELEE and AIF_NOMISSILE with the rest, so it starts out able both to spray and
    // to throw.
    mi.aiflags = 0;
    mi.flee_until = 0;
    M_Order(self, (self->spawnflags & MSF_WANDER) ? GMSG_WALK : GMSG_STAND);
    MG_InitMoods(self);
    mi.min_melee_range = 24;
}
