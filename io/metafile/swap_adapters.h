// Byte-order adapters of a big-endian exchange file: 16-, 32- and 64-bit values reversed on
// their way to or from a chunk stream, and the stream's chunk sizes through them. Each registers
// itself as the stream's swap function while it lives; the stream is not owned.
#pragma once
#include <cstdint>

#include "io/metafile/chunk_stream.h"

class CQxfSwapWriter {
 public:
  explicit CQxfSwapWriter(CQxfStream* stream);
  ~CQxfSwapWriter();
  CQxfSwapWriter(const CQxfSwapWriter&) = delete;
  CQxfSwapWriter& operator=(const CQxfSwapWriter&) = delete;

  // 0, 201 when the buffer cannot grow, 301 when the stream took fewer bytes.
  int Write16(const uint16_t* values, int32_t count);
  int Write32(const uint32_t* values, int32_t count);
  int Write64(const uint64_t* values, int32_t count);

  int32_t Capacity() const { return capacity_; }

 private:
  int WriteSwapped(const void* values, int32_t count, int width);

  int32_t capacity_ = 0;
  CQxfStream* stream_;
  uint8_t* buffer_ = nullptr;
};

class CQxfSwapReader {
 public:
  explicit CQxfSwapReader(CQxfStream* stream);
  ~CQxfSwapReader();
  CQxfSwapReader(const CQxfSwapReader&) = delete;
  CQxfSwapReader& operator=(const CQxfSwapReader&) = delete;

  // 0, or 350 when the stream gave fewer bytes.
  int Read16(uint16_t* values, int32_t count);
  int Read32(uint32_t* values, int32_t count);
  int Read64(uint64_t* values, int32_t count);

 private:
  int ReadSwapped(void* values, int32_t count, int width);

  CQxfStream* stream_;  // values are reversed in the caller's array: no buffer is needed
};
