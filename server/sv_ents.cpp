// Snapshots: which entities each client sees, kept per client frame, and
// the frame, player-state and packet-entities messages coded against the
// frame the client last acknowledged.
#include "server.h"
#include "qcommon/msg_ents.h"
#include "qcommon/msg_pstate.h"

#include <cstring>

namespace {

constexpr int MAX_FATPVS_LEAFS = 64;
// A reference older than this many frames is not used.
constexpr int MAX_DELTA_AGE = 12;
// Entities this close to the view point are always sent.
constexpr float ALWAYS_SEE_DISTANCE = 100;
// Entities with no model are sent only this far away, unless they ask.
constexpr float EFFECT_ONLY_DISTANCE = 2000;
constexpr int   LIST_END = 9999;

byte fatpvs[MAX_MAP_LEAFS / 8];

const entstate_s &RingEntry(int64_t index) { return svs.client_entities[index % svs.num_client_entities]; }

void WriteRemoval(msgbuf_s *msg, int number, bool for_good)
{
    byte bits[ENTITY_HEADER_BYTES] = {};
    SetB(bits, U_REMOVE);
    if (for_good)
        SetB(bits, U_ENT_FREED);
    if (number >= 256)
        SetB(bits, U_NUMBER16);
    MSG_WriteEntityHeaderBits(msg, bits);
    if (number >= 256)
        MSG_WriteShort(msg, number);
    else
        MSG_WriteByte(msg, number);
}

bool FreedAndSeen(int number, unsigned client_bit)
{
    const edict_s *ent = EDICT_NUM(number);
    return ent->just_freed && (ent->sent_to_clients & client_bit);
}

float Distance(const vec3_t a, const vec3_t b)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    return VectorLength(d);
}

}  // namespace

void SV_WritePlayerstate(const playerstate_s *from, const playerstate_s *to, msgbuf_s *msg)
{
    MSG_WriteByte(msg, svc_playerinfo);
    MSG_WriteDeltaPlayerstate(from, to, msg);
}

void SV_WritePlayerstateToClient(const client_frame_s *from, const client_frame_s *to, msgbuf_s *msg)
{
    SV_WritePlayerstate(from ? &from->player_state : nullptr, &to->player_state, msg);
}

void SV_EmitPacketEntities(const client_frame_s *from, const client_frame_s *to, msgbuf_s *msg, unsigned client_bit)
{
    MSG_WriteByte(msg, svc_packetentities);

    int from_count = from ? from->num_entities : 0;
    int newindex = 0, oldindex = 0;
    while (newindex < to->num_entities || oldindex < from_count) {
        const entstate_s *newent = nullptr, *oldent = nullptr;
        int               newnum = LIST_END, oldnum = LIST_END;
        if (newindex < to->num_entities) {
            newent = &RingEntry(to->first_entity + newindex);
            newnum = newent->entity_number;
        }
        if (oldindex < from_count) {
            oldent = &RingEntry(from->first_entity + oldindex);
            oldnum = oldent->entity_number;
        }

        if (newnum == oldnum) {
            if (FreedAndSeen(newnum, client_bit))
                WriteRemoval(msg, newnum, true);
            else
                MSG_WriteDeltaEntity(oldent, newent, msg, false);
            oldindex++;
            newindex++;
        } else if (newnum < oldnum) {
            if (FreedAndSeen(newnum, client_bit))
                WriteRemoval(msg, newnum, true);
            else
                MSG_WriteDeltaEntity(&sv.baselines[newnum], newent, msg, true);
            newindex++;
        } else {
            // Gone from view, or freed: a removal the client may already have
            // had costs two bytes, a lost one would leave it on the client.
            WriteRemoval(msg, oldnum, false);
            oldindex++;
        }
    }
    MSG_WriteShort(msg, 0);
}

void SV_FatPVS(const vec3_t org)
{
    vec3_t mins, maxs;
    for (int i = 0; i < 3; i++) {
        mins[i] = org[i] - 8;
        maxs[i] = org[i] + 8;
    }
    int leafs[MAX_FATPVS_LEAFS];
    int count = CM_BoxLeafnums(mins, maxs, leafs, MAX_FATPVS_LEAFS, nullptr);
    if (count < 1)
        Com_Error(ERR_FATAL, "SV_FatPVS: count < 1");

    int bytes = ((CM_NumClusters() + 31) >> 5) << 2;
    if (bytes > static_cast<int>(sizeof(fatpvs)))
        bytes = sizeof(fatpvs);
    for (int i = 0; i < count; i++)
        leafs[i] = CM_LeafCluster(leafs[i]);

    memcpy(fatpvs, CM_ClusterPVS(leafs[0]), bytes);
    for (int i = 1; i < count; i++) {
        int j;
        for (j = 0; j < i; j++)
            if (leafs[i] == leafs[j])
                break;
        if (j != i)
            continue;
        const byte *src = CM_ClusterPVS(leafs[i]);
        for (int k = 0; k < bytes; k++)
            fatpvs[k] |= src[k];
    }
}

void SV_BuildClientFrame(svclient_s *client)
{
    edict_s *clent = client->edict;
    if (!clent || !clent->client)
        return;

    client_frame_s *frame = &client->frames[sv.frame_num & UPDATE_MASK];
    frame->sent_time = svs.real_time;

    const playerstate_s &ps = clent->client->ps;
    vec3_t               org;
    for (int i = 0; i < 3; i++)
        org[i] = ps.remote_id < 0 ? client->last_cmd.camera_origin[i] * 0.125f : ps.remote_view_origin[i] * 0.125f;

    int leaf = CM_PointLeafnum(org);
    int clientarea = CM_LeafArea(leaf);
    frame->area_bytes = CM_WriteAreaBits(frame->area_bits, clientarea);
    frame->player_state = ps;
    SV_FatPVS(org);

    frame->num_entities = 0;
    frame->first_entity = svs.next_client_entities;

    unsigned client_bit = 1u << (NUM_FOR_EDICT(clent) - 1);
    int      count = ge->entity_count < MAX_NETWORKABLE_EDICTS ? ge->entity_count : MAX_NETWORKABLE_EDICTS;
    for (int e = 1; e < count; e++) {
        edict_s *ent = EDICT_NUM(e);

        if (!(ent->just_freed && (ent->sent_to_clients & client_bit))) {
            if ((ent->server_flags & SVF_NOCLIENT) || !ent->in_use)
                continue;
            if (!(ent->server_flags & SVF_ALWAYS_SEND)) {
                const entstate_s &s = ent->entstate;
                if (!s.modelindex && !s.effect_flags && !s.loop_sound)
                    continue;
                if (ent != clent) {
                    float dist = Distance(org, s.origin);
                    if (dist > ALWAYS_SEE_DISTANCE) {
                        if (!CM_AreasConnected(clientarea, ent->area1) &&
                            (!ent->area2 || !CM_AreasConnected(clientarea, ent->area2)))
                            continue;
                        if (ent->cluster_count == -1) {
                            if (!CM_HeadnodeVisible(ent->head_node, fatpvs))
                                continue;
                        } else {
                            int i;
                            for (i = 0; i < ent->cluster_count && i < 16; i++) {
                                int c = ent->clusters[i];
                                if (c >= 0 && (fatpvs[c >> 3] & (1 << (c & 7))))
                                    break;
                            }
                            if (i == ent->cluster_count || i == 16)
                                continue;
                        }
                        if (!s.modelindex && !(s.effect_flags & EF_ALWAYS_ADDTOVIEW) && dist > EFFECT_ONLY_DISTANCE)
                            continue;
                    }
                }
            }
        }

        ent->sent_to_clients |= client_bit;
        if (ent->entstate.entity_number != e) {
            Com_DPrintf("FIXING ENT->S.NUMBER!!!\n");
            ent->entstate.entity_number = static_cast<short>(e);
        }

        entstate_s &state = svs.client_entities[svs.next_client_entities % svs.num_client_entities];
        state = ent->entstate;
        if (ent->owner == clent)
            state.bbox_packed = 0;
        svs.next_client_entities++;
        frame->num_entities++;
    }
}

void SV_WriteFrameToClient(svclient_s *client, msgbuf_s *msg)
{
    client_frame_s       *frame = &client->frames[sv.frame_num & UPDATE_MASK];
    const client_frame_s *oldframe = nullptr;
    int                   lastframe = client->last_frame;

    // Only a frame that was sent, recently enough that its states are still
    // in the ring, can be the reference.
    if (lastframe > 0 && lastframe <= sv.frame_num && sv.frame_num - lastframe <= MAX_DELTA_AGE) {
        oldframe = &client->frames[lastframe & UPDATE_MASK];
        if (svs.next_client_entities - oldframe->first_entity > svs.num_client_entities)
            oldframe = nullptr;
    }
    if (!oldframe)
        lastframe = -1;

    if (ge)
        MSG_SetJoints(ge->skeletal_joints, ge->max_joints, ge->joint_nodes, MAX_ARRAYED_JOINT_NODES);

    SZ_SETPLACE("server/sv_ents", 1164);
    MSG_WriteByte(msg, svc_frame);
    MSG_WriteLong(msg, sv.frame_num);
    MSG_WriteLong(msg, lastframe);
    MSG_WriteByte(msg, frame->area_bytes);
    SZ_Write(msg, frame->area_bits, frame->area_bytes);

    SV_WritePlayerstateToClient(oldframe, frame, msg);
    SV_EmitPacketEntities(oldframe, frame, msg, 1u << (NUM_FOR_EDICT(client->edict) - 1));
}

void SV_WriteFrameNumberToClient() {}
