#include "platform/gdi/png_inflated.h"

#include <libdeflate.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/gdi/png_codec.h"

namespace {

// A zlib header of a 32 KiB window and no dictionary, and the largest stored block.
constexpr uint8_t ZLIB_HEADER[2] = {0x78, 0x01};
constexpr size_t STORED_MOST = 65535;

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

// Samples a pixel by colour type; 0 for a type PNG does not have.
int ChannelsOf(int colorType) {
  switch (colorType) {
    case 0: case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

struct Piece {
  const uint8_t* bytes;
  size_t count;
};

// Where the picture data lie and what they hold.
struct Layout {
  size_t firstData = 0, afterData = 0;  // the first picture data chunk, and past the last
  std::vector<Piece> data;              // the picture data of each chunk
  uint64_t rawBytes = 0;                // the inflated size: every row with its filter byte
};

// Walks the chunks up to the end chunk; false for anything the library should see for itself,
// and for rows of more than `mostBytes` in all.
bool Walk(const uint8_t* file, size_t bytes, uint64_t mostBytes, Layout* out) {
  if (!PngSignatureAt(file, bytes)) return false;
  bool header = false, dataEnded = false;
  for (size_t at = 8;;) {
    if (bytes - at < 12) return false;
    const uint32_t length = Be32(file + at);
    if (length > 0x7FFFFFFF || length > bytes - at - 12) return false;
    const uint8_t* type = file + at + 4;
    const uint8_t* body = type + 4;
    // A critical chunk (its type's first letter in upper case) with its CRC.
    if (!(type[0] & 0x20) && libdeflate_crc32(0, type, size_t(length) + 4) != Be32(body + length))
      return false;
    const size_t next = at + 12 + length;
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || body[12] != 0) return false;
      const int channels = ChannelsOf(body[9]);
      if (channels == 0) return false;
      const uint64_t rowBytes = (uint64_t{Be32(body)} * channels * body[8] + 7) / 8;
      if (rowBytes + 1 > mostBytes) return false;
      out->rawBytes = uint64_t{Be32(body + 4)} * (rowBytes + 1);
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (dataEnded) return false;
      if (out->data.empty()) out->firstData = at;
      out->data.push_back({body, length});
      out->afterData = next;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return !out->data.empty();
    } else if (!out->data.empty()) {
      dataEnded = true;
    }
    at = next;
  }
}

}  // namespace

struct PngInflated {
  std::unique_ptr<uint8_t[]> raw;
  std::vector<uint8_t> framing;  // the chunk headers, block headers, checksum and CRCs
  std::vector<Piece> pieces;     // the file as the library reads it
  size_t piece = 0, offset = 0;
};

void PngInflatedDeleter::operator()(PngInflated* inflated) const { delete inflated; }

PngInflatedPtr PngInflateAtOnce(const uint8_t* data, size_t bytes, size_t mostBytes) try {
  Layout layout;
  if (!Walk(data, bytes, mostBytes, &layout) || layout.rawBytes == 0 || layout.rawBytes > mostBytes) return nullptr;
  const size_t rawBytes = size_t(layout.rawBytes);
  // The compressed stream in one piece.
  std::vector<uint8_t> joined;
  const uint8_t* stream = layout.data[0].bytes;
  size_t streamBytes = layout.data[0].count;
  if (layout.data.size() > 1) {
    for (const Piece& p : layout.data) joined.insert(joined.end(), p.bytes, p.bytes + p.count);
    stream = joined.data();
    streamBytes = joined.size();
  }
  PngInflatedPtr out(new PngInflated);
  out->raw.reset(new (std::nothrow) uint8_t[rawBytes]);
  libdeflate_decompressor* d = out->raw ? libdeflate_alloc_decompressor() : nullptr;
  if (d == nullptr) return nullptr;
  size_t used = 0, made = 0;
  const libdeflate_result result =
      libdeflate_zlib_decompress_ex(d, stream, streamBytes, out->raw.get(), rawBytes, &used, &made);
  libdeflate_free_decompressor(d);
  if (result != LIBDEFLATE_SUCCESS || used != streamBytes || made != rawBytes) return nullptr;

  // One picture data chunk a stored block: the zlib header before the first, the checksum of
  // the inflated data after the last; the CRCs are left zero, as the library skips them.
  const size_t blocks = (rawBytes + STORED_MOST - 1) / STORED_MOST;
  out->framing.resize(blocks * 24 + 8);
  out->pieces.reserve(blocks * 3 + 2);
  uint8_t* f = out->framing.data();
  out->pieces.push_back({data, layout.firstData});
  for (size_t b = 0; b < blocks; ++b) {
    const size_t at = b * STORED_MOST;
    const size_t count = rawBytes - at < STORED_MOST ? rawBytes - at : STORED_MOST;
    const bool first = b == 0, last = b + 1 == blocks;
    uint8_t* head = f;
    PutBe32(f, uint32_t((first ? 2 : 0) + 5 + count + (last ? 4 : 0)));
    std::memcpy(f + 4, "IDAT", 4);
    f += 8;
    if (first) {
      std::memcpy(f, ZLIB_HEADER, 2);
      f += 2;
    }
    *f++ = last ? 1 : 0;
    f[0] = uint8_t(count);
    f[1] = uint8_t(count >> 8);
    f[2] = uint8_t(~count);
    f[3] = uint8_t(~count >> 8);
    f += 4;
    out->pieces.push_back({head, size_t(f - head)});
    out->pieces.push_back({out->raw.get() + at, count});
    uint8_t* tail = f;
    if (last) {
      PutBe32(f, libdeflate_adler32(1, out->raw.get(), rawBytes));
      f += 4;
    }
    std::memset(f, 0, 4);
    f += 4;
    out->pieces.push_back({tail, size_t(f - tail)});
  }
  out->pieces.push_back({data + layout.afterData, bytes - layout.afterData});
  return out;
} catch (const std::bad_alloc&) {
  return nullptr;
}

bool PngInflatedRead(PngInflated* in, uint8_t* out, size_t length) {
  while (length > 0) {
    if (in->piece == in->pieces.size()) return false;
    const Piece& p = in->pieces[in->piece];
    const size_t count = p.count - in->offset < length ? p.count - in->offset : length;
    std::memcpy(out, p.bytes + in->offset, count);
    out += count;
    length -= count;
    in->offset += count;
    if (in->offset == p.count) {
      ++in->piece;
      in->offset = 0;
    }
  }
  return true;
}
