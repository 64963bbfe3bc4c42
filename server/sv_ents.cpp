// Snapshots: which entities each client sees, kept per client frame, and
// the frame, player-state and packet-entities messages coded against the
// frame the client last acknowledged.
#include "server.h"
#include "qcommon/msg_ents.h"

#include <cstring>

namespace {

constexpr int PS_FIELD_BYTES = 17;  // 136 field bits
constexpr int PS_MASK_BYTES  = 3;
constexpr int MAX_FATPVS_LEAFS = 64;
// A reference older than this many frames is not used.
constexpr int MAX_DELTA_AGE = 12;
// Entities this close to the view point are always sent.
constexpr float ALWAYS_SEE_DISTANCE = 100;
// Entities with no model are sent only this far away, unless they ask.
constexpr float EFFECT_ONLY_DISTANCE = 2000;
constexpr int   LIST_END = 9999;

byte fatpvs[MAX_MAP_LEAFS / 8];

bool VecDiffers(const vec3_t a, const vec3_t b) { return a[0] != b[0] || a[1] != b[1] || a[2] != b[2]; }

bool ShortsDiffer(const short *a, const short *b, int n)
{
    for (int i = 0; i < n; i++)
        if (a[i] != b[i])
            return true;
    return false;
}

void WriteAngles16(msgbuf_s *msg, const vec3_t v)
{
    MSG_WriteAngle16(msg, v[0]);
    MSG_WriteAngle16(msg, v[1]);
    MSG_WriteAngle16(msg, v[2]);
}

void WriteShorts(msgbuf_s *msg, const short *v, int n)
{
    for (int i = 0; i < n; i++)
        MSG_WriteShort(msg, v[i]);
}

// Floats as shorts, truncated toward zero.
void WriteTruncShorts(msgbuf_s *msg, const vec3_t v, float scale)
{
    for (int i = 0; i < 3; i++)
        MSG_WriteShort(msg, static_cast<int>(v[i] * scale));
}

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
    static const playerstate_s zero{};
    if (!from)
        from = &zero;
    const pmove_state_s &fp = from->pmove, &tp = to->pmove;

    byte bits[PS_FIELD_BYTES] = {};
    if (tp.move_kind != fp.move_kind)
        SetB(bits, 16);
    if (tp.origin[0] != fp.origin[0] || tp.origin[1] != fp.origin[1])
        SetB(bits, 3);
    if (tp.origin[2] != fp.origin[2])
        SetB(bits, 4);
    if (tp.velocity[0] != fp.velocity[0] || tp.velocity[1] != fp.velocity[1])
        SetB(bits, 5);
    if (tp.velocity[2] != fp.velocity[2])
        SetB(bits, 6);
    if (tp.move_flags != fp.move_flags)
        SetB(bits, 18);
    if (tp.swim_flags != fp.swim_flags)
        SetB(bits, 19);
    if (tp.move_time != fp.move_time)
        SetB(bits, 17);
    if (tp.gravity != fp.gravity)
        SetB(bits, 20);
    if (ShortsDiffer(tp.angle_offsets, fp.angle_offsets, 3))
        SetB(bits, 21);
    if (ShortsDiffer(tp.camera_angle_offsets, fp.camera_angle_offsets, 3))
        SetB(bits, 125);
    if (VecDiffers(to->view_angles, from->view_angles))
        SetB(bits, 0);
    if (VecDiffers(to->remote_view_origin, from->remote_view_origin))
        SetB(bits, 23);
    if (VecDiffers(to->remote_view_angles, from->remote_view_angles))
        SetB(bits, 22);
    if (to->remote_id != from->remote_id)
        SetB(bits, 24);
    if (to->view_height != from->view_height)
        SetB(bits, 25);
    if (VecDiffers(to->extra_angles, from->extra_angles))
        SetB(bits, 26);
    if (to->fov != from->fov)
        SetB(bits, 27);
    if (to->view_flags != from->view_flags)
        SetB(bits, 28);
    if (to->view_word != from->view_word)
        SetB(bits, 10);
    if (to->view_byte != from->view_byte)
        SetB(bits, 30);
    if (to->view_float != from->view_float)
        SetB(bits, 29);
    if (to->view_short_1 != from->view_short_1)
        SetB(bits, 31);
    if (to->view_short_2 != from->view_short_2)
        SetB(bits, 32);
    if (to->cinematic_freeze != from->cinematic_freeze)
        SetB(bits, 122);
    if (to->view_long != from->view_long)
        SetB(bits, 123);
    for (int i = 0; i < MAX_STATS; i++)
        if (to->stats[i] != from->stats[i])
            SetB(bits, 73 + i);
    if (VecDiffers(to->bbox_mins, from->bbox_mins) || VecDiffers(to->bbox_maxs, from->bbox_maxs))
        SetB(bits, 33);
    if (to->inventory_change_count)
        SetB(bits, 34);
    if (to->on_ground != from->on_ground)
        SetB(bits, 35);

    // Without bits 11 and 12 the reader takes flat ground, so a sloped normal
    // travels in every message, changed or not.
    const float *n = to->ground_normal;
    if (n[2] < 0.99f) {
        SetB(bits, 11);
        if (VectorLength(n) >= 0.1f)
            SetB(bits, 12);
    }

    if (to->mirror_flags != from->mirror_flags)
        SetB(bits, 36);
    if (to->ground_surface_flags != from->ground_surface_flags)
        SetB(bits, 37);
    if (to->water_contents != from->water_contents)
        SetB(bits, 39);
    if (to->water_depth != from->water_depth)
        SetB(bits, 38);
    const float *tm[8] = {&to->mirror_01, &to->mirror_02, &to->mirror_03, &to->mirror_04,
                          &to->mirror_05, &to->mirror_06, &to->mirror_07, &to->mirror_08};
    const float *fm[8] = {&from->mirror_01, &from->mirror_02, &from->mirror_03, &from->mirror_04,
                          &from->mirror_05, &from->mirror_06, &from->mirror_07, &from->mirror_08};
    static const int mirror_bits[8] = {40, 41, 42, 43, 44, 7, 45, 46};
    for (int i = 0; i < 8; i++)
        if (*tm[i] != *fm[i])
            SetB(bits, mirror_bits[i]);
    if (to->player_flags != from->player_flags)
        SetB(bits, 47);
    if (to->entity_flags != from->entity_flags)
        SetB(bits, 48);
    if (to->vertical_velocity != from->vertical_velocity)
        SetB(bits, 72);
    if (to->mirror_10 != from->mirror_10)
        SetB(bits, 14);
    if (to->mirror_11 != from->mirror_11)
        SetB(bits, 8);
    if (to->upper_frame != from->upper_frame || to->lower_frame != from->lower_frame) {
        SetB(bits, 1);
        if (to->upper_frame != to->lower_frame)
            SetB(bits, 2);
    }
    if (to->upper_idle != from->upper_idle)
        SetB(bits, 49);
    if (to->lower_idle != from->lower_idle)
        SetB(bits, 50);
    if (to->upper_sequence != from->upper_sequence)
        SetB(bits, 15);
    if (to->lower_sequence != from->lower_sequence)
        SetB(bits, 9);
    if (to->item_index_1 != from->item_index_1)
        SetB(bits, 51);
    if (to->item_index_2 != from->item_index_2)
        SetB(bits, 52);
    if (to->item_index_3 != from->item_index_3)
        SetB(bits, 53);
    if (to->item_index_4 != from->item_index_4)
        SetB(bits, 54);
    if (to->weapon_ready_kind != from->weapon_ready_kind)
        SetB(bits, 55);
    if (to->switch_to_ready_kind != from->switch_to_ready_kind)
        SetB(bits, 56);
    if (to->item_index_5 != from->item_index_5)
        SetB(bits, 57);
    if (to->weapon_ammo_index != from->weapon_ammo_index)
        SetB(bits, 58);
    if (to->defence_ammo_index != from->defence_ammo_index)
        SetB(bits, 59);
    if (to->mirror_16 != from->mirror_16)
        SetB(bits, 68);
    if (to->mirror_17 != from->mirror_17)
        SetB(bits, 128);
    if (to->armour_kind != from->armour_kind)
        SetB(bits, 60);
    if (to->bow_kind != from->bow_kind)
        SetB(bits, 61);
    if (to->staff_level != from->staff_level)
        SetB(bits, 62);
    if (to->mirror_21 != from->mirror_21)
        SetB(bits, 63);
    if (to->mirror_22 != from->mirror_22)
        SetB(bits, 124);
    if (to->mirror_23 != from->mirror_23)
        SetB(bits, 64);
    if (to->mirror_24 != from->mirror_24)
        SetB(bits, 65);
    if (to->mirror_25 != from->mirror_25)
        SetB(bits, 66);
    if (to->mirror_26 != from->mirror_26)
        SetB(bits, 67);
    if (to->dead_state != from->dead_state)
        SetB(bits, 69);
    if (to->ideal_yaw != from->ideal_yaw)
        SetB(bits, 70);
    if (to->mirror_27 != from->mirror_27)
        SetB(bits, 13);
    if (to->mirror_29 != from->mirror_29)
        SetB(bits, 127);
    if (to->powerup_end_time != from->powerup_end_time)
        SetB(bits, 126);
    if (to->deathmatch_flags != from->deathmatch_flags)
        SetB(bits, 71);

    MSG_WriteByte(msg, svc_playerinfo);
    unsigned mask = 0;
    for (int i = 0; i < PS_FIELD_BYTES; i++)
        if (bits[i])
            mask |= 1u << i;
    for (int i = 0; i < PS_MASK_BYTES; i++)
        MSG_WriteByte(msg, (mask >> (8 * i)) & 0xff);
    for (int i = 0; i < PS_FIELD_BYTES; i++)
        if (bits[i])
            MSG_WriteByte(msg, bits[i]);

    if (GetB(bits, 16))
        MSG_WriteByte(msg, tp.move_kind);
    if (GetB(bits, 3)) {
        MSG_WriteShort(msg, tp.origin[0]);
        MSG_WriteShort(msg, tp.origin[1]);
    }
    if (GetB(bits, 4))
        MSG_WriteShort(msg, tp.origin[2]);
    if (GetB(bits, 5)) {
        MSG_WriteShort(msg, tp.velocity[0]);
        MSG_WriteShort(msg, tp.velocity[1]);
    }
    if (GetB(bits, 6))
        MSG_WriteShort(msg, tp.velocity[2]);
    if (GetB(bits, 17))
        MSG_WriteByte(msg, tp.move_time);
    if (GetB(bits, 18))
        MSG_WriteByte(msg, tp.move_flags);
    if (GetB(bits, 19))
        MSG_WriteByte(msg, tp.swim_flags);
    if (GetB(bits, 20))
        MSG_WriteShort(msg, tp.gravity);
    if (GetB(bits, 21))
        WriteShorts(msg, tp.angle_offsets, 3);
    if (GetB(bits, 125))
        WriteShorts(msg, tp.camera_angle_offsets, 3);
    if (GetB(bits, 0))
        WriteAngles16(msg, to->view_angles);
    if (GetB(bits, 22))
        WriteAngles16(msg, to->remote_view_angles);
    if (GetB(bits, 23))
        WriteTruncShorts(msg, to->remote_view_origin, 1);
    if (GetB(bits, 24))
        MSG_WriteLong(msg, to->remote_id);
    if (GetB(bits, 25))
        MSG_WriteShort(msg, to->view_height);
    if (GetB(bits, 26))
        WriteAngles16(msg, to->extra_angles);
    if (GetB(bits, 27))
        MSG_WriteByte(msg, static_cast<int>(to->fov));
    if (GetB(bits, 28))
        MSG_WriteByte(msg, to->view_flags);
    if (GetB(bits, 10))
        MSG_WriteShort(msg, to->view_word);
    if (GetB(bits, 30))
        MSG_WriteByte(msg, to->view_byte);
    if (GetB(bits, 29))
        MSG_WriteFloat(msg, to->view_float);
    if (GetB(bits, 31))
        MSG_WriteShort(msg, to->view_short_1);
    if (GetB(bits, 32))
        MSG_WriteShort(msg, to->view_short_2);
    for (int i = 0; i < MAX_STATS; i++)
        if (GetB(bits, 73 + i))
            MSG_WriteShort(msg, to->stats[i]);
    if (GetB(bits, 33)) {
        WriteTruncShorts(msg, to->bbox_mins, 8);
        WriteTruncShorts(msg, to->bbox_maxs, 8);
    }
    if (GetB(bits, 34)) {
        MSG_WriteByte(msg, to->inventory_change_count);
        for (int i = 0; i < to->inventory_change_count; i++) {
            MSG_WriteByte(msg, to->inventory_change_index[i]);
            MSG_WriteByte(msg, to->inventory_change_value[i]);
        }
    }
    if (GetB(bits, 35))
        MSG_WriteByte(msg, to->on_ground);
    if (GetB(bits, 11) && GetB(bits, 12)) {
        MSG_WriteFloat(msg, n[0]);
        MSG_WriteFloat(msg, n[1]);
        MSG_WriteFloat(msg, n[2]);
    }
    if (GetB(bits, 36))
        MSG_WriteByte(msg, (to->mirror_flags & 0xFC0000) >> 16);
    if (GetB(bits, 37))
        MSG_WriteLong(msg, to->ground_surface_flags);
    if (GetB(bits, 39))
        MSG_WriteLong(msg, to->water_contents);
    if (GetB(bits, 38))
        MSG_WriteLong(msg, to->water_depth);
    for (int i = 0; i < 8; i++)
        if (GetB(bits, mirror_bits[i]))
            MSG_WriteFloat(msg, *tm[i]);
    if (GetB(bits, 47))
        MSG_WriteByte(msg, to->player_flags);
    if (GetB(bits, 48))
        MSG_WriteLong(msg, to->entity_flags);
    if (GetB(bits, 72))
        MSG_WriteFloat(msg, to->vertical_velocity);
    if (GetB(bits, 14))
        MSG_WriteByte(msg, to->mirror_10);
    if (GetB(bits, 8))
        MSG_WriteByte(msg, to->mirror_11);
    if (GetB(bits, 1)) {
        MSG_WriteShort(msg, to->lower_frame);
        if (GetB(bits, 2))
            MSG_WriteShort(msg, to->upper_frame);
    }
    if (GetB(bits, 49))
        MSG_WriteByte(msg, to->upper_idle);
    if (GetB(bits, 50))
        MSG_WriteByte(msg, to->lower_idle);
    if (GetB(bits, 15))
        MSG_WriteByte(msg, to->upper_sequence);
    if (GetB(bits, 9))
        MSG_WriteByte(msg, to->lower_sequence);
    if (GetB(bits, 51))
        MSG_WriteByte(msg, to->item_index_1);
    if (GetB(bits, 52))
        MSG_WriteByte(msg, to->item_index_2);
    if (GetB(bits, 53))
        MSG_WriteByte(msg, to->item_index_3);
    if (GetB(bits, 54))
        MSG_WriteByte(msg, to->item_index_4);
    if (GetB(bits, 55))
        MSG_WriteByte(msg, to->weapon_ready_kind);
    if (GetB(bits, 56))
        MSG_WriteByte(msg, to->switch_to_ready_kind);
    if (GetB(bits, 57))
        MSG_WriteByte(msg, to->item_index_5);
    if (GetB(bits, 58))
        MSG_WriteByte(msg, to->weapon_ammo_index);
    if (GetB(bits, 59))
        MSG_WriteByte(msg, to->defence_ammo_index);
    if (GetB(bits, 68))
        MSG_WriteByte(msg, to->mirror_16);
    if (GetB(bits, 60))
        MSG_WriteByte(msg, to->armour_kind);
    if (GetB(bits, 61))
        MSG_WriteByte(msg, to->bow_kind);
    if (GetB(bits, 62))
        MSG_WriteByte(msg, to->staff_level);
    if (GetB(bits, 63))
        MSG_WriteByte(msg, to->mirror_21);
    if (GetB(bits, 124))
        MSG_WriteByte(msg, to->mirror_22);
    if (GetB(bits, 64))
        MSG_WriteByte(msg, to->mirror_23);
    if (GetB(bits, 65))
        MSG_WriteByte(msg, to->mirror_24);
    if (GetB(bits, 66))
        MSG_WriteShort(msg, to->mirror_25);
    if (GetB(bits, 67))
        MSG_WriteLong(msg, to->mirror_26);
    if (GetB(bits, 69))
        MSG_WriteLong(msg, to->dead_state);
    if (GetB(bits, 70))
        MSG_WriteFloat(msg, to->ideal_yaw);
    MSG_WriteFloat(msg, to->level_time);
    if (GetB(bits, 13))
        MSG_WriteFloat(msg, to->mirror_27);
    if (GetB(bits, 126))
        MSG_WriteFloat(msg, to->powerup_end_time);
    if (GetB(bits, 127))
        MSG_WriteFloat(msg, to->mirror_29);
    if (GetB(bits, 71))
        MSG_WriteLong(msg, to->deathmatch_flags);
    if (GetB(bits, 128))
        MSG_WriteByte(msg, to->mirror_17);
    if (GetB(bits, 122))
        MSG_WriteByte(msg, to->cinematic_freeze);
    if (GetB(bits, 123))
        MSG_WriteLong(msg, to->view_long);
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
