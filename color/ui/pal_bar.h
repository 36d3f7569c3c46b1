// The palette bar: one row of colour swatches between two buttons at each end (the outer ones
// scroll, the inner left one reports a choice of its own, the inner right one drops a larger
// palette open above the bar), and the drop-down palette window that shows the swatches, a
// colour picker in palette mode living as the bar's child or as a pop-up. A click on a swatch
// tells the bar's parent which colour was chosen with which mouse button. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct ColorContext;
struct MemBlock;
struct PickerSetup;

// Notifications of the bar to its parent: WM_COMMAND with the bar's id, lParam the bar.
enum : UINT {
  PAL_BAR_CHOSEN = 100,     // a colour was chosen: read the bar's state
  PAL_BAR_HOVER = 101,      // the pointer is over one of its palettes
  PAL_BAR_MOVED = 20625,    // message: the pointer moved over the bar, wParam the bar
  PAL_BAR_GET_ID = 20482,   // message: the bar's control id
  PAL_POPUP_LAYOUT = 2047,  // wParam a mode, lParam a PickerSetup*
  PAL_POPUP_BUTTON = 2048,  // the mouse button that chose: 1 left, 2 right
};

inline constexpr UINT_PTR PAL_BAR_TIMER = 5000;
inline constexpr UINT PAL_BAR_BITMAP = 14404;
inline constexpr int PAL_POPUP_MAX_ROWS = 5;

// The bar's buttons.
enum : int { PAL_BAR_INNER_LEFT = 0, PAL_BAR_OUTER_LEFT, PAL_BAR_OUTER_RIGHT, PAL_BAR_INNER_RIGHT };

struct PalBarState {
  HWND hovered;   // the palette that reported the last hover
  HWND embedded;  // the strip, a child drop-down palette window
  HWND dropped;   // the dropped palette, or 0
  int32_t button;  // of the current press: 1 left, 0 right
  bool pressed[4];
  bool inside;  // the pointer is in the pressed button
  bool droppedByPress;
  int32_t interval;  // of the auto-repeat: 0, 250 or 100 ms
  int32_t columns;   // swatches the strip shows
  ColorContext* context;
  int32_t innerButton;  // the last choice came from the inner left button
  int32_t colorSide;    // the last choice was made with the left button
  MemBlock* kit;  // the interface drawing kit of the button glyphs
};

// The bar's state; null for another window.
PalBarState* PalBarFromWindow(HWND bar);
// The context's current palette kind in the strip; 1, or 0 without a state.
int PalBarSetContext(HWND bar, ColorContext* context);
// Drops the palette open above the bar; 0 when the window cannot be made.
int PalBarOpenPopup(HWND bar, PalBarState* state, int buttonWidth);
void PalBarClosePopup(PalBarState* state);
// The modal loop while the palette is dropped; it waits for messages while there are none.
void PalBarPopupLoop(HWND bar, PalBarState* state);
// The layout of the client rectangle: the four buttons and the swatch strip.
void PalBarLayout(const RECT& client, RECT buttons[4], RECT* strip);

// Times the pop-up loop looked for a message (what an idle loop must not run up).
extern int g_palBarLoopPeeks;

LRESULT CALLBACK PalBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PalPopupWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The drop-down palette window set up in `mode` for the record in its layout rectangle.
void PalPopupLayout(HWND window, int mode, const PickerSetup* setup);
// A release of `button` (1 left, 2 right) after a press of the window's own.
void PalPopupOnButtonUp(HWND window, int x, int y, int button);
