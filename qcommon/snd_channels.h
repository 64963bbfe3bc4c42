// Entity sound channels and attenuations, as every sound start takes them
// (the game's `sound`, the script's sounds, the sound module's StartSound).
// A sound replaces the one before it on the same entity and channel; channel
// 0 never replaces anything. Only the low three bits name the channel on the
// wire; the two bits above them tell the server how to send it.
#pragma once

enum chan_t : int {
    CHAN_AUTO = 0,
    CHAN_WEAPON = 1,        // attacks, spells, teleports, armour strikes
    CHAN_VOICE = 2,         // cries, words, a prop's own noises
    CHAN_ITEM = 3,          // pick-ups and shrine blessings
    CHAN_BODY = 4,          // footfalls, landings, gibs, deaths
    CHAN_FOOTSTEP_ALT = 5,  // a player's other footsteps, and its cry after a hard landing
    CHAN_FOOTSTEP = 6,      // a player's footsteps
    CHAN_WEAPON_ALT = 7,    // rapid shots alternate with CHAN_WEAPON so one never cuts the last off

    CHAN_NO_PHS_ADD = 8,  // to every client, not only those that may hear it
    CHAN_RELIABLE = 16,   // in the reliable message

    CHAN_MOVER = CHAN_NO_PHS_ADD | CHAN_VOICE,  // a brush mover team's start and stop
};
constexpr int CHAN_WIRE_MASK = 7;  // the bits of a channel that travel

constexpr chan_t operator|(chan_t a, chan_t b)
{
    return static_cast<chan_t>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr float ATTN_NONE = 0.0f;  // heard everywhere
constexpr float ATTN_NORM = 1.0f;
constexpr float ATTN_IDLE = 2.0f;  // idle noises, heard only nearby
