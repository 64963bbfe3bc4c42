// The server's own records and functions: the level state `sv`, the lasting
// state `svs`, client slots, and the steps of the server frame.
#pragma once

#include <set>
#include <span>
#include <string>

#include "game/game.h"
#include "qcommon/protocol.h"
#include "qcommon/qcommon.h"

#include <string_view>

constexpr int UPDATE_BACKUP = 16;  // client frames kept per client
constexpr int UPDATE_MASK = UPDATE_BACKUP - 1;
constexpr int LATENCY_COUNTS = 32;
constexpr int RATE_MESSAGES = 10;
constexpr int MAX_CHALLENGES = 1024;
constexpr int ENTITIES_PER_CLIENT = 1024;  // client-entity ring positions per client slot
// Stored states per ring position: a state stays referable for one ring's
// worth of entries after it was last found unchanged.
constexpr int CLIENT_STATE_STORE = 2;
constexpr int GAME_TICK_MSEC = 100;

// Console output gathered for a remote operator, and where it goes.
constexpr int SV_OUTPUTBUF_LENGTH = MAX_MSGLEN - 16;
enum { RD_NONE = 0, RD_CLIENT = 1, RD_PACKET = 2 };
extern char sv_outputbuf[SV_OUTPUTBUF_LENGTH];

enum server_state_t { ss_dead = 0, ss_loading = 1, ss_game = 2, ss_cinematic = 3, ss_demo = 4 };

struct server_s {
    int            state;  // server_state_t
    qboolean       attract_loop;
    qboolean       load_game;
    unsigned       time;  // ms of game time: 100 x (frame_num + 1) after each game frame
    int            frame_num;
    char           name[MAX_QPATH];
    inlinemodel_s *models[MAX_MODELS];
    char           configstrings[MAX_CONFIGSTRINGS][MAX_CONFIGSTRING_CHARS];
    entstate_s     baselines[MAX_NETWORKABLE_EDICTS];
    msgbuf_s       multicast;
    byte           multicast_buf[MAX_MSGLEN];
    FILE          *demo_file;
};

enum client_state_t { cs_free = 0, cs_zombie = 1, cs_connected = 2, cs_spawned = 3 };

// An entity in a client frame: its stored state, and whether that state
// against itself writes nothing (what lets an unchanged entity be skipped).
struct frame_entity_s {
    int64_t index;  // of the stored state, in the order states were stored
    int     slot;   // in svs.client_entities
    short   number;
    bool    quiet;
};

struct client_frame_s {
    int            area_bytes;
    byte           area_bits[MAX_MAP_AREAS / 8];
    playerstate_s  player_state;
    int            num_entities;
    int64_t        first_entity;                      // count of entries made before it; mod num_client_entities
    int            sent_time;                         // real_time when sent
    frame_entity_s entities[MAX_NETWORKABLE_EDICTS];  // num_entities of them, by number
};

struct svclient_s {
    int            state;  // client_state_t
    char           userinfo[MAX_INFO_STRING];
    int            userinfo_applied;  // real_time the game last saw the user info
    qboolean       userinfo_pending;  // a later change waits for its turn
    int            last_frame;        // -1: send a full snapshot
    usercmd_s      last_cmd;
    int            command_msec;  // movement-time budget
    int            frame_latency[LATENCY_COUNTS];
    int            ping;
    int            message_size[RATE_MESSAGES];
    int            rate;
    edict_s       *edict;
    char           name[32];
    int            message_level;
    msgbuf_s       datagram;
    byte           datagram_buf[MAX_MSGLEN];
    client_frame_s frames[UPDATE_BACKUP];
    byte          *download;
    int            download_size;
    int            download_count;
    int            last_message;  // real_time of the last valid packet
    int            last_connect;
    netchan_s      netchan;
    int            begin_wait;
    qboolean       signon_done;   // the baselines went out for signon_count
    int            signon_count;  // the spawn count that signon belongs to
};

struct challenge_s {
    netaddr_s address;
    int       number;
    int       time;
};

struct server_static_s {
    qboolean    initialized;
    int         real_time;
    char        map_cmd[MAX_OSPATH];
    int         spawn_count;
    svclient_s *clients;
    // Every client frame counts its entries in one ring of
    // num_client_entities positions; a frame is a usable reference while its
    // entries have not been passed over. The states the entries refer to are
    // kept once for all clients in client_entities, which holds
    // CLIENT_STATE_STORE x num_client_entities of them: an entity's state is
    // stored again only when it changed.
    int         num_client_entities;
    int64_t     next_client_entities;  // only grows
    entstate_s *client_entities;
    int64_t     next_client_state;  // only grows; the slot is this mod the store's size
    // The frames of one server frame are built from one look at the
    // entities; anything that runs the game between them (a dropped client)
    // moves this on for a fresh look.
    int64_t     snapshot_epoch;
    int         last_heartbeat;
    challenge_s challenges[MAX_CHALLENGES];
    qboolean    reload_level;
};

extern server_s        sv;
extern server_static_s svs;
extern game_export_s  *ge;
extern svclient_s     *sv_client;
extern edict_s        *sv_player;
extern qboolean        LocalHostConnected;
extern qboolean        invalidGame;
extern int             bytesSentToLastClient;

extern cvar_s *sv_paused, *sv_freezeworld, *sv_showclamp, *sv_welcome_mess, *sv_jumpcinematic, *sv_cinematicfreeze,
    *sv_timeout, *sv_zombietime, *sv_enforcetime, *sv_noreload, *sv_maxclients, *sv_reconnect_limit, *sv_cooptimeout,
    *public_server, *rcon_password, *hostname, *sv_farclipdist, *sv_pers_fx_send_cut_off;

// The game's entities are records of ge->entity_size bytes.
inline edict_s *EDICT_NUM(int n)
{
    return reinterpret_cast<edict_s *>(reinterpret_cast<byte *>(ge->entities) + ge->entity_size * n);
}
inline int NUM_FOR_EDICT(const edict_s *e)
{
    return static_cast<int>((reinterpret_cast<const byte *>(e) - reinterpret_cast<const byte *>(ge->entities)) /
                            ge->entity_size);
}

// ---------------------------------------------------------------------------
// The frame and the client slots (sv_main.cpp)

void SV_DropClient(svclient_s *drop);
void SV_UserinfoChanged(svclient_s *cl);
// A client's new user info: applied now, or once USERINFO_INTERVAL_MS have
// passed since the last change reached the game (the last change wins).
void SV_UserinfoReceived(svclient_s *cl, const char *userinfo);
// Removes control characters from the "name" key: a name reaches every
// client, the console and the log.
void          SV_CleanUserinfoName(char *userinfo);
constexpr int USERINFO_INTERVAL_MS = 2000;
void          SV_FinalMessage(const char *message, qboolean reconnect);
void          SV_CheckTimeouts();
void          SV_CalcPings();
void          SV_GiveMsec();
void          SV_ReadPackets();
void          SV_RunGameFrame();
void          SV_PrepWorldFrame();

// ---------------------------------------------------------------------------
// The game module (sv_game.cpp)

extern ResourceManager_s sv_FXBufMngr;
extern ResourceManager_s EffectsBufferMngr;

void SV_InitGameProgs();
// Hands the import table to a module entry and starts the module.
void     SV_StartGameModule(GetGameAPI_t entry);
void     SV_ShutdownGameProgs();
void     PF_Unicast(edict_s *ent, qboolean reliable);
qboolean PF_inPVS(const vec3_t p1, const vec3_t p2);
qboolean PF_inPHS(const vec3_t p1, const vec3_t p2);

// ---------------------------------------------------------------------------
// World links and entity traces (sv_world.cpp)

void     SV_ClearWorld();
void     SV_LinkEdict(edict_s *ent);
void     SV_UnlinkEdict(edict_s *ent);
int      SV_AreaEdicts(const vec3_t mins, const vec3_t maxs, edict_s **list, int maxcount, int areatype);
int      SV_FindEntitiesInBounds(const vec3_t mins, const vec3_t maxs, SinglyLinkedList_s *list, int areatype);
int      SV_PointContents(const vec3_t p);
int      SV_DeterminePointContents(const vec3_t p);
void     SV_Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, edict_s *passedict,
                  int contentmask, trace_s *tr);
void     SV_TraceBoundingForm(formtrace_s *formtrace);
qboolean SV_ResizeBoundingForm(edict_s *self, formtrace_s *formtrace);
// Box queries walk every entity record of the nodes they pass, and traces
// test every entity they find through the whole box hull: slower, with the
// same results.
void     SV_UsePlainAreaSearch(bool plain);
qboolean SV_Check_Distance(const vec3_t origin, float dist);

// ---------------------------------------------------------------------------
// Services of the server's other parts, in their own files: the level start
// (sv_init.cpp), sending (sv_send.cpp), configstrings (sv_configstrings.cpp),
// effects (sv_effects.cpp), the handshake and client messages
// (sv_clients.cpp), operator commands (sv_ccmds.cpp), heartbeats and the
// query service (sv_master.cpp).

// A level string: "*" (new unit), "~" (looping demo), "first+next",
// "level@command", "level$spawnpoint"; the level a map, a ".mpg" cinematic
// or a ".vqd" demo.
void SV_Map(qboolean attractloop, const char *levelstring, qboolean loadgame);
void SetNextserver(char *levelstring);
// Prints why and answers true for a level string that could leave its quoted
// command text or name a file outside the data folders.
qboolean SV_LevelStringRefused(const char *levelstring);
// Prints which and answers true when a level, demo or cinematic that the
// string names cannot be found: checked before the running level is left.
qboolean SV_LevelStringMissing(const char *levelstring);
void     SV_InitGame();
void     SV_SpawnServer(const char *server, const char *spawnpoint, int serverstate, qboolean attractloop,
                        qboolean loadgame);
void     SV_CreateBaseline();
qboolean SV_CheckForSavegame();

// Saved-game slots under "<user folder>/save/": the work slot "current" and
// the named ones. Each answers false, with its message printed, on failure.
std::string SV_SavePath(const char *slot, const char *file);
// A slot name is one plain folder name, shorter than this.
constexpr size_t MAX_SAVE_NAME = 128;
bool             SV_BadSaveName(const char *name);
std::string      SV_LevelFileName(const char *level, const char *extension);
bool             SV_CopySaveGame(const char *from, const char *to);  // `to` is replaced whole, or kept
void             SV_RecoverSlot(const char *slot);                   // puts back a slot a killed copy had set aside
bool             QCopyFile(const char *source, const char *destination);
bool             SV_WriteServerFile(qboolean automatic);
// `automatic`: the slot was saved on entering its level, which has no level file yet.
bool SV_CheckServerFile(const char *slot, std::string *map_cmd, bool *automatic = nullptr);
bool SV_CheckLevelFile(const char *slot, const char *level);  // the level's .sv2 is whole
bool SV_ReadServerFile();
// Existing latched variables only, each once: a name in `done` is left
// alone, and the names set are added to it.
void SV_ApplySavedVariables(std::span<const uint8_t> ssv, std::set<std::string> *done = nullptr);
bool SV_WriteLevelFile();
bool SV_ReadLevelFile();

void SV_ClientPrintf(svclient_s *cl, int level, const char *fmt, ...) PRINTF_LIKE(3, 4);
void SV_ClientNamePrintf(svclient_s *cl, int sender, int level, const char *fmt, ...) PRINTF_LIKE(4, 5);
void SV_ClientChangeCDTrack(svclient_s *cl, int track, int loop);
// Game message `message_number` of the client's message table.
void SV_ClientMessagePrintf(svclient_s *cl, int level, int message_number);
void SV_BroadcastPrintf(int level, const char *fmt, ...) PRINTF_LIKE(2, 3);
void SV_BroadcastCaption(int printlevel, short stringid);
void SV_BroadcastObituary(int printlevel, short stringid, short client1, short client2);
void SV_BroadcastCommand(const char *fmt, ...) PRINTF_LIKE(1, 2);
void SV_Multicast(const vec3_t origin, int to);
void SV_StartSound(const vec3_t origin, edict_s *entity, chan_t channel, int soundindex, float volume,
                   float attenuation, float timeofs);
void SV_StartSoundEvent(byte EventId, float leveltime, const vec3_t origin, edict_s *entity, chan_t channel,
                        int soundindex, float volume, float attenuation, float timeofs);
void PF_StartSound(edict_s *entity, chan_t channel, int soundindex, float volume, float attenuation, float timeofs);
void PF_StartSoundEvent(byte EventId, float leveltime, edict_s *entity, chan_t channel, int soundindex, float volume,
                        float attenuation, float timeofs);
void SV_SendClientMessages(qboolean send_snapshots);

// Copies a model or sound name with its common folder and ending replaced by
// token bytes (kind_start CS_MODELS or CS_SOUNDS; any other kind copies).
void SV_TokeniseString(const char *name, char *out, int outsize, int kind_start);
int  SV_ModelIndex(const char *name);
int  SV_SoundIndex(const char *name);
int  SV_ImageIndex(const char *name);
void SV_ModelRemove(const char *name);
void SV_SoundRemove(const char *name);
void PF_Configstring(int index, const char *val);
void SV_SetWelcome(const char *text);
void SV_Cleanup_Level();

extern persistent_effect_s Persistant_Effects_Array[MAX_PERSISTANT_EFFECTS];
int  PF_WriteEffect(edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...);
void PF_RemoveEffects(edict_s *ent, int type);
int  PF_WriteEffectEvent(byte EventId, edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...);
void PF_RemoveEffectsEvent(byte EventId, edict_s *ent, int type);
int  PF_StorePersistantEffect(edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...);
qboolean PF_RemovePersistantEffect(int toRemove, int call_from);
void     ClearPersistantEffects();
void     SV_ClearFX();
void     SV_ClearWorldEffects();
void     SV_ClearPersistantEffectsSentTo(int entity_number);
// The handle a store gives when nothing was stored; never a slot number.
constexpr int PERSISTENT_EFFECT_NONE = -1;
// Writes the frame's effects for one client: owned world effects and
// persistent effects it lacks (within "sv_pers_fx_send_cut_off" bytes) into
// its reliable message, the visible rest into its datagram.
void                    SV_WriteClientEffects(svclient_s *client);
int                     SV_WorldEffectCount();
const effects_buffer_s *SV_WorldEffect(int index);  // the frame's effect `index`, null past the end
// Recounts the stored persistent effects after the table was restored whole.
void            SV_CountPersistantEffects();
extern qboolean just_loaded_hack;  // a saved game was just loaded: resend the frame number

// Connectionless commands and the handshake (sv_conless.cpp).
void        SV_ConnectionlessPacket();
const char *SV_StatusString();
qboolean    ValidateMap(const char *name);
void        SV_FlushRedirect(int sv_redirected, char *outputbuf);

// Signon and client messages (sv_user.cpp).
void SV_ExecuteClientMessage(svclient_s *cl);
void SV_ExecuteUserCommand(const char *s);
void SV_Nextserver();

// Snapshots (sv_ents.cpp). The frames of one server frame are built from
// one look at the entities, taken by the first of them: the game must not
// change entities between them unless svs.snapshot_epoch moves on.
void SV_BuildClientFrame(svclient_s *client);
void SV_WriteFrameToClient(svclient_s *client, msgbuf_s *msg);
void SV_WritePlayerstateToClient(const client_frame_s *from, const client_frame_s *to, msgbuf_s *msg);
// The player-state message of `to` against `from` (null: all zero).
void SV_WritePlayerstate(const playerstate_s *from, const playerstate_s *to, msgbuf_s *msg);
void SV_EmitPacketEntities(const client_frame_s *from, const client_frame_s *to, msgbuf_s *msg, unsigned client_bit);
void SV_FatPVS(const vec3_t org);
void SV_WriteFrameNumberToClient();

// Sending (sv_send.cpp).
void     SV_SendClientDatagram(svclient_s *client, qboolean send_snapshots);
qboolean SV_RateDrop(svclient_s *client);
void     SV_Multicast_SND(const vec3_t origin, int to, int flag_pos);
void     SV_InitOperatorCommands();

// Master heartbeats (sv_master.cpp).
void SV_InitMasters();
void SV_SetMaster_f();
void SV_SetGameSpyMaster_f();
void Master_Heartbeat();
void Master_Shutdown();

// The query service (sv_gamespy.cpp): text queries on the query socket, or
// on the game socket when they start with a backslash; replies leave from
// the socket the query came in on.
void SV_InitQueryService();
void SV_GameSpyPacket(int socket_kind);
void GameSpy_Heartbeat(netaddr_s to);
// The validation answer to a challenge with a six-character key: eight
// characters of text.
void GameSpy_Validation(std::string_view challenge, std::string_view key, char out[9]);
// Charges a source for one reply to a status or query request; false when
// its rate is spent (the request is then dropped).
qboolean SV_TakeQueryBudget(netaddr_s from);
// Draws on the byte budget all query replies share; false when it is spent.
qboolean SV_TakeQueryReplyBytes(int bytes);
// Prints the tally of packets dropped over budget once it is a few seconds
// old; called every frame.
void SV_ReportDroppedPackets();

// Demo playback (sv_demo.cpp).
void SV_BeginDemoserver();
void SV_DemoCompleted();
// The next block of the demo into `buf` (MAX_MSGLEN bytes); false when the
// demo ended and nothing is to be sent.
bool SV_ReadDemoBlock(byte *buf, int *length);
