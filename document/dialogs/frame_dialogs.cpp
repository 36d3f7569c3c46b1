/*
 * Runs the dialogs for going to, inserting, deleting and moving frames. Each public function puts
 * the limits and the caller's pointers into a state on its stack and opens a modal dialog, whose
 * procedure finds the state in lParam at first and in DWLP_USER afterwards. WM_INITDIALOG fills
 * the fields from the state, and OK writes them back, so Cancel leaves the caller's values
 * unchanged. Deleting and moving share one procedure, as do the two ways of inserting; the
 * template id or a null pointer tells them apart.
 */
#include "document/dialogs/frame_dialogs.h"

#include "document/dialogs/dialog_help.h"
#include "foundation/app_handles.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"

namespace {

// The numbers are shared between templates, so a changed one must be changed in each template that
// uses it.
constexpr int ID_NUMBER = 121, ID_COUNT = 103, ID_INSERT_AT = 101, ID_COPY = 104, ID_BLANK = 105,
              ID_FIRST = 111, ID_LAST = 113, ID_DESTINATION = 130, ID_BEFORE = 131, ID_AFTER = 132;
constexpr uint32_t FIELD_STYLE = 48;
constexpr int NUMBER_DIGITS = 4;

// A field of whole numbers (frame numbers and counts), shown without decimals.
void Field(HWND dialog, int id, int32_t low, int32_t high, int32_t value, int digits) {
  // The field is attached first, because the limits and the text length are settings of the
  // attached control.
  VfAttach(dialog, id, FIELD_STYLE, 0, 0, 0, nullptr);
  VfSetLimits(dialog, id, low, high, value, nullptr, UNIT_PLAIN_WHOLE, 0, 1.0, UNIT_PLAIN_WHOLE);
  VfLimitText(dialog, id, digits);
}

int32_t Value(HWND dialog, int id) { return int32_t(VfGetValue(dialog, id, UNIT_PLAIN_WHOLE)); }

void Radio(HWND dialog, int first, int second, bool chooseFirst) {
  CheckRadioButton(dialog, first, second, chooseFirst ? first : second);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

struct GotoState {
  int32_t first, last;
  int32_t* number;
};

INT_PTR CALLBACK GotoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled;
  const INT_PTR answer =
      DialogCommonMessage(dialog, message, wParam, lParam, DLG_FRAME_GOTO, &handled);
  // DialogCommonMessage does not report this message as handled, so it is tested before `handled`.
  // The state must be stored now, as OK later reads it from the dialog.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    const auto* state = reinterpret_cast<const GotoState*>(lParam);
    Field(dialog, ID_NUMBER, state->first, state->last, *state->number, NUMBER_DIGITS);
    return TRUE;
  }
  if (handled || message != WM_COMMAND) return answer;
  auto* state = reinterpret_cast<GotoState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  return DialogEndOnOkCancel(dialog, wParam, [&] { *state->number = Value(dialog, ID_NUMBER); });
}

}  // namespace

int FrameGotoDialog(int32_t first, int32_t last, int32_t* number) {
  GotoState state = {first, last, number};
  // A dialog that cannot be created returns -1, which becomes 0 here.
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_FRAME_GOTO),
                         GetActiveWindow(), GotoProc, LPARAM(&state)) == 1;
}

// Puts a range in order and, with `keepOne`, stops it from covering all the frames. The end edited
// last is respected and the other one gives way.
void FrameRangeHold(int32_t range[2], int32_t firstNumber, int32_t count, bool editedFirst,
                    bool keepOne) {
  if (range[1] < range[0]) {
    // With 7 typed as first over a last of 4, the range becomes 7 to 7; with 4 typed as last under
    // a first of 7, it becomes 4 to 4.
    if (editedFirst) range[1] = range[0];
    else range[0] = range[1];
  }
  // A single frame is exempt, since no smaller range exists.
  if (!keepOne || count < 2 || range[1] - range[0] + 1 < count) return;
  // For frames 1 to 10 a full range becomes 1 to 9 when the first was edited and 2 to 10 when the
  // last was.
  if (editedFirst) range[1] = firstNumber + count - 2;
  else range[0] = firstNumber + 1;
}

namespace {

// The dialogs of ranges: 12046 (with the rule of one frame kept) and 12048.
struct RangeState {
  int templateId;
  int32_t first, last;
  int32_t* range;         // first and last
  FrameMoveChoice* move;  // 12048 only
};

void HoldRange(HWND dialog, const RangeState* state, bool editedFirst) {
  int32_t range[2] = {Value(dialog, ID_FIRST), Value(dialog, ID_LAST)};
  // The span of the limits is the number of frames: 1 to 10 makes 10. Only the delete dialog asks
  // for one frame to remain.
  FrameRangeHold(range, state->first, state->last - state->first + 1, editedFirst,
                 state->templateId == DLG_FRAME_DELETE);
  VfSetValue(dialog, ID_FIRST, range[0], UNIT_PLAIN_WHOLE);
  VfSetValue(dialog, ID_LAST, range[1], UNIT_PLAIN_WHOLE);
}

INT_PTR CALLBACK RangeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG. The stored pointer is
  // still null then, hence the tests of `state` below.
  auto* state = reinterpret_cast<RangeState*>(
      message == WM_INITDIALOG ? lParam : GetWindowLongPtrA(dialog, DWLP_USER));
  bool handled;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam,
                                             state ? state->templateId : 0, &handled);
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Field(dialog, ID_FIRST, state->first, state->last, state->range[0], NUMBER_DIGITS);
    Field(dialog, ID_LAST, state->first, state->last, state->range[1], NUMBER_DIGITS);
    // Only the move dialog passes this pointer; the delete template gets no destination or side.
    if (state->move) {
      Field(dialog, ID_DESTINATION, state->first, state->last, state->move->destination,
            NUMBER_DIGITS);
      Radio(dialog, ID_BEFORE, ID_AFTER, state->move->before != 0);
    }
    return TRUE;
  }
  if (handled || message != WM_COMMAND || !state) return answer;
  const int id = LOWORD(wParam);
  // A field left after an edit tells it as the text it took over.
  if ((id == ID_FIRST || id == ID_LAST) && HIWORD(wParam) == VFN_COMMITTED) {
    HoldRange(dialog, state, id == ID_FIRST);
    return TRUE;
  }
  return DialogEndOnOkCancel(dialog, wParam, [&] {
    // Applied once more in case a field has not reported its edit. The last frame wins here, so 8
    // to 5 becomes 5 to 5; a range that already obeys the rules stays as it is.
    HoldRange(dialog, state, false);
    state->range[0] = Value(dialog, ID_FIRST);
    state->range[1] = Value(dialog, ID_LAST);
    if (state->move) {
      state->move->destination = Value(dialog, ID_DESTINATION);
      state->move->before = Checked(dialog, ID_BEFORE);
    }
  });
}

int RunRange(RangeState* state) {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(state->templateId),
                         GetActiveWindow(), RangeProc, LPARAM(state)) == 1;
}

// Dialog 12045, and 12091 (the frames of a file: only the frame and before or after).
struct InsertState {
  int templateId;
  int32_t first, last;
  FrameInsertChoice* choice;
};

INT_PTR CALLBACK InsertProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<InsertState*>(
      message == WM_INITDIALOG ? lParam : GetWindowLongPtrA(dialog, DWLP_USER));
  bool handled;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam,
                                             state ? state->templateId : 0, &handled);
  // True for the template that makes new frames; the one for a file's frames leaves out the count
  // and the copy or blank choice, on opening and on OK alike.
  const bool blankFrames = state && state->templateId == DLG_FRAME_INSERT;
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    if (blankFrames) {
      Field(dialog, ID_COUNT, 1, FRAME_INSERT_MAX, 1, 3);
      // False picks the second button, so the dialog opens on blank frames whatever `copy` holds.
      Radio(dialog, ID_COPY, ID_BLANK, false);
    }
    Field(dialog, ID_INSERT_AT, state->first, state->last, state->choice->number, 3);
    Radio(dialog, ID_BEFORE, ID_AFTER, state->choice->before != 0);
    return TRUE;
  }
  if (handled || message != WM_COMMAND || !state) return answer;
  return DialogEndOnOkCancel(dialog, wParam, [&] {
    // For a file's frames `count` and `copy` keep the caller's values.
    if (blankFrames) {
      state->choice->count = Value(dialog, ID_COUNT);
      state->choice->copy = Checked(dialog, ID_COPY);
    }
    state->choice->number = Value(dialog, ID_INSERT_AT);
    state->choice->before = Checked(dialog, ID_BEFORE);
  });
}

int RunInsert(InsertState* state) {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(state->templateId),
                         GetActiveWindow(), InsertProc, LPARAM(state)) == 1;
}

}  // namespace

int FrameInsertDialog(int32_t first, int32_t last, FrameInsertChoice* choice) {
  InsertState state = {DLG_FRAME_INSERT, first, last, choice};
  return RunInsert(&state);
}

int FrameInsertFileDialog(int32_t first, int32_t last, FrameInsertChoice* choice) {
  // The same procedure as for new frames; the template id alone switches the extra controls off.
  InsertState state = {DLG_FRAME_INSERT_FILE, first, last, choice};
  return RunInsert(&state);
}

int FrameDeleteDialog(int32_t first, int32_t last, int32_t range[2]) {
  RangeState state = {DLG_FRAME_DELETE, first, last, range, nullptr};
  return RunRange(&state);
}

int FrameMoveDialog(int32_t first, int32_t last, FrameMoveChoice* choice) {
  // The range is edited in a local copy and stored in the choice after OK, while the destination
  // and the side are written by the procedure itself through `move`.
  int32_t range[2] = {choice->first, choice->last};
  RangeState state = {DLG_FRAME_MOVE, first, last, range, choice};
  if (!RunRange(&state)) return 0;
  choice->first = range[0];
  choice->last = range[1];
  return 1;
}
