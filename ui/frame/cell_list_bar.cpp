/*
 * Runs a bar of cells that docks at a side of the frame or floats in a frame of its own, with two
 * scroll arrows and a menu button round a cell list. Moves between these places go through
 * SetDockSide, which leaves the floating frame, sets the style, orders the windows and makes the
 * frame lay itself out. That layout gets the size from CalcSize, and LayoutButtons then shares the
 * room between list and buttons. A mouse press is offered to the buttons first; elsewhere it
 * starts a drag, or toggles docking on a double click. Create comes before LoadBarSettings, which
 * skips the list's settings while there is no list.
 */
#include "ui/frame/cell_list_bar.h"

#include <algorithm>

#include "foundation/settings.h"
#include "foundation/ui/ui_draw.h"
#include "framework/doc/frame.h"
#include "framework/wnd/wm_entries.h"
#include "platform/backend/keys.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "ui/frame/cell_list_float.h"

IMPLEMENT_DYNAMIC(CCellListBarAnchor, CControlBar)
IMPLEMENT_DYNAMIC(CCellListBar, CControlBar)

BEGIN_MESSAGE_MAP(CCellListBar, CControlBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_MESSAGE(WM_WININICHANGE, &CCellListBar::OnSettingChange)
  ON_MESSAGE(WM_SIZEPARENT, &CCellListBar::OnSizeParent)
  ON_MESSAGE(WM_SETTEXT, &CCellListBar::OnSetText)
END_MESSAGE_MAP()

namespace {

constexpr UINT CELL_BAR_ID = 0xE804, BOTTOM_DOCK_BAR = 0xE81E;
// CalcSize and FloatWindowRect add this margin twice and LayoutButtons takes it off again; the
// three must agree, or whole cells no longer fill the bar.
constexpr int MARGIN = 4;
constexpr DWORD LIST_STYLE = 0x3044;
// A docked band's length: all the frame offers.
constexpr int BAR_LENGTH = 0x7FFFFFFF;
// The arrow's repeat: the first wait, then the steps.
constexpr UINT_PTR REPEAT_FIRST = 0x810B, REPEAT_NEXT = 0x810C;
// An arrow held down scrolls at the press, again after 225 ms (150 and the first 75), and then
// every 75 ms.
constexpr UINT REPEAT_FIRST_MS = 150, REPEAT_NEXT_MS = 75;
// Button looks: the glyph of each arrow and of the menu button by where it points; pressed
// adds 2.
constexpr UINT GLYPH_START_H = 0x400, GLYPH_END_H = 0x100, GLYPH_START_V = 0x800,
               GLYPH_END_V = 0x200, PRESSED = 0x2;
constexpr UINT MENU_UP = 0x4800, MENU_RIGHT = 0x4100, MENU_DOWN = 0x4200, MENU_LEFT = 0x4400;

// The bar style of each docked side: alignment, borders and the 3D border.
DWORD SideStyle(int side) {
  switch (side) {
    case CELL_SIDE_TOP: return 0x2280;
    case CELL_SIDE_LEFT: return 0x1E80;
    case CELL_SIDE_RIGHT: return 0x4B80;
    default: return 0x8880;
  }
}

bool HorizontalSide(int side) { return side == CELL_SIDE_TOP || side == CELL_SIDE_BOTTOM; }

// Keeps a saved position at least ten pixels inside the screen's far edge: on a screen 1920 wide,
// 2500 becomes 1910, and -30 becomes 0.
int HeldToScreen(int value, int screen) {
  if (value < 1) return 0;
  return std::min(value, screen - 10);
}

// A span [from, to) along the band as a rectangle of `r`.
CRect Span(const CRect& r, bool horizontal, int from, int to) {
  return horizontal ? CRect(from, r.top, to, r.bottom) : CRect(r.left, from, r.right, to);
}

}  // namespace

// Presses on a floating frame's border pass through it without activating the frame.
LRESULT CCellListBarAnchor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The hit codes of the borders and corners are consecutive from HTLEFT to HTBOTTOMRIGHT, so one
  // range test covers them.
  if (message == WM_MOUSEACTIVATE && LOWORD(lParam) >= HTLEFT && LOWORD(lParam) <= HTBOTTOMRIGHT)
    return MA_NOACTIVATE;
  return CControlBar::WindowProc(message, wParam, lParam);
}

CCellListBar::~CCellListBar() {
  // The list's window goes with the bar's; the anchor's stays in the frame until now, and the
  // floating frame would take the bar's with it.
  if (m_floatFrame) {
    if (m_hWnd) DestroyWindow();
    // The frame's pointer back is cleared before the frame goes, so that nothing it does while
    // closing reaches a bar that is being destroyed.
    m_floatFrame->m_bar = nullptr;
    m_floatFrame->DestroyWindow();
  }
  if (m_anchorBar && m_anchorBar->m_hWnd) m_anchorBar->DestroyWindow();
}

// Null when the bar's owner is not a frame window; callers then leave out the docking and layout
// work.
CFrameWnd* CCellListBar::DockFrame() const {
  return m_ownerWnd && m_ownerWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))
             ? static_cast<CFrameWnd*>(m_ownerWnd)
             : nullptr;
}

BOOL CCellListBar::Create(LPCSTR name, LPCSTR title, int options, CWnd* parent, int notifyId) {
  m_barName = name;
  m_notifyId = notifyId;
  m_ownerWindow = parent ? parent->m_hWnd : 0;
  m_ownerWnd = parent;
  m_options = options;
  m_prevDockSide = m_dockSide == CELL_SIDE_FLOAT ? CELL_SIDE_BOTTOM : CELL_SIDE_FLOAT;
  SetBarStyle(SideStyle(CELL_SIDE_BOTTOM));
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(0, IDC_ARROW),
                                   GetSysColorBrush(COLOR_BTNFACE));
  if (cls == nullptr ||
      !CWnd::Create(cls, title, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, CELL_BAR_ID))
    return FALSE;
  if (!CreateCellList()) {
    DestroyWindow();
    return FALSE;
  }
  // SetLargeCells works from these sizes and not from the current ones, so asking for large cells
  // twice does not double them twice.
  m_defaultCellWidth = m_cellList->cellWidth;
  m_defaultCellHeight = m_cellList->cellHeight;
  m_created = 1;
  // Needed although the side does not change: it sets the side's style, places the window among
  // the frame's bars and runs the first layout.
  SetDockSide(m_dockSide);
  return TRUE;
}

BOOL CCellListBar::CreateCellList() {
  // The list goes into m_cellList only once its window exists, so elsewhere a non-null m_cellList
  // means a list that was created.
  auto list = std::make_unique<CCellListCtrlEx>();
  CRect client;
  GetClientRect(client);
  if (!list->Create(WS_VISIBLE, client, this, CELL_BAR_LIST_ID)) return FALSE;
  list->SetStyle(LIST_STYLE);
  m_cellList = std::move(list);
  return TRUE;
}

void CCellListBar::LoadBarSettings() {
  const char* section = m_barName;
  m_depth = IniGetInt(section, CELL_BAR_KEY_ROWS, 0);
  // The rows entry also tells whether settings were saved: when it is missing or 0, the depth
  // becomes 1 and no other entry is read.
  if (m_depth <= 0) {
    m_depth = 1;
    return;
  }
  // 0 columns stands for a bar that has never floated; EnterFloatFrame then works out the shape
  // itself.
  m_floatRows = std::clamp(IniGetInt(section, "FloatRows", 0), 0, 100);
  m_floatColumns = std::clamp(IniGetInt(section, "FloatColumns", 0), 0, 100);
  m_floatPos.x = HeldToScreen(IniGetInt(section, "FloatX", 0), GetSystemMetrics(SM_CXSCREEN));
  m_floatPos.y = HeldToScreen(IniGetInt(section, "FloatY", 0), GetSystemMetrics(SM_CYSCREEN));
  if (m_cellList) {
    SetLargeCells(IniGetInt(section, CELL_BAR_KEY_LARGE, 0) != 0);
    const uint32_t kept = 0x1207;
    const uint32_t style = uint32_t(IniGetInt(section, CELL_BAR_KEY_STYLE, int(m_cellList->style)));
    // Only the bits in the mask come from the settings; the others stay as the list has them. A
    // list style of 0x3044 and a saved 0x1207 give 0x3247.
    m_cellList->SetStyle((m_cellList->style & ~kept) | (style & kept));
  }
  SetDockSide(IniGetInt(section, "Side", m_dockSide));
  // Read after SetDockSide, which overwrites m_prevDockSide with the side it has just left.
  m_prevDockSide = IniGetInt(section, "PrevSide", m_prevDockSide);
  if (m_cellList) {
    m_cellList->SetTopIndex(std::max(0, IniGetInt(section, "Anchor", 0)));
    m_cellList->RecalcLayout();
    m_cellList->Redraw();
  }
  // SaveBarSettings writes the whole of m_options, so the other bits are masked off here. A result
  // of 0 makes SetArrowPlacement keep the present placement.
  SetArrowPlacement(IniGetInt(section, "Arrows", 0) & 0xF);
  ShowBar(IniGetInt(section, "Visible", 1) != 0);
}

void CCellListBar::SaveBarSettings() {
  const char* section = m_barName;
  IniSetInt(section, CELL_BAR_KEY_ROWS, m_depth);
  IniSetInt(section, "FloatRows", m_floatRows);
  IniSetInt(section, "FloatColumns", m_floatColumns);
  IniSetInt(section, "FloatX", m_floatPos.x);
  IniSetInt(section, "FloatY", m_floatPos.y);
  IniSetInt(section, "Side", m_dockSide);
  IniSetInt(section, "PrevSide", m_prevDockSide);
  if (m_cellList) {
    IniSetInt(section, "Anchor", m_cellList->topIndex);
    IniSetInt(section, CELL_BAR_KEY_STYLE, int(m_cellList->style));
  }
  IniSetInt(section, "Arrows", m_options);
  IniSetInt(section, "Visible", m_hWnd && IsWindowVisible() ? 1 : 0);
}

void CCellListBar::PlaceInFrame(int side, bool wasHorizontal) {
  CFrameWnd* parent = DockFrame();
  if (parent == nullptr) return;
  if (!m_anchorBar) {
    // The anchor is made at the first placement and then kept, also while the bar floats, until
    // the bar's destructor.
    auto anchor = std::make_unique<CCellListBarAnchor>(wasHorizontal);
    if (!anchor->Create(parent, WS_CHILD, CELL_BAR_ANCHOR_ID)) return;
    m_anchorBar = std::move(anchor);
  }
  constexpr UINT KEEP = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  const HWND anchor = m_anchorBar->m_hWnd;
  // The frame lays out its bars in Z-order, each taking its strip from what the earlier ones left.
  // A horizontal bar goes right behind the anchor; an upright one goes behind the bottom dock bar,
  // or just ahead of the anchor when there is none.
  if (HorizontalSide(side)) {
    ::SetWindowPos(m_hWnd, anchor, 0, 0, 0, 0, KEEP);
  } else if (const HWND bottom = ::GetDlgItem(parent->m_hWnd, BOTTOM_DOCK_BAR)) {
    ::SetWindowPos(m_hWnd, bottom, 0, 0, 0, 0, KEEP);
  } else {
    ::SetWindowPos(anchor, m_hWnd, 0, 0, 0, 0, KEEP);
  }
}

CRect CCellListBar::FloatWindowRect() const {
  // m_floatPos is the corner of the client area, and the frame's borders are added outside it.
  // Four columns of cells 20 wide give a client width of 4 * 20 + 8 = 88.
  CRect r(m_floatPos, CSize(m_floatColumns * CellWidth() + 2 * MARGIN,
                            m_floatRows * CellHeight() + 2 * MARGIN));
  ::AdjustWindowRectEx(r, CCellListFloatFrame::FrameStyle(CELL_FLOAT_NO_MOVE_FRAME), FALSE,
                       WS_EX_TOOLWINDOW);
  return r;
}

bool CCellListBar::LeaveFloatFrame() {
  // The bar's own style bit is tested because IsWindowVisible would also depend on its parents.
  // SetDockSide uses the result to keep a hidden bar hidden.
  const bool shown = m_floatFrame->IsWindowVisible() && (GetStyle() & WS_VISIBLE);
  ShowWindow(SW_HIDE);
  // Must come before the frame is destroyed: destroying a window destroys its children, and the
  // bar is still one of them.
  SetParent(m_ownerWnd);
  m_floatFrame->m_bar = nullptr;
  m_floatFrame->DestroyWindow();
  m_floatFrame = nullptr;
  return shown;
}

// A never-floated bar floats with the cells of its shape docked, where it stood.
void CCellListBar::EnterFloatFrame(bool wasHorizontal) {
  SetBarStyle((m_dwStyle & ~0xFFFFu) | CBRS_ALIGN_ANY | CBRS_FLOATING);
  if (m_floatColumns == 0) {
    // A drag's docked shape, placed where the drag put the floating position; else the bar's.
    CRect shape = wasHorizontal ? CRect(m_horzDragRect) : CRect(m_vertDragRect);
    if (shape.IsRectEmpty()) {
      GetClientRect(shape);
      ClientToScreen(shape);
      m_floatPos = shape.TopLeft();
    }
    shape.DeflateRect(MARGIN, MARGIN);
    // A shape 208 wide is 200 without its margins and holds 10 cells of 20. The lower bound of 1
    // also keeps the count from staying at 0, which would mean never floated.
    m_floatColumns = std::clamp(shape.Width() / CellWidth(), 1, 100);
    m_floatRows = std::clamp(shape.Height() / CellHeight(), 1, 100);
  }
  auto* frame = new CCellListFloatFrame;
  if (!frame->Create(m_ownerWnd, CELL_FLOAT_NO_MOVE_FRAME, FloatWindowRect())) return;
  frame->m_bar = this;
  m_floatFrame = frame;
  // Done while the bar is still a child of the main frame, since SetWindowPos can order it only
  // among windows with the same parent.
  PlaceInFrame(m_prevDockSide, wasHorizontal);
  SetParent(m_floatFrame);
  // The main frame closes the gap the bar has left; the floating frame then fits the bar into its
  // client area.
  if (CFrameWnd* dock = DockFrame()) dock->RecalcLayout();
  m_floatFrame->RecalcLayout();
  CRect client;
  m_floatFrame->GetClientRect(client);
  m_floatFrame->ClientToScreen(client);
  // Read back from the real window, in the client coordinates' corner that FloatWindowRect starts
  // from, so the next floating returns to the same place.
  m_floatPos = client.TopLeft();
}

void CCellListBar::SetDockSide(int side) {
  if (side < CELL_SIDE_FLOAT || side > CELL_SIDE_RIGHT) return;
  // Taken before the side fields change, as the layout helpers below need to know how the bar lay
  // until now.
  const bool wasHorizontal = IsHorizontalLayout();
  m_prevDockSide = m_dockSide;
  m_dockSide = side;
  SetBarStyle(m_dwStyle & ~0xFFFFu);
  // Without a window the side is just remembered, and Create applies it later.
  if (m_hWnd == 0) return;
  bool leftHidden = false;
  if (m_floatFrame) leftHidden = !LeaveFloatFrame();
  if (side == CELL_SIDE_FLOAT) {
    EnterFloatFrame(wasHorizontal);
  } else {
    SetBarStyle((m_dwStyle & ~0xFFFFu) | SideStyle(side));
    PlaceInFrame(side, wasHorizontal);
  }
  CFrameWnd* dock = DockFrame();
  if (dock == nullptr) return;
  // A bar that was hidden in its floating frame stays hidden after the move. SW_SHOWNA shows it
  // without taking the activation from the window in use.
  if (!leftHidden) ShowWindow(SW_SHOWNA);
  dock->RecalcLayout();
  LayoutButtons();
  if (m_cellList) m_cellList->ShowWindow(SW_SHOWNA);
  Invalidate(FALSE);
}

void CCellListBar::SetInitialSide(int side) {
  if (side == CELL_SIDE_FLOAT) side = CELL_SIDE_BOTTOM;
  if (m_created) {
    SetDockSide(side);
  } else {
    // Before Create there is nothing to move, so the side waits in m_dockSide.
    m_dockSide = side;
  }
  m_prevDockSide = CELL_SIDE_FLOAT;
}

void CCellListBar::ToggleDocking() { SetDockSide(IsFloating() ? m_prevDockSide : CELL_SIDE_FLOAT); }

void CCellListBar::ShowBar(BOOL show) {
  if (m_hWnd == 0) return;
  if (m_floatFrame) {
    // The bar and its frame are switched together, because LeaveFloatFrame counts the bar as shown
    // only when both are.
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    m_floatFrame->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  } else if (CFrameWnd* frame = DockFrame())
    frame->ShowControlBar(this, show, FALSE);
  else
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

void CCellListBar::SetArrowPlacement(int placement) {
  if (placement == 0) return;
  // The placement takes up the low four bits of m_options; the other options must survive the
  // change.
  m_options = (m_options & ~0xF) | (placement & 0xF);
  if (m_hWnd == 0) return;
  LayoutButtons();
  Invalidate(FALSE);
}

void CCellListBar::SetDepth(int cells) {
  // This is an upper limit: CalcSize uses fewer lines when the cells need fewer.
  m_depth = std::max(1, cells);
  if (!m_created) return;
  if (CFrameWnd* frame = DockFrame()) frame->RecalcLayout();
  LayoutButtons();
}

void CCellListBar::SetLargeCells(bool large) {
  if (!m_cellList) return;
  m_cellList->SetCellWidth(m_defaultCellWidth * (large ? 2 : 1));
  m_cellList->SetCellHeight(m_defaultCellHeight * (large ? 2 : 1));
  if (!m_created) return;
  if (CFrameWnd* frame = DockFrame()) frame->RecalcLayout();
  LayoutButtons();
}

void CCellListBar::SetCellCount(int count) {
  if (!m_cellList) return;
  m_cellList->SetItemCount(count);
  if (!m_created) return;
  if (CFrameWnd* frame = DockFrame()) frame->RecalcLayout();
  // Called directly because the frame's layout may leave the bar's size as it was. No WM_SIZE
  // comes then, yet the new count can decide whether arrows are needed.
  LayoutButtons();
  Redraw();
}

void CCellListBar::Redraw() {
  if (m_hWnd) Invalidate(FALSE);
  if (m_cellList) m_cellList->Redraw();
}

// One line: the list in column order (row order upright), with the arrows by the placement when
// the cells do not all fit, and the menu button at the whole-cell end when they do or with
// placement 8. Several lines: the list takes all and scrolls itself.
void CCellListBar::LayoutButtons() {
  if (!m_cellList) return;
  CRect r;
  GetClientRect(r);
  r.DeflateRect(MARGIN, MARGIN);
  const bool horizontal = IsHorizontalLayout();
  const int cell = horizontal ? CellWidth() : CellHeight();
  const int across = horizontal ? CellHeight() : CellWidth();
  const int length = horizontal ? r.Width() : r.Height();
  const int start = horizontal ? r.left : r.top;
  // The end of the last whole cell. With start 4, length 210 and cells of 20 it is 4 + 200 = 204,
  // and the 10 pixels left over stay unused.
  const int whole = start + std::max(0, length) / cell * cell;
  // The old places are kept so that a button that moves or disappears is painted over as well as
  // drawn at its new place.
  const CRect before[3] = {m_arrowPrev, m_arrowNext, m_menuButton};
  m_arrowPrev.SetRectEmpty();
  m_arrowNext.SetRectEmpty();
  m_menuButton.SetRectEmpty();
  CRect list = r;
  if ((horizontal ? r.Height() : r.Width()) / across <= 1) {
    m_cellList->SetRowOrder(!horizontal);
    const int perLine = std::max(0, length) / cell;
    const int placement = GetArrowPlacement();
    // One cell is set aside for the menu button: on a line of 10 cells, 9 fit beside it, while 10
    // bring in the arrows.
    const bool fits = m_cellList->GetCount() <= perLine - 1;
    // The menu button alone, the two arrows alone, or all three. A line shorter than the buttons
    // it needs shows neither buttons nor list.
    const int buttons = fits ? 1 : placement == 2 || placement == 4 ? 2 : 3;
    if (perLine < buttons) {
      list.SetRectEmpty();
    } else if (fits) {
      m_menuButton = Span(r, horizontal, whole - cell, whole);
      list = Span(r, horizontal, start, whole - cell);
    } else if (placement == 2) {
      m_arrowPrev = Span(r, horizontal, start, start + cell);
      m_arrowNext = Span(r, horizontal, start + cell, start + 2 * cell);
      list = Span(r, horizontal, start + 2 * cell, start + length);
    } else if (placement == 4) {
      m_arrowPrev = Span(r, horizontal, whole - 2 * cell, whole - cell);
      m_arrowNext = Span(r, horizontal, whole - cell, whole);
      list = Span(r, horizontal, start, whole - 2 * cell);
    } else {
      // With start 4, whole 204 and cells of 20, the first arrow takes 4 to 24, the list 24 to
      // 164, the second arrow 164 to 184 and the menu button 184 to 204.
      m_arrowPrev = Span(r, horizontal, start, start + cell);
      m_arrowNext = Span(r, horizontal, whole - 2 * cell, whole - cell);
      m_menuButton = Span(r, horizontal, whole - cell, whole);
      list = Span(r, horizontal, start + cell, whole - 2 * cell);
    }
  } else {
    m_cellList->SetRowOrder(horizontal);
  }
  for (const CRect& old : before) InvalidateRect(old, FALSE);
  for (const CRect* now : {&m_arrowPrev, &m_arrowNext, &m_menuButton}) InvalidateRect(*now, FALSE);
  m_cellList->MoveWindow(list);
}

void CCellListBar::ScrollCells(int step) {
  if (!m_cellList || step == 0) return;
  const int code = step < 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = std::abs(step); i > 0; --i) {
    const int top = m_cellList->topIndex;
    m_cellList->ScrollColumns(code, 0);
    m_cellList->ScrollRows(code, 0);
    // An unchanged top index after both calls means the list has reached its end, so the remaining
    // steps are dropped.
    if (m_cellList->topIndex == top) break;
  }
}

void CCellListBar::ScrollToStart() {
  if (!m_cellList) return;
  m_cellList->ScrollColumns(SB_TOP, 0);
  m_cellList->ScrollRows(SB_TOP, 0);
}

void CCellListBar::ScrollToEnd() {
  if (!m_cellList) return;
  m_cellList->ScrollColumns(SB_BOTTOM, 0);
  m_cellList->ScrollRows(SB_BOTTOM, 0);
}

void CCellListBar::NotifyOwner(int value) {
  if (m_ownerWindow == 0) return;
  CellNotify n = {m_hWnd, m_notifyId, 1, value, 0, 0, 0, 0};
  ::SendMessageA(m_ownerWindow, WM_NOTIFY, MAKEWPARAM(WORD(m_notifyId), 1), (LPARAM)&n);
}

void CCellListBar::OnSize(UINT, int, int) {
  LayoutButtons();
  Invalidate(FALSE);
}

LRESULT CCellListBar::OnSetText(WPARAM, LPARAM) {
  const LRESULT result = Default();
  if (m_floatFrame) m_floatFrame->RecalcLayout();
  return result;
}

LRESULT CCellListBar::OnSettingChange(WPARAM, LPARAM) {
  if (CFrameWnd* frame = DockFrame()) frame->RecalcLayout();
  return Default();
}

BOOL CCellListBar::GetCellRect(int index, RECT* rect) const {
  if (!m_cellList || !m_cellList->GetCellRect(index, rect)) return FALSE;
  CRect list;
  m_cellList->GetWindowRect(list);
  ScreenToClient(list);
  // The list gives the cell in its own coordinates; adding the list's corner turns them into the
  // bar's. A cell at x 40 in a list starting at 24 is at 64.
  OffsetRect(rect, list.left, list.top);
  return TRUE;
}

LRESULT CCellListBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
  // Stored before the base class runs, because the base asks CalcFixedLayout for the size and
  // CalcSize works out the lines from this room.
  m_availRect = reinterpret_cast<FwSizeParentParams*>(lParam)->rect;
  return CControlBar::OnSizeParent(wParam, lParam);
}

CSize CCellListBar::CalcSize(int side) const {
  if (side == CELL_SIDE_FLOAT)
    return CSize(m_floatColumns * CellWidth() + 2 * MARGIN, m_floatRows * CellHeight() + 2 * MARGIN);
  // Lines needed for every cell at the cells a line holds in the room offered, a scroll bar
  // kept off it when more than one cell fits.
  const bool horizontal = HorizontalSide(side);
  CRect room = m_availRect;
  room.DeflateRect(MARGIN, MARGIN);
  const int length = horizontal ? room.Width() : room.Height();
  const int cell = horizontal ? CellWidth() : CellHeight();
  // An empty bar keeps one line, so that it does not shrink to its margins.
  const int needed =
      m_cellList ? std::max(1, m_cellList->LinesNeeded(room, horizontal, length / cell > 1)) : 1;
  // If 3 lines are needed and m_depth is 2, the bar shows 2. With cells 18 high, that makes it 2 *
  // 18 + 8 = 44 high.
  const int depth = std::min(m_depth, needed);
  if (horizontal) return CSize(BAR_LENGTH, depth * CellHeight() + 2 * MARGIN);
  return CSize(depth * CellWidth() + 2 * MARGIN, BAR_LENGTH);
}

CSize CCellListBar::CalcFixedLayout(BOOL, BOOL) { return CalcSize(m_dockSide); }

void CCellListBar::DoPaint(CDC* dc) {
  CRect client;
  GetClientRect(client);
  dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  CRect inside = client;
  DrawBorders(dc, inside);
  const bool horizontal = IsHorizontalLayout();
  const UINT prev = horizontal ? GLYPH_START_H : GLYPH_START_V;
  const UINT next = horizontal ? GLYPH_END_H : GLYPH_END_V;
  // Must match the codes PressButton stores: 1 and 2 for the arrows of a horizontal bar, 3 and 4
  // for those of an upright one.
  const int pressedPrev = horizontal ? 1 : 3;
  if (!m_arrowPrev.IsRectEmpty())
    UiDrawButton(dc->m_hDC, m_arrowPrev, prev | (m_pressedArrow == pressedPrev ? PRESSED : 0));
  if (!m_arrowNext.IsRectEmpty())
    UiDrawButton(dc->m_hDC, m_arrowNext, next | (m_pressedArrow == pressedPrev + 1 ? PRESSED : 0));
  if (!m_menuButton.IsRectEmpty()) {
    // The menu button points into the frame.
    const int side = IsFloating() ? m_prevDockSide : m_dockSide;
    const UINT look = side == CELL_SIDE_BOTTOM ? MENU_UP
                      : side == CELL_SIDE_LEFT ? MENU_RIGHT
                      : horizontal             ? MENU_DOWN
                                               : MENU_LEFT;
    UiDrawButton(dc->m_hDC, m_menuButton, look | (m_menuPressed ? PRESSED : 0));
  }
}

// These three do nothing at this level. OnNotify calls the first for a committed cell, SetHover
// the second when the hover code changes, and OnLButtonUp the third when the menu button is
// released.
void CCellListBar::OnCellNotify(int, int) {}
void CCellListBar::OnHoverNotice(int) {}
void CCellListBar::OnMenuButton() {}

BOOL CCellListBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* n = reinterpret_cast<const CellNotify*>(lParam);
  // The window is compared as well as the id, so a notice from another control with the same id
  // goes to the base class.
  if (LOWORD(wParam) != CELL_BAR_LIST_ID || !m_cellList || n->window != m_cellList->m_hWnd)
    return CControlBar::OnNotify(wParam, lParam, result);
  if (n->code == CELLN_COMMIT) OnCellNotify(n->current, n->how);
  else if (n->code == CELLN_HOVER) SetHover(n->hover);
  *result = 0;
  return TRUE;
}

void CCellListBar::SetHover(int code) {
  // Mouse moves arrive in great numbers; the notice goes out only when the code differs from the
  // last one.
  if (code == m_hoverCode) return;
  m_hoverCode = code;
  OnHoverNotice(code);
}

bool CCellListBar::PressButton(CPoint point) {
  if (m_menuButton.PtInRect(point)) {
    ::SetCapture(m_hWnd);
    // The menu button just goes down here and acts on its release, whereas an arrow scrolls at the
    // press.
    m_menuPressed = 1;
    InvalidateRect(m_menuButton, FALSE);
    return true;
  }
  const int arrow = m_arrowPrev.PtInRect(point) ? 1 : m_arrowNext.PtInRect(point) ? 2 : 0;
  if (arrow == 0) return false;
  ::SetCapture(m_hWnd);
  ScrollCells(arrow == 1 ? -1 : 1);
  // Odd codes are the arrow towards the start and even ones the arrow towards the end; the second
  // arrow of an upright bar gets 2 + 2 = 4. ReleaseButtons, OnMouseMove and OnTimer rely on this.
  m_pressedArrow = arrow + (IsHorizontalLayout() ? 0 : 2);
  SetTimer(REPEAT_FIRST, REPEAT_FIRST_MS, nullptr);
  InvalidateRect(arrow == 1 ? m_arrowPrev : m_arrowNext, FALSE);
  return true;
}

void CCellListBar::OnLButtonDown(UINT, CPoint point) {
  if (GetKeyState(VK_RBUTTON) < 0 || PressButton(point)) return;
  // The drag is followed in screen coordinates, since the bar itself may move or change its
  // parent.
  ClientToScreen(&point);
  StartDrag(point);
}

void CCellListBar::OnLButtonDblClk(UINT, CPoint point) {
  // The second press of a double click comes as this message instead of a button-down, so the
  // buttons are tried here too; quick clicks on an arrow then scroll once each.
  if (!PressButton(point)) ToggleDocking();
}

void CCellListBar::ReleaseButtons() {
  if (m_pressedArrow) {
    InvalidateRect(m_pressedArrow % 2 ? m_arrowPrev : m_arrowNext, FALSE);
    m_pressedArrow = 0;
    KillTimer(REPEAT_FIRST);
    KillTimer(REPEAT_NEXT);
  }
  if (m_menuPressed) {
    m_menuPressed = 0;
    InvalidateRect(m_menuButton, FALSE);
  }
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CCellListBar::OnLButtonUp(UINT, CPoint point) {
  // Worked out first, because ReleaseButtons clears m_menuPressed. OnMenuButton runs last, when
  // the capture is free for whatever it opens.
  const bool menu = m_menuPressed && m_menuButton.PtInRect(point);
  ReleaseButtons();
  if (menu) OnMenuButton();
}

void CCellListBar::OnMouseMove(UINT, CPoint point) {
  const bool onArrow = m_arrowPrev.PtInRect(point) || m_arrowNext.PtInRect(point);
  CRect client;
  GetClientRect(client);
  SetHover(onArrow ? CELL_HOVER_ARROW
                   : IsFloating() && !client.PtInRect(point) ? CELL_HOVER_OUTSIDE
                                                             : CELL_HOVER_BAR);
  // Leaving a pressed button releases it for good: moving back does not press it again, and a
  // later button-up has no effect on it.
  if (m_menuPressed && !m_menuButton.PtInRect(point)) ReleaseButtons();
  if (m_pressedArrow && !(m_pressedArrow % 2 ? m_arrowPrev : m_arrowNext).PtInRect(point))
    ReleaseButtons();
}

void CCellListBar::OnTimer(UINT_PTR id) {
  if (id == REPEAT_FIRST) {
    KillTimer(REPEAT_FIRST);
    SetTimer(REPEAT_NEXT, REPEAT_NEXT_MS, nullptr);
  } else if (id == REPEAT_NEXT && m_pressedArrow) {
    ScrollCells(m_pressedArrow % 2 ? -1 : 1);
  } else {
    CControlBar::OnTimer(id);
  }
}
