// The X11 backend: the connection, surfaces as X windows with the properties window managers
// read, presenting, cursors, the pointer's grab and confinement, and the work area.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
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
#include "platform/backend/x11/x11_backend_state.h"
#include "platform/base/trace.h"
#include "platform/gdi/screen.h"

bool X11Backend::Open(const X11Options& options) {
  XInitThreads();
  X11InstallErrorHandler();
  UseUtf8Locale();  // first: the connection's text conversions follow the locale
  display_ = XOpenDisplay(options.display);
  if (display_ == nullptr) return false;
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  visual_ = DefaultVisual(display_, screen_);
  depth_ = DefaultDepth(display_, screen_);
  colormap_ = DefaultColormap(display_, screen_);
  gc_ = XCreateGC(display_, root_, 0, nullptr);
  XkbSetDetectableAutoRepeat(display_, True, nullptr);  // a held key repeats presses only
  int event = 0, error = 0, major = 0, minor = 0;
  fakeKeys_ = XTestQueryExtension(display_, &event, &error, &major, &minor);
  if (!XQueryExtension(display_, "XInputExtension", &xiOpcode_, &event, &error)) xiOpcode_ = 0;
  Bool pixmaps = False;
  shared_ = options.sharedMemory && XShmQueryVersion(display_, &major, &minor, &pixmaps);
  if (shared_) {
    // The server may still refuse the segments (a display on another machine).
    const std::unique_ptr<X11Image> probe = X11Image::Make(display_, visual_, depth_, 1, 1, true);
    shared_ = probe && probe->Shared();
  }
  wmProtocols_ = A("WM_PROTOCOLS");
  wmDelete_ = A("WM_DELETE_WINDOW");
  InternDropAtoms();
  helper_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(display_, helper_, PropertyChangeMask);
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
  imOpened_ = true;
  if (XSupportsLocale() && XSetLocaleModifiers("")) {
    im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (im_ == nullptr && XSetLocaleModifiers("@im=none"))
      im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  }
}

void X11Backend::UseUtf8Locale() {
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

void X11Backend::SetProperties(const X11Surface& s, const BackendSurfaceDesc& desc, Window owner) {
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
  if (!IsManaged(s)) return;
  XSetWMProtocols(display_, w, &wmDelete_, 1);
  // No decorations (the Motif hints' decorations field): the window layer draws, hit-tests
  // and runs every frame and caption itself, with a manager or without one, so a manager's
  // frame would show a second caption around it.
  const long motif[5] = {2, 0, 0, 0, 0};
  const Atom hintsAtom = A("_MOTIF_WM_HINTS");
  XChangeProperty(display_, w, hintsAtom, hintsAtom, 32, PropModeReplace,
                  (const unsigned char*)motif, 5);
  const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
  if (owner != None)
    type = s.frame == BF_SELF_FRAMED ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                     : "_NET_WM_WINDOW_TYPE_DIALOG";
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
  a.override_redirect = !IsManaged(*s);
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
    XShapeCombineRectangles(display_, s->window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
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
    if (IsManaged(*s) && !activate) {
      // Window managers give no focus to a window shown at user time 0.
      const long zero = 0;
      XChangeProperty(display_, s->window, A("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                      (const unsigned char*)&zero, 1);
    }
    if (!s->shown || s->iconified) {
      s->iconified = s->iconic = false;  // mapped again, the window manager shows it again
      XRaiseWindow(display_, s->window);
      s->focusOnMap = takeFocus;
      XMapWindow(display_, s->window);
    } else if (takeFocus) {
      // Only the keyboard: the window layer stacks shown windows (an owner stays below the
      // windows it owns).
      TRACE("x11 focus to 0x%lx shown again", s->window);
      XSetInputFocus(display_, s->window, RevertToParent, CurrentTime);
    }
    s->shown = true;
  } else if (s->shown) {
    if (IsManaged(*s))
      XWithdrawWindow(display_, s->window, screen_);
    else
      XUnmapWindow(display_, s->window);
    s->shown = false;
    s->focusOnMap = false;
    s->iconified = s->iconic = false;
  }
  XFlush(display_);
}

bool X11Backend::ManagerRuns() {
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display_, root_, A("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW,
                     &type, &format, &n, &after, &data);
  if (data) XFree(data);
  return type == XA_WINDOW && n == 1;
}

void X11Backend::IconifySurface(BackendSurface surface) {
  std::lock_guard<std::mutex> guard(lock_);
  X11Surface* s = Find(surface);
  // Without a manager nobody keeps icons: the window stays as the window layer left it.
  if (s == nullptr || !s->shown || !IsManaged(*s) || !ManagerRuns()) return;
  s->iconified = true;
  XIconifyWindow(display_, s->window, screen_);
  XFlush(display_);
}

void X11Backend::MoveSurface(BackendSurface surface, const RECT& rect) {
  std::lock_guard<std::mutex> guard(lock_);
  X11Surface* s = Find(surface);
  if (s == nullptr || (s->rect.left == rect.left && s->rect.top == rect.top &&
                       s->rect.right == rect.right && s->rect.bottom == rect.bottom))
    return;
  s->rect = rect;
  if (s->asked.size() == MAX_ASKED_PLACES) s->asked.pop_front();
  s->asked.push_back(rect);
  const SIZE size = BackendSurfaceSize(rect);
  s->configureSerial = NextRequest(display_);
  XMoveResizeWindow(display_, s->window, rect.left, rect.top, (unsigned)size.cx, (unsigned)size.cy);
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
  const Pixmap mask =
      XCreateBitmapFromData(display_, s->window, bits.data(), (unsigned)w, (unsigned)h);
  XShapeCombineMask(display_, s->window, ShapeBounding, r.left, r.top, mask, ShapeUnion);
  XFreePixmap(display_, mask);
}

void X11Backend::Present(BackendSurface surface, const Surface& pixels, const RECT* rects,
                         int count) {
  std::lock_guard<std::mutex> guard(lock_);
  X11Surface* s = Find(surface);
  if (s == nullptr || pixels.bits != 32 || pixels.width <= 0 || pixels.height <= 0) return;
  const bool fresh =
      !s->image || s->image->Width() != pixels.width || s->image->Height() != pixels.height;
  if (fresh) {
    // A new image takes every pixel: exposures are answered from it.
    s->image = X11Image::Make(display_, visual_, depth_, pixels.width, pixels.height, shared_);
    if (!s->image) return;
    s->image->Fill(pixels, {0, 0, pixels.width, pixels.height});
  }
  for (int i = 0; i < count; ++i) {
    const RECT r = ClipToSize(rects[i], pixels.width, pixels.height);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    if (!fresh) s->image->Fill(pixels, r);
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
      confineWindow_ =
          XCreateWindow(display_, root_, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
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
    XGrabPointer(display_, grabWindow, True, (unsigned)POINTER_EVENTS, GrabModeAsync, GrabModeAsync,
                 confined_ ? confineWindow_ : None, None, CurrentTime);
  }
  // In force when the call returns: the pointer moves of other programs that follow keep to it.
  XSync(display_, False);
}

void X11Backend::MarkPainted(BackendSurface surface) {
  std::lock_guard<std::mutex> guard(lock_);
  if (X11Surface* s = Find(surface)) {
    const long one = 1;
    XChangeProperty(display_, s->window, A(X11_PAINTED_PROPERTY), XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char*)&one, 1);
    XFlush(display_);
  }
}

void X11Backend::WarpPointer(POINT point) {
  std::lock_guard<std::mutex> guard(lock_);
  XWarpPointer(display_, None, root_, 0, 0, 0, 0, point.x, point.y);
  XSync(display_, False);  // where the server has the pointer when the call returns
}

bool X11Backend::LeftButtonHeld() {
  std::lock_guard<std::mutex> guard(lock_);
  Window root = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(display_, root_, &root, &child, &rootX, &rootY, &x, &y, &mask);
  return (mask & Button1Mask) != 0;
}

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

void X11MarkPainted(Backend* backend, BackendSurface surface) {
  if (auto* x = dynamic_cast<X11Backend*>(backend)) x->MarkPainted(surface);
}
