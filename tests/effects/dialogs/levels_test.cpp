// Levels and the helpers of the histogram dialogs: the level of a colour by channel and image
// type, the histograms after the tables, the ramp's colours; then the dialog on the photo: typed
// and picked points keeping black below white, the gamma field and slider, the range sliders
// following, the graph's scaling controls, Reset on the defaults, the keys written on OK only,
// the dialog as it looks and OK giving the engine's own output.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "color/color_rec.h"
#include "color/convert.h"
#include "color/hue.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/histogram_dlgs.h"
#include "effects/effect_settings.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/level_tables.h"
#include "effects/engine/tone_tables.h"
#include "effects/tone_effects.h"
#include "foundation/ui/slider.h"
#include "foundation/units.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/ramp_strip.h"

namespace {

// Takes red, green, blue but stores them the other way round: component 0 is blue, 1 is green and
// 2 is red. The tests below that read comp[2] for red depend on this order.
ColorRec Rgb(int r, int g, int b) { return ClrPlain(CLR_RGB, b, g, r, 0); }

TEST(HistogramHelpers, LevelOfAColourByChannel) {
  const ColorRec rgb = Rgb(200, 100, 30), cmyk = ClrPlain(CLR_CMYK, 10, 20, 30, 40);
  const ColorRec lab = ClrPlain(CLR_LAB_OFFSET, 200, 0, 255, 0);
  ColorRec grey;
  ClrConvert(&grey, CLR_GRAY, &rgb);
  // The composite levels are compared with the converter's own grey, so the test holds no grey
  // weights. For CMYK the composite is 255 minus that grey: the darker the inks, the higher the
  // level.
  ColorRec inkGrey;
  ClrConvert(&inkGrey, CLR_GRAY, &cmyk);
  struct Case {
    const ColorRec* colour;
    int32_t type;
    int channel, level;
  };
  // Channel 0 is the composite and the others count from 1, which for RGB runs against the stored
  // order: channel 1 reads component 2. CMYK channels 1 to 4 read components 0 to 3 directly. Lab
  // has no composite, so its channel 0 is component 0 scaled to 0..100, and channels 1 and 2 are
  // scaled to 0..120 and moved down by 60, which gives -60 for a stored 0.
  const Case cases[] = {
      {&rgb, IMG_RGB24, 0, grey.comp[0]},
      {&rgb, IMG_RGB24, 1, 200},  // component 2, red
      {&rgb, IMG_RGB24, 2, 100},
      {&rgb, IMG_RGB24, 3, 30},   // component 0, blue
      {&cmyk, IMG_CMYK32, 0, 255 - inkGrey.comp[0]},
      {&cmyk, IMG_CMYK32, 1, 10},
      {&cmyk, IMG_CMYK32, 4, 40},  // component 3
      {&grey, IMG_GRAY8, 0, grey.comp[0]},
      {&lab, IMG_LAB24, 0, (200 * 100 + 128) / 255},  // 78
      {&lab, IMG_LAB24, 1, -60},
      {&lab, IMG_LAB24, 2, (255 * 120 + 128) / 255 - 60},  // 60
  };
  for (const Case& c : cases)
    EXPECT_EQ(HistogramLevelOf(*c.colour, c.type, c.channel), c.level)
        << c.type << " channel " << c.channel;
  // Types without a histogram layout of their own are treated as another one: a palette image as
  // RGB, a mask as grey.
  EXPECT_EQ(HistogramDialogType(IMG_PALETTED), IMG_RGB24);
  EXPECT_EQ(HistogramDialogType(IMG_MASK8), IMG_GRAY8);
}

TEST(HistogramHelpers, OutputHistogramsGoThroughTheTables) {
  // Each series is a run of 256 counts, series 0 being the composite and series s the channel s.
  // The tables are laid out the same way but have no composite, so channel s goes through table s
  // - 1.
  std::vector<uint32_t> series(HIST_SERIES * 256, 0);
  std::vector<uint8_t> tables(4 * 256);
  // Table t adds 10 * (t + 1) to a level, so level 7 becomes 17, 27, 37 or 47 and the place where
  // a count lands tells which table moved it. The differing counts, s + 1, tell which series it
  // came from.
  for (int i = 0; i < 256; ++i)
    for (int t = 0; t < 4; ++t) tables[size_t(256 * t + i)] = uint8_t((i + 10 * (t + 1)) % 256);
  // One count at level 7 of each series.
  for (int s = 0; s < HIST_SERIES; ++s) series[size_t(256 * s + 7)] = uint32_t(s + 1);
  std::vector<uint32_t> out(HIST_SERIES * 256);
  // Reads through a reference to the output buffer, so the same lambda shows the result of
  // whichever call came last.
  const auto at = [&](int s, int level) { return out[size_t(256 * s + level)]; };

  HistogramOutputSeries(IMG_RGB24, series.data(), tables.data(), out.data());
  EXPECT_EQ(at(1, 17), 2u);  // red through table 0
  EXPECT_EQ(at(3, 37), 4u);  // blue through table 2
  // The composite has no table: its count moves to the rounded mean of what the channel tables
  // give for its level, here (17 + 27 + 37 + 1) / 3 = 27. With the four CMYK tables below it is
  // 130 / 4 = 32.
  EXPECT_EQ(at(0, (17 + 27 + 37 + 1) / 3), 1u);
  HistogramOutputSeries(IMG_CMYK32, series.data(), tables.data(), out.data());
  EXPECT_EQ(at(4, 47), 5u);
  EXPECT_EQ(at(0, (17 + 27 + 37 + 47 + 2) / 4), 1u);
  HistogramOutputSeries(IMG_GRAY8, series.data(), tables.data(), out.data());
  EXPECT_EQ(at(0, 17), 1u);
  // The buffer is not cleared between the calls, and the RGB run left 2 at level 17 of series 1. A
  // sum of zero therefore also shows that old counts do not survive in the series grey does not
  // use.
  EXPECT_EQ(at(1, 7) + at(1, 17), 0u) << "grey has one series";
}

TEST(RampColors, EveryTypeAndChannel) {
  const ColorRec black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
  const ColorRec red = Rgb(255, 0, 0), green = Rgb(0, 255, 0), blue = Rgb(0, 0, 255);
  const ColorRec cyan = Rgb(0, 255, 255), magenta = Rgb(255, 0, 255), yellow = Rgb(255, 255, 0);
  // Differs from every colour a ramp can end in, so an entry that the call left alone can be told
  // from one it wrote.
  const ColorRec marker = Rgb(1, 2, 3);
  struct Case {
    int32_t type;
    int channel;
    ColorRec start, end;
  };
  const Case cases[] = {
      {IMG_RGB24, 0, black, white},    {IMG_PALETTED, 1, black, red},
      {IMG_RGB24, 2, black, green},    {IMG_RGB24, 3, black, blue},
      {IMG_CMYK32, 0, white, black},   {IMG_CMYK32, 4, white, black},
      {IMG_CMYK32, 1, white, cyan},    {IMG_CMYK32, 2, white, magenta},
      {IMG_CMYK32, 3, white, yellow},  {IMG_LAB24, 0, black, white},
      {IMG_LAB24, 1, green, red},      {IMG_LAB24, 2, blue, yellow},
      {IMG_GRAY8, 3, black, white},    {IMG_MASK8, 0, black, white},
      // Other combinations leave the pair; RGB and CMYK still set the start.
      {IMG_RGB24, 4, black, marker},   {IMG_CMYK32, 5, white, marker},
      {IMG_LAB24, 3, marker, marker},  {IMG_BITS1, 0, marker, marker},
  };
  // Checks the model, the kind and the missing name as well as the components, so that a colour
  // with the right numbers in another form does not pass.
  const auto same = [](const ColorRec& a, const ColorRec& b) {
    return a.model == CLR_RGB && a.kind == CLR_KIND_PLAIN && !a.name && a.comp[0] == b.comp[0] &&
           a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2];
  };
  for (const Case& c : cases) {
    // Swapping exchanges the two places and nothing else: the start colour is then expected in
    // pair[1] and the end colour in pair[0]. Both entries are set to the marker afresh for each
    // call.
    for (const bool swap : {false, true}) {
      ColorRec pair[2] = {marker, marker};
      ChannelRampColors(pair, c.type, c.channel, swap);
      EXPECT_TRUE(same(pair[swap ? 1 : 0], c.start)) << c.type << "/" << c.channel << swap;
      EXPECT_TRUE(same(pair[swap ? 0 : 1], c.end)) << c.type << "/" << c.channel << swap;
    }
  }
}

// Two black ends are a special case that gives the hues instead of a black line. Over 120 steps
// each one adds 3 degrees, so the last, step 119, is at 357, and the tolerance of 2 allows for
// rounding on the way through RGB.
TEST(RampColors, BlackToBlackIsTheWholeHueCircle) {
  const ColorRec black = Rgb(0, 0, 0);
  const int length = 120;
  int16_t lastHue = -1;
  for (int i = 0; i < length; ++i) {
    const ColorRec c = RampLineColor(black, black, i, length);
    int16_t hue, saturation, brightness;
    ClrRgbToHsbValues(&hue, &saturation, &brightness, c.comp[2], c.comp[1], c.comp[0]);
    EXPECT_NEAR(hue, i * 360 / length, 2) << i;
    lastHue = hue;
  }
  EXPECT_GE(lastHue, 355);
  // A gradient otherwise, end to end.
  const ColorRec a = Rgb(0, 0, 0), b = Rgb(255, 100, 0);
  // The last index, length - 1, has to reach the end colour in full: index 9 of 10 gives red 255,
  // not nine tenths of it.
  EXPECT_EQ(RampLineColor(a, b, 9, 10).comp[2], 255);
  EXPECT_EQ(RampLineColor(a, b, 0, 10).comp[1], 0);
}

// Gives null when the window has no permanent object or the object is of another class.
CEffectDlg12156* LevelsOf(HWND dialog) {
  return dynamic_cast<CEffectDlg12156*>(CWnd::FromHandlePermanent(dialog));
}

// Sends the notice a button would send, without pressing it. A check box does not change its state
// by this, so the tests set the state with CheckDlgButton first and then call this to make the
// dialog act on it.
void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// The preview requests the dialog took from its queue while one of these lives.
struct PreviewCount {
  // Puts Proc in front of the dialog's window procedure. The instance is published first because
  // Proc finds its data only through the static pointer, which also means that only one of these
  // can live at a time.
  explicit PreviewCount(HWND d) : dialog(d) {
    current = this;
    proc = WNDPROC(SetWindowLongPtrA(dialog, GWLP_WNDPROC, LONG_PTR(Proc)));
  }
  // The old procedure goes back before the pointer is cleared; in the other order a message
  // arriving between the two would make Proc read through null.
  ~PreviewCount() {
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, LONG_PTR(proc));
    current = nullptr;
  }
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Requests are only counted, not swallowed: the message still goes on to the dialog's own
    // procedure.
    if (message == FXD_MSG_PREVIEW) ++current->previews;
    return CallWindowProcA(current->proc, window, message, wParam, lParam);
  }
  // Serves the queue first, so that requests already posted are counted, then starts again from
  // zero. Each result therefore covers only what happened since the call before.
  int Take() {
    EffectDialogTest::Serve();
    const int n = previews;
    previews = 0;
    return n;
  }
  HWND dialog;
  WNDPROC proc;
  int previews = 0;
  static PreviewCount* current;
};
PreviewCount* PreviewCount::current = nullptr;

using LevelsDialog = EffectDialogTest;

TEST_F(LevelsDialog, PointsStayApartWhetherTypedOrPicked) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12156* dlg = LevelsOf(dialog);
    ASSERT_NE(dlg, nullptr);
    // The requests the dialog makes while opening are served before the counter exists, so they
    // are not counted with the first step.
    Serve();
    PreviewCount count(dialog);
    FxLevelSettings& s = dlg->levels->levels;
    struct Step {
      const char* what;
      int field;       // typed into, or 0
      const char* text;
      int pickRange, pickPoint;
      int red;         // the picked colour's red, for channel 1
      int channel;
      int low, high;   // the channel's points after the step
    };
    // The steps build on each other, channel by channel. Where a new point would meet or cross its
    // partner, the partner gives way by one level: black 200 typed on white 200 moves white to
    // 201, and white 100 typed below black 200 moves black to 99. At the end of the range the new
    // point gives way instead: white picked at 0 becomes 1, over a black of 0.
    const Step steps[] = {
        {"black typed", 162, "20", 0, 0, 0, 0, 20, 255},
        {"white typed", 164, "200", 0, 0, 0, 0, 20, 200},
        {"black typed at white", 162, "200", 0, 0, 0, 0, 200, 201},
        {"white typed below black", 164, "100", 0, 0, 0, 0, 99, 100},
        {"white typed on red", 164, "100", 0, 0, 0, 1, 0, 100},
        {"black picked above white", 0, nullptr, 0, 0, 180, 1, 180, 181},
        {"white of 0 picked", 0, nullptr, 0, 1, 0, 1, 0, 1},
        {"output black picked", 0, nullptr, 1, 0, 90, 1, 90, 255},
    };
    for (const Step& st : steps) {
      SCOPED_TRACE(st.what);
      if (st.channel != dlg->channel) {
        // Setting a combo's selection by message sends no notice, so CBN_SELCHANGE is sent by
        // hand. Take then discards what the switch itself asked for, which keeps the count of one
        // per step exact.
        SendDlgItemMessageA(dialog, 160, CB_SETCURSEL, WPARAM(st.channel), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(160, CBN_SELCHANGE), 0);
        count.Take();
      }
      if (st.field) {
        TypeInto(dialog, st.field, st.text);
      } else {
        // pickRange 0 is the input range and 1 the output range; pickPoint 0 is the black point
        // and 1 the white. They are set directly, in place of the dialog's picking controls,
        // before the colour is handed over.
        dlg->pickRange = st.pickRange;
        dlg->pickPoint = st.pickPoint;
        const ColorRec picked = Rgb(st.red, 0, 0);
        dlg->OnColorPicked(&picked);
      }
      const int c = st.channel;
      const bool output = st.pickRange == 1;
      EXPECT_EQ(output ? s.outLow[c] : s.inLow[c], st.low);
      EXPECT_EQ(output ? s.outHigh[c] : s.inHigh[c], st.high);
      CRangeSliderWnd& slider = output ? dlg->outputSlider : dlg->inputSlider;
      EXPECT_EQ(slider.GetLower(), st.low);
      EXPECT_EQ(slider.GetUpper(), st.high);
      EXPECT_EQ(VfGetValue(dialog, output ? 169 : 162, UNIT_PLAIN), st.low);
      EXPECT_EQ(VfGetValue(dialog, output ? 170 : 164, UNIT_PLAIN), st.high);
      // One request per step, even where the partner point, its field and the slider moved too:
      // updating those controls must not ask again.
      EXPECT_EQ(count.Take(), 1);
    }
    // Readouts: the picked colour's red and its level after the tables.
    char text[16];
    GetDlgItemTextA(dialog, 140, text, sizeof text);
    EXPECT_STREQ(text, "90");
    // A range slider's notice stores both ends and shows them.
    RangeSliderNotify note = {{dlg->inputSlider.m_hWnd, 165, RSN_CHANGED}, 30, 60};
    SendMessageA(dialog, WM_NOTIFY, 165, LPARAM(&note));
    EXPECT_EQ(s.inLow[1], 30);
    EXPECT_EQ(s.inHigh[1], 60);
    EXPECT_EQ(VfGetValue(dialog, 164, UNIT_PLAIN), 60);
    EXPECT_EQ(count.Take(), 1);
    SendMessageA(dialog, WM_NOTIFY, 165, LPARAM(&note));
    EXPECT_EQ(count.Take(), 0) << "nothing changed";
    // The dialog is modal, so the callback has to close it or RunCommand below would not return.
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CHistogramEffect12156(doc, false), RUN_INTERACTIVE);
}

TEST_F(LevelsDialog, GammaScalingAndReset) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  // The -1 values make a key that was never written read as -1, which is neither a mode nor a
  // percentage. That is how the checks after Cancel tell an absent key from a stored one.
  const EffectParam modeKey = {HGRAPH_KEY_MODE, -1, -1, 1};
  const EffectParam percentKey = {HGRAPH_KEY_PERCENT, -1, -1, 100};
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12156* dlg = LevelsOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    PreviewCount count(dialog);
    FxLevelSettings& s = dlg->levels->levels;
    // Reset on the defaults asks for nothing.
    Click(dialog, 113);
    EXPECT_EQ(count.Take(), 0);

    TypeInto(dialog, 163, "2.50");
    // Gamma is kept in hundredths, so 2.50 is stored as 250.
    EXPECT_EQ(s.gamma[0], 250);
    EXPECT_EQ(SliderGetValue(dialog, 174), 58);
    EXPECT_EQ(count.Take(), 1);
    // The slider is coarser than the field: 250 and 244 both lie at position 58. A notice without
    // a move must therefore leave the typed 250 alone; only moving away to 57 and back to 58
    // replaces it with the slider's own value, 244.
    SliderSetValue(dialog, 174, 58);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(174, 0), 0);
    EXPECT_EQ(s.gamma[0], 250) << "the slider did not move";
    SliderSetValue(dialog, 174, 57);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(174, 0), 0);
    SliderSetValue(dialog, 174, 58);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(174, 0), 0);
    EXPECT_EQ(s.gamma[0], 244);
    EXPECT_DOUBLE_EQ(VfGetValue(dialog, 163, UNIT_PLAIN), 2.44);
    count.Take();

    // The mode box: checked, the percent field is off; cleared, it acts at once.
    EXPECT_EQ(dlg->graph.GetMode(), 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 172), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 171)));
    CheckDlgButton(dialog, 172, BST_UNCHECKED);
    Click(dialog, 172);
    EXPECT_EQ(dlg->graph.GetMode(), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 171)));
    const int32_t fivePercent = dlg->graph.scaleTop;
    // With 0 percent nothing is clipped, so the top of the scale is the highest bar itself.
    TypeInto(dialog, 171, "0");
    EXPECT_EQ(dlg->graph.GetPercent(), 0);
    EXPECT_EQ(uint32_t(dlg->graph.scaleTop), dlg->graph.barsMax);
    EXPECT_NE(dlg->graph.scaleTop, fivePercent);
    EXPECT_EQ(count.Take(), 0) << "the scaling is not a parameter";

    // Reset puts the defaults back and asks once.
    Click(dialog, 113);
    EXPECT_EQ(s.gamma[0], 100);
    EXPECT_EQ(SliderGetValue(dialog, 174), 50);
    EXPECT_EQ(count.Take(), 1);
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CHistogramEffect12156(doc, false), RUN_INTERACTIVE);
  EXPECT_EQ(EffectLoadParam(modeKey), -1) << "Cancel writes no scaling";
  EXPECT_EQ(EffectLoadParam(percentKey), -1);
  // A second run, since the keys are written only when the dialog closes with OK. The graph is set
  // directly here because its controls were tried above.
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12156* dlg = LevelsOf(dialog);
    dlg->graph.SetMode(0);
    dlg->graph.SetPercent(12);
    Click(dialog, IDOK);
  });
  RunCommand(new CHistogramEffect12156(doc, false), RUN_INTERACTIVE);
  EXPECT_EQ(EffectLoadParam(modeKey), 0);
  EXPECT_EQ(EffectLoadParam(percentKey), 12);
}

TEST_F(LevelsDialog, OptionsEditTheAutomaticRangeInPercent) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12156* dlg = LevelsOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    PreviewCount count(dialog);
    FxLevelSettings& s = dlg->levels->levels;
    // The shares are in hundredths of a percent, so 5 is shown as 0.05, and 0.25 and 1.5 typed in
    // the options come back as 25 and 150.
    s.autoLow = 5;
    s.autoHigh = 5;
    CheckDlgButton(dialog, 173, BST_CHECKED);
    Click(dialog, 173);
    EXPECT_EQ(s.useAuto, 1);
    EXPECT_EQ(count.Take(), 1);
    // The options dialog shows the shares as percents and stores them back in hundredths.
    WhenTheDialogRuns([&](HWND options) {
      EXPECT_NEAR(VfGetValue(options, 120, UNIT_PLAIN), 0.05, 1e-6);
      EXPECT_NEAR(VfGetValue(options, 121, UNIT_PLAIN), 0.05, 1e-6);
      VfSetValue(options, 120, 0.25, UNIT_PLAIN);
      VfSetValue(options, 121, 1.5, UNIT_PLAIN);
      Click(options, IDOK);
    });
    Click(dialog, 175);
    EXPECT_EQ(s.autoLow, 25);
    EXPECT_EQ(s.autoHigh, 150);
    EXPECT_EQ(count.Take(), 1) << "the automatic range is on: rebuilt and previewed";
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CHistogramEffect12156(doc, false), RUN_INTERACTIVE);
}

// Runs an effect directly on copies of the photo, without a document or a dialog. The result stays
// empty when an image could not be made or the run did not finish, which the caller has to check
// before comparing.
std::vector<uint8_t> EngineOutput(int32_t type, int w, int h, const std::vector<uint8_t>& photo,
                                  EffectDesc* desc) {
  ImageHeader* src = ImageOfBytes(type, w, h, photo);
  ImageHeader* dst = ImageOfBytes(type, w, h, photo);
  std::vector<uint8_t> out;
  if (src && dst && FxRunOnce(dst, src, desc, nullptr) == FX_DONE) out = ImageBytes(dst);
  ImgFree(src);
  ImgFree(dst);
  return out;
}

TEST_F(LevelsDialog, OkGivesTheTableMapOfTheLevelsAndLooksAsReviewed) {
  constexpr int W = 640, H = 480;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  // Copied before any command runs, as both the input of the expected result and what Undo has to
  // restore.
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  CHistogramEffect12156 fresh(doc, false);
  // Starts from the settings of a newly made command and changes just the three values typed into
  // the dialog below, so the two sides differ only in the path taken: tables built here against
  // tables built by the dialog.
  FxLevelSettings settings = fresh.levels;
  settings.inLow[0] = 20;
  settings.inHigh[0] = 200;
  settings.gamma[0] = 150;
  uint8_t tables[FX_TABLE_BYTES];
  FxBuildLevelTables(tables, IMG_RGB24, nullptr, settings);
  const std::vector<uint8_t> expected =
      EngineOutput(IMG_RGB24, W, H, photo, FxCreateTableMap(IMG_RGB24, tables));
  ASSERT_FALSE(expected.empty());
  WhenTheDialogRuns([&](HWND dialog) {
    Serve();
    TypeInto(dialog, 162, "20");
    TypeInto(dialog, 164, "200");
    TypeInto(dialog, 163, "1.50");
    // The graph clips 10 % of its bars' area; the next start's X11 run looks the same.
    CheckDlgButton(dialog, 172, BST_UNCHECKED);
    // The scaling changes the drawing of the graph alone; the exact comparison after OK would fail
    // if it reached the pixels.
    Click(dialog, 172);
    TypeInto(dialog, 171, "10");
    HeadlessPress(VK_TAB);  // from Reset on to OK
    Tick(1000);
    EXPECT_EQ(DialogShot(dialog, "dialog_12156_rgb"), "");
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(RunCommand(new CHistogramEffect12156(doc, false), 7), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), expected);
  // Undo must bring back every byte, and the document has to be idle before its pixels are read.
  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
}

}  // namespace
