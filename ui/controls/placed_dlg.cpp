#include "ui/controls/placed_dlg.h"

#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/ui/placement.h"
#include "platform/comctl/property_sheet.h"

IMPLEMENT_DYNCREATE(CPlacedDlg, CDialog)

void DlgPlacement::InitById(uint32_t key, CWnd* window, int32_t page) {
  *this = DlgPlacement{1, nullptr, 0, key, 0, window, page, -1};
  if (window) enabled = 1;
}

void DlgPlacement::InitByText(const char* key, CWnd* window, int32_t page) {
  InitById(0, window, page);
  if (!enabled) return;
  keyKind = 0;
  const size_t n = key ? std::strlen(key) : 0;
  textKey = static_cast<char*>(MemNew(n + 1));
  if (n) std::memcpy(textKey, key, n);
  textKey[n] = 0;
}

void DlgPlacement::RestorePage() {
  const HWND window = owner->m_hWnd;
  if (startPage != -1 || !PlacementIsEnabled(AppGetInstance()) ||
      SendMessageA(window, PSM_GETTABCONTROL, 0, 0) == 0)
    return;
  restoredPage = keyKind ? DlgGetSavedPage(AppGetInstance(), (int)id)
                         : DlgGetSavedPageText(AppGetInstance(), textKey);
  if (restoredPage != -1) SendMessageA(window, PSM_SETCURSEL, (WPARAM)restoredPage, 0);
}

void DlgPlacement::Restore() {
  if (!enabled) return;
  RestorePage();
  if (keyKind)
    DlgRestorePlacement(AppGetInstance(), owner->m_hWnd, (int)id);
  else
    DlgRestorePlacementText(AppGetInstance(), owner->m_hWnd, textKey);
}

void DlgPlacement::Save() {
  if (saved || !enabled) return;
  saved = 1;
  if (keyKind)
    DlgSavePlacement(AppGetInstance(), owner->m_hWnd, (int)id);
  else
    DlgSavePlacementText(AppGetInstance(), owner->m_hWnd, textKey);
}

void DlgPlacement::Free() {
  MemDelete(textKey);
  textKey = nullptr;
}

CPlacedDlg::CPlacedDlg() { m_placement.InitById(0, nullptr, -1); }

CPlacedDlg::CPlacedDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
  m_placement.InitById(templateId, this, -1);
}

CPlacedDlg::~CPlacedDlg() { m_placement.Free(); }

BOOL CPlacedDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  m_placement.Restore();
  return result;
}

BOOL CPlacedDlg::DestroyWindow() {
  if (m_hWnd) m_placement.Save();
  return CDialog::DestroyWindow();
}
