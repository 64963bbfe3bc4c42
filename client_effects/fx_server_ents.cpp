// The server's entities of one frame as render entities: interpolated or
// predicted placement, model and skin, animation, their waiting effects and
// their owned effects, and when each entity was last in a frame. Entity
// numbers, client numbers and the player count come from the server and are
// range-checked before they index anything.
#include "fx_local.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Turns one server frame into render entities and hands them to the view along with the effects
// their records own. AddServerEntities first notes the frame's entities as seen, then fills slots
// of sv_ents from the server's state or, for the local player under prediction, from predictinfo.
// It writes the drawn place and angles back to the entity record, where effects read them.
// FX_OwnerGone works from the seen times, and FX_RefSoft reports the renderer found by the latest
// AddServerEntities call.
constexpr int MAX_SERVER_ENTITIES = 128;

// These are handed out by pointer, to the view, to rec->entity and to PlayerEntPtr, so they must
// outlive the call; the next call clears them.
rentity_s    sv_ents[MAX_SERVER_ENTITIES];
int          owner_seen[MAX_NETWORKABLE_EDICTS];  // server time, ms
fmnodeinfo_s sv_nodes[MAX_SERVER_ENTITIES][MAX_MESH_NODES];
bool         ref_soft;

// The prediction flag goes down again however parsing ends.
struct predict_flag_s {
    int *flag;
    explicit predict_flag_s(int *f) : flag(f)
    {
        if (flag)
            *flag = 1;
    }
    ~predict_flag_s()
    {
        if (flag)
            *flag = 0;
    }
};

void CopyNodes(fmnodeinfo_s *out, const meshnode_s *in)
{
    for (int n = 0; n < MAX_MESH_NODES; n++) {
        out[n].unused[0] = in[n].frame;
        out[n].unused[1] = 0;
        out[n].flags = in[n].flags;
        out[n].skin = in[n].skin;
    }
}

// A player model from its client info, or from the base one when that slot
// has no model or skin.
void PlayerModel(rentity_s *r, int client_index, unsigned skinnum)
{
    client_state_s     &c = CL();
    const clientinfo_s *ci = client_index >= 0 && client_index < MAX_CLIENTS ? &c.clientinfo[client_index] : nullptr;
    if (!ci || !ci->model || !*ci->model || !ci->skin)
        ci = &c.baseclientinfo;
    image_s *const skins[3] = {ci->skin, ci->damaged_skin, ci->reflection_skin};
    r->model = ci->model;
    // skinnum 0 picks the normal skin, 1 the damaged and 2 the reflection one. Anything else
    // counts as 0, and a variant that is null falls back to the normal skin.
    r->skin = skins[skinnum <= 2 ? skinnum : 0];
    if (!r->skin)
        r->skin = ci->skin;
}

}  // namespace

bool FX_RefSoft() { return ref_soft; }

namespace {

// The owner's place in the client's table, or -1 for a record outside it.
int OwnerIndex(const clentity_s *owner)
{
    const clentity_s                   *ents = CL_Ents();
    // Plain < between pointers into different arrays has no dependable result; std::less gives a
    // total order, so the range test also works for a record from elsewhere.
    const std::less<const clentity_s *> before;
    if (!ents || before(owner, ents) || !before(owner, ents + MAX_NETWORKABLE_EDICTS))
        return -1;
    return int(owner - ents);
}

}  // namespace

void FX_OwnerSeen(const clentity_s *owner)
{
    if (const int i = OwnerIndex(owner); i >= 0)
        owner_seen[i] = CL().frame.servertime;
}

// Time that runs back (a demo played again) leaves every owner in place.
bool FX_OwnerGone(const clentity_s *owner)
{
    const int i = OwnerIndex(owner);
    return i >= 0 && CL().frame.servertime - owner_seen[i] > FX_OWNER_GONE_MS;
}

// After this an owner counts as gone once the server time exceeds FX_OWNER_GONE_MS, unless a frame
// or FX_OwnerSeen notes it again.
void FX_ForgetOwners()
{
    for (int &t : owner_seen)
        t = 0;
}

void AddServerEntities(void *frame_ptr)
{
    const clframe_s *frame = static_cast<const clframe_s *>(frame_ptr);
    client_state_s  &c = CL();
    clentity_s      *ents = CL_Ents();
    entstate_s      *parse = CL_ParseEnts();
    auto            *pi = static_cast<predictinfo_s *>(fxi.predictinfo);

    int maxclients = atoi(c.configstrings[CS_MAXCLIENTS]);
    if (maxclients < 0 || maxclients > MAX_CLIENTS)
        maxclients = MAX_CLIENTS;
    ref_soft = fxcv.vid_ref && !strcmp(fxcv.vid_ref->string, "soft");
    c.player_present = 0;
    PrepAddEffectsToView();

    // 0.1 degrees per ms is a full turn in 3.6 seconds; tumble gains one degree in 700 ms.
    const float spin = anglemod(c.time * 0.1f);
    const float tumble = anglemod(static_cast<float>(c.time * 0.0014285714285714286));
    const int   seconds = c.time / 1000, tenths = c.time / 100;
    owned_in_view = 0;
    memset(sv_ents, 0, sizeof(sv_ents));

    int count = frame ? frame->num_entities : 0;
    // Every entity of the frame is in it, drawn or not.
    for (int i = 0; i < count && i < MAX_PARSE_ENTITIES; i++) {
        // The frame's entities lie in a ring, and the mask wraps the index, which needs
        // MAX_PARSE_ENTITIES to be a power of two. This loop runs before the cut to
        // MAX_SERVER_ENTITIES, so owners beyond the cut are not taken for gone.
        const int number = parse[(frame->parse_entities + i) & (MAX_PARSE_ENTITIES - 1)].entity_number;
        if (number >= 0 && number < MAX_NETWORKABLE_EDICTS)
            owner_seen[number] = frame->servertime;
    }
    if (count > MAX_SERVER_ENTITIES) {
        fxi.Com_Printf("Overflow:  Too many (%d : %d) server entities to add to view\n", count, MAX_SERVER_ENTITIES);
        count = MAX_SERVER_ENTITIES;
    }
    const bool  predicting = fxi.cl_predict && fxi.cl_predict->value != 0 && pi;
    const int   local = c.playernum + 1;
    const float lerp2 = fxcv.lerpdist2 ? fxcv.lerpdist2->value : 10000.0f;

    int next = 0;
    for (int i = 0; i < count; i++) {
        entstate_s *state = &parse[(frame->parse_entities + i) & (MAX_PARSE_ENTITIES - 1)];
        const int   number = state->entity_number;
        if (number < 0 || number >= MAX_NETWORKABLE_EDICTS)
            continue;
        clentity_s *rec = &ents[number];
        rentity_s  *r = &sv_ents[next];
        *r = rentity_s{};  // an entity without a model left its fields here
        rec->s = state;
        const bool pred = predicting && number == local;

        const unsigned effects = pred ? pi->effects : state->effect_flags;
        const unsigned rflags = pred ? pi->render_flags : state->render_flags;
        const unsigned skinnum = pred ? pi->skinnum : state->skinnum;
        const int      client_index = pred ? pi->client_index : state->client_index;
        // Written back so that effects reading the record's current flags see the predicted ones.
        if (pred) {
            rec->current.effect_flags = effects;
            rec->current.render_flags = rflags;
        }

        r->frame = (effects & EF_FRAME_SECONDS) ? seconds : (effects & EF_FRAME_TENTHS) ? tenths : state->frame;
        r->mesh_nodes = sv_nodes[next];
        CopyNodes(sv_nodes[next], pred ? pi->mesh_nodes : state->mesh_nodes);

        if (pred) {
            // prev_weight is the share of the older frame. The predicted position is read from
            // lerp_origin, which must already be set; the other branch computes the position and
            // stores it there.
            r->prev_weight = 1 - pi->lerp_frac;
            VectorCopy(rec->lerp_origin, r->origin);
        } else {
            r->prev_frame = rec->prev.frame;
            r->prev_weight = 1 - c.lerpfrac;
            vec3_t d;
            VectorSubtract(rec->current.origin, rec->prev.origin, d);
            // Both sides are squared distances. With the fallback of 10000, or 100 units, a move
            // of 120 units (14400) is drawn at its new place at once instead of sliding there.
            if (DotProduct(d, d) > lerp2) {
                VectorCopy(rec->current.origin, r->origin);
            } else {
                for (int k = 0; k < 3; k++)
                    r->origin[k] = rec->prev.origin[k] + c.lerpfrac * d[k];
            }
            VectorCopy(r->origin, rec->lerp_origin);
        }
        VectorCopy(r->origin, r->prev_origin);
        VectorCopy(rec->lerp_origin, rec->prev_lerp_origin);

        if (state->modelindex == 255) {
            PlayerModel(r, client_index, skinnum);
        } else {
            r->model = &c.model_draw[state->modelindex];
            r->skin = nullptr;
            // The skin the server chose (a creature's tougher or special look).
            r->skin_index = int(skinnum);
        }
        r->scale = state->scale;
        memcpy(r->color, state->color, 4);
        // Four zero bytes are taken as no colour set and become opaque white.
        if (!r->color[0] && !r->color[1] && !r->color[2] && !r->color[3])
            memset(r->color, 0xff, 4);
        memcpy(r->fixed_light, state->absLight, 3);
        r->flags = rflags;

        // The order decides: tumble wins over spin, and either one replaces the real angles,
        // predicted or interpolated.
        if (effects & EF_TUMBLE) {
            VectorSet(r->angles, 2 * tumble, tumble, 0);
        } else if (effects & EF_SPIN) {
            VectorSet(r->angles, 0, spin, 0);
        } else if (pred) {
            for (int k = 0; k < 3; k++)
                r->angles[k] = LerpAngle(pi->prev_angles[k], pi->curr_angles[k], pi->lerp_frac);
            VectorCopy(pi->curr_angles, rec->current.angles);
            VectorCopy(pi->prev_angles, rec->prev.angles);
        } else {
            for (int k = 0; k < 3; k++)
                r->angles[k] = LerpAngle(rec->prev.angles[k], rec->current.angles[k], c.lerpfrac);
        }
        // Degrees become radians here, so the record's lerp_angles are in radians too; the foot
        // shadows turn their reference points by them.
        VectorScale(r->angles, 0.017453292f, r->angles);
        VectorCopy(r->angles, rec->lerp_angles);

        r->root_joint = (effects & EF_JOINTED) ? state->root_joint : -1;

        int swap = state->second_frame;
        if (pred) {
            rec->prev.frame = static_cast<short>(pi->prev_frame);
            rec->current.frame = static_cast<short>(pi->curr_frame);
            rec->prev_swap_frame = pi->prev_swap_frame;
            swap = pi->swap_frame;
            r->prev_frame = rec->prev.frame;
            r->frame = rec->current.frame;
        }
        if ((effects & EF_SECOND_FRAME) && swap != r->frame) {
            r->swap_frame = swap;
            // -1 means there was no second frame before, so the blend starts from the main
            // animation's previous frame.
            r->prev_swap_frame = rec->prev_swap_frame != -1 ? rec->prev_swap_frame : r->prev_frame;
        } else {
            rec->prev_swap_frame = -1;
            r->swap_frame = -1;
        }
        // Kept as the start of the next frame's blend; under prediction that value comes from pi
        // instead.
        if (!pred)
            rec->prev_swap_frame = r->swap_frame;
        r->references = static_cast<LERPedReferences_s *>(rec->reference_info);

        if (rec->current.effect_buffer.count > 0 || rec->current.effect_buffer.data) {
            // Effects sent by the server are parsed with the flag down, the predicted ones further
            // on with it up.
            if (fxi.cl_effectpredict)
                *fxi.cl_effectpredict = 0;
            ParseEffects(rec);
        }

        if (number >= 1 && number <= maxclients) {
            // One bit for each player: entity 3 is client 2 and sets 1 << 2, which is 4.
            c.player_present |= 1u << (number - 1);
            VectorCopy(r->origin, c.clientinfo[number - 1].origin);
        }

        if (number == local) {
            if (predicting && fxi.clientPredEffects && fxi.clientPredEffects->count > 0) {
                predict_flag_s flag(fxi.cl_effectpredict);
                ParseEffects(rec);
            }
            const float opacity = fxi.PlayerAlpha ? *fxi.PlayerAlpha : 1.0f;
            if (opacity < 1.0f) {
                r->color[3] = AlphaByte(r->color[3] * (1.0f / 255) * opacity);
                r->flags |= RF_ALPHA;
            } else {
                // At full opacity RF_ALPHA is cleared even if the render flags asked for it.
                r->flags &= ~RF_ALPHA;
            }
            // Without a model the player is not drawn, but the slot is still used up, because
            // PlayerEntPtr and rec->entity point at it.
            if (state->modelindex)
                AddEntityToView(r);
            if (fxi.PlayerEntPtr)
                *fxi.PlayerEntPtr = r;
            rec->entity = r;
            if (rec->effects && !(effects & EF_OWNED_FX_LATER))
                owned_in_view += AddEffectsToView(&rec->effects, rec);
            next++;
            continue;
        }

        // An entity without a model does not advance next, so the following one reuses its slot.
        if (state->modelindex) {
            vec3_t d;
            VectorSubtract(r->origin, c.refdef.view_origin, d);
            r->depth = VectorLength(d);
            AddEntityToView(r);
            rec->entity = r;
            next++;
        }
        // Also reached without a model, so an invisible entity can still show its effects.
        // EF_OWNED_FX_LATER leaves them out here.
        if (rec->effects && !(effects & EF_OWNED_FX_LATER))
            owned_in_view += AddEffectsToView(&rec->effects, rec);
    }
}
