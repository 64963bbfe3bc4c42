// The gallery of the demo data through the dedicated server and a test
// client: every class of the object table spawns there from its row with a
// model the data holds, and using, opening and breaking things shows in the
// snapshots the client receives.
#include "game/world/g_obj.h"
#include "qcommon/name_tokens.h"
#include "server/protocol_fixture.h"

#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

namespace {

using testclient::Client;

// The gallery is spawned on a real server, and each thing is checked from two sides: the server's
// own entities and config strings, and the snapshots a test client has received. Every test calls
// StartGallery first, since the entities, the config strings and the port all come from it. Named
// then picks an entity out of the server's table, Frames lets time pass, and Seen gives that
// entity as the client last got it. Three of the tests end by looking up in the demo data whatever
// model and sound names the level has gathered by then, so names first used during play count too.
class GalleryTest : public nvtest::ProtocolTest {
protected:
    std::string StartGallery()
    {
        // The capture has to exist before the server starts, or what is printed while the level
        // spawns would be missing from the returned text.
        nvtest::Capture cap;
        StartServer({"+set", "developer", "1", "+set", "deathmatch", "0"});
        SV_SpawnServer("gallery", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        return cap.Text();
    }

    // Returns the first match in entity order, so for a class placed more than once the target
    // name tells them apart. Without a target name any entity of the class will do; with one, an
    // entity that has none never matches. The search starts at 1 because entity 0 is the world.
    // Callers must check for null.
    edict_s *Named(const char *classname, const char *targetname = nullptr)
    {
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && !strcmp(e->classname, classname) &&
                (!targetname || (e->targetname && !strcmp(e->targetname, targetname))))
                return e;
        }
        return nullptr;
    }

    // Every model and sound the level has named, as file names.
    std::set<std::string> NamedFiles()
    {
        std::set<std::string> files;
        // One index walks both tables, so sounds are looked at up to MAX_MODELS as well. Slot 0
        // stands for "none" and is skipped.
        for (int i = 1; i < MAX_MODELS; i++) {
            char cs[MAX_CONFIGSTRING_CHARS];
            // Decoding rewrites the text in place, so it works on a copy and leaves the server's
            // config string as it was.
            Q_strncpyz(cs, sv.configstrings[CS_MODELS + i], sizeof(cs));
            NameTokens_Decode(cs, sizeof(cs), NAMETOKEN_MODEL);
            // A name such as "*1" is a brush model inside the map, not a file to look for.
            if (cs[0] && cs[0] != '*')
                files.insert(cs);
            Q_strncpyz(cs, sv.configstrings[CS_SOUNDS + i], sizeof(cs));
            NameTokens_Decode(cs, sizeof(cs), NAMETOKEN_SOUND);
            // Sounds are named relative to the sound directory, so the prefix is put back to make
            // a path that FS_LoadFile can find.
            if (cs[0] && cs[0] != '*')
                files.insert(std::string("sound/") + cs);
        }
        return files;
    }

    std::string ModelName(int index)
    {
        char cs[MAX_CONFIGSTRING_CHARS];
        Q_strncpyz(cs, sv.configstrings[CS_MODELS + index], sizeof(cs));
        NameTokens_Decode(cs, sizeof(cs), NAMETOKEN_MODEL);
        return cs;
    }

    // Null means either that the client has no snapshot yet or that the entity is not in it. The
    // result points into the current snapshot, so ask again after running more frames instead of
    // keeping it.
    const entstate_s *Seen(const Client &c, const edict_s *e)
    {
        if (!c.current)
            return nullptr;
        auto it = c.current->entities.find(NUM_FOR_EDICT(e));
        return it == c.current->entities.end() ? nullptr : &it->second;
    }
};

TEST_F(GalleryTest, EveryObjectClassSpawnsFromItsRowWithAModelTheDataHolds)
{
    const std::string log = StartGallery();
    // The map's lights are the light code's; everything else has its class.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("doesn't have a spawn function") != line.npos) {
            // rfind with position 0 can match only at the very start, so the line must begin with
            // "light ".
            EXPECT_EQ(line.rfind("light ", 0), 0u) << line;
        }
        EXPECT_EQ(line.find("ERROR"), line.npos) << line;
    }

    for (int n = 0; n < NumObjectClasses(); n++) {
        const objectclass_s &row = ObjectClass(n);
        SCOPED_TRACE(row.classname);
        edict_s *e = Named(row.classname);
        ASSERT_NE(e, nullptr) << "not spawned";
        // A row with negative health is checked for presence only; the row's other values do not
        // apply to it.
        if (row.health < 0)
            continue;  // sets itself up
        // The row's box fits only an unturned object of normal size. A scratch entity takes that
        // box with the placed entity's angles and scale, and BboxYawAndScale turns it into the box
        // to expect.
        edict_s turned{};
        VectorCopy(row.mins, turned.box_min);
        VectorCopy(row.maxs, turned.box_max);
        VectorCopy(e->entstate.angles, turned.entstate.angles);
        turned.entstate.scale = e->entstate.scale;
        BboxYawAndScale(&turned);
        const bool hidden_until_used = !strcmp(row.classname, "obj_hivepriestessssymbol");
        if (row.model && !hidden_until_used)
            EXPECT_EQ(ModelName(e->entstate.modelindex), row.model);
        else
            EXPECT_EQ(e->entstate.modelindex, 0) << "drawn by the client, or not yet";
        EXPECT_EQ(e->solid, hidden_until_used ? SOLID_NOT : row.solid);
        // Spawn flag 1 makes the object immune to damage.
        EXPECT_EQ(e->takedamage, (e->spawnflags & 1) ? 0 : 1);
        EXPECT_EQ(e->health, row.health);
        EXPECT_EQ(e->mass, row.mass);
        EXPECT_EQ(e->materialtype, row.material);
        for (int k = 0; k < 3 && !e->angle_velocity[YAW]; k++) {  // a spinning crystal has turned since
            EXPECT_NEAR(e->box_min[k], turned.box_min[k], 0.01f) << "axis " << k;
            EXPECT_NEAR(e->box_max[k], turned.box_max[k], 0.01f) << "axis " << k;
        }
        // Flag 8 rules out pushing. Without it the object must be pushable, unless it moves by
        // stepping or flying.
        if (e->spawnflags & 8) {
            EXPECT_NE(e->movetype, PHYSICSTYPE_PUSH_OBJECT) << "static";
        } else if (e->movetype != PHYSICSTYPE_STEP && e->movetype != PHYSICSTYPE_FLY) {
            EXPECT_EQ(e->movetype, PHYSICSTYPE_PUSH_OBJECT) << "pushable";
        }
    }
    for (const char *cls : {"breakable_brush", "env_dust", "env_smoke", "env_muck"})
        EXPECT_NE(Named(cls), nullptr) << cls;

    for (const std::string &file : NamedFiles()) {
        SCOPED_TRACE(file);
        // With no buffer to fill, FS_LoadFile just reports the length: -1 for a missing file, so
        // an empty file fails here too.
        EXPECT_GT(FS_LoadFile(file.c_str(), nullptr), 0) << "not in the demo data";
    }
}

TEST_F(GalleryTest, UsingOpeningAndBreakingThingsShowsInTheSnapshots)
{
    StartGallery();
    Client c(2401);
    // Camera coordinates travel as shorts in eighths of a unit: -1300 becomes -10400, well within
    // a short's range.
    c.cmd.camera_origin[0] = static_cast<short>(-1300 * 8);
    c.cmd.camera_origin[1] = static_cast<short>(-1300 * 8);
    c.cmd.camera_origin[2] = static_cast<short>(100 * 8);
    ASSERT_TRUE(Join(c)) << c.error;
    // -1 means no remote camera, the same value the camera test expects once the view is given
    // back.
    game.clients[0].ps.remote_id = -1;
    Frames(3, {&c});

    edict_s *chest = Named("obj_chest1", "chest");
    edict_s *lever = Named("obj_lever1", "lever");
    edict_s *smoke = Named("env_smoke");
    ASSERT_TRUE(chest && lever && smoke);
    const entstate_s *seen = Seen(c, chest);
    ASSERT_NE(seen, nullptr) << "the chest was not sent";
    EXPECT_EQ(seen->frame, 0);

    // Walking into the chest's trigger opens its lid; the lever's throws the
    // lever and lets the smoke loose.
    edict_s *player = EDICT_NUM(1);
    for (const char *target : {"chest", "lever"}) {
        edict_s *trigger = nullptr;
        // Other entities may share the target, so the search goes on from the last hit until it
        // meets a trigger_multiple. When nothing is left G_Find returns null, which ends the loop
        // before strcmp could read it.
        while ((trigger = G_Find(trigger, FOFS(target), target)) && strcmp(trigger->classname, "trigger_multiple")) {
        }
        ASSERT_NE(trigger, nullptr) << target;
        // The touch is called directly, so the player need not be moved there; there is no plane
        // or surface to pass.
        trigger->touch(trigger, player, nullptr, nullptr);
    }
    Frames(15, {&c});
    ASSERT_TRUE(c.error.empty()) << c.error;
    EXPECT_EQ(Seen(c, chest)->frame, 10) << "the lid is open";
    EXPECT_EQ(Seen(c, lever)->frame, 5) << "the lever is thrown";
    EXPECT_NE(smoke->persistent_fx, 0) << "the smoke runs";

    // Stepping on the plate before the wall sets off a blast beside it half
    // a second later; the three sections break together and leave the
    // snapshots.
    std::vector<edict_s *> wall;
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "breakable_brush"));)
        wall.push_back(e);
    ASSERT_EQ(wall.size(), 3u);
    for (edict_s *e : wall)
        ASSERT_NE(Seen(c, e), nullptr) << "a wall section was not sent";
    edict_s *plate = G_Find(nullptr, FOFS(target), "blast");
    ASSERT_TRUE(plate && plate->touch);
    plate->touch(plate, player, nullptr, nullptr);
    // These two frames end before the half-second delay is over and the eight that follow run past
    // it, so the wall is seen whole first and broken afterwards.
    Frames(2, {&c});
    for (edict_s *e : wall)
        EXPECT_EQ(e->solid, SOLID_BSP) << "broken before the blast";
    Frames(8, {&c});
    for (edict_s *e : wall) {
        const entstate_s *s = Seen(c, e);
        // A section counts as gone if the snapshot leaves it out or carries it without a model.
        EXPECT_TRUE(!s || s->modelindex == 0) << "a wall section still drawn";
        EXPECT_EQ(e->solid, SOLID_NOT);
    }

    for (const std::string &file : NamedFiles()) {
        SCOPED_TRACE(file);
        EXPECT_GT(FS_LoadFile(file.c_str(), nullptr), 0) << "not in the demo data";
    }
}

TEST_F(GalleryTest, EveryWorldEntityClassIsThereAndTheTeleporterTakesThePlayerAcross)
{
    StartGallery();
    for (const char *cls : {"misc_teleporter",
                            "misc_teleporter_dest",
                            "misc_magic_portal",
                            "sound_ambient_silverspring",
                            "sound_ambient_swampcanyon",
                            "sound_ambient_andoria",
                            "sound_ambient_hive",
                            "sound_ambient_mine",
                            "sound_ambient_cloudfortress",
                            "misc_remote_camera",
                            "misc_fire_sparker",
                            "env_water_drip",
                            "env_water_fountain",
                            "env_waterfall_base",
                            "env_mist",
                            "env_bubbler",
                            "misc_flag",
                            "obj_rope",
                            "QUOR",
                            "func_wall",
                            "func_object",
                            "item_spitter",
                            "point_combat",
                            "info_notnull",
                            "misc_update_spawner",
                            "light_walltorch",
                            "env_fire"})
        EXPECT_NE(Named(cls), nullptr) << cls;
    // The shrines go by their touch's name once spawned: one of every kind.
    for (const char *kind : {"mana", "lungs", "armor silver", "armor gold", "light", "run", "health", "staff", "ghost",
                             "reflect", "powerup", "chaos"})
        EXPECT_NE(Named((std::string(kind) + " shrine touch").c_str()), nullptr) << kind;

    Client c(2402);
    ASSERT_TRUE(Join(c)) << c.error;
    Frames(3, {&c});
    edict_s *player = EDICT_NUM(1);
    edict_s *pad = Named("misc_teleporter");
    edict_s *dest = Named("misc_teleporter_dest", "farhall");
    ASSERT_TRUE(pad && dest && pad->touch);
    pad->touch(pad, player, nullptr, nullptr);
    // Long enough for the whole passage, fading out and in again; stopping sooner could catch the
    // player still partly transparent.
    Frames(15, {&c});
    ASSERT_TRUE(c.error.empty()) << c.error;
    // The arrival point is the destination's misc_vector, not its origin; height gets a little
    // more slack.
    EXPECT_NEAR(player->entstate.origin[0], dest->misc_vector[0], 1);
    EXPECT_NEAR(player->entstate.origin[1], dest->misc_vector[1], 1);
    EXPECT_NEAR(player->entstate.origin[2], dest->misc_vector[2], 2);
    // anglemod brings the yaw into 0 to 360, so a yaw held as -90 also compares as 270.
    EXPECT_NEAR(anglemod(player->entstate.angles[YAW]), 270, 1) << "facing the destination's way";
    EXPECT_EQ(player->entstate.color[3], 255) << "faded in again";
    ASSERT_TRUE(c.current);
    // The client's position arrives in eighths of a unit, hence the division.
    EXPECT_NEAR(c.current->ps.pmove.origin[1] / 8.0f, dest->misc_vector[1], 1) << "the client is told";

    for (const std::string &file : NamedFiles()) {
        SCOPED_TRACE(file);
        EXPECT_GT(FS_LoadFile(file.c_str(), nullptr), 0) << "not in the demo data";
    }
}

TEST_F(GalleryTest, TheRopeHoldsAPlayerWhoJumpsAtItAndTheCameraLendsItsView)
{
    StartGallery();
    Client c(2403);
    ASSERT_TRUE(Join(c)) << c.error;
    Frames(3, {&c});
    edict_s      *player = EDICT_NUM(1);
    playerinfo_s &pi = player->client->playerinfo;

    // In the air beside the climbing rope, the player takes hold of it and
    // hangs there instead of falling to the floor.
    edict_s *rope = nullptr;
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), "obj_rope"));)
        if (!(e->spawnflags & 8))
            rope = e;
    ASSERT_NE(rope, nullptr);
    const vec3_t at = {rope->entstate.origin[0] + 10, rope->entstate.origin[1], 260};
    // Position and velocity are held both in the entity and in the player info. Both copies are
    // set, so that neither carries the old place or speed into the next move.
    VectorCopy(at, player->entstate.origin);
    VectorCopy(at, pi.origin);
    VectorClear(player->velocity);
    VectorClear(pi.velocity);
    // With no ground entity the player counts as airborne. Linking comes after the new origin is
    // set, because it files the entity in the world by its present position.
    player->groundentity = nullptr;
    gi.linkentity(player);
    Frames(20, {&c});
    ASSERT_TRUE(c.error.empty()) << c.error;
    EXPECT_TRUE(pi.player_flags & PLAYER_FLAG_ONROPE) << "on the rope";
    EXPECT_EQ(rope->enemy, player);
    // The player starts at 260; a free fall over these twenty frames would have taken him below
    // 200.
    EXPECT_GT(player->entstate.origin[2], 200) << "held up, not fallen to the floor";
    EXPECT_LT(std::fabs(player->entstate.origin[0] - rope->entstate.origin[0]), 64);

    // The plate by the camera: every player looks through it for its three
    // seconds, then has the view back.
    edict_s *camera = Named("misc_remote_camera");
    edict_s *plate = G_Find(nullptr, FOFS(target), "showcam");
    ASSERT_TRUE(camera && plate && plate->touch);
    plate->touch(plate, player, nullptr, nullptr);
    Frames(3, {&c});
    ASSERT_TRUE(c.current);
    EXPECT_EQ(c.current->ps.remote_id, NUM_FOR_EDICT(camera)) << "the view is the camera's";
    EXPECT_NEAR(c.current->ps.remote_view_origin[0] / 8, camera->entstate.origin[0], 1);
    // Together with the three frames before, this runs past the camera's three seconds.
    Frames(35, {&c});
    EXPECT_EQ(c.current->ps.remote_id, -1) << "and given back";
    EXPECT_EQ(player->client->camera_count, 0);
}

}  // namespace
