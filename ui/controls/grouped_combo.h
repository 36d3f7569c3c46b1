// A drop-down list whose items stand in groups named by an integer key: the groups follow in the
// order their keys first came, a thin line between two groups. Callers count only the real
// items (logical indices); the box maps them to list positions, keeps the selection off the
// lines and, when made with the sorted style, sorts each group on its own. Owner-drawn.
#pragma once
#include <vector>

#include "framework/wnd/controls.h"

class CGroupedComboBox : public CComboBox {
  DECLARE_DYNAMIC(CGroupedComboBox)
 public:
  // Adds `text` to the group `key` (a new group goes at the end); its logical index.
  int AddItem(const char* text, int key);
  int GetCurSel() const;
  int SetCurSel(int logical);
  bool IsSeparator(int position) const;
  // The key of the group at the list position; -1 when none.
  int GroupKeyAt(int position) const;
  int ToListIndex(int logical) const;
  int ToLogicalIndex(int position) const;
  void ResetGroups();

 protected:
  // -1, 0 or 1 as `a` sorts before, with or after `b`.
  virtual int CompareTexts(const char* a, const char* b);
  virtual void DrawSeparator(HDC dc, const RECT& rect);
  virtual int SeparatorHeight();
  virtual void DrawNormalItem(const DRAWITEMSTRUCT& item);
  virtual int NormalItemHeight();

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The selection stepped onto a line moves on past it.
  void OnSelChange();

 private:
  int FontHeight();
  // Inserts at the end of group `group`, or in its sorted place.
  int InsertIntoGroup(size_t group, const char* text);
  // The list position of the first item of group `group`.
  int GroupStart(size_t group) const;

  bool m_sorted = false;
  bool m_firstUse = true;
  int m_lastSelection = -1;
  std::vector<int> m_counts;
  std::vector<int> m_keys;
};
