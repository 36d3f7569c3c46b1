/*
 * Connects libtiff's client callbacks to one request, with the TiffStream as the handle they
 * share. A reading open serves bytes from the mapped view, while a writing open gathers them in a
 * block and hands that to the output. While writing, `position` is where the library stands and
 * `pendingAt + pendingBytes` where the output will stand once the block is flushed; Seek keeps the
 * two in step. The stream must outlive the TIFF, because TIFFClose calls Close, which flushes the
 * last block.
 */
#include "io/formats/tiff/tiff_open.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "io/formats/module_kit.h"
#include "platform/kernel/files.h"

namespace {

// The largest block the library may allocate for one request.
constexpr tmsize_t MAX_LIBRARY_BLOCK = tmsize_t{1} << 30;
// Writes up to this size are kept for reading back.
constexpr tmsize_t KEPT_WRITE_BYTES = 4096;
// The output takes the library's writes in blocks of up to this size.
constexpr size_t WRITE_BLOCK_BYTES = size_t{1} << 20;

TiffStream* StreamOf(thandle_t handle) { return static_cast<TiffStream*>(handle); }

int Report(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* s = static_cast<TiffStream*>(user);
  // The first message stays, so later errors that follow from it do not hide the cause.
  if (s->error[0] == 0) {
    char text[200];
    std::vsnprintf(text, sizeof text, format, args);
    std::snprintf(s->error, sizeof s->error, "%s%s%s", module ? module : "", module ? ": " : "", text);
  }
  // Nonzero tells libtiff the message is dealt with, so its global handler is not called.
  return 1;
}

int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

tmsize_t ReadBytes(thandle_t h, void* buffer, tmsize_t size) {
  TiffStream* s = StreamOf(h);
  if (s->bytes == nullptr || size < 0 || s->position >= s->size) return 0;
  // A read near the end comes back short: 100 bytes asked at 950 of 1000 give 50. The check above
  // keeps the subtraction from wrapping.
  const uint64_t n = std::min<uint64_t>(uint64_t(size), s->size - s->position);
  std::memcpy(buffer, s->bytes + s->position, size_t(n));
  s->position += n;
  return tmsize_t(n);
}

// Reading back what was written: only the small writes are kept.
tmsize_t ReadWritten(thandle_t h, void* buffer, tmsize_t size) {
  TiffStream* s = StreamOf(h);
  if (s->written == nullptr || size < 0) return 0;
  // Newest first, so a rewritten field gives its latest bytes. One kept write must cover the whole
  // range: 50 bytes kept at 100 answer 4 bytes at 120, but not 40.
  for (auto w = s->written->rbegin(); w != s->written->rend(); ++w) {
    if (s->position < w->offset || s->position + uint64_t(size) > w->offset + w->bytes.size()) continue;
    std::memcpy(buffer, w->bytes.data() + (s->position - w->offset), size_t(size));
    s->position += uint64_t(size);
    return size;
  }
  return 0;
}
tmsize_t NoWrite(thandle_t, void*, tmsize_t) { return 0; }

// Hands the pending bytes to the output; false once the output refused bytes.
bool WritePending(TiffStream* s) {
  if (!s->failed && s->pendingBytes > 0 &&
      !ModWrite(s->request, s->pending, s->pendingBytes, s->percent))
    s->failed = true;
  // The block counts as gone even when refused; `failed` stays set and stops later writes.
  s->pendingAt += s->pendingBytes;
  s->pendingBytes = 0;
  return !s->failed;
}

tmsize_t WriteBytes(thandle_t h, void* buffer, tmsize_t size) {
  TiffStream* s = StreamOf(h);
  if (size < 0 || s->failed) return 0;
  const size_t n = size_t(size);
  if (s->pendingBytes + n > WRITE_BLOCK_BYTES && !WritePending(s)) return 0;
  // Nothing is pending here, since any pending byte would have forced the flush above, so writing
  // directly keeps the order.
  if (n >= WRITE_BLOCK_BYTES) {
    if (!ModWrite(s->request, buffer, n, s->percent)) {
      s->failed = true;
      return 0;
    }
    s->pendingAt += n;
  } else {
    std::memcpy(s->pending + s->pendingBytes, buffer, n);
    s->pendingBytes += n;
  }
  // Recorded before `position` moves on, as the offset is where these bytes start.
  if (s->written && size <= KEPT_WRITE_BYTES)
    s->written->push_back({s->position, std::string(static_cast<const char*>(buffer), n)});
  s->position += uint64_t(size);
  // Rewriting an earlier link leaves the size alone; it only grows.
  if (s->position > s->size) s->size = s->position;
  return size;
}

toff_t Seek(thandle_t h, toff_t offset, int whence) {
  TiffStream* s = StreamOf(h);
  uint64_t target = offset;
  // Offsets are unsigned, so a negative one arrives wrapped and the addition wraps it back: 100
  // plus -10 gives 90.
  if (whence == SEEK_CUR) target = s->position + offset;
  if (whence == SEEK_END) target = s->size + offset;
  if (s->bytes == nullptr) {
    // The output's own position follows, unless the pending bytes lead there; writing past the
    // end leaves a gap of zeros.
    if (target != s->pendingAt + s->pendingBytes) {
      // The pending bytes belong at the old place, so they go out before the output moves.
      if (!WritePending(s) || !ModSeek(s->request, int64_t(target), FILE_BEGIN)) {
        s->failed = true;
        return toff_t(-1);
      }
      s->pendingAt = target;
    }
  } else if (target > s->size) {
    return toff_t(-1);
  }
  s->position = target;
  return target;
}

int Close(thandle_t h) {
  TiffStream* s = StreamOf(h);
  // Null when reading or already closed, so a repeated call does nothing.
  if (s->pending == nullptr) return 0;
  // A refusal here shows only in `failed`, which TiffWriteEnd checks after TIFFClose.
  WritePending(s);
  ModFree(s->request, s->pending);
  s->pending = nullptr;
  return 0;
}
toff_t SizeOf(thandle_t h) { return StreamOf(h)->size; }

int MapView(thandle_t h, void** base, toff_t* size) {
  TiffStream* s = StreamOf(h);
  // Zero tells libtiff there is no mapping.
  if (s->bytes == nullptr) return 0;
  *base = const_cast<uint8_t*>(s->bytes);
  *size = s->size;
  return 1;
}
void UnmapView(thandle_t, void*, toff_t) {}

TIFF* Open(TiffStream* s, const char* mode, TIFFReadWriteProc read, TIFFReadWriteProc write) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, MAX_LIBRARY_BLOCK);
  TIFFOpenOptionsSetErrorHandlerExtR(options, Report, s);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, s);
  TIFF* tif = TIFFClientOpenExt("request", mode, s, read, write, Seek, Close, SizeOf, MapView,
                                UnmapView, options);
  // libtiff copies the options while opening, so they can go whether or not it succeeded.
  TIFFOpenOptionsFree(options);
  return tif;
}

}  // namespace

TIFF* TiffOpenRead(FilterRequest* r, TiffStream* stream) {
  *stream = TiffStream{r, static_cast<const uint8_t*>(r->view), r->view ? r->fileSize : 0, 0, 0,
                       false, nullptr, {}, nullptr, 0, 0};
  return Open(stream, "r", ReadBytes, NoWrite);
}

TIFF* TiffOpenWrite(FilterRequest* r, TiffStream* stream, std::vector<TiffWritten>* written, bool big) {
  *stream = TiffStream{r, nullptr, 0, 0, 0, false, written, {}, nullptr, 0, 0};
  // Allocated before the open, during which libtiff already writes the header through WriteBytes.
  stream->pending = static_cast<uint8_t*>(ModAlloc(r, WRITE_BLOCK_BYTES));
  if (stream->pending == nullptr) {
    ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
    return nullptr;
  }
  TIFF* tif = Open(stream, big ? "w8" : "w", ReadWritten, WriteBytes);
  if (tif == nullptr) Close(stream);
  return tif;
}

int TiffFail(FilterRequest* r, const TiffStream& stream, const char* what) {
  if (r->errorCode) return 0;  // the writer or progress stopped it with its own code
  char text[160];
  std::snprintf(text, sizeof text, "%s.", what);
  return ModFailLogged(r, MOD_ERR_DAMAGED, text, stream.error);
}
