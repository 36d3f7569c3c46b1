// The client window's keyboard, mouse, cursor and context menu: the window writes placement
// changes into the layout page's value fields, whose change handling stores them in the job.
#include <algorithm>
#include <cstdlib>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "platform/backend/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/help/help.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "print/preview/item_drag.h"
#include "print/preview/preview_layout.h"
#include "print/preview/tile_layout.h"
#include "print/preview/ui/client_geometry.h"
#include "print/preview/ui/client_wnd.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "print/style_notes.h"
#include "print/ui/layout_page.h"
#include "print/ui/print_options_dialog.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int32_t NUDGE = 25400;  // 0.1 inch
constexpr UINT CONTEXT_MENU = 12288;
constexpr UINT CMD_HELP = 20484;
constexpr UINT CMD_PRINT = 53602;
constexpr UINT CMD_SEPARATIONS_PAGE = 53633;
constexpr UINT STR_PRINT_ITEM = 13555;
constexpr int32_t MARGINS_OPTION = 12;
// The job's flag words: the layout locked (markFlags), the margins shown (colorFlags).
constexpr uint32_t OPTION_LAYOUT_LOCK = 1u << 19;
constexpr uint32_t OPTION_MARGINS_SHOWN = 1u << 0;

bool Down(int key) { return ::GetKeyState(key) < 0; }

// The job's margin rectangle in layout units (y up) from its distances to the sheet's edges.
RECT MarginRect(const PrintJob* job) {
  // Each margin is a distance inward, so it is added at the left and bottom and subtracted at the
  // top and right: with the sheet's top at 1000 and a top margin of 200 the line lies at 800.
  const PrnRect s = PreviewSheetRect(job);
  return {s.left + job->marginLeft, s.top - job->marginTop, s.right - job->marginRight,
          s.bottom + job->marginBottom};
}

// Inverse of MarginRect; the two must change together, or a margin would jump when it is dragged.
void StoreMargins(PrintJob* job, const RECT& r) {
  const PrnRect s = PreviewSheetRect(job);
  job->marginLeft = r.left - s.left;
  job->marginTop = s.top - r.top;
  job->marginRight = s.right - r.right;
  job->marginBottom = r.bottom - s.bottom;
}

HCURSOR PreviewCursor(UINT id) {
  if (id == 0) return ::LoadCursorA(0, IDC_ARROW);
  HCURSOR c = ::LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(id));
  return c ? c : ::LoadCursorA(0, IDC_ARROW);
}

}  // namespace

// What the input needs of the preview around it.

namespace {

struct InputContext {
  CPreviewClientWnd* wnd;
  PreviewEditState* edit;
  CPreviewLayout* layout;
};

HWND LayoutPage(CPrintPreview* preview) {
  HWND bar = preview->DialogBar();
  return bar ? PageWindowOfKind(bar, PRN_PAGE_LAYOUT) : 0;
}

// One value into a field of the layout page, as typing would: the value, then the field's note
// that a value was taken over, on which the page stores it in the job.
void WriteField(HWND page, int id, int32_t value) {
  HWND field = ::GetDlgItem(page, id);
  // A disabled field is skipped, so a value the page does not let the user type is not changed by
  // a drag or an arrow key either.
  if (field == 0 || !::IsWindowEnabled(field)) return;
  VfSetValue(page, id, value, VF_INTERNAL);
  ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), (LPARAM)field);
}

void WriteBox(HWND page, const ItemBox& box) {
  WriteField(page, LAYOUT_ID_LEFT, box.x);
  WriteField(page, LAYOUT_ID_TOP, box.y);
  WriteField(page, LAYOUT_ID_WIDTH, box.width);
  WriteField(page, LAYOUT_ID_HEIGHT, box.height);
}

}  // namespace

// Reloads the layout page for the new selection. When zoomed to the selection the whole view has
// to be fitted again; in other zoom modes only the frames need repainting.
void CPreviewClientWnd::SelectionChanged() {
  input.selectionChanged = 1;
  if (HWND page = LayoutPage(preview)) PrnLoadLayoutPage(page, job);
  if (job->previewEdit) job->previewEdit->changed = 1;
  if (preview->layout && preview->layout->zoomMode == PVZ_SELECTION)
    preview->InvalidateView();
  else
    PreviewInvalidateFrames(&painter);
}

// Selection code calls this once before the change and once after it; a new early return between
// the two would leave out the second call.
void CPreviewClientWnd::ToggleOutlines() { PreviewDrawFramesNow(&painter); }

// Keys.

void CPreviewClientWnd::RecomputeDrag() {
  // Runs the drag again from the last mouse point when Shift or Ctrl changes, since a key alone
  // brings no mouse move.
  if (input.marginDrag) {
    DragMargin(input.lastPoint);
    return;
  }
  PreviewEditState* edit = job->previewEdit;
  if (input.dragHandle && edit) {
    if (edit->dragPending) {
      edit->dragPending = 0;
      edit->dragMoved = 1;
    }
    DragItemAt(input.lastPoint);
  }
}

// Returns true for a key dealt with here; false sends it on to the default handling. Shift, Ctrl
// and Alt act on press and release alike, because both change a drag in progress, while the
// remaining keys act on the press only.
bool CPreviewClientWnd::HandleKey(UINT key, UINT repeat, bool pressed) {
  const bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
  const int n = std::max<int>(int(repeat), 1);
  PreviewEditState* edit = job->previewEdit;
  if (key == VK_SHIFT) {
    UpdateCursor();
    if (input.marginDrag || input.dragHandle) RecomputeDrag();
    return true;
  }
  if (key == VK_CONTROL) {
    if (input.dragHandle) RecomputeDrag();
    return true;
  }
  if (key == VK_MENU) {
    // Alt is taken only during a margin drag; otherwise it goes on to the default handling, which
    // can open the menu.
    if (!input.marginDrag) return false;
    DragMargin(input.lastPoint);
    return true;
  }
  if (!pressed) return false;
  CPreviewLayout* layout = preview->layout;
  const SheetLayout* sheets = job->sheetLayout;
  switch (key) {
    case VK_TAB:
      if (edit == nullptr || edit->count == 0) return true;
      ToggleOutlines();
      for (int i = 0; i < n; ++i) SelectNext(edit, shift);
      SelectionChanged();
      UpdateCursor();
      ToggleOutlines();
      return true;
    case VK_ESCAPE:
      if (preview->fullScreen) {
        preview->ToggleFullScreen();
        UpdateCursor();
      } else if (edit) {
        ToggleOutlines();
        DeselectAll(edit);
        SelectionChanged();
        UpdateCursor();
        ToggleOutlines();
      }
      return true;
    case VK_SPACE:
      if (preview->fullScreen) {
        preview->ToggleFullScreen();
        UpdateCursor();
      }
      return true;
    case VK_PRIOR:
      // On sheet 0 of a two-sided job a step back is still possible from side 1; VK_NEXT does the
      // same from side 0 of the last sheet. The limit is tested once for the whole repeat count.
      if (sheets && (sheets->currentSheet > 0 || (sheets->twoSided && sheets->side == 1)))
        for (int i = 0; i < n; ++i) preview->PrevItem();
      return true;
    case VK_NEXT:
      if (sheets && (sheets->currentSheet < sheets->sheetCount - 1 ||
                     (sheets->twoSided && sheets->side == 0)))
        for (int i = 0; i < n; ++i) preview->NextItem();
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      if (input.dragHandle || edit == nullptr || edit->current < 0) return true;
      HWND page = LayoutPage(preview);
      if (page == 0) return true;
      // A repeat count of 3 moves the item 76200 units, 0.3 inch, in a single write.
      const int32_t step = NUDGE * n;
      // refRect counts y downwards, unlike the margin rectangle, so the up key subtracts from the
      // top.
      if (key == VK_LEFT || key == VK_RIGHT)
        WriteField(page, LAYOUT_ID_LEFT, edit->refRect.left + (key == VK_LEFT ? -step : step));
      else
        WriteField(page, LAYOUT_ID_TOP, edit->refRect.top + (key == VK_UP ? -step : step));
      return true;
    }
    case 'W':
      if (!ctrl) return false;
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      return true;
    case VK_F2:
      if (shift) {
        if (layout) layout->FitSelection();
        preview->InvalidateView();
      } else {
        preview->ExecuteCommand(53641);
        UpdateCursor();
      }
      return true;
    case VK_F3:
      if (layout)
        for (int i = 0; i < n; ++i) layout->ZoomOut();
      preview->InvalidateView();
      return true;
    case VK_F4:
      if (layout) shift ? layout->FitSheet() : layout->FitContent();
      preview->InvalidateView();
      return true;
    default: return false;
  }
}

void CPreviewClientWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!HandleKey(key, repeat, true)) CWnd::OnKeyDown(key, repeat, flags);
}

void CPreviewClientWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (!HandleKey(key, repeat, false)) CWnd::OnKeyUp(key, repeat, flags);
}

LRESULT CPreviewClientWnd::OnSysKey(WPARAM wParam, LPARAM lParam) {
  // Mapped to both WM_SYSKEYDOWN and WM_SYSKEYUP, so releasing Alt also recomputes the margin
  // drag. Passing true for a release makes no difference, as the Alt branch comes before the test
  // of pressed. Returning 0 keeps Windows from entering menu mode in mid-drag.
  if (wParam == VK_MENU && HandleKey(VK_MENU, LOWORD(lParam), true)) return 0;
  return Default();
}

// The mouse.

void CPreviewClientWnd::StartBand(POINT point) {
  input.bandActive = 1;
  // All zeros marks a band not drawn yet; the first mouse move replaces it. The capture keeps
  // moves and the release coming when the pointer leaves the window.
  input.bandRect = {0, 0, 0, 0};
  input.bandAnchor = point;
  ::SetCapture(m_hWnd);
}

void CPreviewClientWnd::DrawBand() {
  const RECT& r = input.bandRect;
  if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) return;
  HDC dc = ::GetDC(m_hWnd);
  // DrawFocusRect inverts pixels, so drawing the same band again erases it. It needs ordered
  // sides, and a band pulled up or to the left has them reversed.
  RECT n = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
  ::DrawFocusRect(dc, &n);
  ::ReleaseDC(m_hWnd, dc);
}

int CPreviewClientWnd::MarginUnder(POINT point) const {
  CPreviewLayout* layout = preview->layout;
  if (!(job->colorFlags & OPTION_MARGINS_SHOWN) || layout == nullptr) return 0;
  const RECT m = MarginRect(job);
  const POINT a = layout->LayoutToWindow(m.left, m.top), b = layout->LayoutToWindow(m.right, m.bottom);
  return PreviewHitMargin({a.x, a.y, b.x, b.y}, point);
}

// One press starts at most one action, tried in this order: zoom band, margin line, item handle or
// new selection, selection band. The layout lock is tested after the zoom mode, so a locked layout
// can still be zoomed. A margin line wins over an item beneath it.
void CPreviewClientWnd::OnLButtonDown(UINT flags, CPoint point) {
  ::SetFocus(m_hWnd);
  if (preview->fullScreen) return;
  if (preview->mouseMode == 1) {
    StartBand(point);
    return;
  }
  if (job->markFlags & OPTION_LAYOUT_LOCK) return;
  // The margin lines, when the job shows them.
  if (const int line = MarginUnder(point)) {
    input.marginDrag = line;
    input.bandAnchor = point;
    // Each move is worked out from this starting rectangle and the anchor, so rounding does not
    // add up over a long drag, and releasing Shift or Alt puts the opposite line back.
    input.marginStart = MarginRect(job);
    ::SetCapture(m_hWnd);
    return;
  }
  PreviewEditState* edit = job->previewEdit;
  if (edit == nullptr) {
    StartBand(point);
    return;
  }
  int32_t handle = HitHandle(edit, point);
  // An inactive marker ends the press.
  if (handle > HANDLE_MARKER) return;
  ToggleOutlines();
  if (handle == 0 || (flags & MK_SHIFT)) {
    if (SelectAtPoint(edit, point, (flags & MK_SHIFT) ? 1 : 0)) {
      SelectionChanged();
      // The handles belong to the new selection now, so they are hit-tested again; one press can
      // thus select an item and start dragging it.
      handle = HitHandle(edit, point);
    }
  }
  if (handle) {
    // On a mirrored sheet the edge seen on the left is the item's right one, so handle 8 becomes
    // 2.
    if ((job->outputFlags & OUT_MIRROR)) handle = PreviewMirrorHandle(handle);
    input.dragHandle = handle;
    edit->dragStart = point;
    edit->dragRect = {edit->refRect.left, edit->refRect.top, edit->refRect.right - edit->refRect.left,
                      edit->refRect.bottom - edit->refRect.top};
    ::SetCapture(m_hWnd);
    // In these cases the drag starts out pending: the first mouse move, or a Shift or Ctrl change,
    // sets dragMoved, so a click without movement leaves it clear.
    if (edit->outlineSetting == 0 || edit->outlineOff || (job->markFlags & MARK_PREVIEW_RUNNING)) {
      for (int i = 0; i < edit->count; ++i) edit->items[i].lastOutline = {0, 0, 0, 0};
      edit->dragPending = 1;
    }
    // While this is set SyncLayout leaves the fitted selection and content rectangles alone, so
    // the view does not shift under the pointer.
    edit->tracking = 1;
  } else {
    StartBand(point);
  }
  ToggleOutlines();
}

// The window class has CS_DBLCLKS, so a quick second press arrives as this message; treating it as
// a press keeps it from being lost.
void CPreviewClientWnd::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CPreviewClientWnd::DragItemAt(POINT point) {
  PreviewEditState* edit = job->previewEdit;
  CPreviewLayout* layout = preview->layout;
  if (edit == nullptr || layout == nullptr) return;
  const POINT origin = layout->WindowToLayout(0, 0);
  // A distance converted as a point carries the layout position of the window's origin, which is
  // subtracted again: if pixel 0 lies at 1000 and pixel 10 at 1200, the item moves 200. The y sign
  // is turned because boxes count y downwards.
  const POINT moved =
      layout->WindowToLayout(point.x - edit->dragStart.x, point.y - edit->dragStart.y);
  ItemDragInput in = {input.dragHandle, moved.x - origin.x, -(moved.y - origin.y),
                      Down(VK_SHIFT), Down(VK_CONTROL)};
  ItemBox box;
  if (!DragItem(edit, job, in, &box)) return;
  HWND page = LayoutPage(preview);
  if (page == 0) return;
  WriteBox(page, box);
  PreviewUpdateLayout(&painter);
  WriteBox(page, box);
  // OnMouseMove returns at once while this is set, so drawing the frames cannot start another drag
  // step from within.
  input.drawingFeedback = 1;
  PreviewDrawFramesNow(&painter);
  input.drawingFeedback = 0;
}

void CPreviewClientWnd::DragMargin(POINT point) {
  CPreviewLayout* layout = preview->layout;
  if (layout == nullptr) return;
  const POINT d = layout->WindowSizeToLayout(point.x - input.bandAnchor.x,
                                             point.y - input.bandAnchor.y);
  const RECT r = PreviewDragMargin(input.marginStart, input.marginDrag, d.x, -d.y,
                                   Down(VK_SHIFT), Down(VK_MENU));
  const RECT now = MarginRect(job);
  if (r.left == now.left && r.top == now.top && r.right == now.right && r.bottom == now.bottom)
    return;
  InvalidateMargins(now, r);
  StoreMargins(job, r);
}

void CPreviewClientWnd::InvalidateMargins(const RECT& a, const RECT& b) {
  CPreviewLayout* layout = preview->layout;
  if (layout == nullptr) return;
  // The frame lines of both rectangles, two pixels to each side.
  for (const RECT& m : {a, b}) {
    const POINT p = layout->LayoutToWindow(m.left, m.top), q = layout->LayoutToWindow(m.right, m.bottom);
    // A line at pixel 100 gets the strip 98 to 103 with 103 left out, which is two pixels on
    // either side. Only these strips are invalidated, so the inside of the page is not repainted
    // for a margin drag.
    const LONG l = std::min(p.x, q.x) - 2, t = std::min(p.y, q.y) - 2, r = std::max(p.x, q.x) + 3,
               bo = std::max(p.y, q.y) + 3;
    const RECT lines[4] = {{l, t, l + 5, bo}, {r - 5, t, r, bo}, {l, t, r, t + 5}, {l, bo - 5, r, bo}};
    for (const RECT& line : lines) ::InvalidateRect(m_hWnd, &line, FALSE);
  }
}

void CPreviewClientWnd::OnMouseMove(UINT flags, CPoint point) {
  if (input.drawingFeedback) return;
  input.lastPoint = point;
  PreviewEditState* edit = job->previewEdit;
  if (input.dragHandle && edit) {
    if (edit->dragPending) {
      ToggleOutlines();
      edit->dragMoved = 1;
      edit->dragPending = 0;
      UpdateCursor();
    }
    DragItemAt(point);
    CPreviewLayout* layout = preview->layout;
    // TurnColourBar is tried only without Ctrl. The point it gets is measured from the sheet's top
    // left corner with y down: with the sheet's left at -100 and top at 200, layout point 50, 150
    // becomes 150, 50.
    if (!(flags & MK_CONTROL) && layout) {
      const POINT at = layout->WindowToLayout(point.x, point.y);
      const PrnRect sheet = PreviewSheetRect(job);
      const POINT onSheet = {at.x - sheet.left, sheet.top - at.y};
      POINT start = edit->dragStart;
      if (TurnColourBar(edit, job, onSheet, &start)) {
        edit->dragStart = layout->LayoutToWindow(start.x + sheet.left, sheet.top - start.y);
        DragItemAt(point);
      }
    }
  } else if (input.bandActive) {
    // The first call erases the old band, so it must run before bandRect changes; the second draws
    // the new one.
    DrawBand();
    input.bandRect = {input.bandAnchor.x, input.bandAnchor.y, point.x, point.y};
    DrawBand();
  } else if (input.marginDrag) {
    DragMargin(point);
  }
  if (view.rulerState) RulerTrackPoint(view.rulerState, point);
}

void CPreviewClientWnd::OnLButtonUp(UINT flags, CPoint point) {
  PreviewEditState* edit = job->previewEdit;
  CPreviewLayout* layout = preview->layout;
  if (input.dragHandle) {
    ::ReleaseCapture();
    input.dragHandle = 0;
    if (edit) {
      edit->tracking = 0;
      // A tiled image is pulled back onto the page where the drag left it.
      if (job->outputFlags & OUT_TILING) {
        job->imageRect = edit->refRect;
        PrnFitImageToPage(job, 1.0);
        edit->changed = 1;
      }
      if (!edit->dragPending) PreviewInvalidateFrames(&painter);
      edit->dragMoved = edit->dragPending = 0;
    }
    return;
  }
  if (input.bandActive) {
    // Erases the band on screen, which works only while bandRect still holds what was drawn.
    DrawBand();
    ::ReleaseCapture();
    input.bandActive = 0;
    const RECT band = input.bandRect;
    const bool drawn = !(band.left == 0 && band.top == 0 && band.right == 0 && band.bottom == 0);
    if (preview->mouseMode == 1 && layout) {
      // A band 5 pixels wide and 0 high zooms to its rectangle; one of 4 by 4 is a click, which
      // zooms in at the point or, with Shift, out.
      if (drawn && PreviewBandZooms(band)) {
        layout->ZoomToWindowRect(band);
      } else if (flags & MK_SHIFT) {
        layout->ZoomOut();
      } else {
        const POINT at = layout->WindowToLayout(point.x, point.y);
        layout->ZoomIn(&at);
      }
      preview->InvalidateView();
    } else if (drawn && edit) {
      const RECT n = {std::min(band.left, band.right), std::min(band.top, band.bottom),
                      std::max(band.left, band.right), std::max(band.top, band.bottom)};
      ToggleOutlines();
      if (SelectInBand(edit, n)) SelectionChanged();
      ToggleOutlines();
    }
    input.bandRect = {0, 0, 0, 0};
    return;
  }
  if (input.marginDrag) {
    // A press released at the same point is not recorded as a changed setting.
    if (point.x != input.bandAnchor.x || point.y != input.bandAnchor.y) {
      PrnNoteSettingChanged(job, m_hWnd, MARGINS_OPTION);
      InvalidateMargins(input.marginStart, MarginRect(job));
    }
    input.marginDrag = 0;
    ::ReleaseCapture();
  }
}

void CPreviewClientWnd::OnRButtonDown(UINT, CPoint) {
  if (!preview->fullScreen) return;
  preview->ToggleFullScreen();
  UpdateCursor();
  // The release of the same click follows with full screen already left; without this flag it
  // would go on to zoom out or open the context menu.
  input.skipRightUp = 1;
}

void CPreviewClientWnd::OnRButtonUp(UINT, CPoint point) {
  if (input.skipRightUp) {
    input.skipRightUp = 0;
    return;
  }
  if (preview->mouseMode == 1) {
    if (preview->layout) preview->layout->ZoomOut();
    preview->InvalidateView();
    return;
  }
  if (::GetCapture()) return;
  ::SetFocus(m_hWnd);
  ShowContextMenu(point);
}

void CPreviewClientWnd::OnContextMenu(CWnd*, CPoint point) {
  POINT p = point;
  ::ScreenToClient(m_hWnd, &p);
  OnRButtonUp(0, CPoint(p.x, p.y));
}

void CPreviewClientWnd::ShowContextMenu(POINT point) {
  HMENU menu = ::LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(CONTEXT_MENU));
  if (menu == 0) return;
  HMENU popup = ::GetSubMenu(menu, 0);
  if (popup) {
    for (int i = 0, count = ::GetMenuItemCount(popup); i < count; ++i) {
      const UINT id = ::GetMenuItemID(popup, i);
      // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu; neither is
      // a command.
      if (id == 0 || id == UINT(-1)) continue;
      const bool enabled = id == CMD_HELP || preview->IsCommandEnabled(id);
      ::EnableMenuItem(popup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
      ::CheckMenuItem(popup, id, MF_BYCOMMAND | (preview->IsCommandChecked(id) ? MF_CHECKED : MF_UNCHECKED));
    }
    if (!(job->markFlags & MARK_PREVIEW_26))
      ::ModifyMenuA(popup, CMD_PRINT, MF_BYCOMMAND | MF_STRING, CMD_PRINT, ResLoadString(STR_PRINT_ITEM));
    if (!preview->HasSeparations())
      ::DeleteMenu(popup, CMD_SEPARATIONS_PAGE, MF_BYCOMMAND);
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    const HCURSOR old = ::SetCursor(::LoadCursorA(0, IDC_ARROW));
    // TPM_RETURNCMD hands the choice back here instead of posting WM_COMMAND; 0 means the menu was
    // closed without one.
    const UINT chosen = UINT(::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                              screen.y, 0, m_hWnd, nullptr));
    ::SetCursor(old);
    if (chosen == CMD_HELP) {
      char help[260] = "";
      AppGetHelpPath(help, sizeof help);
      ::WinHelpA(m_hWnd, help, HELP_CONTEXT, PREVIEW_HELP_CONTEXT);
    } else if (chosen) {
      preview->ExecuteCommand(chosen);
    }
  }
  ::DestroyMenu(menu);
}

// The cursor.

void CPreviewClientWnd::UpdateCursor() {
  if (preview->fullScreen) {
    ::SetCursor(0);
    return;
  }
  HWND capture = ::GetCapture();
  if (capture && capture != m_hWnd) return;
  POINT p;
  ::GetCursorPos(&p);
  if (::WindowFromPoint(p) != m_hWnd && capture != m_hWnd) {
    // Having just lost the pointer, the window lets the one beneath set its own cursor, using the
    // hit code that window reports. Clearing the flag makes this happen once per departure, though
    // the timer calls here repeatedly.
    if (input.cursorOwned) {
      HWND under = ::WindowFromPoint(p);
      const LRESULT hit = under ? ::SendMessageA(under, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) : 0;
      if (under) ::SendMessageA(under, WM_SETCURSOR, (WPARAM)under, MAKELPARAM(hit, WM_MOUSEMOVE));
      else ::SetCursor(::LoadCursorA(0, IDC_ARROW));
    }
    input.cursorOwned = 0;
    return;
  }
  input.cursorOwned = 1;
  ::ScreenToClient(m_hWnd, &p);
  if (preview->mouseMode == 1) {
    const RECT& b = input.bandRect;
    // Shift no longer shows zooming out once the band is large enough, because OnLButtonUp then
    // zooms to the band whether Shift is down or not.
    const bool bigBand = input.bandActive && PreviewBandZooms(b) &&
                         !(b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0);
    ::SetCursor(PreviewCursor(Down(VK_SHIFT) && !bigBand ? PREVIEW_CUR_ZOOM_OUT : PREVIEW_CUR_ZOOM_IN));
    return;
  }
  if (job->markFlags & OPTION_LAYOUT_LOCK) {
    ::SetCursor(::LoadCursorA(0, IDC_NO));
    return;
  }
  const PreviewEditState* edit = job->previewEdit;
  const int32_t handle = input.dragHandle ? input.dragHandle : edit ? HitHandle(edit, p) : 0;
  ::SetCursor(PreviewCursor(PreviewHandleCursor(handle, input.dragHandle != 0,
                                                edit && edit->dragMoved, MarginUnder(p))));
}

BOOL CPreviewClientWnd::OnSetCursor(CWnd* window, UINT hit, UINT message) {
  // Child windows pass WM_SETCURSOR up to their parent, so rulers and scroll bars have to be told
  // apart here; they and the window's own border get the default handling.
  if (hit != HTCLIENT || window == nullptr || window->m_hWnd != m_hWnd)
    return CWnd::OnSetCursor(window, hit, message);
  UpdateCursor();
  return TRUE;
}
