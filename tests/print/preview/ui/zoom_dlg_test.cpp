// The preview's zoom dialog: the radio button of a zoom state, the sample's text size, and the
// dialog over a copy that OK gives back and Cancel drops.
#include "print/preview/ui/zoom_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/res_module.h"
#include "foundation/units.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/controls/controls.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tests/print/print_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

using ID = CPreviewDlg12309;

// Centred on the origin with y growing upwards, so top is the larger value. The sides are 2159000
// by 2794000, which is Letter's 215.9 by 279.4 mm in ten-thousandths of a millimetre.
constexpr PrnRect kLetter = {-1079500, 1397000, 1079500, -1397000};
constexpr UINT WM_STEPS = WM_APP + 41;

// Hands one test's steps from Run to HostProc, which as a plain window procedure can capture
// nothing.
std::function<void(HWND)> g_steps;

// Runs the steps on the window in front, the dialog, once its loop waits for input.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_STEPS && g_steps) {
    // Taken out and cleared before the call, so the steps run once even if they pump further
    // messages. The explicit null matters because a moved-from std::function has an unspecified
    // state.
    auto steps = std::move(g_steps);
    g_steps = nullptr;
    steps(GetForegroundWindow());
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Leaves the layout on the whole-sheet fit in an 800 by 600 area; tests that need a fixed factor
// call SetZoom afterwards.
void Open(CPreviewLayout* layout) {
  layout->sheetRect = kLetter;
  layout->Init({0, 0, 800, 600}, 0, CPreviewLayout::SheetLimit(kLetter), PVL_MAX_ZOOM);
  layout->FitSheet();
}

TEST(PreviewZoomRadio, StandsForTheFitOrThePercentage) {
  struct Case {
    int mode;
    double zoom;
    int radio;
  };
  // The zoom of a fit row is not read. In the free rows 1.004 gives 100.4, rounds to 100 and lands
  // on 1003, while 1.23 gives 123, which has no preset.
  const Case cases[] = {
      {PVZ_SHEET, 0, ID::ID_FIT_FIRST},       {PVZ_SHEET_WIDTH, 0, 1008},
      {PVZ_SHEET_HEIGHT, 0, 1009},            {PVZ_SELECTION, 0, 1010},
      {PVZ_CONTENT, 0, ID::ID_FIT_LAST},      {PVZ_FREE, 1.0, 1003},
      {PVZ_FREE, 2.0, 1002},                  {PVZ_FREE, 0.75, 1004},
      {PVZ_FREE, 0.5, 1005},                  {PVZ_FREE, 0.25, 1006},
      {PVZ_FREE, 1.004, 1003},  // rounded to whole per cent
      {PVZ_FREE, 1.23, ID::ID_OTHER},
  };
  for (const Case& c : cases) {
    CPreviewLayout layout;
    Open(&layout);
    if (c.mode == PVZ_FREE)
      layout.SetZoom(c.zoom);
    else
      layout.FitMode(c.mode);
    EXPECT_EQ(PreviewZoomRadio(layout), c.radio) << c.mode << " " << c.zoom;
  }
}

// Sizes are in tenths of a point: full size is 100, or 10 points. A factor of 0.01 would give 1
// and is raised to the floor of 15, as is 0.
TEST(PreviewSampleFontSize, FollowsTheZoomDownToOneAndAHalfPoints) {
  EXPECT_EQ(PreviewSampleFontSize(1.0), 100);
  EXPECT_EQ(PreviewSampleFontSize(2.5), 250);
  EXPECT_EQ(PreviewSampleFontSize(0.2), 20);
  EXPECT_EQ(PreviewSampleFontSize(0.15), 15);
  EXPECT_EQ(PreviewSampleFontSize(0.01), 15);
  EXPECT_EQ(PreviewSampleFontSize(0), 15);
}

class ZoomDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ControlsRegisterClasses());
    previous_ = AfxGetResourceHandle();
    AfxSetResourceHandle(g_resModule);
    app_ = std::make_unique<CWinApp>("Limner Test");
    ASSERT_TRUE(AfxWinInit(0, "", SW_SHOW));
    ASSERT_TRUE(VfRegisterClass());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = "ZoomDialogHost";
    RegisterClassA(&wc);
    host_ = CreateWindowExA(0, "ZoomDialogHost", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(host_, 0u);
    Open(&layout_);
    layout_.SetZoom(1.0);
  }
  void TearDown() override {
    g_steps = nullptr;
    // The window goes before its class, since UnregisterClassA fails while a window of the class
    // exists.
    DestroyWindow(host_);
    UnregisterClassA("ZoomDialogHost", 0);
    VfUnregisterClass();
    app_.reset();
    CWnd::DeleteTempMap();
    AfxSetResourceHandle(previous_);
  }

  // The message is posted, not sent, so it waits in the queue until DoModal's loop fetches it and
  // the dialog exists. DoModal blocks until the dialog closes, so the steps must end with OK or
  // Cancel. They may capture the caller's locals by reference, as they run before this returns.
  INT_PTR Run(std::function<void(HWND)> steps) {
    g_steps = std::move(steps);
    PostMessageA(host_, WM_STEPS, 0, 0);
    ID dialog(nullptr, &layout_);
    return dialog.DoModal();
  }
  // Sends just the notification and does not press the button, so the mark moves only if the
  // dialog's handler moves it.
  static void Click(HWND box, int id) {
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(box, id)));
  }
  // Returns the one checked radio button, 0 for none, or -1 for several; once -1, it stays so
  // because -1 counts as true.
  static int Checked(HWND box) {
    int checked = 0;
    for (int id = ID::ID_PRESET_FIRST; id <= ID::ID_OTHER; ++id)
      if (IsDlgButtonChecked(box, id) == BST_CHECKED) checked = checked ? -1 : id;
    return checked;
  }

  HMODULE previous_ = 0;
  std::unique_ptr<CWinApp> app_;
  HWND host_ = 0;
  CPreviewLayout layout_;
};

TEST_F(ZoomDialog, OpensOnThePreviewsZoomAndCancelKeepsIt) {
  const PrnRect view = layout_.view;
  int shown = 0, fitted = 0;
  double percent = 0;
  CString text;
  const INT_PTR answer = Run([&](HWND box) {
    shown = Checked(box);
    percent = VfGetValue(box, ID::ID_PERCENT, UNIT_COUNT_WHOLE);
    VfFromItem(box, ID::ID_PERCENT)->GetText(text);
    Click(box, 1007);
    fitted = Checked(box);
    SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(shown, 1003);
  EXPECT_EQ(percent, 100);
  EXPECT_STREQ(text, "100") << "a whole percentage";
  // Proves the click took effect in the dialog, so the unchanged layout below shows that Cancel
  // dropped it.
  EXPECT_EQ(fitted, 1007);
  EXPECT_EQ(layout_.zoomMode, PVZ_FREE);
  EXPECT_EQ(layout_.view.left, view.left);
  EXPECT_EQ(layout_.view.top, view.top);
  EXPECT_NEAR(layout_.GetZoom(), 1.0, 1e-3);
}

TEST_F(ZoomDialog, OkGivesThePreviewTheChosenZoom) {
  struct Case {
    const char* what;
    std::function<void(HWND)> choose;
    int radio;
    int mode;
    double zoom;  // 0: the fit's
  };
  const Case cases[] = {
      {"a preset", [](HWND box) { Click(box, 1005); }, 1005, PVZ_FREE, 0.5},
      {"a typed percentage",
       [](HWND box) {
         VfSetValue(box, ID::ID_PERCENT, 150, UNIT_COUNT_WHOLE);
         // The commit notification is sent by hand so that the dialog takes up the 150, which
         // matches no preset and marks ID_OTHER.
         SendMessageA(box, WM_COMMAND, MAKEWPARAM(ID::ID_PERCENT, VFN_COMMITTED),
                      LPARAM(GetDlgItem(box, ID::ID_PERCENT)));
       },
       ID::ID_OTHER, PVZ_FREE, 1.5},
      {"a fit", [](HWND box) { Click(box, 1008); }, 1008, PVZ_SHEET_WIDTH, 0},
      {"any other factor after a fit: the factor rules",
       [](HWND box) {
         Click(box, 1007);
         // The mark stays on 1007 after this click, yet OK yields PVZ_FREE with the factor of the
         // fit.
         Click(box, ID::ID_OTHER);
       },
       1007, PVZ_FREE, 0},
  };
  for (const Case& c : cases) {
    // Each case starts afresh, because the OK of the one before changed layout_.
    Open(&layout_);
    layout_.SetZoom(1.0);
    // Gives the history an entry, so that finding it empty after OK means something.
    layout_.PushHistory();
    int radio = 0;
    const INT_PTR answer = Run([&](HWND box) {
      c.choose(box);
      radio = Checked(box);
      SendMessageA(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(answer, IDOK) << c.what;
    EXPECT_EQ(radio, c.radio) << c.what;
    EXPECT_EQ(layout_.zoomMode, c.mode) << c.what;
    if (c.zoom) { EXPECT_NEAR(layout_.GetZoom(), c.zoom, 1e-3) << c.what; }
    EXPECT_TRUE(layout_.history.IsEmpty()) << c.what;
  }
  // The fit the dialog chose is the preview's own fit.
  CPreviewLayout fitted;
  Open(&fitted);
  // Reads what the last case left in layout_, so the whole-sheet case must stay at the end of the
  // table.
  EXPECT_NEAR(layout_.GetZoom(), fitted.GetZoom(), 1e-3);
}

}  // namespace

// At 100 per cent the sample shows its text twice, both lines whole.
TEST_F(ZoomDialog, TheSampleHoldsTwoWholeLinesAtFullSize) {
  int room = 0, line = 0;
  Run([&](HWND box) {
    const HWND sample = GetDlgItem(box, ID::ID_SAMPLE);
    RECT client;
    GetClientRect(sample, &client);
    // The inset is taken off at both top and bottom.
    room = client.bottom - 2 * PRV_SAMPLE_INSET;
    const HDC dc = GetDC(sample);
    const HFONT font = PreviewSampleFont(dc, 1.0);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    line = metrics.tmHeight;
    // The font is deselected first, as a font still selected into a device context must not be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(sample, dc);
    Click(box, IDCANCEL);
  });
  // Without this, steps that never ran would leave both values 0 and the comparison below would
  // pass.
  ASSERT_GT(line, 0);
  EXPECT_GE(room, 2 * line);
}
