/*
 * Opens a storage block and, when it begins with the binary EPS magic, puts a window over its
 * PostScript section in its place, so that callers read plain PostScript either way. EpsSourceOpen
 * sets the handle and size that EpsSourceRead relies on. A successful open must be paired with
 * EpsSourceClose, which also frees a window made here; a failed one leaves nothing to close.
 */
#include "print/postscript/eps_source.h"

#include <algorithm>

#include "foundation/temp_storage.h"
#include "platform/base/bytes.h"

namespace {

constexpr uint8_t kBinaryMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr int32_t kBinaryHeaderBytes = 30;

HMMIO OpenWhole(uint32_t block, int32_t* size) {
  HMMIO handle = TempBlockOpen(block, 0);
  if (!handle) return 0;
  const LONG length = TempFileLength(handle);
  if (length < 0 || TempFileSeek(handle, 0, SEEK_SET) != 0) {
    TempFileClose(handle);
    return 0;
  }
  *size = int32_t(length);
  return handle;
}

}  // namespace

int EpsSourceOpen(uint32_t block, EpsSource* out) {
  *out = EpsSource{block, 0, 0, 0};
  out->handle = OpenWhole(block, &out->size);
  if (!out->handle) return 0;
  uint8_t head[kBinaryHeaderBytes];
  if (EpsSourceRead(out, 0, reinterpret_cast<char*>(head), kBinaryHeaderBytes) != kBinaryHeaderBytes ||
      !std::equal(kBinaryMagic, kBinaryMagic + 4, head))
    return 1;
  // The PostScript section of a binary EPS, which must lie after the header and inside the file.
  const uint32_t offset = LeGetU32(head + 4), length = LeGetU32(head + 8);
  const int whole = out->size;
  TempFileClose(out->handle);
  *out = EpsSource{block, 0, 0, 0};
  // The offset is checked against the file first, so the unsigned subtraction cannot wrap. In a
  // file of 1000 bytes, offset 30 admits lengths 1 to 970.
  if (offset < uint32_t(kBinaryHeaderBytes) || length == 0 || offset > uint32_t(whole) ||
      length > uint32_t(whole) - offset)
    return 0;
  const uint32_t window = TempBlockWindow(block, offset, length);
  if (!window) return 0;
  out->block = window;
  out->owned = 1;
  out->handle = OpenWhole(window, &out->size);
  if (!out->handle || out->size != int32_t(length)) {
    EpsSourceClose(out);
    return 0;
  }
  return 1;
}

int32_t EpsBlockLength(uint32_t block) {
  int32_t size = -1;
  if (HMMIO handle = OpenWhole(block, &size)) TempFileClose(handle);
  return size;
}

void EpsSourceClose(EpsSource* source) {
  if (source->handle) TempFileClose(source->handle);
  if (source->owned) TempBlockFree(source->block);
  *source = EpsSource{};
}

int32_t EpsSourceRead(EpsSource* source, int32_t offset, char* buffer, int32_t count) {
  // A negative offset, as when the last bytes of a short file are asked for, becomes 0. With size
  // 100, offset 90 and count 30, 10 bytes are read.
  offset = std::clamp(offset, 0, source->size);
  count = std::min(count, source->size - offset);
  if (count <= 0 || TempFileSeek(source->handle, offset, SEEK_SET) != offset) return 0;
  const LONG read = TempFileRead(source->handle, buffer, count);
  return read > 0 ? int32_t(read) : 0;
}
