#include "ui/shell/docframe/doc_pane_frame.h"

#include <string>

#include "document/docclass/image_document.h"
#include "document/docclass/marker_view.h"
#include "foundation/res_string.h"
#include "framework/doc/frame.h"
#include "framework/doc/view.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "tools/settings/navigator_dialog.h"
#include "ui/shell/docframe/doc_panes.h"
#include "ui/shell/docframe/doc_ruler_host.h"
#include "ui/controls/page_navigator.h"
#include "ui/shell/docframe/ruler_host.h"
#include "ui/shell/docframe/ruler_panes.h"
#include "ui/shell/image_view.h"
#include "ui/shell/startup_steps.h"

IMPLEMENT_DYNAMIC(CDocPaneFrame, CPaneFrameWnd)

namespace {

void PaintCorner(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window, &ps);
  RECT r;
  ::GetClientRect(window, &r);
  const HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  const HPEN highlight = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  const HGDIOBJ oldPen = ::SelectObject(dc, shadow);
  const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetSysColorBrush(COLOR_BTNFACE));
  // A raised square ...
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc, highlight);
  ::MoveToEx(dc, r.right, r.top, nullptr);
  ::LineTo(dc, r.left, r.top);
  ::LineTo(dc, r.left, r.bottom);
  // ... holding a sunken white one.
  const int in = (r.right - r.left) / 5 + 1;
  r = {r.left + in, r.top + in, r.right - in, r.bottom - in};
  ::SelectObject(dc, shadow);
  ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc, highlight);
  ::MoveToEx(dc, r.right - 1, r.top, nullptr);
  ::LineTo(dc, r.right - 1, r.bottom - 1);
  ::LineTo(dc, r.left, r.bottom - 1);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(shadow);
  ::DeleteObject(highlight);
  ::EndPaint(window, &ps);
}

}  // namespace

LRESULT CornerButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintCorner(window);
      return 0;
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursorA(0, IDC_CROSS));
      return TRUE;
    case WM_LBUTTONDOWN: {
      // The view navigator pop-up, over the view of the frame that holds the button.
      POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ClientToScreen(window, &at);
      auto* frame = dynamic_cast<CPaneFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(window)));
      if (auto* view = frame ? dynamic_cast<CToolView*>(frame->GetView()) : nullptr)
        RunViewNavigatorPopup(view, at);
      return 0;
    }
    case WM_NCDESTROY: {
      // The box was made a scroll bar: its class frees the state it keeps.
      WNDCLASSA bar{};
      if (::GetClassInfoA(0, WC_SCROLLBARA, &bar) && bar.lpfnWndProc)
        return ::CallWindowProcA(bar.lpfnWndProc, window, message, wParam, lParam);
      return ::DefWindowProcA(window, message, wParam, lParam);
    }
    default:
      return ::DefWindowProcA(window, message, wParam, lParam);
  }
}

BOOL CDocPaneFrame::CreateInFrame(CFrameWnd* parent, CCreateContext* context) {
  if (parent == nullptr || !ShellStep("document frame layout")) return FALSE;
  tabPane = new CDocViewPane(this);
  const RECT empty = {0, 0, 0, 0};
  const BOOL made = Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                           empty, parent, PANE_ID_VIEW, context);
  if (made) {
    view = GetView();
    BuildPanes();
    useBottomBar = 1;
    SetTabHandler(tabPane);
    SetTabHideCount(0);
    if (auto* doc = view ? dynamic_cast<CImageDocument*>(view->GetDocument()) : nullptr) {
      SetRulerUnitX(doc->GetUnitX());
      SetRulerUnitY(doc->GetUnitY());
    }
  } else {
    delete tabPane;
    tabPane = nullptr;
  }
  navigator = tabPane ? tabPane->navigator : nullptr;
  return made;
}

CRulerHost* CDocPaneFrame::MakeRulerHost() { return new CDocRulerHost(this); }

int CDocPaneFrame::AddGuideAtPoint(POINT point, int kind) {
  auto* view = dynamic_cast<CImageView*>(GetView());
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  if (doc == nullptr || doc->markers == nullptr) return 0;
  MarkerListAddAtPoint(doc->markers, view, point.x, point.y, kind);
  return 1;
}

void CDocPaneFrame::BuildPanes() {
  SetRulerDropHandlers(new CMarkerDropPane(this, 1), new CMarkerDropPane(this, 0), nullptr,
                       nullptr, nullptr, nullptr);
  SetRulerOriginHandler(new COriginDropPane(this), nullptr);
  SetInsertHandlers(new CInsertFramesPane(this, 1), new CInsertFramesPane(this, 0));
  SetCounterHandler(new CGotoFramePane(this));
  HideRulers();
  HideTabs();
  HideSplitterBox();
}

void CDocPaneFrame::UpdatePageTabs(int count, int currentNumber, int first) {
  if (navigator == nullptr) return;
  const std::string prefix = ResLoadString(NAV_STR_TAB_LABEL);
  PageTabsRefresh(navigator, count, currentNumber - first,
                  [&](int j) { return prefix + std::to_string(first + j); });
  if (tabPane) {
    tabPane->firstNumber = first;
    tabPane->lastTab = int16_t(currentNumber - first);
  }
}

void CDocPaneFrame::RecalcLayout() {
  CPaneFrameWnd::RecalcLayout();
  HWND corner = ::GetDlgItem(m_hWnd, PANE_ID_CORNER);
  if (corner == 0) return;
  ::EnableWindow(corner, TRUE);
  if ((WNDPROC)::GetWindowLongPtrA(corner, GWLP_WNDPROC) == CornerButtonProc) return;
  ::SetWindowLongPtrA(corner, GWL_STYLE, WS_CHILD | WS_VISIBLE);
  ::SetWindowLongPtrA(corner, GWLP_WNDPROC, (LONG_PTR)CornerButtonProc);
  ::InvalidateRect(corner, nullptr, TRUE);
}
