#include "document/dialogs/new_image_dialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "color/convert.h"
#include "document/dialogs/new_image.h"
#include "document/doc_hooks.h"
#include "document/image_like.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/report.h"
#include "foundation/settings.h"
#include "foundation/sys_util.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr int DLG_NEW_IMAGE = 12000;
constexpr int ID_WIDTH = 100, ID_UNIT = 101, ID_HEIGHT = 104, ID_RES_X = 108, ID_RES_Y = 111,
              ID_MODE = 112, ID_PAPER = 118;
constexpr UINT STR_SECTION = 2604, STR_KEY_WIDTH = 2605, STR_KEY_HEIGHT = 2606,
               STR_KEY_RES_X = 2607, STR_KEY_RES_Y = 2608, STR_KEY_MODE = 2610;
constexpr UINT STR_CAPTION_WARNING = 1302;
constexpr UINT STR_SIZE_RANGE = 34409;        // ID_STR_NEW_SIZE_RANGE
constexpr UINT STR_RESOLUTION_RANGE = 34410;  // ID_STR_NEW_RESOLUTION_RANGE
constexpr UINT STR_TOO_LARGE = 34411;         // ID_STR_NEW_TOO_LARGE
constexpr UINT STR_UNIT_FIRST = 12001;   // pixels, inches, millimetres
constexpr UINT STR_PAPER_FIRST = 12004;  // the current paper colour, white, black
constexpr int32_t DEFAULT_WIDTH = 360, DEFAULT_HEIGHT = 504;
constexpr int32_t DEFAULT_RESOLUTION = 2834646;  // 72 dots per inch
constexpr int32_t MAX_PIXELS = 30000;
constexpr double DOTS_PER_INCH_UNIT = 1000.0 / 0.0254;  // dots per 1000 m for one per inch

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

// Units of the size fields: how many pixels one unit is at a resolution of one dot per inch.
constexpr double UNIT_INCHES[] = {0, 1, 1 / 25.4};

std::string Key(UINT id) { return ResLoadString(id); }

int32_t Setting(UINT key, int32_t def) {
  const std::string section = Key(STR_SECTION);
  return IniGetNumber(section.c_str(), Key(key).c_str(), def);
}

void Store(UINT key, int32_t value) {
  const std::string section = Key(STR_SECTION);
  IniSetNumber(section.c_str(), Key(key).c_str(), value);
}

void FillList(HWND dialog, int id, UINT firstText, int count, int selected) {
  for (int i = 0; i < count; ++i)
    SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, (LPARAM)ResLoadString(firstText + UINT(i)));
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(selected), 0);
}

double FieldNumber(HWND dialog, int id) {
  char text[32] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return std::strtod(text, nullptr);
}

int Selected(HWND dialog, int id) {
  return int(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

void InitDialog(HWND dialog) {
  SetDlgItemInt(dialog, ID_WIDTH, UINT(Setting(STR_KEY_WIDTH, DEFAULT_WIDTH)), FALSE);
  SetDlgItemInt(dialog, ID_HEIGHT, UINT(Setting(STR_KEY_HEIGHT, DEFAULT_HEIGHT)), FALSE);
  FillList(dialog, ID_UNIT, STR_UNIT_FIRST, 3, 0);
  for (int id : {ID_RES_X, ID_RES_Y}) {
    const int32_t res = Setting(id == ID_RES_X ? STR_KEY_RES_X : STR_KEY_RES_Y, DEFAULT_RESOLUTION);
    SetDlgItemInt(dialog, id, UINT(std::lround(res / DOTS_PER_INCH_UNIT)), FALSE);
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
  FillList(dialog, ID_PAPER, STR_PAPER_FIRST, 3, 0);
}

// Tells the user why the field's value cannot be taken, then gives the field the focus with its
// text selected; false.
bool Refuse(HWND dialog, int id, const char* text) {
  ReportMessageBox(dialog, text, ResLoadString(STR_CAPTION_WARNING), MB_OK | MB_ICONEXCLAMATION);
  HWND field = GetDlgItem(dialog, id);
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
  return false;
}

// Reads the fields into the spec; false (told, the field selected) for a value out of range or
// an image the program cannot make.
bool ReadFields(HWND dialog, NewImageSpec* spec) {
  const double dpiX = FieldNumber(dialog, ID_RES_X), dpiY = FieldNumber(dialog, ID_RES_Y);
  for (int id : {ID_RES_X, ID_RES_Y}) {
    const double dpi = id == ID_RES_X ? dpiX : dpiY;
    if (!(dpi >= 10 && dpi <= 10000))
      return Refuse(dialog, id, ResLoadString(STR_RESOLUTION_RANGE));
  }
  const int unit = Selected(dialog, ID_UNIT);
  int32_t size[2] = {};
  for (int i = 0; i < 2; ++i) {
    const int id = i ? ID_HEIGHT : ID_WIDTH;
    double value = FieldNumber(dialog, id);
    if (unit > 0) value *= UNIT_INCHES[unit] * (i ? dpiY : dpiX);
    const long pixels = std::lround(value);
    if (!(pixels >= 1 && pixels <= MAX_PIXELS))
      return Refuse(dialog, id, ResLoadString(STR_SIZE_RANGE));
    size[i] = int32_t(pixels);
  }
  const ModeEntry& mode = MODES[std::max(0, Selected(dialog, ID_MODE))];
  if (MemImageTooLarge(size[0], size[1], int(mode.mode), nullptr)) {
    char text[RES_STRING_MAX + 32];
    std::snprintf(text, sizeof text, ResLoadString(STR_TOO_LARGE), size[0], size[1]);
    return Refuse(dialog, ID_WIDTH, text);
  }
  spec->width = uint32_t(size[0]);
  spec->height = uint32_t(size[1]);
  spec->colorMode = mode.mode;
  spec->resolutionX = uint32_t(std::lround(dpiX * DOTS_PER_INCH_UNIT));
  spec->resolutionY = uint32_t(std::lround(dpiY * DOTS_PER_INCH_UNIT));
  ColorRec paper = {};
  switch (Selected(dialog, ID_PAPER)) {
    case 1: paper = ClrPlain(CLR_RGB, 255, 255, 255, 0); break;
    case 2: paper = ClrPlain(CLR_RGB, 0, 0, 0, 0); break;
    default: DocHooksOf().getCurrentColor(0, &paper); break;
  }
  ColorRec rgb = {};
  ClrConvert(&rgb, CLR_RGB, &paper);
  ClrConvert(&spec->paperColor, mode.model, &rgb);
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
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* spec = reinterpret_cast<NewImageSpec*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (ReadFields(dialog, spec)) EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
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
