/*
 * Runs a modal dialog that keeps pixel size, percentage, resolution and printed length of an image
 * in step while the user edits any of them. RunImageSizeDialog holds a SizeState on its stack and
 * hands its address to ImageSizeDlgProc, which stores it in the dialog's user data. Init fills the
 * controls, Command sends each edit to the function that recalculates the dependent fields, and
 * Finish writes the result on OK. Fields set by the code raise the same change notice as typing,
 * so SetNumber marks them through the shared updating counter and Command ignores them.
 */
#include "document/dialogs/image_size_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/dialogs/dialog_help.h"
#include "document/doc_types.h"
#include "raster/image_rec.h"
#include "foundation/app_handles.h"
#include "foundation/dots_per_inch.h"
#include "foundation/res_string.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

constexpr int DLG_IMAGE_SIZE = 12014;
constexpr int ID_ORIGINAL_WIDTH = 101, ID_ORIGINAL_HEIGHT = 102, ID_WIDTH_PERCENT = 103,
              ID_HEIGHT_PERCENT = 104, ID_DPI_X = 107, ID_DPI_Y = 109, ID_ORIGINAL_DPI_Y = 110,
              ID_ORIGINAL_BYTES = 114, ID_LOCK = 115, ID_UNIT = 116, ID_UNIT_NAME = 117,
              ID_HEIGHT = 121, ID_WIDTH = 122, ID_NEW_BYTES = 125, ID_ORIGINAL_DPI_X = 127,
              ID_METHOD = 128, ID_RESET = 130, ID_KEEP_PIXELS = 131, ID_SMOOTHED = 132,
              ID_NEAREST = 133;
constexpr UINT STR_BYTES = 5300;
constexpr UINT STR_METHOD_SMOOTHED = 5750, STR_METHOD_NEAREST = 5751;
constexpr int MAX_PIXELS = 30000, MAX_DPI = 9999, MAX_PERCENT = 32767;
constexpr int UNITS_LIST = 2;
// The unit list and the name beside it give the units' long names.
constexpr int UNIT_NAMES = UNIT_LIST_COMBO | UNIT_NAME_LONG;

// The dialog's state for its one open instance.
struct SizeState {
  // Borrowed from the caller and only read here; the new size reaches the caller through result
  // alone.
  DocRecord* record;
  int32_t unit;  // the document's horizontal unit at the start, then the one chosen
  ImageSizeResult* result;
  int32_t width, height;  // the original size
  int32_t bits;
  // Kept current by each edit, so Finish takes the size from here and not from the text fields.
  int32_t newWidth, newHeight;
  // The printed length of the new size in inches, which stays while a resolution is typed, so
  // that the pixel count follows the resolution.
  double inchesWide = 0, inchesHigh = 0;
  int32_t lastWidthPercent = 100, lastHeightPercent = 100;
  int32_t lastEdited = 0;  // 0 none, 1 height, 2 width, 3 height percentage, 4 width percentage
  int32_t method = 1;
  // A counter and not a flag, because SetNumber raises it again while WM_INITDIALOG already holds
  // it up around Init.
  int updating = 0;  // fields being set by the dialog itself
};

// Sets a field without its change reaching the dialog again.
void SetNumber(HWND dialog, SizeState* s, int id, int value) {
  // SetDlgItemInt makes the edit control send EN_CHANGE before it returns, so raising the counter
  // for just this call is enough.
  ++s->updating;
  SetDlgItemInt(dialog, id, UINT(value), TRUE);
  --s->updating;
}

void ShowBytes(HWND dialog, int id, int32_t width, int32_t height, int32_t bits) {
  // Each row is padded to a multiple of 32 bits: 101 pixels of 24 bits are 2424 bits, which take
  // 76 words or 304 bytes. The 64-bit product keeps large images from overflowing.
  const int64_t rowBytes = 4 * ((int64_t{width} * bits + 31) / 32);
  char text[96];
  std::snprintf(text, sizeof text, "%lld%s", (long long)(rowBytes * height),
                ResLoadString(STR_BYTES));
  SetDlgItemTextA(dialog, id, text);
}

void ShowNewBytes(HWND dialog, const SizeState* s) {
  ShowBytes(dialog, ID_NEW_BYTES, s->newWidth, s->newHeight, s->bits);
}

// The chosen unit affects this display only; the new size is edited in pixels or percent whatever
// the unit.
void ShowOriginalSize(HWND dialog, const SizeState* s) {
  const double values[2] = {UnitConvert(s->unit, UNIT_PIXEL, s->record->xResolution, s->width),
                            UnitConvert(s->unit, UNIT_PIXEL, s->record->yResolution, s->height)};
  for (int i = 0; i < 2; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", values[i]);
    SetDlgItemTextA(dialog, i ? ID_ORIGINAL_HEIGHT : ID_ORIGINAL_WIDTH, text);
  }
  SetDlgItemTextA(dialog, ID_UNIT_NAME, UnitGetName(s->unit, UNIT_NAME_LONG));
}

// Empty or unreadable text gives the fallback unclamped, while a number out of range is moved to
// the nearest limit. The text in the field is not corrected.
int Field(HWND dialog, int id, int minimum, int maximum, int fallback) {
  int value = fallback;
  BOOL ok = FALSE;
  const int read = int(GetDlgItemInt(dialog, id, &ok, TRUE));
  if (ok) value = std::clamp(read, minimum, maximum);
  return value;
}

// An emptied resolution field counts as the document's own resolution.
int FieldDpi(HWND dialog, const SizeState* s, bool height) {
  return Field(dialog, height ? ID_DPI_Y : ID_DPI_X, 1, MAX_DPI,
               DotsPerInchShown(height ? s->record->yResolution : s->record->xResolution));
}

// The new size of an axis has been set: its length at the axis's resolution is kept.
void KeepLength(HWND dialog, SizeState* s, bool height) {
  (height ? s->inchesHigh : s->inchesWide) =
      double(height ? s->newHeight : s->newWidth) / FieldDpi(dialog, s, height);
}

// A resolution typed without keep pixels: the axis keeps its length and its pixel count follows
// the resolution.
void PixelsFromLength(HWND dialog, SizeState* s, bool height) {
  const int32_t original = height ? s->height : s->width;
  // The stored length is used and not recomputed, so intermediate values do no harm. With 600
  // pixels at 300 dots per inch the length is 2 inches; typing 150 passes through 1, 15 and 150,
  // giving 2, 30 and finally 300 pixels.
  const double inches = height ? s->inchesHigh : s->inchesWide;
  const int32_t size = std::clamp(int32_t(std::lround(inches * FieldDpi(dialog, s, height))), 1,
                                  MAX_PIXELS);
  (height ? s->newHeight : s->newWidth) = size;
  // Stored as the last percentage too, so that PercentChanged compares the next typed value with
  // what the field now shows.
  const int percent = int(int64_t{size} * 100 / original);
  (height ? s->lastHeightPercent : s->lastWidthPercent) = percent;
  SetNumber(dialog, s, height ? ID_HEIGHT : ID_WIDTH, size);
  SetNumber(dialog, s, height ? ID_HEIGHT_PERCENT : ID_WIDTH_PERCENT, percent);
}

// A resolution typed on one axis: with the lock the other axis takes it too. With keep pixels
// the printed length follows the resolution instead.
void ResolutionChanged(HWND dialog, SizeState* s, bool height) {
  const bool lock = IsDlgButtonChecked(dialog, ID_LOCK) == BST_CHECKED;
  // The other field must be set before the calls below, since follow reads each axis's resolution
  // from its own field. It receives the clamped value, so a typed 0 puts 1 there.
  if (lock) SetNumber(dialog, s, height ? ID_DPI_X : ID_DPI_Y, FieldDpi(dialog, s, height));
  const auto follow =
      IsDlgButtonChecked(dialog, ID_KEEP_PIXELS) == BST_CHECKED ? KeepLength : PixelsFromLength;
  // KeepLength leaves the pixels and recalculates the inches; PixelsFromLength does the reverse.
  follow(dialog, s, height);
  if (lock) follow(dialog, s, !height);
}

// One axis from a percentage: the new size and, with `show`, the percentage field.
void AxisFromPercent(HWND dialog, SizeState* s, bool height, int percent, bool show) {
  const int32_t original = height ? s->height : s->width;
  // Truncates, then holds the size to at least 1: 333 pixels at 50 percent give 166, and 10 pixels
  // at 5 percent give 1 rather than 0.
  const int32_t size = std::clamp(int32_t(int64_t{original} * percent / 100), 1, MAX_PIXELS);
  (height ? s->newHeight : s->newWidth) = size;
  // Needs the new size already stored, because the length is worked out from it.
  KeepLength(dialog, s, height);
  SetNumber(dialog, s, height ? ID_HEIGHT : ID_WIDTH, size);
  // A caller passes false for the field being typed in, so that its text is not replaced under the
  // user.
  if (show) SetNumber(dialog, s, height ? ID_HEIGHT_PERCENT : ID_WIDTH_PERCENT, percent);
}

// A pixel size typed on one axis: its percentage, and with the lock the other axis follows.
void SizeChanged(HWND dialog, SizeState* s, bool height) {
  const int32_t original = height ? s->height : s->width;
  // An emptied field counts as the original size, which shows as 100 percent.
  const int32_t size = Field(dialog, height ? ID_HEIGHT : ID_WIDTH, 1, MAX_PIXELS, original);
  (height ? s->newHeight : s->newWidth) = size;
  KeepLength(dialog, s, height);
  const int percent = int(int64_t{size} * 100 / original);
  SetNumber(dialog, s, height ? ID_HEIGHT_PERCENT : ID_WIDTH_PERCENT, percent);
  if (IsDlgButtonChecked(dialog, ID_LOCK) != BST_CHECKED) return;
  const int32_t other = height ? s->width : s->height;
  // Taken from the exact ratio and not from the truncated percentage: for an original of 1000 by
  // 800, a width of 335 gives a height of 268, where its 33 percent would give 264.
  const int32_t follows =
      std::clamp(int32_t(double(other) / original * size), 1, MAX_PIXELS);
  (height ? s->newWidth : s->newHeight) = follows;
  KeepLength(dialog, s, !height);
  SetNumber(dialog, s, height ? ID_WIDTH_PERCENT : ID_HEIGHT_PERCENT, percent);
  SetNumber(dialog, s, height ? ID_WIDTH : ID_HEIGHT, follows);
}

// A percentage typed on one axis: the size, and with the lock both axes.
void PercentChanged(HWND dialog, SizeState* s, bool height) {
  int32_t& last = height ? s->lastHeightPercent : s->lastWidthPercent;
  const int percent =
      Field(dialog, height ? ID_HEIGHT_PERCENT : ID_WIDTH_PERCENT, 1, MAX_PERCENT, last);
  // An emptied field reads as the last percentage and so ends here, leaving the size alone.
  if (percent == last) return;
  AxisFromPercent(dialog, s, height, percent, false);
  if (IsDlgButtonChecked(dialog, ID_LOCK) == BST_CHECKED) {
    AxisFromPercent(dialog, s, !height, percent, true);
    s->lastWidthPercent = s->lastHeightPercent = percent;
  }
  last = percent;
}

// The resolutions go first because AxisFromPercent works out the printed lengths from those
// fields. The lock, the unit and the method stay as chosen.
void Reset(HWND dialog, SizeState* s) {
  SetNumber(dialog, s, ID_DPI_X, DotsPerInchShown(s->record->xResolution));
  SetNumber(dialog, s, ID_DPI_Y, DotsPerInchShown(s->record->yResolution));
  AxisFromPercent(dialog, s, true, 100, true);
  AxisFromPercent(dialog, s, false, 100, true);
  s->lastWidthPercent = s->lastHeightPercent = 100;
  ShowOriginalSize(dialog, s);
}

// With keep pixels the pixel count stays and only the resolutions change.
void KeepPixels(HWND dialog, SizeState* s) {
  const bool keep = IsDlgButtonChecked(dialog, ID_KEEP_PIXELS) == BST_CHECKED;
  // Turning the switch on discards earlier size edits and also puts back the document's
  // resolutions; turning it off only makes the four fields editable again.
  if (keep) Reset(dialog, s);
  for (int id : {ID_WIDTH, ID_HEIGHT, ID_WIDTH_PERCENT, ID_HEIGHT_PERCENT})
    EnableWindow(GetDlgItem(dialog, id), !keep);
}

void Init(HWND dialog, SizeState* s) {
  DocRecord* r = s->record;
  // Percentages are later divided by these two, so both must be above zero.
  s->width = r->width;
  s->height = r->height;
  // Without a bitmap the byte sizes are reckoned at 24 bits per pixel.
  s->bits = r->objects && r->objects->bitmap ? r->objects->bitmap->bitsPerPixel : 24;
  s->newWidth = s->width;
  s->newHeight = s->height;
  UnitFillList(dialog, ID_UNIT, UnitGetList(UNITS_LIST), UNIT_NAMES);
  UnitSelect(dialog, ID_UNIT, UNIT_NAMES, s->unit);
  // The limits hold back typing only; the range itself is enforced when Field reads the number.
  for (int id : {ID_DPI_X, ID_DPI_Y, ID_WIDTH_PERCENT, ID_HEIGHT_PERCENT})
    SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, 4, 0);
  for (int id : {ID_WIDTH, ID_HEIGHT}) SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, 6, 0);
  SetNumber(dialog, s, ID_ORIGINAL_DPI_X, DotsPerInchShown(r->xResolution));
  SetNumber(dialog, s, ID_ORIGINAL_DPI_Y, DotsPerInchShown(r->yResolution));
  CheckDlgButton(dialog, ID_LOCK, BST_CHECKED);
  CheckDlgButton(dialog, ID_KEEP_PIXELS, BST_UNCHECKED);
  CheckRadioButton(dialog, ID_SMOOTHED, ID_NEAREST, ID_SMOOTHED);
  Reset(dialog, s);
  ShowBytes(dialog, ID_ORIGINAL_BYTES, s->width, s->height, s->bits);
  ShowNewBytes(dialog, s);
  // The order matters: list index 0 stands for method 1 and index 1 for method 0, as Command
  // translates them.
  for (UINT id : {STR_METHOD_SMOOTHED, STR_METHOD_NEAREST})
    SendDlgItemMessageA(dialog, ID_METHOD, CB_ADDSTRING, 0, (LPARAM)ResLoadString(id));
  SendDlgItemMessageA(dialog, ID_METHOD, CB_SETCURSEL, 0, 0);
}

// Turning the lock on after an edit applies that edit again, so that the other axis follows.
void LockChanged(HWND dialog, SizeState* s) {
  if (IsDlgButtonChecked(dialog, ID_LOCK) != BST_CHECKED) return;
  switch (s->lastEdited) {
    case 1: SizeChanged(dialog, s, true); break;
    case 2: SizeChanged(dialog, s, false); break;
    // A typed percentage is already applied to its own axis, so just the opposite one is set; the
    // pixel cases above rerun the whole edit from the field.
    case 3: AxisFromPercent(dialog, s, false, s->lastHeightPercent, true); break;
    case 4: AxisFromPercent(dialog, s, true, s->lastWidthPercent, true); break;
    default: break;
  }
  // Cleared so that switching the lock off and on again without a new size edit changes nothing.
  s->lastEdited = 0;
}

// Cases that break can alter the pixel size and go on to refresh the new byte size; those that
// return leave it as it is.
void Command(HWND dialog, SizeState* s, int id, int code) {
  const bool edited = code == EN_CHANGE && !s->updating;
  switch (id) {
    case ID_WIDTH:
    case ID_HEIGHT:
      if (!edited) return;
      s->lastEdited = id == ID_WIDTH ? 2 : 1;
      SizeChanged(dialog, s, id == ID_HEIGHT);
      break;
    case ID_WIDTH_PERCENT:
    case ID_HEIGHT_PERCENT:
      if (!edited) return;
      s->lastEdited = id == ID_WIDTH_PERCENT ? 4 : 3;
      PercentChanged(dialog, s, id == ID_HEIGHT_PERCENT);
      break;
    case ID_DPI_X:
    case ID_DPI_Y:
      if (!edited) return;
      ResolutionChanged(dialog, s, id == ID_DPI_Y);
      break;
    case ID_LOCK: LockChanged(dialog, s); break;
    case ID_KEEP_PIXELS: KeepPixels(dialog, s); break;
    case ID_RESET: Reset(dialog, s); break;
    case ID_UNIT:
      if (code != CBN_SELCHANGE) return;
      s->unit = UnitGetSelected(dialog, ID_UNIT, UnitGetList(UNITS_LIST), UNIT_NAMES);
      ShowOriginalSize(dialog, s);
      return;
    case ID_METHOD:
      if (code != CBN_SELCHANGE) return;
      // No selection comes back as -1 and so counts as the averaged method, like index 0.
      s->method = SendDlgItemMessageA(dialog, ID_METHOD, CB_GETCURSEL, 0, 0) == 1 ? 0 : 1;
      CheckRadioButton(dialog, ID_SMOOTHED, ID_NEAREST, s->method ? ID_SMOOTHED : ID_NEAREST);
      return;
    case ID_SMOOTHED:
    case ID_NEAREST:
      s->method = id == ID_SMOOTHED;
      // CB_SETCURSEL sends no CBN_SELCHANGE, so the list and the radio buttons can update each
      // other without looping.
      SendDlgItemMessageA(dialog, ID_METHOD, CB_SETCURSEL, s->method ? 0 : 1, 0);
      return;
    default: return;
  }
  ShowNewBytes(dialog, s);
}

void Finish(HWND dialog, SizeState* s) {
  // Resolutions are read from their fields, so this has to run while the controls still exist.
  const int dpiX = FieldDpi(dialog, s, false);
  const int dpiY = FieldDpi(dialog, s, true);
  *s->result = {std::max(1, s->newWidth), std::max(1, s->newHeight),
                ResolutionOfDotsPerInch(dpiX), ResolutionOfDotsPerInch(dpiY), s->method};
}

}  // namespace

INT_PTR CALLBACK ImageSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_INITDIALOG has stored the pointer, hence the test
  // under WM_COMMAND.
  auto* s = reinterpret_cast<SizeState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  bool handled = false;
  const INT_PTR common = DialogCommonMessage(dialog, message, wParam, lParam, DLG_IMAGE_SIZE, &handled);
  // A message the common handler has dealt with ends here, except WM_DESTROY, which gets TRUE
  // below in either case.
  if (handled && message != WM_DESTROY) return common;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      s = reinterpret_cast<SizeState*>(lParam);
      // Held up during the whole of Init, so that no change notice sent while the controls are
      // filled is taken for typing.
      ++s->updating;
      Init(dialog, s);
      --s->updating;
      return TRUE;
    case WM_COMMAND:
      if (!s) return FALSE;
      if (LOWORD(wParam) == IDOK) {
        Finish(dialog, s);
        EndDialog(dialog, 1);
      } else if (LOWORD(wParam) == IDCANCEL) {
        // Nothing is written to the result on this path, so the caller's values survive.
        EndDialog(dialog, 0);
      } else {
        Command(dialog, s, LOWORD(wParam), HIWORD(wParam));
      }
      return TRUE;
    case WM_DESTROY:
      return TRUE;
    default: return FALSE;
  }
}

int RunImageSizeDialog(DocRecord* record, int unit, ImageSizeResult* result) {
  // The empty braces still apply the defaults in SizeState, such as percentages of 100 and method
  // 1, and zero the other fields.
  SizeState state = {};
  state.record = record;
  state.unit = unit > 0 ? unit : UNIT_PIXEL;
  state.result = result;
  // The call returns only after the dialog has closed, so the address of a local state stays valid
  // throughout. A dialog that could not be created gives 0 or -1, which the comparison turns into
  // 0, the same answer as a cancel.
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_IMAGE_SIZE),
                         GetActiveWindow(), ImageSizeDlgProc, LPARAM(&state)) == 1;
}
