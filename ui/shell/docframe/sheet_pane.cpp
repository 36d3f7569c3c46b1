/*
 * Runs a property sheet modally for a pane and routes its Apply, OK and help requests. Invoke
 * calls Load, then Run, then Apply, stopping at the first step that does not succeed. Within the
 * sheet, OnCommand lets the shown page check its input before the command is broadcast to the
 * pages.
 */
#include "ui/shell/docframe/sheet_pane.h"

#include "foundation/res_string.h"
#include "framework/wnd/wm_entries.h"
#include "platform/comctl/property_sheet.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "ui/controls/tab_pages.h"

IMPLEMENT_DYNAMIC(CSheetPaneSheet, CPaneSheet)
IMPLEMENT_DYNAMIC(CSheetPane, CFramePane)

BEGIN_MESSAGE_MAP(CSheetPaneSheet, CPaneSheet)
  ON_MESSAGE(WM_HELP, &CSheetPaneSheet::OnHelpInfo)
END_MESSAGE_MAP()

LRESULT PaneSheetBroadcast(CPropertySheet* sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool combined = TabMsgHasResult(message);
  // Combined bit by bit, starting from 1: answers 1, 1 and 0 give 0, and an answer of 2 also gives
  // 0.
  LRESULT result = 1;
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    const HWND page = sheet->GetPage(i)->m_hWnd;
    if (page == 0) continue;
    const LRESULT answer = ::SendMessageA(page, message, wParam, lParam);
    if (combined) result &= answer;
  }
  return result;
}

CSheetPaneSheet::CSheetPaneSheet(LPCSTR caption, uint32_t flags, CWnd* parent)
    : CPaneSheet(caption, flags, parent, -1) {}

INT_PTR CSheetPaneSheet::DoModal() {
  // OnCommand reads this flag to choose between EndDialog, which ends a modal loop, and
  // DestroyWindow.
  m_modal = true;
  const INT_PTR result = CPaneSheet::DoModal();
  m_modal = false;
  return result;
}

BOOL CSheetPaneSheet::OnInitDialog() {
  const BOOL result = CPaneSheet::OnInitDialog();
  ModifyStyleEx(0, WS_EX_CONTEXTHELP);
  return result;
}

bool CSheetPaneSheet::HandToPages(UINT command) {
  CPropertyPage* shown = GetActivePage();
  // A refusal stops the command before a page hears it, and OK then leaves the sheet open.
  if (shown && !shown->OnKillActive()) return false;
  PaneSheetBroadcast(this, WM_COMMAND, command, 0);
  return true;
}

BOOL CSheetPaneSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_APPLY_NOW:
      HandToPages(ID_APPLY_NOW);
      return TRUE;
    case IDOK:
      if (!HandToPages(IDOK)) return TRUE;
      // The platform's own OK would apply the pages a second time.
      if (m_modal)
        ::EndDialog(m_hWnd, 1);
      else
        DestroyWindow();
      return TRUE;
    default: return CPaneSheet::OnCommand(wParam, lParam);
  }
}

LRESULT CSheetPaneSheet::OnHelpInfo(WPARAM wParam, LPARAM lParam) {
  // A page without help of its own hands the request back to its parent, this sheet.
  CPropertyPage* shown = GetActivePage();
  if (shown == nullptr || shown->m_hWnd == 0 || m_passingHelp) return 0;
  // SendMessage returns only after the page has finished, so the flag covers a request that
  // bounces back and would otherwise recurse without end.
  m_passingHelp = true;
  const LRESULT answer = shown->SendMessage(WM_HELP, wParam, lParam);
  m_passingHelp = false;
  return answer;
}

CSheetPane::CSheetPane(uint32_t flags, CWnd* parent)
    : sheet(new CSheetPaneSheet(ResLoadString(SHEET_PANE_CAPTION), flags, parent)) {}

CSheetPane::~CSheetPane() { delete sheet; }

int CSheetPane::Invoke() {
  const int loaded = Load();
  // Cancelling returns Load's nonzero answer, so a nonzero result does not prove that values were
  // applied.
  if (loaded && Run() == 1) return Apply();
  return loaded;
}

// The sheet ends itself with 1 on OK, which is the value of IDOK.
int CSheetPane::Run() { return sheet->DoModal() == IDOK ? 1 : 0; }

void CSheetPane::GetRatioUnit(int32_t* unit) { sheet->GetRatioUnit(unit); }
void CSheetPane::SetRatioUnit(int32_t unit) { sheet->SetRatioUnit(unit); }
void CSheetPane::GetRatio(double* ratio) { *ratio = sheet->GetRatio(); }
void CSheetPane::SetRatio(double ratio) { sheet->SetRatio(ratio); }
