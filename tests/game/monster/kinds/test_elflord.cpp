// The elf lord on a forged room through the real server: its spawn at
// twice its size, the rise while its meter fills, its hover over its enemy,
// the fan of three bolts, the beam, the creature's sphere (growing,
// released, bursting, and released when its caster is gone or a game is
// loaded mid-charge), the glides between path corners and the retreat to
// the last one, and its death.
#include "game/monster/kinds_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using nvtest::KindsTest;

enum {
    EL_IDLE = 0,
    EL_RUN = 1,
    EL_SOA_BEGIN = 7,
    EL_SOA_END = 9,
    EL_LS = 10,
    EL_ATTACK = 15,
    EL_MOVE = 16,
    EL_WAIT = 17,
    EL_COME_TO_LIFE = 18,
};

class ElfLordTest : public KindsTest {
protected:
    edict_s *ElfLord(float x = 0, float y = 0, float z = 160)
    {
        const vec3_t at = {x, y, z};
        edict_s     *e = Kind("monster_elflord", at, 180);
        EXPECT_NE(e, nullptr);
        Frames(2);
        return e;
    }

    edict_s *Enemy(float x, float y)
    {
        const vec3_t at = {x, y, 24};
        edict_s     *p = Player(at);
        p->health = p->health_max = 100000;
        return p;
    }

    // Awake with a full meter, fighting `enemy`.
    static void Awake(edict_s *e, edict_s *enemy)
    {
        e->enemy = enemy;
        e->monsterinfo.awake = 1;
        e->count = e->health_max;
        ClearMessageQueue(e);
    }

    std::vector<edict_s *> All(const char *classname)
    {
        std::vector<edict_s *> out;
        for (int i = 1; i < globals.entity_count; i++)
            if (g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, classname))
                out.push_back(&g_edicts[i]);
        return out;
    }

    edict_s *Corner(const char *name, float x, float y, float z)
    {
        edict_s *c = G_Spawn();
        c->classname = const_cast<char *>("path_corner");
        c->targetname = const_cast<char *>(name);
        VectorSet(c->entstate.origin, x, y, z);
        ED_CallSpawn(c);
        return c;
    }

    // One attack choice, as the end of a move runs it.
    void Choose(edict_s *e)
    {
        SetAnim(e, EL_IDLE);
        SetAnim(e, EL_SOA_END);
        Frames(2);
    }
};

TEST_F(ElfLordTest, SpawnsAFlierDrawnAtTwiceItsModelsSize)
{
    StartKindsLevel();
    edict_s *e = ElfLord();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->class_id, CID_ELFLORD);
    EXPECT_EQ(e->health, MonsterHealth(2250));
    EXPECT_EQ(e->health_max, e->health);
    EXPECT_FLOAT_EQ(e->entstate.scale, 2);
    EXPECT_TRUE(VectorCompare(e->box_min, std::array<float, 3>{-48, -48, -128}.data()));
    EXPECT_TRUE(VectorCompare(e->box_max, std::array<float, 3>{48, 48, 32}.data()));
    EXPECT_FLOAT_EQ(e->entstate.origin[2], 160 + 64) << "its box bottom stays where the map put it";
    EXPECT_TRUE(e->entity_flags & FL_FLY);
    EXPECT_FLOAT_EQ(e->gravity_scale, 0);
    EXPECT_EQ(e->solid, SOLID_BBOX);
    EXPECT_EQ(e->count, 1) << "its meter starts empty";
}

// Until its meter is full every attack choice stops it and starts the rise
// again; the rise lifts it 3.2 units a frame and fills the meter in twenty.
TEST_F(ElfLordTest, WakesWithASlowRiseWhileItsMeterFills)
{
    StartKindsLevel();
    edict_s *e = ElfLord();
    edict_s *p = Enemy(-400, 0);
    e->enemy = p;
    e->monsterinfo.awake = 1;
    SetAnim(e, EL_ATTACK);
    e->velocity[0] = 100;
    e->monsterinfo.nextframeindex = 14;  // the end of the move is next
    Frames(2);
    EXPECT_EQ(Anim(e), EL_COME_TO_LIFE) << "an empty meter allows no attack";
    EXPECT_FLOAT_EQ(e->velocity[0], 0) << "and stops it";

    const float start = e->entstate.origin[2];
    int         last = e->count, rising = 0;
    for (int i = 0; i < 34 && e->count < e->health_max; i++) {
        Frames(1);
        if (e->count > last) {
            rising++;
            EXPECT_EQ(e->count - last, e->health_max / 20);
            const short *bar = game.clients[0].ps.stats + STAT_LIFEBAR;
            EXPECT_EQ(bar[4], 100) << "the bar grows full of itself";
            EXPECT_EQ(bar[0], last / 16);
        }
        last = e->count;
    }
    EXPECT_GE(e->count, e->health_max) << "full";
    EXPECT_GE(rising, 20);
    EXPECT_GT(e->entstate.origin[2], start + 40) << "it rose";
    e->health = e->health_max / 2;
    Frames(2);
    EXPECT_EQ(game.clients[0].ps.stats[STAT_LIFEBAR + 4], 50) << "then the meter follows its health";
}

// However small the health a map gives it, its meter fills by at least one
// a frame, and once full it fights instead of rising again.
TEST_F(ElfLordTest, ASmallHealthFromTheMapStillFillsItsMeter)
{
    StartKindsLevel();
    edict_s *p = Enemy(-400, 0);
    for (const int health : {1, 10, 19}) {
        SCOPED_TRACE("map health " + std::to_string(health));
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>("monster_elflord");
        VectorSet(e->entstate.origin, 0, 0, 160);
        e->entstate.angles[YAW] = e->ideal_yaw = 180;
        e->health = health;
        ED_CallSpawn(e);
        ASSERT_TRUE(e->in_use);
        Frames(2);
        ASSERT_LT(e->health_max, 20) << "a twentieth of it rounds to nothing";
        e->enemy = p;
        e->monsterinfo.awake = 1;
        SetAnim(e, EL_COME_TO_LIFE);
        int       last = e->count;
        const int n = FramesUntil(
            [&] {
                if (Anim(e) == EL_COME_TO_LIFE && e->count > last) {
                    EXPECT_EQ(e->count - last, 1) << "one a frame";
                }
                last = e->count;
                return Anim(e) != EL_COME_TO_LIFE;
            },
            40);
        EXPECT_LT(n, 40) << "still rising with its meter at " << e->count;
        EXPECT_GE(e->count, e->health_max) << "full";
        G_FreeEdict(e);
        Frames(1);
    }
}

TEST_F(ElfLordTest, HoversAHundredUnitsAboveItsEnemy)
{
    StartKindsLevel();
    edict_s *e = ElfLord(0, 0, 100);
    edict_s *p = Enemy(-300, 0);
    Awake(e, p);
    for (int i = 0; i < 120; i++) {
        SetAnim(e, EL_IDLE);
        SetAnim(e, EL_RUN);
        VectorClear(e->velocity);
        Frames(1);
    }
    const float bottom = e->entstate.origin[2] + e->box_min[2];
    EXPECT_NEAR(bottom, p->entstate.origin[2] + 100, 8);
}

TEST_F(ElfLordTest, FiresAFanOfThreeBoltsThatHurtWhatTheyStrike)
{
    StartKindsLevel();
    edict_s *e = ElfLord();
    edict_s *p = Enemy(-450, 0);
    Awake(e, p);
    SetAnim(e, EL_ATTACK);
    ASSERT_LT(FramesUntil([&] { return All("elflord_projectile").size() == 3; }, 14), 14);
    std::vector<edict_s *> bolts = All("elflord_projectile");
    std::vector<float>     yaws;
    for (edict_s *b : bolts) {
        EXPECT_EQ(b->owner, e);
        EXPECT_NEAR(VectorLength(b->velocity), 600 + 100 * skill->value, 1);
        yaws.push_back(vectoyaw(b->velocity));
    }
    std::sort(yaws.begin(), yaws.end());
    EXPECT_NEAR(yaws[1] - yaws[0], 20, 0.5f);
    EXPECT_NEAR(yaws[2] - yaws[1], 20, 0.5f);
    EXPECT_GE(Played(e, "monsters/elflord/shoot.wav"), 1);

    const int health = p->health;
    FramesUntil([&] { return p->health < health; }, 20);
    EXPECT_GE(health - p->health, 8);
    EXPECT_LE(health - p->health, 12) << "one bolt of the fan";
    Frames(20);
    EXPECT_TRUE(All("elflord_projectile").empty()) << "spent bolts go";
}

TEST_F(ElfLordTest, ItsBeamSweepsOntoItsEnemyAndBurns)
{
    StartKindsLevel();
    edict_s *e = ElfLord();
    edict_s *p = Enemy(-400, 150);
    Awake(e, p);
    e->entstate.angles[YAW] = 180;
    SetAnim(e, EL_LS);
    ASSERT_LT(FramesUntil([&] { return !All("elflord_Beam").empty(); }, 20), 20);
    EXPECT_GE(Played(e, "monsters/elflord/beam.wav"), 1);
    const int health = p->health;
    Frames(30);
    EXPECT_LT(p->health, health - 4 * 5) << "it swung onto the enemy and burned";
    Frames(6);
    Frames(2);
    EXPECT_TRUE(All("elflord_Beam").empty()) << "gone with the end of the move";
}

// The cast of the move flies at once at its smallest; one cast by the
// missile order grows while the elf lord holds it and flies bigger.
TEST_F(ElfLordTest, ItsSpheresFlyAtTheirEnemyAndBurstBySize)
{
    StartKindsLevel();
    edict_s *e = ElfLord();
    edict_s *p = Enemy(-350, 0);
    Awake(e, p);
    SetAnim(e, EL_SOA_BEGIN);
    ASSERT_LT(FramesUntil([&] { return !All("Spell_SphereOfAnnihilation").empty(); }, 16), 16);
    Frames(1);
    edict_s *small = All("Spell_SphereOfAnnihilation").front();
    EXPECT_EQ(small->dmg, 50) << "released at its smallest";
    EXPECT_EQ(small->movetype, PHYSICSTYPE_MISSILE);
    const int health = p->health;
    FramesUntil([&] { return !small->in_use; }, 30);
    EXPECT_LT(p->health, health) << "it burst on the enemy";

    QPostMessage(e, GMSG_MISSILE, PRI_DIRECTIVE, nullptr);
    Frames(1);
    std::vector<edict_s *> spheres = All("Spell_SphereOfAnnihilation");
    ASSERT_EQ(spheres.size(), 1u);
    edict_s *big = spheres.front();
    EXPECT_EQ(big->solid, SOLID_NOT) << "growing";
    ASSERT_LT(FramesUntil([&] { return big->solid == SOLID_BBOX; }, 16), 16) << "never released";
    EXPECT_GT(big->dmg, 50) << "held for the move, it grew";
}

// The elf lord is gone a frame after its death: a sphere it was still
// holding flies on its own, and a game saved mid-charge loads.
TEST_F(ElfLordTest, ASphereWhoseCasterIsGoneIsReleased)
{
    StartKindsLevel();
    edict_s *e = ElfLord();
    edict_s *p = Enemy(-350, 0);
    Awake(e, p);
    QPostMessage(e, GMSG_MISSILE, PRI_DIRECTIVE, nullptr);
    Frames(2);
    edict_s *sphere = All("Spell_SphereOfAnnihilation").front();
    ASSERT_EQ(sphere->solid, SOLID_NOT) << "growing";

    const std::string saved = (data / "charge.sav").string();
    ASSERT_TRUE(ge->WriteLevel(saved.c_str()));
    ASSERT_TRUE(ge->ReadLevel(saved.c_str()));
    e = Named("monster_elflord");
    sphere = Named("Spell_SphereOfAnnihilation");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(sphere, nullptr);
    Frames(1);
    EXPECT_EQ(sphere->solid, SOLID_NOT) << "still growing after the load";

    QPostMessage(e, GMSG_DEATH, PRI_DIRECTIVE, nullptr);
    Frames(2);
    EXPECT_FALSE(e->in_use) << "gone at once";
    EXPECT_EQ(game.clients[0].ps.stats[STAT_LIFEBAR], 0) << "its meter hidden";
    FramesUntil([&] { return sphere->solid == SOLID_BBOX; }, 3);
    ASSERT_TRUE(sphere->in_use);
    EXPECT_EQ(sphere->solid, SOLID_BBOX) << "released";
    EXPECT_EQ(sphere->owner, nullptr) << "it holds nothing of the gone caster";
    FramesUntil([&] { return !sphere->in_use; }, 60);
    EXPECT_FALSE(sphere->in_use);
}

TEST_F(ElfLordTest, GlidesToPathCornersFartherThanItsOwnSpot)
{
    StartKindsLevel();
    edict_s *e = ElfLord();
    edict_s *p = Enemy(-400, 0);
    Awake(e, p);
    const vec3_t here = {e->entstate.origin[0], e->entstate.origin[1], 0};
    Corner("elflord", here[0] + 40, here[1], 200);  // too near to be a goal
    edict_s *far = Corner("elflord", here[0], here[1] + 400, 200);
    int      glides = 0;
    for (int i = 0; i < 200 && glides < 3; i++) {
        VectorSet(e->entstate.origin, here[0], here[1], e->entstate.origin[2]);
        VectorClear(e->velocity);
        gi.linkentity(e);
        Choose(e);
        if (Anim(e) != EL_MOVE || (!e->velocity[0] && !e->velocity[1]))
            continue;
        glides++;
        EXPECT_NEAR(vectoyaw(e->velocity), 90, 1) << "toward the far corner only";
    }
    EXPECT_GT(glides, 0);
    ClearMessageQueue(e);
    SetAnim(e, EL_IDLE);
    SetAnim(e, EL_MOVE);
    const float from = e->entstate.origin[1];
    VectorSet(e->velocity, 0, 2 * (far->entstate.origin[1] - from), 0);
    Frames(23);
    EXPECT_NEAR(e->entstate.origin[1] - from, 0.8f * (far->entstate.origin[1] - from), 20)
        << "slowing as it goes, it comes to rest most of the way there";
}

TEST_F(ElfLordTest, BelowAThirdOfItsHealthItRetreatsOnceToItsFinalCorner)
{
    StartKindsLevel();
    edict_s *e = ElfLord();
    edict_s *p = Enemy(-400, 0);
    Awake(e, p);
    edict_s *last = Corner("elflord_final", e->entstate.origin[0] + 300, e->entstate.origin[1], 200);
    e->health = e->health_max / 4;
    Choose(e);
    EXPECT_EQ(Anim(e), EL_MOVE);
    EXPECT_EQ(e->dmg, 1);
    EXPECT_GT(e->velocity[0], 0);
    EXPECT_NEAR(e->velocity[1], 0, 1);
    const float from = e->entstate.origin[0];
    Frames(23);
    EXPECT_NEAR(e->entstate.origin[0] - from, 0.8f * (last->entstate.origin[0] - from), 20);

    // Once there it only fights, in a cooperative game with bolts and
    // spheres (the beam is the lone player's); a draw for nothing leaves the
    // move it plays.
    int attacks = 0;
    for (int i = 0; i < 40; i++) {
        Choose(e);
        EXPECT_NE(Anim(e), EL_MOVE) << "no second glide";
        EXPECT_NE(Anim(e), EL_LS);
        attacks += Anim(e) == EL_ATTACK || Anim(e) == EL_SOA_BEGIN;
        ClearMessageQueue(e);
    }
    EXPECT_GT(attacks, 20);
}

}  // namespace
