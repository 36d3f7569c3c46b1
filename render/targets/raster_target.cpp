/*
 * Draws a device chain's output into an image in memory, either the caller's or one made here.
 * Pixel types the drawing code cannot work on directly are drawn in a working image of a wider
 * type, which the destructor converts back into the real one. Paths are flattened into the
 * engine's shared polygon buffers and filled or stroked through one draw context, which holds the
 * mapping from drawing units to pixels, the colours and the fill. Clipping is a mask attached to
 * the image drawn on, and text is filled as glyph outlines. The result is complete only once the
 * target has been destroyed.
 */
#include "render/targets/raster_target.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "geometry/matrix.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/palettes/palette.h"
#include "raster/shapes/lines.h"
#include "raster/shapes/polygon_fill.h"
#include "raster/transfer.h"
#include "raster/view_map.h"
#include "render/device_geometry.h"
#include "render/devices/clip_shape.h"
#include "render/fill_desc.h"
#include "render/fonts/font_service.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "render/rp_engine.h"

namespace {

constexpr int32_t kGreyLevels4 = 16;
// Pens at most this many pixels wide are drawn as one-pixel lines.
constexpr double kHairlinePixels = 1.5;
constexpr int kDiscPoints = 24;
// 255 / 15 is 17, so entry 0 is 0, entry 1 is 17 and entry 15 is exactly 255.
constexpr int32_t kGreyStep4 = 255 / (kGreyLevels4 - 1);

// The cast relies on both point types being two 32-bit integers in the same order.
const POINT* AsPoints(const PointL* p) { return reinterpret_cast<const POINT*>(p); }

// A drawing coordinate, held to what the engine's mapping takes.
int32_t Coord(double v) { return int32_t(std::lround(std::clamp<double>(v, MTX_COORD_MIN, MTX_COORD_MAX))); }

ColorRec Rgb(uint8_t level) {
  ColorRec color = {};
  color.model = CLR_RGB;
  color.kind = CLR_KIND_PLAIN;
  color.comp[0] = color.comp[1] = color.comp[2] = level;
  return color;
}

// A 4-bit image over sixteen greys that it owns.
ImageHeader* CreateGrey4(int32_t width, int32_t height, int32_t resolutionX, int32_t resolutionY) {
  PaletteRec* palette = PalCreate(PAL_GRAYS, kGreyLevels4);
  if (palette == nullptr) return nullptr;
  for (int i = 0; i < kGreyLevels4; ++i)
    PalSetEntry(palette, i, i * kGreyStep4, i * kGreyStep4, i * kGreyStep4);
  ImageHeader* image =
      ImgCreatePaletted(palette, width, height, 4, 1, resolutionX, resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
  if (image == nullptr) {
    PalFree(palette);
    return nullptr;
  }
  // From here on, freeing the image frees the palette too. Until this point the palette belongs to
  // this function, which is why the failure path above frees it by hand.
  image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  return image;
}

// The new image of a pixel kind; null for another kind or when memory runs out.
ImageHeader* CreateOfKind(const RasterTargetData* data) {
  const int32_t w = data->width, h = data->height, rx = data->resolutionX, ry = data->resolutionY;
  // An empty size is refused before any image is made, and the target then reports itself unusable
  // through StartChain.
  if (w <= 0 || h <= 0) return nullptr;
  switch (data->kind) {
    case RASTER_KIND_BITS1: return ImgCreate(IMG_BITS1, w, h, rx, ry, IMG_STORE_STRIP, nullptr, nullptr);
    case RASTER_KIND_GREY8: return ImgCreate(IMG_GRAY8, w, h, rx, ry, IMG_STORE_STRIP, nullptr, nullptr);
    case RASTER_KIND_COLOR8: return ImgCreate(IMG_PAL8_STD, w, h, rx, ry, IMG_STORE_STRIP, nullptr, nullptr);
    case RASTER_KIND_RGB24: return ImgCreate(IMG_RGB24, w, h, rx, ry, IMG_STORE_STRIP, nullptr, nullptr);
    case RASTER_KIND_CMYK32: return ImgCreate(IMG_CMYK32, w, h, rx, ry, IMG_STORE_STRIP, nullptr, nullptr);
    case RASTER_KIND_GREY4: return CreateGrey4(w, h, rx, ry);
    case RASTER_KIND_COLOR4: return ImgCreate(IMG_PAL4_STD, w, h, rx, ry, IMG_STORE_STRIP, nullptr, nullptr);
    default: return nullptr;
  }
}

// The type drawn into for an image: grey, CMYK and RGB directly, one bit through grey, paletted
// pixels through grey or RGB by their palette; 0 for a type that cannot be drawn.
int32_t DrawingType(const ImageHeader* image) {
  switch (image->type) {
    case IMG_GRAY8:
    case IMG_CMYK32:
    case IMG_RGB24:
      return image->type;
    case IMG_BITS1:
      return IMG_GRAY8;
    case IMG_PALETTED: {
      // A palette of greys loses nothing in an 8-bit grey image, whereas any other palette needs
      // RGB to hold its colours.
      const int16_t kind = image->palette ? image->palette->kind : 0;
      return kind == PAL_BW || kind == PAL_GRAYS || kind == PAL_GRAY_RAMP ? IMG_GRAY8 : IMG_RGB24;
    }
    default:
      return 0;
  }
}

// Four-bit pixels as bytes: an 8-bit image over the same palette (not owned) and back.
ImageHeader* WideCopy(const ImageHeader* image) {
  return ImgCreatePaletted(image->palette, image->width, image->height, 8, 1, image->resolutionX,
                           image->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
}

bool Widen4(ImageHeader* wide, ImageHeader* image) {
  const int64_t packedRow = ImgRowBytesFor(image->width, 4);
  std::vector<uint8_t> packed(size_t(packedRow) * image->height);
  ImgReadRequest read = {image, 0, 0, image->width, image->height, packed.data()};
  if (!ImgReadRect(&read)) return false;
  for (int32_t y = 0; y < image->height; ++y) {
    uint8_t* row = ImgPixelAddress(wide, 0, y);
    const uint8_t* from = packed.data() + y * packedRow;
    // The left pixel of a pair sits in the high half of the byte: 0xA3 gives 10 and then 3.
    for (int32_t x = 0; x < image->width; ++x) row[x] = x % 2 ? from[x / 2] & 15 : from[x / 2] >> 4;
  }
  return true;
}

bool Narrow4(ImageHeader* image, const ImageHeader* wide) {
  const int64_t packedRow = ImgRowBytesFor(image->width, 4);
  // The buffer must start at zero because the halves are ORed in: 10 and 3 become 0xA0 and then
  // 0xA3. With an odd width the last low half stays 0.
  std::vector<uint8_t> packed(size_t(packedRow) * image->height, 0);
  for (int32_t y = 0; y < image->height; ++y) {
    const uint8_t* row = ImgPixelAddress(wide, 0, y);
    uint8_t* to = packed.data() + y * packedRow;
    for (int32_t x = 0; x < image->width; ++x) to[x / 2] |= uint8_t((row[x] & 15) << (x % 2 ? 0 : 4));
  }
  return ImgWriteRect(image, 0, 0, image->width, image->height, int32_t(packedRow), packed.data(), 0) != 0;
}

// Converts the whole of `from` into `to` (of the same size), reducing colours by the context's
// dither mode; four-bit paletted pixels, which the conversion does not take, go through bytes.
bool CopyPixels(DrawContext* ctx, ImageHeader* to, ImageHeader* from) {
  // One side is always the working image, which is grey, CMYK or RGB, so at most one of the two
  // flags is set.
  const bool narrow = to->type == IMG_PALETTED && to->bitsPerPixel == 4;
  const bool wideSource = from->type == IMG_PALETTED && from->bitsPerPixel == 4;
  if (!narrow && !wideSource) return ImgConvert(ctx, to, 0, 0, from, 0, 0, from->width, from->height) != 0;
  ImageHeader* wide = WideCopy(narrow ? to : from);
  if (wide == nullptr) return false;
  // Going to four bits, the colours are reduced first, against the shared palette, and the indexes
  // packed afterwards. Coming from four bits, the indexes are unpacked first and then converted.
  const bool done = narrow ? ImgConvert(ctx, wide, 0, 0, from, 0, 0, from->width, from->height) && Narrow4(to, wide)
                           : Widen4(wide, from) && ImgConvert(ctx, to, 0, 0, wide, 0, 0, wide->width, wide->height);
  ImgFree(wide);
  return done;
}

}  // namespace

CRasterDevice::CRasterDevice(COutputDevice* owner, RasterTargetData* data) : CTargetDevice(owner), m_data(data) {
  m_client = data->callbacks;
  m_engine = RpEngineStart() != 0;
  // Each early return leaves m_valid false. StartChain reports that, and the destructor then
  // writes nothing back and drops an image made here.
  if (!m_engine || !MakeDestination()) return;
  m_ctx = CtxCreate();
  if (m_ctx == nullptr) return;
  CtxSetDitherMode(m_ctx, data->ditherMode);
  // Needs the context made above, since it sets the resampling mode on it.
  if (data->smoothing) SetTargetFlagA(RASTER_SMOOTH);
  // The drawing rectangle's lower left corner is the image's first pixel.
  const RectL& r = data->rect;
  const POINT origin = {0, 0};
  const POINT deviceOrigin = {std::min(r.x0, r.x1), std::min(r.top, r.bottom)};
  CtxSetImageOrigin(nullptr, m_ctx, &origin);
  CtxSetDeviceOrigin(nullptr, m_ctx, &deviceOrigin);
  // Maps the rectangle's extent onto the image's size: 1000 units over 200 pixels make five units
  // a pixel. The rectangle's corners may come in either order.
  CtxSetScale(m_ctx, std::abs(r.x1 - r.x0), std::abs(r.top - r.bottom), m_image->width, m_image->height);
  // Only a new image is painted white; a caller's image keeps its pixels and is drawn over.
  if (m_madeImage && FillTargetColor(0, nullptr) != RP_OK) return;
  // The caller learns the real size here, which matters when it supplied the image itself.
  data->width = m_image->width;
  data->height = m_image->height;
  m_valid = true;
}

bool CRasterDevice::MakeDestination() {
  ImageHeader* destination = m_data->image;
  if (m_data->makeImage) {
    destination = CreateOfKind(m_data);
    if (destination == nullptr) return false;
    // Stored in the data at once, so that the destructor can find and free it if a later step
    // fails.
    m_data->image = destination;
    m_madeImage = true;
  } else if (destination == nullptr) {
    return false;
  }
  const int32_t type = DrawingType(destination);
  if (type == 0) return false;
  // Drawing straight into the destination makes changes visible at once and leaves nothing to copy
  // back.
  if (type == destination->type) {
    m_image = destination;
    return true;
  }
  m_working = ImgCreate(type, destination->width, destination->height, destination->resolutionX,
                        destination->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
  if (m_working == nullptr) return false;
  m_image = m_working;
  // A new image has no contents worth copying; the constructor paints the working image white
  // instead.
  if (m_madeImage) return true;
  // No draw context exists yet at this point, so the conversion runs without one and the dither
  // mode plays no part.
  return CopyPixels(nullptr, m_working, destination);
}

CRasterDevice::~CRasterDevice() {
  if (m_font != nullptr) FsReleaseFont(m_font);
  // The clip mask is freed and the image's own mask put back before the pixels are copied and the
  // working image goes.
  if (m_transparencyKept) {
    ResetClipShape();
    ImgSetTransparency(m_image, m_ownTransparency);
  }
  if (m_working != nullptr) {
    // Done before the context is freed, because its dither mode governs the reduction. After a
    // failed set-up nothing is written, so a caller's image stays as it was.
    if (m_valid) CopyPixels(m_ctx, m_data->image, m_working);
    ImgFree(m_working);
  }
  if (m_ctx != nullptr) CtxFree(m_ctx);
  // A new image that could not be set up is no result.
  if (m_madeImage && !m_valid) {
    ImgFree(m_data->image);
    m_data->image = nullptr;
  }
  if (m_engine) RpEngineStop();
}

int32_t CRasterDevice::QueryCapability(int32_t capability, intptr_t) {
  // Emulation devices take over what is answered with 0 here. The parameter is not looked at.
  switch (capability) {
    case RP_CAP_RASTER_OPS: case RP_CAP_TEXT_MATRIX: case RP_CAP_TEXT_FILLS: case 10:
    case RP_CAP_TEXTURE_FILLS: case RP_CAP_FILL_PATH_COLOR: case RP_CAP_IMAGE_MASKS:
    case RP_CAP_IMAGE_TYPES: case RP_CAP_PIXEL_GRID:
      return 1;
    default:
      return 0;
  }
}

int32_t CRasterDevice::SetCallbacks(const CallbackBlock* block, CallbackBlock* old) {
  // The old block is saved before the new one replaces it; a null block makes this a plain query.
  if (old != nullptr) *old = m_client;
  if (block != nullptr) m_client = *block;
  return 1;
}

int32_t CRasterDevice::StartChain() { return m_valid ? 1 : 0; }

int32_t CRasterDevice::IsVisible(const RectL* bounds) {
  const RectL& r = m_data->rect;
  const int32_t left = std::min(r.x0, r.x1), right = std::max(r.x0, r.x1);
  const int32_t low = std::min(r.top, r.bottom), high = std::max(r.top, r.bottom);
  const int32_t bLeft = std::min(bounds->x0, bounds->x1), bRight = std::max(bounds->x0, bounds->x1);
  const int32_t bLow = std::min(bounds->top, bounds->bottom), bHigh = std::max(bounds->top, bounds->bottom);
  // Bounds that merely touch the rectangle do not count: over 0 to 100, bounds from 100 to 120 are
  // invisible. An empty width strictly inside, such as 50 to 50, still passes, so thin lines are
  // not lost.
  return bLeft < right && bRight > left && bLow < high && bHigh > low;
}

// Leaves the colour in the context's fill, where the polygon calls pick it up, so it must come
// before them. The fill rule is read now, and a later change takes effect only with the next call.
void CRasterDevice::SetFillColor(const ColorRec* color) {
  // Fill rule 2 (winding) is the fill's nonzero rule.
  ImgFillSet(CtxGetFill(m_ctx), FILL_UNIFORM, 0, 1, color, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr,
             nullptr, GetFillRule() == 2 ? 1 : 0);
}

void CRasterDevice::ClearFill() {
  ImgFillSet(CtxGetFill(m_ctx), FILL_NONE, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr,
             nullptr, 0);
}

// The polygons land in the engine's shared buffers and last only until the next flattening. Counts
// of zero mean there is nothing to draw, so callers test them before touching the buffers.
void CRasterDevice::Flatten(const PointL* points, const uint8_t* types, int32_t count, int32_t* pointCount,
                            int32_t* polygonCount) {
  *pointCount = *polygonCount = 0;
  if (count <= 0 || points == nullptr || types == nullptr) return;
  PathToPolygons(this, types, points, count, 1, &RpEngine()->polygons, pointCount, polygonCount, nullptr);
}

int32_t CRasterDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                                const RectL*, int32_t) {
  const PenDesc* pen = PenHasOutline(style->pen) ? style->pen : nullptr;
  const FillDesc* fill = style->fill;
  int32_t result = RP_OK;
  // Keeps the first failure while the remaining steps still run, so a failed fill does not
  // suppress the outline.
  auto keep = [&result](int32_t r) {
    if (result == RP_OK) result = r;
  };
  // A pen marked as behind is stroked before the fill, which then covers the inner half of the
  // line. Otherwise the stroke comes last and lies on top whole.
  if (pen != nullptr && (pen->flags & PEN_BEHIND)) keep(StrokePath(points, types, count, &pen->color, pen->width));
  // Other kinds of fill draw nothing here and count as success.
  if (fill != nullptr && fill->kind == FILL_DESC_UNIFORM) keep(FillPathColor(points, types, count, &fill->uniform.color));
  if (pen != nullptr && !(pen->flags & PEN_BEHIND)) keep(StrokePath(points, types, count, &pen->color, pen->width));
  return result;
}

int32_t CRasterDevice::FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                                     const ColorRec* color) {
  int32_t pointCount = 0, polygonCount = 0;
  Flatten(points, types, count, &pointCount, &polygonCount);
  if (polygonCount == 0) return RP_OK;
  const PolygonBuffers& buffers = RpEngine()->polygons;
  SetFillColor(color);
  // The polygons go in one call so that the fill rule works across them; filled one by one, an
  // inner contour would be painted over rather than left as a hole.
  return ImgFillPolyPolygon(m_ctx, m_image, AsPoints(buffers.points), buffers.counts, polygonCount) ? RP_OK
                                                                                                      : RP_FAILED;
}

int32_t CRasterDevice::StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                                       const ColorRec* color) {
  // Width 0 always falls under the hairline limit, so this gives a one-pixel line.
  return StrokePath(points, types, count, color, 0);
}

int32_t CRasterDevice::StrokePath(const PointL* points, const uint8_t* types, int32_t count, const ColorRec* color,
                                  int32_t width) {
  if (count <= 0 || points == nullptr || types == nullptr) return RP_OK;
  const int32_t extent = std::abs(m_data->rect.x1 - m_data->rect.x0);
  // The width is converted to pixels by the horizontal scale alone. With 1000 units over 200
  // pixels a width of 7 is 1.4 pixels and drawn as a hairline, while 8 is 1.6 and drawn wide.
  const bool wide = extent > 0 && double(width) * m_image->width / extent > kHairlinePixels;
  if (wide) {
    SetFillColor(color);
  } else {
    ClearFill();
    CtxSetForeColor(nullptr, m_ctx, color);
  }
  // A reference to the engine's structure, not a copy: each flattening below refills it, and its
  // pointer is read afresh afterwards.
  const PolygonBuffers& buffers = RpEngine()->polygons;
  for (int32_t at = 0; at < count;) {
    // At least 1, so that the loop moves on even if no length is found.
    const int32_t length = std::max<int32_t>(SubpathLength(types + at, count - at), 1);
    int32_t pointCount = 0, polygonCount = 0;
    PathToPolygons(this, types + at, points + at, length, 1, &RpEngine()->polygons, &pointCount, &polygonCount,
                   nullptr);
    // The flattening closes every subpath: an open one loses its closing point again.
    const PointL first = points[at], last = points[at + length - 1];
    if ((first.x != last.x || first.y != last.y) && pointCount > 1) --pointCount;
    at += length;
    // A subpath reduced to a single point has no segment and is skipped, whatever the pen's width.
    if (pointCount < 2) continue;
    const bool drawn = wide ? StrokeWide(buffers.points, pointCount, width)
                            : ImgDrawPolyline(m_ctx, m_image, AsPoints(buffers.points), pointCount) != 0;
    if (!drawn) return RP_FAILED;
  }
  return RP_OK;
}

// Each segment a band of the width, each point a disc of it: round joins and ends.
bool CRasterDevice::StrokeWide(const PointL* points, int32_t count, int32_t width) {
  const double half = width / 2.0;
  POINT disc[kDiscPoints];
  for (int32_t i = 0; i < count; ++i) {
    for (int k = 0; k < kDiscPoints; ++k) {
      const double angle = 2 * M_PI * k / kDiscPoints;
      // The points lie 15 degrees apart. Drawn at both ends of a segment, the discs fill the wedge
      // that two bands leave open at a corner.
      disc[k] = {Coord(points[i].x + half * std::cos(angle)), Coord(points[i].y + half * std::sin(angle))};
    }
    if (!ImgFillPolygon(m_ctx, m_image, disc, kDiscPoints)) return false;
    if (i + 1 == count) break;
    const double dx = double(points[i + 1].x) - points[i].x, dy = double(points[i + 1].y) - points[i].y;
    const double length = std::hypot(dx, dy);
    // Repeated points have no direction, and the division below would be by zero. Their discs have
    // been drawn already.
    if (length == 0) continue;
    // The segment's normal, scaled to half the width: from (0,0) to (10,0) with width 4 it is
    // (0,2), and the band runs from y = 2 to y = -2.
    const double nx = -dy / length * half, ny = dx / length * half;
    const POINT band[4] = {{Coord(points[i].x + nx), Coord(points[i].y + ny)},
                           {Coord(points[i + 1].x + nx), Coord(points[i + 1].y + ny)},
                           {Coord(points[i + 1].x - nx), Coord(points[i + 1].y - ny)},
                           {Coord(points[i].x - nx), Coord(points[i].y - ny)}};
    if (!ImgFillPolygon(m_ctx, m_image, band, 4)) return false;
  }
  return true;
}

int32_t CRasterDevice::FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) {
  if (count <= 0) return RP_OK;
  SetFillColor(color);
  return ImgFillPolygon(m_ctx, m_image, AsPoints(points), count) ? RP_OK : RP_FAILED;
}

int32_t CRasterDevice::PolylineColor(const PointL* points, int32_t count, const ColorRec* color) {
  if (count <= 0) return RP_OK;
  CtxSetForeColor(nullptr, m_ctx, color);
  // A single point succeeds without drawing.
  return count < 2 || ImgDrawPolyline(m_ctx, m_image, AsPoints(points), count) ? RP_OK : RP_FAILED;
}

// Gives a rectangle whose four edges all belong to it: corners that map to 10 and 20 cover pixels
// 10 to 19. Rows count upwards, so the bottom is the smaller number. Corners mapped to the same
// pixel give a far edge one below the near one, which DrawImage treats as empty.
RectL CRasterDevice::PixelsOf(const RectL* rect, const Matrix2D* placement) {
  GeoPoint corners[2] = {{rect->x0, rect->bottom}, {rect->x1, rect->top}};
  // A drawing's rectangles may lie far outside 32 bits once placed: held to the coordinate limits.
  if (placement != nullptr) MtxTransformPointsEx(corners, placement, 2, true);
  POINT device[2] = {{corners[0].x, corners[0].y}, {corners[1].x, corners[1].y}}, pixels[2];
  CtxDevicePointsToImage(pixels, m_ctx, device, 2);
  // The far edges lie past the last pixel covered.
  return {std::min(pixels[0].x, pixels[1].x), std::max(pixels[0].y, pixels[1].y) - 1,
          std::max(pixels[0].x, pixels[1].x) - 1, std::min(pixels[0].y, pixels[1].y)};
}

int32_t CRasterDevice::DrawImage(StyleRec*, ImageRef* image, int32_t, const RectL* source, const Matrix2D* placement,
                                 const RectL* destination, intptr_t, intptr_t) {
  // Turned, skewed and masked images wait for the engine's transforms and masks here.
  if (placement != nullptr && (placement->m1 != 0 || placement->m3 != 0)) return RP_OK;
  ImgHandle* mask = nullptr;
  if (image != nullptr && ImageRefLargestHandle(image, &mask) != nullptr && mask != nullptr) return RP_OK;
  ImgHandle* handle = image != nullptr ? ImageRefBestHandle(image) : nullptr;
  if (handle == nullptr || handle->image == nullptr || source == nullptr || destination == nullptr)
    return RP_MISSING;
  // The source rectangle says where the full picture would lie, the destination which part of that
  // is painted. Keeping them apart lets a cropped picture keep its scale.
  const RectL whole = PixelsOf(source, placement), part = PixelsOf(destination, placement);
  if (RectWidth(whole) <= 0 || RectHeight(whole) <= 0 || RectWidth(part) <= 0 || RectHeight(part) <= 0) return RP_OK;
  const int32_t w = handle->image->width, h = handle->image->height;
  // The handle's pixels are copied into an RGB image of the same size, so compositing meets one
  // pixel type whatever the picture's own. The copy is freed below whether or not drawing
  // succeeded.
  ImageHeader* pixels = ImgHandleNewRgbImage(handle, w, h);
  if (pixels == nullptr) return RP_NO_DEVICE;
  const RectL all = RectOfBox(0, 0, w, h);
  const bool drawn = ImgHandleCopyOut(pixels, 0, 0, w, h, handle, 0, 0) &&
                     ImgComposite(m_ctx, m_image, part.x0, part.bottom, RectWidth(part), RectHeight(part), &whole,
                                  pixels, 0, 0, w, h, &all, 0);
  ImgFree(pixels);
  return drawn ? RP_OK : RP_FAILED;
}

// Paints the whole image; white without a colour.
int32_t CRasterDevice::FillTargetColor(int32_t, const ColorRec* color) {
  // Sizes come from the image drawn on, which may be the working image rather than the caller's.
  const ColorRec white = Rgb(255);
  const RectL whole = RectOfBox(0, 0, m_image->width, m_image->height);
  return ImgPaintRect(m_ctx, m_image, &whole, color ? color : &white) ? RP_OK : RP_FAILED;
}

int32_t CRasterDevice::SetClipShape(ClipShape* shape) {
  // On the first call the image's own mask is taken off and set aside for the destructor to put
  // back. This must come before the reset below, which frees whatever mask the image carries.
  if (!m_transparencyKept) {
    m_ownTransparency = ImgSetTransparency(m_image, nullptr);
    m_transparencyKept = true;
  }
  // A new clip replaces the previous one rather than being cut with it. If no mask can be made,
  // the image stays unclipped and the answer says so.
  ResetClipShape();
  if (shape == nullptr) return RP_NO_CLIP;
  if (shape->state == CLIP_POLYGON)
    return ClipToPath(reinterpret_cast<const PointL*>(shape->points), shape->types, shape->count) ? RP_OK : RP_NO_CLIP;
  if (shape->state != CLIP_RECT) return RP_NO_CLIP;
  PointL points[5];
  uint8_t types[5];
  RectToClosedPath(shape->left, shape->top, shape->right, shape->bottom, points, types);
  return ClipToPath(points, types, 5) ? RP_OK : RP_NO_CLIP;
}

bool CRasterDevice::ClipToPath(const PointL* points, const uint8_t* types, int32_t count) {
  // The same size as the image drawn on, so the context's mapping puts the path on the same pixels
  // in both.
  ImageHeader* bits = ImgCreate(IMG_BITS1, m_image->width, m_image->height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (bits == nullptr) return false;
  const ColorRec black = Rgb(0), white = Rgb(255);
  const RectL whole = RectOfBox(0, 0, bits->width, bits->height);
  bool drawn = ImgPaintRect(m_ctx, bits, &whole, &black) != 0;
  int32_t pointCount = 0, polygonCount = 0;
  Flatten(points, types, count, &pointCount, &polygonCount);
  if (drawn && polygonCount > 0) {
    const PolygonBuffers& buffers = RpEngine()->polygons;
    // The clip area follows the fill rule in force when it is set; white marks the inside.
    SetFillColor(&white);
    drawn = ImgFillPolyPolygon(m_ctx, bits, AsPoints(buffers.points), buffers.counts, polygonCount) != 0;
  }
  MaskRec* inside = drawn ? MaskRecFromBitImage(bits) : nullptr;
  ImgFree(bits);
  if (inside == nullptr) return false;
  // The image carries the mask from here until ResetClipShape takes it off and frees it.
  ImgSetTransparency(m_image, inside);
  return true;
}

int32_t CRasterDevice::ResetClipShape() {
  // Setting a mask hands back the one it replaces, and that one is freed here.
  MaskRecFree(ImgSetTransparency(m_image, nullptr));
  return RP_OK;
}

int32_t CRasterDevice::BeginStroke(const PenDesc*) { return RP_OK; }
int32_t CRasterDevice::EndStroke() { return RP_OK; }

int32_t CRasterDevice::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL*) {
  // The style is copied but its fill is only pointed to, so the fill must last until the group's
  // text is drawn. Without a style there is no fill, and the text draws nothing.
  m_textStyle = style ? *style : StyleRec{};
  // Without a matrix the identity is used, leaving the outlines upright and unscaled.
  m_textMatrix = matrix ? *matrix : Matrix2D{1, 0, 0, 0, 1, 0};
  return RP_OK;
}

int32_t CRasterDevice::EndTextGroup() {
  if (m_font != nullptr) FsReleaseFont(m_font);
  // Cleared so that the font is not released twice. The next group must set its character
  // attributes before drawing, or DrawCharCodes fails.
  m_font = nullptr;
  return RP_OK;
}

int32_t CRasterDevice::SetCharAttributes(StyleRec*, int32_t font, int32_t styleBits, int32_t size, int32_t) {
  // The old font goes first, so a failed creation leaves no font at all rather than the previous
  // one.
  if (m_font != nullptr) FsReleaseFont(m_font);
  m_font = FsCreateFont(font, uint32_t(styleBits), size);
  return m_font != nullptr ? RP_OK : RP_FAILED;
}

int32_t CRasterDevice::DrawCharCode(uint16_t code, const PointL* position) {
  return DrawCharCodes(1, &code, position);
}

// Each character's outline, turned by the text matrix and set at its position, filled with the
// text's colour.
int32_t CRasterDevice::DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) {
  if (m_font == nullptr) return RP_FAILED;
  const FillDesc* fill = m_textStyle.fill;
  if (fill == nullptr || fill->kind != FILL_DESC_UNIFORM) return RP_OK;
  const Matrix2D& m = m_textMatrix;
  for (int32_t i = 0; i < count; ++i) {
    MemBlock* block = FsGlyphOutline(m_font, codes[i]);
    if (block == nullptr) continue;  // a space, or a character the face lacks
    const auto* bytes = static_cast<const uint8_t*>(MemBlockLock(block));
    uint16_t n = 0;
    // The block holds a 16-bit count, then that many pairs of 32-bit coordinates, then one type
    // byte per point. With three points the types start at byte 26 and the block's contents end at
    // 29. The coordinates are not aligned, hence the copying.
    std::memcpy(&n, bytes, sizeof n);
    std::vector<PointL> points(n);
    const uint8_t* at = bytes + sizeof n;
    for (uint16_t k = 0; k < n; ++k) {
      int32_t xy[2];
      std::memcpy(xy, at + k * sizeof xy, sizeof xy);
      // Only the matrix's four turning and scaling terms are used; the character's position takes
      // the place of its shift.
      points[k] = {Coord(positions[i].x + m.m0 * xy[0] + m.m1 * xy[1]),
                   Coord(positions[i].y + m.m3 * xy[0] + m.m4 * xy[1])};
    }
    // Every contour of an outline is closed: its start says so for the flattening.
    std::vector<uint8_t> types(at + size_t(n) * sizeof(int32_t[2]), at + size_t(n) * (sizeof(int32_t[2]) + 1));
    for (uint8_t& type : types)
      if ((type & NODE_KIND_MASK) == NODE_MOVE) type |= NODE_CLOSED;
    const int32_t result = FillPathColor(points.data(), types.data(), n, &fill->uniform.color);
    // Freed before the result is tested, so a failed fill does not leak the outline. The points
    // and types were copied out beforehand.
    MemBlockFree(block);
    if (result != RP_OK) return result;
  }
  return RP_OK;
}

int32_t CRasterDevice::CallClient(int which, int32_t argument) {
  // A missing callback counts as success. The callback gets the chain's owner rather than this
  // target, so that what it draws passes through the devices in front.
  const DeviceCallback callback = m_client.callbacks[which];
  return callback ? callback(reinterpret_cast<intptr_t>(owner), argument, m_client.context) : RP_OK;
}

int32_t CRasterDevice::DrawContents(int32_t id) { return CallClient(1, id); }
int32_t CRasterDevice::NotifyClientA(int32_t value) { return CallClient(2, value); }
int32_t CRasterDevice::NotifyClientB(int32_t value) { return CallClient(3, value); }

int32_t CRasterDevice::GetDeviceValue() { return m_data->deviceValue; }
int32_t CRasterDevice::GetFlatness() { return 2; }

int32_t CRasterDevice::MapPoints(int32_t count, const PointL* in, PointL* out) {
  // Drawing units to pixels, by the origins and scale the constructor set; UnmapPoints goes the
  // other way.
  return CtxDevicePointsToImage(reinterpret_cast<POINT*>(out), m_ctx, AsPoints(in), count) ? RP_OK : RP_FAILED;
}

int32_t CRasterDevice::UnmapPoints(int32_t count, const PointL* in, PointL* out) {
  return CtxImagePointsToDevice(reinterpret_cast<POINT*>(out), m_ctx, AsPoints(in), count) ? RP_OK : RP_FAILED;
}

int32_t CRasterDevice::SetTargetFlagA(int32_t value) {
  CtxSetResampleMode(m_ctx, value == RASTER_SMOOTH ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT);
  // The base class keeps the value; only the resampling mode is set here.
  return CTargetDevice::SetTargetFlagA(value);
}

COutputDevice* RasterTargetMake(COutputDevice* owner, void* data) {
  // The object is returned even when its set-up failed, so StartChain must be asked before
  // drawing.
  return new CRasterDevice(owner, static_cast<RasterTargetData*>(data));
}

int32_t RasterTargetAngle(const void* data) { return static_cast<const RasterTargetData*>(data)->defaultAngle; }
