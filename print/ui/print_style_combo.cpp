/*
 * Keeps the style combo in step with the style store and moves settings between the store and the
 * job. Reading, writing and removing go through the PrintStyle store calls; the list is changed
 * only after the store call has succeeded, so a failure leaves the entries as they were. Having no
 * entry selected stands for a job whose settings match no style, and the drawing code shows a text
 * for that state.
 */
#include "print/ui/print_style_combo.h"

#include <cstdio>
#include <cstring>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/page_list.h"
#include "print/print_job.h"
#include "print/print_style.h"
#include "print/sheet_layout.h"
#include "print/ui/placement_edit.h"

namespace {

enum : UINT {
  STR_STORE_UNREADABLE = 12672,
  STR_TOO_MANY = 12673,
  STR_REPLACE = 12674,
  STR_WRITE_FAILED = 12675,
  STR_NO_SUCH_STYLE = 12676,
  STR_DELETE = 12677,
  STR_DELETE_FAILED = 12678,
  STR_INVALID_NAME = 12679,
  STR_NOT_APPLIED = 12682,
  STR_MODIFIED = 12684,
};
// What an entry's text is read through.
constexpr int kEntryBytes = 64;

// The text is a format whose %s, where it has one, takes `name`; a null name becomes an empty
// string because %s must not be given null. Returns the button pressed, which the yes/no questions
// compare with IDYES.
int Tell(HWND owner, const PrintJob* job, UINT text, UINT style, const char* name = nullptr) {
  char formatted[RES_STRING_MAX + PRN_STYLE_NAME_BYTES];
  std::snprintf(formatted, sizeof formatted, ResLoadString(text), name ? name : "");
  return ReportMessageBox(owner, formatted, job->title, style);
}

// Starting at -1 searches the whole list. The match covers the full text but ignores case, so
// "draft" finds "Draft".
LRESULT Find(HWND combo, const char* name) {
  return SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
}

// The entry's text, empty for none or one too long.
void EntryText(HWND combo, LRESULT index, char (&text)[kEntryBytes]) {
  // The length excludes the terminating null: 63 characters just fit the 64 bytes, 64 leave the
  // text empty.
  text[0] = 0;
  if (index >= 0 && SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(index), 0) < kEntryBytes)
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
}

}  // namespace

void PrintStyleFillCombo(PrintJob* job, HWND owner, HWND combo) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  // The lambda captures nothing, so it can serve as a plain callback; the combo handle travels
  // through the context pointer.
  const auto add = [](void* context, const char* name) {
    SendMessageA(HWND(reinterpret_cast<uintptr_t>(context)), CB_ADDSTRING, 0, LPARAM(name));
    return 1;
  };
  if (!PrintStyleEnum(job, add, reinterpret_cast<void*>(uintptr_t(combo)))) {
    Tell(owner, job, STR_STORE_UNREADABLE, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // CB_ERR is -1, the index that clears the selection; a style name missing from the list ends the
  // same way.
  const LRESULT shown = job->deviceFlags & DEV_STYLE_MODIFIED ? CB_ERR : Find(combo, job->styleName);
  SendMessageA(combo, CB_SETCURSEL, WPARAM(shown), 0);
}

void PrintStyleDrawItem(const DRAWITEMSTRUCT* item) {
  const bool field = item->itemState & ODS_COMBOBOXEDIT;
  // Item -1 means no entry; only the combo's field has something to draw for it.
  if (item->itemID == UINT(-1) && !field) return;
  const bool selected = item->itemState & ODS_SELECTED;
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  char text[kEntryBytes];
  if (item->itemID == UINT(-1)) lstrcpynA(text, ResLoadString(STR_MODIFIED), sizeof text);
  else EntryText(item->hwndItem, LRESULT(item->itemID), text);
  const int mode = SetBkMode(item->hDC, TRANSPARENT);
  const COLORREF colour =
      SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  TextOutA(item->hDC, item->rcItem.left + 1, item->rcItem.top + 1, text, int(std::strlen(text)));
  // The device context is the control's, so its mode and colour are put back.
  SetBkMode(item->hDC, mode);
  SetTextColor(item->hDC, colour);
  // DrawFocusRect inverts pixels, so it relies on the background having been filled afresh above.
  if (selected) DrawFocusRect(item->hDC, &item->rcItem);
}

int PrintStyleSelect(PrintJob* job, HWND owner, HWND combo) {
  // A list closed without a style chosen leaves the job as it is.
  const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return 0;
  char name[kEntryBytes];
  EntryText(combo, selected, name);
  if (PrintStyleRead(job, name)) return 1;
  Tell(owner, job, STR_NOT_APPLIED, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

int PrintStyleSave(PrintJob* job, HWND owner, const char* name) {
  if (!PrintStyleNameValid(name)) {
    Tell(owner, job, STR_INVALID_NAME, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  const HWND combo = job->styleCombo;
  const bool known = Find(combo, name) != CB_ERR;
  if (known && Tell(owner, job, STR_REPLACE, MB_YESNO | MB_ICONQUESTION, name) != IDYES) return 0;
  // Only a new name counts against the limit: with 799 styles listed one more is taken, with 800
  // it is refused, while replacing still works.
  if (!known && SendMessageA(combo, CB_GETCOUNT, 0, 0) >= PRN_STYLE_MAX) {
    Tell(owner, job, STR_TOO_MANY, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (!PrintStyleWrite(job, name)) {
    Tell(owner, job, STR_WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (!known) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(name));
  SendMessageA(combo, CB_SETCURSEL, WPARAM(Find(combo, name)), 0);
  return 1;
}

int PrintStyleApply(PrintJob* job, HWND, const char* name) {
  // Looked up before the read, so an unlisted name leaves the job untouched. Failures are returned
  // without a message.
  const LRESULT index = Find(job->styleCombo, name);
  if (index == CB_ERR || !PrintStyleRead(job, name)) return 0;
  SendMessageA(job->styleCombo, CB_SETCURSEL, WPARAM(index), 0);
  // The rebuild comes first, because the image rectangle is taken from the current page's place in
  // the new layout.
  PrnLayoutRebuild(job);
  if (const PrintPageRec* page = PrnCurrentPageRec(job); page && job->dialogState)
    job->dialogState->imageRect = LayoutPageOnPaper(job, page->rect);
  return 1;
}

void PrintStyleDelete(PrintJob* job, HWND owner) {
  const HWND combo = job->styleCombo;
  char name[PRN_STYLE_NAME_BYTES] = "";
  // The name is the combo's own text, which need not be an entry; hence the lookup before the
  // question.
  GetWindowTextA(combo, name, sizeof name);
  if (Find(combo, name) == CB_ERR) {
    Tell(owner, job, STR_NO_SUCH_STYLE, MB_OK | MB_ICONEXCLAMATION, name);
    return;
  }
  if (Tell(owner, job, STR_DELETE, MB_YESNO | MB_ICONQUESTION, name) != IDYES) return;
  if (!PrintStyleRemove(job, name)) {
    Tell(owner, job, STR_DELETE_FAILED, MB_OK | MB_ICONEXCLAMATION, name);
    return;
  }
  SendMessageA(combo, CB_DELETESTRING, WPARAM(Find(combo, name)), 0);
  // Only the selection goes; the job keeps its settings.
  SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
}
