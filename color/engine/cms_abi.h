// The calls between the program and its colour-management engine module: the records they
// pass and the shape of each entry point. Handles are the engine's own pointers; the program
// never looks inside them. Every call answers 0 for success, else an error code of the engine.
#pragma once
#include <cstdint>

extern "C" {

typedef void* CmsHandle;

// Rows of pixels as the engine reads or writes them. Channels of a pixel are consecutive
// bytes; channel[i] points to the byte of channel i in the first pixel of the first row, so
// the order of the pointers says which byte is which channel (for an RGB row stored blue,
// green, red: channel 0 points to the third byte).
inline constexpr int CMS_DESC_VERSION = 1;
inline constexpr int CMS_DESC_MAX_CHANNELS = 10;
struct CmsBitmapDesc {
  int32_t version;  // CMS_DESC_VERSION
  int32_t width;    // pixels per row
  int32_t rows;
  int32_t channels;  // 1, 3, 4 or 6
  int32_t stride;    // bytes from a row to the next
  int32_t bytesPerPixel;
  uint8_t* channel[CMS_DESC_MAX_CHANNELS];
};

// What the program hands the engine when it starts it.
struct CmsEngineParams {
  int32_t size;      // 8
  uint32_t instance;  // the program's resource module
};

// Kinds of the pieces of a transform chain.
enum : int32_t {
  CMS_PIECE_INPUT = 1,   // device to connection space
  CMS_PIECE_OUTPUT = 2,  // connection space to device
  CMS_PIECE_GAMUT = 3,   // ends a chain: one byte per pixel, nonzero outside the device's gamut
  CMS_PIECE_LINK = 4,    // through the device and back: its profile as output, then as input
};

// Answers of the fallbacks that stand in for a missing engine.
inline constexpr int32_t CMS_ENGINE_MISSING = 501;
inline constexpr int32_t CMS_ENGINE_NOT_STARTED = 523;

typedef int32_t (*CmsInitProc)(CmsHandle* engine, int32_t, int32_t, const CmsEngineParams* params);
typedef int32_t (*CmsShutdownProc)(CmsHandle* engine);
typedef int32_t (*CmsAttachProc)(CmsHandle engine, int32_t, int32_t);
typedef int32_t (*CmsDetachProc)(CmsHandle engine);
// Opens the ICC profile file at a full path.
typedef int32_t (*CmsOpenProfileProc)(CmsHandle engine, const char* path, int32_t,
                                      CmsHandle* profile);
typedef int32_t (*CmsCloseProfileProc)(CmsHandle* profile);
// A chain of one piece: the profile in the role of `kind` with a rendering intent 0 to 3. The
// piece keeps what it needs of the profile, which may be closed after.
typedef int32_t (*CmsMakePieceProc)(CmsHandle profile, int32_t intent, int32_t kind,
                                    CmsHandle* piece);
// A chain of one piece from a whole profile in memory: a device link, used as it stands.
typedef int32_t (*CmsPieceFromMemoryProc)(int32_t bytes, const void* data, CmsHandle* piece);
// A new chain of the pieces of transforms[0] followed by those of transforms[1] (count 2); the
// two stay and are freed by the caller.
typedef int32_t (*CmsJoinProc)(int32_t count, CmsHandle* transforms, CmsHandle* joined,
                               int32_t* reserved, int32_t, int32_t);
typedef int32_t (*CmsFreeTransformProc)(CmsHandle* transform);
// Converts the rows of `src` into `dst` through a chain (both the same width and rows).
typedef int32_t (*CmsConvertProc)(CmsHandle transform, const CmsBitmapDesc* src,
                                  const CmsBitmapDesc* dst, int32_t, int32_t);

}  // extern "C"
