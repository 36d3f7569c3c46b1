/*
 * Answers queries for window-system sizes, scheme colours and a few system parameters. Sizes come
 * from the backend when they depend on the screen or work area, and otherwise from a constant
 * table. Colours live in an atomic array that starts as the classic scheme, with a parallel array
 * of brushes built on first use. SetSysColors writes both arrays, so a colour and its brush stay
 * in step, and then tells the windows to repaint.
 */
#include "platform/user/metrics.h"

#include <atomic>
#include <mutex>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// The classic scheme: grey faces, navy captions and highlights, a teal desktop.
constexpr COLORREF CLASSIC[USER_COLOR_COUNT] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};

struct Metric {
  int index;
  int value;
};

// An index that the switch in GetSystemMetrics returns for must not be added here, since the
// search of this table would never be reached for it.
constexpr Metric FIXED[] = {
    {SM_CXVSCROLL, 16},   {SM_CYHSCROLL, 16},   {SM_CYCAPTION, 19},  {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},     {SM_CXDLGFRAME, 3},   {SM_CYDLGFRAME, 3},  {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},    {SM_CXICON, 32},      {SM_CYICON, 32},     {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},    {SM_CYMENU, 19},      {SM_MOUSEPRESENT, 1}, {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},   {SM_SWAPBUTTON, 0},   {SM_CXMIN, 112},     {SM_CYMIN, 27},
    {SM_CXSIZE, 18},      {SM_CYSIZE, 18},      {SM_CXFRAME, 4},     {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 112}, {SM_CYMINTRACK, 27},  {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4},
    {SM_DBCSENABLED, 0},  {SM_CMOUSEBUTTONS, 3}, {SM_CXEDGE, 2},     {SM_CYEDGE, 2},
    {SM_CXSMICON, 16},    {SM_CYSMICON, 16},    {SM_CYSMCAPTION, 15}, {SM_CXSMSIZE, 12},
    {SM_CYSMSIZE, 14},    {SM_CXDRAG, 4},       {SM_CYDRAG, 4},      {SM_CXMENUCHECK, 13},
    {SM_CYMENUCHECK, 13}, {SM_CXMINIMIZED, 160}, {SM_CYMINIMIZED, 24},
};

// The scheme in effect: the classic one until SetSysColors changes it.
std::atomic<COLORREF> g_colors[USER_COLOR_COUNT] = {
    CLASSIC[0],  CLASSIC[1],  CLASSIC[2],  CLASSIC[3],  CLASSIC[4],  CLASSIC[5],  CLASSIC[6],
    CLASSIC[7],  CLASSIC[8],  CLASSIC[9],  CLASSIC[10], CLASSIC[11], CLASSIC[12], CLASSIC[13],
    CLASSIC[14], CLASSIC[15], CLASSIC[16], CLASSIC[17], CLASSIC[18], CLASSIC[19], CLASSIC[20],
    CLASSIC[21], CLASSIC[22], CLASSIC[23], CLASSIC[24]};

// Guards the one-time creation of all the brushes together. The handles then stay the same for
// good: a scheme change recolours the objects behind them, so a caller may keep a handle across
// it.
std::once_flag g_brushesMade;
HBRUSH g_brushes[USER_COLOR_COUNT];

// Returning TRUE keeps the enumeration going to the next window.
BOOL SendColorChange(HWND window, LPARAM) {
  SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

}  // namespace

int GetSystemMetrics(int index) {
  Backend* const backend = BackendGet();
  switch (index) {
    case SM_CXSCREEN: return backend->ScreenSize().cx;
    case SM_CYSCREEN: return backend->ScreenSize().cy;
    // A maximized window's frame hangs over both edges, hence twice the frame: a screen 1024 wide
    // gives 1024 + 2 * 4 = 1032.
    case SM_CXMAXTRACK: return backend->ScreenSize().cx + 2 * GetSystemMetrics(SM_CXFRAME);
    case SM_CYMAXTRACK: return backend->ScreenSize().cy + 2 * GetSystemMetrics(SM_CYFRAME);
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CXMAXIMIZED:
    case SM_CYMAXIMIZED: {
      // Only these ask the display server for its work area.
      const RECT work = backend->WorkArea();
      const int cx = work.right - work.left, cy = work.bottom - work.top;
      if (index == SM_CXFULLSCREEN) return cx;
      // With a work area 740 high, this gives 740 - 19 = 721 below the caption, while
      // SM_CYMAXIMIZED gives 740 + 2 * 4 = 748.
      if (index == SM_CYFULLSCREEN) return cy - GetSystemMetrics(SM_CYCAPTION);
      if (index == SM_CXMAXIMIZED) return cx + 2 * GetSystemMetrics(SM_CXFRAME);
      return cy + 2 * GetSystemMetrics(SM_CYFRAME);
    }
    default: break;
  }
  for (const Metric& m : FIXED)
    if (m.index == index) return m.value;
  // An unknown index yields 0, which a caller can't tell from a real zero such as SM_SWAPBUTTON.
  return 0;
}

COLORREF GetSysColor(int index) {
  // An index out of range gives 0, the same value as black.
  return index >= 0 && index < USER_COLOR_COUNT ? g_colors[index].load() : 0;
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= USER_COLOR_COUNT) return 0;
  std::call_once(g_brushesMade, [] {
    for (int i = 0; i < USER_COLOR_COUNT; ++i) {
      g_brushes[i] = CreateSolidBrush(g_colors[i]);
      // Brushes of the scheme belong to the layer, as stock objects do.
      if (GdiObject* o = GdiObjectOf(g_brushes[i])) o->stock = true;
    }
  });
  return g_brushes[index];
}

BOOL SetSysColors(int count, const INT* elements, const COLORREF* colors) {
  // Null arrays are accepted with a count of 0; the windows are still notified and repainted then.
  if (count < 0 || (count > 0 && (elements == nullptr || colors == nullptr))) return FALSE;
  GetSysColorBrush(0);  // the brushes exist, so that they take the new colours
  for (int i = 0; i < count; ++i) {
    const int index = elements[i];
    // A bad index is skipped without failing the call, so the other pairs still take effect.
    if (index < 0 || index >= USER_COLOR_COUNT) continue;
    // Only the three colour bytes are kept: 0x02FF8040 is stored as 0x00FF8040.
    g_colors[index] = colors[i] & 0x00FFFFFF;
    if (auto* brush = static_cast<BrushObject*>(GdiObjectOf(g_brushes[index])))
      brush->color = g_colors[index];
  }
  // This follows the loop so that a window reading colours while it handles the message finds
  // every change in place.
  EnumWindows(SendColorChange, 0);
  InvalidateRect(0, nullptr, TRUE);
  return TRUE;
}

// The type behind data depends on the action: a RECT for the work area, a BOOL for the other
// queries. A query with null data fails.
BOOL SystemParametersInfoA(UINT action, UINT, LPVOID data, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (data == nullptr) return FALSE;
      *static_cast<RECT*>(data) = BackendGet()->WorkArea();
      return TRUE;
    case SPI_GETBEEP:
      if (data) *static_cast<BOOL*>(data) = TRUE;
      return data != nullptr;
    case SPI_GETSCREENSAVEACTIVE:
    case SPI_GETDRAGFULLWINDOWS:
      if (data) *static_cast<BOOL*>(data) = FALSE;
      return data != nullptr;
    // Succeeds without storing anything; the matching query answers FALSE regardless.
    case SPI_SETSCREENSAVEACTIVE: return TRUE;
    default: return FALSE;
  }
}
