// Reading the effect stream: a block of a server message, an entity's
// buffer or the predicted-effects buffer. All of it comes from outside: the
// count, the ids, the owners, the event ids and every parameter are checked
// before they index anything, and a buffer is released however parsing ends.
// Headers are read here, parameters only by the client's reader.
#include "fx_local.h"

namespace {

struct fx_source_s {
    msgbuf_s         *msg;     // what the header is read from
    msgbuf_s          view;    // the reader over a buffer
    effects_buffer_s *buffer;  // null for the server message
    clentity_s       *owner;   // the buffer's entity, as the client's reader names it
};

fx_source_s      *active;  // the source of the effect being parsed
int               spawn_counts[NUM_FX];
fx_spawn_record_s last_spawn;

// Every buffer goes back to the allocator once read, the predicted one too:
// prediction takes a fresh block, sized again, for its next effect.
void Release(effects_buffer_s *fx)
{
    if (fx->data && fxi.FXBufMngr && fxi.FXBufMngr->blocks)
        ResMngr_DeallocateResource(fxi.FXBufMngr, fx->data, ENTITY_FX_BUF_BLOCK_SIZE);
    *fx = effects_buffer_s{};
}

// Whatever way parsing ends, even through an error, the buffer goes back
// and the previous source (a spawner may parse another carrier) returns.
struct source_scope_s {
    fx_source_s *previous;
    fx_source_s *src;
    explicit source_scope_s(fx_source_s *s) : previous(active), src(s) { active = s; }
    ~source_scope_s()
    {
        if (src->buffer)
            Release(src->buffer);
        active = previous;
    }
};

bool Overrun(const msgbuf_s *m) { return m->read_pos > m->cur_size; }

// The client's reader moved the buffer's position past the parameters; the
// header reader takes up from there.
void Resync(fx_source_s &src)
{
    if (src.buffer)
        src.view.read_pos = src.buffer->position;
}

}  // namespace

const fx_spawn_record_s &FX_LastSpawn() { return last_spawn; }

clentity_s *FX_EntityByNumber(int number)
{
    if (number <= 0 || number >= MAX_NETWORKABLE_EDICTS || !CL_Ents())
        return nullptr;
    return &CL_Ents()[number];
}

int FX_SpawnCount(int type) { return type >= 0 && type < NUM_FX ? spawn_counts[type] : 0; }

void FX_ResetSpawnCounts()
{
    for (int &n : spawn_counts)
        n = 0;
}

bool FX_ActiveCarrier(fx_carrier_s *out)
{
    if (!active) {
        fxi.Com_Error(ERR_DROP, "CL_ReadEffect: no effect is being parsed");
        return false;
    }
    if (!fxi.GetEffect) {
        fxi.Com_Error(ERR_DROP, "CL_ReadEffect: the client gave no reader");
        return false;
    }
    *out = {active->owner, 0};
    return true;
}

bool FX_StartKind(const fx_spawner_row_s &row, int kind, clentity_s *owner, int flags, const vec3_t origin,
                  const vec3_t vec)
{
    const fx_kind_row_s &k = row.kinds[kind];
    if (FX_NeedsOwner(k.owner) && !owner) {
        FX_DevPrintf("%s: %s needs an owner\n", row.name, k.name);
        return false;
    }
    if (k.spawn) {
        fx_passing_scope_s marks(owner, k.owner);
        k.spawn(owner, row.id, flags, origin, vec);
    }
    return true;
}

int DummyEffectParams(clentity_s *owner, int flags, int type)
{
    if (type < 0 || type >= NUM_FX || !clientEffectSpawners[type].format)
        return 0;
    int letters = 0;
    for (const char *c = clientEffectSpawners[type].format; *c; c++, letters++) {
        const char one[2] = {*c, 0};
        byte       b;
        short      s;
        int        i;
        float      f;
        vec3_t     v;
        int        read;
        switch (*c) {
        case 'b':
            read = FX_GetEffect(owner, flags, one, &b);
            break;
        case 's':
            read = FX_GetEffect(owner, flags, one, &s);
            break;
        case 'i':
            read = FX_GetEffect(owner, flags, one, &i);
            break;
        case 'f':
            read = FX_GetEffect(owner, flags, one, &f);
            break;
        default:
            read = FX_GetEffect(owner, flags, one, v);
            break;
        }
        if (!read)
            return 0;
    }
    return letters;
}

void ParseEffects(clentity_s *owner)
{
    const bool predicted = owner && fxi.cl_effectpredict && *fxi.cl_effectpredict;

    fx_source_s src{};
    int         count;
    if (!owner) {
        src.msg = fxi.net_message;
        count = MSG_ReadByte(src.msg);
    } else {
        effects_buffer_s *fx = predicted ? fxi.clientPredEffects : &owner->current.effect_buffer;
        if (!fx)
            return;
        if (predicted) {
            // written as the server writes: what was written ends at the
            // position; from here on it is read as a received buffer
            fx->size = fx->position;
            fx->position = 0;
        }
        src.buffer = fx;
        src.owner = owner;
        src.view.data = fx->data;
        src.view.cur_size = src.view.max_size = fx->data ? fx->size : 0;
        src.view.read_pos = fx->position;
        src.msg = &src.view;
        count = fx->count;
    }
    source_scope_s scope(&src);

    if (count < 0) {
        fxi.Com_Error(ERR_DROP, "ParseClientEffects: number of effects < 0");
        return;
    }
    // A buffer is one block; a size beyond it came from a bad writer.
    if (src.buffer && (src.view.cur_size < 0 || src.view.cur_size > ENTITY_FX_BUF_BLOCK_SIZE || src.view.read_pos < 0 ||
                       src.view.read_pos > src.view.cur_size)) {
        fxi.Com_Error(ERR_DROP, "ParseClientEffects: %d bytes do not fit the %d-byte block", src.view.cur_size,
                      ENTITY_FX_BUF_BLOCK_SIZE);
        return;
    }

    const float  level_time = fxi.leveltime ? *fxi.leveltime : 0;
    float *const stamps = fxi.EffectEventIdTimeArray;
    const bool   predicting = fxi.cl_predict && fxi.cl_predict->value != 0;

    int last = -1, refused = 0;
    for (int i = 0; i < count; i++) {
        msgbuf_s *m = src.msg;
        Resync(src);
        int word = MSG_ReadShort(m) & 0xffff;
        int event = -1;
        if (word & FX_WORD_EVENT_BYTE)
            event = MSG_ReadByte(m);
        int flags = (word & FX_WORD_FLAGS) ? MSG_ReadByte(m) : 0;
        int type = word & FX_WORD_TYPE;
        if (Overrun(m)) {
            fxi.Com_Error(ERR_DROP, "ParseClientEffects: effect %d of %d runs past its block", i + 1, count);
            return;
        }

        clentity_s *fx_owner = owner;
        if (flags & (FXF_TO_ALL | FXF_WITH_OWNER)) {
            int number = (flags & FXF_OWNER_SHORT) ? (MSG_ReadShort(m) & 0xffff) : MSG_ReadByte(m);
            if (number >= MAX_NETWORKABLE_EDICTS) {
                fxi.Com_Error(ERR_DROP, "ParseClientEffects: bad owner %d of effect %d", number, type);
                return;
            }
            fx_owner = FX_EntityByNumber(number);
        }

        vec3_t origin = {0, 0, 0};
        if (flags & FXF_AT_OWNER) {
            if (fx_owner)
                VectorCopy(fx_owner->lerp_origin, origin);
        } else {
            MSG_ReadPos(m, origin);
            if (fx_owner && !(flags & FXF_TO_ALL))
                VectorAdd(origin, fx_owner->lerp_origin, origin);
        }

        if (Overrun(m)) {
            fxi.Com_Error(ERR_DROP, "ParseClientEffects: effect %d of %d runs past its block", i + 1, count);
            return;
        }
        if (type >= NUM_FX) {
            fxi.Com_Error(ERR_DROP, "ParseClientEffects: bad effect %d last effect %d", type, last);
            return;
        }
        const fx_spawner_row_s &row = clientEffectSpawners[type];
        if (!row.spawn) {
            fxi.Com_Error(ERR_DROP, "ParseClientEffects: effect %d has no spawner", type);
            return;
        }
        // The parameters are the client reader's, from where the header ended,
        // owner bits or not: a buffer carries its effects whole.
        if (src.buffer)
            src.buffer->position = m->read_pos;

        // The event table has one stamp fewer than an event byte can name.
        const bool stamped = event >= 0 && event < MAX_FX_EVENT_IDS && stamps;
        if (!predicted && predicting && stamped && stamps[event] != 0 && stamps[event] <= level_time) {
            DummyEffectParams(fx_owner, flags, type);
        } else if (FX_NeedsOwner(row.owner) && !fx_owner) {
            FX_DevPrintf("%s: effect %d needs an owner\n", row.name, type);
            DummyEffectParams(fx_owner, flags, type);
        } else if (type != FX_REMOVE_EFFECTS && !FX_PoolsTakeNewEffects()) {
            // The last of each pool is kept for the effects already running;
            // a removal only gives room back.
            if (!refused++)
                FX_DevPrintf("ParseClientEffects: the effect pools are full, new effects are dropped\n");
            DummyEffectParams(fx_owner, flags, type);
        } else {
            last_spawn = {type, flags, fx_owner, {origin[0], origin[1], origin[2]}};
            fx_passing_scope_s marks(fx_owner, row.owner);
            row.spawn(fx_owner, type, flags, origin);
            spawn_counts[type]++;
        }
        if (stamped && level_time >= stamps[event])
            stamps[event] = 0;

        Resync(src);
        if (Overrun(m)) {
            fxi.Com_Error(ERR_DROP, "ParseClientEffects: the parameters of effect %d run past its block", type);
            return;
        }
        last = type;
    }
}
