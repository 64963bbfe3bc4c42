// Entity sound channels and attenuations, as every sound start takes them
// (the game's `sound`, the script's sounds, the sound module's StartSound).
// A sound replaces the one before it on the same entity and channel; channel
// 0 never replaces anything.
#pragma once

constexpr int CHAN_AUTO = 0;
constexpr int CHAN_WEAPON = 1;  // attacks, spells, teleports, armour strikes
constexpr int CHAN_VOICE = 2;   // cries, words, a prop's own noises
constexpr int CHAN_ITEM = 3;    // pick-ups and shrine blessings
constexpr int CHAN_BODY = 4;    // footfalls, landings, gibs, deaths
constexpr int CHAN_MOVER = 10;  // a brush mover team's start and stop

constexpr float ATTN_NONE = 0.0f;  // heard everywhere
constexpr float ATTN_NORM = 1.0f;
constexpr float ATTN_IDLE = 2.0f;  // idle noises, heard only nearby
