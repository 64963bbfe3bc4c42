// Singly linked lists on the shared node allocator.
#include "sllist.h"
#include "common.h"

#include <cstring>

// Keeps values in singly linked chains that end in a sentinel node, with a cursor for walking and
// for edits in the middle. InitNodeMngr has to run before SLList_DefaultCon, which makes the
// sentinel the editing calls rely on. Nodes come from and go back to one allocator, so lists are
// destroyed before ReleaseNodeMngr. A list is empty when its front is the sentinel, and reading
// there yields the sentinel's value instead of failing.
ResourceManager_s NodeMngr;

void InitNodeMngr()
{
    if (NodeMngr.blocks)
        return;  // lists already hold its nodes
    ResMngr_Con(&NodeMngr, sizeof(SinglyLinkedListNode_s), 256, "qcommon/NodeMngr(SSList)");
}

void ReleaseNodeMngr() { ResMngr_Des(&NodeMngr); }

namespace {

// Sets both fields, since the allocator hands out records with their old contents.
SinglyLinkedListNode_s *NewNode(SinglyLinkedListType_t value, SinglyLinkedListNode_s *next)
{
    auto *node = static_cast<SinglyLinkedListNode_s *>(
        ResMngr_AllocateResource(&NodeMngr, sizeof(SinglyLinkedListNode_s)));
    node->value = value;
    node->next = next;
    return node;
}

void FreeNode(SinglyLinkedListNode_s *node)
{
    ResMngr_DeallocateResource(&NodeMngr, node, sizeof(SinglyLinkedListNode_s));
}

}  // namespace

void SLList_DefaultCon(SinglyLinkedList_s *list)
{
    list->rearSentinel = list->front = list->current = NewNode(SLList_Value(0), nullptr);
}

// The three pointers must be all set or all null. A second call finds them null and returns
// quietly; a mixture is reported and nothing is freed. Pointers stored as values are left to their
// owner.
void SLList_Des(SinglyLinkedList_s *list)
{
    bool all = list->rearSentinel && list->front && list->current;
    bool none = !list->rearSentinel && !list->front && !list->current;
    if (!all) {
        if (!none)
            Com_Printf(" detected inconsistent SLList !!!\n");
        return;
    }
    for (SinglyLinkedListNode_s *node = list->front; node && node != list->rearSentinel;) {
        SinglyLinkedListNode_s *next = node->next;
        FreeNode(node);
        node = next;
    }
    FreeNode(list->rearSentinel);
    list->rearSentinel = list->front = list->current = nullptr;
}

bool SLList_IsEmpty(const SinglyLinkedList_s *list)
{
    if (!list->front || !list->rearSentinel) {
        Com_Printf(" inconsistent SLList checked for content\n");
        return true;
    }
    return list->front == list->rearSentinel;
}

bool SLList_AtEnd(const SinglyLinkedList_s *list) { return list->current == list->rearSentinel; }

// False on an empty list or with the cursor at the end, because the sentinel's own next is null.
bool SLList_AtLast(const SinglyLinkedList_s *list) { return list->current->next == list->rearSentinel; }

SinglyLinkedListType_t SLList_Front(SinglyLinkedList_s *list)
{
    list->current = list->front;
    return list->current->value;
}

// Moves first, then reads. With values 5, 7 and the cursor on 5 this returns 7, while
// SLList_PostIncrement returns 5; both leave the cursor on 7.
SinglyLinkedListType_t SLList_Increment(SinglyLinkedList_s *list)
{
    if (list->current != list->rearSentinel)
        list->current = list->current->next;
    return list->current->value;
}

SinglyLinkedListType_t SLList_PostIncrement(SinglyLinkedList_s *list)
{
    SinglyLinkedListType_t value = list->current->value;
    if (list->current != list->rearSentinel)
        list->current = list->current->next;
    return value;
}

SinglyLinkedListType_t SLList_ReplaceCurrent(SinglyLinkedList_s *list, SinglyLinkedListType_t value)
{
    SinglyLinkedListType_t old = list->current->value;
    list->current->value = value;
    return old;
}

// The cursor does not move: after a push onto an empty list it still stands at the end until
// SLList_Front resets it.
void SLList_Push(SinglyLinkedList_s *list, SinglyLinkedListType_t value) { list->front = NewNode(value, list->front); }

void SLList_PushEmpty(SinglyLinkedList_s *list) { SLList_Push(list, SLList_Value(0)); }

SinglyLinkedListType_t SLList_Pop(SinglyLinkedList_s *list)
{
    SinglyLinkedListNode_s *node = list->front;
    if (node == list->rearSentinel)
        return node->value;  // nothing to take
    SinglyLinkedListType_t value = node->value;
    list->front = node->next;
    // The cursor must leave the node before it is freed; it may land on the sentinel.
    if (list->current == node)
        list->current = list->front;
    FreeNode(node);
    return value;
}

// In mid-list the cursor stays on the old node, so inserting 2 and then 3 at 1 gives 1, 3, 2. At
// the end it is left on the new value.
void SLList_InsertAfter(SinglyLinkedList_s *list, SinglyLinkedListType_t value)
{
    SinglyLinkedListNode_s *cur = list->current;
    if (cur == list->rearSentinel) {
        // nothing may follow the sentinel: it becomes the new node, and a
        // fresh sentinel closes the list
        SinglyLinkedListNode_s *sentinel = NewNode(SLList_Value(0), nullptr);
        // Reusing the old sentinel keeps the link that leads to it valid, be it the predecessor's
        // next or the front of an empty list, so no search is needed.
        cur->value = value;
        cur->next = sentinel;
        list->rearSentinel = sentinel;
        return;
    }
    cur->next = NewNode(value, cur->next);
}

// Keeps the cursor's node and drops what follows: a, b, c with the cursor on b becomes a, b, and
// the cursor moves to the end.
void SLList_Chop(SinglyLinkedList_s *list)
{
    SinglyLinkedListNode_s *cur = list->current;
    if (cur == list->rearSentinel)
        return;
    for (SinglyLinkedListNode_s *node = cur->next; node != list->rearSentinel;) {
        SinglyLinkedListNode_s *next = node->next;
        FreeNode(node);
        node = next;
    }
    cur->next = list->rearSentinel;
    list->current = list->rearSentinel;
}

static unsigned long Addr(const void *p) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)); }

void SLList_DumpNode(const SinglyLinkedListNode_s *node)
{
    if (!node) {
        Com_Printf(" Node is empty/NULL!\n");
        return;
    }
    Com_Printf(" Node 0x%lx, next 0x%lx\n", Addr(node), Addr(node->next));
    Com_Printf("   data as integral: %d\n", node->value.t_int);
    Com_Printf("   data as float:    %g\n", node->value.t_float);
    Com_Printf("   data as pointer: 0x%lx\n", Addr(node->value.t_void_p));
}

void SLList_Dump(const SinglyLinkedList_s *list)
{
    if (!list) {
        Com_Printf(" slist == NULL \n");
        return;
    }
    if (!list->front) {
        Com_Printf(" slist->front == NULL \n");
        return;
    }
    if (!list->rearSentinel) {
        Com_Printf(" msgs->rearSentinel == NULL \n");
        return;
    }
    // The sentinel is printed too, so an empty list shows one node.
    for (const SinglyLinkedListNode_s *node = list->front;; node = node->next) {
        if (!node) {
            Com_Printf(" broken SLList, NULL successor\n");
            return;
        }
        SLList_DumpNode(node);
        if (node == list->rearSentinel)
            return;
    }
}
