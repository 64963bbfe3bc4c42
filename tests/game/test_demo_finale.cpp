// The final arena from the demo data, as a player meets it over the network:
// a cooperative game on "finale", one test client in god mode walking in
// from the entry hall. Stepping into the arena raises the barrier across
// the way out; Riruravave wakes and begins his taunts and teleport attacks,
// the imps come at the player, and each time Riruravave is beaten he falls
// with his life meter shown to the player, and the barrier drops while he
// lies from his second fall on.
#include "game/g_local.h"
#include "game/monster/kinds/m_riruravave_local.h"
#include "server/demo_level_fixture.h"

#include <cstring>
#include <set>

namespace {

using testclient::Client;

class FinaleTest : public nvtest::DemoLevelTest {
protected:
    void StartFinale()
    {
        StartServer();
        Cvar_ForceSet("deathmatch", "0");
        Cvar_ForceSet("coop", "1");
        SV_SpawnServer("finale", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        client = std::make_unique<Client>(3301);
        client->cmd.msec = 100;
        ASSERT_TRUE(Join(*client)) << client->error;
        me = EDICT_NUM(client->player_num + 1);
        me->entity_flags |= FL_NO_DAMAGE;
    }

    static std::vector<edict_s *> All(const char *classname) { return Find(classname); }

    void Run(int frames) { Frames(frames, {client.get()}); }

    // Up the corridor into the arena, which raises the barrier.
    void WalkIn()
    {
        client->cmd.forward_move = 200;
        for (int n = 0; n < 120 && me->entstate.origin[1] < -700; n++)
            Run(1);
        client->cmd.forward_move = 0;
        ASSERT_GE(me->entstate.origin[1], -700) << "never reached the arena";
        Run(2);
    }
};

TEST_F(FinaleTest, RiruravaveAndTheImpsFightThePlayerAndHeFallsWithHisMeterShown)
{
    nvtest::Capture cap;
    StartFinale();
    EXPECT_EQ(cap.Text().find("doesn't have a spawn function"), std::string::npos) << cap.Text();
    const std::vector<edict_s *> bosses = All("monster_riruravave"), imps = All("monster_imp"),
                                 barriers = All("obj_riruravave_barrier");
    ASSERT_EQ(bosses.size(), 1u);
    ASSERT_EQ(barriers.size(), 1u);
    EXPECT_GE(imps.size(), 4u);
    edict_s *r = bosses[0], *barrier = barriers[0];
    EXPECT_EQ(barrier->count, 0) << "harmless before the player comes in";

    ASSERT_NO_FATAL_FAILURE(WalkIn());
    EXPECT_EQ(barrier->count, 1) << "the barrier is raised behind the player";
    EXPECT_FALSE(barrier->server_flags & SVF_NOCLIENT);

    int n = 0;
    // He wakes and starts his taunts; the imps come at the player and throw.
    std::set<int> phases;
    int           fireballs = 0;
    for (int i = 0; i < 400 && (phases.size() < 3 || !fireballs); i++) {
        Run(1);
        phases.insert(r->monsterinfo.misc_phase);
        for (edict_s *ball : All("imp fireball"))
            fireballs += ball->enemy == me;
    }
    EXPECT_GE(phases.size(), 3u) << "his taunts move on";
    EXPECT_GT(fireballs, 0) << "the imps throw at the player";
    int hunting = 0;
    for (edict_s *imp : imps)
        hunting += imp->in_use && imp->enemy == me;
    EXPECT_GE(hunting, 2) << "imps harry the player";

    // Beaten, he falls; his meter fills for the player as he rises.
    r->takedamage = 1;
    r->solid = SOLID_BBOX;
    T_Damage(r, me, me, vec3_origin, r->entstate.origin, vec3_origin, r->health + 10, 0, DMGF_NO_PROTECTION, 0);
    EXPECT_EQ(r->monsterinfo.misc_phase, 6) << "fallen";
    Run(30);
    const short *meter = me->client->ps.stats + STAT_LIFEBAR;
    EXPECT_GT(meter[0], 0) << "the life meter is shown";
    EXPECT_EQ(r->monsterinfo.misc_phase, 7);

    // The second time he falls, the barrier drops while he lies.
    n = 0;
    for (; n < 200 && r->monsterinfo.attack_finished > 0; n++)
        Run(1);
    r->takedamage = 1;
    r->msgHandler = G_CB(DefaultMsgHandler);
    T_Damage(r, me, me, vec3_origin, r->entstate.origin, vec3_origin, r->health + 10, 0, DMGF_NO_PROTECTION, 0);
    for (n = 0; n < 60 && r->monsterinfo.misc_phase != 7; n++)
        Run(1);
    Run(2);
    EXPECT_EQ(barrier->count, 0) << "down while he lies";
    EXPECT_TRUE(barrier->server_flags & SVF_NOCLIENT);
}

// The objective the player reads on arrival tells what the level asks: he
// cannot be beaten for good, and the way out opens only while he lies, from
// his second fall on.
TEST_F(FinaleTest, TheObjectiveSaysHeRisesAgainAndTheWayOutOpensWhileHeLies)
{
    StartFinale();
    ASSERT_NO_FATAL_FAILURE(WalkIn());
    const short number = me->client->ps.view_short_1;
    ASSERT_GT(number, 0) << "no objective given";
    ASSERT_LT(number, MAX_MESSAGESTRINGS);
    ASSERT_TRUE(message_text[number].text);
    const std::string text = message_text[number].text;
    for (const char *says : {"rises again", "second fall", "barrier drops while he lies", "way out"})
        EXPECT_NE(text.find(says), std::string::npos) << "it should say \"" << says << "\": " << text;
    EXPECT_EQ(text.find("twice"), std::string::npos) << "two falls do not open the way: " << text;
}

// Risen, he stands at the way out in the barrier's doorway, face to face
// with the player, as a teleport or a walk may have left him. He steps back
// into the arena, where the player can reach him. His quakes then fell the
// player again and again, but the player rises between them, and holding
// back as he rises rolls him clear, out of the quake's reach.
TEST_F(FinaleTest, AtTheWayOutHeStepsOutOfTheBarrierAndAFelledPlayerCanGetAway)
{
    StartFinale();
    ASSERT_NO_FATAL_FAILURE(WalkIn());
    edict_s *r = All("monster_riruravave")[0], *barrier = All("obj_riruravave_barrier")[0];
    OnlyCreature(r);
    ASSERT_EQ(barrier->count, 1);
    r->monsterinfo.misc_phase = 7;
    r->monsterinfo.misc_count = 3;
    r->dmg = r->health_max;
    r->monsterinfo.pre_think = nullptr;
    r->entstate.color[3] = 255;
    r->takedamage = 1;
    r->solid = SOLID_BBOX;
    r->enemy = me;
    Place(r, -39, 805, 48, 270);
    Place(me, -1, 746, 24, 123.5f);
    SetAnim(r, riruravave::ANIM_WALK);
    Run(3);
    EXPECT_LT(r->abs_max[1], barrier->abs_min[1]) << "still in the doorway at " << vtos(r->entstate.origin);

    // Felled and up again, more than once.
    const playerinfo_s &pi = me->client->playerinfo;
    constexpr int       KNOCKED_DOWN = 197, GETTING_UP = 198;
    int                 falls = 0, ups = 0, last = pi.lower_seq;
    for (int i = 0; i < 100 && ups < 2; i++) {
        Run(1);
        falls += pi.lower_seq == KNOCKED_DOWN && last != KNOCKED_DOWN;
        ups += last == GETTING_UP && pi.lower_seq != GETTING_UP && pi.lower_seq != KNOCKED_DOWN;
        last = pi.lower_seq;
    }
    EXPECT_GE(falls, 2) << "his quakes fell the player";
    EXPECT_EQ(ups, 2) << "and the player rises between them";

    // Back held as he rises, and on: a roll, and at most the one quake
    // already under way reaches the player, who is then clear of them.
    for (int i = 0; i < 40 && pi.lower_seq != KNOCKED_DOWN; i++)
        Run(1);
    ASSERT_EQ(pi.lower_seq, KNOCKED_DOWN);
    client->cmd.forward_move = -200;
    constexpr int ROLLING_AWAY = 199;
    bool          rolled = false;
    int           last_fall = 0;
    falls = 0;
    last = pi.lower_seq;
    for (int i = 1; i <= 100; i++) {
        Run(1);
        rolled |= pi.lower_seq == ROLLING_AWAY;
        if (pi.lower_seq == KNOCKED_DOWN && last != KNOCKED_DOWN) {
            falls++;
            last_fall = i;
        }
        last = pi.lower_seq;
    }
    client->cmd.forward_move = 0;
    EXPECT_TRUE(rolled) << "a roll away as he rises";
    EXPECT_LE(falls, 1);
    EXPECT_LT(last_fall, 50) << "felled late";
    EXPECT_GT(Distance(r, true), 300) << "walking away";
}

}  // namespace
