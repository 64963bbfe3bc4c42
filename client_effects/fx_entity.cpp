// Client entities: their allocators, creation and deletion, the free list and
// the lists owned by server entities, their message queues and their lights.
// Records come from block allocators under bounded pools: a full pool gives
// null, and every maker goes without.
#include "fx_local.h"

#include "qcommon/message.h"
#include "qcommon/references.h"
#include <climits>

#include <cstdarg>
#include <cstring>

// Hands out client entities, lights and messages from block allocators and takes them back, with
// pool_used counting the entities and lights that are out. A maker calls ClientEntity_new, fills
// the record and links it with AddEffect, on its owner's list or on clientEnts; the removal
// functions unlink a record first and then let ClientEntity_delete free what it holds. Messages
// posted to an entity wait in its queue until CE_ProcessMessages passes them to the entity's
// handler. CE_InitManagers has to run before the rest, since it sets up the allocators and zeroes
// the counts.
ResourceManager_s EntityMngr, DLightMngr, ParticleMngr, FMNodeInfoMngr, MsgMngr;
client_entity_s  *clientEnts;

// Receivers by class and message id; the debris class is the only one.
ce_receiver_t        ce_classStatics[NUM_CE_CLASSES][NUM_CE_MESSAGES];
static ce_receiver_t CE_DefaultMessageReceivers[NUM_CE_MESSAGES];
// The class initialisers run when the library starts.
static void (*const CE_classStaticsInits[])() = {InitDebrisStatics};

namespace {

// Goes up in FX_PoolTake and down in FX_PoolGive. Each successful take needs exactly one give, or
// the count drifts away from the records really out.
int      pool_used[NUM_FX_POOLS];
uint32_t spawn_marks;  // flags every new client entity takes

}  // namespace

// Adds CEF_OWNER_PASSING to the marks while this object lives, so entities made meanwhile carry it
// and RemovePassingEffects can find them. The old marks come back in the destructor, which lets
// scopes nest.
fx_passing_scope_s::fx_passing_scope_s(const clentity_s *owner, fx_owner_e rule) : previous(spawn_marks)
{
    if (!owner || !FX_OwnerPasses(rule))
        return;
    FX_OwnerSeen(owner);
    spawn_marks |= CEF_OWNER_PASSING;
}

fx_passing_scope_s::~fx_passing_scope_s() { spawn_marks = previous; }

int FX_PoolUsed(fx_pool_e pool) { return pool_used[pool]; }

bool FX_PoolsTakeNewEffects()
{
    // One pool above its limit is enough to refuse. With a size of 800 and a reserve divisor of 8
    // the limit is 700: 700 in use still passes, 701 does not.
    for (int p = 0; p < NUM_FX_POOLS; p++)
        if (pool_used[p] > FX_POOL_SIZE[p] - FX_POOL_SIZE[p] / FX_POOL_RESERVE)
            return false;
    return true;
}

bool FX_PoolTake(fx_pool_e pool)
{
    if (pool_used[pool] >= FX_POOL_SIZE[pool])
        return false;
    pool_used[pool]++;
    return true;
}

void FX_PoolGive(fx_pool_e pool) { pool_used[pool]--; }

void CE_InitManagers()
{
    for (int &n : pool_used)
        n = 0;
    ResMngr_Con(&ParticleMngr, sizeof(client_particle_s), 256, "client_effects/ParticleMngr");
    // One resource here is a whole array of MAX_MESH_NODES nodes, so allocation and release must
    // both use this same size.
    ResMngr_Con(&FMNodeInfoMngr, sizeof(fmnodeinfo_s) * MAX_MESH_NODES, 16, "client_effects/FMNodeInfoMngr");
    ResMngr_Con(&EntityMngr, sizeof(client_entity_s), 196, "client_effects/EntityMngr");
    ResMngr_Con(&DLightMngr, sizeof(ce_dlight_s), 32, "client_effects/DLightMngr");
    ResMngr_Con(&MsgMngr, sizeof(ce_message_s), 256, "client_effects/ce_MsgMngr");
}

void CE_ReleaseManagers()
{
    ResMngr_Des(&ParticleMngr);
    ResMngr_Des(&EntityMngr);
    ResMngr_Des(&FMNodeInfoMngr);
    ResMngr_Des(&DLightMngr);
    ResMngr_Des(&MsgMngr);
}

void CE_InitClassStatics()
{
    memset(ce_classStatics, 0, sizeof(ce_classStatics));
    for (auto init : CE_classStaticsInits)
        init();
}

// ---------------------------------------------------------------------------
// Creation and deletion

client_entity_s *ClientEntity_new(int type, uint32_t flags, const vec3_t origin, const vec3_t direction,
                                  int update_period)
{
    // The slot is taken before the record, so a refusal leaves nothing to undo.
    if (!FX_PoolTake(FX_POOL_ENTITIES))
        return nullptr;
    auto *ent = static_cast<client_entity_s *>(ResMngr_AllocateResource(&EntityMngr, sizeof(client_entity_s)));
    // Makers rely on the zeroes for whatever they don't set, and ClientEntity_delete relies on
    // them to tell that there is no light, node array or reference mask.
    memset(ent, 0, sizeof(*ent));
    SLList_DefaultCon(&ent->msg_queue);

    VectorCopy(origin, ent->r.origin);
    VectorCopy(origin, ent->origin);
    if (direction) {
        VectorCopy(direction, ent->direction);
        // Up must not run along direction. A level direction takes the z axis, a vertical one such
        // as (0, 0, -1) takes the x axis, and a slanted one gets a computed perpendicular.
        if (direction[2] == 0) {
            VectorSet(ent->up, 0, 0, 1);
        } else if (direction[0] == 0 && direction[1] == 0) {
            VectorSet(ent->up, 1, 0, 0);
        } else {
            PerpendicularVector(ent->up, direction);
        }
    } else {
        VectorSet(ent->direction, 1, 0, 0);
        VectorSet(ent->up, 0, 0, 1);
    }
    AnglesFromDirI(ent->direction, ent->r.angles);

    ent->r.scale = 1.0f;
    ent->alpha = 1.0f;
    ent->radius = 1.0f;
    memset(ent->r.color, 0xff, sizeof(ent->r.color));
    ent->r.root_joint = -1;
    ent->r.swap_frame = -1;

    const int now = CL().time;
    ent->effect_id = type;
    ent->flags = flags | CEF_CULLED | spawn_marks;
    ent->update_period = update_period;
    ent->start_time = now;
    // A period meant as "never" must not wrap into the past.
    ent->next_think_time = update_period > INT_MAX - now ? INT_MAX : now + update_period;
    // Unless its maker sets another update, an entity gets one update_period and then RemoveSelfAI
    // answers 0, the answer a think function gives when it is done.
    ent->update = RemoveSelfAI;
    return ent;
}

// Does not unlink: the caller must have taken ent off its list already, because its next pointer
// is lost here. What the record owns goes first, then the record, then its pool slot.
void ClientEntity_delete(client_entity_s *ent, clentity_s *owner)
{
    FreeParticles(ent);
    if (ent->dlight)
        CE_DLight_delete(ent->dlight);
    if (ent->node_info)
        ResMngr_DeallocateResource(&FMNodeInfoMngr, ent->node_info, sizeof(fmnodeinfo_s) * MAX_MESH_NODES);
    // Queued messages own parameter lists, so they are freed one by one before the queue itself is
    // destroyed.
    CE_ClearMessageQueue(ent);
    SLList_Des(&ent->msg_queue);
    FX_ForgetDecal(ent);
    if (ent->ref_mask && owner)
        DisableRefPoints(static_cast<LERPedReferences_s *>(owner->reference_info), ent->ref_mask);
    ResMngr_DeallocateResource(&EntityMngr, ent, sizeof(client_entity_s));
    FX_PoolGive(FX_POOL_ENTITIES);
}

fmnodeinfo_s *FMNodeInfo_new()
{
    return static_cast<fmnodeinfo_s *>(
        ResMngr_AllocateResource(&FMNodeInfoMngr, sizeof(fmnodeinfo_s) * MAX_MESH_NODES));
}

int RemoveSelfAI(client_entity_s *, clentity_s *) { return 0; }

// ---------------------------------------------------------------------------
// Lists

void AddEffectToList(client_entity_s **list, client_entity_s *ent)
{
    ent->next = *list;
    *list = ent;
}

void AddEffect(clentity_s *owner, client_entity_s *ent)
{
    if (!ent)
        return;
    AddEffectToList(owner ? &owner->effects : &clientEnts, ent);
    // Copied once, at linking, so a maker must set r.scale before it calls AddEffect.
    ent->r.bbox_scale = ent->r.scale;
}

void RemoveEffectFromList(client_entity_s **list, clentity_s *owner)
{
    client_entity_s *head = *list;
    if (!head)
        return;
    *list = head->next;
    ClientEntity_delete(head, owner);
}

void RemoveEffectList(client_entity_s **list)
{
    while (*list)
        RemoveEffectFromList(list, nullptr);
}

void RemoveOwnedEffectList(clentity_s *owner)
{
    while (owner->effects)
        RemoveEffectFromList(&owner->effects, owner);
}

void RemovePassingEffects(clentity_s *owner)
{
    // link is the address of the pointer that leads to ent, so the head needs no special case.
    // After a removal it stays put, as it already leads to the next entity.
    for (client_entity_s **link = &owner->effects; *link;) {
        client_entity_s *ent = *link;
        if (ent->flags & CEF_OWNER_PASSING) {
            *link = ent->next;
            ClientEntity_delete(ent, owner);
        } else {
            link = &ent->next;
        }
    }
}

void RemoveEffectTypeList(client_entity_s **list, int type, clentity_s *owner)
{
    client_entity_s **link = list;
    while (*link) {
        client_entity_s *ent = *link;
        // Type 0 matches every entity, which empties the list.
        if (type == 0 || ent->effect_id == type) {
            *link = ent->next;
            ClientEntity_delete(ent, owner);
        } else {
            link = &ent->next;
        }
    }
}

int CountEffects(const client_entity_s *list)
{
    int n = 0;
    for (; list; list = list->next)
        n++;
    return n;
}

// ---------------------------------------------------------------------------
// Messages

void CE_QPostMessage(client_entity_s *ent, int id, const char *format, ...)
{
    // Without a handler the message could not be delivered, so it is dropped before anything is
    // allocated.
    if (!ent->msg_handler)
        return;
    auto *msg = static_cast<ce_message_s *>(ResMngr_AllocateResource(&MsgMngr, sizeof(ce_message_s)));
    SLList_DefaultCon(&msg->parms);
    SLList_PushEmpty(&msg->parms);
    msg->id = id;
    // The format travels with the message so that CE_ParseMsgParms can compare it with the one the
    // reader expects.
    Q_strncpyz(msg->format, format ? format : "", sizeof(msg->format));
    if (format) {
        va_list args;
        va_start(args, format);
        SetParms(&msg->parms, format, args);
        va_end(args);
    }
    QueueMessage(&ent->msg_queue, msg);
}

int CE_ParseMsgParms(ce_message_s *msg, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    bool      agreed = true;
    const int n = GetParms(&msg->parms, msg->format, format, args, &agreed);
    va_end(args);
    if (!agreed)
        FX_DevPrintf("CE_ParseMsgParms: message %d holds \"%s\", read as \"%s\"\n", msg->id, msg->format,
                     format ? format : "");
    return n;
}

static void FreeMessage(ce_message_s *msg)
{
    SLList_Des(&msg->parms);
    ResMngr_DeallocateResource(&MsgMngr, msg, sizeof(ce_message_s));
}

void CE_ProcessMessages(client_entity_s *ent)
{
    // Emptiness is tested again after each call, so a message the handler posts to its own entity
    // is handled in this same loop. The message is freed once the handler returns, so the handler
    // must not keep it.
    while (!SLList_IsEmpty(&ent->msg_queue)) {
        auto *msg = static_cast<ce_message_s *>(SLList_Pop(&ent->msg_queue).t_void_p);
        ent->msg_handler(ent, msg);
        FreeMessage(msg);
    }
}

void CE_ClearMessageQueue(client_entity_s *ent)
{
    while (!SLList_IsEmpty(&ent->msg_queue))
        FreeMessage(static_cast<ce_message_s *>(SLList_Pop(&ent->msg_queue).t_void_p));
}

void CE_DefaultMsgHandler(client_entity_s *ent, ce_message_s *msg)
{
    // Ids index both receiver tables, so one out of range is dropped here; a class id out of range
    // only skips the class table.
    if (msg->id < 0 || msg->id >= NUM_CE_MESSAGES)
        return;
    ce_receiver_t receiver = nullptr;
    if (ent->class_id >= 0 && ent->class_id < NUM_CE_CLASSES)
        receiver = ce_classStatics[ent->class_id][msg->id];
    if (!receiver)
        receiver = CE_DefaultMessageReceivers[msg->id];
    if (receiver)
        receiver(ent, msg);
}

// ---------------------------------------------------------------------------
// Lights

ce_dlight_s *CE_DLight_new(const byte color[4], float intensity, float d_intensity)
{
    // Callers store the result straight into dlight, so a full pool just leaves the entity unlit.
    if (!FX_PoolTake(FX_POOL_LIGHTS))
        return nullptr;
    auto *light = static_cast<ce_dlight_s *>(ResMngr_AllocateResource(&DLightMngr, sizeof(ce_dlight_s)));
    memcpy(light->color, color, 4);
    light->intensity = intensity;
    light->d_intensity = d_intensity;
    return light;
}

void CE_DLight_delete(ce_dlight_s *light)
{
    ResMngr_DeallocateResource(&DLightMngr, light, sizeof(ce_dlight_s));
    FX_PoolGive(FX_POOL_LIGHTS);
}
