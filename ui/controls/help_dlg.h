// Dialogs with What's This help: a right click on a control shows a pop-up that ends with the
// item What's This (string 21904, command 0xD071), or a per-control menu of the dialog's own
// menu resource; F1, What's This, the help command and the Help button go to the help engine
// with the dialog's help table, a resource of type 4096 named by the template id holding
// (control id, help context) pairs ended by a control id of 0, whose first pair may be a header
// (0, the dialog's own topic). Without a table no help is asked for. GUI thread only.
#pragma once
#include <cstdint>

#include "ui/controls/placed_dlg.h"

inline constexpr UINT STR_WHATS_THIS = 21904;
inline constexpr UINT ID_WHATS_THIS = 0xD071;
inline constexpr UINT ID_HELP_BUTTON = 9;

// The help table of `id` in the resource module (its first pair), or null when it has none.
const uint32_t* HelpLoadTable(UINT id);
// A pop-up with the one item What's This, tracked with the right button at the screen point
// for `owner`, then destroyed.
void HelpShowWhatsThisMenu(int x, int y, CWnd* owner);

class CHelpDlg : public CPlacedDlg {
  DECLARE_DYNAMIC(CHelpDlg)
 public:
  // `menuId` 0: no per-control menus; `menuTable`: (control id, sub-menu index) pairs ended
  // by a control id of 0, kept by the caller.
  CHelpDlg(UINT templateId, UINT menuId, const uint32_t* menuTable, int option, CWnd* parent);

  // Called just before a per-control menu is tracked, to enable, check or remove its items;
  // the result is not used.
  virtual int OnPrepareControlMenu(int x, int y, int controlId, CMenu* subMenu);

  int32_t m_menuId;
  const uint32_t* m_menuTable;
  int32_t m_hitId = 0;    // the control of the last right click
  HWND m_hitWnd = 0;      // ... and its window, the target of What's This
  int32_t m_option;
  int32_t m_forcedSubMenu = 0;  // not 0: the sub-menu shown for any control, cleared after each

 protected:
  // Window creation: the caption's help button and the shared UI font (no redraw).
  int InitHelpStyle(LPCREATESTRUCTA cs);
  void OnContextMenu(CWnd* window, CPoint point);
  // WM_HELP: the item's help (HelpForItem), or for a request that names no item the help of
  // the visible child under the pointer (HelpAtCursor); 1, or 0 without a table.
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  int HelpForItem(const HELPINFO* info);
  int HelpAtCursor();
  void HelpForTarget();  // command 0xD071
  void HelpTopic();      // the framework's help command
  void HelpButton();     // the Help button (9)

  // The table after its header, and the dialog's topic; null without a table.
  const uint32_t* HelpPairs(DWORD* topic) const;

  int OnCreate(LPCREATESTRUCTA cs) { return InitHelpStyle(cs); }
  DECLARE_MESSAGE_MAP()
};
