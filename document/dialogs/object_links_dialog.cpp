/*
 * Lets the user edit the link, alternative text and shape of image-map entries in a modal dialog,
 * writing straight into the caller's vector. ObjectLinksDialog keeps a small state on its stack
 * and passes it to the dialog procedure, which stores the pointer in the dialog window for later
 * messages. The fields are a buffer for one entry at a time: ShowSelection first stores them into
 * the entry being left, then loads the one chosen, and OK stores the last.
 */
#include "document/dialogs/object_links_dialog.h"

#include <cstdio>
#include <string>

#include "document/dialogs/dialog_help.h"
#include "document/doc_types.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

constexpr int DLG_LINKS = 12180;
constexpr int ID_LIST = 11, ID_LINK = 12, ID_ALT = 13, ID_PREVIEW = 15, ID_SHAPE = 16, ID_SIZE = 17,
              ID_POSITION = 18, ID_CLEAR = 19;
// Shape i is named by string 34582 + i, so shape 3 takes 34585; a fifth shape would run into
// 34586, which STR_SIZE uses.
constexpr UINT STR_SHAPE_FIRST = 34582;  // ID_STR_HOT_SPOT_SHAPES: the names of shapes 0 to 3
constexpr int SHAPE_COUNT = 4;
constexpr UINT STR_SIZE = 34586, STR_POSITION = 34587;  // ID_STR_LINK_SIZE, _POSITION

struct LinksState {
  std::vector<ImageMapEntry>* entries;
  int current;  // -1: none yet
};

LinksState* StateOf(HWND dialog) {
  return reinterpret_cast<LinksState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

CString ItemText(HWND dialog, int id) {
  const int length = GetWindowTextLengthA(GetDlgItem(dialog, id));
  // One byte more than the length, for the terminating zero that GetDlgItemTextA counts in its
  // limit.
  std::string text(size_t(length) + 1, '\0');
  GetDlgItemTextA(dialog, id, text.data(), length + 1);
  return CString(text.c_str());
}

// The current entry takes the dialog's values.
void StoreValues(HWND dialog, LinksState* state) {
  // Before the first entry is shown the fields belong to no entry, and storing them would
  // overwrite one.
  if (state->current < 0) return;
  ImageMapEntry& entry = (*state->entries)[size_t(state->current)];
  const int shape = int(SendDlgItemMessageA(dialog, ID_SHAPE, CB_GETCURSEL, 0, 0));
  entry.shape = shape < 0 ? 0 : shape;
  entry.link = ItemText(dialog, ID_LINK);
  entry.altText = ItemText(dialog, ID_ALT);
}

void ShowValues(HWND dialog, const ImageMapEntry& entry) {
  SetDlgItemTextA(dialog, ID_LINK, entry.link);
  SetDlgItemTextA(dialog, ID_ALT, entry.altText);
  // A shape outside 0 to 3 is shown as 0 and becomes 0 once the fields are stored: 7 turns into 0,
  // and both mean the outline.
  const int32_t shape = entry.shape >= 0 && entry.shape < SHAPE_COUNT ? entry.shape : 0;
  SendDlgItemMessageA(dialog, ID_SHAPE, CB_SETCURSEL, WPARAM(shape), 0);
}

// The entry the list selects becomes the current one, the previous one keeping its edits.
void ShowSelection(HWND dialog) {
  LinksState* state = StateOf(dialog);
  // This must come before current changes, since the fields still hold the previous entry's
  // values.
  StoreValues(dialog, state);
  const int selected = int(SendDlgItemMessageA(dialog, ID_LIST, LB_GETCURSEL, 0, 0));
  // The row number is the index into entries, so the list must keep the order in which Init adds
  // its rows.
  if (selected < 0 || selected >= int(state->entries->size())) return;
  state->current = selected;
  const ImageMapEntry& entry = (*state->entries)[size_t(selected)];
  ShowValues(dialog, entry);
  const RectL& r = entry.node->rect;
  char text[96];
  // Both edges belong to the rectangle, hence the + 1: x0 = 10 and x1 = 19 give a width of 10.
  std::snprintf(text, sizeof text, ResLoadString(STR_SIZE), int(r.x1 - r.x0 + 1),
                int(r.top - r.bottom + 1));
  SetDlgItemTextA(dialog, ID_SIZE, text);
  std::snprintf(text, sizeof text, ResLoadString(STR_POSITION), int(r.x0), int(r.bottom), int(r.x1),
                int(r.top));
  SetDlgItemTextA(dialog, ID_POSITION, text);
  InvalidateRect(GetDlgItem(dialog, ID_PREVIEW), nullptr, TRUE);
}

void Init(HWND dialog, LinksState* state) {
  for (int i = 0; i < SHAPE_COUNT; ++i) {
    SendDlgItemMessageA(dialog, ID_SHAPE, CB_ADDSTRING, 0,
                        LPARAM(ResLoadString(STR_SHAPE_FIRST + UINT(i))));
  }
  int selected = 0;
  for (size_t i = 0; i < state->entries->size(); ++i) {
    const ObjectNode* node = (*state->entries)[i].node;
    SendDlgItemMessageA(dialog, ID_LIST, LB_ADDSTRING, 0, LPARAM(node->name));
    if (node->selected) selected = int(i);
  }
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the first entry has to be shown by a direct call.
  SendDlgItemMessageA(dialog, ID_LIST, LB_SETCURSEL, WPARAM(selected), 0);
  ShowSelection(dialog);
}

INT_PTR CALLBACK LinksDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_LINKS, &handled);
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Init(dialog, reinterpret_cast<LinksState*>(lParam));
    return TRUE;
  }
  if (handled || message != WM_COMMAND) return answer;
  switch (LOWORD(wParam)) {
    case ID_LIST:
      if (HIWORD(wParam) == LBN_SELCHANGE) ShowSelection(dialog);
      return TRUE;
    case ID_CLEAR:
      // Only the fields are reset; the entry takes them when the list selection changes or on OK.
      ShowValues(dialog, ImageMapEntry{});
      return TRUE;
    case IDOK:
      StoreValues(dialog, StateOf(dialog));
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int ObjectLinksDialog(std::vector<ImageMapEntry>* entries) {
  if (!entries || entries->empty()) return 0;
  LinksState state = {entries, -1};
  // The call returns only after the dialog has closed, so the state on the stack lives long
  // enough. A dialog that cannot open gives -1, which becomes 0 as Cancel does.
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_LINKS), GetActiveWindow(),
                         LinksDlgProc, LPARAM(&state)) == 1
             ? 1
             : 0;
}
