// Typed message parameters: values packed into a list by a format string
// and unpacked by the same string.
//
//   b  byte      s  16-bit value   i  integer   f  float (passed as a double)
//   c, e, g     pointers (e an entity)          v  a vector pointer; unpacking
//                                                  skips it and writes nothing
#pragma once

#include "sllist.h"

#include <cstdarg>

// Pushes the message onto the front of the queue.
void QueueMessage(SinglyLinkedList_s *queue, void *message);
// Returns the byte count of the arguments read (f counts 8, b 1, s 2, others 4).
int SetParms(SinglyLinkedList_s *parms, const char *format, va_list marker);
// Returns the number of letters read, or 0 on a failure.
int GetParms(SinglyLinkedList_s *parms, const char *format, va_list marker);
