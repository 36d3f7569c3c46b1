// The headless backend: a virtual screen of the drawing layer's screen size at 96 dots per
// inch with no display behind it. Tests inject input as backend events (handed to the window
// layer on the calling thread), run a virtual clock, and read back the pixels presented to
// each surface, the whole screen as composed in stacking order, and the pointer's state.
#pragma once
#include <string>
#include <vector>

#include "platform/backend/backend.h"

Backend* HeadlessBackend();

// Keyboard. A key carries the character a US keyboard types with the injected state of
// Shift, Ctrl and Caps Lock; a press of a lock key turns it.
void HeadlessKey(UINT vk, bool down);
void HeadlessPress(UINT vk);  // down, then up
// Types ASCII text key by key, pressing Shift around the characters that need it.
void HeadlessType(LPCSTR text);

// Pointer, in screen coordinates.
void HeadlessMouseMove(int x, int y);
void HeadlessButton(int button, bool down);  // at the pointer
void HeadlessClick(int x, int y, int button = BB_LEFT);
void HeadlessWheel(int delta, bool tilted = false);  // tilted: the wheel leaned sideways

// A pen tablet: attached with what it reports, for the tablets opened from then on (null takes
// it away); and a report of the pen, queued while a tablet is open, as the display queues one
// before the pointer event it goes with.
void HeadlessAttachTablet(const BackendTabletInfo* info);
void HeadlessPen(const BackendPenPacket& packet);

// What the display itself does to surfaces.
void HeadlessFocus(BackendSurface surface, bool in);
void HeadlessRequestClose(BackendSurface surface);
void HeadlessUserMove(BackendSurface surface, const RECT& rect);
// The display reporting a place for a surface without moving it (a report that comes late).
void HeadlessReportMoved(BackendSurface surface, const RECT& rect);

// The virtual clock: the tick count stops at `now` and moves only when advanced; every
// advance tells the window layer, so timers that became due fire.
void HeadlessClockStart(DWORD now);
void HeadlessClockAdvance(DWORD ms);
void HeadlessClockStop();

struct HeadlessSurfaceState {
  RECT rect = {0, 0, 0, 0};
  BackendFrame frame = BF_DECORATED;
  BackendSurface owner = 0;
  bool topmost = false;
  std::string title;
  bool visible = false;
  int presents = 0;  // Present calls so far
};

BOOL HeadlessGetSurface(BackendSurface surface, HeadlessSurfaceState* state);
// The surfaces from the top of the stack down.
std::vector<BackendSurface> HeadlessStack();
// The pixels last presented to a surface (its own coordinates); null for an unknown surface.
const Surface* HeadlessPixels(BackendSurface surface);
// The screen as the display shows it: visible surfaces composed in stacking order over black,
// and over them the pixels of overlays that are not 0.
BOOL HeadlessScreenshot(Surface* out);
// PNG files of what a surface shows and of the screen, for looking at what was presented.
BOOL HeadlessWritePng(BackendSurface surface, LPCSTR path);
BOOL HeadlessWriteScreenPng(LPCSTR path);

// The pointer: its position, the system id of its shape (0 for an image cursor or a hidden
// pointer), whether it is shown, the surface that grabs it and the rectangle it is held in.
POINT HeadlessPointer();
UINT HeadlessCursorId();
bool HeadlessCursorShown();
BackendSurface HeadlessGrab();
bool HeadlessConfinement(RECT* rect);
