/*
 * Runs modal dialogs that ask for mask parameters and write the answers into the caller's
 * variables. A table describes the six number dialogs, so one procedure serves them: an entry
 * function puts pointers to the caller's variables in a MaskDialogState on its stack, and Run
 * hands that to the dialog, which keeps it in DWLP_USER. Init fills the controls from the
 * variables and Store writes them back on OK. The channel name has its own state and procedure,
 * built the same way.
 */
#include "document/dialogs/mask_dialogs.h"

#include <cstdio>

#include "document/dialogs/dialog_help.h"
#include "document/mask_channel_list.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int ID_VALUE = 100, ID_CHOICE = 101, ID_FLAG = 102;
constexpr uint32_t FIELD_STYLE = 48;
constexpr int32_t FEATHER_SMOOTH = 3;

// A combo's entries: the string and the value it stands for.
struct Choice {
  UINT text;
  int32_t value;
};
// Entries are added in this order, which is not that of the values: the first one, string 6429,
// stands for 3.
constexpr Choice kFeatherModes[] = {{6429, 3}, {6405, 0}, {6406, 1}, {6407, 2}};
constexpr Choice kFeatherFlags[] = {{6408, 0}, {6409, 1}};
constexpr Choice kBorderKinds[] = {{6424, 2}, {6425, 1}, {6426, 0}};

struct ChoiceList {
  int id;
  const Choice* entries;
  int count;
};

// One dialog: its template, the number's limit and digits, the combos it has.
struct MaskDialogKind {
  int templateId;
  int32_t maximum;
  int digits;
  // Slot l belongs to choices[l] of MaskDialogState; null entries mean the dialog has no such
  // combo.
  ChoiceList lists[2];
};
constexpr MaskDialogKind kKinds[] = {
    {DLG_MASK_SPREAD, 100, 3, {}},
    {DLG_MASK_BLUR, 50, 2, {}},
    {DLG_MASK_THRESHOLD, 255, 3, {}},
    {DLG_MASK_AMOUNT, 200, 3, {}},
    {DLG_MASK_FEATHER, 300, 3, {{ID_CHOICE, kFeatherModes, 4}, {ID_FLAG, kFeatherFlags, 2}}},
    {DLG_MASK_BORDER, 300, 3, {{ID_CHOICE, kBorderKinds, 3}, {}}},
};

struct MaskDialogState {
  const MaskDialogKind* kind;
  UINT captionId;
  int32_t* value;
  int32_t* choices[2];
};

const MaskDialogKind* KindOf(int templateId) {
  for (const MaskDialogKind& kind : kKinds) {
    if (kind.templateId == templateId) return &kind;
  }
  return nullptr;
}

// Reads the value kept as item data of the selected entry. CB_GETCURSEL answers -1 when nothing is
// selected, and that gives 0.
int32_t Chosen(HWND dialog, int id) {
  const LRESULT index = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
  return index < 0 ? 0 : int32_t(SendDlgItemMessageA(dialog, id, CB_GETITEMDATA, WPARAM(index), 0));
}

void UpdateFlag(HWND dialog, const MaskDialogState* state) {
  if (state->kind->templateId != DLG_MASK_FEATHER) return;
  EnableWindow(GetDlgItem(dialog, ID_FLAG), Chosen(dialog, ID_CHOICE) != FEATHER_SMOOTH);
}

void Init(HWND dialog, const MaskDialogState* state) {
  const MaskDialogKind& kind = *state->kind;
  if (state->captionId) SetWindowTextA(dialog, ResLoadString(state->captionId));
  VfAttach(dialog, ID_VALUE, FIELD_STYLE, 0, 0, 0, nullptr);
  VfSetLimits(dialog, ID_VALUE, 1.0, kind.maximum, *state->value, nullptr, UNIT_COUNT_WHOLE, 0, 1.0,
              UNIT_COUNT_WHOLE);
  VfLimitText(dialog, ID_VALUE, kind.digits);
  for (int l = 0; l < 2; ++l) {
    const ChoiceList& list = kind.lists[l];
    if (!list.entries) continue;
    for (int i = 0; i < list.count; ++i) {
      // The index CB_ADDSTRING returns is used instead of i, since a sorting combo may insert the
      // string elsewhere.
      const LRESULT at = SendDlgItemMessageA(dialog, list.id, CB_ADDSTRING, 0,
                                             LPARAM(ResLoadString(list.entries[i].text)));
      SendDlgItemMessageA(dialog, list.id, CB_SETITEMDATA, WPARAM(at), list.entries[i].value);
      // A value that matches no entry leaves the combo unselected, and OK then stores 0 for it.
      if (list.entries[i].value == *state->choices[l])
        SendDlgItemMessageA(dialog, list.id, CB_SETCURSEL, WPARAM(at), 0);
    }
  }
  UpdateFlag(dialog, state);
}

void Store(HWND dialog, MaskDialogState* state) {
  *state->value = int32_t(VfGetValue(dialog, ID_VALUE, UNIT_COUNT_WHOLE));
  for (int l = 0; l < 2; ++l) {
    // A disabled flag combo is read too, so the flag is written back even in mode 3.
    if (state->kind->lists[l].entries) *state->choices[l] = Chosen(dialog, state->kind->lists[l].id);
  }
}

int Run(MaskDialogState* state) {
  // The kind is null when KindOf did not know the template. The choice pointers are not tested, so
  // callers must supply one for each combo the kind has.
  if (!state->kind || !state->value) return 0;
  const INT_PTR answer =
      DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(state->kind->templateId),
                      GetActiveWindow(), MaskDialogProc, LPARAM(state));
  // DialogBoxParamA gives -1 when the dialog cannot be made; that counts as not confirmed.
  return answer == 1 ? 1 : 0;
}

}  // namespace

INT_PTR CALLBACK MaskDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages such as WM_SETFONT come before WM_INITDIALOG, while DWLP_USER is still null. The
  // template is therefore taken from lParam during WM_INITDIALOG and is 0 before it.
  auto* state = reinterpret_cast<MaskDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  const int templateId = message == WM_INITDIALOG
                             ? reinterpret_cast<MaskDialogState*>(lParam)->kind->templateId
                         : state ? state->kind->templateId
                                 : 0;
  bool handled;
  const INT_PTR answer =
      DialogCommonMessage(dialog, message, wParam, lParam, templateId, &handled);
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Init(dialog, reinterpret_cast<MaskDialogState*>(lParam));
    return TRUE;
  }
  if (handled || message != WM_COMMAND || !state) return answer;
  switch (LOWORD(wParam)) {
    case ID_CHOICE:
      if (HIWORD(wParam) == CBN_SELCHANGE) UpdateFlag(dialog, state);
      return TRUE;
    case IDOK:
      Store(dialog, state);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

int RunMaskAmountDialog(UINT captionId, int32_t* amount) {
  MaskDialogState state = {KindOf(DLG_MASK_AMOUNT), captionId, amount, {}};
  return Run(&state) ? 0 : 1;
}

// The template must be one without combos, as no choice pointers are given; an unknown id returns
// 0 without showing a dialog.
int MaskNumberDialog(int templateId, int32_t* value) {
  MaskDialogState state = {KindOf(templateId), 0, value, {}};
  return Run(&state);
}

int MaskFeatherDialog(int32_t* amount, int32_t* mode, int32_t* flag) {
  MaskDialogState state = {KindOf(DLG_MASK_FEATHER), 0, amount, {mode, flag}};
  return Run(&state);
}

int MaskBorderDialog(int32_t* width, int32_t* kind) {
  MaskDialogState state = {KindOf(DLG_MASK_BORDER), 0, width, {kind, nullptr}};
  return Run(&state);
}

namespace {

struct ChannelNameState {
  char* name;
  int bytes;
};

INT_PTR CALLBACK ChannelNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled;
  const INT_PTR answer =
      DialogCommonMessage(dialog, message, wParam, lParam, DLG_MASK_CHANNEL_NAME, &handled);
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    char text[MASK_CHANNEL_NAME_BYTES + 1];
    // The string is a format that takes the number; a longer result is cut to fit the buffer.
    std::snprintf(text, sizeof text, ResLoadString(6460), MaskChannelNextNumber());
    SetDlgItemTextA(dialog, ID_VALUE, text);
    SendDlgItemMessageA(dialog, ID_VALUE, EM_LIMITTEXT, MASK_CHANNEL_NAME_BYTES, 0);
    SendDlgItemMessageA(dialog, ID_VALUE, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dialog, ID_VALUE));
    // FALSE keeps the focus just set; TRUE would let the system move it to its default control.
    return FALSE;
  }
  if (handled || message != WM_COMMAND) return answer;
  auto* state = reinterpret_cast<ChannelNameState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (LOWORD(wParam)) {
    case IDOK: {
      char text[MASK_CHANNEL_NAME_BYTES + 1] = {};
      GetDlgItemTextA(dialog, ID_VALUE, text, sizeof text);
      // The shorter of two limits applies: MASK_CHANNEL_NAME_BYTES - 1 characters, or bytes - 1
      // with room left for the terminator. With bytes at 1 the name becomes empty.
      std::snprintf(state->name, size_t(state->bytes), "%.*s", MASK_CHANNEL_NAME_BYTES - 1, text);
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int MaskChannelNameDialog(char* name, int bytes) {
  // A size below 1 must not reach snprintf: zero leaves no room for the terminator, and a negative
  // one would become a huge size_t.
  if (!name || bytes < 1) return 0;
  ChannelNameState state = {name, bytes};
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_MASK_CHANNEL_NAME),
                         GetActiveWindow(), ChannelNameProc, LPARAM(&state)) == 1
             ? 1
             : 0;
}
