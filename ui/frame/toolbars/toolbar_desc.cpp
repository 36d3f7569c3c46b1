#include "ui/frame/toolbars/toolbar_desc.h"

#include "framework/doc/frame.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"

void CToolbarDesc::Reset() {
  ClearSets();
  barId = 0;
  name.Empty();
  flags = 0;
  visible = 1;
  buttonWidth = 24;
  buttonHeight = 22;
  floatWidthLimit = 0;
  prevSide = SIDE_FLOATING;
  dockBarId = DOCKBAR_TOP;
  dockedRect = {0, 0, 0, 0};
  floatPoint = {0, 0};
  ids.clear();
}

void CToolbarDesc::ClearSets() {
  if (sets == nullptr) return;
  ForEachButtonSet(*sets, [](int, CBarItemArray* set) {
    for (INT_PTR i = 0; i < set->GetSize(); ++i) BarItemPairDelete(set->GetAt(i));
    delete set;
  });
  delete sets;
  sets = nullptr;
}

int SideOfDockBar(UINT dockBarId) {
  switch (dockBarId) {
    case DOCKBAR_TOP: return SIDE_TOP;
    case DOCKBAR_BOTTOM: return SIDE_BOTTOM;
    case DOCKBAR_LEFT: return SIDE_LEFT;
    case DOCKBAR_RIGHT: return SIDE_RIGHT;
    default: return SIDE_FLOATING;
  }
}

UINT DockBarOfSide(int side) {
  switch (side) {
    case SIDE_TOP: return DOCKBAR_TOP;
    case SIDE_BOTTOM: return DOCKBAR_BOTTOM;
    case SIDE_LEFT: return DOCKBAR_LEFT;
    case SIDE_RIGHT: return DOCKBAR_RIGHT;
    default: return DOCKBAR_FLOATING;
  }
}

CBarItem* BarItemPairMake(UINT commandId) {
  const BarItemDesc* desc = FindItemDesc(commandId);
  if (desc == nullptr) return nullptr;
  CBarItem* horz = CreateItemFromDesc(desc);
  if (horz == nullptr) return nullptr;
  horz->commandId = desc->commandId;
  const BarItemDesc* alternate = desc->alternateId ? FindItemDesc(desc->alternateId) : nullptr;
  CBarItem* vert = alternate ? CreateItemFromDesc(alternate) : nullptr;
  if (vert) vert->commandId = alternate->commandId;
  for (CBarItem* twin : {horz, vert}) {
    if (twin == nullptr) continue;
    twin->horzTwin = horz;
    twin->vertTwin = vert;
  }
  return horz;
}

void BarItemPairDelete(CBarItem* item) {
  CBarItem* horz = item->horzTwin ? item->horzTwin : item;
  CBarItem* vert = item->vertTwin;
  horz->Delete();
  if (vert && vert != horz) vert->Delete();
}

int ButtonSetIndexOf(const CBarItemArray& set, const CBarItem* item) {
  for (INT_PTR i = 0; i < set.GetSize(); ++i)
    if (set.GetAt(i)->IsSameAs(item)) return int(i);
  return -1;
}

bool ToolbarFillFromIds(CAppToolbar* bar, const int* ids, int count) {
  int context = 0;
  auto newSet = [&] {
    CBarItemArray* set = nullptr;
    if (bar->buttonSets.Lookup(context, set)) return;
    bar->buttonSets[context] = new CBarItemArray;
  };
  bar->currentContext = context;
  newSet();
  for (int i = 0; i < count; ++i) {
    if (ids[i] == -1) {
      bar->currentContext = ++context;
      newSet();
      continue;
    }
    ToolbarAddButton(bar, 0x7FFFFFFF, UINT(ids[i]), true);
  }
  return true;
}

bool ToolbarApplyDesc(CAppToolbar* bar, CToolbarDesc* desc) {
  bar->DeleteSets();
  if (desc->sets == nullptr)
    return ToolbarFillFromIds(bar, desc->ids.data(), int(desc->ids.size()));
  ForEachButtonSet(*desc->sets, [bar](int key, CBarItemArray* set) {
    bar->buttonSets[key] = set;
    bar->currentContext = key;
    for (INT_PTR i = 0; i < set->GetSize(); ++i)
      for (CBarItem* twin : {set->GetAt(i)->horzTwin, set->GetAt(i)->vertTwin})
        if (twin) twin->bar = bar, twin->OnNewOwner();
  });
  desc->sets->RemoveAll();
  delete desc->sets;
  desc->sets = nullptr;
  return true;
}

// The toolbar takes its window in the frame, its settings and buttons from the description,
// and its place: docked in the description's dock bar, or floating at its floating point.
bool ToolbarCreateFromDesc(CFrameWnd* frame, CToolbarDesc* desc) {
  CToolbarDesc* registered = FindToolbarDesc(desc->barId);
  if ((desc->flags & TBD_BUILTIN) && registered == nullptr) return false;
  auto* bar = new CAppToolbar;
  const int side = SideOfDockBar(desc->dockBarId);
  const DWORD align = side == SIDE_BOTTOM ? CBRS_ALIGN_BOTTOM : side == SIDE_LEFT ? CBRS_ALIGN_LEFT
                    : side == SIDE_RIGHT ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_TOP;
  bar->dockSide = side;
  if (!bar->Create(frame, desc->barId, align | CBRS_SIZE_FIXED, 0xE800)) {
    delete bar;
    return false;
  }
  bar->EnableDocking(CBRS_ALIGN_ANY);
  bar->wasVisible = desc->visible;
  if (desc->floatWidthLimit) bar->floatWidthLimit = desc->floatWidthLimit;
  bar->SetButtonSizeFromFont(desc->buttonWidth, desc->buttonHeight);
  bar->SetWindowText(desc->name);
  bar->prevDockSide = desc->prevSide;
  bar->dockedRect = desc->dockedRect;
  bar->floatPos = desc->floatPoint;
  bar->barFlags = desc->flags;
  bar->stored = {desc->dockBarId, desc->prevSide, desc->dockedRect, desc->floatPoint};
  if ((desc->flags & TBD_FIXED) && registered) {
    ToolbarApplyDesc(bar, registered);
    bar->ApplyButtonSize();
  } else {
    ToolbarApplyDesc(bar, desc);
    if (bar->buttonWidth != desc->buttonWidth || bar->buttonHeight != desc->buttonHeight)
      bar->ApplyButtonSize();
  }
  // Every set's items are placed on the bar now, as filling from the ids places them: a set
  // made current later is measured before the bar is sized for it.
  ForEachButtonSet(bar->buttonSets, [bar](int, CBarItemArray* set) {
    for (INT_PTR i = 0; i < set->GetSize(); ++i) bar->AttachItemPair(set->GetAt(i));
  });
  if (side == SIDE_FLOATING) {
    FrameFloatBar(frame, bar, desc->floatPoint.x, desc->floatPoint.y, CBRS_ALIGN_TOP);
  } else {
    CRect r = desc->dockedRect;
    CControlBar* dock = frame->GetControlBar(desc->dockBarId);
    if (dock && r.top != NO_POSITION) dock->ClientToScreen(r);
    FrameDockBar(frame, bar, desc->dockBarId, dock && r.top != NO_POSITION ? &r : nullptr);
  }
  frame->ShowControlBar(bar, desc->visible, FALSE);
  SetFrameBarShown(bar, desc->visible != 0);
  return true;
}
