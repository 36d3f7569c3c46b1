/*
 * Keeps saved toolbars in step with changes to the registered button sets. Each change carries a
 * revision number. The newest number is written behind a tag at the end of the toolbar stream, and
 * after loading, changes newer than the number read back are applied to the frame's bars. A change
 * is tried on every registered set of its toolbar by switching the bar's current context, and does
 * nothing where the set already agrees with the list.
 */
#include "ui/frame/toolbars/toolbar_revision.h"

#include <algorithm>
#include <vector>

#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

constexpr int32_t REVISION_TAG = 0x20766552;  // "Rev "
constexpr int REVISION_BLOCK_BYTES = 8;

// The registered id list split at each -1 into the sets of contexts 0, 1, ...
std::vector<std::vector<UINT>> RegisteredSets(const CToolbarDesc& desc) {
  // Ids 5, 6, -1, 7 give {5, 6} and {7}. An empty list still gives one empty set, so key 0 exists.
  std::vector<std::vector<UINT>> sets(1);
  for (int id : desc.ids) {
    if (id == -1) sets.emplace_back();
    else sets.back().push_back(UINT(id));
  }
  return sets;
}

int IndexOfCommand(const CBarItemArray& set, UINT commandId) {
  for (INT_PTR i = 0; i < set.GetSize(); ++i)
    if (!set.GetAt(i)->IsSeparator() && set.GetAt(i)->commandId == commandId) return int(i);
  return -1;
}

// Where an added command goes in `set`: behind the nearest command before it in `listed` that
// the set holds, else first.
int AddedPosition(const CBarItemArray& set, const std::vector<UINT>& listed, size_t at) {
  // With 10, 20, 30 listed and a set of 10, 40, adding 30 passes over 20, finds 10 at index 0 and
  // returns 1.
  while (at-- > 0)
    if (const int held = IndexOfCommand(set, listed[at]); held >= 0) return held + 1;
  return 0;
}

void TakeChange(CAppToolbar* bar, const BarEntryChange& change, int context,
                const std::vector<UINT>& listed) {
  // The set is picked through the bar's context, which ToolbarsTakeEntryChanges puts back after
  // the last change.
  bar->currentContext = context;
  CBarItemArray* set = bar->GetCurrentSet();
  if (set == nullptr) return;
  const auto found = std::find(listed.begin(), listed.end(), change.commandId);
  const int held = IndexOfCommand(*set, change.commandId);
  if (change.dropped) {
    if (found == listed.end() && held >= 0) bar->ToolbarRemoveItem(set->GetAt(held));
  } else if (found != listed.end() && held < 0) {
    const int position = AddedPosition(*set, listed, size_t(found - listed.begin()));
    ToolbarAddButton(bar, position, change.commandId, bar->m_hWnd != 0);
  }
}

}  // namespace

void RegisterBarEntryChanges(int barId, const BarEntryChange* changes, int count) {
  if (CToolbarDesc* desc = FindToolbarDesc(barId)) desc->entryChanges.assign(changes, changes + count);
}

int ToolbarRevisionCurrent() {
  int revision = 0;
  for (const auto& desc : g_toolbarDescs)
    for (const BarEntryChange& change : desc->entryChanges) revision = std::max(revision, change.revision);
  return revision;
}

void ToolbarRevisionWrite(CArchive& ar) {
  ar << REVISION_TAG << int32_t(ToolbarRevisionCurrent());
}

int ToolbarRevisionRead(CArchive& ar) {
  // Checking the length first makes a stream that ends early give 0 instead of raising an archive
  // exception.
  if (ar.GetBytesLeft() < REVISION_BLOCK_BYTES) return 0;
  int32_t tag = 0;
  int32_t revision = 0;
  ar >> tag >> revision;
  return tag == REVISION_TAG ? std::max(revision, 0) : 0;
}

void ToolbarsTakeEntryChanges(CFrameWnd* frame, int revision) {
  for (const auto& desc : g_toolbarDescs) {
    CAppToolbar* bar = desc->entryChanges.empty() ? nullptr : FindBarById(desc->barId, frame);
    if (bar == nullptr || (bar->barFlags & TBD_FIXED) || !(bar->barFlags & TBD_BUILTIN)) continue;
    const std::vector<std::vector<UINT>> sets = RegisteredSets(*desc);
    const int context = bar->currentContext;
    // The changes run in registered order, so an added command can be placed behind one added just
    // before it.
    for (const BarEntryChange& change : desc->entryChanges)
      if (change.revision > revision)
        for (size_t key = 0; key < sets.size(); ++key) TakeChange(bar, change, int(key), sets[key]);
    bar->currentContext = context;
  }
}
