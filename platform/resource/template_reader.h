// A bounded cursor over the bytes of a resource template: little-endian words and zero-ended
// UTF-16 texts, read as UTF-8. A read past the end, or a text that is not well-formed UTF-16,
// clears `ok` and reads as 0 or empty from then on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct TemplateReader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool ok = true;

  TemplateReader(const void* bytes, size_t count)
      : data(static_cast<const uint8_t*>(bytes)), size(bytes ? count : 0) {}

  // `n` more bytes are there to read.
  bool Has(size_t n) const { return ok && n <= size - pos; }
  uint16_t U16();
  uint32_t U32();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  void AlignTo4();
  std::string Text();
};
