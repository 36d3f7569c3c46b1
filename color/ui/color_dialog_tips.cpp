/*
 * Gives a fixed set of the dialog's buttons their tooltips. Creation makes one tooltip window,
 * registers the buttons it finds as tools whose text is asked for later, and puts a relaying
 * procedure in front of their own. The displaced procedures sit in a map keyed by window and the
 * tooltip's handle in a window property, both until the button is destroyed. When the tooltip asks
 * for a text, the notification handler finds the button's string in the same table.
 */
#include "color/ui/color_dialog_tips.h"

#include <unordered_map>

#include "foundation/res_string.h"
#include "platform/comctl/tooltip.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// The buttons with a tip: control, string.
struct Tip {
  int control, text;
};
constexpr Tip TIPS[] = {{53, 14800}, {54, 14801}, {55, 14802}, {60, 14803}, {65, 14804}, {66, 14805},
                        {67, 14806}, {74, 14807}, {75, 14808}, {78, 14809}, {79, 14810}};

constexpr char PROP_TIP[] = "LimnerTip";
// The buttons' own procedures (a window property holds no pointer).
std::unordered_map<HWND, WNDPROC> g_ownProcs;

// A button's own procedure behind one that shows its mouse messages to the tooltip first.
LRESULT RelayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Looked up first, because the WM_NCDESTROY step erases the entry while that message still has
  // to reach the same procedure.
  const auto found = g_ownProcs.find(window);
  const WNDPROC proc = found == g_ownProcs.end() ? nullptr : found->second;
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    if (HWND tip = HWND(GetPropA(window, PROP_TIP))) {
      // The casts through short keep a negative coordinate negative, as when a captured mouse is
      // left of the button.
      POINT at = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      ClientToScreen(window, &at);
      MSG msg = {window, message, wParam, lParam, DWORD(GetMessageTime()), at};
      SendMessageA(tip, TTM_RELAYEVENT, 0, LPARAM(&msg));
    }
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    g_ownProcs.erase(window);
    RemovePropA(window, PROP_TIP);
  }
  return proc ? CallWindowProcA(proc, window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND ColorDlgCreateTooltips(HWND dialog) {
  if (!TooltipRegisterClass()) return 0;
  HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP, 0, 0, 0, 0, dialog, 0, 0, nullptr);
  if (!tip) return 0;
  for (const Tip& t : TIPS) {
    HWND control = GetDlgItem(dialog, t.control);
    if (!control) continue;
    TOOLINFO info = {};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = dialog;
    // The tool's id is the button's handle, so the text request gets the control number back from
    // idFrom.
    info.uId = UINT_PTR(control);
    info.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&info));
    SetPropA(control, PROP_TIP, HANDLE(tip));
    // Stored before RelayProc goes in, as RelayProc looks it up from its first message on.
    g_ownProcs[control] = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayProc));
  }
  return tip;
}

bool ColorDlgTooltipText(const NMHDR* header) {
  if (!header || header->code != TTN_NEEDTEXTA) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
  const int control = GetDlgCtrlID(HWND(header->idFrom));
  for (const Tip& t : TIPS)
    if (t.control == control) {
      info->lpszText = const_cast<char*>(ResLoadString(UINT(t.text)));
      return true;
    }
  return false;
}
