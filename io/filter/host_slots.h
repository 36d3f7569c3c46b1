// The host service table and the drawing table that every request carries to its format
// module: their sizes, the slots of the services a module calls, their types, and the call by
// slot. A slot whose service the program does not offer is null; a module tests before calling.
#pragma once
#include <cstddef>
#include <cstdint>

#include "io/filter/filter_request.h"

class COutputDevice;
struct ClipShape;
struct ColorRec;
struct GeoPoint;
struct ImageRef;
struct Matrix2D;
struct PaletteRec;
struct RectL;
struct StyleRec;

inline constexpr int HOST_SERVICE_SLOTS = 181;
inline constexpr int DRAWING_SLOTS = 62;

typedef void (*HostProc)();

struct HostServiceTable {
  HostProc slot[HOST_SERVICE_SLOTS];
};

struct DrawingTable {
  void* slot[DRAWING_SLOTS];  // slot 0 is the request's drawing target, the others calls
};

// Slots of the host service table.
enum : int {
  HOST_FLT_IMPORT = 0,
  HOST_FLT_EXPORT = 1,
  HOST_FLT_BEGIN = 2,
  HOST_FLT_BEGIN_WITH_FORMAT = 3,
  HOST_FLT_END = 4,
  HOST_FLT_WRITE_END = 5,
  HOST_RP_CREATE = 6,
  HOST_RP_DESTROY = 7,
  HOST_MF_IMPORT = 8,
  HOST_RP_PLAY_EXCHANGE_STREAM = 9,
  HOST_QXF_STREAM_OPEN = 11,
  HOST_QXF_STREAM_CLOSE = 12,
  HOST_NOTIFY_DOCUMENT = 21,
  HOST_RP_GET_TARGET_TYPE = 22,
  HOST_RP_IS_VISIBLE = 23,
  HOST_RP_DRAW_RASTER = 24,
  HOST_RP_PUSH_CLIP = 25,
  HOST_RP_POP_CLIP = 26,
  HOST_RP_DRAW_TEXT = 27,
  HOST_RP_DRAW_PATH = 28,
  HOST_RP_DRAW_IMAGE = 29,
  HOST_TEMP_BLOCK_OPEN = 38,
  HOST_TEMP_FILE_CREATE = 39,
  HOST_TEMP_FILE_CLOSE = 40,
  HOST_TEMP_BLOCK_GET_NAME = 41,
  HOST_TEMP_BLOCK_FREE = 42,
  HOST_TEMP_FILE_SEEK = 43,
  HOST_TEMP_BLOCK_SIZE = 44,
  HOST_TEMP_FILE_WRITE = 45,
  HOST_MEM_ALLOC = 46,
  HOST_MEM_FREE = 47,
  HOST_MEM_CALLOC = 48,
  HOST_MEM_REALLOC = 49,
  HOST_MEM_IMAGE_TOO_LARGE = 50,
  HOST_TILE_ENCODE_FORM = 51,
  HOST_TILE_DECODE_FORM = 52,
  HOST_DIB_PLAIN = 53,
  HOST_FILE_COMBINE = 56,
  HOST_INST_PROGRAM_DIR = 58,
  HOST_INST_SHARED_DIR = 59,
  HOST_INST_INSTALL_DIR = 60,
  HOST_MTX_INVERT = 61,
  HOST_MTX_CONCAT = 62,
  HOST_MTX_IDENTITY = 63,
  HOST_MTX_GET_SCALE = 64,
  HOST_MTX_GET_ANGLE = 65,
  HOST_MTX_ROTATE_ABOUT = 66,
  HOST_MTX_SCALE_ABOUT = 67,
  HOST_MTX_TRANSFORM_POINTS = 68,
  HOST_IMG_DIB_FORMAT = 69,
  HOST_IMG_LOAD_DIB = 70,
  HOST_RECT_OF_IMAGE = 78,
  HOST_RECT_INIT = 79,
  HOST_IMG_PIXEL_ADDRESS = 80,
  HOST_IMG_READ_RECT = 81,
  HOST_IMG_FREE = 82,
  HOST_IMG_WRAP_BUFFER = 83,
  HOST_IMG_CREATE = 85,
  HOST_IMG_CREATE_PALETTED = 86,
  HOST_IMG_FROM_DIB = 87,
  HOST_CTX_CREATE = 88,
  HOST_CTX_FREE = 89,
  HOST_IMG_COMPOSITE = 97,
  HOST_PAL_COPY = 99,
  HOST_PAL_FREE = 100,
  HOST_IMG_WRITE_RECT = 101,
  HOST_PAL_NEAREST_INDEX = 102,
  HOST_CLR_LAB_TO_RGB = 104,
  HOST_CLR_RGB_TO_LAB = 105,
  HOST_CLR_RGB_TO_CMY = 106,
  HOST_CLR_CMY_TO_RGB = 107,
  HOST_CLR_SET_WHITE = 108,
  HOST_DIB_READ_ANY = 109,
  HOST_WORKERS_RUN = 110,
  HOST_PNG_READ_AHEAD = 111,
  HOST_RES_STRING = 118,
  HOST_MEM_BLOCK_FIRST = 123,  // ten movable-block operations, 123 to 132
  HOST_INST_FILTER_DIR = 135,
  HOST_IMG_BITS_FROM_RANGES = 139,
  HOST_PAL_CREATE = 144,
  HOST_PAL_SET_ENTRY = 145,
  HOST_PAL_CLASSIFY = 146,
  HOST_IMG_WRAP_BUFFER_PALETTED = 147,
  HOST_FLT_INSTALL_PATH = 150,
  HOST_FLT_EXPORT_OPTIONS = 151,
  HOST_CMS_CONVERT_COLOR = 152,
  HOST_SPOT_COLOR_NAME = 153,
  HOST_MTX_ROTATE = 156,
  HOST_GEO_ANGLE_BETWEEN = 157,
  HOST_MTX_SKEW_ABOUT = 158,
  HOST_MTX_TRANSLATE = 159,
  HOST_MTX_SET_TRANSLATION = 160,
  HOST_MTX_IS_AXIS_ALIGNED = 176,
  HOST_GEO_RECT_OF_POINTS = 177,
  HOST_MTX_GET_TRANSLATION = 178,
  HOST_IMG_CLONE_HEADER = 180,
};

// The services modules use, by slot.
typedef int32_t (*HostFltCallProc)(FilterRequest* request);
// A device chain of the rendering pipeline for a target type and its target data, which must
// outlive the chain; null when it cannot start. Released by HOST_RP_DESTROY, which leaves alone
// (answering 0) a chain it did not make.
typedef COutputDevice* (*HostRpCreateProc)(int32_t targetType, void* targetData);
typedef int32_t (*HostRpDestroyProc)(COutputDevice* chain);
// The pipeline's calls on a chain (render/rp_calls.h), the chain first. They draw into a chain
// made through HOST_RP_CREATE or the request's own `drawing`; on any other chain they answer
// RP_NO_DEVICE (the target type 0, visibility 0) and draw nothing, and without an argument the
// call needs (a style, shape, image, rectangle, or points, types or text for a count) RP_MISSING.
typedef int32_t (*HostRpPlayExchangeStreamProc)(COutputDevice* chain, void* stream);
typedef int32_t (*HostRpGetTargetTypeProc)(COutputDevice* chain);
typedef int32_t (*HostRpIsVisibleProc)(COutputDevice* chain, const RectL* bounds);
// A raster image placed into the rectangle (RpDrawRasterImage); the image stays the caller's.
typedef int32_t (*HostRpDrawRasterProc)(COutputDevice* chain, ImageHeader* image, const RectL* rect);
typedef int32_t (*HostRpPushClipProc)(COutputDevice* chain, ClipShape* shape, int32_t mode);
typedef int32_t (*HostRpPopClipProc)(COutputDevice* chain);
// A text run: a style, the font id, style bits, size and angle, the text matrix (null for none),
// one position per character, the characters (a length below 0 reads to the terminating 0) and
// the bounds (may be null).
typedef int32_t (*HostRpDrawTextProc)(COutputDevice* chain, StyleRec* style, int32_t font,
                                      int32_t styleBits, int32_t size, int32_t angle,
                                      const Matrix2D* matrix, const int32_t* positions,
                                      const uint16_t* text, int32_t length, const RectL* bounds);
typedef int32_t (*HostRpDrawPathProc)(COutputDevice* chain, StyleRec* style, uint16_t count,
                                      const GeoPoint* points, const uint8_t* types,
                                      const RectL* bounds, int32_t flag);
typedef int32_t (*HostRpDrawImageProc)(COutputDevice* chain, StyleRec* style, ImageRef* image,
                                       int32_t mode, const RectL* source, const Matrix2D* placement,
                                       const RectL* destination, intptr_t a, intptr_t b);
// Plays the Windows or enhanced metafile at `path` into the chain's destination rectangle (chain
// units, y up); keepAspect scales both axes alike. 0 done, 1 stopped, 2 unreadable
// (io/metafile/metafile_import.h: MetafileImport).
typedef int32_t (*HostMfImportProc)(COutputDevice* chain, const char* path, const RectL* destination,
                                    int32_t keepAspect);
struct StreamDesc;
// Stream descriptors of the exchange format (io/metafile/stream_desc.h).
typedef int (*HostQxfStreamOpenProc)(uintptr_t source, uint32_t flags, int forReading,
                                     StreamDesc* desc);
typedef void (*HostQxfStreamCloseProc)(StreamDesc* desc);
typedef void* (*HostMemAllocProc)(size_t bytes);
typedef void (*HostMemFreeProc)(void* block);
typedef void* (*HostMemCallocProc)(size_t count, size_t size);
typedef void* (*HostMemReallocProc)(void* block, size_t bytes);
typedef int (*HostMemImageTooLargeProc)(int width, int height, int colourMode,
                                        uint64_t* availableOut);
// The tile form of `bytes` bytes of pixels (rows of `rowBytes`) into `out` (room for `bytes`);
// its length goes to `outLength`. The pixels are restored before it returns.
typedef void (*HostTileEncodeFormProc)(TileCodecState* state, uint8_t* out, uint8_t* pixels,
                                       int32_t rowBytes, int32_t type, ColorRec* colorOut,
                                       int32_t* outLength, int32_t bytes);
// Decodes a tile form of `formLength` bytes into `bytes` bytes of pixels; 1, or 0 for a form
// it cannot read.
typedef int32_t (*HostTileDecodeFormProc)(TileCodecState* state, uint8_t* pixels,
                                          int32_t rowBytes, int32_t type, const uint8_t* form,
                                          int32_t formLength, int32_t bytes);
typedef ImageHeader* (*HostImgCreateProc)(int32_t type, int32_t width, int32_t height,
                                          int32_t resolutionX, int32_t resolutionY,
                                          int32_t storage, const ColorRec* fill, void* source);
typedef ImageHeader* (*HostImgCreatePalettedProc)(PaletteRec* palette, int32_t width,
                                                  int32_t height, int32_t bits, int32_t planes,
                                                  int32_t resolutionX, int32_t resolutionY,
                                                  int32_t storage, const ColorRec* fill,
                                                  void* source);
typedef int (*HostImgFreeProc)(ImageHeader* image);
typedef int (*HostImgWriteRectProc)(ImageHeader* image, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t stride, const uint8_t* buffer,
                                    uint32_t flags);
typedef PaletteRec* (*HostPalCreateProc)(int kind, int count);
typedef int (*HostPalFreeProc)(PaletteRec* palette);
typedef int (*HostPalSetEntryProc)(PaletteRec* palette, int index, int red, int green, int blue);
typedef int (*HostPalClassifyProc)(PaletteRec* palette);
struct DibSource;
struct DrawContext;
// Reads a packed bitmap of any form the DIB reader takes (platform/base/dib_expand.h).
typedef int (*HostDibReadAnyProc)(const void* dib, size_t bytes, size_t rowsOffset, DibSource* source);
// The plain packed bitmap of any such form in a new block (free it with HOST_MEM_FREE); null with
// the refusal of platform/base/dib_expand.h in *refusal.
typedef void* (*HostDibPlainProc)(const void* dib, size_t bytes, size_t rowsOffset, size_t* plainBytes,
                                  int* refusal);
// The image type of a plain bitmap, its palette (the caller's to free) and whether 1 bit is
// white then black.
typedef int (*HostImgDibFormatProc)(const void* dib, size_t bytes, int32_t* type, PaletteRec** palette,
                                    int32_t* inverted);
// Converts a plain bitmap into the image (from its top-left corner).
typedef int (*HostImgLoadDibProc)(DrawContext* ctx, ImageHeader* image, const void* dib, size_t bytes);

// Runs job(i, worker, data) for i from 0 to count - 1 on the calling thread and the engines'
// pool of worker threads (raster/workers.h: ImgWorkersRun, with its poll between jobs).
typedef int (*HostWorkerJob)(int32_t index, int32_t worker, void* data);
typedef int (*HostWorkersRunProc)(int32_t count, HostWorkerJob job, void* data,
                                  void (*poll)(void* data), void* pollData);

// Reads the request's PNG picture through the decode the program started ahead for its file:
// PngReadRows's answer for the file's bytes, or HOST_PNG_NOT_AHEAD when none was started for
// it (io/filter/read_ahead.h: FltReadAheadPng).
struct PngReader;
inline constexpr int HOST_PNG_NOT_AHEAD = -2;
typedef int (*HostPngReadAheadProc)(FilterRequest* request, uint32_t maxSide, const PngReader* reader);

// Copies string `id` of the program's resource module into `buffer` (room for `size` bytes,
// the terminator included); its length, 0 when the string is missing (LoadStringA).
typedef int (*HostResStringProc)(uint32_t id, char* buffer, int size);

// A new 1-bit image of the pixels whose colour lies in any of `count` ranges (low and high
// colours), or with `select` 0 in none of them; null when it cannot be made (raster/masks/
// range_bits.h: ImgBitsFromColorRanges).
typedef ImageHeader* (*HostImgBitsFromRangesProc)(DrawContext* ctx, ImageHeader* image,
                                                  const ColorRec* low, const ColorRec* high,
                                                  int32_t count, int select);

// The service of `slot` as type Fn, null when the program offers none.
template <typename Fn>
inline Fn HostService(const HostServiceTable* table, int slot) {
  return table ? reinterpret_cast<Fn>(table->slot[slot]) : nullptr;
}
