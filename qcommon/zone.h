// The engine's allocators: the tagged zone for small blocks freed by tag,
// and the hunk for one large block that grows up to a reserved size.
// Include it to allocate with Z_TagMalloc/Z_Free or build a hunk.
#pragma once

#include "q_shared.h"

constexpr int TAG_ENGINE = 0;
constexpr int TAG_GAME = 765;
constexpr int TAG_LEVEL = 766;

extern int z_count, z_bytes;

void  Z_Init();
void *Z_TagMalloc(int size, int tag);
void *Z_Malloc(int size);
void  Z_Free(void *ptr);
void  Z_FreeTags(int tag);
void  Z_Stats_f();
char *CopyString(const char *in);
int   memsearch(const byte *start, int count, int search);

void *Hunk_Begin(int maxsize);
void *Hunk_Alloc(int size);
int   Hunk_End();
void  Hunk_Free(void *base);
