// Bitmap containers of the exchange metafile: "BM" (a DIB file), "RI" (the raster engine's image
// layout) and "PM" (a big-endian pixel map), recognised and converted into one another between
// multimedia-I/O handles. Every size, count and offset read from a container is checked against
// the container before use; one that fails is refused with 259.
#pragma once
#include <cstdint>

#include "platform/mmio/mmio.h"

// Container kinds, and their marks: the two letters read as a little-endian 16-bit number.
enum : int32_t { BMC_KIND_BM = 8, BMC_KIND_RI = 16, BMC_KIND_PM = 32 };
inline constexpr uint16_t BMC_MARK_BM = 0x4D42;
inline constexpr uint16_t BMC_MARK_RI = 0x4952;
inline constexpr uint16_t BMC_MARK_PM = 0x4D50;

inline constexpr int BMC_REFUSED = 259;
inline constexpr int32_t BMC_HEADER_BYTES = 14;
inline constexpr int32_t BMC_IMAGE_HEADER_BYTES = 140;  // the engine header of the image-file form
inline constexpr int32_t BMC_PIXMAP_HEADER_BYTES = 52;

// Flags of BmcConvert.
enum : uint32_t {
  BMC_NO_HEADER = 1,      // no 14-byte header to the destination
  BMC_SOURCE_HEADER = 2,  // the source starts with its 14-byte header
  BMC_ROWS_ALIGN_2 = 8,   // destination DIB rows aligned to 2 bytes, not 4
};

// One side of a conversion: the source's bytes to take from its handle's position, or the
// destination's bytes produced at its handle's position.
struct BmcEnd {
  uint16_t mark;
  HMMIO file;
  int32_t size;
};

// The kind of the container at the file's position (0 for none), its data size after the header
// in *dataSize (optional). A kind counts only when the header's size lies between the header and
// the bytes left, and its data offset inside that size. The position is left where it was.
int32_t BmcDetect(HMMIO file, int32_t* dataSize);
// 0, or 259 for a refused container, a failed transfer or a pair that is not converted.
int BmcConvert(const BmcEnd* source, BmcEnd* dest, uint32_t flags);

// Resolutions between pixels per metre and dots per inch, to the nearest; 0 or below is 72 dpi.
int32_t BmcDpiFromPpm(int32_t ppm);
int32_t BmcPpmFromDpi(int32_t dpi);
