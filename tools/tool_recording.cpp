// The tool base's recording of strokes as stroke commands.
#include <new>

#include "document/commands/image_undo.h"
#include "document/commands/stroke_command.h"
#include "foundation/report.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

namespace {

// Commits the stroke the tool recorded, tells the tool, and lets it go.
void CommitStroke(CToolBase* tool, CStrokeCommand* command) {
  command->runFlags = RUN_COMMIT;
  command->committed = 1;
  command->BeginRecording();
  command->Commit();
  tool->OnStrokeCommitted(command);
  command->Done(1);
  command->Finish();
}

// A new stroke command on the tool's document, or null after the report.
CStrokeCommand* NewStroke(CToolBase* tool) {
  CToolView* view = tool->ToolView();
  auto* command = new (std::nothrow)
      CStrokeCommand(view ? view->GetImageDocument() : nullptr, tool, nullptr);
  if (!command) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
  return command;
}

}  // namespace

int CToolBase::BeginRecordSegment(int x, int y, int strokeValue, int pressure) {
  if (!m_recordStrokes) return 1;
  CStrokeCommand* command = NewStroke(this);
  if (!command) return 0;
  delete m_strokeCommand;
  m_strokeCommand = command;
  return AddRecordSegment(x, y, strokeValue, pressure);
}

int CToolBase::AddRecordSegment(int x, int y, int strokeValue, int pressure) {
  // A replayed stroke is not recorded again: its command only plays its points.
  if (!m_recordStrokes) return 1;
  auto* command = static_cast<CStrokeCommand*>(m_strokeCommand);
  if (!command) return 0;
  if (m_toolState && ToolUsesNib(m_toolState))
    command->AddPointEx({x, y, strokeValue, pressure}, 0);
  else
    command->AddPoint({x, y});
  return 1;
}

int CToolBase::EndRecording() {
  if (m_makesUndo && m_undo) m_undo->Finish();
  if (m_recordStrokes && m_strokeCommand)
    CommitStroke(this, static_cast<CStrokeCommand*>(m_strokeCommand));
  m_strokeCommand = nullptr;
  return 1;
}

int CToolBase::RecordPoints(const POINT* points, int count) {
  if (count <= 0) return 1;
  if (m_undo) m_undo->Finish();
  if (!m_recordStrokes) return 1;
  CStrokeCommand* command = NewStroke(this);
  if (!command) return 1;
  for (int i = 0; i < count; ++i) command->AddPoint(points[i]);
  CommitStroke(this, command);
  return 1;
}
