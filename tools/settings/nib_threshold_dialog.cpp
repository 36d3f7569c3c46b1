/*
 * Lets the user change the brush preview threshold with a slider and see the effect at once. The
 * threshold is held outside the dialog, so every slider move sets it directly; OK saves it and
 * Cancel sets the starting value again. A ThresholdDialog on the heap hangs on DWLP_USER from
 * WM_INITDIALOG until End, and the drawing and closing code reach it through Of.
 */
#include "tools/settings/nib_threshold_dialog.h"

#include <new>

#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "platform/comctl/trackbar.h"
#include "platform/gdi/draw.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tools/brushes/brush_library.h"
#include "tools/settings/brush_library_commands.h"
#include "tools/settings/brush_library_list.h"
#include "ui/options/app_globals.h"

namespace {

constexpr int HELP_BUTTON = 9;
constexpr int HELP_TABLE = 12017;
constexpr int THRESHOLD_MIN = 1, THRESHOLD_MAX = 255;

// What the open dialog keeps: the wells' brush and the threshold it started with.
struct ThresholdDialog {
  // Borrowed from the caller and not freed with the dialog, so it must outlive it.
  ToolState* state;
  CBrushLibrary drawn{0};
  int old;
};

// Null until WM_INITDIALOG has stored the record and again after End, so callers must test it.
ThresholdDialog* Of(HWND dialog) {
  return reinterpret_cast<ThresholdDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void DrawWell(const DRAWITEMSTRUCT* item, ThresholdDialog* kept) {
  RECT r = item->rcItem;
  FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  // BF_ADJUST shrinks r to the inside of the sunken edge, which keeps the brush drawn below off
  // the frame.
  DrawEdge(item->hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // Both wells draw the same brush from the same state; the second value, true for
  // NIB_THRESHOLD_FULL alone, is what tells them apart.
  BrushLibraryListCtx record = {&kept->drawn, item->CtlID == NIB_THRESHOLD_FULL, kept->state};
  LibraryDrawEntry(item->hDC, &r, LIBRARY_CURRENT_BRUSH, &record);
}

void Help(UINT message, WPARAM wParam, LPARAM lParam) {
  char helpFile[MAX_PATH];
  AppGetHelpPath(helpFile, sizeof helpFile);
  if (message == WM_HELP)
    HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                  reinterpret_cast<const HELPINFO*>(lParam), HELP_TABLE);
  else
    HelpContextMenu(AppGetResourceModule(), helpFile, HWND(wParam), lParam, HELP_TABLE);
}

void End(HWND dialog, int result) {
  ThresholdDialog* kept = Of(dialog);
  if (result) {
    BrushPreviewThresholdSave();
  } else if (kept) {
    BrushPreviewThresholdSet(kept->old);
  }
  delete kept;
  // The slot is cleared before the dialog ends, so a draw message that still arrives finds null
  // and is refused instead of reading the freed record.
  SetWindowLongPtrA(dialog, DWLP_USER, 0);
  EndDialog(dialog, result);
}

}  // namespace

INT_PTR NibThresholdDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* kept = new (std::nothrow) ThresholdDialog;
      if (kept == nullptr) {
        ReportNoMemoryAt(__FILE__, __LINE__);
        // Ends with 0, the same result as Cancel. Nothing has been stored or changed yet.
        EndDialog(dialog, 0);
        return TRUE;
      }
      kept->state = reinterpret_cast<ToolState*>(lParam);
      // Read before the slider can change it, since this is the value Cancel puts back.
      kept->old = BrushPreviewThresholdGet();
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(kept));
      UiSetFontAll(dialog);
      const HWND slider = GetDlgItem(dialog, NIB_THRESHOLD_SLIDER);
      // The range has to come before the position: a trackbar starts with 0 to 100 and holds
      // positions to its range, so a threshold of 200 set first would be cut to 100.
      SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(THRESHOLD_MIN, THRESHOLD_MAX));
      SendMessageA(slider, TBM_SETPOS, TRUE, kept->old);
      return TRUE;
    }
    case WM_HSCROLL:
      if (HWND(lParam) != GetDlgItem(dialog, NIB_THRESHOLD_SLIDER)) return FALSE;
      // The position is asked of the slider because wParam carries it only for thumb messages, not
      // for keys or clicks on the channel.
      BrushPreviewThresholdSet(int(SendMessageA(HWND(lParam), TBM_GETPOS, 0, 0)));
      // Only the form well depends on the threshold, so the full one is not redrawn.
      InvalidateRect(GetDlgItem(dialog, NIB_THRESHOLD_FORM), nullptr, TRUE);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (Of(dialog) == nullptr ||
          (item->CtlID != NIB_THRESHOLD_FULL && item->CtlID != NIB_THRESHOLD_FORM))
        return FALSE;
      DrawWell(item, Of(dialog));
      return TRUE;
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
      Help(message, wParam, lParam);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: End(dialog, 1); return TRUE;
        case IDCANCEL: End(dialog, 0); return TRUE;
        case HELP_BUTTON: AppShowHelpTopic(dialog, DLG_NIB_THRESHOLD); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

int NibThresholdDialog(HWND parent, ToolState* state) {
  return int(RunDialog(DLG_NIB_THRESHOLD, parent, NibThresholdDialogProc, LPARAM(state)));
}
