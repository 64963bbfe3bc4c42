// Breakable brushes and the environment emitters. Touching breakables of one
// class join a ring a tenth of a second into the level (every member's owner
// is the ring's leader, `enemy` the next member, the last pointing back), so
// that one marked to break all takes the whole ring with it. The emitters
// start client effects: a fall of dust on use, a smoke column that runs until
// switched off.
#include "g_world.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cmath>

namespace {

// KillBrush reads this flag from the brush it is called on, not from the ring's leader.
constexpr unsigned BREAK_KILLALL = 1;
// Tested on the ring's current tail, so a brush with this flag takes no further brush in after
// itself.
constexpr unsigned BREAK_NOLINK = 2;
constexpr unsigned BREAK_NODAMAGE = 16, BREAK_PUSHED = 64, BREAK_NO_PLAYER_DAMAGE = 128;
constexpr unsigned SMOKE_START_OFF = 8;

// Boxes that merely share a face count as touching: a maximum of 64 meets a minimum of 64.
bool EntitiesTouching(const edict_s *a, const edict_s *b)
{
    for (int i = 0; i < 3; i++)
        if (a->box_min[i] > b->box_max[i] || b->box_min[i] > a->box_max[i])
            return false;
    return true;
}

void LinkBreakables(edict_s *leader)
{
    leader->think = nullptr;
    // An earlier leader has already taken this brush into its ring, so it must not start one of
    // its own.
    if (leader->enemy)
        return;
    edict_s *tail = leader;
    edict_s *search = leader;
    for (;;) {
        tail->owner = leader;
        // The leader ends up with the last non-zero health and the last targetname found along the
        // ring.
        if (tail->health)
            leader->health = tail->health;
        if (tail->targetname)
            leader->targetname = tail->targetname;
        // The search goes on from the last entity looked at, and each candidate is tested against
        // the leader's box, so every member touches the leader.
        edict_s *candidate = G_Find(search, FOFS(classname), leader->classname);
        if (!candidate) {
            // Closes the ring. With A leading B and C the links run A to B, B to C, C to A; a
            // brush that found no neighbour points to itself.
            tail->enemy = leader;
            return;
        }
        // Advanced even for a brush that is then skipped, or G_Find would return the same one
        // again.
        search = candidate;
        if ((tail->spawnflags & BREAK_NOLINK) || !EntitiesTouching(leader, candidate))
            continue;
        // The candidate already belongs to another ring; relinking it would break that one, so
        // this ring closes without it.
        if (candidate->enemy) {
            tail->enemy = leader;
            return;
        }
        tail->enemy = candidate;
        tail = candidate;
    }
}

// The class id leads death messages to the handler BBrushStaticsInit registers. The movement type
// is a default that SP_breakable_brush sets again from its flags.
void BBrushInit(edict_s *brush)
{
    brush->movetype = PHYSICSTYPE_NONE;
    brush->msgHandler = G_CB(DefaultMsgHandler);
    brush->class_id = CID_BREAKABLE;
}

}  // namespace

void KillBrush(edict_s *brush, edict_s *inflictor, edict_s *attacker, int damage)
{
    if (!(brush->spawnflags & BREAK_KILLALL)) {
        QPostMessage(brush, GMSG_DEATH, PRI_DIRECTIVE, "eeei", brush, inflictor, attacker, damage);
        return;
    }
    // A ring is closed by construction, but a member freed meanwhile (or a
    // brush that never joined) must not send the walk round for ever.
    edict_s *member = brush;
    for (int n = 0; member && n < game.max_entities; n++) {
        QPostMessage(member, GMSG_DEATH, PRI_DIRECTIVE, "eeei", member, inflictor, attacker, damage);
        // A brush that has not joined a ring has no next member, so the walk ends after its own
        // message.
        member = member->enemy;
        if (member == brush)
            break;
    }
}

// Using a brush posts death to that brush alone, with damage 0; the ring is not walked here.
void KillBrushUse(edict_s *brush, edict_s *other, edict_s *activator)
{
    QPostMessage(brush, GMSG_DEATH, PRI_DIRECTIVE, "eeei", brush, other, activator, 0);
}

void BBrushStaticsInit() { classStatics[CID_BREAKABLE].msgReceivers[GMSG_DEATH] = DefaultObjectDieHandler; }

void SP_breakable_brush(edict_s *brush)
{
    BBrushInit(brush);
    if (!brush->materialtype)
        brush->materialtype = MAT_STONE;
    // A material of 0 has become stone above; this catches map values outside the material range.
    brush->materialtype = CheckedMaterial(brush, MAT_STONE);
    if (!brush->health)
        brush->health = 1;
    brush->takedamage = (brush->spawnflags & BREAK_NODAMAGE) ? 0 : 1;
    brush->movetype = (brush->spawnflags & BREAK_PUSHED) ? PHYSICSTYPE_PUSH : PHYSICSTYPE_NONE;
    if (brush->spawnflags & BREAK_NO_PLAYER_DAMAGE)
        brush->server_flags |= SVF_NO_PLAYER_DAMAGE;
    brush->solid = SOLID_BSP;
    brush->use = G_CB(KillBrushUse);
    // Without a usable model the brush is neither linked nor given the think that joins it to a
    // ring.
    if (!Mover_SetBrushModel(brush))
        return;
    gi.linkentity(brush);
    // Needs the box the model has just set. A cube 64 units a side gives 262144 / 64 = 4096.
    brush->mass = static_cast<int>(brush->box_size[0] * brush->box_size[1] * brush->box_size[2] / 64);
    brush->think = G_CB(LinkBreakables);
    // The wait lets the level's other brushes spawn first, so the search for neighbours can find
    // them.
    brush->think_time = level.time + 0.1f;
}

// ---------------------------------------------------------------------------
// Dust and muck

static void env_dust_use(edict_s *self, edict_s *, edict_s *)
{
    // env_muck shares this use but sets no sound, so it stays silent.
    if (self->mover.travel_sound)
        gi.sound(self, CHAN_MOVER, self->mover.travel_sound, 2.0f, ATTN_NORM, 0);
    int count = self->count & 0xff;
    // Without a count from the map the floor area decides: 64 by 64 gives 5, and 128 by 128 gives
    // 20, cut to 16.
    if (!count)
        count = std::min(static_cast<int>(self->box_size[0] * self->box_size[1] * 0.00125f), 16);
    const int magnitude = static_cast<int>(std::clamp(VectorLength(self->box_size), 1.0f, 255.0f));
    vec3_t    dir;
    VectorCopy(self->box_size, dir);
    VectorNormalize(dir);
    // The box is sent as a corner, a direction along its diagonal and a length of at most 255. The
    // effect is tied to a position, not to the entity, which SVF_NOCLIENT keeps from being sent to
    // clients.
    gi.CreateEffect(nullptr, FX_DUST, 0, self->box_min, "bdb", count, dir, magnitude);
}

static void EmitterInit(edict_s *self)
{
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_NOT;
    self->use = G_CB(env_dust_use);
    self->server_flags |= SVF_NOCLIENT;
    // A brush model brings the box that env_dust_use reads for its count, direction and position.
    if (self->model)
        gi.setmodel(self, self->model);
    gi.linkentity(self);
}

void SP_env_dust(edict_s *self)
{
    EmitterInit(self);
    self->mover.travel_sound = gi.soundindex("world/quakeshort.wav");
}

void SP_env_muck(edict_s *self) { EmitterInit(self); }

// ---------------------------------------------------------------------------
// Smoke

static void StartSmoke(edict_s *self)
{
    vec3_t forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    // Size travels as a byte in 32nds: scale 1 is 32, and a scale has to stay below 8 to fit.
    const int size = static_cast<int>(self->entstate.scale * 32);
    // The handle is kept because smoke_use needs it to remove the column.
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_ENV_SMOKE, FXF_TO_ALL, self->entstate.origin, "bdbbb",
                                                    size & 0xff, forward, static_cast<int>(self->speed) & 0xff,
                                                    static_cast<int>(self->wait) & 0xff,
                                                    static_cast<int>(self->attenuation) & 0xff);
}

static void smoke_use(edict_s *self, edict_s *, edict_s *)
{
    // After spawning, this spawn flag serves as the running state: set while the smoke is off,
    // clear while it is on.
    if (self->spawnflags & SMOKE_START_OFF) {
        StartSmoke(self);
        self->entstate.loop_sound = static_cast<byte>(gi.soundindex("ambient/fountainloop.wav"));
        self->entstate.loop_sound_data = 123;
        self->spawnflags &= ~SMOKE_START_OFF;
        return;
    }
    if (self->persistent_fx)
        gi.RemovePersistantEffect(self->persistent_fx, 12);
    // Forgetting the handle keeps a later use from removing the same effect twice.
    self->persistent_fx = 0;
    gi.RemoveEffects(self, FX_ENV_SMOKE);
    self->spawnflags |= SMOKE_START_OFF;
}

void SP_env_smoke(edict_s *self)
{
    if (!self->entstate.scale)
        self->entstate.scale = 1;
    // Smoke without a targetname gets no use callback and cannot be switched.
    if (self->targetname)
        self->use = G_CB(smoke_use);
    if (!self->wait)
        self->wait = 5;
    // The attenuation field carries the map's distance, sent as one byte by StartSmoke.
    self->attenuation = st.distance ? static_cast<float>(st.distance) : 100;
    if (!self->speed)
        self->speed = 100;
    // Speed is sent in tens to fit a byte: the default 100 becomes 10. This must happen before
    // StartSmoke reads it.
    self->speed *= 0.1f;
    self->entstate.effect_flags |= EF_SMOKE;
    gi.linkentity(self);
    if (!(self->spawnflags & SMOKE_START_OFF))
        StartSmoke(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_breakable, G_CALLBACK(LinkBreakables), G_CALLBACK(BBrushInit), G_CALLBACK(KillBrush),
            G_CALLBACK(KillBrushUse), G_CALLBACK(SP_breakable_brush), G_CALLBACK(env_dust_use), G_CALLBACK(EmitterInit),
            G_CALLBACK(SP_env_dust), G_CALLBACK(StartSmoke), G_CALLBACK(smoke_use), G_CALLBACK(SP_env_smoke),
            G_CALLBACK(SP_env_muck));
