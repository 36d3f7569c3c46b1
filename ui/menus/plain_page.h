// A property page that gives its own context help (F1 and right clicks on its controls, by its
// help id) and can also run as a modal or modeless dialog from its template. A hook, a plain
// dialog procedure, may see every message before the framework does. GUI thread only.
#pragma once
#include "framework/wnd/property_sheet.h"

// Answers non-zero for a message it handled (that answer is the page's).
using PlainPageHook = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The message of Query: the long parameter points to the value the hook sets.
inline constexpr UINT PLAIN_PAGE_QUERY = 0x5400;

class CPlainPage : public CPropertyPage {
  DECLARE_DYNAMIC(CPlainPage)
 public:
  // A caption id of 0 leaves the tab the template's caption.
  CPlainPage(UINT templateId, UINT captionId);

  // The framework's, then the context-help style on the page window.
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange*) override {}

  // A modeless dialog from the page's template.
  BOOL CreateModeless(CWnd* parent);
  // TRUE at once when the window exists, else CreateModeless.
  BOOL EnsureCreated(CWnd* parent);
  // The value the hook leaves at PLAIN_PAGE_QUERY; 0 without a hook.
  LRESULT Query();

  // The hook first when there is one (after the framework for WM_INITDIALOG).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDHelp;
  PlainPageHook m_hook = nullptr;
  UINT_PTR m_hookData = 0;

 protected:
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()
};
