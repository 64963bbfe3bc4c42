// The scene-character classes as constant data: spawn settings, moves as
// frame lists and the scene messages each class answers, with the few frame
// functions of their own. The moves are built from the lists once, before
// any level or saved game needs them, and registered by name.
#include "game/monster/m_character.h"
#include "qcommon/fx_ids.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

namespace {

// clang-format off
const c_move_s aldwin_moves[] = {
    {"action1", 4, "61-64"},
    {"action2", 22, "65-86"},
    {"action3", 10, "31-40"},
    {"action4", 40, "143-182"},
    {"idle1", 23, "0-22"},
    {"idle2", 20, "41-60"},
    {"strafeleft", 5, "87-91"},
    {"straferight", 5, "92-96"},
    {"walkstart", 2, "113-114; 4 each"},
    {"walk1", 8, "23-30; 10, 16, 15, 16, 17, 16, 15, 16"},
    {"walk2", 16, "97-112; 4 each"},
    {"walkstop1", 2, "23-24; 2 each"},
    {"walkstop2", 2, "27-28; 2 each"},
    {"pivotleftgo", 2, "115-116"},
    {"pivotleft", 2, "117-118"},
    {"pivotleftstop", 1, "118"},
    {"pivotrightgo", 2, "118-117 backwards"},
    {"pivotright", 2, "116-115 backwards"},
    {"pivotrightstop", 1, "115; no move function"},
};
// The second number in each row is the 0-based place of a move in the move table above: message 83
// gives 13, which is pivotleftgo when counted from action1 as 0. Adding or removing a move in the
// middle shifts the later ones, so the rows here, the fallback move in c_classes and the move
// numbers in c_framefns must be changed with it. The third number goes into c_flags when c_anims
// answers the message.
const c_msg_s aldwin_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {73, 4, 0xA}, {74, 5, 0x2}, {83, 13, 0x2}, {84, 14, 0x1},
    {85, 15, 0x2}, {86, 16, 0x2}, {87, 17, 0x1}, {88, 18, 0x2}, {99, 8, 0x2}, {100, 9, 0x1}, {101, 10, 0x1},
};
// The steps of action1 are counted as 19 + 16 + 71 = 106, which matches frames 55 to 160. Only the
// middle 16 frames travel, 4 units each, 64 in all, and c_anims sets c_dist to the same 64 for
// this move. Change one and the other must follow.
const c_move_s aldwin2_moves[] = {
    {"action1", 106, "55-160; 0 x19, 4 x16, 0 x71"},
    {"idle1", 23, "0-22"},
    {"idle2", 2, "55 held"},
    {"idle3", 2, "160 held"},
    {"walkstart", 2, "41-42; 4 each"},
    {"walk1", 8, "43-50; 10, 16, 15, 16, 17, 16, 15, 16"},
    {"walk2", 16, "23-38; 4 each"},
    {"walkstop1", 2, "43-44; 2 each"},
    {"walkstop2", 2, "47-48; 2 each"},
    {"pivotleftgo", 2, "51-52"},
    {"pivotleft", 2, "53-54"},
    {"pivotleftstop", 1, "54"},
    {"pivotrightgo", 2, "54-53 backwards"},
    {"pivotright", 2, "52-51 backwards"},
    {"pivotrightstop", 1, "51; no move function"},
};
const c_msg_s aldwin2_msgs[] = {
    {44, 0, 0x2}, {73, 1, 0xA}, {74, 2, 0xA}, {75, 3, 0xA}, {83, 9, 0x2}, {84, 10, 0x1}, {85, 11, 0x2}, {86, 12, 0x2},
    {87, 13, 0x1}, {88, 14, 0x2}, {99, 4, 0x2}, {100, 5, 0x1}, {101, 6, 0x1}, {104, 7, 0x2}, {105, 8, 0x2},
};
// The repeat form must still add up to the stated count. For action3 that is 7 + 20 + 5 x (4 + 17)
// + 4 + 15 = 151. Frame 26 ends one range and starts the next, so it is shown twice running in
// each pass.
const c_move_s aldwin3_moves[] = {
    {"action1", 30, "149-167, 43-53"},
    {"action2", 35, "54-88"},
    {"action3", 151, "90-96, 23-42, 5 x (23-26, 26-42), 23-26, 26-40"},
    {"action4", 216, "3 x 97-108, 97-103, 23-42, 148-144 backwards, 6 x 149-172, 149-152"},
    {"action5", 196, "149-172, 149-172, 149-172, 149-172, 149-172, 149-172, 149-171, 237-265"},
    {"action6", 12, "265-273, 197-199"},
    {"action7", 11, "149-159"},
    {"action8", 65, "173-196, 173-196, 173-189"},
    {"action9", 102, "149-168, 149-168, 149-168, 149-168, 149-168, 149-150"},
    {"action10", 40, "173-196, 173-188"},
    {"action11", 179, "149-168, 149-168, 149-168, 149-168, 149-168, 149-168, 149-168, 149-168, 149-167"},
    {"action12", 53, "173-196, 173-196, 173-177"},
    {"action13", 58, "149-168, 149-168, 149-166"},
    {"action14", 13, "110-113, 115-118, 120-123, 125"},
    {"action15", 142, "197-216, 197-216, 197-216, 197-216, 197-216, 197-216, 197-216, 197-198"},
    {"action16", 149, "217-236, 217-236, 217-236, 217-234, 197-216, 197-216, 197-216, 197-207"},
    {"action17", 20, "353-372"},
    {"action18", 11, "373-383"},
    {"action19", 64, "289-352"},
    {"action20", 48, "384-431"},
    {"idle1", 23, "0-22"},
    {"idle2", 24, "432-455; 4 each"},
    {"idle3", 24, "432-455; 4 each"},
    {"walkstart", 2, "275-276; 4 each"},
    {"walk1", 8, "277-284; 10, 16, 15, 16, 17, 16, 15, 16"},
    {"walk2", 16, "127-142; 4 each"},
    {"walk3", 20, "127-142, 127-130; 4 each"},
    {"walkstop1", 2, "277-278; 2 each"},
    {"walkstop2", 2, "281-282; 2 each"},
    {"pivotleftgo", 2, "285-286"},
    {"pivotleft", 2, "287-288"},
    {"pivotleftstop", 1, "288"},
    {"pivotrightgo", 2, "288-287 backwards"},
    {"pivotright", 2, "286-285 backwards"},
    {"pivotrightstop", 1, "285; no move function"},
};
// Messages 59 and 102 lead to moves 15 and 26, action16 and walk3, which c_framefns names by
// number. The first ends with the model hidden and the second brings it back on its second frame.
const c_msg_s aldwin3_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {52, 8, 0x2}, {53, 9, 0x2}, {54, 10, 0x2}, {55, 11, 0x2}, {56, 12, 0x2}, {57, 13, 0x2}, {58, 14, 0x2}, {59, 15, 0x2},
    {60, 16, 0x2}, {61, 17, 0x2}, {62, 18, 0x2}, {63, 19, 0x2}, {73, 20, 0xA}, {74, 21, 0xA}, {75, 22, 0xA}, {83, 29, 0x2},
    {84, 30, 0x1}, {85, 31, 0x2}, {86, 32, 0x2}, {87, 33, 0x1}, {88, 34, 0x2}, {99, 23, 0x2}, {100, 24, 0x1}, {101, 25, 0x1},
    {102, 26, 0x1}, {104, 27, 0x2}, {105, 28, 0x2},
};
const c_move_s aldwin4_moves[] = {
    {"action1", 12, "130-141"},
    {"action2", 40, "166-205"},
    {"action3", 16, "55-70"},
    {"action4", 24, "142-165"},
    {"action5", 39, "71-109"},
    {"idle1", 23, "0-22"},
    {"idle2", 20, "110-129"},
    {"walkstart", 2, "41-42; 4 each"},
    {"walk1", 8, "43-50; 10, 16, 15, 16, 17, 16, 15, 16"},
    {"walk2", 16, "23-38; 4 each"},
    {"walkstop1", 2, "43-44; 2 each"},
    {"walkstop2", 2, "47-48; 2 each"},
    {"pivotleftgo", 2, "51-52"},
    {"pivotleft", 2, "53-54"},
    {"pivotleftstop", 1, "54"},
    {"pivotrightgo", 2, "54-53 backwards"},
    {"pivotright", 2, "52-51 backwards"},
    {"pivotrightstop", 1, "51; no move function"},
};
const c_msg_s aldwin4_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {73, 5, 0xA}, {74, 6, 0x2}, {83, 12, 0x2},
    {84, 13, 0x1}, {85, 14, 0x2}, {86, 15, 0x2}, {87, 16, 0x1}, {88, 17, 0x2}, {99, 7, 0x2}, {100, 8, 0x1}, {101, 9, 0x1},
    {104, 10, 0x2}, {105, 11, 0x2},
};
// action8 is action6 played backwards, and idle2 is a single frame, the first one of action2. A
// move of one frame is valid: it ends its cycle after that frame.
const c_move_s aldwin5_moves[] = {
    {"action1", 8, "165-172"},
    {"action2", 47, "118-164"},
    {"action3", 7, "111-117"},
    {"action4", 23, "43-65"},
    {"action5", 33, "66-98"},
    {"action6", 3, "197-199"},
    {"action7", 23, "200-222"},
    {"action8", 3, "199-197 backwards"},
    {"idle1", 23, "0-22"},
    {"idle2", 1, "118"},
    {"idle3", 24, "173-196; 4 each"},
    {"walkstart", 2, "41-42; 4 each"},
    {"walk1", 8, "99-106; 10, 16, 15, 16, 17, 16, 15, 16"},
    {"walk2", 16, "23-38; 4 each"},
    {"walkstop1", 2, "99-100; 2 each"},
    {"walkstop2", 2, "103-104; 2 each"},
    {"pivotleftgo", 2, "107-108"},
    {"pivotleft", 2, "109-110"},
    {"pivotleftstop", 1, "110"},
    {"pivotrightgo", 2, "110-109 backwards"},
    {"pivotright", 2, "108-107 backwards"},
    {"pivotrightstop", 1, "107; no move function"},
};
const c_msg_s aldwin5_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {73, 8, 0xA}, {74, 9, 0x2}, {75, 10, 0x2}, {83, 16, 0x2}, {84, 17, 0x1}, {85, 18, 0x2}, {86, 19, 0x2}, {87, 20, 0x1},
    {88, 21, 0x2}, {99, 11, 0x2}, {100, 12, 0x1}, {101, 13, 0x1}, {104, 14, 0x2}, {105, 15, 0x2},
};
// The moves marked "no move function" get a null move function on each frame. That differs from a
// list with no steps at all, such as idle4, which still gets ai_c_move but with a distance of 0.
const c_move_s aldwin6_moves[] = {
    {"action1", 11, "190-200"},
    {"action2", 20, "47-66"},
    {"action3", 12, "96-107"},
    {"action4", 29, "67-95"},
    {"action5", 11, "235-245"},
    {"action6", 47, "143-189"},
    {"action7", 16, "201-216"},
    {"action8", 35, "108-142"},
    {"action9", 18, "217-234"},
    {"action10", 15, "269-283; no move function"},
    {"action11", 12, "284-295; no move function"},
    {"idle1", 3, "190 held"},
    {"idle2", 26, "0-25"},
    {"idle3", 21, "26-46"},
    {"idle4", 1, "25"},
    {"idle5", 23, "246-268"},
};
const c_msg_s aldwin6_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {52, 8, 0x2}, {53, 9, 0x2}, {54, 10, 0x2}, {73, 11, 0xA}, {74, 12, 0x2}, {75, 13, 0x2}, {76, 14, 0x2}, {77, 15, 0x2},
};
const c_move_s aldwin7_moves[] = {
    {"action1", 40, "55-94"},
    {"action2", 16, "95-110"},
    {"action3", 14, "111-124"},
    {"idle1", 23, "0-22"},
    {"idle2", 12, "125-136"},
    {"idle3", 12, "137-148"},
    {"walkstart", 2, "41-42; 4 each"},
    {"walk1", 8, "43-50; 10, 16, 15, 16, 17, 16, 15, 16"},
    {"walk2", 16, "23-38; 4 each"},
    {"walkstop1", 2, "43-44; 2 each"},
    {"walkstop2", 2, "47-48; 2 each"},
    {"pivotleftgo", 2, "51-52"},
    {"pivotleft", 2, "53-54"},
    {"pivotleftstop", 1, "54"},
    {"pivotrightgo", 2, "54-53 backwards"},
    {"pivotright", 2, "52-51 backwards"},
    {"pivotrightstop", 1, "51; no move function"},
};
const c_msg_s aldwin7_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {73, 3, 0xA}, {74, 4, 0xA}, {75, 5, 0xA}, {83, 11, 0x2}, {84, 12, 0x1},
    {85, 13, 0x2}, {86, 14, 0x2}, {87, 15, 0x1}, {88, 16, 0x2}, {99, 6, 0x2}, {100, 7, 0x1}, {101, 8, 0x1}, {104, 9, 0x2},
    {105, 10, 0x2},
};
// action11 and action12 are the two halves of action7: 47-55 and 56-64 are 9 frames each and make
// up its 18. A change to the frames of one needs the same change in the others.
const c_move_s aldwin8_moves[] = {
    {"action1", 8, "110-117"},
    {"action2", 13, "130-142"},
    {"action3", 12, "118-129"},
    {"action4", 6, "96-101"},
    {"action5", 8, "185-178 backwards"},
    {"action6", 24, "23-46"},
    {"action7", 18, "47-64"},
    {"action8", 11, "85-95"},
    {"action9", 31, "147-177"},
    {"action10", 10, "186-195"},
    {"action11", 9, "47-55"},
    {"action12", 9, "56-64"},
    {"action13", 21, "196-216"},
    {"action14", 21, "217-237"},
    {"action15", 58, "238-295"},
    {"action16", 77, "296-372"},
    {"action17", 51, "373-423"},
    {"action18", 5, "440-444"},
    {"action19", 21, "445-465"},
    {"action20", 19, "466-484"},
    {"idle1", 23, "0-22"},
    {"idle2", 2, "484 held"},
    {"walkstart", 2, "83-84; 4 each"},
    {"walk1", 8, "102-109; 10, 16, 15, 16, 17, 16, 15, 16"},
    {"walk2", 16, "65-80; 4 each"},
    {"walk3", 16, "424-439; 4 each"},
    {"walkstop1", 2, "102-103; 2 each"},
    {"walkstop2", 2, "106-107; 2 each"},
    {"pivotleftgo", 2, "143-144"},
    {"pivotleft", 2, "145-146"},
    {"pivotleftstop", 1, "146"},
    {"pivotrightgo", 2, "146-145 backwards"},
    {"pivotright", 2, "144-143 backwards"},
    {"pivotrightstop", 1, "143; no move function"},
};
const c_msg_s aldwin8_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {52, 8, 0x2}, {53, 9, 0x2}, {54, 10, 0x2}, {55, 11, 0x2}, {56, 12, 0x2}, {57, 13, 0x2}, {58, 14, 0x2}, {59, 15, 0x2},
    {60, 16, 0x2}, {61, 17, 0x2}, {62, 18, 0x2}, {63, 19, 0x2}, {73, 20, 0xA}, {74, 21, 0x2}, {83, 28, 0x2}, {84, 29, 0x1},
    {85, 30, 0x2}, {86, 31, 0x2}, {87, 32, 0x1}, {88, 33, 0x2}, {99, 22, 0x2}, {100, 23, 0x1}, {101, 24, 0x1}, {102, 25, 0x1},
    {104, 26, 0x2}, {105, 27, 0x2},
};
// walk2 runs the frames of walk1 in reverse with a step of -4, so the number reader must accept a
// leading minus sign in the steps. Over its 16 frames the distances sum to -64.
const c_move_s aldwin9_moves[] = {
    {"action1", 26, "121-146"},
    {"action2", 19, "210-228"},
    {"action3", 63, "147-209"},
    {"action4", 77, "26-102"},
    {"action5", 13, "103-115"},
    {"action6", 5, "116-120"},
    {"action7", 12, "229-240"},
    {"action8", 3, "241-243"},
    {"action9", 23, "244-266"},
    {"action10", 3, "243-241 backwards"},
    {"action11", 15, "307-321; 4 each"},
    {"idle1", 23, "284-306"},
    {"idle2", 26, "0-25"},
    {"idle3", 2, "283 held"},
    {"walk1", 16, "267-282; 4 each"},
    {"walk2", 16, "282-267 backwards; -4 each"},
};
const c_msg_s aldwin9_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {52, 8, 0x2}, {53, 9, 0x2}, {54, 10, 0x1}, {73, 11, 0xA}, {74, 12, 0x2}, {75, 13, 0x2}, {100, 14, 0x1}, {101, 15, 0x1},
};
// action6 and action7 are action4 and action5 in reverse, and action12 is the last frame of
// action10 alone.
const c_move_s vodivo_moves[] = {
    {"action1", 4, "277-280"},
    {"action2", 110, "281-390"},
    {"action3", 52, "402-453"},
    {"action4", 8, "89-96"},
    {"action5", 74, "183-256"},
    {"action6", 8, "96-89 backwards"},
    {"action7", 74, "256-183 backwards"},
    {"action8", 71, "0-70"},
    {"action9", 33, "97-129"},
    {"action10", 33, "150-182"},
    {"action11", 8, "81-88"},
    {"action12", 1, "182"},
    {"death1", 20, "257-276"},
    {"idle1", 10, "71-80"},
    {"idle2", 11, "391-401"},
    {"idle3", 20, "130-149"},
};
// Message 68 does more than start death1: c_anims also changes health, solidity and movement type
// for this class when that id arrives.
const c_msg_s vodivo_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {52, 8, 0x2}, {53, 9, 0x2}, {54, 10, 0x2}, {55, 11, 0x2}, {68, 12, 0x4}, {73, 13, 0xA}, {74, 14, 0x2}, {75, 15, 0x2},
};
// death1 and death2 show the same 15 frames but must stay two moves, as c_framefns hangs different
// functions on moves 2 and 3. Merging them would give both deaths the same effects.
const c_move_s Elflord_moves[] = {
    {"action1", 220, "15-234"},
    {"action2", 206, "235-440"},
    {"death1", 15, "0-14"},
    {"death2", 15, "0-14"},
    {"idle1", 24, "441-464"},
    {"idle2", 20, "465-484"},
};
const c_msg_s Elflord_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {68, 2, 0x2}, {69, 3, 0x2}, {73, 4, 0xA}, {74, 5, 0xA},
};
// idle1, idle2 and idle4 rest on the first frames of action1, action2 and action3 (0, 300 and
// 401), while idle3 rests on frame 466, inside action3.
const c_move_s riruravave_moves[] = {
    {"action1", 300, "0-299"},
    {"action2", 101, "300-400"},
    {"action3", 82, "401-482"},
    {"idle1", 3, "0 held"},
    {"idle2", 1, "300"},
    {"idle3", 1, "466"},
    {"idle4", 1, "401"},
};
const c_msg_s riruravave_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {73, 3, 0xA}, {74, 4, 0x2}, {75, 5, 0x2}, {76, 6, 0x2},
};
// "20 x 254" repeats one frame a fixed number of times, whereas "held" fills whatever is left of
// the move. For action16 the count is 40 + 38 + 71 + 20 = 169. In walk1 the steps are 1 + 4 + 2 +
// 1 = 8 entries, given twice for 16 frames.
const c_move_s priestess_moves[] = {
    {"action1", 30, "382-411"},
    {"action2", 35, "327-361"},
    {"action3", 151, "382-461, 382-452"},
    {"action4", 216, "327-366, 327-329, 382-461, 382-461, 382-394"},
    {"action5", 196, "367-381, 667-706, 667-706, 667, 255-326, 667-694"},
    {"action6", 11, "667-673, 673-676"},
    {"action7", 11, "14-24"},
    {"action8", 65, "25-89"},
    {"action9", 102, "90-183, 327-334"},
    {"action10", 40, "327-366"},
    {"action11", 179, "462-632, 327-334"},
    {"action12", 53, "327-366, 327-339"},
    {"action13", 58, "382-439"},
    {"action14", 13, "327-339"},
    {"action15", 142, "707-786, 707-768"},
    {"action16", 169, "667-706, 667-704, 184-254, 20 x 254"},
    {"backpedal1", 12, "2-13; -8 each"},
    {"idle1", 18, "787-804"},
    {"idle2", 1, "648"},
    {"walk1", 16, "829-844; 6, 8 x4, 6 x2, 4, 6, 8 x4, 6 x2, 4"},
};
const c_msg_s priestess_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {52, 8, 0x2}, {53, 9, 0x2}, {54, 10, 0x2}, {55, 11, 0x2}, {56, 12, 0x2}, {57, 13, 0x2}, {58, 14, 0x2}, {59, 15, 0x2},
    {67, 16, 0x2}, {73, 17, 0xA}, {74, 18, 0x2}, {100, 19, 0x1},
};
// The long step lists alternate 1 and 2 and need one entry for each frame, so a change in a frame
// range needs the same change in the list. For action1 the 27 entries are 14 ones and 13 twos, 40
// units in all. action7 has no list and so travels 0.
const c_move_s priestess2_moves[] = {
    {"action1", 27, "0-26; 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1"},
    {"action2", 11, "27-37; 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1"},
    {"action3", 99, "38-136; 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1"},
    {"action4", 64, "137-200; 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2"},
    {"action5", 99, "201-299; 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1"},
    {"action6", 48, "300-347; 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2"},
    {"action7", 122, "348-469"},
    {"idle1", 3, "0 held"},
};
const c_msg_s priestess2_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {73, 7, 0xA},
};
// The held idles rest on frames where other moves begin or end: 128 is the last of idle1, 820 the
// last of action12, and 821 and 829 the first and last of action13.
const c_move_s zerorad1_moves[] = {
    {"action1", 21, "0-20"},
    {"action2", 20, "21-40"},
    {"action3", 16, "41-56"},
    {"action4", 11, "57-67"},
    {"action5", 37, "68-104"},
    {"action6", 136, "154-289"},
    {"action7", 68, "290-357"},
    {"action8", 81, "358-438"},
    {"action9", 117, "439-555"},
    {"action10", 143, "556-698"},
    {"action11", 100, "699-798"},
    {"action12", 22, "799-820"},
    {"action13", 9, "821-829"},
    {"idle1", 24, "105-128"},
    {"idle2", 2, "128 held"},
    {"idle3", 2, "821 held"},
    {"idle4", 2, "829 held"},
    {"idle5", 2, "820 held"},
    {"walkstart", 6, "136-141"},
    {"walk1", 12, "142-153; 2 each"},
    {"walkstop1", 5, "131-135"},
};
const c_msg_s zerorad1_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {52, 8, 0x2}, {53, 9, 0x2}, {54, 10, 0x2}, {55, 11, 0x2}, {56, 12, 0x2}, {73, 15, 0xA}, {74, 14, 0x2}, {75, 15, 0xA},
    {76, 16, 0x2}, {77, 17, 0x2}, {99, 18, 0x2}, {100, 19, 0x2}, {104, 20, 0x2},
};
// action2 shows the first 120 frames of action1, and idle1 holds the frame on which both begin.
const c_move_s zerorad2_moves[] = {
    {"action1", 130, "0-129"},
    {"action2", 120, "0-119"},
    {"idle1", 6, "0 held"},
};
const c_msg_s zerorad2_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {73, 2, 0xA},
};
const c_move_s scout_moves[] = {
    {"action1", 39, "265-303"},
    {"action2", 60, "130-189"},
    {"action3", 86, "304-389"},
    {"action4", 44, "390-433"},
    {"action5", 26, "31-56"},
    {"action6", 34, "231-264"},
    {"action7", 70, "434-503"},
    {"action8", 62, "504-565"},
    {"action9", 25, "566-590"},
    {"action10", 19, "57-75"},
    {"death1", 54, "76-129"},
    {"idle1", 31, "0-30"},
    {"idle2", 16, "190-205"},
    {"idle3", 25, "206-230"},
};
const c_msg_s scout_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x2}, {50, 6, 0x2}, {51, 7, 0x2},
    {52, 8, 0x2}, {53, 9, 0x2}, {68, 10, 0x4}, {73, 11, 0xA}, {74, 12, 0x2}, {75, 13, 0x2},
};
const c_move_s tome_moves[] = {
    {"idle1", 31, "0-30"},
    {"idle2", 1, "0"},
};
const c_msg_s tome_msgs[] = {
    {73, 0, 0xA}, {74, 1, 0x2},
};
const c_move_s victimSsithra_moves[] = {
    {"action1", 20, "0-19"},
    {"action2", 23, "54-76"},
    {"action3", 33, "20-52"},
    {"action4", 142, "77-218"},
    {"action5", 110, "219-328"},
    {"action6", 129, "329-457"},
};
// This class has no idle move, so message 73, which leads to idle1 in most tables here, plays
// action1 as message 44 does but with other flags.
const c_msg_s victimSsithra_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x4}, {73, 0, 0xA},
};

// Each row ties a map classname to its class number, start routine, box, model, scale, sound,
// names, tables and fallback. The number after the two tables is the fallback move, again a
// 0-based place in the move table; it is idle1 except in the last row, which has no idle and falls
// back to action1. A scale of 0 means that SP_character leaves the scale alone. SP_character
// copies the box and the scale only for C_CHARACTER rows.
const c_class_s c_classes[] = {
    {"character_aldwin1", 28, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/victim_scene/tris.fm", 0, nullptr, "aldwin_c_anims", "aldwin", aldwin_moves, aldwin_msgs, 4, 0x1, false},
    {"character_aldwin2", 47, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/watcher_scene/tris.fm", 0, nullptr, "aldwin2_c_anims", "aldwin2", aldwin2_moves, aldwin2_msgs, 1, 0x1, false},
    {"character_aldwin3", 48, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/highpriestess_scene/tris.fm", 0, nullptr, "aldwin3_c_anims", "aldwin3", aldwin3_moves, aldwin3_msgs, 20, 0x1, false},
    {"character_aldwin4", 49, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/scout_scene/tris.fm", 0, nullptr, "aldwin4_c_anims", "aldwin4", aldwin4_moves, aldwin4_msgs, 5, 0x1, false},
    {"character_aldwin5", 50, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/vodivo_scene/tris.fm", 0, nullptr, "aldwin5_c_anims", "aldwin5", aldwin5_moves, aldwin5_msgs, 8, 0x1, false},
    {"character_aldwin6", 51, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/sewer_scene/tris.fm", 0, nullptr, "aldwin6_c_anims", "aldwin6", aldwin6_moves, aldwin6_msgs, 11, 0x1, false},
    {"character_aldwin7", 52, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/riruravave_scene/tris.fm", 0, nullptr, "aldwin7_c_anims", "aldwin7", aldwin7_moves, aldwin7_msgs, 3, 0x1, false},
    {"character_aldwin8", 53, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/zerorad_scene/tris.fm", 0, nullptr, "aldwin8_c_anims", "aldwin8", aldwin8_moves, aldwin8_msgs, 20, 0x1, false},
    {"character_aldwin9", 54, C_ALDWIN, {-16, -16, -34}, {16, 16, 25}, "models/player/t'chekrikscene/tris.fm", 0, nullptr, "aldwin9_c_anims", "aldwin9", aldwin9_moves, aldwin9_msgs, 11, 0x1, false},
    {"character_vodivo", 37, C_CHARACTER, {-16, -16, -32}, {16, 16, 32}, "models/monsters/plaguelf/vodivo/tris.fm", 0, "monsters/plagueElf/pain1.wav", "Vodivo_c_anims", "vodivo", vodivo_moves, vodivo_msgs, 13, 0x1, true},
    {"character_elflord", 40, C_CHARACTER, {-24, -24, -78}, {24, 24, 16}, "models/monsters/elflord/cinematic/tris.fm", 0, nullptr, "Elflord_c_anims", "Elflord", Elflord_moves, Elflord_msgs, 4, 0x1, true},
    {"character_riruravave", 46, C_CHARACTER, {-24, -24, -46}, {24, 24, 46}, "models/monsters/riruravave/cinematic/tris.fm", 0, nullptr, "riruravave_c_anims", "riruravave", riruravave_moves, riruravave_msgs, 3, 0x1, false},
    {"character_highpriestess", 43, C_CHARACTER, {-16, -16, -32}, {16, 16, 32}, "models/monsters/highpriestess/cinematic/tris.fm", 0, nullptr, "priestess_c_anims", "priestess", priestess_moves, priestess_msgs, 17, 0x1, false},
    {"character_highpriestess2", 44, C_CHARACTER, {-16, -16, -38}, {16, 16, 38}, "models/monsters/highpriestess/pod_scene/tris.fm", 0, nullptr, "priestess2_c_anims", "priestess2", priestess2_moves, priestess2_msgs, 7, 0x1, false},
    {"character_zerorad1", 41, C_CHARACTER, {-10, -10, -20}, {10, 10, 20}, "models/monsters/zerorad/standing/tris.fm", 1.2, nullptr, "zerorad1_c_anims", "zerorad1", zerorad1_moves, zerorad1_msgs, 13, 0x1, false},
    {"character_zerorad2", 42, C_CHARACTER, {-17, -25, 0}, {22, 12, 16}, "models/monsters/zerorad/laying/tris.fm", 1.0, nullptr, "zerorad2_c_anims", "zerorad2", zerorad2_moves, zerorad2_msgs, 2, 0x2, false},
    {"character_ssithra_scout", 36, C_CHARACTER, {-26, -16, -13}, {26, 16, 13}, "models/monsters/ssithra/scout_scene/tris.fm", 0, "monsters/plagueElf/pain1.wav", "scout_c_anims", "scout", scout_moves, scout_msgs, 11, 0x1, true},
    {"character_tome", 45, C_CHARACTER, {-4, -8, -12}, {4, 8, 12}, "models/spells/book/tris.fm", 0, nullptr, "tome_c_anims", "tome", tome_moves, tome_msgs, 0, 0x1, false},
    {"character_ssithra_victim", 35, C_CHARACTER, {-40, -16, -2}, {40, 16, 2}, "models/monsters/Ssithra/cinematics/tris.fm", 0, "monsters/plagueElf/pain1.wav", "victimSsithra_c_anims", "victimSsithra", victimSsithra_moves, victimSsithra_msgs, 0, 0x2, true},
};
// clang-format on

// ---------------------------------------------------------------------------
// Reading a frame list

struct ListReader {
    // The reader only views the text and keeps a position, at, that never passes its end. The
    // reason for a failure is left in why, which stays empty when a caller has to supply a general
    // message.
    std::string_view s;
    size_t           at = 0;
    std::string      why;

    // Commas count as blanks, so they separate items for the reader of the table but carry no
    // meaning for the parser.
    void Skip()
    {
        while (at < s.size() && (s[at] == ' ' || s[at] == ','))
            at++;
    }
    // Matches a prefix and does not ask for a blank after it; that is how "x19" reads as the word
    // "x" followed by the number 19. On failure only leading blanks have been passed.
    bool Word(std::string_view w)
    {
        Skip();
        if (s.substr(at, w.size()) != w)
            return false;
        at += w.size();
        return true;
    }
    // Reads an optional minus sign and digits. If there are no digits, or only the sign, the
    // position goes back to the start of the number and n keeps its old value, so a caller can
    // preset a default.
    bool Number(int &n)
    {
        Skip();
        size_t start = at;
        if (at < s.size() && s[at] == '-')
            at++;
        while (at < s.size() && isdigit(static_cast<unsigned char>(s[at])))
            at++;
        if (at == start || (at == start + 1 && s[start] == '-')) {
            at = start;
            return false;
        }
        n = atoi(std::string(s.substr(start, at - start)).c_str());
        return true;
    }
    bool Peek(char c)
    {
        Skip();
        return at < s.size() && s[at] == c;
    }
    bool Done()
    {
        Skip();
        return at >= s.size();
    }
};

// items: item ("," item)*; item: [n "x"] ("(" items ")" | a "-" b ["backwards"] | a ["held"])
bool ReadItems(ListReader &r, std::vector<int> &out, int total, bool inner)
{
    // Stops at a closing bracket without taking it. Inside a group the caller then consumes it; at
    // the top level the bracket is left over and C_ParseMove reports it through its Done test.
    while (!r.Done() && !r.Peek(')')) {
        int    n = 0, repeat = 1;
        // A number at the start may be a repeat count or the first frame of a range, and only an
        // "x" after it tells which. For "61-64" the 61 is read, no "x" follows, and the position
        // returns to mark so that the 61 is read again as a frame.
        size_t mark = r.at;
        if (r.Number(n) && r.Word("x"))
            repeat = n;
        else
            r.at = mark;
        std::vector<int> one;
        if (r.Peek('(')) {
            r.at++;
            // The result is false on either side of the &&. The test on why keeps a more exact
            // message from the inner call, and the bracket message is set only when there is none.
            if (!ReadItems(r, one, total, true) || !r.Peek(')'))
                return r.why.empty() && (r.why = "a group without its closing bracket", false);
            r.at++;
        } else {
            int a, b;
            if (!r.Number(a))
                return r.why = "a frame number is missing", false;
            // The dash is taken as the sign of the second number: "61-64" reads as 61 and then
            // -64, which is negated to 64. The dash has to follow the first number directly, since
            // no blanks are skipped before this test.
            if (r.at < r.s.size() && r.s[r.at] == '-' && r.Number(b)) {
                b = -b;
                // The direction comes from comparing the two numbers alone; "backwards" is read
                // past as a note for people. So 118-117 gives 118, 117 with a step of -1.
                int step = b >= a ? 1 : -1;
                r.Word("backwards");
                for (int f = a;; f += step) {
                    one.push_back(f);
                    // The end test comes after the push, so both ends are included and a range
                    // with equal ends gives one frame.
                    if (f == b)
                        break;
                }
            } else if (r.Word("held")) {
                // Filling needs the length of the whole move so far. In a group, out holds only
                // the frames of that group, so the remainder could not be worked out.
                if (inner)
                    return r.why = "a held frame inside a group", false;
                // The frame fills what the move still lacks: "55 held" in a move of 2 frames gives
                // 55, 55. If the list is already full or too long, nothing is added and the count
                // check in C_ParseMove decides.
                int left = total - static_cast<int>(out.size());
                one.assign(left > 0 ? left : 0, a);
            } else {
                one.push_back(a);
            }
        }
        for (int k = 0; k < repeat; k++)
            out.insert(out.end(), one.begin(), one.end());
    }
    return true;
}

}  // namespace

// Turns one table row into frames. The text before the semicolon gives frame numbers, and the text
// after it gives either distances or the words "no move function". Each part must yield exactly
// the stated number of frames, which catches a mistyped range. On false, why is set and out must
// not be used, as it may already be partly filled.
bool C_ParseMove(const c_move_s &m, std::vector<c_frame_s> &out, std::string &why)
{
    std::string_view text = m.seq;
    size_t           semi = text.find(';');
    ListReader       frames{text.substr(0, semi)};
    std::vector<int> numbers;
    if (!ReadItems(frames, numbers, m.frames, false) || !frames.Done()) {
        why = frames.why.empty() ? "cannot read the frames" : frames.why;
        return false;
    }
    if (static_cast<int>(numbers.size()) != m.frames) {
        why = "the list gives " + std::to_string(numbers.size()) + " frames, the move has " + std::to_string(m.frames);
        return false;
    }
    out.assign(numbers.size(), {});
    // The default is a distance of 0 with the move function kept, which is what a row without a
    // semicolon gets.
    for (size_t i = 0; i < numbers.size(); i++)
        out[i] = {numbers[i], 0, true};
    if (semi == std::string_view::npos)
        return true;

    ListReader steps{text.substr(semi + 1)};
    if (steps.Word("no move function")) {
        for (c_frame_s &f : out)
            f.moves = false;
        return steps.Done() || (why = "words after \"no move function\"", false);
    }
    std::vector<float> dists;
    while (!steps.Done()) {
        int d, n = 1;
        if (!steps.Number(d)) {
            why = "cannot read the steps";
            return false;
        }
        // "each" gives one distance to all frames, so "4 each" over 16 frames makes 16 entries of
        // 4. It replaces anything read before it and must be the last word, since the Done test
        // below rejects what follows.
        if (steps.Word("each")) {
            dists.assign(out.size(), static_cast<float>(d));
            break;
        }
        // A count after the distance is optional. In "8 x4" the count is 4 and four entries are
        // added; in "6, 8" no "x" follows, so the position is restored and n is put back to 1.
        size_t mark = steps.at;
        if (!(steps.Word("x") && steps.Number(n)))
            steps.at = mark, n = 1;
        dists.insert(dists.end(), n, static_cast<float>(d));
    }
    if (!steps.Done() || dists.size() != out.size()) {
        why = "the steps give " + std::to_string(dists.size()) + " frames, the move has " + std::to_string(out.size());
        return false;
    }
    for (size_t i = 0; i < out.size(); i++)
        out[i].dist = dists[i];
    return true;
}

// ---------------------------------------------------------------------------
// Frame functions of single classes

namespace {

// These must agree with the literal ids in the message tables: 44 is action1 wherever a table has
// that row, and 68 and 69 are the deaths. 72 stands in no table, so its receiver is installed
// separately in InitClass.
constexpr int SCENE_DEATH1 = 68, SCENE_DEATH2 = 69, SCENE_GIB = 72, SCENE_ACTION1 = 44;

float mist_angle;  // shared by every elf lord, as the mist turns

// Places a sparkle at a random spot near the body: 5 to 10 units ahead, up to 5 to either side and
// between 25 below and 5 above the origin. It runs on eight frames of one move, and the random
// offsets keep the effects from landing on one point.
void aldwin3_teleportsmalleffect(edict_s *self)
{
    vec3_t forward, right, spot;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorMA(self->entstate.origin, static_cast<float>(irand(5, 10)), forward, spot);
    VectorMA(spot, static_cast<float>(irand(-5, 5)), right, spot);
    spot[2] += flrand(-25, 5);
    gi.sound(self, 1, gi.soundindex("player/picup.wav"), 1, 1, 0);
    gi.CreateEffect(nullptr, FX_PICKUP, 0, spot, "");
}

void aldwin3_teleporteffect(edict_s *self)
{
    gi.sound(self, 1, gi.soundindex("weapons/teleport.wav"), 1, 1, 0);
    gi.CreateEffect(self, FX_PLAYER_TELEPORT_IN, 1, self->entstate.origin, "");
}

// Clears only the model index, so the entity itself stays in play. Its counterpart puts the index
// back from count, which must therefore hold the model index by the time walk3 reaches its second
// frame.
void aldwin3_invisible(edict_s *self) { self->entstate.modelindex = 0; }
void aldwin3_visible(edict_s *self) { self->entstate.modelindex = static_cast<byte>(self->count); }

// Runs on the first frame of death1 and sets the mist angle back to 0, so the mist of that move
// starts at 35 degrees. Nothing resets it for death2, where the angle goes on from its last value.
void Elflord_c_throwhead(edict_s *self)
{
    mist_angle = 0;
    vec3_t none = {0, 0, 0};
    ThrowBodyPart(self, none, 0x8, 15, 441);
    gi.sound(self, 4, gi.soundindex("monsters/elflord/death1.wav"), 1, 2, 0);
}

void Elflord_c_boom(edict_s *self)
{
    gi.CreateEffect(nullptr, FX_FLYING_FIST_EXPLODE, 0, self->entstate.origin, "d", self->move_dir);
}

// Takes the place of ai_c_move on its frames, so the body is not moved there and the three
// distances are ignored. Each call turns the direction by 35 degrees before use: the first puff of
// death1 leaves at about (164, 115, -100), and after its seven calls the angle stands at 245. With
// AIF_NOMELEE set there is neither mist nor turn.
void elflord_mist(edict_s *self, float, float, float)
{
    if (self->monsterinfo.aiflags & AIF_NOMELEE)
        return;
    mist_angle = anglemod(mist_angle + 35);
    float  a = mist_angle * static_cast<float>(M_PI / 180);
    vec3_t vel = {200 * std::cos(a), 200 * std::sin(a), -100};
    gi.CreateEffect(nullptr, FX_PLAGUE_MIST, 0, self->entstate.origin, "vb", vel, 58);
}

void Elflord_c_gib(edict_s *self, qmessage_s *)
{
    // The last argument grows with the body: at the scale of 2.0 that SP_character gives this
    // class, it is 2.0 x 7.5 = 15. The cast to byte limits it to whole numbers up to 255.
    gi.CreateEffect(self, FX_SPHERE_EXPLODE, 1, nullptr, "db", self->move_dir,
                    static_cast<byte>(self->entstate.scale * 7.5f));
    gi.sound(self, 1, gi.soundindex("weapons/SphereImpact.wav"), 2, 1, 0);
    // The change to debris is left to the next think, a tenth of a second later, and replaces
    // whatever think was set.
    self->think = BecomeDebris;
    self->think_time = level.time + 0.1f;
}

// A frame function placed on the n-th frames (from 1) of a class's move.
struct c_framefn_s {
    // The move number counts from 0, as in the message tables, while the frame numbers count from
    // 1.
    int         class_id, move;
    const char *frames;  // frame numbers from 1
    think_t     think;
    framemove_t move_fn;  // replaces the move function
};
// A null function leaves that slot of the frame as it was. Think and move are separate slots, so
// frame 1 of death2 can have both the explosion and the mist. Move 15 of aldwin3 is action16 with
// 149 frames, so its model vanishes on the very last one.
const c_framefn_s c_framefns[] = {
    {CID_ALDWIN3, 15, "110 116 122 128 134 138 142 146", aldwin3_teleportsmalleffect, nullptr},
    {CID_ALDWIN3, 15, "148", aldwin3_teleporteffect, nullptr},
    {CID_ALDWIN3, 15, "149", aldwin3_invisible, nullptr},
    {CID_ALDWIN3, 26, "1", aldwin3_teleporteffect, nullptr},
    {CID_ALDWIN3, 26, "2", aldwin3_visible, nullptr},
    {CID_C_ELFLORD, 2, "1", Elflord_c_throwhead, nullptr},
    {CID_C_ELFLORD, 2, "2 4 6 8 10 12 14", nullptr, elflord_mist},
    {CID_C_ELFLORD, 3, "1 3 5 7 9 11 13 15", nullptr, elflord_mist},
    {CID_C_ELFLORD, 3, "1 8", Elflord_c_boom, nullptr},
};

// ---------------------------------------------------------------------------
// The built moves

struct c_built_s {
    // Owns the frame arrays. Each is a separate allocation, so the raw pointers in moves stay good
    // while this vector grows.
    std::vector<std::unique_ptr<animframe_s[]>> frames;
    // The addresses of these elements go into table and into the name registry, so nothing may be
    // added once C_BuildCharacterMoves has taken them.
    std::vector<animmove_s>                     moves;
    std::vector<const animmove_s *>             table;
    // Holds the full move names, since the tables keep only the short ones and the registry is
    // given pointers to these characters.
    std::deque<std::string>                     names;
    classresource_s                             res{};
    // Serves as a sound list of one entry; res.sounds points at it.
    int                                         sound = 0;
};
// Indexed by class number and kept for the whole run, because classStatics holds the address of
// res and res in turn points into table. Entries without a row in c_classes stay empty.
std::array<c_built_s, NUM_CLASSIDS> built;
bool                                moves_built;

// The receiver shared by all scene classes. It reads the message, clears c_flags and looks for the
// first row with the message's id; that row supplies the flags and the move, and the search ends
// there. The move number works as an index for SetAnim because InitClass hands over the animations
// in table order.
void c_anims(edict_s *self, qmessage_s *msg)
{
    const c_class_s *c = C_FindClass(self->class_id);
    if (!c)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    ai_c_readmessage(self, msg);
    mi.c_flags = 0;
    for (const c_msg_s &m : c->msgs) {
        if (m.id != msg->id)
            continue;
        mi.c_flags |= m.flags;
        // The body is marked dead but can still be hit and pushed: it keeps a solid box, takes
        // damage and has 5 health left.
        if (c->class_id == CID_C_VODIVO && m.id == SCENE_DEATH1) {
            self->health = 5;
            self->server_flags |= SVF_DEADMONSTER;
            self->takedamage = 1;
            self->movetype = PHYSICSTYPE_PUSH_OBJECT;
            self->solid = SOLID_BBOX;
        }
        // Both deaths hide the same two mesh nodes, and this is done before the death move starts.
        if (c->class_id == CID_C_ELFLORD && (m.id == SCENE_DEATH1 || m.id == SCENE_DEATH2)) {
            self->entstate.mesh_nodes[6].flags |= C_NODE_HIDDEN;
            self->entstate.mesh_nodes[4].flags |= C_NODE_HIDDEN;
        }
        // Set after ai_c_readmessage has run and before the move begins; 64 is the sum of the
        // steps of this action.
        if (c->class_id == CID_ALDWIN2 && m.id == SCENE_ACTION1)
            mi.c_dist = 64;
        SetAnim(self, m.move);
        return;
    }
    // Reached only when no row matches. The class then plays its fallback move rather than keep
    // the old one, and some classes also print a console message with the receiver's name.
    if (c->says_invalid)
        gi.cprintf(nullptr, PRINT_HIGH, "%s: invalid MSG_C\n", c->receiver);
    mi.c_flags |= c->fallback_flags;
    SetAnim(self, c->fallback_move);
}

// A class's receivers, moves, model and sound, set up before its first
// character spawns; only the classes a level holds register their files.
void InitClass(int class_id)
{
    const c_class_s *c = C_FindClass(class_id);
    if (!c)
        return;
    // Must come first: table is empty until the moves are built, and its size and address are
    // copied into res just below.
    C_BuildCharacterMoves();
    c_built_s &b = built[c->class_id];
    b.res.numAnims = static_cast<int>(b.table.size());
    b.res.animations = b.table.data();
    // The engine functions may be null here, in which case the model index is 0 and no sound is
    // set, but the moves and receivers are still installed.
    b.res.modelindex = gi.modelindex ? gi.modelindex(c->model) : 0;
    b.res.numSounds = 0;
    b.res.sounds = nullptr;
    if (c->sound && gi.soundindex) {
        b.sound = gi.soundindex(c->sound);
        b.res.numSounds = 1;
        b.res.sounds = &b.sound;
    }
    classStatics[c->class_id].resInfo = &b.res;
    // Only ids listed for the class get the receiver. Two rows with one id would merely set the
    // same slot twice.
    for (const c_msg_s &m : c->msgs)
        classStatics[c->class_id].msgReceivers[m.id] = c_anims;
    if (c->class_id == CID_C_ELFLORD)
        classStatics[c->class_id].msgReceivers[SCENE_GIB] = Elflord_c_gib;
    // Tells SP_character that the class is ready, so that it does not set it up again for each
    // character.
    Cid_init[c->class_id] = 1;
}

}  // namespace

std::span<const c_class_s> C_Classes() { return c_classes; }

// Returns null for a class number without a row; both c_anims and InitClass then do nothing.
const c_class_s *C_FindClass(int class_id)
{
    for (const c_class_s &c : c_classes)
        if (c.class_id == class_id)
            return &c;
    return nullptr;
}

// Builds the moves of all classes in one go, whichever class asks first, and returns at once on
// later calls. For each move it parses the row, fills the frames, lays the functions of c_framefns
// over them and stores the result; the addresses are collected and registered only after that. A
// repeat build would append to the vectors and spoil the addresses already handed out.
void C_BuildCharacterMoves()
{
    if (moves_built)
        return;
    moves_built = true;
    std::vector<MoveName> names;
    for (const c_class_s &c : c_classes) {
        c_built_s &b = built[c.class_id];
        b.moves.reserve(c.moves.size());
        for (size_t k = 0; k < c.moves.size(); k++) {
            const c_move_s        &m = c.moves[k];
            std::vector<c_frame_s> list;
            std::string            why;
            if (!C_ParseMove(m, list, why)) {
                gi.dprintf("%s: move %s cannot be built: %s\n", c.classname, m.name, why.c_str());
                // A row that cannot be read becomes a single still frame instead of being left
                // out. Skipping it would shift all later moves of the class, and the message rows
                // would then start the wrong ones.
                list.assign(1, {0, 0, false});
            }
            auto frames = std::make_unique<animframe_s[]>(list.size());
            for (size_t i = 0; i < list.size(); i++)
                frames[i] = {list[i].frame, list[i].moves ? ai_c_move : nullptr, list[i].dist, 0, 0, nullptr, 0,
                             nullptr};
            // Runs after the plain frames are filled, so that a move function given here replaces
            // ai_c_move.
            for (const c_framefn_s &fn : c_framefns) {
                if (fn.class_id != c.class_id || fn.move != static_cast<int>(k))
                    continue;
                for (const char *p = fn.frames; *p;) {
                    char *end;
                    long  n = strtol(p, &end, 10);
                    // strtol skips the blanks between numbers and leaves end at p when no number
                    // remains, which ends the loop.
                    if (end == p)
                        break;
                    p = end;
                    // Numbers outside the move are passed over, which matters when a failed row
                    // has been cut down to one frame. In range, 148 becomes index 147; in action16
                    // of aldwin3 that is model frame 206, as the last range starts at the 139th
                    // frame with 197.
                    if (n < 1 || n > static_cast<long>(list.size()))
                        continue;
                    if (fn.think)
                        frames[n - 1].thinkfunc = fn.think;
                    if (fn.move_fn)
                        frames[n - 1].movefunc = fn.move_fn;
                }
            }
            // The raw pointer has to be taken before the next line moves the array into frames,
            // which leaves this local pointer null. The array itself does not change its address.
            b.moves.push_back({static_cast<int>(list.size()), frames.get(), ai_c_cycleend});
            b.frames.push_back(std::move(frames));
            // Gives names such as "aldwin3_move_c_action16", so a changed prefix or move name also
            // changes what the move is registered as.
            b.names.push_back(std::string(c.prefix) + "_move_c_" + m.name);
        }
        // A second loop, because the addresses are final only when moves has stopped growing.
        for (size_t k = 0; k < b.moves.size(); k++) {
            b.table.push_back(&b.moves[k]);
            names.push_back({b.names[k].c_str(), &b.moves[k]});
        }
    }
    M_RegisterMoves(names);
}

// Each scene character's statics initialiser, as the class table names them.
void AldwinStaticsInit() { InitClass(CID_ALDWIN); }
void Aldwin2StaticsInit() { InitClass(CID_ALDWIN2); }
void Aldwin3StaticsInit() { InitClass(CID_ALDWIN3); }
void Aldwin4StaticsInit() { InitClass(CID_ALDWIN4); }
void Aldwin5StaticsInit() { InitClass(CID_ALDWIN5); }
void Aldwin6StaticsInit() { InitClass(CID_ALDWIN6); }
void Aldwin7StaticsInit() { InitClass(CID_ALDWIN7); }
void Aldwin8StaticsInit() { InitClass(CID_ALDWIN8); }
void Aldwin9StaticsInit() { InitClass(CID_ALDWIN9); }
void victimSsithraStaticsInit() { InitClass(CID_C_SSITHRA_VICTIM); }
void SsithrascoutStaticsInit() { InitClass(CID_C_SSITHRA_SCOUT); }
void VodivoStaticsInit() { InitClass(CID_C_VODIVO); }
void ElflordCinStaticsInit() { InitClass(CID_C_ELFLORD); }
void Zerorad1CinStaticsInit() { InitClass(CID_C_ZERORAD1); }
void Zerorad2CinStaticsInit() { InitClass(CID_C_ZERORAD2); }
void PriestessCStaticsInit() { InitClass(CID_C_HIGHPRIESTESS); }
void Priestess2CStaticsInit() { InitClass(CID_C_HIGHPRIESTESS2); }
void TomeStaticsInit() { InitClass(CID_C_TOME); }
void RiruravaveCinStaticsInit() { InitClass(CID_C_RIRURAVAVE); }

// Spawns any scene character by looking its classname up in c_classes. An entity with no
// classname, or one without a row, is freed. The settings of single classes come after the shared
// start routine, so that they are the last word on health, scale and hidden nodes.
void SP_character(edict_s *self)
{
    const c_class_s *c = nullptr;
    for (const c_class_s &row : c_classes)
        if (self->classname && !strcmp(row.classname, self->classname))
            c = &row;
    if (!c) {
        G_FreeEdict(self);
        return;
    }
    // Covers a class whose own initialiser has not run yet; the start routines below come after
    // its moves and receivers are in place.
    if (!Cid_init[c->class_id])
        InitClass(c->class_id);
    if (c->start == C_ALDWIN) {
        c_aldwin_init(self, c->class_id);
    } else {
        VectorCopy(c->mins, self->box_min);
        VectorCopy(c->maxs, self->box_max);
        // Both scales are set together, as base_scale holds the normal size beside the current
        // one. A row with 0 leaves both as they are.
        if (c->scale) {
            self->entstate.scale = c->scale;
            self->monsterinfo.base_scale = c->scale;
        }
        c_character_init(self, c->class_id);
    }
    // The start routine may have given up the entity, and then nothing more may be written to it.
    if (!self->in_use)
        return;
    if (c->class_id == CID_ALDWIN9)
        self->server_flags |= 0x20000;  // steps off edges without a ground test
    if (c->class_id == CID_C_VODIVO) {
        self->health = 30;
        self->entstate.mesh_nodes[2].flags |= C_NODE_HIDDEN;
        self->entstate.mesh_nodes[3].flags |= C_NODE_HIDDEN;
    }
    // The row for this class has scale 0, so its size is set here, for the current and the base
    // scale alike. The gib effect later takes its size from it.
    if (c->class_id == CID_C_ELFLORD)
        self->entstate.scale = self->monsterinfo.base_scale = 2.0f;
}

// Lists the spawn function and the functions that c_framefns places on frames; one added to that
// table belongs here as well. The message receivers are reached through classStatics instead.
G_CALLBACKS(m_character_classes, G_CALLBACK(SP_character), G_CALLBACK(aldwin3_teleportsmalleffect),
            G_CALLBACK(aldwin3_teleporteffect), G_CALLBACK(aldwin3_invisible), G_CALLBACK(aldwin3_visible),
            G_CALLBACK(Elflord_c_throwhead), G_CALLBACK(Elflord_c_boom), G_CALLBACK(elflord_mist));
