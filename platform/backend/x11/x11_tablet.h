// Pen tablets through the X Input extension (version 2): the server's devices that report a
// pen's pressure, and their events made into the backend's pen reports. Not for callers outside
// platform/backend/x11 and its tests.
#pragma once
#include <X11/extensions/XInput2.h>

#include "platform/backend/backend.h"

// A physical device of the server that reports a pen's pressure.
struct X11Pen {
  int device = 0;    // its device id
  int valuator = 0;  // the number of its "Abs Pressure" valuator
  double minimum = 0, maximum = 0;
  bool eraser = false;  // the device is the eraser end of a pen
  // The pressure it reported last: an event carries only the valuators that changed.
  double pressure = 0;
};

inline constexpr const char* X11_PRESSURE_LABEL = "Abs Pressure";
// The device property in which tablet drivers name the tool of a device.
inline constexpr const char* X11_TOOL_TYPE_PROPERTY = "Wacom Tool Type";

// Whether a device name or a tool type names an eraser ("eraser" in any case); false for null.
bool X11NamesEraser(const char* name);
// The value of valuator `number` among those an event carries; false when it carries none.
bool X11ValuatorValue(const XIValuatorState& valuators, int number, double* value);
// The report of an XI_Motion, XI_ButtonPress or XI_ButtonRelease event of `pen`, its pressure
// brought from the pen's range onto `minimum`..`maximum` (the range the tablet reports).
BackendPenPacket X11PenPacket(const XIDeviceEvent& event, X11Pen* pen, double minimum,
                              double maximum);
