// Decodes any bytes as a PNG and, when they are taken, encodes the picture again.
#include <vector>

#include "platform/gdi/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Surface picture;
  std::vector<uint8_t> alpha;
  if (!PngDecode(data, size, &picture, &alpha)) return 0;
  std::vector<uint8_t> again;
  PngEncode(picture, alpha.empty() ? nullptr : alpha.data(), &again);
  return 0;
}
