// The whole-image commands over colours and documents: colour-mode conversion and its enable
// rule, the crop to the content against a border colour, the channel splits and duplication
// into new documents, which leave the source's undo list alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "automation/auto_errors.h"
#include "automation/automation_server.h"
#include "document/commands/auto_crop_command.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/curve_tool_command.h"
#include "document/commands/flip_commands.h"
#include "document/commands/rotate_commands.h"
#include "document/commands/split_channels_command.h"
#include "document/commands/whole_image_methods.h"
#include "color/tone_curve_files.h"
#include "color/tone_curves.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/convert/convert.h"
#include "raster/convert/halftone.h"
#include "raster/convert/threshold.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/units.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/palettes/tone_palette.h"
#include "tests/document/docclass/command_fixture.h"
#include "tests/document/docclass/whole_image_fixture.h"
#include "tests/raster/raster_test_util.h"
#include "tools/curve_tool_methods.h"
#include "tools/stroke_methods.h"

namespace cmd_test {
namespace {

constexpr int RUN_SCRIPTED = RUN_COMMIT | RUN_ARGS;

class ImageModes : public WholeImageTest {
 protected:
  // A document of the colour mode (paletted over the standard palette; ink curves of one
  // ink).
  CImageDocument* DocumentOfMode(int mode, int32_t width = 24, int32_t height = 16) {
    static const int32_t kTypes[] = {0, IMG_RGB24, IMG_GRAY8, IMG_BITS1, IMG_PAL8_STD,
                                     IMG_CMYK32, IMG_GRAY8, IMG_LAB24};
    CImageDocument* doc = NewImageDocument(kTypes[mode], width, height, uint32_t(mode));
    if (mode == DOC_MODE_INKS) DocSetToneCurves(doc->record, nullptr);
    return doc;
  }
  // The new base when a plain conversion of the old base into `type` is done by hand.
  static std::vector<uint8_t> ByHand(ImageHeader* src, const std::function<void(ImageHeader*)>& f,
                                     int32_t type) {
    ImageHeader* out = ImgCreate(type, src->width, src->height, 0, 0, IMG_STORE_TILES, nullptr,
                                 nullptr);
    f(out);
    RectL all;
    RectOfImage(&all, out);
    std::vector<uint8_t> bytes = AreaBytes(out, all);
    ImgFree(out);
    return bytes;
  }
  static std::vector<uint8_t> BaseBytes(CImageDocument* doc) {
    RectL all;
    RectOfImage(&all, doc->record->objects->bitmap);
    return AreaBytes(doc->record->objects->bitmap, all);
  }
};

TEST(ImageModeMaps, ModesAndTypesMapBothWays) {
  const int32_t typeOfMode[][2] = {{0, 1}, {1, 1}, {2, 5}, {3, 6}, {4, 10},
                                   {5, 3}, {6, 5}, {7, 11}, {8, 1}, {-1, 1}};
  for (const auto& c : typeOfMode) EXPECT_EQ(ColorModeToImageType(c[0]), c[1]) << c[0];
  const int32_t modeOfType[][2] = {{1, 1}, {4, 1}, {7, 1}, {5, 2}, {99, 2}, {6, 3}, {8, 4},
                                   {9, 4}, {10, 4}, {11, 7}, {3, 5}, {0, 5}, {2, 5}, {12, 5}};
  for (const auto& c : modeOfType) EXPECT_EQ(ImageTypeToColorMode(c[0]), c[1]) << c[0];
}

TEST_F(ImageModes, ConversionsAreOfferedByTheDocumentsMode) {
  // Rows: the document's mode; columns: targets 1 to 7.
  const std::pair<int, std::string> rows[] = {
      {DOC_MODE_RGB, "0111101"},      {DOC_MODE_GRAY, "1011111"},
      {DOC_MODE_BITS, "1101100"},     {DOC_MODE_PALETTED, "1111100"},
      {DOC_MODE_CMYK, "1111001"},     {DOC_MODE_LAB, "1100100"},
      {DOC_MODE_INKS, "1111110"},
  };
  for (const auto& [mode, offered] : rows) {
    CImageDocument* doc = DocumentOfMode(mode);
    ASSERT_EQ(doc->record->colorMode, mode);
    for (int target = 1; target <= 7; ++target) {
      EXPECT_EQ(CConvertModeCommand::CanConvert(doc, target), offered[size_t(target - 1)] == '1')
          << "mode " << mode << " to " << target;
    }
    // Lab documents split into their own channels only.
    EXPECT_EQ(CSplitChannelsCommand::CanRun(doc, CMD_ID_SPLIT_LAB), mode == DOC_MODE_LAB);
    EXPECT_EQ(CSplitChannelsCommand::CanRun(doc, CMD_ID_SPLIT_RGB), mode == DOC_MODE_RGB);
    EXPECT_EQ(CSplitChannelsCommand::CanRun(doc, CMD_ID_SPLIT_CMYK),
              mode == DOC_MODE_RGB || mode == DOC_MODE_CMYK);
    // A busy document offers nothing.
    doc->busy = 1;
    EXPECT_FALSE(CConvertModeCommand::CanConvert(doc, DOC_MODE_RGB == mode ? 2 : 1));
    doc->busy = 0;
  }
}

TEST_F(ImageModes, BlackAndWhiteByThresholdOrScreen) {
  struct Case {
    const char* name;
    uint8_t threshold;
    int screen;
  };
  const Case cases[] = {{"plain", 128, 0}, {"threshold 90", 90, 0}, {"screen", 90, 2}};
  for (const Case& c : cases) {
    CImageDocument* doc = DocumentOfMode(DOC_MODE_RGB, 37, 21);
    ImageHeader* src = doc->record->objects->bitmap;
    const std::vector<uint8_t> expected = ByHand(src, [&](ImageHeader* out) {
      DrawContext* ctx = CtxCreate();
      CtxSetDitherMode(ctx, 1);
      if (c.threshold == 128 && !c.screen) {
        ImgConvert(ctx, out, 0, 0, src, 0, 0, src->width, src->height);
      } else {
        ImageHeader* grey = ImgCreate(IMG_GRAY8, src->width, src->height, 0, 0, IMG_STORE_TILES,
                                      nullptr, nullptr);
        ImgConvert(ctx, grey, 0, 0, src, 0, 0, src->width, src->height);
        if (c.screen) {
          ImgHalftone({out, 0, 0, grey, 0, 0, src->width, src->height, c.screen, 45, 5});
        } else {
          ImgThresholdToBits(out, 0, 0, grey, 0, 0, src->width, src->height, c.threshold);
        }
        ImgFree(grey);
      }
      CtxFree(ctx);
    }, IMG_BITS1);
    auto* command = new CConvertModeCommand(doc, DOC_MODE_BITS);
    command->threshold = c.threshold;
    command->screenShape = c.screen;
    command->screenAngle = 45;
    command->cellSize = 5;
    ASSERT_EQ(command->Run(RUN_SCRIPTED), 1) << c.name;
    EXPECT_EQ(doc->record->colorMode, DOC_MODE_BITS) << c.name;
    EXPECT_EQ(BaseBytes(doc), expected) << c.name;
    const RecordedCall call = NewestCall(doc);
    EXPECT_EQ(call.id, 57);
    EXPECT_EQ(call.args, (std::vector<int32_t>{3, 1, 0, c.threshold, c.screen, 45, 5, 0}));
  }
}

TEST_F(ImageModes, TheScreenCellComesFromTheResolutionPerUnit) {
  struct Case {
    int32_t resolution;  // dots per 1000 m
    int unit;
    int32_t frequency;
    int32_t cell;
  };
  const Case cases[] = {
      {11811024, UNIT_INCH, 60, 5},   // 300 dots per inch, 60 lines per inch
      {0, UNIT_INCH, 12, 6},          // without one, 72 dots per inch
      {11811024, UNIT_INCH, 400, 2},  // finer than the pixels: the smallest cell
      {11811024, UNIT_CENTIMETRE, 10, 11},
      {11811024, UNIT_INCH, 1, 255},  // coarser than a screen holds
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertCellSize(c.resolution, c.unit, c.frequency), c.cell) << c.frequency;
  }
}

TEST_F(ImageModes, PalettedTargetsTakeThePaletteOfTheirKind) {
  struct Case {
    int32_t kind;
    int count;
  };
  for (const Case& c : {Case{CONVERT_PALETTE_STANDARD, 236}, Case{CONVERT_PALETTE_SIXTEEN, 16},
                        Case{CONVERT_PALETTE_OPTIMISED, 7}}) {
    // Re-paletting a paletted image with objects gives every bitmap the new palette.
    CImageDocument* doc = DocumentOfMode(DOC_MODE_PALETTED);
    ObjectNode* object = NodeCreateBlank(DOC_MODE_PALETTED, 5, 5, 0, 0, doc->record->palette);
    object->rect = object->box = {2, 6, 6, 2};
    DocAppendObject(doc->record, object);
    auto* command = new CConvertModeCommand(doc, DOC_MODE_PALETTED);
    command->paletteKind = c.kind;
    command->colorCount = 7;
    command->ditherMode = 2;
    ASSERT_EQ(command->Run(RUN_SCRIPTED), 1) << c.kind;
    DocRecord* record = doc->record;
    ASSERT_NE(record->palette, nullptr);
    EXPECT_LE(record->palette->count, c.count) << c.kind;
    if (c.kind != CONVERT_PALETTE_OPTIMISED) {
      EXPECT_EQ(record->palette->count, c.count);
    }
    for (ObjectNode* node = record->objects; node; node = node->next) {
      EXPECT_EQ(node->bitmap->palette, record->palette) << c.kind;
    }
    EXPECT_EQ(NewestCall(doc).args[2], c.kind);
    // Undo gives the old palette back to every bitmap.
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(doc->record->palette->count, 236);
    EXPECT_EQ(doc->record->objects->next->bitmap->palette, doc->record->palette);
  }
}

TEST_F(ImageModes, ConversionsToEachModeUndoAndRedo) {
  for (int target : {DOC_MODE_GRAY, DOC_MODE_CMYK, DOC_MODE_LAB}) {
    CImageDocument* doc = ThreeLayerDocument();
    const RecordPrint before = PrintOf(doc->record);
    ASSERT_EQ((new CConvertModeCommand(doc, target))->Run(RUN_SCRIPTED), 1) << target;
    const RecordPrint after = PrintOf(doc->record);
    EXPECT_EQ(after.mode, target);
    EXPECT_EQ(doc->record->objects->next->bitmap->type, ColorModeToImageType(target));
    EXPECT_EQ(after.mask, before.mask);  // masks are copied as they are
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_TRUE(PrintOf(doc->record) == before) << target;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_TRUE(PrintOf(doc->record) == after) << target;
  }
}

// What the inks dialog answers: a copy of the set (Cancel without one), and the ink count of
// the set it was shown.
ToneCurveSet* g_inksAnswer = nullptr;
int g_inksShown = 0;
int AnswerInks(DocRecord* record, ToneCurveSet** edited) {
  g_inksShown = record->toneCurves ? record->toneCurves->inkCount : 0;
  if (!g_inksAnswer) return 0;
  *edited = ToneCurvesCopy(g_inksAnswer);
  return 1;
}

// The set as the native file stores it (empty for none).
std::vector<uint8_t> InksBytes(const ToneCurveSet* inks) {
  uint8_t* block = inks ? ToneCurvesToBlock(inks) : nullptr;
  std::vector<uint8_t> out(block, block ? block + TONE_BLOCK_BYTES : block);
  MemFree(block);
  return out;
}

// Grey to ink curves: the record takes the dialog's set and its display palette over the same
// levels, undo and redo swap the records, the palette and the inks are recorded before the call
// and a replay gives another grey image the same inks and colours; converting again shows the
// dialog the inks.
TEST_F(ImageModes, GreyTakesTheInksOfTheDialogAndReplays) {
  const InksDialogRunner before = DocSetInksDialogRunner(AnswerInks);
  // Nothing left at its default: bent curves (the fourth ink's too, beyond the count), a plain
  // colour, moved ends and an overprint of its own.
  ToneCurveSet* inks = ToneCurvesCreate();
  inks->inkCount = 2;
  ASSERT_NE(ToneCurveInsertPoint(&inks->channels[0], {128, 20, nullptr, nullptr}), nullptr);
  ASSERT_NE(ToneCurveInsertPoint(&inks->channels[1], {40, 60, nullptr, nullptr}), nullptr);
  ASSERT_NE(ToneCurveInsertPoint(&inks->channels[1], {90, 65, nullptr, nullptr}), nullptr);
  ASSERT_NE(ToneCurveInsertPoint(&inks->channels[3], {200, 5, nullptr, nullptr}), nullptr);
  inks->channels[1].inkColor = ClrPlain(CLR_RGB, 200, 40, 10, 0);
  inks->channels[1].first->y = 10;
  inks->channels[1].last->x = 240;
  inks->overprints[0] = {{70, 20, 90, 5}};
  for (ToneCurveChannel& ink : inks->channels) ToneCurveBuildTable(&ink);
  PaletteRec* shown = PalCreate(PAL_COLORS, 256);
  ToneCurvesApplyToPalette(inks, shown);
  const std::vector<int> colours = PaletteColours(shown);
  PalFree(shown);

  CImageDocument* doc = DocumentOfMode(DOC_MODE_GRAY);
  const std::vector<uint8_t> levels = BaseBytes(doc);
  const INT_PTR calls = doc->history->GetCount();
  // Cancel changes nothing and records nothing.
  auto* cancelled = new CConvertModeCommand(doc, DOC_MODE_INKS);
  EXPECT_EQ(cancelled->Run(RUN_INTERACTIVE | RUN_COMMIT), 0);
  delete cancelled;  // a command that did not run stays the caller's
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_GRAY);
  EXPECT_EQ(doc->history->GetCount(), calls);

  g_inksAnswer = inks;
  ASSERT_EQ((new CConvertModeCommand(doc, DOC_MODE_INKS))->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  const DocRecord* record = doc->record;
  EXPECT_EQ(record->colorMode, DOC_MODE_INKS);
  EXPECT_EQ(record->originalColorMode, DOC_MODE_INKS);
  ASSERT_NE(record->toneCurves, nullptr);
  EXPECT_EQ(record->toneCurves->inkCount, 2);
  EXPECT_EQ(record->toneCurves->channels[0].pointCount, 3);
  EXPECT_EQ(PaletteColours(record->palette), colours);
  EXPECT_EQ(BaseBytes(doc), levels);
  // In the palette's entry: the inks' begin, each ink's colour, ends and inner points, the
  // overprints.
  std::string expected = "176[";
  for (int i = 0; i < 256; ++i) expected += i ? " 169" : "169";
  expected += " 346";
  for (int inner : {1, 2, 0, 1}) {
    expected += " 347 348";
    for (int k = 0; k < inner; ++k) expected += " 349";
  }
  for (int e = 0; e < TONE_OVERPRINTS; ++e) expected += " 350";
  expected += "] 57";
  const std::string ids = Ids(doc->history);
  EXPECT_EQ(ids.substr(ids.size() - std::min(ids.size(), expected.size())), expected);
  EXPECT_EQ(NewestCall(doc).args, (std::vector<int32_t>{6, 1, 0, 128, 0, 0, 0, 0}));

  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_GRAY);
  EXPECT_EQ(doc->record->toneCurves, nullptr);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_INKS);
  EXPECT_EQ(PaletteColours(doc->record->palette), colours);

  WholeImageRegisterMethods();
  CImageDocument* again = DocumentOfMode(DOC_MODE_GRAY);
  ReplayFailure failure;
  EXPECT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(again->record->colorMode, DOC_MODE_INKS);
  EXPECT_EQ(PaletteColours(again->record->palette), colours);
  EXPECT_EQ(BaseBytes(again), levels);
  EXPECT_EQ(InksBytes(again->record->toneCurves), InksBytes(inks));

  // To RGB the levels keep the colours the inks gave them.
  std::vector<uint8_t> levelsAt;
  for (int32_t x = 0; x < 24; ++x) levelsAt.push_back(PixelAt(again->record->objects->bitmap, x, 3)[0]);
  ASSERT_EQ((new CConvertModeCommand(again, DOC_MODE_RGB))->Run(RUN_SCRIPTED), 1);
  for (int32_t x = 0; x < 24; ++x) {
    const int level = levelsAt[size_t(x)];
    const std::vector<uint8_t> bgr = PixelAt(again->record->objects->bitmap, x, 3);
    EXPECT_EQ((std::vector<int>{bgr[2], bgr[1], bgr[0]}),
              (std::vector<int>(colours.begin() + 3 * level, colours.begin() + 3 * level + 3)))
        << x << " " << level;
  }

  // A second conversion edits the inks the document has.
  g_inksShown = 0;
  ASSERT_EQ((new CConvertModeCommand(doc, DOC_MODE_INKS))->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_EQ(g_inksShown, 2);
  g_inksAnswer = nullptr;
  ToneCurvesFree(inks);
  DocSetInksDialogRunner(before);
}

// A script's inks go to the next conversion to ink curves alone; a script without them (as
// scripts were recorded before they carried inks) converts with the default set, and calls of
// inks the set cannot hold are refused without a report.
TEST_F(ImageModes, ScriptedInksServeOneConversionAndRefuseWhatASetCannotHold) {
  WholeImageRegisterMethods();
  const std::vector<int32_t> toInks = {DOC_MODE_INKS, 1, 0, 128, 0, 0, 0, 0};
  CImageDocument* doc = DocumentOfMode(DOC_MODE_GRAY);
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(CallMethod(server, CONVERT_ID_INK, {0, CLR_RGB, 5, 1, 2, 3, 0}), AUTO_ERROR_SEQUENCE);
  ASSERT_EQ(CallMethod(server, CONVERT_ID_BEGIN_INKS, {3, 0}), 0);
  ASSERT_EQ(CallMethod(server, CONVERT_ID_INK, {2, CLR_RGB, 5, 1, 2, 3, 0}), 0);
  ASSERT_EQ(CallMethod(server, CONVERT_ID_INK_CURVE, {2, 10, 5, 250, 90}), 0);
  ASSERT_EQ(CallMethod(server, CONVERT_ID_INK_POINT, {2, 100, 50}), 0);
  ASSERT_EQ(CallMethod(server, CONVERT_ID_INK_OVERPRINT, {10, 400, 0, 0, 0}), 0);

  struct Case {
    const char* what;
    DISPID id;
    std::vector<int32_t> values;
  };
  const Case refused[] = {
      {"no ink", CONVERT_ID_BEGIN_INKS, {0, 1}},
      {"five inks", CONVERT_ID_BEGIN_INKS, {5, 1}},
      {"overprints switch 2", CONVERT_ID_BEGIN_INKS, {2, 2}},
      {"a fifth ink's colour", CONVERT_ID_INK, {4, CLR_RGB, 5, 0, 0, 0, 0}},
      {"a component of 256", CONVERT_ID_INK, {0, CLR_RGB, 5, 256, 0, 0, 0}},
      {"a model beyond a word", CONVERT_ID_INK, {0, 70000, 5, 0, 0, 0, 0}},
      {"ends the wrong way round", CONVERT_ID_INK_CURVE, {0, 200, 0, 100, 100}},
      {"ends at one level", CONVERT_ID_INK_CURVE, {0, 100, 0, 100, 100}},
      {"an end beyond level 255", CONVERT_ID_INK_CURVE, {0, 0, 0, 256, 100}},
      {"a coverage of 101", CONVERT_ID_INK_CURVE, {0, 0, 0, 255, 101}},
      {"a point at the last inner level", CONVERT_ID_INK_POINT, {2, 100, 20}},
      {"a point before the last inner one", CONVERT_ID_INK_POINT, {2, 60, 20}},
      {"a point at the last end", CONVERT_ID_INK_POINT, {2, 250, 20}},
      {"a point of coverage -1", CONVERT_ID_INK_POINT, {2, 120, -1}},
      {"a twelfth overprint", CONVERT_ID_INK_OVERPRINT, {11, 0, 0, 0, 0}},
      {"an overprint over four full inks", CONVERT_ID_INK_OVERPRINT, {0, 401, 0, 0, 0}},
  };
  for (const Case& c : refused) {
    const unsigned reports = ReportErrorCount();
    EXPECT_EQ(CallMethod(server, c.id, c.values), AUTO_ERROR_REFUSED) << c.what;
    EXPECT_EQ(ReportErrorCount(), reports) << c.what;
  }

  // The staged set, as the calls that were not refused made it.
  ToneCurveSet* staged = ToneCurvesCreate();
  staged->inkCount = 3;
  staged->useOverprints = 0;
  ToneCurveChannel& third = staged->channels[2];
  third.inkColor = {CLR_RGB, 5, nullptr, {1, 2, 3, 0}};
  third.first->x = 10;
  third.first->y = 5;
  third.last->x = 250;
  third.last->y = 90;
  ToneCurveInsertPoint(&third, {100, 50, nullptr, nullptr});
  ToneCurveBuildTable(&third);
  staged->overprints[10] = {{400, 0, 0, 0}};
  ASSERT_EQ(CallMethod(server, 57, toInks), 0);
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_INKS);
  EXPECT_EQ(InksBytes(doc->record->toneCurves), InksBytes(staged));
  EXPECT_EQ(server->StagedInks(), nullptr);
  server->GetIDispatch(FALSE)->Release();

  // The next conversion has none: the default set, as before.
  CImageDocument* plain = DocumentOfMode(DOC_MODE_GRAY);
  server = ProgramServer(plain);
  ASSERT_EQ(CallMethod(server, 57, toInks), 0);
  ToneCurveSet* defaults = ToneCurvesCreate();
  EXPECT_EQ(InksBytes(plain->record->toneCurves), InksBytes(defaults));
  server->GetIDispatch(FALSE)->Release();
  ToneCurvesFree(defaults);
  ToneCurvesFree(staged);
}

// A script's palette stays staged for the conversions after it until the next one begins: a
// count a paletted image cannot index (256 entries at most) or an entry outside the palette
// refuses the call without a report and leaves the staged palette as it was, and the end of
// another sequence (a stroke's, a curve's) leaves it open for its entries.
TEST_F(ImageModes, AScriptedPaletteStaysStagedUntilTheNextOneBegins) {
  WholeImageRegisterMethods();
  ToolsRegisterMethods();
  CurveToolRegisterMethods();
  CImageDocument* doc = DocumentOfMode(DOC_MODE_RGB);
  const ColorRec paint = ClrPlain(CLR_RGB, 200, 200, 200, 0);
  RectL all;
  RectOfImage(&all, doc->record->objects->bitmap);
  DrawContext* ctx = CtxCreate();
  ASSERT_EQ(ImgPaintRect(ctx, doc->record->objects->bitmap, &all, &paint), 1);
  CtxFree(ctx);
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  const auto entry = [&](int32_t index, int32_t red, int32_t green, int32_t blue) {
    return CallMethod(server, 169, {CLR_RGB, red, green, blue, 0, index});
  };
  const auto stage = [&] {
    return CallMethod(server, 176, {2}) == 0 && entry(0, 10, 20, 30) == 0 &&
           entry(1, 200, 200, 200) == 0;
  };
  const std::vector<int> staged = {10, 20, 30, 200, 200, 200};
  EXPECT_EQ(entry(0, 1, 2, 3), AUTO_ERROR_SEQUENCE);

  struct Case {
    const char* what;
    DISPID id;
    std::vector<int32_t> values;
    int error;
  };
  const Case calls[] = {
      {"no entry", 176, {0}, AUTO_ERROR_REFUSED},
      {"a negative count", 176, {-1}, AUTO_ERROR_REFUSED},
      {"one entry more than a pixel indexes", 176, {257}, AUTO_ERROR_REFUSED},
      {"as many entries as a palette record holds", 176, {PAL_MAX_COUNT}, AUTO_ERROR_REFUSED},
      {"an entry past the palette", 169, {CLR_RGB, 1, 2, 3, 0, 2}, AUTO_ERROR_REFUSED},
      {"a negative entry", 169, {CLR_RGB, 1, 2, 3, 0, -1}, AUTO_ERROR_REFUSED},
      {"the end of a stroke never begun", 60, {}, AUTO_ERROR_SEQUENCE},
      {"the end of a curve never begun", AUTO_ID_CURVE_END, {}, AUTO_ERROR_SEQUENCE},
  };
  for (const Case& c : calls) {
    ASSERT_TRUE(stage()) << c.what;
    const unsigned reports = ReportErrorCount();
    EXPECT_EQ(CallMethod(server, c.id, c.values), c.error) << c.what;
    EXPECT_EQ(ReportErrorCount(), reports) << c.what;
    EXPECT_EQ(PaletteColours(server->StagedPalette()), staged) << c.what;
    EXPECT_EQ(entry(1, 200, 200, 200), 0) << c.what;
  }

  // The conversion to the edited palette takes the staged one; the palette stays staged.
  ASSERT_EQ(CallMethod(server, 57, {DOC_MODE_PALETTED, 0, CONVERT_PALETTE_EDITED, 128, 0, 0, 0, 0}),
            0);
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_PALETTED);
  EXPECT_EQ(PaletteColours(doc->record->palette), staged);
  EXPECT_EQ(PixelAt(doc->record->objects->bitmap, 3, 2), (std::vector<uint8_t>{1}));
  EXPECT_EQ(PaletteColours(server->StagedPalette()), staged);
  // A palette of every entry an 8-bit pixel indexes.
  ASSERT_EQ(CallMethod(server, 176, {256}), 0);
  EXPECT_EQ(entry(255, 1, 2, 3), 0);
  EXPECT_EQ(PalGetCount(server->StagedPalette()), 256);
  server->GetIDispatch(FALSE)->Release();
}

TEST_F(ImageModes, BorderRangesWidenEachComponentWithinItsRange) {
  struct Case {
    const char* name;
    int32_t type;
    AutoCropParams params;
    std::vector<uint8_t> low, high;  // the components that count
  };
  const ColorRec rgb = ClrPlain(CLR_RGB, 50, 200, 100, 0);  // blue 50, green 200, red 100
  const Case cases[] = {
      // t = 20 x 255 / 100 = 51: low = c - t above t, else 0; high = c + t up to 255.
      {"rgb", IMG_RGB24, {0, 20, 0, 0, 0, rgb}, {0, 149, 49}, {101, 251, 151}},
      // Tolerance 100 covers every value.
      {"rgb 100", IMG_RGB24, {0, 100, 0, 0, 0, rgb}, {0, 0, 0}, {255, 255, 255}},
      // Grey ignores the per-component tolerances: the one tolerance applies.
      {"grey", IMG_GRAY8, {1, 10, 90, 90, 90, ClrPlain(CLR_GRAY, 100, 0, 0, 0)}, {75}, {125}},
      // 1 bit: the value widened by 1 only at tolerance 100.
      {"bits", IMG_BITS1, {1, 50, 100, 100, 100, ClrPlain(CLR_BW, 1, 0, 0, 0)}, {1}, {1}},
      {"bits 100", IMG_BITS1, {0, 100, 0, 0, 0, ClrPlain(CLR_BW, 1, 0, 0, 0)}, {0}, {1}},
  };
  for (const Case& c : cases) {
    ImageHeader* image = ImgCreate(c.type, 4, 4, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    ColorRec low, high;
    AutoCropBounds(image, c.params, &low, &high);
    for (size_t i = 0; i < c.low.size(); ++i) {
      EXPECT_EQ(low.comp[i], c.low[i]) << c.name << " " << i;
      EXPECT_EQ(high.comp[i], c.high[i]) << c.name << " " << i;
    }
    ImgFree(image);
  }
  // A paletted image compares against the entry nearest the border colour.
  CImageDocument* doc = DocumentOfMode(DOC_MODE_PALETTED);
  ImageHeader* base = doc->record->objects->bitmap;
  ColorRec low, high;
  AutoCropBounds(base, {0, 0, 0, 0, 0, ClrPlain(CLR_RGB, 5, 45, 250, 0)}, &low, &high);
  int r = 0, g = 0, b = 0;
  PalGetEntry(base->palette, &r, &g, &b, PalNearestIndex(base->palette, 250, 45, 5));
  EXPECT_EQ(std::vector<int>(low.comp, low.comp + 3), (std::vector<int>{b, g, r}));
  EXPECT_EQ(std::vector<int>(high.comp, high.comp + 3), (std::vector<int>{b, g, r}));
}

TEST_F(ImageModes, BorderCropCutsToTheContentOrFailsWithoutAny) {
  CImageDocument* doc = DocumentOfMode(DOC_MODE_RGB, 40, 30);
  ImageHeader* base = doc->record->objects->bitmap;
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0), dark = ClrPlain(CLR_RGB, 9, 9, 9, 0);
  DrawContext* ctx = CtxCreate();
  ImgPaintBox(ctx, base, 0, 0, 40, 30, &white);
  DocRecord* before = doc->record;
  // All of the border colour: nothing to keep.
  auto none = std::make_unique<CAutoCropCommand>(doc);
  none->autoCrop = {0, 10, 0, 0, 0, white};
  EXPECT_EQ(none->Run(RUN_SCRIPTED), 0);
  EXPECT_EQ(doc->record, before);
  ImgPaintBox(ctx, base, 6, 4, 10, 5, &dark);
  CtxFree(ctx);
  // Tolerance 100 makes every colour border.
  auto all = std::make_unique<CAutoCropCommand>(doc);
  all->autoCrop = {0, 100, 0, 0, 0, white};
  EXPECT_EQ(all->Run(RUN_SCRIPTED), 0);
  EXPECT_EQ(doc->record, before);
  auto* crop = new CAutoCropCommand(doc);
  crop->autoCrop = {0, 10, 0, 0, 0, white};
  ASSERT_EQ(crop->Run(RUN_SCRIPTED), 1);
  EXPECT_EQ(doc->record->width, 10);
  EXPECT_EQ(doc->record->height, 5);
  const RecordedCall call = NewestCall(doc);
  EXPECT_EQ(call.id, 117);
  EXPECT_EQ(call.args, (std::vector<int32_t>{CLR_RGB, 255, 255, 255, 0, 0, 10, 0, 0, 0}));
}

TEST_F(ImageModes, SplitsOpenGreyDocumentsAndLeaveTheUndoListAlone) {
  struct Case {
    int mode;
    UINT id;
    int documents;
    int32_t kind;  // recorded
  };
  const Case cases[] = {{DOC_MODE_RGB, CMD_ID_SPLIT_RGB, 3, 0},
                        {DOC_MODE_RGB, CMD_ID_SPLIT_CMYK, 4, 1},
                        {DOC_MODE_RGB, CMD_ID_SPLIT_HSB, 3, 2},
                        {DOC_MODE_CMYK, CMD_ID_SPLIT_CMYK, 4, 1},
                        {DOC_MODE_LAB, CMD_ID_SPLIT_LAB, 3, 5}};
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.id) + " on mode " + std::to_string(c.mode);
    CImageDocument* doc = DocumentOfMode(c.mode);
    ImageHeader* base = doc->record->objects->bitmap;
    // An undoable step first: it stays the newest undo entry.
    ASSERT_EQ((new CFlipVerticalCommand(doc))->Run(RUN_COMMIT), 1);
    CCommand* top = doc->GetUndoTop();
    const INT_PTR entries = doc->history->GetCount();
    base = doc->record->objects->bitmap;
    Opened().clear();
    ASSERT_EQ((new CSplitChannelsCommand(doc, c.id))->Run(RUN_COMMIT | RUN_BACKGROUND), 1)
        << where;
    ASSERT_EQ(int(Opened().size()), c.documents) << where;
    for (CImageDocument* split : Opened()) {
      EXPECT_EQ(split->record->colorMode, DOC_MODE_GRAY) << where;
      EXPECT_EQ(split->record->width, base->width) << where;
      EXPECT_TRUE(DocIsModified(split->record)) << where;
    }
    EXPECT_EQ(doc->GetUndoTop(), top) << where;
    ASSERT_NE(top->undoRecord, nullptr) << where;
    EXPECT_EQ(doc->history->GetCount(), entries + 1) << where;
    EXPECT_EQ(NewestCall(doc).id, 5) << where;
    EXPECT_EQ(NewestCall(doc).args, std::vector<int32_t>{c.kind}) << where;
    // The channels of the image's own model are its bytes.
    if (c.mode != DOC_MODE_CMYK && c.id != CMD_ID_SPLIT_HSB && c.id != CMD_ID_SPLIT_CMYK) {
      const std::vector<uint8_t> pixel = PixelAt(base, 3, 2);
      const bool rgb = c.mode == DOC_MODE_RGB;
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PixelAt(Opened()[size_t(i)]->record->objects->bitmap, 3, 2)[0],
                  pixel[size_t(rgb ? 2 - i : i)])
            << where << " " << i;
      }
    }
    for (CImageDocument* split : Opened()) delete split;
    Opened().clear();
    Shell().active = nullptr;
  }
}

// Of the progress of a split from RGB to C, M, Y, K, the conversion takes the first fifth.
TEST_F(ImageModes, TheCmykCopyOfASplitTakesAFifthOfItsProgress) {
  static std::vector<int> reports;
  reports.clear();
  const DocHooks* previous = DocSetHooks(nullptr);
  DocHooks hooks = *previous;
  hooks.statusProgressStep = [](int percent) {
    reports.push_back(percent);
    return 1;
  };
  DocSetHooks(&hooks);
  CImageDocument* doc = DocumentOfMode(DOC_MODE_RGB, 600, 400);
  ASSERT_EQ((new CSplitChannelsCommand(doc, CMD_ID_SPLIT_CMYK))->Run(RUN_COMMIT), 1);
  DocSetHooks(previous);
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  const auto past = std::find_if(reports.begin(), reports.end(), [](int p) { return p > 20; });
  ASSERT_NE(past, reports.begin());
  EXPECT_EQ(*(past - 1), 20);
  EXPECT_LE(reports.back(), 100);
}

TEST_F(ImageModes, DuplicateOpensACopyWithTheSourcesObjectModeAndLeavesItsUndoList) {
  for (const int merge : {0, 1}) {
    CImageDocument* doc = ThreeLayerDocument();
    doc->objectModeFlags = DOC_OBJECTS_WHOLE;
    ASSERT_EQ((new CFlipVerticalCommand(doc))->Run(RUN_COMMIT), 1);
    CCommand* top = doc->GetUndoTop();
    const RecordPrint source = PrintOf(doc->record);
    Opened().clear();
    auto* command = new CDuplicateCommand(doc);
    std::strcpy(command->duplicate.name, "/tmp/copy.png");
    command->duplicate.mergeToOneImage = merge;
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << merge;
    ASSERT_EQ(Opened().size(), 1u);
    CImageDocument* copy = Opened()[0];
    EXPECT_STREQ(copy->record->fileName, "/tmp/copy.png");
    EXPECT_EQ(copy->objectModeFlags, DOC_OBJECTS_WHOLE);
    if (merge) {
      EXPECT_EQ(DocCountObjects(copy->record), 1);
    } else {
      EXPECT_TRUE(PrintOf(copy->record) == source);
    }
    EXPECT_EQ(doc->GetUndoTop(), top);
    EXPECT_TRUE(PrintOf(doc->record) == source);
    EXPECT_EQ(NewestCall(doc).id, 86);
    EXPECT_EQ(NewestCall(doc).args, (std::vector<int32_t>{-1, merge}));
    delete copy;
    Opened().clear();
    Shell().active = nullptr;
  }
}

TEST_F(ImageModes, AMergedDuplicateOfADocumentWhoseBaseIsNotEditableCanBeEdited) {
  // With one editable object the base is not editable; the merged copy has the base alone.
  CImageDocument* doc = ThreeLayerDocument();
  doc->objectModeFlags = DOC_OBJECTS_SELECT_VISIBLE;
  doc->record->objects->editable = 0;
  Opened().clear();
  auto* command = new CDuplicateCommand(doc);
  std::strcpy(command->duplicate.name, "/tmp/copy.png");
  command->duplicate.mergeToOneImage = 1;
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  ASSERT_EQ(Opened().size(), 1u);
  CImageDocument* copy = Opened()[0];
  ASSERT_EQ(DocCountObjects(copy->record), 1);
  EXPECT_TRUE(copy->record->objects->editable);
  delete copy;
  Opened().clear();
  Shell().active = nullptr;
}

}  // namespace
}  // namespace cmd_test
