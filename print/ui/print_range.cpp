/*
 * Keeps the range controls of the print dialog and the job in step: a click or an edit becomes a
 * range kind in a bit field of outputFlags, and matching text goes back into the edits. The page
 * list is not built at that moment; PrintDlgBuildPageList does it later by parsing the typed text,
 * collecting the checked files or calling PrnJobBuildPageList. COLOR_MEASURED in colorFlags lets
 * that build return at once, so the handlers clear it when the range or the file list changes.
 * Handlers and setters share g_prnUpdateGuard, which tells the dialog's own writes from the user's
 * edits.
 */
#include "print/ui/print_range.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "foundation/file_path.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "print/sheet_layout.h"
#include "print/ui/dialog_items.h"
#include "print/ui/print_dialog.h"
#include "ui/controls/item_list.h"

// A plain flag, not a counter: the setters write 0 when they finish, so a guarded stretch must not
// call another one and expect the guard to hold afterwards.
int g_prnUpdateGuard = 0;

namespace {

// Stored in the OUT_RANGE_MASK bits of outputFlags, so they outlive the dialog; InitFromKind shows
// a value without a case of its own as the whole range.
enum : uint32_t { KIND_ALL = 0, KIND_SELECTION = 1, KIND_CURRENT = 2, KIND_PAGES = 3, KIND_LIST = 4 };

// Typing this sign into the pages text rules out the subset: OnPagesText then puts the combo back
// to its first entry.
constexpr char ALTERNATE_SIGN = '~';
constexpr int SELECTION_TEXT_BYTES = 500;
constexpr int FILE_CHECK_WIDTH = 16;  // pixels

uint32_t KindOf(const PrintJob* job) { return (job->outputFlags & OUT_RANGE_MASK) >> OUT_RANGE_SHIFT; }

// The range kind with its all-pages (bit 2) and selection (bit 1) flags.
void SetKind(PrintJob* job, uint32_t kind, uint32_t flags = 0) {
  // The old kind goes together with OUT_DIALOG and OUT_DEVICE_OPTION, so a flag that is not passed
  // in is dropped. Going from the selection to typed pages thus clears OUT_DEVICE_OPTION without a
  // separate step.
  job->outputFlags = (job->outputFlags & ~(OUT_RANGE_MASK | OUT_DIALOG | OUT_DEVICE_OPTION)) |
                     (kind << OUT_RANGE_SHIFT) | flags;
}


// CheckRadioButton unchecks all ids from 5010 to 5015 before it checks one, so the range radios
// must keep consecutive ids and no other control may take one in between.
void Check(HWND dialog, int id) { CheckRadioButton(dialog, PRN_ID_RANGE_ALL, PRN_ID_RANGE_LIST, id); }


// Writes the pages text as the dialog's own change.
void SetPagesText(HWND dialog, const char* text) {
  // The edit sends EN_CHANGE before SetDlgItemTextA returns, so OnPagesText runs while the guard
  // is still 1 and leaves the range kind alone.
  g_prnUpdateGuard = 1;
  SetDlgItemTextA(dialog, PRN_ID_PAGES_TEXT, text);
  g_prnUpdateGuard = 0;
}

void SetPagesNumber(HWND dialog, int32_t page) {
  // Holds the longest 32-bit number, 11 characters with its sign, and the closing zero.
  char text[16];
  std::snprintf(text, sizeof text, "%d", page);
  SetPagesText(dialog, text);
}

// Pages 3 to 7 give "3-7", and a first and last page of 3 give "3". Two of the longest numbers
// with the dash and the closing zero take 24 bytes, within the 32 the callers pass.
void FromToText(const PrintJob* job, char* text, int size) {
  if (job->firstPage == job->lastPage) std::snprintf(text, size_t(size), "%d", job->firstPage);
  else std::snprintf(text, size_t(size), "%d-%d", job->firstPage, job->lastPage);
}

// pageParity is the combo's index, so the two change together. CB_SETCURSEL sends no notification
// to the dialog, so no guard is needed.
void ResetSubset(HWND dialog, PrintJob* job) {
  SendDlgItemMessageA(dialog, PRN_ID_SUBSET, CB_SETCURSEL, 0, 0);
  job->pageParity = 0;
}

void ShowAllRange(HWND dialog, PrintJob* job) {
  char text[32];
  FromToText(job, text, sizeof text);
  SetPagesText(dialog, text);
  ResetSubset(dialog, job);
}

// The selected pages as a list, as many as fit.
void ShowSelection(HWND dialog, const PrintJob* job) {
  const PrintRequest* request = job->request;
  char text[SELECTION_TEXT_BYTES] = "";
  if (request->selectedCount == 1 && request->selectedPages) {
    SetPagesNumber(dialog, request->selectedPages[0]);
    return;
  }
  int used = 0;
  for (int32_t i = 0; request->selectedPages && i < request->selectedCount; ++i) {
    char number[16];
    const int n = std::snprintf(number, sizeof number, used ? ",%d" : "%d", request->selectedPages[i]);
    // The closing zero needs a byte too. A number that does not fit is passed over and the loop
    // goes on: with 496 bytes used, ",120" would reach 500 and is left out, while a later ",7"
    // still goes in.
    if (used + n >= SELECTION_TEXT_BYTES) continue;
    // The zero is copied along, so the text is a complete string after each number.
    std::memcpy(text + used, number, size_t(n) + 1);
    used += n;
  }
  SetPagesText(dialog, text);
}

void ShowCurrentPage(HWND dialog, PrintJob* job) {
  SetPagesNumber(dialog, job->request->currentIndex);
  ResetSubset(dialog, job);
}

void FillSubset(HWND dialog, const PrintJob* job) {
  const HWND combo = GetDlgItem(dialog, PRN_ID_SUBSET);
  const UINT base = job->request->callerOptions & CALLER_MAPPED_PAGES ? PRN_STR_SUBSET_SHEETS
                                                                       : PRN_STR_SUBSET_PAGES;
  // The last two strings are taken in swapped order: combo index 1 shows base + 2 and index 2
  // shows base + 1. The index is what pageParity stores, so the combo must not sort its entries.
  const UINT entries[] = {base, base + 2, base + 1};
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (UINT id : entries) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(id)));
  // A parity outside 0 to 2 becomes -1, which leaves the combo with nothing selected.
  SendMessageA(combo, CB_SETCURSEL, WPARAM(job->pageParity >= 0 && job->pageParity <= 2 ? job->pageParity : -1), 0);
}

// Two radios can stand for KIND_ALL; the caller's option decides which one is checked for it.
int AllRadio(const PrintJob* job) {
  return job->request->callerOptions & CALLER_ALL_PAGES_RADIO ? PRN_ID_RANGE_ALL_PAGES : PRN_ID_RANGE_ALL;
}

// The range the job kept from an earlier showing, or the current page when the caller asks.
void InitFromKind(HWND dialog, PrintJob* job) {
  // The caller's wish comes before the kept kind, and SetKind replaces that kind on the job as
  // well as on the screen.
  if (job->request->callerOptions & CALLER_CURRENT_PAGE) SetKind(job, KIND_CURRENT);
  switch (KindOf(job)) {
    case KIND_SELECTION:
      ShowSelection(dialog, job);
      Check(dialog, PRN_ID_RANGE_SELECTION);
      break;
    case KIND_CURRENT:
      SetPagesNumber(dialog, job->request->currentIndex);
      Check(dialog, PRN_ID_RANGE_CURRENT);
      break;
    case KIND_PAGES:
      SetPagesText(dialog, job->pageRangeText ? job->pageRangeText : "");
      Check(dialog, PRN_ID_RANGE_PAGES);
      break;
    case KIND_LIST:
      // Without the guard the edit's EN_CHANGE would run the list case of PrintDlgRangeCommand,
      // which resets the subset and clears COLOR_MEASURED as if the user had typed.
      g_prnUpdateGuard = 1;
      SetDlgItemTextA(dialog, PRN_ID_LIST_TEXT, job->pageRangeText ? job->pageRangeText : "");
      g_prnUpdateGuard = 0;
      Check(dialog, PRN_ID_RANGE_LIST);
      break;
    default:
      ShowAllRange(dialog, job);
      Check(dialog, AllRadio(job));
      break;
  }
}

// The first showing in a run starts on the selection when the document has one chosen, else on
// the current page or the whole document.
void InitFirstShowing(HWND dialog, PrintJob* job) {
  const uint32_t selection = OUT_REQUEST_OPTION | OUT_DEVICE_OPTION;
  if (job->outputFlags & OUT_REQUEST_OPTION)
    Check(dialog, job->outputFlags & OUT_DEVICE_OPTION ? PRN_ID_RANGE_SELECTION : AllRadio(job));
  // With both flags set the selection is already the job's range and its radio has just been
  // checked, so kind and flags stay as they are.
  if ((job->outputFlags & selection) == selection) return;
  if (!(job->outputFlags & OUT_REQUEST_OPTION)) EnableItem(dialog, PRN_ID_RANGE_SELECTION, false);
  if (job->request->callerOptions & CALLER_CURRENT_PAGE) {
    SetKind(job, KIND_CURRENT);
    Check(dialog, PRN_ID_RANGE_CURRENT);
    ShowCurrentPage(dialog, job);
  } else {
    SetKind(job, KIND_ALL, OUT_DIALOG);
    Check(dialog, AllRadio(job));
    ShowAllRange(dialog, job);
  }
}

// The text of an edit into the job's range text.
int ReadRangeText(HWND dialog, int id, PrintJob* job) {
  // Allocated on first use and then kept on the job until PrnJobEnd frees it. Text longer than the
  // buffer is cut by GetDlgItemTextA, which still closes it with a zero.
  if (!job->pageRangeText) job->pageRangeText = static_cast<char*>(MemCalloc(1, PRN_RANGE_TEXT_BYTES));
  if (!job->pageRangeText) return 0;
  GetDlgItemTextA(dialog, id, job->pageRangeText, PRN_RANGE_TEXT_BYTES);
  return 1;
}

void Refused(HWND dialog, const PrintJob* job, UINT text) {
  ReportMessageBox(dialog, ResLoadString(text), job->title, MB_OK | MB_ICONSTOP);
}

// The pages a typed range or list names, filtered by the subset.
int ParseRange(HWND dialog, PrintJob* job) {
  const bool list = KindOf(job) == KIND_LIST;
  if (!ReadRangeText(dialog, list ? PRN_ID_LIST_TEXT : PRN_ID_PAGES_TEXT, job)) {
    Refused(dialog, job, PRN_STR_NO_MEMORY);
    return 0;
  }
  // Goes in as the number of pages from first to last, 10 for pages 1 to 10, and comes back as the
  // length of the parsed list.
  int32_t count = job->lastPage - job->firstPage + 1;
  int32_t* pages = PrnParsePageRange(dialog, job, job->pageRangeText, &count, job->pageParity);
  if (!pages) {
    if (list) Refused(dialog, job, PRN_STR_NO_LISTED_PAGE);
    else Refused(dialog, job, job->request->callerOptions & CALLER_MAPPED_PAGES ? PRN_STR_NO_SHEET : PRN_STR_NO_PAGE);
    return 0;
  }
  // The old list is released once the new one exists, so a refused text leaves the job with the
  // list it had.
  MemFree(job->pageList);
  job->pageList = pages;
  job->pageListCount = count;
  return 1;
}

void RangeChanged(HWND dialog, PrintJob* job) {
  job->colorFlags &= ~COLOR_MEASURED;
  PrintDlgUpdateCollate(dialog, job);
}

void OnPagesText(HWND dialog, PrintJob* job, UINT code) {
  char text[PRN_RANGE_TEXT_BYTES] = "";
  GetDlgItemTextA(dialog, PRN_ID_PAGES_TEXT, text, sizeof text);
  // The subset follows the text even when the dialog wrote it, which is why this part comes before
  // the guard test. The combo is enabled for a text without the sign and a job of more than one
  // page; pages 4 to 4 count as 1 and disable it.
  const bool alternate = std::strchr(text, ALTERNATE_SIGN) != nullptr;
  if (ItemChecked(dialog, PRN_ID_RANGE_PAGES))
    EnableItem(dialog, PRN_ID_SUBSET, !alternate && job->lastPage - job->firstPage + 1 > 1);
  if (alternate) ResetSubset(dialog, job);
  if (g_prnUpdateGuard) return;
  SetKind(job, KIND_PAGES);
  if (code == EN_CHANGE) {
    // Should the check come back as a command, the guard keeps the pages radio's case from filling
    // in a text the user has just emptied.
    g_prnUpdateGuard = 1;
    Check(dialog, PRN_ID_RANGE_PAGES);
    g_prnUpdateGuard = 0;
  }
}

// A negative answer counts as no rows, so the loops over the list do nothing.
int FileRows(HWND list) { return std::max(0, int(SendMessageA(list, ILM_GETCOUNT, 0, 0))); }

bool FileChecked(HWND list, int row) {
  return SendMessageA(list, ILM_GETCELL, PRN_FILE_CHECK_COLUMN, row) > 0;
}

// Needs a list on the job; PrintDlgInitFileList tests for one before it asks.
bool InPageList(const PrintJob* job, int32_t page) {
  return std::find(job->pageList, job->pageList + job->pageListCount, page) != job->pageList + job->pageListCount;
}

// Print, options and preview need a checked file; a button the dialog hides stays disabled.
void EnableFinishing(HWND dialog) {
  const bool any = PrintDlgCountChecked(dialog) > 0;
  for (int id : {PRN_ID_OPTIONS, IDOK, PRN_ID_PREVIEW}) {
    const HWND button = GetDlgItem(dialog, id);
    // The button's own style bit is read because IsWindowVisible would also answer no while the
    // dialog around it is still hidden.
    EnableWindow(button, any && (GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE));
  }
}

// The indexes of the checked files become the page list.
int ListCheckedFiles(HWND dialog, PrintJob* job) {
  const HWND list = GetDlgItem(dialog, PRN_ID_FILE_LIST);
  const int rows = FileRows(list);
  const int checked = PrintDlgCountChecked(dialog);
  // Room for at least one entry, so that a choice of no files does not ask for an empty block.
  auto* pages = static_cast<int32_t*>(MemCalloc(size_t(std::max(checked, 1)), sizeof(int32_t)));
  if (!pages) {
    Refused(dialog, job, PRN_STR_NO_MEMORY);
    return 0;
  }
  int32_t count = 0;
  // The row number serves as the document index, because PrintDlgInitFileList adds the rows in the
  // request's order from 0: checked rows 0 and 3 give the list 0, 3. The test against checked
  // keeps the writes inside the block.
  for (int row = 0; row < rows && count < checked; ++row)
    if (FileChecked(list, row)) pages[count++] = row;
  MemFree(job->pageList);
  job->pageList = pages;
  job->pageListCount = count;
  return 1;
}

}  // namespace

void PrintDlgInitFileList(HWND dialog, PrintJob* job) {
  const HWND list = GetDlgItem(dialog, PRN_ID_FILE_LIST);
  const UINT key = PRN_FILE_CHECK_COLUMN, bitmap = PRN_BITMAP_FILE_CHECKS;
  const int width = FILE_CHECK_WIDTH;
  ItemListSetColumns(list, &key, 1, &bitmap, &width);
  const PrintRequest* request = job->request;
  const int32_t files = request->documentNames ? std::max(request->documentCount, 0) : 0;
  // An index outside the files falls back to the first: with 3 files, 5 becomes 0.
  const int32_t current = request->currentIndex < 0 || request->currentIndex >= files ? 0 : request->currentIndex;
  const bool listed = job->pageList && job->pageListCount > 0;
  for (int32_t i = 0; i < files; ++i) {
    char name[MAX_PATH] = "";
    if (request->documentNames[i]) FileSplitPath(request->documentNames[i], nullptr, name);
    const LRESULT row = SendMessageA(list, ILM_ADDROW, 0, LPARAM(name));
    if (row < 0) break;
    const bool checked = listed ? InPageList(job, i) : i == current;
    // Setting a cell packs the column into the low word and the row into the high word, whereas
    // FileChecked passes the two as separate parameters.
    SendMessageA(list, ILM_SETCELL, MAKEWPARAM(key, row), checked ? 1 : 0);
  }
  ShowItem(dialog, PRN_ID_FILE_LIST, true);
  EnableFinishing(dialog);
}

int PrintDlgCountChecked(HWND dialog) {
  const HWND list = GetDlgItem(dialog, PRN_ID_FILE_LIST);
  const int rows = FileRows(list);
  int checked = 0;
  for (int row = 0; row < rows; ++row) checked += FileChecked(list, row);
  return checked;
}

void PrintDlgFileListChanged(HWND dialog, PrintJob* job) {
  EnableFinishing(dialog);
  job->colorFlags &= ~COLOR_MEASURED;
}

void PrintDlgInitRange(HWND dialog, PrintJob* job) {
  // PrnJobBegin sets this mark and PrnRunDialog clears it before a preview, so a dialog that comes
  // back from the preview restores the range the job kept.
  if (job->markFlags & MARK_PREVIEW_26) InitFirstShowing(dialog, job);
  else {
    if (!(job->outputFlags & OUT_REQUEST_OPTION)) EnableItem(dialog, PRN_ID_RANGE_SELECTION, false);
    InitFromKind(dialog, job);
  }
  // Comes last because it selects the entry from pageParity, which the calls above may have reset.
  FillSubset(dialog, job);
}

void PrintDlgEnableRangeFields(HWND dialog, const PrintJob* job) {
  bool enabled = true;
  if (job->request->callerOptions & CALLER_LIST_RADIO) enabled = !ItemChecked(dialog, PRN_ID_RANGE_LIST);
  // With one page there is nothing to choose. The count comes from the job's page list at the
  // first showing and from the request afterwards.
  const bool onePage = job->markFlags & MARK_PREVIEW_26 ? job->pageListCount == 1
                                                        : job->request->pageCount == 1;
  if (onePage) enabled = false;
  for (int id : {PRN_ID_RANGE_PAGES, PRN_ID_PAGES_TEXT, PRN_ID_SUBSET}) EnableItem(dialog, id, enabled);
}

void PrintDlgUpdateCollate(HWND dialog, const PrintJob* job) {
  // The count is that of the list last built, not of the text being typed.
  EnableItem(dialog, PRN_ID_COLLATE, job->copies > 1 && job->pageListCount > 1);
}

BOOL PrintDlgRangeCommand(HWND dialog, PrintJob* job, int id, UINT code) {
  // Cases that break go on to RangeChanged. Those that return TRUE count as handled but skip it,
  // either because nothing changed or because they do their own part of it.
  switch (id) {
    case PRN_ID_RANGE_ALL:
    case PRN_ID_RANGE_ALL_PAGES:
      SetKind(job, KIND_ALL, OUT_DIALOG);
      Check(dialog, id);
      if (id == PRN_ID_RANGE_ALL_PAGES) PrintDlgEnableRangeFields(dialog, job);
      ShowAllRange(dialog, job);
      break;
    case PRN_ID_RANGE_SELECTION:
      if (job->sourceCode == 3) return TRUE;
      SetKind(job, KIND_SELECTION, OUT_DEVICE_OPTION);
      Check(dialog, id);
      ShowSelection(dialog, job);
      ResetSubset(dialog, job);
      break;
    case PRN_ID_RANGE_CURRENT:
      SetKind(job, KIND_CURRENT);
      Check(dialog, id);
      ShowCurrentPage(dialog, job);
      PrintDlgEnableRangeFields(dialog, job);
      break;
    case PRN_ID_RANGE_PAGES:
      SetKind(job, KIND_PAGES);
      Check(dialog, id);
      // A click on the radio with an empty edit offers the whole range as a starting text; under
      // the guard the text is left as it is.
      if (!g_prnUpdateGuard && GetWindowTextLengthA(GetDlgItem(dialog, PRN_ID_PAGES_TEXT)) == 0) {
        char text[32];
        FromToText(job, text, sizeof text);
        SetDlgItemTextA(dialog, PRN_ID_PAGES_TEXT, text);
      }
      break;
    case PRN_ID_LIST_TEXT:
      // An edit of the list by the user acts as a click on the list radio; the dialog's own
      // writing stops here.
      if (code != EN_CHANGE || g_prnUpdateGuard) return TRUE;
      [[fallthrough]];
    case PRN_ID_RANGE_LIST:
      SetKind(job, KIND_LIST);
      Check(dialog, PRN_ID_RANGE_LIST);
      ResetSubset(dialog, job);
      PrintDlgEnableRangeFields(dialog, job);
      job->colorFlags &= ~COLOR_MEASURED;
      return TRUE;
    case PRN_ID_PAGES_TEXT: OnPagesText(dialog, job, code); break;
    case PRN_ID_SUBSET: {
      if (code != CBN_SELENDOK) return TRUE;
      const int32_t chosen = int32_t(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
      // CB_GETCURSEL answers -1 when nothing is selected, and picking the entry already in force
      // is no change.
      if (chosen < 0 || chosen == job->pageParity) return TRUE;
      job->pageParity = chosen;
      if (g_prnUpdateGuard) break;
      SetKind(job, KIND_PAGES);
      g_prnUpdateGuard = 1;
      Check(dialog, PRN_ID_RANGE_PAGES);
      g_prnUpdateGuard = 0;
      break;
    }
    default: return FALSE;
  }
  RangeChanged(dialog, job);
  return TRUE;
}

int PrintDlgBuildPageList(HWND dialog, PrintJob* job) {
  if (job->colorFlags & COLOR_MEASURED) return 1;
  const uint32_t kind = KindOf(job);
  // When several documents print together, the checked files decide and the range kind is not
  // looked at.
  const bool files = job->request->callerOptions & CALLER_DOCUMENTS;
  if (files || kind == KIND_PAGES || kind == KIND_LIST) {
    const int32_t before = job->pageListCount;
    if (!(files ? ListCheckedFiles(dialog, job) : ParseRange(dialog, job))) return 0;
    // Looked at again when the count changes: going from 5 pages to 1 sets OUT_SAME_PAGES, going
    // back clears it.
    if (job->pageListCount != before)
      job->outputFlags = (job->outputFlags & ~OUT_SAME_PAGES) | (job->pageListCount == 1 ? OUT_SAME_PAGES : 0);
    PrnPageTableResize(job);
  } else {
    PrnJobBuildPageList(job);
    // PrnJobBuildPageList's result is judged by the list it leaves on the job.
    if (!job->pageList) {
      Refused(dialog, job, PRN_STR_NO_MEMORY);
      return 0;
    }
  }
  PrnLayoutRebuild(job);
  return 1;
}

void PrintDlgFocusRange(HWND dialog) {
  if (ItemChecked(dialog, PRN_ID_RANGE_PAGES)) SetFocus(GetDlgItem(dialog, PRN_ID_PAGES_TEXT));
  if (ItemChecked(dialog, PRN_ID_RANGE_LIST)) SetFocus(GetDlgItem(dialog, PRN_ID_LIST_TEXT));
}
