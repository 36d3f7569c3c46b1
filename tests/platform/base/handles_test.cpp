#include "platform/base/handles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/base/lasterror.h"

namespace {

int g_closed = 0;
BOOL CountClose(void*) {
  g_closed++;
  return TRUE;
}

TEST(Handles, StaleAndForeignHandlesAreRefused) {
  int a = 1, b = 2;
  HANDLE h = HandleAlloc(HK_EVENT, &a);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(HandleGet(h, HK_EVENT), &a);
  EXPECT_EQ(HandleKindOf(h), HK_EVENT);

  // Same bits, other kind: refused.
  SetLastError(0);
  EXPECT_EQ(HandleGet(h, HK_SEMAPHORE), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);

  EXPECT_EQ(HandleFree(h, HK_EVENT), &a);
  EXPECT_EQ(HandleGet(h, HK_EVENT), nullptr);
  EXPECT_EQ(HandleKindOf(h), HK_NONE);

  // Reusing slots does not bring the old handle back to life for a long while.
  for (int i = 0; i < 10000; i++) {
    HANDLE other = HandleAlloc(HK_EVENT, &b);
    EXPECT_NE(other, h);
    EXPECT_EQ(HandleGet(h, HK_EVENT), nullptr);
    HandleFree(other, HK_EVENT);
  }
}

TEST(Handles, LookupsOnOtherThreadsSeeOnlyLiveHandles) {
  // Lookups take no lock: while one thread issues thousands of handles (new slot pages among
  // them) and frees them again, others keep finding a handle that stays live and never find
  // one that was freed.
  int kept = 1, churned = 2;
  const HANDLE live = HandleAlloc(HK_PROPSHEETPAGE, &kept);
  const HANDLE stale = HandleAlloc(HK_PROPSHEETPAGE, &churned);
  ASSERT_EQ(HandleFree(stale, HK_PROPSHEETPAGE), &churned);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::vector<HANDLE> issued;
    for (int round = 0; round < 8; ++round) {
      for (int i = 0; i < 5000; ++i) issued.push_back(HandleAlloc(HK_PROPSHEETPAGE, &churned));
      for (HANDLE h : issued) HandleFree(h, HK_PROPSHEETPAGE);
      issued.clear();
    }
    done = true;
  });
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        if (HandleGet(live, HK_PROPSHEETPAGE) != &kept) wrong++;
        if (HandleKindOf(live) != HK_PROPSHEETPAGE) wrong++;
        if (HandleGet(stale, HK_PROPSHEETPAGE) != nullptr) wrong++;
      }
    });
  }
  writer.join();
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(HandleFree(live, HK_PROPSHEETPAGE), &kept);
}

TEST(Handles, ReservedValuesAreNeverLive) {
  for (HANDLE h : {0u, INVALID_HANDLE_VALUE, 0xFFFFFFFEu, 0x80000000u, 0x80000001u, 0x80000002u})
    EXPECT_EQ(HandleKindOf(h), HK_NONE) << h;
}

TEST(Handles, CloseHandleUsesTheKindsCloser) {
  int object = 0;
  HandleSetCloser(HK_MUTEX, CountClose);
  HANDLE h = HandleAlloc(HK_MUTEX, &object);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(g_closed, 1);
  EXPECT_FALSE(CloseHandle(h));  // already closed
  EXPECT_EQ(g_closed, 1);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  // A kind without a closer cannot be closed this way.
  HANDLE other = HandleAlloc(HK_PRINTER, &object);
  EXPECT_FALSE(CloseHandle(other));
  EXPECT_EQ(HandleFree(other, HK_PRINTER), &object);
}

TEST(LastError, IsPerThread) {
  SetLastError(5);
  std::thread([] {
    EXPECT_EQ(GetLastError(), 0u);
    SetLastError(7);
  }).join();
  EXPECT_EQ(GetLastError(), 5u);
}

}  // namespace
