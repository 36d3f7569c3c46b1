/*
 * Allocates, measures and frees length-prefixed strings of 16-bit characters, converts them to and
 * from UTF-8, and keeps each VARIANT the sole owner of its string. The allocating functions all
 * end in SysAllocStringLen, which lays out the block; SysStringLen and SysFreeString step back
 * from the character pointer to that block, so they accept only strings made here. VariantCopy
 * relies on VariantClear to release the old value, so its destination must already be a valid
 * VARIANT.
 */
#include "platform/ole/variant.h"

#include <cstring>
#include <new>
#include <string_view>

#include "platform/base/codepage.h"

namespace {

// A string is its byte length (4 bytes), then the characters and a terminating 0; the
// pointer handed out is to the first character.
constexpr size_t kPrefixBytes = sizeof(uint32_t);
constexpr OLECHAR kReplacement = 0xFFFD;

void* BlockOf(BSTR text) { return reinterpret_cast<uint8_t*>(text) - kPrefixBytes; }

bool KnownType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_ERROR:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  const size_t bytes = size_t{length} * sizeof(OLECHAR);
  // Keeps the byte count within the 32-bit prefix and the whole block size within 32 bits too.
  if (bytes > UINT32_MAX - kPrefixBytes - sizeof(OLECHAR)) return nullptr;
  auto* block = static_cast<uint8_t*>(
      ::operator new(kPrefixBytes + bytes + sizeof(OLECHAR), std::nothrow));
  if (!block) return nullptr;
  const uint32_t prefix = uint32_t(bytes);
  std::memcpy(block, &prefix, kPrefixBytes);
  auto* chars = reinterpret_cast<OLECHAR*>(block + kPrefixBytes);
  if (text && length) std::memcpy(chars, text, bytes);
  else std::memset(chars, 0, bytes);
  chars[length] = 0;
  return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  UINT length = 0;
  while (text[length]) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  if (text) ::operator delete(BlockOf(text));
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  uint32_t bytes;
  // The length comes from the prefix, not from a scan, so zero characters inside the string are
  // counted.
  std::memcpy(&bytes, BlockOf(text), kPrefixBytes);
  return bytes / sizeof(OLECHAR);
}

BSTR SysAllocStringUtf8(const char* text) {
  if (!text) return nullptr;
  const std::string_view in(text);
  std::u16string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    uint32_t code;
    size_t step = CharDecodeUtf8(in, i, &code);
    // A malformed sequence uses up one byte, so the loop always advances and decoding resumes at
    // the next byte.
    if (step == 0) {
      code = kReplacement;
      step = 1;
    }
    i += step;
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
      // 0x200, give 0xDE00.
      code -= 0x10000;
      out.push_back(char16_t(0xD800 + (code >> 10)));
      out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(char16_t(code));
    }
  }
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(out.data()), UINT(out.size()));
}

std::string BstrToUtf8(BSTR text) {
  std::string out;
  const UINT length = SysStringLen(text);
  for (UINT i = 0; i < length; ++i) {
    uint32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      code = kReplacement;
    }
    CharAppendUtf8(code, &out);
  }
  return out;
}

void VariantInit(VARIANT* value) {
  std::memset(value, 0, sizeof(VARIANT));
  value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
  if (!KnownType(value->vt)) return DISP_E_BADVARTYPE;
  if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
  if (dest == source) return S_OK;
  if (!KnownType(source->vt)) return DISP_E_BADVARTYPE;
  HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) return hr;
  BSTR copy = nullptr;
  if (source->vt == VT_BSTR && source->bstrVal) {
    // The string is copied before the record, so running out of memory leaves the destination
    // empty instead of sharing the source's pointer, which would then be freed twice.
    copy = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    if (!copy) return E_OUTOFMEMORY;
  }
  *dest = *source;
  if (source->vt == VT_BSTR) dest->bstrVal = copy;
  return S_OK;
}
