// The seraph overlord and the seraph guard on a forged room with one wall
// through the real server: the overlord driving a resting ogle back to work
// by walking up to it or by scolding it from where it stands, and its fall
// when its own ogle kills it; the guard's swings, poke and bolt with their
// damage, the golem that wakes only when used, the weapon and arm lost with
// the attacks they carry, and both deaths by how far the health fell.
#include "game/monster/kinds_fixture.h"

#include <string>

namespace {

enum {
    SO_POINT1 = 12,
    SO_GET2WORK = 18,
    SO_GET2WORK2 = 19,
    SO_DEATH1 = 23,
};
enum {
    SG_RUNMELEE = 3,
    SG_MELEE = 6,
    SG_MELEE2 = 7,
    SG_MELEE3 = 8,
    SG_DEATH1 = 9,
    SG_DEATH2_GO = 10,
    SG_BACKUP = 13,
    SG_MISSILE = 14,
};
enum { OGLE_REST4 = 20 };
constexpr int NODE_WEAPON = 14, NODE_ARM_RIGHT = 6, NODE_HEAD = 3;

bool Shown(const edict_s *e, int node) { return !(e->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN); }

// A wall from (100, -120) to (116, 120) splits the room's middle.
class SeraphTest : public nvtest::KindsTest {
protected:
    std::string WorldBrushes() const override { return forge::BoxBrush({100, -120, 0}, {116, 120, 384}); }

    edict_s *Named(const char *classname, const vec3_t at, float yaw, const char *targetname, const char *target,
                   unsigned flags = 0)
    {
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>(classname);
        e->targetname = const_cast<char *>(targetname);
        e->target = const_cast<char *>(target);
        VectorCopy(at, e->entstate.origin);
        e->entstate.angles[YAW] = e->ideal_yaw = yaw;
        e->spawnflags = flags;
        ED_CallSpawn(e);
        return e->in_use ? e : nullptr;
    }

    // An ogle of the gang sitting at rest until it is driven back.
    edict_s *Idler(const vec3_t at)
    {
        edict_s *o = Named("monster_ogle", at, 0, nullptr, "gang", 0x4);
        o->monsterinfo.attack_finished = level.time + 1000;
        return o;
    }
    static void SitDown(edict_s *o)
    {
        SetAnim(o, OGLE_REST4);
        o->monsterinfo.ai_mood = MOOD_REST;
    }
};

// Within reach the overlord walks up to the idler, yells, slaps or whips it
// and walks back; the ogle goes back to work and is no longer seen to.
TEST_F(SeraphTest, TheOverlordWalksUpToAnIdlerAndDrivesItBackToWork)
{
    StartKindsLevel();
    const vec3_t lord_at = {-300, 0, 40}, ogle_at = {-300, 300, 32};
    edict_s     *lord = Named("monster_seraph_overlord", lord_at, 90, "gang", nullptr);
    edict_s     *ogle = Idler(ogle_at);
    ASSERT_NE(lord, nullptr);
    Frames(3);
    ASSERT_EQ(M_OgleOverseer(ogle), lord);
    SitDown(ogle);
    bool      disciplining = false, seen_to = false;
    const int n = FramesUntil(
        [&] {
            disciplining |= lord->anim_id == SO_GET2WORK || lord->anim_id == SO_GET2WORK2;
            seen_to |= M_OgleDisciplined(ogle) != 0;
            return disciplining && ogle->monsterinfo.ai_mood != MOOD_REST;
        },
        400);
    ASSERT_LT(n, 400) << "never driven back";
    EXPECT_TRUE(seen_to);
    EXPECT_NE(ogle->anim_id, OGLE_REST4) << "it flinches and goes back to work";
    EXPECT_GT(Played(lord, "monsters/seraph/overlord/"), 0);
    FramesUntil([&] { return lord->anim_id != SO_GET2WORK && lord->anim_id != SO_GET2WORK2; }, 100);
    EXPECT_EQ(M_OgleDisciplined(ogle), 0);
    EXPECT_EQ(lord->enemy, nullptr);
    EXPECT_EQ(ogle->enemy, nullptr);
}

// Behind the wall the idler cannot be walked to: the overlord points and
// scolds the whole gang back to work from where it stands.
TEST_F(SeraphTest, TheOverlordScoldsAnIdlerItCannotReachFromWhereItStands)
{
    StartKindsLevel();
    const vec3_t lord_at = {0, 0, 40}, ogle_at = {250, 0, 32};
    edict_s     *lord = Named("monster_seraph_overlord", lord_at, 0, "gang", nullptr);
    edict_s     *ogle = Idler(ogle_at);
    Frames(3);
    SitDown(ogle);
    bool      pointed = false;
    const int n = FramesUntil(
        [&] {
            pointed |= lord->anim_id == SO_POINT1;
            return ogle->monsterinfo.ai_mood != MOOD_REST;
        },
        400);
    ASSERT_LT(n, 400);
    EXPECT_TRUE(pointed);
    EXPECT_EQ(M_OgleDisciplined(ogle), 0) << "nobody walked up to it";
    EXPECT_LT(lord->entstate.origin[0], 20) << "it stayed where it stood";
    EXPECT_EQ(Played(lord, "monsters/seraph/overlord/scold3.wav"), 1);
}

// The idler of another gang is not this overlord's to drive.
TEST_F(SeraphTest, AnOverlordLeavesAnotherGangsIdlerAlone)
{
    StartKindsLevel();
    const vec3_t lord_at = {-300, 0, 40}, other_at = {-300, 400, 40}, ogle_at = {-300, 200, 32};
    Named("monster_seraph_overlord", lord_at, 90, "gang", nullptr);
    edict_s *other = Named("monster_seraph_overlord", other_at, 90, "other", nullptr);
    edict_s *ogle = Named("monster_ogle", ogle_at, 0, nullptr, "other", 0x4);
    ogle->monsterinfo.attack_finished = level.time + 1000;
    other->think = nullptr;  // its own overlord looks away
    other->msgHandler = nullptr;
    Frames(3);
    SitDown(ogle);
    Frames(120);
    EXPECT_EQ(ogle->monsterinfo.ai_mood, MOOD_REST);
    EXPECT_EQ(M_OgleDisciplined(ogle), 0);
}

// Killed by its own ogle it sinks in place, a body no blow can hurt.
TEST_F(SeraphTest, AnOverlordKilledByItsOgleCollapsesWhereItStands)
{
    StartKindsLevel();
    const vec3_t lord_at = {-300, 0, 40}, ogle_at = {-300, 100, 32};
    edict_s     *lord = Named("monster_seraph_overlord", lord_at, 90, "gang", nullptr);
    edict_s     *ogle = Idler(ogle_at);
    Frames(3);
    Hurt(lord, lord->health + 30, DMGF_NO_KNOCKBACK, ogle);
    EXPECT_EQ(lord->anim_id, SO_DEATH1);
    EXPECT_EQ(lord->health, 1);
    EXPECT_FALSE(lord->takedamage);
    EXPECT_GT(Played(lord, "monsters/seraph/"), 0);
}

// The guard's blows by move at skill 1: the swings for a third of twice
// their base, give or take 15 in the hundred; the poke for 10.
TEST_F(SeraphTest, AGuardsSwingsAndPokeDealTheirDamage)
{
    StartKindsLevel({"+set", "skill", "1"});
    struct row_s {
        const char *what;
        int         anim;
        float       distance;
        int         low, high;
    } rows[] = {
        {"swing", SG_MELEE, 70, 8, 11},
        {"heavy swing", SG_MELEE2, 70, 17, 23},
        {"sweep", SG_MELEE3, 70, 8, 11},
        {"poke", SG_MISSILE, 56, 10, 10},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {-300, 0, 40}, p_at = {-300 + r.distance, 0, 24};
        edict_s     *g = Named("monster_seraph_guard", at, 0, nullptr, nullptr);
        ASSERT_NE(g, nullptr);
        edict_s *p = Player(p_at);
        p->health = 100;
        Frames(2);
        g->msgHandler = nullptr;  // deaf to its own decisions: the move alone plays
        g->enemy = p;
        SetAnim(g, r.anim);
        const int n = FramesUntil([&] { return p->health < 100; }, 12);
        ASSERT_LT(n, 12) << "no blow landed";
        EXPECT_GE(100 - p->health, r.low);
        EXPECT_LE(100 - p->health, r.high);
        G_FreeEdict(g);
        Frames(1);
    }
}

// From afar the guard casts its bolt: it flies on past its one think and
// stops only in what it strikes, for 10 to 14.
TEST_F(SeraphTest, AGuardsBoltFliesUntilItStrikesAndHurts)
{
    StartKindsLevel({"+set", "skill", "1"});
    const vec3_t at = {-450, 300, 40}, p_at = {450, 300, 24};
    edict_s     *g = Named("monster_seraph_guard", at, 0, nullptr, nullptr);
    edict_s     *p = Player(p_at);
    Frames(2);
    g->msgHandler = nullptr;
    g->enemy = p;
    SetAnim(g, SG_MISSILE);
    edict_s *bolt = nullptr;
    FramesUntil([&] { return (bolt = G_Find(nullptr, FOFS(classname), "M_Beam")) != nullptr; }, 12);
    ASSERT_NE(bolt, nullptr);
    EXPECT_GT(Played(g, "monsters/seraph/guard/spell.wav"), 0);
    Frames(13);  // past its think, not yet there
    EXPECT_TRUE(bolt->in_use);
    EXPECT_EQ(bolt->think, nullptr);
    EXPECT_EQ(p->health, 100);
    ASSERT_LT(FramesUntil([&] { return p->health < 100; }, 20), 20);
    EXPECT_GE(100 - p->health, 10);
    EXPECT_LE(100 - p->health, 14);
    Frames(2);
    EXPECT_FALSE(bolt->in_use && bolt->classname && std::string(bolt->classname) == "M_Beam");
}

// A golem answers nothing and moves not until it is used; then it fights
// whoever woke it.
TEST_F(SeraphTest, AGolemWakesOnlyWhenUsed)
{
    StartKindsLevel();
    const vec3_t at = {-300, 0, 40}, p_at = {-150, 0, 24};
    edict_s     *golem = Named("monster_seraph_guard", at, 0, "golem", nullptr, 4);
    ASSERT_NE(golem, nullptr);
    edict_s *p = Player(p_at);
    EXPECT_EQ(golem->health, MonsterHealth(600));
    EXPECT_FLOAT_EQ(golem->entstate.scale, 2.5f);
    EXPECT_EQ(golem->mass, 10000);
    EXPECT_EQ(golem->msgHandler, nullptr);
    QPostMessage(golem, GMSG_RUN, PRI_DIRECTIVE, nullptr);
    Frames(30);
    EXPECT_EQ(golem->entstate.frame, 96);
    EXPECT_EQ(golem->enemy, nullptr);
    EXPECT_FALSE(golem->server_flags & SVF_MONSTER);
    EXPECT_FALSE(golem->takedamage);
    EXPECT_FLOAT_EQ(golem->box_min[2], -34 * 2.5f) << "its box fits the figure, feet on the floor";
    const float feet = golem->entstate.origin[2] + golem->box_min[2];

    ASSERT_NE(golem->use, nullptr);
    golem->use(golem, p, p);
    Frames(1);
    EXPECT_FLOAT_EQ(golem->box_min[2], -34 * 2.5f) << "scaled once, not twice";
    EXPECT_NEAR(golem->entstate.origin[2] + golem->box_min[2], feet, 1);
    EXPECT_EQ(golem->enemy, p);
    EXPECT_TRUE(golem->server_flags & SVF_MONSTER);
    EXPECT_TRUE(golem->monsterinfo.ai_mood_flags & MOODF_PREDICT);
    EXPECT_FLOAT_EQ(golem->monsterinfo.melee_range, 100 * 2.5f);
    const float start = M_DistanceToTarget(golem, p);
    Frames(20);
    EXPECT_TRUE(golem->entstate.frame != 96 || M_DistanceToTarget(golem, p) < start);
}

// Without its weapon it pokes where it would swing; with the right arm gone
// too it can fight no more: a coward that backs away, its swings harmless.
TEST_F(SeraphTest, AGuardThatLosesItsWeaponAndArmStopsItsMeleeAndBacksAway)
{
    StartKindsLevel();
    const vec3_t at = {-300, 0, 40}, p_at = {-230, 0, 24};
    edict_s     *g = Named("monster_seraph_guard", at, 0, nullptr, nullptr);
    edict_s     *p = Player(p_at);
    Frames(2);
    g->enemy = p;
    g->entstate.mesh_nodes[NODE_WEAPON].flags |= MESH_NODE_HIDDEN;
    ProcessMessages(g);
    SetAnim(g, 0);
    QPostMessage(g, GMSG_MELEE, PRI_DIRECTIVE, nullptr);
    ProcessMessages(g);
    EXPECT_EQ(g->anim_id, SG_MISSILE) << "no weapon: the poke";
    EXPECT_FALSE(g->monsterinfo.aiflags & AIF_NOMELEE) << "the weapon alone stops nothing else";

    // A non-melee blow only marks the arm; a melee one takes it off.
    g->monsterinfo.dismember(g, 400, hl_ArmLowerRight);
    EXPECT_TRUE(Shown(g, NODE_ARM_RIGHT));
    g->monsterinfo.dismember(g, 400, hl_ArmLowerRight | hl_MeleeHit);
    EXPECT_FALSE(Shown(g, NODE_ARM_RIGHT));
    const unsigned flags = g->monsterinfo.aiflags;
    EXPECT_TRUE(flags & AIF_NOMELEE);
    EXPECT_TRUE(flags & AIF_NOMISSILE);
    EXPECT_TRUE(flags & AIF_COWARD);
    EXPECT_EQ(g->anim_id, SG_BACKUP);

    g->msgHandler = nullptr;
    SetAnim(g, SG_MELEE2);
    Frames(8);
    EXPECT_EQ(p->health, 100) << "no swing without the arm";
}

// A severed head is the guard's end even with health to spare.
TEST_F(SeraphTest, AGuardLosesItsHeadOnlyToAMeleeBlowAndDiesOfIt)
{
    StartKindsLevel();
    const vec3_t at = {-300, 0, 40};
    edict_s     *g = Named("monster_seraph_guard", at, 0, nullptr, nullptr);
    Frames(2);
    g->monsterinfo.dismember(g, 5000, hl_Head);
    EXPECT_TRUE(Shown(g, NODE_HEAD));
    EXPECT_TRUE(g->entstate.mesh_nodes[NODE_HEAD].flags & MESH_NODE_OWN_SKIN);
    g->monsterinfo.dismember(g, 5000, hl_Head | hl_MeleeHit);
    ProcessMessages(g);
    EXPECT_FALSE(Shown(g, NODE_HEAD));
    EXPECT_FALSE(Shown(g, NODE_WEAPON)) << "it drops its weapon";
    EXPECT_LE(g->health, 0);
}

// It falls where it stands, is hurled back by a heavy blow, and even at
// exactly -80 is hurled rather than burst; below that it bursts.
TEST_F(SeraphTest, AGuardDiesInPlaceOrHurledByHowFarItsHealthFell)
{
    StartKindsLevel();
    struct row_s {
        int  below;  // health after the blow
        int  anim;   // -1: bursts
        bool weapon;
    } rows[] = {{-5, SG_DEATH1, true}, {-50, SG_DEATH2_GO, false}, {-80, SG_DEATH2_GO, false}, {-81, -1, true}};
    float y = -300;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.below);
        const vec3_t at = {-300, y += 150, 40};
        edict_s     *g = Named("monster_seraph_guard", at, 0, nullptr, nullptr);
        Frames(2);
        Hurt(g, g->health - r.below);
        EXPECT_EQ(g->health, r.below);
        if (r.anim < 0) {
            EXPECT_EQ(g->think, BecomeDebris);
            continue;
        }
        EXPECT_EQ(g->anim_id, r.anim);
        EXPECT_NE(g->think, BecomeDebris);
        EXPECT_EQ(Shown(g, NODE_WEAPON), r.weapon);
        if (r.anim == SG_DEATH2_GO) {
            EXPECT_GE(g->velocity[2], 150);
            EXPECT_LE(g->velocity[2], 200);
        }
        EXPECT_GT(Played(g, "monsters/seraph/"), 0);
    }
    Frames(40);
    for (edict_s *e = g_edicts; e < g_edicts + globals.entity_count; e++)
        if (e->in_use && e->class_id == CID_SERAPH_GUARD) {
            EXPECT_EQ(e->dead_state, 2) << "every body at rest, none burst but the last";
        }
}

}  // namespace
