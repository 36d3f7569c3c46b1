// The pixels of the window-filter, block and neighbourhood table effects: after Do the document
// holds what the class's engine factory makes of the composite over the work rect, for every
// class at two parameter sets, on RGB, grey, CMYK, Lab and mask images, at 1 and 8 threads and
// as a background job; through a document mask only the masked pixels change.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/engine/block_effects.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/table3x3.h"
#include "effects/engine/window_filter.h"
#include "effects/linked_block_effects.h"
#include "effects/table_effects.h"
#include "effects/window_effects.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/workers.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

using Params = std::vector<int32_t>;

// A class, its two parameter sets (in field order), and its factory from them.
struct ClassCase {
  const char* name;
  std::function<CEffectCommand*(CImageDocument*, const Params&)> make;
  std::function<EffectDesc*(int32_t type, const Params&)> factory;
  Params sets[2];
  bool perBand = false;  // draws once a run: the engine runs band by band, as the Do
};

template <class Effect>
CEffectCommand* WithParams(CImageDocument* doc, const Params& p) {
  auto* command = new Effect(doc);
  for (size_t i = 0; i < p.size(); ++i) command->param[i] = p[i];
  return command;
}

template <class Effect>
CEffectCommand* WithSizes(CImageDocument* doc, const Params& p) {
  auto* command = new Effect(doc);
  command->horizontal = p[0];
  command->vertical = p[1];
  if (p.size() > 2) command->seed = p[2];  // the scatter's
  return command;
}

const ColorRec kPaint = ClrPlain(CLR_RGB, 40, 200, 90, 0);

std::vector<ClassCase> Classes() {
  using P = const Params&;
  return {
      {"12146", WithParams<CWindowEffect12146>,
       [](int32_t t, P p) { return FxMakeWindowSharpen(t, p[1], p[0]); }, {{50, 1}, {80, 3}}},
      {"12147", WithParams<CWindowEffect12147>,
       [](int32_t t, P p) { return FxMakeMinimum(t, p[1], p[0]); }, {{100, 1}, {60, 2}}},
      {"12148", WithParams<CWindowEffect12148>,
       [](int32_t t, P p) { return FxMakeMaximum(t, p[1], p[0]); }, {{100, 1}, {40, 3}}},
      {"12149", WithParams<CWindowEffect12149>,
       [](int32_t t, P p) { return FxMakeMedian(t, p[0]); }, {{1}, {3}}},
      {"12150", WithParams<CWindowEffect12150>,
       [](int32_t t, P p) { return FxMakeRingKernel(t, p[0]); }, {{50}, {100}}},
      {"12151", WithParams<CWindowEffect12151>,
       [](int32_t t, P p) { return FxMakeWindowMean(t, p[1], p[0]); }, {{100, 1}, {70, 4}}},
      {"12152", WithParams<CWindowEffect12152>,
       [](int32_t t, P p) { return FxMakeHighPass(t, p[1], p[0]); }, {{100, 1}, {50, 2}}},
      {"12153", WithParams<CWindowEffect12153>,
       [](int32_t t, P p) { return FxMakeDespeckle(t, p[1], p[0]); }, {{127, 1}, {30, 2}}},
      {"12154", WithParams<CWindowEffect12154>,
       [](int32_t t, P p) { return FxMakeRectBlur(t, p[0], p[1]); }, {{3, 3, 1}, {5, 2, 0}}},
      {"12110", WithParams<CTableEffect12110>,
       [](int32_t t, P p) { return FxMakeTable78(t, p[0]); }, {{127}, {40}}},
      {"12136", WithParams<CTableEffect12136>,
       [](int32_t t, P p) { return FxMakeEdgeOnColour(t, p[1], p[0], kPaint); },
       {{1, 0}, {4, 2}}},
      {"12137", WithParams<CTableEffect12137>,
       [](int32_t t, P p) { return FxMakeContour(t, p[1], p[0]); }, {{127, 0}, {90, 1}}},
      {"12158", WithParams<CTableEffect12158>,
       [](int32_t t, P p) { return FxMakeLineContrast(t, p[0]); }, {{50}, {100}}},
      {"12159", WithParams<CTableEffect12159>,
       [](int32_t t, P p) { return FxMakeEdgeEnhance(t, p[0], p[1]); }, {{10, 100}, {60, 150}}},
      {"12160", WithParams<CTableEffect12160>,
       [](int32_t t, P p) { return FxMakeFindEdges(t, p[1], p[0]); }, {{50, 0}, {80, 1}}},
      {"12161", WithParams<CWindowEffect12161>,
       [](int32_t t, P p) { return FxMakeBlur3(t, p[0]); }, {{50}, {100}}},
      {"12162", WithParams<CWindowEffect12162>,
       [](int32_t t, P p) { return FxMakeSoften3(t, p[0]); }, {{50}, {20}}},
      {"12163", WithParams<CTableEffect12163>,
       [](int32_t t, P p) { return FxMakeLocalContrast(t, p[0]); }, {{50}, {90}}},
      {"12164", WithParams<CTableEffect12164>,
       [](int32_t t, P p) { return FxMakeMedian3(t, p[0], p[1]); }, {{127, 1}, {20, 0}}},
      {"12166", WithParams<CTableEffect12166>,
       [](int32_t t, P p) { return FxMakeLineSmooth(t, p[0]); }, {{50}, {80}}},
      {"12135", WithSizes<CEffect12135>,
       [](int32_t t, P p) { return FxMakeBlockRepeat(t, p[0], p[1]); }, {{10, 10}, {3, 5}}},
      {"12126", WithSizes<CEffect12126>,
       [](int32_t t, P p) {
         EffectDesc* desc = FxMakeScatter(t, p[0], p[1]);
         if (desc) FxGiveSeed(desc, uint32_t(p[2]));
         return desc;
       },
       {{10, 10, 11}, {4, 7, 99}}, true},
      {"12128", WithSizes<CEffect12128>,
       [](int32_t t, P p) { return FxMakeBlockShrink(t, p[0], p[1]); }, {{20, 20}, {6, 9}}},
  };
}

constexpr int32_t kTypes[] = {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_MASK8};
constexpr int32_t kWidth = 300, kHeight = 280;
constexpr uint64_t kSeed = 20261229;

// What the engine makes of `source` over `area`: the whole area at once, or by the bands of the
// source's tile rows.
ImagePtr Expected(const ClassCase& c, const Params& p, ImageHeader* source, const RectL& area) {
  ImagePtr out = CopyOfImage(source);
  EffectDesc* desc = c.factory(source->type, p);
  EXPECT_NE(desc, nullptr);
  FxRandomSeed(kSeed);
  if (!c.perBand) {
    EXPECT_EQ(FxRun(out.get(), source, &area, &area, &area, desc, nullptr), FX_DONE);
  } else {
    const int32_t h = BandHeight(source, area), rows = source->tileHeight;
    for (int32_t y = area.bottom; y <= area.top; y = (y / rows) * rows + h) {
      const RectL band = {area.x0, std::min(area.top, (y / rows) * rows + h - 1), area.x1, y};
      EXPECT_EQ(FxRun(out.get(), source, &band, &band, &area, desc, nullptr), FX_DONE);
    }
  }
  FxFree(desc);
  return out;
}

class Pixels : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    PaintColour() = kPaint;
  }
  void TearDown() override {
    ImgWorkersSetCount(0);
    EffectTest::TearDown();
  }

  // The class run on a new document of the type (with a document mask over two rects when
  // `masked`): the base bitmap after the run equals `expected` inside `inside` (empty: all)
  // and the base before elsewhere. The number of bytes that differ.
  int64_t Differences(const ClassCase& c, const Params& p, int32_t type, bool masked,
                      int runFlags) {
    return RunDifferences(
        type, kWidth, kHeight, masked, runFlags,
        [&](CImageDocument* doc) {
          FxRandomSeed(kSeed);
          return c.make(doc, p);
        },
        [&](ImageHeader* before, const RectL& area) { return Expected(c, p, before, area); });
  }
};

TEST_F(Pixels, EveryClassEqualsItsEngineFactory) {
  for (const ClassCase& c : Classes()) {
    for (const Params& p : c.sets) {
      for (const int32_t type : kTypes) {
        for (const int threads : {1, 8}) {
          ImgWorkersSetCount(threads);
          EXPECT_EQ(Differences(c, p, type, false, RUN_COMMIT), 0)
              << c.name << " set " << p[0] << " type " << type << " threads " << threads;
        }
      }
    }
  }
}

TEST_F(Pixels, AsABackgroundJob) {
  for (const ClassCase& c : Classes()) {
    const int jobs = JobsFinished();
    EXPECT_EQ(Differences(c, c.sets[1], IMG_RGB24, false, RUN_COMMIT | RUN_BACKGROUND), 0)
        << c.name;
    EXPECT_EQ(JobsFinished(), jobs + 1) << c.name;
  }
}

TEST_F(Pixels, ThroughADocumentMaskOnlyTheMaskedPixelsChange) {
  ImgWorkersSetCount(8);
  for (const ClassCase& c : Classes()) {
    for (const int32_t type : kTypes) {
      EXPECT_EQ(Differences(c, c.sets[1], type, true, RUN_COMMIT), 0) << c.name << " " << type;
    }
  }
}

}  // namespace
}  // namespace fx_test
