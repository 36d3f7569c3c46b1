#include "effects/engine/fx_quad_table.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "effects/engine/effect_desc.h"
#include "raster/workers.h"

namespace {

// The sizes |v - c| of the positions lo..hi, below `half`: false when there are none.
bool Sizes(int32_t lo, int32_t hi, int32_t c, int32_t half, int32_t* first, int32_t* last) {
  *first = lo <= c && c <= hi ? 0 : std::min(std::abs(lo - c), std::abs(hi - c));
  *last = std::min(std::max(std::abs(lo - c), std::abs(hi - c)), half - 1);
  return *first <= *last;
}

struct FillRun {
  const FxQuadTable* table;
  FxQuadFill fill;
  const void* data;
};

constexpr int32_t BAND = 16;  // rows of sizes a job

int FillBand(int32_t index, int32_t, void* data) {
  const auto* run = static_cast<const FillRun*>(data);
  const FxQuadTable* t = run->table;
  const int32_t first = t->dy0 + index * BAND, last = std::min(first + BAND - 1, t->dy1);
  for (int32_t dy = first; dy <= last; ++dy)
    run->fill(t, dy, const_cast<uint8_t*>(FxQuadRow(t, dy)), t->stride, run->data);
  return 0;
}

// A table block of tens of megabytes, new at every run, costs the faults and zeroing of its
// pages each time, which on a busy host take longer than filling it: a freed block up to this
// size stays for the next run, freed at exit.
constexpr size_t KEEP_BYTES = size_t{128} << 20;
struct KeptBlock {
  std::mutex lock;
  uint8_t* block = nullptr;
  size_t bytes = 0;
  ~KeptBlock() { FxFreeBlock(block); }
};
KeptBlock& Kept() {
  static KeptBlock kept;
  return kept;
}

// The kept block when it holds `bytes`, else a new one; null when memory runs out.
uint8_t* TakeBlock(size_t bytes, size_t* blockBytes) {
  KeptBlock& kept = Kept();
  {
    std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.block && kept.bytes >= bytes) {
      *blockBytes = kept.bytes;
      kept.bytes = 0;
      return std::exchange(kept.block, nullptr);
    }
  }
  auto* block = static_cast<uint8_t*>(FxAlloc(bytes));
  if (!block) return nullptr;
  FxAskLargePages(block, bytes);
  *blockBytes = bytes;
  return block;
}

// Keeps the larger of the block and the one kept, within the limit, and frees the other.
void GiveBack(uint8_t* block, size_t bytes) {
  KeptBlock& kept = Kept();
  if (block && bytes <= KEEP_BYTES) {
    std::lock_guard<std::mutex> hold(kept.lock);
    if (!kept.block || kept.bytes < bytes) {
      std::swap(kept.block, block);
      std::swap(kept.bytes, bytes);
    }
  }
  FxFreeBlock(block);
}

}  // namespace

void FxQuadTableMake(FxQuadTable* table, const RectL& positions, const FxEllipse& ellipse,
                     size_t entryBytes, FxQuadFill fill, const void* data) {
  *table = {};
  table->cx = ellipse.cx;
  table->cy = ellipse.cy;
  table->entryBytes = entryBytes;
  if (ellipse.flat || RectWidth(positions) <= 0 || RectHeight(positions) <= 0) return;
  if (!Sizes(positions.x0, positions.x1, ellipse.cx, ellipse.hw, &table->dx0, &table->dx1) ||
      !Sizes(positions.bottom, positions.top, ellipse.cy, ellipse.hh, &table->dy0, &table->dy1))
    return;
  table->stride = table->dx1 - table->dx0 + 1;
  const int64_t entries = int64_t{table->stride} * (table->dy1 - table->dy0 + 1);
  // Worth it only where pixels share entries: at most half an entry a pixel.
  if (2 * entries > int64_t{RectWidth(positions)} * RectHeight(positions)) return;
  table->entries = TakeBlock(size_t(entries) * entryBytes, &table->blockBytes);
  if (!table->entries) return;
  const FillRun run = {table, fill, data};
  ImgWorkersRun((table->dy1 - table->dy0 + BAND) / BAND, FillBand, const_cast<FillRun*>(&run));
}

void FxQuadTableFree(FxQuadTable* table) {
  GiveBack(table->entries, table->blockBytes);
  table->entries = nullptr;
  table->blockBytes = 0;
}
