// Dialogs from the templates of the framework's resource module. DoModal disables the owner's
// top-level window and runs the dialog's own message loop until EndDialog; Create makes a
// modeless one. OnInitDialog moves the data into the controls (UpdateData(FALSE)); OnOK moves
// and validates it back and ends with IDOK when that succeeds; OnCancel ends with IDCANCEL.
#pragma once
#include "framework/wnd/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr)
      : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
  // A modeless dialog still up goes with its object.
  ~CDialog() override;

  // The value given to EndDialog; -1 when the dialog cannot be made or the loop ended by
  // WM_QUIT (which is posted again).
  virtual INT_PTR DoModal();
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL CreateIndirect(const void* templateData, DWORD bytes, CWnd* parent = nullptr);
  void EndDialog(int result);

  // TRUE gives the focus to the first tab stop.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  // Moves data between the members and the controls (to the members when saving, with
  // validation); FALSE when a field failed, its box shown and the focus put back on it.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  // Dialog keys: Tab, arrows in a group, Enter, Esc and mnemonics.
  BOOL PreTranslateMessage(MSG* msg) override;

  UINT m_nIDTemplate = 0;

 protected:
  // The owner a modal dialog disables: the top-level window of the parent given, else of
  // the main window.
  HWND PreModal();
  void RunModalLoop();
  // Enables the owner DoModal disabled, once.
  void EnableOwner();

  CWnd* m_pParentWnd = nullptr;
  INT_PTR m_nModalResult = -1;
  bool m_bContinueModal = false;
  HWND m_disabledOwner = 0;  // the owner DoModal disabled, enabled again as the dialog ends

  DECLARE_MESSAGE_MAP()
};
