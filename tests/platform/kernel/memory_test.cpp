/*
 * Exercises virtual memory, the process heap, global memory blocks and the memory status figures,
 * checking results by reading bytes back and by asking the system. Virtual memory follows a fixed
 * order: address space is reserved in 64 KB units, pages are committed inside it, and release
 * takes the base of the reservation. VirtualQuery shows the state between those steps, while the
 * kernel's own accounting shows which pages are pinned or resident. Global blocks are reached
 * through a handle that outlives moves of the memory, so pointers must be fetched again after a
 * reallocation. The status hook stays in force until it is set back to null.
 */
#include "platform/kernel/memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/lasterror.h"

namespace {

TEST(VirtualMemory, ReserveCommitDecommitRelease) {
  const SIZE_T page = 4096;
  BYTE* base = (BYTE*)VirtualAlloc(nullptr, 100000, MEM_RESERVE | MEM_TOP_DOWN, PAGE_NOACCESS);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ((uintptr_t)base % 65536, 0u);

  MEMORY_BASIC_INFORMATION info;
  // 100000 bytes need two 64 KB units, hence 131072.
  ASSERT_EQ(VirtualQuery(base, &info, sizeof(info)), sizeof(info));
  EXPECT_EQ(info.State, (DWORD)MEM_RESERVE);
  EXPECT_EQ(info.RegionSize, 131072u);  // rounded up to 64 KB units
  EXPECT_EQ(info.AllocationBase, base);

  // Committing 5000 bytes from inside page 1 commits pages 1 and 2.
  ASSERT_EQ(VirtualAlloc(base + page + 10, 5000, MEM_COMMIT, PAGE_READWRITE), base + page);
  // The request covers offsets 4106 to 9105, which touch the pages starting at 4096 and 8192. The
  // last committed byte is therefore 3 * 4096 - 1 = 12287.
  base[page] = 1;
  base[3 * page - 1] = 2;
  // Each row gives an offset to query, the state expected there and the length of the run of like
  // pages from that page on. The last run is 131072 - 12288 = 118784 bytes.
  struct Expect {
    SIZE_T offset;
    DWORD state;
    SIZE_T run;
  } runs[] = {{0, MEM_RESERVE, page}, {page + 7, MEM_COMMIT, 2 * page}, {3 * page, MEM_RESERVE, 131072 - 3 * page}};
  for (const auto& r : runs) {
    VirtualQuery(base + r.offset, &info, sizeof(info));
    // The answer starts at the page holding the address: offset 4103 is reported as 4096.
    EXPECT_EQ(info.BaseAddress, base + r.offset / page * page) << r.offset;
    EXPECT_EQ(info.State, r.state) << r.offset;
    EXPECT_EQ(info.RegionSize, r.run) << r.offset;
    EXPECT_EQ(info.Protect, r.state == MEM_COMMIT ? (DWORD)PAGE_READWRITE : 0u) << r.offset;
  }

  // Decommitted pages read as zero when committed again.
  EXPECT_TRUE(VirtualFree(base + page, page, MEM_DECOMMIT));
  ASSERT_NE(VirtualAlloc(base + page, page, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(base[page], 0);
  // Only the first committed page was decommitted, so the second keeps its contents.
  EXPECT_EQ(base[3 * page - 1], 2);

  EXPECT_FALSE(VirtualFree(base + page, 0, MEM_RELEASE));  // not the base
  // With the base address and size 0, the whole reservation is decommitted, but its addresses stay
  // reserved until the release.
  EXPECT_TRUE(VirtualFree(base, 0, MEM_DECOMMIT));
  EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
  VirtualQuery(base, &info, sizeof(info));
  EXPECT_EQ(info.State, (DWORD)MEM_FREE);
  EXPECT_FALSE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualMemory, ReserveAndCommitAtOnceAndLocking) {
  BYTE* block = (BYTE*)VirtualAlloc(nullptr, 65536 + 8, MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  memset(block, 7, 65536 + 8);
  // Locking succeeds for committed pages whether or not the system's limit lets it pin them.
  EXPECT_TRUE(VirtualLock(block, 65536 + 8));
  EXPECT_TRUE(VirtualUnlock(block, 65536 + 8));
  // The 65544 bytes asked for commit 17 pages, or 69632 bytes, out of a 131072-byte reservation.
  // This offset is thus the first page that is reserved but not committed.
  EXPECT_FALSE(VirtualLock(block + 69632, 16));  // reserved only
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
  EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_RESERVE, PAGE_NOACCESS), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_RESERVE, 0x99), nullptr);
}

// Bytes the process has pinned, from its status.
int64_t PinnedBytes() {
  // Callers compare two readings. If the figure cannot be read, both give the same negative value,
  // the difference is 0, and the checks on pinned sizes are skipped.
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long long kb = -1;
  // The loop needs no body: the condition reads lines until one matches, and kb is written only by
  // that match.
  while (fgets(line, sizeof line, f) && sscanf(line, "VmLck: %lld kB", &kb) != 1) {
  }
  fclose(f);
  return kb * 1024;
}

TEST(VirtualMemory, LargePagesComeCommittedOnTheirBoundaryAndPinWhole) {
  const SIZE_T large = GetLargePageMinimum();
  if (large == 0) GTEST_SKIP() << "the system has no large pages";
  const DWORD both = MEM_COMMIT | MEM_RESERVE | MEM_LARGE_PAGES;
  // The size must be a whole number of large pages; with 2 MB pages, 2 MB + 64 KB is not.
  EXPECT_EQ(VirtualAlloc(nullptr, large + 65536, both, PAGE_READWRITE), nullptr);
  // Large pages cannot be reserved now and committed later, so asking for the reservation alone
  // fails.
  EXPECT_EQ(VirtualAlloc(nullptr, large, MEM_RESERVE | MEM_LARGE_PAGES, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);

  BYTE* region = (BYTE*)VirtualAlloc(nullptr, 2 * large, both | MEM_TOP_DOWN, PAGE_READWRITE);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ((uintptr_t)region % large, 0u);
  MEMORY_BASIC_INFORMATION info;
  ASSERT_EQ(VirtualQuery(region + large, &info, sizeof(info)), sizeof(info));
  EXPECT_EQ(info.State, (DWORD)MEM_COMMIT);
  // The query starts at the second of two large pages, so just one remains in the run.
  EXPECT_EQ(info.RegionSize, large);
  EXPECT_EQ(region[0], 0);
  EXPECT_EQ(region[2 * large - 1], 0);
  EXPECT_EQ(VirtualAlloc(region, large, both, PAGE_READWRITE), nullptr) << "no address";

  // A few bytes across the middle pin both large pages, unless the system refuses to pin.
  const int64_t before = PinnedBytes();
  // The 20 bytes run from 10 before the boundary to 9 past it, so they touch both large pages.
  EXPECT_TRUE(VirtualLock(region + large - 10, 20));
  const int64_t pinned = PinnedBytes() - before;
  if (pinned != 0) {
    EXPECT_EQ(pinned, (int64_t)(2 * large));
  }
  // Unlocking also works on whole large pages: 20 bytes inside the first release all of it and
  // leave the second pinned.
  EXPECT_TRUE(VirtualUnlock(region + 10, 20));
  if (pinned != 0) {
    EXPECT_EQ(PinnedBytes() - before, (int64_t)large);
  }
  EXPECT_TRUE(VirtualUnlock(region + large, large));
  EXPECT_EQ(PinnedBytes(), before);
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
}

// Pages of a range pinned when used stay out of memory until they are touched.
TEST(VirtualMemory, PinningWhenUsedBringsInOnlyTheTouchedPages) {
  // The system's real page size is used because mincore reports one entry per such page.
  const SIZE_T page = (SIZE_T)sysconf(_SC_PAGESIZE), size = 256 * page;
  BYTE* block = (BYTE*)VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  // Counts the block's pages now in memory. The low bit of each mincore byte tells whether that
  // page is resident; the other bits are masked off.
  auto resident = [&] {
    std::vector<unsigned char> in(size / page);
    EXPECT_EQ(mincore(block, size, in.data()), 0);
    int count = 0;
    for (unsigned char c : in) count += c & 1;
    return count;
  };
  EXPECT_TRUE(VirtualLockWhenUsed(block, size));
  // This must be checked before anything touches the block, since an ordinary lock would already
  // have brought in all 256 pages.
  EXPECT_EQ(resident(), 0);
  block[3 * page] = 1;
  EXPECT_EQ(resident(), 1);
  EXPECT_TRUE(VirtualUnlock(block, size));
  EXPECT_FALSE(VirtualLockWhenUsed(block + size, 16));  // not committed
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

TEST(VirtualMemory, QueryAnswersForMemoryOfOthersToo) {
  // This memory comes from the C++ allocator, not from VirtualAlloc, yet the query must still
  // describe it.
  std::vector<BYTE> big(1 << 20);
  MEMORY_BASIC_INFORMATION info;
  ASSERT_EQ(VirtualQuery(big.data() + 100, &info, sizeof(info)), sizeof(info));
  EXPECT_EQ(info.State, (DWORD)MEM_COMMIT);
  EXPECT_EQ(info.Protect, (DWORD)PAGE_READWRITE);
  // The region may extend past the vector, because neighbouring memory with the same attributes
  // can belong to the same run, so only a lower bound is checked.
  EXPECT_GE((BYTE*)info.BaseAddress + info.RegionSize, big.data() + big.size());
  VirtualQuery((LPCVOID)0x1000, &info, sizeof(info));
  EXPECT_EQ(info.State, (DWORD)MEM_FREE);
  // A buffer even one byte too small for the structure gets the failure result 0.
  EXPECT_EQ(VirtualQuery(big.data(), &info, sizeof(info) - 1), 0u);
}

TEST(ProcessHeap, AllocSizeReAllocFree) {
  HANDLE heap = GetProcessHeap();
  ASSERT_NE(heap, 0u);
  BYTE* p = (BYTE*)HeapAlloc(heap, HEAP_ZERO_MEMORY, 100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(HeapSize(heap, 0, p), 100u);
  for (int i = 0; i < 100; i++) ASSERT_EQ(p[i], 0);
  // The fill makes the growth check meaningful: byte 99 must survive the reallocation, while byte
  // 299 in the added part must be zero.
  memset(p, 5, 100);
  p = (BYTE*)HeapReAlloc(heap, HEAP_ZERO_MEMORY, p, 300);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[99], 5);
  EXPECT_EQ(p[299], 0);
  EXPECT_EQ(HeapSize(heap, 0, p), 300u);
  EXPECT_TRUE(HeapFree(heap, 0, p));
  EXPECT_TRUE(HeapFree(heap, 0, nullptr));
  // A handle other than the process heap's is refused.
  EXPECT_EQ(HeapAlloc(heap + 1, 0, 10), nullptr);
}

TEST(GlobalMemory, MovableBlocksKeepTheirHandleAndCountLocks) {
  HGLOBAL h = GlobalAlloc(GHND | GMEM_SHARE, 16);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(GlobalSize(h), 16u);
  BYTE* p = (BYTE*)GlobalLock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[15], 0);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalLock(h), p);
  // The low bits of the flags carry the lock count, which is 2 after the two GlobalLock calls.
  EXPECT_EQ(GlobalFlags(h), (UINT)(GMEM_MOVEABLE | 2));
  EXPECT_TRUE(GlobalUnlock(h));   // still locked once
  // False here means the count reached zero, not that the call failed. The two are told apart by
  // the last error, which is NO_ERROR in this case.
  EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
  EXPECT_EQ(GetLastError(), (DWORD)NO_ERROR);
  memset(p, 9, 16);

  // A locked block grows only when allowed to move; shrinking works in place.
  p = (BYTE*)GlobalLock(h);
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), 0u);
  EXPECT_EQ(GlobalReAlloc(h, 8, 0), h);
  EXPECT_EQ(GlobalSize(h), 8u);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_ZEROINIT), h);  // unlocked: may move
  // The block may have moved while growing, so the old pointer must not be used and the address is
  // fetched again.
  p = (BYTE*)GlobalLock(h);
  EXPECT_EQ(p[7], 9);
  // This byte held 9 before the block shrank to 8 bytes, so reading 0 shows that growth clears
  // everything past the current size, not just past the first one.
  EXPECT_EQ(p[8], 0);
  EXPECT_EQ(p[(1 << 20) - 1], 0);
  EXPECT_EQ(GlobalHandle(p), h);
  GlobalUnlock(h);

  EXPECT_EQ(GlobalFree(h), 0u);
  EXPECT_EQ(GlobalLock(h), nullptr);  // stale
  // GlobalFree returns 0 on success and hands the handle back on failure, so a second free is
  // reported by getting h again.
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalHandle(p), 0u);
}

TEST(GlobalMemory, FixedBlocksAreHandlesToo) {
  HGLOBAL h = GlobalAlloc(GPTR, 32);
  ASSERT_NE(h, 0u);
  BYTE* p = (BYTE*)GlobalLock(h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_MOVEABLE, 0u);
  GlobalUnlock(h);
  // The handle stays the same even if the memory moves.
  EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE), h);  // a fixed block moves only when told
  EXPECT_EQ(GlobalReAlloc(h, 4096, 0), 0u);
  (void)p;
  GlobalFree(h);
}

TEST(MemoryStatus, HookChangesTheReportedFigures) {
  MEMORYSTATUS real;
  GlobalMemoryStatus(&real);
  EXPECT_EQ(real.dwLength, sizeof(MEMORYSTATUS));
  EXPECT_GT(real.dwTotalPhys, 0u);
  EXPECT_LE(real.dwAvailPhys, real.dwTotalPhys);
  EXPECT_GE(real.dwTotalPageFile, real.dwTotalPhys);

  MEMORYSTATUS figures{};
  figures.dwTotalPhys = 64ull << 30;  // sizes above 4 GB keep their 64 bits
  figures.dwAvailPhys = 16ull << 30;
  figures.dwTotalPageFile = 80ull << 30;
  figures.dwAvailPageFile = 20ull << 30;
  MemStatusSetHook(&figures);
  MEMORYSTATUS hooked;
  GlobalMemoryStatus(&hooked);
  // The hook is removed before the checks so that the real figures are back whatever their
  // outcome.
  MemStatusSetHook(nullptr);
  EXPECT_EQ(hooked.dwTotalPhys, 64ull << 30);
  EXPECT_EQ(hooked.dwAvailPhys, 16ull << 30);
  EXPECT_EQ(hooked.dwTotalPageFile, 80ull << 30);
  EXPECT_EQ(hooked.dwAvailPageFile, 20ull << 30);
  // The load was left at 0 in the supplied figures and is worked out from the others: 48 of 64 GB
  // in use is 75 percent.
  EXPECT_EQ(hooked.dwMemoryLoad, 75u);

  MEMORYSTATUS after;
  GlobalMemoryStatus(&after);
  // Only the total is compared, since available memory can change between the two calls.
  EXPECT_EQ(after.dwTotalPhys, real.dwTotalPhys);
}

}  // namespace
