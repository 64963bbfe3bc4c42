// Messages between entities: their ids and priorities, the queue each entity
// keeps, posting and unpacking, and the receivers every class shares.
#pragma once

#include "g_edict.h"
#include "qcommon/message.h"

#include <string>
#include <vector>

enum G_MsgID_t {
    GMSG_STAND = 0,
    GMSG_WALK = 5,
    GMSG_RUN = 6,
    GMSG_JUMP = 7,
    GMSG_MELEE = 8,
    GMSG_MISSILE = 9,
    GMSG_WATCH = 10,
    GMSG_EAT = 11,
    GMSG_PAIN = 12,
    GMSG_DEATH = 13,
    GMSG_FLY = 14,
    GMSG_REPULSE = 19,
    GMSG_FALLBACK = 22,
    GMSG_WAKEUP = 26,
    GMSG_BLOCKED = 30,
    GMSG_KNOCKBACK = 31,
    GMSG_MOVEMENT = 32,
    GMSG_SETANIM = 33,
    GMSG_REMOVESELF = 34,
    GMSG_SUSPEND = 35,
    GMSG_UNSUSPEND = 36,
    GMSG_SIGHT = 37,
    GMSG_VOICE_RESPONSE = 38,
    GMSG_ECHO = 39,
    GMSG_CHECK_MOOD = 40,
    GMSG_DISMEMBER = 41,
    GMSG_EVADE = 42,
    GMSG_DEATH_PAIN = 43,
    GMSG_SCRIPT_FIRST = 44,  // the script system's animation command n posts 44 + n
    GMSG_SCRIPT_LAST = 106,
    NUM_MESSAGES = 108,
};

// Message priorities the framework posts with.
enum { PRI_SYSTEM = 0, PRI_ORDER = 1, PRI_DIRECTIVE = 2, PRI_PHYSICS = 3 };

constexpr int MAX_MESSAGE_PARMS = 15;

struct qmessage_s {
    int                id;
    int                priority;  // given by the poster; nothing orders by it
    SinglyLinkedList_s parameters;
    char               format[MAX_MESSAGE_PARMS + 1];  // the letters the poster packed
};

void G_InitMsgMngr();
void G_ReleaseMsgMngr();
void QPostMessage(edict_s *ent, int id, int priority, const char *format, ...);
void PostGameMessage(edict_s *ent, int id, int priority, const char *format, ...);
// Unpacks the parameters as `format` asks; a letter the poster did not pack,
// or packed as another kind, reads as 0 or null. Returns the letters that
// matched what was packed.
int  ParseMsgParms(qmessage_s *msg, const char *format, ...);
void ProcessMessages(edict_s *ent);
void ClearMessageQueue(edict_s *ent);
void ClearMessageQueues();
void DefaultMsgHandler(edict_s *self, qmessage_s *msg);
// A queued message as a saved level holds it: the parameters are the raw
// values, which the save turns into numbers.
struct queuedmsg_s {
    int                                 id, priority;
    std::string                         format;
    std::vector<SinglyLinkedListType_t> parms;
};
std::vector<queuedmsg_s> G_QueuedMessages(const edict_s *ent);  // the next to be handled first
void                     G_RequeueMessages(edict_s *ent, const std::vector<queuedmsg_s> &msgs);
bool                     G_ValidMessageFormat(const char *format);
void                     DefaultReceiver_Repulse(edict_s *self, qmessage_s *msg);
void                     DefaultReceiver_SetAnim(edict_s *self, qmessage_s *msg);
void                     DefaultReceiver_RemoveSelf(edict_s *self, qmessage_s *msg);
void                     DefaultReceiver_Suspend(edict_s *self, qmessage_s *msg);
void                     DefaultReceiver_Unsuspend(edict_s *self, qmessage_s *msg);
