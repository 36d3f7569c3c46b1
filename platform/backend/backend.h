// The display backend: what the window layer needs of a display, and nothing more. Only
// top-level windows reach it, as surfaces; child windows live in the window layer and draw
// into their top-level's pixels, which the layer presents here. Input arrives as a stream of
// events in screen coordinates, handed to the sink the window layer installs; a backend may
// call the sink from any thread.
#pragma once
#include "platform/base/types.h"
#include "platform/gdi/surface.h"

typedef uint32_t BackendSurface;  // 0: none

// The largest pixels a top-level surface holds: a window beyond them shows its top left part.
inline constexpr int BACKEND_MAX_SURFACE_SIDE = 8192;
inline constexpr int64_t BACKEND_MAX_SURFACE_PIXELS = int64_t{1} << 25;

// The size of the pixels kept for a window rectangle, held to the limits above.
SIZE BackendSurfaceSize(const RECT& rect);
// Brings 32-bit `pixels` to that size for `rect` in place: what they held stays where it fits,
// the rest is 0. False (and the pixels as they were) when memory runs out.
bool BackendFitPixels(Surface* pixels, const RECT& rect);
// Copies the 32-bit pixels of `src`, laid with its top left at `at` of `dst`, that fall in
// `area` of `dst`; what lies outside either surface is left out.
void BackendCopyPixels(const Surface& src, POINT at, Surface* dst, const RECT& area);

// How a top-level surface is framed on the display.
enum BackendFrame {
  BF_DECORATED,    // a window with a caption or a sizing frame
  BF_POPUP,        // a pop-up without a caption: menus, drop-downs, the splash
  BF_SELF_FRAMED,  // a window that draws and hit-tests its own frame
};

struct BackendSurfaceDesc {
  RECT rect = {0, 0, 0, 0};  // screen coordinates
  BackendFrame frame = BF_DECORATED;
  BackendSurface owner = 0;  // kept above its owner
  bool topmost = false;
};

// A cursor: one of the layer's system shapes (IDC_ARROW, ...) or an image with a mask.
struct BackendCursor {
  UINT systemId = 0;  // 0 for an image cursor
  const Surface* image = nullptr;  // 0x00RRGGBB pixels
  const Surface* mask = nullptr;   // 1-bit AND mask: 1 leaves the screen (transparent)
  POINT hotSpot = {0, 0};
};

enum BackendEventKind {
  BE_KEY_DOWN,       // key: a virtual key; text: the character it types (UTF-8), may be empty
  BE_KEY_UP,
  BE_POINTER_MOVE,   // point
  BE_BUTTON_DOWN,    // button, point
  BE_BUTTON_UP,
  BE_WHEEL,          // wheel (120 a notch, positive away from the user), point
  BE_FOCUS_IN,       // surface: the display gave the program's surface the keyboard
  BE_FOCUS_OUT,      // surface: the program lost the keyboard
  BE_CLOSE,          // surface: the user asked to close it
  BE_MOVED,          // surface, rect: the user moved or sized it
  BE_EXPOSED,        // surface, rect: pixels to present again
  BE_CLOCK,          // the clock moved on: timers may be due
};

enum BackendButton { BB_LEFT = 1, BB_RIGHT = 2, BB_MIDDLE = 3 };

struct BackendEvent {
  BackendEventKind kind = BE_POINTER_MOVE;
  BackendSurface surface = 0;
  UINT key = 0;
  UINT scanCode = 0;
  bool extended = false;
  char text[8] = {};
  int button = 0;
  int wheel = 0;
  POINT point = {0, 0};
  RECT rect = {0, 0, 0, 0};
};

typedef void (*BackendEventSink)(const BackendEvent& event);

// The selections a backend may exchange with other programs.
enum BackendSelection { BSEL_CLIPBOARD, BSEL_PRIMARY };

class Backend {
 public:
  virtual ~Backend() = default;

  // The screen: its size and the part that windows may cover.
  virtual SIZE ScreenSize() = 0;
  virtual RECT WorkArea() = 0;

  // Top-level surfaces. A new surface is hidden.
  virtual BackendSurface CreateSurface(const BackendSurfaceDesc& desc) = 0;
  virtual void DestroySurface(BackendSurface surface) = 0;
  virtual void ShowSurface(BackendSurface surface, bool show, bool activate) = 0;
  virtual void MoveSurface(BackendSurface surface, const RECT& rect) = 0;
  // Puts `surface` directly below `above`, or on top of its kind when `above` is 0.
  virtual void StackSurface(BackendSurface surface, BackendSurface above) = 0;
  // Shows the rectangles of `pixels` (the surface's own coordinates) on the display.
  virtual void Present(BackendSurface surface, const Surface& pixels, const RECT* rects,
                       int count) = 0;

  // The pointer: its shape (null hides it), a grab by one surface (0 releases it), a
  // rectangle it may not leave (null frees it) and a move to a point.
  virtual void SetCursor(const BackendCursor* cursor) = 0;
  virtual void GrabPointer(BackendSurface surface) = 0;
  virtual void ConfinePointer(const RECT* rect) = 0;
  virtual void WarpPointer(POINT point) = 0;

  virtual void SetEventSink(BackendEventSink sink) = 0;

  // Hooks of the clipboard and of drag and drop towards other programs: owning a selection
  // and asking for its data in a type, whose answer comes back as an event. A backend with no
  // other programs to talk to answers false.
  virtual bool OwnSelection(BackendSelection selection, bool own) {
    (void)selection, (void)own;
    return false;
  }
  virtual bool RequestSelection(BackendSelection selection, LPCSTR mimeType) {
    (void)selection, (void)mimeType;
    return false;
  }
  virtual bool StartDrag(BackendSurface source, const char* const* mimeTypes, int count) {
    (void)source, (void)mimeTypes, (void)count;
    return false;
  }
};

// The backend in use: the one installed, else the headless backend, made on first use.
Backend* BackendGet();
// Installs a backend before the first window exists; the caller keeps it alive.
void BackendInstall(Backend* backend);
