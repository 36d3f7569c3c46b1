// The whole-image commands that change size or geometry: canvas and crops, resample, mirror and
// flip, rotation and straightening, each swapping whole records for undo, in the foreground and
// as a background job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "automation/auto_errors.h"
#include "automation/automation_server.h"
#include "document/commands/auto_crop_command.h"
#include "document/commands/background_job.h"
#include "document/commands/command_methods.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/crop_commands.h"
#include "document/commands/flip_commands.h"
#include "document/commands/resample_command.h"
#include "document/commands/rotate_commands.h"
#include "document/commands/split_channels_command.h"
#include "document/commands/whole_image_methods.h"
#include "document/commands/swap_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/floating.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/temp_storage.h"
#include "platform/base/msgbox_codes.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "platform/kernel/threads.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/transforms/rotate.h"
#include "raster/workers.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/document/docclass/whole_image_fixture.h"

namespace cmd_test {
namespace {

constexpr int RUN_SCRIPTED = RUN_COMMIT | RUN_ARGS;

std::vector<RectL> Rects(DocRecord* record) { return PrintOf(record).rects; }

void ExpectRect(const RectL& got, const RectL& want, const std::string& where) {
  EXPECT_TRUE(RectEqual(&got, &want)) << where << ": got {" << got.x0 << ", " << got.top << ", "
                                      << got.x1 << ", " << got.bottom << "}";
}

class WholeImage : public WholeImageTest {};

TEST_F(WholeImage, CanvasCutsDropsPadsAndFills) {
  struct Case {
    const char* name;
    CropBlock crop;
    size_t objects;            // nodes above the base afterwards
    RectL firstRect;           // the first object's rect
    std::vector<uint8_t> cornerPixel;  // the new base at (0, 0)
    int cornerMask;            // the new mask at (0, 0)
  };
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  const Case cases[] = {
      // 20 x 25 of the top-left: the corner object stays whole, the other (x 12..21) is cut to
      // x 12..19, the rows move down by 5.
      {"smaller", {20, 25, 0, -5, {}}, 2, {0, 24, 9, 15}, {}, -1},
      // 10 x 10 of the bottom-right: the corner object lies wholly outside.
      {"smaller, the corner object outside", {10, 10, -30, 0, {}}, 0, {}, {}, -1},
      // Larger with a fill: the old image moved by (5, 5); the new border filled, the mask 0.
      {"larger, filled", {50, 40, 5, 5, red}, 2, {5, 34, 14, 25}, {0, 0, 255}, 0},
      {"larger, no fill", {50, 40, 5, 5, {}}, 2, {5, 34, 14, 25}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = ThreeLayerDocument();
    DocRecord* before = doc->record;
    const std::vector<uint8_t> oldCorner = PixelAt(before->objects->bitmap, 0, 0);
    const std::vector<uint8_t> oldTopLeft = PixelAt(before->objects->bitmap, 0, 29);
    auto* command = new CCropCommand(doc);
    command->crop = c.crop;
    ASSERT_EQ(command->Run(RUN_SCRIPTED), 1) << c.name;
    DocRecord* after = doc->record;
    ASSERT_NE(after, before) << c.name;
    EXPECT_EQ(after->width, c.crop.width) << c.name;
    EXPECT_EQ(after->height, c.crop.height) << c.name;
    const std::vector<RectL> rects = Rects(after);
    ASSERT_EQ(rects.size(), c.objects) << c.name;
    if (c.objects) ExpectRect(rects[0], c.firstRect, c.name);
    if (c.objects == 2 && c.crop.width == 20) ExpectRect(rects[1], {12, 9, 19, 1}, c.name);
    // The old pixels at their new place.
    const int32_t x = c.crop.placeX, y = c.crop.placeY;
    if (x >= 0 && y >= 0) { EXPECT_EQ(PixelAt(after->objects->bitmap, x, y), oldCorner) << c.name; }
    if (c.crop.width == 20) { EXPECT_EQ(PixelAt(after->objects->bitmap, 0, 24), oldTopLeft); }
    if (!c.cornerPixel.empty()) {
      EXPECT_EQ(PixelAt(after->objects->bitmap, 0, 0), c.cornerPixel) << c.name;
      ASSERT_NE(after->mask, nullptr) << c.name;
      EXPECT_EQ(PixelAt(after->mask, 0, 0), std::vector<uint8_t>{uint8_t(c.cornerMask)});
      EXPECT_EQ(PixelAt(after->mask, 4 + x, 2 + y), std::vector<uint8_t>{255}) << c.name;
    }
    // Recording 2: width, height, placeX, the negated placeY, then the fill colour.
    const RecordedCall call = NewestCall(doc);
    EXPECT_EQ(call.id, 2) << c.name;
    ASSERT_GE(call.args.size(), 5u) << c.name;
    EXPECT_EQ(std::vector<int32_t>(call.args.begin(), call.args.begin() + 5),
              (std::vector<int32_t>{c.crop.width, c.crop.height, x, -y,
                                    c.crop.fill.model ? CLR_RGB : 0}))
        << c.name;
  }
}

TEST_F(WholeImage, CropsFailUnchangedOutsideTheImageOrWithoutMask) {
  CImageDocument* doc = ThreeLayerDocument();
  DocRecord* before = doc->record;
  const RecordPrint print = PrintOf(before);
  for (const RectL& outside : {RectL{-1, 10, 10, 0}, RectL{0, 30, 10, 0}, RectL{0, 10, 40, 0}}) {
    auto command = std::make_unique<CCropToolCommand>(doc, outside);
    EXPECT_EQ(command->Run(RUN_COMMIT), 0);
    EXPECT_EQ(doc->record, before);
  }
  EXPECT_EQ(PrintOf(doc->record), print);
  EXPECT_EQ(doc->history->GetCount(), 0);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  // An empty mask gives nothing to crop to.
  DocGetMask(before, 1, 0);
  DocRedrawMaskAnew(nullptr, before, 0);
  auto toMask = std::make_unique<CCropToMaskCommand>(doc);
  EXPECT_EQ(toMask->Run(RUN_COMMIT), 0);
  EXPECT_EQ(doc->record, before);
  // Played, the empty mask fails the call, so that a batch does not pass the file on uncropped.
  WholeImageRegisterMethods();
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(CallMethod(server, 129, {}), AUTO_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(doc->record, before);
  EXPECT_EQ(doc->history->GetCount(), 0);
  server->GetIDispatch(FALSE)->Release();
}

// A script's sizes below one pixel or above what the size dialogs take, resolutions and angles
// outside their dialogs' ranges, and palette kinds, screens or thresholds the conversion does not
// know, refuse the call before anything is made, without a memory report, so a batch fails the
// file and saves nothing.
TEST_F(WholeImage, ScriptedValuesTheCommandsCannotTakeRefuseTheCallUnchanged) {
  struct Case {
    const char* what;
    DISPID id;
    std::vector<int32_t> values;
  };
  const Case cases[] = {
      {"resample to no width", 1, {0, 30, 72, 72, 1}},
      {"resample to a negative height", 1, {40, -5, 72, 72, 0}},
      {"canvas of no width", 2, {0, 30, 0, 0, 0, 0, 0, 0, 0}},
      {"canvas of no height", 2, {40, 0, 0, 0, 5, 255, 255, 255, 0}},
      {"canvas of 100000 x 100000", 2, {100000, 100000, 0, 0, 0, 0, 0, 0, 0}},
      {"canvas a pixel wider than the dialog", 2, {30001, 30, 0, 0, 0, 0, 0, 0, 0}},
      {"resample a pixel higher than the dialog", 1, {40, 30001, 72, 72, 1}},
      {"resample at 0 dots per inch", 1, {40, 30, 0, 72, 1}},
      {"resample at 10001 dots per inch", 1, {40, 30, 72, 10001, 1}},
      {"rotate by -90", 3, {-90, 0, 0, 5, 255, 255, 255, 0}},
      {"rotate by 361", 3, {361, 0, 0, 5, 255, 255, 255, 0}},
      {"crop away a border in tolerance mode 2", 117, {5, 255, 255, 255, 0, 2, 10, 0, 0, 0}},
      {"crop away a border within 101 percent", 117, {5, 255, 255, 255, 0, 0, 101, 0, 0, 0}},
      {"crop away a border within -1 percent of hue", 117, {5, 255, 255, 255, 0, 1, 0, -1, 0, 0}},
      {"new image 40000 wide", 39, {40000, 30, 1, 72, 72, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}},
      {"new image -1 high", 39, {40, -1, 1, 72, 72, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}},
      {"new image at -72 dots per inch", 39,
       {40, 30, 1, -72, 72, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}},
      {"paletted with kind 0", 57, {4, 1, 0, 128, 0, 0, 0, 0}},
      {"paletted with kind 105", 57, {4, 1, 105, 128, 0, 0, 0, 0}},
      {"screen shape 9", 57, {3, 1, 0, 128, 9, 45, 4, 0}},
      {"threshold 300", 57, {3, 1, 0, 300, 0, 0, 0, 0}},
      {"canvas placed down by the least integer", 2, {40, 30, 0, INT32_MIN, 0, 0, 0, 0, 0}},
      {"canvas placed right by the greatest integer", 2, {40, 30, INT32_MAX, 0, 0, 0, 0, 0, 0}},
      {"canvas placed left a side short of the least", 2,
       {40, 30, INT32_MIN + 40, 0, 0, 0, 0, 0, 0}},
  };
  WholeImageRegisterMethods();
  CommandsRegisterMethods();
  CImageDocument* doc = ThreeLayerDocument();
  DocRecord* before = doc->record;
  const RecordPrint print = PrintOf(before);
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  for (const Case& c : cases) {
    const unsigned reports = ReportErrorCount();
    EXPECT_EQ(CallMethod(server, c.id, c.values), AUTO_ERROR_REFUSED) << c.what;
    EXPECT_EQ(ReportErrorCount(), reports) << c.what;
    EXPECT_EQ(doc->record, before) << c.what;
  }
  EXPECT_EQ(PrintOf(doc->record), print);
  EXPECT_EQ(doc->history->GetCount(), 0);
  // The values a recording gives still run.
  EXPECT_EQ(CallMethod(server, 1, {20, 15, 72, 72, 0}), 0);
  EXPECT_EQ(doc->record->width, 20);
  EXPECT_EQ(CallMethod(server, 3, {360, 0, 0, 5, 255, 255, 255, 0}), 0);
  EXPECT_EQ(doc->record->width, 20);
  server->GetIDispatch(FALSE)->Release();
}

TEST_F(WholeImage, CropToolRecordsRowsFromTheTopAndCropsToItsRectangle) {
  CImageDocument* doc = ThreeLayerDocument();
  const std::vector<uint8_t> corner = PixelAt(doc->record->objects->bitmap, 5, 3);
  auto* command = new CCropToolCommand(doc, {5, 20, 24, 3});
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(doc->record->width, 20);
  EXPECT_EQ(doc->record->height, 18);
  EXPECT_EQ(PixelAt(doc->record->objects->bitmap, 0, 0), corner);
  const RecordedCall call = NewestCall(doc);
  EXPECT_EQ(call.id, 4);
  EXPECT_EQ(call.args, (std::vector<int32_t>{5, 29 - 20, 24, 29 - 3}));
  // Crop to the mask: its bounds are the canvas.
  auto* toMask = new CCropToMaskCommand(doc);
  ASSERT_EQ(toMask->Run(RUN_COMMIT), 1);
  EXPECT_EQ(doc->record->width, 20);  // x 4..24 of the old, 5..24 left after the crop
  EXPECT_EQ(NewestCall(doc).id, 129);
}

TEST_F(WholeImage, ResampleToTheSameSizeKeepsOnlyTheResolution) {
  CImageDocument* doc = ThreeLayerDocument();
  DocRecord* record = doc->record;
  const RecordPrint print = PrintOf(record);
  auto* command = new CResampleCommand(doc);
  command->resample.resolutionX = 11811024;  // 300 dots per inch
  command->resample.resolutionY = 5905512;   // 150
  ASSERT_EQ(command->Run(RUN_SCRIPTED), 1);
  EXPECT_EQ(doc->record, record);
  EXPECT_EQ(record->xResolution, 11811024);
  EXPECT_EQ(record->yResolution, 5905512);
  EXPECT_EQ(PrintOf(record), print);
  ASSERT_NE(command->undoRecord, nullptr);
  EXPECT_TRUE(command->undoRecord->IsKindOf(RUNTIME_CLASS(CResolutionUndo)));
  // Recording 1: the size, both resolutions in dots per inch, the smooth flag.
  EXPECT_EQ(NewestCall(doc).args, (std::vector<int32_t>{40, 30, 300, 150, 1}));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(record->xResolution, 2834646);
  EXPECT_EQ(record->yResolution, 2834646);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(record->xResolution, 11811024);
}

// A floating object wholly outside the image covers no pixel: the merge before a scripted
// resample once failed, keeping no area, so the call did nothing, said nothing and recorded
// nothing. Near the image or far from it, the merge runs and the resample with it; undone, the
// object floats again at its place over the old image; redone, both run again.
TEST_F(WholeImage, AScriptedResampleMergesAFloatingObjectOutsideTheImage) {
  WholeImageRegisterMethods();
  for (const int32_t far : {100, 1000000000}) {
    CImageDocument* doc = ThreeLayerDocument();
    ObjectNode* node = NodeCreate(ImageNewFilled(IMG_RGB24, 10, 10, 7));
    ASSERT_NE(node, nullptr);
    NodeMoveBy(node, far, -far);
    ASSERT_EQ(DocSetFloating(doc->record, node), 1);
    const RecordPrint print = PrintOf(doc->record);
    CAutomationServer* server = ProgramServer(doc);
    ASSERT_NE(server, nullptr);
    server->SetFailedRunsRaise(1);
    EXPECT_EQ(CallMethod(server, 1, {20, 15, 72, 72, 0}), 0) << far;
    EXPECT_EQ(doc->record->width, 20) << far;
    EXPECT_EQ(doc->record->floating, nullptr) << far;
    EXPECT_EQ(NewestCall(doc).id, 1) << far;
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(doc->Undo(), 1) << far;
      EXPECT_EQ(PrintOf(doc->record), print) << far;
      ASSERT_NE(doc->record->floating, nullptr) << far;
      EXPECT_EQ(doc->record->floating->rect.x0, far) << far;
      EXPECT_EQ(doc->record->floating->rect.bottom, -far) << far;
      ASSERT_EQ(doc->Redo(), 1) << far;
      EXPECT_EQ(doc->record->width, 20) << far;
      EXPECT_EQ(doc->record->floating, nullptr) << far;
    }
    server->GetIDispatch(FALSE)->Release();
  }
}

TEST_F(WholeImage, ResampleScalesEveryNodeByTheSizeRatios) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 100, 100, 3);
  AddRandomObject(doc->record, {10, 29, 29, 10}, 4, true);
  AddRandomObject(doc->record, {99, 99, 99, 99}, 5, false);  // one pixel stays one pixel
  auto* command = new CResampleCommand(doc);
  command->resample.width = 50;
  command->resample.height = 50;
  ASSERT_EQ(command->Run(RUN_SCRIPTED), 1);
  const std::vector<RectL> rects = Rects(doc->record);
  ASSERT_EQ(rects.size(), 2u);
  ExpectRect(rects[0], {5, 14, 14, 5}, "scaled");
  ExpectRect(rects[1], {50, 50, 50, 50}, "a pixel");
  EXPECT_EQ(doc->record->objects->next->nodeMask->width, 10);
}

// The smoothed halving averages each 2 x 2 block, the nearest keeps one of its pixels.
TEST_F(WholeImage, ResampleSmoothedAveragesBlocks) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 4, 2, 9);
  const std::vector<uint8_t> all = AreaBytes(doc->record->objects->bitmap, {0, 1, 3, 0});
  auto* command = new CResampleCommand(doc);
  command->resample.width = 2;
  command->resample.height = 1;
  ASSERT_EQ(command->Run(RUN_SCRIPTED), 1);
  const std::vector<uint8_t> got = AreaBytes(doc->record->objects->bitmap, {0, 0, 1, 0});
  for (int x = 0; x < 2; ++x) {
    const int sum = all[2 * x] + all[2 * x + 1] + all[4 + 2 * x] + all[4 + 2 * x + 1];
    EXPECT_NEAR(got[size_t(x)], sum / 4.0, 1.0) << x;
  }
}

// The stretch is shared by the worker threads in bands; the bytes are one composite's.
TEST_F(WholeImage, ResamplingGivesTheSameBytesOnAnyNumberOfThreads) {
  std::vector<std::vector<uint8_t>> results;
  for (const int32_t threads : {1, 8}) {
    ImgWorkersSetCount(threads);
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 700, 530, 21);
    if (results.empty()) {
      ImageHeader* src = doc->record->objects->bitmap;
      ImageHeader* whole = ImgCreate(IMG_RGB24, 333, 777, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
      DrawContext* ctx = CtxCreate();
      CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
      ASSERT_EQ(ImgComposite(ctx, whole, 0, 0, 333, 777, nullptr, src, 0, 0, 700, 530, nullptr,
                             COMP_PLAIN),
                1);
      results.push_back(AreaBytes(whole, {0, 776, 332, 0}));
      CtxFree(ctx);
      ImgFree(whole);
    }
    auto* command = new CResampleCommand(doc);
    command->resample.width = 333;
    command->resample.height = 777;
    ASSERT_EQ(command->Run(RUN_SCRIPTED), 1);
    results.push_back(AreaBytes(doc->record->objects->bitmap, {0, 776, 332, 0}));
  }
  ImgWorkersSetCount(0);
  EXPECT_EQ(results[1], results[0]);
  EXPECT_EQ(results[2], results[0]);
}

TEST_F(WholeImage, MirrorAndFlipMoveNodesToTheirMirroredPlaces) {
  struct Case {
    bool vertical;
    RectL corner, inner;
    DISPID id;
  };
  const Case cases[] = {
      // x0' = W - 1 - x1, x1' = x0' + |x1 - x0|.
      {false, {30, 29, 39, 20}, {18, 14, 27, 6}, 119},
      // bottom' = H - 1 - top, top' = bottom' + |top - bottom|.
      {true, {0, 9, 9, 0}, {12, 23, 21, 15}, 118},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = ThreeLayerDocument();
    ImageHeader* oldBase = doc->record->objects->bitmap;
    const std::vector<uint8_t> source = PixelAt(oldBase, 3, 4);
    CCommand* command = c.vertical ? static_cast<CCommand*>(new CFlipVerticalCommand(doc))
                                   : new CFlipHorizontalCommand(doc);
    ASSERT_EQ(command->Run(RUN_SCRIPTED), 1);
    const std::vector<RectL> rects = Rects(doc->record);
    ASSERT_EQ(rects.size(), 2u);
    ExpectRect(rects[0], c.corner, c.vertical ? "flip" : "mirror");
    ExpectRect(rects[1], c.inner, c.vertical ? "flip" : "mirror");
    ImageHeader* base = doc->record->objects->bitmap;
    EXPECT_EQ(PixelAt(base, c.vertical ? 3 : 36, c.vertical ? 25 : 4), source);
    // The mask turns over with the image: it lay over x 4..24, y 2..20.
    EXPECT_EQ(PixelAt(doc->record->mask, c.vertical ? 4 : 35, c.vertical ? 27 : 2),
              std::vector<uint8_t>{255});
    EXPECT_EQ(NewestCall(doc).id, c.id);
  }
}

TEST_F(WholeImage, RotationTurnsAndPlacesEveryNode) {
  struct Case {
    int angle;
    int keepSize;
    int32_t width, height;
    RectL corner;  // the object at the top-left corner {0, 29, 9, 20}
  };
  const Case cases[] = {
      {90, 0, 30, 40, {0, 9, 9, 0}},      // left = H - 1 - top, bottom = x0: the bottom-left
      {180, 0, 40, 30, {30, 9, 39, 0}},   // left = W - 1 - x1, bottom = H - 1 - top
      {270, 0, 30, 40, {20, 39, 29, 30}}, // left = bottom, bottom = W - 1 - x1
      {90, 1, 40, 30, {5, 4, 14, -5}},    // the canvas kept: turned about the centre
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.angle) + (c.keepSize ? " kept" : "");
    CImageDocument* doc = ThreeLayerDocument();
    ImageHeader* corner = doc->record->objects->next->bitmap;
    DrawContext* ctx = CtxCreate();
    ImageHeader* turned = ImgRotate(ctx, corner, c.angle, 0);
    const uint64_t expected = ImageHash(turned);
    ImgFree(turned);
    CtxFree(ctx);
    auto* command = new CRotateImageCommand(doc, 0);
    command->rotate.angle = c.angle;
    command->rotate.keepSize = c.keepSize;
    ASSERT_EQ(command->Run(RUN_SCRIPTED), 1) << where;
    EXPECT_EQ(doc->record->width, c.width) << where;
    EXPECT_EQ(doc->record->height, c.height) << where;
    const std::vector<RectL> rects = Rects(doc->record);
    ASSERT_EQ(rects.size(), 2u) << where;
    ExpectRect(rects[0], c.corner, where);
    // Each node is turned to its own bounds, whatever the canvas does.
    EXPECT_EQ(ImageHash(doc->record->objects->next->bitmap), expected) << where;
    const RecordedCall call = NewestCall(doc);
    EXPECT_EQ(call.id, 3) << where;
    EXPECT_EQ(std::vector<int32_t>(call.args.begin(), call.args.begin() + 3),
              (std::vector<int32_t>{c.angle, c.keepSize, 0}))
        << where;
  }
}

// The saved mask channels go the way of the mask, with their names: a channel made from the mask
// is the new mask still, after a mirror, a turn, a cut of the canvas and a change of mode. A
// record of inks stays one, with its inks and palette.
TEST_F(WholeImage, TheSavedChannelsGoTheWayOfTheMaskAndInksStay) {
  const std::function<CCommand*(CImageDocument*)> commands[] = {
      [](CImageDocument* d) { return new CFlipHorizontalCommand(d); },
      [](CImageDocument* d) {
        auto* c = new CRotateImageCommand(d, 0);
        c->rotate.angle = 90;
        return c;
      },
      [](CImageDocument* d) {
        auto* c = new CCropCommand(d);
        c->crop = {20, 25, 0, -5, {}};
        return c;
      },
      [](CImageDocument* d) { return new CConvertModeCommand(d, DOC_MODE_GRAY); },
  };
  for (size_t i = 0; i < std::size(commands); ++i) {
    CImageDocument* doc = ThreeLayerDocument();
    MaskChannel* channel = MaskChannelAdd(doc->record, doc->record->mask);
    ASSERT_NE(channel, nullptr);
    std::strcpy(channel->name, "Kept");
    ASSERT_EQ(commands[i](doc)->Run(RUN_SCRIPTED), 1) << i;
    ASSERT_EQ(MaskChannelCount(doc->record), 1) << i;
    const MaskChannel* kept = MaskChannelAt(doc->record, 0);
    EXPECT_STREQ(kept->name, "Kept") << i;
    EXPECT_EQ(ImageHash(MaskChannelImage(kept)), ImageHash(doc->record->mask)) << i;
  }
  const auto entries = [](const PaletteRec* palette) {
    return std::vector<uint8_t>(PalEntries(palette), PalEntries(palette) + 3 * PalGetCount(palette));
  };
  CImageDocument* doc = ThreeLayerDocument();
  ASSERT_EQ((new CConvertModeCommand(doc, DOC_MODE_GRAY))->Run(RUN_SCRIPTED), 1);
  ASSERT_EQ(DocSetToneCurves(doc->record, nullptr), 1);
  const std::vector<uint8_t> palette = entries(doc->record->palette);
  ASSERT_EQ((new CFlipVerticalCommand(doc))->Run(RUN_SCRIPTED), 1);
  const DocRecord* record = doc->record;
  EXPECT_EQ(record->colorMode, DOC_MODE_INKS);
  EXPECT_EQ(record->originalColorMode, DOC_MODE_INKS);
  ASSERT_TRUE(record->toneCurves && record->palette);
  EXPECT_EQ(entries(record->palette), palette);
}

// A whole turn, as the rotate dialog gives it for 360 clockwise, leaves the image, its objects
// and its mask as they were, on a kept canvas too.
TEST_F(WholeImage, AWholeTurnLeavesEveryPixelAsItWas) {
  for (int keepSize : {0, 1}) {
    CImageDocument* doc = ThreeLayerDocument();
    const RecordPrint before = PrintOf(doc->record);
    auto* command = new CRotateImageCommand(doc, 0);
    command->rotate.angle = 360;
    command->rotate.keepSize = keepSize;
    ASSERT_EQ(command->Run(RUN_SCRIPTED), 1) << keepSize;
    EXPECT_TRUE(PrintOf(doc->record) == before) << keepSize;
  }
}

// Between the quarters a node's new corners lie outside it: a node without a mask gets one.
TEST_F(WholeImage, RotationByAnAngleMasksTheNewCornersOfEveryNode) {
  CImageDocument* doc = ThreeLayerDocument();
  auto* command = new CRotateImageCommand(doc, 0);
  command->rotate.angle = 30;
  command->rotate.smooth = 1;
  ASSERT_EQ(command->Run(RUN_SCRIPTED), 1);
  ObjectNode* corner = doc->record->objects->next;
  ASSERT_NE(corner->nodeMask, nullptr);
  EXPECT_EQ(PixelAt(corner->nodeMask, 0, 0), std::vector<uint8_t>{0});
  EXPECT_EQ(corner->nodeMask->width, corner->bitmap->width);
}

// The whole image turns, whatever the selection: the pixels outside it, across the source's
// tile edges too, are those of the image turned without one.
TEST_F(WholeImage, RotationByAnAngleTurnsThePixelsOutsideTheSelectionToo) {
  for (const int32_t threads : {1, 8}) {
    ImgWorkersSetCount(threads);
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 700, 530, 5);
    ImageHeader* base = doc->record->objects->bitmap;
    ImageHeader* plain = ImgDuplicate(base);
    ASSERT_NE(plain, nullptr);
    MaskRect(doc->record, {200, 400, 450, 150});
    ASSERT_EQ(ImgGetMask(base), doc->record->mask);
    DrawContext* ctx = CtxCreate();
    CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
    const ColorRec paper = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    ImageHeader* turned = ImgRotateFill(ctx, plain, 15, 0, &paper);
    ASSERT_NE(turned, nullptr);
    auto* command = new CRotateImageCommand(doc, 0);
    command->rotate = {15, 0, 1, paper};
    ASSERT_EQ(command->Run(RUN_SCRIPTED), 1);
    ImageHeader* result = doc->record->objects->bitmap;
    const RectL whole = {0, turned->height - 1, turned->width - 1, 0};
    ASSERT_EQ(result->width, turned->width);
    ASSERT_EQ(result->height, turned->height);
    const std::vector<uint8_t> got = AreaBytes(result, whole), want = AreaBytes(turned, whole);
    ASSERT_EQ(got.size(), want.size());
    int64_t wrong = 0, black = 0;
    for (size_t i = 0; i < got.size(); i += 3) {
      if (!std::equal(&got[i], &got[i] + 3, &want[i])) {
        ++wrong;
        if (!got[i] && !got[i + 1] && !got[i + 2]) ++black;
      }
    }
    EXPECT_EQ(wrong, 0) << black << " of them black, " << threads << " threads";
    ImgFree(turned);
    ImgFree(plain);
    CtxFree(ctx);
  }
  ImgWorkersSetCount(0);
}

// Every command of the whole image takes every pixel, whatever the selection: with a rectangle
// selected on a photo of many tiles, the images it makes are those it makes without one.
TEST_F(WholeImage, CommandsOfTheWholeImageTakeThePixelsOutsideTheSelectionToo) {
  const ColorRec paper = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  struct Case {
    const char* name;
    std::function<CCommand*(CImageDocument*)> make;
    bool opens;  // the results are the documents it opens
    bool tilted = false;  // the photo holds a box turned by 10 degrees on white paper
  };
  const auto resample = [](int32_t smooth) {
    return [smooth](CImageDocument* d) -> CCommand* {
      auto* command = new CResampleCommand(d);
      command->resample.width = 333;
      command->resample.height = 777;
      command->resample.smooth = smooth;
      return command;
    };
  };
  const auto turn = [&paper](int32_t angle) {
    return [angle, &paper](CImageDocument* d) -> CCommand* {
      auto* command = new CRotateImageCommand(d, 0);
      command->rotate = {angle, 0, 1, paper};
      return command;
    };
  };
  const auto convert = [](int32_t mode, int32_t kind) {
    return [mode, kind](CImageDocument* d) -> CCommand* {
      auto* command = new CConvertModeCommand(d, mode);
      command->paletteKind = kind;
      command->colorCount = 200;
      command->ditherMode = 2;
      return command;
    };
  };
  const auto duplicate = [](int32_t merge) {
    return [merge](CImageDocument* d) -> CCommand* {
      auto* command = new CDuplicateCommand(d);
      std::strcpy(command->duplicate.name, "/tmp/copy.png");
      command->duplicate.mergeToOneImage = merge;
      return command;
    };
  };
  const Case cases[] = {
      {"resample, smoothed", resample(1), false},
      {"resample, nearest", resample(0), false},
      {"canvas",
       [&paper](CImageDocument* d) -> CCommand* {
         auto* command = new CCropCommand(d);
         command->crop = {650, 600, -30, 40, paper};
         return command;
       },
       false},
      {"crop tool",
       [](CImageDocument* d) -> CCommand* { return new CCropToolCommand(d, {90, 500, 610, 20}); },
       false},
      // The content of random pixels reaches every edge, the selection's rectangle none.
      {"crop to content",
       [&paper](CImageDocument* d) -> CCommand* {
         auto* command = new CAutoCropCommand(d);
         command->autoCrop = {0, 10, 0, 0, 0, paper};
         return command;
       },
       false},
      {"mirror", [](CImageDocument* d) -> CCommand* { return new CFlipHorizontalCommand(d); },
       false},
      {"flip", [](CImageDocument* d) -> CCommand* { return new CFlipVerticalCommand(d); }, false},
      {"straighten",
       [&paper](CImageDocument* d) -> CCommand* {
         auto* command = new CCropToContentCommand(d);
         command->background = paper;
         return command;
       },
       false, true},
      {"quarter turn", turn(90), false},
      {"half turn", turn(180), false},
      {"three quarters", turn(270), false},
      {"grey", convert(DOC_MODE_GRAY, 0), false},
      {"black and white", convert(DOC_MODE_BITS, 0), false},
      {"paletted, standard", convert(DOC_MODE_PALETTED, CONVERT_PALETTE_STANDARD), false},
      {"paletted, optimised", convert(DOC_MODE_PALETTED, CONVERT_PALETTE_OPTIMISED), false},
      {"CMYK", convert(DOC_MODE_CMYK, 0), false},
      {"Lab", convert(DOC_MODE_LAB, 0), false},
      {"split RGB",
       [](CImageDocument* d) -> CCommand* { return new CSplitChannelsCommand(d, CMD_ID_SPLIT_RGB); },
       true},
      {"split HSB",
       [](CImageDocument* d) -> CCommand* { return new CSplitChannelsCommand(d, CMD_ID_SPLIT_HSB); },
       true},
      {"duplicate", duplicate(0), true},
      {"duplicate, merged", duplicate(1), true},
  };
  // The size and bytes of each bitmap, the base's and the objects', the command makes.
  const auto results = [](CImageDocument* doc, bool opens) {
    std::vector<std::vector<uint64_t>> made;
    std::vector<CImageDocument*> docs = opens ? Opened() : std::vector<CImageDocument*>{doc};
    for (CImageDocument* each : docs) {
      for (ObjectNode* node = each->record->objects; node; node = node->next) {
        ImageHeader* bitmap = node->bitmap;
        made.push_back({uint64_t(bitmap->width), uint64_t(bitmap->height),
                        uint64_t(bitmap->type), ImageHash(bitmap)});
      }
    }
    return made;
  };
  for (const int32_t threads : {1, 8}) {
    ImgWorkersSetCount(threads);
    for (const Case& c : cases) {
      const std::string where = std::string(c.name) + ", " + std::to_string(threads) + " threads";
      std::vector<std::vector<uint64_t>> made[2];
      for (const bool selected : {false, true}) {
        CImageDocument* doc = NewImageDocument(IMG_RGB24, 700, 530, 5);
        if (c.tilted) {
          ImageHeader* base = doc->record->objects->bitmap;
          DrawContext* ctx = CtxCreate();
          const ColorRec blue = ClrPlain(CLR_RGB, 200, 0, 0, 0);
          ImgPaintBox(ctx, base, 0, 0, 700, 530, &paper);
          ImgPaintBox(ctx, base, 150, 120, 400, 290, &blue);
          ImageHeader* turned = ImgRotateFill(ctx, base, 10, 1, &paper);
          ASSERT_NE(turned, nullptr) << where;
          ImgComposite(ctx, base, 0, 0, 700, 530, nullptr, turned, 0, 0, 700, 530, nullptr,
                       COMP_PLAIN);
          ImgFree(turned);
          CtxFree(ctx);
        }
        AddRandomObject(doc->record, {150, 460, 549, 100}, 6, false);
        if (selected) {
          MaskRect(doc->record, {200, 400, 450, 150});
          for (ObjectNode* node = doc->record->objects; node; node = node->next) {
            ASSERT_EQ(ImgGetMask(node->bitmap), doc->record->mask) << where;
          }
        }
        for (CImageDocument* opened : Opened()) delete opened;
        Opened().clear();
        Shell().active = nullptr;
        ASSERT_EQ(c.make(doc)->Run(c.opens ? RUN_COMMIT : RUN_SCRIPTED), 1) << where;
        made[selected] = results(doc, c.opens);
        ASSERT_FALSE(made[selected].empty()) << where;
      }
      EXPECT_EQ(made[1], made[0]) << where;
    }
  }
  ImgWorkersSetCount(0);
}

TEST_F(WholeImage, StraighteningUprightContentFailsUnchanged) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 1);
  ImageHeader* base = doc->record->objects->bitmap;
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0), blue = ClrPlain(CLR_RGB, 200, 0, 0, 0);
  DrawContext* ctx = CtxCreate();
  ImgPaintBox(ctx, base, 0, 0, 60, 40, &white);
  ImgPaintBox(ctx, base, 10, 10, 30, 20, &blue);
  CtxFree(ctx);
  DocRecord* before = doc->record;
  auto command = std::make_unique<CCropToContentCommand>(doc);
  command->background = white;
  EXPECT_EQ(command->Run(RUN_COMMIT), 0);
  EXPECT_EQ(doc->record, before);
}

// A split whose first new document cannot be made for want of memory tells of it once, and
// opens nothing. (The colour-model splits make their documents before anything else.)
TEST_F(WholeImage, ASplitThatCannotMakeItsDocumentTellsOfItOnce) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 2);
  CSplitChannelsCommand command(doc, CMD_ID_SPLIT_HSB);
  const unsigned reports = ReportErrorCount();
  int result;
  {
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 512, 256, 128, 64});
    result = command.Do();
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReportErrorCount(), reports + 1);
  EXPECT_TRUE(Opened().empty());
}

// A record on a linked image keeps neither objects nor mask: the user is asked first, by what
// would be lost, and Cancel ends the run.
TEST_F(WholeImage, ALinkedRecordAsksBeforeItsObjectsAndMaskAreLost) {
  static std::vector<std::string> asked;
  asked.clear();
  const DocHooks* previous = DocSetHooks(nullptr);
  DocHooks hooks = *previous;
  hooks.msgOkCancel = [](LPCSTR text) {
    asked.push_back(text);
    return IDCANCEL;
  };
  DocSetHooks(&hooks);
  struct Case {
    bool objects, mask;
    UINT message;  // 0: nothing asked
  };
  for (const Case& c : {Case{true, true, 1316}, Case{true, false, 1314}, Case{false, true, 1315},
                        Case{false, false, 0}}) {
    CImageDocument* doc = c.objects ? ThreeLayerDocument() : NewImageDocument(IMG_RGB24, 8, 8);
    if (!c.mask) DocParkMask(doc->record);
    if (c.mask && !c.objects) DocGetMask(doc->record, 1, 0);
    int linked = 0;
    doc->record->linkedImage = reinterpret_cast<LinkedImage*>(&linked);
    asked.clear();
    CFlipVerticalCommand command(doc);
    EXPECT_EQ(command.AskParameters(), c.message == 0) << c.message;
    ASSERT_EQ(asked.size(), c.message ? 1u : 0u) << c.message;
    if (c.message) { EXPECT_EQ(asked[0], ResLoadString(c.message)); }
    doc->record->linkedImage = nullptr;
  }
  DocSetHooks(previous);
}

// Undo brings the record before each command back under the document's present name, redo the
// one after it, byte for byte.
TEST_F(WholeImage, UndoAndRedoSwapWholeRecords) {
  const std::vector<std::pair<const char*, std::function<CCommand*(CImageDocument*)>>> commands = {
      {"canvas", [](CImageDocument* d) {
         auto* c = new CCropCommand(d);
         c->crop = {30, 20, -5, -5, ClrPlain(CLR_RGB, 1, 2, 3, 0)};
         return c;
       }},
      {"crop tool", [](CImageDocument* d) { return new CCropToolCommand(d, {2, 25, 30, 5}); }},
      {"crop to mask", [](CImageDocument* d) { return new CCropToMaskCommand(d); }},
      {"resample", [](CImageDocument* d) {
         auto* c = new CResampleCommand(d);
         c->resample.width = 17;
         c->resample.height = 61;
         return c;
       }},
      {"mirror", [](CImageDocument* d) { return new CFlipHorizontalCommand(d); }},
      {"flip", [](CImageDocument* d) { return new CFlipVerticalCommand(d); }},
      {"rotate", [](CImageDocument* d) {
         auto* c = new CRotateImageCommand(d, 0);
         c->rotate.angle = 17;
         c->rotate.smooth = 1;
         return c;
       }},
  };
  for (const auto& [name, make] : commands) {
    CImageDocument* doc = ThreeLayerDocument();
    DocSetFileName(doc->record, "three.png");
    const RecordPrint before = PrintOf(doc->record);
    ASSERT_EQ(make(doc)->Run(RUN_SCRIPTED), 1) << name;
    const RecordPrint after = PrintOf(doc->record);
    EXPECT_FALSE(after == before) << name;
    DocSetFileName(doc->record, "renamed.png");
    ASSERT_EQ(doc->Undo(), 1) << name;
    EXPECT_TRUE(PrintOf(doc->record) == before) << name;
    EXPECT_STREQ(doc->record->fileName, "renamed.png") << name;
    ASSERT_EQ(doc->Redo(), 1) << name;
    EXPECT_TRUE(PrintOf(doc->record) == after) << name;
    Close(doc);
  }
}

// A record of frames is transformed frame by frame, each frame as a still image of it would
// be, and keeps the frame that was current; undo and redo swap the sequences. A sequence of a
// part of its file's frames, and straightening, are not offered.
TEST_F(WholeImage, FramesAreTransformedOneByOneAndTheCurrentFrameStays) {
  ASSERT_TRUE(TempStorageStartup());
  constexpr int32_t W = 12, H = 7, FRAMES = 3, CURRENT = 2;
  const std::pair<const char*, std::function<CCommand*(CImageDocument*)>> commands[] = {
      {"canvas", [](CImageDocument* d) {
         auto* c = new CCropCommand(d);
         c->crop = {14, 9, 2, 1, ClrPlain(CLR_RGB, 1, 2, 3, 0)};
         return c;
       }},
      {"resample", [](CImageDocument* d) {
         auto* c = new CResampleCommand(d);
         c->resample.width = 17;
         c->resample.height = 5;
         c->resample.smooth = 1;
         return c;
       }},
      {"mirror", [](CImageDocument* d) { return new CFlipHorizontalCommand(d); }},
      {"flip", [](CImageDocument* d) { return new CFlipVerticalCommand(d); }},
      {"rotate 90", [](CImageDocument* d) {
         auto* c = new CRotateImageCommand(d, 0);
         c->rotate.angle = 90;
         return c;
       }},
      {"grey", [](CImageDocument* d) { return new CConvertModeCommand(d, DOC_MODE_GRAY); }},
  };
  auto documentOf = [&](DocRecord* record) {
    CImageDocument* doc = NewDocument();
    DocFree(&doc->record);
    doc->record = record;
    record->document = doc;
    return doc;
  };
  auto hashOf = [](FrameSeq* seq, int32_t number) {
    FrameOpened opened;
    const uint64_t hash = ImageHash(FrameSeqOpenFrame(seq, number, &opened));
    FrameSeqCloseOpened(&opened);
    return hash;
  };
  for (const auto& [name, make] : commands) {
    FrameSeq* seq = FrameSeqCreate(FRAMES, IMG_RGB24, nullptr, W, H, 1);
    ASSERT_NE(seq, nullptr);
    std::vector<uint64_t> before, expected;
    for (int32_t n = 1; n <= FRAMES; ++n) {
      ImageHeader* frame = FrameSeqGoTo(seq, n);
      FillRandom(frame, uint32_t(20 + n));
      before.push_back(ImageHash(frame));
      CImageDocument* still = documentOf(DocFromBitmap(ImgDuplicate(frame)));
      ASSERT_EQ(make(still)->Run(RUN_SCRIPTED), 1) << name;
      expected.push_back(ImageHash(still->record->objects->bitmap));
      Close(still);
    }
    CImageDocument* doc = documentOf(DocFromFrameSeq(seq, CURRENT));
    ASSERT_EQ(make(doc)->Run(RUN_SCRIPTED), 1) << name;
    FrameSeq* made = doc->record->frames;
    ASSERT_NE(made, nullptr) << name;
    ASSERT_NE(made, seq) << name;
    EXPECT_EQ(made->frameCount, FRAMES) << name;
    EXPECT_EQ(FrameSeqCurrentNumber(made), CURRENT) << name;
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap), expected[CURRENT - 1]) << name;
    for (int32_t n = 1; n <= FRAMES; ++n)
      EXPECT_EQ(hashOf(made, n), expected[size_t(n - 1)]) << name << " frame " << n;
    ASSERT_EQ(doc->Undo(), 1) << name;
    ASSERT_EQ(doc->record->frames, seq) << name;
    EXPECT_EQ(FrameSeqCurrentNumber(seq), CURRENT) << name;
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap), before[CURRENT - 1]) << name;
    for (int32_t n = 1; n <= FRAMES; ++n)
      EXPECT_EQ(hashOf(seq, n), before[size_t(n - 1)]) << name << " frame " << n;
    ASSERT_EQ(doc->Redo(), 1) << name;
    EXPECT_EQ(doc->record->frames, made) << name;
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap), expected[CURRENT - 1]) << name;
    EXPECT_FALSE(CCropToContentCommand::CanRun(doc)) << name;
    EXPECT_EQ(std::make_unique<CCropToContentCommand>(doc)->Run(RUN_SCRIPTED), 0) << name;
    EXPECT_EQ(doc->record->frames, made) << name;
    made->partial = 1;
    EXPECT_FALSE(CWholeImageCommand::CanRun(doc)) << name;
    made->partial = 0;
    EXPECT_TRUE(CWholeImageCommand::CanRun(doc)) << name;
    Close(doc);
  }
  TempStorageShutdown();
}

// A job's window: it finishes the jobs that end.
LRESULT FinishingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_JOB_FINISHED) {
    JobFinish(reinterpret_cast<CBackgroundJob*>(lParam));
    return 0;
  }
  return message == WM_JOB_CANCEL_QUERY ? 1 : DefWindowProcA(window, message, wParam, lParam);
}

// Notes the threads of its work and of its finish, and whether the undo record existed then.
class CWatchedMirror : public CFlipHorizontalCommand {
 public:
  using CFlipHorizontalCommand::CFlipHorizontalCommand;
  int Do() override {
    workThread = GetCurrentThreadId();
    const int done = CFlipHorizontalCommand::Do();
    undoAfterWork = undoRecord != nullptr;
    return done;
  }
  void Done(int value) override {
    CFlipHorizontalCommand::Done(value);
    doneThread = GetCurrentThreadId();
    undoAfterDone = undoRecord != nullptr;
    finished = 1;
  }
  static inline DWORD workThread = 0, doneThread = 0;
  static inline bool undoAfterWork = true, undoAfterDone = false;
  static inline int finished = 0;
};

TEST_F(WholeImage, ABackgroundRunGivesTheForegroundBytesAndKeepsItsUndoOnTheGuiThread) {
  CImageDocument* front = ThreeLayerDocument();
  ASSERT_EQ((new CFlipHorizontalCommand(front))->Run(RUN_COMMIT), 1);
  const RecordPrint expected = PrintOf(front->record);

  WNDCLASSA wc = {};
  wc.lpfnWndProc = FinishingWindow;
  wc.lpszClassName = "LimnerWholeImageJobs";
  UnregisterClassA(wc.lpszClassName, 0);
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, 0, 0, 0, 0);
  Shell().background = 1;
  CImageDocument* doc = ThreeLayerDocument();
  doc->jobBlock->window = window;
  ASSERT_EQ((new CWatchedMirror(doc))->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND), 1);
  MSG msg;
  while (!CWatchedMirror::finished && GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
  EXPECT_NE(CWatchedMirror::workThread, GetCurrentThreadId());
  EXPECT_EQ(CWatchedMirror::doneThread, GetCurrentThreadId());
  EXPECT_FALSE(CWatchedMirror::undoAfterWork);
  EXPECT_TRUE(CWatchedMirror::undoAfterDone);
  EXPECT_TRUE(PrintOf(doc->record) == expected);
  EXPECT_EQ(doc->GetUndoTop()->undoRecord->IsKindOf(RUNTIME_CLASS(CRecordUndo)), TRUE);
  Close(doc);
  DestroyWindow(window);
}

}  // namespace
}  // namespace cmd_test

