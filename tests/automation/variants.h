// VARIANTs for the tests of recorded calls: a value of a type (integers, reals, truth values,
// error values, texts), and an integer or a text alone. The string a text holds is the caller's
// to clear.
#pragma once
#include <cstdint>
#include <string>

#include "platform/ole/variant.h"

inline VARIANT Var(VARTYPE type, double number, const char* text = nullptr) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  switch (type) {
    case VT_I2: v.iVal = int16_t(number); break;
    case VT_I4: v.lVal = int32_t(number); break;
    case VT_ERROR: v.scode = int32_t(uint32_t(number)); break;
    case VT_R4: v.fltVal = float(number); break;
    case VT_R8: v.dblVal = number; break;
    case VT_BOOL: v.boolVal = number ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_BSTR: v.bstrVal = SysAllocStringUtf8(text); break;
    default: break;
  }
  return v;
}

inline VARIANT VarInt(int32_t value) { return Var(VT_I4, value); }
inline VARIANT VarText(const std::string& text) { return Var(VT_BSTR, 0, text.c_str()); }
