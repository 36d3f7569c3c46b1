// Reads any bytes as a BMP file another program put on the clipboard and, when it is taken,
// converts its DIB to PNG and back, as the clipboard does for other programs.
#include <vector>

#include "platform/user/clipboard_mime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> dib, png, again;
  if (!ClipBmpToDib(data, size, &dib)) return 0;
  if (ClipDibToPng(dib.data(), dib.size(), &png)) ClipPngToDib(png.data(), png.size(), &again);
  return 0;
}
