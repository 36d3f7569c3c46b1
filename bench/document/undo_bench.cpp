// Undo of pixels. The image-area record of a stroke over 1, 10 and 100 % of a 6000 x 4000 RGB
// document: its Finish (the old pixels kept, the composite brought up to date) and one Restore
// (an undo or a redo), beside pixman copying the same area out and back (two SRC composites of
// r8g8b8 rows). The masked-area exchange over an 8000 x 8000 RGB area at budgets of 512 KB and
// 256 MB, through 1 and 3 edit targets, beside pixman's three copies of an exchange. Each row
// also gives the peak resident memory reached while it ran (VmHWM, reset when the row starts)
// and how far that lies above the memory at the row's start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "document/commands/apply_masked.h"
#include "document/commands/image_undo.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "tests/platform/kernel/physical_memory.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kDocW = 6000, kDocH = 4000, kSwapSide = 8000;

// A line's figure of /proc/self/status in MB.
double StatusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key))) / 1024.0;
  }
  return 0;
}

// The peak resident memory a row reaches, and how far above the memory at its start: the
// high-water mark is reset when the row starts.
struct Peak {
  double start;
  Peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start = StatusMb("VmRSS:");
  }
  void Report(benchmark::State& state) const {
    const double peak = StatusMb("VmHWM:");
    state.counters["peak_MB"] = peak;
    state.counters["above_start_MB"] = peak - start;
  }
};

// Seeded bytes, the same for our images and pixman's.
void Noise(uint8_t* bytes, size_t count, uint32_t seed) {
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes[i] = uint8_t(state >> 24);
  }
}

ImageHeader* NoiseImage(int32_t w, int32_t h, uint32_t seed) {
  ImageHeader* image = ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  const int32_t stride = int32_t(ImgRowBytesFor(w, 24));
  std::vector<uint8_t> row(size_t(stride) * 64);
  for (int32_t y = 0; y < h; y += 64) {
    const int32_t rows = std::min(64, h - y);
    Noise(row.data(), row.size(), uint32_t(seed + y));
    ImgWriteRect(image, 0, y, w, rows, stride, row.data(), COMP_PLAIN);
  }
  return image;
}

// A document of its own around a record over the image.
CImageDocument* NewDocument(ImageHeader* base) {
  auto* doc = new CImageDocument;
  doc->record = DocFromBitmap(base);
  doc->record->document = doc;
  return doc;
}

// The stroke of a percentage of the document: a rect of that share of each side's square,
// starting off the tile grid.
RectL Stroke(int percent) {
  const double side = std::sqrt(percent / 100.0);
  const int32_t w = int32_t(kDocW * side) & ~3, h = int32_t(kDocH * side);
  const int32_t x = percent == 100 ? 0 : 37, y = percent == 100 ? 0 : 23;
  return {x, y + h - 1, x + w - 1, y};
}

CImageDocument* StrokeDocument() {
  static CImageDocument* doc = NewDocument(NoiseImage(kDocW, kDocH, 1));
  return doc;
}

// The stroke's dab: the rect painted from a noise image, as a tool paints it.
void Paint(DocRecord* record, const RectL& rect, ImageHeader* paint) {
  ImgComposite(nullptr, record->objects->bitmap, rect.x0, rect.bottom, RectWidth(rect),
               RectHeight(rect), nullptr, paint, 0, 0, RectWidth(rect), RectHeight(rect), nullptr,
               COMP_PLAIN);
  DocAddDirtyRect(record, &rect);
}

void BM_ImageUndoFinish(benchmark::State& state) {
  CImageDocument* doc = StrokeDocument();
  const RectL stroke = Stroke(int(state.range(0)));
  ImageHeader* paint = NoiseImage(RectWidth(stroke), RectHeight(stroke), 2);
  const Peak peak;
  for (auto _ : state) {
    auto* undo = new CImageUndo(doc, "Paint", 0, UNDO_CAPTURE_AREA);
    Paint(doc->record, stroke, paint);
    undo->AddRect(stroke);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(undo->Finish());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    delete undo;
  }
  peak.Report(state);
  ImgFree(paint);
}

void BM_ImageUndoRestore(benchmark::State& state) {
  CImageDocument* doc = StrokeDocument();
  const RectL stroke = Stroke(int(state.range(0)));
  ImageHeader* paint = NoiseImage(RectWidth(stroke), RectHeight(stroke), 3);
  auto* undo = new CImageUndo(doc, "Paint", 0, UNDO_CAPTURE_AREA);
  Paint(doc->record, stroke, paint);
  undo->AddRect(stroke);
  undo->Finish();
  const Peak peak;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(undo->Toggle());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  peak.Report(state);
  delete undo;
  ImgFree(paint);
}

BENCHMARK(BM_ImageUndoFinish)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageUndoRestore)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The 8000 x 8000 document, alone or with two editable objects over parts of it.
CImageDocument* SwapDocument(int targets) {
  static CImageDocument* docs[4] = {};
  CImageDocument*& doc = docs[targets];
  if (doc) return doc;
  doc = NewDocument(NoiseImage(kSwapSide, kSwapSide, 4));
  for (int i = 1; i < targets; ++i) {
    ObjectNode* node = NodeCreate(NoiseImage(3000, 3000, uint32_t(5 + i)));
    const int32_t at = 1000 + (i - 1) * 3500;
    node->rect = node->box = {at, at + 2999, at + 2999, at};
    node->editable = 1;
    DocAppendObject(doc->record, node);
  }
  DocUpdateCoverage(doc->record, nullptr);
  return doc;
}

void BM_ApplyMaskedSwap(benchmark::State& state) {
  const PhysicalMemory memory(uint64_t(state.range(0)) << 10);
  CImageDocument* doc = SwapDocument(int(state.range(1)));
  static ImageHeader* image = NoiseImage(kSwapSide, kSwapSide, 9);
  const RectL area = {0, kSwapSide - 1, kSwapSide - 1, 0};
  const Peak peak;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DocApplyMasked(doc->record, image, &area, 1, 0));
  }
  peak.Report(state);
  state.SetBytesProcessed(state.iterations() * int64_t{kSwapSide} * kSwapSide * 3);
}
// Budget in KB, edit targets.
BENCHMARK(BM_ApplyMaskedSwap)->Args({512, 1})->Args({512, 3})->Args({262144, 1})
    ->Args({262144, 3})->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_PIXMAN
struct PixmanRgb {
  std::vector<uint32_t> bits;
  pixman_image_t* image;
  PixmanRgb(int32_t w, int32_t h, uint32_t seed) : bits(size_t(w) * h * 3 / 4 + 1) {
    Noise(reinterpret_cast<uint8_t*>(bits.data()), size_t(w) * h * 3, seed);
    image = pixman_image_create_bits(PIXMAN_r8g8b8, w, h, bits.data(), w * 3);
  }
  ~PixmanRgb() { pixman_image_unref(image); }
};

void Src(pixman_image_t* from, int32_t fx, int32_t fy, pixman_image_t* to, int32_t tx, int32_t ty,
         int32_t w, int32_t h) {
  pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, fx, fy, 0, 0, tx, ty, w, h);
}

void BM_PixmanOutAndBack(benchmark::State& state) {
  static PixmanRgb doc(kDocW, kDocH, 1);
  const RectL stroke = Stroke(int(state.range(0)));
  const int32_t w = RectWidth(stroke), h = RectHeight(stroke);
  const int32_t top = kDocH - 1 - stroke.top;  // pixman's rows run top-down
  PixmanRgb area(w, h, 2);
  const Peak peak;
  for (auto _ : state) {
    Src(doc.image, stroke.x0, top, area.image, 0, 0, w, h);
    Src(area.image, 0, 0, doc.image, stroke.x0, top, w, h);
    benchmark::DoNotOptimize(doc.bits.data());
  }
  peak.Report(state);
}
BENCHMARK(BM_PixmanOutAndBack)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PixmanExchange(benchmark::State& state) {
  static PixmanRgb doc(kSwapSide, kSwapSide, 4);
  static PixmanRgb image(kSwapSide, kSwapSide, 9);
  PixmanRgb temp(kSwapSide, kSwapSide, 0);
  const Peak peak;
  for (auto _ : state) {
    Src(doc.image, 0, 0, temp.image, 0, 0, kSwapSide, kSwapSide);
    Src(image.image, 0, 0, doc.image, 0, 0, kSwapSide, kSwapSide);
    Src(temp.image, 0, 0, image.image, 0, 0, kSwapSide, kSwapSide);
    benchmark::DoNotOptimize(image.bits.data());
  }
  peak.Report(state);
  state.SetBytesProcessed(state.iterations() * int64_t{kSwapSide} * kSwapSide * 3);
}
BENCHMARK(BM_PixmanExchange)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "undo-bench"); }
