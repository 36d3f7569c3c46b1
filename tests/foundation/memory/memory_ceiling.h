// The default arena held at the memory it has for a scope, so that a request it cannot serve
// from what it holds fails at once: for tests of what the program does when memory runs out.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/memory/memory.h"

// Its empty pages go back first: a page that an earlier test left free would otherwise serve a
// large request under the ceiling (the arena gives such pages back to make room), so that what
// stays free is the room in pages in use, which only blocks of a page's size can take. `Take`
// takes that room too, on the calling thread, in blocks of the sizes given from the first
// down. Error reports are answered 0 (nothing is tried again). The ceiling, the error hook and
// the room come back at the end of the scope.
class MemoryCeiling {
 public:
  explicit MemoryCeiling(uint64_t extra = 0) : arena_(MemDefaultArena()) {
    taken_.reserve(200000);
    hook_ = MemSetErrorHook([](const MemErrorInfo*) { return 0; });
    MemArenaTrim(arena_);
    limit_ = MemArenaSetLimit(arena_, uint64_t(MemArenaCommitted(arena_)) + extra);
  }
  ~MemoryCeiling() {
    for (void* p : taken_) MemFree(p);
    MemArenaSetLimit(arena_, limit_);
    MemSetErrorHook(hook_);
  }
  MemoryCeiling(const MemoryCeiling&) = delete;
  MemoryCeiling& operator=(const MemoryCeiling&) = delete;

  void Take(std::initializer_list<size_t> sizes) {
    for (size_t bytes : sizes) {
      while (taken_.size() < taken_.capacity()) {
        void* p = MemAlloc(bytes);
        if (!p) break;
        taken_.push_back(p);
      }
    }
  }

 private:
  MemArena* arena_;
  MemErrorHook hook_;
  uint64_t limit_;
  std::vector<void*> taken_;
};
