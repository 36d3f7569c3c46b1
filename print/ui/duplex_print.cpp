#include "print/ui/duplex_print.h"

#include <string>
#include <utility>

#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/text.h"
#include "platform/print/dev_mode.h"
#include "print/output/output_steps.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "print/ui/print_run.h"

namespace {

constexpr char kInstructionDocName[] = "Two-sided printing";
constexpr char kClosingText[] = "Printing done";  // 13 characters
constexpr UINT kBottomLine = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;

bool PassThrough(const PrintJob* job) { return PrnOutputMode(job) == PRN_MODE_PASS_THROUGH; }

// A PostScript document ended before it received a page gets its closing texts first.
void CloseEmptyDocument(PrintJob* job) {
  if (PassThrough(job)) PrnPsCloseTexts(job, job->outputState);
}

HWND Owner(const PrintJob* job) { return job->request ? job->request->ownerWindow : 0; }

// The run's message boxes belong to its progress window.
HWND BoxOwner(const PrintOutputState* state) { return state ? state->progressWindow : 0; }

DEVMODEA* LockMode(PrintJob* job) {
  if (!job->deviceMode || MemBlockSize(job->deviceMode) < sizeof(DEVMODEA)) return nullptr;
  return static_cast<DEVMODEA*>(MemBlockLock(job->deviceMode));
}

// A document of one page on the job's printer, one copy (and portrait when asked): the device
// context made straight on the platform, not through the device chain, and the device mode
// put back after. Nothing prints when the context or the document cannot be made.
template <typename Draw>
void ExtraPage(PrintJob* job, const char* docName, bool portrait, Draw draw) {
  DEVMODEA* dm = LockMode(job);
  SHORT copies = 1, orientation = DMORIENT_PORTRAIT;
  if (dm) {
    copies = dm->dmCopies;
    orientation = dm->dmOrientation;
    dm->dmCopies = 1;
    if (portrait) dm->dmOrientation = DMORIENT_PORTRAIT;
  }
  const HDC dc = CreateDCA(job->driverName, job->deviceName, nullptr, dm);
  if (dc) {
    DOCINFOA info = {sizeof(DOCINFOA), docName, nullptr, nullptr, 0};
    if (StartDocA(dc, &info) > 0) {
      if (StartPage(dc) > 0) {
        draw(dc, orientation);
        EndPage(dc);
      }
      EndDoc(dc);
    }
    DeleteDC(dc);
  }
  if (dm) {
    dm->dmCopies = copies;
    dm->dmOrientation = orientation;
    MemBlockUnlock(job->deviceMode);
  }
}

int32_t Ask(const PrintOutputState* state, UINT text, UINT style) {
  return ReportMessageBox(BoxOwner(state), ResLoadString(text),
                          ResLoadString(PRN_STR_DUPLEX_CAPTION), style);
}

int ManualLoop(PrintJob* job, const DuplexAnswers* A) {
  SheetLayout* L = job->sheetLayout;
  PrnSheetStartManual(L, A);
  if (DuplexYes(A, DUPLEX_INSTRUCTIONS_FIRST)) {
    CloseEmptyDocument(job);
    job->cancelled = 0;
    PrnDocEnd(job);
    PrnDuplexInstructionPage(job, A);
    PrnDocBegin(Owner(job), job);
  }
  const int32_t firstSide = L->side;
  bool promptPending = true;
  int result = 1;
  while (result && PrnSheetNextManual(L, job->sheetCursor, A)) {
    if (promptPending && L->side != firstSide) {
      promptPending = false;
      if (!PrnDuplexTurnPrompt(A, job, job->outputState)) break;
    }
    result = PrnPrintSheet(job);
  }
  if (!DuplexYes(A, DUPLEX_CLOSING_AT_TURN)) {
    PrnDocEnd(job);
    PrnDuplexClosingPage(job);
    PrnDocBegin(Owner(job), job);
    CloseEmptyDocument(job);
  }
  return result;
}

}  // namespace

int PrnPrintSheetsTwoPass(PrintJob* job, int* result) {
  SheetLayout* L = job->sheetLayout;
  DuplexAnswers answers = {};
  if (!L || !L->twoSided || (L->layoutFlags & SHEET_PRINTER_DUPLEX) ||
      (job->deviceFlags & DEV_DUPLEX) || !PrnReadDuplexAnswers(job, &answers))
    return 0;
  switch (Ask(job->outputState, PRN_STR_DUPLEX_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      *result = 1;
      return 1;
    case IDYES:
      *result = ManualLoop(job, &answers);
      return 1;
    default:
      return 0;
  }
}

int32_t PrnDuplexTurnPrompt(const DuplexAnswers* A, PrintJob* job, PrintOutputState* state) {
  if (!DuplexYes(A, DUPLEX_INSTRUCTIONS_FIRST)) {
    // The first pass goes to the printer before the page that shows how to put it back.
    PrnDocEnd(job);
    PrnDuplexInstructionPage(job, A);
    PrnDocBegin(Owner(job), job);
    CloseEmptyDocument(job);
  }
  PrnDocEnd(job);
  const int32_t answer = Ask(state, PRN_STR_DUPLEX_TURN, MB_OKCANCEL | MB_ICONEXCLAMATION);
  PrnDocBegin(Owner(job), job);
  if (answer == IDCANCEL) return 0;
  if (DuplexYes(A, DUPLEX_CLOSING_AT_TURN)) {
    CloseEmptyDocument(job);
    PrnDocEnd(job);
    PrnDuplexClosingPage(job);
    PrnDocBegin(Owner(job), job);
  }
  return 1;
}

void PrnDuplexInstructionPage(PrintJob* job, const DuplexAnswers* A) {
  const std::string line = std::string(ResLoadString(PRN_STR_DUPLEX_LINE_START)) +
                           ResLoadString(DuplexYes(A, DUPLEX_TEXT_CHOICE) ? PRN_STR_DUPLEX_TEXT_A
                                                                    : PRN_STR_DUPLEX_TEXT_B) +
                           ResLoadString(PRN_STR_DUPLEX_LINE_END);
  const std::string heading = ResLoadString(PRN_STR_DUPLEX_HEADING);
  ExtraPage(job, kInstructionDocName, true, [&](HDC dc, SHORT orientation) {
    SetMapMode(dc, MM_ANISOTROPIC);
    const int W = GetDeviceCaps(dc, HORZRES), H = GetDeviceCaps(dc, VERTRES);
    RECT text = {0, 0, W, H};
    const HPEN black = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    const HGDIOBJ old = SelectObject(dc, black);
    const bool landscape = orientation == DMORIENT_LANDSCAPE;
    const int down = DuplexYes(A, DUPLEX_ARROWS_FLIPPED) != landscape ? 1 : 0;
    PrnDrawFeedArrow(dc, W / 3, H / 3, W - W / 3, H - H / 3, down);
    DrawTextA(dc, heading.c_str(), -1, &text, kBottomLine);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    text.bottom -= metrics.tmHeight + metrics.tmHeight / 2;
    DrawTextA(dc, line.c_str(), -1, &text, kBottomLine);
    const HPEN blue = CreatePen(PS_DASHDOT, 3, RGB(0, 0, 255));
    SelectObject(dc, blue);
    PrnDrawSideArrow(dc, W / 3, H / 3, W - W / 3, H - H / 3, down);
    SelectObject(dc, old);
    DeleteObject(black);
    DeleteObject(blue);
  });
}

void PrnDuplexClosingPage(PrintJob* job) {
  ExtraPage(job, nullptr, false, [](HDC dc, SHORT) {
    const HPEN cyan = CreatePen(PS_SOLID, 3, RGB(0, 255, 255));
    const HGDIOBJ old = SelectObject(dc, cyan);
    SetTextColor(dc, RGB(0, 0, 255));
    RECT rect = {0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    DrawTextA(dc, kClosingText, -1, &rect, kBottomLine);
    SetTextColor(dc, RGB(0, 255, 0));
    DrawTextA(dc, kClosingText, -1, &rect, kBottomLine);
    SelectObject(dc, old);
    DeleteObject(cyan);
  });
}

void PrnDrawFeedArrow(HDC dc, int l, int t, int r, int b, int down) {
  const int mx = l + (r - l) / 2, my = t + (b - t) / 2;
  if (down) std::swap(t, b);
  const POINT points[7] = {{mx, b}, {mx, my}, {l, my}, {mx, t}, {r, my}, {mx, my}, {mx, b}};
  Polyline(dc, points, 7);
}

void PrnDrawSideArrow(HDC dc, int l, int t, int r, int b, int down) {
  const int y = down ? t + (b - t) / 4 : b + (t - b) / 4;
  const int x = l + (r - l) / 4;
  const int h = (b - y) / 4;
  const POINT points[7] = {{r, y}, {x, y}, {x, y - h}, {l, y}, {x, y + h}, {x, y}, {r, y}};
  Polyline(dc, points, 7);
}
