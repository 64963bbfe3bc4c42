// Hiding the players and lasting spells while a cinematic runs, and giving
// them back with their timed powers moved on by the time the scene took.
#include "game/play_fixture.h"

namespace {

using nvtest::Record;

// Two client slots are started because later tests use Player(1) as a rival owner or a late
// arrival. The clock starts at 20 so that a power which ran out a second earlier still has an
// ordinary expiry time, 19.
class CinematicTest : public nvtest::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        StartPlay({"+set", "maxclients", "2"});
        level.time = 20.0f;
    }
};

TEST_F(CinematicTest, PowersStandStillWhileThePlayersAreHidden)
{
    // A running power's expiry moves on by the time away: a tome ending at 25, hidden at 20 and
    // restored at 32, ends at 37, so 5 seconds remain. One that ran out at 19 stays there and
    // reads 19 - 32 = -13. With no time away nothing moves and nothing restarts, though both
    // powers are running.
    struct {
        const char *what;
        float       away;        // seconds between hiding and restoring
        float       tome_left;   // seconds of the tome at the hide (negative: run out)
        float       tome_after;  // its expiry after the restore, from the restore
        bool        tome_restarts;
        float       speed_left;  // the speed shrine's seconds at the hide
        bool        speed_restarts;
    } cases[] = {
        {"a tome with 5 seconds left keeps them over 12 seconds", 12, 5, 5, true, -1, false},
        {"a tome that had run out is not restarted", 12, -1, -13, false, 8, true},
        {"a restore in the same frame changes no power", 0, 5, 5, false, 8, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one player and one record, so the clock, powers, flags and recorded
        // effects are all set again before each hide.
        Record().effects.clear();
        level.time = 20.0f;
        edict_s      *p = Player();
        playerinfo_s &pi = p->client->playerinfo;
        p->entstate.modelindex = 255;
        p->solid = SOLID_BBOX;
        pi.powerup_end = level.time + c.tome_left;
        pi.speed_end = level.time + c.speed_left;
        pi.shield_end = level.time + 3;
        p->client->power_flags = 0;
        p->entstate.effect_flags = 0;
        pi.level_time = level.time;

        remove_non_cinematic_entites(nullptr);
        EXPECT_EQ(p->entstate.modelindex, 0);
        EXPECT_EQ(p->solid, SOLID_NOT);
        EXPECT_EQ(pi.in_scene, 1);
        // The remaining three seconds come back after the restore, so the hide has to keep them
        // somewhere other than in this field.
        EXPECT_EQ(pi.shield_end, 0) << "the shield is taken away for the scene";

        level.time += c.away;
        // Emptied after the hide, so started() finds just the effects that the restore begins.
        Record().effects.clear();
        reinstate_non_cinematic_entites(nullptr);
        EXPECT_EQ(p->entstate.modelindex, 255);
        EXPECT_EQ(p->solid, SOLID_BBOX);
        EXPECT_EQ(pi.in_scene, 0);
        EXPECT_NEAR(pi.powerup_end - level.time, c.tome_after, 0.01f);
        auto started = [](int fx) {
            return std::find(Record().effects.begin(), Record().effects.end(), fx) != Record().effects.end();
        };
        EXPECT_EQ(started(90), c.tome_restarts);
        EXPECT_EQ((p->client->power_flags & POWER_TOME) != 0, c.tome_restarts);
        EXPECT_EQ((p->entstate.effect_flags & EF_POWERUP) != 0, c.tome_restarts);
        EXPECT_EQ(started(141), c.speed_restarts) << "the feet trail";
        EXPECT_EQ((p->client->power_flags & POWER_SPEED) != 0, c.speed_restarts);
        EXPECT_EQ((p->entstate.effect_flags & EF_SPEED) != 0, c.speed_restarts);
        if (c.away > 0)
            EXPECT_NEAR(pi.shield_end - level.time, 3, 0.01f) << "the shield comes back with its time";
        else
            EXPECT_EQ(pi.shield_end, 0) << "no time passed: the shield stays off";
    }
}

TEST_F(CinematicTest, LastingSpellsLeaveTheStageOnlyForTheirOwnerWhenOneIsNamed)
{
    edict_s *p = Player(), *q = Player(1);
    // The cast drops the const of a string literal, which must therefore not be written through
    // classname.
    auto     spell = [](const char *name, edict_s *owner) {
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>(name);
        e->owner = owner;
        return e;
    };
    // The first two differ in owner alone. The last has the same owner as the first, so its
    // classname is what spares it.
    edict_s *mine = spell("Spell_Maceball", p), *theirs = spell("Spell_Maceball", q);
    edict_s *unowned = spell("Spell_PhoenixArrow", nullptr), *other = spell("Spell_Other", p);
    remove_non_cinematic_entites(p);
    EXPECT_FALSE(mine->in_use);
    EXPECT_TRUE(theirs->in_use);
    EXPECT_TRUE(unowned->in_use);
    EXPECT_TRUE(other->in_use);
    // The first scene is ended before the second begins. A null owner then takes the spells of
    // every owner and those with none.
    reinstate_non_cinematic_entites(nullptr);
    remove_non_cinematic_entites(nullptr);
    EXPECT_FALSE(theirs->in_use);
    EXPECT_FALSE(unowned->in_use);
    EXPECT_TRUE(other->in_use) << "only the lasting spells go";
}

TEST_F(CinematicTest, APlayerWhoCameInDuringTheSceneKeepsItsModel)
{
    edict_s *p = Player();
    p->entstate.modelindex = 255;
    remove_non_cinematic_entites(nullptr);
    // Set up after the hide, so a restore that wrote back a stored model or moved this expiry
    // would show. The expiry stays at 4 past the hide and reads 4 - 10 = -6.
    edict_s *late = Player(1);
    late->entstate.modelindex = 255;
    late->client->playerinfo.powerup_end = level.time + 4;
    level.time += 10;
    reinstate_non_cinematic_entites(nullptr);
    EXPECT_EQ(late->entstate.modelindex, 255);
    EXPECT_NEAR(late->client->playerinfo.powerup_end - level.time, -6, 0.01f) << "its powers are not moved on";
    EXPECT_EQ(p->entstate.modelindex, 255);
}

}  // namespace
