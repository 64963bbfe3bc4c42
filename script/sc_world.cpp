// The statements that act on the level: moving and turning entities over
// whole tenths of a second, uses, triggers, the cinematic freeze, printing,
// sounds, scene animations and the player's view. Every operand is a popped
// value owned here; only a signal value passes on to its signaler.
#include "sc_local.h"
#include "game/framework/g_cinematic.h"
#include "game/monster/m_character.h"
#include "game/world/g_world.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int NUM_ANIM_TYPES = 108;
constexpr int MAX_CINEMATIC_SOUNDS = 255;

// Animation number i of the animate statement posts scene message 44 + i;
// past the 64 scene messages nothing is posted (message 0).
constexpr std::array<int, NUM_ANIM_TYPES> MakeAnimTypes()
{
    std::array<int, NUM_ANIM_TYPES> t{};
    // Only the first 64 entries are filled; the initializer leaves 64 to 107 at 0.
    for (int i = 0; i < 64; i++)
        t[i] = GMSG_SCRIPT_FIRST + i;
    return t;
}
constexpr std::array<int, NUM_ANIM_TYPES> msg_animtype = MakeAnimTypes();

// Remembers where a sound was started during the freeze, so that HandleFeature can silence it if
// the scene is skipped. The entity is not owned and may be null.
struct CinematicSound_s {
    edict_s *ent;
    chan_t   channel;
};
CinematicSound_s CinematicSound[MAX_CINEMATIC_SOUNDS];
// Number of entries in use. It goes back to 0 when a freeze begins, and the list is shared by all
// scripts.
int              CinematicSound_cnt;

// True only while a frozen scene is being skipped. Handlers ask this after popping their operands,
// because leaving earlier would shift the stack for the next statement.
bool Skipping() { return gi.cvar_variablevalue("sv_jumpcinematic") && gi.cvar_variablevalue("sv_cinematicfreeze"); }

float Distance(const vec3_t a, const vec3_t b)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    return VectorLength(d);
}

}  // namespace

// The three timing flags every move and rotation share: bit 0 a duration,
// bit 1 a speed, bit 2 a signal value, bit 3 an absolute destination.
struct CScript::Timing {
    // An operand that was not given stays null, and the handlers test these pointers to see which
    // timing they have.
    VarPtr signal, speed, duration, vec, ent;
    int    flags = 0;
};

// Operands come off in the reverse of the order they were pushed: the entity went on first and the
// signal last. The pops must keep this order, and each set flag must take exactly one value.
void CScript::PopTiming(Timing &t, const char *what)
{
    t.flags = ReadByte();
    if (t.flags & 4)
        t.signal = Pop(what);
    if (t.flags & 2)
        t.speed = Pop(what);
    if (t.flags & 1)
        t.duration = Pop(what);
    t.vec = Pop(what);
    t.ent = Pop(what);
}

// ---------------------------------------------------------------------------
// Moving and turning

void CScript::HandleMove()
{
    Timing t;
    PopTiming(t, "Move");
    vec3_t v;
    t.vec->GetVectorValue(v);
    edict_s *e = t.ent->GetEdictValue();
    if (!e)
        return;
    // With neither speed nor duration the vector is an offset applied at once. No event is posted,
    // and an entity on the chain shifts by the same amount.
    if (!t.speed && !t.duration) {
        VectorAdd(e->entstate.origin, v, e->entstate.origin);
        if (e->chain)
            VectorAdd(e->chain->entstate.origin, v, e->chain->entstate.origin);
        gi.linkentity(e);
        return;
    }
    vec3_t dest;
    if (t.flags & 8)
        VectorCopy(v, dest);
    else
        VectorAdd(e->entstate.origin, v, dest);
    // Measured to the requested destination, before a speed and duration given together replace
    // it.
    float dist = Distance(dest, e->entstate.origin);
    float rate;
    // With both given, the vector supplies only the direction, and speed times duration sets how
    // far to go. An offset of (300, 0, 0) at speed 100 for 2 seconds ends 200 units along x.
    if (t.speed && t.duration) {
        rate = t.speed->GetFloatValue();
        vec3_t dir;
        VectorSubtract(dest, e->entstate.origin, dir);
        VectorNormalize(dir);
        VectorMA(e->entstate.origin, rate * t.duration->GetFloatValue(), dir, dest);
    } else if (t.speed) {
        rate = t.speed->GetFloatValue();
    } else {
        // 300 units in 2 seconds gives a speed of 150. A duration of 0 makes the speed infinite,
        // which Tenths turns into a single tenth.
        rate = dist / t.duration->GetFloatValue();
    }
    e->mover.accel_rate = e->mover.top_speed = e->mover.decel_rate = rate;

    if (debug_flags_ & DEBUG_MOVE) {
        StartDebug();
        DebugLine("   Moving Entity %d\n", t.ent->GetIntValue());
        DebugLine("      From (%7.3f, %7.3f, %7.3f)\n", e->entstate.origin[0], e->entstate.origin[1],
                  e->entstate.origin[2]);
        DebugLine("      To   (%7.3f, %7.3f, %7.3f)\n", dest[0], dest[1], dest[2]);
        EndDebug();
    }
    // The signal's ownership passes to the signaler, so t.signal is empty from here on. It is
    // registered before Move posts the event that ends the movement.
    if (t.signal)
        AddSignaler(e, std::move(t.signal), SIGNAL_MOVE);
    Move(e, dest);
}

// Tenths of a second a distance takes at a speed: whole tenths plus one.
// A speed of 0 (or one that is no number) over a distance would never
// arrive, so such a move takes no time at all.
static int Tenths(float dist, float speed)
{
    // Written as negated tests so that NaN, which fails every comparison, also returns 0.
    if (!(dist > 0))
        return 0;
    if (!(speed > 0))
        return 0;
    // 100 units at speed 100 give 10 + 1 = 11 tenths, so a move takes slightly longer than its
    // speed suggests.
    double t = std::floor(dist / speed * 10.0) + 1;
    // A tiny speed can give a value too large for int, even infinity, so it is capped before the
    // cast.
    return t > 1e8 ? 100000000 : static_cast<int>(t);
}

void CScript::Move(edict_s *ent, const float *dest)
{
    VectorCopy(dest, ent->mover.end_origin);
    VectorSubtract(dest, ent->entstate.origin, ent->mover.travel_dir);
    // Normalizes travel_dir in place and returns its former length, giving direction and distance
    // in one step.
    float dist = VectorNormalize(ent->mover.travel_dir);
    ent->mover.remaining = dist;
    int tenths = Tenths(dist, ent->mover.top_speed);
    // The speed is recomputed so that the whole number of tenths covers the distance exactly: 100
    // units in 11 tenths is about 90.9 units a second, not 100.
    if (tenths > 0)
        VectorScale(ent->mover.travel_dir, dist / tenths * 10, ent->velocity);
    else
        VectorClear(ent->velocity);
    // Posted even when no time is needed, so an instant move also finishes through the event
    // queue.
    AddEvent(new MoveDoneEvent(level.time + tenths * 0.1f, ent));
}

void CScript::Move_Done(edict_s *ent)
{
    VectorClear(ent->velocity);
    // Sets the exact destination, removing any error left by moving in steps. For a move of no
    // time, this is what puts the entity there at all.
    VectorCopy(ent->mover.end_origin, ent->entstate.origin);
    gi.linkentity(ent);
}

void CScript::HandleRotate()
{
    Timing t;
    PopTiming(t, "Rotate");
    vec3_t v;
    t.vec->GetVectorValue(v);
    edict_s *e = t.ent->GetEdictValue();
    if (!e)
        return;
    // As with HandleMove, no timing means an offset applied at once, and the chained entity turns
    // along.
    if (!t.speed && !t.duration) {
        VectorAdd(e->entstate.angles, v, e->entstate.angles);
        if (e->chain)
            VectorAdd(e->chain->entstate.angles, v, e->chain->entstate.angles);
        return;
    }
    vec3_t dest;
    if (t.flags & 8)
        VectorCopy(v, dest);
    else
        VectorAdd(e->entstate.angles, v, dest);
    // The three angles are treated as a vector, so a turn of (0, 90, 0) has length 90 and over 3
    // seconds gives 30 degrees a second.
    float dist = Distance(e->entstate.angles, dest);
    if (t.speed && t.duration) {
        e->mover.top_speed = t.speed->GetFloatValue();
        vec3_t dir;
        VectorSubtract(dest, e->entstate.angles, dir);
        VectorNormalize(dir);
        VectorMA(e->entstate.angles, e->mover.top_speed * t.duration->GetFloatValue(), dir, dest);
    } else if (t.speed) {
        e->mover.top_speed = t.speed->GetFloatValue();
    } else {
        e->mover.top_speed = dist / t.duration->GetFloatValue();
    }
    // Rotate takes its target from start_angles, so the destination must be stored there before
    // the call.
    VectorCopy(dest, e->mover.start_angles);
    VectorCopy(dest, e->mover.end_angles);

    if (debug_flags_ & DEBUG_ROTATE) {
        StartDebug();
        DebugLine("   Rotating Entity %d\n", t.ent->GetIntValue());
        DebugLine("      From (%7.3f, %7.3f, %7.3f)\n", e->entstate.angles[0], e->entstate.angles[1],
                  e->entstate.angles[2]);
        DebugLine("      To   (%7.3f, %7.3f, %7.3f)\n", dest[0], dest[1], dest[2]);
        EndDebug();
    }
    if (t.signal)
        AddSignaler(e, std::move(t.signal), SIGNAL_ROTATE);
    Rotate(e);
}

void CScript::Rotate(edict_s *ent)
{
    vec3_t dir;
    // The plain difference is used, with no wrap at 360: going from yaw 350 to an absolute 10
    // turns back through 340 degrees, not forward through 20.
    VectorSubtract(ent->mover.start_angles, ent->entstate.angles, dir);
    float dist = VectorNormalize(dir);
    int   tenths = Tenths(dist, ent->mover.top_speed);
    if (tenths > 0)
        VectorScale(dir, dist / tenths * 10, ent->angle_velocity);
    else
        VectorClear(ent->angle_velocity);
    AddEvent(new RotateDoneEvent(level.time + tenths * 0.1f, ent));
}

// Only stops the turning; unlike Move_Done it writes no final position, so the angles stay where
// the turn left them.
void CScript::Rotate_Done(edict_s *ent) { VectorClear(ent->angle_velocity); }

// ---------------------------------------------------------------------------
// Uses, features and the cinematic freeze

void CScript::HandleUse()
{
    VarPtr   v = Pop("Use");
    edict_s *e = v->GetEdictValue();
    // An entity without a use function is passed over. The script's own other_ and activator_ are
    // handed on as the causes of the use.
    if (e && e->use)
        e->use(e, other_, activator_);
}

void CScript::HandleTrigger(bool on)
{
    VarPtr   v = Pop("Trigger");
    edict_s *e = v->GetEdictValue();
    if (!e)
        return;
    // Switching on makes the entity a trigger that can also be used. Switching off removes the use
    // function as well, so a later HandleUse on it does nothing.
    if (on) {
        e->solid = SOLID_TRIGGER;
        e->use = G_CB(Use_Multi);
        gi.linkentity(e);
    } else {
        e->solid = SOLID_NOT;
        e->use = nullptr;
    }
}

void CScript::HandleFeature(bool on)
{
    // The byte selects the feature. Case 0 takes an entity from the stack, case 2 takes nothing,
    // and other values are ignored.
    switch (ReadByte()) {
    case 0:
        HandleTrigger(on);
        break;
    case 2:
        if (on) {
            // Starts a fresh list, so sounds of an earlier scene are not silenced at the end of
            // this one.
            CinematicSound_cnt = 0;
            gi.cvar_set("sv_cinematicfreeze", "1");
            level.cinematic_script_active = 1;  // a saved level freezes again when loaded
            remove_non_cinematic_entites(nullptr);
            break;
        }
        // When the scene was skipped, a silent sound is played on each recorded entity and channel
        // to replace what is still playing there. Entries without an entity are passed over, since
        // HandlePlaySound records them too.
        if (gi.cvar_variablevalue("sv_jumpcinematic") == 2) {
            gi.cvar_set("sv_jumpcinematic", "0");
            int null_sound = gi.soundindex("misc/null.wav");
            gi.bcaption(PRINT_HIGH, 270);
            for (int i = 0; i < CinematicSound_cnt; i++)
                if (CinematicSound[i].ent)
                    gi.sound(CinematicSound[i].ent, CinematicSound[i].channel, null_sound, 1, 1, 0);
        }
        gi.cvar_set("sv_cinematicfreeze", "0");
        level.cinematic_script_active = 0;
        reinstate_non_cinematic_entites(nullptr);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Text and sound

void CScript::HandlePrint()
{
    int         flags = ReadByte();
    VarPtr      t = Pop("Print");
    const char *text = nullptr;
    int         number = -1;
    // A string is printed as it is and leaves number at -1. The caption and centered forms send
    // only message numbers, so they show nothing for a string.
    if (t->GetType() == TYPE_STRING) {
        text = t->GetStringValue();
    } else {
        number = t->GetIntValue();
        if (number > 0 && number < MAX_MESSAGESTRINGS)
            text = message_text[number].text;
        else
            gi.dprintf("Script %s prints message %d, which no level message has\n", name_.c_str(), number);
        if (number < 0 || number >= MAX_MESSAGESTRINGS)
            number = -1;
    }
    // The level lies above the entity on the stack, so these two pops may not be swapped. Without
    // the flag the level is PRINT_HIGH.
    int      print_level = (flags & 4) ? Pop("Print")->GetIntValue() : PRINT_HIGH;
    edict_s *ent = (flags & 1) ? Pop("Print")->GetEdictValue() : nullptr;
    if (Skipping())
        return;
    // The caption flag wins over the centered one. A caption without an entity goes to everyone,
    // while a centered message needs an entity.
    if (flags & 8) {
        if (number < 0)
            return;
        if (ent)
            gi.captionprintf(ent, static_cast<short>(number));
        else
            gi.bcaption(PRINT_HIGH, static_cast<short>(number));
    } else if (flags & 2) {
        if (ent && number >= 0)
            gi.levelmsg_centerprintf(ent, static_cast<short>(number));
    } else if (text) {
        // The text goes through "%s", so a percent sign in it is printed and not taken as a
        // format.
        if (ent)
            gi.cprintf(ent, print_level, "%s", text);
        else
            gi.bprintf(print_level, "%s", text);
    }
}

void CScript::HandlePlaySound()
{
    int      flags = ReadByte();
    VarPtr   name = Pop("PlaySound");
    // The optional operands are popped from the highest flag down to the entity at bit 0, the
    // reverse of their pushing. Reordering these lines would mix up their values.
    float    time_offset = (flags & 16) ? Pop("PlaySound")->GetFloatValue() : 0.0f;
    chan_t   channel = (flags & 8) ? static_cast<chan_t>(Pop("PlaySound")->GetIntValue()) : CHAN_VOICE;
    float    attenuation = (flags & 4) ? Pop("PlaySound")->GetFloatValue() : 1.0f;
    float    volume = (flags & 2) ? Pop("PlaySound")->GetFloatValue() : 1.0f;
    edict_s *ent = (flags & 1) ? Pop("PlaySound")->GetEdictValue() : nullptr;
    // During a freeze a sound is heard at full strength from any distance. It is recorded even if
    // skipping keeps it from playing; once the list is full, sounds still play but are no longer
    // noted.
    if (gi.cvar_variablevalue("sv_cinematicfreeze")) {
        attenuation = 0;
        if (CinematicSound_cnt < MAX_CINEMATIC_SOUNDS - 1)
            CinematicSound[CinematicSound_cnt++] = {ent, channel};
    }
    if (Skipping() || !ent)
        return;
    gi.sound(ent, channel, gi.soundindex(name->GetStringValue()), volume, attenuation, time_offset);
}

void CScript::HandleCacheSound()
{
    // Looks the sound up ahead of its first use. While skipping, the name is still popped but the
    // lookup is left out.
    VarPtr name = Pop("HandleChacheSound");
    if (!Skipping())
        gi.soundindex(name->GetStringValue());
}

// ---------------------------------------------------------------------------
// Scene characters and the player

void CScript::HandleAnimate()
{
    int    flags = ReadByte();
    VarPtr ignored, signal, first, second, count;
    // Popped only to keep the stack in step; the value is not used.
    if (flags & 16)
        ignored = Pop("Animate");
    if (flags & 8)
        signal = Pop("Animate");
    if (flags & 4)
        first = Pop("Animate");
    if (flags & 2)
        second = Pop("Animate");
    if (flags & 1)
        count = Pop("Animate");
    int      anim = Pop("Animate")->GetIntValue();
    VarPtr   who = Pop("Animate");
    edict_s *ent = who->GetEdictValue();
    // Must stand before msg_animtype is indexed below, and it applies even when there is no entity
    // to animate.
    if (anim < 0 || anim >= NUM_ANIM_TYPES)
        Error("Animation %d of script %s is outside 0 to %d", anim, name_.c_str(), NUM_ANIM_TYPES - 1);
    if (!ent)
        return;
    vec3_t a = {0, 0, 0}, b = {0, 0, 0};
    if (first)
        first->GetVectorValue(a);
    if (second)
        second->GetVectorValue(b);
    think_t callback = nullptr;
    // The callback goes along only when a signal was given, and the signaler is registered before
    // the message that carries the callback is posted.
    if (signal) {
        AddSignaler(ent, std::move(signal), SIGNAL_ANIMATE);
        callback = animate_signaler;
    }
    // Only the first component of each vector is sent, cut to an integer; vectors and count that
    // were not given go as 0. The arguments must match the format in number and order. Animation 3
    // posts GMSG_SCRIPT_FIRST + 3.
    PostGameMessage(ent, msg_animtype[anim], PRI_DIRECTIVE, "iiige", Script_Truncate(a[0]), Script_Truncate(b[0]),
                    count ? count->GetIntValue() : 0, reinterpret_cast<void *>(callback), activator_);
}

void CScript::HandleCopyPlayerAttributes()
{
    // The character lies on top of the stack, but c_swapplayer takes the player first.
    VarPtr character = Pop("HandleCopyPlayerAttributes()");
    VarPtr player = Pop("HandleCopyPlayerAttributes()");
    c_swapplayer(player->GetEdictValue(), character->GetEdictValue());
}

void CScript::HandleSetViewAngles()
{
    VarPtr angles = Pop("HandleSetViewAngles()");
    VarPtr who = Pop("HandleSetViewAngles()");
    vec3_t a;
    angles->GetVectorValue(a);
    edict_s *ent = who->GetEdictValue();
    // The view belongs to the client, so an entity without one is reported and left unchanged.
    if (!ent || !ent->client) {
        gi.dprintf("Script %s sets the view of an entity that is no player\n", name_.c_str());
        return;
    }
    gameclient_s *c = ent->client;
    c->ps.pmove.angle_offsets[PITCH] = 0;
    // The offset is relative to the angles the client last sent, so the sum of both gives the
    // wanted yaw. The factor is 65536 / 360: 90 degrees become 16384, and 270 become 49152, which
    // as a short is -16384, the same direction.
    c->ps.pmove.angle_offsets[YAW] = static_cast<short>(
        Script_Truncate((a[YAW] - c->resp.cmd_angles[YAW]) * 182.04445f));
    c->ps.pmove.angle_offsets[ROLL] = 0;
    // The entity itself faces the same yaw, with pitch and roll level.
    VectorSet(ent->entstate.angles, 0, a[YAW], 0);
}

// The value is popped and dropped, which keeps the stack right for the next statement.
void CScript::HandleSetCacheSize() { Pop("HandleSetCacheSize()"); }
