// Damage against the game's own import table: armour, skill scaling,
// protection, knock-back, and the death report reaching every kind of class.
#include "game/game_fixture.h"

#include <climits>
#include <functional>

namespace {

using nvtest::GameTest;

class DamageTest : public GameTest {
protected:
    void SetUp() override { GameTest::SetUp(); }

    // Must run before Player or Thing. The sound hooks are replaced after the start so that pain
    // and death sounds need no engine.
    void Begin(std::vector<std::string> extra = {})
    {
        StartGame(std::move(extra));
        gi.soundindex = [](const char *) { return 1; };
        gi.sound = [](edict_s *, chan_t, int, float, float, float) {};
    }

    // Always the same entity and client, set up again at each call, so a table row starts without
    // the armour or protection of the row before. A pointer from an earlier call refers to this
    // same player.
    edict_s *Player()
    {
        edict_s *p = &g_edicts[1];
        G_InitEdict(p);
        p->client = &game.clients[0];
        *p->client = gameclient_s{};
        p->takedamage = 1;
        p->health = p->health_max = 100;
        p->movetype = PHYSICSTYPE_STEP;
        VectorSet(p->box_size, 32, 32, 64);
        return p;
    }

    // A new entity at each call and without a client, so player-only rules such as armour do not
    // touch it. The test of knock-back works its numbers from this box size.
    edict_s *Thing()
    {
        edict_s *e = G_Spawn();
        e->takedamage = 1;
        e->health = 100;
        e->movetype = PHYSICSTYPE_STEP;
        VectorSet(e->box_size, 20, 20, 20);
        return e;
    }
};

// Silver takes 30 of 60 and loses 30 points. Gold takes three quarters, 30 of 40, but never more
// than is left: with 10 points it stops 10 and 50 go through. A single point of spell damage costs
// one point of health and one of armour. At skill 0, 3 halves to 1.5 and becomes 2.
TEST_F(DamageTest, ArmourSkillAndProtectionDecideWhatGetsThrough)
{
    struct Case {
        const char *what;
        const char *skill, *deathmatch;
        int         armor_type;
        float       armor;
        int         damage, dflags;
        int         health_after;
        float       armor_after;
    } cases[] = {
        {"silver takes half", "1", "0", ARMOR_SILVER, 100, 60, 0, 70, 70},
        {"gold runs out and the rest goes through", "1", "0", ARMOR_GOLD, 10, 60, 0, 50, 0},
        {"gold lets a quarter through", "1", "0", ARMOR_GOLD, 250, 40, 0, 90, 220},
        {"gold lets a quarter of a spell through", "1", "0", ARMOR_GOLD, 250, 40, DMGF_SPELL, 90, 220},
        {"one point of spell damage on gold", "1", "0", ARMOR_GOLD, 250, 1, DMGF_SPELL, 99, 249},
        {"armour bypassed", "1", "0", ARMOR_SILVER, 100, 60, DMGF_BYPASS_ARMOR, 40, 100},
        {"skill 0 halves, rounding up", "0", "0", ARMOR_NONE, 0, 3, 0, 98, 0},
        {"deathmatch at skill 2 leaves it", "2", "1", ARMOR_NONE, 0, 10, 0, 90, 0},
        {"deathmatch at skill 3 doubles it", "3", "1", ARMOR_NONE, 0, 10, 0, 80, 0},
    };
    Begin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Changed between hits in one running game, so T_Damage has to look at the current values
        // each time.
        Cvar_FullSet("skill", c.skill, 0);
        Cvar_FullSet("deathmatch", c.deathmatch, 0);
        edict_s *p = Player();
        p->client->playerinfo.persistent.armour_kind = c.armor_type;
        p->client->playerinfo.persistent.armour_amount = c.armor;
        // The world stands in as both inflictor and attacker. Knock-back is turned off so that the
        // row is about health alone.
        T_Damage(p, g_edicts, g_edicts, nullptr, nullptr, nullptr, c.damage, 0, c.dflags | DMGF_NO_KNOCKBACK, 0);
        EXPECT_EQ(p->health, c.health_after);
        EXPECT_FLOAT_EQ(p->client->playerinfo.persistent.armour_amount, c.armor_after);
    }
}

// Each row applies its protection to a freshly set-up player just before a hit of 10. The second
// row has the same protection as the first, and the flag alone lets the hit through, 100 to 90.
TEST_F(DamageTest, ProtectedTargetsLoseNothing)
{
    Begin();
    struct Case {
        const char                    *what;
        std::function<void(edict_s *)> protect;
        int                            dflags;
        int                            health_after;
    } cases[] = {
        {"invulnerable", [](edict_s *p) { p->client->protect_until = level.time + 5; }, 0, 100},
        {"invulnerability ignored", [](edict_s *p) { p->client->protect_until = level.time + 5; }, DMGF_NO_PROTECTION,
         90},
        {"god mode", [](edict_s *p) { p->entity_flags |= FL_NO_DAMAGE; }, 0, 100},
        {"watching a remote camera", [](edict_s *p) { p->client->camera_count = 1; }, 0, 100},
        {"no health loss", [](edict_s *) {}, DMGF_NO_HEALTH_LOSS, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *p = Player();
        c.protect(p);
        T_Damage(p, g_edicts, g_edicts, nullptr, nullptr, nullptr, 10, 0, c.dflags | DMGF_NO_KNOCKBACK, 0);
        EXPECT_EQ(p->health, c.health_after);
    }
}

TEST_F(DamageTest, KnockBackPushesAlongTheHitAndLiftsAGroundedTarget)
{
    Begin();
    const vec3_t east = {1, 0, 0};
    // The hit has no upward part, so vz is all lift: as much as the push, but at most 60. The
    // plain row has 10 x 600 / 103.92 = 57.735 in both; the heavy row pushes at 173.2 and lifts at
    // 60. For 1000 the formula gives about 5774, which is held at 512.
    struct Case {
        const char *what;
        int         knockback, dflags;
        bool        on_ground;
        float       vx, vz;
    } cases[] = {
        // k = knockback x 600 / (|box size| x 3), |(20,20,20)| = 34.64
        {"plain", 10, 0, false, 57.735f, 57.735f},
        {"heavy triples", 10, DMGF_HEAVY_KNOCKBACK, false, 173.2f, 60},
        {"capped at 512", 1000, 0, false, 512, 60},
        {"none asked", 10, DMGF_NO_KNOCKBACK, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edict_s *e = Thing();
        T_Damage(e, g_edicts, g_edicts, east, nullptr, nullptr, 1, c.knockback, c.dflags, 0);
        EXPECT_NEAR(e->velocity[0], c.vx, 0.1f);
        EXPECT_NEAR(e->velocity[2], c.vz, 0.1f);
        EXPECT_EQ(e->health, 99);
    }

    edict_s *door = Thing();
    door->movetype = PHYSICSTYPE_PUSH;
    T_Damage(door, g_edicts, g_edicts, east, nullptr, nullptr, 1, 100, 0, 0);
    EXPECT_EQ(VectorLength(door->velocity), 0) << "pushers are not knocked back";
}

// At file scope because a die callback cannot capture. Tests that check it set it to 0 first.
int  deaths;
void CountDeath(edict_s *self, edict_s *, edict_s *, int, vec3_t)
{
    deaths++;
    self->dead_state = 2;
}
// Does nothing; a class counts as answering a message when its table entry is not null, and this
// fills the entry.
void NoteMessage(edict_s *, qmessage_s *) {}

// A class that answers death gets a death message in place of the die callback, even when it has
// both. One that answers pain alone must still die through its callback, or it would be left
// standing with no health.
TEST_F(DamageTest, EveryKindOfClassDiesWhenItsHealthRunsOut)
{
    Begin();
    const int cid = 40;  // a class id no class uses in these tests
    struct Case {
        const char *what;
        bool        pain_receiver, death_receiver, die_callback;
        int         deaths, death_messages;
    } cases[] = {
        {"a die callback and no class receivers", false, false, true, 1, 0},
        {"a class that only answers pain", true, false, true, 1, 0},
        {"a class that answers death", true, true, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        classStatics[cid] = classstatics_s{};
        classStatics[cid].msgReceivers[GMSG_PAIN] = c.pain_receiver ? NoteMessage : nullptr;
        classStatics[cid].msgReceivers[GMSG_DEATH] = c.death_receiver ? NoteMessage : nullptr;
        edict_s *e = Thing();
        e->class_id = cid;
        e->msgHandler = G_CB(DefaultMsgHandler);
        e->die = c.die_callback ? G_CB(CountDeath) : nullptr;
        deaths = 0;
        T_Damage(e, g_edicts, g_edicts, nullptr, nullptr, nullptr, 500, 0, DMGF_NO_KNOCKBACK, 0);
        EXPECT_LE(e->health, 0);
        EXPECT_EQ(deaths, c.deaths);
        int messages = 0;
        // Nothing has handled the queue yet, so the message can still be counted on it. The walk
        // stops at the rear sentinel, which holds no message.
        for (SinglyLinkedListNode_s *n = e->msg_queue.front; n && n != e->msg_queue.rearSentinel; n = n->next)
            messages += static_cast<qmessage_s *>(n->value.t_void_p)->id == GMSG_DEATH;
        EXPECT_EQ(messages, c.death_messages);
        ClearMessageQueue(e);
    }
    // The class table is global, so the borrowed entry is emptied before other tests use it.
    classStatics[cid] = classstatics_s{};
}

// A health or a damage at the ends of the integers used to wrap round: a
// corpse at the lowest health came back with the highest and could never
// be killed, and a negative damage on the highest health killed.
TEST_F(DamageTest, HealthAndDamageAtTheEndsOfTheRangeStayThere)
{
    Begin();
    const int cid = 40;  // a class id no class uses in these tests
    classStatics[cid] = classstatics_s{};
    classStatics[cid].msgReceivers[GMSG_DEATH_PAIN] = NoteMessage;
    struct Case {
        const char *what;
        bool        creature, player;
        const char *skill, *deathmatch;
        int         health, damage;
        int         health_after;
    } cases[] = {
        {"a corpse at the lowest health", true, false, "1", "0", INT_MIN, 5, INT_MIN},
        {"a corpse one above it", true, false, "1", "0", INT_MIN + 1, 5, INT_MIN},
        {"a negative damage on the highest health", false, false, "1", "0", INT_MAX, -5, INT_MAX},
        {"a usual hit", false, false, "1", "0", 100, 30, 70},
        {"a large negative damage doubled in deathmatch", false, true, "3", "1", 100, -1200000000, INT_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_FullSet("skill", c.skill, 0);
        Cvar_FullSet("deathmatch", c.deathmatch, 0);
        edict_s *e = c.player ? Player() : Thing();
        if (c.creature) {
            e->server_flags |= SVF_MONSTER;
            e->class_id = cid;
            e->msgHandler = G_CB(DefaultMsgHandler);
        }
        e->health = c.health;
        T_Damage(e, g_edicts, g_edicts, nullptr, nullptr, nullptr, c.damage, 0, 0, 0);
        EXPECT_EQ(e->health, c.health_after);
        ClearMessageQueue(e);
    }
    classStatics[cid] = classstatics_s{};

    // the hits a player's view adds up are held too
    Cvar_FullSet("deathmatch", "0", 0);
    edict_s *p = Player();
    p->client->damage_total = INT_MAX - 1;
    T_Damage(p, g_edicts, g_edicts, nullptr, nullptr, nullptr, 10, 0, DMGF_NO_KNOCKBACK, 0);
    // Skill is still 3 from the last row, but with deathmatch back at 0 the ten points are not
    // doubled.
    EXPECT_EQ(p->health, 90);
    EXPECT_EQ(p->client->damage_total, INT_MAX);
}

// A creature striking the world floor: its damage grows with its health,
// which times ten in floats stays clear of the integers' end.
TEST_F(DamageTest, ACreatureLandingHardTakesImpactDamageWhateverItsHealth)
{
    Begin();
    // The world has to be solid brushwork for the trace below to stand for a landing on its floor.
    g_edicts[0].solid = SOLID_BSP;
    struct Case {
        const char *what;
        int         health;
        float       speed;
        int         taken;  // -1: more than 100 million
    } cases[] = {
        {"at 700 a creature of 100 takes floor(sqrt(70))", 100, 700, 8},
        {"at 600 it takes none", 100, 600, 0},
        {"at 700 a creature of the highest health", INT_MAX, 700, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        level.time = 10;
        // A new creature for each row, so the pause in impact damage that one landing sets cannot
        // shield the next.
        edict_s *e = Thing();
        e->server_flags |= SVF_MONSTER;
        e->health = c.health;
        VectorSet(e->velocity, 0, 0, -c.speed);
        trace_s tr{};
        tr.ent = g_edicts;
        tr.fraction = 0.5f;
        VectorSet(tr.plane.normal, 0, 0, 1);
        DoImpactDamage(e, &tr);
        // Widened before subtracting, so the difference could not overflow even if the health had
        // gone far below zero.
        const long long taken = static_cast<long long>(c.health) - e->health;
        if (c.taken >= 0) {
            EXPECT_EQ(taken, c.taken);
        } else {
            EXPECT_GT(taken, 100000000);
            EXPECT_GT(e->health, 0);
        }
        // Checks both ways: a landing that hurts starts the pause, and one that does not leaves it
        // unset.
        EXPECT_EQ(e->impact_time > level.time, taken > 0) << "no more impact damage for 0.3 s";
        ClearMessageQueue(e);
    }
}

// The bomb lies to the west at the same height, so the kick must point east, and its upward part
// is added lift. CountDeath does not touch the velocity, so the whole speed of 60 comes from
// Killed.
TEST_F(DamageTest, AKilledThingStandingStillIsKickedAwayFromTheInflictor)
{
    Begin();
    edict_s *bomb = G_Spawn();
    VectorSet(bomb->entstate.origin, -10, 0, 0);
    edict_s *e = Thing();
    e->die = G_CB(CountDeath);
    deaths = 0;
    Killed(e, bomb, bomb, 20, e->entstate.origin, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_NEAR(VectorLength(e->velocity), 60, 0.01f);
    EXPECT_GT(e->velocity[0], 0);
    EXPECT_GT(e->velocity[2], 0);

    edict_s *still = Thing();
    still->die = G_CB(CountDeath);
    // DAMAGE_NO_KICK goes in the place of the damage amount and marks a death that leaves the
    // velocity alone.
    Killed(still, bomb, bomb, DAMAGE_NO_KICK, still->entstate.origin, 0);
    EXPECT_EQ(VectorLength(still->velocity), 0);
}

}  // namespace
