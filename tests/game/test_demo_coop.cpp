// A cooperative game on the gallery, through the dedicated server and test
// clients: the level gives its objective as the first player comes in, and
// every player of the game has it, also one who joins later, one who dies
// and comes back, and one who joins the level loaded from a save.
#include "game/framework/g_combat.h"
#include "game/player/p_game_local.h"
#include "server/protocol_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using testclient::Client;

constexpr short GALLERY_OBJECTIVE = 8;  // "Cross the gallery to its far exit, ..."

class CoopObjectiveTest : public nvtest::ProtocolTest {
protected:
    void StartCoop()
    {
        StartServer({"+set", "maxclients", "4"});
        Cvar_ForceSet("deathmatch", "0");
        Cvar_ForceSet("coop", "1");
        EngineTest::Run("map gallery\n");  // as an operator starts it: a save then names its level
        port = NET_SocketPort(NS_SERVER);
    }

    // Each player from an address of its own: the server takes only a few
    // joins a second from one address.
    Client *Arrive()
    {
        const int n = arrivals++;
        players.push_back(std::make_unique<Client>(3501 + n));
        Client *c = players.back().get();
        c->cmd.msec = 100;
        const std::string ip = "127.0.0." + std::to_string(10 + n);
        if (!c->Open(port, ip.c_str()))
            return nullptr;
        c->Connect("\\name\\player" + std::to_string(n));
        for (int i = 0; i < 100 && c->state != testclient::state_e::spawned; i++)
            Run(1);
        Run(3);
        return c->state == testclient::state_e::spawned ? c : nullptr;
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; i++) {
            for (auto &p : players)
                p->Send();
            SV_Frame(100);
            for (auto &p : players)
                p->Poll();
            Cbuf_Execute();
        }
    }

    static edict_s *Player(const Client *c) { return EDICT_NUM(c->player_num + 1); }

    // The objective as the server holds it and as the player's client got it.
    static void ExpectObjective(const Client *c, const char *who)
    {
        SCOPED_TRACE(who);
        const edict_s *e = Player(c);
        ASSERT_TRUE(e->client);
        EXPECT_EQ(e->client->ps.view_short_1, GALLERY_OBJECTIVE);
        EXPECT_EQ(e->client->ps.view_short_2, 0);
        ASSERT_TRUE(c->current);
        EXPECT_EQ(c->current->ps.view_short_1, GALLERY_OBJECTIVE) << "as the client's objectives page reads it";
    }

    std::vector<std::unique_ptr<Client>> players;
    int                                  arrivals = 0;
};

TEST_F(CoopObjectiveTest, APlayerWhoJoinsAfterTheMissionTriggerFiredHasTheLevelsObjective)
{
    StartCoop();
    Client *first = Arrive();
    ASSERT_TRUE(first);
    ExpectObjective(first, "the first player, in the trigger at the start");
    Run(20);
    Client *later = Arrive();
    ASSERT_TRUE(later);
    ExpectObjective(later, "a player who came later");
    ExpectObjective(first, "the first player still");
}

TEST_F(CoopObjectiveTest, APlayerWhoDiesAndComesBackKeepsTheLevelsObjective)
{
    StartCoop();
    Client *first = Arrive();
    ASSERT_TRUE(first);
    Client *later = Arrive();
    ASSERT_TRUE(later);
    for (Client *c : {first, later}) {
        edict_s *e = Player(c);
        T_Damage(e, e, e, vec3_origin, e->entstate.origin, vec3_origin, e->health + 50, 0, DMGF_NO_PROTECTION, 0);
        Run(20);
        ASSERT_LE(e->health, 0) << "dead";
        respawn(e);
        Run(3);
    }
    ExpectObjective(first, "the first player, back");
    ExpectObjective(later, "the later player, back");
}

TEST_F(CoopObjectiveTest, APlayerWhoJoinsALevelLoadedFromASaveHasItsObjective)
{
    StartCoop();
    Client *first = Arrive();
    ASSERT_TRUE(first);
    Run(5);
    std::string text = EngineTest::Run("save coopgoal\n");
    ASSERT_NE(text.find("Done."), std::string::npos) << text;
    players.clear();
    text = EngineTest::Run("load coopgoal\n");
    port = NET_SocketPort(NS_SERVER);
    ASSERT_STREQ(sv.name, "gallery") << text;
    ASSERT_EQ(text.find("damaged"), std::string::npos) << text;
    Client *back = Arrive();  // takes the saved player's slot and what he had
    ASSERT_TRUE(back);
    ExpectObjective(back, "the saved player, back");
    Client *newcomer = Arrive();
    ASSERT_TRUE(newcomer);
    ASSERT_NE(newcomer->player_num, back->player_num);
    ExpectObjective(newcomer, "a newcomer to the loaded level");
}

}  // namespace
