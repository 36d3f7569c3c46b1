/*
 * Keeps one map from dispatch id to method row, filled by AutoRegisterMethods and read by the
 * lookups and the type information. The rows are held by pointer, so a table has to stay in place
 * until AutoUnregisterMethods takes it out. AutoArgs is independent of the map: it converts the
 * VARIANTs of one call by the row's type codes, after which the method reads them by position.
 */
#include "automation/auto_methods.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>

#include "foundation/report.h"

namespace {

// Built on the first call, so rows can be registered even from another file's static initialisers.
std::map<DISPID, const AutoMethodRow*>& Map() {
  static std::map<DISPID, const AutoMethodRow*> rows;
  return rows;
}

bool IsTextCode(char code) { return code == VT_BSTR || code == 14; }

// The argument as a number, or as a text when it holds one; false for a type no row takes.
bool Read(const VARIANT& v, double* number, std::string* text, bool* isText) {
  *isText = false;
  switch (v.vt) {
    case VT_EMPTY: *number = 0; return true;
    case VT_I2: *number = v.iVal; return true;
    case VT_I4: *number = v.lVal; return true;
    case VT_ERROR: *number = v.scode; return true;
    case VT_BOOL: *number = v.boolVal ? 1 : 0; return true;
    case VT_R4: *number = v.fltVal; return true;
    case VT_R8: *number = v.dblVal; return true;
    case VT_BSTR:
      *text = BstrToUtf8(v.bstrVal);
      *isText = true;
      return true;
    default: return false;
  }
}

// A whole text that reads as a number.
bool ParseNumber(const std::string& text, double* number) {
  if (text.empty()) return false;
  char* end = nullptr;
  *number = std::strtod(text.c_str(), &end);
  // The parse has to reach the end of the text: "12" passes, "12px" does not, and "inf" is turned
  // down as not finite.
  return end && *end == 0 && std::isfinite(*number);
}

// Holds no data of its own and asks the map on each call, so rows registered later are found as
// well.
class CMethodTypeInfo : public ITypeInfo {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown)) {
      *object = static_cast<ITypeInfo*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetNames(DISPID id, BSTR* names, UINT maxNames, UINT* count) override {
    *count = 0;
    const AutoMethodRow* row = AutoFindMethod(id);
    if (row == nullptr) return DISP_E_MEMBERNOTFOUND;
    if (maxNames > 0) {
      names[0] = SysAllocStringUtf8(row->name);
      *count = 1;
    }
    return S_OK;
  }
  HRESULT GetIDsOfNames(OLECHAR** names, UINT count, DISPID* ids) override {
    // Names after the first would be parameter names, which the map does not know: with two names
    // the method's id is still filled in, but the status is DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    const AutoMethodRow* row = AutoFindMethodNamed(BstrToUtf8(names[0]).c_str());
    if (row) ids[0] = row->id;
    return row && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
};

}  // namespace

void AutoRegisterMethods(const AutoMethodRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const AutoMethodRow* row = &rows[i];
    auto [at, added] = Map().emplace(row->id, row);
    if (added && std::strlen(row->paramTypes) <= AUTO_MAX_PARAMS) continue;
    if (added) Map().erase(at);
    // After the erase `at` is no longer valid; testing `added` first keeps it from being read.
    if (!added && at->second == row) continue;
    char text[96];
    std::snprintf(text, sizeof text, "automation method %d (%s) left out", int(row->id), row->name);
    ReportError(REPORT_CODE_INVALID_ARG, __FILE__, __LINE__, text, 0);
  }
}

void AutoUnregisterMethods(const AutoMethodRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    auto at = Map().find(rows[i].id);
    // A row that was left out at registration must not remove the other row that holds its id.
    if (at != Map().end() && at->second == &rows[i]) Map().erase(at);
  }
}

const AutoMethodRow* AutoFindMethod(DISPID id) {
  auto at = Map().find(id);
  return at == Map().end() ? nullptr : at->second;
}

const AutoMethodRow* AutoFindMethodNamed(const char* name) {
  for (const auto& [id, row] : Map())
    if (strcasecmp(row->name, name) == 0) return row;
  return nullptr;
}

std::vector<const AutoMethodRow*> AutoRegisteredMethods() {
  std::vector<const AutoMethodRow*> rows;
  for (const auto& [id, row] : Map()) rows.push_back(row);
  return rows;
}

ITypeInfo* AutoMethodTypeInfo() {
  static CMethodTypeInfo info;
  return &info;
}

HRESULT AutoArgs::Take(const char* paramTypes, const VARIANT* values, UINT count,
                       UINT* badIndex) {
  m_values.assign(count, Value{});
  for (UINT i = 0; i < count; ++i) {
    Value& out = m_values[i];
    double number = 0;
    bool isText = false;
    bool ok = Read(values[i], &number, &out.text, &isText);
    if (ok && IsTextCode(paramTypes[i])) {
      // An empty value stays the empty text instead of becoming "0"; 17 digits bring a double back
      // unchanged.
      if (!isText && values[i].vt != VT_EMPTY) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.17g", number);
        out.text = digits;
      }
    } else if (ok) {
      if (isText) ok = ParseNumber(out.text, &number);
      // An integer parameter takes the number rounded, when its type holds that.
      const bool real = paramTypes[i] == VT_R4 || paramTypes[i] == VT_R8;
      const bool small = paramTypes[i] == VT_I2;
      const double rounded = std::round(number);
      // For VT_I2, 32767.4 rounds to 32767 and fits, while 32767.5 rounds to 32768 and overflows.
      const bool fits = small ? rounded >= INT16_MIN && rounded <= INT16_MAX
                              : rounded >= INT32_MIN && rounded <= INT32_MAX;
      if (ok && !real && !fits) {
        if (badIndex) *badIndex = i;
        return DISP_E_OVERFLOW;
      }
      out.real = number;
      // A real outside the 32-bit range leaves 0 here, since casting it would be undefined.
      out.integer = fits ? int32_t(rounded) : 0;
      // Tested before rounding: 0.4 is true although it rounds to 0.
      if (paramTypes[i] == VT_BOOL) out.integer = number != 0;
    }
    if (!ok) {
      if (badIndex) *badIndex = i;
      return DISP_E_TYPEMISMATCH;
    }
  }
  return S_OK;
}

void AutoArgs::Return(int32_t value) {
  if (m_result == nullptr) return;
  // Frees what the place held, so it must be an initialised VARIANT by now.
  VariantClear(m_result);
  m_result->vt = VT_I4;
  m_result->lVal = value;
}
