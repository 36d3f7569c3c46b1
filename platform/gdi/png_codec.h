// PNG in memory over libpng, both ways: the header of a picture and its pixels as complete rows
// from the top down in one of a few forms, for every colour type, bit depth and interlace, and
// pictures written from rows, their data compressed in blocks that several threads may share. A library error ends the coding through its jump, never the
// process; nothing is made for a picture's size before the caller has seen the header. The one
// PNG reader of the program: the surfaces of platform/gdi/png.h and the PNG format module use it.
#pragma once
#include <cstddef>
#include <cstdint>

// PNG colour types.
enum : int {
  PNG_TYPE_GREY = 0,
  PNG_TYPE_RGB = 2,
  PNG_TYPE_PALETTE = 3,
  PNG_TYPE_GREY_ALPHA = 4,
  PNG_TYPE_RGBA = 6,
};

struct PngHeader {
  uint32_t width;
  uint32_t height;
  int bitDepth;
  int colorType;
  bool interlaced;
  bool transparent;  // an alpha channel or a transparency chunk
  int paletteCount;
  uint8_t palette[256][3];  // red, green, blue
  // The physical pixel size when the picture gives it in pixels per metre, else 0.
  uint32_t pixelsPerMetreX;
  uint32_t pixelsPerMetreY;
};

// Forms of the rows a reader receives.
enum PngRowForm : int {
  PNG_ROWS_BGRA8,   // every picture: 8-bit blue, green, red, alpha (255 when opaque)
  PNG_ROWS_BGR8,    // every picture: 8-bit blue, green, red; alpha and transparency left out
  PNG_ROWS_GREY8,   // grey pictures of 2 to 16 bits as 8 bits; alpha left out
  PNG_ROWS_PACKED,  // 1-bit grey (1 white) and palette indices of 1, 4 or 8 bits as stored;
                    // 2-bit indices become 4-bit ones
  PNG_ROWS_ALPHA8,  // the alpha of every pixel: its channel, the transparency chunk, or 255
};

struct PngReader {
  void* context;
  // Called with the header before any row is made; answers the form of the rows, or -1 to
  // stop.
  int (*begin)(void* context, const PngHeader& header);
  // Called with each complete row, from the top down; false stops.
  bool (*row)(void* context, uint32_t y, const uint8_t* row);
  // The data of a whole, non-interlaced picture of up to this many bytes of rows are inflated
  // at once first (platform/gdi/png_inflated.h): faster, but they are held whole meanwhile. 0:
  // never.
  size_t inflateAtOnce;
};

// Whether the bytes begin with the PNG signature.
bool PngSignatureAt(const void* data, size_t bytes);
// Reads the header; false for bytes that are not the start of a PNG or sides above `maxSide`.
bool PngReadHeader(const void* data, size_t bytes, uint32_t maxSide, PngHeader* out);
// Decodes the picture: 1 when every row was delivered and the data are whole, 0 on a decoding
// error (damaged, cut short, sides above `maxSide`), -1 when a callback stopped.
int PngReadRows(const void* data, size_t bytes, uint32_t maxSide, const PngReader& reader);

// The form the rows of a whole picture are read in: palette indices and 1-bit grey packed as
// stored, other grey as 8 bits, colour as blue, green, red; blue, green, red and alpha for grey
// or colour with transparency.
int PngPictureForm(const PngHeader& header);

// A picture decoded ahead of its reader: started on a thread of its own as soon as the bytes
// are there, in the form PngPictureForm gives, its rows held until a reader takes them. The data
// of a whole, non-interlaced picture of up to 48 MiB of rows are inflated at once first
// (platform/gdi/png_inflated.h).
struct PngAhead;
// Starts the decode; null for bytes that do not begin as a PNG. The bytes stay until
// PngAheadFree.
PngAhead* PngAheadStart(const void* data, size_t bytes, uint32_t maxSide);
// Reads the picture as PngReadRows would read the same bytes, taking the rows decoded so far
// at once; a reader that asks for another form or side limit has the picture decoded anew.
// Once for each decode.
int PngAheadRead(PngAhead* ahead, uint32_t maxSide, const PngReader& reader);
// Stops the decode and frees it (null: nothing).
void PngAheadFree(PngAhead* ahead);

// Job `index` of a writer's run, on worker slot `worker`; 0 to go on, any other answer fails.
using PngJob = int (*)(int32_t index, int32_t worker, void* data);

struct PngWriter {
  uint32_t width;
  uint32_t height;
  int colorType;  // grey, RGB, palette or RGBA
  int bitDepth;   // 1, 2, 4 or 8 for grey and palette; 8 for RGB and RGBA
  bool bgr;       // colour rows hold blue, green, red (and alpha)
  const uint8_t* paletteRgb;  // paletteCount entries of red, green, blue
  int paletteCount;
  // Palette pictures: the alpha of the first transparencyCount entries (at most paletteCount),
  // the others opaque; 0 for none.
  const uint8_t* transparency;
  int transparencyCount;
  uint32_t pixelsPerMetreX;  // 0: no physical size
  uint32_t pixelsPerMetreY;
  int compression;  // zlib level 0 to 9, or -1 for the library's
  bool filterRows;  // filter grey and colour rows of 8 bits a sample (smaller files); else none
  void* context;
  // Fills row y (from the top) in the form the fields above describe; false stops.
  bool (*row)(void* context, uint32_t y, uint8_t* row);
  // Takes the coded bytes; false stops.
  bool (*write)(void* context, const uint8_t* bytes, size_t count);
  // Runs job(i, worker, data) for i from 0 to count - 1, several at once where it can, and
  // returns when every one has ended: 0, or the non-zero answer of one that failed. Null: one
  // after the other on the calling thread. The coded bytes are the same either way.
  int (*run)(void* context, int32_t count, PngJob job, void* data);
};

// Encodes the picture; false when a callback stopped or the library failed.
bool PngWrite(const PngWriter& writer);
