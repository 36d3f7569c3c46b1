/*
 * Runs a modal dialog that edits the sheet layout of a print job: rows, columns, margins, gaps and
 * the options tied to them. A control's command goes through OnCommand to a handler that writes
 * straight into the job, and the preview draws from that same job, so an edit shows after a
 * repaint. Because the job changes while the dialog is open, OnInit keeps a copy of the fields
 * first and Cancel puts it back. Options that compute margins or gaps keep the values they replace
 * in a global, and PaperEditorEnable then greys what the current options decide.
 */
#include "print/ui/paper_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "print/paper_store.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_strings.h"
#include "print/sheet_layout.h"
#include "print/ui/dialog_help.h"
#include "print/ui/dialog_items.h"
#include "print/ui/layout_lists.h"
#include "print/ui/length_units.h"
#include "print/ui/store_name_dialog.h"
#include "print/ui/sunken_frame.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr char kPreviewClass[] = "LimnerPaperPreview";
constexpr int ID_HELP_BUTTON = 9;
// These are printf formats and must fit the arguments passed: 12858 gets the paper's name as a
// string, 13304 two doubles (across, then down) and 13305 one double.
enum : UINT {
  STR_DELETE_PAPER = 12858,
  STR_REPLACE_PAPER = 13014,
  STR_OVERFLOW = 13304,
  STR_SCALE = 13305,
};
constexpr int32_t kLengthMax = 457200000;  // 1800 inches
// The maximum above makes 457200000 / 1800 = 254000 units to the inch, so one step is 2540 /
// 254000 = 0.01 inch.
constexpr int32_t kLengthStep = 2540;
// In pixels from the picture's bottom edge: the label's rectangle begins 25 above it, while the
// paper is fitted into the height less 20.
constexpr int kLabelRise = 25, kLabelBand = 20;

const int kMargins[] = {PAPER_ID_LEFT, PAPER_ID_TOP, PAPER_ID_RIGHT, PAPER_ID_BOTTOM};
const int kGaps[] = {PAPER_ID_GAP_X, PAPER_ID_GAP_Y};

// What the editor changes in the job, kept when it opens for Cancel.
struct PaperFields {
  int32_t rows, columns, gapX, gapY;
  int32_t marginLeft, marginTop, marginRight, marginBottom;
  uint32_t deviceFlags, outputFlags;
  int32_t paperIndex;
  char paperName[sizeof PrintJob::paperName];
};

// For the program run: the values each option keeps while it is on, to give back when it goes
// off again.
struct KeptValues {
  int32_t margins[4];  // left, top, right, bottom, by the centring
  int32_t right, bottom;  // by the equal margins
  int32_t gapX, gapY;  // by the even gaps
};
KeptValues g_kept;
// A single slot for the whole program, which is enough because the editor is modal. A second
// editor opened at the same time would overwrite what the first needs for Cancel.
PaperFields g_opened;
char g_helpFile[MAX_PATH];

// The list is filled by position, so it must follow the order of the struct's members. PutFields
// is the mirror image: a setting that the editor starts to change has to be added to the struct
// and to both functions, or Cancel would leave it changed.
PaperFields FieldsOf(const PrintJob* job) {
  PaperFields f = {job->rows, job->columns, job->gapX, job->gapY, job->marginLeft, job->marginTop,
                   job->marginRight, job->marginBottom, job->deviceFlags, job->outputFlags,
                   job->paperIndex, ""};
  lstrcpynA(f.paperName, job->paperName, sizeof f.paperName);
  return f;
}

void PutFields(PrintJob* job, const PaperFields& f) {
  job->rows = f.rows;
  job->columns = f.columns;
  job->gapX = f.gapX;
  job->gapY = f.gapY;
  job->marginLeft = f.marginLeft;
  job->marginTop = f.marginTop;
  job->marginRight = f.marginRight;
  job->marginBottom = f.marginBottom;
  job->deviceFlags = f.deviceFlags;
  job->outputFlags = f.outputFlags;
  job->paperIndex = f.paperIndex;
  lstrcpynA(job->paperName, f.paperName, sizeof job->paperName);
}

PrintJob* JobOf(HWND dialog) { return reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Fields answer in doubles: a length shown in another unit comes back a hair off its value.
int32_t FieldValue(HWND dialog, int id) { return int32_t(std::lround(VfGetValue(dialog, id, VF_INTERNAL))); }
int32_t CountValue(HWND dialog, int id) { return int32_t(std::lround(VfGetValue(dialog, id, UNIT_COUNT_WHOLE))); }

void ShowMargins(HWND dialog, const PrintJob* job) {
  VfSetValue(dialog, PAPER_ID_LEFT, job->marginLeft, VF_INTERNAL);
  VfSetValue(dialog, PAPER_ID_TOP, job->marginTop, VF_INTERNAL);
  VfSetValue(dialog, PAPER_ID_RIGHT, job->marginRight, VF_INTERNAL);
  VfSetValue(dialog, PAPER_ID_BOTTOM, job->marginBottom, VF_INTERNAL);
}

void ShowGaps(HWND dialog, const PrintJob* job) {
  VfSetValue(dialog, PAPER_ID_GAP_X, job->gapX, VF_INTERNAL);
  VfSetValue(dialog, PAPER_ID_GAP_Y, job->gapY, VF_INTERNAL);
}

void ShowAll(HWND dialog, const PrintJob* job) {
  VfSetValue(dialog, PAPER_ID_ROWS, job->rows, UNIT_COUNT_WHOLE);
  VfSetValue(dialog, PAPER_ID_COLUMNS, job->columns, UNIT_COUNT_WHOLE);
  ShowMargins(dialog, job);
  ShowGaps(dialog, job);
  // DEV_LAYOUT_OPTION is the bit behind the even gaps box; OnEvenGaps and RespreadGaps go by the
  // same bit.
  CheckItem(dialog, PAPER_ID_EVEN_GAPS, job->deviceFlags & DEV_LAYOUT_OPTION);
  CheckItem(dialog, PAPER_ID_CENTRE, job->deviceFlags & DEV_CENTRE);
  CheckItem(dialog, PAPER_ID_EQUAL_MARGINS, job->deviceFlags & DEV_EQUAL_MARGINS);
  CheckItem(dialog, PAPER_ID_SAME_PAGES, job->outputFlags & OUT_SAME_PAGES);
  CheckItem(dialog, PAPER_ID_NO_SHRINK, job->deviceFlags & DEV_NO_SHRINK);
}

void MakeFields(HWND dialog, const PrintJob* job) {
  for (int id : {PAPER_ID_ROWS, PAPER_ID_COLUMNS}) {
    VfAttach(dialog, id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    VfSetLimits(dialog, id, 1, PRN_PAPER_MAX_CELLS, 1, nullptr, UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
    // Two characters are enough for a count, and OnGrid still clamps what comes back to 1 through
    // PRN_PAPER_MAX_CELLS.
    VfLimitText(dialog, id, 2);
    VfSetRounding(dialog, id, 0);
  }
  const int unit = PrnUiLengthUnit(job);
  for (int id : kMargins) VfAttach(dialog, id, 0, 0, 0, 0, nullptr);
  for (int id : kGaps) VfAttach(dialog, id, 0, 0, 0, 0, nullptr);
  for (int id : {PAPER_ID_LEFT, PAPER_ID_TOP, PAPER_ID_RIGHT, PAPER_ID_BOTTOM, PAPER_ID_GAP_X, PAPER_ID_GAP_Y}) {
    VfSetLimits(dialog, id, 0, kLengthMax, 0, nullptr, unit, 0, kLengthStep, VF_INTERNAL);
    VfSetUnitRes(dialog, id, unit, PrnUiResolution(job));
  }
  PrnUiFillUnits(dialog, PAPER_ID_MARGIN_UNIT, unit);
  PrnUiFillUnits(dialog, PAPER_ID_GAP_UNIT, unit);
}

// The paper combo's text, empty with nothing chosen.
void PaperText(HWND dialog, char (&name)[sizeof PrintJob::paperName]) {
  name[0] = 0;
  const HWND combo = GetDlgItem(dialog, PAPER_ID_PAPERS);
  // CB_GETLBTEXT copies without a size limit, so the length is asked for first. That length leaves
  // out the terminator, hence the strict comparison. A name that would not fit counts as nothing
  // chosen.
  const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index != CB_ERR && SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(index), 0) < LRESULT(sizeof name))
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(name));
}

// The stored papers again, with `select` chosen (none for null or one not listed).
void FillPapers(HWND dialog, PrintJob* job, const char* select) {
  const HWND combo = GetDlgItem(dialog, PAPER_ID_PAPERS);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  PaperListFill(job, dialog, PAPER_ID_PAPERS);
  // Searching from -1 covers the whole list. CB_ERR is itself -1, which CB_SETCURSEL takes as
  // "select nothing", so a name that is not found needs no case of its own.
  const LRESULT index = select && select[0]
                            ? SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(select))
                            : CB_ERR;
  SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
  EnableWindow(combo, SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0);
}

// The preview holds a pointer to the job and no copy, so marking it for painting is all it takes
// to show new values.
void Repaint(HWND dialog) { InvalidateRect(GetDlgItem(dialog, PAPER_ID_PREVIEW), nullptr, FALSE); }

void SetFlag(uint32_t* flags, uint32_t bit, bool on) { *flags = on ? *flags | bit : *flags & ~bit; }

// The left margin rules the right one and the top the bottom one. With left 10 and right 30,
// switching on keeps the 30 and makes both 10; switching off again brings the 30 back. The old
// values must be kept before they are overwritten.
void OnEqualMargins(HWND dialog, PrintJob* job) {
  const bool on = ItemChecked(dialog, PAPER_ID_EQUAL_MARGINS);
  SetFlag(&job->deviceFlags, DEV_EQUAL_MARGINS, on);
  if (on) {
    g_kept.right = job->marginRight;
    g_kept.bottom = job->marginBottom;
    job->marginRight = job->marginLeft;
    job->marginBottom = job->marginTop;
  } else {
    job->marginRight = g_kept.right;
    job->marginBottom = g_kept.bottom;
  }
  ShowMargins(dialog, job);
}

void OnEvenGaps(HWND dialog, PrintJob* job) {
  const bool on = ItemChecked(dialog, PAPER_ID_EVEN_GAPS);
  SetFlag(&job->deviceFlags, DEV_LAYOUT_OPTION, on);
  if (on) {
    g_kept.gapX = job->gapX;
    g_kept.gapY = job->gapY;
    PaperAutoGaps(job);
  } else {
    job->gapX = g_kept.gapX;
    job->gapY = g_kept.gapY;
  }
  ShowGaps(dialog, job);
}

// The centring writes margins, so all four are kept first and come back when the box is cleared.
// Switching in either direction also ends the equal margins, both the box and the flag.
void OnCentre(HWND dialog, PrintJob* job) {
  const bool on = ItemChecked(dialog, PAPER_ID_CENTRE);
  SetFlag(&job->deviceFlags, DEV_CENTRE, on);
  if (on) {
    g_kept.margins[0] = job->marginLeft;
    g_kept.margins[1] = job->marginTop;
    g_kept.margins[2] = job->marginRight;
    g_kept.margins[3] = job->marginBottom;
    PrnCentreContent(job);
  } else {
    job->marginLeft = g_kept.margins[0];
    job->marginTop = g_kept.margins[1];
    job->marginRight = g_kept.margins[2];
    job->marginBottom = g_kept.margins[3];
  }
  ShowMargins(dialog, job);
  CheckItem(dialog, PAPER_ID_EQUAL_MARGINS, false);
  job->deviceFlags &= ~DEV_EQUAL_MARGINS;
}

// Centred content and even gaps follow a change of what they depend on; the values kept for
// switching the options off stay those from before they went on.
void Recentre(HWND dialog, PrintJob* job) {
  // Unlike OnCentre, this leaves g_kept alone; keeping the margins here would replace the user's
  // own values with computed ones.
  if (!(job->deviceFlags & DEV_CENTRE)) return;
  PrnCentreContent(job);
  ShowMargins(dialog, job);
}
void RespreadGaps(HWND dialog, PrintJob* job) {
  if (!(job->deviceFlags & DEV_LAYOUT_OPTION)) return;
  PaperAutoGaps(job);
  ShowGaps(dialog, job);
}

void OnNoShrink(HWND dialog, PrintJob* job) {
  SetFlag(&job->deviceFlags, DEV_NO_SHRINK, ItemChecked(dialog, PAPER_ID_NO_SHRINK));
  Recentre(dialog, job);
}

// The count is stored first, since the gaps and the centring below are worked out from the job and
// not from the fields.
void OnGrid(HWND dialog, PrintJob* job, int id) {
  (id == PAPER_ID_ROWS ? job->rows : job->columns) = std::clamp(CountValue(dialog, id), 1, PRN_PAPER_MAX_CELLS);
  // A single cell is put in the centre and may shrink. PaperEditorEnable greys these boxes for a
  // one by one grid, so their state has to be settled here.
  if (job->rows == 1 && job->columns == 1) {
    job->deviceFlags |= DEV_CENTRE;
    CheckItem(dialog, PAPER_ID_CENTRE, true);
    // The box is cleared before the call because OnNoShrink reads its state back from the dialog
    // to set the flag.
    CheckItem(dialog, PAPER_ID_NO_SHRINK, false);
    OnNoShrink(dialog, job);
  }
  // Gaps go before centring: the centred position depends on them, which is also why OnGap
  // recentres after a new gap.
  RespreadGaps(dialog, job);
  Recentre(dialog, job);
}

// With equal margins on, a new left or top value is copied to the opposite side and the four
// fields are shown again. Even gaps are then spread anew, as the margins decide how much room is
// left for them.
void OnMargin(HWND dialog, PrintJob* job, int id) {
  const int32_t value = FieldValue(dialog, id);
  const bool equal = job->deviceFlags & DEV_EQUAL_MARGINS;
  switch (id) {
    case PAPER_ID_LEFT:
      job->marginLeft = value;
      if (equal) job->marginRight = value;
      break;
    case PAPER_ID_TOP:
      job->marginTop = value;
      if (equal) job->marginBottom = value;
      break;
    case PAPER_ID_RIGHT: job->marginRight = value; break;
    default: job->marginBottom = value; break;
  }
  if (equal) ShowMargins(dialog, job);
  RespreadGaps(dialog, job);
}

void OnGap(HWND dialog, PrintJob* job, int id) {
  (id == PAPER_ID_GAP_X ? job->gapX : job->gapY) = FieldValue(dialog, id);
  Recentre(dialog, job);
}

// When nothing is chosen or the paper cannot be loaded, the fields keep what they show. OnCommand
// returns right after this call and does not reach its common ending, which would clear the choice
// just made.
void OnPaperChosen(HWND dialog, PrintJob* job) {
  char name[sizeof PrintJob::paperName];
  PaperText(dialog, name);
  if (!name[0] || !PaperLoad(job, name)) return;
  ShowAll(dialog, job);
  Repaint(dialog);
  PaperEditorEnable(dialog, job, 0);
}

void OnSave(HWND dialog, PrintJob* job) {
  char start[sizeof PrintJob::paperName];
  PaperText(dialog, start);
  StoreNameRequest request = {job, start, PaperExists, PaperSave, STR_REPLACE_PAPER,
                              job->paperName, int(sizeof job->paperName)};
  // The dialog's answer is not looked at. In either case the list is filled again and the job's
  // current paper name is selected if it is listed.
  PrnStoreNameDialogRun(dialog, &request);
  FillPapers(dialog, job, job->paperName);
  PaperEditorEnable(dialog, job, 0);
}

void OnDelete(HWND dialog, PrintJob* job) {
  char name[sizeof PrintJob::paperName];
  PaperText(dialog, name);
  if (!name[0]) return;
  char question[RES_STRING_MAX + sizeof name];
  std::snprintf(question, sizeof question, ResLoadString(STR_DELETE_PAPER), name);
  if (ReportMessageBox(dialog, question, job->title, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  PaperDelete(job, name);
  // Filling with no name leaves nothing selected, so the PaperEditorEnable call below also greys
  // the Delete button.
  FillPapers(dialog, job, nullptr);
  PaperEditorEnable(dialog, job, 0);
}

void OnUnit(HWND dialog, PrintJob* job, int comboId) {
  const LRESULT index = SendDlgItemMessageA(dialog, comboId, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  // Units count from 1 in the order of the combo, so entry 0 is unit 1. The fields are then shown
  // again from the job, whose lengths stay as they are: changing units back and forth adds no
  // rounding to them.
  const int unit = int(index) + 1;
  if (comboId == PAPER_ID_MARGIN_UNIT) {
    for (int id : kMargins) VfSetUnitRes(dialog, id, unit, PrnUiResolution(job));
    ShowMargins(dialog, job);
  } else {
    for (int id : kGaps) VfSetUnitRes(dialog, id, unit, PrnUiResolution(job));
    ShowGaps(dialog, job);
  }
}

BOOL OnInit(HWND dialog, PrintJob* job) {
  // The job pointer is stored before any field is made or filled, since those steps can send
  // commands and PaperEditorDlgProc drops messages while the pointer is null.
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(job));
  // This must come before PrnCentreContent below, which already changes margins; taken later, the
  // copy would hold the centred margins and Cancel could not undo them.
  g_opened = FieldsOf(job);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  PrnAddHelpToSystemMenu(dialog);
  MakeFields(dialog, job);
  if (job->deviceFlags & DEV_CENTRE) PrnCentreContent(job);
  ShowAll(dialog, job);
  SendDlgItemMessageA(dialog, PAPER_ID_PREVIEW, PAPER_MSG_JOB, 0, LPARAM(job));
  FillPapers(dialog, job, nullptr);
  // The page lists the printer's own paper first.
  if (job->paperIndex >= 1) SendDlgItemMessageA(dialog, PAPER_ID_PAPERS, CB_SETCURSEL, WPARAM(job->paperIndex - 1), 0);
  UiSetFontAll(dialog);
  DlgRestorePlacement(AppGetInstance(), dialog, PRN_PAPER_EDITOR);
  PaperEditorEnable(dialog, job, 0);
  return TRUE;
}

// The layout is already in the job, so just the name remains to be stored. After an edit by hand
// OnCommand has cleared the combo, and the job then gets an empty paper name.
void OnOk(HWND dialog, PrintJob* job) {
  char name[sizeof PrintJob::paperName];
  PaperText(dialog, name);
  lstrcpynA(job->paperName, name, sizeof job->paperName);
  EndDialog(dialog, 1);
}

BOOL OnCommand(HWND dialog, PrintJob* job, int id, UINT code) {
  const bool field = VfFromItem(dialog, id) != nullptr;
  // A value field is read when its value is committed or stepped; its other notifications are
  // answered here and go no further, so an unfinished entry does not reach the job.
  if (field && code != VFN_COMMITTED && code != VFN_STEPPED) return TRUE;
  // Cases that return are complete in themselves. Cases that break have changed a layout setting
  // and need the common ending: repaint, drop the chosen paper, enable the controls again. A new
  // setting belongs in the second group.
  switch (id) {
    case IDOK: OnOk(dialog, job); return TRUE;
    case IDCANCEL:
      PutFields(job, g_opened);
      EndDialog(dialog, 2);
      return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, dialog, PRN_PAPER_EDITOR); return TRUE;
    case PAPER_ID_MARGIN_UNIT:
    case PAPER_ID_GAP_UNIT:
      if (code == CBN_SELCHANGE) OnUnit(dialog, job, id);
      return TRUE;
    case PAPER_ID_PAPERS:
      if (code == CBN_SELCHANGE) OnPaperChosen(dialog, job);
      return TRUE;
    case PAPER_ID_SAVE: OnSave(dialog, job); return TRUE;
    case PAPER_ID_DELETE: OnDelete(dialog, job); return TRUE;
    case PAPER_ID_EQUAL_MARGINS: OnEqualMargins(dialog, job); break;
    case PAPER_ID_LEFT:
    case PAPER_ID_TOP:
    case PAPER_ID_RIGHT:
    case PAPER_ID_BOTTOM: OnMargin(dialog, job, id); break;
    case PAPER_ID_EVEN_GAPS: OnEvenGaps(dialog, job); break;
    case PAPER_ID_GAP_X:
    case PAPER_ID_GAP_Y: OnGap(dialog, job, id); break;
    case PAPER_ID_ROWS:
    case PAPER_ID_COLUMNS: OnGrid(dialog, job, id); break;
    case PAPER_ID_CENTRE: OnCentre(dialog, job); break;
    case PAPER_ID_SAME_PAGES: SetFlag(&job->outputFlags, OUT_SAME_PAGES, ItemChecked(dialog, id)); break;
    case PAPER_ID_NO_SHRINK: OnNoShrink(dialog, job); break;
    default: return FALSE;
  }
  // The settings no longer match a stored paper.
  if (id != PAPER_ID_SAME_PAGES) Repaint(dialog);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so clearing the choice does not lead back into
  // OnPaperChosen.
  SendDlgItemMessageA(dialog, PAPER_ID_PAPERS, CB_SETCURSEL, WPARAM(-1), 0);
  PaperEditorEnable(dialog, job, id);
  return TRUE;
}

// The preview: the paper centred in the picture at one scale both ways, its printable area,
// and the cells with the job's own grid in each, over a label of the content's scale.

struct Sheet {
  RECT paper;  // in pixels
  double scale;  // pixels per job unit
};

// Fits the longer paper side into 90% of the shorter side of the area above the label, so turning
// the paper keeps the scale. A 200 by 220 client leaves an area of 200 by 200; paper of 90 by 180
// gets scale 180 / 180 = 1 and the rectangle 55, 10, 145, 190. The 1 in the list keeps paper
// without a size from dividing by zero.
Sheet SheetOf(const PrintJob* job, const RECT& client) {
  const int areaHeight = std::max<int>(client.bottom - kLabelBand, 1);
  const double longest = std::max({job->paperWidth, job->paperHeight, 1});
  const double scale = std::min<int>(client.right, areaHeight) * 0.9 / longest;
  const int w = int(job->paperWidth * scale), h = int(job->paperHeight * scale);
  const int cx = client.right / 2, cy = areaHeight / 2;
  // Right and bottom are computed from left and top plus the size, so an odd width loses no pixel
  // to the halving: 91 wide runs from cx - 45 to cx + 46.
  return {{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h}, scale};
}

// The room for one cell: area 1000, 50 before and after, three cells with gaps of 30 give (1000 -
// 100 - 60) / 3 = 280. A count below 1 is treated as one cell without gaps. The result is negative
// when margins and gaps exceed the area, so callers must allow for that.
int32_t CellSpan(int32_t area, int32_t before, int32_t after, int32_t count, int32_t gap) {
  return (area - before - after - std::max(count - 1, 0) * gap) / std::max(count, 1);
}

void DrawLabel(HDC dc, const PrintJob* job, const RECT& client) {
  char text[RES_STRING_MAX + 32];
  const ImposeSize content = PrnContentSize(job);
  if (job->deviceFlags & DEV_NO_SHRINK) {
    // The share by which the used length goes past the paper, never below 0: 1400 used on 1000
    // gives 40. A paper length of 0 gives 0 instead of a division by zero.
    const auto over = [](double used, int32_t paper) {
      return std::max(paper > 0 ? used / paper * 100 - 100 : 0.0, 0.0);
    };
    // Cells at full size, the gaps between them and the leading margin: two columns of 600 with a
    // gap of 100 and a left margin of 100 use 1400.
    const double across = over(double(job->columns) * content.width + (job->columns - 1.0) * job->gapX + job->marginLeft,
                               job->paperWidth);
    const double down = over(double(job->rows) * content.height + (job->rows - 1.0) * job->gapY + job->marginTop,
                             job->paperHeight);
    std::snprintf(text, sizeof text, ResLoadString(STR_OVERFLOW), across, down);
  } else {
    const int32_t cellW = CellSpan(job->paperWidth, job->marginLeft, job->marginRight, job->columns, 0);
    const int32_t cellH = CellSpan(job->paperHeight, job->marginTop, job->marginBottom, job->rows, 0);
    const double imageW = std::abs(job->imageRect.right - job->imageRect.left);
    const double imageH = std::abs(job->imageRect.top - job->imageRect.bottom);
    // Stays 100 when the image has no width or height. Otherwise the tighter direction decides and
    // enlargement is not counted: a 400 by 500 cell for an 800 by 500 image gives 50.
    double percent = 100;
    if (imageW > 0 && imageH > 0) percent = std::min(100.0, std::min(cellW / imageW, cellH / imageH) * 100);
    std::snprintf(text, sizeof text, ResLoadString(STR_SCALE), std::max(percent, 0.0));
  }
  RECT band = {0, client.bottom - kLabelRise, client.right, client.bottom - 4};
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text, -1, &band, DT_CENTER | DT_SINGLELINE);
}

void DrawCells(HDC dc, const PrintJob* job, const Sheet& s) {
  // Margins and gaps become whole pixels before the cells are measured, so the measuring and the
  // drawing below use the same rounded numbers.
  const auto px = [&](double v) { return int(v * s.scale); };
  const int left = s.paper.left + px(job->marginLeft), top = s.paper.top + px(job->marginTop);
  const int gx = px(job->gapX), gy = px(job->gapY);
  const int width = s.paper.right - s.paper.left, height = s.paper.bottom - s.paper.top;
  int cellW = CellSpan(width, px(job->marginLeft), px(job->marginRight), job->columns, gx);
  int cellH = CellSpan(height, px(job->marginTop), px(job->marginBottom), job->rows, gy);
  const ImposeSize content = PrnContentSize(job);
  const double contentW = content.width * s.scale, contentH = content.height * s.scale;
  // Without shrinking, the content keeps its full size and the cells may run past the paper's
  // edge, which makes the overflow visible.
  if (job->deviceFlags & DEV_NO_SHRINK) {
    cellW = int(contentW);
    cellH = int(contentH);
  } else if (contentW > 0 && contentH > 0) {
    // One factor for both directions keeps the proportions, and the 1.0 prevents enlargement. Room
    // of 88 by 120 for content of 176 by 120 gives 0.5 and 1, so the cell is drawn 88 by 60.
    const double f = std::min({cellW / contentW, cellH / contentH, 1.0});
    cellW = int(contentW * f);
    cellH = int(contentH * f);
  }
  // Margins or gaps that use up the paper leave nothing to draw. Leaving before the pen is created
  // means there is nothing to release.
  if (cellW <= 0 || cellH <= 0) return;
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  const LayoutGrid& grid = job->gridRecord;
  for (int32_t r = 0; r < job->rows; ++r)
    for (int32_t c = 0; c < job->columns; ++c) {
      const int x = left + c * (cellW + gx), y = top + r * (cellH + gy);
      Rectangle(dc, x, y, x + cellW, y + cellH);
      if (grid.columns < 2 && grid.rows < 2) continue;
      const int gc = std::max(grid.columns, 1), gr = std::max(grid.rows, 1);
      // Multiplying before dividing keeps rounding from adding up along the cell: 100 pixels in
      // three parts are split at 33 and 66.
      for (int i = 1; i < gc; ++i) {
        MoveToEx(dc, x + i * cellW / gc, y, nullptr);
        LineTo(dc, x + i * cellW / gc, y + cellH);
      }
      for (int i = 1; i < gr; ++i) {
        MoveToEx(dc, x, y + i * cellH / gr, nullptr);
        LineTo(dc, x + cellW, y + i * cellH / gr);
      }
    }
  // The old objects go back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void DrawPreview(HDC dc, const PrintJob* job, const RECT& client) {
  DrawSunkenFrame(dc, &client);
  DrawLabel(dc, job, client);
  const Sheet s = SheetOf(job, client);
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Rectangle leaves out its right and bottom edges; the added 1 puts the border on the paper's
  // last row and column.
  Rectangle(dc, s.paper.left, s.paper.top, s.paper.right + 1, s.paper.bottom + 1);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (job->markFlags & MARK_PRINTABLE_OUTLINE) {
    const HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    const HGDIOBJ was = SelectObject(dc, dotted);
    // The hollow brush lets the outline lie over the white paper without filling it.
    const HGDIOBJ hollow = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int x = s.paper.left + int(job->printableOffsetX * s.scale);
    const int y = s.paper.top + int(job->printableOffsetY * s.scale);
    Rectangle(dc, x, y, x + int(job->printableWidth * s.scale), y + int(job->printableHeight * s.scale));
    SelectObject(dc, hollow);
    SelectObject(dc, was);
    DeleteObject(dotted);
  }
  DrawCells(dc, job, s);
}

void PaintPreview(HWND window) {
  const auto* job = reinterpret_cast<const PrintJob*>(GetWindowLongPtrA(window, 0));
  // The extra window bytes start at zero, so a paint that arrives before PAPER_MSG_JOB finds no
  // job and goes without a drawing callback.
  if (job == nullptr) return PaintBuffered(window, nullptr);
  PaintBuffered(window, [job](HDC dc, const RECT& client) { DrawPreview(dc, job, client); });
}

LRESULT CALLBACK PaperPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PAPER_MSG_JOB: SetWindowLongPtrA(window, 0, lParam); return 0;
    case WM_PAINT: PaintPreview(window); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

ATOM PaperPreviewRegisterClass() {
  WNDCLASSA c = {};
  c.lpfnWndProc = PaperPreviewWndProc;
  // Room for the job pointer that PAPER_MSG_JOB stores at offset 0.
  c.cbWndExtra = sizeof(LONG_PTR);
  c.hInstance = AppGetResourceModule();
  c.hCursor = LoadCursorA(0, IDC_ARROW);
  c.hbrBackground = HBRUSH(COLOR_BTNSHADOW + 1);
  c.lpszClassName = kPreviewClass;
  WNDCLASSA existing;
  // RegisterClassA fails for a name that this module has already registered, so a class left
  // behind is removed first. While a window of that class still exists the removal fails too, and
  // the result is 0.
  if (GetClassInfoA(c.hInstance, kPreviewClass, &existing)) UnregisterClassA(kPreviewClass, c.hInstance);
  return RegisterClassA(&c);
}

// Controls whose value follows from another option are greyed: centring decides the four margins,
// equal margins decide right and bottom, even gaps decide both gaps. A one by one grid greys all
// of these and the option boxes. Nothing happens while the job's dialog state is marked as
// updating.
void PaperEditorEnable(HWND dialog, PrintJob* job, int leave) {
  if (job->dialogState && (job->dialogState->flags & PRN_UI_UPDATING)) return;
  const bool one = job->rows == 1 && job->columns == 1;
  const bool centre = job->deviceFlags & DEV_CENTRE;
  const bool equal = job->deviceFlags & DEV_EQUAL_MARGINS;
  const bool even = job->deviceFlags & DEV_LAYOUT_OPTION;
  const auto enable = [&](int id, bool on) {
    // The control whose command is being handled keeps its state, so it is not disabled while the
    // user is still in it.
    if (id == leave) return;
    if (VfFromItem(dialog, id)) VfEnable(dialog, id, on);
    else EnableItem(dialog, id, on);
  };
  enable(PAPER_ID_LEFT, !(centre || one));
  enable(PAPER_ID_TOP, !(centre || one));
  enable(PAPER_ID_RIGHT, !(centre || equal || one));
  enable(PAPER_ID_BOTTOM, !(centre || equal || one));
  enable(PAPER_ID_GAP_X, !(even || one));
  enable(PAPER_ID_GAP_Y, !(even || one));
  enable(PAPER_ID_EQUAL_MARGINS, !(centre || one));
  for (int id : {PAPER_ID_EVEN_GAPS, PAPER_ID_SAME_PAGES, PAPER_ID_NO_SHRINK, PAPER_ID_CENTRE}) enable(id, !one);
  char name[sizeof PrintJob::paperName];
  PaperText(dialog, name);
  enable(PAPER_ID_DELETE, name[0] != 0);
}

INT_PTR CALLBACK PaperEditorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  PrintJob* job = JobOf(dialog);
  // Messages that arrive before WM_INITDIALOG find no job yet and are left to the default
  // handling.
  if (!job) return FALSE;
  if (INT_PTR answer = 0; PrnDialogHelpMessage(dialog, message, wParam, lParam, g_helpFile, PRN_PAPER_EDITOR, &answer))
    return answer;
  switch (message) {
    case WM_COMMAND: return OnCommand(dialog, job, LOWORD(wParam), HIWORD(wParam));
    case WM_DESTROY: DlgSavePlacement(AppGetInstance(), dialog, PRN_PAPER_EDITOR); return FALSE;
    default: return FALSE;
  }
}

INT_PTR PrnPaperEditorRun(HWND owner, PrintJob* job) {
  // The class has to exist before the dialog is created, since the preview is one of its controls;
  // when registering fails, the caller gets the same 2 as for Cancel.
  if (!PaperPreviewRegisterClass()) return 2;
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_PAPER_EDITOR), owner,
                                         PaperEditorDlgProc, LPARAM(job));
  UnregisterClassA(kPreviewClass, AppGetResourceModule());
  // OnOk ends the dialog with 1. Anything else, including a dialog that could not be created, is
  // reported as 2.
  return answer == 1 ? 1 : 2;
}
