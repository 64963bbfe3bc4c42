// How many pixels of a running game's frame some client entities draw: the
// frame is drawn with them, without them, and with them again, so what the
// screen does by itself meanwhile (a fading flash, warping water) does not
// count. Used by the running-game effect tests on the demo maps.
#pragma once

#include "client/client.h"
#include "client_effects/fx_local.h"
#include "ref_soft/r_local.h"  // the frame buffer

#include <functional>
#include <vector>

namespace nvtest {

using FxPick = std::function<bool(const client_entity_s *)>;

namespace fx_drawn {

inline fx_export_s library;
inline FxPick      hidden;

inline std::vector<uint16_t> Screen()
{
    std::vector<uint16_t> out;
    for (int y = 0; y < vid.height; y++)
        out.insert(out.end(), vid.buffer + size_t(y) * vid.rowpixels,
                   vid.buffer + size_t(y) * vid.rowpixels + vid.width);
    return out;
}

// Moves the entities `hidden` picks from a list to `away`, and back.
inline void Split(client_entity_s **list, client_entity_s **away)
{
    client_entity_s *kept = nullptr;
    while (client_entity_s *e = *list) {
        *list = e->next;
        AddEffectToList(hidden(e) ? away : &kept, e);
    }
    *list = kept;
}
inline void Join(client_entity_s **list, client_entity_s **away)
{
    while (client_entity_s *e = *away) {
        *away = e->next;
        AddEffectToList(list, e);
    }
}
// A view pass run with the hidden entities, free or owned, out of their lists.
template <typename F> void Without(F pass)
{
    static client_entity_s *away[MAX_NETWORKABLE_EDICTS + 1];
    Split(&clientEnts, &away[MAX_NETWORKABLE_EDICTS]);
    for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
        Split(&cl_entities[i].effects, &away[i]);
    pass();
    Join(&clientEnts, &away[MAX_NETWORKABLE_EDICTS]);
    for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
        Join(&cl_entities[i].effects, &away[i]);
}
inline void AddEffectsWithout(qboolean freeze)
{
    Without([&] { library.AddEffects(freeze); });
}
inline void AddPacketEntitiesWithout(void *frame)
{
    Without([&] { library.AddPacketEntities(frame); });
}

inline std::vector<uint16_t> Drawn(const FxPick *without)
{
    library = fxe;
    if (without) {
        hidden = *without;
        fxe.AddEffects = AddEffectsWithout;
        fxe.AddPacketEntities = AddPacketEntitiesWithout;
    }
    SCR_UpdateScreen();
    fxe = library;
    return Screen();
}

}  // namespace fx_drawn

// Pixels that the entities `which` picks change: a pixel counts only where
// the frames drawn with them before and after one without agree.
inline int PixelsDrawnBy(const FxPick &which)
{
    using fx_drawn::Drawn;
    const std::vector<uint16_t> before = Drawn(nullptr), without = Drawn(&which), after = Drawn(nullptr);
    int                         n = 0;
    for (size_t i = 0; i < before.size(); i++)
        n += before[i] == after[i] && before[i] != without[i];
    return n;
}

inline FxPick EffectId(int id)
{
    return [id](const client_entity_s *e) { return e->effect_id == id; };
}

}  // namespace nvtest
