// Snapshots: which entities each client sees, kept per client frame, and
// the frame, player-state and packet-entities messages coded against the
// frame the client last acknowledged. The states a frame lists are stored
// once for all clients and stored again only when they change, so that an
// unchanged entity is neither copied nor delta-coded field by field.
#include "server.h"
#include "qcommon/msg_ents.h"
#include "qcommon/msg_pstate.h"

#include <cmath>
#include <cstddef>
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

// Where each entity's state was last stored, plain and as its owner sees it
// (no box); a hint only, trusted after its slot is compared with the state.
struct stored_state_s {
    int64_t index;  // -1: none
    int     slot;
    bool    quiet;
};
struct snapshot_cache_s {
    const entstate_s *store;  // the store the hints belong to
    int64_t           store_size;
    stored_state_s    last[MAX_NETWORKABLE_EDICTS][2];
};

byte             fatpvs[MAX_MAP_LEAFS / 8];
snapshot_cache_s snapshot_cache;

int64_t StoreSize() { return static_cast<int64_t>(svs.num_client_entities) * CLIENT_STATE_STORE; }

const entstate_s &StoredState(const frame_entity_s &e) { return svs.client_entities[e.slot]; }

void ResetCacheForStore()
{
    snapshot_cache.store = svs.client_entities;
    snapshot_cache.store_size = StoreSize();
    for (auto &views : snapshot_cache.last)
        for (stored_state_s &s : views)
            s = {-1, 0, false};
}

// The owner's view has no box; everything else is compared whole.
bool SameState(const entstate_s &stored, const entstate_s &s, bool owners_view)
{
    if (!owners_view)
        return !memcmp(&stored, &s, sizeof(s));
    constexpr size_t box = offsetof(entstate_s, bbox_packed), after = box + sizeof(s.bbox_packed);
    const byte *a = reinterpret_cast<const byte *>(&stored), *b = reinterpret_cast<const byte *>(&s);
    return !stored.bbox_packed && !memcmp(a, b, box) && !memcmp(a + after, b + after, sizeof(s) - after);
}

// The entity's state as this client is to get it, stored or found stored. A
// stored state is taken again only while it is at most one ring of entries
// old, so that with the store twice the ring no reference frame still in
// use can lose it.
frame_entity_s StoreEntityState(const edict_s *ent, int number, bool owners_view)
{
    stored_state_s &last = snapshot_cache.last[number][owners_view];
    int64_t         next = svs.next_client_state;
    if (last.index >= 0 && last.index < next && next - last.index <= svs.num_client_entities &&
        SameState(svs.client_entities[last.slot], ent->entstate, owners_view))
        return {last.slot, static_cast<short>(number), last.quiet};

    int         slot = static_cast<int>(next % StoreSize());
    entstate_s &stored = svs.client_entities[slot];
    memcpy(&stored, &ent->entstate, sizeof(stored));  // padding too, for the comparison above
    if (owners_view)
        stored.bbox_packed = 0;
    last = {next, slot, MSG_DeltaEntityIsQuiet(&stored)};
    svs.next_client_state = next + 1;
    return {slot, static_cast<short>(number), last.quiet};
}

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

// distance(a, b) > limit, decided as the float distance would be, with the
// square root taken only within a hair of the limit.
bool FartherThan(const vec3_t a, const vec3_t b, float limit)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    double squared = static_cast<double>(d[0]) * d[0] + static_cast<double>(d[1]) * d[1] +
                     static_cast<double>(d[2]) * d[2];
    double l = limit;
    if (squared > l * l * 1.001)
        return true;
    if (squared < l * l * 0.999)
        return false;
    return static_cast<float>(std::sqrt(squared)) > limit;  // NaN lands here: not farther
}

// The view area's connections as the frame's area bits hold them. The bits
// of area 0 and of areas past them say nothing; those ask the map.
struct view_areas_s {
    int         area;
    const byte *bits;
    int         bytes;

    bool HasBit(int other) const { return area && other >= 0 && (other >> 3) < bytes; }
    bool Bit(int other) const { return (bits[other >> 3] >> (other & 7)) & 1; }
    bool Decides(const edict_s *ent) const { return HasBit(ent->area1) && (!ent->area2 || HasBit(ent->area2)); }
    bool Reaches(const edict_s *ent) const { return Bit(ent->area1) || (ent->area2 && Bit(ent->area2)); }
};

bool InFatPVS(const edict_s *ent)
{
    if (ent->cluster_count == -1)
        return CM_HeadnodeVisible(ent->head_node, fatpvs);
    for (int i = 0; i < ent->cluster_count && i < 16; i++) {
        int c = ent->clusters[i];
        if (c >= 0 && (fatpvs[c >> 3] & (1 << (c & 7))))
            return true;
    }
    return false;
}

bool ShowsAnything(const entstate_s &s) { return s.modelindex || s.effect_flags || s.loop_sound; }

// An entity with no model shows only its effects, and those only so far.
bool EffectsOutOfSight(const entstate_s &s, const vec3_t org)
{
    return !s.modelindex && !(s.effect_flags & EF_ALWAYS_ADDTOVIEW) && FartherThan(org, s.origin, EFFECT_ONLY_DISTANCE);
}

// The tests of an entity read three lines of its record far apart: ask for
// them a few entities ahead of the scan.
constexpr int PREFETCH_AHEAD = 4;
void PrefetchTests(const edict_s *ent)
{
    __builtin_prefetch(&ent->entstate.origin);
    __builtin_prefetch(&ent->just_freed);
    __builtin_prefetch(&ent->area1);
}

// What storing an entity reads: its owner, its hint and its state's lines,
// and the lines of the state it was last stored as.
void PrefetchState(const edict_s *ent)
{
    __builtin_prefetch(&ent->owner);
    int number = NUM_FOR_EDICT(ent);
    const stored_state_s &hint = snapshot_cache.last[number][0];
    __builtin_prefetch(&hint);
}

// Whether the client is sent this entity this frame.
bool SeenBy(const edict_s *ent, const edict_s *clent, unsigned client_bit, const vec3_t org,
            const view_areas_s &view)
{
    if (ent->just_freed && (ent->sent_to_clients & client_bit))
        return true;  // its removal must reach the client
    if ((ent->server_flags & SVF_NOCLIENT) || !ent->in_use)
        return false;
    if (ent->server_flags & SVF_ALWAYS_SEND)
        return true;
    const entstate_s &s = ent->entstate;
    if (ent != clent && view.Decides(ent)) {
        // The same tests in the order that settles most entities soonest:
        // most lie in areas the view does not reach, and only the near test
        // can take those.
        if (!view.Reaches(ent) || !InFatPVS(ent))
            return !FartherThan(org, s.origin, ALWAYS_SEE_DISTANCE) && ShowsAnything(s);
        return ShowsAnything(s) && !EffectsOutOfSight(s, org);  // beyond 2000, not within 100 either
    }
    if (!ShowsAnything(s))
        return false;
    if (ent == clent || !FartherThan(org, s.origin, ALWAYS_SEE_DISTANCE))
        return true;
    if (!CM_AreasConnected(view.area, ent->area1) &&
        (!ent->area2 || !CM_AreasConnected(view.area, ent->area2)))
        return false;
    return InFatPVS(ent) && !EffectsOutOfSight(s, org);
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
        const frame_entity_s *newent = newindex < to->num_entities ? &to->entities[newindex] : nullptr;
        const frame_entity_s *oldent = oldindex < from_count ? &from->entities[oldindex] : nullptr;
        int                   newnum = newent ? newent->number : LIST_END;
        int                   oldnum = oldent ? oldent->number : LIST_END;

        if (newnum == oldnum) {
            if (FreedAndSeen(newnum, client_bit))
                WriteRemoval(msg, newnum, true);
            else if (newent->slot != oldent->slot || !newent->quiet)  // the same stored state says nothing
                MSG_WriteDeltaEntity(&StoredState(*oldent), &StoredState(*newent), msg, false);
            oldindex++;
            newindex++;
        } else if (newnum < oldnum) {
            if (FreedAndSeen(newnum, client_bit))
                WriteRemoval(msg, newnum, true);
            else
                MSG_WriteDeltaEntity(&sv.baselines[newnum], &StoredState(*newent), msg, true);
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
    if (snapshot_cache.store != svs.client_entities || snapshot_cache.store_size != StoreSize())
        ResetCacheForStore();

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

    // First the entities the client sees, then their states: each pass asks
    // for the lines it will read a few entities ahead.
    const view_areas_s view{clientarea, frame->area_bits, frame->area_bytes};
    unsigned           client_bit = 1u << (NUM_FOR_EDICT(clent) - 1);
    int                count = ge->entity_count < MAX_NETWORKABLE_EDICTS ? ge->entity_count : MAX_NETWORKABLE_EDICTS;
    int                seen = 0;
    for (int e = 1; e < count; e++) {
        if (e + PREFETCH_AHEAD < count)
            PrefetchTests(EDICT_NUM(e + PREFETCH_AHEAD));
        if (SeenBy(EDICT_NUM(e), clent, client_bit, org, view))
            frame->entities[seen++].number = static_cast<short>(e);
    }

    for (int i = 0; i < seen; i++) {
        if (i + PREFETCH_AHEAD < seen)
            PrefetchState(EDICT_NUM(frame->entities[i + PREFETCH_AHEAD].number));
        int      e = frame->entities[i].number;
        edict_s *ent = EDICT_NUM(e);
        ent->sent_to_clients |= client_bit;
        if (ent->entstate.entity_number != e) {
            Com_DPrintf("FIXING ENT->S.NUMBER!!!\n");
            ent->entstate.entity_number = static_cast<short>(e);
        }
        frame->entities[i] = StoreEntityState(ent, e, ent->owner == clent);
    }
    frame->num_entities = seen;
    svs.next_client_entities += seen;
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
