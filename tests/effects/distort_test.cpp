// The masked-area distortions: their remembered values and the load rules, the resets, the
// recorded forms and the sizes a script gives in the document's units, neutral values, the
// kernels' arguments and the pixels they leave on every accepted type, at 1 and 8 threads, as a
// background job and through a document mask, undo, the preparations of the ripple, spherize,
// vignette and offset, and the engine's answers.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "effects/distort_effects.h"
#include "effects/effect_strings.h"
#include "effects/engine/curve_wave.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/ripple.h"
#include "effects/engine/scatter_drip.h"
#include "effects/engine/spherize_offset.h"
#include "effects/engine/twirl.h"
#include "effects/engine/vignette.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/workers.h"
#include "tests/effects/effect_fixture.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace fx_test {
namespace {

using Params = std::vector<int32_t>;
// SetUp makes this the paint colour, and the kernel calls in the tables pass the same constant. A
// command that reads the paint colour and the kernel run it is compared with therefore agree.
const ColorRec kPaint = ClrPlain(CLR_RGB, 40, 200, 90, 0);

// Builds a command and overwrites its first p.size() parameters; later ones keep what the
// constructor gave them. p must not be longer than the class's param array. The caller owns the
// result until it calls release().
template <class Effect>
std::unique_ptr<Effect> With(CImageDocument* doc, const Params& p) {
  auto command = std::make_unique<Effect>(doc);
  for (size_t i = 0; i < p.size(); ++i) command->param[i] = p[i];
  return command;
}

class Distort : public EffectTest {
 protected:
  // The base fixture is set up first and the paint colour is set on top of it, so each test starts
  // with kPaint whatever an earlier test painted with.
  void SetUp() override {
    EffectTest::SetUp();
    PaintColour() = kPaint;
  }
  void TearDown() override {
    // Some tests fix the worker count at 1 or 8. Setting it to 0 here keeps that count from
    // reaching the next test, and it happens before the base fixture is taken down.
    ImgWorkersSetCount(0);
    EffectTest::TearDown();
  }
  // Writes the setting directly instead of through a command's SaveSettings, so a test can plant
  // values outside the range a command would hold.
  static void Store(UINT key, int value) {
    const std::string section = ResLoadString(FX_STR_SECTION);
    IniSetInt(section.c_str(), ResLoadString(key), value);
  }
  static int Load(UINT key) {
    const std::string section = ResLoadString(FX_STR_SECTION);
    // The default is a value no test stores, so a missing entry cannot pass for a saved one.
    return IniGetInt(section.c_str(), ResLoadString(key), -12345);
  }
};

TEST_F(Distort, LoadingHoldsValuesToTheirRanges) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 101, 60);
  struct Case {
    const char* what;
    std::vector<std::pair<UINT, int>> stored;
    std::function<Params()> load;
    Params expected;
  };
  // Takes ownership of the command: the values are copied out before it is deleted, as many as its
  // row declares.
  const auto loaded = [](auto* command) {
    command->LoadSettings();
    Params out(command->param, command->param + command->row.count);
    delete command;
    return out;
  };
  // The offset needs its work rect before loading, because its stored percentages turn into pixels
  // of that rect. RectL runs left, bottom, right, top with the ends included, so this one is 101
  // wide and 60 high.
  const auto loadedWithWork = [](CEffect12131* command) {
    command->workRect = {0, 59, 100, 0};
    command->LoadSettings();
    Params out(command->param, command->param + 4);
    delete command;
    return out;
  };
  // Numbers outside a range go to its nearest end, such as 5000 to 3959 for the twirl. The wave's
  // mode also decides its third value: mode 0 gives 90, mode 1 gives 0, and mode 5, held to 2,
  // keeps the stored 30. Ripple mode 2 lifts -30 to 1, while mode 0 keeps it. For the offset, 50 %
  // of 101 rounds to 51, and 150 % is held to 100 %, which is 60.
  const Case cases[] = {
      {"wave mode 0", {{88, 30}, {89, 0}, {90, 7}, {86, 500}, {87, 0}},
       [&] { return loaded(new CEffect12134(doc)); }, {100, 1, 90, 0, 1}},
      {"wave mode 1", {{88, 30}, {89, 1}}, [&] { return loaded(new CEffect12134(doc)); },
       {100, 1, 0, 1, 1}},
      {"wave mode 5", {{88, 30}, {89, 5}}, [&] { return loaded(new CEffect12134(doc)); },
       {100, 1, 30, 2, 1}},
      {"ripple mode 2", {{2598, 2}, {2566, -30}, {2565, 0}, {2567, 300}},
       [&] { return loaded(new CEffect12145(doc)); }, {1, 1, 100, 2}},
      {"ripple mode 0", {{2598, 0}, {2566, -30}}, [&] { return loaded(new CEffect12145(doc)); },
       {1, -30, 100, 0}},
      {"twirl 5000", {{45, 5000}}, [&] { return loaded(new CEffect12103(doc)); }, {3959}},
      {"tiles spread 300", {{83, 300}, {81, 0}, {84, 9}, {85, -4}},
       [&] { return loaded(new CEffect12133(doc)); }, {1, 10, 200, 4, 1}},
      {"vignette size 150", {{110, 150}, {112, 5}, {113, -1}},
       [&] { return loaded(new CEffect12127(doc)); }, {140, 75, 2, 0}},
      {"drip", {{69, 120}, {70, -80}}, [&] { return loaded(new CEffect12119(doc)); }, {100, -50}},
      {"spherize", {{116, -150}}, [&] { return loaded(new CEffect12143(doc)); }, {-100}},
      {"offset 50 % of 101", {{74, 50}, {75, 150}, {76, 3}, {73, 0}},
       [&] { return loadedWithWork(new CEffect12131(doc)); }, {51, 60, 2, 0}},
  };
  for (const Case& c : cases) {
    // Stored settings stay for the following cases, so their order matters. The second and third
    // wave rows write just keys 88 and 89, and their 100, 1 and final 1 come from what the first
    // row stored.
    for (const auto& [key, value] : c.stored) Store(key, value);
    EXPECT_EQ(c.load(), c.expected) << c.what;
  }
}

TEST_F(Distort, OffsetPercentagesBecomePixelsOnceTheWorkRectIsKnown) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 101, 60);
  Store(74, 50);
  Store(75, -25);
  CEffect12131 offset(doc);
  offset.LoadSettings();  // before the ask: no work rect yet
  // Until a work rect is known, param holds the percentage itself, and percentLoaded marks that
  // the conversion is still to come.
  EXPECT_EQ(offset.param[0], 50);
  EXPECT_TRUE(offset.percentLoaded);
  offset.GetWorkRect(doc->record, &offset.workRect);
  // (50 x 101 x 2 + 100) / 200 = 51.
  EXPECT_EQ(offset.param[0], 51);
  EXPECT_EQ(offset.param[1], -14);  // (-25 x 60 x 2 + 100) / 200
  // Saving turns the pixels back into percentages of the work rect. Since the pixels were already
  // rounded, the trip is not exact: -25 became -14 pixels and is saved as -23, while 51 of 101
  // pixels goes back to 50.
  offset.SaveSettings();
  EXPECT_EQ(Load(74), 50);
  EXPECT_EQ(Load(75), -23);  // (-1400 - 7) / 60
  // A second work rect converts nothing again.
  offset.GetWorkRect(doc->record, &offset.workRect);
  EXPECT_EQ(offset.param[0], 51);
  // The full 100 % must give the whole extent and not one pixel more: (100 x 199 x 2 + 100) / 200
  // is 199.5, cut to 199.
  EXPECT_EQ(FxOffsetPixels(100, 199), 199);
  EXPECT_EQ(FxOffsetPercent(100, 199), 50);
}

TEST_F(Distort, SavedValuesLoadAgain) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 80, 60);
  // Saves from one command and loads into another, so a value can only arrive by way of the
  // settings.
  const auto roundTrip = [](CDistortEffect& saved, CDistortEffect& loaded, const Params& p) {
    for (size_t i = 0; i < p.size(); ++i) saved.param[i] = p[i];
    saved.SaveSettings();
    loaded.LoadSettings();
    return Params(loaded.param, loaded.param + loaded.row.count);
  };
  struct Case {
    std::function<CDistortEffect*()> make;
    Params values;
  };
  // The modes are picked so that loading leaves the other values alone: wave mode 2 keeps its 45
  // where modes 0 and 1 would replace it, and ripple mode 1 keeps -50 where mode 2 would lift it.
  // The offset is absent because it goes through percentages of a work rect.
  const Case cases[] = {
      {[&] { return new CEffect12103(doc); }, {-720}},
      {[&] { return new CEffect12134(doc); }, {35, 60, 45, 2, 1}},
      {[&] { return new CEffect12119(doc); }, {40, -20}},
      {[&] { return new CEffect12145(doc); }, {30, -50, 20, 1}},
      {[&] { return new CEffect12133(doc); }, {4, 9, 150, 3, 1}},
      {[&] { return new CEffect12143(doc); }, {-60}},
      {[&] { return new CEffect12127(doc); }, {120, 30, 2, 3}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDistortEffect> saved(c.make()), loaded(c.make());
    EXPECT_EQ(roundTrip(*saved, *loaded, c.values), c.values) << saved->row.textId;
  }
}

TEST_F(Distort, ResetDefaults) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 101, 60);
  // ResetDefaults answers whether it changed something it compares. The two indexes tell apart a
  // field that counts for this answer and a field that is set silently.
  struct Case {
    std::function<CDistortEffect*()> make;
    Params defaults;  // what a reset sets
    int changed;      // a field whose change a reset undoes
    int ignored;      // a field a reset sets without comparing it, or -1
  };
  const Case cases[] = {
      {[&] { return new CEffect12103(doc); }, {90}, 0, -1},
      {[&] { return new CEffect12134(doc); }, {20, 20, 90, 0, 0}, 4, 3},
      {[&] { return new CEffect12119(doc); }, {100, 45}, 1, -1},
      {[&] { return new CEffect12145(doc); }, {40, 40, 80, 1}, 3, -1},
      {[&] { return new CEffect12133(doc); }, {10, 10, 50, 0, 0}, 3, 4},
      {[&] { return new CEffect12143(doc); }, {100}, 0, -1},
      {[&] { return new CEffect12127(doc); }, {100, 75, 0, 0}, 2, -1},
      {[&] {
         // The offset's defaults are half the work rect, 51 of 101 and 30 of 60, so the rect has
         // to be in place before the reset.
         auto* offset = new CEffect12131(doc);
         offset->workRect = {0, 59, 100, 0};
         return offset;
       },
       {51, 30, 0, 1}, 2, 3},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDistortEffect> e(c.make());
    // Starts from the defaults themselves, for which a reset must answer false.
    for (size_t i = 0; i < c.defaults.size(); ++i) e->param[i] = c.defaults[i];
    EXPECT_FALSE(e->ResetDefaults()) << e->row.textId;
    if (c.ignored >= 0) {
      // These fields default to 0 or 1, so 1 minus the default is the other setting. The reset
      // still answers false but puts the default back.
      e->param[c.ignored] = 1 - c.defaults[c.ignored];
      EXPECT_FALSE(e->ResetDefaults()) << e->row.textId;
      EXPECT_EQ(e->param[c.ignored], c.defaults[c.ignored]) << e->row.textId;
    }
    e->param[c.changed] += 1;
    EXPECT_TRUE(e->ResetDefaults()) << e->row.textId;
    EXPECT_EQ(Params(e->param, e->param + c.defaults.size()), c.defaults) << e->row.textId;
  }
  // The ripple's settings default is mode 0, its reset mode 1.
  CEffect12145 ripple(doc);
  // Nothing in this test saves a value, so loading falls back on the settings defaults.
  ripple.LoadSettings();
  EXPECT_EQ(ripple.param[3], 0);
  EXPECT_TRUE(ripple.ResetDefaults());
  EXPECT_EQ(ripple.param[3], 1);
}

TEST_F(Distort, RecordedFormsAndNeutralValues) {
  struct Case {
    std::function<CEffectCommand*(CImageDocument*)> make;
    std::string ids;
    std::vector<int> arguments;
  };
  // The tag is an empty unique_ptr passed just for its type, from which the lambda learns the
  // effect class. The values are captured by copy because the returned maker is called after this
  // call has ended, and release() hands the new command to whoever calls the maker.
  const auto set = [](auto tag, Params p) {
    using Effect = typename decltype(tag)::element_type;
    return [p](CImageDocument* d) -> CEffectCommand* {
      auto command = With<Effect>(d, p);
      command->seed = 77;  // the drip and the tiles record it after their values
      return command.release();
    };
  };
  // The recorded order is not always the order of param. The drip swaps its two values and adds
  // the seed, the vignette records its two choices before its sizes, the offset swaps its last
  // two, and the tiles record the seed in place of their fifth value.
  const Case cases[] = {
      {set(std::unique_ptr<CEffect12103>(), {77}), "215", {77}},
      {set(std::unique_ptr<CEffect12134>(), {11, 22, 33, 0, 1}), "214", {11, 22, 33, 1}},
      {set(std::unique_ptr<CEffect12119>(), {60, -20}), "218", {-20, 60, 77}},
      {set(std::unique_ptr<CEffect12145>(), {5, -6, 7, 2}), "223", {5, -6, 7, 2}},
      {set(std::unique_ptr<CEffect12133>(), {3, 4, 90, 2, 1}), "213", {3, 4, 90, 2, 77}},
      {set(std::unique_ptr<CEffect12143>(), {-40}), "222", {-40}},
      {set(std::unique_ptr<CEffect12127>(), {90, 20, 1, 3}), "229", {1, 3, 90, 20}},
      {set(std::unique_ptr<CEffect12131>(), {-5, 6, 2, 1}), "211", {-5, 6, 1, 2}},
  };
  for (const Case& c : cases) {
    // A new document for each case, so its history holds the one command and HistoryIds can be
    // compared with a single id.
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
    ASSERT_EQ(c.make(doc)->Run(RUN_COMMIT), 1) << c.ids;
    EXPECT_EQ(HistoryIds(doc), c.ids);
    EXPECT_EQ(NewestArguments(doc), c.arguments) << c.ids;
  }
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
  EXPECT_TRUE(With<CEffect12103>(doc, {0})->IsNeutral());
  EXPECT_FALSE(With<CEffect12103>(doc, {1})->IsNeutral());
  // Two zero offsets are neutral even with a different edge mode, while one pixel in either
  // direction is not.
  EXPECT_TRUE(With<CEffect12131>(doc, {0, 0, 2, 1})->IsNeutral());
  EXPECT_FALSE(With<CEffect12131>(doc, {0, 1, 0, 1})->IsNeutral());
  // A zero amount is not neutral for the spherize, nor are the smallest sizes for the wave, so a
  // class cannot be assumed to skip its run at its lowest values.
  EXPECT_FALSE(With<CEffect12143>(doc, {0})->IsNeutral());
  EXPECT_FALSE(With<CEffect12134>(doc, {1, 1, 0, 0, 0})->IsNeutral());
}

TEST_F(Distort, ScriptTileSizesAreTakenInTheDocumentsUnits) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
  struct Case {
    double scaleX, scaleY;
    int w, h, scaledW, scaledH;
  };
  // Halves round away from zero: 5 x 0.5 = 2.5 becomes 3 and -5 x 0.5 becomes -3. Small results
  // may round down to 0, as 2 x 0.2 = 0.4 does, since scaling itself sets no lower limit.
  for (const Case& c : {Case{2.0, 1.0, 20, 20, 40, 20}, Case{0.5, 0.5, 5, -5, 3, -3},
                        Case{0.2, 0.4, 2, 1, 0, 0}}) {
    doc->scaleX = c.scaleX;
    doc->scaleY = c.scaleY;
    auto tiles = With<CEffect12133>(doc, {c.w, c.h, 50, 0, 0});
    // Replaces the two sizes in param with the scaled ones, so calling it again on the same
    // command would scale them twice.
    tiles->ApplyArguments();
    EXPECT_EQ(tiles->param[0], c.scaledW) << c.scaleX;
    EXPECT_EQ(tiles->param[1], c.scaledH) << c.scaleX;
  }
  // Sizes below 1 run as 1.
  doc->scaleX = doc->scaleY = 1;
  // A second document with the same starting pixels, so that equal hashes after the two runs mean
  // equal effects.
  CImageDocument* other = NewImageDocument(IMG_RGB24, 60, 40);
  // A new command draws its seed from this generator. Seeding before each construction gives both
  // commands the same scatter, and only their sizes could then tell the results apart.
  FxRandomSeed(5);
  ASSERT_EQ(With<CEffect12133>(doc, {-3, 0, 50, 0, 0}).release()->Run(RUN_COMMIT), 1);
  FxRandomSeed(5);
  ASSERT_EQ(With<CEffect12133>(other, {1, 1, 50, 0, 0}).release()->Run(RUN_COMMIT), 1);
  EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap),
            cmd_test::ImageHash(other->record->objects->bitmap));
}

// A class with its fields and the kernel call they stand for.
using Kernel = std::function<int(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                                 const RectL* srcRect, const RectL* area)>;
// Pairs a maker of the command with the direct kernel call that must give the same pixels. The
// tests call both afresh for each document.
struct PixelCase {
  const char* name;
  std::function<CEffectCommand*(CImageDocument*)> make;
  Kernel kernel;
};

// Returns a maker and not a command, since each run needs a new command bound to its own document.
// The parameters are copied into it.
template <class Effect>
std::function<CEffectCommand*(CImageDocument*)> Make(Params p) {
  return [p](CImageDocument* d) -> CEffectCommand* { return With<Effect>(d, p).release(); };
}

// The seed a command made now takes from the engine's generator.
uint64_t NewSeed() { return uint32_t(FxRandom64()); }

// Wraps a kernel and its trailing arguments as a Kernel, with a null context. The arguments are
// evaluated when the lambda is called, not when the table is built. The rows with NewSeed() depend
// on this, as their seed has to be drawn after the generator has been seeded for the run.
#define RUN(fn, ...) \
  [](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) { \
    return fn(d, dr, s, sr, a, nullptr, __VA_ARGS__);                                   \
  }

// Two sets a class; the mapped choices reach the kernels 1-based, a stored 99 as the top.
std::vector<PixelCase> PixelCases() {
  // The kernels also take some values in another order than param holds them. The wave {30, 40,
  // 60, 0, 1} becomes mode 1, flag 1, then 40, 30, 60, and the vignette puts its two choices
  // before its sizes. Offset edge mode 2 needs a fill pixel and has a test of its own.
  return {
      {"twirl 90", Make<CEffect12103>({90}), RUN(FxTwirlRun, 90)},
      {"twirl -3000", Make<CEffect12103>({-3000}), RUN(FxTwirlRun, -3000)},
      {"wave mode 0", Make<CEffect12134>({30, 40, 60, 0, 1}), RUN(FxWaveRun, 1, 1, 40, 30, 60)},
      {"wave mode 1", Make<CEffect12134>({15, 25, 60, 1, 0}), RUN(FxWaveRun, 2, 0, 25, 15, 60)},
      {"wave mode 99", Make<CEffect12134>({50, 20, 45, 99, 0}), RUN(FxWaveRun, 3, 0, 20, 50, 45)},
      {"drip 70 -30", Make<CEffect12119>({70, -30}), RUN(FxDripRun, 70, -30, NewSeed())},
      {"drip 100 45", Make<CEffect12119>({100, 45}), RUN(FxDripRun, 100, 45, NewSeed())},
      {"ripple kind 1", Make<CEffect12145>({12, -30, 50, 1}), RUN(FxRippleRun, 12, -30, 50, 1)},
      {"ripple kind 2", Make<CEffect12145>({20, 40, 30, 2}), RUN(FxRippleRun, 20, 40, 30, 2)},
      {"tiles on the paint colour", Make<CEffect12133>({7, 5, 80, 2, 0}),
       RUN(FxScatterRun, 7, 5, 80, 3, kPaint, NewSeed())},
      {"tiles background 99", Make<CEffect12133>({10, 12, 50, 99, 0}),
       RUN(FxScatterRun, 10, 12, 50, 5, kPaint, NewSeed())},
      {"spherize 100", Make<CEffect12143>({100}), RUN(FxSpherizeRun, 100)},
      {"spherize -70", Make<CEffect12143>({-70}), RUN(FxSpherizeRun, -70)},
      {"vignette", Make<CEffect12127>({80, 40, 0, 2}), RUN(FxVignetteRun, 1, 3, 80, 40, kPaint)},
      {"vignette 99", Make<CEffect12127>({120, 10, 99, 99}),
       RUN(FxVignetteRun, 3, 4, 120, 10, kPaint)},
      {"offset wraps", Make<CEffect12131>({-17, 9, 0, 1}), RUN(FxOffsetRun, -17, 9, 0, 1, nullptr)},
      {"offset holds", Make<CEffect12131>({40, -25, 1, 1}),
       RUN(FxOffsetRun, 40, -25, 0, 2, nullptr)},
  };
}
#undef RUN

// The mask rects used below must lie inside this size. The seed is an arbitrary fixed number that
// makes the random kernels repeatable.
constexpr int32_t kWidth = 240, kHeight = 200;
constexpr uint64_t kSeed = 20261229;

class DistortPixels : public Distort {
 protected:
  // The class run on a new document of the type (through a document mask over two rects when
  // `masked`): the bytes of the base that differ from the kernel's run over the composite
  // inside the mask, and from the base before outside it.
  int64_t Differences(const PixelCase& c, int32_t type, bool masked, int runFlags) {
    CImageDocument* doc =
        NewImageDocument(type, kWidth, kHeight, 17);
    // The rects overlap, and their common bounds, 20 to 220 across and 30 to 190 down, also
    // contain corners that belong to neither. Those corners show whether pixels outside the mask
    // stay as they were.
    const RectL first = {20, 150, 130, 30}, second = {100, 190, 220, 110};
    RectL area = {0, kHeight - 1, kWidth - 1, 0};
    if (masked) {
      SetDocumentMaskOver(doc, {first, second});
      // Under a mask the effect works on the mask's bounds, so the kernel is given the same area.
      // It matters for the twirl or the vignette, whose result depends on where the area lies.
      area = doc->record->maskBounds;
    }
    // Copied before the command runs, because it is both the kernel's source and the reference for
    // pixels outside the mask.
    ImagePtr before = CopyOfBase(doc);
    const int32_t w = RectWidth(area), h = RectHeight(area);
    ImagePtr expected(CreateImageLike(before.get(), w, h));
    // The expected image is just as large as the area, so the kernel writes from its origin while
    // it reads the source at the area's place.
    const RectL out = {0, h - 1, w - 1, 0};
    FxRandomSeed(kSeed);
    EXPECT_EQ(c.kernel(expected.get(), &out, before.get(), &area, &area), FX_DONE) << c.name;
    // Seeded a second time with the same number, right before c.make builds the command. The
    // kernel call above has used up the generator's first number, and without this the command
    // would draw another seed and scatter differently.
    FxRandomSeed(kSeed);
    RunAndWait(c.make(doc), runFlags);
    const std::vector<uint8_t> now = cmd_test::AreaBytes(doc->record->objects->bitmap, area);
    const std::vector<uint8_t> want = cmd_test::AreaBytes(expected.get(), out);
    const std::vector<uint8_t> was = cmd_test::AreaBytes(before.get(), area);
    // With an empty rect list the whole area is held to the kernel's result; with the two rects,
    // pixels outside both are held to the earlier bytes.
    const int64_t wrong =
        WrongBytes(now, want, was, area, ImgBytesPerPixel(type),
                   masked ? std::vector<RectL>{first, second} : std::vector<RectL>{});
    // Closed here because the callers run through every case, and the type test makes ten
    // documents per case.
    Close(doc);
    return wrong;
  }
};

TEST_F(DistortPixels, EveryClassEqualsItsKernelOnEveryAcceptedType) {
  for (const PixelCase& c : PixelCases()) {
    for (const int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_MASK8}) {
      for (const int threads : {1, 8}) {
        // Set before Differences, so the command and the kernel it is compared with both run on
        // this many workers.
        ImgWorkersSetCount(threads);
        EXPECT_EQ(Differences(c, type, false, RUN_COMMIT), 0)
            << c.name << " type " << type << " threads " << threads;
      }
    }
  }
}

TEST_F(DistortPixels, AsABackgroundJobAndThroughADocumentMask) {
  ImgWorkersSetCount(8);
  for (const PixelCase& c : PixelCases()) {
    // Equal pixels alone would not show that the work left the calling thread. The count of
    // finished jobs has to rise by exactly one, and it is read again before the masked run.
    const int jobs = JobsFinished();
    EXPECT_EQ(Differences(c, IMG_RGB24, false, RUN_COMMIT | RUN_BACKGROUND), 0) << c.name;
    EXPECT_EQ(JobsFinished(), jobs + 1) << c.name;
    EXPECT_EQ(Differences(c, IMG_RGB24, true, RUN_COMMIT), 0) << c.name;
  }
}

TEST_F(DistortPixels, PaletteImagesAreRefusedWhereTheClassTakesNone) {
  CImageDocument* paletted = NewImageDocument(IMG_PAL8_STD, 40, 30);
  CImageDocument* rgb = NewImageDocument(IMG_RGB24, 40, 30);
  EXPECT_TRUE(CEffect12103::CanApply(paletted));
  EXPECT_TRUE(CEffect12131::CanApply(paletted));
  // CanApply is static, so it can be asked through a plain function pointer without building a
  // command. The RGB check shows that the refusal is due to the palette type.
  for (auto* can : {CEffect12119::CanApply, CEffect12133::CanApply, CEffect12127::CanApply}) {
    EXPECT_FALSE(can(paletted));
    EXPECT_TRUE(can(rgb));
  }
}

TEST_F(DistortPixels, UndoAndRedoByteForByte) {
  for (const PixelCase& c : PixelCases()) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 160, 120, 4);
    // A mask of level 200 instead of 255 makes the command blend its result with the old pixels,
    // so undo has to bring back partly changed ones.
    SetDocumentMask(doc, {20, 100, 140, 10}, 200);
    // This pointer is used for every hash, so the test also relies on the run, undo and redo
    // keeping the same image header.
    ImageHeader* base = doc->record->objects->bitmap;
    const uint64_t before = cmd_test::ImageHash(base);
    ASSERT_EQ(c.make(doc)->Run(RUN_COMMIT), 1) << c.name;
    const uint64_t after = cmd_test::ImageHash(base);
    // A command that changed nothing would pass the undo check below for the wrong reason.
    EXPECT_NE(after, before) << c.name;
    ASSERT_EQ(doc->Undo(), 1) << c.name;
    EXPECT_EQ(cmd_test::ImageHash(base), before) << c.name;
    ASSERT_EQ(doc->Redo(), 1) << c.name;
    EXPECT_EQ(cmd_test::ImageHash(base), after) << c.name;
    EXPECT_EQ(Kinds(), "") << c.name;
    Close(doc);
  }
}

// A target of the whole of `source` into `destination`.
EffectTarget WholeTarget(ImageHeader* source, ImageHeader* destination) {
  // Starts zeroed, so the fields not set here, such as objectMaskBits, are empty unless a test
  // fills them. Every rect is the whole of the source, so the destination must be at least that
  // large.
  EffectTarget t = {};
  t.source = source;
  RectOfImage(&t.sourceRect, source);
  t.bounds = t.sourceImage = t.sourceRect;
  t.destination = destination;
  t.destinationRect = t.sourceRect;
  return t;
}

TEST_F(DistortPixels, RippleAndSpherizeClearTheDestinationsMask) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
  ImagePtr source = CopyOfBase(doc);
  for (CDistortEffect* e : {static_cast<CDistortEffect*>(new CEffect12145(doc)),
                            static_cast<CDistortEffect*>(new CEffect12143(doc))}) {
    e->ResetDefaults();
    ImagePtr dst = CopyOfBase(doc);
    ImageHeader* mask = ImgCreate(IMG_MASK8, 60, 40, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    // Filled with 255 so that zeros found afterwards must have been written by the effect.
    ImgFill(mask, 255);
    const RectL at = {0, 39, 59, 0};
    ImgSetMask(nullptr, nullptr, dst.get(), mask, &at);
    EffectTarget t = WholeTarget(source.get(), dst.get());
    EXPECT_EQ(e->ApplyToTarget(nullptr, &t), EFFECT_DONE);
    const std::vector<uint8_t> levels = cmd_test::AreaBytes(mask, at);
    EXPECT_TRUE(std::all_of(levels.begin(), levels.end(), [](uint8_t v) { return v == 0; }));
    // Detached before the mask is freed, because dst lives on to the end of the loop body and
    // would otherwise still refer to it.
    ImgSetMask(nullptr, nullptr, dst.get(), nullptr, nullptr);
    ImgFree(mask);
    delete e;
  }
}

TEST_F(DistortPixels, OffsetScalesToThePreviewAndFillsWithThePaintColour) {
  // A preview half as wide halves the offset; beyond the width it is held to it.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 200, 100);
  ImagePtr source(ImgCreate(IMG_RGB24, 100, 50, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  cmd_test::FillRandom(source.get(), 3);
  // The work rect is 200 wide and the preview 100, so 40 becomes 20 and -60 becomes -30. An offset
  // of 500 ends at 100, the full width of the preview.
  for (const auto& [offset, scaled] :
       {std::pair{40, 20}, std::pair{-60, -30}, std::pair{500, 100}}) {
    auto e = With<CEffect12131>(doc, {offset, 0, 0, 1});
    e->workRect = {0, 99, 199, 0};
    // Both images start as copies of the source, so pixels that a run leaves untouched compare
    // equal as well.
    ImagePtr got = CopyOfImage(source.get()), want = CopyOfImage(source.get());
    EffectTarget t = WholeTarget(source.get(), got.get());
    ASSERT_EQ(e->ApplyToTarget(nullptr, &t), EFFECT_DONE);
    ASSERT_EQ(FxOffsetRun(want.get(), &t.destinationRect, source.get(), &t.sourceRect, &t.bounds,
                          nullptr, scaled, 0, 0, 1, nullptr),
              FX_DONE);
    EXPECT_EQ(cmd_test::ImageHash(got.get()), cmd_test::ImageHash(want.get())) << offset;
  }
  // Edge mode 2 (and a stored 99 held to it): the paint colour as a pixel of each type, the
  // nearest index of a palette.
  PaintColour() = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  int32_t edge = 2;
  for (const int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_PALETTED}) {
    // Alternates the stored edge mode between 99 and 2 from type to type, so both spellings are
    // tried without doubling the loop.
    edge = edge == 2 ? 99 : 2;
    CImageDocument* typed = NewImageDocument(type == IMG_PALETTED ? IMG_PAL8_STD : type, 40, 30);
    ImageHeader* base = typed->record->objects->bitmap;
    // Made like the document's base, which gives the paletted case an image of the same kind to
    // search for the nearest colour.
    ImagePtr src(CreateImageLike(base, 40, 30)), dst(CreateImageLike(base, 40, 30));
    cmd_test::FillRandom(src.get(), 8);
    auto e = With<CEffect12131>(typed, {10, 0, edge, 1});
    e->workRect = {0, 29, 39, 0};
    EffectTarget t = WholeTarget(src.get(), dst.get());
    ASSERT_EQ(e->ApplyToTarget(nullptr, &t), EFFECT_DONE) << type;
    ColorRec colour;
    ClrToPixelColor(&colour, dst.get(), &PaintColour());
    uint8_t want[4] = {};
    const int32_t bytes = FxColorToPixelByType(colour, want, type);
    // An offset of 10 to the right uncovers columns 0 to 9, so the pixel at column 3, row 20 must
    // hold the fill. The number of bytes compared is the one the conversion returned for this
    // type.
    EXPECT_EQ(cmd_test::AreaBytes(dst.get(), {3, 20, 3, 20}),
              std::vector<uint8_t>(want, want + bytes))
        << type;
    Close(typed);
  }
  // Another type answers 4 before the kernel runs.
  ImagePtr bits(ImgCreate(IMG_BITS1, 40, 30, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  // Edge mode 2 again, because this is the mode that has to turn the paint colour into a pixel of
  // the image's type. The refusal is silent: no message is expected.
  auto e = With<CEffect12131>(doc, {10, 0, 2, 1});
  e->workRect = {0, 29, 39, 0};
  EffectTarget t = WholeTarget(bits.get(), bits.get());
  EXPECT_EQ(e->ApplyToTarget(nullptr, &t), EFFECT_FAILED);
  EXPECT_EQ(Kinds(), "");
}

TEST_F(DistortPixels, VignetteOfAnObjectPreviewCentresOnTheObjectsMask) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 80);
  ObjectNode* object = AddRandomObject(doc->record, {30, 70, 110, 20}, 9, false);
  // 81 by 51 is the size of the object's rect, 30 to 110 across and 20 to 70 down, ends included.
  object->nodeMask = ImgCreate(IMG_MASK8, 81, 51, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const RectL shape = {10, 40, 50, 5};
  SetLevels(object->nodeMask, shape, 255);
  ImagePtr source = CopyOfBase(doc);
  auto e = With<CEffect12127>(doc, {100, 20, 1, 0});
  // Without an object mask in the target the vignette covers the whole source. With one, it is
  // laid over the bounds of the mask's filled part, here shape.
  for (const bool objectPreview : {false, true}) {
    ImagePtr got = CopyOfBase(doc), want = CopyOfBase(doc);
    EffectTarget t = WholeTarget(source.get(), got.get());
    if (objectPreview) t.objectMaskBits = object->nodeMask;
    ASSERT_EQ(e->ApplyToTarget(nullptr, &t), EFFECT_DONE);
    const RectL area = objectPreview ? shape : t.sourceImage;
    ASSERT_EQ(FxVignetteRun(want.get(), &t.destinationRect, source.get(), &t.sourceRect, &area,
                            nullptr, 2, 1, 100, 20, kPaint),
              FX_DONE);
    EXPECT_EQ(cmd_test::ImageHash(got.get()), cmd_test::ImageHash(want.get())) << objectPreview;
  }
}

// The engine's progress callback stops the run: the area comes back without a message.
TEST_F(DistortPixels, ACancelEndsTheRunAndTheAreaComesBack) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 260, 6);
  ImageHeader* base = doc->record->objects->bitmap;
  const uint64_t before = cmd_test::ImageHash(base);
  auto source = CopyOfBase(doc);
  auto dst = CopyOfBase(doc);
  auto e = With<CEffect12103>(doc, {300});
  DrawContext* ctx = CtxCreate();
  // Returning 0 asks the engine to stop, so the first progress call already ends the run.
  ctx->progress = [](uint32_t, uint32_t, void*) { return 0; };
  EffectTarget t = WholeTarget(source.get(), dst.get());
  // A stop has its own answer, separate from EFFECT_FAILED, and raises no message. Source and
  // destination are copies, so the document's base is not the target of this call.
  EXPECT_EQ(e->ApplyToTarget(ctx, &t), EFFECT_CANCELLED);
  CtxFree(ctx);
  EXPECT_EQ(Kinds(), "");
  EXPECT_EQ(cmd_test::ImageHash(base), before);
}

// Memory the kernel cannot have is reported once as such and fails the step.
TEST_F(DistortPixels, MemoryTheKernelCannotHaveIsReported) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  // The images, the command and the target are made before the memory is taken away, so that the
  // shortage meets the effect's run and not the test's preparation.
  ImagePtr source(ImgCreate(IMG_RGB24, 600, 400, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ImagePtr dst(ImgCreate(IMG_RGB24, 600, 400, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  auto e = With<CEffect12133>(doc, {10, 10, 50, 3, 0});
  EffectTarget t = WholeTarget(source.get(), dst.get());
  int result;
  {
    // The ceiling lives in its own block and ends before the checks, which need memory themselves.
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 256, 64, 16});
    result = e->ApplyToTarget(nullptr, &t);
  }
  EXPECT_EQ(result, EFFECT_FAILED);
  // One report, and of the kind that Reported(1000) then confirms.
  EXPECT_EQ(Kinds(), "r");
  EXPECT_TRUE(Reported(1000));
}

}  // namespace
}  // namespace fx_test
