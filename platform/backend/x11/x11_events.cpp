// The display thread: it reads the connection (tracing its input when asked), lets the input
// method filter what it takes, hands the selections their events and turns the rest into the
// window layer's events, which go to the sink without the backend's lock.
#include <X11/Xutil.h>
#include <poll.h>

#include "platform/backend/keys.h"
#include "platform/backend/x11/x11_backend_state.h"
#include "platform/base/trace.h"

namespace {

// One line of the input trace for each event that moves keys, buttons or the keyboard.
void TraceEvent(const XEvent& e) {
  static const char* const FOCUS_MODES[] = {"normal", "grab", "ungrab", "while-grabbed"};
  static const char* const FOCUS_DETAILS[] = {"ancestor", "virtual", "inferior", "nonlinear",
                                              "nonlinear-virtual", "pointer", "pointer-root",
                                              "none"};
  switch (e.type) {
    case KeyPress:
    case KeyRelease:
      Trace("x11 key%s code %u state 0x%x on 0x%lx at %lu", e.type == KeyPress ? "down" : "up",
            e.xkey.keycode, e.xkey.state, e.xkey.window, e.xkey.time);
      break;
    case ButtonPress:
    case ButtonRelease:
      Trace("x11 button%s %u at %d,%d on 0x%lx at %lu", e.type == ButtonPress ? "down" : "up",
            e.xbutton.button, e.xbutton.x_root, e.xbutton.y_root, e.xbutton.window,
            e.xbutton.time);
      break;
    case FocusIn:
    case FocusOut:
      Trace("x11 focus%s 0x%lx %s %s", e.type == FocusIn ? "in" : "out", e.xfocus.window,
            FOCUS_MODES[e.xfocus.mode & 3], FOCUS_DETAILS[e.xfocus.detail & 7]);
      break;
    case MapNotify:
      Trace("x11 mapped 0x%lx", e.xmap.window);
      break;
    case UnmapNotify:
      Trace("x11 unmapped 0x%lx", e.xunmap.window);
      break;
    default:
      break;
  }
}

}  // namespace

// The thread never waits inside the library: libX11 (1.8.4) asserts, or loses its place, when
// another thread's round trip (XSync, a property read) reads the connection while this one is
// blocked in XNextEvent. It waits on the connection itself and takes only events already
// queued. Events another thread's round trip read into the queue bring no new bytes to the
// socket, so the wait also ends after a short while to look again.
void X11Backend::Run() {
  constexpr int QUEUE_LOOK_MS = 10;
  pollfd connection = {ConnectionNumber(display_), POLLIN, 0};
  for (;;) {
    if (XPending(display_) == 0) {
      poll(&connection, 1, QUEUE_LOOK_MS);
      continue;
    }
    XEvent e;
    XNextEvent(display_, &e);
    Dispatch(e);
  }
}

void X11Backend::Dispatch(XEvent& e) {
  if (TraceOn()) TraceEvent(e);
  if (PenEvent(e)) return;
  switch (e.type) {
    case KeyPress:
    case KeyRelease:
      lastTime_ = e.xkey.time;
      break;
    case ButtonPress:
    case ButtonRelease:
      lastTime_ = e.xbutton.time;
      break;
    case MotionNotify:
      lastTime_ = e.xmotion.time;
      break;
    case PropertyNotify:
      lastTime_ = e.xproperty.time;
      break;
    default:
      break;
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
  if (e.type == ClientMessage) {
    std::vector<BackendDropEvent> drops;
    bool dropMessage = false;
    {
      std::lock_guard<std::mutex> guard(lock_);
      dropMessage = DropMessage(e.xclient, &drops);
    }
    if (dropMessage) {
      if (BackendDropSink sink = dropSink_.load())
        for (const BackendDropEvent& d : drops) sink(d);
      return;
    }
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    Translate(e, &out);
  }
  // The sink takes the window layer's lock: never with ours held.
  if (BackendEventSink sink = sink_.load())
    for (const BackendEvent& be : out) sink(be);
}

// Whether the keyboard is about to move on to another of the program's windows (the server
// sends the FocusIn right after the FocusOut). Only the next event tells: a FocusIn further on
// comes after other focus changes (a window under the pointer losing the keyboard it had while
// the root held it), which are to be taken before it.
bool X11Backend::FocusMovesWithin() {
  XEvent next;
  if (XEventsQueued(display_, QueuedAfterReading) == 0) return false;
  XPeekEvent(display_, &next);
  return next.type == FocusIn && byWindow_.count(next.xfocus.window) &&
         next.xfocus.mode != NotifyGrab && next.xfocus.mode != NotifyUngrab &&
         next.xfocus.detail != NotifyPointer;
}

void X11Backend::Translate(XEvent& e, std::vector<BackendEvent>* out) {
  BackendEvent be;
  const auto pointer = [&](BackendEventKind kind, int x, int y) {
    be.kind = kind;
    be.point = {x, y};
    out->push_back(be);
  };
  auto it = byWindow_.find(e.xany.window);
  X11Surface* s = it == byWindow_.end() ? nullptr : Find(it->second);
  be.surface = s ? s->id : 0;
  // The pointer's input goes by its place on the screen, whichever of the program's windows
  // the server tells it on: the confinement's, or one destroyed since. A menu's pop-up closed
  // while a button is held leaves no grab, and the release comes on the pop-up if it was
  // under the pointer then; the layer would hold the button down for ever without it.
  switch (e.type) {
    case MotionNotify:
      be.time = (DWORD)e.xmotion.time;
      pointer(BE_POINTER_MOVE, e.xmotion.x_root, e.xmotion.y_root);
      return;
    case ButtonPress:
    case ButtonRelease: {
      const unsigned b = e.xbutton.button;
      be.time = (DWORD)e.xbutton.time;
      // Buttons 4 and 5 turn the wheel away from the user and towards them, 6 and 7 tilt it
      // left and right: a notch each.
      if (b >= Button4 && b <= Button5 + 2) {
        if (e.type == ButtonRelease) return;
        be.wheel = b == Button4 || b == Button5 + 2 ? 120 : -120;
        pointer(b <= Button5 ? BE_WHEEL : BE_HWHEEL, e.xbutton.x_root, e.xbutton.y_root);
        return;
      }
      static const int BUTTONS[] = {0, BB_LEFT, BB_MIDDLE, BB_RIGHT};
      if (b < Button1 || b > Button3) return;
      be.button = BUTTONS[b];
      pointer(e.type == ButtonPress ? BE_BUTTON_DOWN : BE_BUTTON_UP, e.xbutton.x_root,
              e.xbutton.y_root);
      return;
    }
    // Keys go to the window layer's focus, whichever window the server tells them on: one
    // destroyed since (a dialog that a key ended) too, or the layer would hold the key down
    // for ever and read every later key with it.
    case KeyPress:
    case KeyRelease:
      Key(s, e.xkey, out);
      return;
    default:
      break;
  }
  if (s == nullptr) return;
  switch (e.type) {
    case Expose: {
      // The window shows again what it last presented, from the image it was presented
      // through: the window layer's pixels are its painting thread's alone.
      const XExposeEvent& x = e.xexpose;
      const RECT r = {x.x, x.y, x.x + x.width, x.y + x.height};
      if (s->image) {
        const RECT c = ClipToSize(r, s->image->Width(), s->image->Height());
        if (c.right > c.left && c.bottom > c.top) s->image->Put(s->window, gc_, c);
        XSync(display_, False);  // the shared image may change again once this returns
      }
      return;
    }
    case ConfigureNotify: {
      if (!IsManaged(*s)) return;
      const XConfigureEvent& c = e.xconfigure;
      // A report of a state the window had before its last move or resize is not where it
      // stands: taken as a move, it would put the window back there.
      if (long(c.serial - s->configureSerial) < 0) return;
      int x = c.x, y = c.y;
      if (!c.send_event) {
        // A real event is relative to the window's parent, which may be a manager's frame.
        Window child;
        XTranslateCoordinates(display_, s->window, root_, 0, 0, &x, &y, &child);
      }
      const RECT r = {x, y, x + c.width, y + c.height};
      if (ReportsEarlierRequest(s, r)) return;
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
    case UnmapNotify:
      if (s->iconified) s->iconic = true;
      return;
    case MapNotify:
      // Not the map of a window shown and iconified at once, which comes before the unmap.
      if (s->iconic) {
        // The manager showed the window it kept as an icon (the user picked it in a task bar).
        s->iconified = s->iconic = false;
        be.kind = BE_RESTORED;
        out->push_back(be);
      }
      if (s->focusOnMap) {
        s->focusOnMap = false;
        TRACE("x11 focus to 0x%lx on its map", s->window);
        XSetInputFocus(display_, s->window, RevertToParent, CurrentTime);
      }
      return;
    case FocusIn:
    case FocusOut: {
      const XFocusChangeEvent& f = e.xfocus;
      // The window under the pointer hears of the keyboard while the root holds it (the window
      // that had it went away, and the program gives it to another next): that window is given
      // nothing, and activating it would make activation follow the pointer.
      if (f.mode == NotifyGrab || f.mode == NotifyUngrab || f.detail == NotifyInferior ||
          f.detail == NotifyPointer)
        return;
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
    case ClientMessage:
      if (e.xclient.message_type == wmProtocols_ && e.xclient.format == 32 &&
          (Atom)e.xclient.data.l[0] == wmDelete_) {
        be.kind = BE_CLOSE;
        out->push_back(be);
      }
      return;
    default:
      return;
  }
}

void X11Backend::Key(X11Surface* s, XKeyEvent& k, std::vector<BackendEvent>* out) {
  const bool press = k.type == KeyPress;
  const KeySym unshifted = XLookupKeysym(&k, 0);
  KeySym typed = NoSymbol;
  std::string text;
  if (press) {
    if (!imOpened_) OpenInputMethod();
    if (s && im_ && s->ic == nullptr)
      s->ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                        s->window, XNFocusWindow, s->window, nullptr);
    if (s && s->ic) {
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
  // Ctrl without Alt or the third-level shift types the window layer's control codes: those of
  // the letters, Enter, Tab, Backspace and Esc, and nothing with a digit or a sign (the
  // display's text of Ctrl with 1 is "1").
  if (press && vk && vk != VK_PACKET && (k.state & ControlMask) &&
      !(k.state & (Mod1Mask | Mod5Mask))) {
    const BYTE c =
        KeymapCharOf(vk, (k.state & ShiftMask) != 0, true, (k.state & LockMask) != 0);
    text = c ? std::string(1, (char)c) : std::string();
  }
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
    be.surface = s ? s->id : 0;
    be.kind = press ? BE_KEY_DOWN : BE_KEY_UP;
    be.time = (DWORD)k.time;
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
