// The toolbars' cases: an MDI frame base shown on the headless screen, the toolbar module
// started with a small table of item kinds and the program's glyph strips, and a bar of the
// module's kind made in the frame on demand. The resource module holds the strips and a few
// prompt and tip strings.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "tests/framework/doc/doc_fixture.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/button_item.h"

// Command ids of the table: plain buttons, a toggle, a toolbox button, and an id without a
// kind.
inline constexpr UINT CMD_A = 41001, CMD_B = 41002, CMD_C = 41003, CMD_D = 41004;
inline constexpr UINT CMD_TOGGLE = 41010, CMD_TOOL = 41011, CMD_NO_KIND = 41099;
// A button that begins a group.
inline constexpr UINT CMD_GROUP = 41030;
CBarItem* CreateGroupButton();
inline constexpr UINT STR_LONG_TIP = 41020;

class ToolbarTest : public DocTest {
 protected:
  // `extra` is added to the resource script.
  explicit ToolbarTest(const std::string& extra = "");
  void SetUp() override;
  void TearDown() override;

  // A toolbar docked on `side` of the frame holding buttons of `ids` (0: a separator).
  CAppToolbar* MakeBar(const std::vector<int>& ids, int side = SIDE_TOP, int barId = 1);
  // The slot `i` of the bar's current set.
  static CBarItem* Item(CAppToolbar* bar, int i) { return bar->GetCurrentSet()->GetAt(i); }
  // The centre of an item in its bar's client coordinates.
  static POINT Centre(CBarItem* item);
  // The WM_COMMAND ids waiting in the queue for the frame, taken out.
  std::vector<UINT> PostedCommands();

  CMDIFrameBase* frame_ = nullptr;
};

// A picture of `width` x `height` that `draw` paints on a screen-compatible bitmap, read back.
template <class Draw>
Surface DrawnPicture(int width, int height, Draw draw);
Surface ReadBitmap(HDC dc, HBITMAP bitmap, int width, int height);

template <class Draw>
Surface DrawnPicture(int width, int height, Draw draw) {
  const HDC screen = GetDC(0);
  const HDC mem = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(mem, bitmap);
  draw(mem);
  SelectObject(mem, old);
  Surface picture = ReadBitmap(mem, bitmap, width, height);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  return picture;
}
