/*
 * Builds device chains with RpCreate and checks which calls reach the callbacks of a HookRecord,
 * and what the chain answers where a callback is null. The small tests fill in a few callbacks and
 * compare return values or global counters. The large one draws a fixed picture through the Rp
 * functions into a record whose callbacks append a line per call to a Log, then compares the
 * joined lines with a stored trace. The Log travels as the record's userData, so it and the record
 * have to outlive the chain: close still runs inside RpDestroy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/devices/clip_shape.h"
#include "render/hook_target.h"
#include "render/image_ref.h"
#include "render/rp_calls.h"

namespace {

using Log = std::vector<std::string>;

// The 0 returned here becomes the result of each callback that returns Note directly. Callbacks
// that must answer something else call Note and then return their own value.
int32_t Note(void* user, const std::string& line) {
  static_cast<Log*>(user)->push_back(line);
  return 0;
}

// A null rectangle prints as "-", so the trace tells missing bounds from a rectangle of zeros,
// which prints as 0,0,0,0.
std::string Rect(const RectL* r) {
  if (!r) return "-";
  std::ostringstream s;
  s << r->x0 << "," << r->top << "," << r->x1 << "," << r->bottom;
  return s.str();
}

std::string Points(uint16_t count, const PointL* points, const uint8_t* types) {
  std::ostringstream s;
  // The cast prints the node type as a number; a bare uint8_t would go into the stream as a
  // character.
  for (uint16_t i = 0; i < count; ++i)
    s << " " << points[i].x << "," << points[i].y << ":" << int(types[i]);
  return s.str();
}

// Gives "fill", "fill+pen", "-+pen" or "-". A null style and a style with neither part both give
// "-", so the trace can't tell them apart.
std::string Style(const StyleRec* style) {
  return std::string(style && style->fill ? "fill" : "-") + (style && style->pen ? "+pen" : "");
}

// A record whose callbacks log every call, but rectangles, ellipses, text runs and character
// runs, which arrive broken down.
HookRecord LoggingRecord(Log* log) {
  // Zeroing the record leaves each callback that isn't assigned below null.
  HookRecord r = {};
  r.userData = log;
  r.open = [](void* u) { return Note(u, "open"); };
  r.close = [](void* u) { return Note(u, "close"); };
  r.pushClip = [](void* u, ClipShape* shape, int32_t mode) {
    return Note(u, "PushClip state " + std::to_string(shape->state) + " mode " +
                       std::to_string(mode));
  };
  r.popClip = [](void* u) { return Note(u, "PopClip"); };
  r.beginPage = [](void* u) { return Note(u, "BeginPage"); };
  r.endPage = [](void* u) { return Note(u, "EndPage"); };
  r.beginGroup = [](void* u) { return Note(u, "BeginGroup"); };
  r.endGroup = [](void* u) { return Note(u, "EndGroup"); };
  r.beginLayer = [](void* u, void*) { return Note(u, "BeginLayer"); };
  r.endLayer = [](void* u) { return Note(u, "EndLayer"); };
  r.beginTextObject = [](void* u, void*) { return Note(u, "BeginTextObject"); };
  r.endTextObject = [](void* u) { return Note(u, "EndTextObject"); };
  r.beginTextGroup = [](void* u, StyleRec* style, const Matrix2D*, const RectL* bounds) {
    return Note(u, "BeginTextGroup " + Style(style) + " " + Rect(bounds));
  };
  r.endTextGroup = [](void* u) { return Note(u, "EndTextGroup"); };
  r.setCharAttributes = [](void* u, StyleRec* style, int32_t font, int32_t bits, int32_t size,
                           int32_t angle) {
    return Note(u, "SetCharAttributes " + Style(style) + " font " + std::to_string(font) +
                       " style " + std::to_string(bits) + " size " + std::to_string(size) +
                       " angle " + std::to_string(angle));
  };
  r.drawCharCode = [](void* u, uint16_t code, const PointL* at) {
    return Note(u, "DrawCharCode " + std::to_string(code) + " at " + std::to_string(at->x) + "," +
                       std::to_string(at->y));
  };
  r.drawPath = [](void* u, StyleRec* style, uint16_t count, const PointL* points,
                  const uint8_t* types, const RectL* bounds, int32_t flag) {
    return Note(u, "DrawPath " + Style(style) + " " + Rect(bounds) + " flag " +
                       std::to_string(flag) + Points(count, points, types));
  };
  // Of the matrix only m2 and m5 are logged, and the last two arguments not at all, so a change in
  // those would not show in the trace.
  r.drawImage = [](void* u, StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                   const Matrix2D* m, const RectL* destination, intptr_t, intptr_t) {
    std::ostringstream s;
    s << "DrawImage " << Style(style) << " mode " << mode << " bits "
      << ImgHandleBitsPerPixel(ImageRefBestHandle(image)) << " source " << Rect(source)
      << " at " << m->m2 << "," << m->m5 << " destination " << Rect(destination);
    return Note(u, s.str());
  };
  // Answers 1 to every query and logs nothing, so capability queries leave no line in the trace.
  r.queryCapability = [](void*, int32_t, intptr_t) { return int32_t(1); };
  // Logs by hand and returns 1, because passing on Note's 0 would give a different answer to the
  // visibility question.
  r.isVisible = [](void* u, const RectL* bounds) {
    Note(u, "IsVisible " + Rect(bounds));
    return int32_t(1);
  };
  // The data comes with a length, so the string is built from both and needs no terminating zero.
  r.comment = [](void* u, const void* data, uint16_t length) {
    return Note(u, "Comment " + std::string(static_cast<const char*>(data), length));
  };
  // Has to return nonzero: with 0 from startChain, RpCreate frees nothing to draw on and returns
  // null.
  r.startChain = [](void* u) {
    Note(u, "StartChain");
    return int32_t(1);
  };
  return r;
}

// Draws the fixed drawing: a page with a group, a path, shapes, text, an image and a view map.
void DrawFixed(COutputDevice* chain) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  PenDesc pen = {};
  pen.flags = PEN_PLAIN | PEN_BEHIND;
  pen.width = 254;
  StyleRec style = {&fill, &pen, nullptr, 0, nullptr, nullptr};
  StyleRec fillOnly = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  const RectL page = {0, 1000, 1000, 0};
  // Three corners take four points, as the first is repeated at the end. The first and last nodes
  // both carry NODE_CLOSED.
  const PointL triangle[4] = {{0, 0}, {100, 0}, {50, 80}, {0, 0}};
  const uint8_t types[4] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  // Top is the larger number: the points reach from 0 to 80 in y, so 80 stands before 0. The other
  // rectangles here follow the same order.
  const RectL triangleBounds = {0, 80, 100, 0};
  const uint16_t text[] = {'L', 'm', 'r'};
  const PointL at[3] = {{10, 500}, {30, 500}, {50, 500}};
  const RectL textBounds = {10, 520, 60, 500};

  RpBeginPage(chain);
  RpIsVisible(chain, &page);
  RpComment(chain, "fixed", 5);
  RpBeginGroup(chain);
  RpDrawPath(chain, &fillOnly, 4, triangle, types, &triangleBounds, 0);
  RpDrawRectangle(chain, &fillOnly, 500, 500, 200, 100, 0, 0, nullptr, 0);
  RpDrawEllipse(chain, &fillOnly, 300, 300, 100, 100, 0, 90000000, 1, 0, nullptr, 0);
  RpEndGroup(chain);
  // The points are handed over as a flat run of numbers, 10, 500, 30, 500, 50, 500, which relies
  // on PointL being two 32-bit integers. The text has no terminator; the count of 3 bounds it.
  RpDrawText(chain, &style, 7, 0, 240000, 0, nullptr, reinterpret_cast<const int32_t*>(at), text,
             3, &textBounds);
  // A square of 100 is mapped onto one of 200, a scale of two for what is drawn until the map is
  // popped.
  const RectL view = {0, 100, 100, 0}, onto = {0, 200, 200, 0};
  RpPushViewMap(chain, &view, &onto);
  ClipShape clip = {};
  clip.state = CLIP_RECT;
  clip.top = 90, clip.left = 10, clip.bottom = 10, clip.right = 90;
  RpPushClip(chain, &clip, 1);
  ImageRef* image = ImageRefCreateAuto(IMG_BITS1, nullptr, 16, 16, 0, 0);
  const RectL placed = {100, 50, 300, 250};
  RpDrawBitmap(chain, image, &placed);
  // Released only after the draw, because the drawImage callback reads the image's handle during
  // that call.
  ImageRefRelease(image);
  // The clip was pushed inside the view map, so it is popped first.
  RpPopClip(chain);
  RpPopViewMap(chain);
  RpEndPage(chain);
}

// With a null record, queries answer 1, page and group brackets answer 0, and path drawing and
// clip popping answer 202.
TEST(HookTarget, WithoutARecordItAnswersAsTheTargetBase) {
  COutputDevice* chain = RpCreate(12, nullptr);
  ASSERT_NE(chain, nullptr);
  const RectL rect = {0, 1, 1, 0};
  StyleRec style = {};
  EXPECT_EQ(chain->QueryCapability(6, 0), 1);
  EXPECT_EQ(RpIsVisible(chain, &rect), 1);
  EXPECT_EQ(chain->StartChain(), 1);
  EXPECT_EQ(RpDrawPath(chain, &style, 0, nullptr, nullptr, nullptr, 0), 202);
  EXPECT_EQ(RpPopClip(chain), 202);
  EXPECT_EQ(RpBeginPage(chain), 0);
  EXPECT_EQ(RpEndGroup(chain), 0);
  EXPECT_EQ(RpGetTargetType(chain), 12);
  // The cast yields null if a device of another class comes directly after the head of the chain.
  auto* target = dynamic_cast<CHookTarget*>(chain->next);
  ASSERT_NE(target, nullptr) << "no emulation in front of a hook target";
  EXPECT_EQ(target->Op111(9), 0);
  EXPECT_EQ(target->Op112(9), 9);
  RpDestroy(chain);
}

// The callback captures nothing and ignores its user pointer, so it counts in a global that is
// reset before each draw.
int g_chars = 0;

TEST(HookTarget, TextReachesAHookedCharacterCallbackPassByPass) {
  HookRecord record = {};
  record.drawCharCode = [](void*, uint16_t, const PointL*) {
    ++g_chars;
    return int32_t(0);
  };
  COutputDevice* chain = RpCreate(12, &record);
  ASSERT_NE(chain, nullptr);
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  PenDesc pen = {};
  pen.flags = PEN_PLAIN;
  const uint16_t text[5] = {'a', 'b', 'c', 'd', 'e'};
  const PointL at[5] = {};
  StyleRec filled = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  StyleRec both = {&fill, &pen, nullptr, 0, nullptr, nullptr};
  const auto* positions = reinterpret_cast<const int32_t*>(at);
  g_chars = 0;
  EXPECT_EQ(RpDrawText(chain, &filled, 0, 0, 0, 0, nullptr, positions, text, 5, nullptr), 0);
  EXPECT_EQ(g_chars, 5);
  g_chars = 0;
  // Fill and pen are separate passes over the text, so five characters reach the callback ten
  // times; with the fill alone it was five.
  EXPECT_EQ(RpDrawText(chain, &both, 0, 0, 0, 0, nullptr, positions, text, 5, nullptr), 0);
  EXPECT_EQ(g_chars, 10);
  RpDestroy(chain);
}

int g_opens = 0, g_closes = 0;

// When startChain refuses, open has already run, so RpCreate calls close before it returns null:
// one open, one close. For the chain that succeeds, close waits until RpDestroy.
TEST(HookTarget, OpenAndCloseRunOnceAlsoForAChainThatCannotDraw) {
  HookRecord record = {};
  record.open = [](void*) { return ++g_opens; };
  record.close = [](void*) { return ++g_closes; };
  record.startChain = [](void*) { return int32_t(0); };
  EXPECT_EQ(RpCreate(12, &record), nullptr);
  EXPECT_EQ(g_opens, 1);
  EXPECT_EQ(g_closes, 1);

  record.startChain = nullptr;
  // A null startChain counts as consent. The open callback returns 2 this time and the chain is
  // still made, so a nonzero result from open does not stop creation.
  COutputDevice* chain = RpCreate(12, &record);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(g_opens, 2);
  EXPECT_EQ(g_closes, 1);
  RpDestroy(chain);
  EXPECT_EQ(g_closes, 2);
}

TEST(HookTarget, TheOneArgumentAndArgumentFreeWordsHookTheirOperations) {
  HookRecord record = {};
  record.setOp32 = [](void*, intptr_t value) { return int32_t(value + 1); };
  record.setOp33 = [](void*, intptr_t value) { return int32_t(value + 2); };
  record.op65 = [](void*) { return int32_t(3); };
  COutputDevice* chain = RpCreate(12, &record);
  ASSERT_NE(chain, nullptr);
  // The callback's result comes back unchanged: 10 + 1 = 11.
  EXPECT_EQ(chain->SetOp32(10), 11);
  EXPECT_EQ(chain->SetOp33(10), 12);
  EXPECT_EQ(chain->Op65(), 3);
  EXPECT_EQ(chain->Op93(), 50) << "not hookable: the target base's answer";
  // Clearing a callback on a live chain takes effect at the next call, which now gets 202. The
  // target reads the caller's record rather than a copy, so the record must stay valid as long as
  // the chain.
  record.setOp32 = nullptr;
  EXPECT_EQ(chain->SetOp32(10), 202);
  RpDestroy(chain);
}

int g_unused = 0;
// Counts calls through the record's unused field; the drawing below has to leave the count at 0.
int32_t UnusedWord(void*) { return ++g_unused; }

TEST(HookTarget, AFixedDrawingArrivesAsTheReviewedTrace) {
  Log log;
  HookRecord record = LoggingRecord(&log);
  record.unused = reinterpret_cast<void*>(&UnusedWord);
  COutputDevice* chain = RpCreate(12, &record);
  ASSERT_NE(chain, nullptr);
  DrawFixed(chain);
  // Destroyed before the log is read, so that the line from close is part of the trace.
  RpDestroy(chain);
  EXPECT_EQ(g_unused, 0);

  std::string trace;
  for (const auto& line : log) trace += line + "\n";
  const std::string path = std::string(LIMNER_TEST_DATA) + "/render/hook_trace.txt";
  std::ifstream file(path);
  std::stringstream expected;
  // A trace file that can't be opened leaves this text empty, which then fails the comparison like
  // any other difference.
  expected << file.rdbuf();
  if (expected.str() != trace) {
    const char* scratch = std::getenv("TEST_TMPDIR");
    const std::string actual = std::string(scratch ? scratch : "/tmp/") + "hook_trace.txt";
    std::ofstream(actual) << trace;
    FAIL() << "the trace differs from " << path << "; the drawing's trace is in " << actual;
  }
}

}  // namespace
