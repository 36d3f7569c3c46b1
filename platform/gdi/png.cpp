#include "platform/gdi/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/gdi_internal.h"

namespace {

// Errors end the coding at its set jump, without a word on the standard error; warnings say
// nothing either.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Where the encoder's bytes go: a file or a block of memory.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}

// Writes the surface's rows (RGBA with `alpha`) through the output the caller set up.
bool WriteRows(png_structp png, png_infop info, const Surface& s, const uint8_t* alpha) {
  const int channels = alpha ? 4 : 3;
  std::vector<png_byte> row(static_cast<size_t>(s.width) * channels);
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* from = SurfaceRow(s, y);
    png_byte* to = row.data();
    for (int x = 0; x < s.width; ++x, to += channels) {
      const uint32_t rgb = SurfaceValueToRgb(s, from[x]);
      to[0] = static_cast<png_byte>(rgb >> 16);
      to[1] = static_cast<png_byte>(rgb >> 8);
      to[2] = static_cast<png_byte>(rgb);
      if (alpha) to[3] = alpha[static_cast<size_t>(y) * s.width + x];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

// Runs `write` on a fresh encoder whose output `setup` chose.
template <typename Setup>
bool Encode(const Surface& s, const uint8_t* alpha, Setup setup) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  const bool written = info != nullptr && setup(png) && WriteRows(png, info, s, alpha);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return written;
}

// The decoder's input: the bytes left of the block.
struct MemoryInput {
  const uint8_t* next;
  size_t left;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (length > in->left) png_error(png, "the data ends early");
  std::memcpy(data, in->next, length);
  in->next += length;
  in->left -= length;
}

// Reads the picture into `s` as bytes B, G, R, A a pixel; false at any error. What an error
// may leave behind lives in the caller's frame (`rows`), never in this one.
bool ReadPicture(png_structp png, png_infop info, Surface* s, std::vector<png_bytep>* rows,
                 bool* transparent) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, SURFACE_MAX_SIDE, SURFACE_MAX_SIDE);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (int64_t{width} * height > SURFACE_MAX_PIXELS) return false;
  const int type = png_get_color_type(png, info);
  *transparent = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  // Every colour type and depth becomes 8-bit B, G, R, A.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t{width} * 4) return false;
  if (!SurfaceInit(s, static_cast<int>(width), static_cast<int>(height), 32)) return false;
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    (*rows)[y] = reinterpret_cast<png_bytep>(SurfaceRow(*s, static_cast<int>(y)));
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool SurfaceWritePng(const Surface& surface, const char* path) {
  if (path == nullptr || surface.pixels == nullptr) return false;
  const std::string temporary = std::string(path) + ".new";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = Encode(surface, nullptr, [file](png_structp png) {
    png_init_io(png, file);
    return true;
  });
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool PngEncode(const Surface& surface, const uint8_t* alpha, std::vector<uint8_t>* out) {
  if (out == nullptr || surface.pixels == nullptr) return false;
  std::vector<uint8_t> bytes;
  const bool written = Encode(surface, alpha, [&bytes](png_structp png) {
    png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
    return true;
  });
  if (written) *out = std::move(bytes);
  return written;
}

bool PngDecode(const void* data, size_t bytes, Surface* out, std::vector<uint8_t>* alpha) {
  if (data == nullptr || out == nullptr || bytes < 8 ||
      png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  MemoryInput input = {static_cast<const uint8_t*>(data), bytes};
  Surface picture;
  std::vector<png_bytep> rows;
  bool transparent = false;
  bool read = false;
  if (info != nullptr) {
    png_set_read_fn(png, &input, ReadBytes);
    read = ReadPicture(png, info, &picture, &rows, &transparent);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!read) return false;

  // The bytes B, G, R, A of each pixel become its colour value and, when asked, its alpha.
  std::vector<uint8_t> levels;
  bool anyTransparent = false;
  if (alpha && transparent) levels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    uint32_t* row = SurfaceRow(picture, y);
    for (int x = 0; x < picture.width; ++x) {
      uint8_t b[4];
      std::memcpy(b, &row[x], 4);
      row[x] = (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
      if (!levels.empty()) {
        levels[static_cast<size_t>(y) * picture.width + x] = b[3];
        anyTransparent |= b[3] != 0xFF;
      }
    }
  }
  if (alpha) {
    if (!anyTransparent) levels.clear();
    *alpha = std::move(levels);
  }
  *out = std::move(picture);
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
  SurfaceUse use(d, false);
  return SurfaceWritePng(*d->surface, path) ? TRUE : FALSE;
}
