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
// Unpacks values that SetParms packed by `packed` into the pointers that
// follow `format`. Letters of one kind agree (b, s and i; c, e and g): from
// the first letter that disagrees with the packed one, or has no packed
// value, every output reads as zero, so a receiver never takes one kind of
// value for another. Returns the letters that agreed, 0 for a null format;
// *agreed, when given, says whether all did. A letter outside the table
// stops the unpacking, its output unwritten.
int GetParms(SinglyLinkedList_s *parms, const char *packed, const char *format, va_list marker, bool *agreed = nullptr);
