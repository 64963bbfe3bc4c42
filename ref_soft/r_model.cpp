// The model cache: 256 known models found by name, each loaded into its own
// hunk by the loader its first bytes choose, kept across maps while the next
// map registers it again. Names come from servers and maps: an empty or
// over-long name, a bad inline number or an unknown file kind is refused.
#include "r_local.h"
#include "r_poly_local.h"
#include "r_surf_local.h"

#include "qcommon/zone.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

model_s  mod_known[MAX_MOD_KNOWN];
int      mod_numknown;
model_s  mod_inline[MAX_MAP_MODELS];
model_s *r_worldmodel;
model_s *loadmodel;
int      r_viewcluster = -1, r_oldviewcluster = -1;

namespace {

byte mod_novis[MAX_MAP_CLUSTER_BYTES];

// Hunk reservations of the brush map and of sprites and books. A flexible
// model's record holds its own arrays and lives on the heap, where leak
// checks can follow it from the slot.
constexpr int HUNK_BRUSH = 0x1000000;
constexpr int HUNK_SPRITE = 0x10000;

// The load in progress: what an error must release.
struct loadstate_s {
    int   hunk_used, hunk_max;
    bool  hunk_open;
    void *file;
};
loadstate_s load;

void BeginHunk(int size)
{
    loadmodel->extradata = Hunk_Begin(size);
    load.hunk_open = true;
    load.hunk_used = 0;
    load.hunk_max = size;
}

void EndHunk()
{
    loadmodel->extradatasize = Hunk_End();
    load.hunk_open = false;
}

// Releases everything of a failed load and clears the slot.
void AbandonLoad()
{
    if (load.hunk_open) {
        Hunk_End();
        load.hunk_open = false;
    }
    if (loadmodel)
        RSW_Mod_Free(loadmodel);
    if (load.file)
        ri.FS_FreeFile(load.file);
    load.file = nullptr;
    loadmodel = nullptr;
}

bool StartsWithNoCase(const byte *buf, int len, const char *tag)
{
    int n = int(std::strlen(tag));
    if (len <= n)
        return false;
    for (int i = 0; i < n; i++)
        if (std::tolower(buf[i]) != tag[i])
            return false;
    return true;
}

bool EndsWithNoCase(const char *name, const char *tail)
{
    size_t n = std::strlen(name), t = std::strlen(tail);
    if (n < t)
        return false;
    for (size_t i = 0; i < t; i++)
        if (std::tolower(static_cast<unsigned char>(name[n - t + i])) != tail[i])
            return false;
    return true;
}

}  // namespace

void Mod_LoadError(const char *fmt, ...)
{
    char    text[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    AbandonLoad();
    R_Error(ERR_DROP, "%s", text);
}

void *Mod_Alloc(int size)
{
    // The hunk's own overflow ends the program; a large map only drops.
    if (size < 0 || size > load.hunk_max - load.hunk_used - 64)
        Mod_LoadError("Mod_Alloc: %s needs more than %d bytes", loadmodel->name, load.hunk_max);
    // The hunk hands out blocks 4 bytes past a 32-byte boundary; records
    // with pointers need their own alignment, so each block is moved up.
    int rounded = (size + 16 + 31) & ~31;
    load.hunk_used += rounded;
    auto *p = static_cast<byte *>(Hunk_Alloc(rounded));
    return p + ((16 - reinterpret_cast<uintptr_t>(p) % 16) % 16);
}

void RSW_Mod_Init() { std::memset(mod_novis, 0xFF, sizeof(mod_novis)); }

byte *R_NoVis() { return mod_novis; }

model_s *RSW_Mod_ForName(const char *name, qboolean must_exist)
{
    if (!name || !name[0])
        R_Error(ERR_DROP, "Mod_ForName: NULL name");
    if (std::strlen(name) >= size_t(MAX_QPATH)) {
        ri.VID_Printf(PRINT_ALL, "Mod_ForName: \"%s\" is too long\n", name);
        return nullptr;
    }
    if (name[0] == '*') {
        int  n = 0;
        bool ok = name[1] != 0;
        for (const char *p = name + 1; *p && ok; p++) {
            ok = std::isdigit(static_cast<unsigned char>(*p)) && n < MAX_MAP_MODELS;
            n = n * 10 + (*p - '0');
        }
        if (!ok || n < 1 || !r_worldmodel || n >= r_worldmodel->numsubmodels)
            R_Error(ERR_DROP, "bad inline model number");
        return &mod_inline[n];
    }
    for (int i = 0; i < mod_numknown; i++)
        if (mod_known[i].name[0] && !std::strcmp(mod_known[i].name, name))
            return &mod_known[i];

    int i = 0;
    while (i < mod_numknown && mod_known[i].name[0])
        i++;
    if (i == mod_numknown) {
        if (mod_numknown == MAX_MOD_KNOWN)
            R_Error(ERR_DROP, "mod_numknown == MAX_MOD_KNOWN");
        mod_numknown++;
    }
    model_s *mod = &mod_known[i];
    *mod = model_s{};
    Q_strncpyz(mod->name, name, sizeof(mod->name));

    void *buf = nullptr;
    int   len = ri.FS_LoadFile(name, &buf);
    if (!buf) {
        mod->name[0] = 0;
        if (must_exist)
            R_Error(ERR_DROP, "Mod_NumForName: %s not found", name);
        return nullptr;
    }
    loadmodel = mod;
    load = loadstate_s{};
    load.file = buf;
    auto *b = static_cast<const byte *>(buf);
    if (StartsWithNoCase(b, len, "header")) {
        RSW_Mod_LoadFlexModel(mod, b, len);
    } else if (len >= 4 && (!std::memcmp(b, SPRITE_IDENT, 4) || !std::memcmp(b, BOOK_IDENT, 4))) {
        BeginHunk(HUNK_SPRITE);
        if (!std::memcmp(b, SPRITE_IDENT, 4))
            RSW_Mod_LoadSpriteModel(mod, b, len);
        else
            RSW_Mod_LoadBookModel(mod, b, len);
        EndHunk();
    } else if (len >= 4 && !std::memcmp(b, BSP_IDENT, 4)) {
        BeginHunk(HUNK_BRUSH);
        RSW_Mod_LoadBrushModel(mod, b, len);
        EndHunk();
    } else if (EndsWithNoCase(name, ".bsp")) {
        // The file is outside data: a map of an unknown kind drops rather than ends the program.
        Mod_LoadError("Mod_NumForName: unknown fileid for %s", name);
    } else {
        // Any other model a server names is only left undrawn.
        ri.VID_Printf(PRINT_ALL, "Mod_NumForName: unknown fileid for %s\n", name);
        AbandonLoad();
        return nullptr;
    }
    ri.FS_FreeFile(buf);
    load.file = nullptr;
    loadmodel = nullptr;
    return mod;
}

void RSW_Mod_Free(model_s *mod)
{
    // Cached blocks point back at the world's faces. They are let go while
    // those faces are still the world's: the next map's hunk is often mapped
    // where this one lay, and a late release would write into its faces.
    // The alpha list goes too: a frame cut short by an error leaves it full.
    if (mod == r_worldmodel) {
        D_FlushCaches();
        r_alpha_surfaces = nullptr;
        r_worldmodel = nullptr;
    }
    R_FreeFlexModel(mod);
    if (mod->extradata)
        Hunk_Free(mod->extradata);
    *mod = model_s{};
}

void RSW_Mod_FreeAll()
{
    for (int i = 0; i < mod_numknown; i++)
        if (mod_known[i].extradata || mod_known[i].fmodel)
            RSW_Mod_Free(&mod_known[i]);
}

void RSW_R_BeginRegistration(const char *map)
{
    registration_sequence++;
    r_oldviewcluster = -1;
    char fullname[MAX_QPATH];
    Com_sprintf(fullname, sizeof(fullname), "maps/%s.bsp", map);
    cvar_s *flushmap = ri.Cvar_Get("flushmap", "0", 0);
    if (std::strcmp(mod_known[0].name, fullname) || flushmap->value)
        RSW_Mod_Free(&mod_known[0]);
    r_worldmodel = RSW_R_RegisterModel(fullname);
    r_viewcluster = -1;
    R_NewMap();
}

model_s *RSW_R_RegisterModel(const char *name)
{
    model_s *mod = RSW_Mod_ForName(name, false);
    if (!mod)
        return nullptr;
    mod->registration = registration_sequence;
    switch (mod->type) {
    case MODKIND_BRUSH:
        for (int i = 0; i < mod->numtexinfo; i++)
            if (mod->texinfo[i].image)
                mod->texinfo[i].image->registration = registration_sequence;
        break;
    case MODKIND_FLEX:
        RSW_Mod_RegisterFlexModel(mod);
        break;
    case MODKIND_SPRITE:
    case MODKIND_BOOK:
        RSW_Mod_RegisterSpriteModel(mod);
        break;
    default:
        R_Error(ERR_FATAL, "R_RegisterModel %s failed\n", name);
    }
    return mod;
}

void RSW_R_EndRegistration()
{
    for (int i = 0; i < mod_numknown; i++) {
        model_s *mod = &mod_known[i];
        if (!mod->name[0])
            continue;
        if (mod->registration == registration_sequence)
            Com_PageInMemory(static_cast<const byte *>(mod->extradata), mod->extradatasize);
        else
            RSW_Mod_Free(mod);
    }
    R_FreeUnusedImages();
}

int RSW_GetReferencedID(model_s *model) { return R_FlexReferenceKind(model); }

void RSW_Mod_Modellist_f()
{
    int total = 0;
    ri.VID_Printf(PRINT_ALL, "Loaded models:\n");
    for (int i = 0; i < mod_numknown; i++) {
        if (!mod_known[i].name[0])
            continue;
        int size = mod_known[i].extradatasize + R_FlexModelBytes(&mod_known[i]);
        ri.VID_Printf(PRINT_ALL, "%8i : %s\n", size, mod_known[i].name);
        total += size;
    }
    ri.VID_Printf(PRINT_ALL, "Total resident: %i\n", total);
}
