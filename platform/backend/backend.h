// The display backend: what the window layer needs of a display, and nothing more. Only
// top-level windows reach it, as surfaces; child windows live in the window layer and draw
// into their top-level's pixels, which the layer presents here. Input arrives as a stream of
// events in screen coordinates, handed to the sink the window layer installs; a backend may
// call the sink from any thread.
#pragma once
#include <memory>
#include <string>
#include <vector>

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

// How a top-level surface is framed on the display. The window layer draws and hit-tests the
// frames and captions of all of them: the display adds none of its own.
enum BackendFrame {
  BF_DECORATED,    // a window with a caption or a sizing frame
  BF_POPUP,        // a pop-up without a caption: menus, drop-downs, the splash
  BF_SELF_FRAMED,  // a tool window's frame: a roll-up, a floating bar
  // What is drawn on the screen outside the program's windows: shown only where its pixels
  // are not 0, above every other surface, and never taking input.
  BF_OVERLAY,
};

struct BackendSurfaceDesc {
  RECT rect = {0, 0, 0, 0};  // screen coordinates
  BackendFrame frame = BF_DECORATED;
  BackendSurface owner = 0;  // kept above its owner
  bool topmost = false;
  std::string title;  // UTF-8; the name the display gives the window (task bars, pagers)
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
  BE_HWHEEL,         // wheel tilted (120 a notch, positive to the right), point
  BE_FOCUS_IN,       // surface: the display gave the program's surface the keyboard
  BE_FOCUS_OUT,      // surface: the program lost the keyboard
  BE_CLOSE,          // surface: the user asked to close it
  BE_MOVED,          // surface, rect: the user moved or sized it
  BE_RESTORED,       // surface: the user brought back the surface the display kept as an icon
  BE_CLOCK,          // the clock moved on: timers may be due
};

// The lock keys a backend tells and turns.
enum BackendLockKey : UINT { LOCK_CAPS = 1, LOCK_NUM = 2, LOCK_SCROLL = 4 };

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
  DWORD time = 0;  // of keys, buttons and moves: the display's time of the input (ms), 0 if none
};

typedef void (*BackendEventSink)(const BackendEvent& event);

// The selections a backend may exchange with other programs; the program only reads the one a
// drag from another program offers its data on (BSEL_DROP) while that drag drops.
enum BackendSelection { BSEL_CLIPBOARD, BSEL_PRIMARY, BSEL_DROP };

// How long a reader waits for another program that owns a selection to make progress.
inline constexpr DWORD BACKEND_SELECTION_TIMEOUT_MS = 5000;

// What the program offers on a selection, in MIME types. The backend calls it from a thread
// of its own, at any time until it is replaced or told it lost the selection.
class BackendSelectionSource {
 public:
  virtual ~BackendSelectionSource() = default;
  virtual std::vector<std::string> Types() = 0;
  // The bytes of one of the types; false when they cannot be made.
  virtual bool Render(const std::string& type, std::vector<uint8_t>* out) = 0;
  // Another program took the selection; the source is not called again.
  virtual void Lost() = 0;
};

// A drag from another program over a surface that takes drops: it came in with the MIME types
// it offers, moved to a screen point with keys and buttons held, left, or was dropped. Each enter and move wants an answer (AnswerDrop), a drop its end
// (FinishDrop), given from any thread.
enum BackendDropKind { BD_ENTER, BD_OVER, BD_LEAVE, BD_DROP };
struct BackendDropEvent {
  BackendDropKind kind = BD_ENTER;
  BackendSurface surface = 0;
  std::vector<std::string> types;  // BD_ENTER
  POINT point = {0, 0};
  UINT keys = 0;
};
// The keys and buttons of a drop event, with the values of the window layer's MK_* bits.
inline constexpr UINT BDK_LBUTTON = 0x01, BDK_RBUTTON = 0x02, BDK_SHIFT = 0x04,
                      BDK_CONTROL = 0x08, BDK_MBUTTON = 0x10, BDK_ALT = 0x20;
typedef void (*BackendDropSink)(const BackendDropEvent& event);

// What a drop would do or did: nothing, a copy, a move or a link (as the window layer's drop
// effects have them).
enum BackendDropEffect : UINT { BDE_NONE = 0, BDE_COPY = 1, BDE_MOVE = 2, BDE_LINK = 4 };

// A pen tablet as a display reports it: the range of the pen's normal pressure (maximum 0:
// the pen tells none) and how many ends of the pen it tells apart (2: the tip and the eraser).
struct BackendTabletInfo {
  int minPressure = 0;
  int maxPressure = 0;
  int cursorTypes = 0;
};
inline constexpr UINT BACKEND_PEN_TIP = 1, BACKEND_PEN_ERASER = 2;
// One report of the pen: the end it came from (BACKEND_PEN_TIP or BACKEND_PEN_ERASER), the
// pen's buttons (bit 0: the end touches the tablet) and its pressure in the tablet's range.
struct BackendPenPacket {
  UINT cursor = 0;
  UINT buttons = 0;
  int pressure = 0;
};
// The reports a backend keeps between two reads; older ones make way for newer.
inline constexpr int BACKEND_PEN_QUEUE = 64;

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
  // Hands a shown surface to the display to keep as an icon where the display has a place for
  // icons (a window manager's task bar); showing it again takes it back.
  virtual void IconifySurface(BackendSurface surface) { (void)surface; }
  virtual void MoveSurface(BackendSurface surface, const RECT& rect) = 0;
  virtual void SetSurfaceTitle(BackendSurface surface, const std::string& title) = 0;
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
  // Whether the left button is down now as the display itself has it (its events may still
  // be on their way); a backend that cannot tell answers true.
  virtual bool LeftButtonHeld() { return true; }

  virtual void SetEventSink(BackendEventSink sink) = 0;

  // The lock keys that are on now as the display has them (LOCK_CAPS, LOCK_NUM, LOCK_SCROLL),
  // and the lock keys turned to `locks` without a keystroke.
  virtual UINT LockKeys() { return 0; }
  virtual void SetLockKeys(UINT locks) { (void)locks; }
  // A key pressed or released as if on the keyboard: the display sends it where keys go.
  virtual void SynthesizeKey(UINT vk, bool down) { (void)vk, (void)down; }

  // The clipboard towards other programs. Owning a selection offers `source` (null gives the
  // selection up); the readers wait, at most BACKEND_SELECTION_TIMEOUT_MS for each step of
  // the owner, for the types another program offers or its bytes in one type. All answer
  // false when there is no other program to talk to, nobody else owns the selection, or the
  // owner refuses or stops answering.
  virtual bool OwnSelection(BackendSelection selection,
                            std::shared_ptr<BackendSelectionSource> source) {
    (void)selection, (void)source;
    return false;
  }
  virtual bool SelectionTypes(BackendSelection selection, std::vector<std::string>* types) {
    (void)selection, (void)types;
    return false;
  }
  virtual bool ReadSelection(BackendSelection selection, const std::string& type,
                             std::vector<uint8_t>* out) {
    (void)selection, (void)type, (void)out;
    return false;
  }
  // Drops from other programs: the sink hears of drags over surfaces that take drops. The
  // answer to an enter or move says what a drop there would do; the end of a drop what it did.
  // Both are passed over once the drag left or ended.
  virtual void SetDropSink(BackendDropSink sink) { (void)sink; }
  virtual void AcceptDrops(BackendSurface surface) { (void)surface; }
  virtual void AnswerDrop(BackendSurface surface, UINT effect) { (void)surface, (void)effect; }
  virtual void FinishDrop(BackendSurface surface, UINT effect) { (void)surface, (void)effect; }
  // The pen tablet: from an open until the close, the reports of the pen over `surface` are
  // queued. False when the display has no tablet.
  virtual bool OpenTablet(BackendSurface surface, BackendTabletInfo* info) {
    (void)surface, (void)info;
    return false;
  }
  virtual void CloseTablet() {}
  // Moves the reports queued since the last call, oldest first, into `out` (room for
  // BACKEND_PEN_QUEUE) and empties the queue; the number moved.
  virtual int TakePenPackets(BackendPenPacket* out) {
    (void)out;
    return 0;
  }
  // Drag and drop towards other programs.
  virtual bool StartDrag(BackendSurface source, const char* const* mimeTypes, int count) {
    (void)source, (void)mimeTypes, (void)count;
    return false;
  }
};

// The backend in use: the one installed, else the headless backend, made on first use.
Backend* BackendGet();
// Installs a backend before the first window exists; the caller keeps it alive.
void BackendInstall(Backend* backend);
