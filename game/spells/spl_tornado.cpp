// The tornado: a whirlwind dropped at the caster's feet that stands 15
// seconds, flings away what has mass within 100 units, burns what can be
// hurt and throws lightning round itself. It fizzles when dropped near a
// player start, so nobody can camp a spawn point with it.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_message.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include <cmath>

namespace {

// Distances are in world units and the life is in seconds. The clearance is measured from where
// the tornado lands, not from where it was dropped.
constexpr float TORNADO_RADIUS = 100, TORNADO_LIFE = 15, START_CLEARANCE = 80;

// Runs every 0.1 seconds once create_tornado has installed it: push and burn what is near, throw a
// bolt if one is due, then either reschedule or begin the end.
void TornadoThink(edict_s *tornado)
{
    edict_s *caster = tornado->owner;
    for (edict_s *e : findringradius(tornado->entstate.origin, TORNADO_RADIUS, tornado)) {
        // Skipping things without mass also keeps the division by mass below from hitting zero.
        // The caster is neither pushed nor burned.
        if (!e->in_use || !e->mass || e == caster)
            continue;
        vec3_t dir;
        VectorSubtract(e->entstate.origin, tornado->entstate.origin, dir);
        float  d = VectorNormalize(dir);
        // The push grows towards the centre and for light things. At 50 units a mass of 200 gives
        // (2 * 50 * 1 + 250) * 20 = 7000, while a mass of 50 doubles the root and gives 9000.
        float  k = (2 * (TORNADO_RADIUS - d) * std::sqrt(200.0f / static_cast<float>(e->mass)) + 250) * 20;
        // The lift of 200 is added after the scaling, so something exactly at the centre, with no
        // direction to be pushed in, still goes up.
        vec3_t push = {dir[0] * k, dir[1] * k, dir[2] * k + 200};
        QPostMessage(e, GMSG_REPULSE, 2, "fff", push[0], push[1], push[2]);
        if (!e->takedamage)
            continue;
        gi.CreateEffect(e, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", e->velocity);
        // The lightning effect has to be given the velocity before it is wiped here.
        VectorClear(e->velocity);
        // A reflecting target takes no damage, but T_Damage is still called with its knockback of
        // 600.
        int    damage = EntReflecting(e, true, true) ? 0 : 20;
        vec3_t point;
        VectorMA(e->entstate.origin, -e->box_max[0], push, point);
        // The hit is credited to the caster kept in team_chain; once he is no longer in use, the
        // tornado itself takes the credit.
        edict_s *credit = tornado->team_chain && tornado->team_chain->in_use ? tornado->team_chain : tornado;
        T_Damage(e, e, credit, push, point, vec3_origin, damage, 600, DMGF_RADIUS | DMGF_SPELL, MOD_TORNADO);
    }
    if (level.time >= tornado->time) {
        vec3_t angles = {flrand(0, 6.28f), flrand(0, 6.28f), 0}, dir;
        // The angles are radians here; the bolt's direction comes from them.
        vec3_t degrees = {angles[0] * 57.29578f, angles[1] * 57.29578f, 0};
        AngleVectors(degrees, dir, nullptr, nullptr);
        float  r = flrand(0, 110);
        // The pitch shortens only the sideways reach: r = 110 at a pitch of 60 degrees lands 55
        // units out. The height is a fixed 100 above the base.
        vec3_t end = {tornado->entstate.origin[0] + dir[0] * r, tornado->entstate.origin[1] + dir[1] * r,
                      tornado->entstate.origin[2] + 100};
        gi.CreateEffect(nullptr, FX_LIGHTNING, 0, tornado->entstate.origin, "vbb", end, 6, 0);
        SpellSound(tornado, CHAN_WEAPON, "weapons/Lightning.wav");
        tornado->time = level.time + flrand(0.2f, 1.0f);
    }
    tornado->think_time = level.time + 0.1f;
    // The end is a whole second, so a tornado raised at 12.7 has 27 in `count` and stops after
    // about 14.3 seconds rather than 15.
    if (level.time >= static_cast<float>(tornado->count)) {
        tornado->think = G_CB(G_SetToFree);
        // Replaces the 0.1 second step set above. The entity outlives its effect flags by one
        // second and is then freed.
        tornado->think_time = level.time + 1.0f;
        tornado->entstate.effect_flags &= ~(EF_TORNADO | EF_TORNADO_FADE);
    }
}

// The wait is over: the tornado stands. Its next bolt time is kept in
// `time`, its end in whole seconds in `count`.
void create_tornado(edict_s *tornado)
{
    tornado->classname = const_cast<char *>("Spell_Tornado");
    tornado->think = G_CB(TornadoThink);
    tornado->think_time = level.time + 0.1f;
    tornado->count = static_cast<int>(level.time + TORNADO_LIFE);
    tornado->gravity_scale = 0;
    tornado->entstate.loop_sound = static_cast<byte>(gi.soundindex("weapons/tornadospell.wav"));
    tornado->entstate.loop_sound_data = 249;
    tornado->entstate.effect_flags |= EF_TORNADO;
    tornado->time = level.time + flrand(0.2f, 1.0f);
    // A negative result from the effect call is stored as 0.
    tornado->persistent_fx = std::max(0, gi.CreatePersistantEffect(tornado, FX_TORNADO, FXF_AT_OWNER | FXF_TO_ALL,
                                                                   nullptr, ""));
}

bool NearPlayerStart(const vec3_t origin)
{
    // Only the start class of the current mode counts, and coop wins if both modes are set. A map
    // without that class never makes the tornado fizzle.
    const char *kind = coop->value != 0         ? "info_player_coop"
                       : deathmatch->value != 0 ? "info_player_deathmatch"
                                                : "info_player_start";
    for (edict_s *s = nullptr; (s = G_Find(s, FOFS(classname), kind));)
        if (SpellDistance(s->entstate.origin, origin) < START_CLEARANCE)
            return true;
    return false;
}

}  // namespace

// Spawns a harmless placeholder that shows a ball for half a second before create_tornado turns
// the same entity into the whirlwind.
void SpellCastDropTornado(edict_s *caster, const vec3_t position)
{
    edict_s *tornado = G_Spawn();
    tornado->classname = const_cast<char *>("Spell_Tornado_time");
    tornado->movetype = PHYSICSTYPE_NONE;
    tornado->solid = SOLID_NOT;
    tornado->takedamage = 0;
    tornado->clip_mask = 0x3;
    tornado->owner = caster;
    // Two links to the caster: `owner` exempts him from the tornado, `team_chain` gives him the
    // credit for its damage.
    tornado->team_chain = caster;
    tornado->server_flags |= SVF_ALWAYS_SEND;
    tornado->entstate.effect_flags |= EF_OWNED_EFFECTS;
    tornado->think = G_CB(create_tornado);
    tornado->think_time = level.time + 0.5f;
    VectorCopy(position, tornado->entstate.origin);
    tornado->entstate.origin[2] += 1;
    gi.linkentity(tornado);

    vec3_t  down;
    trace_s tr;
    VectorCopy(tornado->entstate.origin, down);
    down[2] -= 256;
    // Settles the drop onto the ground with a point trace. With nothing solid within 256 units the
    // tornado stays at the trace's lower end, in the air.
    gi.trace(tornado->entstate.origin, vec3_origin, vec3_origin, down, tornado, 0x3, &tr);
    VectorCopy(tr.endpos, tornado->entstate.origin);
    tornado->entstate.origin[2] += 3;
    gi.linkentity(tornado);

    // Tested after the fall, so the landed point decides. Replacing the think before it has run
    // means the whirlwind never starts.
    if (NearPlayerStart(tornado->entstate.origin)) {
        tornado->think = G_CB(G_SetToFree);
        tornado->think_time = level.time + 0.1f;
        gi.CreateEffect(nullptr, FX_TORNADO_BALL_EXPLODE, 0, tornado->entstate.origin, "");
        return;
    }
    gi.CreateEffect(tornado, FX_TORNADO_BALL, FXF_AT_OWNER, nullptr, "");
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_tornado, G_CALLBACK(TornadoThink), G_CALLBACK(create_tornado), G_CALLBACK(SpellCastDropTornado));
