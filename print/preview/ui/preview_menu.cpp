/*
 * Builds the menu bar from its resource, takes out the entries that the request's caller options
 * do not offer, words the print item by the job's mark and attaches the result to the frame.
 * Entries are found by command id but removed by position, so one call can take out a run of
 * neighbours.
 */
#include "print/preview/ui/preview_menu.h"

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/user/menu.h"
#include "print/print_job.h"
#include "print/ui/print_options_dialog.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/print_preview.h"

namespace {

constexpr UINT PRV_STR_PRINT_ITEM_DIALOG = 13554;
constexpr UINT PRV_STR_PRINT_ITEM = 13555;

int PositionOf(HMENU menu, UINT id) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (GetMenuItemID(menu, i) == id) return i;
  return -1;
}

// Removes `count` items from the position of `id` on; nothing when the menu lacks it.
void RemoveFrom(HMENU menu, UINT id, int count) {
  const int at = PositionOf(menu, id);
  if (at < 0) return;
  // Each removal moves the later items up, so the position stays the same: at 4 with a count of 3,
  // the items first at 4, 5 and 6 go.
  for (int i = 0; i < count; ++i) RemoveMenu(menu, UINT(at), MF_BYPOSITION);
}

}  // namespace

bool CPreviewMenu::Build(CPrintPreview* preview) {
  m_preview = preview;
  m_menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(PRV_MENU));
  if (!m_menu) return false;
  const HMENU view = GetSubMenu(m_menu, 1), options = GetSubMenu(m_menu, 2), extras = GetSubMenu(m_menu, 3);
  // Without a request nothing counts as offered.
  const uint32_t offered = preview->request ? preview->request->callerOptions : 0;

  // The menu offers what the request brings.
  if (!(offered & CALLER_SEPARATIONS)) {
    RemoveFrom(options, PRV_CMD_SEPARATIONS_PAGE, 3);
    RemoveFrom(options, PRV_CMD_PLATES_DIALOG, 1);
    RemoveFrom(view, PRV_CMD_OPTION_BAR, 1);
    // Must follow the removal above, as it takes whatever item is first by then.
    RemoveMenu(view, 0, MF_BYPOSITION);
  }
  if (!(offered & PRV_CALLER_REQUEST_DIALOG)) RemoveFrom(options, PRV_CMD_REQUEST_DIALOG, 1);
  if (!(offered & PRV_CALLER_OWN_PAGE)) RemoveFrom(extras, PRV_CMD_REQUEST_PAGE, 1);
  // The request brings no extra command.
  const int extra = PositionOf(extras, PRV_CMD_EXTRA);
  // The item ahead of the command goes with it, so position 0 is left alone.
  if (extra > 0) {
    RemoveMenu(extras, UINT(extra), MF_BYPOSITION);
    RemoveMenu(extras, UINT(extra - 1), MF_BYPOSITION);
  }
  const UINT printText = preview->job->markFlags & PRV_MARK_PRINT_DIALOG ? PRV_STR_PRINT_ITEM_DIALOG : PRV_STR_PRINT_ITEM;
  ModifyMenuA(m_menu, PRV_CMD_PRINT_DIALOG, MF_BYCOMMAND | MF_STRING, PRV_CMD_PRINT_DIALOG, ResLoadString(printText));
  SetMenu(preview->FrameWindow(), m_menu);
  return true;
}
