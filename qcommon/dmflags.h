// The deathmatch flags ("dmflags"): the bits the game plays by and the
// client's scoreboard reads for team play.
#pragma once

constexpr int DF_WEAPONS_STAY = 0x1;
constexpr int DF_NO_SHRINES = 0x2;
constexpr int DF_NO_PIV = 0x4;  // no names: no player sees another in view
constexpr int DF_NO_HEALTH = 0x8;
constexpr int DF_SHOW_LEADER = 0x10;  // the frag leaders wear an orb
constexpr int DF_ALL_CHAOS = 0x20;    // every shrine is the random one
constexpr int DF_SAME_LEVEL = 0x40;
constexpr int DF_FORCE_RESPAWN = 0x80;
constexpr int DF_SKINTEAMS = 0x100;   // team play by skin
constexpr int DF_MODELTEAMS = 0x200;  // team play by model
constexpr int DF_TEAMPLAY = DF_SKINTEAMS | DF_MODELTEAMS;
constexpr int DF_ALLOW_EXIT = 0x400;
constexpr int DF_INFINITE_MANA = 0x800;
constexpr int DF_HURT_FRIENDS = 0x1000;
constexpr int DF_BLADE_ONLY = 0x2000;
constexpr int DF_NO_DEFENSIVE = 0x4000;
constexpr int DF_DISMEMBER = 0x8000;
// The player library's copy carries this bit besides in a deathmatch, so that
// any set bit tells it the game is one.
constexpr int DF_DEATHMATCH = static_cast<int>(0x80000000u);
