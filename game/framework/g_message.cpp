// Entity messages: posting onto an entity's queue, processing the queue in
// the frame, the standard handler with its class statics and the default
// receivers.
#include "game/framework/g_message.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_edict.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

#include <cstring>

// Carries messages from a poster to an entity's handler through a queue kept on the entity. A post
// checks its arguments, packs them into a block from one shared pool and queues it;
// ProcessMessages later pops the blocks one by one, calls the handler and gives them back. The
// default handler picks a receiver by class and message id and falls back on a shared table. The
// pool must be set up before the first post, and the queues of a saved level are rebuilt from it.
classstatics_s classStatics[NUM_CLASSIDS];
int            Cid_init[NUM_CLASSIDS];

// Filled in by the classes as they arrive; 0 and 17 stay empty.
void (*G_classStaticsInits[NUM_CLASSIDS])();

static ResourceManager_s g_MsgMngr;

static constexpr const char *PARM_LETTERS = "bscegifv";

void G_InitMsgMngr() { ResMngr_Con(&g_MsgMngr, sizeof(qmessage_s), 256, "game/g_MsgMngr"); }

void G_ReleaseMsgMngr()
{
    if (g_MsgMngr.blocks)
        ResMngr_Des(&g_MsgMngr);
}

static bool ValidEntity(const edict_s *ent)
{
    // Only the address is tested, against the whole array: null fails, and a slot that is not in
    // use still passes.
    return g_edicts && ent >= g_edicts && ent < g_edicts + game.max_entities;
}

static bool ValidFormat(const char *format)
{
    for (const char *p = format; *p; p++)
        if (!strchr(PARM_LETTERS, *p))
            return false;
    return true;
}

static void FreeMessage(qmessage_s *msg)
{
    // The list head lives inside the block, so the nodes must go before the block does.
    SLList_Des(&msg->parameters);
    ResMngr_DeallocateResource(&g_MsgMngr, msg, sizeof(*msg));
}

// The checks come before the allocation, so a refused post holds no block. An entity without a
// handler drops the message quietly, before its id and format are looked at.
static void PostMessageV(const char *caller, edict_s *ent, int id, int priority, const char *format, va_list args)
{
    if (!ValidEntity(ent))
        gi.error("%s: not an entity", caller);
    if (!ent->msgHandler)
        return;
    if (id < 0 || id >= NUM_MESSAGES)
        gi.error("%s: bad message id %d for entity %d", caller, id, G_EntityNumber(ent));
    if (format && !ValidFormat(format))
        gi.error("%s: bad parameter format \"%s\" for message %d", caller, format, id);
    // Fifteen letters and the terminator fill the 16 bytes of the message's format exactly.
    if (format && strlen(format) > MAX_MESSAGE_PARMS)
        gi.error("%s: more than %d parameters for message %d", caller, MAX_MESSAGE_PARMS, id);

    // Entities spawned before their level's queues were built still get
    // their messages.
    if (!ent->msg_queue.front)
        SLList_DefaultCon(&ent->msg_queue);

    auto *msg = static_cast<qmessage_s *>(ResMngr_AllocateResource(&g_MsgMngr, sizeof(qmessage_s)));
    msg->id = id;
    msg->priority = priority;
    Q_strncpyz(msg->format, format ? format : "", sizeof(msg->format));
    SLList_DefaultCon(&msg->parameters);
    SLList_PushEmpty(&msg->parameters);
    if (format)
        SetParms(&msg->parameters, format, args);
    QueueMessage(&ent->msg_queue, msg);
}

void QPostMessage(edict_s *ent, int id, int priority, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    PostMessageV("QPostMessage", ent, id, priority, format, args);
    va_end(args);
}

void PostGameMessage(edict_s *ent, int id, int priority, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    PostMessageV("PostGameMessage", ent, id, priority, format, args);
    va_end(args);
}

// The arguments are pointers, one for each letter. Values are read on from the list's cursor, so a
// second reading of the same message needs SLList_Front first. A null format returns 0 and leaves
// the caller's variables as they were.
int ParseMsgParms(qmessage_s *msg, const char *format, ...)
{
    if (!format)
        return 0;
    if (!ValidFormat(format))
        gi.error("ParseMsgParms: bad parameter format \"%s\" for message %d", format, msg->id);

    va_list args;
    va_start(args, format);
    bool      agreed = true;
    const int matched = GetParms(&msg->parameters, msg->format, format, args, &agreed);
    va_end(args);
    if (!agreed)
        gi.dprintf("ParseMsgParms: message %d holds \"%s\", read as \"%s\"\n", msg->id, msg->format, format);
    return matched;
}

void ProcessMessages(edict_s *ent)
{
    SinglyLinkedList_s *queue = &ent->msg_queue;
    if (!queue->front || SLList_IsEmpty(queue))
        return;

    // Any message wakes a suspended entity.
    ent->entity_flags &= ~FL_SUSPENDED;

    // Looked at afresh each round: a message the handler posts to its own entity is handled in
    // this same call, so a handler must not answer itself without end.
    while (queue->front && !SLList_IsEmpty(queue)) {
        // Off the queue before the handler runs, so a handler that clears the queue cannot free
        // the message it is reading.
        auto *msg = static_cast<qmessage_s *>(SLList_Pop(queue).t_void_p);
        // A handler that freed its entity leaves the rest to be discarded.
        if (ent->msgHandler) {
            SLList_Front(&msg->parameters);
            ent->msgHandler(ent, msg);
        }
        FreeMessage(msg);
    }
}

void ClearMessageQueue(edict_s *ent)
{
    SinglyLinkedList_s *queue = &ent->msg_queue;
    if (!queue->front)
        return;
    while (!SLList_IsEmpty(queue))
        FreeMessage(static_cast<qmessage_s *>(SLList_Pop(queue).t_void_p));
}

void ClearMessageQueues()
{
    if (!g_edicts)
        return;
    for (int i = 0; i < globals.entity_count; i++)
        ClearMessageQueue(&g_edicts[i]);
}

// ---------------------------------------------------------------------------
// The standard handler and the default receivers

void DefaultReceiver_Repulse(edict_s *self, qmessage_s *msg)
{
    float x, y, z;
    ParseMsgParms(msg, "fff", &x, &y, &z);
}

void DefaultReceiver_SetAnim(edict_s *self, qmessage_s *msg)
{
    // PRI_SYSTEM and PRI_ORDER, 0 and 1, are ignored; it takes PRI_DIRECTIVE or above to set the
    // animation.
    if (msg->priority <= 1)
        return;
    int anim;
    ParseMsgParms(msg, "i", &anim);
    SetAnim(self, anim);
}

void DefaultReceiver_RemoveSelf(edict_s *self, qmessage_s *msg)
{
    // Due at once: a think time of 0 would never come due and the entity
    // would linger for ever.
    self->think = G_CB(G_FreeEdict);
    self->think_time = level.time > 0.01f ? level.time : 0.1f;
}

// The flag lasts because ProcessMessages clears it once, ahead of its loop; the next batch of
// messages wakes the entity again.
void DefaultReceiver_Suspend(edict_s *self, qmessage_s *msg) { self->entity_flags |= FL_SUSPENDED; }

void DefaultReceiver_Unsuspend(edict_s *self, qmessage_s *msg) { self->entity_flags &= ~FL_SUSPENDED; }

static msghandler_t DefaultReceivers[NUM_MESSAGES];

// Filled on first use, with the repulse slot as the sign that it was done. An id without a default
// receiver gives null; id must already be in range.
static msghandler_t DefaultReceiverFor(int id)
{
    if (!DefaultReceivers[GMSG_REPULSE]) {
        DefaultReceivers[GMSG_REPULSE] = DefaultReceiver_Repulse;
        DefaultReceivers[GMSG_SETANIM] = DefaultReceiver_SetAnim;
        DefaultReceivers[GMSG_REMOVESELF] = DefaultReceiver_RemoveSelf;
        DefaultReceivers[GMSG_SUSPEND] = DefaultReceiver_Suspend;
        DefaultReceivers[GMSG_UNSUSPEND] = DefaultReceiver_Unsuspend;
    }
    return DefaultReceivers[id];
}

// Both ids index tables, so they are checked first. A receiver of the entity's class wins over the
// default one; a message with neither is dropped.
void DefaultMsgHandler(edict_s *self, qmessage_s *msg)
{
    if (msg->id < 0 || msg->id >= NUM_MESSAGES)
        gi.error("DefaultMsgHandler: bad message id %d for entity %d", msg->id, G_EntityNumber(self));
    if (self->class_id < 0 || self->class_id >= NUM_CLASSIDS)
        gi.error("DefaultMsgHandler: bad class id %d for entity %d", self->class_id, G_EntityNumber(self));

    // The pain target fires once, on the first pain.
    if (msg->id == GMSG_PAIN) {
        edict_s *targ = nullptr, *attacker = nullptr;
        ParseMsgParms(msg, "ee", &targ, &attacker);
        if (targ && !ValidEntity(targ))
            gi.error("DefaultMsgHandler: pain message for entity %d names no entity", G_EntityNumber(self));
        if (targ && targ->monsterinfo.pain_target) {
            // G_UseTargets works from target, so pain_target is lent to it for the call and the
            // entity's own target put back. Clearing pain_target is what keeps a second pain from
            // firing it.
            char *saved = targ->target;
            targ->target = targ->monsterinfo.pain_target;
            G_UseTargets(targ, attacker);
            targ->target = saved;
            targ->monsterinfo.pain_target = nullptr;
        }
        // Reading the two entities moved the cursor; the receiver must find the first parameter
        // again.
        SLList_Front(&msg->parameters);
    }

    msghandler_t receiver = classStatics[self->class_id].msgReceivers[msg->id];
    if (!receiver)
        receiver = DefaultReceiverFor(msg->id);
    if (receiver)
        receiver(self, msg);
}

// ---------------------------------------------------------------------------
// The queues of a saved level

std::vector<queuedmsg_s> G_QueuedMessages(const edict_s *ent)
{
    std::vector<queuedmsg_s>  out;
    const SinglyLinkedList_s &queue = ent->msg_queue;
    if (!queue.front)
        return out;
    for (const SinglyLinkedListNode_s *n = queue.front; n && n != queue.rearSentinel; n = n->next) {
        const auto  *msg = static_cast<const qmessage_s *>(n->value.t_void_p);
        queuedmsg_s &m = out.emplace_back();
        m.id = msg->id;
        m.priority = msg->priority;
        m.format = msg->format;
        const SinglyLinkedListNode_s *p = msg->parameters.front;
        for (size_t i = 0; i < m.format.size() && p && p != msg->parameters.rearSentinel; i++, p = p->next)
            m.parms.push_back(p->value);
        // Makes parms as long as the format: "ff" with one stored value gets a 0 for the second.
        m.parms.resize(m.format.size(), SLList_Value(0));
    }
    return out;
}

// Saved A, B, C, with A next to be handled, go in as C, B, A, which leaves A in front again. Ids
// and formats are not checked here, so they must be valid already.
void G_RequeueMessages(edict_s *ent, const std::vector<queuedmsg_s> &msgs)
{
    if (!ent->msg_queue.front)
        SLList_DefaultCon(&ent->msg_queue);
    // The queue takes the newest at its front: the last saved goes in first.
    for (auto it = msgs.rbegin(); it != msgs.rend(); ++it) {
        auto *msg = static_cast<qmessage_s *>(ResMngr_AllocateResource(&g_MsgMngr, sizeof(qmessage_s)));
        msg->id = it->id;
        msg->priority = it->priority;
        Q_strncpyz(msg->format, it->format.c_str(), sizeof(msg->format));
        SLList_DefaultCon(&msg->parameters);
        SLList_PushEmpty(&msg->parameters);
        SLList_Front(&msg->parameters);
        for (size_t i = 0; i < it->parms.size(); i++) {
            // One empty node is waiting, so the first value replaces it. Later values go in behind
            // the cursor, which then steps onto the new node and so keeps their order.
            if (i == 0) {
                if (SLList_AtEnd(&msg->parameters))
                    SLList_InsertAfter(&msg->parameters, it->parms[i]);
                else
                    SLList_ReplaceCurrent(&msg->parameters, it->parms[i]);
            } else {
                SLList_InsertAfter(&msg->parameters, it->parms[i]);
                SLList_Increment(&msg->parameters);
            }
        }
        QueueMessage(&ent->msg_queue, msg);
    }
}

// The same rules as a post, answered with false instead of an error; format must not be null.
bool G_ValidMessageFormat(const char *format) { return strlen(format) <= MAX_MESSAGE_PARMS && ValidFormat(format); }

// Callbacks a saved game may name.
G_CALLBACKS(g_message, G_CALLBACK(QPostMessage), G_CALLBACK(PostGameMessage), G_CALLBACK(ProcessMessages),
            G_CALLBACK(ClearMessageQueue), G_CALLBACK(DefaultReceiver_Repulse), G_CALLBACK(DefaultReceiver_SetAnim),
            G_CALLBACK(DefaultReceiver_RemoveSelf), G_CALLBACK(DefaultMsgHandler), G_CALLBACK(DefaultReceiver_Suspend),
            G_CALLBACK(DefaultReceiver_Unsuspend));
