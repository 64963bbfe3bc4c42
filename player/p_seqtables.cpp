// The player's sequence tables: one row per sequence number for the control,
// the move with its switches and flags, and the whole-body columns; then the
// chicken's control and move rows. Data only; p_anim.cpp reads it.
#include "p_local.h"

// Holds the player's animation sequences as parallel constant arrays, where one sequence number
// picks the same row in each. A control row gives sequence numbers to go on to and may name a
// branch function, so the result leads back into the same arrays. The move rows then give the
// animation for that number, and the chicken pair answers the same numbers with its own moves. Row
// order is therefore the contract: adding, removing or moving a row means doing so in every array
// and renumbering the literals that point past it. A name row left out at the end would become a
// null pointer.
const char *const SeqName[NUM_PLAYER_SEQS] = {
    "NONE",
    "WSWORD_STD1",
    "WSWORD_STD2",
    "WSWORD_STEP2",
    "WSWORD_STEP",
    "WSWORD_BACK",
    "WSWORD_DOWNSTAB",
    "WSWORD_STABHOLD",
    "WSWORD_PULLOUT",
    "WSWORD_BLOCK_L",
    "WSWORD_BLOCK2_L",
    "WSWORD_BLOCKATK_L",
    "WSWORD_BLOCK_R",
    "WSWORD_BLOCK2_R",
    "WSWORD_BLOCKATK_R",
    "WSWORD_BLOCKED_L",
    "WSWORD_BLOCKED_R",
    "WFIREBALL",
    "WARRAY",
    "WSPHERE_GO",
    "WSPHERE_LOOP",
    "WSPHERE_FIRE1",
    "WSPHERE_FIRE2",
    "WSPHERE_FIRE3",
    "WSPHERE_FIRE4",
    "WFIREWALL",
    "WRIPPER",
    "WBIGBALL",
    "WBLAST",
    "WRRBOW_GO",
    "WRRBOW_DRAW",
    "WRRBOW_HOLD",
    "WRRBOW_FIRE",
    "WRRBOW_READY",
    "WRRBOW_END",
    "WPHBOW_GO",
    "WPHBOW_DRAW",
    "WPHBOW_HOLD",
    "WPHBOW_FIRE",
    "WPHBOW_READY",
    "WPHBOW_END",
    "WHELL_GO",
    "WHELL_FIRE1",
    "WHELL_FIRE2",
    "WHELL_END",
    "SPELL_DEF",
    "HAND2HAND",
    "HAND2SWD",
    "HAND2HELL",
    "HAND2BOW",
    "SWD2HAND",
    "SWD2HELL",
    "SWD2BOW",
    "HELL2HAND",
    "HELL2SWD",
    "HELL2BOW",
    "BOW2HAND",
    "BOW2SWD",
    "BOW2HELL",
    "BOW2BOW",
    "PUSHBUTTON_GO",
    "PUSHLEVERLEFT",
    "PUSHLEVERRIGHT",
    "LOWER_BASE",
    "STAND",
    "PIVOTL_GO",
    "PIVOTL",
    "PIVOTL_END",
    "PIVOTR_GO",
    "PIVOTR",
    "PIVOTR_END",
    "TURN180",
    "RUNF_GO",
    "RUNF",
    "RUNF_END",
    "WALKF_GO",
    "WALKF",
    "WALKF_END",
    "CREEPF",
    "CREEPF_END",
    "WALKB",
    "CREEPB",
    "CREEPB_END",
    "CROUCH_GO",
    "CROUCH",
    "CROUCH_END",
    "CROUCH_PIVOTL",
    "CROUCH_PIVOTR",
    "STRAFEL",
    "STRAFEL_END",
    "STRAFER",
    "STRAFER_END",
    "JUMPSTD_GO",
    "JUMPFWD_SGO",
    "JUMPFWD_WGO",
    "JUMPFWD_RGO",
    "JUMPFWD",
    "JUMPUP",
    "JUMPUP_LOOP",
    "JUMPFLIPL",
    "JUMPFLIPR",
    "JUMPSPRINGBGO",
    "JUMPSPRINGB",
    "JUMPFLIPB",
    "ROLLDIVEF_W",
    "ROLLDIVEF_R",
    "ROLL_FROM_FFLIP",
    "POLEVAULT1_W",
    "POLEVAULT1_R",
    "POLEVAULT2",
    "LANDLIGHT",
    "LANDHEAVY",
    "FALLWALK_GO",
    "FALLRUN_GO",
    "FALL",
    "FALLARMSUP",
    "VAULT_LOW",
    "VAULT_HIGH",
    "PULLUP_WALL",
    "SSWIM_IDLE",
    "SSWIMF_GO",
    "SSWIMF",
    "SSWIMF_END",
    "SSWIMB_GO",
    "SSWIMB",
    "SSWIMB_END",
    "SSWIML_GO",
    "SSWIMR_GO",
    "SSWIML",
    "SSWIMR",
    "SSWIML_END",
    "SSWIMR_END",
    "WSWORD_SPIN",
    "WSWORD_SPIN2",
    "WSWORD_SPINBLOCKED",
    "WSWORD_SPINBLOCKED2",
    "WSWORD_LOWERDOWNSTAB",
    "WSWORD_LOWERPULLOUT",
    "UP_HALFWALL",
    "TUMBLEON1",
    "TUMBLEON2",
    "LSTAIR4",
    "LSTAIR8",
    "LSTAIR12",
    "LSTAIR16",
    "RSTAIR4",
    "RSTAIR8",
    "RSTAIR12",
    "RSTAIR16",
    "IDLE_READY_GO",
    "IDLE_READY",
    "IDLE_READY_END",
    "IDLE_LOOKL",
    "IDLE_LOOKR",
    "PAIN_A",
    "PAIN_B",
    "IDLE_FLY1",
    "IDLE_FLY2",
    "FALL_LEFT",
    "FALL_RIGHT",
    "FALL_LEFT_END",
    "FALL_RIGHT_END",
    "DEATH_A",
    "USWIMF_GO",
    "USWIMF",
    "USWIMF_END",
    "DIVE",
    "USWIMB_GO",
    "USWIMB",
    "USWIMB_END",
    "USWIML_GO",
    "USWIMR_GO",
    "USWIML",
    "USWIMR",
    "USWIML_END",
    "USWIMR_END",
    "SLIDE_FORWARD",
    "SLIDE_BACKWARD",
    "SSWIM_RESURFACE",
    "ROLL_LEFT",
    "ROLL_RIGHT",
    "USWIM_IDLE",
    "ROLL_BACK",
    "CLIMB_ON",
    "CLIMB_UP_START_R",
    "CLIMB_UP_START_L",
    "CLIMB_UP_R",
    "CLIMB_UP_L",
    "CLIMB_DOWN_START_R",
    "CLIMB_DOWN_START_L",
    "CLIMB_DOWN_R",
    "CLIMB_DOWN_L",
    "CLIMB_OFF",
    "CLIMB_HOLD_R",
    "CLIMB_HOLD_L",
    "CLIMB_SETTLE_R",
    "CLIMB_SETTLE_L",
    "KNOCK_DOWN",
    "KNOCK_DOWN_GETUP",
    "KNOCK_DOWN_EVADE",
    "SHRINE",
    "TAKEPUZZLEPIECE",
    "TAKEPUZZLEPIECEUNDERWATER",
    "DROWN",
    "FORWARD_FLIP_L_GO",
    "FORWARD_FLIP_R_GO",
    "FORWARD_FLIP_L",
    "FORWARD_FLIP_R",
    "CREEP_STRAFE_L",
    "CREEP_STRAFE_R",
    "WALK_STRAFE_L",
    "WALK_STRAFE_R",
    "RUN_STRAFE_L",
    "RUN_STRAFE_R",
    "JUMPBACK_SGO",
    "JUMPBACK_WGO",
    "JUMPBACK_RGO",
    "JUMPBACK",
    "JUMPFLIP_BACK",
    "JUMPLEFT_SGO",
    "JUMPLEFT_WGO",
    "JUMPLEFT_RGO",
    "JUMPLEFT",
    "JUMPFLIP_LEFT",
    "JUMPRIGHT_SGO",
    "JUMPRIGHT_WGO",
    "JUMPRIGHT_RGO",
    "JUMPRIGHT",
    "JUMPFLIP_RIGHT",
    "DROWNIDLE",
    "DASH_LEFT_GO",
    "DASH_LEFT",
    "DASH_RIGHT_GO",
    "DASH_RIGHT",
    "CREEP_STRAFEB_LEFT",
    "CREEP_STRAFEB_RIGHT",
    "WALK_STRAFEB_LEFT",
    "WALK_STRAFEB_RIGHT",
    "OVERHANG",
    "DEATH_B",
    "DEATH_FLYFWD",
    "DEATH_FLYBACK",
    "DEATH_CHOKE",
    "IDLE_LOOKBACK",
    "IDLE_SCRATCH_ASS",
    "IDLE_WIPE_BROW",
    "CROUCH_WALK_F",
    "CROUCH_WALK_B",
    "CROUCH_WALK_L",
    "CROUCH_WALK_R",
    "QUICK_SWIM_GO",
    "QUICK_SWIM",
};

// Columns two and three are sequence numbers, so each row is a node in a graph. The bow shows it:
// 29 goes to 30, 30 to 31 or 32, 31 stays at 31 or goes to 32, 32 goes to 30 or 33, 33 to 30 or
// 34, and 34 to 29 or 0. Rows 35 to 40 repeat this with 6 added. A null function leaves just the
// two numbers, so test it before calling. The death rows 162 and 239 to 242 name themselves twice
// with no function, so the row itself offers no way on.
const seqctrl_s SeqCtrl[NUM_PLAYER_SEQS] = {
    {0, 0, 0, BranchLwrStanding},             // 0 NONE
    {1, 3, 2, nullptr},                       // 1 WSWORD_STD1
    {1, 4, 0, BranchUprReady},                // 2 WSWORD_STD2
    {1, 1, 0, BranchUprReady},                // 3 WSWORD_STEP2
    {1, 1, 0, BranchUprReady},                // 4 WSWORD_STEP
    {0, 0, 0, BranchUprReady},                // 5 WSWORD_BACK
    {0, 7, 7, nullptr},                       // 6 WSWORD_DOWNSTAB
    {1, 7, 8, nullptr},                       // 7 WSWORD_STABHOLD
    {0, 0, 0, BranchUprReady},                // 8 WSWORD_PULLOUT
    {1, 11, 10, nullptr},                     // 9 WSWORD_BLOCK_L
    {0, 0, 0, BranchUprReady},                // 10 WSWORD_BLOCK2_L
    {0, 0, 0, BranchUprReady},                // 11 WSWORD_BLOCKATK_L
    {1, 14, 13, nullptr},                     // 12 WSWORD_BLOCK_R
    {0, 0, 0, BranchUprReady},                // 13 WSWORD_BLOCK2_R
    {0, 0, 0, BranchUprReady},                // 14 WSWORD_BLOCKATK_R
    {0, 0, 0, BranchUprReady},                // 15 WSWORD_BLOCKED_L
    {0, 0, 0, BranchUprReady},                // 16 WSWORD_BLOCKED_R
    {0, 0, 0, BranchUprReady},                // 17 WFIREBALL
    {0, 0, 0, BranchCheckMana},               // 18 WARRAY
    {1, 20, 24, nullptr},                     // 19 WSPHERE_GO
    {1, 20, 24, nullptr},                     // 20 WSPHERE_LOOP
    {0, 0, 0, BranchCheckMana},               // 21 WSPHERE_FIRE1
    {0, 0, 0, BranchCheckMana},               // 22 WSPHERE_FIRE2
    {0, 0, 0, BranchCheckMana},               // 23 WSPHERE_FIRE3
    {0, 0, 0, BranchCheckMana},               // 24 WSPHERE_FIRE4
    {0, 0, 0, BranchCheckMana},               // 25 WFIREWALL
    {0, 0, 0, BranchCheckMana},               // 26 WRIPPER
    {0, 0, 0, BranchCheckMana},               // 27 WBIGBALL
    {0, 0, 0, BranchCheckMana},               // 28 WBLAST
    {1, 30, 30, nullptr},                     // 29 WRRBOW_GO
    {1, 31, 32, nullptr},                     // 30 WRRBOW_DRAW
    {1, 31, 32, nullptr},                     // 31 WRRBOW_HOLD
    {1, 30, 33, BranchCheckAmmo},             // 32 WRRBOW_FIRE
    {1, 30, 34, nullptr},                     // 33 WRRBOW_READY
    {1, 29, 0, BranchUprReady},               // 34 WRRBOW_END
    {1, 36, 36, nullptr},                     // 35 WPHBOW_GO
    {1, 37, 38, nullptr},                     // 36 WPHBOW_DRAW
    {1, 37, 38, nullptr},                     // 37 WPHBOW_HOLD
    {1, 36, 39, BranchCheckAmmo},             // 38 WPHBOW_FIRE
    {1, 36, 40, nullptr},                     // 39 WPHBOW_READY
    {1, 35, 0, BranchUprReady},               // 40 WPHBOW_END
    {1, 42, 44, nullptr},                     // 41 WHELL_GO
    {1, 43, 44, BranchCheckHellAmmo},         // 42 WHELL_FIRE1
    {1, 42, 44, BranchCheckHellAmmo},         // 43 WHELL_FIRE2
    {1, 41, 0, BranchUprReady},               // 44 WHELL_END
    {0, 0, 0, BranchUprReady},                // 45 SPELL_DEF
    {0, 0, 0, BranchUprReady},                // 46 HAND2HAND
    {0, 0, 0, BranchUprReady},                // 47 HAND2SWD
    {0, 0, 0, BranchUprReady},                // 48 HAND2HELL
    {0, 0, 0, BranchUprReady},                // 49 HAND2BOW
    {0, 0, 0, BranchUprReady},                // 50 SWD2HAND
    {0, 0, 0, BranchUprReady},                // 51 SWD2HELL
    {0, 0, 0, BranchUprReady},                // 52 SWD2BOW
    {0, 0, 0, BranchUprReady},                // 53 HELL2HAND
    {0, 0, 0, BranchUprReady},                // 54 HELL2SWD
    {0, 0, 0, BranchUprReady},                // 55 HELL2BOW
    {0, 0, 0, BranchUprReady},                // 56 BOW2HAND
    {0, 0, 0, BranchUprReady},                // 57 BOW2SWD
    {0, 0, 0, BranchUprReady},                // 58 BOW2HELL
    {0, 0, 0, BranchUprReady},                // 59 BOW2BOW
    {0, 0, 64, nullptr},                      // 60 PUSHBUTTON_GO
    {0, 0, 64, nullptr},                      // 61 PUSHLEVERLEFT
    {0, 0, 64, nullptr},                      // 62 PUSHLEVERRIGHT
    {0, 0, 0, nullptr},                       // 63 LOWER_BASE
    {0, 64, 64, BranchLwrStanding},           // 64 STAND
    {17, 66, 66, BranchLwrStanding},          // 65 PIVOTL_GO
    {17, 64, 64, BranchLwrStanding},          // 66 PIVOTL
    {17, 66, 64, BranchLwrStanding},          // 67 PIVOTL_END
    {18, 69, 69, BranchLwrStanding},          // 68 PIVOTR_GO
    {18, 64, 64, BranchLwrStanding},          // 69 PIVOTR
    {18, 69, 64, BranchLwrStanding},          // 70 PIVOTR_END
    {19, 71, 64, BranchLwrStanding},          // 71 TURN180
    {9, 73, 64, BranchLwrRunning},            // 72 RUNF_GO
    {9, 73, 64, BranchLwrRunning},            // 73 RUNF
    {9, 72, 64, BranchLwrStanding},           // 74 RUNF_END
    {8, 76, 64, BranchLwrWalking},            // 75 WALKF_GO
    {8, 76, 64, BranchLwrWalking},            // 76 WALKF
    {8, 75, 64, BranchLwrStanding},           // 77 WALKF_END
    {7, 78, 79, BranchLwrShortstep},          // 78 CREEPF
    {7, 78, 64, BranchLwrShortstep},          // 79 CREEPF_END
    {14, 80, 64, BranchLwrWalking},           // 80 WALKB
    {11, 81, 82, BranchLwrShortstep},         // 81 CREEPB
    {11, 81, 64, BranchLwrShortstep},         // 82 CREEPB_END
    {6, 84, 85, BranchLwrCrouching},          // 83 CROUCH_GO
    {6, 84, 85, BranchLwrCrouching},          // 84 CROUCH
    {0, 64, 64, BranchLwrStanding},           // 85 CROUCH_END
    {6, 86, 85, BranchLwrCrouching},          // 86 CROUCH_PIVOTL
    {6, 87, 85, BranchLwrCrouching},          // 87 CROUCH_PIVOTR
    {15, 88, 89, BranchLwrStanding},          // 88 STRAFEL
    {0, 64, 64, BranchLwrStanding},           // 89 STRAFEL_END
    {16, 90, 91, BranchLwrStanding},          // 90 STRAFER
    {0, 64, 64, BranchLwrStanding},           // 91 STRAFER_END
    {0, 97, 97, BranchLwrJumping},            // 92 JUMPSTD_GO
    {0, 96, 96, nullptr},                     // 93 JUMPFWD_SGO
    {0, 96, 96, nullptr},                     // 94 JUMPFWD_WGO
    {0, 96, 96, nullptr},                     // 95 JUMPFWD_RGO
    {0, 114, 114, nullptr},                   // 96 JUMPFWD
    {0, 98, 98, nullptr},                     // 97 JUMPUP
    {0, 98, 98, nullptr},                     // 98 JUMPUP_LOOP
    {0, 114, 114, nullptr},                   // 99 JUMPFLIPL
    {0, 114, 114, nullptr},                   // 100 JUMPFLIPR
    {0, 102, 102, nullptr},                   // 101 JUMPSPRINGBGO
    {0, 110, 110, BranchLwrBackspring},       // 102 JUMPSPRINGB
    {0, 114, 114, nullptr},                   // 103 JUMPFLIPB
    {6, 84, 85, BranchLwrCrouching},          // 104 ROLLDIVEF_W
    {6, 84, 85, BranchLwrCrouching},          // 105 ROLLDIVEF_R
    {6, 84, 85, BranchLwrCrouching},          // 106 ROLL_FROM_FFLIP
    {0, 109, 109, nullptr},                   // 107 POLEVAULT1_W
    {0, 109, 109, nullptr},                   // 108 POLEVAULT1_R
    {0, 114, 114, nullptr},                   // 109 POLEVAULT2
    {0, 64, 64, BranchLwrStanding},           // 110 LANDLIGHT
    {0, 64, 64, BranchLwrStanding},           // 111 LANDHEAVY
    {0, 114, 114, nullptr},                   // 112 FALLWALK_GO
    {0, 114, 114, nullptr},                   // 113 FALLRUN_GO
    {0, 114, 114, nullptr},                   // 114 FALL
    {0, 115, 115, nullptr},                   // 115 FALLARMSUP
    {0, 64, 64, BranchLwrStandingRun},        // 116 VAULT_LOW
    {0, 0, 0, BranchLwrStandingRun},          // 117 VAULT_HIGH
    {0, 64, 64, BranchLwrStandingRun},        // 118 PULLUP_WALL
    {0, 64, 64, BranchLwrSurfaceSwim},        // 119 SSWIM_IDLE
    {10, 121, 122, nullptr},                  // 120 SSWIMF_GO
    {10, 121, 122, BranchLwrSurfaceSwim},     // 121 SSWIMF
    {8, 120, 119, BranchLwrSurfaceSwim},      // 122 SSWIMF_END
    {14, 124, 125, nullptr},                  // 123 SSWIMB_GO
    {14, 124, 125, BranchLwrSurfaceSwim},     // 124 SSWIMB
    {12, 123, 119, BranchLwrSurfaceSwim},     // 125 SSWIMB_END
    {15, 128, 130, BranchLwrSurfaceSwim},     // 126 SSWIML_GO
    {16, 129, 131, BranchLwrSurfaceSwim},     // 127 SSWIMR_GO
    {15, 128, 130, BranchLwrSurfaceSwim},     // 128 SSWIML
    {16, 129, 131, BranchLwrSurfaceSwim},     // 129 SSWIMR
    {0, 119, 119, BranchLwrSurfaceSwim},      // 130 SSWIML_END
    {0, 119, 119, BranchLwrSurfaceSwim},      // 131 SSWIMR_END
    {9, 73, 64, BranchLwrRunning},            // 132 WSWORD_SPIN
    {9, 73, 64, BranchLwrRunning},            // 133 WSWORD_SPIN2
    {0, 64, 64, BranchLwrStanding},           // 134 WSWORD_SPINBLOCKED
    {0, 64, 64, BranchLwrStanding},           // 135 WSWORD_SPINBLOCKED2
    {0, 137, 137, nullptr},                   // 136 WSWORD_LOWERDOWNSTAB
    {0, 64, 64, BranchLwrStanding},           // 137 WSWORD_LOWERPULLOUT
    {0, 64, 64, BranchLwrStandingRun},        // 138 UP_HALFWALL
    {0, 140, 140, nullptr},                   // 139 TUMBLEON1
    {0, 84, 84, BranchLwrCrouching},          // 140 TUMBLEON2
    {0, 141, 141, BranchLwrStanding},         // 141 LSTAIR4
    {0, 142, 142, BranchLwrStanding},         // 142 LSTAIR8
    {0, 143, 143, BranchLwrStanding},         // 143 LSTAIR12
    {0, 144, 144, BranchLwrStanding},         // 144 LSTAIR16
    {0, 145, 145, BranchLwrStanding},         // 145 RSTAIR4
    {0, 146, 146, BranchLwrStanding},         // 146 RSTAIR8
    {0, 147, 147, BranchLwrStanding},         // 147 RSTAIR12
    {0, 148, 148, BranchLwrStanding},         // 148 RSTAIR16
    {0, 150, 150, BranchLwrStanding},         // 149 IDLE_READY_GO
    {0, 150, 150, BranchLwrStanding},         // 150 IDLE_READY
    {0, 64, 64, BranchLwrStanding},           // 151 IDLE_READY_END
    {0, 150, 150, BranchLwrStanding},         // 152 IDLE_LOOKL
    {0, 150, 150, BranchLwrStanding},         // 153 IDLE_LOOKR
    {0, 64, 64, BranchLwrStanding},           // 154 PAIN_A
    {0, 64, 64, BranchLwrStanding},           // 155 PAIN_B
    {0, 64, 64, BranchLwrStanding},           // 156 IDLE_FLY1
    {0, 64, 64, BranchLwrStanding},           // 157 IDLE_FLY2
    {0, 158, 160, BranchLwrStanding},         // 158 FALL_LEFT
    {0, 159, 161, BranchLwrStanding},         // 159 FALL_RIGHT
    {0, 160, 160, BranchLwrStanding},         // 160 FALL_LEFT_END
    {0, 161, 161, BranchLwrStanding},         // 161 FALL_RIGHT_END
    {0, 162, 162, nullptr},                   // 162 DEATH_A
    {10, 164, 165, BranchLwrUnderwaterSwim},  // 163 USWIMF_GO
    {10, 164, 165, BranchLwrUnderwaterSwim},  // 164 USWIMF
    {10, 163, 181, BranchLwrUnderwaterSwim},  // 165 USWIMF_END
    {0, 164, 165, BranchLwrUnderwaterSwim},   // 166 DIVE
    {14, 168, 169, BranchLwrUnderwaterSwim},  // 167 USWIMB_GO
    {14, 168, 169, BranchLwrUnderwaterSwim},  // 168 USWIMB
    {12, 167, 181, BranchLwrUnderwaterSwim},  // 169 USWIMB_END
    {15, 172, 174, BranchLwrUnderwaterSwim},  // 170 USWIML_GO
    {16, 173, 175, BranchLwrUnderwaterSwim},  // 171 USWIMR_GO
    {15, 172, 174, BranchLwrUnderwaterSwim},  // 172 USWIML
    {16, 173, 175, BranchLwrUnderwaterSwim},  // 173 USWIMR
    {0, 181, 181, BranchLwrUnderwaterSwim},   // 174 USWIML_END
    {0, 181, 181, BranchLwrUnderwaterSwim},   // 175 USWIMR_END
    {0, 176, 64, BranchLwrStanding},          // 176 SLIDE_FORWARD
    {0, 177, 64, BranchLwrStanding},          // 177 SLIDE_BACKWARD
    {0, 178, 119, BranchLwrSurfaceSwim},      // 178 SSWIM_RESURFACE
    {15, 179, 84, BranchLwrCrouching},        // 179 ROLL_LEFT
    {16, 180, 84, BranchLwrCrouching},        // 180 ROLL_RIGHT
    {0, 64, 64, BranchLwrUnderwaterSwim},     // 181 USWIM_IDLE
    {14, 182, 84, BranchLwrCrouching},        // 182 ROLL_BACK
    {0, 64, 64, BranchLwrClimbing},           // 183 CLIMB_ON
    {0, 64, 64, BranchLwrClimbing},           // 184 CLIMB_UP_START_R
    {0, 64, 64, BranchLwrClimbing},           // 185 CLIMB_UP_START_L
    {0, 64, 64, BranchLwrClimbing},           // 186 CLIMB_UP_R
    {0, 64, 64, BranchLwrClimbing},           // 187 CLIMB_UP_L
    {0, 64, 64, BranchLwrClimbing},           // 188 CLIMB_DOWN_START_R
    {0, 64, 64, BranchLwrClimbing},           // 189 CLIMB_DOWN_START_L
    {0, 64, 64, BranchLwrClimbing},           // 190 CLIMB_DOWN_R
    {0, 64, 64, BranchLwrClimbing},           // 191 CLIMB_DOWN_L
    {0, 64, 64, BranchLwrStanding},           // 192 CLIMB_OFF
    {0, 64, 64, BranchLwrClimbing},           // 193 CLIMB_HOLD_R
    {0, 64, 64, BranchLwrClimbing},           // 194 CLIMB_HOLD_L
    {0, 64, 64, BranchLwrClimbing},           // 195 CLIMB_SETTLE_R
    {0, 64, 64, BranchLwrClimbing},           // 196 CLIMB_SETTLE_L
    {0, 64, 64, BranchLwrKnockDown},          // 197 KNOCK_DOWN
    {0, 64, 64, BranchLwrStanding},           // 198 KNOCK_DOWN_GETUP
    {0, 64, 64, BranchLwrStanding},           // 199 KNOCK_DOWN_EVADE
    {0, 200, 64, BranchLwrStanding},          // 200 SHRINE
    {0, 0, 64, BranchLwrStanding},            // 201 TAKEPUZZLEPIECE
    {0, 0, 64, BranchLwrSurfaceSwim},         // 202 TAKEPUZZLEPIECEUNDERWATER
    {0, 203, 203, BranchLwrStanding},         // 203 DROWN
    {0, 207, 207, nullptr},                   // 204 FORWARD_FLIP_L_GO
    {0, 206, 206, nullptr},                   // 205 FORWARD_FLIP_R_GO
    {0, 114, 114, nullptr},                   // 206 FORWARD_FLIP_L
    {0, 114, 114, nullptr},                   // 207 FORWARD_FLIP_R
    {0, 208, 64, BranchLwrShortstep},         // 208 CREEP_STRAFE_L
    {0, 209, 64, BranchLwrShortstep},         // 209 CREEP_STRAFE_R
    {0, 210, 64, BranchLwrWalking},           // 210 WALK_STRAFE_L
    {0, 211, 64, BranchLwrWalking},           // 211 WALK_STRAFE_R
    {0, 212, 64, BranchLwrRunning},           // 212 RUN_STRAFE_L
    {0, 213, 64, BranchLwrRunning},           // 213 RUN_STRAFE_R
    {0, 217, 217, nullptr},                   // 214 JUMPBACK_SGO
    {0, 217, 217, nullptr},                   // 215 JUMPBACK_WGO
    {0, 217, 217, nullptr},                   // 216 JUMPBACK_RGO
    {0, 114, 114, nullptr},                   // 217 JUMPBACK
    {0, 114, 114, nullptr},                   // 218 JUMPFLIP_BACK
    {0, 222, 222, nullptr},                   // 219 JUMPLEFT_SGO
    {0, 222, 222, nullptr},                   // 220 JUMPLEFT_WGO
    {0, 222, 222, nullptr},                   // 221 JUMPLEFT_RGO
    {0, 114, 114, nullptr},                   // 222 JUMPLEFT
    {0, 114, 114, nullptr},                   // 223 JUMPFLIP_LEFT
    {0, 227, 227, nullptr},                   // 224 JUMPRIGHT_SGO
    {0, 227, 227, nullptr},                   // 225 JUMPRIGHT_WGO
    {0, 227, 227, nullptr},                   // 226 JUMPRIGHT_RGO
    {0, 114, 114, nullptr},                   // 227 JUMPRIGHT
    {0, 114, 114, nullptr},                   // 228 JUMPFLIP_RIGHT
    {0, 229, 229, nullptr},                   // 229 DROWNIDLE
    {15, 231, 64, nullptr},                   // 230 DASH_LEFT_GO
    {15, 231, 64, BranchLwrStanding},         // 231 DASH_LEFT
    {16, 233, 64, nullptr},                   // 232 DASH_RIGHT_GO
    {16, 233, 64, BranchLwrStanding},         // 233 DASH_RIGHT
    {14, 234, 64, BranchLwrShortstep},        // 234 CREEP_STRAFEB_LEFT
    {14, 235, 64, BranchLwrShortstep},        // 235 CREEP_STRAFEB_RIGHT
    {14, 236, 64, BranchLwrWalking},          // 236 WALK_STRAFEB_LEFT
    {14, 237, 64, BranchLwrWalking},          // 237 WALK_STRAFEB_RIGHT
    {0, 64, 64, BranchLwrStandingRun},        // 238 OVERHANG
    {0, 239, 239, nullptr},                   // 239 DEATH_B
    {0, 240, 240, nullptr},                   // 240 DEATH_FLYFWD
    {0, 241, 241, nullptr},                   // 241 DEATH_FLYBACK
    {0, 242, 242, nullptr},                   // 242 DEATH_CHOKE
    {0, 64, 64, BranchLwrStanding},           // 243 IDLE_LOOKBACK
    {0, 64, 64, BranchLwrStanding},           // 244 IDLE_SCRATCH_ASS
    {0, 64, 64, BranchLwrStanding},           // 245 IDLE_WIPE_BROW
    {7, 246, 84, BranchLwrCrouching},         // 246 CROUCH_WALK_F
    {11, 247, 84, BranchLwrCrouching},        // 247 CROUCH_WALK_B
    {15, 248, 84, BranchLwrCrouching},        // 248 CROUCH_WALK_L
    {16, 249, 84, BranchLwrCrouching},        // 249 CROUCH_WALK_R
    {9, 251, 119, BranchLwrSurfaceSwim},      // 250 QUICK_SWIM_GO
    {9, 251, 119, BranchLwrSurfaceSwim},      // 251 QUICK_SWIM
};

// Moves are held by address and may be shared: rows 29 and 35 both use player_move_bowready, while
// the two bows draw and fire with moves of their own, so editing a shared move changes both. Row
// 63 has a null move, which a reader must not follow. The last column is a set of bits: 0x406 on
// STAND is 0x400, 0x4 and 0x2 together. Keep the bits in step with the kind of sequence: surface
// swimming rows 119 to 131 carry 0x40, underwater rows 163 to 175 and 181 carry 0x80, and the
// climbing rows that carry 0x200 also have both switches set.
const playerseqdata_s PlayerSeqData[NUM_PLAYER_SEQS] = {
    {&player_move_nothing, 0, 0, 0x6},                 // 0
    {&player_move_staffatkstand1, 0, 0, 0},            // 1
    {&player_move_staffatkstand2, 0, 0, 0},            // 2
    {&player_move_staffatkstep2, 0, 0, 0},             // 3
    {&player_move_staffatkstep, 0, 0, 0},              // 4
    {&player_move_staffatkback, 0, 0, 0},              // 5
    {&player_move_staffdownstab, 0, 0, 0},             // 6
    {&player_move_staffstabhold, 0, 0, 0},             // 7
    {&player_move_staffpullout, 0, 0, 0},              // 8
    {&player_move_staffblockleft, 0, 0, 0},            // 9
    {&player_move_staffblockleft2, 0, 0, 0},           // 10
    {&player_move_staffblockleftatk, 0, 0, 0},         // 11
    {&player_move_staffblockright, 0, 0, 0},           // 12
    {&player_move_staffblockright2, 0, 0, 0},          // 13
    {&player_move_staffblockrightatk, 0, 0, 0},        // 14
    {&player_move_staffblockedleft, 0, 0, 0},          // 15
    {&player_move_staffblockedright, 0, 0, 0},         // 16
    {&player_move_spellfireball, 0, 0, 0},             // 17
    {&player_move_spellarray, 0, 0, 0},                // 18
    {&player_move_spellspherestart, 0, 0, 0x1000},     // 19
    {&player_move_spellspherecharge, 0, 0, 0x1000},    // 20
    {&player_move_spellspherefire1, 0, 0, 0x1000},     // 21
    {&player_move_spellspherefire2, 0, 0, 0x1000},     // 22
    {&player_move_spellspherefire3, 0, 0, 0x1000},     // 23
    {&player_move_spellspherefire4, 0, 0, 0x1000},     // 24
    {&player_move_spellfirewall, 0, 0, 0},             // 25
    {&player_move_spellripper, 0, 0, 0},               // 26
    {&player_move_spellbigball, 0, 0, 0},              // 27
    {&player_move_spellblast, 0, 0, 0},                // 28
    {&player_move_bowready, 0, 0, 0x1008},             // 29
    {&player_move_rrbowdrawarrow, 0, 0, 0x1008},       // 30
    {&player_move_bowholdarrow, 0, 0, 0x1008},         // 31
    {&player_move_rrbowfire, 0, 0, 0x1008},            // 32
    {&player_move_bowholdready, 0, 0, 0x1008},         // 33
    {&player_move_bowunready, 0, 0, 0x1000},           // 34
    {&player_move_bowready, 0, 0, 0x1008},             // 35
    {&player_move_phbowdrawarrow, 0, 0, 0x1008},       // 36
    {&player_move_bowholdarrow, 0, 0, 0x1008},         // 37
    {&player_move_phbowfire, 0, 0, 0x1008},            // 38
    {&player_move_bowholdready, 0, 0, 0x1008},         // 39
    {&player_move_bowunready, 0, 0, 0x1000},           // 40
    {&player_move_hellready, 0, 0, 0},                 // 41
    {&player_move_hellfire1, 0, 0, 0},                 // 42
    {&player_move_hellfire2, 0, 0, 0},                 // 43
    {&player_move_hellunready, 0, 0, 0},               // 44
    {&player_move_spelldefensive, 0, 0, 0},            // 45
    {&player_move_spellchange, 0, 0, 0},               // 46
    {&player_move_drawsword, 0, 0, 0},                 // 47
    {&player_move_drawhell, 0, 0, 0},                  // 48
    {&player_move_drawbow, 0, 0, 0},                   // 49
    {&player_move_stowsword, 0, 0, 0},                 // 50
    {&player_move_sword2hell, 0, 0, 0},                // 51
    {&player_move_sword2bow, 0, 0, 0},                 // 52
    {&player_move_stowhell, 0, 0, 0},                  // 53
    {&player_move_hell2sword, 0, 0, 0},                // 54
    {&player_move_hell2bow, 0, 0, 0},                  // 55
    {&player_move_stowbow, 0, 0, 0},                   // 56
    {&player_move_bow2sword, 0, 0, 0},                 // 57
    {&player_move_bow2hell, 0, 0, 0},                  // 58
    {&player_move_bow2bow, 0, 0, 0},                   // 59
    {&player_move_pushbuttongo, 0, 0, 0},              // 60
    {&player_move_pushleverleft, 0, 0, 0},             // 61
    {&player_move_pushleverright, 0, 0, 0},            // 62
    {nullptr, 0, 0, 0},                                // 63
    {&player_move_stand, 0, 0, 0x406},                 // 64
    {&player_move_pivotleftgo, 0, 0, 0x404},           // 65
    {&player_move_pivotleft, 0, 0, 0x404},             // 66
    {&player_move_pivotleftend, 0, 0, 0x404},          // 67
    {&player_move_pivotrightgo, 0, 0, 0x404},          // 68
    {&player_move_pivotright, 0, 0, 0x404},            // 69
    {&player_move_pivotrightend, 0, 0, 0x404},         // 70
    {&player_move_turn180, 0, 0, 0xc10},               // 71
    {&player_move_runstart, 0, 0, 0x4},                // 72
    {&player_move_run, 0, 0, 0x4},                     // 73
    {&player_move_runstop, 0, 0, 0x4},                 // 74
    {&player_move_walkstart, 0, 0, 0x4},               // 75
    {&player_move_walk, 0, 0, 0x4},                    // 76
    {&player_move_walkstop, 0, 0, 0x4},                // 77
    {&player_move_creepforward, 0, 0, 0x4},            // 78
    {&player_move_creepforward_end, 0, 0, 0x4},        // 79
    {&player_move_walkback, 0, 0, 0x4},                // 80
    {&player_move_creepback, 0, 0, 0x4},               // 81
    {&player_move_creepback_end, 0, 0, 0x4},           // 82
    {&player_move_crouchdown, 0, 0, 0x504},            // 83
    {&player_move_crouch, 0, 0, 0x504},                // 84
    {&player_move_crouchup, 0, 0, 0x504},              // 85
    {&player_move_crouchpivotleft, 0, 0, 0x504},       // 86
    {&player_move_crouchpivotright, 0, 0, 0x504},      // 87
    {&player_move_strafeleft, 0, 0, 0x4},              // 88
    {&player_move_strafeleft_end, 0, 0, 0x4},          // 89
    {&player_move_straferight, 0, 0, 0x4},             // 90
    {&player_move_straferight_end, 0, 0, 0x4},         // 91
    {&player_move_standjumpstart, 0, 0, 0x10},         // 92
    {&player_move_standjumpfwdstart, 0, 0, 0x11},      // 93
    {&player_move_walkjumpfwdstart, 0, 0, 0x11},       // 94
    {&player_move_runjumpfwdstart, 0, 0, 0x11},        // 95
    {&player_move_jumpfwd, 0, 0, 0x1},                 // 96
    {&player_move_jumpup, 0, 0, 0x1},                  // 97
    {&player_move_jumpuploop, 0, 0, 0x1},              // 98
    {&player_move_jumpflipleft, 0, 0, 0x1},            // 99
    {&player_move_jumpflipright, 0, 0, 0x1},           // 100
    {&player_move_jumpfliphandspringgo, 0, 0, 0x4},    // 101
    {&player_move_jumpfliphandspring, 0, 0, 0x4},      // 102
    {&player_move_jumpflipback, 0, 0, 0x4},            // 103
    {&player_move_rolldivefwdwalk, 0, 0, 0x104},       // 104
    {&player_move_rolldivefwdrun, 0, 0, 0x104},        // 105
    {&player_move_rollfromfflip, 0, 0, 0x104},         // 106
    {&player_move_polevault1walk, 0, 0, 0x4},          // 107
    {&player_move_polevault1run, 0, 0, 0x4},           // 108
    {&player_move_polevault2, 0, 0, 0x11},             // 109
    {&player_move_land1, 0, 0, 0},                     // 110
    {&player_move_land3, 0, 0, 0},                     // 111
    {&player_move_fallwalkstart, 0, 0, 0x1},           // 112
    {&player_move_fallwalkloop, 0, 0, 0x1},            // 113
    {&player_move_fall, 0, 0, 0x1},                    // 114
    {&player_move_fallarmsup, 0, 0, 0x1},              // 115
    {&player_move_vaultwall, 1, 1, 0x10},              // 116
    {&player_move_vaulthigh, 1, 1, 0x10},              // 117
    {&player_move_pullupwall, 1, 1, 0x10},             // 118
    {&player_move_sswimidle, 1, 0, 0x40},              // 119
    {&player_move_sswimfwdgo, 1, 0, 0x40},             // 120
    {&player_move_sswimfwd, 1, 0, 0x40},               // 121
    {&player_move_sswimfwdstop, 1, 0, 0x40},           // 122
    {&player_move_sswimbackgo, 1, 0, 0x40},            // 123
    {&player_move_sswimback, 1, 0, 0x40},              // 124
    {&player_move_sswimbackstop, 1, 0, 0x40},          // 125
    {&player_move_sswim_left_go, 1, 0, 0x40},          // 126
    {&player_move_sswim_right_go, 1, 0, 0x40},         // 127
    {&player_move_sswim_left, 1, 0, 0x40},             // 128
    {&player_move_sswim_right, 1, 0, 0x40},            // 129
    {&player_move_sswim_left_stop, 1, 0, 0x40},        // 130
    {&player_move_sswim_right_stop, 1, 0, 0x40},       // 131
    {&player_move_staffatkspin, 0, 0, 0x4},            // 132
    {&player_move_staffatkspin2, 0, 0, 0x4},           // 133
    {&player_move_staffspinblockedright, 0, 0, 0x4},   // 134
    {&player_move_staffspinblockedleft, 0, 0, 0x4},    // 135
    {&player_move_stafflowerdownstab, 0, 0, 0x4},      // 136
    {&player_move_stafflowerpullout, 0, 0, 0x4},       // 137
    {&player_move_pulluphalfwall, 1, 1, 0x10},         // 138
    {&player_move_tumbleon1, 0, 0, 0x10},              // 139
    {&player_move_tumbleon2, 1, 1, 0x4},               // 140
    {&player_move_lstair4, 0, 0, 0x406},               // 141
    {&player_move_lstair8, 0, 0, 0x406},               // 142
    {&player_move_lstair12, 0, 0, 0x406},              // 143
    {&player_move_lstair16, 0, 0, 0x406},              // 144
    {&player_move_rstair4, 0, 0, 0x406},               // 145
    {&player_move_rstair8, 0, 0, 0x406},               // 146
    {&player_move_rstair12, 0, 0, 0x406},              // 147
    {&player_move_rstair16, 0, 0, 0x406},              // 148
    {&player_move_standreadystart, 0, 0, 0x406},       // 149
    {&player_move_standready, 0, 0, 0x406},            // 150
    {&player_move_standreadyend, 0, 0, 0x406},         // 151
    {&player_move_standlookleft, 0, 0, 0x406},         // 152
    {&player_move_standlookright, 0, 0, 0x406},        // 153
    {&player_move_paina, 0, 0, 0x6},                   // 154
    {&player_move_painb, 0, 0, 0},                     // 155
    {&player_move_pest1, 0, 0, 0x406},                 // 156
    {&player_move_pest2, 0, 0, 0x406},                 // 157
    {&player_move_fallleft, 0, 0, 0x1},                // 158
    {&player_move_fallright, 0, 0, 0x1},               // 159
    {&player_move_fallleftend, 0, 0, 0x1},             // 160
    {&player_move_fallrightend, 0, 0, 0x1},            // 161
    {&player_move_death1, 1, 1, 0x14},                 // 162
    {&player_move_uswimfwd_go, 1, 0, 0x80},            // 163
    {&player_move_uswimfwd, 1, 0, 0x80},               // 164
    {&player_move_uswimfwd_end, 1, 0, 0x80},           // 165
    {&player_move_dive1, 1, 0, 0x80},                  // 166
    {&player_move_uswimbackgo, 1, 0, 0x80},            // 167
    {&player_move_uswimback, 1, 0, 0x80},              // 168
    {&player_move_uswimbackstop, 1, 0, 0x80},          // 169
    {&player_move_uswim_left_go, 1, 0, 0x80},          // 170
    {&player_move_uswim_right_go, 1, 0, 0x80},         // 171
    {&player_move_uswim_left, 1, 0, 0x80},             // 172
    {&player_move_uswim_right, 1, 0, 0x80},            // 173
    {&player_move_uswim_left_stop, 1, 0, 0x80},        // 174
    {&player_move_uswim_right_stop, 1, 0, 0x80},       // 175
    {&player_move_slide_forward, 0, 0, 0x11},          // 176
    {&player_move_slide_backward, 0, 0, 0x11},         // 177
    {&player_move_resurface, 1, 0, 0x40},              // 178
    {&player_move_roll_l, 0, 0, 0x104},                // 179
    {&player_move_roll_r, 0, 0, 0x104},                // 180
    {&player_move_idle_under, 1, 0, 0x80},             // 181
    {&player_move_roll_b, 0, 0, 0x104},                // 182
    {&player_move_climb_on, 1, 1, 0x200},              // 183
    {&player_move_climb_up_start_r, 1, 1, 0x200},      // 184
    {&player_move_climb_up_start_l, 1, 1, 0x200},      // 185
    {&player_move_climb_up_r, 1, 1, 0x200},            // 186
    {&player_move_climb_up_l, 1, 1, 0x200},            // 187
    {&player_move_climb_down_start_r, 1, 1, 0x200},    // 188
    {&player_move_climb_down_start_l, 1, 1, 0x200},    // 189
    {&player_move_climb_down_r, 1, 1, 0x200},          // 190
    {&player_move_climb_down_l, 1, 1, 0x200},          // 191
    {&player_move_climb_off, 0, 0, 0x1},               // 192
    {&player_move_climb_hold_r, 1, 1, 0x200},          // 193
    {&player_move_climb_hold_l, 1, 1, 0x200},          // 194
    {&player_move_climb_settle_r, 1, 1, 0x200},        // 195
    {&player_move_climb_settle_l, 1, 1, 0x200},        // 196
    {&player_move_knockdown, 0, 0, 0x110},             // 197
    {&player_move_knockdown_getup, 0, 0, 0x100},       // 198
    {&player_move_knockdown_evade, 0, 0, 0x100},       // 199
    {&player_move_shrine, 0, 1, 0x10},                 // 200
    {&player_move_takepuzzlepiece, 0, 0, 0x10},        // 201
    {&player_move_takepuzzleunderwater, 1, 0, 0x40},   // 202
    {&player_move_drown, 1, 1, 0x50},                  // 203
    {&player_move_forward_flip_l_go, 0, 0, 0x1},       // 204
    {&player_move_forward_flip_r_go, 0, 0, 0x1},       // 205
    {&player_move_forward_flip_l, 0, 0, 0x101},        // 206
    {&player_move_forward_flip_r, 0, 0, 0x101},        // 207
    {&player_move_creep_strafe_left, 0, 0, 0x4},       // 208
    {&player_move_creep_strafe_right, 0, 0, 0x4},      // 209
    {&player_move_walk_strafe_left, 0, 0, 0x4},        // 210
    {&player_move_walk_strafe_right, 0, 0, 0x4},       // 211
    {&player_move_run_strafe_left, 0, 0, 0x4},         // 212
    {&player_move_run_strafe_right, 0, 0, 0x4},        // 213
    {&player_move_standjumpbackstart, 0, 0, 0x11},     // 214
    {&player_move_walkjumpbackstart, 0, 0, 0x11},      // 215
    {&player_move_runjumpbackstart, 0, 0, 0x11},       // 216
    {&player_move_jumpback, 0, 0, 0x1},                // 217
    {&player_move_jumpbackflip, 0, 0, 0x1},            // 218
    {&player_move_standjumpleftstart, 0, 0, 0x11},     // 219
    {&player_move_walkjumpleftstart, 0, 0, 0x11},      // 220
    {&player_move_runjumpleftstart, 0, 0, 0x11},       // 221
    {&player_move_jumpleft, 0, 0, 0x1},                // 222
    {&player_move_jumpleftflip, 0, 0, 0x1},            // 223
    {&player_move_standjumprightstart, 0, 0, 0x11},    // 224
    {&player_move_walkjumprightstart, 0, 0, 0x11},     // 225
    {&player_move_runjumprightstart, 0, 0, 0x11},      // 226
    {&player_move_jumpright, 0, 0, 0x1},               // 227
    {&player_move_jumprightflip, 0, 0, 0x1},           // 228
    {&player_move_drown_idle, 1, 1, 0x10},             // 229
    {&player_move_dash_left_go, 0, 0, 0x4},            // 230
    {&player_move_dash_left, 0, 0, 0x4},               // 231
    {&player_move_dash_right_go, 0, 0, 0x4},           // 232
    {&player_move_dash_right, 0, 0, 0x4},              // 233
    {&player_move_creepb_strafe_left, 0, 0, 0x4},      // 234
    {&player_move_creepb_strafe_right, 0, 0, 0x4},     // 235
    {&player_move_walkb_strafe_left, 0, 0, 0x4},       // 236
    {&player_move_walkb_strafe_right, 0, 0, 0x4},      // 237
    {&player_move_overhang, 1, 1, 0x10},               // 238
    {&player_move_death_b, 1, 1, 0x14},                // 239
    {&player_move_death_fly_forward, 1, 1, 0x14},      // 240
    {&player_move_death_fly_back, 1, 1, 0x14},         // 241
    {&player_move_death_choke, 1, 1, 0x14},            // 242
    {&player_move_idle_lookback, 0, 0, 0x406},         // 243
    {&player_move_idle_scratch_ass, 0, 0, 0x406},      // 244
    {&player_move_idle_wipe_brow, 0, 0, 0x406},        // 245
    {&player_move_crouch_creep_forward, 0, 0, 0x104},  // 246
    {&player_move_crouch_creep_back, 0, 0, 0x104},     // 247
    {&player_move_crouch_creep_left, 0, 0, 0x104},     // 248
    {&player_move_crouch_creep_right, 0, 0, 0x104},    // 249
    {&player_move_swim_fast_go, 1, 0, 0x40},           // 250
    {&player_move_swim_fast, 1, 0, 0x40},              // 251
};

// The second column is signed and is 14 on upright rows. The stair rows lower it by the number in
// their name: LSTAIR4 has 14 - 4 = 10, LSTAIR12 has 2 and LSTAIR16 has -2. Crouching, rolling and
// tumbling rows use -11, which is 25 below upright, so a new low sequence needs that value too.
// The last column matches sequence numbers: most dry rows hold 119, the surface swim idle, and the
// swimming rows hold 64, the stand. DEATH_A and DROWN hold their own numbers, 162 and 203,
// instead. Renumbering sequences means changing these values as well.
const playerseqdata2_s PlayerSeqData2[NUM_PLAYER_SEQS] = {
    {0, 14, 0, 0},     // 0
    {0, 14, 0, 119},   // 1
    {0, 14, 0, 119},   // 2
    {0, 14, 0, 119},   // 3
    {0, 14, 0, 119},   // 4
    {0, 14, 0, 119},   // 5
    {0, 14, 0, 119},   // 6
    {0, 14, 0, 119},   // 7
    {0, 14, 0, 119},   // 8
    {0, 14, 0, 119},   // 9
    {0, 14, 0, 119},   // 10
    {0, 14, 0, 119},   // 11
    {0, 14, 0, 119},   // 12
    {0, 14, 0, 119},   // 13
    {0, 14, 0, 119},   // 14
    {0, 14, 0, 119},   // 15
    {0, 14, 0, 119},   // 16
    {0, 14, 0, 119},   // 17
    {0, 14, 0, 119},   // 18
    {0, 14, 0, 119},   // 19
    {0, 14, 0, 119},   // 20
    {0, 14, 0, 119},   // 21
    {0, 14, 0, 119},   // 22
    {0, 14, 0, 119},   // 23
    {0, 14, 0, 119},   // 24
    {0, 14, 0, 119},   // 25
    {0, 14, 0, 119},   // 26
    {0, 14, 0, 119},   // 27
    {0, 14, 0, 119},   // 28
    {0, 14, 0, 119},   // 29
    {0, 14, 0, 119},   // 30
    {0, 14, 0, 119},   // 31
    {0, 14, 0, 119},   // 32
    {0, 14, 0, 119},   // 33
    {0, 14, 0, 119},   // 34
    {0, 14, 0, 119},   // 35
    {0, 14, 0, 119},   // 36
    {0, 14, 0, 119},   // 37
    {0, 14, 0, 119},   // 38
    {0, 14, 0, 119},   // 39
    {0, 14, 0, 119},   // 40
    {0, 14, 0, 119},   // 41
    {0, 14, 0, 119},   // 42
    {0, 14, 0, 119},   // 43
    {0, 14, 0, 119},   // 44
    {0, 14, 0, 119},   // 45
    {0, 14, 0, 119},   // 46
    {0, 14, 0, 119},   // 47
    {0, 14, 0, 119},   // 48
    {0, 14, 0, 119},   // 49
    {0, 14, 0, 119},   // 50
    {0, 14, 0, 119},   // 51
    {0, 14, 0, 119},   // 52
    {0, 14, 0, 119},   // 53
    {0, 14, 0, 119},   // 54
    {0, 14, 0, 119},   // 55
    {0, 14, 0, 119},   // 56
    {0, 14, 0, 119},   // 57
    {0, 14, 0, 119},   // 58
    {0, 14, 0, 119},   // 59
    {1, 14, 0, 119},   // 60
    {1, 14, 0, 119},   // 61
    {1, 14, 0, 119},   // 62
    {0, 14, 0, 119},   // 63
    {0, 14, 0, 119},   // 64
    {0, 14, 0, 119},   // 65
    {0, 14, 0, 119},   // 66
    {0, 14, 0, 119},   // 67
    {0, 14, 0, 119},   // 68
    {0, 14, 0, 119},   // 69
    {0, 14, 0, 119},   // 70
    {0, 14, 0, 119},   // 71
    {0, 14, 64, 119},  // 72
    {0, 14, 0, 119},   // 73
    {0, 14, 64, 119},  // 74
    {0, 14, 64, 119},  // 75
    {0, 14, 64, 119},  // 76
    {0, 14, 64, 119},  // 77
    {0, 14, 64, 119},  // 78
    {0, 14, 64, 119},  // 79
    {0, 14, 0, 119},   // 80
    {0, 14, 0, 119},   // 81
    {0, 14, 0, 119},   // 82
    {0, -11, 0, 119},  // 83
    {0, -11, 0, 119},  // 84
    {0, -11, 0, 119},  // 85
    {0, -11, 0, 119},  // 86
    {0, -11, 0, 119},  // 87
    {0, 14, 0, 119},   // 88
    {0, 14, 0, 119},   // 89
    {0, 14, 0, 119},   // 90
    {0, 14, 0, 119},   // 91
    {0, 14, 0, 119},   // 92
    {0, 14, 0, 119},   // 93
    {0, 14, 0, 119},   // 94
    {0, 14, 0, 119},   // 95
    {0, 14, 0, 119},   // 96
    {0, 14, 0, 119},   // 97
    {0, 14, 0, 119},   // 98
    {1, 14, 0, 119},   // 99
    {1, 14, 0, 119},   // 100
    {1, 14, 0, 119},   // 101
    {1, 14, 0, 119},   // 102
    {1, 14, 0, 119},   // 103
    {1, -11, 0, 119},  // 104
    {1, -11, 0, 119},  // 105
    {1, -11, 0, 119},  // 106
    {1, 14, 0, 119},   // 107
    {1, 14, 0, 119},   // 108
    {1, 14, 0, 119},   // 109
    {0, 14, 0, 119},   // 110
    {0, 14, 0, 119},   // 111
    {0, 14, 0, 119},   // 112
    {0, 14, 0, 119},   // 113
    {0, 14, 0, 119},   // 114
    {0, 14, 0, 119},   // 115
    {0, 14, 0, 0},     // 116
    {1, 14, 0, 0},     // 117
    {1, 14, 0, 0},     // 118
    {0, 14, 0, 64},    // 119
    {0, 14, 0, 64},    // 120
    {0, 14, 0, 64},    // 121
    {0, 14, 0, 64},    // 122
    {0, 14, 0, 64},    // 123
    {0, 14, 0, 64},    // 124
    {0, 14, 0, 64},    // 125
    {0, 14, 0, 64},    // 126
    {0, 14, 0, 64},    // 127
    {0, 14, 0, 64},    // 128
    {0, 14, 0, 64},    // 129
    {0, 14, 0, 64},    // 130
    {0, 14, 0, 64},    // 131
    {1, 14, 0, 119},   // 132
    {1, 14, 0, 119},   // 133
    {1, 14, 0, 119},   // 134
    {1, 14, 0, 119},   // 135
    {1, 14, 0, 119},   // 136
    {1, 14, 0, 119},   // 137
    {1, 14, 0, 119},   // 138
    {1, -11, 0, 119},  // 139
    {1, -11, 0, 119},  // 140
    {0, 10, 0, 119},   // 141
    {0, 6, 0, 119},    // 142
    {0, 2, 0, 119},    // 143
    {0, -2, 0, 119},   // 144
    {0, 10, 0, 119},   // 145
    {0, 6, 0, 119},    // 146
    {0, 2, 0, 119},    // 147
    {0, -2, 0, 119},   // 148
    {0, 14, 0, 119},   // 149
    {0, 14, 0, 119},   // 150
    {1, 14, 0, 119},   // 151
    {0, 14, 0, 119},   // 152
    {0, 14, 0, 119},   // 153
    {0, 14, 0, 119},   // 154
    {0, 14, 0, 119},   // 155
    {0, 14, 0, 119},   // 156
    {0, 14, 0, 119},   // 157
    {0, 14, 0, 119},   // 158
    {0, 14, 0, 119},   // 159
    {0, 14, 0, 119},   // 160
    {0, 14, 0, 119},   // 161
    {1, 14, 0, 162},   // 162
    {0, 14, 0, 64},    // 163
    {0, 14, 0, 64},    // 164
    {0, 14, 0, 64},    // 165
    {1, 14, 0, 64},    // 166
    {0, 14, 0, 64},    // 167
    {0, 14, 0, 64},    // 168
    {0, 14, 0, 64},    // 169
    {0, 14, 0, 64},    // 170
    {0, 14, 0, 64},    // 171
    {0, 14, 0, 64},    // 172
    {0, 14, 0, 64},    // 173
    {0, 14, 0, 64},    // 174
    {0, 14, 0, 64},    // 175
    {0, 14, 0, 119},   // 176
    {0, 14, 0, 119},   // 177
    {1, 14, 0, 64},    // 178
    {1, -11, 0, 119},  // 179
    {1, -11, 0, 119},  // 180
    {0, 14, 0, 64},    // 181
    {1, -11, 0, 119},  // 182
    {1, 14, 0, 119},   // 183
    {1, 14, 0, 119},   // 184
    {1, 14, 0, 119},   // 185
    {1, 14, 0, 119},   // 186
    {1, 14, 0, 119},   // 187
    {1, 14, 0, 119},   // 188
    {1, 14, 0, 119},   // 189
    {1, 14, 0, 119},   // 190
    {1, 14, 0, 119},   // 191
    {1, 14, 0, 119},   // 192
    {1, 14, 0, 119},   // 193
    {1, 14, 0, 119},   // 194
    {1, 14, 0, 119},   // 195
    {1, 14, 0, 119},   // 196
    {1, 14, 0, 119},   // 197
    {1, 14, 0, 119},   // 198
    {1, 14, 0, 119},   // 199
    {1, 14, 0, 119},   // 200
    {1, 14, 0, 119},   // 201
    {1, 14, 0, 64},    // 202
    {1, 14, 0, 203},   // 203
    {1, 14, 0, 119},   // 204
    {1, 14, 0, 119},   // 205
    {1, 14, 0, 119},   // 206
    {1, 14, 0, 119},   // 207
    {0, 14, 0, 119},   // 208
    {0, 14, 0, 119},   // 209
    {0, 14, 0, 119},   // 210
    {0, 14, 0, 119},   // 211
    {0, 14, 0, 119},   // 212
    {0, 14, 0, 119},   // 213
    {0, 14, 0, 119},   // 214
    {0, 14, 0, 119},   // 215
    {0, 14, 0, 119},   // 216
    {0, 14, 0, 119},   // 217
    {1, 14, 0, 119},   // 218
    {0, 14, 0, 119},   // 219
    {0, 14, 0, 119},   // 220
    {0, 14, 0, 119},   // 221
    {0, 14, 0, 119},   // 222
    {1, 14, 0, 119},   // 223
    {0, 14, 0, 119},   // 224
    {0, 14, 0, 119},   // 225
    {0, 14, 0, 119},   // 226
    {0, 14, 0, 119},   // 227
    {1, 14, 0, 119},   // 228
    {1, 14, 0, 119},   // 229
    {0, 14, 0, 119},   // 230
    {0, 14, 0, 119},   // 231
    {0, 14, 0, 119},   // 232
    {0, 14, 0, 119},   // 233
    {0, 14, 0, 119},   // 234
    {0, 14, 0, 119},   // 235
    {0, 14, 0, 119},   // 236
    {0, 14, 0, 119},   // 237
    {1, 14, 0, 119},   // 238
    {1, 14, 0, 119},   // 239
    {1, 14, 0, 119},   // 240
    {1, 14, 0, 119},   // 241
    {1, 14, 0, 119},   // 242
    {0, 14, 0, 119},   // 243
    {0, 14, 0, 119},   // 244
    {0, 14, 0, 119},   // 245
    {0, -11, 0, 119},  // 246
    {0, -11, 0, 119},  // 247
    {0, -11, 0, 119},  // 248
    {0, -11, 0, 119},  // 249
    {0, 14, 0, 64},    // 250
    {0, 14, 0, 64},    // 251
};

// Uses the same numbering as SeqCtrl, so a sequence number stays valid when the tables are
// swapped. Most rows are a plain fallback to 64, the stand, with no function, which brings the
// chicken back to standing from a sequence it has no version of. Rows with their own behaviour
// name something else: 75 repeats itself or returns to 64, and the jump in row 94 leads to 114,
// which then repeats or returns to 64. To give the chicken another sequence, change its row here
// along with its move in PlayerChickenData, or the control row will still send it to 64.
const seqctrl_s ChickenCtrl[NUM_PLAYER_SEQS] = {
    {0, 0, 0, nullptr},                        // 0
    {0, 64, 64, nullptr},                      // 1
    {0, 64, 64, nullptr},                      // 2
    {0, 64, 64, nullptr},                      // 3
    {0, 64, 64, nullptr},                      // 4
    {0, 64, 64, nullptr},                      // 5
    {0, 64, 64, nullptr},                      // 6
    {0, 64, 64, nullptr},                      // 7
    {0, 64, 64, nullptr},                      // 8
    {0, 64, 64, nullptr},                      // 9
    {0, 64, 64, nullptr},                      // 10
    {0, 64, 64, nullptr},                      // 11
    {0, 64, 64, nullptr},                      // 12
    {0, 64, 64, nullptr},                      // 13
    {0, 64, 64, nullptr},                      // 14
    {0, 64, 64, nullptr},                      // 15
    {0, 64, 64, nullptr},                      // 16
    {0, 64, 64, nullptr},                      // 17
    {0, 64, 64, nullptr},                      // 18
    {0, 64, 64, nullptr},                      // 19
    {0, 64, 64, nullptr},                      // 20
    {0, 64, 64, nullptr},                      // 21
    {0, 64, 64, nullptr},                      // 22
    {0, 64, 64, nullptr},                      // 23
    {0, 64, 64, nullptr},                      // 24
    {0, 64, 64, nullptr},                      // 25
    {0, 64, 64, nullptr},                      // 26
    {0, 64, 64, nullptr},                      // 27
    {0, 64, 64, nullptr},                      // 28
    {0, 64, 64, nullptr},                      // 29
    {0, 64, 64, nullptr},                      // 30
    {0, 64, 64, nullptr},                      // 31
    {0, 64, 64, nullptr},                      // 32
    {0, 64, 64, nullptr},                      // 33
    {0, 64, 64, nullptr},                      // 34
    {0, 64, 64, nullptr},                      // 35
    {0, 64, 64, nullptr},                      // 36
    {0, 64, 64, nullptr},                      // 37
    {0, 64, 64, nullptr},                      // 38
    {0, 64, 64, nullptr},                      // 39
    {0, 64, 64, nullptr},                      // 40
    {0, 64, 64, nullptr},                      // 41
    {0, 64, 64, nullptr},                      // 42
    {0, 64, 64, nullptr},                      // 43
    {0, 64, 64, nullptr},                      // 44
    {0, 64, 64, nullptr},                      // 45
    {0, 64, 64, nullptr},                      // 46
    {0, 64, 64, nullptr},                      // 47
    {0, 64, 64, nullptr},                      // 48
    {0, 64, 64, nullptr},                      // 49
    {0, 64, 64, nullptr},                      // 50
    {0, 64, 64, nullptr},                      // 51
    {0, 64, 64, nullptr},                      // 52
    {0, 64, 64, nullptr},                      // 53
    {0, 64, 64, nullptr},                      // 54
    {0, 64, 64, nullptr},                      // 55
    {0, 64, 64, nullptr},                      // 56
    {0, 64, 64, nullptr},                      // 57
    {0, 64, 64, nullptr},                      // 58
    {0, 64, 64, nullptr},                      // 59
    {0, 64, 64, nullptr},                      // 60
    {0, 64, 64, nullptr},                      // 61
    {0, 64, 64, nullptr},                      // 62
    {0, 64, 64, nullptr},                      // 63
    {0, 64, 64, ChickenBranchLwrStanding},     // 64
    {0, 64, 64, nullptr},                      // 65
    {0, 64, 64, nullptr},                      // 66
    {0, 64, 64, nullptr},                      // 67
    {0, 64, 64, nullptr},                      // 68
    {0, 64, 64, nullptr},                      // 69
    {0, 64, 64, nullptr},                      // 70
    {0, 64, 64, nullptr},                      // 71
    {10, 72, 0, ChickenBranchLwrStanding},     // 72
    {1, 73, 0, ChickenBranchLwrStanding},      // 73
    {0, 64, 64, nullptr},                      // 74
    {0, 75, 64, ChickenBranchLwrStanding},     // 75
    {0, 64, 64, nullptr},                      // 76
    {0, 64, 64, nullptr},                      // 77
    {0, 64, 64, nullptr},                      // 78
    {0, 64, 64, nullptr},                      // 79
    {0, 80, 64, ChickenBranchLwrStanding},     // 80
    {0, 64, 64, nullptr},                      // 81
    {0, 64, 64, nullptr},                      // 82
    {0, 64, 64, nullptr},                      // 83
    {0, 64, 64, nullptr},                      // 84
    {0, 64, 64, nullptr},                      // 85
    {0, 64, 64, nullptr},                      // 86
    {0, 64, 64, nullptr},                      // 87
    {0, 88, 64, ChickenBranchLwrStanding},     // 88
    {0, 64, 64, nullptr},                      // 89
    {0, 90, 64, ChickenBranchLwrStanding},     // 90
    {0, 64, 64, nullptr},                      // 91
    {0, 64, 64, nullptr},                      // 92
    {0, 64, 64, nullptr},                      // 93
    {0, 114, 64, nullptr},                     // 94
    {0, 114, 64, nullptr},                     // 95
    {0, 96, 64, nullptr},                      // 96
    {0, 96, 64, nullptr},                      // 97
    {0, 98, 64, nullptr},                      // 98
    {0, 114, 64, nullptr},                     // 99
    {0, 64, 64, nullptr},                      // 100
    {0, 64, 64, nullptr},                      // 101
    {0, 64, 64, nullptr},                      // 102
    {0, 64, 64, nullptr},                      // 103
    {0, 64, 64, nullptr},                      // 104
    {0, 64, 64, nullptr},                      // 105
    {0, 64, 64, nullptr},                      // 106
    {0, 64, 64, nullptr},                      // 107
    {0, 64, 64, nullptr},                      // 108
    {0, 64, 64, nullptr},                      // 109
    {0, 64, 64, nullptr},                      // 110
    {0, 64, 64, nullptr},                      // 111
    {0, 64, 64, nullptr},                      // 112
    {0, 64, 64, nullptr},                      // 113
    {0, 114, 64, ChickenBranchLwrStanding},    // 114
    {0, 64, 64, nullptr},                      // 115
    {0, 64, 64, nullptr},                      // 116
    {0, 64, 64, nullptr},                      // 117
    {0, 64, 64, nullptr},                      // 118
    {0, 64, 64, nullptr},                      // 119
    {0, 64, 64, nullptr},                      // 120
    {0, 64, 64, nullptr},                      // 121
    {0, 64, 64, nullptr},                      // 122
    {0, 64, 64, nullptr},                      // 123
    {0, 64, 64, nullptr},                      // 124
    {0, 64, 64, nullptr},                      // 125
    {0, 64, 64, nullptr},                      // 126
    {0, 64, 64, nullptr},                      // 127
    {0, 64, 64, nullptr},                      // 128
    {0, 64, 64, nullptr},                      // 129
    {0, 64, 64, nullptr},                      // 130
    {0, 64, 64, nullptr},                      // 131
    {0, 132, 64, ChickenBranchLwrStanding},    // 132
    {0, 133, 64, ChickenBranchLwrStanding},    // 133
    {0, 64, 64, nullptr},                      // 134
    {0, 64, 64, nullptr},                      // 135
    {0, 64, 64, nullptr},                      // 136
    {0, 64, 64, nullptr},                      // 137
    {0, 64, 64, nullptr},                      // 138
    {0, 64, 64, nullptr},                      // 139
    {0, 64, 64, nullptr},                      // 140
    {0, 64, 64, nullptr},                      // 141
    {0, 64, 64, nullptr},                      // 142
    {0, 64, 64, nullptr},                      // 143
    {0, 64, 64, nullptr},                      // 144
    {0, 64, 64, nullptr},                      // 145
    {0, 64, 64, nullptr},                      // 146
    {0, 64, 64, nullptr},                      // 147
    {0, 64, 64, nullptr},                      // 148
    {0, 64, 64, nullptr},                      // 149
    {0, 64, 64, nullptr},                      // 150
    {0, 64, 64, ChickenBranchLwrStanding},     // 151
    {0, 64, 64, ChickenBranchLwrStanding},     // 152
    {0, 64, 64, nullptr},                      // 153
    {0, 64, 64, nullptr},                      // 154
    {0, 64, 64, nullptr},                      // 155
    {0, 64, 64, nullptr},                      // 156
    {0, 64, 64, nullptr},                      // 157
    {0, 64, 64, nullptr},                      // 158
    {0, 64, 64, nullptr},                      // 159
    {0, 64, 64, nullptr},                      // 160
    {0, 64, 64, nullptr},                      // 161
    {10, 164, 164, ChickenBranchLwrStanding},  // 162
    {10, 164, 164, ChickenBranchLwrStanding},  // 163
    {10, 164, 164, ChickenBranchLwrStanding},  // 164
    {0, 64, 64, nullptr},                      // 165
    {0, 64, 64, nullptr},                      // 166
    {0, 64, 64, nullptr},                      // 167
    {0, 64, 64, nullptr},                      // 168
    {0, 64, 64, nullptr},                      // 169
    {0, 64, 64, nullptr},                      // 170
    {0, 64, 64, nullptr},                      // 171
    {0, 64, 64, nullptr},                      // 172
    {0, 64, 64, nullptr},                      // 173
    {0, 64, 64, nullptr},                      // 174
    {0, 64, 64, nullptr},                      // 175
    {0, 64, 64, nullptr},                      // 176
    {0, 64, 64, nullptr},                      // 177
    {0, 64, 64, nullptr},                      // 178
    {0, 64, 64, nullptr},                      // 179
    {0, 0, 0, ChickenBranchLwrStanding},       // 180
    {0, 64, 64, nullptr},                      // 181
    {0, 64, 64, nullptr},                      // 182
    {0, 64, 64, nullptr},                      // 183
    {0, 64, 64, nullptr},                      // 184
    {0, 64, 64, nullptr},                      // 185
    {0, 64, 64, nullptr},                      // 186
    {0, 64, 64, nullptr},                      // 187
    {0, 64, 64, nullptr},                      // 188
    {0, 64, 64, nullptr},                      // 189
    {0, 64, 64, nullptr},                      // 190
    {0, 64, 64, nullptr},                      // 191
    {0, 64, 64, nullptr},                      // 192
    {0, 64, 64, nullptr},                      // 193
    {0, 64, 64, nullptr},                      // 194
    {0, 64, 64, nullptr},                      // 195
    {0, 64, 64, nullptr},                      // 196
    {0, 64, 64, nullptr},                      // 197
    {0, 64, 64, nullptr},                      // 198
    {0, 64, 64, nullptr},                      // 199
    {0, 64, 64, nullptr},                      // 200
    {0, 64, 64, nullptr},                      // 201
    {0, 64, 64, nullptr},                      // 202
    {0, 64, 64, nullptr},                      // 203
    {0, 64, 64, nullptr},                      // 204
    {0, 64, 64, nullptr},                      // 205
    {0, 64, 64, nullptr},                      // 206
    {0, 64, 64, nullptr},                      // 207
    {0, 64, 64, nullptr},                      // 208
    {13, 210, 64, nullptr},                    // 209
    {0, 64, 64, nullptr},                      // 210
    {0, 64, 64, nullptr},                      // 211
    {0, 64, 64, nullptr},                      // 212
    {0, 64, 64, nullptr},                      // 213
    {0, 114, 64, nullptr},                     // 214
    {0, 114, 64, nullptr},                     // 215
    {0, 64, 64, nullptr},                      // 216
    {0, 64, 64, nullptr},                      // 217
    {0, 64, 64, nullptr},                      // 218
    {0, 114, 64, nullptr},                     // 219
    {0, 114, 64, nullptr},                     // 220
    {0, 64, 64, nullptr},                      // 221
    {0, 64, 64, nullptr},                      // 222
    {0, 64, 64, nullptr},                      // 223
    {0, 114, 64, nullptr},                     // 224
    {0, 114, 64, nullptr},                     // 225
    {0, 64, 64, nullptr},                      // 226
    {0, 64, 64, nullptr},                      // 227
    {0, 64, 64, nullptr},                      // 228
    {0, 64, 64, nullptr},                      // 229
    {0, 64, 64, nullptr},                      // 230
    {0, 64, 64, nullptr},                      // 231
    {0, 64, 64, nullptr},                      // 232
    {0, 64, 64, nullptr},                      // 233
    {0, 64, 64, nullptr},                      // 234
    {0, 64, 64, nullptr},                      // 235
    {0, 64, 64, nullptr},                      // 236
    {0, 64, 64, nullptr},                      // 237
    {0, 64, 64, nullptr},                      // 238
    {0, 64, 64, nullptr},                      // 239
    {0, 64, 64, nullptr},                      // 240
    {0, 64, 64, nullptr},                      // 241
    {0, 64, 64, nullptr},                      // 242
    {0, 64, 64, nullptr},                      // 243
    {0, 64, 64, nullptr},                      // 244
    {0, 64, 64, nullptr},                      // 245
    {0, 64, 64, nullptr},                      // 246
    {0, 64, 64, nullptr},                      // 247
    {0, 64, 64, nullptr},                      // 248
    {0, 64, 64, nullptr},                      // 249
    {0, 64, 64, nullptr},                      // 250
    {0, 0, 0, nullptr},                        // 251
};

// Each row has a move, with chickenp_move_dummy filling the numbers that have no chicken
// animation, so even row 63, null in PlayerSeqData, can be followed here. Some real moves serve
// several numbers: chickenp_move_stand covers row 0 and rows 64 to 70, and chickenp_move_attack
// covers 132 and 133, so a change to one shows in all its rows. Switches and flags often match the
// player's row but must not be assumed equal: the forward swim in row 164 has 0x40 here and 0x80
// there, and the crouch in row 84 has 0x4 here and 0x504 there.
const playerseqdata_s PlayerChickenData[NUM_PLAYER_SEQS] = {
    {&chickenp_move_stand, 0, 0, 0x6},       // 0
    {&chickenp_move_dummy, 0, 0, 0},         // 1
    {&chickenp_move_dummy, 0, 0, 0},         // 2
    {&chickenp_move_dummy, 0, 0, 0},         // 3
    {&chickenp_move_dummy, 0, 0, 0},         // 4
    {&chickenp_move_dummy, 0, 0, 0},         // 5
    {&chickenp_move_dummy, 0, 0, 0},         // 6
    {&chickenp_move_dummy, 0, 0, 0},         // 7
    {&chickenp_move_dummy, 0, 0, 0},         // 8
    {&chickenp_move_dummy, 0, 0, 0},         // 9
    {&chickenp_move_dummy, 0, 0, 0},         // 10
    {&chickenp_move_dummy, 0, 0, 0},         // 11
    {&chickenp_move_dummy, 0, 0, 0},         // 12
    {&chickenp_move_dummy, 0, 0, 0},         // 13
    {&chickenp_move_dummy, 0, 0, 0},         // 14
    {&chickenp_move_dummy, 0, 0, 0},         // 15
    {&chickenp_move_dummy, 0, 0, 0},         // 16
    {&chickenp_move_dummy, 0, 0, 0},         // 17
    {&chickenp_move_dummy, 0, 0, 0},         // 18
    {&chickenp_move_dummy, 0, 0, 0},         // 19
    {&chickenp_move_dummy, 0, 0, 0},         // 20
    {&chickenp_move_dummy, 0, 0, 0},         // 21
    {&chickenp_move_dummy, 0, 0, 0},         // 22
    {&chickenp_move_dummy, 0, 0, 0},         // 23
    {&chickenp_move_dummy, 0, 0, 0},         // 24
    {&chickenp_move_dummy, 0, 0, 0},         // 25
    {&chickenp_move_dummy, 0, 0, 0},         // 26
    {&chickenp_move_dummy, 0, 0, 0},         // 27
    {&chickenp_move_dummy, 0, 0, 0},         // 28
    {&chickenp_move_dummy, 0, 0, 0},         // 29
    {&chickenp_move_dummy, 0, 0, 0},         // 30
    {&chickenp_move_dummy, 0, 0, 0},         // 31
    {&chickenp_move_dummy, 0, 0, 0},         // 32
    {&chickenp_move_dummy, 0, 0, 0},         // 33
    {&chickenp_move_dummy, 0, 0, 0},         // 34
    {&chickenp_move_dummy, 0, 0, 0},         // 35
    {&chickenp_move_dummy, 0, 0, 0},         // 36
    {&chickenp_move_dummy, 0, 0, 0},         // 37
    {&chickenp_move_dummy, 0, 0, 0},         // 38
    {&chickenp_move_dummy, 0, 0, 0},         // 39
    {&chickenp_move_dummy, 0, 0, 0},         // 40
    {&chickenp_move_dummy, 0, 0, 0},         // 41
    {&chickenp_move_dummy, 0, 0, 0},         // 42
    {&chickenp_move_dummy, 0, 0, 0},         // 43
    {&chickenp_move_dummy, 0, 0, 0},         // 44
    {&chickenp_move_dummy, 0, 0, 0},         // 45
    {&chickenp_move_dummy, 0, 0, 0},         // 46
    {&chickenp_move_dummy, 0, 0, 0},         // 47
    {&chickenp_move_dummy, 0, 0, 0},         // 48
    {&chickenp_move_dummy, 0, 0, 0},         // 49
    {&chickenp_move_dummy, 0, 0, 0},         // 50
    {&chickenp_move_dummy, 0, 0, 0},         // 51
    {&chickenp_move_dummy, 0, 0, 0},         // 52
    {&chickenp_move_dummy, 0, 0, 0},         // 53
    {&chickenp_move_dummy, 0, 0, 0},         // 54
    {&chickenp_move_dummy, 0, 0, 0},         // 55
    {&chickenp_move_dummy, 0, 0, 0},         // 56
    {&chickenp_move_dummy, 0, 0, 0},         // 57
    {&chickenp_move_dummy, 0, 0, 0},         // 58
    {&chickenp_move_dummy, 0, 0, 0},         // 59
    {&chickenp_move_dummy, 0, 0, 0},         // 60
    {&chickenp_move_dummy, 0, 0, 0},         // 61
    {&chickenp_move_dummy, 0, 0, 0},         // 62
    {&chickenp_move_dummy, 0, 0, 0},         // 63
    {&chickenp_move_stand, 0, 0, 0x406},     // 64
    {&chickenp_move_stand, 0, 0, 0x404},     // 65
    {&chickenp_move_stand, 0, 0, 0x404},     // 66
    {&chickenp_move_stand, 0, 0, 0x404},     // 67
    {&chickenp_move_stand, 0, 0, 0x404},     // 68
    {&chickenp_move_stand, 0, 0, 0x404},     // 69
    {&chickenp_move_stand, 0, 0, 0x404},     // 70
    {&chickenp_move_dummy, 0, 0, 0x4},       // 71
    {&chickenp_move_run, 0, 0, 0x4},         // 72
    {&chickenp_move_runattack, 0, 0, 0x4},   // 73
    {&chickenp_move_dummy, 0, 0, 0x4},       // 74
    {&chickenp_move_walk, 0, 0, 0x4},        // 75
    {&chickenp_move_dummy, 0, 0, 0x4},       // 76
    {&chickenp_move_dummy, 0, 0, 0x4},       // 77
    {&chickenp_move_dummy, 0, 0, 0x4},       // 78
    {&chickenp_move_dummy, 0, 0, 0x4},       // 79
    {&chickenp_move_back, 0, 0, 0x4},        // 80
    {&chickenp_move_dummy, 0, 0, 0x4},       // 81
    {&chickenp_move_dummy, 0, 0, 0x4},       // 82
    {&chickenp_move_dummy, 0, 0, 0x4},       // 83
    {&chickenp_move_dummy, 0, 0, 0x4},       // 84
    {&chickenp_move_dummy, 0, 0, 0x4},       // 85
    {&chickenp_move_dummy, 0, 0, 0x4},       // 86
    {&chickenp_move_dummy, 0, 0, 0x4},       // 87
    {&chickenp_move_strafel, 0, 0, 0x4},     // 88
    {&chickenp_move_dummy, 0, 0, 0x4},       // 89
    {&chickenp_move_strafer, 0, 0, 0x4},     // 90
    {&chickenp_move_dummy, 0, 0, 0x4},       // 91
    {&chickenp_move_dummy, 0, 0, 0x10},      // 92
    {&chickenp_move_dummy, 0, 0, 0x11},      // 93
    {&chickenp_move_wjump, 0, 0, 0x11},      // 94
    {&chickenp_move_rjump, 0, 0, 0x11},      // 95
    {&chickenp_move_jump_flap, 0, 0, 0x1},   // 96
    {&chickenp_move_jump, 0, 0, 0x1},        // 97
    {&chickenp_move_dummy, 0, 0, 0x1},       // 98
    {&chickenp_move_rjumpb, 0, 0, 0x1},      // 99
    {&chickenp_move_dummy, 0, 0, 0x1},       // 100
    {&chickenp_move_dummy, 0, 0, 0x4},       // 101
    {&chickenp_move_dummy, 0, 0, 0x4},       // 102
    {&chickenp_move_dummy, 0, 0, 0x4},       // 103
    {&chickenp_move_dummy, 0, 0, 0x4},       // 104
    {&chickenp_move_dummy, 0, 0, 0x4},       // 105
    {&chickenp_move_dummy, 0, 0, 0x4},       // 106
    {&chickenp_move_dummy, 0, 0, 0x4},       // 107
    {&chickenp_move_dummy, 0, 0, 0x4},       // 108
    {&chickenp_move_dummy, 0, 0, 0x1},       // 109
    {&chickenp_move_dummy, 0, 0, 0},         // 110
    {&chickenp_move_dummy, 0, 0, 0},         // 111
    {&chickenp_move_dummy, 0, 0, 0x11},      // 112
    {&chickenp_move_dummy, 0, 0, 0x1},       // 113
    {&chickenp_move_jump_loop, 0, 0, 0x1},   // 114
    {&chickenp_move_dummy, 0, 0, 0x1},       // 115
    {&chickenp_move_dummy, 1, 1, 0x10},      // 116
    {&chickenp_move_dummy, 1, 1, 0x10},      // 117
    {&chickenp_move_dummy, 1, 1, 0x10},      // 118
    {&chickenp_move_dummy, 1, 0, 0x40},      // 119
    {&chickenp_move_dummy, 1, 0, 0x40},      // 120
    {&chickenp_move_dummy, 1, 0, 0x40},      // 121
    {&chickenp_move_dummy, 1, 0, 0x40},      // 122
    {&chickenp_move_dummy, 1, 0, 0x40},      // 123
    {&chickenp_move_dummy, 1, 0, 0x40},      // 124
    {&chickenp_move_dummy, 1, 0, 0x40},      // 125
    {&chickenp_move_dummy, 1, 0, 0x40},      // 126
    {&chickenp_move_dummy, 1, 0, 0x40},      // 127
    {&chickenp_move_dummy, 1, 0, 0x40},      // 128
    {&chickenp_move_dummy, 1, 0, 0x40},      // 129
    {&chickenp_move_dummy, 1, 0, 0x40},      // 130
    {&chickenp_move_dummy, 1, 0, 0x40},      // 131
    {&chickenp_move_attack, 0, 0, 0x4},      // 132
    {&chickenp_move_attack, 0, 0, 0x4},      // 133
    {&chickenp_move_dummy, 0, 0, 0x4},       // 134
    {&chickenp_move_dummy, 0, 0, 0x4},       // 135
    {&chickenp_move_dummy, 0, 0, 0x4},       // 136
    {&chickenp_move_dummy, 0, 0, 0x4},       // 137
    {&chickenp_move_dummy, 1, 1, 0x10},      // 138
    {&chickenp_move_dummy, 0, 0, 0x10},      // 139
    {&chickenp_move_dummy, 0, 0, 0},         // 140
    {&chickenp_move_dummy, 0, 0, 0x406},     // 141
    {&chickenp_move_dummy, 0, 0, 0x406},     // 142
    {&chickenp_move_dummy, 0, 0, 0x406},     // 143
    {&chickenp_move_dummy, 0, 0, 0x406},     // 144
    {&chickenp_move_dummy, 0, 0, 0x406},     // 145
    {&chickenp_move_dummy, 0, 0, 0x406},     // 146
    {&chickenp_move_dummy, 0, 0, 0x406},     // 147
    {&chickenp_move_dummy, 0, 0, 0x406},     // 148
    {&chickenp_move_dummy, 0, 0, 0x6},       // 149
    {&chickenp_move_dummy, 0, 0, 0x6},       // 150
    {&chickenp_move_dummy, 0, 0, 0x6},       // 151
    {&chickenp_move_stand2, 0, 0, 0x6},      // 152
    {&chickenp_move_stand1, 0, 0, 0x6},      // 153
    {&chickenp_move_dummy, 0, 0, 0x6},       // 154
    {&chickenp_move_dummy, 0, 0, 0},         // 155
    {&chickenp_move_dummy, 0, 0, 0x406},     // 156
    {&chickenp_move_dummy, 0, 0, 0x406},     // 157
    {&chickenp_move_dummy, 0, 0, 0x10},      // 158
    {&chickenp_move_dummy, 0, 0, 0x10},      // 159
    {&chickenp_move_dummy, 0, 0, 0x10},      // 160
    {&chickenp_move_dummy, 0, 0, 0x10},      // 161
    {&chickenp_move_dummy, 1, 1, 0x10},      // 162
    {&chickenp_move_swim, 1, 0, 0x40},       // 163
    {&chickenp_move_swim, 1, 0, 0x40},       // 164
    {&chickenp_move_swim, 1, 0, 0x40},       // 165
    {&chickenp_move_dummy, 1, 0, 0x40},      // 166
    {&chickenp_move_dummy, 1, 0, 0x40},      // 167
    {&chickenp_move_dummy, 1, 0, 0x40},      // 168
    {&chickenp_move_dummy, 1, 0, 0x40},      // 169
    {&chickenp_move_dummy, 1, 0, 0x40},      // 170
    {&chickenp_move_dummy, 1, 0, 0x40},      // 171
    {&chickenp_move_dummy, 1, 0, 0x40},      // 172
    {&chickenp_move_dummy, 1, 0, 0x40},      // 173
    {&chickenp_move_dummy, 1, 0, 0x40},      // 174
    {&chickenp_move_dummy, 1, 0, 0x40},      // 175
    {&chickenp_move_dummy, 0, 0, 0x11},      // 176
    {&chickenp_move_dummy, 0, 0, 0x11},      // 177
    {&chickenp_move_dummy, 1, 0, 0x40},      // 178
    {&chickenp_move_dummy, 0, 0, 0x4},       // 179
    {&chickenp_move_dummy, 0, 0, 0x4},       // 180
    {&chickenp_move_swim_idle, 1, 0, 0x40},  // 181
    {&chickenp_move_dummy, 0, 0, 0x4},       // 182
    {&chickenp_move_dummy, 1, 1, 0x200},     // 183
    {&chickenp_move_dummy, 1, 1, 0x200},     // 184
    {&chickenp_move_dummy, 1, 1, 0x200},     // 185
    {&chickenp_move_dummy, 1, 1, 0x200},     // 186
    {&chickenp_move_dummy, 1, 1, 0x200},     // 187
    {&chickenp_move_dummy, 1, 1, 0x200},     // 188
    {&chickenp_move_dummy, 1, 1, 0x200},     // 189
    {&chickenp_move_dummy, 1, 1, 0x200},     // 190
    {&chickenp_move_dummy, 1, 1, 0x200},     // 191
    {&chickenp_move_dummy, 0, 0, 0x1},       // 192
    {&chickenp_move_dummy, 1, 1, 0x200},     // 193
    {&chickenp_move_dummy, 1, 1, 0x200},     // 194
    {&chickenp_move_dummy, 1, 1, 0x200},     // 195
    {&chickenp_move_dummy, 1, 1, 0x200},     // 196
    {&chickenp_move_dummy, 0, 1, 0x10},      // 197
    {&chickenp_move_dummy, 0, 1, 0x10},      // 198
    {&chickenp_move_dummy, 0, 1, 0x10},      // 199
    {&chickenp_move_dummy, 0, 1, 0x10},      // 200
    {&chickenp_move_dummy, 0, 0, 0x10},      // 201
    {&chickenp_move_dummy, 1, 0, 0x40},      // 202
    {&chickenp_move_dummy, 1, 1, 0x50},      // 203
    {&chickenp_move_dummy, 0, 0, 0x1},       // 204
    {&chickenp_move_dummy, 0, 0, 0x1},       // 205
    {&chickenp_move_dummy, 0, 0, 0x1},       // 206
    {&chickenp_move_dummy, 0, 0, 0x1},       // 207
    {&chickenp_move_dummy, 0, 0, 0x4},       // 208
    {&chickenp_move_dummy, 0, 0, 0x4},       // 209
    {&chickenp_move_runb, 0, 0, 0x4},        // 210
    {&chickenp_move_dummy, 0, 0, 0x4},       // 211
    {&chickenp_move_dummy, 0, 0, 0x4},       // 212
    {&chickenp_move_dummy, 0, 0, 0x4},       // 213
    {&chickenp_move_dummy, 0, 0, 0x4},       // 214
    {&chickenp_move_dummy, 0, 0, 0x4},       // 215
    {&chickenp_move_dummy, 0, 0, 0x4},       // 216
    {&chickenp_move_dummy, 0, 0, 0x4},       // 217
    {&chickenp_move_dummy, 0, 0, 0x4},       // 218
    {&chickenp_move_dummy, 0, 0, 0x4},       // 219
    {&chickenp_move_dummy, 0, 0, 0x4},       // 220
    {&chickenp_move_dummy, 0, 0, 0x4},       // 221
    {&chickenp_move_dummy, 0, 0, 0x4},       // 222
    {&chickenp_move_dummy, 0, 0, 0x4},       // 223
    {&chickenp_move_dummy, 0, 0, 0x4},       // 224
    {&chickenp_move_dummy, 0, 0, 0x4},       // 225
    {&chickenp_move_dummy, 0, 0, 0x4},       // 226
    {&chickenp_move_dummy, 0, 0, 0x4},       // 227
    {&chickenp_move_dummy, 0, 0, 0x4},       // 228
    {&chickenp_move_dummy, 0, 0, 0x4},       // 229
    {&chickenp_move_dummy, 0, 0, 0x4},       // 230
    {&chickenp_move_dummy, 0, 0, 0x4},       // 231
    {&chickenp_move_dummy, 0, 0, 0x4},       // 232
    {&chickenp_move_dummy, 0, 0, 0x4},       // 233
    {&chickenp_move_dummy, 0, 0, 0x4},       // 234
    {&chickenp_move_dummy, 0, 0, 0x4},       // 235
    {&chickenp_move_dummy, 0, 0, 0x4},       // 236
    {&chickenp_move_dummy, 0, 0, 0x4},       // 237
    {&chickenp_move_dummy, 0, 0, 0x4},       // 238
    {&chickenp_move_dummy, 0, 0, 0x4},       // 239
    {&chickenp_move_dummy, 0, 0, 0x4},       // 240
    {&chickenp_move_dummy, 0, 0, 0x4},       // 241
    {&chickenp_move_dummy, 0, 0, 0x4},       // 242
    {&chickenp_move_dummy, 0, 0, 0x4},       // 243
    {&chickenp_move_dummy, 0, 0, 0x4},       // 244
    {&chickenp_move_dummy, 0, 0, 0x4},       // 245
    {&chickenp_move_dummy, 0, 0, 0x4},       // 246
    {&chickenp_move_dummy, 0, 0, 0x4},       // 247
    {&chickenp_move_dummy, 0, 0, 0x4},       // 248
    {&chickenp_move_dummy, 0, 0, 0x4},       // 249
    {&chickenp_move_dummy, 0, 0, 0x4},       // 250
    {&chickenp_move_dummy, 0, 0, 0x4},       // 251
};
