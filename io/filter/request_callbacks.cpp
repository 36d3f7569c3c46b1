/*
 * Carries the bytes and pixel rows of a filter request between a format module and the place they
 * live. On the way out, writing and seeking ask the same helper whether the request has a target
 * object, so both act on that object or both on the file handle. On the way in, the two row
 * readers check the range and stride asked for and hand over rows at the caller's stride, one from
 * an engine image and one from a mapped temporary image. The resampler stands apart and works on
 * plain buffers. Apart from it, the functions return 0 on failure, and only the writer also sets
 * the request's error code.
 */
#include "io/filter/request_callbacks.h"

#include <cstring>

#include "foundation/memory/memory.h"
#include "io/filter/filter_state.h"
#include "platform/kernel/files.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"

namespace {

// The mapped area image starts with this many bytes of header; both the bounds check and the row
// address must include them.
constexpr int64_t IMAGE_HEADER_BYTES = 140;
// A save's new file goes to the disk in steps of this many bytes while it is written, so that
// the flush before it replaces the old file has only the last step to wait for.
constexpr int64_t FLUSH_STEP_BYTES = int64_t{8} << 20;

// Pixel `i` of a row of 1, 4 or whole-byte pixels, copied from `source` to `target` at `j`.
void CopyPixel(const uint8_t* source, int64_t i, uint8_t* target, int64_t j, int32_t bits) {
  // The leftmost pixel is the highest bit: pixel 10 is in byte 1 at shift 5. Only the bit at `j`
  // changes, so the unused bits at the end of a row keep what the buffer held.
  if (bits == 1) {
    const int bit = (source[i >> 3] >> (7 - (i & 7))) & 1;
    const uint8_t m = uint8_t(0x80 >> (j & 7));
    target[j >> 3] = bit ? uint8_t(target[j >> 3] | m) : uint8_t(target[j >> 3] & ~m);
  } else if (bits == 4) {
    const int nibble = (source[i >> 1] >> ((i & 1) ? 0 : 4)) & 0xF;
    const int shift = (j & 1) ? 0 : 4;
    target[j >> 1] = uint8_t((target[j >> 1] & ~(0xF << shift)) | (nibble << shift));
  } else {
    const int n = bits / 8;
    std::memcpy(target + j * n, source + i * n, size_t(n));
  }
}

}  // namespace

// A count of 0 writes nothing but still reports progress, so it can serve to ask for a cancel.
int32_t FltOutputWrite(const void* bytes, FilterRequest* request, uint32_t count, int32_t percent,
                       FilterStateBlock* state) {
  if (request == nullptr) return 0;
  DWORD written = 0;
  FltStreamTarget* target = FltExportTarget(request);
  if (target && count > 0 && !target->write(target, bytes, count)) {
    request->errorCode = FLT_ERR_WRITE;
    return 0;
  }
  // A short write counts as a failure even when WriteFile itself succeeds.
  if (!target && count > 0 &&
      (!WriteFile(request->fileHandle, bytes, count, &written, nullptr) || written != count)) {
    request->errorCode = FLT_ERR_WRITE;
    return 0;
  }
  FilterStateRecord* record = FltStateRecord(request);
  // The count grows only for a save that has a new path, since && stops before the addition
  // otherwise. It returns to zero after a flush is started, so bytes beyond the step are not
  // carried over.
  if (record && record->newPath && (record->unflushed += count) >= FLUSH_STEP_BYTES) {
    record->unflushed = 0;
    FileStartFlush(request->fileHandle);
  }
  if (request->progress) {
    void* document = state && state->document ? state->document : request->document;
    // Asked after the bytes have gone out: a cancel leaves them written.
    if (!request->progress(percent, document)) {
      request->errorCode = FLT_ERR_CANCEL;
      return 0;
    }
  }
  return 1;
}

int32_t FltOutputSeek(int64_t offset, int32_t origin, FilterRequest* request) {
  // A null request gives a null target and then fails at the check below.
  if (FltStreamTarget* target = FltExportTarget(request)) return target->seek(target, offset, origin);
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  return request && SetFilePointerEx(request->fileHandle, distance, nullptr, DWORD(origin)) ? 1 : 0;
}

int32_t FltRowSourceImage(FilterRequest* request, int32_t row, int32_t count, uint8_t* buffer,
                          int32_t stride) {
  ImageHeader* image = request ? request->sourceImage : nullptr;
  if (image == nullptr || buffer == nullptr || row < 0 || count < 1 ||
      int64_t{row} + count > image->height)
    return 0;
  const int64_t rowBytes = ImgRowBytesFor(image->width, image->bitsPerPixel);
  if (rowBytes < 0 || stride < rowBytes) return 0;
  // The engine's rows go upwards from the lowest one asked for.
  uint8_t* rows = static_cast<uint8_t*>(MemAlloc(size_t(rowBytes * count)));
  if (rows == nullptr) return 0;
  // The engine counts rows from the bottom. For height 100, row 10 and count 5 it reads from 100 -
  // 10 - 5 = 85 up to 89, and 89 is row 10 from the top, so the copy below takes the last row
  // first.
  const ImgReadRequest read = {image, 0, image->height - row - count, image->width, count, rows};
  const int ok = ImgReadRect(&read);
  if (ok) {
    for (int32_t k = 0; k < count; ++k)
      std::memcpy(buffer + int64_t{k} * stride, rows + (int64_t{count} - 1 - k) * rowBytes,
                  size_t(rowBytes));
  }
  MemFree(rows);
  return ok;
}

int32_t FltRowSourceArea(FilterRequest* request, int32_t row, int32_t count, uint8_t* buffer,
                         int32_t stride) {
  const FilterStateRecord* record = request ? FltStateRecord(request) : nullptr;
  if (record == nullptr || record->areaView == nullptr || buffer == nullptr || row < 0 ||
      count < 1 || request->width < 1)
    return 0;
  // Rows are padded to four bytes: 10 pixels of 24 bits are 30 bytes, stored as 32.
  const int64_t rowBytes = ((int64_t{request->width} * request->bitsPerPixel + 7) / 8 + 3) & ~int64_t{3};
  const int64_t end = IMAGE_HEADER_BYTES + (int64_t{row} + count) * rowBytes;
  // The end of the last row is held against the mapped size before anything is copied; the
  // request's height is not consulted.
  if (stride < rowBytes || end > record->areaBytes) return 0;
  const uint8_t* rows = static_cast<const uint8_t*>(record->areaView) + IMAGE_HEADER_BYTES;
  for (int32_t k = 0; k < count; ++k)
    std::memcpy(buffer + int64_t{k} * stride, rows + (int64_t{row} + k) * rowBytes, size_t(rowBytes));
  return 1;
}

void FltRowScaler(const uint8_t* source, uint8_t* target, int32_t sourceCount,
                  int32_t targetCount, int32_t bitsPerPixel) {
  const bool known = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                     bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
  if (!source || !target || sourceCount < 1 || targetCount < 1 || !known) return;
  // For each source pixel add the target count; while the sum reaches the source count, emit
  // the pixel once and take the source count off.
  int64_t sum = 0, j = 0;
  // From 3 pixels to 5 the sum goes 5, 7, 6 and the pixels come out as 0, 1, 1, 2, 2; from 4 to 2
  // it keeps pixels 1 and 3. The additions total sourceCount * targetCount, so exactly targetCount
  // pixels are written.
  for (int64_t i = 0; i < sourceCount; ++i) {
    sum += targetCount;
    while (sum >= sourceCount && j < targetCount) {
      CopyPixel(source, i, target, j++, bitsPerPixel);
      sum -= sourceCount;
    }
  }
}
