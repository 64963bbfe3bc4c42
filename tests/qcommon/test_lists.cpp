// Block allocators, lists on the shared node allocator, typed message
// parameters and reference-point records.
#include "net_fixture.h"
#include "qcommon/message.h"
#include "qcommon/references.h"

#include <cstring>
#include <set>

using nvtest::Capture;

namespace {

// Checks four layers that rest on each other. The allocator cuts blocks into records and hands the
// last freed one out first; lists take their value nodes and their sentinel from such records, so
// a destroyed list's nodes turn up in the next list. SetParms writes values into a list's nodes
// from the front, and GetParms reads them back under the letters they were packed with. Reference
// records come from a manager that must be initialised before the first one is made and released
// after the last. The fixture starts the net core before each test.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override { nvtest::StartNetCore(); }
};

int BlockCount(const ResourceManager_s &m)
{
    // Walks the chain of blocks to its null end, so a manager without blocks counts 0.
    int n = 0;
    for (const ResMngr_Block_s *b = m.blocks; b; b = b->next)
        n++;
    return n;
}

TEST_F(ListTest, AllocatorGrowsWhenItHandsOutItsLastRecord)
{
    ResourceManager_s m;
    // Records of 8 bytes, 256 to a block; the first block exists before anything is asked for.
    ResMngr_Con(&m, 8, 256, "test/nodes");
    EXPECT_EQ(BlockCount(m), 1);

    std::set<void *> seen;
    for (int i = 1; i <= 257; i++) {
        auto *r = static_cast<byte *>(ResMngr_AllocateResource(&m, 8));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(r) % 8, 0u);
        // If the allocator still relied on anything inside a record it has handed out, this fill
        // would spoil the later allocations.
        memset(r, 0xa5, 8);  // the whole record is ours
        EXPECT_TRUE(seen.insert(r).second) << "record handed out twice";
        // The second block is made while record 256 is handed out, not when record 257 is asked
        // for, so the free list is never left empty: 255 gives 1 block, 256 gives 2.
        EXPECT_EQ(BlockCount(m), i < 256 ? 1 : 2) << i;
    }

    // the most recently freed record comes back first
    void *a = *seen.begin(), *b = *seen.rbegin();
    ResMngr_DeallocateResource(&m, a, 8);
    ResMngr_DeallocateResource(&m, b, 8);
    EXPECT_EQ(ResMngr_AllocateResource(&m, 8), b);
    EXPECT_EQ(ResMngr_AllocateResource(&m, 8), a);

    ResMngr_Des(&m);
    EXPECT_EQ(m.blocks, nullptr);
    EXPECT_EQ(m.free_list, nullptr);
}

TEST_F(ListTest, AllocatorNamesAndDumps)
{
    ResourceManager_s m;
    ResMngr_Con(&m, 1292, 8, nullptr);
    // A null name is replaced by a fixed text, so the name can be printed without a check.
    EXPECT_STREQ(m.name, "<unnamed>");
    Capture cap;
    ResMngr_DumpBlock(nullptr);
    EXPECT_EQ(cap.Text(), " Block 0x0, bogus\n");
    ResMngr_DumpBlock(m.blocks);
    EXPECT_NE(cap.Text().find(" size "), std::string::npos);
    ResMngr_Des(&m);
}

std::vector<intptr_t> Values(SinglyLinkedList_s *l)
{
    std::vector<intptr_t> out;
    // PostIncrement returns the value under the cursor and then steps. The walk leaves the list's
    // own cursor at the end, so callers that need a position must call SLList_Front again.
    for (SLList_Front(l); !SLList_AtEnd(l);)
        out.push_back(SLList_PostIncrement(l).t_intptr);
    return out;
}

TEST_F(ListTest, ListCursorPopAndChop)
{
    SinglyLinkedList_s l;
    SLList_DefaultCon(&l);
    EXPECT_TRUE(SLList_IsEmpty(&l));
    EXPECT_TRUE(SLList_AtEnd(&l));

    // Push puts a value at the front, so pushing 4, 3, 2, 1 gives 1, 2, 3, 4.
    for (intptr_t v : {4, 3, 2, 1})
        SLList_Push(&l, SLList_Value(v));
    EXPECT_EQ(Values(&l), (std::vector<intptr_t>{1, 2, 3, 4}));

    // popping the cursor's node moves the cursor to the new front
    SLList_Front(&l);
    EXPECT_EQ(SLList_Pop(&l).t_intptr, 1);
    EXPECT_EQ(l.current, l.front);
    EXPECT_EQ(SLList_Front(&l).t_intptr, 2);
    SLList_Push(&l, SLList_Value(1));

    // chop behind the second value
    SLList_Front(&l);
    // Increment steps first and returns the value it arrives at, unlike PostIncrement: from 1 it
    // gives 2.
    EXPECT_EQ(SLList_Increment(&l).t_intptr, 2);
    // Drops 3 and 4 and leaves the cursor at the end; the value under the cursor, 2, stays.
    SLList_Chop(&l);
    EXPECT_TRUE(SLList_AtEnd(&l));
    EXPECT_EQ(Values(&l), (std::vector<intptr_t>{1, 2}));

    SLList_Front(&l);
    SLList_InsertAfter(&l, SLList_Value(9));
    // The insertion left the cursor on 1, so that is the value replaced and returned: 1, 9, 2
    // becomes 0, 9, 2.
    EXPECT_EQ(SLList_ReplaceCurrent(&l, SLList_Value(0)).t_intptr, 1);
    EXPECT_EQ(Values(&l), (std::vector<intptr_t>{0, 9, 2}));
    SLList_Front(&l);
    SLList_Increment(&l);
    SLList_Increment(&l);
    // Two steps from 0 reach 2, the last value; the sentinel is one step further.
    EXPECT_TRUE(SLList_AtLast(&l));

    // moving or popping at the end stays on the sentinel
    SLList_Increment(&l);
    EXPECT_TRUE(SLList_AtEnd(&l));
    SLList_Increment(&l);
    EXPECT_TRUE(SLList_AtEnd(&l));
    while (!SLList_IsEmpty(&l))
        SLList_Pop(&l);
    SLList_Pop(&l);
    EXPECT_TRUE(SLList_IsEmpty(&l));

    // inserting at the end appends and keeps the sentinel last
    SLList_Front(&l);
    SLList_InsertAfter(&l, SLList_Value(5));
    EXPECT_EQ(Values(&l), (std::vector<intptr_t>{5}));

    SLList_Des(&l);
    EXPECT_EQ(l.front, nullptr);
    SLList_Des(&l);  // a destroyed list stays quiet
}

TEST_F(ListTest, DestroyedListNodesAreReused)
{
    SinglyLinkedList_s l;
    SLList_DefaultCon(&l);
    SLList_Push(&l, SLList_Value(1));
    // The list owns two nodes, one for the value and one for the sentinel. They are kept as a set
    // because the next list may use them in the other order.
    std::set<void *> nodes = {l.front, l.rearSentinel};
    SLList_Des(&l);

    SinglyLinkedList_s again;
    SLList_DefaultCon(&again);
    SLList_Push(&again, SLList_Value(2));
    EXPECT_TRUE(nodes.count(again.front));
    EXPECT_TRUE(nodes.count(again.rearSentinel));
    SLList_Des(&again);
}

TEST_F(ListTest, InconsistentListsAreReportedAndLeftAlone)
{
    Capture            cap;
    SinglyLinkedList_s l{};
    SLList_DefaultCon(&l);
    // Remembered because front is about to be overwritten and must be restored before the list can
    // be destroyed.
    SinglyLinkedListNode_s *sentinel = l.rearSentinel;
    l.front = nullptr;
    SLList_Des(&l);
    EXPECT_EQ(cap.Text(), " detected inconsistent SLList !!!\n");
    EXPECT_TRUE(SLList_IsEmpty(&l));
    // A list with a null front but a sentinel counts as empty. Text gives only what was printed
    // since its last call, so the earlier message is not repeated here.
    EXPECT_EQ(cap.Text(), " inconsistent SLList checked for content\n");
    l.front = sentinel;
    // The first Des left the nodes alone; with front restored this one can give them back.
    SLList_Des(&l);
}

// ---------------------------------------------------------------------------
// Typed parameters

int Set(SinglyLinkedList_s *l, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    // The va_list must be started and ended in the variadic function itself, which is why these
    // wrappers exist.
    int n = SetParms(l, format, ap);
    va_end(ap);
    return n;
}

// Unpacks what was packed by `packed`; `agreed` reports the kinds check.
int GetAs(SinglyLinkedList_s *l, const char *packed, bool *agreed, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = GetParms(l, packed, format, ap, agreed);
    va_end(ap);
    return n;
}

// Unpacks by the letters it was packed with.
template <typename... Out> int Get(SinglyLinkedList_s *l, const char *format, Out... out)
{
    // One format serves as both the packed and the wanted letters, and the null pointer says that
    // the kinds result is not wanted.
    return GetAs(l, format, nullptr, format, out...);
}

class ParmTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        SLList_DefaultCon(&parms);
        SLList_PushEmpty(&parms);  // as a fresh message's list
    }
    void TearDown() override { SLList_Des(&parms); }

    SinglyLinkedList_s parms;
};

TEST_F(ParmTest, PackAndUnpackEveryLetter)
{
    int    entity, vector;
    double d = 1.5;
    // Packing returns a total that depends on the letters, 11 here and 16 for the four below,
    // while unpacking returns the number of letters matched.
    EXPECT_EQ(Set(&parms, "bsf", 300, 70000, d), 11);
    byte  b;
    short s;
    float f;
    EXPECT_EQ(Get(&parms, "bsf", &b, &s, &f), 3);
    // Values are cut to the width of their letter: 300 - 256 = 44 for the byte, 70000 - 65536 =
    // 4464 for the short.
    EXPECT_EQ(b, 44);
    EXPECT_EQ(s, 4464);
    EXPECT_EQ(f, 1.5f);

    EXPECT_EQ(Set(&parms, "iceg", -7, &entity, &entity, &vector), 16);
    int   i;
    void *c, *e, *g;
    EXPECT_EQ(Get(&parms, "iceg", &i, &c, &e, &g), 4);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(c, &entity);  // pointers keep all their bits
    EXPECT_EQ(e, &entity);
    EXPECT_EQ(g, &vector);

    // v consumes a word and an output and writes nothing
    EXPECT_EQ(Set(&parms, "vi", &vector, 5), 8);
    void *untouched = &i;
    int   after = 0;
    EXPECT_EQ(Get(&parms, "vi", &untouched, &after), 2);
    EXPECT_EQ(untouched, &i);
    EXPECT_EQ(after, 5);
}

TEST_F(ParmTest, ShorterPackingOverwritesTheFront)
{
    Set(&parms, "iiiii", 1, 2, 3, 4, 5);
    Set(&parms, "iii", 7, 8, 9);
    EXPECT_EQ(parms.current->value.t_int, 9);  // surplus behind the cursor
    // The nodes of the longer packing stay in the list, so its length does not tell how many
    // values are current; the packed letters do.
    EXPECT_EQ(Values(&parms), (std::vector<intptr_t>{7, 8, 9, 4, 5}));

    // an empty list gets its nodes made
    SinglyLinkedList_s empty;
    SLList_DefaultCon(&empty);
    Set(&empty, "ii", 1, 2);
    EXPECT_EQ(Values(&empty), (std::vector<intptr_t>{1, 2}));
    SLList_Des(&empty);
}

TEST_F(ParmTest, UnpackingChecksTheLettersAgainstThePackedOnes)
{
    int entity = 0;
    struct Case {
        const char *what;
        const char *packed;  // read back as "iii"
        int         matched;
        bool        agreed;
        int         first;  // what the first output reads
    } cases[] = {
        {"the same letters", "iii", 3, true, 5},         {"letters of one kind", "bsi", 3, true, 5},
        {"a pointer in the middle", "iei", 1, false, 5}, {"a float first", "fii", 0, false, 0},
        {"fewer letters packed", "i", 1, false, 5},      {"nothing packed", "", 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Set(&parms, c.packed, 5, &entity, 6);
        // Starts as the opposite of what is expected, so a call that never sets it fails the
        // check.
        bool agreed = !c.agreed;
        int  a = -1, b = -1, d = -1;
        // The count stops at the first disagreement and does not resume: "iei" read as "iii" gives
        // 5 and a count of 1, and the third output is 0 though its letters agree again.
        EXPECT_EQ(GetAs(&parms, c.packed, &agreed, "iii", &a, &b, &d), c.matched);
        EXPECT_EQ(agreed, c.agreed);
        EXPECT_EQ(a, c.first);
        if (!c.agreed) {
            EXPECT_EQ(d, 0) << "after a disagreement everything reads as zero";
        }
    }

    // Pointers of every kind letter, and the byte of an integer.
    Set(&parms, "sgb", 7, &entity, 300);
    int   n = 0;
    void *p = nullptr;
    byte  by = 0;
    bool  agreed = false;
    // Letters need only be of the same kind: i reads what s packed, e reads what g packed. The
    // byte keeps the low bits of 300, which is 44.
    EXPECT_EQ(GetAs(&parms, "sgb", &agreed, "ieb", &n, &p, &by), 3);
    EXPECT_TRUE(agreed);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(p, &entity);
    EXPECT_EQ(by, 44);
}

TEST_F(ParmTest, UnpackingFailures)
{
    Capture cap;
    int     i = 0;
    EXPECT_EQ(GetAs(&parms, "i", nullptr, nullptr, &i), 0);
    EXPECT_EQ(cap.Text(), "GetParms: null format string\n");
    Set(&parms, "ii", 3, 4);
    EXPECT_EQ(GetAs(&parms, "ii", nullptr, "ix", &i, &i), 1) << "a letter outside the table stops it";
    EXPECT_EQ(Set(&parms, nullptr), 0);

    // more letters than values read zero, not past the list
    SinglyLinkedList_s one;
    SLList_DefaultCon(&one);
    Set(&one, "i", 4);
    int a = -1, b = -1;
    // The list has one value node. The second letter finds nothing packed for it, so b is set to 0
    // and does not count.
    EXPECT_EQ(GetAs(&one, "i", nullptr, "ii", &a, &b), 1);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 0);
    SLList_Des(&one);

    // a list with no node at all says so, and its outputs read zero
    SinglyLinkedList_s empty;
    SLList_DefaultCon(&empty);
    Capture said;
    bool    agreed = true;
    // Set to -1 so that the zeros checked below must have been written by the call.
    a = b = -1;
    EXPECT_EQ(GetAs(&empty, "ii", &agreed, "ii", &a, &b), 0);
    // The message comes once for the call, not once for each of the two letters.
    EXPECT_EQ(said.Text(), "Getthis: empty parameter list\n");
    EXPECT_FALSE(agreed);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    SLList_Des(&empty);
}

TEST_F(ParmTest, QueuedMessagesComeOutNewestFirst)
{
    SinglyLinkedList_s queue;
    SLList_DefaultCon(&queue);
    int first, second;
    QueueMessage(&queue, &first);
    QueueMessage(&queue, &second);
    // The very pointers that were queued come back, so a queued object must live until it is
    // popped.
    EXPECT_EQ(SLList_Pop(&queue).t_void_p, &second);
    EXPECT_EQ(SLList_Pop(&queue).t_void_p, &first);
    EXPECT_TRUE(SLList_IsEmpty(&queue));
    SLList_Des(&queue);
}

// ---------------------------------------------------------------------------
// Reference points

TEST_F(ListTest, ReferenceRecordsStartZeroedAndAreReused)
{
    InitReferenceMngr();
    LERPedReferences_s *r = LERPedReferences_new(2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ref_type, 2);
    EXPECT_EQ(r->joint_id, jointIDs[2]);
    EXPECT_EQ(r->flags, 0xC0000000u);
    EXPECT_EQ(r->last_update, -2.0f);
    // Dirties both arrays, up to the last element of the second, so that a record reused without
    // clearing is noticed below.
    r->references[5].origin[1] = 3;
    r->oldReferences[MAX_REFPOINTS - 1].up[2] = 4;
    LERPedReferences_delete(r);

    LERPedReferences_s *again = LERPedReferences_new(0);
    // The record freed last is the one handed out, which makes this the dirtied one.
    EXPECT_EQ(again, r);
    EXPECT_EQ(again->references[5].origin[1], 0);
    EXPECT_EQ(again->oldReferences[MAX_REFPOINTS - 1].up[2], 0);
    LERPedReferences_delete(again);

    // Kinds index a table of joints, so -1 and the count itself, the first values outside at
    // either end, give null instead of a record.
    EXPECT_EQ(LERPedReferences_new(-1), nullptr);
    EXPECT_EQ(LERPedReferences_new(NUM_REFERENCE_KINDS), nullptr);
    LERPedReferences_delete(nullptr);
    ReleaseReferenceMngr();
}

}  // namespace
