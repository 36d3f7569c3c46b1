/*
 * Runs a modal pop-up in which moving the mouse scrolls a document view. Opening it flattens the
 * document into a thumbnail, turns the view's scroll bars into one NavigatorAxis per direction,
 * puts the window where the marker meets the invoking point and then confines the pointer. Each
 * pointer move becomes a marker place, and the scroll positions are computed from that place. The
 * ways out set m_ending before they close the dialog, and WM_DESTROY gives the tool its feedback
 * back and reports a view that moved.
 */
#include "tools/settings/navigator_dialog.h"

#include <algorithm>
#include <string>

#include "document/doc_types.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/interaction/marquee.h"
#include "document/preview.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tools/settings/panel_notify.h"
#include "tools/tool_base.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

namespace {

// The thumbnail's frame and background, as the other image wells have them.
constexpr int THUMB_STYLE = 2;
// The dialog is at least its caption text and this much wide.
constexpr int CAPTION_SLACK = 10;

// Null when the current tool is not a CToolBase, so callers test the result.
CToolBase* CurrentTool() { return dynamic_cast<CToolBase*>(ShellHooksOf().currentTool()); }

}  // namespace

CNavigatorDlg::CNavigatorDlg(CToolView* view, POINT at)
    : CDialog(DLG_NAVIGATOR, view), m_view(view), m_invokedAt(at) {}

CNavigatorDlg::~CNavigatorDlg() { ImgFree(m_thumb); }

BOOL CNavigatorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_view == nullptr || !MakeThumbnail()) {
    // m_told is still 0 on this path, so OnEnd leaves the tool alone when the dialog closes.
    m_ending = 1;
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (CToolBase* tool = CurrentTool()) tool->HideFeedback(m_view, 0);
  m_told = 1;
  // The order matters: ReadBars needs the thumbnail's size, Place needs the marker that ReadBars
  // computes, and Hold needs the window in its final position because its clip rectangle is in
  // screen coordinates.
  ReadBars();
  Place();
  ::EnableWindow(::GetDlgItem(m_hWnd, NAVIGATOR_THUMB), FALSE);
  Hold();
  return TRUE;
}

bool CNavigatorDlg::MakeThumbnail() {
  DocRecord* record = m_view->GetRecord();
  const HWND control = ::GetDlgItem(m_hWnd, NAVIGATOR_THUMB);
  if (record == nullptr || control == 0) return false;
  ImageHeader* flat = DocGetFlatImage(record);
  if (flat == nullptr) return false;
  RECT box;
  ::GetClientRect(control, &box);
  int w, h;
  // The frame is taken off both sides: a control 104 pixels wide leaves 100 for the image.
  NavigatorThumbSize(box.right - box.left - 2 * NAVIGATOR_FRAME,
                     box.bottom - box.top - 2 * NAVIGATOR_FRAME, record->width, record->height, &w,
                     &h);
  // An image with a palette would share it with the thumbnail, and the flattened image goes
  // with its palette below: such a thumbnail is RGB.
  m_thumb =
      flat->type == IMG_PALETTED || flat->palette
          ? ImgCreate(IMG_RGB24, w, h, flat->resolutionX, flat->resolutionY, 2, nullptr, nullptr)
          : CreateImageLike(flat, w, h);
  if (m_thumb && !ImgComposite(nullptr, m_thumb, 0, 0, w, h, nullptr, flat, 0, 0, flat->width,
                               flat->height, nullptr, COMP_PLAIN)) {
    // A thumbnail that could not be filled is dropped and the pointer cleared, so the destructor
    // does not free it a second time.
    ImgFree(m_thumb);
    m_thumb = nullptr;
  }
  // The flattened image belongs to this method and is freed whether or not the scaling worked.
  ImgFree(flat);
  return m_thumb != nullptr;
}

void CNavigatorDlg::ReadBars() {
  const int sides[2] = {m_thumb->width, m_thumb->height};
  for (int axis = 0; axis < 2; ++axis) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // Without bar information the zeros give an axis that cannot move: over a 100-pixel side the
    // marker is 100 wide with travel 0, covering the whole thumbnail.
    if (!m_view->GetBarInfo(axis == 0 ? SB_HORZ : SB_VERT, &info)) info = {};
    m_axis[axis] = NavigatorAxisOf(info.nMin, info.nMax, info.nPage, sides[axis]);
    (axis == 0 ? m_startH : m_startV) = info.nPos;
    (axis == 0 ? m_marker.x : m_marker.y) = NavigatorMarkerAt(m_axis[axis], info.nPos);
  }
}

void CNavigatorDlg::Place() {
  const HWND control = ::GetDlgItem(m_hWnd, NAVIGATOR_THUMB);
  const int cw = m_thumb->width + 2 * NAVIGATOR_FRAME, ch = m_thumb->height + 2 * NAVIGATOR_FRAME;
  // The client holds the thumbnail with the margins the template gives it.
  RECT at;
  ::GetWindowRect(control, &at);
  ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&at), 2);
  // The control's left and top offsets are repeated on the right and bottom: an offset of 7 and a
  // control of 104 make a client width of 118. AdjustWindowRectEx then adds the border and
  // caption.
  RECT window = {0, 0, 2 * at.left + cw, 2 * at.top + ch};
  ::AdjustWindowRectEx(&window, DWORD(::GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                       DWORD(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
  int width = window.right - window.left;
  const int height = window.bottom - window.top;
  char caption[128] = "";
  ::GetWindowTextA(m_hWnd, caption, sizeof caption);
  SIZE text = {0, 0};
  const HDC dc = ::GetWindowDC(m_hWnd);
  ::GetTextExtentPoint32A(dc, caption, int(std::char_traits<char>::length(caption)), &text);
  ::ReleaseDC(m_hWnd, dc);
  // A long caption widens the window and the thumbnail stays centred: text of 150 in a window of
  // 124 gives 150 + 10 - 124 = 36 more pixels, and the control moves right by 18.
  const int widened = std::max(0, int(text.cx) + CAPTION_SLACK - width);
  width += widened;
  ::SetWindowPos(control, 0, at.left + widened / 2, at.top, cw, ch, SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(m_hWnd, 0, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

  // The marker's centre under the point, the whole pop-up on the screen.
  RECT placed;
  ::GetWindowRect(m_hWnd, &placed);
  // Measured after the control has been moved and resized, since ClientToScreen uses its present
  // position.
  POINT centre = {NAVIGATOR_FRAME + m_marker.x + m_axis[0].marker / 2,
                  NAVIGATOR_FRAME + m_marker.y + m_axis[1].marker / 2};
  ::ClientToScreen(control, &centre);
  // The distance from the window's corner to the marker's centre does not change when the window
  // moves, so it serves both to place the window and to set the pointer afterwards.
  const int dx = centre.x - placed.left, dy = centre.y - placed.top;
  // The outer max wins, so a window larger than the screen keeps its left edge at 0. When the
  // screen edge pushes the window away from the invoking point, the pointer is moved to the
  // marker's centre instead.
  const int left =
      std::max(0, std::min<int>(m_invokedAt.x - dx, ::GetSystemMetrics(SM_CXSCREEN) - width));
  const int top =
      std::max(0, std::min<int>(m_invokedAt.y - dy, ::GetSystemMetrics(SM_CYSCREEN) - height));
  ::SetWindowPos(m_hWnd, 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetCursorPos(left + dx, top + dy);
}

// The pointer stands for the marker's centre: it is held where the marker stays on the
// thumbnail, one pixel a place of the marker.
void CNavigatorDlg::Hold() {
  // This is where the pointer stands when the marker is at place 0, 0.
  POINT origin = {NAVIGATOR_FRAME + m_axis[0].marker / 2, NAVIGATOR_FRAME + m_axis[1].marker / 2};
  ::ClientToScreen(::GetDlgItem(m_hWnd, NAVIGATOR_THUMB), &origin);
  // ClipCursor excludes the right and bottom edges, hence the 1 added: a travel of 40 leaves 41
  // pointer positions, for places 0 to 40. A travel of 0 pins the pointer to one pixel on that
  // axis.
  m_clip = {origin.x, origin.y, origin.x + m_axis[0].travel + 1, origin.y + m_axis[1].travel + 1};
  ::ClipCursor(&m_clip);
  ::SetCapture(m_hWnd);
  ::SetCursor(::LoadCursorA(0, IDC_CROSS));
  m_held = 1;
}

void CNavigatorDlg::Release() {
  // Finish, loss of activation and OnEnd can all come here for one closing; the flag lets only the
  // first call free the pointer, so a capture taken later by another window is not released.
  if (!m_held) return;
  m_held = 0;
  ::ClipCursor(nullptr);
  ::ReleaseCapture();
}

void CNavigatorDlg::Finish(int result) {
  m_ending = 1;
  // The clip has to go before the pointer is put back, or SetCursorPos would be held inside the
  // thumbnail.
  Release();
  ::SetCursorPos(m_invokedAt.x, m_invokedAt.y);
  EndDialog(result);
}

void CNavigatorDlg::OnOK() {
  if (!m_ending) Finish(IDOK);
}

void CNavigatorDlg::OnCancel() {
  if (m_ending) return;
  // Scrolling happened live, so cancelling has to scroll back to the positions ReadBars stored.
  m_view->ScrollBy(m_startH, m_startV, TRUE, TRUE);
  // With this at 0, OnEnd skips the outline rebuild and the notices.
  m_moved = 0;
  Finish(IDCANCEL);
}

void CNavigatorDlg::OnPointer(POINT client) {
  // The dialog holds the capture, so mouse points arrive in its client coordinates and are mapped
  // to the control's.
  const HWND control = ::GetDlgItem(m_hWnd, NAVIGATOR_THUMB);
  ::MapWindowPoints(m_hWnd, control, &client, 1);
  // This reverses the offset used in Hold: with a marker of 60 and a pointer at 52, the place is
  // 52 - 2 - 30 = 20. The clamp covers points outside the held area.
  const POINT place = {
      std::clamp<LONG>(client.x - NAVIGATOR_FRAME - m_axis[0].marker / 2, 0, m_axis[0].travel),
      std::clamp<LONG>(client.y - NAVIGATOR_FRAME - m_axis[1].marker / 2, 0, m_axis[1].travel)};
  // Moves that leave the marker where it is cause no scrolling or redrawing.
  if (place.x == m_marker.x && place.y == m_marker.y) return;
  m_view->ScrollBy(NavigatorScrollAt(m_axis[0], place.x), NavigatorScrollAt(m_axis[1], place.y),
                   m_axis[0].travel > 0, m_axis[1].travel > 0);
  ::UpdateWindow(m_view->m_hWnd);
  m_moved = 1;
  const HDC dc = ::GetDC(control);
  // The first call erases the marker at its old place and the second draws it at the new one, so
  // m_marker may change only between the two.
  XorMarker(dc);
  m_marker = place;
  XorMarker(dc);
  ::ReleaseDC(control, dc);
}

void CNavigatorDlg::DrawThumb(const DRAWITEMSTRUCT* item) {
  RECT inside = item->rcItem;
  --inside.right;
  --inside.bottom;
  ToolShell().drawThumbnail(item->hDC, &inside, m_thumb, COLOR_BTNFACE, THUMB_STYLE);
  // Each repaint starts from a fresh thumbnail, so one XOR leaves the marker visible and ready to
  // be erased by the next one in OnPointer.
  XorMarker(item->hDC);
}

// White in XOR mode inverts what lies beneath, and the same call repeated restores it. The null
// brush keeps the inside untouched, so only the outline shows.
void CNavigatorDlg::XorMarker(HDC dc) const {
  const int oldMix = ::SetROP2(dc, R2_XORPEN);
  const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
  const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  const int x = NAVIGATOR_FRAME + m_marker.x, y = NAVIGATOR_FRAME + m_marker.y;
  ::Rectangle(dc, x, y, x + m_axis[0].marker, y + m_axis[1].marker);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::SetROP2(dc, oldMix);
}

// The tool shows its feedback again; a view that moved has its outlines drawn anew, and the
// panels and the tool hear where it ended.
void CNavigatorDlg::OnEnd() {
  Release();
  if (!m_told) return;
  m_told = 0;
  CToolBase* tool = CurrentTool();
  if (tool) tool->ShowFeedback(m_view, 0);
  if (!m_moved) return;
  ViewHideMarquees(m_view);
  ViewRebuildMarquees(m_view);
  ViewShowMarquees(m_view);
  NotifyPanels1232();
  if (tool) {
    // The tool gets the same end-of-scroll codes a scroll bar sends, with the positions the view
    // finally reached.
    tool->OnViewHScroll(SB_ENDSCROLL, UINT(m_view->GetBarPos(SB_HORZ)), 0);
    tool->OnViewVScroll(SB_ENDSCROLL, UINT(m_view->GetBarPos(SB_VERT)), 0);
  }
}

LRESULT CNavigatorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (m_held && !m_ending) OnPointer(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnOK();
      return 0;
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursorA(0, IDC_CROSS));
      return TRUE;
    case WM_ACTIVATE:
      // Another window came to the front: the pop-up goes, the view staying where it is.
      if (LOWORD(wParam) == WA_INACTIVE && !m_ending) {
        m_ending = 1;
        Release();
        EndDialog(IDCANCEL);
      }
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr || item->CtlID != UINT(NAVIGATOR_THUMB) || m_thumb == nullptr) break;
      DrawThumb(item);
      return TRUE;
    }
    case WM_DESTROY:
      OnEnd();
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void RunNavigator(CToolView* view, POINT at) {
  // A missing view or one without a window is ignored.
  if (view == nullptr || view->m_hWnd == 0) return;
  CNavigatorDlg dialog(view, at);
  dialog.DoModal();
}
