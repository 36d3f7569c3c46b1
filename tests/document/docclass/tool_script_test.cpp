// The tool commands as a script has them: the fill tool's command records its point from the
// top and runs in the foreground; a recorded stroke and fill play back through the real
// automation server on its own tool, painting the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "document/commands/command_methods.h"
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

// Replayed onto an image twice the size it was recorded at, a stroke's point, a clone stroke's
// source or a fill's point that the factors would take past overflow beside the image's side (in
// 1/256 pixels for a nib tool's stroke) refuses the call that runs it, nothing painted or
// recorded; the furthest points run, turned upwards into the image.
TEST_F(ToolScript, PointsTheReplayScalesAtAndPastOverflow) {
  g_scriptDoc = NewImageDocument(IMG_RGB24, 48, 30);
  CImageDocument* doc = g_scriptDoc;
  CommandsRegisterMethods();
  CAutomationServer* server = AutoServerCreate();
  server->SetDocument(doc);
  server->SetExternal(0);
  ASSERT_EQ(CallMethod(server, 344, {24, 15}), 0);
  const int32_t acrossEnd = (INT32_MAX - 48) / 2, upEnd = (INT32_MAX - 30) / 2;
  const int32_t nibAcrossEnd = (INT32_MAX - 48 * 256) / 2;
  using Calls = std::vector<std::pair<DISPID, std::vector<int32_t>>>;
  const std::pair<DISPID, std::vector<int32_t>> polygonMask = {190, {0, 0, 0}},
                                                brush = {194, {0, 0, 0, 0, 0, 0, 0}};
  const auto fill = [](int32_t x, int32_t y) {
    return Calls{{AUTO_ID_FILL_TOOL_SETTINGS, {0, 0}}, {AUTO_ID_FILL_AT_POINT, {x, y, 0}}};
  };
  const auto stroke = [](const std::pair<DISPID, std::vector<int32_t>>& tool, int32_t x,
                         int32_t y) {
    return Calls{tool,
                 {AUTO_ID_STROKE_BEGIN, {1, 1, 0, 0}},
                 {AUTO_ID_STROKE_POINT, {x, y, 0, 0}},
                 {AUTO_ID_STROKE_END, {}}};
  };
  struct Case {
    const char* what;
    Calls calls;
    POINT at;  // where the tool was given the far point; {0, 0}: refused
  };
  const Case cases[] = {
      {"a stroke's point right past the end", stroke(polygonMask, acrossEnd + 1, 1), {}},
      {"a stroke's point down past the end", stroke(polygonMask, 1, upEnd + 1), {}},
      {"a stroke's point up past the end", stroke(polygonMask, 1, -upEnd - 1), {}},
      {"a nib stroke's point left past the end", stroke(brush, -nibAcrossEnd - 1, 1), {}},
      {"a clone's source past the end",
       {polygonMask, {201, {INT32_MIN, 1, 1, 1, 0, 0}}, {AUTO_ID_STROKE_END, {}}}, {}},
      {"a fill right past the end", fill(acrossEnd + 1, 1), {}},
      {"a fill up past the end", fill(1, -upEnd - 1), {}},
      {"a stroke's point at the right and top ends", stroke(polygonMask, acrossEnd, -upEnd),
       {2 * acrossEnd, 29 + 2 * upEnd}},
      {"a nib stroke's point at the left end", stroke(brush, -nibAcrossEnd, 1),
       {-2 * nibAcrossEnd, 29 * 256 - 2}},
      {"a fill at the right and bottom ends", fill(acrossEnd, upEnd),
       {2 * acrossEnd, 29 - 2 * upEnd}},
  };
  for (const Case& c : cases) {
    const uint64_t before = ImageHash(doc->record->objects->bitmap);
    const INT_PTR done = doc->history->GetCount();
    for (size_t i = 0; i + 1 < c.calls.size(); ++i)
      ASSERT_EQ(CallMethod(server, c.calls[i].first, c.calls[i].second), 0) << c.what;
    const bool refused = c.at.x == 0 && c.at.y == 0;
    const size_t seen = g_serverTools.empty() ? 0 : g_serverTools.back()->events.size();
    const int result = CallMethod(server, c.calls.back().first, c.calls.back().second);
    if (refused) {
      EXPECT_EQ(result, 1004) << c.what;
      EXPECT_EQ(ImageHash(doc->record->objects->bitmap), before) << c.what;
      EXPECT_EQ(doc->history->GetCount(), done) << c.what;
      continue;
    }
    ASSERT_EQ(result, 0) << c.what;
    const std::vector<ToolEvent>& events = g_serverTools.back()->events;
    const auto far = [&](const ToolEvent& e) { return e.x == c.at.x && e.y == c.at.y; };
    EXPECT_TRUE(std::any_of(events.begin() + ptrdiff_t(seen), events.end(), far)) << c.what;
  }
  server->GetIDispatch(FALSE)->Release();
}

}  // namespace
}  // namespace cmd_test
