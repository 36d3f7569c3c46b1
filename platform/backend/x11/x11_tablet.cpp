// The X11 backend's pen tablet: the pens found among the devices of the X Input extension,
// their events selected on the surface the tablet is opened for, and a queue of the reports
// that the display thread fills and the program's reads empty.
#include "platform/backend/x11/x11_tablet.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/backend/x11/x11_backend_state.h"
#include "platform/base/trace.h"

bool X11NamesEraser(const char* name) {
  if (name == nullptr) return false;
  static const char WORD[] = "eraser";
  const size_t n = std::strlen(name), w = sizeof WORD - 1;
  for (size_t i = 0; i + w <= n; ++i) {
    size_t k = 0;
    while (k < w && std::tolower((unsigned char)name[i + k]) == WORD[k]) ++k;
    if (k == w) return true;
  }
  return false;
}

bool X11ValuatorValue(const XIValuatorState& valuators, int number, double* value) {
  if (number < 0 || number >= valuators.mask_len * 8 || !XIMaskIsSet(valuators.mask, number))
    return false;
  // The values come in the order of the mask's set bits.
  int index = 0;
  for (int i = 0; i < number; ++i)
    if (XIMaskIsSet(valuators.mask, i)) ++index;
  *value = valuators.values[index];
  return true;
}

BackendPenPacket X11PenPacket(const XIDeviceEvent& event, X11Pen* pen, double minimum,
                              double maximum) {
  double raw = 0;
  if (X11ValuatorValue(event.valuators, pen->valuator, &raw)) pen->pressure = raw;
  double p = pen->pressure;
  if (pen->maximum > pen->minimum && (pen->minimum != minimum || pen->maximum != maximum))
    p = minimum + (p - pen->minimum) * (maximum - minimum) / (pen->maximum - pen->minimum);
  BackendPenPacket packet;
  packet.cursor = pen->eraser ? BACKEND_PEN_ERASER : BACKEND_PEN_TIP;
  packet.pressure = (int)std::lround(std::clamp(p, minimum, maximum));
  // Bit b of the packet's buttons is button b + 1; a button event's mask holds the buttons as
  // they were before it.
  for (int b = 1; b < event.buttons.mask_len * 8 && b <= 32; ++b)
    if (XIMaskIsSet(event.buttons.mask, b)) packet.buttons |= 1u << (b - 1);
  if (event.detail >= 1 && event.detail <= 32) {
    const UINT bit = 1u << (event.detail - 1);
    if (event.evtype == XI_ButtonPress) packet.buttons |= bit;
    if (event.evtype == XI_ButtonRelease) packet.buttons &= ~bit;
  }
  return packet;
}

namespace {

// The tool type a tablet driver gives a device, as an atom's name ("ERASER"); empty for none.
std::string ToolType(Display* display, int device) {
  const Atom property = XInternAtom(display, X11_TOOL_TYPE_PROPERTY, True);
  if (property == None) return {};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XIGetProperty(display, device, property, 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                    &data) == Success &&
      type == XA_ATOM && format == 32 && count == 1) {
    const Atom tool = static_cast<Atom>(*reinterpret_cast<const long*>(data));
    if (char* text = XGetAtomName(display, tool)) {
      name = text;
      XFree(text);
    }
  }
  if (data) XFree(data);
  return name;
}

}  // namespace

std::vector<X11Pen> X11Backend::FindPens() {
  std::vector<X11Pen> pens;
  int major = 2, minor = 0;
  if (xiOpcode_ == 0 || XIQueryVersion(display_, &major, &minor) != Success) return pens;
  const Atom pressure = XInternAtom(display_, X11_PRESSURE_LABEL, True);
  if (pressure == None) return pens;  // no device of the server has ever told a pressure
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
  for (int i = 0; devices && i < count; ++i) {
    const XIDeviceInfo& d = devices[i];
    if (!d.enabled || (d.use != XISlavePointer && d.use != XIFloatingSlave)) continue;
    for (int c = 0; c < d.num_classes; ++c) {
      if (d.classes[c]->type != XIValuatorClass) continue;
      const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(d.classes[c]);
      if (v->label != pressure || v->max <= v->min) continue;
      X11Pen pen;
      pen.device = d.deviceid;
      pen.valuator = v->number;
      pen.minimum = v->min;
      pen.maximum = v->max;
      pen.pressure = v->value;
      pen.eraser = X11NamesEraser(d.name) || X11NamesEraser(ToolType(display_, d.deviceid).c_str());
      TRACE("x11 pen device %d \"%s\" pressure %g..%g%s", d.deviceid, d.name, v->min, v->max,
            pen.eraser ? " eraser" : "");
      pens.push_back(pen);
      break;
    }
  }
  if (devices) XIFreeDeviceInfo(devices);
  return pens;
}

// The pens' own events only, device by device: the core pointer's events, which the window
// layer takes, come from the master device and stay as they are.
void X11Backend::SelectPenEvents(Window window, const std::vector<X11Pen>& pens, bool on) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (on) {
    XISetMask(bits, XI_Motion);
    XISetMask(bits, XI_ButtonPress);
    XISetMask(bits, XI_ButtonRelease);
  }
  std::vector<XIEventMask> masks;
  for (const X11Pen& pen : pens) masks.push_back({pen.device, (int)sizeof bits, bits});
  if (!masks.empty()) XISelectEvents(display_, window, masks.data(), (int)masks.size());
  XFlush(display_);
}

void X11Backend::SelectHierarchy(bool on) {
  unsigned char bits[XIMaskLen(XI_HierarchyChanged)] = {};
  if (on) XISetMask(bits, XI_HierarchyChanged);
  XIEventMask mask = {XIAllDevices, (int)sizeof bits, bits};
  XISelectEvents(display_, root_, &mask, 1);
  XFlush(display_);
}

// Devices came or went: the pens are found again, and those that were there keep their last
// pressure.
void X11Backend::RefreshPens() {
  std::vector<X11Pen> pens = FindPens();
  std::lock_guard<std::mutex> guard(lock_);
  if (penWindow_ == None) return;
  for (X11Pen& pen : pens)
    for (const X11Pen& known : pens_)
      if (known.device == pen.device) pen.pressure = known.pressure;
  SelectPenEvents(penWindow_, pens, true);
  pens_ = std::move(pens);
}

bool X11Backend::OpenTablet(BackendSurface surface, BackendTabletInfo* info) {
  CloseTablet();
  const Window window = WindowOf(surface);
  if (window == None) return false;
  std::vector<X11Pen> pens = FindPens();
  if (pens.empty()) return false;
  // The first pen's range is the tablet's; the other ends' reports are brought onto it. Each
  // end of a pen is a device of its own, so the eraser end is always told apart, also when it
  // comes later (drivers add a device for each tool the first time it nears the tablet).
  info->minPressure = (int)std::lround(pens[0].minimum);
  info->maxPressure = (int)std::lround(pens[0].maximum);
  info->cursorTypes = 2;
  std::lock_guard<std::mutex> guard(lock_);
  SelectPenEvents(window, pens, true);
  SelectHierarchy(true);
  pens_ = std::move(pens);
  penWindow_ = window;
  penRange_[0] = info->minPressure;
  penRange_[1] = info->maxPressure;
  penQueue_.clear();
  return true;
}

void X11Backend::CloseTablet() {
  std::lock_guard<std::mutex> guard(lock_);
  if (penWindow_ != None) {
    X11ErrorTrap trap(display_);  // the window may be gone already
    SelectPenEvents(penWindow_, pens_, false);
    SelectHierarchy(false);
    trap.Failed();
  }
  pens_.clear();
  penWindow_ = None;
  penQueue_.clear();
}

int X11Backend::TakePenPackets(BackendPenPacket* out) {
  std::lock_guard<std::mutex> guard(lock_);
  const int n = (int)penQueue_.size();
  std::copy(penQueue_.begin(), penQueue_.end(), out);
  penQueue_.clear();
  return n;
}

bool X11Backend::PenEvent(XEvent& e) {
  if (e.type != GenericEvent || xiOpcode_ == 0 || e.xcookie.extension != xiOpcode_) return false;
  if (!XGetEventData(display_, &e.xcookie)) return true;
  const int type = e.xcookie.evtype;
  if (type == XI_HierarchyChanged) {
    const auto* h = static_cast<const XIHierarchyEvent*>(e.xcookie.data);
    const bool changed =
        h->flags & (XISlaveAdded | XISlaveRemoved | XIDeviceEnabled | XIDeviceDisabled);
    XFreeEventData(display_, &e.xcookie);
    if (changed) RefreshPens();
    return true;
  }
  if (type == XI_Motion || type == XI_ButtonPress || type == XI_ButtonRelease) {
    const auto* d = static_cast<const XIDeviceEvent*>(e.xcookie.data);
    std::lock_guard<std::mutex> guard(lock_);
    for (X11Pen& pen : pens_) {
      if (pen.device != d->deviceid) continue;
      if (penQueue_.size() == (size_t)BACKEND_PEN_QUEUE) penQueue_.pop_front();
      penQueue_.push_back(X11PenPacket(*d, &pen, penRange_[0], penRange_[1]));
      break;
    }
  }
  XFreeEventData(display_, &e.xcookie);
  return true;
}
