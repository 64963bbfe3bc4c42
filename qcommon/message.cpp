// Typed message parameters packed into a list by a format string.
#include "message.h"
#include "common.h"

#include <cstring>

void QueueMessage(SinglyLinkedList_s *queue, void *message) { SLList_Push(queue, SLList_Pointer(message)); }

int SetParms(SinglyLinkedList_s *parms, const char *format, va_list marker)
{
    if (!format)
        return 0;

    // A reused list is overwritten from the front; nodes are added only once
    // the cursor is on the last one. Surplus nodes stay behind the cursor.
    int  count = 0;
    bool first = true;
    SLList_Front(parms);
    for (const char *p = format; *p; p++) {
        SinglyLinkedListType_t value = SLList_Value(0);
        switch (*p) {
        case 'b':
            value.t_int = va_arg(marker, int) & 0xff;
            count += 1;
            break;
        case 's':
            value.t_int = va_arg(marker, int) & 0xffff;
            count += 2;
            break;
        case 'i':
            value.t_int = va_arg(marker, int);
            count += 4;
            break;
        case 'f':
            value.t_float = static_cast<float>(va_arg(marker, double));
            count += 8;
            break;
        case 'c':
        case 'e':
        case 'g':
        case 'v':
            value.t_void_p = va_arg(marker, void *);
            count += 4;
            break;
        default:
            // the arguments cannot be read past a letter we do not know
            Com_DPrintf("SetParms: unknown format letter '%c'\n", *p);
            return count;
        }

        if (first) {
            if (SLList_AtEnd(parms))
                SLList_InsertAfter(parms, value);  // an empty list: the value becomes its node
            else
                SLList_ReplaceCurrent(parms, value);
            first = false;
        } else if (!SLList_AtLast(parms)) {
            SLList_Increment(parms);
            SLList_ReplaceCurrent(parms, value);
        } else {
            SLList_InsertAfter(parms, value);
            SLList_Increment(parms);
        }
    }
    return count;
}

namespace {

// Letters that pack the same kind of value.
char ParmKind(char letter)
{
    switch (letter) {
    case 'b':
    case 's':
    case 'i':
        return 'i';
    case 'c':
    case 'e':
    case 'g':
        return 'e';
    default:
        return letter;
    }
}

}  // namespace

int GetParms(SinglyLinkedList_s *parms, const char *packed, const char *format, va_list marker, bool *agreed)
{
    if (agreed)
        *agreed = true;
    if (!format) {
        Com_Printf("GetParms: null format string\n");
        return 0;
    }
    if (!packed)
        packed = "";
    // Nothing to read: every output still reads as zero below, and none
    // counts as read.
    if (SLList_IsEmpty(parms))
        Com_Printf("Getthis: empty parameter list\n");
    SLList_Front(parms);
    const size_t held = strlen(packed);
    int          matched = 0;
    bool         disagree = false;
    for (size_t i = 0; format[i]; i++) {
        const char letter = format[i];
        // Past a disagreement the packed values no longer line up with the
        // letters asked for.
        const bool ok = !disagree && i < held && ParmKind(packed[i]) == ParmKind(letter) && !SLList_AtEnd(parms);
        disagree |= !ok;
        SinglyLinkedListType_t value = SLList_Value(0);
        if (ok)
            value = SLList_PostIncrement(parms);
        switch (letter) {
        case 'b':
            *va_arg(marker, byte *) = static_cast<byte>(value.t_int);
            break;
        case 's':
            *va_arg(marker, short *) = static_cast<short>(value.t_int);
            break;
        case 'i':
            *va_arg(marker, int *) = value.t_int;
            break;
        case 'f':
            *va_arg(marker, float *) = ok ? value.t_float : 0.0f;
            break;
        case 'c':
        case 'e':
        case 'g':
            *va_arg(marker, void **) = value.t_void_p;
            break;
        case 'v':
            va_arg(marker, void *);
            break;
        default:
            if (agreed)
                *agreed = false;
            return matched;
        }
        matched += ok;
    }
    if (agreed)
        *agreed = !disagree;
    return matched;
}
