// The picture data of a PNG inflated at once (libdeflate, faster than inflating row by row), and
// the file's bytes as the PNG library then reads them: the chunks as they stand, with the picture
// data in stored deflate blocks, which the library copies through. The caller owns what
// PngInflateAtOnce returns; it holds pointers into the file's bytes, which stay meanwhile.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct PngInflated;
struct PngInflatedDeleter {
  void operator()(PngInflated* inflated) const;
};
using PngInflatedPtr = std::unique_ptr<PngInflated, PngInflatedDeleter>;

// The picture data of a whole, non-interlaced PNG of at most `mostBytes` of data, inflated; null
// for anything else (interlaced, a critical chunk whose CRC fails, picture data that are damaged,
// cut short, left over or split by other chunks), which the library reads as it stands. Every
// critical chunk's CRC is checked here: the library need not check them again.
PngInflatedPtr PngInflateAtOnce(const uint8_t* data, size_t bytes, size_t mostBytes);

// The next `length` bytes of the file as the library reads it; false when it has fewer left.
bool PngInflatedRead(PngInflated* inflated, uint8_t* out, size_t length);
