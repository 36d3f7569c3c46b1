#include "ui/frame/rollups/rollups_page.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "framework/doc/app.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/msg_map.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "ui/frame/rollups/rollup_group_panel.h"

IMPLEMENT_DYNAMIC(CCustomizeRollupsPage, CHelpPage)

BEGIN_MESSAGE_MAP(CCustomizeRollupsPage, CHelpPage)
  ON_CBN_SELCHANGE(CCustomizeRollupsPage::ID_ARRANGEMENT, &CCustomizeRollupsPage::OnArrangement)
  ON_BN_CLICKED(CCustomizeRollupsPage::ID_TO_FIRST, &CCustomizeRollupsPage::OnToFirst)
  ON_BN_CLICKED(CCustomizeRollupsPage::ID_TO_SECOND, &CCustomizeRollupsPage::OnToSecond)
  ON_BN_CLICKED(CCustomizeRollupsPage::ID_NEW_GROUP, &CCustomizeRollupsPage::OnNewGroup)
END_MESSAGE_MAP()

namespace {

constexpr int IMAGE_SIZE = 16;

// Drags of the pages' trees carry a serial no roll-up manager has.
uint32_t NextPageSerial() {
  static uint32_t last = 0;
  return 0x80000000u | ++last;
}

void DeleteGroup(CRollupGroupPanel* group) {
  group->ClearPages(false);
  delete group;
}

}  // namespace

CCustomizeRollupsPage::CCustomizeRollupsPage(CRollupHost* host)
    : CHelpPage(TEMPLATE, 0, nullptr, 0, 0),
      m_manager(RollupManagerOf(host)),
      m_dragSerial(NextPageSerial()) {
  m_firstTree.m_page = m_secondTree.m_page = this;
  if (m_manager == nullptr) return;
  m_arrangement = m_manager->m_startupMode;
  // The roll-ups stay closed while the page is up; those shown now are shown again after.
  for (auto* set : {&m_manager->m_left, &m_manager->m_right})
    for (CRollupGroupPanel* w : *set)
      if (w->m_shown) m_wereShown.push_back(w);
  m_manager->ShowAll(0);
  m_manager->CloseAll(1);
}

CCustomizeRollupsPage::~CCustomizeRollupsPage() {
  if (m_firstTree.m_hWnd) DragRevokeTarget(m_firstTree.m_hWnd);
  if (m_secondTree.m_hWnd) DragRevokeTarget(m_secondTree.m_hWnd);
  if (m_manager) {
    if (!m_applied)
      for (CRollupGroupPanel* w : m_wereShown) w->m_shown = 1;
    m_manager->Restore();
  }
  for (CRollupGroupPanel* group : m_madeGroups) DeleteGroup(group);
  if (m_images) ImageList_Destroy(m_images);
}

void CCustomizeRollupsPage::DoDataExchange(CDataExchange* pDX) {
  CHelpPage::DoDataExchange(pDX);
  DDX_Control(pDX, ID_FIRST_TREE, m_firstTree);
  DDX_Control(pDX, ID_SECOND_TREE, m_secondTree);
}

BOOL CCustomizeRollupsPage::OnInitDialog() {
  CHelpPage::OnInitDialog();
  m_firstTree.m_placeholder.LoadString(COMMAND_TREE_STR_PLACEHOLDER);
  m_secondTree.m_placeholder = m_firstTree.m_placeholder;
  DragRegisterTarget(m_firstTree.m_hWnd, &m_firstTree);
  DragRegisterTarget(m_secondTree.m_hWnd, &m_secondTree);
  if (const HBITMAP bitmap = LoadBitmapA(AfxGetResourceHandle(), BITMAP)) {
    m_images = ImageList_Create(IMAGE_SIZE, IMAGE_SIZE, ILC_COLOR24 | ILC_MASK, 0, 1);
    if (m_images) ImageList_AddMasked(m_images, bitmap, RGB(0, 255, 0));
    DeleteObject(bitmap);
  }
  m_firstTree.SetImageList(m_images);
  m_secondTree.SetImageList(m_images);
  const HWND combo = ::GetDlgItem(m_hWnd, ID_ARRANGEMENT);
  for (UINT id = STR_ARRANGEMENT_FIRST; id < STR_ARRANGEMENT_FIRST + 3; ++id) {
    CString text;
    text.LoadString(id);
    ::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(LPCSTR(text)));
  }
  ::SendMessageA(combo, CB_SETCURSEL, WPARAM(m_arrangement), 0);
  Reset();
  return TRUE;
}

void CCustomizeRollupsPage::Reset() {
  CancelPending();
  m_firstTree.Clear();
  m_secondTree.Clear();
  if (m_manager) {
    m_firstTree.Fill(m_manager->m_left);
    m_secondTree.Fill(m_manager->m_right);
  }
  UpdateButtons();
}

CString CCustomizeRollupsPage::NewGroupName() {
  CString format;
  format.LoadString(STR_GROUP_NAME);
  for (int n = 1; n <= GROUP_NAMES; ++n) {
    char name[128];
    std::snprintf(name, sizeof name, format, n);
    bool taken = false;
    for (CRollupTreeWnd* tree : {&m_firstTree, &m_secondTree})
      taken = taken || (tree->m_hWnd && tree->FindItemByText(name, nullptr));
    if (!taken) return name;
  }
  return CString();
}

CRollupGroupPanel* CCustomizeRollupsPage::MakeGroup() {
  if (m_manager == nullptr) return nullptr;
  auto* group = new CRollupGroupPanel(m_manager, CWnd::FromHandle(m_manager->m_owner), -1, 0, 1,
                                      1, 0, 1, 1);
  group->m_commandTarget = m_manager->m_commandTarget;
  m_madeGroups.push_back(group);
  return group;
}

void CCustomizeRollupsPage::CancelPending() {
  if (m_pendingItem && m_pendingTree) {
    CRollupTreeWnd& tree = *m_pendingTree;
    if (tree.GroupOf(m_pendingItem))
      tree.RefreshGroup(m_pendingItem);
    else {
      TVITEMA record = {};
      record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
      record.hItem = m_pendingItem;
      record.iImage = record.iSelectedImage = ROLLUPS_IMAGE_PANEL;
      tree.SetItem(&record);
    }
  }
  m_pendingItem = nullptr;
  m_pendingTree = nullptr;
}

void CCustomizeRollupsPage::SetPending(CRollupTreeWnd* tree, HTREEITEM item) {
  TVITEMA record = {};
  record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  record.hItem = item;
  record.iImage = record.iSelectedImage =
      tree->GroupOf(item) ? ROLLUPS_IMAGE_GROUP_PICKED : ROLLUPS_IMAGE_PANEL_PICKED;
  tree->SetItem(&record);
  m_pendingTree = tree;
  m_pendingItem = item;
}

void CCustomizeRollupsPage::MoveItem(CRollupTreeWnd* from, HTREEITEM item, CRollupTreeWnd* to,
                                     HTREEITEM target) {
  from->m_target = item;
  from->PickUp();
  from->m_target = nullptr;
  if (m_pendingItem == nullptr) return;
  to->m_target = target;
  to->PutDown();
  to->m_target = nullptr;
}

void CCustomizeRollupsPage::UpdateButtons() {
  if (m_hWnd == 0) return;
  ::EnableWindow(::GetDlgItem(m_hWnd, ID_TO_SECOND), m_firstTree.GetCount() > 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, ID_TO_FIRST), m_secondTree.GetCount() > 0);
}

bool CCustomizeRollupsPage::GroupTitleTaken(const char* title, HTREEITEM except) const {
  for (const CRollupTreeWnd* tree : {&m_firstTree, &m_secondTree}) {
    const HTREEITEM found = tree->FindGroup(title);
    if (found && found != except) return true;
  }
  return false;
}

void CCustomizeRollupsPage::OnArrangement() {
  const LRESULT chosen = ::SendDlgItemMessageA(m_hWnd, ID_ARRANGEMENT, CB_GETCURSEL, 0, 0);
  if (chosen >= 0 && chosen <= 2) m_arrangement = int(chosen);
}

// The button a tree's items enable moves out of that tree.
void CCustomizeRollupsPage::OnToSecond() {
  MoveItem(&m_firstTree, m_firstTree.TargetOrCaret(), &m_secondTree, m_secondTree.TargetOrCaret());
}

void CCustomizeRollupsPage::OnToFirst() {
  MoveItem(&m_secondTree, m_secondTree.TargetOrCaret(), &m_firstTree, m_firstTree.TargetOrCaret());
}

void CCustomizeRollupsPage::OnNewGroup() { m_activeTree->NewGroup(); }

BOOL CCustomizeRollupsPage::OnKillActive() {
  if ((m_firstTree.HasEmptyGroup() || m_secondTree.HasEmptyGroup()) &&
      AfxMessageBox(STR_EMPTY_GROUPS, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL)
    return FALSE;
  return CHelpPage::OnKillActive();
}

void CCustomizeRollupsPage::OnOK() {
  if (m_manager == nullptr) return;
  m_manager->m_startupMode = m_arrangement;
  // The groups of the sets rebuilt from the changed trees; those no set took again go.
  std::vector<CRollupGroupPanel*> before, used;
  for (auto [tree, set] : {std::pair{&m_firstTree, &m_manager->m_left},
                           std::pair{&m_secondTree, &m_manager->m_right}})
    if (tree->m_changed) before.insert(before.end(), set->begin(), set->end());
  for (CRollupGroupPanel* group : before) group->ClearPages(false);
  if (m_firstTree.m_changed) m_firstTree.ApplyTo(m_manager, m_manager->m_left, 1, &used);
  if (m_secondTree.m_changed) m_secondTree.ApplyTo(m_manager, m_manager->m_right, 2, &used);
  for (CRollupGroupPanel* group : before)
    if (std::find(used.begin(), used.end(), group) == used.end()) DeleteGroup(group);
  for (CRollupGroupPanel* group : used)
    m_madeGroups.erase(std::remove(m_madeGroups.begin(), m_madeGroups.end(), group),
                       m_madeGroups.end());
  // Every roll-up is shown again, docked and rolled up.
  for (auto* set : {&m_manager->m_left, &m_manager->m_right})
    for (CRollupGroupPanel* w : *set) w->m_shown = 1;
  m_manager->DockAll(1);
  m_applied = true;
  CHelpPage::OnOK();
}
