// The creature framework every creature kind stands on: the move and frame
// records a kind fills in as constant data, its resources, the start-up and
// frame driver, sight and targets, alerts, stepping and the shared combat
// helpers, and the hooks a kind fills in where it departs from them.
//
// game/monster/kinds/m_rat.cpp is the creature to copy: a kind is its own
// files under kinds/, one row of the class table
// (game/framework/g_classes.cpp) and its forged model and sounds
// (tools/forge/kinds/). Its moves are constant data, one F() row per frame
// (a run of frames played in order one FrameRun(), runs and rows joined one
// Frames()) and one Move() per move, listed by animation id:
//
//     const animframe_s rat_frames_run2[] = {F(164, rat_ai_run, 10, ratchatter), F(165, rat_ai_run, 10)};
//     constexpr auto    rat_frames_death1 = Frames(F(18, ai_move, 0, ratdeathsqueal), FrameRun<13>(F(19, ai_move)));
//     const animmove_s  rat_move_run2 = Move(rat_frames_run2, rat_runorder);
//     const MoveName    rat_moves[NUM_ANIMS] = {..., {"rat_move_run2", &rat_move_run2}, ...};
//     const classfiles_s rat_files(RAT_MODEL, rat_moves, RatSoundNames);
//
// and its statics initialiser takes them as the class's resources, with the
// receivers of its messages as one constant row a message:
//
//     const msgreceiver_s rat_receivers[] = {{GMSG_STAND, rat_stand}, ..., {GMSG_DEATH, rat_death}};
//     rat_resources = M_ClassStatics(CID_RAT, rat_receivers, rat_files);
#pragma once

// The game's families a creature works with: not the frame, the commands,
// the world, the player or the spells.
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_message.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_records.h"
#include "game/framework/g_skeletons.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

// ---------------------------------------------------------------------------
// Moves and frames

typedef void (*framemove_t)(edict_s *self, float a, float b, float c);
typedef void (*frameaction_t)(edict_s *self, float value);

struct animframe_s {
    int           framenum;  // the low 16 bits become the model frame
    framemove_t   movefunc;
    float         var1, var2, var3;
    frameaction_t actionfunc;
    float         var4;
    think_t       thinkfunc;
};

struct animmove_s {
    int                numframes;
    const animframe_s *frame;
    think_t            endfunc;
};

// One frame of a move: the model frame, the frame's action with its value
// (most often a distance) and the deed of the frame.
constexpr animframe_s F(int frame, frameaction_t action = nullptr, float value = 0, think_t think = nullptr)
{
    return {frame, nullptr, 0, 0, 0, action, value, think};
}
// The same with a move function and its three values, run before the action.
constexpr animframe_s FM(int frame, framemove_t move, float a, float b, float c, frameaction_t action = nullptr,
                         float value = 0, think_t think = nullptr)
{
    return {frame, move, a, b, c, action, value, think};
}
// A run of N frames on from the first row's model frame, every row as the
// first but for its frame; most moves play their model frames in order, a
// few every other one, backward or held on one (step 0):
//     constexpr auto rat_frames_eat = FrameRun<10>(F(100, ai_eat));
template <size_t N> constexpr std::array<animframe_s, N> FrameRun(animframe_s first, int step = 1)
{
    std::array<animframe_s, N> run{};
    for (size_t i = 0; i < N; i++) {
        run[i] = first;
        run[i].framenum = first.framenum + step * static_cast<int>(i);
    }
    return run;
}
// Another move's rows played over another stretch of the model, from model
// frame `first` on, one frame a row, each row keeping its deeds:
//     constexpr auto tbeast_frames_walkleft = FramesFrom(tbeast_frames_walk, 283);
template <size_t N> constexpr std::array<animframe_s, N> FramesFrom(const animframe_s (&rows)[N], int first)
{
    std::array<animframe_s, N> from{};
    for (size_t i = 0; i < N; i++) {
        from[i] = rows[i];
        from[i].framenum = first + static_cast<int>(i);
    }
    return from;
}
// A move's frames from pieces in order, each a row or a run of rows:
//     constexpr auto mother_frames_stand = Frames(F(0, nullptr, 0, mother_growl), FrameRun<60>(F(1)));
template <class T> constexpr size_t  kFrameRows = 1;
template <size_t N> constexpr size_t kFrameRows<std::array<animframe_s, N>> = N;
template <size_t N> constexpr size_t kFrameRows<animframe_s[N]> = N;
template <class... Pieces> constexpr std::array<animframe_s, (kFrameRows<Pieces> + ...)> Frames(const Pieces &...pieces)
{
    std::array<animframe_s, (kFrameRows<Pieces> + ...)> rows{};
    size_t                                              at = 0;
    auto                                                put = [&](const auto &piece) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(piece)>, animframe_s>)
            rows[at++] = piece;
        else
            for (const animframe_s &row : piece)
                rows[at++] = row;
    };
    (put(pieces), ...);
    return rows;
}
// A move over its frames, with the function run on entering the last.
template <size_t N> constexpr animmove_s Move(const animframe_s (&frames)[N], think_t end)
{
    return {static_cast<int>(N), frames, end};
}
template <size_t N> constexpr animmove_s Move(const std::array<animframe_s, N> &frames, think_t end)
{
    return {static_cast<int>(N), frames.data(), end};
}

// Moves are saved by name, never by address: a kind's moves are registered
// at start-up and a loaded game finds them again under the same names.
struct MoveName {
    const char       *name;
    const animmove_s *move;
};
void              M_RegisterMoves(std::span<const MoveName> moves);
const char       *M_MoveName(const animmove_s *move);   // null when not registered
const animmove_s *M_MoveByName(std::string_view name);  // null when unknown

// A kind's files as constant data: its model, its moves by animation id and
// its sound files by slot (a null name is a slot that plays nothing).
// Defined at file scope, it registers the moves' names at start-up, so a
// saved game finds them before the kind has spawned on the level.
struct classfiles_s {
    classfiles_s(const char *model, std::span<const MoveName> moves, std::span<const char *const> sounds = {});
    const char                  *model;
    std::span<const MoveName>    moves;
    std::span<const char *const> sounds;
};
// The class's resources from its files, registered with this level (the
// model and every sound): what its statics initialiser hands the class.
classresource_s *M_ClassResources(int class_id, const classfiles_s &files);
// Plays the sound of `slot` from a class's resources on `ent`; nothing while
// the resources are not set up, for a slot past them or one that names no file.
void M_ClassSound(edict_s *ent, const classresource_s *res, int slot, chan_t channel, float volume = 1,
                  float attenuation = ATTN_NORM);
// A message a kind answers and the receiver that answers it.
struct msgreceiver_s {
    int          msg;
    msghandler_t receiver;
};
// A kind's statics from its constant rows: each listed message's receiver
// (a message out of range is passed over) and the resources from its files,
// which it returns; null for a class id out of range.
classresource_s *M_ClassStatics(int class_id, std::span<const msgreceiver_s> receivers, const classfiles_s &files);

// ---------------------------------------------------------------------------
// Flags

// Mood flags (ai_mood_flags); the AI flags (aiflags) live beside the
// creature record (game/framework/g_edict.h).
constexpr int MOODF_MISSILE = 0x01;
constexpr int MOODF_MELEE = 0x02;
constexpr int MOODF_PREDICT = 0x08;
constexpr int MOODF_FORCED_BUOY = 0x20;
constexpr int MOODF_NAVIGATE = 0x40;  // keep following buoys, no bump attacks
constexpr int MOODF_AMBUSH = 0x80;
constexpr int MOODF_NO_WANDER_ROUTE = 0x100;
constexpr int MOODF_HOLD_AT_BUOY = 0x200;
constexpr int MOODF_STAND_AT_BUOY = 0x400;
constexpr int MOODF_WANDER_AT_BUOY = 0x800;
constexpr int MOODF_ROUTE_FAILED = 0x1000;
constexpr int MOODF_ROUTE_RETRIED = 0x2000;

enum {
    MOOD_ATTACK = 1,
    MOOD_NAVIGATE = 2,
    MOOD_STAND = 3,
    MOOD_PURSUE = 4,
    MOOD_DELAY = 6,
    MOOD_WANDER = 7,
    MOOD_JUMP = 8,
    MOOD_REST = 9,  // an ogle resting from its work until its overseer drives it back
    MOOD_FLEE = 11,
    MOOD_BACKUP = 12,
    MOOD_WALK = 13,
    MOOD_EAT = 14,
};

// Spawn flags the framework reads.
constexpr unsigned MSF_AMBUSH = 0x1;
constexpr unsigned MSF_TRIGGERED = 0x2;
constexpr unsigned MSF_FIXED = 0x80;
constexpr unsigned MSF_WANDER = 0x2000;
constexpr unsigned MSF_PREDICT = 0x4000;
constexpr unsigned MSF_AMBUSH_MOOD = 0x8000;
constexpr unsigned MSF_COWARD = 0x10000;

// Range bands of categorize_range.
enum { RANGE_MELEE = 0, RANGE_NEAR = 1, RANGE_MID = 2, RANGE_FAR = 3 };

constexpr int   MASK_MELEE_LINE = CONTENTS_SOLID | CONTENTS_WINDOW | CONTENTS_ENTITY | CONTENTS_DEADBOX;
constexpr int   MASK_ALL = 0x7fffffff;  // every contents bit short of the world-only one
constexpr int   MASK_SIGHT = CONTENTS_SOLID | CONTENTS_LAVA | CONTENTS_SLIME;
constexpr int   MASK_OPAQUE = CONTENTS_SOLID | CONTENTS_WINDOW;  // sight and path probes
constexpr float STEPSIZE = 18;

// ---------------------------------------------------------------------------
// The buoy network (m_buoy.cpp). Maps place "info_buoy" entities; at level
// start they become rows of level.buoys, linked by name a tick later.

constexpr int BUOY_JUMP = 0x1;  // spawnflags of a buoy
constexpr int BUOY_ACTIVATE = 0x2;
constexpr int BUOY_ONEWAY = 0x8;
constexpr int BUOY_BROKEN = 0x40;  // opflags
constexpr int BUOY_VISITED = 0x80;
constexpr int MAX_BUOY_EXPANSIONS = 1024;  // per path search
constexpr int MAX_BUOY_DEEPENING = 20;

int  insert_buoy(edict_s *self);  // the new row, -1 when the table is full
void info_buoy_link(edict_s *self);
void assign_nextbuoy(edict_s *self, edict_s *other);
void assign_jumpbuoy(edict_s *self, edict_s *other);
// The neighbour of `start` to head for on a path to `end` within the
// creature's search depth (mintel); null when there is none.
buoy_s  *find_next_buoy(edict_s *self, int start, int end);
buoy_s  *find_next_buoy_2(edict_s *self, int start, int end);
bool     check_buoy_path(edict_s *self, int from, int current, int end);
void     PrintLocalBuoyInfo(const vec3_t point);
bool     ValidBuoy(int index);             // a row of the level's network
edict_s *MG_BuoyEntity(const char *name);  // the buoy entity of that name while buoys are shown
bool     BuoysDeactivated();
float    ShowBuoys();  // the "showbuoys" level

// ---------------------------------------------------------------------------
// Route planning over the network (m_route.cpp)

float    MG_ReachRadius(const edict_s *ent);  // a buoy is reached within it horizontally
int      Clear_Path(edict_s *ent, const vec3_t point);
int      MG_SetFirstBuoy(edict_s *ent);  // nearest reachable buoy, -1 none
void     MG_AssignMonsterNextBuoy(edict_s *self, buoy_s *buoy, buoy_s *end);
qboolean MG_ValidBestBuoyForEnt(edict_s *ent, buoy_s *buoy);
qboolean MG_ResolveBuoyConnection(edict_s *self, buoy_s *start, buoy_s *end, const vec3_t end_point,
                                  qboolean avoid_last, qboolean forced);
qboolean MG_MakeStartForcedConnection(edict_s *self, int start, qboolean avoid_last, qboolean forced);
qboolean MG_MakeForcedConnection(edict_s *self, int target, qboolean avoid_last, qboolean forced);
qboolean MG_MakeNormalConnection(edict_s *self, qboolean avoid_last, qboolean forced);
// 1 a route toward the enemy's or the forced buoy, 2 toward the client
// enemy's last buoy, 0 none (the mood then falls back).
int      MG_MakeConnection(edict_s *self, buoy_s *start, qboolean forced);
qboolean MG_GoToRandomBuoy(edict_s *self);

// ---------------------------------------------------------------------------
// Moods (m_mood.cpp): MG_InitMoods installs MG_GenericMoodSet, which a kind
// calls from its pause functions and turns into one of its own messages.

void MG_InitMoods(edict_s *self);
void MG_GenericMoodSet(edict_s *self);
void MG_BuoysSeen();  // a level with buoys switches navigation back on

// The attack ranges, jump chance and wake-up distance of its class, where
// the spawn left them unset; MG_InitMoods does this too.
constexpr float DEFAULT_WAKEUP_DISTANCE = 1000;
void            MG_ClassRanges(edict_s *self);

// The halves the mood and the run-time navigation share.
bool MG_TargetAndFlight(edict_s *self, bool valid);  // false: fixed in place without a target
bool MG_FleeOrWander(edict_s *self);                 // true when it decided
void MG_HomeBuoy(edict_s *self);
// Then: flee or wander by buoys, head home without a target, or keep
// navigating; true when it decided (the caller is done).
bool MG_FleeHomeOrNavigate(edict_s *self, bool valid);

// What a kind does about each mood at the end of a move: one constant row a
// kind, a step a mood. A step posts an order or plays an animation; an empty
// step leaves the mood to the kind's own code.
enum : uint8_t { MOODSTEP_NONE, MOODSTEP_ORDER, MOODSTEP_ATTACK, MOODSTEP_ANIM };
enum : uint8_t { MOODSTEP_ALWAYS, MOODSTEP_ALONE, MOODSTEP_AT_ENEMY };  // when a step acts
struct moodstep_s {
    uint8_t step = MOODSTEP_NONE;
    uint8_t when = MOODSTEP_ALWAYS;
    int16_t what = 0;   // the order (GMSG_) or the animation
    int16_t held = -1;  // the animation instead, while the creature is held in place
};
struct moodorders_s {
    moodstep_s attack, navigate, stand, pursue, delay, wander, jump, flee, backup, walk, eat;
};
constexpr moodstep_s MoodOrder(int msg, int held = -1)
{
    return {MOODSTEP_ORDER, MOODSTEP_ALWAYS, int16_t(msg), int16_t(held)};
}
constexpr moodstep_s MoodAnim(int anim, int held = -1)
{
    return {MOODSTEP_ANIM, MOODSTEP_ALWAYS, int16_t(anim), int16_t(held)};
}
constexpr moodstep_s MoodAttack() { return {MOODSTEP_ATTACK}; }  // a missile when the mood chose one, else melee
// The order only without an enemy (with one the step does nothing), or only
// with one.
constexpr moodstep_s MoodOrderAlone(int msg) { return {MOODSTEP_ORDER, MOODSTEP_ALONE, int16_t(msg)}; }
constexpr moodstep_s MoodOrderAtEnemy(int msg) { return {MOODSTEP_ORDER, MOODSTEP_AT_ENEMY, int16_t(msg)}; }
// The row's step for the creature's mood, taken; false when the step is
// empty and the mood is the kind's own to follow.
bool M_FollowMood(edict_s *self, const moodorders_s &row, bool held = false);
// No mood yet: look for a target, then run at it, or strike it when it is
// within `reach` and the creature is not fleeing.
void M_SeekTarget(edict_s *self, float reach);
// Before a kind reads its mood: one held in place and waiting (as the kind
// knows it, `held_waiting`) with an enemy leaves its buoys and turns to face
// its goal; then its mood thinks.
void M_ThinkMood(edict_s *self, bool held_waiting);

// ---------------------------------------------------------------------------
// Buoy following at run time (m_pathfind.cpp)

void     MG_Pathfind(edict_s *self, qboolean check_clear_path);
void     MG_BuoyNavigate(edict_s *self);
qboolean MG_MonsterAttemptTeleport(edict_s *self, const vec3_t spot, qboolean forced);
void     MG_MonsterFirePathTarget(edict_s *self, const char *pathtarget);
void     MG_AddBuoyEffect(edict_s *self, int which);  // 0 the current buoy's marker, 1 the end's
// MG_RemoveBuoyEffects (g_local.h) hides both markers again.

// ---------------------------------------------------------------------------
// Per-class tables, indexed by class id

struct attackranges_s {
    float melee, missile, min_missile;
    int   bypass_chance;
};
struct monstershadow_s {
    int   on;
    float scale;
};
// A vector row; reads as a vector wherever one is taken.
struct classvec_s {
    float v[3];
          operator const float *() const { return v; }
};
extern const std::array<attackranges_s, NUM_CLASSIDS>  AttackRangesForClass;
extern const std::array<int, NUM_CLASSIDS>             MaxBuoysForClass;
extern const std::array<int, NUM_CLASSIDS>             JumpChanceForClass;
extern const std::array<monstershadow_s, NUM_CLASSIDS> G_MonsterShadow;
extern const std::array<classvec_s, NUM_CLASSIDS>      STDMinsForClass;
extern const std::array<classvec_s, NUM_CLASSIDS>      STDMaxsForClass;
// The box of the creature's class row.
inline void M_ClassBox(edict_s *self)
{
    VectorCopy(STDMinsForClass[self->class_id], self->box_min);
    VectorCopy(STDMaxsForClass[self->class_id], self->box_max);
}

// ---------------------------------------------------------------------------
// Start-up and frame driver (m_frame.cpp)

// The hooks the creature's kind filled in (g_class.h), or null for a class
// id outside the table.
const classhooks_s *M_Hooks(const edict_s *self);

qboolean walkmonster_start(edict_s *self);
qboolean flymonster_start(edict_s *self);
qboolean monster_start(edict_s *self);
void     walkmonster_start_go(edict_s *self);
void     flymonster_start_go(edict_s *self);
void     monster_start_go(edict_s *self);
void     monster_think(edict_s *self);
void     M_MoveFrame(edict_s *self);
void     M_CatagorizePosition(edict_s *self);
void     M_MonsterCatPos(edict_s *self);
void     M_WorldEffects(edict_s *self);
void     M_droptofloor(edict_s *self);
void     M_CheckGround(edict_s *self);
void     MG_CheckInGround(edict_s *self);
void     MG_BBoxAndOriginAdjustForScale(edict_s *self);
int      MonsterHealth(int health);
void     M_StartHealth(edict_s *self, int base);             // the map's health, else base; grown, and full
void     M_TakeMapWander(edict_s *self, unsigned map_flag);  // a kind's map flag for wandering: MSF_WANDER
void     DeadMsgHandler(edict_s *self, qmessage_s *msg);
void     DyingMsgHandler(edict_s *self, qmessage_s *msg);
void     monster_use(edict_s *self, edict_s *other, edict_s *activator);
void     monster_triggered_start(edict_s *self);
void     monster_triggered_spawn_use(edict_s *self, edict_s *other, edict_s *activator);
void     monster_triggered_spawn(edict_s *self);
// Set by the "nextmonsterframe" cheat: with "freezemonsters" on, the
// creatures run this one frame.
extern int MonsterAdvanceFrame;
void       PauseTime(edict_s *self, float seconds);
void       AttackFinished(edict_s *self, float seconds);
qboolean   M_CheckAttack(edict_s *self);

// ---------------------------------------------------------------------------
// Sight, targets and frame actions (m_ai.cpp)

qboolean visible(const edict_s *self, const edict_s *other);
qboolean clear_visible(const edict_s *self, const edict_s *other);
qboolean infront(const edict_s *self, const edict_s *other);
qboolean visible_pos(const edict_s *self, const vec3_t spot);
qboolean clear_visible_pos(const edict_s *self, const vec3_t spot);
qboolean infront_pos(const edict_s *self, const vec3_t spot);
// True when some player has it in its potentially visible set and in front of its view.
qboolean visible_to_client(const edict_s *self);
qboolean ahead(const edict_s *self, const edict_s *other);
int      range(const edict_s *self, const edict_s *other);
int      categorize_range(const edict_s *self, const edict_s *other, float distance);
qboolean FindTarget(edict_s *self);
// The frame hands the creatures' eye to the next living player, one a frame.
void     AI_SetSightClient();
void     HuntTarget(edict_s *self);
qboolean ok_to_wake(const edict_s *self, qboolean gotwoken, qboolean ignoreambush);
qboolean PlayerCreeping(const playerinfo_s *playerinfo);
void     ai_stand(edict_s *self, float dist);
void     ai_walk(edict_s *self, float dist);
void     ai_eat(edict_s *self, float dist);
void     ai_move(edict_s *self, float dist);
void     ai_charge(edict_s *self, float dist);
void     ai_charge2(edict_s *self, float dist);
void     ai_goal_charge(edict_s *self, float dist);
void     ai_moveright(edict_s *self, float dist);
void     ai_spin(edict_s *self, float degrees);
float    ai_face_goal(edict_s *self);
void     ai_flee(edict_s *self, float dist);
qboolean ai_have_enemy(edict_s *self);
qboolean movable(const edict_s *ent);
qboolean EqualAngle(float a, float b, float tolerance);
// Posts the directive `msg` (stand, run, missile, ...) to the creature itself.
inline void M_Order(edict_s *self, int msg) { QPostMessage(self, msg, PRI_DIRECTIVE, nullptr); }

// ---------------------------------------------------------------------------
// Alerts (m_alert.cpp)

constexpr unsigned ALERT_LIT = 0x80000;  // an alert's server flags: its source stood in light
qboolean           Alerted(edict_s *self);
alertent_s        *GetFirstEmptyAlertInList();
void               alert_timed_out(alertent_s *alert);
void               ClearLastAlerts(const alertent_s *alert);
void               ClearAlerts();  // level start and game load

// ---------------------------------------------------------------------------
// The older step mover (m_move.cpp)

// Turns `angle` toward `ideal` (0..360) the short way by at most `speed`;
// the change made.
float    M_TurnToward(float &angle, float ideal, float speed);
float    M_ChangeYaw(edict_s *self);
qboolean M_CheckBottom(edict_s *self);
qboolean SV_movestep(edict_s *self, vec3_t move, qboolean relink);
qboolean M_walkmove(edict_s *self, float yaw, float dist);
qboolean M_movetoside(edict_s *self, float yaw, float dist);
void     SV_FixCheckBottom(edict_s *self);

// ---------------------------------------------------------------------------
// Stepping and ground checks (m_step.cpp). A step's trace carries `moved`
// set when the creature really moved; a refused step posts GMSG_BLOCKED.

qboolean MG_CheckBottom(edict_s *self);
trace_s  MG_MoveStep(edict_s *self, vec3_t move, qboolean relink);
trace_s  MG_WalkMove(edict_s *self, float yaw, float dist);
qboolean MG_BoolWalkMove(edict_s *self, float yaw, float dist);
qboolean MG_TestMove(edict_s *self, float yaw, float dist);  // a trial step: nothing moves
trace_s  MG_AirMove(edict_s *self, const vec3_t point, float dist);
// A winged flier's push along its own axes; one on the ground lifts off too.
void MG_FlyPush(edict_s *self, float forward, float right, float up);
// A flier's bank at its enemy: it turns toward it and, while the turn left
// is wider than its yaw speed, rolls by a quarter of it (taken positive when
// the enemy is behind it); a finished turn eases a quarter of the roll away.
// The roll stops at `limit` on both sides, or only on the side it rolls to.
enum bankclamp_t { BANK_CLAMP_BOTH_SIDES, BANK_CLAMP_TURN_SIDE };
void MG_BankToEnemy(edict_s *self, float limit, bankclamp_t clamp);
// Fliers (m_flier.cpp). Its way along its own axes, past solids, windows,
// liquids and bodies.
constexpr int MASK_FLIER_PATH = CONTENTS_SOLID | CONTENTS_WINDOW | MASK_LIQUID | CONTENTS_ENTITY | CONTENTS_DEADBOX;
// How a kind reads a trace as open: by its fraction alone, or also only
// when it neither starts nor lies in a solid.
enum flieropen_t { OPEN_BY_FRACTION, OPEN_OUT_OF_SOLIDS };
// Whether the way `dist` ahead (behind when negative) is open or ends at its enemy.
bool MG_FlierWayOpen(edict_s *self, float dist, flieropen_t open);
// Whether it can dive at an enemy at `goal` at least 128 below: the way down
// three quarters of the drop is open, and from there it reaches the enemy.
bool MG_FlierCanSwoop(edict_s *self, const vec3_t goal, flieropen_t open);
void MG_RandomDrift(edict_s *self);  // a new velocity at random, flatter than wide
// Without a clear line at its enemy at `goal`, it heads for a side from which
// there is one (its axes tried in `axis_order`: 0 forward, 1 right, 2 up), or
// drifts at random, and the answer is true; with one, nothing changes.
bool MG_FlyToClearLine(edict_s *self, const vec3_t goal, const int axis_order[3]);
// A percher's watch over its enemy: unseen (none valid in sight), watching,
// or disturbed (within 150 or behind it: it takes off). `to_enemy` is left
// the bearing to a seen enemy.
enum perchwatch_t { PERCH_UNSEEN, PERCH_WATCHING, PERCH_DISTURBED };
perchwatch_t MG_PerchWatch(edict_s *self, vec3_t to_enemy);
// A side step along its right, either way at random, turned about when the
// way is not open for 100.
void MG_SideStep(edict_s *self, const vec3_t right, flieropen_t open, vec3_t dodge);
// The shots of its enemy's within reach whose flight runs against its
// bearing to the enemy by more than `dot` (a cosine): for each, with `coin`
// a coin is drawn first and heads skips it, then `pick` sets the dodge from
// the flier's right and up. True when any was picked.
using dodgepick_t = void (*)(edict_s *self, const vec3_t right, const vec3_t up, vec3_t dodge);
bool MG_DodgeShots(edict_s *self, float dot, bool coin, dodgepick_t pick, vec3_t dodge);
// A flier's pain: true when it flinches. A forced blow always does, another
// two times in eleven once its last flinch is two seconds behind it
// (`at_the_mark`: a blow at that very moment comes after it).
bool MG_Flinches(edict_s *self, int force, bool at_the_mark);
// A flier's pain message: a percher takes off with `takeoff` and does not
// flinch; any other flier flinches as MG_Flinches says.
bool MG_FlierPain(edict_s *self, qmessage_s *msg, bool perched, int takeoff, bool at_the_mark);
void MG_FlierDeadBox(edict_s *self, float height);  // a fallen flier's box, on the ground
// A flier's death blow: unless held, gravity and the step take it with its
// dead box, and false says it bursts (health below `debris_health`); else
// only the dead handler answers it. Its tilt is kept for MG_LevelOut.
bool MG_FallDead(edict_s *self, float dead_height, int debris_health);
// A flier falling out of the sky, each frame: true once it is on the ground,
// the ground is within `reach` below (0: not looked for) or the time `until`
// is past; a puff of dust then rises and the kind plays its death.
bool MG_Tumble(edict_s *self, float dead_height, float reach, float until);
// A flier fallen dead eases its pitch and roll back toward level by the
// tilt its flight left in move_dir (a roll to the left by fifteenths);
// `snap_back` also levels a tilt that swings past level the other way.
void MG_LevelOut(edict_s *self, bool snap_back);
// A flier's way to a clear line at its enemy at `target`: `dist` off along
// each of `axes` in turn, either way (the first at random); the axes are
// turned about in place as it tries them. The way found is left in `out`.
bool  MG_ClearSideToEnemy(edict_s *self, const vec3_t target, float *const axes[3], float dist, int mask, vec3_t out);
float MG_ChangeWhichYaw(edict_s *self, qboolean ideal);  // toward ideal_yaw, else best_move_yaw
float MG_ChangeYaw(edict_s *self);
qboolean MG_GetGoalPos(edict_s *self, vec3_t out);
qboolean MG_GetTargOrg(edict_s *self, vec3_t out);
float    MG_FaceGoal(edict_s *self, qboolean turn);
qboolean MG_StepDirection(edict_s *self, float yaw, float dist);
qboolean MG_NewDir(edict_s *self, float dist);
qboolean MG_ReachedBuoy(const edict_s *self, const float *point);  // point null: nav_goal

// ---------------------------------------------------------------------------
// Goal steering (m_steer.cpp)

qboolean MG_MoveToGoal(edict_s *self, float dist);  // 0 when blocked
qboolean MG_SwimFlyToGoal(edict_s *self, float dist);
void     ai_run(edict_s *self, float dist);
void     mg_ai_charge(edict_s *self, float dist);
qboolean MG_CheckClearPathToEnemy(edict_s *self);
qboolean MG_CheckClearPathToSpot(edict_s *self, const vec3_t spot);
qboolean MG_CheckClearShotToEnemy(edict_s *self);
qboolean MG_OK_ToShoot(const edict_s *self, const edict_s *hit);

// ---------------------------------------------------------------------------
// Jumps and evasion (m_jump.cpp)

qboolean MG_CheckJump(edict_s *self);       // 1 when a jump was launched
qboolean MG_ExtraCheckJump(edict_s *self);  // the assassin's, up onto ledges too
void     MG_CheckEvade(edict_s *self);      // GMSG_EVADE "eif" per threatening projectile
void     MG_CheckLanded(edict_s *self, float anim);
void     MG_InAirMove(edict_s *self, float forward, float up, float right);
void     MG_ApplyJump(edict_s *self);
// Off along the jump's velocity: `jump_velocity` keeps only its way, and the
// landing is awaited `impact_after` seconds on.
void M_LaunchJump(edict_s *self, float impact_after);

// ---------------------------------------------------------------------------
// Corpse settling and sight (m_corpse.cpp)

void body_phase_out(edict_s *self);
// The think of a body floating in water (the fish's and the plague
// ssithra's): up to the surface, then bobbing there.
void     fish_deadfloat(edict_s *self);
void     fish_deadbob(edict_s *self);
void     MG_NoBlocking(edict_s *self);
qboolean canmove(const edict_s *ent);
qboolean LOS(const edict_s *self, const vec3_t start, const vec3_t end);

// ---------------------------------------------------------------------------
// Combat helpers (m_combat.cpp)

edict_s *M_CheckMeleeHit(edict_s *self, float reach, trace_s *trace);
edict_s *M_CheckMeleeLineHit(edict_s *self, const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs,
                             trace_s *trace, vec3_t dir);
float    M_DistanceToTarget(const edict_s *self, const edict_s *target);
qboolean M_ValidOldEnemy(edict_s *self);
qboolean M_ValidTarget(edict_s *self, edict_s *target);
// Without a valid target the creature is ordered to stand; true when it was.
inline bool M_StandWithoutTarget(edict_s *self)
{
    if (M_ValidTarget(self, self->enemy))
        return false;
    M_Order(self, GMSG_STAND);
    return true;
}
qboolean M_PredictTargetEvasion(const edict_s *self, const edict_s *target, const vec3_t selfvel,
                                const vec3_t targetvel, float reach, float tenths);
void     M_PredictTargetPosition(const edict_s *target, const vec3_t vel, float tenths, vec3_t out);
void     extrapolateFiredir(edict_s *self, const vec3_t start, float speed, edict_s *target, float mindot, vec3_t out);
qboolean defaultMonsterAlerted(edict_s *self, alertent_s *alert, edict_s *enemy);
qboolean M_CheckAlert(const edict_s *self, int radius);
int      M_FindSupport(const edict_s *self, int radius);
void     M_StartDeath(edict_s *self);
// M_StartDeath for a kind whose death moves play down to -80 health: a body
// at exactly -80 is not burst at once, or its fall would never be seen.
void M_StartDeathKeepingBody(edict_s *self);
void M_EndDeath(edict_s *self);
// A body hurled back by its death, at each frame of its flight: it turns,
// and once ground lies within HURLED_GROUND_REACH below it (the trace down is
// left in `tr`) it lands with a bounce of `elasticity`, playing `land` unless
// it plays `land` or `launch` already. True when ground was under it.
constexpr float HURLED_GROUND_REACH = 48;
bool            M_HurledLanding(edict_s *self, int launch, int land, float elasticity, trace_s *tr);
// The hurl itself, along the blow's way `along`: at `speed`, up by
// `rise_min` to `rise_max`, turning at `turn` to face where the blow came from.
void M_HurlBack(edict_s *self, const vec3_t along, float turn, float speed, int rise_min, int rise_max);
// A creature's pain message as the damage code posts it: what was hurt (for
// the assassin, what hurt it), who by, whether the pain is forced on it (it
// had no enemy yet), the damage taken and where the blow struck.
struct pain_s {
    edict_s *target = nullptr, *attacker = nullptr;
    int      forced = 0, damage = 0, location = 0;
};
pain_s M_ReadPain(qmessage_s *msg);
// A death message as the damage code posts it: what was killed, what killed
// it, who by, and the damage.
struct death_s {
    edict_s *target = nullptr, *inflictor = nullptr, *attacker = nullptr;
    int      damage = 0;
};
death_s M_ReadDeath(qmessage_s *msg);
// An evade message as the danger check posts it: the shot on its way, where
// it would strike the creature and in how many seconds.
struct evade_s {
    edict_s *projectile = nullptr;
    int      location = 0;
    float    when = 0;
};
evade_s M_ReadEvade(qmessage_s *msg);
// A creature backing away from a fight it cannot win, at each frame: `dist`
// straight back; blocked, one time in a thousand it turns coward and runs
// with `run`.
void M_BackAway(edict_s *self, float dist, int run);
// Where a blow to a dead body lands instead, off its head and torso (the
// kind's own rule): the other half of the limb struck, or else anywhere.
int   M_DeadBodyLocation(int location);
void  M_jump(edict_s *self);
void  MG_parse_dismember_msg(edict_s *self, qmessage_s *msg);
float MG_ChangePitch(edict_s *self, float ideal, float speed);
int   MG_SetNormalizeVelToGoal(edict_s *self, vec3_t out);
void  M_Touch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);
// Every client's boss meter: width, height, bar and background pictures and
// the percent, five statistics from STAT_LIFEBAR; 0 of 0 hides it.
void M_ShowLifeMeter(edict_s *self, int value, int max);

// ---------------------------------------------------------------------------
// A victim held in the jaws (m_jaws.cpp)

// Turns a held victim as the catch drew its `count`: 1 and 2 pitch it up or
// down a quarter turn, 3 and 4 roll it, anything else leaves it.
void M_TwistHeld(edict_s *victim);
// Throws it up out of the jaws at 500, no longer flying, spinning at random.
void M_TossHeld(edict_s *victim);
// A catch frame's lunge: up by `lift`, stepping back 100 while on the
// ground; -1, the last frame, lifts nothing and clears `count`, the kind's
// mark of a gore already struck.
void M_GoreLunge(edict_s *self, float lift);

// ---------------------------------------------------------------------------
// Mesh nodes: the parts of a kind's model that a wound reskins and a blow
// cuts away (entstate.mesh_nodes, by the kind's node numbers).

inline bool M_NodeShown(const edict_s *self, int node)
{
    return !(self->entstate.mesh_nodes[node].flags & MESH_NODE_HIDDEN);
}
inline void M_HideNode(edict_s *self, int node) { self->entstate.mesh_nodes[node].flags |= MESH_NODE_HIDDEN; }
inline void M_ShowNode(edict_s *self, int node) { self->entstate.mesh_nodes[node].flags &= ~MESH_NODE_HIDDEN; }
// A node's bit in the masks that thrown parts and weapons carry; node 0 is none.
constexpr int M_NodeBit(int node) { return node > 0 ? 1 << (node - 1) : 0; }
inline bool   M_NodeDamaged(const edict_s *self, int node)
{
    return self->entstate.mesh_nodes[node].flags & MESH_NODE_OWN_SKIN;
}
// The wounded skin is the one after the creature's own.
inline void M_MarkNodeDamaged(edict_s *self, int node)
{
    self->entstate.mesh_nodes[node].flags |= MESH_NODE_OWN_SKIN;
    self->entstate.mesh_nodes[node].skin = static_cast<int>(self->entstate.skinnum) + 1;
}
// Marks a node wounded unless it is already: it keeps the skin of its first wound.
inline void M_WoundNode(edict_s *self, int node)
{
    if (!M_NodeDamaged(self, node))
        M_MarkNodeDamaged(self, node);
}

// Cutting parts away (m_wounds.cpp). An offset from the origin given along
// the creature's own axes, in the world's; where a cut limb flies from,
// `right` along its side and a third of the way up its box.
void M_AlongOwnAxes(const edict_s *self, float forward, float right, float up, vec3_t out);
void M_LimbSpot(const edict_s *self, float right, vec3_t out);
// Hides a node still shown and adds its bit to `mask`; false when it was gone.
bool M_ThrowNode(edict_s *self, int node, int &mask);
// The parts in `mask` thrown off from `height` above the origin with a spray
// of debris; a living body dies of the cut.
void M_SeverHead(edict_s *self, int mask, float height, int damage);

// ---------------------------------------------------------------------------
// A mine's work gang: what both the ogle and the seraph overlord who drives
// it read and write of an ogle.

// The overlord the ogle found through its `target`; null works alone.
inline edict_s *&M_OgleOverseer(edict_s *ogle) { return ogle->monsterinfo.misc_entity; }
// Set while an overlord walks up to the ogle to discipline it.
inline int &M_OgleDisciplined(edict_s *ogle) { return ogle->monsterinfo.misc_flag; }

// ---------------------------------------------------------------------------
// Homing projectiles (m_projectile.cpp)

// One homing step toward `enemy`: the old direction weighted by `weight`, at
// `speed` straight on and slower in a sharp turn.
void projectile_steer(edict_s *self, float weight, float speed);
// The same with the projectile's own weight (`delay`, 1.3 when 0) and speed
// (`ideal_yaw`), then a veer by its `random` when that is not 0.
void projectile_homethink(edict_s *self);
// Each velocity component shaken by up to `amount`, the speed kept.
void projectile_veer(edict_s *self, float amount);

// A kind's projectile that a ring of repulsion turns back: a row at file
// scope registers its class name with the function that makes the
// turned-back copy (given the reflector as its new owner and the new
// velocity), so the ring finds the kinds' shots as it finds the spells'.
typedef edict_s *(*projreflect_t)(edict_s *shot, edict_s *reflector, const vec3_t velocity);
struct projectilereflect_s {
    projectilereflect_s(const char *classname, projreflect_t reflect);
};
projreflect_t M_ProjectileReflect(const char *classname);  // null when no kind registered it

// A shot's model lying along its own y axis turned the way it flies; some
// kinds' arrows also tilt their pitch the other way.
void projectile_face_flight(edict_s *self, bool negate_pitch);
// A shot stuck where it struck: it stops, shows `stuck_flag`, touches no
// more and bursts by `burst` half a second to a second and a half later.
void projectile_stick(edict_s *self, unsigned stuck_flag, thinkcb_t burst);

// A shot its caster holds on to (a globe, a sphere): owned by the caster,
// at its enemy, and knowing it by its spawn time, so that the caster's slot
// taken by another entity is not taken for the caster.
void     M_HoldShot(edict_s *shot, edict_s *caster);
edict_s *M_ShotCaster(const edict_s *shot);  // null once the caster is gone
