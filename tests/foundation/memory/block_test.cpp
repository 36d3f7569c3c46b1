/*
 * Checks blocks reached through a handle: the MemBlock pointer stays the same across a resize
 * while the data address from MemBlockLock may change, so the tests compare handles and fetch the
 * address again. They also cover failed and zero-size resizes, null arguments and the MemBlockSvc
 * calls, which act on the same handles.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory/mem_block.h"
#include "tests/foundation/memory/mem_test_util.h"

namespace {

TEST(MemBlock, AllocResizeDuplicateAndFree) {
  MemBlock* empty = MemBlockAlloc(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(MemBlockSize(empty), 0u);
  // An empty block still has a data address, so null from the lock can mean a bad handle.
  EXPECT_NE(MemBlockLock(empty), nullptr);

  MemBlock* b = MemBlockAlloc(10);
  auto* bytes = static_cast<uint8_t*>(MemBlockLock(b));
  // New blocks are filled with zeros.
  for (int i = 0; i < 10; i++) EXPECT_EQ(bytes[i], 0);
  memcpy(bytes, "0123456789", 10);
  MemBlock* copy = MemBlockDup(b);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, b);
  EXPECT_NE(MemBlockLock(copy), MemBlockLock(b));
  EXPECT_EQ(MemBlockSize(copy), 10u);
  EXPECT_EQ(memcmp(MemBlockLock(copy), "0123456789", 10), 0);

  EXPECT_EQ(MemBlockRealloc(b, 5000), b);
  EXPECT_EQ(MemBlockSize(b), 5000u);
  EXPECT_EQ(memcmp(MemBlockLock(b), "0123456789", 10), 0);
  EXPECT_EQ(MemBlockUnlock(b), 1);
  // The handle was locked three times and unlocked once, yet it is no longer locked: locks do not
  // add up.
  EXPECT_EQ(MemBlockIsLocked(b), 0);
  for (MemBlock* h : {empty, b, copy}) EXPECT_EQ(MemBlockFree(h), 1);
  EXPECT_EQ(MemBlockFree(nullptr), 0);
}

TEST(MemBlock, AFailedResizeKeepsTheBlock) {
  // Without a hook the failure is answered at once, with no message box; the standard hook is put
  // back at the end.
  MemSetErrorHook(nullptr);
  MemBlock* b = MemBlockAlloc(10);
  void* data = MemBlockLock(b);
  EXPECT_EQ(MemBlockRealloc(b, size_t(1) << 47), nullptr);
  EXPECT_EQ(MemBlockLock(b), data);
  EXPECT_EQ(MemBlockSize(b), 10u);
  void* out = nullptr;
  // On failure the data address comes back null but the handle is kept, so it can still be freed
  // below.
  EXPECT_EQ(MemBlockReallocLock(&b, &out, size_t(1) << 47), 0);
  EXPECT_EQ(out, nullptr);
  MemSetErrorHook(MemStdErrorHandler);
  MemBlockFree(b);
}

TEST(MemBlock, AResizeToZeroLeavesAValidEmptyBlock) {
  MemBlock* b = MemBlockAlloc(100);
  void* old = MemBlockLock(b);
  EXPECT_EQ(MemBlockRealloc(b, 0), b);
  EXPECT_EQ(MemBlockSize(b), 0u);
  void* now = MemBlockLock(b);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(MemArenaVerifyPtr(nullptr, now), 1);
  EXPECT_EQ(MemArenaVerifyPtr(nullptr, old), -1);  // released, not kept by the handle
  EXPECT_EQ(MemBlockRealloc(b, 20), b);
  MemBlockFree(b);
}

TEST(MemBlock, TheLockingFormsAndRelease) {
  MemBlock* b = nullptr;
  void* data = nullptr;
  // Without a place for the data address the call answers 0.
  EXPECT_EQ(MemBlockAllocLock(&b, nullptr, 8), 0);
  EXPECT_EQ(MemBlockAllocLock(&b, &data, 8), 1);
  EXPECT_EQ(data, MemBlockLock(b));
  EXPECT_EQ(MemBlockReallocLock(&b, &data, 800), 1);
  EXPECT_EQ(data, MemBlockLock(b));
  EXPECT_EQ(MemBlockRelease(&b), 1);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(MemBlockRelease(&b), 1);  // a variable that holds null
  EXPECT_EQ(b, nullptr);
  // Null in place of the variable's address fails, unlike a variable that holds null.
  EXPECT_EQ(MemBlockRelease(nullptr), 0);
  // The release cleared b, and a resize does not create a block for a null handle.
  EXPECT_EQ(MemBlockReallocLock(&b, &data, 8), 0);
  EXPECT_EQ(MemBlockLock(nullptr), nullptr);
  EXPECT_EQ(MemBlockSize(nullptr), 0u);
  EXPECT_EQ(MemBlockRealloc(nullptr, 8), nullptr);

  // The service-table entries pass through.
  MemBlock* s = MemBlockSvcAlloc(1, 2, 16);
  EXPECT_EQ(MemBlockSize(s), 16u);
  EXPECT_EQ(MemBlockSvcRealloc(s, 32, 0), s);
  EXPECT_EQ(MemBlockSvcLock(s, 0), MemBlockLock(s));
  EXPECT_EQ(MemBlockSvcUnlock(s), 1);
  EXPECT_EQ(MemBlockSvcRelease(&s), 1);
  EXPECT_EQ(MemBlockSvcStart() + MemBlockSvcStop(), 2);
}

}  // namespace
