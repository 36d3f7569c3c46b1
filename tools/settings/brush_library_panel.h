// The brush library roll-up (panel 12029): the entries of the library file as a grid of
// 40-pixel cells in scroll panel 100, where a click makes an entry the current tool's brush
// and a drag moves it, with the library's menu (10224) on arrow button 101 and on the panel.
// The roll-up keeps its own library object while it is open. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CBrushLibrary;

inline constexpr int LIBRARY_MENU_BUTTON = 101;
inline constexpr int LIBRARY_CELL = 40;
inline constexpr int LIBRARY_STRIP = 20;  // the button's strip beside or below the panel

// Where the panel and the 12 x 12 button go in a client area of `width` x `height`: beside
// each other when the width passes 100, the button below the panel otherwise.
void LibraryPanelLayout(int width, int height, RECT* panel, RECT* button);

// The roll-up's raw dialog procedure.
INT_PTR LibraryPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The roll-up's library while it is open, else null.
CBrushLibrary* LibraryPanelLibrary();
