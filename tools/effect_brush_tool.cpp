/*
 * Maps a brush type to the stroke engine that paints it and keeps that engine's source snapshot in
 * step with the document. The base class runs the stroke itself, and the overrides here decide
 * when the snapshot is taken relative to the base call. During a replay they also switch the nib
 * to live reading. The stamp variant makes one kind of engine and lets press, move and release
 * through only while that engine has a scaled sheet.
 */
#include "tools/effect_brush_tool.h"

#include <new>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "raster/image.h"
#include "raster/runs/mask_rec.h"
#include "tools/brushes/carry_stroke_engines.h"
#include "tools/brushes/effect_stroke_engines.h"
#include "tools/brushes/filter_stroke_engines.h"
#include "tools/brushes/stamp_stroke_engine.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CEffectBrushTool, CStrokeTool)
IMPLEMENT_DYNAMIC(CEffectBrushTool34531, CEffectBrushTool)

namespace {

inline constexpr UINT STR_NO_STAMP_SHEET = 2079;
inline constexpr int EFFECT_CONTEXT_MENU = 17;
inline constexpr int STAMP_CONTEXT_MENU = 12;

// A failed allocation is reported but null is still returned, so code using m_engine has to test
// it first.
CStrokeEngine* Reported(CStrokeEngine* engine) {
  if (engine == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return engine;
}

template <class Engine>
CStrokeEngine* Make() {
  return Reported(new (std::nothrow) Engine);
}

}  // namespace

CEffectBrushTool::CEffectBrushTool(int undoTextId) : CStrokeTool(undoTextId) {
  m_contextMenu = EFFECT_CONTEXT_MENU;
}

int CEffectBrushTool::WantsSourceCapture() { return 1; }

CStrokeEngine* CEffectBrushTool::CreateEngine(int brushType) {
  switch (brushType) {
    case BRUSH_TYPE_SMEAR: return Make<CSmearStrokeEngine>();
    case BRUSH_TYPE_DIFFUSE: return Make<CDiffuseStrokeEngine>();
    case BRUSH_TYPE_BRIGHTNESS: return Make<CBrightnessStrokeEngine>();
    case BRUSH_TYPE_CONTRAST: return Make<CContrastStrokeEngine>();
    case BRUSH_TYPE_HUE: return Make<CHueShiftStrokeEngine>();
    case BRUSH_TYPE_COLORIZE: return Make<CColorizeStrokeEngine>();
    case BRUSH_TYPE_SATURATION: return Make<CSaturationStrokeEngine>();
    case BRUSH_TYPE_TINT: return Make<CTintStrokeEngine>();
    case BRUSH_TYPE_SHARPEN: return Make<CSharpenStrokeEngine>();
    case BRUSH_TYPE_BLUR: return Make<CBlurStrokeEngine>();
    case BRUSH_TYPE_AVERAGE: return Make<CAverageStrokeEngine>();
    case BRUSH_TYPE_STAMP: return Make<CImageStampStrokeEngine>();
    default: return Make<CStrokeEngine>();
  }
}

void CEffectBrushTool::CaptureSource() {
  if (m_engine && WantsSourceCapture()) m_engine->CaptureSource(this);
}

// The flag goes into the state after the base has taken it; OnRefresh also sets it before the
// snapshot.
void CEffectBrushTool::ReplayReadsLive(ToolState* state) {
  if (m_replaying && state) state->nib.liveSource = 1;
}

void CEffectBrushTool::OnAttachView(CView* view) {
  CStrokeTool::OnAttachView(view);
  // The base call comes first because m_view is read here, and the engine gets its document before
  // it captures from it.
  if (m_engine && m_view) m_engine->AttachDocument(ToolView()->GetImageDocument());
  CaptureSource();
}

void CEffectBrushTool::OnRefresh(ToolState* state) {
  CStrokeTool::OnRefresh(state);
  ReplayReadsLive(state);
  CaptureSource();
}

int CEffectBrushTool::OnApplyState(ToolState* state) {
  const int result = CStrokeTool::OnApplyState(state);
  ReplayReadsLive(state);
  return result;
}

void CEffectBrushTool::StartAtImagePoint(POINT point) {
  // Taken before the base starts the stroke, so the snapshot holds none of the stroke's own paint.
  if (!m_devicePointsLive) CaptureSource();
  CStrokeTool::StartAtImagePoint(point);
}

void CEffectBrushTool::EndImagePoints() {
  CStrokeTool::EndImagePoints();
  // The next stroke starts from what this one painted.
  if (m_devicePointsLive) CaptureSource();
}

CEffectBrushTool34531::CEffectBrushTool34531(int undoTextId) : CEffectBrushTool(undoTextId) {
  m_nibCursor = 0;
  m_contextMenu = STAMP_CONTEXT_MENU;
}

CEffectBrushTool34531::~CEffectBrushTool34531() {
  if (m_toolState == nullptr) return;
  // Setting null hands back the former image, which is freed here; the state is left without a
  // pointer to it.
  ImgFree(ToolStateSetNibImage(m_toolState, nullptr));
  MaskRecFree(ToolStateSetNibMask(m_toolState, nullptr));
}

CStrokeEngine* CEffectBrushTool34531::CreateEngine(int) {
  return Make<CImageStampStrokeEngine>();
}

int CEffectBrushTool34531::OnApplyState(ToolState* state) {
  // Goes past both stroke classes straight to the paint base, so the live-reading step they would
  // have run is repeated here.
  const int result = CPaintToolBase::OnApplyState(state);
  ReplayReadsLive(state);
  return result;
}

int CEffectBrushTool34531::HasSheet() const {
  // The cast holds only because CreateEngine makes no other engine type in this class.
  const auto* engine = static_cast<const CImageStampStrokeEngine*>(m_engine);
  return engine && engine->m_scaledSheet != nullptr;
}

void CEffectBrushTool34531::StartAtImagePoint(POINT point) {
  if (!HasSheet()) {
    FrameError(ResLoadString(STR_NO_STAMP_SHEET));
    return;
  }
  CEffectBrushTool::StartAtImagePoint(point);
}

void CEffectBrushTool34531::MoveToImagePoint(POINT point) {
  if (HasSheet()) CStrokeTool::MoveToImagePoint(point);
}

void CEffectBrushTool34531::EndImagePoints() {
  // Goes through the effect brush, unlike the move, because that class adds the snapshot after a
  // live stroke.
  if (HasSheet()) CEffectBrushTool::EndImagePoints();
}
