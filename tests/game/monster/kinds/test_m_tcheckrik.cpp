// The tcheckrik and their mother on a forged room through the real server,
// with a test client: both builds' spawns; the male's spears straight, in a
// fan and homing, and their damage by skill; the female's bolts plain and
// powered and her globe, which charges in front of her, never hurts and
// goes when she is hurt; bolts and spears turned back by a reflecting
// client, a spear at most eight times; the parts a blow takes and the
// attacks that go with them; the mother's flinch and burst.
#include "game/monster/kinds/m_tcheckrik_local.h"
#include "game/monster/kinds_fixture.h"
#include "qcommon/fx_ids.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <map>
#include <vector>

using namespace tcheckrik;

namespace {

// Classnames carried by the three kinds of shot. The tests get no pointer back from a cast, so
// they find each shot by handing one of these to All.
constexpr const char *SPEAR = "Spell_SpearProj";
constexpr const char *BOLT = "Spell_InsectStaff";
constexpr const char *GLOBE = "Spell_GlobeOfOuchiness";

// The insect effects sent, by sub-type, and the monster effects by sub-type.
std::map<int, int> i_effects, m_effects;
// Takes the place of gi.CreateEffect while a test records. It counts by sub-type and sends nothing
// on, so a test reads a cast's effects from the two maps. The sub-type comes first among the
// variable arguments; a byte passed that way is promoted, which is why it is read as an int.
int                RecordEffect(edict_s *, int type, int, const vec3_t, const char *format, ...)
{
    // The format must be exactly "bv" before an argument is read, since va_arg on a call with
    // other arguments, or none, is undefined. Insect or monster effects sent with another format
    // therefore go uncounted.
    if ((type != FX_I_EFFECTS && type != FX_M_EFFECTS) || !format || strcmp(format, "bv"))
        return 0;
    va_list ap;
    va_start(ap, format);
    (type == FX_I_EFFECTS ? i_effects : m_effects)[va_arg(ap, int)]++;
    va_end(ap);
    return 0;
}

// Fixture for the tests below. Begin starts a level, spawns one insect, puts a client ahead of it
// as its enemy and then starts recording effects. The test casts a spell or posts a message
// directly, finds the resulting shots with All, and either runs frames or calls Touch to strike
// with them. Tests that need another layout call StartKindsLevel themselves and fill in the same
// members.
class TcheckrikTest : public nvtest::KindsTest {
protected:
    edict_s                  *insect = nullptr;
    edict_s                  *player = nullptr;
    // Null until the first Record, which is how TearDown knows whether there is a hook to put
    // back.
    decltype(gi.CreateEffect) saved_effect = nullptr;

    void TearDown() override
    {
        // Put back before the base class tears down, so the recorder is no longer hooked in while
        // that runs.
        if (saved_effect)
            gi.CreateEffect = saved_effect;
        nvtest::KindsTest::TearDown();
    }

    void Record()
    {
        // Begin may run many times in one test. Saving only the first time keeps RecordEffect
        // itself from being stored as the function to restore.
        if (!saved_effect)
            saved_effect = gi.CreateEffect;
        gi.CreateEffect = RecordEffect;
        i_effects.clear();
        m_effects.clear();
    }

    // An insect of `classname` at the origin facing +x, a client ahead.
    void Begin(const char *classname, unsigned spawnflags = 0, float player_x = 300)
    {
        StartKindsLevel();
        const vec3_t at = {0, 0, 40}, there = {player_x, 0, 40};
        insect = Kind(classname, at, 0, spawnflags);
        ASSERT_NE(insect, nullptr);
        Frames(2);
        player = Player(there);
        // Set by hand so that a cast has a target at once, without waiting for the insect to
        // notice the client.
        insect->enemy = player;
        // Recording starts last and clears both maps, so effects sent during the spawn and the two
        // settling frames are not in the counts.
        Record();
    }

    // Finds live entities by classname. One whose think is already G_FreeEdict is only waiting to
    // be freed and counts as gone, so a test can check right after a touch that a shot has ended
    // without running another frame.
    static std::vector<edict_s *> All(const char *classname)
    {
        std::vector<edict_s *> out;
        // FOFS takes the name of the field, which here happens to be the parameter's name too; the
        // last argument is the string searched for. Each search goes on from the entity found
        // before.
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), classname));)
            if (e->in_use && e->think != G_FreeEdict)
                out.push_back(e);
        return out;
    }

    static float Speed(const edict_s *e) { return VectorLength(e->velocity); }

    // The angle between a shot's flight and the line to `target`, degrees.
    static float OffLine(const edict_s *shot, const edict_s *target)
    {
        vec3_t v, to;
        VectorNormalize2(shot->velocity, v);
        VectorSubtract(target->entstate.origin, shot->entstate.origin, to);
        VectorNormalize(to);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the cap. The factor turns radians into degrees: a shot flying along (1, 0, 0) at a
        // target in direction (0.6, 0.8, 0) gives a dot product of 0.6, about 53 degrees.
        return std::acos(std::fmin(1.0f, DotProduct(v, to))) * 57.29578f;
    }

    // Counted from the running level's time, so it has to come after Begin, which also makes the
    // client.
    void Reflecting(edict_s *who) { who->client->playerinfo.reflect_end = level.time + 10; }

    // Runs the shot's own touch callback without flying it there, so a hit does not depend on
    // frames or aim. The normal faces back along +x flight, and no surface is passed.
    static void Touch(edict_s *shot, edict_s *other)
    {
        plane_s plane{};
        VectorSet(plane.normal, -1, 0, 0);
        shot->touch(shot, other, &plane, nullptr);
    }
};

TEST_F(TcheckrikTest, BothBuildsSpawnWithTheirOwnBodiesRangesAndRefs)
{
    struct Case {
        const char *name;
        unsigned    flags;
        int         mass, eye, skin;
        int         hidden[7];  // -1 ends
        float       melee_range;
        bool        no_melee;
    } cases[] = {
        {"monster_tcheckrik_male", 0, 300, 25, 0, {5, 8, 10, 11, 13, 14, -1}, 48, false},
        {"monster_tcheckrik_male", TSF_SPECIAL, 300, 25, 2, {5, 8, 10, 11, 13, 14, -1}, 48, false},
        {"monster_tcheckrik_male", TSF_HUNTER | TSF_SPECIAL, 300, 25, 2, {5, 8, 9, 10, 11, 13, 14}, 48, false},
        {"monster_tcheckrik_female", 0, 250, 12, 0, {3, 4, 6, 7, 9, 12, -1}, -72, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " flags " + std::to_string(c.flags));
        StartKindsLevel();
        // Called before the spawn, unlike in Begin, because the request for reference points is
        // sent while the insect spawns or in its first two frames.
        Record();
        const vec3_t at = {0, 0, 40};
        edict_s     *e = Kind(c.name, at, 0, c.flags);
        ASSERT_NE(e, nullptr);
        Frames(2);
        EXPECT_EQ(e->class_id, CID_TCHECKRIK);
        EXPECT_EQ(e->mass, c.mass);
        EXPECT_EQ(e->eye_height, c.eye);
        EXPECT_EQ(int(e->entstate.skinnum), c.skin);
        EXPECT_EQ(e->health, 200);
        EXPECT_EQ(e->materialtype, MAT_INSECT);
        // Counting hidden nodes over all 16 and comparing with the listed ones makes the list
        // exact: a plain male lists six, so a seventh hidden node fails even though each listed
        // one passes. Each row fills all seven entries; a shorter row would be padded with zeroes,
        // which would count as node 0.
        int hidden = 0;
        for (int n = 0; n < 16; n++)
            hidden += !M_NodeShown(e, n);
        int listed = 0;
        for (int n : c.hidden)
            if (n >= 0) {
                listed++;
                EXPECT_FALSE(M_NodeShown(e, n)) << "node " << n;
            }
        EXPECT_EQ(hidden, listed);
        EXPECT_EQ(e->monsterinfo.melee_range, c.melee_range);
        EXPECT_EQ(bool(e->monsterinfo.aiflags & AIF_NOMELEE), c.no_melee);
        EXPECT_EQ(i_effects[FX_I_READY_REFS], 1) << "its reference points are asked for";
    }
}

TEST_F(TcheckrikTest, SpearsFlyStraightInAFanOrHomeAndHurtBySkill)
{
    struct Case {
        const char *what;
        int         kind;
        unsigned    flags;
        float       player_x;
        float       speed;
        float       off_line_max;  // degrees from the line to the client
        // Key into i_effects: a homing spear is announced by a different sub-type from the others.
        int         effect;
        bool        homes;
    } cases[] = {
        {"straight", 0, 0, 300, 600, 2, FX_I_SPEAR, false},
        {"fan to the right", 1, 0, 300, 424, 50, FX_I_SPEAR, false},
        {"fan to the left", 2, 0, 300, 424, 50, FX_I_SPEAR, false},
        {"fan upward", 3, 0, 300, 424, 50, FX_I_SPEAR, false},
        {"a fan near the client is aimed", 1, 0, 100, 600, 2, FX_I_SPEAR, false},
        {"homing", 0, TSF_SPECIAL, 300, 300, 2, FX_I_SPEAR2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Begin("monster_tcheckrik_male", c.flags, c.player_x);
        // Sets the flag again to just what the case asks for, so the choice between a plain and a
        // homing spear rests on the table and not on what the spawn left in spawnflags.
        insect->spawnflags = (insect->spawnflags & ~TSF_SPECIAL) | c.flags;
        const vec3_t start = {12, 4, 40}, angles = {0, 0, 0};
        SpellCastInsectSpear(insect, start, angles, c.kind);
        const auto spears = All(SPEAR);
        ASSERT_EQ(spears.size(), 1u);
        edict_s *s = spears[0];
        EXPECT_NEAR(Speed(s), c.speed, 2);
        EXPECT_LE(OffLine(s, player), c.off_line_max);
        // Only the fan rows allow more than 2 degrees. They need a lower bound as well, or a spear
        // flying straight at the client would pass the 50 degree limit.
        if (c.off_line_max > 2) {
            EXPECT_GT(OffLine(s, player), 20) << "a fan spear flies off the line";
        }
        EXPECT_EQ(i_effects[c.effect], 1);
        EXPECT_EQ(s->reflections_left, 8);
        // A homing spear steers from its think function; the others have none and simply fly on.
        EXPECT_EQ(s->think != nullptr, c.homes);
        G_FreeEdict(s);
    }

    // A homing spear turns after a client that steps aside.
    Begin("monster_tcheckrik_male", TSF_SPECIAL, 400);
    insect->spawnflags |= TSF_SPECIAL;
    const vec3_t start = {12, 4, 40}, angles = {0, 0, 0};
    SpellCastInsectSpear(insect, start, angles, 0);
    edict_s *s = All(SPEAR).at(0);
    // Seen from the start at (12, 4), the client moves from almost dead ahead to about 37 degrees
    // aside. After two frames the angle must be below 0.6 of that, roughly 22 degrees.
    VectorSet(player->entstate.origin, 400, 300, 40);
    gi.linkentity(player);
    s->random = 0;  // no shake, only the steering
    const float before = OffLine(s, player);
    Frames(2);
    ASSERT_TRUE(s->in_use);
    EXPECT_LT(OffLine(s, player), before * 0.6f) << "it steers toward the client";

    // Without an enemy nothing is thrown.
    insect->enemy = nullptr;
    SpellCastInsectSpear(insect, start, angles, 0);
    // The one left is the homing spear from above, still in flight; the cast without an enemy
    // added none.
    EXPECT_EQ(All(SPEAR).size(), 1u);

    // Damage: 1 on skill 0, 1 to 3 on skill 1, 3 above, homing or not.
    for (const char *level : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(std::string("skill ") + level);
        Cvar_ForceSet("skill", level);
        insect->enemy = player;
        for (unsigned flags : {0u, TSF_SPECIAL}) {
            insect->spawnflags = (insect->spawnflags & ~TSF_SPECIAL) | flags;
            // Skill 1 allows a range of damage, so several throws are sampled for each setting.
            for (int i = 0; i < 10; i++) {
                SpellCastInsectSpear(insect, start, angles, 0);
                // The earlier homing spear is still in the list, so the last entry is taken as the
                // new one. It is freed at the end of each pass to keep the list from growing.
                edict_s  *n = All(SPEAR).back();
                // The first character picks the bounds: "0" gives 1 to 1, "1" gives 1 to 3, and
                // "2" and "3" give 3 to 3, an exact value.
                const int lo = level[0] == '0' ? 1 : level[0] == '1' ? 1 : 3;
                const int hi = level[0] == '0' ? 1 : 3;
                EXPECT_GE(n->dmg, lo);
                EXPECT_LE(n->dmg, hi);
                G_FreeEdict(n);
            }
        }
    }
}

TEST_F(TcheckrikTest, ASpearThatHitsHurtsAndBurstsAndOneThrownInsideAWallHitsAtOnce)
{
    // On skill 2 a spear's damage is fixed at 3, which lets the health check below be exact.
    Cvar_ForceSet("skill", "2");
    Begin("monster_tcheckrik_male");
    const vec3_t start = {12, 4, 40}, angles = {0, 0, 0};
    SpellCastInsectSpear(insect, start, angles, 0);
    edict_s  *s = All(SPEAR).at(0);
    const int health = player->health;
    Touch(s, player);
    EXPECT_EQ(player->health, health - 3);
    EXPECT_EQ(i_effects[FX_I_SP_MSL_HIT], 1);
    EXPECT_TRUE(All(SPEAR).empty()) << "the spear goes";

    // Thrown from inside the room's wall: its touch runs before it flies.
    i_effects.clear();
    const vec3_t in_wall = {0, 0, -8};
    SpellCastInsectSpear(insect, in_wall, angles, 0);
    EXPECT_EQ(i_effects[FX_I_SP_MSL_HIT], 1);
    // Reading a sub-type that was never recorded through the map's [] gives 0, so no entry need
    // exist. The hit was sent but the flight effect was not, which shows the cast stopped after
    // the touch.
    EXPECT_EQ(i_effects[FX_I_SPEAR], 0);
    EXPECT_TRUE(All(SPEAR).empty());
}

TEST_F(TcheckrikTest, BoltsLeaveSlowThenTurnOnTheEnemyPlainOrPowered)
{
    struct Case {
        const char *what;
        bool        powered;
        float       launch;
        int         lo, hi;  // damage on skill 2
    } cases[] = {
        {"plain", false, 100, 3, 8},
        {"powered", true, 200, 6, 16},
    };
    Cvar_ForceSet("skill", "2");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Begin("monster_tcheckrik_female");
        // From the start at z 52 to the raised client the line climbs 88 over 284 units, about 17
        // degrees. A bolt still flying along the level forward would fail the 5 degree check, so
        // passing it shows the bolt has turned.
        VectorSet(player->entstate.origin, 300, 0, 140);
        gi.linkentity(player);
        const vec3_t start = {16, 0, 52}, angles = {0, 0, 0}, forward = {1, 0, 0};
        SpellCastInsectStaff(insect, start, angles, forward, c.powered);
        edict_s *b = All(BOLT).at(0);
        EXPECT_NEAR(Speed(b), c.launch, 0.5f);
        EXPECT_GE(b->dmg, c.lo);
        EXPECT_LE(b->dmg, c.hi);
        // The two kinds are announced through different effects: the powered bolt as a monster
        // effect, the plain one as an insect effect.
        EXPECT_EQ(c.powered ? m_effects[FX_M_IMP_FIREBALL] : i_effects[FX_I_STAFF], 1);
        Frames(1);
        ASSERT_TRUE(b->in_use);
        EXPECT_NEAR(Speed(b), 750, 1);
        EXPECT_LT(OffLine(b, player), 5) << "aimed at the client, above";
        EXPECT_FLOAT_EQ(b->entstate.scale, 1.0f);

        const int health = player->health;
        Touch(b, player);
        EXPECT_EQ(player->health, health - b->dmg);
        if (c.powered)
            EXPECT_EQ(m_effects[FX_M_IMP_FIREBALL_EXPLODE], 1);
        else
            EXPECT_EQ(i_effects[FX_I_ST_MSL_HIT], 1);
        EXPECT_TRUE(All(BOLT).empty());
    }
}

TEST_F(TcheckrikTest, BoltsAndSpearsAreTurnedBackAndASpearOnlyEightTimes)
{
    Begin("monster_tcheckrik_female");
    Reflecting(player);
    const vec3_t start = {16, 0, 52}, angles = {0, 0, 0}, forward = {1, 0, 0};
    SpellCastInsectStaff(insect, start, angles, forward, false);
    edict_s  *b = All(BOLT).at(0);
    const int health = player->health;
    Touch(b, player);
    auto bolts = All(BOLT);
    ASSERT_EQ(bolts.size(), 1u) << "a new bolt flies on";
    // A reflected shot is replaced by a new entity, not turned round in place. A bolt keeps its
    // caster as owner but loses its enemy, and leaves at the plain launch speed of 100 again.
    EXPECT_NE(bolts[0], b);
    EXPECT_EQ(bolts[0]->owner, insect);
    EXPECT_EQ(bolts[0]->enemy, nullptr);
    EXPECT_NEAR(Speed(bolts[0]), 100, 0.5f);
    EXPECT_EQ(player->health, health);
    EXPECT_EQ(i_effects[FX_I_SP_MSL_HIT], 1);

    // The insect was spawned as a female; giving it the male's mass lets it stand in for him in
    // the spear half of the test.
    insect->mass = MALE_MASS;
    SpellCastInsectSpear(insect, start, angles, 0);
    edict_s *s = All(SPEAR).at(0);
    // The count starts at 8 and each turn spends one: 7 after the first, 0 after the eighth.
    // Unlike a bolt, the spear passes to the reflecting client as owner. Its speed is 300 after
    // every turn, half the 600 of a straight throw, and is not halved again.
    for (int turn = 1; turn <= 8; turn++) {
        SCOPED_TRACE(turn);
        Touch(s, player);
        auto spears = All(SPEAR);
        ASSERT_EQ(spears.size(), 1u);
        ASSERT_NE(spears[0], s);
        // The touched spear has been replaced, so the next touch must go to its successor.
        s = spears[0];
        EXPECT_EQ(s->reflections_left, 8 - turn);
        EXPECT_EQ(s->owner, player);
        EXPECT_NEAR(Speed(s), 300, 0.5f);
    }
    // No frame has run since Reflecting was called, so the client still reflects. The spent count
    // is what lets this spear through.
    Touch(s, player);
    EXPECT_TRUE(All(SPEAR).empty()) << "the ninth touch hits";
    EXPECT_LT(player->health, health);
}

TEST_F(TcheckrikTest, TheGlobeChargesInFrontOfHerNeverHurtsAndGoesWhenSheIsHurtOrLetsGo)
{
    Begin("monster_tcheckrik_female", 0, 200);
    vec3_t forward = {1, 0, 0};
    SpellCastGlobeOfOuchiness(insect, insect->entstate.origin, insect->entstate.angles, forward);
    auto globes = All(GLOBE);
    ASSERT_EQ(globes.size(), 1u);
    edict_s *g = globes[0];
    EXPECT_EQ(i_effects[FX_I_GLOBE], 1);
    EXPECT_EQ(i_effects[FX_I_GLOW], 1);
    EXPECT_TRUE(g->server_flags & SVF_ALWAYS_SEND);
    const int health = player->health;
    Frames(20);
    ASSERT_TRUE(g->in_use);
    EXPECT_GT(g->entstate.scale, 1.05f) << "it grows as it charges";
    EXPECT_LT(g->entstate.scale, 1.9f);
    EXPECT_LT(std::fabs(g->entstate.origin[0] - 22), 8) << "held in front of her";
    EXPECT_EQ(player->health, health) << "the globe itself never hurts";

    // Hurt, she lets it go at once.
    Hurt(insect, 500, DMGF_NO_KNOCKBACK, player);
    // Health goes back to the 200 she spawned with before the frame runs, so she enters it at full
    // health and the globe must go all the same.
    insect->health = 200;
    Frames(1);
    EXPECT_FALSE(g->in_use);

    // Released, it goes on its next tick.
    Begin("monster_tcheckrik_female", 0, 200);
    SpellCastGlobeOfOuchiness(insect, insect->entstate.origin, insect->entstate.angles, forward);
    g = All(GLOBE).at(0);
    Frames(3);
    // GlobeRelease hands back a reference to a value kept for the insect, so the test can write
    // the request straight into it. The globe reads it on its tick, and the 0.5 written here has
    // become 1 once the globe is gone.
    GlobeRelease(insect) = 0.5f;
    Frames(1);
    EXPECT_FALSE(g->in_use);
    EXPECT_FLOAT_EQ(GlobeRelease(insect), 1.0f);
}

TEST_F(TcheckrikTest, HerSpellMoveCastsTheGlobeThenBoltsAndLetsTheGlobeGo)
{
    Begin("monster_tcheckrik_female", 0, 200);
    SetAnim(insect, ANIM_SPELL);
    // The globe comes and goes within the move, so the largest number seen on any frame is kept; a
    // count at the end would show none.
    int most_globes = 0;
    for (int i = 0; i < 16; i++) {
        // Set again before each frame so that the casts keep their target even if she drops the
        // client on the way.
        insect->enemy = player;
        G_RunFrame();
        most_globes = std::max(most_globes, int(All(GLOBE).size()));
    }
    EXPECT_EQ(most_globes, 1);
    // Counted from the effects sent, since bolts may have struck and vanished before the move is
    // over.
    EXPECT_EQ(i_effects[FX_I_STAFF], 4) << "four plain bolts";
    EXPECT_TRUE(All(GLOBE).empty()) << "let go at the release frame";
    EXPECT_FLOAT_EQ(GlobeRelease(insect), 1.0f);

    // Without her staff the globe frame casts a bolt instead, and the
    // powered bolt is a plain one.
    Begin("monster_tcheckrik_female", 0, 200);
    M_HideNode(insect, NODE_STAFF);
    SetAnim(insect, ANIM_SPELL);
    // Choosing the frame and calling M_MoveFrame runs that one step of the move without a server
    // frame. The bolt therefore stays where it was cast, and the second step below brings the
    // count to two.
    insect->monsterinfo.nextframeindex = 0;
    M_MoveFrame(insect);
    EXPECT_TRUE(All(GLOBE).empty());
    EXPECT_EQ(All(BOLT).size(), 1u);
    SetAnim(insect, ANIM_SPELL2);
    insect->monsterinfo.nextframeindex = 7;
    M_MoveFrame(insect);
    EXPECT_EQ(m_effects[FX_M_IMP_FIREBALL], 0);
    EXPECT_EQ(All(BOLT).size(), 2u);
}

TEST_F(TcheckrikTest, BlowsTakeTheirPartsAndTheAttacksThatGoWithThem)
{
    // Bit joined to the hit location to mark a cutting blow. The dead leg's row leaves it out, and
    // the leg is thrown all the same.
    const int melee = 0x10;
    struct Case {
        const char      *what;
        const char      *classname;
        bool             dead;
        int              location;
        int              pre_hidden;  // a node hidden first, -1 none
        std::vector<int> gone;        // nodes the blow must hide
        int              kept;        // a node the blow must leave shown, -1 none
        unsigned         aiflags;     // flags the blow must set
        int              damaged;     // a node that must show its damaged skin, -1 none
    } cases[] = {
        {"a cut to the head", "monster_tcheckrik_male", false, hl_Head | melee, -1, {2, 3, 4}, -1, 0, -1},
        {"a female's left arm only marks her torso",
         "monster_tcheckrik_female",
         false,
         hl_ArmLowerLeft | melee,
         -1,
         {},
         NODE_STAFF,
         0,
         NODE_TORSO},
        {"a male's second arm takes the spear",
         "monster_tcheckrik_male",
         false,
         hl_ArmLowerRight | melee,
         NODE_LEFT_ARM,
         {NODE_RIGHT_ARM, NODE_SPEAR},
         -1,
         AIF_NOMISSILE,
         -1},
        {"a living leg is only marked",
         "monster_tcheckrik_male",
         false,
         hl_LegLowerLeft | melee,
         -1,
         {},
         NODE_LEFT_LEG,
         0,
         NODE_LEFT_LEG},
        {"a dead leg is thrown", "monster_tcheckrik_male", true, hl_LegUpperRight, -1, {NODE_RIGHT_LEG}, -1, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Begin(c.classname);
        // With the left arm already gone, the blow to the right one takes his last arm, and that
        // is what must cost him the spear and set AIF_NOMISSILE.
        if (c.pre_hidden >= 0)
            M_HideNode(insect, c.pre_hidden);
        // A blow far past its health: every roll below it comes up.
        insect->health = c.dead ? -10 : 1;
        const int damage = 1000;
        // Called directly, so the blow is judged only by the damage, the location and the health
        // set above, with no pain or death message in between.
        insect_dismember(insect, damage, c.location);
        for (int n : c.gone)
            EXPECT_FALSE(M_NodeShown(insect, n)) << "node " << n;
        if (c.kept >= 0) {
            EXPECT_TRUE(M_NodeShown(insect, c.kept)) << "node " << c.kept;
        }
        if (c.aiflags) {
            EXPECT_EQ(insect->monsterinfo.aiflags & c.aiflags, c.aiflags);
        }
        if (c.damaged >= 0) {
            EXPECT_TRUE(insect->entstate.mesh_nodes[c.damaged].flags & MESH_NODE_OWN_SKIN);
        }
    }

    // A right-arm blow knocks the female's staff away: her globe and her
    // powered bolt are plain bolts from then on.
    Begin("monster_tcheckrik_female");
    insect->health = 1;
    insect_dismember(insect, 1000, hl_ArmUpperRight);
    insect_dismember(insect, 1000, hl_ArmUpperRight);
    EXPECT_FALSE(M_NodeShown(insect, NODE_STAFF));
    EXPECT_FALSE(M_NodeShown(insect, NODE_STAFF_TOP));

    // Dropping "any" weapon throws one at a time, staff, spear, blade.
    Begin("monster_tcheckrik_male");
    // Brings out the staff so that he has all three weapons. The shown count must then go 3, 2, 1
    // before the calls and 2, 1, 0 after them, with the node of each pass being the one that goes.
    M_ShowNode(insect, NODE_STAFF);
    for (int node : {NODE_STAFF, NODE_SPEAR, NODE_BLADE}) {
        int shown = 0;
        for (int n : {NODE_STAFF, NODE_SPEAR, NODE_BLADE})
            shown += M_NodeShown(insect, n);
        insect_dropweapon(insect, WEAPON_ANY);
        EXPECT_FALSE(M_NodeShown(insect, node));
        int now = 0;
        for (int n : {NODE_STAFF, NODE_SPEAR, NODE_BLADE})
            now += M_NodeShown(insect, n);
        EXPECT_EQ(now, shown - 1);
    }

    // Killed, an insect lets its spear and staff fall.
    Begin("monster_tcheckrik_male");
    Hurt(insect, 230, DMGF_NO_KNOCKBACK, player);
    EXPECT_LE(insect->health, 0);
    EXPECT_FALSE(M_NodeShown(insect, NODE_SPEAR));
}

TEST_F(TcheckrikTest, PainInterruptsOncePerSecondUnlessForced)
{
    Begin("monster_tcheckrik_male");
    insect->health = 1000;
    int pains = 0;
    for (int i = 0; i < 3; i++) {
        // Back to idle before each message, so that a pain move left from the previous pass is not
        // counted twice.
        SetAnim(insect, ANIM_IDLE);
        // The three numbers are the force flag, the damage and a last value left at 0. No frame
        // runs between the passes, so game time stands still and only the first message may
        // interrupt, even at 2000 damage.
        QPostMessage(insect, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", insect, player, 0, 2000, 0);
        ProcessMessages(insect);
        pains += insect->anim_id == ANIM_PAINA || insect->anim_id == ANIM_PAINC;
    }
    EXPECT_EQ(pains, 1);
    SetAnim(insect, ANIM_IDLE);
    // The same moment again, with 1 damage but the force flag set: neither the wait since the last
    // pain nor the small damage holds it back.
    QPostMessage(insect, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", insect, player, 1, 1, 0);
    ProcessMessages(insect);
    EXPECT_TRUE(insect->anim_id == ANIM_PAINA || insect->anim_id == ANIM_PAINC) << "a forced pain always shows";
    EXPECT_GE(Played(insect, "monsters/insect/painm"), 2);
}

TEST_F(TcheckrikTest, TheMotherFlinchesOncePerSecondGrowlsAndBurstsIntoDebris)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 80}, there = {300, 0, 40};
    edict_s     *m = Kind("monster_tcheckrik_mothers", at);
    ASSERT_NE(m, nullptr);
    Frames(2);
    player = Player(there);
    EXPECT_EQ(m->class_id, CID_MOTHER);
    EXPECT_EQ(m->movetype, PHYSICSTYPE_STATIC);
    EXPECT_EQ(m->mass, 2000);
    EXPECT_EQ(m->health, 50);
    EXPECT_EQ(Anim(m), 1) << "she stands";
    // A class with no receiver for a message has no answer to it, so an order to run cannot start
    // a move.
    EXPECT_EQ(classStatics[CID_MOTHER].msgReceivers[GMSG_RUN], nullptr) << "she never moves";

    int flinches = 0;
    for (int i = 0; i < 3; i++) {
        QPostMessage(m, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", m, player, 0, 5, 0);
        ProcessMessages(m);
        // Her flinch is move 0 and her stand is move 1. She is put back to the stand after a
        // flinch so that the next pass does not count the same one again. All three messages fall
        // in one moment, so one flinch is expected, while the sound is not held back.
        flinches += Anim(m) == 0;
        if (Anim(m) == 0)
            SetAnim(m, 1);
    }
    EXPECT_EQ(flinches, 1);
    EXPECT_EQ(Played(m, "monsters/insect/painf"), 3) << "every hit is heard";

    // Her stand loops on, growling now and then.
    const vec3_t where = {m->entstate.origin[0], m->entstate.origin[1], m->entstate.origin[2]};
    Frames(200);
    EXPECT_GT(Played(m, "monsters/insect/growlf"), 0);
    EXPECT_TRUE(VectorCompare(where, m->entstate.origin));

    // 100 damage against her 50 health. The burst sound plays at once, but the entity is still in
    // use until its delayed step has run, so the model and solidity are checked two frames later.
    Hurt(m, 100, DMGF_NO_KNOCKBACK, player);
    EXPECT_EQ(Played(m, "monsters/insect/gib"), 1);
    EXPECT_TRUE(m->in_use) << "she bursts a tenth of a second later";
    Frames(2);
    EXPECT_EQ(m->entstate.modelindex, 0) << "no corpse stays";
    EXPECT_EQ(m->solid, SOLID_NOT);
}

}  // namespace

namespace {

// Begin is not used here: no client is spawned, and the hunter and the beast start 600 units apart
// facing each other. He must find the beast by himself, and the beast's enemy must be set as well.
TEST_F(TcheckrikTest, AHunterTakesUpTheTrialBeastAndTurnsItOnHimself)
{
    StartKindsLevel();
    const vec3_t beast_at = {300, 0, 80}, at = {-300, 0, 40};
    edict_s     *beast = Kind("monster_trial_beast", beast_at, 180);
    ASSERT_NE(beast, nullptr);
    insect = Kind("monster_tcheckrik_male", at, 0, TSF_HUNTER);
    ASSERT_NE(insect, nullptr);
    EXPECT_FALSE(M_NodeShown(insect, NODE_BLADE)) << "a hunter waits with his blade put away";
    // At the end of his first move.
    FramesUntil([&] { return insect->enemy == beast; }, 80);
    EXPECT_EQ(insect->enemy, beast);
    EXPECT_EQ(beast->enemy, insect);
    // Clearing the flag is what keeps him from seeking the beast again at the end of a later move.
    EXPECT_FALSE(insect->spawnflags & TSF_HUNTER) << "he takes it up once";
    EXPECT_EQ(insect->monsterinfo.missile_range, 3000);
    EXPECT_EQ(insect->monsterinfo.min_missile_range, 250);
    EXPECT_EQ(insect->monsterinfo.melee_range, 48);
    EXPECT_TRUE(M_NodeShown(insect, NODE_BLADE));
    EXPECT_FALSE(insect->monsterinfo.aiflags & (AIF_NOMELEE | AIF_NOMISSILE));
}

}  // namespace
