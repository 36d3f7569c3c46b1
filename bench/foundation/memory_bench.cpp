// Allocator workloads on the program's allocator ("limner": MemAlloc, MemRealloc, MemFree on
// the default arena), on the C library's calls ("system": malloc, realloc, free, which a
// preloaded peer allocator replaces) and on mimalloc's own calls ("mimalloc": its library
// loaded apart, so that it replaces nothing, and measured in the same process as the program's
// allocator; with --benchmark_enable_random_interleaving the two take turns on one machine
// state). Every thread runs the same seeded sequence of requests.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/memory/memory.h"

namespace {

struct Calls {
  void* (*alloc)(size_t);
  void* (*resize)(void*, size_t);
  void (*release)(void*);
};

const Calls LIMNER{MemAlloc, MemRealloc, MemFree};
const Calls SYSTEM{malloc, realloc, free};

// mimalloc's calls, its library loaded on first use with its symbols kept to itself; null
// when it is not installed.
const Calls* Mimalloc() {
  static const Calls* calls = []() -> const Calls* {
    static Calls c{};
    void* lib = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    c.alloc = reinterpret_cast<void* (*)(size_t)>(dlsym(lib, "mi_malloc"));
    c.resize = reinterpret_cast<void* (*)(void*, size_t)>(dlsym(lib, "mi_realloc"));
    c.release = reinterpret_cast<void (*)(void*)>(dlsym(lib, "mi_free"));
    return c.alloc && c.resize && c.release ? &c : nullptr;
  }();
  return calls;
}

constexpr int OPS_PER_ITERATION = 1000;

// Sizes from 8 bytes to 64 KB, most of them small: 60 % up to 128 bytes, 25 % up to 1 KB,
// 12 % up to 8 KB, 3 % up to 64 KB.
size_t MixedSize(std::mt19937& rng) {
  unsigned r = rng() % 100;
  if (r < 60) return 8 + rng() % 121;
  if (r < 85) return 129 + rng() % 896;
  if (r < 97) return 1025 + rng() % 7168;
  return 8193 + rng() % 57344;
}

size_t SmallSize(std::mt19937& rng) { return 16 + rng() % 113; }

struct Slot {
  uint8_t* p = nullptr;
  size_t n = 0;
};

void Touch(const Slot& s) {
  s.p[0] = 1;
  s.p[s.n - 1] = 1;
}

// Random slots: an empty one gets a block; a full one is resized (one in three) or freed.
template <size_t (*Size)(std::mt19937&), bool Resize>
void Workload(benchmark::State& state, const Calls& calls, size_t slotCount) {
  std::mt19937 rng(42u + unsigned(state.thread_index()));
  std::vector<Slot> slots(slotCount);
  for (auto _ : state) {
    for (int i = 0; i < OPS_PER_ITERATION; i++) {
      Slot& s = slots[rng() % slotCount];
      if (!s.p) {
        s.n = Size(rng);
        s.p = static_cast<uint8_t*>(calls.alloc(s.n));
        Touch(s);
      } else if (Resize && rng() % 3 == 0) {
        s.n = Size(rng);
        s.p = static_cast<uint8_t*>(calls.resize(s.p, s.n));
        Touch(s);
      } else {
        calls.release(s.p);
        s.p = nullptr;
      }
    }
  }
  for (Slot& s : slots) {
    if (s.p) calls.release(s.p);
  }
  state.SetItemsProcessed(state.iterations() * OPS_PER_ITERATION);
}

void Mixed(benchmark::State& state, const Calls& calls) {
  Workload<MixedSize, true>(state, calls, 1000);
}

void SmallChurn(benchmark::State& state, const Calls& calls) {
  Workload<SmallSize, false>(state, calls, 10000);
}

template <void (*Run)(benchmark::State&, const Calls&)>
void OnMimalloc(benchmark::State& state) {
  if (const Calls* calls = Mimalloc()) {
    Run(state, *calls);
  } else {
    state.SkipWithError("libmimalloc.so.2 is not installed");
  }
}

}  // namespace

BENCHMARK_CAPTURE(Mixed, limner, LIMNER)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(Mixed, system, SYSTEM)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(OnMimalloc<Mixed>)
    ->Name("Mixed/mimalloc")
    ->Threads(1)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime();
BENCHMARK_CAPTURE(SmallChurn, limner, LIMNER)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(SmallChurn, system, SYSTEM)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(OnMimalloc<SmallChurn>)
    ->Name("SmallChurn/mimalloc")
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime();
BENCHMARK_MAIN();
