/*
 * Renders a small part of the document into a temporary image with a coverage mask, averages both
 * into a colour and an opacity, and hands the colour to the shell according to the modifier keys.
 * The pixel and square modes sample and apply at press, drag and release, while the rectangle mode
 * only draws an XOR outline during the drag and samples at release. Sampling fills m_sampled and
 * m_sampledOpacity, which Apply and the status display then read. m_cancelled carries an Escape
 * from OnAction to the release, which then picks nothing.
 */
#include "tools/eyedropper_tool.h"

#include <algorithm>

#include "color/convert.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/ui/wait_cursor.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "raster/palettes/palette_color.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/pixel.h"
#include "raster/stroke_brush_rec.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CEyedropperTool, CToolBase)

namespace {

inline constexpr int EYEDROPPER_CONTEXT_MENU = 11;

// The same value as black from a 1-bit image, so the opacity is set to 0 along with it.
const ColorRec NO_COLOUR = ClrPlain(CLR_BW, 0, 0, 0, 0);

}  // namespace

ColorRec AverageColor(const ImageHeader* image, const RectL& rect) {
  ColorRec out = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  if (image == nullptr) return out;
  RectL whole, cut;
  RectOfImage(&whole, image);
  const bool any = RectIntersect(&cut, &whole, &rect);
  const int type = image->type;
  // Paletted pixels are summed as three colour components, since a mean of palette indices would
  // mean nothing.
  const int parts = type == IMG_CMYK32 ? 4 : type == IMG_GRAY8 || type == IMG_BITS1 ? 1 : 3;
  int64_t sum[4] = {0, 0, 0, 0};
  int64_t n = 0;
  // Bounds are inclusive, with bottom the smaller y. Without an overlap the loop is skipped, n
  // stays 0 and the means stay 0.
  for (int y = cut.bottom; any && y <= cut.top; ++y)
    for (int x = cut.x0; x <= cut.x1; ++x) {
      ColorRec c;
      if (!ImgGetPixel(&c, image, x, y)) continue;
      if (type == IMG_BITS1) {
        ClrConvert(&c, CLR_BW, &c);
        sum[0] += c.comp[0];
      } else if (type == IMG_GRAY8) {
        sum[0] += c.comp[0];
      } else {
        for (int i = 0; i < parts; ++i) sum[i] += c.comp[i];
      }
      ++n;
    }
  uint8_t mean[4] = {0, 0, 0, 0};
  // The division truncates: 10, 11 and 11 sum to 32, and 32 / 3 gives 10. The n test also prevents
  // a division by zero.
  for (int i = 0; i < parts && n > 0; ++i) mean[i] = uint8_t(sum[i] / n);
  switch (type) {
    case IMG_CMYK32:
      return ClrPlain(CLR_CMYK, mean[0], mean[1], mean[2], mean[3]);
    case IMG_GRAY8:
      return ClrPlain(CLR_GRAY, mean[0], 0, 0, 0);
    // With 9 pixels, 5 set give 10 > 9 and the result is 1, while 4 give 8 and the result is 0. A
    // tie, such as 2 of 4, gives 0.
    case IMG_BITS1:
      // Set when more than half the pixels are.
      return ClrPlain(CLR_BW, n > 0 && 2 * sum[0] > n ? 1 : 0, 0, 0, 0);
    case IMG_LAB24:
      return ClrPlain(CLR_LAB_OFFSET, mean[0], mean[1], mean[2], 0);
    case IMG_PALETTED:
      if (image->palette) {
        out = ClrPlain(CLR_PALETTE_INDEX, 0, 0, 0, 0);
        // The mean need not be a palette entry, so the nearest one is taken; the lookup gets the
        // components in reverse order.
        ClrSetWord(&out, 0, PalNearestIndex(image->palette, mean[2], mean[1], mean[0]));
        return out;
      }
      return ClrPlain(CLR_RGB, mean[0], mean[1], mean[2], 0);
    default:
      return ClrPlain(CLR_RGB, mean[0], mean[1], mean[2], 0);
  }
}

CEyedropperTool::CEyedropperTool() {
  m_nibCursor = 0;
  m_makesUndo = 0;
  m_stepImagePoints = 0;
  m_contextMenu = EYEDROPPER_CONTEXT_MENU;
}

int CEyedropperTool::SampleMode() const {
  return SampleModeOn(m_view ? ToolView()->GetRecord() : nullptr);
}

int CEyedropperTool::SampleModeOn(const DocRecord* record) const {
  const int mode = m_toolState ? m_toolState->sampleSize : SAMPLE_PIXEL;
  if (record == nullptr) return SAMPLE_PIXEL;
  // Outside these modes the rectangle falls back to one pixel just as the squares do, so no
  // outline is dragged there.
  const bool sized = record->editMode == DOC_EDIT_IMAGE && record->colorMode != DOC_MODE_BITS &&
                     record->colorMode != DOC_MODE_CMYK && record->colorMode != DOC_MODE_INKS;
  return sized ? mode : SAMPLE_PIXEL;
}

// The record is a parameter because OnAttachView calls this before the base has taken the new
// view, when m_view cannot supply it yet.
void CEyedropperTool::FollowState(const DocRecord* record) {
  m_rightButton = m_toolState == nullptr || m_toolState->rightButtonMenu == 0;
  const int mode = SampleModeOn(record);
  m_nibCursor = mode == SAMPLE_SQUARE3 || mode == SAMPLE_SQUARE5;
  if (!m_nibCursor || m_toolState == nullptr) return;
  // The outline shows the square sampled.
  const int side = mode == SAMPLE_SQUARE3 ? 3 : 5;
  ToolStateSetSize(m_toolState, side);
  ToolStateSetAttr7101(m_toolState, BRUSH_RECTANGLE);
  ToolStateSetAttr7108(m_toolState, 100);
  m_toolState->maskWidth = side;
}

// The state is followed before the base builds the outline from it.
void CEyedropperTool::OnRefresh(ToolState* state) {
  m_toolState = state;
  FollowState(m_view ? ToolView()->GetRecord() : nullptr);
  CToolBase::OnRefresh(state);
}

int CEyedropperTool::OnApplyState(ToolState* state) {
  const int result = CToolBase::OnApplyState(state);
  FollowState(m_view ? ToolView()->GetRecord() : nullptr);
  return result;
}

void CEyedropperTool::OnAttachView(CView* view) {
  if (view) FollowState(static_cast<CToolView*>(view)->GetRecord());
  CToolBase::OnAttachView(view);
}

void CEyedropperTool::SampleRect(const RectL& rect) {
  DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  // Cleared first, so that an early return or a failed rendering leaves no colour from an earlier
  // sample.
  m_sampled = NO_COLOUR;
  m_sampledOpacity = 0;
  if (record == nullptr || record->objects == nullptr) return;
  RectL whole = RectOfBox(0, 0, record->width, record->height), cut;
  if (!RectIntersect(&cut, &whole, &rect)) return;
  const int32_t w = RectWidth(cut), h = RectHeight(cut);
  // The visible objects as shown, and how much of them covers each pixel: all of it where
  // the base is drawn.
  ImageHeader* image = CreateImageLike(record->objects->bitmap, w, h);
  // Either image may be null; the test below then skips the rendering, and both frees still run.
  ImageHeader* coverage = ImageNewFilled(IMG_MASK8, w, h, 0);
  if (image && coverage &&
      DocRenderWithMask(image, coverage, 0, 0, record, &cut, DOC_RENDER_VISIBLE, DOC_BACK_PAPER)) {
    RectL all;
    RectOfImage(&all, image);
    m_sampled = AverageColor(image, all);
    // Coverage 0 to 255 becomes a truncated percentage: 128 gives 50, 254 gives 99, and only 255
    // gives 100.
    m_sampledOpacity = AverageColor(coverage, all).comp[0] * 100 / 255;
  }
  ImgFree(coverage);
  ImgFree(image);
}

int CEyedropperTool::Sample() {
  DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  const POINT p = GetCurrentImagePoint();
  if (record == nullptr || DocPickObject(record, &p, 1) == nullptr) {
    m_sampled = NO_COLOUR;
    m_sampledOpacity = 0;
    return 0;
  }
  const int mode = SampleMode();
  // The square reaches this far on each side of the point: with half 2, x = 10 covers 8 to 12,
  // five pixels. Rectangle mode gets 0, so hovering shows a single pixel.
  const int half = mode == SAMPLE_SQUARE3 ? 1 : mode == SAMPLE_SQUARE5 ? 2 : 0;
  SampleRect({p.x - half, p.y + half, p.x + half, p.y - half});
  return 1;
}

ColorRec CEyedropperTool::PickedColor() const {
  const DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  const ImageHeader* base = record && record->objects ? record->objects->bitmap : nullptr;
  ColorRec picked = m_sampled;
  // Without a base bitmap there is no palette to look in, and the index is passed on as it is.
  if (m_sampled.model == CLR_PALETTE_INDEX && base)
    ClrFromPaletteIndex(&picked, base->palette, &m_sampled);
  return picked;
}

void CEyedropperTool::Apply() {
  const ColorRec picked = PickedColor();
  // Ctrl is tested first, so it wins over Shift and the right button when they are combined.
  if (m_modifiers & TOOL_MOD_CTRL)
    ToolShell().selectColor(0, &picked);
  else if (m_modifiers & (TOOL_MOD_SHIFT | TOOL_MOD_RIGHT))
    ToolShell().setFillColor(&picked);
  else
    ToolShell().selectColor(1, &picked);
}

// XOR drawing: a second call with the same points erases the outline, so each drawing needs one
// matching erasure.
void CEyedropperTool::DrawRect() {
  const POINT a = GetStartDevicePoint(), b = GetCurrentDevicePoint();
  DrawXorRect(0, a.x, a.y, b.x, b.y, 0);
}

int CEyedropperTool::OnContextMenu(HWND window, LPARAM point) {
  if (m_rightButton) return 0;
  return CToolBase::OnContextMenu(window, point);
}

int CEyedropperTool::OnAction(int code) {
  const bool rect = SampleMode() == SAMPLE_RECT;
  const bool captured = m_view && ::GetCapture() == m_view->m_hWnd;
  switch (code) {
    case TOOL_PRESSED:
      m_stepImagePoints = 1;
      m_cancelled = 0;
      if (rect) DrawRect();
      return 1;
    case TOOL_RELEASED:
      m_stepImagePoints = 0;
      // Escape has already erased the outline; drawing again after a cancel would leave one on the
      // screen.
      if (rect && captured && !m_cancelled) DrawRect();
      return 1;
    case TOOL_MOVED:
      if (rect && captured && !m_cancelled) {
        const POINT a = GetStartDevicePoint(), p = GetPrevDevicePoint(), c = GetCurrentDevicePoint();
        // The first call erases the outline at the previous point and the second draws it at the
        // current one.
        DrawXorRect(0, a.x, a.y, p.x, p.y, 0);
        DrawXorRect(0, a.x, a.y, c.x, c.y, 0);
      }
      return 1;
    case TOOL_KEY_ESCAPE:
      if (rect && captured && !m_cancelled) {
        DrawRect();
        // Set before the capture is released, because Windows reports the capture change during
        // that call and handlers must already see the cancel.
        m_cancelled = 1;
        ::ReleaseCapture();
      }
      return 1;
    default:
      return 0;
  }
}

void CEyedropperTool::StartAtImagePoint(POINT point) {
  CToolBase::StartAtImagePoint(point);
  m_cancelled = 0;
  if (SampleMode() != SAMPLE_RECT) {
    Sample();
    Apply();
  }
}

void CEyedropperTool::MoveToImagePoint(POINT point) {
  CToolBase::MoveToImagePoint(point);
  if (SampleMode() != SAMPLE_RECT && m_buttonState == 1) {
    Sample();
    Apply();
  }
}

void CEyedropperTool::EndImagePoints() {
  CToolBase::EndImagePoints();
  if (m_cancelled) return;
  if (SampleMode() != SAMPLE_RECT) {
    Sample();
    Apply();
    return;
  }
  const POINT a = GetStartImagePoint(), b = GetCurrentImagePoint();
  // The order is x0, top, x1, bottom, so a drag in any direction works: (30, 10) to (12, 40) gives
  // 12, 40, 30, 10. A click without a drag gives one pixel.
  RectL r = {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
  WaitCursorBegin();
  SampleRect(r);
  WaitCursorEnd();
  Apply();
}

void CEyedropperTool::OnActionFeedback(int) {
  if (m_view == nullptr) return;
  // Hovering samples without applying, so the colours in use stay as they are. While the view has
  // the capture, the last sample is kept.
  if (!ToolViewCaptured(m_view)) Sample();
  ToolShell().statusPointColorValue(ToolView()->GetRecord(), GetCurrentImagePoint(), &m_sampled,
                                    m_sampledOpacity);
}

void CEyedropperTool::OnDetach() {
  if (m_view && ::GetCapture() == m_view->m_hWnd) {
    // The outline is erased while the view is still attached, since the drawing needs it; the base
    // detaches last.
    if (SampleMode() == SAMPLE_RECT && !m_cancelled) DrawRect();
    ::ReleaseCapture();
  }
  CToolBase::OnDetach();
}
