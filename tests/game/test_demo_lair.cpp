// The player fights the lair's creatures over the network: a single game on
// the demo map "lair", one test client in god mode with the staff or the
// flying fist, aiming at one creature the level placed and holding attack
// with auto target on, as the demo's default configuration sends it, until
// that creature is dead. Every other creature is taken out first, so nothing
// but the player's blows can kill it. (The fist leaves the right hand and,
// without a target, flies parallel to the aim: it passes a rat in the aim.)
#include "game/g_local.h"
#include "server/protocol_fixture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using testclient::Client;

class LairTest : public nvtest::ProtocolTest {
protected:
    // A fresh level each time, with the player joining it anew.
    void StartLair()
    {
        if (!port) {
            StartServer();
            Cvar_ForceSet("deathmatch", "0");  // creatures stay out of deathmatch
        }
        if (client) {  // the last level's player leaves, freeing his slot
            client->Command("disconnect");
            Frames(2, {client.get()});
        }
        client = std::make_unique<Client>(3201 + levels++);
        SV_SpawnServer("lair", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        client->cmd.msec = 100;
        ASSERT_TRUE(Join(*client)) << client->error;
        me = EDICT_NUM(client->player_num + 1);
        me->entity_flags |= FL_NO_DAMAGE;
    }

    std::vector<edict_s *> Creatures(const char *classname)
    {
        std::vector<edict_s *> out;
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && !strcmp(e->classname, classname) && (e->server_flags & SVF_MONSTER))
                out.push_back(e);
        }
        return out;
    }

    // Leaves `keep` the only creature of the level.
    void OnlyCreature(const edict_s *keep)
    {
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e != keep && e->in_use && (e->server_flags & SVF_MONSTER))
                G_FreeEdict(e);
        }
    }

    void Place(edict_s *e, float x, float y, float z, float yaw)
    {
        VectorSet(e->entstate.origin, x, y, z);
        e->entstate.angles[YAW] = yaw;
        VectorClear(e->velocity);
        if (e->client) {
            VectorCopy(e->entstate.origin, e->client->playerinfo.origin);
            VectorClear(e->client->playerinfo.velocity);
            for (int i = 0; i < 3; i++)
                e->client->ps.pmove.origin[i] = static_cast<short>(e->entstate.origin[i] * 8);
        }
        gi.linkentity(e);
    }

    // The view and the aim at the creature's middle, in every move.
    void AimAt(const edict_s *e)
    {
        vec3_t from, to, d, ang;
        VectorCopy(me->entstate.origin, from);
        from[2] += static_cast<float>(me->eye_height);
        for (int i = 0; i < 3; i++)
            to[i] = e->entstate.origin[i] + (e->box_min[i] + e->box_max[i]) * 0.5f;
        VectorSubtract(to, from, d);
        vectoangles(d, ang);
        const float aim[3] = {-ang[PITCH], ang[YAW], 0};  // a direction's pitch looks up, an aim's down
        for (int i = 0; i < 3; i++) {
            auto s = static_cast<short>(static_cast<int>(aim[i] * 65536.0f / 360.0f) & 0xffff);
            client->cmd.aim_angles[i] = s;
            client->cmd.angles[i] = static_cast<short>(s - me->client->ps.pmove.angle_offsets[i]);
        }
    }

    float Distance(const edict_s *e) const
    {
        vec3_t d;
        VectorSubtract(e->entstate.origin, me->entstate.origin, d);
        d[2] = 0;
        return VectorLength(d);
    }

    std::unique_ptr<Client> client;
    edict_s                *me = nullptr;
    int                     levels = 0;
};

TEST_F(LairTest, EveryKindTheHallPlacesSpawnsFromItsRow)
{
    nvtest::Capture cap;
    StartLair();
    EXPECT_EQ(cap.Text().find("doesn't have a spawn function"), std::string::npos) << cap.Text();
    struct {
        const char *classname;
        int         class_id;
        bool        creature;
    } kinds[] = {
        {"monster_rat", 1, true},
        {"monster_rat_giant", 1, true},
        {"monster_plagueElf", 3, true},
        {"monster_palace_plague_guard", 3, true},
        {"monster_palace_plague_guard_invisible", 3, true},
        {"monster_bee", 27, false},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.classname);
        int found = 0;
        for (int i = 1; i < ge->entity_count; i++) {
            const edict_s *e = EDICT_NUM(i);
            if (!e->in_use || !e->classname || strcmp(e->classname, k.classname))
                continue;
            found++;
            EXPECT_EQ(e->class_id, k.class_id);
            EXPECT_EQ((e->server_flags & SVF_MONSTER) != 0, k.creature);
            EXPECT_NE(e->entstate.modelindex, 0);
        }
        EXPECT_GT(found, 0) << "none spawned";
    }
}

TEST_F(LairTest, ThePlayersStaffAndFlyingFistKillARatAndAPlagueElf)
{
    struct {
        const char *what, *weapon, *creature;
        float       distance;
    } cases[] = {
        {"the flying fist kills a rat", "fball", "monster_rat", 200},
        {"the flying fist kills a plague elf", "fball", "monster_plagueElf", 200},
        {"the staff kills a rat", "staff", "monster_rat", 40},
        {"the staff kills a plague elf", "staff", "monster_plagueElf", 56},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartLair();
        std::vector<edict_s *> found = Creatures(c.creature);
        ASSERT_FALSE(found.empty()) << "the lair holds no " << c.creature;
        edict_s *target = found.front();
        OnlyCreature(target);
        const int spawn_health = target->health;
        ASSERT_GT(spawn_health, 0);

        client->Command(std::string("use ") + c.weapon);
        Place(me, -400, 0, 40, 0);
        Place(target, -400 + c.distance, 0, 40, 180);
        Frames(10, {client.get()});
        ASSERT_STREQ(me->client->playerinfo.persistent.weapon->classname,
                     !strcmp(c.weapon, "staff") ? "Weapon_SwordStaff" : "Weapon_FlyingFist");

        // Enough time for every blow to land on a creature that keeps coming
        // back at the player; the fist's mana lasts all of it.
        client->cmd.buttons = BUTTON_ATTACK | BUTTON_AUTOAIM;
        int frames = 0;
        for (; frames < 150 && target->dead_state == 0; frames++) {
            AimAt(target);
            client->cmd.forward_move = Distance(target) > c.distance + 16 ? 200 : 0;
            Frames(1, {client.get()});
        }
        client->cmd.buttons = 0;
        EXPECT_LT(frames, 150) << c.creature << " still alive with health " << target->health << " of " << spawn_health;
        EXPECT_LE(target->health, 0);
        EXPECT_GT(me->health, 0);
    }
}

}  // namespace
