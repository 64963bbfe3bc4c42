// Items as spawning sees them: recognising an item class, and the item names
// in the configstrings. Putting items into the world comes with the item
// code; until then an item entity stays as the map described it.
#include "g_local.h"

#include <cstring>

static int ItemCount() { return pe && pe->p_itemlist ? static_cast<int>(pe->p_num_items) : 0; }

item_s *IsItem(edict_s *ent)
{
    if (!ent->classname)
        return nullptr;
    for (int i = 0; i < ItemCount(); i++) {
        item_s *item = &pe->p_itemlist[i];
        if (item->classname && !strcmp(item->classname, ent->classname))
            return item;
    }
    return nullptr;
}

void SpawnItem(edict_s *ent, item_s *item) { ent->item_record = item; }

void SetItemNames()
{
    for (int i = 0; i < ItemCount() && i < MAX_ITEMS; i++)
        gi.configstring(CS_ITEMS + i, pe->p_itemlist[i].pickup_name);
}
