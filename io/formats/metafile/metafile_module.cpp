// Windows metafiles (format 0x50e, with or without the placeable header) and enhanced metafiles
// (0x514) read as drawings: the header gives the picture's area and its size at the file's own
// resolution, and the read plays the file through the program's metafile import into the
// chain the layer hands over (its raster target), whose image becomes the page.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "io/formats/module_kit.h"
#include "platform/base/bytes.h"
#include "raster/rect.h"
#include "render/targets/raster_target_data.h"

namespace {

constexpr uint32_t PLACEABLE_KEY = 0x9ac6cdd7u;
constexpr uint32_t PLACEABLE_BYTES = 22;
constexpr uint32_t WMF_HEADER_BYTES = 18;
constexpr uint32_t WMF_HEADER_WORDS = 9;
constexpr uint16_t WMF_SET_WINDOW_EXT = 0x020C;
constexpr uint32_t EMF_HEADER_TYPE = 1;
constexpr uint32_t EMF_HEADER_MIN_BYTES = 88;
constexpr uint32_t EMF_SIGNATURE = 0x464D4520;  // " EMF"
constexpr int64_t UNITS_PER_INCH = 254000;      // of the request's area
constexpr int64_t UNITS_PER_HUNDREDTH_MM = 100;
// A Windows metafile without a placeable header is taken at the screen's resolution, over the
// extent of its window, or of the default page of 8 by 11 inches when it sets none.
constexpr int32_t SCREEN_DPI = 96;
constexpr int32_t PAGE_WIDTH_INCHES = 8, PAGE_HEIGHT_INCHES = 11;

template <typename Fn>
Fn Host(const FilterRequest* r, int slot) {
  return HostService<Fn>(r->hostServices, slot);
}

// The picture as its header gives it: the area in 254000ths of an inch with y up (empty when
// the file names none), the size in pixels and the resolution in dots per inch.
struct Picture {
  int64_t area[4] = {0, 0, 0, 0};
  int64_t width = 0, height = 0;
  double xDpi = 0, yDpi = 0;
};

bool Fail(FilterRequest* r, const char* text) {
  ModFail(r, MOD_ERR_DAMAGED, text);
  return false;
}

// The first window extent the records set, walked no further than the file holds.
bool WindowExtent(const uint8_t* p, uint32_t bytes, uint32_t offset, int64_t* width, int64_t* height) {
  while (offset + 6 <= bytes) {
    const uint32_t words = LeGetU32(p + offset);
    const uint16_t function = LeGetU16(p + offset + 4);
    if (words < 3 || function == 0 || words > (bytes - offset) / 2) return false;
    if (function == WMF_SET_WINDOW_EXT && words >= 5) {
      *height = std::abs(int16_t(LeGetU16(p + offset + 6)));
      *width = std::abs(int16_t(LeGetU16(p + offset + 8)));
      return *width > 0 && *height > 0;
    }
    offset += words * 2;
  }
  return false;
}

bool WmfPicture(FilterRequest* r, const uint8_t* p, uint32_t bytes, Picture* pic) {
  const bool placeable = bytes >= 4 && LeGetU32(p) == PLACEABLE_KEY;
  const uint32_t start = placeable ? PLACEABLE_BYTES : 0;
  if (bytes < start + WMF_HEADER_BYTES) return Fail(r, "The metafile ends inside its header.");
  const uint16_t type = LeGetU16(p + start);
  if ((type != 1 && type != 2) || LeGetU16(p + start + 2) != WMF_HEADER_WORDS)
    return Fail(r, "The Windows metafile's header is damaged.");
  if (placeable) {
    const int64_t left = int16_t(LeGetU16(p + 6)), top = int16_t(LeGetU16(p + 8));
    const int64_t right = int16_t(LeGetU16(p + 10)), bottom = int16_t(LeGetU16(p + 12));
    const int64_t inch = LeGetU16(p + 14);
    if (inch == 0 || right == left || bottom == top)
      return Fail(r, "The metafile's bounds or units per inch are damaged.");
    const int64_t x0 = std::min(left, right), x1 = std::max(left, right);
    const int64_t y0 = std::min(top, bottom), y1 = std::max(top, bottom);
    pic->area[0] = x0 * UNITS_PER_INCH / inch;
    pic->area[1] = -y0 * UNITS_PER_INCH / inch;
    pic->area[2] = x1 * UNITS_PER_INCH / inch;
    pic->area[3] = -y1 * UNITS_PER_INCH / inch;
    pic->width = x1 - x0;
    pic->height = y1 - y0;
    pic->xDpi = pic->yDpi = double(inch);
    return true;
  }
  pic->xDpi = pic->yDpi = SCREEN_DPI;
  int64_t width = 0, height = 0;
  if (WindowExtent(p, bytes, WMF_HEADER_BYTES, &width, &height)) {
    pic->area[1] = height * UNITS_PER_INCH / SCREEN_DPI;
    pic->area[2] = width * UNITS_PER_INCH / SCREEN_DPI;
    pic->width = width;
    pic->height = height;
  } else {
    pic->width = int64_t{PAGE_WIDTH_INCHES} * SCREEN_DPI;
    pic->height = int64_t{PAGE_HEIGHT_INCHES} * SCREEN_DPI;
  }
  return true;
}

bool EmfPicture(FilterRequest* r, const uint8_t* p, uint32_t bytes, Picture* pic) {
  if (bytes < EMF_HEADER_MIN_BYTES) return Fail(r, "The enhanced metafile ends inside its header.");
  const uint32_t size = LeGetU32(p + 4);
  if (LeGetU32(p) != EMF_HEADER_TYPE || LeGetU32(p + 40) != EMF_SIGNATURE ||
      size < EMF_HEADER_MIN_BYTES || size > bytes)
    return Fail(r, "The enhanced metafile's header is damaged.");
  const int64_t frame[4] = {int32_t(LeGetU32(p + 24)), int32_t(LeGetU32(p + 28)),
                            int32_t(LeGetU32(p + 32)), int32_t(LeGetU32(p + 36))};
  const int64_t device[2] = {int32_t(LeGetU32(p + 72)), int32_t(LeGetU32(p + 76))};
  const int64_t mm[2] = {int32_t(LeGetU32(p + 80)), int32_t(LeGetU32(p + 84))};
  if (frame[2] <= frame[0] || frame[3] <= frame[1] || device[0] <= 0 || device[1] <= 0 ||
      mm[0] <= 0 || mm[1] <= 0)
    return Fail(r, "The enhanced metafile's frame or device size is damaged.");
  pic->area[0] = frame[0] * UNITS_PER_HUNDREDTH_MM;
  pic->area[1] = -frame[1] * UNITS_PER_HUNDREDTH_MM;
  pic->area[2] = frame[2] * UNITS_PER_HUNDREDTH_MM;
  pic->area[3] = -frame[3] * UNITS_PER_HUNDREDTH_MM;
  pic->xDpi = double(device[0]) * 25.4 / double(mm[0]);
  pic->yDpi = double(device[1]) * 25.4 / double(mm[1]);
  pic->width = std::llround(double(frame[2] - frame[0]) * double(device[0]) / (100.0 * double(mm[0])));
  pic->height = std::llround(double(frame[3] - frame[1]) * double(device[1]) / (100.0 * double(mm[1])));
  return true;
}

// The picture of the request's file, whose header is checked before the file is taken.
bool PictureOf(FilterRequest* r, Picture* pic) {
  const auto* p = static_cast<const uint8_t*>(r->view);
  if (p == nullptr) return Fail(r, "The metafile cannot be read.");
  const bool enhanced = r->fileSize >= 4 && LeGetU32(p) == EMF_HEADER_TYPE;
  if (!(enhanced ? EmfPicture(r, p, r->fileSize, pic) : WmfPicture(r, p, r->fileSize, pic)))
    return false;
  for (int64_t v : pic->area)
    if (v < INT32_MIN || v > INT32_MAX) return Fail(r, "The metafile's bounds are out of range.");
  return true;
}

int Begin(FilterRequest* r) {
  Picture pic;
  if (!PictureOf(r, &pic)) return 0;
  if (ModPage(r) > 1) return ModFail(r, MOD_ERR_PAGE, "The file has no such page.");
  // The size is where the rasterising choice starts, which may make it smaller; whether the
  // size chosen fits in memory is the reader's to ask.
  pic.width = std::max<int64_t>(pic.width, 1);
  pic.height = std::max<int64_t>(pic.height, 1);
  if (pic.width > INT32_MAX || pic.height > INT32_MAX)
    return ModFail(r, MOD_ERR_TOO_LARGE, "The metafile's picture is too large.");
  // The caller's area stands; an empty one becomes the file's own.
  if (r->area[1] == r->area[3] && pic.area[1] != pic.area[3])
    for (int i = 0; i < 4; ++i) r->area[i] = int32_t(pic.area[i]);
  r->pageCount = 1;
  r->pageKind = FPK_IMAGE;
  r->width = int32_t(pic.width);
  r->height = int32_t(pic.height);
  r->bitsPerPixel = r->outBitsPerPixel = 24;
  r->xResolution = ModResFromDpi(pic.xDpi);
  r->yResolution = ModResFromDpi(pic.yDpi);
  r->colorModel = 5;
  return 1;
}

// The file played into the chain over the destination (254000ths of an inch, y up).
int Play(FilterRequest* r, COutputDevice* chain, const RectL& destination) {
  const auto play = Host<HostMfImportProc>(r, HOST_MF_IMPORT);
  if (play == nullptr) return ModFail(r, MOD_ERR_HOST, "The program gives no metafile import.");
  switch (play(chain, r->fileName, &destination, 0)) {
    case 0:
      return 1;
    case 1:
      // A play the read's progress stopped keeps the cancel.
      if (r->errorCode == FLT_ERR_CANCEL) return 0;
      return ModFail(r, MOD_ERR_DAMAGED, "The metafile holds a record that cannot be drawn.");
    default:
      return ModFail(r, MOD_ERR_DAMAGED, "The metafile cannot be read.");
  }
}

// A preview: the picture rendered into a new image of the size the request's area gives in
// pixels (the file's own size without one), over the area the full read draws on.
int ReadPreview(FilterRequest* r, const Picture& pic) {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  int64_t width = r->width, height = r->height;
  if (FltAreaRect(r, &left, &top, &right, &bottom)) {
    width = right - left + 1;
    height = top - bottom + 1;
  }
  if (!ModSizeFits(r, width, height, 24, MOD_MODE_RGB)) return 0;
  const auto create = Host<HostRpCreateProc>(r, HOST_RP_CREATE);
  const auto destroy = Host<HostRpDestroyProc>(r, HOST_RP_DESTROY);
  if (create == nullptr || destroy == nullptr)
    return ModFail(r, MOD_ERR_HOST, "The program gives no rendering.");
  // The area of the file, or the page the layer draws an area-less drawing on.
  RectL destination = {int32_t(pic.area[0]), int32_t(pic.area[1]), int32_t(pic.area[2]), int32_t(pic.area[3])};
  if (destination.top == destination.bottom) {
    constexpr int32_t HALF_WIDTH = PAGE_WIDTH_INCHES * UNITS_PER_INCH / 2;
    constexpr int32_t HALF_HEIGHT = PAGE_HEIGHT_INCHES * UNITS_PER_INCH / 2;
    destination = {-HALF_WIDTH, HALF_HEIGHT, HALF_WIDTH, -HALF_HEIGHT};
  }
  RasterTargetData data = {};
  data.makeImage = 1;
  data.kind = RASTER_KIND_RGB24;
  data.width = int32_t(width);
  data.height = int32_t(height);
  data.resolutionX = r->xResolution;
  data.resolutionY = r->yResolution;
  data.rect = destination;
  data.defaultAngle = RASTER_DEFAULT_ANGLE;
  data.greekSize = RASTER_GREEK_SIZE;
  COutputDevice* chain = create(RP_TARGET_RASTER, &data);
  if (chain == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is no memory to render the preview.");
  const int played = Play(r, chain, destination);
  destroy(chain);
  if (!played) {
    ModFreeImage(r, data.image);
    return 0;
  }
  if (data.image == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is no memory to render the preview.");
  r->resultImage = data.image;
  return ModProgress(r, 100) ? 1 : 0;
}

// The drawing goes into the chain the layer made for the size chosen at the begin step; a
// preview makes its own.
int Read(FilterRequest* r) {
  Picture pic;
  if (!PictureOf(r, &pic)) return 0;
  if (r->fileName == nullptr) return ModFail(r, MOD_ERR_UNSUPPORTED, "The metafile has no name to be played from.");
  if (r->drawing == nullptr && (r->flags & FRQ_PREVIEW)) return ReadPreview(r, pic);
  if (r->drawing == nullptr)
    return ModFail(r, MOD_ERR_UNSUPPORTED, "A metafile is read only as a drawing rendered at a chosen size.");
  const RectL destination = {r->area[0], r->area[1], r->area[2], r->area[3]};
  if (!Play(r, static_cast<COutputDevice*>(r->drawing), destination)) return 0;
  return ModProgress(r, 100) ? 1 : 0;
}

int Write(FilterRequest* r) { return ModFail(r, MOD_ERR_UNSUPPORTED, "Metafiles are not written."); }

constexpr ModSteps STEPS = {Begin, Read, 0, Write, nullptr, nullptr};

}  // namespace

// Index 0: Windows metafiles; index 1: enhanced metafiles (both known by their header).
MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
MOD_EXPORT int32_t FltModEntry_1(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
