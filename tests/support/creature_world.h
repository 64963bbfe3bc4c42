// A forged room with the test creature's model in the data and a player to
// chase, for tests of creatures on the real server.
#pragma once

#include "support/test_creature.h"
#include "support/world_fixture.h"

#include <filesystem>

namespace nvtest {

class CreatureTest : public nvtest::WorldGameTest {
protected:
    void SetUp() override
    {
        WorldGameTest::SetUp();
        forge::Bytes model;
        ASSERT_TRUE(forge::WriteFlexModel(forge::TestCreatureModel(), model));
        std::filesystem::create_directories(data / "base" / "models" / "monsters" / "test");
        ASSERT_TRUE(forge::WriteFile((data / "base" / creature::MODEL).string(), model));
    }

    // A cooperative level: the dedicated server would otherwise play
    // deathmatch, which removes every creature.
    void StartCreatureLevel(std::vector<std::string> extra = {})
    {
        extra.insert(extra.begin(), {"+set", "coop", "1"});
        StartLevel(std::move(extra));
    }

    // A player in slot 1 standing at `origin`, lit and visible.
    edict_s *Player(const vec3_t origin)
    {
        edict_s *p = &g_edicts[1];
        G_InitEdict(p);
        p->client = &game.clients[0];
        *p->client = gameclient_s{};
        p->classname = const_cast<char *>("player");
        p->takedamage = 1;
        p->health = p->health_max = 100;
        p->seen_light = 100;
        p->eye_height = 25;
        p->solid = SOLID_BBOX;
        p->movetype = PHYSICSTYPE_NONE;
        p->clip_mask = MASK_MONSTERSOLID;
        VectorCopy(origin, p->entstate.origin);
        VectorSet(p->box_min, -16, -16, -24);
        VectorSet(p->box_max, 16, 16, 32);
        gi.linkentity(p);
        return p;
    }

    // Frames until `done` holds, at most `limit`; the number run.
    template <class F> int FramesUntil(F done, int limit)
    {
        int n = 0;
        while (!done() && n < limit) {
            G_RunFrame();
            n++;
        }
        return n;
    }

    static int Anim(const edict_s *c) { return c->anim_id; }
};

}  // namespace nvtest
