/*
 * Ties whole-number settings to the unit spin controls of the preferences pages.
 */
#include "ui/shell/prefs_fields.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/units.h"

bool PrefsAttachNumber(CUnitSpinField& field, CWnd* page, int id, int min, int max, int value) {
  if (!field.SubclassDlgItem(UINT(id), page)) return false;
  field.SetParams(min, max, value, nullptr, UNIT_COUNT_WHOLE, 1, UNIT_COUNT_WHOLE, 0, 1.0);
  return true;
}

void PrefsExchangeNumber(CDataExchange* pDX, CUnitSpinField& field, int& value) {
  // A field that was never attached leaves the value alone.
  if (field.m_hWnd == 0) return;
  if (!pDX->m_bSaveAndValidate) {
    field.SetValue(value, UNIT_COUNT_WHOLE);
    return;
  }
  field.CommitText();
  value = (int)field.GetValue(UNIT_COUNT_WHOLE);
}

int PrefsTypedNumber(const CUnitSpinField& field) {
  char text[32] = {};
  ::GetWindowTextA(field.m_hWnd, text, sizeof text);
  const double typed = std::strtod(text, nullptr);
  // With limits 1 to 1000, an empty text reads as 0 and gives 1, and 12.7 gives 12.
  return (int)std::clamp(typed, field.GetMin(UNIT_COUNT_WHOLE), field.GetMax(UNIT_COUNT_WHOLE));
}
