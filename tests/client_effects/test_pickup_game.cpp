// Items in a running game on the demo map: each shows its look, a defensive
// spell its circling motes, and taking one flashes once.
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"

using FxPickupGame = nvtest::ClientTest;

TEST_F(FxPickupGame, AnItemShowsItsLookAndItsPickupFlashesOncePerPickup)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);

    // The items' looks arrived once each with their entities.
    int looks = 0;
    int item = -1;
    for (int i = 1; i < MAX_NETWORKABLE_EDICTS; i++)
        for (client_entity_s *e = cl_entities[i].effects; e; e = e->next)
            if (e->effect_id >= FX_HEALTH_PICKUP && e->effect_id <= FX_AMMO_PICKUP) {
                looks++;
                if (e->effect_id == FX_AMMO_PICKUP && item < 0)
                    item = i;
            }
    EXPECT_GE(looks, 5) << "the demo map's items";
    ASSERT_GT(item, 0);

    // The polymorph's four motes, each with its look in the data.
    int motes = 0, with_look = 0;
    for (int i = 1; i < MAX_NETWORKABLE_EDICTS; i++)
        for (client_entity_s *e = cl_entities[i].effects; e; e = e->next)
            if (e->effect_id == FX_DEFENSE_PICKUP && e->add_to_view) {
                motes++;
                with_look += e->r.model && *e->r.model;
            }
    EXPECT_EQ(motes, 4);
    EXPECT_EQ(with_look, 4);

    // Set a mana item down on the player (health is not taken at full health):
    // one pickup, one flash.
    FX_ResetSpawnCounts();
    edict_s *thing = EDICT_NUM(item);
    edict_s *player = EDICT_NUM(cl.playernum + 1);
    VectorCopy(player->entstate.origin, thing->entstate.origin);
    SV_LinkEdict(thing);
    Frames(20);
    EXPECT_EQ(FX_SpawnCount(FX_PICKUP), 1);
    Frames(20);
    EXPECT_EQ(FX_SpawnCount(FX_PICKUP), 1) << "taken once";
}
