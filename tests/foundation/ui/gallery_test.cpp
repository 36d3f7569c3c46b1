// Every own control in its states, compared with golden images.
#include <gtest/gtest.h>

#include "foundation/ui/dial.h"
#include "foundation/ui/push_button.h"
#include "foundation/ui/slider.h"
#include "foundation/ui/spin.h"
#include "foundation/ui/tri_marker.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

// Renders groups of controls as children of one host window and compares the host's picture with a
// golden image. A test creates its controls, sets ranges or states, then calls Show so that
// pending painting is done before UiGolden reads the host; an empty string is the expected result.
// For a pressed look, Hold leaves the left button down while the picture is taken. The test then
// releases it and pumps, so that the press does not carry over into the next test.
class Gallery : public UiHost {
 protected:
  void SetUp() override {
    UiHost::SetUp();
    SetWindowPos(host, 0, 0, 0, 400, 260, SWP_NOMOVE | SWP_NOZORDER);
  }
  // Presses the left button on the window and keeps it down.
  void Hold(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // The pointer is moved in screen coordinates, as GetWindowRect gives them, and before the
    // press, because a press lands wherever the pointer is.
    HeadlessMouseMove(r.left + 10, r.top + 10);
    HeadlessButton(BB_LEFT, true);
    PumpIdle();
  }
  void Show() {
    // The whole host is marked for repainting, background included; UpdateWindow paints it at once
    // and the pump serves the paints still waiting.
    InvalidateRect(host, nullptr, TRUE);
    UpdateWindow(host);
    PumpIdle();
  }
};

TEST_F(Gallery, Sliders) {
  const DWORD none = SLS_NOLAYOUT;
  Control(SLIDER_CLASS, "", SLS_EDITEND, 10, 10, 220, 26, 1);
  Control(SLIDER_CLASS, "", SLS_EDITSTART | SLS_STEPTICKS, 10, 44, 220, 26, 2);
  Control(SLIDER_CLASS, "", none | SLS_NOTICKS, 10, 78, 220, 26, 3);
  const HWND disabled = Control(SLIDER_CLASS, "", none, 10, 112, 220, 26, 4);
  const HWND dragged = Control(SLIDER_CLASS, "", none, 10, 146, 220, 26, 5);
  Control(SLIDER_CLASS, "", SLS_VERT | SLS_EDITEND, 250, 10, 40, 160, 6);
  Control(SLIDER_CLASS, "", SLS_VERT | none | SLS_STEPTICKS, 310, 10, 30, 160, 7);
  // The values spread the thumbs over their tracks: 0 in -50 to 50 is the middle, 255 of 255 the
  // far end, 2 of 10 a fifth of the way.
  SliderSetRange(host, 1, 0, 100, 5, 30);
  SliderSetRange(host, 2, -50, 50, 10, 0);
  SliderSetRange(host, 3, 0, 255, 1, 255);
  SliderSetRange(host, 4, 0, 100, 1, 70);
  SliderSetRange(host, 6, 0, 100, 1, 75);
  SliderSetRange(host, 7, 0, 10, 1, 2);
  EnableWindow(disabled, FALSE);
  // A press on the thumb of slider 5 (its left end) keeps it dragging: its thumb is dotted.
  SliderSetRange(host, 5, 0, 100, 1, 0);
  // The range must be set before this press: value 0 puts the thumb under the point Hold uses, 10
  // pixels in from the corner.
  Hold(dragged);
  Show();
  EXPECT_EQ(UiGolden(host, "gallery_sliders"), "");
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
}

TEST_F(Gallery, PushButtons) {
  const DWORD states[] = {PBS_UP, PBS_DOWN, PBS_LEFT, PBS_RIGHT, 0};
  for (int i = 0; i < 5; ++i) {
    // Ids 10 to 14 stand 34 pixels apart, which leaves 4 between buttons 30 wide.
    Control(PUSH_BUTTON_CLASS, "", 0, 10 + 34 * i, 10, 30, 24, 10 + i);
    DlgSetButtonState(host, 10 + i, states[i]);
  }
  const HWND text = Control(PUSH_BUTTON_CLASS, "Blend", 0, 10, 44, 90, 24, 20);
  DlgSetButtonState(host, 20, PBS_TEXT | PBS_DOWN);
  Control(PUSH_BUTTON_CLASS, "Only text", 0, 110, 44, 90, 24, 21);
  DlgSetButtonState(host, 21, PBS_TEXT);
  const HWND disabled = Control(PUSH_BUTTON_CLASS, "", 0, 10, 78, 30, 24, 22);
  const HWND disabledText = Control(PUSH_BUTTON_CLASS, "Off", 0, 44, 78, 70, 24, 23);
  DlgSetButtonState(host, 23, PBS_TEXT | PBS_RIGHT);
  EnableWindow(disabled, FALSE);
  EnableWindow(disabledText, FALSE);
  const HWND pressed = Control(PUSH_BUTTON_CLASS, "", 0, 130, 78, 30, 24, 24);
  SetFocus(text);
  Hold(pressed);
  SetFocus(text);  // the focus frame on the text button; the pressed one keeps the capture
  Show();
  EXPECT_EQ(UiGolden(host, "gallery_push_buttons"), "");
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
}

TEST_F(Gallery, Dials) {
  Control(DIAL_CLASS, "", 0, 10, 10, 70, 70, 30);
  Control(DIAL_CLASS, "", DLS_ALTKNOB, 90, 10, 70, 70, 31);
  Control(DIAL_CLASS, "", 0, 170, 10, 70, 70, 32);
  Control(DIAL_CLASS, "", DLS_EDITEND, 10, 100, 110, 70, 33);
  Control(DIAL_CLASS, "", DLS_EDITSTART, 130, 100, 110, 70, 34);
  const HWND small = Control(DIAL_CLASS, "", 0, 250, 10, 36, 36, 35);
  // Each angle is a multiple of its step, such as 165 = 11 * 15, so snapping does not move a
  // needle from the angle given here.
  DialSetRange(host, 30, 0, 360, 45, 45);
  DialSetRange(host, 31, 0, 180, 15, 165);
  DialSetRange(host, 32, 0, 90, 30, 60);
  DialSetRange(host, 33, 0, 360, 1, 200);
  DialSetRange(host, 34, 0, 360, 1, 300);
  DialSetRange(host, 35, 0, 360, 90, 90);
  EnableWindow(small, FALSE);
  Show();
  EXPECT_EQ(UiGolden(host, "gallery_dials"), "");
}

// At file scope because SpinProc receives nothing but the window; it finds the entry by control
// id, 40 for the first and 41 for the second. A window of this class with another id would index
// outside the array.
SpinState g_spins[2];
LRESULT CALLBACK SpinProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    SpinButtonDraw(w, &g_spins[GetDlgCtrlID(w) - 40].field);
    return 0;
  }
  return DefWindowProcA(w, message, wParam, lParam);
}

TEST_F(Gallery, SpinFieldsAndMarkers) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = SpinProc;
  wc.lpszClassName = "GallerySpin";
  RegisterClassA(&wc);
  for (int i = 0; i < 2; ++i) {
    // Filled before the window exists, so that its first paint finds the field. The heights 21 and
    // 22 cover an odd and an even one.
    g_spins[i].field = {0, 0, 13, 21 + i};
    const HWND spin = CreateWindowExA(0, "GallerySpin", "", WS_CHILD | WS_VISIBLE, 10 + 20 * i, 10, 13, 21 + i, host,
                                      (HMENU)(UINT_PTR)(40 + i), 0, nullptr);
    if (i == 1) EnableWindow(spin, FALSE);
  }
  // Clears a registration this process may still hold, since a class name cannot be registered
  // twice; failing when there is none does no harm.
  UnregisterClassA(TRI_MARKER_CLASS, 0);
  TriMarkerRegister(0);
  // The windows are handed only the address of their three values, so the arrays are static to
  // outlive them. The second one has two equal values at 0.
  static int32_t tall[3] = {20, 128, 230}, low[3] = {0, 0, 255};
  const HWND a = CreateWindowExA(0, TRI_MARKER_CLASS, "", WS_CHILD | WS_VISIBLE, 60, 10, 269, 16, host, (HMENU)50, 0, nullptr);
  const HWND b = CreateWindowExA(0, TRI_MARKER_CLASS, "", WS_CHILD | WS_VISIBLE, 60, 40, 140, 10, host, (HMENU)51, 0, nullptr);
  SetWindowLongPtrA(a, TRI_MARKER_VALUES_INDEX, (LONG_PTR)tall);
  SetWindowLongPtrA(b, TRI_MARKER_VALUES_INDEX, (LONG_PTR)low);
  Show();
  EXPECT_EQ(UiGolden(host, "gallery_spins_markers"), "");
  DestroyWindow(a);
  DestroyWindow(b);
}

}  // namespace
