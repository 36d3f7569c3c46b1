// The rasterising options over the probe module: a drawing begun with options asks for its
// bitmap (the depth, size and resolution tables, the memory estimate, the stored settings
// taken unseen), a raster format's own options ask for the depths it can write, a cancel
// fails the step, and the raster target the layer describes for the rendering pipeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "framework/core/module_state.h"
#include "foundation/units.h"
#include "io/dialogs/rasterize_dialog.h"
#include "io/filter/filter_api.h"
#include "io/import/options_step.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "tests/io/dialogs/options/dialog_steps.h"
#include "tests/io/filter/probe.h"
#include "tests/platform/user/golden.h"
#include "ui/controls/value_field_api.h"

namespace {

// Drives the raster options through the calls that ask for them, FltBegin for a drawing and
// FltExportOptions for a raster format, and checks the pure calculations beside them. A queued
// step works the dialog while the call waits; its choice comes back in the request and its state
// and is written to the settings file, from which a run without a dialog takes it. Each request is
// closed with FltEnd and then freed. Areas are in units of 254000 to the inch, resolutions in the
// dialog in dots per inch, and those in the request in the unit of FltResolutionFromDpi.
constexpr int32_t INCH = 254000;
enum : int {
  ID_KEEP = 135, ID_DITHER = 147, ID_DEPTHS = 165, ID_SIZES = 166, ID_WIDTH = 169, ID_HEIGHT = 170,
  ID_XRES = 174, ID_YRES = 175, ID_SAME = 178, ID_MEMORY = 180, ID_SMOOTH_SOME = 272,
  ID_SMOOTH_HALVED = 277, ID_RESOLUTIONS = 270,
};

class Rasterize : public testing::Test {
 protected:
  void SetUp() override {
    // The layer has to run before the dialog is installed as its options procedure; TearDown takes
    // that procedure out again.
    ASSERT_EQ(StartProbeDrawingLayer(), 1);
    RasterizeDialogInstall();
    AfxSetResourceHandle(g_resModule);
    ASSERT_TRUE(ControlsRegisterClasses());
    settings_ = IoScratchFolder() + "raster.ini";
    // A choice stored by an earlier test would replace the defaults that the expected numbers rest
    // on.
    std::remove(settings_.c_str());
    drawing_ = IoWriteFile("picture.prd", std::string(64, '\x07'));
  }
  void TearDown() override {
    FltSetRasterOptionsProc(nullptr);
    PendingKeySteps().clear();
  }

  // A request for the drawing of 2 x 1 inches (no resolution of its own), with options.
  FilterRequest DrawingRequest(uint32_t flags = 0, uint32_t flags2 = 0) {
    FilterRequest r = IoRequest();
    r.fileName = drawing_.data();
    r.flags = FRQ_OPTIONS | flags;
    r.flags2 = flags2;
    // The order is left, top, right, bottom, with y growing upwards, so the top is the larger
    // value.
    r.area[0] = 0;
    r.area[1] = INCH;
    r.area[2] = 2 * INCH;
    r.area[3] = 0;
    r.settingsPath = settings_.data();
    return r;
  }
  // Gives -1 for a key that is not stored.
  int Stored(const char* key) {
    return int(GetPrivateProfileIntA(ResLoadString(24954), key, -1, settings_.c_str()));
  }

  std::string settings_, drawing_;
};

double Value(HWND dialog, int id) { return VfGetValue(dialog, id, UNIT_COUNT_WHOLE); }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
// Setting the value alone is not typing: the dialog recalculates its other fields on the commit
// notice, which must come after the value is in place.
void Type(HWND dialog, int id, double value) {
  VfSetValue(dialog, id, value, UNIT_COUNT_WHOLE);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), LPARAM(GetDlgItem(dialog, id)));
}
std::string Text(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

TEST(RasterTarget, PixelKindsSizesAndThePageOfADrawingWithoutArea) {
  // At 4 and 8 bits either the grey flag or colour model 5 selects the grey kind, 9 and 2 instead
  // of 10 and 3. At 24 bits grey makes no difference, and depths outside the table, such as 16,
  // fall to kind 1.
  struct Case {
    int32_t bits;
    int grey;
    int32_t model;
    int32_t kind;
  } cases[] = {{4, 1, 0, 9}, {4, 0, 5, 9}, {4, 0, 0, 10}, {8, 1, 0, 2}, {8, 0, 5, 2},
               {8, 0, 0, 3}, {24, 1, 0, 4}, {32, 0, 0, 6}, {1, 0, 0, 1}, {16, 0, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(FltRasterPixelKind(c.bits, c.grey, c.model), c.kind) << c.bits << " " << c.grey;

  FilterRequest r = IoRequest();
  r.width = 300;
  r.height = 200;
  r.bitsPerPixel = 8;
  r.xResolution = r.yResolution = FltResolutionFromDpi(150);
  // A drawing without an area gets a page centred on the origin: 2 x 1016000 / 254000 = 8 inches
  // wide and 2 x 1397000 / 254000 = 11 high.
  FltDefaultDrawingArea(&r);
  EXPECT_EQ((std::vector<int32_t>(r.area, r.area + 4)),
            (std::vector<int32_t>{-1016000, 1397000, 1016000, -1397000}));
  RasterTargetParams p = FltRasterTargetParams(&r, 1, 1, 1);
  // The resolution is kept in dots per metre times 1000: 150 / 0.0254 = 5905.512, hence 5905512.
  // The device resolution stays 300 whatever the request says.
  EXPECT_EQ((std::vector<int32_t>{p.width, p.height, p.pixelKind, p.bands, p.deviceDpi, p.copies,
                                  p.ditherMode, p.smoothing, p.xResolution}),
            (std::vector<int32_t>{300, 200, 2, 40, 300, 1, 3, 1, 5905512}));
  // With this flag the target is twice as large on each side, 600 x 400 for a request of 300 x
  // 200.
  r.flags2 = FRQ2_HALF_SIZE;
  p = FltRasterTargetParams(&r, 0, 0, 0);
  EXPECT_EQ((std::vector<int32_t>{p.width, p.height, p.pixelKind, p.ditherMode}),
            (std::vector<int32_t>{600, 400, 3, 0}));
  // An area given stays.
  r.area[3] = 5;
  // The area is no longer empty, so the second call must not put the page back over it.
  FltDefaultDrawingArea(&r);
  EXPECT_EQ(r.area[3], 5);
}

TEST(RasterTarget, TheMemoryEstimatePadsRowsToWholeBytesOfFour) {
  // A row is 4800 x 32 = 153600 bits, already a multiple of four, or 19200 bytes; 4800 such rows
  // make 92160000.
  EXPECT_EQ(RasterMemoryBytes(4800, 4800, 32), 92160000u);
  EXPECT_EQ(RasterMemoryBytes(3, 1, 1), 0u);   // (3 + 3) & ~3 = 4 bits
  EXPECT_EQ(RasterMemoryBytes(5, 2, 1), 2u);   // 8 bits a row
  EXPECT_EQ(RasterMemoryBytes(100, 10, 24), 3000u);
}

TEST_F(Rasterize, TheBeginStepAsksByTheTablesAndKeepsTheChoiceForTheNextRun) {
  std::vector<std::string> depths;
  std::vector<bool> ditherFree;
  std::vector<std::vector<double>> sizes, resolutions;
  std::vector<bool> keepFree;
  std::string memory, golden, caption;
  double xAfterY = 0, yTyped = 0;
  int resolutionListAfterTyping = -1;
  std::vector<double> fromResolution;
  Steps({[&](HWND dialog) {
           char text[64] = {};
           GetWindowTextA(dialog, text, sizeof text);
           caption = text;
           UpdateWindow(dialog);
           RECT r;
           GetWindowRect(dialog, &r);
           Surface screen;
           golden = HeadlessScreenshot(&screen)
                        ? CompareGolden(SurfaceCrop(screen, r), "io/dialogs", "rasterize_24847")
                        : "no screenshot";
           // Each entry is picked while it is listed, because the dither box is enabled or
           // disabled by the depth chosen.
           for (int i = 0; i < int(SendDlgItemMessageA(dialog, ID_DEPTHS, CB_GETCOUNT, 0, 0)); ++i) {
             char entry[64] = {};
             SendDlgItemMessageA(dialog, ID_DEPTHS, CB_GETLBTEXT, WPARAM(i), LPARAM(entry));
             depths.push_back(entry);
             Pick(dialog, ID_DEPTHS, i);
             ditherFree.push_back(Enabled(dialog, ID_DITHER));
           }
           Pick(dialog, ID_SIZES, 4);
           Type(dialog, ID_WIDTH, 4800);
           Type(dialog, ID_HEIGHT, 4800);
           // Entry 5 is 32 bits deep, so 4800 x 4800 must show the 92,160,000 bytes of the
           // estimate tested above.
           Pick(dialog, ID_DEPTHS, 5);
           memory = Text(dialog, ID_MEMORY);
           // The fixed sizes set both sides themselves, so the box that keeps proportions is
           // disabled with them.
           for (int i = 1; i <= 3; ++i) {
             Pick(dialog, ID_SIZES, i);
             sizes.push_back({Value(dialog, ID_WIDTH), Value(dialog, ID_HEIGHT)});
             keepFree.push_back(Enabled(dialog, ID_KEEP));
           }
           // Typing a width makes the size custom again.
           Type(dialog, ID_WIDTH, 700);
           keepFree.push_back(Enabled(dialog, ID_KEEP));
           // This is the index in the size list, not a size; 4 is the custom entry.
           sizes.push_back({double(SendDlgItemMessageA(dialog, ID_SIZES, CB_GETCURSEL, 0, 0))});
           // Entry 6 is left out because it is the custom resolution and sets no values of its
           // own.
           for (int i : {0, 1, 2, 3, 4, 5, 7}) {
             Pick(dialog, ID_RESOLUTIONS, i);
             resolutions.push_back({Value(dialog, ID_XRES), Value(dialog, ID_YRES),
                                    double(Checked(dialog, ID_SAME))});
           }
           Pick(dialog, ID_RESOLUTIONS, 4);  // 200 x 100, the same resolution cleared
           Type(dialog, ID_YRES, 150);
           // The box for equal resolutions was cleared by 200 x 100, so a typed y of 150 must
           // leave x at 200.
           xAfterY = Value(dialog, ID_XRES);
           yTyped = Value(dialog, ID_YRES);
           resolutionListAfterTyping = int(SendDlgItemMessageA(dialog, ID_RESOLUTIONS, CB_GETCURSEL, 0, 0));
           Pick(dialog, ID_SIZES, 0);  // from the resolution: 2 x 1 inches
           // 2 inches at 200 dots give 400 and 1 inch at 150 gives 150.
           fromResolution = {Value(dialog, ID_WIDTH), Value(dialog, ID_HEIGHT)};
           Pick(dialog, ID_DEPTHS, 4);  // 24 bits: no dithering
           Command(dialog, IDOK);
         }});
  FilterRequest r = DrawingRequest();
  ASSERT_EQ(FltBegin(&r), 1) << std::hex << r.errorCode;
  EXPECT_EQ(caption, ResLoadString(24903));
  EXPECT_EQ(golden, "");
  std::vector<std::string> texts;
  // The ids are in the order of the list, which is not their numeric order.
  for (UINT id : {24916u, 24918u, 24917u, 24919u, 24920u, 24921u}) texts.push_back(ResLoadString(id));
  EXPECT_EQ(depths, texts);
  EXPECT_EQ(ditherFree, (std::vector<bool>{true, true, false, true, false, false}));
  EXPECT_EQ(memory, "92,160,000 " + std::string(ResLoadString(24933)));
  EXPECT_EQ(sizes, (std::vector<std::vector<double>>{{640, 480}, {800, 600}, {1024, 768}, {4}}));
  EXPECT_EQ(keepFree, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(resolutions, (std::vector<std::vector<double>>{{300, 300, 1}, {200, 200, 1}, {150, 150, 1},
                                                           {75, 75, 1}, {200, 100, 0}, {100, 100, 1},
                                                           {300, 300, 1}}));
  EXPECT_EQ(xAfterY, 200);
  EXPECT_EQ(yTyped, 150);
  EXPECT_EQ(resolutionListAfterTyping, 6);
  EXPECT_EQ(fromResolution, (std::vector<double>{400, 150}));
  // The request takes the choice.
  EXPECT_EQ((std::vector<int32_t>{r.width, r.height, r.xResolution, r.yResolution, r.bitsPerPixel,
                                  r.outBitsPerPixel, r.pageCount, r.page, int32_t(r.pageKind),
                                  r.subItemCount}),
            (std::vector<int32_t>{400, 150, FltResolutionFromDpi(200), FltResolutionFromDpi(150), 24,
                                  24, 1, 1, 1, 0}));
  ASSERT_NE(r.state, nullptr);
  EXPECT_EQ(r.state->dither, 0);
  EXPECT_EQ(r.state->grey, 0);
  FltEnd(&r);
  IoFreeRequest(&r);
  EXPECT_EQ(Stored("Dither"), 0);
  // The depth is stored as its list index, so 4 stands for 24 bits. The resolutions are stored in
  // dots per inch, not in the unit of the request.
  EXPECT_EQ(Stored("Depth"), 4);
  EXPECT_EQ(Stored("XResolution"), 200);
  EXPECT_EQ(Stored("YResolution"), 150);
  EXPECT_EQ(Stored("SizePreset"), 0);

  // With FRQ_NO_DIALOG the stored choice is taken unseen.
  bool shown = false;
  // If a dialog did open, this step would note it and cancel, so the test would fail rather than
  // wait. Otherwise the step stays queued until TearDown clears it.
  Steps({[&shown](HWND dialog) {
    shown = true;
    Command(dialog, IDCANCEL);
  }});
  FilterRequest unseen = DrawingRequest(FRQ_NO_DIALOG);
  ASSERT_EQ(FltBegin(&unseen), 1);
  EXPECT_FALSE(shown);
  EXPECT_EQ((std::vector<int32_t>{unseen.width, unseen.height, unseen.bitsPerPixel}),
            (std::vector<int32_t>{400, 150, 24}));
  FltEnd(&unseen);
  IoFreeRequest(&unseen);
}

TEST_F(Rasterize, CancelFailsTheBeginAndTheHalvedSizeKeepsItsFlagOnlyForItsChoice) {
  struct Case {
    const char* name;
    uint32_t flags2;
    int button;  // the smoothing radio button, or IDCANCEL
    int32_t result;
    uint32_t code;
    // The half-size bit expected after OK; it survives only together with the halved smoothing.
    uint32_t flags2After;
    int32_t smoothing;
  } cases[] = {
      {"cancelled", 0, IDCANCEL, 0, FLT_ERR_CANCEL, 0, 0},
      {"plain template, edges", 0, ID_SMOOTH_SOME, 1, 0, 0, 1},
      {"halved kept", FRQ2_HALF_SIZE, ID_SMOOTH_HALVED, 1, 0, FRQ2_HALF_SIZE, 0},
      {"halved dropped", FRQ2_HALF_SIZE, ID_SMOOTH_SOME, 1, 0, 0, 1},
  };
  std::vector<LONG> widths;
  for (const Case& c : cases) {
    Steps({[&c, &widths](HWND dialog) {
      RECT r;
      GetWindowRect(dialog, &r);
      widths.push_back(r.right - r.left);
      // The dialog is closing after the cancel, so the step must not go on to the radio buttons.
      if (c.button == IDCANCEL) return Command(dialog, IDCANCEL);
      // No click is sent: the dialog reads the radio buttons when OK is pressed. 268 is the first
      // button of the group.
      CheckRadioButton(dialog, 268, ID_SMOOTH_HALVED, c.button);
      Command(dialog, IDOK);
    }});
    FilterRequest r = DrawingRequest(0, c.flags2);
    EXPECT_EQ(FltBegin(&r), c.result) << c.name;
    EXPECT_EQ(r.errorCode, c.code) << c.name;
    if (c.result) {
      EXPECT_EQ(r.flags2 & FRQ2_HALF_SIZE, c.flags2After) << c.name;
      EXPECT_EQ(r.state->smoothing, c.smoothing) << c.name;
    } else {
      EXPECT_EQ(r.state, nullptr) << "a cancelled begin gives back what it opened";
    }
    FltEnd(&r);
    IoFreeRequest(&r);
  }
  // The comparison below indexes the widths, so each case must have opened a dialog.
  ASSERT_EQ(widths.size(), 4u);
  EXPECT_NE(widths[1], widths[2]) << "the halved size asks on the other template";
}

TEST_F(Rasterize, ARasterFormatsOwnOptionsOfferTheDepthsItWrites) {
  std::vector<std::string> depths;
  std::string caption;
  Steps({[&](HWND dialog) {
    char text[64] = {};
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    for (int i = 0; i < int(SendDlgItemMessageA(dialog, ID_DEPTHS, CB_GETCOUNT, 0, 0)); ++i) {
      char entry[64] = {};
      SendDlgItemMessageA(dialog, ID_DEPTHS, CB_GETLBTEXT, WPARAM(i), LPARAM(entry));
      depths.push_back(entry);
    }
    // Entry 0 is the first depth this format offers. In the full list of a drawing the same text
    // is entry 2, so indexes do not carry over between the two.
    Pick(dialog, ID_DEPTHS, 0);  // 8-bit grey
    Pick(dialog, ID_SIZES, 2);
    CheckRadioButton(dialog, 268, ID_SMOOTH_HALVED, ID_SMOOTH_HALVED);
    Command(dialog, IDOK);
  }});
  FilterRequest r = IoRequest();
  r.formatId = PROBE_ID;
  r.settingsPath = settings_.data();
  FltExportOptions(&r);
  EXPECT_EQ(caption, ResLoadString(24904));
  // The probe writes RGB (24 bits) and grey.
  EXPECT_EQ(depths, (std::vector<std::string>{ResLoadString(24917), ResLoadString(24920)}));
  // Entry 2 of the sizes is 800 x 600, and the grey depth gives 8 bits.
  EXPECT_EQ((std::vector<int32_t>{r.width, r.height, r.bitsPerPixel, r.pageCount}),
            (std::vector<int32_t>{800, 600, 8, 1}));
  EXPECT_TRUE(r.flags2 & FRQ2_HALF_SIZE);
  ASSERT_NE(r.state, nullptr);
  EXPECT_EQ(r.state->grey, 1);
  EXPECT_EQ(r.state->smoothing, 0);
  FltEnd(&r);
  IoFreeRequest(&r);

  // Not asked when the request says so.
  bool shown = false;
  Steps({[&shown](HWND dialog) {
    shown = true;
    Command(dialog, IDCANCEL);
  }});
  // Width 0 below shows that the request is left unfilled as well as the dialog unopened.
  FilterRequest quiet = IoRequest();
  quiet.formatId = PROBE_ID;
  quiet.flags2 = FRQ2_NO_RASTER_OPTIONS;
  FltExportOptions(&quiet);
  EXPECT_FALSE(shown);
  EXPECT_EQ(quiet.width, 0);
  FltEnd(&quiet);
  IoFreeRequest(&quiet);
}

TEST_F(Rasterize, AStoredDepthOutOfRangeFailsAndAPictureWithoutSizeKeepsItsFields) {
  // The depth is an index into a list of six, 0 to 5. Unlike a size or a resolution, 9 is not
  // brought into range but fails the begin.
  WritePrivateProfileStringA(ResLoadString(24954), "Depth", "9", settings_.c_str());
  FilterRequest bad = DrawingRequest(FRQ_NO_DIALOG);
  EXPECT_EQ(FltBegin(&bad), 0);
  EXPECT_EQ(bad.errorCode, FLT_ERR_MODULE);
  FltEnd(&bad);
  IoFreeRequest(&bad);

  // Kept proportions of a picture of no size: the other side stays as it was.
  std::vector<double> after;
  Steps({[&after](HWND dialog) {
    // The height is typed before the proportions are kept, so it is 100 when the width changes. A
    // picture of no size has no ratio to apply, and 100 has to remain.
    Pick(dialog, ID_SIZES, 4);
    Type(dialog, ID_HEIGHT, 100);
    Click(dialog, ID_KEEP, true);
    Type(dialog, ID_WIDTH, 500);
    after = {Value(dialog, ID_WIDTH), Value(dialog, ID_HEIGHT)};
    Command(dialog, IDCANCEL);
  }});
  FilterRequest r = DrawingRequest();
  // The other two sides are 0 already, so this empties the whole area.
  r.area[1] = r.area[2] = 0;
  EXPECT_EQ(FltBegin(&r), 0);
  EXPECT_EQ(after, (std::vector<double>{500, 100}));
  FltEnd(&r);
  IoFreeRequest(&r);
}

TEST_F(Rasterize, ADrawingReadWithoutAreaIsReadAtThePage) {
  FilterRequest r = DrawingRequest(FRQ_NO_DIALOG);
  r.area[1] = r.area[2] = 0;
  ASSERT_EQ(FltBegin(&r), 1);
  // The size from the drawing's empty area is the dialog's smallest, 32 x 32.
  EXPECT_EQ((std::vector<int32_t>{r.width, r.height}), (std::vector<int32_t>{32, 32}));
  // The import, not the begin, puts in the page of 8 x 11 inches, after the size has been settled
  // at 32 x 32.
  EXPECT_EQ(FltImport(&r), 1);
  EXPECT_EQ((std::vector<int32_t>(r.area, r.area + 4)),
            (std::vector<int32_t>{-1016000, 1397000, 1016000, -1397000}));
  FltEnd(&r);
  IoFreeRequest(&r);
}

// The choice taken unseen is the one OK would take: the file's resolution, which a format gives
// in the raster engine's unit, read in dots per inch, and what the file and the settings give
// held to the fields' ranges. Taken as it stood, a resolution of 150 dots per inch made a
// bitmap of millions of pixels a side.
TEST_F(Rasterize, TheChoiceTakenUnseenIsTheOneTheFieldsWouldHold) {
  struct Case {
    const char* name;
    int32_t fileDpi;  // 0: the file gives none
    std::vector<std::pair<const char*, const char*>> stored;
    // Width and height follow from the 2 x 1 inches: 150 dots give 300 x 150. 1200 is held to 600
    // and gives 1200 x 600; 10 and 9000 become 60 and 600 and give 120 x 600. In the last case the
    // preset 4 takes the stored sides instead, held to 4800 and 32.
    std::vector<int32_t> taken;  // width, height, x and y resolution in dots per inch
  } cases[] = {
      {"the file's 150 dpi", 150, {}, {300, 150, 150, 150}},
      {"the file's 1200 dpi held to 600", 1200, {}, {1200, 600, 600, 600}},
      {"stored resolutions out of range", 0, {{"XResolution", "10"}, {"YResolution", "9000"}},
       {120, 600, 60, 600}},
      {"a stored size out of range",
       0,
       {{"SizePreset", "4"}, {"Width", "100000"}, {"Height", "-5"}},
       {4800, 32, 300, 300}},
  };
  for (const Case& c : cases) {
    // The settings of the case before must not reach this one.
    std::remove(settings_.c_str());
    for (const auto& [key, value] : c.stored)
      WritePrivateProfileStringA(ResLoadString(24954), key, value, settings_.c_str());
    FilterRequest r = DrawingRequest(FRQ_NO_DIALOG);
    // With 0 the resolution comes from the settings, or is 300 if they have none.
    r.xResolution = r.yResolution = c.fileDpi ? FltResolutionFromDpi(c.fileDpi) : 0;
    ASSERT_EQ(FltBegin(&r), 1) << c.name;
    EXPECT_EQ((std::vector<int32_t>{r.width, r.height, r.xResolution, r.yResolution}),
              (std::vector<int32_t>{c.taken[0], c.taken[1], FltResolutionFromDpi(c.taken[2]),
                                    FltResolutionFromDpi(c.taken[3])}))
        << c.name;
    FltEnd(&r);
    IoFreeRequest(&r);
  }
}

// With no one to answer (the probe says so) neither the begin's dialog nor the options step's
// asks: the stored choice is taken, and the options step takes the format's options unseen.
TEST_F(Rasterize, NoDialogAsksWhenNoOneMayBeAsked) {
  bool shown = false;
  Steps({[&shown](HWND dialog) {
    shown = true;
    Command(dialog, IDCANCEL);
  }});
  // The probe's 0 means that no one can answer. It holds for the whole layer, so it is removed
  // before the first check.
  FltSetOptionsAskProbe([] { return 0; });
  FilterRequest r = DrawingRequest();
  const int begun = FltBegin(&r);
  const int stepped = FltRunOptionsStep(1, &r);
  FltSetOptionsAskProbe(nullptr);
  EXPECT_EQ(begun, 1);
  EXPECT_FALSE(shown);
  // Nothing is stored, so the default of 300 dots applies: 2 x 300 by 1 x 300.
  EXPECT_EQ((std::vector<int32_t>{r.width, r.height}), (std::vector<int32_t>{600, 300}));
  EXPECT_EQ(stepped, 1);
  // The request was made without this flag; it is set on the way, which keeps the format's own
  // options from asking too.
  EXPECT_TRUE(r.flags & FRQ_NO_DIALOG);
  FltEnd(&r);
  IoFreeRequest(&r);
}

}  // namespace
