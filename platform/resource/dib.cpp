#include "platform/resource/dib.h"

#include "platform/base/bytes.h"
#include "platform/resource/format.h"

namespace {

constexpr int32_t DIB_MAX_SIDE = 16384;
constexpr uint32_t DIB_MAX_HEADER = 124;
constexpr uint32_t DIB_MASK_BYTES = 12;  // three bit-field masks after a 40-byte header

uint64_t RowBytes(uint64_t width, uint64_t bitCount) { return (width * bitCount + 31) / 32 * 4; }

}  // namespace

bool ResDibHeaderLayout(const uint8_t* dib, size_t bytes, bool iconForm, ResDibLayout* layout) {
  if (bytes < RES_DIB_INFO_BYTES) return false;
  ResDibLayout l;
  l.headerBytes = LeGetU32(dib);
  l.width = static_cast<int32_t>(LeGetU32(dib + 4));
  int32_t height = static_cast<int32_t>(LeGetU32(dib + 8));
  const uint16_t planes = LeGetU16(dib + 12);
  l.bitCount = LeGetU16(dib + 14);
  l.compression = LeGetU32(dib + 16);
  const uint32_t colorsUsed = LeGetU32(dib + 32);

  // The header itself.
  if (l.headerBytes < RES_DIB_INFO_BYTES || l.headerBytes > DIB_MAX_HEADER) return false;
  if (l.headerBytes > bytes || planes != 1) return false;
  if (l.width <= 0 || l.width > DIB_MAX_SIDE || height <= 0) return false;
  if (iconForm) {
    if (height % 2 != 0) return false;
    height /= 2;
  }
  if (height > DIB_MAX_SIDE) return false;
  l.height = height;
  switch (l.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  if (l.compression == RES_BI_BITFIELDS) {
    if (l.bitCount != 16 && l.bitCount != 32) return false;
  } else if (l.compression != RES_BI_RGB) {
    return false;
  }

  // Masks and colour table.
  if (l.bitCount <= 8) {
    const uint32_t full = 1u << l.bitCount;
    if (colorsUsed > full) return false;
    l.colorCount = colorsUsed == 0 ? full : colorsUsed;
  } else {
    if (colorsUsed > 256) return false;
    l.colorCount = colorsUsed;
  }
  uint64_t colorBytes = uint64_t{l.colorCount} * 4;
  if (l.compression == RES_BI_BITFIELDS && l.headerBytes == RES_DIB_INFO_BYTES) {
    colorBytes += DIB_MASK_BYTES;
  }

  // Rows, then the AND mask of the icon form. The sides are bounded, so every size fits.
  const uint64_t rowBytes = RowBytes(l.width, l.bitCount);
  const uint64_t bitsOffset = l.headerBytes + colorBytes;
  const uint64_t bitsBytes = rowBytes * height;
  const uint64_t maskBytes = iconForm ? RowBytes(l.width, 1) * height : 0;
  const uint64_t total = bitsOffset + bitsBytes + maskBytes;

  l.colorBytes = static_cast<uint32_t>(colorBytes);
  l.rowBytes = static_cast<uint32_t>(rowBytes);
  l.bitsOffset = static_cast<uint32_t>(bitsOffset);
  l.bitsBytes = static_cast<uint32_t>(bitsBytes);
  l.maskOffset = iconForm ? static_cast<uint32_t>(bitsOffset + bitsBytes) : 0;
  l.maskBytes = static_cast<uint32_t>(maskBytes);
  l.totalBytes = static_cast<uint32_t>(total);
  *layout = l;
  return true;
}

bool ResDibCheck(const uint8_t* dib, size_t bytes, bool iconForm, ResDibLayout* layout) {
  ResDibLayout l;
  if (!ResDibHeaderLayout(dib, bytes, iconForm, &l) || l.totalBytes > bytes) return false;
  *layout = l;
  return true;
}
