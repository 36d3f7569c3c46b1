// Byte-order adapters.
#include "io/metafile/swap_adapters.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"

namespace {

// Reverses the bytes inside each value and keeps the order of the values: with width 2, 11 22 33
// 44 becomes 22 11 44 33.
void ReverseEach(uint8_t* bytes, int32_t count, int width) {
  for (size_t i = 0; i < size_t(count); ++i) std::reverse(bytes + i * width, bytes + (i + 1) * width);
}

// `user` is the adapter that its constructor registered, so the stream's chunk sizes take the same
// path as the data.
int WriterSwap(void* user, uint32_t* values, int32_t count) {
  return static_cast<CQxfSwapWriter*>(user)->Write32(values, count);
}

int ReaderSwap(void* user, uint32_t* values, int32_t count) {
  return static_cast<CQxfSwapReader*>(user)->Read32(values, count);
}

}  // namespace

CQxfSwapWriter::CQxfSwapWriter(CQxfStream* stream) : stream_(stream) {
  stream_->SetSwapFunction(WriterSwap, this);
}

// Unregisters first, so that the stream is not left with a pointer to a destroyed adapter.
CQxfSwapWriter::~CQxfSwapWriter() {
  stream_->SetSwapFunction(nullptr, nullptr);
  MemFree(buffer_);
}

// Swaps in a private buffer because the caller's values are const and must stay as they are.
int CQxfSwapWriter::WriteSwapped(const void* values, int32_t count, int width) {
  if (count < 0 || int64_t(count) * width > INT32_MAX) return QXF_NO_MEMORY;
  if (capacity_ < count) {
    MemFree(buffer_);
    // Capacity counts values, not bytes; at 8 bytes each, a buffer grown for 100 16-bit values
    // also holds 100 64-bit ones. The old contents are not needed, so nothing is copied over.
    buffer_ = static_cast<uint8_t*>(MemAlloc(size_t(count) * 8));
    capacity_ = buffer_ ? count : 0;
    if (!buffer_) return QXF_NO_MEMORY;
  }
  const int32_t bytes = count * width;
  if (bytes == 0) return QXF_OK;
  std::memcpy(buffer_, values, size_t(bytes));
  ReverseEach(buffer_, count, width);
  return stream_->Write(buffer_, bytes) == bytes ? QXF_OK : QXF_WRITE_FAILED;
}

int CQxfSwapWriter::Write16(const uint16_t* values, int32_t count) {
  return WriteSwapped(values, count, 2);
}
int CQxfSwapWriter::Write32(const uint32_t* values, int32_t count) {
  return WriteSwapped(values, count, 4);
}
int CQxfSwapWriter::Write64(const uint64_t* values, int32_t count) {
  return WriteSwapped(values, count, 8);
}

CQxfSwapReader::CQxfSwapReader(CQxfStream* stream) : stream_(stream) {
  stream_->SetSwapFunction(ReaderSwap, this);
}

CQxfSwapReader::~CQxfSwapReader() { stream_->SetSwapFunction(nullptr, nullptr); }

// Reads straight into the caller's array and swaps there. After a short read the array may hold
// unswapped bytes, so its contents are not to be used.
int CQxfSwapReader::ReadSwapped(void* values, int32_t count, int width) {
  if (count < 0 || int64_t(count) * width > INT32_MAX) return QXF_READ_SHORT;
  const int32_t bytes = count * width;
  if (bytes == 0) return QXF_OK;
  if (stream_->Read(values, bytes) != bytes) return QXF_READ_SHORT;
  ReverseEach(static_cast<uint8_t*>(values), count, width);
  return QXF_OK;
}

int CQxfSwapReader::Read16(uint16_t* values, int32_t count) { return ReadSwapped(values, count, 2); }
int CQxfSwapReader::Read32(uint32_t* values, int32_t count) { return ReadSwapped(values, count, 4); }
int CQxfSwapReader::Read64(uint64_t* values, int32_t count) { return ReadSwapped(values, count, 8); }
