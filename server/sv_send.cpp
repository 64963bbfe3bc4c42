// Writing to clients: prints, broadcasts, multicast and sounds, and the
// end-of-frame transmission. Until the sending code arrives no snapshots go
// out; reliable messages and keep-alives do.
#include "server.h"

#include <cstring>

static void WriteText(msgbuf_s *buf, int opcode, int level, const char *text)
{
    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(buf, opcode);
    MSG_WriteByte(buf, level);
    MSG_WriteString(buf, text);
}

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

void SV_ClientChangeCDTrack(svclient_s *cl, int track, int loop)
{
    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(&cl->netchan.message, svc_changeCDtrack);
    MSG_WriteByte(&cl->netchan.message, track);
    MSG_WriteByte(&cl->netchan.message, loop);
}

static int NumClientSlots() { return svs.clients ? static_cast<int>(sv_maxclients->value) : 0; }

void SV_BroadcastPrintf(int level, const char *fmt, ...)
{
    char    text[2048];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);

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

void SV_Multicast(const vec3_t origin, int to)
{
    if (to < MULTICAST_ALL || to > MULTICAST_PVS_R)
        Com_Error(ERR_FATAL, "SV_Multicast: bad to:%i", to);

    bool        reliable = to >= MULTICAST_ALL_R;
    int         kind = reliable ? to - MULTICAST_ALL_R : to;
    const byte *mask = nullptr;
    int         area1 = 0;
    if (kind != MULTICAST_ALL && origin) {
        int leaf = CM_PointLeafnum(origin);
        area1 = CM_LeafArea(leaf);
        int cluster = CM_LeafCluster(leaf);
        mask = kind == MULTICAST_PHS ? CM_ClusterPHS(cluster) : CM_ClusterPVS(cluster);
    }

    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state == cs_free || cl->state == cs_zombie)
            continue;
        if (cl->state != cs_spawned && !reliable)
            continue;
        if (mask) {
            int leaf = CM_PointLeafnum(cl->edict->entstate.origin);
            int cluster = CM_LeafCluster(leaf);
            if (!CM_AreasConnected(area1, CM_LeafArea(leaf)))
                continue;
            if (cluster < 0 || !(mask[cluster >> 3] & (1 << (cluster & 7))))
                continue;
        }
        msgbuf_s *dest = reliable ? &cl->netchan.message : &cl->datagram;
        SZ_SETPLACE("server/sv_send", __LINE__);
        SZ_Write(dest, sv.multicast.data, sv.multicast.cur_size);
    }
    SZ_Clear(&sv.multicast);
}

void PF_Unicast(edict_s *ent, qboolean reliable)
{
    if (!ent || !svs.clients)
        return;
    int n = NUM_FOR_EDICT(ent);
    if (n < 1 || n > NumClientSlots())
        return;
    svclient_s *cl = &svs.clients[n - 1];
    msgbuf_s   *dest = reliable ? &cl->netchan.message : &cl->datagram;
    SZ_SETPLACE("server/sv_send", __LINE__);
    SZ_Write(dest, sv.multicast.data, sv.multicast.cur_size);
    SZ_Clear(&sv.multicast);
}

void SV_StartSoundEvent(byte EventId, float leveltime, const vec3_t origin, edict_s *entity, int channel,
                        int soundindex, float volume, float attenuation, float timeofs)
{
    if (volume < 0 || volume > 1.0f)
        Com_Error(ERR_FATAL, "SV_StartSound: volume = %f", volume);
    if (attenuation < 0 || attenuation > 4)
        Com_Error(ERR_FATAL, "SV_StartSound: attenuation = %f", attenuation);
    if (timeofs < 0 || timeofs > 0.255f)
        Com_Error(ERR_FATAL, "SV_StartSound: timeofs = %f", timeofs);

    if (!entity)
        Com_Error(ERR_DROP, "SV_StartSound: no entity");
    int  ent = NUM_FOR_EDICT(entity);
    bool use_phs = true;
    if (channel & 8) {
        use_phs = false;
        channel &= 7;
    }

    int flags = 8;
    if (volume != 1.0f)
        flags |= 1;
    if (attenuation != 1.0f)
        flags |= 2;
    if (origin || (entity->server_flags & SVF_NOCLIENT) || entity->solid == SOLID_BSP)
        flags |= 4;
    if (timeofs)
        flags |= 16;
    if (EventId)
        flags |= 32;

    vec3_t where;
    if (origin) {
        VectorCopy(origin, where);
    } else if (entity->solid == SOLID_BSP) {
        for (int i = 0; i < 3; i++)
            where[i] = entity->entstate.origin[i] + 0.5f * (entity->box_min[i] + entity->box_max[i]);
    } else {
        VectorCopy(entity->entstate.origin, where);
    }

    SZ_SETPLACE("server/sv_send", __LINE__);
    MSG_WriteByte(&sv.multicast, svc_sound);
    MSG_WriteByte(&sv.multicast, flags);
    MSG_WriteShort(&sv.multicast, soundindex);
    if (flags & 32) {
        MSG_WriteByte(&sv.multicast, EventId);
        MSG_WriteFloat(&sv.multicast, leveltime);
    }
    if (flags & 1)
        MSG_WriteByte(&sv.multicast, static_cast<int>(volume * 255));
    if (flags & 2)
        MSG_WriteByte(&sv.multicast, static_cast<int>(attenuation));
    if (flags & 16)
        MSG_WriteByte(&sv.multicast, static_cast<int>(timeofs * 1000));
    MSG_WriteShort(&sv.multicast, (ent << 3) | (channel & 7));
    MSG_WritePos(&sv.multicast, where);

    if (attenuation == 0)
        use_phs = false;
    int to;
    if (channel & 16)
        to = use_phs ? MULTICAST_PHS_R : MULTICAST_ALL_R;
    else
        to = use_phs ? MULTICAST_PHS : MULTICAST_ALL;
    SV_Multicast(where, to);
}

void SV_StartSound(const vec3_t origin, edict_s *entity, int channel, int soundindex, float volume,
                   float attenuation, float timeofs)
{
    SV_StartSoundEvent(0, 0, origin, entity, channel, soundindex, volume, attenuation, timeofs);
}

void PF_StartSoundEvent(byte EventId, float leveltime, edict_s *entity, int channel, int soundindex,
                        float volume, float attenuation, float timeofs)
{
    if (!entity || soundindex == -1)
        return;
    if (volume > 1.0f)  // the entity's present position, at full volume
        SV_StartSoundEvent(EventId, leveltime, entity->entstate.origin, entity, channel, soundindex, 1.0f,
                           attenuation, timeofs);
    else
        SV_StartSoundEvent(EventId, leveltime, nullptr, entity, channel, soundindex, volume, attenuation, timeofs);
}

void PF_StartSound(edict_s *entity, int channel, int soundindex, float volume, float attenuation, float timeofs)
{
    PF_StartSoundEvent(0, 0, entity, channel, soundindex, volume, attenuation, timeofs);
}

void SV_SendClientMessages(qboolean send_snapshots)
{
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state == cs_free)
            continue;

        if (cl->netchan.message.overflowed) {
            SZ_Clear(&cl->netchan.message);
            SZ_Clear(&cl->datagram);
            SV_BroadcastObituary(PRINT_HIGH, 142, static_cast<short>(i + 1), 0);
            Com_Printf("WARNING: reliable overflow for %s\n", cl->name);
            SV_DropClient(cl);
        }

        if (cl->state == cs_spawned) {
            if (cl->datagram.overflowed) {
                Com_Printf("WARNING: datagram overflowed for %s\n", cl->name);
                SZ_Clear(&cl->datagram);
            }
            bytesSentToLastClient = Netchan_Transmit(&cl->netchan, cl->datagram.cur_size, cl->datagram.data);
            SZ_Clear(&cl->datagram);
        } else if (cl->netchan.message.cur_size ||
                   Sys_CurrentMilliseconds() - cl->netchan.last_sent_time > 1000) {
            Netchan_Transmit(&cl->netchan, 0, nullptr);
        }
    }
}
