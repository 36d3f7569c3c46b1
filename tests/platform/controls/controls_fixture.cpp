/*
 * Gives each control test its visible host window and takes it down afterwards. What the host
 * receives is recorded in the log, from which Codes reads the notifications back. SetUp comes
 * first, since Make needs the registered classes, the host and the font.
 */
#include "tests/platform/controls/controls_fixture.h"

#include "platform/base/codepage.h"
#include "platform/gdi/font.h"

HFONT DialogFont() {
  // Created at the first call and shared by later tests, so a test must not delete it.
  static HFONT font = [] {
    LOGFONTA lf = {};
    // Negative means character height, not cell height: 8 points at 96 dpi are 8 * 96 / 72 =
    // 10.67, rounded to 11 pixels.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lstrcpynA(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE);
    return CreateFontIndirectA(&lf);
  }();
  return font;
}

void ControlHost::SetUp() {
  ASSERT_TRUE(ControlsRegisterClasses());
  logScope_ = std::make_unique<LogScope>(&log);
  RegisterLoggingClass("ControlHost", 0, 0, 0, (HBRUSH)(COLOR_BTNFACE + 1));
  host = scope.Add(CreateWindowExA(0, "ControlHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240,
                                   0, 0, 0, nullptr));
  ASSERT_NE(host, 0u);
  font = DialogFont();
  PumpIdle();
}

void ControlHost::TearDown() {
  log.handler = nullptr;  // what it refers to is gone with the test's body
  DestroyWindow(host);
  logScope_.reset();
}

HWND ControlHost::Make(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id) {
  const HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, host,
                                 (HMENU)(UINT_PTR)id, 0, nullptr);
  EXPECT_NE(w, 0u);
  SendMessageA(w, WM_SETFONT, (WPARAM)font, TRUE);
  return w;
}

std::vector<UINT> ControlHost::Codes(int id) const {
  std::vector<UINT> codes;
  // A click on control 40 carries 40 in the low word and BN_CLICKED in the high one.
  for (const LoggedMsg& e : log.entries)
    if (e.hwnd == host && e.message == WM_COMMAND && LOWORD(e.wParam) == id)
      codes.push_back(HIWORD(e.wParam));
  return codes;
}

std::string CompareWindowGolden(HWND window, const std::string& name) {
  return CompareWindowGolden(window, "platform/controls", name);
}
