/*
 * Connects the strip's navigator and counter to the preview's navigation list. The panes share one
 * numbering: tab i, pop-up item i and list entry i are the same place in the document.
 * CPreviewNavBase turns such an index into a plate, sheet and side, and finds the index that
 * matches the job's current state. SetupPreviewPanes makes the panes and hands them over; after
 * that clicks and idle updates drive them through Invoke.
 */
#include "print/preview/ui/preview_split.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/wnd/fw_ids.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "print/preview/item_text.h"
#include "print/preview/preview_items.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

IMPLEMENT_DYNAMIC(CPreviewSplitWnd, CBottomBarWnd)
IMPLEMENT_DYNAMIC(CPreviewNavBase, CViewPaneBase)
IMPLEMENT_DYNAMIC(CPreviewNavPane, CImagePane)
IMPLEMENT_DYNAMIC(CPreviewNavStepPane, CPreviewNavBase)
IMPLEMENT_DYNAMIC(CPreviewNavMenuPane, CPreviewNavBase)
IMPLEMENT_DYNAMIC(CPreviewListButtonPane, CFramePane)

namespace {

constexpr UINT CMD_GO_TO = 53629;
// The plate field's value while the job shows its composite.
constexpr int32_t PLATE_FIELD_ALL = 11;
// Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen: entry 0 has id 1, and id
// 3 leads back to entry 2.
constexpr UINT MENU_FIRST = 1;

int32_t PlateField(const PrintJob* job) {
  return int32_t((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT);
}

}  // namespace

int CPreviewNavBase::EntryCount() const {
  return preview && preview->navList ? int(preview->navList->GetSize()) : 0;
}

void CPreviewNavBase::EntryText(int index, char* text, int bytes) const {
  if (bytes <= 0) return;
  text[0] = 0;
  if (index < 0 || index >= EntryCount()) return;
  CString line;
  PreviewItemText(preview->job, *preview->navList->Item(index), &line);
  // strncpy adds no terminator when the text fills the space, so the last byte is set by hand; a
  // 256-byte buffer holds at most 255 characters.
  std::strncpy(text, line.GetString(), size_t(bytes) - 1);
  text[bytes - 1] = 0;
}

int CPreviewNavBase::CurrentEntry() const {
  // A zero count also covers a null preview or list, so both can be used below.
  if (EntryCount() == 0) return 0;
  const PrintJob* job = preview->job;
  const SheetLayout* sheets = job->sheetLayout;
  if (sheets == nullptr) return 0;
  const INT_PTR found = preview->navList->Find(sheets->currentSheet, job->singlePlate, sheets->side);
  return found < 0 ? 0 : int(found);
}

int CPreviewNavBase::GoToEntry(int index) {
  const int count = EntryCount();
  if (count == 0) return 0;
  // With 5 entries, 9 becomes 4 and -2 becomes 0. The empty list has to return earlier, as its
  // upper bound would be -1.
  index = std::clamp(index, 0, count - 1);
  if (index == CurrentEntry()) return 0;
  const CPreviewItem* entry = preview->navList->Item(index);
  if (PlateField(preview->job) != PLATE_FIELD_ALL) preview->SelectPlate(entry->plateNumber);
  preview->GoToSheet(entry->sheet, entry->side);
  return 1;
}

int CPreviewNavPane::Invoke() {
  PageNavigator* nav = navigator;
  if (nav == nullptr) return 1;
  nav->SetActiveLook(1);
  // The tabs follow the entries: one a tab, its text the entry's.
  const int count = base.EntryCount();
  // An empty list passes -1, since CurrentEntry's 0 would name a tab that is not there.
  PageTabsRefresh(nav, count, count ? base.CurrentEntry() : -1, [&](int i) {
    char text[256];
    base.EntryText(i, text, sizeof text);
    return std::string(text);
  });
  ::EnableWindow(nav->m_hWnd, count > 0);
  return 1;
}

int CPreviewNavStepPane::Invoke() {
  if (navigator == nullptr) return 0;
  return GoToEntry(navigator->Current());
}

int CPreviewNavMenuPane::Invoke() {
  const int count = EntryCount();
  if (navigator == nullptr || count == 0) return 0;
  HMENU menu = ::CreatePopupMenu();
  if (menu == 0) return 0;
  char text[256];
  const int current = CurrentEntry();
  for (int i = 0; i < count; ++i) {
    EntryText(i, text, sizeof text);
    ::AppendMenuA(menu, MF_STRING | (i == current ? MF_CHECKED : 0), MENU_FIRST + UINT(i), text);
  }
  // The click is in the navigator's client coordinates, while the menu is placed in screen
  // coordinates.
  POINT at = {navigator->click.x, navigator->click.y};
  ::ClientToScreen(navigator->m_hWnd, &at);
  const UINT chosen =
      UINT(::TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, navigator->m_hWnd, nullptr));
  ::DestroyMenu(menu);
  if (chosen < MENU_FIRST) return 0;
  return GoToEntry(int(chosen - MENU_FIRST));
}

int CPreviewListButtonPane::Invoke() {
  if (preview == nullptr) return 0;
  preview->ExecuteCommand(CMD_GO_TO);
  return 1;
}

void SetupPreviewPanes(CPreviewSplitWnd* split, CPrintPreview* preview) {
  auto* tabs = new CPreviewNavPane(preview);
  // The click panes are attached before the tab pane is handed to the split window.
  tabs->leftClickPane = new CPreviewNavStepPane(preview);
  tabs->rightClickPane = new CPreviewNavMenuPane(preview);
  split->SetTabHandler(tabs);
  split->SetCounterHandler(new CPreviewListButtonPane(preview));
  UpdatePreviewPanes(split);
}

void UpdatePreviewPanes(CPreviewSplitWnd* split) {
  if (split->navigator) split->navigator->IdleUpdate();
  split->RecalcLayout();
  HWND top = split->m_hWnd ? ::GetAncestor(split->m_hWnd, GA_ROOT) : 0;
  // The permanent lookup finds just windows that already have a framework object and makes no
  // temporary one; without such an object the idle update is skipped.
  if (CWnd* frame = top ? CWnd::FromHandlePermanent(top) : nullptr)
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}
