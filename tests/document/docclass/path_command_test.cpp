// The commands on the current path: the whole path recorded after the change with y counted
// downwards, a recorded path played back at the image coordinates it was recorded at, adding
// nodes, and the undo and redo of each giving back the collection node for node.
#include <gtest/gtest.h>

#include "automation/dispatch_ids.h"
#include "document/commands/command_methods.h"
#include "document/commands/path_command.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "geometry/paths/path_points.h"
#include "tests/document/docclass/path_fixture.h"

namespace cmd_test {
namespace {

using PathCommands = PathCommandTest;

const TestPath kLine = {{M, 10, 20}, {L, 30, 40}};

// The default image is 100 high, so a row y is recorded as 99 - y: 20 goes out as 79, 40 as 59 and
// the appended 60 as 39. The arguments of 287 are x, y, closed bit, node kind and segment kind,
// and 286 carries the number of nodes that follow.
TEST_F(PathCommands, CommitRecordsTheChangedPathWithYCountedDownwards) {
  CImageDocument* doc = WithPaths({kLine});
  ASSERT_EQ(Run(new CPathAppendCommand(doc, 50, 60, 1)), 1);
  EXPECT_EQ(FlatCalls(doc->history),
            "286(3) 287(10,79,0,0,0) 287(30,59,0,0,1) 287(50,39,0,0,1) 288");
  // Closed bit, node kind and segment kind go out; selection and marks do not.
  CImageDocument* other = WithPaths(
      {{{M | CL | NODE_SELECTED, 0, 0}, {K, 3, 9}, {K, 6, 9}, {C | NODE_SMOOTH, 9, 0}, {L | CL, 0, 0}}});
  // Index 4 moves nodes 3 and 4 to (1,1) and adds none, so the count stays 5 and both go out as
  // 1,98. The starting node keeps its own place at 0,99 although the closing node has left it. The
  // segment kinds read 0 for M, 1 for L, 2 for C and 3 for K.
  ASSERT_EQ(Run(new CPathAppendCommand(other, 1, 1, 0, 4)), 1);
  EXPECT_EQ(FlatCalls(other->history),
            "286(5) 287(0,99,1,0,0) 287(3,90,0,0,3) 287(6,90,0,0,3) 287(1,98,0,1,2) "
            "287(1,98,1,0,1) 288");
}

// One way of choosing where the node goes. An index of -1 leaves the choice to append and to the
// collection's insertAt; an index in the path moves existing nodes instead of adding one.
struct AppendCase {
  const char* what;
  int32_t append, index, insertAt;
  const char* after;
};

TEST_F(PathCommands, AddingANodeUndoesAndRedoesExactly) {
  // With insertAt 0 the new node follows node 0 and pushes 30,40 to the end. The last row passes
  // index 1, so nodes 0 and 1 both take 50,60 and the path still has two nodes.
  const AppendCase cases[] = {
      {"appended", 1, -1, 1, "[04:10,20 44:30,40 44:50,60]"},
      {"after the current node", 0, -1, 0, "[04:10,20 44:50,60 44:30,40]"},
      {"no current node: appended", 0, -1, -1, "[04:10,20 44:30,40 44:50,60]"},
      {"at an index: it and the node before", 0, 1, 1, "[04:50,60 44:50,60]"},
  };
  for (const AppendCase& c : cases) {
    CImageDocument* doc = WithPaths({kLine});
    // The current node is state of the collection's tool and not an argument of the command, so it
    // has to be set before the run.
    Current(doc)->tool.insertAt = c.insertAt;
    const std::string before = PathsText(Current(doc));
    ASSERT_EQ(Run(new CPathAppendCommand(doc, 50, 60, c.append, c.index)), 1) << c.what;
    const std::string after = PathsText(Current(doc));
    EXPECT_EQ(after, c.after) << c.what;
    ASSERT_EQ(doc->Undo(), 1) << c.what;
    EXPECT_EQ(PathsText(Current(doc)), before) << c.what;
    // Undo has to swap the collection in the list and not add a second one, and the index must
    // still point at it.
    EXPECT_EQ(doc->record->pathCollections->GetCount(), 1) << c.what;
    EXPECT_EQ(doc->record->currentPathIndex, 0);
    ASSERT_EQ(doc->Redo(), 1) << c.what;
    EXPECT_EQ(PathsText(Current(doc)), after) << c.what;
  }
}

// WithPaths marks its first path as used, so the test clears that mark by hand. A refused run must
// leave both the nodes and the history as they were.
TEST_F(PathCommands, AddingANodeNeedsAUsedPath) {
  CImageDocument* none = NewImageDocument(IMG_RGB24, 8, 8);
  EXPECT_EQ(Run(new CPathAppendCommand(none, 1, 1, 1)), 0);
  CImageDocument* unused = WithPaths({kLine});
  Current(unused)->paths->drawing = 0;
  EXPECT_EQ(Run(new CPathAppendCommand(unused, 1, 1, 1)), 0);
  EXPECT_EQ(PathsText(Current(unused)), "[04:10,20 44:30,40]");
  EXPECT_EQ(Run(new CPathAppendCommand(unused, 1, 1, 0, 7)), 0) << "an index past the path";
  EXPECT_EQ(none->history->GetCount() + unused->history->GetCount(), 0) << "nothing recorded";
}

TEST_F(PathCommands, DraggingSelectedNodesUndoesExactly) {
  // Static so that the lambda can count without a capture; a lambda with captures would not
  // convert to the plain function pointer the callbacks hold.
  static int marks = 0;
  const PathEditCallbacks cb = {nullptr, [](void*, intptr_t, const GeoPoint*, const uint8_t*, int,
                                            int) { ++marks; },
                                nullptr, nullptr, 0};
  for (const int elastic : {0, 1}) {
    CImageDocument* doc =
        WithPaths({{{M, 0, 0}, {L | NODE_SELECTED, 10, 0}, {L | NODE_SELECTED, 20, 0}, {L, 30, 0}}});
    const std::string before = PathsText(Current(doc));
    marks = 0;
    ASSERT_EQ(Run(new CPathCommand7939(doc, &cb, 5, -3, elastic)), 1) << elastic;
    const std::string after = PathsText(Current(doc));
    // The plain drag adds (5,-3) to the selected nodes alone: 10,0 becomes 15,-3 and 20,0 becomes
    // 25,-3, while both ends stay. The selected bit shows as 45 instead of 44 and survives the
    // drag. For the elastic drag only a difference is required, together with an exact undo and
    // redo.
    if (!elastic) { EXPECT_EQ(after, "[04:0,0 45:15,-3 45:25,-3 44:30,0]"); }
    EXPECT_NE(after, before) << elastic;
    EXPECT_GT(marks, 0) << "the tool's callbacks draw the marks";
    // Six characters are just the opening call with its node count; the coordinates after it
    // depend on the kind of drag.
    EXPECT_EQ(FlatCalls(doc->history).substr(0, 6), "286(4)") << elastic;
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(PathsText(Current(doc)), before) << elastic;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(PathsText(Current(doc)), after) << elastic;
  }
}

// Plays path calls through an automation server, one call at a time. The methods are registered
// and the server class reset before the server is created, and each test gives the server its
// document before the first call.
class PathPlayback : public PathCommandTest {
 protected:
  void SetUp() override {
    PathCommandTest::SetUp();
    CommandsRegisterMethods();
    g_automationServerClass = nullptr;  // the real server
    server_ = AutoServerCreate();
    ASSERT_NE(server_, nullptr);
    server_->SetExternal(0);
  }
  void TearDown() override {
    // FALSE returns the interface without adding a reference, so this Release gives back the one
    // the server was created with. It comes before the base class takes its own set-up down.
    server_->GetIDispatch(FALSE)->Release();
    PathCommandTest::TearDown();
  }
  CAutomationServer* server_ = nullptr;
};

// A path is played as a count, that many nodes and an end, and the document changes at the end
// call. Row 79 comes back as 99 - 79 = 20, the reverse of what recording does.
TEST_F(PathPlayback, APlayedPathLiesWhereItWasRecorded) {
  CImageDocument* doc = WithPaths({kLine});
  // Kept for comparison only: the played collection takes its place, so it must not be read after
  // the end call.
  CPathCollection* old = Current(doc);
  server_->SetDocument(doc);
  ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_BEGIN, {2}), 0);
  ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_NODE, {5, 79, 0, 0, 0}), 0);
  ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_NODE, {15, 79, 0, 0, 1}), 0);
  ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_END, {}), 0);
  ASSERT_NE(Current(doc), old);
  EXPECT_EQ(PathsText(Current(doc)), "[04:5,20 44:15,20]");
  EXPECT_EQ(Current(doc)->changed, 1);
  EXPECT_EQ(Current(doc)->name, "Paths");
  EXPECT_EQ(doc->record->pathCollections->GetCount(), 1) << "the old collection is gone";
  EXPECT_EQ(doc->record->currentPathIndex, 0);
  // Either there is no command to undo or the top one holds no undo record; both mean the played
  // path cannot be taken back.
  CCommand* top = doc->GetUndoTop();
  EXPECT_TRUE(top == nullptr || top->undoRecord == nullptr) << "played paths keep no undo data";
}

TEST_F(PathPlayback, CallsOutOfOrderOrOutOfRangeAreRefused) {
  CImageDocument* doc = WithPaths({kLine});
  server_->SetDocument(doc);
  // Each row is a sequence whose last call must fail with 1004 while the ones before it succeed.
  // The two rows without a count stand first because they rely on no begin call having been
  // accepted yet; the rows after them open their own path.
  const std::vector<std::pair<DISPID, std::vector<int32_t>>> refused[] = {
      {{AUTO_ID_PATH_NODE, {0, 0, 0, 0, 0}}},                                   // no count
      {{AUTO_ID_PATH_END, {}}},                                                 // no count
      {{AUTO_ID_PATH_BEGIN, {-1}}},                                             // negative
      {{AUTO_ID_PATH_BEGIN, {PATH_FILE_MAX_NODES + 1}}},                        // too many
      {{AUTO_ID_PATH_BEGIN, {1}}, {AUTO_ID_PATH_NODE, {0, 0, 0, 0, 0}},
       {AUTO_ID_PATH_NODE, {1, 1, 0, 0, 1}}},                                   // past the count
      {{AUTO_ID_PATH_BEGIN, {2}}, {AUTO_ID_PATH_NODE, {0, 0, 0, 0, 0}},
       {AUTO_ID_PATH_END, {}}},                                                 // short
      {{AUTO_ID_PATH_BEGIN, {1}}, {AUTO_ID_PATH_NODE, {0, 0, 0, 3, 0}}},        // kind
      {{AUTO_ID_PATH_BEGIN, {1}}, {AUTO_ID_PATH_NODE, {0, 0, 2, 0, 0}}},        // closed bit
      {{AUTO_ID_PATH_BEGIN, {1}}, {AUTO_ID_PATH_NODE, {0, 0, 0, 0, 4}}},        // segment kind
  };
  for (size_t k = 0; k < std::size(refused); ++k) {
    const auto& calls = refused[k];
    for (size_t i = 0; i + 1 < calls.size(); ++i)
      ASSERT_EQ(CallMethod(server_, calls[i].first, calls[i].second), 0) << k;
    EXPECT_EQ(CallMethod(server_, calls.back().first, calls.back().second), 1004) << k;
  }
  // Some rows had a path begun and partly filled when they failed. None of that may reach the
  // document, so the original line is still there.
  EXPECT_EQ(PathsText(Current(doc)), "[04:10,20 44:30,40]");
  // Nodes in no valid order are put in one: a lone curve end becomes a plain path.
  ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_BEGIN, {3}), 0);
  // The segment kinds are two curve ends and a line, with no starting node. The end call accepts
  // them, and the loop below checks each resulting path against the node rules instead of
  // expecting one exact layout.
  for (const int32_t role : {2, 2, 1}) ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_NODE, {1, 1, 0, 0, role}), 0);
  ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_END, {}), 0);
  const CPathCollection* played = Current(doc);
  for (const CPathPoints* p = played->paths; p; p = p->next)
    EXPECT_EQ(PathRuleBroken(p->types, p->count), "") << PathsText(played);
}

// Replayed onto an image twice the size it was recorded at, a path with a node that the factors
// would take past a quarter of the 32-bit range is refused with the paths and the history
// unchanged; nodes at the furthest the factors go run, y turned upwards, and their bounds stay in
// range.
TEST_F(PathPlayback, NodesTheReplayScalesAtAndPastOverflow) {
  CImageDocument* doc = WithPaths({kLine});
  server_->SetDocument(doc);
  ASSERT_EQ(CallMethod(server_, 344, {30, 50}), 0);  // factors of 2 on the 60 by 100 image
  // INT32_MAX / 4 is 536870911, and halving it for the factor of 2 gives 268435455. Doubled, that
  // is 536870910 and still inside; one more gives 536870912 and is refused.
  const int32_t acrossEnd = INT32_MAX / 4 / 2, upEnd = acrossEnd;
  struct Case {
    const char* what;
    int32_t x, y;
    const char* after;  // null: refused
  };
  // Turning y upwards happens after scaling and adds 99, so an accepted y of -268435455 ends at 99
  // + 536870910 = 536871009, beyond the quarter itself. INT32_MIN has a row of its own because it
  // has no positive counterpart in 32 bits.
  const Case cases[] = {
      {"right past the end", acrossEnd + 1, 0, nullptr},
      {"left past the end", -acrossEnd - 1, 0, nullptr},
      {"down past the end", 0, upEnd + 1, nullptr},
      {"up past the end", 0, -upEnd - 1, nullptr},
      {"the least value", INT32_MIN, 0, nullptr},
      {"right and up at the ends", acrossEnd, -upEnd, "[04:0,99 44:536870910,536871009]"},
      {"left and down at the ends", -acrossEnd, upEnd, "[04:0,99 44:-536870910,-536870811]"},
  };
  for (const Case& c : cases) {
    // Read again for each row, since an accepted row replaces the paths the next one starts from.
    const std::string before = PathsText(Current(doc));
    const int done = doc->history->GetCount();
    ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_BEGIN, {2}), 0) << c.what;
    ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_NODE, {0, 0, 0, 0, 0}), 0) << c.what;
    ASSERT_EQ(CallMethod(server_, AUTO_ID_PATH_NODE, {c.x, c.y, 0, 0, 1}), 0) << c.what;
    // The node calls succeed even with values out of range; the refusal comes from the end call,
    // which is why its result is kept and checked by case.
    const int ended = CallMethod(server_, AUTO_ID_PATH_END, {});
    if (c.after == nullptr) {
      EXPECT_EQ(ended, 1004) << c.what;
      EXPECT_EQ(PathsText(Current(doc)), before) << c.what;
      EXPECT_EQ(doc->history->GetCount(), done) << c.what;
    } else {
      EXPECT_EQ(ended, 0) << c.what;
      EXPECT_EQ(PathsText(Current(doc)), c.after) << c.what;
    }
  }
}

// The second command moves nodes 0 and 1 of the line to 2,3, so the replay has to carry both
// edits. The target has the same size, which leaves the coordinates unscaled, and starts with a
// different path, so a replay that did nothing would fail.
TEST_F(PathPlayback, ARecordedScriptReplaysToTheSameCollection) {
  const TestPath ring = {{M | CL, 40, 40}, {K, 45, 50}, {K, 50, 50}, {C, 55, 40}, {L | CL, 40, 40}};
  CImageDocument* doc = WithPaths({kLine, ring});
  ASSERT_EQ(Run(new CPathAppendCommand(doc, 50, 60, 1)), 1);
  ASSERT_EQ(Run(new CPathAppendCommand(doc, 2, 3, 0, 1)), 1);
  CImageDocument* again = WithPaths({{{M, 0, 0}, {L, 1, 1}}});
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  // The played path is split at its subpath starts, each put at the head in turn.
  std::string expected = PathsText(Current(doc));
  // Cuts between the two paths and swaps the halves, so that the ring comes first. The + 1 leaves
  // the closing bracket with the line; the cut works because the collection holds exactly two
  // paths.
  const size_t cut = expected.find("][");
  expected = expected.substr(cut + 1) + expected.substr(0, cut + 1);
  EXPECT_EQ(PathsText(Current(again)), expected);
}

}  // namespace
}  // namespace cmd_test
