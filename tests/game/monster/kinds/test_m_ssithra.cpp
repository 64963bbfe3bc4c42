// The plague ssithra on a forged room with a pool through the real server:
// its spawn and looks, the swimming test, the leap out of the water at a
// player on the bank, the dive from the bank, each arrow's damage, ducking
// and jumping on a warning, the cut through the middle into two halves that
// are both freed in the end (and never act on each other once one is
// gone), the headless run, and a buoy index past the network refused.
#include "game/monster/kinds/m_ssithra_local.h"
#include "game/monster/kinds_fixture.h"
#include "qcommon/fx_ids.h"

#include <cstdarg>
#include <cstring>
#include <set>

namespace {

constexpr int ANIM_DIVE1 = 6, ANIM_DUCKSHOOT1 = 7, ANIM_FJUMP = 10, ANIM_BREACH1 = 15;
constexpr int ANIM_HEADLESS = 37, ANIM_DEATH_C = 39, ANIM_DEAD_B = 40, ANIM_SLICED = 42;
constexpr int NODE_LOWER_CAP = 2, NODE_UPPER_TORSO = 5, NODE_NECK = 6, NODE_UPPER_CAP = 7, NODE_LEFT_ARM = 8,
              NODE_RIGHT_ARM = 9, NODE_HEAD = 10;
constexpr float BANK_TOP = 128, WATER_TOP = 112, POOL_FLOOR = 40;

struct sent_s {
    const edict_s *on;
    int            type, flags, sub;
};
std::vector<sent_s> sent;

int CaptureEffect(edict_s *ent, int type, int flags, const vec3_t, const char *format, ...)
{
    sent_s  e{ent, type, flags, -1};
    va_list args;
    va_start(args, format);
    if (format && (format[0] == 'b' || format[0] == 's'))
        e.sub = va_arg(args, int);
    va_end(args);
    sent.push_back(e);
    return 0;
}

int Sent(int type, int sub = -1)
{
    int n = 0;
    for (const sent_s &e : sent)
        n += e.type == type && (sub < 0 || e.sub == sub);
    return n;
}

bool Hidden(const edict_s *e, int node) { return e->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN; }

// A room with banks 128 high round a pool (x 0..400, y -200..200) whose
// water, 72 deep, stands 16 below them.
class SsithraTest : public nvtest::KindsTest {
protected:
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-512, -512, 0}, {0, 512, BANK_TOP}) +
               forge::BoxBrush({400, -512, 0}, {512, 512, BANK_TOP}) +
               forge::BoxBrush({0, -512, 0}, {400, -200, BANK_TOP}) +
               forge::BoxBrush({0, 200, 0}, {400, 512, BANK_TOP}) +
               forge::BoxBrush({0, -200, 0}, {400, 200, POOL_FLOOR}) +
               forge::BoxBrush({0, -200, POOL_FLOOR}, {400, 200, WATER_TOP}, "demo/water", CONTENTS_WATER);
    }

    void Start(const char *skill = "0")
    {
        StartKindsLevel({"+set", "skill", skill});
        sent.clear();
        gi.CreateEffect = CaptureEffect;
    }

    // A ssithra that is no chieftain (its crests are spoiled at random).
    edict_s *Plain(const vec3_t at, float yaw = 0, unsigned flags = 0)
    {
        edict_s *s = Kind("monster_plague_ssithra", at, yaw, flags);
        if (s && !(flags & 0x20) && (s->spawnflags & 0x20)) {
            s->spawnflags &= ~0x20u;
            s->entstate.scale = s->monsterinfo.move_scale = 1.1f;
        }
        return s;
    }

    edict_s *BankPlayer(float x, float y = 0)
    {
        const vec3_t at = {x, y, BANK_TOP + 24};
        return Player(at);
    }

    static int Count(const char *classname)
    {
        int n = 0;
        for (int i = 0; i < globals.entity_count; i++)
            n += g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, classname);
        return n;
    }
};

TEST_F(SsithraTest, SpawnsUnderBothNamesWithItsLooksAndOnlyAChieftainKeepsItsCrests)
{
    Start();
    float y = -300;
    for (const char *name : {"monster_ssithra", "monster_plague_ssithra"}) {
        SCOPED_TRACE(name);
        const vec3_t at = {-300, y += 150, BANK_TOP + 40};
        edict_s     *s = Kind(name, at);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->class_id, CID_PLAGUE_SSITHRA);
        EXPECT_EQ(s->mass, 200);
        EXPECT_EQ(s->eye_height, 20);
        EXPECT_EQ(s->materialtype, MAT_FLESH);
        for (int node : {NODE_LOWER_CAP, NODE_NECK, NODE_UPPER_CAP, 15})
            EXPECT_TRUE(Hidden(s, node)) << "node " << node;
        EXPECT_TRUE(s->entstate.skinnum == 0 || s->entstate.skinnum == 2);
        EXPECT_EQ(s->entstate.skinnum == 2, (s->spawnflags & 0x40) != 0) << "the tough one wears skin 2";
        const bool chieftain = s->spawnflags & 0x20;
        EXPECT_FLOAT_EQ(s->entstate.scale, chieftain ? 1.5f : 1.1f);
        // The easiest skill halves every creature's health.
        EXPECT_EQ(s->health, (MonsterHealth(125) + (chieftain ? 75 : 0)) / 2);
    }
    const vec3_t at = {-300, 250, BANK_TOP + 40};
    edict_s     *chief = Kind("monster_plague_ssithra", at, 0, 0x20);
    ASSERT_NE(chief, nullptr);
    for (int node = 11; node <= 14; node++)
        EXPECT_EQ(chief->entstate.mesh_nodes[node].flags, 0) << "crest " << node;
    EXPECT_FLOAT_EQ(chief->entstate.scale, 1.5f);
    EXPECT_EQ(chief->entstate.color[2], 128);

    const vec3_t prop_at = {-200, -300, BANK_TOP};
    edict_s     *corpse = Kind("obj_corpse_ssithra", prop_at);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->entstate.frame, 31);
    EXPECT_EQ(corpse->entstate.skinnum, 1u);
    EXPECT_TRUE(corpse->server_flags & SVF_DEADMONSTER);
}

TEST_F(SsithraTest, InTheWaterItSwimsAndMayNotClawOnTheBankItWalks)
{
    Start();
    const vec3_t wet = {200, 0, 80}, dry = {-200, 0, BANK_TOP + 40};
    edict_s     *swimmer = Plain(wet), *walker = Plain(dry);
    ASSERT_NE(swimmer, nullptr);
    ASSERT_NE(walker, nullptr);
    Frames(3);
    EXPECT_TRUE(ssithra::ssithraCheckInWater(swimmer));
    EXPECT_TRUE(swimmer->monsterinfo.aiflags & AIF_NOMELEE);
    EXPECT_FALSE(ssithra::ssithraCheckInWater(walker));
    EXPECT_FALSE(walker->monsterinfo.aiflags & AIF_NOMELEE);
    EXPECT_GT(swimmer->water_depth, 1) << "dropped to the pool's floor, under water";

    // Ripples only where the surface crosses its shoulders.
    struct {
        float height;
        int   wakes;
    } heights[] = {{WATER_TOP - 40, 0}, {WATER_TOP - 5, 1}, {WATER_TOP + 30, 0}};
    for (const auto &h : heights) {
        sent.clear();
        swimmer->entstate.origin[2] = h.height;
        ssithra::ssithraCheckRipple(swimmer);
        EXPECT_EQ(Sent(FX_WATER_WAKE), h.wakes) << "at " << h.height;
    }
}

// One in the water near the bank, the player on it: the ssithra breaches,
// splashes as it leaves the water once, and lands on the bank.
TEST_F(SsithraTest, ASwimmerLeapsOutOfTheWaterAtAPlayerOnTheBank)
{
    Start();
    const vec3_t at = {150, 0, WATER_TOP - 30};
    edict_s     *s = Plain(at, 180);
    ASSERT_NE(s, nullptr);
    Frames(2);
    BankPlayer(-100);
    bool      breached = false;
    const int n = FramesUntil(
        [&] {
            breached = breached || s->anim_id == ANIM_BREACH1;
            return breached && s->groundentity && s->velocity[2] == 0 && s->entstate.origin[2] > BANK_TOP;
        },
        60);
    EXPECT_LT(n, 60) << "never landed on the bank; at " << s->entstate.origin[0] << " " << s->entstate.origin[2];
    EXPECT_LT(s->entstate.origin[0], 0) << "on the near bank";
    EXPECT_EQ(Played(s, "monsters/pssithra/breach.wav"), 1) << "one splash per leap";
    EXPECT_EQ(Sent(FX_WATER_ENTRY_SPLASH), 1);
}

// A deep pool: its water 240 deep under banks 16 above it, as on the marsh.
class SsithraDeepPoolTest : public SsithraTest {
protected:
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-512, -512, 0}, {0, 512, BANK_TOP}) +
               forge::BoxBrush({400, -512, 0}, {512, 512, BANK_TOP}) +
               forge::BoxBrush({0, -512, 0}, {400, -200, BANK_TOP}) +
               forge::BoxBrush({0, 200, 0}, {400, 512, BANK_TOP}) +
               forge::BoxBrush({0, -200, -128}, {400, 200, WATER_TOP}, "demo/water", CONTENTS_WATER);
    }
};

// Up against the bank's wall when it leaps, a swimmer, a chieftain's bulk
// or a plain one, rises clear of the wall and lands on the bank: bumping the
// wall in the water does not drive it on into the wall.
TEST_F(SsithraDeepPoolTest, ASwimmerLeapingFromUnderTheBanksWallClearsIt)
{
    struct {
        const char *what;
        unsigned    flags;
    } cases[] = {{"a chieftain", 0x20}, {"a plain one", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        const vec3_t at = {60, 0, WATER_TOP - 40};
        edict_s     *s = Plain(at, 180, c.flags);
        ASSERT_NE(s, nullptr);
        Frames(3);
        VectorSet(s->entstate.origin, s->box_max[0] + 0.5f, 0, WATER_TOP - 40);  // against the wall
        VectorClear(s->velocity);
        gi.linkentity(s);
        Frames(1);
        ASSERT_TRUE(ssithra::ssithraCheckInWater(s)) << vtos(s->entstate.origin);
        edict_s *p = BankPlayer(-150);
        s->enemy = s->goalentity = p;
        s->monsterinfo.awake = 1;
        SetAnim(s, ANIM_BREACH1);
        const int n = FramesUntil([&] { return s->entstate.origin[0] < 0 && s->entstate.origin[2] > BANK_TOP; }, 30);
        EXPECT_LT(n, 30) << "still under the bank at " << vtos(s->entstate.origin) << ", going " << vtos(s->velocity);
        EXPECT_GE(FramesUntil([&] { return s->water_depth > 0; }, 20), 20) << "back in the water";
        EXPECT_LT(s->entstate.origin[0], 0) << "on the near bank";
        EXPECT_GT(s->entstate.origin[2], BANK_TOP);
    }
}

// On the far bank with the player across the pool, it dives in.
TEST_F(SsithraTest, OnTheBankWithTheEnemyAcrossThePoolItDivesIn)
{
    Start();
    const vec3_t at = {430, 0, BANK_TOP + 40};
    edict_s     *s = Plain(at, 180);
    ASSERT_NE(s, nullptr);
    Frames(2);
    BankPlayer(-200);
    bool      dived = false;
    const int n = FramesUntil(
        [&] {
            dived = dived || s->anim_id == ANIM_DIVE1;
            return dived && ssithra::ssithraCheckInWater(s);
        },
        80);
    EXPECT_LT(n, 80) << "never dived in";
    FramesUntil([&] { return Played(s, "monsters/pssithra/inwater.wav") > 0; }, 20);
    EXPECT_EQ(Played(s, "monsters/pssithra/inwater.wav"), 1);
    EXPECT_EQ(Sent(FX_WATER_ENTRY_SPLASH), 1);
}

// The plain arrow strikes for 6 or 7; the chieftain's heavy arrow bursts on
// the player at once for up to 24. The easiest skill, where every shot is a
// standing one, halves what a player takes (rounding up).
TEST_F(SsithraTest, EachArrowKindStrikesForItsDamage)
{
    struct {
        const char *what;
        unsigned    flags;
        int         least, most;
        int         effect_sub;
        int         effect_flags;
    } cases[] = {
        {"the standing shot", 0x80, 3, 4, FX_M_MSSITHRA_ARROW, FXF_AT_OWNER},
        {"the chieftain's heavy arrow", 0x20 | 0x80, 1, 12, FX_M_MSSITHRA_ARROW, FXF_AT_OWNER | FXF_OPTION1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        const vec3_t at = {-400, 0, BANK_TOP + 40};
        edict_s     *s = Plain(at, 0, c.flags);  // held in place, out of claw reach
        ASSERT_NE(s, nullptr);
        Frames(2);
        edict_s *p = BankPlayer(-150);
        int      hits = 0, health = p->health;
        for (int f = 0; f < 200 && hits < 3; f++) {
            p->health = std::max(p->health, 50);
            health = std::max(health, 50);
            G_RunFrame();
            if (p->health < health) {
                EXPECT_GE(health - p->health, c.least);
                EXPECT_LE(health - p->health, c.most);
                hits++;
            }
            health = p->health;
        }
        EXPECT_GT(hits, 0) << "no arrow struck";
        bool flight = false;
        for (const sent_s &e : sent)
            flight = flight || (e.type == FX_M_EFFECTS && e.sub == c.effect_sub && e.flags == c.effect_flags);
        EXPECT_TRUE(flight) << "the arrow's line in flight";
        EXPECT_GT(Sent(FX_M_EFFECTS, FX_M_MSSITHRA_EXPLODE), 0) << "its burst";
    }
}

// Warned of a shot at its head it may duck, never jump; at its shins it may
// jump, never duck.
TEST_F(SsithraTest, WarnedOfAProjectileItDucksOrJumpsByWhereItWouldStrike)
{
    Start();
    struct {
        const char *what;
        int         location;
        bool        ducks, jumps;
    } cases[] = {
        {"the head", hl_Head, true, false},
        {"a lower leg", hl_LegLowerLeft, false, true},
        {"a lower arm", hl_ArmLowerRight, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int ducked = 0, jumped = 0;
        for (int i = 0; i < 40; i++) {
            const vec3_t at = {-400, float(i % 8) * 60 - 240, BANK_TOP + 40};
            edict_s     *s = Plain(at);
            ASSERT_NE(s, nullptr);
            ProcessMessages(s);  // the stand it was spawned with
            ssithra::ssithraUnCrouch(s);
            QPostMessage(s, GMSG_EVADE, PRI_DIRECTIVE, "eif", nullptr, c.location, 0.5f);
            ProcessMessages(s);
            ducked += s->anim_id == ANIM_DUCKSHOOT1 && s->box_max[2] == 0;
            jumped += s->anim_id == ANIM_FJUMP && s->monsterinfo.jump_velocity[2] > 0;
            G_FreeEdict(s);
        }
        EXPECT_EQ(ducked > 0, c.ducks) << ducked;
        EXPECT_EQ(jumped > 0, c.jumps) << jumped;
    }
}

// A severing blow through the middle of a live ssithra: until one splits,
// fresh ones are cut. The upper half slides off sideways and sinks, then the
// lower half collapses and dies as the lying corpse; both fade and are
// freed in the end.
TEST_F(SsithraTest, ACutThroughTheMiddleSplitsItIntoTwoHalvesBothFreedInTheEnd)
{
    Start();
    edict_s *lower = nullptr;
    for (int tries = 0; tries < 60 && !lower; tries++) {
        const vec3_t at = {-300, 0, BANK_TOP + 40};
        edict_s     *s = Plain(at);
        ASSERT_NE(s, nullptr);
        Frames(1);
        QPostMessage(s, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", 1000, hl_TorsoFront | 0x10);
        ProcessMessages(s);
        if (Count("ssithra_upper_half"))
            lower = s;
        else
            G_FreeEdict(s);
    }
    ASSERT_NE(lower, nullptr) << "no cut split one in two";
    edict_s *upper = nullptr;
    for (int i = 0; i < globals.entity_count; i++)
        if (g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, "ssithra_upper_half"))
            upper = &g_edicts[i];
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->owner, lower);
    EXPECT_TRUE(Hidden(lower, NODE_UPPER_TORSO) && Hidden(lower, NODE_HEAD) && Hidden(lower, NODE_RIGHT_ARM));
    EXPECT_FALSE(Hidden(lower, NODE_LOWER_CAP));
    EXPECT_FALSE(Hidden(upper, NODE_UPPER_TORSO) || Hidden(upper, NODE_UPPER_CAP) || Hidden(upper, NODE_LEFT_ARM));
    EXPECT_TRUE(Hidden(upper, 3) && Hidden(upper, 4)) << "the legs stay below";
    EXPECT_EQ(lower->box_max[2], 0);
    EXPECT_GT(lower->think_time, level.time + 1000) << "the lower half waits";

    const vec3_t start = {upper->entstate.origin[0], upper->entstate.origin[1], 0};
    FramesUntil([&] { return upper->think == nullptr; }, 40);
    vec3_t moved = {upper->entstate.origin[0] - start[0], upper->entstate.origin[1] - start[1], 0};
    EXPECT_GT(VectorLength(moved), 20) << "it slid sideways";
    EXPECT_EQ(upper->box_min[2], 0) << "it sank to lie on the ground";
    EXPECT_EQ(lower->anim_id, ANIM_SLICED) << "the lower half collapses once the upper is off";

    FramesUntil([&] { return lower->anim_id == ANIM_DEAD_B; }, 60);
    EXPECT_EQ(lower->anim_id, ANIM_DEAD_B);
    EXPECT_EQ(lower->health, -69);
    const int kills = level.creature_kills;
    EXPECT_GT(kills, 0);

    FramesUntil([&] { return !upper->in_use && !lower->in_use; }, 600);
    EXPECT_FALSE(upper->in_use) << "the upper half fades and is freed";
    EXPECT_FALSE(lower->in_use) << "the lower half fades and is freed";
    EXPECT_EQ(level.creature_kills, kills) << "one kill for the two halves";
}

// Neither half acts on the other once it is gone: a freed lower half is
// not woken by the settling upper one, and a lower half whose upper half
// went is woken all the same.
TEST_F(SsithraTest, AHalfWhoseOtherHalfIsGoneNeverReachesIt)
{
    for (bool free_lower : {true, false}) {
        SCOPED_TRACE(free_lower ? "the lower half freed" : "the upper half freed");
        Start();
        edict_s *lower = nullptr, *upper = nullptr;
        for (int tries = 0; tries < 60 && !lower; tries++) {
            const vec3_t at = {-300, 0, BANK_TOP + 40};
            edict_s     *s = Plain(at);
            Frames(1);
            QPostMessage(s, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", 1000, hl_TorsoBack | 0x10);
            ProcessMessages(s);
            for (int i = 0; i < globals.entity_count; i++)
                if (g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, "ssithra_upper_half"))
                    upper = &g_edicts[i];
            if (upper)
                lower = s;
            else
                G_FreeEdict(s);
        }
        ASSERT_NE(lower, nullptr);
        if (free_lower) {
            G_FreeEdict(lower);
            FramesUntil([&] { return upper->think == nullptr; }, 40);
            EXPECT_FALSE(lower->in_use) << "the freed slot is left alone";
            EXPECT_EQ(upper->think, nullptr);
        } else {
            G_FreeEdict(upper);
            FramesUntil([&] { return lower->anim_id == ANIM_SLICED; }, 20);
            EXPECT_EQ(lower->anim_id, ANIM_SLICED) << "woken without its upper half";
            FramesUntil([&] { return lower->health < 0; }, 60);
            EXPECT_EQ(lower->health, -69);
        }
    }
}

// A severed head starts the headless run three times in eleven; it shoots
// blindly and dies, lying in its own move. Without its bow it dies on its
// first panic shot.
TEST_F(SsithraTest, AHeadlessSsithraRunsInCirclesShootingBlindlyThenDies)
{
    for (bool bow : {true, false}) {
        SCOPED_TRACE(bow ? "with its bow" : "without its bow");
        Start();
        edict_s *s = nullptr;
        for (int tries = 0; tries < 80 && !s; tries++) {
            const vec3_t at = {-300, 0, BANK_TOP + 40};
            edict_s     *c = Plain(at);
            Frames(1);
            QPostMessage(c, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", 1000, hl_Head | 0x10);
            ProcessMessages(c);
            if (c->anim_id == ANIM_HEADLESS)
                s = c;
            else
                G_FreeEdict(c);
        }
        ASSERT_NE(s, nullptr) << "no head cut started the run";
        EXPECT_TRUE(Hidden(s, NODE_HEAD));
        EXPECT_FALSE(Hidden(s, NODE_NECK));
        if (!bow)
            s->entstate.mesh_nodes[NODE_RIGHT_ARM].flags |= MESH_NODE_HIDDEN;
        std::set<int> anims;
        FramesUntil(
            [&] {
                anims.insert(s->anim_id);
                return s->health < 0;
            },
            200);
        EXPECT_LT(s->health, 0);
        if (bow) {
            EXPECT_GT(Played(s, "monsters/pssithra/arrow2.wav"), 0) << "blind shots";
            EXPECT_GT(Sent(FX_SSITHRA_ARROW, 0), 0);
            EXPECT_EQ(s->health, -33);
            Frames(2);
            EXPECT_EQ(s->anim_id, ANIM_DEATH_C);
        } else {
            EXPECT_EQ(Played(s, "monsters/pssithra/arrow2.wav"), 0);
            EXPECT_EQ(s->health, -69) << "killed itself at its first panic shot";
        }
        EXPECT_TRUE(anims.count(ANIM_HEADLESS));
    }
}

// A buoy index one past the network's end names no buoy.
TEST_F(SsithraTest, ABuoyIndexPastTheNetworkIsRefused)
{
    Start();
    const vec3_t at = {-300, 0, BANK_TOP + 40};
    edict_s     *s = Plain(at);
    ASSERT_NE(s, nullptr);
    level.buoy_count = 2;
    VectorSet(level.buoys[1].origin, 10, 20, 30);
    s->monsterinfo.buoy_mode = 1;
    struct {
        int  index;
        bool named;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}, {MAX_MAP_BUOYS, false}};
    for (const auto &c : cases) {
        s->monsterinfo.current_buoy = c.index;
        vec3_t target = {0, 0, 0};
        float  bottom = 1;
        EXPECT_EQ(ssithra::ssithraTargetPoint(s, target, &bottom), c.named) << "buoy " << c.index;
        if (c.named && c.index == 1) {
            EXPECT_FLOAT_EQ(target[2], 30);
            EXPECT_FLOAT_EQ(bottom, 0);
        }
    }
    level.buoy_count = 0;
}

}  // namespace
