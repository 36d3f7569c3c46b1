#include "ui/shell/docframe/sheet_pane.h"

#include "foundation/res_string.h"
#include "platform/user/dialog.h"
#include "ui/options/pane_sheet.h"

IMPLEMENT_DYNAMIC(CSheetPane, CFramePane)

CSheetPane::CSheetPane(uint32_t flags, CWnd* parent)
    : sheet(new CPaneSheet(ResLoadString(SHEET_PANE_CAPTION), flags, parent, -1)) {}

CSheetPane::~CSheetPane() { delete sheet; }

int CSheetPane::Invoke() {
  const int loaded = Load();
  if (loaded && Run() == 1) return Apply();
  return loaded;
}

int CSheetPane::Run() { return sheet->DoModal() == IDOK ? 1 : 0; }

void CSheetPane::GetRatioUnit(int32_t* unit) { sheet->GetRatioUnit(unit); }
void CSheetPane::SetRatioUnit(int32_t unit) { sheet->SetRatioUnit(unit); }
void CSheetPane::GetRatio(double* ratio) { *ratio = sheet->GetRatio(); }
void CSheetPane::SetRatio(double ratio) { sheet->SetRatio(ratio); }
