// A game with the player library's item table bound in and one player in
// slot 1: what the item, HUD and client-command tests start from. Pictures
// and sounds get indexes from the test's own tables.
#pragma once

#include "game_fixture.h"
#include "game/player/p_game_local.h"

#include <string>
#include <vector>

namespace nvtest {

inline std::vector<std::string> &Images()
{
    static std::vector<std::string> names;
    return names;
}

// The index of a name in a table, added on first sight; 0 is never used.
inline int IndexIn(std::vector<std::string> &table, const char *name)
{
    for (size_t i = 0; i < table.size(); i++)
        if (table[i] == name)
            return static_cast<int>(i) + 1;
    table.push_back(name);
    return static_cast<int>(table.size());
}

inline int PersistentEffect(edict_s *, int type, int, const vec3_t, const char *, ...)
{
    Record().effects.push_back(type);
    return static_cast<int>(Record().effects.size());
}

inline int EffectEvent(byte, edict_s *, int type, int, const vec3_t, const char *, ...)
{
    Record().effects.push_back(type);
    return 0;
}

class PlayTest : public GameTest {
protected:
    void StartPlay(std::vector<std::string> extra = {})
    {
        Images().clear();
        static player_export_s px = GetPlayerAPI(player_import_s{Com_Printf});
        StartEngine(std::move(extra));
        imports = MakeImports();
        imports.pxe = &px;
        GetGameAPI(&imports);
        InitGame();
        started = true;
        SpawnEntities("testmap", "{\n\"classname\" \"worldspawn\"\n}\n", "", false);
        ConstructEntities();
        gi.imageindex = [](const char *name) { return IndexIn(Images(), name); };
        gi.soundindex = [](const char *) { return 1; };
        gi.modelindex = [](const char *) { return 1; };
        gi.setmodel = [](edict_s *, const char *) {};
        gi.CreatePersistantEffect = PersistentEffect;
        gi.CreateEffectEvent = EffectEvent;
        gi.WriteByte = [](int) {};
        gi.WriteString = [](const char *) {};
        gi.unicast = [](edict_s *, qboolean) {};
        gi.RemoveEffects = [](edict_s *, int) {};
        gi.gamemsg_centerprintf = [](edict_s *, short msg) {
            Record().centerprints.push_back("game " + std::to_string(msg));
        };
    }

    // An item of the class, spawned as the map would and settled on the
    // floor.
    edict_s *Item(const char *classname, unsigned spawnflags = 0)
    {
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>(classname);
        e->spawnflags = spawnflags;
        VectorSet(e->entstate.origin, 0, 0, 200);
        ED_CallSpawn(e);
        if (e->in_use && e->think == itemsdroptofloor)
            itemsdroptofloor(e);
        return e;
    }

    static int &Inventory(edict_s *player, const char *pickup_name)
    {
        item_s *item = pe->FindItem(pickup_name);
        return player->client->playerinfo.persistent.inventory[pe->GetItemIndex(item)];
    }

    edict_s *Player(int slot = 0)
    {
        if (slot < 0 || slot >= game.max_clients)
            throw std::out_of_range("no such client slot: raise maxclients");
        edict_s *p = &g_edicts[1 + slot];
        G_InitEdict(p);
        p->client = &game.clients[slot];
        *p->client = gameclient_s{};
        p->classname = const_cast<char *>("player");
        p->takedamage = 1;
        p->health = p->health_max = 100;
        InitClientPersistant(p);
        return p;
    }

    static int ImageOf(const char *name) { return IndexIn(Images(), name); }
};

}  // namespace nvtest
