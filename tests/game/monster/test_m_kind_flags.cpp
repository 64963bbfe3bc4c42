// Each spawn flag a late kind reads, by what it changes: the same kind
// spawned with and without the flag, alike in all else (the same seed, the
// same other flags), and the one thing the flag is for observed in both.
#include "game/monster/kind_rows.h"
#include "game/monster/kinds/m_assassin_local.h"
#include "game/monster/kinds/m_gkrokon_local.h"
#include "game/monster/kinds/m_gorgon_local.h"
#include "game/monster/kinds/m_harpy_local.h"
#include "game/monster/kinds/m_ogle_local.h"
#include "game/monster/kinds/m_plagueelf_local.h"
#include "game/monster/kinds/m_spreader_local.h"
#include "game/monster/kinds/m_ssithra_local.h"
#include "game/monster/kinds/m_tcheckrik_local.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using nvtest::KindRowsTest;
using T = KindRowsTest;

// The animation ids of the kinds whose files keep them to themselves, by
// the numbers of their move tables.
enum { IMP_FLY1 = 1, IMP_HOVER1 = 3, IMP_PERCH = 11 };
// Passed as a move number to TurnsToEnemyBehind by the row for a fixed seraph guard. Nothing at
// compile time ties it to the guard's own move table, so renumbering that table means changing
// this as well.
enum { GD_DELAY = 15 };

// One flag of one kind, with the reading expected from a spawn without it and from a spawn with
// it. The test spawns the kind twice and calls observe once on each creature. Whatever is observed
// has to come out as a single float, so rows that check several facts add them with weights: Is(a)
// + 2 * Is(b) expected to be 1 says that a holds and b does not.
struct FlagRow {
    const char *classname;
    // Or-ed into the spawn flags of the second spawn; the first gets base alone.
    unsigned    flag;
    const char *what;
    T::Where    where;
    // A plain function pointer, so a row can give a free function or a lambda without captures. It
    // may order, move or re-animate the creature as it likes, since the creature is freed straight
    // after the reading.
    float (*observe)(T &t, edict_s *self);
    // The unflagged reading comes first in a row, then the flagged one; each is compared within
    // 0.01.
    float    without, with;
    unsigned base = 0;  // flags both spawns carry
    // The seed both spawns draw from, for a kind that sets some flags by
    // chance at its spawn: one whose draw leaves the flag clear.
    uint32_t seed = 0x5eedu;
};

// Turns a yes or no into a number a row can hold, so that it can be weighted and added to others.
float Is(bool b) { return b ? 1 : 0; }

// A shot of the enemy's flying straight at `self` from in front.
void ShotAt(T &t, const edict_s *self, edict_s *enemy)
{
    // The shot starts 150 units further along x and flies back along x at 500 units a second, so
    // it is 0.3 seconds away. It comes from in front only if `self` looks along +x, which the
    // caller must see to.
    vec3_t at;
    VectorCopy(self->entstate.origin, at);
    at[0] += 150;
    edict_s *shot = t.Thing(PHYSICSTYPE_NONE, at, 2);
    shot->owner = enemy;
    VectorSet(shot->velocity, -500, 0, 0);
}

// How far one step of its run carries a gorgon at an enemy far ahead.
float GorgonRunStep(T &t, edict_s *g)
{
    // The enemy stands on the x axis because the step is measured along x alone; a sideways part
    // of the step would be lost from the reading.
    T::Face(g, t.Enemy(450, 0));
    g->monsterinfo.next_idle_time = -1;  // no weave
    vec3_t from;
    VectorCopy(g->entstate.origin, from);
    SetAnim(g, gorgon::ANIM_RUN1);
    // The step's function and its distance are taken from the run's first frame and called
    // directly, so one step is measured without running a level frame. The rows expect 30 * 0.75 =
    // 22.5 units from a normal gorgon and 30 * 1.25 = 37.5 from a fierce one.
    const animframe_s &f = T::Move(g, gorgon::ANIM_RUN1)->frame[0];
    f.actionfunc(g, f.var4);
    return g->entstate.origin[0] - from[0];
}

// The ogle's work: its move and which tools it shows (spike 1, pick 2, hammer 4).
float OgleWork(T &, edict_s *o)
{
    // The shifts bind tighter than the ors, so each tool gets a bit of its own: spike and hammer
    // together make 1 + 4 = 5.
    const int tools = M_NodeShown(o, ogle::NODE_SPIKE) | M_NodeShown(o, ogle::NODE_PICK) << 1 |
                      M_NodeShown(o, ogle::NODE_HAMMER) << 2;
    // The tools come to 7 at most, so they fit in the last decimal digit and the move can be read
    // from the rest. The fourth work with the pick alone gives ANIM_WORK4 * 10 + 2.
    return static_cast<float>(o->anim_id * 10 + tools);
}
constexpr unsigned OGLE_NO_WORK_FLAG = 0x200;                   // a bit the ogle ignores: no work flag, and none drawn
constexpr float    OGLE_WORK3 = ogle::ANIM_WORK3 * 10 + 1 + 4;  // spike and hammer

// The move an assassin's first run order plays, its enemy 300 ahead.
int AssassinFirstRun(T &t, edict_s *a)
{
    // The move is read right after the order, with no level frame between, so it is the one the
    // order itself chose. Call it on a fresh spawn: the ambush rows are about the first run order,
    // and a second call would read a later one.
    T::Face(a, t.Enemy(300, 0));
    T::Order(a, GMSG_RUN);
    return a->anim_id;
}
bool Leaps(int anim)
{
    // Each of these three moves counts as a leap, so the ambush row does not depend on which one
    // is picked. The side jump, ANIM_FJUMP, is left out and has a row of its own.
    return anim == assassin::ANIM_FRONTFLIP || anim == assassin::ANIM_JUMP || anim == assassin::ANIM_BACKFLIP;
}

// The first order a twin of `self`, with its spawn flags, gives itself.
float FirstOrder(T &t, edict_s *self) { return static_cast<float>(t.FirstOrder(self->classname, self->spawnflags)); }

// Whether `self` turned at all toward an enemy behind it in a move's frame.
float TurnsToEnemyBehind(T &t, edict_s *self, int anim, int frame)
{
    // Placed relative to the creature's own x, 300 units lower, which is behind a creature whose
    // yaw is 0.
    T::Face(self, t.Enemy(self->entstate.origin[0] - 300, 0));
    // Set after Face, so that whatever yaw it left is gone. A yaw other than 0 afterwards then
    // comes from the one frame played, and even a partial turn counts.
    self->entstate.angles[YAW] = 0;
    T::AtFrame(self, anim, frame);
    return Is(self->entstate.angles[YAW] != 0);
}

// clang-format off
const FlagRow Rows[] = {
    // The gorgon
    {"monster_gorgon", gorgon::GSF_EATING, "it starts eating", T::FLOOR, [](T &, edict_s *g) {
        return Is(g->monsterinfo.aiflags & AIF_EATING);
     }, 0, 1},
    {"monster_gorgon", gorgon::GSF_EATING, "an eating one notices within 300", T::FLOOR, [](T &, edict_s *g) {
        // The wakeup distance falls from 1000 to 300 for an eating gorgon.
        return g->monsterinfo.wakeup_distance;
     }, 1000, 300},
    {"monster_gorgon", gorgon::GSF_FIERCE, "a fierce one turns at 30", T::FLOOR, [](T &, edict_s *g) {
        return g->yaw_speed;
     }, 15, 30},
    {"monster_gorgon", gorgon::GSF_FIERCE, "a fierce one runs 1.25 times a step, a normal one 0.75", T::FLOOR,
     GorgonRunStep, 30 * 0.75f, 30 * 1.25f},
    {"monster_gorgon", gorgon::GSF_SMALL_MAP, "the map's small flag makes a small gorgon", T::FLOOR,
     [](T &, edict_s *g) { return Is(g->spawnflags & gorgon::GSF_SMALL) + 2 * Is(g->spawnflags & 0x40); }, 0, 1},
    {"monster_gorgon", gorgon::GSF_SMALL, "a small one is half the size", T::FLOOR, [](T &, edict_s *g) {
        // A half is exact in a float, so comparing for equality works. Every other scale reads as
        // 1, so the unflagged spawn shows just that it is not half size, whatever number its scale
        // holds.
        return g->entstate.scale == 0.5f ? 0.5f : 1;
     }, 1, 0.5f},
    {"monster_gorgon", gorgon::GSF_SMALL, "a small one has half the health", T::FLOOR, [](T &, edict_s *g) {
        return static_cast<float>(g->health_max);
     }, 100, 50},
    {"monster_gorgon", gorgon::GSF_SMALL, "a small one always flees", T::FLOOR, [](T &, edict_s *g) {
        return Is(g->monsterinfo.aiflags & AIF_COWARD);
     }, 0, 1},
    {"monster_gorgon", gorgon::GSF_SMALL, "a small one walking near its enemy runs off", T::FLOOR, [](T &t, edict_s *g) {
        // The enemy is put 150 units ahead before the order to walk, because the row is about how
        // the walk order is answered with an enemy close by.
        T::Face(g, t.Enemy(150, 0));
        T::Order(g, GMSG_WALK);
        return Is(g->monsterinfo.aiflags & AIF_FLEEING);
     }, 0, 1},

    // The harpy
    {"monster_harpy", harpy::SF_PERCHED, "it starts perched, head ahead", T::AIR, [](T &, edict_s *h) {
        return Is(h->anim_id == harpy::ANIM_PERCH5);
     }, 0, 1},
    {"monster_harpy", harpy::SF_PERCHED, "a perched one waits on its perch when told to stand", T::AIR,
     [](T &, edict_s *h) {
        // Both spawns are put in the same perch move first, so the difference lies in how they
        // answer the order: the unflagged one must leave this move, the perched one must keep it.
        SetAnim(h, harpy::ANIM_PERCH3);
        T::Order(h, GMSG_STAND);
        return Is(h->anim_id == harpy::ANIM_PERCH3);
     }, 0, 1},
    {"monster_harpy", harpy::SF_CIRCLING, "it starts circling", T::AIR, [](T &, edict_s *h) {
        return Is(h->anim_id == harpy::ANIM_CIRCLE);
     }, 0, 1},
    {"monster_harpy", harpy::SF_CIRCLING, "a circling one keeps circling when told to run", T::AIR,
     [](T &, edict_s *h) {
        // As with the perch, both start from the circling move, and the unflagged harpy has to
        // break out of it when told to run.
        SetAnim(h, harpy::ANIM_CIRCLE);
        T::Order(h, GMSG_RUN);
        return Is(h->anim_id == harpy::ANIM_CIRCLE);
     }, 0, 1},

    // The imp
    {"monster_imp", 0x4, "it starts perched", T::AIR, [](T &, edict_s *i) { return Is(i->anim_id == IMP_PERCH); },
     0, 1},
    {"monster_imp", 0x4, "a perched one stays perched when told to stand", T::AIR, [](T &, edict_s *i) {
        // No move is set beforehand here: the flagged imp is already perched from its spawn, and
        // the order must leave it so.
        T::Order(i, GMSG_STAND);
        return Is(i->anim_id == IMP_PERCH);
     }, 0, 1},
    {"monster_imp", 0x80, "its flight frames push it no more", T::AIR, [](T &t, edict_s *i) {
        T::Face(i, t.Enemy(400, 0, 150));
        // Cleared so that the speed read below is what this one flight frame added, and nothing
        // left from the spawn or from facing the enemy.
        VectorClear(i->velocity);
        T::AtFrame(i, IMP_FLY1, 1);
        // Rounded to a whole number because the length of a slanted push is seldom exact, while a
        // row allows a difference of just 0.01.
        return std::round(VectorLength(i->velocity));
     }, 32, 0},
    {"monster_imp", 0x80, "it never dodges a shot", T::AIR, [](T &t, edict_s *i) {
        edict_s *p = t.Enemy(300, 0, 150);
        T::Face(i, p);
        ShotAt(t, i, p);
        // The check for shots is taken out of the second frame of the hover move, so the row runs
        // the function that the move table itself holds.
        const think_t check = T::Move(i, IMP_HOVER1)->frame[1].thinkfunc;
        return Is(t.Until([&] {
            // Each try starts from rest and with misc_timer at 0, so a speed seen afterwards is
            // this try's own dodge and an earlier try cannot hold it back. The tries are repeated
            // because a single one need not bring a dodge.
            VectorClear(i->velocity);
            i->monsterinfo.misc_timer = 0;
            check(i);
        }, [&] { return VectorLength(i->velocity) > 0; }));
     }, 1, 0},

    // The ogle: its work by the map's flags, against an ogle the map gave none of them
    {"monster_ogle", ogle::OF_PUSHER, "a pusher with no cart works with spike and hammer", T::FLOOR, OgleWork,
     OGLE_WORK3, OGLE_WORK3, OGLE_NO_WORK_FLAG},
    {"monster_ogle", ogle::OF_PICK4, "the pick, fourth work", T::FLOOR, OgleWork,
     OGLE_WORK3, ogle::ANIM_WORK4 * 10 + 2, OGLE_NO_WORK_FLAG},
    {"monster_ogle", ogle::OF_PICK5, "the pick, fifth work", T::FLOOR, OgleWork,
     OGLE_WORK3, ogle::ANIM_WORK5 * 10 + 2, OGLE_NO_WORK_FLAG},
    {"monster_ogle", ogle::OF_SPIKE, "spike and hammer, first or second work", T::FLOOR, [](T &t, edict_s *o) {
        // The spike flag may give the first or the second work, both with spike and hammer. The
        // second is folded into the first, so ANIM_WORK2 * 10 + 5 is returned as ANIM_WORK1 * 10 +
        // 5 and the row can name one expected number. Other readings pass through unchanged and
        // fail the row.
        const float w = OgleWork(t, o);
        return w == ogle::ANIM_WORK2 * 10 + 5 ? ogle::ANIM_WORK1 * 10 + 5 : w;
     }, OGLE_WORK3, ogle::ANIM_WORK1 * 10 + 1 + 4, OGLE_NO_WORK_FLAG},
    {"monster_ogle", ogle::OF_HAMMER4, "the hammer, fourth work", T::FLOOR, OgleWork,
     OGLE_WORK3, ogle::ANIM_WORK4 * 10 + 4, OGLE_NO_WORK_FLAG},
    {"monster_ogle", ogle::OF_HAMMER5, "the hammer, fifth work", T::FLOOR, OgleWork,
     OGLE_WORK3, ogle::ANIM_WORK5 * 10 + 4, OGLE_NO_WORK_FLAG},
    {"monster_ogle", ogle::OF_LEAD_SINGER, "the lead singer stands in a scene's idle", T::FLOOR, [](T &, edict_s *o) {
        // A c_mode of 1 adds 100 to the move, so the expected 100 + ANIM_C_IDLE1 asks for both the
        // scene mode and its idle, while a bare ANIM_WORK3 also says that c_mode is 0.
        return static_cast<float>(o->anim_id) + 100 * o->monsterinfo.c_mode;
     }, ogle::ANIM_WORK3, 100 + ogle::ANIM_C_IDLE1, OGLE_NO_WORK_FLAG},
    {"monster_ogle", ogle::OF_SCENE, "it starts in a scene", T::FLOOR, [](T &, edict_s *o) {
        return static_cast<float>(o->anim_id) + 100 * o->monsterinfo.c_mode;
     }, ogle::ANIM_WORK3, 100 + ogle::ANIM_C_IDLE1, OGLE_NO_WORK_FLAG},
    {"monster_ogle", ogle::OF_LEAD_SINGER, "the lead singer sings the song's first chorus", T::FLOOR,
     [](T &, edict_s *o) {
        // Forgets the sounds already played, so the chorus counts only if the call to ogle_pause
        // below plays it. The timer and the counter are zeroed to give both spawns the same start.
        KindRowsTest::played.clear();
        o->monsterinfo.jump_time = 0;
        o->monsterinfo.misc_count = 0;
        ogle::ogle_pause(o);
        return Is(T::Heard("monsters/ogle/chorus1.wav"));
     }, 0, 1, OGLE_NO_WORK_FLAG},

    // The assassin
    {"monster_assassin", assassin::ASF_WALK_MAP, "the map's walk flag becomes the walk flag", T::FLOOR,
     [](T &, edict_s *a) { return Is(a->spawnflags & assassin::ASF_WALK) + 2 * Is(a->spawnflags & 0x4); }, 0, 1},
    {"monster_assassin", assassin::ASF_WALK, "it starts walking", T::FLOOR,
     [](T &t, edict_s *a) { return static_cast<float>(t.FirstOrder(a->classname, a->spawnflags)); },
     GMSG_STAND, GMSG_WALK},
    {"monster_assassin", assassin::ASF_JUMP_AMBUSH, "its first run leaps at its enemy", T::FLOOR,
     [](T &t, edict_s *a) { return Is(Leaps(AssassinFirstRun(t, a))); }, 0, 1},
    {"monster_assassin", assassin::ASF_JUMP_AMBUSH, "an ambusher waits to be woken", T::FLOOR,
     [](T &, edict_s *a) { return Is(a->spawnflags & MSF_AMBUSH); }, 0, 1},
    {"monster_assassin", assassin::ASF_NO_CLOAK, "it never cloaks", T::FLOOR, [](T &t, edict_s *a) {
        // Both spawns of this row also carry ASF_NO_TELEPORT through its base flags, which keeps a
        // teleport from taking the place of the cloak being looked for.
        T::Face(a, t.Enemy(300, 0));
        return Is(t.Until([&] {
            // Put back to standing before each order, so that each of the tries, up to 120, is a
            // new choice and not the follow-up of the last move.
            SetAnim(a, assassin::ANIM_STAND);
            T::Order(a, GMSG_MISSILE);
        }, [&] { return a->anim_id == assassin::ANIM_CLOAK; }, 120));
     }, 1, 0, assassin::ASF_NO_TELEPORT},
    {"monster_assassin", assassin::ASF_NO_CLOAK, "its run never turns into its cloak", T::FLOOR, [](T &t, edict_s *a) {
        // The same kind of trial as for the missile order, but with the run order and a limit of
        // 200.
        T::Face(a, t.Enemy(300, 0));
        return Is(t.Until([&] {
            SetAnim(a, assassin::ANIM_STAND);
            T::Order(a, GMSG_RUN);
        }, [&] { return a->anim_id == assassin::ANIM_CLOAK; }, 200));
     }, 1, 0, assassin::ASF_NO_TELEPORT},
    {"monster_assassin", assassin::ASF_NO_CLOAK, "its watch never cloaks it", T::FLOOR, [](T &t, edict_s *a) {
        T::Face(a, t.Enemy(-400, 0));
        return Is(t.Until([&] {
            // CloakTime hands back something that can be assigned to, and is zeroed on each try.
            // The cloak bit is cleared along with it, so a bit found set after the call was set by
            // that call.
            assassin::CloakTime(a) = 0;
            a->entstate.render_flags &= ~RF_CLOAKED;
            assassin::assassinCloakThink(a);
        }, [&] { return bool(a->entstate.render_flags & RF_CLOAKED); }));
     }, 1, 0, assassin::ASF_NO_TELEPORT | assassin::ASF_FIXED},
    {"monster_assassin", assassin::ASF_NO_TELEPORT, "it never teleports", T::FLOOR, [](T &t, edict_s *a) {
        // The check is called directly and over and over, and a teleport is recognised by the move
        // it starts. The flagged assassin must get through all the tries without that move.
        T::Face(a, t.Enemy(-300, 0, 25));
        return Is(t.Until([&] { assassin::assassinCheckTeleport(a, assassin::TELE_NEAR); },
                          [&] { return a->anim_id == assassin::ANIM_TELEPORT; }));
     }, 1, 0},
    {"monster_assassin", assassin::ASF_SCENE, "it starts in a scene", T::FLOOR,
     [](T &, edict_s *a) { return static_cast<float>(a->monsterinfo.c_mode); }, 0, 1},
    {"monster_assassin", assassin::ASF_FIXED, "it holds its place where it would run", T::FLOOR,
     [](T &t, edict_s *a) { return Is(AssassinFirstRun(t, a) == assassin::ANIM_DELAY); }, 0, 1},
    {"monster_assassin", assassin::ASF_FIXED, "it holds its place where it would walk", T::FLOOR,
     [](T &, edict_s *a) {
        T::Order(a, GMSG_WALK);
        return Is(a->anim_id == assassin::ANIM_DELAY);
     }, 0, 1},
    {"monster_assassin", assassin::ASF_TELEPORT_IN, "it teleports in when triggered", T::FLOOR,
     [](T &, edict_s *a) { return Is(a->spawnflags & MSF_TRIGGERED); }, 0, 1},
    {"monster_assassin", assassin::ASF_START_CLOAKED, "it starts cloaked", T::FLOOR,
     [](T &, edict_s *a) { return Is(a->entstate.render_flags & RF_CLOAKED); }, 0, 1},
    {"monster_assassin", assassin::ASF_SIDE_JUMP_AMBUSH, "its first run jumps aside", T::FLOOR,
     [](T &t, edict_s *a) { return Is(AssassinFirstRun(t, a) == assassin::ANIM_FJUMP); }, 0, 1},
    {"monster_assassin", assassin::ASF_EASY_TELEPORTS, "on the easiest skill it may still teleport away", T::FLOOR,
     [](T &, edict_s *a) {
        // The skill is a console variable that outlives this creature, so it is set back to 1
        // before returning; otherwise the rows after this one would run on skill 0. The answer is
        // taken into `may` first, while the skill is still 0.
        gi.cvar_forceset("skill", "0");
        const bool may = assassin::CanTeleportOnSkill(a);
        gi.cvar_forceset("skill", "1");
        return Is(may);
     }, 0, 1},

    // The gkrokon
    {"monster_gkrokon", gkrokon::SF_EATING, "it starts eating", T::FLOOR, [](T &, edict_s *g) {
        // The range test relies on the eating moves being numbered in one run from ANIM_EAT1 to
        // ANIM_EAT3. A move added between them would count as eating too.
        return Is((g->monsterinfo.aiflags & AIF_EATING) && g->anim_id >= gkrokon::ANIM_EAT1 && g->anim_id <= gkrokon::ANIM_EAT3);
     }, 0, 1},
    {"monster_gkrokon", MSF_FIXED, "a stationary one never scuttles away", T::FLOOR, [](T &t, edict_s *g) {
        T::Face(g, t.Enemy(200, 0));
        T::Order(g, GMSG_FALLBACK);
        return Is(g->anim_id == gkrokon::ANIM_DELAY);
     }, 0, 1},
    {"monster_gkrokon", gkrokon::SF_STAND1, "it stands in its first stand", T::FLOOR, [](T &, edict_s *g) {
        // The order is given explicitly because the row is about the stand that is chosen for it,
        // not about the move the spawn left.
        T::Order(g, GMSG_STAND);
        return static_cast<float>(g->anim_id);
     }, gkrokon::ANIM_STAND3, gkrokon::ANIM_STAND1},

    // The plague elf and the palace guards
    {"monster_plagueElf", plagueelf::PSF_WANDER, "the map's wander flag becomes the wander flag", T::FLOOR,
     [](T &, edict_s *e) { return Is(e->spawnflags & MSF_WANDER) + 2 * Is(e->spawnflags & 0x4); }, 0, 1},
    {"monster_plagueElf", plagueelf::PSF_WANDER, "it starts walking", T::FLOOR, FirstOrder, GMSG_STAND, GMSG_WALK},
    {"monster_plagueElf", plagueelf::PSF_SCENE, "it starts in a scene", T::FLOOR,
     [](T &, edict_s *e) { return static_cast<float>(e->monsterinfo.c_mode); }, 0, 1},
    {"monster_plagueElf", plagueelf::PSF_CASTER, "a caster holds no tool and casts at 512", T::FLOOR,
     [](T &, edict_s *e) {
        // Three facts in one sum: a caster gives 1 for no melee, 1 for the hidden handle and 512
        // for its range, 514 in all. The unflagged elf must give 0, so it may strike, shows its
        // handle and has a missile range of 0.
        return Is(e->monsterinfo.aiflags & AIF_NOMELEE) + Is(!M_NodeShown(e, plagueelf::NODE_HANDLE)) +
               e->monsterinfo.missile_range;
     }, 0, 2 + 512},
    {"monster_plagueElf", plagueelf::PSF_STATIONARY, "a stationary one waits where it would walk", T::FLOOR,
     [](T &, edict_s *e) {
        T::Order(e, GMSG_WALK);
        return Is(e->anim_id == plagueelf::ANIM_DELAY);
     }, 0, 1},
    {"monster_plagueElf", plagueelf::PSF_STATIONARY, "a stationary one casts where it would strike", T::FLOOR,
     [](T &t, edict_s *e) {
        // With an enemy just 40 units ahead the order is to strike, and the stationary elf must
        // still end in its casting move.
        T::Face(e, t.Enemy(40, 0));
        T::Order(e, GMSG_MELEE);
        return Is(e->anim_id == plagueelf::ANIM_MISSILE);
     }, 0, 1},
    {"monster_palace_plague_guard_invisible", plagueelf::PSF_STAY_VISIBLE, "the invisible guard stays seen at first",
     T::FLOOR, [](T &, edict_s *e) { return Is(e->entstate.color[3] == 255); }, 0, 1},

    // The tcheckrik
    {"monster_tcheckrik_male", tcheckrik::TSF_SPECIAL, "a special male wears its second skin", T::FLOOR,
     [](T &, edict_s *m) { return static_cast<float>(m->entstate.skinnum); }, 0, 2},
    {"monster_tcheckrik_male", tcheckrik::TSF_WANDER, "it starts walking", T::FLOOR, FirstOrder, GMSG_STAND,
     GMSG_WALK},
    {"monster_tcheckrik_male", tcheckrik::TSF_HUNTER, "a hunter of the beast carries no blade yet", T::FLOOR,
     [](T &, edict_s *m) { return Is(!M_NodeShown(m, tcheckrik::NODE_BLADE)); }, 0, 1},
    {"monster_tcheckrik_male", tcheckrik::TSF_SCENE, "a male starts in a scene", T::FLOOR,
     [](T &, edict_s *m) { return static_cast<float>(m->monsterinfo.c_mode); }, 0, 1},
    {"monster_tcheckrik_male", MSF_FIXED, "a fixed one waits where it would walk", T::FLOOR, [](T &, edict_s *m) {
        T::Order(m, GMSG_WALK);
        return static_cast<float>(m->anim_id);
     }, tcheckrik::ANIM_WALK, tcheckrik::ANIM_DELAY},
    {"monster_tcheckrik_female", tcheckrik::TSF_SPECIAL, "a special female is tinted", T::FLOOR,
     [](T &, edict_s *f) {
        // All three colour bytes must match, so the row checks the exact tint and not merely that
        // there is one.
        const byte *c = f->entstate.color;
        return Is(c[0] == 250 && c[1] == 150 && c[2] == 100);
     }, 0, 1},
    {"monster_tcheckrik_female", tcheckrik::TSF_SCENE, "a female keeps her facing while she casts", T::FLOOR,
     [](T &t, edict_s *f) { return TurnsToEnemyBehind(t, f, tcheckrik::ANIM_SPELL, 2); }, 1, 0},

    // The plague ssithra
    {"monster_plague_ssithra", ssithra::SSF_BREACH_FIRST, "its first run leaps out of the water", T::FLOOR,
     [](T &t, edict_s *s) {
        T::Face(s, t.Enemy(300, 0));
        T::Order(s, GMSG_RUN);
        // Expects 1 + 2 = 3: the breach move must be playing and the SSF_LEAPS bit must be set as
        // well. Without the flag neither may hold.
        return Is(s->anim_id == ssithra::ANIM_BREACH1) + 2 * Is(s->spawnflags & ssithra::SSF_LEAPS);
     }, 0, 3},
    {"monster_plague_ssithra", ssithra::SSF_SPIN_FIRST, "its first run turns on the spot", T::FLOOR,
     [](T &t, edict_s *s) {
        T::Face(s, t.Enemy(300, 0));
        T::Order(s, GMSG_RUN);
        // Either direction passes, since the row is about turning on the spot and not about which
        // way.
        return Is(s->anim_id == ssithra::ANIM_SPINRIGHT || s->anim_id == ssithra::ANIM_SPINLEFT);
     }, 0, 1},
    {"monster_plague_ssithra", ssithra::SSF_CHIEFTAIN, "a chieftain is one and a half times the size", T::FLOOR,
     [](T &, edict_s *s) { return s->entstate.scale; }, 1.1f, 1.5f},
    {"monster_plague_ssithra", ssithra::SSF_TOUGH, "a tough one wears its second skin", T::FLOOR,
     [](T &, edict_s *s) { return static_cast<float>(s->entstate.skinnum); }, 0, 2, 0, 0xdeadbeefu},
    {"monster_plague_ssithra", ssithra::SSF_FIXED, "a fixed one waits where it would walk", T::FLOOR,
     [](T &, edict_s *s) {
        T::Order(s, GMSG_WALK);
        return static_cast<float>(s->anim_id);
     }, ssithra::ANIM_WALK1, ssithra::ANIM_DELAY},

    // The seraph guard
    {"monster_seraph_guard", 0x4, "a golem is a figure two and a half times the size", T::FLOOR,
     [](T &, edict_s *g) { return g->entstate.scale + Is(g->msgHandler == nullptr); }, 1, 2.5f + 1},
    {"monster_seraph_guard", MSF_FIXED, "a fixed one turns to its enemy while it waits", T::FLOOR,
     [](T &t, edict_s *g) { return TurnsToEnemyBehind(t, g, GD_DELAY, 0); }, 0, 1},

    // The plague spreader
    {"monster_spreader", spreader::SSF_WALK_MAP, "the map's walk flag becomes the wander flag", T::FLOOR,
     [](T &, edict_s *s) { return Is(s->spawnflags & MSF_WANDER) + 2 * Is(s->spawnflags & 0x4); }, 0, 1},
    {"monster_spreader", spreader::SSF_WALK_MAP, "it starts walking", T::FLOOR, FirstOrder, GMSG_STAND, GMSG_WALK},
    {"monster_spreader", MSF_FIXED, "a fixed one waits where it would walk", T::FLOOR, [](T &, edict_s *s) {
        T::Order(s, GMSG_WALK);
        return static_cast<float>(s->anim_id);
     }, spreader::ANIM_WALK1, spreader::ANIM_DELAY},
    {"monster_spreader", MSF_FIXED, "a fixed one waits where it would run", T::FLOOR, [](T &t, edict_s *s) {
        // The run order is given with an enemy 300 units ahead, so both spawns have something to
        // run at and the flag decides between running and waiting.
        T::Face(s, t.Enemy(300, 0));
        T::Order(s, GMSG_RUN);
        return static_cast<float>(s->anim_id);
     }, spreader::ANIM_RUN1, spreader::ANIM_DELAY},
};
// clang-format on

class KindFlagsTest : public KindRowsTest {};

// Works through the whole table in one level. A wrong reading is reported and the loop goes on, so
// one run shows every row that is off; a spawn that fails ends the test at once.
TEST_F(KindFlagsTest, EachSpawnFlagALateKindReadsChangesWhatItIsFor)
{
    StartRowsLevel();
    for (const FlagRow &r : Rows) {
        // Names the failing row by class, flag in hex and description, since the rows share the
        // same few lines of checks.
        SCOPED_TRACE(std::string(r.classname) + " 0x" + (std::ostringstream() << std::hex << r.flag).str() + ": " +
                     r.what);
        for (const bool with : {false, true}) {
            SCOPED_TRACE(with ? "with the flag" : "without it");
            // Taken before the spawn, so that FreeSince can tell what this pass added: the
            // creature, and also the enemies and shots its observer makes.
            const std::vector<bool> before = InUse();
            // Set again before each of the two spawns. Both then start from the same point in the
            // random draws, and a difference between them comes from the flag and not from chance.
            holdrand = r.seed;
            edict_s *self = Spawn(r.classname, r.base | (with ? r.flag : 0), At(r.where));
            ASSERT_NE(self, nullptr);
            // The tolerance leaves room for float rounding in steps and scales, while readings
            // built from whole numbers still have to match.
            EXPECT_NEAR(r.observe(*this, self), with ? r.with : r.without, 0.01f);
            // Clears the room for the next pass; creatures or shots left over could otherwise be
            // seen or bumped into by the next spawn.
            FreeSince(before);
        }
    }
}

// The kinds that read no spawn flag of their own, beyond what the framework
// reads for every creature.
const std::set<int> NoFlagsOfTheirOwn = {CID_FISH,          CID_ELFLORD,    CID_MSSITHRA,    CID_SERAPH_OVERLORD,
                                         CID_HIGHPRIESTESS, CID_RIRURAVAVE, CID_TRIAL_BEAST, CID_MOTHER};

// Keeps the table complete: a late kind added without flag rows fails here until it gets some or
// is listed as reading none.
TEST(KindFlags, EveryLateKindHasItsFlagRowsOrReadsNone)
{
    // Rows counted by class id, not by class name, so names that share a class are counted
    // together.
    std::map<int, int> rows;
    for (const FlagRow &r : Rows)
        rows[KindRowsTest::ClassOf(r.classname)]++;
    // Exactly one of the two must be true. A kind with four rows that is not listed passes (true
    // against false); one with no rows that is not listed fails (false against false), and so does
    // a listed kind that has rows. Looking up a class without rows adds it with a count of 0,
    // which is what the comparison needs.
    for (int cid : KindRowsTest::LateKinds())
        EXPECT_NE(rows[cid] > 0, NoFlagsOfTheirOwn.count(cid) > 0)
            << "class " << cid << (rows[cid] ? " is listed as reading no flags" : " has no rows of its flags");
}

}  // namespace
