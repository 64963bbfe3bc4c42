// Server start-up, the server frame with its 100 ms game tick, client
// time-outs, packet reading, pings and movement time, dropping clients and
// shut-down.
#include "server.h"
#include "qcommon/player_api.h"

#include <cstdlib>
#include <cstring>

// Two clocks drive this code: svs.real_time, which SV_Frame advances by the caller's milliseconds,
// and sv.time, which SV_RunGameFrame derives from the frame number. While real_time is behind
// sv.time, SV_Frame only checks time-outs and reads packets; once it catches up, one game tick
// runs and its result is sent. The slots in svs.clients are the shared state: SV_ReadPackets
// refreshes last_message, SV_DropClient turns a slot into a zombie and SV_CheckTimeouts frees it.
// SV_Init has to run before the first frame, since the frame reads the setting pointers without
// testing them.
server_s        sv;
server_static_s svs;
svclient_s     *sv_client;
edict_s        *sv_player;
qboolean        LocalHostConnected;
int             bytesSentToLastClient;

// Null until SV_Init has run. Code that may run earlier has to test them, as SV_Shutdown does with
// sv_maxclients.
cvar_s *sv_paused, *sv_freezeworld, *sv_showclamp, *sv_welcome_mess, *sv_jumpcinematic, *sv_cinematicfreeze,
    *sv_timeout, *sv_zombietime, *sv_enforcetime, *sv_noreload, *sv_maxclients, *sv_reconnect_limit, *sv_cooptimeout,
    *public_server, *rcon_password, *hostname, *sv_farclipdist, *sv_pers_fx_send_cut_off;

// Storage behind net_message. Each packet read and the final message reuse it, so its contents
// last only until the next of these.
static byte net_message_buffer[MAX_MSGLEN];

// Packets read from the game socket in one frame, at most.
constexpr int MAX_PACKETS_PER_FRAME = 1024;

// Obituary numbers of the server's own drops.
constexpr short GM_TIMEOUT = 141;

// A scene being skipped runs to its end within one server frame; a scene
// that never clears the skip must not hold the server for ever.
constexpr int MAX_SKIPPED_SCENE_FRAMES = 3000;

// Nothing here sets svs.initialized, so SV_Frame keeps returning at once until a game has been
// started.
void SV_Init()
{
    SV_InitOperatorCommands();
    SV_InitMasters();
    SV_InitQueryService();

    rcon_password = Cvar_Get("rcon_password", "", 0);
    Cvar_Get("skill", "1", 0);
    // The latch flag also decides what a saved game carries: SV_WriteServerFile stores the latched
    // variables, and SV_ApplySavedVariables accepts no others.
    Cvar_Get("deathmatch", "0", CVAR_LATCH);
    Cvar_Get("coop", "0", CVAR_LATCH);
    Cvar_Get("dmflags", "32768", CVAR_SERVERINFO);
    Cvar_Get("advancedstaff", "1", CVAR_ARCHIVE | CVAR_SERVERINFO);
    Cvar_Get("fraglimit", "0", CVAR_SERVERINFO);
    Cvar_Get("timelimit", "0", CVAR_SERVERINFO);
    Cvar_Get("cheats", "0", CVAR_SERVERINFO | CVAR_LATCH);
    Cvar_Get("protocol", "51", CVAR_SERVERINFO | CVAR_NOSET);
    Cvar_Get("flood_msgs", "4", 0);
    Cvar_Get("flood_persecond", "4", 0);
    Cvar_Get("flood_waitdelay", "10", 0);
    Cvar_Get("flood_killdelay", "10", 0);
    Cvar_Get("sv_maplist", "", 0);
    Cvar_Get("blood_level", "0", 0);
    // NumClientSlots takes this value as the length of svs.clients, so it must match the number of
    // slots allocated for as long as they exist.
    sv_maxclients = Cvar_Get("maxclients", "1", CVAR_SERVERINFO | CVAR_LATCH);
    hostname = Cvar_Get("hostname", "Nightveil Server", CVAR_ARCHIVE | CVAR_SERVERINFO);
    sv_timeout = Cvar_Get("timeout", "250", 0);
    sv_zombietime = Cvar_Get("zombietime", "2", 0);
    sv_showclamp = Cvar_Get("showclamp", "0", 0);
    sv_welcome_mess = Cvar_Get("welcome_mess", "Welcome to Nightveil", 0);
    sv_paused = Cvar_Get("paused", "0", 0);
    sv_freezeworld = Cvar_Get("freezeworldset", "0", 0);
    sv_enforcetime = Cvar_Get("sv_enforcetime", "0", 0);
    sv_noreload = Cvar_Get("sv_noreload", "0", 0);
    sv_farclipdist = Cvar_Get("r_farclipdist", "4096.0", 0);
    sv_pers_fx_send_cut_off = Cvar_Get("sv_pers_fx_send_cut_off", "300", 0);
    Cvar_Get("sv_noclientfx", "0", 0);
    sv_cinematicfreeze = Cvar_Get("sv_cinematicfreeze", "0", 0);
    sv_jumpcinematic = Cvar_Get("sv_jumpcinematic", "0", CVAR_ARCHIVE);
    sv_cooptimeout = Cvar_Get("sv_cooptimeout", "0", 0);
    Cvar_Get("sv_loopcoop", "0", 0);
    public_server = Cvar_Get("public", "0", 0);
    sv_reconnect_limit = Cvar_Get("sv_reconnect_limit", "3", CVAR_ARCHIVE);

    GetCFXCheckSum();

    SZ_Init(&net_message, net_message_buffer, sizeof(net_message_buffer));
}

// ---------------------------------------------------------------------------
// Client slots

static int NumClientSlots() { return svs.clients ? static_cast<int>(sv_maxclients->value) : 0; }

// The slot is not free afterwards: it stays a zombie until SV_CheckTimeouts releases it. A second
// call on a zombie does not reach the game again, because was_spawned is then false.
void SV_DropClient(svclient_s *drop)
{
    SZ_SETPLACE("server/sv_main", __LINE__);
    MSG_WriteByte(&drop->netchan.message, svc_disconnect);

    // A zombie already, so that what the game says of the leaving player
    // goes to the others and nothing follows the disconnect.
    const bool was_spawned = drop->state == cs_spawned;
    drop->state = cs_zombie;
    // A client that was connected but not yet spawned is dropped without telling the game.
    if (was_spawned && ge) {
        ge->ClientDisconnect(drop->edict);
        svs.snapshot_epoch++;  // the game changed entities while the server may be sending
    }

    if (drop->download) {
        FS_FreeFile(drop->download);
        // Cleared so that a later drop of the same slot does not free the file twice.
        drop->download = nullptr;
    }

    drop->name[0] = 0;
}

// The game is told first; the name, rate and message level are then read from cl->userinfo as it
// stands after that call.
void SV_UserinfoChanged(svclient_s *cl)
{
    if (ge)
        ge->ClientUserinfoChanged(cl->edict, cl->userinfo);

    Q_strncpyz(cl->name, Info_ValueForKey(cl->userinfo, "name"), sizeof(cl->name));

    // A missing rate gives 5000, while a given one is held to 100..15000: "20000" becomes 15000,
    // and "abc" reads as 0 and becomes 100.
    const char *val = Info_ValueForKey(cl->userinfo, "rate");
    if (*val)
        cl->rate = ClampI(atoi(val), 100, 15000);
    else
        cl->rate = 5000;

    // Unlike the rate, a missing value keeps the level set before.
    val = Info_ValueForKey(cl->userinfo, "msg");
    if (*val)
        cl->message_level = atoi(val);
}

// Works in place and can only shorten the text. Control characters and 127 are taken out of the
// value of every "name" key, duplicates included; other values stay as they are. A name of 'A',
// byte 1, 'B' becomes "AB", and the pairs after it move down by one.
void SV_CleanUserinfoName(char *userinfo)
{
    // Pairs of key and value, each led by a backslash (the first one may
    // be left out, as the info reader allows).
    char *s = userinfo;
    if (*s == '\\')
        s++;
    for (;;) {
        char *key = s;
        char *value = strchr(key, '\\');
        if (!value)
            return;
        value++;
        // value points just past the backslash, so value - key - 1 is the key's length: 5 - 1 = 4
        // for "name\Bob". The length test keeps a key such as "name2" from matching on its first
        // four letters.
        bool  is_name = value - key - 1 == 4 && !strncmp(key, "name", 4);
        char *end = value;
        char *out = value;
        for (; *end && *end != '\\'; end++) {
            // Where plain char is signed, bytes from 128 up would be negative and fail the test
            // against the space; unsigned, they are kept.
            unsigned char c = static_cast<unsigned char>(*end);
            if (!is_name || (c >= ' ' && c != 127))
                *out++ = *end;
        }
        // The ranges overlap, hence memmove, and the + 1 takes the terminator along. Afterwards
        // out stands on the next backslash or on the end of the text.
        if (out != end)
            memmove(out, end, strlen(end) + 1);
        if (*out != '\\')
            return;
        s = out + 1;
    }
}

// The text is stored at once, but the game hears of it at most once per USERINFO_INTERVAL_MS. Of
// several changes within one interval, only the last reaches it, since each overwrites the one
// before.
void SV_UserinfoReceived(svclient_s *cl, const char *userinfo)
{
    Q_strncpyz(cl->userinfo, userinfo, sizeof(cl->userinfo));
    SV_CleanUserinfoName(cl->userinfo);
    // After a level change real_time starts again from 0.
    if (cl->userinfo_applied > svs.real_time)
        cl->userinfo_applied = svs.real_time;
    if (svs.real_time - cl->userinfo_applied < USERINFO_INTERVAL_MS) {
        cl->userinfo_pending = true;
        return;
    }
    cl->userinfo_pending = false;
    cl->userinfo_applied = svs.real_time;
    SV_UserinfoChanged(cl);
}

// Changes held back by the interval reach the game once it has passed.
static void SV_ApplyPendingUserinfo()
{
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        // A change still pending when the client was dropped is not passed on, as the game has
        // already let that player go.
        if (!cl->userinfo_pending || cl->state < cs_connected)
            continue;
        if (cl->userinfo_applied > svs.real_time)
            cl->userinfo_applied = svs.real_time;
        if (svs.real_time - cl->userinfo_applied < USERINFO_INTERVAL_MS)
            continue;
        cl->userinfo_pending = false;
        cl->userinfo_applied = svs.real_time;
        SV_UserinfoChanged(cl);
    }
}

// Sends directly through each channel instead of queueing, because SV_Shutdown frees the slots
// soon after. Zombies are left out, and a null message is sent as empty text.
void SV_FinalMessage(const char *message, qboolean reconnect)
{
    // The text may come from any error; keep the packet within its buffer.
    char text[1024];
    Q_strncpyz(text, message ? message : "", sizeof(text));

    // Overwrites the shared net_message, so a packet still being parsed is lost after this call.
    SZ_Clear(&net_message);
    SZ_SETPLACE("server/sv_main", __LINE__);
    MSG_WriteByte(&net_message, svc_print);
    MSG_WriteByte(&net_message, PRINT_HIGH);
    MSG_WriteString(&net_message, text);
    MSG_WriteByte(&net_message, reconnect ? svc_reconnect : svc_disconnect);

    // Twice: unreliable, and losing this one leaves the client waiting.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < NumClientSlots(); i++) {
            svclient_s *cl = &svs.clients[i];
            if (cl->state >= cs_connected)
                Netchan_Transmit(&cl->netchan, net_message.cur_size, net_message.data);
        }
    }
}

void SV_CheckTimeouts()
{
    // Both limits are times in the past. With a timeout of 250 and real_time at 300000, droppoint
    // is 50000, and a client last heard at 49999 is dropped. Early in a run the limit is negative,
    // so nobody can time out yet.
    int droppoint = static_cast<int>(svs.real_time - 1000 * sv_timeout->value);
    int zombiepoint = static_cast<int>(svs.real_time - 1000 * sv_zombietime->value);

    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        // After a level change real_time starts again from 0.
        if (cl->last_message > svs.real_time)
            cl->last_message = svs.real_time;

        // SV_ReadPackets does not refresh last_message for a zombie, so the wait counts from the
        // last message accepted before the drop.
        if (cl->state == cs_zombie && cl->last_message < zombiepoint) {
            cl->state = cs_free;
            SV_ClearPersistantEffectsSentTo(i + 1);
            continue;
        }
        if ((cl->state == cs_connected || cl->state == cs_spawned) && cl->last_message < droppoint) {
            SV_BroadcastObituary(PRINT_HIGH, GM_TIMEOUT, static_cast<short>(i + 1), 0);
            SV_DropClient(cl);
            // Replaces the zombie state SV_DropClient has just set, so a timed-out client's slot
            // is free in this same pass.
            cl->state = cs_free;
            SV_ClearPersistantEffectsSentTo(i + 1);
        }
    }
}

// Averages only the positive samples, in whole milliseconds: 50, 0 and 70 give 120 / 2 = 60. A
// client with no positive sample gets 0.
void SV_CalcPings()
{
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state != cs_spawned)
            continue;
        int total = 0, count = 0;
        for (int j = 0; j < LATENCY_COUNTS; j++) {
            if (cl->frame_latency[j] > 0) {
                count++;
                total += cl->frame_latency[j];
            }
        }
        cl->ping = count ? total / count : 0;
        if (cl->edict && cl->edict->client)
            cl->edict->client->ping = cl->ping;
    }
}

void SV_GiveMsec()
{
    // True on 15 ticks of 16, so the allowance is renewed every 1.6 seconds. It is set, not added:
    // 1800 ms leaves 200 ms of slack, and unused time does not pile up.
    if (sv.frame_num & 15)
        return;
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state != cs_free)
            cl->command_msec = 1800;
    }
}

// Sorts each packet by its start: four 0xff bytes mean a connectionless one, an address and port
// tag known to a slot mean a client's, and a leading backslash on what remains means a query.
void SV_ReadPackets()
{
    // A flood must not keep the frame from running the game and sending: the
    // rest waits for the next frame.
    for (int packets = 0; packets < MAX_PACKETS_PER_FRAME && NET_GetPacket(NS_SERVER, &net_from, &net_message);
         packets++) {
        if (net_message.cur_size >= 4 && *reinterpret_cast<const uint32_t *>(net_message.data) == 0xffffffffu) {
            SV_ConnectionlessPacket();
            continue;
        }
        bool from_client = false;
        // A shorter packet cannot belong to a slot but still reaches the query test below, such as
        // the six bytes of "\info\".
        if (net_message.cur_size >= 10) {  // sequence, acknowledgement and port tag
            MSG_BeginReading(&net_message);
            MSG_ReadLong(&net_message);
            MSG_ReadLong(&net_message);
            // The short is read as signed, so a tag of 40000 arrives as -25536; the mask restores
            // it for the comparison with netchan.qport.
            int qport = MSG_ReadShort(&net_message) & 0xffff;
            for (int i = 0; i < NumClientSlots(); i++) {
                svclient_s *cl = &svs.clients[i];
                if (cl->state == cs_free)
                    continue;
                // The port is left out of this comparison. The tag tells apart clients that share
                // an address, and a client whose port was translated anew is still found.
                if (!NET_CompareBaseAdr(net_from, cl->netchan.remote_address))
                    continue;
                if (cl->netchan.qport != qport)
                    continue;
                from_client = true;
                if (cl->netchan.remote_address.port != net_from.port) {
                    Com_Printf("SV_ReadPackets: fixing up a translated port\n");
                    cl->netchan.remote_address.port = net_from.port;
                }
                // A zombie's packets still go through the channel, but are not executed and do not
                // keep the slot alive.
                if (Netchan_Process(&cl->netchan, &net_message) && cl->state != cs_zombie) {
                    cl->last_message = svs.real_time;
                    SV_ExecuteClientMessage(cl);
                }
                // The first matching slot owns the packet even if its channel refused it, so a
                // refused packet is not taken for a query.
                break;
            }
        }
        // Query tools may ask the game port too. A client's sequence can
        // start with the same byte, so only packets no client owns are queries.
        if (!from_client && net_message.cur_size >= 1 && net_message.data[0] == '\\')
            SV_GameSpyPacket(NS_SERVER);
    }

    // This socket has its own count, so a flood on the game socket does not use up its share.
    for (int packets = 0; packets < MAX_PACKETS_PER_FRAME && NET_GetPacket(NS_QUERY, &net_from, &net_message);
         packets++)
        SV_GameSpyPacket(NS_QUERY);
    SV_ReportDroppedPackets();
}

// ---------------------------------------------------------------------------
// The frame

void SV_RunGameFrame()
{
    // sv.time is the end of the tick about to run: with frame_num at 0 it becomes 100, and
    // frame_num then becomes 1.
    sv.time = GAME_TICK_MSEC * (sv.frame_num + 1);
    sv.frame_num++;

    // A paused single-player game keeps its clock but not its world.
    if ((sv_paused->value || sv_freezeworld->value) && sv_maxclients->value <= 1)
        return;
    if (!ge)
        return;

    ge->RunFrame();
    // The extra frames advance neither sv.time nor frame_num, so a skipped scene costs a single
    // tick on the server's clock.
    for (int skipped = 0; sv_jumpcinematic->value && sv_cinematicfreeze->value; skipped++) {
        if (skipped >= MAX_SKIPPED_SCENE_FRAMES) {
            Com_Printf("Skipped scene did not end after %i frames; stopping the skip\n", skipped);
            // Without this the next tick would start the same skip again.
            Cvar_Set("sv_jumpcinematic", "0");
            break;
        }
        ge->RunFrame();
    }

    // A late server drops its backlog instead of running several ticks in a row. If real_time is
    // 1250 when the tick brings sv.time to 1100, real_time is set back to 1100.
    if (sv.time < static_cast<unsigned>(svs.real_time)) {
        if (sv_showclamp->value)
            Com_Printf("sv highclamp\n");
        svs.real_time = static_cast<int>(sv.time);
    }
}

// Must follow SV_SendClientMessages, since the buffers hold the effects of the tick just sent.
// Afterwards every entity starts the next tick without one.
void SV_PrepWorldFrame()
{
    if (!ge || !ge->entities)
        return;
    for (int i = 0; i < ge->entity_count; i++) {
        effects_buffer_s *fx = &EDICT_NUM(i)->entstate.effect_buffer;
        if (fx->data) {
            ResMngr_DeallocateResource(&sv_FXBufMngr, fx->data, ENTITY_FX_BUF_BLOCK_SIZE);
            // Clears the pointer as well, so the next pass does not release the same block again.
            memset(fx, 0, sizeof(*fx));
        }
    }
}

// Tells the caller how long it may wait before SV_Frame has work: at least 1 ms, or no limit in
// practice when no server is running.
int SV_MsecUntilDue(qboolean *reads_sockets)
{
    *reads_sockets = svs.initialized;
    if (!svs.initialized)
        return 0x7fffffff;
    if (NET_LoopbackWaiting(NS_SERVER))
        return 1;
    // The unsigned difference is turned into a signed one, so an overdue tick comes out negative:
    // sv.time 1100 and real_time 1150 give -50, which is returned as 1.
    int ahead = static_cast<int>(sv.time - static_cast<unsigned>(svs.real_time));
    return ahead > 1 ? ahead : 1;
}

void SV_Frame(int msec)
{
    if (!svs.initialized)
        return;

    svs.real_time += msec;
    (void)rand();  // keeps the random sequence moving between frames

    SV_CheckTimeouts();
    SV_ReadPackets();

    if (static_cast<unsigned>(svs.real_time) < sv.time) {
        if (sv.time - static_cast<unsigned>(svs.real_time) > GAME_TICK_MSEC) {
            if (sv_showclamp->value)
                Com_Printf("sv lowclamp\n");
            // Limits the wait for the next tick to one tick length: with sv.time at 1100 and
            // real_time at 500, real_time jumps to 1000.
            svs.real_time = static_cast<int>(sv.time) - GAME_TICK_MSEC;
        }
        return;
    }

    if (sv_welcome_mess->modified) {
        SV_SetWelcome(sv_welcome_mess->string);
        sv_welcome_mess->modified = false;
    }

    // From here the order matters: userinfo, pings and movement time are in place before the game
    // runs, the messages carry that tick's result, and the effect buffers go last.
    SV_ApplyPendingUserinfo();
    SV_CalcPings();
    SV_GiveMsec();
    SV_RunGameFrame();
    SV_SendClientMessages(true);
    Master_Heartbeat();
    SV_PrepWorldFrame();
}

// ---------------------------------------------------------------------------
// Shut-down

void SV_Shutdown(const char *finalmsg, qboolean reconnect)
{
    // Comes first because it needs the slots and their channels, which are freed below.
    if (svs.clients)
        SV_FinalMessage(finalmsg, reconnect);

    Master_Shutdown();
    SV_ShutdownGameProgs();

    // Has to be closed before the memset wipes the only handle to it.
    if (sv.demo_file)
        fclose(sv.demo_file);
    memset(&sv, 0, sizeof(sv));
    Com_SetServerState(sv.state);
    if (sv_maxclients)  // the variables exist once the server has started
        Cvar_Set("server_machine", "0");

    if (svs.clients)
        Z_Free(svs.clients);
    if (svs.client_entities)
        Z_Free(svs.client_entities);
    // Also clears svs.initialized and the slot pointer, so SV_Frame returns at once and
    // NumClientSlots gives 0 until the next start.
    memset(&svs, 0, sizeof(svs));
}
