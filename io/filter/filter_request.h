// The filter request block that every import, export and file query passes through, the state
// block the layer keeps beside it, the callbacks the layer places in it, and the codes of both
// sides: request flags, selectors, page kinds and error codes. Format modules are built against
// this header; whatever a module hands back in a request (texts, palette, blocks, the result
// image) is the caller's to free with the program's allocator and ImgFree.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DrawingTable;
struct FilterRequest;
struct FilterStateBlock;
struct HostServiceTable;
struct ImageHeader;
struct ImageRef;
struct TileCodecState;

// Request flags (`flags`).
inline constexpr uint32_t FRQ_NOTIFY_HOST = 0x1;
inline constexpr uint32_t FRQ_NO_DIALOG = 0x4;
inline constexpr uint32_t FRQ_PLACE = 0x8;
inline constexpr uint32_t FRQ_TO_STORE = 0x10;
inline constexpr uint32_t FRQ_OPTIONS = 0x20;
inline constexpr uint32_t FRQ_PREVIEW = 0x40;
inline constexpr uint32_t FRQ_AREA = 0x80;
inline constexpr uint32_t FRQ_AUX_FILE = 0x100;
inline constexpr uint32_t FRQ_AREA_AS_GIVEN = 0x800;
inline constexpr uint32_t FRQ_WRITE_DRAWING = 0x2000;
inline constexpr uint32_t FRQ_WRITE_RENDERED = 0x4000;
inline constexpr uint32_t FRQ_FRAME_INFO = 0x20000;
inline constexpr uint32_t FRQ_BY_HANDLE = 0x02000000;
inline constexpr uint32_t FRQ_ROWS_TO_HOST = 0x04000000;
inline constexpr uint32_t FRQ_EXPORT = 0x08000000;
inline constexpr uint32_t FRQ_MULTIPART = 0x10000000;

// Import and dialog bits of `flags2`.
inline constexpr uint32_t FRQ2_PLACE_PAGES = 0x400;
inline constexpr uint32_t FRQ2_ASK_OPTIONS = 0x1000;
inline constexpr uint32_t FRQ2_NO_RASTER_OPTIONS = 0x2000;
inline constexpr uint32_t FRQ2_QUERY_ONLY = 0x4000;
inline constexpr uint32_t FRQ2_HALF_SIZE = 0x40000;
inline constexpr uint32_t FRQ2_TILE_CACHE = 0x100000;
// With FRQ2_TILE_CACHE: the read delivers one tile of a page the module answered `tiled` for,
// the one whose left and bottom are (tileX, tileY), in `tileData` and `tileBytes`.
inline constexpr uint32_t FRQ2_TILE_PIECE = 0x200000;

// Write capabilities a module puts into `flags2` at FLT_SEL_WRITE_BEGIN.
inline constexpr uint32_t FWC_BW = 0x1;
inline constexpr uint32_t FWC_PAL16 = 0x2;
inline constexpr uint32_t FWC_PAL256 = 0x4;
inline constexpr uint32_t FWC_RGB = 0x8;
inline constexpr uint32_t FWC_CMYK = 0x10;
inline constexpr uint32_t FWC_CHANNELS = 0x20;
inline constexpr uint32_t FWC_OBJECTS = 0x40;
inline constexpr uint32_t FWC_PREVIEW = 0x80;
inline constexpr uint32_t FWC_MASK = 0x200;
inline constexpr uint32_t FWC_OPTION_TEXT = 0x1000;  // takes an option text with the file
inline constexpr uint32_t FWC_GREY = 0x8000;
inline constexpr uint32_t FWC_LAB = 0x10000;
inline constexpr uint32_t FWC_COMPOSITE = 0x20000;
inline constexpr uint32_t FWC_IMAGE_MAPS = 0x80000;
inline constexpr uint32_t FWC_TILED = 0x100000;

// Page kinds (`pageKind`), the same on import and export.
inline constexpr uint32_t FPK_IMAGE = 1;
inline constexpr uint32_t FPK_CHANNEL = 2;
inline constexpr uint32_t FPK_OBJECT_MASK = 4;
inline constexpr uint32_t FPK_OBJECT = 8;
inline constexpr uint32_t FPK_PREVIEW = 16;
inline constexpr uint32_t FPK_SKIP = 32;
inline constexpr uint32_t FPK_COMPOSITE = 64;

// Selectors: the first argument of a module's entry point.
enum : int32_t {
  FLT_SEL_READ = 1,
  FLT_SEL_WRITE = 2,
  FLT_SEL_BEGIN = 3,
  FLT_SEL_WRITE_DRAWING = 5,
  FLT_SEL_END = 6,
  FLT_SEL_WRITE_END = 7,
  FLT_SEL_WRITE_BEGIN = 8,
  FLT_SEL_EXPORT_OPTIONS = 9,
  FLT_SEL_IMPORT_OPTIONS = 10,
};

// Error codes (`errorCode`). 1 to 0x7fff are the layer's, each the id of its message string;
// from FLT_ERR_MODULE_FIRST on they are a module's, which gives its own text.
inline constexpr uint32_t FLT_ERR_MEMORY = 0x6111;
inline constexpr uint32_t FLT_ERR_MAP = 0x6113;
inline constexpr uint32_t FLT_ERR_WRITE = 0x6114;
inline constexpr uint32_t FLT_ERR_UNRECOGNISED = 0x6115;
inline constexpr uint32_t FLT_ERR_NO_FORMAT = 0x611b;
inline constexpr uint32_t FLT_ERR_MODULE = 0x611c;
inline constexpr uint32_t FLT_ERR_OPEN = 0x611d;
inline constexpr uint32_t FLT_ERR_CANCEL = 0x611e;
inline constexpr uint32_t FLT_ERR_EXCEPTION = 0x6120;
inline constexpr uint32_t FLT_ERR_EXCEPTION_KIND = 0x6122;
inline constexpr uint32_t FLT_ERR_SHARING = 0x6193;
inline constexpr uint32_t FLT_ERR_LAYER_LAST = 0x7fff;
inline constexpr uint32_t FLT_ERR_MODULE_FIRST = 0x8000;

// Resolutions are dots per 1000 metres: 72 dots per inch is 2834646.
inline constexpr int32_t FLT_RES_72DPI = 2834646;

// The callbacks. A progress callback answers 0 to stop; whoever sees the 0 sets FLT_ERR_CANCEL.
typedef int32_t (*FltProgressProc)(int32_t percent, void* document);
// Import row sinks: rows, first row's y, x offset, row count (0 sets the sink up), row width
// (negative for bottom-up rows), bytes a row, progress value and its context.
typedef int32_t (*FltRowSinkProc)(const uint8_t* rows, int32_t y, int32_t x, int32_t rowCount,
                                  int32_t rowWidth, int32_t rowBytes, int32_t progress,
                                  void* context);
// The export byte writer: writes `count` bytes to the output, then reports `percent`. 0 when the
// write failed or fell short (errorCode FLT_ERR_WRITE) or the progress callback asked to stop
// (FLT_ERR_CANCEL); the writer sets the code itself.
typedef int32_t (*FltWriteProc)(const void* bytes, FilterRequest* request, uint32_t count,
                                int32_t percent, FilterStateBlock* state);
// Moves the output's position (origin FILE_BEGIN, FILE_CURRENT or FILE_END); 0 when that fails.
typedef int32_t (*FltSeekProc)(int64_t offset, int32_t origin, FilterRequest* request);
// Resamples one row by nearest neighbour from `sourceCount` to `targetCount` pixels of 1, 4, 8,
// 16, 24 or 32 bits.
typedef void (*FltRowScalerProc)(const uint8_t* source, uint8_t* target, int32_t sourceCount,
                                 int32_t targetCount, int32_t bitsPerPixel);
// Named by the caller: a format id for a file no test recognised, or 0 or less.
typedef int32_t (*FltIdentifyProc)(const char* fileName);
// Export: `count` rows of the image being written, starting `row` rows below its top, into
// `buffer` (rows `stride` bytes apart, top row first) in the image's own pixel layout. 0 when
// the rows lie outside the image or cannot be read.
typedef int32_t (*FltRowSourceProc)(FilterRequest* request, int32_t row, int32_t count,
                                    uint8_t* buffer, int32_t stride);
// The tile codec of the raster engine, by depth (1, 8, 24, 32 bits).
typedef int (*FltTileEncodeProc)(TileCodecState* state, uint8_t* out, int32_t capacity,
                                 uint8_t* buffer, int32_t stride, int32_t bitsPerPixel,
                                 int32_t length, int16_t mode, int kind);
typedef int (*FltTileDecodeProc)(TileCodecState* state, uint8_t* out, const uint8_t* coded,
                                 int32_t stride, int32_t bitsPerPixel, int32_t codedLength,
                                 int32_t length, int16_t mode, int kind);
typedef TileCodecState* (*FltTileCodecCreateProc)();
typedef void (*FltTileCodecFreeProc)(TileCodecState* state);

// An export's target object (the request's `view` with FRQ_BY_HANDLE): the bytes go to its
// write, its seek moves the position (origin FILE_BEGIN, FILE_CURRENT or FILE_END); each
// answers 0 when it fails.
struct FltStreamTarget {
  int32_t (*write)(FltStreamTarget* target, const void* bytes, uint32_t count);
  int32_t (*seek)(FltStreamTarget* target, int64_t offset, int32_t origin);
};

// A format's entry point: (selector, request), nonzero for success.
typedef int32_t (*FltEntryProc)(int32_t selector, FilterRequest* request);

// One entry of `subItems`.
struct FilterSubItem {
  int32_t page;
  int32_t kind;
};

// The request block: the fields in their fixed order and widths, pointers pointer-sized. The
// caller zeroes it, sets `size` to sizeof(FilterRequest) and keeps it in place until FltEnd or
// FltWriteEnd returned.
struct FilterRequest {
  uint32_t size;
  uint32_t flags;
  uint32_t flags2;
  int32_t pageCount;
  int32_t page;  // 1-based; 0 when none was chosen
  int32_t frameDelay;
  int32_t width;
  int32_t height;
  int32_t bitsPerPixel;
  int32_t outBitsPerPixel;
  int32_t xResolution;
  int32_t yResolution;
  int32_t formatOption;
  char* fileName;
  char* tempFileName;
  char* auxFileName;
  HANDLE fileHandle;
  const void* view;  // import: the whole file mapped read-only; export: a FltStreamTarget
  HANDLE tempHandle;
  ImageHeader* resultImage;
  HANDLE auxHandle;
  void* frameInfo;
  void* drawing;
  DrawingTable* drawingTable;
  uint32_t reserved96;
  int32_t area[4];  // left, top, right, bottom, inclusive
  int32_t formatId;
  uint32_t errorCode;
  char* errorText;
  int32_t paletteCount;
  uint8_t* palette;  // paletteCount entries of blue, green, red
  FltProgressProc progress;
  union {
    FltRowSinkProc rowSink;  // import
    FltWriteProc write;      // export
  } output;
  FltSeekProc seek;
  uint32_t fileSize;
  uint32_t reserved152[2];
  char* subFormatText;
  char* infoText;
  uint32_t reserved168;
  char* infoText2;
  char* optionText;
  uint32_t pageKind;
  int32_t subItemCount;
  FilterSubItem* subItems;
  void* extraBlock;  // a serialised block: its first 32-bit word is its size
  void* deviceScratch;
  int32_t renderWord;
  void* renderDocument;
  HWND parentWindow;
  char* renderText;
  uint32_t reserved216;
  void* renderPalette;
  int32_t firstFrame;
  int32_t lastFrame;
  int32_t renderPages;
  int32_t pageRect[4];
  HANDLE hostDocument;
  FilterStateBlock* state;
  void* document;
  char* settingsPath;
  const HostServiceTable* hostServices;
  uint32_t reserved272[4];
  void* displayContext;
  void* toneCurves;
  uint32_t reserved296;
  char* moduleText;
  FltRowScalerProc rowScaler;
  uint32_t reserved308;
  int32_t colorModel;  // import: 11 Lab, else RGB; export: the image type
  FltIdentifyProc identify;
  FltRowSourceProc rowSource;
  ImageHeader* sourceImage;
  // Export: the image goes out tile by tile, each in the tile codec's form. Import: set by the
  // module at the page's begin when it can deliver the page tile by tile (FRQ2_TILE_PIECE) in
  // tiles of tileWidth by tileHeight, each decoding to tilePageBytes.
  int32_t tiled;
  int32_t tileWidth;
  int32_t tileHeight;
  int32_t tileX;
  int32_t tileY;
  void* tileData;
  int32_t tileBytes;
  FltTileEncodeProc tileEncode;
  FltTileDecodeProc tileDecode;
  FltTileCodecCreateProc tileCodecCreate;
  FltTileCodecFreeProc tileCodecFree;
  int32_t tilePageBytes;  // tiled export and import: the bytes a tile's form decodes to
  uint32_t reserved376;
  // Import with FRQ_ROWS_TO_HOST: the rendering pipeline's image object the rows go into (an
  // area read's own, made by the sink).
  ImageRef* hostImage;
};

// The part of the request's image its area names, in engine rows (counted from the bottom):
// false when the area is empty (its top equals its bottom, or it is turned round), which names
// the whole image. Held inside the image unless the request takes its area as given (previews
// and FRQ_AREA_AS_GIVEN).
inline bool FltAreaRect(const FilterRequest* r, int64_t* left, int64_t* top, int64_t* right,
                        int64_t* bottom) {
  const int32_t* a = r->area;
  if (a[1] == a[3] || a[2] < a[0] || a[1] < a[3]) return false;
  *left = a[0];
  *top = a[1];
  *right = a[2];
  *bottom = a[3];
  if (!(r->flags & (FRQ_PREVIEW | FRQ_AREA_AS_GIVEN))) {
    if (*left < 0) *left = 0;
    if (*bottom < 0) *bottom = 0;
    if (*right > int64_t{r->width} - 1) *right = int64_t{r->width} - 1;
    if (*top > int64_t{r->height} - 1) *top = int64_t{r->height} - 1;
  }
  return true;
}

// Bytes a module may use in the state block for the calls of one request.
inline constexpr int FLT_STATE_MODULE_BYTES = 384;

// The state block, made zeroed when a request is begun and freed when it ends. A module keeps
// what it needs across the calls of one request in `moduleData` (freed by the module at
// FLT_SEL_END or FLT_SEL_WRITE_END) or `moduleBytes`; the rest is the layer's.
struct FilterStateBlock {
  int32_t reading;  // 1 once FltImport called the module
  void* moduleData;
  uint8_t moduleBytes[FLT_STATE_MODULE_BYTES];
  void* document;
  int32_t drawingMade;
  int32_t dither;
  int32_t grey;
  int32_t smoothing;
  // The layer's import row sink, as its set-up call left it: the request, the target image,
  // and for a temporary image store the offset of its first row, its row stride and rows.
  FilterRequest* sinkRequest;
  ImageHeader* sinkTarget;
  int64_t sinkDataOffset;
  int64_t sinkRowStride;
  int64_t sinkRows;
};
