// The roll-ups page of the Customize dialog: the manager's two sets of roll-up groups as two
// trees, in which groups are made, renamed and deleted and panels and groups move within and
// between the sets, and the manager's start-up arrangement. Made, it hides and closes the
// open roll-ups; destroyed, it shows them again. OK rebuilds the manager's sets from the trees;
// until then the manager is left as it was. The page owns its trees and the groups it made
// that no set took. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/controls/help_sheet.h"
#include "ui/frame/rollups/rollup_tree_wnd.h"

class CRollupHost;

class CCustomizeRollupsPage : public CHelpPage {
  DECLARE_DYNAMIC(CCustomizeRollupsPage)
 public:
  static constexpr UINT TEMPLATE = 21717, BITMAP = 21761;
  static constexpr int ID_ARRANGEMENT = 2050, ID_FIRST_TREE = 2044, ID_SECOND_TREE = 2043,
                       ID_TO_FIRST = 2054, ID_TO_SECOND = 2055, ID_NEW_GROUP = 2053;
  static constexpr UINT STR_ARRANGEMENT_FIRST = 21907, STR_TITLE_TAKEN = 21905,
                        STR_EMPTY_GROUPS = 1065, STR_GROUP_NAME = 21913;
  static constexpr int GROUP_NAMES = 1000;

  // A host that is no roll-up manager gives a page that changes nothing.
  explicit CCustomizeRollupsPage(CRollupHost* host);
  ~CCustomizeRollupsPage() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnKillActive() override;
  void OnOK() override;

  // The first text of string 21913 with 1 .. 1000 that no item of either tree has; empty
  // when all are taken.
  CString NewGroupName();
  // A new empty group of the manager, the page's until a set takes it.
  CRollupGroupPanel* MakeGroup();
  // Both trees emptied and filled again from the manager: every edit dropped.
  void Reset();
  // The pending move: the picked-up item and its tree.
  void CancelPending();
  void SetPending(CRollupTreeWnd* tree, HTREEITEM item);
  void UpdateButtons();
  // Picks up `item` of `from` (null: nothing pending) and puts it down in `to` at `target`.
  void MoveItem(CRollupTreeWnd* from, HTREEITEM item, CRollupTreeWnd* to, HTREEITEM target);
  // Whether a title is a group's in any tree other than `except`.
  bool GroupTitleTaken(const char* title, HTREEITEM except) const;
  uint32_t DragSerial() const { return m_dragSerial; }

  CRollupManager* m_manager;
  CRollupTreeWnd m_firstTree, m_secondTree;
  HIMAGELIST m_images = 0;
  int m_arrangement = 0;
  CRollupTreeWnd* m_activeTree = &m_firstTree;
  CRollupTreeWnd* m_pendingTree = nullptr;
  HTREEITEM m_pendingItem = nullptr;
  std::vector<CRollupGroupPanel*> m_madeGroups;
  // The windows shown when the page was made, shown again when nothing was applied.
  std::vector<CRollupGroupPanel*> m_wereShown;
  bool m_applied = false;

 protected:
  void OnArrangement();
  void OnToFirst();
  void OnToSecond();
  void OnNewGroup();
  DECLARE_MESSAGE_MAP()

 private:
  const uint32_t m_dragSerial;
};
