/*
 * Moves pictures between bitmap files and RGB images, one row at a time. The reader checks the
 * headers, loads the colour table, makes sure the pixel rows fit in the file, then expands each
 * row to blue, green, red bytes and writes it to a new image, which goes to the caller only after
 * the last row. The writer copies image rows into a file beside the target and then renames it.
 * File row 0 is image row 0 both ways, so neither side flips the picture.
 */
#include "color/ui/mix_bmp.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"

namespace {

constexpr uint16_t BMP_TYPE = 19778;  // "BM"
constexpr int FILE_HEADER = 14, INFO_HEADER = 40, CORE_HEADER = 12;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct ImageFree {
  void operator()(ImageHeader* image) const { ImgFree(image); }
};

// A core header sets just the sides, planes and bits, so the zeros here stand for the rest: no
// compression, a full colour table, no resolution.
struct Header {
  uint32_t offset = 0;
  int32_t width = 0, height = 0;
  int planes = 0, bits = 0;
  uint32_t compression = 0, used = 0;
  int32_t ppmX = 0, ppmY = 0;
  bool core = false;
};

bool ReadExactly(std::FILE* f, void* buffer, size_t bytes) { return std::fread(buffer, 1, bytes, f) == bytes; }

// The two headers; BMP_OK or the code of what is wrong with them.
int ReadHeader(std::FILE* f, Header* h) {
  // Takes in the first four bytes of the next header as well, its own size, which decides how the
  // rest is read; both branches then read 4 bytes less.
  uint8_t file[FILE_HEADER + 4];
  if (!ReadExactly(f, file, sizeof file) || LeGetU16(file) != BMP_TYPE) return BMP_INVALID;
  h->offset = LeGetU32(file + 10);
  const uint32_t size = LeGetU32(file + 14);
  if (size == CORE_HEADER) {
    uint8_t core[CORE_HEADER - 4];
    if (!ReadExactly(f, core, sizeof core)) return BMP_INVALID;
    h->core = true;
    h->width = LeGetU16(core);
    h->height = LeGetU16(core + 2);
    h->planes = LeGetU16(core + 4);
    h->bits = LeGetU16(core + 6);
  } else {
    uint8_t info[INFO_HEADER - 4];
    if (size < INFO_HEADER || !ReadExactly(f, info, sizeof info)) return BMP_INVALID;
    h->width = static_cast<int32_t>(LeGetU32(info));
    h->height = static_cast<int32_t>(LeGetU32(info + 4));
    h->planes = LeGetU16(info + 8);
    h->bits = LeGetU16(info + 10);
    h->compression = LeGetU32(info + 12);
    h->ppmX = static_cast<int32_t>(LeGetU32(info + 20));
    h->ppmY = static_cast<int32_t>(LeGetU32(info + 24));
    h->used = LeGetU32(info + 28);
    // A longer header (V4, V5) keeps its extra fields before the colour table.
    if (size > INFO_HEADER && std::fseek(f, long(FILE_HEADER + size), SEEK_SET) != 0) return BMP_INVALID;
  }
  // A negative height means rows stored top-down. It is refused here, ahead of the range check, so
  // that it comes back as BMP_UNSUPPORTED and not BMP_INVALID.
  if (h->compression != 0 || h->bits == 16 || h->bits == 32 || h->height < 0) return BMP_UNSUPPORTED;
  if (h->planes != 1 || (h->bits != 1 && h->bits != 4 && h->bits != 8 && h->bits != 24))
    return BMP_INVALID;
  if (h->width < 1 || h->width > BMP_MAX_SIDE || h->height < 1 || h->height > BMP_MAX_SIDE)
    return BMP_INVALID;
  return BMP_OK;
}

int32_t Resolution(int32_t ppm) {
  // Multiplied in 64 bits: 2835 gives 2835000, a negative value gives 0, and from 2147484 up the
  // result is held at INT32_MAX.
  const int64_t r = int64_t(ppm) * 1000;
  return r < 0 ? 0 : r > INT32_MAX ? INT32_MAX : int32_t(r);
}

long FileSize(std::FILE* f) {
  const long at = std::ftell(f);
  if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  return std::fseek(f, at, SEEK_SET) == 0 ? size : -1;
}

}  // namespace

int BmpFileRead(const char* path, ImageHeader** out) {
  *out = nullptr;
  File f(std::fopen(path, "rb"));
  if (!f) return BMP_NO_FILE;
  const long fileSize = FileSize(f.get());
  Header h;
  if (const int code = ReadHeader(f.get(), &h); code != BMP_OK) return code;

  // The colour table: 1-bit files only say whether white comes first.
  std::vector<uint8_t> table;  // blue, green, red
  bool whiteFirst = false;
  if (h.bits != 24) {
    const uint32_t most = 1u << h.bits;
    // A used count of 0 means the full table, 16 entries at 4 bits. The count is thus at least 1,
    // so raw[2] below exists.
    const uint32_t count = h.used ? h.used : most;
    if (count > most) return BMP_INVALID;
    const int entry = h.core ? 3 : 4;
    std::vector<uint8_t> raw(size_t(count) * entry);
    if (!ReadExactly(f.get(), raw.data(), raw.size())) return BMP_INVALID;
    table.resize(size_t(count) * 3);
    for (uint32_t i = 0; i < count; ++i)
      for (int c = 0; c < 3; ++c) table[i * 3 + c] = raw[i * entry + c];
    // The first entry's red byte alone decides; 1-bit pixels come out pure black or white whatever
    // colours the table holds.
    whiteFirst = h.bits == 1 && raw[2] == 255;
  }

  // The pixel rows must lie within the file.
  const int64_t fileRow = ((int64_t(h.width) * h.bits + 31) / 32) * 4;
  // A 5-pixel row at 4 bits holds 20 bits, (20 + 31) / 32 = 1 word, so fileRow is 4 bytes.
  // Checking the total before ImgCreate means a truncated file is refused before a picture is
  // allocated for it.
  if (fileSize < 0 || h.offset > uint64_t(fileSize) ||
      int64_t(h.offset) + fileRow * h.height > fileSize)
    return BMP_INVALID;
  std::unique_ptr<ImageHeader, ImageFree> image(
      ImgCreate(IMG_RGB24, h.width, h.height, Resolution(h.ppmX), Resolution(h.ppmY), IMG_STORE_STRIP,
                nullptr, nullptr));
  if (!image) return BMP_NO_MEMORY;
  if (std::fseek(f.get(), long(h.offset), SEEK_SET) != 0) return BMP_INVALID;

  const int64_t imageRow = ((int64_t(h.width) * 24 + 31) / 32) * 4;
  std::vector<uint8_t> in(static_cast<size_t>(fileRow)), row(static_cast<size_t>(imageRow), 0);
  const int last = int(table.size() / 3) - 1;
  for (int32_t y = 0; y < h.height; ++y) {
    if (!ReadExactly(f.get(), in.data(), in.size())) return BMP_INVALID;
    for (int32_t x = 0; x < h.width; ++x) {
      uint8_t* px = row.data() + size_t(x) * 3;
      if (h.bits == 24) {
        for (int c = 0; c < 3; ++c) px[c] = in[size_t(x) * 3 + c];
        continue;
      }
      if (h.bits == 1) {
        // The leftmost pixel is the byte's high bit: x = 10 looks at byte 1, shifted right by 5.
        const bool set = (in[size_t(x) >> 3] >> (7 - (x & 7))) & 1;
        const uint8_t v = set != whiteFirst ? 255 : 0;
        px[0] = px[1] = px[2] = v;
        continue;
      }
      int index = h.bits == 8 ? in[size_t(x)] : (x & 1 ? in[size_t(x) >> 1] & 0x0F : in[size_t(x) >> 1] >> 4);
      // The table may be shorter than the bits allow: with 10 entries, index 12 becomes 9 and
      // stays inside it.
      if (index > last) index = last;
      for (int c = 0; c < 3; ++c) px[c] = table[size_t(index) * 3 + c];
    }
    if (!ImgWriteRect(image.get(), 0, y, h.width, 1, int32_t(imageRow), row.data(), 0)) return BMP_NO_MEMORY;
  }
  *out = image.release();
  return BMP_OK;
}

int BmpFileWrite(ImageHeader* image, const char* path) {
  if (!image || image->type != IMG_RGB24) return BMP_INVALID;
  const int32_t w = image->width, h = image->height;
  const int64_t rowBytes = ((int64_t(w) * 24 + 31) / 32) * 4;
  const int64_t pixelBytes = rowBytes * h;
  // Keeps the whole file within a signed 32-bit size, so the header's size fields can hold it.
  if (w < 1 || h < 1 || pixelBytes + FILE_HEADER + INFO_HEADER > INT32_MAX) return BMP_INVALID;
  std::vector<uint8_t> row;
  try {
    row.resize(size_t(rowBytes));
  } catch (const std::bad_alloc&) {
    return BMP_NO_MEMORY;
  }
  // The new file beside the old one, put in its place once it is whole.
  const std::string fresh = std::string(path) + ".new";
  File f(std::fopen(fresh.c_str(), "wb"));
  if (!f) return BMP_INVALID;
  uint8_t header[FILE_HEADER + INFO_HEADER] = {};
  LePutU16(header, BMP_TYPE);
  LePutU32(header + 2, uint32_t(FILE_HEADER + INFO_HEADER + pixelBytes));
  LePutU32(header + 10, FILE_HEADER + INFO_HEADER);
  LePutU32(header + 14, INFO_HEADER);
  LePutU32(header + 18, uint32_t(w));
  LePutU32(header + 22, uint32_t(h));
  LePutU16(header + 26, 1);
  LePutU16(header + 28, 24);
  LePutU32(header + 34, uint32_t(pixelBytes));
  bool ok = std::fwrite(header, 1, sizeof header, f.get()) == sizeof header;
  for (int32_t y = 0; ok && y < h; ++y) {
    ImgReadRequest request = {image, 0, y, w, 1, row.data()};
    ok = ImgReadRect(&request) && std::fwrite(row.data(), 1, row.size(), f.get()) == row.size();
  }
  // Closed by hand because the last buffered bytes may fail only here. The call stands first in
  // the expression so that it runs even when ok is already false.
  ok = std::fclose(f.release()) == 0 && ok;
  if (!ok || std::rename(fresh.c_str(), path) != 0) {
    std::remove(fresh.c_str());
    return BMP_INVALID;
  }
  return BMP_OK;
}
