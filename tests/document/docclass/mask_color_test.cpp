// The two colour-similarity mask commands under the magic wand's settings: by colour grows the
// mask over the joined pixels of its colours, similar colours takes every pixel of them; both
// undo and replay; objects apart from the mask change it only by their coverage and the spread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/command_history.h"
#include "automation/server_methods.h"
#include "document/commands/mask_color_commands.h"
#include "document/commands/mask_methods.h"
#include "document/commands/undo_record.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/edge_similarity.h"
#include "raster/painting/paint_rect.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tools/tool_state.h"

namespace cmd_test {
namespace {

// The tests run one of two mask commands through RunCommand and compare the mask byte by byte with
// a result worked out separately, from rects, from an object's coverage or from an earlier state.
// Most of them start from TwoColours, whose flat colours lie further apart than the wand's
// tolerance, so that without the spread a pixel is either fully taken or not at all. The commands
// depend on shared state, the current tool's settings and the document hooks, which has to be put
// back afterwards. Rects count rows from the bottom and include both edges.
constexpr int W = 40, H = 30;
// Left of x 20 one colour, right another, with a patch of the first colour on the right.
constexpr RectL kLeft = {0, H - 1, 19, 0}, kPatch = {28, 20, 33, 10};

class MaskColor : public PixelUndoTest {
 protected:
  void SetUp() override {
    PixelUndoTest::SetUp();
    savedTool_ = g_currentToolId;
    // GetToolState takes no tool and goes by the current one, so the wand must be current before
    // its settings are saved and changed.
    g_currentToolId = TOOL_WAND;
    ToolState* wand = GetToolState();
    saved_ = *wand;
    wand->toleranceMode = 0;
    wand->tolerance = 10;
    // Without the spread the mask holds only 0 and 255; the tests that need it set this to 1.
    wand->antiAlias = 0;
  }
  void TearDown() override {
    *GetToolState() = saved_;
    // This comes after the settings are restored: with the old tool current again, they would be
    // written into that tool's state.
    g_currentToolId = savedTool_;
    PixelUndoTest::TearDown();
  }
  // The two colours of the base, the mask over a small rect of the left.
  CImageDocument* TwoColours() {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
    ImageHeader* base = doc->record->objects->bitmap;
    DrawContext* ctx = CtxCreate();
    const ColorRec first = ClrPlain(CLR_RGB, 200, 40, 40, 0), second = ClrPlain(CLR_RGB, 20, 180, 60, 0);
    const RectL all = {0, H - 1, W - 1, 0};
    // The second colour covers everything first; the two paints after it lay the first colour over
    // the left half and the patch.
    ImgPaintRect(ctx, base, &all, &second);
    ImgPaintRect(ctx, base, &kLeft, &first);
    ImgPaintRect(ctx, base, &kPatch, &first);
    CtxFree(ctx);
    // The paints went straight into the bitmap, so the document is told of the change here.
    DocAddDirtyRect(doc->record, nullptr);
    // Columns 4 to 9 and rows 12 to 20 lie wholly in the left half, so the mask starts on the
    // first colour alone.
    MaskRect(doc->record, {4, 20, 9, 12});
    return doc;
  }
  int savedTool_ = 0;
  ToolState saved_{};
};

// The top is the larger row number, so kPatch holds x 28 to 33 and y 10 to 20, edges included.
bool In(const RectL& r, int x, int y) { return x >= r.x0 && x <= r.x1 && y >= r.bottom && y <= r.top; }

// One byte a pixel, which the tests index as y * W + x with y counted from the bottom.
std::vector<uint8_t> MaskBytes(DocRecord* record) {
  return AreaBytes(record->mask, {0, H - 1, W - 1, 0});
}

// A command that returns 0 is still the caller's and is deleted here. After any other result it
// stays alive, which is why a test may read its undoRecord, but only once the result is known to
// be 1.
int RunCommand(CCommand* command) {
  const int result = command->Run(RUN_COMMIT);
  if (!result) delete command;
  return result;
}

TEST_F(MaskColor, ByColourTakesTheJoinedAreaSimilarColoursEveryArea) {
  struct Case {
    bool similar;
    bool patch;  // the patch apart from the mask is taken
    UINT text;
  };
  // Columns 20 to 27 hold the second colour and part the patch from the left half, so growth from
  // the mask can't reach it; only the similar colours command takes it.
  for (const Case c : {Case{false, false, 5158}, Case{true, true, 5159}}) {
    CImageDocument* doc = TwoColours();
    DocRecord* record = doc->record;
    const std::vector<uint8_t> before = MaskBytes(record);
    // The two classes are different pointer types, so one branch is cast to the base to give the
    // conditional a common type.
    CCommand* command = c.similar ? static_cast<CCommand*>(new CMaskColorCommand5159(doc, nullptr))
                                  : new CMaskColorCommand5158(doc, nullptr);
    ASSERT_EQ(RunCommand(command), 1) << c.text;
    const std::vector<uint8_t> after = MaskBytes(record);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(after[size_t(y * W + x)], In(kLeft, x, y) || (c.patch && In(kPatch, x, y)) ? 255 : 0)
            << c.text << " at " << x << "," << y;
    CString text;
    command->undoRecord->GetDescription(text);
    EXPECT_STREQ(text, ResLoadString(c.text));
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(MaskBytes(record), before) << c.text;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(MaskBytes(record), after) << c.text;
  }
}

TEST_F(MaskColor, WithoutMaskNothingRuns) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
  EXPECT_EQ(RunCommand(new CMaskColorCommand5158(doc, nullptr)), 0);
  EXPECT_EQ(RunCommand(new CMaskColorCommand5159(doc, nullptr)), 0);
  // A refused run must not leave an empty mask behind either.
  EXPECT_EQ(doc->record->mask, nullptr);
  EXPECT_EQ(doc->history->GetCount(), 0);
}

TEST_F(MaskColor, ObjectsApartFromTheMaskChangeItByTheirCoverageAndTheSpread) {
  const RectL object = {24, 26, 35, 6};
  std::vector<uint8_t> unspread;
  // The order matters: the pass without the spread leaves its mask in unspread for the second pass
  // to differ from.
  for (const int spread : {0, 1}) {
    GetToolState()->antiAlias = spread;
    CImageDocument* doc = TwoColours();
    DocRecord* record = doc->record;
    // With the base not editable, only the object added next can change the mask.
    record->objects->editable = 0;
    AddRandomObject(record, object, 5, true);
    // What the objects leave uncovered, spread over the visible composite with the anti-aliasing.
    ImageHeader* expected = ImgDuplicate(record->objects->next->nodeMask);
    // Starts as a full mask of 255, from which the object's coverage is then taken out at its
    // place, columns 24 to 35 and rows 6 to 26.
    ImageHeader* cover = ImgCreate(IMG_MASK8, W, H, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    ImgFill(cover, 255);
    ImgComposite(nullptr, cover, object.x0, object.bottom, RectWidth(object), RectHeight(object),
                 nullptr, expected, 0, 0, RectWidth(object), RectHeight(object), nullptr,
                 6 | COMP_PLAIN);
    ImgFree(expected);
    if (spread) {
      // The composite has to be built before the spread below reads its colours.
      ASSERT_TRUE(DocBuildComposite(record, 0));
      DrawContext* ctx = CtxCreate();
      // The wand's 10 percent is a grey of 25.
      ASSERT_TRUE(ImgMaskEdgeSimilarity(ctx, cover, nullptr, record->composite, 0, 0, W, H, 230));
      CtxFree(ctx);
    }
    ASSERT_EQ(RunCommand(new CMaskColorCommand5158(doc, nullptr)), 1) << spread;
    EXPECT_EQ(MaskBytes(record), AreaBytes(cover, {0, H - 1, W - 1, 0})) << spread;
    if (spread) {
      EXPECT_NE(MaskBytes(record), unspread) << "the spread reached further";
    }
    unspread = MaskBytes(record);
    ImgFree(cover);
  }
}

TEST_F(MaskColor, OverABaseNotEditedOnlyTheObjectsPixelsAreTaken) {
  // An object of the mask's colour over both halves, the mask inside it.
  const RectL object = {15, 25, 30, 5};
  for (const bool similar : {false, true}) {
    CImageDocument* doc = TwoColours();
    DocRecord* record = doc->record;
    record->objects->editable = 0;
    // The object gets no node mask here, so it covers its whole rect.
    ObjectNode* node = AddRandomObject(record, object, 5, false);
    DrawContext* ctx = CtxCreate();
    const ColorRec first = ClrPlain(CLR_RGB, 200, 40, 40, 0);
    // The object's bitmap has its own origin: 16 columns and 21 rows give {0, 20, 15, 0}.
    const RectL inNode = {0, RectHeight(object) - 1, RectWidth(object) - 1, 0};
    ImgPaintRect(ctx, node->bitmap, &inNode, &first);
    CtxFree(ctx);
    DocAddDirtyRect(record, nullptr);
    // The mask from TwoColours lies at columns 4 to 9, outside the object, so it is cleared and a
    // new one set inside.
    ImgFill(record->mask, 0);
    MaskRect(record, {16, 20, 19, 12});
    CCommand* command = similar ? static_cast<CCommand*>(new CMaskColorCommand5159(doc, nullptr))
                                : new CMaskColorCommand5158(doc, nullptr);
    ASSERT_EQ(RunCommand(command), 1) << similar;
    const std::vector<uint8_t> after = MaskBytes(record);
    // The left half of the base has the same colour but stays at 0 outside the object. Both
    // commands agree, as the object is a single joined area.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(after[size_t(y * W + x)], In(object, x, y) ? 255 : 0)
            << similar << " at " << x << "," << y;
  }
}

// The status bar's progress kept as the command sets it, with Esc pressed once the anti-aliasing
// spread reports (the selection's share behind it).
struct SpreadEsc {
  // The hooks carry no context of their own, so the state is static and each round of the test has
  // to reset it.
  static inline double base = 0, span = 0;
  static inline int pressed = 0;
  static double Base(CImageDocument*) { return base; }
  static void SetBase(CImageDocument*, double percent) { base = percent; }
  static double Span(CImageDocument*) { return span; }
  static void SetSpan(CImageDocument*, double percent) { span = percent; }
  // While the base is 0 this returns 1 and the work goes on. The first report with a base above 0
  // sets pressed, and from then on it returns 0.
  static int Step(int) {
    if (base > 0) pressed = 1;
    return !pressed;
  }
  static int Cancelled() { return pressed; }
};

TEST_F(MaskColor, ACancelDuringTheSpreadLeavesTheMaskAsItWas) {
  GetToolState()->antiAlias = 1;
  const DocHooks* was = DocSetHooks(nullptr);
  DocHooks escaping = *was;
  escaping.getProgressBase = SpreadEsc::Base;
  escaping.setProgressBase = SpreadEsc::SetBase;
  escaping.getProgressSpan = SpreadEsc::Span;
  escaping.setProgressSpan = SpreadEsc::SetSpan;
  escaping.statusProgressStep = SpreadEsc::Step;
  escaping.statusProgressCancelled = SpreadEsc::Cancelled;
  for (const bool similar : {false, true}) {
    // The document is built under the usual hooks; the escaping ones are in place only around the
    // command.
    DocSetHooks(was);
    CImageDocument* doc = TwoColours();
    DocRecord* record = doc->record;
    const std::vector<uint8_t> mask = MaskBytes(record);
    const RectL bounds = record->maskBounds;
    const std::vector<uint8_t> base = AreaBytes(record->objects->bitmap, {0, H - 1, W - 1, 0});
    const int modified = DocIsModified(record);
    const unsigned reports = ReportErrorCount();
    // Without this reset the second round would begin with pressed still 1 and stop before any
    // spread.
    SpreadEsc::base = SpreadEsc::span = 0;
    SpreadEsc::pressed = 0;
    DocSetHooks(&escaping);
    CCommand* command = similar ? static_cast<CCommand*>(new CMaskColorCommand5159(doc, nullptr))
                                : new CMaskColorCommand5158(doc, nullptr);
    EXPECT_EQ(RunCommand(command), 0) << similar;
    DocSetHooks(was);
    // Makes sure that the cancel came from the spread; a command that failed earlier would pass
    // the checks below as well.
    EXPECT_EQ(SpreadEsc::pressed, 1) << "the spread ran: " << similar;
    EXPECT_EQ(MaskBytes(record), mask) << similar;
    EXPECT_TRUE(RectEqual(&record->maskBounds, &bounds)) << similar;
    EXPECT_EQ(AreaBytes(record->objects->bitmap, {0, H - 1, W - 1, 0}), base) << similar;
    EXPECT_EQ(DocIsModified(record), modified) << similar;
    EXPECT_EQ(ReportErrorCount(), reports) << "a cancel is no error: " << similar;
    EXPECT_EQ(doc->GetUndoTop(), nullptr) << similar;
    EXPECT_EQ(doc->history->GetCount(), 0) << similar;
  }
  DocSetHooks(was);
}

TEST_F(MaskColor, ARecordedCallReplaysAlike) {
  for (const DISPID id : {AUTO_ID_MASK_BY_COLOR, AUTO_ID_MASK_SIMILAR}) {
    CImageDocument* doc = TwoColours();
    CCommand* command = id == AUTO_ID_MASK_SIMILAR
                            ? static_cast<CCommand*>(new CMaskColorCommand5159(doc, nullptr))
                            : new CMaskColorCommand5158(doc, nullptr);
    ASSERT_EQ(RunCommand(command), 1);
    EXPECT_EQ(Ids(doc->history), std::to_string(id));
    // A fresh document with the same colours and starting mask, so that equal masks at the end
    // mean an equal effect.
    CImageDocument* again = TwoColours();
    AutoRegisterServerMethods();
    MaskRegisterMethods();
    ReplayFailure failure;
    EXPECT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
    EXPECT_EQ(MaskBytes(again->record), MaskBytes(doc->record)) << id;
  }
}

}  // namespace
}  // namespace cmd_test
