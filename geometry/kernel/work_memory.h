// Work memory of one kernel call: an array from the program's allocator, freed when the call
// leaves its scope on any path. `data` is null when memory ran out.
#pragma once
#include <cstddef>

#include "foundation/memory/memory.h"

template <typename T>
struct KernelWork {
  T* data = nullptr;
  explicit KernelWork(size_t n) : data(static_cast<T*>(MemAlloc(n * sizeof(T) + 1))) {}
  ~KernelWork() { MemFree(data); }
  KernelWork(const KernelWork&) = delete;
  KernelWork& operator=(const KernelWork&) = delete;
};
