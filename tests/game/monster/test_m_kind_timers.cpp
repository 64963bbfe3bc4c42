// Each timer a late kind sets, by its value: the time from the moment it is
// set to the moment it runs out, fixed or within the bounds of its draw.
// A timer is read in the field the kind keeps it in, right after the deed
// that sets it.
#include "game/monster/kind_rows.h"
#include "game/monster/kinds/m_assassin_local.h"
#include "game/monster/kinds/m_gkrokon_local.h"
#include "game/monster/kinds/m_gorgon_local.h"
#include "game/monster/kinds/m_harpy_local.h"
#include "game/monster/kinds/m_highpriestess_local.h"
#include "game/monster/kinds/m_mssithra_local.h"
#include "game/monster/kinds/m_ogle_local.h"
#include "game/monster/kinds/m_plagueelf_local.h"
#include "game/monster/kinds/m_riruravave_local.h"
#include "game/monster/kinds/m_spreader_local.h"
#include "game/monster/kinds/m_ssithra_local.h"
#include "game/monster/kinds/m_tbeast_local.h"
#include "game/monster/kinds/m_tcheckrik_local.h"

#include <cstring>
#include <map>
#include <string>

namespace {

using nvtest::KindRowsTest;
using T = KindRowsTest;

// The animation ids of the kinds whose files keep them to themselves, by
// the numbers of their move tables.
enum { IMP_HOVER1 = 3 };
// These ids are copies, so the compiler can't tie them to the move tables. If a table is
// reordered, its number here must follow, or AtFrame, EndOf and Move will drive some other move of
// that kind.
enum { FISH_DEATH = 10 };
enum { EL_ATTACK = 15 };
enum { OV_FJUMP = 14 };
enum { GD_MELEE = 6, GD_FJUMP = 2, GD_MISSILE = 14 };

// One row is one timer. The drive is a plain function pointer, so a row's lambda can capture
// nothing; what it needs comes in through the fixture `t` and the freshly spawned `self`. The
// row's own bounds are out of its reach and are checked by the test that walks the table.
struct TimerRow {
    // Used twice: as the class to spawn, and through ClassOf as the key that counts rows for each
    // kind.
    const char *classname;
    const char *what;
    // Chosen per row because the spawn point is worked out from it before the drive runs: floor,
    // air or pool.
    T::Where    where;
    // Drives the kind to set the timer; answers the timer less the level
    // time it was set at.
    float (*drive)(T &t, edict_s *self);
    // Both ends are inclusive, and the test widens them by 0.001 s. Where a time depends on skill
    // the bounds are worked out for skill 1, so "3 - skill" stands here as 2.
    float    lo, hi;  // seconds; equal for a fixed time
    // Spawn flags handed to the spawn itself, so they are in force while the kind sets itself up.
    // Rows that leave them out spawn with 0.
    unsigned flags = 0;
};

// A shot of the enemy's flying straight at `self` from in front.
edict_s *ShotAt(T &t, const edict_s *self, edict_s *enemy)
{
    // The shot starts 150 units up the x axis from `self`, so it is in front only if `self`
    // already faces that way. DodgeTime sees to that by facing an enemy placed on the same side.
    vec3_t at;
    VectorCopy(self->entstate.origin, at);
    at[0] += 150;
    edict_s *shot = t.Thing(PHYSICSTYPE_NONE, at, 2);
    shot->owner = enemy;
    // At 500 units a second over 150 units the shot is 0.3 s away from `self`.
    VectorSet(shot->velocity, -500, 0, 0);
    return shot;
}

// The dodge check of a hovering frame, tried until a dodge is taken.
float DodgeTime(T &t, edict_s *self, int anim, int frame)
{
    // Set at the flyer's own height, so that the line from enemy to flyer, and the shot along it,
    // run level.
    edict_s *p = t.Enemy(self->entstate.origin[0] + 300, 0, self->entstate.origin[2]);
    T::Face(self, p);
    ShotAt(t, self, p);
    // The check is taken straight from the move table and called by hand, so the flyer need not be
    // playing `anim`. The frame given must be one that carries the dodge check.
    const think_t check = T::Move(self, anim)->frame[frame].thinkfunc;
    t.Until(
        [&] {
            // Cleared before each try: a dodge timer still running could hold the check back, and
            // a value above zero afterwards can then come only from this try.
            self->monsterinfo.misc_timer = 0;
            check(self);
        },
        [&] { return self->monsterinfo.misc_timer > 0; });
    return self->monsterinfo.misc_timer - level.time;
}

// The first homing missile, insect bolt or ball the priestess has in flight.
edict_s *PriestessShot(const edict_s *priestess)
{
    // Slot 0 is the world, so the search starts at 1. It answers null when nothing was fired; the
    // rows turn that into -1, which lies below their lower bounds and fails the row instead of
    // crashing it.
    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        // The class name is tested for null before strcmp, since an entity in use need not have
        // one.
        if (e->in_use && e->owner == priestess && e->classname && !strcmp(e->classname, "HPriestess_Missile"))
            return e;
    }
    return nullptr;
}

// Riruravave's phase and the times of his next taunt and teleport.
int   &RirPhase(edict_s *r) { return r->monsterinfo.misc_phase; }
// He keeps these two times in general monster fields. They are handed out as references so that a
// row can make a taunt due as well as read when the next one comes.
float &RirTauntTime(edict_s *r) { return r->monsterinfo.voice_response_time; }
float &RirTeleportTime(edict_s *r) { return r->monsterinfo.jump_time; }

// The time from one due taunt of Riruravave's opening, in phase `phase`,
// to the teleport it sets.
float TauntToTeleport(edict_s *r, int phase)
{
    // The phase picks which taunt is played and with it the delay: phase 1 gives 1 s, phase 2
    // gives 8 s.
    RirPhase(r) = phase;
    // A mark for "not set". If post_think sets no teleport, the answer is -1 less the level time,
    // which is negative and fails the row.
    RirTeleportTime(r) = -1;
    // Due at this very moment, so the post_think below takes the taunt at once and no frames have
    // to pass, which would eat into the delay being measured.
    RirTauntTime(r) = level.time;
    r->monsterinfo.post_think(r);
    return RirTeleportTime(r) - level.time;
}

// The first entity of `classname` that `owner` made.
edict_s *MadeBy(const edict_s *owner, const char *classname)
{
    // The same search as PriestessShot with the class name left open. With several matches the
    // lowest slot wins, so a drive should make its entity once before asking.
    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (e->in_use && e->owner == owner && e->classname && !strcmp(e->classname, classname))
            return e;
    }
    return nullptr;
}

// A player in front of `self`, `x` along its facing.
edict_s *Ahead(T &t, edict_s *self, float x)
{
    // `x` is added to the world's x axis and `self` is then turned towards the player, which is
    // what makes it "in front". The y is a plain 0 and not taken from `self`.
    edict_s *p = t.Enemy(self->entstate.origin[0] + x, 0);
    T::Face(self, p);
    return p;
}

// clang-format off
const TimerRow Rows[] = {
    // The gorgon
    {"monster_gorgon", "no slip for 5 s after a stand", T::FLOOR, [](T &, edict_s *g) {
        // The order is carried out before the next line reads the field, so the level time is
        // still the one the timer was set at.
        T::Order(g, GMSG_STAND);
        return gorgon::NoSlipUntil(g) - level.time;
     }, 5, 5},
    {"monster_gorgon", "no slip for 5 s after an eat order", T::FLOOR, [](T &, edict_s *g) {
        T::Order(g, GMSG_EAT);
        return gorgon::NoSlipUntil(g) - level.time;
     }, 5, 5},
    {"monster_gorgon", "the next pain half a second after one", T::FLOOR, [](T &, edict_s *g) {
        T::Pain(g, 10);
        return gorgon::NextPainTime(g) - level.time;
     }, 0.5f, 0.5f},
    {"monster_gorgon", "the next attack choice up to 3 - skill s after a bite", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(50, 0));
        // Cleared so that an older hold can't pass for the new one. Were the bite to set nothing,
        // the answer would be 0 less the level time, below the lower bound once the clock has
        // moved.
        g->monsterinfo.attack_finished = 0;
        T::Order(g, GMSG_MELEE);
        return g->monsterinfo.attack_finished - level.time;
     }, 0, 2},
    {"monster_gorgon", "the next roar 10 s after one that wakes the pack", T::FLOOR, [](T &t, edict_s *g) {
        // The roar timed here is the one that wakes others, so a second gorgon is put 120 units to
        // the side to be woken.
        const vec3_t sleeper_at = {0, 120, 40};
        t.Spawn("monster_gorgon", 0, sleeper_at);
        edict_s *p = t.Enemy(300, 0);
        // One run order need not end in a roar, so mood, roar time and woken mark are put back
        // before each try, and the loop stops once the roar animation is playing.
        t.Until([&] {
            T::Face(g, p);
            g->monsterinfo.ai_mood = MOOD_PURSUE;
            gorgon::NextRoarTime(g) = 0;
            gorgon::WokenByRoar(g) = 0;
            T::Order(g, GMSG_RUN);
        }, [&] { return g->anim_id == gorgon::ANIM_ROAR; });
        return gorgon::NextRoarTime(g) - level.time;
     }, 10, 10},
    {"monster_gorgon", "a small one flees 4 to 7 s from an enemy it walks near", T::FLOOR, [](T &t, edict_s *g) {
        // The flee time is drawn between 4 and 7 s as a walk order finds the enemy 150 units off.
        // The row spawns the gorgon with GSF_SMALL, as its name says a small one.
        T::Face(g, t.Enemy(150, 0));
        T::Order(g, GMSG_WALK);
        return g->monsterinfo.flee_until - level.time;
     }, 4, 7, gorgon::GSF_SMALL},

    // The harpy
    {"monster_harpy", "the next pain 2 s after one", T::AIR, [](T &, edict_s *h) {
        // The harpy and the imp keep their pain time in misc_timer2. Other kinds below use
        // pain_time, so a row must read the field of its own kind.
        T::Pain(h, 10);
        return h->monsterinfo.misc_timer2 - level.time;
     }, 2, 2},
    {"monster_harpy", "a perched one squawks again 5 s after a squawk", T::AIR, [](T &t, edict_s *h) {
        T::Face(h, t.Enemy(400, 0, 150));
        // The squawk may not come on a given pass of the frame, so the first frame of the perch
        // move is run again with the timer cleared until it has been set.
        t.Until([&] {
            h->monsterinfo.attack_finished = 0;
            T::AtFrame(h, harpy::ANIM_PERCH5, 0);
        }, [&] { return h->monsterinfo.attack_finished > 0; });
        return h->monsterinfo.attack_finished - level.time;
     }, 5, 5, harpy::SF_PERCHED},
    {"monster_harpy", "the next dodge 2 to 4 s after one", T::AIR, [](T &t, edict_s *h) {
        return DodgeTime(t, h, harpy::ANIM_HOVER1, 4);
     }, 2, 4},
    {"monster_harpy", "the next bump 2 s after one", T::AIR, [](T &, edict_s *h) {
        // A collision made by hand: the harpy is told it struck the world halfway through its
        // move. Calling isBlocked directly spares the row a wall and a flight into it.
        trace_s tr{};
        tr.ent = g_edicts;
        tr.fraction = 0.5f;
        VectorSet(h->velocity, 100, 0, 0);
        // A bump time still ahead could make the harpy ignore this one, so it starts at zero.
        h->touch_time = 0;
        h->isBlocked(h, &tr);
        return h->touch_time - level.time;
     }, 2, 2},
    {"monster_harpy", "a harpy whose wing is cut tumbles 2 s at most", T::AIR, [](T &t, edict_s *h) {
        t.Until([&] {
            // The blow is posted and processed in the same step, not left for the harpy's next
            // think. It is repeated until one sends the harpy into its tumble.
            QPostMessage(h, GMSG_DISMEMBER, PRI_DIRECTIVE, "ii", 50, 4 | 0x10);
            ProcessMessages(h);
        }, [&] { return h->anim_id == harpy::ANIM_TUMBLE; });
        // Here jump_time is the latest end of the tumble. The same field serves as the song clock
        // of the ogle and the impact delay of the plague elf.
        return h->monsterinfo.jump_time - level.time;
     }, 2, 2},

    // The imp
    {"monster_imp", "the next pain 2 s after one", T::AIR, [](T &, edict_s *i) {
        T::Pain(i, 10);
        return i->monsterinfo.misc_timer2 - level.time;
     }, 2, 2},
    {"monster_imp", "the next dodge 2 to 4 s after one", T::AIR, [](T &t, edict_s *i) {
        return DodgeTime(t, i, IMP_HOVER1, 1);
     }, 2, 4},

    // The ogle
    {"monster_ogle", "its first rest 10 to 100 s after its spawn at the earliest", T::FLOOR, [](T &t, edict_s *o) {
        // Nothing is driven: the spawn has set this timer already. It is therefore measured from
        // the spawn time the fixture noted, not from level.time, which may have moved on since.
        return o->monsterinfo.attack_finished - t.spawned_at;
     }, 10, 100},
    {"monster_ogle", "a rest every 45 s at the most", T::FLOOR, [](T &t, edict_s *o) {
        o->enemy = nullptr;
        // The mood is cleared on each try, so finding MOOD_REST afterwards means this call chose
        // it and set the 45 s along with it.
        t.Until([&] {
            o->monsterinfo.ai_mood = 0;
            o->monsterinfo.attack_finished = 0;
            ogle::ogle_mood_think(o);
        }, [&] { return o->monsterinfo.ai_mood == MOOD_REST; });
        return o->monsterinfo.attack_finished - level.time;
     }, 45, 45},
    {"monster_ogle", "the song's next line 16 s after the first chorus", T::FLOOR, [](T &, edict_s *o) {
        // The song is put at its start: this ogle leads, no line has been sung and the song clock
        // is already due. One pause call then sings and sets the time of the next line.
        o->monsterinfo.misc_flags |= ogle::OF_LEAD_SINGER;
        o->monsterinfo.misc_count = 0;
        o->monsterinfo.jump_time = 0;
        ogle::ogle_pause(o);
        return o->monsterinfo.jump_time - level.time;
     }, 16, 16},

    // The high priestess
    {"monster_high_priestess", "her first barrage no sooner than 15 s after her spawn", T::FLOOR,
     [](T &t, edict_s *p) { return priestess::BarrageTime(p) - t.spawned_at; }, 15, 15},
    {"monster_high_priestess", "the next barrage no sooner than 10 s after one starts", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        // The loop is called directly, as the step in which a barrage starts and the next one is
        // put off.
        priestess::priestess_attack3_loop(p);
        return priestess::BarrageTime(p) - level.time;
     }, 10, 10},
    {"monster_high_priestess", "a barrage of homing missiles lasts 4 s", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        // Which barrage she picks varies. The last one is set to the zap before each call, so when
        // PROJ_HOMING is read back it was chosen just now, and attack_ready_time holds the end of
        // that very barrage.
        t.Until([&] {
            priestess::LastBarrage(p) = priestess::PROJ_ZAP;
            priestess::priestess_attack3_loop(p);
        }, [&] { return priestess::LastBarrage(p) == priestess::PROJ_HOMING; });
        return p->monsterinfo.attack_ready_time - level.time;
     }, 4, 4},
    {"monster_high_priestess", "a barrage of insects lasts 2 s", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        // The same wait as for the homing missiles, but for the insects, whose barrage is half as
        // long: 2 s against 4.
        t.Until([&] {
            priestess::LastBarrage(p) = priestess::PROJ_ZAP;
            priestess::priestess_attack3_loop(p);
        }, [&] { return priestess::LastBarrage(p) == priestess::PROJ_BUGS; });
        return p->monsterinfo.attack_ready_time - level.time;
     }, 2, 2},
    {"monster_high_priestess", "her zap sounds again 5 s after it sounds", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        // The sound and the strike of the zap have separate timers, both set by priestess_fire4.
        // This row clears and reads the sound's; the next one does the same for the strike's.
        priestess::ZapSoundTime(p) = 0;
        priestess::priestess_fire4(p);
        return priestess::ZapSoundTime(p) - level.time;
     }, 5, 5},
    {"monster_high_priestess", "her zap strikes again 0.2 to 0.4 s after a strike", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        priestess::ZapTime(p) = 0;
        priestess::priestess_fire4(p);
        return priestess::ZapTime(p) - level.time;
     }, 0.2f, 0.4f},
    {"monster_high_priestess", "a homing missile lives 2 s", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        // The time asked for is the missile's and not hers, so after the shot the missile is
        // looked up by its owner and its own lifetime is read.
        priestess::priestess_fire2(p);
        edict_s *shot = PriestessShot(p);
        return shot ? priestess::ProjLifetime(shot) - level.time : -1;
     }, 2, 2},
    {"monster_high_priestess", "an insect bolt lives 5 s", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        priestess::priestess_fire3(p);
        edict_s *shot = PriestessShot(p);
        return shot ? priestess::ProjLifetime(shot) - level.time : -1;
     }, 5, 5},

    // The trial beast
    {"monster_trial_beast", "the next pain 10 s after a heavy blow", T::FLOOR, [](T &, edict_s *b) {
        b->pain_time = 0;
        // 250 points stand for the heavy blow of the row's name; the rows for a common flinch use
        // 10.
        T::Pain(b, 250);
        return b->pain_time - level.time;
     }, 10, 10},
    {"monster_trial_beast", "the next roar or bite choice 2 to 3 s after a bite", T::FLOOR, [](T &t, edict_s *b) {
        T::Face(b, t.Enemy(150, 0));
        b->dmg = 1;
        // The bite sets the same field that holds it back, so it is cleared first and read after.
        b->monsterinfo.attack_finished = 0;
        T::Order(b, GMSG_MELEE);
        return b->monsterinfo.attack_finished - level.time;
     }, 2, 3},

    // The assassin
    {"monster_assassin", "its crouched idles wait 10 s after it stands up", T::FLOOR, [](T &, edict_s *a) {
        T::EndOf(a, assassin::ANIM_CROUCH_END);
        return assassin::CrouchIdleTime(a) - level.time;
     }, 10, 10},
    {"monster_assassin", "the next pain move 2 + skill s after one", T::FLOOR, [](T &, edict_s *a) {
        // Pain is ignored while pain_time lies ahead, so it is cleared. The bounds are 2 + 1 = 3 s
        // at skill 1.
        a->pain_time = 0;
        T::Pain(a, 10);
        return a->pain_time - level.time;
     }, 3, 3},
    {"monster_assassin", "a cloaked one hurt holds its cloak 3 s as it uncloaks", T::FLOOR, [](T &t, edict_s *a) {
        // Each try starts from a cloaked assassin with no pain hold, since a blow may strip the
        // cloak without the timer having been set.
        t.Until([&] {
            assassin::CloakTime(a) = 0;
            a->pain_time = 0;
            a->entstate.render_flags |= RF_CLOAKED;
            T::Pain(a, 10);
        }, [&] { return assassin::CloakTime(a) > 0; });
        return assassin::CloakTime(a) - level.time;
     }, 3, 3},
    {"monster_assassin", "a cloak it takes holds 7 s", T::FLOOR, [](T &t, edict_s *a) {
        // The enemy stands behind the spawn facing, and Face then turns the assassin round to it.
        T::Face(a, t.Enemy(-400, 0));
        t.Until([&] {
            assassin::CloakTime(a) = 0;
            // Taking a cloak calls for an uncloaked assassin, so the flag is removed before each
            // try; this is the reverse of the row above, which sets it.
            a->entstate.render_flags &= ~RF_CLOAKED;
            assassin::assassinCloakThink(a);
        }, [&] { return assassin::CloakTime(a) > 0; });
        return assassin::CloakTime(a) - level.time;
     }, 7, 7, assassin::ASF_FIXED | assassin::ASF_NO_TELEPORT},
    {"monster_assassin", "a dagger thrown holds its next attack 0.4 s", T::FLOOR, [](T &t, edict_s *a) {
        T::Face(a, t.Enemy(300, 0));
        assassin::assassinThrowDagger(a, 12);
        return a->monsterinfo.attack_finished - level.time;
     }, 0.4f, 0.4f},
    {"monster_assassin", "a teleport holds the next 10 - 3 x skill s", T::FLOOR, [](T &t, edict_s *a) {
        T::Face(a, t.Enemy(-300, 0));
        const vec3_t spot = {200, 200, 40};
        assassin::assassinTeleportTo(a, spot);
        // The teleport time is not set by the call itself but in a later frame, so up to 20 frames
        // are run. The loop stops at the first that sets it, as each further frame would shorten
        // the difference. At skill 1 it is 10 - 3 = 7 s.
        for (int i = 0; i < 20 && assassin::TeleportTime(a) <= 0; i++)
            t.Frames(1);
        return assassin::TeleportTime(a) - level.time;
     }, 7, 7},

    // The elf lord
    {"monster_elflord", "his death removes him 0.1 s after", T::AIR, [](T &, edict_s *e) {
        T::Kill(e, 0);
        return e->think_time - level.time;
     }, 0.1f, 0.1f},
    {"monster_elflord", "a bolt that strikes goes 0.1 s after", T::AIR, [](T &t, edict_s *e) {
        T::Face(e, t.Enemy(300, 0, 150));
        T::AtFrame(e, EL_ATTACK, 11);
        edict_s *bolt = MadeBy(e, "elflord_projectile");
        // The lambda has two return statements whose types must agree, hence -1.0f. In the rows
        // that use ?: a plain -1 is enough, as it is converted to float.
        if (!bolt)
            return -1.0f;
        // A hand-made hit on the world at the bolt's own position, so the bolt takes itself as
        // having struck without a flight to a wall.
        trace_s tr{};
        tr.ent = g_edicts;
        VectorCopy(bolt->entstate.origin, tr.endpos);
        bolt->isBlocked(bolt, &tr);
        return bolt->think_time - level.time;
     }, 0.1f, 0.1f},

    // The fish
    {"monster_fish", "asleep, it looks for a player again in 2 s", T::POOL, [](T &, edict_s *f) {
        // The distance check of the engine is replaced by one that answers no to everything, so
        // the fish finds no player near, stays asleep and sets its long think instead of waking.
        gi.CheckDistances = [](const vec3_t, float) -> qboolean { return false; };
        f->think(f);
        return f->think_time - level.time;
     }, 2, 2},
    {"monster_fish", "dead, it starts to float 0.1 s after its death move", T::POOL, [](T &, edict_s *f) {
        T::Kill(f, 0);
        // The float is set at the end of the death move, not at the kill, so the move has to be
        // brought to its end before think_time is read.
        T::EndOf(f, FISH_DEATH);
        return f->think_time - level.time;
     }, 0.1f, 0.1f},

    // The gkrokon
    {"monster_gkrokon", "its next spit 0.5 to 3 s after one", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(200, 0));
        // Frame 4 of this move is the one that spits and sets the next spit's time.
        T::AtFrame(g, gkrokon::ANIM_MISSILE1, 4);
        return g->monsterinfo.misc_timer - level.time;
     }, 0.5f, 3},
    {"monster_gkrokon", "its next feint 5 s after one", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(200, 0));
        // A fallback order may lead to another move. The feint is known by its animation,
        // ANIM_MISSILE2, and only then is the timer read.
        t.Until([&] {
            g->monsterinfo.attack_finished = 0;
            T::Order(g, GMSG_FALLBACK);
        }, [&] { return g->anim_id == gkrokon::ANIM_MISSILE2; });
        return g->monsterinfo.attack_finished - level.time;
     }, 5, 5},
    {"monster_gkrokon", "hurt, it may flee for 15 s", T::FLOOR, [](T &t, edict_s *g) {
        // Fleeing is one possible outcome of a blow, so the gkrokon is hurt again, its flee time
        // cleared, until it takes it.
        t.Until([&] {
            g->monsterinfo.flee_until = 0;
            T::Pain(g, 10);
        }, [&] { return g->monsterinfo.flee_until > 0; });
        return g->monsterinfo.flee_until - level.time;
     }, 15, 15},
    {"monster_gkrokon", "up close it may scuttle off for 1 s", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(40, 0));
        t.Until([&] {
            // misc_timer is the spit timer of the first gkrokon row. It is cleared with the flee
            // time so that a spit taken in one try does not hold up the next.
            g->monsterinfo.misc_timer = 0;
            g->monsterinfo.flee_until = 0;
            T::Order(g, GMSG_MISSILE);
        }, [&] { return g->monsterinfo.flee_until > 0; });
        return g->monsterinfo.flee_until - level.time;
     }, 1, 1},

    // Riruravave
    {"monster_riruravave", "his first taunt 2.5 s after he engages", T::FLOOR, [](T &t, edict_s *r) {
        T::Face(r, t.Enemy(400, 0));
        // The run order is what engages him and starts the taunt clock.
        T::Order(r, GMSG_RUN);
        return RirTauntTime(r) - level.time;
     }, 2.5f, 2.5f},
    {"monster_riruravave", "the first taunt's teleport in 1 s", T::FLOOR,
     [](T &, edict_s *r) { return TauntToTeleport(r, 1); }, 1, 1},
    {"monster_riruravave", "the second taunt's teleport in 8 s", T::FLOOR,
     [](T &, edict_s *r) { return TauntToTeleport(r, 2); }, 8, 8},
    {"monster_riruravave", "the third taunt's teleport in 5 s", T::FLOOR,
     [](T &, edict_s *r) { return TauntToTeleport(r, 3); }, 5, 5},
    {"monster_riruravave", "the fourth taunt's teleport in 7 s", T::FLOOR,
     [](T &, edict_s *r) { return TauntToTeleport(r, 4); }, 7, 7},
    {"monster_riruravave", "the fifth taunt's teleport in 1 s", T::FLOOR,
     [](T &, edict_s *r) { return TauntToTeleport(r, 5); }, 1, 1},
    {"monster_riruravave", "fallen, his next taunt in 2.5 s", T::FLOOR, [](T &, edict_s *r) {
        // The die handler is called directly with the world as inflictor and attacker. This first
        // death is a fall from which he taunts again, so the taunt time is set anew.
        r->health = 0;
        r->die(r, g_edicts, g_edicts, 10, r->entstate.origin);
        return RirTauntTime(r) - level.time;
     }, 2.5f, 2.5f},
    {"monster_riruravave", "his first fall lies 2 s", T::FLOOR, [](T &, edict_s *r) {
        r->health = 0;
        r->die(r, g_edicts, g_edicts, 10, r->entstate.origin);
        // The fall has just put the taunt 2.5 s off. Making it due now lets the post_think below
        // go on at once, and that step, not the fall itself, sets the 2 s he lies.
        RirTauntTime(r) = level.time;
        r->monsterinfo.post_think(r);
        return r->monsterinfo.attack_finished - level.time;
     }, 2, 2},
    {"monster_riruravave", "a tracking missile steers for 10 s", T::FLOOR, [](T &t, edict_s *r) {
        T::Face(r, t.Enemy(400, 0));
        T::AtFrame(r, riruravave::ANIM_TRACKING_ATTACK1, 3);
        edict_s *m = MadeBy(r, "Riruravave_Tracking_Missile");
        // attack_finished is read on the missile, where it marks the end of its steering. The next
        // row reads the same missile's think_time for its first turn.
        return m ? m->monsterinfo.attack_finished - level.time : -1;
     }, 10, 10},
    {"monster_riruravave", "a tracking missile turns on its target 1.5 to 3 s after launch", T::FLOOR,
     [](T &t, edict_s *r) {
        T::Face(r, t.Enemy(400, 0));
        T::AtFrame(r, riruravave::ANIM_TRACKING_ATTACK1, 3);
        edict_s *m = MadeBy(r, "Riruravave_Tracking_Missile");
        return m ? m->think_time - level.time : -1;
     }, 1.5f, 3},

    // The plague elf
    {"monster_plagueElf", "the next pain move a second after one", T::FLOOR, [](T &, edict_s *e) {
        e->pain_time = 0;
        T::Pain(e, 10);
        return e->pain_time - level.time;
     }, 1, 1},
    {"monster_plagueElf", "a spell holds the next attack 0.4 s", T::FLOOR, [](T &t, edict_s *e) {
        Ahead(t, e, 300);
        // Called directly rather than through an attack move. The one call both holds the elf's
        // next attack and launches the spell that the next row looks up.
        plagueelf::plagueElf_spell(e);
        return e->monsterinfo.attack_finished - level.time;
     }, 0.4f, 0.4f, plagueelf::PSF_CASTER},
    {"monster_plagueElf", "a spell flies 3 s", T::FLOOR, [](T &t, edict_s *e) {
        Ahead(t, e, 300);
        plagueelf::plagueElf_spell(e);
        edict_s *spell = MadeBy(e, "plagueElf_Spell");
        return spell ? spell->think_time - level.time : -1;
     }, 3, 3, plagueelf::PSF_CASTER},
    {"monster_plagueElf", "a jump takes no impact for 0.5 s", T::FLOOR, [](T &, edict_s *e) {
        // Frame 4 is the frame of the leap that sets the delay. The elf keeps it in jump_time,
        // where the overlord, the guard and the spreader use impact_time.
        T::AtFrame(e, plagueelf::ANIM_FJUMP, 4);
        return e->monsterinfo.jump_time - level.time;
     }, 0.5f, 0.5f},

    // The tcheckrik
    {"monster_tcheckrik_male", "the male's next pain move a second after one", T::FLOOR, [](T &, edict_s *m) {
        m->pain_time = 0;
        T::Pain(m, 10);
        return m->pain_time - level.time;
     }, 1, 1},
    {"monster_tcheckrik_female", "the female's next pain move a second after one", T::FLOOR, [](T &, edict_s *f) {
        f->pain_time = 0;
        T::Pain(f, 10);
        return f->pain_time - level.time;
     }, 1, 1},

    // The tcheckrik mothers
    {"monster_tcheckrik_mothers", "a mother flinches again a second after", T::FLOOR, [](T &, edict_s *m) {
        m->pain_time = 0;
        T::Pain(m, 10);
        return m->pain_time - level.time;
     }, 1, 1},
    {"monster_tcheckrik_mothers", "a mother bursts 0.1 s after her death", T::FLOOR, [](T &, edict_s *m) {
        // The burst hangs on the mother's own think_time, set in the kill, so no death move has to
        // be played out as for the fish.
        T::Kill(m, 0);
        return m->think_time - level.time;
     }, 0.1f, 0.1f},

    // The mutant ssithra
    {"monster_mssithra", "the next pain 2 s after one", T::FLOOR, [](T &, edict_s *s) {
        s->pain_time = 0;
        T::Pain(s, 10);
        return s->pain_time - level.time;
     }, 2, 2},
    {"monster_mssithra", "a volley holds the next 0.4 s", T::FLOOR, [](T &t, edict_s *s) {
        Ahead(t, s, 400);
        s->monsterinfo.attack_finished = 0;
        T::AtFrame(s, mssithra::ANIM_SHOOTA1, 8);
        return s->monsterinfo.attack_finished - level.time;
     }, 0.4f, 0.4f},
    {"monster_mssithra", "its life bar is redrawn every 0.05 s", T::FLOOR, [](T &t, edict_s *s) {
        Ahead(t, s, 400);
        // post_think draws the bar and sets its own next call, so one call is enough to read the
        // interval.
        s->monsterinfo.post_think(s);
        return s->monsterinfo.post_think_time - level.time;
     }, 0.05f, 0.05f},

    // The plague ssithra
    {"monster_plague_ssithra", "an arrow holds the next 0.4 s", T::FLOOR, [](T &t, edict_s *s) {
        Ahead(t, s, 300);
        // The flag decides the arrow: with it the arrow is the heavy one that bursts after 5 s,
        // without it the plain one that flies 3 s. Clearing it after the spawn gives the plain
        // arrow whatever the spawn has set.
        s->spawnflags &= ~ssithra::SSF_CHIEFTAIN;
        s->monsterinfo.attack_ready_time = 0;
        ssithra::ssithraArrow(s);
        return s->monsterinfo.attack_ready_time - level.time;
     }, 0.4f, 0.4f},
    {"monster_plague_ssithra", "an arrow flies 3 s", T::FLOOR, [](T &t, edict_s *s) {
        Ahead(t, s, 300);
        s->spawnflags &= ~ssithra::SSF_CHIEFTAIN;
        s->monsterinfo.attack_ready_time = 0;
        ssithra::ssithraArrow(s);
        edict_s *arrow = MadeBy(s, "Ssithra_Arrow");
        return arrow ? arrow->think_time - level.time : -1;
     }, 3, 3},
    {"monster_plague_ssithra", "a heavy arrow bursts 5 s after its shot", T::FLOOR, [](T &t, edict_s *s) {
        Ahead(t, s, 300);
        // Here the flag from the row is left in place; apart from that the steps are those of the
        // plain arrow.
        s->monsterinfo.attack_ready_time = 0;
        ssithra::ssithraArrow(s);
        edict_s *arrow = MadeBy(s, "Ssithra_Arrow");
        return arrow ? arrow->think_time - level.time : -1;
     }, 5, 5, ssithra::SSF_CHIEFTAIN},
    {"monster_plague_ssithra", "the next pain 2 s after one", T::FLOOR, [](T &, edict_s *s) {
        s->pain_time = 0;
        T::Pain(s, 10);
        return s->pain_time - level.time;
     }, 2, 2},
    {"monster_plague_ssithra", "a duck lasts until the shot it ducks arrives", T::FLOOR, [](T &t, edict_s *s) {
        t.Until([&] {
            s->monsterinfo.misc_timer = 0;
            // "eif" names the arguments that follow: an entity, an int and a float. The float is
            // the time until the shot arrives, and the duck lasts exactly that long, hence 0.7 s
            // in both bounds.
            QPostMessage(s, GMSG_EVADE, PRI_DIRECTIVE, "eif", g_edicts, 1, 0.7f);
            ProcessMessages(s);
        }, [&] { return s->monsterinfo.misc_timer > 0; });
        return s->monsterinfo.misc_timer - level.time;
     }, 0.7f, 0.7f, ssithra::SSF_FIXED},

    // The seraph overlord
    {"monster_seraph_overlord", "its jump takes no impact for 0.75 s", T::FLOOR, [](T &, edict_s *o) {
        T::AtFrame(o, OV_FJUMP, 0);
        return o->monsterinfo.impact_time - level.time;
     }, 0.75f, 0.75f},

    // The seraph guard
    {"monster_seraph_guard", "a swing holds the next 2 x (3 - skill) to one more s", T::FLOOR, [](T &t, edict_s *g) {
        Ahead(t, g, 400);
        // The hold is 2 x (3 - 1) = 4 s at skill 1 plus a draw of up to 1 s, so from 4 to 5.
        T::AtFrame(g, GD_MELEE, 5);
        return g->monsterinfo.attack_ready_time - level.time;
     }, 4, 5},
    {"monster_seraph_guard", "its bolt stops thinking after 1 s", T::FLOOR, [](T &t, edict_s *g) {
        Ahead(t, g, 400);
        T::AtFrame(g, GD_MISSILE, 8);
        edict_s *bolt = MadeBy(g, "M_Beam");
        return bolt ? bolt->think_time - level.time : -1;
     }, 1, 1},
    {"monster_seraph_guard", "its jump takes no impact for 0.75 s", T::FLOOR, [](T &, edict_s *g) {
        T::AtFrame(g, GD_FJUMP, 0);
        return g->monsterinfo.impact_time - level.time;
     }, 0.75f, 0.75f},

    // The plague spreader
    {"monster_spreader", "a duck lasts until the shot it ducks arrives", T::FLOOR, [](T &t, edict_s *s) {
        t.Until([&] {
            spreader::DuckUntil(s) = 0;
            // A try can leave the spreader in another move, so it is put back to idle before each
            // message; otherwise the next one would meet it in mid-move.
            SetAnim(s, spreader::ANIM_IDLE1);
            QPostMessage(s, GMSG_EVADE, PRI_DIRECTIVE, "eif", g_edicts, 1, 0.7f);
            ProcessMessages(s);
        }, [&] { return spreader::DuckUntil(s) > 0; });
        return spreader::DuckUntil(s) - level.time;
     }, 0.7f, 0.7f},
    {"monster_spreader", "a spray holds the next 3 - skill + 0.5 to 1 s", T::FLOOR, [](T &t, edict_s *s) {
        Ahead(t, s, 80);
        // At skill 1 the hold runs from 3 - 1 + 0.5 = 2.5 s to 3 - 1 + 1 = 3 s.
        T::AtFrame(s, spreader::ANIM_ATTACK2, 3);
        return s->monsterinfo.attack_ready_time - level.time;
     }, 2.5f, 3},
    {"monster_spreader", "a spray's cloud lasts 2 s", T::FLOOR, [](T &t, edict_s *s) {
        Ahead(t, s, 80);
        T::AtFrame(s, spreader::ANIM_ATTACK2, 3);
        edict_s *mist = MadeBy(s, "plague_mist");
        // The cloud keeps its end in `time`, not in think_time as the bolts and arrows do.
        return mist ? mist->time - level.time : -1;
     }, 2, 2},
    {"monster_spreader", "a grenade gasses for 2.9 s", T::FLOOR, [](T &t, edict_s *s) {
        Ahead(t, s, 250);
        T::AtFrame(s, spreader::ANIM_ATTACK1, 12);
        edict_s *grenade = MadeBy(s, "spreader_grenade");
        // The gas starts some time after the throw, so up to 30 frames are run until the grenade
        // sets pausetime. The null test is part of the loop condition because the throw may have
        // made no grenade.
        for (int i = 0; i < 30 && grenade && grenade->monsterinfo.pausetime <= 0; i++)
            t.Frames(1);
        return grenade ? grenade->monsterinfo.pausetime - level.time : -1;
     }, 2.9f, 2.9f},
    {"monster_spreader", "its jump takes no impact for 0.5 s", T::FLOOR, [](T &, edict_s *s) {
        T::AtFrame(s, spreader::ANIM_FJUMP, 6);
        return s->monsterinfo.impact_time - level.time;
     }, 0.5f, 0.5f},
};
// clang-format on

class KindTimersTest : public KindRowsTest {};

// Runs the whole table in one level. Each row spawns its own monster, drives it and checks the
// answer; a wrong time is reported under the row's name and the walk goes on.
TEST_F(KindTimersTest, EachLateKindSetsItsTimersByTheirValues)
{
    StartRowsLevel();
    for (const TimerRow &r : Rows) {
        SCOPED_TRACE(std::string(r.classname) + ": " + r.what);
        // Noted before the spawn, so that the clean-up below covers the monster as well as the
        // enemies, shots and sleepers its drive adds.
        const std::vector<bool> before = InUse();
        // Seeded anew for each row, so a row draws the same numbers wherever it stands in the
        // table, and adding or moving rows does not change the others.
        holdrand = 0x5eedu;
        edict_s *self = Spawn(r.classname, r.flags, At(r.where));
        // A failed spawn ends the whole test here, since the drive would use the null pointer; the
        // rows after it are not run.
        ASSERT_NE(self, nullptr);
        const float got = r.drive(*this, self);
        // The answer is a difference of two floats, so a fixed time such as 0.4 s can come out a
        // hair off. The 0.001 s allows for that rounding.
        EXPECT_GE(got, r.lo - 0.001f);
        EXPECT_LE(got, r.hi + 0.001f);
        // Without this, leftovers of one row could be seen, hit or found by the searches of the
        // next.
        FreeSince(before);
    }
}

// Guards the table itself: a kind added to the late kinds without a timer row fails here. It
// spawns nothing, so it needs no level.
TEST(KindTimers, EveryLateKindHasItsTimerRows)
{
    std::map<int, int> rows;
    for (const TimerRow &r : Rows)
        rows[KindRowsTest::ClassOf(r.classname)]++;
    // Indexing the map with a class that has no rows adds it with a count of 0, which then fails
    // the check and names the class.
    for (int cid : KindRowsTest::LateKinds())
        EXPECT_GE(rows[cid], 1) << "class " << cid << " has no rows of its timers";
}

}  // namespace
