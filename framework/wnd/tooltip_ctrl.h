// The window object of a tooltip control: made as a pop-up of its parent, tools added by
// window with their text, mouse messages relayed to it by its owner.
#pragma once
#include "framework/wnd/wnd.h"
#include "platform/comctl/tooltip.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  // Registers the class when it is not yet.
  BOOL Create(CWnd* parent, DWORD style = 0);
  // The whole of `tool`'s window is a tool showing `text`, asked of by `tool`'s parent.
  BOOL AddTool(CWnd* tool, LPCSTR text);
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, (WPARAM)activate); }
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)msg); }
};
