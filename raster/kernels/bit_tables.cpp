#include "raster/kernels/bit_tables.h"

#include <atomic>
#include <mutex>

#include "foundation/memory/memory.h"

uint8_t* g_bitCountTable = nullptr;
uint8_t* g_bitReverseTable = nullptr;
uint8_t (*g_pairCountTable)[4] = nullptr;
uint8_t (*g_nibbleCountTable)[4] = nullptr;
int32_t* g_highBitTable = nullptr;

namespace {

// Block layout, in the order of the globals.
constexpr size_t kCountAt = 0;
constexpr size_t kReverseAt = kCountAt + 256;
constexpr size_t kPairAt = kReverseAt + 256;
constexpr size_t kNibbleAt = kPairAt + 256 * 4;
constexpr size_t kHighAt = kNibbleAt + 256 * 4;
constexpr size_t kBlockBytes = kHighAt + 256 * sizeof(int32_t);

// Two threads asking at once build the block once. The pointers are published by `g_built`:
// a thread that saw it set sees the tables whole.
std::mutex g_buildLock;
std::atomic<bool> g_built{false};

}  // namespace

int ImgBuildBitTables() {
  if (g_built.load(std::memory_order_acquire)) return 1;
  std::lock_guard<std::mutex> hold(g_buildLock);
  if (g_bitCountTable) return 1;
  auto* block = static_cast<uint8_t*>(MemCalloc(1, kBlockBytes));
  if (!block) return 0;
  uint8_t* count = block + kCountAt;
  uint8_t* reverse = block + kReverseAt;
  auto* pairs = reinterpret_cast<uint8_t(*)[4]>(block + kPairAt);
  auto* nibbles = reinterpret_cast<uint8_t(*)[4]>(block + kNibbleAt);
  auto* high = reinterpret_cast<int32_t*>(block + kHighAt);

  for (uint32_t i = 0; i < 256; ++i) {
    for (uint32_t v = i; v != 0; v &= v - 1) ++count[i];
  }
  // Reversal by doubling: the upper half of each stretch is the lower half plus the next weight.
  for (uint32_t b = 1, w = 128; b <= 128; b *= 2, w /= 2) {
    for (uint32_t k = 0; k < b; ++k) reverse[b + k] = uint8_t(reverse[k] + w);
  }
  for (uint32_t i = 0; i < 256; ++i) {
    pairs[i][0] = count[i & 0xC0];
    pairs[i][1] = count[i & 0x30];
    pairs[i][2] = count[i & 0x0C];
    pairs[i][3] = count[i & 0x03];
    nibbles[i][0] = count[i & 0xF0];
    nibbles[i][1] = count[i & 0x0F];
  }
  int32_t highest = -1;
  for (uint32_t i = 0, bit = 1; i < 256; ++i) {
    if (i & bit) {
      bit *= 2;
      ++highest;
    }
    high[i] = highest;
  }

  g_bitCountTable = count;
  g_bitReverseTable = reverse;
  g_pairCountTable = pairs;
  g_nibbleCountTable = nibbles;
  g_highBitTable = high;
  g_built.store(true, std::memory_order_release);
  return 1;
}

void ImgFreeBitTables() {
  std::lock_guard<std::mutex> hold(g_buildLock);
  g_built.store(false, std::memory_order_relaxed);
  MemFree(g_bitCountTable);
  g_bitCountTable = nullptr;
  g_bitReverseTable = nullptr;
  g_pairCountTable = nullptr;
  g_nibbleCountTable = nullptr;
  g_highBitTable = nullptr;
}
