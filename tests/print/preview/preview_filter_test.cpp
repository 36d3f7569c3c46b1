// The preview's display filter: what reaches the target with images, graphics or text hidden,
// text drawn in black, the options read when the filter is made, and its place in a chain.
#include <gtest/gtest.h>

#include <string>

#include "color/color_rec.h"
#include "print/preview/preview_filter.h"
#include "print/print_job.h"
#include "render/fill_desc.h"

namespace {

// Non-zero and distinct from the 0 that a dropped call answers, so the caller can tell from the
// return value alone whether a call got through to the target.
constexpr int32_t kPassed = 7;

// The target: notes every call that reaches it.
class Recorder : public COutputDevice {
 public:
  // Names the fill by address before looking at its contents, so the caller's own fill is told
  // apart from a substituted one. Black means a uniform RGB fill with three zero components and no
  // pen on the style; anything else logs "?", which no expected log contains, so a wrong
  // substitute fails the comparison.
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D*, const RectL*) override {
    const FillDesc* fill = style ? style->fill : nullptr;
    const bool black = fill && fill->kind == FILL_DESC_UNIFORM && fill->uniform.color.model == CLR_RGB &&
                       !fill->uniform.color.comp[0] && !fill->uniform.color.comp[1] &&
                       !fill->uniform.color.comp[2] && !style->pen;
    return Note(std::string("group(") + (!fill ? "none" : fill == &own ? "own" : black ? "black" : "?") + ")");
  }
  int32_t EndTextGroup() override { return Note("end"); }
  // Only the address of the fill counts here: a black substitute and a style without a fill both
  // log attrs(other), and the preceding group(...) word tells them apart.
  int32_t SetCharAttributes(StyleRec* style, int32_t, int32_t, int32_t, int32_t) override {
    return Note(style && style->fill == &own ? "attrs(own)" : "attrs(other)");
  }
  int32_t DrawCharCode(uint16_t, const PointL*) override { return Note("char"); }
  int32_t DrawCharCodes(int32_t, const uint16_t*, const PointL*) override { return Note("chars"); }
  int32_t DrawPath(StyleRec*, uint16_t, const PointL*, const uint8_t*, const RectL*, int32_t) override {
    return Note("path");
  }
  int32_t DrawImage(StyleRec*, ImageRef*, int32_t, const RectL*, const Matrix2D*, const RectL*,
                    intptr_t, intptr_t) override {
    return Note("image");
  }
  int32_t FillPolygonColor(const PointL*, int32_t, const ColorRec*) override { return Note("polygon"); }
  int32_t PolylineColor(const PointL*, int32_t, const ColorRec*) override { return Note("polyline"); }
  int32_t FillPathColor(const PointL*, const uint8_t*, int32_t, const ColorRec*) override {
    return Note("run");
  }
  int32_t StrokePathColor(const PointL*, const uint8_t*, int32_t, const ColorRec*) override {
    return Note("open run");
  }

  // Ends each entry with a space, so the expected strings need one too. The calls are counted
  // separately because an entry may hold two words, as "open run" does.
  int32_t Note(const std::string& what) {
    log += what + " ";
    calls += 1;
    return kPassed;
  }
  // Serves as an identity: styles point at it and the overrides compare addresses, so its contents
  // don't matter.
  FillDesc own = {};
  std::string log;
  int calls = 0;
};

// A text group of the target's own fill, one without a fill, then a path, an image and the
// four point runs; the number of calls that answered as the target does.
int Play(COutputDevice* device, Recorder* target) {
  // The fill must belong to the same target that records the calls, or the group would not log as
  // own.
  StyleRec filled = {&target->own, nullptr, nullptr, 0, nullptr, nullptr};
  StyleRec unfilled = {};
  const PointL points[2] = {{0, 0}, {10, 10}};
  const uint8_t types[2] = {NODE_MOVE, NODE_LINE};
  const uint16_t codes[2] = {'a', 'b'};
  const ColorRec color = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  int passed = 0;
  // Two groups of five calls, then six single calls, make 16 when nothing is hidden. The unfilled
  // group comes second, so a decision carried over from the first group would show in the log.
  for (StyleRec* style : {&filled, &unfilled}) {
    passed += device->BeginTextGroup(style, nullptr, nullptr) == kPassed;
    passed += device->SetCharAttributes(style, 1, 0, 12, 0) == kPassed;
    passed += device->DrawCharCode('a', &points[0]) == kPassed;
    passed += device->DrawCharCodes(2, codes, points) == kPassed;
    passed += device->EndTextGroup() == kPassed;
  }
  passed += device->DrawPath(&filled, 2, points, types, nullptr, 0) == kPassed;
  passed += device->DrawImage(&filled, nullptr, 5, nullptr, nullptr, nullptr, 0, 0) == kPassed;
  passed += device->FillPolygonColor(points, 2, &color) == kPassed;
  passed += device->PolylineColor(points, 2, &color) == kPassed;
  passed += device->FillPathColor(points, types, 2, &color) == kPassed;
  passed += device->StrokePathColor(points, types, 2, &color) == kPassed;
  return passed;
}

// These pieces follow the order of the calls in Play and are joined in that order; changing the
// sequence there means changing them too.
constexpr const char* kTextOwn = "group(own) attrs(own) char chars end ";
constexpr const char* kTextNone = "group(none) attrs(other) char chars end ";
constexpr const char* kGraphics = "path ";
constexpr const char* kImage = "image ";
constexpr const char* kRuns = "polygon polyline run open run ";

TEST(PreviewFilter, PassesOnlyWhatTheDisplayOptionsShow) {
  struct Case {
    const char* what;
    uint32_t colorFlags;
    std::string log;
  };
  const std::string all = std::string(kTextOwn) + kTextNone + kGraphics + kImage + kRuns;
  const Case cases[] = {
      {"everything shown", 0, all},
      {"text hidden: nothing of a text group", COLOR_HIDE_TEXT, std::string(kGraphics) + kImage + kRuns},
      {"text in black: a group without a fill is dropped",
       COLOR_TEXT_IN_BLACK, std::string("group(black) attrs(other) char chars end ") + kGraphics + kImage + kRuns},
      {"hidden text is not drawn in black either", COLOR_HIDE_TEXT | COLOR_TEXT_IN_BLACK,
       std::string(kGraphics) + kImage + kRuns},
      {"images hidden", COLOR_HIDE_IMAGES, std::string(kTextOwn) + kTextNone + kGraphics + kRuns},
      {"graphics hidden: paths and point runs", COLOR_HIDE_GRAPHICS, std::string(kTextOwn) + kTextNone + kImage},
  };
  // The job and filter are built anew for each case, since the filter keeps the options it was
  // made with.
  for (const Case& c : cases) {
    PrintJob job = {};
    job.colorFlags = c.colorFlags;
    auto* target = new Recorder;
    CPreviewFilterDevice filter(nullptr, target, &job);
    // With text in black, for example, the unfilled group's five calls are dropped and 11 of 16
    // pass. A dropped call that still answered 7 would push this count above the target's own.
    const int passed = Play(&filter, target);
    EXPECT_EQ(target->log, c.log) << c.what;
    // A dropped call answers 0, a passed one the target's answer.
    EXPECT_EQ(passed, target->calls) << c.what;
  }
}

TEST(PreviewFilter, ReadsTheOptionsWhenMade) {
  PrintJob job = {};
  job.colorFlags = COLOR_HIDE_IMAGES;
  auto* target = new Recorder;
  CPreviewFilterDevice filter(nullptr, target, &job);
  // Changed after construction, so it must have no effect: both text groups still arrive and only
  // the image is missing, 15 calls of 16.
  job.colorFlags = COLOR_HIDE_TEXT;
  Play(&filter, target);
  EXPECT_EQ(target->log, std::string(kTextOwn) + kTextNone + kGraphics + kRuns);
}

TEST(PreviewFilter, GoesRightBeforeTheChainsTarget) {
  PrintJob job = {};
  // A chain of a head and its target.
  COutputDevice head;
  // The head is its own owner and the target names it as owner too; the inserted filter is
  // expected to take the same owner.
  head.owner = &head;
  auto* target = new Recorder;
  target->owner = &head;
  head.next = target;
  ASSERT_EQ(PrnInsertPreviewFilter(&head, &job), 1);
  // Asserted rather than expected, because the next lines go through head.next.
  ASSERT_NE(dynamic_cast<CPreviewFilterDevice*>(head.next), nullptr);
  EXPECT_EQ(head.next->next, target);
  EXPECT_EQ(head.next->owner, &head);
  // The filter sits between head and target, so the last device of the chain is unchanged.
  EXPECT_EQ(head.DevPipelineLast(), target);

  // A chain of one device takes no filter.
  COutputDevice alone;
  // Set up like the head above but with no next device, so there is nothing to insert before: the
  // answer is 0 and the chain stays as it was.
  alone.owner = &alone;
  EXPECT_EQ(PrnInsertPreviewFilter(&alone, &job), 0);
  EXPECT_EQ(alone.next, nullptr);
  EXPECT_EQ(PrnInsertPreviewFilter(nullptr, &job), 0);
}

}  // namespace
