// The pane bar's layout between runs: its description read from the user's pane-bar file or the
// built-in layout (the current form, or the record of older versions), applied to the bar, and
// written back when the frame closes.
#include "framework/core/exceptions.h"
#include "framework/doc/frame.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/pane_bar.h"
#include "ui/frame/toolbars/toolbar_stream.h"
#include "ui/menus/ui_manager.h"

namespace {

constexpr int PANE_BAR_ID = 0xE801;
constexpr UINT PANE_ONE_ROW = 0x10, PANE_TWO_ROWS = 0x20;
constexpr int POSITION_BOTTOM = 2, POSITION_TOP = 3;
constexpr UINT LEGACY_SECOND_ROW = 2;  // the old record's marker: the rest go to region 4
constexpr int CURRENT_LAYER = 3;

int32_t ReadInt(CArchive& ar) {
  int32_t value = 0;
  ar >> value;
  return value;
}

void Skip(CArchive& ar, int values) {
  for (int i = 0; i < values; ++i) ReadInt(ar);
}

// The record of versions 5, 12 and 20: a few values of which the position and the flags are
// kept, then the items of regions 2 and 4.
void ReadLegacy(CArchive& ar, int version, CToolbarDesc* desc) {
  Skip(ar, 2);
  desc->prevSide = ReadInt(ar);
  Skip(ar, 1);
  desc->flags = UINT(ReadInt(ar));
  if (version == 5 || version == 12) Skip(ar, 5);
  Skip(ar, 4);
  const int count = ReadBoundedCount(ar, BAR_ITEM_COUNT_MAX, 4);
  const CUIManager* ui = GetUIManager();
  CBarItemArray* region = nullptr;
  desc->sets->Lookup(PANE_REGION_ROW1_LEFT, region);
  for (int i = 0; i < count; ++i) {
    uint32_t stored = 0;
    ar >> stored;
    UINT current = stored, dataId = 0;
    if (stored != 0 && ui) ui->UiRemapId(LayoutVersionIndex(version), stored, &current, &dataId);
    const UINT id = dataId ? dataId : current;
    if (id == LEGACY_SECOND_ROW) {
      desc->sets->Lookup(PANE_REGION_ROW2_LEFT, region);
      continue;
    }
    // An item of no known kind cannot be stepped over.
    CBarItem* item = BarItemPairMake(id);
    if (item == nullptr) FwThrowArchiveException(CArchiveException::genericException);
    region->Add(item);
    for (CBarItem* twin : {item->horzTwin, item->vertTwin})
      if (twin && !twin->Serialize(ar, version))
        FwThrowArchiveException(CArchiveException::genericException);
  }
}

// The user's file, else the built-in layout, opened with a version the bar knows; another
// version gives 21781 and the next source is tried.
CArchive* OpenLayout(int loadUser, int& version) {
  for (int source = loadUser ? 0 : 1; source < 2; ++source) {
    CArchive* ar = nullptr;
    if (source == 0) {
      ar = LayoutOpenFileStream(true, LAYOUT_PANEBAR_STREAM, LAYOUT_KEY_PANEBAR, version,
                                LAYOUT_PANEBAR_FILE, nullptr);
    } else {
      const CUIManager* ui = GetUIManager();
      int resource = 0;
      if (ui && ui->UiFindBarLayout(CURRENT_LAYER, &resource))
        ar = LayoutOpenResourceStream(LAYOUT_PANEBAR_STREAM, LAYOUT_KEY_PANEBAR, version,
                                      UINT(resource));
    }
    if (ar == nullptr) continue;
    if (LayoutVersionIndex(version) >= 0) return ar;
    LayoutReportError(nullptr, LAYOUT_PANEBAR_STREAM, true, LAYOUT_STR_BAD_VERSION);
    LayoutCloseStream(ar);
  }
  return nullptr;
}

}  // namespace

void CPaneBar::DefaultDesc(CToolbarDesc* desc) {
  desc->Reset();
  desc->flags = PANE_ONE_ROW;
  desc->buttonWidth = desc->buttonHeight = 16;
  desc->barId = PANE_BAR_ID;
  desc->visible = 1;
  desc->prevSide = POSITION_BOTTOM;
  desc->sets = new CButtonMap;
  for (int region = PANE_REGION_ROW1_RIGHT; region <= PANE_REGION_ROW2_LEFT; ++region)
    desc->sets->SetAt(region, new CBarItemArray);
}

void CPaneBar::ReadDesc(CArchive& ar, int version, CToolbarDesc* desc) {
  DefaultDesc(desc);
  if (version >= 30) desc->Serialize(ar);
  else ReadLegacy(ar, version, desc);
}

void CPaneBar::LoadLayout(const int* ids, int count, int loadUser) {
  m_defaultIds = ids;
  m_defaultCount = count;
  int version = LAYOUT_VERSION_CURRENT;
  CArchive* ar = OpenLayout(loadUser, version);
  CToolbarDesc desc;
  DefaultDesc(&desc);
  if (ar) {
    g_layoutVersion = version;
    try {
      ReadDesc(*ar, version, &desc);
    } catch (CException&) {
      LayoutReportError(nullptr, LAYOUT_PANEBAR_STREAM, true, LAYOUT_STR_BAD_STREAM);
    }
    g_layoutVersion = LAYOUT_VERSION_CURRENT;
    LayoutCloseStream(ar);
  }
  ApplyDesc(&desc);
  if (ar == nullptr) DescFromIds(ids, count);
}

void CPaneBar::ApplyDesc(CToolbarDesc* desc) {
  captureItem = trackItem = nullptr;
  for (int key = PANE_REGION_ROW1_RIGHT; key <= PANE_REGION_ROW2_LEFT; ++key) {
    CBarItemArray* region = GetCurrentSet(key);
    for (INT_PTR i = 0; i < region->GetSize(); ++i) BarItemPairDelete(region->GetAt(i));
    region->RemoveAll();
    CBarItemArray* read = nullptr;
    if (desc->sets == nullptr || !desc->sets->Lookup(key, read)) continue;
    for (INT_PTR i = 0; i < read->GetSize(); ++i) {
      CBarItem* item = read->GetAt(i);
      for (CBarItem* twin : {item->horzTwin, item->vertTwin})
        if (twin) twin->bar = this, twin->OnNewOwner();
      region->Add(item);
    }
    read->RemoveAll();
  }
  currentContext = PANE_REGION_ROW1_RIGHT;
  if (CFrameWnd* frame = GetParentFrame()) frame->ShowControlBar(this, desc->visible != 0, FALSE);
  if ((desc->prevSide == POSITION_TOP) != AtTop()) TogglePosition();
  SetRows(desc->flags & PANE_TWO_ROWS ? 2 : 1);
  SetButtonSizeFromFont(desc->buttonWidth, desc->buttonHeight);
  ApplyButtonSize();
  LayoutWindows();
  Invalidate(TRUE);
}

bool CPaneBar::SaveLayout(CFrameWnd*) {
  int version = LAYOUT_VERSION_CURRENT;
  CArchive* ar = LayoutOpenFileStream(false, LAYOUT_PANEBAR_STREAM, LAYOUT_KEY_PANEBAR, version,
                                      LAYOUT_PANEBAR_FILE, nullptr);
  if (ar == nullptr) {
    LayoutReportError(nullptr, LAYOUT_PANEBAR_STREAM, false, LAYOUT_STR_OPEN_FAILED);
    return false;
  }
  try {
    WriteDesc(*ar);
  } catch (CException&) {
    LayoutAbortStream(ar);
    return false;
  }
  return LayoutCloseStream(ar);
}

void CPaneBar::WriteDesc(CArchive& ar) {
  CToolbarDesc desc;
  desc.barId = PANE_BAR_ID;
  desc.flags = m_rows == 2 ? PANE_TWO_ROWS : PANE_ONE_ROW;
  desc.visible = (GetStyle() & WS_VISIBLE) ? 1 : 0;
  desc.buttonWidth = buttonWidth;
  desc.buttonHeight = buttonHeight;
  desc.prevSide = m_position;
  // The bar's regions are lent to the description for the writing.
  desc.sets = &buttonSets;
  try {
    desc.Serialize(ar);
  } catch (...) {
    desc.sets = nullptr;
    throw;
  }
  desc.sets = nullptr;
}
