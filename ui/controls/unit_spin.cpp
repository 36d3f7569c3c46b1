// The unit spin field's value: limits, step, units, showing the value, stepping it and reading
// typed text.
#include "ui/controls/unit_spin.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/user/msgbox.h"
#include "ui/controls/range_message.h"

IMPLEMENT_DYNAMIC(CUnitSpinWnd, CSpinEditWnd)
IMPLEMENT_DYNAMIC(CUnitSpinField, CUnitSpinWnd)

namespace {

constexpr int DEFAULT_UNIT_LIST = 4;
constexpr int TYPED_UNIT_LAST = 15;  // typed unit names are those of units 1 to 15
constexpr int NAME_VARIANTS[] = {UNIT_NAME_SUFFIX, UNIT_NAME_LONG, UNIT_NAME_SHORT};

bool IsDisplayUnit(int u) { return u >= 1 && u <= UNIT_PLAIN; }

// The unit 1..15 one of whose names `word` is, or 0.
int UnitNamed(const std::string& word) {
  // Units are tried from 1 upwards, so the lowest one wins when two share a name; null and empty
  // names are passed over.
  for (int u = 1; u <= TYPED_UNIT_LAST; ++u)
    for (int variant : NAME_VARIANTS) {
      const LPCSTR name = UnitGetName(u, variant);
      if (name && *name && strcasecmp(name, word.c_str()) == 0) return u;
    }
  return 0;
}

// Raises `flag` to 1 for the call and puts its old value back.
class FlagScope {
 public:
  // The old value is saved before the flag is raised, so scopes can nest: an inner one puts back
  // 1, not 0.
  explicit FlagScope(int32_t& flag) : flag_(flag), old_(flag) { flag = 1; }
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  int32_t& flag_;
  int32_t old_;
};

}  // namespace

double CUnitSpinWnd::In(double v, int u) const {
  return u == SPIN_INTERNAL ? v : UnitToInternal(u, resolution, v);
}

double CUnitSpinWnd::Out(double v, int u) const {
  return u == SPIN_INTERNAL ? v : UnitFromInternal(u, resolution, v);
}

int CUnitSpinWnd::StepVariant() const {
  return (style & SPIN_VARIANT2) ? 2 : (style & SPIN_VARIANT1) ? 1 : 0;
}

int CUnitSpinWnd::SetParams(double min, double max, double v, const int* list, int u,
                            double stepValue, int inUnit, double r, double s) {
  resolution = r;
  scale = s;
  minValue = In(min, inUnit);
  maxValue = In(max, inUnit);
  // Stored as given; the SetValue inside Redisplay holds it to the limits.
  value = In(v, inUnit);
  step = In(stepValue, inUnit);
  autoStep = 0;  // a step given now does not follow the unit chosen below
  unitList = list ? list : UnitGetList(DEFAULT_UNIT_LIST);
  SetUnit(u);
  if (step == 0) {
    // `step` is still 0 here, so GetStep works it out from the display unit's factor, and
    // `autoStep` makes SetUnit do so again for later units.
    autoStep = 1;
    step = GetStep(SPIN_INTERNAL);
  }
  Redisplay();
  return 1;
}

double CUnitSpinWnd::GetStep(int u) const {
  double s = step;
  if (s == 0) s = UnitToInternal(unit, resolution, UnitGetFactor(unit, StepVariant(), 1));
  return Out(s, u);
}

void CUnitSpinWnd::SetStep(double v, int u) {
  step = In(v, u);
  autoStep = 0;
}

double CUnitSpinWnd::GetMax(int u) const { return Out(maxValue, u); }
void CUnitSpinWnd::SetMax(double v, int u) { maxValue = In(v, u); }
double CUnitSpinWnd::GetMin(int u) const { return Out(minValue, u); }
void CUnitSpinWnd::SetMin(double v, int u) { minValue = In(v, u); }
double CUnitSpinWnd::GetValue(int u) const { return Out(value, u); }

void CUnitSpinWnd::SetDecimals(int n) {
  // The field starts with 0, so a request for no decimals is stored as a value of its own.
  decimals = n == 0 ? UNIT_DECIMALS_NONE : n;
  Redisplay();
}

int CUnitSpinWnd::SetUnit(int u) {
  if (!IsDisplayUnit(u) || u == unit) return 0;
  unit = u;
  if (autoStep) {
    // GetStep derives a step only from 0; without the reset it would return the old unit's step.
    step = 0;
    step = GetStep(SPIN_INTERNAL);
  }
  UnitChanged();
  // The internal value is normally unchanged by a new unit, so SetValue would return early and
  // leave the old unit's text on show.
  const FlagScope force(forceDisplay);
  SetValue(GetValue(u), u);
  return 1;
}

void CUnitSpinWnd::SetResolution(double r) {
  resolution = r;
  Redisplay();
}

void CUnitSpinWnd::Redisplay() {
  const FlagScope force(forceDisplay);
  SetValue(value, SPIN_INTERNAL);
}

void CUnitSpinWnd::OnCreated() {
  CSpinEditWnd::OnCreated();
  Redisplay();
}

void CUnitSpinWnd::SetStyle(uint32_t s) {
  const uint32_t before = style;
  CSpinEditWnd::SetStyle(s);
  if ((before ^ style) & SPIN_NOUNITNAME) Redisplay();
}

// Sets `outOfRange` on each call: with limits 0 and 100, 120 becomes 100 and sets 1, while 40
// stays and sets 0. This version refuses nothing; the 0 that SetValue and StepBy handle is for
// overriding classes.
int CUnitSpinWnd::Clamp(double* v, int u) {
  outOfRange = 1;
  if (*v < GetMin(u)) *v = GetMin(u);
  else if (*v > GetMax(u)) *v = GetMax(u);
  else outOfRange = 0;
  return 1;
}

CString CUnitSpinWnd::FormatNumber(double internal) const {
  // CommitText divides by `scale` what is multiplied here: with a scale of 2, 5 is shown as 10 and
  // a typed 10 is read as 5.
  const LPCSTR text = UnitFormatEx(internal * scale, unit, resolution, decimals,
                                   (style & SPIN_KEEPZEROS) ? 0 : 1);
  return CString(text ? text : "");
}

CString CUnitSpinWnd::JoinUnit(const CString& number) const {
  const LPCSTR name = UnitGetName(unit, UNIT_NAME_SUFFIX);
  if ((style & SPIN_NOUNITNAME) || name == nullptr || *name == 0) return number;
  CString joined;
  joined.Format("%s %s", number.GetString(), name);
  return joined;
}

int CUnitSpinWnd::SetValue(double v, int u) {
  v = In(v, u);
  // Compared before clamping, so with both the maximum and the value at 100 a new 120 still goes
  // on, sets `outOfRange` and rewrites the text.
  const bool same = v == value;
  if (!forceDisplay && same) return 1;
  if (!Clamp(&v, SPIN_INTERNAL)) return 0;
  value = v;
  if (m_hWnd == 0) return 1;
  SetWindowText(IsBlank() ? "" : JoinUnit(FormatNumber(value)).GetString());
  if (notifyOnChange && !same && !IsBlank()) NotifyChange();
  SetModify(FALSE);
  return 1;
}

void CUnitSpinWnd::StepBy(int signedCount) {
  SetBlank(0);
  BeginStep();
  // Each speed level triples the step: levels 1, 2 and 3 give factors 1, 3 and 9, so a step of 10
  // with a count of -2 at speed 3 moves by -180.
  const double amount = GetStep(SPIN_INTERNAL) * signedCount * std::pow(3.0, speed - 1);
  if (!SetValue(value + amount, SPIN_INTERNAL)) MessageBeep(UINT(-1));
}

// The number is read in double precision, so that large lengths keep every digit.
int CUnitSpinWnd::CommitText() {
  CString text;
  GetWindowText(text);
  const int wasBlank = IsBlank();
  if (wasBlank) SetBlank(0);
  auto restore = [&] {
    if (wasBlank) SetBlank(1);
    else RevertText();
  };
  const char* start = text.GetString();
  char* end = nullptr;
  const double number = std::strtod(start, &end);
  // No number at all puts the old display back and still counts as success.
  if (end == start) {
    restore();
    return 1;
  }
  while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  std::string word;
  while (*end && !std::isspace(static_cast<unsigned char>(*end))) word += *end++;
  // A number alone is in the display unit. For "5 in" strtod stops after the 5 and the word is
  // "in"; text after that word is ignored.
  int from = unit;
  if (!word.empty()) {
    from = UnitNamed(word);
    if (from == 0) {
      restore();
      return 0;
    }
  }
  const double v = UnitToInternal(from, resolution, number / scale);
  int result;
  {
    // Forcing rewrites the typed text in the field's own format even when the value is the same;
    // the other flag lets a real change notify.
    const FlagScope notify(notifyOnChange), force(forceDisplay);
    result = SetValue(v, SPIN_INTERNAL);
  }
  if (result && wasBlank) SetBlank(0);
  return result;
}

int CUnitSpinWnd::ReportOutOfRange(int show) {
  // Committing first makes `outOfRange` speak for the text now in the field. The value in the
  // message is the one already clamped.
  CommitText();
  if (outOfRange && show) {
    const std::string text = RangeMessageText(FormatNumber(minValue).GetString(),
                                              FormatNumber(maxValue).GetString(),
                                              FormatNumber(value).GetString(), unit);
    MessageBoxA(m_hWnd, text.c_str(), RangeMessageCaption("").c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
  return outOfRange;
}

int CUnitSpinField::SetParams(double min, double max, double v, const int* list, int u,
                              double stepValue, int inUnit, double r, double s) {
  const int result = CUnitSpinWnd::SetParams(min, max, v, list, u, stepValue, inUnit, r, s);
  if (m_hWnd) ApplyStyle();
  return result;
}

void CUnitSpinField::PostNcDestroy() {
  if (ownsSelf) delete this;
}

int UnitSpinAttach(HWND dialog, int itemId, double min, double max, double value,
                   const int* unitList, int unit, double step, int inUnit, double resolution,
                   double scale, int style) {
  auto* field = new CUnitSpinField;
  if (style != -1) field->SetStyle(uint32_t(style));
  if (!field->SubclassDlgItem(UINT(itemId), CWnd::FromHandle(dialog))) {
    delete field;
    return 0;
  }
  // Set only once the window is attached; before that the failure path above deletes the field
  // itself.
  field->ownsSelf = 1;
  return field->SetParams(min, max, value, unitList, unit, step, inUnit, resolution, scale);
}

CWnd* DlgItemWndObject(HWND dialog, int itemId) {
  // Unlike FromHandle, this makes no temporary object for an unattached window.
  return CWnd::FromHandlePermanent(::GetDlgItem(dialog, itemId));
}
