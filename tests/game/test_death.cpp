// A player's death: the obituary by cause and the score it moves, gibbing,
// damaged and lost body parts, and their repair as health returns.
#include "play_fixture.h"

#include <algorithm>

namespace {

using nvtest::PlayTest;
using nvtest::Record;

// These tests injure or kill a player by calling the death, obituary, dismemberment and repair
// functions directly, then read the marks left on the entity and its client. Each test picks its
// game mode through Start, which must run before Fighter can supply a player. Body state lives in
// two places that have to agree: flag bits on the entity's mesh nodes, read by Hidden and Damaged,
// and the damaged_parts mask in the persistent player data.
class DeathTest : public PlayTest {
protected:
    void Start(std::vector<std::string> extra)
    {
        // The argument is taken by value so that the player limit can be added to each test's own
        // settings before the list is moved on.
        extra.insert(extra.end(), {"+set", "maxclients", "2"});
        StartPlay(std::move(extra));
        gi.RemoveEffects = [](edict_s *, int) {};
        gi.RemovePersistantEffect = [](int, int) -> qboolean { return true; };
    }

    edict_s *Fighter(int slot)
    {
        edict_s *p = Player(slot);
        p->in_use = true;
        Q_strncpyz(p->client->playerinfo.persistent.sound_folder, "player/male", 64);
        return p;
    }

    static bool Hidden(edict_s *p, int node) { return p->entstate.mesh_nodes[node].flags & 0x10; }
    static bool Damaged(edict_s *p, int node) { return p->entstate.mesh_nodes[node].flags & 0x4; }
};

TEST_F(DeathTest, AKillInDeathmatchScoresTellsEveryoneAndLeadsToTheScoreboard)
{
    Start({"+set", "deathmatch", "1"});
    edict_s *victim = Fighter(0), *killer = Fighter(1);
    level.time = 12;
    // A health of -5 kills without reaching the gib limit, so the ordinary death path runs. It
    // also differs from the -1 expected at the end, which shows that player_die rewrites the
    // value.
    victim->health = -5;
    victim->client->means_of_death = 1;
    player_die(victim, killer, killer, 50, vec3_origin);
    ASSERT_EQ(Record().obituaries.size(), 1u);
    EXPECT_GE(Record().obituaries[0], 148);
    EXPECT_LE(Record().obituaries[0], 150);
    EXPECT_EQ(killer->client->resp.score, 1);
    EXPECT_EQ(victim->dead_state, 2);
    // The respawn time is the death time plus one second, 12 + 1.
    EXPECT_FLOAT_EQ(victim->client->respawn_time, 13);
    EXPECT_TRUE(victim->client->playerinfo.show_scores);
    EXPECT_EQ(victim->solid, SOLID_NOT);
    EXPECT_EQ(victim->health, -1);
}

TEST_F(DeathTest, EachCausePrintsItsOwnObituary)
{
    Start({"+set", "coop", "1"});
    struct {
        // first is the lowest of three consecutive message numbers, any of which may be picked:
        // cause 29 may print 244, 245 or 246. Cause 99 shares its range with 42.
        int mod, first;
    } cases[] = {{29, 244}, {31, 250}, {34, 259}, {37, 277}, {38, 271}, {41, 280}, {42, 268}, {43, 325}, {99, 268}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mod);
        // Obituaries pile up in the record, so it is emptied for each cause to keep the count at
        // one.
        Record().obituaries.clear();
        edict_s *p = Fighter(0);
        p->client->means_of_death = c.mod;
        ClientObituary(p, g_edicts, g_edicts);
        ASSERT_EQ(Record().obituaries.size(), 1u);
        EXPECT_GE(Record().obituaries[0], c.first);
        EXPECT_LE(Record().obituaries[0], c.first + 2);
        EXPECT_EQ(p->client->resp.score, 0) << "coop keeps no score";
    }
}

TEST_F(DeathTest, BelowMinusFortyThePlayerGibs)
{
    Start({"+set", "deathmatch", "1"});
    // The two values sit on either side of the limit: exactly -40 leaves the body whole and -41
    // gibs it. The whole body goes first because the loop does not clear server_flags itself.
    for (int health : {-40, -41}) {
        SCOPED_TRACE(health);
        edict_s *p = Fighter(0);
        // Gibbing sets the model index to 0, so it needs a nonzero value beforehand for the check
        // to mean anything.
        p->entstate.modelindex = 255;
        p->health = health;
        player_die(p, g_edicts, g_edicts, 100, vec3_origin);
        bool gibbed = health < -40;
        EXPECT_EQ(p->entstate.modelindex == 0, gibbed);
        EXPECT_EQ((p->server_flags & 0x10) != 0, gibbed);
    }
}

TEST_F(DeathTest, ALivingSinglePlayerIsNeverCutButADeadOneLosesItsUpperBody)
{
    Start({});
    edict_s *p = Fighter(0);
    p->health = 50;
    // Both calls pass the same damage and the same 0x10 bit, so health decides the outcome. At 50
    // the torso, node 0, is only marked, and bit 0 of damaged_parts records it.
    player_dismember(p, g_edicts, 200, hl_TorsoFront | 0x10);
    EXPECT_FALSE(Hidden(p, 0));
    EXPECT_TRUE(Damaged(p, 0));
    EXPECT_TRUE(p->client->playerinfo.persistent.damaged_parts & 1);

    // Zero health already counts as dead here, and one torso hit then hides seven nodes, not just
    // the one struck.
    p->health = 0;
    player_dismember(p, g_edicts, 200, hl_TorsoBack | 0x10);
    for (int node : {0, 1, 5, 6, 10, 11, 15})
        EXPECT_TRUE(Hidden(p, node)) << node;
}

TEST_F(DeathTest, ReturningHealthRepairsDamagedSkins)
{
    Start({});
    edict_s *p = Fighter(0);
    p->health = 90;
    for (int hl : {hl_Head, hl_TorsoFront, hl_TorsoBack, hl_ArmUpperLeft, hl_ArmUpperRight, hl_LegUpperLeft})
        player_dismember(p, g_edicts, 50, hl);
    int damaged = 0;
    for (int n = 0; n < 16; n++)
        damaged += Damaged(p, n);
    // Six hits on different places must leave six separate nodes marked.
    EXPECT_EQ(damaged, 6);
    p->health = 40;
    player_repair_skin(p);
    damaged = 0;
    for (int n = 0; n < 16; n++)
        damaged += Damaged(p, n);
    // Repair is partial at 40 health: three of the six marks go. Only the number is checked, not
    // which parts heal.
    EXPECT_EQ(damaged, 3);
    p->health = 100;
    player_repair_skin(p);
    for (int n = 0; n < 16; n++)
        EXPECT_FALSE(Damaged(p, n)) << n;
    // The persistent mask must be cleared along with the node flags, so that the two records still
    // agree.
    EXPECT_EQ(p->client->playerinfo.persistent.damaged_parts, 0);
}

}  // namespace
