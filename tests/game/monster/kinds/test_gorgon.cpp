// The gorgon on a forged room through the real server: its spawns, the roar
// that wakes the pack within its reach, the bites, hops and the leap, the
// rat it snatches, tosses, gores and eats, the victim let go whatever ends
// the hold, the pool it swims in and leaps out of, the slip on a sharp turn,
// the evade table, and the snarl that tears no one.
#include "game/monster/kinds/m_gorgon.h"
#include "game/monster/kinds_fixture.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using nvtest::KindsTest;

enum {
    G_STAND1 = 0,
    G_STAND4 = 3,
    G_MELEE1 = 7,
    G_MELEE4 = 10,
    G_MELEE6 = 12,
    G_MELEE7 = 13,
    G_MELEE8 = 14,
    G_MELEE9 = 15,
    G_MELEE10 = 16,
    G_FJUMP = 17,
    G_RUN1 = 18,
    G_RUN3 = 20,
    G_PAIN1 = 21,
    G_DIE1 = 24,
    G_DIE2 = 25,
    G_SNATCH = 26,
    G_CATCH = 27,
    G_SNATCHLOW = 31,
    G_SLIP = 32,
    G_SLIP_PAIN = 33,
    G_ROAR = 35,
    G_ROAR2 = 36,
    G_LAND2 = 37,
    G_LAND = 38,
    G_INAIR = 39,
    G_TO_SWIM = 40,
    G_SWIM = 41,
    G_OUT_WATER = 44,
    G_EAT_DOWN = 45,
    G_EAT_REACT = 54,
};

bool Eating(int anim) { return anim >= G_EAT_DOWN && anim <= G_EAT_REACT; }

// What a stand-in for the gorgon's enemy was sent, by message and letters.
std::vector<std::pair<int, std::string>> heard;
void Record(edict_s *, qmessage_s *msg) { heard.emplace_back(msg->id, msg->format); }

class GorgonTest : public KindsTest {
protected:
    // A gorgon on the floor facing +x, its start-up done.
    edict_s *Gorgon(float x = 0, float y = 0, float yaw = 0, unsigned flags = 0)
    {
        const vec3_t at = {x, y, 24};
        edict_s     *g = Kind("monster_gorgon", at, yaw, flags);
        EXPECT_NE(g, nullptr);
        Frames(2);
        return g;
    }

    static void Face(edict_s *g, edict_s *enemy)
    {
        g->enemy = enemy;
        g->monsterinfo.awake = 1;
        ClearMessageQueue(g);
    }

    // A player with health to spare that stays where it is put.
    edict_s *Target(float x, float y, float z = 24)
    {
        const vec3_t at = {x, y, z};
        edict_s     *p = Player(at);
        p->health = p->health_max = 100000;
        return p;
    }
};

// ---------------------------------------------------------------------------
// Spawns

TEST_F(GorgonTest, SpawnsNormalSmallFierceAndEatingGorgonsAndTheLeaderFreesItself)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        unsigned    flags;
        int         health;
        float       yaw_speed;
        bool        small, eating;
    } rows[] = {
        {"normal", 0, 100, 15, false, false},    {"small by the map's flag", 0x40, 50, 15, true, false},
        {"small", 0x10000, 50, 15, true, false}, {"fierce", 0x8, 100, 30, false, false},
        {"eating", 0x4, 100, 15, false, true},
    };
    float y = -400;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        edict_s *g = Gorgon(0, y += 140, 0, r.flags);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->class_id, CID_GORGON);
        const int health = MonsterHealth(r.health);
        EXPECT_EQ(g->health_max, skill->value == 0 ? static_cast<int>(health * 0.5f) : health);
        EXPECT_FLOAT_EQ(g->yaw_speed, r.yaw_speed);
        EXPECT_EQ(g->spawnflags & 0x40, 0u);
        EXPECT_EQ(bool(g->spawnflags & 0x10000), r.small);
        EXPECT_EQ(bool(g->monsterinfo.aiflags & AIF_COWARD), r.small);
        if (r.small) {
            EXPECT_FLOAT_EQ(g->entstate.scale, 0.5f);
        } else {
            EXPECT_GE(g->entstate.scale, 0.9f);
            EXPECT_LE(g->entstate.scale, 1.2f);
        }
        EXPECT_FLOAT_EQ(g->monsterinfo.base_scale, g->entstate.scale);
        EXPECT_STREQ(g->monsterinfo.rival_classname, "monster_rat");
        EXPECT_FLOAT_EQ(g->monsterinfo.melee_range, 72);
        EXPECT_EQ(g->monsterinfo.jump_chance, 80);
        EXPECT_TRUE(g->monsterinfo.aiflags & AIF_NODROWN);
        EXPECT_EQ(bool(g->monsterinfo.aiflags & AIF_EATING), r.eating);
        if (r.eating) {
            EXPECT_FLOAT_EQ(g->monsterinfo.wakeup_distance, 300);
            EXPECT_TRUE(Eating(g->anim_id)) << g->anim_id;
        }
        EXPECT_NE(g->monsterinfo.pre_think, nullptr);
    }

    edict_s *leader = G_Spawn();
    leader->classname = const_cast<char *>("monster_gorgon_leader");
    SP_monster_gorgon_leader(leader);
    Frames(2);
    EXPECT_FALSE(leader->in_use);
}

// ---------------------------------------------------------------------------
// The pack

// A gorgon that sees the player comes at it and bites.
TEST_F(GorgonTest, AGorgonWakesAndHuntsThePlayerAndBitesIt)
{
    StartKindsLevel();
    edict_s *g = Gorgon(300, 0, 180);
    edict_s *p = Target(-100, 0);
    EXPECT_LT(FramesUntil([&] { return g->enemy == p; }, 60), 60) << "never saw the player";
    const int health = p->health;
    EXPECT_LT(FramesUntil([&] { return p->health < health; }, 300), 300) << "never bit";
    EXPECT_LT(M_DistanceToTarget(g, p), 150);
}

// A roar reaches the sleeping gorgons within 500 units and no farther; a
// woken one takes up the roarer's enemy and never roars itself.
TEST_F(GorgonTest, ARoarWakesThePackWithinItsRangeAndNotBeyond)
{
    StartKindsLevel();
    edict_s *roarer = Gorgon(-300, 0);
    struct row_s {
        const char *what;
        float       x, y;
        bool        woken;
    } rows[] = {{"near", -200, 100, true}, {"within the range", 150, 0, true}, {"beyond it", 250, 120, false}};
    std::vector<edict_s *> pack;
    for (const row_s &r : rows)
        pack.push_back(Gorgon(r.x, r.y, 180));
    edict_s *p = Target(-450, 0);
    Face(roarer, p);
    SetAnim(roarer, G_ROAR);
    Frames(2);
    for (size_t i = 0; i < pack.size(); i++) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_EQ(pack[i]->monsterinfo.misc_flag, rows[i].woken ? 1 : 0);
        if (rows[i].woken) {
            EXPECT_EQ(pack[i]->enemy, p) << "the roarer's enemy";
        }
    }

    // A woken gorgon runs at the enemy without a roar of its own.
    edict_s *woken = pack[0];
    woken->monsterinfo.misc_float = 0;
    woken->monsterinfo.misc_timer2 = 0;
    for (int i = 0; i < 20; i++) {
        woken->monsterinfo.ai_mood = MOOD_PURSUE;
        QPostMessage(woken, GMSG_RUN, PRI_DIRECTIVE, nullptr);
        ProcessMessages(woken);
        EXPECT_NE(woken->anim_id, G_ROAR);
        EXPECT_NE(woken->anim_id, G_ROAR2);
    }
}

// The snarls of a slip hurt no one and tear no one: the
// pain they post carries what every pain receiver reads.
TEST_F(GorgonTest, ASnarlNeverDismembersAnyone)
{
    StartKindsLevel();
    edict_s *g = Gorgon();
    for (int anim : {G_SLIP, G_SLIP_PAIN}) {
        SCOPED_TRACE(anim);
        edict_s     *stand_in = G_Spawn();
        const vec3_t at = {200, 0, 24};
        VectorCopy(at, stand_in->entstate.origin);
        stand_in->health = 100;
        stand_in->msgHandler = G_CB(Record);
        heard.clear();
        Face(g, stand_in);
        g->groundentity = g_edicts;
        SetAnim(g, anim);
        for (int i = 0; i < 40; i++) {
            if (g->enemy == stand_in)
                ProcessMessages(stand_in);
            Frames(1);
        }
        ProcessMessages(stand_in);
        int pains = 0;
        for (const auto &[id, format] : heard) {
            EXPECT_NE(id, GMSG_DISMEMBER);
            if (id == GMSG_PAIN) {
                EXPECT_EQ(format, "eeiii");
                pains++;
            }
        }
        EXPECT_GE(pains, 1) << "the snarl was heard";
        EXPECT_EQ(stand_in->health, 100);
        G_FreeEdict(stand_in);
        g->enemy = nullptr;
        SetAnim(g, G_STAND1);
        Frames(1);
    }
}

// ---------------------------------------------------------------------------
// Bites, hops and the leap

TEST_F(GorgonTest, ItsBitesHurtForItsSizeAndMissWhatTheJawsDoNotReach)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        float       player_x;
        bool        hit;
    } rows[] = {{"in reach", 60, true}, {"out of reach", 160, false}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        edict_s *g = Gorgon();
        g->spawnflags |= MSF_FIXED;
        edict_s           *p = Target(r.player_x, 0);
        std::map<int, int> damage;
        for (int i = 0; i < 20; i++) {
            Face(g, p);
            g->entstate.angles[YAW] = 0;
            const int before = p->health;
            SetAnim(g, G_MELEE1);  // bites on its second frame
            Frames(2);
            if (p->health != before)
                damage[before - p->health]++;
        }
        if (r.hit) {
            ASSERT_FALSE(damage.empty());
            const float s = g->monsterinfo.base_scale;
            EXPECT_GE(damage.begin()->first, static_cast<int>(5 * s));
            EXPECT_LE(damage.rbegin()->first, static_cast<int>(10 * s));
            EXPECT_GT(Played(g, "monsters/gorgon/meleehit"), 0);
        } else {
            EXPECT_TRUE(damage.empty());
            EXPECT_GT(Played(g, "monsters/gorgon/meleemiss"), 0);
        }
        G_FreeEdict(g);
        Frames(1);
    }
}

// Each hop throws it up and to its side, ahead or back; the second call
// brings it down again.
TEST_F(GorgonTest, TheHopsGoWhereTheirNamesSayAndTheLeapCarriesItAtItsEnemy)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        int         anim;
        float       ahead, side;  // signs of the velocity along forward and right
    } rows[] = {{"left", G_MELEE6, 0, -1},
                {"right", G_MELEE7, 0, 1},
                {"forward", G_MELEE8, 1, 0},
                {"back", G_MELEE9, -1, 0}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        edict_s *g = Gorgon();
        edict_s *p = Target(300, 0);
        Face(g, p);
        g->entstate.angles[YAW] = 0;
        g->yaw_speed = 0;
        SetAnim(g, r.anim);
        ASSERT_LT(FramesUntil([&] { return g->entstate.frame == 104; }, 10), 10);
        EXPECT_GT(g->velocity[2], 100) << "thrown up";
        const float fwd = g->velocity[0], right = -g->velocity[1];
        if (r.ahead) {
            EXPECT_GT(fwd * r.ahead, 50);
        }
        if (r.side) {
            EXPECT_GT(right * r.side, 50);
        }
        ASSERT_LT(FramesUntil([&] { return g->entstate.frame == 108; }, 10), 10);
        EXPECT_LT(g->velocity[2], 0) << "on its way down";
        G_FreeEdict(g);
        Frames(1);
    }

    // The leap: on frame 3 it flies at the enemy, and it lands at the end.
    edict_s *g = Gorgon();
    edict_s *p = Target(250, 0);
    Face(g, p);
    g->monsterinfo.ai_mood = MOOD_PURSUE;
    SetAnim(g, G_MELEE10);
    ASSERT_LT(FramesUntil([&] { return g->velocity[2] > 0; }, 8), 8) << "never leapt";
    EXPECT_GT(g->velocity[0], 100) << "toward the enemy";
    EXPECT_LT(FramesUntil([&] { return g->anim_id == G_LAND || g->anim_id == G_LAND2; }, 60), 60) << "never landed";
    Frames(1);
    EXPECT_GT(g->entstate.origin[0], 100);
    EXPECT_GT(Played(g, "monsters/gorgon/land.wav"), 0);
}

// ---------------------------------------------------------------------------
// The rat in the jaws

TEST_F(GorgonTest, ItSnatchesARatShakesAndTossesItGoresItAndEats)
{
    StartKindsLevel();
    edict_s     *g = Gorgon();
    const vec3_t rat_at = {90, 0, 8};
    edict_s     *rat = Kind("monster_rat", rat_at, 180);
    ASSERT_NE(rat, nullptr);
    Frames(1);
    Face(g, rat);
    g->monsterinfo.attack_finished = 0;
    QPostMessage(g, GMSG_MELEE, PRI_DIRECTIVE, nullptr);
    ProcessMessages(g);
    ASSERT_EQ(g->anim_id, G_SNATCHLOW) << "a rat in reach is always snatched";
    ASSERT_LT(FramesUntil([&] { return rat->monsterinfo.aiflags & AIF_HELD; }, 10), 10) << "never caught";
    EXPECT_TRUE(rat->entity_flags & FL_FLY);
    EXPECT_EQ(rat->movetype, PHYSICSTYPE_STEP) << "its physics stay its own";
    EXPECT_GE(rat->count, 1);
    EXPECT_LE(rat->count, 5);
    ASSERT_LT(FramesUntil([&] { return g->anim_id == G_SNATCH; }, 10), 10);
    ASSERT_LT(FramesUntil([&] { return rat->velocity[2] > 400; }, 40), 40) << "never tossed";
    EXPECT_FALSE(rat->entity_flags & FL_FLY);
    ASSERT_LT(FramesUntil([&] { return !rat->in_use; }, 60), 60) << "never gored";
    EXPECT_GT(Played(g, "monsters/gorgon/meleemiss2.wav"), 0) << "the gore";
    EXPECT_LT(FramesUntil([&] { return Eating(g->anim_id); }, 40), 40) << "then it eats";
    EXPECT_EQ(g->enemy, nullptr);
    EXPECT_EQ(g->monsterinfo.misc_entity, nullptr);
}

// Its death, the victim's death or a game loaded in the middle of the hold
// all let the victim go.
TEST_F(GorgonTest, AVictimIsLetGoWhateverEndsTheHold)
{
    StartKindsLevel();
    const std::string saved = (data / "held.sav").string();
    for (const char *ending : {"the gorgon dies", "it is hurt", "the victim dies", "a game is loaded"}) {
        SCOPED_TRACE(ending);
        edict_s     *g = Gorgon();
        const vec3_t rat_at = {90, 0, 8};
        edict_s     *rat = Kind("monster_rat", rat_at, 180);
        ASSERT_NE(rat, nullptr);
        Frames(1);
        Face(g, rat);
        SetAnim(g, G_SNATCHLOW);
        ASSERT_LT(FramesUntil([&] { return g->monsterinfo.misc_entity == rat; }, 10), 10);
        if (!strcmp(ending, "the gorgon dies")) {
            g->health = 0;
            QPostMessage(g, GMSG_DEATH, PRI_DIRECTIVE, nullptr);
            Frames(1);
        } else if (!strcmp(ending, "it is hurt")) {
            SetAnim(g, G_PAIN1);
            Frames(2);
        } else if (!strcmp(ending, "the victim dies")) {
            rat->health = 0;
            Frames(2);
        } else {
            ASSERT_TRUE(ge->WriteLevel(saved.c_str()));
            ASSERT_TRUE(ge->ReadLevel(saved.c_str()));
            g = Named("monster_gorgon");
            rat = Named("monster_rat");
            ASSERT_NE(g, nullptr);
            ASSERT_NE(rat, nullptr);
        }
        EXPECT_EQ(g->monsterinfo.misc_entity, nullptr);
        EXPECT_FALSE(rat->monsterinfo.aiflags & AIF_HELD);
        EXPECT_FALSE(rat->entity_flags & FL_FLY);
        G_FreeEdict(g);
        G_FreeEdict(rat);
        Frames(1);
    }
}

// ---------------------------------------------------------------------------
// Slips and evasion

// A small gorgon running past an enemy on its right slips now and then; one
// with its enemy on its left, or a big one, never does.
TEST_F(GorgonTest, ASmallGorgonSlipsOnASharpTurnAndABigOneNever)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        unsigned    flags;
        float       enemy_y;  // right is -y when facing +x
        bool        slips;
    } rows[] = {{"small, enemy on its right", 0x10000, -200, true},
                {"small, enemy on its left", 0x10000, 200, false},
                {"big, enemy on its right", 0, -200, false}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        int slipped = 0;
        for (int i = 0; i < 60; i++) {
            edict_s *g = Gorgon(-200, 0, 0, r.flags);
            edict_s *p = Target(0, r.enemy_y);
            Face(g, p);
            g->monsterinfo.misc_timer = 0;
            g->monsterinfo.currframeindex = 0;
            SetAnim(g, G_RUN3);
            Frames(1);
            slipped += g->anim_id == G_SLIP;
            G_FreeEdict(g);
            Frames(1);
        }
        if (r.slips)
            EXPECT_GT(slipped, 0);
        else
            EXPECT_EQ(slipped, 0);
    }
}

// The hit location sets the chances: a shot at the front of the torso makes
// it hop back far more often than forward, one at its back the other way;
// a shot that arrives too soon is not dodged at all.
TEST_F(GorgonTest, ItEvadesAShotByTheTableOfWhereItWouldStrike)
{
    StartKindsLevel();
    edict_s *g = Gorgon();
    struct row_s {
        const char *what;
        int         location;
        float       when;
        int         more, fewer;  // the move taken far more often than the other
    } rows[] = {{"front of the torso", 2, 1, G_MELEE9, G_MELEE8}, {"back of the torso", 3, 1, G_MELEE8, G_MELEE9}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        std::map<int, int> taken;
        for (int i = 0; i < 200; i++) {
            SetAnim(g, G_STAND1);
            QPostMessage(g, GMSG_EVADE, PRI_DIRECTIVE, "eif", nullptr, r.location, r.when);
            ProcessMessages(g);
            taken[g->anim_id]++;
        }
        EXPECT_GT(taken[r.more], 120) << "about four in five";
        EXPECT_LT(taken[r.fewer], 10);
    }
    for (int i = 0; i < 50; i++) {
        SetAnim(g, G_STAND1);
        QPostMessage(g, GMSG_EVADE, PRI_DIRECTIVE, "eif", nullptr, 9, 0.2f);
        ProcessMessages(g);
        EXPECT_EQ(g->anim_id, G_STAND1) << "too late to dodge";
    }
}

// ---------------------------------------------------------------------------
// Water

class GorgonPoolTest : public GorgonTest {
protected:
    // A pool 104 deep over x -512..0, its bank a platform 96 high from x 0.
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({0, -512, 0}, {512, 512, 96}, "demo/floor") +
               forge::BoxBrush({-512, -512, 0}, {0, 512, 104}, "demo/water", CONTENTS_WATER);
    }
};

// In the water it floats without gravity and splashes once going in and once
// coming out; it swims at a foe in the water, and leaps out at one on the
// bank.
TEST_F(GorgonPoolTest, ItSwimsInThePoolAndLeapsOutAtAnEnemyOnTheBank)
{
    StartKindsLevel();
    const vec3_t at = {-200, 0, 40};
    edict_s     *g = Kind("monster_gorgon", at, 0);
    ASSERT_NE(g, nullptr);
    ASSERT_LT(FramesUntil([&] { return g->wait == 1; }, 10), 10) << "never noticed the water";
    EXPECT_EQ(g->gravity_scale, 0);
    EXPECT_EQ(g->server_flags & (SVF_NO_IMPACT_DAMAGE | SVF_NO_IMPACT), SVF_NO_IMPACT_DAMAGE | SVF_NO_IMPACT);

    edict_s *p = Target(150, 0, 120);
    Face(g, p);
    g->monsterinfo.ai_mood = MOOD_PURSUE;
    g->monsterinfo.jump_time = 0;
    g->monsterinfo.attack_finished = 0;
    SetAnim(g, G_SWIM);
    ASSERT_LT(FramesUntil([&] { return g->anim_id == G_OUT_WATER; }, 80), 80) << "never leapt out";
    ASSERT_LT(FramesUntil([&] { return g->wait == 0; }, 40), 40) << "never left the water";
    EXPECT_EQ(g->gravity_scale, 1);
    EXPECT_GT(g->entstate.origin[2], 90) << "up on the bank or over it";
}

}  // namespace
