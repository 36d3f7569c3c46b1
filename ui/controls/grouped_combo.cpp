/*
 * Maps between the caller's logical indices and the list's positions, where one extra row stands
 * between two groups. m_counts and m_keys run in parallel, in list order, and each calculation
 * walks the counts anew. AddItem records an item in the counts before inserting it, because the
 * owner-draw handling in OnChildNotify consults them for that row. Selection uses the same
 * mapping, and m_lastSelection, a list position, tells OnSelChange which way the user was moving.
 */
#include "ui/controls/grouped_combo.h"

#include <cstring>

#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CGroupedComboBox, CComboBox)

int CGroupedComboBox::ToListIndex(int logical) const {
  if (logical < 0) return logical;
  int rest = logical, passed = 0;
  // Each group passed adds one line: with counts {2, 3}, logical 2 leaves rest 0 after the first
  // group and gives position 3.
  for (size_t i = 0; i < m_counts.size() && rest >= m_counts[i]; ++i) {
    rest -= m_counts[i];
    ++passed;
  }
  return logical + passed;
}

int CGroupedComboBox::ToLogicalIndex(int position) const {
  if (position < 0) return position;
  int rest = position, passed = 0;
  for (size_t i = 0; i < m_counts.size() && rest >= m_counts[i]; ++i) {
    // The extra 1 takes off the line: with counts {2, 3}, position 3 gives logical 2. The line
    // itself, position 2, leaves rest -1 and gives 1, the item before it.
    rest -= m_counts[i] + 1;
    ++passed;
  }
  return position - passed;
}

bool CGroupedComboBox::IsSeparator(int position) const {
  int rest = position;
  for (size_t i = 0; i < m_counts.size() && rest >= m_counts[i]; ++i) {
    // The row just after a group's items. This holds after the last group too, so the line AddItem
    // appends there already counts as one before the new group is recorded.
    if (rest == m_counts[i]) return true;
    rest -= m_counts[i] + 1;
  }
  return false;
}

int CGroupedComboBox::GroupKeyAt(int position) const {
  // Counted from 1, so a line falls to the group after it: with counts {2, 3}, position 2 starts
  // as 3, leaves 0 after the first group and gives the second key.
  int rest = position + 1;
  for (size_t i = 0; i < m_counts.size(); ++i) {
    if (rest - m_counts[i] <= 0) return m_keys[i];
    rest -= m_counts[i] + 1;
  }
  return -1;
}

int CGroupedComboBox::GroupStart(size_t group) const {
  int start = 0;
  for (size_t i = 0; i < group; ++i) start += m_counts[i] + 1;
  return start;
}

// Forgets the groups only; the rows, the sorting choice and m_lastSelection stay.
void CGroupedComboBox::ResetGroups() {
  m_counts.clear();
  m_keys.clear();
}

int CGroupedComboBox::InsertIntoGroup(size_t group, const char* text) {
  // The group's count already holds the new item.
  const int start = GroupStart(group), end = start + m_counts[group] - 1;
  int at = end;
  if (m_sorted)
    for (int p = start; p < end; ++p) {
      CString other;
      GetLBText(p, other);
      // Strictly less, so an item equal to others goes after them.
      if (CompareTexts(text, other) < 0) {
        at = p;
        break;
      }
    }
  return InsertString(at >= GetCount() ? -1 : at, text);
}

int CGroupedComboBox::AddItem(const char* text, int key) {
  if (m_firstUse) {
    // The style is read once, at the first item. From then on InsertIntoGroup does the sorting,
    // since the box's own order would mix the groups.
    m_firstUse = false;
    m_sorted = (GetStyle() & CBS_SORT) != 0;
    if (m_sorted) ModifyStyle(CBS_SORT, 0);
  }
  size_t group = 0;
  while (group < m_keys.size() && m_keys[group] != key) ++group;
  int position;
  if (group == m_keys.size()) {
    // Inserted, not added: the list of a box made sorted would sort what is added.
    if (!m_keys.empty()) InsertString(-1, "");
    m_keys.push_back(key);
    m_counts.push_back(1);
    position = InsertString(-1, text);
  } else {
    ++m_counts[group];
    position = InsertIntoGroup(group, text);
  }
  return ToLogicalIndex(position);
}

int CGroupedComboBox::GetCurSel() const {
  const int position = CComboBox::GetCurSel();
  // With fewer than two groups there are no lines, so both numberings agree.
  return m_counts.size() < 2 ? position : ToLogicalIndex(position);
}

int CGroupedComboBox::SetCurSel(int logical) {
  const int position = m_counts.size() < 2 ? logical : ToListIndex(logical);
  m_lastSelection = position;
  return CComboBox::SetCurSel(position);
}

void CGroupedComboBox::OnSelChange() {
  int position = CComboBox::GetCurSel();
  if (position >= 0 && IsSeparator(position)) {
    // Going down from 1 onto a line at 2 gives 3; going up from 3 gives 1. A click on the line is
    // judged the same way, from the last selection.
    position += position > m_lastSelection ? 1 : -1;
    if (position < 0 || position >= GetCount()) position = m_lastSelection;
    CComboBox::SetCurSel(position);
  }
  m_lastSelection = position;
}

int CGroupedComboBox::CompareTexts(const char* a, const char* b) {
  const int order = std::strcmp(a, b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int CGroupedComboBox::FontHeight() {
  TEXTMETRICA metrics = {};
  const HDC dc = ::GetDC(m_hWnd);
  // The box's font is selected first, as a window DC normally starts with the system font.
  const HGDIOBJ old = ::SelectObject(dc, HGDIOBJ(SendMessage(WM_GETFONT)));
  ::GetTextMetricsA(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return metrics.tmHeight;
}

int CGroupedComboBox::SeparatorHeight() { return FontHeight(); }
int CGroupedComboBox::NormalItemHeight() { return FontHeight(); }

void CGroupedComboBox::DrawSeparator(HDC dc, const RECT& rect) {
  ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_WINDOW));
  const int middle = (rect.top + rect.bottom) / 2;
  const RECT line = {rect.left + 2, middle, rect.right - 2, middle + 1};
  ::FillRect(dc, &line, HBRUSH(::GetStockObject(BLACK_BRUSH)));
}

void CGroupedComboBox::DrawNormalItem(const DRAWITEMSTRUCT& item) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ::SetBkColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  CString text;
  // The id is -1 when there is no item to draw, as in an empty box; the text then stays empty and
  // ETO_OPAQUE still fills the background.
  if (int(item.itemID) >= 0) GetLBText(int(item.itemID), text);
  TEXTMETRICA metrics = {};
  ::GetTextMetricsA(item.hDC, &metrics);
  const RECT& r = item.rcItem;
  const int y = r.top + (r.bottom - r.top - metrics.tmHeight) / 2;
  ::ExtTextOutA(item.hDC, r.left + 5, y, ETO_OPAQUE | ETO_CLIPPED, &r, text,
                UINT(text.GetLength()), nullptr);
  if (item.itemState & ODS_FOCUS) ::DrawFocusRect(item.hDC, &r);
  ::SetTextColor(item.hDC, ::GetSysColor(COLOR_WINDOWTEXT));
  ::SetBkColor(item.hDC, ::GetSysColor(COLOR_WINDOW));
}

BOOL CGroupedComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT* pResult) {
  LRESULT result = TRUE;
  switch (message) {
    case WM_COMMAND:
      // The page hears of the change as well, once the selection is off the lines.
      if (HIWORD(wParam) == CBN_SELCHANGE) OnSelChange();
      return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      measure->itemHeight =
          UINT(int(measure->itemID) >= 0 && IsSeparator(int(measure->itemID)) ? SeparatorHeight()
                                                                               : NormalItemHeight());
      break;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (int(draw->itemID) >= 0 && IsSeparator(int(draw->itemID)))
        DrawSeparator(draw->hDC, draw->rcItem);
      else
        DrawNormalItem(*draw);
      break;
    }
    case WM_DELETEITEM: {
      const auto* deleted = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
      const int position = int(deleted->itemID);
      // A line is in no group's count, so its removal changes none.
      if (position < 0 || IsSeparator(position)) break;
      const int key = GroupKeyAt(position);
      // Keys are unique, as AddItem reuses a matching group, so one count drops; at 0 its key and
      // count go together to keep the vectors parallel.
      for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key && --m_counts[i] == 0) {
          m_keys.erase(m_keys.begin() + long(i));
          m_counts.erase(m_counts.begin() + long(i));
          break;
        }
      break;
    }
    default: return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = result;
  return TRUE;
}
