// Snapshots: which entities each client sees, kept per client frame, and
// the frame, player-state and packet-entities messages coded against the
// frame the client last acknowledged. The states a frame lists are stored
// once for all clients and stored again only when they change, so that an
// unchanged entity is neither copied nor delta-coded field by field.
#include "server.h"
#include "qcommon/msg_ents.h"
#include "qcommon/msg_pstate.h"

#include <algorithm>
#include <bit>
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
// (no box): a hint, trusted once its slot was compared with the state in
// the current look.
struct stored_state_s {
    int64_t index = -1;  // -1: none
    int     slot = 0;
    bool    quiet = false;
    int64_t look = -1;  // the look in which the slot was last found equal to the entity
};

// What building a frame reads of an entity, gathered once per look, so that
// a client's frame reads one short record an entity instead of its game
// record. `sent` and `number` follow what the frames of the look write.
enum {
    LOOK_IN_USE = 1,
    LOOK_NOCLIENT = 2,
    LOOK_ALWAYS_SEND = 4,
    LOOK_SHOWS = 8,
    LOOK_EFFECTS_ONLY = 16,
    LOOK_FREED = 32
};
constexpr int LOOK_CLUSTERS = 4;  // an entity in more is looked up in its record
struct entity_look_s {
    vec3_t         origin;
    int            area1, area2;
    const edict_s *owner;
    unsigned       sent;  // sent_to_clients
    short          number;
    short          flags;  // LOOK_*
    int            cluster_count;
    int            clusters[LOOK_CLUSTERS];
};

// The frames of one server frame are built from one look at the entities:
// the game does not run while the server sends, except when a client is
// dropped, which starts a new look.
struct look_key_s {
    int               frame_num, spawn_count;
    int64_t           epoch;
    const void       *entities;
    int               entity_count, entity_size;
    const entstate_s *store;
    int64_t           store_size;
    bool              operator==(const look_key_s &) const = default;
};

// The entities a client may see, found without visiting the rest: by area,
// and by a grid cell of their origin for the near test. Entities that can
// never be seen are in neither; freed, always-sent and odd ones (areas
// without bits, origins off the grid) are tried by every client.
constexpr int   GRID_CELLS = 64;
constexpr float GRID_CELL = 128;
constexpr float GRID_MIN = -GRID_CELLS * GRID_CELL / 2;
struct look_lists_s {
    int   max_area;  // the highest area an entity of the lists is in
    int   area_first[MAX_MAP_AREAS + 1];
    short by_area[2 * MAX_NETWORKABLE_EDICTS];
    int   cell_first[GRID_CELLS * GRID_CELLS + 1];
    short by_cell[MAX_NETWORKABLE_EDICTS];
    int   special_count;
    short specials[MAX_NETWORKABLE_EDICTS];
};

struct snapshot_world_s {
    look_key_s     key;
    int64_t        look;  // counts the looks taken
    int            count;
    entity_look_s  entities[MAX_NETWORKABLE_EDICTS];
    stored_state_s stored[MAX_NETWORKABLE_EDICTS][2];
    look_lists_s   lists;
};

byte             fatpvs[MAX_MAP_LEAFS / 8];
snapshot_world_s snapshot_world;

int64_t StoreSize() { return static_cast<int64_t>(svs.num_client_entities) * CLIENT_STATE_STORE; }

const entstate_s &StoredState(const frame_entity_s &e) { return svs.client_entities[e.slot]; }

bool ShowsAnything(const entstate_s &s) { return s.modelindex || s.effect_flags || s.loop_sound; }

// The last delta written for each entity, by the stored states it joined:
// clients that saw the same two states get the same bytes. Stored states do
// not change, so only deltas that read nothing else are kept.
constexpr int DELTA_MEMO_BYTES = 96;
struct delta_memo_s {
    int64_t from = -1, to = -1;  // stored-state indexes
    int     length = 0;
    byte    bytes[DELTA_MEMO_BYTES];
};
delta_memo_s delta_memo[MAX_NETWORKABLE_EDICTS];

void WriteStoredDelta(msgbuf_s *msg, const frame_entity_s &from, const frame_entity_s &to)
{
    const entstate_s &a = StoredState(from), &b = StoredState(to);
    if (MSG_DeltaEntityReadsMore(&b)) {
        MSG_WriteDeltaEntity(&a, &b, msg, false);
        return;
    }
    delta_memo_s &m = delta_memo[to.number];
    if (m.from != from.index || m.to != to.index) {
        byte     buf[DELTA_MEMO_BYTES];
        msgbuf_s scratch;
        SZ_Init(&scratch, buf, sizeof(buf));
        scratch.allow_overflow = true;
        MSG_WriteDeltaEntity(&a, &b, &scratch, false);
        if (scratch.overflowed) {
            MSG_WriteDeltaEntity(&a, &b, msg, false);
            return;
        }
        m.from = from.index;
        m.to = to.index;
        m.length = scratch.cur_size;
        memcpy(m.bytes, buf, scratch.cur_size);
    }
    // a delta that does not fit is written field by field, to overflow as it always has
    if (static_cast<long long>(msg->cur_size) + m.length > msg->max_size)
        MSG_WriteDeltaEntity(&a, &b, msg, false);
    else
        SZ_Write(msg, m.bytes, m.length);
}

int NetworkedCount() { return ge->entity_count < MAX_NETWORKABLE_EDICTS ? ge->entity_count : MAX_NETWORKABLE_EDICTS; }

look_key_s CurrentLookKey()
{
    return {sv.frame_num,     svs.spawn_count, svs.snapshot_epoch,  ge->entities,
            NetworkedCount(), ge->entity_size, svs.client_entities, StoreSize()};
}

int GridCoord(float v) { return static_cast<int>((v - GRID_MIN) / GRID_CELL); }

bool OnGrid(const vec3_t p)
{
    return p[0] >= GRID_MIN && p[0] < -GRID_MIN && p[1] >= GRID_MIN && p[1] < -GRID_MIN;  // NaN is not
}

int GridCell(const vec3_t p) { return GridCoord(p[1]) * GRID_CELLS + GridCoord(p[0]); }

bool EverSeen(const entity_look_s &l)
{
    int f = l.flags;
    return (f & LOOK_FREED) || ((f & LOOK_IN_USE) && !(f & LOOK_NOCLIENT) && (f & (LOOK_ALWAYS_SEND | LOOK_SHOWS)));
}

bool TriedByAll(const entity_look_s &l)
{
    auto odd = [](int area) { return area < 0 || area >= MAX_MAP_AREAS; };
    return (l.flags & (LOOK_FREED | LOOK_ALWAYS_SEND)) || odd(l.area1) || odd(l.area2) || !OnGrid(l.origin);
}

// Counting sorts by area and by cell, in entity order.
void MakeLookLists(int count)
{
    look_lists_s &ls = snapshot_world.lists;
    ls.max_area = 0;
    ls.special_count = 0;
    memset(ls.area_first, 0, sizeof(ls.area_first));
    memset(ls.cell_first, 0, sizeof(ls.cell_first));
    for (int e = 1; e < count; e++) {
        const entity_look_s &l = snapshot_world.entities[e];
        if (!EverSeen(l))
            continue;
        if (TriedByAll(l)) {
            ls.specials[ls.special_count++] = static_cast<short>(e);
            continue;
        }
        ls.area_first[l.area1 + 1]++;
        if (l.area2 && l.area2 != l.area1)
            ls.area_first[l.area2 + 1]++;
        ls.cell_first[GridCell(l.origin) + 1]++;
        ls.max_area = std::max({ls.max_area, l.area1, l.area2});
    }
    for (int a = 0; a < MAX_MAP_AREAS; a++)
        ls.area_first[a + 1] += ls.area_first[a];
    for (int c = 0; c < GRID_CELLS * GRID_CELLS; c++)
        ls.cell_first[c + 1] += ls.cell_first[c];
    int area_fill[MAX_MAP_AREAS], cell_fill[GRID_CELLS * GRID_CELLS];
    memcpy(area_fill, ls.area_first, sizeof(area_fill));
    memcpy(cell_fill, ls.cell_first, sizeof(cell_fill));
    for (int e = 1; e < count; e++) {
        const entity_look_s &l = snapshot_world.entities[e];
        if (!EverSeen(l) || TriedByAll(l))
            continue;
        ls.by_area[area_fill[l.area1]++] = static_cast<short>(e);
        if (l.area2 && l.area2 != l.area1)
            ls.by_area[area_fill[l.area2]++] = static_cast<short>(e);
        ls.by_cell[cell_fill[GridCell(l.origin)]++] = static_cast<short>(e);
    }
}

void TakeLook(const look_key_s &key, int count)
{
    snapshot_world_s &w = snapshot_world;
    if (key.store != w.key.store || key.store_size != w.key.store_size) {
        for (auto &views : w.stored)
            for (stored_state_s &s : views)
                s = {-1, 0, false, -1};
        for (delta_memo_s &m : delta_memo)
            m.from = m.to = -1;
    }
    w.key = key;
    w.look++;
    w.count = count;
    for (int e = 1; e < count; e++) {
        const edict_s *ent = EDICT_NUM(e);
        entity_look_s &l = w.entities[e];
        VectorCopy(ent->entstate.origin, l.origin);
        l.area1 = ent->area1;
        l.area2 = ent->area2;
        l.owner = ent->owner;
        l.sent = ent->sent_to_clients;
        l.number = ent->entstate.entity_number;
        l.cluster_count = ent->cluster_count;
        for (int i = 0; i < LOOK_CLUSTERS && i < ent->cluster_count; i++)
            l.clusters[i] = ent->clusters[i];
        l.flags = static_cast<short>(
            (ent->in_use ? LOOK_IN_USE : 0) | (ent->just_freed ? LOOK_FREED : 0) |
            (ent->server_flags & SVF_NOCLIENT ? LOOK_NOCLIENT : 0) |
            (ent->server_flags & SVF_ALWAYS_SEND ? LOOK_ALWAYS_SEND : 0) |
            (ShowsAnything(ent->entstate) ? LOOK_SHOWS : 0) |
            (!ent->entstate.modelindex && !(ent->entstate.effect_flags & EF_ALWAYS_ADDTOVIEW) ? LOOK_EFFECTS_ONLY : 0));
    }
    MakeLookLists(count);
}

// The owner's view has no box; everything else is compared whole.
bool SameState(const entstate_s &stored, const entstate_s &s, bool owners_view)
{
    if (!owners_view)
        return !memcmp(&stored, &s, sizeof(s));
    constexpr size_t box = offsetof(entstate_s, bbox_packed), after = box + sizeof(s.bbox_packed);
    const byte      *a = reinterpret_cast<const byte *>(&stored), *b = reinterpret_cast<const byte *>(&s);
    return !stored.bbox_packed && !memcmp(a, b, box) && !memcmp(a + after, b + after, sizeof(s) - after);
}

// The entity's state as this client is to get it, stored or found stored:
// compared once per look. A stored state is taken again only while it is at
// most one ring of entries old, so that with the store twice the ring no
// reference frame still in use can lose it.
frame_entity_s StoreEntityState(const edict_s *ent, int number, bool owners_view, bool compare)
{
    stored_state_s &last = snapshot_world.stored[number][owners_view];
    int64_t         next = svs.next_client_state;
    if (last.index >= 0 && last.index < next && next - last.index <= svs.num_client_entities &&
        ((last.look == snapshot_world.look && !compare) ||
         SameState(svs.client_entities[last.slot], ent->entstate, owners_view))) {
        last.look = snapshot_world.look;
        return {last.index, last.slot, static_cast<short>(number), last.quiet};
    }

    int         slot = static_cast<int>(next % StoreSize());
    entstate_s &stored = svs.client_entities[slot];
    memcpy(&stored, &ent->entstate, sizeof(stored));  // padding too, for the comparison above
    if (owners_view)
        stored.bbox_packed = 0;
    last = {next, slot, MSG_DeltaEntityIsQuiet(&stored), snapshot_world.look};
    svs.next_client_state = next + 1;
    return {next, slot, static_cast<short>(number), last.quiet};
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

// The current look knows which entities are freed; only those need their
// record read.
bool FreedAndSeen(int number, unsigned client_bit, bool look_current)
{
    if (look_current && !(snapshot_world.entities[number].flags & LOOK_FREED))
        return false;
    const edict_s *ent = EDICT_NUM(number);
    return ent->just_freed && (ent->sent_to_clients & client_bit);
}

// distance(a, b) > limit, decided as the float distance would be, with the
// square root taken only within a hair of the limit.
inline bool FartherThan(const vec3_t a, const vec3_t b, float limit)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    // the distance is never below one axis of it
    if (std::fabs(d[0]) > limit || std::fabs(d[1]) > limit || std::fabs(d[2]) > limit)
        return true;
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
    bool Decides(const entity_look_s &l) const { return HasBit(l.area1) && (!l.area2 || HasBit(l.area2)); }
    bool Reaches(const entity_look_s &l) const { return Bit(l.area1) || (l.area2 && Bit(l.area2)); }
    bool Connected(int other) const { return CM_AreasConnected(area, other); }
};

bool InFatPVS(const int *clusters, int count)
{
    for (int i = 0; i < count && i < 16; i++) {
        int c = clusters[i];
        if (c >= 0 && (fatpvs[c >> 3] & (1 << (c & 7))))
            return true;
    }
    return false;
}

bool InFatPVS(const entity_look_s &l, int e)
{
    if (l.cluster_count >= 0 && l.cluster_count <= LOOK_CLUSTERS)
        return InFatPVS(l.clusters, l.cluster_count);
    const edict_s *ent = EDICT_NUM(e);
    if (ent->cluster_count == -1)
        return CM_HeadnodeVisible(ent->head_node, fatpvs);
    return InFatPVS(ent->clusters, ent->cluster_count);
}

// An entity with no model shows only its effects, and those only so far.
bool EffectsOutOfSight(const entity_look_s &l, const vec3_t org)
{
    return (l.flags & LOOK_EFFECTS_ONLY) && FartherThan(org, l.origin, EFFECT_ONLY_DISTANCE);
}

// Whether the client is sent entity `e` this frame.
bool SeenBy(int e, const edict_s *clent, int clent_number, unsigned client_bit, const vec3_t org,
            const view_areas_s &view)
{
    const entity_look_s &l = snapshot_world.entities[e];
    if ((l.flags & LOOK_FREED) && (EDICT_NUM(e)->sent_to_clients & client_bit))
        return true;  // its removal must reach the client
    if ((l.flags & LOOK_NOCLIENT) || !(l.flags & LOOK_IN_USE))
        return false;
    if (l.flags & LOOK_ALWAYS_SEND)
        return true;
    bool shows = l.flags & LOOK_SHOWS;
    if (e != clent_number && view.Decides(l)) {
        // The same tests in the order that settles most entities soonest:
        // most lie in areas the view does not reach, and only the near test
        // can take those.
        if (!view.Reaches(l) || !InFatPVS(l, e))
            return shows && !FartherThan(org, l.origin, ALWAYS_SEE_DISTANCE);
        return shows && !EffectsOutOfSight(l, org);  // beyond 2000, not within 100 either
    }
    if (!shows)
        return false;
    if (e == clent_number || !FartherThan(org, l.origin, ALWAYS_SEE_DISTANCE))
        return true;
    if (!view.Connected(l.area1) && (!l.area2 || !view.Connected(l.area2)))
        return false;
    return InFatPVS(l, e) && !EffectsOutOfSight(l, org);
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

    bool look_current = CurrentLookKey() == snapshot_world.key;
    int  from_count = from ? from->num_entities : 0;
    int  newindex = 0, oldindex = 0;
    while (newindex < to->num_entities || oldindex < from_count) {
        const frame_entity_s *newent = newindex < to->num_entities ? &to->entities[newindex] : nullptr;
        const frame_entity_s *oldent = oldindex < from_count ? &from->entities[oldindex] : nullptr;
        int                   newnum = newent ? newent->number : LIST_END;
        int                   oldnum = oldent ? oldent->number : LIST_END;

        if (newnum == oldnum) {
            if (FreedAndSeen(newnum, client_bit, look_current))
                WriteRemoval(msg, newnum, true);
            else if (newent->index != oldent->index || !newent->quiet)  // the same stored state says nothing
                WriteStoredDelta(msg, *oldent, *newent);
            oldindex++;
            newindex++;
        } else if (newnum < oldnum) {
            if (FreedAndSeen(newnum, client_bit, look_current))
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

    int        count = NetworkedCount();
    look_key_s key = CurrentLookKey();
    if (!(key == snapshot_world.key))
        TakeLook(key, count);

    // First the entities the client sees, then their states.
    const view_areas_s view{clientarea, frame->area_bits, frame->area_bytes};
    int                clent_number = NUM_FOR_EDICT(clent);
    unsigned           client_bit = 1u << (clent_number - 1);
    int                seen = 0;
    auto               try_entity = [&](int e) {
        if (SeenBy(e, clent, clent_number, client_bit, org, view))
            frame->entities[seen++].number = static_cast<short>(e);
    };
    const look_lists_s &ls = snapshot_world.lists;
    bool                lists_answer = clientarea && ls.max_area >> 3 < frame->area_bytes && OnGrid(org);
    if (!lists_answer) {
        for (int e = 1; e < count; e++)
            try_entity(e);
    } else {
        // With every listed area in the view's bits, an entity the tests
        // take is in a reached area, near enough on the grid, the client's
        // own, or tried by all.
        uint64_t candidates[MAX_NETWORKABLE_EDICTS / 64] = {};
        auto     mark = [&](int e) { candidates[e >> 6] |= 1ull << (e & 63); };
        for (int i = 0; i < ls.special_count; i++)
            mark(ls.specials[i]);
        mark(clent_number);
        for (int a = 0; a <= ls.max_area; a++)
            if (view.Bit(a))
                for (int i = ls.area_first[a]; i < ls.area_first[a + 1]; i++)
                    mark(ls.by_area[i]);
        constexpr float reach = ALWAYS_SEE_DISTANCE + 1;  // a unit more than the near test
        int             x0 = std::max(0, GridCoord(std::max(org[0] - reach, GRID_MIN)));
        int             x1 = std::min(GRID_CELLS - 1, GridCoord(std::min(org[0] + reach, -GRID_MIN - 1)));
        int             y0 = std::max(0, GridCoord(std::max(org[1] - reach, GRID_MIN)));
        int             y1 = std::min(GRID_CELLS - 1, GridCoord(std::min(org[1] + reach, -GRID_MIN - 1)));
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                for (int i = ls.cell_first[y * GRID_CELLS + x]; i < ls.cell_first[y * GRID_CELLS + x + 1]; i++)
                    mark(ls.by_cell[i]);
        for (int w = 0; w < MAX_NETWORKABLE_EDICTS / 64; w++)
            for (uint64_t bits = candidates[w]; bits; bits &= bits - 1) {
                int e = w * 64 + std::countr_zero(bits);
                if (e >= 1 && e < count)
                    try_entity(e);
            }
    }

    for (int i = 0; i < seen; i++) {
        int            e = frame->entities[i].number;
        edict_s       *ent = EDICT_NUM(e);
        entity_look_s &l = snapshot_world.entities[e];
        // Only the sending of a freed entity takes bits away, so a bit the
        // look has is in the record too.
        if (!(l.sent & client_bit) || (l.flags & LOOK_FREED)) {
            ent->sent_to_clients |= client_bit;
            l.sent |= client_bit;
        }
        bool fixed = l.number != e;
        if (fixed) {
            Com_DPrintf("FIXING ENT->S.NUMBER!!!\n");
            ent->entstate.entity_number = static_cast<short>(e);
            l.number = static_cast<short>(e);
        }
        frame->entities[i] = StoreEntityState(ent, e, l.owner == clent, fixed);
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
