#include "tools/mask_brush_tool.h"

#include <new>

#include "document/commands/mask_undo.h"
#include "foundation/report.h"
#include "tools/brushes/mask_stroke_engine.h"
#include "tools/fixed_brush_tools.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CMaskBrushTool, CStrokeTool)

namespace {

constexpr int MASK_BRUSH_CONTEXT_MENU = 6;

}  // namespace

CMaskBrushTool::CMaskBrushTool(int undoTextId) : CStrokeTool(undoTextId) {
  m_makesUndo = 0;
  m_needsNoFloating = 1;
  m_contextMenu = MASK_BRUSH_CONTEXT_MENU;
}

CMaskBrushTool::~CMaskBrushTool() {
  delete m_maskUndo;
  // What the stroke tool frees at its end is the copy's, never the state's.
  m_toolState = &m_strokeState;
}

ToolState* CMaskBrushTool::Forced(const ToolState* state) {
  if (state == nullptr) return nullptr;
  // The texture stays the state's: the copy leaves it out and keeps only the one the engine
  // made for itself.
  ImageHeader* engineTexture = m_strokeState.nib.textureImage;
  m_strokeState = *state;
  m_strokeState.nib.textureImage = nullptr;
  StrokeForceFixedBrush(&m_strokeState, BRUSH_TYPE_MASK);
  ToolStateSetMergeModeId(&m_strokeState, MERGE_NAME_NORMAL);
  m_strokeState.nib.textureImage = engineTexture;
  return &m_strokeState;
}

// The stroke tool reads the forced copy; the tool keeps the state itself.
void CMaskBrushTool::OnRefresh(ToolState* state) {
  CStrokeTool::OnRefresh(Forced(state));
  m_toolState = state;
}

int CMaskBrushTool::OnApplyState(ToolState* state) {
  const int result = CStrokeTool::OnApplyState(Forced(state));
  m_toolState = state;
  return result;
}

void CMaskBrushTool::OnAttachView(CView* view) {
  ToolState* state = m_toolState;
  m_toolState = Forced(state);
  CStrokeTool::OnAttachView(view);
  m_toolState = state;
}

void CMaskBrushTool::StartAtImagePoint(POINT point) {
  delete m_maskUndo;
  m_maskUndo = nullptr;
  if (IsUndoEnabled() && m_view) {
    auto* undo = new (std::nothrow)
        CMaskUndo(ToolView()->GetImageDocument(), nullptr, (UINT)m_undoTextId);
    if (undo && !undo->Save()) {
      delete undo;
      undo = nullptr;
    }
    m_maskUndo = undo;
  }
  // A replayed stroke asks for the tool's own record: the mask's, never one of the image.
  const int makesUndo = m_makesUndo;
  m_makesUndo = 0;
  CStrokeTool::StartAtImagePoint(point);
  m_makesUndo = makesUndo;
}

CStrokeEngine* CMaskBrushTool::CreateEngine(int) {
  CStrokeEngine* engine = new (std::nothrow) CMaskStrokeEngine;
  if (engine == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return engine;
}
