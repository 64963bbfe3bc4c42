// The bodiless and plain map entities on a forged map through the real
// server's world: ambient sounds and their region tables, the remote camera
// and the viewers' counts, the fire sparker, drips, fountains and the flag,
// walls and objects that appear on use, the item spitter, path corners and
// combat points, the checkpoint, and ropes with their hanging chicken.
#include "game/g_local.h"
#include "game/player/p_game_local.h"
#include "qcommon/name_tokens.h"
#include "support/world_fixture.h"

#include <cmath>
#include <cstring>

namespace {

using forge::BoxBrush;
using forge::Entity;

// Each test here loads the same forged map in coop, looks its entities up by targetname or
// classname, and calls their use, touch or pain callbacks directly, running server frames in
// between so that timers can expire. The fixture's OtherEntities supplies the map text that
// StartCoop loads, so the names, spawn flags and coordinates given there are what the expected
// values further down are worked out from. The message list is global because the print hooks that
// fill it are lambdas without captures; the chicken test clears it before each check that needs a
// fresh list.
std::vector<int> g_messages;

// Fixture that adds this map's entities to the shared world and gives the tests short ways to
// find, use and count them. The helpers that look at entities need a level already started with
// StartCoop.
class WorldEntityTest : public nvtest::WorldGameTest {
protected:
    // Returns the entity text for the whole map. Changing one origin, flag or delay here moves the
    // expected numbers of the test that uses that entity, and targetnames must stay unique because
    // ByName stops at the first match.
    std::string OtherEntities() const override
    {
        std::string e;
        // Class suffix, style and targetname of each ambient sound. The rows named bogus, beyond
        // and silent carry styles that must be refused, so their entities are expected to be
        // missing once the level runs.
        struct {
            const char *cls, *style, *name;
        } ambients[] = {
            {"silverspring", "17", "cauldron"},
            {"silverspring", "19", "bogus"},
            {"silverspring", "45", "beyond"},
            {"andoria", "7", "zero"},
            {"andoria", "3", "sewer"},
            {"swampcanyon", "2", "chirps"},
            {"hive", "1", "hive"},
            {"mine", "5", "conveyor"},
            {"cloudfortress", "0", "silent"},
        };
        // The sounds stand 60 units apart from x = -400, in row order. The second row therefore
        // lands at -400 + 60 = -340, the position the log check for the bogus sound looks for;
        // reordering the rows would break that check.
        int x = -400;
        for (const auto &a : ambients) {
            e += Entity({{"classname", std::string("sound_ambient_") + a.cls},
                         {"style", a.style},
                         {"targetname", a.name},
                         {"origin", std::to_string(x) + " -400 64"}});
            x += 60;
        }
        // Spawn flags 3 are 1 and 2 together: not placed, and silent until used. The origin is
        // deliberately not zero, since otherwise the check that it was ignored could not fail.
        e += Entity({{"classname", "sound_ambient_silverspring"},
                     {"style", "1"},
                     {"targetname", "loud"},
                     {"volume", "1"},
                     {"attenuation", "3"},
                     {"spawnflags", "3"},
                     {"origin", "10 20 30"}});

        // The target lies straight below, 200 units down, so a camera that turns towards it must
        // end with a pitch other than zero. The delay of 1 is its running time in seconds.
        e += Entity({{"classname", "misc_remote_camera"},
                     {"targetname", "cam"},
                     {"target", "look"},
                     {"delay", "1"},
                     {"origin", "100 100 200"}});
        e += Entity({{"classname", "misc_remote_camera"},
                     {"targetname", "mine"},
                     {"target", "look"},
                     {"spawnflags", "1"},
                     {"delay", "1"},
                     {"origin", "-100 100 200"}});
        // Flags 6 include 4, which keeps the entity after it is switched off, but not 1, so its
        // view goes to both players. With no delay it has no time limit.
        e += Entity({{"classname", "misc_remote_camera"},
                     {"targetname", "kept"},
                     {"target", "look"},
                     {"spawnflags", "6"},
                     {"origin", "0 -100 200"}});
        // Neither the target nor the path target names an entity on the map: "nothing_here"
        // further down is a different name. The camera has to cope with both lookups failing.
        e += Entity({{"classname", "misc_remote_camera"},
                     {"targetname", "follow"},
                     {"target", "nothing"},
                     {"pathtarget", "missing"},
                     {"delay", "1"},
                     {"origin", "0 -200 200"}});
        // No target at all, so this one does not survive spawning.
        e += Entity({{"classname", "misc_remote_camera"}, {"targetname", "blind"}});
        e += Entity({{"classname", "info_notnull"}, {"targetname", "look"}, {"origin", "100 100 0"}});

        e += Entity({{"classname", "misc_fire_sparker"}, {"targetname", "sparks"}, {"origin", "0 0 64"}});
        e += Entity({{"classname", "env_water_drip"}, {"targetname", "drip"}, {"origin", "200 0 300"}});
        e += Entity({{"classname", "env_water_fountain"},
                     {"targetname", "fountain"},
                     {"spawnflags", "32"},
                     {"delay", "2"},
                     {"origin", "250 0 10"}});
        // Without a targetname nothing can switch this fountain, so it has to run from the start.
        // The drip test finds it by searching on from the named fountain, so it must stay after
        // that one.
        e += Entity({{"classname", "env_water_fountain"}, {"origin", "300 0 10"}});
        e += Entity({{"classname", "misc_flag"}, {"origin", "350 0 0"}});

        // The two walls cover both flag cases: 2 alone is a toggle that begins hidden, while 4
        // without 2 is an incomplete pair that the spawn code warns about and completes.
        e += Entity({{"classname", "func_wall"}, {"targetname", "toggle"}, {"spawnflags", "2"}},
                    BoxBrush({400, 400, 0}, {416, 480, 96}));
        e += Entity({{"classname", "func_wall"}, {"targetname", "starton"}, {"spawnflags", "4"}},
                    BoxBrush({440, 400, 0}, {456, 480, 96}));
        e += Entity({{"classname", "func_object"}, {"targetname", "crate"}, {"spawnflags", "2"}},
                    BoxBrush({-40, 360, 100}, {40, 440, 140}, "demo/crate"));
        // Four items on a radius of 32 give a quarter turn between neighbours, so the expected
        // offsets are plain axis points.
        e += Entity({{"classname", "item_spitter"},
                     {"targetname", "spit"},
                     {"target", "item_health_half"},
                     {"count", "4"},
                     {"radius", "32"},
                     {"origin", "-300 300 40"}});

        // c1 leads to c2, whose spawn flag 1 makes it a teleporting corner, and c2 leads to c3. A
        // creature touching c1 thus gets c3 as its next goal, standing at c2.
        e += Entity({{"classname", "path_corner"},
                     {"targetname", "c1"},
                     {"target", "c2"},
                     {"wait", "2"},
                     {"origin", "-300 0 24"}});
        e += Entity({{"classname", "path_corner"},
                     {"targetname", "c2"},
                     {"spawnflags", "1"},
                     {"target", "c3"},
                     {"origin", "-300 200 24"}});
        e += Entity({{"classname", "path_corner"}, {"targetname", "c3"}, {"origin", "-300 300 24"}});
        e += Entity({{"classname", "point_combat"}, {"targetname", "p1"}, {"target", "c3"}, {"origin", "-200 0 24"}});
        e += Entity({{"classname", "info_null"}, {"targetname", "nothing_here"}});
        // The brush spans x -480 to -420, y 200 to 260 and z 0 to 32, so its top centre is (-450,
        // 230, 32), where the checkpoint test expects the start to move.
        e += Entity({{"classname", "misc_update_spawner"}},
                    BoxBrush({-480, 200, 0}, {-420, 260, 32}, "demo/trigger", 0, forge::kSurfNoDraw));

        // A rope whose origin brush is its top, 300 units above the floor.
        e += Entity({{"classname", "obj_rope"}, {"targetname", "rope"}},
                    BoxBrush({198, -302, 100}, {202, -298, 300}, "demo/trigger", 0, forge::kSurfNoDraw) +
                        BoxBrush({196, -304, 296}, {204, -296, 304}, "demo/origin"));
        // The same shape as the first rope, mirrored to x = -200. Spawn flag 8 hangs the chicken
        // on it, reached through the rope's team_chain.
        e += Entity({{"classname", "obj_rope"}, {"targetname", "quor"}, {"spawnflags", "8"}},
                    BoxBrush({-202, -302, 100}, {-198, -298, 300}, "demo/trigger", 0, forge::kSurfNoDraw) +
                        BoxBrush({-204, -304, 296}, {-196, -296, 304}, "demo/origin"));
        return e;
    }

    // Appends the coop settings to the caller's arguments before loading. Two client slots are
    // needed because SecondPlayer takes over the second one by hand.
    void StartCoop(std::vector<std::string> extra = {})
    {
        extra.insert(extra.end(), {"+set", "coop", "1", "+set", "developer", "1", "+set", "maxclients", "2"});
        StartLevel(extra);
    }

    // Gives the first entity with this targetname or null if there is none; the tests rely on the
    // null to show that an entity was freed while spawning.
    edict_s *ByName(const char *name) { return G_Find(nullptr, FOFS(targetname), name); }

    // Calls the entity's use callback with the same entity as both user and activator, the world
    // (entity 0) when none is given. The assertions stop only this helper on failure, not the test
    // that called it.
    void Use(const char *name, edict_s *activator = nullptr)
    {
        edict_s *e = ByName(name);
        ASSERT_NE(e, nullptr) << name;
        ASSERT_NE(e->use, nullptr) << name;
        e->use(e, activator ? activator : g_edicts, activator ? activator : g_edicts);
    }

    // A second player in slot 2, in the game.
    edict_s *SecondPlayer()
    {
        // Entity 0 is the world, so players start at entity 1 while the client array starts at 0:
        // entity 2 belongs to client 1.
        edict_s *p = &g_edicts[2];
        G_InitEdict(p);
        p->classname = const_cast<char *>("player");
        p->client = &game.clients[1];
        *p->client = gameclient_s{};
        // The player does not go through a real connection or spawn; a blank client record and
        // some health are set here by hand. The blank record also makes its camera count start at
        // zero.
        p->health = 100;
        return p;
    }

    // Counts the records in use in the server's table of persistent effects. Comparing two counts
    // shows whether switching an effect off and on leaves records behind.
    static int StoredEffects()
    {
        int n = 0;
        for (int i = 0; i < MAX_PERSISTANT_EFFECTS; i++)
            n += gi.Persistant_Effects_Array[i].in_use ? 1 : 0;
        return n;
    }

    // Turns a sound index into its file name. The config string holds the name in encoded form, so
    // a local copy is decoded and the server's own string stays as it was.
    std::string SoundName(int index)
    {
        char cs[MAX_CONFIGSTRING_CHARS];
        Q_strncpyz(cs, sv.configstrings[CS_SOUNDS + index], sizeof(cs));
        NameTokens_Decode(cs, sizeof(cs), NAMETOKEN_SOUND);
        return cs;
    }
};

TEST_F(WorldEntityTest, AmbientStylesGoThroughTheirRegionsTablesAndPlayLoopsOrClientSounds)
{
    // The capture has to exist before the level starts, because the complaints about bad styles
    // are printed while the entities spawn.
    nvtest::Capture cap;
    StartCoop();
    const std::string log = cap.Text();
    EXPECT_EQ(ByName("bogus"), nullptr) << "entry 0 of a region that checks after translating";
    EXPECT_EQ(ByName("silent"), nullptr) << "style 0";
    EXPECT_EQ(ByName("beyond"), nullptr) << "outside the 40-entry table";
    EXPECT_NE(log.find("Bogus ambient sound at x:-340"), std::string::npos) << log;
    EXPECT_NE(log.find("ambient style 45 is outside its table"), std::string::npos) << log;

    // At ten frames a second this is 2.6 s, just past the 2.5 s after which the sounds start by
    // themselves.
    Frames(26);
    // The id is the style after translation through the region's table, not the number in the map:
    // silverspring's 17 becomes 24, for example.
    struct {
        const char *name;
        int         id;
        const char *loop;  // null: a client sound
    } cases[] = {
        {"cauldron", 24, "ambient/cauldronbubble.wav"},
        {"zero", 0, nullptr},  // checked before translating: plays
                               // client sound 0
        {"sewer", 19, "ambient/sewerflow.wav"},
        {"chirps", 23, nullptr},
        {"hive", 26, nullptr},
        {"conveyor", 36, "objects/conveyor.wav"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        edict_s *e = ByName(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->style, c.id);
        EXPECT_EQ(e->count, 1) << "started 2.5 s after spawning";
        if (c.loop)
            EXPECT_EQ(SoundName(e->entstate.loop_sound), c.loop);
        else
            EXPECT_EQ(e->entstate.loop_sound, 0);
        // One byte holds both values: the volume scaled to 255 in the upper five bits, the
        // attenuation in the lower three. Here 0.5 gives 127, cleared to 120, plus 1 makes 121.
        EXPECT_EQ(e->entstate.loop_sound_data, (127 & ~7) | 1) << "volume 0.5, attenuation 1";
    }

    edict_s *loud = ByName("loud");
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(loud->count, 0) << "spawn flag 2 waits for a use";
    EXPECT_FLOAT_EQ(VectorLength(loud->entstate.origin), 0) << "spawn flag 1: not placed";
    Use("loud");
    // Full volume is 255, cleared to 248 by dropping the low three bits; attenuation 3 makes it
    // 251.
    EXPECT_EQ(loud->entstate.loop_sound_data, 251);
    EXPECT_EQ(SoundName(loud->entstate.loop_sound), "ambient/fireplace.wav");
    Use("loud");
    EXPECT_EQ(loud->count, 0);
    EXPECT_EQ(loud->entstate.loop_sound, 0) << "switched off, the loop stops too";
}

TEST_F(WorldEntityTest, ACameraTakesItsViewersViewsAndGivesThemBackWithCountsNeverBelowZero)
{
    // Two players are needed to tell a camera that takes both views from one that takes only its
    // user's. The count says how many running cameras a client is looking through, and camera_ent
    // which of them is in charge.
    StartCoop();
    const vec3_t at = {0, 0, 0};
    edict_s     *one = Player(at);
    edict_s     *two = SecondPlayer();
    edict_s     *cam = ByName("cam");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(ByName("blind"), nullptr) << "a camera without a target is freed";
    const int cam_number = G_EntityNumber(cam);

    // Without spawn flag 1 the activator does not matter: both players get the view.
    Use("cam", one);
    for (edict_s *p : {one, two}) {
        EXPECT_EQ(p->client->camera_count, 1);
        EXPECT_EQ(p->client->camera_ent, cam_number);
        // The camera stands at x = 100, z = 200, so in eighths the view origin is 800 and 1600.
        EXPECT_FLOAT_EQ(p->client->ps.remote_view_origin[0], 800) << "eighths of a unit";
        EXPECT_FLOAT_EQ(p->client->ps.remote_view_origin[2], 1600);
        EXPECT_TRUE(VectorCompare(p->client->ps.remote_view_angles, cam->entstate.angles));
    }
    EXPECT_NE(cam->entstate.angles[PITCH], 0) << "it looks down at its target";
    // 1.3 s, past the camera's delay of one second.
    Frames(13);
    EXPECT_FALSE(cam->in_use) << "its time ran out";
    EXPECT_EQ(one->client->camera_count, 0);
    EXPECT_EQ(two->client->camera_count, 0) << "the views are given back";

    // Spawn flag 1: only the player who used it looks; a newer camera takes charge.
    Use("mine", two);
    EXPECT_EQ(one->client->camera_count, 0);
    EXPECT_EQ(two->client->camera_count, 1);
    // The second camera starts while the first still runs, so the player's count reaches 2 and the
    // newer one takes over the view.
    Use("kept", two);
    EXPECT_EQ(two->client->camera_count, 2);
    EXPECT_EQ(two->client->camera_ent, G_EntityNumber(ByName("kept")));
    // 1.5 s ends only the camera with the one-second delay. Its end must take away one count, not
    // reset the player to zero, as the other is still on.
    Frames(15);
    EXPECT_EQ(two->client->camera_count, 1) << "the timed one is gone";

    // A kept camera with no time limit switches off on its second use and
    // can be started again; no count ever goes below zero.
    edict_s *kept = ByName("kept");
    // The counts are checked after each use and not just at the end, since a count that dipped
    // below zero and came back would otherwise pass unseen.
    for (int i = 0; i < 5; i++) {
        kept->use(kept, two, two);
        ASSERT_TRUE(kept->in_use) << "spawn flag 4 keeps it";
        for (edict_s *p : {one, two})
            EXPECT_GE(p->client->camera_count, 0);
    }
    EXPECT_EQ(kept->count, 0) << "five uses from on: off, on, off, on, off";
    EXPECT_EQ(one->client->camera_count, 0);
    EXPECT_EQ(two->client->camera_count, 0);
    kept->use(kept, two, two);
    EXPECT_EQ(kept->count, 1) << "a kept camera starts again";
    EXPECT_EQ(one->client->camera_count, 1);

    // Without its path target the camera keeps its place and its angles.
    edict_s *follow = ByName("follow");
    // The position is copied first because the comparison needs the value from before the use.
    vec3_t   before;
    VectorCopy(follow->entstate.origin, before);
    follow->use(follow, one, one);
    Frames(2);
    EXPECT_TRUE(VectorCompare(follow->entstate.origin, before));
    // Its target was not found either, so there is nothing to turn towards and the angles stay at
    // zero.
    EXPECT_FLOAT_EQ(VectorLength(follow->entstate.angles), 0);
}

TEST_F(WorldEntityTest, ASparkerWithoutADelayLastsUntilItsSecondUse)
{
    StartCoop();
    edict_s *sparks = ByName("sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->server_flags & SVF_ALWAYS_SEND, SVF_ALWAYS_SEND);
    Use("sparks");
    // Five seconds without the sparker ending by itself.
    Frames(50);
    ASSERT_TRUE(sparks->in_use);
    Use("sparks");
    // No frame runs between the use and this check: the second use frees the entity at once.
    EXPECT_FALSE(sparks->in_use);
}

TEST_F(WorldEntityTest, DripsAndFountainsSwitchWithoutPilingUpStoredEffects)
{
    StartCoop();
    edict_s *drip = ByName("drip");
    ASSERT_NE(drip, nullptr);
    // The map gives the drip no count, so this is the default set on spawning.
    EXPECT_EQ(drip->count, 20);
    // Three seconds, short of the four-second start; the 15 frames that follow bring it to 4.5 s.
    Frames(30);
    EXPECT_EQ(drip->persistent_fx, 0) << "the first start comes 4 s after spawning";
    Frames(15);
    EXPECT_NE(drip->persistent_fx, 0);
    // Taken while the drip is running, so the drip's own record is part of the number and
    // switching it off must give exactly one less.
    const int stored = StoredEffects();
    // Twenty rounds make a leak plain: a record left behind on each switch would push the count up
    // by 20 instead of returning it to the start value.
    for (int i = 0; i < 20; i++) {
        Use("drip");
        EXPECT_EQ(drip->persistent_fx, 0);
        EXPECT_EQ(StoredEffects(), stored - 1) << "switched off, its record goes";
        Use("drip");
        EXPECT_NE(drip->persistent_fx, 0);
    }
    EXPECT_EQ(StoredEffects(), stored);

    edict_s *fountain = ByName("fountain");
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->persistent_fx, 0) << "spawn flag 0x20: dry";
    EXPECT_EQ(fountain->entstate.loop_sound, 0);
    Use("fountain");
    EXPECT_NE(fountain->persistent_fx, 0);
    EXPECT_EQ(SoundName(fountain->entstate.loop_sound), "ambient/fountainloop.wav");
    EXPECT_EQ(fountain->entstate.loop_sound_data, 251);
    Use("fountain");
    EXPECT_EQ(fountain->persistent_fx, 0);
    EXPECT_EQ(fountain->entstate.loop_sound, 0);

    // The search goes on from the named fountain, so it finds the next one in the entity list, the
    // one without a name.
    edict_s *plain = G_Find(fountain, FOFS(classname), "env_water_fountain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->use, nullptr) << "a fountain without a name cannot be switched";
    EXPECT_NE(plain->persistent_fx, 0);

    edict_s *flag = Named("misc_flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->solid, SOLID_BBOX);
    EXPECT_FLOAT_EQ(flag->box_max[2], 80);
    std::vector<int> frames;
    // The wave has 11 frames, so 14 samples in a row are sure to include the step from 10 back to
    // 0 whatever frame the flag begins on.
    for (int i = 0; i < 14; i++) {
        Frames(1);
        frames.push_back(flag->entstate.frame);
    }
    for (size_t i = 1; i < frames.size(); i++)
        EXPECT_EQ(frames[i], frames[i - 1] == 10 ? 0 : frames[i - 1] + 1) << "waves through 0..10";
}

TEST_F(WorldEntityTest, WallsAndObjectsAppearOnUseAndTheSpitterThrowsItsRingOnce)
{
    // Set up before the level starts, as the wall's warning is printed during spawning.
    nvtest::Capture cap;
    StartCoop();
    EXPECT_NE(cap.Text().find("func_wall START_ON without TOGGLE"), std::string::npos);
    edict_s *wall = ByName("toggle");
    edict_s *starton = ByName("starton");
    ASSERT_TRUE(wall && starton);
    EXPECT_EQ(wall->solid, SOLID_NOT) << "toggle alone starts hidden";
    EXPECT_TRUE(wall->server_flags & SVF_NOCLIENT);
    Use("toggle");
    EXPECT_EQ(wall->solid, SOLID_BSP);
    EXPECT_FALSE(wall->server_flags & SVF_NOCLIENT);
    Use("toggle");
    EXPECT_EQ(wall->solid, SOLID_NOT);
    EXPECT_EQ(starton->solid, SOLID_BSP);
    // The added toggle flag is what lets the next use hide this wall, although the map gave it
    // only flag 4.
    EXPECT_TRUE(starton->spawnflags & 2) << "start-on is made a toggle";
    Use("starton");
    EXPECT_EQ(starton->solid, SOLID_NOT);

    edict_s *crate = ByName("crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->solid, SOLID_NOT) << "any flag waits for a use";
    EXPECT_TRUE(crate->entstate.effect_flags & EF_FRAME_SECONDS);
    Use("crate");
    EXPECT_EQ(crate->solid, SOLID_BSP);
    EXPECT_EQ(crate->movetype, PHYSICSTYPE_STEP) << "it falls";
    // Not set in the map, so this is the crate's default damage.
    EXPECT_EQ(crate->dmg, 100);

    Use("spit");
    std::vector<edict_s *> items;
    // The items come back in entity order, and the offsets below are compared in that same order,
    // so this also checks that they were thrown round the ring one after another.
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "item_health_half"));)
        items.push_back(e);
    ASSERT_EQ(items.size(), 4u);
    const float want[4][2] = {{32, 0}, {0, 32}, {-32, 0}, {0, -32}};
    for (int i = 0; i < 4; i++) {
        // Adding 300 to x and taking 300 from y removes the spitter's own position (-300, 300) and
        // leaves each item's offset: 32 units out at 0, 90, 180 and 270 degrees.
        EXPECT_NEAR(items[i]->entstate.origin[0] + 300, want[i][0], 0.01f) << i;
        EXPECT_NEAR(items[i]->entstate.origin[1] - 300, want[i][1], 0.01f) << i;
    }
    edict_s *spitter = Named("item_spitter");
    // The callback must still be set after the first use, as it is called here without a check;
    // the second call has to leave the number of items at 4.
    spitter->use(spitter, g_edicts, g_edicts);
    int after = 0;
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "item_health_half"));)
        after++;
    EXPECT_EQ(after, 4) << "a second use spits nothing";
}

TEST_F(WorldEntityTest, CornersAndCombatPointsLeadCreaturesAndTheCheckpointMovesTheStart)
{
    StartCoop();
    edict_s *c1 = ByName("c1");
    edict_s *c3 = ByName("c3");
    edict_s *p1 = ByName("p1");
    ASSERT_TRUE(c1 && c3 && p1);
    EXPECT_EQ(ByName("nothing_here"), nullptr) << "info_null is freed";

    const vec3_t at = {-300, 0, 24};
    edict_s     *walker = Thing(PHYSICSTYPE_STEP, at);
    // The creature must already be heading for the corner before the touch is made by hand; no
    // frames run, so nothing else moves it.
    walker->movetarget = c1;
    c1->touch(c1, walker, nullptr, nullptr);
    EXPECT_EQ(walker->movetarget, c3) << "the corner's target teleports it on";
    // The y of c2: the creature was put there without walking the 200 units from c1.
    EXPECT_FLOAT_EQ(walker->entstate.origin[1], 200);
    // The pause comes from c1's wait of 2, the corner that was touched, and not from c2.
    EXPECT_FLOAT_EQ(walker->monsterinfo.pausetime, level.time + 2);

    edict_s *other = Thing(PHYSICSTYPE_STEP, at);
    // Both creatures head for the same combat point, so the order of the two touches decides who
    // is sent on to c3.
    walker->movetarget = other->movetarget = p1;
    p1->touch(p1, walker, nullptr, nullptr);
    EXPECT_EQ(walker->movetarget, c3);
    p1->touch(p1, other, nullptr, nullptr);
    EXPECT_EQ(other->movetarget, nullptr) << "only the first creature is redirected";

    edict_s *start = Named("info_player_start");
    edict_s *checkpoint = Named("misc_update_spawner");
    ASSERT_TRUE(start && checkpoint);
    const vec3_t feet = {-450, 230, 0};
    edict_s     *player = Player(feet);
    checkpoint->touch(checkpoint, player, nullptr, nullptr);
    // The slack of just over a unit is there because a brush model's box is a unit larger than its
    // brush on each side, which can put the top at 33 instead of 32.
    EXPECT_NEAR(start->entstate.origin[0], -450, 1.01f) << "the top centre of its brush";
    EXPECT_NEAR(start->entstate.origin[1], 230, 1.01f);
    EXPECT_NEAR(start->entstate.origin[2], 32, 1.01f);
    EXPECT_FALSE(checkpoint->in_use);
}

TEST_F(WorldEntityTest, ACheckpointWithoutItsNamedStartEndsTheGame)
{
    StartCoop();
    // Set after the level has started and before the touch. No start on the map has this name, so
    // the checkpoint finds nothing to move.
    Q_strncpyz(game.spawn_point, "nowhere", sizeof(game.spawn_point));
    edict_s     *checkpoint = Named("misc_update_spawner");
    const vec3_t feet = {-450, 230, 0};
    edict_s     *player = Player(feet);
    // The game's fatal error reaches the test as an exception, so the touch must not return
    // normally.
    EXPECT_ANY_THROW(checkpoint->touch(checkpoint, player, nullptr, nullptr));
}

TEST_F(WorldEntityTest, ARopeIdlesInASmallEllipseAndHoldsThePlayerWhoTookIt)
{
    StartCoop();
    edict_s *rope = ByName("rope");
    ASSERT_NE(rope, nullptr);
    // The rope is made of several entities: the one named in the map, the grip that a player hangs
    // on, and the free end that swings.
    edict_s *grip = rope->team_chain, *end = rope->target_entity;
    ASSERT_TRUE(grip && end);
    EXPECT_FLOAT_EQ(rope->entstate.origin[2], 300) << "the origin brush is its top";
    EXPECT_FLOAT_EQ(rope->box_min[0], -32);

    // The limits begin far outside the map, so the first frame's position replaces them all.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int i = 0; i < 40; i++) {
        Frames(1);
        for (int k = 0; k < 2; k++) {
            lo[k] = std::min(lo[k], end->entstate.origin[k]);
            hi[k] = std::max(hi[k], end->entstate.origin[k]);
        }
        // The rope is 200 units long from its top at 300, which puts the end at a height of 100
        // all through the swing.
        EXPECT_NEAR(end->entstate.origin[2], 100, 1.01f) << "the model's box is a unit larger";
    }
    // Over four seconds the end covers its full path, so the difference between the limits is the
    // ellipse's whole width: 2.5 by 3.5 units.
    EXPECT_NEAR(hi[0] - lo[0], 2.5f, 0.2f);
    EXPECT_NEAR(hi[1] - lo[1], 3.5f, 0.2f);

    // A player touching it in the air takes hold and rides on the grip.
    const vec3_t air = {200, -300, 180};
    edict_s     *player = Player(air);
    // The player was placed by hand, so its playerinfo has to be filled in before the rope
    // functions can work on it.
    InitPlayerinfo(player);
    playerinfo_s &pi = player->client->playerinfo;
    // The touch only ties the two together through enemy and team_chain; taking hold is decided
    // afterwards by G_PlayerActionCheckRopeGrab.
    rope->touch(rope, player, nullptr, nullptr);
    EXPECT_EQ(rope->enemy, player);
    EXPECT_EQ(player->team_chain, rope);
    edict_s     *second = SecondPlayer();
    const vec3_t near = {200, -300, 150};
    VectorCopy(near, second->entstate.origin);
    rope->touch(rope, second, nullptr, nullptr);
    EXPECT_EQ(rope->enemy, player) << "a rope held by another is ignored";
    EXPECT_EQ(second->team_chain, nullptr);

    SetupPlayerinfo(player);
    ASSERT_EQ(G_PlayerActionCheckRopeGrab(&pi, 0), 1);
    // The rope's top is at 300 and the player at 180, so the grip sits 120 units down.
    EXPECT_NEAR(grip->eye_height, 120, 1) << "its distance down the rope";
    // The test sets the on-rope flag itself, then writes the playerinfo back so that the following
    // frames treat the player as hanging.
    pi.player_flags |= PLAYER_FLAG_ONROPE;
    WritePlayerinfo(player);
    for (int i = 0; i < 20; i++) {
        Frames(1);
        EXPECT_NEAR(player->entstate.origin[2], 180, 2) << "held at the grip, frame " << i;
    }
    EXPECT_EQ(rope->count, 1) << "the held rope's effect went out once";
    EXPECT_TRUE(grip->entstate.effect_flags & EF_ROPE_HELD);

    // Jumping lets go with a kick forward and up.
    SetupPlayerinfo(player);
    // The jump command is put in after SetupPlayerinfo, right before the check that reads it.
    pi.cmd_flags[CMD_JUMP] = 1;
    EXPECT_EQ(G_PlayerActionCheckRopeMove(&pi), 1);
    EXPECT_FALSE(pi.player_flags & PLAYER_FLAG_ONROPE);
    EXPECT_FLOAT_EQ(pi.velocity[2], 250);
    EXPECT_EQ(rope->enemy, nullptr);
    EXPECT_FALSE(grip->entstate.effect_flags & EF_ROPE_HELD);
    // The link to the rope is put back by hand, so the refusal that follows cannot come merely
    // from the player having no rope.
    pi.team_chain = rope;
    EXPECT_EQ(G_PlayerActionCheckRopeGrab(&pi, 0), 0) << "no rope again at once";
}

TEST_F(WorldEntityTest, TheHangingChickensJokeAdvancesOnlyAfterItsRopeIsUsedTwice)
{
    StartCoop();
    // The list is global and may still hold another test's messages.
    g_messages.clear();
    gi.gamemsg_centerprintf = [](edict_s *, short msg) { g_messages.push_back(msg); };
    // The three print calls end up in one list in the order they are made. This one adds both of
    // its message numbers, which is why a single blow can show up as a pair.
    gi.msgdual_centerprintf = [](edict_s *, short a, short b) {
        g_messages.push_back(a);
        g_messages.push_back(b);
    };
    gi.msgvar_centerprintf = [](edict_s *, short msg, int) { g_messages.push_back(msg); };
    edict_s *rope = ByName("quor");
    ASSERT_NE(rope, nullptr);
    edict_s *chicken = rope->team_chain;
    ASSERT_NE(chicken, nullptr);
    EXPECT_STREQ(chicken->classname, "QUOR");
    // The health is checked again after each blow: the chicken reacts to damage but never loses
    // any.
    EXPECT_EQ(chicken->health, 10000);
    const vec3_t  at = {-200, -250, 0};
    edict_s      *player = Player(at);
    playerinfo_s &pi = player->client->playerinfo;

    pi.upper_seq = ASEQ_WSWORD_STD2;  // a staff swing: stage 0's right blow
    // The blow is right for stage 0 but must change nothing yet; if it advanced the joke, the
    // first rows of the table below would show other messages.
    chicken->pain(chicken, player, 0, 5);
    EXPECT_TRUE(g_messages.empty()) << "the rope still has its uses";
    // These two uses empty the rope's supply and clear its use callback, and only then do blows
    // count.
    Use("quor", player);
    Use("quor", player);
    EXPECT_EQ(g_messages, (std::vector<int>{303, 304}));
    EXPECT_EQ(rope->use, nullptr);

    // The rows run in order and each depends on the stage the earlier ones reached. The wrong blow
    // starts no waiting time, as the right one directly after it counts. The ignored 132 does not
    // move the stage either: the same sequence is accepted 1.1 s later.
    struct {
        int              upper, lower;
        float            wait;
        std::vector<int> shown;
    } hits[] = {
        {50, 0, 0, {296, 299}},  // wrong at stage 0
        {2, 0, 0, {297, 300}},   // right: stage 1
        {132, 0, 0, {}},         // right again, but within a second
        {132, 0, 1.1f, {297, 301}},
        {0, 109, 1.1f, {297, 302}},  // the lower sequence counts when the upper is 0
    };
    for (const auto &h : hits) {
        // The wait is in seconds at ten frames each, so 1.1 becomes 11 frames, just over the
        // one-second limit between right blows.
        Frames(static_cast<int>(h.wait * 10));
        // Cleared after the frames have run, so that only messages from this blow are compared.
        g_messages.clear();
        pi.upper_seq = h.upper;
        pi.lower_seq = h.lower;
        chicken->pain(chicken, player, 0, 5);
        EXPECT_EQ(g_messages, h.shown) << "upper " << h.upper << " lower " << h.lower;
        EXPECT_EQ(chicken->health, 10000);
    }
}

}  // namespace
