// The file system: game data by relative name from the data folder, and the
// user folder for what the program writes. (Pack files and the full search
// list arrive with the platform work.)
#include "qcommon.h"
#include "platform/tarn.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

static char    fs_gamedir[MAX_OSPATH];
static cvar_s *fs_basedir;
static cvar_s *fs_userdir;

const char *FS_Gamedir() { return fs_gamedir[0] ? fs_gamedir : "base"; }

const char *FS_Userdir()
{
    if (fs_userdir && fs_userdir->string[0])
        return fs_userdir->string;
    return tarn_getprefpath();
}

int FS_filelength(FILE *f)
{
    long pos = ftell(f);
    fseek(f, 0, SEEK_END);
    long end = ftell(f);
    fseek(f, pos, SEEK_SET);
    return static_cast<int>(end);
}

void FS_CreatePath(const char *path)
{
    char buf[MAX_OSPATH];
    Q_strncpyz(buf, path, sizeof(buf));
    for (char *ofs = buf + 1; *ofs; ofs++) {
        if (*ofs == '/' || *ofs == '\\') {
            char c = *ofs;
            *ofs = 0;
            Sys_Mkdir(buf);
            *ofs = c;
        }
    }
}

void FS_FCloseFile(FILE *f) { fclose(f); }

static FILE *OpenIn(const char *dir, const char *name)
{
    char path[MAX_OSPATH];
    if (snprintf(path, sizeof(path), "%s/%s", dir, name) >= static_cast<int>(sizeof(path)))
        return nullptr;
    return fopen(path, "rb");
}

int FS_FOpenFile(const char *filename, FILE **file)
{
    *file = nullptr;
    if (strlen(filename) > 255)
        return -1;
    char netpath[MAX_OSPATH];
    if (fs_basedir && snprintf(netpath, sizeof(netpath), "%s/%s", fs_basedir->string, FS_Gamedir()) <
                          static_cast<int>(sizeof(netpath)))
        *file = OpenIn(netpath, filename);
    if (!*file)
        *file = OpenIn(FS_Userdir(), filename);
    if (!*file) {
        Com_DPrintf("FindFile: can't find %s\n", filename);
        return -1;
    }
    return FS_filelength(*file);
}

void FS_Read(void *buffer, int len, FILE *f)
{
    byte *buf = static_cast<byte *>(buffer);
    while (len > 0) {
        size_t block = len > 65536 ? 65536 : static_cast<size_t>(len);
        size_t read = fread(buf, 1, block, f);
        if (read == 0)
            Com_Error(ERR_FATAL, "FS_Read: 0 bytes read");
        buf += read;
        len -= static_cast<int>(read);
    }
}

int FS_LoadFile(const char *path, void **buffer)
{
    FILE *h;
    int len = FS_FOpenFile(path, &h);
    if (!h) {
        if (buffer)
            *buffer = nullptr;
        return -1;
    }
    if (!buffer) {
        fclose(h);
        return len;
    }
    byte *buf = static_cast<byte *>(Z_Malloc(len + 1));
    *buffer = buf;
    FS_Read(buf, len, h);
    fclose(h);
    return len;
}

void FS_FreeFile(void *buffer) { Z_Free(buffer); }

void FS_SetGamedir(const char *dir)
{
    if (strstr(dir, "..") || strchr(dir, '/') || strchr(dir, '\\') || strchr(dir, ':')) {
        Com_Printf("Gamedir should be a single filename, not a path\n");
        return;
    }
    Q_strncpyz(fs_gamedir, dir, sizeof(fs_gamedir));
}

void FS_ExecAutoexec()
{
    const char *dir = Cvar_VariableString("gamedir");
    char name[MAX_OSPATH];
    if (snprintf(name, sizeof(name), "%s/%s/autoexec.cfg", Cvar_VariableString("basedir"),
                 dir[0] ? dir : "base") >= static_cast<int>(sizeof(name)))
        return;
    struct stat st;
    if (stat(name, &st) == 0)
        Cbuf_AddText("exec autoexec.cfg\n");
}

const char *FS_NextPath(const char *prevpath)
{
    static char base[MAX_OSPATH];
    if (prevpath)
        return nullptr;
    snprintf(base, sizeof(base), "%s/%s", fs_basedir ? fs_basedir->string : ".", FS_Gamedir());
    return base;
}

void FS_InitFilesystem()
{
    int i = COM_CheckParm("-basedir");
    fs_basedir = Cvar_Get("basedir", i ? COM_Argv(i + 1) : tarn_getdatapath(), CVAR_NOSET);
    i = COM_CheckParm("-userdir");
    fs_userdir = Cvar_Get("userdir", i ? COM_Argv(i + 1) : tarn_getprefpath(), CVAR_SERVERINFO | CVAR_LATCH);
    Q_strncpyz(fs_gamedir, "base", sizeof(fs_gamedir));
}
