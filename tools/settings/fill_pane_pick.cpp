// The fill pane's pick mode: the current fill's colour taken from a pixel of the document.
#include "color/color_rec.h"
#include "document/commands/fill_command.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/res_module.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fill_sheet.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

namespace {

constexpr UINT PICK_CURSOR = 23;

bool Inside(HWND window, POINT screen) {
  RECT box;
  return window && ::GetWindowRect(window, &box) && PtInRect(&box, screen);
}

// The visible child of `parent` under a screen point, or 0.
HWND ChildAt(HWND parent, POINT screen) {
  ::ScreenToClient(parent, &screen);
  const HWND child =
      ChildWindowFromPointEx(parent, screen, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  return child == parent ? 0 : child;
}

// The press handed on to `child` where it lies, when the child takes input.
void PassPress(HWND child, UINT flags, POINT screen) {
  if (!child || !::IsWindowEnabled(child)) return;
  ::ScreenToClient(child, &screen);
  ::PostMessageA(child, WM_LBUTTONDOWN, flags, MAKELPARAM(screen.x, screen.y));
}

// A window of the program's own beside the sheet: the main window's own area outside its child
// windows, or another pop-up window that it owns.
bool BesideTheSheet(HWND window, HWND sheet) {
  if (!window || window == sheet || (::GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return false;
  return ::GetAncestor(window, GA_ROOTOWNER) == ::GetAncestor(sheet, GA_ROOTOWNER);
}

}  // namespace

void CFillPane::SetPicking(bool on) {
  if (bool(m_picking) == on) return;
  if (on) {
    m_picking = 1;
    ::SetCapture(m_hWnd);
    m_pickCursor = ::LoadCursorA(g_resModule, MAKEINTRESOURCEA(PICK_CURSOR));
    m_previousCursor = ::SetCursor(m_pickCursor);
    // What is picked becomes the current fill, a uniform one.
    m_block->words[FILL_WORD_SOURCE] = FILL_SOURCE_CURRENT;
    if (CurrentFillSettings().GetKind() != CURRENT_FILL_UNIFORM) {
      CurrentFillSettings().SetKind(CURRENT_FILL_UNIFORM);
      NotifyFillChanged();
    }
    ShowKind();
    ShowSource();
    m_sheet->FillChanged();
  } else {
    m_picking = 0;
    ::SetCursor(m_previousCursor);
    if (m_pickCursor) ::DestroyCursor(m_pickCursor);
    m_pickCursor = m_previousCursor = 0;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  ::InvalidateRect(::GetDlgItem(m_hWnd, FSP_PICK), nullptr, FALSE);
}

bool CFillPane::DocumentColourAt(POINT screen, ColorRec* colour, POINT* image) const {
  CImageDocument* document = m_sheet->m_document;
  CToolView* view = ToolShell().activeView();
  if (!document || !document->record || !view || view->GetImageDocument() != document ||
      !view->m_ctx || DeepestWindowAt(screen) != view->m_hWnd)
    return false;
  POINT device = screen;
  ::ScreenToClient(view->m_hWnd, &device);
  CtxDeviceToImage(image, view->m_ctx, &device);
  const ObjectNode* node = DocPickObject(document->record, image, 1);
  return node && node->bitmap &&
         ImgGetPixel(colour, node->bitmap, image->x - node->rect.x0,
                     image->y - node->rect.bottom);
}

void CFillPane::PickMove(POINT screen) {
  ColorRec colour;
  POINT image;
  if (DocumentColourAt(screen, &colour, &image)) {
    ::SetCursor(m_pickCursor);
    return;
  }
  ::SetCursor(m_previousCursor);
  ToolShell().statusText("");
}

void CFillPane::PickPress(UINT flags, POINT screen) {
  const HWND sheet = m_sheet->m_hWnd;
  // In the sheet outside the pane (the preview, the buttons): the click goes to the child there.
  if (Inside(sheet, screen) && !Inside(m_hWnd, screen)) {
    SetPicking(false);
    PassPress(ChildAt(sheet, screen), flags, screen);
    return;
  }
  if (!Inside(m_hWnd, screen)) return;  // a document point picks at the release
  const HWND child = ChildAt(m_hWnd, screen);
  SetPicking(false);
  if (child) {
    // The pick button's own press would only end the mode again.
    if (::GetDlgCtrlID(child) != FSP_PICK) PassPress(child, flags, screen);
    return;
  }
  const LRESULT hit = ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  ::SendMessageA(m_hWnd, WM_NCLBUTTONDOWN, WPARAM(hit), MAKELPARAM(screen.x, screen.y));
}

void CFillPane::PickRelease(POINT screen) {
  ColorRec colour;
  POINT image;
  if (DocumentColourAt(screen, &colour, &image)) {
    ToolShell().statusPointColor(m_sheet->m_document->record, image, &colour);
    SetCurrentFillColor(&colour);
    CurrentFillSettings().MarkChanged(CURRENT_FILL_UNIFORM);
    ShowKind();
    ShowSource();
    m_sheet->FillChanged();
  } else if (BesideTheSheet(DeepestWindowAt(screen), m_sheet->m_hWnd)) {
    ::MessageBeep(0);
  } else {
    SetPicking(false);
  }
}
