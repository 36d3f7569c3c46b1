// Tests that run the tile cache: a scratch pair of swap folders, a physical memory figure set
// through the kernel layer's hook so that the budget is small and known, and the cache started
// for the test and stopped after it (which must leave no swap file behind).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "raster/cache/tile_cache.h"

// Physical memory that gives a budget of `budget` bytes at `percent`.
uint64_t PhysicalMemoryFor(int64_t budget, int percent);
// Sets the memory figure reported to the cache (0: the machine's own).
void SetPhysicalMemory(uint64_t bytes);
// Files in a folder.
int CountFiles(const std::string& folder);

// A scratch folder removed with its files when the test ends.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }  // ends in '/'
  std::string Sub(const char* name) const;            // made, ending in '/'

 private:
  std::string path_;
};

class CacheTest : public ::testing::Test {
 protected:
  // A budget of one memory block of 20 pages.
  static constexpr int64_t kOneBlock = 20 * 65536;

  void TearDown() override;
  // Starts the cache with the budget in blocks of 20 pages; false when it does not start.
  bool Start(int64_t budget, int compress = 1, TileLoaderFn loader = nullptr);

  ScratchFolder scratch_;
  std::string folder1_ = scratch_.Sub("swap1");
  std::string folder2_ = scratch_.Sub("swap2");
  bool started_ = false;
};
