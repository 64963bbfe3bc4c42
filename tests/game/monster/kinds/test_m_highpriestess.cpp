// The high priestess on a forged room through the real server, with a test
// client: her spawn, her life meter and her death; her decisions; each
// staff strike's and each spell's damage; the homing missile on a moving
// client, the slowing insect bolts, the zap that needs a clear line, and the
// teleport to the nearest marked corner or back where she stood.
#include "game/monster/kinds/m_highpriestess_local.h"
#include "game/monster/kinds_fixture.h"
#include "qcommon/fx_ids.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <map>
#include <set>

namespace {

using namespace priestess;

constexpr const char *SOUNDS = "monsters/highpriestess/";
constexpr const char *MISSILE = "HPriestess_Missile";

// The spell effects sent, by sub-type.
std::map<int, int> hp_effects;
// Stands in for gi.CreateEffect while the zap is tested. It draws nothing and returns 0, and
// tallies in hp_effects how often each sub-type was sent.
int                RecordEffect(edict_s *, int type, int, const vec3_t, const char *format, ...)
{
    // The variadic arguments may be read only when their layout is known, so an effect of another
    // type or with a format other than "vb" is dropped before va_start.
    if (type != FX_HP_MISSILE || !format || strcmp(format, "vb"))
        return 0;
    va_list ap;
    va_start(ap, format);
    // The "v" argument comes first and has to be consumed, though it is not used; as an array it
    // arrives as a pointer. The "b" after it is read as int, since smaller integers are promoted
    // to int in a variadic call.
    va_arg(ap, const float *);
    hp_effects[va_arg(ap, int)]++;
    va_end(ap);
    return 0;
}

class PriestessTest : public nvtest::KindsTest {
protected:
    // A pillar that hides (0, 300) from (0, -300).
    std::string WorldBrushes() const override { return forge::BoxBrush({-64, 200, 0}, {64, 264, 384}); }

    edict_s *priestess = nullptr;
    edict_s *player = nullptr;

    // Places her two frames ahead of the client, then makes the client her enemy by hand, so that
    // a test need not wait for her to notice it. The effect tally is cleared last, so it holds
    // nothing from the set-up.
    void Begin(const vec3_t at, const vec3_t player_at, float yaw = 0)
    {
        StartKindsLevel();
        priestess = Kind("monster_high_priestess", at, yaw);
        ASSERT_NE(priestess, nullptr);
        Frames(2);
        player = Player(player_at);
        priestess->enemy = player;
        hp_effects.clear();
    }

    // One decision of hers, as the end of her pain move makes it.
    int Decide()
    {
        SetAnim(priestess, ANIM_PAIN);
        // Puts her at the frame from which the next M_MoveFrame ends the pain move and so runs her
        // decision. No game time passes, so a test can call this hundreds of times at one
        // level.time.
        priestess->monsterinfo.currframeindex = 4;
        priestess->monsterinfo.nextframeindex = -1;
        M_MoveFrame(priestess);
        // Messages the decision may have posted to her are handled here, before anim_id is read as
        // the answer.
        ProcessMessages(priestess);
        return priestess->anim_id;
    }

    // She stands and forgets the client, which no longer draws her eye.
    void Calm()
    {
        // Called right after Barrage, this stops her from firing again while the shot already in
        // the air is run out. Barrage undoes it by clearing FL_NOTARGET and setting her enemy
        // again.
        player->entity_flags |= FL_NOTARGET;
        priestess->enemy = nullptr;
        SetAnim(priestess, ANIM_STAND1);
    }

    // Counts the missiles still flying. One that has burst stays in use with G_FreeEdict as its
    // think until it is freed, so it is left out; waiting for 0 therefore means that each one has
    // ended.
    static int Missiles()
    {
        int n = 0;
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), MISSILE));)
            n += e->in_use && e->think != G_FreeEdict;
        return n;
    }
    // Gives the last live missile in G_Find's order, or null when there is none. That order
    // follows the entity slots, not the time of firing, so the tests let earlier shots run out
    // before they fire and ask again.
    static edict_s *Newest()
    {
        edict_s *last = nullptr;
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(classname), MISSILE));)
            if (e->think != G_FreeEdict)
                last = e;
        return last;
    }

    // One barrage frame of `kind`, fired at once.
    void Barrage(int kind, float seconds = 4)
    {
        priestess->enemy = player;
        player->entity_flags &= ~FL_NOTARGET;
        // Enters the loop directly, past the wind-up, because the wind-up's end picks a kind
        // itself and would overwrite the one set on the next line.
        SetAnim(priestess, ANIM_ATTACK3_LOOP);
        LastBarrage(priestess) = kind;
        // With the count and misc_timer2 at 0 the first shot is due at once, and attack_ready_time
        // sets how long the barrage may last. The single G_RunFrame below then fires it.
        VolleyCount(priestess) = 0;
        priestess->monsterinfo.misc_timer2 = 0;
        priestess->monsterinfo.attack_ready_time = level.time + seconds;
        G_RunFrame();
    }
};

TEST_F(PriestessTest, SheSpawnsByEitherNameAsABossWithHerStaffAndHerMeterFills)
{
    StartKindsLevel();
    for (const char *name : {"monster_high_priestess", "monster_highPriestess"}) {
        SCOPED_TRACE(name);
        const vec3_t at = {-200, 0, 0};
        edict_s     *e = Kind(name, at);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->class_id, CID_HIGHPRIESTESS);
        EXPECT_EQ(e->health, MonsterHealth(2500));
        EXPECT_EQ(e->health_max, e->health);
        // The spawn point lies at height 0, so her origin ends at 36. Wherever a test puts her
        // back by hand it has to write 36 itself, as no spawn code runs then.
        EXPECT_FLOAT_EQ(e->entstate.origin[2], 36) << "raised by 36";
        EXPECT_FLOAT_EQ(e->box_min[0], -24);
        EXPECT_FLOAT_EQ(e->box_max[2], 36);
        EXPECT_EQ(e->mass, 2000);
        EXPECT_TRUE(e->server_flags & SVF_BOSS);
        EXPECT_EQ(e->clip_mask, unsigned(MASK_MONSTERSOLID));
        EXPECT_EQ(e->materialtype, MAT_INSECT);
        EXPECT_NE(e->persistent_fx, 0) << "her staff's trail";
        EXPECT_NE(e->entstate.modelindex, 0);
        G_FreeEdict(e);
    }

    // The meter fills by 50 a step once she has an enemy, then shows her health.
    const vec3_t at = {-200, 0, 0}, player_at = {200, 0, 24};
    priestess = Kind("monster_high_priestess", at);
    Frames(2);
    // Points into the first client's stats, so each later read sees the current frame's values.
    // Entry 0 is the meter's length in sixteenths of a health point total, and entry 4 is how much
    // of it is filled, in percent.
    const short *meter = game.clients[0].ps.stats + STAT_LIFEBAR;
    EXPECT_EQ(meter[0], 0) << "no enemy, no meter";
    player = Player(player_at);
    priestess->enemy = player;
    priestess->monsterinfo.aiflags |= AIF_HELD;  // she stays where she is
    Frames(10);
    // Ten frames give one that starts the meter and nine that add 50 each: 450 / 16 is 28 in whole
    // numbers.
    EXPECT_EQ(meter[0], 9 * 50 / 16) << "nine steps of 50 after the first";
    EXPECT_EQ(meter[4], 100);
    // Enough further steps of 50 to reach health_max from any start: for a health_max of 2500 that
    // is 50 frames, and the length then stays at 2500 / 16 = 156.
    Frames(priestess->health_max / 50);
    EXPECT_EQ(meter[0], priestess->health_max / 16);
    priestess->health = priestess->health_max / 2;
    Frames(1);
    EXPECT_EQ(meter[4], 50) << "her health, once full";

    // She dies with her meter at 0 of 0, and is gone after her fall.
    priestess->monsterinfo.aiflags &= ~AIF_HELD;
    Hurt(priestess, priestess->health + 10);
    EXPECT_EQ(priestess->anim_id, ANIM_DEATH);
    EXPECT_EQ(priestess->msgHandler, DeadMsgHandler);
    EXPECT_EQ(priestess->takedamage, 0);
    Frames(1);
    EXPECT_EQ(meter[0], 0);
    EXPECT_EQ(meter[4], 0);
    // FramesUntil gives back its limit when the condition never came true, so a result below 80
    // means that she was freed in time.
    EXPECT_LT(FramesUntil([&] { return !priestess->in_use; }, 80), 80) << "never freed";
    EXPECT_EQ(priestess->persistent_fx, 0) << "her staff went with her";
}

TEST_F(PriestessTest, HerDecisionsFollowDistanceSightAndMemory)
{
    const vec3_t at = {0, -300, 0}, far_at = {300, -300, 24};
    Begin(at, far_at);
    // A choice outside `allowed` fails at once, while one in `required` has to turn up at least
    // once in the 200 rounds. The two lists differ because the rarer moves may by chance not
    // appear.
    struct Case {
        const char      *what;
        vec3_t           player_at;
        bool             barrage_ready;
        int              last;
        std::set<int>    allowed;
        std::vector<int> required;
    } cases[] = {
        {"far off, barrage ready",
         {400, -300, 24},
         true,
         0,
         {ANIM_ATTACK3_GO, ANIM_JUMP_POUNCE, ANIM_SHIELD_GO, ANIM_JUMP_RIGHT, ANIM_JUMP_LEFT},
         {ANIM_ATTACK3_GO, ANIM_JUMP_POUNCE}},
        {"near enough to leap at, no barrage",
         {200, -300, 24},
         false,
         0,
         {ANIM_ATTACK1_GO, ANIM_JUMP_ATTACK, ANIM_SHIELD_GO, ANIM_JUMP_RIGHT, ANIM_JUMP_LEFT},
         {ANIM_ATTACK1_GO, ANIM_JUMP_ATTACK}},
        {"a volley last, no barrage",
         {200, -300, 24},
         false,
         CHOICE_VOLLEY,
         {ANIM_JUMP_ATTACK, ANIM_SHIELD_GO, ANIM_JUMP_RIGHT, ANIM_JUMP_LEFT},
         {ANIM_JUMP_ATTACK}},
        {"close by", {40, -300, 24}, true, 0, {ANIM_ATTACK2, ANIM_BACKUP, ANIM_JUMP_BACK}, {ANIM_ATTACK2, ANIM_BACKUP}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VectorCopy(c.player_at, player->entstate.origin);
        gi.linkentity(player);
        std::map<int, int> seen;
        for (int i = 0; i < 200; i++) {
            // Each decision changes her timers and memory and may move her, so every round sets
            // them anew. A BarrageTime of 0 makes the barrage ready; one 100 seconds ahead keeps
            // it out of the choice.
            BarrageTime(priestess) = c.barrage_ready ? 0 : level.time + 100;
            LastChoice(priestess) = c.last;
            priestess->monsterinfo.attack_ready_time = 0;
            VectorCopy(at, priestess->entstate.origin);
            priestess->entstate.origin[2] = 36;
            // Yaw 0 looks along +x, where the client stands in each of the four cases, at
            // distances of 400, 200, 200 and 40.
            priestess->entstate.angles[YAW] = 0;
            gi.linkentity(priestess);
            const int anim = Decide();
            seen[anim]++;
            EXPECT_TRUE(c.allowed.count(anim)) << "chose " << anim;
            if (anim == ANIM_ATTACK1_GO) {
                EXPECT_EQ(LastChoice(priestess), CHOICE_VOLLEY);
                // The count is what remains after the first volley, so 2 stands for three volleys
                // in total; the volley test below starts from the same value and sees three.
                EXPECT_FLOAT_EQ(VolleyCount(priestess), 2);
            }
        }
        for (int anim : c.required)
            EXPECT_GT(seen[anim], 0) << "never chose " << anim;
    }

    // Behind the pillar she mostly fades out to come back elsewhere.
    const vec3_t hidden_at = {0, 300, 24};
    // She is at (0, -300) and the client at (0, 300), so the line between them runs along x = 0
    // through the pillar, which spans x from -64 to 64 and y from 200 to 264.
    VectorCopy(hidden_at, player->entstate.origin);
    gi.linkentity(player);
    int teleports = 0;
    for (int i = 0; i < 200; i++) {
        VectorCopy(at, priestess->entstate.origin);
        priestess->entstate.origin[2] = 36;
        gi.linkentity(priestess);
        teleports += Decide() == ANIM_SHIELD_GO;
    }
    // The choice is random, so the bound is 140 of 200 rounds rather than all of them.
    EXPECT_GT(teleports, 200 * 70 / 100);

    // Side jumps go right and left in turn.
    VectorCopy(far_at, player->entstate.origin);
    gi.linkentity(player);
    int        last_jump = -1, jumps = 0;
    // Turns the last side jump into the memory she would have of it. Before the first jump
    // last_jump is -1, which gives CHOICE_JUMP_ATTACK and so rules out neither side.
    const auto ChoiceAfter = [](int jump) {
        return jump == ANIM_JUMP_RIGHT  ? CHOICE_JUMP_RIGHT
               : jump == ANIM_JUMP_LEFT ? CHOICE_JUMP_LEFT
                                        : CHOICE_JUMP_ATTACK;
    };
    for (int i = 0; i < 300; i++) {
        BarrageTime(priestess) = level.time + 100;
        priestess->monsterinfo.attack_ready_time = level.time + 100;
        // Her memory holds one choice, so a different move in between would wipe out which side
        // she jumped to last. Putting it back keeps the check going: after a right jump and then a
        // teleport, the memory is right again and the next side jump has to be left.
        if (LastChoice(priestess) != CHOICE_JUMP_RIGHT && LastChoice(priestess) != CHOICE_JUMP_LEFT)
            LastChoice(priestess) = ChoiceAfter(last_jump);
        VectorCopy(at, priestess->entstate.origin);
        priestess->entstate.origin[2] = 36;
        gi.linkentity(priestess);
        const int anim = Decide();
        if (anim != ANIM_JUMP_RIGHT && anim != ANIM_JUMP_LEFT) {
            LastChoice(priestess) = ChoiceAfter(last_jump);
            continue;
        }
        if (last_jump >= 0) {
            EXPECT_NE(anim, last_jump) << "the same side twice";
        }
        last_jump = anim;
        jumps++;
    }
    // Without enough side jumps the check for alternation above would pass while having compared
    // little or nothing.
    EXPECT_GT(jumps, 10);

    // Without an enemy she stands.
    player->health = 0;
    priestess->enemy = nullptr;
    player->entity_flags |= FL_NOTARGET;
    EXPECT_EQ(Decide(), ANIM_STAND1);
}

TEST_F(PriestessTest, HerVolleyThrowsTwoOrThreeBallsThreeTimesAndEachHurtsForTwoToFour)
{
    const vec3_t at = {-300, 0, 0}, player_at = {-100, 0, 24};
    Begin(at, player_at);
    player->health = 1000;
    SetAnim(priestess, ANIM_ATTACK1_GO);
    // The move is started directly here, so the count that her decision would have set has to be
    // given by hand.
    VolleyCount(priestess) = 2;
    std::vector<int> volleys;
    int              thrown = 0;
    for (int n = 0; n < 40 && priestess->anim_id == ANIM_ATTACK1_GO; n++) {
        // Each ball plays this sound on her once, so the rise in the count over one frame is the
        // number of balls in that volley: a step from 3 to 5 records a volley of 2.
        const int before = Played(priestess, std::string(SOUNDS) + "3ballatk.wav");
        G_RunFrame();
        if (const int now = Played(priestess, std::string(SOUNDS) + "3ballatk.wav"); now > before)
            volleys.push_back(now - before);
        thrown = Played(priestess, std::string(SOUNDS) + "3ballatk.wav");
    }
    EXPECT_NE(priestess->anim_id, ANIM_ATTACK1_GO) << "she decided anew";
    ASSERT_EQ(volleys.size(), 3u);
    for (int v : volleys) {
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 3);
    }
    // She has already decided anew, and another attack would add to the damage summed up below.
    Calm();
    FramesUntil([&] { return Missiles() == 0; }, 40);
    // Near at hand every ball strikes.
    int struck = 0;
    // The hit sounds belong to the balls and not to her, so the whole list is searched whoever
    // played them.
    for (const auto &[who, name] : played)
        struck += name == std::string(SOUNDS) + "ballhit.wav";
    EXPECT_EQ(struck, thrown);
    // The damage is known only as a sum: seven balls have to take between 14 and 28.
    EXPECT_GE(1000 - player->health, 2 * thrown);
    EXPECT_LE(1000 - player->health, 4 * thrown);
}

TEST_F(PriestessTest, EachStaffStrikeHurtsByItsFrame)
{
    struct Case {
        const char                      *what;
        int                              anim, frames;
        std::vector<std::pair<int, int>> damage;  // each strike's model frame and damage, in order
    } cases[] = {
        {"staff attack", ANIM_ATTACK2, 19, {{23, 16}, {29, 8}}},
        {"pounce strike", ANIM_POUNCE_ATTACK, 9, {{29, 8}}},
        {"jump attack, from on high", ANIM_JUMP_ATTACK, 14, {{265, 8}}},
    };
    const vec3_t at = {0, 0, 0}, player_at = {60, 0, 24};
    Begin(at, player_at);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VectorSet(priestess->entstate.origin, 0, 0, 36);
        priestess->entstate.angles[YAW] = 0;
        gi.linkentity(priestess);
        VectorCopy(player_at, player->entstate.origin);
        gi.linkentity(player);
        player->health = 1000;
        played.clear();
        SetAnim(priestess, c.anim);
        std::vector<std::pair<int, int>> hits;
        for (int n = 0; n < c.frames; n++) {
            const int health = player->health;
            G_RunFrame();
            // Puts the client back after each frame, since the knockback of one strike could carry
            // it out of reach of the next.
            VectorCopy(player_at, player->entstate.origin);
            gi.linkentity(player);
            // Her landing on the client after a leap may knock it too;
            // only the strikes' frames count.
            const int frame = priestess->entstate.frame;
            if (player->health != health && (frame == 23 || frame == 29 || frame == 265))
                hits.push_back({frame, health - player->health});
        }
        // Compares frames and damage in order, so an extra strike, a missing one or a swapped pair
        // fails. The staff attack has to give 16 at frame 23 and then 8 at frame 29.
        EXPECT_EQ(hits, c.damage);
        EXPECT_EQ(Played(priestess, "weapons/staffswing_2.wav"), int(c.damage.size()));
    }

    // Without an enemy to turn to she swings at the air, or at a wall.
    priestess->enemy = nullptr;
    player->entity_flags |= FL_NOTARGET;
    struct Swing {
        const char *what;
        float       x;
        const char *sound;
    } swings[] = {{"the air", 0, "monsters/seraph/guard/attack_miss.wav"}, {"a wall", 460, "weapons/staffhitwall.wav"}};
    for (const Swing &w : swings) {
        SCOPED_TRACE(w.what);
        // The client is moved behind her and to the side, so that the staff meets nothing at x = 0
        // and only the wall ahead at x = 460.
        VectorSet(player->entstate.origin, -400, 400, 24);
        gi.linkentity(player);
        VectorSet(priestess->entstate.origin, w.x, 0, 36);
        priestess->entstate.angles[YAW] = 0;
        gi.linkentity(priestess);
        played.clear();
        // Messages left over from the round before are handled now; handled later they could take
        // her out of the attack started below.
        ProcessMessages(priestess);
        SetAnim(priestess, ANIM_STAND1);
        SetAnim(priestess, ANIM_ATTACK2);
        Frames(19);
        // Two, because the staff attack strikes at two of its frames and each strike gives its own
        // sound.
        EXPECT_EQ(Played(priestess, w.sound), 2);
    }
    // Her jump attack leaps at her enemy; without one she jumps in place.
    VectorSet(priestess->entstate.origin, 0, 0, 36);
    gi.linkentity(priestess);
    ProcessMessages(priestess);
    SetAnim(priestess, ANIM_JUMP_ATTACK);
    Frames(14);
    EXPECT_TRUE(priestess->in_use);
    EXPECT_NEAR(priestess->entstate.origin[0], 0, 1);
    EXPECT_NEAR(priestess->entstate.origin[1], 0, 1);
}

TEST_F(PriestessTest, EachSpellHurtsByItsKind)
{
    const vec3_t at = {-200, 0, 0}, player_at = {-40, 0, 24};
    Begin(at, player_at);
    struct Case {
        const char *what;
        int         kind;
        int         lo, hi;
        const char *hit_sound;
    } cases[] = {
        {"homing missile", PROJ_HOMING, 3, 5, "homhit.wav"},
        {"insect bolt", PROJ_BUGS, 8, 16, "bughit.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int hits = 0;
        // The flight is partly random, so a shot may miss. Up to twelve are fired until two have
        // struck, and each try resets the health and the sounds so that it is judged alone.
        for (int tries = 0; tries < 12 && hits < 2; tries++) {
            player->health = 1000;
            played.clear();
            Barrage(c.kind);
            Calm();
            ASSERT_EQ(Missiles(), 1);
            edict_s *proj = Newest();
            EXPECT_EQ(proj->owner, priestess);
            // The missile carries its own enemy, which is why it still seeks the client after Calm
            // has cleared hers.
            EXPECT_EQ(proj->enemy, player);
            FramesUntil([&] { return Missiles() == 0; }, 60);
            if (player->health == 1000)
                continue;  // a drunken or jittering miss
            hits++;
            EXPECT_GE(1000 - player->health, c.lo);
            EXPECT_LE(1000 - player->health, c.hi);
            // By now the missile has ended, and its pointer serves just as the key under which its
            // sounds were noted.
            EXPECT_EQ(Played(proj, std::string(SOUNDS) + c.hit_sound), 1);
        }
        EXPECT_GT(hits, 0) << "none struck";
    }

    // The zap hurts for 2 to 4 where its thin line reaches; its beam shows
    // wherever it stops.
    const auto saved = gi.CreateEffect;
    // The hook stays in place until it is restored at the end of the test. Use EXPECT and not
    // ASSERT in between, because an ASSERT would return early and leave it set.
    gi.CreateEffect = RecordEffect;
    player->health = 1000;
    hp_effects.clear();
    // The zap strikes within the one frame that Barrage runs, so its damage and its effects are
    // checked at once, with no missile to wait for.
    Barrage(PROJ_ZAP, 0.3f);
    EXPECT_GE(1000 - player->health, 2);
    EXPECT_LE(1000 - player->health, 4);
    EXPECT_EQ(hp_effects[FX_HP_LIGHTNING], 1);
    EXPECT_EQ(hp_effects[FX_HP_RAYS], 1);
    VectorSet(priestess->entstate.origin, 0, -300, 36);  // the pillar stands between
    gi.linkentity(priestess);
    VectorSet(player->entstate.origin, 0, 300, 24);
    gi.linkentity(player);
    player->health = 1000;
    hp_effects.clear();
    Barrage(PROJ_ZAP, 0.3f);
    EXPECT_EQ(player->health, 1000) << "the pillar took it";
    EXPECT_EQ(hp_effects[FX_HP_LIGHTNING], 1) << "the beam is drawn all the same";
    gi.CreateEffect = saved;
}

TEST_F(PriestessTest, AHomingMissileCurvesOntoAMovingClientAndFliesStraightOnOnceItDies)
{
    const vec3_t at = {-300, 0, 0}, player_at = {0, -150, 24};
    Begin(at, player_at);
    int hits = 0;
    for (int tries = 0; tries < 10 && !hits; tries++) {
        VectorCopy(player_at, player->entstate.origin);
        gi.linkentity(player);
        player->health = 1000;
        Barrage(PROJ_HOMING);
        Calm();
        edict_s *missile = Newest();
        ASSERT_NE(missile, nullptr);
        // The client runs across at 150 a second.
        for (int n = 0; n < 25 && Missiles(); n++) {
            // At ten frames a second, 15 units a frame make 150 a second. The origin is written by
            // hand, so the client has to be linked again for the missile to collide with it at its
            // new place.
            player->entstate.origin[1] += 15;
            gi.linkentity(player);
            G_RunFrame();
        }
        if (player->health < 1000) {
            hits++;
            EXPECT_GE(1000 - player->health, 3);
            EXPECT_LE(1000 - player->health, 5);
        }
        // Lets a shot that missed run out, so that the next try's Newest cannot return it.
        FramesUntil([&] { return Missiles() == 0; }, 40);
    }
    EXPECT_GT(hits, 0) << "no missile found the moving client";

    // A missile whose enemy is dead keeps its heading and never bursts by
    // itself: only what it flies into ends it.
    bool checked = false;
    for (int tries = 0; tries < 10 && !checked; tries++) {
        player->health = 100;
        VectorCopy(player_at, player->entstate.origin);
        gi.linkentity(player);
        played.clear();
        Barrage(PROJ_HOMING);
        Calm();
        edict_s *missile = Newest();
        ASSERT_NE(missile, nullptr);
        // Health is set directly rather than through Hurt, so the client stays in place as a dead
        // enemy; the two frames after it let the missile notice.
        player->health = 0;
        Frames(2);
        // A null think marks the missile that has given up the chase: with nothing to call, it can
        // neither steer nor end itself by time.
        if (missile->think != nullptr) {
            FramesUntil([&] { return Missiles() == 0; }, 60);
            continue;  // a drunken one, or one that struck already
        }
        vec3_t v;
        VectorCopy(missile->velocity, v);
        for (int n = 0; n < 40 && missile->in_use && missile->think != G_FreeEdict; n++) {
            // The comparison is exact, so even a slight turn fails.
            EXPECT_TRUE(VectorCompare(missile->velocity, v)) << "turned after " << n;
            G_RunFrame();
        }
        EXPECT_EQ(Played(missile, std::string(SOUNDS) + "ballhit.wav"), 0) << "its time ran out";
        EXPECT_EQ(Played(missile, std::string(SOUNDS) + "homhit.wav"), 1) << "it flew into something";
        checked = true;
    }
    // Guards against ten tries that all hit the `continue` above, which would otherwise pass
    // without having tested a straight flight.
    EXPECT_TRUE(checked);
}

TEST_F(PriestessTest, InsectBoltsSlowAsTheyFlyAndBurstWhenShot)
{
    const vec3_t at = {-300, 0, 0}, player_at = {200, 0, 24};
    Begin(at, player_at);
    Barrage(PROJ_BUGS);
    Calm();
    edict_s *bolt = Newest();
    ASSERT_NE(bolt, nullptr);
    const float start = VectorLength(bolt->velocity);
    // The launch speed is 500 times a factor from 2.5 to 3.75, with some slack on both sides: from
    // 1125 to about 1894.
    EXPECT_GE(start, 2.5f * 500 * 0.9f);
    EXPECT_LE(start, 3.75f * 500 * 1.01f);
    // Aimed at the client from her hand, within her spread.
    vec3_t forward, right, hand, to, aim, flight;
    AngleVectors(priestess->entstate.angles, forward, right, nullptr);
    // Rebuilds the launch point as 30 ahead, 8 to the right and 56 above her origin. Facing yaw 0
    // at (-300, 0, 36) she would fire from (-270, -8, 92).
    VectorMA(priestess->entstate.origin, 30, forward, hand);
    VectorMA(hand, 8, right, hand);
    hand[2] += 56;
    VectorSubtract(player->entstate.origin, hand, to);
    vectoangles(to, aim);
    vectoangles(bolt->velocity, flight);
    // Adding 180 before anglemod and taking it off after folds the difference into -180 to 180, so
    // headings of 359 and 1 count as 2 degrees apart and not 358.
    EXPECT_LE(std::fabs(anglemod(flight[YAW] - aim[YAW] + 180) - 180), 35.5f);
    EXPECT_LE(std::fabs(anglemod(flight[PITCH] - aim[PITCH] + 180) - 180), 10.5f);
    // Levelled at its speed, so that the floor cannot take a bolt aimed low
    // before it has slowed.
    bolt->velocity[2] = 0;
    // Dropping the vertical part shortened the velocity, so it is scaled back to `start`, from
    // which the next check reckons the slowing.
    VectorNormalize(bolt->velocity);
    VectorScale(bolt->velocity, start, bolt->velocity);
    Frames(3);
    ASSERT_TRUE(bolt->in_use);
    // Each frame keeps at most three quarters of the speed, with 14 a frame allowed on top. From
    // 1500 that is 1125, 844 and 633, so the bound is about 675.
    EXPECT_LT(VectorLength(bolt->velocity), start * 0.75f * 0.75f * 0.75f + 3 * 14) << "slowed by a quarter or more";
    played.clear();
    Hurt(bolt, 5, DMGF_NO_KNOCKBACK, player);
    EXPECT_EQ(bolt->think, G_FreeEdict) << "it burst";
    EXPECT_EQ(Played(bolt, std::string(SOUNDS) + "bughit.wav"), 1);
}

TEST_F(PriestessTest, ABarrageNeverRepeatsTheLastKind)
{
    const vec3_t at = {-300, 0, 0}, player_at = {200, 0, 24};
    Begin(at, player_at);
    std::map<int, int> kinds;
    for (int i = 0; i < 60; i++) {
        const int last = LastBarrage(priestess);
        SetAnim(priestess, ANIM_ATTACK3_GO);
        // Sets her at the wind-up's last frame, so that one M_MoveFrame reaches its end. No frame
        // of the server runs in this loop, so level.time stands still and the exact times below
        // can be compared.
        priestess->monsterinfo.currframeindex = 10;
        priestess->monsterinfo.nextframeindex = -1;
        M_MoveFrame(priestess);  // the wind-up's end chooses
        EXPECT_EQ(priestess->anim_id, ANIM_ATTACK3_LOOP);
        EXPECT_NE(LastBarrage(priestess), last);
        kinds[LastBarrage(priestess)]++;
        EXPECT_FLOAT_EQ(BarrageTime(priestess), level.time + 10);
        EXPECT_FLOAT_EQ(priestess->monsterinfo.attack_ready_time,
                        level.time + (LastBarrage(priestess) == PROJ_BUGS ? 2 : 4));
    }
    // Homing, bugs and zap all have to turn up; a strict switching between two kinds would pass
    // the check for repeats but fail here.
    EXPECT_EQ(kinds.size(), 3u);
    Calm();
    FramesUntil([&] { return Missiles() == 0; }, 80);
}

// Corners are path corners named "priestess"; she takes the nearest to her
// enemy that is clear of both, sees it and has room for her.
TEST_F(PriestessTest, SheTeleportsToTheNearestValidCornerOrComesBackWhereSheStood)
{
    const vec3_t at = {-400, -400, 0}, player_at = {300, -300, 24};
    Begin(at, player_at);
    // Builds a corner by hand as a map would supply it. The names differ in case on purpose:
    // "PRIESTESS" has to be accepted like "priestess".
    auto corner = [&](float x, float y, const char *name) {
        edict_s *c = G_Spawn();
        c->classname = const_cast<char *>("path_corner");
        c->targetname = const_cast<char *>(name);
        VectorSet(c->entstate.origin, x, y, 8);  // a little above the floor, as maps place them
        return c;
    };
    // The order of the rows matters: the second frees the two fitting corners for good, so it has
    // to come after the one that needs them.
    struct Case {
        const char *what;
        float       x, y;  // where she should be, or her own place
        bool        moves;
    } cases[] = {
        {"the nearest valid corner", 300, -150, true},
        {"none near enough of them valid", -400, -400, false},
    };
    corner(320, -300, "priestess");                      // within 64 of the enemy
    corner(300, -200, "other");                          // not hers
    corner(0, 300, "Priestess");                         // the pillar hides the enemy
    edict_s *good = corner(300, -150, "PRIESTESS");      // the nearest fitting one
    edict_s *further = corner(-100, -350, "priestess");  // fits, further off
    // By distance from the enemy at (300, -300) the corners that bear her name and can see it lie
    // 20, 80, 150 and about 403 away. The first is too near and the second, this one, is taken, so
    // the one at 150 wins.
    edict_s *occupied = corner(300, -220, "priestess");  // a player stands on it
    edict_s *other_player = Thing(PHYSICSTYPE_NONE, occupied->entstate.origin, 16);
    // Raised to the height at which she would stand, so that its box fills the room she needs
    // there.
    other_player->entstate.origin[2] = 36;
    other_player->classname = const_cast<char *>("player");
    gi.linkentity(other_player);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.moves) {
            G_FreeEdict(good);
            G_FreeEdict(further);
        }
        VectorSet(priestess->entstate.origin, at[0], at[1], 36);
        gi.linkentity(priestess);
        played.clear();
        SetAnim(priestess, ANIM_SHIELD_GO);
        int n = FramesUntil([&] { return priestess->anim_id == ANIM_SHIELD_END; }, 20);
        EXPECT_LT(n, 20);
        EXPECT_EQ(priestess->takedamage, 0) << "untouchable while away";
        EXPECT_EQ(Played(priestess, std::string(SOUNDS) + "tpotout.wav"), 1);
        EXPECT_NEAR(priestess->entstate.origin[0], c.x, 0.5f);
        EXPECT_NEAR(priestess->entstate.origin[1], c.y, 0.5f);
        // The corner lies at height 8, yet she has to end at 36, the height she has when standing
        // on the floor, and not at 44.
        EXPECT_NEAR(priestess->entstate.origin[2], 36, 0.5f) << "on the floor";
        EXPECT_EQ(G_Find(nullptr, FOFS(classname), "priestess_blocker"), nullptr) << "the blocker went";
        // The second half of the teleport: once the move has ended she can be hurt again and is
        // fully opaque, with the alpha flag gone.
        FramesUntil([&] { return priestess->anim_id != ANIM_SHIELD_END; }, 12);
        EXPECT_EQ(priestess->takedamage, 2);
        EXPECT_EQ(priestess->entstate.color[3], 255);
        EXPECT_FALSE(priestess->entstate.render_flags & RF_TEXTURE_ALPHA);
        EXPECT_EQ(Played(priestess, std::string(SOUNDS) + "tportin.wav"), 1);
    }
}

TEST_F(PriestessTest, SheFeelsPainOnlyOutsideHerBarrageAndFadeAndDodgesWithoutMoving)
{
    const vec3_t at = {-300, 0, 0}, player_at = {200, 0, 24};
    Begin(at, player_at);
    // Worn down, she would mostly show her pain; not during her barrage
    // and her fade.
    priestess->monsterinfo.awake = true;
    for (int anim : {ANIM_ATTACK3_GO, ANIM_ATTACK3_LOOP, ANIM_SHIELD_GO}) {
        SCOPED_TRACE(anim);
        for (int i = 0; i < 10; i++) {
            SetAnim(priestess, anim);
            priestess->enemy = player;
            // With pain_time at 0 no rest from an earlier pain holds her back, so it is the move
            // alone that keeps her from flinching. Ten blows are tried since her pain is partly a
            // matter of chance.
            priestess->pain_time = 0;
            priestess->health = 100;
            Hurt(priestess, 1, DMGF_NO_KNOCKBACK, player);
            EXPECT_EQ(priestess->anim_id, anim);
        }
    }
    priestess->health = priestess->health_max;
    // A first blow, taken while she has no enemy, always shows (and she
    // turns on her attacker at once).
    SetAnim(priestess, ANIM_WALK);
    priestess->enemy = nullptr;
    priestess->pain_time = 0;
    played.clear();
    Hurt(priestess, 5, DMGF_NO_KNOCKBACK, player);
    // The sound is checked and not the move, because turning on her attacker may already have
    // changed anim_id.
    EXPECT_EQ(Played(priestess, std::string(SOUNDS) + "pain"), 1);
    // Worn down and walking, she soon shows it.
    int pains = 0;
    for (int i = 0; i < 20; i++) {
        SetAnim(priestess, ANIM_WALK);
        priestess->pain_time = 0;
        priestess->health = 100;
        Hurt(priestess, 1, DMGF_NO_KNOCKBACK, player);
        pains += priestess->anim_id == ANIM_PAIN;
    }
    EXPECT_GT(pains, 0);
    priestess->health = priestess->health_max;

    // The dodges play without moving her.
    std::set<int> dodges;
    for (int i = 0; i < 20; i++) {
        VectorSet(priestess->entstate.origin, -300, 0, 36);
        gi.linkentity(priestess);
        QPostMessage(priestess, GMSG_EVADE, PRI_DIRECTIVE, "eif", player, 0, 1.0f);
        ProcessMessages(priestess);
        dodges.insert(priestess->anim_id);
        vec3_t before;
        VectorCopy(priestess->entstate.origin, before);
        // M_MoveFrame is called without the server's frame, so a shift in her origin could come
        // only from the dodge move itself.
        for (int f = 0; f < 5; f++)
            M_MoveFrame(priestess);
        EXPECT_NEAR(priestess->entstate.origin[0], before[0], 0.01f);
        EXPECT_NEAR(priestess->entstate.origin[1], before[1], 0.01f);
    }
    // The sets have to be equal, so both sides must come up in the 20 rounds and no other move may
    // answer the message.
    EXPECT_EQ(dodges, (std::set<int>{ANIM_DODGE_LEFT, ANIM_DODGE_RIGHT}));
}

}  // namespace
