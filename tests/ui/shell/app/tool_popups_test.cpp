// Each tool's right click in the image opens its own pop-up of the customisable menus: the pick
// tool's over the image or over an object, the mask tools', the brushes' and the other tools',
// each starting with Undo and Redo and holding commands of the tool's kind.
#include <algorithm>
#include <vector>

#include "document/doc_record.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/tool_ids.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/tool_shell.h"
#include "ui/menus/context_menus.h"
#include "ui/menus/ui_record.h"

namespace {

// Pop-up n of the context menus gets the marker MARK + n at its end, so that the pop-up a tool
// shows tells its number.
constexpr UINT MARK = 32200;

// The frame, owner of the tools' pop-ups: the commands of the pop-up shown, which then closes.
WNDPROC g_frameProc = nullptr;
std::vector<UINT> g_shown;

// The commands of a pop-up in order, those of its sub-pop-ups in their places.
void Note(HMENU menu) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (const HMENU sub = GetSubMenu(menu, i)) {
      Note(sub);
    } else if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != UINT(-1)) {
      g_shown.push_back(id);
    }
  }
}

LRESULT PopupSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP) {
    g_shown.clear();
    Note(HMENU(wParam));
  }
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU) HeadlessPress(VK_ESCAPE);
  return CallWindowProcA(g_frameProc, window, message, wParam, lParam);
}

class ToolPopups : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    const HMENU bar = UiGetContextMenuSet()->GetMenuBar();
    for (int n = 0; n < GetMenuItemCount(bar); ++n)
      AppendMenuA(GetSubMenu(bar, n), MF_STRING, MARK + n, "mark");
    // An object at the top right of the image.
    const ColorRec red = ClrPlain(CLR_RGB, 255, 0, 0, 0);
    ObjectNode* node = NodeCreate(ImgCreate(1, 30, 30, RES_96DPI, RES_96DPI, 2, &red, nullptr));
    node->rect = {60, 89, 89, 60};
    node->visible = node->editable = 1;
    ASSERT_EQ(DocAppendObject(Record(), node), 1);
    DocRefreshNodeBox(Record(), node);
    Pump();
  }
  void TearDown() override {
    GetToolState()->rightButtonMenu = 0;
    MaskTools::TearDown();
  }
  // The commands of the pop-up that a right click over the image pixel opens.
  std::vector<UINT> RightClick(POINT pixel) {
    const HWND frame = ToolShell().activeFrame();
    g_frameProc = WNDPROC(SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(PopupSpy)));
    g_shown.clear();
    HeadlessClockAdvance(1000);
    const POINT at = Over(pixel.x, pixel.y);
    MoveTo(at.x, at.y);
    Button(BB_RIGHT, true);
    Button(BB_RIGHT, false);
    SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(g_frameProc));
    return g_shown;
  }
};

TEST_F(ToolPopups, EachToolsRightClickOpensItsPopUpWithUndoAndRedoFirst) {
  const POINT onImage = {20, 20}, onObject = {75, 75};
  struct Case {
    int tool;
    POINT at;
    int menuOption;  // the tool state's choice of the right button for the context menu
    int popUp;
    UINT command;  // one it holds
  } cases[] = {
      {34501, onImage, 0, 1, 0xE125},  // Paste
      {34501, onObject, 0, 2, 34575},  // Bring to Front
      {34530, onObject, 0, 3, 34573},  // Select All objects
      {34533, onImage, 0, 4, 33365},   // Tool Settings
      {34502, onImage, 0, 5, 33183},   // Invert
      {34506, onImage, 0, 5, 33193},   // Feather
      {34509, onImage, 0, 5, 33276},   // Add to Mask
      {34509, onImage, 0, 5, 35134},   // the mask's turn, in its Transform pop-up
      {34509, onImage, 0, 5, 35190},   // a transform mode
      {34507, onImage, 0, 6, 33198},   // Overlay
      {34508, onImage, 0, 7, 33196},   // Stroke Path
      {34510, onImage, 0, 8, 34449},   // Crop to the Crop Tool's Rectangle
      {34511, onImage, 1, 9, 33911},   // Zoom In
      {34513, onImage, 0, 10, 33909},  // Zoom to Fit
      {34514, onImage, 1, 11, 34811},  // Paint Colour
      {34525, onImage, 0, 12, 33179},  // Fill
      {34524, onImage, 0, 12, 34811},
      {34521, onImage, 0, 12, 34811},
      {34516, onImage, 0, 13, 33365},
      {34517, onImage, 0, 14, 34811},
      {34519, onImage, 0, 15, 34811},
      {34515, onImage, 0, 16, 33365},
      {34526, onImage, 0, 17, 34811},
      {34529, onImage, 0, 17, 34811},
      {TOOL_CLONE_FAMILY, onImage, 0, 18, 33365},
      {34532, onImage, 0, 20, 33179},
  };
  for (const Case& c : cases) {
    Select(c.tool);
    GetToolState()->rightButtonMenu = c.menuOption;
    GetCurrentTool()->OnApplyState(GetToolState());
    const std::vector<UINT> shown = RightClick(c.at);
    ASSERT_GE(shown.size(), 3u) << c.tool << " opened no pop-up";
    EXPECT_EQ(shown[0], 33050u) << c.tool;
    EXPECT_EQ(shown[1], 33068u) << c.tool;
    EXPECT_EQ(shown.back(), MARK + c.popUp) << c.tool;
    EXPECT_NE(std::find(shown.begin(), shown.end(), c.command), shown.end()) << c.tool;
  }
}

}  // namespace
