// A Windows metafile of 100 000 polyline and polygon records rendered through a GDI target chain
// on a 2000 x 2000 memory context, beside libwmf's `wmf2gd` drawing the same file to a PNG of
// that size in the same run (once: the peer takes minutes); the ratio of the times is ours over
// the peer's. An enhanced metafile of as many records reports records per second and heap
// allocations per record.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "io/metafile/metafile_import.h"
#include "platform/base/bytes.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target_data.h"

// Writes two synthetic metafiles of random shapes to scratch files and times how long drawing them
// takes. Each file is built on the first call of its accessor and its path kept, so building stays
// outside the timed loops. Our own rows set up a fresh context, bitmap and render chain in each
// round, import the file and tear everything down again. The heap functions are replaced by ones
// that bump a shared counter, which the enhanced-metafile row reads before and after each round.
// The render engine has to be running before a row creates a chain, so main starts it first and
// stops it last.
extern char** environ;
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {
// Constant-initialised, so it already counts correctly for allocations made by static constructors
// before main.
std::atomic<int64_t> g_allocations{0};
}

// Counting allocators: every heap allocation of the process passes here.
extern "C" void* malloc(size_t size) {
  // Forwards to glibc's internal entry point, since calling malloc from here would recurse without
  // end. free needs no replacement because the blocks still come from glibc's heap. Relaxed order
  // is enough: just the total matters, not its order against other memory.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}

namespace {

constexpr int kRecords = 100000;
constexpr int kSide = 2000;

std::string Scratch(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  // An unset and an empty TMPDIR both fall back to /tmp; the process id keeps two runs at the same
  // time from writing the same file.
  return std::string(dir && *dir ? dir : "/tmp") + "/limner-bench-" + std::to_string(getpid()) +
         "-" + name;
}

// Appends the low 16 bits, low byte first, whatever the host's byte order: 10000 (0x2710) becomes
// the bytes 10 27.
void Put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, int64_t v) {
  Put16(s, static_cast<int>(v & 0xFFFF));
  Put16(s, static_cast<int>((v >> 16) & 0xFFFF));
}

// Alternating 6-point polylines and polygons in a 10000 x 10000 window, a few pens and brushes.
const std::string& BigWmf() {
  static const std::string path = [] {
    // The fixed seed gives the same shapes in each run, so times of separate runs can be compared.
    std::mt19937 random(7);
    std::string r;
    auto rec = [&r](int function, const std::vector<int>& words) {
      // Sizes count 16-bit words, including the 3 of the size and function fields: a six-point
      // shape has 13 parameters and so a size of 16.
      Put32(r, 3 + static_cast<int64_t>(words.size()));
      Put16(r, function);
      for (int w : words) Put16(r, w);
    };
    rec(0x020C, {10000, 10000});
    rec(0x020B, {0, 0});
    rec(0x0103, {8});
    // Pens and brushes are created in turn, so pens take object slots 0, 2, 4, 6 and brushes 1, 3,
    // 5, 7; the selections below step through all eight.
    for (int i = 0; i < 4; ++i) {
      rec(0x02FA, {0, 10 + 10 * i, 0, static_cast<int>(random() & 0xFFFF), 0});
      rec(0x02FC, {0, static_cast<int>(random() & 0xFFFF), static_cast<int>(random() & 0xFF), 0});
    }
    for (int i = 0; i < kRecords; ++i) {
      if (i % 1000 == 0) rec(0x012D, {static_cast<int>((i / 1000) % 8)});
      // The largest coordinate is 8999 + 999 = 9998, inside the window and within a signed 16-bit
      // value.
      const int x = static_cast<int>(random() % 9000), y = static_cast<int>(random() % 9000);
      std::vector<int> w = {6};
      for (int k = 0; k < 6; ++k)
        w.push_back(x + static_cast<int>(random() % 1000)), w.push_back(y + static_cast<int>(random() % 1000));
      rec(i % 2 ? 0x0324 : 0x0325, w);
    }
    rec(0, {});
    std::string h;
    // Again in words: the 18-byte header counts as 9 and the records' byte length is halved. The 8
    // object slots and the largest record, 16 words, must be changed along with the objects and
    // points above.
    Put16(h, 1), Put16(h, 9), Put16(h, 0x300), Put32(h, 9 + static_cast<int64_t>(r.size() / 2));
    Put16(h, 8), Put32(h, 16), Put16(h, 0);
    const std::string p = Scratch("big.wmf");
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(h.data(), 1, h.size(), f);
    std::fwrite(r.data(), 1, r.size(), f);
    std::fclose(f);
    return p;
  }();
  return path;
}

// The same kind of drawing as enhanced records: 16-bit polygons and polylines.
const std::string& BigEmf() {
  static const std::string path = [] {
    // Same seed, but 8 numbers are drawn before the first shape instead of 12, so the coordinates
    // are not those of the other file.
    std::mt19937 random(7);
    std::string r;
    auto rec = [&r](int type, const std::string& body) {
      Put32(r, type);
      // Here sizes count bytes, including the 8 of type and size: a shape's body of 16 + 4 + 24
      // bytes makes a record of 52.
      Put32(r, 8 + static_cast<int64_t>(body.size()));
      r += body;
    };
    for (int i = 0; i < 4; ++i) {
      std::string pen, brush;
      Put32(pen, 1 + i), Put32(pen, 0), Put32(pen, 10), Put32(pen, 0), Put32(pen, random() & 0xFFFFFF);
      Put32(brush, 5 + i), Put32(brush, 0), Put32(brush, random() & 0xFFFFFF), Put32(brush, 0);
      rec(38, pen);
      rec(39, brush);
    }
    for (int i = 0; i < kRecords; ++i) {
      if (i % 1000 == 0) {
        std::string select;
        // Handles start at 1. Pens hold 1 to 4 and brushes 5 to 8, so four pens are selected one
        // after another, then four brushes.
        Put32(select, 1 + (i / 1000) % 8);
        rec(37, select);
      }
      std::string body;
      for (int k = 0; k < 4; ++k) Put32(body, 0);
      Put32(body, 6);
      const int x = static_cast<int>(random() % 9000), y = static_cast<int>(random() % 9000);
      for (int k = 0; k < 6; ++k)
        Put16(body, x + static_cast<int>(random() % 1000)), Put16(body, y + static_cast<int>(random() % 1000));
      rec(i % 2 ? 86 : 87, body);
    }
    std::string h;
    // Header, records and the 20-byte closing record. The header carries this length, so the
    // records are gathered in memory before anything is written.
    const int64_t total = 108 + static_cast<int64_t>(r.size()) + 20;
    Put32(h, 1), Put32(h, 108);
    for (int v : {0, 0, 10000, 10000, 0, 0, 264583, 264583}) Put32(h, v);
    Put32(h, 0x464D4520), Put32(h, 0x10000), Put32(h, total), Put32(h, kRecords);
    Put16(h, 16), Put16(h, 0);
    for (int v : {0, 0, 0, 10000, 10000, 2646, 2646, 0, 0, 0, 2646000, 2646000}) Put32(h, v);
    const std::string p = Scratch("big.emf");
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(h.data(), 1, h.size(), f);
    std::fwrite(r.data(), 1, r.size(), f);
    std::string end;
    Put32(end, 14), Put32(end, 20), Put32(end, 0), Put32(end, 0), Put32(end, 20);
    std::fwrite(end.data(), 1, end.size(), f);
    std::fclose(f);
    return p;
  }();
  return path;
}

// One import into a white 2000 x 2000 context through a GDI target chain; false on failure.
bool RenderOnce(const std::string& path) {
  DevRecord* rec = DevCreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 32, nullptr);
  const HGDIOBJ old = SelectObject(rec->dc, bitmap);
  PatBlt(rec->dc, 0, 0, kSide, kSide, WHITENESS);
  DevSetMapMode(rec, MM_ANISOTROPIC);
  // Extents take effect only in a mapping mode that allows them, hence the mode first. The -1
  // turns the y axis upwards, so the destination's -2000 lands on device row 2000 and the picture
  // fills the bitmap.
  DevSetWindowExt(rec, 1, -1, nullptr);
  DevSetViewportExt(rec, 1, 1, nullptr);
  GdiTargetData data = {};
  data.device = rec;
  data.flatness = 1;
  data.fillRule = 1;
  COutputDevice* chain = RpCreate(1, &data);
  const RectL destination = {0, 0, kSide, -kSide};
  const bool done = chain && MetafileImport(chain, path.c_str(), &destination, 1) == 0;
  // Reached after a failed import too. The chain goes before the device it draws on, and the
  // bitmap is selected out before it is deleted.
  RpDestroy(chain);
  SelectObject(rec->dc, old);
  DeleteObject(bitmap);
  DevDeleteDC(rec);
  return done;
}

void ours_wmf_2000(benchmark::State& state) {
  const std::string& wmf = BigWmf();
  for (auto _ : state)
    if (!RenderOnce(wmf)) state.SkipWithError("import failed");
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void wmf2gd_wmf_2000(benchmark::State& state) {
  const std::string& wmf = BigWmf();
  const std::string out = Scratch("wmf2gd.png");
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>("wmf2gd"), const_cast<char*>("--maxwidth=2000"),
                    const_cast<char*>("--maxheight=2000"), const_cast<char*>("--maxsize"),
                    const_cast<char*>("-o"), const_cast<char*>(out.c_str()),
                    const_cast<char*>(wmf.c_str()), nullptr};
    pid_t pid = 0;
    int status = -1;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Both output streams of the child are discarded so that its messages do not mix with the
    // benchmark's report.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    // A program that cannot be started, a non-zero exit and death by a signal all end up here as
    // failure.
    if (posix_spawnp(&pid, "wmf2gd", &quiet, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0)
      state.SkipWithError("wmf2gd failed (libwmf-bin)");
    posix_spawn_file_actions_destroy(&quiet);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  std::remove(out.c_str());
}

void ours_emf_2000(benchmark::State& state) {
  const std::string& emf = BigEmf();
  RenderOnce(emf);  // the first run's one-time set-up stays out of the count
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = g_allocations.load();
    if (!RenderOnce(emf)) state.SkipWithError("import failed");
    // Setting up and tearing down the context and chain is counted as well, spread over the 100000
    // shapes: 600000 allocations in 3 rounds would report 2 per record.
    allocations += g_allocations.load() - before;
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["allocations_per_record"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kRecords);
}

BENCHMARK(ours_wmf_2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Wall time is needed here, as the work happens in a child process whose CPU time the parent's
// clock does not see.
BENCHMARK(wmf2gd_wmf_2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ours_emf_2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  RpEngineStart();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(BigWmf().c_str());
  std::remove(BigEmf().c_str());
  RpEngineStop();
  return 0;
}
