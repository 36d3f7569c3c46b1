#include "document/dialogs/frame_dialogs.h"

#include "document/dialogs/dialog_help.h"
#include "foundation/app_handles.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int ID_NUMBER = 121;
constexpr uint32_t FIELD_STYLE = 48;
constexpr int NUMBER_DIGITS = 4;

struct GotoState {
  int32_t first, last;
  int32_t* number;
};

INT_PTR CALLBACK GotoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled;
  const INT_PTR answer =
      DialogCommonMessage(dialog, message, wParam, lParam, DLG_FRAME_GOTO, &handled);
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    const auto* state = reinterpret_cast<const GotoState*>(lParam);
    VfAttach(dialog, ID_NUMBER, FIELD_STYLE, 0, 0, 0, nullptr);
    VfSetLimits(dialog, ID_NUMBER, state->first, state->last, *state->number, nullptr,
                UNIT_COUNT_WHOLE, 0, 1.0, UNIT_COUNT_WHOLE);
    VfLimitText(dialog, ID_NUMBER, NUMBER_DIGITS);
    return TRUE;
  }
  if (handled || message != WM_COMMAND) return answer;
  auto* state = reinterpret_cast<GotoState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  return DialogEndOnOkCancel(dialog, wParam, [&] {
    *state->number = int32_t(VfGetValue(dialog, ID_NUMBER, UNIT_COUNT_WHOLE));
  });
}

}  // namespace

int FrameGotoDialog(int32_t first, int32_t last, int32_t* number) {
  GotoState state = {first, last, number};
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_FRAME_GOTO),
                         GetActiveWindow(), GotoProc, LPARAM(&state)) == 1;
}
