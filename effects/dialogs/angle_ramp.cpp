/*
 * Keeps an angle field and its ramp to the same range and turns the ramp's drag notifications into
 * angles.
 */
#include "effects/dialogs/angle_ramp.h"

#include "foundation/units.h"
#include "platform/user/messages.h"
#include "ui/controls/hue_ramp_item.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

namespace {

// Both ends are allowed, so 0 and 360 remain two distinct values.
constexpr int ANGLE_MAX = 360;
constexpr int ANGLE_DIGITS = 3;

}  // namespace

void AngleFieldAndRampSetUp(HWND dialog, int fieldId, int rampId, int32_t angle) {
  VfAttach(dialog, fieldId, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfSetLimits(dialog, fieldId, 0.0, ANGLE_MAX, angle, nullptr, UNIT_PLAIN, 0, 1, UNIT_PLAIN);
  VfLimitText(dialog, fieldId, ANGLE_DIGITS);
  VfSetRounding(dialog, fieldId, 0);
  AngleRampShow(dialog, rampId, angle);
}

void AngleRampShow(HWND dialog, int rampId, int32_t angle) {
  // The ramp is moved by setting its whole range again with the new position.
  RampSetRange(dialog, rampId, 0, ANGLE_MAX, 1, angle);
}

bool AngleRampNotified(LPARAM lParam, int rampId, int32_t* angle) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The notification's code field carries the angle itself, so the sender's id is the only thing
  // that tells it apart.
  if (!header || header->idFrom != UINT_PTR(rampId)) return false;
  *angle = int32_t(header->code);
  return true;
}
