// Writing bitmaps as containers, and the band transfers of engine images.
#include "io/metafile/bmc_write.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "io/metafile/bmc_convert.h"
#include "io/metafile/mem_file.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "render/image_handle.h"

namespace {

constexpr int BMC_WRITE_FAILED = 301;
// Bounds one piece of a file copy and one band of a strip image.
constexpr int32_t kBandBytes = 65536;
constexpr int32_t kEmbeddedHeadBytes = BMC_HEADER_BYTES + 64;
constexpr int32_t kFileHeadBytes = BMC_HEADER_BYTES + BMC_IMAGE_HEADER_BYTES;
constexpr DWORD kMemoryGrowth = 8192;

// The writer is an opaque pointer to the callbacks; the standard ones below carry the multimedia
// handle in it.
HMMIO FileOf(void* writer) { return HMMIO(reinterpret_cast<uintptr_t>(writer)); }

int32_t FilePosition(void* writer) { return mmioSeek(FileOf(writer), 0, SEEK_CUR); }

int32_t FileWrite(void* writer, const void* data, int32_t bytes) {
  return mmioWrite(FileOf(writer), static_cast<const char*>(data), bytes);
}

// Every byte asked for must come and go out: a short copy is a failure.
int FileCopy(void* writer, HMMIO file, int32_t bytes) {
  // A negative count makes an empty buffer, skips the loop and is reported as a failure at the
  // end; 0 copies nothing and succeeds.
  std::vector<char> buffer(size_t(std::min<int32_t>(std::max(bytes, 0), kBandBytes)));
  for (int32_t left = bytes; left > 0;) {
    const int32_t n = std::min<int32_t>(left, int32_t(buffer.size()));
    if (mmioRead(file, buffer.data(), n) != n || FileWrite(writer, buffer.data(), n) != n)
      return BMC_WRITE_FAILED;
    left -= n;
  }
  return bytes >= 0 ? 0 : BMC_WRITE_FAILED;
}

// Callbacks take a 32-bit count, so larger sizes are refused rather than cut, and a partial write
// counts as a failure.
bool Put(BmcWriterState* state, const void* data, int64_t bytes) {
  return bytes >= 0 && bytes <= INT32_MAX && state->write(state->writer, data, int32_t(bytes)) == bytes;
}

// Strips go in whole rows up to the band size, 21 rows at 3000 bytes each. Other images go one
// tile height at a time, so each band starts on a tile boundary.
int32_t BandRows(const ImageHeader* image, int32_t rowBytes) {
  if (ImgIsStrip(image)) return std::max(1, kBandBytes / std::max(1, rowBytes));
  return std::max(1, image->tileHeight);
}

// The palette block of the embedded form (only for images with a palette; a count of 0 or less
// takes one entry), or the palette record of the image-file form, which every image has: grey and
// 1-bit images get the colours their pixels stand for.
std::vector<uint8_t> PaletteBytes(const ImageHeader* image, bool fileForm) {
  std::vector<uint8_t> bytes;
  const PaletteRec* pal = image->palette;
  int16_t kind = 0, count = 0;
  std::vector<uint8_t> triples;
  if (pal) {
    kind = pal->kind;
    count = pal->count;
    // A negative count gives no triples, though the count itself is written unchanged.
    triples.assign(PalEntries(pal), PalEntries(pal) + std::max<int>(count, 0) * 3);
  } else if (!fileForm) {
    return bytes;
  } else if (image->type == IMG_GRAY8 || image->type == IMG_MASK8) {
    kind = PAL_GRAY_RAMP;
    count = 256;
    for (int i = 0; i < 256; ++i) triples.insert(triples.end(), 3, uint8_t(i));
  } else if (image->type == IMG_BITS1) {
    kind = PAL_BW;
    count = 2;
    triples = {0, 0, 0, 255, 255, 255};
  }
  // The one entry of an empty embedded palette is black. The record's count field still shows the
  // palette's own count.
  if (!fileForm && count <= 0) triples.assign(3, 0);
  // Kind and count come first, then the triples: 256 colours make 4 + 768 = 772 bytes.
  bytes.resize(4);
  LePutU16(bytes.data(), uint16_t(kind));
  LePutU16(bytes.data() + 2, uint16_t(count));
  bytes.insert(bytes.end(), triples.begin(), triples.end());
  return bytes;
}

void PutRect(uint8_t* p, const RectL& r) {
  LePutU32(p, uint32_t(r.x0));
  LePutU32(p + 4, uint32_t(r.top));
  LePutU32(p + 8, uint32_t(r.x1));
  LePutU32(p + 12, uint32_t(r.bottom));
}

// The first source present wins: the temporary file from its current position, then the caller's
// pixels or a strip's own memory, and last the rows read band by band.
bool WritePixels(BmcWriterState* state, ImageHeader* image, const void* pixels, HMMIO temp,
                 int64_t bytes) {
  if (temp) return state->copyFromFile(state->writer, temp, int32_t(bytes)) == 0;
  const void* strip = ImgIsStrip(image) && !pixels ? ImgPixelAddress(image, 0, 0) : pixels;
  if (strip) return Put(state, strip, bytes);
  return BmcImageRowsOut(state->write, state->writer, image);
}

// The "RI" container of an engine image: the embedded form (64-byte image block) or the
// image-file form (the 140-byte engine header). Sizes and offsets count only what is written.
int WriteImageForm(BmcWriterState* state, ImageHeader* image, const void* pixels, HMMIO temp,
                   bool fileForm, int32_t* written) {
  const std::vector<uint8_t> palette = PaletteBytes(image, fileForm);
  // A header word of 1 takes the full pixel size, any other value the coded length.
  const int64_t data = image->headerWord == 1 ? image->totalBytes : image->codedLength;
  const int32_t head = fileForm ? kFileHeadBytes : kEmbeddedHeadBytes;
  const int64_t offset = head + int64_t(palette.size());
  // Checked before anything is written, since the header's sizes are 32 bits wide.
  if (data < 0 || offset + data > INT32_MAX) return BMC_WRITE_FAILED;
  uint8_t h[kFileHeadBytes] = {'R', 'I'};
  LePutU32(h + 2, uint32_t(offset + data));
  LePutU32(h + 10, uint32_t(offset));
  uint8_t* b = h + BMC_HEADER_BYTES;
  // The order is the file layout. ParseImageFile in the converter finds the width at 8, the height
  // at 12, the depth at 20 and the resolutions at 36 and 40, so a field moved here breaks the way
  // to "PM".
  const int32_t first[] = {image->type,         image->headerWord,      image->width,
                           image->height,       image->planes,          image->bitsPerPixel,
                           image->rowBytes,     int32_t(image->totalBytes), int32_t(image->codedLength),
                           image->resolutionX,  image->resolutionY};
  for (size_t i = 0; i < std::size(first); ++i) LePutU32(b + 4 * i, uint32_t(first[i]));
  if (fileForm) {
    // The bytes between these fields are left at the zeros the array was initialised with.
    const int32_t tiles[] = {image->tilesAcross, image->tilesDown, image->tileWidth,
                             image->tileHeight};
    for (size_t i = 0; i < std::size(tiles); ++i) LePutU32(b + 48 + 4 * i, uint32_t(tiles[i]));
    PutRect(b + 72, image->clipRect);
    PutRect(b + 92, image->maskRect);
    PutRect(b + 112, image->transparencyRect);
    LePutU32(b + 128, uint32_t(image->flags));
    LePutU32(b + 136, uint32_t(image->storage));
  } else {
    // These offsets count from the image block, not from the container: with a 772-byte palette
    // the pixels are at 836 here and at 850 in the file header. A palette offset of 0 means there
    // is none.
    LePutU32(b + 44, image->palette ? 64 : 0);
    LePutU32(b + 48, uint32_t(64 + palette.size()));
  }
  const int32_t before = state->position(state->writer);
  if (before < 0 || !Put(state, h, head) || !Put(state, palette.data(), int64_t(palette.size())) ||
      !WritePixels(state, image, pixels, temp, data))
    return BMC_WRITE_FAILED;
  const int32_t after = state->position(state->writer);
  if (after < before) return BMC_WRITE_FAILED;
  // Measured by the writer's position, so it is what the callbacks really put out.
  if (written) *written = after - before;
  return 0;
}

// Converts `bytes` bytes of the container at the start of `file` into "PM" at the output.
int ToPixmap(BmcWriterState* state, uint16_t mark, HMMIO file, int32_t bytes, int32_t* written) {
  const BmcEnd source{mark, file, bytes};
  BmcEnd dest{BMC_MARK_PM, state->output, 0};
  // BmcConvert starts at the handle's position, and the file was just written to its end, hence
  // the rewind.
  if (mmioSeek(file, 0, SEEK_SET) != 0 || BmcConvert(&source, &dest, BMC_SOURCE_HEADER) != 0)
    return BMC_REFUSED;
  if (written) *written = dest.size;
  return 0;
}

}  // namespace

// Conversions to "PM" write straight to `output`, everything else through the callbacks. Both must
// therefore lead to the same file and position, as they do here.
void BmcWriterStateInit(BmcWriterState* state, HMMIO output, int32_t littleEndian) {
  *state = BmcWriterState{reinterpret_cast<void*>(uintptr_t(output)), FilePosition, FileWrite,
                          FileCopy, littleEndian, output};
}

// In a little-endian file the embedded form is written directly. Otherwise the container is built
// in memory, where its whole length is known, and converted from there.
int BmcWriteImage(BmcWriterState* state, ImageHeader* image, const void* pixels, HMMIO temp,
                  int32_t* written) {
  if (!state || !image) return BMC_WRITE_FAILED;
  if (state->littleEndian) return WriteImageForm(state, image, pixels, temp, false, written);
  // A big-endian file holds "PM": the image-file form goes through a memory file first.
  HMMIO memory = MemFileCreate(SIZE_T(std::max<int64_t>(image->totalBytes, 0)) + kFileHeadBytes + 4 + 3 * 256, 0,
                               kMemoryGrowth);
  if (!memory) return BMC_WRITE_FAILED;
  BmcWriterState inMemory;
  BmcWriterStateInit(&inMemory, memory, 1);
  int32_t bytes = 0;
  // The image-file form is needed here, because it is the only "RI" layout the converter can
  // parse.
  int result = WriteImageForm(&inMemory, image, pixels, temp, true, &bytes);
  if (result == 0 && ToPixmap(state, BMC_MARK_RI, memory, bytes, written) != 0)
    result = BMC_WRITE_FAILED;
  // Closing the memory file hands back its block, which is freed here whether the write succeeded
  // or not.
  GlobalFree(MemFileClose(memory));
  return result;
}

// The size counts the 14-byte file header, which the packed DIB in memory does not have yet; the
// DIB itself must be 14 bytes shorter and hold at least its 40-byte info block.
int BmcWriteDib(BmcWriterState* state, const void* dib, int32_t containerSize, int32_t* written) {
  const auto* info = static_cast<const uint8_t*>(dib);
  if (!state || !info || containerSize < BMC_HEADER_BYTES + 40) return BMC_WRITE_FAILED;
  const int32_t width = int32_t(LeGetU32(info + 4)), height = int32_t(LeGetU32(info + 8));
  const int32_t planes = LeGetU16(info + 12), bits = LeGetU16(info + 14);
  const uint32_t used = LeGetU32(info + 32);
  const int32_t depth = planes * bits;
  // One-bit images count two colours and 24-bit ones none, whatever the header says. Otherwise the
  // stated count decides, and without one the full table for the depth: 1024 bytes at 8 bits.
  const int64_t colourBytes = bits == 1    ? 8
                              : bits == 24 ? 0
                              : used       ? 4 * int64_t(used)
                              : depth <= 16 ? int64_t(4) << depth
                                           : 0;
  // An image size of 0 (allowed for plain rows) is the rows' own size.
  int64_t imageSize = LeGetU32(info + 20);
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, which make 32 bytes. A negative
  // height marks a top-down DIB and is negated in 64 bits, where even INT32_MIN fits.
  if (imageSize == 0)
    imageSize = ((int64_t(width) * depth + 31) / 32 * 4) * (height < 0 ? -int64_t(height) : height);
  const int64_t offset = 54 + colourBytes;
  if (offset + imageSize > INT32_MAX || width < 0) return BMC_WRITE_FAILED;
  uint8_t file[BMC_HEADER_BYTES] = {'B', 'M'};
  LePutU32(file + 2, uint32_t(offset + imageSize));
  LePutU32(file + 10, uint32_t(offset));
  const int32_t packed = containerSize - BMC_HEADER_BYTES;
  if (state->littleEndian) {
    if (!Put(state, file, sizeof file) || !Put(state, dib, packed)) return BMC_WRITE_FAILED;
    if (written) *written = containerSize;
    return 0;
  }
  HMMIO memory = MemFileCreate(SIZE_T(containerSize), GMEM_ZEROINIT, kMemoryGrowth);
  if (!memory) return BMC_WRITE_FAILED;
  int result = mmioWrite(memory, reinterpret_cast<const char*>(file), sizeof file) == LONG(sizeof file) &&
                       mmioWrite(memory, static_cast<const char*>(dib), packed) == packed &&
                       mmioFlush(memory, 0) == 0
                   ? ToPixmap(state, BMC_MARK_BM, memory, containerSize, written)
                   : BMC_WRITE_FAILED;
  // The converter's refusal code is turned into this function's single failure code.
  if (result != 0) result = BMC_WRITE_FAILED;
  GlobalFree(MemFileClose(memory));
  return result;
}

// The first 32-bit number tells the objects apart: an engine image starts with its type, a DIB
// with its info block's length of 40. The size matters only for a DIB.
int BmcWriteObject(BmcWriterState* state, const void* object, int32_t containerSize,
                   int32_t* written) {
  if (!object) return BMC_REFUSED;
  int32_t first;
  std::memcpy(&first, object, sizeof first);
  if (first >= 1 && first <= 10)
    return BmcWriteImage(state, static_cast<ImageHeader*>(const_cast<void*>(object)), nullptr, 0,
                         written);
  if (first == 40) return BmcWriteDib(state, object, containerSize, written);
  return BMC_REFUSED;
}

// Writes "PM" whatever the state's byte order, so the byte order is the caller's to check. The
// handle must stand at the container's header, and detection leaves it there for the copy or
// conversion.
int BmcWriteFile(BmcWriterState* state, HMMIO file, int32_t size, int32_t* written) {
  const int32_t kind = BmcDetect(file, nullptr);
  if (kind == BMC_KIND_PM) {
    // Already the big-endian container: copied as it stands.
    if (state->copyFromFile(state->writer, file, size) != 0) return BMC_REFUSED;
    if (written) *written = size;
    return 0;
  }
  if (kind != BMC_KIND_BM && kind != BMC_KIND_RI) return BMC_REFUSED;
  const BmcEnd source{kind == BMC_KIND_BM ? BMC_MARK_BM : BMC_MARK_RI, file, size};
  BmcEnd dest{BMC_MARK_PM, state->output, 0};
  if (BmcConvert(&source, &dest, BMC_SOURCE_HEADER) != 0) return BMC_REFUSED;
  if (written) *written = dest.size;
  return 0;
}

// The shared image is released on each way out. `size` is only the memory file's starting size,
// which may grow.
int BmcWriteHandleImage(BmcWriterState* state, ImgHandle* handle, int32_t size, int32_t* written) {
  ImageHeader* image = ImgHandleShareImage(handle);
  if (!state || !image) {
    ImgFree(image);
    return BMC_REFUSED;
  }
  int result = BMC_REFUSED;
  if (state->littleEndian) {
    if (BmcWriteImageFile(state->output, image, written) == 0) result = 0;
  } else if (HMMIO memory = MemFileCreate(SIZE_T(std::max(size, 1)), 0, kMemoryGrowth)) {
    int32_t bytes = 0;
    // BmcWriteFile looks for the container at the current position, so the file is rewound between
    // writing and reading it.
    if (BmcWriteImageFile(memory, image, &bytes) == 0 && mmioSeek(memory, 0, SEEK_SET) == 0 &&
        BmcWriteFile(state, memory, bytes, written) == 0)
      result = 0;
    GlobalFree(MemFileClose(memory));
  }
  ImgFree(image);
  return result;
}

// In a big-endian file both DIB and engine containers end up as "PM"; any other kind gives 0.
int32_t BmcOutputKind(const BmcWriterState* state, int32_t kind) {
  if (state->littleEndian) return kind;
  return kind == BMC_KIND_BM || kind == BMC_KIND_RI ? BMC_KIND_PM : 0;
}

// With neither pixels nor a temporary file given, the pixel data comes from the image itself.
int BmcWriteImageFile(HMMIO file, ImageHeader* image, int32_t* written) {
  if (!image) return BMC_WRITE_FAILED;
  BmcWriterState state;
  BmcWriterStateInit(&state, file, 1);
  return WriteImageForm(&state, image, nullptr, 0, true, written);
}

bool BmcImageRowsOut(BmcRowsOutFn out, void* user, ImageHeader* image) {
  if (!image || image->rowBytes <= 0) return false;
  // No more rows than the image has are allocated, and at least one, so the loop's step is never
  // 0.
  const int32_t rows = std::min(BandRows(image, image->rowBytes), std::max(image->height, 1));
  std::vector<uint8_t> band(size_t(rows) * size_t(image->rowBytes));
  for (int32_t y = 0; y < image->height; y += rows) {
    // The last band may be shorter: 50 rows in bands of 21 go out as 21, 21 and 8.
    const int32_t n = std::min(rows, image->height - y);
    const ImgReadRequest request{image, 0, y, image->width, n, band.data()};
    const int32_t bytes = n * image->rowBytes;
    if (!ImgReadRect(&request) || out(user, band.data(), bytes) != bytes) return false;
  }
  return true;
}

bool BmcImageRowsIn(BmcRowsInFn in, void* user, ImgHandle* handle, int32_t bitsPerPixel,
                    int32_t rowBytes) {
  ImageHeader* shared = ImgHandleShareImage(handle);
  if (!shared) return false;
  // A 0 for either value takes the image's own. A given value describes the incoming rows, which
  // may differ from the image in depth and padding.
  if (bitsPerPixel == 0) bitsPerPixel = shared->bitsPerPixel;
  if (rowBytes == 0) rowBytes = shared->rowBytes;
  // Each row must hold the full width: 100 pixels of 24 bits need 300 bytes, and 299 are refused
  // before anything is read.
  bool ok = rowBytes > 0 && bitsPerPixel > 0 &&
            int64_t(rowBytes) * 8 >= int64_t(shared->width) * bitsPerPixel;
  // A refused format gives a step of 0 and an empty band; the loop tests `ok` first and so never
  // runs with them.
  const int32_t rows = ok ? std::min(BandRows(shared, rowBytes), std::max(shared->height, 1)) : 0;
  std::vector<uint8_t> band(ok ? size_t(rows) * size_t(rowBytes) : 0);
  for (int32_t y = 0; ok && y < shared->height; y += rows) {
    const int32_t n = std::min(rows, shared->height - y);
    const int32_t bytes = n * rowBytes;
    // The shared image only supplies the dimensions; pixels are written through the handle. A
    // short read or failed write ends the loop, and the bands already written stay.
    ok = in(user, band.data(), bytes) == bytes &&
         ImgHandleWriteBuffer(handle, bitsPerPixel, rowBytes, 0, y, shared->width, n, band.data());
  }
  ImgFree(shared);
  return ok;
}
