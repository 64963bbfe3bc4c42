// The real game running on a forged map through the real server: the test
// gives the map source, spawns entities with Thing() and runs game frames
// with Frames(). Traces, links and point contents are the server's own.
#pragma once

#include "game/g_local.h"
#include "server/room_fixture.h"
#include "server/server.h"

#include <string>

namespace nvtest {

class WorldGameTest : public RoomTest {
protected:
    // A room whose inside is (-512 -512 0)..(512 512 384) unless a test
    // gives more brushes for the world.
    virtual std::string WorldBrushes() const { return ""; }
    virtual std::string OtherEntities() const { return ""; }

    std::string RoomSource() const override
    {
        return forge::Entity({{"classname", "worldspawn"}},
                             forge::HollowRoom({-512, -512, 0}, {512, 512, 384}, 16) + WorldBrushes()) +
               forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 16"}}) + OtherEntities();
    }

    void StartLevel(std::vector<std::string> extra = {})
    {
        Start(std::move(extra));
        SV_InitGame();
        SV_SpawnServer("room", "", ss_game, false, false);
        ASSERT_NE(ge, nullptr);
    }

    // A box entity of the given half size at `origin`, linked, solid.
    edict_s *Thing(int movetype, const vec3_t origin, float half = 8)
    {
        edict_s *e = G_Spawn();
        e->movetype = movetype;
        e->solid = SOLID_BBOX;
        e->clip_mask = CONTENTS_SOLID | CONTENTS_ENTITY;
        e->classname = const_cast<char *>("test_thing");
        VectorCopy(origin, e->entstate.origin);
        VectorSet(e->box_min, -half, -half, -half);
        VectorSet(e->box_max, half, half, half);
        gi.linkentity(e);
        return e;
    }

    // The player in slot 1, standing with its feet at `at`.
    edict_s *Player(const vec3_t at)
    {
        edict_s *p = &g_edicts[1];
        G_InitEdict(p);
        p->classname = const_cast<char *>("player");
        p->client = &game.clients[0];
        p->health = p->health_max = 100;
        p->takedamage = 1;
        p->movetype = PHYSICSTYPE_STEP;
        p->solid = SOLID_BBOX;
        p->clip_mask = CONTENTS_SOLID | CONTENTS_ENTITY;
        VectorSet(p->box_min, -16, -16, 0);
        VectorSet(p->box_max, 16, 16, 56);
        VectorCopy(at, p->entstate.origin);
        gi.linkentity(p);
        return p;
    }

    // The nth entity of a class, in entity order (null when there are fewer).
    edict_s *Named(const char *classname, int nth = 0)
    {
        edict_s *e = nullptr;
        for (int i = 0; i <= nth; i++)
            e = G_Find(e, FOFS(classname), classname);
        return e;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
            G_RunFrame();
    }
};

}  // namespace nvtest
