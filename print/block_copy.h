// Copies of the print engine's owned arrays, made with the program's allocator at the size the
// source block was allocated with; the copy belongs to the caller (MemFree).
#pragma once
#include <cstring>

#include "foundation/memory/memory.h"

// `*out` := a copy of `source`, or null for a null source; false when it cannot be made.
template <typename T>
bool PrnDupAllocated(T** out, const T* source) {
  *out = nullptr;
  if (!source) return true;
  const size_t bytes = MemSize(source);
  *out = static_cast<T*>(MemAlloc(bytes));
  if (!*out) return false;
  std::memcpy(*out, source, bytes);
  return true;
}
