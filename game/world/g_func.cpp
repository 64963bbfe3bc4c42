// The mover core: every brush mover is given a destination and an end
// callback, and the core sets its velocity frame by frame so that the pusher
// physics lands it exactly there. Also the sound rule and the set-up the
// movers share, platforms, buttons and area portals. Map keys are trusted
// only after the defaults and range checks below.
#include "g_world.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// Shared set-up

void Mover_StartSound(edict_s *ent)
{
    // Team slaves keep quiet here and in Mover_StopSound, so a team that moves together is heard
    // once, from its master.
    if (ent->entity_flags & FL_TEAMSLAVE)
        return;
    if (ent->mover.start_sound)
        gi.sound(ent, CHAN_MOVER, ent->mover.start_sound, 1, ATTN_IDLE, 0);
    ent->entstate.loop_sound = static_cast<byte>(ent->mover.travel_sound & 0xff);
    ent->entstate.loop_sound_data = 250;  // full volume, attenuation 2
}

void Mover_StopSound(edict_s *ent)
{
    if (ent->entity_flags & FL_TEAMSLAVE)
        return;
    if (ent->mover.stop_sound)
        gi.sound(ent, CHAN_MOVER, ent->mover.stop_sound, 1, ATTN_IDLE, 0);
    ent->entstate.loop_sound = 0;
}

namespace {

// A null member leaves the sound as it was; "" clears it.
struct door_sound_s {
    const char *start, *travel, *stop;
};

// clang-format off
const door_sound_s door_sounds[] = {
    {"", "", ""},
    {"doors/gendoorstart.wav", "", "doors/gendoorstop.wav"},
    {"doors/stonestart.wav", "doors/stoneloop.wav", "doors/stoneend.wav"},
    {"doors/bigcreak.wav", nullptr, nullptr},
    {"doors/stoneloop.wav", "", "doors/stoneend.wav"},
    {"doors/kchunk2.wav", "doors/creak4.wav", "doors/doorclose1.wav"},
    {"doors/kchunk1.wav", "doors/creak2.wav", "doors/doorshut1.wav"},
    {"doors/kchunk7.wav", "doors/stndoor.wav", "doors/thud7.wav"},
    {"doors/kchunk6.wav", "doors/stoneloop.wav", "doors/thud3.wav"},
    {"doors/kchunk3.wav", "doors/metal1.wav", "doors/thud2.wav"},
    {"doors/fastdoor.wav", "", ""},
    {"doors/kchunk5.wav", "", "doors/thud2.wav"},
    {"doors/kchunk5.wav", "objects/creak2a.wav", "doors/thud4.wav"},
    {"doors/elevatorstart.wav", "doors/elevatormove.wav", "doors/elevatorstop.wav"},
    {"doors/kchunk6.wav", "objects/winch2.wav", "objects/cratedown.wav"},
    {"objects/oilpump.wav", "", ""},
    {"objects/slabslide.wav", "", ""},
    {"objects/globebottomstart.wav", nullptr, "objects/globebottomend.wav"},
    {"objects/piston.wav", nullptr, nullptr},
    {"objects/klang.wav", nullptr, nullptr},
    {"objects/submerge.wav", nullptr, nullptr},
    {"objects/bam1.wav", nullptr, nullptr},
};
// clang-format on
constexpr int NUM_DOOR_SOUNDS = static_cast<int>(sizeof(door_sounds) / sizeof(door_sounds[0]));

void SetSound(int &member, const char *name)
{
    if (name)
        member = name[0] ? gi.soundindex(name) : 0;
}

}  // namespace

// A map can pick sets 1 to 21. Anything else falls back to entry 0, whose empty strings zero all
// three members. Set 3 names only a start sound, so travel_sound and stop_sound stay as they
// stood.
void Mover_DoorSounds(edict_s *ent)
{
    // A set the table does not hold is silence, never a read past its end.
    const door_sound_s &s = ent->sounds > 0 && ent->sounds < NUM_DOOR_SOUNDS ? door_sounds[ent->sounds]
                                                                             : door_sounds[0];
    SetSound(ent->mover.start_sound, s.start);
    SetSound(ent->mover.travel_sound, s.travel);
    SetSound(ent->mover.stop_sound, s.stop);
}

// On false the entity has already been freed, so the spawn function has to return at once and not
// touch it again. Inline brush models are named with a leading asterisk, hence the test of the
// first character.
bool Mover_SetBrushModel(edict_s *ent)
{
    if (!ent->model || ent->model[0] != '*') {
        gi.dprintf("%s at %s has no brush model\n", ent->classname, vtos(ent->entstate.origin));
        G_FreeEdict(ent);
        return false;
    }
    gi.setmodel(ent, ent->model);
    for (int i = 0; i < 3; i++)
        ent->entstate.brush_center[i] = ent->box_min[i] + (ent->box_max[i] - ent->box_min[i]) * 0.5f;
    return true;
}

// Takes copies, so it has to run once the key defaults are in and position1 and position2 are
// final. Both angle pairs get the current angles, which suits movers that slide;
// SP_func_door_rotating fills the same fields itself.
void Mover_CopyKeys(edict_s *ent)
{
    moverinfo_s &m = ent->mover;
    m.top_speed = ent->speed;
    m.accel_rate = ent->accel;
    m.decel_rate = ent->decel;
    m.wait_time = ent->wait;
    VectorCopy(m.position1, m.start_origin);
    VectorCopy(ent->entstate.angles, m.start_angles);
    VectorCopy(m.position2, m.end_origin);
    VectorCopy(ent->entstate.angles, m.end_angles);
}

// True means the creature has been dealt with and the mover may carry on, as door_blocked does
// without reversing. Players and bosses give false and are left to the caller's ordinary blocking
// damage.
bool Mover_CrushCreature(edict_s *mover, edict_s *other)
{
    if (!(other->server_flags & SVF_MONSTER) || other->client || (other->server_flags & SVF_BOSS))
        return false;
    T_Damage(other, mover, mover, vec3_origin, other->entstate.origin, vec3_origin, 3000, 1, DMGF_NO_ARMOR, MOD_CRUSH);
    if (other->in_use && other->health > 0)
        BecomeDebris(other);
    return true;
}

// ---------------------------------------------------------------------------
// Linear moves

// Members of a mover team start in the frame of their first member.
static bool StartsNow(const edict_s *ent)
{
    // A mover sets off at once only in its own turn or, for a slave, in its master's. One used by
    // something else, such as a button, gets false, and its start is put off by a frame.
    if (level.current_entity == ent)
        return true;
    return (ent->entity_flags & FL_TEAMSLAVE) && level.current_entity == ent->team_master;
}

// Think is cleared before endfunc runs because the callback may set the next one, as plat_hit_top
// and button_wait do. Clearing it afterwards would leave a platform stuck at the top.
static void Move_Done(edict_s *ent)
{
    VectorClear(ent->velocity);
    ent->think = nullptr;
    if (ent->mover.endfunc)
        ent->mover.endfunc(ent);
}

static void Move_Final(edict_s *ent)
{
    // The last frame covers exactly what is left.
    VectorScale(ent->mover.travel_dir, ent->mover.remaining * 10.0f, ent->velocity);
    ent->think = G_CB(Move_Done);
    ent->think_time = level.time + FRAMETIME;
}

// Constant speed, with top_speed in units per second. Whole frames run at full speed and
// Move_Final takes the rest: 255 units at 100 a second is 25 frames for 250, then one frame at 50
// a second for the last 5.
static void Move_Begin(edict_s *ent)
{
    moverinfo_s &m = ent->mover;
    if (m.remaining <= m.top_speed * FRAMETIME) {
        Move_Final(ent);
        return;
    }
    VectorScale(m.travel_dir, m.top_speed, ent->velocity);
    // Times ten rather than over a tenth: 250 / 100 x 10 is 25 exactly.
    float frames = std::floor(m.remaining / m.top_speed * 10.0f);
    m.remaining -= frames * m.top_speed * FRAMETIME;
    ent->think = G_CB(Move_Final);
    ent->think_time = level.time + frames * FRAMETIME;
}

// Runs every frame of an accelerated move. The distance covered by the frame just ended comes off
// first, and only then is the next speed chosen from what is left. frame_speed is in units per
// frame, so times ten makes it a velocity.
static void Think_AccelMove(edict_s *ent)
{
    moverinfo_s &m = ent->mover;
    // Move_Calc zeroes frame_speed, and that zero marks the first frame, when the plan for the new
    // distance is worked out.
    const bool   first = m.frame_speed == 0;
    m.remaining -= m.frame_speed;
    if (first)
        plat_CalcAcceleratedMove(&m);
    plat_Accelerate(&m);
    if (m.remaining <= m.frame_speed) {
        Move_Final(ent);
        return;
    }
    VectorScale(m.travel_dir, m.frame_speed * 10.0f, ent->velocity);
    ent->think = G_CB(Think_AccelMove);
    ent->think_time = level.time + FRAMETIME;
}

// Measures from wherever the mover is now, so it also turns one back half-way. A pending think is
// replaced, and endfunc runs from Move_Done on arrival.
void Move_Calc(edict_s *ent, const vec3_t dest, thinkcb_t endfunc)
{
    moverinfo_s &m = ent->mover;
    VectorClear(ent->velocity);
    VectorSubtract(dest, ent->entstate.origin, m.travel_dir);
    m.remaining = VectorNormalize(m.travel_dir);
    m.endfunc = endfunc;

    // Three exactly equal rates select constant speed, with top_speed read per second. Any
    // difference selects the accelerated path, which reads all three per frame.
    if (m.top_speed == m.accel_rate && m.top_speed == m.decel_rate) {
        if (StartsNow(ent)) {
            Move_Begin(ent);
        } else {
            ent->think = G_CB(Move_Begin);
            ent->think_time = level.time + FRAMETIME;
        }
        return;
    }
    m.frame_speed = 0;
    ent->think = G_CB(Think_AccelMove);
    ent->think_time = level.time + FRAMETIME;
}

void plat_CalcAcceleratedMove(moverinfo_s *m)
{
    const float a = m->accel_rate, d = m->decel_rate, s = m->top_speed, r = m->remaining;
    m->peak_speed = s;
    if (r < a) {
        m->frame_speed = r;
        return;
    }
    // A rate of zero would never reach speed; the map's keys are defaulted
    // before this, so only a bad map gets here, and it moves in one step.
    if (a <= 0 || d <= 0) {
        m->frame_speed = r;
        return;
    }
    // The sum of the steps while gaining speed: a top speed of 20 at a rate of 5 takes 5 + 10 + 15
    // + 20, and 20 x (20 / 5 + 1) / 2 gives the same 50.
    const float accel_dist = s * (s / a + 1) / 2;
    float       decel_dist = s * (s / d + 1) / 2;
    // Too short to reach full speed, so this solves for the peak at which speeding up and braking
    // together use up the distance. With both rates 5 and 60 units to go, f is 0.4 and the peak is
    // (14 - 2) / 0.8 = 15; each half then takes 5 + 10 + 15 = 30.
    if (r - accel_dist - decel_dist < 0) {
        const float f = (a + d) / (a * d);
        m->peak_speed = (std::sqrt(4 + 8 * r * f) - 2) / (2 * f);
        decel_dist = m->peak_speed * (m->peak_speed / d + 1) / 2;
    }
    m->brake_distance = decel_dist;
}

// Chooses the coming frame's speed by where the mover stands against brake_distance: inside it
// slow down, exactly on it hold, before it cruise or gain speed. A frame that crosses the line
// gets its own speed, and next_frame_speed keeps the partly braked speed for the frame after.
void plat_Accelerate(moverinfo_s *m)
{
    const float a = m->accel_rate, d = m->decel_rate, s = m->top_speed;
    const float old = m->frame_speed;

    if (m->remaining < m->brake_distance) {
        // The speed stored by a crossing frame is used once, then each frame loses d. At d or
        // below the subtraction is skipped, so it cannot bring the mover to a stall short of its
        // goal.
        if (m->next_frame_speed != 0) {
            m->frame_speed = m->next_frame_speed;
            m->next_frame_speed = 0;
        } else if (m->frame_speed > d) {
            m->frame_speed -= d;
        }
        return;
    }
    // Exactly on the line one more frame runs at the present speed, as brake_distance counts a
    // full step at the peak: 20 + 15 + 10 + 5 = 50.
    if (m->remaining == m->brake_distance)
        return;

    // Already at the peak, and a full step would enter the braking zone. With a peak of 20, d of
    // 5, 60 left and brake_distance 50, p1 and p2 are 10 each. This frame keeps 20 and the next
    // runs at 20 - 5 x 10 / 20 = 17.5, as only half a frame counts as braking.
    if (m->frame_speed == m->peak_speed && m->remaining - m->frame_speed < m->brake_distance) {
        const float p1 = m->remaining - m->brake_distance;
        const float p2 = m->peak_speed * (1 - p1 / m->peak_speed);
        const float dist = p1 + p2;
        m->frame_speed = m->peak_speed;
        m->next_frame_speed = m->peak_speed - d * p2 / dist;
        return;
    }
    if (s <= m->frame_speed)
        return;

    m->frame_speed = old + a;
    if (m->frame_speed > s)
        m->frame_speed = s;
    if (m->remaining - m->frame_speed >= m->brake_distance)
        return;

    // The frame crosses into the braking zone.
    const float p1 = m->remaining - m->brake_distance;
    // The stretch before the zone counts at the mean of the old speed and the peak, the rest of
    // the frame at the peak. The frame's speed is the mean of the two, weighted by distance.
    const float p1_speed = (old + m->peak_speed) / 2;
    const float p2 = m->peak_speed * (1 - p1 / p1_speed);
    const float dist = p1 + p2;
    m->frame_speed = p1_speed * p1 / dist + m->peak_speed * p2 / dist;
    m->next_frame_speed = m->peak_speed - d * p2 / dist;
}

// ---------------------------------------------------------------------------
// Angular moves

static const float *AngleDestination(const edict_s *ent)
{
    // The state picks the target, so it must be set before AngleMove_Calc is called, as door_go_up
    // and door_go_down do.
    return ent->mover.state == MOVER_GOING_UP ? ent->mover.end_angles : ent->mover.start_angles;
}

static void AngleMove_Done(edict_s *ent)
{
    VectorClear(ent->angle_velocity);
    ent->think = nullptr;
    if (ent->mover.endfunc)
        ent->mover.endfunc(ent);
}

// Measures again from the angles the mover really has, where Move_Final relies on a stored
// remainder, so drift from the cruise is made up here.
static void AngleMove_Final(edict_s *ent)
{
    vec3_t delta;
    VectorSubtract(AngleDestination(ent), ent->entstate.angles, delta);
    VectorScale(delta, 10.0f, ent->angle_velocity);
    ent->think = G_CB(AngleMove_Done);
    ent->think_time = level.time + FRAMETIME;
}

// Works in degrees and degrees per second. A turn of 90 at 40 takes 2.25 seconds: 22 whole frames
// cover 88 and AngleMove_Final does the last 2. A speed of zero gives no travel time, so the whole
// turn takes one frame.
static void AngleMove_Begin(edict_s *ent)
{
    vec3_t delta;
    VectorSubtract(AngleDestination(ent), ent->entstate.angles, delta);
    const float speed = ent->mover.top_speed;
    const float travel = speed > 0 ? VectorLength(delta) / speed : 0;
    if (travel < FRAMETIME) {
        AngleMove_Final(ent);
        return;
    }
    const float frames = std::floor(travel * 10.0f);
    VectorScale(delta, 1.0f / travel, ent->angle_velocity);
    ent->think = G_CB(AngleMove_Final);
    ent->think_time = level.time + frames * FRAMETIME;
}

void AngleMove_Calc(edict_s *ent, thinkcb_t endfunc)
{
    VectorClear(ent->angle_velocity);
    ent->mover.endfunc = endfunc;
    if (StartsNow(ent)) {
        AngleMove_Begin(ent);
    } else {
        ent->think = G_CB(AngleMove_Begin);
        ent->think_time = level.time + FRAMETIME;
    }
}

void TrainAngleMove_Calc(edict_s *ent, edict_s *corner, const vec3_t dest)
{
    VectorClear(ent->angle_velocity);
    if (!corner)
        return;
    const float *ca = corner->entstate.angles;
    if (ca[0] == 0 && ca[1] == 0 && ca[2] == 0)
        return;
    const vec3_t turn = {ca[1], ca[2], ca[0]};
    vec3_t       d;
    VectorSubtract(dest, ent->entstate.origin, d);
    const float speed = ent->mover.top_speed;
    // The turn is spread over the trip and the wait: 300 units at 100 a second plus a wait of 1 is
    // 4 seconds, so 90 degrees go at 90 x 0.97 / 4, about 21.8 a second. That ends slightly short
    // of the full turn, which end_angles holds.
    const float t = (speed > 0 ? VectorLength(d) / speed : 0) + ent->mover.wait_time;
    const float f = t >= FRAMETIME ? 0.97f / t : 10.0f;
    VectorScale(turn, f, ent->angle_velocity);
    VectorAdd(ent->entstate.angles, turn, ent->mover.end_angles);
}

// ---------------------------------------------------------------------------
// Platforms

void plat_go_down(edict_s *ent);

static void plat_hit_bottom(edict_s *ent)
{
    Mover_StopSound(ent);
    ent->mover.state = MOVER_AT_BOTTOM;
}

static void plat_hit_top(edict_s *ent)
{
    Mover_StopSound(ent);
    ent->mover.state = MOVER_AT_TOP;
    ent->think = G_CB(plat_go_down);
    ent->think_time = level.time + 3;
}

// For a platform start_origin is the top and end_origin the bottom, the reverse of a door or
// button, which goes up to end_origin.
void plat_go_up(edict_s *ent)
{
    Mover_StartSound(ent);
    ent->mover.state = MOVER_GOING_UP;
    Move_Calc(ent, ent->mover.start_origin, G_CB(plat_hit_top));
}

void plat_go_down(edict_s *ent)
{
    Mover_StartSound(ent);
    ent->mover.state = MOVER_GOING_DOWN;
    Move_Calc(ent, ent->mover.end_origin, G_CB(plat_hit_bottom));
}

static void CrushDamage(edict_s *mover, edict_s *victim, int amount)
{
    T_Damage(victim, mover, mover, vec3_origin, victim->entstate.origin, vec3_origin, amount, 1, 0, MOD_CRUSH);
}

// With flag 4 the platform keeps pushing and does ten times dmg, 20 by default. Otherwise it turns
// round, and Move_Calc measures the way back from where it was stopped.
static void plat_blocked(edict_s *self, edict_s *other)
{
    if (self->spawnflags & 4) {
        CrushDamage(self, other, self->dmg * 10);
        return;
    }
    CrushDamage(self, other, self->dmg);
    if (self->mover.state == MOVER_GOING_UP)
        plat_go_down(self);
    else if (self->mover.state == MOVER_GOING_DOWN)
        plat_go_up(self);
}

// Think is also set while the platform waits at the top, so a use during that wait is ignored and
// it leaves at its own time.
static void Use_Plat(edict_s *ent, edict_s *, edict_s *)
{
    if (ent->think)
        return;  // already on its way
    plat_go_down(ent);
}

// Only a living player counts. Nothing happens while the platform moves, nor for a named one
// before its first use, as that rests in the MOVER_GOING_UP state.
static void Touch_Plat_Center(edict_s *trigger, edict_s *other, plane_s *, surface_s *)
{
    if (!other->client || other->health <= 0)
        return;
    edict_s *plat = trigger->enemy;
    if (!plat || !plat->in_use)
        return;
    if (plat->mover.state == MOVER_AT_BOTTOM)
        plat_go_up(plat);
    else if (plat->mover.state == MOVER_AT_TOP)
        plat->think_time = level.time + 1;  // stays up while someone stands on it
}

// Has to run inside the spawn function, while st still holds this platform's keys, and after
// position1 and position2 are set. The trigger stays put, so its box spans the whole travel.
static void plat_spawn_inside_trigger(edict_s *plat)
{
    edict_s *trigger = G_Spawn();
    trigger->classname = const_cast<char *>("plat_trigger");
    trigger->touch = G_CB(Touch_Plat_Center);
    trigger->movetype = PHYSICSTYPE_NONE;
    trigger->solid = SOLID_TRIGGER;
    trigger->enemy = plat;
    trigger->server_flags |= SVF_NOCLIENT;

    const moverinfo_s &m = plat->mover;
    const int          lip = st.lip ? st.lip : 8;
    vec3_t             tmin, tmax;
    // The box starts 25 units in from each side. A platform 50 wide or less would leave nothing,
    // so it gets a strip one unit wide from its middle.
    for (int i = 0; i < 2; i++) {
        tmin[i] = plat->box_min[i] + 25;
        tmax[i] = plat->box_max[i] - 25;
        if (tmax[i] - tmin[i] <= 0) {
            tmin[i] = (plat->box_min[i] + plat->box_max[i]) * 0.5f;
            tmax[i] = tmin[i] + 1;
        }
    }
    tmax[2] = plat->box_max[2] + 8;
    // With the platform's top at 0, 100 units of travel and a lip of 8, the box runs from 8 down
    // to -100. Flag 1 keeps only the lowest 8 units, -100 to -92.
    tmin[2] = tmax[2] - (m.position1[2] - m.position2[2] + lip);
    if (plat->spawnflags & 1)  // low trigger
        tmax[2] = tmin[2] + 8;

    // The box is measured from the platform's top position.
    VectorCopy(m.position1, trigger->entstate.origin);
    VectorCopy(tmin, trigger->box_min);
    VectorCopy(tmax, trigger->box_max);
    gi.linkentity(trigger);
}

void SP_func_plat(edict_s *ent)
{
    VectorClear(ent->entstate.angles);
    ent->solid = SOLID_BSP;
    ent->movetype = PHYSICSTYPE_PUSH;
    ent->clip_mask = CONTENTS_SOLID | CONTENTS_WINDOW | CONTENTS_PLAYER_CLIP | CONTENTS_ENTITY;
    ent->blocked = G_CB(plat_blocked);
    ent->use = G_CB(Use_Plat);

    // Platforms run the accelerated path, whose rates are per frame.
    ent->speed = ent->speed ? ent->speed * 0.1f : 20;
    // Map keys are per second and scaled to a frame, while the defaults are per frame already: an
    // accel key of 50 and no key both give 5.
    ent->accel = ent->accel ? ent->accel * 0.1f : 5;
    ent->decel = ent->decel ? ent->decel * 0.1f : 5;
    if (!ent->dmg)
        ent->dmg = 2;
    const int lip = st.lip ? st.lip : 8;

    if (!Mover_SetBrushModel(ent))
        return;

    moverinfo_s &m = ent->mover;
    VectorCopy(ent->entstate.origin, m.position1);
    VectorCopy(ent->entstate.origin, m.position2);
    if (st.height)
        m.position2[2] -= st.height;
    else
        m.position2[2] -= (ent->box_max[2] - ent->box_min[2]) - lip;

    if (ent->targetname) {
        m.state = MOVER_GOING_UP;  // rests up; its first use sends it down
    } else {
        VectorCopy(m.position2, ent->entstate.origin);
        m.state = MOVER_AT_BOTTOM;
    }

    Mover_CopyKeys(ent);
    Mover_DoorSounds(ent);
    gi.linkentity(ent);
    plat_spawn_inside_trigger(ent);
}

// ---------------------------------------------------------------------------
// Buttons

static void button_done(edict_s *self)
{
    self->mover.state = MOVER_AT_BOTTOM;
    self->entstate.frame = 0;
}

static void button_return(edict_s *self)
{
    self->mover.state = MOVER_GOING_DOWN;
    Move_Calc(self, self->mover.start_origin, G_CB(button_done));
    self->entstate.frame = 0;
    if (self->health_max)
        self->takedamage = 1;
}

// Targets fire when the button is fully in, not when it is pressed. A negative wait sets no think,
// so the button stays in and button_fire turns away every later press.
static void button_wait(edict_s *self)
{
    self->mover.state = MOVER_AT_TOP;
    G_UseTargets(self, self->activator);
    self->entstate.frame = 1;
    if (self->wait >= 0) {
        self->think = G_CB(button_return);
        self->think_time = level.time + self->wait;
    }
}

static void button_fire(edict_s *self)
{
    if (self->mover.state == MOVER_GOING_UP || self->mover.state == MOVER_AT_TOP)
        return;
    self->mover.state = MOVER_GOING_UP;
    if (self->mover.start_sound && !(self->entity_flags & FL_TEAMSLAVE))
        gi.sound(self, CHAN_MOVER, self->mover.start_sound, 1, ATTN_IDLE, 0);
    Move_Calc(self, self->mover.end_origin, G_CB(button_wait));
}

// The activator is stored before button_fire checks the state, so a use while the button is still
// going in replaces the one button_wait passes to the targets.
static void button_use(edict_s *self, edict_s *, edict_s *activator)
{
    self->activator = activator;
    button_fire(self);
}

static void button_touch(edict_s *self, trace_s *trace)
{
    edict_s *other = trace ? trace->ent : nullptr;
    if (!other || !other->client || other->health <= 0)
        return;
    self->activator = other;
    button_fire(self);
}

static void button_killed2(edict_s *self, qmessage_s *)
{
    self->activator = self->enemy;
    button_fire(self);
    self->health = self->health_max;
}

void ButtonStaticsInit() { classStatics[CID_BUTTON].msgReceivers[GMSG_DEATH] = button_killed2; }

void SP_func_button(edict_s *ent)
{
    G_SetMovedir(ent->entstate.angles, ent->move_dir);
    ent->movetype = PHYSICSTYPE_PUSH_OBJECT;
    ent->solid = SOLID_BSP;
    ent->takedamage = 0;
    if (!Mover_SetBrushModel(ent))
        return;
    gi.linkentity(ent);

    static const char *const button_sounds[] = {"doors/basicbutton.wav", "doors/clankybutton.wav",
                                                "doors/steambutton.wav"};
    if (ent->sounds >= 1 && ent->sounds <= 3)
        ent->mover.start_sound = gi.soundindex(button_sounds[ent->sounds - 1]);

    // Zero counts as a missing key, so a wait of 0 becomes 3. With accel and decel following
    // speed, the button takes Move_Calc's constant path.
    if (!ent->speed)
        ent->speed = 40;
    if (!ent->accel)
        ent->accel = ent->speed;
    if (!ent->decel)
        ent->decel = ent->speed;
    if (!ent->wait)
        ent->wait = 3;
    const int lip = st.lip ? st.lip : 4;

    moverinfo_s &m = ent->mover;
    VectorCopy(ent->entstate.origin, m.position1);
    vec3_t size;
    VectorSubtract(ent->box_max, ent->box_min, size);
    // The size along the push direction less the lip; fabs makes -1 count like 1. A button 64 long
    // pushed along x with a lip of 4 travels 60.
    const float travel = std::fabs(ent->move_dir[0]) * size[0] + std::fabs(ent->move_dir[1]) * size[1] +
                         std::fabs(ent->move_dir[2]) * size[2] - lip;
    VectorMA(m.position1, travel, ent->move_dir, m.position2);

    ent->use = G_CB(button_use);
    if (ent->health) {
        ent->health_max = ent->health;
        ent->takedamage = 1;
    }
    if (!ent->targetname || (ent->spawnflags & 1))
        ent->struck_by = G_CB(button_touch);

    Mover_CopyKeys(ent);
    m.state = MOVER_AT_BOTTOM;
    ent->msgHandler = G_CB(DefaultMsgHandler);
}

// ---------------------------------------------------------------------------
// Area portals

static void Use_Areaportal(edict_s *ent, edict_s *, edict_s *)
{
    // Flips between 0 and 1 on each use. Doors set the same portals through door_use_areaportals,
    // which leaves count alone.
    ent->count ^= 1;
    gi.SetAreaPortalState(ent->style, ent->count);
}

void SP_func_areaportal(edict_s *ent)
{
    ent->use = G_CB(Use_Areaportal);
    ent->count = 0;  // closed
}

// A suspended mover stops where it is; resuming uses it again, which sends
// it on from there.
void mover_suspend(edict_s *self, qmessage_s *)
{
    VectorClear(self->velocity);
    VectorClear(self->angle_velocity);
}

void mover_unsuspend(edict_s *self, qmessage_s *)
{
    // There is no user to pass on, so a use handler has to accept null for both;
    // smart_door_side_check answers false to it.
    if (self->use)
        self->use(self, nullptr, nullptr);
    gi.linkentity(self);
}

// Rotating movers turn about z or x when their flags say so, else about y;
// flag 2 turns them the other way.
void G_SetRotationAxis(edict_s *ent, int z_flag, int x_flag)
{
    // move_dir is laid out here like the angles, not like a world direction: slot 0 is pitch, 1
    // yaw and 2 roll. z_flag picks roll and wins over x_flag, which picks pitch; with neither, the
    // mover yaws about the vertical as an ordinary hinged door does.
    VectorClear(ent->move_dir);
    if (ent->spawnflags & z_flag)
        ent->move_dir[2] = 1;
    else if (ent->spawnflags & x_flag)
        ent->move_dir[0] = 1;
    else
        ent->move_dir[1] = 1;
    if (ent->spawnflags & 2)
        VectorNegate(ent->move_dir, ent->move_dir);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_func, G_CALLBACK(Mover_StartSound), G_CALLBACK(Mover_StopSound), G_CALLBACK(Mover_DoorSounds),
            G_CALLBACK(Mover_CopyKeys), G_CALLBACK(Move_Done), G_CALLBACK(Move_Final), G_CALLBACK(Move_Begin),
            G_CALLBACK(Think_AccelMove), G_CALLBACK(Move_Calc), G_CALLBACK(AngleMove_Done), G_CALLBACK(AngleMove_Final),
            G_CALLBACK(AngleMove_Begin), G_CALLBACK(AngleMove_Calc), G_CALLBACK(TrainAngleMove_Calc),
            G_CALLBACK(plat_hit_bottom), G_CALLBACK(plat_hit_top), G_CALLBACK(plat_go_up), G_CALLBACK(CrushDamage),
            G_CALLBACK(plat_blocked), G_CALLBACK(Use_Plat), G_CALLBACK(Touch_Plat_Center),
            G_CALLBACK(plat_spawn_inside_trigger), G_CALLBACK(SP_func_plat), G_CALLBACK(button_done),
            G_CALLBACK(button_return), G_CALLBACK(button_wait), G_CALLBACK(button_fire), G_CALLBACK(button_use),
            G_CALLBACK(button_touch), G_CALLBACK(button_killed2), G_CALLBACK(SP_func_button),
            G_CALLBACK(Use_Areaportal), G_CALLBACK(SP_func_areaportal), G_CALLBACK(mover_suspend),
            G_CALLBACK(mover_unsuspend), G_CALLBACK(G_SetRotationAxis), G_CALLBACK(plat_go_down));
