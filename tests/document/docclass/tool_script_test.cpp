// The tool commands as a script has them: the fill tool's command records its point from the
// top and runs in the foreground; a recorded stroke and fill play back through the real
// automation server on its own tool, painting the same pixels.
#include <gtest/gtest.h>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "document/commands/fill_tool_command.h"
#include "document/doc_types.h"
#include "raster/image_rec.h"
#include "tests/document/docclass/tool_command_fixture.h"
#include "tools/stroke_methods.h"

namespace cmd_test {
namespace {

CImageDocument* g_scriptDoc = nullptr;
std::vector<CPaintingTool*> g_serverTools;

class ToolScript : public ToolCommandTest {
 protected:
  void SetUp() override {
    ToolCommandTest::SetUp();
    g_automationServerClass = nullptr;  // the real server
    ToolsRegisterMethods();
    AutoServerHooks hooks = {};
    hooks.createTool = [](int id) -> CToolBase* {
      g_serverTools.push_back(new CPaintingTool(id, g_scriptDoc));
      return g_serverTools.back();
    };
    hooks.toolEnd = [](CToolBase*) {};  // kept for the test to look at
    hooks_ = hooks;
    AutoSetServerHooks(&hooks_);
  }
  void TearDown() override {
    AutoSetServerHooks(nullptr);
    for (CPaintingTool* tool : g_serverTools) delete tool;
    g_serverTools.clear();
    ToolCommandTest::TearDown();
  }
  // The document's history played on a new document of the same size through the server.
  CImageDocument* Replayed(CImageDocument* doc) {
    g_scriptDoc = NewImageDocument(IMG_RGB24, doc->record->width, doc->record->height);
    ReplayFailure failure;
    EXPECT_TRUE(ReplayOnto(doc->history, g_scriptDoc, &failure))
        << failure.id << " " << failure.code << " " << (const char*)failure.description;
    return g_scriptDoc;
  }

  AutoServerHooks hooks_ = {};
};

TEST_F(ToolScript, AFillAtAPointRecordsItFromTheTopAndReplaysThere) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 100);
  const uint64_t before = ImageHash(doc->record->objects->bitmap);
  CPaintingTool tool(TOOL_FILL, doc);
  auto* command = new CToolCommand34525(doc, &tool, 10, 20);
  // Background work is allowed, yet the tool is called back at once.
  Shell().background = 1;
  ASSERT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND), 1);
  EXPECT_EQ(doc->busy, 0);
  ASSERT_EQ(tool.events.size(), 1u);
  EXPECT_EQ(tool.events[0].x, 10);
  EXPECT_EQ(tool.events[0].y, 20);
  const std::vector<Call> calls = Calls(doc->history);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().id, AUTO_ID_FILL_TOOL_SETTINGS);
  EXPECT_EQ(calls.back().id, AUTO_ID_FILL_AT_POINT);
  EXPECT_EQ(calls.back().args, (std::vector<int32_t>{10, 79, 1}));
  EXPECT_EQ(Ids(doc->history).substr(0, 4), "261[") << "one history entry";
  const uint64_t painted = ImageHash(doc->record->objects->bitmap);
  CImageDocument* again = Replayed(doc);
  ASSERT_EQ(g_serverTools.size(), 1u);
  ASSERT_EQ(g_serverTools[0]->events.size(), 1u);
  EXPECT_EQ(g_serverTools[0]->events[0].x, 10);
  EXPECT_EQ(g_serverTools[0]->events[0].y, 20);
  EXPECT_EQ(ImageHash(again->record->objects->bitmap), painted);
  EXPECT_EQ(CallIds(again->history), CallIds(doc->history)) << "recorded again alike";
  // Undo brings the pixels back: the command took the tool's own record.
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageHash(doc->record->objects->bitmap), before);
}

TEST_F(ToolScript, ARecordedStrokeReplaysItsPointsAndPixels) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 48, 30);
  CPaintingTool tool(TOOL_POLYGON_MASK, doc);
  auto* command = new CStrokeCommand(doc, &tool, nullptr);
  ASSERT_EQ(command->subpixel, 0);
  for (int i = 0; i < 20; ++i) command->AddPoint({2 * i + 1, i + 3});
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  const uint64_t painted = ImageHash(doc->record->objects->bitmap);
  CImageDocument* again = Replayed(doc);
  ASSERT_EQ(g_serverTools.size(), 1u);
  for (ToolEvent& e : tool.events) e.dab = 0;
  for (ToolEvent& e : g_serverTools[0]->events) e.dab = 0;
  EXPECT_EQ(g_serverTools[0]->events, tool.events);
  EXPECT_EQ(ImageHash(again->record->objects->bitmap), painted);
  EXPECT_EQ(CallIds(again->history), CallIds(doc->history));
  // The played stroke undoes as one step.
  ASSERT_EQ(again->Undo(), 1);
  EXPECT_NE(ImageHash(again->record->objects->bitmap), painted);
}

TEST_F(ToolScript, PointsWithoutABeginAreRefused) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 8, 8);
  CAutomationServer* server = AutoServerCreate();
  server->SetDocument(doc);
  server->SetExternal(0);
  EXPECT_EQ(CallMethod(server, AUTO_ID_STROKE_POINT, {1, 1, 0, 0}), 1005);
  EXPECT_EQ(CallMethod(server, AUTO_ID_STROKE_END, {}), 1005);
  EXPECT_EQ(CallMethod(server, AUTO_ID_STROKE_BEGIN, {1, 1, 0, 0}), 1002) << "no tool yet";
  server->GetIDispatch(FALSE)->Release();
}

}  // namespace
}  // namespace cmd_test
