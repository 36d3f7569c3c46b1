// Property sheets of framework pages. A CPropertyPage is a dialog over its template shown as
// one page of a CPropertySheet; it hears of being shown (OnSetActive), left (OnKillActive,
// which moves the data back with validation), OK or Apply (OnApply) and Cancel (OnReset). The
// sheet keeps the pages it is given (the caller owns them) and may run modal or modeless;
// pages added or removed while the sheet is up join or leave it at once. GUI thread only.
#pragma once
#include <vector>

#include "framework/wnd/dialog.h"
#include "platform/comctl/property_sheet.h"

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  // A caption id of 0 leaves the tab the template's caption.
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  // TRUE lets the page be shown.
  virtual BOOL OnSetActive();
  // TRUE lets the page go: the data moved back and validated.
  virtual BOOL OnKillActive();
  // OK or Apply: OnOK, then TRUE; FALSE keeps the sheet on this page.
  virtual BOOL OnApply();
  // Cancel: OnCancel.
  virtual void OnReset();
  // A page does not end the sheet: OK and Cancel do nothing here.
  void OnOK() override;
  void OnCancel() override;
  // The sheet's Apply button becomes enabled.
  void SetModified();

  PROPSHEETPAGEA m_psp;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CString m_strCaption;
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  CPropertySheet();
  // `selectPage`: the page shown first.
  explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage);

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return (int)m_pages.size(); }
  CPropertyPage* GetPage(int index) const;
  // -1 for a page not in the sheet.
  int GetPageIndex(const CPropertyPage* page) const;
  // Before the sheet is up: the page it will show first.
  int GetActiveIndex() const;
  CPropertyPage* GetActivePage() const;
  BOOL SetActivePage(int index);
  HWND GetTabControl() const;

  // IDOK or IDCANCEL; -1 when the sheet cannot be made.
  virtual INT_PTR DoModal();
  // Modeless; OK and Cancel destroy it.
  BOOL Create(CWnd* parent = nullptr);
  // Once the sheet, its tab control, its buttons and its first page are up.
  virtual BOOL OnInitDialog();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  PROPSHEETHEADERA m_psh;

 protected:
  // The header given to the platform, with the pages' descriptions in `descs`.
  INT_PTR Run(DWORD flags, HWND parent);

  std::vector<CPropertyPage*> m_pages;
  std::vector<PROPSHEETPAGEA> m_descs;
  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;
};
