// The descriptors that say they write every pixel of their rect, and the distortions whose
// kernels write every pixel of their pieces unmasked, do so whatever the destination held; into
// new tiles of the tile cache, whose pixels' bytes such a run leaves unzeroed over pages that
// held other pixels, they give the bytes of a run into a strip, at one thread and at eight, and a
// run stopped at its first report leaves those tiles reading zero.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "effects/engine/curve_wave.h"
#include "effects/engine/flow_streaks.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/mosaic.h"
#include "effects/engine/page_curl.h"
#include "effects/engine/ripple.h"
#include "effects/engine/spherize_offset.h"
#include "effects/engine/table3x3.h"
#include "effects/engine/twirl.h"
#include "effects/engine/vignette.h"
#include "effects/engine/window_filter.h"
#include "engine_test_util.h"

namespace {

struct Filler {
  const char* name;
  std::function<EffectDesc*(int32_t type)> make;
};

std::vector<Filler> Fillers() {
  const ColorRec grey = ClrPlain(CLR_RGB, 127, 127, 127, 0);
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  return {
      {"page curl", [=](int32_t t) { return FxCreatePageCurl(t, 0, 50, 50, 0, 1, grey, white, 0); }},
      {"see-through page curl by columns",
       [=](int32_t t) { return FxCreatePageCurl(t, 1, 70, 30, 3, 0, grey, white, 0); }},
      {"square cells", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_SQUARE, 23, 0, 100); }},
      {"cells", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_RECT, 30, 17, 70); }},
      {"polar cells", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_POLAR, 25, 9, 80); }},
      {"bell blur", [](int32_t t) { return FxMakeGaussianBlur(t, 5); }},
      {"flow streaks", [](int32_t t) { return FxCreateFlowStreaks(t, 0, 0, 5, 3, 0, 5); }},
      {"turbulent one-sided streaks",
       [](int32_t t) { return FxCreateFlowStreaks(t, 40, 30, 2, 6, 1, 9); }},
      {"streaks of radius 0", [](int32_t t) { return FxCreateFlowStreaks(t, 20, 0, 3, 0, 0, 4); }},
      {"mean", [](int32_t t) { return FxMakeWindowMean(t, 1, 100); }},
      {"mean at strength 0", [](int32_t t) { return FxMakeWindowMean(t, 3, 0); }},
      {"line smooth", [](int32_t t) { return FxMakeLineSmooth(t, 50); }},
      {"line smooth at strength 0", [](int32_t t) { return FxMakeLineSmooth(t, 0); }},
  };
}

// A run over the rect (destination, source and bounds alike) with its progress: engine result.
using RectRun =
    std::function<int(ImageHeader* dst, ImageHeader* src, const RectL& rect, FxProgress* progress)>;
struct Filling {
  std::string name;
  RectRun run;
};

// The distortions' runs through the piece walk, at two settings where they have modes.
std::vector<Filling> Walkers() {
  static const uint8_t fill[4] = {10, 20, 30, 40};
  static const std::vector<uint8_t> curve = [] {
    std::vector<uint8_t> c(256);
    for (int i = 0; i < 256; ++i) c[i] = uint8_t((i * 7) & 255);
    return c;
  }();
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  const ColorRec paint = ClrPlain(CLR_RGB, 10, 20, 30, 0);
#define WALK(call)                                                                          \
  [=](ImageHeader* d, ImageHeader* s, const RectL& r, FxProgress* p) { return call; }
  return {
      {"twirl", WALK(FxTwirlRun(d, &r, s, &r, &r, p, 90))},
      {"wave", WALK(FxWaveRun(d, &r, s, &r, &r, p, 1, 0, 20, 20, 90))},
      {"two waves", WALK(FxWaveRun(d, &r, s, &r, &r, p, 3, 1, 13, 9, 30))},
      {"ripple", WALK(FxRippleRun(d, &r, s, &r, &r, p, 40, 40, 80, 1))},
      {"ripple rings", WALK(FxRippleRun(d, &r, s, &r, &r, p, 5, -60, 20, 3))},
      {"spherize", WALK(FxSpherizeRun(d, &r, s, &r, &r, p, 100))},
      {"pinch", WALK(FxSpherizeRun(d, &r, s, &r, &r, p, -70))},
      {"vignette", WALK(FxVignetteRun(d, &r, s, &r, &r, p, 1, 1, 100, 75, black))},
      {"square vignette", WALK(FxVignetteRun(d, &r, s, &r, &r, p, 3, 4, 60, 30, paint))},
      {"offset", WALK(FxOffsetRun(d, &r, s, &r, &r, p, 37, -21, 0, 1, nullptr))},
      {"filled offset", WALK(FxOffsetRun(d, &r, s, &r, &r, p, -45, 30, 0, 3, fill))},
      {"curve shift by rows",
       WALK(FxCurveShiftRun(d, &r, s, &r, &r, p, 60, 0, 2, curve.data(), paint))},
      {"curve shift by columns",
       WALK(FxCurveShiftRun(d, &r, s, &r, &r, p, 80, 1, 1, curve.data(), paint))},
  };
#undef WALK
}

// Every run that writes each pixel of its rect, the descriptors' flag checked.
std::vector<Filling> Fillings(int32_t type) {
  std::vector<Filling> out;
  for (const Filler& f : Fillers()) {
    std::shared_ptr<EffectDesc> desc(f.make(type), FxFree);
    EXPECT_TRUE(desc && desc->fillsBlocks) << f.name;
    if (!desc) continue;
    out.push_back({f.name, [desc](ImageHeader* d, ImageHeader* s, const RectL& r,
                                  FxProgress* p) { return FxRun(d, s, &r, &r, &r, desc.get(), p); }});
  }
  for (Filling& w : Walkers()) out.push_back(std::move(w));
  return out;
}

// The pixels of the rect alone.
Bytes InRect(const Bytes& all, const ImageHeader* image, const RectL& rect) {
  const int32_t bpp = ImgBytesPerPixel(image->type);
  Bytes out;
  for (int32_t y = rect.bottom; y <= rect.top; ++y) {
    const auto row = all.begin() + (int64_t{y} * image->width + rect.x0) * bpp;
    out.insert(out.end(), row, row + int64_t{RectWidth(rect)} * bpp);
  }
  return out;
}

TEST(Fills, EveryPixelOfTheRectIsWrittenWhateverTheDestinationHeld) {
  const int32_t w = 130, h = 95;
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32}) {
    const Bytes pixels = RandomBytes(size_t(w) * h * ImgBytesPerPixel(type), uint32_t(type) + 4);
    for (const Filling& f : Fillings(type)) {
      for (const RectL& rect : {RectL{0, h - 1, w - 1, 0}, RectL{11, 83, 117, 6}}) {
        Bytes written[2];
        for (int i = 0; i < 2; ++i) {
          ImagePair images(type, w, h, 0, pixels, Bytes(pixels.size(), uint8_t(i ? 0xFF : 0)));
          ASSERT_EQ(f.run(images.dst(), images.src(), rect, nullptr), FX_DONE) << f.name;
          written[i] = InRect(ReadAll(images.dst()), images.dst(), rect);
        }
        EXPECT_TRUE(written[0] == written[1]) << f.name << ", type " << type << ", x " << rect.x0;
      }
    }
  }
}

int StopAtOnce(uint32_t, uint32_t, uint32_t, void*) { return 0; }

TEST(Fills, NewTilesTakeTheRunsPixelsOrReadZeroOnceTheRunStops) {
  BudgetTileCache cache(int64_t{64} << 20);
  ASSERT_TRUE(cache.started());
  // 1000 x 700 in RGB tiles of 144 x 151: six by four whole ones and the parts past them.
  const int32_t w = 1000, h = 700;
  const Bytes pixels = RandomBytes(size_t(w) * h * 3, 12);
  ImagePtr src = Strip(IMG_RGB24, w, h);
  WriteAll(src.get(), pixels);
  const auto tiled = [&] {
    return ImagePtr(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
  };
  const RectL whole = {0, h - 1, w - 1, 0};
  for (const Filling& f : Fillings(IMG_RGB24)) {
    ImagePtr strip = Strip(IMG_RGB24, w, h);
    ASSERT_EQ(f.run(strip.get(), src.get(), whole, nullptr), FX_DONE) << f.name;
    const Bytes expected = ReadAll(strip.get());
    for (int32_t threads : {1, 8}) {
      ThreadCount count(threads);
      {
        // Pages that held other pixels, free again.
        ImagePtr old = tiled();
        WriteAll(old.get(), Bytes(pixels.size(), 0xA5));
      }
      ImagePtr dst = tiled();
      ASSERT_TRUE(dst && ImgIsTiled(dst.get()));
      ASSERT_EQ(f.run(dst.get(), src.get(), whole, nullptr), FX_DONE) << f.name;
      EXPECT_TRUE(ReadAll(dst.get()) == expected) << f.name << ", " << threads << " threads";
      dst.reset();
      {
        ImagePtr old = tiled();
        WriteAll(old.get(), Bytes(pixels.size(), 0xA5));
      }
      ImagePtr stopped = tiled();
      FxProgress stop = {StopAtOnce, nullptr, 20, 100, 0, 5, 0, 0, 0, 0};
      ASSERT_EQ(f.run(stopped.get(), src.get(), whole, &stop), FX_CANCELLED) << f.name;
      for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 6; ++c) {
          TileRec* tile = &stopped->tileRows[r][c];
          ASSERT_TRUE(TileLockForRead(tile));
          const Bytes zero(size_t(tile->rowBytes) * RectHeight(tile->rect), 0);
          EXPECT_EQ(std::memcmp(tile->data, zero.data(), zero.size()), 0)
              << f.name << ", " << threads << " threads, tile " << r << " " << c;
          TileUnlock(tile);
        }
      }
    }
  }
}

}  // namespace
