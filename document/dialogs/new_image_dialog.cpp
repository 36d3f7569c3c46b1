#include "document/dialogs/new_image_dialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/pal_lookup.h"
#include "color/ui/color_combo.h"
#include "document/dialogs/new_image.h"
#include "document/doc_hooks.h"
#include "document/image_like.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/report.h"
#include "foundation/settings.h"
#include "foundation/sys_util.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int DLG_NEW_IMAGE = 12000;
constexpr int ID_WIDTH = 100, ID_UNIT = 101, ID_UNIT_NAME = 102, ID_HEIGHT = 104, ID_RES_X = 108,
              ID_RES_Y = 111, ID_MODE = 112, ID_PAPER = 118;
constexpr UINT STR_SECTION = 2604, STR_KEY_WIDTH = 2605, STR_KEY_HEIGHT = 2606,
               STR_KEY_RES_X = 2607, STR_KEY_RES_Y = 2608, STR_KEY_MODE = 2610;
constexpr UINT STR_CAPTION_WARNING = 1302;
constexpr UINT STR_TOO_LARGE = 34411;  // ID_STR_NEW_TOO_LARGE
// While the dialog runs, the document palette's kind gives way to the greys.
constexpr int KIND_DOCUMENT = 4, KIND_GREYS = 7;
bool g_kindReplaced = false;
constexpr int32_t DEFAULT_WIDTH = 360, DEFAULT_HEIGHT = 504;
constexpr int32_t DEFAULT_RESOLUTION = 2834646;  // 72 dots per inch
// The size fields: whole pixels from 1 to 30000, shown in the chosen unit, without a units
// menu of their own; the resolution fields whole dots per inch.
constexpr uint32_t SIZE_FIELD_STYLE = VF_NO_UNIT_MENU | VF_RES_PARAM;
constexpr double MIN_PIXELS = 1, MAX_PIXELS = 30000, MIN_DPI = 10, MAX_DPI = 10000;
constexpr int SIZE_TEXT = 9, RESOLUTION_TEXT = 5;
constexpr int UNIT_LIST_FLAGS = UNIT_LIST_COMBO | UNIT_NAME_LONG;

// The colour-mode list: its entries' texts and the modes they stand for (paletted waits for
// the palette dialog). The paper colour is converted to the mode's colour model.
struct ModeEntry {
  UINT text;
  uint32_t mode;
  int model;
};
constexpr ModeEntry MODES[] = {
    {700, DOC_MODE_BITS, CLR_BW},   {701, DOC_MODE_GRAY, CLR_GRAY},
    {703, DOC_MODE_RGB, CLR_RGB},   {704, DOC_MODE_LAB, CLR_LAB_OFFSET},
    {705, DOC_MODE_CMYK, CLR_CMYK},
};
constexpr UINT DEFAULT_MODE_ENTRY = 703;

std::string Key(UINT id) { return ResLoadString(id); }

int32_t Setting(UINT key, int32_t def) {
  const std::string section = Key(STR_SECTION);
  return IniGetNumber(section.c_str(), Key(key).c_str(), def);
}

void Store(UINT key, int32_t value) {
  const std::string section = Key(STR_SECTION);
  IniSetNumber(section.c_str(), Key(key).c_str(), value);
}

int Selected(HWND dialog, int id) {
  return int(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

// The measuring units of the unit list: the lengths with pixels.
const int* SizeUnits() { return UnitGetList(1); }

int ChosenUnit(HWND dialog) {
  return UnitGetSelected(dialog, ID_UNIT, SizeUnits(), UNIT_LIST_COMBO);
}

// A resolution field's value (whole dots per inch) in dots per 1000 metres.
double Resolution(HWND dialog, int id) {
  return UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, VfGetValue(dialog, id, UNIT_PLAIN_WHOLE));
}

// A size field showing `pixels` in `unit` at `resolution`, held to 1..30000 pixels there and
// stepping by one pixel.
void SetSizeField(HWND dialog, int id, double pixels, int unit, double resolution) {
  VfSetLimits(dialog, id, MIN_PIXELS, MAX_PIXELS, pixels, SizeUnits(), unit, resolution, 1,
              UNIT_PIXEL);
  VfSetUnitRes(dialog, id, unit, resolution);
}

// The size fields take the chosen unit, their pixel sizes kept.
void OnUnitChosen(HWND dialog) {
  const int unit = ChosenUnit(dialog);
  SetDlgItemTextA(dialog, ID_UNIT_NAME, UnitGetName(unit, UNIT_NAME_LONG));
  for (const auto& [size, resolution] : {std::pair{ID_WIDTH, ID_RES_X}, {ID_HEIGHT, ID_RES_Y}})
    SetSizeField(dialog, size, VfGetValue(dialog, size, UNIT_PIXEL), unit,
                 Resolution(dialog, resolution));
}

// A size field takes its new resolution: shown in pixels its pixel size stays, in a length unit
// its length stays and the pixel size follows.
void OnResolutionCommitted(HWND dialog, int size, int resolutionId) {
  const int unit = ChosenUnit(dialog);
  const double resolution = Resolution(dialog, resolutionId);
  const double pixels = unit == UNIT_PIXEL
                            ? VfGetValue(dialog, size, UNIT_PIXEL)
                            : UnitFromInternal(UNIT_PIXEL, resolution,
                                               VfGetValue(dialog, size, VF_INTERNAL));
  SetSizeField(dialog, size, pixels, unit, resolution);
}

const ModeEntry& ChosenMode(HWND dialog) { return MODES[std::max(0, Selected(dialog, ID_MODE))]; }

// The paper colour in the chosen mode's colour model.
void ConvertPaperColor(HWND dialog, NewImageSpec* spec) {
  ColorRec rgb = {};
  ClrConvert(&rgb, CLR_RGB, &spec->paperColor);
  ClrConvert(&spec->paperColor, ChosenMode(dialog).model, &rgb);
}

// The converted paper colour, shown as the paper drop-down's own.
void ShowPaperColor(HWND dialog, NewImageSpec* spec) {
  ConvertPaperColor(dialog, spec);
  ColorComboSetColor(dialog, ID_PAPER, &spec->paperColor);
}

NewImageSpec* SpecOf(HWND dialog) {
  return reinterpret_cast<NewImageSpec*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void InitDialog(HWND dialog) {
  // The size in pixels, shown in the chosen unit at the resolutions, which show whole dots per
  // inch.
  const int unit = UNIT_PIXEL;
  UnitFillList(dialog, ID_UNIT, SizeUnits(), UNIT_LIST_FLAGS);
  UnitSelect(dialog, ID_UNIT, UNIT_LIST_FLAGS, unit);
  SetDlgItemTextA(dialog, ID_UNIT_NAME, UnitGetName(unit, UNIT_NAME_LONG));
  const struct {
    int size, resolution;
    UINT sizeKey, resolutionKey;
    int32_t defaultSize;
  } axes[] = {{ID_WIDTH, ID_RES_X, STR_KEY_WIDTH, STR_KEY_RES_X, DEFAULT_WIDTH},
              {ID_HEIGHT, ID_RES_Y, STR_KEY_HEIGHT, STR_KEY_RES_Y, DEFAULT_HEIGHT}};
  for (const auto& a : axes) {
    const double resolution = Setting(a.resolutionKey, DEFAULT_RESOLUTION);
    const double dpi = std::round(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, resolution));
    VfAttach(dialog, a.resolution, 0, 0, 0, 0, nullptr);
    VfSetLimits(dialog, a.resolution, MIN_DPI, MAX_DPI, dpi, nullptr, UNIT_PLAIN_WHOLE, 0, 1,
                UNIT_PLAIN_WHOLE);
    VfLimitText(dialog, a.resolution, RESOLUTION_TEXT);
    VfAttach(dialog, a.size, SIZE_FIELD_STYLE, 0, 0, 0, nullptr);
    SetSizeField(dialog, a.size, Setting(a.sizeKey, a.defaultSize), unit,
                 Resolution(dialog, a.resolution));
    VfLimitText(dialog, a.size, SIZE_TEXT);
  }
  // The saved entry, else RGB colour.
  const UINT saved = UINT(Setting(STR_KEY_MODE, DEFAULT_MODE_ENTRY));
  int selected = -1, rgb = 0;
  for (int i = 0; i < int(std::size(MODES)); ++i) {
    SendDlgItemMessageA(dialog, ID_MODE, CB_ADDSTRING, 0, (LPARAM)ResLoadString(MODES[i].text));
    if (MODES[i].text == saved) selected = i;
    if (MODES[i].text == DEFAULT_MODE_ENTRY) rgb = i;
  }
  SendDlgItemMessageA(dialog, ID_MODE, CB_SETCURSEL, WPARAM(selected < 0 ? rgb : selected), 0);
  // The paper drop-down starts on the current paper colour.
  NewImageSpec* spec = SpecOf(dialog);
  DocHooksOf().getCurrentColor(0, &spec->paperColor);
  ColorContext* context = CmsCurrentContext();
  g_kindReplaced = context && PalGetCurrentKind(context) == KIND_DOCUMENT;
  if (g_kindReplaced) PalSetCurrentKind(context, KIND_GREYS);
  ColorComboAttach(context, dialog, ID_PAPER, &spec->paperColor, 1, 1);
  ShowPaperColor(dialog, spec);
}

void DestroyDialog(HWND dialog) {
  ColorComboDetach(dialog, ID_PAPER);
  if (g_kindReplaced) PalSetCurrentKind(CmsCurrentContext(), KIND_DOCUMENT);
  g_kindReplaced = false;
}

// Tells the user why the image cannot be made, then gives the field the focus with its text
// selected; false.
bool Refuse(HWND dialog, int id, const char* text) {
  ReportMessageBox(dialog, text, ResLoadString(STR_CAPTION_WARNING), MB_OK | MB_ICONEXCLAMATION);
  HWND field = GetDlgItem(dialog, id);
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
  return false;
}

// Reads the fields into the spec, which hold their values to their limits; false (told, the
// width selected) for an image too large for memory.
bool ReadFields(HWND dialog, NewImageSpec* spec) {
  const int32_t size[2] = {int32_t(std::lround(VfGetValue(dialog, ID_WIDTH, UNIT_PIXEL))),
                           int32_t(std::lround(VfGetValue(dialog, ID_HEIGHT, UNIT_PIXEL)))};
  const ModeEntry& mode = ChosenMode(dialog);
  if (MemImageTooLarge(size[0], size[1], int(mode.mode), nullptr)) {
    char text[RES_STRING_MAX + 32];
    std::snprintf(text, sizeof text, ResLoadString(STR_TOO_LARGE), size[0], size[1]);
    return Refuse(dialog, ID_WIDTH, text);
  }
  spec->width = uint32_t(size[0]);
  spec->height = uint32_t(size[1]);
  spec->resolutionX = uint32_t(std::lround(Resolution(dialog, ID_RES_X)));
  spec->resolutionY = uint32_t(std::lround(Resolution(dialog, ID_RES_Y)));
  spec->unitX = spec->unitY = ChosenUnit(dialog);
  spec->colorMode = mode.mode;
  ConvertPaperColor(dialog, spec);
  Store(STR_KEY_WIDTH, size[0]);
  Store(STR_KEY_HEIGHT, size[1]);
  Store(STR_KEY_RES_X, int32_t(spec->resolutionX));
  Store(STR_KEY_RES_Y, int32_t(spec->resolutionY));
  Store(STR_KEY_MODE, int32_t(mode.text));
  return true;
}

INT_PTR CALLBACK NewImageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      InitDialog(dialog);
      return TRUE;
    case WM_DESTROY:
      DestroyDialog(dialog);
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          if (ReadFields(dialog, SpecOf(dialog))) EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case ID_UNIT:
          if (HIWORD(wParam) == CBN_SELCHANGE) OnUnitChosen(dialog);
          return TRUE;
        case ID_MODE:
          if (HIWORD(wParam) == CBN_SELCHANGE) ShowPaperColor(dialog, SpecOf(dialog));
          return TRUE;
        case ID_PAPER: {
          NewImageSpec* spec = SpecOf(dialog);
          // The drop-down keeps showing the entry chosen.
          if (ColorComboOnCommand(CmsCurrentContext(), dialog, wParam, lParam, nullptr,
                                  &spec->paperColor, nullptr, 0))
            ConvertPaperColor(dialog, spec);
          return TRUE;
        }
        case ID_RES_X:
        case ID_RES_Y:
          if (HIWORD(wParam) == VFN_COMMITTED)
            OnResolutionCommitted(dialog, LOWORD(wParam) == ID_RES_X ? ID_WIDTH : ID_HEIGHT,
                                  LOWORD(wParam));
          return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

int NewImageDialog(NewImageSpec* spec) {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_NEW_IMAGE),
                         GetActiveWindow(), NewImageDlgProc, LPARAM(spec)) == 1;
}

DocRecord* NewDocumentInteractive(int32_t restricted) {
  NewImageSpec spec = {};
  spec.restricted = restricted;
  return NewImageDialog(&spec) ? DocFromNewImageSpec(&spec) : nullptr;
}
