/*
 * Keeps an image in a temporary file laid out as a header of eight words, an optional palette
 * block and the pixel rows, and opens it again by mapping the file. TempImageWrite builds the
 * layout; TempImageRead checks it before using the rows, then wraps them in an image without
 * copying. Image, view and file handle therefore belong together: the view has to stay mapped as
 * long as the image's pixels are used, and TempImageFree releases them in the right order.
 */
#include "document/temp_image.h"

#include <cstring>
#include <vector>

#include "color/convert.h"
#include "document/doc_hooks.h"
#include "foundation/report.h"
#include "platform/base/bytes.h"
#include "platform/base/handles.h"
#include "platform/kernel/filemap.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

namespace {

constexpr uint8_t WHITE[3] = {255, 255, 255};

// Takes the low 15 bits and never answers below 1, so a palette block has room for at least one
// entry: 0x8002 gives 2, and 0 gives 1.
int32_t PaletteEntryCount(int32_t count) {
  const int32_t low = count & 0x7fff;
  return count <= 0 || low == 0 ? 1 : low;
}

TempImageHeader GetHeader(const uint8_t* in) {
  TempImageHeader h;
  uint32_t* words[8] = {&h.type, &h.width, &h.height, &h.resolution,
                        &h.zero, &h.bitsPerPixel, &h.paletteOffset, &h.rowOffset};
  // The order of these words is the file format and must match TempImagePutHeader.
  for (int i = 0; i < 8; ++i) *words[i] = LeGetU32(in + 4 * i);
  return h;
}

// One row of the paper colour in the type's layout.
bool FillRow(int32_t type, const PaletteRec* palette, int32_t width, std::vector<uint8_t>* row) {
  ColorRec paper{};
  DocHooksOf().getCurrentColor(0, &paper);
  ColorRec c{};
  uint8_t* out = row->data();
  switch (type) {
    case IMG_RGB24:
      ClrConvert(&c, CLR_RGB, &paper);
      for (int32_t x = 0; x < width; ++x) std::memcpy(out + 3 * int64_t{x}, c.comp, 3);
      break;
    case IMG_LAB24:
      ClrConvert(&c, CLR_LAB_OFFSET, &paper);
      for (int32_t x = 0; x < width; ++x) std::memcpy(out + 3 * int64_t{x}, c.comp, 3);
      break;
    case IMG_CMYK32:
      ClrConvert(&c, CLR_CMYK, &paper);
      for (int32_t x = 0; x < width; ++x) std::memcpy(out + 4 * int64_t{x}, c.comp, 4);
      break;
    case IMG_GRAY8:
      ClrConvert(&c, CLR_GRAY, &paper);
      std::memset(out, c.comp[0], size_t(width));
      break;
    case IMG_BITS1:
      ClrConvert(&c, CLR_BW, &paper);
      std::memset(out, c.comp[0] ? 0xff : 0, row->size());
      break;
    case IMG_PALETTED: {
      // Without a palette the row keeps the zeros its caller put there, as it does for an unknown
      // type.
      if (palette == nullptr) break;
      ClrConvert(&c, CLR_RGB, &paper);
      PaletteRec* copy = PalCopy(palette);  // the lookup may build a map in the palette
      if (copy == nullptr) return false;
      const int index = PalNearestIndex(copy, c.comp[2], c.comp[1], c.comp[0]);
      PalFree(copy);
      std::memset(out, index < 0 ? 0 : index, size_t(width));
      break;
    }
    default:
      break;
  }
  return true;
}

bool WriteAll(HMMIO file, const uint8_t* bytes, int64_t count) {
  // The file call takes a LONG, so a larger count is refused before the cast. A short write counts
  // as a failure.
  return count <= INT32_MAX && TempFileWrite(file, reinterpret_cast<const char*>(bytes), LONG(count)) == count;
}

// What a mapped store holds, checked against the mapping's length.
struct StoreLayout {
  TempImageHeader header;
  int32_t type;  // the type to read as
  int32_t paletteCount;
  int64_t rowBytes;
};

bool ValidStoredType(uint32_t type, uint32_t bits) {
  if (bits == 4) return true;  // read as paletted
  if (type == IMG_PALETTED) return bits == 1 || bits == 8;
  // The types are listed one by one because TempImageBits answers 24 for a type it does not know,
  // which would let such a type through at 24 bits.
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24:
    case IMG_CMYK32:
    case IMG_GRAY8:
    case IMG_BITS1:
      return int32_t(bits) == TempImageBits(int32_t(type));
    default:
      return false;
  }
}

// The header is read from a file, so sizes, depth and offsets are tested before the rows are
// touched. The result is complete only when the answer is true.
bool CheckLayout(const uint8_t* view, int64_t length, StoreLayout* out) {
  if (length < TEMP_IMAGE_HEADER_BYTES) return false;
  const TempImageHeader h = GetHeader(view);
  if (h.width == 0 || h.height == 0 || h.width > INT32_MAX || h.height > INT32_MAX) return false;
  if (!ValidStoredType(h.type, h.bitsPerPixel)) return false;
  out->header = h;
  out->type = h.bitsPerPixel == 4 ? IMG_PALETTED : int32_t(h.type);
  out->paletteCount = 0;
  int64_t dataStart = TEMP_IMAGE_HEADER_BYTES;
  if (out->type == IMG_PALETTED) {
    if (h.paletteOffset != uint32_t(TEMP_IMAGE_PALETTE_OFFSET) ||
        length < TEMP_IMAGE_PALETTE_OFFSET + TEMP_IMAGE_PALETTE_HEAD)
      return false;
    const int32_t count = LeGetU16(view + TEMP_IMAGE_PALETTE_OFFSET + 2) & 0x7fff;
    // The index depth limits the palette: 2 entries for 1 bit, 16 for 4 and 256 for 8.
    const int32_t most = 1 << (h.bitsPerPixel < 8 ? h.bitsPerPixel : 8);
    if (count < 1 || count > most) return false;
    out->paletteCount = count;
    dataStart = TEMP_IMAGE_PALETTE_OFFSET + TEMP_IMAGE_PALETTE_HEAD + 3 * int64_t{count};
  }
  out->rowBytes = ImgRowBytesFor(h.width, int32_t(h.bitsPerPixel));
  if (out->rowBytes < 0) return false;
  const int64_t rows = out->rowBytes * int64_t{h.height};
  // The rows may not start inside the header or palette. Subtracting the offset from the length
  // avoids a sum that might overflow: length 1000 and offset 100 leave room for 900 bytes.
  return h.rowOffset >= dataStart && int64_t{h.rowOffset} <= length && rows <= length - h.rowOffset;
}

// Expects a count that CheckLayout accepted, which means the entries lie inside the view. They are
// copied, so the palette does not depend on the mapping.
PaletteRec* StoredPalette(const uint8_t* view, int32_t count) {
  PaletteRec* palette = PalCreate(PAL_COLORS, count);
  if (palette == nullptr) return nullptr;
  std::memcpy(PalEntries(palette), view + TEMP_IMAGE_PALETTE_OFFSET + TEMP_IMAGE_PALETTE_HEAD,
              3 * size_t(count));
  PalClassify(palette);
  return palette;
}

// A white-first 1-bit store becomes black-first: every bit inverted and the stored palette's
// entries turned to match, so that the next read of the store sees the same pixels.
void StoreBlackFirst(uint8_t* view, const StoreLayout& s) {
  uint8_t* rows = view + s.header.rowOffset;
  const int64_t bytes = s.rowBytes * int64_t{s.header.height};
  for (int64_t i = 0; i < bytes; ++i) rows[i] = uint8_t(~rows[i]);
  uint8_t* entries = view + TEMP_IMAGE_PALETTE_OFFSET + TEMP_IMAGE_PALETTE_HEAD;
  // With a black first entry, the white test in TempImageRead fails next time and the bits are not
  // inverted again.
  std::memset(entries, 0, 3);
  // A palette of one entry has no room for a second, and the rows may follow directly.
  if (s.paletteCount > 1) std::memset(entries + 3, 255, 3);
}

}  // namespace

int32_t TempImageBits(int32_t type) {
  switch (type) {
    case IMG_CMYK32: return 32;
    case IMG_GRAY8:
    case IMG_PALETTED: return 8;
    case IMG_BITS1: return 1;
    default: return 24;
  }
}

// Answers 0 without a palette, so the rows then follow the header at once. A count of 256 adds 768
// bytes to the block's head.
int32_t PalRecordSize(const PaletteRec* palette) {
  return palette ? TEMP_IMAGE_PALETTE_HEAD + 3 * PaletteEntryCount(palette->count) : 0;
}

// The palette offset goes by the type but the row offset by the palette pointer, so a paletted
// type needs its palette passed in. The resolution stays 0.
TempImageHeader TempImageHeaderMake(int32_t type, int32_t width, int32_t height, int32_t bits,
                                    const PaletteRec* palette) {
  TempImageHeader h{};
  h.type = uint32_t(type);
  h.width = uint32_t(width);
  h.height = uint32_t(height);
  h.bitsPerPixel = uint32_t(bits);
  h.paletteOffset = type == IMG_PALETTED ? TEMP_IMAGE_PALETTE_OFFSET : 0;
  h.rowOffset = uint32_t(TEMP_IMAGE_HEADER_BYTES + PalRecordSize(palette));
  return h;
}

void TempImagePutHeader(const TempImageHeader& h, uint8_t* out) {
  const uint32_t words[8] = {h.type, h.width, h.height, h.resolution,
                             h.zero, h.bitsPerPixel, h.paletteOffset, h.rowOffset};
  for (int i = 0; i < 8; ++i) LePutU32(out + 4 * i, words[i]);
}

// The output must hold PalRecordSize bytes. Clearing them first leaves one zero entry when the
// palette has none.
void TempImagePaletteBlock(const PaletteRec* palette, uint8_t* out) {
  const int32_t n = PaletteEntryCount(palette->count);
  std::memset(out, 0, size_t(PalRecordSize(palette)));
  LePutU16(out, uint16_t(palette->kind));
  LePutU16(out + 2, uint16_t(palette->count));
  const int32_t have = palette->count > 0 ? palette->count : 0;
  std::memcpy(out + TEMP_IMAGE_PALETTE_HEAD, PalEntries(palette), 3 * size_t(have < n ? have : n));
}

// With fill, the rows get the paper colour; without it their room is only reserved. A width or
// height of 0 creates the block, writes nothing to it and still answers 1.
int TempImageWrite(TEMPID* blockOut, int32_t type, const PaletteRec* palette, int32_t width,
                   int32_t height, int fill) {
  *blockOut = 0;
  const int32_t bits = TempImageBits(type);
  const int64_t rowBytes = ImgRowBytesFor(width > 0 ? width : 0, bits);
  if (rowBytes < 0) return 0;
  const int64_t rows = rowBytes * (height > 0 ? height : 0);
  HMMIO file = TempFileCreate(blockOut, uint64_t(rows + TEMP_IMAGE_SPARE_BYTES));
  if (file == 0) return 0;
  bool ok = true;
  if (width != 0 && height != 0) {
    const TempImageHeader h = TempImageHeaderMake(type, width, height, bits, palette);
    std::vector<uint8_t> head(h.rowOffset);
    TempImagePutHeader(h, head.data());
    if (palette) TempImagePaletteBlock(palette, head.data() + TEMP_IMAGE_HEADER_BYTES);
    ok = WriteAll(file, head.data(), int64_t(head.size()));
    if (ok && fill && rows > 0) {
      std::vector<uint8_t> row;
      try {
        row.assign(size_t(rowBytes), 0);
      } catch (const std::bad_alloc&) {
        ReportError(1000, __FILE__, __LINE__, nullptr, 0);
        ok = false;
      }
      if (ok && !FillRow(type, palette, width, &row)) {
        ReportError(1000, __FILE__, __LINE__, nullptr, 0);
        ok = false;
      }
      for (int32_t y = 0; ok && y < height; ++y) ok = WriteAll(file, row.data(), rowBytes);
    } else if (ok && rows > 0) {
      // The rows' room is there from the start, so the store reads whole before they come.
      const uint8_t zero = 0;
      // Writing the last byte stretches the file to its full length, which CheckLayout tests: rows
      // at offset 100 taking 900 bytes put it at 999. Seeks take a LONG, hence the limit.
      ok = rows + h.rowOffset <= INT32_MAX &&
           TempFileSeek(file, LONG(rows + h.rowOffset - 1), SEEK_SET) >= 0 && WriteAll(file, &zero, 1);
    }
  }
  TempFileClose(file);
  return ok ? 1 : 0;
}

// The slots are cleared first and filled only on success, so after a 0 the caller has nothing to
// close.
int MapFileReadWrite(LPCSTR name, HANDLE* fileHandleSlot, void** viewSlot, int64_t* bytesOut) {
  *fileHandleSlot = 0;
  *viewSlot = nullptr;
  // A share mode of 0 keeps the file from being opened again while this handle is open.
  HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, 0);
  if (file == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER size{};
  void* view = nullptr;
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    if (mapping) {
      view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
      // The view keeps the mapping alive, so this handle can go at once.
      CloseHandle(mapping);
    }
  }
  if (view == nullptr) {
    CloseHandle(file);
    return 0;
  }
  *fileHandleSlot = file;
  *viewSlot = view;
  if (bytesOut) *bytesOut = size.QuadPart;
  return 1;
}

// The block is looked up only when no name is given. A failure before the size test leaves the
// caller's image alone, a later one leaves its slot null; both leave the file closed.
int TempImageRead(LPCSTR name, TEMPID block, HANDLE* fileHandleSlot, void** viewSlot,
                  ImageHeader** imageInOut) {
  char blockName[MAX_PATH] = "";
  if (name == nullptr) {
    if (!TempBlockGetName(block, blockName, MAX_PATH)) return 0;
    name = blockName;
  }
  int64_t length = 0;
  if (!MapFileReadWrite(name, fileHandleSlot, viewSlot, &length)) return 0;
  uint8_t* view = static_cast<uint8_t*>(*viewSlot);
  StoreLayout s;
  if (!CheckLayout(view, length, &s)) {
    TempImageClose(fileHandleSlot, viewSlot);
    return 0;
  }
  const TempImageHeader& h = s.header;
  uint8_t* rows = view + h.rowOffset;
  ImageHeader* image = *imageInOut;
  if (image && uint32_t(image->width) == h.width && uint32_t(image->height) == h.height) {
    // An image of the same size is kept and only pointed at the new rows; its type and palette
    // stay as they were.
    ImgSetStripBuffer(image, rows);
    return 1;
  }
  ImgFree(image);
  *imageInOut = nullptr;
  // A 1-bit paletted store is read as plain 1-bit, black first.
  int32_t type = s.type;
  const bool oneBit = type == IMG_PALETTED && h.bitsPerPixel == 1;
  if (oneBit) {
    if (std::memcmp(view + TEMP_IMAGE_PALETTE_OFFSET + TEMP_IMAGE_PALETTE_HEAD, WHITE, 3) == 0)
      StoreBlackFirst(view, s);
    type = IMG_BITS1;
  }
  const int32_t res = int32_t(h.resolution);
  if (type == IMG_PALETTED) {
    PaletteRec* palette = StoredPalette(view, s.paletteCount);
    image = palette ? ImgWrapBufferPaletted(palette, int32_t(h.width), int32_t(h.height),
                                            int32_t(h.bitsPerPixel), 1, res, res, rows)
                    : nullptr;
    // Clearing the flag hands the palette over to the image. If no image was made, the palette is
    // freed here.
    if (image)
      image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
    else
      PalFree(palette);
  } else {
    image = ImgWrapBuffer(type, int32_t(h.width), int32_t(h.height), res, res, rows);
  }
  if (image == nullptr) {
    TempImageClose(fileHandleSlot, viewSlot);
    return 0;
  }
  *imageInOut = image;
  return 1;
}

void TempImageClose(HANDLE* fileHandleSlot, void** viewSlot) {
  // Clearing both slots afterwards makes a second call do nothing.
  if (*viewSlot) UnmapViewOfFile(*viewSlot);
  if (*fileHandleSlot) CloseHandle(*fileHandleSlot);
  *viewSlot = nullptr;
  *fileHandleSlot = 0;
}

void TempImageFree(ImageHeader** imageSlot, HANDLE* fileHandleSlot, void** viewSlot) {
  // The image goes first, while the rows it points at are still mapped.
  ImgFree(*imageSlot);
  *imageSlot = nullptr;
  TempImageClose(fileHandleSlot, viewSlot);
}

// Gives a bit depth with its palette size: 2 entries for 1 bit, 256 for 8 and none for 24 or 32. A
// mode without a case of its own gets 24 bits.
void ModeToDepth(int mode, int32_t* bitsOut, int32_t* paletteSizeOut) {
  switch (mode) {
    case 3:
      *bitsOut = 1;
      *paletteSizeOut = 2;
      break;
    case 2:
    case 4:
    case 6:
      *bitsOut = 8;
      *paletteSizeOut = 256;
      break;
    case 5:
      *bitsOut = 32;
      *paletteSizeOut = 0;
      break;
    default:
      *bitsOut = 24;
      *paletteSizeOut = 0;
      break;
  }
}
