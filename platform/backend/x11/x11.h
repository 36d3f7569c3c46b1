// The display backend over an X server: Xlib initialised for threads, one display thread that
// reads the connection and hands every event to the window layer's sink, top-level surfaces
// as X windows (managed windows that ask for no decorations, since the window layer draws
// their frames, override-redirect pop-ups and a shaped overlay), presenting through MIT-SHM
// or XPutImage, keyboard input through the input method, cursors, pointer grabs and
// confinement, the CLIPBOARD and PRIMARY selections towards other programs, and drops from
// them (XDND).
#pragma once
#include "platform/backend/backend.h"

struct X11Options {
  const char* display = nullptr;  // null: $DISPLAY
  bool sharedMemory = true;       // present through MIT-SHM when the server offers it
};

// Opens the display and starts its thread; null when the display cannot be opened. The
// backend lives until the process ends. It sets the locale's character type to UTF-8 (the
// input method gives text in it).
Backend* X11BackendOpen(const X11Options& options = {});

// What tools and tests look at from outside: the X window of a surface (0 for none), whether
// presenting goes through shared memory, and how many selection transfers went in pieces
// (INCR) each way.
unsigned long X11SurfaceWindow(Backend* backend, BackendSurface surface);
bool X11PresentsThroughSharedMemory(Backend* backend);
struct X11TransferCounts {
  int incrSent = 0;
  int incrReceived = 0;
};
X11TransferCounts X11Transfers(Backend* backend);

// Sets X11_PAINTED_PROPERTY (CARDINAL 1) on the surface's window; nothing on another backend.
// The program marks its main frame so once everything after start-up is painted: what tests
// on an X server wait for before they look or type.
inline constexpr const char* X11_PAINTED_PROPERTY = "_LIMNER_PAINTED";
void X11MarkPainted(Backend* backend, BackendSurface surface);
