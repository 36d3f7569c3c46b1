/*
 * Turns tool settings and a run of dab positions into one PaintDab call per bristle. Setup copies
 * the settings into the nib and the step fields, and must run before painting because it allocates
 * the bristles. BeginStroke then resets what gathers along a stroke. For a position,
 * SetDabPosition stores the point, ApplyDynamics alters the nib, and PaintDabs works out mask and
 * rectangles for the virtual PaintDab. Areas gathered with AddDirty reach the views through
 * InvalidateDirty, which also clears them.
 */
#include "tools/brushes/stroke_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/outlines.h"
#include "foundation/report.h"
#include "platform/user/paint.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_utils.h"
#include "raster/runs/mask_rec.h"
#include "tools/brushes/brush_nib.h"
#include "tools/brushes/dab_keep.h"
#include "tools/brushes/stroke_constants.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"
#include "ui/options/noise_image.h"

IMPLEMENT_DYNAMIC(CStrokeEngine, CFwObject)
IMPLEMENT_DYNAMIC(CDabStrokeEngine, CStrokeEngine)

namespace {

// What the dynamics saw last, for every engine.
int g_lastStrokeValue = 0;
// ApplyDynamics compares against this pair to skip work when neither input moved. BeginStroke does
// not reset it, so the comparison carries over from one stroke to the next.
int g_lastPressure = 0;

// Rounded to the nearest integer, halves away from zero.
int Round(double value) { return int(std::lround(value)); }

// Floor division by 256.
int PixelOf(int subPixel) { return subPixel >> 8; }

}  // namespace

void StrokeDynamicsForget() { g_lastStrokeValue = g_lastPressure = 0; }

CStrokeEngine::CStrokeEngine() {
  m_nib = new (std::nothrow) CBrushNib;
  if (m_nib) m_nib->SetTexture(UiNoiseImage());
  m_ctx = CtxCreate();
  if (m_nib == nullptr || m_ctx == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
}

CStrokeEngine::~CStrokeEngine() {
  delete[] m_bristles;
  m_bristles = nullptr;
  delete m_nib;
  if (m_ctx) CtxFree(m_ctx);
}

void CStrokeEngine::CaptureSource(CToolBase*) {}

int CStrokeEngine::GetSize() {
  int size = 0;
  if (m_nib) m_nib->GetSize(&size);
  return size;
}

void CStrokeEngine::Setup(ToolState* s) {
  m_state = s;
  if (m_nib == nullptr || s == nullptr) return;
  auto& n = s->nib;
  m_nib->Build(n.nibShape, s->nibImage, n.size, 100 - n.roundness, n.angle, n.softness,
               n.antiAlias);
  m_nib->SetTransparency(n.transparency);
  m_nib->SetTextureEdgeDepth(n.textureEdgeDepth);
  m_nib->SetTextureCoreDepth(n.textureCoreDepth);
  // n refers to the state itself, so the duplicate is stored there and the next Setup with this
  // state finds it instead of copying again.
  if (n.textureImage == nullptr && UiNoiseImage()) n.textureImage = ImgDuplicate(UiNoiseImage());
  m_nib->SetTexture(n.textureImage);

  m_subPixel = n.antiAlias;
  m_bristleCount = n.bristles > 0 ? n.bristles : 1;
  delete[] m_bristles;
  // The parentheses zero the offsets, so bristles sit on the dab position until ScatterBristles
  // moves them.
  m_bristles = new (std::nothrow) BristleOffset[m_bristleCount]();
  if (m_bristles == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  m_spacing = n.spacing;
  m_minStep = n.minStep;
  m_maxBoost = n.maxExtraStep;
  m_scatter = n.scatter;
  m_pickup = m_pickupBase = n.pickup;

  // A step of no length would lay every dab on one point: at least one pixel.
  m_step = Round(m_spacing * GetSize() / 100.0) * 256;
  // GetSize asks the nib, so Build has to come first. Spacing 25 on a 30 pixel nib gives 7.5,
  // rounded to 8 pixels or 2048; an m_minStep of 10 raises that to 2560.
  m_step = std::max({m_step, m_minStep * 256, STROKE_STEP_MIN});
  m_stepBoost = m_maxBoost * 256;

  // Fade 0 gives t = 0 and a step of 0, which switches fading off everywhere. Fade 100 gives the
  // whole second factor: with transparency 20 that is 40 percent added per painted position. The
  // division there is between integers, so transparency 25 gives 37, not 37.5.
  const double t = n.fade / 100.0;
  m_fadeStep = (1 - std::pow(1 - t * t * t * t, STROKE_FADE_EXPONENT)) *
               double((100 - n.transparency) / 2);

  // Stays null for nibs not made from an image, so the swap below also removes the mask left by an
  // earlier image nib.
  MaskRec* record = nullptr;
  if (n.nibShape == NIB_IMAGE && s->nibImage) {
    ImageHeader* mask = nullptr;
    if (m_nib->GetDabMask(&mask, nullptr)) record = MaskRecFromGray(mask, nullptr, 1);
    if (record == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return;
    }
  }
  // The setter hands back the record it replaced, and freeing that one falls to this method.
  if (MaskRec* old = ToolStateSetNibMask(s, record)) MaskRecFree(old);
}

void CStrokeEngine::AttachDocument(CImageDocument*) {}

// Without bristles PaintDabs lays nothing until the next Setup. A second call is harmless, as the
// pointer is nulled.
void CStrokeEngine::Release() {
  delete[] m_bristles;
  m_bristles = nullptr;
  m_source = nullptr;
}

void CStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  m_owner = tool;
  m_source = source;
  m_target = target;
  // Pixels that take no partial coverage: whole-pixel dabs without anti-aliasing.
  const DocRecord* shown =
      tool && tool->m_view ? static_cast<CToolView*>(tool->m_view)->GetRecord() : target;
  if (shown && shown->objects && shown->objects->bitmap) {
    const int type = shown->objects->bitmap->type;
    const bool plain = type == IMG_BITS1 || type == IMG_PALETTED ||
                       (shown->editMode == DOC_EDIT_IMAGE && shown->colorMode == DOC_MODE_INKS);
    // This overrides the anti-aliasing Setup took from the state, and nothing here turns it back
    // on before the next Setup.
    if (plain) {
      if (m_nib) m_nib->SetAntiAlias(0);
      m_subPixel = 0;
    }
  }
  // Dropped before PrepareDabs, whose base version would otherwise push a rectangle left from
  // earlier painting.
  ClearDirty();
  PrepareDabs();
  if (m_fadeStep != 0) m_fade = 0;
  m_pickup = m_pickupBase;
  m_mix = m_mixBase;
  m_shift = {0, 0, 0};
}

void CStrokeEngine::ApplyDynamics(int, int a, int, int b) {
  const bool bChanged = b != g_lastPressure;
  const bool aChanged = a != g_lastStrokeValue;
  // With a fade running the nib has to be adjusted at each position, even when pressure and stroke
  // value stand still.
  if (!bChanged && !aChanged && m_fadeStep == 0) return;
  if (m_nib == nullptr || m_state == nullptr) return;
  const ToolState* s = m_state;
  const int flags = s->pressureFlags;
  const int* range = s->pressureAmounts;
  double d = 0;
  if (aChanged) {
    // A parabola: d is 0 at a = 0, rises to 1 where a * STROKE_VALUE_FACTOR is 1, and is back at 0
    // where it is 2. At 0.5, x is -0.5 and d is 0.75.
    const double x = a * STROKE_VALUE_FACTOR - 1;
    d = 1 - x * x;
  }
  bool sizeChanged = false, softnessChanged = false;
  int size = s->nib.size;
  if (((flags & 1) && bChanged) || aChanged) {
    if ((flags & 1) && (bChanged || aChanged)) {
      // Starts from the state's size, not the last dab's, so changes do not pile up. Size 40 with
      // amount 50 can gain 20; where b times the factor is 0.5 it gains 10 and becomes 50, before
      // clamping.
      size += Round(b * (s->nib.size * range[0] / 100.0) * STROKE_PRESSURE_FACTOR);
      size = std::clamp(size, STROKE_SIZE_MIN, STROKE_SIZE_MAX);
    }
    if (aChanged) size += int(s->nib.softness * size * d * STROKE_SIZE_FACTOR);
    // Unlike in Setup the step may hold part of a pixel: size 30 at spacing 25 gives 1920, which
    // is 7.5 pixels.
    m_step = std::max(size * m_spacing * 256 / 100, STROKE_STEP_MIN);
    sizeChanged = true;
  }
  if (((flags & 2) && bChanged) || aChanged || m_fadeStep != 0) {
    int t = s->nib.transparency;
    if ((flags & 2) && bChanged)
      t = std::clamp(t + Round(-range[1] * b * STROKE_PRESSURE_FACTOR), 0, 100);
    if (m_fadeStep != 0) t += int(m_fade);
    if (aChanged) t = int((1 - d) * t + d * STROKE_VALUE_TRANSPARENCY);
    // m_fade keeps growing for as long as the stroke lasts, so the sum is capped at full
    // transparency here.
    m_nib->SetTransparency(std::min(t, 100));
  }
  if ((flags & 4) && bChanged) {
    m_nib->SetSoftness(
        std::clamp(s->nib.softness + Round(range[2] * b * STROKE_PRESSURE_FACTOR), 0, 100));
    softnessChanged = true;
  }
  // The hue amount is applied with a minus sign, the others with a plus. An amount of 90 where b
  // times the factor is 0.5 shifts the hue by -45.
  if (bChanged) {
    if (flags & 8)
      m_shift.hue = std::clamp(Round(-range[3] * b * STROKE_PRESSURE_FACTOR), -360, 360);
    if (flags & 16)
      m_shift.saturation = std::clamp(Round(range[4] * b * STROKE_PRESSURE_FACTOR), -255, 255);
    if (flags & 32)
      m_shift.brightness = std::clamp(Round(range[5] * b * STROKE_PRESSURE_FACTOR), -255, 255);
    if (flags & 64)
      m_nib->SetTextureCoreDepth(std::clamp(
          s->nib.textureCoreDepth + Round(range[6] * b * STROKE_PRESSURE_FACTOR), 0, 100));
    if (flags & 128)
      m_pickup = std::clamp(m_pickupBase + Round(range[7] * b * STROKE_PRESSURE_FACTOR), 0, 100);
    if (flags & 256)
      m_mix = std::clamp(m_mixBase + Round(range[8] * b * STROKE_PRESSURE_FACTOR), 0, 100);
  }
  // One branch or the other, so a dab that changes both size and softness rebuilds the nib here
  // once.
  if (sizeChanged)
    m_nib->Rebuild(-1, nullptr, size, -1, -1, -1, -1);
  else if (softnessChanged)
    m_nib->Rebuild(-1, nullptr, -1, -1, -1, -1, -1);
  // Stored last: a call that returned early for want of a nib or state leaves the change to be
  // seen by the next one.
  g_lastPressure = b;
  g_lastStrokeValue = a;
}

void CStrokeEngine::PaintDabs() {
  if (m_nib == nullptr) return;
  if (m_bristleCount == 1) PrepareDabs();
  int w = 0, h = 0;
  if (!m_nib->GetMaskSize(&w, &h) || m_bristles == nullptr) return;
  // Grows once per position, however many bristles there are, and after the nib was adjusted, so
  // it shows from the next position on.
  if (m_fadeStep != 0) m_fade += m_fadeStep;
  for (int i = 0; i < m_bristleCount; ++i) {
    int sx, sy, tx, ty;
    GetBristlePosition(&sx, &sy, &tx, &ty, i);
    // Moves from pixel edges to pixel centres. With sub-pixel placement 1408 (5.5) becomes 1280,
    // exactly pixel 5. Without it GetBristlePosition added 128, which this takes off again, so
    // 1344 (5.25) falls in pixel 5.
    sx -= 128, sy -= 128, tx -= 128, ty -= 128;
    const POINT sp = {PixelOf(sx), PixelOf(sy)};
    RectL sourceRect;
    // Both ends are inclusive. Width 5 covers sp.x - 2 to sp.x + 2; width 4 covers sp.x - 1 to
    // sp.x + 2, because the division truncates toward zero.
    sourceRect.x0 = sp.x + (1 - w) / 2;
    sourceRect.x1 = sourceRect.x0 + w - 1;
    // In these rectangles bottom holds the smaller y.
    sourceRect.bottom = sp.y + (1 - h) / 2;
    sourceRect.top = sourceRect.bottom + h - 1;
    const POINT tp = {PixelOf(tx), PixelOf(ty)};
    // PixelOf rounds down, so the remainder is 0 to 255 for negative positions too: -100 is pixel
    // -1 with remainder 156.
    m_nib->SetDabPosition(tp.x, tp.y, tx - 256 * tp.x, ty - 256 * tp.y);
    ImageHeader* mask = nullptr;
    RectL maskRect;
    if (!m_nib->GetDabMask(&mask, &maskRect)) continue;
    RectL targetRect = maskRect;
    RectOffset(&targetRect, (1 - w) / 2 + tp.x, (1 - h) / 2 + tp.y);
    // A dab whose pixels cannot be kept is not painted ahead.
    if (m_keep && !DabKeepSave(m_keep, m_target, targetRect)) continue;
    PaintDab(sp, sourceRect, tp, targetRect, mask, maskRect, i);
  }
}

void CStrokeEngine::EndStroke() {}

void CStrokeEngine::InvalidateDirty() {
  CToolView* view = m_owner ? static_cast<CToolView*>(m_owner->m_view) : nullptr;
  if (m_dirty && view) {
    if (CImageDocument* doc = view->GetImageDocument()) doc->InvalidateViews(&m_dirtyRect, 0);
  }
  // Cleared even when there is no view to tell.
  m_dirty = 0;
}

void CStrokeEngine::RefreshViews() {
  CToolView* view = m_owner ? static_cast<CToolView*>(m_owner->m_view) : nullptr;
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  // Objects edited whole take the paint into their masks: their boxes grow with it, so the
  // outlines show it and a save keeps it.
  if (m_dirty && doc && (doc->objectModeFlags & DOC_OBJECTS_WHOLE))
    DocRefreshOutlines(DocGetActiveView(doc->record), doc->record, &m_dirtyRect);
  // Comes last, because it clears the m_dirty flag tested above.
  InvalidateDirty();
}

void CStrokeEngine::PrepareDabs() { InvalidateDirty(); }

void CStrokeEngine::PaintDab(POINT, const RectL&, POINT, const RectL&, ImageHeader*, const RectL&,
                             int) {}

void CStrokeEngine::Hook(void*) {}

int CStrokeEngine::PaintsAhead() { return 0; }

void CStrokeEngine::BeginKeep(DabKeep* keep) {
  // There is a single slot, so a second BeginKeep before EndKeep would overwrite the first one's
  // values.
  m_beforeKeep = {m_step, m_fade, g_lastStrokeValue, g_lastPressure};
  m_keep = keep;
}

void CStrokeEngine::EndKeep() {
  m_keep = nullptr;
  // Restored before ApplyDynamics, which reads it for the transparency. The step has to wait until
  // after, since ApplyDynamics may recompute it.
  m_fade = m_beforeKeep.fade;
  // The nib as the values before gave it; the step exactly as it was.
  ApplyDynamics(0, m_beforeKeep.strokeValue, 0, m_beforeKeep.pressure);
  m_step = m_beforeKeep.step;
}

void CStrokeEngine::SetDabPosition(int sourceX, int sourceY, int targetX, int targetY) {
  m_sourceX = sourceX;
  m_sourceY = sourceY;
  m_targetX = targetX;
  m_targetY = targetY;
}

void CStrokeEngine::AddDirty(const RectL& rect) {
  // While m_dirty is 0 the rectangle still holds old coordinates, so the first area replaces it
  // instead of being joined to it.
  if (m_dirty)
    RectUnion(&m_dirtyRect, &m_dirtyRect, &rect);
  else
    m_dirtyRect = rect;
  m_dirty = 1;
}

void CStrokeEngine::MarkChanged(const RectL& rect) {
  if (m_owner) m_owner->AddChangedArea(rect);
  AddDirty(rect);
}

void CStrokeEngine::ResetStepBoost() {
  if (m_stepBoost != 0) m_stepBoost = STROKE_BOOST_SMALLEST;
}

void CStrokeEngine::GrowStepBoost() {
  const int most = m_maxBoost * 256;
  if (m_stepBoost < most) m_stepBoost = std::min(int(m_stepBoost * STROKE_BOOST_GROWTH), most);
}

void CStrokeEngine::DecayStepBoost() {
  m_stepBoost = int(m_stepBoost * STROKE_BOOST_DECAY);
  // Growth multiplies, so a boost that reached 0 could not rise again; small ones settle at the
  // smallest value instead. A boost of 0 stays 0 through reset, growth and decay, which is how
  // m_maxBoost 0 keeps it off.
  if (m_stepBoost != 0 && m_stepBoost < STROKE_BOOST_THRESHOLD) m_stepBoost = STROKE_BOOST_SMALLEST;
}

void CStrokeEngine::ScatterBristles() {
  if (m_bristles == nullptr || m_scatter == 0) return;
  const int s = GetSize();
  for (int i = 0; i < m_bristleCount; ++i) {
    // 1000 - r runs from -1000 to 1000. With size 20, scatter 50 and r1 = 500, dx is 2560 * 50 /
    // 100 = 1280, or 5 pixels. Scatter 0 returns before drawing random numbers.
    const int r1 = std::rand() % 2001, r2 = std::rand() % 2001;
    m_bristles[i].dx = (1000 - r1) * s * 256 / 1000 * m_scatter / 100;
    m_bristles[i].dy = (1000 - r2) * s * 256 / 1000 * m_scatter / 100;
  }
}

void CStrokeEngine::GetBristlePosition(int* sourceX, int* sourceY, int* targetX, int* targetY,
                                       int bristle) const {
  // The index is not checked and must be below m_bristleCount. The offset is added to the target
  // alone, so all bristles read from the same source point.
  const BristleOffset offset = m_bristles ? m_bristles[bristle] : BristleOffset{0, 0};
  const int half = m_subPixel ? 0 : 128;
  *sourceX = m_sourceX + half;
  *sourceY = m_sourceY + half;
  *targetX = m_targetX + offset.dx + half;
  *targetY = m_targetY + offset.dy + half;
}
