// The colour-list mask: new slots, the tolerances of the image's model and of the hue, a list
// without enabled slot, the out-of-gamut kind, the editable objects over a base that is not
// edited, the four mask modes, and the selection kept as a channel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/commands/color_list_commands.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/mask_channel_list.h"
#include "document/mask_edit.h"
#include "document/object_node.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/color_range.h"
#include "raster/painting/paint_rect.h"
#include "tests/document/docclass/pixel_fixture.h"

namespace cmd_test {
namespace {

// Both sizes are even, so the halves used below fall on whole pixels: columns 0 to 19 and 20 to
// 39, rows 0 to 14 and 15 to 29.
constexpr int W = 40, H = 30;

// A rectangle is left, top, right, bottom with its edges included and rows counted upwards, so {0,
// 29, 19, 0} covers 20 columns by 30 rows. A failed ASSERT leaves only this helper; the calling
// test goes on.
void Paint(ImageHeader* image, const RectL& rect, const ColorRec& colour) {
  DrawContext* ctx = CtxCreate();
  ASSERT_EQ(ImgPaintRect(ctx, image, &rect, &colour), 1);
  CtxFree(ctx);
}

class ColorList : public PixelUndoTest {
 protected:
  // Left half grey 100, right half grey 200 (as RGB).
  CImageDocument* Halves() {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
    ImageHeader* base = doc->record->objects->bitmap;
    Paint(base, {0, H - 1, W / 2 - 1, 0}, ClrPlain(CLR_RGB, 100, 100, 100, 0));
    Paint(base, {W / 2, H - 1, W - 1, 0}, ClrPlain(CLR_RGB, 200, 200, 200, 0));
    return doc;
  }
};

// The mask as 0/1 per pixel, rows from the bottom; all 0 without mask.
std::vector<int> Mask01(DocRecord* record) {
  // Starting from zeros makes a record without mask compare equal to one whose mask selects
  // nothing; a test that has to tell them apart looks at record->mask itself.
  std::vector<int> out(W * H, 0);
  if (!record->mask) return out;
  const std::vector<uint8_t> bytes = AreaBytes(record->mask, {0, H - 1, W - 1, 0});
  for (size_t i = 0; i < out.size(); ++i) out[i] = bytes[i] >= 128;
  return out;
}

// Builds the expected mask in the order of Mask01, pixel (x, y) at y * W + x, so the two vectors
// compare directly. The parameter is a plain function pointer, which only lambdas without captures
// convert to.
std::vector<int> Where(bool (*inside)(int x, int y)) {
  std::vector<int> out(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out[size_t(y * W + x)] = inside(x, y);
  return out;
}

// Slot 7 alone is enabled, so a match has to come from a slot that is not the first. Its
// tolerances all get the same value, which leaves modelChoice to decide how it is read. A command
// whose Run fails is still the caller's and is deleted here; after a success it is not touched
// again.
int RunList(CImageDocument* doc, int32_t mode, const ColorRec& colour, int32_t tolerance,
            int32_t choice = 0) {
  auto* command = new CColorListMaskCommand(doc);
  command->maskMode = mode;
  command->modelChoice = choice;
  command->gamutParam = 1;
  command->slots[7].enabled = 1;
  command->slots[7].color = colour;
  for (int32_t& t : command->slots[7].tolerance) t = tolerance;
  const int result = command->Run(RUN_COMMIT);
  if (!result) delete command;
  return result;
}

TEST_F(ColorList, ANewSlotIsDisabledBlackWithTolerancesOfTen) {
  const ColorListEntry entry = ColorListEntryNew();
  EXPECT_EQ(entry.enabled, 0);
  EXPECT_EQ(entry.color.model, CLR_RGB);
  EXPECT_EQ(entry.color.kind, 5);
  EXPECT_EQ(entry.color.comp[0] | entry.color.comp[1] | entry.color.comp[2], 0);
  for (int32_t t : entry.tolerance) EXPECT_EQ(t, 10);
}

TEST_F(ColorList, ToleranceAIsOfTwoHundredFiftyFive) {
  // 10 percent of 255 is 25: grey 125 lies inside a range around 100, 126 outside.
  for (const auto& [grey, selected] : {std::pair{125, true}, {126, false}}) {
    CImageDocument* doc = Halves();
    const uint8_t g = uint8_t(grey);
    ASSERT_EQ(RunList(doc, MASK_MODE_NEW, ClrPlain(CLR_RGB, g, g, g, 0), 10), 1) << grey;
    const std::vector<int> mask = Mask01(doc->record);
    // Index 0 is the bottom left pixel, grey 100: 125 is 25 away from it and 126 is 26. Index 39
    // is the bottom right one, grey 200, at least 74 away and so outside both times.
    EXPECT_EQ(mask[0], selected ? 1 : 0) << grey;
    EXPECT_EQ(mask[W - 1], 0) << grey;
  }
}

TEST_F(ColorList, ToleranceBIsOfTheHuesCircle) {
  // Around red, 10 percent of the circle is 36 degrees: hue 35 lies inside, 39 outside.
  for (const auto& [green, selected] : {std::pair{148, true}, {165, false}}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
    // Components are given as blue, green, red. With red 255 and blue 0 the hue is 60 * green /
    // 255 degrees: 148 gives 34.8 and 165 gives 38.8, one on each side of 36. The image has one
    // colour, so pixel 0 answers for it.
    Paint(doc->record->objects->bitmap, {0, H - 1, W - 1, 0},
          ClrPlain(CLR_RGB, 0, green, 255, 0));
    ASSERT_EQ(RunList(doc, MASK_MODE_NEW, ClrPlain(CLR_RGB, 0, 0, 255, 0), 10, 2), 1);
    EXPECT_EQ(Mask01(doc->record)[0], selected ? 1 : 0);
  }
}

TEST_F(ColorList, AListWithoutEnabledSlotFailsAndTheGamutKindIgnoresIt) {
  CImageDocument* doc = Halves();
  auto* none = new CColorListMaskCommand(doc);
  EXPECT_EQ(none->Run(RUN_COMMIT), 0);
  delete none;
  EXPECT_EQ(doc->record->mask, nullptr) << "the mask is untouched";
  // The out-of-gamut kind needs no slot: it answers as the gamut test of the image does.
  ImageHeader* base = doc->record->objects->bitmap;
  ImageHeader* expected = ImgCreate(IMG_MASK8, W, H, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  // The command's result is held against what this direct call returns, success or not, and the
  // masks are compared only after a success.
  const int tested = ImgGamutMask(nullptr, expected, base, 0);
  auto* gamut = new CColorListMaskCommand(doc);
  gamut->selectKind = COLOR_LIST_OUT_OF_GAMUT;
  const int result = gamut->Run(RUN_COMMIT);
  if (!result) delete gamut;
  EXPECT_EQ(result, tested);
  if (tested) {
    EXPECT_EQ(AreaBytes(doc->record->mask, {0, H - 1, W - 1, 0}),
              AreaBytes(expected, {0, H - 1, W - 1, 0}));
  }
  ImgFree(expected);
}

TEST_F(ColorList, OverABaseNotEditedOnlyTheEditableObjectsAreSelected) {
  CImageDocument* doc = Halves();
  DocRecord* record = doc->record;
  AddRandomObject(record, {5, 20, 14, 10}, 4, false);
  record->objects->editable = 0;
  // A tolerance of 100 percent around grey 128 takes in every level from 0 to 255, so colour
  // excludes nothing and the object's area alone shapes the mask.
  ASSERT_EQ(RunList(doc, MASK_MODE_NEW, ClrPlain(CLR_RGB, 128, 128, 128, 0), 100), 1);
  EXPECT_EQ(Mask01(record),
            Where([](int x, int y) { return x >= 5 && x <= 14 && y >= 10 && y <= 20; }));
}

TEST_F(ColorList, TheMaskModesCombineTheSelection) {
  struct Case {
    int32_t mode;
    bool masked;  // the top half masked first
    bool (*expected)(int x, int y);
  };
  // With columns 0 to 19 matched by the list and rows 15 to 29 masked, exclusive keeps the bottom
  // left and top right quarters, and subtract only the top right one.
  const Case cases[] = {
      {MASK_MODE_NEW, true, [](int x, int) { return x < W / 2; }},
      {MASK_MODE_ADD, true, [](int x, int y) { return x < W / 2 || y >= H / 2; }},
      {MASK_MODE_SUBTRACT, true, [](int x, int y) { return x >= W / 2 && y >= H / 2; }},
      {MASK_MODE_EXCLUSIVE, true, [](int x, int y) { return (x < W / 2) != (y >= H / 2); }},
      // Without a mask, taking away starts from everything.
      {MASK_MODE_SUBTRACT, false, [](int x, int) { return x >= W / 2; }},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Halves();
    DocRecord* record = doc->record;
    if (c.masked) {
      Paint(DocGetMask(record, 1, 0), {0, H - 1, W - 1, H / 2}, ClrPlain(CLR_GRAY, 255, 0, 0, 0));
      DocRedrawMaskAnew(nullptr, record, 0);
      DocMaskChanged(record);
    }
    ASSERT_EQ(RunList(doc, c.mode, ClrPlain(CLR_RGB, 100, 100, 100, 0), 5), 1) << c.mode;
    EXPECT_EQ(Mask01(record), Where(c.expected)) << c.mode << (c.masked ? " masked" : "");
  }
}

TEST_F(ColorList, TheChannelCommandKeepsTheSelectionAsANamedChannel) {
  CImageDocument* doc = Halves();
  DocRecord* record = doc->record;
  auto* command = new CColorListChannelCommand(doc);
  command->gamutParam = 1;
  command->slots[0].enabled = 1;
  command->slots[0].color = ClrPlain(CLR_RGB, 100, 100, 100, 0);
  std::snprintf(command->channelName, sizeof command->channelName, "Greys");
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(record->mask, nullptr) << "the mask is not touched";
  ASSERT_EQ(MaskChannelCount(record), 1);
  const MaskChannel* channel = MaskChannelAt(record, 0);
  EXPECT_EQ(std::string(channel->name), "Greys");
  // Raw levels are read here instead of Mask01, so the channel has to hold a full 255 and a full
  // 0, not just values on either side of 128.
  const std::vector<uint8_t> levels = AreaBytes(channel->image, {0, H - 1, W - 1, 0});
  EXPECT_EQ(levels[0], 255);
  EXPECT_EQ(levels[W - 1], 0);
}

}  // namespace
}  // namespace cmd_test
