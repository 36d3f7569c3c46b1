// Drops from other programs, as an XDND (version 5) target: surfaces that take drops carry
// XdndAware; a source's enter, positions, leave and drop go to the drop sink, and the window
// layer's answers go back to the source as XdndStatus and XdndFinished. The window layer reads
// the data from XdndSelection through the selections.
#include <X11/Xatom.h>

#include "platform/backend/x11/x11_backend_state.h"
#include "platform/base/trace.h"

namespace {

constexpr long XDND_VERSION = 5;
constexpr long XDND_OLDEST = 3;  // the first version whose enter names the types as it does now
// The most types of a drag the program looks at.
constexpr long MAX_DRAG_TYPES = 256;

}  // namespace

void X11Backend::InternDropAtoms() {
  xdnd_.aware = A("XdndAware");
  xdnd_.enter = A("XdndEnter");
  xdnd_.position = A("XdndPosition");
  xdnd_.status = A("XdndStatus");
  xdnd_.leave = A("XdndLeave");
  xdnd_.drop = A("XdndDrop");
  xdnd_.finished = A("XdndFinished");
  xdnd_.typeList = A("XdndTypeList");
  xdnd_.copy = A("XdndActionCopy");
  xdnd_.move = A("XdndActionMove");
  xdnd_.link = A("XdndActionLink");
}

void X11Backend::AcceptDrops(BackendSurface surface) {
  std::lock_guard<std::mutex> guard(lock_);
  const X11Surface* s = Find(surface);
  if (s == nullptr) return;
  XChangeProperty(display_, s->window, xdnd_.aware, XA_ATOM, 32, PropModeReplace,
                  (const unsigned char*)&XDND_VERSION, 1);
  XFlush(display_);
}

Atom X11Backend::DropAction(UINT effect) const {
  if (effect & BDE_MOVE) return xdnd_.move;
  if (effect & BDE_COPY) return xdnd_.copy;
  if (effect & BDE_LINK) return xdnd_.link;
  return None;
}

void X11Backend::SendToSource(Atom type, long l1, long l2, long l3, long l4) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.display = display_;
  e.xclient.window = dragIn_.source;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)dragIn_.target;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(display_, dragIn_.source, False, NoEventMask, &e);
  XFlush(display_);
}

void X11Backend::AnswerDrop(BackendSurface surface, UINT effect) {
  std::lock_guard<std::mutex> guard(lock_);
  if (dragIn_.source == None || dragIn_.surface != surface || dragIn_.dropped) return;
  // Bit 1 asks for a position at every move: the answer may change anywhere on the surface.
  SendToSource(xdnd_.status, (effect ? 1 : 0) | 2, 0, 0, (long)DropAction(effect));
}

void X11Backend::FinishDrop(BackendSurface surface, UINT effect) {
  std::lock_guard<std::mutex> guard(lock_);
  if (dragIn_.source == None || dragIn_.surface != surface || !dragIn_.dropped) return;
  const bool told = dragIn_.version >= 5;  // older sources hear only that it ended
  SendToSource(xdnd_.finished, told && effect ? 1 : 0, told ? (long)DropAction(effect) : 0, 0, 0);
  dragIn_ = {};
}

std::vector<std::string> X11Backend::DragTypes(const XClientMessageEvent& m) {
  std::vector<Atom> atoms;
  if (m.data.l[1] & 1) {
    // More than three types: the source's list.
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, (Window)m.data.l[0], xdnd_.typeList, 0, MAX_DRAG_TYPES, False,
                           XA_ATOM, &type, &format, &n, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data)
      for (unsigned long i = 0; i < n; ++i) atoms.push_back(reinterpret_cast<const Atom*>(data)[i]);
    if (data) XFree(data);
  } else {
    for (int i = 2; i <= 4; ++i) atoms.push_back((Atom)m.data.l[i]);
  }
  std::vector<std::string> types;
  for (Atom a : atoms) {
    if (a == None) continue;
    if (char* name = XGetAtomName(display_, a)) {
      types.push_back(name);
      XFree(name);
    }
  }
  return types;
}

UINT X11Backend::PointerKeys() {
  Window root = None, child = None;
  int rx = 0, ry = 0, x = 0, y = 0;
  unsigned mask = 0;
  if (!XQueryPointer(display_, root_, &root, &child, &rx, &ry, &x, &y, &mask)) return 0;
  return ((mask & Button1Mask) ? BDK_LBUTTON : 0) | ((mask & Button3Mask) ? BDK_RBUTTON : 0) |
         ((mask & Button2Mask) ? BDK_MBUTTON : 0) | ((mask & ShiftMask) ? BDK_SHIFT : 0) |
         ((mask & ControlMask) ? BDK_CONTROL : 0) | ((mask & Mod1Mask) ? BDK_ALT : 0);
}

bool X11Backend::DropMessage(const XClientMessageEvent& m, std::vector<BackendDropEvent>* out) {
  const Atom t = m.message_type;
  if (m.format != 32 ||
      (t != xdnd_.enter && t != xdnd_.position && t != xdnd_.leave && t != xdnd_.drop))
    return false;
  auto it = byWindow_.find(m.window);
  const X11Surface* s = it == byWindow_.end() ? nullptr : Find(it->second);
  const Window source = (Window)m.data.l[0];
  if (s == nullptr || source == None) return true;
  BackendDropEvent be;
  be.surface = s->id;
  if (t == xdnd_.enter) {
    const long version = (long)((unsigned long)m.data.l[1] >> 24);
    TRACE("x11 drag enter from 0x%lx on 0x%lx, version %ld", source, m.window, version);
    if (version < XDND_OLDEST || version > XDND_VERSION) return true;
    if (dragIn_.source != None) {
      // A source that went without leaving: its drag is over.
      BackendDropEvent gone;
      gone.kind = BD_LEAVE;
      gone.surface = dragIn_.surface;
      out->push_back(gone);
    }
    dragIn_ = {source, s->window, s->id, (int)version, false};
    be.kind = BD_ENTER;
    be.types = DragTypes(m);
    out->push_back(be);
    return true;
  }
  // Messages of another drag than the one under way are passed over.
  if (source != dragIn_.source || s->id != dragIn_.surface || dragIn_.dropped) return true;
  if (t == xdnd_.position) {
    const unsigned long at = (unsigned long)m.data.l[2];
    dragIn_.point = {(LONG)(at >> 16 & 0xFFFF), (LONG)(at & 0xFFFF)};
    dragIn_.keys = PointerKeys();
    be.kind = BD_OVER;
  } else if (t == xdnd_.leave) {
    be.kind = BD_LEAVE;
    dragIn_ = {};
  } else {
    be.kind = BD_DROP;
    dragIn_.dropped = true;
  }
  be.point = dragIn_.point;
  be.keys = dragIn_.keys;
  out->push_back(be);
  return true;
}
