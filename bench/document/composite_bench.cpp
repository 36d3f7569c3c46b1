// The composite of a 4000 x 3000 RGB document with 20 objects of 600 x 400 through soft masks,
// half of them at opacity 60: rebuilt whole, redrawn over a 256 x 256 dirty rect, and the
// coverage records of its 10 editable objects made anew; beside pixman flattening the same
// layers (a copy of the base, then OVER of each layer through its a8 mask, the opacity taken
// into the mask).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/cache/tile_iter.h"
#include "raster/image.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

// Measures how fast a document of overlapping, softly masked objects is flattened. The document
// benchmarks share one record, built on first use and kept for the whole run, and each pass marks
// an area dirty before it asks for the composite, or updates the coverage. The pixman benchmark
// builds its own layers from the same sizes, positions, masks and opacities. Rectangles hold x0,
// top, x1, bottom with inclusive edges, and y grows upwards.
constexpr int32_t kWidth = 4000, kHeight = 3000, kObjects = 20, kObjectW = 600, kObjectH = 400;

// The soft disc every object shows: 255 inside, falling to 0 over its rim.
uint8_t Disc(int32_t x, int32_t y) {
  // Scaling y by 600 / 400 = 1.5 makes the disc an ellipse that touches all four sides of the
  // mask. The factor 4 puts the rim in the outer quarter of the radius: r = 0.75 still gives 255,
  // r = 0.875 gives 127, and beyond r = 1 the negative value is clamped to 0.
  const double r = std::hypot(x - kObjectW / 2.0, (y - kObjectH / 2.0) * 1.5) / (kObjectW / 2.0);
  return uint8_t(std::clamp(int(255 * (1.0 - r) * 4), 0, 255));
}

// Spreads the objects by taking the position modulo the room left, so each lies wholly inside the
// document. Object 2 gets x = 1462 and y = 914, hence the rectangle {1462, 1313, 2061, 914}.
RectL ObjectRect(int i) {
  const int32_t x = (i * 731) % (kWidth - kObjectW), y = (i * 457) % (kHeight - kObjectH);
  return {x, y + kObjectH - 1, x + kObjectW - 1, y};
}

// Calls fn with the image coordinates and the address of each pixel, tile by tile. A tile's data
// starts at its own left bottom pixel, so both coordinates are taken relative to the tile's
// rectangle before they become an offset.
template <typename Fn>
void Fill(ImageHeader* image, Fn fn) {
  const RectL all = {0, image->height - 1, image->width - 1, 0};
  const int n = ImgBytesPerPixel(image->type);
  TileIter iter;
  for (TileRec* tile = TileIterFirst(&iter, image, &all, 0); tile; tile = TileIterNext(&iter)) {
    for (int32_t y = tile->rect.bottom; y <= tile->rect.top; ++y) {
      uint8_t* row = tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes;
      for (int32_t x = tile->rect.x0; x <= tile->rect.x1; ++x) {
        fn(x, y, row + int64_t{x - tile->rect.x0} * n);
      }
    }
  }
  TileIterEnd(&iter);
}

DocRecord* TheRecord() {
  // Built inside the function on the first call, so no image is created before main runs.
  static DocRecord* record = [] {
    DocRecord* r =
        DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, 1, 1, kWidth, kHeight, 24, 1,
                  int32_t(ImgRowBytesFor(kWidth, 24)), 2834646, 2834646, nullptr, nullptr);
    Fill(r->objects->bitmap, [](int32_t x, int32_t y, uint8_t* p) {
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y);
    });
    for (int i = 0; i < kObjects; ++i) {
      ImageHeader* image =
          ImgCreate(IMG_RGB24, kObjectW, kObjectH, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
      Fill(image, [i](int32_t x, int32_t y, uint8_t* p) {
        p[0] = uint8_t(i * 40), p[1] = uint8_t(x + i), p[2] = uint8_t(y * 2);
      });
      ObjectNode* node = NodeCreate(image);
      node->rect = node->box = ObjectRect(i);
      node->nodeMask =
          ImgCreate(IMG_MASK8, kObjectW, kObjectH, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
      Fill(node->nodeMask, [](int32_t x, int32_t y, uint8_t* p) { *p = Disc(x, y); });
      // Odd objects get opacity 60. The first ten objects are the editable ones, so the coverage
      // benchmark meets both opacities.
      node->opacity = i % 2 ? 60 : 100;
      node->editable = i < kObjects / 2;
      DocAppendObject(r, node);
    }
    DocMaskChanged(r);
    return r;
  }();
  return record;
}

void BM_CompositeWhole(benchmark::State& state) {
  DocRecord* record = TheRecord();
  for (auto _ : state) {
    // The null rectangle stands for the whole document, and it is marked again in every pass
    // because each build is meant to start from a fully dirty composite.
    DocAddDirtyRect(record, nullptr);
    benchmark::DoNotOptimize(DocBuildComposite(record, 0));
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

void BM_CompositeDirty256(benchmark::State& state) {
  DocRecord* record = TheRecord();
  // An untimed build first takes care of whatever is still dirty, so that the passes redraw only
  // the small rectangle.
  DocBuildComposite(record, 0);
  const RectL dirty = {1500, 1255, 1755, 1000};  // over the disc of the third object
  for (auto _ : state) {
    DocAddDirtyRect(record, &dirty);
    benchmark::DoNotOptimize(DocBuildComposite(record, 0));
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}

void BM_CoverageOf10Editable(benchmark::State& state) {
  DocRecord* record = TheRecord();
  for (auto _ : state) benchmark::DoNotOptimize(DocUpdateCoverage(record, nullptr));
  // The rate is per document pixel, 12 million a pass, not per pixel of the ten objects.
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

BENCHMARK(BM_CompositeWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeDirty256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoverageOf10Editable)->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_PIXMAN
// The same layers as pixman images: r8g8b8 rows and a8 masks with the opacity taken in.
struct PixmanLayers {
  // The pixman images point into these vectors and don't copy them, so the vectors must live as
  // long as the images. They hold 32-bit words because pixman takes its bits as uint32_t.
  std::vector<uint32_t> baseBits, dstBits;
  std::vector<std::vector<uint32_t>> layerBits, maskBits;
  pixman_image_t* base;
  pixman_image_t* dst;
  std::vector<pixman_image_t*> layers, masks;
  PixmanLayers() : baseBits(size_t(kWidth) * kHeight * 3 / 4), dstBits(baseBits.size()) {
    auto* b = reinterpret_cast<uint8_t*>(baseBits.data());
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        uint8_t* p = b + (size_t(y) * kWidth + x) * 3;
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y);
      }
    }
    base = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight, baseBits.data(), kWidth * 3);
    dst = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight, dstBits.data(), kWidth * 3);
    for (int i = 0; i < kObjects; ++i) {
      // Growing the outer vector moves the inner ones but leaves their heap buffers in place, so
      // the pointers given to pixman earlier stay valid. Rows need no padding: 600 * 3 = 1800
      // bytes is already a multiple of 4.
      layerBits.emplace_back(size_t(kObjectW) * kObjectH * 3 / 4);
      maskBits.emplace_back(size_t(kObjectW) * kObjectH / 4);
      auto* l = reinterpret_cast<uint8_t*>(layerBits.back().data());
      auto* m = reinterpret_cast<uint8_t*>(maskBits.back().data());
      for (int32_t y = 0; y < kObjectH; ++y) {
        for (int32_t x = 0; x < kObjectW; ++x) {
          uint8_t* p = l + (size_t(y) * kObjectW + x) * 3;
          p[0] = uint8_t(i * 40), p[1] = uint8_t(x + i), p[2] = uint8_t(y * 2);
          // The opacity is multiplied into the mask, so an odd layer's full coverage becomes 255 *
          // 60 / 100 = 153.
          m[size_t(y) * kObjectW + x] = uint8_t(Disc(x, y) * (i % 2 ? 60 : 100) / 100);
        }
      }
      layers.push_back(pixman_image_create_bits(PIXMAN_r8g8b8, kObjectW, kObjectH,
                                                layerBits.back().data(), kObjectW * 3));
      masks.push_back(pixman_image_create_bits(PIXMAN_a8, kObjectW, kObjectH,
                                               maskBits.back().data(), kObjectW));
    }
  }
};

void BM_PixmanFlatten(benchmark::State& state) {
  static PixmanLayers p;
  for (auto _ : state) {
    // Copying the base restores the destination in each pass; without it the layers would pile up
    // on the last result.
    pixman_image_composite32(PIXMAN_OP_SRC, p.base, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
    for (int i = 0; i < kObjects; ++i) {
      // The top edge is turned into a row counted from above: object 2 has top 1313 and lands at
      // row 2999 - 1313 = 1686.
      const RectL r = ObjectRect(i);
      // pixman's rows run top-down.
      pixman_image_composite32(PIXMAN_OP_OVER, p.layers[size_t(i)], p.masks[size_t(i)], p.dst, 0, 0,
                               0, 0, r.x0, kHeight - 1 - r.top, kObjectW, kObjectH);
    }
    benchmark::DoNotOptimize(p.dstBits.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_PixmanFlatten)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "document-bench"); }
