// The window layer's own records: classes, windows, thread queues, timers and the state they
// share, behind one lock. Not for callers outside platform/user.
//
// Locking: every record here is guarded by the layer's lock. It is never held while a window
// procedure, dialog procedure or timer procedure runs: code that sends a message unlocks
// around the call (SendLocked) and looks windows up again by handle afterwards, since the
// window may be gone. Window pointers are only used while the lock is held.
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/base/handles.h"
#include "platform/gdi/pixel_region.h"
#include "platform/gdi/surface.h"
#include "platform/user/caret.h"
#include "platform/user/queue.h"
#include "platform/user/scroll.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

// The layer's lock while a caller holds it (from UserLock).
typedef std::unique_lock<std::mutex> UserGuard;

struct ThreadQueue;
struct HookRec;
class IDropTarget;

// The hook chains of a thread (hooks.cpp).
enum { HOOK_KEYBOARD, HOOK_MOUSE, HOOK_CHAINS };

struct WndClass {
  ATOM atom = 0;
  std::string name;
  HINSTANCE module = 0;
  bool global = false;  // a system class or CS_GLOBALCLASS: found for every module
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HICON icon = 0;
  HICON iconSm = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  LPCSTR menuName = nullptr;  // an id (IS_INTRESOURCE) or `menuText`
  std::string menuText;
  std::vector<LONG_PTR> extra;
  int windows = 0;
};

// The extra bytes of a class or a window: a pointer-sized slot for every 4 bytes asked for.
inline std::vector<LONG_PTR> ExtraWords(int bytes) {
  return std::vector<LONG_PTR>((size_t)(bytes + 3) / 4, 0);
}
// The slot at `index` (0, 4, 8, ...), or null outside them.
inline LONG_PTR* ExtraWord(std::vector<LONG_PTR>& words, int index) {
  if (index < 0 || index % 4 != 0 || (size_t)(index / 4) >= words.size()) return nullptr;
  return &words[(size_t)index / 4];
}

struct WindowProp {
  std::string name;  // empty for an atom
  ATOM atom = 0;
  HANDLE data = 0;
};

// The pixels of a top-level window (its whole window rectangle) and its display surface.
struct TopLevelSurface {
  Surface pixels;
  BackendSurface surface = 0;
};

struct ScrollState {
  SCROLLINFO info = {sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};  // nTrackPos while tracking
  bool tracking = false;
  UINT disabled = 0;  // ESB_DISABLE_* bits
  ScrollPart pressed = SBP_NONE;
};

struct Window {
  HWND handle = 0;
  WndClass* cls = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = 0;
  UINT_PTR id = 0;  // a child's control id; a top-level window's menu
  LONG_PTR userData = 0;
  std::string text;
  Window* parent = nullptr;  // the desktop for top-level windows; null for the desktop
  Window* owner = nullptr;   // top-level windows only
  std::vector<Window*> children;  // Z order, topmost first
  RECT rect = {0, 0, 0, 0};    // the window rectangle in the parent's client coordinates
  RECT client = {0, 0, 0, 0};  // the client rectangle, the same coordinates
  std::vector<LONG_PTR> words;
  std::vector<WindowProp> props;
  ThreadQueue* queue = nullptr;
  // Painting: the update region in client coordinates, whether it asks for erasing, whether
  // the frame needs drawing, and an empty WM_PAINT asked for (RDW_INTERNALPAINT).
  PixelRegion update;
  bool erase = false;
  bool frameDirty = false;
  bool internalPaint = false;
  std::unique_ptr<TopLevelSurface> top;
  bool creating = true;     // until WM_NCCREATE succeeded
  bool destroying = false;  // DestroyWindow has begun
  bool dialog = false;      // made by the dialog manager
  RECT normal = {0, 0, 0, 0};  // the restored rectangle of a minimised or maximised window
  POINT minPosition = {-1, -1};
  POINT maxPosition = {-1, -1};
  ScrollState scroll[2];  // SB_HORZ, SB_VERT of WS_HSCROLL and WS_VSCROLL
  HICON icons[2] = {0, 0};  // WM_SETICON small, big
  bool ncActive = false;    // the caption shows the active colours
  HMENU systemMenu = 0;     // made by GetSystemMenu
  IDropTarget* dropTarget = nullptr;  // takes drops from other programs (RegisterDragDrop)
  bool dropAware = false;  // a top-level window: it or a child takes drops from other programs
};

// A message waiting in a queue. Input keeps the screen point in msg.pt and is made into its
// final message (client or non-client, the focus window for keys) when it reaches the head.
struct QueuedMsg {
  MSG msg = {};
  bool input = false;
  bool cooked = false;
  bool captured = false;  // mouse input routed to the capture window
  char text[8] = {};      // keys: the character the display gave
  uint64_t arrival = 0;   // input: its place among the queue's input, from 1
  bool returned = false;  // taken once and put back: its taking is not done again
};

// Where the message a thread last took came from, for putting it back.
enum TakenFrom { TAKEN_NONE, TAKEN_POSTED, TAKEN_INPUT, TAKEN_QUIT };

// A message sent from another thread; the sender waits until `done`.
struct SentMsg {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  ThreadQueue* sender = nullptr;
};

struct ThreadCaret {
  HWND window = 0;
  int width = 0, height = 0;
  bool grey = false;
  HBITMAP bitmap = 0;
  POINT pos = {0, 0};
  int hideCount = 1;  // shown while 0
  bool drawn = false;  // the inverted rectangle is on the window now
};

struct ThreadQueue {
  DWORD threadId = 0;
  bool alive = true;
  std::condition_variable wake;
  std::deque<SentMsg*> incoming;
  std::deque<QueuedMsg> layer;  // the layer's own work (activation from other threads)
  std::deque<QueuedMsg> posted;
  std::deque<QueuedMsg> input;
  uint64_t arrivals = 0;       // input queued so far
  uint64_t arrivalsAtGet = 0;  // of them, those queued when GetMessage last returned
  bool quit = false;
  int quitCode = 0;
  Window* active = nullptr;
  Window* focus = nullptr;
  BYTE keys[256] = {};
  DWORD lastPos = 0;
  DWORD lastTime = 0;
  int serving = 0;  // depth of messages from other threads being handled
  // The message last taken, its queue and its place there; TAKEN_NONE after a paint or timer
  // message.
  QueuedMsg lastTaken;
  TakenFrom lastTakenFrom = TAKEN_NONE;
  size_t lastTakenAt = 0;
  // The last press, for double clicks.
  HWND clickWindow = 0;
  UINT clickMessage = 0;
  DWORD clickTime = 0;
  POINT clickPoint = {0, 0};
  bool clickNonClient = false;
  // The character the display gave with the last key message taken.
  UINT lastKeyVk = 0;
  DWORD lastKeyTime = 0;
  char lastKeyText[8] = {};
  // Alt or F10 went down and no other key since: its release opens the menu.
  bool menuKeyAlone = false;
  ThreadCaret caret;
  int windows = 0;
  std::vector<HookRec*> hooks[HOOK_CHAINS];  // the newest first
};

struct Timer {
  HWND hwnd = 0;
  UINT_PTR id = 0;
  UINT interval = 0;
  ULONGLONG due = 0;
  TIMERPROC proc = nullptr;
  ThreadQueue* queue = nullptr;
  bool layer = false;  // the layer's own (the caret's blink): handled, never returned
};

struct DcRecord {
  HDC dc = 0;
  HWND window = 0;
  HWND root = 0;  // the window whose pixels it draws on
  RECT box = {0, 0, 0, 0};  // surface coordinates: what to present on release
  bool overlay = false;     // it draws on the desktop's overlay
  std::thread::id thread = std::this_thread::get_id();  // the thread that took it
};

struct UserState {
  std::mutex lock;
  bool started = false;
  std::vector<std::unique_ptr<WndClass>> classes;
  Window* desktop = nullptr;
  std::vector<ThreadQueue*> queues;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimer = 1;
  Window* foreground = nullptr;
  ThreadQueue* keysTo = nullptr;  // the thread the keys went to last
  unsigned displayFocusChanges = 0;  // how often the display has moved the keyboard
  Window* capture = nullptr;
  Window* pressed = nullptr;  // got the press that started the buttons now held down
  POINT pointer = {0, 0};
  bool clipped = false;
  RECT clip = {0, 0, 0, 0};
  BYTE asyncKeys[256] = {};
  HCURSOR cursor = 0;
  int cursorCount = 0;
  std::vector<std::string> registeredMessages;
  std::vector<DcRecord> dcs;
  Window* locked = nullptr;  // LockWindowUpdate
  int defaultPlacement = 0;  // cascade step of CW_USEDEFAULT windows
  UINT caretBlink = 500;
};

// The layer's one shared state; use it only with the lock held.
UserState& UserStateGet();

// A class for a module: the module's own, else a global one (classes.cpp).
WndClass* FindClassLocked(HINSTANCE module, LPCSTR name);

// Takes the lock, starting the layer on first use (the desktop window, the dialog class,
// the backend's event sink).
UserGuard UserLock();

// The queue of the calling thread, made on first use; it dies with the thread, which
// destroys the thread's windows.
ThreadQueue* CurrentQueue(UserGuard& lk);

// A live window by handle (destroyed windows are gone), or null with ERROR_INVALID_WINDOW_HANDLE.
Window* WindowGet(HWND hwnd);
inline bool IsTopLevel(const Window* w) { return w->parent != nullptr && w->parent->parent == nullptr; }
Window* RootOf(Window* w);  // the top-level window it lies in
// A window as the input trace names it: its handle, class and text ("none" for null).
std::string TraceName(const Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);
// `w` is `root` itself or lies in it (false for a null `w`).
inline bool InTree(const Window* root, const Window* w) {
  return w && (w == root || IsDescendant(root, w));
}
// `w` lies in `parent` through a chain of WS_CHILD windows (IsChild).
bool IsChildLocked(const Window* parent, const Window* w);
// Whether the window filter of GetMessage and PeekMessage (0: everything, HWND_THREAD_ONLY:
// what was posted to the thread, else a window with its children) takes what is for `hwnd`
// (0: the thread).
bool FilterCovers(HWND filter, HWND hwnd);
bool VisibleLocked(const Window* w);  // it and its ancestors have WS_VISIBLE

// The final release of a window, after WM_NCDESTROY or when its thread ended: what names it
// forgets it, and its timers, contexts, pixels and property atoms go with it.
void FreeWindowLocked(UserGuard& lk, Window* w);

// Sends with the lock released; the lock is held again on return.
LRESULT SendLocked(UserGuard& lk, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls a window procedure with the lock released.
LRESULT CallProcLocked(UserGuard& lk, WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam,
                       LPARAM lParam);

// GetMessage for the layer's modal loops (tracking, moving, sizing, modal dialogs): false at
// WM_QUIT, which is posted again so that the loop outside ends as well.
bool ModalGetMessage(MSG* msg);
// Puts a mouse press a modal loop took back at the head of the thread's input, to be routed
// afresh to the window under its point once the loop has let the capture go.
void RequeuePress(const MSG& press);

// Wakes a queue's thread; every queue for a clock change.
void WakeQueue(ThreadQueue* q);
void WakeAllQueues();
// Posts a message to a queue, with the time and the pointer of now; false for a queue whose
// thread ended.
bool PostLocked(ThreadQueue* q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the layer's own work for another thread (a WM_LAYER_* message).
void PostLayer(ThreadQueue* q, UINT message, WPARAM wParam, LPARAM lParam);

// Coordinates: of a window's client and window rectangles on the screen, and on its top-level
// window's pixels.
POINT ClientOrigin(const Window* w);  // screen
POINT WindowOrigin(const Window* w);  // screen
RECT ScreenWindowRect(const Window* w);
RECT ScreenClientRect(const Window* w);
POINT SurfaceOffset(const Window* w, bool client);  // on the root's pixels

// The visible part of a window (client area or whole window) in its root's pixel coordinates:
// clipped by its ancestors' client areas, by siblings above it where WS_CLIPSIBLINGS asks, and
// by its own children with `clipChildren`.
void VisibleRegion(const Window* w, bool client, bool clipChildren, PixelRegion* out);

// Painting state changes (paint.cpp).
void InvalidateLocked(Window* w, const RECT* rect, bool erase, bool children);
// Adds `area` (client coordinates) to the update region, and passes it on to the children
// under it: always with `allChildren`, else when the window does not clip its children.
void InvalidateRegionLocked(Window* w, const PixelRegion& area, bool erase, bool allChildren);
void InvalidateFrameLocked(Window* w);
void ValidateLocked(Window* w, const RECT* rect);
// A context over a window's client area or whole window; over the desktop's overlay for the
// desktop (0 or its handle). While the window (or the desktop) is locked it draws nothing,
// unless it draws `throughLock`.
HDC WindowContextLocked(HWND window, bool client, bool throughLock);
void PresentLocked(Window* root, const RECT& surfaceRect);
// Shows what the calling thread's open contexts have drawn since it last looked for a message,
// as drawing on the screen shows at once: a tracking loop's feedback appears while it tracks.
void PresentDrawnContextsLocked();
// Makes, resizes or drops a top-level window's pixels after its rectangle changed.
bool EnsureSurfaceLocked(Window* w);
// The window under a screen point: a top-level window (possibly disabled) or the deepest
// enabled child in it; the top-level window of a display surface. Null for none.
Window* WindowAtPoint(POINT pt);
Window* WindowOfSurface(BackendSurface surface);
void DropSurfaceLocked(Window* w);
// The window with something to paint among the queue's windows that `filter` covers, parents
// before children and lower siblings before upper ones.
Window* FindPaintWindow(ThreadQueue* q, HWND filter);

// The desktop's overlay (overlay.cpp): a context over its pixels, 0 on a palette screen; and
// the presentation of a rectangle of it (screen coordinates).
HDC OverlayContextLocked(bool throughLock);
void OverlayPresentLocked(const RECT& box);

// Input (input.cpp).
void OnBackendEvent(const BackendEvent& event);
// Makes a queued input message into its final form; false when it is dropped. May release
// the lock.
bool CookInput(UserGuard& lk, ThreadQueue* q, QueuedMsg* m);
// Notes a key message the thread has taken (key state, the display's character).
void TookKeyMessage(ThreadQueue* q, const QueuedMsg& m);
void ActivateLocked(UserGuard& lk, ThreadQueue* q, Window* top, int how);
// Makes `w` the foreground window: activated here when it is this thread's, else on its own
// thread; the thread that had the foreground is told it lost it.
void ForegroundLocked(UserGuard& lk, Window* w);
void SetFocusLocked(UserGuard& lk, ThreadQueue* q, Window* w);
void ReleaseCaptureLocked(UserGuard& lk, Window* w);
// A top-level window of the thread to activate after `leaving` goes (its owner first).
Window* NextActiveCandidate(ThreadQueue* q, Window* leaving);
// `leaving` is hidden or goes: the next candidate becomes active and takes the display's
// keyboard too (without a window manager nobody else gives it back).
void ActivateNextLocked(UserGuard& lk, ThreadQueue* q, Window* leaving);
// `leaving`, the active window, is about to be taken off the display: the next candidate takes
// the display's keyboard first. Taken off first, `leaving` would leave the keyboard to whatever
// lies under the pointer until its successor is activated, and a key let go meanwhile would
// stay down for the program.
void PassKeyboardOnLocked(ThreadQueue* q, Window* leaving);
// The display gave the keyboard to `top`: it becomes active, unless a modal dialog disabled
// it, when its enabled owned window (the dialog) stays active and takes the keyboard back.
void ActivateFromDisplayLocked(UserGuard& lk, ThreadQueue* q, Window* top);

// Hooks (hooks.cpp): calls the thread's first hook for input it takes (HC_ACTION) or looks
// at (HC_NOREMOVE), with the lock released; true when the hook drops it. The hooks of a
// thread that ended are freed.
bool CallInputHooks(UserGuard& lk, ThreadQueue* q, const MSG& msg, int code);
void FreeThreadHooksLocked(ThreadQueue* q);

// Timers (timer.cpp): the first due timer of the queue that `filter` covers, and the wait
// until the next one (INFINITE for none).
Timer* FindDueTimer(ThreadQueue* q, HWND filter, ULONGLONG now);
DWORD NextTimerWait(ThreadQueue* q, ULONGLONG now);
void KillWindowTimers(HWND hwnd);
UINT_PTR SetTimerLocked(Window* w, ThreadQueue* q, UINT_PTR id, UINT ms, TIMERPROC proc,
                        bool layer);
void KillTimerLocked(HWND hwnd, UINT_PTR id, bool layer);

// Positions (position.cpp). `fromDisplay`: the place is one the display reported for the
// window's surface, which is not told it back unless the window changes it.
BOOL SetWindowPosLocked(UserGuard& lk, Window* w, HWND insertAfter, int x, int y, int cx, int cy,
                        UINT flags, bool fromDisplay = false);
// Where the layer of top-level windows begins in the desktop's children: the topmost ones
// first, the others below them.
std::vector<Window*>::iterator LayerFront(std::vector<Window*>& list, bool topmost);
// Brings a top-level window and the windows it owns to the top of their layer.
void BringToTopLocked(Window* top);
// What WM_GETMINMAXINFO starts from: the tracking sizes of the system metrics, no maximised
// size or position.
MINMAXINFO DefaultMinMax();
// Computes the client rectangle for a window rectangle through WM_NCCALCSIZE.
RECT CalcClientLocked(UserGuard& lk, Window* w, const RECT& windowRect);

// The default non-client geometry of a window's styles: the frame and caption widths around
// the client area (nonclient.cpp).
RECT DefaultClientRect(const Window* w, const RECT& windowRect);
LRESULT DefNcHitTest(Window* w, POINT screen);
// The default handling of the non-client messages; no lock held.
void NcPaintWindow(HWND window);
void NcRedrawScrollBars(HWND window);
// The strip of a window's menu bar (window coordinates); false for a window without one.
bool NcMenuBar(HWND window, RECT* strip);
void NcRedrawMenuBar(HWND window);
void NcButtonDown(HWND window, int hit, POINT screen);
void NcMoveSize(HWND window, WPARAM command, POINT screen);
void NcContextHelp(HWND window);

// The caret (caret.cpp): hidden for the time of painting.
void CaretHideForPaint(UserGuard& lk, ThreadQueue* q, HWND hwnd);
void CaretRestoreAfterPaint(UserGuard& lk, ThreadQueue* q, HWND hwnd);
void CaretDestroyForWindow(UserGuard& lk, ThreadQueue* q, HWND hwnd);

// Resources named by a number or by a text "#number" (resource_bytes.cpp): the number, and the
// bytes of such a resource of `type`; false when the name is neither or the module lacks it.
bool ResourceNumber(LPCSTR id, UINT* out);
bool ResourceBytes(HINSTANCE module, LPCSTR id, UINT type, const void** data, DWORD* bytes);

// The layer's private messages.
#define WM_LAYER_ACTIVATE (WM_LAYER_FIRST + 0)    // wParam: the window to activate
#define WM_LAYER_DEACTIVATE (WM_LAYER_FIRST + 1)  // the thread lost the foreground
#define WM_LAYER_MOVED (WM_LAYER_FIRST + 2)       // wParam: window; the display moved it
#define WM_LAYER_CANCELMODE (WM_LAYER_FIRST + 3)  // wParam: window to send WM_CANCELMODE
#define WM_LAYER_DROP (WM_LAYER_FIRST + 4)        // a drag from another program moved on

// Drops from other programs (drop.cpp): the backend's drop events, queued for the thread of the
// surface's window, handled there one at a time.
void OnBackendDrop(const BackendDropEvent& event);
void DropHandleLocked(UserGuard& lk);
