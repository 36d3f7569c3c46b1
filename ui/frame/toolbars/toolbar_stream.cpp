/*
 * Reads and writes the toolbar stream: its globals, a record per toolbar, the button sets and
 * their items. Reading goes by g_layoutVersion, which the caller sets to the stream's version
 * first, since field order, button size, flags and item data differ between versions. Records have
 * no length, so each reader must consume exactly what was written, even for values it drops;
 * counts are checked against the bytes left, and damage raises an archive exception. Items are
 * built as pairs from their command id and then read their own data. Writing uses the current
 * version, apart from a separate writer for version 5 records.
 */
#include "ui/frame/toolbars/toolbar_stream.h"

#include <algorithm>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/doc/frame.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/menus/ui_manager.h"

namespace {

constexpr int ITEM_MIN_BYTES = 4;  // a stored item is at least its command id
constexpr int SET_MIN_BYTES = 8;   // a key and an item count
constexpr int ID_BYTES = 4;

int32_t ReadInt(CArchive& ar) {
  int32_t value = 0;
  ar >> value;
  return value;
}

void ReadRect(CArchive& ar, RECT& r) {
  r.left = ReadInt(ar);
  r.top = ReadInt(ar);
  r.right = ReadInt(ar);
  r.bottom = ReadInt(ar);
}

void WriteRect(CArchive& ar, const RECT& r) {
  ar << int32_t(r.left) << int32_t(r.top) << int32_t(r.right) << int32_t(r.bottom);
}

// The set of `key` in `desc`'s map, made empty (a set already there is replaced).
CBarItemArray* NewSet(CToolbarDesc* desc, int key) {
  CBarItemArray* old = nullptr;
  if (desc->sets->Lookup(key, old)) {
    // The replaced set's pairs go with it, so when a stream holds a key twice the later set wins
    // and nothing leaks.
    for (INT_PTR i = 0; i < old->GetSize(); ++i) BarItemPairDelete(old->GetAt(i));
    delete old;
  }
  auto* set = new CBarItemArray;
  desc->sets->SetAt(key, set);
  return set;
}

void ReadItems(CArchive& ar, CToolbarDesc* desc, int key) {
  // The count is of stored items; BarItemRead may drop some, so the set can end up shorter.
  const int count = ReadBoundedCount(ar, BAR_ITEM_COUNT_MAX, ITEM_MIN_BYTES);
  for (int i = 0; i < count; ++i) BarItemRead(desc, key, ar);
}

// The sets in ascending key order (the map's own order can change after a reload): with
// `multiSet` their count, then each key, item count and items; without it the item count and
// items of the set of key 0 (none: 0). Each item goes through `writeItem`.
template <class WriteItem>
void WriteSets(CArchive& ar, const CButtonMap& sets, bool multiSet, WriteItem writeItem) {
  const auto writeItems = [&](const CBarItemArray* set) {
    const INT_PTR count = set ? set->GetSize() : 0;
    ar << int32_t(count);
    for (INT_PTR i = 0; i < count; ++i) writeItem(ar, set->GetAt(i));
  };
  // This form has no set count and no key, which is how ToolbarDescReadSets reads a toolbar
  // without TBD_MULTISET.
  if (!multiSet) {
    CBarItemArray* set = nullptr;
    sets.Lookup(0, set);
    writeItems(set);
    return;
  }
  std::vector<std::pair<int, CBarItemArray*>> ordered;
  ForEachButtonSet(sets, [&](int key, CBarItemArray* set) { ordered.emplace_back(key, set); });
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  ar << int32_t(ordered.size());
  for (const auto& [key, set] : ordered) {
    ar << int32_t(key);
    writeItems(set);
  }
}

// The twins' data; false when one of them could not take or give it.
bool SerializePair(CArchive& ar, CBarItem* item, int version) {
  // The horizontal twin comes first, then the vertical one if there is one; an item without twins
  // is its own single part. Reading needs a pair of the same shape to stay in step.
  CBarItem* horz = item->horzTwin ? item->horzTwin : item;
  if (!horz->Serialize(ar, version)) return false;
  return item->vertTwin == nullptr || item->vertTwin->Serialize(ar, version);
}

// The button sizes of version 5's size codes 0, 1 and 2.
constexpr SIZE V5_BUTTON_SIZES[] = {{24, 22}, {32, 30}, {40, 38}};

// A placement and a button size read from a stream are used only within the window system's
// coordinates: a docked rectangle outside them (or upside down) counts as none, a floating
// point outside them or a button size beyond the largest button as the default.
constexpr int BUTTON_MAX = 256;
// Both halves of the button size are reset together: 300 by 22 becomes 24 by 22.
void KeepPlacementUsable(CToolbarDesc* desc) {
  if (desc->buttonWidth < 1 || desc->buttonWidth > BUTTON_MAX || desc->buttonHeight < 1 ||
      desc->buttonHeight > BUTTON_MAX) {
    desc->buttonWidth = 24;
    desc->buttonHeight = 22;
  }
  if (!BarRectUsable(desc->dockedRect)) desc->dockedRect = {0, NO_POSITION, 0, 0};
  // A rectangle without extent lets the point go through the same check as the docked rectangle.
  const RECT point = {desc->floatPoint.x, desc->floatPoint.y, desc->floatPoint.x, desc->floatPoint.y};
  if (!BarRectUsable(point)) desc->floatPoint = {100, 100};
}

}  // namespace

// Guards loops and allocations against a damaged count. With 100 bytes left and 4 bytes an item,
// 25 passes and 26 raises. The product is taken in 64 bits, so a large count cannot wrap round,
// and negative counts are refused before the conversion.
int ReadBoundedCount(CArchive& ar, int limit, int minBytes) {
  const int32_t count = ReadInt(ar);
  if (count < 0 || count > limit || ULONGLONG(count) * ULONGLONG(minBytes) > ar.GetBytesLeft())
    FwThrowArchiveException(CArchiveException::endOfFile);
  return count;
}

void ToolbarStreamReadGlobals(CArchive& ar, int ignore) {
  // Streams up to version 5 begin directly with the toolbar count, so nothing may be consumed
  // here.
  if (g_layoutVersion <= 5) return;
  // Both values are read even when they are ignored, which leaves the archive at the toolbar
  // count.
  const int margin = ReadInt(ar);
  const int captions = ReadInt(ar);
  if (ignore) return;
  if (margin >= 0 && margin <= TOOLBAR_MARGIN_MAX) g_toolbarMargin = margin;
  g_floatingCaptions = captions;
}

void ToolbarDescReadFields(CArchive& ar, CToolbarDesc* desc) {
  const int version = g_layoutVersion;
  // Before version 30 the visible flag came ahead of the id.
  if (version < 30) desc->visible = ReadInt(ar);
  desc->barId = ReadInt(ar);
  if (version >= 30) desc->visible = ReadInt(ar);
  desc->floatWidthLimit = ReadInt(ar);
  if (version == 5) {
    const int code = ReadInt(ar);
    // An unknown size code takes the size of code 0.
    const SIZE size = code >= 0 && code < 3 ? V5_BUTTON_SIZES[code] : V5_BUTTON_SIZES[0];
    desc->buttonWidth = size.cx;
    desc->buttonHeight = size.cy;
  } else {
    desc->buttonWidth = ReadInt(ar);
    desc->buttonHeight = ReadInt(ar);
  }
  ar >> desc->name;
  desc->prevSide = ReadInt(ar);
  // The stream holds a side number, the description the id of that side's dock bar.
  desc->dockBarId = DockBarOfSide(ReadInt(ar));
  ReadRect(ar, desc->dockedRect);
  desc->floatPoint.x = ReadInt(ar);
  desc->floatPoint.y = ReadInt(ar);
  if (version >= 30) {
    uint32_t flags = 0;
    ar >> flags;
    desc->flags = flags;
  } else {
    desc->flags = 0;
    // Older streams keep each flag as an integer of its own, in the order ToolbarRecordWriteV5
    // writes them.
    for (UINT bit : {TBD_BUILTIN, TBD_FIXED, 0x4u, 0x8u, TBD_MULTISET})
      if (ReadInt(ar)) desc->flags |= bit;
    // The rectangle behind the flags is read only to get past it.
    RECT skipped;
    ReadRect(ar, skipped);
  }
  KeepPlacementUsable(desc);
}

void ToolbarDescReadSets(CArchive& ar, CToolbarDesc* desc) {
  if (desc->sets == nullptr) desc->sets = new CButtonMap;
  if (!(desc->flags & TBD_MULTISET)) {
    NewSet(desc, 0);
    ReadItems(ar, desc, 0);
    return;
  }
  const int sets = ReadBoundedCount(ar, BAR_ITEM_COUNT_MAX, SET_MIN_BYTES);
  for (int i = 0; i < sets; ++i) {
    const int key = ReadInt(ar);
    NewSet(desc, key);
    ReadItems(ar, desc, key);
  }
}

bool ToolbarDescRead(CArchive& ar, CToolbarDesc* desc) {
  // Emptied first, so a caller can read record after record into the same description.
  desc->Reset();
  ToolbarDescReadFields(ar, desc);
  if (!(desc->flags & TBD_FIXED)) {
    ToolbarDescReadSets(ar, desc);
  } else if (g_layoutVersion < 30) {
    // Before version 30 a fixed toolbar's sets are in the stream too. They are read to reach the
    // next record and then thrown away.
    ToolbarDescReadSets(ar, desc);
    desc->ClearSets();
  }
  return true;
}

// Returns null for an item that was read but left out of the set; an item whose data cannot be
// read raises instead, because the start of the next one is then unknown.
CBarItem* BarItemRead(CToolbarDesc* desc, int key, CArchive& ar) {
  CBarItemArray* set = nullptr;
  if (desc->sets == nullptr || !desc->sets->Lookup(key, set))
    FwThrowArchiveException(CArchiveException::genericException);
  uint32_t stored = 0;
  ar >> stored;
  // Without a UI manager the stored id is used as it is. A nonzero `dataId` names the item kind
  // whose data the stream holds, when that differs from the item wanted now.
  UINT current = stored, dataId = 0;
  if (stored != 0) {
    if (const CUIManager* ui = GetUIManager())
      ui->UiRemapId(LayoutVersionIndex(g_layoutVersion), stored, &current, &dataId);
  }
  // The data of an item of no known kind cannot be stepped over: the rest of the stream is lost.
  CBarItem* item = BarItemPairMake(dataId ? dataId : current);
  if (item == nullptr) FwThrowArchiveException(CArchiveException::genericException);
  bool read = false;
  // The pair is not in a set yet, so nobody else would delete it if reading its data raises.
  try {
    read = SerializePair(ar, item, g_layoutVersion);
  } catch (...) {
    BarItemPairDelete(item);
    throw;
  }
  if (!read) {
    BarItemPairDelete(item);
    FwThrowArchiveException(CArchiveException::genericException);
  }
  // The first pair served only to step over the data. The item that replaces it starts fresh, and
  // with no current command the item is dropped.
  if (dataId) {
    BarItemPairDelete(item);
    if (current == 0) return nullptr;
    item = BarItemPairMake(current);
    if (item == nullptr) return nullptr;
  }
  const INT_PTR count = set->GetSize();
  // Leaving out an item between two separators would put them side by side, so the second is
  // dropped.
  if (item->IsSeparator() && count > 0 && set->GetAt(count - 1)->IsSeparator()) {
    BarItemPairDelete(item);
    return nullptr;
  }
  set->Add(item);
  return item;
}

void BarItemWrite(CArchive& ar, CBarItem* item) {
  CBarItem* horz = item->horzTwin ? item->horzTwin : item;
  // The command id goes first, because BarItemRead has to make the item before it can read that
  // item's data.
  ar << uint32_t(horz->commandId);
  if (!SerializePair(ar, item, LAYOUT_VERSION_CURRENT))
    FwThrowArchiveException(CArchiveException::genericException);
}

void ButtonSetsWrite(CArchive& ar, const CButtonMap& sets, bool multiSet) {
  WriteSets(ar, sets, multiSet, BarItemWrite);
}

// The fields follow the order ToolbarDescReadFields reads from version 30 on; a change here has to
// be made there as well.
void ToolbarRecordWrite(CArchive& ar, CAppToolbar* bar) {
  ar << int32_t(bar->barId) << int32_t((bar->GetStyle() & WS_VISIBLE) ? 1 : 0)
     << int32_t(bar->floatWidthLimit) << int32_t(bar->buttonWidth) << int32_t(bar->buttonHeight);
  ar << bar->GetBarTitle();
  ar << int32_t(bar->prevDockSide) << int32_t(bar->dockSide);
  // A bar without a dock site counts its parent frame as the frame, and the test below then
  // measures the bar's own window.
  CFrameWnd* frame = bar->dockSite ? bar->dockSite : bar->GetParentFrame();
  if (bar->dockSide == SIDE_FLOATING) {
    CRect window;
    if (CWnd* floating = bar->GetParentFrame(); floating && floating != frame)
      floating->GetWindowRect(window);
    else
      bar->GetWindowRect(window);
    // A floating bar stores its remembered docked rectangle and its present window position; a
    // docked bar stores its present rectangle and its remembered floating point.
    WriteRect(ar, bar->dockedRect);
    ar << int32_t(window.left) << int32_t(window.top);
  } else {
    CRect window;
    bar->GetWindowRect(window);
    // Docked rectangles are stored relative to the dock bar, so they do not depend on where the
    // frame stands on the screen.
    if (CControlBar* dock = FrameDockBarForSide(frame, bar->dockSide)) dock->ScreenToClient(window);
    WriteRect(ar, window);
    ar << int32_t(bar->floatPos.x) << int32_t(bar->floatPos.y);
  }
  ar << uint32_t(bar->barFlags);
  // Fixed toolbars end with the flags, and ToolbarDescRead looks for no sets behind them.
  if (!(bar->barFlags & TBD_FIXED)) ButtonSetsWrite(ar, bar->buttonSets, bar->barFlags & TBD_MULTISET);
}

void ToolbarRecordWriteV5(CArchive& ar, const CToolbarDesc& desc) {
  // Takes the largest code whose width still fits: width 35 gives code 1, and a width below 24
  // gives 0. The height is not looked at.
  int code = 0;
  for (int i = 0; i < 3; ++i)
    if (desc.buttonWidth >= V5_BUTTON_SIZES[i].cx) code = i;
  ar << int32_t(desc.visible) << int32_t(desc.barId) << int32_t(desc.floatWidthLimit)
     << int32_t(code) << desc.name << int32_t(desc.prevSide)
     << int32_t(SideOfDockBar(desc.dockBarId));
  WriteRect(ar, desc.dockedRect);
  ar << int32_t(desc.floatPoint.x) << int32_t(desc.floatPoint.y);
  for (UINT bit : {TBD_BUILTIN, TBD_FIXED, 0x4u, 0x8u, TBD_MULTISET})
    ar << int32_t((desc.flags & bit) ? 1 : 0);
  // Fills the place of the rectangle that the reader steps over.
  WriteRect(ar, RECT{0, 0, 0, 0});
  static const CButtonMap NO_SETS;
  // Version 5 kept no item data: an item is its command.
  WriteSets(ar, desc.sets ? *desc.sets : NO_SETS, desc.flags & TBD_MULTISET,
            [](CArchive& out, const CBarItem* item) {
              out << uint32_t((item->horzTwin ? item->horzTwin : item)->commandId);
            });
}

// A layout of its own, not the toolbar record: it includes the registered ids and stores every set
// with its key, whatever the flags say. Items are written in the current version but read by
// g_layoutVersion, which therefore has to be the current one when loading.
void CToolbarDesc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t(barId) << name << uint32_t(flags) << int32_t(visible) << int32_t(buttonWidth)
       << int32_t(buttonHeight) << int32_t(floatWidthLimit) << int32_t(prevSide)
       << int32_t(dockBarId);
    WriteRect(ar, dockedRect);
    ar << int32_t(floatPoint.x) << int32_t(floatPoint.y) << int32_t(ids.size());
    for (int id : ids) ar << int32_t(id);
    static const CButtonMap NO_SETS;
    ButtonSetsWrite(ar, sets ? *sets : NO_SETS, true);
    return;
  }
  Reset();
  barId = ReadInt(ar);
  ar >> name;
  uint32_t readFlags = 0;
  ar >> readFlags;
  flags = readFlags;
  visible = ReadInt(ar);
  buttonWidth = ReadInt(ar);
  buttonHeight = ReadInt(ar);
  // Checked at once: a stream that breaks off below leaves what it read to its caller.
  KeepPlacementUsable(this);
  floatWidthLimit = ReadInt(ar);
  prevSide = ReadInt(ar);
  dockBarId = UINT(ReadInt(ar));
  ReadRect(ar, dockedRect);
  floatPoint.x = ReadInt(ar);
  floatPoint.y = ReadInt(ar);
  // Checked again, because the docked rectangle and the floating point were read after the first
  // check.
  KeepPlacementUsable(this);
  ids.resize(size_t(ReadBoundedCount(ar, BAR_ID_COUNT_MAX, ID_BYTES)));
  for (int& id : ids) id = ReadInt(ar);
  sets = new CButtonMap;
  const int count = ReadBoundedCount(ar, BAR_ITEM_COUNT_MAX, SET_MIN_BYTES);
  for (int i = 0; i < count; ++i) {
    const int key = ReadInt(ar);
    NewSet(this, key);
    ReadItems(ar, this, key);
  }
}

// The first match wins and null entries are passed over. The description still belongs to the
// list's owner.
CToolbarDesc* ToolbarDescFind(const std::vector<CToolbarDesc*>& descs, int barId) {
  for (CToolbarDesc* desc : descs)
    if (desc && desc->barId == barId) return desc;
  return nullptr;
}
