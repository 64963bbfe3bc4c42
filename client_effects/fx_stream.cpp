// Reading the effect stream: a block of a server message, an entity's
// buffer or the predicted-effects buffer. All of it comes from outside: the
// count, the ids, the owners, the event ids and every parameter are checked
// before they index anything, and a buffer is released however parsing ends.
#include "fx_local.h"

#include <cstdarg>

namespace {

struct fx_source_s {
    msgbuf_s         *msg;     // what the header and the parameters are read from
    msgbuf_s          view;    // the reader over a buffer
    effects_buffer_s *buffer;  // null for the server message
};

fx_source_s      *active;  // the source of the effect being parsed
int               spawn_counts[NUM_FX];
fx_spawn_record_s last_spawn;

void Release(effects_buffer_s *fx)
{
    fx->position = fx->size = fx->count = 0;
    if (fx == fxi.clientPredEffects)
        return;  // the predicted buffer keeps its one block
    if (fx->data && fxi.FXBufMngr && fxi.FXBufMngr->blocks)
        ResMngr_DeallocateResource(fxi.FXBufMngr, fx->data, ENTITY_FX_BUF_BLOCK_SIZE);
    fx->data = nullptr;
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

// The readers of the parameter codes, with their range checks, into scratch.
int SkipParams(msgbuf_s *m, const char *format)
{
    int    letters = 0;
    vec3_t scratch;
    for (const char *c = format; *c; c++, letters++) {
        switch (*c) {
        case 'b':
            MSG_ReadByte(m);
            break;
        case 's':
            MSG_ReadShort(m);
            break;
        case 'i':
            MSG_ReadLong(m);
            break;
        case 'f':
            MSG_ReadFloat(m);
            break;
        case 'p':
        case 'v':
            MSG_ReadPos(m, scratch);
            break;
        case 'd':
            MSG_ReadDir(m, scratch);
            break;
        case 'u':
            MSG_ReadDirMag(m, scratch);
            break;
        case 'x':
            MSG_ReadYawPitch(m, scratch);
            break;
        case 't':
            MSG_ReadShortYawPitch(m, scratch);
            break;
        default:
            return 0;
        }
    }
    return letters;
}

}  // namespace

const fx_spawn_record_s &FX_LastSpawn() { return last_spawn; }

int FX_SpawnCount(int type) { return type >= 0 && type < NUM_FX ? spawn_counts[type] : 0; }

void FX_ResetSpawnCounts()
{
    for (int &n : spawn_counts)
        n = 0;
}

int FX_GetEffect(clentity_s *, int, const char *format, ...)
{
    if (!format) {
        fxi.Com_Error(ERR_DROP, "CL_ReadEffect: null format string");
        return 0;
    }
    if (!active) {
        fxi.Com_Error(ERR_DROP, "CL_ReadEffect: no effect is being parsed");
        return 0;
    }
    va_list outputs;
    va_start(outputs, format);
    int letters = MSG_ReadEffectArgs(active->msg, format, outputs);
    va_end(outputs);
    return letters;
}

int DummyEffectParams(clentity_s *, int, int type)
{
    if (!active || type < 0 || type >= NUM_FX || !clientEffectSpawners[type].format)
        return 0;
    return SkipParams(active->msg, clientEffectSpawners[type].format);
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
        if (predicted)
            fx->position = 0;
        src.buffer = fx;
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

    clentity_s *const ents = CL_Ents();
    const float       level_time = fxi.leveltime ? *fxi.leveltime : 0;
    float *const      stamps = fxi.EffectEventIdTimeArray;
    const bool        predicting = fxi.cl_predict && fxi.cl_predict->value != 0;

    int last = -1;
    for (int i = 0; i < count; i++) {
        msgbuf_s *m = src.msg;
        int       word = MSG_ReadShort(m) & 0xffff;
        int       event = -1;
        if (word & 0x4000)
            event = MSG_ReadByte(m);
        int flags = (word & 0x8000) ? MSG_ReadByte(m) : 0;
        int type = word & 0x3fff;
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
            fx_owner = number > 0 ? &ents[number] : nullptr;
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

        // The event table has one stamp fewer than an event byte can name.
        const bool stamped = event >= 0 && event < MAX_FX_EVENT_IDS && stamps;
        if (!predicted && predicting && stamped && stamps[event] != 0 && stamps[event] <= level_time) {
            DummyEffectParams(fx_owner, flags, type);
        } else {
            last_spawn = {type, flags, fx_owner, {origin[0], origin[1], origin[2]}};
            row.spawn(fx_owner, type, flags, origin);
            spawn_counts[type]++;
        }
        if (stamped && level_time >= stamps[event])
            stamps[event] = 0;

        if (Overrun(m)) {
            fxi.Com_Error(ERR_DROP, "ParseClientEffects: the parameters of effect %d run past its block", type);
            return;
        }
        last = type;
    }
}
