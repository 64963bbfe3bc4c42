// Saved-game folders of the server: the work slot "current" and the named
// slots under the user folder, the server file "server.ssv" and each level's
// ".sv2" file. Everything read back is outside input: the server file sets
// only latched variables that exist, its fixed fields are read as
// terminated texts, and a file of the wrong size is refused. Every file is
// written through the safe writer, so a failed write keeps the old one.
#include "server.h"

#include "qcommon/bytes.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int    SSV_COMMENT = 64;
constexpr int    SSV_FIELD = 128;
constexpr size_t SV2_CONFIGSTRINGS = MAX_CONFIGSTRINGS * MAX_CONFIGSTRING_CHARS;
constexpr size_t SV2_SIZE = SV2_CONFIGSTRINGS + 4 * MAX_MAP_AREAPORTALS;
constexpr long   MAX_SSV_SIZE = 1 << 20;

void PutFixed(std::vector<uint8_t> &out, const char *text, size_t field)
{
    size_t n = strnlen(text, field - 1);
    out.insert(out.end(), text, text + n);
    out.insert(out.end(), field - n, 0);
}

bool WriteWhole(const char *path, const std::vector<uint8_t> &bytes)
{
    safefile_s sf;
    if (!FS_SafeOpen(&sf, path))
        return false;
    if (fwrite(bytes.data(), 1, bytes.size(), sf.file) != bytes.size()) {
        FS_SafeAbandon(&sf);
        Com_Printf("Couldn't write %s.\n", path);
        return false;
    }
    return FS_SafeCommit(&sf);
}

bool ReadWhole(const char *path, std::vector<uint8_t> &out, long limit)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    long size = ok ? ftell(f) : -1;
    ok = ok && size >= 0 && size <= limit && fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = fread(out.data(), 1, out.size(), f) == out.size();
    }
    fclose(f);
    return ok;
}

// The level part of a file name: the level name after its last "/" or "\".
const char *LevelPart(const char *name)
{
    const char *base = name;
    for (const char *s = name; *s; s++)
        if (*s == '/' || *s == '\\')
            base = s + 1;
    return base;
}

}  // namespace

std::string SV_SavePath(const char *slot, const char *file)
{
    return std::string(FS_Userdir()) + "/save/" + slot + "/" + file;
}

void SV_WipeSavegame(const char *savename)
{
    Com_DPrintf("SV_WipeSaveGame(%s)\n", savename);

    char name[MAX_OSPATH];
    Com_sprintf(name, sizeof(name), "%s/save/%s/server.ssv", FS_Userdir(), savename);
    remove(name);
    Com_sprintf(name, sizeof(name), "%s/save/%s/game.ssv", FS_Userdir(), savename);
    remove(name);

    static const char *const patterns[] = {"*.sav", "*.sv2"};
    for (const char *pattern : patterns) {
        Com_sprintf(name, sizeof(name), "%s/save/%s/%s", FS_Userdir(), savename, pattern);
        std::vector<std::string> found;
        for (const char *s = Sys_FindFirst(name, 0, 0); s; s = Sys_FindNext(0, 0))
            found.emplace_back(s);
        Sys_FindClose();
        for (const std::string &s : found)
            remove(s.c_str());
    }
}

bool QCopyFile(const char *source, const char *destination)
{
    Com_DPrintf("CopyFile (%s, %s)\n", source, destination);
    std::vector<uint8_t> bytes;
    if (!ReadWhole(source, bytes, 256L << 20))
        return false;
    return WriteWhole(destination, bytes);
}

bool SV_CopySaveGame(const char *from, const char *to)
{
    Com_DPrintf("SV_CopySaveGame(%s, %s)\n", from, to);
    SV_WipeSavegame(to);

    std::string target = SV_SavePath(to, "server.ssv");
    FS_CreatePath(target.data());
    bool ok = QCopyFile(SV_SavePath(from, "server.ssv").c_str(), target.c_str());
    ok = QCopyFile(SV_SavePath(from, "game.ssv").c_str(), SV_SavePath(to, "game.ssv").c_str()) && ok;

    std::string              pattern = SV_SavePath(from, "*.sav");
    std::vector<std::string> levels;
    for (const char *s = Sys_FindFirst(pattern.c_str(), 0, 0); s; s = Sys_FindNext(0, 0))
        levels.emplace_back(LevelPart(s));
    Sys_FindClose();
    for (const std::string &sav : levels) {
        std::string sv2 = sav.substr(0, sav.size() - 3) + "sv2";
        ok = QCopyFile(SV_SavePath(from, sav.c_str()).c_str(), SV_SavePath(to, sav.c_str()).c_str()) && ok;
        ok = QCopyFile(SV_SavePath(from, sv2.c_str()).c_str(), SV_SavePath(to, sv2.c_str()).c_str()) && ok;
    }
    return ok;
}

// ---------------------------------------------------------------------------
// The server file

bool SV_WriteServerFile(qboolean automatic)
{
    Com_DPrintf("SV_WriteServerFile(%s)\n", automatic ? "true" : "false");
    std::string path = SV_SavePath("current", "server.ssv");

    char comment[SSV_COMMENT] = {};
    if (automatic) {
        Com_sprintf(comment, sizeof(comment), "ENTERING\n%s", sv.configstrings[CS_NAME]);
    } else {
        time_t now = time(nullptr);
        tm     t{};
        localtime_r(&now, &t);
        Com_sprintf(comment, sizeof(comment), "%2i:%i%i %2i/%2i\n", t.tm_hour, t.tm_min / 10, t.tm_min % 10,
                    t.tm_mon + 1, t.tm_mday);
        Q_strncpyz(comment + strlen(comment), sv.configstrings[CS_NAME],
                   static_cast<int>(sizeof(comment) - strlen(comment)));
    }

    std::vector<uint8_t> out;
    PutFixed(out, comment, SSV_COMMENT);
    PutFixed(out, svs.map_cmd, SSV_FIELD);
    for (cvar_s *var = cvar_vars; var; var = var->next) {
        if (!(var->flags & CVAR_LATCH))
            continue;
        if (strlen(var->name) >= SSV_FIELD - 1 || strlen(var->string) >= SSV_FIELD - 1) {
            Com_Printf("Cvar too long: %s = %s\n", var->name, var->string);
            continue;
        }
        PutFixed(out, var->name, SSV_FIELD);
        PutFixed(out, var->string, SSV_FIELD);
    }
    if (!WriteWhole(path.c_str(), out))
        return false;

    return ge->WriteGame(SV_SavePath("current", "game.ssv").c_str(), automatic);
}

bool SV_CheckServerFile(const char *slot, std::string *map_cmd)
{
    std::string          path = SV_SavePath(slot, "server.ssv");
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path.c_str(), bytes, MAX_SSV_SIZE)) {
        Com_Printf("Couldn't read %s\n", path.c_str());
        return false;
    }
    size_t records = bytes.size() - SSV_COMMENT - SSV_FIELD;
    if (bytes.size() < SSV_COMMENT + SSV_FIELD || records % (2 * SSV_FIELD)) {
        Com_Printf("Savegame %s is damaged: its size is %d bytes.\n", path.c_str(), static_cast<int>(bytes.size()));
        return false;
    }
    ByteReader r(bytes);
    r.Skip(SSV_COMMENT);
    std::string level(r.Fixed(SSV_FIELD));
    if (level.empty() || SV_LevelStringRefused(level.c_str())) {
        Com_Printf("Savegame %s is damaged: it names no level to start.\n", path.c_str());
        return false;
    }
    if (map_cmd)
        *map_cmd = level;
    return true;
}

void SV_ApplySavedVariables(std::span<const uint8_t> ssv)
{
    ByteReader r(ssv);
    r.Skip(SSV_COMMENT + SSV_FIELD);
    while (r.Left() >= 2 * SSV_FIELD) {
        std::string name(r.Fixed(SSV_FIELD));
        std::string value(r.Fixed(SSV_FIELD));
        // Only the settings that pick the kind of game come from a save: a
        // name the server does not know, or one that is not latched, is
        // left alone.
        cvar_s *var = Cvar_FindVar(name.c_str());
        if (!var || !(var->flags & CVAR_LATCH))
            continue;
        Com_DPrintf("Set %s = %s\n", name.c_str(), value.c_str());
        Cvar_ForceSet(name.c_str(), value.c_str());
    }
}

bool SV_ReadServerFile()
{
    Com_DPrintf("SV_ReadServerFile()\n");
    std::string          path = SV_SavePath("current", "server.ssv");
    std::string          level;
    std::vector<uint8_t> bytes;
    if (!SV_CheckServerFile("current", &level) || !ReadWhole(path.c_str(), bytes, MAX_SSV_SIZE))
        return false;

    SV_ApplySavedVariables(bytes);
    SV_InitGame();
    SV_ApplySavedVariables(bytes);  // the game's own, which exist now
    Q_strncpyz(svs.map_cmd, level.c_str(), sizeof(svs.map_cmd));

    std::string game_path = SV_SavePath("current", "game.ssv");
    if (!ge->ReadGame(game_path.c_str())) {
        invalidGame = true;
        Com_Printf("Game DLL on server is incomplete and bogus\n");
        Com_Error(ERR_DROP, "server drops on invalid savegame %s\n", game_path.c_str());
    }
    return true;
}

// ---------------------------------------------------------------------------
// Level files

std::string SV_LevelFileName(const char *level, const char *extension)
{
    return std::string(LevelPart(level)) + extension;
}

bool SV_WriteLevelFile()
{
    Com_DPrintf("SV_WriteLevelFile()\n");
    std::string path = SV_SavePath("current", SV_LevelFileName(sv.name, ".sv2").c_str());
    FS_CreatePath(path.data());

    std::vector<uint8_t> out;
    out.reserve(SV2_SIZE);
    for (int i = 0; i < MAX_CONFIGSTRINGS; i++)
        out.insert(out.end(), sv.configstrings[i], sv.configstrings[i] + MAX_CONFIGSTRING_CHARS);

    // The portal state goes through the collision module's own writer.
    FILE *tmp = tmpfile();
    if (!tmp) {
        Com_Printf("Failed to open %s\n", path.c_str());
        return false;
    }
    CM_WritePortalState(tmp);
    long size = ftell(tmp);
    rewind(tmp);
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(size > 0 ? size : 0));
    bool ok = size == 4 * MAX_MAP_AREAPORTALS && fread(out.data() + at, 1, size, tmp) == static_cast<size_t>(size);
    fclose(tmp);
    if (!ok || !WriteWhole(path.c_str(), out)) {
        Com_Printf("Failed to open %s\n", path.c_str());
        return false;
    }
    return ge->WriteLevel(SV_SavePath("current", SV_LevelFileName(sv.name, ".sav").c_str()).c_str());
}

bool SV_CheckLevelFile(const char *slot, const char *level)
{
    std::string          path = SV_SavePath(slot, SV_LevelFileName(level, ".sv2").c_str());
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path.c_str(), bytes, static_cast<long>(SV2_SIZE)) || bytes.size() != SV2_SIZE) {
        Com_Printf("Savegame %s can't be loaded: its level file is missing or damaged.\n", path.c_str());
        return false;
    }
    return true;
}

bool SV_ReadLevelFile()
{
    Com_DPrintf("SV_ReadLevelFile()\n");
    std::string          path = SV_SavePath("current", SV_LevelFileName(sv.name, ".sv2").c_str());
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path.c_str(), bytes, static_cast<long>(SV2_SIZE)) || bytes.size() != SV2_SIZE) {
        Com_Printf("Failed to open %s\n", path.c_str());
        return false;
    }
    if (!ge->ReadLevel(SV_SavePath("current", SV_LevelFileName(sv.name, ".sav").c_str()).c_str()))
        return false;

    // Every value ends within its slot, except the status bar, which runs
    // on through the slots before the player count and ends by the last.
    for (int i = 0; i < MAX_CONFIGSTRINGS; i++) {
        memcpy(sv.configstrings[i], bytes.data() + i * MAX_CONFIGSTRING_CHARS, MAX_CONFIGSTRING_CHARS);
        if (i < CS_STATUSBAR || i >= CS_MAXCLIENTS - 1)
            sv.configstrings[i][MAX_CONFIGSTRING_CHARS - 1] = 0;
    }
    FILE *tmp = tmpfile();
    if (tmp) {
        fwrite(bytes.data() + SV2_CONFIGSTRINGS, 1, SV2_SIZE - SV2_CONFIGSTRINGS, tmp);
        rewind(tmp);
        CM_ReadPortalState(tmp);
        fclose(tmp);
    }
    return true;
}
