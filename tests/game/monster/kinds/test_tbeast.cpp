// The trial beast on a forged room through the real server: its spawn by
// skill, the level's two uses, the bite, the ram and the crush of its body,
// the stamp that throws players down, the snatch with its throw, gore and
// release whatever ends the hold, its landings in water, the pillars, the
// life meter of every client slot and the weapons' line test.
#include "game/monster/kinds_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using nvtest::KindsTest;

enum {
    TB_BITEUP = 0,
    TB_BITELOW = 1,
    TB_EATDOWN = 5,
    TB_WALK = 6,
    TB_LAND = 12,
    TB_STAND = 15,
    TB_DELAY = 16,
    TB_DIE = 17,
    TB_DIE_NORM = 18,
    TB_CHARGE = 19,
    TB_WALKATK = 21,
    TB_STUN = 22,
    TB_SNATCH = 23,
    TB_READY_CATCH = 24,
    TB_CATCH = 25,
    TB_BITEUP_SFIN = 26,
    TB_BITELOW_SFIN = 27,
    TB_QUICK_CHARGE = 29,
};

constexpr int KNOCKED_DOWN = 197;

class BeastTest : public KindsTest {
protected:
    // A beast on the floor facing +x, its start-up done.
    edict_s *Beast(float x = 0, float y = 0, float yaw = 0)
    {
        const vec3_t at = {x, y, 40};
        edict_s     *b = Kind("monster_trial_beast", at, yaw);
        EXPECT_NE(b, nullptr);
        Frames(2);
        return b;
    }

    // A player the beast can ram: a body that moves, with health to spare.
    edict_s *Victim(float x, float y, float z = 24)
    {
        const vec3_t at = {x, y, z};
        edict_s     *p = Player(at);
        p->movetype = PHYSICSTYPE_STEP;
        p->health = p->health_max = 100000;
        p->groundentity = g_edicts;
        return p;
    }

    // Awake, past its first charge, with no order waiting.
    static void Face(edict_s *b, edict_s *enemy)
    {
        b->enemy = enemy;
        b->monsterinfo.awake = 1;
        b->dmg = 1;
        ClearMessageQueue(b);
    }

    // Its charge stopped by the pillar ahead of it.
    static void ChargeInto(edict_s *b, edict_s *pillar)
    {
        trace_s tr{};
        tr.ent = pillar;
        tr.fraction = 0.5f;
        VectorSet(tr.plane.normal, -1, 0, 0);
        b->anim_id = TB_CHARGE;
        b->bounced(b, &tr);
    }

    // Thrown down, or about to be on its next move.
    static bool KnockedDown(const edict_s *p)
    {
        const playerinfo_s &pi = p->client->playerinfo;
        return pi.lower_seq == KNOCKED_DOWN || (pi.player_flags & PLAYER_FLAG_KNOCKDOWN);
    }
};

TEST_F(BeastTest, SpawnsWithTheHealthOfItsSkillAndABodyOthersPassThrough)
{
    struct {
        const char *skill;
        int         health;
    } rows[] = {{"0", 2333 / 2}, {"1", 4666}, {"2", 7000}, {"3", 9333}};  // the moods halve it at skill 0
    StartKindsLevel();
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string("skill ") + r.skill);
        Cvar_ForceSet("skill", r.skill);
        edict_s *b = Beast();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->class_id, CID_TRIAL_BEAST);
        EXPECT_EQ(b->health, r.health);
        EXPECT_EQ(b->health_max, r.health);
        EXPECT_TRUE(VectorCompare(b->box_min, std::array<float, 3>{-100, -100, -38}.data()))
            << "its box bottom follows its tilt: " << b->box_min[2];
        EXPECT_TRUE(VectorCompare(b->box_max, std::array<float, 3>{100, 100, 150}.data()));
        EXPECT_EQ(b->solid, SOLID_TRIGGER);
        EXPECT_EQ(b->clip_mask, static_cast<unsigned>(CONTENTS_SOLID));
        EXPECT_EQ(b->mass, 10000);
        EXPECT_EQ(b->eye_height, 72);
        EXPECT_FLOAT_EQ(b->monsterinfo.wakeup_distance, 3000);
        EXPECT_NEAR(b->entstate.origin[2] + b->box_min[2], 0, 0.1f) << "on the floor";
        EXPECT_EQ(level.beast_present, 1);
        G_FreeEdict(b);
    }
    Cvar_ForceSet("skill", "1");
}

// The uses of a target the beast fires.
int  fired;
void CountFired(edict_s *, edict_s *, edict_s *) { fired++; }

// A map starts the fight with a use and ends it with a second; a beast that
// has found its enemy can still be used by its name.
TEST_F(BeastTest, TheFirstUseChargesTheActivatorAndTheSecondKillsIt)
{
    StartKindsLevel();
    edict_s *b = Beast();
    edict_s *p = Victim(400, 0);
    b->targetname = const_cast<char *>("beast");
    b->target = const_cast<char *>("after");
    fired = 0;
    edict_s *after = G_Spawn();
    after->targetname = const_cast<char *>("after");
    after->use = G_CB(CountFired);

    b->use(b, nullptr, p);
    EXPECT_EQ(b->enemy, p);
    EXPECT_EQ(Anim(b), TB_CHARGE);
    EXPECT_EQ(b->dmg, 1) << "charged once";
    EXPECT_TRUE(b->monsterinfo.awake) << "its meter shows from the first use";

    FoundTarget(b, true);
    ASSERT_STREQ(b->targetname, "beast") << "still answers to its name";
    edict_s *relay = G_Spawn();
    relay->target = const_cast<char *>("beast");
    G_UseTargets(relay, p);
    EXPECT_EQ(Anim(b), TB_DIE);
    EXPECT_EQ(b->health, 0);
    EXPECT_EQ(b->takedamage, 0);
    EXPECT_EQ(b->solid, SOLID_NOT);
    EXPECT_TRUE(VectorCompare(b->box_max, vec3_origin));
    EXPECT_EQ(Played(b, "monsters/tbeast/die.wav"), 1);
    Frames(25);
    EXPECT_EQ(fired, 1) << "its own targets fire, a second on (its delay is the roar's)";
    EXPECT_EQ(level.beast_present, 0) << "the dead beast leaves the weapons alone";
    EXPECT_EQ(b->movetype, PHYSICSTYPE_NONE);
}

TEST_F(BeastTest, ItsBitesHurtWhatTheJawsReachAndMissOtherwise)
{
    StartKindsLevel();
    edict_s *b = Beast();
    // Beyond the snatch's reach of the mouth, inside the bite's line.
    edict_s *p = Victim(86 + 80, 0);
    Face(b, p);
    int hits = 0;
    for (int round = 0; round < 6; round++) {
        const int health = p->health;
        SetAnim(b, TB_STAND);
        SetAnim(b, TB_BITELOW);
        Frames(6);
        const int d = health - p->health;
        EXPECT_GE(d, 30);
        EXPECT_LE(d, 50);
        hits += d > 0;
        b->entstate.angles[YAW] = 0;
    }
    EXPECT_EQ(hits, 6);
    EXPECT_GE(Played(b, "monsters/tbeast/chomp.wav"), 6);

    p->entstate.origin[1] = 300;  // out of the line: the jaws snap on air
    gi.linkentity(p);
    const int health = p->health;
    SetAnim(b, TB_STAND);
    SetAnim(b, TB_BITELOW);
    Frames(6);
    EXPECT_EQ(p->health, health);
    EXPECT_GE(Played(b, "monsters/tbeast/snatch.wav"), 1);
}

// The end of a move with no mood to follow bites what stands within 120 of
// it and runs at what is farther or out of sight.
TEST_F(BeastTest, TheEndOfAMoveBitesWhatIsNearAndRunsAtWhatIsFar)
{
    const struct {
        const char *what;
        float       x;
        int         order;
    } rows[] = {
        {"an enemy 100 away is bitten", 100, GMSG_MELEE},
        {"one 120 away still is", 120, GMSG_MELEE},
        {"one 121 away is run at", 121, GMSG_RUN},
        {"one 600 away is run at", 600, GMSG_RUN},
    };
    StartKindsLevel();
    edict_s *b = Beast();
    edict_s *p = Victim(600, 0);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        VectorSet(p->entstate.origin, r.x, 0, b->entstate.origin[2]);
        gi.linkentity(p);
        Face(b, p);
        b->monsterinfo.mood_think = nullptr;  // no mood: the distance decides
        b->monsterinfo.ai_mood = 0;
        SetAnim(b, TB_DELAY);
        classStatics[CID_TRIAL_BEAST].resInfo->animations[TB_DELAY]->endfunc(b);
        const std::vector<queuedmsg_s> queued = G_QueuedMessages(b);
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].id, r.order);
    }
}

// Between its bite's reach and its melee range the beast lunges with its
// walking bite one time in three, and the lunge's jaws strike.
TEST_F(BeastTest, AtMidRangeItSometimesLungesWithItsWalkingBite)
{
    StartKindsLevel();
    edict_s *b = Beast();
    edict_s *p = Victim(350, 0);
    p->box_max[2] = 96;  // as tall as the lunge's jaws are high
    gi.linkentity(p);
    int lunges = 0, others = 0;
    for (uint32_t seed = 1; seed <= 30; seed++) {
        holdrand = seed * 7919u;
        VectorSet(b->entstate.origin, 0, 0, b->entstate.origin[2]);
        b->entstate.angles[YAW] = 0;
        gi.linkentity(b);
        Face(b, p);
        b->monsterinfo.attack_finished = 0;
        SetAnim(b, TB_STAND);
        QPostMessage(b, GMSG_MELEE, PRI_DIRECTIVE, nullptr);
        ProcessMessages(b);
        if (Anim(b) == TB_WALKATK)
            lunges++;
        else
            others += Anim(b) == TB_CHARGE || Anim(b) == TB_QUICK_CHARGE || Anim(b) == TB_WALK;
    }
    EXPECT_GE(lunges, 4) << "one time in three of 30";
    EXPECT_LE(lunges, 18);
    EXPECT_EQ(lunges + others, 30) << "else it charges or walks";

    // The lunge's first bite, four strides in.
    VectorSet(b->entstate.origin, 0, 0, b->entstate.origin[2]);
    b->entstate.angles[YAW] = 0;
    gi.linkentity(b);
    Face(b, p);
    SetAnim(b, TB_STAND);
    SetAnim(b, TB_WALKATK);
    played.clear();
    const int health = p->health;
    Frames(4);
    EXPECT_EQ(Anim(b), TB_WALKATK);
    EXPECT_GE(health - p->health, 30);
    EXPECT_LE(health - p->health, 50);
    EXPECT_EQ(Played(b, "monsters/tbeast/chomp.wav"), 1);
}

TEST_F(BeastTest, PainNeedsAHeavyBlowOnAHealthyBeast)
{
    struct {
        const char *what;
        int         health, damage;
        bool        stunned;
    } rows[] = {
        {"a heavy blow stuns", 4666, 250, true},
        {"a blow under 100 never does", 4666, 99, false},
        {"a beast under 1000 health never is", 900, 250, false},
    };
    StartKindsLevel();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        edict_s *b = Beast();
        b->health = r.health;
        b->pain_time = 0;
        QPostMessage(b, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", b, b, 0, r.damage, 0);
        ProcessMessages(b);
        EXPECT_EQ(Anim(b) == TB_STUN, r.stunned);
        G_FreeEdict(b);
    }
}

// The heavy landing of a jump throws down every player on the ground near
// it; the roar throws down those ahead (one time in three).
TEST_F(BeastTest, ItsLandingThrowsDownThePlayersNearIt)
{
    StartKindsLevel();
    edict_s *b = Beast();
    edict_s *p = Victim(300, 0);
    ASSERT_NE(pe, nullptr);
    ASSERT_FALSE(KnockedDown(p));
    SetAnim(b, TB_LAND);
    Frames(1);
    EXPECT_TRUE(KnockedDown(p));
    EXPECT_GE(Played(b, "monsters/tbeast/land.wav"), 1);
}

TEST_F(BeastTest, ItsLifeMeterFillsOnceAwakeThenFollowsItsHealthInEveryClientSlot)
{
    StartKindsLevel({"+set", "maxclients", "4"});
    edict_s *b = Beast();
    edict_s *p = Victim(600, 0);
    Face(b, p);
    b->health = b->health_max / 2;
    // A second to fill: the bar grows, always full of itself.
    short last = -1;
    for (int i = 0; i < 11; i++) {
        Frames(1);
        for (int slot = 0; slot < game.max_clients; slot++) {
            const short *s = game.clients[slot].ps.stats + STAT_LIFEBAR;
            SCOPED_TRACE(slot);
            EXPECT_EQ(s[4], s[0] ? 100 : 0);
            EXPECT_EQ(s[0], game.clients[0].ps.stats[STAT_LIFEBAR]);
        }
        EXPECT_GE(game.clients[0].ps.stats[STAT_LIFEBAR], last) << "growing";
        last = game.clients[0].ps.stats[STAT_LIFEBAR];
    }
    Frames(1);
    for (int slot = 0; slot < game.max_clients; slot++) {
        const short *s = game.clients[slot].ps.stats + STAT_LIFEBAR;
        SCOPED_TRACE(slot);
        EXPECT_EQ(s[0], 3500 / 16) << "full width";
        EXPECT_EQ(s[1], 16);
        EXPECT_NE(s[2], 0);
        EXPECT_NE(s[3], 0);
        EXPECT_EQ(s[4], 50) << "half its health";
    }
    QPostMessage(b, GMSG_DEATH, PRI_DIRECTIVE, nullptr);
    Frames(1);
    for (int slot = 0; slot < game.max_clients; slot++)
        EXPECT_EQ(game.clients[slot].ps.stats[STAT_LIFEBAR], 0) << "hidden at death in slot " << slot;
}

// Its body is a trigger: the contact pass stands in for collision.
TEST_F(BeastTest, ItsBodyRamsWhatIsInItsPathAndCarriesWhatRidesItsBack)
{
    StartKindsLevel();
    edict_s *b = Beast();
    Frames(25);  // past the start-up's grace for impact damage

    // Rammed while charging: pushed off, hurt and thrown down.
    edict_s *p = Victim(80, 0);
    Face(b, p);
    b->velocity[0] = 600;
    b->entstate.frame = 28;
    b->anim_id = TB_QUICK_CHARGE;
    const int health = p->health;
    b->touch(b, p, nullptr, nullptr);
    EXPECT_LT(p->health, health);
    EXPECT_GT(p->velocity[0], 0) << "pushed away along its path";
    EXPECT_TRUE(KnockedDown(p));
    EXPECT_EQ(p->server_flags & SVF_RAMMED, 0u) << "the mark lasts one pass";

    // A rider is put on its back and carried, not pushed.
    VectorClear(b->velocity);
    VectorSet(p->entstate.origin, 0, 0, b->abs_max[2] + 6 - p->box_min[2]);
    VectorClear(p->velocity);
    gi.linkentity(p);
    b->anim_id = TB_STAND;
    b->entstate.frame = 240;
    p->client->playerinfo.lower_seq = ASEQ_STAND;
    b->touch(b, p, nullptr, nullptr);
    EXPECT_EQ(p->groundentity, b);
    EXPECT_FLOAT_EQ(p->entstate.origin[2] + p->box_min[2], b->abs_max[2]) << "its feet on the back";
    EXPECT_FLOAT_EQ(p->velocity[0], 0);
}

// A foot coming down on a player crushes: he may fall and always bleeds,
// even at the lowest skill, where a standing body only throws players down.
TEST_F(BeastTest, AFootComingDownCrushesAPlayerUnderIt)
{
    StartKindsLevel({"+set", "skill", "0"});
    edict_s *b = Beast();
    Frames(25);
    b->anim_id = TB_WALK;
    b->entstate.frame = 247;  // foot index 0: the front foot far ahead
    b->monsterinfo.currframeindex = 0;
    // Under the hind foot: origin + forward x (-160 - 64) + right x (32 - 24).
    edict_s *p = Victim(-224, -8, 24);
    p->entstate.origin[2] = b->entstate.origin[2] - 32 + 24;
    gi.linkentity(p);
    int hurt = 0;
    for (int i = 0; i < 8; i++) {
        const int health = p->health;
        p->client->playerinfo.lower_seq = ASEQ_STAND;
        b->touch(b, p, nullptr, nullptr);
        hurt += p->health < health;
    }
    EXPECT_EQ(hurt, 8);
    Cvar_ForceSet("skill", "1");
}

TEST_F(BeastTest, TheSnatchHoldsThrowsAndGoresItsVictim)
{
    StartKindsLevel();
    edict_s     *b = Beast();
    const vec3_t rat_at = {86 + 10, 0, 8};
    edict_s     *rat = Kind("monster_rat", rat_at, 180);
    ASSERT_NE(rat, nullptr);
    Frames(1);
    Face(b, rat);
    SetAnim(b, TB_BITELOW);
    int n = FramesUntil([&] { return Anim(b) == TB_BITELOW_SFIN; }, 10);
    ASSERT_LT(n, 10) << "never snatched";
    EXPECT_EQ(b->monsterinfo.misc_entity, rat);
    EXPECT_TRUE(rat->monsterinfo.aiflags & AIF_HELD);
    EXPECT_TRUE(rat->entity_flags & FL_FLY);
    EXPECT_EQ(rat->movetype, PHYSICSTYPE_FLY);
    EXPECT_EQ(b->msgHandler, DeadMsgHandler) << "deaf through the snatch";

    n = FramesUntil([&] { return Anim(b) == TB_SNATCH; }, 10);
    ASSERT_LT(n, 10);
    n = FramesUntil([&] { return rat->velocity[2] > 400; }, 30);
    ASSERT_LT(n, 30) << "never thrown";
    n = FramesUntil([&] { return Anim(b) == TB_CATCH; }, 30);
    ASSERT_LT(n, 30) << "never caught";
    n = FramesUntil([&] { return b->monsterinfo.misc_entity == nullptr; }, 10);
    ASSERT_LT(n, 10) << "never gored";
    EXPECT_GE(Played(b, "monsters/tbeast/catch.wav"), 1);
    EXPECT_EQ(b->enemy, nullptr) << "its enemy was the victim";
    EXPECT_LT(FramesUntil([&] { return !rat->in_use; }, 40), 40) << "gored into debris";
    FramesUntil([&] { return Anim(b) == TB_EATDOWN; }, 30);
    EXPECT_EQ(b->msgHandler, DefaultMsgHandler);
    EXPECT_TRUE(b->monsterinfo.aiflags & AIF_EATING);
    EXPECT_EQ(b->monsterinfo.misc_entity, nullptr);
}

// Whatever ends a hold lets the victim go: the beast's death, the victim's,
// a game loaded in the middle of it. A dead body in the jaws' reach is torn
// apart.
TEST_F(BeastTest, AVictimIsLetGoWhateverEndsTheHold)
{
    StartKindsLevel();
    const std::string saved = (data / "held.sav").string();
    for (const char *ending : {"the beast dies", "the victim dies", "the victim is removed", "a game is loaded"}) {
        SCOPED_TRACE(ending);
        edict_s     *b = Beast();
        const vec3_t rat_at = {86 + 10, 0, 8};
        edict_s     *rat = Kind("monster_rat", rat_at, 180);
        ASSERT_NE(rat, nullptr);
        Frames(1);
        Face(b, rat);
        SetAnim(b, TB_BITELOW);
        ASSERT_LT(FramesUntil([&] { return b->monsterinfo.misc_entity == rat; }, 10), 10);
        if (!strcmp(ending, "the beast dies")) {
            b->health = 0;
            QPostMessage(b, GMSG_DEATH, PRI_DIRECTIVE, nullptr);
            Frames(2);
            EXPECT_EQ(Anim(b), TB_DIE_NORM) << "its death is heard in the middle of a snatch";
        } else if (!strcmp(ending, "the victim dies")) {
            rat->health = 0;
            Frames(1);
        } else if (!strcmp(ending, "the victim is removed")) {
            // What takes its slot next is nothing the beast holds.
            G_FreeEdict(rat);
            rat = G_Spawn();
            rat->movetype = PHYSICSTYPE_STEP;
            Frames(1);
        } else {
            ASSERT_TRUE(ge->WriteLevel(saved.c_str()));
            ASSERT_TRUE(ge->ReadLevel(saved.c_str()));
            b = Named("monster_trial_beast");
            rat = Named("monster_rat");
            ASSERT_NE(b, nullptr);
            ASSERT_NE(rat, nullptr);
            EXPECT_EQ(b->msgHandler, DefaultMsgHandler) << "hears again";
            EXPECT_EQ(rat->movetype, PHYSICSTYPE_STEP) << "its own physics back";
        }
        EXPECT_EQ(b->monsterinfo.misc_entity, nullptr);
        EXPECT_FALSE(rat->monsterinfo.aiflags & AIF_HELD);
        EXPECT_FALSE(rat->entity_flags & FL_FLY);
        EXPECT_NE(rat->movetype, PHYSICSTYPE_FLY);
        G_FreeEdict(b);
        G_FreeEdict(rat);
        Frames(1);
    }

    edict_s     *b = Beast();
    const vec3_t body_at = {86 + 10, 0, 8};
    edict_s     *body = Kind("monster_rat", body_at, 180);
    edict_s     *p = Victim(600, 0);
    Frames(1);
    body->health = -5;
    body->dead_state = 2;
    Face(b, p);
    SetAnim(b, TB_BITELOW);
    Frames(6);
    EXPECT_TRUE(!body->in_use || body->health < -500) << "the corpse is torn apart";
    EXPECT_EQ(b->monsterinfo.misc_entity, nullptr);
}

// A pool as deep as the beast is tall on the room's -x half, one to its
// waist on the +x half. A body that has come down into water and lies
// still on its floor gets no ground from the step physics.
class BeastInWaterTest : public BeastTest {
protected:
    static constexpr int TB_INAIR = 11;

    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-496, -496, 0}, {0, 496, 288}, "demo/water", forge::kContentsWater) +
               forge::BoxBrush({0, -496, 0}, {496, 496, 96}, "demo/water", forge::kContentsWater);
    }

    // A beast that has come down into the pool at `x` and lies still on its
    // floor, without ground under it.
    edict_s *SunkBeast(float x)
    {
        edict_s *b = Beast(x);
        b->entstate.origin[2] += 48;
        b->groundentity = nullptr;
        b->velocity[2] = -300;
        gi.linkentity(b);
        FramesUntil([&] { return b->velocity[2] == 0 && b->entstate.origin[2] + b->box_min[2] < 1; }, 40);
        return b;
    }
};

// Whether it comes down from a leap or from the gore of a catch, the beast
// lands in water as on dry ground: it plays on and hears orders again.
TEST_F(BeastInWaterTest, ItLandsInWaterAsOnDryGround)
{
    struct {
        const char *what;
        float       x;
        int         depth;
        bool        catching;
    } rows[] = {
        {"a leap into water over its back", -250, 3, false},
        {"a leap into water to its waist", 250, 2, false},
        {"a catch in water over its back", -250, 3, true},
        {"a catch in water to its waist", 250, 2, true},
    };
    StartKindsLevel();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        edict_s *b = SunkBeast(r.x);
        ASSERT_EQ(b->water_depth, r.depth);
        ASSERT_EQ(b->groundentity, nullptr) << "at rest in water, no ground";
        edict_s *rat = nullptr;
        if (r.catching) {
            const vec3_t rat_at = {r.x + 86 + 10, 0, 8};
            rat = Kind("monster_rat", rat_at, 180);
            ASSERT_NE(rat, nullptr);
            Frames(1);
            Face(b, rat);
            SetAnim(b, TB_BITELOW);
            ASSERT_LT(FramesUntil([&] { return Anim(b) == TB_CATCH; }, 80), 80) << "never caught";
            EXPECT_LT(FramesUntil([&] { return Anim(b) == TB_EATDOWN; }, 40), 40)
                << "held on model frame " << b->entstate.frame;
            EXPECT_EQ(b->msgHandler, DefaultMsgHandler) << "hears again";
            EXPECT_EQ(b->monsterinfo.misc_entity, nullptr);
        } else {
            Face(b, nullptr);
            SetAnim(b, TB_INAIR);
            EXPECT_LT(FramesUntil([&] { return Anim(b) == TB_LAND; }, 30), 30)
                << "held on model frame " << b->entstate.frame;
            Frames(1);
            EXPECT_GE(Played(b, "monsters/tbeast/land.wav"), 1);
        }
        G_FreeEdict(b);
        if (rat && rat->in_use)
            G_FreeEdict(rat);
        Frames(1);
    }
}

// A charge into a pillar a player sees fires the pillar's targets once;
// from the second the beast is past harm.
TEST_F(BeastTest, PillarsFireTheirTargetsOnlyWhenAPlayerSeesTheCharge)
{
    StartKindsLevel();
    fired = 0;
    edict_s *hit = G_Spawn();
    hit->targetname = const_cast<char *>("pillarhit");
    hit->use = G_CB(CountFired);

    edict_s *b = Beast();
    auto     Pillar = [&] {
        const vec3_t at = {260, 0, 100};
        edict_s     *pillar = Thing(PHYSICSTYPE_PUSH, at, 40);
        pillar->targetname = const_cast<char *>("pillar");
        pillar->target = const_cast<char *>("pillarhit");
        return pillar;
    };
    auto Charge = [&](edict_s *pillar) { ChargeInto(b, pillar); };

    // Nobody sees it: the charge stops, the pillar stays.
    edict_s *unseen = Pillar();
    Charge(unseen);
    EXPECT_EQ(fired, 0);
    EXPECT_STREQ(unseen->targetname, "pillar");
    EXPECT_EQ(b->monsterinfo.misc_value, 0);

    // A player facing the beast sees both pillars go.
    edict_s *p = Victim(-400, 0);
    p->entstate.angles[YAW] = 0;
    Charge(unseen);
    EXPECT_EQ(fired, 1);
    EXPECT_STREQ(unseen->targetname, "");
    EXPECT_STREQ(unseen->target, "stop");
    EXPECT_EQ(b->monsterinfo.misc_value, 1);
    EXPECT_EQ(b->takedamage, 2) << "one pillar leaves it hurtable";
    G_FreeEdict(unseen);
    edict_s *second = Pillar();
    Charge(second);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(b->takedamage, 0);
    EXPECT_EQ(b->solid, SOLID_NOT);
    EXPECT_GE(Played(b, "monsters/tbeast/slam.wav"), 3);
}

// The pillar whose targets end the beast (its level's second use) must leave
// it to its death move, whichever way the charge met the pillar and whatever
// the dice say about a stun: a stun would keep a corpse backing away through
// the walls, never done dying.
TEST_F(BeastTest, APillarThatEndsTheBeastLeavesItToItsDeath)
{
    StartKindsLevel();
    edict_s *p = Victim(-400, 0);
    p->entstate.angles[YAW] = 0;  // he watches the charge
    const struct {
        const char *what;
        bool        body;
        float       x;  // the pillar's middle, ahead of the beast
    } ways[] = {{"its charge blocked by the pillar", false, 150}, {"its body running into the pillar", true, 80}};
    for (const auto &way : ways)
        for (uint32_t dice = 0; dice < 8; dice++) {
            SCOPED_TRACE(std::string(way.what) + ", dice " + std::to_string(dice));
            edict_s *b = Beast();
            b->targetname = const_cast<char *>("beast");
            b->use(b, p, p);                // the gate's use: the next one ends it
            b->monsterinfo.misc_value = 1;  // one pillar already down
            const vec3_t at = {way.x, 0, 100};
            edict_s     *pillar = Thing(PHYSICSTYPE_PUSH, at, 40);
            pillar->targetname = const_cast<char *>("pillar");
            pillar->target = const_cast<char *>("beast");
            holdrand = 0x89ABCDEFu;  // each case one draw further along
            for (uint32_t i = 0; i < dice; i++)
                irand(0, 1);
            if (way.body) {
                VectorSet(b->velocity, 300, 0, 0);
                b->touch(b, g_edicts, nullptr, nullptr);
            } else {
                ChargeInto(b, pillar);
            }
            ASSERT_EQ(b->monsterinfo.misc_value, 2) << "the pillar counted";
            EXPECT_NE(b->dead_state, 0) << "the pillar's targets ended it";
            EXPECT_EQ(b->anim_id, TB_DIE);
            vec3_t fell;
            VectorCopy(b->entstate.origin, fell);
            Frames(25);
            EXPECT_EQ(level.beast_present, 0) << "its death move ran to its end";
            vec3_t moved;
            VectorSubtract(b->entstate.origin, fell, moved);
            EXPECT_LT(VectorLength(moved), 1.0f) << "the corpse stays where it fell";
            G_FreeEdict(pillar);
            G_FreeEdict(b);
        }
}

TEST_F(BeastTest, TheWeaponsLineTestFindsTheBeastAlongLinesLongerThanAStep)
{
    struct {
        const char *what;
        float       from[3], to[3];
        bool        hits;
    } rows[] = {
        {"through its middle", {-400, 0, 80}, {400, 0, 80}, true},
        {"a line of 16 units never", {-100, 0, 80}, {-84, 0, 80}, false},
        {"a line that passes wide", {-400, 300, 80}, {400, 300, 80}, false},
        {"a line that stops short of it", {-600, 0, 80}, {-300, 0, 80}, false},
    };
    StartKindsLevel();
    edict_s *b = Beast();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        vec3_t end;
        VectorCopy(r.to, end);
        edict_s *hit = check_hit_beast(r.from, end);
        EXPECT_EQ(hit == b, r.hits);
        if (!r.hits) {
            EXPECT_TRUE(VectorCompare(end, r.to)) << "the end stays";
            continue;
        }
        vec3_t d;
        VectorSubtract(end, b->entstate.origin, d);
        EXPECT_LT(VectorLength(d), 128) << "the end moved into its body";
    }

    // The staff's and the spells' traces then end in it.
    trace_s      tr{};
    const vec3_t from = {-400, 0, 80}, to = {400, 0, 80};
    VectorCopy(to, tr.endpos);
    tr.fraction = 1;
    HitBeastOnLine(from, from, to, nullptr, tr);
    EXPECT_EQ(tr.ent, b);
    EXPECT_LT(tr.fraction, 0.5f);
    level.beast_present = 0;
    trace_s none{};
    VectorCopy(to, none.endpos);
    HitBeastOnLine(from, from, to, nullptr, none);
    EXPECT_EQ(none.ent, nullptr) << "nothing while no beast lives";
}

}  // namespace
