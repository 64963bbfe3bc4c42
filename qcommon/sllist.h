// Singly linked lists with a cursor. Every node comes from one shared block
// allocator; the last node of every list is its sentinel.
#pragma once

#include "resourcemanager.h"

#include <cstdint>

// One list value: a number, a float or a pointer.
union SinglyLinkedListType_t {
    intptr_t t_intptr;
    int32_t  t_int;
    float    t_float;
    void    *t_void_p;
};

struct SinglyLinkedListNode_s {
    SinglyLinkedListType_t  value;
    SinglyLinkedListNode_s *next;
};

struct SinglyLinkedList_s {
    SinglyLinkedListNode_s *rearSentinel;
    SinglyLinkedListNode_s *front;
    SinglyLinkedListNode_s *current;  // the cursor
};

inline SinglyLinkedListType_t SLList_Value(intptr_t v)
{
    SinglyLinkedListType_t t;
    t.t_intptr = v;
    return t;
}

inline SinglyLinkedListType_t SLList_Pointer(void *p)
{
    SinglyLinkedListType_t t;
    t.t_void_p = p;
    return t;
}

// The shared node allocator "qcommon/NodeMngr(SSList)", made first at start-up.
extern ResourceManager_s NodeMngr;
void                     InitNodeMngr();
void                     ReleaseNodeMngr();

void                   SLList_DefaultCon(SinglyLinkedList_s *list);
void                   SLList_Des(SinglyLinkedList_s *list);
bool                   SLList_IsEmpty(const SinglyLinkedList_s *list);
bool                   SLList_AtEnd(const SinglyLinkedList_s *list);
bool                   SLList_AtLast(const SinglyLinkedList_s *list);
SinglyLinkedListType_t SLList_Front(SinglyLinkedList_s *list);
SinglyLinkedListType_t SLList_Increment(SinglyLinkedList_s *list);
SinglyLinkedListType_t SLList_PostIncrement(SinglyLinkedList_s *list);
SinglyLinkedListType_t SLList_ReplaceCurrent(SinglyLinkedList_s *list, SinglyLinkedListType_t value);
void                   SLList_Push(SinglyLinkedList_s *list, SinglyLinkedListType_t value);
void                   SLList_PushEmpty(SinglyLinkedList_s *list);
SinglyLinkedListType_t SLList_Pop(SinglyLinkedList_s *list);
void                   SLList_InsertAfter(SinglyLinkedList_s *list, SinglyLinkedListType_t value);
void                   SLList_Chop(SinglyLinkedList_s *list);
void                   SLList_Dump(const SinglyLinkedList_s *list);
void                   SLList_DumpNode(const SinglyLinkedListNode_s *node);
