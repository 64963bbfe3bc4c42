// The demo map's working parts as a client sees them: the dedicated server
// on "tworooms" from the demo data, a test client in the game, and the
// train, the paddle and the gate its button lowers moving in the snapshots.
#include "game/world/g_world.h"
#include "server/demo_level_fixture.h"

#include <cmath>
#include <cstring>

namespace {

using testclient::Client;

class DemoWorldTest : public nvtest::ProtocolTest {
protected:
    void StartTwoRooms()
    {
        StartServer();
        SV_SpawnServer("tworooms", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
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

    // The client's camera, in eighths of a unit as it travels.
    static void SetCamera(Client &c, int x, int y, int z)
    {
        c.cmd.camera_origin[0] = static_cast<short>(x * 8);
        c.cmd.camera_origin[1] = static_cast<short>(y * 8);
        c.cmd.camera_origin[2] = static_cast<short>(z * 8);
    }

    // The entity as the client last decoded it; none when it was not sent.
    const entstate_s *Seen(const Client &c, const edict_s *e)
    {
        if (!c.current)
            return nullptr;
        auto it = c.current->entities.find(NUM_FOR_EDICT(e));
        return it == c.current->entities.end() ? nullptr : &it->second;
    }
};

TEST_F(DemoWorldTest, TheMapsMoversSpawnAndMoveInTheSnapshots)
{
    StartTwoRooms();
    for (const char *cls : {"func_door", "func_button", "func_plat", "func_train", "path_corner", "func_rotating",
                            "trigger_once", "target_changelevel", "trigger_Damage", "func_areaportal"}) {
        SCOPED_TRACE(cls);
        EXPECT_NE(Named(cls), nullptr);
    }
    edict_s *train = Named("func_train");
    edict_s *paddle = Named("func_rotating");
    edict_s *button = Named("func_button");
    edict_s *gate = G_Find(nullptr, FOFS(targetname), "gate");
    ASSERT_TRUE(train && paddle && button && gate);
    EXPECT_NEAR(paddle->entstate.origin[0], 416, 0.01f) << "the paddle turns about its origin brush";

    // The client looks on from room B; room A is behind the closed door.
    Client c(2222);
    SetCamera(c, 300, 0, 200);
    ASSERT_TRUE(Join(c)) << c.error;
    game.clients[0].ps.remote_id = -1;  // its own eyes, not a remote camera
    Frames(2, {&c});
    const entstate_s *p0 = Seen(c, paddle);
    ASSERT_TRUE(Seen(c, train) && p0) << "a mover was not sent";
    const float paddle_yaw = p0->angles[1], gate_z = gate->entstate.origin[2];

    // The player strikes the button; the gate goes down while the train
    // shuttles (in any two seconds it travels at least 80 units, at worst
    // half each way) and the paddle turns.
    trace_s tr{};
    tr.ent = EDICT_NUM(1);
    ASSERT_NE(button->struck_by, nullptr);
    button->struck_by(button, &tr);
    float train_min = 1e9f, train_max = -1e9f;
    for (int i = 0; i < 20; i++) {
        Frames(1, {&c});
        ASSERT_TRUE(c.error.empty()) << c.error;
        const entstate_s *t = Seen(c, train);
        ASSERT_NE(t, nullptr) << "frame " << i;
        train_min = std::fmin(train_min, t->origin[0]);
        train_max = std::fmax(train_max, t->origin[0]);
    }
    EXPECT_GE(train_max - train_min, 39.9f) << "the train did not move";
    const entstate_s *p1 = Seen(c, paddle);
    ASSERT_NE(p1, nullptr);
    EXPECT_NE(p1->angles[1], paddle_yaw) << "the paddle did not turn";
    EXPECT_EQ(Seen(c, gate), nullptr) << "room A was sent through the closed door";

    // From room A the lowered gate is seen where the server has it.
    SetCamera(c, -400, 0, 64);
    Frames(2, {&c});
    const entstate_s *g = Seen(c, gate);
    ASSERT_NE(g, nullptr);
    EXPECT_LT(g->origin[2], gate_z - 50) << "the gate did not go down";
    EXPECT_NEAR(g->origin[2], gate->entstate.origin[2], 0.125f);
}

}  // namespace

namespace {

class DemoArenaTest : public DemoWorldTest {};

// Two players in a deathmatch on the arena: one takes health and mana, a
// fall onto the other hurts them both, a kill scores and the dead one comes
// back, and the scoreboard lists them both.
TEST_F(DemoArenaTest, TwoPlayersPickUpFallDieRespawnAndShareTheScoreboard)
{
    StartServer();
    SV_SpawnServer("arena", "", ss_game, false, false);
    port = NET_SocketPort(NS_SERVER);
    for (const char *cls : {"item_health_half", "item_mana_offensive_half", "item_weapon_hellstaff"}) {
        SCOPED_TRACE(cls);
        EXPECT_NE(Named(cls), nullptr);
    }
    Client a(2301), b(2302);
    ASSERT_TRUE(Join(a, "\\name\\alder")) << a.error;
    ASSERT_TRUE(Join(b, "\\name\\birch")) << b.error;
    Frames(5, {&a, &b});
    edict_s *pa = EDICT_NUM(1), *pb = EDICT_NUM(2);
    ASSERT_TRUE(pa->client && pb->client);
    EXPECT_EQ(a.current->ps.stats[1], pa->health) << "the HUD's health statistic";

    // Health and mana are taken; the taken health waits to respawn.
    edict_s *health = Named("item_health_half");
    ASSERT_NE(health->touch, nullptr);
    pa->health = 50;
    health->touch(health, pa, nullptr, nullptr);
    EXPECT_EQ(pa->health, 60);
    EXPECT_EQ(health->solid, SOLID_NOT);
    edict_s *mana = Named("item_mana_offensive_half");
    int      off = pe->GetItemIndex(pe->FindItem("Off-mana"));
    int      before = pa->client->playerinfo.persistent.inventory[off];
    mana->touch(mana, pa, nullptr, nullptr);
    EXPECT_GT(pa->client->playerinfo.persistent.inventory[off], before);

    // A fall onto the other player hurts both, once the spawn protection
    // has run out.
    Frames(35, {&a, &b});
    int ha = pa->health, hb = pb->health;
    pa->groundentity = pb;
    pa->client->playerinfo.self_ent = pa;
    pa->client->playerinfo.g_falling_damage(&pa->client->playerinfo, 60);
    EXPECT_LT(pa->health, ha);
    EXPECT_LT(pb->health, hb);

    // A kill scores; the dead player presses attack and is back.
    pb->client->means_of_death = MOD_STAFF;
    const vec3_t up = {0, 0, 1};
    T_Damage(pb, pa, pa, up, pb->entstate.origin, vec3_origin, 1000, 0, 0, 1);
    EXPECT_EQ(pb->dead_state, 2);
    EXPECT_EQ(pa->client->resp.score, 1);
    Frames(12, {&a, &b});
    EXPECT_EQ(b.current->ps.stats[17] & 1, 1) << "the dead see the scoreboard";
    b.cmd.buttons = BUTTON_ATTACK;
    Frames(3, {&a, &b});
    b.cmd.buttons = 0;
    EXPECT_EQ(pb->dead_state, 0) << "not respawned";
    EXPECT_GT(pb->health, 0);

    // The scoreboard lists both players, the killer first.
    a.Command("score");
    Frames(3, {&a, &b});
    EXPECT_EQ(a.layout.rfind("client 0 32 0 1 ", 0), 0u) << a.layout;
    EXPECT_NE(a.layout.find("client 0 64 1 "), std::string::npos) << a.layout;
}

}  // namespace

namespace {

// The gate's button in the first room, pressed with the action key as a
// player does it: standing anywhere his box overlaps the patch in front of
// it and facing it, close against the wall as well as at the patch's far
// corners.
class GateButtonTest : public nvtest::DemoLevelTest {};

TEST_F(GateButtonTest, TheActionKeyPressesItFromEverywhereInFrontOfIt)
{
    StartLevel("tworooms", 3601);
    edict_s *button = G_Find(nullptr, FOFS(targetname), "gatebutton");
    edict_s *patch = G_Find(nullptr, FOFS(target), "gatebutton");
    edict_s *gate = G_Find(nullptr, FOFS(targetname), "gate");
    ASSERT_TRUE(button && patch && gate);
    vec3_t face;
    for (int i = 0; i < 3; i++)
        face[i] = (button->abs_min[i] + button->abs_max[i]) * 0.5f;
    const float gate_z = gate->entstate.origin[2];
    const float floor_z = 34;  // a standing player's origin on the room's floor
    // The farthest a standing player's origin is while his box still
    // overlaps the patch (its linked box is a unit larger each way).
    const float reach = 14 + 1 - 0.5f;
    const float left = patch->abs_min[0] - reach, right = patch->abs_max[0] + reach, back = patch->abs_max[1] + reach;
    struct {
        const char *where;
        float       x, y;
    } spots[] = {
        {"against the button", face[0], -234},
        {"against the wall beside it", face[0] - 24, -242},
        {"against the wall on its other side", face[0] + 24, -242},
        {"a step back", face[0], -210},
        {"at the patch's far edge", face[0], back},
        {"at the patch's far left corner", left, back},
        {"at the patch's far right corner", right, back},
    };
    bool gate_seen_down = false;
    for (const auto &s : spots) {
        SCOPED_TRACE(s.where);
        Place(me, s.x, s.y, floor_z, 0);
        Frames(2, {client.get()});
        const vec3_t at = {face[0], face[1], me->entstate.origin[2] + static_cast<float>(me->eye_height)};
        LookAt(at);  // level, toward the button
        client->cmd.buttons = BUTTON_ACTION;
        bool pressed = false;
        for (int i = 0; i < 4 && !pressed; i++) {
            Frames(1, {client.get()});
            pressed = me->client->playerinfo.lower_seq == ASEQ_PUSHBUTTON_GO;
        }
        client->cmd.buttons = 0;
        EXPECT_TRUE(pressed) << "not pressed from " << vtos(me->entstate.origin);
        // The press runs its course and the button comes back out.
        for (int i = 0; i < 40; i++) {
            Frames(1, {client.get()});
            gate_seen_down = gate_seen_down || gate->entstate.origin[2] < gate_z - 50;
        }
    }
    EXPECT_TRUE(gate_seen_down) << "the gate never went down";
}

// The scene's corner is reached only through its gate: with the gate up a
// player's box meets it on every way in, high over the floor as well; once
// the button lowers it every way is open, and it stays down so nobody inside
// is shut in.
TEST_F(GateButtonTest, TheSceneCornerIsReachedOnlyThroughTheLoweredGate)
{
    StartLevel("tworooms", 3611);
    edict_s *button = G_Find(nullptr, FOFS(targetname), "gatebutton");
    edict_s *gate = G_Find(nullptr, FOFS(targetname), "gate");
    ASSERT_TRUE(button && gate);
    Place(me, -560, 0, 34, 0);  // out of every way traced
    Frames(1, {client.get()});
    // Along the floor a step up, as a walking player clears the lowered
    // gate's sill; the ways end inside the scene's trigger.
    struct {
        const char *way;
        vec3_t      from, to;
    } ways[] = {
        {"from the west, past the gate", {-400, -160, 52}, {-200, -160, 52}},
        {"from the north, round the gate's end", {-200, 0, 52}, {-200, -160, 52}},
        {"from the doorway along the east wall", {-150, -40, 52}, {-150, -160, 52}},
        {"over the gate from the west", {-400, -160, 180}, {-200, -160, 180}},
        {"over the gate from the north", {-200, 0, 180}, {-200, -160, 180}},
    };
    auto trace_ways = [&](bool lowered) {
        for (const auto &w : ways) {
            SCOPED_TRACE(w.way);
            trace_s tr{};
            gi.trace(w.from, me->box_min, me->box_max, w.to, me, me->clip_mask, &tr);
            ASSERT_FALSE(tr.startsolid) << "the way starts inside something";
            if (lowered)
                EXPECT_EQ(tr.fraction, 1.0f) << "blocked at " << vtos(tr.endpos) << " with the gate down";
            else
                EXPECT_LT(tr.fraction, 1.0f) << "the corner is open with the gate up";
        }
    };
    trace_ways(false);

    const float gate_z = gate->entstate.origin[2];
    trace_s     hit{};
    hit.ent = me;
    ASSERT_NE(button->struck_by, nullptr);
    button->struck_by(button, &hit);
    Frames(30, {client.get()});
    EXPECT_LE(gate->entstate.origin[2], gate_z - 200) << "the gate did not go down";
    trace_ways(true);

    // Long after, and pressed again, it is still down.
    Frames(100, {client.get()});
    EXPECT_LE(gate->entstate.origin[2], gate_z - 200) << "the gate came back up by itself";
    button->struck_by(button, &hit);
    Frames(50, {client.get()});
    EXPECT_LE(gate->entstate.origin[2], gate_z - 200) << "a second press raised the gate";
}

}  // namespace
