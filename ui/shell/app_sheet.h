// The program's property sheet and page bases: a sheet reopens where the user left it, on the
// page it was closed on, keyed by the template id of its first page, and answers help by the
// template id of the page shown. GUI thread only.
#pragma once
#include "framework/wnd/property_sheet.h"

class CAppPropertySheet : public CPropertySheet {
 public:
  CAppPropertySheet(UINT captionId, CWnd* parent, UINT selectPage);

  BOOL OnInitDialog() override;

 protected:
  // The first page's template id; 0 without pages.
  int FirstPageKey() const;
  // The shown page's template id; 0 without one.
  UINT ActivePageKey() const;

  void OnDestroy();
  void OnHelp();
  void OnContextMenu(CWnd* window, CPoint point);
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class CAppPropertyPage : public CPropertyPage {
 public:
  CAppPropertyPage(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}

  UINT TemplateId() const { return m_nIDTemplate; }
};
