// The lakeside over the network: a cooperative game on the demo map
// "lakeside", one test client that takes no damage. Its fish live in the
// pool, its gkrokons on the open ground and its harpies in the air; each
// kind finds the player where it lives and hunts him, and each falls to the
// player's blows once every other creature is gone.
#include "game/g_local.h"
#include "server/protocol_fixture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using testclient::Client;

constexpr float GROUND = 0, WATER_SURFACE = -16;

class LakesideTest : public nvtest::ProtocolTest {
protected:
    void StartLakeside()
    {
        if (!port) {
            StartServer({"+set", "coop", "1", "+set", "maxclients", "8"});  // a slot for each level's player
            Cvar_ForceSet("deathmatch", "0");
        }
        if (client) {
            client->Command("disconnect");
            Frames(2, {client.get()});
        }
        client = std::make_unique<Client>(3401 + levels++);
        SV_SpawnServer("lakeside", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        client->cmd.msec = 100;
        client->cmd.light_level = 120;
        ASSERT_TRUE(Join(*client)) << client->error;
        me = EDICT_NUM(client->player_num + 1);
        me->entity_flags |= FL_NO_DAMAGE;
    }

    std::vector<edict_s *> Creatures(const char *classname)
    {
        std::vector<edict_s *> out;
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && !strcmp(e->classname, classname) && (e->server_flags & SVF_MONSTER) &&
                e->health > 0)
                out.push_back(e);
        }
        return out;
    }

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
        e->ideal_yaw = yaw;
        VectorClear(e->velocity);
        if (e->client) {
            VectorCopy(e->entstate.origin, e->client->playerinfo.origin);
            VectorClear(e->client->playerinfo.velocity);
            for (int i = 0; i < 3; i++)
                e->client->ps.pmove.origin[i] = static_cast<short>(e->entstate.origin[i] * 8);
        }
        gi.linkentity(e);
    }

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
        return VectorLength(d);
    }

    std::unique_ptr<Client> client;
    edict_s                *me = nullptr;
    int                     levels = 0;
};

TEST_F(LakesideTest, FishSwimInThePoolGkrokonsWalkTheGroundAndHarpiesFly)
{
    nvtest::Capture cap;
    StartLakeside();
    EXPECT_EQ(cap.Text().find("doesn't have a spawn function"), std::string::npos) << cap.Text();
    Frames(5, {client.get()});
    const std::vector<edict_s *> fish = Creatures("monster_fish"), gkrokons = Creatures("monster_gkrokon"),
                                 harpies = Creatures("monster_harpy");
    EXPECT_GE(fish.size(), 2u);
    EXPECT_GE(gkrokons.size(), 2u);
    EXPECT_GE(harpies.size(), 2u);
    for (const edict_s *f : fish) {
        EXPECT_EQ(f->water_depth, 3) << "a fish under water";
        EXPECT_LT(f->entstate.origin[2], WATER_SURFACE);
    }
    for (const edict_s *g : gkrokons)
        EXPECT_GE(g->entstate.origin[2], GROUND) << "a gkrokon on the ground";
    for (const edict_s *h : harpies) {
        EXPECT_TRUE(h->entity_flags & FL_FLY);
        EXPECT_GT(h->entstate.origin[2], GROUND + 100) << "a harpy up in the air or on a ledge";
    }
}

TEST_F(LakesideTest, EachKindHuntsThePlayerWhereItLives)
{
    struct {
        const char *what, *classname;
        unsigned    spawnflags;
        float       player[3];
        float       near;  // how close it comes
    } cases[] = {
        {"a fish in the pool", "monster_fish", 0, {-640, 0, -150}, 120},
        {"a gkrokon on the ground", "monster_gkrokon", 0, {640, -100, 24}, 256},
        {"a harpy over the pool", "monster_harpy", 0, {300, 0, 24}, 512},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartLakeside();
        edict_s *hunter = nullptr;
        for (edict_s *e : Creatures(c.classname))
            if (e->spawnflags == c.spawnflags)
                hunter = e;
        ASSERT_NE(hunter, nullptr);
        OnlyCreature(hunter);
        Place(me, c.player[0], c.player[1], c.player[2], 180);
        float closest = Distance(hunter);
        int   frames = 0;
        for (; frames < 300 && !(hunter->enemy == me && closest < c.near); frames++) {
            Frames(1, {client.get()});
            closest = std::min(closest, Distance(hunter));
        }
        EXPECT_EQ(hunter->enemy, me) << "it found the player";
        EXPECT_LT(closest, c.near) << "and came for him";
        // It keeps at him where it lives.
        for (int i = 0; i < 30; i++) {
            Frames(1, {client.get()});
            if (!strcmp(c.classname, "monster_fish"))
                EXPECT_EQ(hunter->water_depth, 3) << "in the water";
            else if (!strcmp(c.classname, "monster_harpy"))
                EXPECT_GT(hunter->entstate.origin[2], GROUND + 24) << "in the air";
            else
                EXPECT_NE(hunter->groundentity, nullptr) << "on the ground";
        }
        EXPECT_EQ(hunter->enemy, me);
        EXPECT_LT(Distance(hunter), c.near + 200);
    }
}

TEST_F(LakesideTest, EachKindDiesFromThePlayersBlows)
{
    struct {
        const char *what, *classname, *weapon;
        float       player[3], reach;
    } cases[] = {
        {"the staff kills a fish", "monster_fish", "staff", {-640, 0, -150}, 48},
        {"the flying fist kills a gkrokon", "monster_gkrokon", "fball", {200, 0, 24}, 200},
        {"the flying fist kills a harpy", "monster_harpy", "fball", {-200, 0, 24}, 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartLakeside();
        std::vector<edict_s *> found = Creatures(c.classname);
        ASSERT_FALSE(found.empty());
        edict_s *target = found.front();
        for (edict_s *e : found)
            if (e->spawnflags == 0)
                target = e;
        OnlyCreature(target);
        client->Command(std::string("use ") + c.weapon);
        Place(me, c.player[0], c.player[1], c.player[2], 180);
        Frames(10, {client.get()});

        client->cmd.buttons = BUTTON_ATTACK | BUTTON_AUTOAIM;
        int frames = 0;
        for (; frames < 600 && target->health > 0; frames++) {
            AimAt(target);
            client->cmd.forward_move = Distance(target) > c.reach ? 200 : 0;
            Frames(1, {client.get()});
        }
        client->cmd.buttons = 0;
        EXPECT_LE(target->health, 0) << c.classname << " still alive with health " << target->health;
        EXPECT_GT(me->health, 0);
    }
}

}  // namespace
