/*
 * Gives two stroke tools a forced brush and an engine of their own, leaving the stroke itself to
 * CStrokeTool. Each overwrites the nib settings in the tool state it is handed before passing that
 * state on to the base. The restoring tool also keeps its undo flag in step with its engine's
 * picture, which it takes when a view is attached and, while there is none, on later state calls.
 */
#include "tools/fixed_brush_tools.h"

#include <new>

#include "foundation/report.h"
#include "raster/image.h"
#include "tools/brushes/fixed_stroke_engines.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CStrokeTool34516, CStrokeTool)
IMPLEMENT_DYNAMIC(CStrokeTool34515, CStrokeTool)

namespace {

inline constexpr int BRUSH_TYPE_ERASER = 17;
inline constexpr int BRUSH_TYPE_RESTORE = 18;
inline constexpr int ERASER_CONTEXT_MENU = 13;
inline constexpr int RESTORE_CONTEXT_MENU = 16;

template <class Engine>
CStrokeEngine* MakeEngine() {
  CStrokeEngine* engine = new (std::nothrow) Engine;
  if (engine == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return engine;
}

}  // namespace

void StrokeForceFixedBrush(ToolState* s, int brushType) {
  if (s == nullptr) return;
  auto& n = s->nib;
  n.textureEdgeDepth = n.textureCoreDepth = 0;
  // The image is released before its pointer is cleared, so that the state, which outlives this
  // call, keeps no pointer to a freed texture.
  ImgFree(n.textureImage);
  n.textureImage = nullptr;
  n.scatter = 0;
  n.airbrushOn = n.airbrushRate = 0;
  n.bristles = 1;
  n.spacing = 25;
  n.minStep = 1;
  n.maxExtraStep = 0;
  n.brushType = brushType;
  n.mergeModeId = MERGE_NAME_NORMAL;
  n.fade = 0;
}

CStrokeTool34516::CStrokeTool34516(int undoTextId) : CStrokeTool(undoTextId) {
  m_contextMenu = ERASER_CONTEXT_MENU;
}

void CStrokeTool34516::OnRefresh(ToolState* state) {
  StrokeForceFixedBrush(state, BRUSH_TYPE_ERASER);
  CStrokeTool::OnRefresh(state);
}

int CStrokeTool34516::OnApplyState(ToolState* state) {
  StrokeForceFixedBrush(state, BRUSH_TYPE_ERASER);
  return CStrokeTool::OnApplyState(state);
}

CStrokeEngine* CStrokeTool34516::CreateEngine(int) { return MakeEngine<CEraseStrokeEngine>(); }

CStrokeTool34515::CStrokeTool34515(int undoTextId) : CStrokeTool(undoTextId) {
  m_contextMenu = RESTORE_CONTEXT_MENU;
}

int CStrokeTool34515::HasPicture() const {
  // The cast holds because CreateEngine of this class makes no other engine type; without an
  // engine the answer is 0.
  return m_engine && static_cast<const CRestoreStrokeEngine*>(m_engine)->HasPicture();
}

void CStrokeTool34515::OnRefresh(ToolState* state) {
  StrokeForceFixedBrush(state, BRUSH_TYPE_RESTORE);
  CStrokeTool::OnRefresh(state);
  if (!HasPicture()) TakePicture();
}

int CStrokeTool34515::OnApplyState(ToolState* state) {
  StrokeForceFixedBrush(state, BRUSH_TYPE_RESTORE);
  const int result = CStrokeTool::OnApplyState(state);
  if (!HasPicture()) TakePicture();
  return result;
}

void CStrokeTool34515::OnAttachView(CView* view) {
  CStrokeTool::OnAttachView(view);
  TakePicture();
}

void CStrokeTool34515::TakePicture() {
  // Without an engine nothing is attached and HasPicture gives 0, so the undo flag is cleared
  // rather than left at an earlier value.
  if (m_engine && m_view) m_engine->AttachDocument(ToolView()->GetImageDocument());
  m_undoable = HasPicture();
}

CStrokeEngine* CStrokeTool34515::CreateEngine(int) { return MakeEngine<CRestoreStrokeEngine>(); }
