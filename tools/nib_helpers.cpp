/*
 * Builds brush nibs as images, stamps them along lines, paints finished figures into a document
 * and shows them inverted on a view. A nib comes from the tool state through a temporary stroke
 * brush, at its own size or at a view's scale. Stamping returns the distance left over, so that a
 * caller can pass it on to the next segment. Painting goes through the document's mask and visits
 * each edit target, while the view drawing leaves the document untouched.
 */
#include "tools/nib_helpers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "color/color_rec.h"
#include "document/display_state.h"
#include "document/doc_record.h"
#include "document/edit_modes.h"
#include "document/editable.h"
#include "document/merge_names.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "raster/composite/composite.h"
#include "raster/kernels/merge_codes.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/mask_stamp.h"
#include "raster/painting/paint_region.h"
#include "raster/stroke_brush.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

namespace {

// The line comes from the caller, because __LINE__ in here would name this function in each
// report.
void ReportNoMemory(int line) { ReportError(REPORT_CODE_GENERAL, __FILE__, line, nullptr, 0); }

}  // namespace

ImageHeader* MakeNibImageScaled(const ToolState* s, int device, int image) {
  // Raising both to 1 keeps the divisions below from dividing by zero.
  device = std::max(1, device);
  image = std::max(1, image);
  if (ToolStateGetAttr7101(s) != BRUSH_MASK || s->nibMask == nullptr) {
    // The 64-bit product cannot overflow before the division. Size 20 at 1 device pixel to 4 image
    // pixels gives 5; size 3 at 1 to 8 gives 0, which is raised to 1.
    const int size = std::max(1, int(int64_t(ToolStateGetSize(s)) * device / image));
    StrokeBrush* brush = ImgStrokeBrushCreate(size, ToolStateGetAttr7101(s),
                                              ToolStateGetAttr7108(s), ToolStateGetAttr7109(s),
                                              nullptr, 0, nullptr);
    ImageHeader* nib =
        brush && brush->image ? ImgFromMaskRec(ImgGetTransparency(brush->image), 255) : nullptr;
    ImgStrokeBrushFree(brush);
    if (!nib) ReportNoMemory(__LINE__);
    return nib;
  }
  ImageHeader* nib = MakeNibImage(s);
  // MakeNibImage has already reported its own failure, and at equal scale its image is handed on
  // as it is.
  if (nib == nullptr || device == image) return nib;
  const int w = std::max(1, int(int64_t(nib->width) * device / image));
  const int h = std::max(1, int(int64_t(nib->height) * device / image));
  ImageHeader* scaled = NibMaskCreate(w, h);
  if (scaled == nullptr ||
      !ImgComposite(nullptr, scaled, 0, 0, w, h, nullptr, nib, 0, 0, nib->width, nib->height,
                    nullptr, MERGE_NORMAL)) {
    ReportNoMemory(__LINE__);
    ImgFree(scaled);
    scaled = nullptr;
  }
  // The unscaled nib is freed whether or not the scaling worked; on failure the result is null.
  ImgFree(nib);
  return scaled;
}

ImageHeader* MakeNibImage(const ToolState* s) {
  StrokeBrush* brush = ImgStrokeBrushCreate(ToolStateGetSize(s), ToolStateGetAttr7101(s),
                                            ToolStateGetAttr7108(s), ToolStateGetAttr7109(s),
                                            s->nibMask, 0, nullptr);
  ImageHeader* image =
      brush && brush->image ? ImgFromMaskRec(ImgGetTransparency(brush->image), 255) : nullptr;
  ImgStrokeBrushFree(brush);
  if (!image) ReportNoMemory(__LINE__);
  return image;
}

int StampNibAlongLine(ImageHeader* target, ImageHeader* nib, POINT from, POINT to, int offset,
                      int step) {
  // A step below 1 would keep the loop from ever ending.
  step = std::max(step, 1);
  const int dx = to.x - from.x, dy = to.y - from.y;
  const int length = std::max(std::abs(dx), std::abs(dy));
  // Nothing is stamped on a segment shorter than the offset, but its length is used up: offset 5
  // on a length of 3 leaves 2 for the next segment.
  if (length < offset) return offset - length;
  DrawContext* ctx = CtxCreate();
  if (!ctx) {
    ReportNoMemory(__LINE__);
    return 0;
  }
  const ColorRec white = ClrPlain(CLR_BW, 1, 0, 0, 0);
  const int w = nib->width, h = nib->height;
  // With offset 0, step 4 and length 10 the stamps fall at 0, 4 and 8, t ends at 12 and 2 is
  // returned, so the spacing carries on round a corner.
  int t = offset;
  for (; t <= length; t += step) {
    // The longer axis moves by t, the other by the slope's share of it.
    const int x = from.x + (length ? int(int64_t(dx) * t / length) : 0);
    // For dx 10, dy 5 and t 4 the stamp moves by 4 and 2. A segment of length 0 takes the 0
    // branch, which avoids dividing by zero, and with offset 0 still gets one stamp.
    const int y = from.y + (length ? int(int64_t(dy) * t / length) : 0);
    ImgPaintColorMasked(ctx, target, x - (w + 1) / 2, y - (h + 1) / 2, w, h, nib, 0, 0, &white);
  }
  CtxFree(ctx);
  return t - length;
}

int PaintNibThroughMask(DocRecord* record, DrawContext* ctx, const RectL* rect,
                        ImageHeader* figure, const ToolState* s) {
  const int w = RectWidth(*rect), h = RectHeight(*rect);
  // An empty rect leaves nothing to paint and counts as success.
  if (w < 1 || h < 1) return 1;
  ColorRec colour;
  CtxGetForeColor(&colour, ctx);
  const bool opaque =
      record->bitsPerPixel == 1 || (record->editMode & (DOC_EDIT_MASK | DOC_EDIT_CHANNEL));
  const int percent = opaque ? 0 : std::clamp(ToolStateGetAttr7102(s), 0, 100);
  // Both setters return the previous value, which is put back at the end, so the caller's context
  // keeps its merge mode and transparency.
  const int merge = CtxSetMergeMode(ctx, MergeModeFromStringId(ToolStateGetMergeModeId(s)));
  // Percent becomes a byte: 50 gives 127 and 100 gives 255. The clamp above keeps it in range for
  // the cast.
  const int transparency = CtxSetTransparency(ctx, uint8_t(percent * 255 / 100));
  // Through the document's mask: the figure goes into a mask of the rect first, which the
  // document's mask then cuts.
  int ok = 1;
  ImageHeader* through = nullptr;
  if (record->mask) {
    const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    // This mask is only as large as the rect, with its corner at 0,0, whereas the figure and the
    // document's mask are read at document positions.
    through = NibMaskCreate(w, h);
    ok = through && ImgPaintBitMask(nullptr, through, 0, 0, w, h, figure, rect->x0, rect->bottom,
                                    &full, 0) &&
         ImgMergeRect(nullptr, through, 0, 0, record->mask, rect->x0, rect->bottom, w, h, 0);
    if (!through) ReportNoMemory(__LINE__);
  }
  // A record without a display state gets a local one to hold the iteration; the loop and
  // DocEndEditTargets must use the same one.
  DocDisplayState free = {};
  free.record = record;
  DocDisplayState* state = record->displayState ? record->displayState : &free;
  ImageHeader* bitmap;
  RectL clip;
  if (ok) {
    for (int more = DocFirstEditTarget(&bitmap, &clip, state, ctx, rect); ok && more;
         more = DocNextEditTarget(&bitmap, &clip, state, ctx)) {
      // The target's clip in document pixels.
      const RectL& at = state->iterNode->rect;
      // The clip is relative to its target: clip x 5 in a target at 100 is document x 105. The
      // figure is read there, while the small mask with its rect at 90 is read at 15.
      const int x = clip.x0 + at.x0, y = clip.bottom + at.bottom;
      ok = through ? ImgPaintColorMasked(ctx, bitmap, clip.x0, clip.bottom, RectWidth(clip),
                                         RectHeight(clip), through, x - rect->x0,
                                         y - rect->bottom, &colour)
                   : ImgPaintBitMask(ctx, bitmap, clip.x0, clip.bottom, RectWidth(clip),
                                     RectHeight(clip), figure, x, y, &colour, 0);
    }
    // Ends the iteration after a failed paint too, as the loop merely stops when ok becomes 0.
    DocEndEditTargets(state, ctx);
  }
  CtxSetMergeMode(ctx, merge);
  CtxSetTransparency(ctx, uint8_t(transparency));
  ImgFree(through);
  return ok;
}

int DrawNibImageXor(HDC dc, const RectL* rect, CToolView* view, const ImageHeader* image) {
  if (view == nullptr || view->m_ctx == nullptr || image == nullptr) return 0;
  const RectL at = rect ? *rect : RectOfBox(0, 0, image->width, image->height);
  // The part the client area shows, in image coordinates.
  RECT client;
  view->GetClientRect(&client);
  RectL shown, part;
  CtxDeviceBoxToImage(&shown, view->m_ctx, 0, 0, client.right, client.bottom);
  // With no part of the image in the client area nothing is drawn and the answer is 0.
  if (!RectIntersect(&part, &at, &shown)) return 0;
  // CreateBitmap wants rows padded to 16 bits: width 16 takes 2 bytes, width 17 takes 4.
  const int w = RectWidth(part), h = RectHeight(part), stride = (w + 15) / 16 * 2;
  std::vector<uint8_t> bits(size_t(stride) * h, 0);
  // The bitmap's first row is its top one while image y grows upwards, so rows are read down from
  // part.top. The leftmost pixel goes into the highest bit of its byte.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (ImgGetBit(image, part.x0 + c - at.x0, part.top - r - at.bottom))
        bits[size_t(r) * stride + c / 8] |= uint8_t(0x80 >> (c % 8));
  HBITMAP bitmap = ::CreateBitmap(w, h, 1, 1, bits.data());
  if (bitmap == 0) return 0;
  RectL device;
  CtxImageRectToDeviceCover(&device, view->m_ctx, &part);
  // The mapping may swap top and bottom, so the smaller value is taken. Both corners belong to the
  // box, hence the 1 added: 10 to 19 is 10 pixels.
  const int left = std::min(device.x0, device.x1), top = std::min(device.top, device.bottom);
  const int width = std::abs(device.x1 - device.x0) + 1;
  const int height = std::abs(device.top - device.bottom) + 1;
  HDC target = dc ? dc : ::GetDC(view->m_hWnd);
  HDC memory = ::CreateCompatibleDC(target);
  const HGDIOBJ previous = ::SelectObject(memory, bitmap);
  // When a monochrome bitmap is copied to a colour DC, clear bits take the text colour and set
  // bits the background colour. Black leaves the screen alone under XOR and white inverts it. The
  // old colours are restored because the DC may be the caller's.
  const COLORREF text = ::SetTextColor(target, RGB(0, 0, 0));
  const COLORREF back = ::SetBkColor(target, RGB(255, 255, 255));
  ::StretchBlt(target, left, top, width, height, memory, 0, 0, w, h, SRCINVERT);
  ::SetBkColor(target, back);
  ::SetTextColor(target, text);
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
  // Only a DC fetched here is released. The bitmap is deleted after it has been selected out of
  // the memory DC.
  if (!dc) ::ReleaseDC(view->m_hWnd, target);
  ::DeleteObject(bitmap);
  return 1;
}
