// Putting bitmaps into an exchange-format file as containers: engine images as the embedded "RI"
// form, packed DIBs as "BM", container files by their kind, and, in a big-endian file, all of
// them as "PM". Also the band transfers between engine images and a byte stream, which the
// readers use too. The writer state belongs to the exporter, which fills it.
#pragma once
#include <cstdint>

#include "platform/mmio/mmio.h"

struct ImageHeader;
struct ImgHandle;

// Bytes taken by an output function, or delivered by an input function.
typedef int32_t (*BmcRowsOutFn)(void* user, const void* data, int32_t bytes);
typedef int32_t (*BmcRowsInFn)(void* user, void* data, int32_t bytes);

// The exchange writer's container-writing part.
struct BmcWriterState {
  void* writer;
  int32_t (*position)(void* writer);  // the absolute position, -1 when it cannot be had
  BmcRowsOutFn write;
  int (*copyFromFile)(void* writer, HMMIO file, int32_t bytes);  // 0, or 301 when short
  int32_t littleEndian;  // 1 when the file's byte-order code is 0 or 2
  HMMIO output;          // the file the conversions write to directly
};

// A state whose writer is the output file itself.
void BmcWriterStateInit(BmcWriterState* state, HMMIO output, int32_t littleEndian);

// The embedded "RI" form of an engine image (in a big-endian file "PM", through the image-file
// form), its pixels from the temporary file at its position, else the given buffer or the
// image's strip, else its tiles band by band. 0 or 301; the bytes written in *written.
int BmcWriteImage(BmcWriterState* state, ImageHeader* image, const void* pixels, HMMIO temp,
                  int32_t* written);
// A packed DIB (info header, colours, bits) as "BM", or "PM" in a big-endian file; the container
// is `containerSize` = 14 + the packed size. 0 or 301.
int BmcWriteDib(BmcWriterState* state, const void* dib, int32_t containerSize, int32_t* written);
// An engine image (first word 1 to 10) or a packed DIB (first word 40); 259 for anything else.
int BmcWriteObject(BmcWriterState* state, const void* object, int32_t containerSize,
                   int32_t* written);
// The container at the file's position into a big-endian file as "PM" ("PM" itself unchanged);
// 259 for an unrecognised kind or a refused container.
int BmcWriteFile(BmcWriterState* state, HMMIO file, int32_t size, int32_t* written);
// The handle's bitmap: as the "RI" image-file form straight into a little-endian file, through
// a memory file of `size` bytes and BmcWriteFile into a big-endian one. 0 or 259.
int BmcWriteHandleImage(BmcWriterState* state, ImgHandle* handle, int32_t size, int32_t* written);
// The kind that ends up in the file: unchanged in a little-endian file; in a big-endian one 32
// for 8 and 16, 0 for the others.
int32_t BmcOutputKind(const BmcWriterState* state, int32_t kind);

// The "RI" image-file form of an engine image at the file's position: the common header, the
// engine header (the image record's fields in order, little-endian, pointers as 0), the palette
// record and the rows bottom row first. 0 or 301.
int BmcWriteImageFile(HMMIO file, ImageHeader* image, int32_t* written);

// The image's rows band by band, row 0 first; true when the function took every band.
bool BmcImageRowsOut(BmcRowsOutFn out, void* user, ImageHeader* image);
// Bands of rows of `bitsPerPixel` and `rowBytes` (0: the image's) stored into the handle's
// image; true when every band came whole and was stored.
bool BmcImageRowsIn(BmcRowsInFn in, void* user, ImgHandle* handle, int32_t bitsPerPixel,
                    int32_t rowBytes);
