// The X11 backend's record of a surface and the backend's class, shared by its files:
// x11_backend.cpp makes and shows the surfaces and drives the pointer, x11_events.cpp runs the
// display thread that turns the server's events into the layer's. Not for callers outside
// platform/backend/x11.
#pragma once
#include <algorithm>
#include <atomic>
#include <deque>

#include "platform/backend/x11/x11_internal.h"
#include "platform/backend/x11/x11_tablet.h"

inline constexpr long SURFACE_EVENTS = ExposureMask | KeyPressMask | KeyReleaseMask |
                                       ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                       StructureNotifyMask | FocusChangeMask;
inline constexpr long POINTER_EVENTS = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct X11Surface {
  BackendSurface id = 0;
  Window window = None;
  BackendFrame frame = BF_DECORATED;
  bool topmost = false;
  RECT rect = {0, 0, 0, 0};
  // The request that last moved or sized the window: what the server reports of the states
  // before it is stale.
  unsigned long configureSerial = 0;
  // The places asked since the server last told the latest, oldest first: a window manager
  // carries out each request it redirects later, and its report of an earlier one comes after
  // the last request's serial.
  std::deque<RECT> asked;
  bool shown = false;
  bool focusOnMap = false;  // take the keyboard once the window is mapped
  bool iconified = false;   // handed to the window manager to keep as an icon
  bool iconic = false;      // unmapped by the manager since, as its icon
  XIC ic = nullptr;
  std::unique_ptr<X11Image> image;
};

// Whether a window manager arranges the surface (it is not override-redirect).
inline bool IsManaged(const X11Surface& s) { return s.frame != BF_POPUP && s.frame != BF_OVERLAY; }

inline constexpr size_t MAX_ASKED_PLACES = 8;

// Whether the server's report `r` of the window's place is that of a request made before the
// latest one. The places asked up to the one reported are dropped; the latest one's report
// empties the list and is not stale.
inline bool ReportsEarlierRequest(X11Surface* s, const RECT& r) {
  for (size_t i = 0; i < s->asked.size(); ++i) {
    const RECT& a = s->asked[i];
    const SIZE size = BackendSurfaceSize(a);
    if (a.left != r.left || a.top != r.top || size.cx != r.right - r.left ||
        size.cy != r.bottom - r.top)
      continue;
    s->asked.erase(s->asked.begin(), s->asked.begin() + long(i) + 1);
    return !s->asked.empty();
  }
  return false;
}

// The part of a rectangle inside (0, 0, width, height).
inline RECT ClipToSize(const RECT& r, int width, int height) {
  return {std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
          std::min<LONG>(r.bottom, height)};
}

class X11Backend : public Backend {
 public:
  bool Open(const X11Options& options);

  SIZE ScreenSize() override {
    return {DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
  }
  RECT WorkArea() override;
  BackendSurface CreateSurface(const BackendSurfaceDesc& desc) override;
  void DestroySurface(BackendSurface surface) override;
  void ShowSurface(BackendSurface surface, bool show, bool activate) override;
  void IconifySurface(BackendSurface surface) override;
  void MoveSurface(BackendSurface surface, const RECT& rect) override;
  void SetSurfaceTitle(BackendSurface surface, const std::string& title) override;
  void StackSurface(BackendSurface surface, BackendSurface above) override;
  void Present(BackendSurface surface, const Surface& pixels, const RECT* rects,
               int count) override;
  void SetCursor(const BackendCursor* cursor) override;
  void GrabPointer(BackendSurface surface) override;
  void ConfinePointer(const RECT* rect) override;
  void WarpPointer(POINT point) override;
  bool LeftButtonHeld() override;
  void SetEventSink(BackendEventSink sink) override { sink_ = sink; }
  UINT LockKeys() override;
  void SetLockKeys(UINT locks) override;
  void SynthesizeKey(UINT vk, bool down) override;
  bool OwnSelection(BackendSelection selection,
                    std::shared_ptr<BackendSelectionSource> source) override {
    return selections_->Own(selection, std::move(source), lastTime_);
  }
  bool SelectionTypes(BackendSelection selection, std::vector<std::string>* types) override {
    return selections_->Types(selection, types);
  }
  bool ReadSelection(BackendSelection selection, const std::string& type,
                     std::vector<uint8_t>* out) override {
    return selections_->Read(selection, type, out);
  }

  bool OpenTablet(BackendSurface surface, BackendTabletInfo* info) override;
  void CloseTablet() override;
  int TakePenPackets(BackendPenPacket* out) override;

  void SetDropSink(BackendDropSink sink) override { dropSink_ = sink; }
  void AcceptDrops(BackendSurface surface) override;
  void AnswerDrop(BackendSurface surface, UINT effect) override;
  void FinishDrop(BackendSurface surface, UINT effect) override;

  Window WindowOf(BackendSurface surface) {
    std::lock_guard<std::mutex> guard(lock_);
    const X11Surface* s = Find(surface);
    return s ? s->window : None;
  }
  bool Shared() const { return shared_; }
  void MarkPainted(BackendSurface surface);
  X11TransferCounts Transfers() { return selections_->Counts(); }

 private:
  X11Surface* Find(BackendSurface id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : it->second.get();
  }
  Atom A(const char* name) { return XInternAtom(display_, name, False); }
  void UseUtf8Locale();
  // The input method, opened on the display thread at the first key press: reading the
  // locale's compose table is a good part of a start otherwise.
  void OpenInputMethod();
  void SetTitle(Window window, const std::string& title);
  // Whether a window manager has announced itself on the root.
  bool ManagerRuns();
  void SetProperties(const X11Surface& s, const BackendSurfaceDesc& desc, Window owner);
  void UpdateShape(X11Surface* s, const RECT& r);
  void ApplyGrab();

  // Drops from other programs (x11_dnd.cpp), with the lock held: a source's message to a
  // surface, made into the window layer's drop events (false for other messages).
  void InternDropAtoms();
  bool DropMessage(const XClientMessageEvent& m, std::vector<BackendDropEvent>* out);
  std::vector<std::string> DragTypes(const XClientMessageEvent& m);
  UINT PointerKeys();
  Atom DropAction(UINT effect) const;
  void SendToSource(Atom type, long l1, long l2, long l3, long l4);

  // The pen tablet (x11_tablet.cpp): the pens among the server's devices, their events on a
  // window and the news of devices that come and go turned on or off, the pens found again,
  // and an event of the extension taken on the display thread (false for other events).
  std::vector<X11Pen> FindPens();
  void SelectPenEvents(Window window, const std::vector<X11Pen>& pens, bool on);
  void SelectHierarchy(bool on);
  void RefreshPens();
  bool PenEvent(XEvent& e);

  // The display thread.
  void Run();
  void Dispatch(XEvent& e);
  void Translate(XEvent& e, std::vector<BackendEvent>* out);
  // A key the server told on `s`, or on a window of the program gone since (null).
  void Key(X11Surface* s, XKeyEvent& k, std::vector<BackendEvent>* out);
  bool FocusMovesWithin();
  UINT LockKeysLocked();
  // The indicator bits of Caps Lock, Num Lock and Scroll Lock (0: the server has none).
  void FindLockIndicators();
  void FakeKey(UINT vk, bool down);

  Display* display_ = nullptr;
  int screen_ = 0;
  Window root_ = None;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = None;
  GC gc_ = nullptr;
  bool shared_ = false;
  bool fakeKeys_ = false;  // the server takes synthesised input (XTest)
  bool lockIndicatorsFound_ = false;
  unsigned lockIndicators_[3] = {0, 0, 0};
  XIM im_ = nullptr;
  bool imOpened_ = false;
  Window helper_ = None;
  X11Selections* selections_ = nullptr;  // never freed: its thread runs to the end
  std::unique_ptr<X11Cursors> cursors_;
  Atom wmProtocols_ = None, wmDelete_ = None;

  std::mutex lock_;
  std::map<BackendSurface, std::unique_ptr<X11Surface>> surfaces_;
  std::map<Window, BackendSurface> byWindow_;
  BackendSurface lastId_ = 0;
  Cursor cursor_ = None;
  BackendSurface grab_ = 0;
  bool confined_ = false;
  RECT confinement_ = {0, 0, 0, 0};
  Window confineWindow_ = None;
  std::atomic<BackendEventSink> sink_{nullptr};
  std::atomic<BackendDropSink> dropSink_{nullptr};
  struct {
    Atom aware, enter, position, status, leave, drop, finished, typeList, copy, move, link;
  } xdnd_ = {};
  // The drag from another program over one of the surfaces, while it lasts.
  struct DragIn {
    Window source = None;
    Window target = None;
    BackendSurface surface = 0;
    int version = 0;
    bool dropped = false;  // dropped, and not yet finished
    POINT point = {0, 0};
    UINT keys = 0;
  } dragIn_;
  // The pen tablet: the input extension's major opcode (0: the server has none), and with the
  // lock held the pens, the window their events are selected on, the range the reports are
  // given in and the reports not yet read.
  int xiOpcode_ = 0;
  std::vector<X11Pen> pens_;
  Window penWindow_ = None;
  double penRange_[2] = {0, 0};
  std::deque<BackendPenPacket> penQueue_;
  std::atomic<Time> lastTime_{CurrentTime};
  std::thread thread_;
};
