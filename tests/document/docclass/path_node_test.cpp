// The node-editing tool's commands: each changes the selected nodes of the current collection,
// gives back every node byte and point on undo and makes the same change again on redo; with
// nothing selected each answers 1 and leaves the paths alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "document/commands/path_node_commands.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "geometry/paths/path_points.h"
#include "tests/document/docclass/path_fixture.h"

namespace cmd_test {
namespace {

using PathNodes = PathCommandTest;
constexpr uint8_t S = NODE_SELECTED;

// The tool's callbacks reach the edit: the marks it draws are counted.
int g_marks = 0;
void DrawMark(void*, intptr_t, const GeoPoint*, const uint8_t*, int, int) { ++g_marks; }
const PathEditCallbacks kCallbacks = {nullptr, DrawMark, nullptr, nullptr, 0};

using Make = std::function<CCommand*(CImageDocument*, const PathEditCallbacks*)>;
template <class T>
Make Maker() {
  return [](CImageDocument* d, const PathEditCallbacks* cb) { return new T(d, cb); };
}

struct NodeCase {
  const char* what;
  Make make;
  TestPath path;
  int countAfter;
};

// An open path: a line, a curve and a line, and a ring of lines.
TestPath Open(uint8_t s1, uint8_t s4, uint8_t s0 = 0, uint8_t s5 = 0) {
  return {{uint8_t(M | s0), 0, 0}, {uint8_t(L | s1), 30, 0}, {K, 40, 10}, {K, 40, 20},
          {uint8_t(C | s4), 30, 30}, {uint8_t(L | s5), 0, 30}};
}

const NodeCase kCases[] = {
    {"add", Maker<CPathAddNodeCommand>(), Open(S, S), 10},
    {"delete", Maker<CPathDeleteNodeCommand>(), Open(S, S), 4},
    {"join", Maker<CPathJoinCommand>(), Open(0, 0, S, S), 6},
    {"break", Maker<CPathBreakCommand>(), Open(S, 0), 7},
    {"refit", Maker<CPathRefitCommand>(), Open(S, S), 0},
    {"to line", Maker<CPathToLineCommand>(), Open(0, S), 4},
    {"to curve", Maker<CPathToCurveCommand>(), Open(S, 0), 8},
    {"cusp", Maker<CPathNodeKind0Command>(), {{M, 0, 0}, {L | NODE_SMOOTH | S, 30, 0}, {L, 60, 0}}, 3},
    {"smooth", Maker<CPathNodeKind1Command>(), Open(0, S), 6},
    {"symmetric", Maker<CPathNodeKind2Command>(), Open(0, S), 6},
};

TEST_F(PathNodes, EachChangesTheSelectedNodesAndUndoesExactly) {
  for (const NodeCase& c : kCases) {
    CImageDocument* doc = WithPaths({c.path});
    g_marks = 0;
    const std::string before = PathsText(Current(doc));
    ASSERT_EQ(Run(c.make(doc, &kCallbacks)), 1) << c.what;
    const std::string after = PathsText(Current(doc));
    EXPECT_NE(after, before) << c.what;
    EXPECT_EQ(Current(doc)->changed, 1) << c.what;
    if (c.countAfter) {
      EXPECT_EQ(Current(doc)->paths->count, c.countAfter) << c.what << " " << after;
    }
    EXPECT_GT(g_marks, 0) << c.what;
    ASSERT_EQ(doc->Undo(), 1) << c.what;
    EXPECT_EQ(PathsText(Current(doc)), before) << c.what;
    ASSERT_EQ(doc->Redo(), 1) << c.what;
    EXPECT_EQ(PathsText(Current(doc)), after) << c.what;
  }
}

TEST_F(PathNodes, NothingSelectedAnswersOneAndChangesNothing) {
  for (const NodeCase& c : kCases) {
    CImageDocument* doc = WithPaths({Open(0, 0)});
    const std::string before = PathsText(Current(doc));
    EXPECT_EQ(Run(c.make(doc, &kCallbacks)), 1) << c.what;
    EXPECT_EQ(PathsText(Current(doc)), before) << c.what;
    // Without a current collection there is nothing to change either.
    CImageDocument* none = NewImageDocument(IMG_RGB24, 8, 8);
    EXPECT_EQ(Run(c.make(none, nullptr)), 1) << c.what;
    EXPECT_EQ(none->record->currentPaths, nullptr) << c.what;
  }
}

TEST_F(PathNodes, DeletingEveryNodeLeavesNoCurrentNode) {
  CImageDocument* doc = WithPaths({{{M | S, 0, 0}, {L | S, 10, 0}, {L | S, 10, 10}}});
  Current(doc)->tool.insertAt = 2;
  ASSERT_EQ(Run(new CPathDeleteNodeCommand(doc, nullptr)), 1);
  EXPECT_EQ(PathsText(Current(doc)), "");
  EXPECT_EQ(Current(doc)->tool.insertAt, -1);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(PathsText(Current(doc)), "[05:0,0 45:10,0 45:10,10]");
  // A curve the drawing tool had begun goes with the deleted nodes.
  CImageDocument* drawing = WithPaths({Open(0, 0)});
  Current(drawing)->tool.segment = 4;
  ASSERT_EQ(Run(new CPathDeleteNodeCommand(drawing, nullptr)), 1);
  EXPECT_EQ(PathsText(Current(drawing)), "[04:0,0 44:30,0 44:0,30]");
  EXPECT_EQ(Current(drawing)->tool.segment, -1);
}

TEST_F(PathNodes, AddingInTheHitSegmentOfTheMarkedPath) {
  CImageDocument* doc = WithPaths({{{M, 0, 0}, {L, 10, 0}}});
  CPathPoints* path = Current(doc)->paths;
  path->active = 1;
  path->hitSegment = 1;
  path->hitParam = 0.5;
  ASSERT_EQ(Run(new CPathAddNodeCommand(doc, nullptr)), 1);
  ASSERT_EQ(path->count, 3);
  EXPECT_EQ(path->points[1].x, 5);
  EXPECT_EQ(Current(doc)->tool.insertAt, 2);
}

}  // namespace
}  // namespace cmd_test
