// The morph and the chicken on a forged map through the real server: a
// creature struck by a morph arrow fades into a chicken and, 20 s later,
// comes back as itself with its keys and item, counted once, its death
// target still firing; a map chicken's "map" key only names a creature; the
// chicken's empty sound slot stays silent.
#include "game/g_local.h"
#include "game/monster/m_monster.h"
#include "game/spells/spl_local.h"
#include "support/world_fixture.h"

#include <string>
#include <vector>

namespace {

using forge::BoxBrush;
using forge::Entity;

std::vector<std::string> &Played()
{
    static std::vector<std::string> names;
    return names;
}

class MorphTest : public nvtest::WorldGameTest {
protected:
    std::string OtherEntities() const override
    {
        std::string e;
        e += Entity({{"classname", "monster_chicken"},
                     {"origin", "200 0 24"},
                     {"targetname", "hen"},
                     {"deathtarget", "bell"},
                     {"spawnflags", "4"},
                     {"item", "item_health_half"}});
        e += Entity({{"classname", "monster_chicken"}, {"origin", "-300 300 24"}, {"map", "func_door"}, {"time", "1"}});
        e += Entity({{"classname", "monster_chicken"}, {"origin", "-300 -300 24"}, {"map", "monster_chicken"}});
        e += Entity({{"classname", "func_door"}, {"targetname", "bell"}, {"angle", "-1"}, {"speed", "1000"}},
                    BoxBrush({400, 400, 0}, {464, 464, 64}, "demo/stone"));
        return e;
    }

    void StartCoop()
    {
        StartLevel({"+set", "coop", "1"});
        Frames(3);
    }

    edict_s *WithName(const char *targetname)
    {
        edict_s *found = nullptr;
        for (int i = 1; i < globals.entity_count; i++) {
            edict_s *e = &g_edicts[i];
            if (e->in_use && e->targetname && !strcmp(e->targetname, targetname) && (e->server_flags & SVF_MONSTER))
                found = e;
        }
        return found;
    }

    template <class F> int FramesUntil(F done, int limit)
    {
        int n = 0;
        for (; n < limit && !done(); n++)
            G_RunFrame();
        return n;
    }
};

TEST_F(MorphTest, AStruckCreatureTurnsChickenAndComesBackWithItsKeysItemAndCount)
{
    StartCoop();
    Frames(25);  // the map's other chickens have changed back
    edict_s *hen = WithName("hen");
    ASSERT_NE(hen, nullptr);
    ASSERT_NE(hen->item_record, nullptr);
    const int      count = level.creature_total;
    const unsigned flags = hen->spawnflags;
    const int      original = G_EntityNumber(hen);

    // The ring's first arrow flies east, straight at it.
    vec3_t   at = {0, 0, 24}, aim = {0, 0, 0};
    edict_s *caster = Thing(PHYSICSTYPE_NONE, at);
    SpellCastMorph(caster, at, aim);
    int arrows = 0;
    for (int i = 1; i < globals.entity_count; i++)
        arrows += g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, "Spell_MorphArrow");
    EXPECT_EQ(arrows, 6);

    auto chicken_of = [&]() -> edict_s * {
        for (int i = 1; i < globals.entity_count; i++) {
            edict_s *e = &g_edicts[i];
            if (e->in_use && e->morph_original == &g_edicts[original])
                return e;
        }
        return nullptr;
    };
    ASSERT_LT(FramesUntil([&] { return chicken_of() != nullptr; }, 40), 40) << "no chicken took its place";
    edict_s *chicken = chicken_of();
    EXPECT_STREQ(chicken->map, "monster_chicken");
    EXPECT_NEAR(chicken->time, level.time + 20, 0.25f);
    EXPECT_FALSE(g_edicts[original].server_flags & SVF_MONSTER) << "the creature is out of the world";
    EXPECT_EQ(level.creature_total, count) << "the chicken is not counted apart";

    ASSERT_LT(FramesUntil([&] { return WithName("hen") != nullptr; }, 260), 260) << "it never came back";
    edict_s *back = WithName("hen");
    EXPECT_STREQ(back->deathtarget, "bell");
    EXPECT_EQ(back->spawnflags, flags);
    EXPECT_NE(back->item_record, nullptr) << "the item it carried";
    EXPECT_EQ(level.creature_total, count) << "counted once after the round trip";
    EXPECT_FALSE(g_edicts[original].in_use && g_edicts[original].morph_original) << "the kept creature is freed";

    edict_s *bell = G_Find(nullptr, FOFS(targetname), "bell");
    ASSERT_NE(bell, nullptr);
    const float bell_z = bell->entstate.origin[2];
    Frames(15);  // faded in and started
    T_Damage(back, g_edicts, g_edicts, vec3_origin, back->entstate.origin, vec3_origin, 1000, 0, 0, 0);
    Frames(20);
    EXPECT_NE(bell->entstate.origin[2], bell_z) << "its death target still fires";
}

TEST_F(MorphTest, AMapChickensMapKeyOnlyEverNamesACreature)
{
    StartCoop();
    const int count = level.creature_total;
    // The chicken given a door's class changes back at its first check and
    // nothing takes its place; the one given a creature's class brings one.
    Frames(30);
    int chickens = 0, doors = 0;
    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (!e->in_use || !e->classname)
            continue;
        chickens += !strcmp(e->classname, "monster_chicken");
        doors += !strcmp(e->classname, "func_door");
    }
    EXPECT_EQ(doors, 1) << "a door was spawned from a chicken's key";
    EXPECT_EQ(chickens, 2);
    EXPECT_EQ(level.creature_total, count - 1);
}

TEST_F(MorphTest, TheChickensStepAsksForAnEmptySlotAndPlaysNothing)
{
    StartCoop();
    Played().clear();
    gi.sound = [](edict_s *, chan_t channel, int index, float, float, float) {
        Played().push_back(std::to_string(channel) + ":" + std::to_string(index));
    };
    edict_s *hen = WithName("hen");
    ASSERT_NE(hen, nullptr);
    SetAnim(hen, 1);  // its walk, whose steps ask for slot 2
    Frames(10);
    for (const std::string &s : Played())
        EXPECT_NE(s.rfind("4:", 0), 0u) << "a step played " << s;
}

}  // namespace
