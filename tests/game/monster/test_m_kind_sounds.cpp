// What each late kind's main actions sound like, by the names of the files
// the game plays: attacks, hits and misses, pain, death, calls and the
// sounds its projectiles make, each row driven through the kind's messages
// and the frames of its moves.
#include "game/monster/kind_rows.h"
#include "game/monster/kinds/m_assassin_local.h"
#include "game/monster/kinds/m_gorgon_local.h"
#include "game/monster/kinds/m_harpy_local.h"
#include "game/monster/kinds/m_highpriestess_local.h"
#include "game/monster/kinds/m_ogle_local.h"
#include "game/monster/kinds/m_plagueelf_local.h"
#include "game/monster/kinds/m_spreader_local.h"
#include "game/monster/kinds/m_ssithra_local.h"
#include "game/monster/kinds/m_tbeast_local.h"
#include "game/monster/kinds/m_tcheckrik_local.h"

#include <algorithm>
#include <cstdarg>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using nvtest::KindRowsTest;
using T = KindRowsTest;

// The animation ids of the kinds whose files keep them to themselves, by
// the numbers of their move tables.
enum { IMP_HOVER1 = 3, IMP_FIREBALL = 4, IMP_DIVE_GO = 5 };
// Nothing ties these numbers to the kinds' own files at compile time. If a move is inserted ahead
// of one of them in its table, the row goes on to drive a different animation, so the number here
// has to move with it.
enum { FISH_BITE = 0, FISH_RUN1 = 2 };
enum { GK_MELEE1 = 12, GK_MISSILE1 = 14, GK_RUNAWAY = 21 };
enum { EL_SOA_BEGIN = 7, EL_LS = 10, EL_ATTACK = 15 };
enum { RIR_ATTACK1 = 2, RIR_ATTACK3 = 5, RIR_TRACKING = 15, RIR_ATTACK4 = 16 };
enum { MOTHER_STAND = 1 };
enum { MS_CLAW1 = 0, MS_SHOOTA1 = 6 };
enum { OV_WHIP1_LOOP = 3, OV_POINT1 = 12, OV_GET2WORK = 18, OV_STARTLE = 20 };
enum { GD_MELEE = 6, GD_MISSILE = 14 };

// One action and the sound it must make. The test spawns `classname` at `where` with `flags`, runs
// `drive`, then looks for `sound` among the names played since the spawn; `what` just labels a
// failure.
struct SoundRow {
    const char *classname;
    const char *what;
    T::Where    where;
    // A plain function pointer, so a row's lambda cannot capture anything: whatever it needs comes
    // through the fixture `t`, the spawned monster `self` or globals.
    void (*drive)(T &t, edict_s *self);
    const char *sound;  // a file's name, the start of the names of a choice, or choices split by '|'
    // Spawn flags, handed over as the monster is created. A row that needs a bit set or cleared
    // later does it inside `drive` instead.
    unsigned    flags = 0;
};

// Riruravave's phase and the time of his next taunt.
int   &RirPhase(edict_s *r) { return r->monsterinfo.misc_phase; }
// Like the phase above, this returns a reference, so a row can assign through it to put the taunt
// where it wants it.
float &RirTauntTime(edict_s *r) { return r->monsterinfo.voice_response_time; }

// A player in the pool whom the fish's distance check counts as in the game.
edict_s *Swimmer(T &t, float x, float y, float z)
{
    // The player is made first and then put at depth 3, so by the time a row turns the fish toward
    // it, it already counts as being in the water.
    edict_s *p = t.Enemy(x, y, z);
    p->water_depth = 3;
    gi.CheckDistances = [](const vec3_t, float) -> qboolean { return g_edicts[1].in_use; };
    return p;
}

// A plague elf holding its tool with the head on `node` alone.
void Tool(edict_s *e, int node)
{
    // The handle is shown whichever head is asked for. The loop then shows one head and hides the
    // other two: with NODE_HEAD3, heads 1 and 2 are hidden and 3 is shown. A node that is none of
    // the three would leave a bare handle.
    M_ShowNode(e, plagueelf::NODE_HANDLE);
    for (int n : {plagueelf::NODE_HEAD1, plagueelf::NODE_HEAD2, plagueelf::NODE_HEAD3})
        n == node ? M_ShowNode(e, n) : M_HideNode(e, n);
}

// `self` faces a player `x` ahead of it.
void Near(T &t, edict_s *self, float x = 40) { T::Face(self, t.Enemy(self->entstate.origin[0] + x, 0)); }

// clang-format off
const SoundRow Rows[] = {
    // The gorgon
    {"monster_gorgon", "its bite on an enemy in reach", T::FLOOR, [](T &t, edict_s *g) {
        // The enemy is placed before the frame is run because the distance decides the outcome. At
        // 50 the bite lands and meleehit is expected; the next row runs the same frame 1 with the
        // enemy at 300 and expects meleemiss.
        T::Face(g, t.Enemy(50, 0));
        T::AtFrame(g, gorgon::ANIM_MELEE1, 1);
     }, "monsters/gorgon/meleehit"},
    {"monster_gorgon", "its bite on air", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(300, 0));
        T::AtFrame(g, gorgon::ANIM_MELEE1, 1);
     }, "monsters/gorgon/meleemiss"},
    {"monster_gorgon", "its footsteps", T::FLOOR, [](T &, edict_s *g) { T::AtFrame(g, gorgon::ANIM_WALK1, 0); },
     "monsters/gorgon/footstep"},
    {"monster_gorgon", "its landing", T::FLOOR, [](T &, edict_s *g) { T::AtFrame(g, gorgon::ANIM_LAND, 0); },
     "monsters/gorgon/land.wav"},
    {"monster_gorgon", "its pain", T::FLOOR, [](T &, edict_s *g) { T::Pain(g, 10); }, "monsters/gorgon/pain"},
    {"monster_gorgon", "its death", T::FLOOR, [](T &, edict_s *g) {
        // The number given to Kill separates the two deaths: 0 leads to the death cry, and -100 in
        // the next row to the body coming apart.
        T::Kill(g, 0);
     }, "monsters/gorgon/death1.wav"},
    {"monster_gorgon", "its death torn apart", T::FLOOR, [](T &, edict_s *g) {
        T::Kill(g, -100);
     }, "monsters/gorgon/gib.wav"},

    // The harpy
    {"monster_harpy", "hovering, it sometimes screams", T::AIR, [](T &t, edict_s *h) {
        // The scream is one of several moves a stand order can lead to, so the order is repeated
        // until the harpy's animation is the screaming one. A single order would leave the row to
        // the luck of the seed.
        t.Until([&] { T::Order(h, GMSG_STAND); }, [&] { return h->anim_id == harpy::ANIM_HOVERSCREAM; });
     }, "monsters/harpy/scream.wav"},
    {"monster_harpy", "the beat of its wings", T::AIR, [](T &, edict_s *h) { T::AtFrame(h, harpy::ANIM_HOVER1, 0); },
     "monsters/harpy/flap.wav"},
    {"monster_harpy", "its dive", T::AIR, [](T &t, edict_s *h) {
        T::Face(h, t.Enemy(100, 0, 0));
        T::AtFrame(h, harpy::ANIM_DIVE_GO, 0);
     }, "monsters/harpy/dive.wav"},
    {"monster_harpy", "perched, it squawks at an enemy far ahead", T::AIR, [](T &t, edict_s *h) {
        T::Face(h, t.Enemy(400, 0, 150));
        // The squawk is left to chance too, but here the sign of success is a time: the loop ends
        // once the frame has pushed `attack_finished` past `level.time`.
        t.Until([&] {
            // Zeroed before each try. A value already in the future would satisfy the stop
            // condition by itself, and the loop would end without a squawk.
            h->monsterinfo.attack_finished = 0;
            T::AtFrame(h, harpy::ANIM_PERCH5, 0);
        }, [&] { return h->monsterinfo.attack_finished > level.time; });
     }, "monsters/harpy/pain", harpy::SF_PERCHED},
    {"monster_harpy", "its pain", T::AIR, [](T &, edict_s *h) { T::Pain(h, 10); }, "monsters/harpy/pain"},
    {"monster_harpy", "its body torn apart", T::AIR, [](T &, edict_s *h) {
        // For the harpy -50 is enough to tear it apart, and the sound is a shared one from misc
        // rather than one of its own.
        T::Kill(h, -50);
     }, "misc/fleshbreak.wav"},

    // The imp
    {"monster_imp", "the beat of its wings", T::AIR, [](T &, edict_s *i) { T::AtFrame(i, IMP_HOVER1, 0); },
     "monsters/imp/fly.wav"},
    {"monster_imp", "its fireball", T::AIR, [](T &t, edict_s *i) {
        T::Face(i, t.Enemy(300, 0, 150));
        T::AtFrame(i, IMP_FIREBALL, 15);
     }, "monsters/imp/fireball.wav"},
    {"monster_imp", "its fireball striking", T::AIR, [](T &t, edict_s *i) {
        T::Face(i, t.Enemy(300, 0, 150));
        T::AtFrame(i, IMP_FIREBALL, 15);
        // Frame 15 only lets the fireball go. The strike happens when it reaches the player 300
        // units off, so the game has to run on for some frames before the sound can be heard.
        t.Frames(10);
     }, "monsters/imp/fbfire.wav"},
    {"monster_imp", "its dive", T::AIR, [](T &, edict_s *i) { T::AtFrame(i, IMP_DIVE_GO, 0); },
     "monsters/imp/swoop.wav"},

    // The ogle
    {"monster_ogle", "its pick on the rock", T::FLOOR, [](T &, edict_s *o) {
        // Frames count from 0, so `numframes - 1` is the last one: a move of 10 frames is driven
        // at 9. Reading the count from the move keeps the row right if its length changes.
        T::AtFrame(o, ogle::ANIM_WORK4, T::Move(o, ogle::ANIM_WORK4)->numframes - 1);
     }, "monsters/ogle/pick", ogle::OF_PICK4},
    {"monster_ogle", "its hammer on the rock", T::FLOOR, [](T &, edict_s *o) {
        // The same last frame of the same move as the pick's row. The spawn flag is the one
        // difference, so the two rows together show that it picks the sound.
        T::AtFrame(o, ogle::ANIM_WORK4, T::Move(o, ogle::ANIM_WORK4)->numframes - 1);
     }, "monsters/ogle/hammer", ogle::OF_HAMMER4},
    {"monster_ogle", "its spike on the rock", T::FLOOR, [](T &, edict_s *o) {
        T::AtFrame(o, ogle::ANIM_WORK1, T::Move(o, ogle::ANIM_WORK1)->numframes - 1);
     }, "monsters/ogle/spike", ogle::OF_SPIKE},
    {"monster_ogle", "resting from the spike, it wipes its brow", T::FLOOR, [](T &, edict_s *o) {
        // With the callback cleared, nothing of the ogle's own gets to choose a mood over the
        // MOOD_REST set on the next line, and that mood is what the end of the work move finds.
        o->monsterinfo.mood_think = nullptr;
        o->monsterinfo.ai_mood = MOOD_REST;
        T::EndOf(o, ogle::ANIM_WORK1);
     }, "monsters/ogle/wipebrow.wav", ogle::OF_SPIKE},
    {"monster_ogle", "its moan of pain", T::FLOOR, [](T &, edict_s *o) { T::Pain(o, 10); }, "monsters/ogle/oglemoan"},
    {"monster_ogle", "its death", T::FLOOR, [](T &, edict_s *o) {
        T::Kill(o, 0);
     }, "monsters/ogle/death.wav"},
    {"monster_ogle", "the chorus a lead singer starts", T::FLOOR, [](T &, edict_s *o) {
        // The singer's bit goes straight into `misc_flags` after the spawn rather than through the
        // row's flags. The count and the time are then zeroed so that the pause begins a chorus
        // from its start, which is chorus1.
        o->monsterinfo.misc_flags |= ogle::OF_LEAD_SINGER;
        o->monsterinfo.misc_count = 0;
        o->monsterinfo.jump_time = 0;
        ogle::ogle_pause(o);
     }, "monsters/ogle/chorus1.wav"},

    // The high priestess
    {"monster_high_priestess", "her volley of balls", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        // Her four ranged attacks are called directly instead of through a move's frames, so these
        // rows do not depend on which animation or frame fires them. They need an enemy to aim at,
        // so one is placed first.
        priestess::priestess_fire1(p);
     }, "monsters/highpriestess/3ballatk.wav"},
    {"monster_high_priestess", "her homing missile", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        priestess::priestess_fire2(p);
     }, "monsters/highpriestess/homatk.wav"},
    {"monster_high_priestess", "her insect swarm", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        priestess::priestess_fire3(p);
     }, "monsters/highpriestess/bugs.wav"},
    {"monster_high_priestess", "her zap", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(300, 0));
        // The zap's sound keeps a time of its own. Setting it to 0 makes the sound due at once, so
        // a time left by earlier play cannot silence it.
        priestess::ZapSoundTime(p) = 0;
        priestess::priestess_fire4(p);
     }, "monsters/highpriestess/zap.wav"},
    {"monster_high_priestess", "her staff swinging at air", T::FLOOR, [](T &t, edict_s *p) {
        T::Face(p, t.Enemy(400, 0));
        // At 400 the player is out of the staff's reach. The miss she plays is the seraph guard's
        // file, so a change to that name touches both kinds' rows.
        T::AtFrame(p, priestess::ANIM_ATTACK2, 7);
     }, "monsters/seraph/guard/attack_miss.wav"},
    {"monster_high_priestess", "her fading out", T::FLOOR, [](T &, edict_s *p) {
        T::AtFrame(p, priestess::ANIM_SHIELD_GO, 1);
     }, "monsters/highpriestess/tpotout.wav"},
    {"monster_high_priestess", "her pain", T::FLOOR, [](T &, edict_s *p) { T::Pain(p, 10); },
     "monsters/highpriestess/pain"},

    // The trial beast
    {"monster_trial_beast", "its roar", T::FLOOR, [](T &, edict_s *b) { T::AtFrame(b, tbeast::ANIM_ROAR, 0); },
     "monsters/tbeast/roar2.wav"},
    {"monster_trial_beast", "the roar its charge starts with", T::FLOOR, [](T &, edict_s *b) {
        // The extension in the expected name matters. A name without it would match by its start,
        // so "monsters/tbeast/roar" would accept roar2.wav from the row above as well, and the two
        // roars could be swapped unnoticed.
        T::AtFrame(b, tbeast::ANIM_CHARGE, 0);
     }, "monsters/tbeast/roar.wav"},
    {"monster_trial_beast", "its footsteps", T::FLOOR, [](T &t, edict_s *b) {
        T::Face(b, t.Enemy(600, 0));
        T::AtFrame(b, tbeast::ANIM_WALK, 0);
     }, "monsters/tbeast/step"},
    {"monster_trial_beast", "its heavy landing", T::FLOOR, [](T &, edict_s *b) { T::AtFrame(b, tbeast::ANIM_LAND, 0); },
     "monsters/tbeast/land.wav"},
    {"monster_trial_beast", "its pain at a heavy blow", T::FLOOR, [](T &, edict_s *b) {
        // The beast's pain is limited by time and by the size of the blow. The time is cleared
        // here, and 250 is used where most kinds' rows use 10.
        b->pain_time = 0;
        T::Pain(b, 250);
     }, "monsters/tbeast/pain"},
    {"monster_trial_beast", "its death", T::FLOOR, [](T &, edict_s *b) { T::Kill(b, 0); },
     "monsters/tbeast/die.wav"},

    // The assassin
    {"monster_assassin", "a dagger thrown", T::FLOOR, [](T &t, edict_s *a) {
        T::Face(a, t.Enemy(300, 0));
        // The throw needs the knife in the left hand, so its node is shown before the frame is
        // run.
        M_ShowNode(a, assassin::NODE_LKNIFE);
        T::AtFrame(a, assassin::ANIM_DAGGERL, 9);
     }, "monsters/assassin/throw1.wav"},
    {"monster_assassin", "its slash up close", T::FLOOR, [](T &t, edict_s *a) {
        T::Face(a, t.Enemy(60, 0));
        // Frame 9 of this move is also the throwing frame of the row above. With the player at 60
        // instead of 300 it slashes, so the pair pins down the choice by distance.
        T::AtFrame(a, assassin::ANIM_DAGGERL, 9);
     }, "monsters/assassin/slash1.wav"},
    {"monster_assassin", "its jump", T::FLOOR, [](T &, edict_s *a) { T::AtFrame(a, assassin::ANIM_JUMP, 6); },
     "monsters/assassin/jump.wav"},
    {"monster_assassin", "its dodge aside", T::FLOOR, [](T &, edict_s *a) {
        T::AtFrame(a, assassin::ANIM_DODGE_RIGHT, 0);
     }, "monsters/assassin/slide.wav"},
    {"monster_assassin", "its landing", T::FLOOR, [](T &, edict_s *a) { T::AtFrame(a, assassin::ANIM_LAND, 0); },
     "monsters/assassin/land.wav"},
    {"monster_assassin", "its cloak", T::FLOOR, [](T &, edict_s *a) { T::AtFrame(a, assassin::ANIM_CLOAK, 2); },
     "monsters/assassin/cloak.wav"},
    {"monster_assassin", "its cloak lifting", T::FLOOR, [](T &, edict_s *a) { assassin::assassinInitDeCloak(a); },
     "monsters/assassin/decloak.wav"},
    {"monster_assassin", "its pain", T::FLOOR, [](T &, edict_s *a) { T::Pain(a, 10); }, "monsters/assassin/pain"},
    {"monster_assassin", "its death", T::FLOOR, [](T &, edict_s *a) {
        T::Kill(a, 0);
     }, "monsters/assassin/death1.wav"},
    {"monster_assassin", "its death torn apart", T::FLOOR, [](T &, edict_s *a) {
        T::Kill(a, -100);
     }, "monsters/assassin/gib.wav"},

    // The elf lord
    {"monster_elflord", "his fan of bolts", T::AIR, [](T &t, edict_s *e) {
        T::Face(e, t.Enemy(400, 0, 24));
        T::AtFrame(e, EL_ATTACK, 11);
     }, "monsters/elflord/shoot.wav"},
    {"monster_elflord", "his sphere growing", T::AIR, [](T &t, edict_s *e) {
        T::Face(e, t.Enemy(400, 0, 24));
        // The growing sphere is reached through the missile order, so this row covers the message
        // handling as well. The release in the next row goes straight to its frame without growing
        // a sphere first.
        T::Order(e, GMSG_MISSILE);
     }, "weapons/SphereGrow.wav"},
    {"monster_elflord", "his sphere let go", T::AIR, [](T &t, edict_s *e) {
        T::Face(e, t.Enemy(400, 0, 24));
        T::AtFrame(e, EL_SOA_BEGIN, 12);
     }, "weapons/SphereFire.wav"},
    {"monster_elflord", "his beam", T::AIR, [](T &t, edict_s *e) {
        T::Face(e, t.Enemy(400, 0, 24));
        T::AtFrame(e, EL_LS, 15);
     }, "monsters/elflord/beam.wav"},
    {"monster_elflord", "his pain, one time in ten", T::AIR, [](T &t, edict_s *e) {
        // At one chance in ten a single blow would usually stay silent, so the blows are repeated
        // until the cry is heard. The row's name is both the stop condition and the final check,
        // so the two strings must stay the same.
        t.Until([&] { T::Pain(e, 10); }, [&] { return T::Heard("monsters/elflord/pain"); });
     }, "monsters/elflord/pain"},

    // The fish
    {"monster_fish", "its bite on a swimmer in reach", T::POOL, [](T &t, edict_s *f) {
        // The swimmer is set off from the fish's own origin on all three axes, which keeps it
        // level with the fish inside the pool. It is 30 units ahead here and 120 in the next row,
        // which is the difference between a bite and a miss.
        T::Face(f, Swimmer(t, f->entstate.origin[0] + 30, f->entstate.origin[1], f->entstate.origin[2]));
        T::AtFrame(f, FISH_BITE, 5);
     }, "monsters/fish/meleehit"},
    {"monster_fish", "its bite on water", T::POOL, [](T &t, edict_s *f) {
        T::Face(f, Swimmer(t, f->entstate.origin[0] + 120, f->entstate.origin[1], f->entstate.origin[2]));
        T::AtFrame(f, FISH_BITE, 5);
     }, "monsters/fish/meleemiss"},
    {"monster_fish", "its tail as it swims fast", T::POOL, [](T &t, edict_s *f) {
        // The tail's sound does not come on every pass of the frame, so the frame is replayed
        // until one is heard.
        t.Until([&] { T::AtFrame(f, FISH_RUN1, 3); }, [&] { return T::Heard("monsters/fish/fishmov"); });
     }, "monsters/fish/fishmov"},
    {"monster_fish", "its pain", T::POOL, [](T &, edict_s *f) { T::Pain(f, 10); }, "monsters/fish/pain"},
    {"monster_fish", "its death", T::POOL, [](T &, edict_s *f) {
        T::Kill(f, 0);
     }, "monsters/fish/death1.wav"},
    {"monster_fish", "its death torn apart", T::POOL, [](T &, edict_s *f) {
        T::Kill(f, -100);
     }, "monsters/fish/gib.wav"},

    // The gkrokon
    {"monster_gkrokon", "its spit", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(200, 0));
        T::AtFrame(g, GK_MISSILE1, 4);
     }, "monsters/beetle/spoo.wav"},
    {"monster_gkrokon", "its bite on an enemy in reach", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(40, 0));
        T::AtFrame(g, GK_MELEE1, 6);
     }, "monsters/beetle/meleehit"},
    {"monster_gkrokon", "its bite on air", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(300, 0));
        T::AtFrame(g, GK_MELEE1, 6);
     }, "monsters/beetle/meleemiss"},
    {"monster_gkrokon", "its scuttle away", T::FLOOR, [](T &, edict_s *g) { T::AtFrame(g, GK_RUNAWAY, 0); },
     "monsters/beetle/flee.wav"},
    {"monster_gkrokon", "its pain", T::FLOOR, [](T &, edict_s *g) { T::Pain(g, 10); }, "monsters/beetle/pain"},
    {"monster_gkrokon", "its death", T::FLOOR, [](T &, edict_s *g) {
        T::Kill(g, 0);
     }, "monsters/beetle/death.wav"},
    {"monster_gkrokon", "its body torn apart", T::FLOOR, [](T &, edict_s *g) {
        // It is a body that bursts here, so the gkrokon is first killed the ordinary way. Its
        // health is then lowered to -100 and a further blow is reported to the corpse.
        T::Kill(g, 0);
        g->health = -100;
        QPostMessage(g, GMSG_DEATH_PAIN, PRI_DIRECTIVE, "ii", 50, 2);
        // The message has only been queued until now. Handling it here makes the sound come within
        // the row instead of waiting for the monster's next turn.
        ProcessMessages(g);
     }, "monsters/insect/gib.wav"},

    // Riruravave
    {"monster_riruravave", "his cry as he engages", T::FLOOR, [](T &t, edict_s *r) {
        T::Face(r, t.Enemy(400, 0));
        T::Order(r, GMSG_RUN);
     }, "monsters/mork/revive.wav"},
    {"monster_riruravave", "his first taunt", T::FLOOR, [](T &, edict_s *r) {
        // The phase picks the taunt: 1 gives the laugh, and 2 in the next row gives the belly
        // sound.
        RirPhase(r) = 1;
        // The taunt falls due at the current time, so calling `post_think` by hand on the next
        // line plays it without running any frames.
        RirTauntTime(r) = level.time;
        r->monsterinfo.post_think(r);
     }, "monsters/mork/laugh1.wav"},
    {"monster_riruravave", "his second taunt", T::FLOOR, [](T &, edict_s *r) {
        RirPhase(r) = 2;
        RirTauntTime(r) = level.time;
        r->monsterinfo.post_think(r);
     }, "monsters/mork/belly.wav"},
    {"monster_riruravave", "his fall", T::FLOOR, [](T &, edict_s *r) {
        r->health = 0;
        // His `die` callback is called directly, with health already at 0 as a death would leave
        // it. The first edict, the world, stands as both inflictor and attacker, so no enemy is
        // needed.
        r->die(r, g_edicts, g_edicts, 10, r->entstate.origin);
     }, "monsters/mork/fall.wav"},
    {"monster_riruravave", "his tracking missiles", T::FLOOR, [](T &t, edict_s *r) {
        T::Face(r, t.Enemy(400, 0));
        T::AtFrame(r, RIR_TRACKING, 3);
     }, "monsters/mork/homing.wav"},
    {"monster_riruravave", "his lightning ball charging", T::FLOOR, [](T &t, edict_s *r) {
        T::Face(r, t.Enemy(400, 0));
        T::AtFrame(r, RIR_ATTACK4, 8);
     }, "monsters/mork/ppcharge.wav"},
    {"monster_riruravave", "his held missile let go", T::FLOOR, [](T &t, edict_s *r) {
        T::Face(r, t.Enemy(400, 0));
        T::AtFrame(r, RIR_ATTACK3, 14);
     }, "monsters/mork/ppfire.wav"},

    // The plague elf
    {"monster_plagueElf", "its hook on an enemy in reach", T::FLOOR, [](T &t, edict_s *e) {
        Near(t, e, 30);
        // The head on the tool decides the sound of a hit. This row and the next run the same
        // frame at the same distance and differ in the head alone: HEAD1 gives the hook's sound
        // and HEAD3 the hammer's.
        Tool(e, plagueelf::NODE_HEAD1);
        T::AtFrame(e, plagueelf::ANIM_MELEE1, 3);
     }, "monsters/plagueElf/hookhit.wav"},
    {"monster_plagueElf", "its hammer on an enemy in reach", T::FLOOR, [](T &t, edict_s *e) {
        Near(t, e, 30);
        Tool(e, plagueelf::NODE_HEAD3);
        T::AtFrame(e, plagueelf::ANIM_MELEE1, 3);
     }, "monsters/plagueElf/hamhit.wav"},
    {"monster_plagueElf", "its tool swinging at air", T::FLOOR, [](T &t, edict_s *e) {
        Near(t, e, 300);
        // No head is chosen here, since a swing that lands on nothing makes the same sound
        // whichever head the elf spawned with.
        T::AtFrame(e, plagueelf::ANIM_MELEE1, 3);
     }, "weapons/staffswing.wav"},
    {"monster_plagueElf", "its cry of pain", T::FLOOR, [](T &, edict_s *e) { T::AtFrame(e, plagueelf::ANIM_PAIN1, 0); },
     "monsters/plagueElf/pain"},
    {"monster_plagueElf", "its death cry", T::FLOOR, [](T &, edict_s *e) { T::AtFrame(e, plagueelf::ANIM_DIE1, 0); },
     "monsters/plagueElf/death"},
    {"monster_plagueElf", "its body torn apart", T::FLOOR, [](T &, edict_s *e) {
        T::Kill(e, -100);
     }, "monsters/plagueElf/gib2.wav"},
    {"monster_plagueElf", "its landing", T::FLOOR, [](T &, edict_s *e) { T::AtFrame(e, plagueelf::ANIM_LAND, 0); },
     "misc/land.wav"},
    {"monster_plagueElf", "alone, its call on sighting the player", T::FLOOR, [](T &t, edict_s *e) {
        edict_s *p = t.Enemy(300, 0);
        t.Until([&] {
            // Both fields are reset before each try, so that what one sighting leaves behind does
            // not keep the next from speaking.
            e->monsterinfo.misc_index = -1;
            e->monsterinfo.voice_time = 0;
            // The format "be" describes the arguments that follow, a byte and an entity, so the 0
            // and `p` must stay in that order.
            QPostMessage(e, GMSG_SIGHT, PRI_DIRECTIVE, "be", 0, p);
            ProcessMessages(e);
        }, [&] { return T::Heard("monsters/plagueElf/voices/"); });
     }, "monsters/plagueElf/voices/"},

    // The tcheckrik
    {"monster_tcheckrik_male", "the male's spear thrown", T::FLOOR, [](T &t, edict_s *m) {
        Near(t, m, 300);
        // The row wants the plain spear, so the special bit is cleared whatever spawning did with
        // it. The burst row for the spear does the same.
        m->spawnflags &= ~tcheckrik::TSF_SPECIAL;
        T::AtFrame(m, tcheckrik::ANIM_SPEAR, 3);
     }, "monsters/insect/spellm.wav"},
    {"monster_tcheckrik_male", "the male's blade swung", T::FLOOR, [](T &t, edict_s *m) {
        Near(t, m, 300);
        // The swing sounds at frame 1 even with the player 300 away. The hit is a separate, later
        // moment, frame 4, and the next row brings the player to 50 for it.
        T::AtFrame(m, tcheckrik::ANIM_SWORD, 1);
     }, "monsters/insect/swipe.wav"},
    {"monster_tcheckrik_male", "the male's blade on an enemy in reach", T::FLOOR, [](T &t, edict_s *m) {
        Near(t, m, 50);
        T::AtFrame(m, tcheckrik::ANIM_SWORD, 4);
     }, "monsters/plagueelf/hookhit.wav"},
    {"monster_tcheckrik_male", "the male's pain", T::FLOOR, [](T &, edict_s *m) { T::Pain(m, 10); },
     "monsters/insect/painm.wav"},
    {"monster_tcheckrik_male", "the male's death", T::FLOOR, [](T &, edict_s *m) {
        T::Kill(m, 0);
     }, "monsters/insect/deathm.wav"},
    {"monster_tcheckrik_male", "its body torn apart", T::FLOOR, [](T &, edict_s *m) {
        T::Kill(m, -100);
     }, "monsters/insect/gib.wav"},
    {"monster_tcheckrik_female", "the female's staff bolt", T::FLOOR, [](T &t, edict_s *f) {
        Near(t, f, 300);
        T::AtFrame(f, tcheckrik::ANIM_SPELL, 2);
     }, "monsters/insect/spellf.wav"},
    {"monster_tcheckrik_female", "the female's globe", T::FLOOR, [](T &t, edict_s *f) {
        Near(t, f, 300);
        // Frame 0 of the move whose frame 2 throws the bolt in the row above: the globe powers up
        // first and the bolt follows.
        T::AtFrame(f, tcheckrik::ANIM_SPELL, 0);
     }, "monsters/insect/splpwrupf.wav"},
    {"monster_tcheckrik_female", "the female's pain", T::FLOOR, [](T &, edict_s *f) { T::Pain(f, 10); },
     "monsters/insect/painf.wav"},
    {"monster_tcheckrik_female", "the female's death", T::FLOOR, [](T &, edict_s *f) {
        T::Kill(f, 0);
     }, "monsters/insect/deathf.wav"},

    // The tcheckrik mothers
    {"monster_tcheckrik_mothers", "a mother's growl", T::FLOOR, [](T &t, edict_s *m) {
        // A growl comes by chance as a mother stands, so the standing frame is replayed until one
        // is heard.
        t.Until([&] { T::AtFrame(m, MOTHER_STAND, 0); }, [&] { return T::Heard("monsters/insect/growlf"); });
     }, "monsters/insect/growlf"},
    {"monster_tcheckrik_mothers", "a mother's pain", T::FLOOR, [](T &, edict_s *m) { T::Pain(m, 10); },
     "monsters/insect/painf.wav"},
    {"monster_tcheckrik_mothers", "a mother bursting", T::FLOOR, [](T &, edict_s *m) { T::Kill(m, 0); },
     "monsters/insect/gib.wav"},

    // The mutant ssithra
    {"monster_mssithra", "its claw on an enemy in reach", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 80);
        T::AtFrame(s, MS_CLAW1, 4);
     }, "monsters/mssithra/swipehit.wav"},
    {"monster_mssithra", "its claw on air", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 400);
        T::AtFrame(s, MS_CLAW1, 4);
     }, "monsters/mssithra/swipe.wav"},
    {"monster_mssithra", "its volley", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 400);
        // The volley waits on this time, so it is zeroed to let the frame fire at once.
        s->monsterinfo.attack_finished = 0;
        T::AtFrame(s, MS_SHOOTA1, 8);
     }, "weapons/RedRainPowerFire.wav"},
    {"monster_mssithra", "its pain", T::FLOOR, [](T &, edict_s *s) {
        s->pain_time = 0;
        T::Pain(s, 10);
     }, "monsters/mssithra/pain"},
    {"monster_mssithra", "its death", T::FLOOR, [](T &, edict_s *s) { T::Kill(s, 0); },
     "monsters/mssithra/death1.wav"},

    // The plague ssithra
    {"monster_plague_ssithra", "its claw swung", T::FLOOR, [](T &, edict_s *s) {
        T::AtFrame(s, ssithra::ANIM_MELEEST, 0);
     }, "monsters/pssithra/swipe.wav"},
    {"monster_plague_ssithra", "its claw on an enemy in reach", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 40);
        T::AtFrame(s, ssithra::ANIM_MELEEST, 4);
     }, "monsters/pssithra/swipehit.wav"},
    {"monster_plague_ssithra", "its arrow", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 300);
        // The same function fires both kinds of arrow and the chieftain bit chooses between them.
        // It is cleared here for arrow1.wav; the chieftain's row sets it at spawn and expects
        // gunfire.wav.
        s->spawnflags &= ~ssithra::SSF_CHIEFTAIN;
        s->monsterinfo.attack_ready_time = 0;
        ssithra::ssithraArrow(s);
     }, "monsters/pssithra/arrow1.wav"},
    {"monster_plague_ssithra", "its heavy arrow charging", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 300);
        ssithra::ssithraStartDuckArrow(s);
     }, "monsters/pssithra/guncharge.wav"},
    {"monster_plague_ssithra", "a chieftain's heavy arrow", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 300);
        s->monsterinfo.attack_ready_time = 0;
        ssithra::ssithraArrow(s);
     }, "monsters/pssithra/gunfire.wav", ssithra::SSF_CHIEFTAIN},
    {"monster_plague_ssithra", "its pain", T::FLOOR, [](T &, edict_s *s) { T::Pain(s, 10); },
     "monsters/pssithra/pain"},
    {"monster_plague_ssithra", "its death", T::FLOOR, [](T &, edict_s *s) {
        T::Kill(s, 0);
        // The cry belongs to the first frame of the death move, not to the killing itself. The
        // move is read from `anim_id` after Kill, so the row works whichever death was picked.
        T::AtFrame(s, s->anim_id, 0);
     }, "monsters/pssithra/die.wav"},
    {"monster_plague_ssithra", "its body torn apart", T::FLOOR, [](T &, edict_s *s) {
        T::Kill(s, -100);
     }, "monsters/pssithra/gib.wav"},

    // The seraph overlord
    {"monster_seraph_overlord", "its whip", T::FLOOR, [](T &t, edict_s *o) {
        Near(t, o, 400);
        T::AtFrame(o, OV_WHIP1_LOOP, 5);
     }, "monsters/seraph/overlord/attack.wav"},
    {"monster_seraph_overlord", "its scolding from afar", T::FLOOR, [](T &, edict_s *o) {
        T::AtFrame(o, OV_POINT1, 2);
     }, "monsters/seraph/overlord/scold3.wav"},
    {"monster_seraph_overlord", "its slap", T::FLOOR, [](T &, edict_s *o) { T::AtFrame(o, OV_GET2WORK, 27); },
     "monsters/seraph/overlord/slap.wav"},
    {"monster_seraph_overlord", "its startle", T::FLOOR, [](T &, edict_s *o) { T::AtFrame(o, OV_STARTLE, 0); },
     "monsters/seraph/overlord/startle.wav"},
    {"monster_seraph_overlord", "its pain", T::FLOOR, [](T &, edict_s *o) { T::Pain(o, 10); },
     "monsters/seraph/pain"},
    {"monster_seraph_overlord", "its death", T::FLOOR, [](T &, edict_s *o) {
        // Either of two families of names will do, since the death may sound as a full cry or a
        // wimpy one. The guard's death uses the same pair.
        T::Kill(o, 0);
     }, "monsters/seraph/death|monsters/seraph/wimpdeath"},

    // The seraph guard
    {"monster_seraph_guard", "its weapon on air", T::FLOOR, [](T &t, edict_s *g) {
        Near(t, g, 400);
        T::AtFrame(g, GD_MELEE, 5);
     }, "monsters/seraph/guard/attack_miss.wav"},
    {"monster_seraph_guard", "its weapon on an enemy in reach", T::FLOOR, [](T &t, edict_s *g) {
        Near(t, g, 60);
        // The same frame as the guard's miss above, with the player at 60 instead of 400.
        T::AtFrame(g, GD_MELEE, 5);
     }, "monsters/seraph/guard/attack.wav"},
    {"monster_seraph_guard", "its bolt", T::FLOOR, [](T &t, edict_s *g) {
        Near(t, g, 400);
        T::AtFrame(g, GD_MISSILE, 8);
     }, "monsters/seraph/guard/spell.wav"},
    {"monster_seraph_guard", "its pain", T::FLOOR, [](T &, edict_s *g) { T::Pain(g, 10); }, "monsters/seraph/pain"},
    {"monster_seraph_guard", "its death", T::FLOOR, [](T &, edict_s *g) {
        T::Kill(g, 0);
     }, "monsters/seraph/death|monsters/seraph/wimpdeath"},

    // The plague spreader
    {"monster_spreader", "its spray starting", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 80);
        T::AtFrame(s, spreader::ANIM_ATTACK2, 3);
     }, "monsters/spreader/spraystart.wav"},
    {"monster_spreader", "its grenade thrown", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 300);
        T::AtFrame(s, spreader::ANIM_ATTACK1, 11);
     }, "monsters/spreader/throw.wav"},
    {"monster_spreader", "its grenade's gas", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 250);
        // One frame later than the throw's sound in the row above: this is where the grenade
        // leaves the hand. The 30 frames after it give the grenade time to land and let out its
        // gas.
        T::AtFrame(s, spreader::ANIM_ATTACK1, 12);
        t.Frames(30);
     }, "monsters/spreader/gasbomb.wav"},
    {"monster_spreader", "its idle voice", T::FLOOR, [](T &t, edict_s *s) {
        t.Until([&] { T::AtFrame(s, spreader::ANIM_IDLE1, 2); }, [&] { return T::Heard("monsters/spreader/voice"); });
     }, "monsters/spreader/voice"},
    {"monster_spreader", "its pain", T::FLOOR, [](T &, edict_s *s) { T::Pain(s, 10); }, "monsters/spreader/pain1.wav"},
    {"monster_spreader", "its death", T::FLOOR, [](T &, edict_s *s) {
        T::Kill(s, 0);
     }, "monsters/spreader/death.wav"},
};
// clang-format on

class KindSoundsTest : public KindRowsTest {};

// The names played since the last clear, each with a space before it, so a failure shows what was
// heard in place of the expected sound. With nothing played it is empty and the message ends at
// "heard:".
std::string HeardList()
{
    std::ostringstream s;
    for (const auto &[who, name] : KindRowsTest::played)
        s << " " << name;
    return s.str();
}

// One level serves the whole table. Each row spawns its monster, drives it, checks the sounds and
// clears up before the next, so rows can be added or reordered without disturbing each other.
TEST_F(KindSoundsTest, EachLateKindsMainActionsPlayTheirSoundsByName)
{
    StartRowsLevel();
    for (const SoundRow &r : Rows) {
        SCOPED_TRACE(std::string(r.classname) + ": " + r.what);
        // Taken before the spawn, so that FreeSince can tell what the row added: the monster, its
        // enemy and whatever it fired. Taken later, it would leave the monster standing for the
        // next row.
        const std::vector<bool> before = InUse();
        // Seeded afresh for each row, so the random choices in one do not depend on how many
        // numbers the rows before it drew.
        holdrand = 0x5eedu;
        edict_s *self = Spawn(r.classname, r.flags, At(r.where));
        // An assertion leaves the whole test, so a kind that fails to spawn hides the rows after
        // it. A missing sound is only an expectation, and the loop goes on to report the others.
        ASSERT_NE(self, nullptr);
        // Cleared after the spawn, so a sound made while the monster is set up cannot pass for the
        // one its action should make.
        played.clear();
        r.drive(*this, self);
        EXPECT_TRUE(Heard(r.sound)) << "heard:" << HeardList();
        FreeSince(before);
    }
}

// Bursts a late kind sends for the client to show and sound: the effect,
// and its sub-type (the byte its parameters start with, -1 none). The
// client's tests hear each of these bursts by its sound's name.
std::vector<std::pair<int, int>> sent;
// Takes the place of `gi.CreateEffect` and has to keep its variadic signature. It notes the type
// and sub-type in `sent` and drops the entity, flags and origin, so the rows say nothing about
// where a burst appears.
int                              RecordEffect(edict_s *, int type, int, const vec3_t, const char *format, ...)
{
    int sub = -1;
    // Formats may be null or empty, and both keep -1. The first argument is read only when the
    // format begins with a byte; reading it as an int otherwise could take the wrong type from the
    // list.
    if (format && format[0] == 'b') {
        va_list args;
        va_start(args, format);
        // A byte passed through an ellipsis is promoted to int, so it must be read back as one.
        sub = va_arg(args, int);
        va_end(args);
    }
    sent.emplace_back(type, sub);
    return 0;
}

// The counterpart of SoundRow for sounds the client makes. The server's part ends with sending an
// effect, so that is what these rows expect. There is no flags field: these monsters spawn with 0.
struct BurstRow {
    const char *classname;
    const char *what;
    T::Where    where;
    void (*drive)(T &t, edict_s *self);
    // Both must match the same recorded effect. A `sub` of -1 asks for one whose parameters do not
    // start with a byte.
    int type, sub;
};

// clang-format off
const BurstRow Bursts[] = {
    {"monster_plague_ssithra", "its arrow striking the player", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 200);
        s->spawnflags &= ~ssithra::SSF_CHIEFTAIN;
        s->monsterinfo.attack_ready_time = 0;
        ssithra::ssithraArrow(s);
        // The burst comes when the arrow hits, not when it is shot, so frames are run to carry it
        // over the 200 units to the player. The other rows with projectiles wait in the same way.
        t.Frames(10);
     }, FX_M_EFFECTS, FX_M_MSSITHRA_EXPLODE},
    {"monster_mssithra", "its arrow bursting on the player", T::FLOOR, [](T &t, edict_s *s) {
        Near(t, s, 300);
        s->monsterinfo.attack_finished = 0;
        T::AtFrame(s, MS_SHOOTA1, 8);
        t.Frames(10);
     }, FX_M_EFFECTS, FX_M_MSSITHRA_EXPLODE},
    {"monster_plagueElf", "its spell bursting on the player", T::FLOOR, [](T &t, edict_s *e) {
        Near(t, e, 200);
        plagueelf::plagueElf_spell(e);
        t.Frames(10);
     }, FX_PE_SPELL, 1},
    {"monster_elflord", "his bolt striking the player", T::AIR, [](T &t, edict_s *e) {
        T::Face(e, t.Enemy(300, 0, 150));
        T::AtFrame(e, EL_ATTACK, 11);
        t.Frames(10);
     }, FX_CWATCHER_EFFECTS, FX_CW_IMPACT},
    {"monster_riruravave", "his quake", T::FLOOR, [](T &t, edict_s *r) {
        Near(t, r, 200);
        // The quake's ring is sent from the frame itself, so unlike a missile it needs no further
        // frames.
        T::AtFrame(r, RIR_ATTACK1, 8);
     }, FX_M_EFFECTS, FX_M_QUAKE_RING},
    {"monster_tcheckrik_male", "its spear striking the player", T::FLOOR, [](T &t, edict_s *m) {
        Near(t, m, 200);
        m->spawnflags &= ~tcheckrik::TSF_SPECIAL;
        T::AtFrame(m, tcheckrik::ANIM_SPEAR, 3);
        t.Frames(10);
     }, FX_I_EFFECTS, FX_I_SP_MSL_HIT},
    {"monster_assassin", "its teleport", T::FLOOR, [](T &t, edict_s *a) {
        Near(t, a, -300);
        const vec3_t spot = {200, 200, 40};
        assassin::assassinTeleportTo(a, spot);
        // The teleport is carried on over later frames, so the game runs on for 20 of them before
        // the smoke is looked for.
        t.Frames(20);
     }, FX_TPORTSMOKE, -1},
};
// clang-format on

TEST_F(KindSoundsTest, EachLateKindsBurstIsSentForTheClientToSound)
{
    StartRowsLevel();
    // Set once for all the rows, which share the one `sent` list; the loop empties it for each
    // row.
    gi.CreateEffect = RecordEffect;
    for (const BurstRow &r : Bursts) {
        SCOPED_TRACE(std::string(r.classname) + ": " + r.what);
        const std::vector<bool> before = InUse();
        holdrand = 0x5eedu;
        edict_s *self = Spawn(r.classname, 0, At(r.where));
        ASSERT_NE(self, nullptr);
        // Effects sent while spawning are dropped, so the burst has to come from what the row
        // does.
        sent.clear();
        r.drive(*this, self);
        // The burst may come anywhere in the list and more than once, with other effects around
        // it. An effect of the right type with another sub-type does not count.
        EXPECT_TRUE(std::count(sent.begin(), sent.end(), std::pair{r.type, r.sub}) > 0)
            << "effect " << r.type << " sub-type " << r.sub << " was not sent";
        FreeSince(before);
    }
}

// A kind the class table lists has its sounds here.
TEST(KindSounds, EveryLateKindHasItsSoundRows)
{
    // Rows counted by class id rather than by classname, so names that share a class add to one
    // count.
    std::map<int, int> rows;
    for (const SoundRow &r : Rows)
        rows[KindRowsTest::ClassOf(r.classname)]++;
    // The list comes from the class table, so a late kind added there without rows fails here.
    // Indexing the map gives 0 for a class it has not seen, which reports the gap as a count below
    // 2.
    for (int cid : KindRowsTest::LateKinds())
        EXPECT_GE(rows[cid], 2) << "class " << cid << " has no rows of its sounds";
}

}  // namespace
