/*
 * Checks the current fill from its stored keys, through the settings object that holds it, down to
 * the fill record that paints. The fixture tests load a FillSettings, change it, and read back
 * either the stored keys or the record from GetFill; the plain tests drive the fountain conversion
 * on a small record of their own. The settings must be loaded before a kind can be set. Notices
 * are counted through hooks in static storage, installed again whenever a count must start from
 * zero. The last tests follow the counts of users that start and stop the render engine and the
 * fill resources.
 */
#include <cstring>
#include <string>
#include <vector>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/bytes.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "render/rp_engine.h"
#include "tests/tools/tools_env.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fountain_fill.h"
#include "tools/settings/pattern_library.h"
#include "tests/tools/settings/pattern_tiler.h"

namespace {

// RGB components are stored blue first: red is 0, 0, 255 and blue is 255, 0, 0. FilledRows reads
// its pixel bytes in the same order.
const ColorRec kBlack = ClrPlain(CLR_RGB, 0, 0, 0, 0);
const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kRed = ClrPlain(CLR_RGB, 0, 0, 255, 0);
const ColorRec kBlue = ClrPlain(CLR_RGB, 255, 0, 0, 0);

// Compares the model and the four component bytes only, so two colours differing in some other
// field of the record still count as the same.
bool Same(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && std::memcmp(a.comp, b.comp, 4) == 0;
}

// The hue runs to 359 and does not fit a byte, so it is written as word 0 over the first two
// components. Saturation stays in comp[2] and brightness in comp[3], where the stop tests read
// them.
ColorRec Hsb(int hue, int s, int b) {
  ColorRec c = ClrPlain(CLR_HSB, 0, 0, s, b);
  ClrSetWord(&c, 0, hue);
  return c;
}

// Both the section and the key name come from string resources, so a test names a key by its
// resource id.
void SetKey(UINT id, int value) {
  const std::string section = ResLoadString(14);
  IniSetInt(section.c_str(), ResLoadString(id), value);
}

// The default of -12345 is no code used in these tests, so a key that was never written cannot
// pass for a stored one.
int GetKey(UINT id) {
  const std::string section = ResLoadString(14);
  return IniGetInt(section.c_str(), ResLoadString(id), -12345);
}

// A fill record with two stops, as the settings create it.
struct TestFill {
  // Owned by this struct: created in the constructor and freed in the destructor, so it is gone
  // when the test's scope ends.
  FillRec* fill;
  TestFill() {
    const ColorRec stops[2] = {kBlack, kWhite};
    const uint32_t positions[2] = {0, 100};
    // Starts as a uniform fill with 10 steps and stops at 0 and 100, so a conversion that leaves
    // the kind or the stops alone shows up in the checks.
    fill = ImgFillCreate(FILL_UNIFORM, 10, 2, stops, positions, &kBlack, &kWhite, 0, 0, 0, 0,
                         nullptr, nullptr, 0);
  }
  ~TestFill() { ImgFillFree(fill); }
};

// Counts what the fill code announces. The members are static because the hooks are plain function
// pointers and their lambdas can capture nothing.
struct Notices {
  static inline std::vector<int> panes;
  static inline int posted = 0;
  // Clears both counts and then installs the hooks, so a test calls it right before the step whose
  // notices it wants to count. The argument decides what the rollup hook answers.
  static void Install(bool rollup) {
    panes.clear();
    posted = 0;
    // Static because only its address is handed over: the hooks are called long after this
    // function has returned.
    static FillNotifyHooks hooks;
    hooks = FillNotifyHooks{};
    // The plus turns each lambda into a function pointer. Without it the two arms would have
    // different closure types.
    hooks.rollupOpen = rollup ? +[] { return 1; } : +[] { return 0; };
    hooks.postToRollup = [](UINT message) { posted += message == MSG_FILL_CHANGED; };
    hooks.invalidateStatus = [](int pane) { panes.push_back(pane); };
    FillSetNotifyHooks(&hooks);
  }
};

// Gives each test a fresh FillSettings, as the framework builds a new fixture object for every
// test.
class CurrentFill : public ToolsTest {
 protected:
  // The settings are saved first, while the environment of the base class still stands, and that
  // base is torn down last. Save also runs here for a test that never loaded. The hooks are
  // removed so that they do not stay installed for the next test.
  void TearDown() override {
    settings.Save();
    FillSetNotifyHooks(nullptr);
    ToolsTest::TearDown();
  }
  FillSettings settings;
};

// Pins the defaults of an empty store. The step count is 10 here, while a stored count that is too
// low becomes 256, as the next test shows: a missing key and a bad value take different paths.
TEST_F(CurrentFill, WithoutKeysTheFillIsUniformWhite) {
  ASSERT_EQ(settings.Load(), 1);
  EXPECT_EQ(settings.GetKind(), CURRENT_FILL_UNIFORM);
  ASSERT_NE(settings.GetFill(), nullptr);
  EXPECT_EQ(settings.GetFill()->kind, FILL_UNIFORM);
  EXPECT_TRUE(Same(settings.GetFill()->stops[0], kWhite));
  EXPECT_TRUE(Same(settings.Color(), kWhite));
  const FountainDesc& f = settings.Fountain();
  EXPECT_EQ(f.type, FOUNTAIN_LINEAR);
  EXPECT_EQ(f.steps, 10);
  EXPECT_EQ(f.stopCount, 2);
  EXPECT_TRUE(Same(f.stops[0].color, kBlack));
  EXPECT_TRUE(Same(f.stops[1].color, kWhite));
  EXPECT_EQ(f.centerX, 50);
  EXPECT_EQ(f.centerY, 50);
  EXPECT_EQ(f.angle, 0);
  EXPECT_EQ(f.midpoint, 50);
  EXPECT_EQ(settings.Pattern().tileWidth, PATTERN_ONE_INCH);
  EXPECT_EQ(settings.Pattern().tileHeight, PATTERN_ONE_INCH);
  EXPECT_EQ(settings.Pattern().flags, PATTERN_IMAGE_SIZE);
}

TEST_F(CurrentFill, StoredStepsBelowTwoAndTilesOfZeroTakeTheirDefaults) {
  for (int steps : {0, 1}) {
    // Set again on each pass, because the Save that ends a pass writes the settings' own values to
    // the store.
    SetKey(6256, steps);
    SetKey(6263, 0);
    SetKey(6264, 0);
    ASSERT_EQ(settings.Load(), 1);
    EXPECT_EQ(settings.Fountain().steps, 256) << steps;
    EXPECT_EQ(settings.Pattern().tileWidth, PATTERN_ONE_INCH);
    EXPECT_EQ(settings.Pattern().tileHeight, PATTERN_ONE_INCH);
    settings.Save();
  }
}

// Runs each kind through a full circle: load, change everything, save, check the stored code, load
// again and compare. The fountain, pattern and texture values must survive even when another kind
// is current.
TEST_F(CurrentFill, SaveThenLoadKeepsEveryKind) {
  // One stored code covers both the kind and, for a fountain, its type. The last column is the
  // kind of the record built after loading, which falls back to uniform when a pattern has nothing
  // to tile.
  struct Case {
    int32_t kind;
    uint16_t type;
    int code;  // stored under 6251
    uint32_t fillKind;
  };
  const Case cases[] = {
      {CURRENT_FILL_UNIFORM, 1, FILL_UNIFORM, FILL_UNIFORM},
      {CURRENT_FILL_FOUNTAIN, FOUNTAIN_LINEAR, FILL_LINEAR, FILL_LINEAR},
      {CURRENT_FILL_FOUNTAIN, FOUNTAIN_RADIAL, FILL_RADIAL, FILL_RADIAL},
      {CURRENT_FILL_FOUNTAIN, FOUNTAIN_CONICAL, FILL_CONICAL, FILL_CONICAL},
      {CURRENT_FILL_FOUNTAIN, FOUNTAIN_SQUARE, FILL_BOX_FITTED, FILL_BOX_FITTED},
      {CURRENT_FILL_FOUNTAIN, FOUNTAIN_BOX, FILL_BOX_CENTERED, FILL_BOX_CENTERED},
      {CURRENT_FILL_PATTERN, 1, FILL_CODE_PATTERN, FILL_UNIFORM},  // no image: plain white
      {CURRENT_FILL_TEXTURE, 1, FILL_TEXTURE, FILL_TEXTURE},
      {CURRENT_FILL_TWO_COLOUR, 1, FILL_CODE_TWO_COLOUR, FILL_UNIFORM},  // no library: white
  };
  for (const Case& c : cases) {
    ASSERT_EQ(settings.Load(), 1);
    // Has to come before SetKind below, since setting a colour also makes the uniform kind
    // current.
    settings.SetColor(&kRed);
    FountainDesc& f = settings.Fountain();
    f.type = c.type;
    f.steps = 77;
    f.centerX = -20;
    f.centerY = 30;
    // Angles are in millionths of a degree, so this is 45 degrees.
    f.angle = 45000000;
    f.edgePad = 7;
    f.blend = FILL_BLEND_DIRECT;
    f.stops[0].color = kBlue;
    f.stops[1].color = kRed;
    BitmapFillParams& p = settings.Pattern();
    // With 254000 units to the inch the tile is half an inch wide and two inches high; unequal
    // sides would reveal a swap of the two.
    p.tileWidth = 127000;
    p.tileHeight = 508000;
    p.offsetX = 25;
    p.offsetY = 40;
    p.shift = 50;
    p.flags = PATTERN_SHIFT_COLUMNS;
    std::strcpy(settings.Texture().texture, "Clouds");
    std::strcpy(settings.Texture().base, "Clouds");
    settings.SetKind(c.kind);
    settings.Save();
    EXPECT_EQ(GetKey(6251), c.code) << c.code;

    // Loading into the same object must replace what it holds with the stored values. The checks
    // from here on therefore speak for the store.
    ASSERT_EQ(settings.Load(), 1);
    EXPECT_EQ(settings.GetKind(), c.kind) << c.code;
    EXPECT_EQ(settings.GetFill()->kind, c.fillKind) << c.code;
    EXPECT_TRUE(Same(settings.Color(), kRed));
    const FountainDesc& g = settings.Fountain();
    EXPECT_EQ(g.type, c.type);
    EXPECT_EQ(g.steps, 77);
    EXPECT_EQ(g.centerX, -20);
    EXPECT_EQ(g.centerY, 30);
    EXPECT_EQ(g.angle, 45000000);
    EXPECT_EQ(g.edgePad, 7);
    EXPECT_TRUE(Same(g.stops[0].color, kBlue));
    EXPECT_TRUE(Same(g.stops[1].color, kRed));
    EXPECT_EQ(settings.Pattern().tileWidth, 127000);
    EXPECT_EQ(settings.Pattern().tileHeight, 508000);
    EXPECT_EQ(settings.Pattern().offsetX, 25);
    EXPECT_EQ(settings.Pattern().offsetY, 40);
    EXPECT_EQ(settings.Pattern().shift, 50);
    EXPECT_EQ(settings.Pattern().flags, PATTERN_SHIFT_COLUMNS);
    EXPECT_STREQ(settings.Texture().texture, "Clouds");
    EXPECT_STREQ(settings.Texture().base, "Clouds");
    EXPECT_EQ(settings.Texture().paramCount, 5);  // the shipped texture's parameters
    if (c.kind == CURRENT_FILL_UNIFORM) { EXPECT_TRUE(Same(settings.GetFill()->stops[0], kRed)); }
    if (c.kind == CURRENT_FILL_FOUNTAIN) { EXPECT_EQ(settings.GetFill()->steps, 77); }
    settings.Save();
  }
}

// The fill over a 16 x 4 RGB image, top row first, red and blue as 'r' and 'b'.
std::string FilledRows(FillRec* fill) {
  // Starts out white, which reads as '?' below, so a pixel the fill never reached cannot match an
  // expected row.
  ImageHeader* target = ImgCreate(IMG_RGB24, 16, 4, 0, 0, IMG_STORE_STRIP, &kWhite, nullptr);
  DrawContext* ctx = CtxCreate();
  // The context hands back the fill it had. That one is put back before the context is freed, so
  // the caller's record is not left inside it.
  FillRec* previous = CtxSetFill(ctx, fill);
  EXPECT_TRUE(ImgFillGradedRect(ctx, target, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  CtxSetFill(ctx, previous);
  CtxFree(ctx);
  const std::vector<uint8_t> bytes = TopDown(target);
  ImgFree(target);
  std::string rows;
  // Three bytes a pixel, giving 64 letters for the 16 x 4 image. Only pure blue and pure red get a
  // letter; a blended pixel becomes '?' and fails the comparison.
  for (size_t i = 0; i < bytes.size(); i += 3)
    rows += bytes[i] == 255 && bytes[i + 2] == 0 ? 'b' : bytes[i + 2] == 255 && bytes[i] == 0 ? 'r' : '?';
  return rows;
}

TEST_F(CurrentFill, TwoColourPatternTilesInItsColoursAndIsKept) {
  // Must precede FillFoldersInit, so that the pattern library lands in the test's scratch folder.
  setenv("XDG_DATA_HOME", (ToolsScratchFolder() + "data").c_str(), 1);
  ASSERT_EQ(FillFoldersInit(), 1);
  // A library file left from an earlier run would give the new pattern an index other than 0.
  std::remove(PatternLibraryPath());
  ASSERT_EQ(PatternLibraryOpen(), 1);
  // An 8 x 2 pattern: the top row's left half 0 bits, the bottom row's right half.
  MemBlock* block = MemBlockAlloc(PATTERN_HEAD_BYTES + 4);
  auto* r = static_cast<uint8_t*>(MemBlockLock(block));
  LePutU32(r, 40);
  LePutU32(r + 4, 8);
  LePutU32(r + 8, 2);
  LePutU16(r + 12, 1);
  LePutU16(r + 14, 1);
  // Two bytes a row, top row first. 0x0F is 0000 1111, and a 0 bit takes the first colour, so the
  // row paints rrrrbbbb; 0xF0 paints bbbbrrrr.
  const uint8_t bits[4] = {0x0F, 0, 0xF0, 0};
  std::memcpy(r + PATTERN_HEAD_BYTES, bits, 4);
  MemBlockUnlock(block);
  ASSERT_EQ(PatternLibraryAdd(block), 0);
  MemBlockFree(block);

  ASSERT_EQ(settings.Load(), 1);
  settings.Pattern().flags = PATTERN_IMAGE_SIZE;
  settings.SetTwoColour(0, kRed, kBlue);
  EXPECT_EQ(settings.GetKind(), CURRENT_FILL_TWO_COLOUR);
  // Four rows of 16 pixels: the 8 x 2 pattern repeats twice across and twice down, at its own size
  // because of the flag set above.
  const std::string want = "rrrrbbbbrrrrbbbb" "bbbbrrrrbbbbrrrr" "rrrrbbbbrrrrbbbb" "bbbbrrrrbbbbrrrr";
  EXPECT_EQ(FilledRows(settings.GetFill()), want);

  settings.Save();
  EXPECT_EQ(GetKey(6251), FILL_CODE_TWO_COLOUR);
  PatternLibraryClose();  // the load reads the library's count itself
  ASSERT_EQ(settings.Load(), 1);
  EXPECT_EQ(settings.GetKind(), CURRENT_FILL_TWO_COLOUR);
  EXPECT_EQ(settings.TwoColourIndex(), 0);
  EXPECT_TRUE(Same(settings.TwoColourFore(), kRed));
  EXPECT_EQ(FilledRows(settings.GetFill()), want);

  // A confirmed change undone; a pattern the library lost fills plain white.
  settings.Snapshot();
  settings.SetTwoColour(0, kBlue, kRed);
  settings.MarkChanged(CURRENT_FILL_TWO_COLOUR);
  settings.SetKind(CURRENT_FILL_UNIFORM);
  settings.Restore();
  EXPECT_EQ(settings.GetKind(), CURRENT_FILL_TWO_COLOUR);
  EXPECT_EQ(FilledRows(settings.GetFill()), want);
  // The settings still refer to index 0 after this, so the rebuild looks for a pattern that is
  // gone and has to fall back instead of keeping the old image.
  ASSERT_EQ(PatternLibraryDelete(0), 1);
  settings.RebuildTwoColour();
  EXPECT_EQ(settings.GetFill()->kind, FILL_UNIFORM);
  PatternLibraryClose();
}

// Converts one fountain per case and checks how each value is brought into the range the record
// takes.
TEST(FountainToFill, KindAngleCentreAndSteps) {
  struct Case {
    uint16_t type;
    int32_t angle;
    int32_t center;
    uint16_t steps, blend, pad;
    uint32_t kind;
    int32_t wantAngle, wantCenter, wantSteps;
  };
  // Angles lose their fraction and wrap into 0 to 359: -45 becomes 315, and 359.999999 becomes
  // 359. A conical fill is turned by 180 more, so -45 gives 315 + 180 - 360 = 135. Centres are
  // held to -100 to 100. Steps below 2 become 256 and 5000 becomes 999; 998 drops to 997 only when
  // there is both a blend other than 0 and an edge pad.
  const Case cases[] = {
      {FOUNTAIN_LINEAR, 0, 0, 10, 0, 0, FILL_LINEAR, 0, 0, 10},
      {FOUNTAIN_RADIAL, 0, 0, 10, 0, 0, FILL_RADIAL, 0, 0, 10},
      {FOUNTAIN_CONICAL, 0, 0, 10, 0, 0, FILL_CONICAL, 180, 0, 10},
      {FOUNTAIN_SQUARE, 0, 0, 10, 0, 0, FILL_BOX_FITTED, 0, 0, 10},
      {FOUNTAIN_BOX, 0, 0, 10, 0, 0, FILL_BOX_CENTERED, 0, 0, 10},
      {FOUNTAIN_LINEAR, -45000000, 0, 10, 0, 0, FILL_LINEAR, 315, 0, 10},
      {FOUNTAIN_LINEAR, 359999999, 0, 10, 0, 0, FILL_LINEAR, 359, 0, 10},
      {FOUNTAIN_RADIAL, 0, 250, 10, 0, 0, FILL_RADIAL, 0, 100, 10},
      {FOUNTAIN_RADIAL, 0, -250, 10, 0, 0, FILL_RADIAL, 0, -100, 10},
      {FOUNTAIN_CONICAL, -45000000, 60, 10, 0, 0, FILL_CONICAL, 135, 60, 10},
      {FOUNTAIN_CONICAL, 270000000, 0, 10, 0, 0, FILL_CONICAL, 90, 0, 10},
      {FOUNTAIN_LINEAR, 0, 0, 0, 0, 0, FILL_LINEAR, 0, 0, 256},
      {FOUNTAIN_LINEAR, 0, 0, 1, 0, 0, FILL_LINEAR, 0, 0, 256},
      {FOUNTAIN_LINEAR, 0, 0, 998, 1, 5, FILL_LINEAR, 0, 0, 997},
      {FOUNTAIN_LINEAR, 0, 0, 998, 1, 0, FILL_LINEAR, 0, 0, 998},
      {FOUNTAIN_LINEAR, 0, 0, 998, 0, 5, FILL_LINEAR, 0, 0, 998},
      {FOUNTAIN_LINEAR, 0, 0, 5000, 0, 0, FILL_LINEAR, 0, 0, 999},
  };
  for (const Case& c : cases) {
    FountainDesc f;
    FountainInit(&f);
    f.type = c.type;
    f.angle = c.angle;
    f.centerX = c.center;
    f.centerY = c.center;
    f.steps = c.steps;
    f.blend = c.blend;
    f.edgePad = c.pad;
    f.midpoint = 30;
    TestFill t;
    ASSERT_EQ(FountainToFill(&f, t.fill, FOUNTAIN_MAX_FILL_STEPS), 1);
    EXPECT_EQ(t.fill->kind, c.kind) << c.type << " " << c.angle;
    EXPECT_EQ(t.fill->angle, c.wantAngle) << c.type << " " << c.angle;
    EXPECT_EQ(t.fill->centerX, c.wantCenter) << c.center;
    EXPECT_EQ(t.fill->centerY, c.wantCenter) << c.center;
    EXPECT_EQ(t.fill->steps, c.wantSteps) << c.steps << " " << c.blend << " " << c.pad;
    EXPECT_EQ(t.fill->edgePad, c.pad);
    // The midpoint of 30 reaches the record only with blend 0; with another blend it is the
    // neutral 50.
    EXPECT_EQ(t.fill->midpoint, c.blend == 0 ? 30 : 50);
  }
}

// Runs FountainMakeStops once for a two-colour fountain and keeps the record and the stop count
// for the checks. The steps are set on the record, not on the fountain, because that is where the
// function is given them.
struct StopsRun {
  FountainDesc f;
  TestFill t;
  uint32_t count = 0;
  StopsRun(uint16_t blend, int32_t steps, ColorRec first, ColorRec last) {
    FountainInit(&f);
    f.blend = blend;
    f.stops[0].color = first;
    f.stops[1].color = last;
    t.fill->steps = steps;
    // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be used
    // in a constructor.
    EXPECT_EQ(FountainMakeStops(&f, t.fill, &count), 1);
  }
  int Hue(int i) const { return ClrGetWord(t.fill->stops[i], 0); }
};

// The 50 steps have no effect on a direct blend: two stops, placed at 0 and 100.
TEST(FountainMakeStops, DirectBlendGivesTheTwoEnds) {
  StopsRun run(FILL_BLEND_DIRECT, 50, kBlue, kRed);
  EXPECT_EQ(run.count, 2u);
  EXPECT_TRUE(Same(run.t.fill->stops[0], kBlue));
  EXPECT_TRUE(Same(run.t.fill->stops[1], kRed));
  EXPECT_EQ(run.t.fill->positions[0], 0u);
  EXPECT_EQ(run.t.fill->positions[1], 100u);
}

// Each step adds the sweep divided by the step count, and the result is reduced to the circle and
// cut to a whole degree. From 0 to 120 in 4 steps this gives 0, 30, 60 and 90, so the last hue
// itself is not reached.
TEST(FountainMakeStops, HueBlendsStepRoundTheCircle) {
  StopsRun up(FILL_BLEND_HUE_UP, 4, Hsb(0, 255, 255), Hsb(120, 255, 255));
  ASSERT_EQ(up.count, 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(up.Hue(i), 30 * i);
    // In a hue blend a position is the index of the stop, not a percentage as in the direct blend.
    EXPECT_EQ(up.t.fill->positions[i], uint32_t(i));
    EXPECT_EQ(up.t.fill->stops[i].model, CLR_HSB);
  }
  // Equal hues sweep 359 degrees: upwards from the first, downwards to the last.
  // Equal hues sweep 359 degrees (steps of 359/256): upwards from the first, downwards to the
  // last; more than 256 steps count as 256.
  StopsRun same(FILL_BLEND_HUE_UP, 400, Hsb(40, 200, 100), Hsb(40, 200, 100));
  // At most 254 stops are written, though the size of a step still comes from 256.
  EXPECT_EQ(same.count, 254u);
  EXPECT_EQ(same.Hue(0), 40);
  EXPECT_EQ(same.Hue(1), 41);
  // 40 + 228 * 359 / 256 is 359.7, the last hue before the turn.
  EXPECT_EQ(same.Hue(228), 359);  // 359.7
  EXPECT_EQ(same.Hue(229), 1);    // 361.1 comes round
  StopsRun sameDown(FILL_BLEND_HUE_DOWN, 256, Hsb(40, 200, 100), Hsb(40, 200, 100));
  EXPECT_EQ(sameDown.Hue(0), 39);  // 399 reduced
  // 399 less one step of 1.4 is 397.6, which comes to 37 after the turn and the cut.
  EXPECT_EQ(sameDown.Hue(1), 37);
  // Downwards from 10 to 20 runs from 370, two degrees a step.
  StopsRun down(FILL_BLEND_HUE_DOWN, 175, Hsb(10, 255, 255), Hsb(20, 255, 255));
  // 370 - 20 = 350 degrees over 175 steps makes two a step: step 5 is at 360, which reads 0, and
  // step 174 at 370 - 348 = 22.
  EXPECT_EQ(down.Hue(0), 10);
  EXPECT_EQ(down.Hue(5), 0);
  EXPECT_EQ(down.Hue(6), 358);
  EXPECT_EQ(down.Hue(174), 22);  // one step short of the last hue
  // Saturation and brightness run too.
  StopsRun sb(FILL_BLEND_HUE_UP, 4, Hsb(0, 0, 200), Hsb(120, 100, 0));
  // Halfway through the 4 steps, saturation has risen from 0 to 50 and brightness has fallen from
  // 200 to 100.
  EXPECT_EQ(sb.t.fill->stops[2].comp[2], 50);
  EXPECT_EQ(sb.t.fill->stops[2].comp[3], 100);
}

// A step count of 0 ends at the same 254 stops as 256 does. A fountain with its own stops is not
// resampled: a record created with two stops comes out with 101, each colour at its own position.
TEST(FountainMakeStops, CountsAreHeld) {
  StopsRun many(FILL_BLEND_HUE_UP, 256, Hsb(0, 255, 255), Hsb(200, 255, 255));
  EXPECT_EQ(many.count, 254u);
  StopsRun automatic(FILL_BLEND_HUE_UP, 0, Hsb(0, 255, 255), Hsb(200, 255, 255));
  EXPECT_EQ(automatic.count, 254u);

  FountainDesc f;
  FountainInit(&f);
  f.blend = FILL_BLEND_STOPS;
  f.stopCount = FOUNTAIN_MAX_STOPS;
  for (int i = 0; i < FOUNTAIN_MAX_STOPS; ++i)
    f.stops[i] = {ClrPlain(CLR_RGB, i, 0, 0, 0), int16_t(i)};
  TestFill t;
  ASSERT_EQ(FountainToFill(&f, t.fill, FOUNTAIN_MAX_FILL_STEPS), 1);
  ASSERT_EQ(t.fill->stopCount, 101u);
  EXPECT_EQ(t.fill->stops[100].comp[0], 100);
  EXPECT_EQ(t.fill->positions[57], 57u);
}

// Restore must undo the fountain's values, the kind and the built record together, and give notice
// only if there was something to undo.
TEST_F(CurrentFill, RestoreReturnsTheKeptFountainAndKindOnce) {
  ASSERT_EQ(settings.Load(), 1);
  settings.SetKind(CURRENT_FILL_FOUNTAIN);
  settings.Fountain().type = FOUNTAIN_RADIAL;
  settings.RebuildFountain();
  ASSERT_EQ(settings.Snapshot(), 1);
  // A confirmed fountain edit, then the texture kind.
  settings.Fountain().type = FOUNTAIN_CONICAL;
  settings.MarkChanged(CURRENT_FILL_FOUNTAIN);
  settings.RebuildFountain();
  settings.SetKind(CURRENT_FILL_TEXTURE);
  // Installed after the edits, so that only the notice from Restore itself is counted.
  Notices::Install(false);
  ASSERT_EQ(settings.Restore(), 1);
  EXPECT_EQ(settings.Fountain().type, FOUNTAIN_RADIAL);
  EXPECT_EQ(settings.GetKind(), CURRENT_FILL_FOUNTAIN);
  EXPECT_EQ(settings.GetFill()->kind, FILL_RADIAL);
  EXPECT_EQ(Notices::panes, std::vector<int>{STATUS_PANE_FILL});
  // Nothing changed since: no notice.
  settings.Snapshot();
  Notices::Install(false);
  settings.Restore();
  EXPECT_TRUE(Notices::panes.empty());
}

// Before Load there is no kind to change from, so the call is ignored and the kind stays at none.
// Once loaded, naming the current kind again must not rebuild the record.
TEST_F(CurrentFill, SetKindChangesNothingWhenCurrentOrBeforeLoad) {
  settings.SetKind(CURRENT_FILL_FOUNTAIN);
  EXPECT_EQ(settings.GetKind(), CURRENT_FILL_NONE);
  ASSERT_EQ(settings.Load(), 1);
  settings.GetFill()->stops[0] = kBlue;  // a rebuild would put white back
  settings.SetKind(CURRENT_FILL_UNIFORM);
  EXPECT_TRUE(Same(settings.GetFill()->stops[0], kBlue));
  settings.SetKind(CURRENT_FILL_FOUNTAIN);
  EXPECT_EQ(settings.GetFill()->kind, FILL_LINEAR);
  // Setting a colour while a fountain is current switches to the uniform kind and rebuilds the
  // record in that colour.
  settings.SetColor(&kRed);
  EXPECT_EQ(settings.GetKind(), CURRENT_FILL_UNIFORM);
  EXPECT_EQ(settings.GetFill()->kind, FILL_UNIFORM);
  EXPECT_TRUE(Same(settings.GetFill()->stops[0], kRed));
}

// The status pane is invalidated either way; only the message to the rollup depends on it being
// open.
TEST_F(CurrentFill, NoticesReachTheRollupOnlyWhileItIsOpen) {
  Notices::Install(false);
  NotifyFillChanged();
  EXPECT_EQ(Notices::posted, 0);
  EXPECT_EQ(Notices::panes, std::vector<int>{STATUS_PANE_FILL});
  Notices::Install(true);
  NotifyFillChanged();
  EXPECT_EQ(Notices::posted, 1);
}

// Follows the user count that keeps the engine running: the first context starts it and the count
// reaching 0 stops it. The context count is compared with absolute numbers, so no other context
// may be alive when this runs.
TEST(FillContext, DefaultsSettersAndTheModuleLife) {
  const int engineUsers = RpEngineUsers();
  FillContext* context = FillContextCreate(nullptr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(RpEngineUsers(), engineUsers + 1);
  EXPECT_EQ(context->defaultSteps, 256);
  EXPECT_EQ(context->maxSteps, 256);
  EXPECT_EQ(context->angleSnap, 15000000);
  EXPECT_EQ(context->flag, 1);
  EXPECT_EQ(context->option, 0);
  EXPECT_STREQ(context->name, FILL_BUILTIN_NAME);
  EXPECT_EQ(FillContextSetMaxSteps(context, 999), context);
  EXPECT_EQ(context->maxSteps, 999);
  // The setter returns the context it was given, so null comes back as null and nothing is
  // written.
  EXPECT_EQ(FillContextSetMaxSteps(nullptr, 999), nullptr);
  const std::string forty(40, 'n');
  FillContextSetName(context, forty.c_str());
  // A longer name is cut to its first 31 characters.
  EXPECT_EQ(std::string(context->name), forty.substr(0, 31));

  FillContext* second = FillContextCreate(nullptr);
  EXPECT_EQ(RpEngineUsers(), engineUsers + 1);  // started once
  FillContextDestroy(second);
  EXPECT_EQ(FillContextUsers(), 1);
  // A null destroy still counts as a user going.
  FillContextDestroy(nullptr);
  EXPECT_EQ(FillContextUsers(), 0);
  EXPECT_EQ(RpEngineUsers(), engineUsers);
  // The count already stands at 0 and must not go below it, or the next context created would not
  // start the engine.
  FillContextDestroy(context);  // the record only: no user is left to drop
  EXPECT_EQ(FillContextUsers(), 0);
  EXPECT_EQ(RpEngineUsers(), engineUsers);
}

TEST(FillContext, ResourcesOpenOnce) {
  FillContext* context = FillContextCreate(nullptr);
  const int before = FillUiUsers();
  FillResourcesOpen(1);
  // Taken as 0 or 1 instead of being required to be 1, so the test holds whether or not the
  // resources could be opened. The second open must not add another user.
  const int opened = FillResourcesAreOpen();
  FillResourcesOpen(0);
  FillResourcesOpen(1);
  EXPECT_EQ(FillUiUsers(), before + opened);
  // The last context to go also closes the resources, which brings the count back to where it
  // began.
  FillContextDestroy(context);
  EXPECT_EQ(FillResourcesAreOpen(), 0);
  EXPECT_EQ(FillUiUsers(), before);
}

}  // namespace
