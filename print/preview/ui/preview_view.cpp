// The preview's side of its client window and its entry lists: making the window, the lists'
// fill, the rulers, the split position, the sheet shown and full-screen mode.
#include <cmath>

#include "framework/wnd/wnd.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/preview/preview_items.h"
#include "print/preview/preview_layout.h"
#include "print/preview/ui/client_wnd.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

// The split setting is the navigator's share of the strip in thousandths.
constexpr double SPLIT_SCALE = 1000.0;

}  // namespace

bool CPrintPreview::CreateClient() { return client->Create(this) != FALSE; }

// The first call ties both lists to the preview and the job; later calls refill them. The result
// looks at navList alone.
bool CPrintPreview::FillLists() {
  if (!navList->preview) {
    navList->Attach(this, job);
    auxList->Attach(this, job);
  } else {
    navList->Fill();
    auxList->Fill();
  }
  return navList->GetSize() > 0;
}

void CPrintPreview::MarkLayoutNeeded() {
  if (client->m_hWnd) client->view.layoutNeeded = 1;
}

void CPrintPreview::ShowRulers(bool show) {
  if (client->m_hWnd) client->ShowRulers(show);
}

POINT CPrintPreview::RulerCorner() const { return client->m_hWnd ? client->RulerCorner() : POINT{0, 0}; }

// A ratio of 0.75 comes back as 750. Without a client window the result is the default, so Close
// has to ask before it destroys that window.
int32_t CPrintPreview::SplitSetting() const {
  return client->m_hWnd ? int32_t(client->split.ratio * SPLIT_SCALE) : PRV_SPLIT_DEFAULT;
}

// Does nothing until both the client and its split window exist, which is why Open calls it after
// CreateClient.
void CPrintPreview::SetSplitSetting(int32_t value) {
  if (client->m_hWnd && client->split.m_hWnd) client->split.SetRatio(value / SPLIT_SCALE);
}

// RefreshItems takes a negative result as the sign that the sheet, plate and side shown are no
// longer listed.
INT_PTR CPrintPreview::CurrentEntry() const {
  const SheetLayout* sheets = job->sheetLayout;
  if (!sheets || navList->GetSize() == 0) return -1;
  return navList->Find(sheets->currentSheet, job->singlePlate, sheets->side);
}

INT_PTR CPrintPreview::EntryCount() const { return navList->GetSize(); }

void CPrintPreview::GoToEntry(INT_PTR index) {
  if (index < 0 || index >= navList->GetSize()) return;
  const CPreviewItem* entry = navList->Item(index);
  if (PrvPlateField(job) != PLATE_SLOT_COMPOSITE) SelectPlate(entry->plateNumber);
  GoToSheet(entry->sheet, entry->side);
}

void CPrintPreview::GoToSheet(int32_t sheet, int32_t side) {
  SheetLayout* sheets = job->sheetLayout;
  if (sheets && job->sheetCursor) {
    int32_t steps = sheet - sheets->currentSheet;
    // The cursor runs through all sheets of one side before those of the other, so changing sides
    // costs a whole sheetCount. With 4 sheets, going from sheet 1 on side 0 to sheet 2 on side 1
    // takes 1 + 4 = 5 steps forward.
    if (sheets->twoSided && side != sheets->side) steps += side == 1 ? sheets->sheetCount : -sheets->sheetCount;
    // A loop also ends when the cursor refuses to move, so a target out of range stops at the last
    // sheet reached.
    for (; steps > 0 && PrnSheetNext(sheets, job->sheetCursor); --steps) {}
    for (; steps < 0 && PrnSheetPrev(sheets, job->sheetCursor); ++steps) {}
  }
  InvalidateView();
  if (const HWND view = ClientWindow()) UpdateWindow(view);
}

void CPrintPreview::ToggleFullScreen() {
  if (!client->m_hWnd) return;
  if (!fullScreen) {
    // The view alone on a popup as big as the screen.
    auto* popup = new CWnd;
    const LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    if (!popup->CreateEx(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN), FrameWindow(), 0, nullptr)) {
      delete popup;
      return;
    }
    // Set only once the popup exists, so a failed creation leaves the preview in its frame.
    fullScreen = 1;
    fullScreenWnd = popup;
    client->EnterFullScreen(popup->m_hWnd);
  } else {
    // The view must be back in the frame before the popup goes, because destroying a window
    // destroys its children too.
    client->LeaveFullScreen(FrameWindow());
    fullScreen = 0;
    fullScreenWnd->DestroyWindow();
    delete fullScreenWnd;
    fullScreenWnd = nullptr;
    frame->RecalcLayout(FALSE);
  }
  RECT view;
  client->GetViewRect(&view);
  if (layout->valid) layout->SetClientRect(view);
  InvalidateView();
}
