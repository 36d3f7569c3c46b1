/*
 * Shows a job's plates as owner-drawn rows under a header control and turns the selected rows back
 * into print flags. Filling stores each plate's index as its row's item data, and drawing and
 * reading look the plate up again through it, checking it against the current count. The plate
 * list sits in a memory block that each of these functions locks for itself and unlocks before it
 * returns. Column positions come from the header at each draw, so the header must be set up before
 * rows are painted.
 */
#include "print/ui/plate_list_box.h"

#include <cstring>
#include <vector>

#include "color/ui/color_brush.h"
#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/comctl/header.h"
#include "platform/controls/controls.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/plate_options.h"
#include "print/postscript/ps_plate_names.h"
#include "print/print_job.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int kColumns = 5;
// Widths in pixels, 272 in all here and 420 in the wider set below; the first column holds the
// colour swatch.
constexpr int kWidthsHere[kColumns] = {20, 90, 65, 42, 55};
constexpr int kWidthsScreens[kColumns] = {20, 205, 75, 55, 65};
constexpr int kGlyphWidth = 20, kGlyphHeight = 12, kDisabledRow = 24;
constexpr int kTextInset = 2, kClipInset = 5, kSwatchInset = 2;

// Null means the failure has already been reported under the caller's line, so callers just leave.
// A missing list and a failed lock get different codes. After a non-null result the caller must
// call UnlockPlates.
PlateListData* LockPlates(PrintJob* job, int line) {
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  auto* d = block ? static_cast<PlateListData*>(MemBlockLock(block)) : nullptr;
  if (!d) ReportError(block ? REPORT_CODE_BLOCK_LOCK : REPORT_CODE_GENERAL, __FILE__, line, nullptr, 1);
  return d;
}

// Reads the output state without a test, so it may follow only a successful LockPlates.
void UnlockPlates(PrintJob* job) { MemBlockUnlock(job->outputState->plateList); }

void ColumnText(HDC dc, const RECT& column, const RECT& row, const char* text) {
  RECT clip = {column.left + kTextInset, row.top + 1, column.right - kClipInset, row.bottom};
  // The insets take 7 pixels, so a column dragged to 7 or less shows no text.
  if (clip.right <= clip.left) return;
  ExtTextOutA(dc, clip.left, clip.top, ETO_CLIPPED, &clip, text, UINT(strlen(text)), nullptr);
}

void NumberText(HDC dc, const RECT& column, const RECT& row, double value, int decimals) {
  char text[64];
  UnitFormatNumber(text, value, decimals, 0);
  ColumnText(dc, column, row, text);
}

// A mark glyph centred in a half of the column; its white lets the row's background through,
// and on a selected row its black turns white.
void Mark(HDC dc, UiKit* kit, const RECT& half, int glyph, bool disabled, bool selected) {
  const HBITMAP marks = UiKitGetBitmap(kit, PRN_BITMAP_SCREEN_MARKS, nullptr, 0, 0, 0);
  const HDC source = marks ? CreateCompatibleDC(dc) : 0;
  // Without the bitmap or a memory DC the mark is left out and the rest of the row still draws.
  if (!source) return;
  const HGDIOBJ old = SelectObject(source, marks);
  // SRCAND keeps the background under white and draws black as black; MERGEPAINT inverts the
  // source first, so white again leaves the background and black turns white. A half from 217 to
  // 244 puts the 20-pixel glyph at 220.
  BitBlt(dc, (half.left + half.right - kGlyphWidth) / 2, (half.top + half.bottom - kGlyphHeight) / 2,
         kGlyphWidth, kGlyphHeight, source, glyph * kGlyphWidth, disabled ? kDisabledRow : 0,
         selected ? MERGEPAINT : SRCAND);
  // The bitmap has to leave the DC before the DC is deleted, or it stays selected and cannot be
  // used elsewhere.
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace

int PrnFillPlateListBox(HWND dialog, int listId, PrintJob* job) {
  PlateListData* d = LockPlates(job, __LINE__);
  if (!d) return 1;
  const HWND list = GetDlgItem(dialog, listId);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // Room for every plate, since the listed ones can be fewer than the entries.
  std::vector<int32_t> plates(d->count);
  const int n = PrnListedPlates(job, d, plates.data(), int(plates.size()));
  for (int i = 0; i < n; ++i) {
    // The number passed as the string becomes the item data, which holds for an owner-drawn list
    // without LBS_HASSTRINGS.
    const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, LPARAM(plates[i]));
    // LB_ERR and LB_ERRSPACE are negative; the rows added so far stay.
    if (row < 0) break;
    if (listId == PRN_ID_SCREEN_PLATES) {
      // LB_SETCURSEL works on single-selection lists and LB_SETSEL on multiple-selection ones, so
      // the list's style must match its id.
      if (i == 0) SendMessageA(list, LB_SETCURSEL, 0, 0);
    } else {
      SendMessageA(list, LB_SETSEL, (d->entries[plates[i]].flags & PLATE_PRINT) ? TRUE : FALSE, row);
    }
  }
  UnlockPlates(job);
  return 1;
}

int PrnPlateHeaderInit(HWND dialog, int headerId) {
  if (headerId != PRN_ID_SEPARATION_HEADER && headerId != PRN_ID_SCREEN_HEADER) return 0;
  const int* widths = headerId == PRN_ID_SCREEN_HEADER ? kWidthsScreens : kWidthsHere;
  const HWND header = GetDlgItem(dialog, headerId);
  for (int i = 0; i < kColumns; ++i) {
    char text[RES_STRING_MAX] = "";
    // The swatch column has no title, so column 1 takes the first string. The copy gives the
    // header item a writable buffer and cuts a long title to fit.
    if (i > 0) lstrcpynA(text, ResLoadString(PRN_STR_PLATE_COLUMNS + UINT(i - 1)), sizeof text);
    HDITEMA item = {};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = widths[i];
    item.pszText = text;
    item.fmt = HDF_LEFT;
    SendMessageA(header, HDM_INSERTITEMA, WPARAM(i), LPARAM(&item));
  }
  return 1;
}

int ReadPlateSelection(HWND dialog, int listId, PrintJob* job) {
  PlateListData* d = LockPlates(job, __LINE__);
  // 0 therefore stands both for no printing plates and for a list that could not be read.
  if (!d) return 0;
  const HWND list = GetDlgItem(dialog, listId);
  const int rows = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    const LRESULT plate = SendMessageA(list, LB_GETITEMDATA, WPARAM(row), 0);
    // Skips a row whose data cannot be read or whose index lies beyond the current plates.
    if (plate < 0 || uint32_t(plate) >= d->count) continue;
    PlateRec& p = d->entries[plate];
    const bool on = SendMessageA(list, LB_GETSEL, WPARAM(row), 0) > 0;
    p.flags = on ? (p.flags | PLATE_PRINT) : (p.flags & ~PLATE_PRINT);
  }
  // Counts all entries, not just the listed ones: a plate without a row keeps its flag, so two
  // selected rows and one unlisted printing plate give 3.
  int printing = 0;
  for (uint32_t k = 0; k < d->count; ++k)
    if (d->entries[k].flags & PLATE_PRINT) ++printing;
  UnlockPlates(job);
  return printing;
}

void DrawPlateItem(HWND dialog, const DRAWITEMSTRUCT* item, PrintJob* job, int listId, UiKit* kit) {
  // An empty list box that has the focus asks for item -1, which has no plate.
  if (int(item->itemID) < 0) return;
  PlateListData* d = LockPlates(job, __LINE__);
  if (!d) return;
  const uint32_t plate = uint32_t(item->itemData);
  if (plate >= d->count) {
    UnlockPlates(job);
    return;
  }
  // A copy, so the block is unlocked before any drawing and no later exit has to release it.
  const PlateRec p = d->entries[plate];
  UnlockPlates(job);

  const HDC dc = item->hDC;
  const int saved = SaveDC(dc);
  const bool selected = item->itemState & ODS_SELECTED;
  const bool disabled = !IsWindowEnabled(item->hwndItem);
  RECT row = item->rcItem;
  // The lowest pixel line is left unpainted and separates the rows.
  row.bottom -= 1;
  // A system colour brush belongs to the system and must not be deleted, unlike the swatch brush
  // below.
  const HBRUSH back = GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  FillRect(dc, &row, back);
  SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);

  // The column edges follow the header's widths.
  const HWND header = GetDlgItem(dialog, listId == PRN_ID_SCREEN_PLATES ? PRN_ID_SCREEN_HEADER : PRN_ID_SEPARATION_HEADER);
  RECT columns[kColumns];
  int left = row.left;
  for (int i = 0; i < kColumns; ++i) {
    // Zeroed for each column, so if the header gives no answer the width is 0 and the column's
    // text is skipped.
    HDITEMA h = {};
    h.mask = HDI_WIDTH;
    SendMessageA(header, HDM_GETITEMA, WPARAM(i), LPARAM(&h));
    columns[i] = {left, row.top, left + h.cxy, row.bottom};
    left += h.cxy;
  }

  char name[PS_PLATE_NAME_BYTES] = "";
  PrnPlateColorLabel(&p.color, name);
  ColumnText(dc, columns[1], row, name);
  const int decimals = listId == PRN_ID_SCREEN_PLATES ? 4 : 2;
  NumberText(dc, columns[2], row, p.screenFrequency, decimals);
  NumberText(dc, columns[3], row, p.screenAngle, decimals);
  if (kit) {
    RECT firstHalf = columns[4], secondHalf = columns[4];
    // Both halves share the middle edge: a column from 217 to 272 splits at 244.
    firstHalf.right = secondHalf.left = (columns[4].left + columns[4].right) / 2;
    if (p.flags & PLATE_OVERPRINT_A) Mark(dc, kit, firstHalf, 0, disabled, selected);
    if (p.flags & PLATE_OVERPRINT_B) Mark(dc, kit, secondHalf, 1, disabled, selected);
  }
  // The swatch in the plate's colour as the screen shows it.
  RECT swatch = columns[0];
  InflateRect(&swatch, -kSwatchInset, -kSwatchInset);
  // When no brush can be made the swatch keeps the row's background.
  if (HBRUSH brush = CmsCreateBrush(job->colorContext, dc, &p.color, CMS_BRUSH_DITHERED)) {
    FillRect(dc, &swatch, brush);
    DeleteObject(brush);
  }
  if (item->itemState & ODS_FOCUS) {
    RECT focus = row;
    focus.top += 2;
    focus.bottom -= 2;
    DrawFocusRect(dc, &focus);
  }
  // Undoes the text colour and background mode, as the DC belongs to the list box.
  RestoreDC(dc, saved);
}

BOOL PlateListItemMessage(HWND dialog, UINT message, LPARAM lParam, int listId, PrintJob* job, UiKit* kit) {
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // The dialog may own other owner-drawn controls; FALSE leaves their messages to the caller.
    if (item->CtlID != UINT(listId)) return FALSE;
    item->itemHeight = UINT(UiGetCharHeight() + 2);
    return TRUE;
  }
  if (message != WM_DRAWITEM) return FALSE;
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item->CtlID != UINT(listId)) return FALSE;
  DrawPlateItem(dialog, item, job, listId, kit);
  return TRUE;
}

void PrnShowTrapWidth(HWND dialog, PrintJob* job) {
  if (GetDlgItem(dialog, PRN_ID_TRAP_WIDTH)) VfSetValue(dialog, PRN_ID_TRAP_WIDTH, job->trapWidth, -1);
}

void PrnShowTrapThreshold(HWND dialog, PrintJob* job) {
  if (GetDlgItem(dialog, PRN_ID_TRAP_SIZE)) VfSetValue(dialog, PRN_ID_TRAP_SIZE, job->trapMinSize, -1);
}
