/*
 * A property page that pairs a tree of command groups with a preview of the selected group's
 * buttons, and switches the bars' customise mode on while the page is shown. A selection in the
 * tree refills the preview, picks the command's button in it and shows its description. The mode
 * is the global g_barCustomizeMode, which follows the page's show, hide and destroy messages in
 * WindowProc. While it is on, the top-level frame is enabled, although the sheet's modal run
 * disables it.
 */
#include "ui/frame/toolbars/customize_toolbars_page.h"

#include "framework/core/module_state.h"
#include "framework/doc/frame.h"
#include "framework/wnd/data_exchange.h"
#include "framework/doc/app.h"
#include "platform/comctl/treeview.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/toolbars_dlg.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

IMPLEMENT_DYNAMIC(CCustomizeToolbarsPage, CHelpPage)

BEGIN_MESSAGE_MAP(CCustomizeToolbarsPage, CHelpPage)
  ON_NOTIFY(TVN_SELCHANGEDA, CCustomizeToolbarsPage::ID_TREE, &CCustomizeToolbarsPage::OnTreeSelChanged)
  ON_CBN_SELCHANGE(CCustomizeToolbarsPage::ID_CAPTIONS, &CCustomizeToolbarsPage::OnCaptionChosen)
  ON_BN_CLICKED(CCustomizeToolbarsPage::ID_OPTIONS, &CCustomizeToolbarsPage::OnOptions)
END_MESSAGE_MAP()

namespace {

// The preview inside its group box: below the box's title, clear of its frame.
constexpr int BOX_TITLE = 20, BOX_EDGE = 5;

// The toolbars show the command state (and the caption) of now.
void IdleUpdateOnce() {
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
}

}  // namespace

CCustomizeToolbarsPage::CCustomizeToolbarsPage(const char* caption)
    : CHelpPage(TEMPLATE, 0, nullptr, 0, 0), m_caption(caption ? caption : "") {
  m_tree.m_page = this;
  // The template's tree needs its window class before the sheet makes the page.
  TreeViewRegisterClass();
}

void CCustomizeToolbarsPage::DoDataExchange(CDataExchange* pDX) {
  CHelpPage::DoDataExchange(pDX);
  DDX_Control(pDX, ID_TREE, m_tree);
}

BOOL CCustomizeToolbarsPage::OnInitDialog() {
  CHelpPage::OnInitDialog();
  RECT box;
  ::GetWindowRect(::GetDlgItem(m_hWnd, ID_PREVIEW_BOX), &box);
  MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
  // Each side moves inwards: a box of 10, 10, 210, 110 in page coordinates gives a preview of 15,
  // 30, 205, 105.
  box = {box.left + BOX_EDGE, box.top + BOX_TITLE, box.right - BOX_EDGE, box.bottom - BOX_EDGE};
  m_preview.CreatePreview(this, box);
  m_tree.Fill(0);

  // The captions the toolbars may show while customising, when the program has any.
  const HWND combo = ::GetDlgItem(m_hWnd, ID_CAPTIONS);
  CUIManager* ui = GetUIManager();
  if (ui && ui->groupIdCount > 0) {
    // Entries are added in the order of the group indexes, and OnCaptionChosen reads the combo's
    // index back as a group index, so the two orders must stay the same.
    for (int i = 0; i < ui->groupIdCount; ++i) {
      CString text;
      text.LoadString(UINT(ui->UiGetGroupId(i)));
      ::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(text.GetString()));
    }
    ui->customiseCaptionId = ui->GetModeCaptionId();
    ::SendMessageA(combo, CB_SETCURSEL, WPARAM(ui->UiFindGroupId(ui->customiseCaptionId)), 0);
    if (!m_caption.IsEmpty()) ::SetDlgItemTextA(m_hWnd, ID_CAPTIONS_LABEL, m_caption);
  } else {
    ::ShowWindow(::GetDlgItem(m_hWnd, ID_CAPTIONS_LABEL), SW_HIDE);
    ::ShowWindow(combo, SW_HIDE);
    // Without captions the tree grows down over the combo's place. Only differences of screen
    // coordinates are used, so no mapping is needed: a tree top at 100 and a combo bottom at 400
    // give a height of 300.
    RECT tree, bottom;
    ::GetWindowRect(m_tree.m_hWnd, &tree);
    ::GetWindowRect(combo, &bottom);
    ::SetWindowPos(m_tree.m_hWnd, 0, 0, 0, tree.right - tree.left, bottom.bottom - tree.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

BOOL CCustomizeToolbarsPage::OnSetActive() {
  CHelpPage::OnSetActive();
  m_tree.RestoreSelection(this);
  return TRUE;
}

BOOL CCustomizeToolbarsPage::OnKillActive() {
  CHelpPage::OnKillActive();
  m_tree.SaveSelection(this, m_tree.GetSelectedItem());
  return TRUE;
}

// The notice and the preview share the place, so one is hidden when the other shows. The preview
// is skipped while it has no window.
void CCustomizeToolbarsPage::ShowNoButtons(bool show) {
  ::ShowWindow(::GetDlgItem(m_hWnd, ID_NO_BUTTONS), show ? SW_SHOW : SW_HIDE);
  if (m_preview.m_hWnd) m_preview.ShowWindow(show ? SW_HIDE : SW_SHOW);
  if (show) ::UpdateWindow(::GetDlgItem(m_hWnd, ID_NO_BUTTONS));
}

// The preview is refilled only when the selection moves to another group; between two commands of
// one ordinary group only the selected button changes. User commands differ, as each has its own
// choices and refills the preview every time.
void CCustomizeToolbarsPage::OnTreeSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  ::SetDlgItemTextA(m_hWnd, ID_DESCRIPTION, "");
  // Groups hold no data; commands their id, user commands the marker.
  const auto groupText = [this](HTREEITEM item) {
    // No item gives an empty name, so a first selection, which has no old item, counts as a change
    // of group.
    if (item == nullptr) return CString();
    const HTREEITEM parent = m_tree.GetParentItem(item);
    return m_tree.GetItemData(item) != 0 && parent ? m_tree.GetItemText(parent)
                                                   : m_tree.GetItemText(item);
  };
  const CString oldGroup = groupText(reinterpret_cast<NMTREEVIEWA*>(header)->itemOld.hItem);
  const HTREEITEM item = m_tree.GetSelectedItem();
  if (item == nullptr) return;
  // A command needs both a parent and data that is not 0; an item that lacks either is treated as
  // a group and ends without a description.
  const bool command = m_tree.GetParentItem(item) && m_tree.GetItemData(item) != 0;
  const CString group = groupText(item);
  UserCommandTable* table = UiGetUserCommands();
  const bool userGroup = table && table->HasProvider(group);

  // A user command offers its script buttons; the group of the user commands none.
  if (userGroup && command) {
    ShowNoButtons(false);
    m_preview.ShowUserCommandChoices(group, m_tree.GetItemText(item));
  } else if (userGroup) {
    m_preview.ClearPreview(true);
    ShowNoButtons(true);
  } else if (group != oldGroup) {
    ShowNoButtons(false);
    if (!m_preview.FillFromMenu(group)) {
      m_preview.ClearPreview(true);
      ShowNoButtons(true);
    }
  }
  if (!command) return;
  // User commands all carry the same marker as data, so it can't pick out a button.
  if (!userGroup) m_preview.SelectButtonById(UINT(m_tree.GetItemData(item)));
  CString description;
  m_tree.GetItemDescription(&description, item);
  ::SetDlgItemTextA(m_hWnd, ID_DESCRIPTION, description);
}

void CCustomizeToolbarsPage::OnCaptionChosen() {
  CUIManager* ui = GetUIManager();
  const int at = int(::SendMessageA(::GetDlgItem(m_hWnd, ID_CAPTIONS), CB_GETCURSEL, 0, 0));
  // With nothing chosen the combo answers CB_ERR, which is -1 and is turned away here.
  if (ui == nullptr || at < 0 || at >= ui->groupIdCount) return;
  ui->customiseCaptionId = ui->UiGetGroupId(at);
  IdleUpdateOnce();
}

void CCustomizeToolbarsPage::OnOptions() {
  // The permanent lookup makes no temporary wrapper, and the cast gives null for a window that is
  // no CFrameWnd, in which case no dialog is run.
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(FindTopLevelFrame(m_hWnd)));
  if (frame) RunToolbarsDialog(frame);
}

void CCustomizeToolbarsPage::EnterCustomizeMode() {
  // A repeated show message stops here, so the frame and the idle pass are left alone when the
  // mode is already on.
  if (g_barCustomizeMode) return;
  g_barCustomizeMode = 1;
  EnableFrame();
  IdleUpdateOnce();
}

void CCustomizeToolbarsPage::EnableFrame() {
  if (const HWND frame = FindTopLevelFrame(m_hWnd); frame && frame != m_hWnd) ::EnableWindow(frame, TRUE);
}

// With `restore` the frame is disabled again, as a modal sheet expects, and the sheet is enabled
// to take input. On destroy neither window's state is touched.
void CCustomizeToolbarsPage::LeaveCustomizeMode(bool restore) {
  if (!g_barCustomizeMode) return;
  // The preview lets go of its customise item while the mode is still on.
  m_preview.SetCustomizeItem(nullptr, TRUE);
  g_barCustomizeMode = 0;
  if (restore) {
    if (const HWND frame = FindTopLevelFrame(m_hWnd); frame && frame != m_hWnd)
      ::EnableWindow(frame, FALSE);
    if (const HWND sheet = ::GetParent(m_hWnd)) ::EnableWindow(sheet, TRUE);
  }
  IdleUpdateOnce();
}

LRESULT CCustomizeToolbarsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // This runs before the base handles the message, while m_hWnd is still there for the clean-up.
    LeaveCustomizeMode(false);
    return CHelpPage::WindowProc(message, wParam, lParam);
  }
  if (message == WM_PAINT && m_firstShow) {
    // Cleared first, so that later paints skip this block.
    m_firstShow = 0;
    // A sheet that opens on this page showed it before its modal run disabled the frame: the
    // mode is on already, and the frame is enabled again here.
    if (g_barCustomizeMode) EnableFrame();
    else EnterCustomizeMode();
  }
  const LRESULT answer = CHelpPage::WindowProc(message, wParam, lParam);
  // The base handles the change first; then the flags tell a show or a hide from a mere move or
  // resize, which leaves the mode as it is.
  if (message == WM_WINDOWPOSCHANGED) {
    const UINT flags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
    if (flags & SWP_SHOWWINDOW) EnterCustomizeMode();
    else if (flags & SWP_HIDEWINDOW) LeaveCustomizeMode(true);
  }
  return answer;
}
