/*
 * Turns a user's choice of raster settings into request fields, and those into the device a
 * drawing is rendered on. The begin and export steps ask an installed callback, then put size,
 * resolution and depth into the request and grey, dither and smoothing into its state block.
 * MakeRasterTarget combines such values into target data kept in the state record and creates the
 * device over it. FltReleaseRasterTarget destroys that device and hands its image to the caller.
 * The callback is shared by all requests, and while it is null both steps let a request through
 * unchanged.
 */
#include "io/filter/raster_options.h"

#include <cmath>

#include "foundation/memory/memory.h"
#include "io/filter/filter_manager.h"
#include "io/filter/format_entry.h"
#include "io/filter/filter_state.h"
#include "io/filter/host_slots.h"
#include "raster/image.h"
#include "render/rp_calls.h"

namespace {

// TakeChoice calls this without a test, so each step has to check it for null beforehand.
FltRasterOptionsProc g_rasterOptions = nullptr;

// Indexed by depth code. Codes 2 and 3 both mean 8 bits, so the bit count cannot tell grey from
// colour; the steps compare the code itself and record grey separately.
constexpr int32_t DEPTH_BITS[RASTER_DEPTH_CODES] = {1, 4, 8, 8, 24, 32};
// The page an area-less drawing is read at: 8 by 11 inches about the origin.
constexpr int32_t PAGE_HALF_WIDTH = 1016000, PAGE_HALF_HEIGHT = 1397000;
constexpr int32_t COLOR_MODEL_GREY = 5;
constexpr int32_t TARGET_BANDS = 40, TARGET_DEVICE_DPI = 300, TARGET_COPIES = 1;
constexpr int32_t DITHER_ON = 3;

}  // namespace

void FltSetRasterOptionsProc(FltRasterOptionsProc proc) { g_rasterOptions = proc; }
FltRasterOptionsProc FltGetRasterOptionsProc() { return g_rasterOptions; }

// 0 marks a code outside the table, and TakeChoice refuses the request on it.
int32_t FltRasterDepthBits(int32_t depthCode) {
  return depthCode >= 0 && depthCode < RASTER_DEPTH_CODES ? DEPTH_BITS[depthCode] : 0;
}

// Converts dots per inch to thousandths of a dot per metre, rounded to nearest: 300 dpi gives
// 11811023.6 and so 11811024. Zero, negative, NaN and results too large for 32 bits all come back
// as 0.
int32_t FltResolutionFromDpi(double dpi) {
  const double res = std::floor(dpi * 1000000.0 / 25.4 + 0.5);
  return res > 0 && res < double(INT32_MAX) ? int32_t(res) : 0;
}

// Grey counts from either the flag or the colour model, and matters only at 4 and 8 bits: 8 bits
// with grey 0 and colour model 5 gives kind 2, not 3. Any depth not listed, 1 bit included, gives
// kind 1.
int32_t FltRasterPixelKind(int32_t bitsPerPixel, int grey, int32_t colorModel) {
  const bool greyish = grey || colorModel == COLOR_MODEL_GREY;
  switch (bitsPerPixel) {
    case 4: return greyish ? 9 : 10;
    case 8: return greyish ? 2 : 3;
    case 24: return 4;
    case 32: return 6;
    default: return 1;
  }
}

RasterTargetParams FltRasterTargetParams(const FilterRequest* request, int grey, int dither,
                                         int smoothing) {
  RasterTargetParams p = {};
  for (int i = 0; i < 4; ++i) p.area[i] = request->area[i];
  p.xResolution = request->xResolution;
  p.yResolution = request->yResolution;
  // With the half-size flag the drawing is rendered at twice the request's size each way, so a 400
  // by 300 request gets an 800 by 600 target.
  const int32_t scale = (request->flags2 & FRQ2_HALF_SIZE) ? 2 : 1;
  p.width = request->width * scale;
  p.height = request->height * scale;
  p.pixelKind = FltRasterPixelKind(request->bitsPerPixel, grey, request->colorModel);
  p.bitsPerPixel = request->bitsPerPixel;
  p.bands = TARGET_BANDS;
  p.deviceDpi = TARGET_DEVICE_DPI;
  p.copies = TARGET_COPIES;
  p.ditherMode = dither ? DITHER_ON : 0;
  p.smoothing = smoothing;
  return p;
}

void FltDefaultDrawingArea(FilterRequest* request) {
  // Equal top and bottom mean that no area was given; only the height is tested. In the default
  // the top is the larger y, and at 254000 units to the inch 2 x 1016000 makes the 8 inches of
  // width.
  if (request->area[3] != request->area[1]) return;
  request->area[0] = -PAGE_HALF_WIDTH;
  request->area[1] = PAGE_HALF_HEIGHT;
  request->area[2] = PAGE_HALF_WIDTH;
  request->area[3] = -PAGE_HALF_HEIGHT;
}

RasterTargetData FltRasterTargetData(const RasterTargetParams& params) {
  RasterTargetData data = {};
  data.makeImage = 1;
  data.kind = params.pixelKind;
  data.width = params.width;
  data.height = params.height;
  data.resolutionX = params.xResolution;
  data.resolutionY = params.yResolution;
  data.rect = {params.area[0], params.area[1], params.area[2], params.area[3]};
  data.defaultAngle = RASTER_DEFAULT_ANGLE;
  data.greekSize = RASTER_GREEK_SIZE;
  data.ditherMode = params.ditherMode;
  data.smoothing = params.smoothing;
  return data;
}

// The chain keeps a pointer to its data: the request's state record holds it until release.
int FilterManager::MakeRasterTarget(FilterRequest* request, int grey, int dither, int smoothing) {
  if (!FltMakeState(request)) return 0;
  FilterStateRecord* record = FltStateRecord(request);
  // An earlier target still points into the record, so it must be destroyed before the data is
  // overwritten below. Nobody is left to take its image, so that is freed.
  ImgFree(FltReleaseRasterTarget(request));
  const auto create = HostService<HostRpCreateProc>(request->hostServices, HOST_RP_CREATE);
  // Without the rendering service nothing can be drawn: the service is missing, not memory.
  if (create == nullptr) {
    request->errorCode = FLT_ERR_MODULE;
    return 0;
  }
  record->raster = FltRasterTargetData(FltRasterTargetParams(request, grey, dither, smoothing));
  COutputDevice* target = create(RP_TARGET_RASTER, &record->raster);
  // The release above left rasterTarget at 0, so after a failure here a later release finds
  // nothing to destroy.
  if (target == nullptr) return 0;
  request->drawing = target;
  // This flag marks the request's drawing as created here; without it FltReleaseRasterTarget
  // leaves the drawing alone.
  record->rasterTarget = 1;
  return 1;
}

// The caller takes over the returned image and has to free it. Null means there was no target or
// it held no image.
ImageHeader* FltReleaseRasterTarget(FilterRequest* request) {
  FilterStateRecord* record = FltStateRecord(request);
  if (record == nullptr || !record->rasterTarget) return nullptr;
  const auto destroy = HostService<HostRpDestroyProc>(request->hostServices, HOST_RP_DESTROY);
  (destroy ? destroy : RpDestroy)(static_cast<COutputDevice*>(request->drawing));
  request->drawing = nullptr;
  record->rasterTarget = 0;
  // The image pointer lives in the state record, not in the device, so it can still be read after
  // the device is destroyed. Clearing it leaves the caller as the sole holder.
  ImageHeader* image = record->raster.image;
  record->raster.image = nullptr;
  return image;
}

namespace {

constexpr int32_t FORMAT_NO_RASTER_OPTIONS = 0x509;
constexpr int MODE_BEGIN = 1, MODE_EXPORT = 2;

// Asks for the choice and puts its size, resolutions and depth into the request: 1, or 0 with
// the code.
int TakeChoice(FilterRequest* request, int mode, int templateId, FltRasterChoice* choice) {
  *choice = {};
  if (!g_rasterOptions(request, mode, templateId, choice)) {
    request->errorCode = FLT_ERR_CANCEL;
    return 0;
  }
  // The depth is checked before the request is touched, so an unknown code leaves its size and
  // resolutions as they were.
  const int32_t bits = FltRasterDepthBits(choice->depthCode);
  if (bits == 0) {
    request->errorCode = FLT_ERR_MODULE;
    return 0;
  }
  request->width = int32_t(choice->width);
  request->height = int32_t(choice->height);
  request->xResolution = FltResolutionFromDpi(choice->xDpi);
  request->yResolution = FltResolutionFromDpi(choice->yDpi);
  request->bitsPerPixel = bits;
  request->pageCount = 1;
  request->page = 1;
  request->pageKind = 1;
  request->subItemCount = 0;
  return 1;
}

}  // namespace

// Returns 1 to go on, whether or not a choice was asked for, and 0 with the error code set by
// TakeChoice.
int FltRasterBeginStep(FilterRequest* request, const FormatEntry* entry) {
  if (entry->category != FMT_CAT_DRAWING || !(request->flags & FRQ_OPTIONS) ||
      (request->flags2 & FRQ2_NO_RASTER_OPTIONS) || g_rasterOptions == nullptr)
    return 1;
  const bool halved = request->flags2 & FRQ2_HALF_SIZE;
  FltRasterChoice choice;
  if (!TakeChoice(request, MODE_BEGIN, halved ? DLG_RASTERIZE_SMALL : DLG_RASTERIZE, &choice))
    return 0;
  request->outBitsPerPixel = request->bitsPerPixel;
  // TakeChoice set the sub-item count to 0, so the old list is dropped to match it.
  MemFree(request->subItems);
  request->subItems = nullptr;
  FilterStateBlock* state = request->state;
  state->grey = choice.depthCode == RASTER_DEPTH_GREY;
  state->dither = choice.dither;
  state->smoothing = choice.smoothing;
  // The half-size flag survives only if the user picked halved smoothing. The flag then carries
  // that choice, so the smoothing value itself becomes 0; any other smoothing is kept and the flag
  // cleared.
  if (halved) {
    if (choice.smoothing == RASTER_SMOOTH_HALVED) {
      state->smoothing = 0;
    } else {
      request->flags2 &= ~FRQ2_HALF_SIZE;
    }
  }
  return 1;
}

// Returns 2 when a choice was taken, 1 when none was needed and 0 on failure. It wants FRQ_OPTIONS
// clear where the begin step wants it set, so the same flags never trigger both questions.
int FltRasterExportStep(FilterRequest* request, const FormatEntry* entry) {
  if ((request->flags & FRQ_OPTIONS) || entry->category != FMT_CAT_RASTER ||
      entry->formatId == FORMAT_NO_RASTER_OPTIONS || (request->flags2 & FRQ2_NO_RASTER_OPTIONS) ||
      g_rasterOptions == nullptr)
    return 1;
  FltRasterChoice choice;
  if (!TakeChoice(request, MODE_EXPORT, DLG_RASTERIZE_SMALL, &choice)) return 0;
  FilterStateBlock* state = request->state;
  state->grey = choice.depthCode == RASTER_DEPTH_GREY;
  state->dither = choice.dither;
  state->smoothing = choice.smoothing;
  if (choice.smoothing == RASTER_SMOOTH_HALVED) {
    state->smoothing = 0;
    request->flags2 |= FRQ2_HALF_SIZE;
  }
  return 2;
}
