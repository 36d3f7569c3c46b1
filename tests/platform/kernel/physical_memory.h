// For tests and benchmarks of memory budgets: the system reports a given amount of free
// physical memory (and 32 GB in all) while a PhysicalMemory lives.
#pragma once
#include <cstdint>

#include "platform/kernel/memory.h"

struct PhysicalMemory {
  explicit PhysicalMemory(uint64_t available) {
    MEMORYSTATUS figures = {};
    figures.dwLength = sizeof figures;
    figures.dwTotalPhys = figures.dwTotalPageFile = uint64_t{1} << 35;
    figures.dwAvailPhys = figures.dwAvailPageFile = available;
    MemStatusSetHook(&figures);
  }
  ~PhysicalMemory() { MemStatusSetHook(nullptr); }
  PhysicalMemory(const PhysicalMemory&) = delete;
  PhysicalMemory& operator=(const PhysicalMemory&) = delete;
};
