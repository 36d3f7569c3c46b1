// Mask by Colour List: picking. While picking the dialog holds the mouse; over a point of the
// document window or of its image view that the document's objects cover, the row of the
// current entry shows the colour under the pointer and a release takes it into the entry.
#include "document/doc_record.h"
#include "effects/dialogs/color_list_dlg.h"
#include "effects/dialogs/image_view_ctl.h"
#include "foundation/res_module.h"
#include "framework/wnd/msg_map.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "tools/tool_view.h"
#include "ui/shell/image_view.h"

namespace {

// PICK_CURSOR is the resource id that SetPicking loads once, on the first start, and keeps in
// pickCursor.
constexpr UINT PICK_CURSOR = 23;

}  // namespace

// Handlers call this with false whether or not picking is on, so an unchanged state returns at
// once. That also keeps a second start from saving the pick cursor as the one to restore.
void CColorListDlg::SetPicking(bool on) {
  if (bool(picking) == on) return;
  if (on) {
    if (!pickCursor) pickCursor = LoadCursorA(g_resModule, MAKEINTRESOURCEA(PICK_CURSOR));
    ::SetCapture(m_hWnd);
    savedCursor = ::SetCursor(pickCursor);
    picking = 1;
    pickArmed = 0;
    RepaintButtons();
    return;
  }
  // The flag falls before the capture goes, so a nested call to stop picking returns at the top.
  picking = 0;
  pickArmed = 0;
  ::SetCursor(savedCursor);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // The row may still show the colour under the pointer; this puts the entry's own back.
  ColorListRefreshRow(currentEntry);
  ColorListSchedule(false);
  RepaintButtons();
}

bool CColorListDlg::PickableAt(POINT screen, ColorRec* out) {
  const HWND under = DeepestWindowAt(screen);
  const HWND imageView = ::GetDlgItem(m_hWnd, CLD_VIEW);
  const DrawContext* ctx = nullptr;
  HWND window = 0;
  if (under && under == imageView) {
    window = imageView;
    ctx = ImageViewGetContext(m_hWnd, CLD_VIEW);
    RECT inner;
    POINT local = screen;
    ::ScreenToClient(window, &local);
    if (!ImageViewGetInnerRect(m_hWnd, CLD_VIEW, &inner) || !PtInRect(&inner, local)) return false;
  } else if (view && under && under == view->m_hWnd) {
    window = view->m_hWnd;
    ctx = view->m_ctx;
  }
  if (!ctx || !composite || !coverage) return false;
  POINT device = screen, image;
  ::ScreenToClient(window, &device);
  CtxDeviceToImage(&image, ctx, &device);
  // The last valid column is width - 1: in an image 100 wide, x = 100 is refused before either
  // image is read.
  if (image.x < 0 || image.y < 0 || image.x >= composite->width || image.y >= composite->height)
    return false;
  // Any nonzero coverage counts, so a point with the value 1 can be picked.
  if (ImgGetByte(coverage, image.x, image.y) == 0) return false;
  return ImgGetPixel(out, composite, image.x, image.y) != 0;
}

void CColorListDlg::OnMouseMove(UINT, CPoint point) {
  if (!picking) {
    Default();
    return;
  }
  // With the mouse captured, points outside the dialog arrive in its client coordinates too,
  // negative ones included, so the test is made in screen coordinates.
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  ColorRec colour;
  if (PickableAt(screen, &colour)) {
    ::SetCursor(pickCursor);
    ShowRowColour(currentEntry, colour);
  } else {
    ::SetCursor(savedCursor);
    ShowRowColour(currentEntry, command->slots[currentEntry].color);
  }
}

void CColorListDlg::OnLButtonDown(UINT flags, CPoint point) {
  if (!picking) {
    Default();
    return;
  }
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  ColorRec colour;
  if (PickableAt(screen, &colour)) return;  // taken on the release
  // The capture brings clicks on the controls here, so the control has to be looked up. The dialog
  // itself comes back when no child lies under the point, and disabled children are found too.
  const HWND child = ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  if (child && child == ::GetDlgItem(m_hWnd, CLD_PICK)) {
    // A press on the button only arms it; OnLButtonUp ends picking if the release falls there too.
    pickArmed = 1;
    return;
  }
  if (child && child != m_hWnd) {
    // Another control takes the click in its own coordinates.
    SetPicking(false);
    if (::IsWindowEnabled(child)) {
      POINT local = screen;
      ::ScreenToClient(child, &local);
      ::PostMessageA(child, WM_LBUTTONDOWN, flags, MAKELPARAM(local.x, local.y));
    }
  } else if (::WindowFromPoint(screen) == m_hWnd) {
    // The dialog itself: its frame part under the point, so that it can still be moved.
    SetPicking(false);
    const LRESULT hit = ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    ::SendMessageA(m_hWnd, WM_NCLBUTTONDOWN, WPARAM(hit), MAKELPARAM(screen.x, screen.y));
  }
}

void CColorListDlg::OnLButtonUp(UINT, CPoint point) {
  if (!picking) {
    Default();
    return;
  }
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  ColorRec colour;
  if (PickableAt(screen, &colour)) {
    ColorListEntry& slot = command->slots[currentEntry];
    slot.enabled = 1;
    slot.color = colour;
    ColorListRefreshRow(currentEntry);
    // Picking stays on and moves to the next entry, so successive clicks fill successive rows.
    // After the last entry comes entry 0, and entries already set are overwritten; tolerances stay
    // as they were.
    currentEntry = (currentEntry + 1) % COLOR_LIST_SLOTS;
    if (grid) grid->SetCurrentCell(grid->currentColumn, currentEntry);
    resultCurrent = 0;
    ColorListSchedule(false);
    return;
  }
  const HWND child = ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  // SetPicking(true) clears the flag, so a release on the button with no press before it while
  // picking leaves picking on.
  if (pickArmed && child && child == ::GetDlgItem(m_hWnd, CLD_PICK)) SetPicking(false);
  pickArmed = 0;
}

void CColorListDlg::OnActivate(UINT state, CWnd*, BOOL) {
  if (state == WA_INACTIVE) SetPicking(false);
  Default();
}

void CColorListDlg::OnCancelMode() {
  SetPicking(false);
  Default();
}
