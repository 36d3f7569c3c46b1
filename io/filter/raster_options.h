// The pixel size, resolution and depth a drawing is rasterised at when it is read, or a raster
// image is made at for a format's own options: the choice the options dialog hands the layer
// (the dialog lies above the layer and puts itself into its slot), how a begun or exported
// request takes it, and the rendering pipeline's raster target made from the request.
#pragma once
#include <cstdint>

#include "io/filter/filter_request.h"
#include "render/targets/raster_target_data.h"

// Depth codes 0 to 5: 1, 4, 8 grey, 8, 24 and 32 bits per pixel.
inline constexpr int RASTER_DEPTH_CODES = 6;
inline constexpr int RASTER_DEPTH_GREY = 2;
// Smoothing choice 2: the drawing is rendered at twice the size and halved.
inline constexpr int RASTER_SMOOTH_HALVED = 2;

// The template of the begin step's dialog, and the other one (the export step's, and the begin
// step's for a request with FRQ2_HALF_SIZE).
inline constexpr int DLG_RASTERIZE = 24847;
inline constexpr int DLG_RASTERIZE_SMALL = 24854;

struct FltRasterChoice {
  double width, height;  // pixels
  double xDpi, yDpi;
  int32_t depthCode;
  int32_t dither;
  int32_t smoothing;  // 0, 1 or RASTER_SMOOTH_HALVED
};

// Fills the choice for the request: mode 1 the begin step, 2 the export step; shown unless the
// request's flags hold FRQ_NO_DIALOG (the stored settings are then taken unseen). 1 with the
// choice, 0 when the user cancelled.
typedef int (*FltRasterOptionsProc)(FilterRequest* request, int mode, int templateId,
                                    FltRasterChoice* out);
void FltSetRasterOptionsProc(FltRasterOptionsProc proc);
FltRasterOptionsProc FltGetRasterOptionsProc();

// Bits per pixel of a depth code; 0 for a code outside 0 to 5.
int32_t FltRasterDepthBits(int32_t depthCode);
// Dots per inch in the raster engine's resolution unit.
int32_t FltResolutionFromDpi(double dpi);

// The parameter record of the rendering pipeline's raster target (100 bytes).
struct RasterTargetParams {
  int32_t area[4];  // left, top, right, bottom in 254000 units per inch
  int32_t xResolution, yResolution;
  int32_t width, height;  // pixels, doubled for a halved rendering
  int32_t pixelKind;
  int32_t bitsPerPixel;
  int32_t bands;      // 40
  int32_t deviceDpi;  // 300
  int32_t copies;     // 1
  int32_t ditherMode;  // 3 dithered, else 0
  int32_t smoothing;
  int32_t reserved[10];
};
static_assert(sizeof(RasterTargetParams) == 100);

// Pixel kinds of the raster target.
int32_t FltRasterPixelKind(int32_t bitsPerPixel, int grey, int32_t colorModel);

// The record for the request (its area, resolutions, size and bits per pixel).
RasterTargetParams FltRasterTargetParams(const FilterRequest* request, int grey, int dither,
                                         int smoothing);
// The rendering pipeline's data of a raster target that makes the new image the record
// describes.
RasterTargetData FltRasterTargetData(const RasterTargetParams& params);
// Releases the raster target that FilterManager::MakeRasterTarget made for the request's
// `drawing` (through host service slot 7) and hands over the image it rendered; null when the
// request has no raster target.
ImageHeader* FltReleaseRasterTarget(FilterRequest* request);
// An empty area (bottom equal to top) becomes the 8 by 11 inch page centred on the origin.
void FltDefaultDrawingArea(FilterRequest* request);

struct FormatEntry;

// The options step of a drawing begun with FRQ_OPTIONS (unless FRQ2_NO_RASTER_OPTIONS): the
// size, resolutions and depth go into the request, the grey flag, dither and smoothing into its
// state block. 1 when taken or not asked for; 0 with FLT_ERR_CANCEL when the user cancelled,
// FLT_ERR_MODULE for a depth code outside 0 to 5.
int FltRasterBeginStep(FilterRequest* request, const FormatEntry* entry);
// The same before a raster format's own export options, for a request without FRQ_OPTIONS;
// 2 when the choice was taken.
int FltRasterExportStep(FilterRequest* request, const FormatEntry* entry);
