/*
 * Runs two modal dialogs that collect options for converting an image, one to a palette and one to
 * a bitmap. Each Run function lets its dialog work on a copy of the caller's options and copies it
 * back only when the dialog ends with 1. The procedures keep the address they get at WM_INITDIALOG
 * in DWLP_USER, fill the controls from it, and read them into the copy at the end. The bitmap
 * dialog also starts from the global memory of its last answers. The three BitmapOptions functions
 * tie the visible controls and the result to the chosen method and screen.
 */
#include "document/dialogs/conversion_dialogs.h"

#include <algorithm>

#include "document/dialogs/dialog_help.h"
#include "foundation/app_handles.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/combo_ids.h"

// The last accepted values, kept while the program runs: InitBitmap fills the fields from them and
// ReadBitmap renews them. The method is not among them, so the dialog opens on the screen method
// each time.
BitmapOptionsMemory g_bitmapOptionsMemory = {60, 45, BITMAP_SCREEN_FIRST, 128};

namespace {

constexpr int DLG_PALETTE = 12022, DLG_BITMAP = 12023;

// 12022.
constexpr int ID_PAL_FIRST = 100, ID_PAL_STANDARD = 102, ID_PAL_LAST = 104;
constexpr int ID_DITHER_NONE = 110, ID_DITHER_ORDERED = 112;  // 111: error diffusion
constexpr int ID_COUNT_LABEL = 120, ID_COUNT = 121;
constexpr int MAX_COLOURS = 256;

// 12023.
constexpr int ID_THRESHOLD_METHOD = 100, ID_DIFFUSE_METHOD = 101, ID_SCREEN_METHOD = 102,
              ID_PATTERN_METHOD = 103;
constexpr int ID_SCREEN = 104, ID_FREQUENCY = 105, ID_ANGLE = 106, ID_THRESHOLD = 107;
constexpr int ID_UNIT = 112;
constexpr int THRESHOLD_LABEL = 111;
constexpr int SCREEN_CONTROLS[] = {ID_SCREEN, ID_FREQUENCY, ID_ANGLE, 108, 109, 110, ID_UNIT};
// The controls that mean something for a true screen only; the list itself is left out, so that
// the user can still leave a pattern entry.
constexpr int SCREEN_FIELDS[] = {ID_FREQUENCY, ID_ANGLE, 109, 110, ID_UNIT};
constexpr UINT PATTERN_FIRST = 6614, PATTERN_SECOND = 6615;
constexpr uintptr_t FREQUENCY_UNITS = 2;  // the program's second unit list
constexpr int UNIT_NAMES = UNIT_LIST_COMBO | UNIT_NAME_SHORT;
constexpr double REFERENCE_RESOLUTION = 2834646.0;  // 72 dots per inch, dots per 1000 m

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The colour count shows for the two optimised palettes only.
void ShowCount(HWND dialog, int paletteId) {
  const bool optimised = paletteId == 100 || paletteId == 101;
  DlgItemEnable(dialog, ID_COUNT_LABEL, optimised);
  DlgItemShow(dialog, ID_COUNT, optimised);
}

void InitPalette(HWND dialog, const PaletteConvertOptions* options) {
  VfAttach(dialog, ID_COUNT, 0, 0, 0, 0, nullptr);
  VfSetLimits(dialog, ID_COUNT, 1, MAX_COLOURS, MAX_COLOURS, nullptr, UNIT_PLAIN_WHOLE, 0, 1,
              UNIT_PLAIN_WHOLE);
  CheckRadioButton(dialog, ID_PAL_FIRST, ID_PAL_LAST, ID_PAL_STANDARD);
  CheckRadioButton(dialog, ID_DITHER_NONE, ID_DITHER_ORDERED, ID_DITHER_NONE);
  if (options->paletteLocked) {
    // The standard palette stays checked although the buttons are disabled, so ReadPalette then
    // answers 102.
    for (int id = ID_PAL_FIRST; id <= ID_PAL_LAST; ++id) DlgItemEnable(dialog, id, false);
  } else {
    DlgItemEnable(dialog, ID_DITHER_ORDERED, true);
  }
  ShowCount(dialog, ID_PAL_STANDARD);
}

void ReadPalette(HWND dialog, PaletteConvertOptions* options) {
  // The codes follow the order of the buttons: 110 gives 1, 111 gives 2 and 112 gives 3.
  options->ditherMode = Checked(dialog, ID_DITHER_NONE) ? 1 : Checked(dialog, ID_DITHER_ORDERED) ? 3 : 2;
  // The answer when none of the four buttons tested below is checked, which leaves 103 itself.
  options->paletteChoice = 103;
  for (int id : {102, 104, 101, 100}) {
    if (Checked(dialog, id)) {
      options->paletteChoice = int16_t(id);
      break;
    }
  }
  // Read for every palette, including those for which ShowCount hides the field.
  options->colorCount = int32_t(VfGetValue(dialog, ID_COUNT, UNIT_PLAIN_WHOLE));
}

int FrequencyUnit(HWND dialog) {
  return UnitGetSelected(dialog, ID_UNIT, UnitGetList(FREQUENCY_UNITS), UNIT_NAMES);
}

// What the bitmap procedure needs besides the options. It lives on the stack of
// RunBitmapOptionsDialog, and `options` points to the working copy there.
struct BitmapRun {
  BitmapConvertOptions* options;
  int32_t yResolution;
  int unitY;
};

void InitBitmap(HWND dialog, const BitmapRun* run) {
  const BitmapOptionsMemory& m = g_bitmapOptionsMemory;
  VfAttach(dialog, ID_FREQUENCY, 0, 0, 0, 0, nullptr);
  VfAttach(dialog, ID_ANGLE, 0, 0, 0, 0, nullptr);
  VfAttach(dialog, ID_THRESHOLD, 0, 0, 0, 0, nullptr);
  ComboFillIds(dialog, ID_SCREEN, BITMAP_SCREEN_FIRST, BITMAP_SCREEN_LAST, m.screenEntry);
  VfSetLimits(dialog, ID_FREQUENCY, 1, 999, m.frequency, nullptr, UNIT_PLAIN_WHOLE, 0, 1,
              UNIT_PLAIN_WHOLE);
  VfSetLimits(dialog, ID_ANGLE, 0, 360, m.angle, nullptr, UNIT_PLAIN_WHOLE, REFERENCE_RESOLUTION,
              1, UNIT_PLAIN_WHOLE);
  VfSetLimits(dialog, ID_THRESHOLD, 0, 255, m.threshold, nullptr, UNIT_PLAIN_WHOLE, 0, 1,
              UNIT_PLAIN_WHOLE);
  CheckRadioButton(dialog, ID_THRESHOLD_METHOD, ID_PATTERN_METHOD, ID_SCREEN_METHOD);
  UnitFillList(dialog, ID_UNIT, UnitGetList(FREQUENCY_UNITS), UNIT_NAMES);
  // The first unit is the fallback; the loop replaces it when the caller's unit is in the list,
  // which ends at a negative entry.
  SendDlgItemMessageA(dialog, ID_UNIT, CB_SETCURSEL, 0, 0);
  for (const int* unit = UnitGetList(FREQUENCY_UNITS); *unit >= 0; ++unit)
    if (*unit == run->unitY) UnitSelect(dialog, ID_UNIT, UNIT_NAMES, run->unitY);
  // Checking the radio button does not show or hide anything by itself. This comes after the
  // screen list is filled, because the fields are enabled by the entry selected there.
  BitmapOptionsShowMethod(dialog, ID_SCREEN_METHOD);
}

// The pixels in one unit of the list at the resolution, divided by the frequency.
int32_t CellOf(HWND dialog, int32_t yResolution, double frequency) {
  // Dots per 1000 m, like the constant; an image without a resolution counts as 72 dots per inch.
  const double resolution = yResolution > 0 ? yResolution : REFERENCE_RESOLUTION;
  const double perUnit = UnitConvert(UNIT_PIXEL, FrequencyUnit(dialog), resolution, 1.0);
  // At 300 dots per inch and a frequency of 60 per inch a cell is 5 pixels. At 72 dots it would be
  // 1.2, cut to 1, and a frequency of 999 would give 0, so 1 is the least.
  return std::max(int32_t(perUnit / frequency), int32_t(1));
}

void ReadBitmap(HWND dialog, const BitmapRun* run) {
  BitmapConvertOptions* o = run->options;
  BitmapOptionsMemory& m = g_bitmapOptionsMemory;
  o->threshold = int32_t(VfGetValue(dialog, ID_THRESHOLD, UNIT_PLAIN_WHOLE));
  o->screenAngle = int32_t(VfGetValue(dialog, ID_ANGLE, UNIT_PLAIN_WHOLE));
  const double frequency = VfGetValue(dialog, ID_FREQUENCY, UNIT_PLAIN_WHOLE);
  m.frequency = int32_t(frequency);
  // A frequency of 0 would divide by zero in CellOf, so 1 stands in for it; the memory keeps the
  // number as read.
  o->screenCell = CellOf(dialog, run->yResolution, frequency > 0 ? frequency : 1);
  m.angle = o->screenAngle;
  m.threshold = o->threshold;
  // 0 means that no entry is selected, and the remembered one then stays.
  if (UINT entry = ComboGetSelectedId(dialog, ID_SCREEN, BITMAP_SCREEN_FIRST, BITMAP_SCREEN_LAST))
    m.screenEntry = entry;
  // Cleared before the method is looked at, since only BitmapOptionsReadScreen sets another value.
  o->screenKind = 0;
  // These codes are not those of the palette dialog: error diffusion is 3 here and 2 there.
  if (Checked(dialog, ID_THRESHOLD_METHOD)) o->ditherMode = 1;
  else if (Checked(dialog, ID_DIFFUSE_METHOD)) o->ditherMode = 3;
  else if (Checked(dialog, ID_PATTERN_METHOD)) o->ditherMode = 2;
  else BitmapOptionsReadScreen(dialog, o);
}

}  // namespace

void BitmapOptionsShowMethod(HWND dialog, int methodId) {
  const bool threshold = methodId == ID_THRESHOLD_METHOD, screen = methodId == ID_SCREEN_METHOD;
  DlgItemShow(dialog, ID_THRESHOLD, threshold);
  DlgItemShow(dialog, THRESHOLD_LABEL, threshold);
  for (int id : SCREEN_CONTROLS) DlgItemShow(dialog, id, screen);
  // Showing the fields does not settle whether they are usable; that depends on the list entry.
  if (screen) BitmapOptionsEnableScreen(dialog);
}

void BitmapOptionsEnableScreen(HWND dialog) {
  const UINT entry = ComboGetSelectedId(dialog, ID_SCREEN, BITMAP_SCREEN_FIRST, BITMAP_SCREEN_LAST);
  // The two pattern entries take no frequency, angle or unit, so those fields are greyed but stay
  // visible.
  const bool pattern = entry == PATTERN_FIRST || entry == PATTERN_SECOND;
  for (int id : SCREEN_FIELDS) DlgItemEnable(dialog, id, !pattern);
}

void BitmapOptionsReadScreen(HWND dialog, BitmapConvertOptions* options) {
  const UINT entry = ComboGetSelectedId(dialog, ID_SCREEN, BITMAP_SCREEN_FIRST, BITMAP_SCREEN_LAST);
  if (entry == PATTERN_FIRST) options->ditherMode = 4;
  else if (entry == PATTERN_SECOND) options->ditherMode = 5;
  else if (entry == 0) options->ditherMode = 1;
  else options->screenKind = int32_t(entry - BITMAP_SCREEN_FIRST) + 1;
}

INT_PTR CALLBACK PaletteOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_PALETTE, &handled);
  if (handled) return answer;
  // Null until WM_INITDIALOG has stored the address, which is why that case uses lParam instead.
  auto* options = reinterpret_cast<PaletteConvertOptions*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      InitPalette(dialog, reinterpret_cast<PaletteConvertOptions*>(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // A click on a palette button changes only what is shown; the choice is read from the
      // buttons at the end.
      if (id >= ID_PAL_FIRST && id <= ID_PAL_LAST) {
        ShowCount(dialog, id);
        return TRUE;
      }
      return DialogEndOnOkCancel(dialog, wParam, [&] { ReadPalette(dialog, options); });
    }
    default: return FALSE;
  }
}

INT_PTR CALLBACK BitmapOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_BITMAP, &handled);
  if (handled) return answer;
  auto* run = reinterpret_cast<BitmapRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      InitBitmap(dialog, reinterpret_cast<const BitmapRun*>(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= ID_THRESHOLD_METHOD && id <= ID_PATTERN_METHOD) {
        BitmapOptionsShowMethod(dialog, id);
        return TRUE;
      }
      // Every notification of the list comes here, not just a new selection. Repeating the step
      // does no harm, as it works from the current entry alone.
      if (id == ID_SCREEN) {
        BitmapOptionsEnableScreen(dialog);
        return TRUE;
      }
      return DialogEndOnOkCancel(dialog, wParam, [&] { ReadBitmap(dialog, run); });
    }
    default: return FALSE;
  }
}

int RunPaletteOptionsDialog(PaletteConvertOptions* options) {
  // Cancel, or a dialog that cannot be created, leaves the caller's options as they were.
  PaletteConvertOptions answer = *options;
  if (DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_PALETTE), GetActiveWindow(),
                      PaletteOptionsDlgProc, LPARAM(&answer)) != 1)
    return 0;
  *options = answer;
  return 1;
}

int RunBitmapOptionsDialog(int32_t yResolution, int unitY, BitmapConvertOptions* options) {
  BitmapConvertOptions answer = *options;
  // Points at the copy, not at the caller's options, so ReadBitmap can write freely before the
  // result is known.
  BitmapRun run = {&answer, yResolution, unitY};
  if (DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_BITMAP), GetActiveWindow(),
                      BitmapOptionsDlgProc, LPARAM(&run)) != 1)
    return 0;
  *options = answer;
  return 1;
}
