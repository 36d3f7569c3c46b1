// Pen tablet input: the pressure of the pen (0 to 10000) and whether its eraser end is used, for
// each mouse move and press of the drawing view, from the display's tablet. Without a tablet
// the record is null and every query answers its default. The caller owns the record that
// `TabletCreate` returns and gives it back to `TabletDestroy`.
#pragma once
#include "platform/backend/backend.h"
#include "platform/base/types.h"

inline constexpr int TABLET_MAX_PRESSURE = 10000;
inline constexpr int TABLET_CALIBRATION_PRESSES = 5;
inline constexpr int TABLET_PRESSURE_FLOOR = 0;

struct TabletRec {
  int32_t kind = 0;             // 1 once the tablet is open
  BackendSurface context = 0;   // the surface the display reports the pen over; 0: not open
  double scale = 0;             // TABLET_MAX_PRESSURE / (maxPressure - threshold)
  int32_t threshold = 0;        // the pressure at which the pen counts as pressing
  int32_t maxPressure = 0;      // the largest normal pressure of the device
  int32_t calibration = 0;      // tip presses left for calibrating the threshold; 0: calibrated
  int32_t eraserDetect = 0;     // the device tells the eraser end apart
  int32_t hasPressure = 0;      // the device reports normal pressure
  UINT calibrationButtons = 0;  // the pen's buttons in the last report calibration saw
};

// Opens the tablet for the top-level `window`; null when the display has none.
TabletRec* TabletCreate(HWND window);
// Closes the tablet and frees the record; null is ignored.
void TabletDestroy(TabletRec* tablet);
// The pressure of the latest pen report, and in `*eraserOut` whether the eraser end made it
// (left as it was when the device cannot tell); `def` for a null record, without a report
// since the last read, or for a report without pressure. `window` and `message` are the mouse
// message's own and do not change the answer.
int32_t TabletReadPressure(TabletRec* tablet, HWND window, UINT message, int32_t def,
                           int32_t* eraserOut);
// Whether the tablet reports pressure; 0 for null.
int32_t TabletHasPressure(const TabletRec* tablet);

// The arithmetic on the record, apart from any display.
// Takes the device's description: the pressure range, which starts calibrating, and the ends
// of the pen; 1 when the tablet has pressure or tells the eraser apart.
int TabletSetDevice(TabletRec* tablet, const BackendTabletInfo& info);
// Lowers the threshold to the pressure of each new tip press among `packets` (oldest first)
// until TABLET_CALIBRATION_PRESSES presses were seen.
void TabletCalibrate(TabletRec* tablet, const BackendPenPacket* packets, int count);
// The pressure of the newest of the reports queued since the last read (`count` of them,
// oldest first), calibrating over all of them first, as `TabletReadPressure` describes.
int32_t TabletPacketPressure(TabletRec* tablet, const BackendPenPacket* packets, int count,
                             int32_t def, int32_t* eraserOut);
