// The open dialog of a file of several frames, in the running application on the headless
// screen, over a three-frame GIF that ImageMagick writes: the fit of the preview to a frame's
// shape, the step buttons at the ends, the range held inside the file with start below end, a
// play kept to the range at the file's delay (a tenth of a second without one), Stop on the
// frame shown last, each frame read once however often it changed before a paint, the glyphs
// of the buttons, its picture at frame 2, a file it cannot read; and the open command reading
// the range chosen in it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "io/dialogs/open_preview.h"
#include "io/filter/filter_api.h"
#include "io/import/filter_layer.h"
#include "io/import/row_sinks.h"
#include "platform/backend/headless/headless.h"
#include "foundation/units.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/surface.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/road/frames_gif.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"

namespace {

namespace fs = std::filesystem;

constexpr int ID_FIRST = 1001, ID_LAST = 1002, ID_PREVIOUS = 1003,
              ID_NEXT = 1004, ID_START = 1006, ID_END = 1008, ID_TEXT = 1009, ID_RANGE = 1011,
              ID_PREVIEW = 1012, ID_PLAY = 1013, ID_RANGE_ONLY = 1014, ID_STOP = 1015;
constexpr UINT_PTR PLAY_TIMER = 117;
// The frames have the height of the preview's place (280 x 182), which narrows to their width
// and then shows them pixel for pixel.
constexpr int WIDTH = 240, HEIGHT = 182, PLACE_WIDTH = 280;

// Rows the import wrote into result images.
int64_t g_rows = 0;
int32_t CountRows(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                  int32_t rowBytes, int32_t percent, void* context) {
  g_rows += count;
  return ImportSinkImage(rows, y, x, count, width, rowBytes, percent, context);
}

// The range control of the test: what the dialog set on it.
struct RangeSeen {
  int32_t minimum = -1, maximum = -1, lower = -1, upper = -1;
} g_range;
int g_rangeMarker = 0;
const RangeControlCalls RECORDING_RANGE = {
    [](HWND dialog, int id) -> void* {
      // A plain window in the slider's place.
      SetWindowLongPtrA(GetDlgItem(dialog, id), GWLP_WNDPROC, LONG_PTR(&DefWindowProcA));
      return &g_rangeMarker;
    },
    [](void*, int32_t minimum, int32_t maximum) {
      g_range.minimum = minimum;
      g_range.maximum = maximum;
    },
    [](void*, int32_t lower, int32_t upper) {
      g_range.lower = lower;
      g_range.upper = upper;
    },
    [](void*) {}};

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

std::string Text(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// The range control telling of a new range.
void RangeChosen(HWND dialog, int32_t lower, int32_t upper) {
  RangeChangeNotify note = {};
  note.header.hwndFrom = GetDlgItem(dialog, ID_RANGE);
  note.header.idFrom = ID_RANGE;
  note.header.code = RANGE_NOTIFY_CHANGED;
  note.lower = lower;
  note.upper = upper;
  SendMessageA(dialog, WM_NOTIFY, ID_RANGE, LPARAM(&note));
}

// A value typed into a field and taken over.
void Commit(HWND dialog, int id, double value) {
  VfSetValue(dialog, id, value, UNIT_PLAIN_WHOLE);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), LPARAM(GetDlgItem(dialog, id)));
}

// Which of the four step buttons can be pressed: first, previous, next, last.
// The caption and the message of the box that is up, as "caption: message".
KeyStep NoteBox(std::string* out) {
  return [out](HWND box) {
    char text[256] = {};
    GetWindowTextA(box, text, sizeof text);
    *out = text;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      GetWindowTextA(c, text, sizeof text);
      if (std::string(text).find("lie") != std::string::npos) *out += std::string(": ") + text;
    }
  };
}

std::vector<bool> Steppable(HWND dialog) {
  return {Enabled(dialog, ID_FIRST), Enabled(dialog, ID_PREVIOUS), Enabled(dialog, ID_NEXT),
          Enabled(dialog, ID_LAST)};
}

// The screen's pixels of a window, once everything waiting is painted.
Surface WindowPixels(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  UpdateWindow(GetAncestor(window, GA_ROOT));
  Surface screen;
  EXPECT_TRUE(HeadlessScreenshot(&screen));
  return SurfaceCrop(screen, r);
}

TEST(FramePreviewFit, ThePlaceNarrowsToTheImageCentred) {
  struct Case {
    int32_t width, height;
    RECT fit;
  } cases[] = {
      {400, 100, {10, 95, 210, 145}},  // wider: the height shrinks, centred
      {100, 400, {85, 20, 135, 220}},  // taller: the width shrinks, centred
      {200, 99, {10, 70, 210, 170}},   // an odd difference keeps one pixel more
      {2000, 1, {10, 120, 210, 120}},  // too thin to show
      {0, 480, {10, 20, 210, 220}},    // no pixels: the place as it was
      {640, 0, {10, 20, 210, 220}},
  };
  for (const Case& c : cases) {
    const RECT fit = FitPlaceToImage({10, 20, 210, 220}, c.width, c.height);
    EXPECT_EQ((std::vector<LONG>{fit.left, fit.top, fit.right, fit.bottom}),
              (std::vector<LONG>{c.fit.left, c.fit.top, c.fit.right, c.fit.bottom}))
        << c.width << " x " << c.height;
  }
}

class FramePreview : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(GdiSetScreen(1024, 768, 32));
    const char* tmp = std::getenv("TEST_TMPDIR");
    folder_ = fs::path(tmp ? tmp : "/tmp") / ("frame-preview-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    gif_ = (folder_ / "anim.gif").string();
    ASSERT_TRUE(WriteThreeFrameGif(gif_, WIDTH, HEIGHT));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(FilterLayerInit(g_colorContext));
    layerStarted_ = true;
    FltSetImportSinks(CountRows, ImportSinkTempFile, ImportSinkHost);
    OpenPreviewSetRangeControl(&RECORDING_RANGE);
  }
  void TearDown() override {
    OpenPreviewSetRangeControl(nullptr);
    if (layerStarted_) FilterLayerExit();
    if (started_) Stop();
    GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
    fs::remove_all(folder_);
    ShellTest::TearDown();
  }

  fs::path folder_;
  std::string gif_;
  bool layerStarted_ = false;
};

TEST_F(FramePreview, StepsRangeAndPlayKeepTheirBounds) {
  COpenPreviewDlg dialog(gif_.c_str(), 3, 1, HWND(0));
  std::vector<bool> atFirst, atLast, between;
  std::string firstText, lastText;
  double startMax = 0, endMin = 0;
  int32_t heldStart = 0, heldEnd = 0;
  std::vector<int32_t> played, playedWhole;
  bool okWhilePlaying = true, stopWhilePlaying = false, okAfter = false, stopAfter = true;
  int32_t afterStop = 0, afterWholeStop = 0;
  std::string textAfterStop;
  std::string boxes[2];
  Steps({[&](HWND d) {
    atFirst = Steppable(d);
    firstText = Text(d, ID_TEXT);
    Click(d, ID_LAST);
    atLast = Steppable(d);
    lastText = Text(d, ID_TEXT);
    Click(d, ID_PREVIOUS);
    between = Steppable(d);
    // The range slider chooses 2 to 3: each field's limit follows the other's value.
    RangeChosen(d, 2, 3);
    startMax = VfFromItem(d, ID_START)->GetMax(UNIT_PLAIN_WHOLE);
    endMin = VfFromItem(d, ID_END)->GetMin(UNIT_PLAIN_WHOLE);
    // Values past the other end are held by the limits, and the user is told so (the next
    // steps answer the boxes).
    Commit(d, ID_START, 3);
    Commit(d, ID_END, 1);
    heldStart = dialog.rangeStart;
    heldEnd = dialog.rangeEnd;
    // From frame 1, outside the range, a play of the range starts at its start and wraps at
    // its end.
    Click(d, ID_FIRST);
    Click(d, ID_PLAY);
    okWhilePlaying = Enabled(d, IDOK);
    stopWhilePlaying = Enabled(d, ID_STOP);
    HWND preview = GetDlgItem(d, ID_PREVIEW);
    played.push_back(dialog.preview.CurrentFrame());
    for (int tick = 0; tick < 3; ++tick) {
      SendMessageA(preview, WM_TIMER, PLAY_TIMER, 0);
      played.push_back(dialog.preview.CurrentFrame());
    }
    Click(d, ID_STOP);
    afterStop = dialog.currentFrame;
    textAfterStop = Text(d, ID_TEXT);
    okAfter = Enabled(d, IDOK);
    stopAfter = Enabled(d, ID_STOP);
    // The whole file plays from the frame shown, wrapping from the last to the first.
    Click(d, ID_RANGE_ONLY);
    Click(d, ID_PLAY);
    playedWhole.push_back(dialog.preview.CurrentFrame());
    SendMessageA(preview, WM_TIMER, PLAY_TIMER, 0);
    playedWhole.push_back(dialog.preview.CurrentFrame());
    Click(d, ID_STOP);
    afterWholeStop = dialog.currentFrame;
    Click(d, IDOK);
  }, NoteBox(&boxes[0]), Press(VK_RETURN), NoteBox(&boxes[1]), Press(VK_RETURN)});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(atFirst, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(atLast, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(between, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(firstText, "Frame 1 of 3");
  EXPECT_EQ(lastText, "Frame 3 of 3");
  EXPECT_EQ(startMax, 2);
  EXPECT_EQ(endMin, 3);
  // Frame numbers have no unit and the fields no label: the box names the range alone.
  EXPECT_EQ(boxes[0], "Value Out of Range: The value must lie between 1 and 2. It has been set to 2.");
  EXPECT_EQ(boxes[1], "Value Out of Range: The value must lie between 3 and 3. It has been set to 3.");
  EXPECT_EQ(heldStart, 2);
  EXPECT_EQ(heldEnd, 3);
  EXPECT_EQ(g_range.lower, 2);
  EXPECT_EQ(g_range.upper, 3);
  EXPECT_EQ(played, (std::vector<int32_t>{2, 3, 2, 3}));
  EXPECT_FALSE(okWhilePlaying);
  EXPECT_TRUE(stopWhilePlaying);
  EXPECT_EQ(afterStop, 3);
  EXPECT_EQ(textAfterStop, "Frame 3 of 3");
  EXPECT_TRUE(okAfter);
  EXPECT_FALSE(stopAfter);
  EXPECT_EQ(playedWhole, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(afterWholeStop, 1);
  EXPECT_EQ(dialog.rangeStart, 2);
  EXPECT_EQ(dialog.rangeEnd, 3);
}

// The text-coloured pixels of a glyph button's face, from its top left one.
std::set<std::pair<int, int>> GlyphShape(const Surface& pixels, RECT r, uint32_t ink) {
  std::set<std::pair<int, int>> shape;
  for (int y = r.top + 2; y < r.bottom - 2; ++y)
    for (int x = r.left + 2; x < r.right - 2; ++x)
      if ((SurfaceRow(pixels, y)[x] & 0xFFFFFF) == ink) shape.insert({x, y});
  std::set<std::pair<int, int>> moved;
  if (shape.empty()) return moved;
  int left = shape.begin()->first, top = shape.begin()->second;
  for (const auto& [x, y] : shape) left = std::min(left, x), top = std::min(top, y);
  for (const auto& [x, y] : shape) moved.insert({x - left, y - top});
  return moved;
}

// The black pixels of the 21 x 21 glyph at `x0` of the button strip (a 4-bit BMP, colour 0
// black), from its top left one.
std::set<std::pair<int, int>> StripShape(const std::string& bmp, int x0) {
  auto u32 = [&](size_t at) { return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 |
                                     uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24; };
  const uint32_t bits = u32(10), width = u32(18), height = u32(22);
  const size_t stride = ((width + 1) / 2 + 3) / 4 * 4;
  Surface s;
  s.width = 21;
  s.height = 21;
  s.stride = 21;
  std::vector<uint32_t> pixels(21 * 21, 0xFFFFFF);
  for (uint32_t y = 0; y < height; ++y)
    for (int x = 0; x < 21; ++x) {
      const uint8_t pair = uint8_t(bmp[bits + (height - 1 - y) * stride + (x0 + x) / 2]);
      const int index = (x0 + x) % 2 ? pair & 0xF : pair >> 4;
      if (index == 0) pixels[y * 21 + x] = 0;
    }
  s.pixels = pixels.data();
  return GlyphShape(s, {-2, -2, 23, 23}, 0);
}

TEST_F(FramePreview, EachFrameIsReadOnceAtThePaintAndShownAsTheFileHoldsIt) {
  std::string frame2;
  ASSERT_EQ(std::system(("convert '" + gif_ + "[1]' -depth 8 rgb:" + (folder_ / "frame2.rgb").string()).c_str()), 0);
  {
    std::ifstream in(folder_ / "frame2.rgb", std::ios::binary);
    frame2.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(frame2.size(), size_t(WIDTH) * HEIGHT * 3);
  std::ifstream strip(std::string(LIMNER_TEST_DATA) + "/../../res/images/frame_buttons.bmp", std::ios::binary);
  const std::string bmp((std::istreambuf_iterator<char>(strip)), {});
  ASSERT_GT(bmp.size(), 118u);
  int64_t rowsAtPaint = -1, rowsAtSecondPaint = -1;
  int differing = -1;
  std::string golden = "not compared";
  struct Button {
    int id, x;
    bool same;
  } buttons[] = {{ID_PREVIOUS, 0, false}, {ID_PLAY, 21, false}, {ID_FIRST, 42, false},
                 {ID_NEXT, 63, false},    {ID_LAST, 84, false}, {ID_STOP, 105, false}};
  // Through the open command, with the shell's range slider.
  Steps({Type(gif_.c_str()), Press(VK_RETURN), WaitFor("Frame Preview"), [&](HWND d) {
    UpdateWindow(d);
    g_rows = 0;
    // Back and forth before the preview paints: the frame it ends on is read once.
    Click(d, ID_NEXT);
    Click(d, ID_PREVIOUS);
    Click(d, ID_NEXT);
    HWND preview = GetDlgItem(d, ID_PREVIEW);
    UpdateWindow(preview);
    rowsAtPaint = g_rows;
    InvalidateRect(preview, nullptr, TRUE);
    UpdateWindow(preview);
    rowsAtSecondPaint = g_rows;
    // The picture of the dialog at frame 2, and the frame in the preview pixel for pixel.
    const Surface shown = WindowPixels(d);
    golden = CompareGolden(shown, "io/dialogs", "frame_preview");
    RECT area, whole;
    GetWindowRect(preview, &area);
    GetWindowRect(d, &whole);
    differing = 0;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        const uint32_t pixel = SurfaceRow(shown, area.top - whole.top + y)[area.left - whole.left + x];
        const char* rgb = &frame2[(size_t(y) * WIDTH + x) * 3];
        differing += (pixel & 0xFFFFFF) != (uint32_t(uint8_t(rgb[0])) << 16 | uint32_t(uint8_t(rgb[1])) << 8 |
                                            uint8_t(rgb[2]));
      }
    // Each button shows its glyph of the strip; stop is pressable while a play runs.
    Click(d, ID_PLAY);
    const Surface playing = WindowPixels(d);
    const uint32_t ink = 0;
    for (Button& b : buttons) {
      RECT r;
      GetWindowRect(GetDlgItem(d, b.id), &r);
      OffsetRect(&r, -whole.left, -whole.top);
      b.same = GlyphShape(b.id == ID_STOP ? playing : shown, r, ink) == StripShape(bmp, b.x);
    }
    Click(d, ID_STOP);
    Click(d, IDCANCEL);
  }});
  app_->FileOpenCommand();
  EXPECT_EQ(GetActiveDocRecord(), nullptr);
  EXPECT_EQ(rowsAtPaint, HEIGHT);
  EXPECT_EQ(rowsAtSecondPaint, HEIGHT);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(golden, "");
  for (const Button& b : buttons) EXPECT_TRUE(b.same) << b.id;
  EXPECT_FALSE(StripShape(bmp, 0).empty());
}

// Serves what the queue holds and the timers that are due, as the dialog's loop does.
void Pump() {
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

TEST_F(FramePreview, PlayStepsAtTheFilesDelayAndAtATenthOfASecondWithoutOne) {
  struct Case {
    const char* delay;  // hundredths of a second, as the GIF holds them
    DWORD ms;           // between frames while playing
  } cases[] = {{"25", 250}, {"0", 100}};
  for (const Case& c : cases) {
    const std::string path = (folder_ / ("delay" + std::string(c.delay) + ".gif")).string();
    ASSERT_EQ(RunTool({"convert", "-delay", c.delay, gif_, path}), 0);
    COpenPreviewDlg dialog(path.c_str(), 3, 1, HWND(0));
    int32_t early = 0, due = 0;
    Steps({[&](HWND d) {
      HeadlessClockStart(10000);
      Click(d, ID_PLAY);
      Pump();
      HeadlessClockAdvance(c.ms - 1);
      Pump();
      early = dialog.preview.CurrentFrame();
      HeadlessClockAdvance(1);
      Pump();
      due = dialog.preview.CurrentFrame();
      Click(d, ID_STOP);
      HeadlessClockStop();
      Click(d, IDCANCEL);
    }});
    dialog.DoModal();
    EXPECT_EQ(early, 1) << c.delay;
    EXPECT_EQ(due, 2) << c.delay;
  }
}

TEST_F(FramePreview, AFileThatCannotBeReadLeavesThePreviewEmpty) {
  struct Case {
    const char* name;
    size_t keep;  // bytes of the animation kept
  } cases[] = {{"cut.gif", 900}, {"empty.gif", 0}};
  std::string bytes;
  {
    std::ifstream in(gif_, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const Case& c : cases) {
    const std::string path = (folder_ / c.name).string();
    std::ofstream(path, std::ios::binary) << bytes.substr(0, c.keep);
    COpenPreviewDlg dialog(path.c_str(), 3, 1, HWND(0));
    RECT place = {};
    Steps({[&](HWND d) {
      HWND preview = GetDlgItem(d, ID_PREVIEW);
      Click(d, ID_NEXT);
      UpdateWindow(preview);
      GetWindowRect(preview, &place);
      Click(d, IDCANCEL);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
    // The place as the template has it.
    EXPECT_EQ(place.right - place.left, PLACE_WIDTH) << c.name;
    EXPECT_EQ(place.bottom - place.top, HEIGHT) << c.name;
  }
}

TEST_F(FramePreview, TheOpenCommandReadsTheRangeChosen) {
  const std::string path = gif_;
  Steps({Type(path.c_str()), Press(VK_RETURN), WaitFor("Frame Preview"), [](HWND d) {
           RangeChosen(d, 2, 3);
           Click(d, IDOK);
         }});
  app_->FileOpenCommand();
  DocRecord* record = GetActiveDocRecord();
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->frames, nullptr);
  EXPECT_EQ(record->frames->frameCount, 2);
  EXPECT_EQ(record->frames->firstNumber, 2);
  // Cancelled, nothing more is read.
  Steps({Type(path.c_str()), Press(VK_RETURN), WaitFor("Frame Preview"), Press(VK_ESCAPE)});
  app_->FileOpenCommand();
  EXPECT_EQ(GetActiveDocRecord(), record);
  EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
}

}  // namespace
