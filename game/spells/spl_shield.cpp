// The lightning shield: 23 seconds of a crackling field round the caster
// that now and then strikes live creatures, and other players in
// deathmatch, within 96 units. The player library runs the strikes every
// frame while the shield lasts and ends it through the stop hook.
#include "spl_local.h"
#include "game/framework/g_cmds.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include <algorithm>

namespace {

// Starts, runs and ends a timed field that strikes those near the caster. SpellCastShield sets the
// end time, a persistent effect and a looping sound; G_PlayerSpellShieldAttack then lets some of
// its calls through to SpellLightningShieldAttack, which picks the targets and hurts them.
// G_PlayerSpellStopShieldAttack takes the effect and the sound down, and SpellsCasterGone does so
// early, along with clearing the caster's meteors.
constexpr float SHIELD_TIME = 23, SHIELD_RANGE = 96;

bool TeamMate(edict_s *e, edict_s *caster)
{
    int flags = static_cast<int>(dmflags->value);
    return deathmatch->value != 0 && (flags & 0x300) && !(flags & 0x1000) && e->client && OnSameTeam(e, caster);
}

// A monster counts while SVF_MONSTER is set and SVF_DEADMONSTER is clear. Players count in
// deathmatch alone, so with it off the shield spares them.
bool Qualifies(edict_s *e)
{
    if ((e->server_flags & (SVF_MONSTER | SVF_DEADMONSTER)) == SVF_MONSTER)
        return true;
    return e->client && deathmatch->value != 0;
}

}  // namespace

void SpellCastShield(edict_s *caster)
{
    if (!caster || !caster->client)
        return;
    caster->client->playerinfo.shield_end = level.time + SHIELD_TIME;
    // A negative id is stored as 0, the value G_PlayerSpellStopShieldAttack reads as no effect to
    // remove.
    caster->persistent_fx = std::max(0, gi.CreatePersistantEffect(caster, FX_LIGHTNING_SHIELD,
                                                                  FXF_AT_OWNER | FXF_TO_ALL, nullptr, ""));
    SpellSound(caster, CHAN_WEAPON, "weapons/Shield.wav");
    caster->entstate.loop_sound = static_cast<byte>(gi.soundindex("weapons/ShieldIdle.wav"));
    caster->entstate.loop_sound_data = 249;
}

void SpellLightningShieldAttack(edict_s *caster)
{
    // Collected before the first strike, so that damage which frees or changes an entity can't
    // upset the findradius walk; in_use is checked again for the same reason.
    std::vector<edict_s *> near;
    for (edict_s *e = findradius(nullptr, caster->entstate.origin, SHIELD_RANGE); e;
         e = findradius(e, caster->entstate.origin, SHIELD_RANGE))
        near.push_back(e);
    bool struck = false;
    for (edict_s *e : near) {
        if (e == caster || !e->in_use || TeamMate(e, caster) || !Qualifies(e) || EntReflecting(e, true, true))
            continue;
        // The draw must be 0: out of 0 to 1 until something is struck, then out of 0 to 2, so
        // further targets in the same call are less likely to be hit.
        if ((struck ? irand(0, 2) : irand(0, 1)) != 0)
            continue;
        struck = true;
        vec3_t dir;
        VectorSubtract(e->entstate.origin, caster->entstate.origin, dir);
        VectorNormalize(dir);
        T_Damage(e, caster, caster, dir, vec3_origin, vec3_origin, irand(15, 20), 0, DMGF_SPELL, MOD_SHIELD);
        gi.CreateEffect(nullptr, FX_LIGHTNING, 0, caster->entstate.origin, "vbb", e->entstate.origin, 8, 0);
        gi.CreateEffect(e, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", dir);
        SpellSound(caster, CHAN_WEAPON, "weapons/ShieldAttack.wav", 2);
    }
}

void G_PlayerSpellShieldAttack(playerinfo_s *pi)
{
    if (pi->self_ent && irand(0, 2) == 0)
        SpellLightningShieldAttack(pi->self_ent);
}

void G_PlayerSpellStopShieldAttack(playerinfo_s *pi)
{
    edict_s *player = pi->self_ent;
    if (!player || !player->persistent_fx)
        return;
    gi.RemovePersistantEffect(player->persistent_fx, 0);
    // Zero makes a second call return early, so stopping twice does no harm.
    player->persistent_fx = 0;
    player->entstate.loop_sound = 0;
}

void SpellsCasterGone(edict_s *caster)
{
    if (!caster || !caster->client)
        return;
    ClearMeteors(caster);
    caster->client->playerinfo.shield_end = 0;
    G_PlayerSpellStopShieldAttack(&caster->client->playerinfo);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_shield, G_CALLBACK(SpellCastShield), G_CALLBACK(SpellLightningShieldAttack),
            G_CALLBACK(G_PlayerSpellShieldAttack), G_CALLBACK(G_PlayerSpellStopShieldAttack));
