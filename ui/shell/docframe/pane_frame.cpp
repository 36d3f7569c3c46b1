/*
 * Builds and arranges the child windows around one view. Create makes the frame window and its
 * bars, then the view, then the rulers, and ends with a layout. RecalcLayout is the centre:
 * resizing and ruler changes come back to it, and it finds the bars and the view by child id, so a
 * part not yet made is skipped. Scroll messages from the bars go down to the view, and a view's
 * own scroll requests return to it as the same messages. The remaining methods forward to the
 * bottom bar or the ruler host when there is one.
 */
#include "ui/shell/docframe/pane_frame.h"

#include "foundation/app_handles.h"
#include "framework/doc/frame.h"
#include "framework/doc/view.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "ui/controls/bottom_bar.h"
#include "ui/controls/deferred_moves.h"
#include "ui/controls/frame_pane.h"
#include "ui/controls/page_navigator.h"
#include "ui/shell/docframe/ruler_host.h"
#include "ui/shell/docframe/ruler_panes.h"

IMPLEMENT_DYNAMIC(CPaneFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CPaneFrameWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

constexpr DWORD BAR_BITS = WS_HSCROLL | WS_VSCROLL;
// The corner box as it is made: a size box, disabled.
constexpr DWORD CORNER_STYLE = WS_DISABLED | SBS_SIZEBOX;
constexpr UINT ICON_PANE_FRAME = 31233;

}  // namespace

// The names and the rectangle are ignored: the size comes from the parent's client area, and both
// bars are asked for whatever the style says.
BOOL CPaneFrameWnd::Create(LPCSTR, LPCSTR, DWORD style, const RECT&, CWnd* parent, UINT id,
                           CCreateContext* context) {
  if (!CreateCommon(parent, style | BAR_BITS, id)) return FALSE;
  RECT client;
  ::GetClientRect(parent->m_hWnd, &client);
  ::SetWindowPos(m_hWnd, 0, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  // Without a context or a view class the frame is still made, just with no view in it.
  CView* view = nullptr;
  if (context && context->m_pNewViewClass) {
    view = CreateView(context->m_pNewViewClass, context);
    if (view == nullptr) {
      DestroyWindow();
      return FALSE;
    }
  }
  // The frame goes on without working rulers when their windows cannot be made.
  rulerHost = MakeRulerHost();
  if (rulerHost) {
    // The host gets a pane that calls back into RecalcLayout, so moved rulers can make the frame
    // share out its room again.
    rulerHost->SetRelayoutHandler(new CRelayoutPane(this));
    rulerHost->SetDropHandlers(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    rulerHost->CreateWindows(this, view ? static_cast<CWnd*>(view) : this);
  }
  // Needed after the last part is made: the view was created at the parent's size and the rulers
  // have not yet been given room.
  RecalcLayout();
  return TRUE;
}

// Makes the bare window first, because the bars need it as their parent; if they fail, the window
// is destroyed again.
BOOL CPaneFrameWnd::CreateCommon(CWnd* parent, DWORD style, UINT id) {
  HICON icon = ::LoadIconA(AppGetResourceModule(), MAKEINTRESOURCEA(ICON_PANE_FRAME));
  if (icon == 0) icon = ::LoadIconA(0, IDI_APPLICATION);
  const LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(0, IDC_ARROW), 0, icon);
  // The bars are child controls here. Leaving their bits in would give the window built-in scroll
  // bars as well, so SetScrollStyle gets the full style instead.
  const DWORD own = style & 0xFF4FFFFFu;  // without the bars and the border
  if (!CreateEx(0, className, nullptr, own, 0, 0, 0, 0, parent->m_hWnd,
                (HMENU)(UINT_PTR)id, nullptr))
    return FALSE;
  if (!SetScrollStyle(style)) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

// Null when the class can't be created, isn't a view or its window fails. An object of the wrong
// kind is deleted here, as no window owns it yet.
CView* CPaneFrameWnd::CreateView(const CRuntimeClass* viewClass, CCreateContext* context) {
  CFwObject* object = viewClass->CreateObject();
  if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CView))) {
    delete object;
    return nullptr;
  }
  auto* view = static_cast<CView*>(object);
  // A provisional size, zero without a parent; the layout sets the real one.
  RECT client = {0, 0, 0, 0};
  if (CWnd* parent = GetParent()) ::GetClientRect(parent->m_hWnd, &client);
  // A view that fails deletes itself.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, client, this,
                    PANE_ID_VIEW, context))
    return nullptr;
  if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(view);
  return view;
}

BOOL CPaneFrameWnd::SetScrollStyle(DWORD style) {
  const int h = (style & WS_HSCROLL) != 0, v = (style & WS_VSCROLL) != 0;
  // The flags alone don't prove that the controls exist, so the shortcut also needs both windows.
  // With a bar never made, the call runs through and leaves things as they are.
  if (h == hasHScroll && v == hasVScroll && ::GetDlgItem(m_hWnd, PANE_ID_HSCROLL) &&
      ::GetDlgItem(m_hWnd, PANE_ID_VSCROLL))
    return TRUE;
  hasHScroll = h;
  hasVScroll = v;
  struct Bar {
    UINT id;
    DWORD kind;
    int shown;
  };
  // A bar is created when first shown and afterwards merely hidden, so it keeps its window and
  // state. A hidden bar that was never made stays unmade.
  for (const Bar& bar : {Bar{PANE_ID_HSCROLL, SBS_HORZ, h}, Bar{PANE_ID_VSCROLL, SBS_VERT, v}}) {
    HWND window = ::GetDlgItem(m_hWnd, bar.id);
    if (window == 0 && bar.shown) {
      if (!CreateScrollBarCtrl(bar.kind, bar.id)) return FALSE;
      window = ::GetDlgItem(m_hWnd, bar.id);
    }
    if (window) ::ShowWindow(window, bar.shown ? SW_SHOWNA : SW_HIDE);
  }
  HWND corner = ::GetDlgItem(m_hWnd, PANE_ID_CORNER);
  // The corner fills the square where the two bars meet, so it is destroyed when either goes and
  // made anew when both return.
  if (h && v) {
    if (corner == 0) {
      corner = ::CreateWindowExA(0, WC_SCROLLBARA, nullptr, WS_CHILD | CORNER_STYLE, 0, 0, 1, 1,
                                 m_hWnd, (HMENU)(UINT_PTR)PANE_ID_CORNER, 0, nullptr);
      if (corner == 0) return FALSE;
    }
    ::ShowWindow(corner, SW_SHOWNA);
  } else if (corner) {
    ::DestroyWindow(corner);
  }
  return TRUE;
}

// The type of the horizontal bar is settled when it is made: changing useBottomBar later does not
// convert an existing one.
BOOL CPaneFrameWnd::CreateScrollBarCtrl(DWORD style, UINT id) {
  if (style == SBS_HORZ && useBottomBar) {
    auto* bar = new CBottomBarWnd;
    if (!bar->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, this, id)) {
      if (bar->m_hWnd) bar->DestroyWindow();
      delete bar;
      return FALSE;
    }
    // The old object is replaced after the new window exists, so a failed creation leaves the
    // member unchanged.
    delete bottomBar;
    bottomBar = bar;
    return TRUE;
  }
  return ::CreateWindowExA(0, WC_SCROLLBARA, nullptr, style | WS_CHILD | WS_VISIBLE, 0, 0, 1, 1,
                           m_hWnd, (HMENU)(UINT_PTR)id, 0, nullptr) != 0;
}

// With a bottom bar, the horizontal answer is the scroll bar inside it, not the child with the
// horizontal id, which is the whole bar.
HWND CPaneFrameWnd::GetScrollBarCtrl(int bar) const {
  if (bar == SB_VERT) return ::GetDlgItem(m_hWnd, PANE_ID_VSCROLL);
  if (bar == SB_HORZ)
    return bottomBar ? bottomBar->GetScrollBarCtrl(SB_HORZ) : ::GetDlgItem(m_hWnd, PANE_ID_HSCROLL);
  return 0;
}

// The permanent map yields just windows that have a lasting object, so no temporary wrapper can be
// cast to a view.
CView* CPaneFrameWnd::GetView() const {
  CWnd* view = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, PANE_ID_VIEW));
  return view && view->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(view) : nullptr;
}

// Docked rulers are not subtracted. A client area of 800 by 600 without borders and with 17-pixel
// bars gives 783 by 583.
void CPaneFrameWnd::GetInsideRect(RECT* rect) const {
  ::GetClientRect(m_hWnd, rect);
  rect->left += borderX;
  rect->right -= borderX;
  rect->top += borderY;
  rect->bottom -= borderY;
  if (hasVScroll) rect->right -= ::GetSystemMetrics(SM_CXVSCROLL);
  if (hasHScroll) rect->bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
}

// Tries this window if it has a sizing border, otherwise its parent. A maximized window can't be
// sized by its corner, so it doesn't count.
CWnd* CPaneFrameWnd::GetSizingParent() const {
  CWnd* candidate =
      (GetStyle() & WS_THICKFRAME) ? const_cast<CPaneFrameWnd*>(this) : GetParent();
  if (candidate == nullptr || !(candidate->GetStyle() & WS_THICKFRAME) ||
      ::IsZoomed(candidate->m_hWnd))
    return nullptr;
  RECT theirs, ours;
  ::GetClientRect(candidate->m_hWnd, &theirs);
  ::MapWindowPoints(candidate->m_hWnd, m_hWnd, (POINT*)&theirs, 2);
  ::GetClientRect(m_hWnd, &ours);
  // Both rectangles are now in this window's coordinates; equal right and bottom edges mean that
  // the corner box lies in the sizing window's own corner.
  return theirs.right == ours.right && theirs.bottom == ours.bottom ? candidate : nullptr;
}

void CPaneFrameWnd::RecalcLayout() {
  RECT c, inside;
  ::GetClientRect(m_hWnd, &c);
  c = {c.left + borderX, c.top + borderY, c.right - borderX, c.bottom - borderY};
  GetInsideRect(&inside);
  // The bars' thickness, 0 for a hidden one, since the borders are already off both rectangles.
  const int vw = c.right - inside.right, hh = c.bottom - inside.bottom;
  const int insideW = inside.right - inside.left, insideH = inside.bottom - inside.top;
  int xs = 0, ys = 0;  // the room of docked rulers
  // Must come before the moves below, which need the room that docked rulers take. With 783 pixels
  // inside and a docked ruler 20 wide, the view and the horizontal bar start 20 further right and
  // are 763 wide.
  LayoutRulers(c, vw, hh, &xs, &ys);
  CDeferredMoves batch;
  if (hasHScroll && hasVScroll) {
    if (HWND corner = ::GetDlgItem(m_hWnd, PANE_ID_CORNER)) {
      CWnd* sizing = GetSizingParent();
      const LONG_PTR style = ::GetWindowLongPtrA(corner, GWL_STYLE);
      // A grip is shown where dragging can size a window, a plain box elsewhere. The style is
      // written and repainted just when it differs, which spares a repaint at every layout.
      const LONG_PTR want = (style & ~(LONG_PTR)(SBS_SIZEBOX | SBS_SIZEGRIP)) |
                            (sizing ? SBS_SIZEGRIP : SBS_SIZEBOX);
      if (want != style) {
        ::SetWindowLongPtrA(corner, GWL_STYLE, want);
        ::InvalidateRect(corner, nullptr, TRUE);
      }
      ::EnableWindow(corner, sizing != nullptr);
      batch.Move(corner, inside.right, inside.bottom, vw, hh, true);
    }
  }
  if (hasHScroll)
    batch.Move(::GetDlgItem(m_hWnd, PANE_ID_HSCROLL), c.left + xs, inside.bottom, insideW - xs, hh,
               true);
  if (hasVScroll)
    batch.Move(::GetDlgItem(m_hWnd, PANE_ID_VSCROLL), inside.right, c.top + ys, vw, insideH - ys,
               true);
  if (HWND view = ::GetDlgItem(m_hWnd, PANE_ID_VIEW))
    batch.Move(view, inside.left + xs, inside.top + ys, insideW - xs, insideH - ys, false);
  batch.Apply();
}

// A docked ruler runs the frame's whole length, over the bar's row or column, and the bar
// starts after it; a ruler moved inside floats over the view and stops at the bar.
void CPaneFrameWnd::LayoutRulers(const RECT& c, int vw, int hh, int* xs, int* ys) {
  // Returning early leaves the caller's zero offsets, so hidden rulers take no room.
  if (rulerHost == nullptr || !rulerHost->IsShown()) return;
  rulerHost->Resize();
  const SIZE t = rulerHost->GetThickness();
  // The crossing is where the two rulers meet; a 0 in one direction means docked there.
  POINT p = rulerHost->GetCrossing();
  const int width = c.right - c.left, height = c.bottom - c.top;
  int hb = hh, vb = vw;
  if (p.x == 0) {
    // Docked at the left, the vertical ruler needs no room kept for the horizontal bar, so it runs
    // the full height.
    hb = 0;
    *xs = t.cx;
  }
  if (p.y == 0) {
    vb = 0;
    *ys = t.cy;
  }
  const POINT was = p;
  // Keeps the crossing in view after the frame shrinks: with width 800, a 17-pixel bar and a
  // 20-pixel ruler, an x of 790 becomes 763.
  if (vw + p.x + t.cx >= width) p.x = width - t.cx - vw;
  if (p.y + hh + t.cy >= height) p.y = height - t.cy - hh;
  if (p.x != was.x || p.y != was.y) {
    rulerHost->PlaceAt(p);
    // Read back so that the rulers are moved to the position the host actually holds.
    p = rulerHost->GetCrossing();
  }
  rulerHost->MoveVertical({p.x, 0, p.x + t.cx, height - hb});
  rulerHost->MoveHorizontal({0, p.y, width - vb, p.y + t.cy});
}

void CPaneFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty frame has no room to share out, so the last layout stays.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

// The bars' messages reach the view as they came.
void CPaneFrameWnd::OnHScroll(UINT code, UINT pos, CWnd* bar) {
  if (CView* view = GetView())
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), (LPARAM)(bar ? bar->m_hWnd : 0));
}

void CPaneFrameWnd::OnVScroll(UINT code, UINT pos, CWnd* bar) {
  if (CView* view = GetView())
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), (LPARAM)(bar ? bar->m_hWnd : 0));
}

// The low byte is the horizontal scroll code, the high byte the vertical one, and 0xFF means no
// scrolling that way: 0x01FF scrolls one line down. With doScroll false the call merely tells
// whether the view belongs to this frame.
BOOL CPaneFrameWnd::DoScroll(CView* view, UINT code, BOOL doScroll) {
  if (view == nullptr || view != GetView()) return FALSE;
  if (doScroll) {
    if (LOBYTE(code) != 0xFF) view->SendMessage(WM_HSCROLL, LOBYTE(code), 0);
    if (HIBYTE(code) != 0xFF) view->SendMessage(WM_VSCROLL, HIBYTE(code), 0);
  }
  return TRUE;
}

BOOL CPaneFrameWnd::DoScrollBy(CView* view, SIZE size, BOOL doScroll) {
  if (view == nullptr || view != GetView()) return FALSE;
  if (doScroll) {
    for (int bar : {SB_HORZ, SB_VERT}) {
      const int by = bar == SB_HORZ ? size.cx : size.cy;
      if (by == 0) continue;
      // The step is relative but the message carries a position: at 100, a step of 30 sends 130.
      // SB_CTL is needed because the bars are controls.
      const int pos = ::GetScrollPos(GetScrollBarCtrl(bar), SB_CTL);
      view->SendMessage(bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL,
                        MAKEWPARAM(SB_THUMBPOSITION, pos + by), 0);
    }
  }
  return TRUE;
}

// Without a bottom bar or rulers there is no one to take a pane: it goes.
CPaneFrameWnd::~CPaneFrameWnd() {
  // The view object is not deleted here; these two are the frame's own.
  delete rulerHost;
  delete bottomBar;
}

void CPaneFrameWnd::ShowTabs() {
  if (bottomBar) bottomBar->ShowTabs();
}
void CPaneFrameWnd::HideTabs() {
  if (bottomBar) bottomBar->HideTabs();
}
void CPaneFrameWnd::ShowSplitterBox() {
  if (bottomBar) bottomBar->ShowSplitterBox();
}
void CPaneFrameWnd::HideSplitterBox() {
  if (bottomBar) bottomBar->HideSplitterBox();
}
// Takes the pane over in either case, so the caller must not delete it.
void CPaneFrameWnd::SetTabHandler(CImagePane* pane) {
  if (bottomBar) bottomBar->SetTabHandler(pane);
  else delete pane;
}
void CPaneFrameWnd::SetCounterHandler(CFramePane* pane) {
  if (bottomBar) bottomBar->SetCounterHandler(pane);
  else delete pane;
}
void CPaneFrameWnd::SetInsertHandlers(CFramePane* before, CFramePane* after) {
  if (bottomBar) {
    bottomBar->SetInsertHandlers(before, after);
    return;
  }
  delete before;
  delete after;
}
// Answers 1 when there is no bottom bar to ask.
int CPaneFrameWnd::SetTabHideCount(int count) {
  if (!useBottomBar || bottomBar == nullptr) return 1;
  return bottomBar->SetHideCount(count);
}

void CPaneFrameWnd::ShowRulers() {
  if (rulerHost == nullptr || rulerHost->IsShown()) return;
  rulerHost->Show();
  // Laid out after the host's state changes, because LayoutRulers reads it: shown rulers take
  // their room now, and hidden ones give it back in HideRulers.
  RecalcLayout();
}
void CPaneFrameWnd::HideRulers() {
  if (rulerHost == nullptr || !rulerHost->IsShown()) return;
  rulerHost->Hide();
  RecalcLayout();
}
void CPaneFrameWnd::RefreshRulers() {
  if (rulerHost == nullptr) return;
  // Positions come first, so the repaint shows the rulers where they now belong.
  RecalcLayout();
  rulerHost->Redraw();
}
int CPaneFrameWnd::RulersShown() const { return rulerHost ? rulerHost->IsShown() : 0; }
SIZE CPaneFrameWnd::GetRulerThickness() const {
  return rulerHost ? rulerHost->GetThickness() : SIZE{0, 0};
}
void CPaneFrameWnd::TrackRulerPoint(POINT point) {
  if (rulerHost) rulerHost->TrackPoint(point);
}
void CPaneFrameWnd::SetRulerResolutionX(double value) {
  if (rulerHost) rulerHost->SetResolutionX(value);
}
void CPaneFrameWnd::SetRulerResolutionY(double value) {
  if (rulerHost) rulerHost->SetResolutionY(value);
}
void CPaneFrameWnd::SetRulerScaleX(double value) {
  if (rulerHost) rulerHost->SetScaleX(value);
}
void CPaneFrameWnd::SetRulerScaleY(double value) {
  if (rulerHost) rulerHost->SetScaleY(value);
}
int CPaneFrameWnd::SetRulerUnitX(int unit) { return rulerHost ? rulerHost->SetUnitX(unit) : 0; }
int CPaneFrameWnd::SetRulerUnitY(int unit) { return rulerHost ? rulerHost->SetUnitY(unit) : 0; }
void CPaneFrameWnd::SetRulerOrigin(double x, double y) {
  if (rulerHost && rulerHost->IsShown()) rulerHost->SetOrigin(x, y);
}
// Goes through the other overload and so is also ignored while the rulers are hidden.
void CPaneFrameWnd::SetRulerOrigin(POINT origin) { SetRulerOrigin(double(origin.x), double(origin.y)); }
POINT CPaneFrameWnd::GetRulerOrigin() const {
  return rulerHost ? rulerHost->GetOrigin() : POINT{0, 0};
}
int CPaneFrameWnd::GetRulerLabelStyle() const { return rulerHost ? rulerHost->GetLabelStyle() : 0; }
void CPaneFrameWnd::SetRulerLabelStyle(int style) {
  if (rulerHost) rulerHost->SetLabelStyle(style);
}
int CPaneFrameWnd::GetRulerSubdivisions() const {
  return rulerHost ? rulerHost->GetSubdivisions() : 0;
}
void CPaneFrameWnd::SetRulerSubdivisions(int count) {
  if (rulerHost) rulerHost->SetSubdivisions(count);
}

void CPaneFrameWnd::SetRulerDropHandlers(CPointPane* horizontal, CPointPane* vertical,
                                         CFramePane* extra, CFramePane* vertMenu,
                                         CFramePane* horzMenu, CFramePane* cornerMenu) {
  if (rulerHost) {
    // The host takes the vertical pane first, the reverse of this method's order; swapping them
    // would exchange the two rulers' drops.
    rulerHost->SetDropHandlers(vertical, horizontal, extra, vertMenu, horzMenu, cornerMenu);
    return;
  }
  for (CFramePane* pane : {extra, vertMenu, horzMenu, cornerMenu}) delete pane;
  delete horizontal;
  delete vertical;
}
void CPaneFrameWnd::SetRulerOriginHandler(CPointPane* pane, RulerPointFilter pointFilter) {
  if (rulerHost)
    rulerHost->SetOriginHandler(pane, pointFilter);
  else
    delete pane;
}
