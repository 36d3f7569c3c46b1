// DCT (JPEG) compression of an image's rows for the PostScript stream: libjpeg fed one converted
// row at a time, its coded bytes handed on in 4096-byte chunks with a percentage of progress.
#pragma once
#include <cstdint>

struct PrintJob;

inline constexpr int32_t PS_JPEG_NO_MEMORY = 0x6111;
inline constexpr int32_t PS_JPEG_REFUSED = 0x6114;
inline constexpr int32_t PS_JPEG_CANCELLED = 0x611e;
inline constexpr int PS_JPEG_CHUNK = 4096;
// The longest side a JPEG stream can describe.
inline constexpr int PS_JPEG_MAX_SIDE = 65500;

struct PsJpegRequest;
// Fills `row` with row `y` converted for the request's state; 0 on failure.
using PsJpegRowSource = int (*)(uint8_t* row, int x, int y, int width, int rows, PsJpegRequest* request);
// Takes `count` coded bytes; `request->final` marks the last delivery of the stream, which may
// carry no bytes. 0 refuses the chunk.
using PsJpegOutput = int (*)(const uint8_t* bytes, PsJpegRequest* request, int count, int percent,
                             PrintJob* job);

struct PsJpegRequest {
  int32_t width, height;
  int32_t bitsPerPixel;  // 8 grey, 24 RGB, 32 CMYK
  int32_t resolutionX, resolutionY;  // dots per inch
  int32_t state;
  int32_t errorCode;
  PsJpegRowSource rowSource;
  PsJpegOutput output;
  PrintJob* job;
  void* rows;  // what the row source reads the image from
  int32_t chunks;  // deliveries made so far
  int32_t final;
};

// libjpeg's quality for the job's 2..255 (2 the finest): 101 - 100 q / 255, held to 1..100.
int PsJpegLibQuality(int jobQuality);
// 1 when the whole image went out; 0 on failure or cancel, with the request's error code.
int PsJpegCompress(PsJpegRequest* request, int quality, int reserved);
