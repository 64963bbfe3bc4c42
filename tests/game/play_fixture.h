// A game with the player library's item table bound in and one player in
// slot 1: what the item, HUD and client-command tests start from. Pictures
// and sounds get indexes from the test's own tables.
#pragma once

#include "game_fixture.h"
#include "game/p_local.h"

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

class PlayTest : public GameTest {
protected:
    void StartPlay(std::vector<std::string> extra = {})
    {
        Images().clear();
        static player_export_s px = GetPlayerAPI(player_import_s{Com_Printf});
        imports.pxe = &px;
        StartGame(std::move(extra));
        gi.imageindex = [](const char *name) { return IndexIn(Images(), name); };
        gi.soundindex = [](const char *) { return 1; };
        gi.modelindex = [](const char *) { return 1; };
    }

    edict_s *Player(int slot = 0)
    {
        edict_s *p = &g_edicts[1 + slot];
        G_InitEdict(p);
        p->client = &game.clients[slot];
        *p->client = gameclient_s{};
        p->classname = const_cast<char *>("player");
        p->takedamage = 1;
        p->health = p->health_max = 100;
        p->client->ps.stats[0] = 0;
        return p;
    }

    static int ImageOf(const char *name) { return IndexIn(Images(), name); }
};

}  // namespace nvtest
