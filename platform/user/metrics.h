// System metrics and colours. The metrics are fixed (at 96 dots per inch) and the colours are a
// classic scheme until the program changes them, so that layouts and pixels are the same on
// every machine; only the screen size comes from the display.
#pragma once
#include "platform/gdi/gdi_types.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2       // 16
#define SM_CYHSCROLL 3       // 16
#define SM_CYCAPTION 4       // 19
#define SM_CXBORDER 5        // 1
#define SM_CYBORDER 6        // 1
#define SM_CXDLGFRAME 7      // 3
#define SM_CYDLGFRAME 8      // 3
#define SM_CYVTHUMB 9        // 16
#define SM_CXHTHUMB 10       // 16
#define SM_CXICON 11         // 32
#define SM_CYICON 12         // 32
#define SM_CXCURSOR 13       // 32
#define SM_CYCURSOR 14       // 32
#define SM_CYMENU 15         // 19
#define SM_CXFULLSCREEN 16   // the work area's width
#define SM_CYFULLSCREEN 17   // the work area's height less a caption
#define SM_MOUSEPRESENT 19   // 1
#define SM_CYVSCROLL 20      // 16
#define SM_CXHSCROLL 21      // 16
#define SM_SWAPBUTTON 23     // 0
#define SM_CXMIN 28          // 112
#define SM_CYMIN 29          // 27
#define SM_CXSIZE 30         // 18
#define SM_CYSIZE 31         // 18
#define SM_CXFRAME 32        // 4
#define SM_CYFRAME 33        // 4
#define SM_CXMINTRACK 34     // 112
#define SM_CYMINTRACK 35     // 27
#define SM_CXDOUBLECLK 36    // 4
#define SM_CYDOUBLECLK 37    // 4
#define SM_DBCSENABLED 42    // 0: the program's text is UTF-8
#define SM_CMOUSEBUTTONS 43  // 3
#define SM_CXEDGE 45         // 2
#define SM_CYEDGE 46         // 2
#define SM_CXSMICON 49       // 16
#define SM_CYSMICON 50       // 16
#define SM_CYSMCAPTION 51    // 15
#define SM_CXSMSIZE 52       // 12
#define SM_CYSMSIZE 53       // 14
#define SM_CXMINIMIZED 57    // 160: a minimised window
#define SM_CYMINIMIZED 58    // 24
#define SM_CXMAXTRACK 59     // screen width + 2 frames
#define SM_CYMAXTRACK 60
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXDRAG 68         // 4
#define SM_CYDRAG 69         // 4
#define SM_CXMENUCHECK 71    // 13
#define SM_CYMENUCHECK 72    // 13
#define SM_CMETRICS 76

// 0 for an unknown index.
int GetSystemMetrics(int index);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_DESKTOP COLOR_BACKGROUND
#define USER_COLOR_COUNT 25

// The colour of an index (0 for an unknown one) and a brush of it that DeleteObject leaves
// alone (0 for an unknown index).
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
// Sets the colours of the indices given (unknown ones are skipped); the brushes of
// GetSysColorBrush take them. Then every top-level window gets WM_SYSCOLORCHANGE and every
// window is repainted.
BOOL SetSysColors(int count, const INT* elements, const COLORREF* colors);

#define SPI_GETBEEP 0x0001
#define SPI_GETSCREENSAVEACTIVE 0x0010
#define SPI_SETSCREENSAVEACTIVE 0x0011
#define SPI_GETWORKAREA 0x0030
#define SPI_GETDRAGFULLWINDOWS 0x0026
// SPI_GETWORKAREA writes the work area's RECT; SPI_GETBEEP, SPI_GETSCREENSAVEACTIVE and
// SPI_GETDRAGFULLWINDOWS a BOOL (the last two FALSE: no screen saver, frames dragged as
// outlines); SPI_SETSCREENSAVEACTIVE is accepted and changes nothing.
BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID data, UINT winIni);
