/*
 * Lays colour through each dab of a stroke and keeps a running colour per bristle. Setup turns the
 * tool state's percentages into jitter ranges and allocates the bristle array, BeginStroke loads
 * it with the foreground colour, PrepareDabs draws new jitters, and PaintDab blends, jitters and
 * composites. The spray variant swaps the dab mask for a random scatter and then runs the same
 * PaintDab.
 */
#include "tools/brushes/paint_stroke_engine.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "color/convert.h"
#include "document/doc_types.h"
#include "document/merge_names.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "tools/brushes/dab_paint.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CPaintStrokeEngine, CDabStrokeEngine)
IMPLEMENT_DYNAMIC(CSprayStrokeEngine, CPaintStrokeEngine)

namespace {

// The components a model mixes directly, 0 for the others.
int MixedComponents(int model) {
  switch (model) {
    case CLR_CMYK:
      return 4;
    case CLR_RGB:
    case CLR_LAB_OFFSET:
      return 3;
    case CLR_GRAY:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void StrokeBlendColour(ColorRec* a, const ColorRec& b, int p) {
  const int model = a->model;
  ColorRec other;
  ClrConvert(&other, model, &b);
  if (p >= 100) {
    *a = other;
    return;
  }
  if (model == CLR_BW) {
    if (p >= 50) *a = other;
    return;
  }
  if (const int n = MixedComponents(model)) {
    // At 25 percent a component of 200 blended with 100 gives (200 x 75 + 100 x 25) / 100 = 175;
    // the result cannot leave 0..255 while p stays in 0..100.
    for (int i = 0; i < n; ++i) a->comp[i] = uint8_t((a->comp[i] * (100 - p) + other.comp[i] * p) / 100);
    return;
  }
  // Hue is a two-byte word in models such as HLS, so averaging byte by byte would garble it; the
  // mix goes through RGB and back to A's model.
  ColorRec ra, rb;
  ClrConvert(&ra, CLR_RGB, a);
  ClrConvert(&rb, CLR_RGB, &b);
  for (int i = 0; i < 3; ++i) ra.comp[i] = uint8_t((ra.comp[i] * (100 - p) + rb.comp[i] * p) / 100);
  ClrConvert(a, model, &ra);
}

// With range 3 the remainder runs 0..6 and the result 3..-3; range 0 still draws a random number
// and gives 0.
int StrokeJitter(int range) { return range - std::rand() % (2 * range + 1); }

ColorRec StrokeJitteredColour(const ColorRec& colour, int hue, int lightness, int saturation,
                              const ColourShift& shift) {
  ColorRec out = colour;
  const int model = colour.model;
  if (hue || lightness || saturation) {
    ColorRec hls;
    ClrConvert(&hls, CLR_HLS, &colour);
    // The remainder of a negative number is negative in C++, hence the second one: hue 10 with
    // jitter -30 gives -20, then 340.
    const int h = ((ClrGetWord(hls, 0) + hue) % 360 + 360) % 360;
    ClrSetWord(&hls, 0, h);
    hls.comp[2] = uint8_t(std::clamp(hls.comp[2] + lightness, 0, 255));
    hls.comp[3] = uint8_t(std::clamp(hls.comp[3] + saturation, 0, 255));
    ClrConvert(&out, model, &hls);
  }
  if (shift.hue || shift.saturation || shift.brightness) {
    ColorRec hsb;
    ClrConvert(&hsb, CLR_HSB, &out);
    ClrSetWord(&hsb, 0, (ClrGetWord(hsb, 0) + shift.hue + 360) % 360);
    hsb.comp[2] = uint8_t(std::clamp(hsb.comp[2] + shift.saturation, 0, 255));
    hsb.comp[3] = uint8_t(std::clamp(hsb.comp[3] + shift.brightness, 0, 255));
    ClrConvert(&out, model, &hsb);
  }
  return out;
}

int StrokeColourUnder(ColorRec* out, const DocRecord* record, POINT p) {
  if (record == nullptr || record->width < 1 || record->height < 1) return 0;
  // The size test above keeps the upper bound from dropping below 0, which std::clamp does not
  // allow. A point at -5 reads column 0.
  p.x = std::clamp<LONG>(p.x, 0, record->width - 1);
  p.y = std::clamp<LONG>(p.y, 0, record->height - 1);
  const ObjectNode* node = DocPickObject(record, &p, 1);
  if (node == nullptr || node->bitmap == nullptr) return 0;
  return ImgGetPixel(out, node->bitmap, p.x - node->rect.x0, p.y - node->rect.bottom) &&
         out->model != CLR_NONE;
}

CPaintStrokeEngine::~CPaintStrokeEngine() { delete[] m_colours; }

void CPaintStrokeEngine::Setup(ToolState* s) {
  CDabStrokeEngine::Setup(s);
  if (s == nullptr) return;
  m_hueRange = ToolStateGetValue1(s) * 360 / 100;
  m_lightnessRange = ToolStateGetValue2(s) * 255 / 100;
  m_saturationRange = ToolStateGetValue3(s) * 255 / 100;
  m_mergeModeId = s->nib.mergeModeId;
  delete[] m_colours;
  // Allocated after the base's Setup because the array is as long as m_bristleCount. On failure
  // the pointer stays null, and the painting methods below test it and paint nothing.
  m_colours = new (std::nothrow) BristleColour[m_bristleCount]();
  if (m_colours == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  m_mix = m_mixBase = s->nib.colorMix;
}

void CPaintStrokeEngine::Release() {
  delete[] m_colours;
  m_colours = nullptr;
  CDabStrokeEngine::Release();
}

void CPaintStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  if (m_colours) {
    ColorRec paint = ClrPlain(CLR_RGB, 0, 0, 0, 0);
    if (tool && tool->m_ctx) CtxGetForeColor(&paint, tool->m_ctx);
    for (int i = 0; i < m_bristleCount; ++i) m_colours[i].colour = paint;
  }
  CDabStrokeEngine::BeginStroke(tool, source, target);
}

void CPaintStrokeEngine::PaintDabs() {
  if (m_colours) CDabStrokeEngine::PaintDabs();
}

void CPaintStrokeEngine::PrepareDabs() {
  if (m_keep) return;  // painted ahead: no random numbers drawn
  ScatterBristles();
  if (m_colours == nullptr) return;
  // With no range set, no random number is drawn for the jitters; with a single range set, the
  // other two still draw and get 0.
  const bool still = m_hueRange == 0 && m_lightnessRange == 0 && m_saturationRange == 0;
  for (int i = 0; i < m_bristleCount; ++i) {
    BristleColour& c = m_colours[i];
    c.hueJitter = still ? 0 : StrokeJitter(m_hueRange);
    c.lightnessJitter = still ? 0 : StrokeJitter(m_lightnessRange);
    c.saturationJitter = still ? 0 : StrokeJitter(m_saturationRange);
  }
}

void CPaintStrokeEngine::PaintDab(POINT source, const RectL&, POINT, const RectL& targetRect,
                                  ImageHeader* mask, const RectL& maskRect, int bristle) {
  if (m_source == nullptr || m_colours == nullptr) return;
  BristleColour& c = m_colours[bristle];
  // Painted ahead, the bristle keeps its colour for the dabs that count.
  if (m_pickup != 0 && m_keep == nullptr) {
    ColorRec under;
    if (StrokeColourUnder(&under, m_source, source)) StrokeBlendColour(&c.colour, under, m_pickup);
    if (m_owner && m_owner->m_ctx) {
      ColorRec paint;
      CtxGetForeColor(&paint, m_owner->m_ctx);
      // The pull back to the paint colour follows the pick-up and uses a third of the setting: 30
      // blends 10 percent, and 2 blends nothing by integer division.
      StrokeBlendColour(&c.colour, paint, m_mix / 3);
    }
  }
  MarkChanged(targetRect);
  // The jitter goes into a copy, so it does not pile up in the bristle from dab to dab, as the
  // pick-up does.
  const ColorRec colour = StrokeJitteredColour(c.colour, c.hueJitter, c.lightnessJitter,
                                               c.saturationJitter, m_shift);
  CtxSetMergeMode(m_ctx, MergeModeFromStringId(m_mergeModeId));
  DabPaintColour(m_ctx, m_target, colour, targetRect, mask, maskRect);
  CtxSetMergeMode(m_ctx, 0);
}

void CSprayStrokeEngine::Setup(ToolState* s) {
  CPaintStrokeEngine::Setup(s);
  if (s) m_density = s->nib.amount;
}

void CSprayStrokeEngine::PaintDab(POINT source, const RectL& sourceRect, POINT target,
                                  const RectL& targetRect, ImageHeader* mask,
                                  const RectL& maskRect, int bristle) {
  const int w = mask->width, h = mask->height;
  ImageHeader* spray = NibMaskCreate(w, h);
  if (spray == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  // Density 50 on a 20 x 10 mask makes 100 picks; the 64-bit product keeps large masks from
  // overflowing.
  const int picks = int(int64_t{m_density} * h * w / 100);
  for (int i = 0; i < picks; ++i) {
    // Picks may hit the same pixel again and then add up, held at 255: a mask value of 100 gives
    // 200 after two hits and 255 after three.
    const int x = std::rand() % w, y = std::rand() % h;
    uint8_t* to = ImgPixelAddress(spray, x, y);
    *to = uint8_t(std::min(255, *to + *ImgPixelAddress(mask, x, y)));
  }
  CPaintStrokeEngine::PaintDab(source, sourceRect, target, targetRect, spray, maskRect, bristle);
  ImgFree(spray);
}
