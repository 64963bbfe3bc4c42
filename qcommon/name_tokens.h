// Name tokens: configstrings carry the first folder of a model or sound name,
// and the usual ending, as single bytes. Servers encode with
// NameTokens_Encode; clients and tools decode with NameTokens_Decode.
#pragma once

enum nametoken_kind_t { NAMETOKEN_SOUND, NAMETOKEN_MODEL };

// The stored form of a name; it is never longer than the name.
void NameTokens_Encode(const char *name, char *out, int outsize, nametoken_kind_t kind);
// Expands the tokens of a stored name in place, within size bytes.
void NameTokens_Decode(char *slot, int size, nametoken_kind_t kind);
