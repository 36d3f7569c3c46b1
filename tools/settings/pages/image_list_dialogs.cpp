/*
 * Runs two small dialogs that edit a caller's value in place: the grid of an image list, or a
 * number of turned copies. Each ask function passes the caller's pointer as the dialog's
 * parameter; WM_INITDIALOG keeps it in DWLP_USER and fills the fields from it, and OK writes the
 * fields back through it before ending with 1. Cancel ends with 0 and leaves the value untouched.
 * In the grid dialog the cell count is also held to rows times columns.
 */
#include "tools/settings/pages/image_list_dialogs.h"

#include <algorithm>

#include "document/doc_list_grid.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/pages/image_list_make.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/app_globals.h"

namespace {

constexpr int HELP_BUTTON = 9;

template <typename T>
T* Param(HWND dialog) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The cells' field goes up to rows x columns as they stand.
void LimitCount(HWND dialog, int count) {
  const int most = ToolPageFieldValue(dialog, LIST_GRID_ROWS) *
                   ToolPageFieldValue(dialog, LIST_GRID_COLUMNS);
  // With 3 rows and 4 columns the limit is 12, so a count of 20 drops to 12; raising the rows to 5
  // lifts the limit to 20 but leaves the 12. std::clamp needs `most` to be at least 1, which the
  // lower limit of 1 on rows and columns gives.
  VfSetLimits(dialog, LIST_GRID_COUNT, 1, most, std::clamp(count, 1, most), nullptr,
              UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
}

// The answers both dialogs give alike; true when the command was one of them.
bool CommonCommand(HWND dialog, WPARAM wParam, int templateId) {
  switch (LOWORD(wParam)) {
    case IDCANCEL: EndDialog(dialog, 0); return true;
    case HELP_BUTTON: AppShowHelpTopic(dialog, DWORD(templateId)); return true;
    default: return false;
  }
}

}  // namespace

INT_PTR ImageListGridProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      UiSetFontAll(dialog);
      const auto* grid = reinterpret_cast<const DocListGrid*>(lParam);
      ToolPageField(dialog, LIST_GRID_ROWS, 1, LIST_GRID_MAX, grid->rows, 2, 1);
      ToolPageField(dialog, LIST_GRID_COLUMNS, 1, LIST_GRID_MAX, grid->columns, 2, 1);
      ToolPageField(dialog, LIST_GRID_COUNT, 1, LIST_GRID_MAX * LIST_GRID_MAX, grid->count, 4, 1);
      // Comes last because it reads the rows and columns fields, which must hold their values by
      // then.
      LimitCount(dialog, grid->count);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if ((id == LIST_GRID_ROWS || id == LIST_GRID_COLUMNS) && HIWORD(wParam) == VFN_COMMITTED) {
        LimitCount(dialog, ToolPageFieldValue(dialog, LIST_GRID_COUNT));
        return TRUE;
      }
      if (id == IDOK) {
        auto* grid = Param<DocListGrid>(dialog);
        // Limited once more, so that the count read below fits the rows and columns even if one of
        // them changed without a VFN_COMMITTED.
        LimitCount(dialog, ToolPageFieldValue(dialog, LIST_GRID_COUNT));
        grid->rows = ToolPageFieldValue(dialog, LIST_GRID_ROWS);
        grid->columns = ToolPageFieldValue(dialog, LIST_GRID_COLUMNS);
        grid->count = ToolPageFieldValue(dialog, LIST_GRID_COUNT);
        EndDialog(dialog, 1);
        return TRUE;
      }
      return CommonCommand(dialog, wParam, DLG_LIST_GRID);
    }
    default:
      return FALSE;
  }
}

INT_PTR ImageListTurnsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      UiSetFontAll(dialog);
      // An incoming count outside 2 to 360 is brought into range before it is shown, so 1 appears
      // as 2.
      ToolPageField(dialog, LIST_GRID_COUNT, LIST_TURNS_MIN, LIST_TURNS_MAX,
                    std::clamp(*reinterpret_cast<const int*>(lParam), LIST_TURNS_MIN, LIST_TURNS_MAX),
                    3, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        *Param<int>(dialog) = ToolPageFieldValue(dialog, LIST_GRID_COUNT);
        EndDialog(dialog, 1);
        return TRUE;
      }
      return CommonCommand(dialog, wParam, DLG_LIST_TURNS);
    default:
      return FALSE;
  }
}

bool ImageListAskGrid(HWND owner, DocListGrid* grid) {
  return RunDialog(DLG_LIST_GRID, owner, ImageListGridProc, LPARAM(grid)) == 1;
}

bool ImageListAskTurns(HWND owner, int* count) {
  return RunDialog(DLG_LIST_TURNS, owner, ImageListTurnsProc, LPARAM(count)) == 1;
}
