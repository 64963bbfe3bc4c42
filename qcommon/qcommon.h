// The engine core's services, shared by the engine, the server and the client.
#pragma once

#include "q_shared.h"
#include "cmodel.h"
#include "pmove.h"

#include <cstdio>

#define ENGINE_NAME    "Nightveil"
#define VERSION_STRING "1.06a.01.0504.01"
#define CPUSTRING      "x86"
#define BUILDSTRING    "RELEASE"
#define BUILD_DATE     "Apr  7 2000"

// ---------------------------------------------------------------------------
// Error recovery: drop and disconnect errors unwind to the top of the current
// engine frame (or end start-up) as this exception.

struct abortframe_s {
    int kind;  // ERR_DROP or ERR_DISCONNECT
};

// ---------------------------------------------------------------------------
// Message buffers

struct msgbuf_s {
    qboolean allow_overflow;
    qboolean overflowed;
    byte    *data;
    int      max_size;
    int      cur_size;
    int      read_pos;
};
typedef msgbuf_s sizebuf_t;

// The writing site, named by an overflow error.
extern const char *sz_filename;
extern int         sz_line;
#define SZ_SETPLACE(file, line) (sz_filename = (file), sz_line = (line))

void  SZ_Init(msgbuf_s *buf, byte *data, int length);
void  SZ_Clear(msgbuf_s *buf);
void *SZ_GetSpace(msgbuf_s *buf, int length);
void  SZ_Write(msgbuf_s *buf, const void *data, int length);
void  SZ_Print(msgbuf_s *buf, const char *data);

// The largest packet or datagram, and so every packet buffer's size.
constexpr int MAX_MSGLEN = 2500;

// Bit arrays of the delta coders: bit n is bit (n & 7) of byte n >> 3.
byte GetB(const byte *bits, int n);
void SetB(byte *bits, int n);
void ClrB(byte *bits, int n);

// The unit normals that a direction byte indexes.
constexpr int NUMVERTEXNORMALS = 162;
extern const vec3_t bytedirs[NUMVERTEXNORMALS];

// Writers: little-endian, reals truncated toward zero, keeping the low bits.
void MSG_WriteChar(msgbuf_s *sb, int c);
void MSG_WriteByte(msgbuf_s *sb, int c);
void MSG_WriteShort(msgbuf_s *sb, int c);
void MSG_WriteLong(msgbuf_s *sb, int c);
void MSG_WriteFloat(msgbuf_s *sb, float f);
void MSG_WriteString(msgbuf_s *sb, const char *s);
void MSG_WriteCoord(msgbuf_s *sb, float f);
void MSG_WritePos(msgbuf_s *sb, const vec3_t pos);
void MSG_WriteAngle(msgbuf_s *sb, float f);
void MSG_WriteAngle16(msgbuf_s *sb, float f);
void MSG_WriteDir(msgbuf_s *sb, const vec3_t dir);
void MSG_WriteDirMag(msgbuf_s *sb, const vec3_t dir);
void MSG_WriteShortYawPitch(msgbuf_s *sb, const vec3_t dir);
void MSG_WriteYawPitch(msgbuf_s *sb, const vec3_t dir);
void MSG_WriteDeltaUsercmd(msgbuf_s *sb, const usercmd_s *from, const usercmd_s *cmd);

// Readers advance read_pos by their width even past the end, where they
// return -1 (or -1.0, or a cut text); callers test read_pos > cur_size.
void  MSG_BeginReading(msgbuf_s *sb);
int   MSG_ReadChar(msgbuf_s *sb);
int   MSG_ReadByte(msgbuf_s *sb);
int   MSG_ReadShort(msgbuf_s *sb);
int   MSG_ReadLong(msgbuf_s *sb);
float MSG_ReadFloat(msgbuf_s *sb);
// Both string readers return their own 2048-byte buffer, overwritten by the
// reader's next call.
char *MSG_ReadString(msgbuf_s *sb);
char *MSG_ReadStringLine(msgbuf_s *sb);
float MSG_ReadCoord(msgbuf_s *sb);
void  MSG_ReadPos(msgbuf_s *sb, vec3_t pos);
float MSG_ReadAngle(msgbuf_s *sb);
float MSG_ReadAngle16(msgbuf_s *sb);
void  MSG_ReadData(msgbuf_s *sb, void *buffer, int size);
void  MSG_ReadDir(msgbuf_s *sb, vec3_t dir);
void  MSG_ReadDirMag(msgbuf_s *sb, vec3_t dir);
void  MSG_ReadShortYawPitch(msgbuf_s *sb, vec3_t dir);
void  MSG_ReadYawPitch(msgbuf_s *sb, vec3_t dir);
// Returns the light level read.
int   MSG_ReadDeltaUsercmd(msgbuf_s *sb, const usercmd_s *from, usercmd_s *move);

// ---------------------------------------------------------------------------
// Command buffer and commands

enum { EXEC_NOW = 0, EXEC_INSERT = 1, EXEC_APPEND = 2 };

void     Cbuf_Init();
void     Cbuf_AddText(const char *text);
void     Cbuf_InsertText(const char *text);
void     Cbuf_ExecuteText(int exec_when, const char *text);
void     Cbuf_AddEarlyCommands(qboolean clear);
qboolean Cbuf_AddLateCommands();
void     Cbuf_Execute();
void     Cbuf_CopyToDefer();
void     Cbuf_InsertFromDefer();

typedef void (*xcommand_t)();

void        Cmd_Init();
void        Cmd_AddCommand(const char *cmd_name, xcommand_t function);
void        Cmd_RemoveCommand(const char *cmd_name);
qboolean    Cmd_Exists(const char *cmd_name);
const char *Cmd_CompleteCommand(const char *partial);
const char *Cmd_CompleteCommandNext(const char *partial, const char *last);
int         Cmd_Argc();
const char *Cmd_Argv(int arg);
const char *Cmd_Args();
void        Cmd_TokenizeString(const char *text, qboolean macroExpand);
// As Cmd_TokenizeString without macros, with words of up to word_chars - 1
// characters (the connect line's user info is longer than a command word).
void        Cmd_TokenizeLongWords(const char *text, int word_chars);
const char *Cmd_MacroExpandString(const char *text);
void        Cmd_ExecuteString(const char *text);
void        InsertScriptText(const char *text, int length);
qboolean    LoadScriptFile(const char *name);

// ---------------------------------------------------------------------------
// Console variables

extern cvar_s  *cvar_vars;
extern qboolean userinfo_modified;

cvar_s     *Cvar_Get(const char *var_name, const char *value, int flags);
cvar_s     *Cvar_Set(const char *var_name, const char *value);
cvar_s     *Cvar_ForceSet(const char *var_name, const char *value);
cvar_s     *Cvar_FullSet(const char *var_name, const char *value, int flags);
void        Cvar_SetValue(const char *var_name, float value);
float       Cvar_VariableValue(const char *var_name);
const char *Cvar_VariableString(const char *var_name);
cvar_s     *Cvar_FindVar(const char *var_name);
const char *Cvar_CompleteVariable(const char *partial);
const char *Cvar_CompleteVariableNext(const char *partial, const char *last);
void        Cvar_GetLatchedVars();
qboolean    Cvar_Command();
void        Cvar_WriteVariables(const char *path);
void        Cvar_Init();
char       *Cvar_Userinfo();
char       *Cvar_Serverinfo();
float       ClampCvar(float min, float max, float value);

// ---------------------------------------------------------------------------
// Printing, errors, quitting

extern const byte TextPalette[33][4];
constexpr int PRINT_DEFAULT_COLOUR = 7;
constexpr int PRINT_DEV_COLOUR     = 3;
constexpr int PRINT_BANNER_COLOUR  = 29;

typedef void (*rd_flush_t)(int target, char *buffer);

void Com_BeginRedirect(int target, char *buffer, int buffersize, rd_flush_t flush);
void Com_EndRedirect();
void Com_ColourPrintf(int colour, const char *fmt, ...) PRINTF_LIKE(2, 3);
void Com_Printf(const char *fmt, ...) PRINTF_LIKE(1, 2);
void Com_DPrintf(const char *fmt, ...) PRINTF_LIKE(1, 2);
[[noreturn]] void Com_Error(int code, const char *fmt, ...) PRINTF_LIKE(2, 3);
[[noreturn]] void Com_Quit();
void Com_CloseLog();

int  Com_ServerState();
void Com_SetServerState(int state);

// The palette colour the client console paints the next text with.
extern int con_text_colour;

// ---------------------------------------------------------------------------
// Zone, hunk, arguments

constexpr int TAG_ENGINE = 0;
constexpr int TAG_GAME   = 765;
constexpr int TAG_LEVEL  = 766;

extern int z_count, z_bytes;

void  Z_Init();
void *Z_TagMalloc(int size, int tag);
void *Z_Malloc(int size);
void  Z_Free(void *ptr);
void  Z_FreeTags(int tag);
void  Z_Stats_f();
char *CopyString(const char *in);
int   memsearch(const byte *start, int count, int search);

void *Hunk_Begin(int maxsize);
void *Hunk_Alloc(int size);
int   Hunk_End();
void  Hunk_Free(void *base);

constexpr int MAX_NUM_ARGVS = 50;

void        COM_InitArgv(int argc, char **argv);
int         COM_Argc();
const char *COM_Argv(int arg);
void        COM_ClearArgv(int arg);
void        COM_AddParm(const char *parm);
int         COM_CheckParm(const char *parm);

void     Com_MD4(const void *buffer, int length, uint32_t digest[4]);
unsigned Com_BlockChecksum(const void *buffer, int length);
byte     COM_BlockSequenceCheckByte(const byte *base, int length, int sequence);

// ---------------------------------------------------------------------------
// Engine start and frame

extern cvar_s *developer;
extern cvar_s *dedicated;
extern cvar_s *logfile_active;
extern cvar_s *hideconprint;
extern cvar_s *timescale;
extern cvar_s *fixedtime;
extern cvar_s *showtrace;
extern cvar_s *log_stats;
extern FILE   *log_stats_file;
extern void   *main_handle;

void Qcommon_Init(int argc, char **argv);
void Qcommon_Frame(int msec);

// ---------------------------------------------------------------------------
// File system

void        FS_InitFilesystem();
void        FS_SetGamedir(const char *dir);
const char *FS_Gamedir();
const char *FS_Userdir();
const char *FS_NextPath(const char *prevpath);
void        FS_ExecAutoexec();
int         FS_FOpenFile(const char *filename, FILE **file);
void        FS_FCloseFile(FILE *f);
void        FS_Read(void *buffer, int len, FILE *f);
int         FS_LoadFile(const char *path, void **buffer);
void        FS_FreeFile(void *buffer);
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

constexpr int MAX_FILES_IN_PACK = 6144;

// 1 when the last file FS_FOpenFile opened came from a pack.
extern qboolean file_from_pak;

// ---------------------------------------------------------------------------
// Network (sockets and channel)

enum netaddrtype_t { NA_LOOPBACK = 0, NA_BROADCAST = 1, NA_IP = 2, NA_IPX = 3, NA_BROADCAST_IPX = 4 };

// Socket kinds; a loopback packet from one of the first two reaches the other.
enum netsrc_t { NS_CLIENT = 0, NS_SERVER = 1, NS_QUERY = 2 };
constexpr int NS_COUNT = 3;

constexpr int PORT_ANY    = -1;
constexpr int PORT_CLIENT = 28901;
constexpr int PORT_SERVER = 28910;
constexpr int PORT_QUERY  = 28911;

struct netaddr_s {
    int      kind;     // netaddrtype_t
    byte     ip[4];    // network order
    byte     ipx[10];  // network number, then node
    uint16_t port;     // network order
};

void        NET_Init();
void        NET_Shutdown();
void        NET_TotalShutdown();
void        NET_Config(qboolean multiplayer);
qboolean    NET_GetPacket(int socket_kind, netaddr_s *from, msgbuf_s *message);
void        NET_SendPacket(int socket_kind, int length, const void *data, netaddr_s to);
qboolean    NET_CompareAdr(netaddr_s a, netaddr_s b);
qboolean    NET_CompareBaseAdr(netaddr_s a, netaddr_s b);
qboolean    NET_IsLocalAddress(netaddr_s adr);
const char *NET_AdrToString(netaddr_s a);
qboolean    NET_StringToAdr(const char *s, netaddr_s *a);
const char *NET_ErrorString();
// The port the kind's UDP socket is bound to, 0 when it is not open.
int         NET_SocketPort(int socket_kind);

// The channel's reliable message, gathered and in flight.
constexpr int MAX_RELIABLE = MAX_MSGLEN - 16;

struct netchan_s {
    qboolean  failed;        // the reliable message overflowed; drop the peer
    int       socket_kind;   // netsrc_t: the client end writes the port tag
    int       dropped_count; // packets lost just before the last accepted one
    int       last_received_time;
    int       last_sent_time;
    netaddr_s remote_address;
    int       qport;

    int in_sequence;
    int in_acked;
    int in_reliable_acked;  // 0 or 1
    int in_reliable_bit;    // 0 or 1

    int out_sequence;
    int out_reliable_bit;   // 0 or 1
    int last_reliable_out;

    msgbuf_s message;       // reliable data the owner is gathering
    byte     message_data[MAX_RELIABLE];

    int  reliable_length;   // 0 when nothing is in flight
    byte reliable_data[MAX_RELIABLE];
};

// The packet being handled and its sender, shared by the server and client.
extern netaddr_s net_from;
extern msgbuf_s  net_message;

void     Netchan_Init();
void     Netchan_Setup(int socket_kind, netchan_s *chan, netaddr_s adr, int qport);
qboolean Netchan_CanReliable(const netchan_s *chan);
qboolean Netchan_NeedReliable(const netchan_s *chan);
int      Netchan_Transmit(netchan_s *chan, int length, const byte *data);
qboolean Netchan_Process(netchan_s *chan, msgbuf_s *msg);
void     Netchan_OutOfBand(int socket_kind, netaddr_s adr, int length, const byte *data);
void     Netchan_OutOfBandPrint(int socket_kind, netaddr_s adr, const char *format, ...) PRINTF_LIKE(3, 4);

// ---------------------------------------------------------------------------
// System layer (platform/)

struct cpuinfo_s {
    int  maker;    // index into "Intel", "AMD", "Cyrix", "Unknown"
    int  type;     // index into the processor type names
    int  speed;    // MHz, 0 or less when unknown
    int  features; // the feature bits of the processor identification
    char model[48];
    char name[48];
};

void        Sys_Init();
int         Sys_Milliseconds();
int         Sys_CurrentMilliseconds();
void        Sleep(int msec);
char       *Sys_ConsoleInput();
void        Sys_ConsoleOutput(const char *string);
[[noreturn]] void Sys_Error(const char *error, ...) PRINTF_LIKE(1, 2);
[[noreturn]] void Sys_Quit();
void        Sys_InitSignals();
qboolean    Sys_IgnoreCD();
const char *Sys_ScanForCD();
const char *Sys_GetDeviceForCD();
void       *Sys_LoadDLL(const char *path);
int         Sys_UnloadDLL(void *handle);
void       *Sys_GetAddress(void *handle, const char *sym);
int         Sys_GetCpuInfo(cpuinfo_s *info);
void        Sys_Mkdir(const char *path);
// Wildcard folder listing, one search at a time; the attributes are ignored.
const char *Sys_FindFirst(const char *path, unsigned musthave, unsigned canthave);
const char *Sys_FindNext(unsigned musthave, unsigned canthave);
void        Sys_FindClose();
void        Sys_LoadGameDll(const char *name, void **handle);
void        Sys_UnloadGameDll(const char *name, void **handle);
char       *Sys_GetClipboardData();
void        Sys_AppActivate();
unsigned    timeGetTime();
void        TIMING_ResetCount();
int         TIMING_GetTime();

// CD audio
void CDAudio_Stop();

// ---------------------------------------------------------------------------
// Modules found by name in the program: the player-animation library and the
// effects library's identification (modules.cpp)

struct player_export_s;
extern player_export_s pxe;                           // empty until P_Load
extern char            server_side_client_string[200];  // the effects library's version text

void P_Load(const char *name);
void P_Freelib();
void GetCFXCheckSum();

// ---------------------------------------------------------------------------
// Server

void SV_Init();
void SV_Frame(int msec);
void SV_Shutdown(const char *finalmsg, qboolean reconnect);

// ---------------------------------------------------------------------------
// Sound module interface

void SND_Load();
void SND_UnLoad();

// ---------------------------------------------------------------------------
// Client, console and menus

void Key_Init();
void CL_Init();
void CL_Frame(int msec);
void CL_Drop();
void CL_Shutdown();
[[noreturn]] void CL_Disconnect_f();
void Con_Print(const char *text);
void SCR_BeginLoadingPlaque();
void SCR_EndLoadingPlaque();
void Cmd_ForwardToServer();
// Adds a value to the client's debug graph.
void SCR_DebugGraph(float value, int color);
