#include "platform/base/dib_expand.h"

#include <cstring>

#include "platform/base/bytes.h"

namespace {

constexpr uint32_t CORE_HEADER = 12;
constexpr uint32_t OS2_HEADER = 64;
constexpr uint32_t OS2_HUFFMAN = 3;
constexpr uint32_t OS2_RLE24 = 4;
constexpr uint32_t PLAIN_HEADER = 40;
constexpr uint32_t MASK_BYTES = 12;

bool KnownInfoHeader(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The pixels of a run-length stream written into plain rows (bottom-up, zeroed): `bits` 8 or 4.
class RleRows {
 public:
  RleRows(const DibLayout& l, uint8_t* rows) : l_(l), rows_(rows) {}

  // Pixel x of row y (from the bottom), when inside the image.
  void Put(int64_t x, int64_t y, int index) {
    if (x < 0 || x >= l_.width || y < 0 || y >= l_.height) return;
    uint8_t* row = rows_ + size_t(y) * l_.rowBytes;
    if (l_.bits == 8) {
      row[x] = uint8_t(index);
    } else {
      const int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = uint8_t((row[x >> 1] & ~(0xF << shift)) | ((index & 0xF) << shift));
    }
  }

  int Decode(const uint8_t* code, size_t bytes) {
    const bool four = l_.bits == 4;
    int64_t x = 0, y = 0;
    size_t at = 0;
    while (y < l_.height) {
      // A stream may end without its end code within its last row; one that ends before is cut.
      if (at == bytes) return y == l_.height - 1 ? DIB_OK : DIB_CUT;
      if (bytes - at < 2) return DIB_CUT;
      const int count = code[at], value = code[at + 1];
      at += 2;
      if (count > 0) {
        // A run, cut at the end of its row.
        for (int i = 0; i < count && x < l_.width; ++i, ++x)
          Put(x, y, four ? ((i & 1) ? value & 0xF : value >> 4) : value);
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++y;
      } else if (value == 1) {  // end of bitmap
        return DIB_OK;
      } else if (value == 2) {  // delta
        if (bytes - at < 2) return DIB_CUT;
        x += code[at];
        y += code[at + 1];
        at += 2;
      } else {
        // An absolute run of `value` pixels, padded to a 16-bit boundary.
        const size_t data = four ? (size_t(value) + 1) / 2 : size_t(value);
        const size_t padded = (data + 1) & ~size_t{1};
        if (bytes - at < padded) return DIB_CUT;
        for (int i = 0; i < value; ++i, ++x) {
          const int b = code[at + (four ? size_t(i) / 2 : size_t(i))];
          Put(x, y, four ? ((i & 1) ? b & 0xF : b >> 4) : b);
        }
        at += padded;
      }
    }
    return DIB_OK;
  }

 private:
  const DibLayout& l_;
  uint8_t* rows_;
};

}  // namespace

int DibReadAny(const void* dib, size_t bytes, size_t rowsOffset, DibSource* s) {
  if (dib == nullptr || bytes < 4) return DIB_CUT;
  const auto* p = static_cast<const uint8_t*>(dib);
  const uint32_t size = LeGetU32(p);
  if (size < CORE_HEADER) return DIB_DAMAGED;
  if (size > bytes) return DIB_CUT;
  // The plain header, with the masks that follow or lie in the source's header.
  uint8_t header[PLAIN_HEADER + MASK_BYTES] = {};
  uint32_t entryBytes = 4, compression = BI_RGB;
  if (size == CORE_HEADER) {
    LePutU32(header, PLAIN_HEADER);
    LePutU32(header + 4, LeGetU16(p + 4));
    LePutU32(header + 8, LeGetU16(p + 6));
    LePutU16(header + 12, LeGetU16(p + 8));
    LePutU16(header + 14, LeGetU16(p + 10));
    entryBytes = 3;
  } else if (size == OS2_HEADER || KnownInfoHeader(size)) {
    std::memcpy(header, p, PLAIN_HEADER);
    compression = LeGetU32(p + 16);
    if (size == OS2_HEADER && compression == OS2_HUFFMAN) return DIB_HUFFMAN;
    if (size == OS2_HEADER && compression == OS2_RLE24) return DIB_RLE24;
    if (compression == BI_BITFIELDS && bytes >= size_t(PLAIN_HEADER) + MASK_BYTES)
      std::memcpy(header + PLAIN_HEADER, p + PLAIN_HEADER, MASK_BYTES);
    LePutU32(header, PLAIN_HEADER);
  } else {
    return DIB_DAMAGED;
  }
  const uint16_t bits = LeGetU16(header + 14);
  const int32_t height = int32_t(LeGetU32(header + 8));
  const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
  if (rle && ((compression == BI_RLE8) != (bits == 8) || (compression == BI_RLE4) != (bits == 4) || height < 0))
    return DIB_DAMAGED;
  if (rle) LePutU32(header + 16, BI_RGB);
  LePutU32(header + 20, 0);  // the plain rows' size follows from the header
  DibLayout l;
  if (!DibReadHeader(reinterpret_cast<const BITMAPINFOHEADER*>(header), DIB_RGB_COLORS, &l))
    return DIB_DAMAGED;
  // Where the masks, table and rows lie in the source.
  const uint32_t masks = l.colorBytes - 4 * l.colorCount;
  const size_t tableAt = size_t(size) + (size == PLAIN_HEADER ? masks : 0);
  const size_t tableBytes = size_t(l.colorCount) * entryBytes;
  if (tableAt > bytes || bytes - tableAt < tableBytes) return DIB_CUT;
  const size_t rowsAt = rowsOffset ? rowsOffset : tableAt + tableBytes;
  if (rowsAt > bytes) return DIB_CUT;
  size_t rowsBytes = bytes - rowsAt;
  const uint32_t stated = LeGetU32(p + 20);
  if (rle && size != CORE_HEADER && stated > 0 && stated < rowsBytes) rowsBytes = stated;
  if (!rle && rowsBytes < l.imageBytes) return DIB_CUT;
  *s = DibSource{l, PLAIN_HEADER + l.colorBytes + l.imageBytes, {}, compression, p + tableAt,
                 entryBytes, p + rowsAt, rowsBytes};
  std::memcpy(s->plainHeader, header, sizeof header);
  return DIB_OK;
}

int DibExpand(const DibSource& s, uint8_t* out) {
  const DibLayout& l = s.plain;
  std::memcpy(out, s.plainHeader, PLAIN_HEADER + (l.colorBytes - 4 * l.colorCount));
  uint8_t* table = out + PLAIN_HEADER + (l.colorBytes - 4 * l.colorCount);
  for (uint32_t i = 0; i < l.colorCount; ++i) {
    const uint8_t* e = s.table + size_t(i) * s.tableEntryBytes;
    table[4 * i] = e[0];
    table[4 * i + 1] = e[1];
    table[4 * i + 2] = e[2];
    table[4 * i + 3] = 0;
  }
  uint8_t* rows = out + PLAIN_HEADER + l.colorBytes;
  if (s.compression != BI_RLE8 && s.compression != BI_RLE4) {
    std::memcpy(rows, s.rows, l.imageBytes);
    return DIB_OK;
  }
  std::memset(rows, 0, l.imageBytes);
  return RleRows(l, rows).Decode(s.rows, s.rowsBytes);
}
