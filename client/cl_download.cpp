// The precache walk over the files a level needs, the downloads it asks the
// server for and the blocks that answer them, the map check and the "begin"
// that ends the walk. Names come from the server's configstrings and from
// downloaded model files: only relative names in the walk's own folders and
// with their endings are checked or written, and a download is written to a
// temporary file in the user folder and renamed there when complete.
#include "cl_local.h"
#include "cl_view.h"
#include "qcommon/bytes.h"
#include "qcommon/cmodel.h"
#include "qcommon/fx_api.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

msgbuf_s *const msg = &net_message;

// Walk positions; the numbers between them are configstring indexes.
constexpr int WALK_MAP = CS_MODELS;
constexpr int ENV_CNT = CS_PLAYERSKINS + MAX_CLIENTS * 5;  // load the map
constexpr int TEXTURE_CNT = ENV_CNT + 8;
constexpr int WALK_DONE = TEXTURE_CNT + 998;
constexpr int PLAYER_FILES = 5;

// The skin block of a flexible model: the count at byte 52, 64-byte names
// from byte 120.
constexpr size_t MODEL_SKIN_COUNT_AT = 52;
constexpr size_t MODEL_SKINS_AT = 120;
constexpr size_t MODEL_SKIN_NAME = 64;

const char *const sky_suffixes[6] = {"rt", "bk", "lf", "ft", "up", "dn"};

struct precache_s {
    int   check;  // the walk position; 0 before a walk
    int   spawncount;
    void *model;  // a model file being examined, or none
    int   model_length;
    int   model_skin;  // 0: the model itself; k: skin k - 1 next
    int   tex;
};
precache_s pc;

// The folders the walk reads and the endings of what it reads there.
struct downloadfolder_s {
    const char *folder;
    const char *endings[4];
};
const downloadfolder_s download_folders[] = {
    {"maps/", {".bsp"}},  {"models/", {".fm", ".m8", ".m32"}},        {"players/", {".fm", ".m8", ".m32"}},
    {"sound/", {".wav"}}, {"pics/", {".m8", ".m32", ".pcx", ".tga"}}, {"textures/", {".m8", ".m32"}},
};

bool EndsWith(std::string_view s, std::string_view end)
{
    return s.size() > end.size() && s.substr(s.size() - end.size()) == end;
}

// Why a name may not be checked or written, or null when it may.
const char *RefusalOf(std::string_view name)
{
    if (name.find("..") != std::string_view::npos)
        return "a path with ..";
    if (name.empty() || name.size() >= MAX_QPATH)
        return "an empty or overlong name";
    for (unsigned char c : name)
        if (c <= ' ' || c >= 127 || strchr("\\:;\"$", c))
            return "a name with a separator or quote";
    if (name[0] == '/' || name.find("//") != std::string_view::npos)
        return "an absolute path";
    std::string lower(name);
    for (char &c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    for (const downloadfolder_s &f : download_folders) {
        if (lower.rfind(f.folder, 0) != 0)
            continue;
        for (const char *e : f.endings)
            if (e && EndsWith(lower, e))
                return nullptr;
        return "a file of a kind the level does not need";
    }
    return "a file outside the level's folders";
}

std::string Lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// The path in the user folder a download is written to.
bool DownloadFileName(char *out, size_t size, const std::string &name)
{
    return snprintf(out, size, "%s/%s", FS_Userdir(), Lower(name).c_str()) < static_cast<int>(size);
}

void FreeModel()
{
    if (pc.model)
        FS_FreeFile(pc.model);
    pc.model = nullptr;
    pc.model_length = 0;
}

// The skin count of the model being examined, bounded by what the file holds.
int ModelSkinCount()
{
    ByteReader r(pc.model, static_cast<size_t>(pc.model_length));
    r.Seek(MODEL_SKIN_COUNT_AT);
    int32_t count = r.I32();
    if (!r.Ok() || count < 0)
        return 0;
    size_t room = static_cast<size_t>(pc.model_length) > MODEL_SKINS_AT
                      ? (static_cast<size_t>(pc.model_length) - MODEL_SKINS_AT) / MODEL_SKIN_NAME
                      : 0;
    return static_cast<size_t>(count) > room ? static_cast<int>(room) : count;
}

std::string ModelSkinName(int k)
{
    ByteReader r(pc.model, static_cast<size_t>(pc.model_length));
    r.Seek(MODEL_SKINS_AT + static_cast<size_t>(k) * MODEL_SKIN_NAME);
    std::string_view name = r.Fixed(MODEL_SKIN_NAME);
    return r.Ok() ? std::string(name) : std::string();
}

// The first model with a missing file stops the walk; the skins of each
// model follow it.
bool WalkModels()
{
    for (; pc.check < CS_MODELS + MAX_MODELS && cl.configstrings[pc.check][0]; pc.check++) {
        const char *name = cl.configstrings[pc.check];
        if (name[0] == '*' || name[0] == '#')
            continue;
        if (pc.model_skin == 0) {
            pc.model_skin = 1;
            if (!CL_CheckOrDownloadFile(name))
                return false;
        }
        if (!pc.model) {
            pc.model_length = FS_LoadFile(name, &pc.model);
            if (!pc.model) {
                pc.model_skin = 0;
                continue;  // not to be had
            }
        }
        int count = ModelSkinCount();
        while (pc.model_skin - 1 < count) {
            std::string skin = ModelSkinName(pc.model_skin - 1);
            pc.model_skin++;
            if (!skin.empty() && !CL_CheckOrDownloadFile(skin.c_str()))
                return false;
        }
        FreeModel();
        pc.model_skin = 0;
    }
    return true;
}

// From the walk position on, the configstrings up to the first empty one, as files in
// `folder`; `skip` names what is no file.
bool WalkNames(int end, const char *folder, const char *skip)
{
    for (; pc.check < end && cl.configstrings[pc.check][0];) {
        const char *name = cl.configstrings[pc.check++];
        if (skip && strchr(skip, name[0]))
            continue;
        if (!CL_CheckOrDownloadFile((std::string(folder) + name).c_str()))
            return false;
    }
    return true;
}

bool WalkPlayers()
{
    while (pc.check < ENV_CNT) {
        int         slot = (pc.check - CS_PLAYERSKINS) / PLAYER_FILES;
        int         file = (pc.check - CS_PLAYERSKINS) % PLAYER_FILES;
        const char *text = cl.configstrings[CS_PLAYERSKINS + slot];
        if (!text[0]) {
            pc.check = CS_PLAYERSKINS + (slot + 1) * PLAYER_FILES;
            continue;
        }
        const char       *after = strchr(text, '\\');
        std::string       rest = after ? after + 1 : text;
        size_t            sep = rest.find_first_of("/\\");
        std::string       model = sep == std::string::npos ? "male" : rest.substr(0, sep);
        std::string       skin = sep == std::string::npos ? rest : rest.substr(sep + 1);
        std::string       base = "players/" + model + "/";
        const std::string files[PLAYER_FILES] = {base + skin + ".m8", base + skin + "_i.m8", base + skin + "Dmg.m8",
                                                 base + "reflect.m8", base + "tris.fm"};
        for (; file < PLAYER_FILES; file++) {
            if (!CL_CheckOrDownloadFile(files[file].c_str())) {
                pc.check = CS_PLAYERSKINS + slot * PLAYER_FILES + file + 1;
                return false;
            }
        }
        pc.check = CS_PLAYERSKINS + (slot + 1) * PLAYER_FILES;
    }
    return true;
}

// Loads the level's map for the client and holds it against the server's
// checksum; false when there is no map to load.
bool LoadMap()
{
    const char *map = cl.configstrings[CS_MODELS + 1];
    if (!map[0])
        return false;
    unsigned checksum = 0;
    CM_LoadMap(map, true, &checksum);
    if (static_cast<int>(checksum) != atoi(cl.configstrings[CS_MAPCHECKSUM]))
        Com_Error(ERR_DROP, "Local map version differs from server: %i != '%s'\n", static_cast<int>(checksum),
                  cl.configstrings[CS_MAPCHECKSUM]);
    cl.map_loaded = true;
    return true;
}

// What the view needs of the level, registered once it is all here.
void PrepareRefresh() { CL_PrepRefresh(); }

void FinishPrecache(int spawncount)
{
    CL_RegisterSounds();
    CL_ClearSkeletons();
    PrepareRefresh();
    if (spawncount != -1)
        CL_AddReliableCommand(va("begin %i\n", spawncount));
}

void CloseDownload()
{
    if (cls.download)
        fclose(cls.download);
    cls.download = nullptr;
    cls.downloadname[0] = cls.downloadtempname[0] = 0;
    cls.downloadpercent = 0;
}

// A download that cannot end well: its part is removed, and the walk goes on
// without the file.
void AbandonDownload()
{
    if (cls.download) {
        fclose(cls.download);
        cls.download = nullptr;
        remove(cls.downloadtempname);
    }
    CloseDownload();
    CL_RequestNextDownload();
}

}  // namespace

int CL_CheckOrDownloadFile(const char *filename)
{
    if (const char *why = RefusalOf(filename)) {
        if (strstr(filename, ".."))
            Com_Printf("Refusing to download a path with ..\n");
        else
            Com_Printf("Refusing to download %s: %s\n", filename, why);
        return 1;
    }
    std::string name = filename;
    size_t      slash = name.rfind('/');
    for (size_t i = 0; i < slash; i++)
        name[i] = static_cast<char>(tolower(static_cast<unsigned char>(name[i])));

    FILE *f = nullptr;
    FS_FOpenFile(name.c_str(), &f);
    if (f) {
        FS_FCloseFile(f);
        return 1;
    }

    // Ask the server; its blocks continue the walk.
    CloseDownload();
    if (!DownloadFileName(cls.downloadname, sizeof(cls.downloadname), name) ||
        !DownloadFileName(cls.downloadtempname, sizeof(cls.downloadtempname), name + ".tmp")) {
        CloseDownload();
        return 1;
    }
    Com_Printf("Downloading %s\n", name.c_str());
    CL_AddReliableCommand(va("download %s", name.c_str()));
    return 0;
}

void CL_RequestNextDownload()
{
    if (cls.state != ca_connected || !pc.check || pc.check > WALK_DONE)
        return;  // no walk under way

    if (!Cvar_VariableValue("allow_download") && pc.check < ENV_CNT)
        pc.check = ENV_CNT;

    if (pc.check == WALK_MAP) {
        pc.check = CS_MODELS + 2;
        if (Cvar_VariableValue("allow_download_maps") && !CL_CheckOrDownloadFile(cl.configstrings[CS_MODELS + 1]))
            return;
    }
    if (pc.check >= CS_MODELS && pc.check < CS_MODELS + MAX_MODELS) {
        if (Cvar_VariableValue("allow_download_models") && !WalkModels())
            return;
        FreeModel();
        pc.model_skin = 0;
        pc.check = CS_SOUNDS;
    }
    if (pc.check >= CS_SOUNDS && pc.check < CS_SOUNDS + MAX_SOUNDS) {
        if (Cvar_VariableValue("allow_download_sounds")) {
            if (pc.check == CS_SOUNDS)
                pc.check++;
            if (!WalkNames(CS_SOUNDS + MAX_SOUNDS, "sound/", "*"))
                return;
        }
        pc.check = CS_IMAGES;
    }
    if (pc.check >= CS_IMAGES && pc.check < CS_IMAGES + MAX_IMAGES) {
        if (pc.check == CS_IMAGES)
            pc.check++;
        if (!WalkNames(CS_IMAGES + MAX_IMAGES, "pics/", nullptr))
            return;
        pc.check = CS_PLAYERSKINS;
    }
    if (pc.check >= CS_PLAYERSKINS && pc.check < ENV_CNT) {
        if (Cvar_VariableValue("allow_download_players") && !WalkPlayers())
            return;
        pc.check = ENV_CNT;
    }

    bool maps = Cvar_VariableValue("allow_download") && Cvar_VariableValue("allow_download_maps");
    if (pc.check == ENV_CNT) {
        pc.check = ENV_CNT + 1;
        if (!LoadMap())
            return;
    }
    if (pc.check > ENV_CNT && pc.check < TEXTURE_CNT - 1) {
        if (maps) {
            while (pc.check < TEXTURE_CNT - 1) {
                int         face = pc.check++ - ENV_CNT - 1;
                std::string sky = std::string("pics/skies/") + cl.configstrings[CS_SKY] + sky_suffixes[face] + ".m8";
                if (!CL_CheckOrDownloadFile(sky.c_str()))
                    return;
            }
        }
        pc.check = TEXTURE_CNT - 1;
    }
    if (pc.check == TEXTURE_CNT - 1) {
        pc.check = TEXTURE_CNT;
        pc.tex = 0;
    }
    if (pc.check == TEXTURE_CNT) {
        if (maps) {
            std::span<const surface_s> surfaces = CM_Surfaces();
            while (pc.tex < static_cast<int>(surfaces.size())) {
                char name[sizeof(surfaces[0].name) + 1] = {};
                memcpy(name, surfaces[pc.tex++].name, sizeof(surfaces[0].name));
                if (!CL_CheckOrDownloadFile((std::string("textures/") + name + ".m8").c_str()))
                    return;
            }
        }
        pc.check = WALK_DONE;
    }

    pc.check = WALK_DONE + 1;  // the walk ends once
    FinishPrecache(pc.spawncount);
}

void CL_Precache_f()
{
    // A demo's header asks for its precache after its first snapshots may
    // have been read: the client then waits, connected, for the map.
    if (cls.state != ca_connected && cls.state != ca_active)
        return;
    int count = Cmd_Argc() > 1 ? atoi(Cmd_Argv(1)) : cl.servercount;

    if (Cmd_Argc() > 1 && strcmp(cls.servername, "localhost") && Cvar_VariableValue("game_downloadable_type") &&
        !Cvar_VariableValue("server_machine")) {
        FreeModel();
        pc = precache_s{};
        pc.check = WALK_MAP;
        pc.spawncount = count;
        CL_RequestNextDownload();
        return;
    }

    cls.disable_screen = 1.0f;
    if (!LoadMap())
        return;
    FinishPrecache(count);
}

void CL_RegisterSounds()
{
    if (fxe.RegisterSounds)
        fxe.RegisterSounds();
    for (int i = 1; i < MAX_SOUNDS; i++) {
        const char *name = cl.configstrings[CS_SOUNDS + i];
        if (!name[0])
            continue;
        cl.sound_precache[i] = S_RegisterSound(name);
        IN_GetInput();  // the window stays alive through a long load
    }
}

void CL_ParseDownload()
{
    int size = MSG_ReadShort(msg);
    int percent = MSG_ReadByte(msg);
    if (msg->read_pos > msg->cur_size)
        return;  // the dispatcher drops the message

    if (size == -1) {
        Com_Printf("Server does not have this file.\n");
        CloseDownload();
        CL_RequestNextDownload();
        return;
    }
    if (size < 0 || size > msg->cur_size - msg->read_pos)
        Com_Error(ERR_DROP, "CL_ParseDownload: bad block size %i", size);
    if (percent > 100)
        Com_Error(ERR_DROP, "CL_ParseDownload: bad percentage %i", percent);
    const byte *block = msg->data + msg->read_pos;
    msg->read_pos += size;
    if (!cls.downloadname[0]) {
        Com_DPrintf("download block of %i bytes: no download was asked for\n", size);
        return;
    }

    if (!cls.download) {
        FS_CreatePath(cls.downloadtempname);
        cls.download = fopen(cls.downloadtempname, "wb");
        if (!cls.download) {
            Com_Printf("Failed to open %s\n", cls.downloadtempname);
            CloseDownload();
            CL_RequestNextDownload();
            return;
        }
    }
    // A server that never says the file is done must not fill the disk.
    double limit = Cvar_VariableValue("cl_maxdownload") * 1024 * 1024;
    if (static_cast<double>(ftell(cls.download)) + size > limit) {
        Com_Printf("Download of %s stopped: larger than cl_maxdownload (%g MB).\n", cls.downloadname,
                   Cvar_VariableValue("cl_maxdownload"));
        AbandonDownload();
        return;
    }
    if (size && fwrite(block, 1, static_cast<size_t>(size), cls.download) != static_cast<size_t>(size)) {
        Com_Printf("Failed to write %s\n", cls.downloadtempname);
        AbandonDownload();
        return;
    }

    if (percent != 100) {
        Com_Printf(".");
        if (percent / 10 * 10 != cls.downloadpercent) {
            cls.downloadpercent = percent / 10 * 10;
            Com_Printf("\r%*s\r%i%%", 40, "", cls.downloadpercent);
            SCR_UpdateScreen();
        }
        CL_AddReliableCommand("nextdl");
        return;
    }

    Com_Printf("\r100%%%*s\n", 40, "");
    SCR_UpdateScreen();
    bool closed = fclose(cls.download) == 0;
    cls.download = nullptr;
    if (!closed) {
        Com_Printf("Failed to write %s\n", cls.downloadtempname);
        remove(cls.downloadtempname);
    } else if (rename(cls.downloadtempname, cls.downloadname)) {
        Com_Printf("failed to rename.\n");
    }
    CloseDownload();
    CL_RequestNextDownload();
}
