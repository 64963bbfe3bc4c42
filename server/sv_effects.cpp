// Client effects on the server: the entity effect buffers, the frame's world
// effects and the persistent effects. Encoding effects comes with the effect
// code; until then nothing is written and nothing is stored.
#include "server.h"

#include <cstring>

persistent_effect_s Persistant_Effects_Array[MAX_PERSISTANT_EFFECTS];

int PF_WriteEffect(edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...) { return 0; }

int PF_WriteEffectEvent(byte EventId, edict_s *ent, int type, int flags, const vec3_t origin, const char *format,
                        ...)
{
    return 0;
}

void PF_RemoveEffects(edict_s *ent, int type) {}

void PF_RemoveEffectsEvent(byte EventId, edict_s *ent, int type) {}

int PF_StorePersistantEffect(edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...)
{
    return -1;  // none stored
}

qboolean PF_RemovePersistantEffect(int toRemove, int call_from)
{
    if (toRemove < 1 || toRemove > MAX_PERSISTANT_EFFECTS)
        return false;
    persistent_effect_s *fx = &Persistant_Effects_Array[toRemove - 1];
    if (!fx->in_use)
        return false;
    memset(fx, 0, sizeof(*fx));
    return true;
}

void ClearPersistantEffects()
{
    for (auto &fx : Persistant_Effects_Array) {
        fx.sent_mask = 0;
        fx.demo_mask = 0xffffffffu;
    }
}

void SV_ClearPersistantEffectsSentTo(int entity_number)
{
    if (entity_number < 1 || entity_number > MAX_CLIENTS)
        return;
    unsigned bit = 1u << (entity_number - 1);
    for (auto &fx : Persistant_Effects_Array)
        fx.sent_mask &= ~bit;
}

void SV_ClearWorldEffects() {}

void SV_ClearFX()
{
    if (invalidGame) {
        Com_Printf("no update using incomplete game DLL\n");
    } else {
        SV_PrepWorldFrame();
    }
    memset(Persistant_Effects_Array, 0, sizeof(Persistant_Effects_Array));
}
