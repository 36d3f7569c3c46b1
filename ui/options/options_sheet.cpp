/*
 * Runs a two-page dialog for editing guide lines and reports each edit while the dialog is still
 * open. Add, Move and Delete call Notify, which completes the guide and hands it to the sheet's
 * OnGuideChange, and then the sheet's AddGuide or RemoveGuide, where PageFor picks the page whose
 * list changes. Refill then rebuilds the list box from m_list, and Select restores the selection,
 * the text and the button states. Positions are kept as whole internal units and converted to the
 * chosen unit for display. The unit list must be set before a page's window is made, since
 * OnInitDialog fills the combo box from it once.
 */
#include "ui/options/options_sheet.h"

#include <cmath>
#include <string>

#include "foundation/res_string.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/comctl/property_sheet.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CGuidePosEdit, CEdit)
IMPLEMENT_DYNAMIC(CGuideListPage, CHelpPage)
IMPLEMENT_DYNAMIC(CHorzGuidePage, CGuideListPage)
IMPLEMENT_DYNAMIC(CVertGuidePage, CGuideListPage)
IMPLEMENT_DYNAMIC(COptionsSheet, CHelpSheet)

namespace {

constexpr int UNIT_FLAGS = UNIT_LIST_COMBO | UNIT_NAME_LONG;
// Upper bound on the search in SetUnits, which otherwise ends at the -1 that closes a unit list.
constexpr int UNITS_SEARCHED = 24;

// At most 255 characters are returned; the buffer starts out empty, so a failed read gives an
// empty string.
std::string WindowText(HWND window) {
  char text[256] = "";
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

// The child's rectangle in the parent's client coordinates, the ones child windows are created and
// moved in. MapWindowPoints takes the rectangle as two points, hence the count of 2.
RECT ChildRect(HWND parent, HWND child) {
  RECT r = {0, 0, 0, 0};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(0, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The button is created without WS_VISIBLE and shown only once its font is set, so it is never
// drawn in the default system font. Returns null when the window cannot be created.
HWND MakeButton(HWND sheet, int id, UINT textId, DWORD style, const RECT& r) {
  const HWND button = ::CreateWindowExA(0, "Button", ResLoadString(textId),
                                        WS_CHILD | WS_TABSTOP | style, r.left, r.top,
                                        r.right - r.left, r.bottom - r.top, sheet,
                                        HMENU(id), 0, nullptr);
  if (button) {
    ::SendMessageA(button, WM_SETFONT, WPARAM(UiGetFont()), FALSE);
    ::ShowWindow(button, SW_SHOW);
  }
  return button;
}

// A check box the program flips: its new state, checked or not.
bool Flip(HWND box) {
  // Any state other than checked, the indeterminate one included, turns into checked.
  const bool on = ::SendMessageA(box, BM_GETCHECK, 0, 0) != BST_CHECKED;
  ::SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  return on;
}

}  // namespace

// --- the position field ---

void CGuidePosEdit::OnTextChanged() {
  const HWND page = m_page->m_hWnd;
  const std::string text = WindowText(m_hWnd);
  // Three cases: empty text turns Add and Move off, a number turns Add on, and Move too if a guide
  // is selected, and any other text leaves both buttons as they were.
  if (text.empty()) {
    ::EnableWindow(::GetDlgItem(page, CGuideListPage::ID_ADD), FALSE);
    ::EnableWindow(::GetDlgItem(page, CGuideListPage::ID_MOVE), FALSE);
  } else if (GuideTextIsNumber(text.c_str())) {
    ::EnableWindow(::GetDlgItem(page, CGuideListPage::ID_ADD), TRUE);
    const bool selected = ::SendDlgItemMessageA(page, CGuideListPage::ID_LIST, LB_GETCURSEL, 0, 0) >= 0;
    if (selected) ::EnableWindow(::GetDlgItem(page, CGuideListPage::ID_MOVE), TRUE);
  }
}

// --- a page ---

BEGIN_MESSAGE_MAP(CGuideListPage, CHelpPage)
  ON_BN_CLICKED(CGuideListPage::ID_ADD, &CGuideListPage::OnAdd)
  ON_BN_CLICKED(CGuideListPage::ID_MOVE, &CGuideListPage::OnMove)
  ON_BN_CLICKED(CGuideListPage::ID_DELETE, &CGuideListPage::OnDelete)
  ON_BN_CLICKED(CGuideListPage::ID_DELETE_ALL, &CGuideListPage::OnDeleteAll)
  ON_LBN_SELCHANGE(CGuideListPage::ID_LIST, &CGuideListPage::OnListChange)
  ON_CBN_SELCHANGE(CGuideListPage::ID_UNITS, &CGuideListPage::OnUnitChange)
  ON_EN_CHANGE(CGuideListPage::ID_POSITION, &CGuideListPage::OnPositionChange)
END_MESSAGE_MAP()

CGuideListPage::CGuideListPage(UINT templateId, COptionsSheet* sheet)
    : CHelpPage(templateId, 0, nullptr, 0, 0), m_edit(this), m_sheet(sheet) {}

// The page owns the records of its list, whether or not its window was ever made.
CGuideListPage::~CGuideListPage() { GuideListFree(&m_list); }

// A horizontal guide is fixed by its y alone and a vertical one by its x, so the position is
// copied to both end points on that axis. The caller's guide is changed in place: OnAdd and OnMove
// rely on this to put the completed record into the list afterwards. A null guide is passed on as
// it is.
void CGuideListPage::Notify(int action, GuideRec* guide) {
  if (guide) {
    guide->kind = GetKind();
    if (guide->kind == GUIDE_HORIZONTAL) {
      guide->angle = 0;
      guide->y1 = guide->y2 = guide->position;
    } else {
      guide->angle = GUIDE_ANGLE_VERTICAL;
      guide->x1 = guide->x2 = guide->position;
    }
  }
  m_sheet->OnGuideChange(action, guide);
}

int CGuideListPage::AddToList(const GuideRec& guide, bool select) {
  const int at = GuideListInsert(&m_list, guide);
  if (at < 0) return at;
  // Keeps the selection on the same guide when a new one lands at or before it: with row 3
  // selected, an insert at 2 moves the selection to 4, while an insert at 5 leaves it at 3.
  if (m_selected >= at) ++m_selected;
  if (select) m_selected = at;
  return at;
}

// The pointer is stored, not the list, so the array must outlive the page. A unit that is not
// found leaves m_unitIndex unchanged, which is 0, the first unit, on a new page.
void CGuideListPage::SetUnits(const int* unitList, int unit) {
  m_unitList = unitList;
  for (int i = 0; unitList && i < UNITS_SEARCHED && unitList[i] != -1; ++i)
    if (unitList[i] == unit) {
      m_unitIndex = i;
      break;
    }
}

int CGuideListPage::Unit() const { return m_unitList ? m_unitList[m_unitIndex] : UNIT_PIXEL; }

void CGuideListPage::ClearPage() {
  // A page whose window was never made has no controls to reset, so its list is emptied without a
  // notification.
  if (!m_hWnd) {
    m_list.count = 0;
    return;
  }
  OnDeleteAll();
  // Relies on Add, Move, Delete and Delete all having the consecutive ids 1001 to 1004.
  for (int id = ID_ADD; id <= ID_DELETE_ALL; ++id) EnableItem(id, false);
  FocusEdit();
}

BOOL CGuideListPage::OnInitDialog() {
  CHelpPage::OnInitDialog();
  // The field is subclassed before Refill and Select set its text, because OnPositionChange
  // ignores changes until m_edit has a window.
  m_edit.SubclassDlgItem(ID_POSITION, this);
  UnitFillList(m_hWnd, ID_UNITS, m_unitList, UNIT_FLAGS);
  SendDlgItemMessageA(m_hWnd, ID_UNITS, CB_SETCURSEL, WPARAM(m_unitIndex), 0);
  Refill();
  Select(m_selected);
  FocusEdit();
  // Set last, so that OnSetActive touches the list and fields only after they have been filled
  // here.
  m_initialised = 1;
  ::ShowWindow(::GetDlgItem(m_hWnd, ID_SAMPLE), SW_HIDE);
  // FALSE tells the dialog manager to leave the focus where FocusEdit put it.
  return FALSE;
}

BOOL CGuideListPage::OnSetActive() {
  const BOOL result = CHelpPage::OnSetActive();
  if (m_initialised) {
    Refill();
    Select(m_selected);
    FocusEdit();
  }
  return result;
}

// Row i of the list box must stand for record i of m_list: OnMove and OnDelete pass the selected
// row straight to GuideListGet. The selection is lost here, so each caller follows with Select.
void CGuideListPage::Refill() {
  const HWND page = m_hWnd;
  SendDlgItemMessageA(page, ID_LIST, LB_RESETCONTENT, 0, 0);
  ::SetDlgItemTextA(page, ID_POSITION, "");
  for (int i = 0; i < m_list.count; ++i) {
    const LPCSTR text = UnitFormatDefault(m_list.records[i].position * m_sheet->m_displayScale,
                                          Unit(), m_resolution);
    SendDlgItemMessageA(page, ID_LIST, LB_ADDSTRING, 0, LPARAM(text ? text : ""));
  }
}

// Selects the row asked for or, if there is none, a neighbour. After the last of four guides is
// deleted, index 3 fails, 4 fails and 2 is taken. An index of -1 falls through to row 0. On an
// empty list nothing is chosen, m_selected keeps its value and both delete buttons go off.
void CGuideListPage::Select(int index) {
  const HWND page = m_hWnd;
  int chosen = -1;
  for (int i : {index, index + 1, index - 1})
    if (i >= 0 && SendDlgItemMessageA(page, ID_LIST, LB_SETCURSEL, WPARAM(i), 0) != LB_ERR) {
      chosen = i;
      break;
    }
  if (chosen >= 0) {
    m_selected = chosen;
    char text[256] = "";
    SendDlgItemMessageA(page, ID_LIST, LB_GETTEXT, WPARAM(chosen), LPARAM(text));
    ::SetDlgItemTextA(page, ID_POSITION, text);
  }
  EnableItem(ID_DELETE, chosen >= 0);
  EnableItem(ID_DELETE_ALL, chosen >= 0);
  // Must come after the text is set: that change can reach OnPositionChange, which turns Add and
  // Move on for a number. They stay off until the user edits the position.
  EnableItem(ID_ADD, false);
  EnableItem(ID_MOVE, false);
  // The whole text is selected, so the next typing replaces it.
  SendDlgItemMessageA(page, ID_POSITION, EM_SETSEL, 0, -1);
  ::InvalidateRect(::GetDlgItem(page, ID_SAMPLE), nullptr, TRUE);
}

bool CGuideListPage::TypedGuide(GuideRec* guide) {
  const std::string text = WindowText(::GetDlgItem(m_hWnd, ID_POSITION));
  double value = 0;
  if (!UnitParse(text.c_str(), Unit(), &value)) return false;
  // Undoes the scaling of Refill: shown values are multiplied by m_displayScale, so typed ones are
  // divided by it.
  value = UnitToInternal(Unit(), m_resolution, value / m_sheet->m_displayScale);
  // Together with the trunc below this rounds halves away from zero: 2.5 becomes 3.0 and gives 3,
  // -2.5 becomes -3.0 and gives -3.
  value = value > 0 ? value + 0.5 : value - 0.5;
  // Has to precede the clamp, since fmin and fmax drop a NaN and would return a limit as if it had
  // been typed.
  if (std::isnan(value)) return false;
  // Clamped while still a double, because converting an out-of-range double to int32_t is
  // undefined.
  value = std::fmax(GUIDE_POSITION_MIN, std::fmin(GUIDE_POSITION_MAX, std::trunc(value)));
  *guide = {};
  guide->position = int32_t(value);
  guide->kind = GetKind();
  return true;
}

void CGuideListPage::EnableItem(int id, bool enable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

void CGuideListPage::FocusEdit() { ::SetFocus(::GetDlgItem(m_hWnd, ID_POSITION)); }

void CGuideListPage::OnAdd() {
  const HWND edit = ::GetDlgItem(m_hWnd, ID_POSITION);
  // The edit control's modify flag says whether the text was edited. It is cleared before parsing,
  // so a second click on the same text does nothing, even if the first was refused.
  if (!::SendMessageA(edit, EM_GETMODIFY, 0, 0)) return;
  ::SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
  GuideRec guide;
  if (!TypedGuide(&guide) || GuideListFindDuplicate(&m_list, guide)) return;
  // Notify runs first because it fills in the coordinates that the stored record needs.
  Notify(GUIDE_ADDED, &guide);
  m_sheet->AddGuide(guide, true);
  Refill();
  Select(m_list.lastInsert);
  FocusEdit();
}

void CGuideListPage::OnMove() {
  const HWND edit = ::GetDlgItem(m_hWnd, ID_POSITION);
  const LRESULT current = SendDlgItemMessageA(m_hWnd, ID_LIST, LB_GETCURSEL, 0, 0);
  const GuideRec* selected = GuideListGet(&m_list, int(current));
  if (!::SendMessageA(edit, EM_GETMODIFY, 0, 0) || selected == nullptr) return;
  ::SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
  // A copy, because selected points into the list that RemoveGuide is about to change.
  GuideRec old = *selected, guide;
  // Both checks come before the removal, so refused text leaves the old guide in place.
  if (!TypedGuide(&guide) || GuideListFindDuplicate(&m_list, guide)) return;
  // The owner sees a move as a removal followed by an addition.
  Notify(GUIDE_REMOVED, &old);
  m_sheet->RemoveGuide(old);
  Notify(GUIDE_ADDED, &guide);
  m_sheet->AddGuide(guide, true);
  Refill();
  Select(m_list.lastInsert);
  FocusEdit();
}

void CGuideListPage::OnDelete() {
  const int index = int(SendDlgItemMessageA(m_hWnd, ID_LIST, LB_GETCURSEL, 0, 0));
  const GuideRec* selected = GuideListGet(&m_list, index);
  if (selected == nullptr) return;
  GuideRec guide = *selected;
  Notify(GUIDE_REMOVED, &guide);
  m_sheet->RemoveGuide(guide);
  Refill();
  // The same row now holds the guide that followed the deleted one, or Select falls back to the
  // one before.
  Select(index);
  FocusEdit();
}

void CGuideListPage::OnDeleteAll() {
  SendDlgItemMessageA(m_hWnd, ID_LIST, LB_RESETCONTENT, 0, 0);
  ::SetDlgItemTextA(m_hWnd, ID_POSITION, "");
  while (m_list.count > 0) {
    const int before = m_list.count;
    m_sheet->RemoveGuide(m_list.records[0]);
    // If the sheet's RemoveGuide took nothing out, the record is dropped directly; otherwise the
    // loop would never end.
    if (m_list.count == before) GuideListRemoveAt(&m_list, 0);
  }
  // An otherwise empty guide, in which Notify sets the kind so that the owner can tell which page
  // was cleared. No GUIDE_REMOVED is sent for the single guides.
  GuideRec kind = {};
  Notify(GUIDE_PAGE_CLEARED, &kind);
  Select(0);
  FocusEdit();
}

void CGuideListPage::OnListChange() {
  Select(int(SendDlgItemMessageA(m_hWnd, ID_LIST, LB_GETCURSEL, 0, 0)));
  FocusEdit();
}

void CGuideListPage::OnUnitChange() {
  const LRESULT index = SendDlgItemMessageA(m_hWnd, ID_UNITS, CB_GETCURSEL, 0, 0);
  // Only the display unit changes; the stored positions stay as they are and Refill formats them
  // anew.
  if (index >= 0) m_unitIndex = int(index);
  Refill();
  Select(m_list.count ? m_selected : 0);
  FocusEdit();
}

void CGuideListPage::OnPositionChange() {
  // The field has no window until OnInitDialog subclasses it.
  if (m_edit.m_hWnd) m_edit.OnTextChanged();
}

// --- the sheet ---

BEGIN_MESSAGE_MAP(COptionsSheet, CHelpSheet)
  ON_BN_CLICKED(COptionsSheet::ID_SHOW, &COptionsSheet::OnShow)
  ON_BN_CLICKED(COptionsSheet::ID_SNAP, &COptionsSheet::OnSnap)
  ON_BN_CLICKED(COptionsSheet::ID_CLEAR_ALL, &COptionsSheet::OnClearAll)
  ON_COMMAND(IDCANCEL, &COptionsSheet::OnCancel)
END_MESSAGE_MAP()

COptionsSheet::COptionsSheet(CWnd* view, const int* unitList, int unitX, int unitY,
                             int showGuides, int snapGuides, CWnd* parent, int /*thirdPage*/,
                             int32_t resolutionX, int32_t resolutionY)
    : CHelpSheet(GUIDE_STR_CAPTION, 0, nullptr, 0, 0, parent, 0),
      m_view(view),
      m_unitList(unitList),
      m_unitX(unitX),
      m_unitY(unitY),
      m_horzPage(this),
      m_vertPage(this),
      m_showGuides(showGuides),
      m_snapGuides(snapGuides) {
  AddPage(&m_horzPage);
  AddPage(&m_vertPage);
  m_horzPage.SetUnits(unitList, unitY);
  m_horzPage.SetResolution(resolutionY);
  m_vertPage.SetUnits(unitList, unitX);
  m_vertPage.SetResolution(resolutionX);
}

// The guide is null for the show, snap, all-cleared and cancelled actions, so an override must
// check the action before using it.
void COptionsSheet::OnGuideChange(int, const GuideRec*) {}

// Guides given by two points or by a point and an angle are sorted by angle: near 0 goes to the
// horizontal page, near GUIDE_ANGLE_VERTICAL to the vertical one. Null means no page lists the
// guide, and AddGuide and RemoveGuide then do nothing.
CGuideListPage* COptionsSheet::PageFor(const GuideRec& guide) {
  switch (guide.kind) {
    case GUIDE_HORIZONTAL: return &m_horzPage;
    case GUIDE_VERTICAL: return &m_vertPage;
    case GUIDE_TWO_POINTS:
    case GUIDE_POINT_ANGLE:
      if (GuideAngleNear(guide.angle, 0)) return &m_horzPage;
      if (GuideAngleNear(guide.angle, GUIDE_ANGLE_VERTICAL)) return &m_vertPage;
      return nullptr;
    default: return nullptr;
  }
}

void COptionsSheet::AddGuide(GuideRec guide, bool select) {
  guide.flag = 0;
  if (CGuideListPage* page = PageFor(guide)) page->AddToList(guide, select);
}

void COptionsSheet::RemoveGuide(const GuideRec& guide) {
  if (CGuideListPage* page = PageFor(guide)) page->RemoveFromList(guide);
}

BOOL COptionsSheet::OnInitDialog() {
  const BOOL result = CHelpSheet::OnInitDialog();
  const HWND sheet = m_hWnd;
  const HWND ok = ::GetDlgItem(sheet, IDOK), cancel = ::GetDlgItem(sheet, IDCANCEL);
  const HWND apply = ::GetDlgItem(sheet, ID_APPLY_NOW);
  // Without all three buttons there are no places to work from, so the sheet keeps its standard
  // layout and gets no extra controls.
  if (!ok || !cancel || !apply) return result;
  // All the places are read before any button moves, since each button takes over another's old
  // place.
  const RECT okRect = ChildRect(sheet, ok), cancelRect = ChildRect(sheet, cancel);
  const RECT applyRect = ChildRect(sheet, apply);
  // Delete all takes the OK button's place, which moves one place right, as does Cancel.
  m_clearAll = MakeButton(sheet, ID_CLEAR_ALL, GUIDE_STR_CLEAR_ALL, BS_PUSHBUTTON, okRect);
  ::SetWindowPos(ok, 0, cancelRect.left, cancelRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::SetWindowPos(cancel, 0, applyRect.left, applyRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The two boxes are stacked at the left, level with the button row: with Apply's top at 300,
  // they start at 296 and 310.
  const RECT showRect = {8, applyRect.top - 4, 150, applyRect.bottom - 12};
  const RECT snapRect = {8, applyRect.top + 10, 150, applyRect.bottom + 8};
  // BS_CHECKBOX does not change its mark on a click; OnShow and OnSnap do that through Flip.
  m_showBox = MakeButton(sheet, ID_SHOW, GUIDE_STR_SHOW, BS_CHECKBOX, showRect);
  m_snapBox = MakeButton(sheet, ID_SNAP, GUIDE_STR_SNAP, BS_CHECKBOX, snapRect);
  ::SendMessageA(m_showBox, BM_SETCHECK, m_showGuides ? BST_CHECKED : BST_UNCHECKED, 0);
  ::SendMessageA(m_snapBox, BM_SETCHECK, m_snapGuides ? BST_CHECKED : BST_UNCHECKED, 0);
  ::DestroyWindow(apply);
  return result;
}

void COptionsSheet::OnShow() {
  OnGuideChange(Flip(m_showBox) ? GUIDE_SHOW_ON : GUIDE_SHOW_OFF, nullptr);
}

void COptionsSheet::OnSnap() {
  OnGuideChange(Flip(m_snapBox) ? GUIDE_SNAP_ON : GUIDE_SNAP_OFF, nullptr);
}

// Pages without a window are emptied silently, so the final GUIDE_ALL_CLEARED is the one notice
// that covers both pages in every case.
void COptionsSheet::OnClearAll() {
  m_horzPage.ClearPage();
  m_vertPage.ClearPage();
  OnGuideChange(GUIDE_ALL_CLEARED, nullptr);
}

void COptionsSheet::OnCancel() {
  // Edits were reported as they were made, so the owner learns of the cancel here, before Default
  // lets the normal handling go on.
  OnGuideChange(GUIDE_CANCELLED, nullptr);
  Default();
}
