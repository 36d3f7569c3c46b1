// The stroke command: its transform, its recording (settings, points and their coordinates),
// its replay through a tool (order, brush values, closed sub-strokes, the seed, the repeat on
// the current tool, a busy document) and the undo of what it painted.
#include <gtest/gtest.h>

#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "document/commands/stroke_command.h"
#include "document/doc_types.h"
#include "raster/image_rec.h"
#include "tests/document/docclass/tool_command_fixture.h"

namespace cmd_test {
namespace {

using StrokeCommand = ToolCommandTest;

TEST_F(StrokeCommand, TransformScalesAboutTheFirstPointThenTurns) {
  struct Case {
    int scale, rotation;
    POINT in, out;
  };
  const Case cases[] = {
      {50, 0, {7, -7}, {3, -3}},     // halved, truncating toward zero
      {50, 0, {-9, 5}, {-4, 2}},
      {100, 0, {13, -4}, {13, -4}},  // nothing changes
      {100, 90, {10, 0}, {0, 10}},
      {100, 450, {10, 0}, {0, 10}},  // taken modulo 360
      {100, 180, {10, 3}, {-10, -3}},
  };
  for (const Case& c : cases) {
    CStrokeCommand command(nullptr, nullptr, nullptr);
    command.SetScale(c.scale);
    command.SetRotation(c.rotation);
    const POINT got = command.TransformPoint(c.in, {0, 0});
    EXPECT_EQ(got.x, c.out.x) << c.scale << " " << c.rotation;
    EXPECT_EQ(got.y, c.out.y) << c.scale << " " << c.rotation;
  }
  // The origin is added back.
  CStrokeCommand command(nullptr, nullptr, nullptr);
  command.SetScale(50);
  const POINT got = command.TransformPoint({21, 5}, {11, 5});
  EXPECT_EQ(got.x, 16);
  EXPECT_EQ(got.y, 5);
}

TEST_F(StrokeCommand, RecordsItsPointsFromTheTopAndAppliesThemBack) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 100);
  CPaintingTool tool(TOOL_PAINT_FAMILY, nullptr);
  auto* command = new CStrokeCommand(doc, &tool, nullptr);
  ASSERT_EQ(command->subpixel, 1);
  const StrokePoint points[] = {{2560, 5248, 3, 4}, {2700, 5300, 5, 6}, {2800, 5400, 7, 8}};
  for (const StrokePoint& p : points) command->AddPointEx(p, 0);
  RecordInto({}, -1, 0);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  // The whole stroke is one history entry, all of it in the script too.
  EXPECT_EQ(Ids(doc->history), "198[144 145 62 181 274 58 59 59 60]");
  EXPECT_EQ(Ids(scriptHistory_), "198[144 145 62 181 274 58 59 59 60]");
  std::vector<Call> calls = Calls(doc->history);
  const int32_t top = 99 * 256;
  EXPECT_EQ(calls[6].args, (std::vector<int32_t>{2560, top - 5248, 3, 4}));
  EXPECT_EQ(calls[8].args, (std::vector<int32_t>{2800, top - 5400, 7, 8}));
  // A script's points come back as recorded (halves away from zero).
  CStrokeCommand played(doc, &tool, nullptr);
  for (size_t i = 0; i < 3; ++i)
    played.AddPointEx({calls[6 + i].args[0], calls[6 + i].args[1], 0, 0}, 0);
  played.ApplyArguments();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(played.points[i].x, points[i].x);
    EXPECT_EQ(played.points[i].y, points[i].y);
  }
  // Scaled, then rounded with halves away from zero.
  doc->scaleX = doc->scaleY = 0.5;
  played.points = {{-3, 3, 0, 0}, {3, -3, 0, 0}};
  played.ApplyArguments();
  EXPECT_EQ(played.points[0].x, -2);
  EXPECT_EQ(played.points[1].x, 2);
  EXPECT_EQ(played.points[0].y, top - 1);  // top - 1.5
  EXPECT_EQ(played.points[1].y, top + 2);  // top + 1.5
}

TEST_F(StrokeCommand, TheCloneFamilyBeginsWithItsOwnCallUnlessThePlainVariant) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 100);
  for (int variant : {6535, STROKE_VARIANT_PLAIN_BEGIN}) {
    doc->history->Clear();
    CPaintingTool tool(TOOL_CLONE_FAMILY, nullptr);
    tool.state.variantId = variant;
    CStrokeCommand command(doc, &tool, nullptr);
    command.AddPointEx({512, 256, 1, 2}, 0);
    command.AddPointEx({600, 256, 1, 2}, 0);
    command.RecordSettings();
    command.RecordPoints();
    const std::vector<Call> calls = Calls(doc->history);
    const Call& first = calls[calls.size() - 3];
    if (variant == 6535) {
      EXPECT_EQ(first.id, AUTO_ID_STROKE_BEGIN_CLONE);
      // A tool without a source offset reads under the point itself.
      EXPECT_EQ(first.args,
                (std::vector<int32_t>{512, 99 * 256 - 256, 512, 99 * 256 - 256, 1, 2}));
    } else {
      EXPECT_EQ(first.id, AUTO_ID_STROKE_BEGIN);
    }
  }
}

TEST_F(StrokeCommand, EachToolRecordsItsOwnSettingsCalls) {
  struct Case {
    int toolId;
    const char* ids;
  };
  const Case cases[] = {
      {34504, "190[58 59 60]"},
      {34505, "191[159 58 59 60]"},
      {34507, "192[58 59 60]"},
      {34515, "193[58 59 60]"},
      {34516, "194[61 58 59 60]"},
      {34517, "264[62 61 159 58 59 60]"},
      {34518, "195[62 58 59 60]"},
      {34523, "197[62 58 59 60]"},
      {34526, "198[144 145 62 181 274 58 59 60]"},
      {34527, "199[144 145 62 181 274 58 59 60]"},
      {34528, "200[144 145 62 181 274 201 59 60]"},
      {34531, "270[145 181 274 58 59 60]"},
      {34533, "299[58 59 60]"},
      {34534, "334[58 59 60]"},
  };
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 16, 16);
  for (const Case& c : cases) {
    doc->history->Clear();
    CPaintingTool tool(c.toolId, nullptr);
    ToolStateSetSize(&tool.state, 5);
    CStrokeCommand command(doc, &tool, nullptr);
    command.AddPoint({1, 1});
    command.AddPoint({2, 2});
    command.RecordSettings();
    command.RecordPoints();
    EXPECT_EQ(Ids(doc->history), c.ids) << c.toolId;
  }
}

TEST_F(StrokeCommand, ReplaysEveryPointInOrderWithItsBrushValues) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 64);
  for (int toolId : {TOOL_PAINT_FAMILY, TOOL_CURVE}) {
    CPaintingTool tool(toolId, nullptr);
    auto* command = new CStrokeCommand(doc, &tool, nullptr);
    std::vector<ToolEvent> expected;
    const bool brush = toolId == TOOL_PAINT_FAMILY;
    for (int i = 0; i < 100; ++i) {
      command->AddPointEx({i, 2 * i, i + 1, i + 2}, 0);
      expected.push_back({i ? 'M' : 'S', i, 2 * i, brush ? i + 1 : 0, brush ? i + 2 : 0, 0});
    }
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
    ASSERT_EQ(tool.events.size(), expected.size());
    for (ToolEvent& e : tool.events) e.dab = 0;
    EXPECT_EQ(tool.events, expected) << toolId;
    EXPECT_EQ(tool.ends, 1);
    EXPECT_EQ(tool.IsRecording(), 1);
    EXPECT_EQ(tool.IsReplaying(), 0);
  }
}

TEST_F(StrokeCommand, AClosedSubStrokeStopsShortOfItsStart) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 64);
  CPaintingTool tool(TOOL_CURVE, nullptr);
  ToolStateSetSize(&tool.state, 20);
  tool.state.nib.spacing = 50;  // a gap of 10 pixels
  ASSERT_EQ(ToolStateGetSize(&tool.state), 20);
  auto* command = new CStrokeCommand(doc, &tool, nullptr);
  command->subpixel = 0;
  // Sub-stroke 0: the point before the start lies 5 from it, so the closing point goes.
  // Sub-stroke 1: the last segment is 15 long and ends 10 short of the start.
  for (POINT p : std::vector<POINT>{{0, 0}, {30, 0}, {3, 4}, {0, 0}}) command->AddPoint(p);
  for (POINT p : std::vector<POINT>{{40, 40}, {40, 60}, {55, 40}, {40, 40}}) command->AddPoint(p);
  command->segmentStarts = {0, 4};
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  std::vector<POINT> got;
  for (const ToolEvent& e : tool.events) got.push_back({e.x, e.y});
  const std::vector<POINT> expected = {{0, 0},   {30, 0},  {3, 4},   // sub-stroke 0
                                       {40, 40}, {40, 60}, {55, 40}, {50, 40}};
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, expected[i].x) << i;
    EXPECT_EQ(got[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(tool.ends, 2);
}

TEST_F(StrokeCommand, TheSameSeedPaintsTheSameDabs) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 32, 32);
  std::vector<std::vector<ToolEvent>> runs;
  for (int run = 0; run < 2; ++run) {
    CPaintingTool tool(TOOL_PAINT_FAMILY, nullptr);
    auto* command = new CStrokeCommand(doc, &tool, nullptr);
    command->SetSeed(4242);
    std::rand();  // whatever ran in between
    for (int i = 0; i < 10; ++i) command->AddPointEx({i * 256, 0, 0, 0}, 0);
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
    runs.push_back(tool.events);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(StrokeCommand, ARepeatRunsOnTheCurrentToolButNotOnABusyDocument) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 32, 32);
  CPaintingTool live(TOOL_CURVE, nullptr);
  auto* command = new CStrokeCommand(doc, &live, nullptr);
  command->AddPoint({1, 1});
  command->AddPoint({5, 5});
  ASSERT_EQ(command->Run(RUN_COMMIT | RUN_NO_PUSH), 1);
  command->tool = nullptr;  // the live tool went
  CPaintingTool current(TOOL_CURVE, nullptr);
  Current() = &current;
  // A repeat needs the current tool; a busy document refuses before choosing one.
  doc->busy = 1;
  EXPECT_EQ(command->Run(RUN_REPEAT | RUN_NO_PUSH), 0);
  EXPECT_TRUE(current.events.empty());
  doc->busy = 0;
  ASSERT_EQ(command->Run(RUN_REPEAT | RUN_NO_PUSH), 1);
  EXPECT_EQ(current.events.size(), 2u);
  EXPECT_TRUE(Selected().empty()) << "the current tool is of the recorded id";
  // Another id is selected first, and the repeat runs on the tool selected.
  CPaintingTool other(TOOL_LINE, nullptr);
  Current() = &other;
  command->tool = nullptr;
  ASSERT_EQ(command->Run(RUN_REPEAT | RUN_NO_PUSH), 1);
  EXPECT_EQ(Selected(), (std::vector<int>{TOOL_CURVE}));
  EXPECT_TRUE(other.events.empty());
  ASSERT_NE(Current(), &other);
  EXPECT_EQ(Current()->events.size(), 2u);
  // Without RUN_REPEAT a private tool of the recorded id is made.
  command->tool = nullptr;
  ASSERT_EQ(command->Run(RUN_NO_PUSH), 1);
  ASSERT_EQ(Made().size(), 2u);
  EXPECT_EQ(command->tool, command->ownTool);
  EXPECT_EQ(command->ownState->toolId, TOOL_CURVE);
  delete command;
}

TEST_F(StrokeCommand, UndoRestoresWhatTheToolPainted) {
  // 34504 makes its own undo record, which the command takes over; 34519 leaves it to the
  // command.
  for (int toolId : {TOOL_POLYGON_MASK, TOOL_CURVE}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 32, 32);
    ImageHeader* base = doc->record->objects->bitmap;
    const uint64_t before = ImageHash(base);
    CPaintingTool tool(toolId, doc);
    auto* command = new CStrokeCommand(doc, &tool, nullptr);
    command->subpixel = 0;
    for (int i = 0; i < 8; ++i) command->AddPoint({i + 3, i + 5});
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
    EXPECT_EQ(tool.m_undo, nullptr) << toolId;
    const uint64_t painted = ImageHash(base);
    ASSERT_NE(painted, before);
    ASSERT_EQ(doc->GetUndoTop(), command);
    ASSERT_NE(command->undoRecord, nullptr);
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap), before) << toolId;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap), painted) << toolId;
  }
}

TEST_F(StrokeCommand, BoundsAreThoseOfThePaddedStroke) {
  CPaintingTool tool(TOOL_CURVE, nullptr);
  ToolStateSetSize(&tool.state, 6);
  CStrokeCommand command(nullptr, &tool, nullptr);
  command.subpixel = 0;
  command.AddPoint({10, 20});
  command.AddPoint({15, 12});
  command.AddPoint({4, 25});
  RectL rect;
  command.GetBounds(&rect, 1);
  // 11 x 13 grown by 3: the first point lies at (3 + 6, 3 + 8) of it.
  EXPECT_EQ(rect.x0, 9);
  EXPECT_EQ(rect.bottom, 11);
  EXPECT_EQ(rect.x1 - rect.x0, 17);
  EXPECT_EQ(rect.top - rect.bottom, 19);
  CStrokeCommand empty(nullptr, &tool, nullptr);
  empty.GetBounds(&rect, 1);
  EXPECT_EQ(rect.x0, 0);
  EXPECT_EQ(rect.top, -1);
  EXPECT_EQ(rect.x1, -1);
  EXPECT_EQ(rect.bottom, 0);
}

}  // namespace
}  // namespace cmd_test
