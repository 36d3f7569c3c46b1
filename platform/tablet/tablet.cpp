// The pen tablet over the display backend's pen reports, and the arithmetic that turns the
// device's pressure into 0 to 10000: a threshold below which the pen does not press, a scale
// from the threshold to the device's maximum, and the calibration of the threshold on the first
// tip presses.
#include "platform/tablet/tablet.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/user/snapshot.h"

namespace {

// The integer quotient, as the pressure has always been scaled, unless the device has more
// levels than TABLET_MAX_PRESSURE: that quotient would be 0 and every pressure the floor.
// A threshold at the maximum counts as one level below it.
void SetScale(TabletRec* t) {
  t->threshold = std::min(t->threshold, t->maxPressure - 1);
  const double q = double(TABLET_MAX_PRESSURE) / (double(t->maxPressure) - t->threshold);
  t->scale = q >= 1 ? std::floor(q) : q;
}

void TabletClose(TabletRec* t) {
  if (t->context) BackendGet()->CloseTablet();
  t->context = 0;
}

int TabletOpen(TabletRec* t, HWND window) {
  const BackendSurface surface = WindowDisplaySurface(window);
  BackendTabletInfo info;
  if (surface == 0 || !BackendGet()->OpenTablet(surface, &info)) return 0;
  t->context = surface;
  return TabletSetDevice(t, info);
}

}  // namespace

int TabletSetDevice(TabletRec* t, const BackendTabletInfo& info) {
  if (info.maxPressure > info.minPressure) {
    t->maxPressure = info.maxPressure;
    t->hasPressure = 1;
    // The display tells no press marks of the pen: the threshold is calibrated on its presses.
    t->calibration = TABLET_CALIBRATION_PRESSES;
    t->threshold = info.minPressure;
    SetScale(t);
  }
  t->eraserDetect = info.cursorTypes > 1;
  return t->hasPressure || t->eraserDetect;
}

void TabletCalibrate(TabletRec* t, const BackendPenPacket* packets, int count) {
  for (int i = 0; i < count && t->calibration > 0; ++i) {
    const BackendPenPacket& p = packets[i];
    const bool pressed = p.buttons != t->calibrationButtons && (p.buttons & 1);
    t->calibrationButtons = p.buttons;
    if (!pressed) continue;
    const bool first = t->calibration == TABLET_CALIBRATION_PRESSES;
    t->threshold = first ? p.pressure : std::min(p.pressure, t->threshold);
    --t->calibration;
    SetScale(t);
  }
}

int32_t TabletPacketPressure(TabletRec* t, const BackendPenPacket* packets, int count, int32_t def,
                             int32_t* eraserOut) {
  if (t->context == 0 || count <= 0) return def;
  if (t->calibration > 0) TabletCalibrate(t, packets, count);
  const BackendPenPacket& newest = packets[count - 1];
  int32_t result = def;
  if (t->hasPressure && newest.pressure != 0) {
    const double scaled = (double(newest.pressure) - t->threshold) * t->scale;
    result =
        (int32_t)std::clamp(scaled, double(TABLET_PRESSURE_FLOOR), double(TABLET_MAX_PRESSURE));
  }
  if (t->eraserDetect) *eraserOut = newest.cursor == BACKEND_PEN_ERASER ? 1 : 0;
  return result;
}

TabletRec* TabletCreate(HWND window) {
  auto* t = new (std::nothrow) TabletRec();
  if (t == nullptr) return nullptr;
  if (!TabletOpen(t, window)) {
    TabletDestroy(t);
    return nullptr;
  }
  t->kind = 1;
  return t;
}

void TabletDestroy(TabletRec* t) {
  if (t == nullptr) return;
  TabletClose(t);
  delete t;
}

int32_t TabletReadPressure(TabletRec* t, HWND, UINT, int32_t def, int32_t* eraserOut) {
  if (t == nullptr || t->kind != 1) return def;
  BackendPenPacket packets[BACKEND_PEN_QUEUE];
  const int count = BackendGet()->TakePenPackets(packets);
  return TabletPacketPressure(t, packets, count, def, eraserOut);
}

int32_t TabletHasPressure(const TabletRec* t) { return t ? t->hasPressure : 0; }
