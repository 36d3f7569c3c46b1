// Compositing one 4096 × 4096 B, G, R image onto another in the tile cache: plainly (aligned,
// which shares the tiles, and one pixel to the right, which copies them), through an 8-bit mask
// image of partial coverage, through a transparency record of many runs and at opacity 128;
// beside pixman's same operations on r8g8b8 images: SRC, and OVER of the opaque source through
// an a8 mask, an a1 mask and a solid mask of alpha 128.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

// Times repeated composites of one source image onto one shared destination, with a matching set
// of cases for the peer library. The image sets are built on first use, outside the timed loops,
// and both are filled from the same formulas. A case that needs a mask or a transparency record
// attaches it to the shared destination before timing and detaches it afterwards, so that the next
// case starts clear.
constexpr int32_t kSide = 4096;

// A diagonal ramp through all 256 levels: x = 10, y = 100 gives 310 & 255 = 54.
uint8_t Level(int32_t x, int32_t y) { return uint8_t((x + 3 * y) & 255); }
// Works in blocks of 7 x 5 pixels, two of every three set: on row 0, x = 0 to 6 is clear and 7 to
// 20 is set.
bool Stripe(int32_t x, int32_t y) { return (x / 7 + y / 5) % 3 != 0; }

// Sets every pixel's bytes from fn(x, y, bytes), tile by tile.
template <typename Fn>
void Fill(ImageHeader* image, Fn fn) {
  // The bounds are inclusive, hence the - 1.
  const RectL all = {0, image->height - 1, image->width - 1, 0};
  TileIter iter;
  for (TileRec* tile = TileIterFirst(&iter, image, &all, 0); tile; tile = TileIterNext(&iter)) {
    for (int32_t y = tile->rect.bottom; y <= tile->rect.top; ++y) {
      uint8_t* row = tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes;
      // fn gets image coordinates for the pattern but a column counted from the tile's left edge
      // for addressing, since row points into this tile's own data.
      for (int32_t x = tile->rect.x0; x <= tile->rect.x1; ++x) fn(x, y, row, x - tile->rect.x0);
    }
  }
  TileIterEnd(&iter);
}

// The images of every case, made once.
struct Images {
  ImageHeader* src;
  ImageHeader* dst;
  ImageHeader* mask;
  MaskRec* record;
  std::string swap;
  // The order matters: the engine and the tile cache are started before any tiled image is created
  // or filled.
  Images() {
    ImgEngineStart();
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char folder[] = "/tmp/limner-bench-XXXXXX";
    swap = mkdtemp(folder) ? std::string(folder) + "/" : "/tmp/";
    TileCacheStart(60, 0, 65536, 20, 0, swap.c_str(), swap.c_str(), nullptr);
    auto make = [](int32_t type) {
      return ImgCreate(type, kSide, kSide, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    };
    src = make(IMG_RGB24);
    dst = make(IMG_RGB24);
    mask = make(IMG_MASK8);
    Fill(src, [](int32_t x, int32_t y, uint8_t* row, int32_t i) {
      row[3 * i] = uint8_t(x), row[3 * i + 1] = uint8_t(y), row[3 * i + 2] = uint8_t(x ^ y);
    });
    Fill(mask, [](int32_t x, int32_t y, uint8_t* row, int32_t i) { row[i] = Level(x, y); });
    ImgBuildCoverage(mask);
    ImageHeader* bits = make(IMG_BITS1);
    Fill(bits, [](int32_t x, int32_t y, uint8_t* row, int32_t i) {
      // Bits are only ever switched on, so this relies on the new image starting at zero. The
      // leftmost pixel is the high bit: i = 10 sets 0x20 in byte 1.
      if (Stripe(x, y)) row[i >> 3] |= uint8_t(0x80 >> (i & 7));
    });
    record = MaskRecFromBitImage(bits);
    ImgFree(bits);
  }
};

// The library may call a benchmark function several times while it settles the iteration count;
// the static keeps the set-up to one time.
Images& TheImages() {
  static Images images;
  return images;
}

void Composite(benchmark::State& state, DrawContext* ctx, uint32_t flags, int32_t dx = 0) {
  Images& im = TheImages();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ImgComposite(ctx, im.dst, dx, 0, kSide, kSide, nullptr, im.src, 0, 0,
                                          kSide, kSide, nullptr, flags));
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}

void BM_LimnerPlain(benchmark::State& state) { Composite(state, nullptr, COMP_PLAIN); }
void BM_LimnerPlainShifted(benchmark::State& state) { Composite(state, nullptr, COMP_PLAIN, 1); }

void BM_LimnerMask(benchmark::State& state) {
  Images& im = TheImages();
  // The mask hangs on the destination, which other cases share, so it is taken off again after the
  // loop.
  ImgSetMask(nullptr, nullptr, im.dst, im.mask, nullptr);
  Composite(state, nullptr, COMP_IGNORE_TRANSPARENCY);
  ImgSetMask(nullptr, nullptr, im.dst, nullptr, nullptr);
}

void BM_LimnerRecord(benchmark::State& state) {
  Images& im = TheImages();
  ImgSetTransparency(im.dst, im.record);
  Composite(state, nullptr, COMP_IGNORE_MASK);
  ImgSetTransparency(im.dst, nullptr);
}

void BM_LimnerOpacity128(benchmark::State& state) {
  DrawContext* ctx = CtxCreate();
  CtxSetOpacity(ctx, 128);
  Composite(state, ctx, COMP_PLAIN);
  CtxFree(ctx);
}

BENCHMARK(BM_LimnerPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimnerPlainShifted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimnerMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimnerRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimnerOpacity128)->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_PIXMAN
// The same pixels in pixman's images: r8g8b8 rows, a8 and a1 masks.
struct PixmanImages {
  std::vector<uint32_t> srcBits, dstBits, a8Bits, a1Bits;
  pixman_image_t* src;
  pixman_image_t* dst;
  pixman_image_t* a8;
  pixman_image_t* a1;
  pixman_image_t* half;
  // The initialisers follow the order of declaration: dstBits takes its size from srcBits. The
  // vectors own the pixels and pixman only borrows the pointers, so they must not be resized
  // afterwards.
  PixmanImages()
      : srcBits(size_t(kSide) * kSide * 3 / 4), dstBits(srcBits.size()),
        a8Bits(size_t(kSide) * kSide / 4), a1Bits(size_t(kSide) * kSide / 32) {
    auto* s = reinterpret_cast<uint8_t*>(srcBits.data());
    auto* m = reinterpret_cast<uint8_t*>(a8Bits.data());
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        uint8_t* p = s + (size_t(y) * kSide + x) * 3;
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y);
        m[size_t(y) * kSide + x] = Level(x, y);
        // The word index runs over the whole image without padding, which works because 4096 is a
        // multiple of 32. Here the leftmost pixel is the low bit, as pixman expects on
        // little-endian machines: x = 10 sets 0x400.
        if (Stripe(x, y)) a1Bits[(size_t(y) * kSide + x) / 32] |= 1u << (x % 32);
      }
    }
    // Strides are in bytes and must be multiples of 4: 12288 for r8g8b8, 4096 for a8 and 512 for
    // a1.
    src = pixman_image_create_bits(PIXMAN_r8g8b8, kSide, kSide, srcBits.data(), kSide * 3);
    dst = pixman_image_create_bits(PIXMAN_r8g8b8, kSide, kSide, dstBits.data(), kSide * 3);
    a8 = pixman_image_create_bits(PIXMAN_a8, kSide, kSide, a8Bits.data(), kSide);
    a1 = pixman_image_create_bits(PIXMAN_a1, kSide, kSide, a1Bits.data(), kSide / 8);
    // Channels are 16 bits wide, so 128 becomes 128 * 257 = 0x8080; a mask of this kind
    // contributes only its alpha.
    const pixman_color_t alpha128 = {0, 0, 0, 0x8080};
    half = pixman_image_create_solid_fill(&alpha128);
  }
};

// The mask is named by a pointer to member because the images are local to this function; nullptr
// means no mask.
void Pixman(benchmark::State& state, pixman_op_t op, pixman_image_t* PixmanImages::*mask,
            int32_t dx = 0) {
  static PixmanImages im;
  pixman_image_t* m = mask ? im.*mask : nullptr;
  for (auto _ : state) {
    // The width shrinks by dx, to 4095 for a shift of one, so that the copy ends at the
    // destination's right edge.
    pixman_image_composite32(op, im.src, m, im.dst, 0, 0, 0, 0, dx, 0, kSide - dx, kSide);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}

void BM_PixmanPlain(benchmark::State& state) { Pixman(state, PIXMAN_OP_SRC, nullptr); }
void BM_PixmanPlainShifted(benchmark::State& state) { Pixman(state, PIXMAN_OP_SRC, nullptr, 1); }
void BM_PixmanMask(benchmark::State& state) { Pixman(state, PIXMAN_OP_OVER, &PixmanImages::a8); }
void BM_PixmanRecord(benchmark::State& state) { Pixman(state, PIXMAN_OP_OVER, &PixmanImages::a1); }
void BM_PixmanOpacity128(benchmark::State& state) {
  Pixman(state, PIXMAN_OP_OVER, &PixmanImages::half);
}

BENCHMARK(BM_PixmanPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanPlainShifted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanOpacity128)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
