#include "platform/base/handles.h"

#include <gtest/gtest.h>

#include <thread>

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
