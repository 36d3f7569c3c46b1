/*
 * Lets the user pick an entry of the preview's navigation list by list row, page number, side or
 * plate, and moves the preview there on OK. The choice is held as sheet, plate and side, and
 * CurrentEntry turns the three into an index in navList, or -1 when no entry matches. A change in
 * the page field, side buttons or plate list alters the choice and then calls EnableOk and
 * SelectCurrent to bring OK and the list into step; a click on a row goes the other way, through
 * OnNotify to UpdateControls. While the code itself changes the list, `filling` keeps OnNotify
 * from treating that as a user's choice. The preview stays where it is until OnOK.
 */
#include "print/preview/ui/goto_dialog.h"

#include <algorithm>
#include <cstdio>

#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "foundation/ui/context_help.h"
#include "framework/core/fw_string.h"
#include "platform/comctl/listview.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/plate_options.h"
#include "print/preview/item_text.h"
#include "print/preview/preview_items.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "ui/controls/value_field_api.h"

IMPLEMENT_DYNAMIC(CPreviewDlg12308, CResizableDlg)

namespace {

constexpr uint32_t PAGE_FIELD_STYLE = 2065;
constexpr UINT STR_COLUMNS[GOTO_COLUMNS] = {13581, 13584, 13582, 13583};
// Pixel widths for the columns in front of the plate column, which has no entry here because its
// default is worked out from the remaining room.
constexpr int32_t COLUMN_DEFAULTS[GOTO_COLUMNS - 1] = {70, 50, 50};
constexpr UINT STR_ENTRY_OF = 13585;
constexpr int32_t PLATE_FIELD_ALL = 11;
// Size of the buffer in FillPlates, passed to PrnListedPlates as its limit.
constexpr int PLATES_MAX = 64;
constexpr int MIN_PLATES_WIDTH = 40;
constexpr int MIN_LIST_HEIGHT = 100;

// The plate filter shares deviceFlags with other flags, so it is masked out before it is shifted
// down.
int32_t PlateField(const PrintJob* job) {
  return int32_t((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT);
}

bool HasPage(const CPreviewItem& entry, int32_t page) {
  for (INT_PTR i = 0; i < entry.pages.GetSize(); ++i)
    if (entry.pages[i] == page) return true;
  return false;
}

}  // namespace

CPreviewDlg12308::CPreviewDlg12308(CPrintPreview* owner)
    : CResizableDlg(PREVIEW_GOTO_DIALOG, CWnd::FromHandle(owner->FrameWindow())),
      preview(owner),
      viewStyle(PrnGetIntSetting(GOTO_SET_VIEW, 1)) {}

// The dialog's list is a list view, and a dialog cannot be created while the window class of one
// of its controls is unregistered. A failed registration gives -1, the usual DoModal result for a
// dialog that could not be made.
INT_PTR CPreviewDlg12308::DoModal() {
  if (!ListViewRegisterClass()) return -1;
  return CResizableDlg::DoModal();
}

BOOL CPreviewDlg12308::OnInitDialog() {
  CResizableDlg::OnInitDialog();
  AppGetHelpPath(helpPath, sizeof helpPath);
  // Set before the columns are made, since this loop, FillList and SaveSettings all take their
  // column count from it.
  extraColumn = preview->HasSeparations() ? 1 : 0;
  VfAttach(m_hWnd, GOTO_ID_PAGE, PAGE_FIELD_STYLE, 0, 0, 0, nullptr);
  // The columns, with the widths kept from the last time; the last column takes what is left.
  const HWND list = ::GetDlgItem(m_hWnd, GOTO_ID_LIST);
  RECT client = {0, 0, 0, 0};
  ::GetClientRect(list, &client);
  // Room for a scroll bar is held back first. With a client width of 317 and a metric of 17, 300
  // remain; default widths of 70, 50 and 50 then leave 130 for the plate column. That column's
  // default never drops below 20, even when wide stored columns have used up the room.
  int32_t left = client.right - ::GetSystemMetrics(SM_CXHSCROLL);
  for (int c = 0; c < GOTO_COLUMNS - 1 + extraColumn; ++c) {
    const int32_t width = c < GOTO_COLUMNS - 1
                              ? PrnGetIntSetting(GOTO_SET_COLUMN0 + UINT(c), COLUMN_DEFAULTS[c])
                              : PrnGetIntSetting(GOTO_SET_COLUMN0 + UINT(c), std::max(left, 20));
    left -= width;
    CString heading = ResLoadString(STR_COLUMNS[c]);
    LVCOLUMNA column = {LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, 0, width,
                        const_cast<char*>(heading.GetString()), 0, c};
    ::SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(c), (LPARAM)&column);
  }
  // Must follow the column loop: FillList sets subitem texts, which need their columns to exist.
  LoadValues();
  // Anchors: the plate list widens, the list widens and heightens, the buttons stay in the
  // bottom-right corner.
  if (extraColumn) {
    AddAnchorById(GOTO_ID_PLATES, RESIZE_WIDEN, MIN_PLATES_WIDTH, -1);
  } else {
    ::ShowWindow(::GetDlgItem(m_hWnd, GOTO_ID_PLATES), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, GOTO_ID_PLATES_LABEL), SW_HIDE);
  }
  AddAnchorById(GOTO_ID_LIST, RESIZE_WIDEN | RESIZE_HEIGHTEN, -1, MIN_LIST_HEIGHT);
  for (int id : {int(IDOK), int(IDCANCEL), int(GOTO_ID_HELP)})
    AddAnchorById(id, RESIZE_MOVE_RIGHT | RESIZE_MOVE_DOWN);
  // The size of the last time, where the dialog stands.
  RECT window;
  GetWindowRect(&window);
  // The current size serves as the default, so without a stored size the dialog keeps the one it
  // has.
  const int32_t width = PrnGetIntSetting(GOTO_SET_WIDTH, window.right - window.left);
  const int32_t height = PrnGetIntSetting(GOTO_SET_HEIGHT, window.bottom - window.top);
  ::SetWindowPos(m_hWnd, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  initialised = 1;
  return FALSE;
}

int CPreviewDlg12308::CurrentEntry() const {
  return preview->navList ? int(preview->navList->Find(sheet, plate, side)) : -1;
}

// Starts the choice from what the preview shows now; a job without a sheet layout starts at sheet
// 0, side 0. The order matters: UpdateControls selects among the strings FillPlates adds, and
// SelectCurrent searches the rows FillList inserts.
void CPreviewDlg12308::LoadValues() {
  PrintJob* job = preview->job;
  const SheetLayout* sheets = job->sheetLayout;
  const bool twoSided = sheets && sheets->twoSided;
  sheet = sheets ? sheets->currentSheet : 0;
  side = sheets ? sheets->side : 0;
  plate = job->singlePlate;
  ::EnableWindow(::GetDlgItem(m_hWnd, GOTO_ID_FRONT), twoSided);
  ::EnableWindow(::GetDlgItem(m_hWnd, GOTO_ID_BACK), twoSided);
  ::EnableWindow(::GetDlgItem(m_hWnd, GOTO_ID_PLATES), (job->deviceFlags & DEV_ALL_PLATES) != 0);
  FillPlates();
  int32_t lowest = -1, highest = -1;
  if (preview->navList) preview->navList->GetPageRange(&lowest, &highest);
  // `lowest` is still -1 when there is no navigation list, so the page field is disabled then too.
  if (lowest < 0) {
    VfEnable(m_hWnd, GOTO_ID_PAGE, FALSE);
  } else {
    VfSetLimits(m_hWnd, GOTO_ID_PAGE, lowest, highest, lowest, nullptr, UNIT_PLAIN_WHOLE, 0, 1.0,
                UNIT_PLAIN_WHOLE);
  }
  UpdateControls();
  FillList();
  EnableOk();
  SelectCurrent();
}

void CPreviewDlg12308::FillPlates() {
  PrintJob* job = preview->job;
  const HWND combo = ::GetDlgItem(m_hWnd, GOTO_ID_PLATES);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  CString text;
  // Without DEV_ALL_PLATES the combo box, disabled by LoadValues, shows just the plate text of the
  // first entry, or an empty line when there are no entries.
  if (!(job->deviceFlags & DEV_ALL_PLATES)) {
    if (preview->navList && preview->navList->GetSize() > 0)
      PreviewItemPlateText(job, *preview->navList->Item(0), &text);
    ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text.GetString());
    return;
  }
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  const auto* list = static_cast<const PlateListData*>(MemBlockLock(block));
  if (list == nullptr) return;
  int32_t plates[PLATES_MAX];
  const int count = PrnListedPlates(job, list, plates, PLATES_MAX);
  // The plate numbers are in the local array by now, so the block need not stay locked while the
  // combo box is filled.
  MemBlockUnlock(block);
  for (int i = 0; i < count; ++i) {
    CPreviewItem entry;
    entry.plateNumber = plates[i];
    // Plates from PLATE_FIRST_SPOT upwards all get that value as their mode; the plate number
    // tells them apart.
    entry.plateMode = std::min<int32_t>(plates[i], PLATE_FIRST_SPOT);
    text.Empty();
    PreviewItemPlateText(job, entry, &text);
    const LRESULT at = ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text.GetString());
    // The plate number travels as item data, so OnCommand reads it from the chosen item whatever
    // the item's position.
    if (at >= 0) ::SendMessageA(combo, CB_SETITEMDATA, WPARAM(at), LPARAM(plates[i]));
  }
}

void CPreviewDlg12308::FillList() {
  const HWND list = ::GetDlgItem(m_hWnd, GOTO_ID_LIST);
  const PrintJob* job = preview->job;
  filling = 1;
  ::SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  const int count = preview->navList ? int(preview->navList->GetSize()) : 0;
  for (int i = 0; i < count; ++i) {
    const CPreviewItem& entry = *preview->navList->Item(i);
    char number[64];
    std::snprintf(number, sizeof number, ResLoadString(STR_ENTRY_OF), i + 1, count);
    // The entry's index is stored with the row. SelectCurrent and OnNotify go by this value and
    // not by the row number, which differs from it once an insertion has failed and been skipped.
    LVITEMA item = {LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, number, 0, 0, LPARAM(i)};
    const int row = int(::SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item));
    if (row < 0) continue;
    // Column 0 already has its text from the insertion, so column c takes texts[c - 1]: pages in
    // column 1, side in 2 and, if present, plate in 3.
    CString texts[GOTO_COLUMNS - 1];
    PreviewItemPagesText(job, entry, &texts[0]);
    PreviewItemSideText(entry, &texts[1]);
    if (extraColumn) PreviewItemPlateText(job, entry, &texts[2]);
    for (int c = 1; c < GOTO_COLUMNS - 1 + extraColumn; ++c) {
      LVITEMA cell = {LVIF_TEXT, row, c, 0, 0, const_cast<char*>(texts[c - 1].GetString()), 0, 0, 0};
      ::SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(row), (LPARAM)&cell);
    }
  }
  filling = 0;
}

// Brings the side buttons, page field and plate list into step with the choice. With no matching
// entry they stay as they are.
void CPreviewDlg12308::UpdateControls() {
  const int index = CurrentEntry();
  if (index < 0) return;
  const CPreviewItem& entry = *preview->navList->Item(index);
  ::CheckRadioButton(m_hWnd, GOTO_ID_FRONT, GOTO_ID_BACK, side ? GOTO_ID_BACK : GOTO_ID_FRONT);
  const int32_t typed = int32_t(VfGetValue(m_hWnd, GOTO_ID_PAGE, UNIT_PLAIN_WHOLE));
  // A page that belongs to the entry is left alone. For an entry with pages 4 and 5, a 5 in the
  // field stays, while a 9 becomes 4.
  if (!HasPage(entry, typed) && entry.pages.GetSize() > 0)
    VfSetValue(m_hWnd, GOTO_ID_PAGE, entry.pages[0], UNIT_PLAIN_WHOLE);
  CString text;
  // The plate is selected by its text, so this must be built by the same function that filled the
  // combo box.
  PreviewItemPlateText(preview->job, entry, &text);
  ::SendDlgItemMessageA(m_hWnd, GOTO_ID_PLATES, CB_SELECTSTRING, WPARAM(-1),
                        (LPARAM)text.GetString());
}

void CPreviewDlg12308::EnableOk() { ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), CurrentEntry() >= 0); }

void CPreviewDlg12308::SelectCurrent() {
  const HWND list = ::GetDlgItem(m_hWnd, GOTO_ID_LIST);
  filling = 1;
  // A zero state under this mask, sent to index -1, clears selection and focus on all rows at
  // once.
  LVITEMA none = {LVIF_STATE, 0, 0, 0, LVIS_SELECTED | LVIS_FOCUSED, nullptr, 0, 0, 0};
  ::SendMessageA(list, LVM_SETITEMSTATE, WPARAM(-1), (LPARAM)&none);
  const int index = CurrentEntry();
  const int rows = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  // With no matching entry the loop does not run, and the list is left without a selection.
  for (int row = 0; index >= 0 && row < rows; ++row) {
    LVITEMA item = {LVIF_PARAM, row, 0, 0, 0, nullptr, 0, 0, 0};
    ::SendMessageA(list, LVM_GETITEMA, 0, (LPARAM)&item);
    if (item.lParam != index) continue;
    LVITEMA on = {LVIF_STATE, row, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED,
                  nullptr, 0, 0, 0};
    ::SendMessageA(list, LVM_SETITEMSTATE, WPARAM(row), (LPARAM)&on);
    ::SendMessageA(list, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
    break;
  }
  filling = 0;
}

// Takes sheet and side from the entry that holds the page; the chosen plate is kept.
void CPreviewDlg12308::OnPageTyped() {
  const int32_t page = int32_t(VfGetValue(m_hWnd, GOTO_ID_PAGE, UNIT_PLAIN_WHOLE));
  int32_t pageSide = 0;
  const int32_t found = preview->navList ? preview->navList->FindPage(page, &pageSide) : -1;
  if (found >= 0) {
    sheet = found;
    side = pageSide;
  } else {
    sheet = -1;  // no entry holds the page: nothing is chosen
  }
  EnableOk();
  SelectCurrent();
}

BOOL CPreviewDlg12308::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case GOTO_ID_PAGE:
      if (code == VFN_COMMITTED || code == VFN_STEPPED) OnPageTyped();
      return TRUE;
    case GOTO_ID_FRONT:
    case GOTO_ID_BACK:
      if (code != BN_CLICKED) break;
      side = id == GOTO_ID_BACK ? 1 : 0;
      EnableOk();
      SelectCurrent();
      return TRUE;
    case GOTO_ID_PLATES: {
      if (code != CBN_SELCHANGE) break;
      const LRESULT at = ::SendDlgItemMessageA(m_hWnd, GOTO_ID_PLATES, CB_GETCURSEL, 0, 0);
      // With no item selected there is no plate number to read, so the combo box is set back to
      // the current choice.
      if (at < 0) {
        UpdateControls();
        return TRUE;
      }
      plate = int32_t(::SendDlgItemMessageA(m_hWnd, GOTO_ID_PLATES, CB_GETITEMDATA, WPARAM(at), 0));
      EnableOk();
      SelectCurrent();
      return TRUE;
    }
    case GOTO_ID_HELP:
      if (code != BN_CLICKED) break;
      HelpShowTopic(helpPath, m_hWnd, PREVIEW_GOTO_DIALOG);
      return TRUE;
    default: break;
  }
  return CResizableDlg::OnCommand(wParam, lParam);
}

BOOL CPreviewDlg12308::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (wParam != GOTO_ID_LIST || header == nullptr || header->code != LVN_ITEMCHANGED)
    return CResizableDlg::OnNotify(wParam, lParam, result);
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
  // A move from one row to another reports the row that loses the selection as well as the one
  // that gains it; only the gain counts as a choice.
  const bool selectedNow = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
  if (filling || !selectedNow || preview->navList == nullptr) return TRUE;
  LVITEMA item = {LVIF_PARAM, change->iItem, 0, 0, 0, nullptr, 0, 0, 0};
  ::SendDlgItemMessageA(m_hWnd, GOTO_ID_LIST, LVM_GETITEMA, 0, (LPARAM)&item);
  if (item.lParam < 0 || item.lParam >= preview->navList->GetSize()) return TRUE;
  const CPreviewItem& entry = *preview->navList->Item(item.lParam);
  sheet = entry.sheet;
  plate = entry.plateNumber;
  side = entry.side;
  UpdateControls();
  EnableOk();
  return TRUE;
}

// Reads the sizes from the live windows, so it has to run while the dialog and its list exist.
// Without the plate column its stored width is left untouched.
void CPreviewDlg12308::SaveSettings() {
  RECT window;
  GetWindowRect(&window);
  PrnSetIntSetting(GOTO_SET_WIDTH, window.right - window.left);
  PrnSetIntSetting(GOTO_SET_HEIGHT, window.bottom - window.top);
  PrnSetIntSetting(GOTO_SET_VIEW, viewStyle);
  const HWND list = ::GetDlgItem(m_hWnd, GOTO_ID_LIST);
  for (int c = 0; c < GOTO_COLUMNS - 1 + extraColumn; ++c)
    PrnSetIntSetting(GOTO_SET_COLUMN0 + UINT(c),
                     int32_t(::SendMessageA(list, LVM_GETCOLUMNWIDTH, WPARAM(c), 0)));
}

void CPreviewDlg12308::OnOK() {
  // The same test that governs the OK button: without a matching entry nothing is saved and the
  // dialog stays open.
  if (CurrentEntry() < 0) return;
  SaveSettings();
  // Ends the modal loop but leaves this object intact, so plate, sheet and side can still be read
  // below.
  EndDialog(IDOK);
  // When the job's filter field equals PLATE_FIELD_ALL the chosen plate is not applied, and only
  // sheet and side take effect.
  if (PlateField(preview->job) != PLATE_FIELD_ALL) preview->SelectPlate(plate);
  preview->GoToSheet(sheet, side);
}

// Size and column widths are kept on cancelling too; only the choice is dropped.
void CPreviewDlg12308::OnCancel() {
  SaveSettings();
  EndDialog(IDCANCEL);
}
