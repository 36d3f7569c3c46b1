/*
 * Fills a toolbar with sample buttons and turns a mouse press on one into a drag towards the
 * toolbars of the main frame. A fill empties the button set, adds buttons through
 * ToolbarAddButton, and then lays out, enables and repaints the bar in one go. From the press on,
 * the drag overrides show the button's description, choose the cursor and settle the drop.
 * CreatePreview must come before a fill can show anything, because it stores the page, the top
 * frame and the rectangle that those steps rely on.
 */
#include "ui/frame/toolbars/button_preview_bar.h"

#include "foundation/app_folders.h"
#include "foundation/app_handles.h"
#include "foundation/ui/ui_resources.h"
#include "framework/core/module_state.h"
#include "framework/doc/frame.h"
#include "framework/doc/app.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/script_button.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/menus/menu_text.h"

namespace {

constexpr int MENU_TEXT_MAX = 100;
constexpr int AT_END = 0x7FFFFFFF;
constexpr UINT CURSOR_FIRST = 21763, CURSOR_NO_DROP = 21765;

// A text longer than 100 characters is cut to fit. An entry without text, as a separator is, gives
// an empty string, and AddMenuButtons tells separators by that.
CString MenuText(HMENU menu, int position) {
  char raw[MENU_TEXT_MAX + 1] = "";
  GetMenuStringA(menu, UINT(position), raw, sizeof raw, MF_BYPOSITION);
  return CString(raw);
}

CFrameWnd* FrameOf(HWND window) {
  return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(window));
}

}  // namespace

HWND FindTopLevelFrame(HWND window) {
  // GetParent answers the owner for a pop-up window, so the climb goes from the page to its sheet
  // and on to the frame that owns the sheet. A null window comes back as null.
  for (HWND up = window; up; up = ::GetParent(up)) window = up;
  return window;
}

CButtonPreviewBar::CButtonPreviewBar() {
  // CTextButtonItem::OnContextMenu turns down bars with this flag, so the preview's buttons offer
  // no properties menu.
  barFlags |= BAR_FIXED_ITEMS;
  dockSide = SIDE_FLOATING;
  // Keeps the framework from deleting the object when its window is destroyed.
  m_bAutoDelete = FALSE;
}

BOOL CButtonPreviewBar::CreatePreview(CWnd* page, const RECT& rect) {
  m_page = page;
  m_topFrame = FindTopLevelFrame(page->m_hWnd);
  if (!CControlBar::Create(page, WS_CHILD | WS_VISIBLE, WINDOW_ID)) return FALSE;
  SendMessage(WM_SETFONT, WPARAM(UiGetFont()), TRUE);
  ::SetWindowPos(m_hWnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOACTIVATE);
  m_rect = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
  return TRUE;
}

int CButtonPreviewBar::FillFromMenu(const char* group) {
  // Cleared without a layout because one follows anyway. That layout also runs when the menu fails
  // to load, so the old buttons still vanish from the screen.
  ClearPreview(false);
  m_found = 0;
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(g_uiEnv.templateId));
  if (menu) AddMenuButtons(menu, group);
  LayoutPreview();
  if (menu) DestroyMenu(menu);
  return m_found;
}

// The pop-up of that name, marked T, anywhere in the menu: its T entries as buttons and its
// separators as separators.
void CButtonPreviewBar::AddMenuButtons(HMENU menu, const char* group) {
  // Only pop-ups marked T are searched, so a group nested in an unmarked pop-up is not found. The
  // search does not stop at a match: a second pop-up of the same name adds its buttons too. A
  // failed count of -1 skips the loop.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const HMENU sub = GetSubMenu(menu, i);
    if (sub == 0) continue;
    CString text = MenuText(menu, i);
    if (!(MenuTextModeFlags(text) & MENU_MODE_T)) continue;
    MenuTextClean(&text, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
    if (text != group) {
      AddMenuButtons(sub, group);
      continue;
    }
    const int entries = GetMenuItemCount(sub);
    for (int j = 0; j < entries; ++j) {
      const CString entry = MenuText(sub, j);
      if (entry.IsEmpty()) {
        ToolbarAddButton(this, AT_END, 0, true);
      } else if (MenuTextModeFlags(entry) & MENU_MODE_T) {
        // A command the toolbar code has no button for is left out.
        if (ToolbarAddButton(this, AT_END, GetMenuItemID(sub, j), true)) m_found = 1;
      }
    }
  }
}

int CButtonPreviewBar::ShowUserCommandChoices(const char* provider, const char* item) {
  ClearPreview(true);
  const auto add = [&](UINT row, UINT column) {
    auto* button = dynamic_cast<CScriptButtonItem*>(
        ToolbarAddButton(this, AT_END, SCRIPT_BUTTON_KIND, true));
    if (button) button->SetScript(provider, item, row, column);
    return button;
  };
  for (UINT row = 0; row < SCRIPT_GLYPH_ROWS; ++row)
    for (UINT column = 0; column < SCRIPT_GLYPH_COLUMNS; ++column)
      add(SCRIPT_GLYPH_ROW_FIRST + row, column);
  ToolbarAddButton(this, AT_END, 0, true);
  CScriptButtonItem* last = add(SCRIPT_GLYPH_ROW_FIRST, 0);
  // Placed at once, so that the press shows.
  if (last) last->SetPressed(TRUE);
  LayoutPreview();
  return last ? 1 : 0;
}

void CButtonPreviewBar::ClearPreview(bool relayout) {
  if (CBarItemArray* set = GetCurrentSet()) {
    // These pointers may name a button that is about to be deleted. Each item also leaves the set
    // before it is deleted, so the set never holds a dead pointer, and taking from the end shifts
    // nothing.
    captureItem = trackItem = nullptr;
    while (set->GetSize() > 0) {
      CBarItem* item = set->GetAt(set->GetSize() - 1);
      set->RemoveAt(set->GetSize() - 1);
      ToolbarDeleteItemPair(item);
    }
  }
  if (relayout) LayoutPreview();
}

int CButtonPreviewBar::SelectButtonById(UINT id) {
  CBarItemArray* set = GetCurrentSet();
  for (INT_PTR i = 0; set && i < set->GetSize(); ++i) {
    CBarItem* item = set->GetAt(i);
    if (item->IsSeparator() || item->GetCommandId() != id) continue;
    SetCustomizeItem(item, TRUE);
    return 1;
  }
  return 0;
}

void CButtonPreviewBar::LayoutPreview() {
  // The set can be changed before the window exists; there is nothing to lay out then.
  if (m_hWnd == 0) return;
  RECT area = {m_rect.left + 2, m_rect.top + 2, m_rect.right - 2, m_rect.bottom - 2};
  LayoutItems(area, TRUE, SIDE_FLOATING);
  CWinApp* app = AfxGetApp();
  CFrameWnd* main = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
  // The override below only tests the target for null, so either frame will do.
  OnUpdateCmdUI(main ? main : FrameOf(m_topFrame), TRUE);
  Invalidate(TRUE);
  UpdateWindow();
}

// The preview asks no command handler: its buttons stay usable whatever the frame allows.
void CButtonPreviewBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  CBarItemArray* set = GetCurrentSet();
  if (target == nullptr || set == nullptr) return;
  CToolCmdUI state;
  for (INT_PTR i = 0; i < set->GetSize(); ++i) {
    if (set->GetAt(i)->IsSeparator()) continue;
    state.item = set->GetAt(i);
    state.Enable(TRUE);
    state.SetCheck(0);
  }
}

CBarItem* CButtonPreviewBar::ButtonAt(POINT client) {
  CBarItem* item = ItemFromPoint(client.x, client.y);
  // Away from the buttons the tracked item stands in, so a drag that has left the bar can still
  // show its description.
  if (item == nullptr) item = trackItem;
  return item && !item->IsSeparator() ? item : nullptr;
}

bool CButtonPreviewBar::OverSheet(POINT screen) const {
  const HWND sheet = m_page ? ::GetParent(m_page->m_hWnd) : 0;
  RECT r;
  return sheet && ::GetWindowRect(sheet, &r) && PtInRect(&r, screen);
}

void CButtonPreviewBar::ToolbarDragMove(POINT screen) {
  POINT client = screen;
  ScreenToClient(&client);
  if (CBarItem* item = ButtonAt(client); item && m_page) {
    CString text;
    item->GetPromptText(text);
    ::SetDlgItemTextA(m_page->m_hWnd, ID_DESCRIPTION, text);
  }
  CAppToolbar::ToolbarDragMove(screen);
}

HCURSOR CButtonPreviewBar::ToolbarDragCursor(CAppToolbar* target) {
  POINT p;
  // Over the sheet the no-drop cursor shows even when a toolbar is the target, in line with
  // ToolbarDropItem, which cancels there. The cursor ids count from 21763, so 21765 is entry 2 of
  // g_barCursors.
  if (itemTracking && (target == nullptr || (GetCursorPos(&p) && OverSheet(p)))) {
    dragCursorId = CURSOR_NO_DROP;
    const HCURSOR cursor = g_barCursors[CURSOR_NO_DROP - CURSOR_FIRST];
    if (cursor) SetCursor(cursor);
    return cursor;
  }
  return CAppToolbar::ToolbarDragCursor(target);
}

void CButtonPreviewBar::ToolbarDropItem(POINT screen) {
  if (OverSheet(screen)) {
    ToolbarDragCleanup();
    dragItem = nullptr;
    return;
  }
  // Read before the base class handles the drop, so that the choice below does not depend on what
  // it leaves in these fields.
  CBarItem* item = dragItem;
  const bool taken = dropTarget != nullptr;
  // The corner is moved back by the margin and the small caption, so that the button rather than
  // the window frame lands where it was dropped. With a drag rectangle at left 200 and a marginX
  // of 4, the bar starts at 196.
  const POINT at = {itemDragRect.left - marginX,
                    itemDragRect.top - GetSystemMetrics(SM_CYSMCAPTION) - marginY};
  CAppToolbar::ToolbarDropItem(screen);
  CFrameWnd* frame = FrameOf(m_topFrame);
  if (taken || item == nullptr || frame == nullptr) return;
  // Dropped where no toolbar is: a new floating toolbar of the frame holds the button.
  CString name;
  MakeUniqueBarName(frame, name);
  // A fallback size; the frame's first toolbar, if there is one, supplies its own so that the new
  // bar matches it.
  int cx = 24, cy = 22;
  const std::vector<CAppToolbar*> bars = FrameToolbars(frame);
  if (!bars.empty()) bars.front()->GetButtonSize(cx, cy);
  ToolbarCreateNew(frame, name, cx, cy, at.x, at.y, true, item);
}

// A press takes a button for a drag; the toolbar's own click behaviour never runs here.
LRESULT CButtonPreviewBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_LBUTTONDOWN:
      if (CBarItem* item = ButtonAt(p)) {
        SetCustomizeItem(item, TRUE);
        // The drag works in screen coordinates, so the client point is converted before it starts.
        ClientToScreen(&p);
        BeginItemDrag(p);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (CBarItem* item = ButtonAt(p)) SetCustomizeItem(item, TRUE);
      return DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
      return DefWindowProc(message, wParam, lParam);
    default:
      return CAppToolbar::WindowProc(message, wParam, lParam);
  }
}
