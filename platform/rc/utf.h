// UTF-8 checks and the conversion to UTF-16 that the compiled templates carry.
#pragma once
#include <string>
#include <string_view>

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool RcUtf8Valid(std::string_view text);

// Converts well-formed UTF-8 to UTF-16; false (and `out` unchanged) for malformed input.
bool RcUtf8ToUtf16(std::string_view text, std::u16string* out);
