// Tagged zone memory, the renderer's hunk, the argument list and small helpers.
#include "zone.h"
#include "common.h"
#include "sys.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

// ---------------------------------------------------------------------------
// Zone

namespace {
// Provides separate low-level services: a tagged heap, a growing memory region, the argument list
// and a packet check byte. Zone blocks sit on a circular chain through z_chain, which lets one
// block be unlinked directly or a whole tag be swept, while z_count and z_bytes follow each
// change. The hunk works in strict order: Hunk_Begin reserves, Hunk_Alloc carves from the front,
// and Hunk_End trims the region and records the length that Hunk_Free needs.
constexpr int16_t Z_MAGIC = 0x1D1D;
// Header in front of the user data, then spare bytes behind it; the whole
// block counts as size + ZONE_OVERHEAD.
constexpr int ZONE_OVERHEAD = 144;

// The alignment makes the header's size a multiple of 16, so the user data right behind it keeps
// 16-byte alignment relative to the block.
struct alignas(16) zhead_s {
    zhead_s *prev, *next;
    int16_t  magic;
    int16_t  tag;
    int32_t  size;
};
static_assert(sizeof(zhead_s) <= ZONE_OVERHEAD);

zhead_s z_chain;
}  // namespace

int z_count, z_bytes;

// Only for an empty zone: blocks still on the chain would drop out of it and out of the totals.
void Z_Init()
{
    z_chain.next = z_chain.prev = &z_chain;
    z_count = 0;
    z_bytes = 0;
}

// Returns zeroed memory. The first call sets up the chain, whose null next marks it as not yet
// initialised. A request for 100 bytes adds 244 to z_bytes.
void *Z_TagMalloc(int size, int tag)
{
    if (!z_chain.next)
        Z_Init();
    if (size < 0)
        Com_Error(ERR_FATAL, "Z_Malloc: failed on allocation of %i bytes", size);
    int   total = size + ZONE_OVERHEAD;
    auto *z = static_cast<zhead_s *>(malloc(total));
    if (!z)
        Com_Error(ERR_FATAL, "Z_Malloc: failed on allocation of %i bytes", total);
    memset(z, 0, total);
    z_count++;
    z_bytes += total;
    z->magic = Z_MAGIC;
    z->tag = static_cast<int16_t>(tag);
    z->size = total;

    z->next = z_chain.next;
    z->prev = &z_chain;
    z_chain.next->prev = z;
    z_chain.next = z;
    return z + 1;
}

void *Z_Malloc(int size) { return Z_TagMalloc(size, TAG_ENGINE); }

// Takes only a pointer that Z_TagMalloc returned, since the header is found by stepping back from
// it.
void Z_Free(void *ptr)
{
    zhead_s *z = static_cast<zhead_s *>(ptr) - 1;
    if (z->magic != Z_MAGIC)
        Com_Error(ERR_FATAL, "Z_Free: bad magic");
    z->prev->next = z->next;
    z->next->prev = z->prev;
    z_count--;
    z_bytes -= z->size;
    z->magic = 0;
    free(z);
}

void Z_FreeTags(int tag)
{
    if (!z_chain.next)
        return;
    for (zhead_s *z = z_chain.next, *next; z != &z_chain; z = next) {
        // Read before the block is freed, because its header goes with it.
        next = z->next;
        // Tags are stored in 16 bits, so the argument is narrowed the same way before comparing.
        if (z->tag == static_cast<int16_t>(tag))
            Z_Free(z + 1);
    }
}

void Z_Stats_f() { Com_Printf("Zone memory : %i bytes in %i blocks\n", z_bytes, z_count); }

// The copy belongs to the caller, who releases it with Z_Free; sweeping TAG_ENGINE frees it as
// well.
char *CopyString(const char *in)
{
    size_t len = strlen(in);
    char  *out = static_cast<char *>(Z_Malloc(static_cast<int>(len + 1)));
    memcpy(out, in, len + 1);
    return out;
}

// Bytes compare as 0 to 255, so a negative search value is never found.
int memsearch(const byte *start, int count, int search)
{
    for (int i = 0; i < count; i++)
        if (start[i] == search)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Hunk

static byte *membase;
static int   maxhunksize;
static int   curhunksize;

// The first 4 bytes are kept for the length word, so callers get an address just past it. Only one
// hunk can be open at a time, but finished ones stay valid.
void *Hunk_Begin(int maxsize)
{
    maxhunksize = maxsize + 4;
    curhunksize = 0;
    void *p = mmap(nullptr, maxhunksize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        Sys_Error("unable to virtual allocate %d bytes", maxsize);
    membase = static_cast<byte *>(p);
    return membase + 4;
}

void *Hunk_Alloc(int size)
{
    // Rounds up to a multiple of 32: 33 becomes 64, and 0 stays 0.
    size = (size + 31) & ~31;
    if (curhunksize + size > maxhunksize)
        Sys_Error("Hunk_Alloc overflow");
    byte *buf = membase + 4 + curhunksize;
    curhunksize += size;
    memset(buf, 0, size);
    return buf;
}

int Hunk_End()
{
    // Without the flag that permits moving, the region shrinks in place or the call fails;
    // pointers already handed out depend on that.
    void *n = mremap(membase, maxhunksize, curhunksize + 4, 0);
    if (n != membase)
        Sys_Error("Hunk_End:  Could not remap virtual block (%d)", errno);
    // Allocations of 40 and 10 bytes use 64 + 32 = 96, so 100 is stored and 96 returned.
    int32_t len = curhunksize + 4;
    memcpy(membase, &len, 4);
    return curhunksize;
}

// The base must be Hunk_Begin's result after Hunk_End has run, as the length comes from the word
// in front of it.
void Hunk_Free(void *base)
{
    if (!base)
        return;
    byte   *m = static_cast<byte *>(base) - 4;
    int32_t len;
    memcpy(&len, m, 4);
    if (munmap(m, len))
        Sys_Error("Hunk_Free: munmap failed (%d)", errno);
}

// ---------------------------------------------------------------------------
// Argument list

static int         com_argc;
// The extra slot holds the closing null when the list is full.
static const char *com_argv[MAX_NUM_ARGVS + 1];

// Keeps the pointers without copying, so the strings must outlive the list. Null or overlong
// arguments become empty strings, which preserves the positions of the rest.
void COM_InitArgv(int argc, char **argv)
{
    if (argc > MAX_NUM_ARGVS)
        Com_Error(ERR_FATAL, "argc > MAX_NUM_ARGVS");
    com_argc = argc;
    for (int i = 0; i < argc; i++) {
        if (!argv[i] || strlen(argv[i]) >= MAX_TOKEN_CHARS)
            com_argv[i] = "";
        else
            com_argv[i] = argv[i];
    }
    com_argv[argc] = nullptr;
}

int COM_Argc() { return com_argc; }

const char *COM_Argv(int arg)
{
    if (arg < 0 || arg >= com_argc || !com_argv[arg])
        return "";
    return com_argv[arg];
}

// Blanks the entry instead of removing it, so later indices do not shift.
void COM_ClearArgv(int arg)
{
    if (arg < 0 || arg >= com_argc || !com_argv[arg])
        return;
    com_argv[arg] = "";
}

void COM_AddParm(const char *parm)
{
    if (com_argc == MAX_NUM_ARGVS)
        Com_Error(ERR_FATAL, "COM_AddParm: MAX_NUM)ARGS");
    com_argv[com_argc++] = parm;
    com_argv[com_argc] = nullptr;
}

// The search starts at 1, past the program name, which leaves 0 free to mean not found. The match
// is exact, and the first duplicate wins.
int COM_CheckParm(const char *parm)
{
    for (int i = 1; i < com_argc; i++)
        if (com_argv[i] && !strcmp(parm, com_argv[i]))
            return i;
    return 0;
}

// ---------------------------------------------------------------------------
// Move-packet check byte

// Shared by client and server; any fixed bytes serve.
static const byte chktbl[1024] = {
#define R16(a)                                                                                                         \
    a, (byte)(a * 7 + 3), (byte)(a * 13 + 5), (byte)(a * 29 + 11), (byte)(a * 31 + 17), (byte)(a * 37 + 19),           \
        (byte)(a * 41 + 23), (byte)(a * 43 + 29), (byte)(a * 47 + 31), (byte)(a * 53 + 37), (byte)(a * 59 + 41),       \
        (byte)(a * 61 + 43), (byte)(a * 67 + 47), (byte)(a * 71 + 53), (byte)(a * 73 + 59), (byte)(a * 79 + 61)
#define R64(a) R16((byte)(a)), R16((byte)(a + 1)), R16((byte)(a + 2)), R16((byte)(a + 3))
    R64(0x12), R64(0x34), R64(0x56), R64(0x78), R64(0x9a), R64(0xbc), R64(0xde), R64(0xf0),
    R64(0x21), R64(0x43), R64(0x65), R64(0x87), R64(0xa9), R64(0xcb), R64(0xed), R64(0x0f),
#undef R64
#undef R16
};

// Only the first 60 bytes count. Both ends must pass the same data and sequence number to get the
// same result.
byte COM_BlockSequenceCheckByte(const byte *base, int length, int sequence)
{
    byte chkb[60 + 4];
    if (length < 0)
        length = 0;
    if (length > 60)
        length = 60;
    memcpy(chkb, base, length);

    // four bytes wholly inside the table, picked by the sequence number
    int p = static_cast<int>(static_cast<unsigned>(sequence) % (sizeof(chktbl) - 4));
    // For sequence 1021 (0x3fd), p is 1021 % 1020 = 1; 0xfd is mixed into the first byte and 0x03
    // into the third.
    chkb[length] = chktbl[p + 0] ^ static_cast<byte>(sequence & 0xff);
    chkb[length + 1] = chktbl[p + 1];
    chkb[length + 2] = chktbl[p + 2] ^ static_cast<byte>((sequence >> 8) & 0xff);
    chkb[length + 3] = chktbl[p + 3];
    length += 4;

    return static_cast<byte>(Com_BlockChecksum(chkb, length) & 0xff);
}
