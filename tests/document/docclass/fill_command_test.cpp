// Edit Fill: the masked area filled by the source's colour and nothing else, its recording and
// undo, a mask outside the editable image refused, and a script that fills alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/server_methods.h"
#include "document/commands/fill_command.h"
#include "document/commands/paint_methods.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/render.h"
#include "foundation/res_string.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/cache/image_fill.h"
#include "raster/painting/paint_rect.h"
#include "raster/transfer.h"
#include "tests/document/docclass/tool_command_fixture.h"

namespace cmd_test {
namespace {

const ColorRec kPaper = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kPaint = ClrPlain(CLR_RGB, 10, 20, 200, 0);
int g_sheetAnswer = 1;  // what the fill sheet answers
FillSheetBlock g_sheetChoice = {};  // the words of it the sheet stores when source is not 0
int g_masksMade = 0;                // the transparency masks the sheet without panes made
bool g_maskFails = false;

// The sheet without panes as a stand-in: a mask of the fill area rising from the start level at
// its left column to the end level at its right.
int RampMask(CImageDocument* doc, FillSheetBlock* block) {
  ++g_masksMade;
  RectL area;
  if (g_maskFails || !FillArea(&area, doc->record)) return 0;
  const int w = RectWidth(area), h = RectHeight(area);
  ImageHeader* mask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const int start = FillTransparencyLevel(block->words[FILL_WORD_START]);
  const int end = FillTransparencyLevel(block->words[FILL_WORD_END]);
  for (int x = 0; x < w; ++x) {
    const ColorRec level = ClrPlain(CLR_GRAY, uint8_t(start + (end - start) * x / std::max(1, w - 1)), 0, 0, 0);
    const RectL column = {x, h - 1, x, 0};
    DrawContext* ctx = CtxCreate();
    ImgPaintRect(ctx, mask, &column, &level);
    CtxFree(ctx);
  }
  ImgFree(block->textureImage);
  block->textureImage = mask;
  return 1;
}

class FillCommand : public ToolCommandTest {
 protected:
  void SetUp() override {
    ToolCommandTest::SetUp();
    hooks_ = DocHooksOf();
    hooks_.getCurrentColor = [](int which, ColorRec* out) { *out = which ? kPaint : kPaper; };
    hooks_.runFillSheet = [](CImageDocument*, FillSheetBlock* block) {
      for (int i = 0; g_sheetChoice.words[FILL_WORD_SOURCE] && i < FILL_WORDS; ++i)
        block->words[i] = g_sheetChoice.words[i];
      return g_sheetAnswer;
    };
    hooks_.applyFillSheet = RampMask;
    g_sheetAnswer = 1;
    g_sheetChoice = {};
    g_masksMade = 0;
    g_maskFails = false;
    before_ = DocSetHooks(&hooks_);
  }
  void TearDown() override {
    DocSetHooks(before_);
    ToolCommandTest::TearDown();
  }
  // A white 40 x 40 document whose mask covers the rect.
  CImageDocument* WhiteMasked(const RectL& rect) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 40);
    DocRecord* record = doc->record;
    const RectL all = {0, 39, 39, 0};
    DrawContext* ctx = CtxCreate();
    ImgPaintRect(ctx, record->objects->bitmap, &all, &kPaper);
    CtxFree(ctx);
    ImageHeader* mask = DocGetMask(record, 1, 0);
    ImageHeader* full = ImgCreate(IMG_MASK8, RectWidth(rect), RectHeight(rect), 0, 0,
                                  IMG_STORE_TILES, nullptr, nullptr);
    ImgFillLevel(full, 255);
    ImgComposite(nullptr, mask, rect.x0, rect.bottom, RectWidth(rect), RectHeight(rect), nullptr,
                 full, 0, 0, RectWidth(rect), RectHeight(rect), nullptr, COMP_PLAIN);
    ImgFree(full);
    DocRedrawMaskAnew(nullptr, record, 0);
    DocMaskChanged(record);
    return doc;
  }
  // The pixel of the base bitmap as a colour record (blue, green, red).
  static ColorRec Pixel(CImageDocument* doc, int x, int y) {
    uint8_t bgr[4] = {};
    const ImgReadRequest request = {doc->record->objects->bitmap, x, y, 1, 1, bgr};
    ImgReadRect(&request);
    return ClrPlain(CLR_RGB, bgr[0], bgr[1], bgr[2], 0);
  }
  static bool Same(const ColorRec& a, const ColorRec& b) {
    return std::memcmp(a.comp, b.comp, 3) == 0;
  }

  DocHooks hooks_ = {};
  const DocHooks* before_ = nullptr;
};

TEST_F(FillCommand, FillsOnlyInsideTheMaskAndUndoes) {
  const RectL inside = {10, 29, 24, 15};
  struct Case {
    int source;
    ColorRec colour;
  };
  for (const Case& c : {Case{FILL_SOURCE_CURRENT, kPaint}, Case{FILL_SOURCE_PAINT, kPaint},
                        Case{FILL_SOURCE_PAPER, kPaper}}) {
    CImageDocument* doc = WhiteMasked(inside);
    const uint64_t before = ImageHash(doc->record->objects->bitmap);
    auto* command = new CFillCommand(doc, nullptr);
    command->block.words[FILL_WORD_SOURCE] = c.source;
    ASSERT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
    EXPECT_EQ(CtxGetFill(command->context)->kind, FILL_UNIFORM);
    EXPECT_TRUE(Same(Pixel(doc, 10, 15), c.colour)) << c.source;
    EXPECT_TRUE(Same(Pixel(doc, 24, 29), c.colour)) << c.source;
    EXPECT_TRUE(Same(Pixel(doc, 9, 15), kPaper)) << c.source;
    EXPECT_TRUE(Same(Pixel(doc, 25, 20), kPaper)) << c.source;
    EXPECT_TRUE(Same(Pixel(doc, 12, 30), kPaper)) << c.source;
    EXPECT_EQ(Ids(doc->history), "178[163 345]");
    const std::vector<Call> calls = Calls(doc->history);
    EXPECT_EQ(calls[0].args.size(), 11u) << "the merge index and ten words";
    EXPECT_EQ(calls[0].args[2], 100) << "the opacity";
    ASSERT_NE(command->undoRecord, nullptr);
    CString text;
    command->undoRecord->GetDescription(text);
    EXPECT_STREQ(text, ResLoadString(FILL_UNDO_TEXT));
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap), before);
  }
}

TEST_F(FillCommand, AMaskOutsideTheImageIsRefused) {
  CImageDocument* doc = WhiteMasked({10, 29, 24, 15});
  doc->record->maskBounds = {100, 130, 120, 110};
  const uint64_t before = ImageHash(doc->record->objects->bitmap);
  auto* command = new CFillCommand(doc, nullptr);
  EXPECT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 0);
  delete command;
  EXPECT_EQ(ImageHash(doc->record->objects->bitmap), before);
  EXPECT_EQ(Shell().warnings, (std::vector<std::string>{ResLoadString(FILL_MASK_OUTSIDE)}));
  EXPECT_EQ(doc->history->GetCount(), 0);
}

TEST_F(FillCommand, ACancelledSheetFillsNothing) {
  CImageDocument* doc = WhiteMasked({10, 29, 24, 15});
  const uint64_t before = ImageHash(doc->record->objects->bitmap);
  g_sheetAnswer = 0;
  auto* command = new CFillCommand(doc, nullptr);
  EXPECT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 0);
  delete command;
  EXPECT_EQ(ImageHash(doc->record->objects->bitmap), before);
  EXPECT_EQ(doc->history->GetCount(), 0);
}

// The level a transparency in percent leaves, 0 per cent opaque and 100 clear, truncated; a
// played block's percent out of range held to 0..100.
TEST_F(FillCommand, TransparencyLevels) {
  const int32_t cases[][2] = {{0, 255}, {30, 178}, {50, 127}, {100, 0}, {-20, 255}, {300, 0}};
  for (const auto& c : cases) EXPECT_EQ(FillTransparencyLevel(c[0]), c[1]) << c[0];
}

// A block with a transparency type and no mask (a played one) has its mask made over the fill
// area, through which the fill is laid: the paint colour in full where the mask is open, the
// paper where it is shut, between in proportion; undo and redo. A mask that cannot be made
// refuses the command.
TEST_F(FillCommand, TheTransparencyMaskGradesTheFill) {
  const RectL inside = {10, 29, 30, 15};
  CImageDocument* doc = WhiteMasked(inside);
  const uint64_t white = ImageHash(doc->record->objects->bitmap);
  auto* command = new CFillCommand(doc, nullptr);
  command->block.words[FILL_WORD_SOURCE] = FILL_SOURCE_PAINT;
  command->block.words[FILL_WORD_TYPE] = 2;
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(g_masksMade, 1);
  ASSERT_NE(command->block.textureImage, nullptr);
  EXPECT_TRUE(Same(Pixel(doc, 10, 20), kPaint)) << "start 0: opaque";
  EXPECT_TRUE(Same(Pixel(doc, 30, 20), kPaper)) << "end 100: clear";
  const ColorRec middle = Pixel(doc, 20, 20);
  EXPECT_NEAR(middle.comp[0], (kPaint.comp[0] + kPaper.comp[0]) / 2, 8);
  EXPECT_NEAR(middle.comp[2], (kPaint.comp[2] + kPaper.comp[2]) / 2, 8);
  EXPECT_TRUE(Same(Pixel(doc, 9, 20), kPaper)) << "outside the mask";
  const uint64_t graded = ImageHash(doc->record->objects->bitmap);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageHash(doc->record->objects->bitmap), white);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(ImageHash(doc->record->objects->bitmap), graded);

  g_maskFails = true;
  auto* refused = new CFillCommand(doc, nullptr);
  refused->block.words[FILL_WORD_TYPE] = 2;
  EXPECT_EQ(refused->Run(RUN_COMMIT), 0);
  delete refused;
  EXPECT_EQ(ImageHash(doc->record->objects->bitmap), graded);
}

TEST_F(FillCommand, AScriptFillsAlike) {
  const RectL inside = {5, 20, 30, 8};
  CImageDocument* doc = WhiteMasked(inside);
  auto* command = new CFillCommand(doc, nullptr);
  ASSERT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  CImageDocument* again = WhiteMasked(inside);
  AutoRegisterServerMethods();
  PaintRegisterMethods();
  ReplayFailure failure;
  EXPECT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(ImageHash(again->record->objects->bitmap), ImageHash(doc->record->objects->bitmap));
  EXPECT_EQ(Ids(again->history), "178[163 345]");
}

// The source, merge mode and transparency chosen in the sheet fill the image and come back
// from the recording as the played command's own.
TEST_F(FillCommand, TheSheetsChoicesArePlayedBackAsRecorded) {
  struct Case {
    int32_t source, merge, type, start;
  };
  AutoRegisterServerMethods();
  PaintRegisterMethods();
  const RectL inside = {5, 20, 30, 8};
  for (const Case& c : {Case{FILL_SOURCE_PAINT, 6354, FILL_TRANSPARENCY_UNIFORM, 40},
                        Case{FILL_SOURCE_PAPER, 6353, FILL_TRANSPARENCY_NONE, 0}}) {
    g_sheetChoice = {};
    g_sheetChoice.words[FILL_WORD_SOURCE] = c.source;
    g_sheetChoice.words[FILL_WORD_MERGE] = c.merge;
    g_sheetChoice.words[FILL_WORD_TYPE] = c.type;
    g_sheetChoice.words[FILL_WORD_START] = c.start;
    g_sheetChoice.words[FILL_WORD_END] = 100;
    CImageDocument* doc = WhiteMasked(inside);
    const uint64_t white = ImageHash(doc->record->objects->bitmap);
    auto* command = new CFillCommand(doc, nullptr);
    ASSERT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 1) << c.source;
    EXPECT_NE(ImageHash(doc->record->objects->bitmap), white) << c.source;
    CImageDocument* again = WhiteMasked(inside);
    ReplayFailure failure;
    EXPECT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
    EXPECT_EQ(ImageHash(again->record->objects->bitmap), ImageHash(doc->record->objects->bitmap))
        << c.source;
    ASSERT_FALSE(again->undoList.IsEmpty());
    const auto* played = dynamic_cast<CFillCommand*>(again->undoList.GetHead());
    ASSERT_NE(played, nullptr);
    for (int word : {FILL_WORD_MERGE, FILL_WORD_START, FILL_WORD_END, FILL_WORD_TYPE})
      EXPECT_EQ(played->block.words[word], g_sheetChoice.words[word]) << c.source << " " << word;
  }
}

// Base and a soft-edged object both editable: the fill shows through the whole object, the
// object's new pixels blended over the base's new ones at its edge, and so it does under an
// editable object that is hidden; half transparent, it lies half over what showed before.
// Undo gives every bitmap back, redo the fill.
TEST_F(FillCommand, AFillShowsThroughASoftEdgedObject) {
  struct Case {
    const char* what;
    int32_t visible, transparency;
  };
  for (const Case& c : {Case{"visible", 1, 0}, Case{"hidden", 0, 0}, Case{"half", 1, 50}}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 40);
    DocRecord* record = doc->record;
    ObjectNode* object = AddRandomObject(record, {10, 29, 29, 10}, 5, true);
    object->visible = c.visible;
    const auto shown = [&] {
      ImagePtr image(ImgCreate(IMG_RGB24, 40, 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
      EXPECT_EQ(DocRender(image.get(), 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_BLACK),
                1);
      return AreaBytes(image.get(), {0, 39, 39, 0});
    };
    const std::vector<uint8_t> before = shown();
    const uint64_t base = ImageHash(record->objects->bitmap), pixels = ImageHash(object->bitmap);
    auto* command = new CFillCommand(doc, nullptr);
    command->block.words[FILL_WORD_SOURCE] = FILL_SOURCE_PAINT;
    if (c.transparency) {
      command->block.words[FILL_WORD_TYPE] = FILL_TRANSPARENCY_UNIFORM;
      command->block.words[FILL_WORD_START] = command->block.words[FILL_WORD_END] = c.transparency;
    }
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << c.what;
    const int level = FillTransparencyLevel(c.transparency);
    std::vector<uint8_t> expected(before.size());
    for (size_t i = 0; i < before.size(); ++i)
      expected[i] = uint8_t((kPaint.comp[i % 3] * level + before[i] * (255 - level)) / 255);
    const std::vector<uint8_t> filled = shown();
    EXPECT_LE(MaxDifference(filled, expected), 2) << c.what;
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(ImageHash(record->objects->bitmap), base) << c.what;
    EXPECT_EQ(ImageHash(object->bitmap), pixels) << c.what;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(shown(), filled) << c.what;
  }
}

}  // namespace
}  // namespace cmd_test
