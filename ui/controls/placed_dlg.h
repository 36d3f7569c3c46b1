// Dialogs that reopen where the user left them: DlgPlacement, the keeper embedded in each
// placed dialog, restores the position (and a property sheet's page) once at initialisation
// and saves it once, at the first destroy, through the placement store of the program's
// module, keyed by the template id or by a text (an owned copy). CPlacedDlg is the framework
// dialog with such a keeper. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/dialog.h"

struct DlgPlacement {
  int32_t keyKind;  // 1: keyed by `id`; 0: keyed by `textKey`
  char* textKey;    // owned; freed by Free
  int32_t enabled;  // 0: the keeper does nothing
  uint32_t id;
  int32_t saved;  // the first Save sets it; later calls do nothing
  CWnd* owner;
  int32_t startPage;     // the page the sheet's creator asked for; -1: the saved page
  int32_t restoredPage;  // the page put back, -1 when none

  // With a null owner only `enabled` is cleared. InitByText copies the text (a failed
  // allocation raises the framework's memory exception).
  void InitById(uint32_t key, CWnd* window, int32_t page);
  void InitByText(const char* key, CWnd* window, int32_t page);
  // For a property sheet asked for no page, with saving on: the saved page becomes active.
  void RestorePage();
  // The saved page, then the saved top-left corner (or the window centred on its parent).
  void Restore();
  void Save();
  void Free();
};

class CPlacedDlg : public CDialog {
  DECLARE_DYNCREATE(CPlacedDlg)
 public:
  // The keeper stays disabled.
  CPlacedDlg();
  // Keyed by the template id.
  CPlacedDlg(UINT templateId, CWnd* parent);
  ~CPlacedDlg() override;

  // The framework's initialisation, then the keeper's Restore; the framework's result.
  BOOL OnInitDialog() override;
  // The keeper's Save, then the framework's destroy.
  BOOL DestroyWindow() override;

  DlgPlacement m_placement;
};
