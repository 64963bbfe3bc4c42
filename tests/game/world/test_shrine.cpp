// Shrines on a forged map through the real server's world: each kind's
// blessing on a player's record, the chaos shrine's choice, a chicken that
// is turned back instead, and when a spent shrine comes back.
#include "game/g_local.h"
#include "support/world_fixture.h"

#include <cmath>

namespace {

using forge::BoxBrush;
using forge::Entity;

// Each name serves as classname and as targetname, and with _statue added it names the shrine's
// statue. The order sets the place along the wall.
const char *const Kinds[] = {"shrine_heal",    "shrine_armor",   "shrine_armor_gold", "shrine_staff",
                             "shrine_lung",    "shrine_light",   "shrine_mana",       "shrine_ghost",
                             "shrine_reflect", "shrine_powerup", "shrine_speed",      "shrine_random"};

// Puts one shrine of each kind in a row, each with a statue, and one more that has spawn flag 1.
// The tests call a shrine's touch themselves and read the outcome from the client record, so
// nobody has to walk into a trigger.
class ShrineTest : public nvtest::WorldGameTest {
protected:
    std::string OtherEntities() const override
    {
        std::string e;
        float       x = -480;
        for (const char *kind : Kinds) {
            // The trigger targets its statue by name. That link is what lets a touch burst the
            // ball on the statue.
            e += Entity({{"classname", kind}, {"targetname", kind}, {"target", std::string(kind) + "_statue"}},
                        BoxBrush({x, 400, 0}, {x + 32, 432, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
            // The statue stands in the middle of its trigger's width and behind it: for the first
            // shrine the trigger spans x -480 to -448 and the statue is at -464.
            e += Entity({{"classname", "obj_shrine"},
                         {"targetname", std::string(kind) + "_statue"},
                         {"origin", std::to_string(static_cast<int>(x) + 16) + " 470 40"}});
            // Triggers are 32 wide, so a step of 80 leaves 48 units between them. The twelfth one
            // starts at x 400.
            x += 80;
        }
        // One that comes back in single player too.
        e += Entity({{"classname", "shrine_heal"}, {"targetname", "again"}, {"spawnflags", "1"}},
                    BoxBrush({-480, -400, 0}, {-448, -368, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
        return e;
    }

    void StartCoop() { StartLevel({"+set", "coop", "1"}); }

    // Returns the first entity with that targetname, or null. Touch checks for null, but a caller
    // that reads the result directly has to check it itself.
    edict_s *Shrine(const char *name) { return G_Find(nullptr, FOFS(targetname), name); }

    // A player in slot 1 that cannot kneel now, so its look comes at once.
    edict_s *Player()
    {
        // The client record is wiped below, so armour, timers and mana from an earlier case cannot
        // leak into the next one. Health and effect flags live on the entity and are not part of
        // that wipe.
        edict_s *p = nvtest::WorldGameTest::Player(vec3_origin);
        *p->client = gameclient_s{};
        // The wipe cleared this back pointer too, so it has to be set again before a shrine works
        // on the record.
        p->client->playerinfo.self_ent = p;
        p->client->playerinfo.player_flags = 0x40;
        // Staff level 1 is the starting point of the case in which the staff rises to 2.
        p->client->playerinfo.persistent.staff_level = 1;
        return p;
    }

    // A failed ASSERT leaves only this helper and not the calling test, which then goes on with
    // its own checks. The shrine must still be armed: touching a spent one counts as a failure
    // here.
    void Touch(edict_s *shrine, edict_s *player)
    {
        ASSERT_NE(shrine, nullptr);
        ASSERT_NE(shrine->touch, nullptr);
        shrine->touch(shrine, player, nullptr, nullptr);
    }

public:
    // Public because the case table calls it through a ShrineTest pointer, and the class that
    // TEST_F derives has no access to protected members that way. An unknown item gives -1, which
    // cannot be mistaken for an empty store of 0.
    int Mana(edict_s *p, const char *name)
    {
        const item_s *item = pe->FindItem(name);
        return item ? p->client->playerinfo.persistent.inventory[pe->GetItemIndex(item)] : -1;
    }
};

// Runs the table case by case: a fresh record, the state before, one touch, then the check. Coop
// is used so that the deathmatch rules stay out of it.
TEST_F(ShrineTest, EachShrineBlessesThePlayersRecord)
{
    StartCoop();
    // Taken from a shrine this test does not touch. The same function serves the different kinds,
    // so it can re-arm an armour or staff shrine just as well as a healing one.
    const touchcb_t armed = Shrine("again")->touch;
    struct Case {
        const char *shrine, *what;
        // The callbacks are plain function pointers, so their lambdas capture nothing and get the
        // fixture, the player and the time as arguments.
        void (*before)(edict_s *p);
        // The three healing rows mark out the rule: 100 is added up to a limit of 150, so 40 gives
        // 140 and 120 gives 150, while 160 is already above the limit and is not cut down.
        bool (*after)(ShrineTest *t, edict_s *p, float now);
    } cases[] = {
        {"shrine_heal", "40 health becomes 140", [](edict_s *p) { p->health = 40; },
         [](ShrineTest *, edict_s *p, float) { return p->health == 140; }},
        {"shrine_heal", "120 health becomes 150", [](edict_s *p) { p->health = 120; },
         [](ShrineTest *, edict_s *p, float) { return p->health == 150; }},
        {"shrine_heal", "160 health stays", [](edict_s *p) { p->health = 160; },
         [](ShrineTest *, edict_s *p, float) { return p->health == 160; }},
        {"shrine_armor", "no armour gets silver 100", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float) {
             const clientpers_s &s = p->client->playerinfo.persistent;
             return s.armour_kind == ARMOR_SILVER && s.armour_amount == 100;
         }},
        {"shrine_armor", "gold 130 is refilled to 250",
         [](edict_s *p) {
             p->client->playerinfo.persistent.armour_kind = ARMOR_GOLD;
             // 130 is more than the 100 a silver suit would give, so the gold is kept and filled
             // up. The next case has gold at exactly 100, where silver takes its place.
             p->client->playerinfo.persistent.armour_amount = 130;
         },
         [](ShrineTest *, edict_s *p, float) {
             const clientpers_s &s = p->client->playerinfo.persistent;
             return s.armour_kind == ARMOR_GOLD && s.armour_amount == 250;
         }},
        {"shrine_armor", "gold 100 becomes silver 100",
         [](edict_s *p) {
             p->client->playerinfo.persistent.armour_kind = ARMOR_GOLD;
             p->client->playerinfo.persistent.armour_amount = 100;
         },
         [](ShrineTest *, edict_s *p, float) {
             const clientpers_s &s = p->client->playerinfo.persistent;
             return s.armour_kind == ARMOR_SILVER && s.armour_amount == 100;
         }},
        {"shrine_armor_gold", "gold 250", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float) {
             const clientpers_s &s = p->client->playerinfo.persistent;
             return s.armour_kind == ARMOR_GOLD && s.armour_amount == 250;
         }},
        {"shrine_staff", "staff 1 becomes 2", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float) { return p->client->playerinfo.persistent.staff_level == 2; }},
        {"shrine_staff", "staff 3 stays", [](edict_s *p) { p->client->playerinfo.persistent.staff_level = 3; },
         [](ShrineTest *, edict_s *p, float) { return p->client->playerinfo.persistent.staff_level == 3; }},
        {"shrine_lung", "lungs 20", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float) { return p->client->playerinfo.lung_time == 20; }},
        {"shrine_light", "light for 90 s", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float now) {
             // An exact comparison works because no frame runs between reading the time and the
             // touch, so both sides add 90 to the same level time. The flag is checked as well,
             // since the timer alone would not show the light.
             return p->client->playerinfo.light_end == now + 90 && (p->entstate.effect_flags & EF_LIGHT);
         }},
        {"shrine_mana", "both manas 100", [](edict_s *) {},
         [](ShrineTest *t, edict_s *p, float) {
             return t->Mana(p, "Off-mana") == 100 && t->Mana(p, "Def-mana") == 100;
         }},
        {"shrine_ghost", "ghost for 60 s", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float now) { return p->client->playerinfo.ghost_end == now + 60; }},
        {"shrine_reflect", "reflection for 30 s", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float now) { return p->client->playerinfo.reflect_end == now + 30; }},
        {"shrine_powerup", "power-up for 30 s", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float now) {
             return p->client->playerinfo.powerup_end == now + 30 && (p->entstate.effect_flags & EF_POWERUP);
         }},
        {"shrine_speed", "speed for 25 s", [](edict_s *) {},
         [](ShrineTest *, edict_s *p, float now) {
             return p->client->playerinfo.speed_end == now + 25 && (p->entstate.effect_flags & EF_SPEED);
         }},
        {"shrine_random", "one who has everything gets the power-up",
         [](edict_s *p) {
             // Fills up whatever the chaos shrine might otherwise choose, which makes its choice
             // certain: health at the limit, the highest staff, full gold armour, both manas and
             // four running timers.
             playerinfo_s &i = p->client->playerinfo;
             p->health = 150;
             i.persistent.staff_level = 3;
             i.persistent.armour_kind = ARMOR_GOLD;
             i.persistent.armour_amount = 250;
             for (const char *name : {"Off-mana", "Def-mana"})
                 i.persistent.inventory[pe->GetItemIndex(pe->FindItem(name))] = 100;
             // The power-up has 10 s left here and must end at 30 s from now, not 40: the new time
             // replaces the rest of the old one.
             i.speed_end = i.powerup_end = i.ghost_end = i.reflect_end = level.time + 10;
         },
         [](ShrineTest *, edict_s *p, float now) { return p->client->playerinfo.powerup_end == now + 30; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.shrine) + ": " + c.what);
        edict_s *shrine = Shrine(c.shrine);
        ASSERT_NE(shrine, nullptr);
        edict_s *p = Player();
        c.before(p);
        // Read before the touch, as the time limits in the cases count from that moment.
        const float now = level.time;
        Touch(shrine, p);
        EXPECT_TRUE(c.after(this, p, now));
        // A touched shrine loses its touch function even when it had nothing to give, as with 160
        // health or staff 3.
        EXPECT_EQ(shrine->touch, nullptr) << "spent";
        // Re-armed by hand so the next case can use it.
        shrine->touch = armed;
    }
}

// Three visitors in turn: one on fire, a chicken and a dead player. Each goes to a different
// shrine, because the earlier ones are spent and Touch insists on an armed one.
TEST_F(ShrineTest, ABlessingPutsOutFireButAChickenIsOnlyTurnedBack)
{
    StartCoop();
    edict_s *p = Player();
    // Fire has two marks, the time it lasts and the flag that shows it. Both have to go, or the
    // player would still burn or still look as if he did.
    p->burn_time = level.time + 5;
    p->entstate.effect_flags |= EF_ON_FIRE;
    p->health = 40;
    Touch(Shrine("shrine_heal"), p);
    EXPECT_EQ(p->health, 140);
    EXPECT_EQ(p->burn_time, 0);
    EXPECT_FALSE(p->entstate.effect_flags & EF_ON_FIRE);

    edict_s *chicken = Player();
    chicken->entity_flags |= FL_CHICKEN;
    chicken->health = 40;
    // Moves the level clock on, so that the end of the morph is compared with a later time than
    // the one at the start.
    Frames(5);
    Touch(Shrine("shrine_armor_gold"), chicken);
    EXPECT_EQ(chicken->health, 40);
    EXPECT_EQ(chicken->client->playerinfo.persistent.armour_kind, ARMOR_NONE);
    // For a chicken this field holds a time. It is an int, so the expected value is cut the same
    // way: a level time of 2.5 gives 2.
    EXPECT_EQ(chicken->shrine_type, static_cast<int>(level.time - 0.1f)) << "its morph ends now";

    edict_s *dead = Player();
    dead->dead_state = 1;
    dead->health = 40;
    Touch(Shrine("again"), dead);
    EXPECT_EQ(dead->health, 40);
}

// Two healing shrines that differ in spawn flag 1 are spent at the same moment. After the delay
// just the flagged one may be armed again.
TEST_F(ShrineTest, ASpentShrineComesBackAfter45SecondsOnlyWhenTheMapAsks)
{
    StartCoop();
    edict_s *again = Shrine("again"), *once = Shrine("shrine_heal");
    // The statue belongs to the shrine without the flag. The other one has no target, so the burst
    // ball comes from the first touch.
    edict_s *statue = G_Find(nullptr, FOFS(targetname), "shrine_heal_statue");
    ASSERT_TRUE(again && once && statue);
    EXPECT_NE(statue->persistent_fx, 0) << "the ball shows";
    Touch(once, Player());
    Touch(again, Player());
    EXPECT_EQ(statue->persistent_fx, 0) << "the ball burst";
    EXPECT_EQ(again->touch, nullptr);
    // Ten frames make a second. 445 frames are 44.5 s, just short of the delay, and ten more reach
    // 45.5 s, so the return is caught between the two.
    Frames(445);
    EXPECT_EQ(again->touch, nullptr);
    Frames(10);
    EXPECT_NE(again->touch, nullptr) << "re-armed after 45 s";
    EXPECT_EQ(once->touch, nullptr) << "without spawn flag 1 it stays spent";
}

// The delay is 45 s for one or two players, 22 s for eight, and does not fall below 5 s even for
// 200. The shrine is the same in each round, so a round can start only once the one before has
// re-armed it.
TEST_F(ShrineTest, InADeathmatchTheDelayShrinksWithThePlayersAndTheLookComesAtOnce)
{
    StartLevel();
    struct Case {
        int   players;
        float delay;
    } cases[] = {{1, 45}, {2, 45}, {8, 22}, {200, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.players);
        edict_s *shrine = Shrine("shrine_heal");
        ASSERT_NE(shrine, nullptr);
        // Set by hand before the touch, because the delay is fixed when the shrine is spent. No
        // further clients have to join for that.
        game.dm_player_count = c.players;
        edict_s *p = Player();
        // Takes away the flag that keeps Player from kneeling. The blessing must now come at once
        // because of the deathmatch and not because of the fixture.
        p->client->playerinfo.player_flags = 0;
        p->health = 40;
        const float now = level.time;
        Touch(shrine, p);
        EXPECT_EQ(p->health, 140);
        EXPECT_EQ(p->client->protect_until, 0) << "no kneeling in a deathmatch";
        // The wait is kept by an entity of its own, found by its classname. Its think time shows
        // the chosen delay without waiting for it.
        edict_s *delay = G_Find(nullptr, FOFS(classname), "shrine respawn delay");
        ASSERT_NE(delay, nullptr);
        EXPECT_NEAR(delay->think_time - now, c.delay, 0.01f);
        // Turns seconds into frames, with one more for the think to run: 22 s gives 221 frames.
        // Rounding keeps a small float error from losing a frame.
        Frames(static_cast<int>(std::lround(c.delay * 10)) + 1);
        EXPECT_NE(shrine->touch, nullptr);
        // One frame more before the next round, whose search takes the first delay entity it finds
        // and must not meet the old one.
        Frames(1);
    }
}

}  // namespace
