// The dialog library's property sheet bases. CPlacedSheet reopens where the user left it (and
// on the page last shown when it is asked for none), keyed by its caption text or caption
// string id. CHelpSheet and CHelpPage carry the help members of the library's dialogs for the
// sheets and pages derived from them. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/property_sheet.h"
#include "ui/controls/placed_dlg.h"

class CPlacedSheet : public CPropertySheet {
  DECLARE_DYNCREATE(CPlacedSheet)
 public:
  // The keeper stays disabled.
  CPlacedSheet();
  // A start page of -1 shows the first page, or the saved one.
  CPlacedSheet(LPCSTR caption, CWnd* parent, int startPage);
  CPlacedSheet(UINT captionId, CWnd* parent, int startPage);
  // A sheet still up is destroyed first.
  ~CPlacedSheet() override;

  // The keeper's Restore.
  BOOL OnInitDialog() override;
  // WM_DESTROY: the keeper's Save first.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DlgPlacement m_placement;
};

class CMenu;

class CHelpSheet : public CPlacedSheet {
  DECLARE_DYNAMIC(CHelpSheet)
 public:
  // `menuId`, `menuTable` and `option` as in CHelpDlg; `layoutId` a layout template (0: none).
  CHelpSheet(LPCSTR caption, UINT menuId, const uint32_t* menuTable, int option, UINT layoutId,
             CWnd* parent, int startPage);
  CHelpSheet(UINT captionId, UINT menuId, const uint32_t* menuTable, int option, UINT layoutId,
             CWnd* parent, int startPage);

  // Called just before a per-control menu is tracked; the result is not used.
  virtual int OnPrepareControlMenu(int x, int y, int controlId, CMenu* subMenu);

  int32_t m_layoutId;
  int32_t m_helpId = 0;
  int32_t m_menuId;
  const uint32_t* m_menuTable;
  int32_t m_hitId = 0;
  HWND m_hitWnd = 0;
  int32_t m_option;
  HWND m_layoutMarker = 0;
  RECT m_pageRect = {0, 0, 0, 0};
  int32_t m_forcedSubMenu = 0;
  CDialog* m_layoutDlg = nullptr;
};

class CHelpPage : public CPropertyPage {
  DECLARE_DYNAMIC(CHelpPage)
 public:
  // `captionId` 0 leaves the tab the template's caption.
  CHelpPage(UINT templateId, UINT menuId, const uint32_t* menuTable, int option, UINT captionId);

  virtual int OnPrepareControlMenu(int x, int y, int controlId, CMenu* subMenu);

  int32_t m_templateId;
  int32_t m_menuId;
  const uint32_t* m_menuTable;
  int32_t m_hitId = 0;
  HWND m_hitWnd = 0;
  int32_t m_option;
  int32_t m_forcedSubMenu = 0;
};
