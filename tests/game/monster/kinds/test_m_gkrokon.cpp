// The gkrokon on a forged room through the real server: its spawns, its
// spit from range and its bite up close, the scuttle away while it may not
// spit, its wounds (what a blow damages, what it throws off, and the blow
// that kills), and its deaths by how far its health fell.
#include "game/monster/kinds/m_gkrokon_local.h"
#include "game/monster/kinds_fixture.h"

#include <cmath>
#include <cstring>

namespace {

using nvtest::KindsTest;
using namespace gkrokon;

// A part that was thrown off stays in the mesh as a hidden node, so this flag is how the tests
// tell a lost part from a damaged one.
bool Hidden(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN; }
bool Wounded(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & MESH_NODE_OWN_SKIN; }

// Returns the first live glob, whoever spat it, so a caller that cares has to check the owner. A
// glob whose think is already G_FreeEdict is only waiting to be removed and is passed over. The
// classname is tested before strcmp because it may be null.
edict_s *FindSpit()
{
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (e->in_use && e->classname && !strcmp(e->classname, "Gkrokon_Spoo") && e->think != G_FreeEdict)
            return e;
    }
    return nullptr;
}

TEST_F(KindsTest, AGkrokonSpawnsWithItsHealthBoxRangesAndFirstMove)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        unsigned    flags;
        int         first_min, first_max;
    } rows[] = {
        {"standing", 0, ANIM_STAND3, ANIM_STAND3},
        {"eating", SF_EATING, ANIM_EAT1, ANIM_EAT3},
        {"in its first stand", SF_STAND1, ANIM_STAND1, ANIM_STAND1},
    };
    float y = -300;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        // y grows inside the initializer, giving -150, 0 and 150. The beetles are not freed
        // between rows, so they need separate places.
        const vec3_t at = {0, y += 150, 8};
        edict_s     *g = Kind("monster_gkrokon", at, 0, r.flags);
        ASSERT_NE(g, nullptr);
        Frames(2);
        const int want = MonsterHealth(75);
        // On skill 0 the health is halved in whole numbers, so 75 would become 37.
        EXPECT_EQ(g->health, skill->value == 0 ? want / 2 : want);
        EXPECT_FLOAT_EQ(g->box_min[0], -20);
        EXPECT_FLOAT_EQ(g->box_max[2], 32);
        EXPECT_EQ(g->materialtype, MAT_INSECT);
        EXPECT_FLOAT_EQ(g->monsterinfo.missile_range, 256);
        EXPECT_NE(g->monsterinfo.mood_think, nullptr) << "it goes by the moods";
        EXPECT_TRUE(g->entstate.skinnum == 0 || g->entstate.skinnum == 2);
        EXPECT_GE(g->anim_id, r.first_min);
        EXPECT_LE(g->anim_id, r.first_max);
    }
}

// From 180 away it spits a lobbed glob that bursts on the player; at 50 it
// bites for 5 to 10.
TEST_F(KindsTest, AGkrokonSpitsFromRangeAndBitesUpClose)
{
    StartKindsLevel();
    // The fixed beetle cannot close the distance, so at 180 it has to spit. The other stands 56
    // away, near enough to bite.
    struct row_s {
        const char *what;
        float       dist;
        unsigned    flags;
        bool        spits;
    } rows[] = {{"a fixed one at range", 180, MSF_FIXED, true}, {"up close", 56, 0, false}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {-r.dist, 0, 8}, player_at = {0, 0, 24};
        edict_s     *g = Kind("monster_gkrokon", at, 0, r.flags);
        ASSERT_NE(g, nullptr);
        edict_s *p = Player(player_at);
        p->health = p->health_max = 1000;
        // Sounds of the row before must not count toward the burst or bite checks of this one.
        played.clear();
        bool lob_checked = false;
        int  health = p->health, bites = 0, least = 100, most = 0;
        // A spitting row runs until a glob has been examined and the player has lost health; a
        // biting row runs until the second bite. The limit of 400 frames makes a beetle that does
        // nothing fail the checks instead of hanging the test.
        for (int n = 0; n < 400 && (r.spits ? !lob_checked || p->health == 1000 : bites < 2); n++) {
            G_RunFrame();
            // Only the first glob of this beetle is examined. The beetle stands at negative x and
            // the player at 0, so a throw toward him has a positive x speed, and a positive z
            // speed makes it a lob.
            if (edict_s *s = FindSpit(); s && !lob_checked && s->owner == g) {
                lob_checked = true;
                EXPECT_FLOAT_EQ(s->entstate.scale, 0.5f);
                EXPECT_EQ(s->reflections_left, 8);
                EXPECT_GT(s->velocity[0], 400) << "thrown at the player";
                EXPECT_GT(s->velocity[2], 0) << "in a lob";
            }
            if (p->health != health) {
                const int b = health - p->health;
                least = std::min(least, b), most = std::max(most, b);
                bites++;
                health = p->health;
            }
        }
        if (r.spits) {
            EXPECT_TRUE(lob_checked) << "it never spat";
            EXPECT_LT(p->health, 1000) << "the glob never struck";
            // The burst is counted whichever entity played it, since the sound need not come from
            // the beetle.
            int bursts = 0;
            for (const auto &[who, name] : played)
                bursts += name == "monsters/rat/gib.wav";
            EXPECT_GT(bursts, 0) << "the glob bursts";
        } else {
            ASSERT_GT(bites, 0) << "it never bit";
            EXPECT_GT(Played(g, "monsters/beetle/meleehit"), 0);
            EXPECT_GE(least, 4) << "a bite, or a glob spat in its face";
            EXPECT_LE(most, 16);
        }
        G_FreeEdict(g);
        // A glob still in flight could strike the next row's player and be counted as that
        // beetle's bite.
        if (edict_s *s = FindSpit())
            G_FreeEdict(s);
        Frames(1);
    }
}

// While its next spit is not due it runs at its enemy or scuttles away, now
// and then in a spit pose without a spit; and scuttling takes it backwards.
TEST_F(KindsTest, AGkrokonThatMayNotSpitYetScuttlesAwayBackwards)
{
    StartKindsLevel();
    const vec3_t at = {-100, 0, 8}, player_at = {0, 0, 24};
    edict_s     *g = Kind("monster_gkrokon", at);
    ASSERT_NE(g, nullptr);
    edict_s *p = Player(player_at);
    p->health = 1000;
    Frames(2);
    int runaway = 0, feint = 0, spit = 0;
    // Each pass sets up the same situation again: the spit is not due for another 100 s, no attack
    // is cooling down, and the beetle stands. Whatever move it has afterwards was chosen by this
    // one message. No frame runs in between, so the 300 passes sample the choice alone; passes
    // that pick a run at the enemy go uncounted.
    for (int i = 0; i < 300; i++) {
        g->enemy = p;
        g->monsterinfo.misc_timer = level.time + 100;
        g->monsterinfo.attack_finished = 0;
        SetAnim(g, ANIM_STAND3);
        QPostMessage(g, GMSG_MISSILE, PRI_DIRECTIVE, nullptr);
        ProcessMessages(g);
        runaway += g->anim_id == ANIM_RUNAWAY;
        feint += g->anim_id == ANIM_MISSILE2;
        spit += g->anim_id == ANIM_MISSILE1;
    }
    EXPECT_GT(runaway, 50);
    EXPECT_GT(feint, 0);
    EXPECT_EQ(spit, 0);

    // The passes above may have left the beetle in a fleeing mood, so place, heading and mood are
    // reset before the move itself is measured. It is linked again because its origin was written
    // directly.
    VectorCopy(at, g->entstate.origin);
    g->entstate.angles[YAW] = 0;
    gi.linkentity(g);
    g->monsterinfo.aiflags &= ~(AIF_FLEEING | AIF_COWARD);
    g->monsterinfo.ai_mood_flags = 0;
    SetAnim(g, ANIM_RUNAWAY);
    const float before = g->entstate.origin[0];
    // The loop ends as soon as another move takes over, so that move cannot carry the beetle
    // forward again and spoil the measurement. With yaw 0 it faces the player along +x, so going
    // backwards means a falling x.
    for (int i = 0; i < 7 && g->anim_id == ANIM_RUNAWAY; i++)
        G_RunFrame();
    EXPECT_LT(g->entstate.origin[0], before - 20) << "it backed away from the player";
    EXPECT_GT(Played(g, "monsters/beetle/flee.wav"), 0);
}

// A blow damages a part; a severing blow to a corpse, or a heavy one to a
// foreleg, throws it off; the jaws lost leave it harmless and afraid; a
// second cut at its front throws the mandibles and kills it, and with no
// enemy to name the beetle deals that blow itself.
TEST_F(KindsTest, AGkrokonsWoundsDamageOrThrowItsPartsByTheBlow)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    // Rows are paired to isolate one cause. The two leg rows differ only in health, 75 against -5,
    // and the two foreleg rows only in HL_SEVERING: a blow of 500 without that flag damages the
    // foreleg but does not throw it.
    struct row_s {
        const char *what;
        int         health, damage, location, node;
        bool        thrown;
    } rows[] = {
        {"a leg of the living", 75, 40, hl_LegUpperLeft | HL_SEVERING, NODE_LEG_LEFT, false},
        {"a leg of a corpse", -5, 40, hl_LegUpperLeft | HL_SEVERING, NODE_LEG_LEFT, true},
        {"the head", 75, 40, hl_Head | HL_SEVERING, NODE_HEAD, false},
        {"a foreleg by a heavy cut", 10, 500, hl_ArmUpperRight | HL_SEVERING, NODE_ARM_RIGHT, true},
        {"a foreleg by a light blow", 10, 500, hl_ArmUpperRight, NODE_ARM_RIGHT, false},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        edict_s *g = Kind("monster_gkrokon", at);
        ASSERT_NE(g, nullptr);
        Frames(1);
        // Health is written directly and dismember is called by hand, so only the wound code runs:
        // no damage is taken off and no death move starts.
        g->health = r.health;
        g->monsterinfo.dismember(g, r.damage, r.location);
        // A part must end up either hidden or with its wounded skin, not both and not neither.
        EXPECT_EQ(Hidden(g, r.node), r.thrown);
        EXPECT_EQ(Wounded(g, r.node), !r.thrown);
        G_FreeEdict(g);
    }

    edict_s *g = Kind("monster_gkrokon", at);
    ASSERT_NE(g, nullptr);
    Frames(1);
    // With 500 health a blow of 30 cannot kill by its own damage, so health at or below 0
    // afterwards comes from losing the mandibles.
    g->health = 500;
    // Marking these nodes as already wounded makes the next cut at the front the second one, which
    // throws the mandibles instead of only damaging them.
    for (int node : {int(NODE_MANDIBLE), 4, 5, 6, 7})
        g->entstate.mesh_nodes[node].flags |= MESH_NODE_OWN_SKIN;
    g->entstate.mesh_nodes[NODE_JAWS].flags |= MESH_NODE_OWN_SKIN;
    g->enemy = nullptr;
    // This wound goes through the message queue, unlike the direct calls above, so the handler's
    // unpacking of damage and location is tested too.
    QPostMessage(g, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", 30, hl_TorsoFront | HL_SEVERING);
    ProcessMessages(g);
    EXPECT_TRUE(Hidden(g, NODE_MANDIBLE));
    EXPECT_LE(g->health, 0) << "the mandibles' cut kills";
    EXPECT_EQ(g->enemy, g) << "its own blow, never a null one";

    edict_s *h = Kind("monster_gkrokon", at);
    ASSERT_NE(h, nullptr);
    Frames(1);
    h->health = 500;
    // Here the mandibles are already gone and the jaws wounded, so the same cut takes the jaws.
    // That costs the beetle its attacks but not its life.
    h->entstate.mesh_nodes[NODE_JAWS].flags |= MESH_NODE_OWN_SKIN;
    h->entstate.mesh_nodes[NODE_MANDIBLE].flags |= MESH_NODE_HIDDEN;
    h->monsterinfo.dismember(h, 30, hl_TorsoFront | HL_SEVERING);
    EXPECT_TRUE(Hidden(h, NODE_JAWS));
    EXPECT_GT(h->health, 0);
    // The mask picks out the three flags, so all three must be set while other flags may have any
    // value.
    EXPECT_EQ(h->monsterinfo.aiflags & (AIF_NOMISSILE | AIF_NOMELEE | AIF_COWARD),
              AIF_NOMISSILE | AIF_NOMELEE | AIF_COWARD);
}

TEST_F(KindsTest, AGkrokonDiesBreaksUpOrBurstsByHowFarItsHealthFell)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        int         below;  // the health it is left with
        bool        debris, cut;
    } rows[] = {
        {"just dead", -5, false, false},
        {"torn", -40, false, true},
        {"burst", -100, true, false},
    };
    float y = -300;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, y += 150, 8};
        edict_s     *g = Kind("monster_gkrokon", at);
        ASSERT_NE(g, nullptr);
        Frames(2);
        played.clear();
        // The damage is worked out from the health it has now: at 75, a row that wants -40 deals
        // 115.
        Hurt(g, g->health - r.below);
        // Debris has no death move, parts or corpse left to examine, so the remaining checks are
        // skipped.
        if (r.debris) {
            EXPECT_EQ(g->entstate.modelindex, 0);
            continue;
        }
        EXPECT_EQ(g->anim_id, ANIM_DEATH1);
        EXPECT_EQ(Played(g, "monsters/beetle/death.wav"), 1);
        int marked = 0;
        // Node 0 is left out of the count. A node that is both hidden and wounded adds one, not
        // two.
        for (int node = 1; node < 14; node++)
            marked += Hidden(g, node) || Wounded(g, node);
        if (r.cut) {
            EXPECT_GE(marked, 1) << "its parts were struck off or wounded";
            EXPECT_GT(g->velocity[2], 100) << "flung backwards";
        } else {
            EXPECT_LT(g->velocity[2], 100);
        }
        // Three seconds, enough for the death move to finish and mark the body as a corpse.
        Frames(30);
        EXPECT_NE(g->entstate.effect_flags & EF_CORPSE, 0u) << "a corpse at the end of its death";
    }
}

}  // namespace
