// The functions the server gives the game module, and loading the module
// through its entry in the program's own symbol table.
#include "server.h"
#include "qcommon/player_api.h"
#include "qcommon/pmove.h"

#include <cstring>

// Null while no module runs. SV_StartGameModule sets it once the version check has passed, and
// SV_ShutdownGameProgs clears it, so a test of this pointer tells whether the module may be
// called. ClientForEntity makes that test before it turns an entity into a client slot.
game_export_s    *ge;
ResourceManager_s sv_FXBufMngr;
ResourceManager_s EffectsBufferMngr;

// Set when a saved game failed to restore: the module is then not asked to
// shut down, its memory is freed by tag.
qboolean invalidGame;

// Remembers that the player library was loaded by SV_InitGameProgs, so that SV_ShutdownGameProgs
// does not free one that was already present when the module started.
static bool server_loaded_player;

// The client slot of an entity, or null for one that is no player.
static svclient_s *ClientForEntity(const edict_s *ent)
{
    if (!ent || !ge || !svs.clients)
        return nullptr;
    // Players hold the entity numbers from 1 up to maxclients and their slots count from 0. With
    // maxclients at 8, entity 1 gives slot 0 and entity 8 gives slot 7, while 0 and 9 give null.
    // SV_InitGame ties entities and slots together by the same offset.
    int n = NUM_FOR_EDICT(ent);
    if (n < 1 || n > static_cast<int>(sv_maxclients->value))
        return nullptr;
    return &svs.clients[n - 1];
}

// ---------------------------------------------------------------------------
// Prints

static void PF_dprintf(const char *fmt, ...) PRINTF_LIKE(1, 2);
static void PF_dprintf(const char *fmt, ...)
{
    char    msg[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(msg, sizeof(msg), fmt, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign that came in with an argument is not
    // read as a format a second time. vsnprintf has already cut it to 1023 characters and a null.
    Com_DPrintf("%s", msg);
}

static void PF_cprintf(edict_s *ent, int level, const char *fmt, ...) PRINTF_LIKE(3, 4);
static void PF_cprintf(edict_s *ent, int level, const char *fmt, ...)
{
    svclient_s *cl = nullptr;
    // A null entity means the server console, while an entity that is no player ends the level.
    // Com_Error does not come back, so past this block a null cl can mean the console and nothing
    // else.
    if (ent) {
        cl = ClientForEntity(ent);
        if (!cl)
            Com_Error(ERR_DROP, "cprintf to a non-client");
    }

    char    msg[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(msg, sizeof(msg), fmt, args);
    va_end(args);

    if (cl)
        SV_ClientPrintf(cl, level, "%s", msg);
    else
        Com_Printf("%s", msg);
}

// Prints a line to one client under the name of another. With no receiver the text goes to the
// console and the sender is not looked at; otherwise both have to be players.
static void PF_clprintf(edict_s *ent, edict_s *from, int level, const char *fmt, ...)
{
    svclient_s *cl = nullptr;
    if (ent) {
        cl = ClientForEntity(ent);
        if (!cl)
            Com_Error(ERR_DROP, "cprintf to a non-client");
    }

    char    msg[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(msg, sizeof(msg), fmt, args);
    va_end(args);

    if (!cl) {
        Com_Printf("%s", msg);
        return;
    }
    if (!ClientForEntity(from))
        Com_Error(ERR_DROP, "clprintf from a non-client");
    // The sender is passed as a slot index, not an entity number: a message from entity 3 is sent
    // with 2.
    SV_ClientNamePrintf(cl, NUM_FOR_EDICT(from) - 1, level, "%s", msg);
}

static void PF_centerprintf(edict_s *ent, const char *fmt, ...)
{
    // Unlike PF_cprintf, a target that is no player is passed over without an error, so game code
    // may call this for an entity it has not checked.
    if (!ClientForEntity(ent))
        return;

    char    msg[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(msg, sizeof(msg), fmt, args);
    va_end(args);

    SZ_SETPLACE("server/sv_game", __LINE__);
    // The opcode has to go in before the text, because it tells the client how to read what
    // follows. PF_Unicast then takes the message from sv.multicast, the buffer the game's own
    // writers fill too.
    MSG_WriteByte(&sv.multicast, svc_centerprint);
    MSG_WriteString(&sv.multicast, msg);
    PF_Unicast(ent, true);
}

// Shared body of the numbered messages. The count selects a layout rather than a number of values:
// 1 writes one short, 2 writes two shorts, and 3 writes a short and then a long. A dual message
// with 5 and 7 becomes the opcode, short 5 and short 7.
static void CenterprintNumbers(edict_s *ent, int opcode, int count, int first, int second)
{
    if (!ClientForEntity(ent))
        return;
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteByte(&sv.multicast, opcode);
    MSG_WriteShort(&sv.multicast, first);
    if (count == 2)
        MSG_WriteShort(&sv.multicast, second);
    else if (count == 3)
        MSG_WriteLong(&sv.multicast, second);
    PF_Unicast(ent, true);
}

static void PF_gamemsg_centerprintf(edict_s *ent, short msg)
{
    CenterprintNumbers(ent, svc_gamemsg_centerprint, 1, msg, 0);
}
static void PF_levelmsg_centerprintf(edict_s *ent, short msg)
{
    CenterprintNumbers(ent, svc_levelmsg_centerprint, 1, msg, 0);
}
static void PF_gamemsgvar_centerprintf(edict_s *ent, short msg, int vari)
{
    // The variable is an int, so it takes layout 3, whose long keeps values that a short would
    // cut.
    CenterprintNumbers(ent, svc_gamemsgvar_centerprint, 3, msg, vari);
}
static void PF_gamemsgdual_centerprintf(edict_s *ent, short msg1, short msg2)
{
    CenterprintNumbers(ent, svc_gamemsgdual_centerprint, 2, msg1, msg2);
}
static void PF_captionprintf(edict_s *ent, short msg) { CenterprintNumbers(ent, svc_captionprint, 1, msg, 0); }

// The game's errors end the level, never the program.
static void PF_error(const char *fmt, ...)
{
    char    msg[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(msg, sizeof(msg), fmt, args);
    // The list is closed before Com_Error, since control does not return here afterwards.
    va_end(args);
    Com_Error(ERR_DROP, "Game Error: %s", msg);
}

static void PF_changeCDtrack(edict_s *ent, int track, int loop)
{
    // A null entity is ignored, but a real entity that is no player ends the level.
    if (!ent)
        return;
    svclient_s *cl = ClientForEntity(ent);
    if (!cl)
        Com_Error(ERR_DROP, "changeCDtrack to a non-client");
    SV_ClientChangeCDTrack(cl, track, loop);
}

// ---------------------------------------------------------------------------
// Models and visibility

static void PF_setmodel(edict_s *ent, const char *name)
{
    if (!name)
        Com_Error(ERR_DROP, "PF_setmodel: NULL");

    ent->entstate.modelindex = static_cast<byte>(SV_ModelIndex(name));
    // Names such as "*3" stand for brush models inside the loaded map. Their bounds are known on
    // the server, so the entity's box is set from them; for other models the box stays as the game
    // set it.
    if (name[0] == '*') {
        inlinemodel_s *mod = CM_InlineModel(name);
        VectorCopy(mod->mins, ent->box_min);
        VectorCopy(mod->maxs, ent->box_max);
    }
}

// Tells whether p2 lies in the set of p1's cluster and the areas of both points are connected. The
// set function is a parameter, so the sight and hearing tests share this code.
static qboolean InSet(const vec3_t p1, const vec3_t p2, byte *(*set)(int))
{
    int leaf1 = CM_PointLeafnum(p1);
    int cluster1 = CM_LeafCluster(leaf1);
    int area1 = CM_LeafArea(leaf1);
    int leaf2 = CM_PointLeafnum(p2);
    int cluster2 = CM_LeafCluster(leaf2);
    int area2 = CM_LeafArea(leaf2);

    // A point in no cluster (a's) has no set: everything counts as seen.
    if (cluster1 != -1) {
        // Reached when p1 has a cluster and p2 has none. There is no bit to look up for p2, so the
        // answer is no.
        if (cluster2 < 0)
            return false;
        // The set holds one bit for each cluster. Cluster 19 is in byte 2 (19 >> 3) at bit 3 (19 &
        // 7), so the mask is 8. A null set refuses nothing.
        const byte *mask = set(cluster1);
        if (mask && !(mask[cluster2 >> 3] & (1 << (cluster2 & 7))))
            return false;
    }
    // This test also applies when p1 has no cluster: points in unconnected areas are refused
    // whatever the cluster sets say.
    return CM_AreasConnected(area1, area2);
}

qboolean PF_inPVS(const vec3_t p1, const vec3_t p2) { return InSet(p1, p2, CM_ClusterPVS); }
qboolean PF_inPHS(const vec3_t p1, const vec3_t p2) { return InSet(p1, p2, CM_ClusterPHS); }

// ---------------------------------------------------------------------------
// The multicast writers

static void PF_WriteChar(int c)
{
    // The writers append to sv.multicast and send nothing; the game finishes a message with
    // multicast or unicast. Since the centre prints above use the same buffer, a half-written
    // message must be sent before one of them is called, or the two run together.
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteChar(&sv.multicast, c);
}
static void PF_WriteByte(int c)
{
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteByte(&sv.multicast, c);
}
static void PF_WriteShort(int c)
{
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteShort(&sv.multicast, c);
}
static void PF_WriteLong(int c)
{
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteLong(&sv.multicast, c);
}
static void PF_WriteFloat(float f)
{
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteFloat(&sv.multicast, f);
}
static void PF_WriteString(const char *s)
{
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteString(&sv.multicast, s);
}
static void PF_WritePos(const vec3_t pos)
{
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WritePos(&sv.multicast, pos);
}
static void PF_WriteDir(const vec3_t dir)
{
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteDir(&sv.multicast, dir);
}
static void PF_WriteAngle(float f)
{
    SZ_SETPLACE("server/sv_game", __LINE__);
    MSG_WriteAngle(&sv.multicast, f);
}

static const char *PF_Cmd_Argv(int n) { return Cmd_Argv(n); }

// ---------------------------------------------------------------------------
// Loading and unloading

static game_import_s gimport;

// Fills the table handed to the module's entry. The table has static storage, so the module can go
// on using the pointer after the entry returns. A new import needs a line here as well as its
// field in game_import_s.
static void FillImports()
{
    gimport.bprintf = SV_BroadcastPrintf;
    gimport.bcaption = SV_BroadcastCaption;
    gimport.Obituary = SV_BroadcastObituary;
    gimport.dprintf = PF_dprintf;
    gimport.cprintf = PF_cprintf;
    gimport.clprintf = PF_clprintf;
    gimport.centerprintf = PF_centerprintf;
    gimport.gamemsg_centerprintf = PF_gamemsg_centerprintf;
    gimport.levelmsg_centerprintf = PF_levelmsg_centerprintf;
    gimport.msgvar_centerprintf = PF_gamemsgvar_centerprintf;
    gimport.msgdual_centerprintf = PF_gamemsgdual_centerprintf;
    gimport.captionprintf = PF_captionprintf;
    gimport.sound = PF_StartSound;
    gimport.soundevent = PF_StartSoundEvent;
    gimport.positioned_sound = SV_StartSound;
    gimport.configstring = PF_Configstring;
    gimport.error = PF_error;
    gimport.changeCDtrack = PF_changeCDtrack;
    gimport.cleanlevel = SV_Cleanup_Level;
    gimport.modelindex = SV_ModelIndex;
    gimport.modelremove = SV_ModelRemove;
    gimport.soundindex = SV_SoundIndex;
    gimport.soundremove = SV_SoundRemove;
    gimport.imageindex = SV_ImageIndex;
    gimport.setmodel = PF_setmodel;
    gimport.trace = SV_Trace;
    gimport.pointcontents = SV_PointContents;
    gimport.inPVS = PF_inPVS;
    gimport.inPHS = PF_inPHS;
    gimport.SetAreaPortalState = CM_SetAreaPortalState;
    gimport.AreasConnected = CM_AreasConnected;
    gimport.linkentity = SV_LinkEdict;
    gimport.unlinkentity = SV_UnlinkEdict;
    gimport.BoxEdicts = SV_AreaEdicts;
    gimport.Pmove = Pmove;
    gimport.FindEntitiesInBounds = SV_FindEntitiesInBounds;
    gimport.TraceBoundingForm = SV_TraceBoundingForm;
    gimport.ResizeBoundingForm = SV_ResizeBoundingForm;
    gimport.GetContentsAtPoint = SV_DeterminePointContents;
    gimport.CheckDistances = SV_Check_Distance;
    gimport.multicast = SV_Multicast;
    gimport.unicast = PF_Unicast;
    gimport.WriteChar = PF_WriteChar;
    gimport.WriteByte = PF_WriteByte;
    gimport.WriteShort = PF_WriteShort;
    gimport.WriteLong = PF_WriteLong;
    gimport.WriteFloat = PF_WriteFloat;
    gimport.WriteString = PF_WriteString;
    gimport.WritePosition = PF_WritePos;
    gimport.WriteDir = PF_WriteDir;
    gimport.WriteAngle = PF_WriteAngle;
    gimport.CreateEffect = PF_WriteEffect;
    gimport.RemoveEffects = PF_RemoveEffects;
    gimport.CreateEffectEvent = PF_WriteEffectEvent;
    gimport.RemoveEffectsEvent = PF_RemoveEffectsEvent;
    gimport.CreatePersistantEffect = PF_StorePersistantEffect;
    gimport.RemovePersistantEffect = PF_RemovePersistantEffect;
    // What the module allocates carries a tag. SV_ShutdownGameProgs relies on that when it frees
    // TAG_LEVEL and TAG_GAME without the module's help.
    gimport.TagMalloc = Z_TagMalloc;
    gimport.TagFree = Z_Free;
    gimport.FreeTags = Z_FreeTags;
    gimport.cvar = Cvar_Get;
    gimport.cvar_set = Cvar_Set;
    gimport.cvar_setvalue = Cvar_SetValue;
    gimport.cvar_forceset = Cvar_ForceSet;
    gimport.cvar_variablevalue = Cvar_VariableValue;
    gimport.argc = Cmd_Argc;
    gimport.argv = PF_Cmd_Argv;
    gimport.args = Cmd_Args;
    gimport.AddCommandString = Cbuf_AddText;
    gimport.DebugGraph = SCR_DebugGraph;
    gimport.FS_LoadFile = FS_LoadFile;
    gimport.FS_FreeFile = FS_FreeFile;
    gimport.FS_Userdir = FS_Userdir;
    gimport.FS_CreatePath = FS_CreatePath;
    gimport.FS_FCloseFile = FS_FCloseFile;
    gimport.FS_FOpenFile = FS_FOpenFile;
    gimport.ClearPersistantEffects = ClearPersistantEffects;
    // The module works on the server's own array, not on a copy, so the clearing in SV_SpawnServer
    // takes effect for both.
    gimport.Persistant_Effects_Array = Persistant_Effects_Array;
    // Passed by address, so the module sees the player table as it stands at the time of use.
    gimport.pxe = &pxe;
}

// Stops the module and then the player library. It can be called when nothing runs, as both parts
// test their own state first.
void SV_ShutdownGameProgs()
{
    if (ge) {
        // The effects are cleared while their buffer managers still exist; the managers are
        // destroyed right after.
        SV_ClearFX();
        ResMngr_Des(&sv_FXBufMngr);
        ResMngr_Des(&EffectsBufferMngr);
        game_export_s *game = ge;
        if (invalidGame) {
            Com_Printf("Clearing Zone Memory on invalid game\n");
            Z_FreeTags(TAG_LEVEL);
            Z_FreeTags(TAG_GAME);
        } else {
            game->Shutdown();
        }
        // Marks the module as gone, so a second call does not shut it down again.
        ge = nullptr;
    }
    // Kept outside the test of ge, because a module refused for its version leaves ge null while
    // the player library is already loaded. It also comes after the module's Shutdown, since the
    // module holds a pointer to the player table.
    if (server_loaded_player) {
        P_Freelib();
        server_loaded_player = false;
    }
}

// Replaces a running module, makes sure the player library is there, and looks up the entry that
// SV_StartGameModule then calls.
void SV_InitGameProgs()
{
    if (ge) {
        SV_ClearFX();
        SV_ShutdownGameProgs();
    }

    // A filled item list shows that the library is already loaded. It is then left alone and not
    // marked as the server's to free.
    if (!pxe.p_itemlist) {
        P_Load(Cvar_VariableString("player_dll"));
        server_loaded_player = true;
    }

    auto entry = reinterpret_cast<GetGameAPI_t>(Sys_GetAddress(main_handle, "GetGameAPI"));
    if (!entry)
        Com_Error(ERR_FATAL, "Failed to obtain GetGameAPI from main engine");
    SV_StartGameModule(entry);
}

void SV_StartGameModule(GetGameAPI_t entry)
{
    FillImports();

    // A refused module is never called again, not even to shut it down.
    game_export_s *exports = entry(&gimport);
    // A null export table is reported as version 0. The check comes before any function of the
    // table is used, because a different version may lay out its fields differently.
    if (!exports || exports->api_version != GAME_API_VERSION)
        Com_Error(ERR_DROP, "Game is version %i, not %i", exports ? exports->api_version : 0, GAME_API_VERSION);
    ge = exports;

    // Both managers are built before Init, so effects the module creates there have buffers to
    // use. SV_ShutdownGameProgs holds the matching ResMngr_Des calls.
    ResMngr_Con(&sv_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE, 256, "server/sv_FXBufMngr");
    ResMngr_Con(&EffectsBufferMngr, sizeof(effects_buffer_s), 12, "server/EffectsBufferMngr");

    SV_ClearWorldEffects();
    LocalHostConnected = false;

    // Comes last because the module may call its imports from here on and may expect ge and the
    // effect buffers to be ready.
    ge->Init();
}
