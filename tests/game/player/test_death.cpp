// A player's death: the obituary by cause and the score it moves, gibbing,
// dying then dead then respawning, damaged, severed and bleeding body parts
// with their dropped weapons, their repair as health returns, what the dead
// let go of, and the corpse left in the body queue.
#include "game/monster/m_monster.h"
#include "game/play_fixture.h"
#include "qcommon/fx_ids.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

using nvtest::PlayTest;
using nvtest::Record;

// Shared setup for the death tests. Start brings up a two-player game, Fighter hands out a bare
// player to be killed by direct calls, and Spawned sends one through PutClientInServer for tests
// that go on to respawn or take ordinary damage.
class DeathTest : public PlayTest {
protected:
    // Appends maxclients 2 after the caller's settings, so slots 0 and 1 can both be used. The two
    // effect removals become stubs that record nothing, so a test that checks removals must put
    // the recording import back after this call.
    void Start(std::vector<std::string> extra)
    {
        extra.insert(extra.end(), {"+set", "maxclients", "2"});
        StartPlay(std::move(extra));
        gi.RemoveEffects = [](edict_s *, int) {};
        gi.RemovePersistantEffect = [](int, int) -> qboolean { return true; };
    }

    // Sets only in_use and the sound folder by hand and does not run the spawn code. A test that
    // needs the full spawned state uses Spawned instead.
    edict_s *Fighter(int slot)
    {
        edict_s *p = Player(slot);
        p->in_use = true;
        Q_strncpyz(p->client->playerinfo.persistent.sound_folder, "player/male", 64);
        return p;
    }

    // A player spawned as the server would, standing at the map's start.
    edict_s *Spawned(int slot)
    {
        // The start spot is made once per game and then reused. The pointer does not outlive a
        // restart of the game, so a test that restarts must null it before spawning again.
        if (!start_spot) {
            start_spot = G_Spawn();
            start_spot->classname = const_cast<char *>("info_player_start");
        }
        edict_s *p = Fighter(slot);
        PutClientInServer(p);
        return p;
    }

    // Counts over everything recorded so far, so a test clears Record().effects just before the
    // step it wants to measure.
    static int Count(int effect)
    {
        return static_cast<int>(std::count(Record().effects.begin(), Record().effects.end(), effect));
    }

    static bool Hidden(edict_s *p, int node) { return p->entstate.mesh_nodes[node].flags & 0x10; }
    // A node shows the damaged skin through its own skin or, without one,
    // through the body's.
    static bool Damaged(edict_s *p, int node)
    {
        const meshnode_s &n = p->entstate.mesh_nodes[node];
        return ((n.flags & 0x4) ? n.skin : p->entstate.skinnum) == 1;
    }

    edict_s *start_spot = nullptr;
};

// The cries come from the skin's model folder when it has them, else the
// male one; a model name too long to make a path is no folder at all.
TEST_F(DeathTest, TheSoundFolderIsTheSkinsModelWhenItHasCries)
{
    Start({"+set", "deathmatch", "1"});
    // Static because the import is a plain function pointer: the lambda below cannot capture a
    // local, yet it has to see the list change with each case.
    static std::vector<std::string> files;
    gi.FS_FOpenFile = [](const char *name, FILE **f) {
        if (std::find(files.begin(), files.end(), name) == files.end())
            return -1;
        *f = tmpfile();
        return *f ? 0 : -1;
    };
    gi.FS_FCloseFile = [](FILE *f) { fclose(f); };
    // The probe of a 39-letter model just fits a path; one letter more does not.
    const std::string fits(39, 'k'), too_long(40, 'k');
    // The longest path that fits is "sound/player/" (13) plus 39 letters plus "/death1.wav" (11),
    // which is 63 characters, or 64 with the terminator. Forty letters need 65, so that case ends
    // in the male folder although its cry is listed as present.
    const struct {
        std::string skin, cry, folder;
    } cases[] = {
        {"female/Maren", "sound/player/female/death1.wav", "player/female"},
        {"knight/Red", "", "player/male"},
        {fits + "/R", "sound/player/" + fits + "/death1.wav", "player/" + fits},
        {too_long + "/R", "sound/player/" + too_long + "/death1.wav", "player/male"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.skin);
        // The skin's own file is listed in every case, so only the cry decides the folder.
        // Rebuilding the list also drops the files of the case before.
        files = {"players/" + c.skin + ".m8", c.cry};
        // Fighter puts the folder back to player/male, so a folder chosen in one case cannot carry
        // over into the next.
        edict_s *p = Fighter(0);
        char     userinfo[MAX_INFO_STRING];
        snprintf(userinfo, sizeof(userinfo), "\\name\\crier\\skin\\%s", c.skin.c_str());
        ClientUserinfoChanged(p, userinfo);
        EXPECT_EQ(Record().configstrings[CS_PLAYERSKINS], "crier\\" + c.skin) << "the skin itself is taken";
        EXPECT_STREQ(p->client->playerinfo.persistent.sound_folder, c.folder.c_str());
    }
}

TEST_F(DeathTest, AKillInDeathmatchScoresTellsEveryoneAndLeadsToTheScoreboard)
{
    Start({"+set", "deathmatch", "1"});
    edict_s *victim = Fighter(0), *killer = Fighter(1);
    level.time = 12;
    victim->health = -5;
    // The cause must be set before player_die, which takes the obituary from it; the range checked
    // below leaves room for three variants of the staff message.
    victim->client->means_of_death = MOD_STAFF;
    player_die(victim, killer, killer, 50, vec3_origin);
    ASSERT_EQ(Record().obituaries.size(), 1u);
    EXPECT_GE(Record().obituaries[0], 148);
    EXPECT_LE(Record().obituaries[0], 150);
    EXPECT_EQ(killer->client->resp.score, 1);
    EXPECT_EQ(victim->dead_state, 1) << "dying until the fall ends";
    EXPECT_EQ(victim->client->playerinfo.dead_state, 1);
    // Death at 12 plus a delay of one second.
    EXPECT_FLOAT_EQ(victim->client->respawn_time, 13);
    EXPECT_TRUE(victim->client->playerinfo.show_scores);
    EXPECT_EQ(victim->solid, SOLID_NOT);
    // The health of -5 is not kept: a body that did not gib is left at -1.
    EXPECT_EQ(victim->health, -1);
}

// The cry is registered from the player's sound folder, which the skin
// chooses, and the file is in the demo data.
TEST_F(DeathTest, ThePlayersDeathCryIsAFileOfTheDemoData)
{
    UseDemoData();
    Start({"+set", "deathmatch", "1"});
    static std::vector<std::string> sounds;
    sounds.clear();
    // Keeps the name of each sound registered, so the cries can be picked out after all the
    // deaths.
    gi.soundindex = [](const char *name) {
        sounds.push_back(name);
        return 1;
    };
    // The real file functions go in here, so ClientUserinfoChanged looks for the skin and its cry
    // in the demo data itself.
    gi.FS_FOpenFile = FS_FOpenFile;
    gi.FS_FCloseFile = FS_FCloseFile;
    edict_s *killer = Player(1);
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        edict_s *victim = Player(0);
        victim->in_use = true;
        char userinfo[MAX_INFO_STRING] = "\\name\\crier\\skin\\male/Aldwin";
        ClientUserinfoChanged(victim, userinfo);
        // Resetting the persistent data after the skin was chosen is the point of the next check:
        // the folder must survive it.
        InitClientPersistant(victim);
        EXPECT_STREQ(victim->client->playerinfo.persistent.sound_folder, "player/male") << "kept by a respawn";
        victim->health = -5;
        // The same slot dies eight times, so dead_state returns to 0 to make each pass a new
        // death. One cry per death gives the total of 8 expected at the end.
        victim->dead_state = 0;
        player_die(victim, killer, killer, 50, vec3_origin);
    }
    int cries = 0;
    for (const std::string &name : sounds) {
        if (name.find("death") == std::string::npos)
            continue;
        SCOPED_TRACE(name);
        cries++;
        // A search backwards from position 0 can match only at the very start, so this tests for a
        // prefix.
        EXPECT_EQ(name.rfind("player/male/death", 0), 0u);
        // Sounds are registered by names relative to the sound folder, so the prefix is added
        // before the file is looked up.
        EXPECT_GE(FS_LoadFile(("sound/" + name).c_str(), nullptr), 0);
    }
    EXPECT_EQ(cries, 8);
}

TEST_F(DeathTest, DeathEndsTheShrinesPowersAndASpawnRelightsTheLooksThatStillRun)
{
    Start({"+set", "coop", "1"});
    edict_s *p = Fighter(0);
    level.time = 20;
    playerinfo_s &pi = p->client->playerinfo;
    // At time 20 each power still has 40 seconds to run, so an end time in the past afterwards can
    // only come from the death.
    pi.light_end = pi.reflect_end = pi.ghost_end = pi.powerup_end = 60;
    pi.persistent.armour_kind = ARMOR_GOLD;
    pi.persistent.armour_amount = 100;
    pi.persistent.staff_level = 3;
    p->entstate.effect_flags |= EF_LIGHT | EF_POWERUP | EF_SPEED;
    p->health = -5;
    player_die(p, g_edicts, g_edicts, 50, vec3_origin);
    EXPECT_LT(pi.light_end, level.time);
    EXPECT_LT(pi.reflect_end, level.time);
    EXPECT_LT(pi.ghost_end, level.time);
    EXPECT_LT(pi.powerup_end, level.time);
    EXPECT_EQ(pi.persistent.armour_kind, ARMOR_NONE);
    EXPECT_EQ(pi.persistent.staff_level, 1);
    EXPECT_EQ(p->entstate.effect_flags & (EF_LIGHT | EF_POWERUP | EF_SPEED), 0u);

    // A player who still carries looks (a level loaded or entered) has them
    // sent again as he spawns.
    edict_s *q = Fighter(1);
    // Only the light and speed flags are set, without the power-up flag, which is why the torch
    // and the trail are expected but no tome effect.
    q->entstate.effect_flags |= EF_LIGHT | EF_SPEED;
    // The death of p above may have recorded effects of its own; they must not count towards what
    // q's spawn sends.
    Record().effects.clear();
    SpawnInitialPlayerEffects(q);
    EXPECT_EQ(Count(FX_PLAYER_TORCH), 1) << "the torch";
    EXPECT_EQ(Count(FX_FEET_TRAIL), 1) << "the feet trail";
    EXPECT_EQ(Count(FX_TOME_OF_POWER), 0) << "no power-up runs";
}

TEST_F(DeathTest, EachCausePrintsItsOwnObituary)
{
    Start({"+set", "coop", "1"});
    // Each first value is the lowest of three consecutive message numbers, so cause 29 may print
    // 244, 245 or 246. Cause 99 shares the range of 42, which shows where a cause without a
    // message of its own ends up.
    struct {
        int mod, first;
    } cases[] = {{29, 244}, {31, 250}, {34, 259}, {37, 277}, {38, 271}, {41, 280}, {42, 268}, {43, 325}, {99, 268}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mod);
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
    // The limit is strict: -40 still leaves a body and -41 does not. The whole body goes first
    // because the loop does not itself clear the always-send flag that a gib raises.
    for (int health : {-40, -41}) {
        SCOPED_TRACE(health);
        edict_s *p = Fighter(0);
        // Given a model here so that an index of 0 afterwards can only mean the body was taken
        // away.
        p->entstate.modelindex = 255;
        p->health = health;
        player_die(p, g_edicts, g_edicts, 100, vec3_origin);
        bool gibbed = health < -40;
        EXPECT_EQ(p->entstate.modelindex == 0, gibbed);
        EXPECT_EQ((p->server_flags & SVF_ALWAYS_SEND) != 0, gibbed);
    }
}

TEST_F(DeathTest, ALivingSinglePlayerIsNeverCutButADeadOneLosesItsUpperBody)
{
    Start({});
    edict_s *p = Fighter(0);
    p->health = 50;
    // The 0x10 bit added to the hit location marks a blow that may cut; without it a hit can only
    // spoil the skin. On a living single player even a cutting blow for 200 ends as a damaged node
    // 0, remembered in bit 0 of damaged_parts.
    player_dismember(p, g_edicts, 200, hl_TorsoFront | 0x10);
    EXPECT_FALSE(Hidden(p, 0));
    EXPECT_TRUE(Damaged(p, 0));
    EXPECT_TRUE(p->client->playerinfo.persistent.damaged_parts & 1);

    p->health = 0;
    player_dismember(p, g_edicts, 200, hl_TorsoBack | 0x10);
    // One cut through the torso hides the nodes that hang from it as well, both arms included.
    for (int node : {0, 1, 5, 6, 10, 11, 15})
        EXPECT_TRUE(Hidden(p, node)) << node;
}

TEST_F(DeathTest, ReturningHealthRepairsDamagedSkins)
{
    Start({});
    edict_s *p = Fighter(0);
    p->health = 90;
    // Six different locations without the cutting bit, so six nodes are spoiled and none removed.
    for (int hl : {hl_Head, hl_TorsoFront, hl_TorsoBack, hl_ArmUpperLeft, hl_ArmUpperRight, hl_LegUpperLeft})
        player_dismember(p, g_edicts, 50, hl);
    int damaged = 0;
    // A node without a skin of its own reads the body's, so a body skin of 1 would count many
    // nodes at once. The exact total therefore also shows that the damage stayed on single nodes.
    for (int n = 0; n < 16; n++)
        damaged += Damaged(p, n);
    EXPECT_EQ(damaged, 6);
    p->health = 40;
    // Repair goes by the health the player has now: at 40 half of the six nodes are mended, and at
    // 100 all of them are, with the record of damaged parts cleared too.
    player_repair_skin(p);
    damaged = 0;
    for (int n = 0; n < 16; n++)
        damaged += Damaged(p, n);
    EXPECT_EQ(damaged, 3);
    p->health = 100;
    player_repair_skin(p);
    for (int n = 0; n < 16; n++)
        EXPECT_FALSE(Damaged(p, n)) << n;
    EXPECT_EQ(p->client->playerinfo.persistent.damaged_parts, 0);
}

TEST_F(DeathTest, TheDeadRespawnOnlyOnceTheFallHasEndedAndTheDelayPassedGibbedOrNot)
{
    struct {
        const char *name;
        int         health;
        bool        falls;   // dying first; a gibbed body is dead at once
        bool        forced;  // the server respawns without a button
    } cases[] = {
        {"a fall", -5, true, false},
        {"gibbed", -41, false, false},
        {"gibbed, with forced respawns", -41, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own dmflags, so the game is shut down and started again between
        // cases; before the first there is nothing to shut down.
        if (started)
            ShutdownGame();
        started = false;
        // The old spot belonged to the game just ended; null makes Spawned create one in the new
        // game.
        start_spot = nullptr;
        Start({"+set", "deathmatch", "1", "+set", "dmflags", c.forced ? "128" : "0"});
        edict_s *p = Spawned(0);
        ASSERT_EQ(p->dead_state, 0);
        level.time = 10;
        p->health = c.health;
        p->client->means_of_death = MOD_STAFF;
        player_die(p, g_edicts, g_edicts, 50, vec3_origin);
        EXPECT_EQ(p->dead_state, c.falls ? 1 : 2);
        EXPECT_EQ(p->client->playerinfo.dead_state, c.falls ? 1 : 2);

        // Attack held all along: the dying ignore it, the dead take it once
        // the respawn delay has passed.
        float dead_at = c.falls ? 0 : level.time, respawned_at = 0;
        // At a tenth of a second a frame this allows ten seconds. A gibbed body counts as dead
        // from the moment of death, while for a fall dead_at stays 0 until the first frame that
        // ends in dead_state 2.
        for (int frame = 0; frame < 100 && !respawned_at; frame++) {
            level.time += 0.1f;
            if (!c.forced)
                p->client->playerinfo.pressed_buttons |= BUTTON_ATTACK;
            // Taken before the server frame, because a respawn inside it sets dead_state to 0 and
            // would hide whether the player was dying or dead.
            int before = p->dead_state;
            ClientBeginServerFrame(p);
            if (p->dead_state == 0) {
                respawned_at = level.time;
                EXPECT_EQ(before, 2) << "respawned while still dying";
                break;
            }
            ClientEndServerFrame(p);
            if (p->dead_state == 2 && !dead_at)
                dead_at = level.time;
        }
        ASSERT_GT(dead_at, 0) << "the fall never ended";
        ASSERT_GT(respawned_at, 0) << "never respawned";
        EXPECT_GT(respawned_at, dead_at);
        EXPECT_GT(p->health, 0);
        EXPECT_EQ(p->client->playerinfo.dead_state, 0);
        for (int node : {0, 1, 5, 10, 13, 14, 15})
            EXPECT_FALSE(Hidden(p, node)) << "the new body is whole: node " << node;
        EXPECT_GT(respawned_at, 11.0f) << "before the respawn delay";
        // Death at 10 puts the end of the delay at 11. A gibbed player, already dead, must be back
        // within about two frames of that; one who falls has until 13, since his fall may outlast
        // the delay.
        EXPECT_LT(respawned_at, c.falls ? 13.0f : 11.2f);
    }
}

TEST_F(DeathTest, ARespawnLeavesTheCorpseInTheBodyQueueWhereItCanBeBrokenUp)
{
    Start({"+set", "deathmatch", "1"});
    edict_s *p = Spawned(0);
    p->entstate.origin[0] += 200;  // away from the start, or the respawn would crush the corpse
    level.time = 5;
    p->health = -5;
    player_die(p, g_edicts, g_edicts, 50, vec3_origin);
    // Skips the fall, which this test does not measure, so that respawn can be called at once.
    p->dead_state = 2;
    respawn(p);
    // Entity 0 is the world and the clients follow it, so with two clients the first body of the
    // queue is entity 3.
    edict_s *body = &g_edicts[game.max_clients + 1];
    ASSERT_TRUE(body->in_use);
    EXPECT_STREQ(body->classname, "bodyque");
    EXPECT_EQ(body->entstate.modelindex, 255);
    EXPECT_EQ(body->die, player_body_die);
    EXPECT_EQ(body->health, 25);

    Record().effects.clear();
    const vec3_t up = {0, 0, 1};
    // The corpse has 25 health, so a blow of 40 is more than enough to break it.
    T_Damage(body, p, p, up, body->entstate.origin, vec3_origin, 40, 0, 0, 1);
    EXPECT_EQ(Count(FX_FLESH_DEBRIS), 1) << "the corpse bursts into flesh";
    EXPECT_EQ(body->entstate.modelindex, 0);
    EXPECT_EQ(body->solid, SOLID_NOT);
    EXPECT_EQ(body->takedamage, 0);
    // With takedamage at 0 and no die function left, the burst corpse has nothing to burst a
    // second time.
    EXPECT_EQ(body->die, nullptr);
}

TEST_F(DeathTest, ACutOffArmDropsItsWeaponThrowsTheLimbAndBleedsUntilTheStumpIsReset)
{
    // The dmflags value 32768 permits cutting living players in deathmatch; the test with dmflags
    // 0 shows the same blow without it.
    Start({"+set", "deathmatch", "1", "+set", "dmflags", "32768"});
    edict_s *p = Fighter(0), *foe = Fighter(1);
    p->entstate.modelindex = 255;
    level.time = 3;
    Record().effects.clear();
    player_dismember(p, foe, 200, hl_ArmUpperLeft | 0x10);
    for (int node : {3, 10, 11, 12})
        EXPECT_TRUE(Hidden(p, node)) << node;
    EXPECT_FALSE(Hidden(p, 5)) << "the other arm stays";
    int flags = p->client->playerinfo.player_flags;
    EXPECT_TRUE(flags & PLAYER_FLAG_NO_LARM);
    EXPECT_TRUE(flags & 0x100000) << "bleeding";
    EXPECT_EQ(Count(FX_BODY_PART), 1) << "the arm is thrown";
    EXPECT_EQ(Count(FX_WEAPON_PART), 1) << "the weapon is dropped";

    edict_s *bleeder = nullptr;
    // The bleeder is an entity of its own, found by class name because player_dismember does not
    // hand it back. The scan starts past the world.
    for (int i = 1; i < globals.entity_count; i++)
        if (g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, "bleeder"))
            bleeder = &g_edicts[i];
    ASSERT_NE(bleeder, nullptr);
    EXPECT_EQ(bleeder->owner, p);
    // The one who struck the blow is kept as activator, apart from the owner who bleeds.
    EXPECT_EQ(bleeder->activator, foe);
    EXPECT_EQ(bleeder->think, BleederThink);

    int health = p->health;
    for (int i = 0; i < 40; i++) {
        // The clock jumps straight to each scheduled think, so the wait measured below is what the
        // bleeder itself chose. The small tolerance covers float rounding.
        level.time = bleeder->think_time;
        bleeder->think(bleeder);
        float wait = bleeder->think_time - level.time;
        EXPECT_GE(wait, 0.1f - 1e-4f);
        EXPECT_LE(wait, 0.5f + 1e-4f);
    }
    // Effects were cleared before the cut, so exactly 40 also means the cut put out no blood
    // effect of this kind itself.
    EXPECT_EQ(Count(FX_BLOOD), 40) << "blood every think";
    // At one hurt in four, forty thinks cost health about ten times on average; the chance of none
    // at all is about 1 in 100,000. The bound below allows less than 120 lost in total.
    EXPECT_LT(p->health, health) << "the wound hurts a quarter of the time";
    EXPECT_GT(p->health, health - 40 * 3);

    ResetPlayerBaseNodes(p);
    EXPECT_FALSE(Hidden(p, 10));
    // Restoring the nodes does not touch the bleeder. It finds the stump closed at its next think
    // and only then schedules its own removal.
    bleeder->think(bleeder);
    EXPECT_EQ(bleeder->think, G_FreeEdict) << "a closed stump stops bleeding";
}

TEST_F(DeathTest, WithoutDismemberingALivingDeathmatchPlayerKeepsLimbsAndWeapons)
{
    Start({"+set", "deathmatch", "1", "+set", "dmflags", "0"});
    edict_s *p = Fighter(0);
    Record().effects.clear();
    // The same cutting bit as in the tests above, but here every blow must fall back to a damaged
    // skin: nothing hidden, thrown, dropped or bleeding.
    for (int hl : {hl_Head, hl_TorsoFront, hl_ArmUpperLeft, hl_ArmLowerRight, hl_LegUpperLeft})
        player_dismember(p, g_edicts, 200, hl | 0x10);
    for (int node : {0, 1, 5, 6, 10, 11, 13, 14, 15})
        EXPECT_FALSE(Hidden(p, node)) << node;
    EXPECT_TRUE(Damaged(p, 10));
    EXPECT_EQ(Count(FX_BODY_PART) + Count(FX_WEAPON_PART), 0);
    EXPECT_FALSE(p->client->playerinfo.player_flags & 0x100000);
}

TEST_F(DeathTest, TheDeadLetGoOfTheRopeAndTheirMeteorsGoWithThem)
{
    Start({"+set", "deathmatch", "1"});
    gi.RemovePersistantEffect = imports.RemovePersistantEffect;  // the recording one
    edict_s *p = Fighter(0);
    edict_s *rope = G_Spawn(), *chain = G_Spawn();
    rope->count = 1;
    rope->team_chain = chain;
    chain->entstate.effect_flags = EF_ROPE_HELD;
    // The player points to the rope and the rope to its chain, and the death must follow both
    // links: the count is on the first, the held flag on the second.
    p->team_chain = rope;
    p->client->playerinfo.player_flags |= PLAYER_FLAG_ONROPE;
    edict_s *m0 = G_Spawn(), *m2 = G_Spawn();
    m0->persistent_fx = 41;
    m2->persistent_fx = 43;
    p->client->meteor_slots[0] = m0;
    p->client->meteor_slots[2] = m2;
    // Bits 0 and 2 match the two filled slots. Slot 1 is left empty between them, so the clean-up
    // has to step over a gap.
    p->client->playerinfo.meteor_bits = 0x5;
    level.time = 7;
    p->health = -5;
    player_die(p, g_edicts, g_edicts, 50, vec3_origin);

    EXPECT_EQ(rope->count, 0);
    EXPECT_EQ(chain->entstate.effect_flags & EF_ROPE_HELD, 0u);
    int flags = p->client->playerinfo.player_flags;
    EXPECT_FALSE(flags & PLAYER_FLAG_ONROPE);
    EXPECT_TRUE(flags & PLAYER_FLAG_RELEASEROPE);
    EXPECT_FLOAT_EQ(p->monsterinfo.jump_time, 17) << "no rope grabbed for ten seconds";

    for (edict_s *m : {m0, m2})
        EXPECT_EQ(m->think, G_FreeEdict);
    for (edict_s *slot : p->client->meteor_slots)
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(p->client->playerinfo.meteor_bits, 0);
    const auto &removed = Record().removed_effects;
    // Each entry pairs the effect's number with the second argument of the removal call, here 2.
    EXPECT_NE(std::find(removed.begin(), removed.end(), std::make_pair(41, 2)), removed.end());
    EXPECT_NE(std::find(removed.begin(), removed.end(), std::make_pair(43, 2)), removed.end());
    EXPECT_TRUE(p->entstate.effect_flags & EF_DEAD_PLAYER);
}

// God mode stands between the player and every harm that comes as damage;
// the rules built to pass it (a bite that ignores protection, the harpy's
// theft of a weak head) kill him all the same.
TEST_F(DeathTest, GodModeKeepsThePlayerFromEveryDeathThatComesAsDamage)
{
    // Cutting is permitted here because the bleeding case needs an arm that really comes off a
    // living player.
    Start({"+set", "deathmatch", "1", "+set", "dmflags", "32768"});
    struct Case {
        const char                               *what;
        int                                       health;
        std::function<void(edict_s *, edict_s *)> harm;
        bool                                      kills_a_god;
    } cases[] = {
        {"a heavy blow", 100,
         [](edict_s *p, edict_s *foe) {
             T_Damage(p, foe, foe, nullptr, nullptr, nullptr, 500, 0, DMGF_NO_KNOCKBACK | DMGF_MELEE, MOD_CREATURE);
         },
         false},
        {"burning", 5,
         [](edict_s *p, edict_s *foe) {
             T_Damage(p, foe, foe, nullptr, nullptr, nullptr, 50, 0, DMGF_FIRE | DMGF_NO_KNOCKBACK, MOD_CREATURE);
         },
         false},
        {"a cut-off arm's bleeding", 2,
         [](edict_s *p, edict_s *foe) {
             player_dismember(p, foe, 200, hl_ArmUpperLeft | 0x10);
             for (int i = 1; i < globals.entity_count; i++) {
                 edict_s *b = &g_edicts[i];
                 if (!b->in_use || !b->classname || strcmp(b->classname, "bleeder"))
                     continue;
                 // Thinks are called directly without moving the clock. The cap of 200 ends the
                 // loop if the player does not die, and the check on think stops it once the
                 // bleeder has turned to freeing itself.
                 for (int n = 0; n < 200 && b->think == BleederThink; n++)
                     b->think(b);
             }
         },
         false},
        {"a bite that passes protection", 100,
         [](edict_s *p, edict_s *foe) {
             T_Damage(p, foe, foe, nullptr, nullptr, nullptr, 2000, 0, DMGF_MELEE | DMGF_NO_PROTECTION, MOD_CREATURE);
         },
         true},
        {"a harpy taking a weak head", 10, [](edict_s *p, edict_s *foe) { HarpyBehead(foe, p); }, true},
    };
    for (const Case &c : cases) {
        // Each harm is first tried without god mode, where it must kill; otherwise surviving it as
        // a god would prove nothing.
        for (bool god : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (god ? ", god mode" : ", no god mode"));
            edict_s *p = Spawned(0), *foe = G_Spawn();
            p->client->protect_until = 0;  // past the spawn's grace
            p->health = c.health;
            // Assigned rather than added, so nothing is left over from the run before.
            p->entity_flags = god ? FL_NO_DAMAGE : 0;
            foe->classname = const_cast<char *>("monster_harpy");
            foe->server_flags |= SVF_MONSTER;
            c.harm(p, foe);
            const bool dead = p->health <= 0 || p->dead_state != 0;
            // A god is expected dead only where kills_a_god is set, a mortal in every case. Either
            // sign of death counts, health at 0 or below or a dead_state that has moved.
            EXPECT_EQ(dead, !god || c.kills_a_god) << "health " << p->health << " dead_state " << p->dead_state;
            if (god && !c.kills_a_god) {
                // Staying alive is not enough: the player who began the bleeding case with 2
                // health must still have exactly 2.
                EXPECT_EQ(p->health, c.health) << "no harm at all";
            }
            G_FreeEdict(foe);
        }
    }
}

}  // namespace
