// Typed message parameters packed into a list by a format string.
#include "message.h"
#include "common.h"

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

int GetParms(SinglyLinkedList_s *parms, const char *format, va_list marker)
{
    if (!format) {
        Com_Printf("GetParms: null format string");
        return 0;
    }
    SLList_Front(parms);
    if (SLList_IsEmpty(parms)) {
        Com_Printf("Getthis: empty parameter list");
        return 0;
    }

    int count = 0;
    for (const char *p = format; *p; p++, count++) {
        SinglyLinkedListType_t value = SLList_PostIncrement(parms);
        switch (*p) {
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
            *va_arg(marker, float *) = value.t_float;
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
            return 0;
        }
    }
    return count;
}
