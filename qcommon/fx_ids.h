// The effect ids the game sends: the rows of the clients' effect table.
#pragma once

// clang-format off
constexpr int FX_REMOVE_EFFECTS = 0;
constexpr int FX_FLAMETEST = 1;
constexpr int FX_GENERIC_EXPLOSION = 2;
constexpr int FX_GENERIC_EXPLOSION2 = 3;
constexpr int FX_WATER_SPLASH = 4;
constexpr int FX_GIB_TRAIL = 5;
constexpr int FX_BLOOD = 6;
constexpr int FX_BLOOD_TRAIL = 7;
constexpr int FX_LINKED_BLOOD = 8;
constexpr int FX_WALL_SPARKS = 9;
constexpr int FX_PLAYER_TELEPORT_IN = 10;
constexpr int FX_HEALTH_PICKUP = 11;
constexpr int FX_WEAPON_PICKUP = 12;
constexpr int FX_DEFENSE_PICKUP = 13;
constexpr int FX_PUZZLE_PICKUP = 14;
constexpr int FX_AMMO_PICKUP = 15;
constexpr int FX_FLYING_FIST = 16;
constexpr int FX_FLYING_FIST_EXPLODE = 17;
constexpr int FX_BLUE_RING = 18;
constexpr int FX_METEOR_BARRIER = 19;
constexpr int FX_METEOR_TRAVEL = 23;
constexpr int FX_METEOR_EXPLODE = 24;
constexpr int FX_LIGHTNING_SHIELD = 25;
constexpr int FX_SPHERE = 26;
constexpr int FX_SPHERE_GLOWBALLS = 27;
constexpr int FX_SPHERE_EXPLODE = 28;
constexpr int FX_SPHERE_POWER = 29;
constexpr int FX_SPHERE_PLAYER_EXPLODE = 30;
constexpr int FX_MAGIC_MISSILE = 31;
constexpr int FX_MAGIC_MISSILE_EXPLODE = 32;
constexpr int FX_BLAST = 33;
constexpr int FX_RED_RAIN_MISSILE = 34;
constexpr int FX_RED_RAIN = 35;
constexpr int FX_RED_RAIN_GLOW = 36;
constexpr int FX_MACEBALL = 37;
constexpr int FX_MACEBALL_BOUNCE = 38;
constexpr int FX_MACEBALL_EXPLODE = 39;
constexpr int FX_PHOENIX_MISSILE = 40;
constexpr int FX_PHOENIX_EXPLODE = 41;
constexpr int FX_MORPH_MISSILE = 42;
constexpr int FX_MORPH_MISSILE_INITIAL = 43;
constexpr int FX_MORPH_EXPLODE = 44;
constexpr int FX_FIRE_WAVE = 45;
constexpr int FX_FIRE_WAVE_WORM = 46;
constexpr int FX_FIRE_BURST = 47;
constexpr int FX_RIPPER_EXPLODE = 48;
constexpr int FX_WATER_ENTRY_SPLASH = 49;
constexpr int FX_WATER_RIPPLES = 50;
constexpr int FX_WATER_WAKE = 51;
constexpr int FX_BUBBLER = 52;
constexpr int FX_SCORCHMARK = 53;
constexpr int FX_DEBRIS = 54;
constexpr int FX_FLESH_DEBRIS = 55;
constexpr int FX_SHADOW = 56;
constexpr int FX_ANIMATE = 57;
constexpr int FX_FOUNTAIN = 58;
constexpr int FX_WATERFALL_BASE = 59;
constexpr int FX_DRIPPER = 60;
constexpr int FX_MIST = 61;
constexpr int FX_PLAGUE_MIST = 62;
constexpr int FX_PLAGUE_MIST_EXPLODE = 63;
constexpr int FX_SPELL_HANDS = 64;
constexpr int FX_LENS_FLARE = 65;
constexpr int FX_STAFF = 66;
constexpr int FX_SPOO = 67;
constexpr int FX_HALO = 68;
constexpr int FX_REMOTE_CAMERA = 69;
constexpr int FX_HELLBOLT = 70;
constexpr int FX_HELLBOLT_EXPLODE = 71;
constexpr int FX_HELLSTAFF_POWER = 72;
constexpr int FX_HELLSTAFF_POWER_BURN = 73;
constexpr int FX_SPELL_CHANGE = 74;
constexpr int FX_STAFF_CREATE = 75;
constexpr int FX_STAFF_CREATE_POOF = 76;
constexpr int FX_STAFF_REMOVE = 77;
constexpr int FX_DUST_PUFF_ON_GROUND = 78;
constexpr int FX_FIRE = 79;
constexpr int FX_SOUND = 80;
constexpr int FX_PICKUP = 81;
constexpr int FX_GENERIC_HIT_PUFF = 82;
constexpr int FX_DUST = 83;
constexpr int FX_ENV_SMOKE = 84;
constexpr int FX_SPOO_SPLAT = 85;
constexpr int FX_BODY_PART = 86;
constexpr int FX_PLAYER_TELEPORT_OUT = 87;
constexpr int FX_PLAYER_PERSISTANT = 88;
constexpr int FX_PLAYER_TORCH = 89;
constexpr int FX_TOME_OF_POWER = 90;
constexpr int FX_FIRE_ON_ENTITY = 91;
constexpr int FX_FLAREUP = 92;
constexpr int FX_SHRINE_PLAYER = 93;
constexpr int FX_SHRINE_MANA = 94;
constexpr int FX_SHRINE_LUNGS = 95;
constexpr int FX_SHRINE_LIGHT = 96;
constexpr int FX_SHRINE_REFLECT = 97;
constexpr int FX_SHRINE_ARMOR = 98;
constexpr int FX_SHRINE_HEALTH = 99;
constexpr int FX_SHRINE_STAFF = 100;
constexpr int FX_SHRINE_GHOST = 101;
constexpr int FX_SHRINE_SPEED = 102;
constexpr int FX_SHRINE_POWERUP = 103;
constexpr int FX_ROPE = 104;
constexpr int FX_FIRE_HANDS = 105;
constexpr int FX_SHRINE_BALL = 106;
constexpr int FX_SHRINE_BALL_EXPLODE = 107;
constexpr int FX_OGLE_HIT_PUFF = 108;
constexpr int FX_HP_MISSILE = 109;
constexpr int FX_I_EFFECTS = 110;
constexpr int FX_CHICKEN_EXPLODE = 111;
constexpr int FX_FLAMETHROWER = 112;
constexpr int FX_TELEPORT_PAD = 113;
constexpr int FX_QUAKE = 114;
constexpr int FX_LIGHTNING = 115;
constexpr int FX_POWER_LIGHTNING = 116;
constexpr int FX_BUBBLE = 117;
constexpr int FX_TPORTSMOKE = 118;
constexpr int FX_WATER_PARTICLES = 119;
constexpr int FX_M_EFFECTS = 120;
constexpr int FX_HP_STAFF = 121;
constexpr int FX_RAND_WATER_BUBBLE = 122;
constexpr int FX_MAGIC_PORTAL = 123;
constexpr int FX_TB_EFFECTS = 124;
constexpr int FX_TEST_BBOX = 125;
constexpr int FX_WEAPON_PART = 126;
constexpr int FX_SSITHRA_ARROW = 127;
constexpr int FX_PE_SPELL = 128;
constexpr int FX_LIGHTNING_HIT = 129;
constexpr int FX_NULL_EFFECT = 130;
constexpr int FX_NULL_EFFECT2 = 131;
constexpr int FX_STAFF_STRIKE = 132;
constexpr int FX_CREATE_ARMOR_HIT = 133;
constexpr int FX_BARREL_EXPLODE = 134;
constexpr int FX_CWATCHER_EFFECTS = 135;
constexpr int FX_CORPSE_REMOVE = 136;
constexpr int FX_LEADER = 137;
constexpr int FX_TORNADO = 138;
constexpr int FX_TORNADO_BALL = 139;
constexpr int FX_TORNADO_BALL_EXPLODE = 140;
constexpr int FX_FEET_TRAIL = 141;
constexpr int FX_GENERIC_SPARKS = 142;
constexpr int FX_CROSSHAIR = 143;
// clang-format on

// The sub-types of FX_M_EFFECTS, the byte before its one vector.
// clang-format off
constexpr int FX_M_BEAM = 0;                    // vector: the beam's angles
constexpr int FX_M_MORK_MISSILE_EXPLODE = 1;    // the burst's direction
constexpr int FX_M_IMP_FIREBALL = 2;            // the ball's velocity
constexpr int FX_M_IMP_FIREBALL_EXPLODE = 3;    // the burst's direction
constexpr int FX_M_CW_STARS = 4;
constexpr int FX_M_BUOY = 5;                    // x not 0: a one-way buoy
constexpr int FX_M_BUOY_PATH = 6;               // the path's far end
constexpr int FX_M_MOBLUR = 7;                  // the body's angles
constexpr int FX_M_ASS_DAGGER = 8;              // the dagger's velocity
constexpr int FX_M_UNDERWATER_WAKE = 9;
constexpr int FX_M_QUAKE_RING = 10;             // the rings' centre
constexpr int FX_M_GROUND_ATTACK = 11;          // the point struck
constexpr int FX_M_MORK_BEAM = 12;              // the beam's fixed end
constexpr int FX_M_MORK_MISSILE = 13;           // the missile's position
constexpr int FX_M_MORK_MISSILE_HIT = 14;
constexpr int FX_M_MORK_TRACKING_MISSILE = 15;
constexpr int FX_M_MSSITHRA_EXPLODE = 16;       // the burst's direction
constexpr int FX_M_MSSITHRA_ARROW = 17;         // the arrow's velocity
constexpr int FX_M_MSSITHRA_ARROW_CHARGE = 18;  // where the charge gathers
constexpr int NUM_M_EFFECTS = 19;
// clang-format on

// The sub-types of FX_I_EFFECTS, the insect warriors' weapons, the byte
// before its one vector.
// clang-format off
constexpr int FX_I_SWORD = 0;          // a blade's swing trail
constexpr int FX_I_SPEAR = 1;          // vector: the spear's velocity
constexpr int FX_I_SP_MSL_HIT = 2;     // a spear's or a reflected bolt's impact: its direction
constexpr int FX_I_GLOBE = 3;          // vector x: the caster's entity number, not read
constexpr int FX_I_GLOW = 4;           // vector x: the caster's entity number
constexpr int FX_I_STAFF = 5;          // the staff bolt
constexpr int FX_I_ST_MSL_HIT = 6;     // the bolt's burst: its direction
constexpr int FX_I_READY_REFS = 7;     // keeps the insect's reference points
constexpr int FX_I_SPEAR2 = 8;         // the homing spear
constexpr int FX_I_SP_MSL_HIT2 = 9;    // the homing spear's impact: its direction
constexpr int NUM_I_EFFECTS = 10;
// clang-format on

// The sub-types of FX_CWATCHER_EFFECTS, the byte before its one vector.
constexpr int FX_CW_GLOW = 0;    // vector: unused; on the bolt
constexpr int FX_CW_IMPACT = 1;  // the struck plane's normal
constexpr int FX_CW_BEAM = 2;    // the beam's direction
constexpr int FX_CW_FLASH = 3;
constexpr int NUM_CW_EFFECTS = 4;

// The sub-types of FX_HP_MISSILE, the byte after its vector.
// clang-format off
constexpr int FX_HP_HOMING = 0;             // vector: the missile's up vector
constexpr int FX_HP_HOMING_THIN = 1;        // the missile's up vector
constexpr int FX_HP_BUGS = 2;               // the flight direction
constexpr int FX_HP_RAYS = 3;               // rays of light at the hand
constexpr int FX_HP_LIGHTNING = 4;          // the point the bolts strike
constexpr int FX_HP_MISSILE_EXPLODE = 5;    // a missile's burst, on the missile
constexpr int FX_HP_ZAP_EXPLODE = 6;        // the same burst for the zap kind
constexpr int FX_HP_BUG_EXPLODE = 7;        // an insect swarm's burst, on the swarm
constexpr int FX_HP_HALOS = 10;             // a fountain of halos for 4 s
constexpr int FX_HP_HALOS2 = 11;
constexpr int FX_HP_GLOWS = 12;             // a fountain of glows for 2 s
constexpr int FX_HP_FLARE = 13;             // the great flare with flash and shake
constexpr int FX_HP_NOTHING = 14;           // read, and shows nothing
constexpr int FX_HP_TELEPORT_OUT = 15;      // the rising column at the start of a teleport
constexpr int FX_HP_TELEPORT_IN = 16;       // the column at its end
constexpr int NUM_HP_MISSILE_EFFECTS = 17;
// clang-format on

// The sub-types of FX_SSITHRA_ARROW, the byte before its one vector.
constexpr int FX_SA_ARROW = 0;        // vector: the arrow's velocity
constexpr int FX_SA_POWER_ARROW = 1;  // the arrow's velocity
constexpr int FX_SA_BOOM = 2;         // the impact's direction
constexpr int FX_SA_POWER_BOOM = 3;   // the impact's direction
constexpr int NUM_SA_EFFECTS = 4;

// The sub-types of FX_PE_SPELL, the plague elves' spells, the byte before
// its one vector.
// clang-format off
constexpr int FX_PE_BALL = 0;           // vector: the ball's velocity
constexpr int FX_PE_BURST = 1;          // the impact's direction
constexpr int FX_PE_BALL2 = 2;          // the ball's velocity
constexpr int FX_PE_BURST2 = 3;         // the impact's direction
constexpr int FX_PE_STAR = 4;           // the guard's star on its spell; vector unused
constexpr int FX_PE_BURST3 = 5;         // the impact's direction
constexpr int NUM_PE_EFFECTS = 6;
// clang-format on

// The sub-types of FX_TB_EFFECTS, the byte before its unused vector.
constexpr int FX_TB_DUST = 0;  // the dust of a footstep
constexpr int FX_TB_SNORT = 1;
constexpr int NUM_TB_EFFECTS = 2;
