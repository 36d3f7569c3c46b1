/*
 * Builds a frame's toolbars from one of three sources, writes them back, and merges files of older
 * versions. Loading tries the user's stream, then the built-in layout, then the registered
 * descriptions; only when the bars exist are button changes or an older file merged in, and only
 * then are the bars put in their rows. The stream readers choose their fields by the global
 * g_layoutVersion, so it has to match the open stream during each read and is set back afterwards.
 * Archive exceptions are caught here on loading and saving, while the plain read and write helpers
 * let them through.
 */
#include "ui/frame/toolbars/toolbar_set.h"

#include "framework/core/exceptions.h"
#include "framework/doc/frame.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/dock_layout.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_revision.h"
#include "ui/frame/toolbars/toolbar_stream.h"
#include "ui/menus/ui_manager.h"

bool g_arrangingToolbars = false;

namespace {

constexpr int CURRENT_LAYER = 3;
// A lower bound for one record, used to refuse a stored count that the bytes left could not hold.
constexpr int RECORD_MIN_BYTES = 4;

// The built-in toolbar layout of the layer (or the nearest below with one), 0 when none.
UINT BuiltInLayout(int layer) {
  const CUIManager* ui = GetUIManager();
  int resource = 0;
  // A negative layer is what LayoutVersionIndex gives for an unknown version, so such a version
  // has no layout.
  if (ui == nullptr || layer < 0 || !ui->UiFindToolbarLayout(layer, &resource)) return 0;
  return UINT(resource);
}

// A built-in stream with a version the toolbars know, g_layoutVersion set to it; else null
// (21781 shown for an unknown version when `report`).
CArchive* OpenBuiltIn(UINT resource, bool report) {
  if (resource == 0) return nullptr;
  int version = LAYOUT_VERSION_CURRENT;
  CArchive* ar = LayoutOpenResourceStream(LAYOUT_TOOLBAR_STREAM, LAYOUT_KEY_TOOLBARS, version, resource);
  if (ar == nullptr) return nullptr;
  if (LayoutVersionIndex(version) < 0) {
    if (report) LayoutReportError(nullptr, LAYOUT_TOOLBAR_STREAM, true, LAYOUT_STR_BAD_VERSION);
    LayoutCloseStream(ar);
    return nullptr;
  }
  // Set only once the version is known to be good; on every failing path the old value stays.
  g_layoutVersion = version;
  return ar;
}

std::vector<CAppToolbar*> ListedToolbars(CFrameWnd* frame) {
  std::vector<CAppToolbar*> bars;
  if (FrameBarList* list = GetFrameBarList(frame))
    for (CControlBar* bar : list->bars)
      if (bar->IsKindOf(RUNTIME_CLASS(CAppToolbar))) bars.push_back(static_cast<CAppToolbar*>(bar));
  return bars;
}

void ReportDamage() { LayoutReportError(nullptr, LAYOUT_TOOLBAR_STREAM, true, LAYOUT_STR_BAD_STREAM); }

// Places the pair on the bar as a member of its current set.
void TakeIntoBar(CAppToolbar* bar, CBarItem* item) {
  // Both twins get their owner before the pair is attached. A bar without a window gets the
  // ownership alone.
  for (CBarItem* twin : {item->horzTwin, item->vertTwin})
    if (twin) twin->bar = bar, twin->OnNewOwner();
  if (bar->m_hWnd) bar->AttachItemPair(item);
}

// Takes the item out of `set` (the caller owns it then).
void TakeOut(CBarItemArray* set, CBarItem* item) {
  for (INT_PTR i = 0; i < set->GetSize(); ++i)
    if (set->GetAt(i) == item) {
      set->RemoveAt(i);
      return;
    }
}

}  // namespace

CControlBar* FrameDockBarForSide(CFrameWnd* frame, int side) {
  const UINT id = DockBarOfSide(side);
  return frame == nullptr || id == DOCKBAR_FLOATING ? nullptr : frame->GetControlBar(id);
}

// The order of the steps matters: the bars are created first, because the button changes and the
// merge of an older file look them up by id, and the rows are laid out last, when the set of bars
// is final.
int ToolbarsLoad(CFrameWnd* frame, CWnd* owner, int loadUser) {
  CArchive* ar = nullptr;
  CArchive* old = nullptr;
  int oldVersion = 0;
  if (loadUser) {
    ar = ToolbarStreamOpen(true);
    if (ar && g_layoutVersion != LAYOUT_VERSION_CURRENT) {
      // An older file is merged into today's built-in layout once that is built.
      if (BuiltInLayout(LayoutVersionIndex(g_layoutVersion))) {
        old = ar;
        oldVersion = g_layoutVersion;
      } else {
        // Without a built-in layout of its own version there is nothing to compare the older file
        // with, so it is given up and loading goes on as if there were no user file.
        LayoutCloseStream(ar);
      }
      ar = nullptr;
      g_layoutVersion = LAYOUT_VERSION_CURRENT;
    }
  }
  // A user's stream of today's version takes the button changes of the revisions after its own
  // (all of them when the damage comes before its closing revision).
  const bool userStream = ar != nullptr;
  int revision = 0;
  if (ar == nullptr) ar = OpenBuiltIn(BuiltInLayout(CURRENT_LAYER), true);

  CFrameWnd* listOwner = owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                             ? static_cast<CFrameWnd*>(owner) : frame;
  // The list has to be there before the layout step and ListedToolbars, which both reach the bars
  // through it.
  SetFrameBarList(frame, listOwner);
  bool damaged = false;
  try {
    if (ar) {
      ToolbarStreamReadGlobals(*ar, 0);
      const int count = ReadBoundedCount(*ar, TOOLBAR_COUNT_MAX, RECORD_MIN_BYTES);
      for (int i = 0; i < count; ++i) {
        CToolbarDesc desc;
        ToolbarDescRead(*ar, &desc);
        ToolbarCreateFromDesc(frame, &desc);
      }
      // The revision block follows directly on the last record, so it can be read only when all
      // records have been stepped through.
      if (userStream) revision = ToolbarRevisionRead(*ar);
    } else {
      for (auto& desc : g_toolbarDescs) ToolbarCreateFromDesc(frame, desc.get());
    }
  } catch (CException&) {
    damaged = true;
  }
  if (damaged) {
    // What the stream gave stays; no registered toolbar is lost.
    ReportDamage();
    // The look-up keeps a bar that was read before the damage from being built a second time.
    for (auto& desc : g_toolbarDescs)
      if (FindBarById(desc->barId, frame) == nullptr) ToolbarCreateFromDesc(frame, desc.get());
  }
  // After damage this also runs over the bars just built from their descriptions; a command their
  // sets already hold is not added again.
  if (userStream) ToolbarsTakeEntryChanges(frame, revision);
  LayoutCloseStream(ar);
  if (old) {
    // The merge edits the bars created above from today's layout; run earlier, it would find no
    // built-in toolbar to change.
    ToolbarsMergeOld(frame, *old, oldVersion);
    LayoutCloseStream(old);
  }

  g_arrangingToolbars = true;
  CDockLayout layout;
  layout.Init(frame, GetFrameBarList(frame));
  layout.ApplyStored();
  // OpenBuiltIn may have found the layout of a lower layer and left its version here.
  g_layoutVersion = LAYOUT_VERSION_CURRENT;
  g_arrangingToolbars = false;
  // Floating toolbars wait for the frame's first show, which shows them as remembered, so that
  // they come up above it.
  if (!frame->IsWindowVisible())
    for (CAppToolbar* bar : ListedToolbars(frame))
      if (CWnd* floating = bar->IsFloating() ? bar->GetParentFrame() : nullptr; floating && floating != frame)
        floating->ShowWindow(SW_HIDE);
  frame->RecalcLayout();
  return 1;
}

int ToolbarsSave(CFrameWnd* frame) {
  if (frame == nullptr) frame = GetActiveDockFrame();
  if (frame == nullptr || !HasFrameBarList(frame)) return 0;
  CArchive* ar = ToolbarStreamOpen(false);
  if (ar == nullptr) return 0;
  try {
    ToolbarsWrite(*ar, frame);
  } catch (CException&) {
    g_layoutVersion = LAYOUT_VERSION_CURRENT;
    // Aborted, not closed, so that a half-written stream does not take the place of the user's
    // file.
    LayoutAbortStream(ar);
    return 0;
  }
  return ToolbarStreamClose(ar) ? 1 : 0;
}

// The order is the one ToolbarsLoad reads: globals, count, records, revision. The bars are
// gathered first so that the count and the records come from the same list.
void ToolbarsWrite(CArchive& ar, CFrameWnd* frame) {
  const std::vector<CAppToolbar*> bars = ListedToolbars(frame);
  ar << int32_t(g_toolbarMargin) << int32_t(g_floatingCaptions) << int32_t(bars.size());
  for (CAppToolbar* bar : bars) ToolbarRecordWrite(ar, bar);
  ToolbarRevisionWrite(ar);
}

void ToolbarDescsRead(CArchive& ar, std::vector<CToolbarDesc*>& descs) {
  ToolbarStreamReadGlobals(ar, 1);
  const int count = ReadBoundedCount(ar, TOOLBAR_COUNT_MAX, RECORD_MIN_BYTES);
  descs.reserve(descs.size() + size_t(count));
  for (int i = 0; i < count; ++i) {
    // Put in the list before it is read: if the read raises, the description already has an owner
    // and ToolbarDescsFree deletes it. The last entry can then be partly filled.
    descs.push_back(new CToolbarDesc);
    ToolbarDescRead(ar, descs.back());
  }
}

bool ToolbarDescsReadBuiltin(std::vector<CToolbarDesc*>& descs, UINT resourceId) {
  // Remembered because OpenBuiltIn sets the global to the layout's version; the caller may be in
  // the middle of work under another one.
  const int before = g_layoutVersion;
  CArchive* ar = OpenBuiltIn(resourceId, false);
  if (ar == nullptr) return false;
  // Damage ends the reading, but the descriptions gathered so far stay and the result is still
  // true.
  try {
    ToolbarDescsRead(*ar, descs);
  } catch (CException&) {
  }
  g_layoutVersion = before;
  LayoutCloseStream(ar);
  return true;
}

void ToolbarDescsFree(std::vector<CToolbarDesc*>& descs) {
  for (CToolbarDesc* desc : descs) delete desc;
  descs.clear();
}

bool ToolbarsMergeOld(CFrameWnd* frame, CArchive& old, int oldVersion) {
  std::vector<CToolbarDesc*> defaults;
  const UINT resource = BuiltInLayout(LayoutVersionIndex(oldVersion));
  if (resource == 0 || !ToolbarDescsReadBuiltin(defaults, resource)) return false;
  // Set after the defaults are read, for the records of `old` from here on; every later path goes
  // through the reset below.
  g_layoutVersion = oldVersion;
  try {
    // The margin and the caption flag of the older file are stepped over, not taken.
    ToolbarStreamReadGlobals(old, 1);
    const int count = ReadBoundedCount(old, TOOLBAR_COUNT_MAX, RECORD_MIN_BYTES);
    for (int i = 0; i < count; ++i) {
      CToolbarDesc desc;
      ToolbarDescRead(old, &desc);
      ToolbarMergeDesc(frame, defaults, &desc);
    }
  } catch (CException&) {
    ReportDamage();
  }
  g_layoutVersion = LAYOUT_VERSION_CURRENT;
  ToolbarDescsFree(defaults);
  return true;
}

// Compares three sets for each key: the old defaults, the user's and the bar's. With old defaults
// A B C, user A C D and bar A B C E, B is removed, A and C are replaced by the user's items and D
// is appended, giving A C E D. A button the user kept from the old defaults that today's bar no
// longer has is not brought back.
bool ToolbarMergeDesc(CFrameWnd* frame, const std::vector<CToolbarDesc*>& oldDefaults,
                      CToolbarDesc* user) {
  if (user->flags & TBD_FIXED) return true;
  if (!(user->flags & TBD_BUILTIN)) {
    user->floatPoint = {100, 100};
    user->visible = 1;
    user->prevSide = SIDE_TOP;
    user->dockBarId = DOCKBAR_FLOATING;
    // The id in the file may by now belong to another toolbar of the frame, so it is not reused.
    user->barId = FindFreeBarId(frame);
    ToolbarCreateFromDesc(frame, user);
    return true;
  }
  CAppToolbar* bar = FindBarById(user->barId, frame);
  if (bar == nullptr || (bar->barFlags & TBD_FIXED) || user->sets == nullptr) return true;
  const CToolbarDesc* oldDesc = ToolbarDescFind(oldDefaults, user->barId);
  const int context = bar->currentContext;
  ForEachButtonSet(*user->sets, [&](int key, CBarItemArray* userSet) {
    CBarItemArray* barSet = bar->GetCurrentSet(key);
    if (barSet == nullptr) return;
    // ToolbarRemoveItem and ToolbarAddButton take no key, so the bar is switched to the set being
    // merged.
    bar->currentContext = key;
    static const CBarItemArray NONE;
    // Without an old default set nothing counts as removed, and every user button the bar lacks
    // counts as added.
    const CBarItemArray* oldSet = &NONE;
    CBarItemArray* found = nullptr;
    if (oldDesc && oldDesc->sets && oldDesc->sets->Lookup(key, found)) oldSet = found;
    // What the user took away from the old defaults stays away.
    for (INT_PTR i = 0; i < oldSet->GetSize(); ++i) {
      const CBarItem* item = oldSet->GetAt(i);
      if (item->IsSeparator() || ButtonSetIndexOf(*userSet, item) >= 0) continue;
      // Removes every copy, looking the index up again each time because a removal shifts the
      // items behind it.
      for (int at; (at = ButtonSetIndexOf(*barSet, item)) >= 0;)
        bar->ToolbarRemoveItem(barSet->GetAt(at));
    }
    // What the user kept takes its state along; what the user added goes to the end.
    const std::vector<CBarItem*> items(userSet->GetData(), userSet->GetData() + userSet->GetSize());
    for (CBarItem* item : items) {
      if (item->IsSeparator()) continue;
      if (const int at = ButtonSetIndexOf(*barSet, item); at >= 0) {
        // The item leaves the user's set before it enters the bar's, so that ClearSets at the end
        // does not reach an item the bar now holds.
        TakeOut(userSet, item);
        ToolbarDeleteItemPair(barSet->GetAt(at));
        barSet->SetAt(at, item);
        TakeIntoBar(bar, item);
      } else if (ButtonSetIndexOf(*oldSet, item) < 0) {
        TakeOut(userSet, item);
        // An item that begins a group gets a separator at the old end, and the Add below then puts
        // the item behind it. An empty set or one already ending in a separator needs none.
        const INT_PTR count = barSet->GetSize();
        if (item->BeginsGroup() && count > 0 && !barSet->GetAt(count - 1)->IsSeparator())
          ToolbarAddButton(bar, int(count), 0, bar->m_hWnd != 0);
        barSet->Add(item);
        TakeIntoBar(bar, item);
      }
    }
  });
  bar->currentContext = context;
  user->ClearSets();
  return true;
}

bool ToolbarFindDefaultDesc(int barId, int version, CToolbarDesc* desc) {
  const int before = g_layoutVersion;
  CArchive* ar = OpenBuiltIn(BuiltInLayout(LayoutVersionIndex(version)), false);
  if (ar == nullptr) return false;
  bool found = false;
  try {
    if (g_layoutVersion == LAYOUT_VERSION_CURRENT) {
      ToolbarStreamReadGlobals(*ar, 1);
      const int count = ReadBoundedCount(*ar, TOOLBAR_COUNT_MAX, RECORD_MIN_BYTES);
      // ToolbarDescRead resets `desc` each time, so one description serves the whole search and
      // holds the match when the loop stops.
      for (int i = 0; i < count && !found; ++i) {
        ToolbarDescRead(*ar, desc);
        found = desc->barId == barId;
      }
    }
  } catch (CException&) {
  }
  // A failed search leaves the last record read in `desc`, perhaps half filled, so it is emptied.
  if (!found) desc->Reset();
  g_layoutVersion = before;
  LayoutCloseStream(ar);
  return found;
}
