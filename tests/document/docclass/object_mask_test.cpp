// The commands on the selected objects' masks: their settings held to their ranges, feather and
// threshold on every selected mask, the mask into the image and the repair of the areas it
// marks, with exact undo and redo, their recorded calls replayed (a feather scaled by the
// document's factor), a script that names their methods, and a run that fails part-way changing
// nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/script_header.h"
#include "automation/script_text.h"
#include "automation/server_methods.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/auto_mapped_bounds.h"
#include "document/commands/clipboard_commands.h"
#include "document/commands/clipboard_methods.h"
#include "document/commands/command_methods.h"
#include "document/commands/floating_commands.h"
#include "document/commands/floating_methods.h"
#include "document/commands/mask_methods.h"
#include "document/commands/mask_transform_commands.h"
#include "document/commands/object_geometry_methods.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_mask_commands.h"
#include "document/commands/object_mask_methods.h"
#include "document/commands/whole_image_methods.h"
#include "document/commands/object_merge_commands.h"
#include "document/commands/object_methods.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/transfer/clip_record.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "framework/core/fw_string.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/composite/composite.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_feather.h"
#include "raster/masks/mask_region_utils.h"
#include "tests/automation/variants.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

class ObjectMasks : public ObjectCommandTest {
 protected:
  void SetUp() override {
    ObjectCommandTest::SetUp();
    AutoRegisterServerMethods();
    ObjectCommandsRegisterMethods();
    ObjectMaskRegisterMethods();
    ObjectGeometryRegisterMethods();
  }
  // A document with two objects of random masks, A below B; the letters given are selected.
  CImageDocument* Masked(const std::string& selected) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
    AddRandomObject(doc->record, {4, 30, 23, 11}, 21, true);
    AddRandomObject(doc->record, {30, 36, 51, 15}, 22, true);
    NodeSetName(NodeNth(doc->record->objects, 1), "A");
    NodeSetName(NodeNth(doc->record->objects, 2), "B");
    Select(doc, selected);
    return doc;
  }
  static std::vector<uint8_t> MaskOf(CImageDocument* doc, char letter) {
    ImageHeader* mask = Named(doc, letter)->nodeMask;
    return AreaBytes(mask, {0, mask->height - 1, mask->width - 1, 0});
  }
  // What the engine makes of a copy of the object's mask.
  static std::vector<uint8_t> Feathered(CImageDocument* doc, char letter, int32_t count,
                                        int32_t profile) {
    ImageHeader* copy = ImgDuplicate(Named(doc, letter)->nodeMask);
    DrawContext* ctx = CtxCreate();
    EXPECT_EQ(ImgFeatherMask(ctx, copy, count, MASK_FEATHER_SHRINK, profile, 1, nullptr), 1);
    CtxFree(ctx);
    std::vector<uint8_t> bytes = AreaBytes(copy, {0, copy->height - 1, copy->width - 1, 0});
    ImgFree(copy);
    return bytes;
  }
  static std::string UndoText(CImageDocument* doc) {
    CString text;
    doc->GetUndoTop()->undoRecord->GetDescription(text);
    return text.GetString();
  }
};

TEST_F(ObjectMasks, SettingsAreHeldToTheirRanges) {
  char path[] = "/tmp/limner-object-mask-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  IniSetPathOverride(path, 1);
  const CString section(ResLoadString(6440));
  CImageDocument* doc = Masked("B");
  CFeatherObjectsCommand feather(doc);
  CThresholdObjectMasksCommand threshold(doc);
  CRepairObjectAreasCommand repair(doc);
  feather.LoadSettings();
  threshold.LoadSettings();
  repair.LoadSettings();
  EXPECT_EQ(repair.repairStrength, 10);
  EXPECT_EQ(feather.featherCount, 20);
  EXPECT_EQ(feather.featherMode, 0);
  EXPECT_EQ(threshold.thresholdLevel, 1);
  struct Case {
    UINT key;
    int32_t stored, held;
    const int32_t* field;
  };
  const Case cases[] = {
      {OBJ_KEY_FEATHER_COUNT, 500, 300, &feather.featherCount},
      {OBJ_KEY_FEATHER_COUNT, 0, 1, &feather.featherCount},
      {OBJ_KEY_FEATHER_MODE, 7, 1, &feather.featherMode},
      {OBJ_KEY_FEATHER_MODE, -2, 0, &feather.featherMode},
      {OBJ_KEY_THRESHOLD_LEVEL, 0, 1, &threshold.thresholdLevel},
      {OBJ_KEY_THRESHOLD_LEVEL, 300, 255, &threshold.thresholdLevel},
      {OBJ_KEY_REPAIR_STRENGTH, 0, 1, &repair.repairStrength},
      {OBJ_KEY_REPAIR_STRENGTH, 101, 100, &repair.repairStrength},
  };
  for (const Case& c : cases) {
    IniSetInt(section, CString(ResLoadString(c.key)), c.stored);
    feather.LoadSettings();
    threshold.LoadSettings();
    repair.LoadSettings();
    EXPECT_EQ(*c.field, c.held) << c.key << " from " << c.stored;
  }
  // The values saved are those read back.
  feather.featherCount = 42;
  feather.featherMode = 1;
  feather.SaveSettings();
  threshold.thresholdLevel = 99;
  threshold.SaveSettings();
  CFeatherObjectsCommand again(doc);
  CThresholdObjectMasksCommand thresholdAgain(doc);
  again.LoadSettings();
  thresholdAgain.LoadSettings();
  EXPECT_EQ(again.featherCount, 42);
  EXPECT_EQ(again.featherMode, 1);
  EXPECT_EQ(thresholdAgain.thresholdLevel, 99);
  IniSetPathOverride(path, 0);
  std::remove(path);
}

TEST_F(ObjectMasks, ThresholdOneMakesEveryByteThatIsNotZeroOpenAndUndoesExactly) {
  CImageDocument* doc = Masked("B");
  const std::vector<uint8_t> a = MaskOf(doc, 'A'), before = MaskOf(doc, 'B');
  auto* threshold = new CThresholdObjectMasksCommand(doc);
  threshold->thresholdLevel = 1;
  ASSERT_EQ(threshold->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> after = MaskOf(doc, 'B');
  ASSERT_EQ(after.size(), before.size());
  int zeros = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i], before[i] ? 255 : 0) << i;
    zeros += before[i] == 0;
  }
  EXPECT_GT(zeros, 0);
  EXPECT_EQ(MaskOf(doc, 'A'), a);  // not selected
  EXPECT_EQ(Calls(doc->history), "136 80(2,1) 311(1)");
  EXPECT_EQ(UndoText(doc), ResLoadString(OBJ_STR_THRESHOLD_MASKS));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(MaskOf(doc, 'B'), before);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(MaskOf(doc, 'B'), after);
  // A higher level closes the bytes below it.
  CImageDocument* other = Masked("AB");
  const std::vector<uint8_t> original = MaskOf(other, 'A');
  auto* high = new CThresholdObjectMasksCommand(other);
  high->thresholdLevel = 128;
  ASSERT_EQ(high->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> cut = MaskOf(other, 'A');
  for (size_t i = 0; i < cut.size(); ++i) EXPECT_EQ(cut[i], original[i] >= 128 ? 255 : 0) << i;
  // The recorded calls do the same to a document like it.
  CImageDocument* replayed = Masked("");
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(other->history, replayed, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(MaskOf(replayed, 'A'), cut);
  EXPECT_EQ(MaskOf(replayed, 'B'), MaskOf(other, 'B'));
}

TEST_F(ObjectMasks, FeatherShapesEachSelectedMaskAndAReplayScalesTheCount) {
  CImageDocument* doc = Masked("AB");
  const std::vector<uint8_t> beforeA = MaskOf(doc, 'A'), beforeB = MaskOf(doc, 'B');
  const std::vector<uint8_t> wantA = Feathered(doc, 'A', 3, 1), wantB = Feathered(doc, 'B', 3, 1);
  ASSERT_NE(wantA, beforeA);
  auto* feather = new CFeatherObjectsCommand(doc);
  feather->featherCount = 3;
  feather->featherMode = 1;
  ASSERT_EQ(feather->Run(RUN_COMMIT), 1);
  EXPECT_EQ(MaskOf(doc, 'A'), wantA);
  EXPECT_EQ(MaskOf(doc, 'B'), wantB);
  EXPECT_EQ(Calls(doc->history), "136 80(1,1) 80(2,1) 25(3,1)");
  EXPECT_EQ(UndoText(doc), ResLoadString(OBJ_STR_FEATHER_MASKS));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(MaskOf(doc, 'A'), beforeA);
  EXPECT_EQ(MaskOf(doc, 'B'), beforeB);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(MaskOf(doc, 'A'), wantA);
  // Replayed where the document's factors are 2 and 3, the count doubles.
  CImageDocument* replayed = Masked("");
  const std::vector<uint8_t> twiceA = Feathered(replayed, 'A', 6, 1);
  ASSERT_NE(twiceA, wantA);
  replayed->scaleX = 2.0;
  replayed->scaleY = 3.0;
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, replayed, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(MaskOf(replayed, 'A'), twiceA);
}

TEST_F(ObjectMasks, ARunThatFailsPartWayLeavesEveryObjectAsItWas) {
  CImageDocument* doc = Masked("AB");
  // B's mask is of a type the feather refuses, so the run fails after A's was worked out.
  ObjectNode* b = Named(doc, 'B');
  ImageHeader* grey = ImageNewFilled(IMG_GRAY8, b->nodeMask->width, b->nodeMask->height, 9);
  ASSERT_NE(grey, nullptr);
  ImgFree(b->nodeMask);
  b->nodeMask = grey;
  const std::vector<uint8_t> a = MaskOf(doc, 'A');
  auto* feather = new CFeatherObjectsCommand(doc);
  feather->featherCount = 3;
  EXPECT_EQ(feather->Run(RUN_COMMIT), 0);
  delete feather;  // a failed run stays its runner's
  EXPECT_EQ(MaskOf(doc, 'A'), a);
  EXPECT_EQ(Named(doc, 'B')->nodeMask, grey);
}

TEST_F(ObjectMasks, TheMaskCommandsNeedASelectionOutsideBlackAndWhite) {
  CImageDocument* doc = Masked("");
  EXPECT_FALSE(CanEditObjectMasks(doc));
  Select(doc, "A");
  EXPECT_TRUE(CanEditObjectMasks(doc));
  doc->record->colorMode = DOC_MODE_BITS;
  EXPECT_FALSE(CanEditObjectMasks(doc));
  EXPECT_FALSE(CFeatherObjectsCommand(doc).IsEnabled());
  EXPECT_FALSE(CThresholdObjectMasksCommand(doc).IsEnabled());
}

// The node's bitmap replaced by one of the type filled with `level`.
void FillBitmap(ObjectNode* node, int32_t type, int level) {
  ImageHeader* image = ImageNewFilled(type, node->bitmap->width, node->bitmap->height, level);
  ASSERT_NE(image, nullptr);
  ImgFree(node->bitmap);
  node->bitmap = image;
}

std::vector<uint8_t> BitmapOf(ObjectNode* node) {
  return AreaBytes(node->bitmap, {0, node->bitmap->height - 1, node->bitmap->width - 1, 0});
}

// The node's bitmap after the mask merged into each of its channels with the code.
std::vector<uint8_t> Merged(ObjectNode* node, int channels, uint32_t code) {
  ImageHeader* copy = ImgDuplicate(node->bitmap);
  for (int c = 0; c < channels; ++c)
    EXPECT_EQ(ImgComposite(nullptr, copy, 0, 0, copy->width, copy->height, nullptr, node->nodeMask,
                           0, 0, copy->width, copy->height, nullptr,
                           COMP_PLAIN | code | CompChannelWord(0, c)),
              1);
  std::vector<uint8_t> bytes = AreaBytes(copy, {0, copy->height - 1, copy->width - 1, 0});
  ImgFree(copy);
  return bytes;
}

TEST_F(ObjectMasks, MaskToImageTurnsWhatTheMaskLeavesOutWhiteOrBlack) {
  for (int polarity : {0, 1}) {
    CImageDocument* doc = Masked("B");
    ObjectNode* b = Named(doc, 'B');
    FillBitmap(b, IMG_RGB24, 100);
    // A mask shut over its left five columns, half open over the next two.
    ImageHeader* m = b->nodeMask;
    ASSERT_EQ(ImgMaskFillRect(m, 0, 0, m->width, m->height, 255), 1);
    ASSERT_EQ(ImgMaskFillRect(m, 0, 0, 5, m->height, 0), 1);
    ASSERT_EQ(ImgMaskFillRect(m, 5, 0, 2, m->height, 128), 1);
    const std::vector<uint8_t> mask = MaskOf(doc, 'B'), before = BitmapOf(b);
    ASSERT_EQ((new CMaskToImageCommand(doc, polarity))->Run(RUN_COMMIT), 1) << polarity;
    const std::vector<uint8_t> after = BitmapOf(b);
    int open = 0, shut = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
      if (mask[i] != 0 && mask[i] != 255) continue;
      const int want = mask[i] == 255 ? 100 : polarity == 0 ? 255 : 0;
      (mask[i] == 255 ? open : shut) += 1;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(after[3 * i + c], want) << polarity << " " << i;
    }
    ASSERT_GT(open * shut, 0);
    EXPECT_EQ(Calls(doc->history), "136 80(2,1) 29(" + std::to_string(polarity) + ")");
    EXPECT_EQ(UndoText(doc), ResLoadString(OBJ_STR_MASK_TO_IMAGE));
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(BitmapOf(Named(doc, 'B')), before);
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(BitmapOf(Named(doc, 'B')), after);
  }
}

// The document's mask is attached to the objects' bitmaps, not theirs: the commands that change
// a bitmap hand the attachment to the changed one and leave the mask, and its memory, to the
// document.
TEST_F(ObjectMasks, ChangedBitmapsKeepTheDocumentsMaskAttached) {
  for (int kind : {0, 1, 2}) {  // Mask to Image on white, on black, Repair
    CImageDocument* doc = Masked("B");
    MaskRect(doc->record, {10, 35, 45, 5});
    ImageHeader* mask = doc->record->mask;
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(Named(doc, 'B')->bitmap->mask, mask);
    const std::vector<uint8_t> levels = AreaBytes(mask, {0, 39, 59, 0});
    CCommand* command = kind < 2 ? static_cast<CCommand*>(new CMaskToImageCommand(doc, kind))
                                 : new CRepairObjectAreasCommand(doc);
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << kind;
    // Images made meanwhile take no memory of the mask's.
    const ColorRec grey = ClrPlain(CLR_GRAY, 7, 0, 0, 0);
    std::vector<ImageHeader*> others;
    for (int i = 0; i < 8; ++i)
      others.push_back(ImgCreate(IMG_MASK8, 60, 40, 0, 0, IMG_STORE_STRIP, &grey, nullptr));
    EXPECT_EQ(doc->record->mask, mask) << kind;
    EXPECT_EQ(AreaBytes(doc->record->mask, {0, 39, 59, 0}), levels) << kind;
    for (ImageHeader* other : others) ImgFree(other);
    EXPECT_EQ(Named(doc, 'B')->bitmap->mask, mask) << kind;
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(Named(doc, 'B')->bitmap->mask, mask) << kind;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(Named(doc, 'B')->bitmap->mask, mask) << kind;
  }
}

TEST_F(ObjectMasks, MaskToImageMergesRgbAndCmykByOppositeModes) {
  struct Case {
    int32_t type;
    int channels;
    int polarity;
    uint32_t code;
  };
  const Case cases[] = {
      {IMG_RGB24, 3, 0, MERGE_DIVIDE},
      {IMG_CMYK32, 4, 0, MERGE_MULTIPLY},
      {IMG_RGB24, 3, 1, MERGE_MULTIPLY},
      {IMG_CMYK32, 4, 1, MERGE_DIVIDE},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Masked("B");
    ObjectNode* b = Named(doc, 'B');
    FillBitmap(b, c.type, 90);
    const std::vector<uint8_t> want = Merged(b, c.channels, c.code);
    ASSERT_NE(want, BitmapOf(b));
    ASSERT_EQ((new CMaskToImageCommand(doc, c.polarity))->Run(RUN_COMMIT), 1);
    EXPECT_EQ(BitmapOf(Named(doc, 'B')), want) << c.type << " " << c.polarity;
  }
  // Not offered in black and white or paletted documents.
  CImageDocument* doc = Masked("B");
  EXPECT_TRUE(CMaskToImageCommand::CanRun(doc));
  for (int16_t mode : {DOC_MODE_BITS, DOC_MODE_PALETTED}) {
    doc->record->colorMode = mode;
    EXPECT_FALSE(CMaskToImageCommand::CanRun(doc)) << mode;
  }
}

TEST_F(ObjectMasks, ARepairRewritesTheMarkedPixelsOrFailsWithItsError) {
  CImageDocument* doc = Masked("B");
  ObjectNode* b = Named(doc, 'B');
  // The right half of B is marked; the left half keeps its pixels.
  ImageHeader* m = b->nodeMask;
  ASSERT_EQ(ImgMaskFillRect(m, 0, 0, m->width, m->height, 0), 1);
  ASSERT_EQ(ImgMaskFillRect(m, m->width / 2, 0, m->width - m->width / 2, m->height, 200), 1);
  const int32_t w = b->bitmap->width, h = b->bitmap->height;
  const RectL left = {0, h - 1, w / 2 - 1, 0};
  const uint64_t kept = AreaHash(b->bitmap, left);
  const std::vector<uint8_t> before = BitmapOf(b);
  auto* repair = new CRepairObjectAreasCommand(doc);
  repair->repairStrength = 4;
  ASSERT_EQ(repair->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> after = BitmapOf(Named(doc, 'B'));
  EXPECT_NE(after, before);
  EXPECT_EQ(AreaHash(Named(doc, 'B')->bitmap, left), kept);
  EXPECT_EQ(Calls(doc->history), "136 80(2,1) 26(4)");
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(BitmapOf(Named(doc, 'B')), before);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(BitmapOf(Named(doc, 'B')), after);
  // A strength the engine refuses: error 2074, and nothing changes.
  static std::vector<std::string> errors;
  errors.clear();
  ShellSetFrameError([](LPCSTR text) -> LRESULT {
    errors.push_back(text);
    return 0;
  });
  auto* refused = new CRepairObjectAreasCommand(doc);
  refused->repairStrength = 0;
  EXPECT_EQ(refused->Run(RUN_COMMIT), 0);
  delete refused;
  ShellSetFrameError(nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{ResLoadString(OBJ_STR_CANNOT_REPAIR)});
  EXPECT_EQ(BitmapOf(Named(doc, 'B')), after);
}

// A script's amounts, methods and strengths outside what the commands' dialogs give, and moves
// whose negation or sum with the image's side would overflow, refuse the call and leave every
// object as it was; the dialogs' own ends and far moves that stay clear still run.
TEST_F(ObjectMasks, ScriptedValuesOutsideTheDialogsRangesRefuseTheCall) {
  struct Case {
    const char* what;
    DISPID id;
    std::vector<int32_t> values;
  };
  const Case refused[] = {
      {"feather by 0", AUTO_ID_FEATHER_OBJECTS, {0, 0}},
      {"feather by 301", AUTO_ID_FEATHER_OBJECTS, {301, 1}},
      {"feather by method 2", AUTO_ID_FEATHER_OBJECTS, {20, 2}},
      {"feather by method -1", AUTO_ID_FEATHER_OBJECTS, {20, -1}},
      {"repair at 0", AUTO_ID_REPAIR_OBJECT_AREAS, {0}},
      {"repair at 101", AUTO_ID_REPAIR_OBJECT_AREAS, {101}},
      {"move down by the least integer", AUTO_ID_MOVE_OBJECTS, {0, INT32_MIN, 0}},
      {"move right by the greatest integer", AUTO_ID_MOVE_OBJECTS, {INT32_MAX, 0, 0}},
      {"move left past the image's width from the least", AUTO_ID_MOVE_OBJECTS,
       {INT32_MIN + 60, 0, 0}},
  };
  const Case run[] = {
      {"feather by 300", AUTO_ID_FEATHER_OBJECTS, {300, 1}},
      {"feather by 1", AUTO_ID_FEATHER_OBJECTS, {1, 0}},
      {"repair at 100", AUTO_ID_REPAIR_OBJECT_AREAS, {100}},
      {"move up as far as stays clear", AUTO_ID_MOVE_OBJECTS, {0, -(INT32_MAX - 40), 0}},
  };
  CImageDocument* doc = Masked("AB");
  MaskRect(doc->record, {0, 39, 40, 0});
  const std::string order = Order(doc);
  const std::vector<uint8_t> maskA = MaskOf(doc, 'A'), maskB = MaskOf(doc, 'B');
  const RectL rectB = Named(doc, 'B')->rect;
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  for (const Case& c : refused)
    EXPECT_EQ(CallMethod(server, c.id, c.values), AUTO_ERROR_REFUSED) << c.what;
  EXPECT_EQ(Order(doc), order);
  EXPECT_EQ(MaskOf(doc, 'A'), maskA);
  EXPECT_EQ(MaskOf(doc, 'B'), maskB);
  EXPECT_EQ(Named(doc, 'B')->rect, rectB);
  EXPECT_EQ(doc->history->GetCount(), 0);
  for (const Case& c : run) EXPECT_EQ(CallMethod(server, c.id, c.values), 0) << c.what;
  EXPECT_EQ(Named(doc, 'B')->rect.bottom, rectB.bottom + (INT32_MAX - 40));
  server->GetIDispatch(FALSE)->Release();
}

// Replayed onto an image twice the size it was recorded at, a script's mask levels, scale
// factors, angles, centres, target points, matrices, corners, moves, floated places, paste points
// and canvas placements outside what the dialogs and tools give, or that the replay factors take
// (or a mapping takes the objects or the mask) past overflow or out of the image, refuse the
// call with nothing changed and nothing recorded; the ends that a recording gives run. At a tenth
// of the size, a resampled side the factor takes to no pixels is refused likewise.
TEST_F(ObjectMasks, ScriptedLevelsAndValuesTheReplayScalesAtAndPastTheirEnds) {
  struct Case {
    const char* what;
    DISPID id;
    std::vector<VARIANT> values;
  };
  const auto i = [](int32_t v) { return VarInt(v); };
  const auto r = [](double v) { return Var(VT_R8, v); };
  const int32_t half = INT32_MAX / 2;
  // The furthest a position or a move may go at twice the size beside the 60 by 40 image, and
  // the furthest a corner may.
  const int32_t acrossEnd = (INT32_MAX - 60) / 2, upEnd = (INT32_MAX - 40) / 2;
  const int32_t cornerEnd = half / 2;
  // The furthest left a mapped box may go at twice the size, its smoothing margin of 2 pixels
  // beside it kept within half the range; and the furthest up a pasted centre may go beside
  // the cropped image's 39 rows, counted up again from its bottom row.
  const int32_t mappedEnd = (half - 2) / 2, pasteUpEnd = (INT32_MAX - 2 * 39 + 1) / 2;
  const auto corners = [&](int32_t x, int32_t y) {
    return std::vector<VARIANT>{i(0), i(0), i(20), i(0), i(20), i(10), i(x), i(y), i(0)};
  };
  const Case refused[] = {
      {"map masks at -1", AUTO_ID_THRESHOLD_OBJECT_MASKS, {i(-1)}},
      {"map masks at 256", AUTO_ID_THRESHOLD_OBJECT_MASKS, {i(256)}},
      {"scale objects by 0", AUTO_ID_SCALE_OBJECTS, {i(10), i(30), r(0), r(1), i(0), i(0)}},
      {"scale objects by 30001", AUTO_ID_SCALE_OBJECTS, {i(10), i(30), r(30001), r(1), i(0), i(0)}},
      {"scale objects mirrored by 30001", AUTO_ID_SCALE_OBJECTS,
       {i(10), i(30), r(1), r(-30001), i(0), i(0)}},
      {"scale objects by 1/30001", AUTO_ID_SCALE_OBJECTS,
       {i(10), i(30), r(1), r(1.0 / 30001), i(0), i(0)}},
      {"scale objects by NaN", AUTO_ID_SCALE_OBJECTS,
       {i(10), i(30), r(std::nan("")), r(1), i(0), i(0)}},
      {"scale objects about a centre the factor takes past overflow", AUTO_ID_SCALE_OBJECTS,
       {i(half), i(30), r(2), r(2), i(0), i(0)}},
      {"scale the mask by 30001", AUTO_ID_MASK_SCALE, {i(10), i(10), r(30001), r(1), i(0)}},
      {"scale the mask about a centre the factor takes below the least", AUTO_ID_MASK_SCALE,
       {i(10), i(-half - 1), r(2), r(2), i(0)}},
      {"crop tool corner left of the image", 4, {i(-1), i(0), i(10), i(10)}},
      {"crop tool corner the factor takes past the right", 4, {i(0), i(0), i(30), i(10)}},
      {"crop tool corner the factor takes past the bottom", 4, {i(0), i(0), i(10), i(20)}},
      {"canvas placed right by what the factor takes past overflow", 2,
       {i(40), i(30), i(half), i(0), i(0), i(0), i(0), i(0), i(0)}},
      {"move objects right by what the factor takes past overflow", AUTO_ID_MOVE_OBJECTS,
       {i(acrossEnd + 1), i(0), i(0)}},
      {"move objects up by what the factor takes below the least", AUTO_ID_MOVE_OBJECTS,
       {i(0), i(-upEnd - 1), i(0)}},
      {"move the mask by the least 32-bit value", AUTO_ID_MASK_MOVE, {i(INT32_MIN), i(0)}},
      {"move the mask down by what the factor takes past overflow", AUTO_ID_MASK_MOVE,
       {i(0), i(upEnd + 1)}},
      {"rotate objects about a centre the factor takes past overflow", AUTO_ID_ROTATE_OBJECTS,
       {i(acrossEnd + 1), i(10), i(900), i(0), i(0)}},
      {"rotate the mask about a centre the factor takes below the least", AUTO_ID_MASK_ROTATE,
       {i(10), i(-upEnd - 1), i(900), i(0)}},
      {"transform objects to a point the factor takes past overflow",
       AUTO_ID_FREE_TRANSFORM_OBJECTS, {i(0), i(upEnd + 1), r(1), r(0), r(0), r(1), i(0)}},
      {"transform the mask to a point the factor takes below the least", AUTO_ID_MASK_AFFINE,
       {i(-acrossEnd - 1), i(0), r(1), r(0), r(0), r(1), i(0)}},
      {"distort objects to a corner the factor takes past half the range",
       AUTO_ID_DISTORT_OBJECTS, corners(cornerEnd + 1, 10)},
      {"distort the mask to a corner the factor takes below half the range",
       AUTO_ID_MASK_DISTORT, corners(10, -cornerEnd - 1)},
      {"move the paste right by what the factor takes past overflow", AUTO_ID_MOVE_PASTE,
       {i(acrossEnd + 1), i(0)}},
      {"float the selection to a top the factor takes past overflow", AUTO_ID_FLOAT_SELECTION,
       {i(0), i(-upEnd), i(0)}},
      {"paste at a corner the factor takes past overflow", AUTO_ID_PASTE,
       {i(acrossEnd + 1), i(0)}},
      {"paste an object about a centre the factor takes, counted up, past overflow",
       AUTO_ID_PASTE_OBJECT, {i(0), i(-upEnd)}},
      {"transform objects by a coefficient that is not a number", AUTO_ID_FREE_TRANSFORM_OBJECTS,
       {i(0), i(0), r(std::nan("")), r(0), r(0), r(1), i(0)}},
      {"transform the mask by an infinite coefficient", AUTO_ID_MASK_AFFINE,
       {i(0), i(0), r(1), r(INFINITY), r(0), r(1), i(0)}},
      {"transform objects by a coefficient that maps them past half the range",
       AUTO_ID_FREE_TRANSFORM_OBJECTS, {i(0), i(0), r(half / 20.0), r(0), r(0), r(1), i(0)}},
      {"transform objects to a point whose margin the factor takes below half the range",
       AUTO_ID_FREE_TRANSFORM_OBJECTS, {i(-mappedEnd - 1), i(0), r(1), r(0), r(0), r(1), i(0)}},
      {"turn objects half round a centre that takes them past half the range",
       AUTO_ID_ROTATE_OBJECTS, {i(half / 2), i(10), i(1800), i(0), i(0)}},
      {"turn the mask a quarter round a centre that takes it past half the range",
       AUTO_ID_MASK_ROTATE, {i(10), i(-half / 2), i(900), i(0)}},
      {"turn the mask by more tenths of a degree than the matrices hold", AUTO_ID_MASK_ROTATE,
       {i(10), i(10), i(-AUTO_MAX_ANGLE - 1), i(0)}},
      {"skew objects by more tenths of a degree than the matrices hold", AUTO_ID_SKEW_OBJECTS,
       {i(AUTO_MAX_ANGLE + 1), i(0), i(0), i(0)}},
      {"scale objects about a centre that puts them past half the range",
       AUTO_ID_SCALE_OBJECTS, {i(half / 2), i(10), r(2), r(2), i(0), i(0)}},
      {"scale the mask about a centre that puts it past half the range", AUTO_ID_MASK_SCALE,
       {i(10), i(-half / 2), r(2), r(2), i(0)}},
  };
  const Case run[] = {
      {"map masks at 255", AUTO_ID_THRESHOLD_OBJECT_MASKS, {i(255)}},
      {"map masks at 0", AUTO_ID_THRESHOLD_OBJECT_MASKS, {i(0)}},
      {"scale objects mirrored by a half", AUTO_ID_SCALE_OBJECTS,
       {i(10), i(10), r(-0.5), r(2), i(0), i(0)}},
      {"scale the mask by 2", AUTO_ID_MASK_SCALE, {i(5), i(15), r(2), r(2), i(0)}},
      {"move the mask right as far as the factor goes", AUTO_ID_MASK_MOVE, {i(acrossEnd), i(0)}},
      {"move the mask back", AUTO_ID_MASK_MOVE, {i(-acrossEnd), i(0)}},
      {"move objects down as far as the factor goes", AUTO_ID_MOVE_OBJECTS,
       {i(0), i(upEnd), i(0)}},
      {"move objects back", AUTO_ID_MOVE_OBJECTS, {i(0), i(-upEnd), i(0)}},
      {"rotate the mask about a corner of the image", AUTO_ID_MASK_ROTATE,
       {i(0), i(0), i(900), i(0)}},
      {"crop tool over the recorded image's ends", 4, {i(0), i(0), i(29), i(19)}},
      {"transform objects to the furthest point left their margin reaches",
       AUTO_ID_FREE_TRANSFORM_OBJECTS, {i(-mappedEnd), i(0), r(1), r(0), r(0), r(1), i(0)}},
      {"transform objects back", AUTO_ID_FREE_TRANSFORM_OBJECTS,
       {i(0), i(0), r(1), r(0), r(0), r(1), i(0)}},
      {"turn objects half round a far centre", AUTO_ID_ROTATE_OBJECTS,
       {i(half / 8), i(10), i(1800), i(0), i(0)}},
      {"and back", AUTO_ID_ROTATE_OBJECTS, {i(half / 8), i(10), i(1800), i(0), i(0)}},
      {"paste at the furthest corner right the factor reaches", AUTO_ID_PASTE,
       {i(acrossEnd), i(0)}},
      {"paste an object about the furthest centre up the factor reaches", AUTO_ID_PASTE_OBJECT,
       {i(0), i(-pasteUpEnd)}},
      {"merge it", AUTO_ID_MERGE_FLOATING, {}},
  };
  MaskRegisterMethods();
  WholeImageRegisterMethods();
  CommandsRegisterMethods();
  FloatingRegisterMethods();
  ClipboardRegisterMethods();
  CImageDocument* doc = Masked("AB");
  MaskRect(doc->record, {5, 24, 14, 15});
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  ASSERT_EQ(CallMethod(server, 344, {30, 20}), 0);  // recorded at half the size
  ASSERT_EQ(CallMethodWith(server, AUTO_ID_COPY, {}), 0);  // the masked area, for the pastes
  const std::string look = DocumentLook(doc->record);
  const std::string recorded = Calls(doc->history);
  for (const Case& c : refused)
    EXPECT_EQ(CallMethodWith(server, c.id, c.values), AUTO_ERROR_REFUSED) << c.what;
  EXPECT_EQ(DocumentLook(doc->record), look);
  EXPECT_EQ(Calls(doc->history), recorded);
  for (const Case& c : run) EXPECT_EQ(CallMethodWith(server, c.id, c.values), 0) << c.what;
  // The far mappings and pastes ran: their calls were kept.
  const std::string ran = Calls(doc->history), selection = " 136 80(1,1) 80(2,1) ";
  EXPECT_EQ(ran.substr(ran.find("327(")),
            "327(-1073741820,0,?,?,?,?,0)" + selection + "327(0,0,?,?,?,?,0)" + selection +
                "70(268435454,20,1800,0,0)" + selection +
                "70(268435454,20,1800,0,0) 35(2147483586,0) 187(0,-2147483570) 107");
  EXPECT_EQ(doc->record->width, 59);
  EXPECT_EQ(doc->record->height, 39);

  // At a tenth of the size a resampled side of 4 pixels comes to none; one of 5 to a pixel.
  ASSERT_EQ(CallMethod(server, 344, {590, 390}), 0);
  const std::string cropped = DocumentLook(doc->record);
  const int done = doc->history->GetCount();
  EXPECT_EQ(CallMethod(server, 1, {4, 5, 72, 72, 1}), AUTO_ERROR_REFUSED);
  EXPECT_EQ(CallMethod(server, 1, {5, 4, 72, 72, 1}), AUTO_ERROR_REFUSED);
  EXPECT_EQ(DocumentLook(doc->record), cropped);
  EXPECT_EQ(doc->history->GetCount(), done);
  EXPECT_EQ(CallMethod(server, 1, {5, 5, 72, 72, 1}), 0);
  EXPECT_EQ(doc->record->width, 1);
  EXPECT_EQ(doc->record->height, 1);
  server->GetIDispatch(FALSE)->Release();
  DocFree(&g_clipRecord);
}

// A script names the methods as scripts know them; each plays the command its id records. The
// threshold takes its level as the call gives it and never asks: left out, it is 0 and every
// mask byte opens.
TEST_F(ObjectMasks, AScriptNamingTheMethodsPlaysTheirCommands) {
  const std::string text = std::string("Script \"") + SCRIPT_NAME + "\"\n" +
                           "\t.MapObjectMasks 128\n"
                           "\t.MaskFromChannel 1\n"
                           "\t.ObjectMaskBits 4\n"
                           "\t.CombineObjects\n"
                           "End Script Text\n";
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  ScriptTextError error;
  ASSERT_TRUE(ScriptReadText(&script, AutoMethodTypeInfo(), text, &script.GetList(), &error))
      << error.line << " " << error.what.GetString();
  CImageDocument* played = Masked("AB");
  CImageDocument* run = Masked("AB");
  for (CImageDocument* doc : {played, run}) MaskRect(doc->record, {0, 39, 40, 0});
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(&script, played, &failure))
      << failure.id << " " << failure.code;
  auto* threshold = new CThresholdObjectMasksCommand(run);
  threshold->thresholdLevel = 128;
  auto* repair = new CRepairObjectAreasCommand(run);
  repair->repairStrength = 4;
  for (CCommand* command : {static_cast<CCommand*>(threshold),
                            static_cast<CCommand*>(new CMaskToImageCommand(run, 1)),
                            static_cast<CCommand*>(repair),
                            static_cast<CCommand*>(new CClipObjectsToMaskCommand(run))})
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(Calls(played->history), Calls(run->history));
  ASSERT_EQ(Order(played), Order(run));
  for (char letter : Order(run)) {
    if (letter == '|') continue;
    EXPECT_EQ(Named(played, letter)->rect, Named(run, letter)->rect) << letter;
    EXPECT_EQ(MaskOf(played, letter), MaskOf(run, letter)) << letter;
    EXPECT_EQ(BitmapOf(Named(played, letter)), BitmapOf(Named(run, letter))) << letter;
  }

  CCommandHistory bare(AutoMethodTypeInfo(), SCRIPT_NAME);
  const std::string levelLeftOut =
      std::string("Script \"") + SCRIPT_NAME + "\"\n\t.MapObjectMasks\nEnd Script Text\n";
  ASSERT_TRUE(ScriptReadText(&bare, AutoMethodTypeInfo(), levelLeftOut, &bare.GetList(), &error))
      << error.line << " " << error.what.GetString();
  CImageDocument* doc = Masked("B");
  ASSERT_TRUE(ReplayOnto(&bare, doc, &failure))
      << failure.id << " " << failure.code;
  EXPECT_EQ(MaskOf(doc, 'B'), std::vector<uint8_t>(MaskOf(doc, 'B').size(), 255));
}

}  // namespace
}  // namespace cmd_test
