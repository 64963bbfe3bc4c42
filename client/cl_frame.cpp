// Snapshots: the frame header and its delta reference, the player state, the
// merge of packet entities into the 1024-entry parse ring, the 16-frame ring
// and the step to the active state. The message is the server's word: every
// entity number is checked, a reference frame must be valid, current and in
// the ring, and a frame that is not usable is kept but never drawn.
#include "cl_local.h"
#include "cl_view.h"
#include "qcommon/fx_api.h"
#include "qcommon/msg_ents.h"
#include "qcommon/msg_pstate.h"
#include "qcommon/references.h"

#include <cstring>

entstate_s cl_parse_entities[MAX_PARSE_ENTITIES];

namespace {

msgbuf_s *const msg = &net_message;

// A reference frame whose entities lie further back than this may have been
// written over in the parse ring.
constexpr int PARSE_ENTITIES_AGE = MAX_PARSE_ENTITIES - 128;
constexpr int NO_MORE_ENTITIES = 99999;
constexpr int DISCONTINUOUS = -99;
constexpr int PS_REMOTE_CAMERA_BIT = 26;
constexpr int PS_CINEMATIC_FREEZE_BIT = 122;

bool Bit(const byte *bits, int n) { return (bits[n >> 3] >> (n & 7)) & 1; }

void ShowNet(const char *format, int value)
{
    if (cl_shownet->value == 3)
        Com_Printf(format, value);
}

// The entity's effects, skeleton and reference points go with the old
// occupant of its number.
void ReleaseEntity(clentity_s *ent)
{
    if (fxe.RemoveClientEffects)
        fxe.RemoveClientEffects(ent);
    if (ent->prev.root_joint != -1) {
        CL_FreeSkeleton(ent->prev.root_joint);
        ent->prev.root_joint = ent->current.root_joint = ent->baseline.root_joint = -1;
    }
    if (ent->reference_info) {
        LERPedReferences_delete(static_cast<LERPedReferences_s *>(ent->reference_info));
        ent->reference_info = nullptr;
    }
}

void SetupReferences(clentity_s *ent, const entstate_s *state)
{
    model_s *model = nullptr;
    int      number = state->entity_number;
    if (state->effect_flags & EF_PLAYER_MODEL) {
        clientinfo_s *ci = number >= 1 && number <= MAX_CLIENTS ? &cl.clientinfo[number - 1] : nullptr;
        if (ci && ci->model && *ci->model)
            model = *ci->model;
        else if (cl.baseclientinfo.model)
            model = *cl.baseclientinfo.model;
    } else {
        model = cl.model_draw[state->modelindex];
    }
    ent->flags |= CENTF_VALID;
    if (ent->reference_info) {
        LERPedReferences_delete(static_cast<LERPedReferences_s *>(ent->reference_info));
        ent->reference_info = nullptr;
    }
    if (!model || !re.GetReferencedID)
        return;
    int id = re.GetReferencedID(model);
    if (id != -1)
        ent->reference_info = LERPedReferences_new(id);
}

// What the server sends of the player's own entity is kept with the player
// state too, for prediction and the view.
void MirrorOwnEntity(playerstate_s *ps, const entstate_s *s)
{
    ps->own_frame = s->frame;
    ps->own_second_frame = s->second_frame;
    ps->own_client_index = s->client_index;
    ps->own_effect_flags = s->effect_flags;
    ps->own_render_flags = s->render_flags;
    VectorCopy(s->angles, ps->own_angles);
    for (int n = 0; n < MAX_MESH_NODES; n++)
        ps->own_mesh_nodes[n] = s->mesh_nodes[n];
}

void CL_DeltaEntity(clframe_s *frame, int number, const entstate_s *old, const byte bits[5])
{
    clentity_s *ent = &cl_entities[number];
    entstate_s *state = &cl_parse_entities[cl.parse_entities & (MAX_PARSE_ENTITIES - 1)];
    cl.parse_entities++;
    frame->num_entities++;

    CL_ParseDelta(old, state, number, bits);
    if (number == cl.playernum + 1)
        MirrorOwnEntity(&frame->playerstate, state);

    if ((ent->flags & CENTF_VALID) && state->reuse_count != ent->prev.reuse_count)
        ReleaseEntity(ent);
    if (Bit(bits, U_OLDORIGIN))
        ent->serverframe = DISCONTINUOUS;
    if (Bit(bits, U_MODEL))
        SetupReferences(ent, state);

    if (ent->serverframe != frame->serverframe - 1) {
        ent->prev = *state;
        VectorCopy(state->prev_origin, ent->lerp_origin);
    } else {
        ent->prev = ent->current;
    }
    ent->prev.effect_buffer = effects_buffer_s{};  // the buffer belongs to the current state alone
    ent->serverframe = frame->serverframe;

    effects_buffer_s pending = ent->current.effect_buffer;
    ent->current = *state;
    ent->current.effect_buffer = pending;
}

const entstate_s *OldEntity(const clframe_s *old, int index)
{
    if (!old || index >= old->num_entities)
        return nullptr;
    return &cl_parse_entities[(old->parse_entities + index) & (MAX_PARSE_ENTITIES - 1)];
}

int NumberOf(const entstate_s *s) { return s ? s->entity_number : NO_MORE_ENTITIES; }

// An old entity that did not change comes along unless it was removed.
void CarryOver(clframe_s *frame, const entstate_s *old)
{
    ShowNet("   unchanged: %i\n", old->entity_number);
    const clentity_s &ent = cl_entities[old->entity_number];
    if ((ent.flags & (CENTF_VALID | CENTF_REMOVED)) != CENTF_VALID)
        return;
    byte none[5] = {};
    CL_DeltaEntity(frame, old->entity_number, old, none);
}

void CL_ParsePacketEntities(const clframe_s *old, clframe_s *frame)
{
    frame->parse_entities = cl.parse_entities;
    frame->num_entities = 0;

    int               oldindex = 0;
    const entstate_s *oldstate = OldEntity(old, oldindex);
    int               oldnum = NumberOf(oldstate);
    auto              advance = [&] {
        oldstate = OldEntity(old, ++oldindex);
        oldnum = NumberOf(oldstate);
    };

    for (;;) {
        byte bits[5];
        int  newnum = CL_ParseEntityBits(bits);
        if (msg->read_pos > msg->cur_size)
            Com_Error(ERR_DROP, "CL_ParsePacketEntities: end of message");
        if (newnum < 0 || newnum >= MAX_NETWORKABLE_EDICTS)
            Com_Error(ERR_DROP, "CL_ParsePacketEntities: bad entity number %i", newnum);
        if (!newnum)
            break;

        while (oldnum < newnum) {
            CarryOver(frame, oldstate);
            advance();
        }

        clentity_s *ent = &cl_entities[newnum];
        if (Bit(bits, U_REMOVE)) {
            ShowNet("   remove: %i\n", newnum);
            ent->flags |= CENTF_REMOVED;
            if (Bit(bits, U_ENT_FREED)) {
                ent->flags &= ~CENTF_VALID;
                ReleaseEntity(ent);
            }
            if (oldnum == newnum)
                advance();
            continue;
        }

        if (oldnum == newnum) {
            ShowNet("   delta: %i\n", newnum);
            CL_DeltaEntity(frame, newnum, oldstate, bits);
            ent->flags &= ~CENTF_REMOVED;
            advance();
            continue;
        }

        ShowNet("   baseline: %i\n", newnum);
        entstate_s base = ent->baseline;
        base.effect_buffer = effects_buffer_s{};
        CL_DeltaEntity(frame, newnum, &base, bits);
        ent->flags &= ~CENTF_REMOVED;
        SetupReferences(ent, &ent->current);
    }

    while (oldnum != NO_MORE_ENTITIES) {
        CarryOver(frame, oldstate);
        advance();
    }
}

// Returns whether the remote-camera angles came with the state.
int CL_ParsePlayerstate(const clframe_s *old, clframe_s *frame)
{
    playerstate_s *ps = &frame->playerstate;
    psbits_t       bits{};
    if (!MSG_ReadDeltaPlayerstate(msg, old ? &old->playerstate : nullptr, ps, &bits))
        Com_Error(ERR_DROP, "CL_ParsePlayerstate: player state cut short");

    if (cl.attractloop)
        ps->pmove.move_kind = PM_FROZEN;  // a demo only shows where the player went
    input_pm_flags = ps->pmove.move_flags;
    input_w_flags = ps->pmove.swim_flags;
    bool camera = Bit(bits.data(), PS_REMOTE_CAMERA_BIT);
    if (!camera)
        VectorClear(ps->extra_angles);
    if (Bit(bits.data(), PS_CINEMATIC_FREEZE_BIT))
        Cvar_Set("cl_cinematicfreeze", ps->cinematic_freeze ? "1" : "0");
    return camera;
}

// The reference of a delta frame, or null when it is no use: not valid,
// written over in the ring, or its entities gone from the parse ring.
const clframe_s *Reference(int deltaframe)
{
    const clframe_s *old = &cl.frames[deltaframe & CL_UPDATE_MASK];
    if (!old->valid) {
        Com_Printf("Delta from invalid frame (not supposed to happen!).\n");
        return nullptr;
    }
    if (old->serverframe != deltaframe) {
        Com_Printf("Delta frame too old.\n");
        return nullptr;
    }
    if (cl.parse_entities - old->parse_entities > PARSE_ENTITIES_AGE) {
        Com_Printf("Delta parse_entities too old.\n");
        return nullptr;
    }
    return old;
}

void BecomeActive()
{
    const playerstate_s &ps = cl.frame.playerstate;
    cls.state = ca_active;
    cl.force_refdef = true;
    for (int i = 0; i < 3; i++) {
        cl.predicted_origin[i] = ps.pmove.origin[i] * 0.125f;
        cl.predicted_angles[i] = ps.view_angles[i];
        cl.viewangles[i] = ps.pmove.camera_angle_offsets[i] * (360.0f / 65536);
        // The aim starts where the view does: after a load or a level change
        // the two together give back the facing the server kept, which a
        // turn made standing still had carried ahead of the view.
        cl.aimangles[i] = cl.viewangles[i];
    }
    CL_InitPrediction();
    if (cls.disable_servercount != cl.servercount && cl.refresh_prepared)
        SCR_EndLoadingPlaque();
}

}  // namespace

void CL_ParseFrame()
{
    memset(&cl.frame, 0, sizeof(cl.frame));
    cl.frame.serverframe = MSG_ReadLong(msg);
    cl.frame.deltaframe = MSG_ReadLong(msg);
    cl.frame.servertime = static_cast<int>(static_cast<unsigned>(cl.frame.serverframe) * 100u);
    if (cl_shownet->value == 3)
        Com_Printf("   frame:%i  delta:%i\n", cl.frame.serverframe, cl.frame.deltaframe);

    const clframe_s *old = nullptr;
    if (cl.frame.deltaframe <= 0) {
        cl.frame.valid = true;
        cls.demowaiting = false;
    } else {
        old = Reference(cl.frame.deltaframe);
        cl.frame.valid = old != nullptr;
    }

    if (cl.time > cl.frame.servertime)
        cl.time = cl.frame.servertime;
    else if (cl.time < cl.frame.servertime - 100)
        cl.time = cl.frame.servertime - 100;

    int area_bytes = MSG_ReadByte(msg);
    if (area_bytes < 0 || area_bytes > MAX_AREA_BYTES)
        Com_Error(ERR_DROP, "CL_ParseFrame: bad area byte count %i", area_bytes);
    MSG_ReadData(msg, cl.frame.areabits, area_bytes);

    if (MSG_ReadByte(msg) != svc_playerinfo)
        Com_Error(ERR_DROP, "CL_ParseFrame: not playerinfo");
    if (cl_shownet->value >= 2)
        Com_Printf("%3i:%s\n", msg->read_pos - 1, "svc_playerinfo");
    cl.PlayerStateFlags = CL_ParsePlayerstate(old, &cl.frame);

    if (MSG_ReadByte(msg) != svc_packetentities)
        Com_Error(ERR_DROP, "CL_ParseFrame: not packetentities");
    if (cl_shownet->value >= 2)
        Com_Printf("%3i:%s\n", msg->read_pos - 1, "svc_packetentities");
    CL_ParsePacketEntities(old, &cl.frame);
    if (msg->read_pos > msg->cur_size)
        Com_Error(ERR_DROP, "CL_ParseFrame: frame cut short");

    cl.frames[cl.frame.serverframe & CL_UPDATE_MASK] = cl.frame;
    cl.serverframe = cl.frame.serverframe;
    cl.servertime = cl.frame.servertime;
    cl.frames_read++;

    if (!cl.frame.valid)
        return;
    if (cls.state != ca_active) {
        if (!cl.map_loaded)
            return;  // no view without the level's world: the precache comes first
        BecomeActive();
    }
    cl.sound_prepared = true;
    CL_CheckPredictionError();
}
