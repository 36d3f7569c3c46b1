// The X11 backend: the connection and its display thread, surfaces as X windows with the
// properties window managers read, presenting, input events, cursors, grabs and confinement.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <langinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstring>

#include "platform/backend/keys.h"
#include "platform/backend/x11/x11.h"
#include "platform/backend/x11/x11_internal.h"
#include "platform/gdi/screen.h"

namespace {

constexpr long SURFACE_EVENTS = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                                FocusChangeMask;
constexpr long POINTER_EVENTS = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr UINT VK_PACKET = 0xE7;

struct X11Surface {
  BackendSurface id = 0;
  Window window = None;
  BackendFrame frame = BF_DECORATED;
  bool topmost = false;
  RECT rect = {0, 0, 0, 0};
  bool shown = false;
  bool focusOnMap = false;  // take the keyboard once the window is mapped
  XIC ic = nullptr;
  std::unique_ptr<X11Image> image;
};

// Whether a window manager arranges the surface (it is not override-redirect).
bool Managed(const X11Surface& s) { return s.frame != BF_POPUP && s.frame != BF_OVERLAY; }

RECT Clip(const RECT& r, int width, int height) {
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
  void MoveSurface(BackendSurface surface, const RECT& rect) override;
  void SetSurfaceTitle(BackendSurface surface, const std::string& title) override;
  void StackSurface(BackendSurface surface, BackendSurface above) override;
  void Present(BackendSurface surface, const Surface& pixels, const RECT* rects,
               int count) override;
  void SetCursor(const BackendCursor* cursor) override;
  void GrabPointer(BackendSurface surface) override;
  void ConfinePointer(const RECT* rect) override;
  void WarpPointer(POINT point) override;
  void SetEventSink(BackendEventSink sink) override { sink_ = sink; }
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

  Window WindowOf(BackendSurface surface) {
    std::lock_guard<std::mutex> guard(lock_);
    const X11Surface* s = Find(surface);
    return s ? s->window : None;
  }
  bool Shared() const { return shared_; }
  X11TransferCounts Transfers() { return selections_->Counts(); }

 private:
  X11Surface* Find(BackendSurface id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : it->second.get();
  }
  Atom A(const char* name) { return XInternAtom(display_, name, False); }
  void OpenInputMethod();
  void SetTitle(Window window, const std::string& title);
  void SetProperties(const X11Surface& s, const BackendSurfaceDesc& desc, Window owner);
  void UpdateShape(X11Surface* s, const RECT& r);
  void ApplyGrab();

  // The display thread.
  void Run();
  void Dispatch(XEvent& e);
  void Translate(XEvent& e, std::vector<BackendEvent>* out);
  void Key(X11Surface* s, XKeyEvent& k, std::vector<BackendEvent>* out);
  bool FocusMovesWithin();

  Display* display_ = nullptr;
  int screen_ = 0;
  Window root_ = None;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = None;
  GC gc_ = nullptr;
  bool shared_ = false;
  XIM im_ = nullptr;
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
  std::atomic<Time> lastTime_{CurrentTime};
  std::thread thread_;
};

bool X11Backend::Open(const X11Options& options) {
  XInitThreads();
  X11InstallErrorHandler();
  OpenInputMethod();  // the locale first: the connection's text conversions follow it
  display_ = XOpenDisplay(options.display);
  if (display_ == nullptr) return false;
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  visual_ = DefaultVisual(display_, screen_);
  depth_ = DefaultDepth(display_, screen_);
  colormap_ = DefaultColormap(display_, screen_);
  gc_ = XCreateGC(display_, root_, 0, nullptr);
  XkbSetDetectableAutoRepeat(display_, True, nullptr);  // a held key repeats presses only
  int major = 0, minor = 0;
  Bool pixmaps = False;
  shared_ = options.sharedMemory && XShmQueryVersion(display_, &major, &minor, &pixmaps);
  if (shared_) {
    // The server may still refuse the segments (a display on another machine).
    const std::unique_ptr<X11Image> probe = X11Image::Make(display_, visual_, depth_, 1, 1, true);
    shared_ = probe && probe->Shared();
  }
  wmProtocols_ = A("WM_PROTOCOLS");
  wmDelete_ = A("WM_DELETE_WINDOW");
  helper_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(display_, helper_, PropertyChangeMask);
  if (XSupportsLocale() && XSetLocaleModifiers("")) {
    im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (im_ == nullptr && XSetLocaleModifiers("@im=none")) im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  }
  selections_ = new X11Selections(display_, helper_);
  cursors_ = std::make_unique<X11Cursors>(display_);
  GdiSetScreen(DisplayWidth(display_, screen_), DisplayHeight(display_, screen_), 32);
  XFlush(display_);
  thread_ = std::thread([this] { Run(); });
  pthread_setname_np(thread_.native_handle(), "x11-display");
  thread_.detach();
  return true;
}

void X11Backend::OpenInputMethod() {
  // Keys arrive as UTF-8 text: the character type of the locale must be UTF-8.
  const char* set = std::setlocale(LC_CTYPE, "");
  if (set == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

RECT X11Backend::WorkArea() {
  RECT area = {0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
  // The primary monitor, or the first one.
  int count = 0;
  if (XRRMonitorInfo* monitors = XRRGetMonitors(display_, root_, True, &count)) {
    int pick = 0;
    for (int i = 0; i < count; ++i)
      if (monitors[i].primary) pick = i;
    if (count > 0) {
      const XRRMonitorInfo& m = monitors[pick];
      area = {m.x, m.y, m.x + m.width, m.y + m.height};
    }
    XRRFreeMonitors(monitors);
  }
  // What the window manager leaves for windows on the current desktop.
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, A("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type,
                         &format, &n, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && n >= 4) {
    const long* v = reinterpret_cast<const long*>(data);
    const RECT work = {(LONG)v[0], (LONG)v[1], (LONG)(v[0] + v[2]), (LONG)(v[1] + v[3])};
    RECT both = {std::max(area.left, work.left), std::max(area.top, work.top),
                 std::min(area.right, work.right), std::min(area.bottom, work.bottom)};
    if (both.right > both.left && both.bottom > both.top) area = both;
  }
  if (data) XFree(data);
  return area;
}

void X11Backend::SetTitle(Window window, const std::string& title) {
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty text = {};
  if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &text) >= Success) {
    XSetWMName(display_, window, &text);
    XSetWMIconName(display_, window, &text);
    XFree(text.value);
  }
  const Atom utf8 = A("UTF8_STRING");
  XChangeProperty(display_, window, A("_NET_WM_NAME"), utf8, 8, PropModeReplace,
                  (const unsigned char*)title.data(), (int)title.size());
}

void X11Backend::SetProperties(const X11Surface& s, const BackendSurfaceDesc& desc,
                               Window owner) {
  const Window w = s.window;
  XSizeHints* size = XAllocSizeHints();
  // StaticGravity: the position asked for is the window's own, not its frame's.
  size->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
  size->x = desc.rect.left;
  size->y = desc.rect.top;
  size->width = (int)(desc.rect.right - desc.rect.left);
  size->height = (int)(desc.rect.bottom - desc.rect.top);
  size->win_gravity = StaticGravity;
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = True;
  hints->initial_state = NormalState;
  char name[] = "limner", cls[] = "Limner";
  XClassHint classHint = {name, cls};
  XSetWMProperties(display_, w, nullptr, nullptr, nullptr, 0, size, hints, &classHint);
  XFree(size);
  XFree(hints);
  SetTitle(w, desc.title);
  const long pid = (long)getpid();
  XChangeProperty(display_, w, A("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  (const unsigned char*)&pid, 1);
  if (owner != None) XSetTransientForHint(display_, w, owner);
  if (!Managed(s)) return;
  XSetWMProtocols(display_, w, &wmDelete_, 1);
  const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
  if (s.frame == BF_SELF_FRAMED) {
    // No decorations: the window draws its own frame (the Motif hints' decorations field).
    const long motif[5] = {2, 0, 0, 0, 0};
    const Atom hintsAtom = A("_MOTIF_WM_HINTS");
    XChangeProperty(display_, w, hintsAtom, hintsAtom, 32, PropModeReplace,
                    (const unsigned char*)motif, 5);
    if (owner != None) type = "_NET_WM_WINDOW_TYPE_UTILITY";
  } else if (owner != None) {
    type = "_NET_WM_WINDOW_TYPE_DIALOG";
  }
  const long typeAtom = (long)A(type);
  XChangeProperty(display_, w, A("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  (const unsigned char*)&typeAtom, 1);
  if (s.topmost) {
    const long above = (long)A("_NET_WM_STATE_ABOVE");
    XChangeProperty(display_, w, A("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    (const unsigned char*)&above, 1);
  }
}

BackendSurface X11Backend::CreateSurface(const BackendSurfaceDesc& desc) {
  std::lock_guard<std::mutex> guard(lock_);
  auto s = std::make_unique<X11Surface>();
  s->id = ++lastId_;
  s->frame = desc.frame;
  s->topmost = desc.topmost;
  s->rect = desc.rect;
  const SIZE size = BackendSurfaceSize(desc.rect);
  XSetWindowAttributes a = {};
  a.background_pixmap = None;  // the program paints every pixel it presents
  a.border_pixel = 0;
  a.colormap = colormap_;
  a.event_mask = desc.frame == BF_OVERLAY ? ExposureMask : SURFACE_EVENTS;
  a.override_redirect = !Managed(*s);
  a.bit_gravity = NorthWestGravity;
  a.cursor = cursor_;
  const unsigned long mask = CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask |
                             CWOverrideRedirect | CWBitGravity |
                             (cursor_ != None && desc.frame != BF_OVERLAY ? CWCursor : 0);
  s->window = XCreateWindow(display_, root_, desc.rect.left, desc.rect.top, (unsigned)size.cx,
                            (unsigned)size.cy, 0, depth_, InputOutput, visual_, mask, &a);
  const X11Surface* owner = desc.owner ? Find(desc.owner) : nullptr;
  SetProperties(*s, desc, owner ? owner->window : None);
  if (desc.frame == BF_OVERLAY) {
    // Shown nowhere until something is drawn on it, and never in the way of the pointer.
    XShapeCombineRectangles(display_, s->window, ShapeBounding, 0, 0, nullptr, 0, ShapeSet,
                            Unsorted);
    XShapeCombineRectangles(display_, s->window, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                            Unsorted);
  }
  XFlush(display_);
  const BackendSurface id = s->id;
  byWindow_[s->window] = id;
  surfaces_[id] = std::move(s);
  return id;
}

void X11Backend::DestroySurface(BackendSurface surface) {
  std::lock_guard<std::mutex> guard(lock_);
  X11Surface* s = Find(surface);
  if (s == nullptr) return;
  if (s->ic) XDestroyIC(s->ic);
  XDestroyWindow(display_, s->window);
  byWindow_.erase(s->window);
  surfaces_.erase(surface);  // the image detaches its segment
  if (grab_ == surface) {
    grab_ = 0;
    ApplyGrab();
  }
  XFlush(display_);
}

void X11Backend::ShowSurface(BackendSurface surface, bool show, bool activate) {
  std::lock_guard<std::mutex> guard(lock_);
  X11Surface* s = Find(surface);
  if (s == nullptr) return;
  if (show) {
    // An activated pop-up takes the keyboard too (the server lets it, without a manager).
    const bool takeFocus = activate && s->frame != BF_OVERLAY;
    if (Managed(*s) && !activate) {
      // Window managers give no focus to a window shown at user time 0.
      const long zero = 0;
      XChangeProperty(display_, s->window, A("_NET_WM_USER_TIME"), XA_CARDINAL, 32,
                      PropModeReplace, (const unsigned char*)&zero, 1);
    }
    XRaiseWindow(display_, s->window);
    if (!s->shown) {
      s->focusOnMap = takeFocus;
      XMapWindow(display_, s->window);
    } else if (takeFocus) {
      XSetInputFocus(display_, s->window, RevertToParent, CurrentTime);
    }
    s->shown = true;
  } else if (s->shown) {
    if (Managed(*s)) XWithdrawWindow(display_, s->window, screen_);
    else XUnmapWindow(display_, s->window);
    s->shown = false;
    s->focusOnMap = false;
  }
  XFlush(display_);
}

void X11Backend::MoveSurface(BackendSurface surface, const RECT& rect) {
  std::lock_guard<std::mutex> guard(lock_);
  X11Surface* s = Find(surface);
  if (s == nullptr || (s->rect.left == rect.left && s->rect.top == rect.top &&
                       s->rect.right == rect.right && s->rect.bottom == rect.bottom))
    return;
  s->rect = rect;
  const SIZE size = BackendSurfaceSize(rect);
  XMoveResizeWindow(display_, s->window, rect.left, rect.top, (unsigned)size.cx,
                    (unsigned)size.cy);
  XFlush(display_);
}

void X11Backend::SetSurfaceTitle(BackendSurface surface, const std::string& title) {
  std::lock_guard<std::mutex> guard(lock_);
  if (X11Surface* s = Find(surface)) {
    SetTitle(s->window, title);
    XFlush(display_);
  }
}

void X11Backend::StackSurface(BackendSurface surface, BackendSurface above) {
  std::lock_guard<std::mutex> guard(lock_);
  X11Surface* s = Find(surface);
  const X11Surface* over = above ? Find(above) : nullptr;
  if (s == nullptr || s == over) return;
  if (over == nullptr) {
    XRaiseWindow(display_, s->window);
  } else {
    // Through the window manager for the windows it manages.
    XWindowChanges changes = {};
    changes.sibling = over->window;
    changes.stack_mode = Below;
    XReconfigureWMWindow(display_, s->window, screen_, CWSibling | CWStackMode, &changes);
  }
  XFlush(display_);
}

void X11Backend::UpdateShape(X11Surface* s, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  XRectangle box = {(short)r.left, (short)r.top, (unsigned short)w, (unsigned short)h};
  XShapeCombineRectangles(display_, s->window, ShapeBounding, 0, 0, &box, 1, ShapeSubtract,
                          Unsorted);
  const int rowBytes = (w + 7) / 8;
  std::vector<char> bits((size_t)rowBytes * h, 0);
  bool any = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (s->image->Set(r.left + x, r.top + y)) {
        bits[(size_t)y * rowBytes + x / 8] |= (char)(1 << (x % 8));
        any = true;
      }
  if (!any) return;
  const Pixmap mask = XCreateBitmapFromData(display_, s->window, bits.data(), (unsigned)w,
                                            (unsigned)h);
  XShapeCombineMask(display_, s->window, ShapeBounding, r.left, r.top, mask, ShapeUnion);
  XFreePixmap(display_, mask);
}

void X11Backend::Present(BackendSurface surface, const Surface& pixels, const RECT* rects,
                         int count) {
  std::lock_guard<std::mutex> guard(lock_);
  X11Surface* s = Find(surface);
  if (s == nullptr || pixels.bits != 32 || pixels.width <= 0 || pixels.height <= 0) return;
  if (!s->image || s->image->Width() != pixels.width || s->image->Height() != pixels.height) {
    s->image = X11Image::Make(display_, visual_, depth_, pixels.width, pixels.height, shared_);
    if (!s->image) return;
  }
  for (int i = 0; i < count; ++i) {
    const RECT r = Clip(rects[i], pixels.width, pixels.height);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    s->image->Fill(pixels, r);
    if (s->frame == BF_OVERLAY) UpdateShape(s, r);
    s->image->Put(s->window, gc_, r);
  }
  if (s->frame == BF_OVERLAY) XRaiseWindow(display_, s->window);
  // The pixels are on the server when this returns (and the shared image may change again).
  XSync(display_, False);
}

void X11Backend::SetCursor(const BackendCursor* cursor) {
  std::lock_guard<std::mutex> guard(lock_);
  cursor_ = cursors_->Get(cursor);
  for (const auto& [id, s] : surfaces_)
    if (s->frame != BF_OVERLAY) XDefineCursor(display_, s->window, cursor_);
  if (confineWindow_ != None) XDefineCursor(display_, confineWindow_, cursor_);
  XFlush(display_);
}

void X11Backend::GrabPointer(BackendSurface surface) {
  std::lock_guard<std::mutex> guard(lock_);
  grab_ = surface;
  ApplyGrab();
}

void X11Backend::ConfinePointer(const RECT* rect) {
  std::lock_guard<std::mutex> guard(lock_);
  confined_ = rect != nullptr && rect->right > rect->left && rect->bottom > rect->top;
  if (confined_) confinement_ = *rect;
  ApplyGrab();
}

// One pointer grab serves both: the capture's window gets the pointer, and a confinement
// holds it in an input-only window of the rectangle (the grab's window when there is no
// capture, lowest of all windows so that it covers nothing).
void X11Backend::ApplyGrab() {
  const X11Surface* s = grab_ ? Find(grab_) : nullptr;
  Window grabWindow = s ? s->window : None;
  if (confined_) {
    if (confineWindow_ == None) {
      XSetWindowAttributes a = {};
      a.override_redirect = True;
      a.event_mask = POINTER_EVENTS;
      a.cursor = cursor_;
      confineWindow_ = XCreateWindow(display_, root_, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                     CWOverrideRedirect | CWEventMask | (cursor_ ? CWCursor : 0), &a);
    }
    const RECT& r = confinement_;
    XMoveResizeWindow(display_, confineWindow_, r.left, r.top, (unsigned)(r.right - r.left),
                      (unsigned)(r.bottom - r.top));
    XMapWindow(display_, confineWindow_);
    XLowerWindow(display_, confineWindow_);
    if (grabWindow == None) grabWindow = confineWindow_;
  } else if (confineWindow_ != None) {
    XUnmapWindow(display_, confineWindow_);
  }
  if (grabWindow == None) {
    XUngrabPointer(display_, CurrentTime);
  } else {
    XGrabPointer(display_, grabWindow, True, (unsigned)POINTER_EVENTS, GrabModeAsync,
                 GrabModeAsync, confined_ ? confineWindow_ : None, None, CurrentTime);
  }
  XFlush(display_);
}

void X11Backend::WarpPointer(POINT point) {
  std::lock_guard<std::mutex> guard(lock_);
  XWarpPointer(display_, None, root_, 0, 0, 0, 0, point.x, point.y);
  XFlush(display_);
}

void X11Backend::Run() {
  for (;;) {
    XEvent e;
    XNextEvent(display_, &e);
    Dispatch(e);
  }
}

void X11Backend::Dispatch(XEvent& e) {
  switch (e.type) {
    case KeyPress: case KeyRelease: lastTime_ = e.xkey.time; break;
    case ButtonPress: case ButtonRelease: lastTime_ = e.xbutton.time; break;
    case MotionNotify: lastTime_ = e.xmotion.time; break;
    case PropertyNotify: lastTime_ = e.xproperty.time; break;
    default: break;
  }
  if (e.type == MappingNotify) {
    XRefreshKeyboardMapping(&e.xmapping);  // an input tool remapped keys
    return;
  }
  std::vector<BackendEvent> out;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (XFilterEvent(&e, None)) return;  // taken by the input method
  }
  if (selections_->OnEvent(e)) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    Translate(e, &out);
  }
  // The sink takes the window layer's lock: never with ours held.
  if (BackendEventSink sink = sink_.load())
    for (const BackendEvent& be : out) sink(be);
}

// Whether the keyboard is about to move on to another of the program's windows (the server
// sends the FocusIn right after the FocusOut).
bool X11Backend::FocusMovesWithin() {
  XEvent next;
  if (XEventsQueued(display_, QueuedAfterReading) == 0 || !XCheckTypedEvent(display_, FocusIn, &next))
    return false;
  XPutBackEvent(display_, &next);
  return byWindow_.count(next.xfocus.window) && next.xfocus.mode != NotifyGrab &&
         next.xfocus.mode != NotifyUngrab;
}

void X11Backend::Translate(XEvent& e, std::vector<BackendEvent>* out) {
  BackendEvent be;
  const auto pointer = [&](BackendEventKind kind, int x, int y) {
    be.kind = kind;
    be.point = {x, y};
    out->push_back(be);
  };
  const bool confineWindow = e.xany.window == confineWindow_ && confineWindow_ != None;
  auto it = byWindow_.find(e.xany.window);
  X11Surface* s = it == byWindow_.end() ? nullptr : Find(it->second);
  if (s == nullptr && !confineWindow) return;
  be.surface = s ? s->id : 0;
  switch (e.type) {
    case MotionNotify: pointer(BE_POINTER_MOVE, e.xmotion.x_root, e.xmotion.y_root); return;
    case ButtonPress:
    case ButtonRelease: {
      const unsigned b = e.xbutton.button;
      if (b == Button4 || b == Button5) {
        if (e.type == ButtonRelease) return;
        be.wheel = b == Button4 ? 120 : -120;
        pointer(BE_WHEEL, e.xbutton.x_root, e.xbutton.y_root);
        return;
      }
      static const int BUTTONS[] = {0, BB_LEFT, BB_MIDDLE, BB_RIGHT};
      if (b < Button1 || b > Button3) return;
      be.button = BUTTONS[b];
      pointer(e.type == ButtonPress ? BE_BUTTON_DOWN : BE_BUTTON_UP, e.xbutton.x_root,
              e.xbutton.y_root);
      return;
    }
    default: break;
  }
  if (s == nullptr) return;
  switch (e.type) {
    case Expose: {
      const XExposeEvent& x = e.xexpose;
      const RECT r = {x.x, x.y, x.x + x.width, x.y + x.height};
      if (s->frame == BF_OVERLAY) {
        // The overlay shows again what it last had.
        if (s->image) {
          const RECT c = Clip(r, s->image->Width(), s->image->Height());
          if (c.right > c.left && c.bottom > c.top) s->image->Put(s->window, gc_, c);
          XFlush(display_);
        }
        return;
      }
      be.kind = BE_EXPOSED;
      be.rect = r;
      out->push_back(be);
      return;
    }
    case ConfigureNotify: {
      if (!Managed(*s)) return;
      const XConfigureEvent& c = e.xconfigure;
      int x = c.x, y = c.y;
      if (!c.send_event) {
        // A real event is relative to the window's parent, which may be a manager's frame.
        Window child;
        XTranslateCoordinates(display_, s->window, root_, 0, 0, &x, &y, &child);
      }
      const RECT r = {x, y, x + c.width, y + c.height};
      const SIZE kept = BackendSurfaceSize(s->rect);
      if (r.left == s->rect.left && r.top == s->rect.top && c.width == kept.cx &&
          c.height == kept.cy)
        return;
      s->rect = r;
      be.kind = BE_MOVED;
      be.rect = r;
      out->push_back(be);
      return;
    }
    case MapNotify:
      if (s->focusOnMap) {
        s->focusOnMap = false;
        XSetInputFocus(display_, s->window, RevertToParent, CurrentTime);
      }
      return;
    case FocusIn:
    case FocusOut: {
      const XFocusChangeEvent& f = e.xfocus;
      if (f.mode == NotifyGrab || f.mode == NotifyUngrab || f.detail == NotifyInferior) return;
      if (e.type == FocusIn) {
        if (s->ic) XSetICFocus(s->ic);
        be.kind = BE_FOCUS_IN;
      } else {
        if (s->ic) XUnsetICFocus(s->ic);
        if (FocusMovesWithin()) return;
        be.kind = BE_FOCUS_OUT;
      }
      out->push_back(be);
      return;
    }
    case KeyPress:
    case KeyRelease: Key(s, e.xkey, out); return;
    case ClientMessage:
      if (e.xclient.message_type == wmProtocols_ && e.xclient.format == 32 &&
          (Atom)e.xclient.data.l[0] == wmDelete_) {
        be.kind = BE_CLOSE;
        out->push_back(be);
      }
      return;
    default: return;
  }
}

void X11Backend::Key(X11Surface* s, XKeyEvent& k, std::vector<BackendEvent>* out) {
  const bool press = k.type == KeyPress;
  const KeySym unshifted = XLookupKeysym(&k, 0);
  KeySym typed = NoSymbol;
  std::string text;
  if (press) {
    if (im_ && s->ic == nullptr)
      s->ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                        s->window, XNFocusWindow, s->window, nullptr);
    if (s->ic) {
      std::vector<char> buffer(64);
      Status status = 0;
      int n = Xutf8LookupString(s->ic, &k, buffer.data(), (int)buffer.size(), &typed, &status);
      if (status == XBufferOverflow) {
        buffer.resize((size_t)n);
        n = Xutf8LookupString(s->ic, &k, buffer.data(), (int)buffer.size(), &typed, &status);
      }
      if (status == XLookupChars || status == XLookupBoth) text.assign(buffer.data(), (size_t)n);
      if (status != XLookupKeySym && status != XLookupBoth) typed = NoSymbol;
    } else {
      char latin[32];
      XLookupString(&k, latin, sizeof latin, &typed, nullptr);
      char utf8[8];
      text.assign(utf8, (size_t)X11KeysymToUtf8(typed, utf8, sizeof utf8));
    }
  } else {
    typed = XLookupKeysym(&k, (k.state & ShiftMask) ? 1 : 0);
  }
  bool extended = false;
  const UINT vk = X11KeyToVk(unshifted, typed, &extended);
  if (text.size() == 1 && (text[0] == 0x7F || (vk == VK_DELETE && text[0] < 0x20)))
    text.clear();  // the Delete key types no character
  if (vk == 0 && text.empty()) return;

  // The text goes with the key in pieces of whole characters that fit an event; what does
  // not fit the first comes as keys of their own.
  size_t at = 0;
  bool first = true;
  do {
    size_t end = at;
    while (end < text.size()) {
      size_t next = end + 1;
      while (next < text.size() && ((unsigned char)text[next] & 0xC0) == 0x80) ++next;
      if (next - at > sizeof(BackendEvent::text) - 1) break;
      end = next;
    }
    if (end == at && at < text.size()) break;  // a sequence longer than an event holds
    BackendEvent be;
    be.surface = s->id;
    be.kind = press ? BE_KEY_DOWN : BE_KEY_UP;
    be.key = first && vk ? vk : VK_PACKET;
    be.scanCode = KeymapScanCode(be.key);
    be.extended = first && extended;
    text.copy(be.text, end - at, at);
    out->push_back(be);
    if (!first) {
      be.kind = BE_KEY_UP;
      be.text[0] = 0;
      out->push_back(be);
    }
    first = false;
    at = end;
  } while (press && at < text.size());
}

}  // namespace

Backend* X11BackendOpen(const X11Options& options) {
  auto* backend = new X11Backend;  // lives until the process ends: its thread uses it
  if (!backend->Open(options)) {
    delete backend;
    return nullptr;
  }
  return backend;
}

unsigned long X11SurfaceWindow(Backend* backend, BackendSurface surface) {
  auto* x = dynamic_cast<X11Backend*>(backend);
  return x ? x->WindowOf(surface) : 0;
}

bool X11PresentsThroughSharedMemory(Backend* backend) {
  auto* x = dynamic_cast<X11Backend*>(backend);
  return x && x->Shared();
}

X11TransferCounts X11Transfers(Backend* backend) {
  auto* x = dynamic_cast<X11Backend*>(backend);
  return x ? x->Transfers() : X11TransferCounts{};
}
