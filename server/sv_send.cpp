// Writing to clients: prints, broadcasts, multicast by what a client can see
// or hear, sounds, and the end-of-frame sending within each client's rate.
#include "server.h"

#include <cstring>

// Obituary of a client whose reliable message overflowed.
constexpr short GM_RELIABLE_OVERFLOW = 142;

// Each byte goes into a reliable message or whatever buffer the caller passes; the order opcode,
// level, zero-terminated text is the message layout, so it must not change on one side alone.
static void WriteText(msgbuf_s *buf, int opcode, int level, const char *text)
{
    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(buf, opcode);
    MSG_WriteByte(buf, level);
    MSG_WriteString(buf, text);
}

// The text is cut to 1023 characters by vsnprintf. Nothing is written when the level is below the
// client's own message_level or the client has not spawned yet.
void SV_ClientPrintf(svclient_s *cl, int level, const char *fmt, ...)
{
    if (level < cl->message_level || cl->state != cs_spawned)
        return;
    char    text[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    WriteText(&cl->netchan.message, svc_print, level, text);
}

void SV_ClientNamePrintf(svclient_s *cl, int sender, int level, const char *fmt, ...)
{
    if (cl->state != cs_spawned)
        return;
    char    text[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(&cl->netchan.message, svc_nameprint);
    MSG_WriteByte(&cl->netchan.message, sender);
    MSG_WriteByte(&cl->netchan.message, level);
    MSG_WriteString(&cl->netchan.message, text);
}

// Sends the number of a game message instead of its text. There is no cs_spawned test here, and
// SV_Begin_f relies on that: it calls this for clients that are still cs_connected.
void SV_ClientMessagePrintf(svclient_s *cl, int level, int message_number)
{
    if (level < cl->message_level)
        return;
    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(&cl->netchan.message, svc_gamemsg_print);
    // The low 13 bits hold the message number and the bits above them the level. Level 2 with
    // message 143 gives 143 | 16384 = 16527. A number above 8191 loses its high bits.
    MSG_WriteShort(&cl->netchan.message, (message_number & 0x1fff) | (level << 13));
}

void SV_ClientChangeCDTrack(svclient_s *cl, int track, int loop)
{
    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(&cl->netchan.message, svc_changeCDtrack);
    MSG_WriteByte(&cl->netchan.message, track);
    MSG_WriteByte(&cl->netchan.message, loop);
}

// Loop bound for the client table. It is zero while the table is not allocated, so the broadcast
// and multicast loops then do nothing instead of dereferencing null.
static int NumClientSlots() { return svs.clients ? static_cast<int>(sv_maxclients->value) : 0; }

void SV_BroadcastPrintf(int level, const char *fmt, ...)
{
    char    text[2048];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);

    // The finished text is passed through "%s" so that percent signs in it are not read as format
    // directives a second time.
    if (dedicated && dedicated->value)
        Com_Printf("%s", text);
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state == cs_spawned && level >= cl->message_level)
            WriteText(&cl->netchan.message, svc_print, level, text);
    }
}

void SV_BroadcastCaption(int printlevel, short stringid)
{
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state != cs_spawned || printlevel < cl->message_level)
            continue;
        SZ_SETPLACE("server/sv_send", __LINE__);
        MSG_WriteByte(&cl->netchan.message, svc_captionprint);
        MSG_WriteShort(&cl->netchan.message, stringid);
    }
}

// Entity numbers of players start at 1, so entity 1 is slot 0. Any number outside the player
// range, such as the 0 that SV_SendClientMessages passes as second party, yields a fixed string
// instead of an index outside the table.
static const char *ClientName(int entity_number)
{
    if (entity_number < 1 || entity_number > NumClientSlots())
        return "no one";
    return svs.clients[entity_number - 1].name;
}

void SV_BroadcastObituary(int printlevel, short stringid, short client1, short client2)
{
    if (dedicated && dedicated->value)
        Com_Printf("Client Obituary #%d: %s and %s\n", stringid & 0x1fff, ClientName(client1), ClientName(client2));
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state != cs_spawned || printlevel < cl->message_level)
            continue;
        SZ_SETPLACE("server/sv_send", __LINE__);
        MSG_WriteByte(&cl->netchan.message, svc_obituary);
        MSG_WriteShort(&cl->netchan.message, (stringid & 0x1fff) | (printlevel << 13));
        MSG_WriteByte(&cl->netchan.message, client1);
        MSG_WriteByte(&cl->netchan.message, client2);
    }
}

// Builds the command in sv.multicast and lets SV_Multicast deliver and clear it. The reliable kind
// also reaches clients that are connected but not spawned. When sv.state is zero nothing is sent.
void SV_BroadcastCommand(const char *fmt, ...)
{
    if (!sv.state)
        return;
    char    text[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(&sv.multicast, svc_stufftext);
    MSG_WriteString(&sv.multicast, text);
    SV_Multicast(nullptr, MULTICAST_ALL_R);
}

namespace {

// The clients a multicast kind reaches, with the set they were chosen by.
struct multicast_target_s {
    // Selects netchan.message over the datagram as destination, and admits clients that have not
    // spawned yet.
    bool        reliable;
    int         kind;  // MULTICAST_ALL, MULTICAST_PHS or MULTICAST_PVS
    // One bit per cluster. Null means no visibility test, so position does not matter.
    const byte *mask;
    // Meaningful only when mask is set.
    int         area;
};

// Subtracting MULTICAST_ALL_R turns a reliable kind into its unreliable twin. That holds only
// while MULTICAST_ALL is 0 and both groups are declared in the same order. A PHS or PVS kind with
// a null origin leaves the mask null and so reaches the same clients as MULTICAST_ALL.
multicast_target_s MulticastTarget(const vec3_t origin, int to)
{
    if (to < MULTICAST_ALL || to > MULTICAST_PVS_R)
        Com_Error(ERR_FATAL, "SV_Multicast: bad to:%i", to);

    // Static because the returned mask points into it after this function ends. A second call
    // overwrites it, so a target must be used up before the next one is made.
    static byte        set[MAX_MAP_LEAFS / 8];
    multicast_target_s t{to >= MULTICAST_ALL_R, to >= MULTICAST_ALL_R ? to - MULTICAST_ALL_R : to, nullptr, 0};
    if (t.kind != MULTICAST_ALL && origin) {
        int leaf = CM_PointLeafnum(origin);
        t.area = CM_LeafArea(leaf);
        int         cluster = CM_LeafCluster(leaf);
        // A row has one bit per cluster, rounded up to whole bytes for the copy below: 20 clusters
        // take (20 + 7) >> 3 = 3 bytes.
        const byte *row = t.kind == MULTICAST_PHS ? CM_ClusterPHS(cluster) : CM_ClusterPVS(cluster);
        // the row is shared with every other visibility query
        memcpy(set, row, (CM_NumClusters() + 7) >> 3);
        t.mask = set;
    }
    return t;
}

// Decides by connection state first, then by place. Free and zombie slots are refused for both
// channels, while clients still signing on are admitted only for reliable messages.
bool Reaches(const multicast_target_s &t, const svclient_s *cl)
{
    if (cl->state == cs_free || cl->state == cs_zombie)
        return false;
    if (cl->state != cs_spawned && !t.reliable)
        return false;
    if (t.mask) {
        int leaf = CM_PointLeafnum(cl->edict->entstate.origin);
        int cluster = CM_LeafCluster(leaf);
        // The cluster sets are fixed for the map, whereas area connections change as portals open
        // and close, so a closed door can still block a client whose cluster bit is set.
        if (!CM_AreasConnected(t.area, CM_LeafArea(leaf)))
            return false;
        // A negative cluster must be caught before it is used as an index. For cluster 13 the test
        // looks at byte 1, bit 5.
        if (cluster < 0 || !(t.mask[cluster >> 3] & (1 << (cluster & 7))))
            return false;
    }
    return true;
}

// The length is a parameter rather than sv.multicast.cur_size so that SV_Multicast_SND can leave
// off the tail of the message for some clients.
void Deliver(const multicast_target_s &t, svclient_s *cl, int length)
{
    msgbuf_s *dest = t.reliable ? &cl->netchan.message : &cl->datagram;
    SZ_SETPLACE("server/sv_send", __LINE__);
    SZ_Write(dest, sv.multicast.data, length);
}

}  // namespace

// Callers first fill sv.multicast and then call this once; the buffer is emptied at the end, so
// the next message starts clean even if no client was reached.
void SV_Multicast(const vec3_t origin, int to)
{
    multicast_target_s t = MulticastTarget(origin, to);
    for (int i = 0; i < NumClientSlots(); i++)
        if (Reaches(t, &svs.clients[i]))
            Deliver(t, &svs.clients[i], sv.multicast.cur_size);
    SZ_Clear(&sv.multicast);
}

// A sound message: a client that can see where it plays gets it without the
// position and places it on the entity.
void SV_Multicast_SND(const vec3_t origin, int to, int flag_pos)
{
    // Size of the position that SV_StartSoundEvent writes with MSG_WritePos. Cutting it by length
    // works only because it is the last field of the message.
    constexpr int      POS_BYTES = 6;
    multicast_target_s t = MulticastTarget(origin, to);
    // A reference into the message itself: setting a bit here changes the flags byte in the copies
    // delivered afterwards.
    byte              &flags = sv.multicast.data[flag_pos];
    if (t.kind == MULTICAST_ALL)
        flags |= SND_POS;

    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (!Reaches(t, cl))
            continue;
        int length = sv.multicast.cur_size;
        // A PVS target has already been tested for sight by Reaches, but a PHS target only proves
        // hearing, so it needs PF_inPVS as well. If the first client sees the spot it gets 6 bytes
        // less; once a later one only hears it, the flag is set and that client and those after it
        // get the full length.
        if (t.mask && !(flags & SND_POS)) {
            if (t.kind == MULTICAST_PVS || PF_inPVS(origin, cl->edict->entstate.origin)) {
                length -= POS_BYTES;
            } else {
                flags |= SND_POS;  // from now on everyone gets the position
            }
        }
        Deliver(t, cl, length);
    }
    SZ_Clear(&sv.multicast);
}

// Sends the pending contents of sv.multicast to one player, whose slot is the entity number minus
// one, through the reliable message or the datagram.
void PF_Unicast(edict_s *ent, qboolean reliable)
{
    if (!ent || !svs.clients)
        return;
    int n = NUM_FOR_EDICT(ent);
    if (n < 1 || n > NumClientSlots())
        return;
    svclient_s *cl = &svs.clients[n - 1];
    // A slot without a connection has no buffers to write into.
    if (cl->state < cs_connected) {
        SZ_Clear(&sv.multicast);
        return;
    }
    msgbuf_s *dest = reliable ? &cl->netchan.message : &cl->datagram;
    SZ_SETPLACE("server/sv_send", __LINE__);
    SZ_Write(dest, sv.multicast.data, sv.multicast.cur_size);
    SZ_Clear(&sv.multicast);
}

void SV_StartSoundEvent(byte EventId, float leveltime, const vec3_t origin, edict_s *entity, chan_t channel,
                        int soundindex, float volume, float attenuation, float timeofs)
{
    // These ranges match the one-byte encodings further down: volume is scaled by 255, and an
    // offset of 0.255 seconds becomes 255 milliseconds, the largest value a byte can hold.
    if (volume < 0 || volume > 1.0f)
        Com_Error(ERR_FATAL, "SV_StartSound: volume = %f", volume);
    if (attenuation < 0 || attenuation > 4)
        Com_Error(ERR_FATAL, "SV_StartSound: attenuation = %f", attenuation);
    if (timeofs < 0 || timeofs > 0.255f)
        Com_Error(ERR_FATAL, "SV_StartSound: timeofs = %f", timeofs);

    if (!entity)
        Com_Error(ERR_DROP, "SV_StartSound: no entity");
    int  ent = NUM_FOR_EDICT(entity);
    // Sounds are limited to the hearing set unless CHAN_NO_PHS_ADD or a zero attenuation says
    // otherwise.
    bool use_phs = true;
    if (channel & CHAN_NO_PHS_ADD) {
        use_phs = false;
        channel = static_cast<chan_t>(channel & CHAN_WIRE_MASK);
    }

    // The flags tell the reader which optional fields follow, so values at their defaults (volume
    // 1, attenuation 1, no offset, no event) cost no bytes.
    int flags = SND_ENT;
    if (volume != 1.0f)
        flags |= SND_VOLUME;
    if (attenuation != 1.0f)
        flags |= SND_ATTENUATION;
    // The position must stay in when the caller gave one, when the entity is not sent to clients,
    // or for a brush model, whose origin need not be its centre. In other cases SV_Multicast_SND
    // decides per client.
    if (origin || (entity->server_flags & SVF_NOCLIENT) || entity->solid == SOLID_BSP)
        flags |= SND_POS;
    if (timeofs)
        flags |= SND_OFFSET;
    if (EventId)
        flags |= SND_EVENT;

    vec3_t where;
    if (origin) {
        VectorCopy(origin, where);
    } else if (entity->solid == SOLID_BSP) {
        // Centre of the brush model's box: with origin 0, box_min 0 and box_max 64 on an axis, the
        // sound plays at 32.
        for (int i = 0; i < 3; i++)
            where[i] = entity->entstate.origin[i] + 0.5f * (entity->box_min[i] + entity->box_max[i]);
    } else {
        VectorCopy(entity->entstate.origin, where);
    }

    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(&sv.multicast, svc_sound);
    // Remembered before the flags byte is written, so it is that byte's index; SV_Multicast_SND
    // may still add SND_POS there.
    int flag_pos = sv.multicast.cur_size;
    MSG_WriteByte(&sv.multicast, flags);
    MSG_WriteShort(&sv.multicast, soundindex);
    if (flags & SND_EVENT) {
        MSG_WriteByte(&sv.multicast, EventId);
        MSG_WriteFloat(&sv.multicast, leveltime);
    }
    // The fraction is truncated: volume 0.5 is sent as 127.
    if (flags & SND_VOLUME)
        MSG_WriteByte(&sv.multicast, static_cast<int>(volume * 255));
    if (flags & SND_ATTENUATION)
        MSG_WriteByte(&sv.multicast, static_cast<int>(attenuation));
    if (flags & SND_OFFSET)
        MSG_WriteByte(&sv.multicast, static_cast<int>(timeofs * 1000));
    // The entity number sits above three channel bits: entity 5 on channel 2 gives 40 | 2 = 42.
    MSG_WriteShort(&sv.multicast, (ent << 3) | (channel & CHAN_WIRE_MASK));
    // Written whether or not SND_POS is set, and last, because SV_Multicast_SND removes it by
    // shortening the message.
    MSG_WritePos(&sv.multicast, where);

    // Without attenuation a sound does not fade with distance, so the hearing set must not limit
    // who gets it.
    if (attenuation == 0)
        use_phs = false;
    int to;
    if (channel & CHAN_RELIABLE)
        to = use_phs ? MULTICAST_PHS_R : MULTICAST_ALL_R;
    else
        to = use_phs ? MULTICAST_PHS : MULTICAST_ALL;
    SV_Multicast_SND(where, to, flag_pos);
}

// Event number 0 leaves SND_EVENT unset, so neither the event nor the level time is written.
void SV_StartSound(const vec3_t origin, edict_s *entity, chan_t channel, int soundindex, float volume,
                   float attenuation, float timeofs)
{
    SV_StartSoundEvent(0, 0, origin, entity, channel, soundindex, volume, attenuation, timeofs);
}

// A null entity or sound index -1 is ignored quietly here, before SV_StartSoundEvent could raise
// its error for a missing entity. Passing the origin for volumes above 1 forces SND_POS, which
// fixes the sound at that spot in the message.
void PF_StartSoundEvent(byte EventId, float leveltime, edict_s *entity, chan_t channel, int soundindex, float volume,
                        float attenuation, float timeofs)
{
    if (!entity || soundindex == -1)
        return;
    if (volume > 1.0f)  // the entity's present position, at full volume
        SV_StartSoundEvent(EventId, leveltime, entity->entstate.origin, entity, channel, soundindex, 1.0f, attenuation,
                           timeofs);
    else
        SV_StartSoundEvent(EventId, leveltime, nullptr, entity, channel, soundindex, volume, attenuation, timeofs);
}

void PF_StartSound(edict_s *entity, chan_t channel, int soundindex, float volume, float attenuation, float timeofs)
{
    PF_StartSoundEvent(0, 0, entity, channel, soundindex, volume, attenuation, timeofs);
}

// Adds up the sizes of the last RATE_MESSAGES sends and compares them with the client's rate.
// Loopback clients are exempt.
qboolean SV_RateDrop(svclient_s *c)
{
    if (c->netchan.remote_address.kind == NA_LOOPBACK)
        return false;
    int total = 0;
    for (int size : c->message_size)
        total += size;
    if (total > c->rate) {
        // The skipped frame counts as zero bytes. Without this the old size in the slot would stay
        // in the sum and the client could be held back indefinitely.
        c->message_size[sv.frame_num % RATE_MESSAGES] = 0;
        return true;
    }
    return false;
}

void SV_SendClientDatagram(svclient_s *client, qboolean send_snapshots)
{
    byte     msg_buf[MAX_MSGLEN];
    msgbuf_s msg;
    SZ_Init(&msg, msg_buf, sizeof(msg_buf));
    // Lets the buffer record an overflow in its flag, which is tested below, instead of treating
    // it as an error.
    msg.allow_overflow = true;

    if (send_snapshots) {
        SV_BuildClientFrame(client);
        SV_WriteFrameToClient(client, &msg);
        SV_WriteClientEffects(client);
    }

    // An overflowed datagram is left out whole, since its contents are incomplete; the frame
    // written before it still goes out. The datagram is emptied in either case.
    if (client->datagram.overflowed)
        Com_Printf("WARNING: datagram overflowed for %s\n", client->name);
    else
        SZ_Write(&msg, client->datagram.data, client->datagram.cur_size);
    SZ_Clear(&client->datagram);

    if (msg.overflowed) {
        Com_Printf("WARNING: msg overflowed for %s\n", client->name);
        SZ_Clear(&msg);
    }

    // Transmits even when msg was just emptied, so the channel still gets its turn this frame.
    bytesSentToLastClient = Netchan_Transmit(&client->netchan, msg.cur_size, msg.data);
    // Feeds SV_RateDrop. Only the unreliable payload is recorded, not the byte count returned by
    // Netchan_Transmit.
    client->message_size[sv.frame_num % RATE_MESSAGES] = msg.cur_size;
}

void SV_SendClientMessages(qboolean send_snapshots)
{
    static byte demo_block[MAX_MSGLEN];
    int         demo_length = 0;
    // The block is read once, before the loop, and the same bytes then go to each client. A failed
    // read ends the frame without sending.
    if (sv.state == ss_demo && sv.demo_file && !SV_ReadDemoBlock(demo_block, &demo_length))
        return;

    // One bit per occupied slot, compared with the effects' sent_mask at the end.
    unsigned present = 0;
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state == cs_free)
            continue;

        // Taken now because both the overflow branch and SV_SendClientDatagram clear the datagram,
        // and with it the flag needed further down.
        bool datagram_overflowed = cl->datagram.overflowed != 0;
        // The buffers are cleared first because the obituary is broadcast to this client too if it
        // is spawned, and needs room in the same reliable message.
        if (cl->netchan.message.overflowed) {
            SZ_Clear(&cl->netchan.message);
            SZ_Clear(&cl->datagram);
            SV_BroadcastObituary(PRINT_HIGH, GM_RELIABLE_OVERFLOW, static_cast<short>(i + 1), 0);
            Com_Printf("WARNING: reliable overflow for %s\n", cl->name);
            SV_DropClient(cl);
        }
        // Set before the rate check, so a client skipped this frame still counts and removal
        // effects wait for it.
        present |= 1u << i;

        if (sv.state == ss_demo) {
            Netchan_Transmit(&cl->netchan, demo_length, demo_block);
        } else if (sv.state == ss_cinematic) {
            Netchan_Transmit(&cl->netchan, 0, nullptr);
        } else if (cl->state == cs_spawned) {
            // Skipping also passes over the sent_to_clients update below, which is right only for
            // frames that were really sent.
            if (SV_RateDrop(cl))
                continue;
            SV_SendClientDatagram(cl, send_snapshots);
        } else if (cl->netchan.message.cur_size || Sys_CurrentMilliseconds() - cl->netchan.last_sent_time > 1000) {
            // A client still signing on gets a packet when reliable data is waiting, or after more
            // than 1000 milliseconds of silence to keep the connection alive.
            Netchan_Transmit(&cl->netchan, 0, nullptr);
        }

        // Forgets that this client knew a just-freed entity, so its slot can be reused for a new
        // one. After a datagram overflow the bits are kept. Entity 0, the world, is skipped.
        if (!datagram_overflowed && ge && ge->entities) {
            unsigned bit = 1u << i;
            for (int e = 1; e < ge->entity_count; e++) {
                edict_s *ent = EDICT_NUM(e);
                if (ent->just_freed)
                    ent->sent_to_clients &= ~bit;
            }
        }
    }

    // Runs after the loop because the effects have to be available to each client's frame first.
    SV_ClearWorldEffects();

    // A removal effect every present client has had is done with.
    bool freed = false;
    for (persistent_effect_s &fx : Persistant_Effects_Array)
        if (fx.in_use && fx.fx_type == 0 && fx.sent_mask == present) {
            // Zeroing also clears in_use, which gives the slot back; the count is refreshed once
            // afterwards if anything was freed.
            memset(&fx, 0, sizeof(fx));
            freed = true;
        }
    if (freed)
        SV_CountPersistantEffects();
}
