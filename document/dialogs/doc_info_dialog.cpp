/*
 * Fills the items of the dialog once, when it opens, from a record it does not change, and paints
 * the labels beside them on every WM_PAINT. Fill composes the texts one after another in a shared
 * buffer, so each must be set into its item before the next is made. Counts and byte sizes go
 * through InfoNumbers, width and height through the units of the document's layout. The labels are
 * not controls: their places follow from the item rectangles, so painting needs no record.
 */
#include "document/dialogs/doc_info_dialog.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "document/dialogs/dialog_help.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/image_like.h"
#include "document/linked_image.h"
#include "foundation/dots_per_inch.h"
#include "foundation/intl.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "ui/options/app_globals.h"

namespace {

constexpr int DLG_DOC_INFO = 12001;
constexpr int ID_NAME = 100, ID_WIDTH = 101, ID_HEIGHT = 102, ID_DPI_X = 103, ID_DPI_Y = 104,
              ID_MODE = 105, ID_MEMORY = 106, ID_FORMAT = 107, ID_DETAILS = 108,
              ID_MODIFIED = 109, ID_OBJECTS = 110, ID_FILE_SIZE = 111, ID_FRAMES = 112;
// Several of these are printf formats whose arguments the code fixes: STR_LINKED_NAME takes a text
// and a whole number, STR_OBJECTS one whole number, STR_OBJECTS_MEMORY two texts, STR_FILE_SIZE
// one text and STR_FRAMES three whole numbers. A changed string must keep that order and those
// types.
constexpr UINT STR_MODIFIED = 262, STR_UNMODIFIED = 263, STR_LINKED_NAME = 264,
               STR_NO_OBJECTS = 268, STR_ONE_OBJECT = 269, STR_OBJECTS = 270,
               STR_DOTS_PER_INCH = 4103, STR_BYTES = 5300, STR_FORMAT_PLAIN = 1052,
               STR_FORMAT_FRAMES = 1058, STR_NO_DETAILS = 1200, STR_FILE_SIZE = 7700,
               STR_OBJECTS_MEMORY = 7701, STR_FRAMES = 7702;
constexpr char NUMBER_FORMAT[] = "#,##0";
constexpr char SHORTENED[] = "...";
// The name may take this share of its item's width, in tenths.
constexpr int NAME_WIDTH_TENTHS = 9;
constexpr int TEXT_BYTES = 2 * RES_STRING_MAX + DOC_NAME_BYTES;

// The international formats of the numbers the dialog shows, for the time it fills its items.
struct InfoNumbers {
  // The members are initialised in the order written, which matters: the list follows the start-up
  // and the format goes into the list. An instance must not be copied, because both destructors
  // would destroy the same list; Fill hands it on by reference.
  int started = IntlStartup();
  MemBlock* list = IntlFormatsCreate();
  ATOM number = list ? IntlAddFormat(list, 4, NUMBER_FORMAT, 0) : 0;

  ~InfoNumbers() {
    // The list goes before the shutdown, the reverse of the order in which they were set up.
    if (list) IntlFormatsDestroy(list);
    if (started) IntlShutdown();
  }
  // The value through the format; plain digits when the settings cannot format it.
  void Format(double value, LPSTR out, int size) const {
    // A `number` of 0, left by a list or format that could not be made, also ends in the plain
    // form: 1234567 is then written without separators.
    if (!number || !IntlFormatValue(list, value, number, out, size, 0))
      std::snprintf(out, size_t(size), "%.0f", value);
  }
};

// The size of the saved file in bytes; 0 for a record never saved and a file that cannot be read.
int64_t SavedFileSize(const DocRecord* record) {
  struct stat st;
  // The saved flag is tested first, so the name of a record never saved is not looked up on disk.
  // A folder or device of that name counts as 0 too.
  if (!record->savedToFile || ::stat(record->fileName, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return int64_t(st.st_size);
}

// The share of the full image that the record holds, in whole percent.
int LoadedShare(const DocRecord* record, const LinkedImage* linked) {
  // The depth comes from the base node's bitmap when there is one, otherwise from the record. Both
  // sizes below use the same depth, so the share reflects the dimensions apart from row padding.
  const ImageHeader* base = record->objects ? record->objects->bitmap : nullptr;
  const int32_t bits = base ? base->bitsPerPixel : record->bitsPerPixel;
  const int64_t full = ImgRowBytesFor(linked->fullWidth, bits) * linked->fullHeight;
  const int64_t loaded = ImgRowBytesFor(record->width, bits) * record->height;
  // An empty full image would otherwise be a division by zero.
  if (full <= 0 || loaded < 0) return 0;
  // Multiplying first keeps the fraction until the final cut. At 24 bits, 1000 x 750 loaded of
  // 4000 x 3000 is 2,250,000 of 36,000,000 bytes, which gives 6.
  return int(loaded * 100 / full);
}

// A length of `pixels` in the unit at the resolution: the pixel count itself in pixels.
void LengthText(int unit, double resolution, int32_t pixels, LPSTR out, int size) {
  // Null stands for the plain pixel count, so a length that UnitFormatDefault cannot format falls
  // back to pixels as well.
  const char* shown = unit == UNIT_PIXEL ? nullptr
                                         : UnitFormatDefault(UnitToInternal(UNIT_PIXEL, resolution,
                                                                            pixels),
                                                             unit, resolution);
  if (shown)
    lstrcpynA(out, shown, size);
  else
    std::snprintf(out, size_t(size), "%d", pixels);
}

// The width or height item: the value in the unit (the full one and the loaded one for a linked
// record), the unit's name, and for a length unit the pixel count as well.
void SizeText(int unit, int32_t resolution, int32_t pixels, int32_t loaded, bool linked, LPSTR out,
              int size) {
  // A record without a resolution is measured at 72 dots per inch, so that a length unit still has
  // something to convert with.
  const double at = resolution ? resolution : RESOLUTION_72_DPI;
  char value[UNIT_FORMAT_BYTES], part[UNIT_FORMAT_BYTES], name[UNIT_NAME_BYTES];
  LengthText(unit, at, pixels, value, sizeof value);
  if (linked) {
    LengthText(unit, at, loaded, part, sizeof part);
    // The bound is the room left after the present text and its terminator; a text that is too
    // long is cut, not written past the buffer.
    std::strncat(value, " / ", sizeof value - std::strlen(value) - 1);
    std::strncat(value, part, sizeof value - std::strlen(value) - 1);
  }
  UnitCopyName(unit, name, sizeof name);
  // A pixel unit would only repeat the count, and a linked record already shows two values: 4000
  // full and 1000 loaded pixels read "4000 / 1000" and the unit's name.
  if (unit == UNIT_PIXEL || linked) {
    std::snprintf(out, size_t(size), "%s %s", value, name);
    return;
  }
  char pixelName[UNIT_NAME_BYTES];
  UnitCopyName(UNIT_PIXEL, pixelName, sizeof pixelName);
  std::snprintf(out, size_t(size), "%s %s (%d %s)", value, name, pixels, pixelName);
}

void ResolutionText(const InfoNumbers& numbers, int32_t resolution, LPSTR out, int size) {
  char value[64];
  // Resolutions are kept in dots per kilometre: 11,811,024 comes out as about 300 per inch. No
  // space is put before the unit's string below, so any gap has to come from the string itself.
  numbers.Format(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, resolution), value, sizeof value);
  std::snprintf(out, size_t(size), "%s%s", value, ResLoadString(STR_DOTS_PER_INCH));
}

// The name of the colour mode the record was made in; 0 for none.
UINT ModeName(int mode) {
  switch (mode) {
    case DOC_MODE_RGB: return 703;
    case DOC_MODE_GRAY: return 701;
    case DOC_MODE_BITS: return 700;
    case DOC_MODE_PALETTED: return 702;
    case DOC_MODE_CMYK: return 705;
    case DOC_MODE_INKS: return 7631;
    case DOC_MODE_LAB: return 704;
    default: return 0;
  }
}

void ObjectsText(const InfoNumbers& numbers, const DocRecord* record, LPSTR out, int size) {
  const int count = DocCountObjects(record);
  // The count includes the base node, so 1 means no objects and 4 is shown as 3.
  if (count <= 1) {
    lstrcpynA(out, ResLoadString(STR_NO_OBJECTS), size);
    return;
  }
  char objects[RES_STRING_MAX], memory[64];
  if (count == 2)
    lstrcpynA(objects, ResLoadString(STR_ONE_OBJECT), sizeof objects);
  else
    std::snprintf(objects, sizeof objects, ResLoadString(STR_OBJECTS), count - 1);
  numbers.Format(double(DocObjectsMemoryUse(record)), memory, sizeof memory);
  std::snprintf(out, size_t(size), ResLoadString(STR_OBJECTS_MEMORY), objects, memory);
}

// The frames item: the frames of the file the sequence is part of (those of the range read, and
// those editing added to the range since), and the numbers of the frames it holds.
void FramesText(const FrameSeq* seq, LPSTR out, int size) {
  const int32_t first = seq->firstNumber, count = seq->frameCount;
  // The last frame number less `rangeMark` is the growth since reading, added to the total. With
  // total 20, first 1 and mark 5, five frames held give 20; after two insertions seven are held
  // and it gives 22.
  const int32_t total = seq->rangeTotal + first + count - seq->rangeMark - 1;
  std::snprintf(out, size_t(size), ResLoadString(STR_FRAMES), total, first, first + count - 1);
}

// The record's own text, or the string when it has none.
const char* TextOr(const char* own, UINT fallback) {
  // A null text and an empty one are treated alike.
  return own && *own ? own : ResLoadString(fallback);
}

void Fill(HWND dialog, const DocRecord* record) {
  const InfoNumbers numbers;
  char text[TEXT_BYTES], value[64];

  char title[DOC_NAME_BYTES];
  DocGetFileTitle(record, title, sizeof title);
  const LinkedImage* linked = record->linkedImage;
  // `text` is output only; the share is worked out only for a linked record, as LoadedShare reads
  // the linked image.
  DocInfoFitName(dialog, record, title, linked ? LoadedShare(record, linked) : 0, text,
                 sizeof text);
  SetDlgItemTextA(dialog, ID_NAME, text);

  double origin[2] = {};
  // A record without a document keeps pixels on both axes. Of what getLayout fills in, only the
  // units are used here.
  int units[2] = {UNIT_PIXEL, UNIT_PIXEL};
  if (record->document) DocHooksOf().getLayout(record->document, origin, units);
  const int32_t width = linked ? linked->fullWidth : record->width;
  const int32_t height = linked ? linked->fullHeight : record->height;
  SizeText(units[0], record->xResolution, width, record->width, linked, text, sizeof text);
  SetDlgItemTextA(dialog, ID_WIDTH, text);
  SizeText(units[1], record->yResolution, height, record->height, linked, text, sizeof text);
  SetDlgItemTextA(dialog, ID_HEIGHT, text);

  ResolutionText(numbers, record->xResolution, text, sizeof text);
  SetDlgItemTextA(dialog, ID_DPI_X, text);
  ResolutionText(numbers, record->yResolution, text, sizeof text);
  SetDlgItemTextA(dialog, ID_DPI_Y, text);

  const UINT mode = ModeName(record->originalColorMode);
  // A mode without a name empties the item instead of loading string 0.
  SetDlgItemTextA(dialog, ID_MODE, mode ? ResLoadString(mode) : "");

  numbers.Format(double(DocMemoryUse(record)), value, sizeof value);
  std::snprintf(text, sizeof text, "%s%s", value, ResLoadString(STR_BYTES));
  SetDlgItemTextA(dialog, ID_MEMORY, text);

  SetDlgItemTextA(dialog, ID_FORMAT, TextOr(record->formatNameText, record->frames
                                                                        ? STR_FORMAT_FRAMES
                                                                        : STR_FORMAT_PLAIN));
  SetDlgItemTextA(dialog, ID_DETAILS, TextOr(record->formatDetailText, STR_NO_DETAILS));
  SetDlgItemTextA(dialog, ID_MODIFIED,
                  ResLoadString(DocIsModified(record) ? STR_MODIFIED : STR_UNMODIFIED));

  ObjectsText(numbers, record, text, sizeof text);
  SetDlgItemTextA(dialog, ID_OBJECTS, text);

  numbers.Format(double(SavedFileSize(record)), value, sizeof value);
  std::snprintf(text, sizeof text, ResLoadString(STR_FILE_SIZE), value);
  SetDlgItemTextA(dialog, ID_FILE_SIZE, text);

  // The buffer still holds the file size text; without this a record with no frames would show it
  // again in the frames item.
  text[0] = 0;
  if (record->frames) FramesText(record->frames, text, sizeof text);
  SetDlgItemTextA(dialog, ID_FRAMES, text);
}

// The item's rectangle in the dialog's client coordinates.
RECT ItemRect(HWND dialog, int item) {
  RECT rect = {};
  // An item missing from the template leaves the rectangle empty instead of passing a null window
  // on.
  if (HWND control = GetDlgItem(dialog, item)) {
    GetWindowRect(control, &rect);
    // Two points are mapped together because Windows then treats them as a rectangle and keeps
    // left and right in order in a mirrored dialog.
    MapWindowPoints(0, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
  }
  return rect;
}

int TextWidth(HDC dc, LPCSTR text) {
  SIZE extent = {};
  GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &extent);
  return extent.cx;
}

// The title (its first `keep` bytes, shortened when fewer than all) as the name item shows it.
void ComposeName(const DocRecord* record, LPCSTR title, int keep, int share, LPSTR text, int size) {
  char kept[DOC_NAME_BYTES + sizeof SHORTENED];
  // lstrcpynA counts the terminator, hence the one more. A `keep` of 7 turns "holiday.tif" into
  // "holiday...".
  lstrcpynA(kept, title, keep + 1);
  if (title[keep]) std::strcat(kept, SHORTENED);
  if (record->linkedImage)
    std::snprintf(text, size_t(size), ResLoadString(STR_LINKED_NAME), kept, share);
  else
    lstrcpynA(text, kept, size);
}

}  // namespace

void DocInfoFitName(HWND dialog, const DocRecord* record, LPCSTR title, int share, LPSTR text,
                    int size) {
  const RECT item = ItemRect(dialog, ID_NAME);
  // An item 200 pixels wide allows 180. The whole composed text is measured against it, including
  // the share of a linked record.
  const int allowed = (item.right - item.left) * NAME_WIDTH_TENTHS / 10;
  int keep = int(std::strlen(title));
  ComposeName(record, title, keep, share, text, size);
  HDC dc = GetDC(dialog);
  // The device context starts with the system font, so the dialog's font is selected before
  // measuring; otherwise the widths would not match what the item draws.
  const HGDIOBJ previous = SelectObject(dc, HGDIOBJ(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  // The first pass takes two characters off, every further pass one.
  for (int pass = 0; keep > 0 && TextWidth(dc, text) > allowed; ++pass) {
    // CharPrevA steps back by whole characters, so a double-byte character is not cut in half.
    // "holiday.tif" goes from 11 bytes to 9, then 8, and the loop ends at 0 even if the suffix
    // alone is still too wide.
    for (int step = pass == 0 ? 2 : 1; step > 0 && keep > 0; --step)
      keep = int(CharPrevA(title, title + keep) - title);
    ComposeName(record, title, keep, share, text, size);
  }
  // The dialog owns the font, so it is taken out of the device context before the release.
  SelectObject(dc, previous);
  ReleaseDC(dialog, dc);
}

void DocInfoDrawLabel(HWND dialog, HDC dc, int item, LPCSTR text) {
  const RECT at = ItemRect(dialog, item);
  // DrawTextA clips to this rectangle, so a label wider than the space before its item is cut
  // rather than drawn over it. DT_NOPREFIX shows an ampersand as it is.
  RECT rect = {10, at.top - 2, at.left - 5, at.bottom - 2};
  DrawTextA(dc, text, -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
}

void DocInfoPaintLabels(HWND dialog, HDC dc) {
  struct Label {
    int item;
    UINT text;
  };
  // The modified state, the objects and the frames have no entry, so nothing is painted beside
  // them.
  static constexpr Label LABELS[] = {{ID_NAME, 7703},     {ID_WIDTH, 7704},  {ID_HEIGHT, 7705},
                                     {ID_DPI_X, 7706},    {ID_DPI_Y, 7707},  {ID_MODE, 7708},
                                     {ID_FORMAT, 7709},   {ID_DETAILS, 7710}, {ID_MEMORY, 7711},
                                     {ID_FILE_SIZE, 7712}};
  // Only the letters are drawn, so the dialog's background stays visible behind them.
  const int mode = SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ previous = SelectObject(dc, HGDIOBJ(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  for (const Label& label : LABELS)
    DocInfoDrawLabel(dialog, dc, label.item, ResLoadString(label.text));
  SelectObject(dc, previous);
  SetBkMode(dc, mode);
}

INT_PTR CALLBACK DocInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR common =
      DialogCommonMessage(dialog, message, wParam, lParam, DLG_DOC_INFO, &handled);
  if (handled) return common;
  switch (message) {
    case WM_INITDIALOG:
      Fill(dialog, reinterpret_cast<const DocRecord*>(lParam));
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also clears the update region; without the pair Windows would go on sending
      // WM_PAINT.
      HDC dc = BeginPaint(dialog, &ps);
      DocInfoPaintLabels(dialog, dc);
      EndPaint(dialog, &ps);
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      // OK and Cancel give the same result, since there is nothing to take over and the caller
      // ignores it.
      EndDialog(dialog, 1);
      return TRUE;
    default: return FALSE;
  }
}

void RunDocumentInfoDialog(const DocRecord* record) {
  if (record == nullptr) return;
  RunDialog(DLG_DOC_INFO, GetActiveWindow(), DocInfoDlgProc, reinterpret_cast<LPARAM>(record));
}
