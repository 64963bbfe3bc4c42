// What a client says over its channel: the signon commands, file downloads,
// user-info changes and movement commands with their time budget.
#include "server.h"
#include "qcommon/msg_ents.h"
#include "qcommon/pmove.h"

#include <cstdlib>
#include <cstring>

namespace {

// A signon block ends once the reliable message holds half of the largest.
constexpr int SIGNON_BLOCK_BYTES = MAX_MSGLEN / 2;
// Largest piece sent per request; the client asks for the next with "nextdl".
constexpr int DOWNLOAD_BLOCK = 1024;
// Lines of a message that run; later ones are read and ignored.
constexpr int STRING_COMMANDS_PER_MESSAGE = 7;
// A movement command that asks to skip a scripted scene.
constexpr int BUTTON_SKIP_SCENE = 4;
// Game messages of the cooperative waits.
constexpr int GM_WAIT_FOR_SCENE = 144;
constexpr int GM_WAIT_FOR_PLAYERS = 143;

// Takes an entity number, not a slot: entity 1 owns bit 0. Passing 0 would shift by a negative
// amount.
void ClearPersistentDemoBits(int entity_number)
{
    unsigned bit = 1u << (entity_number - 1);
    for (auto &fx : Persistant_Effects_Array)
        fx.demo_mask &= ~bit;
}

// Pointer difference, so cl must point into the svs.clients array.
int SlotOf(const svclient_s *cl) { return static_cast<int>(cl - svs.clients); }

// The client runs the text as a console command. A line starting with "cmd" makes it send the rest
// back, which is how the signon steps call one another.
void Stuff(svclient_s *cl, const char *text)
{
    SZ_SETPLACE("server/sv_user", __LINE__);
    MSG_WriteByte(&cl->netchan.message, svc_stufftext);
    MSG_WriteString(&cl->netchan.message, text);
}

// A start index the client sent, within 0..count.
int StartIndex(const char *arg, int count)
{
    // Text that is not a number gives 0, and strtol saturates on overflow, so huge values end up
    // at count. The value count itself is allowed and means there is nothing left to send.
    long v = strtol(arg, nullptr, 10);
    return v < 0 ? 0 : v > count ? count : static_cast<int>(v);
}

// ---------------------------------------------------------------------------
// Signon

void SV_New_f()
{
    Com_DPrintf("New() from %s\n", sv_client->name);
    // The signon can start only from cs_connected; a spawned client must not have its state reset
    // in mid-game.
    if (sv_client->state != cs_connected) {
        Com_Printf("New not valid -- allready spawned\n");
        return;
    }
    if (sv.state == ss_demo) {
        // The demo carries its own signon.
        SV_BeginDemoserver();
        return;
    }

    // Ties the signon to this level. SV_Begin_f refuses entry until SV_Baselines_f has set
    // signon_done for the same spawn count.
    sv_client->signon_done = false;
    sv_client->signon_count = svs.spawn_count;

    // A cinematic has no player, which is sent as -1. The entity number below is always the slot
    // plus one, because entity 0 is the world.
    int       playernum = sv.state == ss_cinematic ? -1 : SlotOf(sv_client);
    msgbuf_s *m = &sv_client->netchan.message;
    SZ_SETPLACE("server/sv_user", __LINE__);
    MSG_WriteByte(m, svc_serverdata);
    MSG_WriteLong(m, PROTOCOL_VERSION);
    MSG_WriteLong(m, svs.spawn_count);
    MSG_WriteByte(m, sv.attract_loop);
    MSG_WriteString(m, Cvar_VariableString("gamedir"));
    MSG_WriteByte(m, Cvar_VariableValue("deathmatch") ? 1 : 0);
    MSG_WriteString(m, server_side_client_string);
    MSG_WriteShort(m, playernum);
    MSG_WriteString(m, sv.configstrings[CS_NAME]);

    if (sv.state == ss_game) {
        edict_s *ent = EDICT_NUM(playernum + 1);
        ent->entstate.entity_number = static_cast<short>(playernum + 1);
        sv_client->edict = ent;
        // ReadMove replays last_cmd for lost packets, so input from an earlier level must not
        // remain in it.
        memset(&sv_client->last_cmd, 0, sizeof(sv_client->last_cmd));
        // Starts the chain: configstrings from 0, then baselines, then "precache". The spawn count
        // travels with each request so that one left over from another level can be recognised.
        Stuff(sv_client, va("cmd configstrings %i 0\n", svs.spawn_count));
    }
    // Lets the cooperative waits in SV_Begin_f announce themselves again for this signon.
    sv_client->begin_wait = 0;
}

// A configstring as one string: it may run on into the following slots but
// never past the table.
void WriteConfigstring(msgbuf_s *m, int index)
{
    const char *text = sv.configstrings[index];
    // Bytes from this slot to the end of the table, less one for the terminator. For the last slot
    // that is MAX_CONFIGSTRING_CHARS - 1.
    size_t      room = static_cast<size_t>(MAX_CONFIGSTRINGS - index) * MAX_CONFIGSTRING_CHARS - 1;
    size_t      len = strnlen(text, room);
    MSG_WriteByte(m, svc_configstring);
    MSG_WriteShort(m, index);
    // The length is bounded by strnlen, so the terminator is added separately; the result has the
    // same form as a string written by MSG_WriteString.
    SZ_Write(m, text, static_cast<int>(len));
    MSG_WriteByte(m, 0);
}

// A request for a block of the signon is answered only while connecting and
// for this level; one for an older level starts the signon again.
bool SignonRequestValid(const char *what, const char *command)
{
    if (sv_client->state != cs_connected) {
        Com_Printf("%s not valid -- allready spawned\n", what);
        return false;
    }
    // A mismatch comes from a request sent before a level change. Restarting with SV_New_f gives
    // the client the new spawn count, and the caller must write nothing more, hence false.
    if (atoi(Cmd_Argv(1)) != svs.spawn_count) {
        Com_Printf("%s from different level\n", command);
        SV_New_f();
        return false;
    }
    return true;
}

// Sends as many configstrings as fit in one block, then makes the client ask for the rest, so the
// reliable message is drained between blocks.
void SV_Configstrings_f()
{
    Com_DPrintf("Configstrings() from %s\n", sv_client->name);
    if (!SignonRequestValid("configstrings", "SV_Configstrings_f"))
        return;

    int       start = StartIndex(Cmd_Argv(2), MAX_CONFIGSTRINGS);
    msgbuf_s *m = &sv_client->netchan.message;
    SZ_SETPLACE("server/sv_user", __LINE__);
    // The size is tested before a string is added, so the last one may pass the limit; the other
    // half of the maximum size leaves room for it.
    while (m->cur_size < SIGNON_BLOCK_BYTES && start < MAX_CONFIGSTRINGS) {
        if (sv.configstrings[start][0])
            WriteConfigstring(m, start);
        start++;
    }
    // Here start is the first index not yet handled. If a block stops with start at 300, the
    // client is told to ask for "configstrings" from 300; at the end of the table it moves on to
    // baselines.
    if (start == MAX_CONFIGSTRINGS)
        Stuff(sv_client, va("cmd baselines %i 0\n", svs.spawn_count));
    else
        Stuff(sv_client, va("cmd configstrings %i %i\n", svs.spawn_count, start));
}

// Works in blocks like SV_Configstrings_f, over the entity baselines. Finishing the table is what
// completes the signon.
void SV_Baselines_f()
{
    Com_DPrintf("Baselines() from %s\n", sv_client->name);
    if (!SignonRequestValid("baselines", "SV_Baselines_f"))
        return;

    int        start = StartIndex(Cmd_Argv(2), MAX_NETWORKABLE_EDICTS);
    msgbuf_s  *m = &sv_client->netchan.message;
    // Baselines are written as differences from an all-zero state, so the client needs no earlier
    // state to decode them.
    entstate_s nullstate{};
    if (ge)
        MSG_SetJoints(ge->skeletal_joints, ge->max_joints, ge->joint_nodes, MAX_ARRAYED_JOINT_NODES);
    SZ_SETPLACE("server/sv_user", __LINE__);
    while (m->cur_size < SIGNON_BLOCK_BYTES && start < MAX_NETWORKABLE_EDICTS) {
        // A copy, because the effect buffer and entity number are changed below and the stored
        // baseline must stay as it is.
        entstate_s base = sv.baselines[start];
        // Entities with no model, looping sound or effects have nothing to show or play, so no
        // baseline is spent on them.
        if (base.modelindex || base.loop_sound || base.effect_flags) {
            // The effect block it pointed at belonged to the frame it was taken in.
            memset(&base.effect_buffer, 0, sizeof(base.effect_buffer));
            base.entity_number = static_cast<short>(start);
            if (start) {
                MSG_WriteByte(m, svc_spawnbaseline);
                MSG_WriteDeltaEntity(&nullstate, &base, m, true);
            }
        }
        start++;
    }
    if (start == MAX_NETWORKABLE_EDICTS) {
        Stuff(sv_client, va("precache %i\n", svs.spawn_count));
        // Holds only if SV_New_f ran for this same level; otherwise the client stays barred from
        // SV_Begin_f.
        if (sv_client->signon_count == svs.spawn_count)
            sv_client->signon_done = true;
    } else {
        Stuff(sv_client, va("cmd baselines %i %i\n", svs.spawn_count, start));
    }
}

// Last step of the signon. It may postpone entry by making the client send "begin" again, so this
// function can run many times for one client before it spawns.
void SV_Begin_f()
{
    Com_DPrintf("Begin() from %s\n", sv_client->name);
    int count = atoi(Cmd_Argv(1));
    // Besides the current spawn count, -1 is accepted as well; the signon check below still
    // applies to it.
    if (count != svs.spawn_count && count != -1) {
        Com_Printf("SV_Begin_f from different level sever %i, client %i\n", svs.spawn_count, count);
        SV_New_f();
        return;
    }
    // Only a client that went through this level's signon enters the game.
    if (sv_client->state != cs_connected || !sv_client->signon_done || sv_client->signon_count != svs.spawn_count) {
        Com_Printf("begin not valid -- signon not done\n");
        return;
    }

    if (Cvar_VariableValue("coop")) {
        if (sv_cinematicfreeze->value) {
            // begin_wait remembers which wait was last announced, 3 for a scene and 4 for other
            // players, so the message appears once although the client keeps asking.
            if (sv_client->begin_wait != 3) {
                sv_client->begin_wait = 3;
                if (dedicated && dedicated->value)
                    Com_Printf("Client: '%s' is waiting for cinematic currently in progress to end.\n",
                               sv_client->name);
                SV_ClientMessagePrintf(sv_client, PRINT_HIGH, GM_WAIT_FOR_SCENE);
            }
            // The wait is a poll: nothing is queued here, the client simply asks again and the
            // conditions are tested afresh.
            Stuff(sv_client, va("cmd begin %i\n", svs.spawn_count));
            return;
        }
        if (sv_cooptimeout->value) {
            if (sv_client->begin_wait != 4) {
                sv_client->begin_wait = 4;
                SV_ClientMessagePrintf(sv_client, PRINT_HIGH, GM_WAIT_FOR_PLAYERS);
            }
            int slots = static_cast<int>(sv_maxclients->value);
            int waiting = 0;
            // Counts from slot 0 and stops at the first one whose begin_wait is 3 or less, so the
            // result equals slots only when every slot has reached 4.
            while (waiting < slots && svs.clients[waiting].begin_wait > 3)
                waiting++;
            // Keeps waiting only while someone is missing and the time limit has not passed. The
            // variable is in seconds and sv.time in milliseconds: a value of 30 holds players
            // until sv.time reaches 30000.
            if (waiting < slots && sv_cooptimeout->value * 1000 > static_cast<float>(sv.time)) {
                Stuff(sv_client, va("cmd begin %i\n", svs.spawn_count));
                return;
            }
        }
    }

    // Set before ClientBegin so that prints the game sends to this client while it enters pass the
    // cs_spawned test in SV_ClientPrintf.
    sv_client->state = cs_spawned;
    if (ge)
        ge->ClientBegin(sv_player);
    Cbuf_InsertFromDefer();
}

void SV_Nextserver_f()
{
    // SV_Nextserver raises the spawn count, so when several clients ask at the end of the same
    // cinematic, only the first request counts and the later ones carry an old number.
    if (atoi(Cmd_Argv(1)) != svs.spawn_count) {
        Com_DPrintf("Nextserver() from wrong level, from %s\n", sv_client->name);
        return;
    }
    Com_DPrintf("Nextserver() from %s\n", sv_client->name);
    SV_Nextserver();
}

// Runs in the middle of message parsing, which is why SV_ExecuteClientMessage looks for cs_zombie
// after each command.
void SV_Disconnect_f() { SV_DropClient(sv_client); }

void SV_ShowServerinfo_f() { Info_Print(Cvar_Serverinfo()); }

// ---------------------------------------------------------------------------
// Downloads

void RefuseDownload()
{
    // A size of -1 in place of a block length marks a refusal; no data follows.
    SZ_SETPLACE("server/sv_user", __LINE__);
    MSG_WriteByte(&sv_client->netchan.message, svc_download);
    MSG_WriteShort(&sv_client->netchan.message, -1);
    MSG_WriteByte(&sv_client->netchan.message, 0);
}

bool StartsWith(const char *s, const char *prefix) { return !strncmp(s, prefix, strlen(prefix)); }

// A name a client may download: a relative path inside the game folders,
// none of whose steps climbs out or names a drive, in a folder the
// permission variables allow.
bool DownloadAllowed(const char *name)
{
    // The name must contain a slash, so files at the top of the game folder are refused. Two dots
    // are rejected anywhere, even inside a name such as "maps/a..b".
    if (!name[0] || strstr(name, "..") || strchr(name, '\\') || strchr(name, ':') || name[0] == '.' || name[0] == '/' ||
        !strchr(name, '/') || strstr(name, "//"))
        return false;
    if (!Cvar_VariableValue("allow_download"))
        return false;
    // These folders need their own variable as well as allow_download; a folder not listed here
    // depends on allow_download alone.
    if (StartsWith(name, "players/") && !Cvar_VariableValue("allow_download_players"))
        return false;
    if (StartsWith(name, "models/") && !Cvar_VariableValue("allow_download_models"))
        return false;
    if (StartsWith(name, "sound/") && !Cvar_VariableValue("allow_download_sounds"))
        return false;
    if (StartsWith(name, "maps/") && !Cvar_VariableValue("allow_download_maps"))
        return false;
    return true;
}

// Sends one block and advances download_count. A 2500-byte file goes out as 1024, 1024 and 452
// bytes, reported as 40, 81 and 100 percent.
void SV_NextDownload_f()
{
    if (!sv_client->download)
        return;
    int block = sv_client->download_size - sv_client->download_count;
    if (block > DOWNLOAD_BLOCK)
        block = DOWNLOAD_BLOCK;
    if (block < 0)
        block = 0;

    msgbuf_s *m = &sv_client->netchan.message;
    SZ_SETPLACE("server/sv_user", __LINE__);
    MSG_WriteByte(m, svc_download);
    MSG_WriteShort(m, block);
    int from = sv_client->download_count;
    sv_client->download_count += block;
    // Avoids dividing by zero for an empty file, which is sent as one block of length 0.
    int size = sv_client->download_size ? sv_client->download_size : 1;
    // The product is formed in 64 bits because count * 100 would overflow an int beyond about 21
    // million bytes.
    MSG_WriteByte(m, static_cast<int>(static_cast<long long>(sv_client->download_count) * 100 / size));
    SZ_Write(m, sv_client->download + from, block);

    // The buffer is released with the last block, and the null pointer makes further "nextdl"
    // requests do nothing.
    if (sv_client->download_count == sv_client->download_size) {
        FS_FreeFile(sv_client->download);
        sv_client->download = nullptr;
    }
}

// An optional second argument is the offset from which to resume. The first block is sent at once;
// the client requests the others through SV_NextDownload_f.
void SV_BeginDownload_f()
{
    const char *name = Cmd_Argv(1);
    long        offset = Cmd_Argc() > 2 ? strtol(Cmd_Argv(2), nullptr, 10) : 0;

    if (!DownloadAllowed(name)) {
        RefuseDownload();
        return;
    }

    // A client has one download at a time, so the buffer of an unfinished one is freed before its
    // pointer is replaced. A refused name leaves the running download alone.
    if (sv_client->download) {
        FS_FreeFile(sv_client->download);
        sv_client->download = nullptr;
    }

    qboolean from_pack = false;
    void    *data = nullptr;
    int      size = FS_LoadGameFile(name, &data, &from_pack);
    // Maps that come out of a pack file are refused, while loose map files may be sent. A buffer
    // that was loaded is freed on this path, since the client does not take it over.
    if (!data || size < 0 || (StartsWith(name, "maps/") && from_pack)) {
        Com_DPrintf("Couldn't download %s to %s\n", name, sv_client->name);
        if (data)
            FS_FreeFile(data);
        RefuseDownload();
        return;
    }

    // From here the client slot owns the buffer, until the last block or another download frees
    // it.
    sv_client->download = static_cast<byte *>(data);
    sv_client->download_size = size;
    // Clamped to 0..size so that block and source position stay inside the buffer. An offset equal
    // to size sends an empty block at 100 percent and ends the download.
    sv_client->download_count = offset < 0 ? 0 : offset > size ? size : static_cast<int>(offset);
    SV_NextDownload_f();
    Com_DPrintf("Downloading %s to %s\n", name, sv_client->name);
}

// ---------------------------------------------------------------------------

struct ucmd_s {
    // Handlers take no parameters: they read their arguments through Cmd_Argv and act on
    // sv_client, so both must be set before the call.
    const char *name;
    void (*func)();
};

// Searched in order for an exact match by SV_ExecuteUserCommand; a name that is not here goes to
// the game instead.
const ucmd_s ucmds[] = {
    {"new", SV_New_f},
    {"configstrings", SV_Configstrings_f},
    {"baselines", SV_Baselines_f},
    {"begin", SV_Begin_f},
    {"nextserver", SV_Nextserver_f},
    {"disconnect", SV_Disconnect_f},
    {"info", SV_ShowServerinfo_f},
    {"download", SV_BeginDownload_f},
    {"nextdl", SV_NextDownload_f},
};

// The server's rules for what a player's movement meets.
qboolean EntitySteppable(edict_s *ent) { return ent->solid == SOLID_BBOX || ent->solid == SOLID_BSP; }

// The struck_by callback is optional, so entities without one are passed over.
void EntityStruck(edict_s *ent, trace_s *trace)
{
    if (ent->struck_by)
        ent->struck_by(ent, trace);
}

void SV_ClientThink(svclient_s *cl, usercmd_s *cmd)
{
    // Charged before the checks, so a refused command uses up time too, and so does each command
    // ReadMove replays. Going negative matters only while sv_enforcetime is set.
    cl->command_msec -= cmd->msec;
    if (cl->command_msec < 0 && sv_enforcetime->value) {
        Com_DPrintf("commandMsec underflow from %s\n", cl->name);
        return;
    }

    if (sv_cinematicfreeze->value && (cmd->buttons & BUTTON_SKIP_SCENE)) {
        Cvar_Set("sv_cinematicfreeze", "1");
        Cvar_Set("sv_jumpcinematic", "2");
    }
    // While a scene runs, commands do not reach the game, including the one that asked for the
    // skip.
    if (sv_cinematicfreeze->value)
        return;

    // Both hooks are globals used by the movement code, so they are set before the game's
    // ClientThink can run it.
    pm_entity_steppable = EntitySteppable;
    pm_entity_struck = EntityStruck;
    if (ge)
        ge->ClientThink(cl->edict, cmd);
}

// Reads a checksum, the last frame the client received and three commands, the two older ones
// repeated so that lost packets can be made good. Sets dropped when the client was removed and
// done when the rest of the message should be ignored.
void ReadMove(svclient_s *cl, bool &done, bool &dropped)
{
    int checksum_index = net_message.read_pos;
    int checksum = MSG_ReadByte(&net_message);
    int lastframe = MSG_ReadLong(&net_message);

    usercmd_s nullcmd{}, oldest, oldcmd, newcmd;
    // Each command is coded as a difference from the one before it, the first from zeros, so they
    // must be read in this order.
    MSG_ReadDeltaUsercmd(&net_message, &nullcmd, &oldest);
    MSG_ReadDeltaUsercmd(&net_message, &oldest, &oldcmd);
    MSG_ReadDeltaUsercmd(&net_message, &oldcmd, &newcmd);
    if (net_message.read_pos > net_message.cur_size) {
        Com_Printf("SV_ReadClientMessage: badread\n");
        SV_DropClient(cl);
        dropped = true;
        return;
    }

    // Measured once per acknowledged frame; a repeated number would make the latency look longer.
    // The masks pick slots in ring buffers, which requires power-of-two sizes.
    if (lastframe != cl->last_frame) {
        cl->last_frame = lastframe;
        // Only frames that were sent give a latency.
        if (lastframe > 0 && lastframe <= sv.frame_num)
            cl->frame_latency[lastframe & (LATENCY_COUNTS - 1)] = svs.real_time -
                                                                  cl->frames[lastframe & UPDATE_MASK].sent_time;
    }

    // The commands had to be read first to move past them in the message. Resetting last_frame to
    // -1 means no frame counts as received by a client that is not in the game.
    if (cl->state != cs_spawned) {
        cl->last_frame = -1;
        SV_ClearPersistantEffectsSentTo(SlotOf(cl) + 1);
        return;
    }

    // Covers the bytes after the checksum byte up to the end of the commands: with the checksum at
    // 8 and read_pos at 40, that is 31 bytes from 9. The packet's sequence number enters too.
    byte expected = COM_BlockSequenceCheckByte(net_message.data + checksum_index + 1,
                                               net_message.read_pos - checksum_index - 1, cl->netchan.in_sequence);
    if (expected != checksum) {
        Com_DPrintf("Failed command checksum for %s\n", cl->name);
        done = true;
        return;
    }

    if (!sv_paused->value && !sv_freezeworld->value) {
        int net_drop = cl->netchan.dropped_count;
        // With 4 packets lost, last_cmd runs twice, then oldest, oldcmd and newcmd. From 20 losses
        // on nothing is replayed and only newcmd runs.
        if (net_drop < 20) {
            while (net_drop > 2) {
                SV_ClientThink(cl, &cl->last_cmd);
                net_drop--;
            }
            if (net_drop > 1)
                SV_ClientThink(cl, &oldest);
            if (net_drop > 0)
                SV_ClientThink(cl, &oldcmd);
        }
        SV_ClientThink(cl, &newcmd);
    }
    // Stored even while paused or frozen, so a later replay uses the latest input.
    cl->last_cmd = newcmd;
}

}  // namespace

void SV_Nextserver()
{
    if (sv.state == ss_game)
        return;
    // Makes requests that carry the previous number stale, which SV_Nextserver_f depends on.
    svs.spawn_count++;
    const char *next = Cvar_VariableString("nextserver");
    if (next[0]) {
        Cbuf_AddText("disconnect\n");
        Cbuf_AddText(next);
        Cbuf_AddText("\n");
    } else {
        Cbuf_AddText("killserver\n");
    }
    // Must come after the text was added to the command buffer, because next points at the
    // variable's own string.
    Cvar_Set("nextserver", "");
}

void SV_ExecuteUserCommand(const char *s)
{
    Cmd_TokenizeString(s, false);
    // Refreshed for each command because an earlier one in the same message, such as "new", may
    // have assigned the edict.
    sv_player = sv_client->edict;
    for (const ucmd_s &u : ucmds) {
        if (!strcmp(Cmd_Argv(0), u.name)) {
            u.func();
            return;
        }
    }
    if (sv.state == ss_game && ge)
        ge->ClientCommand(sv_player);
}

// Parses one packet from net_message until it is used up. The handlers find their client through
// sv_client and sv_player, so those are set first.
void SV_ExecuteClientMessage(svclient_s *cl)
{
    sv_client = cl;
    sv_player = cl->edict;

    bool move_seen = false;
    int  stringcmd_count = 0;
    for (;;) {
        // Reading past the end leaves read_pos beyond cur_size, so a truncated field is noticed
        // here on the next round and the client is dropped.
        if (net_message.read_pos > net_message.cur_size) {
            Com_Printf("SV_ReadClientMessage: badread\n");
            SV_DropClient(cl);
            return;
        }

        int c = MSG_ReadByte(&net_message);
        if (c == -1)
            return;

        switch (c) {
        case clc_nop:
            break;

        case clc_move: {
            if (move_seen)
                return;  // only one movement per message
            move_seen = true;
            bool done = false, dropped = false;
            ReadMove(cl, done, dropped);
            if (done || dropped)
                return;
            break;
        }

        case clc_userinfo: {
            const char *s = MSG_ReadString(&net_message);
            // This continue restarts the outer loop, not the switch, so the truncated text is
            // never used.
            if (net_message.read_pos > net_message.cur_size)
                continue;  // cut short: dropped at the top
            SV_UserinfoReceived(cl, s);
            break;
        }

        case clc_stringcmd: {
            const char *s = MSG_ReadString(&net_message);
            if (net_message.read_pos > net_message.cur_size)
                continue;
            // A cut line could be a different command: a long one is dropped.
            if (++stringcmd_count <= STRING_COMMANDS_PER_MESSAGE && strlen(s) < MAX_STRING_CHARS) {
                char line[MAX_STRING_CHARS];
                Q_strncpyz(line, s, sizeof(line));
                SV_ExecuteUserCommand(line);
            }
            // The command may have dropped the client, as "disconnect" does, and the remaining
            // bytes must not be acted on.
            if (cl->state == cs_zombie)
                return;
            break;
        }

        case clc_reset_persistent:
            if (cl->state == cs_zombie)
                return;
            ClearPersistentDemoBits(SlotOf(cl) + 1);
            break;

        default:
            // The length of an unknown command cannot be known, so nothing after it could be
            // parsed.
            Com_Printf("SV_ReadClientMessage: unknown command char\n");
            SV_DropClient(cl);
            return;
        }
    }
}
