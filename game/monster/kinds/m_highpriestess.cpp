// The high priestess, a boss with a staff: she strikes, pounces and leaps at
// her enemy, jumps aside, fades out and comes back at a marked corner near
// it, and casts her magic (m_highpriestess_magic.cpp). Her own decision at
// the end of most moves chooses what comes next; the mood never picks her
// attacks. Her life meter shows while she has an enemy.
#include "m_highpriestess.h"
#include "m_highpriestess_local.h"

#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace priestess {

namespace {

// Runs a boss as a set of animation moves: messages and end-of-move functions pick a move with
// SetAnim, and the frames of that move launch her, strike, fade her or fire her spells. Most moves
// end in priestess_pause, which weighs distance, sight, timers and her last choice before it
// starts the next. A teleport is spread over two moves that share her alpha byte, nav_goal and a
// blocker kept in movetarget, so its steps must run in frame order. HighPriestessStaticsInit must
// fill the shared resources before a priestess spawns or makes a sound.
constexpr const char *MODEL = "models/monsters/highpriestess/tris.fm";
constexpr const char *CORNER_NAME = "priestess";  // the path corners she teleports to
constexpr const char *BLOCKER_CLASS = "priestess_blocker";

// PlaySlot indexes the loaded sounds by slot, so the order here must match the order of the SND_
// ids.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/highpriestess/pain1.wav",
    "monsters/highpriestess/pain2.wav",
    "monsters/highpriestess/fall.wav",
    "monsters/highpriestess/3ballatk.wav",
    "monsters/highpriestess/ballhit.wav",
    "weapons/stafftwirl_2.wav",
    "weapons/staffswing_2.wav",
    "weapons/staffhit_2.wav",
    "monsters/seraph/guard/attack_miss.wav",
    "weapons/staffhitwall.wav",
    "monsters/highpriestess/bugs.wav",
    "monsters/highpriestess/bugbuzz.wav",
    "monsters/highpriestess/bughit.wav",
    "monsters/highpriestess/zap.wav",
    "monsters/highpriestess/zaphit.wav",
    "monsters/highpriestess/homatk.wav",
    "monsters/highpriestess/homhit.wav",
    "monsters/highpriestess/tportin.wav",
    "monsters/highpriestess/tpotout.wav",
};

constexpr unsigned FADING = RF_TEXTURE_ALPHA;  // with her alpha byte below 255
// priestess_stop_alpha puts this value back after priestess_teleport_go has set takedamage to 0.
constexpr int      DAMAGE_TAKEN = 2;           // takedamage as a creature starts with
// Measured along the ground, and the test is strict: a corner exactly 64 away still passes.
constexpr float    CORNER_CLEARANCE = 64;
// The box reaches 36 below her origin. That is why 36 is added wherever a point on the floor
// becomes a place for her to stand: at spawn, at a corner and for the blocker.
const vec3_t       BoxMin = {-24, -24, -36}, BoxMax = {24, 24, 36};

// Null until HighPriestessStaticsInit runs; PlaySlot and the spawn function read through it
// without a test.
classresource_s *resources;  // this level's, from the class files

// Height is left out, so a corner straight above or below someone counts as being at distance 0.
float HorizontalDistance(const vec3_t a, const vec3_t b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1];
    return std::sqrt(dx * dx + dy * dy);
}

// ---------------------------------------------------------------------------
// The decision at the end of a move

void priestess_idle(edict_s *) {}

// Alternates sides, starting with the right after any other choice. Writing LastChoice here also
// makes a volley or a jump attack eligible again, since each is barred only while it was the last
// choice.
void SideJump(edict_s *self)
{
    if (LastChoice(self) == CHOICE_JUMP_RIGHT) {
        LastChoice(self) = CHOICE_JUMP_LEFT;
        SetAnim(self, ANIM_JUMP_LEFT);
    } else {
        LastChoice(self) = CHOICE_JUMP_RIGHT;
        SetAnim(self, ANIM_JUMP_RIGHT);
    }
}

// A hidden enemy mostly makes her teleport; near it she strikes or backs
// off; further off she casts, leaps, teleports or jumps aside. A barrage or
// a volley once chosen stands: letting the later choices replace it, as the
// decision was first written, would keep every spell of hers from being
// cast.
void priestess_pause(edict_s *self)
{
    const int c1 = irand(0, 100);
    // Everything below reads self->enemy, so the decision has to stop here when there is no
    // target.
    if (M_StandWithoutTarget(self))
        return;
    const float d = M_DistanceToTarget(self, self->enemy);
    // This teleport neither reads nor sets attack_ready_time, so a hidden enemy can make her fade
    // again at once. In the remaining quarter or so of cases she chooses as if she saw it.
    if (!visible(self, self->enemy) && c1 < 75) {
        SetAnim(self, ANIM_SHIELD_GO);
        return;
    }
    // One roll serves all the choices below, and a refused choice falls through to the next. With
    // c2 at 30, the barrage not ready and a volley as the last choice, she goes on to the jump
    // attack; that becomes the last choice, so the next roll of 30 may give a volley again.
    const int c2 = irand(0, 100);
    if (d < 64) {
        // Roughly a fifth of the time she strikes, a fifth she steps back, and otherwise she leaps
        // back.
        SetAnim(self, c2 < 20 ? ANIM_ATTACK2 : c2 < 40 ? ANIM_BACKUP : ANIM_JUMP_BACK);
        return;
    }
    if (c2 < 40) {
        // Starting a barrage leaves LastChoice alone, so whatever was barred before it is still
        // barred after it.
        if (level.time > BarrageTime(self)) {
            SetAnim(self, ANIM_ATTACK3_GO);
            return;
        }
        if (LastChoice(self) != CHOICE_VOLLEY) {
            VolleyCount(self) = 2;
            LastChoice(self) = CHOICE_VOLLEY;
            SetAnim(self, ANIM_ATTACK1_GO);
            return;
        }
    }
    // Also reached by rolls under 40 when both spells were refused. Up to 256 away she uses the
    // jump that strikes in the air; beyond that she pounces and decides about a blow on landing.
    if (c2 < 80 && LastChoice(self) != CHOICE_JUMP_ATTACK) {
        LastChoice(self) = CHOICE_JUMP_ATTACK;
        SetAnim(self, d <= 256 ? ANIM_JUMP_ATTACK : ANIM_JUMP_POUNCE);
        return;
    }
    // Keeps these unforced teleports at least 5 seconds apart. Rolls below 80 arrive here too if
    // the jump attack was her last choice.
    if (c2 < 90 && level.time > self->monsterinfo.attack_ready_time) {
        SetAnim(self, ANIM_SHIELD_GO);
        self->monsterinfo.attack_ready_time = level.time + 5;
        return;
    }
    SideJump(self);
}

// Three volleys from a count of two, then a new decision.
void priestess_attack1_pause(edict_s *self)
{
    // The test uses the count from before the step. Starting at 2, the ends of the first and
    // second plays see 2 and 1 and start the move again; the third sees 0 and goes to
    // priestess_pause, leaving the count at -1.
    const float before = VolleyCount(self);
    VolleyCount(self) = before - 1;
    if (before <= 0)
        priestess_pause(self);
    else
        SetAnim(self, ANIM_ATTACK1_GO);
}

// ---------------------------------------------------------------------------
// The staff, the jumps and the pounce

struct strikeline_s {
    // The model frame the blow lands on, compared with the frame she is showing.
    int    frame;
    vec3_t start, end;  // forward, right, up from her origin
};
// Frames 23 and 29 belong to the standing attack, 29 also to the pounce attack, and 265 to the
// jump attack. The first line sweeps from 80 on her left to 80 on her right while dropping from 48
// above her origin to 8 below it.
constexpr strikeline_s StrikeLines[] = {
    {23, {64, -80, 48}, {48, 80, -8}},
    {29, {32, 80, 64}, {80, -80, -32}},
    {265, {32, 0, 80}, {80, 4, 4}},
};

// Used as a frame action, so the number that is a distance for other actions is the damage here:
// 16 for the first blow of ANIM_ATTACK2, 8 for the other strikes.
void priestess_strike(edict_s *self, float damage)
{
    const strikeline_s *line = nullptr;
    for (const strikeline_s &l : StrikeLines)
        if (l.frame == self->entstate.frame)
            line = &l;
    // A frame with no line in StrikeLines does nothing, without even the sound of a miss. Giving a
    // new frame this action means adding a line for it as well.
    if (!line)
        return;
    const vec3_t mins = {-4, -4, -4}, maxs = {4, 4, 4};
    trace_s      tr;
    vec3_t       dir;
    // The result has three meanings: null is a miss, she herself stands for a wall or other solid,
    // and anything else is the victim. The order of the tests matters, since without the second
    // she would damage herself.
    edict_s     *hit = M_CheckMeleeLineHit(self, line->start, line->end, mins, maxs, &tr, dir);
    if (!hit) {
        PlaySlot(self, SND_SWIPEMISS, CHAN_AUTO);
        return;
    }
    if (hit == self) {
        gi.CreateEffect(nullptr, FX_WALL_SPARKS, FXF_OPTION1, tr.endpos, "d", dir);
        PlaySlot(self, SND_SWIPEWALL, CHAN_WEAPON);
        return;
    }
    vec3_t normal;
    // dir points along the swing, so its reverse serves as the surface normal of the wound.
    VectorNegate(dir, normal);
    const int amount = int(damage);
    T_Damage(hit, self, self, dir, tr.endpos, normal, amount, amount * 2, DMGF_PRIESTESS_STAFF, MOD_CREATURE);
    PlaySlot(self, SND_SWIPE, CHAN_WEAPON);
}

// Replaces her velocity outright, so earlier motion does not add to the leap. The rise is set
// last, because a pitched forward vector would otherwise leave its own vertical part in it.
void Leap(edict_s *self, float forward, float right)
{
    vec3_t f, r;
    AngleVectors(self->entstate.angles, f, r, nullptr);
    VectorScale(f, forward, self->velocity);
    VectorMA(self->velocity, right, r, self->velocity);
    self->velocity[2] = 150;
}

// These four differ only in sign and axis: negative forward is back, negative right is left. Each
// is a template argument of priestess_frames_leap and runs on that move's fifth frame.
void priestess_jump_forward(edict_s *self) { Leap(self, 300, 0); }
void priestess_jump_back(edict_s *self) { Leap(self, -300, 0); }
void priestess_jump_right(edict_s *self) { Leap(self, 0, 300); }
void priestess_jump_left(edict_s *self) { Leap(self, 0, -300); }

// She leaps for where her enemy will be in 1.2 s, reaching it in a second.
void LeapAtEnemy(edict_s *self)
{
    edict_s *enemy = self->enemy;
    vec3_t   aim, d;
    M_PredictTargetPosition(enemy, enemy->velocity, 12, aim);
    VectorSubtract(aim, self->entstate.origin, d);
    // The length is taken before the height is dropped, so a height difference adds to her speed:
    // an offset of (300, 0, 400) gives 500 along the ground.
    const float dist = VectorLength(d);
    d[2] = 0;
    VectorNormalize(d);
    VectorScale(d, dist, self->velocity);
    // Tied to the gravity setting so that the time she spends rising stays the same when it
    // changes; at 800 she starts upward at 200.
    self->velocity[2] = 0.25f * sv_gravity->value;
}

void priestess_pounce(edict_s *self)
{
    // Without an enemy her velocity is left as it was and the move plays on;
    // priestess_pounce_attack checks the target again when it ends.
    if (self->enemy)
        LeapAtEnemy(self);
}

// Her jump attack assumes an enemy; without one she only jumps in place.
void priestess_jump_attack(edict_s *self)
{
    if (self->enemy)
        LeapAtEnemy(self);
}

// Ends both the pounce and the pounce attack, so while the enemy stays within 64 the short attack
// keeps repeating. From 64 up to 128 she uses the longer staff attack, and beyond that she decides
// afresh.
void priestess_pounce_attack(edict_s *self)
{
    // The distance below needs an enemy. With no valid one, this function starts no new move.
    if (!M_ValidTarget(self, self->enemy))
        return;
    const float d = M_DistanceToTarget(self, self->enemy);
    if (d < 64)
        SetAnim(self, ANIM_POUNCE_ATTACK);
    else if (d < 128)
        SetAnim(self, ANIM_ATTACK2);
    else
        priestess_pause(self);
}

// The left dodge names this move and its sideways numbers, but it moves
// nothing; the right dodge has no move at all.
void priestess_move(edict_s *, float, float, float) {}

// ---------------------------------------------------------------------------
// Teleporting: fade out, wait away, come back at a corner near the enemy

void priestess_teleport_go(edict_s *self)
{
    PlaySlot(self, SND_TPORTOUT, CHAN_AUTO);
    // From here until priestess_stop_alpha runs she takes no damage, which covers the fade, the
    // time away and the return.
    self->takedamage = 0;
    gi.CreateEffect(nullptr, FX_HP_MISSILE, 0, self->entstate.origin, "vb", self->entstate.origin, FX_HP_TELEPORT_OUT);
}

// The colour stays white so that only the alpha changes. Clamping keeps the byte from wrapping: 31
// less 32 becomes 0, not 255.
void SetFade(edict_s *self, int alpha)
{
    byte *c = self->entstate.color;
    c[0] = c[1] = c[2] = 255;
    c[3] = byte(std::clamp(alpha, 0, 255));
}

// Runs one frame before the first fading step. Starting from a full 255 makes the eight steps of
// 32 end at 0, and the flag has to be on for the alpha to show.
void priestess_teleport_self_effects(edict_s *self)
{
    SetFade(self, 255);
    self->entstate.render_flags |= FADING;
}

// The frame's number is a signed alpha step here, not a distance. The sum is made as an int, so it
// can pass either end before SetFade clamps it.
void priestess_delta_alpha(edict_s *self, float amount) { SetFade(self, self->entstate.color[3] + int(amount)); }

// A corner she may come back at: clear of her and of the enemy, with the
// enemy in sight, and room for her above it that no player stands in.
bool CornerFits(edict_s *self, const edict_s *corner, vec3_t spot)
{
    // The caller looks for corners only when she has an enemy, so it is not tested here.
    const edict_s *enemy = self->enemy;
    if (HorizontalDistance(corner->entstate.origin, enemy->entstate.origin) < CORNER_CLEARANCE ||
        HorizontalDistance(corner->entstate.origin, self->entstate.origin) < CORNER_CLEARANCE)
        return false;
    // spot is written even if a later test turns the corner down, so it means something only when
    // the result is true.
    VectorCopy(corner->entstate.origin, spot);
    // Raises the point so that the bottom of her box rests at the corner's height.
    spot[2] += 36;
    if (!visible_pos(enemy, spot))
        return false;
    trace_s tr;
    // Start and end are the same point, so this asks whether her box fits there without moving it.
    gi.trace(spot, BoxMin, BoxMax, spot, self, MASK_PRIESTESS, &tr);
    const bool player = tr.ent && tr.ent->classname && !strcmp(tr.ent->classname, "player");
    return !tr.startsolid && !tr.allsolid && !player;
}

// Nothing moves a blocker; whatever meets it stays where it is.
void blocker_throw(edict_s *, trace_s *) {}

// Runs on the next to last frame of the fade. It picks the corner, moves her out of the way and
// reserves the spot; priestess_teleport_return brings her in on the following frame.
void priestess_teleport_move(edict_s *self)
{
    const edict_s *best = nullptr;
    float          best_dist = 0;
    if (self->enemy)
        for (int i = 1; i < globals.entity_count; i++) {
            // Entity 0 is the world, so the search starts at 1.
            const edict_s *e = &g_edicts[i];
            vec3_t         spot;
            // The class must match exactly, while the corner's name may be in any case. CornerFits
            // comes last because its sight check and trace cost far more than the comparisons.
            if (!e->in_use || !e->classname || strcmp(e->classname, "path_corner") || !e->targetname ||
                Q_stricmp(e->targetname, CORNER_NAME) || !CornerFits(self, e, spot))
                continue;
            const float d = HorizontalDistance(e->entstate.origin, self->enemy->entstate.origin);
            // Keeps the corner nearest to the enemy along the ground; of two at equal distance the
            // one with the lower index stays.
            if (!best || d < best_dist)
                best = e, best_dist = d;
        }
    // With no enemy or no fitting corner she fades back in where she stands. The other move also
    // makes her solid to damage again, and as this one is cut short, priestess_teleport_return
    // does not run on an old nav_goal.
    if (!best) {
        SetAnim(self, ANIM_SHIELD_END);
        return;
    }
    monsterinfo_s &mi = self->monsterinfo;
    // Stores the corner's own position without the 36; the blocker and the return step each add it
    // themselves.
    VectorCopy(best->entstate.origin, mi.nav_goal);
    // Takes her box away from the place she is leaving. Relinking is needed for collision to learn
    // of the new position.
    self->entstate.origin[0] += 2000;
    gi.linkentity(self);

    // The blocker holds her place while she is away.
    edict_s *blocker = G_Spawn();
    blocker->classname = const_cast<char *>(BLOCKER_CLASS);
    // Same box and same height as she will have, so the blocker fills exactly the space she needs.
    VectorCopy(mi.nav_goal, blocker->entstate.origin);
    blocker->entstate.origin[2] += 36;
    VectorCopy(BoxMin, blocker->box_min);
    VectorCopy(BoxMax, blocker->box_max);
    blocker->solid = SOLID_BBOX;
    blocker->movetype = PHYSICSTYPE_NONE;
    blocker->isBlocked = blocker->bounced = blocker->struck_by = G_CB(blocker_throw);
    // Linked after its box and solidity are set, since linking works from those values.
    gi.linkentity(blocker);
    // The only record of the blocker, by which FreeBlocker finds it on her return.
    self->movetarget = blocker;
}

// Only the blocker she made goes: her move target may be a map's entity.
void FreeBlocker(edict_s *self)
{
    edict_s *b = self->movetarget;
    if (b && b != self->enemy && b->in_use && b->classname && !strcmp(b->classname, BLOCKER_CLASS))
        G_FreeEdict(b);
    if (b && b->classname && !strcmp(b->classname, BLOCKER_CLASS))
        self->movetarget = nullptr;
}

void priestess_teleport_return(edict_s *self)
{
    // Must come before the trace: the blocker stands right at the start point and would make it
    // start in a solid.
    FreeBlocker(self);
    const float *goal = self->monsterinfo.nav_goal;
    // The trace starts with her box resting at the corner's height and goes down 164 units, so a
    // corner placed above the floor still sets her on the ground.
    const vec3_t from = {goal[0], goal[1], goal[2] + 36}, to = {goal[0], goal[1], goal[2] - 128};
    trace_s      tr;
    gi.trace(from, BoxMin, BoxMax, to, self, MASK_PRIESTESS, &tr);
    // Something has got into the spot, so the whole fade runs again and looks for a corner anew.
    // She is still away and cannot be hurt meanwhile.
    if (tr.startsolid) {
        SetAnim(self, ANIM_SHIELD_GO);
        return;
    }
    // The trace moved her own box, so its end point is already a valid origin and needs no further
    // lift.
    VectorCopy(tr.endpos, self->entstate.origin);
    // Speed left from before the teleport would otherwise carry her off the corner.
    VectorClear(self->velocity);
    gi.linkentity(self);
    SetAnim(self, ANIM_SHIELD_END);
}

// Runs on the first frame of ANIM_SHIELD_END, so the arrival is seen and heard at her old place
// too when no corner was found.
void priestess_teleport_end(edict_s *self)
{
    PlaySlot(self, SND_TPORTIN, CHAN_AUTO);
    gi.CreateEffect(nullptr, FX_HP_MISSILE, 0, self->entstate.origin, "vb", self->entstate.origin, FX_HP_TELEPORT_IN);
}

// Called on both of the last two frames of the return; running it twice changes nothing more.
void priestess_stop_alpha(edict_s *self)
{
    self->takedamage = DAMAGE_TAKEN;
    SetFade(self, 255);
    self->entstate.render_flags &= ~FADING;
}

// ---------------------------------------------------------------------------
// The life meter and her end

// The meter fills by 50 a step once she has an enemy, then shows her health.
void priestess_postthink(edict_s *self)
{
    if (self->enemy) {
        int &fill = MeterFill(self);
        // While filling, the same number is passed as value and as maximum. Going from 0 to a
        // health_max of 2500 takes 50 steps. priestess_death sets fill and maximum to 0, so later
        // calls take the other branch and show an empty meter.
        if (fill < self->health_max) {
            M_ShowLifeMeter(self, fill, fill);
            fill += 50;
        } else {
            M_ShowLifeMeter(self, self->health, self->health_max);
        }
    }
    // Set again even without an enemy, or the meter would not start once she finds one.
    self->monsterinfo.post_think_time = level.time + 0.05f;
}

// The end function of the death move. It flattens her box, drops her effects and hands the entity
// over to be freed.
void priestess_dead(edict_s *self)
{
    self->monsterinfo.mood_time = -1;
    // With the bottom at -36 the top comes down to -20, so the body is 16 high.
    self->box_max[2] = self->box_min[2] + 16;
    // The id comes from the staff effect made at spawn. Clearing it keeps the effect from being
    // removed a second time.
    if (self->persistent_fx) {
        gi.RemovePersistantEffect(self->persistent_fx, 13);
        self->persistent_fx = 0;
    }
    gi.RemoveEffects(self, 0);
    gi.linkentity(self);
    // Replacing think stops her animation as well; the entity goes a tenth of a second later.
    self->think = G_CB(G_FreeEdict);
    self->think_time = level.time + 0.1f;
}

// ---------------------------------------------------------------------------
// Moves: model frames with the action and deed of each

constexpr animframe_s Charge(int frame, float dist = 0, think_t think = nullptr)
{
    // Builds a frame whose action is ai_charge. A strike frame uses F instead, because
    // priestess_strike takes up the action slot itself; think is the extra deed done on the same
    // frame.
    return F(frame, ai_charge, dist, think);
}

// A run counts up from its first frame: 18 from 119 covers 119 to 136.
constexpr auto    priestess_frames_stand1 = FrameRun<18>(F(119, ai_stand));
const animframe_s priestess_frames_attack1_go[] = {
    Charge(6),  Charge(7),  Charge(8),  Charge(9, 0, priestess_fire1), Charge(10), Charge(11), Charge(12),
    Charge(13), Charge(14), Charge(15),
};
const animframe_s priestess_frames_attack1_loop[] = {
    F(6), F(7), F(8), F(9), F(10, nullptr, 0, priestess_fire1), F(11),
};
constexpr auto    priestess_frames_attack1_end = FrameRun<4>(F(12));
// Two blows in one move: 16 damage on frame 23 and 8 on frame 29. Both frames must keep their
// entries in StrikeLines.
const animframe_s priestess_frames_attack2[] = {
    Charge(16, 2), Charge(17, 2),
    Charge(18, 2), Charge(19, 4),
    Charge(20, 4), Charge(21, 4),
    Charge(22, 2), F(23, priestess_strike, 16),
    Charge(24, 1), Charge(25),
    Charge(26),    Charge(27),
    Charge(28),    F(29, priestess_strike, 8),
    Charge(30),    Charge(31),
    Charge(32),    Charge(33),
    Charge(34),
};
// Twelve steps of -8, up to 96 units backwards.
constexpr auto priestess_frames_backup = FrameRun<12>(F(37, ai_run, -8));
// Seventy frames of falling, 49 to 118.
constexpr auto    death_frames = FrameRun<70>(F(49));
// The same model frames as the stand, but with no action on them.
constexpr auto    idle_frames = FrameRun<18>(F(119));
constexpr auto    priestess_frames_jump = FrameRun<14>(Charge(137));
constexpr auto    priestess_frames_pain = FrameRun<6>(F(151));
// Frame 157 is followed directly by 167 to 174.
constexpr auto    priestess_frames_idle_pose = Frames(F(157), FrameRun<8>(F(167)));
constexpr auto    priestess_frames_pose_trans = FrameRun<6>(F(175));
// The model holds frame 189 for the eight alpha steps, which run 223, 191 and so on down to 31 and
// then 0. Damage is off from the second frame, well before she starts to vanish, and the move to
// the corner waits for the last two steps.
const animframe_s priestess_frames_shield_go[] = {
    F(182),
    F(183, nullptr, 0, priestess_teleport_go),
    F(184),
    F(185),
    F(186),
    F(187),
    F(188, nullptr, 0, priestess_teleport_self_effects),
    F(189, priestess_delta_alpha, -32),
    F(189, priestess_delta_alpha, -32),
    F(189, priestess_delta_alpha, -32),
    F(189, priestess_delta_alpha, -32),
    F(189, priestess_delta_alpha, -32),
    F(189, priestess_delta_alpha, -32),
    F(189, priestess_delta_alpha, -32, priestess_teleport_move),
    F(189, priestess_delta_alpha, -32, priestess_teleport_return),
};
// Plays the fade's model frames backwards. Eight steps of 32 from 0 come to 256, clamped to 255,
// so she is opaque when priestess_stop_alpha drops the flag.
const animframe_s priestess_frames_shield_end[] = {
    F(189, priestess_delta_alpha, 32, priestess_teleport_end),
    F(188, priestess_delta_alpha, 32),
    F(187, priestess_delta_alpha, 32),
    F(186, priestess_delta_alpha, 32),
    F(185, priestess_delta_alpha, 32),
    F(184, priestess_delta_alpha, 32),
    F(183, priestess_delta_alpha, 32),
    F(182, priestess_delta_alpha, 32, priestess_stop_alpha),
    F(182, nullptr, 0, priestess_stop_alpha),
};
const animframe_s priestess_frames_dodge_left[] = {
    FM(190, priestess_move, 0, 0, 0),   FM(191, priestess_move, 0, 0, 0),   FM(192, priestess_move, 0, -4, 0),
    FM(193, priestess_move, 0, -8, 0),  FM(194, priestess_move, 0, -16, 0), FM(195, priestess_move, 0, -16, 0),
    FM(196, priestess_move, 0, -16, 0), FM(197, priestess_move, 0, -12, 0), FM(198, priestess_move, 0, -8, 0),
    FM(199, priestess_move, 0, -4, 0),  FM(200, priestess_move, 0, 0, 0),
};
constexpr auto    priestess_frames_dodge_right = FrameRun<11>(F(201));
// Two strides of eight frames, 54 units each, so a full cycle asks for 108.
const animframe_s priestess_frames_walk[] = {
    F(212, ai_run, 6), F(213, ai_run, 8), F(214, ai_run, 8), F(215, ai_run, 8), F(216, ai_run, 8), F(217, ai_run, 6),
    F(218, ai_run, 6), F(219, ai_run, 4), F(220, ai_run, 6), F(221, ai_run, 8), F(222, ai_run, 8), F(223, ai_run, 8),
    F(224, ai_run, 8), F(225, ai_run, 6), F(226, ai_run, 6), F(227, ai_run, 4),
};
// A leap: the deed of its fifth frame launches it.
template <think_t Launch>
constexpr auto    priestess_frames_leap = Frames(FrameRun<4>(Charge(137)), Charge(141, 0, Launch),
                                                 FrameRun<9>(Charge(142)));
// Borrows frames from the standing attack. Its blow is on frame 29 and so uses the same strike
// line as there.
const animframe_s priestess_frames_pounce_attack[] = {
    Charge(252), Charge(253), Charge(34), Charge(27), Charge(28), F(29, priestess_strike, 8),
    Charge(30),  Charge(31),  Charge(32),
};
const animframe_s priestess_frames_attack3_go[] = {
    Charge(268, 6), Charge(269, 6), Charge(270, 6), Charge(271), Charge(272), Charge(273),
    Charge(274),    Charge(275),    Charge(276),    Charge(277), Charge(278), Charge(279),
};
const animframe_s priestess_frames_attack3_loop[] = {F(280, nullptr, 0, priestess_attack3_loop_fire)};
// She gives back 18 units of ground here, the same as she gained in the first three frames of
// ANIM_ATTACK3_GO.
const animframe_s priestess_frames_attack3_end[] = {Charge(281, -8), Charge(282, -8), Charge(283, -2)};
// The launch is on the sixth frame and the blow on the twelfth, so she has six frames to close in
// before the staff comes down.
const animframe_s priestess_frames_jump_attack[] = {
    Charge(254), Charge(255), Charge(256), Charge(257), Charge(258), Charge(259, 0, priestess_jump_attack),
    Charge(260), Charge(261), Charge(262), Charge(263), Charge(264), F(265, priestess_strike, 8),
    Charge(266), Charge(267),
};

// priestess_idle does nothing, so standing goes on until a message or other code sets another
// move.
const animmove_s priestess_move_stand1 = Move(priestess_frames_stand1, priestess_idle);
// Its end function may start this same move again, which is how a volley repeats.
const animmove_s priestess_move_attack1_go = Move(priestess_frames_attack1_go, priestess_attack1_pause);
const animmove_s priestess_move_attack1_loop = Move(priestess_frames_attack1_loop, priestess_idle);
const animmove_s priestess_move_attack1_end = Move(priestess_frames_attack1_end, priestess_pause);
const animmove_s priestess_move_attack2 = Move(priestess_frames_attack2, priestess_pause);
const animmove_s priestess_move_backup = Move(priestess_frames_backup, priestess_pause);
const animmove_s priestess_move_death = Move(death_frames, priestess_dead);
const animmove_s priestess_move_idle = Move(idle_frames, priestess_idle);
const animmove_s priestess_move_jump = Move(priestess_frames_jump, priestess_pause);
const animmove_s priestess_move_pain = Move(priestess_frames_pain, priestess_pause);
const animmove_s priestess_move_idle_pose = Move(priestess_frames_idle_pose, priestess_idle);
const animmove_s priestess_move_pose_trans = Move(priestess_frames_pose_trans, priestess_idle);
// Needs no end function: on the last frame priestess_teleport_return sets either this move again
// or ANIM_SHIELD_END.
const animmove_s priestess_move_shield_go = Move(priestess_frames_shield_go, nullptr);
const animmove_s priestess_move_shield_end = Move(priestess_frames_shield_end, priestess_pause);
const animmove_s priestess_move_dodge_left = Move(priestess_frames_dodge_left, priestess_pause);
const animmove_s priestess_move_dodge_right = Move(priestess_frames_dodge_right, priestess_pause);
// Each walk cycle ends in a decision, so an order to run leads into her attacks by itself.
const animmove_s priestess_move_walk = Move(priestess_frames_walk, priestess_pause);
const animmove_s priestess_move_jump_forward = Move(priestess_frames_leap<priestess_jump_forward>, priestess_pause);
const animmove_s priestess_move_jump_back = Move(priestess_frames_leap<priestess_jump_back>, priestess_pause);
const animmove_s priestess_move_jump_right = Move(priestess_frames_leap<priestess_jump_right>, priestess_pause);
const animmove_s priestess_move_jump_left = Move(priestess_frames_leap<priestess_jump_left>, priestess_pause);
// The one leap that does not end in priestess_pause: its landing goes first to the choice of a
// blow.
const animmove_s priestess_move_jump_pounce = Move(priestess_frames_leap<priestess_pounce>, priestess_pounce_attack);
const animmove_s priestess_move_pounce_attack = Move(priestess_frames_pounce_attack, priestess_pounce_attack);
// The wind-up hands over to the barrage code in the magic file.
const animmove_s priestess_move_attack3_go = Move(priestess_frames_attack3_go, priestess_attack3_loop);
// Nothing happens at the end of this single frame, so leaving the move takes a SetAnim from
// elsewhere.
const animmove_s priestess_move_attack3_loop = Move(priestess_frames_attack3_loop, nullptr);
const animmove_s priestess_move_attack3_end = Move(priestess_frames_attack3_end, priestess_pause);
const animmove_s priestess_move_jump_attack = Move(priestess_frames_jump_attack, priestess_pause);

// The moves by animation id, each saved under its name.
const MoveName priestess_moves[NUM_ANIMS] = {
    {"priestess_move_stand1", &priestess_move_stand1},
    {"priestess_move_attack1_go", &priestess_move_attack1_go},
    {"priestess_move_attack1_loop", &priestess_move_attack1_loop},
    {"priestess_move_attack1_end", &priestess_move_attack1_end},
    {"priestess_move_attack2", &priestess_move_attack2},
    {"priestess_move_backup", &priestess_move_backup},
    {"priestess_move_death", &priestess_move_death},
    {"priestess_move_idle", &priestess_move_idle},
    {"priestess_move_jump", &priestess_move_jump},
    {"priestess_move_pain", &priestess_move_pain},
    {"priestess_move_idle_pose", &priestess_move_idle_pose},
    {"priestess_move_pose_trans", &priestess_move_pose_trans},
    {"priestess_move_shield_go", &priestess_move_shield_go},
    {"priestess_move_shield_end", &priestess_move_shield_end},
    {"priestess_move_dodge_left", &priestess_move_dodge_left},
    {"priestess_move_dodge_right", &priestess_move_dodge_right},
    {"priestess_move_walk", &priestess_move_walk},
    {"priestess_move_jump_forward", &priestess_move_jump_forward},
    {"priestess_move_jump_back", &priestess_move_jump_back},
    {"priestess_move_jump_right", &priestess_move_jump_right},
    {"priestess_move_jump_left", &priestess_move_jump_left},
    {"priestess_move_jump_pounce", &priestess_move_jump_pounce},
    {"priestess_move_pounce_attack", &priestess_move_pounce_attack},
    {"priestess_move_attack3_go", &priestess_move_attack3_go},
    {"priestess_move_attack3_loop", &priestess_move_attack3_loop},
    {"priestess_move_attack3_end", &priestess_move_attack3_end},
    {"priestess_move_jump_attack", &priestess_move_jump_attack},
};

const classfiles_s priestess_files(MODEL, priestess_moves, SoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void priestess_stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_STAND1); }
void priestess_run(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_WALK); }
// Answers with the staff attack at any distance; her spells come only from priestess_pause.
void priestess_missile(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_ATTACK2); }
void priestess_evade(edict_s *self, qmessage_s *) { SetAnim(self, irand(0, 1) ? ANIM_DODGE_RIGHT : ANIM_DODGE_LEFT); }

// She shrugs off blows while she winds up her barrage, casts it or fades.
void priestess_pain(edict_s *self, qmessage_s *msg)
{
    auto [target, attacker, first_hit, damage, location] = M_ReadPain(msg);
    // Breaking off the fade would skip priestess_stop_alpha and leave her half transparent with
    // takedamage at 0.
    if (self->anim_id == ANIM_ATTACK3_GO || self->anim_id == ANIM_ATTACK3_LOOP || self->anim_id == ANIM_SHIELD_GO)
        return;
    // A first hit always hurts. After that the chance grows as she weakens: at 2500 of 2500 the
    // roll up to 2550 rarely beats her health, and at 500 it does so about four times in five.
    // Then one in three of those goes through, so roughly 27 in 100.
    if (!first_hit && !(irand(0, self->health_max + 50) > self->health && irand(0, 2) == 0))
        return;
    PlaySlot(self, irand(0, 1) == 0 ? SND_PAIN2 : SND_PAIN1, CHAN_AUTO);
    SetAnim(self, ANIM_PAIN);
}

void priestess_death(edict_s *self, qmessage_s *)
{
    // Changed before the guard below, so even a repeated death message leaves her with the dead
    // handler.
    self->msgHandler = G_CB(DeadMsgHandler);
    if (self->dead_state == 2)
        return;
    self->dead_state = 2;
    self->takedamage = 0;
    // The zero maximum and fill make priestess_postthink keep showing an empty meter while the
    // death move plays, instead of filling it again.
    MeterFill(self) = self->health = self->health_max = 0;
    M_ShowLifeMeter(self, 0, 0);
    SetAnim(self, ANIM_DEATH);
}

}  // namespace

// The slot is used as an index with no range check, so callers must pass one of the SND_ ids.
void PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation)
{
    gi.sound(self, channel, resources->sounds[slot], 1, attenuation, 0);
}

// A point 30 ahead, 8 to the right and 56 up. The rise is along the world's vertical, not her own
// up vector, so pitch does not tilt it.
void HandPoint(const edict_s *self, vec3_t out)
{
    vec3_t forward, right;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorMA(self->entstate.origin, 30, forward, out);
    VectorMA(out, 8, right, out);
    out[2] += 56;
}

}  // namespace priestess

using namespace priestess;

// Tshe messages she answers.
const msgreceiver_s priestess_receivers[] = {
    {GMSG_STAND, priestess_stand}, {GMSG_RUN, priestess_run},     {GMSG_MISSILE, priestess_missile},
    {GMSG_PAIN, priestess_pain},   {GMSG_DEATH, priestess_death}, {GMSG_EVADE, priestess_evade},
};

// Has to run before the first spawn on a level, since the spawn function takes the model index
// from resources.
void HighPriestessStaticsInit() { resources = M_ClassStatics(CID_HIGHPRIESTESS, priestess_receivers, priestess_files); }

void SP_monster_high_priestess(edict_s *self)
{
    self->class_id = CID_HIGHPRIESTESS;
    // If the common start refuses her, nothing more is set on the entity.
    if (!walkmonster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    M_StartHealth(self, 2500);
    self->yaw_speed = 24;
    VectorCopy(BoxMin, self->box_min);
    VectorCopy(BoxMax, self->box_max);
    // Her box reaches 36 below the origin, so this puts its bottom at the height where the map
    // placed her.
    self->entstate.origin[2] += 36;
    self->mass = 2000;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    self->clip_mask = MASK_PRIESTESS;
    self->materialtype = MAT_INSECT;
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = 0;
    mi.rival_classname = const_cast<char *>("monster_rat");
    self->server_flags |= SVF_BOSS;
    // The returned id is kept because priestess_dead needs it to take the effect away.
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_HP_STAFF, FXF_AT_OWNER | FXF_TO_ALL, self->entstate.origin,
                                                    "bs", 0, G_EntityNumber(self));
    mi.post_think = G_CB(priestess_postthink);
    mi.post_think_time = level.time + 0.1f;
    // Holds back the barrage for her first 15 seconds on the level; until then rolls under 40 can
    // only give a volley or fall through.
    BarrageTime(self) = level.time + 15;
    // Comes last, once her handler, box and timers are in place for the order to act on.
    M_Order(self, GMSG_STAND);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_highpriestess, G_CALLBACK(priestess_idle), G_CALLBACK(priestess_pause),
            G_CALLBACK(priestess_attack1_pause), G_CALLBACK(priestess_strike), G_CALLBACK(priestess_jump_forward),
            G_CALLBACK(priestess_jump_back), G_CALLBACK(priestess_jump_right), G_CALLBACK(priestess_jump_left),
            G_CALLBACK(priestess_pounce), G_CALLBACK(priestess_jump_attack), G_CALLBACK(priestess_pounce_attack),
            G_CALLBACK(priestess_move), G_CALLBACK(priestess_teleport_go), G_CALLBACK(priestess_teleport_self_effects),
            G_CALLBACK(priestess_delta_alpha), G_CALLBACK(blocker_throw), G_CALLBACK(priestess_teleport_move),
            G_CALLBACK(priestess_teleport_return), G_CALLBACK(priestess_teleport_end), G_CALLBACK(priestess_stop_alpha),
            G_CALLBACK(priestess_postthink), G_CALLBACK(priestess_dead), G_CALLBACK(SP_monster_high_priestess));
