// The file system: the game folders, their packs and the user folder as one
// search path. Include it to open or load game files by their game path
// (FS_LoadFile, then FS_FreeFile) or to list and create files.
#pragma once

#include "qfiles.h"  // MAX_FILES_IN_PACK and the pack layout

#include "q_shared.h"

#include <cstdio>
#include <string_view>

void        FS_InitFilesystem();
void        FS_SetGamedir(const char *dir);
const char *FS_Gamedir();
const char *FS_Userdir();
const char *FS_NextPath(const char *prevpath);
void        FS_ExecAutoexec();
// The lookups (FS_FOpenFile, FS_LoadFile, FS_LoadGameFile, FS_GetPath) take
// game names, which come from maps, scripts, saves and servers: a name that
// is empty, absolute, starts with a drive, or has an empty or ".." component
// ("\\" separates as "/" does) is refused with a developer note. The
// program's own files in the user folder are opened by their full path with
// fcaseopen or the safe writer below, never through a lookup.
int  FS_FOpenFile(const char *filename, FILE **file);
void FS_FCloseFile(FILE *f);
void FS_Read(void *buffer, int len, FILE *f);
int  FS_LoadFile(const char *path, void **buffer);
void FS_FreeFile(void *buffer);
// Loads a file from the game folders and their packs only (never the user
// folder or a link); from_pack tells where it came from.
int         FS_LoadGameFile(const char *path, void **buffer, qboolean *from_pack);
int         FS_filelength(FILE *f);
void        FS_CreatePath(const char *path);
char      **FS_ListFiles(const char *findname, int *numfiles, unsigned musthave, unsigned canthave);
void        FS_FreeList(char **list, int nfiles);
const char *FS_GetPath(const char *name);
FILE       *fcaseopen(const char *path, const char *mode);
void        FS_Game_f();
void        FS_Dir_f();

// A pack file's directory, read once and kept for the life of its entry.
struct pack_s;
pack_s *FS_LoadPackFile(const char *packfile);

// 1 when the last file FS_FOpenFile opened came from a pack.
extern qboolean file_from_pak;

// True when a path has a ".." component, which could climb out of the
// folder it was built under.
bool FS_PathClimbs(std::string_view path);

// A file written whole. Write through `file` between FS_SafeOpen and
// FS_SafeCommit: the old file is replaced only when every write and the
// close worked; otherwise it stays, the temporary file goes and "Couldn't
// write %s." is printed. Both return false on failure. A path with a ".."
// component is refused: the program writes only where it built the path.
struct safefile_s {
    FILE *file;
    char  path[MAX_OSPATH];
    char  temp[MAX_OSPATH];
};
bool FS_SafeOpen(safefile_s *sf, const char *path);
bool FS_SafeCommit(safefile_s *sf);
void FS_SafeAbandon(safefile_s *sf);
bool FS_WriteWholeFile(const char *path, std::string_view text);
