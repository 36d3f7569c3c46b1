/*
 * Edits a copy of a screen record in a modal dialog and hands it back only after OK.
 * ScreenDialogRun keeps the copy on its stack and passes its address to the dialog procedure,
 * which stores it in DWLP_USER for later messages. OnInit fills the fields and the list, Enable
 * follows the selection, and OnOk reads the controls back. Rows 0 to 2 are fixed and stand for
 * kinds 0 to 2; rows from 3 on are matched to string ids by position, so the list box must keep
 * the order of insertion.
 */
#include "color/ui/screen_dialog.h"

#include <cmath>
#include <vector>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int STR_NOTE = 14405, STR_FIRST_SCREEN = 14406, BUILT_IN = 3;
constexpr int HELP_CONTEXT = 8581;
// Control ids, both ends included; the range holds the frequency field (12) and the angle field
// (16).
constexpr int FIRST_ENABLED = 12, LAST_ENABLED = 18;
constexpr double MAX_FREQUENCY = 1500, MAX_ANGLE = 360;

// One source for all dialogs; while it is null the list ends after the three fixed rows.
ScreenListSource g_source = nullptr;

struct ScreenDialog {
  ScreenRec screen;
  std::vector<int> ids;  // string ids of the list's screens after the first three
};

ScreenDialog* DialogOf(HWND dialog) { return reinterpret_cast<ScreenDialog*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// The first entry is the default screen; the others let the values be changed.
void Enable(HWND dialog, ScreenDialog* d) {
  const LRESULT selected = SendDlgItemMessageA(dialog, SCREEN_LIST, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers -1 with no selection, which counts as the default screen. Its values
  // replace those in the record and the fields, and only `spare` survives.
  if (selected <= 0) {
    d->screen = {0, d->screen.spare, 0, SCREEN_DEFAULT_ANGLE, SCREEN_DEFAULT_FREQUENCY, 0};
    VfSetValue(dialog, SCREEN_FREQUENCY, SCREEN_DEFAULT_FREQUENCY, UNIT_COUNT_WHOLE);
    // The record holds the angle in millionths of a degree: 45000000 is shown as 45.
    VfSetValue(dialog, SCREEN_ANGLE, SCREEN_DEFAULT_ANGLE / 1e6, UNIT_PLAIN);
  }
  for (int id = FIRST_ENABLED; id <= LAST_ENABLED; ++id) EnableWindow(GetDlgItem(dialog, id), selected > 0);
}

struct Adder {
  HWND dialog;
  ScreenDialog* d;
};

void AddToList(void* list, int stringId, const char* text) {
  auto* a = static_cast<Adder*>(list);
  SendDlgItemMessageA(a->dialog, SCREEN_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // Must grow in step with the list box: row 3 + k belongs to ids[k].
  a->d->ids.push_back(stringId);
}

void OnInit(HWND dialog, ScreenDialog* d) {
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
  UiSetFontAll(dialog);
  VfAttach(dialog, SCREEN_FREQUENCY, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfSetLimits(dialog, SCREEN_FREQUENCY, 0, MAX_FREQUENCY, d->screen.frequency, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
  VfAttach(dialog, SCREEN_ANGLE, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfSetLimits(dialog, SCREEN_ANGLE, -MAX_ANGLE, MAX_ANGLE, d->screen.angle / 1e6, nullptr, UNIT_PLAIN, 0, 1,
              UNIT_PLAIN);
  VfSetRounding(dialog, SCREEN_ANGLE, 2);
  SetDlgItemTextA(dialog, 13, ResLoadString(STR_NOTE));
  for (int i = 0; i < BUILT_IN; ++i)
    SendDlgItemMessageA(dialog, SCREEN_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(STR_FIRST_SCREEN + i)));
  Adder adder = {dialog, d};
  if (g_source) g_source(AddToList, &adder);
  // A kind outside 0 to 3 falls back to row 0, and so does kind 3 when its id is not in the list.
  // With ids 70, 82, 95 and a screenId of 82, row 4 is selected.
  int selected = d->screen.kind >= 0 && d->screen.kind < BUILT_IN ? d->screen.kind : 0;
  if (d->screen.kind == 3)
    for (size_t i = 0; i < d->ids.size(); ++i)
      if (d->ids[i] == d->screen.screenId) selected = BUILT_IN + int(i);
  SendDlgItemMessageA(dialog, SCREEN_LIST, LB_SETCURSEL, selected, 0);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the first update has to be called by hand.
  Enable(dialog, d);
  DlgRestorePlacement(AppGetResourceModule(), dialog, SCREEN_DIALOG_TEMPLATE);
  SendMessageA(GetParent(dialog), COLOR_DIALOG_HELP_CONTEXT, static_cast<WPARAM>(dialog), HELP_CONTEXT);
}

void OnOk(HWND dialog, ScreenDialog* d) {
  d->screen.frequency = uint16_t(VfGetValue(dialog, SCREEN_FREQUENCY, UNIT_COUNT_WHOLE));
  // Rounded because a decimal times 1e6 can land just below the whole number, and a cast would cut
  // it off. The limit of 360 gives 360000000, which fits in 32 bits.
  d->screen.angle = int32_t(std::lround(VfGetValue(dialog, SCREEN_ANGLE, UNIT_PLAIN) * 1e6));
  const LRESULT selected = SendDlgItemMessageA(dialog, SCREEN_LIST, LB_GETCURSEL, 0, 0);
  if (selected < BUILT_IN) {
    d->screen.kind = int16_t(selected < 0 ? 0 : selected);
  } else {
    d->screen.kind = 3;
    // Row 4 takes ids[1]. The fixed rows leave screenId as it was.
    d->screen.screenId = uint16_t(d->ids[size_t(selected - BUILT_IN)]);
  }
  EndDialog(dialog, 1);
}

INT_PTR ScreenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OnInit(dialog, reinterpret_cast<ScreenDialog*>(lParam));
    return TRUE;
  }
  ScreenDialog* d = DialogOf(dialog);
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG has stored the pointer.
  if (!d) return FALSE;
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog, d); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case SCREEN_LIST:
          if (HIWORD(wParam) == LBN_SELCHANGE) Enable(dialog, d);
          return TRUE;
        default: return FALSE;
      }
    case WM_DESTROY:
      DlgSavePlacement(AppGetResourceModule(), dialog, SCREEN_DIALOG_TEMPLATE);
      SendMessageA(GetParent(dialog), COLOR_DIALOG_HELP_CONTEXT, static_cast<WPARAM>(dialog), 0);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

void ScreenDialogSetSource(ScreenListSource source) { g_source = source; }

bool ScreenDialogRun(HWND owner, ScreenRec* screen, int, int) {
  if (!screen) return false;
  ScreenDialog d;
  d.screen = *screen;
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(SCREEN_DIALOG_TEMPLATE), owner,
                                         ScreenDialogProc, reinterpret_cast<LPARAM>(&d));
  // Cancel gives 0 and a dialog that could not be created gives -1; both leave the caller's record
  // as it was.
  if (result != 1) return false;
  *screen = d.screen;
  return true;
}
