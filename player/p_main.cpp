// The player-animation library's entry and item lookups. The animation
// tables and the routines that drive them come with the player code; until
// then their export words stay empty and the item table holds only the
// empty row 0.
#include "player.h"

#include <cstring>

static player_import_s pi_import;

static item_s itemlist[1];  // row 0: no item
static int    num_items;

static void P_Init() {}
static void P_Shutdown() {}

static void InitItems() { num_items = static_cast<int>(sizeof(itemlist) / sizeof(itemlist[0])); }

static int GetItemIndex(const item_s *item)
{
    if (!item || item < itemlist || item >= itemlist + num_items)
        return 0;
    return static_cast<int>(item - itemlist);
}

static item_s *GetItemByIndex(int index)
{
    if (index < 0 || index >= num_items)
        return nullptr;
    return &itemlist[index];
}

static item_s *FindItemByClassname(const char *classname)
{
    if (!classname)
        return nullptr;
    for (int i = 0; i < num_items; i++)
        if (itemlist[i].classname && !Q_stricmp(itemlist[i].classname, classname))
            return &itemlist[i];
    return nullptr;
}

static item_s *FindItem(const char *pickup_name)
{
    if (!pickup_name)
        return nullptr;
    for (int i = 0; i < num_items; i++)
        if (itemlist[i].pickup_name && !Q_stricmp(itemlist[i].pickup_name, pickup_name))
            return &itemlist[i];
    return nullptr;
}

extern "C" player_export_s GetPlayerAPI(player_import_s imports)
{
    pi_import = imports;
    InitItems();

    player_export_s pe;
    memset(&pe, 0, sizeof(pe));
    pe.p_num_items = num_items;
    pe.p_itemlist = itemlist;
    pe.Init = P_Init;
    pe.Shutdown = P_Shutdown;
    pe.GetItemIndex = GetItemIndex;
    pe.GetItemByIndex = GetItemByIndex;
    pe.FindItemByClassname = FindItemByClassname;
    pe.FindItem = FindItem;
    pe.InitItems = InitItems;
    return pe;
}
