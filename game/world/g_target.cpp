// Target entities: invisible points that do one thing when fired through
// their target name: explode, end the level, carry flags to later levels of
// a unit, fade a light style, shake the ground. A level name, a light ramp
// or a light style from the map is checked before it is used.
#include "g_world.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_main.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/player/p_player.h"
#include "game/save/g_callback_list.h"
#include "qcommon/dmflags.h"
#include "qcommon/fx_ids.h"

#include <cstring>

constexpr short GM_EXIT_LEVEL = 135;
constexpr int   NUM_LIGHT_STYLES = CS_ITEMS - CS_LIGHTS;

// ---------------------------------------------------------------------------
// Explosions

static void target_explosion_explode(edict_s *self)
{
    self->think = nullptr;
    gi.CreateEffect(nullptr, FX_GENERIC_EXPLOSION, 0, self->entstate.origin, "");
    T_DamageRadius(self, self->activator, nullptr, static_cast<float>(self->dmg + 40), static_cast<float>(self->dmg),
                   static_cast<float>(self->dmg / 4), 0, MOD_FIELD);
    const float delay = self->delay;
    self->delay = 0;  // the explosion's own targets fire now
    G_UseTargets(self, self->activator);
    self->delay = delay;
}

static void use_target_explosion(edict_s *self, edict_s *, edict_s *activator)
{
    self->activator = activator;
    if (!self->delay) {
        target_explosion_explode(self);
        return;
    }
    self->think = G_CB(target_explosion_explode);
    self->think_time = level.time + self->delay;
}

void SP_target_explosion(edict_s *ent)
{
    ent->use = G_CB(use_target_explosion);
    ent->server_flags = SVF_NOCLIENT;
}

// ---------------------------------------------------------------------------
// Level changes

static void use_target_changelevel(edict_s *self, edict_s *other, edict_s *activator)
{
    if (level.intermission_time)
        return;
    if (!deathmatch->value && !coop->value && g_edicts[1].health <= 0)
        return;  // a dead player goes nowhere
    if (deathmatch->value) {
        if (!(static_cast<int>(dmflags->value) & DF_ALLOW_EXIT)) {
            if (other && other != g_edicts && activator) {
                const vec3_t zero = {0, 0, 0};
                T_Damage(activator, self, self, zero, other->entstate.origin, zero, 10000, 10000, DMGF_NO_ARMOR,
                         MOD_EXIT_KILL);
            }
            return;
        }
        if (activator && activator->client)
            gi.Obituary(PRINT_HIGH, GM_EXIT_LEVEL, static_cast<short>(G_EntityNumber(activator)), 0);
    }
    if (strchr(self->map, '*'))
        game.help_state &= ~0xff;  // a new unit: its flags start clear
    gi.dprintf("***\n*** Unit complete. ***\n***\n");
    BeginIntermission(self);
}

void SP_target_changelevel(edict_s *ent)
{
    if (!ent->map) {
        gi.dprintf("target_changelevel with no map at %s\n", vtos(ent->entstate.origin));
        G_FreeEdict(ent);
        return;
    }
    // The name ends up in command text; refused here so that the level
    // never gets as far as an exit that goes nowhere.
    if (!G_LevelNameSafe(ent->map)) {
        gi.dprintf("target_changelevel at %s refuses level name \"%s\"\n", vtos(ent->entstate.origin), ent->map);
        G_FreeEdict(ent);
        return;
    }
    ent->use = G_CB(use_target_changelevel);
    ent->server_flags = SVF_NOCLIENT;
}

// ---------------------------------------------------------------------------
// Flags across the levels of a unit

static void trigger_crosslevel_trigger_use(edict_s *self, edict_s *, edict_s *)
{
    game.help_state |= static_cast<int>(self->spawnflags);
    G_FreeEdict(self);
}

void SP_target_crosslevel_trigger(edict_s *ent)
{
    ent->server_flags = SVF_NOCLIENT;
    ent->use = G_CB(trigger_crosslevel_trigger_use);
}

static void target_crosslevel_target_think(edict_s *self)
{
    const unsigned want = self->spawnflags;
    if ((want & static_cast<unsigned>(game.help_state) & 0xff) == want) {
        G_UseTargets(self, self);
        G_FreeEdict(self);
        return;
    }
    self->think_time = level.time + FRAMETIME;
}

void SP_target_crosslevel_target(edict_s *ent)
{
    if (!ent->delay)
        ent->delay = 1;
    ent->server_flags = SVF_NOCLIENT;
    ent->think = G_CB(target_crosslevel_target_think);
    ent->think_time = level.time + ent->delay;
}

// ---------------------------------------------------------------------------
// Light ramps: move_dir holds the first letter, the last, and the step per
// second of the ramp.

static void SetLightStyle(edict_s *light, int letter)
{
    const char text[2] = {static_cast<char>(letter), 0};
    gi.configstring(CS_LIGHTS + light->style, text);
}

static void RampEnded(edict_s *self)
{
    if (!(self->spawnflags & 1))
        return;
    // Toggle: the next use ramps back.
    const float first = self->move_dir[0];
    self->move_dir[0] = self->move_dir[1];
    self->move_dir[1] = first;
    self->move_dir[2] = -self->move_dir[2];
}

static void target_lightramp_think(edict_s *self)
{
    const float elapsed = level.time - self->touch_damage_time;
    int         letter = 'a' + static_cast<int>(self->move_dir[0] + self->move_dir[2] * 10 * elapsed);
    letter = letter < 'a' ? 'a' : letter > 'z' ? 'z' : letter;
    SetLightStyle(self->enemy, letter);
    if (elapsed < self->speed) {
        self->think = G_CB(target_lightramp_think);
        self->think_time = level.time + FRAMETIME;
        return;
    }
    self->think = nullptr;
    RampEnded(self);
}

static void target_lightramp_use(edict_s *self, edict_s *, edict_s *)
{
    if (!self->enemy) {
        edict_s *light = nullptr;
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(targetname), self->target)) != nullptr;)
            if (e->classname && !strcmp(e->classname, "light"))
                light = e;
        if (!light) {
            G_FreeEdict(self);
            return;
        }
        // The style names a configstring; one the table does not hold is
        // map data gone wrong.
        if (light->style < 0 || light->style >= NUM_LIGHT_STYLES) {
            gi.dprintf("target_lightramp at %s: light style %d is not a style\n", vtos(self->entstate.origin),
                       light->style);
            G_FreeEdict(self);
            return;
        }
        self->enemy = light;
    }

    if (self->speed <= 0) {
        // A ramp of no duration switches at once.
        SetLightStyle(self->enemy, 'a' + static_cast<int>(self->move_dir[1]));
        RampEnded(self);
        return;
    }
    self->touch_damage_time = level.time;
    target_lightramp_think(self);
}

void SP_target_lightramp(edict_s *ent)
{
    const char *m = ent->message;
    if (!m || strlen(m) != 2 || m[0] < 'a' || m[0] > 'z' || m[1] < 'a' || m[1] > 'z' || m[0] == m[1]) {
        G_FreeEdict(ent);
        return;
    }
    if (deathmatch->value || !ent->target) {
        G_FreeEdict(ent);
        return;
    }
    ent->server_flags |= SVF_NOCLIENT;
    ent->use = G_CB(target_lightramp_use);
    ent->think = G_CB(target_lightramp_think);
    ent->move_dir[0] = static_cast<float>(m[0] - 'a');
    ent->move_dir[1] = static_cast<float>(m[1] - 'a');
    ent->move_dir[2] = ent->speed > 0 ? (ent->move_dir[1] - ent->move_dir[0]) / (ent->speed * 10) : 0;
}

// ---------------------------------------------------------------------------
// Earthquakes

// The next-sound time, kept where a target has nothing else.
static float &NextQuakeSound(edict_s *self) { return self->pain_time; }

static void target_earthquake_think(edict_s *self)
{
    if (gi.cvar_variablevalue("sv_jumpcinematic"))
        return;  // held; tried again next frame
    if (LevelTimePassed(NextQuakeSound(self))) {
        gi.positioned_sound(self->entstate.origin, self, CHAN_AUTO, self->use_sound, 1, 0, 0);
        NextQuakeSound(self) = level.time + 0.5f;
    }
    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (!e->in_use || !e->client || !e->groundentity)
            continue;
        e->velocity[0] += flrand(-150, 150);
        e->velocity[1] += flrand(-150, 150);
        // Something with no mass is not lifted rather than thrown to infinity.
        if (e->mass > 0)
            e->velocity[2] = self->speed * 100 / e->mass;
    }
    self->think_time = !LevelTimeReached(self->touch_damage_time) ? level.time + FRAMETIME : 0;
}

static void target_earthquake_use(edict_s *self, edict_s *, edict_s *activator)
{
    if (gi.cvar_variablevalue("sv_jumpcinematic"))
        return;
    self->touch_damage_time = level.time + self->count;
    self->think_time = level.time + FRAMETIME;
    NextQuakeSound(self) = 0;
    self->activator = activator;
}

void SP_target_earthquake(edict_s *ent)
{
    if (!ent->targetname)
        gi.dprintf("untargeted %s at %s\n", ent->classname, vtos(ent->entstate.origin));
    if (!ent->count)
        ent->count = 5;
    if (!ent->speed)
        ent->speed = 200;
    ent->server_flags |= SVF_NOCLIENT;
    ent->think = G_CB(target_earthquake_think);
    ent->use = G_CB(target_earthquake_use);
    ent->use_sound = gi.soundindex("world/quake.wav");
}

// Callbacks a saved game may name.
G_CALLBACKS(g_target, G_CALLBACK(target_explosion_explode), G_CALLBACK(use_target_explosion),
            G_CALLBACK(SP_target_explosion), G_CALLBACK(use_target_changelevel), G_CALLBACK(SP_target_changelevel),
            G_CALLBACK(trigger_crosslevel_trigger_use), G_CALLBACK(SP_target_crosslevel_trigger),
            G_CALLBACK(target_crosslevel_target_think), G_CALLBACK(SP_target_crosslevel_target),
            G_CALLBACK(SetLightStyle), G_CALLBACK(RampEnded), G_CALLBACK(target_lightramp_think),
            G_CALLBACK(target_lightramp_use), G_CALLBACK(SP_target_lightramp), G_CALLBACK(target_earthquake_think),
            G_CALLBACK(target_earthquake_use), G_CALLBACK(SP_target_earthquake));
