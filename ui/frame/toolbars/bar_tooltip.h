// The tooltip control the toolbars share; 0 until a toolbar makes it.
#pragma once
#include "platform/base/types.h"

extern HWND g_barToolTip;

// Switches the tooltip on (wParam TRUE) or off.
inline constexpr UINT TTM_ACTIVATE = 0x0400 + 1;
