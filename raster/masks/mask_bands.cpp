#include "raster/masks/mask_bands.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_lines.h"

namespace {

constexpr int32_t STRIP_BAND_LINES = 256;
// The lines a thread moves between the tiles and its block at a time fill about this much: a
// whole band of tiles for lines up to 8192 pixels, so that each tile is read, copied on write
// and written once a pass, its bytes in one sweep.
constexpr int64_t LINE_BLOCK_BYTES = 2 * 1024 * 1024;

struct Run {
  MaskProgress* progress;
  MaskBandFn band;
  void* data;
};

int Job(int32_t index, int32_t worker, void* data) {
  auto* run = static_cast<Run*>(data);
  if (run->progress->stop.load(std::memory_order_relaxed)) return 1;
  return run->band(index, worker, run->data) ? 0 : 1;
}

// On the calling thread while the pool threads work.
void Report(void* data) {
  MaskProgress* progress = static_cast<Run*>(data)->progress;
  if (progress->stop.load(std::memory_order_relaxed)) return;
  if (!ProgressStepsAt(&progress->steps, progress->lines.load(std::memory_order_relaxed))) {
    progress->stop.store(1);
  }
}

int32_t Chunk(int64_t length, const MaskBands& bands) {
  return int32_t(std::clamp<int64_t>(LINE_BLOCK_BYTES / length, 1, bands.size));
}

// One direction of a line pass: rows go in blocks of whole rows, columns in blocks of a few
// columns' width and the rect's height, both as the mask holds them. A pass run beside another
// has that one's run as its `second`, its blocks as many lines long.
struct LineRun {
  const MaskLinePass* pass;
  MaskLinesFn fn;
  MaskBands bands;
  int columns;
  int32_t length;  // levels of a line
  int32_t chunk;   // lines of a block
  MaskScratch* scratch;
  int64_t span;    // a line and its room
  const LineRun* second;
  MaskJoinFn join;
};

LineRun Direction(const MaskLinePass* pass, int columns, MaskScratch* scratch) {
  const RectL& r = pass->rect;
  LineRun run = {pass, columns ? pass->columns : pass->rows,
                 columns ? MaskColumnBands(pass->mask, r) : MaskRowBands(pass->mask, r),
                 columns, columns ? RectHeight(r) : RectWidth(r), 0, scratch, 0, nullptr, nullptr};
  run.span = run.length + 2 * int64_t{pass->margin};
  run.chunk = Chunk(run.span, run.bands);
  return run;
}

int64_t BlockBytes(const LineRun& run) { return run.chunk * run.span + 16; }

// A block of `count` lines.
MaskLines Block(const LineRun* run, int32_t count, uint8_t* block) {
  const int32_t margin = run->pass->margin;
  if (run->columns) return {block + int64_t{margin} * count, count, run->length, 1, count};
  return {block + margin, count, run->length, run->span, 1};
}

// Where the results of a block's lines lie.
uint8_t* Results(const LineRun* run, const MaskLines& lines) {
  return lines.at - run->pass->margin * lines.along;
}

// The first `moved` lines of the block between the mask and the block, the first of them line
// `at` of the pass: read where the lines lie, written from where their results lie.
int MoveLines(const LineRun* run, int32_t at, const MaskLines& lines, int32_t moved, bool write) {
  ImageHeader* mask = run->pass->mask;
  const RectL& r = run->pass->rect;
  uint8_t* from = write ? Results(run, lines) : lines.at;
  if (run->columns) {
    return write ? MaskWriteRows(mask, at, r.bottom, moved, lines.length, from, lines.along)
                 : MaskReadRows(mask, at, r.bottom, moved, lines.length, from, lines.along);
  }
  return write ? MaskWriteRows(mask, r.x0, at, lines.length, moved, from, lines.across)
               : MaskReadRows(mask, r.x0, at, lines.length, moved, from, lines.across);
}

// The second pass's block of a pair, its lines as the first's hold them before they change:
// rows copied from the first's block, columns read from its own mask.
int ReadSecond(const LineRun* run, int32_t at, const MaskLines& first, const MaskLines& second) {
  if (run->columns) return MoveLines(run->second, at, second, second.count, false);
  for (int32_t i = 0; i < first.count; ++i) {
    std::memcpy(second.at + i * second.across, first.at + i * first.across, size_t(first.length));
  }
  return 1;
}

int LineBand(int32_t index, int32_t worker, void* data) {
  auto* run = static_cast<LineRun*>(data);
  const MaskLinePass* pass = run->pass;
  const LineRun* second = run->second;
  uint8_t* block = MaskScratchOf(run->scratch, worker);
  if (!block) return 0;
  uint8_t* other = block + BlockBytes(*run);
  uint8_t* own = second ? other + BlockBytes(*second) : other;
  int32_t first, last;
  MaskBandLines(run->bands, index, &first, &last);
  for (int32_t at = first; at <= last; at += run->chunk) {
    const int32_t count = std::min(run->chunk, last - at + 1);
    MaskLines lines = Block(run, count, block);
    MaskLines more = second ? Block(second, count, other) : MaskLines{};
    if (!MoveLines(run, at, lines, count, false) || (second && !ReadSecond(run, at, lines, more))) {
      return 0;
    }
    // The lines begun before a stop are done and written back.
    const uint32_t units = second ? 2 : 1;
    int32_t begun = 0;
    while (begun < count && MaskProgressLines(pass->progress, worker, units)) ++begun;
    if (begun == 0) return 0;
    lines.count = more.count = begun;
    if (run->fn) run->fn(lines, own, pass->data);
    if (second) {
      second->fn(more, own, second->pass->data);
      if (run->join) {
        run->join(Results(run, lines), Results(second, more), int64_t{count} * lines.length);
      } else if (!MoveLines(second, at, more, begun, true)) {
        return 0;
      }
    }
    if ((run->fn || run->join) && !MoveLines(run, at, lines, begun, true)) return 0;
    if (begun < count) return 0;
  }
  return 1;
}

// The runs of a pass or a pair, rows then columns, their blocks made first.
int RunDirections(LineRun (&runs)[2], int64_t scratchBytes) {
  int64_t bytes = 0;
  int32_t bands = 0;
  for (const LineRun& run : runs) {
    if (!run.fn && !run.second) continue;
    bytes = std::max(bytes, BlockBytes(run) + (run.second ? BlockBytes(*run.second) : 0));
    bands = std::max(bands, MaskBandCount(run.bands));
  }
  if (!MaskScratchInit(runs[0].scratch, bands, bytes + scratchBytes)) return 0;
  int ok = 1;
  for (LineRun& run : runs) {
    if (ok && (run.fn || run.second)) {
      ok = MaskRunBands(run.pass->progress, MaskBandCount(run.bands), LineBand, &run);
    }
  }
  MaskScratchFree(runs[0].scratch);
  return ok;
}

}  // namespace

void MaskProgressBegin(MaskProgress* progress, DrawContext* ctx, uint32_t units) {
  ProgressStepsBegin(&progress->steps, ctx, units, ImgProgressLoopSteps(ctx));
  progress->lines.store(0);
  progress->stop.store(0);
}

int MaskProgressLine(MaskProgress* progress, int32_t worker) {
  return MaskProgressLines(progress, worker, 1);
}

int MaskProgressLines(MaskProgress* progress, int32_t worker, uint32_t count) {
  const uint32_t begun = progress->lines.fetch_add(count, std::memory_order_relaxed) + count;
  if (worker == 0 && !progress->stop.load(std::memory_order_relaxed) &&
      !ProgressStepsAt(&progress->steps, begun)) {
    progress->stop.store(1);
  }
  return !progress->stop.load(std::memory_order_relaxed);
}

int32_t MaskBandCount(const MaskBands& bands) {
  if (bands.last < bands.first) return 0;
  return bands.last / bands.size - bands.first / bands.size + 1;
}

void MaskBandLines(const MaskBands& bands, int32_t index, int32_t* first, int32_t* last) {
  const int32_t start = (bands.first / bands.size + index) * bands.size;
  *first = std::max(bands.first, start);
  *last = std::min(bands.last, start + bands.size - 1);
}

MaskBands MaskRowBands(const ImageHeader* image, const RectL& rect) {
  return {rect.bottom, rect.top, ImgIsTiled(image) ? image->tileHeight : STRIP_BAND_LINES};
}

MaskBands MaskColumnBands(const ImageHeader* image, const RectL& rect) {
  return {rect.x0, rect.x1, ImgIsTiled(image) ? image->tileWidth : STRIP_BAND_LINES};
}

int MaskScratchInit(MaskScratch* scratch, int32_t bands, int64_t bytes) {
  std::fill(std::begin(scratch->block), std::end(scratch->block), nullptr);
  scratch->bytes = std::max<int64_t>(bytes, 1);
  const int32_t slots = std::clamp(std::min(bands, ImgWorkersCount()), 1, IMG_WORKERS_MAX);
  for (int32_t s = 0; s < slots; ++s) {
    if (!MaskScratchOf(scratch, s)) {
      MaskScratchFree(scratch);
      return 0;
    }
  }
  return 1;
}

uint8_t* MaskScratchOf(MaskScratch* scratch, int32_t worker) {
  uint8_t*& block = scratch->block[worker];
  if (!block) block = static_cast<uint8_t*>(MemAlloc(size_t(scratch->bytes)));
  return block;
}

void MaskScratchFree(MaskScratch* scratch) {
  for (uint8_t*& block : scratch->block) {
    MemFree(block);
    block = nullptr;
  }
}

int MaskRunBands(MaskProgress* progress, int32_t count, MaskBandFn band, void* data) {
  if (progress->stop.load()) return 0;
  Run run = {progress, band, data};
  const int result =
      ImgWorkersRun(count, Job, &run, progress->steps.ctx ? Report : nullptr, &run);
  return result == 0 && !progress->stop.load();
}

int MaskRunLines(const MaskLinePass* pass) {
  MaskScratch scratch;
  LineRun runs[2] = {Direction(pass, 0, &scratch), Direction(pass, 1, &scratch)};
  return RunDirections(runs, pass->scratchBytes);
}

int MaskRunLinePair(const MaskLinePass* first, const MaskLinePass* second, MaskJoinFn join) {
  MaskScratch scratch;
  LineRun runs[2] = {Direction(first, 0, &scratch), Direction(first, 1, &scratch)};
  LineRun seconds[2] = {Direction(second, 0, &scratch), Direction(second, 1, &scratch)};
  for (int d = 0; d < 2; ++d) {
    // Blocks of as many lines for both.
    runs[d].chunk = seconds[d].chunk = std::min(runs[d].chunk, seconds[d].chunk);
    runs[d].second = &seconds[d];
  }
  runs[1].join = join;
  return RunDirections(runs, std::max(first->scratchBytes, second->scratchBytes));
}
