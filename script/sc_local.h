// What the script system's files share: the game's records and the helpers
// every value, field and statement uses.
#pragma once

#include "script.h"

#include <string_view>

// Copies a name or text, cut to what a value keeps (63 characters).
void Script_CopyName(char (&to)[VAR_NAME_LENGTH], std::string_view from);
// Ends the game with a script error; the text is formatted here and handed on
// as text, never as a format.
[[noreturn]] void Script_Error(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The entity of an entity number; none for -1 and for numbers outside the
// entity array.
edict_s *Script_Entity(int number);
// A float as an integer, truncated toward zero; NaN gives 0 and values past
// the integer range its ends.
int Script_Truncate(float f);
