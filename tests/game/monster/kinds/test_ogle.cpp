// The ogle on a forged room through the real server: the work its map flags
// give it, the link to its overseer and the links refused, the blows of its
// tools with a player beside it, its rests, its gang's song, turning on an
// overseer grown weak and the body kept at the edge of bursting.
#include "game/monster/kinds/m_ogle_local.h"
#include "game/monster/kinds_fixture.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using nvtest::KindsTest;

using ogle::ANIM_DEATH2;
using ogle::ANIM_PAIN1;
using ogle::ANIM_PAIN3;
using ogle::ANIM_REST1_TRANS;
using ogle::ANIM_REST3_WIPE;
using ogle::ANIM_REST4;
using ogle::ANIM_WORK1;
using ogle::ANIM_WORK2;
using ogle::ANIM_WORK3;
using ogle::ANIM_WORK4;
using ogle::ANIM_WORK5;
using ogle::NODE_HAMMER;
using ogle::NODE_PICK;
using ogle::NODE_SPIKE;
using ogle::OF_HAMMER4;
using ogle::OF_HAMMER5;
using ogle::OF_LEAD_SINGER;
using ogle::OF_PICK4;
using ogle::OF_PICK5;
using ogle::OF_PUSHER;
using ogle::OF_SPIKE;
constexpr unsigned NO_WORK_FLAG = 0x200;  // a map flag that names no work: the default one

bool Shown(const edict_s *e, int node) { return !(e->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN); }

std::vector<std::string> dev_lines;

void RecordDeveloperLine(const char *fmt, ...)
{
    char    text[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    dev_lines.emplace_back(text);
}

class OgleTest : public KindsTest {
protected:
    void (*old_dprintf)(const char *, ...) = nullptr;

    void StartMine(std::vector<std::string> extra = {})
    {
        StartKindsLevel(std::move(extra));
        dev_lines.clear();
        old_dprintf = gi.dprintf;
        gi.dprintf = RecordDeveloperLine;
    }

    edict_s *Ogle(const vec3_t at, unsigned flags, const char *target = nullptr)
    {
        edict_s *e = G_Spawn();
        e->target = const_cast<char *>(target);
        e->classname = const_cast<char *>("monster_ogle");
        VectorCopy(at, e->entstate.origin);
        e->spawnflags = flags;
        ED_CallSpawn(e);
        return e->in_use ? e : nullptr;
    }

    edict_s *Overlord(const vec3_t at, const char *name, float yaw = 0)
    {
        edict_s *e = G_Spawn();
        e->targetname = const_cast<char *>(name);
        e->classname = const_cast<char *>("monster_seraph_overlord");
        VectorCopy(at, e->entstate.origin);
        e->entstate.angles[YAW] = e->ideal_yaw = yaw;
        ED_CallSpawn(e);
        return e->in_use ? e : nullptr;
    }

    static bool Said(const std::string &part)
    {
        for (const std::string &l : dev_lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(OgleTest, MapFlagsGiveEachOgleItsWorkAndItsTools)
{
    StartMine();
    struct row_s {
        unsigned flags;
        int      anim, anim_or;
        bool     spike, pick, hammer;
    } rows[] = {
        {OF_PICK4, ANIM_WORK4, ANIM_WORK4, false, true, false},
        {OF_PICK5, ANIM_WORK5, ANIM_WORK5, false, true, false},
        {OF_SPIKE, ANIM_WORK1, ANIM_WORK2, true, false, true},
        {OF_HAMMER4, ANIM_WORK4, ANIM_WORK4, false, false, true},
        {OF_HAMMER5, ANIM_WORK5, ANIM_WORK5, false, false, true},
        {NO_WORK_FLAG, ANIM_WORK3, ANIM_WORK3, true, false, true},
        {OF_PUSHER, ANIM_WORK3, ANIM_WORK3, true, false, true},
    };
    float y = -400;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.flags);
        const vec3_t at = {0, y += 100, 32};
        edict_s     *o = Ogle(at, r.flags);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->anim_id == r.anim || o->anim_id == r.anim_or) << o->anim_id;
        EXPECT_EQ(Shown(o, NODE_SPIKE), r.spike);
        EXPECT_EQ(Shown(o, NODE_PICK), r.pick);
        EXPECT_EQ(Shown(o, NODE_HAMMER), r.hammer);
        EXPECT_EQ(o->spawnflags, 0u) << "the flags move into misc_flags";
        EXPECT_TRUE(o->server_flags & SVF_NO_AUTOTARGET);
        EXPECT_EQ(o->health, MonsterHealth(100));
    }
    // No flag at all: one of the five set-ups, drawn.
    for (int i = 0; i < 12; i++) {
        const vec3_t at = {-300 + 50.0f * i, 300, 32};
        edict_s     *o = Ogle(at, 0);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->anim_id >= ANIM_WORK1 && o->anim_id <= ANIM_WORK5 && o->anim_id != ANIM_WORK3) << o->anim_id;
    }
}

// The gang's target names its overseer; a name that finds nothing or the
// wrong kind is refused aloud and the ogle works alone.
TEST_F(OgleTest, AnOgleFindsItsOverseerAndRefusesATargetThatIsNone)
{
    StartMine();
    const vec3_t lord_at = {0, 0, 40}, a = {-200, 200, 32}, b = {200, 200, 32}, c = {0, -200, 32}, d = {0, 300, 32};
    edict_s     *lord = Overlord(lord_at, "gang");
    edict_s     *rat = Kind("monster_rat", d);
    ASSERT_NE(rat, nullptr);
    rat->targetname = const_cast<char *>("rats");
    edict_s *linked = Ogle(a, OF_PICK4, "gang");
    edict_s *nothing = Ogle(b, OF_PICK4, "nobody");
    edict_s *wrong = Ogle(c, OF_PICK4, "rats");
    Frames(3);
    EXPECT_EQ(M_OgleOverseer(linked), lord);
    EXPECT_EQ(M_OgleOverseer(nothing), nullptr);
    EXPECT_EQ(M_OgleOverseer(wrong), nullptr);
    EXPECT_TRUE(Said("nobody names nothing"));
    EXPECT_TRUE(Said("rats names no seraph overlord"));
    EXPECT_FALSE(Said("target gang"));
}

// It chips at its rock with the tool it holds and never keeps a player
// beside it as its enemy, even one that strikes it.
TEST_F(OgleTest, OglesWorkWithTheirToolsAndIgnoreAPlayer)
{
    StartMine();
    const vec3_t pick_at = {-100, 0, 32}, hammer_at = {100, 0, 32}, spike_at = {0, 200, 32};
    edict_s *pick = Ogle(pick_at, OF_PICK4), *hammer = Ogle(hammer_at, OF_HAMMER4), *spike = Ogle(spike_at, OF_SPIKE);
    for (edict_s *o : {pick, hammer, spike})
        o->monsterinfo.attack_finished = level.time + 1000;  // no rest during the test
    const vec3_t p_at = {0, 60, 24};
    edict_s     *p = Player(p_at);
    Frames(2);
    Hurt(hammer, 1, DMGF_NO_KNOCKBACK, p);
    for (int n = 0; n < 150; n++) {
        G_RunFrame();
        for (edict_s *o : {pick, hammer, spike})
            ASSERT_NE(o->enemy, p) << "frame " << n;
    }
    EXPECT_GT(Played(pick, "monsters/ogle/pick"), 0);
    EXPECT_GT(Played(hammer, "monsters/ogle/hammer"), 0);
    EXPECT_GT(Played(spike, "monsters/ogle/spike"), 0);
    EXPECT_EQ(p->health, 100);
}

// Past its time of work it rests now and then: a pick ogle sits down or
// wipes its brow, a spike ogle wipes its brow and goes back to work.
TEST_F(OgleTest, AnOgleRestsOnceItsWorkTimeIsPast)
{
    StartMine();
    const vec3_t a = {-100, 0, 32}, b = {100, 0, 32};
    edict_s     *pick = Ogle(a, OF_PICK4), *spike = Ogle(b, OF_SPIKE);
    pick->monsterinfo.attack_finished = spike->monsterinfo.attack_finished = level.time + 0.5f;
    bool pick_rested = false, spike_wiped = false;
    for (int n = 0; n < 600 && !(pick_rested && spike_wiped); n++) {
        G_RunFrame();
        pick_rested |= pick->monsterinfo.ai_mood == MOOD_REST ||
                       (pick->anim_id >= ANIM_REST1_TRANS && pick->anim_id <= ANIM_REST4);
        spike_wiped |= spike->anim_id == ANIM_REST3_WIPE;
    }
    EXPECT_TRUE(pick_rested);
    EXPECT_TRUE(spike_wiped);
    EXPECT_GT(Played(spike, "monsters/ogle/wipebrow"), 0);
    EXPECT_GT(spike->monsterinfo.attack_finished, level.time) << "the next rest is 45 s away";
}

// With "singing_ogles" set one ogle of a gang leads; the chorus is every
// member's own voice at a quarter volume.
struct sung_s {
    const edict_s *who;
    std::string    name;
    float          volume;
};
std::vector<sung_s> sung;

TEST_F(OgleTest, AGangSingsWithOneLeadAndEveryMemberInTheChorus)
{
    StartMine({"+set", "singing_ogles", "1"});
    gi.sound = [](edict_s *ent, chan_t, int index, float volume, float, float) {
        sung.push_back({ent, SoundName(index), volume});
    };
    sung.clear();
    const vec3_t a = {-100, 0, 32}, b = {100, 0, 32}, c = {0, 300, 32};
    edict_s *one = Ogle(a, OF_PICK4, "gang"), *two = Ogle(b, OF_HAMMER4, "gang"), *other = Ogle(c, OF_PICK4, "another");
    const int lead = OF_LEAD_SINGER;
    EXPECT_EQ(((one->monsterinfo.misc_flags & lead) != 0) + ((two->monsterinfo.misc_flags & lead) != 0), 1);
    EXPECT_TRUE(other->monsterinfo.misc_flags & lead) << "a gang of its own, a lead of its own";
    for (edict_s *o : {one, two, other})
        o->monsterinfo.attack_finished = level.time + 1000;
    Frames(120);
    int chorus_one = 0, chorus_two = 0, solos = 0;
    for (const sung_s &s : sung) {
        if (s.name == "monsters/ogle/chorus1.wav") {
            EXPECT_FLOAT_EQ(s.volume, 0.25f);
            chorus_one += s.who == one;
            chorus_two += s.who == two;
        }
        if (s.name.rfind("monsters/ogle/solo", 0) == 0 && (s.who == one || s.who == two))
            solos++;
    }
    EXPECT_EQ(chorus_one, 1);
    EXPECT_EQ(chorus_two, 1);
    Frames(200);  // 16 s on: the lead's solo comes
    solos = 0;
    for (const sung_s &s : sung)
        solos += s.name == "monsters/ogle/solo2.wav" && (s.who == one || s.who == two);
    EXPECT_EQ(solos, 1);
}

// An overseer at 125 health is borne; at 124 its ogles cry out and turn on it.
TEST_F(OgleTest, OglesTurnOnTheirOverseerOnceItIsWeakened)
{
    StartMine();
    const vec3_t lord_at = {0, 0, 40}, a = {-150, 150, 32}, b = {150, 150, 32};
    edict_s     *lord = Overlord(lord_at, "gang", 90);
    edict_s     *one = Ogle(a, OF_PICK4, "gang"), *two = Ogle(b, OF_HAMMER4, "gang");
    for (edict_s *o : {one, two})
        o->monsterinfo.attack_finished = level.time + 1000;
    Frames(3);
    ASSERT_EQ(M_OgleOverseer(one), lord);
    lord->health = 125;
    Frames(60);
    EXPECT_EQ(one->enemy, nullptr);
    EXPECT_EQ(two->enemy, nullptr);

    lord->health = 124;
    EXPECT_LT(FramesUntil([&] { return one->enemy == lord && two->enemy == lord; }, 60), 60);
    EXPECT_GT(Played(one, "monsters/ogle/enrage") + Played(two, "monsters/ogle/enrage"), 0);
    const int before = lord->health;
    EXPECT_LT(FramesUntil([&] { return lord->health < before; }, 300), 300) << "the ogles strike it";
}

// Killed at exactly -80 the ogle falls with its second death; below that it bursts.
TEST_F(OgleTest, AnOgleKilledAtMinusEightyFallsAndBelowItBursts)
{
    StartMine();
    const vec3_t a = {-100, 0, 32}, b = {100, 0, 32};
    edict_s     *kept = Ogle(a, OF_PICK4), *burst = Ogle(b, OF_PICK4);
    Frames(2);
    Hurt(kept, kept->health + 80);
    Hurt(burst, burst->health + 81);
    EXPECT_EQ(kept->health, -80);
    EXPECT_EQ(kept->anim_id, ANIM_DEATH2);
    EXPECT_NE(kept->think, BecomeDebris);
    EXPECT_EQ(burst->think, BecomeDebris);
    Frames(20);
    EXPECT_TRUE(kept->in_use);
    EXPECT_FALSE(Shown(kept, NODE_PICK)) << "it throws its tools away";
}

}  // namespace

namespace {

// Used, the pusher leans into its cart and both roll on; against the wall
// the cart stops and the ogle wipes its brow.
TEST_F(OgleTest, APusherRollsItsCartUntilTheWallStopsIt)
{
    StartMine();
    edict_s *cart = G_Spawn();
    cart->classname = const_cast<char *>("obj_minecart");
    cart->targetname = const_cast<char *>("cart");
    VectorSet(cart->entstate.origin, 300, 0, 24);
    ED_CallSpawn(cart);
    ASSERT_TRUE(cart->in_use);
    const vec3_t at = {230, 0, 32};
    edict_s     *pusher = G_Spawn();
    pusher->classname = const_cast<char *>("monster_ogle");
    pusher->target = const_cast<char *>("cart");
    pusher->targetname = const_cast<char *>("pusher");
    VectorCopy(at, pusher->entstate.origin);
    pusher->spawnflags = OF_PUSHER;
    ED_CallSpawn(pusher);
    Frames(5);
    EXPECT_EQ(pusher->anim_id, ANIM_REST4) << "it waits behind its cart";
    const float start = cart->entstate.origin[0];
    ASSERT_NE(pusher->use, nullptr);
    pusher->use(pusher, nullptr, nullptr);
    Frames(20);
    EXPECT_GT(cart->entstate.origin[0], start + 40) << "the cart rolls";
    EXPECT_GT(pusher->entstate.origin[0], at[0] + 40) << "and the ogle follows it";
    EXPECT_LT(FramesUntil([&] { return pusher->monsterinfo.ai_mood == MOOD_REST; }, 400), 400)
        << "the wall stops the cart";
    EXPECT_GT(Played(pusher, "monsters/ogle/wipebrow"), 0);
    EXPECT_LT(cart->entstate.origin[0], 512);
}

// A blow to an arm marks the piece it strikes; one that may cut takes the
// piece off with all below it, and without its tool arm the ogle is a coward
// that no longer strikes. Legs and body are only ever marked.
TEST_F(OgleTest, ACuttingBlowTakesAnArmOffFromWhereItStrikesAndAWeakerOneMarksIt)
{
    using namespace ogle;
    StartMine();
    constexpr int CUT = HL_SEVERING;
    struct row_s {
        const char      *what;
        int              first, location;  // first: a blow before, 0 none
        std::vector<int> gone, marked;
        bool             coward;
    };
    const row_s rows[] = {
        {"the spike arm above the elbow",
         0,
         hl_ArmUpperLeft | CUT,
         {NODE_SPIKEARM_UPPER, NODE_SPIKEARM_LOWER, NODE_SPIKE},
         {},
         false},
        {"the spike arm below it", 0, hl_ArmLowerLeft | CUT, {NODE_SPIKEARM_LOWER, NODE_SPIKE}, {}, false},
        {"the spike arm, not cutting", 0, hl_ArmUpperLeft, {}, {NODE_SPIKEARM_UPPER}, false},
        {"the tool arm above the elbow",
         0,
         hl_ArmUpperRight | CUT,
         {NODE_TOOLARM_UPPER, NODE_TOOLARM_LOWER, NODE_HAMMER, NODE_TOOLPART},
         {},
         true},
        {"the tool arm below it",
         0,
         hl_ArmLowerRight | CUT,
         {NODE_TOOLARM_LOWER, NODE_HAMMER, NODE_TOOLPART},
         {},
         true},
        {"the tool arm, not cutting", 0, hl_ArmLowerRight, {}, {NODE_TOOLARM_LOWER}, false},
        {"a piece already gone", hl_ArmLowerLeft | CUT, hl_ArmLowerLeft, {NODE_SPIKEARM_LOWER, NODE_SPIKE}, {}, false},
        {"a leg", 0, hl_LegLowerLeft | CUT, {}, {NODE_LEG_LEFT}, false},
        {"the other leg", 0, hl_LegUpperRight | CUT, {}, {NODE_LEG_RIGHT}, false},
        {"the head marks the body", 0, hl_Head | CUT, {}, {NODE_BODY}, false},
        {"no place", 0, hl_NonSpecific | CUT, {}, {}, false},
        {"a place it has no piece at", 0, hl_WingedPoints | CUT, {}, {}, false},
    };
    const auto in = [](const std::vector<int> &v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t at = {0, 0, 32};
        edict_s     *o = Ogle(at, OF_SPIKE);
        ASSERT_NE(o, nullptr);
        bool shown[NODE_TOOLPART + 1];
        for (int n = NODE_BODY; n <= NODE_TOOLPART; n++)
            shown[n] = Shown(o, n);
        if (r.first)
            o->monsterinfo.dismember(o, 5000, r.first);
        o->monsterinfo.dismember(o, 5000, r.location);
        for (int n = NODE_BODY; n <= NODE_TOOLPART; n++) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Shown(o, n), shown[n] && !in(r.gone, n));
            EXPECT_EQ((o->entstate.mesh_nodes[n].flags & MESH_NODE_OWN_SKIN) != 0, in(r.marked, n));
        }
        EXPECT_EQ((o->monsterinfo.aiflags & AIF_COWARD) != 0, r.coward);
        EXPECT_EQ((o->monsterinfo.aiflags & AIF_NOMELEE) != 0, r.coward);
        G_FreeEdict(o);
    }
}

}  // namespace
