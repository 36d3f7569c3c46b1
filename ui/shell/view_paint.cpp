#include "ui/shell/view_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "color/cms_context.h"
#include "color/cms_table.h"

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/edit_modes.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/object_node.h"
#include "document/render.h"
#include "foundation/report.h"
#include "platform/base/codepage.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fills/pattern.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "raster/screen/display_transfer.h"
#include "raster/screen/overlay_tint.h"
#include "raster/workers.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"
#include "ui/shell/view_paint_work.h"

int g_paintShortPaths = 0;
int g_paintSampledPaths = 0;
int g_paintBandedPaths = 0;
std::atomic<int> g_paintComposites{0};
bool (*g_paintFailHook)(const char* step) = nullptr;

namespace {

constexpr uint32_t OBJECT_MERGE_FLAGS = 0xA0000;

// The display colours' defaults; colour records keep blue, green, red: the overlay is red.
const ColorRec MASK_OVERLAY_DEFAULT = ClrPlain(CLR_RGB, 0, 0, 255, 0);
const ColorRec CHECKER_FIRST_DEFAULT = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec CHECKER_SECOND_DEFAULT = ClrPlain(CLR_RGB, 192, 192, 192, 0);

ColorRec g_maskOverlay = MASK_OVERLAY_DEFAULT;
ColorRec g_checkerFirst = CHECKER_FIRST_DEFAULT;
ColorRec g_checkerSecond = CHECKER_SECOND_DEFAULT;
int g_channelTint = 0;
int32_t g_screenDither = 0;  // the mode the dither commands asked for; 0 before any

constexpr UINT STR_CORRECTION_SECTION = 16;
constexpr UINT STR_CORRECTION = 17;
// The monitor correction's profile slots that switching it off resets, and their mode then.
constexpr int CORRECTION_SLOTS[] = {15, 14};
constexpr int SLOT_MODE_OFF = 2;
constexpr UINT STR_SECTION = 2604;
constexpr UINT STR_CHANNEL_TINT = 2615;
constexpr UINT STR_MASK_OVERLAY = 2616;
constexpr UINT STR_CHECKER_FIRST = 2625;
constexpr UINT STR_CHECKER_SECOND = 2626;

bool Meets(const RectL& rect, int32_t x, int32_t y, int32_t w, int32_t h) {
  return rect.x0 < x + w && rect.x1 >= x && rect.bottom < y + h && rect.top >= y;
}

// What one paint sets up and gives back however it ends: the display's tint code back to 0, the
// profile deselected, the record's palette taken off the node images that got it, the display's
// dither mode restored.
struct PaintSetUp {
  DisplayContext* const display;
  bool profileSelected = false;
  int32_t savedDither = 0;  // 0: the dither mode was left alone
  std::vector<ImageHeader*> paletteLent;
  explicit PaintSetUp(DisplayContext* shown) : display(shown) {}
  ~PaintSetUp() {
    display->channelTint = 0;
    if (profileSelected) CmsDeselectProfile();
    for (ImageHeader* image : paletteLent) {
      image->palette = nullptr;
      image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
    }
    if (savedDither) ImgDisplaySetDither(display, savedDither);
  }
};

// Lends the record's palette to an image that has none, for the time of the paint.
void LendPalette(PaintSetUp& scratch, ImageHeader* image, PaletteRec* palette) {
  if (image == nullptr || image->palette != nullptr) return;
  image->palette = palette;
  image->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  scratch.paletteLent.push_back(image);
}

// The set-up the paint undoes when it ends: the colour profile for an image shown alone, no
// dithering of the active document's paletted or grey image on a 256-colour screen (unless
// the preferences ask for it), and mode 6's ink palette on every image shown.
void SetUp(PaintSetUp& scratch, CImageView* view, DocRecord* record) {
  const int displayMode = DocGetDisplayMode(record);
  if (displayMode == DOC_SHOW_IMAGE && g_colorContext) {
    CmsSelectProfile(g_colorContext->table);
    scratch.profileSelected = true;
  }
  const CAppPreferences* prefs = GetPreferences();
  if (!(prefs && prefs->m_paletteOption) && scratch.display->depth == 8 &&
      (record->palette || record->colorMode == DOC_MODE_GRAY) &&
      DocGetEditMode(record) == DOC_EDIT_IMAGE && view->GetImageDocument() == GetActiveDocument()) {
    const int32_t dither = ImgDisplayGetDither(scratch.display);
    if (dither != 1 && ImgDisplaySetDither(scratch.display, 1)) scratch.savedDither = dither;
  }
  if ((displayMode & DOC_SHOW_IMAGE) && record->colorMode == DOC_MODE_INKS && record->palette) {
    for (ObjectNode* node = record->objects; node; node = node->next)
      LendPalette(scratch, node->bitmap, record->palette);
    if (record->floating) LendPalette(scratch, record->floating->bitmap, record->palette);
  }
}

// The shown nodes from the base up composited into the work image, which lies at (x, y).
int Compose(DrawContext* ctx, ObjectNode* base, ImageHeader* work, ImageHeader* coverage,
            int32_t x, int32_t y, int32_t w, int32_t h) {
  for (ObjectNode* node = base; node; node = node->next) {
    if (!node->visible || !node->bitmap || !Meets(node->rect, x, y, w, h)) continue;
    const int ok =
        node == base
            ? CompositeNode(ctx, work, coverage, node, true, node->bitmap, nullptr, 0, 0,
                            x - node->rect.x0, y - node->rect.bottom, w, h)
            : CompositeNode(ctx, work, coverage, node, false, node->bitmap, node->nodeMask,
                            node->rect.x0 - x, node->rect.bottom - y, 0, 0,
                            RectWidth(node->rect), RectHeight(node->rect));
    if (!ok) return 0;
  }
  return 1;
}

}  // namespace

PaintScratch::~PaintScratch() {
  for (ImageHeader* image : {work, coverage, grey, levels})
    if (image) ImgFree(image);
}

bool PaintShowsOneLayer(int displayMode) {
  return displayMode == 1 || displayMode == 2 || displayMode == 4;
}

bool PaintFails(const char* step) { return g_paintFailHook && g_paintFailHook(step); }

ImageHeader* NewWorkImage(DocRecord* record, const ImageHeader* base, int32_t w, int32_t h,
                          bool strip) {
  if (PaintFails("work")) return nullptr;
  // An overlay on a grey or mask base is drawn in colour; mode 6 stays grey under its palette.
  const int displayMode = DocGetDisplayMode(record);
  const bool inks = (displayMode & DOC_SHOW_IMAGE) && record->colorMode == DOC_MODE_INKS;
  if (PaintShowsOneLayer(displayMode) || (base->type != IMG_GRAY8 && base->type != IMG_MASK8) || inks)
    return strip ? ImgCreateScratchLike(base, w, h) : CreateImageLike(base, w, h);
  return ImgCreate(IMG_RGB24, w, h, record->xResolution, record->yResolution,
                   strip ? IMG_STORE_STRIP : IMG_STORE_TILES, nullptr, nullptr);
}

int CompositeNode(DrawContext* ctx, ImageHeader* work, ImageHeader* coverage,
                  const ObjectNode* node, bool base, ImageHeader* image, ImageHeader* mask,
                  int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h) {
  ++g_paintComposites;
  if (PaintFails("composite")) return 0;
  if (base) return ImgComposite(ctx, work, dx, dy, w, h, nullptr, image, sx, sy, w, h, nullptr, 0);
  // The node's mask goes onto a header of the node's pixels: the node's image keeps the
  // document mask it carries for a background job that reads or writes through it meanwhile,
  // and bands of one paint on several threads share the image.
  ImageHeader* alias = ImageAlias(image);
  if (!alias) return 0;
  if (mask) ImgSetMask(nullptr, nullptr, alias, mask, nullptr);
  const int opacity = CtxSetOpacity(ctx, (uint8_t)DocOpacityByte(node->opacity));
  const uint32_t flags = (uint32_t)(node->mergeMode & 0xFFFF) | OBJECT_MERGE_FLAGS;
  const int ok =
      coverage ? ImgCompositeMasked(ctx, work, dx, dy, w, h, coverage, 0, alias, sx, sy, flags)
               : ImgComposite(ctx, work, dx, dy, w, h, nullptr, alias, sx, sy, w, h, nullptr,
                              flags);
  CtxSetOpacity(ctx, (uint8_t)opacity);
  ImageFreeAlias(&alias);
  return ok;
}

void DrawViewGrid(CImageView* view, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) {
  DocRecord* record = view ? view->GetRecord() : nullptr;
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  // Every view whose grid is on draws it, the active one or not: a window repainted behind
  // another keeps its grid.
  if (record == nullptr || doc == nullptr) return;
  CAppPreferences* prefs = GetPreferences();
  const ColorRec color = prefs ? prefs->m_gridColor : ClrPlain(CLR_RGB, 204, 204, 255, 0);
  const HPEN pen = ::CreatePen(prefs ? prefs->m_gridStyle : PS_SOLID, 1,
                               RGB(color.comp[2], color.comp[1], color.comp[0]));
  const HGDIOBJ previousPen = ::SelectObject(dc, pen);
  const int previousMode = ::SetROP2(dc, R2_COPYPEN);
  const ZoomRatio r = view->GetRatio();
  const double perPixel = (double)r.device / r.image;
  int32_t step[2];
  for (int axis = 0; axis < 2; ++axis) {
    const double res = axis ? record->yResolution : record->xResolution;
    step[axis] = std::max(1, (int)std::lround(UnitFromInternal(UNIT_PIXEL, res, doc->origin[axis])));
  }
  POINT o;
  CtxGetDeviceOrigin(&o, view->m_ctx);
  // The area inside the image, in device pixels: those the display draws the image on, whose
  // far edges zoomed out by an uneven ratio fall short of the image's extent times the ratio.
  const RectL& shown = view->m_geometry.deviceRect;
  const int32_t x0 = std::max({x, shown.x0, 0}), y0 = std::max({y, shown.bottom, 0});
  const int32_t x1 = std::min(x + width, shown.x1 + 1);
  const int32_t y1 = std::min(y + height, shown.top + 1);
  auto first = [&](int32_t start, int32_t origin, int32_t spacing) {
    const int32_t pixel = (int32_t)std::floor((start - origin) / perPixel);
    return pixel - pixel % spacing;
  };
  for (int32_t row = first(y0, o.y, step[1]);; row += step[1]) {
    const int32_t dy = o.y + (int32_t)std::lround(row * perPixel);
    if (dy >= y1) break;
    if (dy < y0) continue;
    ::MoveToEx(dc, x0, dy, nullptr);
    ::LineTo(dc, x1, dy);
  }
  for (int32_t column = first(x0, o.x, step[0]);; column += step[0]) {
    const int32_t dx = o.x + (int32_t)std::lround(column * perPixel);
    if (dx >= x1) break;
    if (dx < x0) continue;
    ::MoveToEx(dc, dx, y0, nullptr);
    ::LineTo(dc, dx, y1);
  }
  ::SetROP2(dc, previousMode);
  ::SelectObject(dc, previousPen);
  ::DeleteObject(pen);
}

int ChannelTintCode(int colorMode, int shownChannel, int baseIsGrey, int tintOn) {
  if (!tintOn || !baseIsGrey) return 0;
  const int n = shownChannel;
  switch (colorMode) {
    case DOC_MODE_RGB:
      return n >= 0 ? n + 1 : 0;
    case DOC_MODE_CMYK:
      return n >= 0 && n != 3 ? n + 4 : 0;
    case DOC_MODE_LAB:
      return n > 0 ? n + 6 : 0;
    default:
      return 0;
  }
}

namespace {

// The mask or a channel edited as an image and shown over the image: the tint comes from the
// document's image.
bool TintsByImage(const DocRecord* record) {
  const int edit = DocGetEditMode(record);
  return (edit == DOC_EDIT_MASK || edit == DOC_EDIT_CHANNEL) &&
         (DocGetDisplayMode(record) & DOC_SHOW_IMAGE);
}

// The grey source of an overlay for the work image at (x, y, w, h) of the image, with where the
// work image's corner lies on it; null for none (nothing to tint). The mask over the image
// tints by the record's mask; the mask or a channel edited as an image and shown over it tints
// by the document's image (rendered to grey when objects lie above it or it is in colour); the
// image with a saved channel shown over it tints by the first channel shown, if any.
const ImageHeader* OverlaySource(PaintScratch& scratch, DocRecord* record, int32_t x, int32_t y,
                                 int32_t w, int32_t h, POINT* corner, bool* failed) {
  const int edit = DocGetEditMode(record), shown = DocGetDisplayMode(record);
  *corner = {x, y};
  if ((edit == DOC_EDIT_IMAGE && (shown & DOC_SHOW_MASK)) ||
      (edit != DOC_EDIT_MASK && edit != DOC_EDIT_IMAGE && !(shown & DOC_SHOW_IMAGE)))
    return record->mask;
  if (!TintsByImage(record)) return MaskChannelShownImage(record);
  // The image is the record's own list: the edited mask or channel stands in `objects`.
  DocRecord image = *record;
  if (record->ownList) image.objects = record->ownList;
  const ObjectNode* own = image.objects;
  if (own && own->bitmap && own->next == nullptr && record->floating == nullptr &&
      own->bitmap->type == IMG_GRAY8)
    return own->bitmap;
  const ColorRec black = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  scratch.grey = PaintFails("grey") ? nullptr
                               : ImgCreate(IMG_GRAY8, w, h, record->xResolution,
                                           record->yResolution, 1, &black, nullptr);
  const RectL area = {x, y + h - 1, x + w - 1, y};
  if (scratch.grey == nullptr ||
      !DocRender(scratch.grey, 0, 0, &image, &area, DOC_RENDER_VISIBLE, DOC_BACK_BLACK)) {
    *failed = true;
    return nullptr;
  }
  *corner = {0, 0};
  return scratch.grey;
}

}  // namespace

int TintOverlay(PaintScratch& scratch, DocRecord* record, int32_t x, int32_t y, int32_t w,
                int32_t h, const PaintPoints* points) {
  POINT corner;
  bool failed = false;
  const ImageHeader* source = OverlaySource(scratch, record, x, y, w, h, &corner, &failed);
  if (failed) return 0;
  if (source == nullptr) return 1;
  if (points) {
    // Work pixel (i, j) reads the source where its image pixel lies.
    source = SampledLevels(scratch, source, x - corner.x, y - corner.y, *points);
    if (source == nullptr) return 0;
    corner = {0, 0};
  }
  ImageHeader* work = scratch.work;
  // Mode 6 shows its grey through the ink palette: tinted as the paletted image it shows as.
  const bool inks = record->colorMode == DOC_MODE_INKS &&
                    (DocGetDisplayMode(record) & DOC_SHOW_IMAGE) && work->type == IMG_GRAY8 &&
                    work->palette;
  if (inks) work->type = IMG_PALETTED;
  const int tinted = ImgPasteToPaletted(work, source, corner.x, corner.y, &g_maskOverlay);
  if (inks) work->type = IMG_GRAY8;
  return tinted;
}

namespace {

// Reports the failed paint (code 1000); 0.
int PaintFailed() {
  ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  return 0;
}

// The routes a paint took, counted once a paint; the grid follows every route but the one of a
// box outside the image.
enum : int { ROUTE_SHORT = 1, ROUTE_SAMPLED = 2, ROUTE_GRID = 4 };

// Whether the base is the placeholder of a file still being read: its few pixels stand for an
// image the size of the record, which a transfer of them would read past.
bool ShowsPlaceholder(const ImageHeader* base, const BlitGeometry* geometry) {
  return base && (base->width < RectWidth(geometry->imageRect) ||
                  base->height < RectHeight(geometry->imageRect));
}

// The placeholder's colour over the image's part of the device box (x, y, w, h), and the border
// round it.
int PaintPlaceholder(const DisplayContext* display, HDC dc, int32_t x, int32_t y, int32_t w,
                     int32_t h, const ImageHeader* placeholder, const BlitGeometry* geometry) {
  const RECT dest = {x, y, x + w - 1, y + h - 1};
  const RectL& image = geometry->deviceRect;
  const RECT covered = {std::max<LONG>(dest.left, image.x0),
                        std::max<LONG>(dest.top, image.bottom),
                        std::min<LONG>(dest.right, image.x1),
                        std::min<LONG>(dest.bottom, image.top)};
  const bool visible = covered.left <= covered.right && covered.top <= covered.bottom;
  ImgDisplayPaintBorder(display, dc, &dest, &covered, visible);
  if (!visible) return 1;
  ColorRec grey = {};
  if (!ImgGetPixelRgb(&grey, placeholder, 0, 0)) return PAINT_FAILED;
  const HBRUSH brush = CreateSolidBrush(RGB(grey.comp[0], grey.comp[1], grey.comp[2]));
  if (brush == 0) return PAINT_FAILED;
  const HGDIOBJ previous = SelectObject(dc, brush);
  PatBlt(dc, covered.left, covered.top, covered.right - covered.left + 1,
         covered.bottom - covered.top + 1, PATCOPY);
  SelectObject(dc, previous);
  DeleteObject(brush);
  return 1;
}

// Paints the device box (x, y, w, h), snapped to whole cells, through `ctx`: the base alone
// straight from its image, a reduced view from its points, else the work image of the box.
// `band`: the box is a band of a larger one whose border the caller has painted and whose
// device context it has set up. Answers as PaintSampled; the routes taken are added to *routes.
int PaintBox(PaintScratch& scratch, CImageView* view, DrawContext* ctx, HDC dc, int32_t x,
             int32_t y, int32_t w, int32_t h, const BlitGeometry* geometry, bool band,
             int* routes) {
  DocRecord* record = view->GetRecord();
  DisplayContext* display = scratch.display;
  ObjectNode* base = record->objects;
  const bool single = PaintShowsOneLayer(DocGetDisplayMode(record));
  auto draw = [&](ImageHeader* image, const POINT* offset) {
    return band ? ImgDisplayDrawCovered(display, ctx, dc, x, y, w, h, image, geometry, offset)
                : ImgDisplayDrawMapped(display, ctx, dc, x, y, w, h, image, geometry, offset);
  };
  if (base->next == nullptr && record->floating == nullptr && single && base->visible) {
    *routes |= ROUTE_SHORT | ROUTE_GRID;
    if (ShowsPlaceholder(base->bitmap, geometry))
      return PaintPlaceholder(display, dc, x, y, w, h, base->bitmap, geometry);
    return draw(base->bitmap, nullptr);
  }
  int32_t ix, iy, iw, ih;
  ImgBlitMapRect(geometry, &ix, &iy, &iw, &ih, x, y, w, h);
  if (!ImgBlitClipRect(geometry, &ix, &iy, &iw, &ih)) return draw(base->bitmap, nullptr);
  *routes |= ROUTE_GRID;
  const int sampled =
      PaintSampled(scratch, view, ctx, dc, x, y, w, h, geometry, ix, iy, iw, ih, band);
  if (sampled != PAINT_DECLINED) {
    *routes |= ROUTE_SAMPLED;
    return sampled;
  }

  scratch.work = NewWorkImage(record, base->bitmap, iw, ih, band);
  if (scratch.work == nullptr) return PAINT_FAILED;
  if (!base->visible) {
    const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    scratch.coverage = ImgCreate(IMG_MASK8, iw, ih, record->xResolution, record->yResolution,
                                 band ? IMG_STORE_STRIP : IMG_STORE_TILES, &none, nullptr);
    if (scratch.coverage == nullptr) return PAINT_FAILED;
  }
  if (!Compose(ctx, base, scratch.work, scratch.coverage, ix, iy, iw, ih)) return PAINT_FAILED;
  // The checker shows where the objects leave the area open; its phase follows the image, so
  // it stays in place when the view scrolls.
  if (scratch.coverage &&
      !ImgFillPatternMasked(scratch.work, scratch.coverage, nullptr, 0, 0, iw, ih, ix, iy,
                            &g_checkerFirst, &g_checkerSecond))
    return PAINT_FAILED;
  // The floating object over everything, before a tint (the image tint renders its own).
  const RectL area = RectOfBox(ix, iy, iw, ih);
  if (record->floating && !TintsByImage(record) &&
      !DocRenderFloating(scratch.work, 0, 0, record, &area))
    return PAINT_FAILED;
  if (!single && !TintOverlay(scratch, record, ix, iy, iw, ih, nullptr)) return PAINT_FAILED;
  const POINT offset = {ix, iy};
  return draw(scratch.work, &offset);
}

// Boxes of fewer device pixels go in one piece; a band holds about this many at least.
constexpr int64_t BAND_MIN_BOX = int64_t{1} << 16;
constexpr int64_t BAND_MIN_PIXELS = int64_t{1} << 15;
// Rows of a band at most, before rounding to whole cells: its work image stays in the caches.
constexpr int32_t BAND_MOST_ROWS = 64;

// Whether the box goes in bands: large, on a true-colour screen whose cells go as they are (no
// monitor transform, system palette, smoothing, cell hook or progress calls), one layer shown,
// no floating object, and a device context that takes transfers from several threads at once.
// A node composites through a header of its pixels, so bands share a masked node's image too.
bool PaintsInBands(const CImageView* view, HDC dc, DocRecord* record, int32_t w, int32_t h) {
  const DisplayContext* display = view->m_display;
  const DrawContext* ctx = view->m_ctx;
  if (int64_t{w} * h < BAND_MIN_BOX || record->floating || display->depth < 24 || display->cellHook ||
      display->monitorTransform || display->systemPalette || ctx->progress ||
      ctx->resampleMode == CTX_RESAMPLE_SMOOTH || record->objects->bitmap == nullptr ||
      !PaintShowsOneLayer(DocGetDisplayMode(record)))
    return false;
  return GdiTakesConcurrentDibs(dc);
}

// The bands of one paint: band i is the device rows from y + i * rows of the box (x, y, w, h).
struct PaintBands {
  CImageView* view;
  HDC dc;
  const BlitGeometry* geometry;
  int32_t x, y, w, h, rows;
  std::vector<int> results;
  std::vector<int> routes;
};

int PaintBand(int32_t index, int32_t, void* data) {
  PaintBands& bands = *static_cast<PaintBands*>(data);
  const int32_t top = bands.y + index * bands.rows;
  PaintScratch scratch{bands.view->m_display};
  DrawContext ctx = *bands.view->m_ctx;  // the opacity and scale change for the band's copies
  const int result = PaintBox(scratch, bands.view, &ctx, bands.dc, bands.x, top, bands.w,
                              std::min(bands.rows, bands.y + bands.h - top), bands.geometry,
                              true, &bands.routes[size_t(index)]);
  bands.results[size_t(index)] = result;
  return result > 0 ? 0 : 1;
}

// The border of the whole box, then its bands on the worker pool; answers as PaintBox: the
// first band that failed, else the last band.
int PaintInBands(CImageView* view, HDC dc, int32_t x, int32_t y, int32_t w, int32_t h,
                 const BlitGeometry* geometry, int* routes) {
  DisplayContext* display = view->m_display;
  BlitPlan plan;
  const bool visible = ImgBlitCompute(&plan, display, geometry, x, y, w, h,
                                      view->GetRecord()->objects->bitmap, nullptr);
  const RectL& shown = plan.visibleDeviceRect;
  const RECT dest = {x, y, x + w - 1, y + h - 1};
  const RECT covered = {shown.x0, shown.bottom, shown.x1, shown.top};
  ImgDisplayPaintBorder(display, dc, &dest, &covered, visible);
  if (!visible) return 1;
  const int32_t cell = std::max(1, geometry->deviceCellHeight);
  const int32_t threads = ImgWorkersCount();
  const int32_t wanted = std::clamp<int32_t>(
      int32_t((h + 2 * threads - 1) / (2 * threads)),
      int32_t(std::min<int64_t>(BAND_MOST_ROWS, (BAND_MIN_PIXELS + w - 1) / w)), BAND_MOST_ROWS);
  const int32_t rows = std::max(1, (wanted + cell - 1) / cell) * cell;
  const int32_t count = (h + rows - 1) / rows;
  PaintBands bands = {view, dc, geometry, x, y, w, h, rows, std::vector<int>(size_t(count), 1),
                      std::vector<int>(size_t(count), 0)};
  const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
  ImgWorkersRun(count, PaintBand, &bands);
  SetStretchBltMode(dc, previousMode);
  int result = 1;
  for (int32_t i = 0; i < count; ++i) {
    *routes |= bands.routes[size_t(i)];
    if (result > 0) result = bands.results[size_t(i)];
  }
  return result;
}

}  // namespace

int PaintDocumentView(CImageView* view, HDC dc, const RECT* rect, const BlitGeometry* geometry,
                      int overlays) {
  DocRecord* record = view ? view->GetRecord() : nullptr;
  DisplayContext* display = view ? view->m_display : nullptr;
  if (record == nullptr || record->objects == nullptr || display == nullptr) return 1;
  int32_t x = rect->left, y = rect->top, w = rect->right - rect->left,
          h = rect->bottom - rect->top;
  if (w <= 0 || h <= 0) return 1;
  ImgBlitSnapRect(geometry, &x, &y, &w, &h);
  if (w <= 0 || h <= 0) return 1;
  PaintSetUp setUp{display};
  SetUp(setUp, view, record);
  // In edit modes 1 and 4 the list shown is the mask's or the channel's.
  ObjectNode* base = record->objects;
  display->channelTint = ChannelTintCode(record->colorMode, record->shownChannel,
                                         base->bitmap && base->bitmap->type == IMG_GRAY8,
                                         g_channelTint);
  int routes = 0, result;
  // The placeholder goes in one piece: its paint sets up the device context.
  if (!ShowsPlaceholder(base->bitmap, geometry) && PaintsInBands(view, dc, record, w, h)) {
    ++g_paintBandedPaths;
    result = PaintInBands(view, dc, x, y, w, h, geometry, &routes);
  } else {
    PaintScratch scratch{display};
    result = PaintBox(scratch, view, view->m_ctx, dc, x, y, w, h, geometry, false, &routes);
  }
  if (routes & ROUTE_SHORT) ++g_paintShortPaths;
  if (routes & ROUTE_SAMPLED) ++g_paintSampledPaths;
  if (result == PAINT_FAILED) return PaintFailed();
  if ((routes & ROUTE_GRID) && view->m_showGrid && overlays) DrawViewGrid(view, dc, x, y, w, h);
  return result;
}

int SetScreenDither(int mode) {
  DisplayContext* display = ShellDisplay();
  if (display == nullptr) return 0;
  g_screenDither = mode;
  if (ImgDisplayGetDither(display) == mode) return 1;
  if (!ImgDisplaySetDither(display, mode)) return 0;
  ::InvalidateRect(0, nullptr, TRUE);
  return 1;
}

void RefreshScreenDither() {
  DisplayContext* display = ShellDisplay();
  if (display == nullptr) return;
  const int32_t mode = g_screenDither ? g_screenDither : ImgDisplayGetDither(display);
  ImgDisplaySetDither(display, 1);
  ImgDisplaySetDither(display, mode);
}

void SetMonitorCorrection(int flags) {
  if (g_colorContext == nullptr) return;
  CmsSetCorrection(g_colorContext, flags);
  const bool correcting = CmsIsCorrecting(g_colorContext) != 0;
  if (!correcting && g_colorContext->table) {
    for (int slot : CORRECTION_SLOTS) CmsSetSlotMode(g_colorContext->table, slot, SLOT_MODE_OFF);
  }
  // The document windows show the image through the context's transform while it corrects,
  // and without it (plainly, in bands) while it does not.
  if (DisplayContext* display = ShellDisplay())
    display->monitorTransform = correcting ? g_colorContext->table : nullptr;
  ::InvalidateRect(0, nullptr, FALSE);
}

int LoadDisplayColors() {
  char section[64];
  lstrcpynA(section, ResLoadString(STR_CORRECTION_SECTION), sizeof section);
  SetMonitorCorrection(IniGetInt(section, ResLoadString(STR_CORRECTION), 0));
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  g_channelTint = IniGetInt(section, ResLoadString(STR_CHANNEL_TINT), 0);
  IniGetRgb(section, ResLoadString(STR_MASK_OVERLAY), &g_maskOverlay, &MASK_OVERLAY_DEFAULT);
  IniGetRgb(section, ResLoadString(STR_CHECKER_FIRST), &g_checkerFirst, &CHECKER_FIRST_DEFAULT);
  IniGetRgb(section, ResLoadString(STR_CHECKER_SECOND), &g_checkerSecond,
            &CHECKER_SECOND_DEFAULT);
  return 1;
}

int SaveDisplayColors() {
  char section[64];
  if (g_colorContext) {
    lstrcpynA(section, ResLoadString(STR_CORRECTION_SECTION), sizeof section);
    IniSetInt(section, ResLoadString(STR_CORRECTION), CmsIsCorrecting(g_colorContext));
  }
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  IniSetInt(section, ResLoadString(STR_CHANNEL_TINT), g_channelTint);
  IniSetRgb(section, ResLoadString(STR_MASK_OVERLAY), &g_maskOverlay);
  IniSetRgb(section, ResLoadString(STR_CHECKER_FIRST), &g_checkerFirst);
  IniSetRgb(section, ResLoadString(STR_CHECKER_SECOND), &g_checkerSecond);
  return 1;
}

void GetMaskOverlayColor(ColorRec* out) { *out = g_maskOverlay; }
void SetMaskOverlayColor(const ColorRec* color) { g_maskOverlay = *color; }
void GetCheckerColors(ColorRec* first, ColorRec* second) {
  *first = g_checkerFirst;
  *second = g_checkerSecond;
}
void SetCheckerColors(const ColorRec* first, const ColorRec* second) {
  g_checkerFirst = *first;
  g_checkerSecond = *second;
}
int GetChannelTint() { return g_channelTint; }
void SetChannelTint(int flag) { g_channelTint = flag; }
