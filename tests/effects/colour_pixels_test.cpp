// The pixels of the colour adjustments, level tables and channel tables: after a run the
// document holds what the class's engine factory makes of it on every image type the class
// takes (a palette image as its palette, worked as a row of 24-bit pixels), and Undo gives the
// pixels or the palette back; self-composite is the merge of the area onto itself.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/doc_owner.h"
#include "effects/colour_effects.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "effects/level_effects.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

// One effect class with fixed parameters. The command and the descriptor must be given the same
// numbers, since the test compares the pixels that each produces.
struct ClassCase {
  const char* name;
  std::function<CEffectCommand*(CImageDocument*)> make;
  // The engine's descriptor for a type; null for self-composite, which merges instead.
  std::function<EffectDesc*(int32_t type)> factory;
  // IMG_PALETTED is a marker here: the test creates such a document with IMG_PAL8_STD, and the
  // factory is asked for the type of the palette's row image instead.
  std::vector<int32_t> types;
  // A second descriptor the engine runs after the first (the combined effect's).
  std::function<EffectDesc*(int32_t type)> then = nullptr;
};

// Builds the maker for classes whose settings are all in param. The list is captured by value
// because the maker is called long after With has returned, and it must not be longer than the
// class's param array.
template <class Effect>
std::function<CEffectCommand*(CImageDocument*)> With(std::vector<int32_t> p) {
  return [p](CImageDocument* doc) {
    auto* command = new Effect(doc);
    for (size_t i = 0; i < p.size(); ++i) command->param[i] = p[i];
    return command;
  };
}

// At namespace scope because the lambdas that read it capture nothing and run after Classes has
// returned. Classes fills it with the same values on each call.
uint8_t g_tables[4][256];

std::vector<ClassCase> Classes() {
  const std::vector<int32_t> all = {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_LAB24, IMG_PALETTED};
  const std::vector<int32_t> hue = {IMG_RGB24, IMG_PALETTED};
  const std::vector<int32_t> notGrey = {IMG_RGB24, IMG_CMYK32, IMG_LAB24, IMG_PALETTED};
  // Four different tables, so that mixing up two channels changes the result. At i = 100 they hold
  // 155, 33, 244 (500 wrapped to a byte) and 49.
  for (int i = 0; i < 256; ++i) {
    g_tables[0][i] = uint8_t(255 - i);
    g_tables[1][i] = uint8_t(i / 3);
    g_tables[2][i] = uint8_t(i * 5);
    g_tables[3][i] = uint8_t(i ^ 0x55);
  }
  return {
      {"hue", With<CHueSatLightEffect>({60, 30, -20}),
       [](int32_t t) { return FxCreateHueSatLight(t, 60, 30, -20); }, hue},
      {"desaturate", [](CImageDocument* d) { return new CDesaturateEffect(d); },
       [](int32_t t) { return FxCreateHueSatLight(t, 0, -100, 0); }, hue},
      {"brightness", With<CBrightContrastEffect>({20, -40, 30}),
       [](int32_t t) { return FxCreateBrightContrast(t, 20, -40, 30); }, all},
      {"balance", With<CColorBalanceEffect>({40, -30, 20, 1, 0, 1, 1}),
       [](int32_t t) { return FxCreateColorBalance(t, 40, -30, 20, 1, 0, 1, 1); }, notGrey},
      {"balance 5165", With<CColorBalanceEffect5165>({-10, 50, 0, 0, 1, 1, 0}),
       [](int32_t t) { return FxCreateColorBalance(t, -10, 50, 0, 0, 1, 1, 0); }, notGrey},
      {"selective", With<CEffect12113>({2048, 700, 500, 40, 30, 10, 60}),
       [](int32_t t) {
         // The reference colour is given as 2048, 700, 500 and scaled here by integer division:
         // 500 * 255 / 1024 is 124 for the third component and 700 * 255 / 1024 is 174 for the
         // fourth. The two are in the opposite order to the parameters.
         ColorRec target = ClrPlain(CLR_HLS, 0, 0, 500 * 255 / 1024, 700 * 255 / 1024);
         // The hue fills a whole word, as a hue in degrees can exceed a byte: 2048 * 360 / 6144 is
         // 120. It has to follow ClrPlain, which sets those two bytes to 0.
         ClrSetWord(&target, 0, 2048 * 360 / 6144);
         return FxCreateSelectiveHsl(t, 40, 30, 10, 60, target);
       },
       hue},
      {"posterize", With<CPosterizeEffect>({5}), [](int32_t t) { return FxCreatePosterize(t, 5); },
       all},
      {"bit plane", With<CBitPlaneEffect>({7, 2, 5}),
       [](int32_t t) { return FxCreateBitPlane(t, 7, 2, 5); }, notGrey},
      {"gamma", With<CGammaEffect>({250}), [](int32_t t) { return FxCreateGamma(t, 250); }, all},
      {"solarize", With<CSolarizeEffect>({90}), [](int32_t t) { return FxCreateSolarize(t, 90); },
       all},
      {"channel tables",
       [](CImageDocument* d) {
         // This class keeps its settings in tables, not param, so With cannot build it. The copy
         // takes all 4 * 256 bytes.
         auto* command = new CEffect12114(d);
         std::memcpy(command->tables, g_tables, sizeof g_tables);
         return command;
       },
       [](int32_t t) { return FxCreateTableMap(t, &g_tables[0][0]); }, all},
      {"self composite", [](CImageDocument* d) { return new CSelfCompositeEffect(d); }, nullptr,
       all},
      {"combined",
       [](CImageDocument* d) {
         // The constructor has already made both parts; the settings belong to them, three values
         // each.
         auto* command = new CCombinedColorEffect(d);
         const int32_t hsl[3] = {-70, 40, 10}, bci[3] = {15, 25, -35};
         std::copy(hsl, hsl + 3, command->hueSatLight->param);
         std::copy(bci, bci + 3, command->brightContrast->param);
         return command;
       },
       [](int32_t t) { return FxCreateHueSatLight(t, -70, 40, 10); }, hue,
       [](int32_t t) { return FxCreateBrightContrast(t, 15, 25, -35); }},
  };
}

// What the engine makes of a copy of `source`.
ImagePtr Expected(const ClassCase& c, ImageHeader* source) {
  // All work is done on the copy, so the document's own bitmap is still untouched when the command
  // runs later.
  ImagePtr out = CopyOfImage(source);
  RectL all;
  RectOfImage(&all, source);
  if (!c.factory) {
    EXPECT_EQ(ImgComposite(nullptr, out.get(), 0, 0, source->width, source->height, nullptr,
                           source, 0, 0, source->width, source->height, nullptr, 6),
              1);
    return out;
  }
  // The second descriptor works on the result of the first, so the order counts. For classes
  // without one, the null entry is skipped and there is a single pass.
  for (const auto& factory : {c.factory, c.then}) {
    if (!factory) continue;
    // The type comes from the image passed in, so a palette's row is worked as the type of that
    // row and not as a paletted image.
    EffectDesc* desc = factory(source->type);
    EXPECT_NE(desc, nullptr) << c.name;
    // Source and destination are the same image, and all three rectangles cover it whole.
    EXPECT_EQ(FxRun(out.get(), out.get(), &all, &all, &all, desc, nullptr), FX_DONE) << c.name;
    FxFree(desc);
  }
  return out;
}

// A copy of the entries, three bytes each, which stays as it was when the palette is changed
// later.
std::vector<uint8_t> Entries(const PaletteRec* palette) {
  return {PalEntries(palette), PalEntries(palette) + 3 * palette->count};
}

using ColourPixels = EffectTest;

TEST_F(ColourPixels, EveryClassEqualsItsEngineFactoryAndUndoes) {
  for (const ClassCase& c : Classes()) {
    for (const int32_t type : c.types) {
      const bool paletted = type == IMG_PALETTED;
      // Each class and type gets a new document, so no result depends on an earlier case.
      CImageDocument* doc = NewImageDocument(paletted ? IMG_PAL8_STD : type, 90, 70, 5);
      DocRecord* record = doc->record;
      const uint64_t was = cmd_test::ImageHash(record->objects->bitmap);
      std::vector<uint8_t> entries, expectedEntries;
      ImagePtr expected;
      if (paletted) {
        // The expected palette has to be worked out before the run, which changes the record's
        // palette. The steps are palette to row image, row through the engine, and row back into a
        // copy of the palette.
        entries = Entries(record->palette);
        ImageHeader* row = FxPaletteToImage(record->palette);
        ImagePtr mapped = Expected(c, row);
        PaletteRec* copy = PalCopy(record->palette);
        FxImageToPalette(copy, mapped.get());
        expectedEntries = Entries(copy);
        PalFree(copy);
        ImgFree(row);
      } else {
        expected = Expected(c, record->objects->bitmap);
      }
      // The command is not deleted here after Run, unlike commands elsewhere that are only built
      // and questioned.
      ASSERT_EQ(c.make(doc)->Run(RUN_COMMIT), 1) << c.name << " on " << type;
      if (paletted) {
        EXPECT_EQ(Entries(record->palette), expectedEntries) << c.name;
        // In a paletted document only the entries may change; the pixels, which are indices into
        // them, must stay the same.
        EXPECT_EQ(cmd_test::ImageHash(record->objects->bitmap), was) << c.name;
      } else {
        EXPECT_EQ(cmd_test::ImageHash(record->objects->bitmap), cmd_test::ImageHash(expected.get()))
            << c.name << " on " << type;
      }
      // One Undo must take back the whole run, including the combined effect with its two passes.
      ASSERT_EQ(doc->Undo(), 1) << c.name;
      EXPECT_EQ(cmd_test::ImageHash(record->objects->bitmap), was) << c.name << " on " << type;
      if (paletted) { EXPECT_EQ(Entries(record->palette), entries) << c.name; }
      Close(doc);
    }
  }
}

// A part of the combined effect that notes the progress phase it was given.
template <class Part>
class CPhaseSpy : public Part {
 public:
  using Part::Part;
  // Reads the phase before handing on to the real part, so the values are those the part was
  // started with.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override {
    base = DocGetProgressBase(this->Record());
    span = DocGetProgressSpan(this->Record());
    return Part::ApplyToTarget(ctx, target);
  }
  // Negative until ApplyToTarget runs, so a part that was never reached fails the span check in
  // the test.
  double base = -1, span = -1;
};

TEST_F(ColourPixels, TheCombinedEffectSplitsItsPhaseAndNeedsBothParts) {
  // Both documents are made with the same arguments and so start from equal pixels, which the hash
  // comparison at the end relies on.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 7);
  CImageDocument* same = NewImageDocument(IMG_RGB24, 60, 40, 7);
  auto* combined = new CCombinedColorEffect(doc);
  auto* first = new CPhaseSpy<CHueSatLightEffect>(doc);
  auto* second = new CPhaseSpy<CBrightContrastEffect>(doc);
  // The parts made by the constructor are deleted before their pointers are overwritten, as
  // nothing else here refers to them.
  delete combined->hueSatLight;
  delete combined->brightContrast;
  combined->hueSatLight = first;
  combined->brightContrast = second;
  const int32_t hsl[3] = {40, 20, 0}, bci[3] = {10, 30, 0};
  std::copy(hsl, hsl + 3, first->param);
  std::copy(bci, bci + 3, second->param);
  ASSERT_EQ(combined->Run(RUN_COMMIT), 1);
  // The spies are read after Run, so the command and its parts must still exist by then.
  EXPECT_GT(first->span, 0);
  EXPECT_DOUBLE_EQ(second->span, first->span);  // the first half, then the second
  // The second phase starts where the first ends: if the first had base 0 and span 50, the second
  // must have base 50 and span 50.
  EXPECT_DOUBLE_EQ(second->base, first->base + first->span);
  // The two in turn, as the engine makes them.
  auto* a = new CHueSatLightEffect(same);
  std::copy(hsl, hsl + 3, a->param);
  ASSERT_EQ(a->Run(RUN_COMMIT), 1);
  // Created and run only after the first effect has committed, so that it works on that result as
  // the second part does.
  auto* b = new CBrightContrastEffect(same);
  std::copy(bci, bci + 3, b->param);
  ASSERT_EQ(b->Run(RUN_COMMIT), 1);
  EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap),
            cmd_test::ImageHash(same->record->objects->bitmap));

  // A part that could not be made: not enough memory, and nothing changes.
  CCombinedColorEffect missing(doc);
  // Deleted before the pointer is cleared, since the part would otherwise be lost.
  delete missing.brightContrast;
  missing.brightContrast = nullptr;
  // BeginApply is called directly to see its own error code, and EndApply follows even though it
  // failed.
  EXPECT_EQ(missing.BeginApply(), EFFECT_NO_MEMORY);
  missing.EndApply();
}

}  // namespace
}  // namespace fx_test
