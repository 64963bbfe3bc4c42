// Teleporters, destinations and the magic portal on a forged map through the
// real server's world: the pad switched off and on by messages, where a
// destination puts a player, and the portal's four-second lock.
#include "game/g_local.h"
#include "game/player/p_game_local.h"
#include "game/spells/spl_local.h"
#include "support/world_fixture.h"

#include <cstring>

namespace {

using forge::BoxBrush;
using forge::Entity;

// Counted outside the fixture because a use callback is a plain function without access to the
// test object.
int  g_level_changes = 0;
void CountLevelChange(edict_s *, edict_s *, edict_s *) { g_level_changes++; }

// The map holds five teleporters that differ in one respect each, their destinations and two
// portals. The tests call touch and use directly and step the fade by hand, so what they check
// does not hang on movement.
class TeleportTest : public nvtest::WorldGameTest {
protected:
    std::string OtherEntities() const override
    {
        std::string e;
        e += Entity({{"classname", "misc_teleporter"}, {"targetname", "pad"}, {"target", "there"}},
                    BoxBrush({-480, -480, 0}, {-416, -416, 16}, "demo/trigger", 0, forge::kSurfNoDraw));
        // Spawn flag 4 makes this one start switched off, so it has neither a touch function nor a
        // glowing pad until a message resumes it.
        e += Entity({{"classname", "misc_teleporter"}, {"targetname", "off"}, {"target", "there"}, {"spawnflags", "4"}},
                    BoxBrush({-380, -480, 0}, {-316, -416, 16}, "demo/trigger", 0, forge::kSurfNoDraw));
        e +=
            Entity({{"classname", "misc_teleporter"}, {"targetname", "bare"}, {"target", "there"}, {"spawnflags", "1"}},
                   BoxBrush({-280, -480, 0}, {-216, -416, 16}, "demo/trigger", 0, forge::kSurfNoDraw));
        // Style 3 draws among three destinations, but just two carry the name pair. The third draw
        // finds nothing, and that is the case to be tested.
        e += Entity({{"classname", "misc_teleporter"},
                     {"targetname", "three"},
                     {"target", "pair"},
                     {"style", "3"},
                     {"spawnflags", "8"}},
                    BoxBrush({-180, -480, 0}, {-116, -416, 16}, "demo/trigger", 0, forge::kSurfNoDraw));
        // Without a target it has nowhere to send anyone. It is removed in coop and kept in a
        // deathmatch, which makes the count 4 or 5.
        e += Entity({{"classname", "misc_teleporter"}},
                    BoxBrush({-80, -480, 0}, {-16, -416, 16}, "demo/trigger", 0, forge::kSurfNoDraw));
        // The yaw of 135 differs from the player's at the start, so a turn towards the
        // destination's direction can be seen.
        e += Entity({{"classname", "misc_teleporter_dest"},
                     {"targetname", "there"},
                     {"origin", "300 300 100"},
                     {"angles", "0 135 0"}});
        // The two destinations of this name differ in x, 300 against 200, and that is how the draw
        // test tells them apart.
        e += Entity({{"classname", "misc_teleporter_dest"}, {"targetname", "pair"}, {"origin", "300 -300 40"}});
        e += Entity({{"classname", "misc_teleporter_dest"}, {"targetname", "pair"}, {"origin", "200 -300 40"}});
        // Above the room's ceiling no floor lies within reach.
        e += Entity({{"classname", "misc_teleporter_dest"}, {"targetname", "void"}, {"origin", "0 0 1200"}});
        // No entity on the map is called out. The portal test spawns one itself, to count the
        // level changes. This portal must stay before the shut one, since it is found as the first
        // of its class.
        e += Entity({{"classname", "misc_magic_portal"}, {"target", "out"}, {"origin", "0 300 40"}});
        e += Entity({{"classname", "misc_magic_portal"},
                     {"targetname", "shut"},
                     {"spawnflags", "1"},
                     {"origin", "100 300 40"}});
        return e;
    }

    void StartCoop() { StartLevel({"+set", "coop", "1"}); }

    // G_Find goes on after the entity it is given and returns null at the end, so feeding back its
    // last result visits each match once.
    int Teleporters()
    {
        int n = 0;
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "misc_teleporter"));)
            n++;
        return n;
    }

    edict_s *ByName(const char *name) { return G_Find(nullptr, FOFS(targetname), name); }

    // Counts used slots up to the current entity count. Taken before and after a run of switches,
    // it shows entities that were made and not freed.
    int InUse()
    {
        int n = 0;
        for (int i = 0; i < globals.entity_count; i++)
            n += g_edicts[i].in_use ? 1 : 0;
        return n;
    }

    // Effects sit in a table of their own, so an effect left behind would not show in the entity
    // count.
    static int StoredEffects()
    {
        int n = 0;
        for (int i = 0; i < MAX_PERSISTANT_EFFECTS; i++)
            n += gi.Persistant_Effects_Array[i].in_use ? 1 : 0;
        return n;
    }

    // Queues the message and handles it right away, so the result can be checked without running a
    // frame in between.
    void Post(edict_s *e, int msg)
    {
        QPostMessage(e, msg, 2, "");
        ProcessMessages(e);
    }
};

// A suspend takes away the touch function and frees the pad entity, and a resume makes both again.
// The hundred rounds turn a leak of one entity or effect per round into a clear difference.
TEST_F(TeleportTest, SuspendAndResumeSwitchThePadWithoutLeakingEntities)
{
    StartCoop();
    edict_s *pad = ByName("pad");
    edict_s *off = ByName("off");
    ASSERT_TRUE(pad && off);
    EXPECT_EQ(pad->class_id, 23);
    EXPECT_EQ(pad->touch, teleporter_touch);
    ASSERT_NE(pad->enemy, nullptr) << "the glowing pad";
    EXPECT_NE(pad->enemy->persistent_fx, 0);
    EXPECT_EQ(off->touch, nullptr) << "spawn flag 4 starts it off";
    EXPECT_EQ(off->enemy, nullptr);
    EXPECT_EQ(Teleporters(), 4) << "the one without a target is gone";

    Post(off, GMSG_UNSUSPEND);
    EXPECT_EQ(off->touch, teleporter_touch);
    // The pointer is kept to show that a second resume leaves the existing pad in place. A new one
    // would leave the old one without an owner.
    edict_s *first = off->enemy;
    ASSERT_NE(first, nullptr);
    Post(off, GMSG_UNSUSPEND);
    EXPECT_EQ(off->enemy, first) << "a second resume makes no second pad";

    // Taken while both pads are on. The loop ends with a resume, so the same state, and with it
    // the same counts, must come back.
    const int entities = InUse(), effects = StoredEffects();
    for (int i = 0; i < 100; i++) {
        Post(pad, GMSG_SUSPEND);
        Post(pad, GMSG_UNSUSPEND);
    }
    Frames(1);
    EXPECT_EQ(InUse(), entities);
    EXPECT_EQ(StoredEffects(), effects);
    Post(pad, GMSG_SUSPEND);
    EXPECT_EQ(pad->touch, nullptr);
    EXPECT_EQ(pad->enemy, nullptr);
    EXPECT_EQ(InUse(), entities - 1) << "the pad is freed";

    edict_s *bare = ByName("bare");
    ASSERT_TRUE(bare && bare->enemy);
    EXPECT_EQ(bare->enemy->persistent_fx, 0) << "spawn flag 1: no pad effect";
    EXPECT_EQ(bare->touch, teleporter_touch) << "but it works";
    // The first teleporter of the class is the one called pad. The trigger itself is not sent to
    // clients; what they see is the separate pad entity.
    EXPECT_EQ(G_Find(nullptr, FOFS(classname), "misc_teleporter")->server_flags & SVF_NOCLIENT, SVF_NOCLIENT);
}

TEST_F(TeleportTest, ATeleporterWithoutATargetStaysOnlyInADeathmatch)
{
    StartLevel({"+set", "deathmatch", "1"});
    EXPECT_EQ(Teleporters(), 5);
}

// The landing point is 34 units above the place where a search of 500 units downwards ends. From z
// 100 it meets the floor at 0 and gives 34. From z 1200 it finds nothing, ends at 700 and gives
// 734, which is 1200 - 466.
TEST_F(TeleportTest, ADestinationsLandingPointStandsAPlayerOnTheFloorBelow)
{
    StartCoop();
    edict_s *there = ByName("there");
    edict_s *high = ByName("void");
    ASSERT_TRUE(there && high);
    EXPECT_NEAR(there->misc_vector[2], 34, 0.1f) << "the floor is at 0";
    EXPECT_FLOAT_EQ(there->misc_vector[0], 300);
    EXPECT_NEAR(high->misc_vector[2], 1200 - 466, 0.1f) << "no floor within 500 units";
    // The destination must not block the player who arrives in it.
    EXPECT_EQ(there->solid, SOLID_NOT);
}

// Follows one teleport from the touch to the end of the fade. The touch stops, holds and protects
// the player and chooses the place; the move comes later, when G_HandleTeleport has faded him out.
TEST_F(TeleportTest, AToucherFadesOutMovesToTheDestinationFacingItsWayAndFadesIn)
{
    StartCoop();
    // The middle of the pad, which spans -480 to -416 on both axes.
    const vec3_t at = {-448, -448, 0};
    edict_s     *player = Player(at);
    InitPlayerinfo(player);
    // A speed to lose: without it the check for a stopped player would pass in any case.
    VectorSet(player->velocity, 200, 0, 0);
    edict_s *pad = ByName("pad");
    pad->touch(pad, player, nullptr, nullptr);
    gameclient_s *cl = player->client;
    EXPECT_TRUE(cl->playerinfo.player_flags & PLAYER_FLAG_BLOCKED) << "the fade runs";
    EXPECT_FALSE(CanTeleport(player)) << "no second teleport during the fade";
    EXPECT_EQ(VectorLength(player->velocity), 0) << "stopped";
    EXPECT_TRUE(cl->ps.pmove.move_flags & PMF_HOLD) << "held";
    EXPECT_FLOAT_EQ(cl->protect_until, level.time + 10);

    // Collects the opacity after each step, so that the whole course of the fade is compared at
    // once.
    std::vector<int> alpha;
    for (int i = 0; i < 11; i++) {
        cl->playerinfo.self_ent = player;
        // Each call is one step of the fade. Calling it here instead of running frames ties the
        // steps to the loop counter.
        const int held = G_HandleTeleport(&cl->playerinfo);
        EXPECT_EQ(held, 1) << "outside a deathmatch the whole fade holds him";
        alpha.push_back(player->entstate.color[3]);
        // The sixth step, after five steps of fading out. The player is fully transparent when he
        // moves, so the jump is not seen.
        if (i == 5) {
            EXPECT_FLOAT_EQ(player->entstate.origin[0], 300) << "moved at the mid-point";
            EXPECT_FLOAT_EQ(player->entstate.origin[1], 300);
            EXPECT_NEAR(player->entstate.origin[2], 34, 0.1f);
            EXPECT_FLOAT_EQ(player->entstate.angles[YAW], 135);
            EXPECT_FLOAT_EQ(cl->ps.view_angles[YAW], 135);
        }
    }
    // Going out, 51 is taken off per step from 255 down to 0. The sixth entry is the move, still
    // at 0. Coming in, 63 is added per step, and since four steps reach just 252, the last one
    // sets the full 255.
    EXPECT_EQ(alpha, (std::vector<int>{204, 153, 102, 51, 0, 0, 63, 126, 189, 252, 255}));
    EXPECT_FALSE(cl->playerinfo.player_flags & PLAYER_FLAG_BLOCKED) << "done";
    EXPECT_FALSE(cl->ps.pmove.move_flags & PMF_HOLD);
    EXPECT_TRUE(CanTeleport(player));
    // No frame has run, so the level time is unchanged. The protection of 10 s given at the touch
    // has been cut short at the end of the fade.
    EXPECT_LT(cl->protect_until, level.time);
    EXPECT_EQ(G_HandleTeleport(&cl->playerinfo), 0) << "nothing runs now";

    // The same pad and player would teleport again, as CanTeleport has just shown. Being dead is
    // the one thing that differs.
    player->dead_state = 1;
    pad->touch(pad, player, nullptr, nullptr);
    EXPECT_FALSE(cl->playerinfo.player_flags & PLAYER_FLAG_BLOCKED) << "the dead stay";
}

TEST_F(TeleportTest, AStyleTeleporterDrawsAmongItsDestinationsAndDoesNothingPastThem)
{
    StartCoop();
    const vec3_t at = {-148, -448, 0};
    edict_s     *player = Player(at);
    edict_s     *three = ByName("three");
    ASSERT_EQ(three->style, 3);
    int went[3] = {0, 0, 0};
    for (int i = 0; i < 90; i++) {
        // Makes the player ready again by hand, since a running fade would refuse the next touch.
        // The old destination is cleared too, so each draw is read from its own result.
        player->client->playerinfo.player_flags &= ~PLAYER_FLAG_BLOCKED;
        VectorClear(player->client->tele_dest);
        three->touch(three, player, nullptr, nullptr);
        // An unset flag means that no teleport began, so the draw fell on the missing third
        // destination.
        if (!(player->client->playerinfo.player_flags & PLAYER_FLAG_BLOCKED))
            went[2]++;
        else
            went[player->client->tele_dest[0] == 300 ? 0 : 1]++;
    }
    // An even draw gives about 30 each in 90 tries. The limit of 10 lies far below that, so chance
    // will hardly fail the test, while a choice that does not come up will.
    for (int n : went)
        EXPECT_GT(n, 10) << "each draw comes up, the third names no destination";
}

// The lock covers both ways of working a portal: switching it by use and passing through it by
// touch.
TEST_F(TeleportTest, AMagicPortalSwitchesAtMostOnceInFourSecondsAndTakesOnlyPlayers)
{
    StartCoop();
    // Stands in for the level exit the portal targets. Its use adds to a counter, so the level
    // stays loaded and the later touches can be tried.
    edict_s *exit = G_Spawn();
    exit->classname = const_cast<char *>("target_changelevel");
    exit->targetname = const_cast<char *>("out");
    exit->use = G_CB(CountLevelChange);
    g_level_changes = 0;

    edict_s *open = G_Find(nullptr, FOFS(classname), "misc_magic_portal");
    edict_s *shut = ByName("shut");
    ASSERT_TRUE(open && shut);
    EXPECT_EQ(open->solid, SOLID_TRIGGER) << "no spawn flags: open";
    EXPECT_NE(open->persistent_fx, 0);
    EXPECT_EQ(shut->solid, SOLID_NOT);

    // 41 frames are 4.1 s, just over the lock. The wait puts the first use well after the level
    // start.
    Frames(41);
    shut->use(shut, nullptr, nullptr);
    EXPECT_EQ(shut->solid, SOLID_TRIGGER);
    shut->use(shut, nullptr, nullptr);
    EXPECT_EQ(shut->solid, SOLID_TRIGGER) << "the second use within 4 s is ignored";
    Frames(41);
    // The lock is over, so this use works and closes the portal again, which takes away its effect
    // and sets the closed flag.
    shut->use(shut, nullptr, nullptr);
    EXPECT_EQ(shut->solid, SOLID_NOT);
    EXPECT_EQ(shut->persistent_fx, 0);
    EXPECT_TRUE(shut->entstate.effect_flags & EF_PORTAL_CLOSED);

    const vec3_t at = {0, 300, 0};
    // The creature goes first on purpose. The player's touch follows without a wait and must work,
    // so a refused touch may not start the lock.
    edict_s     *creature = Thing(PHYSICSTYPE_STEP, at);
    open->touch(open, creature, nullptr, nullptr);
    EXPECT_EQ(g_level_changes, 0) << "a creature goes nowhere";
    edict_s *player = Player(at);
    open->touch(open, player, nullptr, nullptr);
    // Still within the four seconds, so this second touch must not set off another level change.
    open->touch(open, player, nullptr, nullptr);
    EXPECT_EQ(g_level_changes, 1);
    Frames(41);
    open->touch(open, player, nullptr, nullptr);
    EXPECT_EQ(g_level_changes, 2);
}

}  // namespace
