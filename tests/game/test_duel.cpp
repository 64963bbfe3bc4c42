// Two test clients in a deathmatch on the demo arena, over the network: the
// shooter switches to each ranged weapon, holds attack aimed at the other
// player, spends its ammunition and hurts him; the staff wins the duel.
#include "game/g_local.h"
#include "game/spells/spl_local.h"
#include "server/protocol_fixture.h"

#include <cmath>
#include <cstring>

namespace {

using testclient::Client;

class DuelTest : public nvtest::ProtocolTest {
protected:
    void StartDuel()
    {
        StartServer({"+set", "cheats", "1"});
        SV_SpawnServer("arena", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        shooter.cmd.msec = target.cmd.msec = 100;  // each move covers its server frame
        ASSERT_TRUE(Join(shooter, "\\name\\shooter")) << shooter.error;
        ASSERT_TRUE(Join(target, "\\name\\target")) << target.error;
        me = EDICT_NUM(shooter.player_num + 1);
        them = EDICT_NUM(target.player_num + 1);
        // Along the west wall, clear of the pillars: the target 240 ahead.
        Place(me, -900, -600);
        Place(them, -900, -360);
        Frames(5, {&shooter, &target});
    }

    static void Place(edict_s *p, float x, float y)
    {
        VectorSet(p->entstate.origin, x, y, 40);
        VectorClear(p->velocity);
        VectorCopy(p->entstate.origin, p->client->playerinfo.origin);
        VectorClear(p->client->playerinfo.velocity);
        for (int i = 0; i < 3; i++)
            p->client->ps.pmove.origin[i] = static_cast<short>(p->entstate.origin[i] * 8);
        gi.linkentity(p);
    }

    // A client's view and aim, in the absolute angles the server works in.
    static void Face(Client &c, const edict_s *p, float pitch, float yaw)
    {
        const float ang[3] = {pitch, yaw, 0};
        for (int i = 0; i < 3; i++) {
            auto s = static_cast<short>(static_cast<int>(ang[i] * 65536.0f / 360.0f) & 0xffff);
            c.cmd.aim_angles[i] = s;
            c.cmd.angles[i] = static_cast<short>(s - p->client->ps.pmove.angle_offsets[i]);
        }
    }

    // The shooter's aim at the target's chest, sent in every move.
    void AimAtTarget()
    {
        vec3_t from, to, d, ang;
        VectorCopy(me->entstate.origin, from);
        from[2] += static_cast<float>(me->eye_height);
        VectorCopy(them->entstate.origin, to);
        to[2] += 8;
        VectorSubtract(to, from, d);
        vectoangles(d, ang);
        Face(shooter, me, -ang[PITCH], ang[YAW]);  // a direction's pitch looks up, an aim's down
    }

    int &Owned(edict_s *p, const char *pickup)
    {
        return p->client->playerinfo.persistent.inventory[pe->GetItemIndex(pe->FindItem(pickup))];
    }

    // Switches to the weapon through the "use" command and waits until it is
    // the current one and ready.
    bool Arm(const char *weapon, const char *ammo, int rounds)
    {
        Owned(me, weapon) = 1;
        Owned(me, ammo) = rounds;
        shooter.Command(std::string("use ") + weapon);
        for (int i = 0; i < 40; i++) {
            Frames(1, {&shooter, &target});
            if (me->client->playerinfo.persistent.weapon == pe->FindItem(weapon) && i > 15)
                return true;
        }
        return me->client->playerinfo.persistent.weapon == pe->FindItem(weapon);
    }

    Client   shooter{3101}, target{3102};
    edict_s *me = nullptr, *them = nullptr;
};

TEST_F(DuelTest, EachRangedWeaponSpendsItsAmmunitionAndHurtsTheOtherPlayer)
{
    StartDuel();
    struct {
        const char *what, *weapon, *ammo;
        bool        powered;
    } cases[] = {
        {"hellstaff bolts", "hell", "Hell-staff-ammo", false},
        {"hellstaff laser", "hell", "Hell-staff-ammo", true},
        {"phoenix arrows", "phoen", "Phoenix-Arrows", false},
        {"red rain arrows", "rain", "Red-Rain-Arrows", false},
        {"powered phoenix arrows", "phoen", "Phoenix-Arrows", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Arm(c.weapon, c.ammo, 20));
        me->client->playerinfo.powerup_end = c.powered ? level.time + 30 : 0;
        them->health = 1000;
        them->client->playerinfo.powerup_end = 0;
        AimAtTarget();
        shooter.cmd.buttons = BUTTON_ATTACK;
        Frames(25, {&shooter, &target});
        shooter.cmd.buttons = 0;
        Frames(15, {&shooter, &target});
        int spent = 20 - Owned(me, c.ammo);
        EXPECT_GT(spent, 0) << "no shot was fired";
        EXPECT_LT(them->health, 1000) << "no shot struck";
        EXPECT_GT(me->health, 0);
    }
}

TEST_F(DuelTest, TheStaffWinsTheDuel)
{
    StartDuel();
    Place(them, -900, -560);
    Frames(3, {&shooter, &target});
    ASSERT_TRUE(Arm("staff", "staff", 1));
    them->health = 8;  // one swing kills: its knock-back puts him out of reach
    AimAtTarget();
    shooter.cmd.buttons = BUTTON_ATTACK;
    for (int i = 0; i < 60 && me->client->resp.score == 0; i++)
        Frames(1, {&shooter, &target});
    EXPECT_EQ(me->client->resp.score, 1) << "the struck player was not killed";
    EXPECT_NE(them->dead_state, 0);
}

TEST_F(DuelTest, AMorphArrowMakesTheOtherPlayerAChickenThatRunsFlapsPecksAndComesBack)
{
    StartDuel();
    Owned(them, "Off-mana") = 77;

    const int max_health = them->health_max;
    vec3_t    start, aim = {0, 90, 0};  // north, at the target
    VectorCopy(me->entstate.origin, start);
    SpellCastMorph(me, start, aim);
    auto chicken = [&] { return (them->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN)) != 0; };
    for (int i = 0; i < 30 && !chicken(); i++)
        Frames(1, {&shooter, &target});
    ASSERT_TRUE(chicken()) << "the struck player did not change";
    const bool super = (them->entity_flags & FL_SUPER_CHICKEN) != 0;
    EXPECT_EQ(them->health, super ? 999 : 1);
    EXPECT_EQ(them->entstate.modelindex, gi.modelindex("models/monsters/chicken2/tris.fm"));
    Frames(6, {&shooter, &target});  // faded in
    EXPECT_EQ(them->client->playerinfo.player_flags & PLAYER_FLAG_MORPHING, 0);

    // It runs north, away from the shooter, then flaps in the air.
    const float y = them->entstate.origin[1];
    Face(target, them, 0, 90);
    target.cmd.forward_move = 400;
    Frames(10, {&shooter, &target});
    EXPECT_GT(them->entstate.origin[1], y + 40) << "the chicken did not run";
    target.cmd.forward_move = 0;
    target.cmd.up_move = 400;
    bool flapped = false;
    for (int i = 0; i < 20 && !flapped; i++) {
        Frames(1, {&shooter, &target});
        flapped = them->client->playerinfo.lower_seq == ASEQ_JUMPFWD;
    }
    EXPECT_TRUE(flapped) << "no flap in the air";
    target.cmd.up_move = 0;
    Frames(20, {&shooter, &target});

    // It turns and pecks the shooter.
    Place(them, -900, -560);
    me->health = 100;
    Face(target, them, 0, 270);
    target.cmd.buttons = BUTTON_ATTACK;
    for (int i = 0; i < 30 && me->health == 100; i++)
        Frames(1, {&shooter, &target});
    target.cmd.buttons = 0;
    EXPECT_LT(me->health, 100) << "the bite never landed";

    // Thirty seconds on it is itself again, its mana kept, at full health.
    for (int i = 0; i < 330 && chicken(); i++)
        Frames(1, {&shooter, &target});
    EXPECT_FALSE(chicken()) << "it stayed a chicken";
    Frames(8, {&shooter, &target});
    EXPECT_EQ(them->entstate.modelindex, 255);
    EXPECT_EQ(them->health, max_health);
    EXPECT_EQ(Owned(them, "Off-mana"), 77);
}

TEST_F(DuelTest, GiveChickenMorphsThePlayerWhoAsks)
{
    StartDuel();
    shooter.Command("hollowmere chicken");
    for (int i = 0; i < 12; i++)
        Frames(1, {&shooter, &target});
    EXPECT_TRUE(me->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN));
    EXPECT_FALSE(them->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN));
}

}  // namespace
