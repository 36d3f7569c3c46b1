// The contents-clip device the pipeline makes for one container path drawn to a target that
// cannot hold contents inside shapes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/device_geometry.h"
#include "render/rp_calls.h"
#include "log_target.h"

namespace {

using Chain = std::unique_ptr<COutputDevice, decltype(&RpDestroy)>;
using Log = std::vector<std::string>;

// Two squares, the second a shape group of its own.
const PointL kTwo[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}};
// A count of 5 takes the first square alone, and a count of 10 takes both.
const uint8_t kTwoTypes[] = {NODE_MOVE | NODE_GROUP | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED,
                             NODE_MOVE | NODE_GROUP | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
// The same points without the closed flag: the subpath counts as open although its last point
// meets its first.
const uint8_t kOpenTypes[] = {NODE_MOVE, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE};

struct ContentsCase : ::testing::Test {
  void SetUp() override {
    CLogTarget::Register({RP_CAP_CONTENTS});
    // The target type has to be registered before this call, and s_last is read straight after it
    // so that it means this chain's target.
    chain.reset(RpCreate(kLogTargetType, nullptr));
    first = chain->next;
    target = CLogTarget::s_last;
    fill.kind = FILL_DESC_UNIFORM;
    pen.flags = PEN_PLAIN;
    style = {&fill, &pen, nullptr, 0, &contents, nullptr};
  }
  // What reached the target, the device taken out again.
  Log Run(uint16_t count, const PointL* points, const uint8_t* types, int32_t expected = RP_OK) {
    // Cleared on each run, so the returned log holds the calls of one draw.
    target->log.clear();
    EXPECT_EQ(RpDrawPath(chain.get(), &style, count, points, types, nullptr, 0), expected);
    EXPECT_EQ(chain->next, first);
    return target->log;
  }
  Chain chain{nullptr, RpDestroy};
  COutputDevice* first = nullptr;
  CLogTarget* target = nullptr;
  FillDesc fill = {};
  PenDesc pen = {};
  // The 9 comes back in the log as "DrawContents 9".
  ContentsRec contents = {9, 0, 1, 1};
  StyleRec style = {};
};

TEST_F(ContentsCase, OwnStyleThenEachGroupClippedWithItsContents) {
  // The first DrawPath is the fill and the last is the outline, so the contents lie over the fill
  // and under the outline.
  EXPECT_EQ(Run(10, kTwo, kTwoTypes), (Log{"DrawPath 10", "PushClip", "DrawContents 9", "PopClip", "PushClip",
                                          "DrawContents 9", "PopClip", "DrawPath 10"}));
  EXPECT_EQ(contents.pending, 0);
  // An outline behind the fill comes first; without the own-style flag only the contents.
  pen.flags |= PEN_BEHIND;
  EXPECT_EQ(Run(5, kTwo, kTwoTypes), (Log{"DrawPath 5", "DrawPath 5", "PushClip", "DrawContents 9", "PopClip"}));
  contents.ownStyle = 0;
  EXPECT_EQ(Run(5, kTwo, kTwoTypes), (Log{"PushClip", "DrawContents 9", "PopClip"}));
}

TEST_F(ContentsCase, APathWithoutAClosedSubpathDrawsOnlyItsOwnStyle) {
  // Fill and outline follow each other, with no clip and no contents between them.
  EXPECT_EQ(Run(5, kTwo, kOpenTypes), (Log{"DrawPath 5", "DrawPath 5"}));
}

TEST_F(ContentsCase, ContentsAnsweringZeroStopAfterTheFirstVisibleGroup) {
  contents.ownStyle = 0;
  // The draw answers RP_STOPPED and leaves the second group alone, but the clip already pushed is
  // still popped.
  target->contentsAnswer = 0;
  EXPECT_EQ(Run(10, kTwo, kTwoTypes, RP_STOPPED), (Log{"PushClip", "DrawContents 9", "PopClip"}));
}

TEST_F(ContentsCase, AnInvisibleGroupIsSkippedWithoutAClip) {
  contents.ownStyle = 0;
  // The first square starts at x 0 and the second at x 20, so just the second counts as visible.
  target->visible = [](const RectL& bounds) { return bounds.x0 >= 20 ? 1 : 0; };
  EXPECT_EQ(Run(10, kTwo, kTwoTypes), (Log{"PushClip", "DrawContents 9", "PopClip"}));
  ASSERT_EQ(target->lastClipPoints.size(), 5u);
  // Both groups would log the same calls; the clip's first point tells that the second square was
  // the one drawn.
  EXPECT_EQ(target->lastClipPoints[0], (PointL{20, 0}));
}

TEST_F(ContentsCase, AFillThroughTheShapePaintsTheBoundsClippedToThePath) {
  pen.flags = PEN_NO_OUTLINE;
  style.word = 1;
  contents.pending = 1;
  // Open types again, yet a clip is pushed: this way of filling does not depend on a closed
  // subpath.
  EXPECT_EQ(Run(5, kTwo, kOpenTypes), (Log{"PushClip", "DrawPath 5", "PopClip"}));
  PointL box[5];
  uint8_t boxTypes[5];
  // The first square spans 0 to 10 on both axes, which gives the box expected as the painted path.
  RectToClosedPath(0, 10, 10, 0, box, boxTypes);
  EXPECT_EQ(target->lastPoints, std::vector<PointL>(box, box + 5)) << "the path's bounds";
  EXPECT_EQ(contents.pending, 0);
}

}  // namespace
