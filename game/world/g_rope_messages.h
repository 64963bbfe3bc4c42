// The game messages the hanging chicken of a chicken rope prints, for the rope
// and for checking the message table that holds their texts.
#pragma once

namespace rope_messages {

constexpr int MSG_WRONG = 296, MSG_RIGHT = 297, MSG_DONE = 298, MSG_AFTER = 305;
// the next blow to land, one hint per stage before the chicken gives in
constexpr int MSG_STAGE = 299, STAGES = 4;
// what the rope says when used, once per use until it stops answering
constexpr int MSG_JOKE_USE = 303, JOKE_USES = 2;
// a taunt with the damage, picked from MSG_TAUNT + TAUNT_LOW .. MSG_TAUNT + TAUNT_HIGH
constexpr int MSG_TAUNT = 281, TAUNT_LOW = 5, TAUNT_HIGH = 14;

}  // namespace rope_messages
