// Entity slots: how a slot is initialised, handed out, freed and reused.
#include "game/framework/g_edict.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_message.h"
#include "game/framework/g_records.h"
#include "game/framework/g_skeletons.h"
#include "game/save/g_callback_list.h"

#include <cstring>

void G_InitEdict(edict_s *e)
{
    e->gravity_scale = 1.0f;
    e->friction = 1.0f;
    e->elasticity = 1.0001f;
    e->entstate.scale = 1.0f;
    memset(&e->entstate.effect_buffer, 0, sizeof(e->entstate.effect_buffer));
    e->in_use = true;
    e->movetype = PHYSICSTYPE_NONE;
    e->classname = const_cast<char *>("noclass");
    e->entstate.entity_number = static_cast<short>(G_EntityNumber(e));
    e->msgHandler = nullptr;
    e->server_flags = 0;
    e->sent_to_clients = 0;
    e->just_freed = 0;
    e->spawn_time = level.time;
    e->monsterinfo.pain_target = nullptr;
}

edict_s *G_Spawn()
{
    int i = game.max_clients + 1;
    for (; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        // A freed slot waits until clients have heard of the removal.
        if (!e->in_use && LevelTimeReached(e->reuse_time)) {
            G_InitEdict(e);
            e->entstate.reuse_count++;
            return e;
        }
    }

    if (i >= game.max_entities)
        gi.error("ED_Alloc: Spawning more than %d edicts", i);

    edict_s *e = &g_edicts[i];
    globals.entity_count++;
    G_InitEdict(e);
    return e;
}

void G_FreeEdict(edict_s *e)
{
    gi.unlinkentity(e);

    // The world, the players and the body queue keep their slots.
    if (G_EntityNumber(e) <= game.max_clients + BODY_QUEUE_SIZE)
        return;

    // A portal removed while the level is being built must not stay shut.
    if (e->classname && !Q_stricmp(e->classname, "func_areaportal") && level.time <= 0.2f)
        gi.SetAreaPortalState(e->style, true);

    if (e->entstate.effect_flags & EF_JOINTED)
        G_FreeSkeleton(e->entstate.root_joint);

    // Messages queued for this entity die with it, never reaching the
    // slot's next owner.
    ClearMessageQueue(e);

    byte              *fx_data = e->entstate.effect_buffer.data;
    SinglyLinkedList_s queue = e->msg_queue;
    unsigned           sent = e->sent_to_clients;
    byte               reuse = e->entstate.reuse_count;
    short              number = e->entstate.entity_number;

    memset(e, 0, sizeof(*e));

    e->entstate.effect_buffer.data = fx_data;
    e->msg_queue = queue;
    e->sent_to_clients = sent;
    e->entstate.reuse_count = reuse;
    e->entstate.entity_number = number;

    e->just_freed = 2;
    e->classname = const_cast<char *>("freed");
    e->in_use = false;
    e->reuse_time = level.time + 2.0f;
    e->entstate.skeleton_type = -1;
    e->server_flags = SVF_NOCLIENT;
}

void G_SetToFree(edict_s *e)
{
    if (e->persistent_fx) {
        gi.RemovePersistantEffect(e->persistent_fx, 10);
        e->persistent_fx = 0;
    }

    e->think = G_CB(G_FreeEdict);
    e->think_time = level.time + 0.1f;
    VectorClear(e->box_min);
    VectorClear(e->box_max);
    e->server_flags &= ~SVF_NOCLIENT;
    e->takedamage = 0;
    e->movetype = PHYSICSTYPE_NONE;
    e->solid = SOLID_NOT;
    e->touch = nullptr;
    e->blocked = nullptr;
    e->isBlocked = nullptr;
    e->struck_by = nullptr;
    e->bounced = nullptr;
    e->monsterinfo.pre_think_time = -1;
    e->monsterinfo.post_think_time = -1;

    gi.linkentity(e);
}

void ConstructEntities()
{
    for (int i = 0; i < game.max_entities; i++) {
        edict_s *e = &g_edicts[i];
        // A queue already built (a message posted while the level was
        // spawned) is kept, not built over.
        if (!e->msg_queue.front)
            SLList_DefaultCon(&e->msg_queue);
        e->entstate.skeleton_type = -1;
    }

    for (int i = 1; i <= game.max_clients; i++) {
        edict_s *e = &g_edicts[i];
        e->entstate.skeleton_type = 5;
        e->entstate.root_joint = static_cast<short>(G_CreateSkeleton(5));
    }

    game.entities_constructed = 1;
}

// Callbacks a saved game may name.
G_CALLBACKS(g_edict, G_CALLBACK(G_InitEdict), G_CALLBACK(G_FreeEdict), G_CALLBACK(G_SetToFree));
