// The tooltip control: a pop-up window that shows a short text beside the pointer when it rests
// on one of the control's tools (a window, or a rectangle of one). Its owner relays the mouse
// messages of its windows to it (TTM_RELAYEVENT); the text of a callback tool is asked of the
// tool's window with TTN_NEEDTEXT when the tip is about to show. The tip shows after the
// pointer rested TOOLTIP_SHOW_MS on a tool, 20 pixels below it (a TTF_CENTERTIP tool's tip
// centred below the tool) and kept on the screen, and
// hides after TOOLTIP_HIDE_MS, when a button goes down or up, or when the control is
// deactivated.
#pragma once
#include "platform/base/types.h"
#include "platform/user/messages.h"

#define TOOLTIPS_CLASSA "tooltips_class32"

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFOA (WM_USER + 8)
#define TTM_WINDOWFROMPOINT (WM_USER + 16)

#define TTF_IDISHWND 0x0001  // uId is a window: the tool is that whole window
#define TTF_SUBCLASS 0x0010
#define TTF_CENTERTIP 0x0002

#define TTN_FIRST (0U - 520U)
#define TTN_NEEDTEXTA (TTN_FIRST - 0)
#define TTN_SHOW (TTN_FIRST - 1)

#define LPSTR_TEXTCALLBACKA ((LPSTR)-1L)

inline constexpr UINT TOOLTIP_SHOW_MS = 500;
inline constexpr UINT TOOLTIP_HIDE_MS = 5000;
inline constexpr int TOOLTIP_TEXT_MAX = 80;  // the terminator included

struct TOOLINFO {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;      // the window the tool lies in (and that is asked for a callback text)
  UINT_PTR uId;   // the tool's id, or its window with TTF_IDISHWND
  RECT rect;      // in hwnd's client coordinates, unless TTF_IDISHWND
  HINSTANCE hinst;
  LPSTR lpszText;  // LPSTR_TEXTCALLBACKA: asked with TTN_NEEDTEXT
  LPARAM lParam;
};
using TOOLINFOA = TOOLINFO;

// TTN_NEEDTEXT: the tool's window fills szText (or points lpszText at its text).
struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[TOOLTIP_TEXT_MAX];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};

// Registers the class once.
BOOL TooltipRegisterClass();
