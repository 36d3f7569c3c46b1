/*
 * Exercises the inspection side of the arena allocator: walking blocks, verifying pages,
 * classifying pointers and the heap-style calls that answer from the default arena. The fixture
 * tests work on an arena of their own, so they can expect exact blocks and sizes, while the others
 * mostly compare with what the process-wide default arena says about itself. Damage is made by
 * writing into a free block's links or a block's header. It is undone before the arena is used
 * further, except in the one test that runs in a child process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "tests/foundation/memory/mem_test_util.h"

namespace {

class Inspect : public ::testing::Test {
 protected:
  void SetUp() override { arena = MemArenaCreate(ARENA_LOCKED); }
  void TearDown() override { MemArenaDestroy(arena); }
  MemArena* arena = nullptr;
};

TEST_F(Inspect, AVisitWalksVariableThenFixedLargeAndSmallPages) {
  void* variable = MemArenaAlloc(arena, 300, 0);  // block 304, carved from the page's end
  void* small = MemArenaAlloc(arena, 10, 0);
  // The entry carries the walk's position, so the same one goes into every step. A zeroed entry
  // starts the walk again.
  MemVisitEntry e{};
  // The 300-byte request takes 304 of the page's 16304 bytes from the top, so the free rest starts
  // 16000 bytes below it. A variable block reports its length less 2: 16000 gives 15998 and 304
  // gives 302.
  const struct { void* block; int type; int inUse; int64_t size; } expected[] = {
      {static_cast<uint8_t*>(variable) - 16304 + 304, 4, 0, 16304 - 304 - 2},
      {variable, 4, 1, 302},
      {small, 1, 1, 15},
  };
  for (const auto& x : expected) {
    ASSERT_EQ(MemArenaVisit(arena, &e), 1);
    EXPECT_EQ(e.block, x.block);
    EXPECT_EQ(e.type, x.type);
    EXPECT_EQ(e.inUse, x.inUse);
    EXPECT_EQ(e.size, x.size);
    EXPECT_EQ(e.arena, arena);
  }
  EXPECT_EQ(MemArenaVisit(arena, &e), 0);

  // A verifying step goes through the rest of a page and checks its free list.
  e = MemVisitEntry{};
  // With an arena but no block in the entry, the first step checks the whole variable page and
  // lands on the first block of the next page, which is `small`. The second step finds no further
  // page and returns 0.
  e.arena = arena;
  EXPECT_EQ(MemArenaVerifyEntry(&e), 1);
  EXPECT_EQ(e.block, small);
  EXPECT_EQ(MemArenaVerifyEntry(&e), 0);

  // Freed blocks show as free; a fixed and a large page come between.
  MemArenaRelease(small);
  void* fixed = MemArenaAllocFixed(arena);
  void* large = MemArenaAlloc(arena, 9000, 0);
  e = MemVisitEntry{};
  std::vector<int> kinds;
  std::vector<int> fixedInUse;
  int lastInUse = -1;
  while (MemArenaVisit(arena, &e) == 1) {
    int kind = PageKindOf(e.block);
    // Neighbouring blocks of one kind collapse into one item, so `kinds` records the order of the
    // pages and not the number of blocks.
    if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
    if (kind == MEMPAGE_FIXED) fixedInUse.push_back(e.inUse);
    lastInUse = e.inUse;
  }
  // Order goes by kind of page, not by age: the fixed and large blocks were allocated after the
  // small one and still come before it.
  EXPECT_EQ(kinds, (std::vector<int>{MEMPAGE_VARIABLE, MEMPAGE_FIXED, MEMPAGE_LARGE, MEMPAGE_SMALL}));
  // A page of 16384 bytes less 64, cut into 16-byte blocks, gives 1020 of them, and the walk shows
  // the free ones too.
  ASSERT_EQ(fixedInUse.size(), (16384u - 64) / 16);
  EXPECT_EQ(fixedInUse[0], 1);
  EXPECT_EQ(fixedInUse[1], 0);
  EXPECT_EQ(lastInUse, 0);  // the released small block
  EXPECT_EQ(MemArenaVerify(arena), 1);
  for (void* p : {variable, fixed, large}) MemArenaRelease(p);
}

// The answer is 1 for a block in use, -1 for one that was freed and 0 for an address that is not
// the arena's. A null arena accepts a block of any arena.
TEST_F(Inspect, PointersAreClassifiedWithoutTouchingThem) {
  MemErrorLog log;
  MemArena* other = MemArenaCreate(0);
  void* theirs = MemArenaAlloc(other, 10, 0);
  void* small = MemArenaAlloc(arena, 10, 0);
  void* fixed = MemArenaAllocFixed(arena);
  void* fixed2 = MemArenaAllocFixed(arena);
  void* large = MemArenaAlloc(arena, 9000, 0);
  EXPECT_EQ(MemArenaVerifyPtr(arena, theirs), 0);
  // Another arena's block gives a quiet 0. The stack address below also gives 0, but no arena owns
  // it, so that one is reported as an error.
  EXPECT_EQ(log.count(), 0);
  EXPECT_EQ(MemArenaVerifyPtr(nullptr, theirs), 1);
  EXPECT_EQ(MemArenaVerifyPtr(arena, large), 1);
  MemArenaRelease(small);
  MemArenaFreeFixed(fixed);
  EXPECT_EQ(MemArenaVerifyPtr(arena, small), -1);
  EXPECT_EQ(MemArenaVerifyPtr(arena, fixed), -1);
  EXPECT_EQ(MemArenaVerifyPtr(arena, fixed2), 1);
  int onStack;
  EXPECT_EQ(MemArenaVerifyPtr(arena, &onStack), 0);
  EXPECT_EQ(log.last(), MEMERR_FOREIGN_POINTER);

  EXPECT_EQ(MemProbe(large, 9000, 0), 1);
  // 9000 bytes and 64 more round up to 12288 in steps of 4096, of which 12224 are usable, so 12288
  // bytes counted from the block itself run past the end.
  EXPECT_EQ(MemProbe(large, 12288, 0), 0);  // beyond the committed end
  EXPECT_EQ(MemProbe(&onStack, 4, 0), 0);
  EXPECT_EQ(MemProbe(reinterpret_cast<void*>(uintptr_t(0x8000)), 4, 0), 0);
  MemArenaRelease(fixed2);
  MemArenaRelease(large);
  MemArenaDestroy(other);
}

TEST_F(Inspect, DamagedFreeListsAreFoundWithoutAFault) {
  MemErrorLog log;
  void* a = MemArenaAlloc(arena, 300, 0);
  void* b = MemArenaAlloc(arena, 300, 0);
  void* c = MemArenaAlloc(arena, 300, 0);
  // The middle block is released because its neighbours stay in use: it cannot merge with them and
  // remains a free block whose link can be damaged.
  MemArenaRelease(b);
  EXPECT_EQ(MemArenaVerify(arena), 1);
  void* saved = MemLink(b, 0);
  // The check has to reject this address before following it, since reading through it would end
  // the test with a fault.
  MemLink(b, 0) = reinterpret_cast<uint8_t*>(uintptr_t(0xDEADBEEF000));
  EXPECT_EQ(MemArenaVerify(arena), 0);
  EXPECT_EQ(log.last(), MEMERR_LIST_DAMAGED);
  MemLink(b, 0) = static_cast<uint8_t*>(saved);
  EXPECT_EQ(MemArenaVerify(arena), 1);

  // A cycle in a small class list.
  void* s1 = MemArenaAlloc(arena, 10, 0);
  void* s2 = MemArenaAlloc(arena, 10, 0);
  MemArenaRelease(s1);
  MemArenaRelease(s2);  // the list is s2, s1
  // The tail's link was null. Pointing it at the head closes a loop, which a check that simply
  // followed links until null would never leave.
  MemLink(s1, 0) = static_cast<uint8_t*>(s2);
  EXPECT_EQ(MemArenaVerify(arena), 0);
  EXPECT_EQ(log.last(), MEMERR_LIST_DAMAGED);
  MemLink(s1, 0) = nullptr;
  EXPECT_EQ(MemArenaVerify(arena), 1);

  // A damaged block header stops a visit with -2.
  uint16_t header = MemVarHeader(static_cast<uint8_t*>(c));
  MemVarHeader(static_cast<uint8_t*>(c)) = 0x0001;
  MemVisitEntry e{};
  int got;
  // Steps over the intact blocks until the result is no longer 1. A 0 here would mean the walk
  // reached the end without noticing the header.
  while ((got = MemArenaVisit(arena, &e)) == 1) {
  }
  EXPECT_EQ(got, -2);
  EXPECT_EQ(log.last(), MEMERR_PAGE_DAMAGED);
  MemVarHeader(static_cast<uint8_t*>(c)) = header;
  MemArenaRelease(a);
  MemArenaRelease(c);
}

TEST(MemHeap, HeapCallsAnswerFromTheDefaultArena) {
  void* p = MemAlloc(300);
  void* q = MemAlloc(300);
  void* r = MemAlloc(300);
  EXPECT_EQ(MemHeapCheck(), MEMHEAP_OK);
  EXPECT_EQ(MemHeapSet(0), MEMHEAP_OK);
  size_t used = 0, committed = 0;
  // The return value and both outputs are one number, the arena's committed total.
  EXPECT_EQ(MemHeapUsed(&used, &committed), size_t(MemArenaCommitted(MemDefaultArena())));
  EXPECT_EQ(used, committed);
  EXPECT_EQ(MemHeapAdd(p, 10), -1);

  // The walk sees every block in use.
  MemHeapEntry entry{};
  int64_t inUse = 0;
  int got;
  while ((got = MemHeapWalk(&entry)) == MEMHEAP_OK) inUse += entry.inUse;
  EXPECT_EQ(got, MEMHEAP_END);
  // The default arena is shared by the whole process, so the count is compared with the arena's
  // own and not with the three blocks allocated here.
  EXPECT_EQ(inUse, MemArenaBlockCount(MemDefaultArena()));

  // A freed block still continues a walk; an address no arena owns does not.
  MemFree(q);
  // One good step fills the entry, then only its position is replaced: first by the freed block,
  // then by a stack address.
  entry = MemHeapEntry{};
  EXPECT_EQ(MemHeapWalk(&entry), MEMHEAP_OK);
  entry.entry = q;
  EXPECT_EQ(MemHeapWalk(&entry), MEMHEAP_OK);
  MemErrorLog log;
  int onStack;
  entry.entry = &onStack;
  EXPECT_EQ(MemHeapWalk(&entry), MEMHEAP_BAD_POINTER);
  EXPECT_EQ(MemHeapWalk(nullptr), MEMHEAP_BAD_POINTER);
  MemFree(p);
  MemFree(r);
}

TEST(MemHeap, ACorruptedDefaultArenaIsReportedAsDamaged) {
  // A child process takes the damage, which is never repaired. The freed middle block's second
  // link is pointed at `c`, a block in use. Exit code 2 means that the dropped arena did not count
  // as empty, 1 that the bad link went unnoticed.
  EXPECT_EXIT(
      {
        MemSetErrorHook(nullptr);
        MemDropDefaultArena();
        if (MemHeapCheck() != MEMHEAP_EMPTY) _exit(2);
        void* a = MemAlloc(300);
        void* b = MemAlloc(300);
        void* c = MemAlloc(300);
        MemFree(b);
        MemLink(b, 1) = static_cast<uint8_t*>(c);
        _exit(MemHeapCheck() == MEMHEAP_BAD_NODE && a ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(MemHeap, ArenasAreEnumeratedAndDescribed) {
  MemArena* a = MemArenaCreateEx(32, 1, ARENA_LOCKED);
  MemArenaSetKeep(a, 8192);
  MemArenaInfo info;
  ASSERT_EQ(MemArenaEnumFirst(&info), 1);
  EXPECT_EQ(info.arena, a);  // the newest arena heads the list
  EXPECT_EQ(info.kinds, 1u);
  EXPECT_EQ(info.fixedBytes, 32u);
  EXPECT_EQ(info.pageBytes, 16384u);
  EXPECT_EQ(info.floor, 8192u);
  EXPECT_EQ(info.ceiling, MEM_NO_LIMIT);
  EXPECT_EQ(info.flags, ARENA_LOCKED);
  EXPECT_EQ(info.errorHook, MemStdErrorHandler);
  int seen = 1;
  bool sawDefault = false;
  int got;
  while ((got = MemArenaEnumNext(&info)) == 1) {
    seen++;
    sawDefault |= info.arena == MemDefaultArenaIfAny();
  }
  EXPECT_EQ(got, 0);
  // Both sides are false when no default arena exists at this point, so the check does not depend
  // on which tests ran before.
  EXPECT_EQ(sawDefault, MemDefaultArenaIfAny() != nullptr);
  EXPECT_GE(seen, 1);
  EXPECT_EQ(MemArenaEnumFirst(nullptr), -1);

  void* p = MemArenaAlloc(a, 10, 0);
  // With a null arena the owner is found from the pointer alone.
  ASSERT_EQ(MemArenaDescribe(nullptr, p, &info), 1);
  EXPECT_EQ(info.arena, a);
  // The small allocation added 4 to the 1 that the new arena showed.
  EXPECT_EQ(info.kinds, 5u);
  MemArenaRelease(p);
  MemArenaDestroy(a);
}

}  // namespace
