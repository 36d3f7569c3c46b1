/*
 * Shows a reduced copy of the edited document area with the current fill composited over it, and
 * lets the user drag the handles of a graded transparency. SetUp fits the area into the control,
 * and the first paint builds the reduced images, which later paints reuse. Press and Drag move the
 * handles in client pixels; Release converts them to preview coordinates and renders the
 * transparency mask again. Paint joins that mask with the selection and coverage masks, and
 * HandlesToDocument scales the same handles up to the full-size area.
 */
#include "tools/settings/fill_preview.h"

#include <algorithm>
#include <cmath>

#include "color/color_rec.h"
#include "document/commands/fill_command.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/render.h"
#include "foundation/report.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/box_fill.h"
#include "raster/fills/pattern.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_utils.h"
#include "tools/gradient_fill.h"
#include "tools/gradient_paint.h"
#include "tools/settings/fill_sheet.h"
#include "tools/tool_shell.h"

namespace {

// A press this close to a handle (client pixels) takes it.
constexpr int HIT_RADIUS = 8;
constexpr int HANDLE_HALF = 3;
constexpr uint32_t COMPOSITE_FLAGS = 0x30000;
constexpr int THUMB_BACKGROUND = 5, THUMB_STYLE = 15;

ColorRec Grey(int level) { return ClrPlain(CLR_GRAY, uint8_t(level), 0, 0, 0); }

ImageHeader* NewMask(int32_t w, int32_t h) {
  const ColorRec clear = Grey(0);
  return ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, &clear, nullptr);
}

// `source` stretched over the whole of `target`.
int StretchInto(ImageHeader* target, ImageHeader* source) {
  RectL to, from;
  RectOfImage(&to, target);
  RectOfImage(&from, source);
  return ImgComposite(nullptr, target, 0, 0, target->width, target->height, &to, source, 0, 0,
                      source->width, source->height, &from, COMP_PLAIN);
}

}  // namespace

int FillRenderTransparency(DrawContext* ctx, ImageHeader* target, int type, const RectL& rect,
                           const POINT* handles, int startLevel, int endLevel) {
  // A type outside the range answers 0 with the target untouched. For the others `handles` must
  // point to three entries, because all three are copied whatever the type uses.
  if (!target || type <= FILL_TRANSPARENCY_NONE || type >= FILL_TRANSPARENCY_TYPES) return 0;
  const GradientFrame frame = {type, rect, {handles[0], handles[1], handles[2]},
                               GRADIENT_HUE_NONE};
  return GradientPaint(ctx, target, frame, Grey(startLevel), Grey(endLevel));
}

CFillPreviewWnd::CFillPreviewWnd() {
  m_ctx = CtxCreate();
  m_fillCtx = CtxCreate();
  // The contexts start with fills of their own; the preview's fills are lent.
  if (m_ctx) ImgFillFree(CtxSetFill(m_ctx, nullptr));
  if (m_fillCtx) ImgFillFree(CtxSetFill(m_fillCtx, nullptr));
}

CFillPreviewWnd::~CFillPreviewWnd() {
  FreeMask();
  ImgFree(m_previewImage);
  ImgFree(m_previewMask);
  ImgFree(m_selectionMask);
  for (DrawContext* ctx : {m_ctx, m_fillCtx}) {
    if (!ctx) continue;
    // The fill is taken out first, so that no lent fill goes with the context.
    CtxSetFill(ctx, nullptr);
    CtxFree(ctx);
  }
}

void CFillPreviewWnd::FreeMask() {
  ImgFree(m_mask);
  m_mask = nullptr;
}

void CFillPreviewWnd::SetUp(CFillSheet* sheet, HWND control, const RectL& editRect) {
  m_sheet = sheet;
  m_editRect = editRect;
  if (control) {
    SubclassWindow(control);
    ::GetClientRect(control, &m_client);
  }
  // The area fitted into the client with its proportions kept, at least 1 x 1.
  const int64_t ew = std::max(1, RectWidth(editRect)), eh = std::max(1, RectHeight(editRect));
  // Leaves one pixel free on each side. An area of 400 x 200 in a client of 102 x 102 starts from
  // 100 x 100; 100 * 200 is not above 100 * 400, so the height becomes 100 * 200 / 400 = 50 and
  // both scales are 4.0.
  int64_t pw = std::max<LONG>(1, m_client.right - m_client.left - 2);
  int64_t ph = std::max<LONG>(1, m_client.bottom - m_client.top - 2);
  if (pw * eh > ph * ew)
    pw = std::max<int64_t>(1, ph * ew / eh);
  else
    ph = std::max<int64_t>(1, pw * eh / ew);
  // The corners are inclusive and y runs upwards: a 100 x 50 preview spans x 0 to 99 and y from 0
  // at the bottom to 49 at the top.
  m_previewRect = {0, int32_t(ph - 1), int32_t(pw - 1), 0};
  m_workRect = m_previewRect;
  m_scaleX = double(ew) / double(pw);
  m_scaleY = double(eh) / double(ph);
  // No type laid out yet, so ResetHandles cannot take the handles for current ones and skip its
  // work.
  m_type = -1;
  ResetHandles(0);
}

// Flips y and adds the centring offsets. With a 100 x 50 preview in a 102 x 102 client these are 1
// and 26, so image point (0, 49) lands on (1, 26) and (0, 0) on (1, 75).
POINT CFillPreviewWnd::ToDevice(POINT p) const {
  // The preview centred in the client, its top row at the preview's height.
  const LONG ox = (m_client.right - RectWidth(m_previewRect)) / 2;
  const LONG oy = (m_client.bottom - RectHeight(m_previewRect)) / 2;
  return {ox + p.x, oy + m_previewRect.top - p.y};
}

// The exact inverse of ToDevice with the same offsets, so a handle that was not moved returns to
// its old place. Nothing is clamped: a point outside the preview gives coordinates outside its
// rectangle.
POINT CFillPreviewWnd::ToImage(POINT p) const {
  const LONG ox = (m_client.right - RectWidth(m_previewRect)) / 2;
  const LONG oy = (m_client.bottom - RectHeight(m_previewRect)) / 2;
  return {p.x - ox, m_previewRect.top - (p.y - oy)};
}

// Drawing and hit tests read the device copies, so this has to follow a change of m_handles made
// in image coordinates.
void CFillPreviewWnd::Project() {
  for (int i = 0; i < m_handleCount; ++i) m_deviceHandles[i] = ToDevice(m_handles[i]);
}

// Without `reset`, handles already laid out for the sheet's type are kept. On a change of type
// GradientLayOut is told the previous one; a reset or a first layout passes GRADIENT_NONE instead.
void CFillPreviewWnd::ResetHandles(int reset) {
  const int32_t type = m_sheet ? m_sheet->TransparencyType() : FILL_TRANSPARENCY_NONE;
  if (!reset && type == m_type) return;
  m_handleCount = GradientLayOut(type, reset || m_type < 0 ? GRADIENT_NONE : m_type, m_workRect,
                                 m_handles);
  // After a reset the linear gradient starts exactly at the left edge of the work area.
  if (reset && type == GRADIENT_LINEAR) m_handles[0].x = m_workRect.x0;
  m_type = type;
  Project();
}

// Writes all three points; those beyond the handle count are mapped from (0, 0).
void CFillPreviewWnd::HandlesToDocument(POINT* out) const {
  for (int i = 0; i < 3; ++i) {
    const POINT p = i < m_handleCount ? m_handles[i] : POINT{0, 0};
    // Handles may lie outside the area, so rounding goes through floor: -2.6 becomes floor(-2.1) =
    // -3, where a plain cast would give -2. At a scale of 4.0 a handle 25 from the left edge lands
    // 100 from the area's.
    out[i] = {m_editRect.x0 + LONG(std::floor((p.x - m_workRect.x0) * m_scaleX + 0.5)),
              m_editRect.bottom + LONG(std::floor((p.y - m_workRect.bottom) * m_scaleY + 0.5))};
  }
}

int CFillPreviewWnd::RenderGradient(ImageHeader* target, int type, int startLevel,
                                    int endLevel) {
  return FillRenderTransparency(m_ctx, target, type, m_workRect, m_handles, startLevel, endLevel);
}

void CFillPreviewWnd::RenderTransparency() {
  if (!m_sheet) return;
  // Cleared before the work, so a failed render is not repeated until the mask is marked stale
  // again.
  m_sheet->m_maskStale = 0;
  const int32_t type = m_sheet->TransparencyType();
  if (type == FILL_TRANSPARENCY_NONE) {
    FreeMask();
  } else {
    if (!m_mask) m_mask = NewMask(RectWidth(m_workRect), RectHeight(m_workRect));
    const int32_t* words = m_sheet->m_block->words;
    // The mask is reused between renders, so it is set back to 0 before the gradient is painted.
    // On failure it is freed, and FillMask then goes on without it.
    if (!m_mask || !ImgFillLevel(m_mask, 0) ||
        !RenderGradient(m_mask, type, FillTransparencyLevel(words[FILL_WORD_START]),
                        FillTransparencyLevel(words[FILL_WORD_END])))
      FreeMask();
    m_sheet->EnableReset();
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// RenderGradient reads its rectangle and handles from the members, so the swatch's frame is put
// there and the preview's is restored afterwards. Needs a sheet.
void CFillPreviewWnd::RenderSwatch(ImageHeader* image, int startLevel, int endLevel) {
  // The swatch takes the place of the preview's own frame for the while.
  POINT handles[3] = {m_handles[0], m_handles[1], m_handles[2]};
  const RectL work = m_workRect;
  const int32_t count = m_handleCount, type = m_type;
  RectOfImage(&m_workRect, image);
  ResetHandles(1);
  m_type = -1;
  RenderGradient(image, m_sheet->TransparencyType(), startLevel, endLevel);
  for (int i = 0; i < 3; ++i) m_handles[i] = handles[i];
  m_workRect = work;
  m_handleCount = count;
  m_type = type;
  // ResetHandles projected the swatch's handles, so the device copies are made again from the
  // restored ones.
  Project();
  // Waits until the preview's own frame is back, because the mask is rendered with it.
  if (m_sheet->m_maskStale) RenderTransparency();
}

// Builds the reduced images once. A failure is remembered, so repaints neither try nor report it
// again; a missing sheet or document is not, so a later paint can still succeed.
bool CFillPreviewWnd::BuildPreview() {
  if (m_previewImage) return true;
  if (m_buildFailed || !m_sheet || !m_sheet->m_document) return false;
  DocRecord* record = m_sheet->m_document->record;
  const ImageHeader* base = record && record->objects ? record->objects->bitmap : nullptr;
  const int32_t w = RectWidth(m_editRect), h = RectHeight(m_editRect);
  const int32_t pw = RectWidth(m_previewRect), ph = RectHeight(m_previewRect);
  ImageHeader* area = base && w > 0 && h > 0 ? CreateImageLike(base, w, h) : nullptr;
  ImageHeader* cover = area ? NewMask(w, h) : nullptr;
  // The area and its coverage are rendered at full size and then stretched down, so for a moment
  // this needs memory for the whole edited area.
  bool ok = cover && DocRenderWithMask(area, cover, 0, 0, record, &m_editRect, 1, 6);
  if (ok) {
    m_previewImage = CreateImageLike(area, pw, ph);
    m_previewMask = NewMask(pw, ph);
    ok = m_previewImage && m_previewMask && StretchInto(m_previewImage, area) &&
         StretchInto(m_previewMask, cover);
  }
  if (ok && record->mask) {
    // The document's mask is of the document's size: its part over the area is reduced.
    m_selectionMask = NewMask(pw, ph);
    // Reading starts at the area's lower left corner within the document's mask: for an area at
    // (50, 20) of 400 x 200, that part is reduced to the preview's 100 x 50.
    ok = m_selectionMask &&
         ImgComposite(nullptr, m_selectionMask, 0, 0, pw, ph, &m_previewRect, record->mask,
                      m_editRect.x0, m_editRect.bottom, w, h, &m_editRect, COMP_PLAIN);
  }
  ImgFree(area);
  ImgFree(cover);
  if (!ok) {
    ImgFree(m_previewImage);
    ImgFree(m_previewMask);
    ImgFree(m_selectionMask);
    m_previewImage = m_previewMask = m_selectionMask = nullptr;
    m_buildFailed = true;
    ReportNoMemoryAt(__FILE__, __LINE__);
  }
  return ok;
}

void CFillPreviewWnd::Paint(HDC dc) {
  if (!BuildPreview()) return;
  // The fill goes onto a copy, so the cached preview can serve the next paint.
  ImageHeader* shown = ImgDuplicate(m_previewImage);
  const int32_t pw = m_previewImage->width, ph = m_previewImage->height;
  // A hidden base shows the checker where no object covers the area.
  const ObjectNode* base = m_sheet->m_document->record->objects;
  if (shown && base && !base->visible) {
    ColorRec first, second;
    DocHooksOf().getCheckerColors(&first, &second);
    ImgFillPatternMasked(shown, m_previewMask, nullptr, 0, 0, pw, ph, 0, 0, &first, &second);
  }
  ImageHeader* filled = shown ? CreateImageLike(m_previewImage, pw, ph) : nullptr;
  const POINT origin = {0, 0};
  bool ok = filled && m_fill && m_fillCtx;
  if (ok) {
    // The fill is lent to the context for this one call and taken out again straight after it.
    CtxSetFill(m_fillCtx, const_cast<FillRec*>(m_fill));
    ok = ImgFillBox(m_fillCtx, filled, &origin, pw, ph);
    CtxSetFill(m_fillCtx, nullptr);
  }
  // Tells a lack of memory from having no mask: a null mask without failure composites the fill
  // unmasked, while a failure skips the composite and shows the document without the fill.
  bool failed = false;
  ImageHeader* through = ok ? FillMask(&failed) : nullptr;
  if (ok && !failed) {
    if (through) ImgSetMask(nullptr, nullptr, filled, through, nullptr);
    const int code = MergeModeFromStringId(m_sheet->m_block->words[FILL_WORD_MERGE]);
    ok = ImgComposite(m_fillCtx, shown, 0, 0, pw, ph, nullptr, filled, 0, 0, pw, ph, nullptr,
                      uint32_t(code) | COMPOSITE_FLAGS | (through ? COMP_SOURCE_MASK : 0));
    // The mask is detached again because it and the filled image are freed separately below.
    if (through) ImgSetMask(nullptr, nullptr, filled, nullptr, nullptr);
  }
  ImgFree(through);
  ImgFree(filled);
  // Grey shown through ink curves is drawn in the palette's colours, typed as paletted for the
  // while.
  ImageHeader* drawn = shown ? shown : m_previewImage;
  PaletteRec* inks = m_sheet->m_document->record->colorMode == DOC_MODE_INKS
                         ? m_sheet->m_document->record->palette
                         : nullptr;
  // When the copy could not be made, `drawn` is the cached preview itself, and the palette
  // attached below belongs to the document. The image's own type, flags and palette are therefore
  // put back after drawing and before anything is freed.
  const int32_t type = drawn->type, flags = drawn->flags;
  PaletteRec* palette = drawn->palette;
  if (inks && type == IMG_GRAY8) ImageAttachPalette(drawn, inks);
  const RECT box = {0, 0, m_client.right - 1, m_client.bottom - 1};
  ToolShell().drawThumbnail(dc, &box, drawn, THUMB_BACKGROUND, THUMB_STYLE);
  drawn->type = type;
  drawn->flags = flags;
  drawn->palette = palette;
  ImgFree(shown);
  DrawHandles(dc);
}

// Joins the masks that exist into a new image which the caller frees; the first is duplicated, so
// the members stay unchanged. Null with `failed` false means there was no mask at all. In object
// mode the coverage mask is left out.
ImageHeader* CFillPreviewWnd::FillMask(bool* failed) const {
  const bool objectMode = m_sheet->m_document->objectModeFlags & 2;
  ImageHeader* parts[3] = {m_selectionMask, m_mask, objectMode ? nullptr : m_previewMask};
  ImageHeader* through = nullptr;
  for (ImageHeader* part : parts) {
    if (!part) continue;
    if (!through) {
      through = ImgDuplicate(part);
      if (!through) break;
    } else {
      ImgMergeRect(nullptr, through, 0, 0, part, 0, 0, part->width, part->height, 0);
    }
  }
  *failed = !through && (parts[0] || parts[1] || parts[2]);
  return through;
}

void CFillPreviewWnd::DrawHandles(HDC dc) {
  if (m_handleCount == 0) return;
  // A white pen in XOR mode inverts what lies beneath, so the handles show on dark and light parts
  // alike.
  const int mode = ::SetROP2(dc, R2_XORPEN);
  const HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
  const HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
  for (int i = 0; i < m_handleCount; ++i) {
    const POINT p = m_deviceHandles[i];
    ::Rectangle(dc, p.x - HANDLE_HALF - 1, p.y - HANDLE_HALF - 1, p.x + HANDLE_HALF + 1,
                p.y + HANDLE_HALF + 1);
  }
  // The centred types close the triangle of their handles.
  if (m_handleCount > 1) {
    // Fewer points than the array holds may be drawn: with two handles the line stops at the
    // second, and the third entry is ignored.
    const POINT line[4] = {m_deviceHandles[0], m_deviceHandles[1], m_deviceHandles[2],
                           m_deviceHandles[0]};
    ::Polyline(dc, line, GradientIsCentred(m_type) ? 4 : m_handleCount);
  }
  ::SelectObject(dc, brush);
  ::SelectObject(dc, pen);
  ::SetROP2(dc, mode);
}

void CFillPreviewWnd::Press(POINT at) {
  ::SetCapture(m_hWnd);
  m_lastPoint = at;
  m_activeHandle = -1;
  m_newHandles = 0;
  if (m_sheet->TransparencyType() <= FILL_TRANSPARENCY_UNIFORM) {
    // A press without a graded transparency starts a linear one.
    m_sheet->SetTransparencyType(GRADIENT_LINEAR);
    ResetHandles(0);
  } else {
    // The loop runs to the end, so where handles overlap the one with the highest index is taken.
    for (int i = 0; i < m_handleCount; ++i) {
      const POINT h = m_deviceHandles[i];
      if (std::abs(at.x - h.x) <= HIT_RADIUS && std::abs(at.y - h.y) <= HIT_RADIUS)
        m_activeHandle = i;
    }
  }
  if (m_activeHandle < 0) {
    // A press away from the handles starts a new gradient: all handles collapse onto the point and
    // the last one follows the pointer. A linear gradient just started above comes this way too,
    // as no handle is active yet.
    m_newHandles = 1;
    for (int i = 0; i < m_handleCount; ++i) m_deviceHandles[i] = at;
    m_activeHandle = m_handleCount - 1;
  } else if (m_type == GRADIENT_ELLIPSE && m_activeHandle != 1) {
    // Handle 1 is the centre, so 2 minus the active index is the opposite end, 0 for 2 and 2 for
    // 0. Its distance is measured once at the press and handed to each drag step; a centre at (10,
    // 10) and an end at (13, 14) give 5.
    const POINT o = m_deviceHandles[2 - m_activeHandle], c = m_deviceHandles[1];
    m_radius = std::hypot(double(o.x - c.x), double(o.y - c.y));
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CFillPreviewWnd::Drag(POINT at) {
  if (m_activeHandle < 0 || GradientHandleCount(m_type) == 0) return;
  // The step is taken from the previous event, so it has to be computed before m_lastPoint moves
  // on.
  const POINT step = {at.x - m_lastPoint.x, at.y - m_lastPoint.y};
  m_lastPoint = at;
  // Only the device copies move during a drag; m_handles and the mask keep their old state until
  // the release.
  GradientDragStep(m_type, m_deviceHandles, m_activeHandle, at, step, m_newHandles, m_radius);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CFillPreviewWnd::Release() {
  ::ReleaseCapture();
  // RenderTransparency works from m_handles, so the dragged points are converted before it runs.
  for (int i = 0; i < m_handleCount; ++i) m_handles[i] = ToImage(m_deviceHandles[i]);
  m_activeHandle = -1;
  m_sheet->m_maskStale = 1;
  RenderTransparency();
}

LRESULT CFillPreviewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The signed macros matter during capture, when the pointer may be left of or above the client
  // and its coordinates negative.
  const POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint validates the window even when Paint returns early, so a preview that could not
      // be built does not bring WM_PAINT back endlessly.
      const HDC dc = ::BeginPaint(m_hWnd, &paint);
      Paint(dc);
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, so it is not painted ahead of the preview and does not
      // flicker.
      return 1;
    case WM_LBUTTONDOWN:
      if (m_sheet) Press(at);
      return 0;
    case WM_MOUSEMOVE:
      // The capture test limits dragging to a press that began in this window.
      if (m_sheet && ::GetCapture() == m_hWnd) Drag(at);
      return 0;
    case WM_LBUTTONUP:
      if (m_sheet && ::GetCapture() == m_hWnd) Release();
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
