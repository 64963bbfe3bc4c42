// Saved-game folders of the server: the work slot "current" and the named
// slots under the user folder, the server file "server.ssv" and each level's
// ".sv2" file. Everything read back is outside input: the server file sets
// only latched variables that exist, its fixed fields are read as
// terminated texts, and a file of the wrong size is refused. Every file is
// written through the safe writer, so a failed write keeps the old one.
#include "server.h"

#include "qcommon/bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int    SSV_COMMENT = 64;
constexpr int    SSV_FIELD = 128;
constexpr size_t SV2_CONFIGSTRINGS = MAX_CONFIGSTRINGS * MAX_CONFIGSTRING_CHARS;
constexpr size_t SV2_SIZE = SV2_CONFIGSTRINGS + 4 * MAX_MAP_AREAPORTALS;
constexpr long   MAX_SSV_SIZE = 1 << 20;
constexpr char   AUTOMATIC_COMMENT[] = "ENTERING\n";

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

// The map a level file holds, from its world model "maps/%s.bsp", which
// the level start writes and nothing changes after.
std::string MapOfLevelFile(const std::vector<uint8_t> &sv2)
{
    char model[MAX_CONFIGSTRING_CHARS];
    memcpy(model, sv2.data() + (CS_MODELS + 1) * MAX_CONFIGSTRING_CHARS, sizeof(model));
    model[sizeof(model) - 1] = 0;
    std::string map(model);
    if (map.size() > 9 && !Q_strncasecmp(map.c_str(), "maps/", 5) && !Q_stricmp(map.c_str() + map.size() - 4, ".bsp"))
        map = map.substr(5, map.size() - 9);
    return map;
}

// A level file of another map would hand the clients that map's models.
bool IsLevelOf(const std::vector<uint8_t> &sv2, const char *map, const char *path)
{
    char model[MAX_CONFIGSTRING_CHARS];
    Com_sprintf(model, sizeof(model), "maps/%s.bsp", map);
    const char *held = reinterpret_cast<const char *>(sv2.data()) + (CS_MODELS + 1) * MAX_CONFIGSTRING_CHARS;
    if (!Q_strncasecmp(held, model, MAX_CONFIGSTRING_CHARS))
        return true;
    Com_Printf("Savegame %s can't be loaded: it is a level of the map \"%s\", not of \"%s\".\n", path,
               MapOfLevelFile(sv2).c_str(), map);
    return false;
}

}  // namespace

std::string SV_SavePath(const char *slot, const char *file)
{
    return std::string(FS_Userdir()) + "/save/" + slot + "/" + file;
}

bool SV_BadSaveName(const char *name)
{
    // A leading dot also keeps a slot from taking a staging folder's name.
    return !name[0] || name[0] == '.' || strlen(name) >= MAX_SAVE_NAME || strstr(name, "..") || strchr(name, '/') ||
           strchr(name, '\\');
}

namespace {

// A slot is replaced whole. Its files are copied into a staging folder
// beside it, and the two folders trade names in one step once every file is
// there: a copy that fails, or a program killed on the way, leaves the old
// slot as it was. Where the file system cannot trade names, the old slot is
// set aside for the moment between two renames and put back if the program
// dies there.
std::string SlotFolder(const char *slot) { return std::string(FS_Userdir()) + "/save/" + slot; }
std::string StagingFolder(const char *slot) { return std::string(FS_Userdir()) + "/save/.new-" + slot; }
std::string RetiredFolder(const char *slot) { return std::string(FS_Userdir()) + "/save/.old-" + slot; }

bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

void RemoveFolder(const std::string &path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace

void SV_RecoverSlot(const char *slot)
{
    std::string folder = SlotFolder(slot), retired = RetiredFolder(slot);
    if (Exists(retired) && !Exists(folder))
        rename(retired.c_str(), folder.c_str());
    RemoveFolder(retired);
}

namespace {

bool SwapInSlot(const char *slot)
{
    std::string staging = StagingFolder(slot), folder = SlotFolder(slot);
    if (renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
        RemoveFolder(staging);  // now the old slot
        return true;
    }
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS)
        return false;
    std::string retired = RetiredFolder(slot);
    bool        had_slot = Exists(folder);
    if (had_slot && rename(folder.c_str(), retired.c_str()) != 0)
        return false;
    if (rename(staging.c_str(), folder.c_str()) != 0) {
        if (had_slot)
            rename(retired.c_str(), folder.c_str());
        return false;
    }
    RemoveFolder(retired);
    return true;
}

// The files of a slot: the two game files, then each level's pair.
// Listed whole, whatever the length of the path: a level left out here
// would be missing from the copy.
std::vector<std::string> SlotFiles(const char *slot)
{
    std::vector<std::string> files = {"server.ssv", "game.ssv"}, levels;
    std::error_code          ec;
    for (const auto &entry : std::filesystem::directory_iterator(SlotFolder(slot), ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.ends_with(".sav") && entry.is_regular_file(ec))
            levels.push_back(name);
    }
    std::sort(levels.begin(), levels.end());
    for (const std::string &sav : levels) {
        files.push_back(sav);
        files.push_back(sav.substr(0, sav.size() - 3) + "sv2");
    }
    return files;
}

}  // namespace

void SV_WipeSavegame(const char *savename)
{
    Com_DPrintf("SV_WipeSaveGame(%s)\n", savename);
    remove(SV_SavePath(savename, "server.ssv").c_str());
    remove(SV_SavePath(savename, "game.ssv").c_str());
    for (const char *pattern : {"*.sav", "*.sv2"}) {
        std::string              path = SV_SavePath(savename, pattern);
        std::vector<std::string> found;
        for (const char *s = Sys_FindFirst(path.c_str(), 0, 0); s; s = Sys_FindNext(0, 0))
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
    SV_RecoverSlot(to);
    std::string staging = StagingFolder(to);
    RemoveFolder(staging);  // left by a copy that was cut short
    std::string first = staging + "/";
    FS_CreatePath(first.data());

    bool ok = Exists(staging);
    for (const std::string &file : SlotFiles(from)) {
        if (!ok)
            break;
        ok = QCopyFile(SV_SavePath(from, file.c_str()).c_str(), (staging + "/" + file).c_str());
    }
    if (!ok || !SwapInSlot(to)) {
        RemoveFolder(staging);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The server file

bool SV_WriteServerFile(qboolean automatic)
{
    Com_DPrintf("SV_WriteServerFile(%s)\n", automatic ? "true" : "false");
    std::string path = SV_SavePath("current", "server.ssv");

    char comment[SSV_COMMENT] = {};
    if (automatic) {
        Com_sprintf(comment, sizeof(comment), "%s%s", AUTOMATIC_COMMENT, sv.configstrings[CS_NAME]);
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

bool SV_CheckServerFile(const char *slot, std::string *map_cmd, bool *automatic)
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
    ByteReader       r(bytes);
    std::string_view comment = r.Fixed(SSV_COMMENT);
    std::string      level(r.Fixed(SSV_FIELD));
    if (level.empty() || SV_LevelStringRefused(level.c_str())) {
        Com_Printf("Savegame %s is damaged: it names no level to start.\n", path.c_str());
        return false;
    }
    if (map_cmd)
        *map_cmd = level;
    // Only a save made on entering a level begins its comment so; one made
    // in play begins with the time.
    if (automatic)
        *automatic = comment.starts_with(AUTOMATIC_COMMENT);
    return true;
}

void SV_ApplySavedVariables(std::span<const uint8_t> ssv, std::set<std::string> *done)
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
        if (!var || !(var->flags & CVAR_LATCH) || (done && done->contains(name)))
            continue;
        // A setting that holds a number takes only a number: one without
        // digits would read as 0 ("maxclients" 0 drops the game it starts).
        // A text setting ("game", "gamedate") takes its text.
        if (Q_FiniteText(var->string) && !Q_FiniteText(value.c_str())) {
            Com_DPrintf("Saved %s = %s is not a finite number; %s is kept\n", name.c_str(), value.c_str(), var->string);
            continue;
        }
        Com_DPrintf("Set %s = %s\n", name.c_str(), value.c_str());
        Cvar_ForceSet(name.c_str(), value.c_str());
        if (done)
            done->insert(name);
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

    // Each saved variable is set once, between the running server's end and
    // the start of the game that reads it; the game's own exist only once it
    // has started, and are set then. One set while a server runs, or again
    // after the start, no longer matches what that server built on it (its
    // client slots on "maxclients").
    if (svs.initialized)
        SV_Shutdown("Server restarted\n", true);
    std::set<std::string> done;
    SV_ApplySavedVariables(bytes, &done);
    SV_InitGame();
    SV_ApplySavedVariables(bytes, &done);
    Q_strncpyz(svs.map_cmd, level.c_str(), sizeof(svs.map_cmd));

    std::string game_path = SV_SavePath("current", "game.ssv");
    // The game refuses a damaged file before it changes anything, so it is
    // shut down as usual: skipped, its own allocations would be lost.
    if (!ge->ReadGame(game_path.c_str())) {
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
    return IsLevelOf(bytes, level, path.c_str());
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
    if (!IsLevelOf(bytes, sv.name, path.c_str()))
        return false;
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
