// Items in the world: spawning from the map, picking up into the inventory,
// what stays and what respawns in deathmatch, grouped items and dropping.
#include "game/play_fixture.h"

#include <cstring>

namespace {

using nvtest::PlayTest;
using nvtest::Record;

// Spawns items into a started game and checks what a player gains from them and what becomes of
// the item. No frames run: a test calls an item's touch callback by hand, then steps its thinks on
// a clock it sets itself, so results depend on where the last step left level.time. The rules
// differ by mode, so each test starts play with its own settings before it makes players or items.
class ItemTest : public PlayTest {
protected:
    void Touch(edict_s *item, edict_s *player) { item->touch(item, player, nullptr, nullptr); }

    // Runs an entity's thinks as their times come, up to level time t.
    static void ThinkUntil(edict_s *e, float t)
    {
        // A think has to clear itself or in the end move think_time past t, or this loop does not
        // finish.
        while (e->think && e->think_time <= t) {
            // The clock stands at the due time and not at t, so a delay set inside the think
            // counts from the right moment.
            level.time = e->think_time;
            e->think(e);
        }
        level.time = t;
    }
};

TEST_F(ItemTest, TheItemNamesArePublishedAndRowZeroIsEmpty)
{
    StartPlay();
    EXPECT_EQ(Record().configstrings[CS_ITEMS], "");
    EXPECT_EQ(Record().configstrings[CS_ITEMS + 25], "Minor health");
    EXPECT_EQ(game.num_items, static_cast<int>(pe->p_num_items));
}

TEST_F(ItemTest, AnItemRestsAboveTheFloorUnlessItFloats)
{
    StartPlay();
    edict_s *resting = Item("item_health_half");
    // 200 is the spawn height, which the floating item below keeps; 200 - 128 + 24 puts this one
    // at 96.
    EXPECT_FLOAT_EQ(resting->entstate.origin[2], 200 - 128 + 24);
    EXPECT_EQ(resting->solid, SOLID_TRIGGER);
    EXPECT_TRUE(resting->entstate.effect_flags & EF_TAKEABLE);
    EXPECT_NE(resting->persistent_fx, 0);
    edict_s *floating = Item("item_health_half", 0x2);
    EXPECT_FLOAT_EQ(floating->entstate.origin[2], 200);
    edict_s *coop_only = Item("item_health_half", 0x1);
    EXPECT_EQ(coop_only->item_record, nullptr) << "a coop item outside coop is not set up";
}

TEST_F(ItemTest, APlayerTakesHealthUpToTheLimitAndTheItemGoes)
{
    StartPlay();
    edict_s *p = Player();
    edict_s *full = Item("item_health_full");
    Touch(full, p);
    EXPECT_EQ(full->solid, SOLID_TRIGGER) << "refused at full health";

    // The item is worth 30 points: 90 + 30 is cut to the limit of 100, while the boosted one below
    // takes 100 to 130.
    p->health = 90;
    Touch(full, p);
    EXPECT_EQ(p->health, 100);
    EXPECT_EQ(full->think, G_FreeEdict);
    EXPECT_EQ(full->solid, SOLID_NOT);

    edict_s *boost = Item("item_health_full");
    boost->style = 1;
    Touch(boost, p);
    EXPECT_EQ(p->health, 130) << "the style bit lifts health over the limit";
}

TEST_F(ItemTest, WeaponsGiveAmmunitionAndAnOwnedOneGivesOnlyAmmunition)
{
    StartPlay();
    edict_s *p = Player();
    Touch(Item("item_weapon_hellstaff"), p);
    EXPECT_EQ(Inventory(p, "hell"), 1);
    EXPECT_EQ(Inventory(p, "Hell-staff-ammo"), 50);
    edict_s *again = Item("item_weapon_hellstaff");
    Touch(again, p);
    EXPECT_EQ(Inventory(p, "Hell-staff-ammo"), 100);
    EXPECT_EQ(again->think, G_FreeEdict);

    // Read first, so the checks hold whatever mana the player starts with.
    int mana = Inventory(p, "Off-mana");
    Touch(Item("item_mana_offensive_half"), p);
    EXPECT_EQ(Inventory(p, "Off-mana"), mana + 20);
    p->client->playerinfo.flags |= FL_CHICKEN;
    Touch(Item("item_mana_offensive_full"), p);
    EXPECT_EQ(Inventory(p, "Off-mana"), mana + 20) << "a chicken takes nothing";
}

TEST_F(ItemTest, InCoopAnOwnedWeaponIsRefusedAndATakenOneStays)
{
    StartPlay({"+set", "coop", "1"});
    edict_s *p = Player();
    edict_s *w = Item("item_weapon_hellstaff");
    Touch(w, p);
    EXPECT_EQ(Inventory(p, "hell"), 1);
    EXPECT_EQ(w->solid, SOLID_TRIGGER);
    EXPECT_NE(w->think, G_FreeEdict);
    // The owner touches the same weapon again and stays at 50, where the test above, outside coop,
    // reaches 100.
    Touch(w, p);
    EXPECT_EQ(Inventory(p, "Hell-staff-ammo"), 50);
}

TEST_F(ItemTest, InDeathmatchATakenItemComesBackAfterItsDelay)
{
    StartPlay({"+set", "deathmatch", "1"});
    edict_s *p = Player();
    edict_s *w = Item("item_weapon_hellstaff");
    EXPECT_FLOAT_EQ(w->wait, 30);
    game.dm_player_count = 4;
    level.time = 10;
    Touch(w, p);
    EXPECT_EQ(w->solid, SOLID_NOT);
    EXPECT_TRUE(w->entstate.effect_flags & EF_RESPAWNING);
    EXPECT_FALSE(w->entstate.effect_flags & EF_TAKEABLE);
    // Taken at 10, the weapon is due back at 10 + 15 + 21 = 46, so it is looked at just before, at
    // 45.8, and then at 46.
    ThinkUntil(w, 10 + 15 + 21 - 0.2f);
    EXPECT_EQ(w->solid, SOLID_NOT);
    ThinkUntil(w, 10 + 15 + 21);
    EXPECT_EQ(w->solid, SOLID_TRIGGER);
    EXPECT_TRUE(w->entstate.effect_flags & EF_TAKEABLE);
}

TEST_F(ItemTest, GroupedItemsKeepComingBackAfterTheFirstRespawn)
{
    StartPlay({"+set", "deathmatch", "1"});
    edict_s *p = Player();
    edict_s *a = Item("item_health_half");
    edict_s *b = Item("item_health_half");
    // The items are spawned singly, so the test links the group itself: a leads and b is the end
    // of the chain.
    a->team = b->team = const_cast<char *>("pair");
    a->team_master = b->team_master = a;
    a->team_chain = b;
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        // Low health before each touch, or the item could be refused at the limit and stay solid.
        p->health = 10;
        Touch(a, p);
        p->health = 10;
        Touch(b, p);
        ASSERT_EQ(a->solid, SOLID_NOT);
        ASSERT_EQ(b->solid, SOLID_NOT);
        ThinkUntil(a, level.time + 60);
        // The clock is already 60 s on; a think of b that was due earlier runs with level.time set
        // back to its own due time.
        ThinkUntil(b, level.time + 60);
        EXPECT_EQ(a->solid, SOLID_TRIGGER);
        EXPECT_EQ(b->solid, SOLID_TRIGGER);
    }
}

TEST_F(ItemTest, ADroppedItemIsNotTakenByItsDropperAndVanishesInDeathmatch)
{
    StartPlay({"+set", "deathmatch", "1", "+set", "maxclients", "2"});
    edict_s *p = Player(0);
    edict_s *q = Player(1);
    q->health = 50;
    p->health = 50;
    edict_s *d = Drop_Item(p, pe->FindItem("Minor health"));
    EXPECT_FLOAT_EQ(d->velocity[2], 300);
    // At 50 health the dropper has room for more, so unchanged health means a refusal because of
    // who dropped it.
    Touch(d, p);
    EXPECT_EQ(p->health, 50);
    // Within a second the drop's own think puts the ordinary touch in place and leaves freeing as
    // the next think.
    ThinkUntil(d, level.time + 1);
    EXPECT_EQ(d->touch, Touch_Item);
    EXPECT_EQ(d->think, G_FreeEdict);
    Touch(d, q);
    EXPECT_EQ(q->health, 60);
}

}  // namespace
