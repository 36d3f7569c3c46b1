/*
 * Checks that the global new and delete operators, in their plain, array, nothrow and aligned
 * forms, take blocks from the default arena and give them back. The tests compare its block count
 * before and after, so whatever else lives in that arena must stay unchanged in between. Each test
 * is skipped when new belongs to the C++ library.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/exceptions.h"
#include "tests/foundation/memory/mem_test_util.h"

namespace {

// Stricter than the alignment plain new usually promises, so new expressions for this type choose
// the overloads that take std::align_val_t.
struct alignas(64) Wide {
  char bytes[64];
};

TEST(GlobalNew, EveryFormServesFromTheDefaultArena) {
  if (!NewGoesToTheAllocator()) GTEST_SKIP() << "new is the C++ library's here";
  MemArena* arena = MemDefaultArena();
  int64_t before = MemArenaBlockCount(arena);
  int* one = new int(5);
  int* many = new int[100];
  int* quiet = new (std::nothrow) int(6);
  Wide* wide = new Wide;
  Wide* wides = new Wide[3];
  Wide* quietWide = new (std::nothrow) Wide;
  EXPECT_EQ(MemArenaBlockCount(arena), before + 6);
  for (void* p : {static_cast<void*>(one), static_cast<void*>(many), static_cast<void*>(quiet)}) {
    EXPECT_EQ(MemArenaVerifyPtr(arena, p), 1);
  }
  for (Wide* w : {wide, wides, quietWide}) EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
  // Delete expressions never choose the nothrow forms, so two of the blocks are released by
  // calling operator delete directly.
  delete one;
  delete[] many;
  ::operator delete(quiet, std::nothrow);
  delete wide;
  delete[] wides;
  ::operator delete(quietWide, std::align_val_t(64), std::nothrow);
  EXPECT_EQ(MemArenaBlockCount(arena), before);
}

TEST(GlobalNew, AFailedNewRaisesTheMemoryExceptionAndNothrowAnswersNull) {
  if (!NewGoesToTheAllocator()) GTEST_SKIP() << "new is the C++ library's here";
  // Without a hook the failures go straight to the exception or null, with no message box.
  MemSetErrorHook(nullptr);
  size_t huge = size_t(1) << 47;
  EXPECT_THROW((void)::operator new(huge), CMemoryException);
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](huge, std::align_val_t(64), std::nothrow), nullptr);
  MemSetErrorHook(MemStdErrorHandler);
}

TEST(GlobalNew, ThreadsShareTheDefaultArena) {
  if (!NewGoesToTheAllocator()) GTEST_SKIP() << "new is the C++ library's here";
  std::vector<std::thread> pool;
  // Reserved before the count is taken, because the vector's storage comes from the same arena and
  // is still held at the final comparison.
  pool.reserve(8);
  int64_t before = MemArenaBlockCount(MemDefaultArena());
  for (int t = 0; t < 8; t++) {
    pool.emplace_back([t] {
      std::vector<std::string> texts;
      // Lengths run from 0 to 406, and the growing vector keeps replacing its storage, so the
      // threads mix many block sizes.
      for (int i = 0; i < 20000; i++) texts.emplace_back(size_t(i % 400 + t), 'x');
    });
  }
  for (auto& t : pool) t.join();
  EXPECT_EQ(MemArenaBlockCount(MemDefaultArena()), before);
  EXPECT_EQ(MemHeapCheck(), MEMHEAP_OK);
}

}  // namespace
