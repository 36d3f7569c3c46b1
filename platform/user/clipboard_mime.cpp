/*
 * Converts pictures between packed DIBs and PNG or BMP bytes, and text between CF_TEXT and UTF-8.
 * A DIB going out as PNG passes through a 32-bit surface and a separate alpha plane, and PNG bytes
 * coming in take the same route back; BMP differs from a packed DIB only by its file header and
 * the place of the pixels, so those bytes are copied. Functions that build a DIB or a BMP file
 * fill a local vector and move it out as their last step, which leaves the caller's vector
 * untouched on failure. No state is kept between calls.
 */
#include "platform/user/clipboard_mime.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/codepage.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/png.h"

namespace {

constexpr size_t FILE_HEADER_BYTES = 14;
constexpr uint32_t SCREEN_PELS_PER_METRE = 3780;  // 96 dots per inch

// The pixels of a packed DIB, with its alpha when a 32-bit DIB carries one.
bool DibToSurface(const void* dib, size_t bytes, Surface* out, std::vector<uint8_t>* alpha) {
  DibLayout l;
  // The check comes first because the pointers and loops below trust the layout it fills in.
  if (!DibCheckPacked(dib, bytes, DIB_RGB_COLORS, &l)) return false;
  if (!SurfaceInit(out, l.width, l.height, 32)) return false;
  const auto* info = static_cast<const BITMAPINFO*>(dib);
  const uint8_t* bits = static_cast<const uint8_t*>(dib) + l.headerBytes + l.colorBytes;
  uint32_t table[256];
  // Only depths up to 8 bits index a colour table; for deeper ones the array stays unset and the
  // decoder gets a null table.
  if (l.bits <= 8) DibColorTable(info, l, nullptr, 0, table);
  for (int y = 0; y < l.height; ++y)
    DibDecodeRow(l, DibRow(l, bits, y), 0, l.width, l.bits <= 8 ? table : nullptr,
                 SurfaceRow(*out, y));
  alpha->clear();
  // An empty alpha with a true result means an opaque picture.
  if (l.bits != 32 || l.compression != BI_RGB) return true;
  std::vector<uint8_t> levels((size_t)l.width * l.height);
  bool any = false;
  for (int y = 0; y < l.height; ++y) {
    const uint8_t* row = DibRow(l, bits, y);
    for (int x = 0; x < l.width; ++x) {
      levels[(size_t)y * l.width + x] = row[4 * x + 3];
      any |= row[4 * x + 3] != 0;
    }
  }
  // Many 32-bit DIBs leave the fourth byte 0. Taking that as alpha would make the whole picture
  // transparent, so levels that are all 0 are dropped.
  if (any) *alpha = std::move(levels);
  return true;
}

// Text up to its first 0.
std::string_view UpToZero(const void* text, size_t bytes) {
  // Without a 0 in the range, find gives npos and the whole range is kept.
  const std::string_view all(static_cast<const char*>(text), bytes);
  return all.substr(0, all.find('\0'));
}

}  // namespace

bool ClipDibToPng(const void* dib, size_t bytes, std::vector<uint8_t>* png) {
  Surface pixels;
  std::vector<uint8_t> alpha;
  return DibToSurface(dib, bytes, &pixels, &alpha) &&
         PngEncode(pixels, alpha.empty() ? nullptr : alpha.data(), png);
}

bool ClipPngToDib(const void* png, size_t bytes, std::vector<uint8_t>* dib) {
  Surface pixels;
  std::vector<uint8_t> alpha;
  if (!PngDecode(png, bytes, &pixels, &alpha)) return false;
  const int depth = alpha.empty() ? 24 : 32;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16 bytes,
  // of which 15 hold pixels.
  const size_t rowBytes = ((size_t)pixels.width * depth + 31) / 32 * 4;
  const size_t imageBytes = rowBytes * (size_t)pixels.height;
  if (imageBytes > 0x7FFFFFFF) return false;
  // The zero fill also sets the padding at the end of each row.
  std::vector<uint8_t> out(sizeof(BITMAPINFOHEADER) + imageBytes, 0);
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = pixels.width;
  h.biHeight = pixels.height;
  h.biPlanes = 1;
  h.biBitCount = (WORD)depth;
  h.biCompression = BI_RGB;
  h.biSizeImage = (DWORD)imageBytes;
  h.biXPelsPerMeter = h.biYPelsPerMeter = SCREEN_PELS_PER_METRE;
  std::memcpy(out.data(), &h, sizeof h);
  // Bottom-up rows of B, G, R (and A).
  for (int y = 0; y < pixels.height; ++y) {
    uint8_t* to = out.data() + sizeof h + (size_t)(pixels.height - 1 - y) * rowBytes;
    const uint32_t* from = SurfaceRow(pixels, y);
    for (int x = 0; x < pixels.width; ++x) {
      *to++ = (uint8_t)from[x];
      *to++ = (uint8_t)(from[x] >> 8);
      *to++ = (uint8_t)(from[x] >> 16);
      if (depth == 32) *to++ = alpha[(size_t)y * pixels.width + x];
    }
  }
  *dib = std::move(out);
  return true;
}

bool ClipDibToBmp(const void* dib, size_t bytes, std::vector<uint8_t>* bmp) {
  DibLayout l;
  if (!DibCheckPacked(dib, bytes, DIB_RGB_COLORS, &l)) return false;
  // Bytes after the image in the source block are not copied, so the size in the file header
  // matches the file exactly.
  const size_t used = (size_t)l.headerBytes + l.colorBytes + l.imageBytes;
  std::vector<uint8_t> out(FILE_HEADER_BYTES + used);
  out[0] = 'B';
  out[1] = 'M';
  LePutU32(&out[2], (uint32_t)out.size());
  // Offset of the pixels from the file's start: 14 + 40 = 54 for a 40-byte header without a table.
  // The reserved bytes 6 to 9 stay 0.
  LePutU32(&out[10], (uint32_t)(FILE_HEADER_BYTES + l.headerBytes + l.colorBytes));
  std::memcpy(&out[FILE_HEADER_BYTES], dib, used);
  *bmp = std::move(out);
  return true;
}

bool ClipBmpToDib(const void* bmp, size_t bytes, std::vector<uint8_t>* dib) {
  const auto* file = static_cast<const uint8_t*>(bmp);
  if (file == nullptr || bytes < FILE_HEADER_BYTES + sizeof(BITMAPINFOHEADER) || file[0] != 'B' ||
      file[1] != 'M')
    return false;
  // The header read from a copy long enough for its longest form and masks.
  uint8_t header[124 + 12] = {};
  std::memcpy(header, file + FILE_HEADER_BYTES, std::min(sizeof header, bytes - FILE_HEADER_BYTES));
  DibLayout l;
  if (!DibReadHeader(reinterpret_cast<const BITMAPINFOHEADER*>(header), DIB_RGB_COLORS, &l))
    return false;
  // The sums are 64-bit so that an offset near 0xFFFFFFFF cannot wrap round and pass the bounds
  // test.
  const uint64_t table = uint64_t{l.headerBytes} + l.colorBytes;
  const uint64_t offset = LeGetU32(file + 10);
  if (FILE_HEADER_BYTES + table > bytes || offset < FILE_HEADER_BYTES + table ||
      offset + l.imageBytes > bytes)
    return false;
  // Closes a gap between table and pixels: with a 40-byte header, no table and offset 70, the 16
  // bytes from 54 to 69 are left out.
  std::vector<uint8_t> out((size_t)(table + l.imageBytes));
  std::memcpy(out.data(), file + FILE_HEADER_BYTES, (size_t)table);
  std::memcpy(out.data() + table, file + offset, l.imageBytes);
  DibLayout check;
  // So far only the header was judged; this checks the joined block as a packed DIB.
  if (!DibCheckPacked(out.data(), out.size(), DIB_RGB_COLORS, &check)) return false;
  *dib = std::move(out);
  return true;
}

std::string ClipTextFromUtf8(const void* text, size_t bytes) {
  const std::string_view in = UpToZero(text, bytes);
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    uint32_t code;
    const size_t n = CharDecodeUtf8(in, i, &code);
    if (n == 0) {
      CharAppendUtf8(0xFFFD, &out);
      // Skipping just one byte lets decoding pick up again at the next well-formed character.
      ++i;
    } else if (in[i] == '\n' && (i == 0 || in[i - 1] != '\r')) {
      // Only a bare LF gains a CR; one that already follows a CR is copied as it is, so CR LF is
      // not doubled.
      out.append("\r\n");
      ++i;
    } else {
      out.append(in.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string ClipTextToUtf8(const void* text, size_t bytes) {
  const std::string_view in = UpToZero(text, bytes);
  std::string out;
  out.reserve(in.size());
  // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
  for (size_t i = 0; i < in.size(); ++i)
    if (!(in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n')) out.push_back(in[i]);
  return out;
}
