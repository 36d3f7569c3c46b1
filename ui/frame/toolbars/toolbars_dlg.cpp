#include "ui/frame/toolbars/toolbars_dlg.h"

#include <algorithm>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/doc/app.h"
#include "framework/doc/frame.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/wm_entries.h"
#include "platform/backend/keys.h"
#include "platform/comctl/imagelist.h"
#include "platform/comctl/listview.h"
#include "platform/comctl/trackbar.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/bar_item.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"

IMPLEMENT_DYNAMIC(CToolbarsDlg, CHelpDlg)

BEGIN_MESSAGE_MAP(CToolbarsDlg, CHelpDlg)
  ON_BN_CLICKED(CToolbarsDlg::ID_CUSTOMIZE, &CToolbarsDlg::OnCustomize)
  ON_BN_CLICKED(CToolbarsDlg::ID_NEW, &CToolbarsDlg::OnNewToolbar)
  ON_BN_CLICKED(CToolbarsDlg::ID_DELETE, &CToolbarsDlg::OnDeleteOrReset)
  ON_BN_CLICKED(CToolbarsDlg::ID_RENAME, &CToolbarsDlg::OnRename)
  ON_BN_CLICKED(CToolbarsDlg::ID_MORE, &CToolbarsDlg::OnMoreLess)
  ON_WM_CONTEXTMENU()
  ON_WM_DESTROY()
  ON_NOTIFY(LVN_BEGINLABELEDITA, CToolbarsDlg::ID_LIST, &CToolbarsDlg::OnBeginLabelEdit)
  ON_NOTIFY(LVN_ENDLABELEDITA, CToolbarsDlg::ID_LIST, &CToolbarsDlg::OnEndLabelEdit)
  ON_NOTIFY(LVN_KEYDOWN, CToolbarsDlg::ID_LIST, &CToolbarsDlg::OnListKeyDown)
  ON_NOTIFY(NM_CLICK, CToolbarsDlg::ID_LIST, &CToolbarsDlg::OnListClick)
  ON_NOTIFY(LVN_ITEMCHANGED, CToolbarsDlg::ID_LIST, &CToolbarsDlg::OnItemChanged)
END_MESSAGE_MAP()

namespace {

constexpr UINT BMP_CHECKS = 21762, MENU_ENTRY = 21782;
constexpr UINT STR_NEW_NAME = 21767;  // "Toolbar %d"
constexpr UINT STR_NAME_TAKEN_1 = 21768, STR_NAME_TAKEN_2 = 21769;
constexpr UINT STR_DELETE = 21770, STR_RESET = 21771;
constexpr UINT STR_ASK_RESET_1 = 21772, STR_ASK_RESET_2 = 21773;
constexpr UINT STR_NO_NAME = 21775, STR_BUILT_IN_NAME = 21777;
constexpr const char* FORM_SECTION = "Toolbars Dialog";
constexpr const char* FORM_KEY = "Full";
constexpr int CHECK_SIDE = 15, CHECK_GROW = 2;
constexpr COLORREF CHECK_MASK = 0xFF0000;  // blue
constexpr int COLUMN_EXTRA = 25;  // the check box and the label's padding
constexpr int SHORT_FORM_BELOW = 10;  // the short form ends this far below the Options button
constexpr int MARGIN_MAX = 10;
constexpr int MAX_NEW_NAMES = 999;
constexpr int NEW_BAR_START = 100;  // the point new toolbars float from

// The button sizes of the size slider's positions.
constexpr SIZE BUTTON_SIZES[] = {{24, 22}, {32, 30}, {40, 38}};

}  // namespace

CToolbarsDlg::CToolbarsDlg(CFrameWnd* frame)
    : CHelpDlg(TOOLBARS_TEMPLATE, 0, nullptr, 1, frame), m_frame(frame) {}

INT_PTR CToolbarsDlg::DoModal() {
  ListViewRegisterClass();
  TrackbarRegisterClass();
  return CHelpDlg::DoModal();
}

BOOL CToolbarsDlg::OnInitDialog() {
  CHelpDlg::OnInitDialog();
  m_list = ::GetDlgItem(m_hWnd, ID_LIST);
  m_sizeSlider = ::GetDlgItem(m_hWnd, ID_SIZE);
  m_marginSlider = ::GetDlgItem(m_hWnd, ID_MARGIN);
  m_deleteButton = ::GetDlgItem(m_hWnd, ID_DELETE);
  ::SetWindowLongA(m_list, GWL_STYLE, ::GetWindowLongA(m_list, GWL_STYLE) | LVS_SHOWSELALWAYS);

  // A tall dialog font rules the smallest buttons out; with a taller one the size is the
  // toolbars' own to choose.
  const HDC dc = ::GetDC(m_hWnd);
  const HGDIOBJ old = SelectObject(dc, HFONT(SendMessage(WM_GETFONT)));
  SIZE sample = {0, 0};
  GetTextExtentPoint32A(dc, BAR_FONT_SAMPLE, 4, &sample);
  SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  const int smallest = sample.cy <= 21 || sample.cy > 29 ? 0 : 1;
  ::SendMessageA(m_sizeSlider, TBM_SETRANGE, FALSE, MAKELPARAM(smallest, 2));
  if (sample.cy > 29) ::EnableWindow(m_sizeSlider, FALSE);

  RECT window;
  GetWindowRect(&window);
  m_fullSize = {window.right - window.left, window.bottom - window.top};

  m_stateImages = ImageList_Create(CHECK_SIDE, CHECK_SIDE, ILC_COLOR24 | ILC_MASK, 2, CHECK_GROW);
  if (const HBITMAP checks = LoadBitmapA(AppGetResourceModule(), BMP_CHECKS)) {
    ImageList_AddMasked(m_stateImages, checks, CHECK_MASK);
    DeleteObject(checks);
  }
  ::SendMessageA(m_list, LVM_SETIMAGELIST, LVSIL_STATE, LPARAM(m_stateImages));
  LVCOLUMNA column = {};
  column.mask = LVCF_WIDTH;
  ::SendMessageA(m_list, LVM_INSERTCOLUMNA, 0, LPARAM(&column));
  FillList(true);
  BOOL focusFirst = TRUE;
  if (::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0) > 0) {
    ::SetFocus(m_list);
    SelectEntry(0);
    focusFirst = FALSE;
  }

  // New, Delete and Customize go while customising is locked, and are greyed while it cannot
  // be done.
  const int changers[] = {ID_NEW, ID_DELETE, ID_CUSTOMIZE};
  if (g_barCustomizeLocked)
    for (int id : changers) {
      const HWND button = ::GetDlgItem(m_hWnd, id);
      ::SetWindowPos(button, 0, -10000, -10000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      ::ShowWindow(button, SW_HIDE);
    }
  UpdateCommandButton(ID_CUSTOMIZE, TRUE);
  if (!g_barAltDragEnabled || g_barCustomizeLocked ||
      !::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_CUSTOMIZE)))
    for (int id : changers) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);

  SetExpanded(IniGetInt(FORM_SECTION, FORM_KEY, 0) ? 1 : 0);
  ::CheckDlgButton(m_hWnd, ID_CAPTIONS, g_floatingCaptions ? BST_CHECKED : BST_UNCHECKED);
  ::SendMessageA(m_marginSlider, TBM_SETRANGE, FALSE, MAKELPARAM(0, MARGIN_MAX));
  ::SendMessageA(m_marginSlider, TBM_SETPOS, TRUE, g_toolbarMargin);
  return focusFirst;
}

void CToolbarsDlg::OnDestroy() {
  ::SendMessageA(m_list, LVM_SETIMAGELIST, LVSIL_STATE, 0);
  if (m_stateImages) ImageList_Destroy(m_stateImages);
  m_stateImages = 0;
  CHelpDlg::OnDestroy();
}

void CToolbarsDlg::FillList(bool setSize) {
  const std::vector<CAppToolbar*> bars = FrameToolbars(m_frame);
  int width = 16, height = 16;
  if (!bars.empty()) bars.front()->GetButtonSize(width, height);
  ::SendMessageA(m_list, LVM_DELETEALLITEMS, 0, 0);
  for (CAppToolbar* bar : bars) {
    const bool visible = bar->IsWindowVisible() != FALSE;
    if ((bar->barFlags & BAR_MENU_WHEN_VISIBLE) && !visible) continue;
    InsertEntry(bar->GetBarTitle(), visible, bar);
  }
  SizeColumn();
  if (setSize)
    ::SendMessageA(m_sizeSlider, TBM_SETPOS, TRUE, width == 24 ? 0 : width == 32 ? 1 : 2);
}

int CToolbarsDlg::InsertEntry(const char* name, bool checked, CAppToolbar* bar) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  item.iItem = int(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = const_cast<LPSTR>(name);
  item.lParam = LPARAM(bar);
  item.state = INDEXTOSTATEIMAGEMASK(checked ? STATE_SHOWN : STATE_HIDDEN);
  item.stateMask = LVIS_STATEIMAGEMASK;
  return int(::SendMessageA(m_list, LVM_INSERTITEMA, 0, LPARAM(&item)));
}

CString CToolbarsDlg::EntryText(int index) const {
  char text[256] = {};
  LVITEMA item = {};
  item.pszText = text;
  item.cchTextMax = int(sizeof text);
  ::SendMessageA(m_list, LVM_GETITEMTEXTA, WPARAM(index), LPARAM(&item));
  return text;
}

CAppToolbar* CToolbarsDlg::EntryToolbar(int index) const {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  return ::SendMessageA(m_list, LVM_GETITEMA, 0, LPARAM(&item))
             ? reinterpret_cast<CAppToolbar*>(item.lParam) : nullptr;
}

bool CToolbarsDlg::EntryChecked(int index) const {
  const UINT state = UINT(::SendMessageA(m_list, LVM_GETITEMSTATE, WPARAM(index), LVIS_STATEIMAGEMASK));
  return state == INDEXTOSTATEIMAGEMASK(STATE_SHOWN);
}

int CToolbarsDlg::FindEntryByName(const char* name, bool* checked, CAppToolbar** bar) const {
  const int count = int(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (EntryText(i) != name) continue;
    if (checked) *checked = EntryChecked(i);
    if (bar) *bar = EntryToolbar(i);
    return i;
  }
  return -1;
}

int CToolbarsDlg::FindEntryOfToolbar(CAppToolbar* bar, CString* name, bool* checked) const {
  const int count = int(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (EntryToolbar(i) != bar) continue;
    if (name) *name = EntryText(i);
    if (checked) *checked = EntryChecked(i);
    return i;
  }
  return -1;
}

int CToolbarsDlg::GetSelected() const {
  return int(::SendMessageA(m_list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
}

bool CToolbarsDlg::IsNameFree(const char* name, int except) const {
  CAppToolbar* own = except >= 0 ? EntryToolbar(except) : nullptr;
  CAppToolbar* named = FindBarByName(name, m_frame);
  if (named && named != own) return false;
  const int count = int(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (i != except && EntryText(i) == name) return false;
  return true;
}

void CToolbarsDlg::MakeFreeName(CString& name) const {
  const CString format = ResLoadString(STR_NEW_NAME);
  for (int n = 1; n <= MAX_NEW_NAMES; ++n) {
    name.Format(format.GetString(), n);
    if (IsNameFree(name)) return;
  }
}

void CToolbarsDlg::SizeColumn() {
  int widest = 0;
  const int count = int(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    widest = std::max(widest, int(::SendMessageA(m_list, LVM_GETSTRINGWIDTHA, 0,
                                                 LPARAM(EntryText(i).GetString()))));
  ::SendMessageA(m_list, LVM_SETCOLUMNWIDTH, 0, widest + COLUMN_EXTRA);
}

void CToolbarsDlg::UpdateCommandButton(int id, BOOL disableIfNoHandler) {
  CWnd* button = GetDlgItem(id);
  if (button == nullptr || m_frame == nullptr) return;
  CCmdUI state;
  state.m_nID = UINT(id);
  state.m_pOther = button;
  state.DoUpdate(m_frame, disableIfNoHandler);
}

void CToolbarsDlg::SetExpanded(int form) {
  if (form == m_form) return;
  m_form = form;
  RECT window;
  GetWindowRect(&window);
  int height = m_fullSize.cy;
  if (!form) {
    RECT more;
    ::GetWindowRect(::GetDlgItem(m_hWnd, ID_MORE), &more);
    height = more.bottom + SHORT_FORM_BELOW - window.top;
  }
  SetWindowPos(nullptr, 0, 0, m_fullSize.cx, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND control : {::GetDlgItem(m_hWnd, ID_CAPTIONS), m_marginSlider, m_sizeSlider})
    ::EnableWindow(control, form != 0);
  IniSetInt(FORM_SECTION, FORM_KEY, form);
}

void CToolbarsDlg::OnMoreLess() {
  ::SetFocus(::GetDlgItem(m_hWnd, ID_MORE));
  SetExpanded(m_form ? 0 : 1);
}

void CToolbarsDlg::OnCustomize() {
  m_customizeWanted = true;
  OnOK();
}

void CToolbarsDlg::SelectEntry(int index) {
  LVITEMA item = {};
  item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(m_list, LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item));
  ::SendMessageA(m_list, LVM_ENSUREVISIBLE, WPARAM(index), FALSE);
}

void CToolbarsDlg::ToggleEntry(int index) {
  LVITEMA item = {};
  item.state = INDEXTOSTATEIMAGEMASK(EntryChecked(index) ? STATE_HIDDEN : STATE_SHOWN);
  item.stateMask = LVIS_STATEIMAGEMASK;
  ::SendMessageA(m_list, LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item));
}

void CToolbarsDlg::EditEntry(int index) {
  ::SetFocus(m_list);
  ::SendMessageA(m_list, LVM_EDITLABELA, WPARAM(index), 0);
}

void CToolbarsDlg::OnNewToolbar() {
  CString name;
  MakeFreeName(name);
  const int index = InsertEntry(name, true, nullptr);
  if (index < 0) return;
  SizeColumn();
  ::SetFocus(m_list);
  SelectEntry(index);
  EditEntry(index);
}

bool CToolbarsDlg::MayRename(int index) {
  CAppToolbar* bar = EntryToolbar(index);
  if (bar == nullptr || !(bar->barFlags & TBD_BUILTIN)) return true;
  AfxMessageBox(ResLoadString(STR_BUILT_IN_NAME), MB_OK | MB_ICONINFORMATION);
  return false;
}

void CToolbarsDlg::OnRename() {
  const int index = GetSelected();
  if (index >= 0 && MayRename(index)) EditEntry(index);
}

void CToolbarsDlg::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
  *result = MayRename(reinterpret_cast<NMLVDISPINFOA*>(header)->item.iItem) ? 0 : 1;
}

void CToolbarsDlg::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  // The list never sets the text itself: the dialog does, once the name is accepted.
  *result = 0;
  const LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
  if (item.pszText == nullptr) return;
  const int index = item.iItem;
  CString name = item.pszText;
  name.Trim();
  CString refusal;
  if (name.IsEmpty()) {
    refusal = ResLoadString(STR_NO_NAME);
  } else if (!IsNameFree(name, index)) {
    refusal = ResLoadString(STR_NAME_TAKEN_1);
    refusal += name;
    refusal += ResLoadString(STR_NAME_TAKEN_2);
  }
  if (!refusal.IsEmpty()) {
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    EditEntry(index);
    return;
  }
  LVITEMA text = {};
  text.pszText = const_cast<LPSTR>(name.GetString());
  ::SendMessageA(m_list, LVM_SETITEMTEXTA, WPARAM(index), LPARAM(&text));
  SizeColumn();
  ::SendMessageA(m_list, LVM_ENSUREVISIBLE, WPARAM(index), FALSE);
  ::InvalidateRect(m_list, nullptr, TRUE);
}

void CToolbarsDlg::OnListKeyDown(NMHDR* header, LRESULT* result) {
  *result = 0;
  const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
  const int index = GetSelected();
  // F2 needs nothing here: the list begins the edit, which OnBeginLabelEdit lets through only
  // for names that may change.
  if (key == VK_SPACE && index >= 0) ToggleEntry(index);
}

void CToolbarsDlg::OnListClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
  LVHITTESTINFO hit = {click->ptAction, 0, -1, 0};
  const int index = int(::SendMessageA(m_list, LVM_HITTEST, 0, LPARAM(&hit)));
  if (index >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) ToggleEntry(index);
}

void CToolbarsDlg::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  const bool was = change->uOldState & LVIS_SELECTED, is = change->uNewState & LVIS_SELECTED;
  if (was == is) return;
  UINT text = STR_DELETE;
  bool enabled = false;
  if (is) {
    const auto* bar = reinterpret_cast<CAppToolbar*>(change->lParam);
    const bool builtIn = bar && (bar->barFlags & TBD_BUILTIN);
    text = builtIn || (bar && (bar->barFlags & TBD_FIXED)) ? STR_RESET : STR_DELETE;
    enabled = !(bar && (bar->barFlags & TBD_FIXED));
  }
  // The buttons that customising turned off stay off.
  const bool changeable = g_barAltDragEnabled && !g_barCustomizeLocked &&
                          ::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_CUSTOMIZE));
  ::SetWindowTextA(m_deleteButton, ResLoadString(text));
  ::EnableWindow(m_deleteButton, enabled && changeable);
}

void CToolbarsDlg::OnDeleteOrReset() {
  const int index = GetSelected();
  if (index < 0) return;
  CAppToolbar* bar = EntryToolbar(index);
  if (bar && (bar->barFlags & TBD_FIXED)) return;
  if (bar && (bar->barFlags & TBD_BUILTIN)) {
    CString question = ResLoadString(STR_ASK_RESET_1);
    question += EntryText(index);
    question += ResLoadString(STR_ASK_RESET_2);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) ResetButtons(bar);
    return;
  }
  if (bar) m_deleted.push_back(bar);
  ::SendMessageA(m_list, LVM_DELETEITEM, WPARAM(index), 0);
  const int count = int(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
  if (count > 0) SelectEntry(std::min(index, count - 1));
}

void CToolbarsDlg::OnContextMenu(CWnd* window, CPoint point) {
  const int index = GetSelected();
  if (window == nullptr || window->m_hWnd != m_list || index < 0) {
    CHelpDlg::OnContextMenu(window, point);
    return;
  }
  if (point.x == -1 && point.y == -1) {
    RECT r = {LVIR_BOUNDS, 0, 0, 0};
    ::SendMessageA(m_list, LVM_GETITEMRECT, WPARAM(index), LPARAM(&r));
    point = CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::ClientToScreen(m_list, &point);
  }
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_ENTRY));
  if (menu == 0) return;
  const HMENU popup = GetSubMenu(menu, 0);
  CAppToolbar* bar = EntryToolbar(index);
  if (bar && (bar->barFlags & TBD_BUILTIN)) {
    DeleteMenu(popup, 1, MF_BYPOSITION);
    DeleteMenu(popup, 0, MF_BYPOSITION);
  } else {
    DeleteMenu(popup, 2, MF_BYPOSITION);
  }
  TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
}

void CToolbarsDlg::OnOK() {
  // The toolbars deleted in the dialog go first.
  for (CAppToolbar* bar : m_deleted) DeleteBar(bar);
  m_deleted.clear();
  SetFloatingCaptions(m_frame, ::IsDlgButtonChecked(m_hWnd, ID_CAPTIONS) == BST_CHECKED);
  SetToolbarMargin(m_frame, int(::SendMessageA(m_marginSlider, TBM_GETPOS, 0, 0)));
  const int sizePos = std::clamp(int(::SendMessageA(m_sizeSlider, TBM_GETPOS, 0, 0)), 0, 2);
  const SIZE size = BUTTON_SIZES[sizePos];

  // Sizes and names now; what shows and what hides in one go after.
  std::vector<int> show, hide;
  for (CAppToolbar* bar : FrameToolbars(m_frame)) {
    int width, height;
    bar->GetButtonSize(width, height);
    if (width != size.cx || height != size.cy) {
      bar->SetButtonSizeFromFont(size.cx, size.cy);
      bar->ApplyButtonSize();
      bar->RelayoutBar();
    }
    CString name;
    bool checked = false;
    if (FindEntryOfToolbar(bar, &name, &checked) < 0) continue;
    if (checked != (bar->IsWindowVisible() != FALSE)) (checked ? show : hide).push_back(bar->barId);
    if (!(bar->barFlags & TBD_BUILTIN) && bar->GetBarTitle() != name) {
      bar->SetWindowText(name);
      if (bar->IsFloating())
        if (CFrameWnd* floating = bar->GetParentFrame()) floating->SetWindowText(name);
    }
    if (bar->IsFloating())
      if (CFrameWnd* floating = bar->GetParentFrame()) floating->RecalcLayout();
  }
  show.push_back(0);
  hide.push_back(0);
  ShowBarsByIdLists(show.data(), hide.data(), m_frame);

  // The new entries become toolbars floating one below the other.
  const int step = GetSystemMetrics(SM_CYSMCAPTION);
  POINT at = {NEW_BAR_START, NEW_BAR_START};
  const int count = int(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (EntryToolbar(i)) continue;
    if (at.x + 2 * step <= GetSystemMetrics(SM_CXFULLSCREEN)) at.x += step;
    if (at.y + 2 * step <= GetSystemMetrics(SM_CYFULLSCREEN)) at.y += step;
    ToolbarCreateNew(m_frame, EntryText(i), size.cx, size.cy, at.x, at.y, EntryChecked(i), nullptr);
  }
  EndDialog(IDOK);
  if (m_frame) m_frame->RecalcLayout();
}

void RunToolbarsDialog(CFrameWnd* frame) {
  if (frame == nullptr) frame = GetActiveDockFrame();
  if (frame == nullptr) return;
  CToolbarsDlg dialog(frame);
  if (dialog.DoModal() == IDOK && dialog.CustomizeWanted())
    frame->PostMessage(WM_COMMAND, MAKEWPARAM(CToolbarsDlg::ID_CUSTOMIZE, 1), 0);
}
