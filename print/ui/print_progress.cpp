/*
 * Measures how far a print has come and finds out whether it should stop. Output code counts units
 * of work against a total worked out beforehand; the resulting percentage goes to the request's
 * cancel query, if it has one, or else to a progress window. Each update of that window also pumps
 * the thread's messages, which lets its Cancel button set job->cancelled. Screen output has no
 * percentage and instead looks for waiting input that should interrupt the drawing.
 * PrnProgressCreate sets up the texts and the total, so it comes before the counting.
 */
#include "print/ui/print_progress.h"

#include <algorithm>
#include <cstdio>

#include "foundation/app_handles.h"
#include "foundation/install.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/msgbox_codes.h"
#include "platform/base/paths.h"
#include "platform/base/tick.h"
#include "platform/gdi/draw.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/output/output_steps.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/postscript/ps_plate_names.h"
#include "print/print_job.h"
#include "render/rp_calls.h"

namespace {

// Holds the percentage last shown. PrnProgressUpdate and OnPercent compare against it, and DrawBar
// takes the bar's length from it.
constexpr char PERCENT_PROPERTY[] = "PrintProgressPercent";
// PrintOutputState flags.
constexpr uint32_t STATE_3D_CONTROLS = 1u << 0;
// With this flag PrnProgressUpdate neither pumps nor shows anything, and the request's query goes
// to the preview's cancel test.
constexpr uint32_t STATE_PREVIEW_ONLY = 1u << 1;
// markFlags: the preview draws so that a key or a click interrupts it.
constexpr uint32_t MARK_INTERRUPTIBLE = 1u << 24;
// The formats of ProgressTexts, in its order.
enum { TEXT_PERCENT, TEXT_PAGE, TEXT_COMPOSITE, TEXT_SEPARATION, TEXT_TILE, TEXT_BAND };
// The weight of one extra unit in the total: 3 extra units add 147.
constexpr int64_t UNITS_PER_EXTRA = 49;
constexpr DWORD POLL_INTERVAL = 100;  // ms
// Device chains of the screen and of the printers.
constexpr int32_t CHAIN_SCREEN = 1, CHAIN_SCREEN_IMAGE = 20;
// PrnQueryCancelFromRequest reports progress for these chains and answers 0 for other types.
constexpr int32_t CHAIN_RASTER_PRINTER = 8, CHAIN_POSTSCRIPT = 15, CHAIN_PRINTER = 16;
// A spot plate's role in the plate line: one of its own for every printed plate.
constexpr int32_t SPOT_ROLE_BASE = 1000;
// Put in lastPlate by a reset so that the first plate differs from it and gets its line. It lies
// just below SPOT_ROLE_BASE, so no spot plate's role can equal it.
constexpr int32_t NO_PLATE = 999;
constexpr int PERCENT_LINE_BYTES = 64;

char g_helpFile[MAX_PATH];

PrintOutputState* StateOf(const PrintJob* job) { return job ? job->outputState : nullptr; }
HWND WindowOf(const PrintJob* job) {
  const PrintOutputState* state = StateOf(job);
  return state ? state->progressWindow : 0;
}
bool PreviewRuns(const PrintJob* job) { return job->markFlags & MARK_PREVIEW_RUNNING; }
// The caller reports progress through its own cancel query.
bool RequestDecides(const PrintJob* job) {
  // A running preview does not use the query, even when the request has one.
  return !PreviewRuns(job) && job->request && job->request->cancelQuery;
}
// The request's cancel query asked; its stop cancels the job.
int32_t AskRequest(PrintJob* job, int32_t percent) {
  // Needs RequestDecides to be true, since neither the request nor its query is tested here. A
  // nonzero answer means stop.
  if (!job->request->cancelQuery(percent, job->request)) return 0;
  job->cancelled = 1;
  return 1;
}

int64_t PageUnits(const PrintJob* job, int32_t page) {
  if (!job->pageRecs || job->pageRecCount <= 0) return 0;
  const PrintPageRec& rec = job->pageRecs[PrnPageIndexOf(job, page)];
  // The record found may belong to another page; then the page counts nothing. A negative measure
  // count is taken as 0.
  return rec.pageNumber == page ? std::max(rec.measureCount, 0) : 0;
}

void SetTotal(PrintJob* job, int64_t total) {
  // Totals are multiplied in 64 bits and cut to the 32-bit field here, so a huge job ends at
  // INT32_MAX and does not wrap to a negative total.
  job->progressTexts->totalUnits = int32_t(std::clamp<int64_t>(total, 0, INT32_MAX));
}

const char* Format(const PrintJob* job, int which) { return job->progressTexts->texts[which]; }
// One scratch buffer of PRN_PATH_BYTES serves all lines, so each text must be set in the window
// before the next is formatted.
char* Work(const PrintJob* job) { return job->progressTexts->work; }

void SetLine(HWND window, int id, const char* text) {
  // Without a window the text is dropped, yet the callers still record their last values.
  if (window) SetDlgItemTextA(window, id, text);
}

// The page (or document) line, written when the page changed.
void PageLine(PrintJob* job, int32_t page) {
  ProgressTexts* p = job->progressTexts;
  if (page == p->lastPage) return;
  p->lastPage = page;
  const PrintRequest* request = job->request;
  if (request && (request->callerOptions & CALLER_DOCUMENTS)) {
    // The page is the document's index among the names.
    const bool named = request->documentNames && page >= 0 && page < request->documentCount &&
                       request->documentNames[page];
    SetLine(WindowOf(job), PRN_ID_PROGRESS_PAGE, named ? PathFileName(request->documentNames[page]) : "");
    return;
  }
  std::snprintf(Work(job), PRN_PATH_BYTES, Format(job, TEXT_PAGE), page);
  SetLine(WindowOf(job), PRN_ID_PROGRESS_PAGE, Work(job));
}

// The plate line, written when the plate changed: the separation's colour, or the composite.
void PlateLine(PrintJob* job) {
  ProgressTexts* p = job->progressTexts;
  const PrintOutputState* state = job->outputState;
  int32_t role = PrnCurrentPlateSlot(job, state);
  // Spot plates share one slot number, which would hide a change from one to the next. With 5
  // plate pages begun the role is 1005, with 6 it is 1006, so the line is written again.
  if (role == PLATE_SLOT_SPOT) role = SPOT_ROLE_BASE + job->platePagesBegun;
  if (role == p->lastPlate) return;
  p->lastPlate = role;
  if (job->outputFlags & OUT_SEPARATIONS) {
    char name[PS_PLATE_NAME_BYTES] = "";
    PrnPlateColorLabel(&state->plateColor, name);
    std::snprintf(Work(job), PRN_PATH_BYTES, Format(job, TEXT_SEPARATION), name);
    SetLine(WindowOf(job), PRN_ID_PROGRESS_PLATE, Work(job));
  } else {
    SetLine(WindowOf(job), PRN_ID_PROGRESS_PLATE, Format(job, TEXT_COMPOSITE));
  }
}

// The tile line while tiling, the band line while a Windows printer prints in bands.
void TileLine(PrintJob* job) {
  ProgressTexts* p = job->progressTexts;
  // Tiles and bands share one line of the window, and tiling wins when both apply. Each keeps its
  // own last value, so the line is written only when its counter moves.
  if (job->outputFlags & OUT_TILING) {
    if (job->tilesBegun == p->lastTiles) return;
    p->lastTiles = job->tilesBegun;
    std::snprintf(Work(job), PRN_PATH_BYTES, Format(job, TEXT_TILE), job->tilesBegun, job->tileCount);
  } else if (PrnOutputMode(job) == PRN_MODE_DRIVER && (job->deviceFlags & DEV_BANDS)) {
    if (job->bandsOfPage == p->lastBands) return;
    p->lastBands = job->bandsOfPage;
    std::snprintf(Work(job), PRN_PATH_BYTES, Format(job, TEXT_BAND), job->bandsOfPage);
  } else {
    return;
  }
  SetLine(WindowOf(job), PRN_ID_PROGRESS_TILE, Work(job));
}

// Lets the window and every other window of the thread work until no message waits or the job
// is cancelled. A quit taken on the way is posted again, so that the program still quits.
void PumpMessages(PrintJob* job) {
  MSG msg;
  bool quit = false;
  int quitCode = 0;
  // The flag is tested before each message, because a message dispatched here can be the Cancel
  // that sets it.
  while (!job->cancelled && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit is held back until the loop is over; posted again inside it, PeekMessageA would
      // keep finding it and the loop would not end.
      quit = true;
      quitCode = int(msg.wParam);
      continue;
    }
    // Read anew for each message, since a Cancel dispatched just before has destroyed the window.
    const HWND window = WindowOf(job);
    if (window && IsDialogMessageA(window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (quit) PostQuitMessage(quitCode);
}

// --- The preview's cancel test

bool ModifierKey(WPARAM key) {
  // Pressing one of these keys alone does not stop the drawing.
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL ||
         key == VK_NUMLOCK || key == VK_SCROLL;
}

// Whether a waiting message stops the preview's drawing; the others are handled at once.
bool StopsPreview(const PrintJob* job, const MSG& msg) {
  // Closing counts only for the preview window, or for the owner window through its system menu.
  // Messages not listed, such as mouse clicks, stop the drawing.
  switch (msg.message) {
    case WM_CLOSE:
    case WM_DESTROY: return msg.hwnd == job->previewWindow;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return !ModifierKey(msg.wParam);
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 still
      // compares as SC_CLOSE, 0xF060.
      return (msg.wParam & 0xFFF0) == SC_CLOSE && job->request && msg.hwnd == job->request->ownerWindow;
    case WM_SETFOCUS:
    case WM_PAINT:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
    case WM_KEYUP:
    case WM_TIMER:
    case WM_SYSTIMER:
    case WM_MOUSEMOVE: return false;
    default: return true;
  }
}

// --- The window

PrintJob* JobOf(HWND dialog) { return reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

void SetPercentLine(HWND dialog, const PrintJob* job, int32_t percent) {
  // A buffer of its own keeps the shared scratch text untouched.
  char line[PERCENT_LINE_BYTES];
  std::snprintf(line, sizeof line, Format(job, TEXT_PERCENT), percent);
  SetDlgItemTextA(dialog, PRN_ID_PROGRESS_PERCENT, line);
}

// The document, the printer and where its output goes, in the format the line carries.
void SetPrinterLine(HWND dialog, const PrintJob* job) {
  char format[PRN_PATH_BYTES] = "";
  // The control's template text is the format and is overwritten by the result, so this can be
  // done only once for each window; OnInit does it.
  GetDlgItemTextA(dialog, PRN_ID_PROGRESS_PRINTER, format, sizeof format);
  const char* document = job->documentPath[0] ? PathFileName(job->documentPath) : job->title;
  const char* where = job->outputFlags & OUT_TO_FILE ? job->outputName : job->portName;
  char line[3 * PRN_PATH_BYTES];
  std::snprintf(line, sizeof line, format, document, job->deviceName ? job->deviceName : "",
                where ? where : "");
  SetDlgItemTextA(dialog, PRN_ID_PROGRESS_PRINTER, line);
}

BOOL OnInit(HWND dialog, PrintJob* job) {
  // Stored first, because every message after WM_INITDIALOG gets its job from here. The output
  // state read below is never null, as PrnProgressCreate makes no window without one.
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(job));
  if (job->outputState->flags & STATE_3D_CONTROLS) UiSetFontAll(dialog);
  SetPropA(dialog, PERCENT_PROPERTY, 0);
  SetPercentLine(dialog, job, 0);
  SetPrinterLine(dialog, job);
  DlgRestorePlacement(AppGetInstance(), dialog, PRN_PROGRESS_DIALOG);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  return TRUE;
}

// The user's Cancel: a PostScript job on the printer gets its closing texts before it stops.
void OnCancel(PrintJob* job) {
  // The test sends the closing texts at most once. When the job was already cancelled, by a query
  // or an earlier command, only the window is left to destroy.
  if (!job->cancelled) {
    if (PrnOutputMode(job) == PRN_MODE_PASS_THROUGH) PrnPsCloseTexts(job, job->outputState);
    job->cancelled = 1;
  }
  PrnProgressDestroy(job);
}

void OnPercent(HWND dialog, const PrintJob* job, int32_t percent) {
  if (HANDLE(percent) == GetPropA(dialog, PERCENT_PROPERTY)) return;
  SetPercentLine(dialog, job, percent);
  // The new value must be in the property before the bar is repainted, since DrawBar reads it
  // there. UpdateWindow paints at once and does not wait for the output code to pump messages
  // again.
  SetPropA(dialog, PERCENT_PROPERTY, HANDLE(percent));
  const HWND bar = GetDlgItem(dialog, PRN_ID_PROGRESS_BAR);
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
}

// The bar: the part done from the left, in the selection colour.
void DrawBar(HWND dialog, const DRAWITEMSTRUCT* item) {
  const int32_t percent = int32_t(GetPropA(dialog, PERCENT_PROPERTY));
  RECT done = item->rcItem;
  // Rounds down: a bar 200 pixels wide at 25 percent gives 201 * 25 / 100 = 50 pixels.
  done.right = done.left + (done.right - done.left + 1) * percent / 100;
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
  FillRect(item->hDC, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
}

}  // namespace

// Gives 1 when progress can be reported and 0 when a window is already open or something could not
// be made. Texts left from an earlier print are used again, but loaded and reset.
int32_t PrnProgressCreate(HWND owner, PrintJob* job) {
  if (WindowOf(job)) return 0;
  PrintOutputState* state = StateOf(job);
  if (state) state->flags = (state->flags & ~STATE_3D_CONTROLS) | (InstUse3dControls() ? STATE_3D_CONTROLS : 0);
  if (!job->progressTexts && !ProgressTextsCreate(job)) return 0;
  ProgressTextsLoad(job->progressTexts);
  PrnProgressTotal(job);
  // A request with a cancel query shows progress itself, so no window is made and the owner stays
  // enabled.
  if (RequestDecides(job)) return 1;
  if (!state) return 0;
  state->progressWindow = CreateDialogParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_PROGRESS_DIALOG),
                                             owner, PrnProgressDlgProc, LPARAM(job));
  if (!state->progressWindow) return 0;
  // The window is modeless, so disabling the owner is what keeps the user out of it while messages
  // are pumped. It is done only once the window exists, and PrnProgressDestroy undoes it.
  EnableWindow(owner, FALSE);
  return 1;
}

int32_t PrnProgressDestroy(PrintJob* job) {
  const HWND window = WindowOf(job);
  if (!window) return 0;
  // Cleared before the window goes, so messages handled during the destruction find no window and
  // a nested call returns 0.
  job->outputState->progressWindow = 0;
  RemovePropA(window, PERCENT_PROPERTY);
  const HWND owner = GetWindow(window, GW_OWNER);
  // The owner must be enabled before the window is destroyed; Windows cannot activate a disabled
  // owner and would bring another window to the front.
  if (owner) EnableWindow(owner, TRUE);
  DestroyWindow(window);
  return 1;
}

void PrnProgressTotal(PrintJob* job) {
  ProgressTexts* p = job->progressTexts;
  if (!p) return;
  // The bands of the last page the printer printed, kept when its document ended.
  const int32_t bands = std::max(p->lastBands, 1);
  p->lastPage = 0;
  p->lastPlate = NO_PLATE;
  // The band count was read above, before this line clears it.
  p->doneUnits = p->lastChainCount = p->totalUnits = p->lastBands = p->lastTiles = 0;
  // Pages of 10 and 20 measures give 30 units; 4 plates make 120, and 2 rows by 2 columns of the
  // same page make 480. Counts below 1 are raised to 1 so that they cannot wipe out the total.
  int64_t total = 0;
  if (job->pageList)
    for (int32_t i = 0; i < job->pageListCount; ++i) total += PageUnits(job, job->pageList[i]);
  const int mode = PrnOutputMode(job);
  if (mode <= PRN_MODE_FILE) total += UNITS_PER_EXTRA * std::max(job->extraUnits, 0);
  if (job->outputFlags & OUT_SEPARATIONS) total *= std::max(job->plateCount, 1);
  if (job->outputFlags & OUT_SAME_PAGES) total *= int64_t(std::max(job->rows, 1)) * std::max(job->columns, 1);
  if (job->deviceFlags & DEV_BANDS) total *= bands;
  // Copies multiply the work only for a driver job without DEV_COPIES.
  if (mode == PRN_MODE_DRIVER && !(job->deviceFlags & DEV_COPIES)) total *= std::max(job->copies, 1);
  SetTotal(job, total);
}

// Multiplies the total in place, so it belongs once after each PrnProgressTotal: 120 units on 6
// tiles become 720, and a second call would make 4320.
void PrnProgressTotalTiles(PrintJob* job) {
  if (job->progressTexts && (job->outputFlags & OUT_TILING))
    SetTotal(job, int64_t(job->progressTexts->totalUnits) * std::max(job->tileCount, 1));
}

int32_t PrnProgressPercent(PrintJob* job) {
  const ProgressTexts* p = job->progressTexts;
  if (!p || p->totalUnits <= 0) return 0;
  // With 45 of 120 units done this is 4500 / 120 = 37. The cap at 99 covers work that reaches or
  // passes the estimated total.
  return int32_t(std::min<int64_t>(int64_t(p->doneUnits) * 100 / p->totalUnits, 99));
}

// The result tells whether the percentage is a multiple of 4, which PrnQueryCancel uses to do its
// costly work less often: 36 gives 1, 37 gives 0.
int32_t PrnProgressFromChain(PrintJob* job, int32_t* percentOut) {
  ProgressTexts* p = job->progressTexts;
  if (p && job->deviceChain) {
    const int32_t count = RpGetItemCount(job->deviceChain);
    if (count != p->lastChainCount) {
      // Both growth and shrinking of the chain count as work: going from 0 to 500 items and back
      // to 0 adds 1000 units. The sum is made in 64 bits and held at INT32_MAX.
      const int64_t done = int64_t(p->doneUnits) + std::abs(int64_t(count) - p->lastChainCount);
      p->doneUnits = int32_t(std::min<int64_t>(done, INT32_MAX));
      p->lastChainCount = count;
    }
  }
  *percentOut = PrnProgressPercent(job);
  return *percentOut % 4 == 0;
}

// Gives 0 when the job was already cancelled on entry, else 1, also without a window. A Cancel
// taken in by this call's own pump shows in the next result.
int32_t PrnProgressUpdate(PrintJob* job, int32_t percent) {
  if (job->cancelled) return 0;
  const PrintOutputState* state = StateOf(job);
  if (!state || !state->progressWindow || (state->flags & STATE_PREVIEW_ONLY)) return 1;
  percent = std::min(percent, 100);
  EnableWindow(state->progressWindow, TRUE);
  PumpMessages(job);
  // Fetched again after the pump, which may have destroyed the window.
  const HWND window = WindowOf(job);
  // Only a higher percentage is sent, so the bar does not run backwards when a total is enlarged
  // during the print.
  if (window && int32_t(GetPropA(window, PERCENT_PROPERTY)) < percent)
    SendMessageA(window, PRN_MSG_PROGRESS, WPARAM(percent), 0);
  return 1;
}

// The update comes first and may close the window, so the handle is read after it. A null text
// means the line is worked out from the job; a given text is written each time and leaves the
// remembered page, plate and tile alone.
int32_t PrnProgressUpdateTexts(PrintJob* job, int32_t percent, int32_t page, const char* pageText,
                               const char* plateText, const char* tileText) {
  const int32_t result = PrnProgressUpdate(job, percent);
  if (!job->progressTexts) return result;
  const HWND window = WindowOf(job);
  if (pageText) SetLine(window, PRN_ID_PROGRESS_PAGE, pageText);
  else PageLine(job, page);
  if (plateText) SetLine(window, PRN_ID_PROGRESS_PLATE, plateText);
  else if (job->outputState) PlateLine(job);
  if (tileText) SetLine(window, PRN_ID_PROGRESS_TILE, tileText);
  else TileLine(job);
  return result;
}

void PrnProgressLines(PrintJob* job, int32_t page) {
  if (!job->progressTexts || !job->outputState) return;
  PageLine(job, page);
  PlateLine(job);
  TileLine(job);
}

// Counts one unit per call and gives 1 to stop, the reverse of PrnProgressUpdate, hence the
// negation at the end. Screen chains are not counted.
int32_t PrnProgressStep(PrintJob* job) {
  const int32_t type = job->deviceChain ? RpGetTargetType(job->deviceChain) : 0;
  if (type == CHAIN_SCREEN || type == CHAIN_SCREEN_IMAGE) return PrnPreviewPollCancel(job);
  if (job->progressTexts && job->progressTexts->doneUnits < INT32_MAX) ++job->progressTexts->doneUnits;
  const int32_t percent = PrnProgressPercent(job);
  if (RequestDecides(job)) return AskRequest(job, percent);
  return !PrnProgressUpdate(job, percent);
}

int32_t PrnQueryCancel(PrintJob* job) {
  int32_t percent = 0;
  // Between multiples of 4 percent it answers 0 at once, without asking the request or pumping
  // messages.
  if (!job || !job->outputState || !PrnProgressFromChain(job, &percent)) return 0;
  if (RequestDecides(job)) return AskRequest(job, percent);
  return !PrnProgressUpdate(job, percent);
}

int32_t PrnQueryCancelFromRequest(PrintRequest* request) {
  PrintJob* job = request ? request->job : nullptr;
  if (!job || !job->outputState || !job->deviceChain) return 0;
  if (job->outputState->flags & STATE_PREVIEW_ONLY) return PrnPreviewPollCancel(job);
  const int32_t type = RpGetTargetType(job->deviceChain);
  if (type != CHAIN_RASTER_PRINTER && type != CHAIN_POSTSCRIPT && type != CHAIN_PRINTER) return 0;
  int32_t percent = 0;
  // The result is ignored, so unlike PrnQueryCancel this updates the lines and the window at every
  // call.
  PrnProgressFromChain(job, &percent);
  if (RequestDecides(job)) return AskRequest(job, percent);
  PrnProgressLines(job, job->outputState->pageNumber);
  return !PrnProgressUpdate(job, percent);
}

int32_t PrnPreviewPollCancel(PrintJob* job) {
  if (!(job->markFlags & MARK_INTERRUPTIBLE)) return 0;
  if (job->cancelled) return 1;
  const DWORD now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 is 32 ms, still
  // inside the interval.
  if (now - job->lastCancelPoll < POLL_INTERVAL) return 0;
  MSG msg;
  // The message is only looked at, so one that stops the drawing stays in the queue for the normal
  // message loop to carry out.
  while (PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE)) {
    if (StopsPreview(job, msg)) {
      job->cancelled = 1;
      break;
    }
    // Takes out the message just seen by its window and number, then handles it here so that the
    // loop can move on.
    PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  job->lastCancelPoll = now;
  return job->cancelled;
}

INT_PTR PrnProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  PrintJob* job = JobOf(dialog);
  if (!job) return FALSE;
  // Once the job is cancelled, whoever did it, the next message makes the window close itself. The
  // command is posted, so the current message is finished before OnCancel destroys the window.
  if (job->cancelled) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      OnCancel(job);
      return TRUE;
    case PRN_MSG_PROGRESS: OnPercent(dialog, job, int32_t(wParam)); return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Other owner-drawn items are left to the default handling.
      if (item->CtlID != UINT(PRN_ID_PROGRESS_BAR)) return FALSE;
      DrawBar(dialog, item);
      return TRUE;
    }
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_PROGRESS_DIALOG);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam, PRN_PROGRESS_DIALOG);
    // Saved here because the window still has its position while WM_DESTROY is handled.
    case WM_DESTROY: DlgSavePlacement(AppGetInstance(), dialog, PRN_PROGRESS_DIALOG); return FALSE;
    default: return FALSE;
  }
}
