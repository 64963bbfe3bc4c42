// The player's attacks in a deathmatch: a staff swing's damage and kill, the
// flying fist's flight, cost and end at a wall, the defence cool-down, and
// the button the action key presses.
#include "game/play_fixture.h"

#include "game/spells/spl_local.h"

#include <algorithm>

namespace {

using nvtest::PlayTest;
using nvtest::Record;

// These tests call the weapon, defence and button code directly and read the outcome from entity
// fields and from the fixture's Record(). SetUp starts a two-player deathmatch and makes an
// attacker and a victim through Fighter. Each test then steers what a trace strikes through
// Record().trace_hit, fires, and compares health, mana, score or recorded effects. Record() and
// the player fields keep their values between steps of one test, so the order of those steps
// matters and several of them reset a value first.
class WeaponsTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        StartPlay({"+set", "maxclients", "2", "+set", "deathmatch", "1"});
        gi.RemoveEffects = [](edict_s *, int) {};
        gi.RemovePersistantEffect = [](int, int) -> qboolean { return true; };
        // Fighter copies level.time into playerinfo.level_time, so the clock must be set before
        // either player is made.
        level.time = 10;
        attacker = Fighter(0);
        victim = Fighter(1);
        VectorSet(victim->entstate.origin, 40, 0, 0);
    }

    edict_s *Fighter(int slot)
    {
        edict_s *p = Player(slot);
        p->in_use = true;
        p->eye_height = 22;
        p->movetype = PHYSICSTYPE_STEP;
        Q_strncpyz(p->client->playerinfo.persistent.sound_folder, "player/male", 64);
        InitPlayerinfo(p);
        p->client->playerinfo.self_ent = p;
        p->client->playerinfo.level_time = level.time;
        p->client->playerinfo.persistent.staff_level = 1;
        return p;
    }

    // Entity 0 is the world, so the search starts at 1. It returns the first live fist, so a test
    // that fires twice has to retire the earlier one before looking again.
    static edict_s *Fist()
    {
        for (int i = 1; i < globals.entity_count; i++)
            if (g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, "Spell_FlyingFist"))
                return &g_edicts[i];
        return nullptr;
    }

    edict_s *attacker = nullptr, *victim = nullptr;
};

// The blade's sweep meets the victim; every other line is clear.
void SweepHitsVictim(const vec3_t start, const vec3_t, const vec3_t, const vec3_t end, edict_s *, int mask, trace_s *tr)
{
    memset(tr, 0, sizeof(*tr));
    tr->fraction = 1;
    VectorCopy(end, tr->endpos);
    // Only a trace with exactly this mask reports a hit, at the midpoint of its line. Any other
    // trace runs its full length with a null entity, so a caller with another mask finds nothing
    // in its way.
    if (mask == 0x6010003) {
        tr->ent = Record().trace_hit;
        tr->fraction = 0.5f;
        VectorAverage(start, end, tr->endpos);
    }
}

TEST_F(WeaponsTest, AStaffSwingHurtsByItsLevelAndScoresTheKillAtZero)
{
    Record().trace_hit = victim;
    gi.trace = SweepHitsVictim;
    struct {
        const char *what;
        int         level, row, low, high;
    } cases[] = {
        {"standing swing, level 1", 1, 1, 15, 25},
        {"standing swing, level 2", 2, 1, 30, 40},
        {"downward stab, level 3", 3, 21, 112, 137},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Health is refilled for each case so that the damage is measured from 1000 and the victim
        // never dies here, which would move the score checked at the end.
        victim->health = 1000;
        attacker->client->playerinfo.persistent.staff_level = static_cast<byte>(c.level);
        WeaponThink_SwordStaff(attacker, c.row);
        // A deathmatch player takes two thirds at the default skill.
        int dealt = 1000 - victim->health;
        // Adding 2 before dividing by 3 rounds two thirds upwards. Level 1 has a range of 15 to
        // 25, so the bounds are 32 / 3 = 10 and 52 / 3 = 17; level 3 with 112 to 137 gives 75 and
        // 92.
        EXPECT_GE(dealt, (2 * c.low + 2) / 3);
        EXPECT_LE(dealt, (2 * c.high + 2) / 3);
    }

    attacker->client->playerinfo.persistent.staff_level = 1;
    WeaponThink_SwordStaff(attacker, 2);
    // Health is read after the first call, so the second one has to do damage of its own for the
    // check to pass.
    int before = victim->health;
    WeaponThink_SwordStaff(attacker, 2);
    EXPECT_LT(victim->health, before) << "a later point of the same swing hits again";

    attacker->client->playerinfo.persistent.staff_level = 0;
    before = victim->health;
    WeaponThink_SwordStaff(attacker, 1);
    EXPECT_EQ(victim->health, before) << "a staff of level 0 does nothing";

    attacker->client->playerinfo.persistent.staff_level = 1;
    // The weakest level 1 blow deals 10 after scaling, so 5 health guarantees that a single swing
    // kills.
    victim->health = 5;
    WeaponThink_SwordStaff(attacker, 1);
    EXPECT_LE(victim->health, 0);
    EXPECT_EQ(attacker->client->resp.score, 1);
}

TEST_F(WeaponsTest, TheFistFliesCostsItsManaAndIsFreedAtAWall)
{
    playerinfo_s &pi = attacker->client->playerinfo;
    int          &mana = Inventory(attacker, "Off-mana");
    // The weapon and its ammo index are set by hand because the test fires without selecting the
    // weapon first; the index tells the shot which inventory count to draw from.
    pi.persistent.weapon = pe->FindItem("fball");
    pi.weapon_ammo_index = pe->GetItemIndex(pe->FindItem("Off-mana"));
    mana = 10;
    Record().trace_hit = nullptr;
    WeaponThink_FlyingFist(attacker);
    edict_s *fist = Fist();
    ASSERT_NE(fist, nullptr);
    // mana is a reference into the inventory, so it shows the cost at once: 10 less 2 for a full
    // shot.
    EXPECT_EQ(mana, 8);
    EXPECT_NEAR(VectorLength(fist->velocity), 1000, 1);
    EXPECT_EQ(fist->owner, attacker);
    EXPECT_EQ(fist->reflections_left, 8);
    EXPECT_FALSE(fist->entity_flags & FL_WEAK_SHOT);
    EXPECT_EQ(std::count(Record().effects.begin(), Record().effects.end(), 16), 1) << "the flight effect";

    // g_edicts is the world entity, so the next trace reports a wall, and running the fist for one
    // frame carries it into that wall.
    Record().trace_hit = g_edicts;
    G_RunEntity(fist);
    EXPECT_EQ(fist->think, G_FreeEdict) << "the wall ends it";
    EXPECT_EQ(std::count(Record().effects.begin(), Record().effects.end(), 17), 1) << "the explosion";
    // The fist is only scheduled to be freed and would still count as live, so it is retired here;
    // otherwise Fist() could return it in place of the second shot.
    fist->in_use = false;

    // One point is less than the 2 a full shot costs, which is what makes this shot weak.
    mana = 1;
    Record().trace_hit = nullptr;
    WeaponThink_FlyingFist(attacker);
    fist = Fist();
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(mana, 1) << "a weak shot costs nothing";
    EXPECT_TRUE(fist->entity_flags & FL_WEAK_SHOT);

    victim->health = 100;
    Record().trace_hit = victim;
    fist->touch(fist, victim, nullptr, nullptr);
    EXPECT_GE(100 - victim->health, 4);
    // Halving 10 to 12 gives 5 to 6, and two thirds of that is 3.33 to 4. Rounded up, both ends
    // are 4, so the bounds meet.
    EXPECT_LE(100 - victim->health, 4) << "half of 10..12, then two thirds of that";
}

TEST_F(WeaponsTest, ADefenceIsCastOncePerCoolDownAndSelectingOneRemembersTheLast)
{
    playerinfo_s &pi = attacker->client->playerinfo;
    item_s       *tome = pe->FindItem("powerup"), *tele = pe->FindItem("tele");
    Use_Defence(&pi, tele);
    EXPECT_EQ(pi.persistent.defence, tele);
    EXPECT_EQ(pi.defence_ammo_index, pe->GetItemIndex(pe->FindItem("Def-mana")));
    Use_Defence(&pi, tome);
    EXPECT_EQ(pi.persistent.last_defence, tele);

    Use_Defence(&pi, tele);
    int &mana = Inventory(attacker, "Def-mana");
    mana = 100;
    pi.level_time = 10;
    // With the cool-down end at 0, the first press at time 10 is free to cast and takes 15 mana.
    // The second comes at the same time and is refused; by 10.6 the wait is over and another 15
    // goes.
    pi.defence_cooldown_end = 0;
    pi.act_defensive(&pi);
    pi.act_defensive(&pi);
    EXPECT_EQ(mana, 85) << "the second press inside the cool-down casts nothing";
    pi.level_time = 10.6f;
    pi.act_defensive(&pi);
    EXPECT_EQ(mana, 70);
}

edict_s *pressed_by;
void     RecordUse(edict_s *, edict_s *, edict_s *activator) { pressed_by = activator; }

TEST_F(WeaponsTest, TheActionKeyPressesAButtonNearAndInFront)
{
    edict_s *button = G_Spawn();
    button->class_id = CID_BUTTON;
    button->targetname = const_cast<char *>("b1");
    button->use = G_CB(RecordUse);
    attacker->target = const_cast<char *>("b1");
    playerinfo_s &pi = attacker->client->playerinfo;
    struct {
        const char *what;
        float       x, y;
        bool        reached;
    } cases[] = {
        {"straight ahead at 79", 79, 0, true},
        {"straight ahead at 80", 80, 0, false},
        {"off to the side", 40, 40, false},
        {"behind", -40, 0, false},
    };
    // Each box is 2 units wide around the given point. A centre at 79 is reached and one at 80 is
    // not, which pins the edge of the reach. The side case is only about 57 away, so its direction
    // is what rules it out.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        VectorSet(button->abs_min, c.x - 1, c.y - 1, -1);
        VectorSet(button->abs_max, c.x + 1, c.y + 1, 1);
        EXPECT_EQ(pi.g_check_push_button(attacker) != 0, c.reached);
    }
    // The last case left the button behind the player, where the check refuses it, yet the push
    // still has to work: it relies on the attacker's target matching the button's targetname, not
    // on a new position test.
    pressed_by = nullptr;
    pi.g_push_button(&pi);
    EXPECT_EQ(pressed_by, attacker);
    EXPECT_TRUE(pi.g_ent_is_button(button));
}

}  // namespace
