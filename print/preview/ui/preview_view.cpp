// The preview's side of its client window and its entry lists: making the window, the lists'
// fill, the rulers, the split position, the sheet shown and full-screen mode.
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/print_preview.h"

bool CPrintPreview::CreateClient() { return true; }

bool CPrintPreview::FillLists() { return false; }

void CPrintPreview::MarkLayoutNeeded() {}

void CPrintPreview::ShowRulers(bool) {}

POINT CPrintPreview::RulerCorner() const { return {0, 0}; }

int32_t CPrintPreview::SplitSetting() const { return PRV_SPLIT_DEFAULT; }

void CPrintPreview::SetSplitSetting(int32_t) {}

INT_PTR CPrintPreview::CurrentEntry() const { return -1; }

INT_PTR CPrintPreview::EntryCount() const { return 0; }

void CPrintPreview::GoToEntry(INT_PTR) {}

void CPrintPreview::GoToSheet(int32_t sheet, int32_t side) {
  SheetLayout* layout = job->sheetLayout;
  if (layout && job->sheetCursor) {
    int32_t steps = sheet - layout->currentSheet;
    if (layout->twoSided && side != layout->side) steps += side == 1 ? layout->sheetCount : -layout->sheetCount;
    for (; steps > 0 && PrnSheetNext(layout, job->sheetCursor); --steps) {}
    for (; steps < 0 && PrnSheetPrev(layout, job->sheetCursor); ++steps) {}
  }
  if (const HWND view = ClientWindow()) {
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
  }
}

void CPrintPreview::ToggleFullScreen() {}
