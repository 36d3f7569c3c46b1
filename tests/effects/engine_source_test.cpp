// The source effects over one engine descriptor or pass: their settings held on load, their
// defaults, what BeginApply hands the factories (the noise's kind, the tint's colour by the
// image type, the band filter's preview), their recorded calls, the spherical distortion's and
// the directional blur's results; after Do the document holds the engine's run over the
// composite with the work rect as the bounds, on every accepted type and through a document
// mask; Undo and Redo byte for byte; a replayed call makes the same pixels.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "color/convert.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "effects/effect_settings.h"
#include "effects/engine/band_filter.h"
#include "effects/engine/block_effects.h"
#include "effects/engine/field_lines.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/halftone.h"
#include "effects/engine/noise.h"
#include "effects/engine/oil_paint.h"
#include "effects/engine/radial_blur.h"
#include "effects/engine/sphere.h"
#include "effects/engine/tap_blur.h"
#include "effects/engine/window_filter.h"
#include "effects/engine_source_effects.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/workers.h"
#include "tests/effects/effect_fixture.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace fx_test {
namespace {

// Seeds the engine's random generator just before a command is made and again just before the
// expected run, so both sides draw the same numbers.
constexpr uint64_t kSeed = 20261230;

class EngineSource : public EffectTest {
 protected:
  // The pixel test below raises the worker count to 4. That setting lives outside the fixture
  // object, so without this line it would carry over into later tests.
  void TearDown() override {
    ImgWorkersSetCount(0);
    EffectTest::TearDown();
  }
};

// Compares the id and the thirteen values param[0] to param[12]. A null on either side counts as
// different, so a factory that refuses its arguments can't pass as a match.
bool SameParams(const EffectDesc* a, const EffectDesc* b) {
  return a && b && a->id == b->id && std::equal(a->param, a->param + 13, b->param);
}

// The command's descriptor has the parameters of the one made here.
template <class Effect>
bool Hands(Effect& command, EffectDesc* want) {
  // The descriptor is compared between BeginApply and EndApply, while the apply step is still
  // open. EndApply runs even if BeginApply failed. This function frees `want`, so the caller
  // passes a freshly made descriptor and must not use it afterwards.
  const bool began = command.BeginApply() == EFFECT_DONE;
  const bool same = began && SameParams(command.sourceDesc, want);
  command.EndApply();
  FxFree(want);
  return same;
}

// 12107 keeps no defaults of its own: its dialog resets itself.
template <class T>
concept Resettable = requires(T t) { t.ResetDefaults(); };
// Checked when compiling: the build stops if either class gains a ResetDefaults that can be called
// without arguments. For the same reason the defaults test further down leaves both classes out.
static_assert(!Resettable<CEffect12107> && !Resettable<CEffect12109>);

TEST_F(EngineSource, SettingsLoadHeldAndTheFactoriesTakeTheirValues) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  // Several values lie outside what the classes accept, so loading them shows the limits and not
  // merely that a value was read. They are all stored before the first command loads.
  for (const auto& [key, value] : std::vector<std::pair<UINT, int>>{
           {98, 25}, {99, 10}, {2638, 7}, {105, 2}, {104, 70}, {103, 20}, {106, -4},
           {2536, 5}, {2535, 12}, {2569, 3}, {114, -300}, {115, 5}, {2596, 9}, {2597, 101},
           {2531, 0}, {2572, 900}, {2533, 4}, {2655, 400}, {58, 9}}) {
    EffectSaveInt(key, value);
  }
  CEffect12138 band(doc);
  band.LoadSettings();
  // The 25 saved under 98 wins over the 10 saved under 99. It can't be a leftover default either,
  // since outer starts at 50.
  EXPECT_EQ(band.outer, 25);
  CEffect12169 blur(doc);
  blur.LoadSettings();
  EXPECT_EQ(blur.edgeMode, 0);
  CEffect12167 oil(doc);
  oil.LoadSettings();
  EXPECT_EQ((std::vector<int>{oil.size, oil.flag}), (std::vector<int>{9, 1}));
  CEffect12129 tint(doc);
  tint.LoadSettings();
  EXPECT_EQ(tint.ownColour, 1);
  CEffect12141 sphere(doc);
  sphere.LoadSettings();
  // The saved -300 stops at -100, so the sign is kept and only the size is cut.
  EXPECT_EQ((std::vector<int>{sphere.amount, sphere.mode}), (std::vector<int>{-100, 2}));
  CEffect12179 radial(doc);
  radial.LoadSettings();
  EXPECT_EQ((std::vector<int>{radial.mode, radial.amount}), (std::vector<int>{1, 100}));
  CWindowEffect12165 relief(doc);
  relief.LoadSettings();
  // Limits at both ends: the saved 0 is raised to a radius of 1, and the saved 900 is cut to an
  // amount of 500.
  EXPECT_EQ((std::vector<int>{relief.radius, relief.amount, relief.colourMode}),
            (std::vector<int>{1, 500, 3}));
  CEffect12107 lines(doc);
  lines.LoadSettings();
  EXPECT_EQ(lines.mode, 3);

  // The noise's kind 2 is the engine's 3, with the amplitude before the density.
  CNoiseEffect noise(doc);
  noise.LoadSettings();
  // valueA is the density and valueB the amplitude, so 20 and 70 change places in the factory call
  // that follows. Unequal values matter here: with the defaults, 50 and 50, a swap would go
  // unnoticed.
  EXPECT_EQ((std::vector<int>{noise.valueA, noise.valueB, noise.kind, noise.flag}),
            (std::vector<int>{20, 70, 2, 1}));
  EXPECT_TRUE(Hands(noise, FxCreateNoise(IMG_RGB24, 3, 70, 20, 1)));

  // The halftone's fourth angle is kept, but neither recorded nor used.
  CEffect12109 halftone(doc);
  halftone.LoadSettings();
  EXPECT_EQ(halftone.angle4, 359);
  halftone.angle4 = 12;
  halftone.SaveSettings();
  // Read back with the full integer range as limits, so that no clamping hides what was stored.
  // The -1 would show up if SaveSettings had written nothing.
  EXPECT_EQ(EffectLoadParam({2655, -1, INT32_MIN, INT32_MAX}), 12);
  // angle4 is 12 at this point, yet the descriptor must equal one made from the radius and three
  // angles alone.
  EXPECT_TRUE(Hands(halftone, FxCreateHalftone(IMG_RGB24, 5, 0, 30, 60)));
  // Commands that are committed are made with new and never deleted by these tests, and their
  // pointers are still read after Run. Commands that only load settings or go through a bare apply
  // step live on the stack.
  auto* recorded = new CEffect12109(doc);
  recorded->angle4 = 80;
  ASSERT_EQ(recorded->Run(RUN_COMMIT), 1);
  // Four values and no 80: the fourth angle leaves no trace in the recorded call.
  EXPECT_EQ(NewestArguments(doc), (std::vector<int>{5, 0, 30, 60}));

  // The oil paint's resolution is the base image's.
  oil.flag = 1;
  oil.size = 3;
  EXPECT_TRUE(Hands(oil, FxCreateOilPaint(IMG_RGB24, 3, 1,
                                          doc->record->objects->bitmap->resolutionX)));
  Close(doc);
}

TEST_F(EngineSource, TheTintTakesItsColourInTheModelOfTheImageType) {
  // The command's own colour is RGB and the paint colour CMYK, with clearly different values, so
  // using the wrong one of the two gives a different descriptor.
  const ColorRec own = ClrPlain(CLR_RGB, 10, 120, 240, 0);
  PaintColour() = ClrPlain(CLR_CMYK, 0, 200, 100, 30);
  struct Case {
    int32_t type;
    int model;
  };
  // Masks share the grey model with grey images, and Lab images take the offset form of Lab.
  // TintModel below repeats this table for the pixel tests.
  for (const Case& c : {Case{IMG_RGB24, CLR_RGB}, Case{IMG_CMYK32, CLR_CMYK},
                        Case{IMG_GRAY8, CLR_GRAY}, Case{IMG_MASK8, CLR_GRAY},
                        Case{IMG_LAB24, CLR_LAB_OFFSET}}) {
    CImageDocument* doc = NewImageDocument(c.type, 30, 20);
    for (const int32_t ownColour : {0, 1}) {
      CEffect12129 tint(doc);
      tint.ownColour = ownColour;
      tint.colour = own;
      ColorRec want = {};
      // With ownColour 0 the paint colour is converted, with 1 the command's own. The 40 and 90 in
      // the next call are the class's default tint and soften, which this test leaves untouched.
      ClrConvert(&want, c.model, ownColour ? &own : &PaintColour());
      EXPECT_TRUE(Hands(tint, FxMakeSoftenTint(c.type, 40, 90, want))) << c.type;
    }
    Close(doc);
  }
  // Not on palette images.
  CImageDocument* paletted = NewImageDocument(IMG_PAL8_STD, 30, 20);
  // The spherical distortion accepts the same document, so the refusal belongs to the tint and not
  // to palette images in general.
  EXPECT_FALSE(CEffect12129::CanApply(paletted));
  EXPECT_TRUE(CEffect12141::CanApply(paletted));
  Close(paletted);
}

TEST_F(EngineSource, RecordedFormsInTheirOrderAndTheTintsColourByModel) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 3);
  struct Case {
    const char* what;
    ColorRec colour;
    std::vector<int> recorded;  // the model and four values
  };
  // Grey and CMYK are recorded as they stand, but HSB is turned into RGB first: hue 0 at full
  // saturation and brightness becomes 255, 0, 0.
  const Case cases[] = {
      {"grey", ClrPlain(CLR_GRAY, 90, 0, 0, 0), {CLR_GRAY, 90, 0, 0, 0}},
      {"HSB", ClrPlain(CLR_HSB, 0, 0, 255, 255), {CLR_RGB, 255, 0, 0, 0}},
      {"CMYK", ClrPlain(CLR_CMYK, 1, 2, 3, 4), {CLR_CMYK, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    auto* tint = new CEffect12129(doc);
    tint->tint = 20;
    tint->soften = 30;
    tint->ownColour = 1;
    tint->colour = c.colour;
    ASSERT_EQ(tint->Run(RUN_COMMIT), 1) << c.what;
    // Seven numbers in all: tint, soften and ownColour, followed by the colour's model and its
    // four values.
    std::vector<int> want = {20, 30, 1};
    want.insert(want.end(), c.recorded.begin(), c.recorded.end());
    EXPECT_EQ(NewestArguments(doc), want) << c.what;
  }
  // Uses EXPECT and not ASSERT because the lambda returns a value, and a fatal assertion can only
  // be used where the return type is void.
  const auto recorded = [&](CEffectCommand* command) {
    EXPECT_EQ(command->Run(RUN_COMMIT), 1);
    return NewestArguments(doc);
  };
  auto* noise = new CNoiseEffect(doc);
  noise->valueA = 11;
  noise->valueB = 22;
  noise->kind = 1;
  noise->flag = 1;
  noise->seed = 5;
  // The recorded order isn't the order of the fields: valueB comes before valueA. The seed goes
  // last and has to be recorded, or a replay could not repeat the same noise.
  EXPECT_EQ(recorded(noise), (std::vector<int>{22, 11, 1, 1, 5}));
  auto* sphere = new CEffect12141(doc);
  sphere->amount = -40;
  sphere->mode = 1;
  // The mode is recorded before the amount, the reverse of how the other tests list them.
  EXPECT_EQ(recorded(sphere), (std::vector<int>{1, -40}));
  auto* radial = new CEffect12179(doc);
  radial->mode = 1;
  radial->amount = 30;
  radial->centreX = 7;
  radial->centreY = 9;
  EXPECT_EQ(recorded(radial), (std::vector<int>{1, 30, 7, 9}));
  auto* relief = new CWindowEffect12165(doc);
  relief->radius = 3;
  relief->angle = 45;
  relief->amount = 150;
  relief->colourMode = 2;
  // The amount, 150, is recorded ahead of the angle, 45. Each value in these cases is chosen so
  // that two exchanged arguments would show.
  EXPECT_EQ(recorded(relief), (std::vector<int>{3, 150, 45, 2}));
  auto* blur = new CEffect12169(doc);
  blur->length = 8;
  blur->angle = 30;
  blur->edgeMode = 2;
  EXPECT_EQ(recorded(blur), (std::vector<int>{8, 30, 2}));
  auto* band = new CEffect12138(doc);
  band->inner = 4;
  band->outer = 9;
  band->gainA = 1;
  band->gainB = 2;
  band->gainC = 3;
  EXPECT_EQ(recorded(band), (std::vector<int>{4, 9, 1, 2, 3}));
  auto* oil = new CEffect12167(doc);
  oil->size = 4;
  oil->flag = 0;
  EXPECT_EQ(recorded(oil), (std::vector<int>{4, 0}));
  auto* lines = new CEffect12107(doc);
  lines->mode = 2;
  EXPECT_EQ(recorded(lines), (std::vector<int>{2}));
  Close(doc);
}

TEST_F(EngineSource, ResetDefaultsSetTheTablesValuesAndAnswerWhetherTheyChanged) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 61, 41);
  // Gives both sides of a comparison the same vector type, so that fields and expected values can
  // be written as plain lists.
  const auto values = [](std::initializer_list<int32_t> v) { return std::vector<int>(v); };
  CEffect12138 band(doc);
  // The pattern for each class here: a fresh command already has its defaults, so the first reset
  // answers false. After one field is changed the reset answers true, and the fields are then
  // checked.
  EXPECT_FALSE(band.ResetDefaults());
  band.gainC = 0;
  EXPECT_TRUE(band.ResetDefaults());
  EXPECT_EQ(values({band.inner, band.outer, band.gainA, band.gainB, band.gainC}),
            values({25, 50, 100, 100, 100}));
  CNoiseEffect noise(doc);
  EXPECT_FALSE(noise.ResetDefaults());
  noise.kind = 2;
  EXPECT_TRUE(noise.ResetDefaults());
  EXPECT_EQ(values({noise.valueA, noise.valueB, noise.kind, noise.flag}), values({50, 50, 0, 0}));
  CEffect12141 sphere(doc);
  EXPECT_FALSE(sphere.ResetDefaults());
  sphere.mode = 1;
  EXPECT_TRUE(sphere.ResetDefaults());
  EXPECT_EQ(values({sphere.amount, sphere.mode}), values({25, 0}));
  // The tint's colour is compared in RGB: a grey black is black.
  CEffect12129 tint(doc);
  tint.colour = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  EXPECT_FALSE(tint.ResetDefaults());
  tint.colour = ClrPlain(CLR_RGB, 0, 0, 1, 0);
  EXPECT_TRUE(tint.ResetDefaults());
  // A difference of 1 in a single component was enough to count as a change. The model and kind
  // are checked too, since the reset must leave a plain RGB black and not just some colour that
  // looks black.
  EXPECT_EQ(values({tint.tint, tint.soften, tint.ownColour, tint.colour.model,
                    tint.colour.kind, tint.colour.comp[2]}),
            values({40, 90, 0, CLR_RGB, CLR_KIND_PLAIN, 0}));
  CEffect12167 oil(doc);
  EXPECT_FALSE(oil.ResetDefaults());
  oil.flag = 0;
  EXPECT_TRUE(oil.ResetDefaults());
  EXPECT_EQ(values({oil.size, oil.flag}), values({3, 1}));
  // The directional blur compares its length and angle only.
  CEffect12169 blur(doc);
  // The edge mode is still put back to 0 although the answer is false, so false doesn't mean that
  // nothing was written.
  blur.edgeMode = 2;
  EXPECT_FALSE(blur.ResetDefaults());
  EXPECT_EQ(blur.edgeMode, 0);
  blur.angle = 10;
  EXPECT_TRUE(blur.ResetDefaults());
  EXPECT_EQ(values({blur.length, blur.angle}), values({5, 0}));
  // The spin blur's centre goes to the middle of the work rect.
  CEffect12179 radial(doc);
  // The rect is given as left, bottom, right, top. The centre is x = (3 + 40) / 2 = 21, rounded
  // down from 21.5, and y = (30 + 10) / 2 = 20. Mode and amount were not touched, so the moved
  // centre alone makes the answer true.
  radial.workRect = {3, 30, 40, 10};
  EXPECT_TRUE(radial.ResetDefaults());
  EXPECT_EQ(values({radial.mode, radial.amount, radial.centreX, radial.centreY}),
            values({0, 5, 21, 20}));
  // With the same work rect the centre is already in the middle, so a second reset finds nothing
  // to change.
  EXPECT_FALSE(radial.ResetDefaults());
  CWindowEffect12165 relief(doc);
  EXPECT_FALSE(relief.ResetDefaults());
  relief.colourMode = 3;
  EXPECT_TRUE(relief.ResetDefaults());
  EXPECT_EQ(values({relief.radius, relief.angle, relief.amount, relief.colourMode}),
            values({2, 0, 100, 0}));
  Close(doc);
}

// A target of the whole image of the document into a copy of it.
struct WholeTarget {
  // Members are initialised in the order they are declared, and target uses both out and all, so
  // it must stay last. The rect includes its edges: a 50 by 40 image gives {0, 39, 49, 0}. The
  // base image is only borrowed, while the copy belongs to this struct and must outlive any use of
  // target.
  explicit WholeTarget(ImageHeader* base)
      : out(CopyOfImage(base)),
        all{0, base->height - 1, base->width - 1, 0},
        target{base, all, all, all, out.get(), all, {}, 0, {}, 0} {}
  ImagePtr out;
  RectL all;
  EffectTarget target;
};

TEST_F(EngineSource, TheBandFiltersPreviewLeavesTheSpectrumAndTheAppliedCommandNone) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 200, 4);
  CEffect12138 band(doc);
  // Set by hand, because a command doesn't ask for the spectrum by itself, as the applied one
  // below shows.
  band.previewFlag = 1;
  WholeTarget t(doc->record->objects->bitmap);
  ASSERT_EQ(band.BeginApply(), EFFECT_DONE);
  EXPECT_EQ(band.ApplyToTarget(nullptr, &t.target), EFFECT_DONE);
  band.EndApply();
  ASSERT_NE(band.previewImage, nullptr);
  // The picture is larger than the 300 by 200 image: each side is the next power of two, 300 going
  // to 512 and 200 to 256. It is read after EndApply, so it has to stay with the command beyond
  // the apply step.
  EXPECT_EQ((std::vector<int>{band.previewImage->type, band.previewImage->width,
                              band.previewImage->height}),
            (std::vector<int>{IMG_GRAY8, 512, 256}));
  auto* applied = new CEffect12138(doc);
  ASSERT_EQ(applied->Run(RUN_COMMIT), 1);
  EXPECT_EQ(applied->previewFlag, 0);
  EXPECT_EQ(applied->previewImage, nullptr);
  Close(doc);
}

TEST_F(EngineSource, TheSphereAndTheBlurAnswerTheEnginesResultAsAStepsResult) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 50, 40, 5);
  WholeTarget t(doc->record->objects->bitmap);
  CEffect12141 sphere(doc);
  // No BeginApply is needed here: the spherical distortion is a direct pass without a descriptor.
  // The blur further down does need one.
  EXPECT_EQ(sphere.ApplyToTarget(nullptr, &t.target), EFFECT_DONE);
  DrawContext* ctx = CtxCreate();
  ASSERT_NE(ctx, nullptr);
  // A progress callback that returns 0 asks the engine to stop, and that must come back as
  // cancelled and not as failed.
  ctx->progress = [](uint32_t, uint32_t, void*) { return 0; };
  EXPECT_EQ(sphere.ApplyToTarget(ctx, &t.target), EFFECT_CANCELLED);
  CtxFree(ctx);
  sphere.mode = 9;  // no form of the engine's: -9987
  EXPECT_EQ(sphere.ApplyToTarget(nullptr, &t.target), EFFECT_FAILED);
  EXPECT_FALSE(Messages().empty());
  // Emptied so that the report checked at the end can only come from the blur's failure.
  Messages().clear();
  // Memory the engine cannot have fails the step.
  ImagePtr source(ImgCreate(IMG_RGB24, 600, 400, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  WholeTarget large(source.get());
  CEffect12169 blur(doc);
  blur.length = 40;
  // The image, its copy and the descriptor are all made before memory is cut, so the shortage
  // falls on the engine's run alone.
  ASSERT_EQ(blur.BeginApply(), EFFECT_DONE);
  // Declared outside the block so that the ceiling is gone before the checks, which may need
  // memory themselves.
  int result;
  {
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 256, 64, 16});
    result = blur.ApplyToTarget(nullptr, &large.target);
  }
  EXPECT_EQ(result, EFFECT_FAILED);
  EXPECT_TRUE(Reported(1000));
  // The apply step is closed after a failed run just as after a good one.
  blur.EndApply();
  Close(doc);
}

using Params = std::vector<int32_t>;
// A class at two parameter sets: the command, and its engine over one block.
struct ClassCase {
  const char* name;
  // Makes a command with its fields set from the parameters. What each position means is set by
  // this function, and the factory of the same case must read the positions the same way.
  std::function<CEffectCommand*(CImageDocument*, const Params&)> make;
  // The descriptor for the source; null for the spherical distortion's pass.
  std::function<EffectDesc*(ImageHeader* source, const Params&)> factory;
  // Both sets run unmasked on every listed type. Only the second is used through a mask and for
  // undo, redo and replay.
  Params sets[2];
  std::vector<int32_t> types;
  // Handed to ResultByBlocks when the expected picture is built. It is false only for the band
  // filter and the relief.
  bool tiled;
};

const ColorRec kPaper = ClrPlain(CLR_RGB, 200, 30, 90, 0);
const ColorRec kPaint = ClrPlain(CLR_RGB, 20, 130, 250, 0);
// Kept in HSB, which is none of the models in TintModel, so every image type needs a real
// conversion.
const ColorRec kOwn = ClrPlain(CLR_HSB, 40, 0, 200, 180);

int TintModel(int32_t type) {
  return type == IMG_RGB24 ? CLR_RGB : type == IMG_CMYK32 ? CLR_CMYK
                                     : type == IMG_LAB24  ? CLR_LAB_OFFSET
                                                          : CLR_GRAY;
}

std::vector<ClassCase> Classes() {
  using P = const Params&;
  const std::vector<int32_t> pixels = {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_MASK8};
  std::vector<int32_t> withPalette = pixels;
  // Only the spherical distortion uses this longer list; the other classes are not run on palette
  // images.
  withPalette.push_back(IMG_PAL8_STD);
  return {
      {"field lines",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12107(d);
         c->mode = p[0];
         return c;
       },
       [](ImageHeader* s, P p) { return FxCreateFieldLines(s->type, p[0]); }, {{0}, {3}},
       pixels, true},
      {"halftone",
       [](CImageDocument* d, P p) {
         // The fourth angle is left alone, since it has no effect on the engine's descriptor.
         auto* c = new CEffect12109(d);
         c->radius = p[0];
         c->angle1 = p[1];
         c->angle2 = p[2];
         c->angle3 = p[3];
         return c;
       },
       [](ImageHeader* s, P p) { return FxCreateHalftone(s->type, p[0], p[1], p[2], p[3]); },
       {{5, 0, 30, 60}, {8, 15, 45, 75}}, {IMG_RGB24}, true},
      {"band filter",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12138(d);
         c->inner = p[0];
         c->outer = p[1];
         c->gainA = p[2];
         c->gainB = p[3];
         c->gainC = p[4];
         return c;
       },
       [](ImageHeader* s, P p) {
         return FxCreateBandFilter(s->type, p[0], p[1], p[2], p[3], p[4], nullptr, 0);
       },
       {{25, 50, 100, 100, 0}, {4, 30, 20, 100, 60}}, pixels, false},
      {"noise",
       [](CImageDocument* d, P p) {
         auto* c = new CNoiseEffect(d);
         c->valueA = p[0];
         c->valueB = p[1];
         c->kind = p[2];
         c->flag = p[3];
         c->seed = p[4];
         return c;
       },
       [](ImageHeader* s, P p) {
         // Translates the command's form into the engine's: kinds 0 and 2 become 1 and 3, and the
         // amplitude p[1] goes before the density p[0].
         EffectDesc* desc = FxCreateNoise(s->type, p[2] + 1, p[1], p[0], p[3]);
         // The factory takes no seed, so it is added afterwards and must equal the one given to
         // the command. A null descriptor is passed on unchanged, and Expected reports it.
         if (desc) FxGiveSeed(desc, uint32_t(p[4]));
         return desc;
       },
       {{50, 50, 0, 0, 11}, {80, 30, 2, 1, 99}}, pixels, true},
      {"spherical distortion",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12141(d);
         c->amount = p[0];
         c->mode = p[1];
         return c;
       },
       nullptr, {{25, 0}, {-70, 2}}, withPalette, true},
      {"soften and tint",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12129(d);
         c->tint = p[0];
         c->soften = p[1];
         c->ownColour = p[2];
         c->colour = kOwn;
         return c;
       },
       [](ImageHeader* s, P p) {
         ColorRec colour = {};
         // Follows the command's choice: its own colour when p[2] is set, otherwise the paint
         // colour that SetUp puts in place.
         ClrConvert(&colour, TintModel(s->type), p[2] ? &kOwn : &kPaint);
         return FxMakeSoftenTint(s->type, p[0], p[1], colour);
       },
       {{40, 90, 0}, {70, 30, 1}}, pixels, true},
      {"oil paint",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12167(d);
         c->size = p[0];
         c->flag = p[1];
         return c;
       },
       [](ImageHeader* s, P p) { return FxCreateOilPaint(s->type, p[0], p[1], s->resolutionX); },
       {{3, 0}, {2, 1}}, {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_MASK8}, true},
      {"directional blur",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12169(d);
         c->length = p[0];
         c->angle = p[1];
         c->edgeMode = p[2];
         return c;
       },
       [](ImageHeader* s, P p) {
         // The engine takes the angle before the length, while the set holds the length first:
         // {12, 130, 1} means length 12 at angle 130.
         return FxMakeDirectionalBlur(s->type, p[1], p[0], p[2], &kPaper);
       },
       {{5, 0, 0}, {12, 130, 1}}, pixels, true},
      {"spin and zoom blur",
       [](CImageDocument* d, P p) {
         auto* c = new CEffect12179(d);
         c->mode = p[0];
         c->amount = p[1];
         c->centreX = p[2];
         c->centreY = p[3];
         return c;
       },
       [](ImageHeader* s, P p) { return FxMakeRadialBlur(s->type, p[0], p[1], p[2], p[3]); },
       {{0, 5, 150, 140}, {1, 40, 60, 200}}, pixels, true},
      {"relief",
       [](CImageDocument* d, P p) {
         auto* c = new CWindowEffect12165(d);
         c->radius = p[0];
         c->angle = p[1];
         c->amount = p[2];
         c->colourMode = p[3];
         return c;
       },
       [](ImageHeader* s, P p) {
         // Amount and angle change places here as well: {4, 135, 250, 3} reaches the engine as 4,
         // 250, 135, 3. The paper colour is passed for colour mode 3 only, and an empty colour for
         // the others.
         return FxMakeRelief(s->type, p[0], p[2], p[1], p[3], p[3] == 3 ? kPaper : ColorRec{});
       },
       {{2, 0, 100, 0}, {4, 135, 250, 3}}, pixels, false},
  };
}

constexpr int32_t kWidth = 300, kHeight = 280;

// What the Do makes of the composite over `area`, the area as the bounds.
ImagePtr Expected(const ClassCase& c, const Params& p, ImageHeader* source, const RectL& area) {
  // Stays null for the spherical distortion, which has no factory, and that null later selects its
  // pass. A factory that exists but returns null is reported as a failure by the next line.
  EffectDesc* desc = c.factory ? c.factory(source, p) : nullptr;
  EXPECT_TRUE(desc || !c.factory) << c.name;
  // Seeded after the descriptor is made and before the first block, so nothing drawn while making
  // it can shift the numbers used for the pixels.
  FxRandomSeed(kSeed);
  ImagePtr out = ResultByBlocks(source, area, c.tiled, [&](ImageHeader* result,
                                                           ImageHeader* from, const RectL& block) {
    // Each block's result has its own origin, so the rect written to starts at 0, 0: a block 100
    // wide gives a right edge of 99. The block itself stays in source coordinates, and the whole
    // area is passed as the bounds.
    const RectL at = {0, RectHeight(block) - 1, RectWidth(block) - 1, 0};
    EXPECT_EQ(desc ? FxRun(result, from, &at, &block, &area, desc, nullptr)
                   : FxSphereRun(result, &at, from, &block, &area, nullptr, p[0], p[1], 0, 1, 2),
              FX_DONE);
  });
  // Freed only once all blocks are done, as they share one descriptor. For the spherical
  // distortion this is a null.
  FxFree(desc);
  return out;
}

class EngineSourcePixels : public EngineSource {
 protected:
  // The colours are set after the base setup so that they hold whatever it does. Expected works
  // from the same two constants, so a command that reads another colour shows up as a difference.
  void SetUp() override {
    EngineSource::SetUp();
    PaperColour() = kPaper;
    PaintColour() = kPaint;
  }
  int64_t Differences(const ClassCase& c, const Params& p, int32_t type, bool masked) {
    return RunDifferences(
        type, kWidth, kHeight, masked, RUN_COMMIT,
        [&](CImageDocument* doc) {
          // Reseeding happens inside the maker, right before the command is built, so earlier
          // cases can't affect its numbers. Expected does the same for its own side, and a result
          // of 0 means the two pictures agree.
          FxRandomSeed(kSeed);
          return c.make(doc, p);
        },
        [&](ImageHeader* before, const RectL& area) { return Expected(c, p, before, area); });
  }
};

TEST_F(EngineSourcePixels, EveryClassEqualsItsEnginesRunOnEveryTypeAndThroughAMask) {
  // With four workers the result must still equal a run made block by block, so it can't depend on
  // how the work is shared out.
  ImgWorkersSetCount(4);
  for (const ClassCase& c : Classes()) {
    for (const Params& p : c.sets) {
      for (const int32_t type : c.types) {
        // The two sets of each class differ in their first value, so p[0] in the message tells
        // which one failed.
        EXPECT_EQ(Differences(c, p, type, false), 0) << c.name << " " << p[0] << " " << type;
      }
    }
    for (const int32_t type : c.types) {
      EXPECT_EQ(Differences(c, c.sets[1], type, true), 0) << c.name << " masked " << type;
    }
  }
}

TEST_F(EngineSourcePixels, UndoAndRedoByteForByteAndAReplayMakesTheSamePixels) {
  for (const ClassCase& c : Classes()) {
    // Each command is built from the second set, whose values differ from the class's defaults, so
    // a replay that fell back on a default would not go unnoticed.
    ExpectUndoRedoAndReplay(c.name, kSeed,
                            [&](CImageDocument* doc) { return c.make(doc, c.sets[1]); });
  }
  // The spherical distortion on a palette image, and back.
  CImageDocument* paletted = NewImageDocument(IMG_PAL8_STD, 90, 70, 2);
  ImageHeader* base = paletted->record->objects->bitmap;
  // The same image pointer is hashed before, after Run and after Undo, so this also relies on the
  // base image being changed in place.
  const uint64_t before = cmd_test::ImageHash(base);
  auto* sphere = new CEffect12141(paletted);
  sphere->amount = 80;
  ASSERT_EQ(sphere->Run(RUN_COMMIT), 1);
  // Without this check a Run that changed nothing would pass the undo test below.
  EXPECT_NE(cmd_test::ImageHash(base), before);
  ASSERT_EQ(paletted->Undo(), 1);
  EXPECT_EQ(cmd_test::ImageHash(base), before);
  Close(paletted);
}

}  // namespace
}  // namespace fx_test
