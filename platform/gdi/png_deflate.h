// The picture data of a PNG being written: its rows filtered and compressed in blocks that do
// not wait for each other (each starts from the end of the data before it as its dictionary and
// ends on a byte boundary), so that the writer's jobs may compress several at once; the blocks
// join into one zlib stream in IDAT chunks. The bytes do not depend on how the jobs are run.
#pragma once
#include <cstddef>

#include "platform/gdi/png_codec.h"

// How the rows are coded: their bytes, the bytes of a pixel (at least 1), whether they are
// filtered by their left neighbour, colour rows swapped from blue, green, red (and alpha), and
// the zlib level.
struct PngRowCoding {
  size_t rowBytes;
  int pixelBytes;
  bool sub;
  bool swapRedBlue;
  int level;
};

// Takes the writer's rows and writes the picture data chunks through its `write`; false when a
// callback stopped, memory ran out or the library failed.
bool PngWriteImageData(const PngWriter& w, const PngRowCoding& coding);
