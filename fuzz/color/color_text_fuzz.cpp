// Colour texts as a settings file may hold them: reading never fails, and whatever it reads is
// in range and can be written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "color/color_text.h"
#include "foundation/res_module.h"
#include "platform/resource/resource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResLoadModule(COLOR_TEXTS_MODULE);
  // The lambda captures nothing and reads the global when the process exits, so it closes
  // whichever module is current then.
  std::atexit([] { ResModuleClose(g_resModule); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Keeps size at most CLR_TEXT_BYTES - 1, which leaves room for the terminator written at
  // text[size].
  if (size >= CLR_TEXT_BYTES) return 0;
  char text[CLR_TEXT_BYTES];
  std::memcpy(text, data, size);
  text[size] = '\0';

  // The parse result is ignored below, so the record starts as a complete colour that the checks
  // can read whatever the text was.
  ColorRec color = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {1, 2, 3, 0}};
  ClrParseText(&color, text);
  // Signed on purpose: a stored word of 65535 becomes -1 and fails the range check.
  const int hue = static_cast<int16_t>(ClrGetWord(color, 0));
  switch (color.model) {
    case CLR_CMYK_PERCENT:
      for (uint8_t c : color.comp) {
        if (c > 100) __builtin_trap();
      }
      break;
    case CLR_HSB:
    case CLR_HLS:
      if (hue < 0 || hue > 360) __builtin_trap();
      break;
    case CLR_BW:
      if (color.comp[0] > 1 || color.comp[1] || color.comp[2] || color.comp[3]) __builtin_trap();
      break;
    case CLR_CATALOG:
    case CLR_SPOT_LAB:
      if (ClrGetWord(color, 2) > 100) __builtin_trap();
      break;
  }
  // Only the low byte counts, so a kind of 0x0100 would trap.
  if ((color.kind & 0xFF) == 0) __builtin_trap();

  char out[CLR_TEXT_BYTES];
  ClrFormatText(&color, out);
  if (std::strlen(out) >= CLR_TEXT_BYTES) __builtin_trap();
  ClrParseText(&color, out);
  return 0;
}
