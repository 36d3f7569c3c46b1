/*
 * Lets the user edit one print job's marks, tint steps, output flags and crop rectangle in a
 * dialog. OnInitDialog copies the job into member states and controls; StatesChanged reads them
 * back after a change, and Compare sets them against the job to decide whether Apply is enabled.
 * The edits reach the job in OnApply, which checks the crop, lets Compare note the differing
 * settings while the job still holds the old values, and then writes. The tables at the top tie
 * check boxes to job bits and dependent controls, so the loading, comparing and writing loops
 * share one order.
 */
#include "print/preview/ui/marks_dlg.h"

#include <algorithm>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/units.h"
#include "framework/wnd/data_exchange.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/position.h"
#include "print/marks/mark_geometry.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "print/style_notes.h"
#include "print/ui/preview_repaint.h"

namespace {

// A check box, the job bit it stands for, and the print style's setting that holds the bit.
struct MarkCheck {
  int id;
  // A pointer to member, because the boxes are split over two words of the job: eight bits lie in
  // markFlags and two in outputFlags.
  uint32_t PrintJob::*word;
  uint32_t bit;
  int32_t setting;
};
// m_checks runs parallel to this table, so a row's place is also the index of its state. Moving
// the last two rows means changing kMirrorCheck and kNegativeCheck with them.
constexpr MarkCheck kChecks[CPreviewDlg12310::CHECKS] = {
    {1012, &PrintJob::markFlags, MARK_CROP, 6},
    {1013, &PrintJob::markFlags, MARK_OUTER_EDGES_ONLY, 7},
    {1010, &PrintJob::markFlags, MARK_FILE_INFO, 2},
    {1011, &PrintJob::markFlags, MARK_LABELS_INSIDE, 3},
    {1015, &PrintJob::markFlags, MARK_PAGE_NUMBER, 5},
    {1016, &PrintJob::markFlags, MARK_REGISTRATION, 8},
    {1018, &PrintJob::markFlags, MARK_COLOR_BARS, 10},
    {1017, &PrintJob::markFlags, MARK_DENSITY_PATCHES, 9},
    {1019, &PrintJob::outputFlags, OUT_MIRROR, 1},
    {1020, &PrintJob::outputFlags, OUT_NEGATIVE, 0},
};
constexpr int kMirrorCheck = 8, kNegativeCheck = 9;
constexpr int32_t kSettingLabel = 4, kSettingTints = 11, kSettingCrop = 12;

// The controls a check box enables.
struct Enabling {
  int check;
  // Places left out of an initialiser are zero, and ShowEnabling skips them.
  int controls[3];
};
// A check named here must also stand in kChecks: ShowEnabling uses CheckIndex's answer as an index
// without testing for -1.
constexpr Enabling kEnabling[] = {
    {1012, {1013}},
    {1010, {1011, 1023, 1024}},
    {1016, {1022, 1025}},
    {1018, {1027, 1026}},
};

constexpr int32_t kCropStep = 2540;
constexpr double kTintMin = 0, kTintMax = 100;

int CheckIndex(int id) {
  for (int i = 0; i < CPreviewDlg12310::CHECKS; ++i)
    if (kChecks[i].id == id) return i;
  return -1;
}

// Falls back to inches when the job's unit is not one the fields allow; a job without dialog state
// goes through the same test with unit 0.
int CropUnit(const PrintJob* job) {
  const int unit = job->dialogState ? job->dialogState->unitCode : 0;
  return PrnUnitAllowed(unit) ? unit : UNIT_INCH;
}

// The clamp keeps loops over the job's steps inside arrays of PRN_TINT_STEPS, whatever count the
// job carries.
int32_t TintCount(const PrintJob* job) { return std::clamp(job->tintStepCount, 0, PRN_TINT_STEPS); }

bool SameRect(const PrnRect& a, const PrnRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Moves the origin from the sheet's centre with y up to the top-left corner with y down. On a
// sheet 1000 by 800, a crop of left -400, top 350 becomes left 100, top 50. OnApply does the
// reverse with the same integer halves, so an odd size loses nothing on the way back.
PrnRect PreviewCropOnPaper(PrintJob* job) {
  PrnRect crop;
  PrnCropRect(job, &crop);
  ImposeSize sheet;
  PrnSheetSize(job, &sheet);
  return {crop.left + sheet.width / 2, sheet.height / 2 - crop.top, crop.right + sheet.width / 2,
          sheet.height / 2 - crop.bottom};
}

// --- The kind picker

IMPLEMENT_DYNAMIC(CMarkKindListWnd, CItemListWnd)

CMarkKindListWnd::~CMarkKindListWnd() {
  if (m_pictures) DeleteObject(m_pictures);
}

// The bitmap is loaded after the subclassing has succeeded, so a failed attach leaves nothing to
// free.
BOOL CMarkKindListWnd::Attach(CWnd* dialog, UINT id, int kind) {
  if (!SubclassDlgItem(id, dialog)) return FALSE;
  m_pictures = LoadBitmapA(AppGetResourceModule(), PRV_MARKS_KIND_BITMAP);
  ItemGridDesc desc = {};
  desc.cellSize = PRV_MARKS_KIND_WIDTH;
  desc.itemCount = PRV_MARKS_KINDS;
  desc.rows = 1;
  desc.columns = PRV_MARKS_KINDS;
  Setup(desc);
  // The item numbers double as picture positions: DrawItem multiplies them by the picture width to
  // find the source column.
  const int items[PRV_MARKS_KINDS] = {0, 1, 2, 3, 4};
  SetItems(items, PRV_MARKS_KINDS);
  SetCurrent(kind, FALSE);
  return TRUE;
}

// Shrinks by a whole divisor, rounded up so that the picture fits both ways, and never enlarges. A
// picture 64 high in a cell 30 wide and 40 high needs 3 across and 2 down; 3 wins, giving 21 by 21
// pixels, set in 4 from the left.
void CMarkKindListWnd::DrawItem(HDC dc, int item, int left, int top, int right, int bottom) {
  if (!m_pictures || item < 0 || item >= PRV_MARKS_KINDS) return;
  BITMAP info = {};
  GetObjectA(m_pictures, sizeof info, &info);
  // The picture keeps its proportions in the cell; its white lets the cell show through.
  const int w = right - left, h = bottom - top;
  // The sizes are divisors below, so an empty cell has to leave here.
  if (w <= 0 || h <= 0 || info.bmHeight <= 0) return;
  const int scale = std::max(1, std::max((PRV_MARKS_KIND_WIDTH + w - 1) / w, (info.bmHeight + h - 1) / h));
  const int pw = PRV_MARKS_KIND_WIDTH / scale, ph = info.bmHeight / scale;
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, m_pictures);
  StretchBlt(dc, left + (w - pw) / 2, top + (h - ph) / 2, pw, ph, memory, item * PRV_MARKS_KIND_WIDTH,
             0, PRV_MARKS_KIND_WIDTH, info.bmHeight, SRCAND);
  // The bitmap must leave the memory DC before that is deleted, since the next item drawn selects
  // it again.
  SelectObject(memory, old);
  DeleteDC(memory);
}

// --- The dialog

IMPLEMENT_DYNAMIC(CPreviewDlg12310, CHelpDlg)

CPreviewDlg12310::CPreviewDlg12310(CWnd* parent, PrintJob* job)
    : CHelpDlg(PRV_MARKS_TEMPLATE, 0, nullptr, 0, parent), m_job(job) {
  for (int i = 0; i < 4; ++i)
    m_icons[i] = LoadIconA(AppGetResourceModule(), MAKEINTRESOURCEA(PRV_MARKS_SHEET_ICON + i));
}

CPreviewDlg12310::~CPreviewDlg12310() {
  for (HICON icon : m_icons)
    if (icon) DestroyIcon(icon);
}

void CPreviewDlg12310::DoDataExchange(CDataExchange* pDX) {
  CHelpDlg::DoDataExchange(pDX);
  for (int i = 0; i < CHECKS; ++i) DDX_Check(pDX, kChecks[i].id, m_checks[i]);
  DDX_Text(pDX, ID_LABEL, m_label);
  // The crop fields are only bound to their controls here; their values go in through SetParams
  // and come out through TypedCrop. The loop needs the four ids to be consecutive, in the order
  // left, top, right, bottom.
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, ID_CROP_LEFT + i, m_crop[i]);
}

// The base call comes first because the crop fields must have their windows before they are set
// up. The check states and label are filled next, and UpdateData(FALSE) then shows them;
// ShowEnabling comes after, as it works from the same states.
BOOL CPreviewDlg12310::OnInitDialog() {
  const BOOL result = CHelpDlg::OnInitDialog();
  AppGetHelpPath(m_helpPath, sizeof m_helpPath);

  const PrnRect crop = PreviewCropOnPaper(m_job);
  const int32_t values[4] = {crop.left, crop.top, crop.right, crop.bottom};
  for (int i = 0; i < 4; ++i) {
    m_crop[i].SetParams(-PRV_CROP_LIMIT, PRV_CROP_LIMIT, values[i], PrnAllowedUnits(), CropUnit(m_job),
                        kCropStep, SPIN_INTERNAL, 0, 1.0);
    m_crop[i].SetStyle(SPIN_VARIANT2);
  }

  for (int i = 0; i < CHECKS; ++i) m_checks[i] = (m_job->*kChecks[i].word & kChecks[i].bit) ? 1 : 0;
  // The length is bounded because the job's name may fill its array with no terminating zero.
  m_label = CString(m_job->marksFileName, int(strnlen(m_job->marksFileName, PRN_MARKS_NAME_BYTES)));

  m_kinds.Attach(this, ID_KIND, PrnRegMarkKind(m_job));

  if (m_tints.SubclassItem(ID_TINTS, this)) {
    ValueItem steps[PRN_TINT_STEPS] = {};
    const int32_t count = TintCount(m_job);
    for (int i = 0; i < count; ++i) steps[i] = {double(m_job->tintSteps[i]), UNIT_PLAIN, 0};
    RECT client;
    m_tints.GetClientRect(&client);
    GridColumnDesc column = {};
    column.title = "";
    // Room for the vertical scroll bar is left free beside the single column.
    column.width = column.minWidth = int(client.right - GetSystemMetrics(SM_CXVSCROLL));
    column.create = GridColumnNew<CValueColumn>;
    column.rowCount = count;
    column.items = steps;
    m_tints.AddColumn(column);
  }

  SendDlgItemMessageA(m_hWnd, ID_LABEL, EM_LIMITTEXT, PRV_MARKS_LABEL_CHARS, 0);
  UpdateData(FALSE);
  ShowEnabling();

  // Apply is for an open preview to show the changes in; without one, Help takes its place.
  const HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY);
  // The controls have just been filled from the job, so there is nothing to apply yet;
  // StatesChanged enables the button on the first difference.
  if (m_job->previewWindow) {
    ::EnableWindow(apply, FALSE);
  } else {
    RECT place;
    ::GetWindowRect(apply, &place);
    ::MapWindowPoints(0, m_hWnd, reinterpret_cast<LPPOINT>(&place), 2);
    ::ShowWindow(apply, SW_HIDE);
    ::SetWindowPos(::GetDlgItem(m_hWnd, ID_HELP_BUTTON), 0, place.left, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return result;
}

// Works from m_checks and not from the controls, so the caller must have brought the states up to
// date first.
void CPreviewDlg12310::ShowEnabling() {
  for (const Enabling& e : kEnabling) {
    const bool on = m_checks[CheckIndex(e.check)] != 0;
    for (int id : e.controls)
      if (id) ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
  }
  // The two boxes act as bits 1 and 2 of the icon index: negative alone gives 2, both together
  // give 3.
  const int picture = (m_checks[kMirrorCheck] ? 1 : 0) + (m_checks[kNegativeCheck] ? 2 : 0);
  SendDlgItemMessageA(m_hWnd, ID_PICTURE, STM_SETICON, WPARAM(m_icons[picture]), 0);
}

// UpdateData has to come first, because both the enabling and the comparison read the members it
// fills.
void CPreviewDlg12310::StatesChanged() {
  UpdateData(TRUE);
  ShowEnabling();
  ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY), Compare(false));
}

PrnRect CPreviewDlg12310::TypedCrop() {
  int32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = int32_t(m_crop[i].GetValue(SPIN_INTERNAL));
  return {v[0], v[1], v[2], v[3]};
}

// Goes through all the settings without stopping at the first difference, so that with `note` none
// is missed. It must run before the job is written, as afterwards nothing would differ.
bool CPreviewDlg12310::Compare(bool note) {
  bool differ = false;
  auto found = [&](bool differs, int32_t setting) {
    if (!differs) return;
    differ = true;
    if (note) PrnNoteSettingChanged(m_job, m_hWnd, setting);
  };
  for (int i = 0; i < CHECKS; ++i)
    found((m_checks[i] != 0) != ((m_job->*kChecks[i].word & kChecks[i].bit) != 0), kChecks[i].setting);
  found(std::strncmp(m_label, m_job->marksFileName, PRN_MARKS_NAME_BYTES) != 0, kSettingLabel);
  found(!SameRect(TypedCrop(), PreviewCropOnPaper(m_job)), kSettingCrop);
  // The kind belongs to no style setting.
  if (m_kinds.m_hWnd && m_kinds.m_value != ITEM_NONE && m_kinds.m_value != PrnRegMarkKind(m_job)) differ = true;
  if (m_tints.m_hWnd) {
    const int rows = m_tints.RowCount(0), count = TintCount(m_job);
    // A different row count is a change in itself. Cell values are cut to whole numbers before
    // comparing, so 25.4 against a stored 25 counts as equal, just as OnApply would store it.
    bool tints = rows != count;
    for (int i = 0; i < std::min(rows, count); ++i)
      tints |= int32_t(m_tints.GetCellValue(0, i)) != m_job->tintSteps[i];
    found(tints, kSettingTints);
  }
  return differ;
}

// Needs m_checks and m_label to be current, so both callers run UpdateData(TRUE) first.
bool CPreviewDlg12310::OnApply() {
  // Only typed text is read back: a value shown rounded stays the value it was.
  for (CUnitSpinField& field : m_crop)
    if (field.m_hWnd && field.SendMessage(EM_GETMODIFY)) field.CommitText();
  const PrnRect typed = TypedCrop();
  // With y down, bottom must not lie above top. Equal edges pass, so a crop of no width or height
  // is accepted.
  if (typed.left > typed.right || typed.bottom < typed.top) {
    ReportMessageBox(m_hWnd, ResLoadString(PRV_STR_CROP_INSIDE_OUT), m_job->title, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // With no difference the job is left untouched, and the answer is still true so that OK can
  // close the dialog.
  if (!Compare(true)) return true;

  for (int i = 0; i < CHECKS; ++i) PrnSetBits(&(m_job->*kChecks[i].word), kChecks[i].bit, m_checks[i] != 0);
  std::memset(m_job->marksFileName, 0, sizeof m_job->marksFileName);
  std::strncpy(m_job->marksFileName, m_label, PRV_MARKS_LABEL_CHARS);
  // A value outside 0 to 4, such as no selection, must not be shifted into the flags, where it
  // would spill over neighbouring bits.
  if (m_kinds.m_hWnd && m_kinds.m_value >= 0 && m_kinds.m_value < PRV_MARKS_KINDS) {
    m_job->markFlags = (m_job->markFlags & ~MARK_REG_KIND_MASK) | (uint32_t(m_kinds.m_value) << MARK_REG_KIND_SHIFT);
    // The kind is also stored as a print setting, apart from the job's own flags.
    PrnSetIntSetting(PRN_SET_MARK_KIND, m_kinds.m_value);
  }
  if (m_tints.m_hWnd) {
    const int rows = std::min(m_tints.RowCount(0), PRN_TINT_STEPS);
    for (int i = 0; i < rows; ++i) m_job->tintSteps[i] = int32_t(m_tints.GetCellValue(0, i));
    m_job->tintStepCount = rows;
  }
  // The fields measure from the paper's corner; the sheet centres on the paper, y up.
  ImposeSize sheet;
  PrnSheetSize(m_job, &sheet);
  const PrnRect rect = {typed.left - sheet.width / 2, sheet.height / 2 - typed.top,
                        typed.right - sheet.width / 2, sheet.height / 2 - typed.bottom};
  PrnSetSheetRect(m_job, &rect);
  // A job may have no preview, and then there is no layout to refresh.
  if (auto* preview = static_cast<CPrintPreview*>(m_job->preview)) {
    preview->UpdateAllCommands();
    preview->MarkLayoutNeeded();
  }
  return true;
}

void CPreviewDlg12310::OnOK() {
  UpdateData(TRUE);
  // A refused crop keeps the dialog open with the typed values in place.
  if (!OnApply()) return;
  PrnPreviewInvalidate(m_hWnd, m_job, 0);
  EndDialog(IDOK);
}

BOOL CPreviewDlg12310::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == ID_APPLY && code == BN_CLICKED) {
    UpdateData(TRUE);
    // After a refusal Apply stays enabled; after success it is disabled, since job and dialog
    // agree again.
    if (OnApply()) {
      PrnPreviewInvalidate(m_hWnd, m_job, 0);
      ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY), FALSE);
    }
    return TRUE;
  }
  if ((code == BN_CLICKED && CheckIndex(id) >= 0) ||
      (id == ID_KIND && (code == ITEM_WND_SELECT || code == ITEM_WND_PICK))) {
    StatesChanged();
    return TRUE;
  }
  return CHelpDlg::OnCommand(wParam, lParam);
}

BOOL CPreviewDlg12310::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* note = reinterpret_cast<const GridNotify*>(lParam);
  if (!note || !m_tints.m_hWnd || note->window != m_tints.m_hWnd)
    return CHelpDlg::OnNotify(wParam, lParam, result);
  *result = 0;
  // The column's value field is given its range of 0 to 100 when the editor is created, which is
  // why the limits are not set with the column in OnInitDialog.
  if (int(note->code) == GN_EDITORCREATED) {
    const auto* column = static_cast<CValueColumn*>(m_tints.GetColumn(0));
    if (column && column->valueField)
      column->valueField->SetLimits(kTintMin, kTintMax, kTintMin, nullptr, UNIT_PLAIN, 0, 0, UNIT_PLAIN);
  } else if (int(note->code) == GN_ENDEDIT || int(note->code) == GN_CELLCHANGED) {
    StatesChanged();
  }
  return TRUE;
}

// An answer other than IDOK does not mean the job is unchanged, because Apply may have written to
// it before the dialog was cancelled.
INT_PTR PrnRunMarksDialog(CWnd* parent, PrintJob* job) {
  CPreviewDlg12310 dialog(parent, job);
  return dialog.DoModal();
}
