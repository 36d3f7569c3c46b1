// Reads any bytes as a packed DIB with both colour usages and, when it is taken, draws it
// through every call that reads DIB pixels.
#include <cstring>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes in a block of their own, so that reading past them is caught.
  std::vector<uint8_t> dib(data, data + size);
  static const HDC dc = [] {
    const HDC made = CreateCompatibleDC(0);
    SelectObject(made, CreateBitmap(24, 16, 1, 32, nullptr));
    return made;
  }();
  for (UINT usage : {DIB_RGB_COLORS, DIB_PAL_COLORS}) {
    DibLayout layout;
    if (!DibCheckPacked(dib.data(), dib.size(), usage, &layout)) continue;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const uint8_t* bits = dib.data() + layout.headerBytes + layout.colorBytes;
    StretchDIBits(dc, 0, 0, 24, 16, 0, 0, layout.width, layout.height, bits, info, usage, SRCCOPY);
    StretchDIBits(dc, 20, 10, -7, -5, 1, 1, 3, 2, bits, info, usage, SRCINVERT);
    SetDIBitsToDevice(dc, -2, -2, 30, 20, 0, 0, 0, static_cast<UINT>(layout.height), bits, info,
                      usage);
    if (const HBRUSH brush = CreateDIBPatternBrushPt(dib.data(), usage)) {
      const HGDIOBJ old = SelectObject(dc, brush);
      PatBlt(dc, 0, 0, 24, 16, PATINVERT);
      SelectObject(dc, old);
      DeleteObject(brush);
    }
    void* sectionBits = nullptr;
    if (const HBITMAP section = CreateDIBSection(dc, info, usage, &sectionBits, 0, 0)) {
      std::memcpy(sectionBits, bits, layout.imageBytes);
      const HDC source = CreateCompatibleDC(dc);
      const HGDIOBJ old = SelectObject(source, section);
      BitBlt(dc, 0, 0, 24, 16, source, 0, 0, SRCCOPY);
      BitBlt(source, 0, 0, 24, 16, dc, 0, 0, SRCAND);
      SelectObject(source, old);
      DeleteDC(source);
      DeleteObject(section);
    }
  }
  return 0;
}
