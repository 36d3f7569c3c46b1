/*
 * Turns surfaces into PNG bytes and back, leaving the format itself to PngWrite and PngReadRows.
 * Both work through callbacks that receive a context pointer: Encode supplies rows and passes
 * finished bytes to a file or a vector, while PngDecode fills a temporary target. Results reach
 * the caller's file or buffers only once the whole job has succeeded.
 */
#include "platform/gdi/png.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/png_codec.h"

namespace {

// Encodes the surface as 8-bit RGB, or RGBA with `alpha`, into `write`.
template <typename Write>
bool Encode(const Surface& s, const uint8_t* alpha, Write write) {
  // The callbacks capture nothing and find all they need through this struct. It points into this
  // frame and the caller's, so it holds only until PngWrite returns.
  struct Context {
    const Surface* surface;
    const uint8_t* alpha;
    Write* write;
  } context{&s, alpha, &write};
  PngWriter w{};
  w.width = uint32_t(s.width);
  w.height = uint32_t(s.height);
  w.colorType = alpha ? PNG_TYPE_RGBA : PNG_TYPE_RGB;
  w.bitDepth = 8;
  w.compression = -1;
  w.filterRows = true;
  w.context = &context;
  w.row = [](void* c, uint32_t y, uint8_t* row) {
    const auto* k = static_cast<Context*>(c);
    const Surface& s = *k->surface;
    const uint32_t* from = SurfaceRow(s, int(y));
    for (int x = 0; x < s.width; ++x) {
      const uint32_t rgb = SurfaceValueToRgb(s, from[x]);
      *row++ = uint8_t(rgb >> 16);
      *row++ = uint8_t(rgb >> 8);
      *row++ = uint8_t(rgb);
      // `alpha` is indexed by the surface width, with no padding between rows.
      if (k->alpha) *row++ = k->alpha[size_t(y) * size_t(s.width) + size_t(x)];
    }
    return true;
  };
  w.write = [](void* c, const uint8_t* bytes, size_t count) {
    return (*static_cast<Context*>(c)->write)(bytes, count);
  };
  return PngWrite(w);
}

// Decoding into a surface: its size is checked against the surface limits before it is made.
struct DecodeTarget {
  Surface picture;
  // Stays empty unless the caller wants alpha and the header announces transparency; the row
  // callback takes emptiness as its sign to skip alpha.
  std::vector<uint8_t> levels;
  bool wantAlpha;
  bool anyTransparent = false;
};

}  // namespace

bool SurfaceWritePng(const Surface& surface, const char* path) {
  if (path == nullptr || surface.pixels == nullptr) return false;
  const std::string temporary = std::string(path) + ".new";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = Encode(surface, nullptr, [file](const uint8_t* bytes, size_t count) {
    return std::fwrite(bytes, 1, count, file) == count;
  });
  // The close is checked too, because buffered bytes may fail to reach the disk only then. It also
  // has to come before the rename.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool PngEncode(const Surface& surface, const uint8_t* alpha, std::vector<uint8_t>* out) {
  if (out == nullptr || surface.pixels == nullptr) return false;
  // Bytes gather in a local vector, so `out` keeps its old contents when encoding fails.
  std::vector<uint8_t> bytes;
  const bool written = Encode(surface, alpha, [&bytes](const uint8_t* data, size_t count) {
    bytes.insert(bytes.end(), data, data + count);
    return true;
  });
  if (written) *out = std::move(bytes);
  return written;
}

bool PngDecode(const void* data, size_t bytes, Surface* out, std::vector<uint8_t>* alpha) {
  if (out == nullptr) return false;
  DecodeTarget target;
  target.wantAlpha = alpha != nullptr;
  PngReader reader{};
  reader.context = &target;
  reader.begin = [](void* c, const PngHeader& h) {
    auto* t = static_cast<DecodeTarget*>(c);
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 and pass the limit.
    // The test comes before SurfaceInit, so an oversized picture is never allocated.
    if (int64_t{h.width} * h.height > SURFACE_MAX_PIXELS ||
        !SurfaceInit(&t->picture, int(h.width), int(h.height), 32))
      return -1;
    if (t->wantAlpha && h.transparent) t->levels.resize(size_t(h.width) * h.height);
    return int(PNG_ROWS_BGRA8);
  };
  reader.row = [](void* c, uint32_t y, const uint8_t* row) {
    auto* t = static_cast<DecodeTarget*>(c);
    uint32_t* to = SurfaceRow(t->picture, int(y));
    for (int x = 0; x < t->picture.width; ++x, row += 4) {
      // Rows arrive as blue, green, red, alpha: the bytes 30 20 10 80 (hex) store the pixel
      // 0x102030 and the level 0x80.
      to[x] = uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
      if (!t->levels.empty()) {
        t->levels[size_t(y) * size_t(t->picture.width) + size_t(x)] = row[3];
        t->anyTransparent |= row[3] != 0xFF;
      }
    }
    return true;
  };
  if (PngReadRows(data, bytes, SURFACE_MAX_SIDE, reader) != 1) return false;
  if (alpha) {
    // A picture may declare transparency yet have every level at 0xFF; it is then reported as
    // opaque, with an empty vector.
    if (!target.anyTransparent) target.levels.clear();
    *alpha = std::move(target.levels);
  }
  *out = std::move(target.picture);
  return true;
}

BOOL GdiWriteBitmapPng(HBITMAP bitmap, LPCSTR path) {
  BitmapObject* b = GdiGet<BitmapObject>(bitmap, HK_BITMAP);
  if (b == nullptr) return FALSE;
  DibSectionPull(b);
  return SurfaceWritePng(b->surface, path) ? TRUE : FALSE;
}

BOOL GdiWriteDcPng(HDC dc, LPCSTR path) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  // A named local, so it lasts until the write below has returned.
  SurfaceUse use(d, false);
  return SurfaceWritePng(*d->surface, path) ? TRUE : FALSE;
}
