/*
 * Runs the roll-up's page: LibraryPanelProc turns window messages into work on one file-wide
 * record, g_panel, that holds the library, the menu and the drawing context. Initialise fills it
 * in the order its later steps need, and Destroy empties it while the grid's window still exists.
 * Clicks and drags in the grid arrive as SPN_NOTIFY and menu choices as WM_COMMAND, and both go on
 * to the shared library routines. SizeFor cuts a dragged size, or the size after a library change,
 * to whole cells, and Layout places the grid and the button.
 */
#include "tools/settings/brush_library_panel.h"

#include <algorithm>
#include <new>

#include "document/docclass/shell_hooks.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/push_button.h"
#include "framework/wnd/menu.h"
#include "platform/backend/keys.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/screen/display_context.h"
#include "tools/brushes/brush_library.h"
#include "tools/settings/brush_library_commands.h"
#include "tools/settings/brush_library_list.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"
#include "ui/controls/rollup_access.h"
#include "ui/controls/scroll_panel.h"
#include "ui/frame/rollups/tree_rollup_panel.h"

namespace {

constexpr UINT MENU_LIBRARY = 10224;
constexpr UINT STR_HELP_ITEM = 7760;
constexpr UINT MSG_DOCUMENT_CHANGED = 1227;
constexpr DWORD BUTTON_STATE = PBS_RIGHT | PBS_FIREONPRESS;
constexpr uint32_t PANEL_STYLE = SPS_FRAME_BEVEL | SPS_DRAG_MOVE;
constexpr int FIRST_COLUMNS = 10, FIRST_ROWS = 10;
// The narrow limit of 79 is one pixel short of two 40-pixel cells, which holds the stacked layout
// to one column. The inset of 16 leaves a 12-pixel button 4 pixels clear on both sides within the
// 20-pixel strip.
constexpr int WIDE_FROM = 100, NARROW_PANEL_MAX = 79, BUTTON_SIZE = 12, BUTTON_INSET = 16;

struct LibraryPanel {
  CBrushLibrary* library = nullptr;
  HWND window = 0;
  HMENU menu = 0;           // menu 10224; its first pop-up is the panel's menu
  CMenu* holder = nullptr;  // that pop-up, for the scroll panel
  // The grid is given this member's address, so it has to stay in place as long as the grid can
  // draw.
  BrushLibraryListCtx cells = {nullptr, 1, nullptr};
};
LibraryPanel g_panel;

// Looks the control up afresh at each call. The result is null before Initialise, after Destroy,
// or when MakePanel failed, so callers test it.
CScrollPanel* Panel() {
  return dynamic_cast<CScrollPanel*>(
      CWnd::FromHandlePermanent(GetDlgItem(g_panel.window, LIBRARY_PANEL)));
}

HMENU PanelMenu() { return g_panel.holder ? g_panel.holder->m_hMenu : 0; }

void Layout(HWND window, int width, int height) {
  RECT panel, button;
  LibraryPanelLayout(width, height, &panel, &button);
  MoveWindow(GetDlgItem(window, LIBRARY_PANEL), panel.left, panel.top, panel.right - panel.left,
             panel.bottom - panel.top, TRUE);
  MoveWindow(GetDlgItem(window, LIBRARY_MENU_BUTTON), button.left, button.top, BUTTON_SIZE,
             BUTTON_SIZE, TRUE);
}

// The grid's size for an extent: whole cells, and the border the grid keeps beside its cells,
// which the extent's size leaves out (without it the grid drops a column).
SIZE GridSizeFor(CScrollPanel* panel, int width, int height) {
  SIZE cells = panel->ExtentToSize(width, height, TRUE);
  cells.cx += 2 * GetSystemMetrics(SM_CXBORDER);
  return cells;
}

// The roll-up's size for a proposed one: the grid's and the button's strip.
SIZE SizeFor(CScrollPanel* panel, int width, int height) {
  // The strip is taken off before the fit and put back after it: a width of 150 offers the grid
  // 130, and 20 is added to whatever whole cells fit there.
  if (width >= WIDE_FROM) {
    const SIZE cells = GridSizeFor(panel, width - LIBRARY_STRIP, height);
    return {cells.cx + LIBRARY_STRIP, cells.cy};
  }
  const SIZE cells = GridSizeFor(panel, std::min(width, NARROW_PANEL_MAX), height - LIBRARY_STRIP);
  return {cells.cx, cells.cy + LIBRARY_STRIP};
}

bool MakePanel(HWND window) {
  auto* panel = new (std::nothrow) CScrollPanel;
  if (panel == nullptr) return false;
  // Until the control is subclassed the object belongs to this function, which deletes it on
  // failure. After SetAutoDelete it goes with its window and must not be deleted here.
  if (!panel->SubclassDlgItem(LIBRARY_PANEL, CWnd::FromHandle(window))) {
    delete panel;
    return false;
  }
  panel->SetAutoDelete();
  g_panel.cells = {g_panel.library, 1, GetToolState()};
  // Reads the library's count and the menu holder, so both have to be set up before this call.
  const ScrollPanelAttachRec rec = {LibraryDrawEntry, &g_panel.cells, LIBRARY_CELL, PANEL_STYLE,
                                    std::max(1, g_panel.library->GetCount()), FIRST_ROWS,
                                    FIRST_COLUMNS, 0, g_panel.holder};
  panel->SetupFromAttach(rec);
  return true;
}

void FreeMenus() {
  // The pop-up belongs to the loaded menu, and DestroyMenu takes submenus with it. Detaching first
  // keeps the CMenu destructor from destroying the same handle.
  if (g_panel.holder) g_panel.holder->Detach();
  delete g_panel.holder;
  g_panel.holder = nullptr;
  if (g_panel.menu) DestroyMenu(g_panel.menu);
  g_panel.menu = 0;
}

void Initialise(HWND window) {
  g_panel.window = window;
  g_panel.library = new (std::nothrow) CBrushLibrary(1);
  if (g_panel.library == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    // Posted, not sent, so the close is handled after WM_INITDIALOG has returned. Until then the
    // grid does not exist and Panel() gives null.
    PostMessageA(GetParent(window), WM_CLOSE, 0, 0);
    return;
  }
  DlgSetButtonState(window, LIBRARY_MENU_BUTTON, BUTTON_STATE);
  if (g_panel.menu == 0)
    g_panel.menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_LIBRARY));
  g_panel.holder = new (std::nothrow) CMenu;
  if (g_panel.holder == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
  } else if (g_panel.menu) {
    // Without a holder or a loaded menu the page still works; PanelMenu() then gives 0 and the
    // menu functions return at once.
    g_panel.holder->Attach(GetSubMenu(g_panel.menu, 0));
  }
  if (!MakePanel(window)) ReportNoMemoryAt(__FILE__, __LINE__);
  RECT client;
  GetClientRect(window, &client);
  Layout(window, client.right, client.bottom);
}

void Destroy() {
  // WM_DESTROY reaches a parent before its children are destroyed, so the grid can still be found
  // here and must drop the pointer before FreeMenus deletes the holder.
  if (CScrollPanel* panel = Panel()) panel->m_menu = nullptr;  // the grid goes after its page
  FreeMenus();
  delete g_panel.library;
  g_panel.library = nullptr;
  // The grid still holds the address of this record, so the deleted library is taken out of it as
  // well.
  g_panel.cells.library = nullptr;
  // Cleared last, because Panel() finds the grid through this handle.
  g_panel.window = 0;
}

// The panel's own menu offers help; the button's does not.
void AddHelpItem() {
  const HMENU menu = PanelMenu();
  // GetMenuState gives -1 for an absent item, so repeated openings do not add a second help line.
  if (menu == 0 || GetMenuState(menu, LIBRARY_CMD_HELP, MF_BYCOMMAND) != UINT(-1)) return;
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, LIBRARY_CMD_HELP, ResLoadString(STR_HELP_ITEM));
}

void ShowButtonMenu(HWND window) {
  const HMENU menu = PanelMenu();
  if (menu == 0) return;
  // Undoes AddHelpItem on the shared pop-up. Once help is gone its separator is the last item: of
  // 9 items 8 remain, and position 7 is removed. When help was not there, the separator step is
  // skipped.
  if (RemoveMenu(menu, LIBRARY_CMD_HELP, MF_BYCOMMAND))
    RemoveMenu(menu, GetMenuItemCount(menu) - 1, MF_BYPOSITION);
  auto* tool = dynamic_cast<CToolBase*>(ShellHooksOf().currentTool());
  EnableMenuItem(menu, LIBRARY_CMD_ADD,
                 MF_BYCOMMAND | (tool && tool->UsesCentredOutline() ? MF_ENABLED : MF_GRAYED));
  RECT button;
  GetWindowRect(GetDlgItem(window, LIBRARY_MENU_BUTTON), &button);
  // The choice is not returned here but comes back to the page as WM_COMMAND, which hands it to
  // LibraryCommand.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.right, button.top, 0, window,
                 nullptr);
}

// Another view changed the library: it is read again and the roll-up fits its cells anew.
void OnLibraryChanged(HWND window, LPCSTR path) {
  CBrushLibrary* library = g_panel.library;
  CScrollPanel* panel = Panel();
  if (library == nullptr || panel == nullptr) return;
  // With a null or empty path the file is not read again, yet the count and the size are still
  // brought up to date.
  if (path && path[0]) library->Open(path);
  LibraryUpdateList(window, 1, library);
  RECT client;
  GetClientRect(window, &client);
  const SIZE size = SizeFor(panel, client.right, client.bottom);
  if (size.cx != client.right || size.cy != client.bottom) {
    RollupSetPlacement(g_rollupHost, PANEL_LIBRARY, 0, 0, size.cx, size.cy);
    Layout(window, size.cx, size.cy);
    panel->SelectItem(panel->GetPos());  // a new size shows the first row: the selection again
  }
}

// The sizing command of the roll-up's window: its frame follows the pointer in steps of whole
// cells until the button is released (Esc puts it back).
void TrackSize(HWND window, WPARAM command, POINT start) {
  CScrollPanel* panel = Panel();
  const HWND frame = GetParent(window);
  if (panel == nullptr || frame == 0) return;
  RECT origin, page;
  GetWindowRect(frame, &origin);
  GetClientRect(window, &page);
  // What the frame adds around the page, so that sizes can be fitted for the page and applied to
  // the frame. A frame 150 wide around a page of 142 gives 8.
  const int extraW = origin.right - origin.left - page.right;
  const int extraH = origin.bottom - origin.top - page.bottom;
  // The low four bits of a sizing command name the edge or corner that is dragged.
  const UINT edge = UINT(command & 0xF);
  const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
  const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
  SetCapture(frame);
  bool cancelled = false;
  for (;;) {
    MSG msg;
    if (GetMessageA(&msg, 0, 0, 0) <= 0) {
      // This inner loop has taken WM_QUIT off the queue, so it is posted again for the outer loop
      // to end on.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    // Losing the capture to another window ends the drag as the button's release does, and the
    // size reached is kept.
    if (GetCapture() != frame || msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      cancelled = true;
      break;
    }
    if (msg.message != WM_MOUSEMOVE) {
      // Other mouse messages are dropped during the drag; the rest, such as painting, still reach
      // their windows.
      if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) DispatchMessageA(&msg);
      continue;
    }
    // Measured from the starting point, not from the last step, so the rounding to whole cells
    // does not add up.
    const int dx = msg.pt.x - start.x, dy = msg.pt.y - start.y;
    // With a frame of 150 and 8 extra, pulling the right edge 30 to the right or the left edge 30
    // to the left both propose 172.
    const int width = origin.right - origin.left + (right ? dx : left ? -dx : 0) - extraW;
    const int height = origin.bottom - origin.top + (bottom ? dy : top ? -dy : 0) - extraH;
    // A pointer dragged past the opposite edge would give zero or a negative size, hence the lower
    // bound of 1.
    const SIZE fitted = SizeFor(panel, std::max(1, width), std::max(1, height));
    RECT r = origin;
    // The edge opposite the dragged one stays put. When neither side edge is dragged, the width is
    // still refitted, from the left.
    if (left) r.left = r.right - fitted.cx - extraW; else r.right = r.left + fitted.cx + extraW;
    if (top) r.top = r.bottom - fitted.cy - extraH; else r.bottom = r.top + fitted.cy + extraH;
    SetWindowPos(frame, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (cancelled)
    SetWindowPos(frame, 0, origin.left, origin.top, origin.right - origin.left,
                 origin.bottom - origin.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetCapture() == frame) ReleaseCapture();
}

bool ScreenHasPalette() {
  DisplayContext* display = ImgDisplayCreate();
  const bool palette = display && display->depth <= 8;
  ImgDisplayFree(display);
  return palette;
}

void OnPanelNotice(HWND window, WPARAM code, LPARAM lParam) {
  // The low word is the item, and 0xFFFF is not passed on as an entry.
  if (code == SPN_CLICKED && HIWORD(lParam) == 1 && LOWORD(lParam) != 0xFFFF) {
    LibrarySelect(window, LIBRARY_NOTIFY_SELECTED, 1, g_panel.library, GetToolState());
  } else if (code == SPN_MOVED) {
    LibraryMoveEntry(window, 1, g_panel.library, LOWORD(lParam), HIWORD(lParam));
  }
}

}  // namespace

// At 140 wide the panel ends at 120 and the button spans 124 to 136. At 90 x 200 the panel is 180
// high and the button spans 184 to 196 from the top.
void LibraryPanelLayout(int width, int height, RECT* panel, RECT* button) {
  if (width > WIDE_FROM) {
    *panel = {0, 0, width - LIBRARY_STRIP, height};
    *button = {width - BUTTON_INSET, 0, width - BUTTON_INSET + BUTTON_SIZE, BUTTON_SIZE};
  } else {
    *panel = {0, 0, width, height - LIBRARY_STRIP};
    *button = {0, height - BUTTON_INSET, BUTTON_SIZE, height - BUTTON_INSET + BUTTON_SIZE};
  }
}

CBrushLibrary* LibraryPanelLibrary() { return g_panel.library; }

INT_PTR LibraryPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(window);
      return TRUE;
    case WM_DESTROY:
      Destroy();
      return ROLLUP_NOT_CONSUMED;
    case WM_SIZE: {
      // May replace both parameters through their addresses, so it has to run before they are
      // read.
      RollupTakeLastSize(window, &wParam, &lParam);
      if (wParam == SIZE_RESTORED) Layout(window, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    }
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      // A command carrying the grid's own id runs no library command; it puts the help item into
      // the pop-up.
      if (id == LIBRARY_PANEL) {
        AddHelpItem();
        return 0;
      }
      if (id == LIBRARY_MENU_BUTTON) {
        ShowButtonMenu(window);
        return 0;
      }
      return LibraryCommand(window, id, 1, g_panel.library, GetToolState()) ? 0
                                                                             : ROLLUP_NOT_CONSUMED;
    }
    case SPN_NOTIFY:
      OnPanelNotice(window, wParam, lParam);
      return 0;
    case MSG_DOCUMENT_CHANGED:
      // Cells drawn through a palette follow the new document's.
      if (ScreenHasPalette())
        if (CScrollPanel* panel = Panel()) panel->Redraw();
      return 0;
    case ROLLUP_MSG_SYSCOMMAND: {
      auto* pair = reinterpret_cast<LPARAM*>(lParam);
      if ((wParam & 0xFFF0) != SC_SIZE || pair == nullptr) return ROLLUP_NOT_CONSUMED;
      // Runs its own message loop and returns when the drag is over. The first value of the pair
      // is the pointer's starting position, and the second is set to tell the sender that the
      // command was handled.
      TrackSize(window, wParam, {GET_X_LPARAM(pair[0]), GET_Y_LPARAM(pair[0])});
      pair[1] = 1;
      return 0;
    }
    case LIBRARY_MSG_CHANGED:
      OnLibraryChanged(window, reinterpret_cast<LPCSTR>(lParam));
      return 0;
    default: return ROLLUP_NOT_CONSUMED;
  }
}
