// What the tests of the tool commands share: a painting test tool that notes every point it is
// given and paints a pixel for each (its own undo record for the tools that make one), the
// shell's answers for the current tool, and the recorded calls of a history in order.
#pragma once
#include <cstdint>
#include <vector>

#include "automation/command_recorder.h"
#include "document/commands/stroke_command.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

namespace cmd_test {

// One point the tool was given: 'S' a stroke's start, 'M' a move, 'F' a fill; the brush values
// and the random number drawn for its dab.
struct ToolEvent {
  char kind;
  int32_t x, y, value1, value2;
  int dab;
  bool operator==(const ToolEvent&) const = default;
};

class CPaintingTool : public CToolBase {
 public:
  // The tool paints on `doc` (null: nothing) with a state of its own for `toolId`.
  CPaintingTool(int toolId, CImageDocument* doc);
  ~CPaintingTool() override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView*) override {}
  void OnDetach() override {}
  void StartAtImagePoint(POINT p) override { Note('S', p, 0, 0); }
  void MoveToImagePoint(POINT p) override { Note('M', p, 0, 0); }
  void StartBrushPoint(POINT p, int32_t v1, int32_t v2) override { Note('S', p, v1, v2); }
  void MoveBrushPoint(POINT p, int32_t v1, int32_t v2) override { Note('M', p, v1, v2); }
  void EndImagePoints() override;
  int FillAtPoint(POINT p, int antiAlias) override;
  int GetSize() override { return ToolStateGetSize(m_toolState); }

  ToolState state = {};
  CImageDocument* doc;
  std::vector<ToolEvent> events;
  int ends = 0;

 private:
  void Note(char kind, POINT p, int32_t v1, int32_t v2);
  void Paint(const RectL& rect);
};

// A recorded call with its integer arguments (texts read as 0).
struct Call {
  DISPID id;
  std::vector<int32_t> args;
};
// Every call of the history in order, the calls of a sub-list after their opening call.
std::vector<Call> Calls(CCommandHistory* history);
std::vector<DISPID> CallIds(CCommandHistory* history);

class ToolCommandTest : public PixelUndoTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shell's current tool and the ids it was asked to select (each making a tool of its id
  // current); the tools made for ids.
  static CPaintingTool*& Current();
  static std::vector<int>& Selected();
  static std::vector<CPaintingTool*>& Made();
  // The tools made by a selection, deleted at the end of the test.
  static std::vector<CPaintingTool*>& Selectable();
};

}  // namespace cmd_test
