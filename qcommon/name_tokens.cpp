// One table of folder tokens for the writer (the server) and the readers
// (client, tests), so the two sides cannot drift apart. The stored text
// comes from outside on the client: decoding stays within the slot.
#include "name_tokens.h"

#include "q_shared.h"

#include <cstring>
#include <string>

namespace {

struct nametoken_s {
    const char *folder;  // without its slash
    byte        token;
};

// The first folder that starts a name wins, so longer folders come first.
constexpr nametoken_s sound_folders[] = {
    {"ambient", 0xFE},  {"cinematics", 0xFD}, {"aldwin", 0xFC}, {"misc", 0xFB},
    {"monsters", 0xFA}, {"weapons", 0xF9},    {"player", 0xF8}, {"items", 0xF7},
};
constexpr nametoken_s model_folders[] = {
    {"models/objects", 0xFC},
    {"models/monsters", 0xFD},
    {"models", 0xFE},
};

constexpr byte TOKEN_END = 0xFE;  // ".wav" of a sound, "/tris.fm" of a model

struct tokenkind_s {
    const nametoken_s *folders;
    int                count;
    const char        *ending;
};

tokenkind_s Kind(nametoken_kind_t kind)
{
    if (kind == NAMETOKEN_SOUND)
        return {sound_folders, static_cast<int>(std::size(sound_folders)), ".wav"};
    return {model_folders, static_cast<int>(std::size(model_folders)), "/tris.fm"};
}

// Only a whole folder name counts: one that merely begins with the same
// letters ("miscellaneous/") keeps its text.
void TokeniseFolder(char *s, const tokenkind_s &k)
{
    for (int i = 0; i < k.count; i++) {
        size_t len = strlen(k.folders[i].folder);
        if (strncmp(s, k.folders[i].folder, len) || s[len] != '/')
            continue;
        s[0] = static_cast<char>(k.folders[i].token);
        memmove(s + 1, s + len + 1, strlen(s + len + 1) + 1);
        return;
    }
}

}  // namespace

void NameTokens_Encode(const char *name, char *out, int outsize, nametoken_kind_t kind)
{
    char s[MAX_STRING_CHARS];
    Q_strncpyz(s, name, sizeof(s));
    size_t            len = strlen(s);
    const tokenkind_s k = Kind(kind);

    if (kind == NAMETOKEN_SOUND) {
        // every sound is a ".wav": its last four characters stand for it
        if (len >= 4) {
            s[len - 4] = static_cast<char>(TOKEN_END);
            s[len - 3] = 0;
        }
    } else {
        size_t elen = strlen(k.ending);
        if (len >= elen && !strcmp(s + len - elen, k.ending)) {
            s[len - elen] = static_cast<char>(TOKEN_END);
            s[len - elen + 1] = 0;
        }
    }
    TokeniseFolder(s, k);
    Q_strncpyz(out, s, outsize);
}

void NameTokens_Decode(char *slot, int size, nametoken_kind_t kind)
{
    std::string text = slot;
    if (text.empty())
        return;
    const tokenkind_s k = Kind(kind);
    for (int i = 0; i < k.count; i++) {
        if (static_cast<byte>(text[0]) == k.folders[i].token) {
            text = std::string(k.folders[i].folder) + "/" + text.substr(1);
            break;
        }
    }
    // The folder token goes in whatever the name's ending, so a name without
    // the end byte has its folder expanded too.
    if (!text.empty() && static_cast<byte>(text.back()) == TOKEN_END) {
        text.pop_back();
        text += k.ending;
    }
    Q_strncpyz(slot, text.c_str(), size);
}
