// Saved games: not available in this game; nothing claims to have saved or
// loaded.
#include "g_local.h"

void WriteGame(const char *filename, qboolean autosave)
{
    gi.cprintf(nullptr, PRINT_HIGH, "Saving games is not available\n");
}

qboolean ReadGame(const char *filename)
{
    gi.cprintf(nullptr, PRINT_HIGH, "Loading games is not available\n");
    return false;
}

void WriteLevel(const char *filename) { gi.cprintf(nullptr, PRINT_HIGH, "Saving levels is not available\n"); }

void ReadLevel(const char *filename) { gi.cprintf(nullptr, PRINT_HIGH, "Loading levels is not available\n"); }
