// The game and level message tables: numbered lines of text with an optional
// sound after "#", "@" standing for a line break. The files come from the
// data folder and are only text to show: nothing here formats with them.
#include "cl_local.h"

#include <cstring>
#include <initializer_list>

namespace {

msgstring_s game_strings[MAX_MESSAGESTRINGS + 1];
msgstring_s level_strings[MAX_MESSAGESTRINGS + 1];
char       *game_image;
char       *level_image;

// The whole file in a zone block ended by a zero byte; returns its size with
// that byte, or 0 when there is no such file.
int LoadTextFile(const char *path, char **out)
{
    void *buffer = nullptr;
    int   length = FS_LoadFile(path, &buffer);
    if (length < 1 || !buffer) {
        if (buffer)
            FS_FreeFile(buffer);
        return 0;
    }
    *out = static_cast<char *>(Z_Malloc(length + 1));
    memcpy(*out, buffer, length);
    (*out)[length] = 0;
    FS_FreeFile(buffer);
    return length + 1;
}

// A missing table leaves its numbers without texts: the game plays on with
// nothing to show for them.
void LoadTable(const char *cvar_name, const char *default_name, char **image, msgstring_s *table)
{
    cvar_s *name = Cvar_Get(cvar_name, default_name, CVAR_ARCHIVE);
    memset(table, 0, sizeof(msgstring_s) * (MAX_MESSAGESTRINGS + 1));
    int size = LoadTextFile(name->string, image);
    if (!size) {
        Com_Printf("Unable to load %s\n", name->string);
        return;
    }
    SetupStrings(*image, table, size - 1);
}

const msgstring_s *Entry(const msgstring_s *table, unsigned n)
{
    n &= 0x1FFF;
    return n >= 1 && n <= MAX_MESSAGESTRINGS ? &table[n] : nullptr;
}

}  // namespace

// A line ends at a carriage return with its line feed, a lone line feed, a
// lone carriage return or the end of the image, as the game reads its table.
void SetupStrings(char *image, msgstring_s *table, int size)
{
    memset(table, 0, sizeof(msgstring_s) * (MAX_MESSAGESTRINGS + 1));
    char *p = image;
    char *end = image + size;
    for (int i = 1; p < end; i++) {
        if (i > MAX_MESSAGESTRINGS) {
            Com_Printf("Too many strings\n");
            return;
        }
        char *line = p;
        while (p < end && *p && *p != '\r' && *p != '\n')
            p++;
        char *line_end = p;
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            p++;
        if (p < end)
            p++;
        *line_end = 0;

        table[i].text = line;
        for (char *c = line; *c; c++) {
            if (*c == '#') {
                *c = 0;
                table[i].wav = c + 1;
                break;
            }
            if (*c == '@')
                *c = '\n';
        }
    }
}

void CL_LoadStrings()
{
    LoadTable("file_gamemsg", "gamemsg.txt", &game_image, game_strings);
    LoadTable("file_levelmsg", "levelmsg.txt", &level_image, level_strings);
}

void CL_FreeMessages()
{
    memset(game_strings, 0, sizeof(game_strings));
    memset(level_strings, 0, sizeof(level_strings));
    for (char **image : {&game_image, &level_image}) {
        if (*image)
            Z_Free(*image);
        *image = nullptr;
    }
}

const char *CL_GetGameString(unsigned n)
{
    const msgstring_s *e = Entry(game_strings, n);
    return e ? e->text : nullptr;
}

const char *CL_GetGameWav(unsigned n)
{
    const msgstring_s *e = Entry(game_strings, n);
    return e ? e->wav : nullptr;
}

const char *CL_GetLevelString(unsigned n)
{
    const msgstring_s *e = Entry(level_strings, n);
    return e ? e->text : nullptr;
}

const char *CL_GetLevelWav(unsigned n)
{
    const msgstring_s *e = Entry(level_strings, n);
    return e ? e->wav : nullptr;
}
