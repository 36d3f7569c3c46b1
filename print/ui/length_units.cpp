/*
 * Serves the print dialogs' length display: a unit checked against those allowed, the resolution
 * pixel lengths need, and a unit combo whose entry n holds unit n + 1.
 */
#include "print/ui/length_units.h"

#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "print/print_job.h"
#include "print/print_settings.h"

namespace {
constexpr int kUnitChoices = 7;
}

int PrnUiLengthUnit(const PrintJob* job) {
  const int unit = job->dialogState ? int(job->dialogState->unitCode) : int(UNIT_INCH);
  return PrnUnitAllowed(unit) ? unit : UNIT_INCH;
}

double PrnUiResolution(const PrintJob* job) {
  // At 600 dpi this is 600 × 39370.08, about 23.6 million; a missing dpi takes the default.
  return job->dpiX > 0 ? job->dpiX * (1000 / 0.0254) : UNIT_DEFAULT_RESOLUTION;
}

void PrnUiFillUnits(HWND dialog, int comboId, int unit) {
  const HWND combo = GetDlgItem(dialog, comboId);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (int u = 1; u <= kUnitChoices; ++u) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(UnitGetName(u, UNIT_NAME_LONG)));
  // An unknown unit selects -1, which leaves the combo blank.
  SendMessageA(combo, CB_SETCURSEL, WPARAM(unit >= 1 && unit <= kUnitChoices ? unit - 1 : -1), 0);
}
