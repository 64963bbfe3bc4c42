// The harpy: a winged creature that hovers near its enemy, swoops and dives
// at it, dodges shots, circles high up or perches on a ledge, tumbles from
// the sky when a wing is cut, and carries off the head of a weakened victim.
// This file holds its moves, receivers, perching, pain, death and wounds;
// its flight is m_harpy_flight.cpp, the head it carries m_harpy_head.cpp.
#include "m_harpy.h"
#include "game/monster/kinds/m_harpy_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/player_api.h"

#include <cmath>

namespace harpy {

// Set by HarpyStaticsInit. HarpySound and SP_monster_harpy read through it without a null test, so
// the class must be initialised before a harpy spawns or makes a sound.
classresource_s *resources;

// The index goes straight into the sound table without a range check. A new sound on the same
// channel of the same entity cuts off the one before it.
void HarpySound(edict_s *self, int which, chan_t channel)
{
    gi.sound(self, channel, resources->sounds[which], 1, ATTN_NORM, 0);
}

// harpy_blocked asks this to tell a strike from a bump: outside these moves, a collision deals no
// dive damage.
bool Diving(const edict_s *self)
{
    const int a = self->anim_id;
    return a == ANIM_DIVE_GO || a == ANIM_DIVE_LOOP || a == ANIM_DIVE_END || a == ANIM_DIVE_HIT_LOOP;
}

// Only the yaw is worked out, so a difference in height has no effect. M_ChangeYaw turns by a
// limited step, set by yaw_speed, so facing the spot can take several calls.
void TurnToward(edict_s *self, const vec3_t spot)
{
    vec3_t d;
    VectorSubtract(spot, self->entstate.origin, d);
    self->ideal_yaw = vectoyaw(d);
    M_ChangeYaw(self);
}

namespace {

constexpr const char *HARPY_MODEL = "models/monsters/harpy/tris.fm";
// HarpySound picks from these by SND_ index, so the order must match that enum. The last two
// entries reuse the pain sounds.
constexpr const char *HarpySoundNames[NUM_SOUNDS] = {
    "monsters/harpy/flap.wav",  "monsters/harpy/scream.wav", "monsters/harpy/flap_quick.wav",
    "monsters/harpy/dive.wav",  "monsters/harpy/death.wav",  "monsters/harpy/pain1.wav",
    "monsters/harpy/pain2.wav", "monsters/harpy/attack.wav", "misc/fleshbreak.wav",
    "monsters/harpy/pain1.wav", "monsters/harpy/pain2.wav",
};

constexpr int   BEHEAD_HEALTH = 20;   // a victim weaker than this loses its head to a dive
constexpr int   DEBRIS_HEALTH = -39;  // below it the body bursts
constexpr int   CUT_FRAME = 107;
// Seconds, added to level.time when a wing or the chest is cut.
constexpr float TUMBLE_TIME = 2;
constexpr float TUMBLE_GROUND_REACH = 32;  // a tumble ends this near the ground
// One value shared by the tumble, the fall of a killed harpy and the box of the dead body. Change
// it here so that the three stay in step.
constexpr float DEAD_HEIGHT = 12;

// ---------------------------------------------------------------------------
// Sounds of frames

void harpy_flap_noise(edict_s *self) { HarpySound(self, SND_FLAP, CHAN_BODY); }
// Like the flap, these all play on CHAN_BODY, so each replaces the last; the squawks of a perched
// harpy use CHAN_WEAPON and don't interrupt them.
void harpy_flap_fast_noise(edict_s *self) { HarpySound(self, SND_FLAP_FAST, CHAN_BODY); }
void harpy_dive_noise(edict_s *self) { HarpySound(self, SND_DIVE, CHAN_BODY); }
void harpy_death_noise(edict_s *self) { HarpySound(self, SND_DEATH, CHAN_BODY); }
void harpy_pain1_noise(edict_s *self) { HarpySound(self, SND_PAIN1, CHAN_BODY); }
void harpy_pain2_noise(edict_s *self) { HarpySound(self, SND_PAIN2, CHAN_BODY); }

// Does nothing, but most fly and flyback frames name it as their think and the callback list at
// the end registers it, so it can't be removed alone.
void move_harpy_fly(edict_s *) {}

// ---------------------------------------------------------------------------
// Perching

bool Perched(const edict_s *self) { return self->anim_id >= ANIM_PERCH1 && self->anim_id <= ANIM_PERCH9; }

// The ai function of every perch frame. An unseen enemy leaves the pose as it is, a disturbance
// starts the takeoff, and otherwise it may squawk and then picks the pose that faces the enemy.
void harpy_ai_pirch(edict_s *self, float)
{
    vec3_t             dir;
    const perchwatch_t watch = MG_PerchWatch(self, dir);
    if (watch == PERCH_UNSEEN)
        return;
    if (watch == PERCH_DISTURBED) {
        SetAnim(self, ANIM_TAKEOFF);
        return;
    }
    vec3_t right;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    monsterinfo_s &mi = self->monsterinfo;
    // irand includes both ends, so this passes for 10 of 101 values on each frame. While perched,
    // attack_finished serves as the squawk timer and keeps squawks at least five seconds apart.
    if (irand(0, 100) < 10 && level.time > mi.attack_finished) {
        HarpySound(self, irand(0, 1) ? SND_SQUAWK1 : SND_SQUAWK2, CHAN_WEAPON);
        mi.attack_finished = level.time + 5;
    }
    // The head follows the enemy from far right (Perch1) to far left (Perch9).
    const float s = DotProduct(right, dir);
    int         perch = ANIM_PERCH5;
    // The tests run from the outermost band inwards, so their order matters. With s = 0.5 the
    // first two fail and the third gives Perch3; with s = -0.5 the result is Perch7. Between -0.2
    // and 0.2 the middle pose, Perch5, stays.
    if (s > 0.8f)
        perch = ANIM_PERCH1;
    else if (s > 0.6f)
        perch = ANIM_PERCH2;
    else if (s > 0.4f)
        perch = ANIM_PERCH3;
    else if (s > 0.2f)
        perch = ANIM_PERCH4;
    else if (s < -0.8f)
        perch = ANIM_PERCH9;
    else if (s < -0.6f)
        perch = ANIM_PERCH8;
    else if (s < -0.4f)
        perch = ANIM_PERCH7;
    else if (s < -0.2f)
        perch = ANIM_PERCH6;
    // Set on every watched frame, even when the pose is the one already playing.
    SetAnim(self, perch);
}

// ---------------------------------------------------------------------------
// Collisions and the head theft

bool MayBehead(const edict_s *self, const edict_s *victim)
{
    // Players qualify, and so do monsters whose class has a receiver for GMSG_DISMEMBER; other
    // things that take damage get the ordinary dive hit.
    const bool kind = victim->client || ((victim->server_flags & SVF_MONSTER) && ClassReceives(victim, GMSG_DISMEMBER));
    // Health of 19 qualifies and 20 does not. The victim's origin must also be below the harpy's,
    // so a dive that meets it from level or beneath can't take the head.
    return kind && victim->health < BEHEAD_HEALTH && victim->entstate.origin[2] < self->entstate.origin[2];
}

// Reads through client without a test, so call it for players only; harpy_blocked checks
// other->client first.
bool KnockedDown(const edict_s *player) { return player->client->playerinfo.lower_seq == ASEQ_KNOCK_DOWN; }

// Handles both the blocked and the bounced callback. A circling harpy without an enemy just flaps
// on; otherwise a bump turns it back or forward, and a dive into something that takes damage
// either beheads it or hurts it and ends in a flyback.
void harpy_blocked(edict_s *self, trace_s *trace)
{
    if (!self->enemy && (self->spawnflags & SF_CIRCLING)) {
        SetAnim(self, ANIM_CIRCLE_FLAP);
        return;
    }
    // A missing trace leaves other null and returns below, so the later use of trace->plane needs
    // no test of its own.
    edict_s *other = trace ? trace->ent : nullptr;
    if (self->health <= 0 || self->dead_state || !other)
        return;
    if (!other->takedamage || !Diving(self)) {
        vec3_t forward, v;
        AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
        VectorNormalize2(self->velocity, v);
        // The first bump sends it backwards and opens a two second window. If it bumps again
        // within that window while not moving forwards, it has backed into something, so it flies
        // ahead instead. For example, a bump at time 10 sets touch_time to 12; backing into a wall
        // at 11 gives a negative dot product and starts fly1.
        if (level.time <= self->touch_time && DotProduct(forward, v) <= 0) {
            SetAnim(self, ANIM_FLY1);
            return;
        }
        self->touch_time = level.time + 2;  // the next bump
        SetAnim(self, ANIM_FLYBACK1);
        return;
    }
    // Tested before any damage is dealt: a beheading replaces the damage and the flyback below.
    if (MayBehead(self, other)) {
        HarpyBehead(self, other);
        return;
    }
    vec3_t dir;
    // The direction of flight is the direction of the blow, so the victim is pushed along the path
    // of the dive.
    VectorNormalize2(self->velocity, dir);
    const int damage = irand(10, 20);
    // Knockback is twice the damage: a roll of 15 pushes with 30.
    T_Damage(other, self, self, dir, other->entstate.origin, trace->plane.normal, damage, damage * 2, 0, MOD_CREATURE);
    // One chance in six, tested after the damage, so a player killed by this hit isn't knocked
    // down, nor is one who is already down.
    if (other->client && other->health > 0 && irand(0, 5) == 0 && !KnockedDown(other))
        KnockDownPlayer(other);
    SetAnim(self, ANIM_FLYBACK1);
}

// ---------------------------------------------------------------------------
// Falling and death

void harpy_fix_angles(edict_s *self) { MG_LevelOut(self, true); }

// The end function of the die1 move, so both a plain death and a finished tumble arrive here once
// its 15 frames have played.
void harpy_dead(edict_s *self)
{
    MG_FlierDeadBox(self, DEAD_HEIGHT);
    M_EndDeath(self);
}

// It falls until the ground is near or its time runs out, then dies there.
void move_harpy_tumble(edict_s *self)
{
    // False means it is still falling, and the tumble move goes on. The deadline in jump_time is
    // set by harpy_dismember when it starts the tumble.
    if (!MG_Tumble(self, DEAD_HEIGHT, TUMBLE_GROUND_REACH, self->monsterinfo.jump_time))
        return;
    VectorCopy(self->entstate.angles, self->move_dir);
    harpy_death_noise(self);
    // The frames of die1 level the body out with harpy_fix_angles before harpy_dead ends the
    // death.
    SetAnim(self, ANIM_DIE1);
}

// ---------------------------------------------------------------------------
// Wounds

struct hitnode_s {
    // The node is hidden or given the wounded skin, while the mask names all nodes of the thrown
    // piece. Bit n - 1 stands for node n: 0xe0 has bits 5, 6 and 7, which are nodes 6, 7 and 8,
    // the same three that harpy_dismember hides for a left leg.
    int node, mask;
};
// The mesh node and the node mask of each hit location.
constexpr hitnode_s HitNodes[] = {
    {0, 0},      {4, 0x8},  {1, 0x17}, {15, 0x4000}, {14, 0x2000}, {8, 0x80}, {13, 0x1000},
    {11, 0x400}, {6, 0xe0}, {7, 0xc0}, {9, 0x700},   {10, 0x600},  {0, 0},    {0, 0},
};

// Handles a hit on one body location. A severing hit may throw the part off and hide its nodes,
// and losing a wing or the chest also brings a living harpy down. A hit that cuts nothing off may
// leave a wounded skin on the node instead.
void harpy_dismember(edict_s *self, int damage, int location)
{
    // The severing flag is packed into the location, so it is read first and then taken off; left
    // in, it would spoil the range check and the table index.
    const bool severing = location & HL_SEVERING;
    location &= ~HL_SEVERING;
    if (location < 0 || location > hl_WingedPoints)
        return;
    // The head itself isn't cut here: the hit moves to a random location from the upper left arm
    // to the upper right arm, both included.
    if (location == hl_Head)
        location = irand(hl_ArmUpperLeft, hl_ArmUpperRight);
    // Indexed directly by location, so the rows of HitNodes must follow the order of the hl_
    // values.
    const hitnode_s &hit = HitNodes[location];

    // Which locations can be cut, the node each tests and how often it goes.
    int tested = -1, chance = 0;
    // A location not listed keeps tested at -1 and can't be cut off.
    switch (location) {
    case hl_TorsoFront:
        tested = 1, chance = 2;
        break;
    case hl_ArmUpperLeft:
        tested = 14, chance = 6;
        break;
    case hl_ArmUpperRight:
        tested = 13, chance = 6;
        break;
    // Both halves of a leg test the same node, so once the leg has gone a hit on either half can't
    // throw it a second time.
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
        tested = 6, chance = 4;
        break;
    case hl_LegUpperRight:
    case hl_LegLowerRight:
        tested = 9, chance = 4;
        break;
    default:
        break;
    }
    // irand(0, 10) has 11 outcomes and the test includes chance itself: 2 gives 3 in 11 for the
    // chest, 6 gives 7 in 11 for a wing and 4 gives 5 in 11 for a leg. The node must still be
    // shown, so a part is thrown once.
    if (severing && tested >= 0 && M_NodeShown(self, tested) && irand(0, 10) <= chance) {
        const vec3_t up = {0, 0, 10};
        ThrowBodyPart(self, up, hit.mask, damage, CUT_FRAME);
        switch (location) {
        case hl_TorsoFront:
            M_HideNode(self, 1), M_HideNode(self, 2), M_HideNode(self, 3);
            break;
        case hl_LegUpperLeft:
        case hl_LegLowerLeft:
            M_HideNode(self, 6), M_HideNode(self, 7), M_HideNode(self, 8);
            break;
        case hl_LegUpperRight:
        case hl_LegLowerRight:
            M_HideNode(self, 9), M_HideNode(self, 10), M_HideNode(self, 11);
            break;
        // Only the two upper arms get here, as the other locations that can be cut have cases
        // above.
        default:
            M_HideNode(self, hit.node);
            break;
        }
        if (location == hl_TorsoFront || location == hl_ArmUpperLeft || location == hl_ArmUpperRight) {
            // Without a wing or its chest it falls from the sky.
            self->monsterinfo.jump_time = level.time + TUMBLE_TIME;
            // A harpy already dead only loses the part. A living one is marked dead here, without
            // passing through harpy_die: health of -1 is still above DEBRIS_HEALTH, so the body
            // stays whole and tumbles.
            if (self->health > 0) {
                self->health = -1;
                harpy_death_noise(self);
                SetAnim(self, ANIM_TUMBLE);
                // From now on messages go to the handler for the dead instead of the default one
                // set at spawn.
                self->msgHandler = G_CB(DeadMsgHandler);
            }
        }
        return;
    }
    meshnode_s &n = self->entstate.mesh_nodes[hit.node];
    // One chance in 11. The flag shows that the node already has its own skin, so a wounded node
    // isn't marked again.
    if (irand(0, 10) < 1 && !(n.flags & MESH_NODE_OWN_SKIN)) {
        n.flags |= MESH_NODE_OWN_SKIN;
        // The wounded skin is the one after the body's: with skinnum 0, as set at spawn, the node
        // gets skin 1.
        n.skin = self->entstate.skinnum + 1;
    }
}

// ---------------------------------------------------------------------------
// Moves: model frame numbers, with what each frame does

constexpr animframe_s Fly(int frame, float f, float r, float u, think_t think)
{
    return FM(frame, harpy_ai_fly, f, r, u, nullptr, 0, think);
}
constexpr animframe_s Hover(int frame, float v, think_t think = nullptr) { return F(frame, harpy_ai_hover, v, think); }
constexpr animframe_s Circle(int frame, float speed, think_t think = nullptr)
{
    return F(frame, harpy_ai_circle, speed, think);
}
constexpr animframe_s Perch(int frame) { return F(frame, harpy_ai_pirch); }

// Levelling runs on every frame, so a body that died tilted is straightened while the move plays.
constexpr auto    harpy_frames_die1 = FrameRun<15>(F(0, nullptr, 0, harpy_fix_angles));
// The flap sounds on the first frame, once per beat of 12 frames.
const animframe_s harpy_frames_fly1[] = {
    Fly(51, 64, 0, 0, harpy_flap_noise), Fly(52, 64, 0, 0, move_harpy_fly),  Fly(53, 72, 0, 0, move_harpy_fly),
    Fly(54, 128, 0, 0, move_harpy_fly),  Fly(55, 114, 0, 0, move_harpy_fly), Fly(56, 108, 0, 0, move_harpy_fly),
    Fly(57, 84, 0, 0, move_harpy_fly),   Fly(58, 72, 0, 0, move_harpy_fly),  Fly(59, 64, 0, 0, move_harpy_fly),
    Fly(60, 52, 0, 0, move_harpy_fly),   Fly(61, 48, 0, 0, move_harpy_fly),  Fly(62, 52, 0, 0, move_harpy_fly),
};
const animframe_s harpy_frames_flyback1[] = {
    Fly(45, -32, 0, 16, harpy_flap_fast_noise), Fly(46, -64, 0, 64, move_harpy_fly),
    Fly(47, -52, 0, 54, move_harpy_fly),        Fly(48, -48, 0, 48, move_harpy_fly),
    Fly(49, -42, 0, 32, move_harpy_fly),        Fly(50, -36, 0, 24, move_harpy_fly),
};
// The hover values add up to zero: 2 + 1 - 1 - 2 - 2 - 1 + 1 + 2. Hoverscream runs the same eight
// values twice, so keep the balance when changing one. Frame 95 looks for shots to dodge, once per
// cycle.
const animframe_s harpy_frames_hover1[] = {
    Hover(91, 2, harpy_flap_noise),   Hover(92, 1),  Hover(93, -1), Hover(94, -2),
    Hover(95, -2, harpy_check_dodge), Hover(96, -1), Hover(97, 1),  Hover(98, 2),
};
const animframe_s harpy_frames_hoverscream[] = {
    Hover(75, 2, harpy_flap_noise),
    Hover(76, 1),
    Hover(77, -1),
    Hover(78, -2),
    Hover(79, -2),
    Hover(80, -1),
    Hover(81, 1),
    Hover(82, 2),
    Hover(83, 2),
    Hover(84, 1),
    Hover(85, -1),
    Hover(86, -2),
    Hover(87, -2),
    Hover(88, -1),
    Hover(89, 1),
    Hover(90, 2),
};
// The first four frames are the windup, with the dive sound on the first; move_harpy_dive is
// called from the fifth.
const animframe_s harpy_frames_dive_go[] = {
    F(15, nullptr, 0, harpy_dive_noise), F(16), F(17), F(18), F(19, nullptr, 0, move_harpy_dive),
    F(20, nullptr, 0, move_harpy_dive),
};
constexpr auto    harpy_frames_dive_loop = FrameRun<6>(F(21, nullptr, 0, move_harpy_dive));
// The hit is made on the fourth frame, 36; the rest plays out before harpy_flyback.
const animframe_s harpy_frames_dive_end[] = {
    F(33), F(34), F(35), F(36, nullptr, 0, harpy_hit), F(37), F(38), F(39), F(40), F(41), F(42), F(43),
};
constexpr auto    harpy_frames_pain1 = FrameRun<8>(F(99, nullptr, 0, move_harpy_hover));
constexpr auto    harpy_frames_glide = FrameRun<12>(FM(63, harpy_ai_glide, 64, 0, 0));
constexpr auto    harpy_frames_dive_trans = FrameRun<5>(F(27, nullptr, 0, move_harpy_dive_end));
const animframe_s harpy_frames_dive_hit_loop[] = {F(32, nullptr, 0, move_harpy_dive_end)};
// Borrows the model frames of hover1, starting at 91; move_harpy_tumble on each frame does the
// falling.
constexpr auto    harpy_frames_tumble = FrameRun<8>(F(91, nullptr, 0, move_harpy_tumble));
// The nine perch runs start ten frames apart and are ten frames long, so they don't overlap. Each
// pose holds its run while harpy_ai_pirch watches.
constexpr auto    harpy_frames_pirch1_idle = FrameRun<10>(Perch(108));
constexpr auto    harpy_frames_pirch2_idle = FrameRun<10>(Perch(118));
constexpr auto    harpy_frames_pirch3_idle = FrameRun<10>(Perch(128));
constexpr auto    harpy_frames_pirch4_idle = FrameRun<10>(Perch(138));
constexpr auto    harpy_frames_pirch5_idle = FrameRun<10>(Perch(148));
constexpr auto    harpy_frames_pirch6_idle = FrameRun<10>(Perch(158));
constexpr auto    harpy_frames_pirch7_idle = FrameRun<10>(Perch(168));
constexpr auto    harpy_frames_pirch8_idle = FrameRun<10>(Perch(178));
constexpr auto    harpy_frames_pirch9_idle = FrameRun<10>(Perch(188));
// Uses every second model frame, so it plays at double pace. The first three frames have no ai
// function; flight starts with the flap on the fourth.
const animframe_s harpy_frames_takeoff[] = {
    F(198),
    F(200),
    F(202),
    Fly(204, -32, 0, 16, harpy_flap_fast_noise),
    Fly(206, -48, 0, 32, nullptr),
    Fly(208, -32, 0, 32, nullptr),
    Fly(210, -64, 0, 32, nullptr),
    Fly(212, -32, 0, 32, nullptr),
};
constexpr auto    harpy_frames_circle = FrameRun<12>(Circle(63, 32));
// Starts and ends at speed 32, the speed of the gliding circle, so changing between the two brings
// no jump in speed.
const animframe_s harpy_frames_circle_flap[] = {
    Circle(51, 32, harpy_flap_noise),
    Circle(52, 48),
    Circle(53, 64),
    Circle(54, 64),
    Circle(55, 56),
    Circle(56, 56),
    Circle(57, 50),
    Circle(58, 50),
    Circle(59, 44),
    Circle(60, 40),
    Circle(61, 36),
    Circle(62, 32),
};

const animmove_s harpy_move_die1 = Move(harpy_frames_die1, harpy_dead);
const animmove_s harpy_move_fly1 = Move(harpy_frames_fly1, harpy_pause);
const animmove_s harpy_move_flyback1 = Move(harpy_frames_flyback1, harpy_pause);
const animmove_s harpy_move_hover1 = Move(harpy_frames_hover1, move_harpy_hover);
const animmove_s harpy_move_hoverscream = Move(harpy_frames_hoverscream, move_harpy_hover);
const animmove_s harpy_move_dive_go = Move(harpy_frames_dive_go, harpy_dive_loop);
// Without an end function a move starts over, so this loop, like the other moves with nullptr
// here, lasts until something sets another animation.
const animmove_s harpy_move_dive_loop = Move(harpy_frames_dive_loop, nullptr);
const animmove_s harpy_move_dive_end = Move(harpy_frames_dive_end, harpy_flyback);
const animmove_s harpy_move_pain1 = Move(harpy_frames_pain1, harpy_pause);
const animmove_s harpy_move_glide = Move(harpy_frames_glide, nullptr);
const animmove_s harpy_move_dive_trans = Move(harpy_frames_dive_trans, harpy_hit_loop);
const animmove_s harpy_move_dive_hit_loop = Move(harpy_frames_dive_hit_loop, nullptr);
const animmove_s harpy_move_tumble = Move(harpy_frames_tumble, nullptr);
const animmove_s harpy_move_pirch1_idle = Move(harpy_frames_pirch1_idle, nullptr);
const animmove_s harpy_move_pirch2_idle = Move(harpy_frames_pirch2_idle, nullptr);
const animmove_s harpy_move_pirch3_idle = Move(harpy_frames_pirch3_idle, nullptr);
const animmove_s harpy_move_pirch4_idle = Move(harpy_frames_pirch4_idle, nullptr);
const animmove_s harpy_move_pirch5_idle = Move(harpy_frames_pirch5_idle, nullptr);
const animmove_s harpy_move_pirch6_idle = Move(harpy_frames_pirch6_idle, nullptr);
const animmove_s harpy_move_pirch7_idle = Move(harpy_frames_pirch7_idle, nullptr);
const animmove_s harpy_move_pirch8_idle = Move(harpy_frames_pirch8_idle, nullptr);
const animmove_s harpy_move_pirch9_idle = Move(harpy_frames_pirch9_idle, nullptr);
const animmove_s harpy_move_takeoff = Move(harpy_frames_takeoff, harpy_pause);
const animmove_s harpy_move_circle = Move(harpy_frames_circle, harpy_pause);
const animmove_s harpy_move_circle_flap = Move(harpy_frames_circle_flap, harpy_pause);

// SetAnim takes an ANIM_ number, so the order must match that enum. The nine perch moves must also
// stay together and in order, because Perched and harpy_evade compare ranges of these numbers.
const MoveName harpy_moves[NUM_ANIMS] = {
    {"harpy_move_die1", &harpy_move_die1},
    {"harpy_move_fly1", &harpy_move_fly1},
    {"harpy_move_flyback1", &harpy_move_flyback1},
    {"harpy_move_hover1", &harpy_move_hover1},
    {"harpy_move_hoverscream", &harpy_move_hoverscream},
    {"harpy_move_dive_go", &harpy_move_dive_go},
    {"harpy_move_dive_loop", &harpy_move_dive_loop},
    {"harpy_move_dive_end", &harpy_move_dive_end},
    {"harpy_move_pain1", &harpy_move_pain1},
    {"harpy_move_glide", &harpy_move_glide},
    {"harpy_move_dive_trans", &harpy_move_dive_trans},
    {"harpy_move_dive_hit_loop", &harpy_move_dive_hit_loop},
    {"harpy_move_tumble", &harpy_move_tumble},
    {"harpy_move_pirch1_idle", &harpy_move_pirch1_idle},
    {"harpy_move_pirch2_idle", &harpy_move_pirch2_idle},
    {"harpy_move_pirch3_idle", &harpy_move_pirch3_idle},
    {"harpy_move_pirch4_idle", &harpy_move_pirch4_idle},
    {"harpy_move_pirch5_idle", &harpy_move_pirch5_idle},
    {"harpy_move_pirch6_idle", &harpy_move_pirch6_idle},
    {"harpy_move_pirch7_idle", &harpy_move_pirch7_idle},
    {"harpy_move_pirch8_idle", &harpy_move_pirch8_idle},
    {"harpy_move_pirch9_idle", &harpy_move_pirch9_idle},
    {"harpy_move_takeoff", &harpy_move_takeoff},
    {"harpy_move_circle", &harpy_move_circle},
    {"harpy_move_circle_flap", &harpy_move_circle_flap},
};
const classfiles_s harpy_files(HARPY_MODEL, harpy_moves, HarpySoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void harpy_stand(edict_s *self, qmessage_s *)
{
    // A perched or circling harpy keeps the move it was given at spawn when told to stand, run or
    // fly.
    if (self->spawnflags & (SF_PERCHED | SF_CIRCLING))
        return;
    // Three times in ten it screams while hovering.
    if (irand(0, 9) < 3) {
        HarpySound(self, SND_SCREAM, CHAN_BODY);
        SetAnim(self, ANIM_HOVERSCREAM);
    } else {
        SetAnim(self, ANIM_HOVER1);
    }
}

// Running and flying are answered just like standing; the flight itself comes from the ai
// functions of the frames.
void harpy_hover(edict_s *self, qmessage_s *msg) { harpy_stand(self, msg); }

// Starts in the middle pose, which harpy_ai_pirch then corrects as it watches the enemy.
void harpy_perch(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_PERCH5); }

void harpy_evade(edict_s *self, qmessage_s *)
{
    // Outside these poses the message is ignored; in the air, the hover move calls
    // harpy_check_dodge from one of its frames instead.
    if (self->anim_id < ANIM_PERCH2 || self->anim_id > ANIM_PERCH8)
        return;
    self->box_min[2] -= 4;
    SetAnim(self, ANIM_TAKEOFF);
}

void harpy_pain(edict_s *self, qmessage_s *msg)
{
    // MG_FlierPain is told whether the harpy is perched and which move takes it off. When it
    // returns false there is no pain sound and no flinch.
    if (!MG_FlierPain(self, msg, Perched(self), ANIM_TAKEOFF, false))
        return;
    if (irand(0, 1) == 0)
        harpy_pain2_noise(self);
    else
        harpy_pain1_noise(self);
    SetAnim(self, ANIM_PAIN1);
}

void harpy_die(edict_s *self, qmessage_s *)
{
    // False means the body bursts instead of falling, so no death move is set.
    if (!MG_FallDead(self, DEAD_HEIGHT, DEBRIS_HEALTH)) {
        HarpySound(self, SND_GIB, CHAN_BODY);
        BecomeDebris(self);
        // BecomeDebris changes the entity, so it is linked again for the engine to see its new
        // state.
        gi.linkentity(self);
        return;
    }
    // A body that isn't held loses, half the time, the no-impact flag it was given at spawn.
    if (!(self->monsterinfo.aiflags & AIF_HELD) && irand(0, 1))
        self->server_flags &= ~SVF_NO_IMPACT;
    SetAnim(self, ANIM_DIE1);
}

void harpy_dead_pain(edict_s *self, qmessage_s *msg)
{
    // Health of -39 keeps the body and -40 bursts it.
    if (self->health < DEBRIS_HEALTH) {
        BecomeDebris(self);
        // Stops the frames of the death move from running on what is now debris.
        self->think = nullptr;
        gi.linkentity(self);
        return;
    }
    // An empty format means the message carries no arguments to parse. With arguments, a corpse
    // goes through the same parser as a GMSG_DISMEMBER message.
    if (msg && msg->format[0])
        MG_parse_dismember_msg(self, msg);
}

const msgreceiver_s harpy_receivers[] = {
    {GMSG_STAND, harpy_stand},
    {GMSG_RUN, harpy_hover},
    {GMSG_WATCH, harpy_perch},
    {GMSG_PAIN, harpy_pain},
    {GMSG_DEATH, harpy_die},
    {GMSG_FLY, harpy_hover},
    {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_EVADE, harpy_evade},
    {GMSG_DEATH_PAIN, harpy_dead_pain},
};

}  // namespace
}  // namespace harpy

using namespace harpy;

void HarpyStaticsInit() { harpy::resources = M_ClassStatics(CID_HARPY, harpy_receivers, harpy_files); }

void SP_monster_harpy(edict_s *self)
{
    // On failure nothing below is set up, so the rest may count on a successful start.
    if (!flymonster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_HARPY;
    mi.dismember = G_CB(harpy_dismember);
    M_StartHealth(self, 60);
    self->yaw_speed = 14;
    // With no pull from gravity, its height is left to the flight code.
    self->gravity_scale = 0;
    self->mass = 100;
    self->movetype = PHYSICSTYPE_FLY;
    self->entity_flags |= FL_FLY;
    self->solid = SOLID_BBOX;
    self->clip_mask = MASK_MONSTERSOLID;
    VectorCopy(STDMinsForClass[CID_HARPY], self->box_min);
    VectorCopy(STDMaxsForClass[CID_HARPY], self->box_max);
    self->server_flags |= SVF_NO_IMPACT | SVF_NO_IMPACT_DAMAGE;
    self->materialtype = MAT_FLESH;
    // The cast keeps only the low eight bits, so the model index must not exceed 255.
    self->entstate.modelindex = static_cast<byte>(harpy::resources->modelindex);
    self->entstate.skinnum = 0;
    self->isBlocked = self->bounced = G_CB(harpy_blocked);
    // A scale that is already set is kept; otherwise each harpy gets its own size between 1.25 and
    // 1.75.
    if (self->entstate.scale == 0)
        self->entstate.scale = mi.base_scale = flrand(1.25f, 1.75f);
    // The cast only satisfies the type of the field; the string is a literal and must not be
    // written to.
    mi.rival_classname = const_cast<char *>("monster_rat");
    mi.aiflags |= AIF_NOALERT;
    // If both flags are set, perching wins.
    if (self->spawnflags & SF_PERCHED) {
        self->entstate.origin[2] += 4;
        SetAnim(self, ANIM_PERCH5);
    } else if (self->spawnflags & SF_CIRCLING) {
        SetAnim(self, ANIM_CIRCLE);
    } else {
        // harpy_stand picks the hover move when the message is handled. It ignores perched and
        // circling harpies, which is why the branches above set their animation directly.
        QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
    }
    // Its optional feathers and crests.
    const struct {
        int node, in, of;  // hidden with chance `in` in `of`
    } optional[] = {{2, 1, 2}, {3, 1, 2}, {4, 1, 2}, {5, 4, 5}, {12, 2, 3}};
    // The roll runs from 0 to of - 1: node 5 is hidden for 0 to 3 out of 0 to 4, four times in
    // five, and node 12 for 0 or 1 out of 0 to 2.
    for (const auto &o : optional)
        if (irand(0, o.of - 1) < o.in)
            self->entstate.mesh_nodes[o.node].flags |= MESH_NODE_HIDDEN;
    // Comes last, as linking must see the final origin, box and solidity.
    gi.linkentity(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_harpy, G_CALLBACK(harpy_flap_noise), G_CALLBACK(harpy_flap_fast_noise), G_CALLBACK(harpy_dive_noise),
            G_CALLBACK(harpy_death_noise), G_CALLBACK(harpy_pain1_noise), G_CALLBACK(harpy_pain2_noise),
            G_CALLBACK(move_harpy_fly), G_CALLBACK(harpy_ai_pirch), G_CALLBACK(harpy_blocked),
            G_CALLBACK(harpy_fix_angles), G_CALLBACK(harpy_dead), G_CALLBACK(move_harpy_tumble),
            G_CALLBACK(harpy_dismember), G_CALLBACK(harpy_stand), G_CALLBACK(harpy_hover), G_CALLBACK(harpy_perch),
            G_CALLBACK(harpy_evade), G_CALLBACK(harpy_pain), G_CALLBACK(harpy_die), G_CALLBACK(harpy_dead_pain),
            G_CALLBACK(SP_monster_harpy));
