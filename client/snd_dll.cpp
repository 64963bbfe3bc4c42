// The engine's side of the sound module: it fills the import table, takes
// the export table from the built-in module and wraps every slot, so that a
// missing or purged module leaves the game silent instead of crashing it.
#include "sound.h"

#include "client.h"
#include "qcommon/q_math.h"

// Holds the engine's copy of the sound module's export table and the records the module reads
// back. SND_LoadEntry empties the table, hands the module its imports and keeps the returned
// exports only when the required slots are filled; S_Init then starts the module. During play
// S_Update copies the client's current state into snd_cl and snd_cls before it calls the module,
// which was given their addresses at load. The other calls pass straight through a slot once it is
// known to be non-null.
snd_clstate_s     snd_cl;
snd_clstatic_s    snd_cls;
const entstate_s *snd_cl_entities;
const entstate_s *snd_cl_parse_entities;
void (*snd_cl_entity_origin)(int ent, vec3_t origin);

sound_export_s snd_export;

// Finds an entity's sound position in three tiers: the client's hook if one is set, else the
// origin in the current entity states, else (0, 0, 0). The module calls it through the import
// table.
static void CL_GetEntitySoundOrigin(int ent, vec3_t origin)
{
    // The number indexes snd_cl_entities below, so it must lie in 0 to MAX_NETWORKABLE_EDICTS - 1.
    if (ent < 0 || ent >= MAX_NETWORKABLE_EDICTS)
        Com_Error(ERR_DROP, "CL_GetEntitySoundOrigin: bad ent");
    if (snd_cl_entity_origin) {
        snd_cl_entity_origin(ent, origin);
        return;
    }
    if (snd_cl_entities)
        VectorCopy(snd_cl_entities[ent].origin, origin);
    else
        VectorClear(origin);
}

// The first twelve slots are the ones the engine cannot do without.
static bool ExportsComplete(const sound_export_s &e)
{
    // The environment, geometry and raw-sample slots are left out of the test: a module may leave
    // them null, and their wrappers then do nothing.
    return e.Init && e.Shutdown && e.StartSound && e.StopAllSounds_Sounding && e.StartLocalSound && e.StopAllSounds &&
           e.Update && e.Activate && e.BeginRegistration && e.RegisterSound && e.EndRegistration && e.FindName;
}

void SND_Load() { SND_LoadEntry(GetSfxAPI); }

void SND_LoadEntry(sound_export_s (*entry)(sound_import_s imports))
{
    // Cleared before anything else, so that the early return for nosound leaves no exports of an
    // earlier load behind.
    snd_export = sound_export_s{};

    cvar_s *nosound = Cvar_Get("nosound", "0", CVAR_NOSET);
    if (nosound->value) {
        Com_DPrintf("Sound disable on command-line or in config file\n");
        Cvar_Get("snd_dll", "nosound", 0);
        return;
    }
    // The name only decides whether the message below is printed; the module itself comes from the
    // entry argument.
    cvar_s *snd_dll = Cvar_Get("snd_dll", "snd_sdl.so", 0);
    if (!snd_dll->string[0])
        snd_dll = Cvar_Set("snd_dll", "snd_sdl.so");
    if (!Q_stricmp(snd_dll->string, "snd_sdl.so"))
        Com_ColourPrintf(20, "Setting default sound support \"%s\"\n", snd_dll->string);

    // Value-initialised, so an import not set below is null. The module gets the addresses of the
    // two entity pointers, not their present values, and so sees it when the client sets them
    // later.
    sound_import_s si{};
    si.cl = &snd_cl;
    si.cls = &snd_cls;
    si.cl_entities = &snd_cl_entities;
    si.cl_parse_entities = &snd_cl_parse_entities;
    si.CL_GetEntitySoundOrigin = CL_GetEntitySoundOrigin;
    si.Cmd_AddCommand = Cmd_AddCommand;
    si.Cmd_RemoveCommand = Cmd_RemoveCommand;
    si.Cmd_Argc = Cmd_Argc;
    si.Cmd_Argv = Cmd_Argv;
    si.Com_Error = Com_Error;
    si.Com_Printf = Com_Printf;
    si.Com_DPrintf = Com_DPrintf;
    si.Com_sprintf = Com_sprintf;
    si.Cvar_Get = Cvar_Get;
    si.FS_FreeFile = FS_FreeFile;
    si.FS_CreatePath = FS_CreatePath;
    si.FS_FCloseFile = FS_FCloseFile;
    si.FS_LoadFile = FS_LoadFile;
    si.FS_FOpenFile = FS_FOpenFile;
    si.Com_PageInMemory = Com_PageInMemory;
    si.Z_Malloc = Z_Malloc;
    si.Z_Free = Z_Free;
    snd_export = entry(si);

    if (!ExportsComplete(snd_export)) {
        Com_Printf("Sound subsystem setup incomplete, purged\n");
        // One missing required slot discards the whole table, so the wrappers never run a
        // half-filled module.
        snd_export = sound_export_s{};
    }
}

// The module is built in: there is no shared object to release.
void SND_UnLoad() {}
void SND_Freelib() {}

void S_Init()
{
    Com_DPrintf("S_Init() called.\n");
    if (snd_export.Init)
        snd_export.Init();
}

void S_Shutdown()
{
    Com_Printf("Shutting down sound.\n");
    if (snd_export.Shutdown)
        snd_export.Shutdown();
}

int S_StartSound(const vec3_t origin, int entnum, int entchannel, sfx_s *sfx, float fvol, int attenuation,
                 float timeofs)
{
    // Without a module the result is 0. The engine passes attenuation as an int while the module's
    // slot takes a float.
    if (!snd_export.StartSound)
        return 0;
    return snd_export.StartSound(origin, entnum, entchannel, sfx, fvol, float(attenuation), timeofs);
}

void S_StopAllSounds_Sounding()
{
    if (snd_export.StopAllSounds_Sounding)
        snd_export.StopAllSounds_Sounding();
}

void S_StartLocalSound(const char *name)
{
    if (snd_export.StartLocalSound)
        snd_export.StartLocalSound(name);
}

void S_StopAllSounds()
{
    if (snd_export.StopAllSounds)
        snd_export.StopAllSounds();
}

static_assert(MAX_PARSE_ENTITIES == SND_PARSE_ENTITIES, "the module walks the client's ring of parsed entities");
static_assert(MAX_CONFIGSTRING_CHARS == SND_CONFIGSTRING_CHARS, "the module reads the client's configstrings");

void S_Update(const vec3_t origin, const vec3_t forward, const vec3_t right, const vec3_t up)
{
    // The records must be current before Update runs at the end, so they are copied first, even
    // when there is no module.
    snd_cls.state = cls.state;
    snd_cls.disable_screen = cls.disable_screen;
    // The frame's entities carry the looping sounds the module mixes.
    snd_cl.playernum = cl.playernum;
    snd_cl.frame_servertime = cl.frame.servertime;
    // An invalid frame reports no entities, so that its range in the parse ring is not walked for
    // looping sounds.
    snd_cl.frame_num_entities = cl.frame.valid ? cl.frame.num_entities : 0;
    snd_cl.frame_parse_entities = cl.frame.parse_entities;
    snd_cl.sound_prepped = cl.sound_prepared;
    snd_cl.sound_precache = cl.sound_precache;
    snd_cl.configstrings = cl.configstrings;
    snd_cl_parse_entities = cl_parse_entities;
    if (snd_export.Update)
        snd_export.Update(origin, forward, right, up);
}

void S_Activate(qboolean active)
{
    if (snd_export.Activate)
        snd_export.Activate(active);
}

void S_BeginRegistration()
{
    if (snd_export.BeginRegistration)
        snd_export.BeginRegistration();
}

sfx_s *S_RegisterSound(const char *name) { return snd_export.RegisterSound ? snd_export.RegisterSound(name) : nullptr; }

void S_EndRegistration()
{
    if (snd_export.EndRegistration)
        snd_export.EndRegistration();
}

sfx_s *S_FindName(const char *name, qboolean create)
{
    return snd_export.FindName ? snd_export.FindName(name, create) : nullptr;
}

void S_A3D_ExportRenderGeom(void *data)
{
    if (snd_export.SetEnvironmentGeom)
        snd_export.SetEnvironmentGeom(data);
}

void SNDEAX_SetEnvironment(int preset)
{
    if (snd_export.SetEnvironment)
        snd_export.SetEnvironment(preset);
}

void SNDEAX_SetEnvironmentLevel(int level)
{
    if (snd_export.SetEnvironmentLevel)
        snd_export.SetEnvironmentLevel(level);
}

void S_RawSamples(int frames, int rate, int width, int channels, const byte *data)
{
    if (snd_export.RawSamples)
        snd_export.RawSamples(frames, rate, width, channels, data);
}
