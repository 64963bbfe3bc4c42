// Saved games on the demo map: a level with a door on its way, a rat in the
// middle of a bite, a thrown stone and a player in the air with an inventory
// is written, loaded into a freshly started level (and into a fresh
// process) and runs on as the original did; damaged files are
// refused without touching the running level; a full disk keeps the old
// save; the server file sets only latched variables that exist. The map's
// scene plays to its end and gives play back, and a scene saved part way
// plays on after a load to the same end.
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "game/save/g_save.h"
#include "game/world/g_world.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"
#include "script/script.h"
#include "server/protocol_fixture.h"
#include "support/full_disk.h"
#include "support/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using nvtest::ServerProcess;
using testclient::Client;

std::vector<uint8_t> Bytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Put(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

size_t Find(const std::vector<uint8_t> &b, uint32_t marker)
{
    for (size_t i = 0; i + 4 <= b.size(); i++)
        if (!memcmp(b.data() + i, &marker, 4))
            return i;
    return std::string::npos;
}

// Where two files part, for a message a reader can follow.
std::string FirstDifference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (a.size() == b.size() && at == a.end())
        return "none";
    return "byte " + std::to_string(at - a.begin()) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size());
}

void Poke(std::vector<uint8_t> &b, size_t at, uint32_t v) { memcpy(b.data() + at, &v, 4); }

// Markers in members that follow the ones a damaged-file case spoils, in
// the order the save table walks them.
constexpr uint32_t MARK_FLAGS = 0x13570000;     // entity_flags, after think and ai
constexpr uint32_t MARK_SOUND = 0x2468ace0;     // use_sound, after forced_buoy
constexpr uint32_t MARK_MATERIAL = 0x0badf00d;  // materialtype, after item_record

class SaveTest : public nvtest::ProtocolTest {
protected:
    Client c{2450};

    void StartTwoRooms()
    {
        StartServer();
        SpawnTwoRooms();
    }

    // The demo map, after the server's first level.
    void SpawnTwoRooms()
    {
        Cvar_ForceSet("deathmatch", "0");  // a single game is what keeps its levels
        SV_SpawnServer("tworooms", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        Q_strncpyz(svs.map_cmd, "tworooms", sizeof(svs.map_cmd));
        FS_CreatePath(SV_SavePath("current", "x").data());
    }

    edict_s *Named(const char *classname)
    {
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && !strcmp(e->classname, classname))
                return e;
        }
        return nullptr;
    }

    edict_s *Player() { return EDICT_NUM(1); }

    static bool Attacking(const edict_s *e)
    {
        const char *move = M_MoveName(e->monsterinfo.currentmove);
        return move && std::string(move).rfind("rat_move_melee", 0) == 0;
    }

    // A rat runs at the player and starts a bite, the door opens, a stone
    // flies, the player jumps with a full pack.
    void SetTheScene()
    {
        ASSERT_TRUE(Join(c)) << c.error;
        edict_s *rat = Named("monster_rat");
        ASSERT_NE(rat, nullptr);
        VectorSet(rat->entstate.origin, -290, 0, 16);  // the player stands at -400
        rat->entstate.angles[YAW] = 180;
        gi.linkentity(rat);
        rat->enemy = Player();
        FoundTarget(rat, true);
        for (int i = 0; i < 200 && !Attacking(rat); i++)
            ge->RunFrame();
        ASSERT_TRUE(Attacking(rat)) << "the rat never went for the player";
        ASSERT_EQ(rat->enemy, Player());

        edict_s *door = Named("func_door");
        ASSERT_NE(door, nullptr);
        ASSERT_NE(door->use, nullptr);
        door->use(door, Player(), Player());
        for (int i = 0; i < 2; i++)
            ge->RunFrame();
        ASSERT_TRUE(door->mover.state == MOVER_GOING_UP || door->mover.state == MOVER_GOING_DOWN);

        edict_s *stone = G_Spawn();
        stone->classname = ED_NewString("test_stone");
        stone->movetype = PHYSICSTYPE_STEP;
        stone->solid = SOLID_BBOX;
        VectorSet(stone->box_min, -2, -2, -2);
        VectorSet(stone->box_max, 2, 2, 2);
        VectorSet(stone->entstate.origin, 200, 0, 120);
        VectorSet(stone->velocity, 120, 10, 200);
        stone->think = G_CB(G_FreeEdict);
        stone->think_time = level.time + 2.5f;
        stone->owner = Player();
        stone->entity_flags = MARK_FLAGS;
        stone->use_sound = MARK_SOUND;
        stone->item_record = pe->GetItemByIndex(1);
        stone->materialtype = static_cast<int>(MARK_MATERIAL);
        // an effect no fresh start of the level makes
        stone->persistent_fx = gi.CreatePersistantEffect(stone, 12, FXF_TO_ALL, stone->entstate.origin, "b", 3);
        gi.linkentity(stone);

        ASSERT_TRUE(Attacking(rat)) << "the bite is on its way when the level is saved";

        edict_s      *p = Player();
        gameclient_s *cl = p->client;
        p->health = 73;
        p->velocity[2] = 250;
        p->groundentity = nullptr;
        cl->playerinfo.persistent.inventory[2] = 7;
        cl->playerinfo.persistent.inventory[5] = 31;
        Q_strncpyz(cl->playerinfo.persistent.user_info, "\\name\\tester\\password\\hush-hush",
                   sizeof(cl->playerinfo.persistent.user_info));
    }

    bool Save() { return SV_WriteLevelFile() && SV_WriteServerFile(false); }

    // The level file as a load gives it back: a class entity's move is set
    // again from its animation, which makes that animation its previous one
    // too. Every other saved field must come back as it was.
    std::vector<uint8_t> AsALoadKeepsIt(const std::string &path)
    {
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && strcmp(e->classname, "player") && e->class_id > 0 &&
                classStatics[e->class_id].resInfo && e->anim_id)
                e->prev_anim_id = e->anim_id;
        }
        EXPECT_TRUE(ge->WriteLevel(path.c_str()));
        return Bytes(path);
    }

    // The status bar's layout, which runs on over several slots.
    static std::string StatusBar()
    {
        const char *start = sv.configstrings[CS_STATUSBAR];
        return std::string(start, strnlen(start, (CS_MAXCLIENTS - CS_STATUSBAR) * MAX_CONFIGSTRING_CHARS));
    }

    std::string Current(const char *file) { return SV_SavePath("current", file); }

    // Where the movers are after each of n frames.
    std::vector<std::string> Run(int n)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; i++) {
            ge->RunFrame();
            edict_s    *door = Named("func_door");
            edict_s    *stone = Named("test_stone");
            edict_s    *rat = Named("monster_rat");
            const char *move = rat ? M_MoveName(rat->monsterinfo.currentmove) : nullptr;
            char        line[256];
            snprintf(line, sizeof(line),
                     "door %.3f %.3f %.3f state %d stone %s %.2f %.2f rat %.2f %.2f %s %d player health %d",
                     door->entstate.origin[0], door->entstate.origin[1], door->entstate.origin[2], door->mover.state,
                     stone ? "yes" : "no", stone ? stone->entstate.origin[0] : 0.f,
                     stone ? stone->entstate.origin[2] : 0.f, rat ? rat->entstate.origin[0] : 0.f,
                     rat ? rat->entstate.origin[1] : 0.f, move ? move : "none",
                     rat ? rat->monsterinfo.currframeindex : -1, Player()->health);
            out.emplace_back(line);
        }
        return out;
    }

    // A new level start with the load flag, as "load" makes one.
    void LoadFresh()
    {
        ASSERT_TRUE(ge->ReadGame(Current("game.ssv").c_str()));
        SV_SpawnServer("tworooms", "", ss_game, false, true);
    }
};

TEST_F(SaveTest, ALoadedLevelHoldsEveryFieldAndRunsOnAsTheSavedOne)
{
    StartTwoRooms();
    SetTheScene();
    ASSERT_TRUE(Save());
    std::vector<uint8_t> game_bytes = Bytes(Current("game.ssv"));
    std::vector<uint8_t> level_bytes = AsALoadKeepsIt(Current("kept.sav"));
    ASSERT_FALSE(level_bytes.empty());

    const vec3_t   origin = {Player()->entstate.origin[0], Player()->entstate.origin[1], Player()->entstate.origin[2]};
    const edict_s *rat = Named("monster_rat");
    const int      rat_frame = rat->monsterinfo.currframeindex;
    const uint32_t dice = holdrand;  // the creatures draw the same numbers on both runs
    const std::vector<std::string> before = Run(40);
    EXPECT_LT(Player()->health, 73) << "the rat's bite never landed";
    const std::string statusbar = StatusBar();
    ASSERT_GT(statusbar.size(), size_t(MAX_CONFIGSTRING_CHARS)) << "the status bar spans several slots";

    LoadFresh();
    holdrand = dice;
    EXPECT_EQ(StatusBar(), statusbar) << "the HUD's layout came back cut at its first slot";
    edict_s *p = Player();
    ASSERT_TRUE(p->in_use);
    EXPECT_EQ(p->health, 73);
    EXPECT_FLOAT_EQ(p->velocity[2], 250);
    EXPECT_TRUE(VectorCompare(p->entstate.origin, origin));
    EXPECT_EQ(p->client->playerinfo.persistent.inventory[2], 7);
    EXPECT_EQ(p->client->playerinfo.persistent.inventory[5], 31);
    rat = Named("monster_rat");
    EXPECT_TRUE(Attacking(rat)) << "the rat's move came back as another";
    EXPECT_EQ(rat->monsterinfo.currframeindex, rat_frame);
    EXPECT_EQ(rat->enemy, p);
    EXPECT_EQ(rat->monsterinfo.currentmove, classStatics[rat->class_id].resInfo->animations[rat->anim_id])
        << "the rat's move was not set again from its animation";
    EXPECT_EQ(rat->prev_anim_id, rat->anim_id);
    edict_s *stone = Named("test_stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->think, G_FreeEdict);
    EXPECT_EQ(stone->owner, p) << "an entity reference comes back as the same slot";
    EXPECT_EQ(stone->item_record, pe->GetItemByIndex(1));
    ASSERT_GT(stone->persistent_fx, 0);
    const persistent_effect_s &fx = Persistant_Effects_Array[stone->persistent_fx - 1];
    EXPECT_TRUE(fx.in_use) << "the level's persistent effects were not loaded with it";
    EXPECT_EQ(fx.fx_type, FX_WEAPON_PICKUP);
    for (const persistent_effect_s &e : Persistant_Effects_Array)
        if (e.in_use) {
            EXPECT_EQ(e.sent_mask, 0u) << "a loaded effect must go to every client again";
        }

    // Saved again at once, the level is the same field for field.
    ASSERT_TRUE(ge->WriteLevel(Current("again.sav").c_str()));
    EXPECT_EQ(FirstDifference(Bytes(Current("again.sav")), level_bytes), "none")
        << "a saved field changed on the way through";

    EXPECT_EQ(Run(40), before) << "the loaded level did not run on as the saved one";

    std::string text(game_bytes.begin(), game_bytes.end());
    EXPECT_EQ(text.find("hush-hush"), std::string::npos) << "the password went into the save";
    EXPECT_NE(text.find("\\name\\tester"), std::string::npos);
}

// A cross-level target waits its delay again from the loaded level's time,
// and then fires on the carried-over flags.
TEST_F(SaveTest, ACrossLevelTargetWaitsItsDelayAgainAfterALoad)
{
    StartTwoRooms();
    ASSERT_TRUE(Join(c)) << c.error;
    edict_s *t = G_Spawn();
    t->classname = ED_NewString("target_crosslevel_target");
    t->targetname = ED_NewString("test_waiting");
    t->delay = 3;
    t->spawnflags = 0x5;
    SP_target_crosslevel_target(t);
    const int slot = NUM_FOR_EDICT(t);
    for (int i = 0; i < 10; i++)
        ge->RunFrame();
    ASSERT_TRUE(Save());

    LoadFresh();
    t = EDICT_NUM(slot);
    ASSERT_TRUE(t->in_use && t->classname && !strcmp(t->classname, "target_crosslevel_target"));
    EXPECT_FLOAT_EQ(t->think_time, level.time + 3);

    game.help_state |= 0x5;
    const float loaded_at = level.time;
    while (t->in_use && level.time < loaded_at + 5)
        ge->RunFrame();
    EXPECT_FALSE(t->in_use) << "it never fired";
    EXPECT_GE(level.time, loaded_at + 3 - 0.01f) << "it fired before its delay";
}

// The same round trip between two processes of this build: the test runs
// itself once more as the writer, which saves the level and notes how it
// ran on; this process, with its own addresses, loads the files. Every
// field is the same (saved again, the file is the same byte for byte) and
// the level runs on as it did in the writer.
TEST_F(SaveTest, ALevelSavedInOneProcessLoadsInAnotherAndRunsOn)
{
    namespace fs = std::filesystem;
    const char *files[] = {"game.ssv", "server.ssv", "tworooms.sav", "tworooms.sv2"};
    if (const char *out = getenv("NV_SAVE_WRITER")) {
        StartTwoRooms();
        SetTheScene();
        ASSERT_TRUE(Save());
        for (const char *f : files)
            fs::copy_file(Current(f), fs::path(out) / f, fs::copy_options::overwrite_existing);
        AsALoadKeepsIt((fs::path(out) / "kept.sav").string());
        std::ofstream run(fs::path(out) / "run.txt");
        run << holdrand << "\n";
        for (const std::string &line : Run(40))
            run << line << "\n";
        return;
    }

    const fs::path    dir = nvtest::MakeTempDir("writer");
    const std::string self = fs::canonical("/proc/self/exe").string();
    const auto r = nvtest::RunCommand(self, {"--gtest_filter=SaveTest.ALevelSavedInOneProcessLoadsInAnotherAndRunsOn"},
                                      "", "NV_SAVE_WRITER=" + nvtest::ShellQuote(dir.string()), 120);
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream            run(dir / "run.txt");
    uint32_t                 dice = 0;
    std::vector<std::string> written;
    run >> dice;
    run.ignore();
    for (std::string line; std::getline(run, line);)
        written.push_back(line);
    ASSERT_EQ(written.size(), 40u) << "the writer did not note its run";

    StartTwoRooms();
    for (const char *f : files)
        fs::copy_file(dir / f, Current(f), fs::copy_options::overwrite_existing);
    LoadFresh();
    holdrand = dice;
    ASSERT_TRUE(ge->WriteLevel(Current("again.sav").c_str()));
    EXPECT_EQ(FirstDifference(Bytes(Current("again.sav")), Bytes((dir / "kept.sav").string())), "none")
        << "a field came back otherwise in the other process";
    EXPECT_EQ(Run(40), written) << "the level did not run on as it did in the process that saved it";
    fs::remove_all(dir);
}

// The player as a game in a separate nightveil process left it: saved there
// with `save one` after walking and a hurt, the server quit, and a second
// process started with `+load one` puts the player where it stood, with
// its health.
TEST_F(SaveTest, APlayerSavedByOneServerProcessIsWhereItWasInTheNext)
{
    StartServer();  // this process's own engine, for the test client
    // The map's creatures stay out: a blow between the look and the save
    // would part the two healths.
    auto run_client = [](Client &cl, int frames, short forward, short side) {
        cl.cmd.msec = 50;
        cl.cmd.forward_move = forward;
        cl.cmd.side_move = side;
        for (int i = 0; i < frames; i++) {
            cl.Send();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            cl.Poll();
        }
    };
    auto join = [&](Client &cl, int at_port) {
        if (!cl.Open(at_port))
            return false;
        cl.Connect("\\name\\walker");
        for (int i = 0; i < 200 && cl.state != testclient::state_e::spawned; i++)
            run_client(cl, 1, 0, 0);
        run_client(cl, 10, 0, 0);
        return cl.state == testclient::state_e::spawned && cl.current;
    };
    struct seen_s {
        float x, y;
        int   health;
    };
    auto seen = [](const Client &cl) {
        const playerstate_s &ps = cl.current->ps;
        return seen_s{ps.pmove.origin[0] / 8.0f, ps.pmove.origin[1] / 8.0f, ps.stats[1]};
    };

    seen_s before{};
    {
        const int     first_port = nvtest::FreePort();
        ServerProcess first;
        ASSERT_TRUE(first.Start(first_port, {"+set", "nomonsters", "1", "+map", "tworooms"}));
        ASSERT_TRUE(first.WaitFor("Server initialized.")) << first.log;
        Client walker(3101);
        ASSERT_TRUE(join(walker, first_port)) << walker.error << first.log;
        run_client(walker, 40, -300, -300);  // back and to the left, into the hot corner
        run_client(walker, 10, 0, 0);
        run_client(walker, 16, 300, 300);  // and out of it
        run_client(walker, 20, 0, 0);
        before = seen(walker);
        ASSERT_LT(before.health, 100) << "the corner never hurt; at " << before.x << " " << before.y;
        first.Type("save one\n");
        ASSERT_TRUE(first.WaitFor("Done.")) << first.log;
        run_client(walker, 2, 0, 0);
        EXPECT_TRUE(first.Quit()) << first.log;
    }

    const int     second_port = nvtest::FreePort();
    ServerProcess second;
    ASSERT_TRUE(second.Start(second_port, {"+load", "one"}));
    ASSERT_TRUE(second.WaitFor("Server initialized.")) << second.log;
    Client back(3102);
    ASSERT_TRUE(join(back, second_port)) << back.error << second.log;
    const seen_s after = seen(back);
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
    EXPECT_EQ(after.health, before.health) << "at " << before.x << " " << before.y;
    EXPECT_TRUE(second.Quit()) << second.log;
}

// Each kind of creature saved at every frame of its fight with the player:
// loaded, it carries on with the same blow (or spell) to the same end.
TEST_F(SaveTest, ACreatureSavedInTheMiddleOfItsFightCarriesOnWithIt)
{
    const struct {
        const char *classname;
        float       distance;  // from the player, straight ahead of the creature
    } kinds[] = {{"monster_rat", 110}, {"monster_plagueElf", 60}, {"monster_plagueElf", 200}};
    StartTwoRooms();
    ASSERT_TRUE(Join(c)) << c.error;
    for (const auto &k : kinds) {
        SCOPED_TRACE(std::string(k.classname) + " at " + std::to_string(static_cast<int>(k.distance)));
        edict_s *p = Player();
        p->health = 100000;  // the fight goes on for as long as the test needs
        edict_s *foe = nullptr;
        for (int i = 1; i < ge->entity_count && !foe; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && !strcmp(e->classname, k.classname) && e->health > 0)
                foe = e;
        }
        ASSERT_NE(foe, nullptr);
        const int foe_slot = G_EntityNumber(foe);
        VectorSet(foe->entstate.origin, p->entstate.origin[0] + k.distance, p->entstate.origin[1],
                  p->entstate.origin[2]);
        foe->entstate.angles[YAW] = 180;
        gi.linkentity(foe);
        foe->enemy = p;
        FoundTarget(foe, true);

        auto track = [&](int frames) {
            std::vector<std::string> out;
            for (int i = 0; i < frames; i++) {
                ge->RunFrame();
                const edict_s *f = EDICT_NUM(foe_slot);
                const char    *move = M_MoveName(f->monsterinfo.currentmove);
                char           line[200];
                snprintf(line, sizeof(line), "%.2f %.2f %.2f %s %d health %d player %d entities %d",
                         f->entstate.origin[0], f->entstate.origin[1], f->entstate.origin[2], move ? move : "none",
                         f->monsterinfo.currframeindex, f->health, Player()->health, ge->entity_count);
                out.emplace_back(line);
            }
            return out;
        };
        int saves = 0;
        for (int frame = 0; frame < 40; frame++) {
            ASSERT_TRUE(Save()) << "at frame " << frame;
            const uint32_t                 dice = holdrand;
            const std::vector<std::string> on = track(6);
            LoadFresh();
            holdrand = dice;
            EXPECT_EQ(track(6), on) << "loaded at frame " << frame;
            saves++;
            if (HasFailure())
                break;
        }
        EXPECT_EQ(saves, 40);
        EXPECT_LT(Player()->health, 100000) << "the creature never struck";
    }
}

TEST_F(SaveTest, TheLevelSavesAtEveryMomentOfItsMovers)
{
    StartTwoRooms();
    ASSERT_TRUE(Join(c)) << c.error;
    // the train, the paddle, the platform and the doors pass through every
    // think they have within a few seconds
    for (int frame = 0; frame < 120; frame++) {
        ge->RunFrame();
        if (frame % 3 == 0) {
            ASSERT_TRUE(Save()) << "at frame " << frame;
        }
    }
}

TEST_F(SaveTest, DamagedSavesAreRefusedAndTheRunningLevelStaysAsItWas)
{
    StartTwoRooms();
    SetTheScene();
    ASSERT_TRUE(Save());
    const std::vector<uint8_t> good = Bytes(Current("tworooms.sav"));
    const std::vector<uint8_t> good_game = Bytes(Current("game.ssv"));
    const size_t flags = Find(good, MARK_FLAGS), sound = Find(good, MARK_SOUND), material = Find(good, MARK_MATERIAL);
    ASSERT_TRUE(flags != std::string::npos && sound != std::string::npos && material != std::string::npos);

    struct Case {
        const char                                 *what;
        bool                                        game_file;
        std::function<void(std::vector<uint8_t> &)> spoil;
    };
    const Case cases[] = {
        {"cut in half", false, [](auto &b) { b.resize(b.size() / 2); }},
        {"cut before its end mark", false, [](auto &b) { b.resize(b.size() - 2); }},
        {"not a save", false, [](auto &b) { b[0] = 'X'; }},
        {"another version", false, [](auto &b) { Poke(b, 4, 99); }},
        {"another build", false, [](auto &b) { b[8] ^= 0x55; }},
        {"a callback number past the registry", false, [=](auto &b) { Poke(b, flags - 8, 0x7fffffff); }},
        {"a negative callback number", false, [=](auto &b) { Poke(b, flags - 8, 0xfffffff0u); }},
        {"an entity index past the slots", false, [=](auto &b) { Poke(b, sound - 4, 999999); }},
        {"an item index past the table", false, [=](auto &b) { Poke(b, material - 4, 123456); }},
        {"bytes after the end", false, [](auto &b) { b.push_back(0); }},
        {"a cut game file", true, [](auto &b) { b.resize(b.size() - 100); }},
        {"a game file of an older version", true, [](auto &b) { Poke(b, 4, 1); }},
        // the last record of the persistent effects, just before the end mark
        {"a persistent effect of no kind", false, [](auto &b) { Poke(b, b.size() - 8, 999); }},
        {"a persistent effect longer than its block", false, [](auto &b) { Poke(b, b.size() - 28, 193); }},
    };

    edict_s *door = Named("func_door");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> bad = k.game_file ? good_game : good;
        k.spoil(bad);
        const std::string path = Current(k.game_file ? "bad.ssv" : "bad.sav");
        Put(path, bad);

        const int   count = ge->entity_count;
        const float z = door->entstate.origin[2];
        const int   health = Player()->health;
        if (k.game_file) {
            EXPECT_FALSE(ge->CheckSavedGame(path.c_str(), nullptr, "tworooms"));
            EXPECT_FALSE(ge->ReadGame(path.c_str()));
        } else {
            EXPECT_FALSE(ge->CheckSavedGame(Current("game.ssv").c_str(), path.c_str(), "tworooms"));
            EXPECT_FALSE(ge->ReadLevel(path.c_str()));
        }
        EXPECT_EQ(ge->entity_count, count);
        EXPECT_EQ(door->entstate.origin[2], z);
        EXPECT_EQ(Player()->health, health);
        EXPECT_TRUE(Player()->in_use);
    }
    // The good files still load after all that.
    EXPECT_TRUE(ge->CheckSavedGame(Current("game.ssv").c_str(), Current("tworooms.sav").c_str(), "tworooms"));
}

// A level file of this build for another map, under the name of this one:
// either file of the level is refused, naming both maps, before anything
// running is touched, by the check ahead of a load and by the load itself.
TEST_F(SaveTest, ALevelFileOfAnotherMapIsRefusedAndTheRunningLevelStaysAsItWas)
{
    StartServer();  // on "room": its level files are the other map's
    FS_CreatePath(SV_SavePath("current", "x").data());
    ASSERT_TRUE(SV_WriteLevelFile());
    const std::vector<uint8_t> room_sav = Bytes(Current("room.sav")), room_sv2 = Bytes(Current("room.sv2"));
    SpawnTwoRooms();
    SetTheScene();
    ASSERT_TRUE(Save());
    const std::vector<uint8_t> own_sav = Bytes(Current("tworooms.sav")), own_sv2 = Bytes(Current("tworooms.sv2"));
    const std::string          refusal = "it is a level of the map \"room\", not of \"tworooms\"";

    edict_s          *door = Named("func_door");
    const int         count = ge->entity_count, health = Player()->health;
    const float       z = door->entstate.origin[2];
    const std::string world_model = sv.configstrings[CS_MODELS + 1];
    for (const bool server_file : {false, true}) {
        SCOPED_TRACE(server_file ? "the server's level file" : "the game's level file");
        Put(Current("tworooms.sav"), server_file ? own_sav : room_sav);
        Put(Current("tworooms.sv2"), server_file ? room_sv2 : own_sv2);
        nvtest::Capture cap;
        if (server_file) {
            EXPECT_FALSE(SV_CheckLevelFile("current", "tworooms"));
            EXPECT_FALSE(SV_ReadLevelFile());
        } else {
            EXPECT_FALSE(ge->CheckSavedGame(Current("game.ssv").c_str(), Current("tworooms.sav").c_str(), "tworooms"));
            EXPECT_FALSE(ge->ReadLevel(Current("tworooms.sav").c_str()));
        }
        const std::string said = cap.Text();
        EXPECT_NE(said.find(refusal), std::string::npos) << said;
        EXPECT_EQ(ge->entity_count, count);
        EXPECT_EQ(door->entstate.origin[2], z);
        EXPECT_EQ(Player()->health, health);
        EXPECT_TRUE(Player()->in_use);
        EXPECT_EQ(sv.configstrings[CS_MODELS + 1], world_model);
        EXPECT_EQ(Bytes(Current("tworooms.sav")), server_file ? own_sav : room_sav) << "the refused file changed";
    }
    // The map's own files still load; a map name is matched without regard
    // to case, as the map file is.
    Put(Current("tworooms.sav"), own_sav);
    Put(Current("tworooms.sv2"), own_sv2);
    EXPECT_TRUE(SV_CheckLevelFile("current", "tworooms"));
    EXPECT_TRUE(ge->CheckSavedGame(Current("game.ssv").c_str(), Current("tworooms.sav").c_str(), "TwoRooms"));
}

TEST_F(SaveTest, AnEntityWithAnUnregisteredCallbackIsNotSaved)
{
    StartTwoRooms();
    SetTheScene();
    ASSERT_TRUE(Save());
    const std::vector<uint8_t> before = Bytes(Current("tworooms.sav"));
    edict_s                   *stone = Named("test_stone");
    // A slot takes only a listed function; a stray write can still leave
    // another in one, and the writer refuses it.
    void (*stray)(edict_s *) = [](edict_s *) {};
    memcpy(static_cast<void *>(&stone->think), &stray, sizeof(stray));
    EXPECT_FALSE(ge->WriteLevel(Current("tworooms.sav").c_str()));
    EXPECT_EQ(Bytes(Current("tworooms.sav")), before);
}

// No callback slot takes a plain function: each goes in through G_CB, which
// lists it for saved games, so no entity can hold one a save cannot name.
template <typename Slot>
constexpr bool kFilledOnlyThroughTheRegistry = !std::is_assignable_v<Slot &, typename Slot::fn_t> &&
                                               !std::is_constructible_v<Slot, typename Slot::fn_t> &&
                                               std::is_assignable_v<Slot &, std::nullptr_t> &&
                                               std::is_trivially_copyable_v<Slot>;
static_assert(kFilledOnlyThroughTheRegistry<thinkcb_t> && kFilledOnlyThroughTheRegistry<touchcb_t> &&
              kFilledOnlyThroughTheRegistry<usecb_t> && kFilledOnlyThroughTheRegistry<paincb_t> &&
              kFilledOnlyThroughTheRegistry<diecb_t> && kFilledOnlyThroughTheRegistry<blockedcb_t> &&
              kFilledOnlyThroughTheRegistry<collisioncb_t> && kFilledOnlyThroughTheRegistry<msghandlercb_t> &&
              kFilledOnlyThroughTheRegistry<alertcb_t> && kFilledOnlyThroughTheRegistry<dismembercb_t> &&
              kFilledOnlyThroughTheRegistry<cantattackcb_t> && kFilledOnlyThroughTheRegistry<checkattackcb_t>);

// A think named in no file's list of callbacks, only where it fills a slot.
int  landed;
void LandStone(edict_s *self)
{
    landed++;
    G_FreeEdict(self);
}

TEST_F(SaveTest, AFunctionNamedOnlyWhereItFillsASlotIsSavedAndLoaded)
{
    StartTwoRooms();
    SetTheScene();
    edict_s *stone = Named("test_stone");
    stone->think = G_CB(LandStone);
    stone->think_time = level.time + 0.5f;
    const int n = G_CallbackNumber(reinterpret_cast<void (*)()>(LandStone));
    ASSERT_GT(n, 0);
    EXPECT_STREQ(G_CallbackName(n), "LandStone");
    {
        nvtest::Capture cap;
        ASSERT_TRUE(Save()) << cap.Text();
    }
    LoadFresh();
    stone = Named("test_stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->think, LandStone);
    landed = 0;
    for (int i = 0; i < 10; i++)
        ge->RunFrame();
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(Named("test_stone"), nullptr);
}

TEST_F(SaveTest, ASaveOnAFullDiskLeavesThePreviousSaveWhole)
{
    StartTwoRooms();
    SetTheScene();
    ASSERT_TRUE(Save());
    const std::vector<uint8_t> level = Bytes(Current("tworooms.sav"));
    const std::vector<uint8_t> game_file = Bytes(Current("game.ssv"));
    Player()->health = 12;
    {
        nvtest::FullDisk disk(4096);
        EXPECT_FALSE(Save());
    }
    EXPECT_EQ(Bytes(Current("tworooms.sav")), level);
    EXPECT_EQ(Bytes(Current("game.ssv")), game_file);
}

// The count of links is the engine's own and starts again in each run; a
// saved one of 0x7fffffff ran over on the next link. The entities that
// stood on a ground still stand on it, and one whose ground had moved still
// finds that out.
TEST_F(SaveTest, TheEnginesLinkCountIsNotSavedAndGroundsStillHold)
{
    StartTwoRooms();
    SetTheScene();
    edict_s *stone = Named("test_stone");
    ASSERT_NE(stone, nullptr);
    stone->link_count = 0x7fffffff;
    edict_s *door = Named("func_door");
    edict_s *rat = Named("monster_rat");
    ASSERT_NE(rat, nullptr);
    rat->groundentity = door;  // as it would stand on the moving door
    rat->ground_link_count = door->link_count - 1;
    edict_s *world = EDICT_NUM(0);
    Player()->groundentity = world;
    Player()->ground_link_count = world->link_count;
    ASSERT_TRUE(Save());
    LoadFresh();
    stone = Named("test_stone");
    ASSERT_NE(stone, nullptr);
    gi.linkentity(stone);
    EXPECT_GT(stone->link_count, 0);
    EXPECT_LT(stone->link_count, 100);
    rat = Named("monster_rat");
    door = Named("func_door");
    ASSERT_EQ(rat->groundentity, door);
    EXPECT_NE(rat->ground_link_count, door->link_count) << "the ground had moved";
    ASSERT_EQ(Player()->groundentity, EDICT_NUM(0));
    EXPECT_EQ(Player()->ground_link_count, EDICT_NUM(0)->link_count) << "the ground had not moved";
}

TEST_F(SaveTest, TheServerFileSetsOnlyLatchedVariablesThatExist)
{
    StartTwoRooms();
    ASSERT_TRUE(Save());
    std::vector<uint8_t> ssv(64 + 128, 0);
    memcpy(ssv.data() + 64, "tworooms", 8);
    auto add = [&](const std::string &name, const std::string &value) {
        std::vector<uint8_t> f(256, 'A');  // a 128-byte field without its NUL
        memcpy(f.data(), name.data(), std::min<size_t>(name.size() + 1, 128));
        memcpy(f.data() + 128, value.data(), std::min<size_t>(value.size() + 1, 128));
        ssv.insert(ssv.end(), f.begin(), f.end());
    };
    Cvar_Get("test_latched", "0", CVAR_LATCH);
    add("test_latched", "5");
    add("hostname", "Taken");         // exists, not latched
    add("test_unknown", "1");         // does not exist
    add(std::string(130, 'B'), "x");  // a name with no end
    SV_ApplySavedVariables(ssv);
    EXPECT_STREQ(Cvar_VariableString("test_latched"), "5");
    EXPECT_STREQ(Cvar_VariableString("hostname"), "TestHost");
    EXPECT_EQ(Cvar_FindVar("test_unknown"), nullptr);

    // a file whose records are cut, or with no level, is refused
    Put(Current("server.ssv"), std::vector<uint8_t>(ssv.begin(), ssv.end() - 7));
    EXPECT_FALSE(SV_CheckServerFile("current", nullptr));
    Put(Current("server.ssv"), std::vector<uint8_t>(64 + 128, 0));
    EXPECT_FALSE(SV_CheckServerFile("current", nullptr));
}

// A saved number setting without digits read as 0 and dropped the game it
// started; a text setting keeps taking its text.
TEST_F(SaveTest, ASavedNumberSettingTakesOnlyANumber)
{
    StartTwoRooms();
    const struct {
        const char *saved, *number_after, *text_after;
    } cases[] = {
        {"5", "5", "5"},       {"0.5", "0.5", "0.5"},
        {"-3", "-3", "-3"},    {" 2", " 2", " 2"},
        {"", "7", ""},         {"word", "7", "word"},
        {"3x", "7", "3x"},     {"nan", "7", "nan"},
        {"1e39", "7", "1e39"}, {"Apr  7 2000", "7", "Apr  7 2000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("saved \"") + c.saved + "\"");
        Cvar_FullSet("test_number", "7", CVAR_LATCH);
        Cvar_FullSet("test_text", "base", CVAR_LATCH);
        std::vector<uint8_t> ssv(64 + 128, 0);
        memcpy(ssv.data() + 64, "tworooms", 8);
        for (const char *name : {"test_number", "test_text"}) {
            std::vector<uint8_t> f(256, 0);
            memcpy(f.data(), name, strlen(name));
            memcpy(f.data() + 128, c.saved, strlen(c.saved));
            ssv.insert(ssv.end(), f.begin(), f.end());
        }
        SV_ApplySavedVariables(ssv);
        EXPECT_STREQ(Cvar_VariableString("test_number"), c.number_after);
        EXPECT_STREQ(Cvar_VariableString("test_text"), c.text_after);
    }
}

// ---------------------------------------------------------------------------
// The demo map's scene

class SceneTest : public SaveTest {
protected:
    // The scene started as walking into its trigger starts it.
    void StartScene()
    {
        ASSERT_TRUE(Join(c)) << c.error;
        edict_s *trigger = nullptr;
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->target && !strcmp(e->target, "scene"))
                trigger = e;
        }
        ASSERT_NE(trigger, nullptr);
        ASSERT_NE(trigger->use, nullptr);
        trigger->use(trigger, Player(), Player());
    }

    static bool Frozen() { return Cvar_VariableValue("sv_cinematicfreeze") != 0; }

    // Frames until the scene gives play back, at most `limit`.
    int RunToTheEnd(int limit = 400)
    {
        int n = 0;
        do {
            ge->RunFrame();
            n++;
        } while (Frozen() && n < limit);
        return n;
    }

    std::string Where(const char *targetname)
    {
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->targetname && !strcmp(e->targetname, targetname)) {
                char text[96];
                snprintf(text, sizeof(text), "%.1f %.1f yaw %.0f", e->entstate.origin[0], e->entstate.origin[1],
                         e->entstate.angles[YAW]);
                return text;
            }
        }
        return "gone";
    }
};

TEST_F(SceneTest, TheScenePlaysToItsEndAndGivesPlayBack)
{
    StartTwoRooms();
    StartScene();
    int model = Player()->entstate.modelindex;
    ASSERT_NE(model, 0);
    ge->RunFrame();
    ASSERT_TRUE(Frozen()) << "the scene did not start";
    EXPECT_EQ(Player()->entstate.modelindex, 0) << "the player leaves the stage";
    EXPECT_EQ(Player()->solid, SOLID_NOT);

    int frames = RunToTheEnd();
    EXPECT_FALSE(Frozen()) << "the scene never ended";
    EXPECT_GT(frames, 30) << "a walk, a bow and the line take seconds";
    EXPECT_EQ(Where("stranger"), "-200.0 -48.0 yaw 270") << "the stranger walks 120 units toward the player";
    EXPECT_EQ(Player()->entstate.modelindex, model) << "the player comes back";
    EXPECT_EQ(Player()->solid, SOLID_BBOX);
    EXPECT_EQ(Player()->client->playerinfo.in_scene, 0);
    ASSERT_NE(message_text[10].text, nullptr);
    EXPECT_EQ(std::string(message_text[10].text).rfind("A stranger bows:", 0), 0u) << "the scene's line moved";
    ASSERT_EQ(ge->entity_count > 0, true);
    for (CScript *s : Scripts)
        if (!strcmp(s->GetName(), "ds/scene.os")) {
            EXPECT_EQ(s->GetRunState(), SCRIPT_FINISHED);
        }
}

// The scene played again and again as a player meets it: standing a while
// before walking into the corner, and a while after it gives play back. A
// body left idle that long falls into a fidget, and a short step must still
// move it; a fidget that ignored the keys until its end left the player
// rooted after the scene.
TEST_F(SceneTest, AfterTheSceneAShortStepMovesThePlayerHoweverLongItStood)
{
    StartTwoRooms();
    const struct {
        int before, after;  // tenths of a second standing still
    } rounds[] = {{0, 0}, {0, 30}, {0, 60}, {20, 50}, {50, 10}, {70, 45}, {90, 80}, {120, 20}};
    bool first = true;
    for (const auto &r : rounds) {
        char what[64];
        snprintf(what, sizeof(what), "stood %.1f s before, %.1f s after", r.before / 10.0, r.after / 10.0);
        SCOPED_TRACE(what);
        if (!first) {
            SV_Map(false, "tworooms", false);
            for (int i = 0; i < 10 && c.state == testclient::state_e::spawned; i++)
                Frames(1, {&c});
            for (int i = 0; i < 100 && c.state != testclient::state_e::spawned; i++)
                Frames(1, {&c});
            Frames(2, {&c});
        } else {
            ASSERT_TRUE(Join(c)) << c.error;
        }
        first = false;
        ASSERT_EQ(c.state, testclient::state_e::spawned);
        c.cmd = usercmd_s{};
        c.cmd.msec = 100;
        Frames(r.before, {&c});

        edict_s *p = Player();
        VectorSet(p->entstate.origin, -200, -160, 34);
        VectorCopy(p->entstate.origin, p->client->playerinfo.origin);  // the movement goes on from here
        gi.linkentity(p);
        Frames(2, {&c});
        ASSERT_TRUE(Frozen()) << "the corner did not start the scene";
        for (int n = 0; Frozen() && n < 400; n++)
            Frames(1, {&c});
        ASSERT_FALSE(Frozen()) << "the scene never ended";
        Frames(r.after, {&c});

        const vec3_t from = {p->entstate.origin[0], p->entstate.origin[1], p->entstate.origin[2]};
        c.cmd.forward_move = -200;  // three tenths of a back step
        Frames(3, {&c});
        c.cmd.forward_move = 0;
        Frames(3, {&c});
        vec3_t moved;
        VectorSubtract(p->entstate.origin, from, moved);
        EXPECT_GT(VectorLength(moved), 8) << "the step was lost; lower sequence " << p->client->playerinfo.lower_seq;
    }
}

TEST_F(SceneTest, ASceneSavedPartWayPlaysOnAfterALoadToTheSameEnd)
{
    StartTwoRooms();
    StartScene();
    for (int i = 0; i < 6; i++)  // the stranger on its way
        ge->RunFrame();
    ASSERT_TRUE(Frozen());
    const std::string halfway = Where("stranger"), there = "-200.0 -48.0 yaw 270";
    ASSERT_NE(halfway, "-200.0 72.0 yaw 270") << "not under way yet";
    ASSERT_NE(halfway, there) << "already there";
    ASSERT_TRUE(Save());
    const int frames = RunToTheEnd();
    ASSERT_FALSE(Frozen());

    LoadFresh();
    EXPECT_EQ(Where("stranger"), halfway);
    EXPECT_TRUE(Frozen()) << "the load keeps the world still for the scene";
    EXPECT_EQ(RunToTheEnd(), frames) << "the loaded scene did not run on as the saved one";
    EXPECT_EQ(Where("stranger"), there);
    EXPECT_NE(Player()->entstate.modelindex, 0) << "the player comes back after a loaded scene too";

    // Saved in the frame the walk ends, the bow the script has just asked
    // for waits in the stranger's queue and must come back with it.
    LoadFresh();
    int walked = 1;
    for (; Where("stranger") != there && walked < 100; walked++)
        ge->RunFrame();
    ASSERT_TRUE(Frozen());
    ASSERT_TRUE(Save());
    const int rest = RunToTheEnd();
    LoadFresh();
    EXPECT_EQ(RunToTheEnd(), rest) << "the bow asked for before the save was lost";
}

}  // namespace
