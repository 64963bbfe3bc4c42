// The player's and the chicken's animation moves: their frames with the
// frame functions they run. Model frame numbers run on through the moves,
// as the forged player model numbers its frames.
#include "p_local.h"

static const panimframe_s player_move_frames_spellfireball[] = {
    {0, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionHandFXStart, 1.0f, nullptr},
    {1, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {2, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellFireball, 0.0f, nullptr},
    {3, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {4, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {5, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {6, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spellfireball = {7, player_move_frames_spellfireball, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellblast[] = {
    {7, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {8, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {9, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellBlast, 0.0f, nullptr},
    {10, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {11, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {12, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {13, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spellblast = {7, player_move_frames_spellblast, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellarray[] = {
    {14, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionHandFXStart, 2.0f, nullptr},
    {15, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {16, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellArray, -1.0f, nullptr},
    {17, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellArray, 0.0f, nullptr},
    {18, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellArray, 1.0f, nullptr},
    {19, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {20, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {21, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {22, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {23, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spellarray = {10, player_move_frames_spellarray, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellspherestart[] = {
    {24, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereCreate, 0.0f, nullptr},
    {25, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereCharge, 1.0f, nullptr},
    {26, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {27, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereCharge, 2.0f, nullptr},
    {28, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {29, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereCharge, 3.0f, nullptr},
    {30, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spellspherestart = {7, player_move_frames_spellspherestart, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellspherecharge[] = {
    {31, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {32, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereCharge, 4.0f, nullptr},
};
const panimmove_s player_move_spellspherecharge = {2, player_move_frames_spellspherecharge, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellspherefire1[] = {
    {33, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {34, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereRelease, 0.0f, nullptr},
    {35, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {36, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionTrailEnd, 0.0f, nullptr},
};
const panimmove_s player_move_spellspherefire1 = {4, player_move_frames_spellspherefire1, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellspherefire2[] = {
    {37, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {38, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereRelease, 0.0f, nullptr},
    {39, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {40, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionTrailEnd, 0.0f, nullptr},
};
const panimmove_s player_move_spellspherefire2 = {4, player_move_frames_spellspherefire2, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellspherefire3[] = {
    {41, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {42, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereRelease, 0.0f, nullptr},
    {43, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {44, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionTrailEnd, 0.0f, nullptr},
};
const panimmove_s player_move_spellspherefire3 = {4, player_move_frames_spellspherefire3, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellspherefire4[] = {
    {45, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellSphereRelease, 0.0f, nullptr},
    {46, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {47, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionTrailEnd, 0.0f, nullptr},
};
const panimmove_s player_move_spellspherefire4 = {3, player_move_frames_spellspherefire4, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellripper[] = {
    {48, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {49, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {50, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellBigBall, 0.0f, nullptr},
    {51, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {52, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {53, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {54, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spellripper = {7, player_move_frames_spellripper, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellbigball[] = {
    {55, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {56, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {57, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {58, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {59, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellBigBall, 0.0f, nullptr},
    {60, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {61, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {62, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {63, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {64, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spellbigball = {10, player_move_frames_spellbigball, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellfirewall[] = {
    {65, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionHandFXStart, 5.0f, nullptr},
    {66, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {67, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellFirewall, 0.0f, nullptr},
    {68, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {69, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {70, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {71, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {72, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {73, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {74, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {75, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {76, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spellfirewall = {12, player_move_frames_spellfirewall, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_bowready[] = {
    {77, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {78, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_bowready = {2, player_move_frames_bowready, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_rrbowdrawarrow[] = {
    {79, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionBowReadySound, 0.0f, nullptr},
    {80, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionRedRainBowTrailStart, 0.0f, nullptr},
    {81, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rrbowdrawarrow = {3, player_move_frames_rrbowdrawarrow, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_phbowdrawarrow[] = {
    {82, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionBowReadySound, 0.0f, nullptr},
    {83, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionPhoenixBowTrailStart, 0.0f, nullptr},
    {84, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_phbowdrawarrow = {3, player_move_frames_phbowdrawarrow, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_bowholdarrow[] = {
    {85, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_bowholdarrow = {1, player_move_frames_bowholdarrow, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_rrbowfire[] = {
    {86, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionRedRainBowAttack, 0.0f, nullptr},
    {87, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {88, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionTrailEnd, 0.0f, nullptr},
    {89, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {90, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {91, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {92, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {93, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rrbowfire = {8, player_move_frames_rrbowfire, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_phbowfire[] = {
    {94, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionPhoenixBowAttack, 0.0f, nullptr},
    {95, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {96, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionTrailEnd, 0.0f, nullptr},
    {97, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {98, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {99, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {100, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {101, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_phbowfire = {8, player_move_frames_phbowfire, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_bowholdready[] = {
    {102, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {103, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {104, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {105, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {106, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {107, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {108, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {109, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {110, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
    {111, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBowRefire},
};
const panimmove_s player_move_bowholdready = {10, player_move_frames_bowholdready, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_bowunready[] = {
    {112, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {113, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_bowunready = {2, player_move_frames_bowunready, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_hellready[] = {
    {114, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {115, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {116, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionHellstaffAttack, 0.0f, nullptr},
};
const panimmove_s player_move_hellready = {3, player_move_frames_hellready, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_hellfire1[] = {
    {117, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionHellstaffAttack, 0.0f, nullptr},
    {118, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_hellfire1 = {2, player_move_frames_hellfire1, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_hellfire2[] = {
    {119, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {120, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionHellstaffAttack, 0.0f, nullptr},
};
const panimmove_s player_move_hellfire2 = {2, player_move_frames_hellfire2, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_hellunready[] = {
    {121, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {122, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_hellunready = {2, player_move_frames_hellunready, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spelldefensive[] = {
    {123, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {124, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {125, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {126, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellDefensive, 0.0f, nullptr},
    {127, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {128, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {129, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spelldefensive = {7, player_move_frames_spelldefensive, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_spellchange[] = {
    {130, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {131, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {132, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {133, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {134, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {135, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSpellChange, 0.0f, nullptr},
    {136, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {137, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {138, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_spellchange = {9, player_move_frames_spellchange, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_drawsword[] = {
    {139, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {140, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {141, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {142, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {143, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionStartStaffGlow, 3.0f, nullptr},
    {144, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {145, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {146, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_drawsword = {8, player_move_frames_drawsword, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_drawhell[] = {
    {147, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {148, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {149, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {150, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {151, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionStartStaffGlow, 4.0f, nullptr},
    {152, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {153, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {154, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_drawhell = {8, player_move_frames_drawhell, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_drawbow[] = {
    {155, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {156, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {157, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {158, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {159, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {160, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {161, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {162, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {163, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_drawbow = {9, player_move_frames_drawbow, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_stowsword[] = {
    {164, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionEndStaffGlow, 3.0f, nullptr},
    {165, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {166, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {167, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {168, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {169, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_stowsword = {6, player_move_frames_stowsword, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_sword2hell[] = {
    {170, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {171, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionEndStaffGlow, 3.0f, nullptr},
    {172, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {173, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {174, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {175, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionStartStaffGlow, 4.0f, nullptr},
    {176, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {177, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sword2hell = {8, player_move_frames_sword2hell, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_sword2bow[] = {
    {178, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionEndStaffGlow, 3.0f, nullptr},
    {179, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {180, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 1.0f, nullptr},
    {181, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {182, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {183, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {184, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {185, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {186, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {187, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {188, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {189, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {190, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {191, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {192, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sword2bow = {15, player_move_frames_sword2bow, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_stowhell[] = {
    {193, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionEndStaffGlow, 4.0f, nullptr},
    {194, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {195, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {196, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {197, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {198, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_stowhell = {6, player_move_frames_stowhell, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_hell2sword[] = {
    {199, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {200, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionEndStaffGlow, 4.0f, nullptr},
    {201, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {202, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {203, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {204, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionStartStaffGlow, 3.0f, nullptr},
    {205, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {206, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {207, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_hell2sword = {9, player_move_frames_hell2sword, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_hell2bow[] = {
    {208, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionEndStaffGlow, 4.0f, nullptr},
    {209, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {210, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 1.0f, nullptr},
    {211, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {212, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {213, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {214, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {215, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {216, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {217, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {218, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {219, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {220, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {221, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {222, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_hell2bow = {15, player_move_frames_hell2bow, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_stowbow[] = {
    {223, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {224, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {225, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {226, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {227, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {228, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {229, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {230, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {231, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_stowbow = {9, player_move_frames_stowbow, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_bow2sword[] = {
    {232, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {233, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {234, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {235, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {236, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 1.0f, nullptr},
    {237, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {238, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {239, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {240, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {241, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {242, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {243, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {244, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {245, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionStartStaffGlow, 3.0f, nullptr},
    {246, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {247, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {248, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_bow2sword = {17, player_move_frames_bow2sword, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_bow2hell[] = {
    {249, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {250, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {251, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {252, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {253, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 1.0f, nullptr},
    {254, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {255, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {256, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {257, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {258, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {259, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {260, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {261, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 2.0f, nullptr},
    {262, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionStartStaffGlow, 4.0f, nullptr},
    {263, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionWeaponChange, 0.0f, nullptr},
    {264, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {265, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_bow2hell = {17, player_move_frames_bow2hell, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_bow2bow[] = {
    {266, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {267, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {268, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {269, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {270, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionArrowChange, 0.0f, nullptr},
    {271, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {272, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_bow2bow = {7, player_move_frames_bow2bow, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffatkstand1[] = {
    {273, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 2.0f, nullptr},
    {274, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 1.0f, nullptr},
    {275, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 2.0f, nullptr},
    {276, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 3.0f, nullptr},
    {277, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 4.0f, nullptr},
    {278, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {279, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffatkstand1 = {7, player_move_frames_staffatkstand1, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffatkstand2[] = {
    {280, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {281, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffatkstand2 = {2, player_move_frames_staffatkstand2, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffatkstep2[] = {
    {282, PlayerMoveUpperFunc, 42.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 3.0f, nullptr},
    {283, PlayerMoveUpperFunc, 127.4f, 0.0f, 0.0f, PlayerActionSwordAttack, 5.0f, nullptr},
    {284, PlayerMoveUpperFunc, 51.8f, 0.0f, 0.0f, PlayerActionSwordAttack, 6.0f, nullptr},
    {285, PlayerMoveUpperFunc, 37.8f, 0.0f, 0.0f, PlayerActionSwordAttack, 7.0f, nullptr},
    {286, PlayerMoveUpperFunc, 18.2f, 0.0f, 0.0f, PlayerActionSwordAttack, 8.0f, nullptr},
    {287, PlayerMoveUpperFunc, -81.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {288, PlayerMoveUpperFunc, -71.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {289, PlayerMoveUpperFunc, -71.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {290, PlayerMoveUpperFunc, -53.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffatkstep2 = {9, player_move_frames_staffatkstep2, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffatkstep[] = {
    {291, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {292, PlayerMoveUpperFunc, 42.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 3.0f, nullptr},
    {293, PlayerMoveUpperFunc, 127.4f, 0.0f, 0.0f, PlayerActionSwordAttack, 5.0f, nullptr},
    {294, PlayerMoveUpperFunc, 51.8f, 0.0f, 0.0f, PlayerActionSwordAttack, 6.0f, nullptr},
    {295, PlayerMoveUpperFunc, 37.8f, 0.0f, 0.0f, PlayerActionSwordAttack, 7.0f, nullptr},
    {296, PlayerMoveUpperFunc, 18.2f, 0.0f, 0.0f, PlayerActionSwordAttack, 8.0f, nullptr},
    {297, PlayerMoveUpperFunc, -81.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {298, PlayerMoveUpperFunc, -71.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {299, PlayerMoveUpperFunc, -71.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {300, PlayerMoveUpperFunc, -53.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffatkstep = {10, player_move_frames_staffatkstep, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffatkback[] = {
    {301, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 4.0f, nullptr},
    {302, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 17.0f, nullptr},
    {303, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 18.0f, nullptr},
    {304, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 19.0f, nullptr},
    {305, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {306, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {307, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {308, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffatkback = {8, player_move_frames_staffatkback, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffdownstab[] = {
    {309, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 5.0f, nullptr},
    {310, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {311, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {312, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {313, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {314, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {315, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 21.0f, nullptr},
    {316, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 22.0f, nullptr},
};
const panimmove_s player_move_staffdownstab = {8, player_move_frames_staffdownstab, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffstabhold[] = {
    {317, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 22.0f, nullptr},
};
const panimmove_s player_move_staffstabhold = {1, player_move_frames_staffstabhold, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffpullout[] = {
    {318, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {319, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {320, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {321, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {322, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {323, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {324, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {325, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {326, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {327, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {328, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffpullout = {11, player_move_frames_staffpullout, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffblockleft[] = {
    {329, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {330, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffblockleft = {2, player_move_frames_staffblockleft, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffblockleft2[] = {
    {331, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffblockleft2 = {1, player_move_frames_staffblockleft2, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffblockleftatk[] = {
    {332, PlayerMoveUpperFunc, 42.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 6.0f, nullptr},
    {333, PlayerMoveUpperFunc, 127.4f, 0.0f, 0.0f, PlayerActionSwordAttack, 5.0f, nullptr},
    {334, PlayerMoveUpperFunc, 51.8f, 0.0f, 0.0f, PlayerActionSwordAttack, 6.0f, nullptr},
    {335, PlayerMoveUpperFunc, 37.8f, 0.0f, 0.0f, PlayerActionSwordAttack, 7.0f, nullptr},
    {336, PlayerMoveUpperFunc, 18.2f, 0.0f, 0.0f, PlayerActionSwordAttack, 8.0f, nullptr},
    {337, PlayerMoveUpperFunc, -81.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {338, PlayerMoveUpperFunc, -71.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {339, PlayerMoveUpperFunc, -71.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {340, PlayerMoveUpperFunc, -53.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffblockleftatk = {9, player_move_frames_staffblockleftatk, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffblockright[] = {
    {341, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {342, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffblockright = {2, player_move_frames_staffblockright, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffblockright2[] = {
    {343, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffblockright2 = {1, player_move_frames_staffblockright2, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffblockrightatk[] = {
    {344, PlayerMoveUpperFunc, 42.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 7.0f, nullptr},
    {345, PlayerMoveUpperFunc, 127.4f, 0.0f, 0.0f, PlayerActionSwordAttack, 1.0f, nullptr},
    {346, PlayerMoveUpperFunc, 51.8f, 0.0f, 0.0f, PlayerActionSwordAttack, 2.0f, nullptr},
    {347, PlayerMoveUpperFunc, 37.8f, 0.0f, 0.0f, PlayerActionSwordAttack, 3.0f, nullptr},
    {348, PlayerMoveUpperFunc, 18.2f, 0.0f, 0.0f, PlayerActionSwordAttack, 4.0f, nullptr},
    {349, PlayerMoveUpperFunc, -81.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {350, PlayerMoveUpperFunc, -71.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffblockrightatk = {7, player_move_frames_staffblockrightatk, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffblockedleft[] = {
    {351, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {352, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {353, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {354, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {355, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {356, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffblockedleft = {6, player_move_frames_staffblockedleft, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_staffblockedright[] = {
    {357, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {358, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {359, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {360, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {361, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {362, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffblockedright = {6, player_move_frames_staffblockedright, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_drown_idle[] = {
    {363, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {364, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {365, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {366, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {367, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {368, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {369, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {370, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {371, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {372, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {373, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {374, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {375, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {376, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {377, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {378, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {379, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {380, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {381, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {382, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {383, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {384, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {385, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {386, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {387, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {388, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {389, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {390, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {391, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {392, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {393, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
    {394, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionDrownFloatUp},
};
const panimmove_s player_move_drown_idle = {32, player_move_frames_drown_idle, PlayerAnimUpperUpdate};

static const panimframe_s player_move_frames_stand[] = {
    {395, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {396, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {397, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {398, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {399, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {400, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {401, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {402, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {403, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {404, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {405, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {406, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {407, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {408, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {409, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {410, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {411, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {412, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {413, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {414, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {415, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {416, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {417, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_stand = {23, player_move_frames_stand, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_staffatkspin[] = {
    {418, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 0.0f, nullptr},
    {419, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {420, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {421, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {422, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 9.0f, nullptr},
    {423, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 10.0f, nullptr},
    {424, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 11.0f, nullptr},
    {425, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffatkspin = {8, player_move_frames_staffatkspin, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_staffatkspin2[] = {
    {426, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 1.0f, nullptr},
    {427, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {428, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {429, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 13.0f, nullptr},
    {430, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 14.0f, nullptr},
    {431, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 15.0f, nullptr},
    {432, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffatkspin2 = {7, player_move_frames_staffatkspin2, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_staffspinblockedright[] = {
    {433, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {434, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {435, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {436, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {437, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {438, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffspinblockedright = {6, player_move_frames_staffspinblockedright,
                                                       PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_staffspinblockedleft[] = {
    {439, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {440, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {441, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {442, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {443, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {444, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_staffspinblockedleft = {6, player_move_frames_staffspinblockedleft,
                                                      PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_stafflowerdownstab[] = {
    {445, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordTrailStart, 5.0f, nullptr},
    {446, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {447, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {448, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {449, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {450, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {451, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 21.0f, nullptr},
    {452, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 22.0f, nullptr},
};
const panimmove_s player_move_stafflowerdownstab = {8, player_move_frames_stafflowerdownstab, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_stafflowerpullout[] = {
    {453, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwordAttack, 22.0f, nullptr},
    {454, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {455, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {456, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {457, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {458, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {459, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {460, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {461, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {462, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {463, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_stafflowerpullout = {11, player_move_frames_stafflowerpullout, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_creepforward[] = {
    {464, PlayerMoveFunc, 81.2f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {465, PlayerMoveFunc, 85.3f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {466, PlayerMoveFunc, 89.3f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {467, PlayerMoveFunc, 93.4f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {468, PlayerMoveFunc, 97.5f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {469, PlayerMoveFunc, 101.6f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {470, PlayerMoveFunc, 105.6f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {471, PlayerMoveFunc, 109.7f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {472, PlayerMoveFunc, 113.8f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {473, PlayerMoveFunc, 117.9f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {474, PlayerMoveFunc, 121.9f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
    {475, PlayerMoveFunc, 126.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
};
const panimmove_s player_move_creepforward = {12, player_move_frames_creepforward, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_creepforward_end[] = {
    {476, PlayerMoveFunc, 28.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreep},
};
const panimmove_s player_move_creepforward_end = {1, player_move_frames_creepforward_end, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkstart[] = {
    {477, PlayerMoveFunc, 112.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalk},
};
const panimmove_s player_move_walkstart = {1, player_move_frames_walkstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walk[] = {
    {478, PlayerMoveFunc, 217.0f, 0.0f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckWalk},
    {479, PlayerMoveFunc, 220.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalk},
    {480, PlayerMoveFunc, 223.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalk},
    {481, PlayerMoveFunc, 226.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalk},
    {482, PlayerMoveFunc, 229.0f, 0.0f, 0.0f, PlayerActionFootstep, 7.0f, PlayerActionCheckWalk},
    {483, PlayerMoveFunc, 232.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalk},
    {484, PlayerMoveFunc, 235.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalk},
    {485, PlayerMoveFunc, 238.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalk},
};
const panimmove_s player_move_walk = {8, player_move_frames_walk, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkstop[] = {
    {486, PlayerMoveFunc, 112.0f, 0.0f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckWalk},
};
const panimmove_s player_move_walkstop = {1, player_move_frames_walkstop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_runstart[] = {
    {487, PlayerMoveFunc, 84.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRun},
    {488, PlayerMoveFunc, 168.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRun},
};
const panimmove_s player_move_runstart = {2, player_move_frames_runstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_run[] = {
    {489, PlayerMoveFunc, 476.0f, 0.0f, 0.0f, PlayerActionFootstep, 3.0f, PlayerActionCheckRun},
    {490, PlayerMoveFunc, 476.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRun},
    {491, PlayerMoveFunc, 476.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRun},
    {492, PlayerMoveFunc, 476.0f, 0.0f, 0.0f, PlayerActionFootstep, 8.0f, PlayerActionCheckRun},
    {493, PlayerMoveFunc, 476.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRun},
    {494, PlayerMoveFunc, 476.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRun},
};
const panimmove_s player_move_run = {6, player_move_frames_run, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_runstop[] = {
    {495, PlayerMoveFunc, 168.0f, 0.0f, 0.0f, PlayerActionFootstep, 3.0f, PlayerActionCheckRun},
};
const panimmove_s player_move_runstop = {1, player_move_frames_runstop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_creepback[] = {
    {496, PlayerMoveFunc, -81.2f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {497, PlayerMoveFunc, -85.1f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {498, PlayerMoveFunc, -89.1f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {499, PlayerMoveFunc, -93.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {500, PlayerMoveFunc, -97.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {501, PlayerMoveFunc, -100.9f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {502, PlayerMoveFunc, -104.9f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {503, PlayerMoveFunc, -108.8f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {504, PlayerMoveFunc, -112.8f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {505, PlayerMoveFunc, -116.7f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {506, PlayerMoveFunc, -120.7f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
    {507, PlayerMoveFunc, -124.6f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
};
const panimmove_s player_move_creepback = {12, player_move_frames_creepback, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_creepback_end[] = {
    {508, PlayerMoveFunc, -42.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBack},
};
const panimmove_s player_move_creepback_end = {1, player_move_frames_creepback_end, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkback[] = {
    {509, PlayerMoveFunc, -245.0f, 0.0f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckWalkBack},
    {510, PlayerMoveFunc, -238.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBack},
    {511, PlayerMoveFunc, -231.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBack},
    {512, PlayerMoveFunc, -224.0f, 0.0f, 0.0f, PlayerActionFootstep, 7.0f, PlayerActionCheckWalkBack},
    {513, PlayerMoveFunc, -217.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBack},
    {514, PlayerMoveFunc, -210.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBack},
};
const panimmove_s player_move_walkback = {6, player_move_frames_walkback, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_strafeleft[] = {
    {515, PlayerMoveFunc, 0.0f, -175.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckStrafe},
    {516, PlayerMoveFunc, 0.0f, -192.5f, 0.0f, nullptr, 0.0f, PlayerActionCheckStrafe},
    {517, PlayerMoveFunc, 0.0f, -210.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckStrafe},
    {518, PlayerMoveFunc, 0.0f, -227.5f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckStrafe},
    {519, PlayerMoveFunc, 0.0f, -245.0f, 0.0f, PlayerActionFootstep, 7.0f, PlayerActionCheckStrafe},
};
const panimmove_s player_move_strafeleft = {5, player_move_frames_strafeleft, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_strafeleft_end[] = {
    {520, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_strafeleft_end = {1, player_move_frames_strafeleft_end, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_straferight[] = {
    {521, PlayerMoveFunc, 0.0f, 175.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckStrafe},
    {522, PlayerMoveFunc, 0.0f, 192.5f, 0.0f, nullptr, 0.0f, PlayerActionCheckStrafe},
    {523, PlayerMoveFunc, 0.0f, 210.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckStrafe},
    {524, PlayerMoveFunc, 0.0f, 227.5f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckStrafe},
    {525, PlayerMoveFunc, 0.0f, 245.0f, 0.0f, PlayerActionFootstep, 7.0f, PlayerActionCheckStrafe},
};
const panimmove_s player_move_straferight = {5, player_move_frames_straferight, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_straferight_end[] = {
    {526, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_straferight_end = {1, player_move_frames_straferight_end, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standjumpstart[] = {
    {527, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {528, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_standjumpstart = {2, player_move_frames_standjumpstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standjumpfwdstart[] = {
    {529, PlayerJumpMoveForce, 168.0f, 0.0f, 0.0f, PlayerActionJump, 120.0f, nullptr},
};
const panimmove_s player_move_standjumpfwdstart = {1, player_move_frames_standjumpfwdstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkjumpfwdstart[] = {
    {530, PlayerJumpMoveForce, 200.0f, 0.0f, 0.0f, PlayerActionJump, 250.0f, nullptr},
};
const panimmove_s player_move_walkjumpfwdstart = {1, player_move_frames_walkjumpfwdstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_runjumpfwdstart[] = {
    {531, PlayerJumpMoveForce, 250.0f, 0.0f, 0.0f, PlayerActionJump, 300.0f, nullptr},
};
const panimmove_s player_move_runjumpfwdstart = {1, player_move_frames_runjumpfwdstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpfwd[] = {
    {532, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {533, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {534, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerActionCheckDoubleJump},
    {535, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {536, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {537, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {538, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {539, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {540, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {541, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {542, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {543, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {544, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {545, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
};
const panimmove_s player_move_jumpfwd = {14, player_move_frames_jumpfwd, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpup[] = {
    {546, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionJump, 350.0f, PlayerMoveAdd},
};
const panimmove_s player_move_jumpup = {1, player_move_frames_jumpup, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standjumpbackstart[] = {
    {547, PlayerJumpMoveForce, -150.0f, 0.0f, 0.0f, PlayerActionJump, 250.0f, nullptr},
};
const panimmove_s player_move_standjumpbackstart = {1, player_move_frames_standjumpbackstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkjumpbackstart[] = {
    {548, PlayerJumpMoveForce, -200.0f, 0.0f, 0.0f, PlayerActionJump, 300.0f, nullptr},
};
const panimmove_s player_move_walkjumpbackstart = {1, player_move_frames_walkjumpbackstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_runjumpbackstart[] = {
    {549, PlayerJumpMoveForce, -300.0f, 0.0f, 0.0f, PlayerActionJumpBack, 0.0f, nullptr},
};
const panimmove_s player_move_runjumpbackstart = {1, player_move_frames_runjumpbackstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpback[] = {
    {550, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {551, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {552, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckDoubleJump},
    {553, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {554, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {555, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {556, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {557, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {558, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {559, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {560, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {561, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {562, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {563, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
};
const panimmove_s player_move_jumpback = {14, player_move_frames_jumpback, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpbackflip[] = {
    {564, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionFlip, 100.0f, nullptr},
    {565, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {566, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {567, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {568, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {569, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {570, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {571, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {572, PlayerJumpNudge, -64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
};
const panimmove_s player_move_jumpbackflip = {9, player_move_frames_jumpbackflip, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standjumpleftstart[] = {
    {573, PlayerJumpMoveForce, 0.0f, -150.0f, 0.0f, PlayerActionJump, 100.0f, nullptr},
};
const panimmove_s player_move_standjumpleftstart = {1, player_move_frames_standjumpleftstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkjumpleftstart[] = {
    {574, PlayerJumpMoveForce, 0.0f, -250.0f, 0.0f, PlayerActionJump, 100.0f, nullptr},
};
const panimmove_s player_move_walkjumpleftstart = {1, player_move_frames_walkjumpleftstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_runjumpleftstart[] = {
    {575, PlayerJumpMoveForce, 0.0f, -300.0f, 0.0f, PlayerActionJump, 100.0f, nullptr},
};
const panimmove_s player_move_runjumpleftstart = {1, player_move_frames_runjumpleftstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpleft[] = {
    {576, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {577, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {578, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckDoubleJump},
    {579, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {580, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {581, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {582, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {583, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {584, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {585, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {586, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {587, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {588, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {589, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
};
const panimmove_s player_move_jumpleft = {14, player_move_frames_jumpleft, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpleftflip[] = {
    {590, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionFlip, 100.0f, nullptr},
    {591, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {592, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {593, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {594, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {595, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {596, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {597, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {598, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {599, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {600, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {601, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {602, PlayerJumpNudge, 0.0f, -64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
};
const panimmove_s player_move_jumpleftflip = {13, player_move_frames_jumpleftflip, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standjumprightstart[] = {
    {603, PlayerJumpMoveForce, 0.0f, 150.0f, 0.0f, PlayerActionJump, 200.0f, nullptr},
};
const panimmove_s player_move_standjumprightstart = {1, player_move_frames_standjumprightstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkjumprightstart[] = {
    {604, PlayerJumpMoveForce, 0.0f, 250.0f, 0.0f, PlayerActionJump, 250.0f, nullptr},
};
const panimmove_s player_move_walkjumprightstart = {1, player_move_frames_walkjumprightstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_runjumprightstart[] = {
    {605, PlayerJumpMoveForce, 0.0f, 300.0f, 0.0f, PlayerActionJump, 300.0f, nullptr},
};
const panimmove_s player_move_runjumprightstart = {1, player_move_frames_runjumprightstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpright[] = {
    {606, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {607, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {608, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckDoubleJump},
    {609, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {610, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {611, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {612, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {613, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, PlayerMoveAdd},
    {614, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {615, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {616, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {617, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {618, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
    {619, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
};
const panimmove_s player_move_jumpright = {14, player_move_frames_jumpright, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumprightflip[] = {
    {620, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionFlip, 100.0f, nullptr},
    {621, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {622, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {623, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {624, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {625, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {626, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {627, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, nullptr, 0.0f, nullptr},
    {628, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {629, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {630, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {631, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {632, PlayerJumpNudge, 0.0f, 64.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
};
const panimmove_s player_move_jumprightflip = {13, player_move_frames_jumprightflip, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_fall[] = {
    {633, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {634, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {635, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {636, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {637, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {638, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {639, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {640, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {641, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {642, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {643, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {644, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {645, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {646, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {647, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
};
const panimmove_s player_move_fall = {15, player_move_frames_fall, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_fallarmsup[] = {
    {648, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
};
const panimmove_s player_move_fallarmsup = {1, player_move_frames_fallarmsup, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_fallwalkstart[] = {
    {649, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {650, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {651, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
    {652, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
};
const panimmove_s player_move_fallwalkstart = {4, player_move_frames_fallwalkstart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_land1[] = {
    {653, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {654, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {655, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {656, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_land1 = {4, player_move_frames_land1, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_land3[] = {
    {657, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {658, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {659, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {660, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {661, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {662, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {663, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_land3 = {7, player_move_frames_land3, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouchdown[] = {
    {664, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionSetCrouchHeight},
};
const panimmove_s player_move_crouchdown = {1, player_move_frames_crouchdown, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouch[] = {
    {665, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_crouch = {1, player_move_frames_crouch, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouchup[] = {
    {666, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_crouchup = {1, player_move_frames_crouchup, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_rolldivefwdwalk[] = {
    {667, PlayerMoveFunc, 238.0f, 0.0f, 0.0f, PlayerActionDustPuff, 0.0f, PlayerActionSetCrouchHeight},
    {668, PlayerMoveFunc, 216.8f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {669, PlayerMoveFunc, 195.7f, 0.0f, 0.0f, PlayerActionFootstep, 4.0f, nullptr},
    {670, PlayerMoveFunc, 174.5f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {671, PlayerMoveFunc, 153.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {672, PlayerMoveFunc, 132.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {673, PlayerMoveFunc, 111.1f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {674, PlayerMoveFunc, 89.9f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {675, PlayerMoveFunc, 68.8f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {676, PlayerMoveFunc, 47.6f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rolldivefwdwalk = {10, player_move_frames_rolldivefwdwalk, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_rolldivefwdrun[] = {
    {677, PlayerMoveFunc, 476.0f, 0.0f, 0.0f, PlayerActionDustPuff, 0.0f, PlayerActionSetCrouchHeight},
    {678, PlayerMoveFunc, 433.7f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {679, PlayerMoveFunc, 391.4f, 0.0f, 0.0f, PlayerActionFootstep, 4.0f, nullptr},
    {680, PlayerMoveFunc, 349.1f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {681, PlayerMoveFunc, 306.8f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {682, PlayerMoveFunc, 264.4f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {683, PlayerMoveFunc, 222.1f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {684, PlayerMoveFunc, 179.8f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {685, PlayerMoveFunc, 137.5f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {686, PlayerMoveFunc, 95.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rolldivefwdrun = {10, player_move_frames_rolldivefwdrun, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_polevault1walk[] = {
    {687, PlayerMoveFunc, 180.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {688, PlayerMoveFunc, 200.0f, 0.0f, 0.0f, PlayerActionVaultSound, 0.0f, nullptr},
};
const panimmove_s player_move_polevault1walk = {2, player_move_frames_polevault1walk, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_polevault1run[] = {
    {689, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {690, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, PlayerActionVaultSound, 0.0f, nullptr},
};
const panimmove_s player_move_polevault1run = {2, player_move_frames_polevault1run, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_polevault2[] = {
    {691, PlayerMoveForce, 300.0f, 0.0f, 0.0f, PlayerActionJump, 250.0f, nullptr},
    {692, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {693, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckVaultKick},
    {694, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckVaultKick},
    {695, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckVaultKick},
    {696, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckVaultKick},
    {697, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {698, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {699, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {700, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {701, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {702, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {703, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {704, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {705, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
};
const panimmove_s player_move_polevault2 = {15, player_move_frames_polevault2, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswimfwdgo[] = {
    {706, PlayerSwimMoveFunc, 100.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {707, PlayerSwimMoveFunc, 150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswimfwdgo = {2, player_move_frames_sswimfwdgo, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswimfwd[] = {
    {708, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, PlayerActionSwimSound, 0.0f, nullptr},
    {709, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {710, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {711, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {712, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {713, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {714, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {715, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {716, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {717, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswimfwd = {10, player_move_frames_sswimfwd, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswimfwdstop[] = {
    {718, PlayerSwimMoveFunc, 150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {719, PlayerSwimMoveFunc, 75.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswimfwdstop = {2, player_move_frames_sswimfwdstop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswimbackgo[] = {
    {720, PlayerSwimMoveFunc, -75.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {721, PlayerSwimMoveFunc, -110.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswimbackgo = {2, player_move_frames_sswimbackgo, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswimback[] = {
    {722, PlayerSwimMoveFunc, -150.0f, 0.0f, 0.0f, PlayerActionSwimSound, 1.0f, nullptr},
    {723, PlayerSwimMoveFunc, -150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {724, PlayerSwimMoveFunc, -150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {725, PlayerSwimMoveFunc, -150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {726, PlayerSwimMoveFunc, -150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {727, PlayerSwimMoveFunc, -150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {728, PlayerSwimMoveFunc, -150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswimback = {7, player_move_frames_sswimback, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswimbackstop[] = {
    {729, PlayerSwimMoveFunc, -110.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {730, PlayerSwimMoveFunc, -50.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswimbackstop = {2, player_move_frames_sswimbackstop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswim_left_go[] = {
    {731, PlayerMoveFunc, 0.0f, -100.0f, 0.0f, nullptr, 0.0f, nullptr},
    {732, PlayerMoveFunc, 0.0f, -150.0f, 0.0f, nullptr, 0.0f, nullptr},
    {733, PlayerMoveFunc, 0.0f, -200.0f, 0.0f, nullptr, 0.0f, nullptr},
    {734, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswim_left_go = {4, player_move_frames_sswim_left_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswim_right_go[] = {
    {735, PlayerMoveFunc, 0.0f, 100.0f, 0.0f, nullptr, 0.0f, nullptr},
    {736, PlayerMoveFunc, 0.0f, 150.0f, 0.0f, nullptr, 0.0f, nullptr},
    {737, PlayerMoveFunc, 0.0f, 200.0f, 0.0f, nullptr, 0.0f, nullptr},
    {738, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswim_right_go = {4, player_move_frames_sswim_right_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswim_left[] = {
    {739, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, PlayerActionSwimSound, 2.0f, nullptr},
    {740, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {741, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {742, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {743, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswim_left = {5, player_move_frames_sswim_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswim_right[] = {
    {744, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, PlayerActionSwimSound, 2.0f, nullptr},
    {745, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {746, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {747, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {748, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswim_right = {5, player_move_frames_sswim_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswim_left_stop[] = {
    {749, PlayerMoveFunc, 0.0f, -200.0f, 0.0f, nullptr, 0.0f, nullptr},
    {750, PlayerMoveFunc, 0.0f, -150.0f, 0.0f, nullptr, 0.0f, nullptr},
    {751, PlayerMoveFunc, 0.0f, -100.0f, 0.0f, nullptr, 0.0f, nullptr},
    {752, PlayerMoveFunc, 0.0f, -50.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswim_left_stop = {4, player_move_frames_sswim_left_stop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_sswim_right_stop[] = {
    {753, PlayerMoveFunc, 0.0f, 200.0f, 0.0f, nullptr, 0.0f, nullptr},
    {754, PlayerMoveFunc, 0.0f, 150.0f, 0.0f, nullptr, 0.0f, nullptr},
    {755, PlayerMoveFunc, 0.0f, 100.0f, 0.0f, nullptr, 0.0f, nullptr},
    {756, PlayerMoveFunc, 0.0f, 50.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_sswim_right_stop = {4, player_move_frames_sswim_right_stop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswimfwd_go[] = {
    {757, PlayerSwimMoveFunc, 250.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswimfwd_go = {1, player_move_frames_uswimfwd_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswimfwd[] = {
    {758, PlayerSwimMoveFunc, 650.0f, 0.0f, 0.0f, PlayerActionSwimSound, 3.0f, nullptr},
    {759, PlayerSwimMoveFunc, 600.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {760, PlayerSwimMoveFunc, 550.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {761, PlayerSwimMoveFunc, 500.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {762, PlayerSwimMoveFunc, 450.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {763, PlayerSwimMoveFunc, 400.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {764, PlayerSwimMoveFunc, 350.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {765, PlayerSwimMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {766, PlayerSwimMoveFunc, 250.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswimfwd = {9, player_move_frames_uswimfwd, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswimfwd_end[] = {
    {767, PlayerSwimMoveFunc, 200.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswimfwd_end = {1, player_move_frames_uswimfwd_end, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswimbackgo[] = {
    {768, PlayerSwimMoveFunc, -100.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {769, PlayerSwimMoveFunc, -175.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswimbackgo = {2, player_move_frames_uswimbackgo, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswimback[] = {
    {770, PlayerSwimMoveFunc, -250.0f, 0.0f, 0.0f, PlayerActionSwimSound, 3.0f, nullptr},
    {771, PlayerSwimMoveFunc, -250.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {772, PlayerSwimMoveFunc, -250.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {773, PlayerSwimMoveFunc, -250.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {774, PlayerSwimMoveFunc, -250.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {775, PlayerSwimMoveFunc, -250.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {776, PlayerSwimMoveFunc, -250.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswimback = {7, player_move_frames_uswimback, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswimbackstop[] = {
    {777, PlayerSwimMoveFunc, -100.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswimbackstop = {1, player_move_frames_uswimbackstop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswim_left_go[] = {
    {778, PlayerMoveFunc, 0.0f, -125.0f, 0.0f, nullptr, 0.0f, nullptr},
    {779, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswim_left_go = {2, player_move_frames_uswim_left_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswim_right_go[] = {
    {780, PlayerMoveFunc, 0.0f, 125.0f, 0.0f, nullptr, 0.0f, nullptr},
    {781, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswim_right_go = {2, player_move_frames_uswim_right_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswim_left[] = {
    {782, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, PlayerActionSwimSound, 3.0f, nullptr},
    {783, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {784, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {785, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {786, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {787, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {788, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {789, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {790, PlayerMoveFunc, 0.0f, -250.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswim_left = {9, player_move_frames_uswim_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswim_right[] = {
    {791, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, PlayerActionSwimSound, 3.0f, nullptr},
    {792, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {793, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {794, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {795, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {796, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {797, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {798, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
    {799, PlayerMoveFunc, 0.0f, 250.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswim_right = {9, player_move_frames_uswim_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswim_left_stop[] = {
    {800, PlayerMoveFunc, 0.0f, -150.0f, 0.0f, nullptr, 0.0f, nullptr},
    {801, PlayerMoveFunc, 0.0f, -50.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswim_left_stop = {2, player_move_frames_uswim_left_stop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_uswim_right_stop[] = {
    {802, PlayerMoveFunc, 0.0f, 150.0f, 0.0f, nullptr, 0.0f, nullptr},
    {803, PlayerMoveFunc, 0.0f, 50.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_uswim_right_stop = {2, player_move_frames_uswim_right_stop, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_dive1[] = {
    {804, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {805, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {806, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {807, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {808, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {809, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {810, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {811, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {812, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_dive1 = {9, player_move_frames_dive1, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_resurface[] = {
    {813, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {814, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {815, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {816, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {817, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_resurface = {5, player_move_frames_resurface, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pullupwall[] = {
    {818, PlayerPullupHeight, 40.0f, 0.0f, 0.0f, PlayerActionClimbStartSound, 0.0f, nullptr},
    {819, PlayerPullupHeight, 40.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {820, PlayerPullupHeight, 38.0f, 0.0f, 0.0f, PlayerActionClimbWallSound, 0.0f, nullptr},
    {821, PlayerPullupHeight, 32.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {822, PlayerPullupHeight, 24.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {823, PlayerPullupHeight, 13.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {824, PlayerPullupHeight, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {825, PlayerPullupHeight, -10.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {826, PlayerPullupHeight, -20.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {827, PlayerPullupHeight, -38.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {828, PlayerPullupHeight, -42.0f, 1.0f, 0.0f, nullptr, 0.0f, nullptr},
    {829, PlayerPullupHeight, -42.0f, 1.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pullupwall = {12, player_move_frames_pullupwall, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_vaultwall[] = {
    {830, PlayerPullupHeight, 24.0f, 0.0f, 0.0f, PlayerActionClimbStartSound, 0.0f, nullptr},
    {831, PlayerPullupHeight, 13.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {832, PlayerPullupHeight, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {833, PlayerPullupHeight, -8.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {834, PlayerPullupHeight, -32.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {835, PlayerPullupHeight, -32.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {836, PlayerPullupHeight, -36.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {837, PlayerPullupHeight, -42.0f, 2.0f, 0.0f, PlayerActionClimbFinishSound, 0.0f, nullptr},
};
const panimmove_s player_move_vaultwall = {8, player_move_frames_vaultwall, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_vaulthigh[] = {
    {838, PlayerPullupHeight, 24.0f, 0.0f, 0.0f, PlayerActionClimbStartSound, 0.0f, nullptr},
    {839, PlayerPullupHeight, 13.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {840, PlayerPullupHeight, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {841, PlayerPullupHeight, -8.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {842, PlayerPullupHeight, -32.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {843, PlayerPullupHeight, -32.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {844, PlayerPullupHeight, -36.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {845, PlayerPullupHeight, -42.0f, 2.0f, 0.0f, PlayerActionClimbFinishSound, 0.0f, nullptr},
};
const panimmove_s player_move_vaulthigh = {8, player_move_frames_vaulthigh, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpfliphandspringgo[] = {
    {846, PlayerMoveFunc, -84.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_jumpfliphandspringgo = {1, player_move_frames_jumpfliphandspringgo,
                                                      PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpfliphandspring[] = {
    {847, PlayerMoveFunc, -532.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {848, PlayerMoveFunc, -493.5f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {849, PlayerMoveFunc, -455.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {850, PlayerMoveFunc, -416.5f, 0.0f, 0.0f, PlayerActionDustPuff, 0.0f, nullptr},
    {851, PlayerMoveFunc, -378.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {852, PlayerMoveFunc, -339.5f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {853, PlayerMoveFunc, -301.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {854, PlayerMoveFunc, -262.5f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {855, PlayerMoveFunc, -224.0f, 0.0f, 0.0f, PlayerActionDustPuff, 0.0f, nullptr},
};
const panimmove_s player_move_jumpfliphandspring = {9, player_move_frames_jumpfliphandspring, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpflipback[] = {
    {856, PlayerMoveForce, -175.0f, 0.0f, 0.0f, PlayerActionJumpBack, 250.0f, nullptr},
    {857, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {858, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {859, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {860, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {861, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {862, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {863, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {864, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {865, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {866, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionDustPuff, 0.0f, nullptr},
};
const panimmove_s player_move_jumpflipback = {11, player_move_frames_jumpflipback, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pivotleftgo[] = {
    {867, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
    {868, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 6.0f, nullptr},
};
const panimmove_s player_move_pivotleftgo = {2, player_move_frames_pivotleftgo, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pivotleft[] = {
    {869, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
    {870, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 6.0f, nullptr},
};
const panimmove_s player_move_pivotleft = {2, player_move_frames_pivotleft, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pivotleftend[] = {
    {871, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
};
const panimmove_s player_move_pivotleftend = {1, player_move_frames_pivotleftend, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pivotrightgo[] = {
    {872, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
    {873, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 6.0f, nullptr},
};
const panimmove_s player_move_pivotrightgo = {2, player_move_frames_pivotrightgo, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pivotright[] = {
    {874, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
    {875, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 6.0f, nullptr},
};
const panimmove_s player_move_pivotright = {2, player_move_frames_pivotright, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pivotrightend[] = {
    {876, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
};
const panimmove_s player_move_pivotrightend = {1, player_move_frames_pivotrightend, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_nothing[] = {
    {877, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_nothing = {1, player_move_frames_nothing, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_takepuzzlepiece[] = {
    {878, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {879, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {880, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {881, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {882, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {883, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {884, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionTakePuzzle, 0.0f, nullptr},
    {885, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {886, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_takepuzzlepiece = {9, player_move_frames_takepuzzlepiece, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pushbuttongo[] = {
    {887, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {888, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {889, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {890, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {891, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {892, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {893, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionPushButton, 0.0f, nullptr},
    {894, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {895, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pushbuttongo = {9, player_move_frames_pushbuttongo, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pushleverleft[] = {
    {896, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {897, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {898, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {899, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionPushLever, 0.0f, nullptr},
    {900, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {901, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {902, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pushleverleft = {7, player_move_frames_pushleverleft, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pushleverright[] = {
    {903, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {904, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {905, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {906, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionPushLever, 0.0f, nullptr},
    {907, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {908, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {909, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pushleverright = {7, player_move_frames_pushleverright, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pulluphalfwall[] = {
    {910, PlayerPullupHeight, -32.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {911, PlayerPullupHeight, -40.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {912, PlayerPullupHeight, -44.0f, 4.0f, 0.0f, PlayerActionClimbFinishSound, 0.0f, nullptr},
};
const panimmove_s player_move_pulluphalfwall = {3, player_move_frames_pulluphalfwall, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_tumbleon1[] = {
    {913, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {914, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {915, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_tumbleon1 = {3, player_move_frames_tumbleon1, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_tumbleon2[] = {
    {916, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {917, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {918, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {919, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {920, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {921, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {922, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {923, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {924, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr}, {925, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {926, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_tumbleon2 = {11, player_move_frames_tumbleon2, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouchpivotleft[] = {
    {927, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {928, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {929, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {930, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_crouchpivotleft = {4, player_move_frames_crouchpivotleft, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouchpivotright[] = {
    {931, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {932, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {933, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {934, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_crouchpivotright = {4, player_move_frames_crouchpivotright, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpflipleft[] = {
    {935, PlayerMoveForce, 0.0f, -250.0f, 0.0f, PlayerActionJump, 300.0f, nullptr},
    {936, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {937, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {938, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {939, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {940, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {941, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {942, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {943, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {944, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {945, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {946, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {947, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {948, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
};
const panimmove_s player_move_jumpflipleft = {14, player_move_frames_jumpflipleft, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpflipright[] = {
    {949, PlayerMoveForce, 0.0f, 250.0f, 0.0f, PlayerActionJump, 300.0f, nullptr},
    {950, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {951, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {952, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {953, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {954, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {955, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {956, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {957, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {958, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {959, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {960, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {961, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {962, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
};
const panimmove_s player_move_jumpflipright = {14, player_move_frames_jumpflipright, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_lstair4[] = {
    {963, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_lstair4 = {1, player_move_frames_lstair4, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_lstair8[] = {
    {964, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_lstair8 = {1, player_move_frames_lstair8, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_lstair12[] = {
    {965, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_lstair12 = {1, player_move_frames_lstair12, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_lstair16[] = {
    {966, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_lstair16 = {1, player_move_frames_lstair16, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_rstair4[] = {
    {967, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rstair4 = {1, player_move_frames_rstair4, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_rstair8[] = {
    {968, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rstair8 = {1, player_move_frames_rstair8, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_rstair12[] = {
    {969, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rstair12 = {1, player_move_frames_rstair12, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_rstair16[] = {
    {970, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rstair16 = {1, player_move_frames_rstair16, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standreadystart[] = {
    {971, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {972, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {973, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_standreadystart = {3, player_move_frames_standreadystart, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standready[] = {
    {974, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {975, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {976, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {977, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {978, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {979, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {980, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {981, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {982, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {983, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {984, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {985, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {986, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {987, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {988, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {989, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {990, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {991, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {992, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {993, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {994, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {995, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {996, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_standready = {23, player_move_frames_standready, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standreadyend[] = {
    {997, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {998, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {999, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_standreadyend = {3, player_move_frames_standreadyend, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standlookleft[] = {
    {1000, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1001, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1002, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1003, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1004, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1005, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1006, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1007, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1008, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1009, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1010, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1011, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1012, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1013, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1014, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1015, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1016, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1017, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1018, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1019, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1020, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1021, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_standlookleft = {22, player_move_frames_standlookleft, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_standlookright[] = {
    {1022, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1023, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1024, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1025, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1026, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1027, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1028, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1029, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1030, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1031, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1032, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1033, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1034, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1035, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1036, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1037, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1038, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1039, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1040, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1041, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1042, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1043, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_standlookright = {22, player_move_frames_standlookright, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_defensivespell[] = {
    {1044, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_defensivespell = {1, player_move_frames_defensivespell, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_paina[] = {
    {1045, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1046, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1047, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1048, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_paina = {4, player_move_frames_paina, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_painb[] = {
    {1049, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1050, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_painb = {2, player_move_frames_painb, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pest1[] = {
    {1051, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1052, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1053, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFly, 0.0f, PlayerAnimLowerIdle},
    {1054, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1055, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1056, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1057, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1058, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1059, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1060, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1061, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1062, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1063, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1064, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1065, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1066, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSlap, 0.0f, PlayerAnimLowerIdle},
    {1067, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1068, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1069, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1070, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1071, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1072, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_pest1 = {22, player_move_frames_pest1, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pest2[] = {
    {1073, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1074, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1075, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFly, 0.0f, PlayerAnimLowerIdle},
    {1076, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1077, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1078, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1079, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1080, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1081, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1082, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1083, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1084, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1085, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1086, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1087, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1088, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1089, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1090, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1091, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1092, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1093, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSlap, 0.0f, PlayerAnimLowerIdle},
    {1094, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1095, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1096, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1097, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1098, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1099, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1100, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1101, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1102, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_pest2 = {30, player_move_frames_pest2, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_fallleft[] = {
    {1103, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1104, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1105, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1106, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_fallleft = {4, player_move_frames_fallleft, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_fallright[] = {
    {1107, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1108, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1109, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1110, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_fallright = {4, player_move_frames_fallright, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_fallleftend[] = {
    {1111, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1112, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1113, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1114, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1115, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1116, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1117, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1118, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1119, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1120, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_fallleftend = {10, player_move_frames_fallleftend, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_fallrightend[] = {
    {1121, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1122, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1123, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1124, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1125, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1126, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1127, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1128, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1129, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1130, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_fallrightend = {10, player_move_frames_fallrightend, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_death1[] = {
    {1131, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1132, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1133, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1134, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1135, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1136, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1137, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1138, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1139, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1140, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1141, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1142, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1143, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1144, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerSetDead},
};
const panimmove_s player_move_death1 = {14, player_move_frames_death1, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_slide_forward[] = {
    {1145, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerPlaySlide},
    {1146, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1147, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1148, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1149, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1150, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1151, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1152, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1153, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1154, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1155, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1156, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_slide_forward = {12, player_move_frames_slide_forward, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_slide_backward[] = {
    {1157, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerPlaySlide},
    {1158, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1159, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1160, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1161, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1162, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1163, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1164, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1165, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1166, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1167, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1168, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_slide_backward = {12, player_move_frames_slide_backward, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_roll_l[] = {
    {1169, PlayerMoveFunc, 0.0f, -420.0f, 0.0f, PlayerActionDustPuff, 0.0f, PlayerActionSetCrouchHeight},
    {1170, PlayerMoveFunc, 0.0f, -378.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1171, PlayerMoveFunc, 0.0f, -336.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
    {1172, PlayerMoveFunc, 0.0f, -294.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1173, PlayerMoveFunc, 0.0f, -252.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1174, PlayerMoveFunc, 0.0f, -210.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1175, PlayerMoveFunc, 0.0f, -168.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1176, PlayerMoveFunc, 0.0f, -126.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1177, PlayerMoveFunc, 0.0f, -84.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_roll_l = {9, player_move_frames_roll_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_roll_r[] = {
    {1178, PlayerMoveFunc, 0.0f, 420.0f, 0.0f, PlayerActionDustPuff, 0.0f, PlayerActionSetCrouchHeight},
    {1179, PlayerMoveFunc, 0.0f, 378.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1180, PlayerMoveFunc, 0.0f, 336.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
    {1181, PlayerMoveFunc, 0.0f, 294.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1182, PlayerMoveFunc, 0.0f, 252.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1183, PlayerMoveFunc, 0.0f, 210.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1184, PlayerMoveFunc, 0.0f, 168.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1185, PlayerMoveFunc, 0.0f, 126.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1186, PlayerMoveFunc, 0.0f, 84.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_roll_r = {9, player_move_frames_roll_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_roll_b[] = {
    {1187, PlayerMoveFunc, -420.0f, 0.0f, 0.0f, PlayerActionDustPuff, 0.0f, PlayerActionSetCrouchHeight},
    {1188, PlayerMoveFunc, -378.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1189, PlayerMoveFunc, -336.0f, 0.0f, 0.0f, PlayerActionFootstep, 1.0f, nullptr},
    {1190, PlayerMoveFunc, -294.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1191, PlayerMoveFunc, -252.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1192, PlayerMoveFunc, -210.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1193, PlayerMoveFunc, -168.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1194, PlayerMoveFunc, -126.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1195, PlayerMoveFunc, -84.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_roll_b = {9, player_move_frames_roll_b, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_on[] = {
    {1196, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1197, PlayerClimbingMoveFunc, 2.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1198, PlayerClimbingMoveFunc, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1199, PlayerClimbingMoveFunc, 16.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1200, PlayerClimbingMoveFunc, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1201, PlayerClimbingMoveFunc, 4.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1202, PlayerClimbingMoveFunc, 2.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_climb_on = {7, player_move_frames_climb_on, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_hold_r[] = {
    {1203, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1204, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1205, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1206, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1207, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1208, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1209, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1210, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1211, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1212, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1213, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1214, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1215, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1216, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1217, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1218, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1219, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1220, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1221, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1222, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1223, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_hold_r = {21, player_move_frames_climb_hold_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_hold_l[] = {
    {1224, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1225, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1226, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1227, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1228, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1229, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1230, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1231, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1232, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1233, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1234, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1235, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1236, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1237, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1238, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1239, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1240, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1241, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1242, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1243, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1244, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_hold_l = {21, player_move_frames_climb_hold_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_up_start_r[] = {
    {1245, PlayerClimbingMoveFunc, 2.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1246, PlayerClimbingMoveFunc, 4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1247, PlayerClimbingMoveFunc, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_up_start_r = {3, player_move_frames_climb_up_start_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_up_start_l[] = {
    {1248, PlayerClimbingMoveFunc, 2.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1249, PlayerClimbingMoveFunc, 4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1250, PlayerClimbingMoveFunc, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_up_start_l = {3, player_move_frames_climb_up_start_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_down_start_r[] = {
    {1251, PlayerClimbingMoveFunc, -8.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1252, PlayerClimbingMoveFunc, -4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1253, PlayerClimbingMoveFunc, -2.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_down_start_r = {3, player_move_frames_climb_down_start_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_down_start_l[] = {
    {1254, PlayerClimbingMoveFunc, -8.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1255, PlayerClimbingMoveFunc, -4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1256, PlayerClimbingMoveFunc, -2.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_down_start_l = {3, player_move_frames_climb_down_start_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_up_r[] = {
    {1257, PlayerClimbingMoveFunc, 2.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1258, PlayerClimbingMoveFunc, 4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1259, PlayerClimbingMoveFunc, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1260, PlayerClimbingMoveFunc, 4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_up_r = {4, player_move_frames_climb_up_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_up_l[] = {
    {1261, PlayerClimbingMoveFunc, 2.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1262, PlayerClimbingMoveFunc, 4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1263, PlayerClimbingMoveFunc, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1264, PlayerClimbingMoveFunc, 4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_up_l = {4, player_move_frames_climb_up_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_down_r[] = {
    {1265, PlayerClimbingMoveFunc, -6.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1266, PlayerClimbingMoveFunc, -12.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1267, PlayerClimbingMoveFunc, -4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1268, PlayerClimbingMoveFunc, -2.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_down_r = {4, player_move_frames_climb_down_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_down_l[] = {
    {1269, PlayerClimbingMoveFunc, -6.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1270, PlayerClimbingMoveFunc, -12.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1271, PlayerClimbingMoveFunc, -4.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1272, PlayerClimbingMoveFunc, -2.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_down_l = {4, player_move_frames_climb_down_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_settle_r[] = {
    {1273, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1274, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1275, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_settle_r = {3, player_move_frames_climb_settle_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_settle_l[] = {
    {1276, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1277, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1278, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1279, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
    {1280, PlayerClimbingMoveFunc, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRopeMove},
};
const panimmove_s player_move_climb_settle_l = {5, player_move_frames_climb_settle_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_climb_off[] = {
    {1281, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1282, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1283, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1284, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_climb_off = {4, player_move_frames_climb_off, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_knockdown[] = {
    {1285, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1286, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1287, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1288, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1289, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1290, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1291, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1292, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1293, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1294, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1295, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1296, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1297, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1298, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1299, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1300, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_knockdown = {16, player_move_frames_knockdown, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_knockdown_getup[] = {
    {1301, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1302, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1303, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1304, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckUncrouchToFinishSeq},
    {1305, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1306, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_knockdown_getup = {6, player_move_frames_knockdown_getup, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_knockdown_evade[] = {
    {1307, PlayerMoveFunc, -140.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionSetCrouchHeight},
    {1308, PlayerMoveFunc, -113.8f, 0.0f, 0.0f, PlayerActionDustPuff, 0.0f, nullptr},
    {1309, PlayerMoveFunc, -87.5f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1310, PlayerMoveFunc, -61.2f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1311, PlayerMoveFunc, -35.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_knockdown_evade = {5, player_move_frames_knockdown_evade, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_shrine[] = {
    {1312, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionShrineEffect, 0.0f, nullptr},
    {1313, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1314, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1315, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1316, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1317, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1318, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1319, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1320, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1321, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1322, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1323, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1324, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1325, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1326, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1327, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1328, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1329, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1330, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1331, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_shrine = {20, player_move_frames_shrine, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pushpull_ready[] = {
    {1332, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pushpull_ready = {1, player_move_frames_pushpull_ready, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pushpull_stand[] = {
    {1333, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pushpull_stand = {1, player_move_frames_pushpull_stand, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_push_go[] = {
    {1334, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_push_go = {1, player_move_frames_push_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_push[] = {
    {1335, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_push = {1, player_move_frames_push, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_push_end_l[] = {
    {1336, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_push_end_l = {1, player_move_frames_push_end_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_push_end_r[] = {
    {1337, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_push_end_r = {1, player_move_frames_push_end_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pull_go[] = {
    {1338, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pull_go = {1, player_move_frames_pull_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pull[] = {
    {1339, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pull = {1, player_move_frames_pull, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_pull_end[] = {
    {1340, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_pull_end = {1, player_move_frames_pull_end, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_takepuzzleunderwater[] = {
    {1341, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1342, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1343, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1344, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1345, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1346, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1347, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionTakePuzzle, 0.0f, nullptr},
    {1348, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1349, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1350, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1351, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_takepuzzleunderwater = {11, player_move_frames_takepuzzleunderwater,
                                                      PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_drown[] = {
    {1352, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1353, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1354, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1355, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1356, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1357, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1358, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1359, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1360, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1361, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1362, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1363, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1364, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1365, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1366, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1367, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1368, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1369, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1370, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1371, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1372, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1373, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1374, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1375, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1376, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1377, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1378, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1379, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1380, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1381, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1382, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1383, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1384, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1385, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1386, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1387, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1388, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1389, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1390, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1391, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerSetDead},
};
const panimmove_s player_move_drown = {40, player_move_frames_drown, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_rollfromfflip[] = {
    {1392, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1393, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1394, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1395, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1396, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_rollfromfflip = {5, player_move_frames_rollfromfflip, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_forward_flip_l_go[] = {
    {1397, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFlip, 100.0f, nullptr},
};
const panimmove_s player_move_forward_flip_l_go = {1, player_move_frames_forward_flip_l_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_forward_flip_r_go[] = {
    {1398, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionFlip, 100.0f, nullptr},
};
const panimmove_s player_move_forward_flip_r_go = {1, player_move_frames_forward_flip_r_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_forward_flip_l[] = {
    {1399, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionSetCrouchHeight},
    {1400, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1401, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1402, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckUncrouchToFinishSeq},
    {1403, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {1404, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
};
const panimmove_s player_move_forward_flip_l = {6, player_move_frames_forward_flip_l, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_forward_flip_r[] = {
    {1405, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionSetCrouchHeight},
    {1406, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1407, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1408, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckUncrouchToFinishSeq},
    {1409, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
    {1410, PlayerJumpNudge, 64.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, nullptr},
};
const panimmove_s player_move_forward_flip_r = {6, player_move_frames_forward_flip_r, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walk_strafe_left[] = {
    {1411, PlayerMoveFunc, 217.0f, -150.0f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckWalkUnStrafe},
    {1412, PlayerMoveFunc, 220.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1413, PlayerMoveFunc, 223.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1414, PlayerMoveFunc, 226.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1415, PlayerMoveFunc, 229.0f, -150.0f, 0.0f, PlayerActionFootstep, 7.0f, PlayerActionCheckWalkUnStrafe},
    {1416, PlayerMoveFunc, 232.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1417, PlayerMoveFunc, 235.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1418, PlayerMoveFunc, 238.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
};
const panimmove_s player_move_walk_strafe_left = {8, player_move_frames_walk_strafe_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walk_strafe_right[] = {
    {1419, PlayerMoveFunc, 217.0f, 150.0f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckWalkUnStrafe},
    {1420, PlayerMoveFunc, 220.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1421, PlayerMoveFunc, 223.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1422, PlayerMoveFunc, 226.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1423, PlayerMoveFunc, 229.0f, 150.0f, 0.0f, PlayerActionFootstep, 7.0f, PlayerActionCheckWalkUnStrafe},
    {1424, PlayerMoveFunc, 232.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1425, PlayerMoveFunc, 235.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
    {1426, PlayerMoveFunc, 238.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkUnStrafe},
};
const panimmove_s player_move_walk_strafe_right = {8, player_move_frames_walk_strafe_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_run_strafe_left[] = {
    {1427, PlayerMoveFunc, 476.0f, -476.0f, 0.0f, PlayerActionFootstep, 3.0f, PlayerActionCheckRunUnStrafe},
    {1428, PlayerMoveFunc, 476.0f, -476.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRunUnStrafe},
    {1429, PlayerMoveFunc, 476.0f, -476.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRunUnStrafe},
    {1430, PlayerMoveFunc, 476.0f, -476.0f, 0.0f, PlayerActionFootstep, 8.0f, PlayerActionCheckRunUnStrafe},
    {1431, PlayerMoveFunc, 476.0f, -476.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRunUnStrafe},
    {1432, PlayerMoveFunc, 476.0f, -476.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRunUnStrafe},
};
const panimmove_s player_move_run_strafe_left = {6, player_move_frames_run_strafe_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_run_strafe_right[] = {
    {1433, PlayerMoveFunc, 476.0f, 476.0f, 0.0f, PlayerActionFootstep, 3.0f, PlayerActionCheckRunUnStrafe},
    {1434, PlayerMoveFunc, 476.0f, 476.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRunUnStrafe},
    {1435, PlayerMoveFunc, 476.0f, 476.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRunUnStrafe},
    {1436, PlayerMoveFunc, 476.0f, 476.0f, 0.0f, PlayerActionFootstep, 8.0f, PlayerActionCheckRunUnStrafe},
    {1437, PlayerMoveFunc, 476.0f, 476.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRunUnStrafe},
    {1438, PlayerMoveFunc, 476.0f, 476.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckRunUnStrafe},
};
const panimmove_s player_move_run_strafe_right = {6, player_move_frames_run_strafe_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_turn180[] = {
    {1439, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSetQTEndTime, 0.0f, PlayerActionTurn180},
    {1440, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionTurn180},
    {1441, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionTurn180},
    {1442, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionTurn180},
    {1443, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerActionTurn180},
};
const panimmove_s player_move_turn180 = {5, player_move_frames_turn180, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_dash_left_go[] = {
    {1444, PlayerMoveFunc, 0.0f, -280.0f, 0.0f, PlayerActionFootstep, 3.0f, PlayerActionCheckBranchRunningStrafe},
};
const panimmove_s player_move_dash_left_go = {1, player_move_frames_dash_left_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_dash_left[] = {
    {1445, PlayerMoveFunc, 0.0f, -280.0f, 0.0f, PlayerActionFootstep, 3.0f, PlayerActionCheckBranchRunningStrafe},
    {1446, PlayerMoveFunc, 0.0f, -280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1447, PlayerMoveFunc, 0.0f, -280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1448, PlayerMoveFunc, 0.0f, -280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1449, PlayerMoveFunc, 0.0f, -280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1450, PlayerMoveFunc, 0.0f, -280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1451, PlayerMoveFunc, 0.0f, -280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
};
const panimmove_s player_move_dash_left = {7, player_move_frames_dash_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_dash_right_go[] = {
    {1452, PlayerMoveFunc, 0.0f, 280.0f, 0.0f, PlayerActionFootstep, 3.0f, PlayerActionCheckBranchRunningStrafe},
};
const panimmove_s player_move_dash_right_go = {1, player_move_frames_dash_right_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_dash_right[] = {
    {1453, PlayerMoveFunc, 0.0f, 280.0f, 0.0f, PlayerActionFootstep, 3.0f, PlayerActionCheckBranchRunningStrafe},
    {1454, PlayerMoveFunc, 0.0f, 280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1455, PlayerMoveFunc, 0.0f, 280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1456, PlayerMoveFunc, 0.0f, 280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1457, PlayerMoveFunc, 0.0f, 280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1458, PlayerMoveFunc, 0.0f, 280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
    {1459, PlayerMoveFunc, 0.0f, 280.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckBranchRunningStrafe},
};
const panimmove_s player_move_dash_right = {7, player_move_frames_dash_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkb_strafe_left[] = {
    {1460, PlayerMoveFunc, -245.0f, -150.0f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckWalkBackUnStrafe},
    {1461, PlayerMoveFunc, -238.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBackUnStrafe},
    {1462, PlayerMoveFunc, -231.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBackUnStrafe},
    {1463, PlayerMoveFunc, -224.0f, -150.0f, 0.0f, PlayerActionFootstep, 7.0f, PlayerActionCheckWalkBackUnStrafe},
    {1464, PlayerMoveFunc, -217.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBackUnStrafe},
    {1465, PlayerMoveFunc, -210.0f, -150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBackUnStrafe},
};
const panimmove_s player_move_walkb_strafe_left = {6, player_move_frames_walkb_strafe_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_walkb_strafe_right[] = {
    {1466, PlayerMoveFunc, -245.0f, 150.0f, 0.0f, PlayerActionFootstep, 2.0f, PlayerActionCheckWalkBackUnStrafe},
    {1467, PlayerMoveFunc, -238.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBackUnStrafe},
    {1468, PlayerMoveFunc, -231.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBackUnStrafe},
    {1469, PlayerMoveFunc, -224.0f, 150.0f, 0.0f, PlayerActionFootstep, 7.0f, PlayerActionCheckWalkBackUnStrafe},
    {1470, PlayerMoveFunc, -217.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBackUnStrafe},
    {1471, PlayerMoveFunc, -210.0f, 150.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckWalkBackUnStrafe},
};
const panimmove_s player_move_walkb_strafe_right = {6, player_move_frames_walkb_strafe_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_overhang[] = {
    {1472, PlayerPullupHeight, 46.0f, 0.0f, 0.0f, PlayerActionClimbStartSound, 0.0f, nullptr},
    {1473, PlayerPullupHeight, 46.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1474, PlayerPullupHeight, 46.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1475, PlayerPullupHeight, 46.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1476, PlayerPullupHeight, 46.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1477, PlayerPullupHeight, 46.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1478, PlayerPullupHeight, 46.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1479, PlayerPullupHeight, 32.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1480, PlayerPullupHeight, 16.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1481, PlayerPullupHeight, 8.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1482, PlayerPullupHeight, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1483, PlayerPullupHeight, -16.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1484, PlayerPullupHeight, -32.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1485, PlayerPullupHeight, -40.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1486, PlayerPullupHeight, -48.0f, 2.0f, 0.0f, PlayerActionClimbFinishSound, 0.0f, nullptr},
};
const panimmove_s player_move_overhang = {15, player_move_frames_overhang, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_death_b[] = {
    {1487, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1488, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1489, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1490, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1491, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1492, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1493, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1494, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1495, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1496, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1497, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1498, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1499, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1500, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1501, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1502, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1503, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1504, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1505, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1506, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1507, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1508, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1509, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1510, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1511, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1512, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1513, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1514, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1515, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1516, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1517, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1518, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1519, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1520, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1521, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerSetDead},
};
const panimmove_s player_move_death_b = {35, player_move_frames_death_b, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_death_fly_forward[] = {
    {1522, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1523, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1524, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1525, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1526, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1527, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1528, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1529, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1530, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1531, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1532, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1533, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1534, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerSetDead},
};
const panimmove_s player_move_death_fly_forward = {13, player_move_frames_death_fly_forward, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_death_fly_back[] = {
    {1535, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1536, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1537, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1538, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1539, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1540, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1541, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1542, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1543, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1544, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1545, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1546, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1547, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerSetDead},
};
const panimmove_s player_move_death_fly_back = {13, player_move_frames_death_fly_back, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_death_choke[] = {
    {1548, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1549, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1550, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1551, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1552, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1553, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1554, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1555, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1556, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1557, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1558, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1559, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1560, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1561, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1562, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1563, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1564, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1565, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1566, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1567, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1568, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1569, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1570, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1571, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1572, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1573, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1574, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1575, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1576, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1577, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1578, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1579, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1580, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1581, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1582, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerSetDead},
};
const panimmove_s player_move_death_choke = {35, player_move_frames_death_choke, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_idle_lookback[] = {
    {1583, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1584, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1585, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1586, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1587, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1588, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1589, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1590, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1591, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1592, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1593, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1594, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1595, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1596, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1597, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1598, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1599, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1600, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1601, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1602, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1603, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1604, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1605, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1606, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1607, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1608, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1609, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1610, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1611, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_idle_lookback = {29, player_move_frames_idle_lookback, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_idle_scratch_ass[] = {
    {1612, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1613, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1614, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1615, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1616, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1617, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1618, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1619, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1620, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionScratch, 0.0f, PlayerAnimLowerIdle},
    {1621, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1622, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1623, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1624, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1625, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1626, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1627, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1628, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1629, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1630, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1631, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1632, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1633, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1634, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1635, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1636, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_idle_scratch_ass = {25, player_move_frames_idle_scratch_ass, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_idle_wipe_brow[] = {
    {1637, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1638, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1639, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1640, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1641, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1642, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSigh, 0.0f, PlayerAnimLowerIdle},
    {1643, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1644, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1645, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1646, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1647, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1648, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1649, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1650, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1651, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1652, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1653, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1654, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1655, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_idle_wipe_brow = {19, player_move_frames_idle_wipe_brow, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_creepb_strafe_left[] = {
    {1656, PlayerMoveFunc, -81.2f, -81.2f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1657, PlayerMoveFunc, -85.1f, -85.1f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1658, PlayerMoveFunc, -89.1f, -89.1f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1659, PlayerMoveFunc, -93.0f, -93.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1660, PlayerMoveFunc, -97.0f, -97.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1661, PlayerMoveFunc, -100.9f, -100.9f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1662, PlayerMoveFunc, -104.9f, -104.9f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1663, PlayerMoveFunc, -108.8f, -108.8f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1664, PlayerMoveFunc, -112.8f, -112.8f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1665, PlayerMoveFunc, -116.7f, -116.7f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1666, PlayerMoveFunc, -120.7f, -120.7f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1667, PlayerMoveFunc, -124.6f, -124.6f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
};
const panimmove_s player_move_creepb_strafe_left = {12, player_move_frames_creepb_strafe_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_creepb_strafe_right[] = {
    {1668, PlayerMoveFunc, -81.2f, 81.2f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1669, PlayerMoveFunc, -85.1f, 85.1f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1670, PlayerMoveFunc, -89.1f, 89.1f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1671, PlayerMoveFunc, -93.0f, 93.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1672, PlayerMoveFunc, -97.0f, 97.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1673, PlayerMoveFunc, -100.9f, 100.9f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1674, PlayerMoveFunc, -104.9f, 104.9f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1675, PlayerMoveFunc, -108.8f, 108.8f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1676, PlayerMoveFunc, -112.8f, 112.8f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1677, PlayerMoveFunc, -116.7f, 116.7f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1678, PlayerMoveFunc, -120.7f, 120.7f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
    {1679, PlayerMoveFunc, -124.6f, 124.6f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepBackUnStrafe},
};
const panimmove_s player_move_creepb_strafe_right = {12, player_move_frames_creepb_strafe_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_creep_strafe_left[] = {
    {1680, PlayerMoveFunc, 81.2f, -81.2f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1681, PlayerMoveFunc, 85.3f, -85.3f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1682, PlayerMoveFunc, 89.3f, -89.3f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1683, PlayerMoveFunc, 93.4f, -93.4f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1684, PlayerMoveFunc, 97.5f, -97.5f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1685, PlayerMoveFunc, 101.6f, -101.6f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1686, PlayerMoveFunc, 105.6f, -105.6f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1687, PlayerMoveFunc, 109.7f, -109.7f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1688, PlayerMoveFunc, 113.8f, -113.8f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1689, PlayerMoveFunc, 117.9f, -117.9f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1690, PlayerMoveFunc, 121.9f, -121.9f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1691, PlayerMoveFunc, 126.0f, -126.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
};
const panimmove_s player_move_creep_strafe_left = {12, player_move_frames_creep_strafe_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_creep_strafe_right[] = {
    {1692, PlayerMoveFunc, 81.2f, 81.2f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1693, PlayerMoveFunc, 85.3f, 85.3f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1694, PlayerMoveFunc, 89.3f, 89.3f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1695, PlayerMoveFunc, 93.4f, 93.4f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1696, PlayerMoveFunc, 97.5f, 97.5f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1697, PlayerMoveFunc, 101.6f, 101.6f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1698, PlayerMoveFunc, 105.6f, 105.6f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1699, PlayerMoveFunc, 109.7f, 109.7f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1700, PlayerMoveFunc, 113.8f, 113.8f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1701, PlayerMoveFunc, 117.9f, 117.9f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1702, PlayerMoveFunc, 121.9f, 121.9f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
    {1703, PlayerMoveFunc, 126.0f, 126.0f, 0.0f, nullptr, 0.0f, PlayerActionCheckCreepUnStrafe},
};
const panimmove_s player_move_creep_strafe_right = {12, player_move_frames_creep_strafe_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouch_creep_forward[] = {
    {1704, PlayerMoveFunc, 60.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1705, PlayerMoveFunc, 60.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1706, PlayerMoveFunc, 60.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1707, PlayerMoveFunc, 60.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_crouch_creep_forward = {4, player_move_frames_crouch_creep_forward,
                                                      PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouch_creep_back[] = {
    {1708, PlayerMoveFunc, -60.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1709, PlayerMoveFunc, -60.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1710, PlayerMoveFunc, -60.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1711, PlayerMoveFunc, -60.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_crouch_creep_back = {4, player_move_frames_crouch_creep_back, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouch_creep_left[] = {
    {1712, PlayerMoveFunc, 0.0f, -60.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1713, PlayerMoveFunc, 0.0f, -60.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1714, PlayerMoveFunc, 0.0f, -60.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1715, PlayerMoveFunc, 0.0f, -60.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_crouch_creep_left = {4, player_move_frames_crouch_creep_left, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_crouch_creep_right[] = {
    {1716, PlayerMoveFunc, 0.0f, 60.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1717, PlayerMoveFunc, 0.0f, 60.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1718, PlayerMoveFunc, 0.0f, 60.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1719, PlayerMoveFunc, 0.0f, 60.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_crouch_creep_right = {4, player_move_frames_crouch_creep_right, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_swim_fast_go[] = {
    {1720, PlayerSwimMoveFunc, 64.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1721, PlayerSwimMoveFunc, 122.7f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1722, PlayerSwimMoveFunc, 181.3f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1723, PlayerSwimMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_swim_fast_go = {4, player_move_frames_swim_fast_go, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_swim_fast[] = {
    {1724, PlayerSwimMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1725, PlayerSwimMoveFunc, 240.0f, 0.0f, 0.0f, PlayerActionSwimSound, 2.0f, nullptr},
    {1726, PlayerSwimMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1727, PlayerSwimMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1728, PlayerSwimMoveFunc, 240.0f, 0.0f, 0.0f, PlayerActionSwimSound, 2.0f, nullptr},
    {1729, PlayerSwimMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1730, PlayerSwimMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s player_move_swim_fast = {7, player_move_frames_swim_fast, PlayerAnimLowerUpdate};

static const panimframe_s player_move_frames_jumpuploop[] = {
    {1731, PlayerMoveALittle, 10.0f, 0.0f, 0.0f, PlayerActionCheckGrab, 0.0f, PlayerMoveAdd},
};
const panimmove_s player_move_jumpuploop = {1, player_move_frames_jumpuploop, nullptr};

static const panimframe_s player_move_frames_fallwalkloop[] = {
    {1732, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionCheckFallingGrab, 0.0f, nullptr},
};
const panimmove_s player_move_fallwalkloop = {1, player_move_frames_fallwalkloop, nullptr};

static const panimframe_s player_move_frames_sswimidle[] = {
    {1733, nullptr, 0.0f, 0.0f, 0.0f, PlayerActionSwimIdleSound, 0.0f, PlayerAnimLowerIdle},
    {1734, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1735, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1736, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1737, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1738, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1739, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1740, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1741, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1742, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1743, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1744, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1745, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1746, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1747, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_sswimidle = {15, player_move_frames_sswimidle, nullptr};

static const panimframe_s player_move_frames_idle_under[] = {
    {1748, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1749, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1750, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1751, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1752, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1753, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1754, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1755, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1756, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1757, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1758, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1759, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1760, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1761, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1762, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1763, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1764, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1765, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1766, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
    {1767, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerIdle},
};
const panimmove_s player_move_idle_under = {20, player_move_frames_idle_under, nullptr};

static const panimframe_s chickenp_move_frames_dummy[] = {
    {1768, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_dummy = {1, chickenp_move_frames_dummy, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_stand[] = {
    {1769, nullptr, 0.0f, 0.0f, 0.0f, PlayerChickenCluck, 0.0f, ChickenBranchidle},
    {1770, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1771, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1772, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1773, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1774, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
};
const panimmove_s chickenp_move_stand = {6, chickenp_move_frames_stand, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_stand1[] = {
    {1775, nullptr, 0.0f, 0.0f, 0.0f, PlayerChickenCluck, 0.0f, ChickenBranchidle},
    {1776, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1777, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1778, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1779, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1780, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1781, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1782, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1783, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1784, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1785, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1786, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1787, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1788, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1789, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1790, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1791, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1792, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1793, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1794, nullptr, 0.0f, 0.0f, 0.0f, PlayerChickenCluck, 0.0f, ChickenBranchidle},
    {1795, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1796, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1797, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1798, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1799, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1800, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1801, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1802, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1803, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
};
const panimmove_s chickenp_move_stand1 = {29, chickenp_move_frames_stand1, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_stand2[] = {
    {1804, nullptr, 0.0f, 0.0f, 0.0f, PlayerChickenCluck, 0.0f, ChickenBranchidle},
    {1805, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1806, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1807, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1808, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1809, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1810, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1811, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1812, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1813, nullptr, 0.0f, 0.0f, 0.0f, PlayerChickenCluck, 1.0f, ChickenBranchidle},
    {1814, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1815, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1816, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1817, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1818, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1819, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1820, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1821, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
    {1822, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, ChickenBranchidle},
};
const panimmove_s chickenp_move_stand2 = {19, chickenp_move_frames_stand2, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_run[] = {
    {1823, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1824, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1825, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1826, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1827, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1828, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
};
const panimmove_s chickenp_move_run = {6, chickenp_move_frames_run, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_walk[] = {
    {1829, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1830, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1831, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1832, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1833, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1834, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1835, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1836, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
};
const panimmove_s chickenp_move_walk = {8, chickenp_move_frames_walk, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_runb[] = {
    {1837, PlayerMoveFunc, -300.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1838, PlayerMoveFunc, -300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1839, PlayerMoveFunc, -300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1840, PlayerMoveFunc, -300.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1841, PlayerMoveFunc, -300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1842, PlayerMoveFunc, -300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
};
const panimmove_s chickenp_move_runb = {6, chickenp_move_frames_runb, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_back[] = {
    {1843, PlayerMoveFunc, -240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1844, PlayerMoveFunc, -240.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1845, PlayerMoveFunc, -240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1846, PlayerMoveFunc, -240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1847, PlayerMoveFunc, -240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1848, PlayerMoveFunc, -240.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1849, PlayerMoveFunc, -240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1850, PlayerMoveFunc, -240.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
};
const panimmove_s chickenp_move_back = {8, chickenp_move_frames_back, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_bite[] = {
    {1851, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1852, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1853, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1854, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1855, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1856, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1857, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1858, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1859, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1860, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1861, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1862, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_bite = {12, chickenp_move_frames_bite, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_strafel[] = {
    {1863, PlayerMoveFunc, 0.0f, -185.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1864, PlayerMoveFunc, 0.0f, -185.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1865, PlayerMoveFunc, 0.0f, -185.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1866, PlayerMoveFunc, 0.0f, -185.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1867, PlayerMoveFunc, 0.0f, -185.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1868, PlayerMoveFunc, 0.0f, -185.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
};
const panimmove_s chickenp_move_strafel = {6, chickenp_move_frames_strafel, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_strafer[] = {
    {1869, PlayerMoveFunc, 0.0f, 185.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1870, PlayerMoveFunc, 0.0f, 185.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1871, PlayerMoveFunc, 0.0f, 185.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1872, PlayerMoveFunc, 0.0f, 185.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1873, PlayerMoveFunc, 0.0f, 185.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1874, PlayerMoveFunc, 0.0f, 185.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
};
const panimmove_s chickenp_move_strafer = {6, chickenp_move_frames_strafer, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_jump_loop[] = {
    {1875, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerChickenCheckFlap},
};
const panimmove_s chickenp_move_jump_loop = {1, chickenp_move_frames_jump_loop, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_jump_flap[] = {
    {1876, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerChickenFlap},
};
const panimmove_s chickenp_move_jump_flap = {1, chickenp_move_frames_jump_flap, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_attack[] = {
    {1877, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1878, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1879, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1880, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1881, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerChickenBite},
    {1882, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_attack = {6, chickenp_move_frames_attack, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_runattack[] = {
    {1883, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerChickenBite},
    {1884, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1885, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
    {1886, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1887, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1888, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, ChickenStepSound, 0.0f, PlayerAnimLowerUpdate},
};
const panimmove_s chickenp_move_runattack = {6, chickenp_move_frames_runattack, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_swim_idle[] = {
    {1889, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1890, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1891, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1892, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1893, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1894, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
};
const panimmove_s chickenp_move_swim_idle = {6, chickenp_move_frames_swim_idle, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_swim[] = {
    {1895, PlayerMoveFunc, 75.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1896, PlayerMoveFunc, 150.0f, 0.0f, 0.0f, nullptr, 0.0f, PlayerAnimLowerUpdate},
    {1897, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_swim = {3, chickenp_move_frames_swim, PlayerAnimLowerUpdate};

static const panimframe_s chickenp_move_frames_jump[] = {
    {1898, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1899, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1900, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_jump = {3, chickenp_move_frames_jump, PlayerChickenJump};

static const panimframe_s chickenp_move_frames_wjump[] = {
    {1901, PlayerMoveFunc, 120.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1902, PlayerMoveFunc, 240.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1903, PlayerMoveFunc, 480.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_wjump = {3, chickenp_move_frames_wjump, PlayerChickenJump};

static const panimframe_s chickenp_move_frames_rjump[] = {
    {1904, PlayerMoveFunc, 150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1905, PlayerMoveFunc, 300.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1906, PlayerMoveFunc, 600.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_rjump = {3, chickenp_move_frames_rjump, PlayerChickenJump};

static const panimframe_s chickenp_move_frames_wjumpb[] = {
    {1907, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1908, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1909, nullptr, 0.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_wjumpb = {3, chickenp_move_frames_wjumpb, PlayerChickenJump};

static const panimframe_s chickenp_move_frames_rjumpb[] = {
    {1910, PlayerMoveFunc, -600.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1911, PlayerMoveFunc, -300.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
    {1912, PlayerMoveFunc, -150.0f, 0.0f, 0.0f, nullptr, 0.0f, nullptr},
};
const panimmove_s chickenp_move_rjumpb = {3, chickenp_move_frames_rjumpb, PlayerChickenJump};
