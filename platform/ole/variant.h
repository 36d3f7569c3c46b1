// Automation values: system strings (BSTR) of 16-bit characters and the 16-byte VARIANT of the
// scalar types, strings and error values. A VARIANT owns the string it holds; VariantClear
// frees it and VariantCopy copies it. Texts enter and leave as UTF-8.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/types.h"

typedef int32_t HRESULT;
typedef int32_t SCODE;
typedef uint16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;

#define S_OK ((HRESULT)0)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_FAIL ((HRESULT)0x80004005)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008)
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#define FAILED(hr) ((HRESULT)(hr) < 0)

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_ERROR = 10,
  VT_BOOL = 11,
};

// The type, three reserved words and an 8-byte value.
struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    int16_t iVal;
    int32_t lVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    uint64_t bytes;  // the value slot as a whole
  };
};
static_assert(sizeof(VARIANT) == 16, "VARIANT keeps its 16-byte layout");

// A new string of the characters up to the terminating 0 (null for null); null when out of
// memory. SysAllocStringLen takes `length` characters (0 ones too) and terminates them.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Null is accepted.
void SysFreeString(BSTR text);
// Characters, without the terminator; 0 for null.
UINT SysStringLen(BSTR text);

// A new string of a UTF-8 text (null for null): each code point becomes one 16-bit character,
// or a surrogate pair past U+FFFF; a malformed sequence becomes U+FFFD.
BSTR SysAllocStringUtf8(const char* text);
// The UTF-8 form of a string; an unpaired surrogate becomes U+FFFD. Empty for null.
std::string BstrToUtf8(BSTR text);

// Makes an empty VARIANT (VT_EMPTY).
void VariantInit(VARIANT* value);
// Frees what the VARIANT holds and makes it empty; DISP_E_BADVARTYPE for a type outside those
// above (the VARIANT stays as it was).
HRESULT VariantClear(VARIANT* value);
// Clears `dest`, then copies `source` into it, a string as a new copy; E_OUTOFMEMORY leaves
// `dest` empty, a source of a type outside those above is refused (DISP_E_BADVARTYPE) with
// `dest` as it was. Copying a VARIANT onto itself does nothing.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
