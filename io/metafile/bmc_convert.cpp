// Recognising and converting bitmap containers.
#include "io/metafile/bmc_convert.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/bytes.h"

namespace {

// Rows are read in blocks of about this size; a single longer row still makes a block of its own.
constexpr int32_t kRowBlockBytes = 32768;
constexpr int32_t kInfoBytes = 40;
constexpr int32_t kPixmapLimit = 0x7FFF;  // pixel-map sizes and row bytes are 15-bit

uint16_t BeGetU16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t BeGetU32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void BePutU16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
void BePutU32(uint8_t* p, uint32_t v) {
  BePutU16(p, v >> 16);
  BePutU16(p + 2, v & 0xFFFF);
}

// The source: `limit` bytes from `base`; nothing outside them is read.
struct Source {
  HMMIO file;
  int32_t base;
  int32_t limit;

  // Offsets count from the container's start, and each read seeks first, so reads may come in any
  // order. A read may end exactly at the limit: with limit 100, 10 bytes at 90 pass and 10 bytes
  // at 91 fail. A short read is a failure too.
  bool ReadAt(int64_t offset, void* buffer, int64_t bytes) const {
    if (offset < 0 || bytes < 0 || offset + bytes > limit) return false;
    if (mmioSeek(file, LONG(base + offset), SEEK_SET) != base + offset) return false;
    return mmioRead(file, static_cast<HPSTR>(buffer), LONG(bytes)) == bytes;
  }
};

// Output goes out in sequence from the handle's position; `start` is kept so that BmcConvert can
// measure the result and fill in its size afterwards.
struct Dest {
  HMMIO file;
  int32_t start;

  bool Write(const void* data, int64_t bytes) const {
    return bytes >= 0 && bytes <= INT32_MAX &&
           mmioWrite(file, static_cast<const char*>(data), LONG(bytes)) == bytes;
  }
  int32_t Position() const { return mmioSeek(file, 0, SEEK_CUR); }
};

// A DIB's pixels as the conversions to "PM" take them, from a "BM" or an "RI" image file.
struct DibDesc {
  int32_t width;
  int32_t height;  // rows, positive
  // True when the first stored row is the top of the picture; otherwise the bottom row is stored
  // first.
  bool topDown;
  int32_t bits;
  int32_t ppmX, ppmY;
  int32_t colours;
  uint8_t table[256 * 4];  // B, G, R, 0
  // Counted from the container's start, as ReadAt takes it.
  int64_t dataOffset;
  // Bytes from one stored row to the next, padding included.
  int32_t rowSize;
};

// Bytes the pixels need, rounded up to the alignment: 3 pixels of 24 bits need 9 bytes, which
// become 12 at alignment 4 and 10 at alignment 2.
int64_t DibRowBytes(int64_t width, int32_t bits, int32_t align) {
  const int64_t bytes = (width * bits + 7) / 8;
  return (bytes + align - 1) / align * align;
}

// Depth, colours, row size and data: checked against each other and against the container.
bool FinishDib(const Source& src, DibDesc* d, int64_t sizeImage) {
  if (d->width <= 0 || d->height <= 0 || d->width > kPixmapLimit || d->height > kPixmapLimit)
    return false;
  if (d->bits != 1 && d->bits != 4 && d->bits != 8 && d->bits != 24) return false;
  const int64_t used = (int64_t(d->width) * d->bits + 7) / 8;
  // A stated image size decides the row length, so rows that are not padded to 4 bytes are still
  // read right: 20 bytes for 2 rows give 10 a row. Without a size, 4-byte alignment is taken.
  const int64_t rowSize = sizeImage ? sizeImage / d->height : DibRowBytes(d->width, d->bits, 4);
  if (rowSize < used) return false;
  d->rowSize = int32_t(rowSize);
  // 24-bit pixels grow to 4 bytes in the pixel map, so the widest such image is 8191 pixels (32764
  // bytes); 8192 would need 32768. Other depths keep the source's row length.
  const int64_t pixmapRow = d->bits == 24 ? int64_t(d->width) * 4 : rowSize;
  if (pixmapRow > kPixmapLimit) return false;
  // The last row must end inside the container. As the limit is 32 bits wide, this also proves
  // that narrowing the row size above lost nothing.
  return d->dataOffset >= 0 && d->dataOffset + rowSize * d->height <= src.limit;
}

// Takes the info block right after the file header, the colour table right after the info block
// whatever its length, and the pixels where the file header puts them.
bool ParseBm(const Source& src, DibDesc* d) {
  uint8_t file[BMC_HEADER_BYTES], info[kInfoBytes];
  if (!src.ReadAt(0, file, sizeof file) || !src.ReadAt(BMC_HEADER_BYTES, info, sizeof info))
    return false;
  const uint32_t infoSize = LeGetU32(info);
  // Longer info blocks are accepted: their first 40 bytes hold the same fields, and the stated
  // length only moves the colour table.
  if (infoSize < uint32_t(kInfoBytes) || infoSize > uint32_t(src.limit)) return false;
  const auto height = int32_t(LeGetU32(info + 8));
  // INT32_MIN has no positive counterpart, so negating it below would overflow. The field at 16 is
  // the compression, and only plain rows can be read.
  if (height == 0 || height == INT32_MIN || LeGetU32(info + 16) != 0) return false;
  d->width = int32_t(LeGetU32(info + 4));
  d->height = height < 0 ? -height : height;
  d->topDown = height < 0;
  d->bits = LeGetU16(info + 14);
  d->ppmX = int32_t(LeGetU32(info + 24));
  d->ppmY = int32_t(LeGetU32(info + 28));
  d->colours = 0;
  if (d->bits >= 1 && d->bits <= 8) {
    const uint32_t most = 1u << d->bits;
    // A count of 0 stands for the full table, 256 colours at 8 bits. The bound also keeps the read
    // within `table`.
    const uint32_t used = LeGetU32(info + 32);
    if (used > most) return false;
    d->colours = int32_t(used ? used : most);
    if (!src.ReadAt(BMC_HEADER_BYTES + int64_t(infoSize), d->table, int64_t(d->colours) * 4))
      return false;
    for (int i = 0; i < d->colours; ++i) d->table[i * 4 + 3] = 0;
  }
  d->dataOffset = LeGetU32(file + 10);
  if (d->dataOffset < BMC_HEADER_BYTES + int64_t(infoSize)) return false;
  return FinishDib(src, d, LeGetU32(info + 20));
}

// The palette record follows the two headers at 154: a 16-bit kind, a 16-bit count, then the
// colour triples from 158 on. Rows are taken as bottom-up with 4-byte alignment.
bool ParseImageFile(const Source& src, DibDesc* d) {
  uint8_t file[BMC_HEADER_BYTES], head[BMC_IMAGE_HEADER_BYTES], record[4];
  const int64_t recordAt = BMC_HEADER_BYTES + BMC_IMAGE_HEADER_BYTES;
  if (!src.ReadAt(0, file, sizeof file) || !src.ReadAt(BMC_HEADER_BYTES, head, sizeof head) ||
      !src.ReadAt(recordAt, record, sizeof record))
    return false;
  const auto type = int32_t(LeGetU32(head));
  d->width = int32_t(LeGetU32(head + 8));
  d->height = int32_t(LeGetU32(head + 12));
  d->topDown = false;
  d->bits = int32_t(LeGetU32(head + 20));
  // The engine header holds 1000 times the pixels per metre: 2835000 becomes 2835, which is 72
  // dpi.
  d->ppmX = int32_t(LeGetU32(head + 36)) / 1000;
  d->ppmY = int32_t(LeGetU32(head + 40)) / 1000;
  d->colours = 0;
  if (d->bits == 24 && type != 1) return false;  // only RGB pixels have a pixel-map form
  if (d->bits >= 1 && d->bits <= 8) {
    // The count is signed, so 0xFFFF reads as -1 and is refused. The upper bound keeps the triples
    // within their buffer.
    const auto count = int16_t(LeGetU16(record + 2));
    if (count < 1 || count > (1 << d->bits)) return false;
    uint8_t triples[256 * 3];
    if (!src.ReadAt(recordAt + 4, triples, int64_t(count) * 3)) return false;
    for (int i = 0; i < count; ++i) {
      std::memcpy(d->table + i * 4, triples + i * 3, 3);
      d->table[i * 4 + 3] = 0;
    }
    d->colours = count;
  }
  d->dataOffset = LeGetU32(file + 10);
  if (d->dataOffset < recordAt + 4) return false;
  return FinishDib(src, d, 0);
}

// Writes the optional file header, the pixel-map header, a colour table for indexed pixels and
// then the rows. The description must come from one of the parsers above, whose checks bound every
// size used here.
bool DibToPixmap(const Source& src, const DibDesc& d, const Dest& dst, uint32_t flags) {
  const bool direct = d.bits == 24;
  // Indexed rows keep the source's length with its padding, so each can be copied as it is.
  const int32_t pmRow = direct ? d.width * 4 : d.rowSize;
  if (!(flags & BMC_NO_HEADER)) {
    uint8_t head[BMC_HEADER_BYTES] = {'P', 'M'};
    // Only the data offset is set here. The size at byte 2 stays 0 until BmcConvert knows where
    // the output ends.
    BePutU32(head + 10, BMC_HEADER_BYTES);
    if (!dst.Write(head, sizeof head)) return false;
  }
  uint8_t pm[BMC_PIXMAP_HEADER_BYTES] = {};
  BePutU32(pm, 68);
  // The top bit marks a pixel map, the other 15 hold the row bytes: 100 pixels of 24 bits give
  // 400, written as 0x8190.
  BePutU16(pm + 4, uint32_t(pmRow) | 0x8000);
  // The bounds' top and left stay 0, so bottom and right are simply the height and the width.
  BePutU16(pm + 10, uint32_t(d.height));
  BePutU16(pm + 12, uint32_t(d.width));
  BePutU32(pm + 24, uint32_t(BmcDpiFromPpm(d.ppmX)));
  BePutU32(pm + 28, uint32_t(BmcDpiFromPpm(d.ppmY)));
  // Direct pixels have type 16, 32 bits and three components of 8 bits; indexed ones have type 0
  // and one component of the full depth.
  BePutU16(pm + 32, direct ? 16 : 0);
  BePutU16(pm + 34, direct ? 32 : uint32_t(d.bits));
  BePutU16(pm + 36, direct ? 3 : 1);
  BePutU16(pm + 38, direct ? 8 : uint32_t(d.bits));
  BePutU32(pm + 44, 52);
  if (!dst.Write(pm, sizeof pm)) return false;
  if (d.colours) {
    // An 8-byte head ending in the count less one, then 8 bytes per colour: its index, red, green
    // and blue. Multiplying by 257 spreads 8 bits over 16, so 0x80 becomes 0x8080 and 255 becomes
    // 65535.
    std::vector<uint8_t> table(8 + 8 * size_t(d.colours), 0);
    BePutU16(table.data() + 6, uint32_t(d.colours - 1));
    for (int i = 0; i < d.colours; ++i) {
      uint8_t* e = table.data() + 8 + 8 * i;
      BePutU16(e, uint32_t(i));
      BePutU16(e + 2, d.table[i * 4 + 2] * 257u);
      BePutU16(e + 4, d.table[i * 4 + 1] * 257u);
      BePutU16(e + 6, d.table[i * 4] * 257u);
    }
    if (!dst.Write(table.data(), int64_t(table.size()))) return false;
  }
  // Rows, top row first: blocks of whole rows, from the top of the picture down.
  const int32_t perBlock = std::max(1, kRowBlockBytes / d.rowSize);
  std::vector<uint8_t> in(size_t(perBlock) * size_t(d.rowSize));
  std::vector<uint8_t> out(size_t(perBlock) * size_t(pmRow));
  for (int32_t top = 0; top < d.height; top += perBlock) {
    const int32_t n = std::min(perBlock, d.height - top);
    // In a bottom-up source the top of the picture is at the end of the data. With 10 rows in
    // blocks of 4, the first block reads stored rows 6 to 9, the next 2 to 5 and the last 0 and 1;
    // each block is then turned over while it is copied.
    const int64_t first = d.topDown ? top : d.height - top - n;
    if (!src.ReadAt(d.dataOffset + first * d.rowSize, in.data(), int64_t(n) * d.rowSize))
      return false;
    for (int32_t j = 0; j < n; ++j) {
      const uint8_t* row = in.data() + size_t(d.topDown ? j : n - 1 - j) * size_t(d.rowSize);
      uint8_t* o = out.data() + size_t(j) * size_t(pmRow);
      if (!direct) {
        std::memcpy(o, row, size_t(pmRow));
        continue;
      }
      for (int32_t x = 0; x < d.width; ++x, row += 3, o += 4) {
        // Blue, green, red becomes a zero byte, then red, green, blue.
        o[0] = 0;
        o[1] = row[2];
        o[2] = row[1];
        o[3] = row[0];
      }
    }
    if (!dst.Write(out.data(), int64_t(n) * pmRow)) return false;
  }
  return true;
}

// Everything read from the headers is checked before the first write, so a container refused for
// its header, colours or size leaves no output behind. The result is always a bottom-up DIB.
bool PixmapToDib(const Source& src, const Dest& dst, uint32_t flags) {
  int64_t at = 0;
  if (flags & BMC_SOURCE_HEADER) {
    uint8_t head[BMC_HEADER_BYTES];
    if (!src.ReadAt(0, head, sizeof head) || head[0] != 'P' || head[1] != 'M') return false;
    at = BMC_HEADER_BYTES;
  }
  uint8_t pm[BMC_PIXMAP_HEADER_BYTES];
  if (!src.ReadAt(at, pm, sizeof pm)) return false;
  at += sizeof pm;
  const int32_t pixelType = BeGetU16(pm + 32), pixelSize = BeGetU16(pm + 34);
  // The bounds are signed and need not start at 0: left -10 and right 90 make a width of 100.
  const int32_t width = int16_t(BeGetU16(pm + 12)) - int16_t(BeGetU16(pm + 8));
  const int32_t height = int16_t(BeGetU16(pm + 10)) - int16_t(BeGetU16(pm + 6));
  // The field at 16 is the pack type; the rows are read as plain bytes, so only 0 will do.
  if (BeGetU16(pm + 16) != 0 || width <= 0 || height <= 0) return false;
  const bool direct = pixelType == 16 && (pixelSize == 24 || pixelSize == 32);
  const bool indexed = pixelType == 0 && (pixelSize == 1 || pixelSize == 4 || pixelSize == 8);
  if (!direct && !indexed) return false;
  const int32_t bits = direct ? 24 : pixelSize;
  const int32_t srcRow = BeGetU16(pm + 4) & 0x7FFF;
  const int32_t pixelBytes = pixelSize / 8;
  // Padding is allowed, missing pixels are not. As the width is positive, this also keeps srcRow
  // above 0 for the division further down.
  if (srcRow < (direct ? int64_t(width) * pixelBytes : (int64_t(width) * bits + 7) / 8))
    return false;
  const int32_t dibRow = int32_t(DibRowBytes(width, bits, (flags & BMC_ROWS_ALIGN_2) ? 2 : 4));
  // Colour table: the head and the first entry, then the rest; never more than the depth holds.
  const int32_t tableEntries = indexed ? 1 << bits : 0;
  // The table is written at full length with the missing colours black: 10 colours at 8 bits still
  // give 1024 bytes. The colour count in the info block can therefore stay 0.
  std::vector<uint8_t> quads(size_t(tableEntries) * 4, 0);
  if (indexed) {
    uint8_t first[16];
    if (!src.ReadAt(at, first, sizeof first)) return false;
    // The field holds the count less one, so there is at least one entry, and the 16 bytes just
    // read cover the head and that first entry.
    const int32_t count = BeGetU16(first + 6) + 1;
    if (count > tableEntries) return false;
    std::vector<uint8_t> entries(size_t(count) * 8);
    std::memcpy(entries.data(), first + 8, 8);
    if (!src.ReadAt(at + 16, entries.data() + 8, int64_t(count - 1) * 8)) return false;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* e = entries.data() + 8 * size_t(i);
      // The high byte of each 16-bit component is kept, which undoes the multiplication by 257.
      // Entries count by position; their own index is not looked at.
      quads[size_t(i) * 4] = e[6];
      quads[size_t(i) * 4 + 1] = e[4];
      quads[size_t(i) * 4 + 2] = e[2];
    }
    at += 8 + 8 * int64_t(count);
  }
  if (at + int64_t(srcRow) * height > src.limit) return false;
  const int64_t imageSize = int64_t(dibRow) * height;
  const int64_t colourBytes = int64_t(quads.size());
  // The sizes in both headers and the final position must fit 32 signed bits; 54 is the file
  // header plus the info block.
  if (imageSize + colourBytes + 54 > INT32_MAX) return false;
  if (!(flags & BMC_NO_HEADER)) {
    uint8_t file[BMC_HEADER_BYTES] = {'B', 'M'};
    LePutU32(file + 2, uint32_t(colourBytes + imageSize + 54));
    LePutU32(file + 10, uint32_t(colourBytes + 54));
    if (!dst.Write(file, sizeof file)) return false;
  }
  uint8_t info[kInfoBytes] = {};
  LePutU32(info, kInfoBytes);
  LePutU32(info + 4, uint32_t(width));
  LePutU32(info + 8, uint32_t(height));
  LePutU16(info + 12, 1);
  LePutU16(info + 14, uint32_t(bits));
  LePutU32(info + 20, uint32_t(imageSize));
  LePutU32(info + 24, uint32_t(BmcPpmFromDpi(int32_t(BeGetU32(pm + 24)))));
  LePutU32(info + 28, uint32_t(BmcPpmFromDpi(int32_t(BeGetU32(pm + 28)))));
  if (!dst.Write(info, sizeof info) || !dst.Write(quads.data(), colourBytes)) return false;
  // Rows, bottom row first: blocks of whole source rows from the end of the data.
  const int32_t perBlock = std::max(1, kRowBlockBytes / srcRow);
  std::vector<uint8_t> in(size_t(perBlock) * size_t(srcRow));
  // Zeroed once, and the copies below never touch the bytes past a row's pixels, so the padding is
  // written as 0.
  std::vector<uint8_t> out(size_t(perBlock) * size_t(dibRow), 0);
  for (int32_t end = height; end > 0;) {
    const int32_t n = std::min(perBlock, end);
    end -= n;
    // With 10 rows in blocks of 4 this reads rows 6 to 9, then 2 to 5, then 0 and 1, each block
    // turned over below.
    if (!src.ReadAt(at + int64_t(end) * srcRow, in.data(), int64_t(n) * srcRow)) return false;
    for (int32_t j = 0; j < n; ++j) {
      const uint8_t* row = in.data() + size_t(n - 1 - j) * size_t(srcRow);
      uint8_t* o = out.data() + size_t(j) * size_t(dibRow);
      if (!direct) {
        // Only the pixels' own bytes are copied, since the two sides may pad their rows
        // differently.
        std::memcpy(o, row, size_t((int64_t(width) * bits + 7) / 8));
        continue;
      }
      const int skip = pixelBytes - 3;  // the leading 0 of a 32-bit pixel
      for (int32_t x = 0; x < width; ++x, row += pixelBytes, o += 3) {
        o[0] = row[skip + 2];
        o[1] = row[skip + 1];
        o[2] = row[skip];
      }
    }
    if (!dst.Write(out.data(), int64_t(n) * dibRow)) return false;
  }
  return true;
}

// A plain copy, without the source's header when neither side wants one; the whole size must
// come, or the copy fails.
bool ByteCopy(const Source& src, const Dest& dst, uint32_t flags) {
  const bool skip = (flags & (BMC_NO_HEADER | BMC_SOURCE_HEADER)) ==
                    (BMC_NO_HEADER | BMC_SOURCE_HEADER);
  const int64_t from = skip ? BMC_HEADER_BYTES : 0;
  if (src.limit < from) return false;
  uint8_t buffer[256];
  for (int64_t at = from; at < src.limit;) {
    const int64_t n = std::min<int64_t>(sizeof buffer, src.limit - at);
    if (!src.ReadAt(at, buffer, n) || !dst.Write(buffer, n)) return false;
    at += n;
  }
  return true;
}

int32_t KindOfMark(uint16_t mark) {
  switch (mark) {
    case BMC_MARK_BM: return BMC_KIND_BM;
    case BMC_MARK_RI: return BMC_KIND_RI;
    case BMC_MARK_PM: return BMC_KIND_PM;
    default: return 0;
  }
}

}  // namespace

// An inch is 0.0254 m, and adding half the divisor rounds to the nearest: 3780 per metre gives
// 965120 / 10000 = 96.
int32_t BmcDpiFromPpm(int32_t ppm) {
  if (ppm <= 0) return 72;
  return int32_t((int64_t(ppm) * 254 + 5000) / 10000);
}

// The inverse, rounded the same way: 96 dpi gives 960127 / 254 = 3780, and the default of 72 gives
// 2835.
int32_t BmcPpmFromDpi(int32_t dpi) {
  if (dpi <= 0) dpi = 72;
  return int32_t((int64_t(dpi) * 10000 + 127) / 254);
}

int32_t BmcDetect(HMMIO file, int32_t* dataSize) {
  if (dataSize) *dataSize = 0;
  const LONG pos = mmioSeek(file, 0, SEEK_CUR);
  if (pos < 0) return 0;
  const LONG end = mmioSeek(file, 0, SEEK_END);
  uint8_t h[BMC_HEADER_BYTES];
  const bool read = mmioSeek(file, pos, SEEK_SET) == pos && mmioRead(file, reinterpret_cast<HPSTR>(h), sizeof h) == LONG(sizeof h);
  // The position goes back before any verdict, so callers can copy or convert from the container's
  // first byte.
  mmioSeek(file, pos, SEEK_SET);
  if (!read || end < pos) return 0;
  const int32_t kind = KindOfMark(LeGetU16(h));
  if (!kind) return 0;
  // The mark is compared the same way for all kinds, but the numbers in a "PM" header are
  // big-endian.
  const bool big = kind == BMC_KIND_PM;
  const int64_t size = big ? BeGetU32(h + 2) : LeGetU32(h + 2);
  const int64_t offset = big ? BeGetU32(h + 10) : LeGetU32(h + 10);
  if (size < BMC_HEADER_BYTES || size > int64_t(end) - pos || offset < BMC_HEADER_BYTES ||
      offset > size)
    return 0;
  if (dataSize) *dataSize = int32_t(size - BMC_HEADER_BYTES);
  return kind;
}

int BmcConvert(const BmcEnd* source, BmcEnd* dest, uint32_t flags) {
  if (!source || !dest || source->size < 0) return BMC_REFUSED;
  // Both handles are taken where they stand: the source's position becomes offset 0 of every read.
  const Source src{source->file, mmioSeek(source->file, 0, SEEK_CUR), source->size};
  const Dest dst{dest->file, mmioSeek(dest->file, 0, SEEK_CUR)};
  if (src.base < 0 || dst.start < 0 || int64_t(src.base) + src.limit > INT32_MAX)
    return BMC_REFUSED;
  const int32_t from = KindOfMark(source->mark), to = KindOfMark(dest->mark);
  bool done = false;
  DibDesc dib;
  // Pairs named in none of the branches, equal kinds and unknown marks among them, leave `done`
  // false and are refused.
  if ((from == BMC_KIND_BM && to == BMC_KIND_RI) || (from == BMC_KIND_RI && to == BMC_KIND_BM)) {
    done = ByteCopy(src, dst, flags);
  } else if (to == BMC_KIND_PM && (from == BMC_KIND_BM || from == BMC_KIND_RI)) {
    done = (from == BMC_KIND_BM ? ParseBm(src, &dib) : ParseImageFile(src, &dib)) &&
           DibToPixmap(src, dib, dst, flags);
  } else if (from == BMC_KIND_PM && to == BMC_KIND_BM) {
    done = PixmapToDib(src, dst, flags);
  }
  const int32_t end = dst.Position();
  // A refusal leaves dest->size as it was, though part of the output may already be written.
  if (!done || end < dst.start) return BMC_REFUSED;
  // The pixel map's size, from its header's first byte to the end.
  if (to == BMC_KIND_PM && !(flags & BMC_NO_HEADER)) {
    uint8_t size[4];
    BePutU32(size, uint32_t(end - dst.start));
    // The handle must end up behind the output again, or the next write would land on top of the
    // pixel map.
    if (mmioSeek(dst.file, dst.start + 2, SEEK_SET) < 0 || !dst.Write(size, 4) ||
        mmioSeek(dst.file, end, SEEK_SET) != end)
      return BMC_REFUSED;
  }
  dest->size = end - dst.start;
  return 0;
}
