// The started application on a 1024 x 768 headless screen for the cases of the document
// windows and the frame's bars: a test image and record, the message pump, the active drawing
// view, keys as the user presses them, the state update handlers give a command and screenshots
// against the goldens of ui/shell.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/thread/thread.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/gdi/screen.h"
#include "platform/user/queue.h"
#include "raster/image.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/shell/image_view.h"

inline constexpr int32_t RES_96DPI = 3779528;  // 96 dots per inch in dots per 1000 m

// The waiting messages, through the application's translation as its own loop does.
inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    if (FwPreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A 96 x 64 RGB image of 16-pixel squares whose colours tell each square apart.
inline ImageHeader* TestImage() {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  ImageHeader* image = ImgCreate(1, 96, 64, RES_96DPI, RES_96DPI, 2, &white, nullptr);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 96; ++x) {
      uint8_t* p = ImgPixelAddress(image, x, y);
      const int sx = x / 16, sy = y / 16;
      p[0] = (uint8_t)(sx * 50);
      p[1] = (uint8_t)(sy * 80);
      p[2] = (uint8_t)((sx + sy) % 2 ? 230 : 40);
    }
  return image;
}

// A record of the test image; named, so that window titles do not hang on the untitled count.
inline DocRecord* TestRecord() {
  DocRecord* record = DocFromBitmap(TestImage());
  DocSetFileName(record, "squares.png");
  return record;
}

// A named record of one colour, `type` by `width` by `height` pixels at 96 dpi.
inline DocRecord* PlainRecord(int type, int32_t width, int32_t height, const ColorRec& colour,
                              const char* name) {
  DocRecord* record =
      DocFromBitmap(ImgCreate(type, width, height, RES_96DPI, RES_96DPI, 2, &colour, nullptr));
  if (record) DocSetFileName(record, name);
  return record;
}

inline CImageView* ActiveImageView() {
  CView* view = GetActiveView();
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)
                                                           : nullptr;
}

class DocWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(GdiSetScreen(1024, 768, 32));
    ASSERT_TRUE(Start());
    Pump();
  }
  void TearDown() override {
    Stop();
    GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
    ShellTest::TearDown();
  }
  std::string Screen(const char* name) {
    Pump();
    Surface screen;
    if (!HeadlessScreenshot(&screen)) return "no screenshot";
    return CompareGolden(screen, "ui/shell", name);
  }
};

// Keys as the user presses them, through the headless backend and the message loop.
inline void PressKey(UINT vk) {
  HeadlessPress(vk);
  Pump();
}
// Alt with the menu's letter, then the item's letter, queued before the menu loop runs.
inline void MenuItem(UINT menu, UINT item) {
  HeadlessKey(VK_MENU, true);
  HeadlessPress(menu);
  HeadlessKey(VK_MENU, false);
  HeadlessPress(item);
  Pump();
}

// The menu of the frame's bar that Alt and `mnemonic` open (and the keys `then`, each opening a
// pop-up below it), compared with a golden once it waits for input (the whole screen, or the
// last pop-up's window alone), then closed: empty when it matched. The pop-up's rectangle
// stays in g_menuPopupRect.
std::string MenuScreen(HWND frame, UINT mnemonic, const char* golden,
                       std::initializer_list<UINT> then = {}, bool popupOnly = false);
extern RECT g_menuPopupRect;

// The state the frame's update handlers give a command.
struct NotedState : CCmdUI {
  int enabled = -1;
  int checked = -1;
  std::string text;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
  void SetCheck(int check) override { checked = check; }
  void SetText(const char* given) override { text = given ? given : ""; }
};
inline NotedState UpdatedState(UINT id) {
  NotedState state;
  state.m_nID = id;
  state.DoUpdate(g_app->m_pMainWnd, FALSE);
  return state;
}
inline int EnabledState(UINT id) { return UpdatedState(id).enabled; }

// The pixels of a paint of `rect` of the view into a 32-bit bitmap of its client's size.
std::vector<uint32_t> Painted(CImageView* view, const RECT& rect);
