// The program's dialog base: every dialog restores its position at initialisation, saves it
// when destroyed and answers help (F1, the Help button, a right click) by its template id.
// Dialogs written as plain dialog procedures follow the same convention through
// AppDialogDefault.
#pragma once
#include "framework/wnd/dialog.h"

class CAppDialog : public CDialog {
 public:
  CAppDialog(UINT templateId, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange*) override {}

  UINT m_templateId;

 protected:
  void OnDestroy();
  void OnHelp();
  void OnContextMenu(CWnd* window, CPoint point);
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// The convention's part of a plain dialog procedure for the dialog `templateId`: WM_INITDIALOG
// (the shared font and the placement, after the procedure's own set-up), WM_DESTROY, WM_HELP,
// WM_CONTEXTMENU, the Help button and the control colours (306 to 312, answered 0). Sets
// `*handled` when the message was one of them; the answer.
INT_PTR AppDialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                         bool* handled);
