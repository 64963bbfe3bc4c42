// What the running-game effect tests ask of the in-process game (game_acts.cpp,
// which includes the game's headers that the client tests cannot share).
#pragma once

struct edict_s;

namespace nvtest {

// A fist spell cast by `player` straight ahead; its entity, or null.
edict_s *CastFistAhead(edict_s *player);

// A small thing standing `ahead` in front of the player and `aside` to its
// right, sent to clients like any entity with a model.
edict_s *PropAhead(edict_s *player, float ahead, float aside);

// The high priestess standing there, facing the player, held still.
edict_s *PriestessAhead(edict_s *player, float ahead, float aside);

}  // namespace nvtest
