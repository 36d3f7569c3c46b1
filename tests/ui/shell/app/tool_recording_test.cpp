// A tool's strokes recorded as commands on the road: the dabs of a brush with their brush
// values, a figure of points at once, and a tool that does not record.
#include "automation/command_history.h"
#include "document/commands/stroke_command.h"
#include "document/docclass/image_document.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/tool_settings.h"

namespace {

// The calls of the history's last entry and its sub-list, with their integer arguments.
std::vector<std::vector<int32_t>> LastCalls(CCommandHistory* history) {
  std::vector<std::vector<int32_t>> calls;
  auto add = [&calls](const CRecordedCommand* entry) { calls.push_back(RecordedCall(entry)); };
  const CRecordedCommand* last = history->GetList().GetTail();
  add(last);
  if (CRecordedCommandList* sub = last->SubList())
    for (POSITION p = sub->GetHeadPosition(); p;) add(sub->GetNext(p));
  return calls;
}

TEST_F(ToolRoad, AToolRecordsItsStrokesAsCommands) {
  Open(40, 30, ClrPlain(CLR_RGB, 200, 200, 200, 0));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  CNotingTool* tool = InstallNotingTool();
  static ToolState brush, polygon;
  brush = {};
  brush.toolId = TOOL_PAINT_FAMILY;
  ToolStateLoad(&brush, 0);
  tool->OnApplyState(&brush);

  // The dabs of a brush, with the values of the nib.
  EXPECT_EQ(tool->AddRecordSegment(1, 1, 0, 0), 0) << "no stroke open";
  ASSERT_EQ(tool->BeginRecordSegment(512, 768, 3, 4), 1);
  ASSERT_EQ(tool->AddRecordSegment(600, 800, 5, 6), 1);
  ASSERT_EQ(tool->EndRecording(), 1);
  EXPECT_EQ(tool->m_strokeCommand, nullptr);
  std::vector<std::vector<int32_t>> calls = LastCalls(doc->history);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front()[0], 198);
  const int32_t top = 29 * 256;
  EXPECT_EQ(calls[calls.size() - 3], (std::vector<int32_t>{58, 512, top - 768, 3, 4}));
  EXPECT_EQ(calls[calls.size() - 2], (std::vector<int32_t>{59, 600, top - 800, 5, 6}));
  EXPECT_EQ(calls.back(), (std::vector<int32_t>{60}));
  ASSERT_NE(doc->GetUndoTop(), nullptr);
  EXPECT_TRUE(doc->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));

  // A figure at once, of a tool without a nib: the points alone.
  polygon = {};
  polygon.toolId = TOOL_POLYGON_MASK;
  ToolStateLoad(&polygon, 0);
  tool->OnApplyState(&polygon);
  const POINT figure[3] = {{2, 3}, {9, 3}, {5, 8}};
  EXPECT_EQ(tool->RecordPoints(figure, 0), 1);
  const INT_PTR entries = doc->history->GetCount();
  ASSERT_EQ(tool->RecordPoints(figure, 3), 1);
  EXPECT_EQ(doc->history->GetCount(), entries + 1);
  calls = LastCalls(doc->history);
  EXPECT_EQ(calls.front()[0], 190);
  EXPECT_EQ(calls[calls.size() - 4], (std::vector<int32_t>{58, 2, 29 - 3, 0, 0}));

  // A tool that does not record strokes leaves nothing.
  tool->SetRecording(0);
  EXPECT_EQ(tool->BeginRecordSegment(1, 1, 0, 0), 1);
  EXPECT_EQ(tool->AddRecordSegment(2, 2, 0, 0), 1);
  EXPECT_EQ(tool->EndRecording(), 1);
  EXPECT_EQ(tool->RecordPoints(figure, 3), 1);
  EXPECT_EQ(doc->history->GetCount(), entries + 1);
  tool->SetRecording(1);
}

}  // namespace
