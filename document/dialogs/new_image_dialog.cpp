#include "document/dialogs/new_image_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/pal_lookup.h"
#include "color/ui/color_combo.h"
#include "document/dialogs/dialog_help.h"
#include "document/dialogs/new_image.h"
#include "document/dialogs/palette_dialog.h"
#include "document/dialogs/paper_sizes.h"
#include "document/doc_hooks.h"
#include "document/image_like.h"
#include "document/linked_image.h"
#include "foundation/res_string.h"
#include "foundation/report.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "foundation/sys_util.h"
#include "foundation/temp_storage.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/palettes/palette.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/app_globals.h"
#include "ui/options/combo_ids.h"
#include "ui/options/dialog_helpers.h"

namespace {

constexpr int DLG_NEW_IMAGE = 12000;
constexpr int ID_WIDTH = 100, ID_UNIT = 101, ID_UNIT_NAME = 102, ID_HEIGHT = 104, ID_RES_X = 108,
              ID_RES_Y = 111, ID_MODE = 112, ID_FREE = 114, ID_LOCK = 116, ID_LARGE = 117,
              ID_PAPER = 118, ID_PAPER_TEXT = 119, ID_SIZE = 122, ID_FRAMES = 123,
              ID_FRAME_COUNT = 124, ID_PAPER_SIZE = 126, ID_PORTRAIT = 129, ID_LANDSCAPE = 130;
// Too large for memory: kept in a linked file; refused for an embedding. No room in the
// temporary folders for a large image; the name its area is chosen under.
constexpr UINT STR_KEPT_LINKED = 1306, STR_TOO_LARGE_EMBEDDED = 1335, STR_NO_ROOM = 2012,
               STR_LARGE_NAME = 274;
// While the dialog runs, the document palette's kind gives way to the greys.
constexpr int KIND_DOCUMENT = 4, KIND_GREYS = 7;
constexpr int32_t DEFAULT_WIDTH = 360, DEFAULT_HEIGHT = 504;
// The size fields: whole pixels from 1 to 30000, shown in the chosen unit, without a units
// menu of their own; the resolution fields whole dots per inch.
constexpr uint32_t SIZE_FIELD_STYLE = VF_NO_UNIT_MENU | VF_RES_PARAM;
constexpr double MIN_PIXELS = 1, MAX_PIXELS = 30000, MIN_DPI = 10, MAX_DPI = 10000;
constexpr int SIZE_TEXT = 9, RESOLUTION_TEXT = 5, FRAME_COUNT_TEXT = 4;
constexpr int UNIT_LIST_FLAGS = UNIT_LIST_COMBO | UNIT_NAME_LONG;
constexpr int PALETTE_COLOURS = 256;

// The one open dialog's state.
struct NewImageState {
  NewImageSpec* spec;
  int table;            // PAPER_TABLE_*
  UINT modeEntry;       // the chosen colour-mode entry
  bool largeChosen;     // the large-image box as the user set it
  bool tooLarge;        // the image does not fit in memory
  bool kindReplaced;    // the document palette's kind gave way while the dialog runs
  int updating;         // fields being set by the dialog itself
};
NewImageState g_state;

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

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
  ++g_state.updating;
  VfSetLimits(dialog, id, MIN_PIXELS, MAX_PIXELS, pixels, SizeUnits(), unit, resolution, 1,
              UNIT_PIXEL);
  VfSetUnitRes(dialog, id, unit, resolution);
  --g_state.updating;
}

// The size readout (frames counted), and whether the image fits in memory.
void UpdateSize(HWND dialog, NewImageState* s) {
  const uint32_t width = uint32_t(VfGetValue(dialog, ID_WIDTH, UNIT_PIXEL));
  const uint32_t height = uint32_t(VfGetValue(dialog, ID_HEIGHT, UNIT_PIXEL));
  const NewImageModeEntry& mode = NewImageModeOf(s->modeEntry);
  const bool frames = Checked(dialog, ID_FRAMES);
  const uint32_t count = frames ? uint32_t(VfGetValue(dialog, ID_FRAME_COUNT, UNIT_PLAIN_WHOLE)) : 1;
  DlgSetItemNumber(dialog, ID_SIZE, int64_t(NewImageKilobytes(width, height, mode.bits, count)), 0);
  if (frames) return;
  // A paletted image takes the room of a grey one.
  const int tested = int(mode.mode == DOC_MODE_PALETTED ? uint32_t(DOC_MODE_GRAY) : mode.mode);
  const bool tooLarge = MemImageTooLarge(int(width), int(height), tested, nullptr) != 0;
  // An embedding is told each time; otherwise the user hears once that the image goes to a file.
  if (tooLarge && s->spec->restricted)
    FrameWarning(ResLoadString(STR_TOO_LARGE_EMBEDDED));
  else if (tooLarge && !s->tooLarge)
    FrameWarning(ResLoadString(STR_KEPT_LINKED));
  s->tooLarge = tooLarge;
}

// A large image is made when the user chose one or the image does not fit in memory; it has
// no frames. An embedding offers neither.
void ShowLinked(HWND dialog, NewImageState* s) {
  if (Checked(dialog, ID_FRAMES)) return;
  const bool linked = s->largeChosen || s->tooLarge;
  s->spec->linked = linked ? 1 : 0;
  CheckDlgButton(dialog, ID_LARGE, linked ? BST_CHECKED : BST_UNCHECKED);
  if (s->spec->restricted) return;
  if (linked) CheckDlgButton(dialog, ID_FRAMES, BST_UNCHECKED);
  Enable(dialog, ID_FRAMES, !linked);
}

void ShowFreeMemory(HWND dialog) {
  uint64_t available = 0;
  MemImageTooLarge(0, 0, DOC_MODE_RGB, &available);
  DlgSetItemNumber(dialog, ID_FREE, int64_t(available / 1024), 0);
}

// The paper colour in the chosen mode's colour model, shown in the drop-down and as the values
// of its components.
void ShowPaperColor(HWND dialog, NewImageState* s) {
  ColorRec rgb = {};
  ClrConvert(&rgb, CLR_RGB, &s->spec->paperColor);
  ColorRec& c = s->spec->paperColor;
  ClrConvert(&c, NewImageModeOf(s->modeEntry).model, &rgb);
  char text[64];
  switch (c.model) {
    case CLR_BW:
    case CLR_GRAY: std::snprintf(text, sizeof text, "%d", c.comp[0]); break;
    case CLR_RGB: std::snprintf(text, sizeof text, "%d, %d, %d", c.comp[2], c.comp[1], c.comp[0]); break;
    case CLR_CMYK:
      std::snprintf(text, sizeof text, "%d, %d, %d, %d", c.comp[0], c.comp[1], c.comp[2], c.comp[3]);
      break;
    default: std::snprintf(text, sizeof text, "%d, %d, %d", c.comp[0], c.comp[1], c.comp[2]); break;
  }
  SetDlgItemTextA(dialog, ID_PAPER_TEXT, text);
  ColorComboSetColor(dialog, ID_PAPER, &c);
}

// The colour-mode list, all modes or those of a frame sequence, on the chosen entry (CMYK and
// Lab become RGB colour for frames).
void FillModes(HWND dialog, NewImageState* s) {
  const bool frames = Checked(dialog, ID_FRAMES);
  const UINT last = frames ? NEW_IMAGE_LAST_MODE_OF_FRAMES : NEW_IMAGE_LAST_MODE;
  if (s->modeEntry < NEW_IMAGE_FIRST_MODE || s->modeEntry > last)
    s->modeEntry = NEW_IMAGE_DEFAULT_MODE;
  SendDlgItemMessageA(dialog, ID_MODE, CB_RESETCONTENT, 0, 0);
  ComboFillIds(dialog, ID_MODE, NEW_IMAGE_FIRST_MODE, last, s->modeEntry);
}

// The orientation buttons work for sized entries of the inch and millimetre tables.
void EnableOrientation(HWND dialog, const NewImageState* s) {
  const bool sized = SendDlgItemMessageA(dialog, ID_PAPER_SIZE, CB_GETCURSEL, 0, 0) > 0;
  const bool turns = s->table != PAPER_TABLE_PIXELS;
  Enable(dialog, ID_PORTRAIT, sized && turns);
  Enable(dialog, ID_LANDSCAPE, sized && turns);
}

// The paper-size list with the table's entries, on the custom one.
void FillPaperList(HWND dialog, NewImageState* s, int table) {
  s->table = table;
  const PaperTable& t = PaperTableOf(table);
  SendDlgItemMessageA(dialog, ID_PAPER_SIZE, CB_RESETCONTENT, 0, 0);
  ComboFillIds(dialog, ID_PAPER_SIZE, t.entries[0].name, t.entries[t.count - 1].name,
               t.entries[0].name);
  EnableOrientation(dialog, s);
}

void SelectCustomPaper(HWND dialog, NewImageState* s) {
  SendDlgItemMessageA(dialog, ID_PAPER_SIZE, CB_SETCURSEL, 0, 0);
  EnableOrientation(dialog, s);
}

// The chosen paper size into the size fields, turned for landscape; the custom entry leaves them.
void ApplyPaperSize(HWND dialog, NewImageState* s) {
  EnableOrientation(dialog, s);
  const int entry = int(SendDlgItemMessageA(dialog, ID_PAPER_SIZE, CB_GETCURSEL, 0, 0));
  double width = 0, height = 0;
  if (!PaperEntrySize(s->table, entry, Checked(dialog, ID_LANDSCAPE), &width, &height)) return;
  const int unit = PaperTableOf(s->table).unit;
  ++s->updating;
  VfSetValue(dialog, ID_WIDTH, width, unit);
  VfSetValue(dialog, ID_HEIGHT, height, unit);
  --s->updating;
}

// A paper size or orientation chosen: the size fields take it, and what follows from the size.
void OnPaperSizeChosen(HWND dialog, NewImageState* s) {
  ApplyPaperSize(dialog, s);
  UpdateSize(dialog, s);
  ShowLinked(dialog, s);
}

void CheckOrientation(HWND dialog, bool landscape) {
  CheckRadioButton(dialog, ID_PORTRAIT, ID_LANDSCAPE, landscape ? ID_LANDSCAPE : ID_PORTRAIT);
}

// The size fields take the chosen unit, their pixel sizes kept; the paper list the unit's table.
void OnUnitChosen(HWND dialog, NewImageState* s) {
  const int unit = ChosenUnit(dialog);
  SetDlgItemTextA(dialog, ID_UNIT_NAME, UnitGetName(unit, UNIT_NAME_LONG));
  for (const auto& [size, resolution] : {std::pair{ID_WIDTH, ID_RES_X}, {ID_HEIGHT, ID_RES_Y}})
    SetSizeField(dialog, size, VfGetValue(dialog, size, UNIT_PIXEL), unit,
                 Resolution(dialog, resolution));
  FillPaperList(dialog, s, PaperTableForUnit(unit));
}

// A size field takes its new resolution: shown in pixels its pixel size stays, in a length unit
// its length stays and the pixel size follows.
void GiveResolution(HWND dialog, int size, int resolutionId) {
  const int unit = ChosenUnit(dialog);
  const double resolution = Resolution(dialog, resolutionId);
  const double pixels = unit == UNIT_PIXEL
                            ? VfGetValue(dialog, size, UNIT_PIXEL)
                            : UnitFromInternal(UNIT_PIXEL, resolution,
                                               VfGetValue(dialog, size, VF_INTERNAL));
  SetSizeField(dialog, size, pixels, unit, resolution);
}

// With the lock on, the other resolution field shows the same value.
void CopyResolution(HWND dialog, int from, int to) {
  ++g_state.updating;
  VfSetValue(dialog, to, VfGetValue(dialog, from, UNIT_PLAIN_WHOLE), UNIT_PLAIN_WHOLE);
  --g_state.updating;
}

// A resolution committed: with the lock both fields take it, and the size fields follow.
void OnResolutionCommitted(HWND dialog, NewImageState* s, bool vertical) {
  const int own = vertical ? ID_RES_Y : ID_RES_X, other = vertical ? ID_RES_X : ID_RES_Y;
  const bool lock = Checked(dialog, ID_LOCK);
  if (lock) CopyResolution(dialog, own, other);
  GiveResolution(dialog, vertical ? ID_HEIGHT : ID_WIDTH, own);
  if (lock) GiveResolution(dialog, vertical ? ID_WIDTH : ID_HEIGHT, other);
  UpdateSize(dialog, s);
  ShowLinked(dialog, s);
}

// Frames and a large image exclude each other.
void OnFramesClicked(HWND dialog, NewImageState* s) {
  const bool frames = Checked(dialog, ID_FRAMES);
  s->spec->frames = frames ? 1 : 0;
  if (frames) {
    s->largeChosen = false;
    CheckDlgButton(dialog, ID_LARGE, BST_UNCHECKED);
  }
  Enable(dialog, ID_LARGE, !frames);
  VfEnable(dialog, ID_FRAME_COUNT, frames);
  FillModes(dialog, s);
  ShowPaperColor(dialog, s);
  UpdateSize(dialog, s);
  ShowLinked(dialog, s);
}

void OnLargeClicked(HWND dialog, NewImageState* s) {
  s->largeChosen = Checked(dialog, ID_LARGE);
  ShowLinked(dialog, s);
}

void InitDialog(HWND dialog, NewImageState* s) {
  NewImageSpec* spec = s->spec;
  // The size in pixels, shown in the chosen unit at the resolutions, which show whole dots per
  // inch.
  UnitFillList(dialog, ID_UNIT, SizeUnits(), UNIT_LIST_FLAGS);
  UnitSelect(dialog, ID_UNIT, UNIT_LIST_FLAGS, spec->unitX >= 1 && spec->unitX <= 16 ? spec->unitX : UNIT_PIXEL);
  const int unit = ChosenUnit(dialog);
  SetDlgItemTextA(dialog, ID_UNIT_NAME, UnitGetName(unit, UNIT_NAME_LONG));
  CheckOrientation(dialog, false);
  const struct {
    int size, resolution;
    UINT sizeKey, resolutionKey;
    int32_t defaultSize;
  } axes[] = {
      {ID_WIDTH, ID_RES_X, NEW_IMAGE_KEY_WIDTH, NEW_IMAGE_KEY_RES_X, DEFAULT_WIDTH},
      {ID_HEIGHT, ID_RES_Y, NEW_IMAGE_KEY_HEIGHT, NEW_IMAGE_KEY_RES_Y, DEFAULT_HEIGHT}};
  double pixels[2], resolutions[2];
  for (int i = 0; i < 2; ++i) {
    const auto& a = axes[i];
    const double resolution = NewImageSetting(a.resolutionKey, NEW_IMAGE_DEFAULT_RESOLUTION);
    const double dpi = std::round(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, resolution));
    VfAttach(dialog, a.resolution, 0, 0, 0, 0, nullptr);
    VfSetLimits(dialog, a.resolution, MIN_DPI, MAX_DPI, dpi, nullptr, UNIT_PLAIN_WHOLE, 0, 1,
                UNIT_PLAIN_WHOLE);
    VfLimitText(dialog, a.resolution, RESOLUTION_TEXT);
    VfAttach(dialog, a.size, SIZE_FIELD_STYLE, 0, 0, 0, nullptr);
    resolutions[i] = Resolution(dialog, a.resolution);
    pixels[i] =
        std::clamp<double>(NewImageSetting(a.sizeKey, a.defaultSize), MIN_PIXELS, MAX_PIXELS);
    SetSizeField(dialog, a.size, pixels[i], unit, resolutions[i]);
    VfLimitText(dialog, a.size, SIZE_TEXT);
  }
  // The paper size the saved size is, in the unit's table.
  FillPaperList(dialog, s, PaperTableForUnit(unit));
  bool landscape = false;
  const int entry = NewImageMatchPaperSize(s->table, pixels[0], pixels[1], resolutions[0],
                                           resolutions[1], &landscape);
  if (entry >= 0) SendDlgItemMessageA(dialog, ID_PAPER_SIZE, CB_SETCURSEL, WPARAM(entry), 0);
  CheckOrientation(dialog, landscape);
  ApplyPaperSize(dialog, s);
  VfAttach(dialog, ID_FRAME_COUNT, 0, 0, 0, 0, nullptr);
  VfSetLimits(dialog, ID_FRAME_COUNT, 1, NEW_IMAGE_MAX_FRAMES, 1, nullptr, UNIT_PLAIN_WHOLE, 0, 1,
              UNIT_PLAIN_WHOLE);
  VfLimitText(dialog, ID_FRAME_COUNT, FRAME_COUNT_TEXT);
  // The saved entry, else RGB colour; no frames to start with.
  spec->frames = 0;
  s->modeEntry = UINT(NewImageSetting(NEW_IMAGE_KEY_MODE, NEW_IMAGE_DEFAULT_MODE));
  FillModes(dialog, s);
  VfEnable(dialog, ID_FRAME_COUNT, FALSE);
  UpdateSize(dialog, s);
  ShowLinked(dialog, s);
  ShowFreeMemory(dialog);
  CheckDlgButton(dialog, ID_LOCK, resolutions[0] == resolutions[1] ? BST_CHECKED : BST_UNCHECKED);
  // The paper drop-down starts on the current paper colour.
  DocHooksOf().getCurrentColor(0, &spec->paperColor);
  ColorContext* context = CmsCurrentContext();
  s->kindReplaced = context && PalGetCurrentKind(context) == KIND_DOCUMENT;
  if (s->kindReplaced) PalSetCurrentKind(context, KIND_GREYS);
  ColorComboAttach(context, dialog, ID_PAPER, &spec->paperColor, 1, 1);
  ShowPaperColor(dialog, s);
  if (spec->restricted) {
    Enable(dialog, ID_FRAMES, false);
    Enable(dialog, ID_LARGE, false);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

void DestroyDialog(HWND dialog, NewImageState* s) {
  ColorComboDetach(dialog, ID_PAPER);
  if (s->kindReplaced) PalSetCurrentKind(CmsCurrentContext(), KIND_DOCUMENT);
  s->kindReplaced = false;
}

// Gives the field the focus with its text selected; false.
bool SelectField(HWND dialog, int id) {
  HWND field = GetDlgItem(dialog, id);
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
  return false;
}

// Whether the temporary folders have room for the whole image of a large one: a block of its
// size is made and let go again. Told when they have not.
bool RoomForLarge(uint32_t width, uint32_t height, uint32_t modeEntry) {
  const uint64_t pixels = uint64_t{width} * height;
  const uint64_t bytes = modeEntry == 700   ? pixels / 8
                         : modeEntry == 701 ? pixels
                         : modeEntry == 705 ? pixels * 4
                                            : pixels * 3;
  TEMPID block = 0;
  HMMIO file = TempFileCreate(&block, bytes);
  if (file == 0) {
    FrameError(ResLoadString(STR_NO_ROOM));
    return false;
  }
  TempFileClose(file);
  TempBlockFree(block);
  return true;
}

// Reads the fields into the spec, which hold their values to their limits; false (the width
// selected) for an embedding too large for memory, and for a large image without room.
bool ReadFields(HWND dialog, NewImageState* s) {
  NewImageSpec* spec = s->spec;
  UpdateSize(dialog, s);
  if (spec->restricted && s->tooLarge) return SelectField(dialog, ID_WIDTH);
  const int32_t size[2] = {int32_t(std::lround(VfGetValue(dialog, ID_WIDTH, UNIT_PIXEL))),
                           int32_t(std::lround(VfGetValue(dialog, ID_HEIGHT, UNIT_PIXEL)))};
  const bool frames = Checked(dialog, ID_FRAMES);
  const NewImageModeEntry& mode = NewImageModeOf(s->modeEntry);
  spec->linked = !frames && (s->largeChosen || s->tooLarge) ? 1 : 0;
  if (spec->linked && !RoomForLarge(uint32_t(size[0]), uint32_t(size[1]), mode.text))
    return SelectField(dialog, ID_WIDTH);
  spec->frames = frames ? 1 : 0;
  spec->frameCount = uint32_t(std::lround(VfGetValue(dialog, ID_FRAME_COUNT, UNIT_PLAIN_WHOLE)));
  spec->width = uint32_t(size[0]);
  spec->height = uint32_t(size[1]);
  spec->resolutionX = uint32_t(std::lround(Resolution(dialog, ID_RES_X)));
  spec->resolutionY = uint32_t(std::lround(Resolution(dialog, ID_RES_Y)));
  spec->unitX = spec->unitY = ChosenUnit(dialog);
  spec->colorMode = mode.mode;
  NewImageStoreSetting(NEW_IMAGE_KEY_WIDTH, size[0]);
  NewImageStoreSetting(NEW_IMAGE_KEY_HEIGHT, size[1]);
  NewImageStoreSetting(NEW_IMAGE_KEY_RES_X, int32_t(spec->resolutionX));
  NewImageStoreSetting(NEW_IMAGE_KEY_RES_Y, int32_t(spec->resolutionY));
  NewImageStoreSetting(NEW_IMAGE_KEY_MODE, int32_t(mode.text));
  DocHooksOf().selectCurrentColor(0, &spec->paperColor);
  return true;
}

bool OnCommand(HWND dialog, NewImageState* s, WPARAM wParam, LPARAM lParam) {
  const UINT code = HIWORD(wParam);
  switch (LOWORD(wParam)) {
    case IDOK:
      if (ReadFields(dialog, s)) EndDialog(dialog, 1);
      return true;
    case IDCANCEL: EndDialog(dialog, 0); return true;
    case ID_WIDTH:
    case ID_HEIGHT:
      if (code == VFN_COMMITTED && !s->updating) {
        UpdateSize(dialog, s);
        ShowLinked(dialog, s);
        SelectCustomPaper(dialog, s);
      }
      return true;
    case ID_UNIT:
      if (code == CBN_SELCHANGE) OnUnitChosen(dialog, s);
      return true;
    case ID_RES_X:
    case ID_RES_Y: {
      if (s->updating) return true;
      const bool vertical = LOWORD(wParam) == ID_RES_Y;
      if (code == VFN_EDITED && Checked(dialog, ID_LOCK))
        CopyResolution(dialog, vertical ? ID_RES_Y : ID_RES_X, vertical ? ID_RES_X : ID_RES_Y);
      if (code == VFN_COMMITTED) OnResolutionCommitted(dialog, s, vertical);
      return true;
    }
    case ID_MODE:
      if (code == CBN_SELCHANGE) {
        s->modeEntry =
            ComboGetSelectedId(dialog, ID_MODE, NEW_IMAGE_FIRST_MODE, NEW_IMAGE_LAST_MODE);
        UpdateSize(dialog, s);
        ShowLinked(dialog, s);
        ShowPaperColor(dialog, s);
      }
      return true;
    case ID_LOCK:
      if (Checked(dialog, ID_LOCK)) OnResolutionCommitted(dialog, s, false);
      return true;
    case ID_PAPER:
      // The drop-down keeps showing the entry chosen.
      if (ColorComboOnCommand(CmsCurrentContext(), dialog, wParam, lParam, nullptr, &s->spec->paperColor,
                              nullptr, 0))
        ShowPaperColor(dialog, s);
      return true;
    case ID_FRAMES: OnFramesClicked(dialog, s); return true;
    case ID_LARGE: OnLargeClicked(dialog, s); return true;
    case ID_FRAME_COUNT:
      if (!s->updating && Checked(dialog, ID_FRAMES)) UpdateSize(dialog, s);
      return true;
    case ID_PAPER_SIZE:
      if (code == CBN_SELCHANGE) OnPaperSizeChosen(dialog, s);
      return true;
    case ID_PORTRAIT:
    case ID_LANDSCAPE: OnPaperSizeChosen(dialog, s); return true;
    default: return false;
  }
}

INT_PTR CALLBACK NewImageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  NewImageState* s = &g_state;
  bool handled = false;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_NEW_IMAGE, &handled);
  if (handled && message != WM_DESTROY) return answer;
  switch (message) {
    case WM_INITDIALOG:
      s->spec = reinterpret_cast<NewImageSpec*>(lParam);
      InitDialog(dialog, s);
      return TRUE;
    case WM_DESTROY: DestroyDialog(dialog, s); return FALSE;
    case WM_COMMAND: return OnCommand(dialog, s, wParam, lParam) ? TRUE : FALSE;
    default: return FALSE;
  }
}

// A paletted image: the user composes its palette, from the standard colours; false when
// cancelled.
bool AskPalette(NewImageSpec* spec) {
  PaletteRec* palette = PalCreate(PAL_STD236, 0);
  if (palette == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  if (!RunPaletteDialog(&palette, PALETTE_COLOURS, 1, nullptr)) {
    PalFree(palette);
    return false;
  }
  PalFree(spec->palette);
  spec->palette = palette;
  return true;
}

// A large image: the user chooses the area of it to load, over a picture of the paper it will
// be; false when cancelled.
bool AskLargeArea(NewImageSpec* spec) {
  LinkedImage* linked = LinkedImageNew();
  if (linked == nullptr) return false;
  linked->fullWidth = int32_t(std::max(spec->width, 1u));
  linked->fullHeight = int32_t(std::max(spec->height, 1u));
  linked->imageType = ColorModeToImageType(int(spec->colorMode));
  LinkedImagePlanArea(linked, nullptr);
  const bool chosen = LinkedImagePaperThumbnail(linked, &spec->paperColor, spec->palette) &&
                      LinkedImageChooseArea(linked, ResLoadString(STR_LARGE_NAME));
  if (chosen) {
    spec->areaLeft = linked->areaLeft;
    spec->areaTop = linked->areaTop;
    spec->areaRight = linked->areaRight;
    spec->areaBottom = linked->areaBottom;
  }
  LinkedImageFree(&linked);
  return chosen;
}

}  // namespace

int NewImageDialog(NewImageSpec* spec) {
  g_state = {};
  if (RunDialog(DLG_NEW_IMAGE, GetActiveWindow(), NewImageDlgProc, LPARAM(spec)) != 1) return 0;
  if (spec->colorMode == DOC_MODE_PALETTED && !AskPalette(spec)) return 0;
  if (spec->linked && !AskLargeArea(spec)) return 0;
  return 1;
}

DocRecord* NewDocumentInteractive(int32_t restricted) {
  NewImageSpec spec = {};
  spec.restricted = restricted;
  DocRecord* record = NewImageDialog(&spec) ? DocFromNewImageSpec(&spec) : nullptr;
  PalFree(spec.palette);
  return record;
}
