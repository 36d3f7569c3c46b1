// The page curl, the smear, the flow streaks, the cells and the bell blur: their settings held on load, their defaults,
// what their BeginApply hands the factories, their recorded calls with the colours by model,
// the work rect of the page curl on an active object and its one progress report; after Do
// the document holds the factory's FxRun over the composite with each class's bounds, on every
// type, at 1 and 8 threads, as a background job and through a document mask, and twice in a
// row over a lone base; Undo and Redo byte for byte; a replayed call makes the same pixels; the
// page curl's targets follow values changed after BeginApply.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "automation/dispatch_ids.h"
#include "color/convert.h"
#include "color/ini_color.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "effects/descriptor_effects.h"
#include "effects/effect_strings.h"
#include "effects/engine/flow_streaks.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/mosaic.h"
#include "effects/engine/page_curl.h"
#include "effects/engine/smear.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/workers.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

constexpr uint64_t kSeed = 20261229;

class DescriptorEffects : public EffectTest {
 protected:
  void TearDown() override {
    ImgWorkersSetCount(0);
    EffectTest::TearDown();
  }
  static void Store(UINT key, int value) {
    const std::string section = ResLoadString(FX_STR_SECTION);
    IniSetInt(section.c_str(), ResLoadString(key), value);
  }
};

// The parameter words of two descriptors agree.
bool SameParams(const EffectDesc* a, const EffectDesc* b) {
  return a && b && std::equal(a->param, a->param + 13, b->param) && a->id == b->id;
}

TEST_F(DescriptorEffects, SettingsLoadHeldAndTheFactoriesTakeTheMappedValues) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  // Stored out of range, the values come back held.
  for (const auto& [key, value] : std::vector<std::pair<UINT, int>>{
           {2514, 0}, {2515, 300}, {2516, 5}, {2517, 1}, {2518, 9}, {71, 0}, {72, 400},
           {2575, 400}, {77, 0}, {78, 500}, {79, -3}, {80, 7}, {2537, 80}}) {
    Store(key, value);
  }
  CEffect12142 curl(doc);
  curl.LoadSettings();
  EXPECT_EQ((std::vector<int>{curl.widthPercent, curl.heightPercent, curl.direction, curl.second,
                              curl.corner}),
            (std::vector<int>{1, 100, 1, 1, 3}));
  CEffect12130 smear(doc);
  smear.LoadSettings();
  EXPECT_EQ((std::vector<int>{smear.strength, smear.amount, smear.angle}),
            (std::vector<int>{1, 100, 360}));
  CEffect12132 cells(doc);
  cells.LoadSettings();
  EXPECT_EQ((std::vector<int>{cells.strength, cells.cellWidth, cells.cellHeight, cells.cellMode}),
            (std::vector<int>{1, 100, 1, 2}));
  CEffect12168 blur(doc);
  blur.LoadSettings();
  EXPECT_EQ(blur.radius, 50);

  // The cells a script gives in the document's units: only the scaled axis changes.
  doc->scaleX = 2.0;
  doc->scaleY = 1.0;
  cells.cellWidth = 7;
  cells.cellHeight = 9;
  cells.ApplyArguments();
  EXPECT_EQ(cells.cellWidth, 14);
  EXPECT_EQ(cells.cellHeight, 9);
  // A cell mode out of range from a script is held for the factory.
  cells.cellMode = 5;
  ASSERT_EQ(cells.BeginApply(), EFFECT_DONE);
  EffectDesc* polar = FxCreateMosaic(IMG_RGB24, FX_MOSAIC_POLAR, 14, 9, 1);
  EXPECT_TRUE(SameParams(cells.sourceDesc, polar));
  FxFree(polar);
  cells.EndApply();

  // The second switch goes to the factory inverted; the angle 360 is the angle 0.
  for (const int second : {0, 1}) {
    curl.second = second;
    ASSERT_EQ(curl.BeginApply(), EFFECT_DONE);
    EffectDesc* want = FxCreatePageCurl(IMG_RGB24, 1, 1, 100, 3, 1 - second, curl.firstColour,
                                        curl.secondColour, 0);
    EXPECT_TRUE(SameParams(curl.sourceDesc, want)) << second;
    FxFree(want);
    curl.EndApply();
  }
  ASSERT_EQ(smear.BeginApply(), EFFECT_DONE);
  EffectDesc* zero = FxCreateSmear(IMG_RGB24, 1, 100, 0);
  EXPECT_TRUE(SameParams(smear.sourceDesc, zero));
  FxFree(zero);
  smear.EndApply();

  // The streaks keep nothing: every command starts at 5, 3, 0, 0, 0 with a seed of its own,
  // which its factory takes.
  CEffect12144 streaks(doc);
  streaks.value[0] = 50;
  streaks.LoadSettings();
  EXPECT_EQ(std::vector<int>(streaks.value, streaks.value + 5),
            (std::vector<int>{5, 3, 0, 0, 0}));
  streaks.seed = 77;
  ASSERT_EQ(streaks.BeginApply(), EFFECT_DONE);
  EffectDesc* seeded = FxCreateFlowStreaks(IMG_RGB24, 0, 0, 5, 3, 0, 77);
  EXPECT_TRUE(SameParams(streaks.sourceDesc, seeded));
  FxFree(seeded);
  streaks.EndApply();

  // Colours stored come back with their model.
  const std::string section = ResLoadString(FX_STR_SECTION);
  const ColorRec cmyk = ClrPlain(CLR_CMYK, 10, 20, 30, 40);
  IniSetColor(section.c_str(), ResLoadString(2519), &cmyk);
  CEffect12142 coloured(doc);
  coloured.LoadSettings();
  EXPECT_EQ(coloured.firstColour.model, CLR_CMYK);
  EXPECT_EQ(coloured.firstColour.comp[3], 40);
  EXPECT_EQ(coloured.secondColour.model, CLR_RGB);
  Close(doc);
}

TEST_F(DescriptorEffects, ResetDefaultsComparesTheColoursInRgb) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  CEffect12142 curl(doc);
  // The default grey as a grey colour, and the white as CMYK, are the defaults already.
  curl.firstColour = ClrPlain(CLR_GRAY, 127, 0, 0, 0);
  curl.secondColour = ClrPlain(CLR_CMYK, 0, 0, 0, 0);
  EXPECT_FALSE(curl.ResetDefaults());
  curl.corner = 2;
  curl.secondColour = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  EXPECT_TRUE(curl.ResetDefaults());
  EXPECT_EQ((std::vector<int>{curl.widthPercent, curl.heightPercent, curl.direction, curl.second,
                              curl.corner, curl.firstColour.model, curl.firstColour.comp[0],
                              curl.secondColour.comp[2]}),
            (std::vector<int>{50, 50, 0, 0, 0, CLR_RGB, 127, 255}));
  EXPECT_FALSE(curl.ResetDefaults());

  CEffect12130 smear(doc);
  EXPECT_FALSE(smear.ResetDefaults());
  smear.angle = 90;
  EXPECT_TRUE(smear.ResetDefaults());
  EXPECT_EQ((std::vector<int>{smear.strength, smear.amount, smear.angle}),
            (std::vector<int>{75, 10, 0}));
  CEffect12132 cells(doc);
  EXPECT_FALSE(cells.ResetDefaults());
  cells.cellMode = 1;
  EXPECT_TRUE(cells.ResetDefaults());
  EXPECT_EQ((std::vector<int>{cells.strength, cells.cellWidth, cells.cellHeight, cells.cellMode}),
            (std::vector<int>{100, 10, 10, 0}));
  CEffect12168 blur(doc);
  EXPECT_FALSE(blur.ResetDefaults());
  blur.radius = 9;
  EXPECT_TRUE(blur.ResetDefaults());
  EXPECT_EQ(blur.radius, 5);
  Close(doc);
}

TEST_F(DescriptorEffects, RecordedFormsTakeEachColourByItsModel) {
  struct Case {
    const char* what;
    ColorRec first, second;
    std::vector<int> colours;  // the ten values after the five
  };
  ColorRec bw = ClrPlain(CLR_BW, 0, 0, 0, 0);
  bw.comp[0] = 1;
  ColorRec hsb = ClrPlain(CLR_HSB, 0, 0, 255, 255);  // hue 0, full: red
  const Case cases[] = {
      {"CMYK and RGB", ClrPlain(CLR_CMYK, 1, 2, 3, 4), ClrPlain(CLR_RGB, 30, 20, 10, 0),
       {CLR_CMYK, 1, 2, 3, 4, CLR_RGB, 10, 20, 30, 0}},
      {"grey and black and white", ClrPlain(CLR_GRAY, 90, 0, 0, 0), bw,
       {CLR_GRAY, 90, 0, 0, 0, CLR_BW, 1, 0, 0, 0}},
      {"Lab and HSB", ClrPlain(CLR_LAB, 50, 10, 246, 0), hsb,
       {CLR_LAB, 50, 10, 246, 0, CLR_RGB, 255, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 3);
    auto* curl = new CEffect12142(doc);
    curl->corner = 2;
    curl->direction = 1;
    curl->widthPercent = 30;
    curl->heightPercent = 40;
    curl->second = 1;
    curl->firstColour = c.first;
    curl->secondColour = c.second;
    ASSERT_EQ(curl->Run(RUN_COMMIT), 1) << c.what;
    std::vector<int> want = {2, 1, 30, 40, 1};
    want.insert(want.end(), c.colours.begin(), c.colours.end());
    EXPECT_EQ(NewestArguments(doc), want) << c.what;
    Close(doc);
  }
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 3);
  auto* smear = new CEffect12130(doc);
  smear->strength = 60;
  smear->amount = 20;
  smear->angle = 45;
  smear->seed = 7654321;
  ASSERT_EQ(smear->Run(RUN_COMMIT), 1);
  EXPECT_EQ(NewestArguments(doc), (std::vector<int>{20, 60, 45, 7654321}));
  auto* streaks = new CEffect12144(doc);
  streaks->seed = 1234567;
  ASSERT_EQ(streaks->Run(RUN_COMMIT), 1);
  EXPECT_EQ(NewestArguments(doc), (std::vector<int>{5, 3, 0, 0, 0, 1234567}));
  auto* cells = new CEffect12132(doc);
  cells->cellWidth = 4;
  cells->cellHeight = 6;
  cells->strength = 70;
  cells->cellMode = 1;
  ASSERT_EQ(cells->Run(RUN_COMMIT), 1);
  EXPECT_EQ(NewestArguments(doc), (std::vector<int>{4, 6, 70, 1}));
  Close(doc);
}

TEST_F(DescriptorEffects, EachStreaksCommandDrawsItsOwnSeedAndAReplayRepeatsIt) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 90, 70, 5);
  CImageDocument* other = NewImageDocument(IMG_RGB24, 90, 70, 5);
  CImageDocument* replayed = NewImageDocument(IMG_RGB24, 90, 70, 5);
  auto* first = new CEffect12144(doc);
  auto* second = new CEffect12144(other);
  second->seed = first->seed + 1;  // commands made in the same millisecond share the tick
  for (CEffect12144* c : {first, second}) {
    c->value[0] = 20;
    c->value[1] = 6;
    c->value[3] = 30;
  }
  ASSERT_EQ(first->Run(RUN_COMMIT), 1);
  ASSERT_EQ(second->Run(RUN_COMMIT), 1);
  EXPECT_NE(cmd_test::ImageHash(doc->record->objects->bitmap),
            cmd_test::ImageHash(other->record->objects->bitmap));
  EXPECT_EQ(ReplayHistory(doc, replayed), 0);
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap),
            cmd_test::ImageHash(doc->record->objects->bitmap));
  Close(doc);
  Close(other);
  Close(replayed);
}

TEST_F(DescriptorEffects, PageCurlOnTheActiveObjectWorksInsideItsMaskAndReportsOnce) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 200, 160, 11);
  AddRandomObject(doc->record, {40, 120, 150, 30}, 12, true);
  doc->objectModeFlags = DOC_OBJECTS_WHOLE;
  doc->record->objects->editable = 0;
  ObjectNode* active = DocObjectAtPoint(doc->record, nullptr, 0);
  ASSERT_NE(active, nullptr);
  // The object's mask selects a part of it.
  ImageHeader* mask = active->nodeMask;
  ASSERT_NE(mask, nullptr);
  SetLevels(mask, {0, mask->height - 1, mask->width - 1, 0}, 0);
  SetLevels(mask, {10, 50, 60, 20}, 255);
  CEffect12142 curl(doc);
  curl.GetEditBounds(doc->record, &curl.editBounds);
  RectL work;
  curl.GetWorkRect(doc->record, &work);
  const RectL inside = {active->rect.x0 + 10, active->rect.bottom + 50, active->rect.x0 + 60,
                        active->rect.bottom + 20};
  EXPECT_EQ(std::vector<int>({work.x0, work.top, work.x1, work.bottom}),
            std::vector<int>({inside.x0, inside.top, inside.x1, inside.bottom}));

  // One report of 100 of 100 for the target; an answer of 0 cancels it.
  struct Calls {
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    int answer = 1;
  } calls;
  DrawContext* ctx = CtxCreate();
  ASSERT_NE(ctx, nullptr);
  ctx->progress = [](uint32_t done, uint32_t total, void* data) {
    auto* c = static_cast<Calls*>(data);
    c->seen.push_back({done, total});
    return c->answer;
  };
  ctx->progressData = &calls;
  ImageHeader* base = doc->record->objects->bitmap;
  ImagePtr out = CopyOfImage(base);
  const RectL all = {0, base->height - 1, base->width - 1, 0};
  EffectTarget target = {base, all, all, all, out.get(), all, {}, 0, {}, 0};
  EXPECT_EQ(curl.ApplyToTarget(ctx, &target), EFFECT_DONE);
  EXPECT_EQ(calls.seen, (std::vector<std::pair<uint32_t, uint32_t>>{{100, 100}}));
  calls.answer = 0;
  EXPECT_EQ(curl.ApplyToTarget(ctx, &target), EFFECT_CANCELLED);
  curl.EndApply();
  CtxFree(ctx);
  Close(doc);
}

// A class at one parameter set: the command, and the factory with its bounds.
using Params = std::vector<int32_t>;
struct ClassCase {
  const char* name;
  std::function<CEffectCommand*(CImageDocument*, const Params&)> make;
  std::function<EffectDesc*(int32_t type, const Params&)> factory;
  Params sets[2];
  bool wholeBounds;  // the whole source image as the bounds, else the work rect
  bool tiled;        // run row of tiles by row of tiles
};

const ColorRec kBack = ClrPlain(CLR_RGB, 40, 90, 200, 0);
const ColorRec kGround = ClrPlain(CLR_CMYK, 0, 80, 20, 10);

std::vector<ClassCase> Classes() {
  using P = const Params&;
  return {
      {"page curl",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12142(d);
         c->widthPercent = p[0];
         c->heightPercent = p[1];
         c->direction = p[2];
         c->second = p[3];
         c->corner = p[4];
         c->firstColour = kBack;
         c->secondColour = kGround;
         return c;
       },
       [](int32_t t, P p) {
         return FxCreatePageCurl(t, p[2], p[0], p[1], p[4], 1 - p[3], kBack, kGround, 0);
       },
       {{50, 50, 0, 0, 0}, {70, 35, 1, 1, 3}}, false, true},
      {"smear",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12130(d);
         c->strength = p[0];
         c->amount = p[1];
         c->angle = p[2];
         c->seed = p[3];
         return c;
       },
       [](int32_t t, P p) {
         EffectDesc* desc = FxCreateSmear(t, p[0], p[1], p[2]);
         if (desc) FxGiveSeed(desc, uint32_t(p[3]));
         return desc;
       },
       {{75, 10, 0, 11}, {40, 60, 225, 99}}, true, false},
      {"flow streaks",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12144(d);
         std::copy(p.begin(), p.begin() + 5, c->value);
         c->seed = uint32_t(p[5]);
         return c;
       },
       [](int32_t t, P p) { return FxCreateFlowStreaks(t, p[3], p[2], p[0], p[1], p[4], p[5]); },
       {{5, 3, 0, 0, 0, 11}, {30, 8, 45, 40, 1, 99}}, true, true},
      {"cells",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12132(d);
         c->strength = p[0];
         c->cellWidth = p[1];
         c->cellHeight = p[2];
         c->cellMode = p[3];
         return c;
       },
       [](int32_t t, P p) { return FxCreateMosaic(t, p[3], p[1], p[2], p[0]); },
       {{100, 10, 10, 0}, {60, 7, 13, 1}}, false, true},
      {"bell blur",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12168(d);
         c->radius = p[0];
         return c;
       },
       [](int32_t t, P p) { return FxMakeGaussianBlur(t, p[0]); }, {{5}, {17}}, true, true},
  };
}

constexpr int32_t kTypes[] = {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_MASK8};
constexpr int32_t kWidth = 300, kHeight = 280;

// What the Do makes of the composite over `area`: a result image of each block's size (the
// whole area, or each row of the source's tiles in it) from the factory's FxRun with the
// class's bounds, put back into a copy of the source.
ImagePtr Expected(const ClassCase& c, const Params& p, ImageHeader* source, const RectL& area) {
  EffectDesc* desc = c.factory(source->type, p);
  EXPECT_NE(desc, nullptr);
  RectL whole;
  RectOfImage(&whole, source);
  const RectL bounds = c.wholeBounds ? whole : area;
  FxRandomSeed(kSeed);
  ImagePtr out = ResultByBlocks(source, area, c.tiled, [&](ImageHeader* result,
                                                           ImageHeader* from, const RectL& block) {
    const RectL at = {0, RectHeight(block) - 1, RectWidth(block) - 1, 0};
    EXPECT_EQ(FxRun(result, from, &at, &block, &bounds, desc, nullptr), FX_DONE);
  });
  FxFree(desc);
  return out;
}

class DescriptorPixels : public DescriptorEffects {
 protected:
  // The bytes of the base after the run that differ from what is expected: the engine's inside
  // the mask's rects (all without one), the base before elsewhere.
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

TEST_F(DescriptorPixels, EveryClassEqualsItsFactorysRun) {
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

TEST_F(DescriptorPixels, AsABackgroundJobAndThroughADocumentMask) {
  ImgWorkersSetCount(8);
  for (const ClassCase& c : Classes()) {
    const int jobs = JobsFinished();
    EXPECT_EQ(Differences(c, c.sets[1], IMG_RGB24, false, RUN_COMMIT | RUN_BACKGROUND), 0)
        << c.name;
    EXPECT_EQ(JobsFinished(), jobs + 1) << c.name;
    for (const int32_t type : kTypes) {
      EXPECT_EQ(Differences(c, c.sets[1], type, true, RUN_COMMIT), 0) << c.name << " " << type;
    }
  }
}

TEST_F(DescriptorPixels, UndoAndRedoByteForByteAndAReplayMakesTheSamePixels) {
  for (const ClassCase& c : Classes()) {
    ExpectUndoRedoAndReplay(c.name, kSeed,
                            [&](CImageDocument* doc) { return c.make(doc, c.sets[1]); });
  }
}

// Over the whole of a lone base the second run writes over the pixels the first kept for undo,
// so that a class whose run left a pixel unwritten would show the first run's pixels there.
TEST_F(DescriptorPixels, RunsInARowOverTheWholeImageEqualTheFactorysRunsInTurn) {
  const RectL whole = {0, kHeight - 1, kWidth - 1, 0};
  for (const int threads : {1, 8}) {
    ImgWorkersSetCount(threads);
    for (const ClassCase& c : Classes()) {
      CImageDocument* doc = NewImageDocument(IMG_RGB24, kWidth, kHeight, 17);
      ImagePtr want = CopyOfBase(doc);
      for (int run = 0; run < 2; ++run) {
        want = Expected(c, c.sets[run], want.get(), whole);
        FxRandomSeed(kSeed);
        ASSERT_EQ(c.make(doc, c.sets[run])->Run(RUN_COMMIT), 1) << c.name;
        EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap),
                  cmd_test::ImageHash(want.get()))
            << c.name << " run " << run << " threads " << threads;
      }
      Close(doc);
    }
  }
}

// The page curl keeps the descriptor BeginApply made while the values stay, and makes it again
// for a target once they change, as a dialog's preview changes them.
TEST_F(DescriptorEffects, PageCurlTargetsFollowTheValuesAsTheyChange) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 160, 120, 9);
  ImageHeader* base = doc->record->objects->bitmap;
  const RectL all = {0, base->height - 1, base->width - 1, 0};
  CEffect12142 curl(doc);
  curl.firstColour = kBack;
  curl.secondColour = kGround;
  ASSERT_EQ(curl.BeginApply(), EFFECT_DONE);
  const auto factoryRun = [&] {
    EffectDesc* desc = FxCreatePageCurl(IMG_RGB24, curl.direction, curl.widthPercent,
                                        curl.heightPercent, curl.corner, 1 - curl.second,
                                        curl.firstColour, curl.secondColour, 0);
    ImagePtr out(CreateImageLike(base, base->width, base->height));
    EXPECT_EQ(FxRun(out.get(), base, &all, &all, &all, desc, nullptr), FX_DONE);
    FxFree(desc);
    return cmd_test::ImageHash(out.get());
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"none", [] {}},
      {"width and corner", [&] { curl.widthPercent = 80, curl.corner = 2; }},
      {"direction and second", [&] { curl.direction = 1, curl.second = 1; }},
      {"a colour's component", [&] { curl.secondColour.comp[1] = 7; }},
      {"a colour's model", [&] { curl.firstColour = ClrPlain(CLR_CMYK, 40, 90, 200, 0); }},
  };
  for (const Change& change : changes) {
    change.apply();
    ImagePtr out(CreateImageLike(base, base->width, base->height));
    EffectTarget target = {base, all, all, all, out.get(), all, {}, 0, {}, 0};
    ASSERT_EQ(curl.ApplyToTarget(nullptr, &target), EFFECT_DONE) << change.what;
    EXPECT_EQ(cmd_test::ImageHash(out.get()), factoryRun()) << change.what;
  }
  curl.EndApply();
  Close(doc);
}

}  // namespace
}  // namespace fx_test
