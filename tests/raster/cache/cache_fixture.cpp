/*
 * Gives tile cache tests a chosen memory size and temporary folders. Start sets physical memory
 * figures that yield the wanted budget before it starts the cache. TearDown stops the cache,
 * resets the memory, free space and write limit settings, then expects both folders to be empty.
 */
#include "cache_fixture.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"

// Rounds up so that the percentage, truncated, still reaches the budget: 1,000,000 at 60 percent
// gives 1,666,667 + 10,000,000 bytes.
uint64_t PhysicalMemoryFor(int64_t budget, int percent) {
  // The budget is the percent of what lies beyond the first 10,000,000 bytes.
  return static_cast<uint64_t>((budget * 100 + percent - 1) / percent + 10000000);
}

void SetPhysicalMemory(uint64_t bytes) {
  if (bytes == 0) {
    MemStatusSetHook(nullptr);
    return;
  }
  MEMORYSTATUS figures = {};
  figures.dwLength = sizeof(figures);
  figures.dwTotalPhys = figures.dwAvailPhys = bytes;
  figures.dwTotalPageFile = figures.dwAvailPageFile = bytes;
  MemStatusSetHook(&figures);
}

int CountFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int count = 0;
  while (dirent* e = readdir(dir)) {
    // Skips "." and ".." along with other dot names.
    if (e->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count;
}

ScratchFolder::ScratchFolder() {
  std::string base = "/tmp/limner-tiles-XXXXXX";
  // mkdtemp replaces the X's in place; on failure path_ stays empty and the destructor removes
  // nothing.
  if (mkdtemp(base.data())) path_ = base + "/";
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

std::string ScratchFolder::Sub(const char* name) const {
  const std::string folder = path_ + name + "/";
  mkdir(folder.c_str(), 0755);
  return folder;
}

bool CacheTest::Start(int64_t budget, int compress, TileLoaderFn loader) {
  SetPhysicalMemory(PhysicalMemoryFor(budget, 60));
  started_ = TileCacheStart(60, 1024, 65536, 20, compress, folder1_.c_str(), folder2_.c_str(),
                            loader) == 1;
  return started_;
}

void CacheTest::TearDown() {
  // Must precede the file count, which checks what the stopped cache leaves.
  if (started_) TileCacheStop();
  EXPECT_FALSE(TileCacheIsStarted());
  SetPhysicalMemory(0);
  FileClearFreeSpace();
  FileSetWriteLimit(-1);
  EXPECT_EQ(CountFiles(folder1_) + CountFiles(folder2_), 0) << "swap files left behind";
}
