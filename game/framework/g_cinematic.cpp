// Hiding the level outside a scene while a cinematic runs: the players'
// bodies and lasting spells leave the stage, and the players' timed powers
// stand still until the scene gives play back.
#include "game/framework/g_cinematic.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_records.h"
#include "game/player/p_game_local.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"
#include "qcommon/snd_channels.h"

#include <cstring>

namespace {

// Every entity of a class, optionally only those owned by `owner`.
template <typename F> void EachSpell(const char *classname, edict_s *owner, F &&act)
{
    // Walks the slots by index, so act may free the entity it is handed without upsetting the
    // loop. Free slots and entities without a class name are passed over before strcmp can touch
    // the name.
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (!e->in_use || !e->classname || strcmp(e->classname, classname))
            continue;
        if (owner && e->owner != owner)
            continue;
        act(e);
    }
}

// A sound started on an entity's channel takes the place of the one playing there, so the empty
// sound cuts off a spell's loop.
void Silence(edict_s *e, chan_t channel) { gi.sound(e, channel, gi.soundindex("misc/null.wav"), 1, 1, 0); }

// Players sit in the slots from 1 to maxclients, after the world in slot 0. The entity_count bound
// keeps the walk inside the slots in use when maxclients is larger.
template <typename F> void EachPlayer(F &&act)
{
    int players = static_cast<int>(gi.cvar_variablevalue("maxclients"));
    for (int i = 1; i <= players && i < globals.entity_count; i++) {
        edict_s *p = &g_edicts[i];
        if (p->in_use && p->client)
            act(p, p->client->playerinfo);
    }
}

// The barrier keeps its place among the owner's four meteors in health. The owner's pointer and
// bit for that place are cleared before the entity is freed, so that the owner is not left
// pointing at a freed slot.
void RemoveMeteorBarrier(edict_s *barrier)
{
    edict_s *owner = barrier->owner;
    int      slot = barrier->health;
    if (barrier->persistent_fx) {
        gi.RemovePersistantEffect(barrier->persistent_fx, 2);
        if (owner && slot >= 0 && slot < 4)
            gi.RemoveEffects(owner, FX_METEOR_BARRIER + slot);
        barrier->persistent_fx = 0;
    }
    // The range test guards both the array index and the shift.
    if (owner && owner->client && slot >= 0 && slot < 4) {
        owner->client->meteor_slots[slot] = nullptr;
        playerinfo_s &pi = owner->client->playerinfo;
        // With meteor_bits 5 (places 0 and 2), removing place 2 leaves 1 and the loop sound goes
        // on; removing place 0 as well leaves 0 and stops it.
        pi.meteor_bits &= ~(1u << slot);
        if (!pi.meteor_bits)
            owner->entstate.loop_sound = 0;
    }
    G_FreeEdict(barrier);
}

}  // namespace

// The owner narrows down the spells alone, and null takes those of every owner; the players are
// hidden whoever is passed.
void remove_non_cinematic_entites(edict_s *owner)
{
    for (auto kind : {std::pair{"Spell_RedRain", FX_RED_RAIN}, {"Spell_RedRainArrow", FX_RED_RAIN_MISSILE}}) {
        const int effect = kind.second;  // clang does not capture a structured binding
        EachSpell(kind.first, owner, [effect](edict_s *e) {
            Silence(e, CHAN_VOICE);
            gi.RemoveEffects(e, effect);
            // Freed at the end of the frame, where the other spells below are freed at once.
            G_SetToFree(e);
        });
    }
    EachSpell("Spell_Maceball", owner, [](edict_s *e) { G_FreeEdict(e); });
    for (const char *name : {"Spell_PhoenixArrow", "Spell_SphereOfAnnihilation"})
        EachSpell(name, owner, [](edict_s *e) {
            Silence(e, CHAN_WEAPON);
            G_FreeEdict(e);
        });
    EachSpell("Spell_MeteorBarrier", owner, RemoveMeteorBarrier);

    EachPlayer([](edict_s *p, playerinfo_s &pi) {
        // The start time is what reinstate_non_cinematic_entites later measures the scene's length
        // from. The power end times stay as they are here, apart from the shield's.
        pi.scene_start = level.time;
        if (pi.powerup_end > pi.scene_start)
            gi.RemoveEffects(p, FX_TOME_OF_POWER);
        if (pi.speed_end > pi.scene_start)
            gi.RemoveEffects(p, FX_FEET_TRAIL);
        if (pi.shield_end > pi.level_time) {
            gi.RemoveEffects(p, FX_LIGHTNING_SHIELD);
            // The shield's end time is parked and then zeroed, so shield_end reads as run out
            // during the scene. The order matters, as the zero would otherwise be what is saved.
            pi.scene_saved_shield = pi.shield_end;
            pi.shield_end = 0;
        }
        // The model index must go into count before it is zeroed below, since that copy is what
        // brings the body back.
        p->count = p->entstate.modelindex;
        p->entstate.loop_sound = 0;
        pi.in_scene = 1;
        p->entstate.modelindex = 0;
        p->solid = SOLID_NOT;
        // Linking again makes the server take up the changed solidity.
        gi.linkentity(p);
    });
}

// Only the players come back; spells removed for the scene are not made again.
void reinstate_non_cinematic_entites(edict_s *)
{
    // A player who came in during the scene was never hidden: its model
    // and powers are its own.
    EachPlayer([](edict_s *p, playerinfo_s &pi) {
        if (!pi.in_scene)
            return;
        if (pi.scene_start < level.time) {
            // Each power still running at the start of the scene is moved on by the scene's
            // length. With a scene from 100 to 112, a light ending at 130 now ends at 142 and
            // still has 30 seconds left, while one that ended at 90 is left alone.
            float away = level.time - pi.scene_start;
            if (pi.light_end > pi.scene_start) {
                pi.light_end += away;
                p->entstate.effect_flags |= EF_LIGHT;
                gi.CreateEffect(p, FX_PLAYER_TORCH, FXF_AT_OWNER, nullptr, "");
            }
            if (pi.reflect_end > pi.scene_start) {
                pi.reflect_end += away;
                p->entstate.render_flags |= RF_REFLECTION;
            }
            if (pi.ghost_end > pi.scene_start) {
                pi.ghost_end += away;
                p->entstate.render_flags |= RF_GHOST;
            }
            if (pi.powerup_end > pi.scene_start) {
                pi.powerup_end += away;
                p->entstate.effect_flags |= EF_POWERUP;
                p->client->power_flags |= POWER_TOME;
                // Hiding the player took this effect away, so it has to be created anew; the same
                // goes for the shield and the speed trail below.
                gi.CreateEffect(p, FX_TOME_OF_POWER, FXF_AT_OWNER, nullptr, "");
            }
            if (pi.scene_saved_shield > pi.scene_start) {
                // Worked out from the parked time, because shield_end itself was zeroed: 105
                // parked in that same scene gives 117.
                pi.shield_end = pi.scene_saved_shield + away;
                p->persistent_fx = gi.CreatePersistantEffect(p, FX_LIGHTNING_SHIELD, FXF_AT_OWNER | FXF_TO_ALL, nullptr,
                                                             "");
            }
            if (pi.speed_end > pi.scene_start) {
                pi.speed_end += away;
                p->entstate.effect_flags |= EF_SPEED;
                p->client->power_flags |= POWER_SPEED;
                gi.CreateEffect(p, FX_FEET_TRAIL, FXF_AT_OWNER, nullptr, "");
            }
            // Comes after the end times are moved, so that the model update sees the new ones in
            // pi.
            if (pe && pe->PlayerUpdateModelAttributes) {
                SetupPlayerinfo_effects(p);
                pe->PlayerUpdateModelAttributes(&pi);
                WritePlayerinfo_effects(p);
            }
        }
        // With the flag down, a second call passes this player by and cannot move the times twice.
        pi.in_scene = 0;
        p->entstate.modelindex = static_cast<byte>(p->count);
        p->solid = SOLID_BBOX;
        gi.linkentity(p);
    });
}
