/*
 * Checks how colours, fills, pens, images and text are turned into what a single separation plate
 * prints. The first tests call the plate conversion directly with a PlateInks value and compare
 * the resulting colour records. The later ones draw through the printer and preview targets on a
 * white DC and compare pixels with those a plain GDI target paints for the expected colour. They
 * share a SeparationJob, whose plate, flags and callbacks are changed between drawings, sometimes
 * under a living target. A plate that carries nothing of a colour gives white.
 */
#include <gtest/gtest.h>

#include "color/cms_convert.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/mapping.h"
#include "print/targets/plate_color.h"
#include "raster/image.h"
#include "render/image_ref.h"
#include "render/pipeline.h"
#include "tests/print/targets/target_fixture.h"
#include "tests/render/white_dc.h"

namespace {

ColorRec Percent(int c, int m, int y, int k) { return ClrPlain(CLR_CMYK_PERCENT, c, m, y, k); }

// White as an RGB colour is what the conversion returns when a plate prints nothing of a colour.
// That is why several checks below look only for the model CLR_RGB.
const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

// A six-ink plate: the test catalogue's entry n is ink n in full.
ColorRec InkPlate(int ink) {
  ColorRec c = {CLR_SPOT_LAB, CLR_KIND_SPOT_LAB, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&c, 0, ink);
  ClrSetWord(&c, 2, 100);
  return c;
}

// An RGB colour has three components, so its fourth is left out of the comparison.
bool Same(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && a.comp[0] == b.comp[0] && a.comp[1] == b.comp[1] &&
         a.comp[2] == b.comp[2] && (a.model == CLR_RGB || a.comp[3] == b.comp[3]);
}

TEST(PlateColor, EachColourPrintsItsShareOfThePlate) {
  // RGB components are held in the order blue, green, red, so 255 in third place is red.
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  struct Case {
    const char* what;
    ColorRec plate;
    ColorRec color;
    uint32_t outputFlags;
    // With 1 the plate's share comes out as a percentage of black, with 0 in the plate's own ink.
    // For the colour 20, 40, 60, 10 the yellow plate in ink gives 0, 0, 60, 0, and the black plate
    // as black gives 0, 0, 0, 10.
    int32_t black;
    ColorRec expected;
  } cases[] = {
      {"registration, cyan plate", ProcessPlate(0), Registration(), 0, 0, Percent(100, 0, 0, 0)},
      {"registration, as black", ProcessPlate(0), Registration(), 0, 1, Percent(0, 0, 0, 100)},
      {"registration, spot plate", Spot(7, 100), Registration(), 0, 1, Percent(0, 0, 0, 100)},
      {"registration, magenta ink", InkPlate(3), Registration(), 0, 0, Percent(0, 100, 0, 0)},
      {"registration, orange ink", InkPlate(2), Registration(), 0, 0, Percent(0, 50, 100, 0)},
      {"ink 3 on the magenta ink plate", InkPlate(3), InkPlate(3), 0, 1, Percent(0, 0, 0, 100)},
      {"ink 4 on the magenta ink plate", InkPlate(3), InkPlate(4), 0, 1, kWhite},
      {"spot on its plate", Spot(7, 100), Spot(7, 40), 0, 1, Percent(0, 0, 0, 40)},
      {"spot on another spot's plate", Spot(8, 100), Spot(7, 40), 0, 1, kWhite},
      {"spot on a process plate", ProcessPlate(0), Spot(7, 40), 0, 1, kWhite},
      {"red on magenta", ProcessPlate(1), red, 0, 0, Percent(0, 100, 0, 0)},
      {"red on magenta, as black", ProcessPlate(1), red, 0, 1, Percent(0, 0, 0, 100)},
      {"red on black", ProcessPlate(3), red, 0, 1, kWhite},
      {"process colour on yellow", ProcessPlate(2), Percent(20, 40, 60, 10), 0, 0, Percent(0, 0, 60, 0)},
      {"process colour on black", ProcessPlate(3), Percent(20, 40, 60, 10), 0, 1, Percent(0, 0, 0, 10)},
      {"nothing of it", ProcessPlate(0), Percent(0, 40, 0, 0), 0, 0, kWhite},
  };
  for (const Case& c : cases) {
    const PlateInks inks = {c.plate, nullptr, OUT_SEPARATIONS | c.outputFlags, 0, c.black};
    const ColorRec got = PrnPlateColor(inks, c.color);
    EXPECT_TRUE(Same(got, c.expected))
        << c.what << ": model " << got.model << " " << int(got.comp[0]) << " " << int(got.comp[1])
        << " " << int(got.comp[2]) << " " << int(got.comp[3]);
  }
}

// With the job's spot-conversion bit a spot colour prints its process share on process plates,
// unless the job prints six-colour plates.
TEST(PlateColor, SpotColoursBecomeProcessColoursWhenTheJobSaysSo) {
  const ColorRec spot = Spot(3, 100);
  ColorRec process = Percent(0, 0, 0, 0);
  // The expected shares come from the same colour conversion rather than from fixed numbers. The
  // checks after it make sure that the spot became a CMYK percentage with some ink in it, so that
  // at least one plate has something to print.
  ASSERT_TRUE(CmsConvertColor(nullptr, &process, CMS_KIND_SEPARATION, &spot));
  ASSERT_EQ(process.model, CLR_CMYK_PERCENT);
  ASSERT_GT(process.comp[0] + process.comp[1] + process.comp[2] + process.comp[3], 0);
  for (int channel = 0; channel < 4; ++channel) {
    PlateInks inks = {ProcessPlate(channel), nullptr, OUT_SEPARATIONS | OUT_PROCESS_PLATES, 0, 1};
    const ColorRec got = PrnPlateColor(inks, spot);
    const int share = process.comp[channel];
    if (share == 0) EXPECT_EQ(got.model, CLR_RGB) << channel;
    else EXPECT_EQ(got.comp[3], share) << channel;
    // The conversion bit is still set here; the six-colour flag alone keeps the spot a spot, and
    // so off each process plate.
    inks.markFlags = MARK_SIX_COLOUR;
    EXPECT_EQ(PrnPlateColor(inks, spot).model, CLR_RGB) << "six colours keep spots: " << channel;
  }
}

TEST(PlateColor, FillsAndPensTakeTheirPlateColours) {
  const PlateInks inks = {ProcessPlate(1), nullptr, OUT_SEPARATIONS, 0, 1};
  FillDesc pattern = {};
  pattern.kind = FILL_DESC_PATTERN;
  pattern.pattern.color0 = Percent(0, 30, 0, 0);
  pattern.pattern.color1 = Registration();
  // The fill is changed in place, and both of the pattern's colours are converted independently:
  // 30 percent magenta becomes 30 percent black, and the registration colour becomes full black.
  PrnPlateFill(inks, &pattern);
  EXPECT_TRUE(Same(pattern.pattern.color0, Percent(0, 0, 0, 30)));
  EXPECT_TRUE(Same(pattern.pattern.color1, Percent(0, 0, 0, 100)));

  // A fountain's spot stops turn into process colours first, except in a fountain of two spots.
  FillDesc fountain = {};
  fountain.kind = FILL_DESC_FOUNTAIN;
  fountain.fountain.stopCount = 3;
  fountain.fountain.stops[0].color = Spot(2, 100);
  fountain.fountain.stops[1].color = Percent(0, 80, 0, 0);
  fountain.fountain.stops[2].color = Spot(2, 100);
  const PlateInks spotPlate = {Spot(2, 100), nullptr, OUT_SEPARATIONS, 0, 1};
  // The conversion overwrites its fill, so each case works on a copy of the fountain.
  FillDesc mixed = fountain;
  PrnPlateFill(spotPlate, &mixed);
  // The process stop in the middle makes the spot stops process colours too, so the first stop
  // prints nothing even on the plate of its own spot.
  EXPECT_EQ(mixed.fountain.stops[0].color.model, CLR_RGB) << "a process colour on a spot plate";
  FillDesc pair = fountain;
  pair.fountain.stopCount = 2;
  pair.fountain.stops[1].color = Spot(2, 50);
  PrnPlateFill(spotPlate, &pair);
  // With just two stops, both tints of the plate's spot, nothing is turned into process colours
  // and the tints 100 and 50 survive as black.
  EXPECT_TRUE(Same(pair.fountain.stops[0].color, Percent(0, 0, 0, 100)));
  EXPECT_TRUE(Same(pair.fountain.stops[1].color, Percent(0, 0, 0, 50)));

  PenDesc pen = {};
  pen.color = Percent(0, 45, 0, 0);
  PrnPlatePen(inks, &pen);
  EXPECT_TRUE(Same(pen.color, Percent(0, 0, 0, 45)));
}

// Targets on the white DC: what a plain GDI target draws for a colour is the reference.
class PrintTargetTest : public WhiteDcTest {
 protected:
  // A fatal failure in the base SetUp returns only from that function. The macro makes this one
  // return as well, so that no job is built on a DC record that was not set up.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WhiteDcTest::SetUp());
    job = std::make_unique<SeparationJob>(rec);
  }
  void TearDown() override {
    // The job was built on the base fixture's DC record, so it goes before the base tears down.
    job.reset();
    WhiteDcTest::TearDown();
  }
  // The pixel a plain GDI target paints for `color`.
  COLORREF Reference(const ColorRec& color) {
    FillDesc fill = Uniform(color);
    CGdiTarget plain(nullptr, &data);
    FillBox(&plain, 24, 24, 32, 32, &fill);
    return At(28, 28);
  }
  std::unique_ptr<SeparationJob> job;
};

TEST_F(PrintTargetTest, ABlendBetweenTwoTintsOfASpotStepsItsTint) {
  job->SetPlate(Spot(5, 100));
  CPrintTarget20 target(nullptr, job->job());
  FillDesc a = Uniform(Spot(5, 100)), b = Uniform(Spot(5, 60));
  ASSERT_EQ(target.BeginBlend(&a, &b, nullptr, nullptr, 3, 1), RP_OK);
  FillDesc step = Uniform(Spot(5, 100));
  // The same fill is used for all three boxes. The target counts the fills inside the blend and
  // puts in the tint of the next step, leaving the caller's fill as it was; the box after EndBlend
  // therefore prints the full 100 again.
  for (int i = 0; i < 3; ++i) FillBox(&target, 2 + 6 * i, 2, 6 + 6 * i, 6, &step);
  target.EndBlend();
  FillBox(&target, 2, 10, 6, 14, &step);
  // Step s of 3: s x 100 / 4 + (3 - s) x 60 / 4.
  const COLORREF steps[] = {At(4, 4), At(10, 4), At(16, 4)}, after = At(4, 12);
  EXPECT_EQ(steps[0], Reference(Percent(0, 0, 0, 55)));
  EXPECT_EQ(steps[1], Reference(Percent(0, 0, 0, 65)));
  EXPECT_EQ(steps[2], Reference(Percent(0, 0, 0, 75)));
  EXPECT_NE(steps[0], steps[2]);
  EXPECT_EQ(after, Reference(Percent(0, 0, 0, 100))) << "the blend is over";

  // On another plate the blend's steps print nothing.
  PatBlt(rec->dc, 0, 0, 32, 32, WHITENESS);
  // The target from above is kept: it takes the plate from the job, so a change made there reaches
  // the next blend.
  job->SetPlate(Spot(6, 100));
  ASSERT_EQ(target.BeginBlend(&a, &b, nullptr, nullptr, 3, 1), RP_OK);
  FillBox(&target, 2, 2, 6, 6, &step);
  EXPECT_EQ(At(4, 4), RGB(255, 255, 255));
}

TEST_F(PrintTargetTest, ThePrinterTargetConvertsOnlyWhileTheJobSeparates) {
  job->SetPlate(ProcessPlate(1));
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  FillDesc fill = Uniform(red);
  {
    CPrintTarget16 target(nullptr, job->pair());
    FillBox(&target, 2, 2, 6, 6, &fill);
    // Clearing the flag under a living target shows that the job is asked at each fill, not just
    // when the target is built. The same red fill then prints as red.
    job->job()->outputFlags &= ~OUT_SEPARATIONS;
    FillBox(&target, 10, 2, 14, 6, &fill);
  }
  EXPECT_EQ(At(4, 4), Reference(Percent(0, 0, 0, 100))) << "the magenta plate, in black";
  EXPECT_EQ(At(12, 4), RGB(255, 0, 0)) << "composite";

  // In the plate's own ink colour when the job asks for coloured plates.
  job->job()->outputFlags |= OUT_SEPARATIONS | OUT_COLOR_OPTION;
  CPrintTarget16 colored(nullptr, job->pair());
  const PointL triangle[] = {{18, 2}, {30, 2}, {18, 14}};
  const ColorRec grey = Percent(0, 50, 0, 0);
  colored.FillPolygonColor(triangle, 3, &grey);
  // The point lies inside the triangle, whose slanted side runs from (30, 2) to (18, 14). The
  // colour has only magenta, so the inked plate shows it unchanged.
  EXPECT_EQ(At(20, 4), Reference(Percent(0, 50, 0, 0)));
}

// The preview prints plates in their ink colours for coloured output, except on a negative
// unless it shows the plate numbered 100, which a negative shows in colour too.
TEST_F(PrintTargetTest, ThePreviewChoosesBlackOrInkedPlatesByTheJob) {
  struct Case {
    bool colorOutput, negative;
    int32_t plateNumber;
    // The last two rows separate the conditions: plate number 100 gives ink on a negative even
    // without colour output, but has no effect on a positive.
    bool inked;
  } cases[] = {{false, false, 0, false}, {true, false, 0, true},   {true, true, 0, false},
               {true, true, 100, true},  {false, true, 100, true}, {false, false, 100, false}};
  job->SetPlate(ProcessPlate(1));
  const COLORREF black = Reference(Percent(0, 0, 0, 60)), inked = Reference(Percent(0, 60, 0, 0));
  // Without a visible difference between the two references a wrong choice would go unnoticed.
  ASSERT_NE(black, inked);
  for (const Case& c : cases) {
    PrintJob* j = job->job();
    j->markFlags = c.colorOutput ? MARK_IN_COLOR : 0;
    j->outputFlags = OUT_SEPARATIONS | (c.negative ? OUT_NEGATIVE : 0);
    j->singlePlate = c.plateNumber;
    CPrintTarget20 target(nullptr, j);
    // On the magenta plate the 10 percent cyan drops out and 60 is left, the value of both
    // references. Each case covers the same box, so no wiping is needed in between.
    FillDesc fill = Uniform(Percent(10, 60, 0, 0));
    FillBox(&target, 2, 2, 6, 6, &fill);
    EXPECT_EQ(At(4, 4), c.inked ? inked : black)
        << c.colorOutput << " " << c.negative << " " << c.plateNumber;
  }
}

TEST_F(PrintTargetTest, CapabilitiesFollowTheJob) {
  FillDesc hue = {}, direct = {};
  hue.kind = direct.kind = FILL_DESC_FOUNTAIN;
  hue.fountain.blend = FILL_BLEND_HUE_UP;
  direct.fountain.blend = FILL_BLEND_DIRECT;
  // The query's parameter is a number, so the fill's address is passed as one; both fills have to
  // live as long as the queries do.
  const auto hueParam = reinterpret_cast<intptr_t>(&hue);
  const auto directParam = reinterpret_cast<intptr_t>(&direct);

  CPrintTarget20 preview(nullptr, job->job());
  EXPECT_EQ(preview.QueryCapability(RP_CAP_FILL_KIND, hueParam), 0);
  EXPECT_EQ(preview.QueryCapability(RP_CAP_FILL_KIND, directParam), 1);

  CPrintTarget16 printer(nullptr, job->pair());
  EXPECT_EQ(printer.QueryCapability(RP_CAP_FILL_KIND, hueParam), 0);
  EXPECT_EQ(printer.QueryCapability(RP_CAP_TEXT_FILLS, 0), 0);
  // The printer target built above answers from the job's present flags. Once the job no longer
  // separates, the hue fountain it refused is accepted.
  job->job()->outputFlags &= ~OUT_SEPARATIONS;
  job->job()->deviceFlags |= 1;
  EXPECT_EQ(printer.QueryCapability(RP_CAP_FILL_KIND, hueParam), 1) << "composite";
  EXPECT_EQ(printer.QueryCapability(RP_CAP_TEXT_FILLS, 0), 1);
}

// A red and a green pixel side by side, drawn on the magenta plate: only red carries magenta.
TEST_F(PrintTargetTest, AnImageOnAPlatePrintsOnlyThatPlatesInk) {
  ImageHeader* pixels = ImgCreate(IMG_RGB24, 2, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(pixels, nullptr);
  uint8_t* red = ImgPixelAddress(pixels, 0, 0);
  uint8_t* green = ImgPixelAddress(pixels, 1, 0);
  // Pixels of this format are stored blue, green, red.
  red[0] = 0, red[1] = 0, red[2] = 255;
  green[0] = 0, green[1] = 255, green[2] = 0;
  ImageRef* image = ImageRefFromImage(pixels);
  // The image reference stands on its own, so the header can be given up here while the drawings
  // below go on using the reference until its release at the end.
  ImgFree(pixels);
  ASSERT_NE(image, nullptr);
  job->SetPlate(ProcessPlate(1));
  // The image covers 4 to 12 in both directions, so each of its two pixels becomes 4 wide: red
  // from 4 to 8, green from 8 to 12. The samples at x = 5 and x = 10 fall one in each.
  const RectL place = {4, 12, 12, 4};
  StyleRec style = {nullptr, nullptr, nullptr, 0, nullptr, nullptr};
  {
    CPrintTarget16 black(nullptr, job->pair());
    ASSERT_EQ(black.DrawImage(&style, image, 3, &place, nullptr, &place, 0, 0), RP_OK);
  }
  EXPECT_EQ(At(5, 8), RGB(0, 0, 0)) << "red, in black";
  EXPECT_EQ(At(10, 8), RGB(255, 255, 255)) << "green has no magenta";

  PatBlt(rec->dc, 0, 0, 32, 32, WHITENESS);
  job->job()->outputFlags |= OUT_COLOR_OPTION;
  {
    CPrintTarget16 inked(nullptr, job->pair());
    ASSERT_EQ(inked.DrawImage(&style, image, 3, &place, nullptr, &place, 0, 0), RP_OK);
  }
  const COLORREF magenta = At(5, 8);
  // Magenta ink leaves red and blue stronger than green. The check is on that order, not on an
  // exact colour.
  EXPECT_GT(GetRValue(magenta), GetGValue(magenta)) << "red, in magenta ink";
  EXPECT_GT(GetBValue(magenta), GetGValue(magenta));
  EXPECT_EQ(At(10, 8), RGB(255, 255, 255));

  // The spot plate takes no image.
  PatBlt(rec->dc, 0, 0, 32, 32, WHITENESS);
  job->SetPlate(Spot(4, 100));
  {
    CPrintTarget16 spot(nullptr, job->pair());
    // Drawing still reports success on a spot plate; only the paper stays white.
    ASSERT_EQ(spot.DrawImage(&style, image, 3, &place, nullptr, &place, 0, 0), RP_OK);
  }
  EXPECT_EQ(At(5, 8), RGB(255, 255, 255));
  ImageRefRelease(image);
}

int g_cancelQueries = 0;
// The query is handed nothing but the job, so the count is kept in a global. Returning 0 lets the
// text go on.
int32_t CountQuery(PrintJob*) {
  ++g_cancelQueries;
  return 0;
}

// Text that the device cannot follow (turned, or on a moved page) is drawn as outlines, and the
// job's cancel query is asked after characters while it prints to a printer.
TEST_F(PrintTargetTest, TextTurnsToOutlinesAndAsksTheCancelQuery) {
  job->job()->layoutKind = 1;
  job->data()->queryCancel = CountQuery;
  // Only upright text under a plain matrix on an unmoved page stays with the device. One condition
  // is changed at a time: the character angle, a quarter turn, a shear, mirroring and tiling.
  struct Case {
    uint32_t outputFlags;
    Matrix2D matrix;
    int32_t angle;
    int32_t outlines;
  } cases[] = {{0, {1, 0, 0, 1, 0, 0}, 0, 0},
               {0, {1, 0, 0, 1, 0, 0}, 90000000, 1},
               {0, {0, 1, -1, 0, 0, 0}, 0, 1},
               {0, {1, 0.5, 0, 1, 0, 0}, 0, 1},
               {OUT_MIRROR, {1, 0, 0, 1, 0, 0}, 0, 1},
               {OUT_TILING, {1, 0, 0, 1, 0, 0}, 0, 1}};
  for (const Case& c : cases) {
    job->job()->outputFlags = OUT_SEPARATIONS | c.outputFlags;
    // The data outlives the targets, so the flag is cleared lest a case see the result of the one
    // before.
    job->data()->outlineText = 0;
    CPrintTarget16 target(nullptr, job->pair());
    FillDesc fill = Uniform(Percent(0, 0, 0, 100));
    StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
    const RectL bounds = {0, 10, 10, 0};
    target.BeginTextGroup(&style, &c.matrix, &bounds);
    target.SetCharAttributes(&style, 1, 0, 12, c.angle);
    EXPECT_EQ(job->data()->outlineText, c.outlines) << c.outputFlags << " " << c.angle;
    target.EndTextGroup();
  }
  CPrintTarget16 target(nullptr, job->pair());
  const uint16_t codes[] = {'A', 'B'};
  const PointL at[] = {{1, 1}, {5, 1}};
  g_cancelQueries = 0;
  target.DrawCharCodes(2, codes, at);
  target.DrawCharCode('C', at);
  // Three characters in two calls give two queries: the count follows the drawing calls, not the
  // characters.
  EXPECT_EQ(g_cancelQueries, 2);
  PrnSetOutputMode(job->job(), PRN_MODE_FILE);
  target.DrawCharCode('C', at);
  EXPECT_EQ(g_cancelQueries, 2) << "only a printer's job is asked";
}

struct CallbackSeen {
  // Starts at -1, which differs from both answers of IsVisible, so a callback that never ran is
  // noticed.
  int32_t visible = -1;
  int32_t type = 0;
};

// Runs as the client's callback: the first argument is the head of the sub-chain's pipeline, the
// second the rectangle's address as the test passed it, and the third the CallbackSeen to fill.
// The 7 is an arbitrary result that RunClientCallback must hand back.
int32_t AskVisible(intptr_t chain, intptr_t value, void* context) {
  auto* head = reinterpret_cast<CDevicePipeline*>(chain);
  auto* seen = static_cast<CallbackSeen*>(context);
  seen->visible = head->IsVisible(reinterpret_cast<const RectL*>(value));
  seen->type = head->targetType;
  return 7;
}

// Outside the page the printer target draws nothing, but inside a client's sub-chain
// everything is visible.
TEST_F(PrintTargetTest, ThePageRectangleHidesWhatLiesOutsideItButNotInASubChain) {
  ASSERT_TRUE(PrnPrintTargetsRegister());
  job->job()->layoutKind = 1;
  job->data()->pageRect = {0, 20, 20, 0};
  CallbackSeen seen;
  job->data()->callbacks.callbacks[0] = AskVisible;
  job->data()->callbacks.context = &seen;
  CPrintTarget16 target(nullptr, job->pair());
  // The page spans 0 to 20 in both directions; the first rectangle begins at 25, the second lies
  // wholly within.
  const RectL outside = {25, 30, 30, 25}, inside = {5, 10, 10, 5};
  EXPECT_EQ(target.IsVisible(&outside), 0);
  EXPECT_EQ(target.IsVisible(&inside), 1);
  EXPECT_EQ(target.RunClientCallback(rec, reinterpret_cast<intptr_t>(&outside)), 7);
  EXPECT_EQ(seen.visible, 1);
  EXPECT_EQ(seen.type, PRN_TARGET_PRINTER);
  EXPECT_EQ(job->data()->subChain, 0) << "the sub-chain drew on a copy";

  // A new mapping leaves the page where it lies on the device: at half the scale it spans
  // twice the logical units.
  DevSetMapMode(rec, MM_ANISOTROPIC);
  // These are the window's origin and extent followed by the viewport's. Two logical units now
  // make one device unit, so the page edge at 20 moves to 40 and the rectangle from 25 to 30 comes
  // to lie inside it.
  const int32_t half[8] = {0, 0, 2, 2, 0, 0, 1, 1};
  target.SetMapping(half);
  EXPECT_EQ(job->data()->pageRect.x1, 40);
  EXPECT_EQ(job->data()->pageRect.top, 40);
  EXPECT_EQ(target.IsVisible(&outside), 1);

  // A job laid out several pages to a sheet draws its text as outlines, and so sees everything.
  job->job()->layoutKind = 3;
  CPrintTarget16 imposed(nullptr, job->pair());
  EXPECT_EQ(imposed.IsVisible(&outside), 1);
}

}  // namespace
