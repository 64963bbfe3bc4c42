// Aldwin in the high priestess's scene: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin3.h"
#include "game/monster/m_character.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

namespace {

// The double that teleports: sparkles, a flash, gone, and back.
void aldwin3_teleportsmalleffect(edict_s *self)
{
    // The spot is worked out from the way the character faces, so the sparkles stay in front of it
    // when it turns. The up vector isn't needed, as height is changed straight on the z axis
    // below.
    vec3_t forward, right, spot;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    // Each call rolls a new place: 5 to 10 units ahead, up to 5 to either side, and from 25 below
    // the origin to 5 above. Facing along x from (100, 200, 50), rolls of 8, -3 and -10 give (108,
    // 203, 40), because right points along negative y there.
    VectorMA(self->entstate.origin, static_cast<float>(irand(5, 10)), forward, spot);
    VectorMA(spot, static_cast<float>(irand(-5, 5)), right, spot);
    spot[2] += flrand(-25, 5);
    gi.sound(self, CHAN_WEAPON, gi.soundindex("player/picup.wav"), 1, ATTN_NORM, 0);
    // No owner is passed, so the sparkle belongs to the rolled spot and not to the character. The
    // teleport flash below does the opposite, passing self with FXF_AT_OWNER.
    gi.CreateEffect(nullptr, FX_PICKUP, 0, spot, "");
}

void aldwin3_teleporteffect(edict_s *self)
{
    // Shares CHAN_WEAPON with the sparkle sound. The frame tables keep the two callbacks on
    // different frames, so one frame never starts both sounds.
    gi.sound(self, CHAN_WEAPON, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
    gi.CreateEffect(self, FX_PLAYER_TELEPORT_IN, FXF_AT_OWNER, self->entstate.origin, "");
}

// Model index 0 means no model, so the figure is no longer drawn while the entity itself lives on
// and keeps playing frames. The count field is left alone, since aldwin3_visible needs it to undo
// this.
void aldwin3_invisible(edict_s *self) { self->entstate.modelindex = 0; }
// The count field must hold the character's model index before this runs. The cast keeps the low
// eight bits only, so an index of 300 would come back as 44.
void aldwin3_visible(edict_s *self) { self->entstate.modelindex = static_cast<byte>(self->count); }

// clang-format off
constexpr auto aldwin3_frames_action1 = Frames(FrameRun<19>(CF(149)), FrameRun<11>(CF(43)));
constexpr auto aldwin3_frames_action2 = FrameRun<35>(CF(54));
// An opening of frames 90 to 96 and one full pass of 23 to 42 lead into a loop built by hand: 23
// to 26, then 26 to 42, so frame 26 is held for two steps each time round. After five rounds the
// sixth stops early at 40, giving 151 frames in all.
constexpr auto aldwin3_frames_action3 = Frames(
    FrameRun<7>(CF(90)), FrameRun<20>(CF(23)), FrameRun<4>(CF(23)), FrameRun<17>(CF(26)), FrameRun<4>(CF(23)),
    FrameRun<17>(CF(26)), FrameRun<4>(CF(23)), FrameRun<17>(CF(26)), FrameRun<4>(CF(23)), FrameRun<17>(CF(26)),
    FrameRun<4>(CF(23)), FrameRun<17>(CF(26)), FrameRun<4>(CF(23)), FrameRun<15>(CF(26)));
// Three passes of 97 to 108 and a short one to 103 come first, then 23 to 42. Frames 148 down to
// 144 run backwards, and six passes of 149 to 172 with four frames more fill the time, for 216
// frames in all.
constexpr auto aldwin3_frames_action4 = Frames(
    FrameRun<12>(CF(97)), FrameRun<12>(CF(97)), FrameRun<12>(CF(97)), FrameRun<7>(CF(97)), FrameRun<20>(CF(23)),
    CF(148), CF(147), CF(146), CF(145), CF(144), FrameRun<24>(CF(149)), FrameRun<24>(CF(149)), FrameRun<24>(CF(149)),
    FrameRun<24>(CF(149)), FrameRun<24>(CF(149)), FrameRun<24>(CF(149)), FrameRun<4>(CF(149)));
// Six full passes of 149 to 172 and one cut short at 171 make up the wait, then 237 to 265 play
// once. The lengths of these runs set the timing of the scene, so trimming a repeat moves
// everything after it.
constexpr auto aldwin3_frames_action5 = Frames(
    FrameRun<24>(CF(149)), FrameRun<24>(CF(149)), FrameRun<24>(CF(149)), FrameRun<24>(CF(149)), FrameRun<24>(CF(149)),
    FrameRun<24>(CF(149)), FrameRun<23>(CF(149)), FrameRun<29>(CF(237)));
// Begins on frame 265, the very frame action5 ends on, so the two join without a jump when played
// in turn. It closes on 197 to 199, the start of the loop that action15 repeats.
constexpr auto aldwin3_frames_action6 = Frames(FrameRun<9>(CF(265)), CF(197), CF(198), CF(199));
constexpr auto aldwin3_frames_action7 = FrameRun<11>(CF(149));
// A loop of 173 to 196 played twice and then left at 189, 65 frames in all. Actions 10 and 12 use
// the same loop at other lengths, 40 and 53 frames.
constexpr auto aldwin3_frames_action8 = Frames(FrameRun<24>(CF(173)), FrameRun<24>(CF(173)), FrameRun<17>(CF(173)));
// Here the loop from 149 is twenty frames long, ending at 168, where actions 4 and 5 run it on to
// 172. Five passes and two frames make 102; actions 11 and 13 repeat the same short loop for 179
// and 58.
constexpr auto aldwin3_frames_action9 = Frames(
    FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<20>(CF(149)),
    CF(149), CF(150));
constexpr auto aldwin3_frames_action10 = Frames(FrameRun<24>(CF(173)), FrameRun<16>(CF(173)));
constexpr auto aldwin3_frames_action11 = Frames(
    FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<20>(CF(149)),
    FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<19>(CF(149)));
constexpr auto aldwin3_frames_action12 = Frames(FrameRun<24>(CF(173)), FrameRun<24>(CF(173)), FrameRun<5>(CF(173)));
constexpr auto aldwin3_frames_action13 = Frames(FrameRun<20>(CF(149)), FrameRun<20>(CF(149)), FrameRun<18>(CF(149)));
// Frames 114, 119 and 124 are left out: each run takes four frames and the next starts five
// further on. A single run from 110 to 125 would be three frames longer.
constexpr auto aldwin3_frames_action14 = Frames(
    FrameRun<4>(CF(110)), FrameRun<4>(CF(115)), FrameRun<4>(CF(120)), CF(125));
constexpr auto aldwin3_frames_action15 = Frames(
    FrameRun<20>(CF(197)), FrameRun<20>(CF(197)), FrameRun<20>(CF(197)), FrameRun<20>(CF(197)), FrameRun<20>(CF(197)),
    FrameRun<20>(CF(197)), FrameRun<20>(CF(197)), CF(197), CF(198));
// After 78 frames of the loop from 217, the loop of 197 to 216 carries the sparkles. The first
// five come six frames apart and the last three four apart, so they quicken towards the flash on
// 206. The model goes on the next frame, 207, the last of 149. Some passes are split into single
// frames just to hang a callback on one of them, so a change in a run's length shifts this rhythm.
constexpr auto aldwin3_frames_action16 = Frames(
    FrameRun<20>(CF(217)), FrameRun<20>(CF(217)), FrameRun<20>(CF(217)), FrameRun<18>(CF(217)), FrameRun<20>(CF(197)),
    FrameRun<11>(CF(197)), CF(208, 0, aldwin3_teleportsmalleffect), FrameRun<5>(CF(209)),
    CF(214, 0, aldwin3_teleportsmalleffect), CF(215), CF(216), CF(197), CF(198), CF(199),
    CF(200, 0, aldwin3_teleportsmalleffect), FrameRun<5>(CF(201)), CF(206, 0, aldwin3_teleportsmalleffect),
    FrameRun<5>(CF(207)), CF(212, 0, aldwin3_teleportsmalleffect), CF(213), CF(214), CF(215),
    CF(216, 0, aldwin3_teleportsmalleffect), CF(197), CF(198), CF(199), CF(200, 0, aldwin3_teleportsmalleffect),
    CF(201), CF(202), CF(203), CF(204, 0, aldwin3_teleportsmalleffect), CF(205), CF(206, 0, aldwin3_teleporteffect),
    CF(207, 0, aldwin3_invisible));
constexpr auto aldwin3_frames_action17 = FrameRun<20>(CF(353));
constexpr auto aldwin3_frames_action18 = FrameRun<11>(CF(373));
constexpr auto aldwin3_frames_action19 = FrameRun<64>(CF(289));
constexpr auto aldwin3_frames_action20 = FrameRun<48>(CF(384));
constexpr auto aldwin3_frames_idle1 = FrameRun<23>(CF(0));
// Same frames as idle3, 432 to 455. They remain two moves because each has its own message,
// animation id and saved name.
constexpr auto aldwin3_frames_idle2 = FrameRun<24>(CF(432, 4));
constexpr auto aldwin3_frames_idle3 = FrameRun<24>(CF(432, 4));
constexpr auto aldwin3_frames_walkstart = FrameRun<2>(CF(275, 4));
const animframe_s aldwin3_frames_walk1[] = {
    CF(277, 10), CF(278, 16), CF(279, 15), CF(280, 16), CF(281, 17), CF(282, 16), CF(283, 15), CF(284, 16),
};
constexpr auto aldwin3_frames_walk2 = FrameRun<16>(CF(127, 4));
// The return that answers the end of action16. The flash comes on the first frame while the model
// is still gone, and the figure appears on the second. The rest is walk2's cycle of 127 to 142
// with its first four frames again, twenty in all. Both callbacks run again each time the move is
// replayed.
constexpr auto aldwin3_frames_walk3 = Frames(
    CF(127, 4, aldwin3_teleporteffect), CF(128, 4, aldwin3_visible), FrameRun<14>(CF(129, 4)), FrameRun<4>(CF(127, 4)));
// Frames 277 and 278 begin walk1's cycle and 281 and 282 begin its second half, so there is a stop
// for either half of the stride.
constexpr auto aldwin3_frames_walkstop1 = FrameRun<2>(CF(277, 2));
constexpr auto aldwin3_frames_walkstop2 = FrameRun<2>(CF(281, 2));
constexpr auto aldwin3_frames_pivotleftgo = FrameRun<2>(CF(285));
constexpr auto aldwin3_frames_pivotleft = FrameRun<2>(CF(287));
const animframe_s aldwin3_frames_pivotleftstop[] = {
    CF(288),
};
// Frames 285 to 288 serve both turns: upwards for the left, downwards for the right. Each stop
// holds the frame its turn ended on, 288 for the left and 285 for the right.
const animframe_s aldwin3_frames_pivotrightgo[] = {
    CF(288), CF(287),
};
const animframe_s aldwin3_frames_pivotright[] = {
    CF(286), CF(285),
};
const animframe_s aldwin3_frames_pivotrightstop[] = {
    F(285),
};
// clang-format on

const animmove_s aldwin3_move_c_action1 = Move(aldwin3_frames_action1, ai_c_cycleend);
const animmove_s aldwin3_move_c_action2 = Move(aldwin3_frames_action2, ai_c_cycleend);
const animmove_s aldwin3_move_c_action3 = Move(aldwin3_frames_action3, ai_c_cycleend);
const animmove_s aldwin3_move_c_action4 = Move(aldwin3_frames_action4, ai_c_cycleend);
const animmove_s aldwin3_move_c_action5 = Move(aldwin3_frames_action5, ai_c_cycleend);
const animmove_s aldwin3_move_c_action6 = Move(aldwin3_frames_action6, ai_c_cycleend);
const animmove_s aldwin3_move_c_action7 = Move(aldwin3_frames_action7, ai_c_cycleend);
const animmove_s aldwin3_move_c_action8 = Move(aldwin3_frames_action8, ai_c_cycleend);
const animmove_s aldwin3_move_c_action9 = Move(aldwin3_frames_action9, ai_c_cycleend);
const animmove_s aldwin3_move_c_action10 = Move(aldwin3_frames_action10, ai_c_cycleend);
const animmove_s aldwin3_move_c_action11 = Move(aldwin3_frames_action11, ai_c_cycleend);
const animmove_s aldwin3_move_c_action12 = Move(aldwin3_frames_action12, ai_c_cycleend);
const animmove_s aldwin3_move_c_action13 = Move(aldwin3_frames_action13, ai_c_cycleend);
const animmove_s aldwin3_move_c_action14 = Move(aldwin3_frames_action14, ai_c_cycleend);
const animmove_s aldwin3_move_c_action15 = Move(aldwin3_frames_action15, ai_c_cycleend);
const animmove_s aldwin3_move_c_action16 = Move(aldwin3_frames_action16, ai_c_cycleend);
const animmove_s aldwin3_move_c_action17 = Move(aldwin3_frames_action17, ai_c_cycleend);
const animmove_s aldwin3_move_c_action18 = Move(aldwin3_frames_action18, ai_c_cycleend);
const animmove_s aldwin3_move_c_action19 = Move(aldwin3_frames_action19, ai_c_cycleend);
const animmove_s aldwin3_move_c_action20 = Move(aldwin3_frames_action20, ai_c_cycleend);
const animmove_s aldwin3_move_c_idle1 = Move(aldwin3_frames_idle1, ai_c_cycleend);
const animmove_s aldwin3_move_c_idle2 = Move(aldwin3_frames_idle2, ai_c_cycleend);
const animmove_s aldwin3_move_c_idle3 = Move(aldwin3_frames_idle3, ai_c_cycleend);
const animmove_s aldwin3_move_c_walkstart = Move(aldwin3_frames_walkstart, ai_c_cycleend);
const animmove_s aldwin3_move_c_walk1 = Move(aldwin3_frames_walk1, ai_c_cycleend);
const animmove_s aldwin3_move_c_walk2 = Move(aldwin3_frames_walk2, ai_c_cycleend);
const animmove_s aldwin3_move_c_walk3 = Move(aldwin3_frames_walk3, ai_c_cycleend);
const animmove_s aldwin3_move_c_walkstop1 = Move(aldwin3_frames_walkstop1, ai_c_cycleend);
const animmove_s aldwin3_move_c_walkstop2 = Move(aldwin3_frames_walkstop2, ai_c_cycleend);
const animmove_s aldwin3_move_c_pivotleftgo = Move(aldwin3_frames_pivotleftgo, ai_c_cycleend);
const animmove_s aldwin3_move_c_pivotleft = Move(aldwin3_frames_pivotleft, ai_c_cycleend);
const animmove_s aldwin3_move_c_pivotleftstop = Move(aldwin3_frames_pivotleftstop, ai_c_cycleend);
const animmove_s aldwin3_move_c_pivotrightgo = Move(aldwin3_frames_pivotrightgo, ai_c_cycleend);
const animmove_s aldwin3_move_c_pivotright = Move(aldwin3_frames_pivotright, ai_c_cycleend);
const animmove_s aldwin3_move_c_pivotrightstop = Move(aldwin3_frames_pivotrightstop, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    ANIM_ACTION1,
    ANIM_ACTION2,
    ANIM_ACTION3,
    ANIM_ACTION4,
    ANIM_ACTION5,
    ANIM_ACTION6,
    ANIM_ACTION7,
    ANIM_ACTION8,
    ANIM_ACTION9,
    ANIM_ACTION10,
    ANIM_ACTION11,
    ANIM_ACTION12,
    ANIM_ACTION13,
    ANIM_ACTION14,
    ANIM_ACTION15,
    ANIM_ACTION16,
    ANIM_ACTION17,
    ANIM_ACTION18,
    ANIM_ACTION19,
    ANIM_ACTION20,
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_IDLE3,
    ANIM_WALKSTART,
    ANIM_WALK1,
    ANIM_WALK2,
    ANIM_WALK3,
    ANIM_WALKSTOP1,
    ANIM_WALKSTOP2,
    ANIM_PIVOTLEFTGO,
    ANIM_PIVOTLEFT,
    ANIM_PIVOTLEFTSTOP,
    ANIM_PIVOTRIGHTGO,
    ANIM_PIVOTRIGHT,
    ANIM_PIVOTRIGHTSTOP,
    // Comes to 35, the number of rows in aldwin3_moves. An id inserted in the middle without its
    // row at the same place would make every later message play its neighbour's move.
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName aldwin3_moves[NUM_ANIMS] = {
    {"aldwin3_move_c_action1", &aldwin3_move_c_action1},
    {"aldwin3_move_c_action2", &aldwin3_move_c_action2},
    {"aldwin3_move_c_action3", &aldwin3_move_c_action3},
    {"aldwin3_move_c_action4", &aldwin3_move_c_action4},
    {"aldwin3_move_c_action5", &aldwin3_move_c_action5},
    {"aldwin3_move_c_action6", &aldwin3_move_c_action6},
    {"aldwin3_move_c_action7", &aldwin3_move_c_action7},
    {"aldwin3_move_c_action8", &aldwin3_move_c_action8},
    {"aldwin3_move_c_action9", &aldwin3_move_c_action9},
    {"aldwin3_move_c_action10", &aldwin3_move_c_action10},
    {"aldwin3_move_c_action11", &aldwin3_move_c_action11},
    {"aldwin3_move_c_action12", &aldwin3_move_c_action12},
    {"aldwin3_move_c_action13", &aldwin3_move_c_action13},
    {"aldwin3_move_c_action14", &aldwin3_move_c_action14},
    {"aldwin3_move_c_action15", &aldwin3_move_c_action15},
    {"aldwin3_move_c_action16", &aldwin3_move_c_action16},
    {"aldwin3_move_c_action17", &aldwin3_move_c_action17},
    {"aldwin3_move_c_action18", &aldwin3_move_c_action18},
    {"aldwin3_move_c_action19", &aldwin3_move_c_action19},
    {"aldwin3_move_c_action20", &aldwin3_move_c_action20},
    {"aldwin3_move_c_idle1", &aldwin3_move_c_idle1},
    {"aldwin3_move_c_idle2", &aldwin3_move_c_idle2},
    {"aldwin3_move_c_idle3", &aldwin3_move_c_idle3},
    {"aldwin3_move_c_walkstart", &aldwin3_move_c_walkstart},
    {"aldwin3_move_c_walk1", &aldwin3_move_c_walk1},
    {"aldwin3_move_c_walk2", &aldwin3_move_c_walk2},
    {"aldwin3_move_c_walk3", &aldwin3_move_c_walk3},
    {"aldwin3_move_c_walkstop1", &aldwin3_move_c_walkstop1},
    {"aldwin3_move_c_walkstop2", &aldwin3_move_c_walkstop2},
    {"aldwin3_move_c_pivotleftgo", &aldwin3_move_c_pivotleftgo},
    {"aldwin3_move_c_pivotleft", &aldwin3_move_c_pivotleft},
    {"aldwin3_move_c_pivotleftstop", &aldwin3_move_c_pivotleftstop},
    {"aldwin3_move_c_pivotrightgo", &aldwin3_move_c_pivotrightgo},
    {"aldwin3_move_c_pivotright", &aldwin3_move_c_pivotright},
    {"aldwin3_move_c_pivotrightstop", &aldwin3_move_c_pivotrightstop},
};
// Ties the move table to the model its frame numbers belong to, which runs at least to frame 455,
// the last one idle2 and idle3 use.
const classfiles_s aldwin3_files("models/player/highpriestess_scene/tris.fm", aldwin3_moves);

// All 35 moves have one row each. The three walks and the two turning pivots take C_FLAG_DISTANCE,
// the others C_FLAG_REPEAT, and all three idles add C_FLAG_NO_IDLE.
const c_msg_s aldwin3_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},
    {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},
    {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},
    {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT},
    {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_ACTION9, ANIM_ACTION9, C_FLAG_REPEAT},
    {SCENE_ACTION10, ANIM_ACTION10, C_FLAG_REPEAT},
    {SCENE_ACTION11, ANIM_ACTION11, C_FLAG_REPEAT},
    {SCENE_ACTION12, ANIM_ACTION12, C_FLAG_REPEAT},
    {SCENE_ACTION13, ANIM_ACTION13, C_FLAG_REPEAT},
    {SCENE_ACTION14, ANIM_ACTION14, C_FLAG_REPEAT},
    {SCENE_ACTION15, ANIM_ACTION15, C_FLAG_REPEAT},
    {SCENE_ACTION16, ANIM_ACTION16, C_FLAG_REPEAT},
    {SCENE_ACTION17, ANIM_ACTION17, C_FLAG_REPEAT},
    {SCENE_ACTION18, ANIM_ACTION18, C_FLAG_REPEAT},
    {SCENE_ACTION19, ANIM_ACTION19, C_FLAG_REPEAT},
    {SCENE_ACTION20, ANIM_ACTION20, C_FLAG_REPEAT},
    {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_PIVOT_LEFT_GO, ANIM_PIVOTLEFTGO, C_FLAG_REPEAT},
    {SCENE_PIVOT_LEFT, ANIM_PIVOTLEFT, C_FLAG_DISTANCE},
    {SCENE_PIVOT_LEFT_STOP, ANIM_PIVOTLEFTSTOP, C_FLAG_REPEAT},
    {SCENE_PIVOT_RIGHT_GO, ANIM_PIVOTRIGHTGO, C_FLAG_REPEAT},
    {SCENE_PIVOT_RIGHT, ANIM_PIVOTRIGHT, C_FLAG_DISTANCE},
    {SCENE_PIVOT_RIGHT_STOP, ANIM_PIVOTRIGHTSTOP, C_FLAG_REPEAT},
    {SCENE_WALK_START, ANIM_WALKSTART, C_FLAG_REPEAT},
    {SCENE_WALK1, ANIM_WALK1, C_FLAG_DISTANCE},
    {SCENE_WALK2, ANIM_WALK2, C_FLAG_DISTANCE},
    {SCENE_WALK3, ANIM_WALK3, C_FLAG_DISTANCE},
    {SCENE_WALK_STOP1, ANIM_WALKSTOP1, C_FLAG_REPEAT},
    {SCENE_WALK_STOP2, ANIM_WALKSTOP2, C_FLAG_REPEAT},
};

// Shares the start value C_ALDWIN and the box with the other Aldwin records; the class id,
// receiver name, model and moves are its own. The class id must stay distinct, because per-class
// data such as classStatics is indexed by it.
const c_class_s aldwin3_class = {
    .classname = "character_aldwin3",
    .class_id = CID_ALDWIN3,
    .start = C_ALDWIN,
    .mins = {-16, -16, -34},
    .maxs = {16, 16, 25},
    .scale = 0,
    .receiver = "aldwin3_c_anims",
    .files = &aldwin3_files,
    .msgs = aldwin3_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

// Stands outside the unnamed namespace because the class table refers to it from another file,
// while the record it passes on stays private here.
void Aldwin3StaticsInit() { C_InitClass(aldwin3_class); }

// Names the four functions the frame tables call. A new frame callback in this file belongs in
// this list as well as in its table.
G_CALLBACKS(c_aldwin3, G_CALLBACK(aldwin3_teleportsmalleffect), G_CALLBACK(aldwin3_teleporteffect),
            G_CALLBACK(aldwin3_invisible), G_CALLBACK(aldwin3_visible));
