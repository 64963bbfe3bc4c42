// The plague elf and the palace guards on a forged room through the real
// server: spawns and their tools, waking and striking the player for the
// tool's damage, spells, pain, the deaths by the map's count and by how far
// the health fell, the cutting off of parts, the voices, and the invisible
// guard's fading.
#include "game/monster/kinds/m_plagueelf_local.h"
#include "game/monster/kinds_fixture.h"

#include <cstring>
#include <vector>

namespace {

using nvtest::KindsTest;

using plagueelf::ANIM_CURSING;
using plagueelf::ANIM_DIE1;
using plagueelf::ANIM_DIE3;
using plagueelf::ANIM_KDEATH_GO;
using plagueelf::ANIM_PAIN1;
using plagueelf::ANIM_POINT;
using plagueelf::ANIM_RUN1;
using plagueelf::NODE_HANDLE;
using plagueelf::NODE_HEAD;
using plagueelf::NODE_HEAD1;
using plagueelf::NODE_HEAD2;
using plagueelf::NODE_HEAD3;
using plagueelf::NODE_LEFTARM;
using plagueelf::NODE_LEG1;
using plagueelf::NODE_LEG2;
using plagueelf::NODE_RIGHTARM;
using plagueelf::NODE_UPPERBODY;

// A node counts as hidden when its flag bit is set; the nonzero mask result becomes true on
// return.
bool Hidden(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN; }
// A node with its own skin is drawn apart from the entity's skinnum, which is how these tests
// recognise a marked part.
bool DamagedNode(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & MESH_NODE_OWN_SKIN; }

// The loop steps through the node numbers, so it relies on NODE_HEAD1 to NODE_HEAD3 staying
// consecutive.
int HeadsShown(const edict_s *e)
{
    int n = 0;
    for (int node = NODE_HEAD1; node <= NODE_HEAD3; node++)
        n += !Hidden(e, node);
    return n;
}

// Each row spawns one kind with its spawn flags and checks the result before the next row. The
// box, mass and eye height are the same for all four, while health, tool, reach and skin come from
// the row.
TEST_F(KindsTest, PlagueElvesAndGuardsSpawnWithTheirHealthBoxSkinAndTool)
{
    StartKindsLevel();
    struct row_s {
        const char *what, *classname;
        unsigned    flags;
        int         health;
        bool        tool;
        float       melee_range;
        unsigned    skin_or_any;  // 99: 0 or 2
    } rows[] = {
        {"elf", "monster_plagueElf", 0, 50, true, 50, 99},
        {"caster", "monster_plagueElf", 0x10, 50, false, 50, 99},
        {"guard", "monster_palace_plague_guard", 0, 100, false, 50, 4},
        {"invisible guard", "monster_palace_plague_guard_invisible", 0, 100, false, -64, 4},
    };
    // The step is added before use, so the rows stand at y -150, 0, 150 and 300, well clear of
    // each other's boxes, which are 32 wide.
    float y = -300;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, y += 150, 8};
        edict_s     *e = Kind(r.classname, at, 0, r.flags);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->health, MonsterHealth(r.health));
        EXPECT_EQ(e->mass, 150);
        // The box reaches 32 below the origin, so raising the origin by the same amount keeps the
        // feet at the height asked for: 8 + 32 - 32 = 8.
        EXPECT_FLOAT_EQ(e->entstate.origin[2], at[2] + 32) << "raised by 32";
        EXPECT_TRUE(VectorCompare(e->box_min, std::array<float, 3>{-16, -16, -32}.data()));
        EXPECT_TRUE(VectorCompare(e->box_max, std::array<float, 3>{16, 16, 27}.data()));
        EXPECT_EQ(e->eye_height, 21);
        // 99 is no real skin but a mark for a kind that may come out with either of two. Both are
        // even, which leaves the number above each free for the marked parts that the cutting test
        // looks for.
        if (r.skin_or_any == 99)
            EXPECT_TRUE(e->entstate.skinnum == 0 || e->entstate.skinnum == 2) << e->entstate.skinnum;
        else
            EXPECT_EQ(e->entstate.skinnum, r.skin_or_any);
        // The handle node stands for the whole tool: without it no head may show either, and with
        // it exactly one of the three does.
        EXPECT_EQ(!Hidden(e, NODE_HANDLE), r.tool);
        EXPECT_EQ(HeadsShown(e), r.tool ? 1 : 0) << "one head on the handle";
        // The tool decides the way of fighting: one who carries it may not use missiles, and one
        // without it may not use melee, so just one of the two flags is set.
        EXPECT_EQ(bool(e->monsterinfo.aiflags & AIF_NOMELEE), !r.tool);
        EXPECT_EQ(bool(e->monsterinfo.aiflags & AIF_NOMISSILE), r.tool);
        if (!r.tool) {
            EXPECT_GT(e->monsterinfo.missile_range, 0);
        }
        EXPECT_FLOAT_EQ(e->monsterinfo.melee_range, r.melee_range);
    }

    // A wanderer's map flag becomes the framework's, and it walks first.
    const vec3_t at = {300, 0, 8};
    edict_s     *w = Kind("monster_plagueElf", at, 0, 4);
    // The mask holds both bits, so one comparison proves that 4 was cleared and 0x2000 was set in
    // its place.
    EXPECT_EQ(w->spawnflags & 0x2004, 0x2000u);
    Frames(1);
    EXPECT_TRUE(w->anim_id == 1 || w->anim_id == 2) << w->anim_id;
}

// The tool hits for 2 to 4, one more with the first head, two more with the
// second, as is with the third.
TEST_F(KindsTest, APlagueElfWakesComesAtThePlayerAndStrikesWithItsTool)
{
    StartKindsLevel();
    const vec3_t at = {-300, 0, 8}, player_at = {0, 0, 24};
    edict_s     *elf = Kind("monster_plagueElf", at);
    ASSERT_NE(elf, nullptr);
    // Only one head shows, so the first match settles the bonus. With the second head, for
    // example, a blow must cost 2 + 2 to 4 + 2, that is 4 to 6.
    int bonus = !Hidden(elf, NODE_HEAD1) ? 1 : !Hidden(elf, NODE_HEAD2) ? 2 : 0;
    Frames(3);
    edict_s *p = Player(player_at);
    // FramesUntil gives back the number of frames it ran, so a result equal to the limit is read
    // as the condition never having come true.
    EXPECT_LT(FramesUntil([&] { return elf->monsterinfo.awake; }, 30), 30) << "never woke";
    const float start = M_DistanceToTarget(elf, p);
    Frames(6);
    EXPECT_LT(M_DistanceToTarget(elf, p), start - 40) << "it comes at the player";

    // Health is compared after every single frame and the mark is moved after each hit, so the
    // bounds apply to one blow and not to a sum. Four hits cost at most 4 * 6 = 24, which leaves
    // the player alive throughout.
    int health = p->health, hits = 0;
    for (int n = 0; n < 300 && hits < 4; n++) {
        G_RunFrame();
        if (p->health != health) {
            const int d = health - p->health;
            EXPECT_GE(d, 2 + bonus);
            EXPECT_LE(d, 4 + bonus);
            health = p->health;
            hits++;
        }
    }
    EXPECT_GT(hits, 0) << "never struck";
    // Either sound will do, so the two counts are added instead of tying a sound to the head that
    // was picked.
    EXPECT_GT(Played(elf, "monsters/plagueElf/hookhit.wav") + Played(elf, "monsters/plagueElf/hamhit.wav"), 0);
}

TEST_F(KindsTest, ASpellCastingElfHurtsThePlayerFromAfar)
{
    StartKindsLevel();
    const vec3_t at = {-300, 0, 8}, player_at = {100, 0, 24};
    edict_s     *elf = Kind("monster_plagueElf", at, 0, 0x10);
    ASSERT_NE(elf, nullptr);
    Frames(3);
    edict_s  *p = Player(player_at);
    bool      spell_seen = false;
    // The sighting is latched, because the spell entity may already be gone in the frame in which
    // the health drops. Once it is true the search is skipped.
    const int n = FramesUntil(
        [&] {
            spell_seen = spell_seen || G_Find(nullptr, FOFS(classname), "plagueElf_Spell");
            return p->health < 100;
        },
        200);
    EXPECT_LT(n, 200) << "the spell never hurt the player";
    EXPECT_TRUE(spell_seen);
    EXPECT_GT(M_DistanceToTarget(elf, p), 150) << "cast from afar";
    // The run stops at the first loss of health, so this is the damage of that first hit. The
    // upper bound rises with the skill: at skill 1 it is 9.
    EXPECT_GE(100 - p->health, 4);
    EXPECT_LE(100 - p->health, 8 + int(skill->value));
}

// The rows sit on both sides of the limits: -5 still dies by the count, -11 and -79 are thrown
// back, and -80 bursts. The row at -79 has count 3 as well, which shows that the depth of the fall
// in health wins over the count.
TEST_F(KindsTest, APlagueElfDiesByItsMapCountOrIsThrownBackOrBurstsByItsHealth)
{
    StartKindsLevel();
    struct row_s {
        const char *what;
        int         count, health_after, anim;  // anim -1: burst
    } rows[] = {
        {"count 3, killed plainly", 3, -5, ANIM_DIE3},
        {"count 1", 1, 0, ANIM_DIE1},
        {"killed at -11", 0, -11, ANIM_KDEATH_GO},
        {"killed at -79", 3, -79, ANIM_KDEATH_GO},
        {"killed at -80", 0, -80, -1},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 8};
        edict_s     *elf = Kind("monster_plagueElf", at);
        // The count is written straight into the entity after the spawn, so it has to be in place
        // before the killing blow, when the death move is chosen.
        elf->count = r.count;
        Frames(2);
        // Sounds from the spawn and the first frames are dropped, so that the counts below belong
        // to the death alone.
        played.clear();
        // The damage is worked back from the health wanted afterwards: an elf with 50 left that
        // should end at -11 takes 50 + 11 = 61. Reading the current health keeps this right
        // whatever MonsterHealth gives.
        Hurt(elf, elf->health - r.health_after, DMGF_NO_KNOCKBACK | DMGF_NO_BLOOD);
        if (r.anim < 0) {
            EXPECT_GT(Played(elf, "monsters/plagueElf/gib2.wav"), 0);
            continue;
        }
        EXPECT_EQ(elf->anim_id, r.anim);
        // The message handler must have changed within the Hurt call itself, before another frame
        // runs.
        EXPECT_EQ(elf->msgHandler, DeadMsgHandler);
        Frames(1);
        // The name is only the beginning of a path, so whichever death cry was picked is counted,
        // and exactly one is allowed.
        EXPECT_EQ(Played(elf, "monsters/plagueElf/death"), 1) << "a death cry";
        // A thrown body is still on its way at this point; its flight and landing have a test of
        // their own.
        if (r.anim != ANIM_KDEATH_GO) {
            Frames(14);
            EXPECT_TRUE(elf->server_flags & SVF_DEADMONSTER);
            EXPECT_EQ(elf->think, nullptr) << "a corpse";
        }
        // Every row spawns at the same spot, so the body has to go before the next elf arrives.
        G_FreeEdict(elf);
    }
}

// Thrown back, the body flies in its loop until ground is near below it,
// then lands once with its bounce; neither the throw nor the landing
// starts the landing again.
TEST_F(KindsTest, AThrownBackElfLandsFromItsFlightOnceWithItsBounce)
{
    using namespace plagueelf;
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *elf = Kind("monster_plagueElf", at);
    Frames(2);
    // Eleven more than its health leaves exactly -11, a depth that throws the body back without
    // bursting it.
    Hurt(elf, elf->health + 11, DMGF_NO_KNOCKBACK | DMGF_NO_BLOOD);
    ASSERT_EQ(elf->anim_id, ANIM_KDEATH_GO);
    // Only changes of move are recorded, so the list gives the order of the moves, and a return to
    // an earlier one would show up as an extra entry.
    std::vector<int> anims = {elf->anim_id};
    for (int i = 0; i < 60; i++) {
        Frames(1);
        if (elf->anim_id != anims.back())
            anims.push_back(elf->anim_id);
        // An elasticity of 1.25 is the sign of the landing, so seeing it while the throw still
        // plays would mean that the landing had begun too early.
        if (elf->anim_id == ANIM_KDEATH_GO) {
            EXPECT_NE(elf->elasticity, 1.25f) << "no landing during the throw";
        }
    }
    EXPECT_EQ(anims, (std::vector<int>{ANIM_KDEATH_GO, ANIM_KDEATH_LOOP, ANIM_KDEATH_END}));
    EXPECT_FLOAT_EQ(elf->elasticity, 1.25f);
    EXPECT_FLOAT_EQ(elf->friction, 0.5f);
}

TEST_F(KindsTest, AHurtElfCriesInPainOnlyOnceASecond)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 8};
    edict_s     *elf = Kind("monster_plagueElf", at);
    Frames(2);
    // With 1000 health the two blows of 900 and 50 leave 50, so the elf stays alive and pain is
    // the only reaction in question.
    elf->health = 1000;
    Hurt(elf, 900);  // always at least flrand(0, health)
    EXPECT_EQ(elf->anim_id, ANIM_PAIN1);
    Frames(1);
    EXPECT_EQ(Played(elf, "monsters/plagueElf/pain"), 1);
    // Leaving the pain move first makes a second pain visible: had the elf stayed in it, the move
    // would look the same whether or not the blow restarted it.
    SetAnim(elf, ANIM_RUN1);
    Hurt(elf, 50);
    EXPECT_EQ(elf->anim_id, ANIM_RUN1) << "within the second of the last pain";
}

// Cutting: a blow that may cut and certainly passes its test (damage far
// above the health) takes the part off; one that may not cut marks it.
TEST_F(KindsTest, HeavyBlowsCutOffThePartTheyHitAndLighterOnesMarkIt)
{
    StartKindsLevel();
    // The cutting bit travels in the same number as the body part, so a row without it is a hit on
    // the same place that may only mark.
    constexpr int CUT = 0x10;
    struct row_s {
        const char *what;
        int         location;
        bool        dead_first;
        int         node;
        bool        hidden, damaged, kills;
    } rows[] = {
        {"head, cutting", hl_Head | CUT, false, NODE_HEAD, true, false, true},
        {"head, not cutting", hl_Head, false, NODE_HEAD, false, true, false},
        {"upper body, cutting", hl_TorsoFront | CUT, false, NODE_UPPERBODY, true, false, true},
        {"left arm, cutting", hl_ArmUpperLeft | CUT, false, NODE_LEFTARM, true, false, false},
        {"right arm, cutting", hl_ArmLowerRight | CUT, false, NODE_RIGHTARM, true, false, false},
        {"leg of the living", hl_LegUpperLeft | CUT, false, NODE_LEG1, false, true, false},
        {"leg of the dead", hl_LegLowerRight | CUT, true, NODE_LEG2, true, false, false},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 8};
        edict_s     *elf = Kind("monster_plagueElf", at);
        Frames(2);
        // The health is set by hand and no death is played, so the leg rows differ from each other
        // by the sign of the health, besides the side and the bit.
        if (r.dead_first)
            elf->health = -5;
        else
            elf->health = 40;
        // The hook is called directly and takes no health as ordinary damage would. A death in the
        // rows that kill therefore comes from the cut itself, or from the messages it posts, which
        // are handled next.
        elf->monsterinfo.dismember(elf, 5000, r.location);
        ProcessMessages(elf);
        EXPECT_EQ(Hidden(elf, r.node), r.hidden);
        EXPECT_EQ(DamagedNode(elf, r.node), r.damaged);
        if (r.damaged) {
            // The marked part uses the skin one above the body's: 1 on an elf with skin 0, 3 on
            // one with skin 2.
            EXPECT_EQ(elf->entstate.mesh_nodes[r.node].skin, int(elf->entstate.skinnum) + 1);
        }
        if (!r.dead_first) {
            EXPECT_EQ(elf->health <= 0, r.kills);
        }
        // Losing the right arm takes away melee and missiles together, so the elf can only flee.
        if (r.node == NODE_RIGHTARM && r.hidden) {
            EXPECT_TRUE(elf->monsterinfo.aiflags & AIF_NOMELEE);
            EXPECT_TRUE(elf->monsterinfo.aiflags & AIF_NOMISSILE);
            EXPECT_TRUE(elf->monsterinfo.aiflags & AIF_COWARD) << "no attack left";
        }
        G_FreeEdict(elf);
    }

    // Locations outside the body do nothing.
    const vec3_t at = {0, 0, 8};
    edict_s     *elf = Kind("monster_plagueElf", at);
    // -1 has every bit set, the cutting bit among them, so a negative location must be turned away
    // before it is split into part and bit.
    for (int loc : {0, -1, 64})
        elf->monsterinfo.dismember(elf, 5000, loc);
    // The tool's heads cannot be in this range, since two of them are hidden from the start and
    // would fail the check.
    for (int node = NODE_UPPERBODY; node <= NODE_HEAD; node++)
        EXPECT_FALSE(Hidden(elf, node) || DamagedNode(elf, node)) << node;
}

TEST_F(KindsTest, AnElfAloneShoutsOnceAndElvesTogetherAnswerEachOther)
{
    StartKindsLevel({"+set", "skill", "1"});
    struct row_s {
        const char *what;
        int         elves;
        bool        named;
    } rows[] = {{"alone", 1, false}, {"with a neighbour", 2, false}, {"named", 2, true}};
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<edict_s *> elves;
        for (int i = 0; i < r.elves; i++) {
            const vec3_t at = {0, float(i * 80), 8};
            elves.push_back(Kind("monster_plagueElf", at));
            // The name is given after the spawn but before the sighting, which is when it matters.
            if (r.named)
                elves.back()->targetname = const_cast<char *>("elf");
        }
        Frames(2);
        const vec3_t player_at = {300, 0, 24};
        edict_s     *p = Player(player_at);
        played.clear();
        edict_s *caller = elves[0];
        caller->enemy = p;
        // The sight message is posted and handled by hand, so the caller's choice can be read
        // before any frame changes it.
        QPostMessage(caller, GMSG_SIGHT, PRI_DIRECTIVE, "be", 0, p);
        ProcessMessages(caller);
        if (r.named) {
            // The index holds the number of other elves found: 0 for one alone, 1 with a
            // neighbour, and -1 when no count was made.
            EXPECT_EQ(caller->monsterinfo.misc_index, -1) << "a named elf never counts or calls";
            EXPECT_EQ(Played(caller, "monsters/plagueElf/voices/"), 0);
        } else if (r.elves == 1) {
            EXPECT_EQ(caller->monsterinfo.misc_index, 0);
            EXPECT_NE(caller->anim_id, ANIM_CURSING);
            EXPECT_NE(caller->anim_id, ANIM_POINT);
        } else {
            EXPECT_EQ(caller->monsterinfo.misc_index, 1);
            EXPECT_TRUE(caller->anim_id == ANIM_CURSING || caller->anim_id == ANIM_POINT);
            edict_s *other = elves[1];
            // The answer reaches the neighbour as a message too, so its queue is run here to read
            // the waiting voice before a frame can play it.
            ProcessMessages(other);
            EXPECT_GE(other->monsterinfo.voice_response, 22) << "an answer waits its turn";
            EXPECT_LE(other->monsterinfo.voice_response, 32);
            // The answer is played once its time has come.
            const int slot = other->monsterinfo.voice_response;
            Frames(30);
            EXPECT_EQ(other->monsterinfo.voice_response, 0);
            (void)slot;
        }
        // A second sighting must add no voice. The count is taken just before it is handled, so
        // earlier shouts do not matter, and a named elf simply stays at none.
        QPostMessage(caller, GMSG_SIGHT, PRI_DIRECTIVE, "be", 0, p);
        const int before = Played(caller, "monsters/plagueElf/voices/");
        ProcessMessages(caller);
        EXPECT_EQ(Played(caller, "monsters/plagueElf/voices/"), before) << "it calls once";
        for (edict_s *e : elves)
            G_FreeEdict(e);
        // The player is taken out of the world by hand, so that the next row places its own and
        // the new elves meet nobody early.
        p->in_use = false;
        gi.unlinkentity(p);
        Frames(1);
    }
}

TEST_F(KindsTest, TheInvisibleGuardFadesToNothingOrToFiftyAtSkillZeroAndADeadOneComesBack)
{
    struct row_s {
        const char *skill;
        int         faded;
    } rows[] = {{"1", 0}, {"0", 50}};
    // One level serves both rows; the skill is forced before each spawn, so each guard lives under
    // its own value.
    StartKindsLevel();
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.skill);
        Cvar_ForceSet("skill", r.skill);
        const vec3_t at = {0, 0, 8};
        edict_s     *g = Kind("monster_palace_plague_guard_invisible", at, 0);
        ASSERT_NE(g, nullptr);
        Frames(20);
        // The fourth colour byte is the opacity: 0 cannot be seen at all, 50 is a faint shape, and
        // 255 is solid.
        EXPECT_EQ(g->entstate.color[3], r.faded);
        EXPECT_TRUE(g->server_flags & SVF_NO_AUTOTARGET);
        // Five below zero is a plain kill, so a body remains whose opacity can be read while it
        // comes back.
        Hurt(g, g->health + 5, DMGF_NO_KNOCKBACK | DMGF_NO_BLOOD);
        Frames(20);
        EXPECT_EQ(g->entstate.color[3], 255) << "a dead guard is seen";
        EXPECT_FALSE(g->server_flags & SVF_NO_AUTOTARGET);
        G_FreeEdict(g);
    }
}

TEST_F(KindsTest, TheBeeIsAPlainProp)
{
    StartKindsLevel();
    const vec3_t at = {0, 0, 40};
    edict_s     *bee = Kind("monster_bee", at);
    ASSERT_NE(bee, nullptr);
    // The id is checked as a bare number, so shifting the order of the class ids would fail here.
    EXPECT_EQ(bee->class_id, 27);
    EXPECT_FALSE(bee->server_flags & SVF_MONSTER);
    EXPECT_EQ(bee->health, 40);
    EXPECT_TRUE(VectorCompare(bee->box_min, std::array<float, 3>{-2, -2, -25}.data()));
    EXPECT_TRUE(VectorCompare(bee->box_max, std::array<float, 3>{2, 2, 25}.data()));
    EXPECT_NE(bee->entstate.modelindex, 0);
    EXPECT_EQ(classStatics[CID_BEE].resInfo, nullptr) << "its resources stay its own";
}

}  // namespace
