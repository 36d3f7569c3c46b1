/*
 * Answers What's This requests and right clicks in the colour dialog. A request at a screen point
 * gets its own copy of the template's help table, in which the picker's and the swatch area's ids
 * are replaced to suit the moment, and that copy goes to WinHelp. The context menu handler stores
 * the control and the point in the state before it shows a menu, because the menu's help item
 * comes back as a command and reads them from there.
 */
#include "color/ui/color_dialog_help.h"

#include <cstring>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/ui/color_dialog_menus.h"
#include "color/ui/color_dialog_views.h"
#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/window_helpers.h"
#include "platform/help/help.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

constexpr int STRIP_MENU = 14339;
constexpr int SWATCH_AREA = 82;
constexpr uint32_t HELP_OTHER_VIEW = 0x380003f3, HELP_REFERENCE_SWATCH = 0x380003fc,
                   HELP_CURRENT_SWATCH = 0x380003fd;

struct ViewHelp {
  int view;
  uint32_t id;
};
constexpr ViewHelp VIEW_HELP[] = {
    {0, 0x38000415},  {1, 0x38000417},  {2, 0x38000418},  {3, 0x3800041a},  {4, 0x3800041c},
    {5, 0x38000416},  {6, 0x3800041b},  {7, 0x38000419},  {8, 0x38000428},  {10, 0x3800041f},
    {11, 0x38000424}, {12, 0x38000425}, {13, 0x38000426}, {14, 0x38000420}, {15, 0x38000421},
    {16, 0x38000422}, {17, 0x38000423}, {19, 0x38000404}, {20, 0x3800041e}, {21, 0x3800041d},
    {23, 0x380004a0}, {24, 0x380004a2}, {25, 0x380004a4}, {26, 0x380004a6}, {27, 0x38000427}};

// The top right corner of the control, for a menu asked from the keyboard.
POINT MenuPoint(HWND control, LPARAM point) {
  // A point of -1 is how WM_CONTEXTMENU reports the keyboard. The casts to short keep the sign: on
  // a monitor left of the primary one a low word of 0xFF38 must give x = -200, not 65336.
  if (point != -1) return {short(LOWORD(point)), short(HIWORD(point))};
  RECT r;
  GetWindowRect(control, &r);
  return {r.right, r.top};
}

}  // namespace

uint32_t ColorDlgViewHelpId(int view) {
  for (const ViewHelp& v : VIEW_HELP)
    if (v.view == view) return v.id;
  return HELP_OTHER_VIEW;
}

std::vector<uint32_t> ColorDlgHelpTable(const ColorDlgState* state, POINT screen) {
  std::vector<uint32_t> table;
  const auto* stored = static_cast<const uint8_t*>(
      HelpFindIdTable(AppGetResourceModule(), COLOR_DIALOG_TEMPLATE, nullptr));
  DWORD bytes = 0;
  if (!stored || !ResDataExtent(stored, &bytes)) return table;
  // Reads one pair per 8 bytes and stops at a zero control id or at the end of the resource,
  // whichever comes first; a tail shorter than 8 bytes is ignored. The closing zero pair is not
  // copied by the loop, so it is added after it.
  for (DWORD at = 0; at + 8 <= bytes; at += 8) {
    uint32_t pair[2];
    std::memcpy(pair, stored + at, sizeof pair);
    if (pair[0] == 0) break;
    if (pair[0] == CDLG_PICKER) pair[1] = ColorDlgViewHelpId(state->context->colorView);
    if (pair[0] == SWATCH_AREA) {
      RECT reference;
      GetWindowRect(GetDlgItem(state->dialog, CDLG_SWATCH_OLD), &reference);
      pair[1] = PtInRect(&reference, screen) ? HELP_REFERENCE_SWATCH : HELP_CURRENT_SWATCH;
    }
    table.insert(table.end(), pair, pair + 2);
  }
  table.insert(table.end(), {0, 0});
  return table;
}

void ColorDlgHelp(const ColorDlgState* state, HWND control, POINT screen) {
  const std::vector<uint32_t> table = ColorDlgHelpTable(state, screen);
  if (table.empty() || !control) return;
  char helpFile[MAX_PATH];
  AppGetHelpPath(helpFile, sizeof helpFile);
  // WinHelp receives a bare pointer into the vector, so the vector has to stay alive and unchanged
  // across the call.
  WinHelpA(control, helpFile, HELP_WM_HELP, ULONG_PTR(table.data()));
}

void ColorDlgOnContextMenu(HWND dialog, ColorDlgState* state, HWND control, LPARAM point) {
  const int id = GetDlgCtrlID(control);
  const POINT at = MenuPoint(control, point);
  state->helpWindow = control;
  state->helpPoint = int(MAKELPARAM(at.x, at.y));
  if (id == CDLG_PICKER || id == CDLG_MIX_AREA) {
    // This menu belongs to state->optionsMenu and the next build destroys it, so it is not
    // destroyed here, unlike the loaded strip menu below.
    if (HMENU menu = ColorDlgBuildOptionsMenu(state, true))
      UiTrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, dialog, nullptr);
    return;
  }
  if (id == CDLG_STRIP) {
    HMENU loaded = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(STRIP_MENU));
    if (HMENU menu = loaded ? GetSubMenu(loaded, 0) : 0) {
      ColorDlgGetName(state, state->name);
      const bool known = PalFindNamedColor(state->context, PAL_KIND_CUSTOM, state->colour, state->name) >= 0;
      EnableMenuItem(menu, CDLG_CMD_DELETE, MF_BYCOMMAND | (known ? MF_ENABLED : MF_GRAYED));
      UiTrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, dialog, nullptr);
    }
    if (loaded) DestroyMenu(loaded);
    return;
  }
  if (id == SWATCH_AREA) {
    ColorDlgHelp(state, control, at);
    return;
  }
  char helpFile[MAX_PATH];
  AppGetHelpPath(helpFile, sizeof helpFile);
  // Passes the raw point, not the corner from MenuPoint, so a keyboard request still arrives as
  // -1.
  HelpContextMenu(AppGetResourceModule(), helpFile, control, point, COLOR_DIALOG_TEMPLATE);
}
