// Client effects on the server: the frame's world effects, the entity effect
// buffers and the 512 persistent effects, and which of them each client is
// sent. The game's effects are trusted to be well formed, not to be small:
// every store checks the room it has and refuses, with a message, what does
// not fit.
#include "server.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>
#include <cstring>

// Every effect is first encoded into a scratch message, so its length is known before it is
// stored. It then goes to the frame's shared world buffer, to a buffer owned by one entity, or to
// a persistent slot that stays until it is removed. SV_WriteClientEffects runs once per client and
// sends from the world buffer and the persistent slots, using one mask bit per client to remember
// who has which persistent effect. SV_ClearWorldEffects must wait until the last client has been
// written, while persistent slots carry over between frames.
persistent_effect_s Persistant_Effects_Array[MAX_PERSISTANT_EFFECTS];
// While true, the next fresh or reliable effects written are preceded by the frame number, and
// that write turns the flag off again.
qboolean            just_loaded_hack;

constexpr int MAX_WORLD_EFFECTS = 256;
constexpr int WORLD_EFFECTS_BYTES = 4096;
constexpr int MAX_EFFECTS_PER_BLOCK = 255;  // the block's count is a byte

// The frame's world effects, emptied after every client has been served.
struct world_effects_s {
    byte             buffer[WORLD_EFFECTS_BYTES];
    int              used;
    // Here data points at the shared buffer, position is where the effect starts and size is its
    // length. In an entity's buffer the same fields mean the fill mark and the capacity.
    effects_buffer_s entries[MAX_WORLD_EFFECTS];
    vec3_t           origins[MAX_WORLD_EFFECTS];
    int              owned[MAX_WORLD_EFFECTS];  // carries an owner: goes to everybody
    int              count;
    // Counts the persistent slots in use, not this frame's effects, so the per-frame clear leaves
    // it alone.
    int              persistent_count;
};
static world_effects_s worldEffects;

static const char *const remover_names[] = {
    "REMOVE SHIELD",          "REMOVE TELEPORT PAD",
    "REMOVE METEORS",         "REMOVE LEADER",
    "REMOVE LEADER ON DEATH", "REMOVE LEADER ON DISCONNECT",
    "REMOVE SHRINE BALLS",    "REMOVE FIRE",
    "REMOVE WATER",           "REMOVE FISH BUBBLES",
    "REMOVE ENTITY REMOVE",   "REMOVE LIGHT",
    "REMOVE SMOKE",           "REMOVE PRIESTESS",
    "REMOVE PLAYER DIE",      "REMOVE PORTAL",
};
constexpr int NUM_REMOVERS = static_cast<int>(sizeof(remover_names) / sizeof(remover_names[0]));

static const char *RemoverName(unsigned id)
{
    // The unsigned parameter turns a negative id into a huge one, so one comparison covers both
    // ends: 15 gives "REMOVE PORTAL", while 16 and -1 both give "UNKNOWN REMOVER".
    return id < static_cast<unsigned>(NUM_REMOVERS) ? remover_names[id] : "UNKNOWN REMOVER";
}

// ---------------------------------------------------------------------------
// Encoding

constexpr int NO_EVENT = -1000;  // plain form: no event word bits at all

struct effect_words_s {
    int  type;
    int  flags;
    int  event;         // NO_EVENT, or the signed event id
    bool always_flags;  // persistent records always carry the flag byte
};

// Encodes one effect into `out`; answers whether an owner number went in.
static bool EncodeEffect(msgbuf_s *out, edict_s *ent, effect_words_s w, const vec3_t origin, const char *format,
                         va_list args)
{
    // FXF_TO_ALL alone also puts an owner number in the message; without an entity that number is
    // 0.
    const bool with_owner = (w.flags & (FXF_TO_ALL | FXF_WITH_OWNER)) != 0;
    int        owner = ent && with_owner ? NUM_FOR_EDICT(ent) : 0;
    // An owner such as 300 does not fit a byte. The flag must be set before the flag byte is
    // written below, because it announces the wider number. Only this function's copy of the words
    // changes.
    if (owner > 255)
        w.flags |= FXF_OWNER_SHORT;

    // An event id of 0 or more writes the type, the id and the flags. A negative id writes no id
    // byte but still writes the flags, even when they are 0. Without an event, zero flags are left
    // out altogether unless always_flags is set.
    if (w.event != NO_EVENT) {
        if (w.event >= 0) {
            MSG_WriteShort(out, w.type | FX_WORD_EVENT);
            MSG_WriteByte(out, w.event);
        } else {
            MSG_WriteShort(out, w.type | FX_WORD_FLAGS);
        }
        MSG_WriteByte(out, w.flags);
    } else if (w.flags || w.always_flags) {
        MSG_WriteShort(out, w.type | FX_WORD_FLAGS);
        MSG_WriteByte(out, w.flags);
    } else {
        MSG_WriteShort(out, w.type);
    }

    if (with_owner) {
        if (w.flags & FXF_OWNER_SHORT)
            MSG_WriteShort(out, owner);
        else
            MSG_WriteByte(out, owner);
    }
    // An effect placed at its owner carries no position at all. Otherwise a position is always
    // written, with a null origin sent as the zero vector.
    if (!(w.flags & FXF_AT_OWNER))
        MSG_WritePos(out, origin ? origin : vec3_origin);
    if (format)
        ParseEffectToSizeBuf(out, format, args);
    return with_owner;
}

// Returns the number of bytes stored, or 0 when the effect was dropped, in which case neither
// store has taken any part of it.
static int WriteEffect(edict_s *ent, effect_words_s w, const vec3_t origin, const char *format, va_list args)
{
    byte     scratch[MAX_MSGLEN];
    msgbuf_s out;
    SZ_Init(&out, scratch, sizeof(scratch));
    out.allow_overflow = true;
    const bool owned = EncodeEffect(&out, ent, w, origin, format, args);
    if (out.overflowed) {
        Com_Printf("WARNING: effect %i is too long and was dropped\n", w.type);
        return 0;
    }
    const int length = out.cur_size;

    // Effects that carry an owner, and those without an entity, go to the world list; the rest
    // stay with their entity.
    if ((w.flags & (FXF_TO_ALL | FXF_WITH_OWNER)) || !ent) {
        world_effects_s &wfx = worldEffects;
        // Either limit can refuse: with 4090 bytes used, a 10-byte effect would end at 4100, past
        // 4096, even if entries are left.
        if (wfx.count >= MAX_WORLD_EFFECTS || wfx.used + length > WORLD_EFFECTS_BYTES) {
            Com_Printf("WARNING: world effects full this frame, effect %i dropped\n", w.type);
            return 0;
        }
        memcpy(wfx.buffer + wfx.used, scratch, length);
        effects_buffer_s &e = wfx.entries[wfx.count];
        e.data = wfx.buffer;
        e.size = length;
        e.position = wfx.used;
        e.count = 1;
        wfx.owned[wfx.count] = owned;
        // An effect for everyone leaves its origin slot stale. That does no harm, because such an
        // effect is marked as owned and ChooseWorldEffects takes owned ones before it looks at the
        // origin.
        if (!(w.flags & FXF_TO_ALL))
            VectorCopy(origin ? origin : vec3_origin, wfx.origins[wfx.count]);
        wfx.count++;
        wfx.used += length;
        return length;
    }

    effects_buffer_s &fx = ent->entstate.effect_buffer;
    // An entity gets its buffer with its first effect, so entities without effects take nothing
    // from the pool.
    if (!fx.data) {
        fx.data = static_cast<byte *>(ResMngr_AllocateResource(&sv_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE));
        fx.size = ENTITY_FX_BUF_BLOCK_SIZE;
        fx.position = 0;
        fx.count = 0;
    }
    // The count stops at 127 effects, even when there are bytes left.
    if (fx.position + length > fx.size || fx.count >= 0x7f) {
        Com_Printf("WARNING: effect buffer of entity %i full, effect %i dropped\n", NUM_FOR_EDICT(ent), w.type);
        return 0;
    }
    memcpy(fx.data + fx.position, scratch, length);
    fx.position += length;
    fx.count++;
    return length;
}

int PF_WriteEffect(edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int length = WriteEffect(ent, {type, flags, NO_EVENT, false}, origin, format, args);
    va_end(args);
    return length;
}

int PF_WriteEffectEvent(byte EventId, edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // The cast makes ids from 128 up negative: 200 becomes -56, which the encoder takes as an
    // effect without an event id.
    int length = WriteEffect(ent, {type, flags, static_cast<signed char>(EventId), false}, origin, format, args);
    va_end(args);
    return length;
}

void PF_RemoveEffects(edict_s *ent, int type)
{
    // The type to remove travels as the effect's parameter. FXF_AT_OWNER makes the null origin
    // harmless, and FXF_TO_ALL sends the removal through the world list, reliably and to each
    // client.
    PF_WriteEffect(ent, FX_REMOVE_EFFECTS, FXF_AT_OWNER | FXF_TO_ALL, nullptr, "s", type);
}

void PF_RemoveEffectsEvent(byte EventId, edict_s *ent, int type)
{
    PF_WriteEffectEvent(EventId, ent, FX_REMOVE_EFFECTS, FXF_AT_OWNER | FXF_TO_ALL, nullptr, "s", type);
}

void SV_ClearWorldEffects()
{
    // The old bytes and entries stay in memory; resetting both counters puts them out of reach.
    worldEffects.used = 0;
    worldEffects.count = 0;
}

int SV_WorldEffectCount() { return worldEffects.count; }

const effects_buffer_s *SV_WorldEffect(int index)
{
    // The pointer leads into the shared table, so it describes this effect only until the world
    // effects are cleared and refilled.
    return index >= 0 && index < worldEffects.count ? &worldEffects.entries[index] : nullptr;
}

// ---------------------------------------------------------------------------
// Persistent effects

int PF_StorePersistantEffect(edict_s *ent, int type, int flags, const vec3_t origin, const char *format, ...)
{
    int slot = -1;
    // Recounts before giving up, since code that changes the table directly leaves the count too
    // high.
    if (worldEffects.persistent_count >= MAX_PERSISTANT_EFFECTS)
        SV_CountPersistantEffects();  // the table may have been cleared whole
    if (worldEffects.persistent_count < MAX_PERSISTANT_EFFECTS)
        for (int i = 0; i < MAX_PERSISTANT_EFFECTS && slot < 0; i++)
            if (!Persistant_Effects_Array[i].in_use)
                slot = i;
    // A count that disagrees with the table must not hand out slot -1.
    if (slot < 0) {
        Com_DPrintf("Warning : Unable to create persistant effect\n");
        return PERSISTENT_EFFECT_NONE;
    }

    byte     scratch[MAX_MSGLEN];
    msgbuf_s out;
    SZ_Init(&out, scratch, sizeof(scratch));
    out.allow_overflow = true;
    va_list args;
    va_start(args, format);
    // The slot is still unclaimed here, so a refusal below leaves the table as it was.
    EncodeEffect(&out, ent, {type, flags, NO_EVENT, true}, origin, format, args);
    va_end(args);
    if (out.overflowed || out.cur_size > ENTITY_FX_BUF_BLOCK_SIZE) {
        Com_Printf("WARNING: persistent effect %i is longer than %i bytes and was not stored\n", type,
                   ENTITY_FX_BUF_BLOCK_SIZE);
        return PERSISTENT_EFFECT_NONE;
    }

    persistent_effect_s &fx = Persistant_Effects_Array[slot];
    memset(&fx, 0, sizeof(fx));
    memcpy(fx.data, scratch, out.cur_size);
    fx.size = out.cur_size;
    fx.in_use = true;
    fx.fx_type = type;
    // No bit set means no client has the effect yet, so each one gets it at its next write. The
    // demo mask works the same way but starts full: nothing is owed to it until a bit is cleared.
    fx.sent_mask = 0;
    fx.demo_mask = 0xffffffffu;
    worldEffects.persistent_count++;
    // The handle is the slot plus one, so slot 0 gives 1 and a handle of 0 or less never names an
    // effect. PF_RemovePersistantEffect subtracts the one again.
    return slot + 1;
}

// Frees the server's record only. Clients that already have the effect are told nothing here.
qboolean PF_RemovePersistantEffect(int toRemove, int call_from)
{
    if (toRemove <= 0) {
        Com_DPrintf("WARNING: Trying to remove a persistant effect of -1\n");
        return false;
    }
    if (toRemove > MAX_PERSISTANT_EFFECTS) {
        Com_DPrintf("WARNING: Trying to remove persistant effect %i, above %i\n", toRemove, MAX_PERSISTANT_EFFECTS);
        return false;
    }
    persistent_effect_s &fx = Persistant_Effects_Array[toRemove - 1];
    if (!fx.in_use) {
        Com_DPrintf("WARNING: Remove Persistant Effect not found !Call from %s, last deleted by %s, last effect "
                    "number %i\n",
                    RemoverName(static_cast<unsigned>(call_from)), RemoverName(fx.sent_mask), fx.fx_type);
        return false;
    }
    memset(fx.data, 0, sizeof(fx.data));
    fx.size = 0;
    fx.demo_mask = 0;
    fx.reserved = 0;
    fx.in_use = false;
    // In a free slot this field holds the id of whoever removed the effect, which the warning
    // above prints if it is removed twice. Storing a new effect turns the field back into a client
    // mask.
    fx.sent_mask = static_cast<unsigned>(call_from);
    worldEffects.persistent_count--;
    return true;
}

// Despite the name, the effects stay in their slots. Only the delivery marks are reset, so every
// client is sent the whole table again.
void ClearPersistantEffects()
{
    for (auto &fx : Persistant_Effects_Array) {
        fx.sent_mask = 0;
        fx.demo_mask = 0xffffffffu;
    }
    // a loaded level brings its own table, whose count the store relies on
    SV_CountPersistantEffects();
}

void SV_ClearPersistantEffectsSentTo(int entity_number)
{
    if (entity_number < 1 || entity_number > MAX_CLIENTS)
        return;
    // Entity 1 is client slot 0, so entity 3 clears bit 2. A newcomer in a reused slot is thus
    // sent the effects its predecessor already had.
    unsigned bit = 1u << (entity_number - 1);
    for (auto &fx : Persistant_Effects_Array)
        fx.sent_mask &= ~bit;
}

void SV_ClearFX()
{
    if (invalidGame) {
        Com_Printf("no update using incomplete game DLL\n");
    } else {
        SV_PrepWorldFrame();
    }
    // Unlike ClearPersistantEffects, this drops the effects themselves, and handles given out
    // earlier no longer name anything.
    memset(Persistant_Effects_Array, 0, sizeof(Persistant_Effects_Array));
    worldEffects.persistent_count = 0;
}

void SV_CountPersistantEffects()
{
    int n = 0;
    for (const auto &fx : Persistant_Effects_Array)
        n += fx.in_use ? 1 : 0;
    worldEffects.persistent_count = n;
}

// ---------------------------------------------------------------------------
// Sending

struct fx_list_s {
    int         count = 0;
    int         bytes = 0;
    // Holds pointers, not copies, so the stores must not change before the list is written. There
    // is room for every persistent and world effect together, which is why Add makes no check.
    const byte *data[MAX_PERSISTANT_EFFECTS + MAX_WORLD_EFFECTS];
    int         size[MAX_PERSISTANT_EFFECTS + MAX_WORLD_EFFECTS];

    void Add(const byte *d, int s)
    {
        data[count] = d;
        size[count] = s;
        count++;
        bytes += s;
    }
};

static void AddWorldEffect(fx_list_s &list, int i)
{
    const effects_buffer_s &e = worldEffects.entries[i];
    list.Add(e.data + e.position, e.size);
}

// Writes the lists as blocks of at most 255 effects each.
static void WriteBlocks(msgbuf_s *msg, const fx_list_s *const lists[], int nlists)
{
    int total = 0;
    for (int l = 0; l < nlists; l++)
        total += lists[l]->count;
    // The position runs on across blocks and lists: 300 effects become one block of 255 and one of
    // 45, and a block may take effects from both lists.
    int l = 0, i = 0;
    while (total > 0) {
        int n = total > MAX_EFFECTS_PER_BLOCK ? MAX_EFFECTS_PER_BLOCK : total;
        MSG_WriteByte(msg, svc_client_effect);
        MSG_WriteByte(msg, n);
        for (int k = 0; k < n; k++) {
            // Steps over used-up and empty lists. It cannot pass the last list, because total
            // counts exactly what they hold.
            while (i >= lists[l]->count) {
                l++;
                i = 0;
            }
            SZ_Write(msg, lists[l]->data[i], lists[l]->size[i]);
            i++;
        }
        total -= n;
    }
}

// The world effects this client can see: owned ones reliably, the rest
// unreliably when near enough, in the view cone far away, and in the PVS.
static void ChooseWorldEffects(svclient_s *client, fx_list_s &reliable, fx_list_s &unreliable)
{
    if (!worldEffects.count)
        return;
    const playerstate_s &ps = client->frames[sv.frame_num & UPDATE_MASK].player_state;
    // The factor makes the cone's half angle 0.6 of the field of view: 90 degrees gives 54, whose
    // cosine is about 0.588. That is wider than half the view, so effects just past the edge still
    // count.
    const float          cone = std::cos(ps.fov * 0.010471975f);

    vec3_t view_origin, angles, forward, view_point;
    // Camera positions arrive in eighths of a unit, so 800 means 100.
    for (int i = 0; i < 3; i++)
        view_origin[i] = client->last_cmd.camera_origin[i] * 0.125f;
    // Angles arrive as 65536 steps to a full turn and become radians here: 16384 is a quarter
    // turn. Pitch changes sign for DirFromAngles.
    angles[0] = -client->last_cmd.camera_angles[0] * 0.00009587379850017896f;
    angles[1] = client->last_cmd.camera_angles[1] * 0.00009587379850017896f;
    angles[2] = client->last_cmd.camera_angles[2] * 0.00009587379850017896f;
    DirFromAngles(angles, forward);
    // Distance and cone are measured from 200 units behind the camera, which keeps effects close
    // beside it inside the cone.
    VectorMA(view_origin, -200, forward, view_point);

    for (int i = 0; i < worldEffects.count; i++) {
        if (worldEffects.owned[i]) {
            AddWorldEffect(reliable, i);
            continue;
        }
        vec3_t v;
        VectorSubtract(worldEffects.origins[i], view_point, v);
        float d = VectorLength(v);
        if (d > sv_farclipdist->value)
            continue;
        // The dot product over the distance is the cosine of the angle off the view direction.
        // With a field of view of 90, a value of 0.5 is below 0.588 and is skipped. Checking the
        // distance first also keeps the divisor from being zero.
        if (d > 1000 && DotProduct(v, forward) / d < cone)
            continue;
        if (!PF_inPVS(view_origin, worldEffects.origins[i]))
            continue;
        AddWorldEffect(unreliable, i);
    }
}

void SV_WriteClientEffects(svclient_s *client)
{
    // Static because the lists are large. They are shared between calls, hence the reset for each
    // client.
    static fx_list_s reliable, unreliable, fresh, demo;
    reliable = {};
    unreliable = {};
    fresh = {};
    demo = {};

    ChooseWorldEffects(client, reliable, unreliable);

    msgbuf_s *rel = &client->netchan.message;
    // Keeps 200 bytes of the reliable message out of reach of persistent effects. Lowering the
    // cvar changes the limit for all clients, not just this one.
    int       cap = rel->max_size - 200;
    if (cap < sv_pers_fx_send_cut_off->value) {
        Com_Printf("WARNING: sv_pers_fx_send_cut_off exceeds %i and has been capped", cap);
        Cvar_SetValue("sv_pers_fx_send_cut_off", static_cast<float>(cap));
    }
    const int budget = static_cast<int>(sv_pers_fx_send_cut_off->value);
    // Reliable world effects are written later but counted now, so persistent effects leave room
    // for them.
    const int base = rel->cur_size + reliable.bytes;

    const unsigned bit = 1u << (client - svs.clients);
    for (persistent_effect_s &fx : Persistant_Effects_Array) {
        if (!fx.in_use)
            continue;
        if (!(fx.sent_mask & bit)) {
            // The test comes before the effect is added, so the last one may run past the budget.
            // Those left out keep their bit clear and are tried again next frame.
            if (base + fresh.bytes + demo.bytes >= budget)
                break;
            fresh.Add(fx.data, fx.size);
            // Marked as sent once it is queued, which relies on the reliable channel to deliver
            // it.
            fx.sent_mask |= bit;
        }
        if (!(fx.demo_mask & bit)) {
            if (base + fresh.bytes + demo.bytes >= budget)
                break;
            demo.Add(fx.data, fx.size);
            fx.demo_mask |= bit;
        }
    }

    if (demo.count) {
        // One demo block: its count is a byte, so the rest waits for the next frame.
        int n = 0, bytes = 0;
        while (n < demo.count && n < MAX_EFFECTS_PER_BLOCK)
            bytes += demo.size[n++];
        MSG_WriteByte(rel, svc_demo_client_effect);
        // The length includes the count byte: records of 10 and 12 bytes give 23.
        MSG_WriteShort(rel, bytes + 1);
        MSG_WriteByte(rel, n);
        for (int i = 0; i < n; i++)
            SZ_Write(rel, demo.data[i], demo.size[i]);
        // The loop above marked these as delivered, so their bits are cleared again. The list
        // keeps no slot numbers, so each slot is found by its data pointer.
        for (int i = n; i < demo.count; i++)
            for (persistent_effect_s &fx : Persistant_Effects_Array)
                if (fx.data == demo.data[i])
                    fx.demo_mask &= ~bit;
    }

    if (fresh.count || reliable.count) {
        // A client's last_frame is -1 from its connect, so a new client learns the frame number
        // before its first effects.
        if (client->last_frame <= 0 || just_loaded_hack) {
            just_loaded_hack = false;
            MSG_WriteByte(rel, svc_framenum);
            MSG_WriteLong(rel, sv.frame_num);
        }
        // Persistent effects go first, so a removal issued this frame reaches the client after the
        // effects it may apply to.
        const fx_list_s *lists[] = {&fresh, &reliable};
        WriteBlocks(rel, lists, 2);
    }

    if (unreliable.count) {
        const fx_list_s *lists[] = {&unreliable};
        WriteBlocks(&client->datagram, lists, 1);
    }
}
