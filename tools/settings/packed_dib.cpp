/*
 * Makes bitmaps whose header, colour table and pixel rows share one memory block. DibCreate gets
 * the size from DibPackedBytes, where 0 means refused, then fills in the header.
 */
#include "tools/settings/packed_dib.h"

#include <cstring>

#include "foundation/memory/memory.h"

namespace {

bool DepthKnown(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
size_t RowBytes(int32_t width, int bits) { return (size_t(width) * size_t(bits) + 31) / 32 * 4; }

}  // namespace

void DibInitHeader(BITMAPINFOHEADER* header, int32_t width, int32_t height, int bits) {
  std::memset(header, 0, sizeof *header);
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = WORD(bits);
  header->biCompression = BI_RGB;
  // A negative height marks a top-down bitmap, so the size uses its absolute value.
  header->biSizeImage = DWORD(RowBytes(width, bits) * size_t(height < 0 ? -height : height));
}

size_t DibPackedBytes(int32_t width, int32_t height, int bits) {
  if (width < 1 || height < 1 || width > DIB_MAX_SIDE || height > DIB_MAX_SIDE || !DepthKnown(bits))
    return 0;
  // Up to 8 bits a full colour table is counted: 256 entries, or 1024 bytes, at 8 bits.
  const size_t colours = bits <= 8 ? (size_t(1) << bits) * sizeof(RGBQUAD) : 0;
  return sizeof(BITMAPINFOHEADER) + colours + RowBytes(width, bits) * size_t(height);
}

void* DibCreate(int32_t width, int32_t height, int bits) {
  const size_t bytes = DibPackedBytes(width, height, bits);
  void* dib = bytes ? MemAlloc(bytes) : nullptr;
  // Only the header is written; the caller fills the colour table and pixels.
  if (dib) DibInitHeader(static_cast<BITMAPINFOHEADER*>(dib), width, height, bits);
  return dib;
}

void DibFree(void** dib) {
  if (!dib) return;
  MemFree(*dib);
  *dib = nullptr;
}
