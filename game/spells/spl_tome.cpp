// The tome of power: thirty seconds of powered spells. Every spell reads the
// powered state at its cast from the caster's record.
#include "spl_local.h"
#include "game/framework/g_records.h"
#include "game/player/p_game_local.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"

namespace {

constexpr float TOME_TIME = 30;

}  // namespace

void SpellCastPowerup(edict_s *caster)
{
    if (!caster || !caster->client)
        return;
    gi.RemoveEffects(caster, FX_TOME_OF_POWER);
    playerinfo_s &pi = caster->client->playerinfo;
    if (caster->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN)) {
        // A chicken's morph word holds the second its form ends: put it just
        // past, so the next chicken think changes him back.
        caster->shrine_type = static_cast<int>(level.time - 0.1f);
    } else {
        pi.powerup_end = level.time + TOME_TIME;
        caster->entstate.effect_flags |= EF_POWERUP;
        pi.effects |= EF_POWERUP;
        gi.CreateEffect(caster, FX_TOME_OF_POWER, FXF_AT_OWNER, nullptr, "");
    }
    SpellSound(caster, CHAN_ITEM, "items/shrine5.wav");
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_tome, G_CALLBACK(SpellCastPowerup));
