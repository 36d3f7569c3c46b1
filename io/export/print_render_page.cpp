#include "io/export/print_render_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/image_like.h"
#include "document/paths/path_collection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/temp_storage.h"
#include "foundation/units.h"
#include "geometry/paths/path_points.h"
#include "io/export/eps_clip.h"
#include "io/export/eps_writer.h"
#include "io/export/print_document.h"
#include "io/filter/filter_request.h"
#include "print/print_job.h"
#include "print/ui/print_run.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/palettes/palette.h"
#include "render/devices/clip_shape.h"
#include "render/image_ref.h"
#include "render/rp_calls.h"

namespace {

constexpr UINT STR_OPTIONS_SECTION = 4155;
constexpr UINT STR_KEY_CLIP = 4160;
constexpr int UNIT_PIXELS = 6;
// Targets that draw into an image of their own: the clip is made in the image itself.
constexpr int32_t TARGET_RASTER = 11, TARGET_SCREEN = 2;
constexpr int32_t TARGET_POSTSCRIPT = 15;

// Half of `pixels` at the resolution, in thousandths of an inch and then in 254000 units per
// inch; a resolution below one dot per inch counts as none.
int32_t HalfExtent(int32_t pixels, uint32_t resolution) {
  int64_t dpi = std::llround(double(resolution) * 0.0000254);
  if (dpi < 1) dpi = std::llround(FLT_RES_72DPI * 0.0000254);
  const int64_t half = int64_t(pixels) * 500 / dpi * 254;
  return int32_t(std::clamp<int64_t>(half, 0, INT32_MAX));
}

// The record of page `page`: with several documents the page's document, else the request's.
DocRecord* PageRecord(const PrintRequest* request, int32_t page) {
  if (!(request->callerOptions & CALLER_DOCUMENTS)) return static_cast<DocRecord*>(request->document);
  void* position = nullptr;
  DocRecord* record = DocHooksOf().firstOpenRecord(&position);
  for (int32_t i = 0; record && i < page; ++i) record = DocHooksOf().nextOpenRecord(&position);
  return record;
}

bool ClipSettingOn() {
  const std::string section = ResLoadString(STR_OPTIONS_SECTION);
  return IniGetInt(section.c_str(), ResLoadString(STR_KEY_CLIP), 0) != 0;
}

// The image that shows the page: the frame of the page for a sequence (`frameWas` the current
// frame to go back to), else the output image; a multi-ink image as a copy over the record's
// palette. `owned` says the caller frees it.
ImageHeader* PageImage(DocRecord* record, int32_t page, int* compositeUsed, int* owned,
                       int32_t* frameWas) {
  if (record->frames) {
    *frameWas = FrameSeqCurrentNumber(record->frames);
    return FrameSeqGoTo(record->frames, FrameSeqNumberOf(record->frames, std::max(page, 1) - 1));
  }
  ImageHeader* image = DocGetOutputImage(record, compositeUsed, owned);
  if (image == nullptr || record->colorMode != DOC_MODE_INKS || record->palette == nullptr) return image;
  // The grey levels of the inks drawn in the colours the palette gives them.
  ImageHeader* inks = ImgDuplicate(image);
  PaletteRec* palette = inks ? PalCopy(record->palette) : nullptr;
  if (*owned) ImgFree(image);
  if (palette == nullptr) {
    ImgFree(inks);
    return nullptr;
  }
  if (inks->palette && !(inks->flags & IMG_FLAG_PALETTE_NOT_OWNED)) PalFree(inks->palette);
  inks->type = IMG_PALETTED;
  inks->palette = palette;
  inks->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  *owned = 1;
  return inks;
}

// The part of the image inside the clip's paths, on white, of the clip's bounds' size.
ImageHeader* ClippedImage(ImageHeader* image, CPathCollection* clip, const GeoRect& bounds) {
  const ColorRec white = ClrPlain(CLR_BW, 1, 0, 0, 0);
  ImageHeader* clipped =
      ImgCreate(image->type == IMG_PALETTED ? IMG_RGB24 : image->type, bounds.right - bounds.left,
                bounds.top - bounds.bottom, image->resolutionX, image->resolutionY, IMG_STORE_TILES,
                &white, nullptr);
  if (clipped && ExportRenderPathMask(image, clipped, clip)) return clipped;
  ImgFree(clipped);
  return nullptr;
}

// The record's EPS body, written into temporary storage on its first page of the job; 0 when
// it cannot be written.
uint32_t RecordEpsBody(DocRecord* record) {
  if (record->printBlock) return uint32_t(record->printBlock);
  TEMPID id = 0;
  HMMIO out = TempFileCreate(&id, 0);
  if (out == 0) return 0;
  const int written = EpsWriteBody(record, out);
  if (!TempFileClose(out) || !written) {
    TempBlockFree(id);
    return 0;
  }
  record->printBlock = int32_t(id);
  return id;
}

// A multi-ink page: the inks' image as an image object that carries the record's EPS body,
// unless the PostScript target prints the page without separations.
bool DrawInks(COutputDevice* chain, PrintRequest* request, DocRecord* record, ImageHeader* image,
              const RectL& placed) {
  ImageRef* ref = ImageRefFromImage(image);
  if (ref == nullptr) return ReportNoMemoryAt(__FILE__, __LINE__), false;
  const bool plain = RpGetTargetType(chain) == TARGET_POSTSCRIPT && PrnPlainDrawAllowed(request);
  if (!plain)
    if (const uint32_t eps = RecordEpsBody(record)) ImageRefSetEps(ref, eps, nullptr, 0);
  const bool drawn = RpDrawBitmap(chain, ref, &placed) == RP_OK;
  ImageRefRelease(ref);
  return drawn;
}

}  // namespace

PrnRect PrintPageRect(int32_t width, int32_t height, uint32_t xResolution, uint32_t yResolution) {
  const int32_t halfWidth = HalfExtent(width, xResolution ? xResolution : FLT_RES_72DPI);
  const int32_t halfHeight = HalfExtent(height, yResolution ? yResolution : FLT_RES_72DPI);
  return {-halfWidth, halfHeight, halfWidth, -halfHeight};
}

int32_t PrintRenderPage(COutputDevice* chain, COutputDevice*, int32_t page, int32_t,
                        PrintRequest* request) {
  if (request == nullptr) request = PrintDocumentRequest();
  DocRecord* record = request ? PageRecord(request, page) : nullptr;
  if (record == nullptr) return 0;

  // The clip: in the image for targets that draw into one, else pushed onto the chain.
  CPathCollection* clip = ClipSettingOn() ? record->currentPaths : nullptr;
  GeoRect bounds{};
  if (clip) clip->GetBounds(&bounds);
  if (bounds.right <= bounds.left || bounds.top <= bounds.bottom) clip = nullptr;
  const int32_t target = RpGetTargetType(chain);
  const bool clipInImage = clip && (target == TARGET_RASTER || target == TARGET_SCREEN);
  const uint32_t xRes = record->xResolution > 0 ? uint32_t(record->xResolution) : FLT_RES_72DPI;
  const uint32_t yRes = record->yResolution > 0 ? uint32_t(record->yResolution) : FLT_RES_72DPI;
  const PrnRect rect = clipInImage ? PrintPageRect(bounds.right - bounds.left, bounds.top - bounds.bottom, xRes, yRes)
                                   : PrintPageRect(record->width, record->height, xRes, yRes);
  request->imageRect = rect;
  PrnPreparePage(request);

  int compositeUsed = 0, owned = 0;
  int32_t frameWas = 0;
  ImageHeader* image = PageImage(record, page, &compositeUsed, &owned, &frameWas);
  if (image && clipInImage) {
    ImageHeader* clipped = ClippedImage(image, clip, bounds);
    if (owned) ImgFree(image);
    image = clipped;
    owned = 1;
  }
  ClipShape shape{};
  const bool pushed = image && clip && !clipInImage && ExportClipShape(clip, rect, xRes, yRes, &shape);
  if (pushed) RpPushClip(chain, &shape, 0);
  int32_t drawn = 0;
  if (image) {
    // The image's transparency is not the page's.
    MaskRec* transparency = image->transparency;
    image->transparency = nullptr;
    const RectL placed = {rect.left, rect.top, rect.right, rect.bottom};
    if (record->colorMode == DOC_MODE_INKS && !record->frames && !clipInImage)
      drawn = DrawInks(chain, request, record, image, placed);
    else
      drawn = RpDrawRasterImage(chain, image, &placed) == RP_OK;
    image->transparency = transparency;
  } else {
    ReportNoMemoryAt(__FILE__, __LINE__);
  }
  if (pushed) RpPopClip(chain);
  ClipShapeFree(&shape);
  if (owned) ImgFree(image);
  if (compositeUsed) DocBuildComposite(record, record->compositeScope);
  if (record->frames) FrameSeqGoTo(record->frames, frameWas);
  return drawn;
}

int ExportClipShape(const CPathCollection* paths, const PrnRect& page, uint32_t xResolution,
                    uint32_t yResolution, ClipShape* out) {
  int32_t count = 0;
  for (const CPathPoints* p = paths->paths; p; p = p->next)
    if (p->count > 2) count += p->count;
  ClipShape none{};
  none.state = CLIP_POLYGON;
  if (!ClipShapeCopy(&none, out, count)) return ReportNoMemoryAt(__FILE__, __LINE__), 0;
  // Image y grows upwards as the page's does: the paths stand on the page's bottom edge.
  for (const CPathPoints* p = paths->paths; p; p = p->next) {
    if (p->count <= 2) continue;
    for (int32_t i = 0; i < p->count; ++i) {
      out->points[out->count] = {
          page.left + int32_t(std::lround(UnitToInternal(UNIT_PIXELS, xResolution, p->points[i].x))),
          page.bottom + int32_t(std::lround(UnitToInternal(UNIT_PIXELS, yResolution, p->points[i].y)))};
      out->types[out->count++] = p->types[i];
    }
  }
  return 1;
}
