/*
 * Edits a toolbar's current button set in pairs: each entry stands for a horizontal twin and
 * possibly a vertical one, which are made, given their state and deleted together. Copying builds
 * on adding, carries the state over through a memory archive and places the pair last. All
 * deletions pass through ToolbarDeleteItemPair, which drops the customize selection and the child
 * windows before the pair is freed. Toggling a separator lays the bar out again itself, while
 * plain adding and removing do not call for a new layout.
 */
#include "ui/frame/toolbars/toolbar_edit.h"

#include <algorithm>

#include "framework/core/mem_file.h"
#include "framework/doc/frame.h"
#include "foundation/sys_util.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

// Growth step in bytes of the memory file that CopyState writes to.
constexpr UINT MEMORY_GROW = 1024;

// The pair's state into `to`, through the items' own serialisation.
void CopyState(CBarItem* from, CBarItem* to) {
  CMemFile file(MEMORY_GROW);
  {
    CArchive out(&file, CArchive::store);
    for (CBarItem* twin : {from->horzTwin, from->vertTwin})
      if (twin) twin->Serialize(out, LAYOUT_VERSION_CURRENT);
    // Closing flushes the archive's buffer; the data must be in the file before it is read back.
    out.Close();
  }
  file.SeekToBegin();
  CArchive in(&file, CArchive::load);
  // The twins are read in the order they were written, horizontal first. If reading fails, the
  // copy keeps what it has loaded so far and stays usable as a button.
  try {
    for (CBarItem* twin : {to->horzTwin, to->vertTwin})
      if (twin) twin->Serialize(in, LAYOUT_VERSION_CURRENT);
  } catch (CException&) {
  }
  // Closes the archive without raising an exception, also after a failed read.
  in.Abort();
}

// Removes and deletes the item at `i` of `set`.
void DeleteAt(CBarItemArray* set, INT_PTR i) {
  CBarItem* item = set->GetAt(i);
  // Out of the set before it is deleted, so the set never holds a pointer to a freed item.
  set->RemoveAt(i);
  ToolbarDeleteItemPair(item);
}

}  // namespace

CBarItem* ToolbarAddButton(CAppToolbar* bar, int position, UINT commandId, bool place) {
  CBarItemArray* set = bar->GetCurrentSet();
  if (set == nullptr) {
    set = new CBarItemArray;
    bar->buttonSets[bar->currentContext] = set;
  }
  CBarItem* item = BarItemPairMake(commandId);
  if (item == nullptr) return nullptr;
  for (CBarItem* twin : {item->horzTwin, item->vertTwin})
    if (twin) twin->bar = bar, twin->OnNewOwner();
  // A position past the end appends: 0x7FFFFFFF in a set of 5 becomes 5. A negative one becomes 0.
  set->InsertAt(std::clamp<INT_PTR>(position, 0, set->GetSize()), item);
  if (place && bar->m_hWnd) bar->AttachItemPair(item);
  return item;
}

// The command is taken from the horizontal twin, because the vertical one may carry an alternate
// id that would make a different pair.
CBarItem* ToolbarInsertCopy(CAppToolbar* bar, int position, CBarItem* item, bool place) {
  CBarItem* horz = item->horzTwin ? item->horzTwin : item;
  CBarItem* copy = ToolbarAddButton(bar, position, horz->commandId, false);
  if (copy == nullptr) return nullptr;
  CopyState(horz, copy);
  // Placed only now, so that the pair is attached with the copied state and not with its defaults.
  if (place && bar->m_hWnd) bar->AttachItemPair(copy);
  return copy;
}

void ToolbarDeleteItemPair(CBarItem* item) {
  for (CBarItem* twin : {item->horzTwin, item->vertTwin}) {
    if (twin == nullptr) continue;
    // The selection is shared by all bars and would be left pointing at a freed item. No redraw is
    // asked for, as the item is about to go.
    if (twin == g_customizeItem && twin->bar) twin->bar->SetCustomizeItem(nullptr, FALSE);
    if (twin->placed && (twin->itemFlags & 0x1)) {
      twin->DestroyChildWindow();
      twin->placed = 0;
    }
  }
  BarItemPairDelete(item);
}

// An item that is not in the current set is ignored. Removing B from A | B | C would leave two
// separators together, so the one after B goes too, giving A | C.
void CAppToolbar::ToolbarRemoveItem(CBarItem* item) {
  CBarItemArray* set = GetCurrentSet();
  if (set == nullptr) return;
  INT_PTR at = -1;
  for (INT_PTR i = 0; i < set->GetSize(); ++i)
    if (set->GetAt(i) == item) at = i;
  if (at < 0) return;
  if (captureItem == item) captureItem = nullptr;
  if (at > 0 && at + 1 < set->GetSize() && set->GetAt(at - 1)->IsSeparator() &&
      set->GetAt(at + 1)->IsSeparator())
    DeleteAt(set, at + 1);
  // The later index was deleted first, so `at` still names the item.
  DeleteAt(set, at);
  while (set->GetSize() > 0 && set->GetAt(0)->IsSeparator()) DeleteAt(set, 0);
  while (set->GetSize() > 0 && set->GetAt(set->GetSize() - 1)->IsSeparator())
    DeleteAt(set, set->GetSize() - 1);
}

// Works as a nudge of the item. With `insert` it moves away from its left neighbour: a separator
// is added before it or, if one is there already or it is the first, the one after it is removed.
// Without `insert` it does the reverse. So `insert` on B turns A B into A | B, and A | B | C into
// A | B C.
void CAppToolbar::ToolbarToggleSeparator(BOOL insert, CBarItem* item) {
  CBarItemArray* set = GetCurrentSet();
  const int at = IndexOfItem(item);
  if (set == nullptr || at < 0) return;
  CBarItem* before = at > 0 ? set->GetAt(at - 1) : nullptr;
  CBarItem* after = at + 1 < set->GetSize() ? set->GetAt(at + 1) : nullptr;
  if (insert && before && !before->IsSeparator()) {
    ToolbarAddButton(this, at, 0, true);
  } else if (!insert && before && before->IsSeparator()) {
    DeleteAt(set, at - 1);
  } else if (after == nullptr) {
    return;
  } else if (!insert && !after->IsSeparator()) {
    ToolbarAddButton(this, at + 1, 0, true);
  } else if (insert && after->IsSeparator()) {
    DeleteAt(set, at + 1);
  } else {
    return;
  }
  RelayoutBar();
}

bool ToolbarCreateNew(CFrameWnd* frame, const char* name, int width, int height, int x, int y,
                      bool visible, CBarItem* item) {
  auto* bar = new CAppToolbar;
  bar->dockSide = SIDE_FLOATING;
  const DWORD style = CBRS_ALIGN_TOP | (visible ? WS_VISIBLE : 0) |
                      (OsHasNewShell() ? CBRS_BORDER_3D : 0);
  if (!bar->Create(frame, FindFreeBarId(frame), style, 0xE800)) {
    delete bar;
    return false;
  }
  bar->EnableDocking(CBRS_ALIGN_ANY);
  bar->floatWidthLimit = 0x7FFFFFFF;
  bar->SetButtonSizeFromFont(width, height);
  bar->SetWindowText(name);
  if (item) ToolbarInsertCopy(bar, 0x7FFFFFFF, item, true);
  bar->ApplyButtonSize();
  FrameFloatBar(frame, bar, x, y, CBRS_ALIGN_TOP);
  bar->dockedRect = {0, 0, 0, 0};
  // With these two values the first ToggleDocking docks the new bar at the top, at the dock bar's
  // origin.
  bar->prevDockSide = SIDE_TOP;
  return true;
}

void ToolbarButtonArea(CAppToolbar* bar, RECT* area) {
  CRect client;
  bar->GetClientRect(client);
  // Both sides shrink: with a client width of 100 and a marginX of 3, the area runs from 5 to 95.
  client.DeflateRect(bar->marginX + 2, bar->marginY + 2);
  *area = client;
}

bool ToolbarIsSingleColumn(CAppToolbar* bar) {
  RECT area;
  ToolbarButtonArea(bar, &area);
  return bar->buttonWidth >= area.right - area.left;
}
