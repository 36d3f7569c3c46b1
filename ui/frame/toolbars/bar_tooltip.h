// Tooltips and status prompts of the toolbars: one tooltip control serves every toolbar. Each
// bar relays its mouse messages to it and answers its hit tests with the item under the
// pointer, whose text comes by callback; the frame's message line shows the item's prompt while
// the mouse moves over it. A flyout bar that is open keeps both to itself.
#pragma once
#include "platform/base/types.h"
#include "platform/comctl/tooltip.h"

class CAppToolbar;

// The tooltip control the toolbars share; 0 until a toolbar makes it. The module's end
// destroys it.
extern HWND g_barToolTip;
extern CAppToolbar* g_lastTipBar;
extern INT_PTR g_lastTipHit;  // -1: none
extern TOOLINFO g_lastTipInfo;

// The most bytes of a tip's text, cut on a character boundary.
inline constexpr int BAR_TIP_MAX_BYTES = TOOLTIP_TEXT_MAX - 1;

// Passes a mouse message of the bar (or a window in it) to the tooltip control, making the
// control when there is none and replacing the tool when the item under the pointer changed.
void RelayToolTip(CAppToolbar* bar, MSG* msg);
// `text` cut to at most `max` bytes without splitting a UTF-8 character.
int BarTipCut(const char* text, int length, int max);
